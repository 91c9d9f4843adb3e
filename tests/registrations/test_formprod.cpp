// The products and services registration, driven as a user drives it:
// typing into its edits, clicking its buttons and pressing its keys, with the
// rows of PRODUTOS and of the stock ledger ESTFIC checked afterwards.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/relogio.h"
#include "registrations/formprod.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QSqlError>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

// Qt Test calls init(), one slot and cleanup() in turn, and again for each data row, so no test
// sees rows or dialogs left by another. A test stores its rows by SQL, mostly before building the
// form, because the form reads the list and the first product as it opens; SQL run after show()
// stands for another terminal. Answers to message boxes are queued in FAmbiente->Dialogos ahead of
// the action that asks, and the texts shown are read back from there.
class TestFormProd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoPrimeiroProdutoPorNome();
    void abreVazioSemProdutos();
    void semConexaoNaoAbre();
    void novoProdutoGravaProdutoEEstoqueInicial();
    // Qt Test pairs a slot named X_data with the slot X and runs X once for each row the first one
    // adds. The pairing goes by name, so the two must be renamed together.
    void codigoGravado_data();
    void codigoGravado();
    void codigoDigitadoPorCima_data();
    void codigoDigitadoPorCima();
    void validacao_data();
    void validacao();
    void textosDeValor_data();
    void textosDeValor();
    void estoqueDoNovoProduto_data();
    void estoqueDoNovoProduto();
    void ajusteDeEstoqueDoProdutoExistente();
    void semMudarEstoqueNaoGravaMovimento_data();
    void semMudarEstoqueNaoGravaMovimento();
    void estoqueMovidoPorOutroTerminalNaoSePerde();
    void estoqueDigitadoAposOutroTerminal_data();
    void estoqueDigitadoAposOutroTerminal();
    void camposAlteradosPorOutroUsuario_data();
    void camposAlteradosPorOutroUsuario();
    void camposIntocadosGuardamOValorArmazenado();
    void gravacaoEsperaAVendaERepete();
    void medioDefinidoSoNaCriacao();
    void renomearLevaMovimentosComposicoesEComandas();
    void codigoAntigoMinusculoLevaMovimentos();
    void codigoDuplicadoRecusado();
    void gruposEFornecedores();
    void produtoExcluidoPorOutroTerminalFalhaAoSalvar();
    void produtoRenomeadoPorOutroTerminalRecusado();
    void exclusaoApagaProdutoEMovimentos();
    void exclusaoCanceladaNadaMuda();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void delNaListaExclui();
    void delSemProdutoCarregadoAvisa();
    void pesquisaRecarregaUmaVezAposPausa();
    void filtroDeTipo();
    void descarteRecusadoMantemEditor();
    void descarteAceitoCarregaPesquisa();
    void fecharComNovoNaoSalvoPergunta();
    void escFechaPelaPergunta();
    void atalhosDoTeclado();
    void abrirPorEnterEDuploClique();
    void atualizarListaReleCadastro();

private:
    // Holds the database connection (Banco) and the dialog recorder (Dialogos) of the running
    // test. The forms are locals of the test functions, so they are destroyed before cleanup()
    // drops the environment they work on.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Values are kept as text with a dot as decimal mark, as they are bound into the INSERT: "1500.5",
// never the "1.500,50" of the screen. Tests fill the fields by position, so a test that sets custo
// must also give valor, estoque and tipo, and a new field belongs at the end.
struct ProdutoTeste {
    QString codigo;
    QString nome;
    QString valor = QStringLiteral("10");
    QString estoque = QStringLiteral("0");
    QString tipo = QStringLiteral("Vendas");
    QString custo = QStringLiteral("2");
};

// The one stock value goes to both ESTOQUE and ESTGERAL, and the cost to both CUSTO and MEDIO, so
// a loaded product starts with the pairs equal. No ledger row is written: a test that compares the
// balance with the sum of ESTFIC adds its own through InserirMovimento.
int InserirProduto(const ProdutoTeste& p)
{
    const int id = ProximoId(QStringLiteral("PRODUTOS"));
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, MEDIO, ESTOQUE, ESTGERAL, UNIDADE, "
                            "TIPOPROD, CONTROLE, ENTRADA, SAIDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'UN', ?, 0, 0, 0)"),
             {id, p.codigo, p.nome, p.valor, p.custo, p.custo, p.estoque, p.estoque, p.tipo});
    return id;
}

// The date is fixed at 1 December, while the environment's clock is set to the 17th, so rows the
// form writes can be told from these by their date. VALOR is 0 here for the same use: an
// adjustment made by the form carries the product's cost.
void InserirMovimento(const QString& codigo, const QString& historico, const QString& entrada, const QString& saida,
                      const QVariant& nfiscal = QVariant())
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, VALOR) "
                            "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, 0)"),
             {codigo, QDate(2026, 12, 1), historico, entrada, saida,
              nfiscal.isValid() ? nfiscal : QVariant(QMetaType::fromType<int>())});
}

// The fields stand in the order of the columns selected in Movimentos(), which fills the struct by
// position; moving one without the other puts entries into exits or fails to compile.
struct Movimento {
    QString codigo;
    QString historico;
    Dinheiro entrada;
    Dinheiro saida;
    Dinheiro valor;
    QDate data;
    QVariant nfiscal;
};

// Ordering by ID gives the order of insertion, since the IDs inserted here come from a generator.
// The tests rely on it: m[0] is the opening stock and m.last() the newest movement. Texts are
// trimmed so that padding blanks do not spoil the comparisons.
QList<Movimento> Movimentos(const QString& codigo)
{
    QList<Movimento> r;
    QSqlQuery q = Executar(QStringLiteral("SELECT CODIGO, HISTORICO, ENTRADA, SAIDA, VALOR, DATA, NFISCAL FROM ESTFIC "
                                          "WHERE CODIGO = ? ORDER BY ID"),
                           {codigo});
    while (q.next())
        r.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), Dinheiro::DeVariant(q.value(2)),
                  Dinheiro::DeVariant(q.value(3)), Dinheiro::DeVariant(q.value(4)), q.value(5).toDate(), q.value(6)});
    return r;
}

} // namespace

using namespace ApoioCadastro;

void TestFormProd::init()
{
    // This is the date the tests expect on the ledger rows written by the form, so 17 December
    // 2026 here and in the checks of Movimento::data must change together.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

void TestFormProd::cleanup()
{
    // Dropping the environment here ends it before the next init() starts. Left to the assignment
    // in init(), the new environment would be built while the old one was still alive, because
    // make_unique runs before the old pointer is released.
    FAmbiente.reset();
}

void TestFormProd::abreNoPrimeiroProdutoPorNome()
{
    // ZETA is stored first and so does not come first in the list: opening on ALFA shows that the
    // form goes by name and not by order of insertion.
    InserirProduto({QStringLiteral("Z9"), QStringLiteral("ZETA"), QStringLiteral("1500.5")});
    const int alfa = InserirProduto({QStringLiteral("A1"), QStringLiteral("ALFA"), QStringLiteral("3"), QStringLiteral("8")});
    TFormProd f;
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Cadastro de produtos e serviços"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Produtos e serviços"));
    QCOMPARE(f.gridProdutos->objectName(), QStringLiteral("gridProdutos"));
    QCOMPARE(f.gridProdutos->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓDIGO"));
    QCOMPARE(f.gridProdutos->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("PREÇO"));
    QCOMPARE(ColunaDaLista(f, 0), QStringList({QStringLiteral("A1"), QStringLiteral("Z9")}));
    // The stored 1500.5 appears with a dot for thousands and two decimals. Stock is shown
    // differently: the 8 below has no decimals at all.
    QCOMPARE(f.Lista()->Texto(1, 2), QStringLiteral("1.500,50"));
    QCOMPARE(f.Id(), alfa);
    QCOMPARE(f.edNome->text(), QStringLiteral("ALFA"));
    QCOMPARE(f.edPrecoVenda->text(), QStringLiteral("3,00"));
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("8"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: ALFA"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Duplo clique ou Enter para abrir o item selecionado."));
    QVERIFY(f.btnExcluir->isEnabled());
    QVERIFY(!f.Alterado());
    // The opening load does not go through the search timer. Were it left running, it would reload
    // the list a moment later and disturb the tests that count reloads.
    QVERIFY(!f.tmrPesquisa->isActive());
    // The search tests depend on this pause: pesquisaRecarregaUmaVezAposPausa waits 500 ms to
    // prove that no second reload follows, which has to stay longer than the 350 ms here.
    QCOMPARE(f.tmrPesquisa->interval(), 350);
    // The form's own focusWidget() is asked, not QApplication's: it names the child that holds or
    // would get the focus even when the window is not the active one.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
}

