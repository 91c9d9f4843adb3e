/*
 * Modal screen that opens, closes and reopens the cash register, with a status card beside the
 * action card. What it shows and which controls are enabled follow from the fields that Recarregar
 * fills, so each action reloads after its change, and Fechar and Reabrir also reload before
 * deciding. A button click passes through ProtegerAcao to its action, which validates, asks for
 * confirmation and calls the cash-register function; a failure of that call goes to Falhou. An
 * event filter on the two text fields restricts typing and turns Enter into a click on the
 * matching button.
 */
#include "counter/formabrfec.h"

#include "core/base/numeros.h"
#include "core/banco/banco.h"
#include "core/ui/edicao.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "counter/caixa.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor CorFechado(QStringLiteral("#CE4D4D"));
const QColor CorAberto(QStringLiteral("#4AA657"));
const QColor CorPendente(QStringLiteral("#E6784B"));
const QColor CorTextoAnel(QStringLiteral("#3A2D31"));

// A paint box: the owner paints it.
class TPaintBox : public QWidget
{
public:
    // The callback runs inside every paint event with a painter that lives only for that event, so
    // it must not keep a reference to it.
    TPaintBox(QWidget* parent, std::function<void(QPainter&)> pintar) : QWidget(parent), FPintar(std::move(pintar)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        FPintar(pintor);
    }

private:
    std::function<void(QPainter&)> FPintar;
};

QString EmReais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.FormatarMoeda(); }

void Colorir(QLabel* rotulo, const QColor& cor)
{
    // QColor::name gives the "#rrggbb" form that a style sheet accepts. The call replaces the
    // label's whole style sheet, so anything else set there would be lost.
    rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
}

} // namespace

