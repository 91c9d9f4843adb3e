// Start-up of the main window: column passes, settings files, theme, login,
// the manager and non-manager roads, the key handler and the reminder.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/base/caminhos.h"
#include "core/banco/esquema.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "core/aplicacao/inicio.h"
#include "core/ui/janelasauxiliares.h"
#include "system/ribbon.h"
#include "core/acesso/senha.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QtTest>

using PassosDialogos::Entrar;

namespace {

// Goes through the program's own ArquivoLinhas reader, so expectations are written as a list of
// lines. For raw bytes, open the file with QFile, as arquivosDeConfiguracaoEstragados does.
QStringList LerLinhas(const QString& caminho)
{
    ArquivoLinhas a(caminho);
    a.Carregar();
    return a.Linhas();
}

// Makes the folder first, because QFile does not create missing directories. The file is opened
// without text mode, so the \r\n and zero bytes the tests pass reach the disk unchanged, and
// earlier content is replaced. A failed QVERIFY marks the test as failed but returns from this
// helper only.
void Gravar(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}
} // namespace

// QtTest runs the private slots in the order declared, with init and cleanup around each test
// function and around each data row of tema. Expected dialog counts therefore start from a new
// environment every time.
class TestInicio : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gerenteEntraComPadroes();
    void dialogosDoQtEmPortugues();
    void tema_data();
    void tema();
    void arquivosDeConfiguracaoEstragados();
    void passagensDeColunas();
    void senhaAntigaEmColunaEstreita();
    void loginCanceladoEncerraSemLembrete();
    void lembreteDeBackupAoFechar();
    void teclasF2F3();
    void painelTeclado();
    void imagemCentralGravaTemplogo();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// MARIA, with "S", is the manager whose login most tests use; her name and password are stored in
// capitals, while some tests type them in small letters.
void TestInicio::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    BancoTeste::CriarUsuario(QStringLiteral("MARIA"), QStringLiteral("ROSA"), QStringLiteral("S"), 63);
    BancoTeste::CriarUsuario(QStringLiteral("JOAO"), QStringLiteral("CAIXA"), QStringLiteral("N"), 1);
}

// Also runs when a test stops early at a failed check. The reset matters for order: the assignment
// in init builds the new environment before it releases the old one, so without it two would exist
// at once.
void TestInicio::cleanup()
{
    FAmbiente.reset();
}

void TestInicio::gerenteEntraComPadroes()
{
    Executar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'Salão Bela Flor'"));
    // The answer to the login has to be queued before Inicializar, which shows that dialog itself
    // and returns once it has been answered. The other tests follow the same order.
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("maria"), QStringLiteral("rosa")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    QVERIFY(principal.InicializacaoConcluida());
    QCOMPARE(OperadorAtual, QStringLiteral("MARIA"));
    QCOMPARE(UsuarioGerente, QStringLiteral("S"));
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1); // the login only: no picture message
    QVERIFY(principal.Image1->pixmap().isNull());
    QCOMPARE(principal.pnlEmpresa->text(), QStringLiteral("Salão Bela Flor"));
    QCOMPARE(principal.pnlOperador->text(), QStringLiteral("Operador: MARIA"));
    // No test code wrote PORTA.INI beforehand, so these six lines are the defaults expected after
    // a first start.
    QCOMPARE(LerLinhas(Caminhos::Salao(QStringLiteral("PORTA.INI"))),
             QStringList({"COM1", "2400", "0", "7", "1", "N"}));
    QCOMPARE(ImpressoraPorta, QStringLiteral("LPT1"));
    QCOMPARE(TemaCorBorda, 9726208);
    // The default background is not a constant of its own: it is derived from the default border
    // colour through ClarearCor with 80.
    QCOMPARE(TemaCorFundo, ClarearCor(9726208, 80));
    QCOMPARE(TemaCorTitulo, 9726208);
    QCOMPARE(principal.dxRibbon->DestaqueAtual(), TRibbon::Azul);
    QCOMPARE(CaminhoFiguraAjuda, Caminhos::Salao(QStringLiteral("TempLogo.jpg")));
    QCOMPARE(LegendaAjuda, QStringLiteral("Quirvel Informática"));
    QVERIFY(principal.Exibir());
    QVERIFY(principal.isVisible());
    // Closing a window that has been shown raises the backup reminder, as lembreteDeBackupAoFechar
    // checks. Switching it off keeps an extra dialog from opening as the test ends.
    principal.LembrarBackup = false;
}