void TestFormProd::abreVazioSemProdutos()
{
    TFormProd f;
    f.show();
    // An ID of 0 has two meanings, told apart by ModoNovo(): here nothing is loaded and nothing is
    // being created, so the label asks for a choice and "Excluir" is disabled.
    QCOMPARE(f.Id(), 0);
    QVERIFY(!f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM ITEM"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum item encontrado."));
    QVERIFY(!f.btnExcluir->isEnabled());
    // With no product loaded the fields still hold the defaults: a unit, a type, no supplier, and
    // zeros as text that can be read as numbers, not empty edits.
    QCOMPARE(f.cbUnidade->currentText(), QStringLiteral("UN"));
    QCOMPARE(f.cbTipoProduto->currentText(), QStringLiteral("Vendas"));
    QCOMPARE(f.cbFornecedor->currentText(), QStringLiteral("(Sem fornecedor)"));
    QCOMPARE(f.edPrecoVenda->text(), QStringLiteral("0,00"));
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("0"));
}

void TestFormProd::semConexaoNaoAbre()
{
    // The connection is dropped before the form exists, so the failure has to come from the
    // constructor, as an ErroSistema and not as a message box. cleanup() still releases the rest
    // of the environment afterwards.
    FAmbiente->Banco.reset();
    try {
        TFormProd f;
        QFAIL("a tela abriu sem conexão");
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("A conexão principal do sistema não está disponível."));
    }
}

// Follows one new product through the whole save: the texts typed, the row in PRODUTOS, the
// opening movement in ESTFIC and the state the editor is left in. The code is left blank on
// purpose of the check below that it becomes the ID.
void TestFormProd::novoProdutoGravaProdutoEEstoqueInicial()
{
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("NOVO PRODUTO / SERVIÇO"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    Digitar(f.edNome, QStringLiteral("Escova progressiva"));
    QVERIFY(f.Alterado());
    QCOMPARE(f.lblModo->text(), QStringLiteral("NOVO PRODUTO / SERVIÇO"));
    // In this form the dot separates thousands and the comma decimals, with the currency sign
    // ignored, so 1500.25 is stored. The percent sign of the commission is dropped in the same
    // way: "12,5%" becomes 12.5.
    Digitar(f.edPrecoVenda, QStringLiteral("R$ 1.500,25"));
    Digitar(f.edCusto, QStringLiteral("10,5"));
    Digitar(f.edComissao, QStringLiteral("12,5%"));
    Digitar(f.edEstoqueAtual, QStringLiteral("5"));
    Digitar(f.edEstoqueMinimo, QStringLiteral("1,5"));
    // Location and classification are typed in lower case and stored in upper case (A-01, AB12),
    // while the name keeps its case. The note below loses its outer blanks.
    Digitar(f.edLocalizacao, QStringLiteral("a-01"));
    Digitar(f.edIPI, QStringLiteral("5"));
    Digitar(f.edClassificacao, QStringLiteral("ab12"));
    Digitar(f.memObservacao, QStringLiteral("  uso profissional  "));
    // Index 1 is "Prod Interno", as the check of TIPOPROD shows; a type inserted ahead of it in
    // the combo would change what this test stores.
    f.cbTipoProduto->setCurrentIndex(1);
    Clicar(f.btnSalvar);

    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));
    // There is no WHERE because the table started empty. The failed q.next() after the checks then
    // proves that the save inserted exactly one product.
    QSqlQuery q = Executar(QStringLiteral("SELECT ID, CODIGO, NOME, VALOR, CUSTO, MEDIO, PESO, ESTOQUE, ESTGERAL, MINIMO, "
                                          "LOCACAO, IPI, CLAS, MEMO, TIPOPROD, UNIDADE, CONTROLE, ENTRADA, SAIDA, CLASSE, "
                                          "FORNECEDOR FROM PRODUTOS"));
    QVERIFY(q.next());
    const int id = q.value(0).toInt();
    // A blank code is replaced by the new product's ID written as text, so it can be known only
    // once the ID has been given out.
    QCOMPARE(q.value(1).toString(), QString::number(id));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Escova progressiva"));
    QCOMPARE(Dinheiro::DeVariant(q.value(3)), D("1500.25"));
    QCOMPARE(Dinheiro::DeVariant(q.value(4)), D("10.5"));
    // MEDIO is copied from the cost when the product is created; medioDefinidoSoNaCriacao shows
    // that later cost changes leave it alone. The commission, checked next, is kept in the column
    // PESO.
    QCOMPARE(Dinheiro::DeVariant(q.value(5)), D("10.5"));
    QCOMPARE(Dinheiro::DeVariant(q.value(6)), D("12.5"));
    // The typed stock goes to both columns, ESTOQUE and ESTGERAL. Sales simulated in this file
    // lower ESTGERAL alone, so after one the two differ until the form stores a new stock.
    QCOMPARE(Dinheiro::DeVariant(q.value(7)), D("5"));
    QCOMPARE(Dinheiro::DeVariant(q.value(8)), D("5"));
    QCOMPARE(Dinheiro::DeVariant(q.value(9)), D("1.5"));
    QCOMPARE(q.value(10).toString(), QStringLiteral("A-01"));
    QCOMPARE(Dinheiro::DeVariant(q.value(11)), D("5"));
    QCOMPARE(q.value(12).toString(), QStringLiteral("AB12"));
    QCOMPARE(q.value(13).toString(), QStringLiteral("uso profissional"));
    QCOMPARE(q.value(14).toString(), QStringLiteral("Prod Interno"));
    QCOMPARE(q.value(15).toString(), QStringLiteral("UN"));
    QVERIFY(Dinheiro::DeVariant(q.value(16)).EhZero());
    QVERIFY(Dinheiro::DeVariant(q.value(17)).EhZero());
    QVERIFY(Dinheiro::DeVariant(q.value(18)).EhZero());
    // No group and no supplier are stored as NULL, not as 0, which could pass for a code.
    QVERIFY(q.value(19).isNull());
    QVERIFY(q.value(20).isNull());
    QVERIFY(!q.next());
    q.finish();

    // The opening stock leaves a ledger row so that the entries minus the exits add up to the
    // balance. It is valued at the cost of 10.5, not at the price of 1500.25, and has no NFISCAL,
    // which the sales in these tests carry.
    const QList<Movimento> m = Movimentos(QString::number(id));
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].historico, QStringLiteral("Estoque inicial"));
    QCOMPARE(m[0].entrada, D("5"));
    QVERIFY(m[0].saida.EhZero());
    QCOMPARE(m[0].valor, D("10.5"));
    QCOMPARE(m[0].data, QDate(2026, 12, 17));
    QVERIFY(m[0].nfiscal.isNull());

    // The editor now holds the stored product, with its history.
    QCOMPARE(f.Id(), id);
    // After the save the editor has left the new-product mode and holds the stored ID, so pressing
    // "Salvar" again changes this product and does not insert a second one.
    QVERIFY(!f.ModoNovo());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.edCodigo->text(), QString::number(id));
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: Escova progressiva"));
    QCOMPARE(f.Historico()->Linhas(), 1);
    QCOMPARE(f.Historico()->Texto(0, 1), QStringLiteral("Estoque inicial"));
    // The list has been reloaded and its current row is the product just saved, found by ID and
    // not by position.
    QCOMPARE(f.Lista()->IdDaLinha(f.gridProdutos->currentIndex().row()), id);
}

void TestFormProd::codigoGravado_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("gravado"); // "#" = the new ID
    QTest::newRow("em branco vira o ID") << QString() << QStringLiteral("#");
    QTest::newRow("so brancos vira o ID") << QStringLiteral("   ") << QStringLiteral("#");
    QTest::newRow("minusculas") << QStringLiteral("sh-01") << QStringLiteral("SH-01");
    // The 19 letters typed are cut to the first 14, a to n, and then compared in upper case.
    QTest::newRow("mais de 14 cortado") << QStringLiteral("abcdefghijklmnopqrs") << QStringLiteral("ABCDEFGHIJKLMN");
    QTest::newRow("brancos em volta") << QStringLiteral("  x1  ") << QStringLiteral("X1");
}

void TestFormProd::codigoGravado()
{
    QFETCH(QString, digitado);
    QFETCH(QString, gravado);
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("Shampoo"));
    // The empty row leaves the edit as "+ Novo" set it, without any typing, while the row of three
    // blanks does type them. Both must end with the ID as code.
    if (!digitado.isEmpty())
        Digitar(f.edCodigo, digitado);
    Clicar(f.btnSalvar);
    const int id = ValorUnico(QStringLiteral("SELECT ID FROM PRODUTOS")).toInt();
    QVERIFY(id > 0);
    // The "#" is resolved here because the ID exists only after the save; any other expected text
    // is compared as it stands.
    const QString esperado = gravado == QLatin1String("#") ? QString::number(id) : gravado;
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM PRODUTOS")).toString(), esperado);

    // The rule by itself cuts and upper-cases whatever the edit let through.
    QCOMPARE(CodigoProdutoFinal(QStringLiteral("abcdefghijklmnopqrs"), 7), QStringLiteral("ABCDEFGHIJKLMN"));
    // With nothing typed, the rule falls back to the ID given as its second argument: 7 becomes
    // "7".
    QCOMPARE(CodigoProdutoFinal(QString(), 7), QStringLiteral("7"));
}

