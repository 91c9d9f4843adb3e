/*
 * Shows a frameless message dialog with one or two buttons and answers "S" or "N". The constructor
 * builds the widgets, then derives the visual type, the default answer, the texts and the size
 * from the four strings given. When the dialog is shown, FormShow centres it and replaces most of
 * those first colours with the theme's. Buttons, Enter and Esc all lead to Responder, which keeps
 * the first answer; any other way of closing passes through done, which supplies the default one.
 */
#include "core/ui/mensagem.h"

#include "core/ui/biblioteca.h"
#include "core/ui/coresjanela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int LarguraCliente = 558;
// Holds only until Dimensionar fixes the final size, still within the constructor.
constexpr int AlturaInicial = 280;
// This height and AlturaAcoes size the panels in MontarTela and are added up again in Dimensionar,
// so both places must keep using the same constants.
constexpr int AlturaCabecalho = 84;
constexpr int AlturaAcoes = 76;
constexpr int MargemPainel = 12;   // Panel1: left, right and bottom
constexpr int BordaConteudo = 24;  // pnlConteudo: on every side

constexpr int CorFormInicial = 16185078;
constexpr int CorFormFinal = 16119544;
constexpr int CorTexto = 3222842;
constexpr int CorAtalho = 8082053;
constexpr int CorAlerta = 4946150;
constexpr int CorConfirmacao = 12089397;
constexpr int CorSucesso = 5744202;
constexpr int CorInformacaoPadrao = 10775118;

// A box that paints through a function (the icon).
class CaixaPintura : public QWidget
{
public:
    // The function runs at each repaint, so whatever it captures must outlive the box. The dialog
    // captures itself here, which holds because the box is one of its descendants.
    CaixaPintura(QWidget* pai, std::function<void(QPainter&)> pintar)
        : QWidget(pai), FPintar(std::move(pintar)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        FPintar(pintor);
    }

private:
    std::function<void(QPainter&)> FPintar;
};

// Sets two roles because panels fill from Window while the text area of Memo1 fills from Base. An
// invalid colour turns into white, and without the auto-fill a plain child widget would let its
// parent show through.
void PintarFundo(QWidget* w, int cor)
{
    QColor c = CorParaQColor(cor);
    if (!c.isValid())
        c = Qt::white;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Labels draw with WindowText and Memo1 with Text. Starting from the widget's current palette
// keeps the background that PintarFundo may have set, so the two can be called in either order.
void PintarTexto(QWidget* w, int cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, CorParaQColor(cor));
    p.setColor(QPalette::Text, CorParaQColor(cor));
    w->setPalette(p);
}

QFont Fonte(const QString& familia, int pixels)
{
    QFont f(familia);
    f.setPixelSize(pixels);
    return f;
}

// Blanks at both ends, then "|" runs at both ends.
QString LimparLinha(const QString& linha)
{
    static const QRegularExpression barrasInicio(QStringLiteral("^\\|+"));
    static const QRegularExpression barrasFim(QStringLiteral("\\|+$"));
    // The order matters: blanks go first so that the "^" and "$" patterns meet the bars. "  || A |
    // B ||" becomes "A | B", with the inner bar kept. Only one run goes from each end, so "A | |"
    // becomes "A |".
    QString t = linha.trimmed();
    t.remove(barrasInicio);
    t = t.trimmed();
    t.remove(barrasFim);
    return t.trimmed();
}

} // namespace

