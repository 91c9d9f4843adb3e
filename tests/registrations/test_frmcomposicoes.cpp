// The compositions screen, driven as a user drives it: the composition
// editor, the item editor and the product lookup, with the rows of
// KITMASTER and KITPROD checked afterwards.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/sessao.h"
#include "registrations/buscas.h"
#include "registrations/composicoes.h"
#include "registrations/frmcomposicoes.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// Drives the compositions form through its real widgets and compares labels, focus, message boxes
// and database rows with what each step should leave behind. Rows are seeded with plain SQL, the
// form is built and shown on the stack, and helpers type and click. Queued answers in
// FAmbiente->Dialogos stand in for the user at message boxes, and the same object logs the texts
// that were shown. QtTest runs init and cleanup around every test and every data row, so FAmbiente
// is the only state the slots share and no test may count on rows left by another.
class TestFrmComposicoes : public QObject
{
    Q_OBJECT
private slots:
    // QtTest recognises init and cleanup by name and calls them around each test function, once
    // per row when the test has a _data companion. They must stay private slots with exactly these
    // names.
    void init();
    void cleanup();

    // Each private slot here runs as a test, except that a slot ending in _data only fills the
    // table for the slot of the same name without the suffix.
    void abreNaPrimeiraComposicao();
    void abreEmModoNovoSemComposicoes();
    void novaComposicaoHabilitaItens();
    void validacao_data();
    void validacao();
    void numerosDaTela_data();
    void numerosDaTela();
    void incluirItens();
    void validacaoDoItem_data();
    void validacaoDoItem();
    void abrirAlterarEExcluirItem();
    void descarteDoItem();
    void custoSegueProdutos();
    void exclusaoApagaItens();
    void localizarProduto_data();
    void localizarProduto();
    void pesquisa();
    void atalhosDoTeclado();
    void composicaoExcluidaPorOutroTerminal();
    void doisTerminaisNoMesmoCodigo();
    void doisTerminaisNoMesmoItem();
    void chaveVemDoGerador();

private:
    // Owned by the running test from init to cleanup. The tests dereference it without a check,
    // and their forms are locals, so a form is destroyed before the environment it works in.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Inserts a product directly, without going through any screen. The cost is text with a decimal
// point, such as "3.5"; the sale price is fixed at 10 for every product, so it can't explain the
// different costs the tests expect.
void InserirProduto(const QString& codigo, const QString& nome, const QString& custo)
{
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO, VALOR, TIPOPROD) "
                            "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, 10, 'Vendas')"),
             {codigo, nome, custo});
}

// Inserts a composition and returns its ID. The commission is fixed at 10, which is the figure
// abreNaPrimeiraComposicao expects in the editor; the sale value defaults to 50.
int InserirComposicao(const QString& codigo, const QString& nome, const QString& valor = QStringLiteral("50"))
{
    // The key is drawn before the insert so that it can be returned. A step of 1 advances the
    // generator, and RDB$DATABASE is Firebird's one-row system table, used here to select a single
    // value.
    const int id = ValorUnico(QStringLiteral("SELECT GEN_ID(KITMASTER, 1) FROM RDB$DATABASE")).toInt();
    Executar(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT, COMISSAO) VALUES (?, ?, ?, ?, 10)"),
             {id, codigo, nome, valor});
    return id;
}

// Inserts an item and returns its ID. Items point to the composition and the product by code, not
// by ID, and nothing here checks that either exists; custoSegueProdutos uses that to store an item
// for a product that isn't there.
int InserirItem(const QString& kit, const QString& produto, const QString& quant)
{
    const int id = ValorUnico(QStringLiteral("SELECT GEN_ID(KITPROD, 1) FROM RDB$DATABASE")).toInt();
    Executar(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (?, ?, ?, ?)"), {id, kit, produto, quant});
    return id;
}

// A composition with two items: K1 "ESCOVA" = 2 x P1 (cost 3,50) + 1 x P2 (cost 10).
int Fixture()
{
    InserirProduto(QStringLiteral("P1"), QStringLiteral("SHAMPOO"), QStringLiteral("3.5"));
    InserirProduto(QStringLiteral("P2"), QStringLiteral("CONDICIONADOR"), QStringLiteral("10"));
    // P3 belongs to no composition, so tests can add it to K1 without meeting the duplicate check.
    // Its cost of 7 is what moves the total when they do.
    InserirProduto(QStringLiteral("P3"), QStringLiteral("MASCARA"), QStringLiteral("7"));
    // Only the ID of K1 is returned; the item IDs are dropped, and tests that need one read it
    // from the form.
    const int id = InserirComposicao(QStringLiteral("K1"), QStringLiteral("ESCOVA"));
    InserirItem(QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("2"));
    InserirItem(QStringLiteral("K1"), QStringLiteral("P2"), QStringLiteral("1"));
    return id;
}

} // namespace

using namespace ApoioCadastro;

// A new environment for each run means that counts such as "one composition" or "two items" can be
// exact.
void TestFrmComposicoes::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
}

void TestFrmComposicoes::cleanup()
{
    // Releases the environment at a fixed point, before the next init builds another, so two of
    // them don't exist at once.
    FAmbiente.reset();
}