void TestFormProd::codigoDigitadoPorCima_data()
{
    // How the user enters the code of the product shown.
    QTest::addColumn<QString>("entrada");
    // A click past the end, a click inside the text and the keyboard give the edit its focus in
    // different ways, and a plain line edit selects its text only when entered by the keyboard.
    // All three must lead to the same result.
    QTest::newRow("clique no fim") << QStringLiteral("fim");
    QTest::newRow("clique no meio") << QStringLiteral("meio");
    QTest::newRow("tab") << QStringLiteral("tab");
}

// The code of a product shown, entered and typed over, is the code typed:
// "SH02" over "SH01", not "SH01SH02"; saved so.
void TestFormProd::codigoDigitadoPorCima()
{
    QFETCH(QString, entrada);
    const int id = InserirProduto({QStringLiteral("SH01"), QStringLiteral("SHAMPOO")});
    TFormProd f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("SH01"));
    if (entrada == QLatin1String("tab")) {
        // Focus starts on the type combo and goes back one step, which ties the test to the tab
        // order: edCodigo has to come directly before cbTipoProduto. The check that follows fails
        // first if a field is put between them.
        f.cbTipoProduto->setFocus();
        QTest::keyClick(f.cbTipoProduto, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.edCodigo));
    } else {
        // The click at the end falls 4 pixels inside the right border, beyond the short text. The
        // one in the middle falls about 4 pixels past the width of "SH", inside "SH01", where
        // typing without a selection would split the code.
        const QRect r = f.edCodigo->rect();
        const QPoint ponto = entrada == QLatin1String("fim") ? QPoint(r.right() - 4, r.center().y())
                                                            : QPoint(f.edCodigo->fontMetrics().horizontalAdvance(QStringLiteral("SH")) + 4,
                                                                     r.center().y());
        QTest::mouseClick(f.edCodigo, Qt::LeftButton, {}, ponto);
    }
    // Nothing is cleared first, unlike in the tests that use other fields: the text can become
    // SH02 only if entering the edit selected all of SH01. It is typed in lower case and already
    // shows in upper case before the save.
    QTest::keyClicks(f.edCodigo, QStringLiteral("sh02"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("SH02"));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE ID = ?"), {id}).toString(), QStringLiteral("SH02"));
}

// Each row spoils a single field of a new product that is otherwise ready to save, so the message
// can come from that field alone. The last column is the tab page that holds the field and must be
// in front after the refusal.
void TestFormProd::validacao_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("pagina");

    QTest::newRow("nome vazio") << "edNome" << "   " << "Informe o nome do produto ou serviço." << "tabGeral";
    QTest::newRow("unidade vazia") << "cbUnidade" << "" << "Informe a unidade de medida." << "tabGeral";
    // Two dots and no comma cannot be read as a number, so this is refused as unreadable. A single
    // dot is a decimal mark: textosDeValor stores "1.500" as 1.5.
    QTest::newRow("preco com dois pontos") << "edPrecoVenda" << "1.500.000" << "Informe um valor válido para preço de venda." << "tabGeral";
    // An empty price is refused and not taken as zero; a price of zero has to be typed, and is
    // then accepted, as textosDeValor shows.
    QTest::newRow("preco vazio") << "edPrecoVenda" << "" << "Informe um valor válido para preço de venda." << "tabGeral";
    QTest::newRow("preco negativo") << "edPrecoVenda" << "-1" << "O preço de venda não pode ser negativo." << "tabGeral";
    QTest::newRow("custo ilegivel") << "edCusto" << "abc" << "Informe um valor válido para custo." << "tabGeral";
    QTest::newRow("custo negativo") << "edCusto" << "-0,01" << "O custo não pode ser negativo." << "tabGeral";
    QTest::newRow("comissao ilegivel") << "edComissao" << "x" << "Informe um valor válido para comissão." << "tabGeral";
    // The limit itself belongs to the range: 100,01 is refused here, while textosDeValor saves a
    // commission of 100.
    QTest::newRow("comissao acima de 100") << "edComissao" << "100,01" << "A comissão deve estar entre 0 e 100%." << "tabGeral";
    QTest::newRow("comissao negativa") << "edComissao" << "-1" << "A comissão deve estar entre 0 e 100%." << "tabGeral";
    QTest::newRow("estoque ilegivel") << "edEstoqueAtual" << "a" << "Informe um valor válido para estoque atual." << "tabEstoque";
    QTest::newRow("minimo ilegivel") << "edEstoqueMinimo" << "1,2,3" << "Informe um valor válido para estoque mínimo." << "tabEstoque";
    QTest::newRow("ipi ilegivel") << "edIPI" << "?" << "Informe um valor válido para IPI." << "tabFiscal";
    QTest::newRow("cubagem ilegivel") << "edCubagem" << "1.2.3" << "Informe um valor válido para cubagem." << "tabFiscal";
    // Amounts and quantities are bounded as a sale's are.
    QTest::newRow("preco acima do limite") << "edPrecoVenda" << "1000000000" << "Valor acima do limite permitido (999.999.999,99)." << "tabGeral";
    // The thousands dots and the comma make this text readable as 1000000000, so it is refused for
    // its size, 0,01 above the limit, and not for its form as "1.500.000" is.
    QTest::newRow("custo acima do limite") << "edCusto" << "R$ 1.000.000.000,00" << "Valor acima do limite permitido (999.999.999,99)." << "tabGeral";
    QTest::newRow("estoque acima do limite") << "edEstoqueAtual" << "1000000000" << "Valor acima do limite permitido (999.999.999,99)." << "tabEstoque";
}

void TestFormProd::validacao()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(QString, pagina);
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("Creme"));
    // The field is looked up by object name, so the names in the table must match those given to
    // the widgets. A wrong one stops the test at the check below and does not pass unseen.
    QWidget* w = f.findChild<QWidget*>(campo);
    QVERIFY(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(texto);
    else
        Digitar(w, texto);
    // Puts the first page in front before saving, so that a field on another page comes into view
    // only if the refusal itself turns to that page.
    f.pgCadastro->setCurrentIndex(0);
    Clicar(f.btnSalvar);

    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    // The refusal comes before anything is stored. The checks after it show that the user stays at
    // the field at fault, still in a new product and with what was typed kept.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    QCOMPARE(f.pgCadastro->currentWidget()->objectName(), pagina);
    QWidget* foco = f.focusWidget();
    // An editable combo may hand the focus to the line edit inside it, so a descendant of the
    // field counts as the field.
    QVERIFY(foco == w || w->isAncestorOf(foco));
    QVERIFY(f.ModoNovo());
    QVERIFY(f.Alterado());
}

void TestFormProd::textosDeValor_data()
{
    QTest::addColumn<QString>("preco");
    QTest::addColumn<QString>("comissao");
    QTest::addColumn<QString>("precoGravado");
    QTest::addColumn<QString>("comissaoGravada");
    QTest::newRow("reais com milhar") << "R$ 1.500,25" << "0" << "1500.25" << "0";
    // When both marks occur, the later one is the decimal mark: here the comma separates
    // thousands, in "R$ 1.500,25" the dot does. With a dot alone, as in the next row, there is
    // nothing to make it a thousands mark, so 1.500 is one and a half.
    QTest::newRow("ponto decimal com milhar") << "1,500.25" << "10" << "1500.25" << "10";
    QTest::newRow("ponto sozinho e decimal") << "1.500" << "0" << "1.5" << "0";
    QTest::newRow("comissao 100 aceita") << "0" << "100" << "0" << "100";
    QTest::newRow("comissao com percentual") << "9,90" << "12,5%" << "9.9" << "12.5";
}

void TestFormProd::textosDeValor()
{
    QFETCH(QString, preco);
    QFETCH(QString, comissao);
    QFETCH(QString, precoGravado);
    QFETCH(QString, comissaoGravada);
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("Corte"));
    Digitar(f.edPrecoVenda, preco);
    Digitar(f.edComissao, comissao);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    // Both sides are compared as Dinheiro and not as text, so the number of decimals the database
    // returns does not matter: 9.9 and 9.90 are the same amount.
    QCOMPARE(Numero(QStringLiteral("SELECT VALOR FROM PRODUTOS")), Dinheiro::DeTexto(precoGravado));
    QCOMPARE(Numero(QStringLiteral("SELECT PESO FROM PRODUTOS")), Dinheiro::DeTexto(comissaoGravada));
}

void TestFormProd::estoqueDoNovoProduto_data()
{
    QTest::addColumn<QString>("estoque");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    // A product without stock gets no ledger row at all, instead of one with zero in both columns.
    QTest::newRow("zero nao grava") << "0" << 0 << "" << "";
    QTest::newRow("positivo e entrada") << "5" << 1 << "5" << "0";
    // The sign chooses the column: -2 is stored as an exit of 2, not as an entry of -2. A negative
    // stock is accepted, while a negative price or cost is refused.
    QTest::newRow("negativo e saida") << "-2" << 1 << "0" << "2";
    QTest::newRow("fracao") << "0,25" << 1 << "0.25" << "0";
}

