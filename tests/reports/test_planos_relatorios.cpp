// One register's sales and billing, and the charts' opening (the last
// register, then a range of registers), read through the indexes by register.
#include "reports/formgraficos.h"
#include "reports/relvendas.h"
#include "support/passosdialogos.h"
#include "support/vigiaplanos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestPlanosRelatorios : public TestePlanos
{
    Q_OBJECT
public:
    TestPlanosRelatorios()
        : TestePlanos({
              {"faturamento de um caixa", [] { (void)FaturamentoPorCaixa(6, 6); }},
              {"vendas de um caixa",
               [] {
                   TFormVenDia tela;
                   PassosDialogos::Mostrar(tela);
                   tela.Edit1->setText(QStringLiteral("6"));
                   QTest::mouseClick(tela.btnImprimir, Qt::LeftButton);
               }},
              {"abertura dos gráficos", [] { TFormGraficos tela; }},
          })
    {
    }
};

QTEST_MAIN(TestPlanosRelatorios)
#include "test_planos_relatorios.moc"
