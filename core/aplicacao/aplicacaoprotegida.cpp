#include "core/aplicacao/aplicacaoprotegida.h"

#include "core/base/erros.h"
#include "core/ui/dialogos.h"

#include <QStringList>
#include <QtGlobal>

#include <exception>

namespace {

// While a failure is on screen, the events of its box (focus leaving the
// screen, a repaint) may fail again: those are shown once it is closed,
// each text once, instead of one box opening over the other.
bool g_mostrando = false;
QStringList g_pendentes;

void Mostrar(const QString& texto)
{
    if (g_mostrando) {
        qWarning("%s", qPrintable(texto));
        if (!g_pendentes.contains(texto))
            g_pendentes.append(texto);
        return;
    }
    g_mostrando = true;
    QStringList mostrados{texto};
    Dialogos::Erro(texto);
    while (!g_pendentes.isEmpty()) {
        const QString seguinte = g_pendentes.takeFirst();
        if (mostrados.contains(seguinte))
            continue;
        mostrados.append(seguinte);
        Dialogos::Erro(seguinte);
    }
    g_mostrando = false;
}

} // namespace

AplicacaoProtegida::AplicacaoProtegida(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoProtegida::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        Mostrar(MensagemDe(e));
    } catch (...) {
        Mostrar(QStringLiteral("Erro inesperado."));
    }
    // The event was handled: by showing what went wrong.
    return true;
}
