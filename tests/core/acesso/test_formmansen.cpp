// The users and rights maintenance, driven as a user drives it: typing into
// its edits, ticking its boxes and clicking its buttons, with the rows of
// QUIRVEL checked afterwards. Passwords are only ever stored as hashes.
#include "core/banco/banco.h"
#include "core/acesso/cadastrousuarios.h"
#include "core/acesso/formmansen.h"
#include "core/acesso/senha.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// Runs the form against a database made anew for each test. The usual path is to create users,
// open the form, act on it, and then compare the messages in FAmbiente->Dialogos and the rows in
// QUIRVEL. Users have to exist before the form is built if it is to open on them. The rights in
// CHAVE are a sum of bits: caixa 1, imprimir caixa 2, produtos 4, receber 8, pagar 16 and estoque
// 32.
class TestFormManSen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoPrimeiroGerente();
    void abreEmModoNovoSemUsuarios();
    void novoUsuarioGuardaSoOHash();
    void validacao_data();
    void validacao();
    void permissoesGravadas_data();
    void permissoesGravadas();
    void bitsAcimaDe255();
    void senhaMantidaQuandoNaoDigitada();
    void mostrarSenha();
    void ultimoGerenteNaoRebaixa();
    void ultimoGerenteNaoExclui();
    void descarteComTresBotoes_data();
    void descarteComTresBotoes();
    void simComValidacaoFalhaFicaNaTela();
    void atualizarListaMantemEditor();
    void pesquisa();
    void excluidoPorOutroTerminalNaoSalva();
    void doisTerminaisNoMesmoNome();
    void doisGerentesSeRebaixamAoMesmoTempo();
    void atalhosDoTeclado();

private:
    // Holds the database and the record of dialogs. It must outlive the forms, which are local to
    // the tests and are destroyed before cleanup runs.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// The comparison is exact, so the name has to be given as it is stored, in capitals and without
// outer blanks.
int IdDe(const QString& nome)
{
    return ValorUnico(QStringLiteral("SELECT ID FROM QUIRVEL WHERE NOME = ?"), {nome}).toInt();
}

// A column name cannot be a bound parameter, so it goes into the statement text, while the user's
// name is bound. The result is trimmed so that padding in a column does not disturb the
// comparisons.
QString Coluna(const QString& coluna, const QString& nome)
{
    return ValorUnico(QStringLiteral("SELECT %1 FROM QUIRVEL WHERE NOME = ?").arg(coluna), {nome}).toString().trimmed();
}

// A radio item is clicked on its circle (its row is wider than its caption).
void Escolher(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); }

// The order is that of the bits, from 1 to 32, so the position in the list tells the bit: 41 = 1 +
// 8 + 32 ticks the first, fourth and sixth boxes.
QList<bool> Caixas(TFormManSen& f)
{
    return {f.chkCaixa->isChecked(), f.chkImprimirCaixa->isChecked(), f.chkProdutos->isChecked(),
            f.chkReceber->isChecked(), f.chkPagar->isChecked(),       f.chkEstoque->isChecked()};
}

} // namespace

using namespace ApoioCadastro;

void TestFormManSen::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
}

void TestFormManSen::cleanup()
{
    FAmbiente.reset();
}

