// The counter screen driven as a cashier would: typing ticket numbers and
// codes, Enter and the function keys, the lookups answered in the dialog
// handler, the cash buttons with their authorisation; then the CABMESA and
// MESA rows, the labels and the messages shown.
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/acesso/formacessos.h"
#include "core/base/sessao.h"
#include "core/ui/telas.h"
#include "counter/caixa.h"
#include "counter/comandas.h"
#include "counter/formabrfec.h"
#include "core/base/datas.h"
#include "counter/formbalcao.h"
#include "core/ui/modelograde.h"
#include "registrations/agendarretorno.h"
#include "counter/formfeccom.h"
#include "registrations/buscas.h"
#include "support/apoioconsulta.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/aplicacaoteste.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

using ApoioCadastro::Digitar;
using namespace PassosDialogos;

// The fixed working day of these tests. It appears in the cash label as 17/12/26, so changing it
// means changing the expected texts as well.
const QDate Hoje(2026, 12, 17);

// Every row of a query as "a|b|c"; NUMERIC columns to four decimals without
// trailing zeros.
QStringList Linhas(const QString& sql) { return ApoioConsulta::Linhas(sql); }

// The table name is joined into the SQL as it stands, so it has to be a name written in the test.
int Contar(const QString& tabela) { return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt(); }

// The common records. Client 1 is left out on purpose, as a ticket opened without choosing one
// must show CONSUMIDOR, while professional 1 exists. Compositions are stored as "12" and "3", but
// typed and saved on tickets with a leading asterisk.
void Cadastros()
{
    DiaSalao()
        .Cliente(5, QStringLiteral("MARIA DA SILVA"))
        .Cliente(7, QStringLiteral("ANA PAULA"))
        .Profissional(1, QStringLiteral("RECEPCAO"))
        .Profissional(3, QStringLiteral("CARLA"))
        .Produto(QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), "25.9", 10, QStringLiteral("Vendas"))
        .Produto(QStringLiteral("S10"), QStringLiteral("CORTE FEMININO"), 50, 10, QStringLiteral("Vendas"))
        .Produto(QStringLiteral("L30"), QStringLiteral("HIDRATACAO CAPILAR PROFUNDA 1L"), 80, 10, QStringLiteral("Vendas"))
        .Composicao(QStringLiteral("12"), QStringLiteral("MANICURE COMPLETA"), 35)
        .Composicao(QStringLiteral("3"), QStringLiteral("ALISAMENTO"), 150);
}

// Puts the ticket in the database without going through the screen. A status of 0 is an open
// ticket and 1 a closed one.
void InserirAtendimento(int mesa, int cliente, int vendedor, int status = 0)
{
    DiaSalao().Comanda(mesa, cliente, vendedor, status);
}

// Quantity and price are texts with a decimal point, so values such as 25.9 do not pass through
// floating point here.
void InserirItem(int mesa, const QString& codigo, const QString& nome, const QString& quant, const QString& valor, int func = 3)
{
    DiaSalao().NaComanda(mesa).Item(codigo, nome, quant, valor, func);
}

void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

// A lookup closed without a choice (Esc).
RegistroDialogos::Passo Fechar()
{
    // The lambda is kept and runs later, when the dialog opens. If another dialog turns up, it
    // returns 0 at once and the class list compared by the test shows the difference.
    return [](QDialog& d) {
        if (!Esperado<DialogoBusca>(d))
            return 0;
        [&] { Mostrar(d); }();
        QTest::keyClick(&d, Qt::Key_Escape);
        // If Esc did not close the window it is rejected here, since the click that opened it does
        // not return while it stays open.
        if (d.isVisible())
            d.reject();
        return d.result();
    };
}

// The older composition lookup: its row clicked, then the window closed.
RegistroDialogos::Passo EscolherKit(const QString& codigo)
{
    // The code is captured by value, because EscolherKit has already returned when this step runs.
    return [=](QDialog& d) {
        auto* pk = Esperado<TFormLcKit>(d);
        if (!pk)
            return 0;
        auto& k = *pk;
        // QVERIFY leaves the enclosing function without a value, so the checks sit in a void
        // lambda of their own. A failed check then leaves only that lambda, and the window is
        // still closed below.
        [&] {
            Mostrar(k);
            const int linha = LinhaDoCodigo(k, codigo);
            QVERIFY(linha >= 0);
            ClicarLinha(k.gridItens, linha);
            QVERIFY(k.Label7->text().startsWith(codigo + QStringLiteral(" - ")));
        }();
        k.close();
        return k.result();
    };
}

// Gives the dialogs in the order they opened, message boxes included, so one comparison checks
// both which ones came and that no other did.
QStringList Classes(const RegistroDialogos& r)
{
    QStringList c;
    for (const auto& x : r.Registros())
        c << x.classe;
    return c;
}

// Reads the text as the grid displays it, with its format, not the stored value.
QString TextoCelula(QTableView* grade, int linha, int coluna) { return grade->model()->index(linha, coluna).data().toString(); }

const QString MensagemNumeroInvalido = QStringLiteral("Informe um numero valido ou N para novo.");

} // namespace


// Each test has its own database, prepared in init. A test first queues, with Depois, one step for
// each dialog it expects, in the order they will open, and then types or clicks. The dialogs are
// modal, so the queued steps run inside that key press or click, and the checks after it see the
// finished result. Those compare three things: the rows in CABMESA and MESA, the labels and boxes
// on the screen, and the dialogs recorded. A question with no answer queued is answered with yes.
class TestBalcao : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void caixaFechado();
    void caixaAbertoHabilitaOLancamento();
    void numeroDigitado_data();
    void numeroDigitado();
    void buscasFechadasSemEscolha();
    void lancarItens_data();
    void lancarItens();
    void variosItensSomamNoAtendimento();
    void validacoesDoItem_data();
    void validacoesDoItem();
    void codigoVazioOuDesconhecido();
    void pesquisasDeItemEProfissional();
    void atendimentoFechadoRecusaItens();
    void excluirItem();
    void excluirAtendimento();
    void trocarClienteEProfissional();
    void itemEmAtendimentoPagoEmOutroTerminal();
    void pagamentoSemItens();
    void pagamentoRecebeOAtendimento();
    void botoesDoCaixa_data();
    void botoesDoCaixa();
    void abrirCaixaPeloBalcao();
    void historicoRecente();
    void retornoAgendado();
    void outrasTelas();
    void teclas();
    void janelaAjustadaATela();
    void atendimentoComTotalForaDoLimite();
    void gradesDaoEspacoAoTexto();

private:
    // Owns the environment of the running test. The recorder below belongs to it and is valid only
    // between init and cleanup.
    std::unique_ptr<AmbienteTeste> FAmbiente;
    RegistroDialogos* FDialogos = nullptr; // the environment's recorder
};

void TestBalcao::init()
{
    // The clock is set to ten o'clock on the working day, so dates shown by the screen do not
    // depend on when the tests run.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    Cadastros();
    // The last number holds the user's rights as bits. CAIXA1 has just bit 1; 62 is 32+16+8+4+2
    // and 34 is 32+2, so GERENTE, though a manager, and ESTOQUE both lack it.
    BancoTeste::CriarUsuario(QStringLiteral("CAIXA1"), QStringLiteral("111"), QStringLiteral("N"), 1);
    BancoTeste::CriarUsuario(QStringLiteral("GERENTE"), QStringLiteral("222"), QStringLiteral("S"), 62);
    BancoTeste::CriarUsuario(QStringLiteral("ESTOQUE"), QStringLiteral("333"), QStringLiteral("N"), 34);
    // These are globals that outlive a test, so they are set again for each one.
    EmpresaNome = QStringLiteral("SALAO BELA FLOR");
    OperadorAtual = QStringLiteral("CAIXA1");
}

