/*
 * Forwards errors and questions to the one installed dialog object; without it, both go to the
 * critical log and ConectarLocal answers false.
 */
#include "core/base/interfacedialogos.h"

#include <QDebug>

namespace {
// Not owned: replacing the pointer deletes nothing.
InterfaceDialogos* g_dialogos = nullptr;
}

void InstalarInterfaceDialogos(InterfaceDialogos* dialogos) { g_dialogos = dialogos; }

namespace DialogosBase {

void Erro(const QString& texto)
{
    if (g_dialogos)
        g_dialogos->Erro(texto);
    else
        qCritical().noquote() << texto;
}

bool ConectarLocal(const QString& endereco)
{
    if (g_dialogos)
        return g_dialogos->ConectarLocal(endereco);
    qCritical().noquote() << QStringLiteral("Erro ao conectar com o servidor") << endereco;
    return false;
}

} // namespace DialogosBase