void TestFormManSen::abreNoPrimeiroGerente()
{
    // The arguments are name, password, manager flag and rights. The names are chosen so that a
    // purely alphabetical list would begin with ANA, who is the only employee.
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A1"), QStringLiteral("N"), 5);
    BancoTeste::CriarUsuario(QStringLiteral("ZECA"), QStringLiteral("Z1"), QStringLiteral("S"), 63);
    BancoTeste::CriarUsuario(QStringLiteral("BETO"), QStringLiteral("B1"), QStringLiteral("S"), 2);
    TFormManSen f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormManSen"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Usuários e permissões"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Usuários e permissões"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Controle quem acessa o sistema e quais rotinas cada pessoa pode usar"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Esc"));
    QCOMPARE(f.edPesquisa->placeholderText(), QStringLiteral("Digite o nome do usuário"));
    QCOMPARE(f.gridUsuarios->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("USUÁRIO"));
    QCOMPARE(f.gridUsuarios->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("TIPO DE ACESSO"));
    // Managers first, then by name.
    QCOMPARE(ColunaDaLista(f, 0), (QStringList{QStringLiteral("BETO"), QStringLiteral("ZECA"), QStringLiteral("ANA")}));
    QCOMPARE(f.Lista()->Texto(0, 1), QStringLiteral("GERENCIA"));
    QCOMPARE(f.Lista()->Texto(2, 1), QStringLiteral("FUNCIONARIO"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Duplo clique ou Enter para abrir o usuário selecionado."));

    // The form opens on the first row of the list, BETO, and not on the user created first.
    QCOMPARE(f.Id(), IdDe(QStringLiteral("BETO")));
    QCOMPARE(f.edNome->text(), QStringLiteral("BETO"));
    // The field stays empty for an existing user: what is stored is a hash, and an empty field
    // also means that the password is to be kept.
    QCOMPARE(f.edSenha->text(), QString());
    QCOMPARE(f.edSenha->echoMode(), QLineEdit::Password);
    QVERIFY(f.rbGerencia->isChecked());
    QVERIFY(f.MasterOriginal());
    // The rights of BETO are 2, which is the second box alone. A manager's boxes show the stored
    // value even though the profile gives full access.
    QCOMPARE(Caixas(f), (QList<bool>{false, true, false, false, false, false}));
    QCOMPARE(f.lblPermissoesAjuda->text(), QStringLiteral("Gerência possui acesso completo. As marcações abaixo ficam "
                                                          "armazenadas caso o perfil seja alterado depois."));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando BETO"));
    // Saving waits for a change, whereas deleting is possible as soon as an existing user is open.
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());

    // An employee: the other help text.
    AbrirLinha(f.gridUsuarios, 2);
    QVERIFY(f.rbFuncionario->isChecked());
    QVERIFY(!f.MasterOriginal());
    // The rights of ANA are 5 = 1 + 4, so the first and third boxes are ticked.
    QCOMPARE(Caixas(f), (QList<bool>{true, false, true, false, false, false}));
    QCOMPARE(f.lblPermissoesAjuda->text(), QStringLiteral("Marque somente as rotinas que este funcionário poderá utilizar."));
    // Choosing the type refreshes the help and dirties the editor.
    Escolher(f.rbGerencia);
    QVERIFY(f.Alterado());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Alterações não salvas"));
    // The first 18 characters are enough to tell the manager's help text from the employee's.
    QCOMPARE(f.lblPermissoesAjuda->text().left(18), QStringLiteral("Gerência possui ac"));
}

void TestFormManSen::abreEmModoNovoSemUsuarios()
{
    // With no user to open, the form starts a new one: an employee without rights, with nothing to
    // save or delete yet.
    TFormManSen f;
    f.show();
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo usuário"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum usuário encontrado."));
    QVERIFY(f.rbFuncionario->isChecked());
    QCOMPARE(Caixas(f), (QList<bool>{false, false, false, false, false, false}));
    QVERIFY(!f.btnExcluir->isEnabled());
    QVERIFY(!f.btnSalvar->isEnabled());
}

