// The commission report of one professional over 200,000 service lines in
// the cash range, each with its sale's titles and its product:
//  - commissions_200k_lines_ms: from the reading of the lines to the
//    report's lines and totals computed (the model the report prints);
//  - commissions_200k_lines_floor_ms: the professional's lines of the range
//    and the titles of the range, each read once by a statement prepared
//    once.
// Median of the repetitions (argument, default 5).
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "core/base/relogio.h"
#include "staff/comissao.h"
#include "staff/formcomissao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Lines expected for the measured professional. The fill writes twice as many sales and the check
// after the report compares against this same constant, so both follow when it changes.
constexpr int Linhas = 200000;
// Bounds both the product rows inserted and the codes the sales refer to, so each sale finds its
// product.
constexpr int Produtos = 500;

// Ends the process with status 1 without returning, so callers need no recovery path after it.
void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_comissao: %s\n", qPrintable(texto));
    std::exit(1);
}

// Takes the query by reference because the prepared statement stays in it for the caller's loop,
// which only rebinds values and runs it again.
void Preparar(QSqlQuery& q, const char* sql)
{
    if (!q.prepare(QString::fromLatin1(sql)))
        Falhar(q.lastError().text());
}

void Rodar(QSqlQuery& q)
{
    if (!q.exec())
        Falhar(q.lastError().text());
}