TFormMensagem::TFormMensagem(const QString& titulo, const QString& texto, const QString& modo,
                             const QString& flag, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormMensagem"));
    setWindowTitle(QStringLiteral("Mensagem do sistema"));
    // Keeps the text and title as received, before LimparTexto cleans the one and the header trims
    // and shortens the other.
    setProperty("textoMensagem", texto);
    setProperty("tituloMensagem", titulo);
    setFont(Fonte(QStringLiteral("Segoe UI"), 13));
    PintarFundo(this, CorFormInicial);
    PintarTexto(this, CorTexto);
    resize(LarguraCliente, AlturaInicial);
    // The widgets must exist before DefinirAparencia, which writes to them, and before the loop
    // below, which puts the key filter only on the children present at that moment.
    MontarTela();
    DefinirAparencia(titulo, texto, modo, flag);
    // Key preview: Enter and Esc reach the form whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormMensagem::MontarTela()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    pnlHeader = NovoPainel(this, QStringLiteral("pnlHeader"));
    pnlHeader->setFixedHeight(AlturaCabecalho);
    pbIcone = new CaixaPintura(pnlHeader, [this](QPainter& p) { pbIconePaint(p); });
    pbIcone->setObjectName(QStringLiteral("pbIcone"));
    pbIcone->setGeometry(20, 14, 56, 56);
    lblTitulo = NovoRotulo(pnlHeader, QString(), QStringLiteral("lblTitulo"));
    lblTitulo->setFont(Fonte(QStringLiteral("Segoe UI Semibold"), 22));
    // Placed by hand, not by a layout, so its width is already 558 - 92 - 20 = 446 when
    // DefinirAparencia shortens the title to fit, before the dialog is ever shown.
    lblTitulo->setGeometry(92, 12, LarguraCliente - 92 - 20, 34);
    PintarTexto(lblTitulo, CorBranca);
    lblSubtitulo = NovoRotulo(pnlHeader, QString(), QStringLiteral("lblSubtitulo"));
    lblSubtitulo->setGeometry(92, 48, LarguraCliente - 92 - 20, 22);
    PintarTexto(lblSubtitulo, CorBranca);
    principal->addWidget(pnlHeader);

    Panel1 = NovoPainel(this, QStringLiteral("Panel1"));
    auto* layoutPainel = new QVBoxLayout(Panel1);
    layoutPainel->setContentsMargins(MargemPainel, 0, MargemPainel, MargemPainel);
    layoutPainel->setSpacing(0);
    principal->addWidget(Panel1, 1);

    pnlConteudo = NovoPainel(Panel1, QStringLiteral("pnlConteudo"));
    auto* layoutConteudo = new QVBoxLayout(pnlConteudo);
    layoutConteudo->setContentsMargins(BordaConteudo, BordaConteudo, BordaConteudo, BordaConteudo);
    layoutConteudo->setSpacing(0);
    layoutPainel->addWidget(pnlConteudo, 1);

    Memo1 = new QPlainTextEdit(pnlConteudo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Lets Tab move on to the buttons instead of staying in the text.
    Memo1->setTabChangesFocus(true);
    Memo1->setFont(Fonte(QStringLiteral("Segoe UI"), 16));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PintarTexto(Memo1, CorTexto);
    layoutConteudo->addWidget(Memo1);
    // Takes up the height left over between the memo, whose height is fixed by Dimensionar, and
    // the buttons, which so stay at the bottom.
    layoutConteudo->addStretch(1);

    pnlAcoes = NovoPainel(pnlConteudo, QStringLiteral("pnlAcoes"));
    pnlAcoes->setFixedHeight(AlturaAcoes);
    auto* layoutAcoes = new QHBoxLayout(pnlAcoes);
    layoutAcoes->setContentsMargins(0, 0, 0, 0);
    layoutAcoes->setSpacing(10);
    lblAtalho = NovoRotulo(pnlAcoes, QString(), QStringLiteral("lblAtalho"));
    lblAtalho->setFont(Fonte(QStringLiteral("Segoe UI"), 12));
    PintarTexto(lblAtalho, CorAtalho);
    btnNegativo = new QPushButton(QStringLiteral("Não"), pnlAcoes);
    btnNegativo->setObjectName(QStringLiteral("btnNegativo"));
    btnNegativo->setFixedSize(112, 44);
    btnNegativo->setAutoDefault(false);
    btnPositivo = new QPushButton(QStringLiteral("Sim"), pnlAcoes);
    btnPositivo->setObjectName(QStringLiteral("btnPositivo"));
    btnPositivo->setFixedSize(112, 44);
    btnPositivo->setAutoDefault(false);
    btnPositivo->setDefault(true);
    layoutAcoes->addWidget(lblAtalho);
    layoutAcoes->addStretch(1);
    layoutAcoes->addWidget(btnNegativo);
    layoutAcoes->addWidget(btnPositivo);
    layoutConteudo->addWidget(pnlAcoes);

    connect(btnPositivo, &QPushButton::clicked, this, &TFormMensagem::btnPositivoClick);
    connect(btnNegativo, &QPushButton::clicked, this, &TFormMensagem::btnNegativoClick);
}

// Cleans each line and drops the blank lines at both ends, keeping those in the middle: "\r\n| Olá
// |\r\n\r\nFim|\r\n" becomes "Olá\n\nFim". A text with nothing left gives a single space, never an
// empty string.
QString TFormMensagem::LimparTexto(const QString& texto)
{
    QString normalizado = texto;
    // Pairs are replaced before lone "\r"; the other way round each "\r\n" would turn into two
    // line breaks.
    normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalizado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = normalizado.split(QLatin1Char('\n'));
    // A text ending in a line break has no empty last line.
    if (normalizado.endsWith(QLatin1Char('\n')))
        linhas.removeLast();
    for (QString& l : linhas)
        l = LimparLinha(l);
    while (!linhas.isEmpty() && linhas.first().isEmpty())
        linhas.removeFirst();
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QString resultado = linhas.join(QLatin1Char('\n'));
    int fim = resultado.size();
    while (fim > 0 && resultado.at(fim - 1).isSpace())
        --fim;
    resultado.truncate(fim);
    return resultado.isEmpty() ? QStringLiteral(" ") : resultado;
}

void TFormMensagem::DefinirAparencia(const QString& titulo, const QString& texto, const QString& modo,
                                     const QString& flag)
{
    const QString tituloLimpo = titulo.trimmed();
    const QString flagLimpa = flag.trimmed();
    // Title and flag are searched together in upper case, and the blank between them keeps a word
    // from forming across the join. The message text itself plays no part in the choice.
    const QString chave = (tituloLimpo + QLatin1Char(' ') + flagLimpa).toUpper();
    // Only "1" gives the single OK button; any other mode, an empty one included, asks Sim or Não.
    FSomenteOk = modo.trimmed() == QLatin1String("1");
    // Alert words are tested first and so win over success: "Erro ao concluir" holds both "ERRO"
    // and "CONCLU" and is shown as an alert. The stems match inside longer words, as "ATEN" does
    // in "ATENÇÃO". With no match, the number of buttons decides the type.
    if (flagLimpa == QLatin1String("1") || chave.contains(QLatin1String("ALERTA"))
        || chave.contains(QLatin1String("ATEN")) || chave.contains(QLatin1String("ERRO")))
        FTipoVisual = tmAlerta;
    else if (chave.contains(QLatin1String("SUCESS")) || chave.contains(QLatin1String("CONCLU")))
        FTipoVisual = tmSucesso;
    else
        FTipoVisual = FSomenteOk ? tmInformacao : tmConfirmacao;
    FResposta = FSomenteOk ? QStringLiteral("S") : QStringLiteral("N");

    // Texts.
    const QString tituloMostrado = tituloLimpo.isEmpty() ? QStringLiteral("Mensagem") : tituloLimpo;
    // A title too long for the label is cut with an ellipsis; the tooltip keeps it whole.
    lblTitulo->setText(QFontMetrics(lblTitulo->font()).elidedText(tituloMostrado, Qt::ElideRight, lblTitulo->width()));
    lblTitulo->setToolTip(tituloMostrado);
    switch (FTipoVisual) {
    case tmAlerta: lblSubtitulo->setText(QStringLiteral("Esta mensagem requer sua atenção.")); break;
    case tmConfirmacao: lblSubtitulo->setText(QStringLiteral("Revise as informações antes de continuar.")); break;
    case tmSucesso: lblSubtitulo->setText(QStringLiteral("Operação concluída.")); break;
    case tmInformacao: lblSubtitulo->setText(QStringLiteral("Informação do sistema.")); break;
    }
    Memo1->setPlainText(LimparTexto(texto));
    // Makes a text that needs scrolling open at its beginning.
    Memo1->moveCursor(QTextCursor::Start);

    // Buttons.
    if (FSomenteOk) {
        btnPositivo->setText(QStringLiteral("OK"));
        btnNegativo->setVisible(false);
        lblAtalho->setText(QStringLiteral("Enter ou Esc para fechar"));
    } else {
        btnPositivo->setText(QStringLiteral("Sim"));
        btnNegativo->setText(QStringLiteral("Não"));
        btnNegativo->setVisible(true);
        lblAtalho->setText(QStringLiteral("Enter confirma  \u00B7  Esc cancela"));
    }

    // Has to come after setPlainText, since the height is measured from the text in Memo1.
    Dimensionar();

    // Colours and shape.
    PintarFundo(pnlConteudo, CorBranca);
    PintarFundo(pnlAcoes, CorBranca);
    PintarFundo(Memo1, CorBranca);
    switch (FTipoVisual) {
    case tmAlerta: FCorDestaque = CorAlerta; break;
    case tmConfirmacao: FCorDestaque = CorConfirmacao; break;
    case tmSucesso: FCorDestaque = CorSucesso; break;
    case tmInformacao: {
        // The information accent comes from a configured colour text. When its conversion throws
        // ErroSistema or yields CorNenhuma, CorInformacaoPadrao is used, so a bad setting doesn't
        // keep the message from being shown.
        int cor = CorNenhuma;
        try {
            cor = TextoParaCor(CorFormTop);
        } catch (const ErroSistema&) {
            cor = CorNenhuma;
        }
        FCorDestaque = cor == CorNenhuma ? CorInformacaoPadrao : cor;
        break;
    }
    }
    PintarFundo(this, CorFormFinal);
    // The header starts in the accent colour, but FormShow changes it to the theme's title colour;
    // from then on the accent remains only in the icon's glyph.
    FCorCabecalho = FCorDestaque;
    PintarFundo(pnlHeader, FCorCabecalho);
    ArredondarJanela(this, 18);
}

// Gives the memo the height its text needs, within limits, and fixes the dialog's size around it.
// The memo is 558 - 24 - 48 = 486 wide, but the text is measured at 470, so a line that barely
// fits counts as wrapped rather than being cut off.
void TFormMensagem::Dimensionar()
{
    const int larguraMemo = LarguraCliente - 2 * MargemPainel - 2 * BordaConteudo;
    const QRect medida = QFontMetrics(Memo1->font())
                             .boundingRect(QRect(0, 0, larguraMemo - 16, 1000000), Qt::TextWordWrap,
                                           Memo1->toPlainText());
    const int alturaTexto = medida.height();
    // The two branches meet at 52 + 12 = 64, which is thus the smallest height wanted.
    const int necessaria = alturaTexto >= 52 ? alturaTexto + 12 : 64;
    QScreen* tela = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int areaTrabalho = tela ? tela->availableGeometry().height() : 600;
    // A work area of 600 leaves 600 - 84 - 76 - 120 = 320, capped at 300; one of 500 leaves 220;
    // one of 380 leaves 100, raised to 120.
    const int maxima = qBound(120, areaTrabalho - AlturaCabecalho - AlturaAcoes - 120, 300);
    const int altura = qMin(maxima, necessaria);
    Memo1->setFixedHeight(altura);
    // The bar appears only when the text was cut to the maximum height.
    Memo1->setVerticalScrollBarPolicy(necessaria > maxima ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The 68 covers the 12 below Panel1 and the two 24 borders of pnlConteudo, with 8 left for the
    // stretch. The smallest memo, 64, gives a dialog 292 high.
    setFixedSize(LarguraCliente, AlturaCabecalho + AlturaAcoes + altura + 68);
}

QString TFormMensagem::Glifo() const
{
    switch (FTipoVisual) {
    case tmAlerta: return QStringLiteral("!");
    case tmConfirmacao: return QStringLiteral("?");
    case tmSucesso: return QStringLiteral("\u2713");
    case tmInformacao: break;
    }
    return QStringLiteral("i");
}

void TFormMensagem::pbIconePaint(QPainter& pintor)
{
    const QRect caixa = pbIcone->rect();
    // Fills the square with the header's current colour so that only the white disc stands out: 46
    // by 46 in the 56 by 56 box.
    pintor.fillRect(caixa, CorParaQColor(FCorCabecalho));
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Qt::white);
    pintor.drawEllipse(caixa.adjusted(5, 5, -5, -5));
    QFont fonte(QStringLiteral("Segoe UI Semibold"));
    fonte.setPointSize(22);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(CorParaQColor(FCorDestaque));
    pintor.drawText(caixa, Qt::AlignCenter | Qt::TextSingleLine, Glifo());
}

void TFormMensagem::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // skipping them avoids centring the dialog again and moving the focus.
    if (!evento->spontaneous())
        FormShow();
}

