/*
 * Builds the main window and carries a session from start-up to closing. The constructor makes the
 * widgets, the ribbon and two queries; Inicializar then runs the schema steps, loads settings and
 * theme and asks for the login, and Exibir decides which screen the operator gets. That order
 * matters: Exibir refuses to go on until Inicializar has set FInicializacaoConcluida, and the
 * backup reminder in closeEvent depends on the same flag. The operator, manager mark and theme
 * colours are kept in variables shared with the rest of the program. After a login, an
 * application-wide event filter watches key presses, feeding the lock-key panel and opening the
 * calculator or the calendar.
 */
#include "system/formprincipal.h"
#include "core/aplicacao/inicio.h"

#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "system/comandos.h"
#include "system/telassistema.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/aplicacao/encerramento.h"
#include "core/banco/esquema.h"
#include "core/acesso/formprotecao.h"
#include "core/ui/janela.h"
#include "core/ui/janelasauxiliares.h"
#include "core/ui/mensagem.h"
#include "system/ribbon.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenu>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSqlError>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Blank, non-numeric or out-of-range text gives padrao, so a badly filled database field never
// stops the start. " 12 " gives 12, while "rcsaBlue" gives padrao.
int InteiroOuPadrao(const QString& texto, int padrao)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : padrao;
}
} // namespace

// Throws through PrepararConsultas when no TLOGON instance exists, so that object must be created
// before the window.
TFormPrincipal::TFormPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TFormPrincipal"));
    setWindowTitle(QStringLiteral("Lumiva Salão de Beleza 26"));
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPixelSize(13);
    setFont(fonte);

    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    dxRibbon = new TRibbon(centro);
    layout->addWidget(dxRibbon);
    Image1 = new QLabel(centro);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    // With the Ignored policy the picture's own size does not count in the layout; otherwise a
    // large picture would impose its size as the window's minimum.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(Image1, 1);
    setCentralWidget(centro);

    pnlTeclado = new QLabel(this);
    pnlTeclado->setObjectName(QStringLiteral("pnlTeclado"));
    pnlTeclado->setMinimumWidth(137);
    pnlTeclado->setTextFormat(Qt::RichText);
    pnlTeclado->setText(FTeclado.Html());
    pnlEmpresa = new QLabel(QStringLiteral("Empresa"), this);
    pnlEmpresa->setObjectName(QStringLiteral("pnlEmpresa"));
    pnlEmpresa->setMinimumWidth(280);
    pnlOperador = new QLabel(QStringLiteral("Operador"), this);
    pnlOperador->setObjectName(QStringLiteral("pnlOperador"));
    pnlOperador->setMinimumWidth(180);
    statusBar()->setObjectName(QStringLiteral("dxStatusBar1"));
    statusBar()->addWidget(pnlTeclado);
    statusBar()->addWidget(pnlEmpresa);
    statusBar()->addWidget(pnlOperador);

    MontarRibbon();
    FInicializacaoConcluida = false;
    PrepararConsultas();
    // The first tab may be hidden, and it is selected here only when it can be seen.
    if (dxRibbon->count() > 0 && dxRibbon->isTabVisible(0))
        dxRibbon->setCurrentIndex(0);
}

TFormPrincipal::~TFormPrincipal() = default;

// The instance is checked before Conexao() is used, so a missing connection module gives a clear
// error instead of queries bound to nothing.
void TFormPrincipal::PrepararConsultas()
{
    if (!TLOGON::Instancia())
        throw ErroSistema(QStringLiteral("Módulo de conexão não inicializado."));
    qPrincipal = std::make_unique<QSqlQuery>(Conexao());
    qComando = std::make_unique<QSqlQuery>(Conexao());
}