TFormAbrFec::TFormAbrFec(QWidget* parent) : QDialog(parent)
{
    // Checked before any widget is created, so a missing connection module stops the screen from
    // being built at all.
    if (!TLOGON::Instancia())
        throw ErroSistema(QStringLiteral("Modulo de conexao LOGON nao foi inicializado."));
    setObjectName(QStringLiteral("TFormAbrFec"));
    setWindowTitle(QStringLiteral("Controle de abertura e fechamento do caixa"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(860, 540);
    FControleID = 0;
    FCaixaAtual = 0;
    FNumerador = 0;
    FAtendimentosAbertos = 0;
    FControleEncontrado = false;
    // A provisional background for the ring; showEvent replaces it with the theme colour before
    // the card is seen.
    FCorCartao = palette().color(QPalette::Window);
    // Creates the widgets that the lines below fill in, so it has to run before them.
    MontarTela();

    dtAbertura->setDate(Relogio::Hoje());
    edValor->setText(Dinheiro().Formatar(u"0.00"));
    lblOperador->setText(QStringLiteral("Operador conectado: ") + OperadorAtual.trimmed());
    // Comes after the defaults because, with a register open, it overwrites the date and amount
    // with those of that register's opening.
    Recarregar();
}

void TFormAbrFec::MontarTela()
{
    // The header helper receives the panel and the two labels as its last arguments, and its
    // result carries the main layout, to which the body is added below. lblTitulo can only be
    // styled after this call.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(20, 12, 12, 12), QStringLiteral("Controle de caixa"),
        QStringLiteral("Abertura, fechamento e reabertura em uma tela simples e segura"), pnlHeader, lblTitulo,
        lblSubtitulo);
    // The title in its own font.
    QFont ft(QStringLiteral("Segoe UI"));
    ft.setPointSize(16);
    ft.setBold(true);
    lblTitulo->setFont(ft);
    SpeedButton1 = BotaoFecharFerramenta(cabecalho, "SpeedButton1", QStringLiteral("X"));

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(16, 16, 16, 16);
    corpo->setSpacing(16);
    cabecalho.raiz->addWidget(pnlBody, 1);

    // Status card: the ring and the state of the cash register.
    pnlStatusCard = NovoPainel(pnlBody, QStringLiteral("pnlStatusCard"));
    auto* estado = new QVBoxLayout(pnlStatusCard);
    estado->setContentsMargins(16, 12, 16, 16);
    // The lambda hands painting back to the form, which knows the register's state; any change of
    // that state therefore needs an update of pbStatus to become visible.
    pbStatus = new TPaintBox(pnlStatusCard, [this](QPainter& p) { pbStatusPaint(p); });
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    pbStatus->setMinimumSize(200, 190);
    estado->addWidget(pbStatus, 1);
    lblSituacao = NovoRotulo(pnlStatusCard, QString(), QString(), {.negrito = true});
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    QFont fs = lblSituacao->font();
    AumentarFonte(fs, 4);
    lblSituacao->setFont(fs);
    lblNumeroCaixa = NovoRotulo(pnlStatusCard, QString(), QString(), {.negrito = true});
    lblNumeroCaixa->setObjectName(QStringLiteral("lblNumeroCaixa"));
    lblNumeroCaixa->setFont(fs);
    lblOperador = NovoRotulo(pnlStatusCard, QString());
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    lblPendencias = NovoRotulo(pnlStatusCard, QString(), QString(), {.negrito = true});
    lblPendencias->setObjectName(QStringLiteral("lblPendencias"));
    lblUltimaAbertura = NovoRotulo(pnlStatusCard, QString());
    lblUltimaAbertura->setObjectName(QStringLiteral("lblUltimaAbertura"));
    lblValorAbertura = NovoRotulo(pnlStatusCard, QString());
    lblValorAbertura->setObjectName(QStringLiteral("lblValorAbertura"));
    for (QLabel* l : {lblSituacao, lblNumeroCaixa}) {
        l->setAlignment(Qt::AlignHCenter);
        estado->addWidget(l);
    }
    for (QLabel* l : {lblOperador, lblPendencias, lblUltimaAbertura, lblValorAbertura})
        estado->addWidget(l);
    corpo->addWidget(pnlStatusCard, 1);

    // Action card: open, close, reopen.
    pnlActionCard = NovoPainel(pnlBody, QStringLiteral("pnlActionCard"));
    auto* acoes = new QGridLayout(pnlActionCard);
    acoes->setContentsMargins(16, 12, 16, 16);
    acoes->setVerticalSpacing(6);
    // Running grid row. Where two widgets share a row only the second one increments it: both
    // labels go to row 1, both fields to row 2 and the open button to row 3. A widget inserted
    // between them must keep that pattern.
    int linha = 0;
    acoes->addWidget(NovoRotulo(pnlActionCard, QStringLiteral("Abertura"), QString(), {.negrito = true}), linha++, 0, 1, 2);
    acoes->addWidget(NovoRotulo(pnlActionCard, QStringLiteral("Data de abertura")), linha, 0);
    acoes->addWidget(NovoRotulo(pnlActionCard, QStringLiteral("Valor inicial (R$)")), linha++, 1);
    dtAbertura = new QDateEdit(pnlActionCard);
    dtAbertura->setObjectName(QStringLiteral("dtAbertura"));
    dtAbertura->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtAbertura->setCalendarPopup(true);
    edValor = NovaEdicao(pnlActionCard, QStringLiteral("edValor"));
    CampoDinheiro(edValor);
    edValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    acoes->addWidget(dtAbertura, linha, 0);
    acoes->addWidget(edValor, linha++, 1);
    btnAbrir = new QPushButton(QStringLiteral("Abrir novo caixa"), pnlActionCard);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir->setDefault(true);
    acoes->addWidget(btnAbrir, linha++, 0, 1, 2);

    auto* linha1 = new QFrame(pnlActionCard);
    linha1->setFrameShape(QFrame::HLine);
    acoes->addWidget(linha1, linha++, 0, 1, 2);
    acoes->addWidget(NovoRotulo(pnlActionCard, QStringLiteral("Fechamento"), QString(), {.negrito = true}), linha++, 0, 1, 2);
    btnFechar = new QPushButton(QStringLiteral("Fechar caixa atual"), pnlActionCard);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    acoes->addWidget(btnFechar, linha++, 0, 1, 2);

    auto* linha2 = new QFrame(pnlActionCard);
    linha2->setFrameShape(QFrame::HLine);
    acoes->addWidget(linha2, linha++, 0, 1, 2);
    acoes->addWidget(NovoRotulo(pnlActionCard, QStringLiteral("Reabertura"), QString(), {.negrito = true}), linha++, 0, 1, 2);
    acoes->addWidget(NovoRotulo(pnlActionCard, QStringLiteral("Número do caixa")), linha++, 0, 1, 2);
    edNumeroCaixa = NovaEdicao(pnlActionCard, QStringLiteral("edNumeroCaixa"), 9);
    CampoNumerico(edNumeroCaixa);
    btnReabrir = new QPushButton(QStringLiteral("Reabrir caixa informado"), pnlActionCard);
    btnReabrir->setObjectName(QStringLiteral("btnReabrir"));
    acoes->addWidget(edNumeroCaixa, linha, 0);
    acoes->addWidget(btnReabrir, linha++, 1);
    // After the last increment this is the first unused row; giving it the stretch keeps the
    // controls packed at the top of the card.
    acoes->setRowStretch(linha, 1);
    corpo->addWidget(pnlActionCard, 1);

    setTabOrder(dtAbertura, edValor);
    setTabOrder(edValor, btnAbrir);
    setTabOrder(btnAbrir, btnFechar);
    setTabOrder(btnFechar, edNumeroCaixa);
    setTabOrder(edNumeroCaixa, btnReabrir);

    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnAbrir, &QPushButton::clicked, this, &TFormAbrFec::btnAbrirClick);
    connect(btnFechar, &QPushButton::clicked, this, &TFormAbrFec::btnFecharClick);
    connect(btnReabrir, &QPushButton::clicked, this, &TFormAbrFec::btnReabrirClick);
    // Routes the key presses and focus changes of both fields through eventFilter, which applies
    // their input rules.
    edValor->installEventFilter(this);
    edNumeroCaixa->installEventFilter(this);
}

