#pragma once
#include <QString>

class QLabel;
class QWidget;

// What the stock screens share in their look and their fields.

// When shown: the header in TemaCorTitulo, the body in TemaCorBorda and one
// panel (the action bar, the filters, the card) in TemaCorFundo; the
// designed size kept within the monitor's work area, centred; rounded
// corners (radius 20, black border of 1).
void MostrarTelaEstoque(QWidget* tela, QWidget* cabecalho, QWidget* corpo, QWidget* painel);
// A status line: grey #737373 for information, red #DC0000 for errors.
void MostrarStatus(QLabel* rotulo, const QString& texto, bool erro = false);
