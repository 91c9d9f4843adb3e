#pragma once
#include <QList>
#include <QString>
#include <functional>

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
};

// Main-window commands that are not screens.
inline const char* const ComandoSair = "Sair";
inline const char* const ComandoImagemCentral = "ImagemCentral";
inline const char* const ComandoBackup = "Backup";

const QList<ComandoRibbon>& ComandosRibbon();

// The access check of the ribbon.
bool VerificarAcesso(int bit, bool somenteGerentes);
// "Usuário não autorizado." (alert, OK).
void AvisarNaoAutorizado();
// Whether a cash register is open (CaixaAtual() of operations/caixa.h).
bool NumeroCaixaAberto();

// Screens that exist in this version register how they are opened: create,
// show modally through the dialog seam, free.
using AbridorTela = std::function<void(TFormPrincipal& principal)>;
void RegistrarTela(const QString& tela, AbridorTela abridor);
bool TelaDisponivel(const QString& tela);

// Runs a command as its button does: access rule, then the screen (or the
// message that the routine is not available in this version).
void ExecutarComando(const ComandoRibbon& comando, TFormPrincipal& principal);

// The message for commands whose screen is not part of this version.
QString TextoRotinaIndisponivel();

// Registers every screen of this version (called once by the main window).
void RegistrarTelasDoSistema();