void TFormAbrFec::Executar(QWidget* parent)
{
    // The dialog lives on the stack, so it is destroyed as soon as Dialogos::Executar returns.
    // Without a parent it attaches to the active window.
    TFormAbrFec tela(parent ? parent : QApplication::activeWindow());
    Dialogos::Executar(tela);
}

// Applies what depends on the theme and the monitor, and does so again each time the dialog is
// shown.
void TFormAbrFec::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    FCorCartao = CorParaQColor(TemaCorFundo);
    AplicarEstiloFundo(pnlStatusCard, TemaCorFundo);
    AplicarEstiloFundo(pnlActionCard, TemaCorFundo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    // The designed size, within the work area of the monitor, centred.
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        // Shrinks but never enlarges: 860 x 540 on a work area of 800 x 500 becomes 800 x 500. The
        // centring that follows needs the final size.
        resize(qMin(width(), area.width()), qMin(height(), area.height()));
        CentrarEm(this, area);
    }
    ArredondarForm(this, 20, true, 1, CorPreta);
    // Focus goes to a control that Recarregar left enabled: the amount field is disabled while a
    // register is open, and the close button while none is.
    if (FCaixaAtual > 0)
        btnFechar->setFocus();
    else
        edValor->setFocus();
    pbStatus->update();
}

