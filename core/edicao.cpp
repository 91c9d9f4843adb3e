/*
 * Upper-cases what the user types; setText does not emit textEdited, so the handler does not
 * trigger itself.
 */
#include "core/edicao.h"

#include <QLineEdit>

void ForcarMaiusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            // setText moves the cursor to the end.
            const int pos = edit->cursorPosition();
            edit->setText(maiusculo);
            edit->setCursorPosition(pos);
        }
    });
}
