/*
 * Turns termination signals into an ordinary close inside the event loop. AoSinal writes to one
 * end of a socket pair, a notifier on the other end runs LerSinais, and that calls Pedir, where Qt
 * may be used freely. The QApplication must exist before InstalarSinais, as it owns the notifier.
 */
#include "core/aplicacao/encerramento.h"

#include "core/banco/driverfirebird.h"
#include "core/ui/dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_par[2] = {-1, -1};
std::atomic<bool> g_pedido{false};
QSocketNotifier* g_aviso = nullptr;

// Runs in the signal's context: only writes one byte to the pipe.
void AoSinal(int sinal)
{
    // write may change errno, which the interrupted code could be about to read.
    const int erroAnterior = errno;
    const char byte = static_cast<char>(sinal);
    [[maybe_unused]] const ssize_t n = ::write(g_par[1], &byte, 1);
    errno = erroAnterior;
}

void LerSinais()
{
    char lidos[16];
    // Empties the non-blocking socket, or the notifier would fire again; several signals close
    // together become one request.
    while (::read(g_par[0], lidos, sizeof lidos) > 0) {
    }
    Encerramento::Pedir();
}

} // namespace

namespace Encerramento {

void InstalarSinais()
{
    Dialogos::DefinirEncerrando(&Pedido);
    // The pair and notifier are made once, while the handlers are set on every call, replacing any
    // installed in between.
    if (g_par[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_par) != 0)
            return;
        g_aviso = new QSocketNotifier(g_par[0], QSocketNotifier::Read, qApp);
        QObject::connect(g_aviso, &QSocketNotifier::activated, qApp, [] { LerSinais(); });
    }
    struct sigaction acao {};
    acao.sa_handler = AoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (int sinal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sinal, &acao, nullptr);
}

bool Pedido() { return g_pedido.load(); }

void Pedir()
{
    Dialogos::DefinirEncerrando(&Pedido);
    g_pedido = true;
    // Innermost first: a message shown over a dialog closes before it.
    for (int volta = 0; volta < 8; ++volta) {
        bool algum = false;
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            auto* dialogo = qobject_cast<QDialog*>(janela);
            if (dialogo && dialogo->isVisible()) {
                dialogo->reject();
                algum = true;
            }
        }
        if (!algum)
            break;
    }
    QApplication::closeAllWindows();
    // Every running event loop (the main one and any modal one) returns.
    QCoreApplication::exit(0);
}

void FecharBanco() { EncerrarClienteFirebird(); }

} // namespace Encerramento