// Rereads the control row and the open tickets and brings every label and control in line with
// them. It can throw, which is why Falhou guards its own call.
void TFormAbrFec::Recarregar()
{
    const ControleCaixa controle = LerControleCaixa();
    FControleEncontrado = controle.Encontrado;
    FControleID = controle.ID;
    FCaixaAtual = controle.Caixa;
    FNumerador = controle.Numerador;
    FAtendimentosAbertos = ContarAtendimentosAbertos();

    // With no register open, the numerator is used to look up an opening, so the card can still
    // show one after a closing.
    const int referencia = FCaixaAtual != 0 ? FCaixaAtual : FNumerador;
    const AberturaCaixa abertura = UltimaAbertura(referencia);
    if (abertura.Encontrada) {
        lblUltimaAbertura->setText(QStringLiteral("Abertura em ") + FormatarData(abertura.Data, false));
        lblValorAbertura->setText(QStringLiteral("Valor inicial: ") + EmReais(abertura.Valor));
    } else {
        lblUltimaAbertura->setText(QStringLiteral("Nenhuma abertura registrada"));
        lblValorAbertura->clear();
    }

    const bool aberto = FCaixaAtual > 0;
    lblSituacao->setText(aberto ? QStringLiteral("CAIXA ABERTO") : QStringLiteral("CAIXA FECHADO"));
    Colorir(lblSituacao, aberto ? CorAberto : CorFechado);
    lblNumeroCaixa->setText(aberto ? FormatarNumeroCaixa(FCaixaAtual) : QStringLiteral("-------"));
    if (FAtendimentosAbertos > 0) {
        lblPendencias->setText(QStringLiteral("%1 atendimento(s) em aberto").arg(FAtendimentosAbertos));
        Colorir(lblPendencias, CorPendente);
    } else {
        lblPendencias->setText(QStringLiteral("Nenhum atendimento pendente"));
        Colorir(lblPendencias, CorAberto);
    }
    // Not simply the opposite of aberto: a negative number is neither open nor closed here, and
    // then the opening, closing and reopening controls all stay disabled.
    const bool fechado = FCaixaAtual == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAbrir, btnReabrir, dtAbertura, edValor, edNumeroCaixa})
        w->setEnabled(fechado);
    // While a register is open the opening fields (locked) show its own
    // opening, not a new one's defaults; once it is closed they offer a new
    // opening again.
    if (aberto && abertura.Encontrada) {
        dtAbertura->setDate(abertura.Data);
        edValor->setText(abertura.Valor.Formatar(u"0.00"));
        FMostraAbertura = true;
    } else if (FMostraAbertura) {
        // Reached only on the first reload after an open register was shown. The flag keeps later
        // reloads, such as the one at the start of Reabrir, from wiping a date or amount the user
        // has already entered.
        dtAbertura->setDate(Relogio::Hoje());
        edValor->setText(Dinheiro().Formatar(u"0.00"));
        FMostraAbertura = false;
    }
    btnFechar->setEnabled(aberto);
    pbStatus->update();
}