void TestFormManSen::novoUsuarioGuardaSoOHash()
{
    // With a user already there, the form opens on CHEFE, so it is the click on "Novo" that has to
    // switch it to a new user.
    BancoTeste::CriarUsuario(QStringLiteral("CHEFE"), QStringLiteral("X"), QStringLiteral("S"), 63);
    TFormManSen f;
    f.show();
    Clicar(f.btnNovo);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // Letters become capitals while they are typed, but the outer blanks stay in the field. They
    // go when the user is saved, since the row is found below as MARIA.
    QTest::keyClicks(f.edNome, QStringLiteral(" maria "));
    QCOMPARE(f.edNome->text(), QStringLiteral(" MARIA "));
    Digitar(f.edSenha, QStringLiteral("rosa12"));
    QCOMPARE(f.edSenha->text(), QStringLiteral("ROSA12"));
    // A new user keeps this caption after typing; the one about unsaved changes is for users that
    // already exist.
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo usuário"));
    Clicar(f.chkCaixa);
    Clicar(f.chkReceber);
    Clicar(f.chkEstoque);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Usuário salvo com sucesso.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));

    const QString senha = Coluna(QStringLiteral("SENHA"), QStringLiteral("MARIA"));
    // The checks complement each other: the value has the form of a hash, does not contain the
    // typed text, and still matches the password. The match is made with small letters, so the
    // case typed does not matter.
    QVERIFY(SenhaProtegida(senha));
    QVERIFY(!senha.contains(QStringLiteral("ROSA12")));
    QVERIFY(ConferirSenha(QStringLiteral("rosa12"), senha));
    QCOMPARE(Coluna(QStringLiteral("MASTER"), QStringLiteral("MARIA")), QStringLiteral("N"));
    // Caixa, receber and estoque give 1 + 8 + 32 = 41. Three of the rights are also kept as S or N
    // in columns of their own, and both forms have to agree.
    QCOMPARE(Coluna(QStringLiteral("CHAVE"), QStringLiteral("MARIA")), QStringLiteral("41"));
    QCOMPARE(Coluna(QStringLiteral("RECEBER"), QStringLiteral("MARIA")), QStringLiteral("S"));
    QCOMPARE(Coluna(QStringLiteral("ESTOQUE"), QStringLiteral("MARIA")), QStringLiteral("S"));
    QCOMPARE(Coluna(QStringLiteral("PAGAR"), QStringLiteral("MARIA")), QStringLiteral("N"));

    // Loaded again: the password is never shown.
    QVERIFY(!f.ModoNovo());
    // After saving, the form holds the new row under the ID it received, so saving again would
    // change MARIA and not add another user.
    QCOMPARE(f.Id(), IdDe(QStringLiteral("MARIA")));
    QCOMPARE(f.edSenha->text(), QString());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando MARIA"));
}

// The first row leaves the password empty as well, which shows that the name is checked first.
// Blanks alone count as empty in both fields, and " ana " counts as the existing ANA.
void TestFormManSen::validacao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("nome vazio") << QStringLiteral("   ") << QString() << QStringLiteral("Informe o nome do usuário.")
                                << QStringLiteral("edNome");
    QTest::newRow("senha vazia") << QStringLiteral("JOSE") << QStringLiteral("  ") << QStringLiteral("Informe a senha do usuário.")
                                 << QStringLiteral("edSenha");
    QTest::newRow("nome repetido, outra caixa e brancos")
        << QStringLiteral(" ana ") << QStringLiteral("X") << QStringLiteral("Já existe um usuário com esse nome.")
        << QStringLiteral("edNome");
}

void TestFormManSen::validacao()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, nome);
    Digitar(f.edSenha, senha);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(f.focusWidget()->objectName(), foco);
    // A repeated name is left fully selected, so that typing a new one replaces it.
    if (mensagem.startsWith(QStringLiteral("Já existe")))
        QCOMPARE(f.edNome->selectedText(), f.edNome->text());
    // The refusal writes nothing: ANA is still the only row, and the form is still on the new
    // user.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")), 1);
    QVERIFY(f.ModoNovo());
}

