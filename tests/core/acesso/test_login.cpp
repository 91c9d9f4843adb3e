// The login window and the authorisation dialog, driven by typing and
// clicking, with the users table checked afterwards.
#include "core/banco/banco.h"
#include "core/acesso/formacessos.h"
#include "core/acesso/formprotecao.h"
#include "core/acesso/senha.h"
#include "core/acesso/tentativas.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

// Drives the login window and the authorisation dialog through simulated keys and clicks, then
// compares the message log, the session globals and the database with what each input should leave
// behind. Every test starts on a fresh AmbienteTeste with the same three users. The login window
// is created and driven directly, while the authorisation dialog is mostly reached through
// TFormAcessos::Executar, so a callback must be queued on the dialog log before that call. The
// waiting tests pin the clock through Relogio::Fixar, because waits are counted from the recorded
// failures, and replace the pinned time with a null one at the end.
class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds init and cleanup by name and runs them around each test, and around each row
    // of a test that has a matching _data slot, so rows don't see each other's changes.
    void init();
    void cleanup();

    void entraComNomeEmMinusculasEBrancos();
    void validacoesDeCamposVazios_data();
    void validacoesDeCamposVazios();
    void tresErrosDeixamAJanelaAbertaEQuartoEncerra();
    void erroDepoisAcertoEntra();
    void senhaAntigaEmTextoClaroEntraEViraHash();
    void chaveDaEmpresaRecebeTabelasDePreco_data();
    void chaveDaEmpresaRecebeTabelasDePreco();
    void escSaiSemLogin();
    void dadosDaEmpresaNaSessao();

    void autorizacao_data();
    void autorizacao();
    void autorizacaoErroDepoisEscZeraValores();
    void autorizacaoMostrarSenhaESessao();
    void erroDoBancoNosDialogos();
    void janelaCentralizadaComTituloLegivel();

    void esperaAposFalhas_data();
    void esperaAposFalhas();
    void esperaSobreviveAoReinicioEAcertoZera();
    void dialogosDividemAContagem();
    void nomeDesconhecidoCustaOMesmoEDizOMesmo_data();
    void nomeDesconhecidoCustaOMesmoEDizOMesmo();

private:
    // Owned by the fixture and replaced before every test. It gives access to the dialog log
    // (Dialogos) and to the database (Banco).
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestLogin::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    // The last two arguments are the manager flag and the rights value. The tests expect these
    // exact numbers back: 63 for the manager MARIA and 1 for JOAO.
    BancoTeste::CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("ROSA12"), QStringLiteral("S"), 63);
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("CAIXA1"), QStringLiteral("N"), 1);
    BancoTeste::CriarUsuario(QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("N"), 4);
}

void TestLogin::cleanup()
{
    FAmbiente.reset();
}

// Sends real key events instead of calling setText, so the field's own input handling runs, such
// as the change to capitals. It doesn't empty the field first: text goes in beside whatever is
// there, and callers that reuse a field have to clear it.
static void Digitar(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    QTest::keyClicks(edit, texto);
}

void TestLogin::entraComNomeEmMinusculasEBrancos()
{
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("  maria "));
    // Letters turn into capitals while typing, but the blanks stay in the field. They are dropped
    // only from the operator name, checked below.
    QCOMPARE(login.EditNome->text(), QStringLiteral("  MARIA "));
    Digitar(login.EditSenha, QStringLiteral("rosa12"));
    QTest::keyClick(login.EditSenha, Qt::Key_Return);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(login.EstadoLogin(), QStringLiteral("S"));
    QCOMPARE(login.NomeOperador(), QStringLiteral("MARIA"));
    QCOMPARE(login.Gerente(), QStringLiteral("S"));
    QCOMPARE(DireitosUsuario, 63);
    // A login fills the authoriser's rights as well as the user's, so both globals must hold
    // MARIA's 63.
    QCOMPARE(DireitosAutorizador, 63);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestLogin::validacoesDeCamposVazios_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // Three blanks count as an empty name. The password is filled in so that only the name can be
    // the cause of the message.
    QTest::newRow("sem nome") << "   " << "X" << "Informe o nome do usuário." << "EditNome";
    QTest::newRow("sem senha") << "MARIA" << "" << "Informe a senha." << "EditSenha";
}