// Makes one ribbon button for each entry of ComandosRibbon() and one menu entry for each of
// ComandosMenu(). Object names count from 1 while the lists count from 0: the entry at index 0
// becomes btnComando1 or mnuComando1. AcaoMenu and BotaoComando need what is built here.
void TFormPrincipal::MontarRibbon()
{
    RegistrarTelasSistema();
    const QList<ComandoRibbon>& comandos = ComandosRibbon();
    for (int i = 0; i < comandos.size(); ++i) {
        const ComandoRibbon& c = comandos.at(i);
        QToolButton* b = dxRibbon->AdicionarBotao(c.aba, c.grupo, c.legenda, QStringLiteral("btnComando%1").arg(i + 1),
                                                  c.icone);
        // The handler keeps the index, not the entry, and looks the command up again at the click.
        // The list must therefore keep its order and length while the window lives, or a button
        // would run another command.
        connect(b, &QToolButton::clicked, this, [this, i] { ExecutarComando(ComandosRibbon().at(i), *this); });
    }

    btnOutrasRotinas = new QToolButton(dxRibbon);
    btnOutrasRotinas->setObjectName(QStringLiteral("btnOutrasRotinas"));
    btnOutrasRotinas->setText(QString::fromLatin1(MenuOutrasRotinas));
    btnOutrasRotinas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnOutrasRotinas->setPopupMode(QToolButton::InstantPopup);
    // Room for the menu's arrow beside the caption.
    btnOutrasRotinas->setStyleSheet(QStringLiteral("QToolButton { padding: 2px 18px 2px 8px; }"));
    auto* menu = new QMenu(btnOutrasRotinas);
    menu->setObjectName(QStringLiteral("mnuOutrasRotinas"));
    const QList<ComandoRibbon>& rotinas = ComandosMenu();
    for (int i = 0; i < rotinas.size(); ++i) {
        QAction* a = menu->addAction(IconeTema(rotinas.at(i).icone), rotinas.at(i).legenda);
        a->setObjectName(QStringLiteral("mnuComando%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] { ExecutarComando(ComandosMenu().at(i), *this); });
    }
    btnOutrasRotinas->setMenu(menu);
    dxRibbon->setCornerWidget(btnOutrasRotinas, Qt::TopRightCorner);
}

// Compares the exact text, including case and any "&"; of two entries with the same caption the
// first is returned, and nullptr when none matches.
QAction* TFormPrincipal::AcaoMenu(const QString& legenda) const
{
    for (QAction* a : btnOutrasRotinas->menu()->actions())
        if (a->text() == legenda)
            return a;
    return nullptr;
}

// Matches the button's "legenda" property rather than its visible text. The search goes on through
// later tabs with the same title, and gives nullptr when nothing matches.
QToolButton* TFormPrincipal::BotaoComando(const QString& aba, const QString& legenda) const
{
    for (int i = 0; i < dxRibbon->count(); ++i) {
        if (dxRibbon->tabText(i) != aba)
            continue;
        for (QToolButton* b : dxRibbon->widget(i)->findChildren<QToolButton*>())
            if (b->property("legenda").toString() == legenda)
                return b;
    }
    return nullptr;
}

// Cancelling leaves picture and file as they were. Errors from AlterarImagemCentral pass on to the
// caller.
void TFormPrincipal::EscolherImagemCentral()
{
    QFileDialog dialogo(this, QStringLiteral("Imagem central"), QString(),
                        QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)"));
    dialogo.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    if (Dialogos::Executar(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    AlterarImagemCentral(dialogo.selectedFiles().first());
}

// An exception in any step before the login is shown and skips all the steps after it, so the
// login never opens over a half-prepared database.
bool TFormPrincipal::Inicializar()
{
    try {
        if (!TLOGON::Instancia() || !TLOGON::Instancia()->Conectado()) {
            // The first query reports the database's own error.
            QSqlDatabase db = Conexao();
            if (!db.isValid() || !db.open())
                throw ErroBanco::De(db.lastError());
        }
        Esquema::PrimeiraPassagem(Conexao());
        Esquema::AlargarSenha(Conexao());
        Esquema::CriarIndices(Conexao());
        Esquema::CriarTabelasNovas(Conexao());
        QApplication::setApplicationDisplayName(QString());
        qApp->setProperty("tituloAplicacao", QStringLiteral("Lumiva Salão de Beleza"));
        CarregarConfiguracoes();
        CarregarTema();
        Esquema::SegundaPassagem(Conexao());
        SegundaCargaTema();
    } catch (const std::exception& e) {
        Dialogos::Erro(MensagemDe(e));
        return false;
    }

    QString estado;
    try {
        TFormProtecao login(this);
        Dialogos::Executar(login);
        estado = login.EstadoLogin();
        // Any state other than "S" clears both values, so nothing from an earlier operator
        // remains. The empty name then ends the start without a message.
        OperadorAtual = estado == QLatin1String("S") ? login.NomeOperador() : QString();
        UsuarioGerente = estado == QLatin1String("S") ? login.Gerente() : QString();
    } catch (const std::exception& e) {
        Dialogos::Erro(MensagemDe(e));
        return false;
    }
    if (OperadorAtual.trimmed().isEmpty())
        return false;

    // Installed after the login, so keys typed in the login dialog do not pass through this
    // filter. Each successful run installs another one, so Inicializar must succeed no more than
    // once per window.
    qApp->installEventFilter(new TratarTeclas(this)); // lives as long as the window
    CaminhoFiguraAjuda = Caminhos::Salao(QStringLiteral("TempLogo.jpg"));
    LegendaAjuda = QStringLiteral("Quirvel Informática");
    AtualizarStatus();
    FInicializacaoConcluida = true;
    return true;
}

// Reads four small text files, counting lines from 1. Each value has a default set first or
// supplied on reading, so a missing file does not stop the start.
void TFormPrincipal::CarregarConfiguracoes()
{
    ImpressoraPorta = QStringLiteral("LPT1");
    MensagemInicial.clear();

    ArquivoLinhas logo(Caminhos::Salao(QStringLiteral("templogo.ini")));
    if (logo.Carregar() && logo.TemLinha(1)) {
        QPixmap figura(logo.Linha(1).trimmed());
        if (!figura.isNull())
            Image1->setPixmap(figura);
    }

    ArquivoLinhas mensagem(Caminhos::Salao(QStringLiteral("Mensagem.INI")));
    if (mensagem.Carregar())
        MensagemInicial = mensagem.Linha(1);

    ArquivoLinhas porta(Caminhos::Salao(QStringLiteral("PORTA.INI")));
    // Tests for existence, not for a successful load: an existing file that cannot be read is not
    // overwritten with the defaults. Either branch leaves six entries in Porta.
    if (porta.Existe()) {
        porta.Carregar();
        Porta.clear();
        for (int i = 1; i <= 5; ++i)
            Porta << porta.Linha(i);
        Porta << porta.Linha(6, QStringLiteral("N"));
    } else {
        Porta = {QStringLiteral("COM1"), QStringLiteral("2400"), QStringLiteral("0"),
                 QStringLiteral("7"),    QStringLiteral("1"),    QStringLiteral("N")};
        porta.DefinirLinhas(Porta);
        porta.Salvar(); // a write error is ignored
    }

    // Each line replaces just its own default. A file with a single line changes ImpressoraPorta
    // from LPT1 and leaves ImpressoraTipo at "0" and ImpressoraCozinha empty.
    ArquivoLinhas setup(Caminhos::Fixo(QStringLiteral("c:\\quirvel\\QIVSETUP.INI")));
    ImpressoraTipo = QStringLiteral("0");
    ImpressoraCozinha.clear();
    if (setup.Carregar()) {
        if (setup.TemLinha(1))
            ImpressoraPorta = setup.Linha(1);
        if (setup.TemLinha(2))
            ImpressoraTipo = setup.Linha(2);
        if (setup.TemLinha(3))
            ImpressoraCozinha = setup.Linha(3);
    }
}

// The selector names this window so that its child widgets do not take the background. It relies
// on the object name set in the constructor, and each call replaces the window's whole style
// sheet.
void TFormPrincipal::AplicarCorJanela(int cor)
{
    setStyleSheet(QStringLiteral("QMainWindow#TFormPrincipal { background: %1; }").arg(CorParaQColor(cor).name()));
}

// A blank CORBORDA means no theme is set, and the other three columns are then ignored. When it is
// filled, each colour falls back alone: "255" with a blank CORFUNDO keeps border 255 and uses the
// lightened default as background.
void TFormPrincipal::CarregarTema()
{
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 CORBORDA, CORFUNDO, CORTITULO, CORMENU FROM EMPRESA"));
    if (ProximaLinha(q) && !q.value(0).toString().trimmed().isEmpty()) {
        TemaCorBorda = InteiroOuPadrao(q.value(0).toString(), CorTemaPadrao);
        TemaCorFundo = InteiroOuPadrao(q.value(1).toString(), ClarearCor(CorTemaPadrao, 80));
        TemaCorTitulo = InteiroOuPadrao(q.value(2).toString(), CorTemaPadrao);
        TemaDestaqueMenu = q.value(3).toString();
    } else {
        TemaCorBorda = CorTemaPadrao;
        TemaCorFundo = ClarearCor(CorTemaPadrao, 80);
        TemaCorTitulo = CorTemaPadrao;
        TemaDestaqueMenu = QStringLiteral("0");
    }
    q.finish();
    AplicarCorJanela(TemaCorFundo);
    AplicarDestaqueMenu();
}

// Reads the theme again after Esquema::SegundaPassagem, through the shared "pesquisa" query, and
// overwrites what CarregarTema set. Its result is the one that stays after start-up.
void TFormPrincipal::SegundaCargaTema()
{
    TLOGON* logon = TLOGON::Instancia();
    logon->ExecutarConsulta(QStringLiteral("pesquisa"), QStringLiteral("select first 1 * from empresa"), QStringLiteral("open"));
    QSqlQuery& q = logon->Consulta(QStringLiteral("pesquisa"));
    // isValid() is true only while the query stands on a row, so an empty table leads to the
    // default colours.
    const bool temLinha = q.isValid();
    const QString borda = temLinha ? q.value(QStringLiteral("CORBORDA")).toString() : QString();
    if (temLinha && !borda.trimmed().isEmpty()) {
        TemaCorBorda = InteiroOuPadrao(borda, CorTemaPadrao);
        TemaCorFundo = InteiroOuPadrao(q.value(QStringLiteral("CORFUNDO")).toString(), ClarearCor(CorTemaPadrao, 80));
        TemaCorTitulo = InteiroOuPadrao(q.value(QStringLiteral("CORTITULO")).toString(), CorTemaPadrao);
        TemaDestaqueMenu = q.value(QStringLiteral("CORMENU")).toString();
    } else {
        TemaCorBorda = CorTemaPadrao;
        TemaCorFundo = ClarearCor(CorTemaPadrao, 80);
        TemaCorTitulo = CorTemaPadrao;
        TemaDestaqueMenu = QStringLiteral("rcsaBlue");
    }
    q.finish();
    AplicarCorJanela(TemaCorFundo);
    // Here the accent follows the exact text.
    TRibbon::Destaque d = TRibbon::Azul;
    // Unlike AplicarDestaqueMenu, nothing is trimmed or converted: "1" gives Verde, but " 1" or
    // "01" gives Azul here and Verde there. The default "rcsaBlue" matches no case and stays Azul.
    if (TemaDestaqueMenu == QLatin1String("1"))
        d = TRibbon::Verde;
    else if (TemaDestaqueMenu == QLatin1String("2"))
        d = TRibbon::Laranja;
    else if (TemaDestaqueMenu == QLatin1String("3"))
        d = TRibbon::Roxo;
    else if (TemaDestaqueMenu == QLatin1String("4"))
        d = TRibbon::Amarelo;
    dxRibbon->DefinirDestaque(d);
}

// Converts the text to a number first, so "02" counts as 2 and gives Laranja; blank or non-numeric
// text becomes 0 and falls to Azul.
void TFormPrincipal::AplicarDestaqueMenu()
{
    switch (InteiroOuPadrao(TemaDestaqueMenu, 0)) {
    case 1: dxRibbon->DefinirDestaque(TRibbon::Verde); break;
    case 2: dxRibbon->DefinirDestaque(TRibbon::Laranja); break;
    case 3: dxRibbon->DefinirDestaque(TRibbon::Roxo); break;
    case 4: dxRibbon->DefinirDestaque(TRibbon::Amarelo); break;
    default: dxRibbon->DefinirDestaque(TRibbon::Azul); break;
    }
}

// The panels hold copies of the text, so this must be called again after EmpresaNome or
// OperadorAtual changes.
void TFormPrincipal::AtualizarStatus()
{
    pnlEmpresa->setText(EmpresaNome.trimmed());
    pnlOperador->setText(QStringLiteral("Operador: ") + OperadorAtual.trimmed());
}

// The picture is loaded before anything changes, so an unreadable file leaves the screen and
// templogo.ini alone. What is saved is the path, not the picture: the file must stay where it is
// for CarregarConfiguracoes to find it at the next start. When saving fails, the error comes after
// the new picture is already on screen.
void TFormPrincipal::AlterarImagemCentral(const QString& arquivo)
{
    QPixmap figura(arquivo);
    if (figura.isNull())
        throw ErroSistema(QStringLiteral("Não foi possível carregar a imagem: %1").arg(arquivo));
    Image1->setPixmap(figura);
    ArquivoLinhas logo(Caminhos::Salao(QStringLiteral("templogo.ini")));
    logo.DefinirLinhas({arquivo});
    if (!logo.Salvar())
        throw ErroSistema(logo.Erro());
}

// The manager mark must be exactly "S"; an empty mark leads to the counter screen.
bool TFormPrincipal::Exibir()
{
    if (!FInicializacaoConcluida)
        return false;
    if (OperadorAtual.trimmed().isEmpty())
        return false;
    AtualizarStatus();
    if (UsuarioGerente != QLatin1String("S")) {
        // Any other user gets only the counter screen; when it closes the
        // program ends, without the backup reminder.
        LembrarBackup = false;
        ProtegerAcao([this] { AbrirTela(QStringLiteral("TFormBalcao"), this); });
        return false;
    }
    // The whole work area, also where no window manager maximizes it.
    if (QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    showMaximized();
    return true;
}

// The reminder only informs: the close is accepted whatever happens in it. It needs a completed
// start and is skipped once Encerramento::Pedido() answers true.
void TFormPrincipal::closeEvent(QCloseEvent* e)
{
    if (LembrarBackup && FInicializacaoConcluida && !Encerramento::Pedido())
        MostrarMensagem(QStringLiteral("ATENÇÃO"),
                        QStringLiteral("Faça backup do sistema regularmente\r\nUtilize o aplicativo instalado junto com o programa"),
                        QStringLiteral("1"), QString());
    e->accept();
}

// Where the native state is available it first corrects caps and num, then applies the key itself.
// With Caps Lock on, pressing it arrives with bit 0x02 still set: caps becomes true, is flipped to
// false, and the answer is true. An ordinary key thus also picks up a lock changed while another
// program had the keyboard. Scroll Lock and the insert mode follow their keys alone.
bool EstadoTeclado::Tratar(const QKeyEvent& tecla, bool estadoNativo)
{
    const EstadoTeclado antes = *this;
    if (estadoNativo) {
        // X11 state before this key: Lock is Caps Lock, Mod2 is Num Lock.
        const quint32 mods = tecla.nativeModifiers();
        caps = (mods & 0x02) != 0;
        num = (mods & 0x10) != 0;
    }
    switch (tecla.key()) {
    case Qt::Key_CapsLock:
        caps = !caps;
        break;
    case Qt::Key_NumLock:
        num = !num;
        break;
    case Qt::Key_ScrollLock:
        scrl = !scrl;
        break;
    case Qt::Key_Insert:
        // Shift+Insert and Ctrl+Insert are paste and copy, so they must not switch the mode. The
        // keypad flag is masked out so that the keypad's Insert counts too.
        if ((tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            sobrescrever = !sobrescrever;
        break;
    default:
        break;
    }
    return caps != antes.caps || num != antes.num || scrl != antes.scrl || sobrescrever != antes.sobrescrever;
}

// Non-breaking spaces keep the gaps, since rich text collapses ordinary ones. The insert mode has
// no dimmed form: one of OVR and INS is shown in bold.
QString EstadoTeclado::Html() const
{
    const auto indicador = [](const char* texto, bool ativo) {
        return ativo ? QStringLiteral("<b>%1</b>").arg(QLatin1String(texto))
                     : QStringLiteral("<span style=\"color:#9ca3af\">%1</span>").arg(QLatin1String(texto));
    };
    return indicador("CAPS", caps) + QStringLiteral("&nbsp;&nbsp;") + indicador("NUM", num)
        + QStringLiteral("&nbsp;&nbsp;") + indicador("SCRL", scrl) + QStringLiteral("&nbsp;&nbsp;")
        + QStringLiteral("<b>%1</b>").arg(sobrescrever ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

// "xcb" is Qt's name for its X11 platform; elsewhere the modifier bits have other meanings and
// must not be read this way. The label is rewritten only when an indicator changed.
void TFormPrincipal::TeclaPressionada(const QKeyEvent& tecla)
{
    if (FTeclado.Tratar(tecla, QGuiApplication::platformName() == QLatin1String("xcb")))
        pnlTeclado->setText(FTeclado.Html());
}

// Tries the programs in this order and starts the first one found on the search path, detached so
// that it can outlive this program. With none installed, F2 does nothing.
std::function<void()> TratarTeclas::AbrirCalculadora = [] {
    for (const char* nome : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty()) {
            QProcess::startDetached(caminho, {});
            return;
        }
    }
};

TratarTeclas::TratarTeclas(QObject* parent) : QObject(parent) {}

// Runs from a timer in the event loop, where an exception must not escape, so every error is
// swallowed. That also ensures the line clearing CalendarioAberto is reached; without it F3 would
// stay blocked for the rest of the session.
void TratarTeclas::MostrarCalendario()
{
    try {
        TFormCalender calendario(QApplication::activeWindow());
        Dialogos::Executar(calendario);
    } catch (...) {
    }
    CalendarioAberto.clear();
}

bool TratarTeclas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // A held key repeats its press; without this test a held Caps Lock would keep flipping the
    // panel and a held F2 would start many calculators.
    if (k->isAutoRepeat())
        return false;
    // A key travels up the parent chain and passes here once per widget
    // (and once for the native window): act only where it is first delivered.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return false;
    QWidget* foco = QApplication::focusWidget();
    // With a focused field inside a dialog, the field's delivery counts and the dialog's is
    // ignored. With no focus widget, the top-level window's delivery counts.
    if (foco ? w != foco : !w->isWindow())
        return false;
    // The lock panel is followed only when the filter's parent is the main window; F2 and F3 work
    // with any parent.
    if (auto* principal = qobject_cast<TFormPrincipal*>(parent()))
        principal->TeclaPressionada(*k);
    if (k->key() == Qt::Key_F2) {
        // A screen whose own F2 does its work (the counter) keeps it alone.
        if (!TeclaF2Reservada(w))
            QTimer::singleShot(0, qApp, [] { AbrirCalculadora(); });
    } else if (k->key() == Qt::Key_F3 && CalendarioAberto != QLatin1String("S")) {
        // Marked before the timer is queued, not when the dialog opens, so a second F3 in between
        // cannot queue another calendar. The zero timer lets this key finish its delivery before
        // the dialog starts its own event loop.
        CalendarioAberto = QStringLiteral("S");
        QTimer::singleShot(0, qApp, &TratarTeclas::MostrarCalendario);
    }
    return false; // the focused control still receives the key
}
