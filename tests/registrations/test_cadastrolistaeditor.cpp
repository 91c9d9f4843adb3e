// The registration-screen mechanism with the settings the other members of
// the family use (a small screen over the groups table): "Salvar" only with
// changes, new mode on an empty list, keys chosen per screen, refusals raised
// while writing, the refusal of a save while another operation is running.
#include "core/banco/banco.h"
#include "core/cadastro/cadastrolistaeditor.h"
#include "core/banco/escrita.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A member of the family over TIPOS, set like the groups screen.
class TFormGrupoTeste : public CadastroListaEditor
{
public:
    // Configurar() is static because its result is needed by the base constructor, before this
    // class's own fields exist.
    explicit TFormGrupoTeste(QWidget* parent = nullptr) : CadastroListaEditor(Configurar(), parent)
    {
        auto* campos = new QFrame(pnlEditor);
        campos->setObjectName(QStringLiteral("pnlCampos"));
        auto* l = new QVBoxLayout(campos);
        edCodigo = new QLineEdit(campos);
        edCodigo->setObjectName(QStringLiteral("edCodigo"));
        edNome = new QLineEdit(campos);
        edNome->setObjectName(QStringLiteral("edNome"));
        l->addWidget(edCodigo);
        l->addWidget(edNome);
        LayoutEditor()->addWidget(campos, 1);
        // Comes after both boxes are children of campos, so that typing in them counts as a change
        // to the record.
        RegistrarEditoresEm(campos);
        FCampoNome = edNome;
        FCampoNovo = edNome;
        // Left to the end because the overrides below use edCodigo and edNome. From the base
        // constructor, virtual calls would not reach this class at all.
        Iniciar();
    }

    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QString recusarCom; // GravarRegistro refuses after writing, when set
    using CadastroListaEditor::GerarNovoId;

protected:
    // The order decides which record is on the first row, and so which one the editor shows at the
    // start and after an exclusion.
    void MontarConsultaLista(QString& sql, QVariantMap& p) const override
    {
        // The condition that is always true lets the search be appended as a plain AND.
        sql = QStringLiteral("SELECT FIRST 300 T.ID, T.CODIGO, T.NOME FROM TIPOS T WHERE 1 = 1 ");
        const QString busca = edPesquisa->text().trimmed();
        if (!busca.isEmpty()) {
            // CONTAINING ignores case in Firebird, so "cab" finds CABELO. The text travels as a
            // parameter and never becomes part of the SQL.
            sql += QStringLiteral("AND T.NOME CONTAINING :BUSCA ");
            p.insert(QStringLiteral("BUSCA"), busca);
        }
        sql += QStringLiteral("ORDER BY T.NOME, T.CODIGO");
    }
    void LerRegistro(int id) override
    {
        QSqlQuery q = ExecutarNomeado(BancoDados(), QStringLiteral("SELECT CODIGO, NOME FROM TIPOS WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        // The list may be older than the table, so a row chosen in it can be gone by now; the
        // exception reports that and leaves the boxes as they were.
        if (!q.next())
            throw NaoEncontrado();
        edCodigo->setText(QString::number(q.value(0).toInt()));
        edNome->setText(q.value(1).toString());
        q.finish();
    }
    void LimparCampos() override
    {
        // Suggests the highest code plus one: 1 on an empty table, where MAX is null and COALESCE
        // turns it into 0, and 4 when the highest is 3.
        edCodigo->setText(ValorNomeado(BancoDados(), QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TIPOS")).toString());
        edNome->clear();
    }
    bool ValidarCadastro() override
    {
        // A name made only of blanks counts as empty, in line with the trimming done when the
        // record is written.
        if (edNome->text().trimmed().isEmpty()) {
            Avisar(QStringLiteral("Informe o nome do grupo."), edNome);
            return false;
        }
        return true;
    }
    int GravarRegistro() override
    {
        // FID above zero means an existing record, which keeps its key; otherwise the key comes
        // from the generator. The key is returned in both cases.
        const int chave = FID > 0 ? FID : GerarNovoId(QStringLiteral("TIPOS"));
        if (FID > 0)
            ExecutarNomeado(BancoDados(), QStringLiteral("UPDATE TIPOS SET CODIGO = :CODIGO, NOME = :NOME WHERE ID = :ID"),
                            {{QStringLiteral("ID"), chave}, {QStringLiteral("CODIGO"), edCodigo->text().toInt()}, {QStringLiteral("NOME"), edNome->text().trimmed()}})
                .finish();
        else
            ExecutarNomeado(BancoDados(), QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (:ID, :CODIGO, :NOME, 0, 0)"),
                            {{QStringLiteral("ID"), chave}, {QStringLiteral("CODIGO"), edCodigo->text().toInt()}, {QStringLiteral("NOME"), edNome->text().trimmed()}})
                .finish();
        // Thrown after the INSERT or UPDATE has run, so the row is already written inside the
        // transaction and only a rollback can take it away. The second argument names the box that
        // gets the focus.
        if (!recusarCom.isEmpty())
            throw RecusaCadastro(recusarCom, QStringLiteral("edCodigo"));
        return chave;
    }
    void ExcluirRegistro() override
    {
        ExecutarNomeado(BancoDados(), QStringLiteral("DELETE FROM TIPOS WHERE ID = :ID"), {{QStringLiteral("ID"), FID}}).finish();
    }

private:
    // Starts from the new-mode defaults and changes only what this screen needs. The tests compare
    // many of these texts and widths literally, so a change here has to be carried over to them.
    static Configuracao Configurar()
    {
        Configuracao c = ConfiguracaoModoNovo();
        c.janela.nomeClasse = QStringLiteral("TFormGrupoTeste");
        c.janela.legenda = QStringLiteral("Grupos e famílias");
        c.janela.titulo = QStringLiteral("Grupos e famílias");
        c.janela.tamanho = QSize(826, 501);
        c.lista.rotuloPesquisa = QStringLiteral("Pesquisar grupo");
        c.lista.nomeGrade = QStringLiteral("gridGrupos");
        // The mask pads the code to six digits, so 3 is shown as 000003.
        c.lista.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 60, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("000000")},
                     {QStringLiteral("NOME"), QStringLiteral("GRUPO / FAMÍLIA"), 150}};
        // The list takes half of the body's width, kept between the two limits below: a body of
        // 800 gives 400, one of 600 gives 340 and one of 1000 gives 460.
        c.lista.percentual = 50;
        c.lista.larguraMinima = 340;
        c.lista.larguraMaxima = 460;
        c.lista.msgVazia = QStringLiteral("Nenhum grupo encontrado.");
        c.lista.msgComItens = QStringLiteral("%d grupos exibidos.");
        c.acoes.modoNoCabecalho = true;
        c.modo.textoNovo = QStringLiteral("Novo grupo");
        c.mensagens.salvo = QStringLiteral("Grupo salvo com sucesso.");
        c.mensagens.falhaSalvar = QString(); // the error's text alone
        c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente este grupo?");
        c.mensagens.naoEncontrado = QStringLiteral("O grupo selecionado não foi encontrado.");
        c.mensagens.operacaoEmAndamento = QStringLiteral("Existe outra operação em andamento. Finalize-a antes de salvar o grupo.");
        // Only the generators listed here may be used by the screen; a request for another one
        // raises the text below.
        c.geradores.permitidos = {QStringLiteral("TIPOS")};
        c.geradores.naoPermitido = QStringLiteral("Gerador inválido.");
        c.geradores.origem = QStringLiteral("RDB$DATABASE");
        return c;
    }
};

// Writes straight to the table, past the screen and its checks. The caller picks the id, which
// lets a test expect f.Id() to be 1 or 2.
void InserirGrupo(int id, int codigo, const QString& nome)
{
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (?, ?, ?, 0, 0)"), {id, codigo, nome});
}

} // namespace

using namespace ApoioCadastro;

class TestCadastroListaEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabelaVaziaAbreEmModoNovo();
    void salvarSoComAlteracaoECtrlSMesmoDesabilitado();
    void teclasEscolhidasPelaTela();
    void atualizarComListaVaziaMantemEditor();
    void exclusaoCarregaPrimeiraLinha();
    void recusaDuranteAGravacaoDesfazTudo();
    void outraOperacaoEmAndamentoRecusa();
    void falhaSemPrimeiraLinhaMostraSoOErro();
    void geradoresDaTela();
    void larguraDaListaSegueOCorpo();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// Each test gets a new environment, so the groups and recorded dialogs of one are not carried into
// the next.
void TestCadastroListaEditor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
}

