// The editor of one record without a list (a small editor over the genres
// table): it opens a new record, tracks changes, asks before dropping them,
// saves and deletes through the write runner, refuses while another
// operation runs (or joins it) and shows a refusal raised while writing
// after the rollback.
#include "core/banco/banco.h"
#include "core/cadastro/editorcadastro.h"
#include "core/banco/escrita.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Unlike the other texts here, this question isn't set in Configurar; it comes from EditorCadastro
// itself.
const QString Descarte = QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?");
const QString Salvo = QStringLiteral("Gênero salvo com sucesso.");
const QString PerguntaExcluir = QStringLiteral("Deseja excluir este gênero?");
const QString OutraOperacao = QStringLiteral("Existe outra operação em andamento. Finalize-a antes de salvar o gênero.");

// An editor of one genre, set as the editors without a list are.
class TFormGeneroTeste : public EditorCadastro
{
public:
    // An empty refusal text makes the editor join an operation that is already running; a text
    // makes it refuse with that message.
    explicit TFormGeneroTeste(const QString& recusaOutraOperacao = QString())
        : EditorCadastro(Configurar(recusaOutraOperacao))
    {
        auto* campos = new QFrame(pnlEditor);
        campos->setObjectName(QStringLiteral("pnlCampos"));
        auto* l = new QVBoxLayout(campos);
        edCodigo = new QLineEdit(campos);
        // The object name matters: RecusaCadastro names the field to focus by this text, not by
        // pointer.
        edCodigo->setObjectName(QStringLiteral("edCodigo"));
        edGenero = new QLineEdit(campos);
        edGenero->setObjectName(QStringLiteral("edGenero"));
        l->addWidget(edCodigo);
        l->addWidget(edGenero);
        LayoutEditor()->addWidget(campos, 1);
        RegistrarEditoresEm(campos);
        // The same field fills both roles: its text follows the prefix in lblModo, and it has the
        // focus when a new record opens.
        FCampoNome = edGenero;
        FCampoNovo = edGenero;
        // Must come last. The widgets exist by now, and a virtual call made from this body reaches
        // the overrides of this class, which a call from the base constructor would not.
        Iniciar();
    }

    QLineEdit* edCodigo = nullptr;
    QLineEdit* edGenero = nullptr;
    // Set by a test after construction to make the next save fail once its statement has run.
    QString recusarCom; // GravarRegistro refuses after writing, when set
    // A stored genre opened by its caller (there is no list to choose from).
    void Abrir(int id) { CarregarCadastro(id); }

protected:
    void LerRegistro(int id) override
    {
        // The columns are read by position below, 0 for the code and 1 for the name, so the order
        // in the SELECT must stay as it is.
        QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT CODIGO, GENERO FROM GENERO WHERE ID = :ID"), id);
        edCodigo->setText(q.value(0).toString());
        edGenero->setText(q.value(1).toString());
        // Releases the result set as soon as the values are copied, so no open cursor is left
        // behind on the connection.
        q.finish();
    }
    void LimparCampos() override
    {
        edCodigo->clear();
        edGenero->clear();
    }
    bool ValidarCadastro() override
    {
        // Trimmed before the test, so a name made only of blanks is refused too; GravarRegistro
        // trims in the same way.
        if (edGenero->text().trimmed().isEmpty()) {
            Avisar(QStringLiteral("Informe o gênero."), edGenero);
            return false;
        }
        return true;
    }
    // Writes the record and returns its key. FID above zero means a stored record and leads to an
    // UPDATE under the same key; otherwise a new key is generated and a row inserted. Committing
    // isn't done here: whoever runs the write, or the owner of an operation it joined, decides
    // that.
    int GravarRegistro() override
    {
        const int chave = FID > 0 ? FID : GerarNovoId(QStringLiteral("GENERO"));
        // Parameters are bound by name, so one map serves both statements. A code left blank or
        // not numeric is stored as 0, because toInt returns 0 on failure.
        const QVariantMap valores{{QStringLiteral("ID"), chave},
                                  {QStringLiteral("CODIGO"), edCodigo->text().toInt()},
                                  {QStringLiteral("GENERO"), edGenero->text().trimmed()}};
        ExecutarNomeadoSemLinhas(BancoDados(),
                                 FID > 0 ? QStringLiteral("UPDATE GENERO SET CODIGO = :CODIGO, GENERO = :GENERO WHERE ID = :ID")
                                         : QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (:ID, :CODIGO, :GENERO)"),
                                 valores);
        // Thrown after the statement and not before, so a row really has been written and the
        // rollback has something to undo.
        if (!recusarCom.isEmpty())
            throw RecusaCadastro(recusarCom, QStringLiteral("edCodigo"));
        return chave;
    }
    void ExcluirRegistro() override
    {
        ExecutarNomeadoSemLinhas(BancoDados(), QStringLiteral("DELETE FROM GENERO WHERE ID = :ID"), {{QStringLiteral("ID"), FID}});
    }

private:
    // Static because it runs in the initialiser list, before the base class and the members exist.
    static Configuracao Configurar(const QString& recusaOutraOperacao)
    {
        Configuracao c;
        c.janela.nomeClasse = QStringLiteral("TFormGeneroTeste");
        c.janela.legenda = QStringLiteral("Gêneros");
        c.janela.titulo = QStringLiteral("Gêneros");
        c.janela.tamanho = QSize(600, 400);
        c.acoes.textoNovo = QStringLiteral("Novo");
        // Keeps btnSalvar disabled until something changes, which the tests check both on a new
        // record and on one just loaded.
        c.acoes.salvarSoComAlteracao = true;
        c.modo.textoNovo = QStringLiteral("Novo gênero");
        // The blank at the end is part of the prefix, since the name is joined straight on:
        // "Gênero " and "CABELO".
        c.modo.prefixoEditando = QStringLiteral("Gênero ");
        c.teclas = TeclaSalvar | TeclaNovo | TeclaFechar;
        c.mensagens.salvo = Salvo;
        c.mensagens.perguntaExcluir = PerguntaExcluir;
        c.mensagens.naoEncontrado = QStringLiteral("O gênero não foi encontrado.");
        c.mensagens.operacaoEmAndamento = recusaOutraOperacao;
        // GravarRegistro asks for new keys under this same name, so the two have to change
        // together.
        c.geradores.permitidos = {QStringLiteral("GENERO")};
        return c;
    }
};