void TestFormProd::estoqueDoNovoProduto()
{
    QFETCH(QString, estoque);
    QFETCH(int, linhas);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edCodigo, QStringLiteral("P1"));
    Digitar(f.edNome, QStringLiteral("Gel"));
    Digitar(f.edEstoqueAtual, estoque);
    Clicar(f.btnSalvar);
    const QList<Movimento> m = Movimentos(QStringLiteral("P1"));
    QCOMPARE(m.size(), linhas);
    // The row is looked at only when one is expected; for the stock of zero the list is empty and
    // m[0] would read outside it.
    if (linhas) {
        QCOMPARE(m[0].historico, QStringLiteral("Estoque inicial"));
        QCOMPARE(m[0].entrada, Dinheiro::DeTexto(entrada));
        QCOMPARE(m[0].saida, Dinheiro::DeTexto(saida));
    }
    // The balance must equal what was typed, sign included, whether or not a movement was written.
    // The comma is turned into a dot on a copy, as replace() changes the string it is called on:
    // "0,25" is compared as 0.25.
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), Dinheiro::DeTexto(QString(estoque).replace(',', '.')));
}

void TestFormProd::ajusteDeEstoqueDoProdutoExistente()
{
    // The cost is 3 and the price 10, different on purpose of the ledger check: the adjustment
    // must be valued at the cost.
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("8"),
                    QStringLiteral("Vendas"), QStringLiteral("3")});
    InserirMovimento(QStringLiteral("P1"), QStringLiteral("Estoque inicial"), QStringLiteral("8"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("8"));
    QCOMPARE(f.Historico()->Linhas(), 1);
    Digitar(f.edEstoqueAtual, QStringLiteral("6"));
    Clicar(f.btnSalvar);
    const QList<Movimento> m = Movimentos(QStringLiteral("P1"));
    QCOMPARE(m.size(), 2);
    // The ledger gets the difference and not the new stock: from 8 to 6 is an exit of 2. The row
    // stored before stays as it was, so the entries minus the exits give 8 - 2 = 6, the new
    // balance.
    QCOMPARE(m[1].historico, QStringLiteral("Ajuste pelo cadastro"));
    QVERIFY(m[1].entrada.EhZero());
    QCOMPARE(m[1].saida, D("2"));
    QCOMPARE(m[1].valor, D("3"));
    QCOMPARE(m[1].data, QDate(2026, 12, 17));
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), D("6"));
    QCOMPARE(Numero(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS")), D("6"));
    // After the save the stock taken as original is 6, no longer the 8 first loaded. Were it still
    // 8, the product just saved would look as if its stock had been changed again.
    QCOMPARE(f.EstoqueOriginal(), D("6"));
    // The history shows the newest first.
    QCOMPARE(f.Historico()->Texto(0, 1), QStringLiteral("Ajuste pelo cadastro"));
    QCOMPARE(f.Historico()->Texto(0, 3), QStringLiteral("2"));
}

void TestFormProd::semMudarEstoqueNaoGravaMovimento_data()
{
    QTest::addColumn<QString>("estoqueGravado");
    QTest::addColumn<QString>("estoqueDigitado"); // empty = left as loaded
    QTest::newRow("so o preco muda") << "8" << "";
    // Half a millionth away from 8 counts as no change, so a difference this small writes no
    // movement and leaves the balance at 8.
    QTest::newRow("mudanca de meio milionesimo") << "8" << "8,0000005";
    QTest::newRow("mesmo valor redigitado") << "8" << "8,000";
    // The screen shows at most part of these decimals: camposIntocadosGuardamOValorArmazenado has
    // 2.0005 shown as 2,001. Were the shown text compared with the stored 2.5555, a mere price
    // change would write a tiny adjustment.
    QTest::newRow("saldo com quatro casas intocado") << "2.5555" << "";
}

void TestFormProd::semMudarEstoqueNaoGravaMovimento()
{
    QFETCH(QString, estoqueGravado);
    QFETCH(QString, estoqueDigitado);
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), estoqueGravado});
    TFormProd f;
    f.show();
    // The price changes in every row, so there is something to save and the absence of a movement
    // cannot come from a save that did nothing.
    Digitar(f.edPrecoVenda, QStringLiteral("12"));
    if (!estoqueDigitado.isEmpty())
        Digitar(f.edEstoqueAtual, estoqueDigitado);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
    QCOMPARE(Numero(QStringLiteral("SELECT VALOR FROM PRODUTOS")), D("12"));
    // The balance is compared with the value stored at the start, not with the text typed.
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), Dinheiro::DeTexto(estoqueGravado));
}

// The form was opened with 10 and must not write that 10 back. With the stock edit untouched the
// save leaves the balance to the database, where the sale has made it 8, and then shows that 8 to
// the user.
void TestFormProd::estoqueMovidoPorOutroTerminalNaoSePerde()
{
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("10")});
    InserirMovimento(QStringLiteral("P1"), QStringLiteral("Estoque inicial"), QStringLiteral("10"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("10"));

    // Another terminal sells 2 while the product is on screen.
    auto vender = [] {
        // The sale is made of a ledger row with an NFISCAL and a lower ESTGERAL, both written
        // directly by SQL, so the open form hears nothing of it.
        InserirMovimento(QStringLiteral("P1"), QStringLiteral("Cli: 1 Valor: 10,00"), QStringLiteral("0"), QStringLiteral("2"), 1);
        Executar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - 2 WHERE CODIGO = 'P1'"));
    };
    vender();
    // A price change keeps the sale's effect on the balance.
    Digitar(f.edPrecoVenda, QStringLiteral("11"));
    Clicar(f.btnSalvar);
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), D("8"));
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("8"));

    // The drop from 10 to 8 belongs to the sale. An adjustment here would count the same two units
    // twice in the ledger.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE HISTORICO = 'Ajuste pelo cadastro'")), 0);
}

void TestFormProd::estoqueDigitadoAposOutroTerminal_data()
{
    // In all three rows the other terminal takes 1 from the stock. They differ solely in the
    // ledger row it leaves, and that decides whether the typed count is applied or refused.
    QTest::addColumn<QString>("outro"); // what the other terminal did to the stock meanwhile
    QTest::newRow("vendeu 1") << "venda";
    QTest::newRow("ajustou pelo cadastro") << "ajuste";
    QTest::newRow("registrou uma saida de estoque") << "movimento";
}