void TestFrmComposicoes::abreNaPrimeiraComposicao()
{
    const int id = Fixture();
    // The second composition has a value above a thousand so that the list has to show both
    // separators: 1500.5 becomes "1.500,50".
    InserirComposicao(QStringLiteral("K2"), QStringLiteral("TINTURA"), QStringLiteral("1500.5"));
    TfrmComposicoes f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TfrmComposicoes"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Gestão de composições"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Gestão de composições"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Monte kits, serviços e pacotes com produtos, custos e comissões organizados"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Ctrl+I  Esc"));
    QCOMPARE(f.edPesquisa->placeholderText(), QStringLiteral("Nome ou código da composição"));
    QCOMPARE(f.gridKits->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓDIGO"));
    QCOMPARE(f.gridKits->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("COMPOSIÇÃO"));
    QCOMPARE(f.gridKits->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
    QCOMPARE(f.Lista()->Texto(1, 2), QStringLiteral("1.500,50"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Duplo clique ou Enter para abrir a composição selecionada."));

    // Nothing has been clicked yet: showing the form is enough to load the first row into the
    // editor.
    QCOMPARE(f.Id(), id);
    QCOMPARE(f.Codigo(), QStringLiteral("K1"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("K1"));
    // The code is locked on a stored composition because the items refer to it by code; a changed
    // code would leave them attached to the old one.
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.edNome->text(), QStringLiteral("ESCOVA"));
    QCOMPARE(f.edValor->text(), QStringLiteral("50,00"));
    QCOMPARE(f.edComissao->text(), QStringLiteral("10"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando ESCOVA"));
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("2"));
    // 2 x 3,50 for P1 plus 1 x 10,00 for P2 gives 17,00. The count beside it is the number of item
    // rows, 2, not the sum of the quantities, which would be 3.
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 17,00"));

    // Items by product name, with their costs.
    QCOMPARE(f.Itens()->Linhas(), 2);
    QCOMPARE(f.gridItens->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("QUANT."));
    // P1 was inserted first, but CONDICIONADOR sorts before SHAMPOO, so P2 takes row 0 and P1 row
    // 1. Other tests rely on this order when they open items by row number.
    QCOMPARE(f.Itens()->Texto(0, 1), QStringLiteral("CONDICIONADOR"));
    QCOMPARE(f.Itens()->Texto(1, 0), QStringLiteral("P1"));
    QCOMPARE(f.Itens()->Texto(1, 2), QStringLiteral("2"));
    QCOMPARE(f.Itens()->Texto(1, 3), QStringLiteral("3,50"));
    // The last column is the line total, 2 x 3,50 = 7,00, next to the unit cost in column 3.
    QCOMPARE(f.Itens()->Texto(1, 4), QStringLiteral("7,00"));

    // The item editor is ready for a new item.
    QCOMPARE(f.ItemId(), 0);
    // A new item starts with quantity 1, which is why several tests type only a product code
    // before saving.
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("1"));
    QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("Informe ou localize um produto."));
    QVERIFY(f.btnNovoItem->isEnabled());
    QVERIFY(f.edProduto->isEnabled());
    // Saving waits for a change and deleting waits for a stored item, so both are off while the
    // blank item editor is untouched. The composition's own buttons follow the same pattern:
    // nothing to save yet, but a stored row to delete.
    QVERIFY(!f.btnSalvarItem->isEnabled());
    QVERIFY(!f.btnExcluirItem->isEnabled());
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
}

void TestFrmComposicoes::abreEmModoNovoSemComposicoes()
{
    // No fixture is inserted, so the list is empty and the form must fall into new mode by itself.
    TfrmComposicoes f;
    f.show();
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Nova composição"));
    QCOMPARE(f.edValor->text(), QStringLiteral("0,00"));
    QCOMPARE(f.edComissao->text(), QStringLiteral("0"));
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("0"));
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhuma composição encontrada."));
    QVERIFY(!f.edCodigo->isReadOnly());
    // Items are stored under a composition's code, so the whole item area stays disabled until the
    // composition has been saved. The casts give the initializer list one element type, and
    // QVERIFY2 prints the name of the widget that fails.
    for (QWidget* w : {static_cast<QWidget*>(f.btnNovoItem), static_cast<QWidget*>(f.btnSalvarItem),
                       static_cast<QWidget*>(f.btnExcluirItem), static_cast<QWidget*>(f.edProduto),
                       static_cast<QWidget*>(f.edQuantidade), static_cast<QWidget*>(f.btnBuscarProduto),
                       static_cast<QWidget*>(f.gridItens), static_cast<QWidget*>(f.btnExcluir)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
}

void TestFrmComposicoes::novaComposicaoHabilitaItens()
{
    Fixture();
    TfrmComposicoes f;
    f.show();
    Clicar(f.btnNovo);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    // Leaving K1 for a new composition must also clear its items and its cost, or the new one
    // would seem to own them.
    QVERIFY(!f.btnNovoItem->isEnabled());
    QCOMPARE(f.Itens()->Linhas(), 0);
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 0,00"));
    // Typed in lower case to show that the field itself turns the letters into capitals, before
    // any save.
    QTest::keyClicks(f.edCodigo, QStringLiteral("corte1"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("CORTE1"));
    // The outer spaces and the lower case are deliberate: the stored name must come out as "CORTE
    // E ESCOVA". The next two fields use a point and a comma as the decimal sign, and both must be
    // read as decimals.
    Digitar(f.edNome, QStringLiteral(" corte e escova "));
    Digitar(f.edValor, QStringLiteral("80.5"));
    Digitar(f.edComissao, QStringLiteral("12,5"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Composição salva com sucesso.")});
    QSqlQuery q = Executar(QStringLiteral("SELECT ID, NOME, VALOT, COMISSAO FROM KITMASTER WHERE CODIGO = 'CORTE1'"));
    QVERIFY(q.next());
    // After the insert the form takes over the new key, so the next save updates this row instead
    // of adding another.
    QCOMPARE(q.value(0).toInt(), f.Id());
    QCOMPARE(q.value(1).toString(), QStringLiteral("CORTE E ESCOVA"));
    QCOMPARE(Dinheiro::DeVariant(q.value(2)), D("80.5"));
    QCOMPARE(Dinheiro::DeVariant(q.value(3)), D("12.5"));
    // Ends the open result set before the form writes to the same table again further down.
    q.finish();
    // The first save turns the new composition into a stored one: the code locks and the item area
    // opens without reloading the form by hand.
    QVERIFY(!f.ModoNovo());
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.edComissao->text(), QStringLiteral("12,5"));
    QVERIFY(f.btnNovoItem->isEnabled());
    QVERIFY(f.edProduto->isEnabled());
    QVERIFY(f.gridItens->isEnabled());

    // A later save changes name and values, never the code.
    Digitar(f.edNome, QStringLiteral("CORTE"));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM KITMASTER WHERE ID = ?"), {f.Id()}).toString(), QStringLiteral("CORTE"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM KITMASTER WHERE ID = ?"), {f.Id()}).toString(), QStringLiteral("CORTE1"));
}

// Each row holds what is typed into the four fields, the one message expected and the object name
// of the field that must receive the focus.
void TestFrmComposicoes::validacao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("comissao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    const QString ok = QStringLiteral("KIT");
    // Every field is wrong here, yet only the code's message is expected. This fixes the order of
    // the checks: the code is tested before the name, the value and the commission.
    QTest::newRow("código vazio") << QStringLiteral("  ") << QString() << QStringLiteral("x") << QStringLiteral("x")
                                  << QStringLiteral("Informe um código válido para a composição.") << QStringLiteral("edCodigo");
    // A code of "0" is refused just like a blank one, although it isn't empty.
    QTest::newRow("código 0") << QStringLiteral("0") << ok << QStringLiteral("1") << QStringLiteral("0")
                              << QStringLiteral("Informe um código válido para a composição.") << QStringLiteral("edCodigo");
    // "k1" must collide with the stored K1, so lower case can't be used to get a second
    // composition with the same code.
    QTest::newRow("código de outra, minúsculo") << QStringLiteral("k1") << ok << QStringLiteral("1") << QStringLiteral("0")
                                                << QStringLiteral("Este código já está sendo usado por outra composição.")
                                                << QStringLiteral("edCodigo");
    // A single space counts as an empty name. K9 is free, so from this row on the code passes and
    // the later fields are reached.
    QTest::newRow("nome vazio") << QStringLiteral("K9") << QStringLiteral(" ") << QStringLiteral("1") << QStringLiteral("0")
                                << QStringLiteral("Informe o nome da composição.") << QStringLiteral("edNome");
    // "1.500,25" is an amount as the program shows it, and reads 1500.25.
    QTest::newRow("valor com duas virgulas") << QStringLiteral("K9") << ok << QStringLiteral("1,500,25") << QStringLiteral("0")
                                      << QStringLiteral("Informe um valor de venda válido.") << QStringLiteral("edValor");
    // The currency sign is refused on input although the cost label shows it on output.
    QTest::newRow("valor com R$") << QStringLiteral("K9") << ok << QStringLiteral("R$ 10") << QStringLiteral("0")
                                  << QStringLiteral("Informe um valor de venda válido.") << QStringLiteral("edValor");
    QTest::newRow("valor negativo") << QStringLiteral("K9") << ok << QStringLiteral("-1") << QStringLiteral("0")
                                    << QStringLiteral("Informe um valor de venda válido.") << QStringLiteral("edValor");
    // An empty value is an error, not a silent zero.
    QTest::newRow("valor vazio") << QStringLiteral("K9") << ok << QString() << QStringLiteral("0")
                                 << QStringLiteral("Informe um valor de venda válido.") << QStringLiteral("edValor");
    // "-0,5" reads as a number but is below zero, while "dez" in the next row isn't a number at
    // all; both end in the same message.
    QTest::newRow("comissão negativa") << QStringLiteral("K9") << ok << QStringLiteral("1") << QStringLiteral("-0,5")
                                       << QStringLiteral("Informe uma comissão válida.") << QStringLiteral("edComissao");
    QTest::newRow("comissão texto") << QStringLiteral("K9") << ok << QStringLiteral("1") << QStringLiteral("dez")
                                    << QStringLiteral("Informe uma comissão válida.") << QStringLiteral("edComissao");
}

void TestFrmComposicoes::validacao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, valor);
    QFETCH(QString, comissao);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    // K1 has to exist for the duplicate code row, and it is also the single composition counted
    // after the refusal.
    Fixture();
    TfrmComposicoes f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edCodigo, codigo);
    Digitar(f.edNome, nome);
    Digitar(f.edValor, valor);
    Digitar(f.edComissao, comissao);
    Clicar(f.btnSalvar);
    // Comparing the whole list proves that exactly one message appeared, so the checks stop at the
    // first failure.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    // A refused input is titled "Aviso"; a failed save is titled "Erro", as
    // composicaoExcluidaPorOutroTerminal shows.
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(f.focusWidget()->objectName(), foco);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITMASTER")), 1);
    // A refusal leaves the form in new mode, so the user can correct the field and save again.
    QVERIFY(f.ModoNovo());
}

