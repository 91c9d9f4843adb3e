// End of day and month: the closing coupon of a cash register with 2,000
// sales and 20,000 items, the "Produtos mais vendidos" chart over 1,000,000
// stock rows (chart drawn), and billing by period over 365 cash registers
// with 200,000 titles; each beside the plain SQL that reads the same rows,
// on the same embedded database.
#include "apoio_bench.h"
#include "core/banco.h"
#include "core/caminhos.h"
#include "core/esquema.h"
#include "core/relogio.h"
#include "operations/fechamento.h"
#include "operations/formgraficos.h"
#include "operations/relvendas.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Fills an embedded Firebird database with a fixed set of sales, then times three program steps
// against plain SQL: a closing coupon, a chart refreshed and painted, and billing by cash
// register. main opens the database through the shared header, with Preencher as the filler, and
// hands each step to Medir, which alternates TempoSql and Tempo and prints two medians in
// milliseconds. Sql and TempoSql work on Conexao(), so the connection must be open before either
// runs. A failed fixture statement, a wrong count or a caught exception ends the process with
// status 1.
void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_vendas: %s\n", qPrintable(texto));
    std::exit(1);
}

void Sql(const QString& texto)
{
    QSqlQuery q(Conexao());
    if (!q.exec(texto))
        Falhar(q.lastError().text());
}

// Rows written by the engine itself: the fixture is not what is measured.
void Preencher()
{
    // Codes 1 and 2 pair with the '01' and '02' that begin the DUPLICATA of register 7's own
    // titles, the two characters the coupon's SQL groups by.
    Sql(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (1, 1, 'DINHEIRO', 'S')"));
    Sql(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (2, 2, 'CARTAO', 'C')"));
    Sql(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (1, 7, DATE '2026-12-16', 100)"));
    // Codes run from P0 to P199, while the bulk stock rows below use P0 to P229. The 30 codes
    // without a product make the chart's LEFT JOIN fall back on the code as label.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
                       "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, CLASSE) VALUES (:I + 1, 'P' || :I, "
                       "'PRODUTO ' || :I, 25, 10, MOD(:I, 5)); I = I + 1; END END"));
    // Register 7: 2,000 sales of 10 items and 2 titles each.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN "
                       "INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) VALUES (:I + 1, 'P' || MOD(:I, 200), "
                       "DATE '2026-12-16', 1, 25, 1000 + :I / 10, 7); I = I + 1; END END"));
    // Two rows share each sale number because :I / 2 is an integer division: I = 0 and 1 give
    // '011000' and '021000', both for sale 1000. Their 2 x 125 equals the sale's 10 items at 25.
    // IDs stop at 4000, so the next block starts its counter there to keep them unique.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4000) DO BEGIN "
                       "INSERT INTO RECARQ (ID, DUPLICATA, CAIXA, VALOR, EMISSAO, NFISCAL) VALUES (:I + 1, "
                       "IIF(MOD(:I, 2) = 0, '01', '02') || (1000 + :I / 2), 7, 125, DATE '2026-12-16', 1000 + :I / 2); "
                       "I = I + 1; END END"));
    // 200,000 titles over registers 1 to 365 (register 7 above included).
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 4000; BEGIN WHILE (I < 200000) DO BEGIN "
                       "INSERT INTO RECARQ (ID, DUPLICATA, CAIXA, VALOR, EMISSAO) VALUES (:I + 1, '0' || (1 + MOD(:I, 9)) || "
                       ":I, 1 + MOD(:I, 365), 10.5, DATE '2026-01-01' + MOD(:I, 365)); I = I + 1; END END"));
    // 1,000,000 stock rows of sales over registers 1 to 365.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 20000; BEGIN WHILE (I < 1000000) DO BEGIN "
                       "INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) VALUES (:I + 1, 'P' || MOD(:I * 7, 230), "
                       "DATE '2026-01-01', 1 + MOD(:I, 3), 25, 5000 + :I / 10, 1 + MOD(:I, 365)); I = I + 1; END END"));
    Sql(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, VALOR) VALUES (1, 1, 365, 10)"));
}

// The plain SQL of a step: every statement run and every row read.
double TempoSql(const QStringList& consultas, const QVariantMap& parametros)
{
    // The clock also covers ExecutarNomeado, so the cost of running each statement counts along
    // with reading its rows. All statements receive the same parameter map.
    QElapsedTimer r;
    r.start();
    for (const QString& sql : consultas) {
        QSqlQuery q = ExecutarNomeado(Conexao(), sql, parametros);
        const int colunas = q.record().count();
        while (q.next())
            for (int c = 0; c < colunas; ++c)
                (void)q.value(c);
    }
    return static_cast<double>(r.nsecsElapsed()) / 1e6;
}