void TestLogin::validacoesDeCamposVazios()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TFormProtecao login;
    login.show();
    // The focus check below asks the application for its focus widget, which needs a window that
    // is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    Digitar(login.EditNome, nome);
    Digitar(login.EditSenha, senha);
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().texto, mensagem);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Informação"));
    QVERIFY(login.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    // An empty field is turned down before it counts as an attempt, so it uses up none of the
    // tries.
    QCOMPARE(login.Tentativas(), 0);
}

void TestLogin::tresErrosDeixamAJanelaAbertaEQuartoEncerra()
{
    TFormProtecao login;
    login.show();
    for (int i = 1; i <= 3; ++i) {
        // The name survives a refused attempt and Digitar doesn't clear, so without this the
        // second round would type MARIA next to the first one. The password needs no clearing,
        // because the window empties it after each error, as checked below.
        login.EditNome->clear();
        Digitar(login.EditNome, QStringLiteral("MARIA"));
        Digitar(login.EditSenha, QStringLiteral("ERRADA"));
        QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
        QVERIFY(login.isVisible());
        QVERIFY(login.EditSenha->text().isEmpty());
        QCOMPARE(login.Tentativas(), i);
        QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Usuário ou senha incorretos."));
        QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    }
    // Only the password is typed here, since the name from the third round is still in its field.
    Digitar(login.EditSenha, QStringLiteral("ERRADA"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    // Skips the three messages of the loop. The fourth error gives two messages in order: the
    // usual refusal, then the notice that the attempts are used up.
    QCOMPARE(FAmbiente->Dialogos->Textos().mid(3),
             QStringList({QStringLiteral("Usuário ou senha incorretos."), QStringLiteral("Número de tentativas esgotado.")}));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
}

void TestLogin::erroDepoisAcertoEntra()
{
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("JOAO"));
    Digitar(login.EditSenha, QStringLiteral("XX"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.Tentativas(), 1);
    Digitar(login.EditSenha, QStringLiteral("caixa1"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    // Success sets the window's own counter back to 0, after the single error had raised it to 1.
    QCOMPARE(login.Tentativas(), 0);
    QCOMPARE(login.Gerente(), QStringLiteral("N"));
    QCOMPARE(DireitosUsuario, 1);
}

void TestLogin::senhaAntigaEmTextoClaroEntraEViraHash()
{
    // A row as an older version left it: password in clear text.
    Executar(QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, CHAVE) VALUES (GEN_ID(QUIRVEL,1), 'VELHO', 'abc12 ', 'S', 3)"));
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("velho"));
    Digitar(login.EditSenha, QStringLiteral("ABC12"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.EstadoLogin(), QStringLiteral("S"));
    // Read after the login, because it is the successful entry that replaces the clear text with a
    // hash.
    const QString armazenada = ValorUnico(QStringLiteral("SELECT SENHA FROM QUIRVEL WHERE NOME = 'VELHO'")).toString();
    QVERIFY(SenhaProtegida(armazenada));
    QVERIFY(!armazenada.contains(QStringLiteral("ABC12")));
    // The new hash must still accept the password in small letters, so case is ignored for hashed
    // passwords too.
    QVERIFY(ConferirSenha(QStringLiteral("abc12"), armazenada));
    // No password is ever kept in clear.
    const QString maria = ValorUnico(QStringLiteral("SELECT SENHA FROM QUIRVEL WHERE NOME = 'MARIA'")).toString();
    QVERIFY(SenhaProtegida(maria));
}

void TestLogin::chaveDaEmpresaRecebeTabelasDePreco_data()
{
    QTest::addColumn<QVariant>("chave");
    QTest::addColumn<QString>("esperada");
    // Three names, each padded with blanks to 13 characters, give 3 x 13 = 39. The blanks are part
    // of the value, and shortening one would shift the names after it.
    const QString padrao = QStringLiteral("Varejo       Atacado      Promocao     ");
    // A null key and a key of blanks both receive the default names. The filled row shows that
    // existing names are left untouched.
    QTest::newRow("nula") << QVariant() << padrao;
    QTest::newRow("brancos") << QVariant(QStringLiteral("      ")) << padrao;
    QTest::newRow("preenchida") << QVariant(QStringLiteral("Salao        Noiva        Promo        ")) << "Salao        Noiva        Promo        ";
}

void TestLogin::chaveDaEmpresaRecebeTabelasDePreco()
{
    QFETCH(QVariant, chave);
    QFETCH(QString, esperada);
    // The key is set before the window exists, so the login finds it in this state whether it
    // reads it on creation or on entry.
    Executar(QStringLiteral("UPDATE EMPRESA SET CHAVE = ?"), {chave});
    TFormProtecao login;
    Digitar(login.EditNome, QStringLiteral("ANA"));
    Digitar(login.EditSenha, QStringLiteral("ANA"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(login.EstadoLogin(), QStringLiteral("S"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CHAVE FROM EMPRESA")).toString(), esperada);
    QCOMPARE(esperada.size(), 39);
}

void TestLogin::escSaiSemLogin()
{
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("MARIA"));
    // A line edit doesn't consume Escape, so the key travels up to the dialog, which closes as
    // rejected.
    QTest::keyClick(login.EditNome, Qt::Key_Escape);
    QVERIFY(!login.isVisible());
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

void TestLogin::dadosDaEmpresaNaSessao()
{
    // Must run before the window is created: the checks below follow the constructor directly,
    // with no show and no login, so it is the constructor that loads the session. The blanks
    // around the name are there to be trimmed.
    Executar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = '  Salão Bela Flor ', CNPJ = '12.345.678/0001-90', "
                            "IESTADUAL = 'ISENTO', FAX = '(11) 5555-1234', FISCAL = 'N'"));
    TFormProtecao login;
    QCOMPARE(EmpresaNome, QStringLiteral("Salão Bela Flor"));
    QCOMPARE(EmpresaCNPJ, QStringLiteral("12.345.678/0001-90"));
    QCOMPARE(EmpresaIE, QStringLiteral("ISENTO"));
    // The session's phone is taken from the FAX column.
    QCOMPARE(EmpresaFone, QStringLiteral("(11) 5555-1234"));
    QCOMPARE(EmpresaFiscal, QStringLiteral("N"));
}

void TestLogin::autorizacao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("autorizado");
    QTest::addColumn<QString>("gerente");
    QTest::addColumn<int>("direitos");
    QTest::addColumn<QString>("erro");
    QTest::newRow("gerente") << "maria" << "rosa12" << true << "S" << 63 << "";
    // JOAO is not a manager, yet his rights value of 1 is enough to authorise.
    QTest::newRow("caixa com bit 1") << "JOAO" << "CAIXA1" << true << "N" << 1 << "";
    // Every refused row expects N and 0, whatever the globals held before the dialog opened.
    QTest::newRow("senha errada") << "JOAO" << "OUTRA" << false << "N" << 0
                                  << "Usuário ou senha incorretos. Verifique os dados e tente novamente.";
    QTest::newRow("sem nome") << "" << "X" << false << "N" << 0 << "Informe o nome do usuário.";
    QTest::newRow("sem senha") << "JOAO" << "" << false << "N" << 0 << "Informe a senha.";
}

void TestLogin::autorizacao()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(bool, autorizado);
    QFETCH(QString, gerente);
    QFETCH(int, direitos);
    QFETCH(QString, erro);
    // Starting values that a refusal has to overwrite. No row expects 99, so rights left unwritten
    // would show up in every row, including the manager's, where the S alone would prove nothing.
    AutorizadorGerente = QStringLiteral("S");
    DireitosAutorizador = 99;
    QString erroVisto;
    bool visivelDepois = false;
    // Queues what to do with the dialog that Executar opens further down, and the returned value
    // stands as its result. The lambda captures locals by reference, so they must outlive that
    // call.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, nome);
        Digitar(f.EditSenha, senha);
        QTest::keyClick(f.EditSenha, Qt::Key_Return);
        // Read before Cancel is pressed. A label inside a closed dialog is not visible, so an
        // authorised attempt gives an empty string here.
        erroVisto = f.lblErro->isVisible() ? f.lblErro->text() : QString();
        visivelDepois = f.isVisible();
        // A refusal leaves the dialog open, and it has to be closed here to end with a result.
        // After a success it is already closed.
        if (f.isVisible())
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        return f.result();
    });
    QCOMPARE(TFormAcessos::Executar(), autorizado);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().classe, QStringLiteral("TFormAcessos"));
    QCOMPARE(AutorizadorGerente, gerente);
    QCOMPARE(DireitosAutorizador, direitos);
    QCOMPARE(erroVisto, erro);
    QCOMPARE(visivelDepois, !autorizado);
}

void TestLogin::autorizacaoErroDepoisEscZeraValores()
{
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, QStringLiteral("MARIA"));
        Digitar(f.EditSenha, QStringLiteral("NAO"));
        QTest::mouseClick(f.btnAutorizar, Qt::LeftButton);
        // QVERIFY contains a plain return, which wouldn't compile in a lambda that returns an int,
        // so it gets a lambda of its own. A failure is still recorded, but the outer callback
        // carries on.
        [&] { QVERIFY(f.EditSenha->text().isEmpty()); }();
        QTest::keyClick(f.EditNome, Qt::Key_Escape);
        return f.result();
    });
    QVERIFY(!TFormAcessos::Executar());
    QCOMPARE(AutorizadorGerente, QStringLiteral("N"));
    QCOMPARE(DireitosAutorizador, 0);
}