// Pairs the quantity as typed with the number that must reach the database. "0,125" makes sure
// that three decimals survive the trip.
void TestFrmComposicoes::numerosDaTela_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("gravada");
    QTest::newRow("ponto") << QStringLiteral("1.5") << QStringLiteral("1.5");
    QTest::newRow("vírgula") << QStringLiteral("1,5") << QStringLiteral("1.5");
    QTest::newRow("inteiro") << QStringLiteral("3") << QStringLiteral("3");
    QTest::newRow("milésimos") << QStringLiteral("0,125") << QStringLiteral("0.125");
}

void TestFrmComposicoes::numerosDaTela()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, gravada);
    Fixture();
    TfrmComposicoes f;
    f.show();
    Digitar(f.edProduto, QStringLiteral("P3"));
    Digitar(f.edQuantidade, quantidade);
    Clicar(f.btnSalvarItem);
    // Checked before the stored quantity, so that a refused item fails here with its message
    // instead of as an empty query result.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Item salvo com sucesso.")});
    QCOMPARE(Dinheiro::DeVariant(ValorUnico(QStringLiteral("SELECT QUANT FROM KITPROD WHERE CODPROD = 'P3'"))),
             Dinheiro::DeTexto(gravada));
}

void TestFrmComposicoes::incluirItens()
{
    Fixture();
    // Both the code K2 and the name ZZ PACOTE sort after K1 and ESCOVA, so this composition is row
    // 1 of the list.
    const int outra = InserirComposicao(QStringLiteral("K2"), QStringLiteral("ZZ PACOTE"));
    TfrmComposicoes f;
    f.show();
    f.activateWindow();
    // The product's name is looked up when the field loses the focus, and focus events need an
    // active window, so the test waits for activation before typing.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(f.btnNovoItem->isEnabled());
    Clicar(f.btnNovoItem);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edProduto));
    QTest::keyClicks(f.edProduto, QStringLiteral("p3"));
    QCOMPARE(f.edProduto->text(), QStringLiteral("P3"));
    // The item and the composition keep separate change flags: typing a product marks only the
    // item and enables only its save button.
    QVERIFY(f.ItemAlterado());
    QVERIFY(f.btnSalvarItem->isEnabled());
    QVERIFY(!f.Alterado()); // the composition itself is unchanged
    // Leaving the code shows the product's name.
    f.edQuantidade->setFocus();
    QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("MASCARA"));
    Digitar(f.edQuantidade, QStringLiteral("1,5"));
    Clicar(f.btnSalvarItem);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Item salvo com sucesso.")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K1'")), 3);
    QCOMPARE(Dinheiro::DeVariant(ValorUnico(QStringLiteral("SELECT QUANT FROM KITPROD WHERE CODPROD = 'P3'"))), D("1.5"));
    QCOMPARE(f.Itens()->Linhas(), 3);
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("3"));
    // The fixture's 17,00 plus 1,5 x 7,00 = 10,50 for P3 gives 27,50.
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 27,50"));
    // The saved item is open again in the item editor.
    QVERIFY(f.ItemId() > 0);
    QCOMPARE(f.edProduto->text(), QStringLiteral("P3"));
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("1,5"));
    QVERIFY(!f.ItemAlterado());
    QVERIFY(f.btnExcluirItem->isEnabled());

    // The same product again in this composition is refused...
    Clicar(f.btnNovoItem);
    // P1 is already an item of K1. The refused code stays in the editor as an unsaved change,
    // which is why opening another composition below has to ask first.
    Digitar(f.edProduto, QStringLiteral("P1"));
    Clicar(f.btnSalvarItem);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Este produto já faz parte da composição."));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edProduto));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K1' AND CODPROD = 'P1'")), 1);

    // ...but accepted in another one.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes); // discard the item typed above
    AbrirLinha(f.gridKits, 1);
    // Confirms that the queued answer let the form move to K2; without it the next item would go
    // to K1 and be refused again.
    QCOMPARE(f.Id(), outra);
    Digitar(f.edProduto, QStringLiteral("P1"));
    Clicar(f.btnSalvarItem);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Item salvo com sucesso."));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K2' AND CODPROD = 'P1'")), 1);
}

