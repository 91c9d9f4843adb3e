/*
 * Installs a lambda as the dialog handler and answers dialogs from it until the destructor puts an
 * empty handler back. Each call stores a record first, then takes its result from the oldest
 * queued step or, with the queue empty, from the dialog's type. Records and steps are separate
 * lists, so clearing the records leaves pending steps queued.
 */
#include "support/registrodialogos.h"

#include "core/ui/dialogos.h"
#include "core/ui/mensagem.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <QMessageBox>
#include <QPushButton>

RegistroDialogos::RegistroDialogos()
{
    Dialogos::DefinirTratador([this](QDialog& d) {
        Registro r;
        r.classe = QString::fromLatin1(d.metaObject()->className());
        r.titulo = d.windowTitle();
        r.objeto = d.objectName();
        if (auto* caixa = qobject_cast<QMessageBox*>(&d))
            r.texto = caixa->text();
        else if (auto* mensagem = qobject_cast<TFormMensagem*>(&d)) {
            r.texto = mensagem->Memo1->toPlainText();
            r.titulo = mensagem->lblTitulo->text();
        }
        FRegistros.append(r);
        // takeFirst removes the step before it is called, so a step that opens a second dialog
        // leaves that one to the following step.
        if (!FPassos.isEmpty())
            return FPassos.takeFirst()(d);
        if (auto* caixa = qobject_cast<QMessageBox*>(&d)) {
            // No script: the default button (OK) is pressed.
            if (caixa->defaultButton())
                return static_cast<int>(caixa->standardButton(caixa->defaultButton()));
            return static_cast<int>(QMessageBox::Ok);
        }
        if (auto* mensagem = qobject_cast<TFormMensagem*>(&d)) {
            // No script: the positive button (OK / Sim) is pressed.
            mensagem->btnPositivo->click();
            return mensagem->result();
        }
        d.reject();
        return static_cast<int>(QDialog::Rejected);
    });
}

RegistroDialogos::~RegistroDialogos() { Dialogos::DefinirTratador({}); }

void RegistroDialogos::Depois(Passo passo) { FPassos.append(std::move(passo)); }

void RegistroDialogos::ResponderCaixa(int botao)
{
    // The step returns the number without touching the dialog, so no button is clicked, and it is
    // used up by whichever dialog comes next.
    Depois([botao](QDialog&) { return botao; });
}

QStringList RegistroDialogos::Textos() const
{
    QStringList t;
    for (const auto& r : FRegistros)
        t << r.texto;
    return t;
}