void TestLogin::autorizacaoMostrarSenhaESessao()
{
    // The blanks around the name must not reach the label, which shows it trimmed.
    OperadorAtual = QStringLiteral(" JOAO ");
    TFormAcessos f;
    f.show();
    QCOMPARE(f.lblSessao->text(), QStringLiteral("Sessão atual: JOAO"));
    Digitar(f.EditSenha, QStringLiteral("abc"));
    QCOMPARE(f.EditSenha->echoMode(), QLineEdit::Password);
    // Clicks near the left edge, on the box itself. A check box reacts only over its indicator and
    // text, so the centre of a wide one could miss.
    QTest::mouseClick(f.chkMostrarSenha, Qt::LeftButton, {}, QPoint(5, f.chkMostrarSenha->height() / 2));
    QCOMPARE(f.EditSenha->echoMode(), QLineEdit::Normal);
    QCOMPARE(f.EditSenha->text(), QStringLiteral("ABC"));
    // Showing the password must keep both the text and the cursor, which stays after the third
    // character.
    QCOMPARE(f.EditSenha->cursorPosition(), 3);
    f.close();
    OperadorAtual.clear();
    TFormAcessos g;
    g.show();
    QCOMPARE(g.lblSessao->text(), QStringLiteral("Sessão atual não identificada"));
}

