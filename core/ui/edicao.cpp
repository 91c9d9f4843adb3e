#include "core/ui/edicao.h"

#include <QKeyEvent>
#include <QLineEdit>

void ForcarMaiusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            const int pos = edit->cursorPosition();
            edit->setText(maiusculo);
            edit->setCursorPosition(pos);
        }
    });
}

bool TeclasNomeSenha(QObject* alvo, QEvent* evento, QLineEdit* nome, QLineEdit* senha,
                     const std::function<void()>& confirmar, const std::function<void()>& cancelar)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(evento);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && alvo == nome) {
        senha->setFocus();
        return true;
    }
    if (enter && alvo == senha) {
        confirmar();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        cancelar();
        return true;
    }
    return false;
}

bool CaractereRecusado(const QKeyEvent* tecla, const QString& outros)
{
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = tecla->text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    const QChar c = t.at(0);
    return !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !outros.contains(c);
}
