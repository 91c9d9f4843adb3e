#pragma once
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>

#include "core/dialogos.h"

class TFormPrincipal;
class QWidget;

// The ribbon's commands as data: tab, group, caption, the screen it opens
// and the access rule it applies, in the ribbon's order.

enum class RegraAcesso {
    Livre,          // no check
    Bit,            // VerificarAcesso(bit, false)
    Gerente,        // VerificarAcesso(0, false): only a manager's authorisation
    SoGerentes,     // VerificarAcesso(0, true): refused for others, no dialog
    Produtos,       // the user's own bit 4, else VerificarAcesso(4, false)
    Despesas,       // managers only, then an open cash register
};

struct ComandoRibbon {
    QString aba;
    QString grupo;
    QString legenda;
    QString tela;     // the screen's class, or one of the main window's own commands
    RegraAcesso regra = RegraAcesso::Livre;
    int bit = 0;
    QString icone; // the button's picture: an icon name of the icon theme
};

// Main-window commands that are not screens.
inline const char* const ComandoSair = "Sair";
inline const char* const ComandoImagemCentral = "ImagemCentral";
inline const char* const ComandoBackup = "Backup";

// The main-window commands that no ribbon button offers are rows of the same
// table under this name; a manager reaches them from the main window's menu
// of the same caption.
inline const char* const MenuOutrasRotinas = "Outras rotinas";

// The whole command table, ribbon rows first, then the menu's.
const QList<ComandoRibbon>& TodosComandos();
// The ribbon's rows, in its order.
const QList<ComandoRibbon>& ComandosRibbon();
// The rows of the "Outras rotinas" menu, in its order.
const QList<ComandoRibbon>& ComandosMenu();

// The access check of the ribbon.
bool VerificarAcesso(int bit, bool somenteGerentes);
// "Usuário não autorizado." (alert, OK).
void AvisarNaoAutorizado();
// Whether a cash register is open (CaixaAtual() of core/caixaatual.h).
bool NumeroCaixaAberto();

// Screens register how they are opened, keyed by their class name: each
// folder above core/ has one function that registers its own screens, and
// main calls it before the main window is built. An opener creates the
// screen with the given parent, shows it modally through the dialog seam and
// frees it.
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

bool TelaDisponivel(const QString& tela);
// Every registered screen class, sorted.
QStringList TelasRegistradas();
// Opens a registered screen; answers false (and opens nothing) for a class
// nobody registered.
bool AbrirTela(const QString& classe, QWidget* pai);

// Runs a command as its button does: access rule, then the screen (or the
// message that the routine is not available in this version).
void ExecutarComando(const ComandoRibbon& comando, TFormPrincipal& principal);

// The message for commands whose screen is not part of this version.
QString TextoRotinaIndisponivel();

// Registers the screens that live in core/ (called by the main window).
void RegistrarTelasNucleo();