// The label column holds the text expected beside the product code after the click on save, so a
// row can tell an unknown product from a bad quantity.
void TestFrmComposicoes::validacaoDoItem_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("mensagem"); // empty: no message
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("foco");
    // An empty product brings no message box; the label and the focus are the only feedback.
    QTest::newRow("produto vazio") << QString() << QStringLiteral("1") << QString()
                                   << QStringLiteral("Produto não encontrado.") << QStringLiteral("edProduto");
    QTest::newRow("produto inexistente") << QStringLiteral("ZZ") << QStringLiteral("1")
                                         << QStringLiteral("O produto informado não foi encontrado.")
                                         << QStringLiteral("Produto não encontrado.") << QStringLiteral("edProduto");
    // The product itself is valid here, so its name appears and only the quantity is refused, with
    // the focus on that field. The same message covers zero, a negative number and text.
    QTest::newRow("quantidade zero") << QStringLiteral("P3") << QStringLiteral("0")
                                     << QStringLiteral("Informe uma quantidade maior que zero.") << QStringLiteral("MASCARA")
                                     << QStringLiteral("edQuantidade");
    QTest::newRow("quantidade negativa") << QStringLiteral("P3") << QStringLiteral("-1")
                                         << QStringLiteral("Informe uma quantidade maior que zero.") << QStringLiteral("MASCARA")
                                         << QStringLiteral("edQuantidade");
    QTest::newRow("quantidade texto") << QStringLiteral("P3") << QStringLiteral("um")
                                      << QStringLiteral("Informe uma quantidade maior que zero.") << QStringLiteral("MASCARA")
                                      << QStringLiteral("edQuantidade");
}

