#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;

// Every modal showing of a window and every message of the program passes
// through here; the layers below the screens reach it through the interface
// of core/base/interfacedialogos.h, which these dialogs install. In the program the window is shown with exec(); a test
// registers a handler that receives the constructed dialog instead, drives it
// (types, clicks) and returns its result, so no test ever blocks.
namespace Dialogos {

using Tratador = std::function<int(QDialog&)>;

// Installs the handler (an empty one restores exec()).
void DefinirTratador(Tratador tratador);
bool TemTratador();

// Set by the program's close: once it answers true no dialog is shown and
// Executar answers "rejected" at once (the program is ending on a signal).
void DefinirEncerrando(std::function<bool()> encerrando);

// Shows the dialog modally and answers its result code.
int Executar(QDialog& dialogo);

enum class Icone { Informacao, Aviso, Erro, Pergunta };

// The standard message box, with Portuguese captions and buttons.
QMessageBox::StandardButton Caixa(Icone icone, const QString& titulo, const QString& texto,
                                  QMessageBox::StandardButtons botoes = QMessageBox::Ok,
                                  QMessageBox::StandardButton padrao = QMessageBox::NoButton);

// A message box whose buttons carry captions of their own, each on a
// standard button (which is what a test handler answers); padrao is also
// what Esc chooses when it is given.
QMessageBox::StandardButton Escolha(Icone icone, const QString& titulo, const QString& texto,
                                    const QList<QPair<QMessageBox::StandardButton, QString>>& botoes,
                                    QMessageBox::StandardButton padrao, QMessageBox::StandardButton esc);

void Informacao(const QString& texto);
void Aviso(const QString& texto);
void Erro(const QString& texto);
// Sim/Não; true for "Sim".
bool Confirmar(const QString& texto, bool padraoSim = true);

} // namespace Dialogos