void TestCadastroListaEditor::cleanup()
{
    FAmbiente.reset();
}

void TestCadastroListaEditor::tabelaVaziaAbreEmModoNovo()
{
    TFormGrupoTeste f;
    f.show();
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("1"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo grupo"));
    // The mode label sits in the header because the configuration sets modoNoCabecalho.
    QVERIFY(f.pnlHeader->isAncestorOf(f.lblModo));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum grupo encontrado."));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(!f.btnExcluir->isEnabled());
    QCOMPARE(f.grid->objectName(), QStringLiteral("gridGrupos"));
}

void TestCadastroListaEditor::salvarSoComAlteracaoECtrlSMesmoDesabilitado()
{
    InserirGrupo(1, 3, QStringLiteral("CABELO"));
    TFormGrupoTeste f;
    f.show();
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando CABELO"));
    // The count is put into the message as it is, with no singular form for one group.
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("1 grupos exibidos."));
    QCOMPARE(f.Lista()->Texto(0, 0), QStringLiteral("000003"));
    QVERIFY(!f.btnSalvar->isEnabled());
    // One edit has two effects: Salvar becomes enabled and the mode label follows the name as it
    // is typed.
    QTest::keyClicks(f.edNome, QStringLiteral(" X"));
    QVERIFY(f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando CABELO X"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Grupo salvo com sucesso.")});
    QVERIFY(!f.btnSalvar->isEnabled());
    // Ctrl+S saves an unchanged record again.
    Executar(QStringLiteral("UPDATE TIPOS SET NOME = 'OUTRO'"));
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 2);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM TIPOS")).toString(), QStringLiteral("CABELO X"));
}