void TestFormProd::estoqueDigitadoAposOutroTerminal()
{
    QFETCH(QString, outro);
    // Loaded with 10; another terminal takes 1 (9); the user counts the
    // shelf and types 6 over the 10 on screen.
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("10")});
    InserirMovimento(QStringLiteral("P1"), QStringLiteral("Estoque inicial"), QStringLiteral("10"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    if (outro == QLatin1String("venda"))
        InserirMovimento(QStringLiteral("P1"), QStringLiteral("Cli: 1 Valor: 10,00"), QStringLiteral("0"), QStringLiteral("1"), 1);
    else if (outro == QLatin1String("ajuste"))
        InserirMovimento(QStringLiteral("P1"), QStringLiteral("Ajuste pelo cadastro"), QStringLiteral("0"), QStringLiteral("1"));
    else
        InserirMovimento(QStringLiteral("P1"), QStringLiteral("USO INTERNO"), QStringLiteral("0"), QStringLiteral("1"));
    // This update is the same in the three cases, so the balance of 9 says nothing about its
    // cause. What sets the sale apart is its ledger row, with an NFISCAL of 1 and another history
    // text.
    Executar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - 1 WHERE CODIGO = 'P1'"));
    Digitar(f.edEstoqueAtual, QStringLiteral("6"));
    Clicar(f.btnSalvar);

    if (outro == QLatin1String("venda")) {
        // A sale is never undone by a count typed on the product screen: the
        // 4 taken off the 10 on screen come off the 9 left after it.
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
        // The user went from 10 to 6, a change of -4, and 9 - 4 = 5 is stored, not the 6 typed.
        // The ledger agrees: 10 in, 1 out by the sale, 4 out by the adjustment.
        QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), D("5"));
        QCOMPARE(Numero(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS")), D("5"));
        const QList<Movimento> m = Movimentos(QStringLiteral("P1"));
        QCOMPARE(m.size(), 3);
        QCOMPARE(m.last().historico, QStringLiteral("Ajuste pelo cadastro"));
        QCOMPARE(m.last().saida, D("4"));
        QCOMPARE(Numero(QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC")), D("5"));
        QVERIFY(!f.Alterado());
        QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("5"));
        // The sale ends here, because what follows is about the refusal the other two cases must
        // get.
        return;
    }
    // Another user moved the stock: refused, asking to reload; nothing
    // written (never the 5 nobody typed).
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("O estoque deste produto foi alterado por outro terminal desde que foi carregado. "
                                        "Recarregue o produto e informe o estoque novamente.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edEstoqueAtual));
    // The balance left by the other terminal and the two ledger rows stand unchanged, and the 6
    // typed is still in the edit, so the refusal touched neither the database nor the user's work.
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), D("9"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 2);
    QVERIFY(f.Alterado());
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("6"));

    // Opened again (the typed change discarded), the 9 shows and the 6
    // typed now is stored with an exit of 3.
    FAmbiente->Dialogos->Limpar();
    // The answer has to be queued before the row is opened: the question about unsaved changes
    // comes up inside that call, and the test gets control back only when it has been answered.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    AbrirLinha(f.gridProdutos, 0);
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("9"));
    Digitar(f.edEstoqueAtual, QStringLiteral("6"));
    Clicar(f.btnSalvar);
    // This time the form was loaded with 9, so the change is 6 - 9 = -3 and the typed count itself
    // is stored. The ledger sums to 10 - 1 - 3 = 6.
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), D("6"));
    QCOMPARE(Numero(QStringLiteral("SELECT ESTOQUE FROM PRODUTOS")), D("6"));
    const QList<Movimento> m = Movimentos(QStringLiteral("P1"));
    QCOMPARE(m.last().historico, QStringLiteral("Ajuste pelo cadastro"));
    QCOMPARE(m.last().saida, D("3"));
    QCOMPARE(Numero(QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC")), D("6"));
}

// The rule shown by the rows is applied field by field: a save is refused when both users changed
// the same field to different values since it was loaded. Changes to different fields are merged,
// and the same new value from both is no conflict.
void TestFormProd::camposAlteradosPorOutroUsuario_data()
{
    QTest::addColumn<QString>("sqlOutro");   // what the other user stored meanwhile
    QTest::addColumn<QString>("campo");      // the field this user changes
    QTest::addColumn<QString>("texto");      // and what is typed there
    QTest::addColumn<QString>("recusa");     // the refusal; empty: saved
    QTest::addColumn<QString>("esperado");   // NOME|VALOR|CUSTO|CLASSE stored afterwards

    const QString preco = QStringLiteral("Outro usuário alterou o preço de venda deste produto depois que ele foi carregado. "
                                         "Recarregue o produto e faça a alteração novamente.");
    QTest::newRow("outro mudou o nome, este o preco") << "UPDATE PRODUTOS SET NOME = 'Gel fixador'"
                                                      << "edPrecoVenda" << "11" << "" << "Gel fixador|11|2|null";
    QTest::newRow("outro mudou o preco, este o custo") << "UPDATE PRODUTOS SET VALOR = 12" << "edCusto" << "3" << ""
                                                       << "Gel|12|3|null";
    // Loaded with 10, the other user stored 12 and this one types 11. The stored price is neither
    // the 10 loaded nor the 11 typed, so the save is refused and 12 stays.
    QTest::newRow("os dois mudaram o preco") << "UPDATE PRODUTOS SET VALOR = 12" << "edPrecoVenda" << "11" << preco
                                             << "Gel|12|2|null";
    QTest::newRow("os dois deram o mesmo preco") << "UPDATE PRODUTOS SET VALOR = 11" << "edPrecoVenda" << "11" << ""
                                                 << "Gel|11|2|null";
    QTest::newRow("os dois mudaram o nome") << "UPDATE PRODUTOS SET NOME = 'Gel fixador'" << "edNome" << "Gel forte"
                                            << "Outro usuário alterou o nome deste produto depois que ele foi carregado. "
                                               "Recarregue o produto e faça a alteração novamente."
                                            << "Gel fixador|10|2|null";
    // A sale changes the balance, from 5 to 4 here, but not a field this user is editing, so
    // products being sold can still be given a new price.
    QTest::newRow("uma venda nao impede mudar o preco") << "UPDATE PRODUTOS SET ESTGERAL = ESTGERAL - 1" << "edPrecoVenda"
                                                        << "11" << "" << "Gel|11|2|null";
}

void TestFormProd::camposAlteradosPorOutroUsuario()
{
    QFETCH(QString, sqlOutro);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, recusa);
    QFETCH(QString, esperado);
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("5")});
    TFormProd f;
    f.show();
    // Runs after the form has loaded the product, so the form holds values that are already out of
    // date when the user types.
    Executar(sqlOutro);
    QLineEdit* edit = f.findChild<QLineEdit*>(campo);
    QVERIFY(edit);
    Digitar(edit, texto);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{recusa.isEmpty() ? QStringLiteral("Produto ou serviço salvo com sucesso.") : recusa});
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT NOME, VALOR, CUSTO, CLASSE FROM PRODUTOS")), QStringList{esperado});
    // After a refusal the focus is on the field in conflict and the typed text is still there, so
    // the user can see what has to be entered again after reloading.
    if (!recusa.isEmpty()) {
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(edit));
        QVERIFY(f.Alterado());
        QCOMPARE(edit->text(), texto);
    }
    // No stock was typed: the balance is whatever the other terminal left.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
}

void TestFormProd::camposIntocadosGuardamOValorArmazenado()
{
    // Stored with more decimals than the screen shows, and a group and a
    // supplier the lists do not hold: a save of another field keeps them.
    const int id = InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10.1234"), QStringLiteral("2.0005")});
    // TIPOS and FORNECEDOR are empty in this test, so the codes 77 and 88 match nothing in the
    // combos. The cost and the minimum have more decimals than money or stock edits display.
    Executar(QStringLiteral("UPDATE PRODUTOS SET CUSTO = 1.9876, CLASSE = 77, FORNECEDOR = 88, MINIMO = 0.0004 WHERE ID = ?"), {id});
    TFormProd f;
    f.show();
    // 10.1234 is shown as 10,12 and 2.0005 as 2,001. A save that read every edit back would cut
    // the price to 10.12 and write an adjustment of 0.0005, so fields the user did not touch must
    // keep the stored value.
    QCOMPARE(f.edPrecoVenda->text(), QStringLiteral("10,12"));
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("2,001"));
    // No entry is selected because the list has no group 77. The save has to tell this from a user
    // who chose no group, and keeps the 77.
    QCOMPARE(f.cbGrupo->currentIndex(), -1);
    Digitar(f.edNome, QStringLiteral("Gel fixador"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT NOME, VALOR, CUSTO, CLASSE, FORNECEDOR, MINIMO, ESTGERAL FROM PRODUTOS")),
             QStringList{QStringLiteral("Gel fixador|10.1234|1.9876|77|88|0.0004|2.0005")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
    // A price typed anew is stored as typed.
    FAmbiente->Dialogos->Limpar();
    // Typing in the price gives up its hidden decimals, and 10.5 replaces 10.1234. The cost, still
    // untouched, keeps 1.9876 through this second save as well.
    Digitar(f.edPrecoVenda, QStringLiteral("10,5"));
    Clicar(f.btnSalvar);
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT NOME, VALOR, CUSTO FROM PRODUTOS")),
             QStringList{QStringLiteral("Gel fixador|10.5|1.9876")});
}

void TestFormProd::gravacaoEsperaAVendaERepete()
{
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("10")});
    InserirMovimento(QStringLiteral("P1"), QStringLiteral("Estoque inicial"), QStringLiteral("10"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    Digitar(f.edPrecoVenda, QStringLiteral("11"));
    Digitar(f.edEstoqueAtual, QStringLiteral("12"));
    // Another terminal is posting a sale of the product: it holds the row
    // when "Salvar" is clicked and commits a moment later. The save waits,
    // meets the sale's change, runs again and goes through.
    std::atomic<int> etapa{0}; // 1: the sale holds the row; 2: committed; 3: failed
    QString erro;
    std::thread venda([&] {
        {
            // A Qt database connection may be used only by the thread that created it, so the sale
            // clones the main one under a name of its own. This also gives it a separate
            // transaction, without which there would be no lock to wait for.
            QSqlDatabase b = QSqlDatabase::cloneDatabase(TLOGON::NomeConexao, QStringLiteral("venda_fio"));
            QSqlQuery q(b);
            // The steps run in order and stop at the first that fails: open, start the
            // transaction, lower the balance, add the ledger row. The update is what locks the
            // product's row against the form's save.
            if (!b.open() || !b.transaction()
                || !q.exec(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = ESTGERAL - 1 WHERE CODIGO = 'P1'"))
                || !q.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL) VALUES "
                                          "(GEN_ID(ESTFIC, 1), 'P1', CURRENT_DATE, 'Cli: 1 Valor: 10,00', 1, 1)"))) {
                erro = q.lastError().text() + b.lastError().text();
                etapa = 3;
            } else {
                q.finish();
                // The stage turns to 1 with the transaction still open, and the pause keeps the
                // row locked for 400 ms. That is the time the test has to click "Salvar" and run
                // into the lock.
                etapa = 1;
                QThread::msleep(400);
                etapa = b.commit() ? 2 : 3;
            }
            b.close();
        }
        // The connection and its query live in the inner block, so both are gone at this point; Qt
        // complains that a connection is still in use when it is removed while such objects exist.
        QSqlDatabase::removeDatabase(QStringLiteral("venda_fio"));
    });
    // Waits until the sale either holds the row or has failed. Clicking earlier could let the form
    // save first, and the test would then pass without any conflict between the two.
    while (etapa.load() == 0)
        QThread::msleep(5);
    QVERIFY2(etapa.load() == 1, qPrintable(erro));
    Clicar(f.btnSalvar);
    venda.join();
    // Confirms that the sale did commit, since the sums below count its unit.
    QCOMPARE(etapa.load(), 2);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    // The price typed, and the 2 counted over the 10 on screen added to the
    // 9 the sale left.
    QCOMPARE(Numero(QStringLiteral("SELECT VALOR FROM PRODUTOS")), D("11"));
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")), D("11"));
    // The ledger has the opening 10, the sale's exit of 1 and one entry of 2, which makes 11. An
    // attempt that was run again must not leave its movement twice: that would give 13.
    QCOMPARE(Numero(QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC")), D("11"));
    QCOMPARE(f.edEstoqueAtual->text(), QStringLiteral("11"));
}

void TestFormProd::medioDefinidoSoNaCriacao()
{
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("Tintura"));
    Digitar(f.edCusto, QStringLiteral("10"));
    Clicar(f.btnSalvar);
    QCOMPARE(Numero(QStringLiteral("SELECT MEDIO FROM PRODUTOS")), D("10"));
    QCOMPARE(f.edCustoMedio->text(), QStringLiteral("10,00"));
    QVERIFY(f.edCustoMedio->isReadOnly());
    // The second cost is typed without "+ Novo", because the editor still holds the product just
    // created; this save is a change and not another creation, so MEDIO stays at 10 while CUSTO
    // goes to 20.
    Digitar(f.edCusto, QStringLiteral("20"));
    Clicar(f.btnSalvar);
    QCOMPARE(Numero(QStringLiteral("SELECT CUSTO FROM PRODUTOS")), D("20"));
    QCOMPARE(Numero(QStringLiteral("SELECT MEDIO FROM PRODUTOS")), D("10"));
    QCOMPARE(f.edCustoMedio->text(), QStringLiteral("10,00"));
    QCOMPARE(f.MedioOriginal(), D("10"));
}

