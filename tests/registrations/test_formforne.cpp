// The supplier registration, driven as a user drives it, with the rows of
// FORNECEDOR, and of the products and payables that refer to a supplier,
// checked afterwards.
#include "core/banco/banco.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "registrations/formforne.h"
#include "registrations/fornecedores.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// Drives the supplier form through clicks and keys against a database, then compares the recorded
// dialogs, the form's widgets and the table rows. A test usually inserts its rows by SQL before
// building the form, because opening it loads the list and the first supplier; rows changed after
// show() stand for another terminal's work. The helpers below write those rows and read columns
// back as text. FAmbiente is the shared state: init() builds it with a fixed clock and operator,
// cleanup() drops it, and its Dialogos both answers message boxes and keeps what they said.
class TestFormForne : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds init() and cleanup() by name and runs them around each test function, and
    // around each data row of the table-driven ones, so a row starts from a fresh environment.
    void init();
    void cleanup();

    void abreNoPrimeiroFornecedorPorNome();
    void abreEmModoNovoSemFornecedores();
    void novoFornecedorGravaAsColunas();
    void codigoSugeridoPodeSerTrocado();
    // The _data suffix ties this slot to validacao(): Qt Test calls it first and then runs
    // validacao() once per row. Renaming one without the other breaks the pair.
    void validacao_data();
    void validacao();
    void ufVaziaAceita();
    void salvarSoComAlteracaoMasCtrlSSalva();
    void trocaDeCodigoLevaProdutosEContas();
    void trocaDeCodigoComFalhaNaoMudaNada();
    void salvarSemTrocarCodigoNaoMexeNosProdutos();
    void doisTerminaisComOMesmoCodigo();
    void fornecedorExcluidoPorOutroTerminalFalhaAoSalvar();
    void exclusaoCarregaOPrimeiro();
    void exclusaoDoUltimoAbreNovo();
    void exclusaoEmModoNovoNadaFaz();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void pesquisa_data();
    void pesquisa();
    void teclas();
    void atualizarComListaVaziaMantemEditor();
    void descarteRecusadoMantemEditor();

private:
    // Outlives the form in a test, since the form is a local that is gone before cleanup() resets
    // this pointer.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// One FORNECEDOR row to insert. codigo is the number that products and payables refer to; the
// row's ID is not a field here because InserirFornecedor() allocates it.
struct FornecedorTeste {
    // The trailing fields may be left out: they stay empty.
    FornecedorTeste(int codigo_, QString nome_, QString cidade_ = {}, QString fone_ = {}, QString fax_ = {},
                    QString cnpj_ = {})
        : codigo(codigo_), nome(std::move(nome_)), cidade(std::move(cidade_)), fone(std::move(fone_)),
          fax(std::move(fax_)), cnpj(std::move(cnpj_))
    {
    }
    int codigo = 0;
    QString nome;
    QString cidade;
    QString fone;
    QString fax;
    QString cnpj;
};

// Returns the new ID, not the code. Tests keep it to compare with f.Id() and to read the row back
// after its code has changed. Columns left out here, such as ESTADO and OPERADOR, get no value
// from this insert.
int InserirFornecedor(const FornecedorTeste& f)
{
    const int id = ProximoId(QStringLiteral("FORNECEDOR"));
    Executar(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CIDADE, FONE, FAX, CNPJ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {id, f.codigo, f.nome, f.cidade, f.fone, f.fax, f.cnpj});
    return id;
}

// fornecedor is the supplier's CODIGO, not its ID: passing the result of InserirFornecedor() would
// link the product to the wrong number. The product code doubles as its name.
void InserirProduto(const QString& codigo, int fornecedor)
{
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, FORNECEDOR) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?)"),
             {codigo, codigo, fornecedor});
}

// In PAGARQ the CODIGO column holds the supplier's code, while the title itself is told apart by
// DUPLICATA. The value is a fixed 10, as no test here looks at amounts.
void InserirTitulo(const QString& duplicata, int fornecedor)
{
    Executar(QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (GEN_ID(PAGARQ, 1), ?, ?, 10)"),
             {duplicata, fornecedor});
}