void TestLogin::erroDoBancoNosDialogos()
{
    // The users table cannot be read: both dialogs say so and stay usable;
    // nothing counts as a failed attempt and no rights are granted.
    Executar(QStringLiteral("ALTER TABLE QUIRVEL ALTER COLUMN SENHA TO SENHA_ANTIGA"));
    TFormProtecao login;
    login.show();
    Digitar(login.EditNome, QStringLiteral("MARIA"));
    Digitar(login.EditSenha, QStringLiteral("ROSA12"));
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    // Only the beginning is compared, because the rest is the error's own text.
    QVERIFY2(FAmbiente->Dialogos->Registros().first().texto.startsWith(QStringLiteral("Erro ao entrar no sistema: ")),
             qPrintable(FAmbiente->Dialogos->Registros().first().texto));
    QVERIFY(login.isVisible());
    QVERIFY(login.SpeedButton2->isEnabled());
    QCOMPARE(login.Tentativas(), 0);
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    // A wait cursor set during the attempt has to be taken off on the error path too, or it would
    // stay for the whole application.
    QVERIFY(!QApplication::overrideCursor());
    login.close();

    // As in autorizacao, these values must be replaced by N and 0, so a database error can't leave
    // earlier rights in force.
    AutorizadorGerente = QStringLiteral("S");
    DireitosAutorizador = 99;
    QString erroVisto;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, QStringLiteral("MARIA"));
        Digitar(f.EditSenha, QStringLiteral("ROSA12"));
        QTest::mouseClick(f.btnAutorizar, Qt::LeftButton);
        erroVisto = f.lblErro->text();
        [&] { QVERIFY(f.isVisible() && f.btnAutorizar->isEnabled()); }();
        QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        return f.result();
    });
    QVERIFY(!TFormAcessos::Executar());
    QCOMPARE(erroVisto, QStringLiteral("Não foi possível validar o acesso. Verifique a conexão com o banco."));
    QCOMPARE(AutorizadorGerente, QStringLiteral("N"));
    QCOMPARE(DireitosAutorizador, 0);
}