int Generos() { return ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GENERO")).toInt(); }

void InserirGenero(int id, int codigo, const QString& genero)
{
    // The placeholders are positional, so the list must follow the column order.
    Executar(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (?, ?, ?)"), {id, codigo, genero});
}

} // namespace

class TestEditorCadastro : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void abreSemListaComRegistroNovo();
    void alteracoesMarcamOEditor();
    void perguntaAntesDeDescartar_data();
    void perguntaAntesDeDescartar();
    void salvaPeloExecutorDeEscrita();
    void outraOperacaoEmAndamento_data();
    void outraOperacaoEmAndamento();
    void recusaDaGravacaoDesfazAntesDoAviso();
    void exclusaoVoltaAoRegistroNovo_data();
    void exclusaoVoltaAoRegistroNovo();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// A new environment for each data row: several rows insert genre 1 and count the whole table,
// which works only from an empty start.
void TestEditorCadastro::init() { FAmbiente = std::make_unique<AmbienteTeste>(); }

// Each form is a local of its test function, so it is destroyed before the environment it works
// with is dropped.
void TestEditorCadastro::cleanup() { FAmbiente.reset(); }

void TestEditorCadastro::abreSemListaComRegistroNovo()
{
    TFormGeneroTeste f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormGeneroTeste"));
    // Looks through all descendants for a table, a timer and the list's named widgets: an editor
    // without a list must not build them hidden either.
    QVERIFY(!f.findChild<QTableView*>());
    QVERIFY(!f.findChild<QTimer*>());
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("pnlLista")));
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("edPesquisa")));
    QVERIFY(f.ModoNovo());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo gênero"));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(!f.btnExcluir->isEnabled());
    // focusWidget gives the child that was last given the focus inside the form, even if the
    // window isn't active, so the check doesn't depend on the window system.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edGenero));
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestEditorCadastro::alteracoesMarcamOEditor()
{
    InserirGenero(1, 7, QStringLiteral("CABELO"));
    TFormGeneroTeste f;
    f.show();
    f.Abrir(1);
    QVERIFY(!f.Alterado());
    QCOMPARE(f.Id(), 1);
    QCOMPARE(f.lblModo->text(), QStringLiteral("Gênero CABELO"));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
    // setText leaves the cursor at the end, so the keys are added to the loaded name and the label
    // is expected to follow while typing.
    QTest::keyClicks(f.edGenero, QStringLiteral(" CURTO"));
    QVERIFY(f.Alterado());
    QVERIFY(f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Gênero CABELO CURTO"));
    // Filling the editor from the database is no change.
    f.Abrir(1);
    QVERIFY(!f.Alterado());
    QCOMPARE(f.edGenero->text(), QStringLiteral("CABELO"));
}

void TestEditorCadastro::perguntaAntesDeDescartar_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("digitar");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("descarta");

    // Three ways of leaving the record times three situations make nine rows.
    for (const char* acao : {"btnNovo", "Ctrl+N", "Esc"}) {
        QTest::addRow("%s, descartar", acao) << QString::fromLatin1(acao) << true << int(QMessageBox::Yes) << true;
        QTest::addRow("%s, manter", acao) << QString::fromLatin1(acao) << true << int(QMessageBox::No) << false;
        // The prepared answer is No, yet the record is dropped: with nothing altered no question
        // comes up, so the answer is never used.
        QTest::addRow("%s, nada alterado", acao) << QString::fromLatin1(acao) << false << int(QMessageBox::No) << true;
    }
}