// Inserts parents before the sales that refer to them. All values derive from the loop counters,
// with no random source, so each run measures the same data.
void Preencher()
{
    // One transaction around the whole fill avoids a commit for each of the 800,000 sale and title
    // rows.
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery x(Conexao());
        for (const char* sql : {"INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (1, 1, 'DINHEIRO', 'S')",
                                "INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (2, 2, 'CARTAO', 'C')",
                                "INSERT INTO VENDEDOR (ID, CODIGO, NOME, ALUGUEL) VALUES (1, 1, 'ANA', 100)",
                                "INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 2, 'BIA')"})
            if (!x.exec(QString::fromLatin1(sql)))
                Falhar(x.lastError().text());
        QSqlQuery p(Conexao());
        Preparar(p, "INSERT INTO PRODUTOS (ID, CODIGO, NOME, PESO, CUSTO) VALUES (?, ?, ?, ?, ?)");
        for (int i = 1; i <= Produtos; ++i) {
            p.bindValue(0, i);
            p.bindValue(1, QStringLiteral("S%1").arg(i));
            p.bindValue(2, QStringLiteral("SERVICO %1").arg(i));
            p.bindValue(3, QStringLiteral("%1").arg(10 + i % 30));
            p.bindValue(4, QStringLiteral("%1.50").arg(i % 40));
            Rodar(p);
        }
        QSqlQuery c(Conexao());
        Preparar(c, "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, ?)");
        for (int i = 1; i <= 2000; ++i) {
            c.bindValue(0, i);
            c.bindValue(1, i);
            c.bindValue(2, QStringLiteral("CLIENTE %1").arg(i));
            Rodar(c);
        }
        QSqlQuery s(Conexao());
        Preparar(s, "INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO, "
                    "SERVICONOME, COMANDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QSqlQuery r(Conexao());
        Preparar(r, "INSERT INTO RECARQ (ID, DUPLICATA, NFISCAL, CAIXA, VALOR) VALUES (?, ?, ?, ?, ?)");
        int idTitulo = 0;
        // One sale per line; the professional of interest has every other
        // line, so 200,000 of 400,000.
        for (int i = 1; i <= 2 * Linhas; ++i) {
            // Integer division moves the register on every 4,000 sales: i = 3999 gives 1, i = 4000
            // gives 2 and the last sale, i = 400000, gives 101. The date below uses the same
            // quotient, so each register has one day.
            const int caixa = 1 + i / 4000;
            s.bindValue(0, i);
            s.bindValue(1, QDate(2026, 1, 1).addDays(i / 4000));
            // Multiples of 50 are even, so all 8,000 lines of type 7 fall to professional 1.
            s.bindValue(2, i % 50 == 0 ? 7 : 1);
            // Even i gives professional 1, odd i gives 2.
            s.bindValue(3, 1 + i % 2);
            s.bindValue(4, QStringLiteral("%1.00").arg(20 + i % 200));
            s.bindValue(5, i);
            s.bindValue(6, 1 + i % 2000);
            s.bindValue(7, caixa);
            // 500 is even, so i % 500 keeps the parity of i: professional 1 only meets odd codes,
            // S1 to S499, which is 250 distinct products.
            s.bindValue(8, QStringLiteral("S%1").arg(1 + i % Produtos));
            s.bindValue(9, QStringLiteral("SERVICO %1").arg(1 + i % Produtos));
            s.bindValue(10, QString::number(i % 300));
            Rodar(s);
            r.bindValue(0, ++idTitulo);
            // Every third title gets prefix 02, the others 01: i = 3 gives 02-000003, i = 4 gives
            // 01-000004.
            r.bindValue(1, QStringLiteral("%1-%2").arg(i % 3 == 0 ? QStringLiteral("02") : QStringLiteral("01")).arg(i, 6, 10, QLatin1Char('0')));
            // Same number as the sale's CONTROLE, which ties the title to its service line.
            r.bindValue(2, i);
            r.bindValue(3, caixa);
            r.bindValue(4, QStringLiteral("%1.00").arg(20 + i % 200));
            Rodar(r);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, whose constructor settles the platform Qt runs on.
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    // Declared outside the try block, so the folder outlives the logon object that uses the
    // database in it.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-comissao-XXXXXX"));
    const QString banco = Bench::PrepararPasta(pasta);
    // Text that is not a number converts to 0 and is raised to 1, so the medians always have a
    // sample.
    const int repeticoes = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    // Any dialog ends the run, since nobody is there to answer it. The return after Falhar only
    // gives the handler its int result.
    Dialogos::DefinirTratador([](QDialog& d) {
        Falhar(QStringLiteral("unexpected dialog: ") + d.objectName());
        return 0;
    });
    try {
        // The order matters: the database must exist before the connection, and the schema goes in
        // through that connection before the fill.
        Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), QString());
        TLOGON logon;
        logon.ConectarDireto(banco);
        Esquema::AplicarEsquema(Conexao());
        QElapsedTimer relogio;
        relogio.start();
        Preencher();
        std::fprintf(stderr, "filled %d service lines in %.1f s\n", 2 * Linhas, relogio.elapsed() / 1000.0);

        // Registers 1 to 1000 cover the 101 filled, so the range drops no line.
        const Comissao::Filtro filtro{1, 1000, 1, Comissao::Pagamento::Todos};
        // The second statement has no professional to filter by, so it reads the titles of both,
        // 400,000 rows.
        Bench::Piso piso("bench_comissao",
                         {QStringLiteral("SELECT * FROM SERVICO WHERE CODIGO = :PROFISSIONAL AND CAIXA BETWEEN :INICIAL AND :FINAL"),
                          QStringLiteral("SELECT NFISCAL, DUPLICATA, BAIXA, CAIXA FROM RECARQ WHERE CAIXA BETWEEN :INICIAL AND "
                                         ":FINAL")},
                         {{QStringLiteral("PROFISSIONAL"), filtro.profissional},
                          {QStringLiteral("INICIAL"), filtro.caixaInicial},
                          {QStringLiteral("FINAL"), filtro.caixaFinal}});
        std::vector<double> programa, chao;
        for (int i = 0; i < repeticoes; ++i) {
            {
                // This inner scope destroys the report and its data before the floor is timed, and
                // after the program's time has been taken.
                QElapsedTimer t;
                t.start();
                // Declared before the report, which receives its address, so it is destroyed after
                // it.
                DadosRelatorio dados;
                Comissao::CarregarServicos(Conexao(), filtro, dados);
                TFormComissaoQui relatorio;
                // The advance balance and the rent are obtained while the arguments are evaluated,
                // so their cost counts in the measured time.
                relatorio.Configurar(&dados, QStringLiteral("ANA"), 1, 1000, QStringLiteral("Todos"), false,
                                     Dinheiro(40), Dinheiro::DeTexto(u"3.5"), Comissao::SaldoVales(Conexao(), 1),
                                     Comissao::Aluguel(Conexao(), 1));
                const ModeloRelatorio m = relatorio.Modelo();
                // Read before the checks below, which stay out of the time; nanoseconds become
                // milliseconds.
                programa.push_back(t.nsecsElapsed() / 1e6);
                // Guards against a fill and filter that drift apart: with i / 400 for the
                // register, the last sale would land in 1001 and only 199,999 lines would load.
                if (dados.Quantidade() != Linhas || m.colunas.isEmpty())
                    Falhar(QStringLiteral("expected %1 lines, got %2").arg(Linhas).arg(dados.Quantidade()));
            }
            chao.push_back(piso.Medir());
        }
        // No warm-up round is discarded; the median keeps a slow first repetition from dominating.
        Bench::Imprimir("commissions_200k_lines_ms", Bench::Mediana(programa));
        Bench::Imprimir("commissions_200k_lines_floor_ms", Bench::Mediana(chao));
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    return 0;
}
