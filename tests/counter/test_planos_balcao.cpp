// The counter reads one slice of history at a time: the chosen client's
// last services, one register's closing, one sale, the last sales of the
// lists. No statement reads a large table whole, whatever its statistics.
#include "counter/comandas.h"
#include "counter/estorno.h"
#include "counter/fechamento.h"
#include "counter/formbalcao.h"
#include "counter/formcancel.h"
#include "counter/formrecupom.h"
#include "counter/reimpressao.h"
#include "support/passosdialogos.h"
#include "support/vigiaplanos.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

class TestPlanosBalcao : public TestePlanos
{
    Q_OBJECT
public:
    TestPlanosBalcao()
        : TestePlanos({
              {"histórico do cliente", [] { (void)HistoricoCliente(10); }},
              {"atendimentos abertos", [] { (void)ListarAtendimentos(); }},
              {"itens do atendimento", [] { (void)ListarItensAtendimento(5); }},
              {"cupom de fechamento", [] { (void)LerFechamento(6); }},
              {"caixas do fechamento", [] { (void)CaixasFechamento(); }},
              {"contagem da venda", [] { (void)ContarVenda(1012); }},
              {"reimpressão da venda",
               [] {
                   FaturaReimpressao v;
                   v.nota = 1012;
                   v.caixa = 6;
                   (void)CupomReimpressao(v);
               }},
              {"abertura do balcão",
               [] {
                   TFormBalcao f;
                   PassosDialogos::Mostrar(f);
               }},
              {"vendas para estorno",
               [] {
                   TFormCancel f;
                   PassosDialogos::Mostrar(f);
               }},
              {"cupons para reimpressão",
               [] {
                   TFormReCupom f;
                   PassosDialogos::Mostrar(f);
                   QTest::keyClicks(f.edPesquisa, QStringLiteral("1012"));
               }},
          })
    {
    }

private slots:
    void aberturaDoBalcaoLeOHistoricoUmaVez();
};

// The counter opens on the first ticket, of client 10: its client's history
// is read once (loading the tickets shows the current one).
void TestPlanosBalcao::aberturaDoBalcaoLeOHistoricoUmaVez()
{
    VigiaPlanos vigia;
    TFormBalcao f;
    int leituras = 0;
    for (const VigiaPlanos::Consulta& c : vigia.Consultas())
        if (c.sql.contains(QLatin1String("FROM SERVICO S LEFT JOIN VENDEDOR V")))
            ++leituras;
    QCOMPARE(leituras, 1);
    QVERIFY(!f.memHistorico->toPlainText().isEmpty());
}

QTEST_MAIN(TestPlanosBalcao)
#include "test_planos_balcao.moc"
