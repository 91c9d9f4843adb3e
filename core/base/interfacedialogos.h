#pragma once
#include <QString>

// The dialog seam as the layers below the screens see it: what they have to
// tell the user or ask of the user goes through here, and they never show a
// window themselves. The dialogs of core/ui implement it (in the program
// through modal windows, in a test through the test's dialog handler) and
// install themselves before main; a program without them has the texts
// written to the log and every question answered "no".
class InterfaceDialogos
{
public:
    virtual ~InterfaceDialogos() = default;

    // An error box with the text.
    virtual void Erro(const QString& texto) = 0;
    // The database server at `endereco` could not be reached: answers true
    // to open the local database file instead ("Conectar"), false to end
    // the program ("Abortar").
    virtual bool ConectarLocal(const QString& endereco) = 0;
};

// Installs the implementation (nullptr removes it).
void InstalarInterfaceDialogos(InterfaceDialogos* dialogos);

// Through the installed implementation.
namespace DialogosBase {
void Erro(const QString& texto);
bool ConectarLocal(const QString& endereco);
} // namespace DialogosBase