void TestFrmComposicoes::validacaoDoItem()
{
    QFETCH(QString, produto);
    QFETCH(QString, quantidade);
    QFETCH(QString, mensagem);
    QFETCH(QString, rotulo);
    QFETCH(QString, foco);
    Fixture();
    TfrmComposicoes f;
    f.show();
    Digitar(f.edQuantidade, quantidade);
    Digitar(f.edProduto, produto);
    Clicar(f.btnSalvarItem);
    // An empty expected message means that no box may appear at all, not a box with empty text.
    QCOMPARE(FAmbiente->Dialogos->Textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    QCOMPARE(f.lblProdutoNome->text(), rotulo);
    QCOMPARE(f.focusWidget()->objectName(), foco);
    // The two fixture items must be the only ones, so a refused item left nothing behind.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD")), 2);
    QVERIFY(f.ItemAlterado());
}

void TestFrmComposicoes::abrirAlterarEExcluirItem()
{
    Fixture();
    TfrmComposicoes f;
    f.show();
    // The double click at the end uses real cell positions, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Row 1 is P1, because the items are listed by product name.
    AbrirLinha(f.gridItens, 1);
    QCOMPARE(f.edProduto->text(), QStringLiteral("P1"));
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("2"));
    QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("SHAMPOO"));
    QVERIFY(!f.ItemAlterado());
    QVERIFY(f.btnExcluirItem->isEnabled());
    // Kept to show that the next save updates this very row: both the stored quantity and the
    // editor's ID are checked against it.
    const int item = f.ItemId();

    // Changing the item keeps its key; its own product is no duplicate.
    Digitar(f.edQuantidade, QStringLiteral("4"));
    Clicar(f.btnSalvarItem);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Item salvo com sucesso.")});
    QCOMPARE(Dinheiro::DeVariant(ValorUnico(QStringLiteral("SELECT QUANT FROM KITPROD WHERE ID = ?"), {item})), D("4"));
    QCOMPARE(f.ItemId(), item);
    // 4 x 3,50 + 1 x 10,00 = 24,00, so the total follows the save without a manual refresh.
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 24,00"));

    // Deleting asks first; Não keeps it.
    FAmbiente->Dialogos->Limpar();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluirItem);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir o produto selecionado da composição?")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE ID = ?"), {item}), 1);
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluirItem);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE ID = ?"), {item}), 0);
    QCOMPARE(f.Itens()->Linhas(), 1);
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("1"));
    // Only P2 is left, 1 x 10,00. The item editor returns to the blank state, where an ID of 0
    // stands for an item not yet stored.
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 10,00"));
    QCOMPARE(f.ItemId(), 0);
    QVERIFY(!f.btnExcluirItem->isEnabled());

    // A double click opens an item too.
    const QPoint ponto = f.gridItens->visualRect(f.gridItens->model()->index(0, 1)).center();
    // visualRect gives viewport coordinates, so the events go to the viewport and not to the grid.
    // The single click comes first, as in a real double click, so that the cell is already the
    // pressed one.
    QTest::mouseClick(f.gridItens->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(f.gridItens->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(f.edProduto->text(), QStringLiteral("P2"));
}

void TestFrmComposicoes::descarteDoItem()
{
    Fixture();
    InserirComposicao(QStringLiteral("K2"), QStringLiteral("ZZ PACOTE"));
    TfrmComposicoes f;
    f.show();
    // One unsaved item is carried through the four ways of leaving it: new item, another item,
    // closing the form and a search.
    Digitar(f.edProduto, QStringLiteral("P3"));
    QVERIFY(f.ItemAlterado());
    // "Novo item" asks; Não keeps the item.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnNovoItem);
    // The item shares its question with the composition, so the text doesn't tell which of the two
    // has changed.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QCOMPARE(f.edProduto->text(), QStringLiteral("P3"));
    // Opening another item asks too.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    AbrirLinha(f.gridItens, 0);
    QCOMPARE(f.edProduto->text(), QStringLiteral("P3"));
    // The item's changes count for leaving the composition: closing asks.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f.edProduto, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    // One question for each of the three attempts so far. More would mean that one attempt asked
    // twice, fewer that one of them dropped the item unasked.
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 3);
    // Sim on a search clears both flags and loads the found composition.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    // Connected after the form was shown, so the first load isn't counted.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("pacote"));
    // The reload comes some time after the typing, hence the waiting macro. The count of 1 also
    // shows that the six letters of "pacote" lead to a single reload, not one per key.
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(f.Codigo(), QStringLiteral("K2"));
    QVERIFY(!f.ItemAlterado());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.edProduto->text(), QString());
}

