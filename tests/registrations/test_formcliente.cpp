// The client registration, driven as a user drives it: typing into its
// edits, clicking its buttons and pressing its keys, with the rows of
// CLIENTES checked afterwards.
#include "core/banco/banco.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "registrations/clientes.h"
#include "registrations/formcliente.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QtTest>

// Runs the client registration screen against an environment that init builds before a test and
// cleanup releases after it, with the clock held at 17/12/2026. Most tests put rows straight into
// the tables, open a TFormCliente on them, act through its widgets and then compare the widgets,
// the dialogs shown and the stored columns. FAmbiente is the shared state: it holds the database
// and the dialog record. Answers to questions have to be registered there before the action that
// asks. Some tests skip the screen and call the rules under it, such as LerNascimento,
// GravarCliente and ExcluirCliente.
class TestFormCliente : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoPrimeiroClientePorNome();
    void abreVazioSemClientes();
    void ultimoAtendimentoPelasVendas();
    void semConexaoNaoAbre();
    void novoClienteGravaAsColunas();
    // Qt Test pairs a slot ending in _data with the slot of the same name without the ending: the
    // first fills a table, and the second runs once per row with init and cleanup around every
    // run.
    void validacao_data();
    void validacao();
    void nascimento_data();
    void nascimento();
    void lerNascimento_data();
    void lerNascimento();
    void emailMinusculoEUfVaziaAceita();
    void telefoneDoFaxQuandoFoneVazio();
    void profissionalPreferido();
    void profissionalApagadoCarregaSemPreferencia();
    void editarNaoMudaOCodigo();
    void clienteAntigoSemCodigoRecebeOProximo();
    void codigoUsadoPorOutroTerminalVaiParaOProximo();
    void doisTerminaisNovosAoMesmoTempo();
    void clienteExcluidoPorOutroTerminalFalhaAoSalvar();
    void exclusaoCarregaOPrimeiro();
    void exclusaoDoUltimoDeixaEditorVazio();
    void exclusaoCanceladaNadaMuda();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void delNaListaExclui();
    void delSemClienteAvisa();
    void pesquisa_data();
    void pesquisa();
    void pesquisaRecarregaUmaVezAposPausa();
    void descarteRecusadoMantemEditor();
    void fecharComNovoNaoSalvoPergunta();
    void atalhosDoTeclado();
    void atualizarListaReleProfissionaisECadastro();
    void janelaNoTamanhoDaArea();

private:
    // Owned by this object between init and cleanup. A test may release a part of it, as
    // semConexaoNaoAbre does with the database.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// One row for InserirCliente. The constructor takes the fields in the order code, name, city,
// telephone, fax, mobile, e-mail and document, so a test that needs a late field has to pass empty
// strings for those before it.
struct ClienteTeste {
    // The trailing fields may be left out: they stay empty.
    ClienteTeste(int codigo_, QString nome_, QString cidade_ = {}, QString fone_ = {}, QString fax_ = {},
                 QString celular_ = {}, QString email_ = {}, QString cnpj_ = {})
        : codigo(codigo_), nome(std::move(nome_)), cidade(std::move(cidade_)), fone(std::move(fone_)),
          fax(std::move(fax_)), celular(std::move(celular_)), email(std::move(email_)), cnpj(std::move(cnpj_))
    {
    }
    int codigo = 0; // 0 = NULL
    QString nome;
    QString cidade;
    QString fone;
    QString fax;
    QString celular;
    QString email;
    QString cnpj;
};

// Writes the row without going through the screen, so it can hold what the screen would not
// produce, such as a missing code. Returns the ID, which is a different key from CODIGO: the
// screen's Id() gives the former, while sales and titles refer to the latter.
int InserirCliente(const ClienteTeste& c)
{
    // The ID is fetched before the INSERT because the caller needs it to read the row back.
    const int id = ProximoId(QStringLiteral("CLIENTES"));
    // The values are bound by position, so their order must follow the column list; celular goes
    // to DEPEN1. A code not above zero is bound as a null integer, not as 0.
    Executar(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE, FONE, FAX, DEPEN1, EMAIL, CNPJ) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, c.codigo > 0 ? QVariant(c.codigo) : QVariant(QMetaType::fromType<int>()), c.nome, c.cidade, c.fone, c.fax,
              c.celular, c.email, c.cnpj});
    return id;
}

// Returns the ID, though clients refer to a professional by code: with code 3 here, a client who
// prefers this one has VEDEDOR = 3.
int InserirProfissional(int codigo, const QString& nome)
{
    const int id = ProximoId(QStringLiteral("VENDEDOR"));
    Executar(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (?, ?, ?)"), {id, codigo, nome});
    return id;
}

// Reads one column of one client as a raw variant, for tests that need to see a null or a date. A
// column name cannot be a bound parameter, so it is placed in the text, while the ID is bound.
QVariant Coluna(const QString& coluna, int id)
{
    return ValorUnico(QStringLiteral("SELECT %1 FROM CLIENTES WHERE ID = ?").arg(coluna), {id});
}

// Turns a null into the text "<null>", so that a null column and an empty one give different
// results in a comparison. Outer blanks are removed, so a test using this cannot tell whether the
// column holds them.
QString TextoColuna(const QString& coluna, int id)
{
    const QVariant v = Coluna(coluna, id);
    return v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed();
}

// Tests compare the whole list of dialog texts with this one entry, so an extra warning or
// question during a save makes them fail too.
const QString Salvo = QStringLiteral("Cliente salvo com sucesso.");

} // namespace

using namespace ApoioCadastro;

// The fixed date decides results further on: two-digit birth years turn on 17/12/2026, and the
// sales in ultimoAtendimentoPelasVendas are placed around it. The operator name is the one an
// empty editor shows.
void TestFormCliente::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QStringLiteral("RECEPCAO"));
}

// The screens are local to the test functions, so they are already destroyed when the environment
// goes, even when a failed check leaves a test early.
void TestFormCliente::cleanup()
{
    FAmbiente.reset();
}

