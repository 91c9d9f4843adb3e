// The counter reads one slice of history at a time: the chosen client's
// last services, one register's closing, one sale, the last sales of the
// lists. No statement reads a large table whole, whatever its statistics.
#include "core/base/sessao.h"
#include "counter/comandas.h"
#include "counter/estorno.h"
#include "counter/fechamento.h"
#include "counter/formbalcao.h"
#include "counter/formcancel.h"
#include "counter/formrecupom.h"
#include "counter/reimpressao.h"
#include "support/ambienteteste.h"
#include "support/passosdialogos.h"
#include "support/vigiaplanos.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>

namespace {


const QList<CasoPlano>& Casos()
{
    static const QList<CasoPlano> casos = {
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
    };
    return casos;
}

} // namespace

class TestPlanosBalcao : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)), QStringLiteral("CAIXA1"));
        HistoricoDeCaixas();
        EmpresaNome = QStringLiteral("SALAO BELEZA PURA");
    }
    void cleanup() { FAmbiente.reset(); }
    void semVarreduraDeTabelaGrande_data();
    void semVarreduraDeTabelaGrande();
    void aberturaDoBalcaoLeOHistoricoUmaVez();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestPlanosBalcao::semVarreduraDeTabelaGrande_data() { LinhasDosCasos(Casos()); }

void TestPlanosBalcao::semVarreduraDeTabelaGrande()
{
    QFETCH(int, caso);
    VerificarCaso(Casos().at(caso));
}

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
