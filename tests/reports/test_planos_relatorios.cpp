// One register's sales and billing, and the charts' opening (the last
// register, then a range of registers), read through the indexes by register.
#include "reports/formgraficos.h"
#include "reports/relvendas.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"
#include "support/vigiaplanos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QList<CasoPlano>& Casos()
{
    static const QList<CasoPlano> casos = {
        {"faturamento de um caixa", [] { (void)FaturamentoPorCaixa(6, 6); }},
        {"vendas de um caixa",
         [] {
             TFormVenDia tela;
             PassosDialogos::Mostrar(tela);
             tela.Edit1->setText(QStringLiteral("6"));
             QTest::mouseClick(tela.btnImprimir, Qt::LeftButton);
         }},
        {"abertura dos gráficos", [] { TFormGraficos tela; }},
    };
    return casos;
}

} // namespace

class TestPlanosRelatorios : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)), QStringLiteral("GERENTE"));
        HistoricoDeCaixas();
    }
    void cleanup() { FAmbiente.reset(); }
    void semVarreduraDeTabelaGrande_data() { LinhasDosCasos(Casos()); }
    void semVarreduraDeTabelaGrande()
    {
        QFETCH(int, caso);
        VerificarCaso(Casos().at(caso));
    }

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

QTEST_MAIN(TestPlanosRelatorios)
#include "test_planos_relatorios.moc"
