// The month's sales: the "Produtos mais vendidos" chart over 1,000,000
// stock rows (chart drawn), and billing by period over 365 cash registers
// with 200,000 titles; each beside the plain SQL that reads the same rows,
// on the same embedded database.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/esquema.h"
#include "reports/formgraficos.h"
#include "reports/relvendas.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

void Falhar(const QString& texto) { Bench::Falhar("bench_vendas", texto); }

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-vendas-XXXXXX"));
    TLOGON logon;
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("VENDAS.FDB"), [] { Bench::PreencherVendas("bench_vendas"); });

    try {
        // The chart: the screen refreshed and the chart painted.
        TFormGraficos graficos;
        graficos.cbTipo->setCurrentIndex(1);
        graficos.edCaixaInicial->setText(QStringLiteral("1"));
        graficos.edCaixaFinal->setText(QStringLiteral("365"));
        graficos.resize(1100, 680);
        Bench::MedirComSql("chart_top12_products_1m_ms", "chart_top12_products_1m_sql_ms",
              [&] {
                  graficos.Atualizar();
                  (void)graficos.chartPrincipal->grab();
              },
              {QStringLiteral("SELECT FIRST 12 COALESCE(P.NOME, E.CODIGO) AS ROTULO, SUM(E.SAIDA) AS VALOR FROM ESTFIC E "
                              "LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO WHERE E.CAIXA BETWEEN :CAIXA_INICIAL AND "
                              ":CAIXA_FINAL AND E.SAIDA > 0 GROUP BY E.CODIGO, P.NOME ORDER BY 2 DESC")},
              {{QStringLiteral("CAIXA_INICIAL"), 1}, {QStringLiteral("CAIXA_FINAL"), 365}});
        if (graficos.Pontos().size() != 12)
            Falhar(QStringLiteral("the chart has %1 bars").arg(graficos.Pontos().size()));

        // Billing by period: the rows of the report gathered.
        Bench::MedirComSql("billing_365_cash_ms", "billing_365_cash_sql_ms", [] {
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
