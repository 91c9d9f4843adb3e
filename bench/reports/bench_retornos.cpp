// Clients without return over 100,000 clients and 1,000,000 stock ledger
// rows (two years of sales, a few clients each day) in a fresh embedded
// database, with the screen's default dates (today - 180 to today, limit
// today - 30):
//  - clients_without_return_100k_ms: the program's run of the report's
//    rows into the screen's list;
//  - clients_without_return_100k_sql_ms: its main query alone (prepare with
//    the same parameters, execute, fetch every value of every row);
//  - clients_without_return_100k_floor_ms: the last date of every client in
//    one pass over the ledger, prepared once and read to the last row.
// Medians of the repetitions (optional argument, default 5).
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/banco/esquema.h"
#include "core/base/relogio.h"
#include "reports/retornos.h"

#include "apoio_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_retornos: %s\n", qPrintable(texto));
    std::exit(1);
}

void Rodar(const QString& sql)
{
    QSqlQuery q(Conexao());
    if (!q.exec(sql))
        Falhar(q.lastError().text());
}

// Written by the server itself: 100,000 clients, 1,000 products and
// 1,000,000 exit rows spread over 730 days.
void Preencher()
{
    Rodar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
                         "INSERT INTO CLIENTES (ID, CODIGO, NOME, FONE, EMAIL) VALUES (:I, :I, 'CLIENTE ' || :I, "
                         "'(11) 9' || :I, 'c' || :I || '@mail.com'); I = I + 1; END END"));
    Rodar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                         "INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, VALOR) VALUES (:I, LPAD(:I, 6, '0'), "
                         "'PRODUTO ' || :I, 100, 10); I = I + 1; END END"));
    Rodar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, CLIENTE, CAIXA) VALUES (:I, "
                         "LPAD(MOD(:I * 37, 1000) + 1, 6, '0'), DATEADD(-MOD(:I * 7919, 730) DAY TO CURRENT_DATE), "
                         "'VENDA', 0, 1, MOD(:I * 104729, 100000) + 1, MOD(:I * 7919, 730) + 1); I = I + 1; END END"));
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);

    const QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-retornos-XXXXXX"));
    const QString banco = Bench::PrepararPasta(pasta);
    int repeticoes = 5;
    if (argc > 1)
        repeticoes = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    Dialogos::DefinirTratador([](QDialog&) { return 0; });

    try {
        Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), QString());
        TLOGON logon;
        logon.ConectarDireto(banco);
        Esquema::AplicarEsquema(Conexao());
        QElapsedTimer relogio;
        relogio.start();
        Preencher();
        Rodar(QStringLiteral("SET STATISTICS INDEX IX_ESTFIC_CLIENTE_DATA"));
        std::fprintf(stderr, "filled 100k clients + 1M ledger rows in %.1f s\n", relogio.elapsed() / 1000.0);

        const QDate hoje = Relogio::Hoje();
        const QDate inicial = hoje.addDays(-180);
        const QDate limite = hoje.addDays(-30);
        Bench::Piso piso("bench_retornos", {QStringLiteral("SELECT CLIENTE, MAX(DATA) FROM ESTFIC WHERE CLIENTE IS NOT NULL "
                                                           "GROUP BY CLIENTE PLAN SORT (ESTFIC NATURAL)")});
        std::vector<double> programa, sql, chao;
        int linhas = 0;
        for (int i = 0; i < repeticoes + 1; ++i) {
            QElapsedTimer t;
            t.start();
            DadosRelatorio dados;
            ClientesSemRetorno::Carregar(dados, inicial, hoje, limite);
            const double ms = t.nsecsElapsed() / 1e6;
            linhas = dados.Quantidade();

            t.restart();
            QSqlQuery q(Conexao());
            q.setForwardOnly(true);
            if (!q.prepare(ClientesSemRetorno::Consulta()))
                Falhar(q.lastError().text());
            q.bindValue(QStringLiteral(":DATA_INICIAL"), inicial);
            q.bindValue(QStringLiteral(":DATA_FINAL"), hoje);
            q.bindValue(QStringLiteral(":DATA_LIMITE"), limite);
            if (!q.exec())
                Falhar(q.lastError().text());
            const int colunas = q.record().count();
            int n = 0;
            while (q.next()) {
                for (int c = 0; c < colunas; ++c)
                    q.value(c);
                ++n;
            }
            q.finish();
            const double msSql = t.nsecsElapsed() / 1e6;
            const double msPiso = piso.Medir();
            if (i == 0)
                continue; // warm-up
            programa.push_back(ms);
            sql.push_back(msSql);
            chao.push_back(msPiso);
            if (n != linhas)
                Falhar(QStringLiteral("contagens diferentes"));
        }
        std::fprintf(stderr, "%d lines listed\n", linhas);
        Bench::Imprimir("clients_without_return_100k_ms", Bench::Mediana(programa));
        Bench::Imprimir("clients_without_return_100k_sql_ms", Bench::Mediana(sql));
        Bench::Imprimir("clients_without_return_100k_floor_ms", Bench::Mediana(chao));
    } catch (const std::exception& e) {
        Falhar(QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