void TestFrmComposicoes::custoSegueProdutos()
{
    Fixture();
    InserirComposicao(QStringLiteral("K2"), QStringLiteral("ZZ PACOTE"));
    // K2 shares P1 with K1, so one change of cost has to show up in both totals.
    InserirItem(QStringLiteral("K2"), QStringLiteral("P1"), QStringLiteral("1"));
    // An item whose product no longer exists counts as 0.
    InserirItem(QStringLiteral("K1"), QStringLiteral("SUMIU"), QStringLiteral("5"));
    TfrmComposicoes f;
    f.show();
    // The item without a product is still counted as a row, although it adds nothing to the cost.
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("3"));
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 17,00"));
    // Costs are read from the products and not copied into the item, so this update alone changes
    // the totals once the screen reloads.
    Executar(QStringLiteral("UPDATE PRODUTOS SET CUSTO = 1000.25 WHERE CODIGO = 'P1'"));
    Clicar(f.btnAtualizar);
    // 2 x 1.000,25 + 1 x 10,00 + 0 for SUMIU = 2.010,50.
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 2.010,50"));
    AbrirLinha(f.gridKits, 1);
    // K2 holds P1 once, so its total is the new cost itself.
    QCOMPARE(f.lblCusto->text(), QStringLiteral("R$ 1.000,25"));
}

void TestFrmComposicoes::exclusaoApagaItens()
{
    const int k1 = Fixture();
    InserirComposicao(QStringLiteral("K2"), QStringLiteral("ZZ PACOTE"));
    // An item of another composition that uses the same product; it must survive the deletion of
    // K1.
    InserirItem(QStringLiteral("K2"), QStringLiteral("P1"), QStringLiteral("1"));
    TfrmComposicoes f;
    f.show();
    QCOMPARE(f.Id(), k1);
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir a composição e todos os seus itens?")});
    // Two items of K1 and one of K2: answering Não leaves all three.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD")), 3);
    // No answer is queued this time and the deletion is expected to go through, because the test
    // dialogs confirm when nothing is queued. atalhosDoTeclado relies on the same default.
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITMASTER WHERE ID = ?"), {k1}), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K1'")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K2'")), 1);
    // After a deletion the form opens the composition that is left, and deleting the last one puts
    // it in new mode.
    QCOMPARE(f.Codigo(), QStringLiteral("K2"));
    Clicar(f.btnExcluir);
    QVERIFY(f.ModoNovo());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD")), 0);
}

// The first column steers what the scripted user does inside the lookup. An empty product means
// that the item editor must be left as it was.
void TestFrmComposicoes::localizarProduto_data()
{
    QTest::addColumn<QString>("escolha"); // "produto", "composicao", "nada"
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QStringList>("mensagens");
    QTest::newRow("produto") << QStringLiteral("produto") << QStringLiteral("P3") << QStringList{};
    QTest::newRow("composição recusada") << QStringLiteral("composicao") << QString()
                                         << QStringList{QStringLiteral("Selecione um produto, não outra composição.")};
    QTest::newRow("fechada sem escolha") << QStringLiteral("nada") << QString() << QStringList{};
}

