#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

// Installs a dialog handler for the life of the object: every dialog the
// program shows is recorded (class, window title, text) and answered by the
// next scripted step; with none, a message box gets its default button, a
// message dialog its positive one, and any other dialog is rejected.
class RegistroDialogos
{
public:
    struct Registro {
        QString classe;   // metaObject class name ("QMessageBox", "TFormMensagem", ...)
        QString titulo;   // window title (the title line of TFormMensagem)
        QString texto;    // message text (message boxes)
        QString objeto;   // objectName
    };
    using Passo = std::function<int(QDialog&)>;

    RegistroDialogos();
    ~RegistroDialogos();

    // Queues the handling of the next dialog.
    void Depois(Passo passo);
    // Answers the next message box with a standard button.
    void ResponderCaixa(int botao);

    const QList<Registro>& Registros() const { return FRegistros; }
    QStringList Textos() const;
    void Limpar() { FRegistros.clear(); }

private:
    QList<Registro> FRegistros;
    QList<Passo> FPassos;
};