// The letters in flags stand for columns, in the order given. For 41 = 1 + 8 + 32 they are S, N,
// S, because the bit of PAGAR, 16, is missing.
void TestFormManSen::permissoesGravadas_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("chave");
    QTest::addColumn<QString>("flags"); // RECEBER, PAGAR, ESTOQUE
    QTest::newRow("caixa, receber, estoque") << QStringLiteral("caixas") << 41 << QStringLiteral("SNS");
    QTest::newRow("marcar todas") << QStringLiteral("todas") << 63 << QStringLiteral("SSS");
    QTest::newRow("limpar todas") << QStringLiteral("nenhuma") << 0 << QStringLiteral("NNN");
}

void TestFormManSen::permissoesGravadas()
{
    QFETCH(QString, acao);
    QFETCH(int, chave);
    QFETCH(QString, flags);
    BancoTeste::CriarUsuario(QStringLiteral("CHEFE"), QStringLiteral("X"), QStringLiteral("S"), 0);
    // The rights start at 18 = 2 + 16, which differs from all three results. That way each action
    // is a real change, and the save button has to become enabled.
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("J"), QStringLiteral("N"), 18);
    TFormManSen f;
    f.show();
    // CHEFE, the manager, takes row 0, so JOAO is on row 1.
    AbrirLinha(f.gridUsuarios, 1);
    QCOMPARE(f.edNome->text(), QStringLiteral("JOAO"));
    if (acao == QLatin1String("caixas")) {
        // The boxes are cleared first because a click reverses them. Without this, bits 2 and 16
        // would stay ticked and the result would be 59 instead of 41.
        Clicar(f.btnNenhuma);
        for (QCheckBox* c : {f.chkCaixa, f.chkReceber, f.chkEstoque})
            Clicar(c);
    } else {
        Clicar(acao == QLatin1String("todas") ? f.btnTodas : f.btnNenhuma);
        // Checked before saving, so that a wrong sum in the form can be told from a wrong value in
        // the table.
        QCOMPARE(f.PermissoesParaBits(), chave);
    }
    QVERIFY(f.Alterado());
    QVERIFY(f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Alterações não salvas"));
    Clicar(f.btnSalvar);
    QCOMPARE(Coluna(QStringLiteral("CHAVE"), QStringLiteral("JOAO")).toInt(), chave);
    QCOMPARE(Coluna(QStringLiteral("RECEBER"), QStringLiteral("JOAO")), flags.mid(0, 1));
    QCOMPARE(Coluna(QStringLiteral("PAGAR"), QStringLiteral("JOAO")), flags.mid(1, 1));
    QCOMPARE(Coluna(QStringLiteral("ESTOQUE"), QStringLiteral("JOAO")), flags.mid(2, 1));
    QVERIFY(!f.Alterado());
}

void TestFormManSen::bitsAcimaDe255()
{
    // Bits beyond the six boxes (an older or foreign value) never confuse
    // the boxes: 297 = 256 + 32 + 8 + 1.
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("N"), 297);
    // Of 256 + 512 + 2 = 770, only the 2 has a box.
    BancoTeste::CriarUsuario(QStringLiteral("BIA"), QStringLiteral("B"), QStringLiteral("N"), 256 + 512 + 2);
    TFormManSen f;
    f.show();
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    QCOMPARE(Caixas(f), (QList<bool>{true, false, false, true, false, true}));
    // The unknown bit is not carried along: the boxes give back 41, not the stored 297.
    QCOMPARE(f.PermissoesParaBits(), 41);
    AbrirLinha(f.gridUsuarios, 1);
    QCOMPARE(Caixas(f), (QList<bool>{false, true, false, false, false, false}));
    // A value with none of the six bits clears the boxes left ticked by the user before.
    f.BitsParaPermissoes(1 << 20);
    QCOMPARE(f.PermissoesParaBits(), 0);
}