void TestEditorCadastro::perguntaAntesDeDescartar()
{
    QFETCH(QString, acao);
    QFETCH(bool, digitar);
    QFETCH(int, resposta);
    QFETCH(bool, descarta);

    TFormGeneroTeste f;
    f.show();
    if (digitar)
        QTest::keyClicks(f.edGenero, QStringLiteral("CABELO"));
    // Has to be in place before the action, because the question appears while the click or key
    // press is still being handled.
    FAmbiente->Dialogos->ResponderCaixa(resposta);
    if (acao == QLatin1String("btnNovo"))
        QTest::mouseClick(f.btnNovo, Qt::LeftButton);
    else if (acao == QLatin1String("Ctrl+N"))
        QTest::keyClick(f.edGenero, Qt::Key_N, Qt::ControlModifier);
    else
        QTest::keyClick(f.edGenero, Qt::Key_Escape);

    QCOMPARE(FAmbiente->Dialogos->Textos(), digitar ? QStringList{Descarte} : QStringList{});
    const bool fecha = acao == QLatin1String("Esc");
    // Esc is the one action that closes the form. With Esc and No the window stays open, and the
    // two ways of asking for a new record keep it open in both cases.
    QCOMPARE(f.isVisible(), !(fecha && descarta));
    if (!descarta) {
        QCOMPARE(f.edGenero->text(), QStringLiteral("CABELO"));
        QVERIFY(f.Alterado());
    } else if (!fecha) {
        QVERIFY(f.edGenero->text().isEmpty());
        QVERIFY(!f.Alterado());
        QVERIFY(f.ModoNovo());
    }
}

void TestEditorCadastro::salvaPeloExecutorDeEscrita()
{
    TFormGeneroTeste f;
    f.show();
    QTest::keyClicks(f.edCodigo, QStringLiteral("7"));
    QTest::keyClicks(f.edGenero, QStringLiteral("CABELO"));
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{Salvo});
    // The save opened its own transaction, as none was running, and must have ended it by the time
    // the click returns.
    QVERIFY(!TransacaoEmAndamento());
    QCOMPARE(Generos(), 1);
    // The key comes from the generator, so the test relies only on it being positive and on it
    // staying the same through the second save.
    const int id = f.Id();
    QVERIFY(id > 0);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CODIGO FROM GENERO WHERE ID = ?"), {id}).toInt(), 7);
    QVERIFY(!f.ModoNovo());
    QVERIFY(!f.Alterado());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Gênero CABELO"));
    QVERIFY(f.btnExcluir->isEnabled());
    QVERIFY(!f.btnSalvar->isEnabled());

    // Ctrl+S saves the changed record again, in place.
    QTest::keyClicks(f.edGenero, QStringLiteral(" CURTO"));
    QTest::keyClick(f.edGenero, Qt::Key_S, Qt::ControlModifier);
    // Textos gathers all messages since the start of the test, so the second save adds to the
    // first.
    QCOMPARE(FAmbiente->Dialogos->Textos(), (QStringList{Salvo, Salvo}));
    // Still one row: the first save left the record open with its key, so the second one ran the
    // UPDATE.
    QCOMPARE(Generos(), 1);
    QCOMPARE(f.Id(), id);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT GENERO FROM GENERO WHERE ID = ?"), {id}).toString(),
             QStringLiteral("CABELO CURTO"));
}

void TestEditorCadastro::outraOperacaoEmAndamento_data()
{
    QTest::addColumn<bool>("excluir");
    QTest::addColumn<QString>("recusa");
    QTest::addColumn<bool>("donoConfirma");
    QTest::addColumn<int>("linhasDepois");
    QTest::addColumn<QStringList>("textos");

    // The owner commits in this row, and the count of 0 still shows that the refused save wrote
    // nothing.
    QTest::newRow("salvar recusado") << false << OutraOperacao << true << 0 << QStringList{OutraOperacao};
    QTest::newRow("salvar junto, o dono confirma") << false << QString() << true << 1 << QStringList{Salvo};
    // A joined save reports success at once, but its row lives or dies with the owner's
    // transaction: after the rollback the count is 0.
    QTest::newRow("salvar junto, o dono desfaz") << false << QString() << false << 0 << QStringList{Salvo};
    // The question comes before the refusal, so the user confirms first and is then told that the
    // deletion can't run now.
    QTest::newRow("excluir recusado") << true << OutraOperacao << true << 1 << QStringList{PerguntaExcluir, OutraOperacao};
    QTest::newRow("excluir junto, o dono confirma") << true << QString() << true << 0 << QStringList{PerguntaExcluir};
}

