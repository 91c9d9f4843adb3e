// The product groups registration, driven as a user drives it, with the
// rows of TIPOS and the products' groups (PRODUTOS.CLASSE) checked
// afterwards.
#include "core/banco/banco.h"
#include "core/base/relogio.h"
#include "registrations/formprod.h"
#include "registrations/formtipos.h"
#include "registrations/grupos.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// Runs the groups screen against a new test database per test and compares what the form shows
// with what TIPOS and PRODUTOS hold. Tests that need rows insert them by plain SQL before building
// the form, because its constructor or show loads the list and picks the group to edit. Input then
// goes through the widgets, and the environment's Dialogos records the message boxes and supplies
// their answers. A few tests also call GravarGrupo or ExcluirGrupo directly, to show that the rule
// holds without the form in front of it.
class TestFormTipos : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoPrimeiroGrupoPorNome();
    void abreEmModoNovoComCodigo1();
    void novoGrupoMostraQuantEValorZero();
    void validacao_data();
    void validacao();
    void nomeCortadoEm20();
    void trocaDeCodigoLevaProdutos();
    void salvarSemTrocarCodigoNaoMexeNosProdutos();
    void trocaDeCodigoComFalhaNaoMudaNada();
    void doisTerminaisComOMesmoCodigo();
    void grupoExcluidoPorOutroTerminalFalhaAoSalvar();
    void exclusaoDeGrupoEmUsoRecusada();
    void exclusaoDeGrupoSemProdutosPergunta();
    void exclusaoDoUltimoAbreNovo();
    void pesquisa_data();
    void pesquisa();
    void teclas();
    void larguraDaLista_data();
    void larguraDaLista();
    void atualizarComListaVaziaMantemEditor();

private:
    // Rebuilt by init and released by cleanup, so no rows, recorded dialogs or queued answers pass
    // from one test to the next. The forms are locals of the test functions and are therefore
    // destroyed before it.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Stores the group without passing through GravarGrupo, so nothing is trimmed, cut or checked for
// duplicates. Quantity and value are bound as text with a decimal point, such as 1234.5, and the
// database converts them. Returns the row's ID, which is separate from codigo: tests compare it
// with the form's Id(), and codigo with CodigoOriginal().
int InserirGrupo(int codigo, const QString& nome, const QString& quant = QStringLiteral("0"),
                 const QString& valor = QStringLiteral("0"))
{
    // Taken before the insert so that the same number can be both stored and handed back.
    const int id = ProximoId(QStringLiteral("TIPOS"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (?, ?, ?, ?, ?)"),
             {id, codigo, nome, quant, valor});
    return id;
}

// The code doubles as the product's name. classe takes the group's CODIGO, not its ID; that link
// by code is why renumbering a group has to rewrite its products.
void InserirProduto(const QString& codigo, int classe)
{
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, TIPOPROD, VALOR) "
                            "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, 'UN', 'Vendas', 1)"),
             {codigo, codigo, classe});
}

// Flattens the product-to-group links into one string ordered by product code, for example
// P1:30|P2:30|P3:4, so a single comparison covers both the products that should move and those
// that should stay. With no products it is empty.
QString Classes()
{
    QStringList r;
    QSqlQuery q = Executar(QStringLiteral("SELECT CODIGO, CLASSE FROM PRODUTOS ORDER BY CODIGO"));
    while (q.next())
        r << q.value(0).toString().trimmed() + QLatin1Char(':') + q.value(1).toString();
    return r.join(QLatin1Char('|'));
}

const QString Salvo = QStringLiteral("Grupo salvo com sucesso.");

} // namespace

using namespace ApoioCadastro;

// Qt Test calls this before each test function, and again for each data row of validacao, pesquisa
// and larguraDaLista.
void TestFormTipos::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

// Qt Test also runs this after a failed check, since QCOMPARE merely returns from the test
// function.
void TestFormTipos::cleanup()
{
    FAmbiente.reset();
}