// Needs no matching PAGARQ row: the "pagamento" case of exclusaoRecusada() inserts a payment
// alone, to show that it blocks the deletion by itself.
void InserirPagamento(const QString& duplicata, int fornecedor)
{
    Executar(QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, VALOR, DC) VALUES (GEN_ID(PAGFIC, 1), ?, ?, 10, 'C')"),
             {duplicata, fornecedor});
}

// Reads one column of one supplier as text. NULL comes back as "<null>", so a test can tell it
// from an empty string, and blanks at either end are trimmed away before the comparison.
QString TextoColuna(const QString& coluna, int id)
{
    // The column name goes in through arg() because SQL cannot bind an identifier as a parameter;
    // the ID is bound as usual.
    const QVariant v = ValorUnico(QStringLiteral("SELECT %1 FROM FORNECEDOR WHERE ID = ?").arg(coluna), {id});
    return v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed();
}

// "code:rows" of a column, e.g. "3:2|5:1".
QString Distribuicao(const QString& tabela, const QString& coluna)
{
    QStringList r;
    // ORDER BY keeps the result independent of insertion order, and numeric codes sort as numbers:
    // after a change from 3 to 30 the expected text is "5:1|30:2", with 5 ahead of 30. An empty
    // table gives an empty string.
    QSqlQuery q = Executar(QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1 ORDER BY %1").arg(coluna, tabela));
    while (q.next())
        r << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return r.join(QLatin1Char('|'));
}

// Tests compare the whole list of dialog texts with this single entry, which also proves that no
// warning or question came up besides it.
const QString Salvo = QStringLiteral("Fornecedor salvo com sucesso.");

} // namespace

using namespace ApoioCadastro;

void TestFormForne::init()
{
    // "GERENTE" is the operator that later checks expect in lblOperador and in the OPERADOR
    // column.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QStringLiteral("GERENTE"));
}

void TestFormForne::cleanup()
{
    // Destroys the old environment before the next init(). Left to the assignment there, the new
    // one would be built while the old one still existed, because make_unique runs before the old
    // object is released.
    FAmbiente.reset();
}