void TFormMensagem::FormShow()
{
    // Centred on the main window (or on the screen before there is one).
    if (QWidget* pai = parentWidget()) {
        const QRect area = pai->window()->frameGeometry();
        CentrarEm(this, area);
    } else if (QScreen* tela = QGuiApplication::primaryScreen()) {
        CentrarEm(this, tela->availableGeometry());
    }
    // Puts the focus on the positive button, so Space presses it as well.
    btnPositivo->setFocus();
    PintarFundo(pnlConteudo, TemaCorFundo);
    PintarFundo(Memo1, TemaCorFundo);
    PintarFundo(pnlAcoes, TemaCorFundo);
    PintarFundo(Panel1, TemaCorBorda);
    FCorCabecalho = TemaCorTitulo;
    PintarFundo(pnlHeader, FCorCabecalho);
    PintarFundo(this, TemaCorBorda);
    ArredondarPainel(Panel1, 25, true, 1, CorPreta);
    ArredondarForm(this, 20, true, 1, CorPreta);
    // Changing FCorCabecalho repaints nothing by itself; without this the icon could keep a square
    // in the old header colour.
    pbIcone->update();
}

// Answers true when the key was used. Enter means "S" whichever button has the focus, and Esc
// means "N" only where there is a Não button to stand for.
bool TFormMensagem::FormKeyDown(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Responder(QStringLiteral("S"));
        return true;
    case Qt::Key_Escape:
        Responder(FSomenteOk ? QStringLiteral("S") : QStringLiteral("N"));
        return true;
    default:
        return false;
    }
}

