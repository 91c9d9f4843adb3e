#include "core/ui/edicao.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace {

// What a field does as the user enters it. Entrar runs when it takes the
// focus (also when its window opens, or comes back, with the focus in it;
// not when a menu or a list that popped up over it closes). Clique runs
// when a click into it ends, told whether it is the first one since the
// field took the focus (the one that gave the focus, or the first one into
// a field that got it with its window): that click has just placed the
// cursor. Typing ends the first-click state, as leaving does.
class AoEntrar : public QObject
{
public:
    // `foco`: the widget that holds the focus for the edit (an editable
    // combo box for its text), or the edit itself.
    AoEntrar(QLineEdit* edit, QWidget* foco) : QObject(edit), FEdit(edit), FFoco(foco)
    {
        edit->installEventFilter(this);
        if (foco != edit)
            foco->installEventFilter(this);
    }

protected:
    virtual void Entrar(Qt::FocusReason motivo) = 0;
    virtual void Clique(bool primeiro) = 0;
    QLineEdit* Edit() const { return FEdit; }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != FEdit && objeto != FFoco)
            return false;
        switch (evento->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (motivo == Qt::PopupFocusReason)
                break;
            Entrar(motivo);
            FPrimeiroClique = true;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (objeto == FEdit) {
                const bool primeiro = FPrimeiroClique;
                FPrimeiroClique = false;
                Clique(primeiro);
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
    QWidget* FFoco;
    bool FPrimeiroClique = false;
};

// Selects the whole text on entering; the first click keeps it selected
// unless it dragged over part of the text. Typing, or a further click,
// works as in any edit.
class SelecaoAoEntrar : public AoEntrar
{
public:
    using AoEntrar::AoEntrar;

protected:
    void Entrar(Qt::FocusReason) override { Edit()->selectAll(); }
    void Clique(bool primeiro) override
    {
        if (primeiro && !Edit()->hasSelectedText())
            Edit()->selectAll();
    }
};

// A masked date: an empty one takes the caret at its start on every click
// (a caret among the blanks would put the first digits in the month or the
// year); a whole one is selected when entered and by the first click, so
// the date typed replaces it. One typed halfway is left as the user has it.
class DataAoEntrar : public AoEntrar
{
public:
    DataAoEntrar(QLineEdit* edit, QChar branco) : AoEntrar(edit, edit), FBranco(branco) {}

protected:
    void Entrar(Qt::FocusReason motivo) override
    {
        // A click places the caret itself (Clique follows); Tab and a
        // shortcut put it on the first blank, the start of a whole date.
        if (motivo == Qt::MouseFocusReason || motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason
            || motivo == Qt::ShortcutFocusReason)
            return;
        if (Vazia())
            Edit()->setCursorPosition(0);
        else if (Inteira())
            Edit()->selectAll();
    }
    void Clique(bool primeiro) override
    {
        if (Edit()->hasSelectedText())
            return;
        if (Vazia())
            Edit()->setCursorPosition(0);
        else if (primeiro && Inteira())
            Edit()->selectAll();
    }

private:
    bool Vazia() const
    {
        const QString texto = Edit()->text();
        return std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
    }
    bool Inteira() const { return !Edit()->displayText().contains(FBranco); }

    QChar FBranco;
};

const char* const MarcaNumerico = "campoNumerico";
const char* const MarcaDinheiro = "campoDinheiro";

} // namespace

void CampoNumerico(QLineEdit* edit)
{
    if (!edit || edit->property(MarcaNumerico).toBool())
        return;
    edit->setProperty(MarcaNumerico, true);
    new SelecaoAoEntrar(edit, edit);
}

void SelecionarAoEntrar(QLineEdit* edit)
{
    if (edit && !EhCampoNumerico(edit))
        new SelecaoAoEntrar(edit, edit);
}

void SelecionarAoEntrar(QComboBox* combo)
{
    if (combo && combo->lineEdit())
        new SelecaoAoEntrar(combo->lineEdit(), combo);
}

void CampoDataMascara(QLineEdit* edit, const QString& mascara)
{
    edit->setInputMask(mascara);
    // The blank is what follows the mask's ';' (a space when none is given).
    const int separador = mascara.lastIndexOf(QLatin1Char(';'));
    const QChar branco =
        separador >= 0 && separador + 1 < mascara.size() ? mascara.at(separador + 1) : QLatin1Char(' ');
    new DataAoEntrar(edit, branco);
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