// The first four columns are the texts stored in EMPRESA, the last four the numbers expected after
// the start. Menu and highlight are separate: the texts "1" and "3" select Verde and Roxo.
void TestInicio::tema_data()
{
    QTest::addColumn<QString>("borda");
    QTest::addColumn<QString>("fundo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("corBorda");
    QTest::addColumn<int>("corFundo");
    QTest::addColumn<int>("corTitulo");
    QTest::addColumn<int>("destaque");
    const int fundoPadrao = ClarearCor(9726208, 80);
    // A blank border discards the whole stored theme: the background and title hold a valid 255
    // and the menu a valid "3", yet the defaults and Azul are expected.
    QTest::newRow("borda em branco") << "  " << "255" << "255" << "3" << 9726208 << fundoPadrao << 9726208 << int(TRibbon::Azul);
    QTest::newRow("cores gravadas") << "255" << "65280" << "16711680" << "3" << 255 << 65280 << 16711680 << int(TRibbon::Roxo);
    // The leading blank in " 2" must do no harm to the colours. Azul is expected here, the same
    // highlight an unknown menu value gives.
    QTest::newRow("menu com branco") << "255" << "65280" << "16711680" << " 2" << 255 << 65280 << 16711680 << int(TRibbon::Azul);
    // With a border present, each bad colour falls back alone: 255 stays, "azul" gives the default
    // background and "#FF0000" the default title. That background comes from the default border
    // 9726208, not from the stored 255.
    QTest::newRow("cor nao numerica") << "255" << "azul" << "#FF0000" << "1" << 255 << fundoPadrao << 9726208 << int(TRibbon::Verde);
    // An unknown menu value affects the highlight only; the colours 1, 2 and 3 are kept.
    QTest::newRow("menu desconhecido") << "1" << "2" << "3" << "9" << 1 << 2 << 3 << int(TRibbon::Azul);
}

void TestInicio::tema()
{
    QFETCH(QString, borda);
    QFETCH(QString, fundo);
    QFETCH(QString, titulo);
    QFETCH(QString, menu);
    // Must be written before Inicializar, since the theme globals are compared straight after that
    // start.
    Executar(QStringLiteral("UPDATE EMPRESA SET CORBORDA = ?, CORFUNDO = ?, CORTITULO = ?, CORMENU = ?"), {borda, fundo, titulo, menu});
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar()); // a bad colour never stops the login
    QTEST(TemaCorBorda, "corBorda");
    QTEST(TemaCorFundo, "corFundo");
    QTEST(TemaCorTitulo, "corTitulo");
    // QTEST needs the same type as the data column, hence the cast of the enumeration to int.
    QTEST(int(principal.dxRibbon->DestaqueAtual()), "destaque");
}

void TestInicio::arquivosDeConfiguracaoEstragados()
{
    // A binary PORTA.INI is kept as it is and gives empty values (line 6 "N").
    Gravar(Caminhos::Salao(QStringLiteral("PORTA.INI")), QByteArray("\x00\x01\x02\x03", 4));
    // Two good lines followed by one of 9000 characters: the first two must still be read as port
    // and type, while the third, the kitchen printer, ends up empty.
    Gravar(Caminhos::Fixo(QStringLiteral("c:\\quirvel\\QIVSETUP.INI")), QByteArray("LPT2\r\n1\r\n") + QByteArray(9000, 'x') + "\r\n");
    // The path names a picture that does not exist; the start must go on with no image and no
    // message.
    Gravar(Caminhos::Salao(QStringLiteral("templogo.ini")), QByteArray("/nao/existe/figura.jpg\r\n"));
    Gravar(Caminhos::Salao(QStringLiteral("Mensagem.INI")), QByteArray());
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    // The list keeps its six entries even when the file yields nothing, so code that reads by
    // position finds them all.
    QCOMPARE(principal.Porta, QStringList({"", "", "", "", "", "N"}));
    QFile porta(Caminhos::Salao(QStringLiteral("PORTA.INI")));
    QVERIFY(porta.open(QIODevice::ReadOnly));
    QCOMPARE(porta.readAll(), QByteArray("\x00\x01\x02\x03", 4));
    QCOMPARE(ImpressoraPorta, QStringLiteral("LPT2"));
    QCOMPARE(ImpressoraTipo, QStringLiteral("1"));
    QCOMPARE(ImpressoraCozinha, QString()); // a line too long is no setting
    QVERIFY(principal.Image1->pixmap().isNull());
    QCOMPARE(principal.MensagemInicial, QString());
    // The single dialog is the login: none of the four damaged files may raise a message.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
}