void TestBalcao::cleanup() { FAmbiente.reset(); }

// With no cash register open, tickets can be seen, given another client and deleted, but none can
// be opened and no item entered. The steps follow each other on one ticket, so their order
// matters.
void TestBalcao::caixaFechado()
{
    InserirAtendimento(3, 5, 3);
    // Two at 25.90 make the total of 51,80 expected below.
    InserirItem(3, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("2"), QStringLiteral("25.9"));
    TFormBalcao f;
    Mostrar(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Lumiva - Vendas e Serviços"));
    QCOMPARE(f.lblEmpresa->text(), QStringLiteral("SALAO BELA FLOR"));
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA FECHADO"));
    QVERIFY(f.lblCaixa->styleSheet().contains(QStringLiteral("#E5464F")));
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("Abra o caixa antes de lancar vendas ou servicos"));
    // Each control is checked by itself, and a failure names the one that was left enabled.
    for (QWidget* w : std::initializer_list<QWidget*>{f.btnNovoAtendimento, f.btnPesquisarProduto, f.btnPesquisarKit,
                                                      f.btnPesquisarProfissional, f.btnAdicionarItem, f.btnExcluirItem,
                                                      f.btnFinalizar, f.edCodigo, f.edProfissional, f.edQuantidade, f.edPreco,
                                                      f.chkRetorno})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(f.btnExcluirAtendimento->isEnabled());

    // The tickets are still listed.
    QCOMPARE(f.qAtendimentos->rowCount(), 1);
    QCOMPARE(f.lblAtendimentoAtual->text(), QStringLiteral("0003"));
    QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 51,80"));

    // Opening a ticket by number is refused.
    Digitar(f.edAtendimento, QStringLiteral("N"));
    Enter(f.edAtendimento);
    // The refusal comes before any lookup, since no client or professional dialog is recorded, and
    // the ticket count stays at 1.
    QCOMPARE(FDialogos->Textos(), QStringList{MensagemCaixaFechadoBalcao});
    QCOMPARE(Contar(QStringLiteral("CABMESA")), 1);
    // Leaving the box with the "N" still in it tries again.
    f.grdAtendimentos->setFocus();
    // Moving the focus away also submits the number, so the same message is recorded a second
    // time.
    QCOMPARE(FDialogos->Textos(), QStringList(2, MensagemCaixaFechadoBalcao));
    // Emptied so that the focus changes that follow do not submit the "N" yet again.
    Digitar(f.edAtendimento, QString());
    // F2 and F4 do nothing.
    QTest::keyClick(f.grdAtendimentos, Qt::Key_F2);
    QTest::keyClick(f.grdAtendimentos, Qt::Key_F4);
    // Still the two messages from before: the keys are ignored silently, without another warning.
    QCOMPARE(FDialogos->Registros().size(), 2);

    // Another client, and the ticket deleted, without a cash register.
    FDialogos->Depois(Escolher(QStringLiteral("ANA"), QStringLiteral("7")));
    QTest::mouseClick(f.btnTrocarCliente, Qt::LeftButton);
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA, CLIENTE FROM CABMESA")), QStringList{"3|7"});
    QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("ANA PAULA"));
    // No answer is queued, so the confirmation is accepted and both the ticket and its items go.
    QTest::mouseClick(f.btnExcluirAtendimento, Qt::LeftButton);
    QCOMPARE(FDialogos->Registros().last().texto, QStringLiteral("Excluir o atendimento e todos os seus itens?"));
    QCOMPARE(Contar(QStringLiteral("CABMESA")), 0);
    QCOMPARE(Contar(QStringLiteral("MESA")), 0);
    // Losing the last ticket must bring every label back to its empty state, with nothing of the
    // deleted one left.
    QCOMPARE(f.lblAtendimentoAtual->text(), QStringLiteral("Nenhum"));
    QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("Selecione ou abra um atendimento"));
    QCOMPARE(f.lblProfissionalAtual->text(), QStringLiteral("-"));
    QCOMPARE(f.lblStatusAtendimento->text(), QStringLiteral("SEM ATENDIMENTO"));
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.qItens->rowCount(), 0);
    QCOMPARE(f.edAtendimento->text(), QString());
}

void TestBalcao::caixaAbertoHabilitaOLancamento()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    TFormBalcao f;
    Mostrar(f);
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA 0000001  |  17/12/26"));
    QVERIFY(f.lblCaixa->styleSheet().contains(QStringLiteral("#459B51")));
    QVERIFY(f.btnAdicionarItem->isEnabled());
    // As the default button it is pressed by Enter in boxes that do not handle the key themselves;
    // later tests rely on this.
    QVERIFY(f.btnAdicionarItem->isDefault());
    QVERIFY(f.edCodigo->isEnabled());
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("Informe ou pesquise um produto/servico"));
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("1"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("F2 novo  |  F3 pesquisar  |  F4 adicionar  |  F6 finalizar"));
    QCOMPARE(f.lblAtendimentoAtual->text(), QStringLiteral("Nenhum"));
    QCOMPARE(f.focusWidget(), f.edAtendimento);
    QVERIFY(FDialogos->Registros().isEmpty());

    // Closed on another terminal: the next action reads it again.
    FecharCaixa(LerControleCaixa().ID, 1);
    QTest::mouseClick(f.btnNovoAtendimento, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos(), QStringList{MensagemCaixaFechadoBalcao});
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA FECHADO"));
    QVERIFY(!f.btnNovoAtendimento->isEnabled());
}

// Tickets 3 and 7 exist beforehand and 3 is the current one, so an unaccepted entry must leave 3
// on the screen.
void TestBalcao::numeroDigitado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("novo");  // ticket created, 0 none
    QTest::addColumn<int>("atual"); // ticket shown afterwards
    QTest::addColumn<QString>("mensagem");
    // The next number follows the highest in use, 7, and does not fill the gaps at 1 or 4.
    QTest::newRow("N abre o proximo") << "N" << 8 << 8 << "";
    QTest::newRow("n minusculo") << "n" << 8 << 8 << "";
    QTest::newRow("vazio abre o proximo") << "" << 8 << 8 << "";
    // A free number is opened exactly as typed, even below the highest one.
    QTest::newRow("numero livre") << "5" << 5 << 5 << "";
    QTest::newRow("numero existente") << "7" << 0 << 7 << "";
    QTest::newRow("texto") << "abc" << 0 << 3 << MensagemNumeroInvalido;
    QTest::newRow("zero") << "0" << 0 << 3 << MensagemNumeroInvalido;
    QTest::newRow("negativo") << "-2" << 0 << 3 << MensagemNumeroInvalido;
}

