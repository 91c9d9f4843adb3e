#pragma once
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>

#include "core/ui/telas.h"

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

// Whether a cash register is open (CaixaAtual() of core/banco/caixaatual.h).
bool NumeroCaixaAberto();

// Whether a command opens something: a registered screen or one of the
// main window's own commands.
bool TelaDisponivel(const QString& tela);

// Runs a command as its button does: access rule, then the screen (or the
// message that the routine is not available in this version).
void ExecutarComando(const ComandoRibbon& comando, TFormPrincipal& principal);