// ZILDA is inserted before ANA, so a list in order of insertion would open on the wrong client;
// ANA comes first by name.
void TestFormCliente::abreNoPrimeiroClientePorNome()
{
    InserirCliente({12, QStringLiteral("ZILDA"), QStringLiteral("SANTOS")});
    const int ana = InserirCliente({7, QStringLiteral("ANA"), QStringLiteral("CAMPINAS"), QStringLiteral("1133334444")});
    // BLOQUEIO is stored in lower case with a trailing blank, and the check box must still come up
    // checked. There are no sales here, so the date on the card can come from ULTFATURA alone.
    Executar(QStringLiteral("UPDATE CLIENTES SET ULTFATURA = ?, OPERADOR = 'MARIA', BLOQUEIO = 's ', OBS = 'Pontual', "
                            "MEMO = 'Gosta de franja' WHERE ID = ?"),
             {QDate(2026, 11, 3), ana});
    TFormCliente f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormCliente"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Clientes"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Cadastro de clientes"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Contatos, preferências e informações essenciais para um atendimento personalizado"));
    QCOMPARE(f.gridClientes->objectName(), QStringLiteral("gridClientes"));
    QCOMPARE(f.gridClientes->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓD."));
    QCOMPARE(f.gridClientes->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CLIENTE"));
    QCOMPARE(f.gridClientes->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CIDADE"));
    // The six-digit code as wide as it is; the name and the city share what
    // it leaves, each showing its widest text whole.
    const QFontMetrics fm = f.gridClientes->fontMetrics();
    // One pixel of difference is accepted between the column and the measured width of six digits
    // plus the cell margin.
    QVERIFY(qAbs(f.gridClientes->columnWidth(0) - (fm.horizontalAdvance(QStringLiteral("000000")) + MargemCelula)) <= 1);
    QCOMPARE(f.gridClientes->columnWidth(1) + f.gridClientes->columnWidth(2),
             f.gridClientes->viewport()->width() - f.gridClientes->columnWidth(0));
    QVERIFY(f.gridClientes->columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("ZILDA")) + MargemCelula);
    QVERIFY(f.gridClientes->columnWidth(2) >= fm.horizontalAdvance(QStringLiteral("CAMPINAS")) + MargemCelula);
    QCOMPARE(ColunaDaLista(f, 1), QStringList({QStringLiteral("ANA"), QStringLiteral("ZILDA")}));
    // Row 1 is ZILDA; her code 12 is padded with zeros to six digits for display.
    QCOMPARE(f.Lista()->Texto(1, 0), QStringLiteral("000012"));
    QCOMPARE(f.Lista()->Texto(0, 2), QStringLiteral("CAMPINAS"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Até 300 resultados. Duplo clique ou Enter para abrir."));
    QCOMPARE(f.btnNovo->text(), QStringLiteral("+ Novo"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Salvar: Ctrl+S  |  Novo: Ctrl+N  |  Atualizar: F5"));

    // The editor is tied to the row's ID, while the code edit below shows CODIGO, here 7 as
    // 000007.
    QCOMPARE(f.Id(), ana);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000007"));
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    QCOMPARE(f.edTelefone->text(), QStringLiteral("1133334444"));
    QVERIFY(f.chkBloqueado->isChecked());
    QCOMPARE(f.memObservacoes->toPlainText(), QStringLiteral("Pontual"));
    QCOMPARE(f.memPreferencias->toPlainText(), QStringLiteral("Gosta de franja"));
    QCOMPARE(f.lblOperador->text(), QStringLiteral("MARIA"));
    QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("03/11/2026"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: ANA"));
    // No preference was stored for ANA, so the combo rests on its first entry, which stands for
    // none.
    QCOMPARE(f.cbProfissional->currentText(), QStringLiteral("(Sem preferência)"));
    QVERIFY(f.btnExcluir->isEnabled());
    QVERIFY(f.btnSalvar->isEnabled());
    // Filling the fields on loading must not count as a change; otherwise leaving an untouched
    // client would ask about discarding.
    QVERIFY(!f.Alterado());
    // pesquisaRecarregaUmaVezAposPausa waits 450 ms to rule out a second reload. A longer interval
    // here needs a longer wait there.
    QCOMPARE(f.tmrPesquisa->interval(), 350);
    // focusWidget() on the window gives the child that holds or would receive the focus, so the
    // check does not depend on the window being active on the desktop.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QCOMPARE(f.pgCadastro->count(), 3);
    QCOMPARE(f.pgCadastro->tabText(0), QStringLiteral("Dados principais"));
    QCOMPARE(f.pgCadastro->tabText(1), QStringLiteral("Contato e endereço"));
    QCOMPARE(f.pgCadastro->tabText(2), QStringLiteral("Preferências e observações"));

    // Another client: no operator, never served.
    AbrirLinha(f.gridClientes, 1);
    // A stored client without an operator shows this text, unlike the empty or new editor, which
    // shows the operator on duty.
    QCOMPARE(f.lblOperador->text(), QStringLiteral("Não informado"));
    QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("Sem atendimento registrado"));
    // ANA was blocked and was on screen just before, so the check box must be cleared when ZILDA
    // is loaded, not left as it was.
    QVERIFY(!f.chkBloqueado->isChecked());
}

// The card shows the date of the client's latest sale: two sales today, one
// last month and another client's sale tomorrow; the date stored with the
// client counts when it is later. A reversed sale (its row gone) no longer
// counts, and a card read again after it shows the sale before.
void TestFormCliente::ultimoAtendimentoPelasVendas()
{
    const int ana = InserirCliente({7, QStringLiteral("ANA")});
    InserirCliente({8, QStringLiteral("BIA")});
    // CODCLIENTE takes the client's CODIGO (7 or 8), not the ID returned by InserirCliente.
    const QString venda = QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CODCLIENTE, VALOR) VALUES (?, ?, ?, ?, 10)");
    Executar(venda, {1, 121, QDate(2026, 11, 20), 7});
    Executar(venda, {2, 122, QDate(2026, 12, 17), 7});
    Executar(venda, {3, 123, QDate(2026, 12, 17), 7});
    Executar(venda, {4, 124, QDate(2026, 12, 18), 8});
    // This date is older than ANA's three sales, so it must lose to the sale of 17/12/2026.
    Executar(QStringLiteral("UPDATE CLIENTES SET ULTFATURA = ? WHERE ID = ?"), {QDate(2025, 1, 5), ana});
    {
        // Each block opens a screen of its own, which reads the card afresh, and closes it before
        // the tables change again.
        TFormCliente f;
        f.show();
        QCOMPARE(f.Id(), ana);
        QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("17/12/2026"));
        // BIA's card: her own sale only.
        AbrirLinha(f.gridClientes, 1);
        QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("18/12/2026"));
    }
    // Both sales of today reversed: the one of last month.
    Executar(QStringLiteral("DELETE FROM FATURA WHERE NOTA IN (122, 123)"));
    {
        // With notes 122 and 123 gone, the candidates are the sale of 20/11/2026 and the stored
        // 05/01/2025; the later one is shown.
        TFormCliente f;
        f.show();
        QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("20/11/2026"));
    }
    // A stored date later than every sale.
    Executar(QStringLiteral("UPDATE CLIENTES SET ULTFATURA = ? WHERE ID = ?"), {QDate(2026, 12, 1), ana});
    {
        TFormCliente f;
        f.show();
        QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("01/12/2026"));
    }
}