void TestCadastroListaEditor::teclasEscolhidasPelaTela()
{
    InserirGrupo(1, 3, QStringLiteral("CABELO"));
    TFormGrupoTeste f;
    f.show();
    QTest::keyClicks(f.edPesquisa, QStringLiteral("cab"));
    // Typing starts the delayed search. Stopping the timer keeps a late reload from altering the
    // load count compared below.
    f.tmrPesquisa->stop();
    f.edNome->setFocus();
    QTest::keyClick(f.edNome, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QCOMPARE(f.edPesquisa->selectedText(), QStringLiteral("cab"));
    // No F5 and no Del on this screen.
    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes);
    f.grid->setFocus();
    QTest::keyClick(f.grid, Qt::Key_Delete);
    // A Del that was handled would at least have asked for confirmation, so an empty record shows
    // that the key did nothing.
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
    QTest::keyClick(f.grid, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("4"));
}

// A refresh that finds no rows does not switch to new mode: the editor keeps the record it had,
// even though its row has been deleted.
void TestCadastroListaEditor::atualizarComListaVaziaMantemEditor()
{
    InserirGrupo(1, 3, QStringLiteral("CABELO"));
    TFormGrupoTeste f;
    f.show();
    Executar(QStringLiteral("DELETE FROM TIPOS"));
    QTest::mouseClick(f.btnAtualizar, Qt::LeftButton);
    QCOMPARE(f.Lista()->Linhas(), 0);
    QCOMPARE(f.Id(), 1);
    QCOMPARE(f.edNome->text(), QStringLiteral("CABELO"));
}