void TestBalcao::numeroDigitado()
{
    QFETCH(QString, texto);
    QFETCH(int, novo);
    QFETCH(int, atual);
    QFETCH(QString, mensagem);
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(3, 7, 1);
    InserirAtendimento(7, 5, 1);
    TFormBalcao f;
    Mostrar(f);
    QCOMPARE(f.AtendimentoAtual(), 3);
    // Only a new ticket asks for a client and then a professional, in that order. For an existing
    // one nothing is queued, and the test later checks that no dialog came.
    if (novo > 0) {
        FDialogos->Depois(Escolher(QStringLiteral("MARIA"), QStringLiteral("5")));
        FDialogos->Depois(Escolher(QStringLiteral("CARLA"), QStringLiteral("3")));
    }
    Digitar(f.edAtendimento, texto);
    Enter(f.edAtendimento);

    QCOMPARE(f.AtendimentoAtual(), atual);
    QCOMPARE(f.lblAtendimentoAtual->text(), FormatarNumeroAtendimento(atual));
    // A number not accepted stays in the box as typed.
    QCOMPARE(f.edAtendimento->text(), mensagem.isEmpty() ? QString::number(atual) : texto.toUpper());
    QCOMPARE(Contar(QStringLiteral("MESA")), 0); // Enter here never adds an item
    if (novo > 0) {
        QCOMPARE(Classes(*FDialogos), (QStringList{"TFormBusca", "TFormBuscaVend"}));
        // A new ticket starts with no amount, status 0 and no delivery, so for 8 the row reads
        // 8|5|3|0|0|0.
        QCOMPARE(Linhas(QStringLiteral("SELECT MESA, CLIENTE, VENDEDOR, VALOR, STATUS, DELIVERY FROM CABMESA WHERE MESA = ")
                        + QString::number(novo)),
                 QStringList{QStringLiteral("%1|5|3|0|0|0").arg(novo)});
        QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(f.lblProfissionalAtual->text(), QStringLiteral("CARLA"));
        QCOMPARE(f.edProfissional->text(), QStringLiteral("3"));
        QCOMPARE(f.lblStatusAtendimento->text(), QStringLiteral("EM ATENDIMENTO"));
        // After a ticket is opened the cashier goes straight on to the items; after a refused
        // number the focus stays in the number box.
        QCOMPARE(f.focusWidget(), f.edCodigo);
        QCOMPARE(Contar(QStringLiteral("CABMESA")), 3);
    } else if (mensagem.isEmpty()) {
        QVERIFY(FDialogos->Registros().isEmpty()); // no lookup
        QCOMPARE(f.focusWidget(), f.edCodigo);
        QCOMPARE(Contar(QStringLiteral("CABMESA")), 2);
    } else {
        QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
        QCOMPARE(f.focusWidget(), f.edAtendimento);
        QCOMPARE(Contar(QStringLiteral("CABMESA")), 2);
    }
}

// Closing the lookups does not cancel the ticket. It is opened with client 1 and professional 1 as
// the values to fall back on.
void TestBalcao::buscasFechadasSemEscolha()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    TFormBalcao f;
    Mostrar(f);
    FDialogos->Depois(Fechar());
    FDialogos->Depois(Fechar());
    // F2 acts without anything typed in the number box.
    QTest::keyClick(f.edAtendimento, Qt::Key_F2);
    QCOMPARE(Classes(*FDialogos), (QStringList{"TFormBusca", "TFormBuscaVend"}));
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA, CLIENTE, VENDEDOR FROM CABMESA")), QStringList{"1|1|1"});
    QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("CONSUMIDOR")); // no client 1
    QCOMPARE(f.lblProfissionalAtual->text(), QStringLiteral("RECEPCAO"));
    QCOMPARE(f.lblAtendimentoAtual->text(), QStringLiteral("0001"));
    // The list is checked through its displayed texts: the number padded to four digits and the
    // total as money, both for a ticket without items.
    QCOMPARE(TextoCelula(f.grdAtendimentos, 0, 0), QStringLiteral("0001"));
    QCOMPARE(TextoCelula(f.grdAtendimentos, 0, 3), QStringLiteral("0,00"));
}

// Covers the ways of typing a code, a quantity and a price, with the MESA row written and the
// total that results. The row is CODIGO, NOMEP, FUNC, QUANT, VALOR, RETORNO and MESA.
void TestBalcao::lancarItens_data()
{
    QTest::addColumn<QString>("codigo");     // typed in the code box
    QTest::addColumn<QString>("quantidade"); // typed
    QTest::addColumn<QString>("preco");      // typed over the price found; empty keeps it
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("precoAchado");
    QTest::addColumn<QString>("mesa");       // the MESA row
    QTest::addColumn<QString>("total");
    QTest::newRow("produto") << "001" << "2" << "" << "SHAMPOO NEUTRO" << "25,90" << "001|SHAMPOO NEUTRO|3|2|25.9|N|1" << "R$ 51,80";
    // The code typed in small letters is stored in capitals, and the typed 45,5 replaces the 50,00
    // found.
    QTest::newRow("servico com outro preco") << "s10" << "1" << "45,5" << "CORTE FEMININO" << "50,00"
                                             << "S10|CORTE FEMININO|3|1|45.5|N|1" << "R$ 45,50";
    // The asterisk selects a composition and is kept in the stored code; 1.5 times 35 gives 52,50.
    QTest::newRow("composicao") << "*12" << "1,5" << "" << "MANICURE COMPLETA" << "35,00" << "*12|MANICURE COMPLETA|3|1.5|35|N|1"
                                << "R$ 52,50";
    // A point is accepted as the decimal sign too, and a price of zero is allowed, unlike an empty
    // one.
    QTest::newRow("quantidade com ponto, preco zero") << "001" << "1.5" << "0" << "SHAMPOO NEUTRO" << "25,90"
                                                      << "001|SHAMPOO NEUTRO|3|1.5|0|N|1" << "R$ 0,00";
    // The label shows the whole name of 30 characters, while the MESA row keeps its first 24,
    // "HIDRATACAO CAPILAR PROFU".
    QTest::newRow("nome cortado em 24") << "L30" << "1" << "" << "HIDRATACAO CAPILAR PROFUNDA 1L" << "80,00"
                                        << "L30|HIDRATACAO CAPILAR PROFU|3|1|80|N|1" << "R$ 80,00";
}

void TestBalcao::lancarItens()
{
    QFETCH(QString, codigo);
    QFETCH(QString, quantidade);
    QFETCH(QString, preco);
    QFETCH(QString, descricao);
    QFETCH(QString, precoAchado);
    QFETCH(QString, mesa);
    QFETCH(QString, total);
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);

    // Enter drives the whole entry: in the code box it looks the item up and moves to the
    // quantity, there it moves to the price, and in the price box it adds the item.
    Digitar(f.edCodigo, codigo);
    Enter(f.edCodigo);
    QCOMPARE(f.lblDescricaoItem->text(), descricao);
    QCOMPARE(f.edPreco->text(), precoAchado);
    QCOMPARE(f.edCodigo->text(), codigo.toUpper());
    QVERIFY(f.ItemFoiLocalizado());
    QCOMPARE(f.focusWidget(), f.edQuantidade);
    Digitar(f.edQuantidade, quantidade);
    Enter(f.edQuantidade);
    QCOMPARE(f.focusWidget(), f.edPreco);
    // An empty price in the data means that the one found by the lookup is kept, not that the box
    // is cleared.
    if (!preco.isEmpty())
        Digitar(f.edPreco, preco);
    Enter(f.edPreco);

    // On failure the texts of the messages shown are printed, which tell why the item was not
    // added.
    QVERIFY2(FDialogos->Registros().isEmpty(), qPrintable(FDialogos->Textos().join(QLatin1Char('/'))));
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, NOMEP, FUNC, QUANT, VALOR, RETORNO, MESA FROM MESA")), QStringList{mesa});
    // The total is checked twice, in CABMESA and on the label, so a screen that adds up without
    // saving would fail.
    QCOMPARE(QStringLiteral("R$ ") + Dinheiro::DeVariant(ValorUnico(QStringLiteral("SELECT VALOR FROM CABMESA"))).FormatarMoeda(), total);
    QCOMPARE(f.lblTotal->text(), total);
    QCOMPARE(f.qItens->rowCount(), 1);
    QCOMPARE(TextoCelula(f.grdItens, 0, 0), mesa.section(QLatin1Char('|'), 0, 0));
    // The quantity is shown with a comma whichever sign was typed. The replacement changes the
    // local copy, so this must stay after it was typed in.
    QCOMPARE(TextoCelula(f.grdItens, 0, 3), quantidade.replace(QLatin1Char('.'), QLatin1Char(',')));
    // Drops the three characters of "R$ ", as the list shows the amount alone: "R$ 51,80" becomes
    // "51,80".
    QCOMPARE(TextoCelula(f.grdAtendimentos, 0, 3), total.mid(3));
    // The entry is ready for the next item.
    QCOMPARE(f.edCodigo->text(), QString());
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("1"));
    QCOMPARE(f.edPreco->text(), QString());
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("Informe ou pesquise um produto/servico"));
    // The found item must be forgotten after it is added, or another press could add it twice.
    QVERIFY(!f.ItemFoiLocalizado());
    QCOMPARE(f.focusWidget(), f.edCodigo);
}

