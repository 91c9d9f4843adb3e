// The cash-number picker lists the last registers and days from the
// ledger's index by register, newest first, without reading the ledger whole.
#include "core/banco/caixaatual.h"
#include "support/vigiaplanos.h"

#include <QtTest>

class TestPlanosCaixas : public TestePlanos
{
    Q_OBJECT
public:
    TestPlanosCaixas()
        : TestePlanos({
              {"seletor de caixa", [] { (void)CaixasComMovimento(QString()); }},
              {"seletor de caixa por número", [] { (void)CaixasComMovimento(QStringLiteral("6")); }},
          })
    {
    }
};

QTEST_MAIN(TestPlanosCaixas)
#include "test_planos_caixas.moc"
