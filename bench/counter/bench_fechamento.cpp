// End of day: the closing coupon of a cash register with 2,000 sales and
// 20,000 items among a year of other registers' sales, beside the plain SQL
// that reads the same rows, on the same embedded database.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/relogio.h"
#include "counter/fechamento.h"

#include <QApplication>
#include <QTemporaryDir>

// Times the closing coupon of cash register 7 against three plain SQL statements on a freshly
// filled embedded database. The shared helpers do most of the work: they prepare the settings,
// create and fill the database, alternate the two measures and print their medians. Control runs
// straight through main, and an exception in the measured step ends the process with status 1.
int main(int argc, char** argv)
{
    // Comes before QApplication because the platform is read when that object is constructed.
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-fechamento-XXXXXX"));
    TLOGON logon;
    // The lambda only supplies the name that prefixes a fixture error. The filling runs once the
    // connection is open and the schema applied, and stays outside the timings.
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("FECHAMENTO.FDB"), [] { Bench::PreencherVendas("bench_fechamento"); });

    try {
        // The closing coupon: its queries against the whole document built.
        const QVariantMap caixa{{QStringLiteral("CAIXA"), 7}};
        // The program's side reads the register and builds the whole coupon, then discards it;
        // nothing is printed on paper or saved by this call's result. All three statements take
        // their register from the same :CAIXA value, 7.
        Bench::MedirComSql("closing_coupon_2k_sales_ms", "closing_coupon_2k_sales_sql_ms",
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
    } catch (const std::exception& e) {
        Bench::Falhar("bench_fechamento", QString::fromUtf8(e.what()));
    }
    return 0;
}