void TestEditorCadastro::outraOperacaoEmAndamento()
{
    QFETCH(bool, excluir);
    QFETCH(QString, recusa);
    QFETCH(bool, donoConfirma);
    QFETCH(int, linhasDepois);
    QFETCH(QStringList, textos);

    // Inserted before the other operation begins, so the row isn't part of what its owner commits
    // or undoes.
    if (excluir)
        InserirGenero(1, 7, QStringLiteral("CABELO"));
    TFormGeneroTeste f(recusa);
    f.show();
    if (excluir)
        f.Abrir(1);
    else
        QTest::keyClicks(f.edGenero, QStringLiteral("CABELO"));
    // Another operation runs; its owner commits or rolls back at the end.
    DentroDeTransacao(Conexao(), donoConfirma ? FimTransacao::Confirmar : FimTransacao::Desfazer, [&] {
        // Only deleting asks something; saving shows a message but waits for no decision.
        if (excluir)
            FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
        QTest::mouseClick(excluir ? f.btnExcluir : f.btnSalvar, Qt::LeftButton);
        QCOMPARE(FAmbiente->Dialogos->Textos(), textos);
        // Whether it refused or joined, the editor must leave the transaction open, since ending
        // it is up to the owner.
        QVERIFY(TransacaoEmAndamento());
    });
    // Counted after the owner has committed or rolled back, which is when a joined write becomes
    // final.
    QCOMPARE(Generos(), linhasDepois);
    const bool recusado = !recusa.isEmpty();
    if (recusado) {
        QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
        // The editor keeps what it held.
        QCOMPARE(f.Id(), excluir ? 1 : 0);
        // The save rows typed a name that is still unsaved; the delete rows only loaded a record,
        // so nothing there counts as altered.
        QCOMPARE(f.Alterado(), !excluir);
        QCOMPARE(f.edGenero->text(), QStringLiteral("CABELO"));
    }
}

void TestEditorCadastro::recusaDaGravacaoDesfazAntesDoAviso()
{
    TFormGeneroTeste f;
    f.show();
    QTest::keyClicks(f.edGenero, QStringLiteral("CABELO"));
    f.recusarCom = QStringLiteral("Este código já está sendo usado por outro gênero.");
    // Both variables start with values that fail the checks below, so the test can't pass if the
    // callback never runs.
    bool transacaoNoAviso = true;
    int linhasNoAviso = -1;
    // The callback runs while the warning is on screen, so it sees the database as it is at that
    // moment: the inserted row must already be gone and no transaction left waiting for the user.
    FAmbiente->Dialogos->Depois([&](QDialog&) {
        transacaoNoAviso = TransacaoEmAndamento();
        linhasNoAviso = Generos();
        return int(QMessageBox::Ok);
    });
    QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{f.recusarCom});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QVERIFY(!transacaoNoAviso);
    QCOMPARE(linhasNoAviso, 0);
    // The name was typed in edGenero, so the focus has moved because the refusal named edCodigo.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QCOMPARE(Generos(), 0);
    // The key generated for the failed insert isn't kept: the editor still holds a new, altered
    // record that can be corrected and saved again.
    QVERIFY(f.ModoNovo());
    QVERIFY(f.Alterado());
}

void TestEditorCadastro::exclusaoVoltaAoRegistroNovo_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("linhasDepois");

    QTest::newRow("confirmada") << int(QMessageBox::Yes) << 0;
    QTest::newRow("desistida") << int(QMessageBox::No) << 1;
}

void TestEditorCadastro::exclusaoVoltaAoRegistroNovo()
{
    QFETCH(int, resposta);
    QFETCH(int, linhasDepois);

    InserirGenero(1, 7, QStringLiteral("CABELO"));
    TFormGeneroTeste f;
    f.show();
    f.Abrir(1);
    FAmbiente->Dialogos->ResponderCaixa(resposta);
    QTest::mouseClick(f.btnExcluir, Qt::LeftButton);
    // The same list is expected for both answers, because a confirmed deletion shows no message of
    // its own.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{PerguntaExcluir});
    QCOMPARE(Generos(), linhasDepois);
    QVERIFY(!TransacaoEmAndamento());
    // Derived from the row count, so the editor's state is held to what really happened in the
    // table: Id 0 and a new record after a deletion, genre 1 still open otherwise.
    const bool excluido = linhasDepois == 0;
    QCOMPARE(f.ModoNovo(), excluido);
    QCOMPARE(f.Id(), excluido ? 0 : 1);
    QCOMPARE(f.lblModo->text(), excluido ? QStringLiteral("Novo gênero") : QStringLiteral("Gênero CABELO"));
    QCOMPARE(f.btnExcluir->isEnabled(), !excluido);
}

QTEST_MAIN(TestEditorCadastro)
#include "test_editorcadastro.moc"