void TestBalcao::variosItensSomamNoAtendimento()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);
    // Product by another professional, then a composition with F4.
    Digitar(f.edCodigo, QStringLiteral("001"));
    Enter(f.edCodigo);
    // Changes the professional for this item alone; the ticket's own remains 3.
    Digitar(f.edProfissional, QStringLiteral("1"));
    QTest::keyClick(f.edProfissional, Qt::Key_Return); // Enter elsewhere presses "Adicionar F4"
    Digitar(f.edCodigo, QStringLiteral("*12"));
    Digitar(f.edQuantidade, QStringLiteral("2"));     // leaving the code box looked it up
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("MANICURE COMPLETA"));
    QTest::keyClick(f.edQuantidade, Qt::Key_F4);
    QVERIFY(FDialogos->Registros().isEmpty());
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, FUNC, QUANT, VALOR FROM MESA ORDER BY ID")),
             (QStringList{"001|1|1|25.9", "*12|3|2|35"}));
    // 25.9 for the product plus 2 times 35 for the composition gives 95.9.
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM CABMESA")), QStringList{"95.9"});
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 95,90"));
    // Column 5 is the item's amount, quantity times price, whereas the stored VALOR stays the unit
    // price of 35.
    QCOMPARE(TextoCelula(f.grdItens, 1, 5), QStringLiteral("70,00"));
    QCOMPARE(f.edProfissional->text(), QStringLiteral("3")); // back to the ticket's professional
}

// Each row breaks one box and leaves the other two valid, so the message shows which check refused
// it.
void TestBalcao::validacoesDoItem_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("preco");
    QTest::addColumn<QString>("profissional");
    QTest::addColumn<QString>("mensagem");
    const QString qtd = QStringLiteral("Informe uma quantidade maior que zero.");
    const QString prc = QStringLiteral("Informe um preco valido.");
    const QString prof = QStringLiteral("Informe um profissional valido.");
    QTest::newRow("quantidade zero") << "0" << "10" << "3" << qtd;
    QTest::newRow("quantidade negativa") << "-1" << "10" << "3" << qtd;
    QTest::newRow("quantidade em texto") << "dois" << "10" << "3" << qtd;
    QTest::newRow("quantidade vazia") << "" << "10" << "3" << qtd;
    QTest::newRow("preco negativo") << "1" << "-1" << "3" << prc;
    QTest::newRow("preco com duas virgulas") << "1" << "1,250,00" << "3" << prc; // "1.250,00" reads 1250
    // An empty price is refused and not read as zero, which would give the item away.
    QTest::newRow("preco vazio") << "1" << "" << "3" << prc;
    QTest::newRow("profissional inexistente") << "1" << "10" << "99" << prof;
    QTest::newRow("profissional vazio") << "1" << "10" << "" << prof;
}

void TestBalcao::validacoesDoItem()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, preco);
    QFETCH(QString, profissional);
    QFETCH(QString, mensagem);
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);
    Digitar(f.edCodigo, QStringLiteral("001"));
    Enter(f.edCodigo);
    // Typed after the lookup, because finding the item fills the price box and would overwrite a
    // price entered earlier.
    Digitar(f.edQuantidade, quantidade);
    Digitar(f.edPreco, preco);
    Digitar(f.edProfissional, profissional);
    // F4 is pressed from the last box typed in, so each entry has already lost the focus once and
    // still only a single message may appear.
    QTest::keyClick(f.edProfissional, Qt::Key_F4);
    QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("MESA")), 0);
    // The entry stays as typed.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("001"));
    // Keeping the entry lets the cashier correct the one box and press F4 again.
    QCOMPARE(f.edQuantidade->text(), quantidade);
    QCOMPARE(f.edPreco->text(), preco);
}

void TestBalcao::codigoVazioOuDesconhecido()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);
    // Empty box: "Adicionar F4" adds nothing and says nothing.
    QTest::mouseClick(f.btnAdicionarItem, Qt::LeftButton);
    QTest::keyClick(f.edCodigo, Qt::Key_F4);
    QVERIFY(FDialogos->Registros().isEmpty());

    const QString naoLocalizado = QStringLiteral("Produto/servico nao localizado.");
    Digitar(f.edCodigo, QStringLiteral("XYZ"));
    Enter(f.edCodigo);
    QCOMPARE(f.lblDescricaoItem->text(), naoLocalizado);
    // The message is given by the lookup on Enter, along with the label, and the focus stays on
    // the code so that it can be typed again.
    QCOMPARE(FDialogos->Textos(), QStringList{naoLocalizado});
    QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Informação"));
    QCOMPARE(f.focusWidget(), f.edCodigo);
    // Already told: F4 adds nothing and does not repeat it.
    QTest::keyClick(f.edCodigo, Qt::Key_F4);
    // One record only: the failed lookup is remembered, so adding neither searches nor warns again
    // for the same code.
    QCOMPARE(FDialogos->Registros().size(), 1);

    // The asterisk sends the code to the compositions, which have a message of their own.
    Digitar(f.edCodigo, QStringLiteral("*99"));
    Enter(f.edCodigo);
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("Composicao nao localizada."));
    QCOMPARE(FDialogos->Textos().last(), QStringLiteral("Composicao nao localizada."));

    // A code typed and added straight away is looked up first.
    FDialogos->Limpar();
    Digitar(f.edCodigo, QStringLiteral("S10"));
    // F4 without Enter first must still look the code up, otherwise the item would be added with
    // no name or price, or not at all.
    QTest::keyClick(f.edCodigo, Qt::Key_F4);
    QVERIFY(FDialogos->Registros().isEmpty());
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, NOMEP, VALOR FROM MESA")), QStringList{"S10|CORTE FEMININO|50"});
    // Exactly one row, so looking up and adding in one key press does not add twice.
    QCOMPARE(Contar(QStringLiteral("MESA")), 1);
}