void TestInicio::passagensDeColunas()
{
    QSqlDatabase db = Conexao();
    // Every column already there: nothing is added.
    QCOMPARE(Esquema::PrimeiraPassagem(db), 0);
    QCOMPARE(Esquema::SegundaPassagem(db), 0);

    // An older database: the colour columns and the appointments are missing.
    for (const char* coluna : {"CORBORDA", "CORFUNDO", "CORTITULO", "CORMENU", "UID", "DIGITAL"})
        Executar(QStringLiteral("ALTER TABLE EMPRESA DROP %1").arg(QLatin1String(coluna)));
    Executar(QStringLiteral("ALTER TABLE PRODUTOS DROP ESTOQUEATUAL"));
    Executar(QStringLiteral("ALTER TABLE MESA DROP RETORNO"));
    Executar(QStringLiteral("DROP TABLE AGENDAMENTO"));
    // Proves that the column is really gone, so that finding it later can be credited to the
    // start-up.
    QVERIFY(!Esquema::ColunaExiste(db, QStringLiteral("EMPRESA"), QStringLiteral("CORBORDA")));

    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    for (const char* coluna : {"CORBORDA", "CORFUNDO", "CORTITULO", "CORMENU", "UID", "DIGITAL"})
        QVERIFY2(Esquema::ColunaExiste(db, QStringLiteral("EMPRESA"), QLatin1String(coluna)), coluna);
    QVERIFY(Esquema::ColunaExiste(db, QStringLiteral("PRODUTOS"), QStringLiteral("ESTOQUEATUAL")));
    QVERIFY(Esquema::ColunaExiste(db, QStringLiteral("MESA"), QStringLiteral("RETORNO")));
    // A missing table is not created by the passes, and it does not stop the start either.
    // ColunaExiste answers false for it rather than failing.
    QVERIFY(!Esquema::ColunaExiste(db, QStringLiteral("AGENDAMENTO"), QStringLiteral("CLIENTE_NOME")));
    QCOMPARE(TemaCorBorda, 9726208); // new columns are empty: defaults
    // The passes can be repeated: with the columns restored both report 0 again, even though
    // AGENDAMENTO is still absent.
    QCOMPARE(Esquema::PrimeiraPassagem(db), 0);
    QCOMPARE(Esquema::SegundaPassagem(db), 0);
}

void TestInicio::senhaAntigaEmColunaEstreita()
{
    // The users table as older versions made it: SENHA of 10 characters,
    // holding the password in clear.
    Executar(QStringLiteral("DROP TABLE QUIRVEL"));
    Executar(QStringLiteral("CREATE TABLE QUIRVEL (ID INTEGER, NOME VARCHAR(15), SENHA VARCHAR(10), MASTER CHAR(1), "
                            "RECEBER CHAR(1), ESTOQUE CHAR(1), PAGAR CHAR(1), CHAVE INTEGER)"));
    // CARLA is now the only user, as dropping the table removed those made in init. That is why
    // the later SELECT of SENHA needs no WHERE.
    Executar(QStringLiteral("INSERT INTO QUIRVEL VALUES (1, 'CARLA', 'SEGREDO', 'S', 'N', 'N', 'N', 63)"));
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("carla"), QStringLiteral("segredo")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    QCOMPARE(OperadorAtual, QStringLiteral("CARLA"));
    const QString armazenada = ValorUnico(QStringLiteral("SELECT SENHA FROM QUIRVEL")).toString();
    // Logging in must have replaced the clear text by its protected form. ConferirSenha then shows
    // that the stored value is complete enough to accept the password, in the capitals of the old
    // row.
    QVERIFY(SenhaProtegida(armazenada));
    QVERIFY(ConferirSenha(QStringLiteral("SEGREDO"), armazenada));
}

void TestInicio::loginCanceladoEncerraSemLembrete()
{
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        // The cast is unchecked, so the first dialog to open must be the login form.
        auto& login = static_cast<TFormProtecao&>(d);
        QTest::mouseClick(login.SpeedButton1, Qt::LeftButton);
        return login.result();
    });
    {
        // The inner block destroys the window before the dialogs are counted, so a reminder raised
        // by close or by destruction would show up in the count.
        TFormPrincipal principal;
        QVERIFY(!principal.Inicializar());
        QVERIFY(!principal.Exibir());
        QVERIFY(!principal.isVisible());
        principal.close();
    }
    QCOMPARE(OperadorAtual, QString());
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1); // no backup reminder
}