// An empty editor is a state of its own: Id() is zero and ModoNovo() is false. Code that tells a
// new client from no client has to look at ModoNovo().
void TestFormCliente::abreVazioSemClientes()
{
    TFormCliente f;
    f.show();
    QCOMPARE(f.Id(), 0);
    QVERIFY(!f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM CLIENTE"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum cliente encontrado."));
    QVERIFY(!f.btnExcluir->isEnabled());
    QCOMPARE(f.edCodigo->text(), QString());
    // The template is in place even with no client selected. The comparison is exact, so the blank
    // after each colon, including the last one, is part of it.
    QCOMPARE(f.memPreferencias->toPlainText(),
             QStringLiteral("Preferências do cliente:\n- Cabelo / barba: \n- Produtos preferidos: \n"
                            "- Restrições / alergias: \n- Outros detalhes: "));
    QCOMPARE(f.lblOperador->text(), QStringLiteral("RECEPCAO"));
    QCOMPARE(f.lblUltimoAtendimento->text(), QStringLiteral("Sem atendimento registrado"));
    QCOMPARE(f.pgCadastro->currentWidget(), f.tabDados);
}

// The constructor itself has to throw, since the failure is reported right after it, before any
// show(). QFAIL leaves the function with a return, not an exception, so the catch below does not
// swallow it.
void TestFormCliente::semConexaoNaoAbre()
{
    FAmbiente->Banco.reset();
    try {
        TFormCliente f;
        QFAIL("a tela abriu sem conexão");
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("A conexão principal do sistema não está disponível."));
    }
}