// The same entry passes through every search in turn, each result replacing the one before; only
// the last is added at the end.
void TestBalcao::pesquisasDeItemEProfissional()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);

    // "0" and Enter: the product search.
    FDialogos->Depois(Escolher(QStringLiteral("SHAM"), QStringLiteral("001")));
    Digitar(f.edCodigo, QStringLiteral("0"));
    Enter(f.edCodigo);
    QCOMPARE(Classes(*FDialogos), QStringList{"TFormLcPro"});
    QCOMPARE(f.edCodigo->text(), QStringLiteral("001"));
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("SHAMPOO NEUTRO"));
    QCOMPARE(f.edPreco->text(), QStringLiteral("25,90"));
    QVERIFY(f.ItemFoiLocalizado());

    // F3 (from any box): a composition chosen in the same search.
    FDialogos->Depois(Escolher(QString(), QStringLiteral("12"), true));
    QTest::keyClick(f.edQuantidade, Qt::Key_F3);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("*12"));
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("MANICURE COMPLETA"));
    QCOMPARE(f.edPreco->text(), QStringLiteral("35,00"));

    // "0" in the box and "Adicionar F4": the search comes first; closed
    // without a choice, nothing is added.
    FDialogos->Depois(Fechar());
    Digitar(f.edCodigo, QStringLiteral("0"));
    QTest::mouseClick(f.btnAdicionarItem, Qt::LeftButton);
    QCOMPARE(Classes(*FDialogos).last(), QStringLiteral("TFormLcPro"));
    QCOMPARE(Contar(QStringLiteral("MESA")), 0);

    // "Composição": the older lookup hands back its caption.
    FDialogos->Depois(EscolherKit(QStringLiteral("3")));
    QTest::mouseClick(f.btnPesquisarKit, Qt::LeftButton);
    QCOMPARE(Classes(*FDialogos).last(), QStringLiteral("TFormLcKit"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("*3"));
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("ALISAMENTO"));
    QCOMPARE(f.edPreco->text(), QStringLiteral("150,00"));

    // "...": the professional of the item.
    FDialogos->Depois(Escolher(QStringLiteral("RECEP"), QStringLiteral("1")));
    QTest::mouseClick(f.btnPesquisarProfissional, Qt::LeftButton);
    QCOMPARE(f.edProfissional->text(), QStringLiteral("1"));
    // Closed without a choice: the box keeps its code.
    FDialogos->Depois(Fechar());
    QTest::mouseClick(f.btnPesquisarProfissional, Qt::LeftButton);
    QCOMPARE(f.edProfissional->text(), QStringLiteral("1"));

    QTest::mouseClick(f.btnAdicionarItem, Qt::LeftButton);
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, NOMEP, FUNC, QUANT, VALOR FROM MESA")), QStringList{"*3|ALISAMENTO|1|1|150"});
    // Lookups are expected here, message boxes are not; the text of one that turns up is printed.
    for (const auto& r : FDialogos->Registros())
        QVERIFY2(r.classe != QLatin1String("QMessageBox"), qPrintable(r.texto));
}

void TestBalcao::atendimentoFechadoRecusaItens()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    // The last argument, 1, makes the ticket closed.
    InserirAtendimento(2, 5, 3, 1);
    TFormBalcao f;
    Mostrar(f);
    QCOMPARE(f.lblStatusAtendimento->text(), QStringLiteral("FECHADO"));
    QVERIFY(f.lblStatusAtendimento->styleSheet().contains(QStringLiteral("#85727B")));
    // The lookup still works on a closed ticket. The refusal comes only when the item would be
    // added.
    Digitar(f.edCodigo, QStringLiteral("001"));
    Enter(f.edCodigo);
    QTest::keyClick(f.edPreco, Qt::Key_Return);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Este atendimento esta fechado.")});
    QCOMPARE(Contar(QStringLiteral("MESA")), 0);
}

void TestBalcao::excluirItem()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    InserirItem(1, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("1"), QStringLiteral("25.9"));
    InserirItem(1, QStringLiteral("*12"), QStringLiteral("MANICURE COMPLETA"), QStringLiteral("1"), QStringLiteral("35"));
    TFormBalcao f;
    Mostrar(f);
    // 25.90 plus 35.00.
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 60,90"));
    ClicarLinha(f.grdItens, 1);
    // Queues a "no" for the next question only; the second click further down is answered with yes
    // again.
    FDialogos->ResponderCaixa(QMessageBox::No);
    QTest::mouseClick(f.btnExcluirItem, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Excluir o item selecionado?")});
    QCOMPARE(Contar(QStringLiteral("MESA")), 2);

    // The row is selected again so that the deletion is sure to meet the composition, whatever the
    // refusal did to the selection.
    ClicarLinha(f.grdItens, 1);
    QTest::mouseClick(f.btnExcluirItem, Qt::LeftButton); // "Sim"
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO FROM MESA")), QStringList{"001"});
    // The ticket's stored total must follow the deletion: 60.9 less 35 is 25.9.
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM CABMESA")), QStringList{"25.9"});
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 25,90"));
    QCOMPARE(f.qItens->rowCount(), 1);

    // Without a cash register items cannot be deleted.
    FecharCaixa(LerControleCaixa().ID, 1);
    QTest::mouseClick(f.btnExcluirItem, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos().last(), MensagemCaixaFechadoBalcao);
    QCOMPARE(Contar(QStringLiteral("MESA")), 1);
}

void TestBalcao::excluirAtendimento()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    InserirAtendimento(2, 7, 3);
    InserirItem(1, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("1"), QStringLiteral("25.9"));
    InserirItem(2, QStringLiteral("S10"), QStringLiteral("CORTE FEMININO"), QStringLiteral("1"), QStringLiteral("50"));
    TFormBalcao f;
    Mostrar(f);
    FDialogos->ResponderCaixa(QMessageBox::No);
    QTest::mouseClick(f.btnExcluirAtendimento, Qt::LeftButton);
    QCOMPARE(Contar(QStringLiteral("CABMESA")), 2);
    // The first ticket is current, and the default answer accepts. Only its items may go; those of
    // ticket 2 are checked just below.
    QTest::mouseClick(f.btnExcluirAtendimento, Qt::LeftButton);
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA FROM CABMESA")), QStringList{"2"});
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA, CODIGO FROM MESA")), QStringList{"2|S10"});
    // The ticket left becomes the current one, with its client shown, so the screen does not stand
    // on a number that is gone.
    QCOMPARE(f.AtendimentoAtual(), 2);
    QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("ANA PAULA"));
}

void TestBalcao::trocarClienteEProfissional()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    InserirItem(1, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("1"), QStringLiteral("25.9"), 3);
    TFormBalcao f;
    Mostrar(f);
    // Each lookup is queued right before its click, client and professional being changed by
    // separate buttons.
    FDialogos->Depois(Escolher(QStringLiteral("ANA"), QStringLiteral("7")));
    QTest::mouseClick(f.btnTrocarCliente, Qt::LeftButton);
    FDialogos->Depois(Escolher(QStringLiteral("RECEP"), QStringLiteral("1")));
    QTest::mouseClick(f.btnTrocarAtendente, Qt::LeftButton);
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE, VENDEDOR FROM CABMESA")), QStringList{"7|1"});
    QCOMPARE(Linhas(QStringLiteral("SELECT FUNC FROM MESA")), QStringList{"3"}); // items keep theirs
    QCOMPARE(f.lblClienteAtual->text(), QStringLiteral("ANA PAULA"));
    QCOMPARE(f.lblProfissionalAtual->text(), QStringLiteral("RECEPCAO"));
    // The item entry takes over the ticket's new professional for the items to come, while those
    // already entered keep who did them.
    QCOMPARE(f.edProfissional->text(), QStringLiteral("1"));
    // Closed without a choice: nothing changes.
    FDialogos->Depois(Fechar());
    QTest::mouseClick(f.btnTrocarCliente, Qt::LeftButton);
    FDialogos->Depois(Fechar());
    QTest::mouseClick(f.btnTrocarAtendente, Qt::LeftButton);
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE, VENDEDOR FROM CABMESA")), QStringList{"7|1"});
    // Four lookups opened though only two changed something, and no message box came with any of
    // them.
    QCOMPARE(Classes(*FDialogos), (QStringList{"TFormBusca", "TFormBuscaVend", "TFormBusca", "TFormBuscaVend"}));
}