bool TFormMensagem::eventFilter(QObject* objeto, QEvent* evento)
{
    // Runs before the focused widget sees the key; returning true keeps Enter and Esc from also
    // acting on the memo or a button. Other keys go on to the widget as usual.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()
        && static_cast<QWidget*>(objeto)->window() == this)
        return FormKeyDown(static_cast<QKeyEvent*>(evento));
    return QDialog::eventFilter(objeto, evento);
}

void TFormMensagem::keyPressEvent(QKeyEvent* evento)
{
    // Catches keys delivered to the dialog itself, which has no filter of its own, before QDialog
    // applies its own handling of Enter and Esc.
    if (!FormKeyDown(evento))
        QDialog::keyPressEvent(evento);
}

void TFormMensagem::btnPositivoClick() { Responder(QStringLiteral("S")); }

void TFormMensagem::btnNegativoClick() { Responder(QStringLiteral("N")); }

void TFormMensagem::Responder(const QString& resposta)
{
    // The first answer stands: a second key or click arriving while the dialog closes changes
    // nothing.
    if (FRespostaDefinida)
        return;
    FRespostaDefinida = true;
    FResposta = resposta;
    QDialog::done(resposta == QLatin1String("S") ? QDialog::Accepted : QDialog::Rejected);
}

void TFormMensagem::done(int resultado)
{
    // Closed without an answer: OK-only counts as "S", otherwise "N".
    if (!FRespostaDefinida)
        FResposta = FSomenteOk ? QStringLiteral("S") : QStringLiteral("N");
    // The result code passes through unchanged; only FResposta gets the default, so callers should
    // go by the answer and not by Accepted or Rejected.
    QDialog::done(resultado);
}

QString MostrarMensagem(const QString& titulo, const QString& texto, const QString& modo, const QString& flag)
{
    // Without an active window the parent is null, and the dialog is then measured against and
    // centred on the primary screen. It must outlive Executar because the answer is read from it
    // afterwards.
    TFormMensagem dialogo(titulo, texto, modo, flag, QApplication::activeWindow());
    Dialogos::Executar(dialogo);
    return dialogo.Resposta();
}