// Follows one new client from the suggested code through typing and saving to the stored columns,
// then goes on editing the same client. Typed values differ in case and blanks from the expected
// ones, which shows where the text is converted.
void TestFormCliente::novoClienteGravaAsColunas()
{
    // The highest code is 5, so the new client is offered 6.
    InserirCliente({5, QStringLiteral("BRUNA")});
    InserirProfissional(3, QStringLiteral("CARLA"));
    // The name has 27 characters, more than the 20 expected in the OPERADOR column later on.
    OperadorAtual = QStringLiteral("OPERADORA DO TURNO DA TARDE");
    TFormCliente f;
    f.show();
    Clicar(f.btnNovo);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000006"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("NOVO CLIENTE"));
    QCOMPARE(f.lblOperador->text(), QStringLiteral("OPERADORA DO TURNO DA TARDE"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // The suggested code and the preferences template are already in the editor, yet neither
    // counts as a change by the user.
    QVERIFY(!f.Alterado());
    // Letters turn to upper case as they are typed, but the outer blanks stay in the edit; they
    // are removed on saving, as the search for 'MARIA DA SILVA' below requires.
    QTest::keyClicks(f.edNome, QStringLiteral("  maria da silva "));
    QCOMPARE(f.edNome->text(), QStringLiteral("  MARIA DA SILVA "));
    QVERIFY(f.Alterado());
    Digitar(f.edDocumento, QStringLiteral("123.456.789-0x"));
    Digitar(f.edRG, QStringLiteral("mg-12"));
    Digitar(f.edNascimento, QStringLiteral("05/07/1990"));
    // findText gives -1 for a name not in the combo, which would leave nothing selected; the check
    // of VEDEDOR after saving would then fail.
    f.cbProfissional->setCurrentIndex(f.cbProfissional->findText(QStringLiteral("CARLA")));
    // A check box reacts over its indicator and text, not over its whole width. The click goes
    // near the left edge because the centre, the default point, may fall beyond the text.
    QTest::mouseClick(f.chkBloqueado, Qt::LeftButton, {}, QPoint(5, f.chkBloqueado->height() / 2));
    QVERIFY(f.chkBloqueado->isChecked());
    // The page is brought to the front before its edits are used, as a user has to do. The page
    // chosen last must still be in front after saving.
    f.pgCadastro->setCurrentWidget(f.tabContato);
    Digitar(f.edTelefone, QStringLiteral("(19) 3333-4444"));
    Digitar(f.edCelular, QStringLiteral("(19) 99999-0000"));
    Digitar(f.edTelefoneAdicional, QStringLiteral("ramal 12"));
    Digitar(f.edEmail, QStringLiteral("Maria@Salao.COM"));
    // The e-mail goes the opposite way from the name: it is lowered while it is typed.
    QCOMPARE(f.edEmail->text(), QStringLiteral("maria@salao.com"));
    Digitar(f.edEndereco, QStringLiteral("rua das flores, 10"));
    Digitar(f.edCidade, QStringLiteral("campinas"));
    Digitar(f.edUF, QStringLiteral("sp"));
    Digitar(f.edCEP, QStringLiteral("13000-000"));
    f.pgCadastro->setCurrentWidget(f.tabPreferencias);
    Digitar(f.memObservacoes, QStringLiteral("  prefere as manhas  "));
    Clicar(f.btnSalvar);

    // Exactly one dialog may have appeared up to here, so this also proves that "+ Novo" asked
    // nothing on an unchanged editor.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));
    const int id = ValorUnico(QStringLiteral("SELECT ID FROM CLIENTES WHERE NOME = 'MARIA DA SILVA'")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), id), QStringLiteral("6"));
    QCOMPARE(TextoColuna(QStringLiteral("CNPJ"), id), QStringLiteral("123.456.789-0X"));
    QCOMPARE(TextoColuna(QStringLiteral("ESTADUAL"), id), QStringLiteral("MG-12"));
    QCOMPARE(Coluna(QStringLiteral("NASC"), id).toDate(), QDate(1990, 7, 5));
    // Day and month are also kept apart, as two-digit texts, next to the full date in NASC. That
    // is how a birthday without a year can be stored, as the rows of nascimento_data show.
    QCOMPARE(TextoColuna(QStringLiteral("DEPEN3"), id), QStringLiteral("05"));
    QCOMPARE(TextoColuna(QStringLiteral("DEPEN4"), id), QStringLiteral("07"));
    // The stored value is CARLA's code, 3.
    QCOMPARE(TextoColuna(QStringLiteral("VEDEDOR"), id), QStringLiteral("3"));
    QCOMPARE(TextoColuna(QStringLiteral("BLOQUEIO"), id), QStringLiteral("S"));
    QCOMPARE(TextoColuna(QStringLiteral("FONE"), id), QStringLiteral("(19) 3333-4444"));
    // Nothing was typed for a fax: the telephone is written to both columns.
    QCOMPARE(TextoColuna(QStringLiteral("FAX"), id), QStringLiteral("(19) 3333-4444"));
    QCOMPARE(TextoColuna(QStringLiteral("DEPEN1"), id), QStringLiteral("(19) 99999-0000"));
    QCOMPARE(TextoColuna(QStringLiteral("DEPEN2"), id), QStringLiteral("ramal 12"));
    QCOMPARE(TextoColuna(QStringLiteral("EMAIL"), id), QStringLiteral("maria@salao.com"));
    QCOMPARE(TextoColuna(QStringLiteral("ENDERECO"), id), QStringLiteral("RUA DAS FLORES, 10"));
    QCOMPARE(TextoColuna(QStringLiteral("CIDADE"), id), QStringLiteral("CAMPINAS"));
    QCOMPARE(TextoColuna(QStringLiteral("ESTADO"), id), QStringLiteral("SP"));
    QCOMPARE(TextoColuna(QStringLiteral("CEP"), id), QStringLiteral("13000-000"));
    QCOMPARE(TextoColuna(QStringLiteral("OBS"), id), QStringLiteral("prefere as manhas"));
    // The template ends with a blank that is absent here, because TextoColuna trims what it reads.
    QCOMPARE(TextoColuna(QStringLiteral("MEMO"), id),
             QStringLiteral("Preferências do cliente:\n- Cabelo / barba: \n- Produtos preferidos: \n"
                            "- Restrições / alergias: \n- Outros detalhes:"));
    // The 27 characters are cut to the first 20, "OPERADORA DO TURNO D".
    QCOMPARE(TextoColuna(QStringLiteral("OPERADOR"), id), QStringLiteral("OPERADORA DO TURNO D"));
    // Registering a client is not an attendance, so the date stays null.
    QVERIFY(Coluna(QStringLiteral("ULTFATURA"), id).isNull());

    // The editor holds the stored client.
    QCOMPARE(f.Id(), id);
    QVERIFY(!f.ModoNovo());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000006"));
    QCOMPARE(f.edNascimento->text(), QStringLiteral("05/07/1990"));
    QCOMPARE(f.cbProfissional->currentText(), QStringLiteral("CARLA"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: MARIA DA SILVA"));
    // The label showed the full name before saving. The shortened one proves that the editor was
    // filled from the stored row and did not just keep its contents.
    QCOMPARE(f.lblOperador->text(), QStringLiteral("OPERADORA DO TURNO D"));
    // The list has to highlight the new client, not its first row, which is BRUNA.
    QCOMPARE(f.Lista()->IdDaLinha(f.gridClientes->currentIndex().row()), id);
    QCOMPARE(f.pgCadastro->currentWidget(), f.tabPreferencias);

    // Empty preferences and observations are stored empty.
    Digitar(f.memPreferencias, QStringLiteral("   "));
    Digitar(f.memObservacoes, QString());
    Clicar(f.btnSalvar);
    QVERIFY(Coluna(QStringLiteral("MEMO"), id).isNull());
    QVERIFY(Coluna(QStringLiteral("OBS"), id).isNull());
}

// Each row gives one bad value, the edit that receives it, the expected warning and the page on
// which that edit lies.
void TestFormCliente::validacao_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("pagina");

    const QString nascimento = QStringLiteral("Informe o nascimento como DD/MM ou DD/MM/AAAA.");
    QTest::newRow("nome vazio") << "edNome" << "   " << "Informe o nome do cliente." << "tabDados";
    QTest::newRow("uf de uma letra") << "edUF" << "S" << "A UF deve ter duas letras." << "tabContato";
    // The text is two characters long but has a single letter, so the length must be taken after
    // trimming.
    QTest::newRow("uf de uma letra e brancos") << "edUF" << "S " << "A UF deve ter duas letras." << "tabContato";
    QTest::newRow("email sem arroba") << "edEmail" << "maria.salao.com" << "Informe um e-mail válido." << "tabContato";
    QTest::newRow("31 de abril") << "edNascimento" << "31/04" << nascimento << "tabDados";
    QTest::newRow("mes 13") << "edNascimento" << "15/13" << nascimento << "tabDados";
    QTest::newRow("so o dia") << "edNascimento" << "15" << nascimento << "tabDados";
    QTest::newRow("letras") << "edNascimento" << "ab/cd" << nascimento << "tabDados";
    QTest::newRow("dia zero") << "edNascimento" << "00/05" << nascimento << "tabDados";
    // 1985 was not a leap year. The same day and month without a year is accepted in
    // nascimento_data.
    QTest::newRow("29 de fevereiro de 1985") << "edNascimento" << "29/02/1985" << nascimento << "tabDados";
    QTest::newRow("ano de tres digitos") << "edNascimento" << "15/03/985" << nascimento << "tabDados";
    QTest::newRow("quatro partes") << "edNascimento" << "1/2/3/4" << nascimento << "tabDados";
    // A year written in full is taken literally, so a future date is refused. A two-digit year
    // would go back a century instead.
    QTest::newRow("ano completo no futuro") << "edNascimento" << "01/01/2030" << nascimento << "tabDados";
}

// The name is filled first so that the value under test is the one thing wrong; the "nome vazio"
// row then overwrites it with blanks.
void TestFormCliente::validacao()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(QString, pagina);
    TFormCliente f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("Creusa"));
    QWidget* w = f.findChild<QWidget*>(campo);
    QVERIFY(w);
    Digitar(w, texto);
    // No row expects this page, so the check on the current page can pass only if the refused save
    // moved to the page of the faulty edit.
    f.pgCadastro->setCurrentWidget(f.tabPreferencias);
    Clicar(f.btnSalvar);

    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
    QCOMPARE(f.pgCadastro->currentWidget()->objectName(), pagina);
    QCOMPARE(f.focusWidget(), w);
    // A refusal must leave the draft as it was: still a new client, still with unsaved changes.
    QVERIFY(f.ModoNovo());
    QVERIFY(f.Alterado());
}