void TestFormManSen::senhaMantidaQuandoNaoDigitada()
{
    BancoTeste::CriarUsuario(QStringLiteral("CHEFE"), QStringLiteral("SEG1"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    // The stored hash is kept for comparison. If saving hashed the password again, even the same
    // password could give another text, so equality shows that the column was left alone.
    const QString antes = Coluna(QStringLiteral("SENHA"), QStringLiteral("CHEFE"));
    // Another field has to change, or the save button would stay disabled.
    Clicar(f.chkPagar);
    Clicar(f.btnSalvar);
    QCOMPARE(Coluna(QStringLiteral("SENHA"), QStringLiteral("CHEFE")), antes);
    QVERIFY(ConferirSenha(QStringLiteral("seg1"), Coluna(QStringLiteral("SENHA"), QStringLiteral("CHEFE"))));
    // A typed password replaces it.
    Digitar(f.edSenha, QStringLiteral("nova"));
    Clicar(f.btnSalvar);
    const QString depois = Coluna(QStringLiteral("SENHA"), QStringLiteral("CHEFE"));
    QVERIFY(SenhaProtegida(depois));
    QVERIFY(ConferirSenha(QStringLiteral("NOVA"), depois));
    QVERIFY(!ConferirSenha(QStringLiteral("SEG1"), depois));
    // The field is emptied after saving. Text left there would be taken as a new password by the
    // next save.
    QCOMPARE(f.edSenha->text(), QString());
}

void TestFormManSen::mostrarSenha()
{
    TFormManSen f;
    f.show();
    Digitar(f.edSenha, QStringLiteral("abc"));
    QCOMPARE(f.edSenha->echoMode(), QLineEdit::Password);
    Clicar(f.chkMostrarSenha);
    QCOMPARE(f.edSenha->echoMode(), QLineEdit::Normal);
    Clicar(f.chkMostrarSenha);
    QCOMPARE(f.edSenha->echoMode(), QLineEdit::Password);
    // The fields themselves limit the length, so nothing longer than 10 characters for the
    // password or 15 for the name can be typed.
    QCOMPARE(f.edSenha->maxLength(), 10);
    QCOMPARE(f.edNome->maxLength(), 15);
}

void TestFormManSen::ultimoGerenteNaoRebaixa()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    Escolher(f.rbFuncionario);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Este é o último usuário de gerência e não pode ser rebaixado.")});
    // The focus returns to the group with the two profiles. It rests on one of the radio buttons,
    // hence the test for an ancestor.
    QVERIFY(f.rgTipoAcesso->isAncestorOf(f.focusWidget()));
    // The row is read as well as the message, to show that the refusal came before anything was
    // written.
    QCOMPARE(Coluna(QStringLiteral("MASTER"), QStringLiteral("ANA")), QStringLiteral("S"));

    // With two managers the first change is accepted, the second refused.
    BancoTeste::CriarUsuario(QStringLiteral("BIA"), QStringLiteral("B"), QStringLiteral("S"), 0);
    // The earlier refusal is removed from the record, so it cannot be mistaken for a new one.
    FAmbiente->Dialogos->Limpar();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No); // leave the change above unsaved
    Clicar(f.btnAtualizar);
    QVERIFY(f.Alterado()); // "Atualizar lista" keeps the editor as it was
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Usuário salvo com sucesso."));
    QCOMPARE(Coluna(QStringLiteral("MASTER"), QStringLiteral("ANA")), QStringLiteral("N"));
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    // Once ANA is an employee, BIA is the only manager and moves up to row 0.
    AbrirLinha(f.gridUsuarios, 0);
    QCOMPARE(f.edNome->text(), QStringLiteral("BIA"));
    Escolher(f.rbFuncionario);
    Clicar(f.btnSalvar);
    // The same rule now protects BIA, who was free to step down as long as ANA was a manager.
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Este é o último usuário de gerência e não pode ser rebaixado."));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL WHERE MASTER = 'S'")), 1);
}