void TestFormProd::renomearLevaMovimentosComposicoesEComandas()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("3")});
    // A10 begins with the code being renamed. Its movement must stay where it is, which shows that
    // rows are matched by the whole code and not by its beginning.
    InserirProduto({QStringLiteral("A10"), QStringLiteral("Outro")});
    InserirMovimento(QStringLiteral("A1"), QStringLiteral("Estoque inicial"), QStringLiteral("5"), QStringLiteral("0"));
    InserirMovimento(QStringLiteral("A1"), QStringLiteral("Ajuste pelo cadastro"), QStringLiteral("0"), QStringLiteral("2"));
    InserirMovimento(QStringLiteral("A10"), QStringLiteral("Estoque inicial"), QStringLiteral("1"), QStringLiteral("0"));
    // The kit and the open order refer to the product by its code and not by its ID, so a rename
    // that left them out would have them point to a code that no longer exists.
    Executar(QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT, COMISSAO) VALUES (1, 'K1', 'KIT', 10, 0)"));
    Executar(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', 'A1', 1)"));
    Executar(QStringLiteral("INSERT INTO MESA (ID, CODIGO, QUANT, VALOR, MESA, NOMEP, FUNC) VALUES (1, 'A1', 1, 10, 7, 'Gel', 1)"));

    TFormProd f;
    f.show();
    QCOMPARE(f.edCodigo->text(), QStringLiteral("A1"));
    Digitar(f.edCodigo, QStringLiteral("b2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = 'A1'")), 0);
    // Still two movements: a rename moves the existing rows and writes no adjustment. The balance
    // stays at 3, which is the 5 that came in minus the 2 that went out.
    QCOMPARE(Movimentos(QStringLiteral("B2")).size(), 2);
    QCOMPARE(Movimentos(QStringLiteral("A10")).size(), 1);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODPROD FROM KITPROD")).toString(), QStringLiteral("B2"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM MESA")).toString(), QStringLiteral("B2"));
    // The code taken as original must follow the rename. The ledger is found by code, so the
    // history below, read for the product, would come out empty under A1.
    QCOMPARE(f.CodigoOriginal(), QStringLiteral("B2"));
    QCOMPARE(f.Historico()->Linhas(), 2);
    QCOMPARE(Numero(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'B2'")), D("3"));
}

// An old code in lower case is upper-cased by a save that only meant to change the name. That
// amounts to a rename from "abc" to "ABC", so the movements have to go along although the user
// never touched the code.
void TestFormProd::codigoAntigoMinusculoLevaMovimentos()
{
    InserirProduto({QStringLiteral("abc"), QStringLiteral("Antigo"), QStringLiteral("1"), QStringLiteral("4")});
    InserirMovimento(QStringLiteral("abc"), QStringLiteral("Estoque inicial"), QStringLiteral("4"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    Digitar(f.edNome, QStringLiteral("Antigo 2"));
    // The code edit shows the stored text; saving stores it upper-cased.
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM PRODUTOS")).toString(), QStringLiteral("ABC"));
    QCOMPARE(Movimentos(QStringLiteral("ABC")).size(), 1);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = 'abc'")), 0);
}

void TestFormProd::codigoDuplicadoRecusado()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    const int beta = InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    TFormProd f;
    f.show();
    AbrirLinha(f.gridProdutos, 1);
    QCOMPARE(f.Id(), beta);
    // Typed in lower case, "a1" still collides with A1: the code is compared in the form in which
    // it would be stored.
    Digitar(f.edCodigo, QStringLiteral("a1"));
    Digitar(f.edNome, QStringLiteral("Beta novo"));
    // Leaves the page of the code edit, so that finding tabGeral in front afterwards shows that
    // the refusal brought it back.
    f.pgCadastro->setCurrentWidget(f.tabFiscal);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Já existe outro produto ou serviço com o código informado.")});
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QCOMPARE(f.pgCadastro->currentWidget(), f.tabGeral);
    // The new name was typed in the same save and is not stored either: a refused code stops the
    // whole save, not just its own field.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = ?"), {beta}).toString(), QStringLiteral("Beta"));
    QVERIFY(f.Alterado());

    // A new product under a taken code is refused too; nothing is written.
    FAmbiente->Dialogos->Limpar();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes); // discard the changes above
    Clicar(f.btnNovo);
    Digitar(f.edCodigo, QStringLiteral("B1"));
    Digitar(f.edNome, QStringLiteral("Gama"));
    // The stock of 3 would need an opening movement, so the empty ESTFIC below proves that no part
    // of the new product was written.
    Digitar(f.edEstoqueAtual, QStringLiteral("3"));
    Clicar(f.btnSalvar);
    // The last text is taken because the question about discarding the earlier changes was
    // recorded before it.
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Já existe outro produto ou serviço com o código informado."));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 2);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
    QVERIFY(f.ModoNovo());
}

void TestFormProd::gruposEFornecedores()
{
    // The groups have codes 3 and 5 but IDs 1 and 2, and the supplier has code 12 and ID 1, so the
    // values stored further down show that the code is saved and not the ID.
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (1, 3, 'CABELO', 0, 0)"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (2, 5, 'BARBA', 0, 0)"));
    Executar(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 12, 'DISTRIBUIDORA')"));
    TFormProd f;
    f.show();
    QCOMPARE(f.cbGrupo->count(), 2);
    // BARBA comes first although it was inserted second: the combo is sorted by name. The test
    // therefore picks its entries by text and not by position.
    QCOMPARE(f.cbGrupo->itemText(0), QStringLiteral("BARBA"));
    QCOMPARE(f.cbGrupo->currentIndex(), -1);
    QCOMPARE(f.cbFornecedor->itemText(0), QStringLiteral("(Sem fornecedor)"));
    Clicar(f.btnNovo);
    Digitar(f.edCodigo, QStringLiteral("P1"));
    Digitar(f.edNome, QStringLiteral("Pomada"));
    f.cbGrupo->setCurrentIndex(f.cbGrupo->findText(QStringLiteral("CABELO")));
    f.cbFornecedor->setCurrentIndex(f.cbFornecedor->findText(QStringLiteral("DISTRIBUIDORA")));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CLASSE FROM PRODUTOS")).toInt(), 3);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT FORNECEDOR FROM PRODUTOS")).toInt(), 12);
    QCOMPARE(f.cbGrupo->currentText(), QStringLiteral("CABELO"));

    // A supplier that no longer exists loads as no choice and saves empty.
    Executar(QStringLiteral("DELETE FROM FORNECEDOR"));
    Clicar(f.btnAtualizar);
    // A missing supplier is no selection (-1), which differs from the entry "(Sem fornecedor)" at
    // index 0. Showing it must not count as a change made by the user.
    QCOMPARE(f.cbFornecedor->currentIndex(), -1);
    QVERIFY(!f.Alterado());
    // The supplier is cleared because the user picks this entry. Without that choice the old code
    // would be kept, as camposIntocadosGuardamOValorArmazenado shows.
    f.cbFornecedor->setCurrentIndex(0);
    QVERIFY(f.Alterado());
    Clicar(f.btnSalvar);
    QVERIFY(ValorUnico(QStringLiteral("SELECT FORNECEDOR FROM PRODUTOS")).isNull());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CLASSE FROM PRODUTOS")).toInt(), 3);
}