// nasc is the expected NASC column, with an invalid QDate standing for null; dia and mes are the
// DEPEN3 and DEPEN4 texts. mostrado is what the edit shows after saving, so "1/3" must come back
// as "01/03".
void TestFormCliente::nascimento_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QDate>("nasc");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("mostrado");

    QTest::newRow("dia e mes") << "15/03" << QDate() << "15" << "03" << "15/03";
    QTest::newRow("dia e mes de um digito") << "1/3" << QDate() << "01" << "03" << "01/03";
    QTest::newRow("29 de fevereiro sem ano") << "29/02" << QDate() << "29" << "02" << "29/02";
    QTest::newRow("tracos") << "15-03-1985" << QDate(1985, 3, 15) << "15" << "03" << "15/03/1985";
    // 85 is first read as 2085, which is after the fixed today, so a century is taken off and 1985
    // remains.
    QTest::newRow("ano 85 e 1985") << "15/03/85" << QDate(1985, 3, 15) << "15" << "03" << "15/03/1985";
    QTest::newRow("ano 24 e 2024") << "15/03/24" << QDate(2024, 3, 15) << "15" << "03" << "15/03/2024";
    QTest::newRow("ano 30 seria futuro e 1930") << "15/03/30" << QDate(1930, 3, 15) << "15" << "03" << "15/03/1930";
    // This row and the next sit on both sides of the limit. 17/12/2026 is today and stays in this
    // century; 18/12/2026 would be tomorrow and becomes 1926.
    QTest::newRow("hoje com ano curto") << "17/12/26" << QDate(2026, 12, 17) << "17" << "12" << "17/12/2026";
    QTest::newRow("amanha com ano curto e 1926") << "18/12/26" << QDate(1926, 12, 18) << "18" << "12" << "18/12/1926";
    QTest::newRow("brancos e um digito") << " 2/1/2000 " << QDate(2000, 1, 2) << "02" << "01" << "02/01/2000";
    // An empty text is a valid answer that clears the date and both parts; the columns become
    // null, not empty.
    QTest::newRow("vazio limpa") << "" << QDate() << "<null>" << "<null>" << "";
}

void TestFormCliente::nascimento()
{
    QFETCH(QString, digitado);
    QFETCH(QDate, nasc);
    QFETCH(QString, dia);
    QFETCH(QString, mes);
    QFETCH(QString, mostrado);
    // A stored client with a full birth date, so an empty text clears it.
    const int id = InserirCliente({1, QStringLiteral("ALICE")});
    // No row of the table uses day or month 9, so a value left over from this date would show up
    // in the checks. Rows without a year must also turn the stored NASC back to null.
    Executar(QStringLiteral("UPDATE CLIENTES SET NASC = ?, DEPEN3 = '09', DEPEN4 = '09' WHERE ID = ?"), {QDate(1970, 9, 9), id});
    TFormCliente f;
    f.show();
    QCOMPARE(f.edNascimento->text(), QStringLiteral("09/09/1970"));
    Digitar(f.edNascimento, digitado);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    const QVariant gravado = Coluna(QStringLiteral("NASC"), id);
    if (nasc.isValid())
        QCOMPARE(gravado.toDate(), nasc);
    else
        QVERIFY(gravado.isNull());
    QCOMPARE(TextoColuna(QStringLiteral("DEPEN3"), id), dia);
    QCOMPARE(TextoColuna(QStringLiteral("DEPEN4"), id), mes);
    QCOMPARE(f.edNascimento->text(), mostrado);
}

// These rows go to LerNascimento directly, without a screen or a save. They separate "valid" from
// "has a date": blanks are valid and give no date, while refused text gives no date and is
// invalid.
void TestFormCliente::lerNascimento_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QDate>("data");
    QTest::newRow("vazio") << "  " << true << QDate();
    QTest::newRow("sem barra") << "1503" << false << QDate();
    QTest::newRow("85") << "01/06/85" << true << QDate(1985, 6, 1);
    QTest::newRow("76 e 1976") << "01/06/76" << true << QDate(1976, 6, 1);
    QTest::newRow("75 seria 2075 e 1975") << "01/06/75" << true << QDate(1975, 6, 1);
    QTest::newRow("00 e 2000") << "01/06/00" << true << QDate(2000, 6, 1);
    // 2028 would be in the future, so the year becomes 1928. Both are leap years, so the 29th
    // survives the shift.
    QTest::newRow("29/02/28 e 1928") << "29/02/28" << true << QDate(1928, 2, 29);
    QTest::newRow("ano completo de hoje") << "17/12/2026" << true << QDate(2026, 12, 17);
    QTest::newRow("ano completo de amanha") << "18/12/2026" << false << QDate();
}

void TestFormCliente::lerNascimento()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QDate, data);
    const Nascimento n = LerNascimento(texto);
    QCOMPARE(n.valido, valido);
    // For rows without a date both sides are null QDates, which compare equal, so this check holds
    // for them as well.
    QCOMPARE(n.data, data);
    // Day and month are compared only when the row expects a date, since an invalid QDate has none
    // to compare with.
    if (data.isValid()) {
        QCOMPARE(n.dia, data.day());
        QCOMPARE(n.mes, data.month());
        QVERIFY(n.data <= Relogio::Hoje());
    }
}

// novoClienteGravaAsColunas checks the conversion during typing; here the text is set by code, so
// the save has to trim and lower it.
void TestFormCliente::emailMinusculoEUfVaziaAceita()
{
    const int id = InserirCliente({1, QStringLiteral("ALICE")});
    TFormCliente f;
    f.show();
    // A text put there by other means is stored lower-case as well.
    f.edEmail->setText(QStringLiteral("  ALICE@EXEMPLO.COM "));
    Digitar(f.edUF, QString());
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(TextoColuna(QStringLiteral("EMAIL"), id), QStringLiteral("alice@exemplo.com"));
    // The expected value is an empty text. A null would read as "<null>" and fail.
    QCOMPARE(TextoColuna(QStringLiteral("ESTADO"), id), QString());
}

// The row has a fax and no telephone, and the telephone edit falls back on the fax. Only the city
// is edited, so the saved number is the one loaded, and it now fills both columns.
void TestFormCliente::telefoneDoFaxQuandoFoneVazio()
{
    const int id = InserirCliente({1, QStringLiteral("ALICE"), QString(), QString(), QStringLiteral("1140041234")});
    TFormCliente f;
    f.show();
    QCOMPARE(f.edTelefone->text(), QStringLiteral("1140041234"));
    Digitar(f.edCidade, QStringLiteral("jundiai"));
    Clicar(f.btnSalvar);
    QCOMPARE(TextoColuna(QStringLiteral("FONE"), id), QStringLiteral("1140041234"));
    QCOMPARE(TextoColuna(QStringLiteral("FAX"), id), QStringLiteral("1140041234"));
}

