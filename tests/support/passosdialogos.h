#pragma once
#include <QString>

#include "support/registrodialogos.h"

class DialogoBusca;
class QDialog;
class QTableView;
class QWidget;

// Steps that drive windows and the lookups as a user does, shared by the
// tests of the counter, the sale and the payables.
namespace PassosDialogos {

// Shows the window and waits until it is exposed and active.
void Mostrar(QWidget& w);

// A failure, and the dialog rejected, when the dialog that came is not the
// class the step expects.
void FalharDialogoInesperado(QDialog& d);

// The dialog as the class a step expects, or nullptr (see above).
template <class T>
T* Esperado(QDialog& d)
{
    auto* t = qobject_cast<T*>(&d);
    if (!t)
        FalharDialogoInesperado(d);
    return t;
}

// The lookup's row of a code; -1 when it is not listed.
int LinhaDoCodigo(const DialogoBusca& d, const QString& codigo);
// Clicks a cell of a grid (the second column by default).
void ClicarLinha(QTableView* grade, int linha, int coluna = 1);

// A lookup: shown, the text typed, the row of `codigo` clicked and chosen
// (for composicoes, the product lookup switched to compositions first).
RegistroDialogos::Passo Escolher(const QString& texto, const QString& codigo, bool composicoes = false);

// The authorisation window: shown, name and password typed, "Autorizar" clicked;
// cancelled when it is still open after that.
RegistroDialogos::Passo Autorizar(const QString& nome, const QString& senha);

// The login window: the name and the password typed, each followed by Enter.
RegistroDialogos::Passo Entrar(const QString& nome, const QString& senha);

} // namespace PassosDialogos