// Times a single call of f, in ms. An exception from f passes through without a result and is
// caught in main.
double Tempo(const std::function<void()>& f)
{
    QElapsedTimer r;
    r.start();
    f();
    return static_cast<double>(r.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty; with
// Medir's five runs the index is 5 / 2 = 2, the third smallest, so one slow run does not move the
// result.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The SQL goes first in each round, and alternating the two spreads warming caches and machine
// load over both sides instead of favouring one. Here a holds the program's times and b the SQL's.
void Medir(const char* nome, const char* nomeSql, const std::function<void()>& programa, const QStringList& consultas,
           const QVariantMap& parametros)
{
    std::vector<double> a, b;
    for (int i = 0; i < 5; ++i) {
        b.push_back(TempoSql(consultas, parametros));
        a.push_back(Tempo(programa));
    }
    std::printf("%s: %.1f\n%s: %.1f\n", nome, Mediana(a), nomeSql, Mediana(b));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before logon, so on a normal return logon is destroyed first, while the folder
    // holding the database still exists.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-vendas-XXXXXX"));
    TLOGON logon;
    // Stays outside the try below because it reports its own exceptions and exits. It calls
    // Preencher only after connecting and applying the schema.
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("VENDAS.FDB"), Preencher);

    try {
        // The closing coupon: its queries against the whole document built.
        const QVariantMap caixa{{QStringLiteral("CAIXA"), 7}};
        // The three statements read the items, the titles by payment prefix and a single row of
        // totals; RDB$DATABASE is Firebird's one-row table, used to gather the subqueries.
        Medir("closing_coupon_2k_sales_ms", "closing_coupon_2k_sales_sql_ms",
              [] { (void)CupomFechamento(LerFechamento(7), Relogio::Agora()); },
              {QStringLiteral("SELECT E.ID, E.NFISCAL, E.CODIGO, COALESCE(P.NOME, NULLIF(TRIM(E.HISTORICO), ''), 'X'), "
                              "COALESCE(E.SAIDA, 0), COALESCE(E.VALOR, 0), COALESCE(E.SAIDA, 0) * COALESCE(E.VALOR, 0) FROM "
                              "ESTFIC E LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO WHERE E.CAIXA = :CAIXA AND "
                              "COALESCE(E.NFISCAL, 0) > 0 ORDER BY E.NFISCAL, E.ID"),
               QStringLiteral("SELECT SUBSTRING(TRIM(R.DUPLICATA) FROM 1 FOR 2), SUM(COALESCE(R.VALOR, 0) + COALESCE(R.JUROS, 0)) "
                              "FROM RECARQ R WHERE R.CAIXA = :CAIXA GROUP BY 1"),
               QStringLiteral("SELECT (SELECT SUM(COALESCE(R.VALOR, 0) + COALESCE(R.JUROS, 0)) FROM RECARQ R WHERE R.CAIXA = "
                              ":CAIXA), (SELECT SUM(COALESCE(R.VALOR3, R.VALOR, 0)) FROM RECARQ R WHERE R.CAIXABAIXA = :CAIXA), "
                              "(SELECT FIRST 1 D.ABERTURA FROM CONTDATA D WHERE D.CAIXA = :CAIXA ORDER BY D.DATA DESC), "
                              "(SELECT SUM(S.VALOR) FROM SERVICO S WHERE S.CAIXA = :CAIXA AND S.TIPO = 6), (SELECT SUM(D.VALOR) "
                              "FROM DESPLOJA D WHERE D.CAIXA = :CAIXA), (SELECT SUM(E.SAIDA * E.VALOR) FROM ESTFIC E WHERE "
                              "E.CAIXA = :CAIXA AND E.NFISCAL > 0), (SELECT FIRST 1 D.DATA FROM CONTDATA D WHERE D.CAIXA = "
                              ":CAIXA ORDER BY D.DATA DESC) FROM RDB$DATABASE")},
              caixa);

        // The chart: the screen refreshed and the chart painted.
        TFormGraficos graficos;
        // The type, range and size are set before Medir, so this setup stays out of the timings.
        // Registers 1 to 365 match the bounds bound to the SQL.
        graficos.cbTipo->setCurrentIndex(1);
        graficos.edCaixaInicial->setText(QStringLiteral("1"));
        graficos.edCaixaFinal->setText(QStringLiteral("365"));
        graficos.resize(1100, 680);
        Medir("chart_top12_products_1m_ms", "chart_top12_products_1m_sql_ms",
              [&] {
                  // grab() paints the chart into a pixmap although the form is never shown, so
                  // drawing is timed as well as the refresh.
                  graficos.Atualizar();
                  (void)graficos.chartPrincipal->grab();
              },
              {QStringLiteral("SELECT FIRST 12 COALESCE(P.NOME, E.CODIGO) AS ROTULO, SUM(E.SAIDA) AS VALOR FROM ESTFIC E "
                              "LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO WHERE E.CAIXA BETWEEN :CAIXA_INICIAL AND "
                              ":CAIXA_FINAL AND E.SAIDA > 0 GROUP BY E.CODIGO, P.NOME ORDER BY 2 DESC")},
              {{QStringLiteral("CAIXA_INICIAL"), 1}, {QStringLiteral("CAIXA_FINAL"), 365}});
        // Looks at the points left by the last refresh: with far more than 12 codes sold, the top
        // 12 must be full.
        if (graficos.Pontos().size() != 12)
            Falhar(QStringLiteral("the chart has %1 bars").arg(graficos.Pontos().size()));

        // Billing by period: the rows of the report gathered.
        Medir("billing_365_cash_ms", "billing_365_cash_sql_ms", [] {
                  // Checked inside the timed step, so every run is verified. The fixture's titles
                  // cycle through MOD(:I, 365), which leaves no register from 1 to 365 empty.
                  if (FaturamentoPorCaixa(1, 365).Quantidade() != 365)
                      Falhar(QStringLiteral("billing lost registers"));
              },
              {QStringLiteral("SELECT R.CAIXA, R.EMISSAO, R.DUPLICATA, R.VALOR FROM RECARQ R WHERE R.CAIXA BETWEEN "
                              ":CAIXA_INICIAL AND :CAIXA_FINAL ORDER BY R.CAIXA, R.EMISSAO, R.ID")},
              {{QStringLiteral("CAIXA_INICIAL"), 1}, {QStringLiteral("CAIXA_FINAL"), 365}});
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    return 0;
}