// The combo holds the "no preference" entry plus the professionals by name, so index 2 is ZECA
// although he was inserted first. Saving must turn that index into code 8, and index 0 into null.
void TestFormCliente::profissionalPreferido()
{
    InserirProfissional(8, QStringLiteral("ZECA"));
    InserirProfissional(2, QStringLiteral("BETO"));
    const int id = InserirCliente({1, QStringLiteral("ALICE")});
    TFormCliente f;
    f.show();
    QCOMPARE(f.cbProfissional->count(), 3);
    QCOMPARE(f.cbProfissional->itemText(0), QStringLiteral("(Sem preferência)"));
    QCOMPARE(f.cbProfissional->itemText(1), QStringLiteral("BETO"));
    QCOMPARE(f.cbProfissional->itemText(2), QStringLiteral("ZECA"));
    f.cbProfissional->setCurrentIndex(2);
    QVERIFY(f.Alterado());
    Clicar(f.btnSalvar);
    QCOMPARE(TextoColuna(QStringLiteral("VEDEDOR"), id), QStringLiteral("8"));
    f.cbProfissional->setCurrentIndex(0);
    Clicar(f.btnSalvar);
    QVERIFY(Coluna(QStringLiteral("VEDEDOR"), id).isNull());
}

// Code 99 belongs to no professional. The combo falls back to no preference without marking a
// change, and the next save of any field replaces the 99 with null.
void TestFormCliente::profissionalApagadoCarregaSemPreferencia()
{
    InserirProfissional(2, QStringLiteral("BETO"));
    const int id = InserirCliente({1, QStringLiteral("ALICE")});
    Executar(QStringLiteral("UPDATE CLIENTES SET VEDEDOR = 99 WHERE ID = ?"), {id});
    TFormCliente f;
    f.show();
    QCOMPARE(f.cbProfissional->currentText(), QStringLiteral("(Sem preferência)"));
    QVERIFY(!f.Alterado());
    Digitar(f.edCEP, QStringLiteral("01000-000"));
    Clicar(f.btnSalvar);
    QVERIFY(Coluna(QStringLiteral("VEDEDOR"), id).isNull());
}

void TestFormCliente::editarNaoMudaOCodigo()
{
    // Older data: two clients share a code (no unique key back then), and
    // receivable titles refer to it. Editing one keeps its code.
    Executar(QStringLiteral("ALTER TABLE CLIENTES DROP CONSTRAINT UQ_CLIENTES_CODIGO"));
    const int ana = InserirCliente({7, QStringLiteral("ANA")});
    const int bia = InserirCliente({7, QStringLiteral("BIA")});
    Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (1, 'CC-1', 7, 10)"));
    TFormCliente f;
    f.show();
    // Both clients have code 7, so the row has to be told apart by ID; row 1 is BIA.
    AbrirLinha(f.gridClientes, 1);
    QCOMPARE(f.Id(), bia);
    Digitar(f.edCidade, QStringLiteral("ITU"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), bia), QStringLiteral("7"));
    QCOMPARE(TextoColuna(QStringLiteral("CIDADE"), bia), QStringLiteral("ITU"));
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), ana), QStringLiteral("7"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000007"));

    // Whatever the code edit holds, a stored client keeps its code.
    f.edCodigo->setText(QStringLiteral("000099"));
    Clicar(f.btnSalvar);
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), bia), QStringLiteral("7"));
    // The edit had 000099 in it; after the save it shows the stored code again.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000007"));
    f.edCodigo->clear();
    Clicar(f.btnSalvar);
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), bia), QStringLiteral("7"));
}

// Code 0 makes InserirCliente store a null, and the screen shows an empty code for it. The number
// is given on saving: the highest code is 4, so BIA receives 5.
void TestFormCliente::clienteAntigoSemCodigoRecebeOProximo()
{
    InserirCliente({4, QStringLiteral("ANA")});
    const int semCodigo = InserirCliente({0, QStringLiteral("BIA")});
    TFormCliente f;
    f.show();
    AbrirLinha(f.gridClientes, 1);
    QCOMPARE(f.Id(), semCodigo);
    QCOMPARE(f.edCodigo->text(), QString());
    Digitar(f.edCidade, QStringLiteral("ITU"));
    Clicar(f.btnSalvar);
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), semCodigo), QStringLiteral("5"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000005"));
}

// The code shown for a new client is a suggestion, not a reservation. It was 2 on opening; by the
// time of saving 2 is taken, so 3 is stored and shown, with no message other than the success one.
void TestFormCliente::codigoUsadoPorOutroTerminalVaiParaOProximo()
{
    InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    Clicar(f.btnNovo);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000002"));
    QTest::keyClicks(f.edNome, QStringLiteral("CARLA"));
    InserirCliente({2, QStringLiteral("OUTRO TERMINAL")}); // another terminal took 2 meanwhile
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), f.Id()), QStringLiteral("3"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000003"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(DISTINCT CODIGO) FROM CLIENTES")), 3);
}