void TestFormManSen::ultimoGerenteNaoExclui()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("J"), QStringLiteral("N"), 0);
    TFormManSen f;
    f.show();
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    Clicar(f.btnExcluir);
    // The refusal is the only dialog: the user is not asked to confirm a deletion that cannot be
    // done.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Este é o último usuário de gerência e não pode ser excluído.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")), 2);
    // The rule refuses inside its own transaction too.
    try {
        // Calls the rule directly, without the form, so the check does not depend on the one made
        // by the button. Reaching the next line would mean that the deletion went through.
        ExcluirUsuario(Conexao(), IdDe(QStringLiteral("ANA")));
        QFAIL("o último gerente não pode sair");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), QStringLiteral("Este é o último usuário de gerência e não pode ser excluído."));
    }

    // An employee goes after the confirmation.
    AbrirLinha(f.gridUsuarios, 1);
    FAmbiente->Dialogos->Limpar();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    // Answering No leaves both rows in place; the second click goes through and removes JOAO.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Excluir o usuário selecionado?")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")), 2);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")), 1);
    // The editor must not keep the deleted user; it moves to the one that is left.
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
}

// The change made in the test is the pagar box, bit 16. It is stored as 16 after Yes, and the row
// stays at 0 after No and after Cancel.
void TestFormManSen::descarteComTresBotoes_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("novo");      // "Novo" went on
    QTest::addColumn<QString>("gravado"); // CHAVE of ANA afterwards
    QTest::newRow("Sim salva e continua") << int(QMessageBox::Yes) << true << QStringLiteral("16");
    QTest::newRow("Não continua sem salvar") << int(QMessageBox::No) << true << QStringLiteral("0");
    QTest::newRow("Cancelar fica") << int(QMessageBox::Cancel) << false << QStringLiteral("0");
}

void TestFormManSen::descarteComTresBotoes()
{
    QFETCH(int, resposta);
    QFETCH(bool, novo);
    QFETCH(QString, gravado);
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    Clicar(f.chkPagar);
    // The answer has to be set before the click, since the question opens and closes while the
    // click is being handled.
    FAmbiente->Dialogos->ResponderCaixa(resposta);
    Clicar(f.btnNovo);
    QCOMPARE(FAmbiente->Dialogos->Textos().first(), QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de continuar?"));
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Confirmação"));
    // No success message when saved from the question.
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 1);
    QCOMPARE(f.ModoNovo(), novo);
    // The editor is clean after Yes and after No, because the form has gone on to a new user.
    // After Cancel the change is still pending.
    QCOMPARE(f.Alterado(), !novo);
    QCOMPARE(Coluna(QStringLiteral("CHAVE"), QStringLiteral("ANA")), gravado);
}

void TestFormManSen::simComValidacaoFalhaFicaNaTela()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    // An empty name makes the save fail. This is the case where the user answers Yes but the form
    // cannot go on.
    Digitar(f.edNome, QString());
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    // Esc tries to close the form. Yes leads to a save, the save is refused with a second message,
    // and the closing is called off so that nothing typed is lost.
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QCOMPARE(FAmbiente->Dialogos->Textos(), (QStringList{QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de continuar?"),
                                               QStringLiteral("Informe o nome do usuário.")}));
    QVERIFY(f.isVisible());
    QVERIFY(f.Alterado());
    QCOMPARE(Coluna(QStringLiteral("NOME"), QStringLiteral("ANA")), QStringLiteral("ANA"));
    // Não closes without saving.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    // This time the answer is No, and the form closes with the invalid name still in the field.
    Clicar(f.btnFechar);
    QVERIFY(!f.isVisible());
}