void TestBalcao::itemEmAtendimentoPagoEmOutroTerminal()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    InserirAtendimento(2, 7, 3);
    TFormBalcao f;
    Mostrar(f);
    QCOMPARE(f.AtendimentoAtual(), 1);
    // The item is found while the ticket still exists, so only the adding itself meets the missing
    // ticket.
    Digitar(f.edCodigo, QStringLiteral("001"));
    Enter(f.edCodigo);
    // Meanwhile another terminal pays ticket 1 (the posting deletes it).
    Executar(QStringLiteral("DELETE FROM MESA WHERE MESA = 1"));
    // Both tables are cleared directly, as the screen would find them after the payment, while its
    // list still shows ticket 1.
    Executar(QStringLiteral("DELETE FROM CABMESA WHERE MESA = 1"));
    QTest::keyClick(f.edQuantidade, Qt::Key_F4);
    QCOMPARE(FDialogos->Textos(), QStringList{MensagemAtendimentoEncerrado(1)});
    QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    // Nothing is written: not under ticket 1, where the item would be left without a ticket, nor
    // under ticket 2, which becomes the current one.
    QCOMPARE(Contar(QStringLiteral("MESA")), 0);
    // The list no longer holds it; the entry stays as typed.
    QCOMPARE(f.qAtendimentos->rowCount(), 1);
    QCOMPARE(f.AtendimentoAtual(), 2);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("001"));

    // Number 1 opened again later starts empty.
    FDialogos->Depois(Fechar());
    FDialogos->Depois(Fechar());
    Digitar(f.edAtendimento, QStringLiteral("1"));
    Enter(f.edAtendimento);
    QCOMPARE(f.AtendimentoAtual(), 1);
    QCOMPARE(f.qItens->rowCount(), 0);
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 0,00"));
}

void TestBalcao::pagamentoSemItens()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);
    // The check on items comes before the payment screen, which therefore never opens.
    QTest::keyClick(f.edCodigo, Qt::Key_F6);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Inclua ao menos um item antes de fechar o pagamento.")});
    QCOMPARE(Classes(*FDialogos), QStringList{"QMessageBox"});

    // No ticket at all: nothing happens.
    Executar(QStringLiteral("DELETE FROM CABMESA"));
    // F8 reads the list again, so the screen learns that no ticket is left; the records are then
    // cleared to leave only what the button does.
    QTest::keyClick(f.edCodigo, Qt::Key_F8);
    FDialogos->Limpar();
    QTest::mouseClick(f.btnFinalizar, Qt::LeftButton);
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestBalcao::pagamentoRecebeOAtendimento()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 7, 3);
    InserirAtendimento(4, 5, 3);
    InserirItem(4, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("2"), QStringLiteral("25.9"));
    TFormBalcao f;
    Mostrar(f);
    // Selects the second row, ticket 4, so the payment must follow the selection and not simply
    // take the first ticket.
    ClicarLinha(f.grdAtendimentos, 1);
    QCOMPARE(f.AtendimentoAtual(), 4);
    // Counts the runs of the step: without it, a payment screen that never opened would skip the
    // checks inside unnoticed.
    int vistas = 0;
    // Capturing by reference is fine because the step runs before the key press that opens the
    // screen returns.
    FDialogos->Depois([&](QDialog& d) {
        ++vistas;
        auto& p = static_cast<TFormFecCom&>(d);
        // The checks are wrapped so that one that fails does not skip the "Retornar" click, which
        // ends the modal screen.
        [&] {
            // The ticket number reaches the payment screen through this global as text, and the
            // screen's own number must agree with it.
            QCOMPARE(CodigoSelecionado, QStringLiteral("4"));
            QCOMPARE(p.Mesa(), 4);
            QCOMPARE(p.Label24->text(), QStringLiteral("4 - MARIA DA SILVA"));
            QCOMPARE(p.Total(), Dinheiro::DeTexto(u"51.8"));
        }();
        QTest::mouseClick(p.BitBtn2, Qt::LeftButton); // "Retornar"
        return p.result();
    });
    QTest::keyClick(f.edCodigo, Qt::Key_F6);
    QCOMPARE(vistas, 1);
    QCOMPARE(Classes(*FDialogos), QStringList{"TFormFecCom"});
    // Back at the counter with the same ticket.
    QCOMPARE(f.AtendimentoAtual(), 4);
    QCOMPARE(Contar(QStringLiteral("CABMESA")), 2);

    // A ticket gone before the payment screen read it.
    FDialogos->Limpar();
    // Leaves an item for ticket 4 but no CABMESA row. The item gets the request past the check for
    // an empty ticket, so what is reported is the missing ticket.
    Executar(QStringLiteral("DELETE FROM MESA WHERE MESA = 4"));
    DiaSalao().NaComanda(4).Item(QStringLiteral("001"), QStringLiteral("X"), 1, 1, 3);
    Executar(QStringLiteral("DELETE FROM CABMESA WHERE MESA = 4"));
    QTest::mouseClick(f.btnFinalizar, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Atendimento nao localizado para pagamento.")});
    QCOMPARE(f.AtendimentoAtual(), 1); // the list read again
}

// Both cash buttons go through the same five cases. What decides is bit 1 of the user who
// authorises, not being a manager.
void TestBalcao::botoesDoCaixa_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("autorizado");
    for (const char* botao : {"btnCaixa", "BitBtn1"}) {
        QTest::addRow("%s, bit 1", botao) << botao << "CAIXA1" << "111" << true;
        QTest::addRow("%s, gerente sem bit 1", botao) << botao << "GERENTE" << "222" << false;
        QTest::addRow("%s, outros direitos", botao) << botao << "ESTOQUE" << "333" << false;
        QTest::addRow("%s, senha errada", botao) << botao << "CAIXA1" << "999" << false;
        // An empty user stands for the authorisation dialog closed without an answer, which ends
        // with the same refusal.
        QTest::addRow("%s, cancelado", botao) << botao << "" << "" << false;
    }
}

void TestBalcao::botoesDoCaixa()
{
    QFETCH(QString, botao);
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(bool, autorizado);
    // Even a manager logged in must authorise.
    UsuarioGerente = QStringLiteral("S");
    DireitosUsuario = 63;
    DireitosAutorizador = 63; // left by an earlier authorisation
    TFormBalcao f;
    Mostrar(f);
    FDialogos->Depois(Autorizar(usuario, senha));
    // Authorised, this button opens one more dialog, which has to be closed before the click can
    // return.
    if (autorizado && botao == QLatin1String("btnCaixa"))
        FDialogos->Depois([](QDialog& d) {
            d.reject();
            return d.result();
        });
    QTest::mouseClick(f.findChild<QPushButton*>(botao), Qt::LeftButton);

    // The authorisation always comes first; what follows is one warning or the screen belonging to
    // the button.
    QStringList esperadas{QStringLiteral("TFormAcessos")};
    if (!autorizado) {
        esperadas << QStringLiteral("QMessageBox");
        QCOMPARE(FDialogos->Textos().last(), QStringLiteral("Usuario nao autorizado."));
        QCOMPARE(FDialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    } else if (botao == QLatin1String("btnCaixa")) {
        esperadas << QStringLiteral("TFormAbrFec");
    } else {
        esperadas << QStringLiteral("TFormFecha");
    }
    QCOMPARE(Classes(*FDialogos), esperadas);
}

void TestBalcao::abrirCaixaPeloBalcao()
{
    TFormBalcao f;
    Mostrar(f);
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA FECHADO"));
    // Two steps in order: the authorisation, then the screen that opens the register.
    FDialogos->Depois(Autorizar(QStringLiteral("CAIXA1"), QStringLiteral("111")));
    FDialogos->Depois([](QDialog& d) {
        auto& t = static_cast<TFormAbrFec&>(d);
        Digitar(t.edValor, QStringLiteral("150"));
        QTest::mouseClick(t.btnAbrir, Qt::LeftButton); // confirmed and informed by default
        // The opening screen is left by rejecting it, so the counter must read the register's
        // state again and not depend on the dialog's result.
        t.reject();
        return t.result();
    });
    QTest::mouseClick(f.btnCaixa, Qt::LeftButton);
    // The two message boxes are the confirmation and the notice, both answered by default.
    QCOMPARE(Classes(*FDialogos), (QStringList{"TFormAcessos", "TFormAbrFec", "QMessageBox", "QMessageBox"}));
    QCOMPARE(CaixaAtual(), 1);
    // The register number is padded to seven digits, and the buttons come alive without the
    // counter being opened again.
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("CAIXA 0000001  |  17/12/26"));
    QVERIFY(f.btnNovoAtendimento->isEnabled());
    QCOMPARE(f.lblDescricaoItem->text(), QStringLiteral("Informe ou pesquise um produto/servico"));
}

