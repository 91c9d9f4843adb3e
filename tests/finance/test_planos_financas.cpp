// A client's statement reads that client's titles through the index of its
// code; the debtors' report sums every title, and says so.
#include "core/banco/banco.h"
#include "finance/receber.h"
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
        {"extrato do cliente na tela",
         [] {
             QSqlQuery q = ExecutarNomeado(Conexao(), ContaCorrente::SqlExtrato(ContaCorrente::Textos::Tela),
                                           {{QStringLiteral("CODIGO_DEBITO"), 10}, {QStringLiteral("CODIGO_CREDITO"), 10}});
             while (q.next()) {
             }
         }},
        {"extrato do cliente no relatório",
         [] {
             QSqlQuery q = ExecutarNomeado(Conexao(), ContaCorrente::SqlExtrato(ContaCorrente::Textos::Relatorio),
                                           {{QStringLiteral("CODIGO_DEBITO"), 10}, {QStringLiteral("CODIGO_CREDITO"), 10}});
             while (q.next()) {
             }
         }},
        {"clientes devedores",
         [] {
             QSqlQuery q = ExecutarNomeado(Conexao(), ContaCorrente::SqlDevedores());
             while (q.next()) {
             }
         },
         {QStringLiteral("RECARQ")}},
    };
    return casos;
}

} // namespace

class TestPlanosFinancas : public QObject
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

QTEST_MAIN(TestPlanosFinancas)
#include "test_planos_financas.moc"