void TestInicio::lembreteDeBackupAoFechar()
{
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    QVERIFY(principal.Exibir());
    principal.close();
    // One record for the login and one for the reminder, which appears because the window was
    // shown and LembrarBackup was left on.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 2);
    const auto lembrete = FAmbiente->Dialogos->Registros().last();
    QCOMPARE(lembrete.classe, QStringLiteral("TFormMensagem"));
    QCOMPARE(lembrete.titulo, QStringLiteral("ATENÇÃO"));
    QCOMPARE(lembrete.texto, QStringLiteral("Faça backup do sistema regularmente\nUtilize o aplicativo instalado junto com o programa"));
}

namespace {
// Notes each key before the normal handling. A key swallowed on its way by the main window's
// handler would be missing from the list.
class ContaTeclas : public QLineEdit
{
public:
    QList<int> teclas;
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        teclas << e->key();
        QLineEdit::keyPressEvent(e);
    }
};
} // namespace

void TestInicio::teclasF2F3()
{
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    QVERIFY(principal.Exibir());
    principal.LembrarBackup = false;
    auto* campo = new ContaTeclas;
    // Setting a parent leaves the widget hidden, so show is called explicitly. The parent also
    // takes ownership, and the field is deleted with the window.
    campo->setParent(principal.centralWidget());
    campo->show();
    campo->activateWindow();
    campo->setFocus();
    // Focus arrives through the event loop, so it is awaited rather than checked once.
    QTRY_VERIFY(campo->hasFocus());

    int calculadoras = 0;
    auto anterior = TratarTeclas::AbrirCalculadora;
    // The replacement holds a reference to the local counter, so the previous function is put back
    // before the counter goes out of scope.
    TratarTeclas::AbrirCalculadora = [&] { ++calculadoras; };
    QTest::keyClick(campo, Qt::Key_F2);
    QTRY_COMPARE(calculadoras, 1);
    TratarTeclas::AbrirCalculadora = anterior;

    // F3 while the calendar is shown opens no second one.
    int calendarios = 0;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        ++calendarios;
        // QCOMPARE contains a plain return, which does not compile in a lambda that returns a
        // value; the inner lambda returning void makes it usable here.
        [&] { QCOMPARE(CalendarioAberto, QStringLiteral("S")); }();
        // Sent straight to the field while the calendar is still open. Processing events
        // afterwards gives a second calendar its chance to appear before Escape closes the first.
        QTest::keyClick(campo, Qt::Key_F3);
        QCoreApplication::processEvents();
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    QTest::keyClick(campo, Qt::Key_F3);
    QTRY_COMPARE(calendarios, 1);
    // The flag must be cleared on closing, or F3 would stay blocked from then on.
    QTRY_VERIFY(CalendarioAberto.isEmpty());
    QTest::qWait(50);
    QCOMPARE(calendarios, 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().last().classe, QStringLiteral("TFormCalender"));
    // The focused control received every key.
    QCOMPARE(campo->teclas, QList<int>({Qt::Key_F2, Qt::Key_F3, Qt::Key_F3}));
}

void TestInicio::painelTeclado()
{
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    QVERIFY(principal.Exibir());
    principal.LembrarBackup = false;
    auto* campo = new QLineEdit(principal.centralWidget());
    campo->show();
    campo->activateWindow();
    campo->setFocus();
    QTRY_VERIFY(campo->hasFocus());
    // The panel holds HTML that marks active indicators, so the tags are stripped to compare the
    // words alone.
    const auto texto = [&] { return QTextDocumentFragment::fromHtml(principal.pnlTeclado->text()).toPlainText(); };
    QCOMPARE(texto(), QStringLiteral("CAPS  NUM  SCRL  INS"));
    QVERIFY(!principal.Teclado().caps && !principal.Teclado().sobrescrever);

    // Each lock key and Insert toggles its indicator; Shift+Insert (paste) does not.
    struct Caso { Qt::Key tecla; Qt::KeyboardModifiers mods; bool caps, num, scrl, ovr; };
    // The rows build on each other and must keep their order. Insert in row 2 turns overwrite on,
    // Shift+Insert in row 4 leaves it on, and the last Insert turns it off; Caps Lock goes on in
    // row 1 and off in row 6.
    const QList<Caso> casos = {
        {Qt::Key_CapsLock, Qt::NoModifier, true, false, false, false},
        {Qt::Key_Insert, Qt::NoModifier, true, false, false, true},
        {Qt::Key_NumLock, Qt::NoModifier, true, true, false, true},
        {Qt::Key_Insert, Qt::ShiftModifier, true, true, false, true},
        {Qt::Key_ScrollLock, Qt::NoModifier, true, true, true, true},
        {Qt::Key_CapsLock, Qt::NoModifier, false, true, true, true},
        {Qt::Key_A, Qt::NoModifier, false, true, true, true},
        {Qt::Key_Insert, Qt::NoModifier, false, true, true, false},
    };
    for (const Caso& c : casos) {
        QTest::keyClick(campo, c.tecla, c.mods);
        const EstadoTeclado& t = principal.Teclado();
        QCOMPARE(t.caps, c.caps);
        QCOMPARE(t.num, c.num);
        QCOMPARE(t.scrl, c.scrl);
        QCOMPARE(t.sobrescrever, c.ovr);
    }
    QCOMPARE(texto(), QStringLiteral("CAPS  NUM  SCRL  INS"));
    // An active lock is shown in bold. After the rows Num Lock is on and Caps Lock off, although
    // both words remain in the text.
    QVERIFY(principal.pnlTeclado->text().contains(QStringLiteral("<b>NUM</b>")));
    QVERIFY(!principal.pnlTeclado->text().contains(QStringLiteral("<b>CAPS</b>")));
    QTest::keyClick(campo, Qt::Key_Insert);
    // Overwrite was off after the last row, so one more Insert turns it on and changes the final
    // word from INS to OVR.
    QCOMPARE(texto(), QStringLiteral("CAPS  NUM  SCRL  OVR"));
}

