/*
 * Holds the program's small auxiliary dialogs: a calendar, the printer setup with its help window,
 * the database folder window and the one that shows the manual's address. Most constructors build
 * and connect their controls and then call FormCreate, which fills them from the clock, the
 * session settings or the installation file, so the controls must exist before that call. In the
 * printer setup the session values go into the fields and, on confirmation, to the file first and
 * back to the session after it. Keys and clicks that Qt would treat otherwise are caught in the
 * event filters.
 */
#include "core/ui/janelasauxiliares.h"
#include "core/ui/biblioteca.h"
#include "core/ui/kit.h"

#include "core/base/arquivolinhas.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QValidator>
#include <QVBoxLayout>

namespace {

bool EhEnter(const QKeyEvent* tecla)
{
    // Qt tells the main Enter key (Key_Return) from the one on the numeric keypad (Key_Enter);
    // both count here.
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// Edits that keep their text in upper case as it is typed.
class ValidadorMaiusculas : public QValidator
{
public:
    using QValidator::QValidator;
    // QLineEdit takes over the text as the validator leaves it, so typing "lpt1" gives "LPT1".
    // Nothing is ever refused, since the answer is Acceptable for all input, the empty text
    // included.
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// A path as the settings give it: a Windows path of the fixed folder goes
// through the fixed-folder map, anything else is taken as it is.
QString CaminhoLocal(const QString& caminho)
{
    // One letter, a colon and either slash: "c:\x" and "C:/x" match and are mapped, while a
    // network share such as "\\CAIXA01\x", a relative path or "c:x" is returned unchanged. The
    // expression is static, so it is compiled once.
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return unidade.match(caminho).hasMatch() ? Caminhos::Fixo(caminho) : caminho;
}

// The pieces join into a single string, so a line ends only where "\n" is written. Backslashes are
// doubled for C++: four in the source show as the two that begin a share name.
const char* const TextoAjudaImpressora =
    "CONFIGURAÇÃO DAS IMPRESSORAS\n"
    "\n"
    "Impressora Principal\n"
    "Informe a porta de comunicação em que a impressora de cupons está ligada.\n"
    "Impressora local: informe a porta, por exemplo LPT1 ou LPT2.\n"
    "Impressora compartilhada na rede: informe o compartilhamento do Windows, "
    "escrito com duas barras invertidas, o nome do computador, uma barra "
    "invertida e o nome do compartilhamento, por exemplo \\\\CAIXA01\\EPSON.\n"
    "\n"
    "Impressora Cozinha\n"
    "Informe da mesma forma a porta local (LPT1, LPT2) ou o compartilhamento "
    "de rede (\\\\COMPUTADOR\\IMPRESSORA) da impressora da cozinha.\n"
    "\n"
    "Tipo de Impressora\n"
    "Escolha \"Matricial\" para impressoras de impacto e \"Jato de tinta\" para "
    "as impressoras de jato de tinta ou laser.\n"
    "\n"
    "Confirme para gravar a configuração.";

} // namespace

// Answers the manual's address from the installation file, or an empty string. The first line that
// starts with the key decides: if its value is not acceptable the search ends there, even when a
// later line holds a good one. The key is compared with its case, and a space before the "=" makes
// the line pass unnoticed.
QString EnderecoManual()
{
    ArquivoLinhas arq(Caminhos::ArquivoInstalacao());
    arq.Carregar();
    static const QString chave = QStringLiteral("manual_url=");
    for (const QString& linha : arq.Linhas()) {
        const QString l = linha.trimmed();
        if (!l.startsWith(chave))
            continue;
        const QString endereco = l.mid(chave.size()).trimmed();
        // Strict parsing turns an address with an illegal character into an invalid one instead of
        // repairing it. With the test below, which asks for a host and for http or https, a file
        // path or another scheme never gets to the screens as an address.
        const QUrl url(endereco, QUrl::StrictMode);
        const QString esquema = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() && (esquema == u"http" || esquema == u"https"))
            return endereco;
        return QString();
    }
    // No line carried the key, or the file gave no lines at all.
    return QString();
}

// ---------------------------------------------------------------------------
// TFormCalender

TFormCalender::TFormCalender(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormCalender"));
    setWindowTitle(QStringLiteral("Calendario Quirvel"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(367, 221);

    lblTitulo = NovoRotulo(this, QString(), QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    AumentarFonte(titulo, 2);
    lblTitulo->setFont(titulo);
    PrevMonthBtn = NovoBotao(this, QStringLiteral("<"), QStringLiteral("PrevMonthBtn"));
    NextMonthBtn = NovoBotao(this, QStringLiteral(">"), QStringLiteral("NextMonthBtn"));
    for (QPushButton* b : {PrevMonthBtn, NextMonthBtn})
        b->setFixedWidth(32);
    PrevMonthBtn->setToolTip(QStringLiteral("Mês anterior"));
    NextMonthBtn->setToolTip(QStringLiteral("Próximo mês"));

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Calendar1->setFirstDayOfWeek(Qt::Sunday);
    // The title label and the two month buttons stand in for the calendar's own bar, which is why
    // Calendar1Change has to keep the month's name up to date.
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The grid of days is an inner view of the calendar, so it is found by its type. It gets the
    // tool tip's background, and the filter lets this window see Enter before the grid does.
    if (auto* grade = Calendar1->findChild<QAbstractItemView*>()) {
        QPalette p = grade->palette();
        p.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
        grade->setPalette(p);
        grade->installEventFilter(this);
    }

    OkBtn = NovoBotao(this, QStringLiteral("&OK"), QStringLiteral("OkBtn"), true);
    OkBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    auto* topo = new QHBoxLayout;
    topo->addWidget(lblTitulo, 1);
    topo->addWidget(PrevMonthBtn);
    topo->addWidget(NextMonthBtn);
    topo->addWidget(OkBtn);
    layout->addLayout(topo);
    layout->addWidget(Calendar1, 1);

    // The month can change with the page or with the selected day, so both signals refresh the
    // title. When one action raises both, the same text is just set twice.
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, [this] { Calendar1Change(); });
    connect(Calendar1, &QCalendarWidget::selectionChanged, this, [this] { Calendar1Change(); });
    connect(PrevMonthBtn, &QPushButton::clicked, this, [this] { PrevMonthBtnClick(); });
    connect(NextMonthBtn, &QPushButton::clicked, this, [this] { NextMonthBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });

    // Comes last because it writes to the calendar and the title created above.
    FormCreate();
}

// The month counts from 1: TituloMes(2024, 3) reads nomes[2] and gives "março, 2024".
QString TFormCalender::TituloMes(int ano, int mes)
{
    static const char* const nomes[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // A month of 0 or 13 would read outside the table, so it gives an empty title.
    if (mes < 1 || mes > 12)
        return QString();
    return QString::fromUtf8(nomes[mes - 1]) + QStringLiteral(", ") + QString::number(ano);
}

void TFormCalender::FormCreate()
{
    // The starting day comes from the program's own clock, which replaces the date the calendar
    // widget starts with by itself.
    const QDate hoje = Relogio::Hoje();
    Calendar1->setSelectedDate(hoje);
    Calendar1->setCurrentPage(hoje.year(), hoje.month());
    // Needed even with the signals connected: when the calendar already stands on this day and
    // month, the two calls above emit nothing and the title would stay blank.
    Calendar1Change();
}

void TFormCalender::Calendar1Change()
{
    // Uses the page on view and not the selected date, as the two may be in different months.
    lblTitulo->setText(TituloMes(Calendar1->yearShown(), Calendar1->monthShown()));
}

// Moves the selected day by whole months and takes the page along. A day the new month lacks
// becomes its last one: 31 January plus 1 gives 28 or 29 February, and going back from there gives
// 28 or 29 January, not the 31st.
void TFormCalender::MudarMes(int meses)
{
    const QDate novo = Calendar1->selectedDate().addMonths(meses);
    // A date that cannot be represented leaves the selection, the page and the title as they are.
    if (!novo.isValid())
        return;
    Calendar1->setSelectedDate(novo);
    // Set explicitly so that the page follows the new date even if another month was on view
    // before the click.
    Calendar1->setCurrentPage(novo.year(), novo.month());
    Calendar1Change();
}

void TFormCalender::PrevMonthBtnClick() { MudarMes(-1); }
void TFormCalender::NextMonthBtnClick() { MudarMes(1); }
// Closes with Accepted; the chosen day remains in Calendar1 for as long as the dialog object
// lives.
void TFormCalender::OkBtnClick() { accept(); }

void TFormCalender::keyPressEvent(QKeyEvent* evento)
{
    // FormKeyPress: Esc closes wherever the focus is.
    if (evento->key() == Qt::Key_Escape) {
        // The result is Rejected, which is how Esc differs from "OK": a day is selected in both
        // cases.
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFormCalender::showEvent(QShowEvent* evento)
{
    // The base class goes first because QDialog may position the window itself on showing;
    // centring before it could be undone. As this runs at each show, a window the user had moved
    // is centred again.
    QDialog::showEvent(evento);
    if (QScreen* tela = screen())
        CentrarEm(this, tela->availableGeometry());
}

bool TFormCalender::eventFilter(QObject* objeto, QEvent* evento)
{
    // The calendar grid keeps Enter to itself; here Enter presses the
    // default button, as anywhere else in the window.
    if (evento->type() == QEvent::KeyPress && objeto == Calendar1->findChild<QAbstractItemView*>()) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Repeats of a held key are left out, so an Enter still down from the previous window does
        // not close this one at once.
        if (EhEnter(tecla) && !tecla->isAutoRepeat()) {
            OkBtn->click();
            // Consumes the key, so the grid does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// TFormSetupImp

TFormSetupImp::TFormSetupImp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormSetupImp"));
    setWindowTitle(QStringLiteral("Configuração da Impressora"));

    Label1 = NovoRotulo(this, QStringLiteral("Porta de Comunicação da Impressora"), QStringLiteral("Label1"));
    QFont destaque = Label1->font();
    destaque.setBold(true);
    AumentarFonte(destaque, 2);
    Label1->setFont(destaque);
    Label2 = NovoRotulo(this, QStringLiteral("Informe porta de comunicação / Impressora Principal"), QStringLiteral("Label2"));
    Label3 = NovoRotulo(this, QStringLiteral("Informe porta de comunicação / Impressora Cozinha"), QStringLiteral("Label3"));

    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"));
    // The edit owns its validator. Typed text is kept in capitals just as FormCreate fills it, so
    // BitBtn1Click can save the text as it stands.
    Edit1->setValidator(new ValidadorMaiusculas(Edit1));
    Edit1->setToolTip(QStringLiteral(
        "No Windows XP ou 2000 escolha a porta da impressora:\n"
        "  impressora local, por exemplo LPT1\n"
        "  impressora de rede, por exemplo \\\\COMPUTADOR\\IMPRESSORA\n"
        "Nas versões anteriores do Windows não é preciso informar nada."));
    // Of the two edits this is the one whose Enter leads to "Confirmar"; Edit2 is not watched.
    Edit1->installEventFilter(this);
    Edit2 = NovaEdicao(this, QStringLiteral("Edit2"));
    Edit2->setValidator(new ValidadorMaiusculas(Edit2));

    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo de Impressora"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    rbMatricial = new QRadioButton(QStringLiteral("Matricial"), RadioGroup1);
    rbMatricial->setObjectName(QStringLiteral("rbMatricial"));
    rbJatoDeTinta = new QRadioButton(QStringLiteral("Jato de tinta"), RadioGroup1);
    rbJatoDeTinta->setObjectName(QStringLiteral("rbJatoDeTinta"));
    // Makes the two choices exclude each other. The ids match the codes "0" and "1" that
    // BitBtn1Click stores for the same buttons.
    auto* grupo = new QButtonGroup(RadioGroup1);
    grupo->addButton(rbMatricial, 0);
    grupo->addButton(rbJatoDeTinta, 1);
    auto* layoutGrupo = new QVBoxLayout(RadioGroup1);
    layoutGrupo->addWidget(rbMatricial);
    layoutGrupo->addWidget(rbJatoDeTinta);

    BitBtn1 = NovoBotao(this, QStringLiteral("Confirmar"), QStringLiteral("BitBtn1"));
    BitBtn2 = NovoBotao(this, QStringLiteral("Ajuda"), QStringLiteral("BitBtn2"));
    // The window has no default button: Enter presses a button only when
    // the button has the focus.
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addWidget(Edit1);
    layout->addWidget(Label3);
    layout->addWidget(Edit2);
    layout->addWidget(RadioGroup1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn2);
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    layout->addLayout(botoes);
    setMinimumWidth(420);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    FormCreate();
}

// The path is written in Windows form and goes through the fixed-folder map, as CaminhoLocal does
// with such paths.
QString TFormSetupImp::CaminhoArquivo() { return Caminhos::Fixo(QStringLiteral("c:\\quirvel\\QIVSETUP.INI")); }

void TFormSetupImp::FormCreate()
{
    // The fields show the values the session holds now; the file is not read here.
    Edit1->setText(ImpressoraPorta.toUpper());
    Edit2->setText(ImpressoraCozinha.toUpper());
    // Just "0" means "Matricial". Any other value, an empty one included, selects "Jato de tinta",
    // and confirming then stores "1".
    if (ImpressoraTipo == u"0")
        rbMatricial->setChecked(true);
    else
        rbJatoDeTinta->setChecked(true);
}

// Sees the keys of Edit1 and of the two buttons before they do. The event type is tested first,
// since the cast to QKeyEvent is valid only for a key event.
bool TFormSetupImp::eventFilter(QObject* objeto, QEvent* evento)
{
    // Edit1KeyPress: Enter moves on to "Confirmar"; Enter on a button
    // presses it.
    if (evento->type() == QEvent::KeyPress && EhEnter(static_cast<QKeyEvent*>(evento))) {
        if (objeto == Edit1) {
            BitBtn1->setFocus(Qt::TabFocusReason);
            return true;
        }
        // For an object that is not a button the cast gives null, which matches neither button as
        // both exist.
        if (auto* botao = qobject_cast<QPushButton*>(objeto); botao == BitBtn1 || botao == BitBtn2) {
            // The repeats are consumed without a click. Enter held down in Edit1 moves the focus
            // to "Confirmar", and its repeats would otherwise save and close the window before the
            // user let go of the key.
            if (!static_cast<QKeyEvent*>(evento)->isAutoRepeat())
                botao->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormSetupImp::BitBtn1Click()
{
    // One of the two is checked from FormCreate on, so "0" here means that "Matricial" is
    // selected.
    const QString tipo = rbJatoDeTinta->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    ArquivoLinhas arq(CaminhoArquivo());
    // The position of each line gives its meaning: main port, type, kitchen port, for example
    // "LPT1", "0", "LPT2". Whatever reads the file depends on this order, so a new value would
    // have to go after these three.
    arq.DefinirLinhas({Edit1->text(), tipo, Edit2->text()});
    if (!arq.Salvar()) {
        // The settings stay as they were and the window stays open.
        Dialogos::Erro(arq.Erro());
        return;
    }
    // Reached only after a successful save, so the session does not take values that failed to
    // reach the file.
    ImpressoraTipo = tipo;
    ImpressoraPorta = Edit1->text();
    ImpressoraCozinha = Edit2->text();
    accept();
}

void TFormSetupImp::BitBtn2Click()
{
    // Lives on the stack, with this window as its parent, and is destroyed when the method returns
    // after Executar.
    TFormAjuImp ajuda(this);
    Dialogos::Executar(ajuda);
}

// ---------------------------------------------------------------------------
// TFormAjuImp

TFormAjuImp::TFormAjuImp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAjuImp"));
    setWindowTitle(QStringLiteral("Ajuda na Configuração da Impressora"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The text has accented letters stored as UTF-8 bytes, so it is converted as such.
    Memo1->setPlainText(QString::fromUtf8(TextoAjudaImpressora));

    Panel1 = NovoPainel(this, QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Image1 = NovoRotulo(Panel1, QString(), QStringLiteral("Image1"));
    // The size is fixed because FormCreate scales the picture to it from within the constructor,
    // before any layout has given the label its real size.
    Image1->setFixedSize(160, 160);
    Image1->setAlignment(Qt::AlignCenter);
    Label1 = NovoRotulo(Panel1, QString(), QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    auto* layoutPainel = new QVBoxLayout(Panel1);
    layoutPainel->addWidget(Image1);
    layoutPainel->addWidget(Label1);
    layoutPainel->addStretch();

    BitBtn1 = NovoBotao(this, QStringLiteral("Retornar"), QStringLiteral("BitBtn1"), true);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(Panel1);
    corpo->addWidget(Memo1, 1);
    layout->addLayout(corpo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    layout->addLayout(botoes);
    resize(620, 360);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

// Fills the caption and the picture. A picture is optional: with no path set the method ends
// quietly, while a path that cannot be used is reported and the window still opens, just without
// the picture.
void TFormAjuImp::FormCreate()
{
    Label1->setText(LegendaAjuda);
    if (CaminhoFiguraAjuda.trimmed().isEmpty())
        return;
    const QString caminho = CaminhoLocal(CaminhoFiguraAjuda.trimmed());
    // Refuses a folder as well as a missing file. The message quotes the path as it was set, not
    // the mapped one, so the user recognises it.
    if (!QFileInfo(caminho).isFile()) {
        Dialogos::Erro(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(CaminhoFiguraAjuda));
        return;
    }
    QImageReader leitor(caminho);
    // The format is taken from the data and not from the extension, so a JPEG file named ".bmp" is
    // still read.
    leitor.setDecideFormatFromContent(true);
    // Applies the rotation that a camera records in the file, so a photo appears upright.
    leitor.setAutoTransform(true);
    const QImage figura = leitor.read();
    if (figura.isNull()) {
        Dialogos::Erro(QStringLiteral("O arquivo \"%1\" não contém uma figura válida.").arg(CaminhoFiguraAjuda));
        return;
    }
    // Fits the picture into 160x160 without distorting it: 800x600 becomes 160x120. A smaller one
    // is enlarged, so 80x40 becomes 160x80.
    Image1->setPixmap(QPixmap::fromImage(figura).scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------
// TFormRede

TFormRede::TFormRede(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormRede"));
    setWindowTitle(QStringLiteral("Quirvel / Banco de dados"));

    Label1 = NovoRotulo(this, QStringLiteral("Este comando configura o banco de dados do programa"), QStringLiteral("Label1"));
    Label2 = NovoRotulo(this, QStringLiteral("em uma pasta local ou remota (rede)."), QStringLiteral("Label2"));
    Label3 = NovoRotulo(this, QStringLiteral("Requer usuario experiente!"), QStringLiteral("Label3"));
    QFont alerta = Label3->font();
    alerta.setBold(true);
    Label3->setFont(alerta);
    Label3->setStyleSheet(QStringLiteral("color: #C00000;"));
    Label12 = NovoRotulo(this, QStringLiteral("Duvidas consulte o manual no site:"), QStringLiteral("Label12"));
    Label13 = NovoRotulo(this, QString(), QStringLiteral("Label13"));
    // A QLabel has no click signal; eventFilter turns the release of the left button over it into
    // Label13Click.
    Label13->installEventFilter(this);

    GroupBox1 = new QGroupBox(QStringLiteral("| Configurar o Terminal |"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DriveComboBox1 = new QComboBox(GroupBox1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    BitBtn1 = NovoBotao(GroupBox1, QStringLiteral("C&onfirmar"), QStringLiteral("BitBtn1"));
    auto* layoutGrupo = new QHBoxLayout(GroupBox1);
    layoutGrupo->addWidget(DriveComboBox1, 1);
    layoutGrupo->addWidget(BitBtn1);

    BitBtn3 = NovoBotao(this, QStringLiteral("Abortar &Configuração"), QStringLiteral("BitBtn3"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addSpacing(8);
    layout->addWidget(Label12);
    layout->addWidget(Label13);
    layout->addSpacing(8);
    layout->addWidget(GroupBox1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn3);
    layout->addLayout(botoes);
    setMinimumWidth(420);

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    // Runs once, while the choice of the first drive is made again at each show by FormShow.
    FormCreate();
}

void TFormRede::FormCreate()
{
    BitBtn1->setText(QStringLiteral("Confirmar\nsomente se este\nfor o Terminal"));
    // Offers C to Z without K, W and Y, which makes 21 entries. The list is fixed: it does not
    // tell which drives the computer has.
    for (char letra = 'C'; letra <= 'Z'; ++letra) {
        if (letra == 'K' || letra == 'W' || letra == 'Y')
            continue;
        DriveComboBox1->addItem(QString(QLatin1Char(letra)) + QStringLiteral(":\\"));
    }
    // Kept in a field so that a click opens the very address that is shown, without reading the
    // file again.
    FEnderecoManual = EnderecoManual();
    Label13->setText(FEnderecoManual);
    // The label looks like a link only when there is an address to open; otherwise it stays empty
    // and a click does nothing.
    if (!FEnderecoManual.isEmpty()) {
        Label13->setCursor(Qt::PointingHandCursor);
        Label13->setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
    }
}

void TFormRede::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    FormShow();
}

// Puts the list back on its first entry, "C:\", each time the window is shown, so an earlier
// choice does not survive closing and reopening the same dialog.
void TFormRede::FormShow()
{
    if (DriveComboBox1->count() > 0)
        DriveComboBox1->setCurrentIndex(0);
}

void TFormRede::BitBtn3Click() { reject(); }

void TFormRede::Label13Click()
{
    // The address already passed the strict parsing of EnderecoManual, and the same mode is used
    // here so that both read it alike.
    if (!FEnderecoManual.isEmpty())
        QDesktopServices::openUrl(QUrl(FEnderecoManual, QUrl::StrictMode));
}

bool TFormRede::eventFilter(QObject* objeto, QEvent* evento)
{
    // Acts on the release of the left button, and other buttons go on to the base class. The type
    // is tested before the cast, which holds only for mouse events.
    if (objeto == Label13 && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        Label13Click();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// TFormAjuda

TFormAjuda::TFormAjuda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAjuda"));
    setWindowTitle(QStringLiteral("Ajuda do Sistema"));

    Label1 = NovoRotulo(this, QStringLiteral("Manual encontra-se disponivel no site"), QStringLiteral("Label1"));
    // Read once, when the window is built. Without a valid address in the installation file the
    // label is empty and the dialog opens all the same.
    Label2 = NovoRotulo(this, EnderecoManual(), QStringLiteral("Label2"));
    // Lets the user select the address and copy it; unlike in TFormRede, a click here does not
    // open it.
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont endereco = Label2->font();
    endereco.setBold(true);
    Label2->setFont(endereco);
    BitBtn1 = NovoBotao(this, QStringLiteral("Fechar"), QStringLiteral("BitBtn1"), true);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    layout->addLayout(botoes);
    setMinimumWidth(360);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFormAjuda::BitBtn1Click() { accept(); }