// Harder than the previous test: the taken code is invisible to the terminal that wants it,
// because its transaction began earlier. The order matters: B reads, A saves and commits, and then
// B writes.
void TestFormCliente::doisTerminaisNovosAoMesmoTempo()
{
    InserirCliente({1, QStringLiteral("ANA")});
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    TFormCliente f;
    f.show();
    Clicar(f.btnNovo);
    QTest::keyClicks(f.edNome, QStringLiteral("CARLA"));

    // Terminal B starts saving its own new client: its snapshot is taken.
    int idB = 0;
    // A failed QCOMPARE inside this lambda returns from the lambda, not from the test, and would
    // leave idB at 0 for the checks after it.
    DentroDeTransacao(b.Db(), FimTransacao::Confirmar, [&] {
        // This read has to come before A's save, as it fixes what B sees: code 1 is the highest,
        // so 2 looks free.
        QCOMPARE(ProximoCodigoCliente(b.Db()), 2);

        // Terminal A (the screen) stores code 2 and commits.
        Clicar(f.btnSalvar);
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
        QCOMPARE(f.edCodigo->text(), QStringLiteral("000002"));

        // B still sees 2 as free; the unique key refuses it and B takes the
        // next free code inside its transaction.
        DadosCliente dados;
        dados.codigo = 2;
        dados.nome = QStringLiteral("DORA");
        // Valid with no date means no birth date was given, the same result as reading an empty
        // text.
        dados.nascimento.valido = true;
        // ID 0 asks for a new client. The returned ID is needed because the code asked for, 2, is
        // not the one that ends up stored.
        idB = GravarCliente(b.Db(), 0, dados);
    });
    // Read after B's transaction has ended, so that its row can be seen from the main connection.
    QCOMPARE(TextoColuna(QStringLiteral("CODIGO"), idB), QStringLiteral("3"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 3);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(DISTINCT CODIGO) FROM CLIENTES")), 3);
}

// The row disappears while it is being edited. The save must fail instead of inserting the client
// again, and Alterado() must stay true so that the typed text is not taken for saved.
void TestFormCliente::clienteExcluidoPorOutroTerminalFalhaAoSalvar()
{
    InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    Executar(QStringLiteral("DELETE FROM CLIENTES"));
    Digitar(f.edNome, QStringLiteral("ANA 2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar o cliente.\nO cliente selecionado não foi encontrado.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QVERIFY(f.Alterado());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
}

void TestFormCliente::exclusaoCarregaOPrimeiro()
{
    InserirCliente({1, QStringLiteral("ANA")});
    const int bia = InserirCliente({2, QStringLiteral("BIA")});
    // A row of another client's code does not hold this one.
    Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (1, 'CC-1', 2, 10)"));
    TFormCliente f;
    f.show();
    // The answer has to be in place before the click, since the question is asked and answered
    // while the click is being handled.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente este cliente?\n"
                                                             "Registros com movimentação vinculada não poderão ser excluídos.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    // After ANA is gone the first row left is loaded, without any choice by the user.
    QCOMPARE(f.Id(), bia);
    QCOMPARE(f.edNome->text(), QStringLiteral("BIA"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: BIA"));
    QCOMPARE(ColunaDaLista(f, 1), QStringList{QStringLiteral("BIA")});
}

// With no row left to load, the screen must return to the state abreVazioSemClientes describes,
// not go on to a new client.
void TestFormCliente::exclusaoDoUltimoDeixaEditorVazio()
{
    InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
    QCOMPARE(f.Id(), 0);
    QVERIFY(!f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM CLIENTE"));
    QVERIFY(!f.btnExcluir->isEnabled());
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum cliente encontrado."));
}

void TestFormCliente::exclusaoCanceladaNadaMuda()
{
    InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    QVERIFY(f.Id() > 0);
}

// One row per table that can hold a client back. Most refer to the client by code 7; AGENDAMENTO
// uses the ID, which is not known before the insertion, so '#' marks its place.
void TestFormCliente::exclusaoRecusada_data()
{
    QTest::addColumn<QString>("vinculo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("titulo a receber") << "INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (1, '01-5', 7, 10)"
                                      << "Este cliente possui títulos a receber e não pode ser excluído.";
    QTest::newRow("comanda") << "INSERT INTO CABMESA (ID, MESA, CLIENTE, VALOR) VALUES (1, 3, 7, 0)"
                             << "Este cliente possui comandas em aberto e não pode ser excluído.";
    QTest::newRow("servico") << "INSERT INTO SERVICO (ID, CLIENTE, VALOR) VALUES (1, 7, 10)"
                             << "Este cliente possui serviços registrados e não pode ser excluído.";
    QTest::newRow("estoque") << "INSERT INTO ESTFIC (ID, CODIGO, CLIENTE, SAIDA) VALUES (1, 'P1', 7, 1)"
                             << "Este cliente possui movimentações de estoque e não pode ser excluído.";
    QTest::newRow("retorno") << "INSERT INTO HISTORICO (ID, CLIENTE, SERVICO) VALUES (1, 7, 'CORTE')"
                             << "Este cliente possui retornos agendados e não pode ser excluído.";
    QTest::newRow("venda") << "INSERT INTO FATURA (ID, NOTA, CODCLIENTE, VALOR) VALUES (1, 1, 7, 10)"
                           << "Este cliente possui vendas registradas e não pode ser excluído.";
    QTest::newRow("agendamento pelo ID") << "INSERT INTO AGENDAMENTO (CLIENTE_ID, CLIENTE_NOME) VALUES (#, 'ANA')"
                                         << "Este cliente possui agendamentos e não pode ser excluído.";
    QTest::newRow("cheque") << "INSERT INTO CHEQUES (ID, CODCLI, VALOR) VALUES (1, 7, 150)"
                            << "Este cliente possui cheques registrados e não pode ser excluído.";
}

void TestFormCliente::exclusaoRecusada()
{
    QFETCH(QString, vinculo);
    QFETCH(QString, mensagem);
    const int id = InserirCliente({7, QStringLiteral("ANA")});
    Executar(QString(vinculo).replace(QLatin1Char('#'), QString::number(id)));
    TFormCliente f;
    f.show();
    // No answer is registered, because the refusal must come before the confirmation question; the
    // single text checked below proves that it was never asked.
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
    QCOMPARE(f.Id(), id);

    // The rule refuses by itself as well, inside its transaction.
    try {
        ExcluirCliente(Conexao(), id);
        // QFAIL returns from the test and does not throw, so a deletion that goes through is
        // reported here and cannot reach the catch.
        QFAIL("excluiu um cliente com movimentação");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), mensagem);
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
}

// Del has two meanings depending on the focus: in an edit it removes a character, and on the list
// it deletes the client. The first half checks that the edit keeps the key for itself.
void TestFormCliente::delNaListaExclui()
{
    InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    f.edNome->setFocus();
    f.edNome->setCursorPosition(0);
    // With the cursor at 0 the first letter goes, "ANA" becomes "NA", and no question may appear.
    QTest::keyClick(f.edNome, Qt::Key_Delete);
    QCOMPARE(f.edNome->text(), QStringLiteral("NA"));
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes); // discard
    // The removed letter is an unsaved change, so F5 asks first; the reload brings ANA back and
    // leaves nothing pending for the deletion that follows.
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes); // delete
    f.gridClientes->setFocus();
    QTest::keyClick(f.gridClientes, Qt::Key_Delete);
    // last() is needed because the discard question is already in the list.
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Deseja excluir definitivamente este cliente?\n"
                                                        "Registros com movimentação vinculada não poderão ser excluídos."));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
}

// Without a client there is nothing to confirm: the key leads to an information box and no
// question.
void TestFormCliente::delSemClienteAvisa()
{
    TFormCliente f;
    f.show();
    f.gridClientes->setFocus();
    QTest::keyClick(f.gridClientes, Qt::Key_Delete);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Selecione um cliente para excluir.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));
}

// The expected names are in list order, by name. "MARIA 12" is the name of a client with code 5,
// while code 12 belongs to ZECA, so name matches and code matches can be told apart.
void TestFormCliente::pesquisa_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("nome sem caixa") << "maria" << QStringList{"MARIA 12", "MARIANA"};
    // The digits inside the text are also tried as a code: the name finds MARIA 12, and the 12
    // finds ZECA.
    QTest::newRow("texto com digitos acha tambem o codigo") << "MARIA 12" << QStringList{"MARIA 12", "ZECA"};
    QTest::newRow("so digitos acha codigo") << "12" << QStringList{"MARIA 12", "ZECA"};
    // Leading zeros are dropped, so the code can be typed as displayed: 000031 is 31.
    QTest::newRow("codigo com zeros") << "000031" << QStringList{"MARIANA"};
    QTest::newRow("documento") << "111.222" << QStringList{"ZECA"};
    QTest::newRow("telefone") << "3333" << QStringList{"MARIANA"};
    QTest::newRow("fax") << "4444" << QStringList{"PAULO"};
    QTest::newRow("celular") << "9876" << QStringList{"PAULO"};
    QTest::newRow("email") << "@SALAO" << QStringList{"ZECA"};
    // MARIANA lives in SOROCABA, so a search that looked at the city would find her.
    QTest::newRow("cidade nao e pesquisada") << "SOROCABA" << QStringList{};
    // The number is above 2147483647, the limit of a 32-bit integer. It must give an empty list,
    // not an error.
    QTest::newRow("digitos grandes demais nao sao codigo") << "99999999999" << QStringList{};
}

