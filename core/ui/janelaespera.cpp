#include "core/ui/janelaespera.h"

#include "core/banco/esperabanco.h"
#include "core/base/sessao.h"
#include "core/ui/biblioteca.h"
#include "core/ui/kit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>
#include <vector>

namespace {

std::function<void(TFormEspera&)>& Observador()
{
    static std::function<void(TFormEspera&)> observador;
    return observador;
}

// What the user does with the mouse, the keyboard, a pen or a finger.
bool EventoDoUsuario(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The application's events during a wait: what belongs to the wait window
// passes; the user's input to any other window is dropped, a window's
// closing by the user is refused, no field of another window hears that it
// lost the focus, and the timers of other objects are held back (each stays
// registered; its event is sent once more after the wait).
class FiltroEspera : public QObject
{
public:
    explicit FiltroEspera(TFormEspera* janela) : FJanela(janela) { qApp->installEventFilter(this); }

    ~FiltroEspera() override
    {
        qApp->removeEventFilter(this);
        QAbstractEventDispatcher* despachante = QAbstractEventDispatcher::instance();
        for (const auto& [objeto, id] : FAdiados) {
            if (!objeto || !despachante)
                continue;
            for (const QAbstractEventDispatcher::TimerInfo& t : despachante->registeredTimers(objeto))
                if (t.timerId == id) {
                    QCoreApplication::postEvent(objeto, new QTimerEvent(id));
                    break;
                }
        }
    }

    // Whether a timer was held back since the last question: one that is
    // always due (an interval of 0) would keep the wait's loop running.
    bool AdiouTimer() { return std::exchange(FAdiou, false); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo == QEvent::Close && evento->spontaneous()) {
            evento->ignore();
            return true;
        }
        // A screen's field keeps the focus through the wait: should the window
        // system make the wait window active all the same, the field is not
        // told that it lost it (a field ends its editing then, and its
        // handlers would run in the middle of the call).
        const bool foco = tipo == QEvent::FocusOut || tipo == QEvent::FocusAboutToChange;
        if (tipo != QEvent::Timer && !foco && !EventoDoUsuario(tipo))
            return false;
        // A window's own timer asks for its repaint: the screens are painted.
        if (DaJanela(objeto) || (tipo == QEvent::Timer && objeto->isWindowType()))
            return false;
        // Taken by the focus widget: no shortcut of the window runs for it.
        if (tipo == QEvent::ShortcutOverride)
            evento->accept();
        if (tipo == QEvent::Timer) {
            const int id = static_cast<QTimerEvent*>(evento)->timerId();
            const bool conhecido = std::any_of(FAdiados.begin(), FAdiados.end(), [&](const auto& a) {
                return a.first == objeto && a.second == id;
            });
            if (!conhecido)
                FAdiados.emplace_back(objeto, id);
            FAdiou = true;
        }
        return true;
    }

private:
    bool DaJanela(QObject* objeto) const
    {
        for (QObject* o = objeto; o; o = o->parent()) {
            if (o == FJanela)
                return true;
            if (o->isWidgetType())
                return FJanela && static_cast<QWidget*>(o)->window() == FJanela;
            if (o->isWindowType())
                return FJanela && static_cast<QWindow*>(o) == FJanela->windowHandle();
        }
        return false;
    }

    QPointer<TFormEspera> FJanela;
    std::vector<std::pair<QPointer<QObject>, int>> FAdiados;
    bool FAdiou = false;
};

class ApresentadorTela final : public ApresentadorEspera
{
public:
    bool Disponivel() const override
    {
        QCoreApplication* app = QCoreApplication::instance();
        return app && app->thread() == QThread::currentThread() && qobject_cast<QApplication*>(app);
    }

    void Esperar(ChamadaBanco& chamada) override
    {
        ChamadaBanco* anterior = FAtual;
        FAtual = &chamada;
        // The outermost wait brings the window up; a wait inside it (a call
        // made while another is waited for) shows itself in the same window.
        std::unique_ptr<FiltroEspera> filtro;
        QPointer<QWidget> ativa = QApplication::activeWindow();
        if (!anterior) {
            QWidget* pai = ativa;
            FJanela = new TFormEspera(pai);
            auto* relogio = new QTimer(FJanela);
            relogio->setInterval(1000);
            relogio->setTimerType(Qt::PreciseTimer);
            QObject::connect(relogio, &QTimer::timeout, FJanela, [this] { Mostrar(); });
            relogio->start();
            filtro = std::make_unique<FiltroEspera>(FJanela);
            FFiltro = filtro.get();
            QApplication::setOverrideCursor(Qt::BusyCursor);
            FJanela->Atualizar(chamada);
            Centrar(FJanela, pai);
            FJanela->show();
            FJanela->raise();
        }
        Mostrar();
        while (!chamada.Concluida()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeSocketNotifiers);
            if (FFiltro && FFiltro->AdiouTimer())
                QThread::msleep(10);
        }
        FAtual = anterior;
        if (anterior) {
            Mostrar();
            return;
        }
        delete FJanela.data();
        FFiltro = nullptr;
        filtro.reset();
        QApplication::restoreOverrideCursor();
        // A window system that made the wait window active gives the screen
        // back its place.
        if (ativa && ativa->isVisible() && QApplication::activeWindow() != ativa)
            ativa->activateWindow();
    }

private:
    void Mostrar()
    {
        if (!FAtual || !FJanela)
            return;
        FJanela->Atualizar(*FAtual);
        if (Observador())
            Observador()(*FJanela);
    }