// Checks which services the history box shows for the current ticket's client, and that it follows
// the selection.
void TestBalcao::historicoRecente()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    InserirAtendimento(2, 7, 3);
    InserirAtendimento(3, 0, 3);
    const struct {
        int id, caixa, vendedor, cliente;
        QDate data;
    } servicos[] = {
        {1, 1, 3, 5, QDate(2026, 1, 10)}, {2, 2, 1, 5, QDate(2026, 2, 11)}, {3, 2, 3, 5, QDate(2026, 2, 12)},
        {4, 3, 9, 5, QDate(2026, 3, 13)}, {5, 3, 3, 5, QDate(2026, 3, 14)}, {6, 3, 1, 0, QDate(2026, 3, 15)},
    };
    // The struct lists the professional before the client but the table takes the client first.
    // The professional goes into CODIGO, so the order of the bound values matters.
    for (const auto& s : servicos)
        Executar(QStringLiteral("INSERT INTO SERVICO (ID, DATA, TIPO, CAIXA, VALOR, CLIENTE, CODIGO) VALUES (?, ?, 1, ?, 10, ?, ?)"),
                 {s.id, s.data, s.caixa, s.cliente, s.vendedor});
    TFormBalcao f;
    Mostrar(f);
    // The newest comes first. Professional 9 is not registered and shows as NAO INFORMADO; the
    // January service of register 1 and the one of client 0 do not appear.
    QCOMPARE(f.memHistorico->toPlainText(),
             QStringLiteral("14/03/26  CARLA\n13/03/26  NAO INFORMADO\n12/02/26  CARLA\n11/02/26  RECEPCAO"));
    // Client 7 has no services, so the text of the client before must be cleared.
    ClicarLinha(f.grdAtendimentos, 1);
    QCOMPARE(f.AtendimentoAtual(), 2);
    QCOMPARE(f.memHistorico->toPlainText(), QString());
    // Client code 0: no history is read.
    ClicarLinha(f.grdAtendimentos, 2);
    QCOMPARE(f.AtendimentoAtual(), 3);
    QCOMPARE(f.memHistorico->toPlainText(), QString());
    // Double click (press, release, then the double click): the ticket, and
    // the focus on the code box.
    ClicarLinha(f.grdAtendimentos, 0);
    QTest::mouseDClick(f.grdAtendimentos->viewport(), Qt::LeftButton, {},
                       f.grdAtendimentos->visualRect(f.qAtendimentos->index(0, 1)).center());
    QCOMPARE(f.AtendimentoAtual(), 1);
    // Three line breaks stand for the same four services as at the start.
    QCOMPARE(f.memHistorico->toPlainText().count(QLatin1Char('\n')), 3);
    // Waits for the focus, which may move only after the events of the double click are handled.
    QTRY_COMPARE(f.focusWidget(), f.edCodigo);
}

void TestBalcao::retornoAgendado()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);
    Digitar(f.edCodigo, QStringLiteral("S10"));
    Enter(f.edCodigo);
    // The box is ticked after the lookup and before adding, as it belongs to the item being
    // entered.
    QTest::mouseClick(f.chkRetorno, Qt::LeftButton);
    QVERIFY(f.chkRetorno->isChecked());
    // The return-scheduling dialog comes with the item, the professional and
    // the client filled in.
    FDialogos->Depois([](QDialog& d) {
        auto* h = Esperado<TFormInsHisto>(d);
        if (!h)
            return 0;
        // If the client or the date is not what the counter should have passed, the step stops
        // without saving, and the check on HISTORICO fails.
        if (h->Label9->text() != QLatin1String("5") || h->Label4->text() != FormatarData(Hoje))
            return 0;
        // The mask takes the digits alone, day, month and year: 200127 is stored as 20/01/2027.
        Digitar(h->MaskEdit1, QStringLiteral("200127"));
        Digitar(h->Edit1, QStringLiteral("retoque"));
        QTest::mouseClick(h->BitBtn1, Qt::LeftButton);
        return h->result();
    });
    QTest::mouseClick(f.btnAdicionarItem, Qt::LeftButton);
    // RETORNO is S for this item, where the items added without the tick have N.
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, RETORNO FROM MESA")), QStringList{"S10|S"});
    QCOMPARE(Classes(*FDialogos), QStringList{"TFormInsHisto"});
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT DATA, VALIDADE, CLIENTE, OBS1 FROM HISTORICO"), {}, ApoioConsulta::TextoComData),
             QStringList{Hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("|20/01/2027|5|retoque")});
    // The tick goes off again, so the next item does not schedule a return by accident.
    QVERIFY(!f.chkRetorno->isChecked());
}

