#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ui/dialogos.h"

class QWidget;

// The screen registry: screens register how they are opened, keyed by their
// class name, and anyone opens them by that name. Each folder above core/
// has one function that registers its own screens; the program's run calls
// them all before the main window is built. So a screen of one folder opens
// a screen of another without including it.
//
// An opener creates the screen with the given parent, shows it modally
// through the dialog seam and frees it.
using AbridorTela = std::function<void(QWidget* pai)>;
void RegistrarTela(const QString& classe, AbridorTela abridor);

// The usual opener of a screen class.
template <typename Tela>
void RegistrarTela()
{
    RegistrarTela(QString::fromLatin1(Tela::staticMetaObject.className()), [](QWidget* pai) {
        Tela tela(pai);
        Dialogos::Executar(tela);
    });
}

bool TelaRegistrada(const QString& classe);
// Every registered screen class, sorted.
QStringList TelasRegistradas();
// Opens a registered screen; answers false (and opens nothing) for a class
// nobody registered.
bool AbrirTela(const QString& classe, QWidget* pai);

// The message for a routine whose screen is not part of this version.
QString TextoRotinaIndisponivel();