    static void Centrar(QWidget* janela, QWidget* pai)
    {
        janela->adjustSize();
        QRect area;
        if (pai && pai->isVisible())
            area = pai->frameGeometry();
        else if (QScreen* tela = QGuiApplication::primaryScreen())
            area = tela->availableGeometry();
        if (!area.isEmpty())
            janela->move(area.center() - QPoint(janela->width() / 2, janela->height() / 2));
    }

    ChamadaBanco* FAtual = nullptr;
    QPointer<TFormEspera> FJanela;
    FiltroEspera* FFiltro = nullptr;
};


// The whole seconds nearest to `ms`: the window counts once a second, a
// little before or after each whole second of the call.
QString Segundos(qint64 ms)
{
    const qint64 s = (ms + 500) / 1000;
    return s == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(s);
}

} // namespace

TFormEspera::TFormEspera(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormEspera"));
    setWindowTitle(QStringLiteral("Aguarde"));
    // It never takes the focus from the screen below: the screen's field
    // neither loses it nor ends its editing because of the wait.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setMinimumWidth(420);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    QFrame* pnlHeader = NovoPainel(this, QStringLiteral("pnlHeader"));
    auto* layoutCabecalho = new QHBoxLayout(pnlHeader);
    layoutCabecalho->setContentsMargins(20, 12, 20, 12);
    lblTitulo = NovoRotulo(pnlHeader, QStringLiteral("Aguarde"), QStringLiteral("lblTitulo"),
                           {.negrito = true, .escala = 1.4});
    layoutCabecalho->addWidget(lblTitulo);
    principal->addWidget(pnlHeader);

    QFrame* pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* layoutCorpo = new QVBoxLayout(pnlBody);
    layoutCorpo->setContentsMargins(20, 16, 20, 16);
    layoutCorpo->setSpacing(8);
    lblMensagem = NovoRotulo(pnlBody, QString(), QStringLiteral("lblMensagem"), {.aumento = 1});
    lblEtapa = NovoRotulo(pnlBody, QString(), QStringLiteral("lblEtapa"));
    lblEtapa->setWordWrap(true);
    lblTempo = NovoRotulo(pnlBody, QString(), QStringLiteral("lblTempo"));
    btnCancelar = NovoBotao(pnlBody, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    btnCancelar->setFocusPolicy(Qt::NoFocus);
    btnCancelar->setMinimumSize(112, 36);
    auto* layoutAcoes = new QHBoxLayout;
    layoutAcoes->addWidget(lblTempo, 1);
    layoutAcoes->addWidget(btnCancelar);
    layoutCorpo->addWidget(lblMensagem);
    layoutCorpo->addWidget(lblEtapa);
    layoutCorpo->addLayout(layoutAcoes);
    principal->addWidget(pnlBody, 1);

    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (!FChamada)
            return;
        FChamada->Cancelar();
        Atualizar(*FChamada);
    });
    // The theme's header colour once the user's theme is known (the wait
    // may come before the login: the start-up upgrade), on a white body.
    const int corCabecalho = TemaCorTitulo != 0 ? TemaCorTitulo : CorTemaPadrao;
    pnlHeader->setStyleSheet(EstiloFundo(pnlHeader, corCabecalho) + QStringLiteral(" QLabel { color: white; }"));
    AplicarEstiloFundo(pnlBody, CorBranca);
    ArredondarForm(this, 16, true, 1, 0);
}

void TFormEspera::Atualizar(ChamadaBanco& chamada)
{
    FChamada = &chamada;
    lblMensagem->setText(chamada.Remota() ? QStringLiteral("Aguardando o servidor do banco de dados…")
                                          : QStringLiteral("Aguardando o banco de dados…"));
    lblEtapa->setText(chamada.Etapa());
    lblEtapa->setVisible(!chamada.Etapa().isEmpty());
    lblTempo->setText(QStringLiteral("Tempo de espera: ") + Segundos(chamada.DecorridoMs()));
    const bool pedido = chamada.CancelamentoPedido();
    btnCancelar->setVisible(pedido || chamada.Cancelavel());
    btnCancelar->setEnabled(!pedido);
    btnCancelar->setText(pedido ? QStringLiteral("Cancelando…") : QStringLiteral("Cancelar"));
}

void TFormEspera::closeEvent(QCloseEvent* evento) { evento->ignore(); }

namespace EsperaTela {

void Observar(std::function<void(TFormEspera&)> observador) { Observador() = std::move(observador); }

} // namespace EsperaTela

// Installed before main. Every program linking the screens' library keeps
// this object: the library's link line names the symbol (CMakeLists.txt).
extern "C" {
extern const bool QuirvelEsperaInstalada;
const bool QuirvelEsperaInstalada = [] {
    // Never destroyed: a connection may close while the program's statics go.
    InstalarApresentadorEspera(new ApresentadorTela);
    return true;
}();
}
