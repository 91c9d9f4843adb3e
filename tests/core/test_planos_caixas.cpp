// The cash-number picker lists the last registers and days from the
// ledger's index by register, newest first, without reading the ledger whole.
#include "core/banco/caixaatual.h"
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
        {"seletor de caixa", [] { (void)CaixasComMovimento(QString()); }},
        {"seletor de caixa por número", [] { (void)CaixasComMovimento(QStringLiteral("6")); }},
    };
    return casos;
}

} // namespace

class TestPlanosCaixas : public QObject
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

QTEST_MAIN(TestPlanosCaixas)
#include "test_planos_caixas.moc"