void TestLogin::janelaCentralizadaComTituloLegivel()
{
    // Shown before the main window, the login centres itself on the screen;
    // its prompt is larger than the labels even under a pixel-sized font.
    QWidget dono;
    QFont fonte;
    // A font sized in pixels reports a point size of -1, so a prompt size worked out from points
    // alone would go wrong. The check below compares pixel sizes, which are valid in both cases.
    fonte.setPixelSize(13);
    dono.setFont(fonte);
    TFormProtecao login(&dono);
    login.show();
    // The frame and its position are reliable only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    const QRect area = login.screen()->availableGeometry();
    // One pixel of tolerance, because the centre of a rectangle with an even side is rounded.
    QVERIFY(qAbs(login.frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(login.frameGeometry().center().y() - area.center().y()) <= 1);
    QVERIFY2(login.Label1->fontInfo().pixelSize() > login.lblUsuario->fontInfo().pixelSize(),
             qPrintable(QString::number(login.Label1->fontInfo().pixelSize())));
}

void TestLogin::esperaAposFalhas_data()
{
    QTest::addColumn<int>("falhas");
    QTest::addColumn<int>("segundos");
    // Up to three failures cost nothing. From the fourth the wait doubles: 1, 2, 4, 8, 16, 32. The
    // tenth would give 64 and is held at 60, and 40 failures check that a large count stays at
    // that limit.
    for (const auto& [falhas, segundos] : std::initializer_list<std::pair<int, int>>{
             {0, 0}, {1, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 4}, {7, 8}, {8, 16}, {9, 32}, {10, 60}, {11, 60}, {40, 60}})
        QTest::addRow("%d falhas", falhas) << falhas << segundos;
}

void TestLogin::esperaAposFalhas()
{
    QFETCH(int, falhas);
    QFETCH(int, segundos);
    QCOMPARE(TentativasAcesso::EsperaAposFalhas(falhas), segundos);
    // Counted in the database: the wait right after the last wrong password.
    const QDateTime t0(QDate(2026, 3, 10), QTime(9, 0));
    // With the clock pinned, all the failures fall on the same instant and the remaining time can
    // be compared exactly.
    Relogio::Fixar(t0);
    // Recorded as " maria " but asked for as MARIA, so both must lead to the same count.
    for (int i = 0; i < falhas; ++i)
        TentativasAcesso::RegistrarFalha(Conexao(), QStringLiteral(" maria "));
    QCOMPARE(TentativasAcesso::SegundosRestantes(Conexao(), QStringLiteral("MARIA")), segundos);
    // One millisecond before the end. With 4 failures this is t0 + 999 ms, and the answer is still
    // 1 because part of a second is rounded up. qMax keeps the offset from going negative when
    // there is no wait.
    Relogio::Fixar(t0.addMSecs(qMax(0, segundos * 1000 - 1)));
    QCOMPARE(TentativasAcesso::SegundosRestantes(Conexao(), QStringLiteral("MARIA")), segundos > 0 ? 1 : 0);
    Relogio::Fixar(t0.addSecs(segundos));
    QCOMPARE(TentativasAcesso::SegundosRestantes(Conexao(), QStringLiteral("MARIA")), 0);
    // Another name has its own count.
    QCOMPARE(TentativasAcesso::SegundosRestantes(Conexao(), QStringLiteral("JOAO")), 0);
    Relogio::Fixar(QDateTime());
}

namespace {
// Types a name and a password into the login window and presses "Entrar".
void Entrar(TFormProtecao& login, const QString& nome, const QString& senha)
{
    // Both fields are emptied first because the same window is used for several attempts and
    // Digitar adds to what is there.
    login.EditNome->clear();
    login.EditSenha->clear();
    Digitar(login.EditNome, nome);
    Digitar(login.EditSenha, senha);
    QTest::mouseClick(login.SpeedButton2, Qt::LeftButton);
}

// Opens the authorisation dialog, types, presses "Autorizar" once and
// answers what the dialog's label said ("" when it authorised).
QString Autorizar(RegistroDialogos& dialogos, const QString& nome, const QString& senha, bool* autorizado)
{
    // Filled by the callback while Executar runs, so it has its value only after that call
    // returns.
    QString erro;
    dialogos.Depois([&](QDialog& d) {
        auto& f = static_cast<TFormAcessos&>(d);
        f.show();
        Digitar(f.EditNome, nome);
        Digitar(f.EditSenha, senha);
        QTest::mouseClick(f.btnAutorizar, Qt::LeftButton);
        erro = f.isVisible() ? f.lblErro->text() : QString();
        if (f.isVisible())
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        return f.result();
    });
    *autorizado = TFormAcessos::Executar();
    return erro;
}

int Falhas(const QString& nome)
{
    // MAX without grouping returns one row even when the name has none, and COALESCE turns its
    // null into 0. A removed record and a count of zero therefore look the same. The name is
    // compared as given, so pass it in capitals.
    return ValorUnico(QStringLiteral("SELECT COALESCE(MAX(FALHAS), 0) FROM TENTATIVAS_ACESSO WHERE NOME = ?"), {nome}).toInt();
}
} // namespace

void TestLogin::esperaSobreviveAoReinicioEAcertoZera()
{
    const QDateTime t0(QDate(2026, 3, 10), QTime(9, 0));
    Relogio::Fixar(t0);
    {
        // Four wrong passwords: the program ends, as it always did.
        TFormProtecao login;
        login.show();
        for (int i = 0; i < 4; ++i)
            Entrar(login, QStringLiteral("maria"), QStringLiteral("ERRADA"));
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Número de tentativas esgotado."));
    }
    // The program starts again (a new connection): the name still waits,
    // even with the right password, and nothing is checked or counted.
    FAmbiente->Banco->Logon().ConectarDireto(FAmbiente->Banco->CaminhoBanco());
    // Drops the messages of the first window, so the comparison below sees only what the new one
    // says.
    FAmbiente->Dialogos->Limpar();
    const int conferencias = ConferenciasDeHash();
    TFormProtecao login;
    login.show();
    Entrar(login, QStringLiteral("MARIA"), QStringLiteral("ROSA12"));
    QVERIFY(login.isVisible());
    QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
    QCOMPARE(login.Tentativas(), 0);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Muitas tentativas com senha incorreta. Aguarde 1 segundo e tente novamente.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    // The password is not even checked during the wait, and the stored count stays at 4, so trying
    // early doesn't make the wait longer.
    QCOMPARE(ConferenciasDeHash(), conferencias);
    QCOMPARE(Falhas(QStringLiteral("MARIA")), 4);

    // A second later the right password enters and resets the count.
    Relogio::Fixar(t0.addSecs(1));
    Entrar(login, QStringLiteral("MARIA"), QStringLiteral("ROSA12"));
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(Falhas(QStringLiteral("MARIA")), 0);
    Relogio::Fixar(t0.addSecs(2));
    // Three failures after the reset cost no wait. Had the old 4 remained, the count would be 7
    // and the wait 8 seconds.
    for (int i = 0; i < 3; ++i)
        TentativasAcesso::RegistrarFalha(Conexao(), QStringLiteral("MARIA"));
    QCOMPARE(TentativasAcesso::SegundosRestantes(Conexao(), QStringLiteral("MARIA")), 0);
    Relogio::Fixar(QDateTime());
}

void TestLogin::dialogosDividemAContagem()
{
    const QDateTime t0(QDate(2026, 3, 10), QTime(9, 0));
    Relogio::Fixar(t0);
    {
        TFormProtecao login;
        login.show();
        Entrar(login, QStringLiteral("JOAO"), QStringLiteral("X1"));
        Entrar(login, QStringLiteral("JOAO"), QStringLiteral("X2"));
        QCOMPARE(login.Tentativas(), 2);
    }
    bool autorizado = true;
    const QString errada = QStringLiteral("Usuário ou senha incorretos. Verifique os dados e tente novamente.");
    // The third and fourth failures come from the other dialog, once in small letters. The fourth
    // still gets the ordinary message, since the wait begins only after it.
    QCOMPARE(Autorizar(*FAmbiente->Dialogos, QStringLiteral("JOAO"), QStringLiteral("X3"), &autorizado), errada);
    QCOMPARE(Autorizar(*FAmbiente->Dialogos, QStringLiteral("joao"), QStringLiteral("X4"), &autorizado), errada);
    // Four wrong in all: the right password waits a second.
    QCOMPARE(Autorizar(*FAmbiente->Dialogos, QStringLiteral("JOAO"), QStringLiteral("CAIXA1"), &autorizado),
             QStringLiteral("Muitas tentativas com senha incorreta. Aguarde 1 segundo e tente novamente."));
    QVERIFY(!autorizado);
    QCOMPARE(AutorizadorGerente, QStringLiteral("N"));
    QCOMPARE(DireitosAutorizador, 0);
    // The login window waits too.
    {
        TFormProtecao login;
        login.show();
        Entrar(login, QStringLiteral("JOAO"), QStringLiteral("CAIXA1"));
        QCOMPARE(login.EstadoLogin(), QStringLiteral("N"));
        QCOMPARE(FAmbiente->Dialogos->Textos().last(),
                 QStringLiteral("Muitas tentativas com senha incorreta. Aguarde 1 segundo e tente novamente."));
    }
    // One more wrong after the wait doubles it.
    Relogio::Fixar(t0.addSecs(1));
    QCOMPARE(Autorizar(*FAmbiente->Dialogos, QStringLiteral("JOAO"), QStringLiteral("X5"), &autorizado), errada);
    QCOMPARE(Autorizar(*FAmbiente->Dialogos, QStringLiteral("JOAO"), QStringLiteral("CAIXA1"), &autorizado),
             QStringLiteral("Muitas tentativas com senha incorreta. Aguarde 2 segundos e tente novamente."));
    Relogio::Fixar(t0.addSecs(3));
    // An empty string means the dialog closed as authorised. That also clears the shared count, as
    // the check on Falhas shows.
    QCOMPARE(Autorizar(*FAmbiente->Dialogos, QStringLiteral("JOAO"), QStringLiteral("CAIXA1"), &autorizado), QString());
    QVERIFY(autorizado);
    QCOMPARE(DireitosAutorizador, 1);
    QCOMPARE(Falhas(QStringLiteral("JOAO")), 0);
    Relogio::Fixar(QDateTime());
}

void TestLogin::nomeDesconhecidoCustaOMesmoEDizOMesmo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("conhecido, senha errada") << "MARIA";
    QTest::newRow("desconhecido") << "NINGUEM";
    QTest::newRow("senha antiga em texto claro") << "VELHO";
}

void TestLogin::nomeDesconhecidoCustaOMesmoEDizOMesmo()
{
    QFETCH(QString, nome);
    // Inserted here and not in the _data function, which Qt Test runs before init, when this
    // test's database doesn't exist yet.
    Executar(QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, CHAVE) VALUES (GEN_ID(QUIRVEL,1), 'VELHO', 'abc12', 'N', 0)"));
    // Every answer costs exactly one hash check, known name or not.
    const int antes = ConferenciasDeHash();
    TFormProtecao login;
    login.show();
    Entrar(login, nome, QStringLiteral("ERRADA"));
    QCOMPARE(ConferenciasDeHash() - antes, 1);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Usuário ou senha incorretos.")});
    // Unknown names wait as known ones do, so the wait tells nothing either.
    Relogio::Fixar(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    for (int i = 0; i < 3; ++i)
        Entrar(login, nome, QStringLiteral("ERRADA"));
    QCOMPARE(TentativasAcesso::SegundosRestantes(Conexao(), nome), 1);
    Relogio::Fixar(QDateTime());
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestLogin)
#include "test_login.moc"