void TestFrmComposicoes::localizarProduto()
{
    QFETCH(QString, escolha);
    QFETCH(QString, produto);
    QFETCH(QStringList, mensagens);
    Fixture();
    TfrmComposicoes f;
    f.show();
    // Set inside the callback and checked outside it. The callback returns an int, so QVERIFY,
    // which returns without a value, can't be used there.
    bool viu = false;
    // Queues a callback that plays the user when the form opens its next dialog. It captures
    // locals by reference, which is fine because it runs during the click on btnBuscarProduto
    // below, while they are still alive.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto* busca = qobject_cast<TFormLcPro*>(&d);
        viu = busca != nullptr;
        // Any other kind of dialog is closed as rejected, and viu then fails the test. The cast
        // makes this return an int like result(), which the lambda needs to deduce a single return
        // type.
        if (!busca)
            return static_cast<int>(QDialog::Rejected);
        busca->show();
        if (escolha == QLatin1String("nada")) {
            QTest::mouseClick(busca->btnCancelar, Qt::LeftButton);
            return busca->result();
        }
        // Switches the lookup to compositions, so that "escova" finds K1, the kind of choice the
        // form must turn down.
        if (escolha == QLatin1String("composicao"))
            QTest::mouseClick(busca->rbComposicoes, Qt::LeftButton);
        QTest::keyClicks(busca->edPesquisa, escolha == QLatin1String("composicao") ? QStringLiteral("escova")
                                                                                    : QStringLiteral("mascara"));
        // The search is started with F5 so that the rows are there when the first one is selected
        // on the next line.
        QTest::keyClick(busca->edPesquisa, Qt::Key_F5);
        busca->gridItens->setCurrentIndex(busca->gridItens->model()->index(0, 0));
        QTest::mouseClick(busca->btnSelecionar, Qt::LeftButton);
        return busca->result();
    });
    Clicar(f.btnBuscarProduto);
    // Checked before the log is read, since the removal of its first entry below needs the lookup
    // to have been recorded.
    QVERIFY(viu);
    QStringList depois = FAmbiente->Dialogos->Textos();
    depois.removeFirst(); // the lookup itself
    QCOMPARE(depois, mensagens);
    QCOMPARE(f.edProduto->text(), produto);
    if (!produto.isEmpty()) {
        QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("MASCARA"));
        // After a choice the quantity is the next thing to fill in, so the focus goes there. The
        // picked code also counts as a change, which makes the item ready to save.
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edQuantidade));
        QVERIFY(f.ItemAlterado());
        Clicar(f.btnSalvarItem);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODPROD = 'P3'")), 1);
    } else {
        // Neither a refused choice nor a cancelled lookup may mark the item as changed, or the
        // user would later be asked to discard nothing.
        QVERIFY(!f.ItemAlterado());
        QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("Informe ou localize um produto."));
    }
}

void TestFrmComposicoes::pesquisa()
{
    Fixture();
    InserirComposicao(QStringLiteral("AB9"), QStringLiteral("MANICURE"));
    InserirComposicao(QStringLiteral("ZZ"), QStringLiteral("PACOTE AB"));
    TfrmComposicoes f;
    f.show();
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    // "ab" matches AB9 by code and "PACOTE AB" by name, but not ESCOVA, so both columns are
    // searched and case doesn't matter.
    QTest::keyClicks(f.edPesquisa, QStringLiteral("ab"));
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(f.Lista()->Linhas(), 2);
    QCOMPARE(f.Codigo(), QStringLiteral("AB9"));
    // The letters are added to the text already there, so the search is now for "abxyz", which
    // matches nothing.
    QTest::keyClicks(f.edPesquisa, QStringLiteral("xyz"));
    // The spy isn't cleared between the searches, so 2 means one more reload.
    QTRY_COMPARE(recargas.count(), 2);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhuma composição encontrada."));

    // "Atualizar lista" with an empty list leaves the editor as it is.
    Digitar(f.edCodigo, QStringLiteral("RASCUNHO"));
    // The draft code is an unsaved change, so refreshing asks first. Yes clears the change flag,
    // but with no row to load the typed text stays.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnAtualizar);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("RASCUNHO"));
    QVERIFY(!f.Alterado());
}

void TestFrmComposicoes::atalhosDoTeclado()
{
    Fixture();
    TfrmComposicoes f;
    f.show();
    // Ctrl+I clicks "Novo item".
    Digitar(f.edProduto, QStringLiteral("P3"));
    // Sent to the name field to show that the shortcut works from anywhere in the form. No answer
    // is queued, so the default confirms and the typed product is discarded.
    QTest::keyClick(f.edNome, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QCOMPARE(f.edProduto->text(), QString());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edProduto));
    // Ctrl+S clicks "Salvar": nothing while it is disabled.
    FAmbiente->Dialogos->Limpar();
    // Only the item was touched and then discarded, so the composition has nothing to save and its
    // button is still off.
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    Digitar(f.edNome, QStringLiteral("ESCOVA 2"));
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Composição salva com sucesso.")});
    // No F5, no Del.
    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes);
    f.gridKits->setFocus();
    // Sent with the focus on the grid, where Del would be most likely to act on the selected row.
    QTest::keyClick(f.gridKits, Qt::Key_Delete);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITMASTER")), 1);
    // Ctrl+N in new mode: Ctrl+I does nothing there.
    QTest::keyClick(f.gridKits, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    FAmbiente->Dialogos->Limpar();
    QTest::keyClick(f.edCodigo, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QTest::keyClick(f.edCodigo, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    // Nothing was typed in the new composition, so Esc closes the form without asking, unlike in
    // descarteDoItem.
    QTest::keyClick(f.edPesquisa, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

void TestFrmComposicoes::composicaoExcluidaPorOutroTerminal()
{
    Fixture();
    TfrmComposicoes f;
    f.show();
    // The rows go away behind the form's back. It still holds K1 in its editor, so the saves below
    // work from stale data.
    Executar(QStringLiteral("DELETE FROM KITPROD"));
    Executar(QStringLiteral("DELETE FROM KITMASTER"));
    // An item for a composition that is gone is never written.
    Digitar(f.edProduto, QStringLiteral("P3"));
    Clicar(f.btnSalvarItem);
    // The first line says what failed and the second gives the reason.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar o item.\n"
                                                             "A composição selecionada não foi encontrada.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD")), 0);
    // A failed save keeps the typed item as an unsaved change, so the user doesn't lose it.
    QVERIFY(f.ItemAlterado());
    // Nor the composition itself.
    FAmbiente->Dialogos->Limpar();
    // The name has to change, because the save button stays off on an unchanged composition.
    Digitar(f.edNome, QStringLiteral("ESCOVA 2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar a composição.\n"
                                                             "A composição selecionada não foi encontrada.")});
    // Saving must not bring the deleted composition back as a new row.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITMASTER")), 0);
}