void TestFormManSen::atualizarListaMantemEditor()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    Digitar(f.edNome, QStringLiteral("ANINHA"));
    BancoTeste::CriarUsuario(QStringLiteral("BIA"), QStringLiteral("B"), QStringLiteral("N"), 0);
    // No means that the list is reloaded without saving; the editor keeps what was typed.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Lista()->Linhas(), 2);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANINHA"));
    QVERIFY(f.Alterado());
    // The selected row is found again by its ID. The name could not serve, because the editor says
    // ANINHA while the list still says ANA.
    QCOMPARE(f.Lista()->IdDaLinha(f.gridUsuarios->currentIndex().row()), f.Id());
    // Cancelar: nothing is reloaded.
    const int antes = f.CarregamentosLista();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Cancel);
    Clicar(f.btnAtualizar);
    QCOMPARE(f.CarregamentosLista(), antes);
}

void TestFormManSen::pesquisa()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("MARIANA"), QStringLiteral("M"), QStringLiteral("N"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("J"), QStringLiteral("N"), 0);
    TFormManSen f;
    f.show();
    // The spy counts reloads of the list. It is created after the form is shown, so the loading at
    // opening is not counted.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("an"));
    // The search runs a moment after the typing, so the test waits for it. Two letters give a
    // single reload, not one per key.
    QTRY_COMPARE(recargas.count(), 1);
    // The text is found anywhere in the name and in either case: "an" matches ANA and the end of
    // MARIANA, but not JOAO.
    QCOMPARE(ColunaDaLista(f, 0), (QStringList{QStringLiteral("ANA"), QStringLiteral("MARIANA")}));
    // These letters are added to the ones already there, so the search is now for "anzz", which
    // nobody matches.
    QTest::keyClicks(f.edPesquisa, QStringLiteral("zz"));
    QTRY_COMPARE(recargas.count(), 2);
    // With no row left in the list, the editor goes to a new user instead of staying on one that
    // is not listed.
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum usuário encontrado."));
}

void TestFormManSen::excluidoPorOutroTerminalNaoSalva()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("J"), QStringLiteral("N"), 0);
    TFormManSen f;
    f.show();
    AbrirLinha(f.gridUsuarios, 1);
    // The row disappears while the form still shows it, as if another terminal had deleted it.
    Executar(QStringLiteral("DELETE FROM QUIRVEL WHERE NOME = 'JOAO'"));
    Clicar(f.chkCaixa);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("O usuário não foi salvo: ele foi excluído em outro terminal "
                                                             "depois de aberto nesta tela.")});
    // This is an error and not a warning like the validation messages: there is no field that the
    // user could correct.
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QVERIFY(f.Alterado());
    // Saving must not bring the deleted user back as a new row. ANA is the one that remains, and
    // the changes are still in the editor.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")), 1);
}

void TestFormManSen::doisTerminaisNoMesmoNome()
{
    // A second connection to the same database file plays the part of another terminal.
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    QVERIFY(b.Db().isOpen());
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edNome, QStringLiteral("PEDRO"));
    Digitar(f.edSenha, QStringLiteral("P"));
    // The screen's transaction began before terminal B stored " pedro ".
    DentroDeTransacao(Conexao(), [&] {
        // An ID of 0 adds a user. The name is given in small letters with blanks around it, so the
        // clash with PEDRO is found only if both are compared in the same form.
        GravarUsuario(b.Db(), 0, DadosUsuario{QStringLiteral(" pedro "), QStringLiteral("X"), false, 0});
        Clicar(f.btnSalvar);
    });
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Já existe um usuário com esse nome.")});
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // The count ignores case and outer blanks, so it would also find a second PEDRO written
    // differently.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL WHERE UPPER(TRIM(NOME)) = 'PEDRO'")), 1);
    QVERIFY(f.ModoNovo());
}

