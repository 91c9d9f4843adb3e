#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QEvent;
class QLineEdit;
class QObject;

// Makes an edit keep its text in upper case as the user types.
void ForcarMaiusculas(QLineEdit* edit);

// A money field: entering it (a click, Tab, the screen moving the focus
// there, its window opening with the focus in it) selects its whole text,
// so what the user types replaces the amount shown ("0,00") instead of
// joining it. The first click into it keeps the whole text selected (a drag
// over part of the text selects that part); after typing, or with a further
// click, the cursor goes where the user puts it, as in any edit.
void CampoDinheiro(QLineEdit* edit);

// Any other number field (a quantity, a code typed as a number, a
// percentage, a cash register's number): entering it selects its whole text
// as in a money field, so "3" typed over the "4" shown gives 3, not 43.
void CampoNumerico(QLineEdit* edit);

// A text field whose content is typed over rather than added to (a code, the
// client of an appointment): entering it selects its whole text as in a
// number field.
void SelecionarAoEntrar(QLineEdit* edit);
// The same for the text of an editable combo box (entering the box, by a
// click into its text or by Tab).
void SelecionarAoEntrar(QComboBox* combo);

// A date typed through a mask (`mascara`, e.g. "99/99/99;_"): a click into
// the field when it is empty puts the caret at its start, and the first
// click into a whole date selects it, so the digits typed make the date
// wherever the click fell. Entering it otherwise does the same (Tab puts
// the caret at the start). A date typed halfway keeps the caret where the
// user puts it, to go on or correct it.
void CampoDataMascara(QLineEdit* edit, const QString& mascara);

// Whether the edit selects its whole text on entering (CampoDinheiro or
// CampoNumerico), and whether it is a money field.
bool EhCampoNumerico(const QLineEdit* edit);
bool EhCampoDinheiro(const QLineEdit* edit);

// The keys of a name-and-password window, for its event filter: Enter in the
// name moves to the password, Enter in the password confirms, Esc anywhere
// cancels. Answers true when the key was handled (and is then consumed).
bool TeclasNomeSenha(QObject* alvo, QEvent* evento, QLineEdit* nome, QLineEdit* senha,
                     const std::function<void()>& confirmar, const std::function<void()>& cancelar);

class QKeyEvent;
// The rule of the edits that take only some characters: answers true when
// the key types a printable character that is neither a digit nor one of
// `outros` (the filter then drops it). Control keys (Backspace, arrows, Tab,
// Enter) and shortcuts with Ctrl or Alt are never refused.
bool CaractereRecusado(const QKeyEvent* tecla, const QString& outros = QString());