void TestFrmComposicoes::doisTerminaisNoMesmoCodigo()
{
    // A second connection to the same database file, playing another workstation.
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    QVERIFY(b.Db().isOpen());
    TfrmComposicoes f;
    f.show();
    // The database has no compositions, so the form is already in new mode and the code can be
    // typed without a click on "Novo".
    Digitar(f.edCodigo, QStringLiteral("K7"));
    Digitar(f.edNome, QStringLiteral("DA TELA"));
    // The screen's transaction began before terminal B stored K7.
    DentroDeTransacao(Conexao(), [&] {
        // An ID of 0 asks for a new composition. The code is given in lower case and found as 'K7'
        // further down, so it is turned into capitals on the way to the database as well, not only
        // in the screen's field.
        GravarComposicao(b.Db(), 0, QStringLiteral("k7"), QStringLiteral("DO TERMINAL B"), Dinheiro(1), Dinheiro());
        Clicar(f.btnSalvar);
    });
    // The clash must reach the user as the ordinary duplicate message with the focus on the code,
    // the same outcome as a code that was taken all along.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Este código já está sendo usado por outra composição.")});
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITMASTER WHERE CODIGO = 'K7'")), 1);
    // The query has no condition, so it relies on there being one row: terminal B was first and
    // its name must not be overwritten.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM KITMASTER")).toString(), QStringLiteral("DO TERMINAL B"));
}

void TestFrmComposicoes::doisTerminaisNoMesmoItem()
{
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    QVERIFY(b.Db().isOpen());
    Fixture();
    TfrmComposicoes f;
    f.show();
    Digitar(f.edProduto, QStringLiteral("P3"));
    // Terminal B began before the screen added P3 to K1: its check reads
    // the screen's committed item (read committed) and refuses.
    DentroDeTransacao(b.Db(), [&] {
        // Saved on the screen's own connection while terminal B's transaction is still open around
        // it.
        Clicar(f.btnSalvarItem);
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Item salvo com sucesso.")});
        // Caught inside the lambda so that the exception doesn't travel out through
        // DentroDeTransacao. QFAIL covers the case where the second P3 is accepted.
        try {
            GravarItemComposicao(b.Db(), QStringLiteral("K1"), 0, QStringLiteral("P3"), Dinheiro(2));
            QFAIL("o segundo P3 deveria ser recusado");
        } catch (const ErroSistema& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Este produto já faz parte da composição."));
        }
    });
    // Only the screen's P3 may be there, whichever way the second attempt was turned down.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K1' AND CODPROD = 'P3'")), 1);
    // Started afterwards, terminal B sees the item and refuses it plainly.
    try {
        // The same call outside a surrounding transaction. The refusal arrives as a RecusaCadastro
        // here, while the attempt inside the transaction is caught as an ErroSistema; both carry
        // the same text.
        GravarItemComposicao(b.Db(), QStringLiteral("K1"), 0, QStringLiteral("P3"), Dinheiro(2));
        QFAIL("o segundo P3 deveria ser recusado");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), QStringLiteral("Este produto já faz parte da composição."));
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'K1' AND CODPROD = 'P3'")), 1);
}

void TestFrmComposicoes::chaveVemDoGerador()
{
    // The key generators of this screen are read through RDB$DATABASE.
    const int antes = ValorUnico(QStringLiteral("SELECT GEN_ID(KITMASTER, 0) FROM RDB$DATABASE")).toInt();
    TfrmComposicoes f;
    f.show();
    Digitar(f.edCodigo, QStringLiteral("K1"));
    Digitar(f.edNome, QStringLiteral("KIT"));
    Clicar(f.btnSalvar);
    // GEN_ID with a step of 0 reads the generator without moving it. The save must therefore draw
    // exactly one value: a result of antes + 2 would mean that a key was wasted.
    QCOMPARE(f.Id(), antes + 1);
}

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFrmComposicoes)
#include "test_frmcomposicoes.moc"
