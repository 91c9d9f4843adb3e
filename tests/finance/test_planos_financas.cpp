// A client's statement reads that client's titles through the index of its
// code; the debtors' report sums every title, and says so.
#include "core/banco/banco.h"
#include "finance/receber.h"
#include "support/vigiaplanos.h"

#include <QtTest>

class TestPlanosFinancas : public TestePlanos
{
    Q_OBJECT
public:
    // Each entry gives the base class a label and an action that runs one query. The third also
    // lists RECARQ, the table whose titles the debtors' report sums as a whole.
    TestPlanosFinancas()
        : TestePlanos({
              {"extrato do cliente na tela",
               [] {
                   // The statement has one parameter for debits and one for credits, so client 10
                   // is bound twice.
                   QSqlQuery q = ExecutarNomeado(Conexao(), ContaCorrente::SqlExtrato(ContaCorrente::Textos::Tela),
                                                 {{QStringLiteral("CODIGO_DEBITO"), 10}, {QStringLiteral("CODIGO_CREDITO"), 10}});
                   // Fetches to the last row so the query runs to its end, not only to its first
                   // row.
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
                   // No client is bound here, so no code narrows the rows.
                   QSqlQuery q = ExecutarNomeado(Conexao(), ContaCorrente::SqlDevedores());
                   while (q.next()) {
                   }
               },
               {QStringLiteral("RECARQ")}},
          })
    {
    }
};

QTEST_MAIN(TestPlanosFinancas)
#include "test_planos_financas.moc"