void TestFormManSen::doisGerentesSeRebaixamAoMesmoTempo()
{
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    QVERIFY(b.Db().isOpen());
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("BIA"), QStringLiteral("B"), QStringLiteral("S"), 0);
    // The ID is read before the race starts, so that no query of this kind falls between the
    // competing steps.
    const int bia = IdDe(QStringLiteral("BIA"));
    TFormManSen f;
    f.show();
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    // Terminal B began before this screen demoted ANA, yet B's demotion of
    // BIA must not go through: B reads ANA's committed demotion (read
    // committed) and refuses, or meets the conflict.
    DentroDeTransacao(b.Db(), [&] {
        Escolher(f.rbFuncionario);
        // The form's change is complete at this point, as its message shows, while the transaction
        // of B is still open.
        Clicar(f.btnSalvar);
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Usuário salvo com sucesso.")});
        // Two outcomes are accepted, depending on whether B sees the other change or collides with
        // it. They arrive as different exception types, with different messages, and in both BIA
        // remains a manager.
        try {
            GravarUsuario(b.Db(), bia, DadosUsuario{QStringLiteral("BIA"), QString(), false, 0});
            QFAIL("os dois gerentes não podem sair ao mesmo tempo");
        } catch (const RecusaCadastro& r) {
            QCOMPARE(r.Mensagem(), QStringLiteral("Este é o último usuário de gerência e não pode ser rebaixado."));
        } catch (const ErroSistema& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Os usuários foram alterados em outro terminal ao mesmo tempo. "
                                                  "Nada foi gravado; atualize a lista e repita a operação."));
        }
    });
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL WHERE MASTER = 'S'")), 1);

    // Started afterwards, B gets the plain last-manager refusal; deleting
    // races the same way.
    try {
        GravarUsuario(b.Db(), bia, DadosUsuario{QStringLiteral("BIA"), QString(), false, 0});
        QFAIL("a última gerente não pode ser rebaixada");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), QStringLiteral("Este é o último usuário de gerência e não pode ser rebaixado."));
    }
    // ANA becomes a manager again, because the race between deletions needs two of them at the
    // start.
    Executar(QStringLiteral("UPDATE QUIRVEL SET MASTER = 'S' WHERE NOME = 'ANA'"));
    DentroDeTransacao(b.Db(), [&] {
        // The first deletion goes through the main connection inside the open transaction of B, in
        // the same order as the demotions above.
        ExcluirUsuario(Conexao(), IdDe(QStringLiteral("ANA")));
        try {
            ExcluirUsuario(b.Db(), bia);
            QFAIL("as duas gerentes não podem ser excluídas ao mesmo tempo");
        } catch (const RecusaCadastro& r) {
            // Only the start of the message is compared, which the refusals to demote and to
            // delete have in common.
            QVERIFY2(r.Mensagem().startsWith(QStringLiteral("Este é o último usuário de gerência")), qPrintable(r.Mensagem()));
        } catch (const ErroSistema& e) {
            QVERIFY(e.Mensagem().startsWith(QStringLiteral("Os usuários foram alterados em outro terminal")));
        }
    });
    // ANA is gone and BIA is left, so there is still someone who can manage the users.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL WHERE MASTER = 'S'")), 1);
}

void TestFormManSen::atalhosDoTeclado()
{
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("A"), QStringLiteral("S"), 0);
    TFormManSen f;
    f.show();
    // With nothing changed, Ctrl+S does nothing: no message appears, not even one of success.
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    const int antes = f.CarregamentosLista();
    // F5 is not a shortcut of this form, and the number of list loadings must stay the same.
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes);
    // The editor has no changes, so the new user starts without a question.
    QTest::keyClick(f.edNome, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QTest::keyClicks(f.edNome, QStringLiteral("LUCAS"));
    QTest::keyClicks(f.edSenha, QStringLiteral("L1"));
    QTest::keyClick(f.edSenha, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Usuário salvo com sucesso.")});
    // ANA and the new LUCAS: the shortcut saved the user once, just as the button does.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")), 2);
    QTest::keyClick(f.edNome, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    // Esc works from the search field too. Everything has been saved, so the form closes without
    // asking.
    QTest::keyClick(f.edPesquisa, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// The form is made of widgets and needs a full graphical application, which this macro creates.
QTEST_MAIN(TestFormManSen)
#include "test_formmansen.moc"