void TestCadastroListaEditor::exclusaoCarregaPrimeiraLinha()
{
    InserirGrupo(1, 3, QStringLiteral("AAA"));
    InserirGrupo(2, 4, QStringLiteral("BBB"));
    TFormGrupoTeste f;
    f.show();
    QCOMPARE(f.Id(), 1);
    // Queued before the click, because the question is modal and blocks until it is answered.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
    // The question is the only dialog, so a successful exclusion shows no message of its own.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente este grupo?")});
    QCOMPARE(f.Id(), 2);
    QCOMPARE(f.edNome->text(), QStringLiteral("BBB"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
    // With the last row gone there is nothing to load, so the screen falls back to new mode and
    // suggests code 1 again.
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("1"));
}

// The refusal comes after the INSERT, so the test checks both sides: the database is back to no
// rows and no open transaction, while the screen keeps the typed record, still new and still
// changed.
void TestCadastroListaEditor::recusaDuranteAGravacaoDesfazTudo()
{
    TFormGrupoTeste f;
    f.show();
    QTest::keyClicks(f.edNome, QStringLiteral("CABELO"));
    f.recusarCom = QStringLiteral("Este código já está sendo usado por outro grupo.");
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{f.recusarCom});
    // A refusal is shown as a warning; a database failure in the same place has the title "Erro".
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 0);
    QVERIFY(!TransacaoEmAndamento());
    QVERIFY(f.ModoNovo());
    QVERIFY(f.Alterado());
}

void TestCadastroListaEditor::outraOperacaoEmAndamentoRecusa()
{
    TFormGrupoTeste f;
    f.show();
    QTest::keyClicks(f.edNome, QStringLiteral("CABELO"));
    // Holds a transaction open on the connection during the click. The screen must refuse rather
    // than write inside it, where its own commit or rollback would mix with the other operation.
    DentroDeTransacao(Conexao(), [&] {
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(FAmbiente->Dialogos->Textos(),
                 QStringList{QStringLiteral("Existe outra operação em andamento. Finalize-a antes de salvar o grupo.")});
    });
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 0);
    // The same click succeeds once the transaction is over, with no retyping, so the refusal left
    // the edited name in place.
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM TIPOS")), 1);
}

void TestCadastroListaEditor::falhaSemPrimeiraLinhaMostraSoOErro()
{
    InserirGrupo(1, 3, QStringLiteral("AAA"));
    InserirGrupo(2, 4, QStringLiteral("BBB"));
    TFormGrupoTeste f;
    f.show();
    // Code 4 belongs to BBB. ValidarCadastro looks only at the name, so the duplicate gets as far
    // as the UPDATE and is stopped by the database.
    f.edCodigo->setText(QStringLiteral("4")); // the unique key refuses it
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    // With falhaSalvar empty the box shows the error's own text, which includes the name of the
    // violated key.
    QVERIFY(FAmbiente->Dialogos->Registros().last().texto.contains(QLatin1String("UQ_TIPOS_CODIGO")));
    QVERIFY(f.Alterado());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM TIPOS WHERE ID = 1")).toInt(), 3);
}

void TestCadastroListaEditor::geradoresDaTela()
{
    TFormGrupoTeste f;
    // The lower-case name is accepted and draws from the same sequence as TIPOS, which is why the
    // next value is one higher.
    const int primeiro = f.GerarNovoId(QStringLiteral("tipos"));
    QCOMPARE(f.GerarNovoId(QStringLiteral("TIPOS")), primeiro + 1);
    try {
        f.GerarNovoId(QStringLiteral("PRODUTOS"));
        // Reached only when the call above did not throw.
        QFAIL("aceitou outro gerador");
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("Gerador inválido."));
    }
}

void TestCadastroListaEditor::larguraDaListaSegueOCorpo()
{
    TFormGrupoTeste f;
    f.show();
    QVERIFY(f.splitLista);
    f.resize(1000, 560);
    // Lets the pending resize and layout events run, so the body has its new width before it is
    // measured.
    QCoreApplication::processEvents();
    const int corpo = f.pnlBody->contentsRect().width();
    // Worked out from the measured body, as margins may make it narrower than the window. The
    // numbers repeat the 50%, 340 and 460 of Configurar().
    const int esperado = qBound(340, corpo / 2, 460);
    QCOMPARE(f.splitLista->sizes().first(), esperado);
}

QTEST_MAIN(TestCadastroListaEditor)
#include "test_cadastrolistaeditor.moc"
