#pragma once
#include <functional>

class QEvent;
class QLineEdit;
class QObject;

// Makes an edit keep its text in upper case as the user types.
void ForcarMaiusculas(QLineEdit* edit);

// The keys of a name-and-password window, for its event filter: Enter in the
// name moves to the password, Enter in the password confirms, Esc anywhere
// cancels. Answers true when the key was handled (and is then consumed).
bool TeclasNomeSenha(QObject* alvo, QEvent* evento, QLineEdit* nome, QLineEdit* senha,
                     const std::function<void()>& confirmar, const std::function<void()>& cancelar);