void TestFormProd::produtoExcluidoPorOutroTerminalFalhaAoSalvar()
{
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel")});
    TFormProd f;
    f.show();
    // The product disappears after it was loaded. The save must fail and not bring it back as a
    // new row, which the count of zero below confirms.
    Executar(QStringLiteral("DELETE FROM PRODUTOS"));
    Digitar(f.edNome, QStringLiteral("Gel 2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar o cadastro.\n"
                                                             "O produto ou serviço selecionado não foi encontrado.")});
    // The title is "Erro", where the refusals of a typed value or a taken code have "Aviso". What
    // was typed stays in the editor here too.
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QVERIFY(f.Alterado());
    QCOMPARE(f.edNome->text(), QStringLiteral("Gel 2"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
}

// Loaded as P1, renamed P1X by another terminal (its rows with it): saved
// with the code it showed, the product would take P1 back and leave its
// ledger rows under P1X. Refused; nothing written.
void TestFormProd::produtoRenomeadoPorOutroTerminalRecusado()
{
    InserirProduto({QStringLiteral("P1"), QStringLiteral("Gel"), QStringLiteral("10"), QStringLiteral("10")});
    InserirMovimento(QStringLiteral("P1"), QStringLiteral("Estoque inicial"), QStringLiteral("10"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    QCOMPARE(f.edCodigo->text(), QStringLiteral("P1"));
    Executar(QStringLiteral("UPDATE PRODUTOS SET CODIGO = 'P1X' WHERE CODIGO = 'P1'"));
    Executar(QStringLiteral("UPDATE ESTFIC SET CODIGO = 'P1X' WHERE CODIGO = 'P1'"));
    // A new stock is typed so that the save would also have a movement to write: 2 more, under a
    // code that the product no longer has.
    Digitar(f.edEstoqueAtual, QStringLiteral("12"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar o cadastro.\n"
                                                             "O produto foi alterado por outro terminal. Recarregue o produto.")});
    QVERIFY(f.Alterado());
    // The new code, the balance of 10 and the single movement are what the other terminal left, so
    // neither the product nor its ledger took anything from this save.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS")), QStringList{QStringLiteral("P1X|10")});
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, ENTRADA, SAIDA FROM ESTFIC")),
             QStringList{QStringLiteral("P1X|10|0")});
}

void TestFormProd::exclusaoApagaProdutoEMovimentos()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa"), QStringLiteral("1"), QStringLiteral("3")});
    InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    InserirMovimento(QStringLiteral("A1"), QStringLiteral("Estoque inicial"), QStringLiteral("5"), QStringLiteral("0"));
    InserirMovimento(QStringLiteral("A1"), QStringLiteral("Ajuste pelo cadastro"), QStringLiteral("0"), QStringLiteral("2"));
    // The movement of B1 is there to survive: deleting A1 must remove its two ledger rows and
    // leave this one, hence the count of 1 below.
    InserirMovimento(QStringLiteral("B1"), QStringLiteral("Estoque inicial"), QStringLiteral("1"), QStringLiteral("0"));
    TFormProd f;
    f.show();
    QCOMPARE(f.edCodigo->text(), QStringLiteral("A1"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente este produto ou serviço?")});
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'A1'")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = 'A1'")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 1);
    // After a deletion the editor is left empty even though B1 is still listed. No neighbour is
    // loaded, so pressing "Excluir" twice cannot delete a second product.
    QCOMPARE(f.Id(), 0);
    QVERIFY(!f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM ITEM"));
    QCOMPARE(f.edNome->text(), QString());
    QVERIFY(!f.btnExcluir->isEnabled());
    QCOMPARE(ColunaDaLista(f, 0), QStringList{QStringLiteral("B1")});
}

void TestFormProd::exclusaoCanceladaNadaMuda()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    TFormProd f;
    f.show();
    // With "No" as the answer the product must stay both in the table and in the editor.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
    QVERIFY(f.Id() > 0);
}

void TestFormProd::exclusaoRecusada_data()
{
    QTest::addColumn<QString>("vinculo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("venda no estoque") << "venda" << "Este produto ou serviço possui vendas registradas e não pode ser excluído.";
    QTest::newRow("linha de servico") << "servico" << "Este produto ou serviço possui vendas registradas e não pode ser excluído.";
    QTest::newRow("item de composicao") << "kit" << "Este produto ou serviço faz parte da composição K7 e não pode ser excluído.";
    // The order is stored as the number 12 and shown with four digits, 0012. The composition, in
    // the row above, is named by its code.
    QTest::newRow("comanda aberta") << "mesa" << "Este produto ou serviço está lançado na comanda 0012, ainda aberta, e não pode ser excluído.";
}

void TestFormProd::exclusaoRecusada()
{
    QFETCH(QString, vinculo);
    QFETCH(QString, mensagem);
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    InserirMovimento(QStringLiteral("A1"), QStringLiteral("Estoque inicial"), QStringLiteral("5"), QStringLiteral("0"));
    // Each link sits in a different table: a ledger row with an NFISCAL, a SERVICO row whose
    // column of the same name holds the product code, a kit item, or an open order. The opening
    // movement alone does not block a deletion, as exclusaoApagaProdutoEMovimentos shows.
    if (vinculo == QLatin1String("venda"))
        InserirMovimento(QStringLiteral("A1"), QStringLiteral("Cli: 1 Valor: 10,00"), QStringLiteral("0"), QStringLiteral("1"), 15);
    else if (vinculo == QLatin1String("servico"))
        Executar(QStringLiteral("INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CONTROLE, SERVICO) VALUES (1, ?, 1, 1, 10, 15, 'A1')"),
                 {QDate(2026, 12, 1)});
    else if (vinculo == QLatin1String("kit"))
        Executar(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K7', 'A1', 2)"));
    else
        Executar(QStringLiteral("INSERT INTO MESA (ID, CODIGO, QUANT, VALOR, MESA) VALUES (1, 'A1', 1, 10, 12)"));
    TFormProd f;
    f.show();
    // No answer is queued, and the refusal is the one text recorded: the links are looked up
    // before the user is asked to confirm.
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
    QVERIFY(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")) >= 1);
    QVERIFY(f.Id() > 0);

    // The rule refuses by itself as well (inside its transaction).
    try {
        // Calls the rule directly, without the check the form makes before its question. It has to
        // refuse with the same message, because a sale may be posted between that check and the
        // deletion.
        ExcluirProduto(Conexao(), f.Id(), QStringLiteral("A1"));
        QFAIL("excluiu um produto em uso");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), mensagem);
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
}

void TestFormProd::delNaListaExclui()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    TFormProd f;
    f.show();
    // Del in an edit is the edit's own key.
    f.edNome->setFocus();
    // With the cursor at the start, Del removes the first letter, so "lfa" shows that the key
    // reached the edit and not the product deletion.
    f.edNome->setCursorPosition(0);
    QTest::keyClick(f.edNome, Qt::Key_Delete);
    QCOMPARE(f.edNome->text(), QStringLiteral("lfa"));
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    // Two answers are queued and used in order: F5 asks about the change made to the name, and Del
    // on the list then asks about the deletion.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes); // discard the change
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes); // delete
    QTest::keyClick(f.edPesquisa, Qt::Key_F5);
    QCOMPARE(f.edNome->text(), QStringLiteral("Alfa"));
    // The same key now goes to the list, where it means deleting the loaded product. The reload by
    // F5 has brought the stored name back first, so no unsaved change is in the way.
    f.gridProdutos->setFocus();
    QTest::keyClick(f.gridProdutos, Qt::Key_Delete);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Deseja excluir definitivamente este produto ou serviço?"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
    QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM ITEM"));
}

void TestFormProd::delSemProdutoCarregadoAvisa()
{
    TFormProd f;
    f.show();
    f.gridProdutos->setFocus();
    QTest::keyClick(f.gridProdutos, Qt::Key_Delete);
    // The key works even though "Excluir" is disabled when nothing is loaded, so this path needs a
    // message of its own instead of the question.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Selecione um produto ou serviço para excluir.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));
}