void TestBalcao::outrasTelas()
{
    // The client movement and the appointment book are screens of other
    // folders, opened by their class name: here the registry records what
    // the counter asked for (the whole program's test opens the real ones).
    static QStringList pedidas;
    pedidas.clear();
    // The class name is captured by value, since the loop variable is gone when the callback runs.
    for (const char* classe : {"TFormFicCli", "TfrmAgenda"})
        RegistrarTela(QString::fromLatin1(classe), [classe](QWidget*) { pedidas << QString::fromLatin1(classe); });
    TFormBalcao f;
    Mostrar(f);
    QTest::mouseClick(f.btnConfigCupom, Qt::LeftButton);
    QCOMPARE(Classes(*FDialogos), QStringList{"TFormSetCom"});
    FDialogos->Limpar();
    QTest::mouseClick(f.btnFichaCliente, Qt::LeftButton);
    QCOMPARE(pedidas, QStringList{"TFormFicCli"});
    FDialogos->Limpar();
    QTest::mouseClick(f.btnReimprimir, Qt::LeftButton);
    QCOMPARE(Classes(*FDialogos), QStringList{"TFormReCupom"});
    // The appointment book opens.
    FDialogos->Limpar();
    QTest::mouseClick(f.btnAgenda, Qt::LeftButton);
    // Both requests are in the list, in the order asked for; it is not cleared between the buttons
    // as the dialog records are.
    QCOMPARE(pedidas, (QStringList{"TFormFicCli", "TfrmAgenda"}));
    QTest::mouseClick(f.btnSair, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

void TestBalcao::teclas()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(1, 5, 3);
    TFormBalcao f;
    Mostrar(f);
    // F8 reads the list again: a ticket opened on another terminal shows.
    InserirAtendimento(2, 7, 3);
    QTest::keyClick(f.edCodigo, Qt::Key_F8);
    QCOMPARE(f.qAtendimentos->rowCount(), 2);
    QCOMPARE(f.AtendimentoAtual(), 1); // the current ticket is kept
    // F2 opens a new ticket.
    FDialogos->Depois(Fechar());
    FDialogos->Depois(Fechar());
    QTest::keyClick(f.grdItens, Qt::Key_F2);
    // F2 gives 3, one after the highest number, counting the ticket that came in with F8.
    QCOMPARE(f.AtendimentoAtual(), 3);
    QVERIFY(FDialogos->Registros().size() == 2);
    // Enter in the quantity box moves to the price; Enter in the number box
    // does not press "Adicionar F4".
    Digitar(f.edCodigo, QStringLiteral("001"));
    Enter(f.edCodigo);
    Enter(f.edQuantidade);
    QCOMPARE(f.focusWidget(), f.edPreco);
    // The item is already found and ready here, so an Enter passed on to the default button would
    // add it. The empty MESA shows that the number box keeps the key to itself.
    Digitar(f.edAtendimento, QStringLiteral("3"));
    Enter(f.edAtendimento);
    QCOMPARE(Contar(QStringLiteral("MESA")), 0);
    // Esc closes the screen.
    QTest::keyClick(f.edCodigo, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// The screen grows in proportion to fit the work area, so one side touches the limit while the
// other may stay short of it.
void TestBalcao::janelaAjustadaATela()
{
    TFormBalcao f;
    Mostrar(f);
    const QRect area = f.screen()->availableGeometry();
    // Scaled once to the work area: as wide or as high as it, and centred.
    QVERIFY(f.width() <= area.width() && f.height() <= area.height());
    QVERIFY(f.width() == area.width() || f.height() == area.height());
    QVERIFY(qAbs(f.geometry().center().x() - area.center().x()) <= 1);
    // Hidden and shown again, the window must keep its size: scaling a second time would start
    // from the enlarged one.
    const QSize tamanho = f.size();
    f.hide();
    Mostrar(f);
    QCOMPARE(f.size(), tamanho);
    QCOMPARE(f.pnlHeader->styleSheet().contains(CorParaQColor(TemaCorTitulo).name()), true);
}

void TestBalcao::atendimentoComTotalForaDoLimite()
{
    AbrirCaixa(Hoje, Dinheiro(100));
    InserirAtendimento(3, 5, 3);
    InserirItem(3, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), QStringLiteral("2"), QStringLiteral("25.9"));
    // Older data: a ticket whose items the engine cannot sum (the counter
    // refuses such items when they are added).
    InserirAtendimento(4, 7, 3);
    // Inserted by SQL, past the screen's own checks. 1000 times 999999999 is 999,999,999,000, an
    // amount the sum cannot hold.
    Executar(QStringLiteral("INSERT INTO MESA (ID, CODIGO, QUANT, VALOR, MESA, NOMEP, FUNC, RETORNO) "
                            "VALUES (GEN_ID(MESA, 1), 'S10', 1000, 999999999, 4, 'CORTE FEMININO', 3, 'N')"));
    // Ticket 3 is sound, yet the whole list fails with it, because the totals are read in one go.
    TFormBalcao f;
    Mostrar(f);
    // The counter opens and tells why the tickets cannot be shown (the
    // engine's overflow), instead of showing fewer of them as if that were
    // all.
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    QVERIFY(!FDialogos->Textos().first().trimmed().isEmpty());
    QVERIFY(f.isVisible());
    // The cashier goes on: the item is taken out and the list comes back.
    FDialogos->Limpar();
    // The item is removed in the database and the button then reads the list again, with the same
    // window still open.
    Executar(QStringLiteral("DELETE FROM MESA WHERE MESA = 4"));
    QTest::mouseClick(f.btnAtualizar, Qt::LeftButton);
    QVERIFY(FDialogos->Registros().isEmpty());
    // Both tickets are back, 4 now without items, and the total shown is that of ticket 3, 2 times
    // 25.90.
    QCOMPARE(f.qAtendimentos->rowCount(), 2);
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 51,80"));
}

namespace {

// The room the widest text of a grid column takes (its title included).
int Precisa(QTableView* grade, int coluna)
{
    // The title is measured with the header's font and the cells with the grid's, and the wider
    // one counts. Every row is measured, so this suits only short lists.
    int maior = grade->horizontalHeader()->fontMetrics().horizontalAdvance(
        grade->model()->headerData(coluna, Qt::Horizontal).toString());
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
        maior = qMax(maior, grade->fontMetrics().horizontalAdvance(grade->model()->index(linha, coluna).data().toString()));
    return maior + MargemCelula;
}

// The sum of the column widths: equal to the viewport's width, it means neither a gap at the right
// nor a need to scroll.
int Ocupada(QTableView* grade)
{
    int total = 0;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        total += grade->columnWidth(c);
    return total;
}

} // namespace

void TestBalcao::gradesDaoEspacoAoTexto()
{
    // A barcode of 13 digits and a name as long as the item takes, for a
    // client of 40 characters, typed in as at the counter.
    DiaSalao()
        .Cliente(11, QStringLiteral("MARIANA APARECIDA DOS SANTOS DE OLIVEIRA"))
        .Produto(QStringLiteral("7891234567895"), QStringLiteral("OLEO REPARADOR DE PONTAS"), "1234.56", 10,
                 QStringLiteral("Vendas"));
    AbrirCaixa(Hoje, Dinheiro(100));
    // The ticket is opened for the client with the long name, which is what makes the ticket list
    // short of room.
    InserirAtendimento(1, 11, 3);
    TFormBalcao f;
    Mostrar(f);
    // A set size replaces the one fitted to the monitor, and the short wait lets the layout and
    // the grids take it in before anything is measured.
    f.resize(1000, 600);
    QTest::qWait(20);
    Digitar(f.edCodigo, QStringLiteral("7891234567895"));
    Enter(f.edCodigo);
    // 2 times 1234.56 gives the grid an amount of 2.469,12, wider than the usual ones.
    Digitar(f.edQuantidade, QStringLiteral("2"));
    Enter(f.edQuantidade);
    Enter(f.edPreco);
    QVERIFY2(FDialogos->Registros().isEmpty(), qPrintable(FDialogos->Textos().join(QLatin1Char('/'))));
    QCOMPARE(f.qItens->rowCount(), 1);

    // Items: code, numbers, amounts and the return flag as wide as what they
    // show, the name takes the rest and is shown whole.
    QTableView* itens = f.grdItens;
    // Column 1, the name, is left out; each of the others must match its widest text to within one
    // pixel, neither cut nor wider than needed.
    for (int c : {0, 2, 3, 4, 5, 6})
        QVERIFY2(qAbs(itens->columnWidth(c) - Precisa(itens, c)) <= 1, qPrintable(QString::number(c)));
    QCOMPARE(Ocupada(itens), itens->viewport()->width());
    // At least as wide as needed, not equal, because the name also takes whatever room is left.
    QVERIFY(itens->columnWidth(1) >= Precisa(itens, 1));
    QVERIFY(itens->columnWidth(6) < itens->columnWidth(1));

    // Tickets: the total never behind a scroll bar; the client's name gives way.
    QTableView* atendimentos = f.grdAtendimentos;
    QCOMPARE(Ocupada(atendimentos), atendimentos->viewport()->width());
    // Only the number and the total are held to their exact width; the columns between them share
    // what remains.
    for (int c : {0, 3})
        QVERIFY2(qAbs(atendimentos->columnWidth(c) - Precisa(atendimentos, c)) <= 1, qPrintable(QString::number(c)));
    // A maximum of 0 means there is nothing to scroll to, so the total is in sight at once.
    QCOMPARE(atendimentos->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN_PROTEGIDO(TestBalcao)
#include "test_balcao.moc"