// Draws the ring as large as the box allows. At the minimum size of 200 x 190 the diameter is the
// smaller of 170 and 160, so 160, with the circle starting at x 20 and y 15. The pen is 10 wide
// and centred on the outline, so it reaches 5 beyond the circle and stays within the 15 margin.
void TFormAbrFec::pbStatusPaint(QPainter& pintor)
{
    const QRect r = pbStatus->rect();
    pintor.fillRect(r, FCorCartao);
    const bool aberto = FCaixaAtual > 0;
    const int diametro = qMin(r.width() - 30, r.height() - 30);
    // A box of 30 pixels or less in either direction has no room for a ring and shows only the
    // background.
    if (diametro <= 0)
        return;
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRect circulo((r.width() - diametro) / 2, 15, diametro, diametro);
    QPen caneta(aberto ? CorAberto : CorFechado);
    caneta.setWidth(10);
    pintor.setPen(caneta);
    pintor.setBrush(Qt::NoBrush);
    pintor.drawEllipse(circulo);
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPointSize(13);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(CorTextoAnel);
    pintor.drawText(circulo, Qt::AlignCenter, aberto ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
}

// Reloads before the warning appears, so the screen behind it already shows the current state,
// which may have changed on another terminal.
void TFormAbrFec::Falhou(const QString& primeiraLinha, const std::exception& erro)
{
    try {
        Recarregar();
    } catch (const std::exception&) {
        // The action's own failure is the one the user needs to see.
    }
    Dialogos::Aviso(primeiraLinha + QLatin1Char('\n') + MensagemDe(erro));
}

void TFormAbrFec::btnAbrirClick()
{
    // Abrir catches only the failure of AbrirCaixa itself; whatever else it throws, for example
    // from the reload afterwards, arrives at ProtegerAcao. The other two buttons work the same
    // way.
    ProtegerAcao([this] { Abrir(); });
}

void TFormAbrFec::btnFecharClick()
{
    ProtegerAcao([this] { Fechar(); });
}

void TFormAbrFec::btnReabrirClick()
{
    ProtegerAcao([this] { Reabrir(); });
}

void TFormAbrFec::Abrir()
{
    Dinheiro valor;
    // An empty text means the amount is accepted. The order counts: valor is tested for its sign
    // and limit only after LerValorAbertura has managed to read it. The sign test turns away
    // negative amounts only, so it does not stop an opening with zero.
    const QString recusa = !LerValorAbertura(edValor->text(), valor) || valor.Negativo()
        ? QStringLiteral("Informe um valor inicial valido.")
        : !DentroDoLimite(valor) ? MensagemLimiteValor() : QString();
    if (!recusa.isEmpty()) {
        Dialogos::Aviso(recusa);
        edValor->setFocus();
        edValor->selectAll();
        return;
    }
    if (!Dialogos::Confirmar(QStringLiteral("Abrir um novo caixa com valor inicial de ") + EmReais(valor) + QLatin1Char('?')))
        return;
    int numero = 0;
    try {
        numero = AbrirCaixa(dtAbertura->date(), valor);
    } catch (const std::exception& e) {
        Falhou(QStringLiteral("Nao foi possivel abrir o caixa."), e);
        return;
    }
    // Done before the message, so the new register number is already on the card while the user
    // reads it.
    Recarregar();
    Dialogos::Informacao(QStringLiteral("Caixa ") + FormatarNumeroCaixa(numero) + QStringLiteral(" aberto com sucesso."));
}

void TFormAbrFec::Fechar()
{
    // The register may have been closed elsewhere since the screen was loaded, so both the check
    // and the ticket count in the question use fresh values.
    Recarregar();
    if (FCaixaAtual <= 0) {
        Dialogos::Aviso(QStringLiteral("O caixa ja esta fechado."));
        return;
    }
    // Kept in a local because the reload after closing overwrites FCaixaAtual, while the question,
    // the closing call and the final message must all name the same register.
    const int numero = FCaixaAtual;
    QString pergunta = QStringLiteral("Fechar o caixa ") + FormatarNumeroCaixa(numero) + QLatin1Char('?');
    // Open tickets do not block the closing; they only add a warning to the question.
    if (FAtendimentosAbertos > 0)
        pergunta += QStringLiteral("\n\nAtencao: existem %1 atendimento(s) ainda em aberto.").arg(FAtendimentosAbertos);
    if (!Dialogos::Confirmar(pergunta))
        return;
    try {
        FecharCaixa(FControleID, numero);
    } catch (const std::exception& e) {
        Falhou(QStringLiteral("Nao foi possivel fechar o caixa."), e);
        return;
    }
    Recarregar();
    Dialogos::Informacao(QStringLiteral("Caixa ") + FormatarNumeroCaixa(numero) + QStringLiteral(" fechado com sucesso."));
}

void TFormAbrFec::Reabrir()
{
    // Reopening requires that no register is current, so the state is read again before the number
    // is even looked at.
    Recarregar();
    if (FCaixaAtual != 0) {
        Dialogos::Aviso(QStringLiteral("Feche o caixa atual antes de reabrir outro."));
        return;
    }
    bool ok = false;
    // toInt clears ok for an empty field, so a missing number and a typed 0 end in the same
    // refusal.
    const int numero = edNumeroCaixa->text().trimmed().toInt(&ok);
    if (!ok || numero <= 0) {
        Dialogos::Aviso(QStringLiteral("Informe o numero do caixa que deseja reabrir."));
        edNumeroCaixa->setFocus();
        edNumeroCaixa->selectAll();
        return;
    }
    // Stops a number that was never opened before the user is asked to confirm it.
    if (!ExisteAberturaCaixa(numero)) {
        Dialogos::Aviso(QStringLiteral("Nao existe historico de abertura para esse caixa."));
        return;
    }
    if (!Dialogos::Confirmar(QStringLiteral("Reabrir o caixa ") + FormatarNumeroCaixa(numero)
                             + QStringLiteral("? Use esta opcao somente para corrigir um fechamento indevido.")))
        return;
    try {
        ReabrirCaixa(numero);
    } catch (const std::exception& e) {
        Falhou(QStringLiteral("Nao foi possivel reabrir o caixa."), e);
        return;
    }
    // Cleared only on success; after a failure the number stays in the field for another attempt.
    edNumeroCaixa->clear();
    Recarregar();
    Dialogos::Informacao(QStringLiteral("Caixa ") + FormatarNumeroCaixa(numero) + QStringLiteral(" reaberto com sucesso."));
}

// For a key press in either field the handler's answer is final: true swallows the key, false lets
// the field process it. Leaving the amount field only triggers the reformatting and then continues
// to the base class, so the field still receives its own focus event.
bool TFormAbrFec::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == edValor)
            return edValorKeyPress(tecla);
        if (objeto == edNumeroCaixa)
            return edNumeroCaixaKeyPress(tecla);
    } else if (evento->type() == QEvent::FocusOut && objeto == edValor) {
        edValorExit();
    }
    return QDialog::eventFilter(objeto, evento);
}