void TestFormProd::pesquisaRecarregaUmaVezAposPausa()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    const int beta = InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    InserirProduto({QStringLiteral("XB"), QStringLiteral("Gama")});
    TFormProd f;
    f.show();
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("bet"));
    QVERIFY(f.tmrPesquisa->isActive());
    // Three keys were typed and nothing has been loaded yet: each key restarts the pause, and the
    // list is read once when it runs out.
    QCOMPARE(recargas.count(), 0);
    QTRY_COMPARE(recargas.count(), 1);
    // Waits longer than the 350 ms of the timer, so a second reload left pending by one of the
    // keys would show up in the count.
    QTest::qWait(500);
    QCOMPARE(recargas.count(), 1);
    QVERIFY(!f.tmrPesquisa->isActive());
    QCOMPARE(ColunaDaLista(f, 0), QStringList{QStringLiteral("B1")});
    // The first product found is also loaded into the editor, as when the form opens.
    QCOMPARE(f.Id(), beta);

    // The code is searched too, without regard to case.
    f.edPesquisa->clear();
    // Clearing the edit and typing both keys fall within one pause, so the count rises by one,
    // from 1 to 2. The product found is named Gama, which does not contain "xb", so the match can
    // come from its code alone.
    QTest::keyClicks(f.edPesquisa, QStringLiteral("xb"));
    QTRY_COMPARE(recargas.count(), 2);
    QCOMPARE(ColunaDaLista(f, 0), QStringList{QStringLiteral("XB")});

    // Nothing found: the editor is left empty.
    QTest::keyClicks(f.edPesquisa, QStringLiteral("zzz"));
    // The edit was not cleared, so the text searched for is "xbzzz". An empty result also empties
    // the editor, where keeping the last product would show one that is not in the list.
    QTRY_COMPARE(recargas.count(), 3);
    QCOMPARE(f.Lista()->Linhas(), 0);
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum item encontrado."));
    QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM ITEM"));
    QCOMPARE(f.Id(), 0);
}

void TestFormProd::filtroDeTipo()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Prod Interno")});
    TFormProd f;
    f.show();
    QCOMPARE(f.cbFiltroTipo->currentText(), QStringLiteral("Todos"));
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    f.cbFiltroTipo->setCurrentIndex(f.cbFiltroTipo->findText(QStringLiteral("Prod Interno")));
    // The filter waits for the same kind of pause as the search: right after the choice nothing
    // has been reloaded.
    QCOMPARE(recargas.count(), 0);
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 0), QStringList{QStringLiteral("B1")});
    f.cbFiltroTipo->setCurrentIndex(f.cbFiltroTipo->findText(QStringLiteral("Vendas")));
    QTRY_COMPARE(recargas.count(), 2);
    QCOMPARE(ColunaDaLista(f, 0), QStringList{QStringLiteral("A1")});
}

void TestFormProd::descarteRecusadoMantemEditor()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    TFormProd f;
    f.show();
    Digitar(f.edNome, QStringLiteral("Alfa alterado"));
    QVERIFY(f.Alterado());
    // The label follows the name as it is typed, before any save.
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: Alfa alterado"));
    const int antes = f.CarregamentosLista();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    // The timer is watched here and not ListaCarregada, since a refused discard means that the
    // list is not loaded and that signal would never arrive.
    QSignalSpy tique(f.tmrPesquisa, &QTimer::timeout);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("beta"));
    QTRY_COMPARE(tique.count(), 1);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    // The question comes before the query: after "Não" the load counter has not moved, and the
    // list keeps its two rows although the search edit already says "beta".
    QCOMPARE(f.CarregamentosLista(), antes);
    QCOMPARE(f.edNome->text(), QStringLiteral("Alfa alterado"));
    QVERIFY(f.Alterado());
    QCOMPARE(f.Lista()->Linhas(), 2);

    // "+ Novo" and opening another row ask too; Não keeps the content.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnNovo);
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    AbrirLinha(f.gridProdutos, 1);
    // One question for the search, one for "+ Novo" and one for the other row. A refusal does not
    // silence the next question.
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 3);
    QCOMPARE(f.edNome->text(), QStringLiteral("Alfa alterado"));
    QVERIFY(!f.ModoNovo());
}

void TestFormProd::descarteAceitoCarregaPesquisa()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    const int beta = InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    TFormProd f;
    f.show();
    Digitar(f.edNome, QStringLiteral("Alfa alterado"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("beta"));
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(f.Id(), beta);
    QVERIFY(!f.Alterado());
    // Discarding must not store: the typed name is gone from the editor, and the table still has
    // the old one.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = 'A1'")).toString(), QStringLiteral("Alfa"));
}

void TestFormProd::fecharComNovoNaoSalvoPergunta()
{
    TFormProd f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("Rascunho"));
    // The same button is pressed twice with different answers: "Não" keeps the window open with
    // the draft, "Sim" closes it, and in neither case is the product stored.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnFechar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QVERIFY(f.isVisible());
    QCOMPARE(f.edNome->text(), QStringLiteral("Rascunho"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnFechar);
    QVERIFY(!f.isVisible());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
}

void TestFormProd::escFechaPelaPergunta()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    TFormProd f;
    f.show();
    Digitar(f.edNome, QStringLiteral("Alfa 2"));
    // Esc must go through the same question as the close button. Closing directly, as a plain
    // dialog does on this key, would lose the new name without a word.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 2);

    // A clean editor closes without a question.
    TFormProd g;
    g.show();
    // Removes the two questions recorded for the first form, so that the empty record checked
    // below speaks for the second one alone.
    FAmbiente->Dialogos->Limpar();
    QTest::keyClick(g.gridProdutos, Qt::Key_Escape);
    QVERIFY(!g.isVisible());
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestFormProd::atalhosDoTeclado()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    TFormProd f;
    f.show();
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Salvar: Ctrl+S  |  Novo: Ctrl+N  |  Atualizar: F5"));
    // The shortcuts are sent to whichever edit has the focus, the search edit here and the code
    // edit further down, and must work from there.
    QTest::keyClick(f.edPesquisa, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // The name is typed straight away because Ctrl+N has already put the focus on it.
    QTest::keyClicks(f.edNome, QStringLiteral("Novo item"));
    Digitar(f.edCodigo, QStringLiteral("N1"));
    QTest::keyClick(f.edCodigo, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto ou serviço salvo com sucesso.")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'N1'")), 1);
    QVERIFY(!f.ModoNovo());

    // Enter in an edit presses the default button "Salvar".
    Digitar(f.edNome, QStringLiteral("Novo item 2"));
    // Pressed in a single-line edit, Enter saves the product; in the list the same key opens the
    // selected row, as abrirPorEnterEDuploClique shows.
    QTest::keyClick(f.edNome, Qt::Key_Return);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = 'N1'")).toString(), QStringLiteral("Novo item 2"));

    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    // One key press makes one reload. The product N1 stays in the editor although another one
    // comes first in the list, because a refresh returns to the loaded product.
    QCOMPARE(f.CarregamentosLista(), antes + 1);
    QCOMPARE(f.edNome->text(), QStringLiteral("Novo item 2"));
}

void TestFormProd::abrirPorEnterEDuploClique()
{
    InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    const int beta = InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    const int gama = InserirProduto({QStringLiteral("C1"), QStringLiteral("Gama")});
    TFormProd f;
    f.show();
    // The mouse positions below come from the rectangles of the rows, which are final once the
    // window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    SelecionarLinha(f.gridProdutos, 1);
    QCOMPARE(f.edNome->text(), QStringLiteral("Alfa")); // moving in the list loads nothing
    // Selecting a row and opening it are separate steps, so moving with the arrows raises no
    // question about unsaved changes; Enter is what loads the selected row.
    QTest::keyClick(f.gridProdutos, Qt::Key_Return);
    QCOMPARE(f.Id(), beta);
    const QModelIndex indice = f.gridProdutos->model()->index(2, 1);
    const QPoint ponto = f.gridProdutos->visualRect(indice).center();
    // The events go to the viewport and not to the table itself, because visualRect() gives its
    // coordinates relative to the viewport; sent to the table they would be off by the headers.
    QTest::mouseClick(f.gridProdutos->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(f.gridProdutos->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(f.Id(), gama);
    QCOMPARE(f.edNome->text(), QStringLiteral("Gama"));
}

void TestFormProd::atualizarListaReleCadastro()
{
    const int alfa = InserirProduto({QStringLiteral("A1"), QStringLiteral("Alfa")});
    const int beta = InserirProduto({QStringLiteral("B1"), QStringLiteral("Beta")});
    TFormProd f;
    f.show();
    AbrirLinha(f.gridProdutos, 1);
    QCOMPARE(f.Id(), beta);
    // Another terminal renames it and adds a product.
    Executar(QStringLiteral("UPDATE PRODUTOS SET NOME = 'Beta B' WHERE ID = ?"), {beta});
    // The new product is named "Aaa" and goes to the top, which moves the loaded one from the
    // second row to the third.
    InserirProduto({QStringLiteral("C1"), QStringLiteral("Aaa")});
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Lista()->Linhas(), 3);
    // The refresh finds the product by its ID, since both its name and its row have changed, and
    // reads its fields again. Going by position would load Alfa here.
    QCOMPARE(f.Id(), beta);
    QCOMPARE(f.edNome->text(), QStringLiteral("Beta B"));

    // The loaded product was deleted meanwhile: the first row is loaded.
    Executar(QStringLiteral("DELETE FROM PRODUTOS WHERE ID = ?"), {beta});
    Clicar(f.btnAtualizar);
    // With the loaded product gone, the form falls back to the first row by name, as on opening.
    // This differs from a deletion made in the form itself, which leaves the editor empty.
    QCOMPARE(f.edNome->text(), QStringLiteral("Aaa"));
    Q_UNUSED(alfa);
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots. The moc file
// included next holds the meta-object code of the class; since the class is declared in a source
// file and not in a header, the program would not link without it.
QTEST_MAIN(TestFormProd)
#include "test_formprod.moc"