void TestInicio::imagemCentralGravaTemplogo()
{
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    TFormPrincipal principal;
    QVERIFY(principal.Inicializar());
    const QString figura = FAmbiente->Banco->Raiz() + QStringLiteral("/logo.png");
    // A real image file is needed, because the later start has to load it into a pixmap.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(figura));
    principal.AlterarImagemCentral(figura);
    QCOMPARE(LerLinhas(Caminhos::Salao(QStringLiteral("templogo.ini"))), QStringList({figura}));
    QVERIFY_THROWS_EXCEPTION(ErroSistema, principal.AlterarImagemCentral(FAmbiente->Banco->Raiz() + QStringLiteral("/nada.png")));
    // The failed change must leave the earlier setting alone, so the path is checked before the
    // file is rewritten or the old line survives in some other way.
    QCOMPARE(LerLinhas(Caminhos::Salao(QStringLiteral("templogo.ini"))), QStringList({figura}));
    // The next start shows it, on the main window and the login.
    FAmbiente->Dialogos->Depois(Entrar(QStringLiteral("MARIA"), QStringLiteral("ROSA")));
    // A second window stands for the next start; it can learn of the picture from templogo.ini.
    TFormPrincipal outra;
    QVERIFY(outra.Inicializar());
    QVERIFY(!outra.Image1->pixmap().isNull());
}

// Supplies main with a QApplication. The moc include must follow because the Q_OBJECT class is
// declared in a .cpp file; slots may still be defined below it.
QTEST_MAIN(TestInicio)
#include "test_inicio.moc"

// Qt's own dialogs (save, open, colour) speak Portuguese once the program's
// start-up has loaded Qt's translations.
void TestInicio::dialogosDoQtEmPortugues()
{
    // Loaded before either dialog is built, and checked so that missing translations fail here and
    // not in the label tests.
    QVERIFY(CarregarTraducoesQt(*qApp));
    QFileDialog arquivo(nullptr, QStringLiteral("Salvar"));
    // A native dialog would have no Qt child widgets for findChildren to inspect.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    // Button texts are collected without the & that marks the shortcut letter, which would
    // otherwise break the comparison.
    QStringList textos;
    for (QDialogButtonBox* caixa : arquivo.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : caixa->buttons())
            textos << b->text().remove(QLatin1Char('&'));
    QVERIFY2(textos.contains(QStringLiteral("Salvar")), qPrintable(textos.join(',')));
    QVERIFY2(textos.contains(QStringLiteral("Cancelar")), qPrintable(textos.join(',')));
    // Labels are tested for the absence of the English words, so the exact Portuguese wording may
    // vary.
    for (QLabel* l : arquivo.findChildren<QLabel*>())
        QVERIFY2(!l->text().contains(QStringLiteral("File name")) && !l->text().contains(QStringLiteral("Look in")),
                 qPrintable(l->text()));
    QColorDialog cor;
    cor.setOption(QColorDialog::DontUseNativeDialog);
    QStringList rotulos;
    for (QLabel* l : cor.findChildren<QLabel*>())
        rotulos << l->text();
    QVERIFY2(!rotulos.join(' ').contains(QStringLiteral("Basic colors")), qPrintable(rotulos.join(',')));
}