void TestFormForne::abreNoPrimeiroFornecedorPorNome()
{
    // The supplier expected second goes in first, so the list cannot pass by keeping insertion
    // order. The blanks around ALFA DISTRIBUIDORA check that the grid and the mode label show the
    // name trimmed.
    InserirFornecedor({12, QStringLiteral("ZETA COSMETICOS"), QStringLiteral("SANTOS")});
    const int alfa = InserirFornecedor({7, QStringLiteral("  ALFA DISTRIBUIDORA "), QStringLiteral("CAMPINAS")});
    TFormForne f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormForne"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Fornecedores"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Cadastro de fornecedores"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Empresas, distribuidores, contatos e dados comerciais em um só lugar"));
    QCOMPARE(f.gridFornecedores->objectName(), QStringLiteral("gridFornecedores"));
    QVERIFY(f.splitLista);
    QCOMPARE(f.splitLista->objectName(), QStringLiteral("splitLista"));
    QCOMPARE(f.gridFornecedores->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓD."));
    QCOMPARE(f.gridFornecedores->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("FORNECEDOR"));
    QCOMPARE(f.gridFornecedores->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CIDADE"));
    QCOMPARE(ColunaDaLista(f, 1), QStringList({QStringLiteral("ALFA DISTRIBUIDORA"), QStringLiteral("ZETA COSMETICOS")}));
    // Column 0 of the second row: ZETA's code 12 padded with zeros to six digits.
    QCOMPARE(f.Lista()->Texto(1, 0), QStringLiteral("000012"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Duplo clique ou Enter para abrir o fornecedor selecionado."));
    QCOMPARE(f.btnNovo->text(), QStringLiteral("Novo"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Novo: Ctrl+N  |  Salvar: Ctrl+S  |  Pesquisar: Ctrl+F"));
    QCOMPARE(f.Id(), alfa);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000007"));
    QCOMPARE(f.edCidade->text(), QStringLiteral("CAMPINAS"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando ALFA DISTRIBUIDORA"));
    // InserirFornecedor() sets no OPERADOR, so the label falls back to this text for an existing
    // supplier. In new mode it shows the session's operator instead.
    QCOMPARE(f.lblOperador->text(), QStringLiteral("Não informado"));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QCOMPARE(f.pgCadastro->tabText(0), QStringLiteral("Dados principais"));
    QCOMPARE(f.pgCadastro->tabText(1), QStringLiteral("Telefones"));
    // An upper bound on the size the form opens with, 1000 by 600, rather than an exact size.
    QVERIFY(f.width() <= 1000 && f.height() <= 600);
}

// With no rows there is nothing to load, so the form starts a new supplier with code 1. The
// suggested code does not count as a change: Alterado() is false and saving stays disabled until
// the user types.
void TestFormForne::abreEmModoNovoSemFornecedores()
{
    TFormForne f;
    f.show();
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo fornecedor"));
    QCOMPARE(f.lblOperador->text(), QStringLiteral("GERENTE"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum fornecedor encontrado."));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(!f.btnExcluir->isEnabled());
    QVERIFY(!f.Alterado());
}

void TestFormForne::novoFornecedorGravaAsColunas()
{
    // Code 4 makes the suggestion predictable: the next code is 4 + 1, shown as 000005.
    InserirFornecedor({4, QStringLiteral("ALFA")});
    // Replaces the operator set by init(), before the form opens. The name is longer than what
    // gets stored: the row and the label both end up with its first 20 characters, "OPERADOR COM
    // NOME MU".
    OperadorAtual = QStringLiteral("OPERADOR COM NOME MUITO LONGO");
    TFormForne f;
    f.show();
    Clicar(f.btnNovo);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000005"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    QVERIFY(!f.btnSalvar->isEnabled());
    // Typed in lower case with outer blanks; the saved name is expected in upper case, as are the
    // address, city and UF below.
    QTest::keyClicks(f.edNome, QStringLiteral(" beleza total ltda "));
    QVERIFY(f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo fornecedor"));
    // The final x is deliberate: the document field takes letters and stores them as typed, unlike
    // the code field, which drops them. The registration "isento" likewise keeps its lower case.
    Digitar(f.edDocumento, QStringLiteral("12.345.678/0001-90x"));
    Digitar(f.edInscricao, QStringLiteral("isento"));
    Digitar(f.edEndereco, QStringLiteral("av. brasil, 100"));
    Digitar(f.edCidade, QStringLiteral("limeira"));
    Digitar(f.edUF, QStringLiteral("sp"));
    Digitar(f.edCEP, QStringLiteral("13480-000"));
    // The phone fields sit on the other tab, so it is brought to the front before typing into
    // them.
    f.pgCadastro->setCurrentWidget(f.tabComunicacao);
    Digitar(f.edTelefone, QStringLiteral("1934440000"));
    // There is no column of its own for the mobile number: it is expected in FAX, and the search
    // test looks for it there too.
    Digitar(f.edCelular, QStringLiteral("19999990000"));
    Clicar(f.btnSalvar);

    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));
    // Finds the row by the suggested code, which also proves that the code shown in the form is
    // the one that was stored.
    const int id = ValorUnico(QStringLiteral("SELECT ID FROM FORNECEDOR WHERE CODIGO = 5")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(TextoColuna(QStringLiteral("NOME"), id), QStringLiteral("BELEZA TOTAL LTDA"));
    QCOMPARE(TextoColuna(QStringLiteral("CNPJ"), id), QStringLiteral("12.345.678/0001-90x"));
    QCOMPARE(TextoColuna(QStringLiteral("ESTADUAL"), id), QStringLiteral("isento"));
    QCOMPARE(TextoColuna(QStringLiteral("ENDERECO"), id), QStringLiteral("AV. BRASIL, 100"));
    QCOMPARE(TextoColuna(QStringLiteral("CIDADE"), id), QStringLiteral("LIMEIRA"));
    QCOMPARE(TextoColuna(QStringLiteral("ESTADO"), id), QStringLiteral("SP"));
    QCOMPARE(TextoColuna(QStringLiteral("CEP"), id), QStringLiteral("13480-000"));
    QCOMPARE(TextoColuna(QStringLiteral("FONE"), id), QStringLiteral("1934440000"));
    QCOMPARE(TextoColuna(QStringLiteral("FAX"), id), QStringLiteral("19999990000"));
    QCOMPARE(TextoColuna(QStringLiteral("OPERADOR"), id), QStringLiteral("OPERADOR COM NOME MU"));

    // After the insert the form stays on the new row: it takes over the ID, leaves new mode,
    // becomes unchanged, and the list selection follows to the same supplier.
    QCOMPARE(f.Id(), id);
    QVERIFY(!f.ModoNovo());
    QVERIFY(!f.Alterado());
    QVERIFY(!f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando BELEZA TOTAL LTDA"));
    QCOMPARE(f.lblOperador->text(), QStringLiteral("OPERADOR COM NOME MU"));
    QCOMPARE(f.Lista()->IdDaLinha(f.gridFornecedores->currentIndex().row()), id);
}

void TestFormForne::codigoSugeridoPodeSerTrocado()
{
    TFormForne f;
    f.show();
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    // Digitar() replaces what the field holds, so the suggested 000001 is gone and only the digits
    // of "50x" remain.
    Digitar(f.edCodigo, QStringLiteral("50x"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("50")); // digits only
    Digitar(f.edNome, QStringLiteral("GAMA"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR WHERE CODIGO = 50 AND NOME = 'GAMA'")), 1);
    // Zero padding returns once the save has reloaded the field; while typing, the text stayed as
    // "50".
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000050"));
}

// Each row spoils one field of an otherwise valid new supplier. campo is the object name that
// validacao() uses to find the edit, so renaming a widget breaks its row.
void TestFormForne::validacao_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("codigo vazio") << "edCodigo" << "" << "Informe um código válido.";
    QTest::newRow("codigo zero") << "edCodigo" << "0" << "Informe um código válido.";
    QTest::newRow("codigo so zeros") << "edCodigo" << "000000" << "Informe um código válido.";
    // Code 9 is the one validacao() gives to the supplier OUTRO before the form opens.
    QTest::newRow("codigo de outro") << "edCodigo" << "9" << "Este código já está sendo usado por outro fornecedor.";
    // Three blanks, not an empty text: a name made of spaces has to be refused as well.
    QTest::newRow("nome vazio") << "edNome" << "   " << "Informe o nome ou a razão social do fornecedor.";
    QTest::newRow("uf de uma letra") << "edUF" << "S" << "A UF deve possuir duas letras.";
}

void TestFormForne::validacao()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    InserirFornecedor({9, QStringLiteral("OUTRO")});
    TFormForne f;
    f.show();
    Clicar(f.btnNovo);
    // A valid name first, so that the row's own field is the sole reason for a refusal. The rows
    // for edNome then overwrite it.
    Digitar(f.edNome, QStringLiteral("NOVO"));
    auto* w = f.findChild<QLineEdit*>(campo);
    QVERIFY(w);
    Digitar(w, texto);
    // Moves away from the tab with the faulty field. The later checks on focus and current tab can
    // then pass only if the refused save itself brings the user back to it.
    f.pgCadastro->setCurrentWidget(f.tabComunicacao);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    // The one row is OUTRO, so the refused supplier was not written.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 1);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(w));
    QCOMPARE(f.pgCadastro->currentWidget(), f.tabDados);
    QVERIFY(f.ModoNovo());
    QVERIFY(f.Alterado());
}

void TestFormForne::ufVaziaAceita()
{
    const int id = InserirFornecedor({1, QStringLiteral("ALFA")});
    // FornecedorTeste has no field for the UF, so it is set by a separate UPDATE, before the form
    // reads the row.
    Executar(QStringLiteral("UPDATE FORNECEDOR SET ESTADO = 'MG' WHERE ID = ?"), {id});
    TFormForne f;
    f.show();
    QCOMPARE(f.edUF->text(), QStringLiteral("MG"));
    Digitar(f.edUF, QString());
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    // Expects an empty string in the column, not NULL, which TextoColuna() would return as
    // "<null>". One letter is refused, but none at all is accepted.
    QCOMPARE(TextoColuna(QStringLiteral("ESTADO"), id), QString());
}

void TestFormForne::salvarSoComAlteracaoMasCtrlSSalva()
{
    const int id = InserirFornecedor({1, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    QVERIFY(!f.btnSalvar->isEnabled());
    // A disabled button ignores the click, so no save runs and no dialog is recorded.
    Clicar(f.btnSalvar);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    // Ctrl+S runs the save even with the button disabled.
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    // The supplier was inserted without an operator, so GERENTE here proves that the save reached
    // the database although no field had changed.
    QCOMPARE(TextoColuna(QStringLiteral("OPERADOR"), id), QStringLiteral("GERENTE"));
    Digitar(f.edCidade, QStringLiteral("ITU"));
    QVERIFY(f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando ALFA"));
}

// Products, titles and payments hold the supplier's code rather than its ID, so a new code has to
// be carried into the three tables. BETA's rows, under code 5, show that the move touches just the
// supplier being edited.
void TestFormForne::trocaDeCodigoLevaProdutosEContas()
{
    const int id = InserirFornecedor({3, QStringLiteral("ALFA")});
    InserirFornecedor({5, QStringLiteral("BETA")});
    InserirProduto(QStringLiteral("P1"), 3);
    InserirProduto(QStringLiteral("P2"), 3);
    InserirProduto(QStringLiteral("P3"), 5);
    InserirTitulo(QStringLiteral("NF1"), 3);
    InserirTitulo(QStringLiteral("NF2"), 5);
    InserirPagamento(QStringLiteral("NF1"), 3);
    TFormForne f;
    f.show();
    QCOMPARE(f.Id(), id);
    Digitar(f.edCodigo, QStringLiteral("30"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), id), QStringLiteral("30"));
    // P1 and P2 went from 3 to 30 and P3 stayed at 5, hence one product under 5 and two under 30.
    QCOMPARE(Distribuicao(QStringLiteral("PRODUTOS"), QStringLiteral("FORNECEDOR")), QStringLiteral("5:1|30:2"));
    QCOMPARE(Distribuicao(QStringLiteral("PAGARQ"), QStringLiteral("CODIGO")), QStringLiteral("5:1|30:1"));
    QCOMPARE(Distribuicao(QStringLiteral("PAGFIC"), QStringLiteral("CODIGO")), QStringLiteral("30:1"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000030"));

    // Taking a code in use by another supplier is refused; nothing moves.
    Digitar(f.edCodigo, QStringLiteral("5"));
    Clicar(f.btnSalvar);
    // last() because the list still starts with the message of the first, successful save.
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Este código já está sendo usado por outro fornecedor."));
    QCOMPARE(Distribuicao(QStringLiteral("PRODUTOS"), QStringLiteral("FORNECEDOR")), QStringLiteral("5:1|30:2"));
}

void TestFormForne::trocaDeCodigoComFalhaNaoMudaNada()
{
    const int id = InserirFornecedor({3, QStringLiteral("ALFA")});
    InserirProduto(QStringLiteral("P1"), 3);
    InserirTitulo(QStringLiteral("NF1"), 3);
    // This payment is what makes the save fail: its code 3 is within the limit of the constraint
    // added next, CODIGO < 10, and the new code 30 is not.
    InserirPagamento(QStringLiteral("NF1"), 3);
    // The last of the moves fails: the supplier, its products and titles stay.
    Executar(QStringLiteral("ALTER TABLE PAGFIC ADD CONSTRAINT CK_TESTE_PAGFIC CHECK (CODIGO < 10)"));
    TFormForne f;
    f.show();
    Digitar(f.edCodigo, QStringLiteral("30"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    const QString texto = FAmbiente->Dialogos->Registros().last().texto;
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível salvar o fornecedor.\n")), qPrintable(texto));
    // The constraint's name shows that the database's own error text follows the fixed first line
    // of the message.
    QVERIFY2(texto.contains(QStringLiteral("CK_TESTE_PAGFIC")), qPrintable(texto));
    // The supplier, product and title are back at code 3, so their updates share one transaction
    // with the failing one and are undone together.
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), id), QStringLiteral("3"));
    QCOMPARE(Distribuicao(QStringLiteral("PRODUTOS"), QStringLiteral("FORNECEDOR")), QStringLiteral("3:1"));
    QCOMPARE(Distribuicao(QStringLiteral("PAGARQ"), QStringLiteral("CODIGO")), QStringLiteral("3:1"));
    // The editor keeps the typed 30 and its changed state, so the user loses nothing and can try
    // again.
    QVERIFY(f.Alterado());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("30"));
}

void TestFormForne::salvarSemTrocarCodigoNaoMexeNosProdutos()
{
    InserirFornecedor({3, QStringLiteral("ALFA")});
    InserirProduto(QStringLiteral("P1"), 3);
    // The trigger raises this generator once per updated product row. Firebird generators stand
    // outside transaction control, so even an update that was later rolled back would still show
    // in the count.
    Executar(QStringLiteral("CREATE GENERATOR TESTE_ALTERACOES"));
    Executar(QStringLiteral("CREATE TRIGGER TESTE_CONTA_PRODUTOS FOR PRODUTOS AFTER UPDATE AS "
                            "DECLARE N BIGINT; BEGIN N = GEN_ID(TESTE_ALTERACOES, 1); END"));
    TFormForne f;
    f.show();
    Digitar(f.edNome, QStringLiteral("ALFA 2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    // GEN_ID with a step of 0 reads the counter without moving it. Zero means that saving a new
    // name issued no update on the product, not even one writing the same code again.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT GEN_ID(TESTE_ALTERACOES, 0) FROM RDB$DATABASE")).toInt(), 0);
    // A code change does move it (the counter shows the trigger works).
    Digitar(f.edCodigo, QStringLiteral("4"));
    Clicar(f.btnSalvar);
    // One product updated once gives exactly 1.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT GEN_ID(TESTE_ALTERACOES, 0) FROM RDB$DATABASE")).toInt(), 1);
}

void TestFormForne::doisTerminaisComOMesmoCodigo()
{
    // A second connection to the same database file, playing the other terminal.
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    TFormForne f;
    f.show();
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    Digitar(f.edNome, QStringLiteral("ALFA"));

    // Terminal B starts its save before A commits: its snapshot sees no 1.
    DentroDeTransacao(b.Db(), [&] {
        // B is offered the same code 1 that the form already shows, since the table is still empty
        // for both.
        QCOMPARE(ProximoCodigoFornecedor(b.Db()), 1);
        // The form saves ALFA while B's transaction is open, so code 1 is taken by the time B
        // tries to write.
        Clicar(f.btnSalvar);
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});

        DadosFornecedor dados;
        dados.codigo = 1;
        dados.nome = QStringLiteral("BETA");
        try {
            // ID 0 asks for a new supplier. The refusal must arrive as a RecusaCadastro with the
            // same message and field as an ordinary duplicate, not as a raw database error.
            GravarFornecedor(b.Db(), 0, dados);
            // QFAIL and QCOMPARE return from the lambda, not from the test function. That is
            // enough here because nothing follows the DentroDeTransacao() call.
            QFAIL("dois fornecedores com o mesmo código");
        } catch (const RecusaCadastro& r) {
            QCOMPARE(r.Mensagem(), QStringLiteral("Este código já está sendo usado por outro fornecedor."));
            QCOMPARE(r.Campo(), QStringLiteral("edCodigo"));
        }
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 1);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR WHERE CODIGO = 1 AND NOME = 'ALFA'")), 1);
    });
}

void TestFormForne::fornecedorExcluidoPorOutroTerminalFalhaAoSalvar()
{
    InserirFornecedor({1, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    // Removes the row behind the open form, which still holds its ID and stays in edit mode.
    Executar(QStringLiteral("DELETE FROM FORNECEDOR"));
    Digitar(f.edNome, QStringLiteral("ALFA 2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar o fornecedor.\nO fornecedor selecionado não foi encontrado.")});
    // A save whose row has vanished is an error; it must not bring the supplier back as a new row.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 0);
}

void TestFormForne::exclusaoCarregaOPrimeiro()
{
    InserirFornecedor({1, QStringLiteral("ALFA")});
    const int beta = InserirFornecedor({2, QStringLiteral("BETA")});
    TFormForne f;
    f.show();
    // The answer is set before the click, because the question opens and is answered while the
    // click is being handled.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    // The question is the only dialog: a successful deletion gives no message of its own.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente este fornecedor?")});
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 1);
    QCOMPARE(f.Id(), beta);
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando BETA"));
}

void TestFormForne::exclusaoDoUltimoAbreNovo()
{
    InserirFornecedor({7, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 0);
    QVERIFY(f.ModoNovo());
    // The suggestion is 1, not 8: it comes from the codes still in the table, so the deleted 7 no
    // longer counts.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo fornecedor"));
}

void TestFormForne::exclusaoEmModoNovoNadaFaz()
{
    InserirFornecedor({7, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    Clicar(f.btnNovo);
    f.btnExcluirClick(); // the button is disabled; the handler alone does nothing either
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    // ALFA was loaded before Novo was clicked; its row still being there shows that the handler
    // did not act on the supplier shown earlier.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 1);
}

// Titles and payments are separate cases with one message, since the user sees both as accounts
// payable. A product has its own.
void TestFormForne::exclusaoRecusada_data()
{
    QTest::addColumn<QString>("vinculo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("titulo a pagar") << "titulo" << "Este fornecedor possui contas a pagar e não pode ser excluído.";
    QTest::newRow("pagamento") << "pagamento" << "Este fornecedor possui contas a pagar e não pode ser excluído.";
    QTest::newRow("produto") << "produto" << "Este fornecedor está sendo usado por produtos e não pode ser excluído.";
}

void TestFormForne::exclusaoRecusada()
{
    QFETCH(QString, vinculo);
    QFETCH(QString, mensagem);
    const int id = InserirFornecedor({7, QStringLiteral("ALFA")});
    InserirFornecedor({8, QStringLiteral("BETA")});
    InserirProduto(QStringLiteral("OUTRO"), 8); // another supplier's product holds nothing
    if (vinculo == QLatin1String("titulo"))
        InserirTitulo(QStringLiteral("NF1"), 7);
    else if (vinculo == QLatin1String("pagamento"))
        InserirPagamento(QStringLiteral("NF1"), 7);
    else
        InserirProduto(QStringLiteral("P1"), 7);
    TFormForne f;
    f.show();
    QCOMPARE(f.Id(), id);
    Clicar(f.btnExcluir);
    // No answer was prepared, and the refusal is the only text recorded: the links are checked
    // before the user is asked to confirm.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 2);
    // Calls the deletion without the form, to show that the rule is kept by ExcluirFornecedor()
    // itself and not just by the button's handler.
    try {
        ExcluirFornecedor(Conexao(), id);
        QFAIL("excluiu um fornecedor em uso");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), mensagem);
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 2);
}

// The expected names are in list order, by name. Their codes, cities and phones are set in
// pesquisa(), so the two functions have to be changed together.
void TestFormForne::pesquisa_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("nome sem caixa") << "cosm" << QStringList{"COSMETICOS 40", "ZETA COSMETICOS"};
    QTest::newRow("cidade") << "limeira" << QStringList{"ALFA"};
    // A fragment from the middle of 12.345.678/0001-90, punctuation included.
    QTest::newRow("documento") << "45.678" << QStringList{"ZETA COSMETICOS"};
    QTest::newRow("telefone") << "3232" << QStringList{"ALFA"};
    QTest::newRow("celular no fax") << "9898" << QStringList{"ZETA COSMETICOS"};
    // The digits 0040 are read as the number 40, which is BETA's code. COSMETICOS 40 is not found:
    // its code is 4 and its name does not contain "cod. 0040".
    QTest::newRow("digitos do texto acham o codigo") << "cod. 0040" << QStringList{"BETA"};
    // Text and code are alternatives: the name matches COSMETICOS 40 and the digits match BETA's
    // code 40. ZETA COSMETICOS has no "40" after its name and stays out.
    QTest::newRow("texto e codigo") << "COSMETICOS 40" << QStringList{"BETA", "COSMETICOS 40"};
    QTest::newRow("nada") << "inexistente" << QStringList{};
}

void TestFormForne::pesquisa()
{
    QFETCH(QString, busca);
    QFETCH(QStringList, nomes);
    InserirFornecedor({1, QStringLiteral("ALFA"), QStringLiteral("LIMEIRA"), QStringLiteral("3232")});
    InserirFornecedor({40, QStringLiteral("BETA")});
    InserirFornecedor({3, QStringLiteral("ZETA COSMETICOS"), QString(), QString(), QStringLiteral("9898"),
                       QStringLiteral("12.345.678/0001-90")});
    InserirFornecedor({4, QStringLiteral("COSMETICOS 40")});
    TFormForne f;
    f.show();
    // Created after show(), so the load done on opening is not counted.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, busca);
    // The search runs from a timer, so the test waits for it; the typed word is expected to give
    // one reload rather than one per key.
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 1), nomes);
    if (nomes.isEmpty()) {
        // Nothing found: a new supplier with a suggested code.
        QVERIFY(f.ModoNovo());
        // One more than the highest code in the table, 40, although the filtered list is empty:
        // the suggestion does not depend on the search.
        QCOMPARE(f.edCodigo->text(), QStringLiteral("000041"));
        QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum fornecedor encontrado."));
    } else {
        QCOMPARE(f.edNome->text(), nomes.first());
    }
}

void TestFormForne::teclas()
{
    InserirFornecedor({1, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    // Ctrl+F: the search edit with its text selected.
    f.edPesquisa->setText(QStringLiteral("al"));
    f.edNome->setFocus();
    QTest::keyClick(f.edNome, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QCOMPARE(f.edPesquisa->selectedText(), QStringLiteral("al"));
    // Keeps a pending search for "al" from reloading the list in the middle of the checks below,
    // which count reloads.
    f.tmrPesquisa->stop();

    // No F5 and no Del on the list.
    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes);
    f.gridFornecedores->setFocus();
    QTest::keyClick(f.gridFornecedores, Qt::Key_Delete);
    // Del on the grid neither asks nor deletes; a question would have been recorded here.
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")), 1);

    // Ctrl+N, type, Ctrl+S.
    QTest::keyClick(f.gridFornecedores, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    QTest::keyClicks(f.edNome, QStringLiteral("gama"));
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    // Code 2 follows ALFA's 1, and the name typed as "gama" is stored in upper case.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR WHERE CODIGO = 2 AND NOME = 'GAMA'")), 1);

    // Esc closes (clean editor: no question).
    FAmbiente->Dialogos->Limpar();
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    // The record was cleared just before Esc, so an empty list here speaks of the closing alone
    // and not of the earlier save message.
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestFormForne::atualizarComListaVaziaMantemEditor()
{
    const int alfa = InserirFornecedor({1, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    Executar(QStringLiteral("UPDATE FORNECEDOR SET NOME = 'ALFA B' WHERE ID = ?"), {alfa});
    // With nothing typed, refreshing reads the supplier again, so the name changed behind the form
    // appears in the editor.
    Clicar(f.btnAtualizar);
    QCOMPARE(f.edNome->text(), QStringLiteral("ALFA B"));
    Executar(QStringLiteral("DELETE FROM FORNECEDOR"));
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Lista()->Linhas(), 0);
    // Unlike a search that finds nothing, which switches to a new supplier, a refresh that comes
    // back empty leaves the editor on the old ID and text.
    QCOMPARE(f.Id(), alfa);
    QCOMPARE(f.edNome->text(), QStringLiteral("ALFA B"));
}

void TestFormForne::descarteRecusadoMantemEditor()
{
    InserirFornecedor({1, QStringLiteral("ALFA")});
    TFormForne f;
    f.show();
    Digitar(f.edNome, QStringLiteral("ALFA X"));
    // Refusing to discard must cancel the action that asked: first Novo, which would have replaced
    // the typed name, then closing the form.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnNovo);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QCOMPARE(f.edNome->text(), QStringLiteral("ALFA X"));
    QVERIFY(!f.ModoNovo());
    // The second question gets its own answer, set before the click as the first one was.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnFechar);
    QVERIFY(f.isVisible());
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because a Q_OBJECT class is declared in this .cpp, and it has to come after the class.
QTEST_MAIN(TestFormForne)
#include "test_formforne.moc"