void TestFormCliente::pesquisa()
{
    QFETCH(QString, busca);
    QFETCH(QStringList, nomes);
    InserirCliente({31, QStringLiteral("MARIANA"), QStringLiteral("SOROCABA"), QStringLiteral("3333")});
    InserirCliente({12, QStringLiteral("ZECA"), QString(), QString(), QString(), QString(), QStringLiteral("zeca@salao.com"),
                    QStringLiteral("111.222.333-44")});
    InserirCliente({5, QStringLiteral("MARIA 12")});
    InserirCliente({6, QStringLiteral("PAULO"), QString(), QString(), QStringLiteral("4444"), QStringLiteral("9876")});
    TFormCliente f;
    f.show();
    // The spy is made after show(), so the load made on opening is not counted and the search
    // alone brings the count to 1.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, busca);
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 1), nomes);
    if (nomes.isEmpty()) {
        QCOMPARE(f.lblModo->text(), QStringLiteral("SELECIONE UM CLIENTE"));
        QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum cliente encontrado."));
    } else {
        // The first client found is also loaded into the editor, with no further click.
        QCOMPARE(f.edNome->text(), nomes.first());
    }
}

void TestFormCliente::pesquisaRecarregaUmaVezAposPausa()
{
    InserirCliente({1, QStringLiteral("ANA")});
    InserirCliente({2, QStringLiteral("BEATRIZ")});
    TFormCliente f;
    f.show();
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("beat"));
    QVERIFY(f.tmrPesquisa->isActive());
    // Four keys have been typed and nothing has been reloaded yet: the list waits for a pause and
    // does not follow every key.
    QCOMPARE(recargas.count(), 0);
    QTRY_COMPARE(recargas.count(), 1);
    // Longer than the 350 ms of the timer, so a second reload left pending by the earlier keys
    // would have happened by now.
    QTest::qWait(450);
    QCOMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 1), QStringList{QStringLiteral("BEATRIZ")});
}

void TestFormCliente::descarteRecusadoMantemEditor()
{
    InserirCliente({1, QStringLiteral("ANA")});
    InserirCliente({2, QStringLiteral("BIA")});
    TFormCliente f;
    f.show();
    Digitar(f.edNome, QStringLiteral("ANA ALTERADA"));
    // The mode label follows the name while it is typed, before any save.
    QCOMPARE(f.lblModo->text(), QStringLiteral("EDITANDO: ANA ALTERADA"));
    const int antes = f.CarregamentosLista();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    // The timer's own signal is watched because a refused search loads no list, which leaves no
    // load to wait for.
    QSignalSpy tique(f.tmrPesquisa, &QTimer::timeout);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("bia"));
    QTRY_COMPARE(tique.count(), 1);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    // The count is compared with the one taken before typing: answering No must stop the search
    // before the list is read.
    QCOMPARE(f.CarregamentosLista(), antes);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA ALTERADA"));

    // "+ Novo" asks too; Não keeps the content and no code is suggested.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnNovo);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA ALTERADA"));
    // Had the new client been started, the edit would show 000003, the code after BIA's.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    QVERIFY(!f.ModoNovo());
}

// The button and Escape must lead to the same question. No keeps the window open with its draft,
// and Yes closes it without storing anything.
void TestFormCliente::fecharComNovoNaoSalvoPergunta()
{
    TFormCliente f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("RASCUNHO"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnFechar);
    QVERIFY(f.isVisible());
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    // One question per attempt to close, two in all.
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 2);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0);
}

void TestFormCliente::atalhosDoTeclado()
{
    InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    // The key is sent to the search edit on purpose: the shortcut must work wherever the focus is
    // in the window.
    QTest::keyClick(f.edPesquisa, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000002"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    QTest::keyClicks(f.edNome, QStringLiteral("bruna"));
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME = 'BRUNA' AND CODIGO = 2")), 1);

    // Enter in an edit presses "Salvar".
    Digitar(f.edCidade, QStringLiteral("ITU"));
    QTest::keyClick(f.edCidade, Qt::Key_Return);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CIDADE = 'ITU'")), 1);

    // Earlier steps may have loaded the list as well, so the check is made against the count at
    // this moment.
    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes + 1);
    // ANA is the first row, so the reload has to keep the open client instead of going back to the
    // top. No answer is registered, as nothing is unsaved.
    QCOMPARE(f.edNome->text(), QStringLiteral("BRUNA"));
}

// Both the list of professionals and the client change behind the open screen. Code 4 can be shown
// as DANI only if the combo is read again too; with the old combo it would appear as no
// preference.
void TestFormCliente::atualizarListaReleProfissionaisECadastro()
{
    const int ana = InserirCliente({1, QStringLiteral("ANA")});
    TFormCliente f;
    f.show();
    QCOMPARE(f.cbProfissional->count(), 1);
    InserirProfissional(4, QStringLiteral("DANI"));
    Executar(QStringLiteral("UPDATE CLIENTES SET NOME = 'ANA B', VEDEDOR = 4 WHERE ID = ?"), {ana});
    Clicar(f.btnAtualizar);
    QCOMPARE(f.cbProfissional->count(), 2);
    QCOMPARE(f.cbProfissional->currentText(), QStringLiteral("DANI"));
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA B"));
    // Taking over values changed by others is a load, not an edit, so nothing is left to save.
    QVERIFY(!f.Alterado());
}

void TestFormCliente::janelaNoTamanhoDaArea()
{
    TFormCliente f;
    f.show();
    QVERIFY(f.width() <= 1000);
    QVERIFY(f.height() <= 600);
    // The maximum size is limited as well, so the window cannot be enlarged past the same 1000 by
    // 600.
    QVERIFY(f.maximumWidth() <= 1000);
    QVERIFY(f.maximumHeight() <= 600);
}

// Supplies main(), which creates the application and runs the private slots. The class is declared
// with Q_OBJECT in a .cpp, so the generated .moc must be included after it.
QTEST_MAIN(TestFormCliente)
#include "test_formcliente.moc"