namespace {
// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter.
bool EhEnter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

// A key that types a character (not a control key, not a shortcut).
bool DigitaCaractere(const QKeyEvent* tecla)
{
    // Shortcuts such as Ctrl+V count as not typing and pass through, so pasted text is not
    // filtered here and the actions must validate the content themselves.
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = tecla->text();
    // Backspace carries a text too, but a control character, so the isPrint test lets it through
    // to the field.
    return !t.isEmpty() && t.at(0).isPrint();
}

bool SoDigitos(const QString& t)
{
    // Compares with '0' to '9' directly, so digits of other scripts are refused. An empty text
    // passes.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

// Answers true when the key must not reach the field: a letter is swallowed, while "5", "." and
// "," pass.
bool TFormAbrFec::edValorKeyPress(QKeyEvent* tecla)
{
    if (EhEnter(tecla)) {
        if (btnAbrir->isEnabled())
            btnAbrir->click();
        // Enter is consumed even while the open button is disabled, so it does not travel on to
        // the dialog's own Enter handling.
        return true;
    }
    if (!DigitaCaractere(tecla))
        return false;
    // Digits and the separators of an amount as the program shows it
    // ("1.800,00").
    const QString t = tecla->text();
    return !SoDigitos(t) && t != QLatin1String(".") && t != QLatin1String(",");
}

// Like the amount field, but without separators, since a register number is a whole number.
bool TFormAbrFec::edNumeroCaixaKeyPress(QKeyEvent* tecla)
{
    if (EhEnter(tecla)) {
        if (btnReabrir->isEnabled())
            btnReabrir->click();
        return true;
    }
    if (!DigitaCaractere(tecla))
        return false;
    return !SoDigitos(tecla->text());
}

// Rewrites the amount with two decimals once the user leaves the field. Text that cannot be read
// stays as typed, so Abrir can refuse it and select it for correction.
void TFormAbrFec::edValorExit()
{
    Dinheiro valor;
    if (LerValorAbertura(edValor->text(), valor))
        edValor->setText(valor.Formatar(u"0.00"));
}
