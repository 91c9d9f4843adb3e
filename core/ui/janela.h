#pragma once
#include <QSize>
#include <QString>
#include <initializer_list>

struct CabecalhoTela;
class QFrame;
class QVBoxLayout;
class QWidget;

// Pieces of the frameless screens built in code, beside the kit: the
// connection they need, the body under their header band, their key
// preview and their fitting into the work area.

// Throws ErroSistema(semConexao) unless the connection module and its
// connection exist: the screen does not open.
void ExigirConexao(const QString& semConexao);

// The body under the header band: pnlBody, stretched, with a vertical
// layout of these margins.
QVBoxLayout* CorpoTela(const CabecalhoTela& cabecalho, QFrame*& pnlBody, int margem = 12);

// The window sees every key of its controls first (its eventFilter).
void PreverTeclas(QWidget* janela);

// A screen whose F2 is a key of its own (the counter's "F2 novo"): inside
// it the application-wide key handler starts no calculator on F2.
void ReservarTeclaF2(QWidget* tela);
// Whether w or one of its parents in its window reserved F2 (a dialog
// opened over such a screen did not).
bool TeclaF2Reservada(const QWidget* w);

// At most the monitor's work area (and `limite`, when given), centred in
// that area; a smaller work area wins over the window's minimum size.
void AjustarAreaTrabalho(QWidget* janela, const QSize& limite = QSize());

// The theme of a screen: its header band in TemaCorTitulo, its body in
// `corCorpo` and its inner panels in TemaCorFundo.
void AplicarTemaTela(QWidget* cabecalho, QWidget* corpo, int corCorpo, std::initializer_list<QWidget*> paineis);
