#include "core/ui/edicao.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace {

// Selects the whole text of its edit when the edit takes the focus. The
// first click after that (the one that gave the focus, or the first one into
// a field that got it with its window) would place the cursor, so the
// selection is made again when that click ends, unless it dragged over part
// of the text. Typing, or a further click, works as in any edit.
class SelecaoAoEntrar : public QObject
{
public:
    explicit SelecaoAoEntrar(QLineEdit* edit) : QObject(edit), FEdit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != FEdit)
            return false;
        switch (evento->type()) {
        case QEvent::FocusIn:
            // Also when its window opens (or comes back) with the focus in
            // it; not when a menu or a list that popped up over it closes.
            if (static_cast<QFocusEvent*>(evento)->reason() == Qt::PopupFocusReason)
                break;
            FEdit->selectAll();
            FPrimeiroClique = true;
            break;
        case QEvent::MouseButtonRelease:
            if (FPrimeiroClique) {
                FPrimeiroClique = false;
                if (!FEdit->hasSelectedText())
                    FEdit->selectAll();
            }
            break;
        case QEvent::KeyPress:
        case QEvent::FocusOut:
            FPrimeiroClique = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* FEdit;
    bool FPrimeiroClique = false;
};

const char* const MarcaNumerico = "campoNumerico";
const char* const MarcaDinheiro = "campoDinheiro";

} // namespace

void CampoNumerico(QLineEdit* edit)
{
    if (!edit || edit->property(MarcaNumerico).toBool())
        return;
    edit->setProperty(MarcaNumerico, true);
    new SelecaoAoEntrar(edit);
}

void CampoDinheiro(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->setProperty(MarcaDinheiro, true);
    CampoNumerico(edit);
}

bool EhCampoNumerico(const QLineEdit* edit) { return edit && edit->property(MarcaNumerico).toBool(); }

bool EhCampoDinheiro(const QLineEdit* edit) { return edit && edit->property(MarcaDinheiro).toBool(); }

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
