// Amounts the counter and the payment refuse before anything reaches the
// database: a negative amount in a payment row, and amounts or quantities
// so large that the engine's sums of a ticket would overflow.
#include "core/dinheiro.h"
#include "core/erros.h"
#include "core/numeros.h"
#include "core/sessao.h"
#include "operations/comandas.h"
#include "operations/formfeccom.h"
#include "operations/postagem.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Checks that refused amounts leave the database untouched, at three depths: the limit function
// alone, the posting and item rules called directly, and the payment window driven by keyboard and
// mouse. The refusal tests share one pattern: take a snapshot with Estado, attempt the operation,
// compare the message, then compare a second snapshot. They work on ticket 5 of the sample day
// that init loads.
const QDate Hoje(2026, 12, 17);
const QString Falha = QStringLiteral("Nao foi possivel fechar a comanda.\n");

Dinheiro D(const char* texto) { return Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// A refused operation must not advance NUMERADOR either, so it is captured beside the table
// contents. Each table's name precedes its snapshot, which shows in a failed comparison where the
// difference lies.
QStringList Estado()
{
    QStringList e;
    e << ApoioConsulta::Linhas(QStringLiteral("SELECT NUMERADOR FROM EMPRESA"));
    for (const char* tabela : {"FATURA", "RECARQ", "SERVICO", "ESTFIC", "CABMESA", "MESA"})
        e << QLatin1String(tabela) << ApoioConsulta::Instantaneo(QLatin1String(tabela));
    return e;
}

// Returns an empty string when the action succeeds, so comparing with an expected message also
// fails if nothing was refused. Only exceptions derived from std::exception are turned into text.
QString FalhaDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

// Sends real key events, so the field's own input handling runs, which setText would bypass.
// Selecting everything first makes the typed text replace whatever the field showed.
void Digitar(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

} // namespace

class TestLimitesValor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row as well as every plain test, so no row sees what
    // another wrote.
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)));
        DiaSalao().Padrao();
    }
    // Destroys the environment before the next init builds its own; otherwise the assignment there
    // would construct the new one while the old still existed.
    void cleanup() { FAmbiente.reset(); }

    void limite_data();
    void limite();
    void pagamentoNegativoRecusadoNaTela();
    void pagamentoRecusadoNaRegra_data();
    void pagamentoRecusadoNaRegra();
    void itemGrandeDemaisRecusado_data();
    void itemGrandeDemaisRecusado();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestLimitesValor::limite_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("dentro");
    QTest::newRow("comum") << "2" << "25.5" << true;
    QTest::newRow("no limite") << "1" << "999999999.9999" << true;
    QTest::newRow("valor acima") << "1" << "1000000000" << false;
    // The product is 0, yet the row is refused: the quantity is bounded by itself, not only
    // through the product.
    QTest::newRow("quantidade acima") << "1000000000" << "0" << false;
    QTest::newRow("produto no limite") << "1000" << "999999.9999" << true;
    QTest::newRow("produto acima") << "1000" << "100000000" << false;
    // 3 x 333333333.3334 = 1000000000.0002, just past the limit although both factors are well
    // inside it.
    QTest::newRow("produto acima por pouco") << "3" << "333333333.3334" << false;
    // The limit applies to the magnitude, so a large negative amount is outside it too.
    QTest::newRow("negativo grande") << "1" << "-1000000000" << false;
}

void TestLimitesValor::limite()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, valor);
    QFETCH(bool, dentro);
    QCOMPARE(ProdutoDentroDoLimite(Dinheiro::DeTexto(quantidade), Dinheiro::DeTexto(valor)), dentro);
}

// "-80" beside "160" on a ticket of 250,00 (rows add up to 80 + 250 = 330):
// the sale is refused with a message and nothing is written.
void TestLimitesValor::pagamentoNegativoRecusadoNaTela()
{
    // Chooses the ticket, and is set before the window is constructed.
    CodigoSelecionado = QStringLiteral("5");
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // 330 - 80 = 250, the ticket's total, so a check of the sum alone would let this pair through.
    Digitar(tela.Edit3, QStringLiteral("330"));
    Digitar(tela.Edit4, QStringLiteral("-80"));
    // Taken after the typing, so the comparison covers just what the click does.
    const QStringList antes = Estado();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Falha + QStringLiteral("O valor de uma forma de pagamento nao pode ser negativo.")});
    // The window stays open with its button enabled, so the user can correct the amount and try
    // again.
    QVERIFY(tela.isVisible());
    QVERIFY(tela.BitBtn1->isEnabled());
    QCOMPARE(Estado(), antes);
}

void TestLimitesValor::pagamentoRecusadoNaRegra_data()
{
    QTest::addColumn<QString>("primeiro");
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QString>("mensagem");
    // The pairs here add up to 80, 299 and 1000000000, never the expected 250, so the message
    // about the single amount must come ahead of any about the total.
    QTest::newRow("negativo") << "160" << "-80" << "O valor de uma forma de pagamento nao pode ser negativo.";
    QTest::newRow("negativo primeiro") << "-1" << "300" << "O valor de uma forma de pagamento nao pode ser negativo.";
    QTest::newRow("grande demais") << "1000000000" << "0" << "Valor acima do limite permitido (999.999.999,99).";
}

void TestLimitesValor::pagamentoRecusadoNaRegra()
{
    QFETCH(QString, primeiro);
    QFETCH(QString, segundo);
    QFETCH(QString, mensagem);
    DadosVenda d;
    d.mesa = 5;
    d.cliente = 10;
    d.nomeCliente = QStringLiteral("MARIA DA SILVA");
    d.data = Hoje;
    d.totalEsperado = D("250");
    d.pagamentos = {PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro::DeTexto(primeiro)},
                    PagamentoCupom{QStringLiteral("02 CARTAO"), Dinheiro::DeTexto(segundo)},
                    PagamentoCupom{QStringLiteral("05 CONTA"), Dinheiro()}};
    const QStringList antes = Estado();
    // Called without the window, the rule gives its bare message, without the Falha prefix seen on
    // screen.
    QCOMPARE(FalhaDe([&] { PostarVendaAtendimento(d); }), mensagem);
    QCOMPARE(Estado(), antes);
}

void TestLimitesValor::itemGrandeDemaisRecusado_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("valor");
    QTest::newRow("quantidade x preco") << "1000" << "100000000";
    QTest::newRow("preco") << "1" << "1000000000";
    QTest::newRow("quantidade") << "1000000000" << "1";
    // Ticket 5 already holds 250,00: this line alone fits, the ticket not.
    QTest::newRow("total da comanda") << "1" << "999999800";
}

void TestLimitesValor::itemGrandeDemaisRecusado()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, valor);
    NovoItemAtendimento item;
    item.mesa = 5;
    item.codigo = QStringLiteral("CORTE");
    item.descricao = QStringLiteral("CORTE FEMININO");
    item.funcionario = 3;
    item.quantidade = Dinheiro::DeTexto(quantidade);
    item.valor = Dinheiro::DeTexto(valor);
    const QStringList antes = Estado();
    QCOMPARE(FalhaDe([&] { AdicionarItem(item); }), QStringLiteral("Valor acima do limite permitido (999.999.999,99)."));
    QCOMPARE(Estado(), antes);
}

QTEST_MAIN(TestLimitesValor)
#include "test_limitesvalor.moc"