void TestFormTipos::abreNoPrimeiroGrupoPorNome()
{
    // TINTURAS goes in first, so finding BARBA in row 0 shows that the list does not follow
    // insertion order.
    InserirGrupo(9, QStringLiteral("TINTURAS"), QStringLiteral("1234.5"), QStringLiteral("2500.5"));
    const int barba = InserirGrupo(3, QStringLiteral("BARBA"));
    TFormTipos f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormTipos"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Grupos e famílias"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Grupos e famílias"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Organize produtos e serviços para facilitar pesquisas, vendas e relatórios"));
    QCOMPARE(f.gridGrupos->objectName(), QStringLiteral("gridGrupos"));
    QCOMPARE(f.gridGrupos->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓD."));
    QCOMPARE(f.gridGrupos->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("GRUPO / FAMÍLIA"));
    QCOMPARE(f.gridGrupos->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("QUANT."));
    QCOMPARE(f.gridGrupos->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
    QCOMPARE(ColunaDaLista(f, 1), QStringList({QStringLiteral("BARBA"), QStringLiteral("TINTURAS")}));
    // Row 1 is TINTURAS. Its code 9 is padded to six digits, the quantity 1234.5 keeps just the
    // decimals it has, and the value 2500.5 is filled out to two.
    QCOMPARE(f.Lista()->Texto(1, 0), QStringLiteral("000009"));
    QCOMPARE(f.Lista()->Texto(1, 2), QStringLiteral("1.234,5"));
    QCOMPARE(f.Lista()->Texto(1, 3), QStringLiteral("2.500,50"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Duplo clique ou Enter para abrir o grupo selecionado."));
    QCOMPARE(f.btnNovo->text(), QStringLiteral("Novo"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Esc"));
    // The mode label and the shortcuts sit in the header.
    QVERIFY(f.pnlHeader->isAncestorOf(f.lblModo));
    QVERIFY(f.pnlHeader->isAncestorOf(f.lblAtalhos));
    QCOMPARE(f.Id(), barba);
    QCOMPARE(f.CodigoOriginal(), 3);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000003"));
    QCOMPARE(f.edNome->text(), QStringLiteral("BARBA"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando BARBA"));
    // Nothing has been edited yet, so there is nothing to save, while a stored group is loaded and
    // can be deleted.
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
    // Asks the form for its own focus child instead of asking the application, so the check does
    // not depend on the window being active on the desktop.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
}

void TestFormTipos::abreEmModoNovoComCodigo1()
{
    TFormTipos f;
    f.show();
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    // Zero stands for "no stored code yet"; once a group is loaded or saved this holds the code it
    // has in the table.
    QCOMPARE(f.CodigoOriginal(), 0);
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo grupo"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum grupo encontrado."));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(!f.btnExcluir->isEnabled());
}

void TestFormTipos::novoGrupoMostraQuantEValorZero()
{
    InserirGrupo(4, QStringLiteral("BARBA"));
    TFormTipos f;
    f.show();
    Clicar(f.btnNovo);
    // One above the highest code in use: 4 is taken, so 5 is proposed.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000005"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // Typed in lower case with blanks around it; the row checked below must hold CABELO,
    // upper-cased and trimmed.
    QTest::keyClicks(f.edNome, QStringLiteral(" cabelo "));
    QVERIFY(f.btnSalvar->isEnabled());
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    // QUANT = 0 and VALOR = 0 would not match NULL, so a count of 1 proves that real zeros were
    // written.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = 5 AND NOME = 'CABELO' AND QUANT = 0 AND VALOR = 0")), 1);
    // After the save the list has to be positioned on the new row, whichever place its name gives
    // it.
    const int linha = f.gridGrupos->currentIndex().row();
    QCOMPARE(f.Lista()->IdDaLinha(linha), f.Id());
    QCOMPARE(f.Lista()->Texto(linha, 1), QStringLiteral("CABELO"));
    QCOMPARE(f.Lista()->Texto(linha, 2), QStringLiteral("0"));
    QCOMPARE(f.Lista()->Texto(linha, 3), QStringLiteral("0,00"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando CABELO"));
    QCOMPARE(f.CodigoOriginal(), 5);
    QVERIFY(!f.btnSalvar->isEnabled());
}

// campo is the object name of the edit to fill, and also the one that must have the focus after
// the refusal. "000" is refused because it reads as zero, and 7 because validacao stores a group
// with that code first.
void TestFormTipos::validacao_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("codigo vazio") << "edCodigo" << "" << "Informe um código válido.";
    QTest::newRow("codigo zero") << "edCodigo" << "000" << "Informe um código válido.";
    QTest::newRow("codigo de outro grupo") << "edCodigo" << "7" << "Este código já está sendo usado por outro grupo.";
    QTest::newRow("nome vazio") << "edNome" << "  " << "Informe o nome do grupo.";
}

void TestFormTipos::validacao()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    InserirGrupo(7, QStringLiteral("OUTRO"));
    TFormTipos f;
    f.show();
    Clicar(f.btnNovo);
    // A valid name, together with the proposed code 8, leaves the field under test as the sole
    // reason for refusal. The blank-name row overwrites this text.
    Digitar(f.edNome, QStringLiteral("NOVO"));
    auto* w = f.findChild<QLineEdit*>(campo);
    QVERIFY(w);
    Digitar(w, texto);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(w));
    // Just the group inserted at the start; the refused one left no row.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
    QVERIFY(f.ModoNovo());
}

// The limit is kept in two places: the edit stops at 20 characters while typing, and GravarGrupo
// cuts text that never went through the edit.
void TestFormTipos::nomeCortadoEm20()
{
    TFormTipos f;
    f.show();
    QTest::keyClicks(f.edNome, QStringLiteral("coloracao e mechas especiais"));
    QCOMPARE(f.edNome->text(), QStringLiteral("COLORACAO E MECHAS E"));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM TIPOS")).toString(), QStringLiteral("COLORACAO E MECHAS E"));
    // The rule cuts whatever reaches it.
    const int id = GravarGrupo(Conexao(), 0, 2, QStringLiteral("  abcdefghijklmnopqrstuvwxyz  "));
    // Blanks go before the cut: a to t are 20 letters, whereas cutting first would have left 18.
    // The case is unchanged here, so upper-casing belongs to the form.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM TIPOS WHERE ID = ?"), {id}).toString(),
             QStringLiteral("abcdefghijklmnopqrst"));
}

void TestFormTipos::trocaDeCodigoLevaProdutos()
{
    const int grupo = InserirGrupo(3, QStringLiteral("CABELO"));
    InserirGrupo(4, QStringLiteral("UNHAS"));
    InserirProduto(QStringLiteral("P1"), 3);
    InserirProduto(QStringLiteral("P2"), 3);
    // A product of another group, which must keep its 4 when group 3 becomes 30.
    InserirProduto(QStringLiteral("P3"), 4);
    TFormTipos f;
    f.show();
    QCOMPARE(f.Id(), grupo);
    Digitar(f.edCodigo, QStringLiteral("30"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(Contar(QStringLiteral("SELECT CODIGO FROM TIPOS WHERE ID = ?"), {grupo}), 30);
    QCOMPARE(Classes(), QStringLiteral("P1:30|P2:30|P3:4"));
    // The form must take the new code as its original one, or the next save would start from a
    // code that no longer exists.
    QCOMPARE(f.CodigoOriginal(), 30);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000030"));

    // The product screen shows the group under its name as before.
    FAmbiente->Dialogos->Limpar();
    // Opens on P1, whose CLASSE is now 30, and has to find CABELO through that new code.
    TFormProd produtos;
    QCOMPARE(produtos.edCodigo->text(), QStringLiteral("P1"));
    QCOMPARE(produtos.cbGrupo->currentText(), QStringLiteral("CABELO"));
}

void TestFormTipos::salvarSemTrocarCodigoNaoMexeNosProdutos()
{
    InserirGrupo(3, QStringLiteral("CABELO"));
    InserirProduto(QStringLiteral("P1"), 3);
    Executar(QStringLiteral("CREATE GENERATOR TESTE_ALTERACOES"));
    // The trigger fires once per updated product row, even if the values stay the same, so it
    // exposes a needless update that comparing the rows would miss. N just receives the result of
    // GEN_ID.
    Executar(QStringLiteral("CREATE TRIGGER TESTE_CONTA_PRODUTOS FOR PRODUTOS AFTER UPDATE AS "
                            "DECLARE N BIGINT; BEGIN N = GEN_ID(TESTE_ALTERACOES, 1); END"));
    TFormTipos f;
    f.show();
    Digitar(f.edNome, QStringLiteral("CABELOS"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM TIPOS")).toString(), QStringLiteral("CABELOS"));
    // A step of 0 reads the generator without advancing it. The name-only save must have left it
    // at 0.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT GEN_ID(TESTE_ALTERACOES, 0) FROM RDB$DATABASE")).toInt(), 0);
    Digitar(f.edCodigo, QStringLiteral("8"));
    Clicar(f.btnSalvar);
    // Changing the code from 3 to 8 touches the one product once.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT GEN_ID(TESTE_ALTERACOES, 0) FROM RDB$DATABASE")).toInt(), 1);
    QCOMPARE(Classes(), QStringLiteral("P1:8"));
}

void TestFormTipos::trocaDeCodigoComFalhaNaoMudaNada()
{
    const int grupo = InserirGrupo(3, QStringLiteral("CABELO"));
    InserirProduto(QStringLiteral("P1"), 3);
    // Makes the save fail halfway: TIPOS accepts code 30, but moving P1 to class 30 breaks the
    // constraint. The existing class 3 satisfies it, so the constraint itself can be added.
    Executar(QStringLiteral("ALTER TABLE PRODUTOS ADD CONSTRAINT CK_TESTE_CLASSE CHECK (CLASSE < 10)"));
    TFormTipos f;
    f.show();
    Digitar(f.edCodigo, QStringLiteral("30"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    const QString texto = FAmbiente->Dialogos->Registros().last().texto;
    // Only the start is compared, because the database's own error text follows it.
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível salvar o grupo.\n")), qPrintable(texto));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    // The group's new code must be undone along with the products' change; otherwise P1 would
    // point at a code that no group has.
    QCOMPARE(Contar(QStringLiteral("SELECT CODIGO FROM TIPOS WHERE ID = ?"), {grupo}), 3);
    QCOMPARE(Classes(), QStringLiteral("P1:3"));
    // The typed code stays pending, so the user can correct it and save again.
    QVERIFY(f.Alterado());
}

void TestFormTipos::doisTerminaisComOMesmoCodigo()
{
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    TFormTipos f;
    f.show();
    Digitar(f.edNome, QStringLiteral("CABELO"));
    // A failed check in here returns from the lambda, not from the test function.
    DentroDeTransacao(b.Db(), [&] {
        // B is offered code 1 before the form saves its group under that same code.
        QCOMPARE(ProximoCodigoGrupo(b.Db()), 1);
        Clicar(f.btnSalvar);
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
        try {
            // B still uses the 1 it was offered. The refusal carries the same message as the
            // form's own check and names the field at fault.
            GravarGrupo(b.Db(), 0, 1, QStringLiteral("UNHAS"));
            QFAIL("dois grupos com o mesmo código");
        } catch (const RecusaCadastro& r) {
            QCOMPARE(r.Mensagem(), QStringLiteral("Este código já está sendo usado por outro grupo."));
            QCOMPARE(r.Campo(), QStringLiteral("edCodigo"));
        }
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
    });
}

void TestFormTipos::grupoExcluidoPorOutroTerminalFalhaAoSalvar()
{
    InserirGrupo(1, QStringLiteral("CABELO"));
    TFormTipos f;
    f.show();
    // Removes the row behind the form's back while its editor still holds it.
    Executar(QStringLiteral("DELETE FROM TIPOS"));
    Digitar(f.edNome, QStringLiteral("CABELOS"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar o grupo.\nO grupo selecionado não foi encontrado.")});
    // The save must not bring the deleted group back as a new row.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 0);
}

void TestFormTipos::exclusaoDeGrupoEmUsoRecusada()
{
    const int grupo = InserirGrupo(3, QStringLiteral("CABELO"));
    InserirProduto(QStringLiteral("P1"), 3);
    TFormTipos f;
    f.show();
    Clicar(f.btnExcluir);
    // The notice is the only dialog: a group in use is refused before any confirmation is asked.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Este grupo está sendo usado por produtos e não pode ser excluído.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
    try {
        // Called without the form, to show that the deletion rule itself refuses, not just the
        // button.
        ExcluirGrupo(Conexao(), grupo);
        QFAIL("excluiu um grupo em uso");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), QStringLiteral("Este grupo está sendo usado por produtos e não pode ser excluído."));
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
}

void TestFormTipos::exclusaoDeGrupoSemProdutosPergunta()
{
    InserirGrupo(3, QStringLiteral("BARBA"));
    const int unhas = InserirGrupo(4, QStringLiteral("UNHAS"));
    // The product belongs to UNHAS, so BARBA, the group the form opens on, is free to be deleted
    // even though products exist.
    InserirProduto(QStringLiteral("P1"), 4);
    TFormTipos f;
    f.show();
    // The answer has to be set before the click, because the box opens and closes while the click
    // is being handled.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente este grupo?")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 2);
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
    // With BARBA gone the editor moves on to the remaining group.
    QCOMPARE(f.Id(), unhas);
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando UNHAS"));
}

void TestFormTipos::exclusaoDoUltimoAbreNovo()
{
    InserirGrupo(6, QStringLiteral("BARBA"));
    TFormTipos f;
    f.show();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 0);
    QVERIFY(f.ModoNovo());
    // The numbering starts again at 1 because the table is empty.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo grupo"));
}

void TestFormTipos::pesquisa_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("nome sem caixa") << "cab" << QStringList{"CABELO", "CABELO 12"};
    // Digits alone search both ways: "CABELO 12" matches by name, although its code is 2, and
    // UNHAS matches by its code 12.
    QTest::newRow("codigo inteiro") << "12" << QStringList{"CABELO 12", "UNHAS"};
    // Trimmed and read as a number this is code 12; as text, "0012" occurs in no name.
    QTest::newRow("codigo com brancos e zeros") << " 0012 " << QStringList{"UNHAS"};
    // The letters keep this from being read as code 12, and no name contains the whole text.
    QTest::newRow("texto com digitos nao e codigo") << "cod 12" << QStringList{};
    QTest::newRow("nada") << "zzz" << QStringList{};
}

void TestFormTipos::pesquisa()
{
    QFETCH(QString, busca);
    QFETCH(QStringList, nomes);
    InserirGrupo(12, QStringLiteral("UNHAS"));
    InserirGrupo(1, QStringLiteral("CABELO"));
    InserirGrupo(2, QStringLiteral("CABELO 12"));
    TFormTipos f;
    f.show();
    // Created after show, so the initial load is not counted.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, busca);
    // The search runs on a timer, not within the keystroke, so the test waits for the reload
    // before reading the list.
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 1), nomes);
    if (nomes.isEmpty()) {
        QVERIFY(f.ModoNovo());
        // The next code comes from the whole table, whose highest is 12, and not from the empty
        // filtered list.
        QCOMPARE(f.edCodigo->text(), QStringLiteral("000013"));
    } else {
        QCOMPARE(f.edNome->text(), nomes.first());
    }
}

void TestFormTipos::teclas()
{
    InserirGrupo(1, QStringLiteral("CABELO"));
    TFormTipos f;
    f.show();
    f.edPesquisa->setText(QStringLiteral("ca"));
    // Setting the text starts the delayed search; left running, it could reload the list in the
    // middle of the count below.
    f.tmrPesquisa->stop();
    QTest::keyClick(f.edNome, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QCOMPARE(f.edPesquisa->selectedText(), QStringLiteral("ca"));

    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    // F5 is not a shortcut on this screen: the list must not be loaded again.
    QCOMPARE(f.CarregamentosLista(), antes);
    f.gridGrupos->setFocus();
    QTest::keyClick(f.gridGrupos, Qt::Key_Delete);
    // Delete on the list neither asks nor deletes; a dialog here would mean that the key reached
    // the deletion.
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());

    QTest::keyClick(f.gridGrupos, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000002"));
    QTest::keyClicks(f.edNome, QStringLiteral("unhas"));
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = 2 AND NOME = 'UNHAS'")), 1);

    // Enter in an edit presses "Salvar".
    Digitar(f.edNome, QStringLiteral("UNHAS E PES"));
    QTest::keyClick(f.edNome, Qt::Key_Return);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE NOME = 'UNHAS E PES'")), 1);

    // Esc with changes asks; Sim closes.
    Digitar(f.edNome, QStringLiteral("X"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?"));
}

// Half of a 600-wide form is at most 300, below the minimum of 340; half of 1100 is about 550,
// above the maximum of 460.
void TestFormTipos::larguraDaLista_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("esperada");
    QTest::newRow("estreita fica no minimo") << 600 << 340;
    QTest::newRow("larga fica no maximo") << 1100 << 460;
}

void TestFormTipos::larguraDaLista()
{
    QFETCH(int, largura);
    QFETCH(int, esperada);
    TFormTipos f;
    f.show();
    f.resize(largura, 501);
    QCOMPARE(f.splitLista->sizes().first(), esperada);
    // In between, half of the body.
    f.resize(820, 501);
    // Measured from the body's contents, so its margins are already taken off.
    const int metade = f.pnlBody->contentsRect().width() / 2;
    // Makes sure that 820 really lands between the limits; otherwise the next check could pass or
    // fail because of a limit and say nothing about the half.
    QVERIFY(metade > 340 && metade < 460);
    QCOMPARE(f.splitLista->sizes().first(), metade);
}

// Unlike a search that finds nothing, which switches to a new group, a refresh that comes back
// empty leaves the editor on what it was showing.
void TestFormTipos::atualizarComListaVaziaMantemEditor()
{
    const int id = InserirGrupo(1, QStringLiteral("CABELO"));
    TFormTipos f;
    f.show();
    Executar(QStringLiteral("DELETE FROM TIPOS"));
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Lista()->Linhas(), 0);
    QCOMPARE(f.Id(), id);
    QCOMPARE(f.edNome->text(), QStringLiteral("CABELO"));
}

// Supplies a main that creates the application object the widgets need and then runs the private
// slots.
QTEST_MAIN(TestFormTipos)
#include "test_formtipos.moc"
