// The clients' current accounts over a large file of receivable titles, in a
// fresh embedded database: 20,000 clients and 200,000 titles, of which
// 10,000 belong to one client.
//  - statement_10k_titles_ms: the current-account screen loading that
//    client's statement (query, running balance, grid model), beside
//    statement_10k_titles_sql_ms, the plain statement query read to its end;
//  - debtors_200k_titles_ms: the debtors report's list and sums into the
//    report model, beside debtors_200k_titles_sql_ms, the same query read to
//    its end by a plain forward-only query, and debtors_200k_titles_floor_ms,
//    every client's count and sum of titles in one pass, prepared once and
//    read to its end.
// Each figure is the median of five runs.
#include "apoio_bench.h"

#include "core/banco/escrita.h"
#include "core/relatorio/relatoriomodelo.h"
#include "finance/formcaddup.h"
#include "finance/receber.h"
#include "finance/relreceber.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int Clientes = 20000;
constexpr int Titulos = 200000;
constexpr int TitulosDoCliente = 10000;

void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_receber: %s\n", qPrintable(texto));
    std::exit(1);
}

void Rodar(QSqlQuery& q)
{
    if (!q.exec())
        Falhar(q.lastError().text());
}

void Preencher()
{
    QRandomGenerator g(20261217);
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery q(Conexao());
        q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, FONE) VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= Clientes; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i);
            q.bindValue(2, QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0')));
            q.bindValue(3, QStringLiteral("19 9%1").arg(i, 8, 10, QLatin1Char('0')));
            Rodar(q);
        }
        q.prepare(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, NFISCAL) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate inicio(2026, 1, 1);
        for (int i = 1; i <= Titulos; ++i) {
            const int cliente = i <= TitulosDoCliente ? 1 : 2 + static_cast<int>(g.bounded(Clientes - 1));
            const QDate emissao = inicio.addDays(g.bounded(350));
            const bool baixado = g.bounded(10) < 5;
            const bool manual = g.bounded(10) == 0;
            q.bindValue(0, i);
            q.bindValue(1, manual ? QStringLiteral("CC-%1").arg(i) : QStringLiteral("0%1-%2").arg(1 + g.bounded(5)).arg(i, 6, 10, QLatin1Char('0')));
            q.bindValue(2, cliente);
            q.bindValue(3, manual ? QStringLiteral(":AJUSTE") : QStringLiteral("CLIENTE %1").arg(cliente, 5, 10, QLatin1Char('0')));
            q.bindValue(4, emissao);
            q.bindValue(5, emissao.addDays(30));
            q.bindValue(6, baixado ? QVariant(emissao.addDays(g.bounded(30))) : QVariant(QMetaType(QMetaType::QDate)));
            q.bindValue(7, Dinheiro::DeBruto(static_cast<qint64>(g.bounded(5000000)) + 10000).ParaVariant());
            q.bindValue(8, manual ? QVariant(QMetaType(QMetaType::Int)) : QVariant(i));
            Rodar(q);
        }
        q.finish();
    });
}

// A query read to its end, every column touched.
int LerTudo(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q(Conexao());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    Rodar(q);
    int n = 0;
    const int colunas = q.record().count();
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            (void)q.value(c);
        ++n;
    }
    q.finish();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-receber-XXXXXX"));
    Caminhos::DefinirRaiz(pasta.path());
    const QString banco = pasta.filePath(QStringLiteral("RECEBER.FDB"));
    TLOGON logon;
    try {
        Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), QString());
        // Filling 200,000 rows with forced writes takes many minutes; the
        // figures are taken after the fill, on a warm cache either way.
        QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), banco});
        logon.ConectarDireto(banco);
        Esquema::AplicarEsquema(Conexao());
        Preencher();
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }

    const QVariantMap cliente{{QStringLiteral("CODIGO_DEBITO"), 1}, {QStringLiteral("CODIGO_CREDITO"), 1}};
    const QString extrato = ContaCorrente::SqlExtrato(ContaCorrente::Textos::Tela);
    std::vector<double> sqlExtrato, telaExtrato, sqlDevedores, relDevedores, pisoDevedores;
    int linhas = 0;
    QElapsedTimer t;
    try {
        Bench::Piso piso("bench_receber", {QStringLiteral("SELECT CODIGO, COUNT(*), SUM(VALOR) FROM RECARQ GROUP BY CODIGO")});
        TFormCadDup tela;
        for (int i = 0; i < 5; ++i) {
            t.start();
            linhas = LerTudo(extrato, cliente);
            sqlExtrato.push_back(t.nsecsElapsed() / 1e6);

            t.start();
            tela.edCliente->setText(QStringLiteral("1"));
            tela.CarregarExtrato();
            telaExtrato.push_back(t.nsecsElapsed() / 1e6);
            if (tela.Modelo()->Linhas() != linhas)
                Falhar(QStringLiteral("extrato com %1 linhas, SQL com %2").arg(tela.Modelo()->Linhas()).arg(linhas));

            t.start();
            const int devedores = LerTudo(ContaCorrente::SqlDevedores(), {});
            sqlDevedores.push_back(t.nsecsElapsed() / 1e6);

            t.start();
            DadosRelatorio dados;
            int n = 0;
            Dinheiro deb, cred, saldo;
            TFormRelBaixa::CarregarDevedores(dados, n, deb, cred, saldo);
            TFormRelRBaiQui r;
            r.Configurar(&dados, QStringLiteral("SALAO"), QString(), QString(), QString(), n, deb, cred, saldo);
            const ModeloRelatorio m = r.Modelo();
            relDevedores.push_back(t.nsecsElapsed() / 1e6);
            pisoDevedores.push_back(piso.Medir());
            if (n != devedores || m.colunas.isEmpty())
                Falhar(QStringLiteral("%1 devedores, SQL com %2").arg(n).arg(devedores));
        }
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    std::fprintf(stderr, "bench_receber: extrato de %d linhas\n", linhas);
    Bench::Imprimir("statement_10k_titles_ms", Bench::Mediana(telaExtrato));
    Bench::Imprimir("statement_10k_titles_sql_ms", Bench::Mediana(sqlExtrato));
    Bench::Imprimir("debtors_200k_titles_ms", Bench::Mediana(relDevedores));
    Bench::Imprimir("debtors_200k_titles_sql_ms", Bench::Mediana(sqlDevedores));
    Bench::Imprimir("debtors_200k_titles_floor_ms", Bench::Mediana(pisoDevedores));
    return 0;
}
