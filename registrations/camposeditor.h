#pragma once
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// Small pieces for building the editors of the registration screens: edits
// with their object names and limits, and a caption placed above its field.

// An edit named `nome` taking at most `tamanho` characters; upper case while
// typing when asked.
QLineEdit* NovaEdicaoCadastro(const QString& nome, int tamanho, QWidget* pai, bool maiusculas = false);

// A right-aligned number edit with its hint ("0,00").
QLineEdit* NovaEdicaoNumeroCadastro(const QString& nome, int tamanho, const QString& dica, QWidget* pai);

// An edit that accepts digits only, at most `digitos` of them.
QLineEdit* NovaEdicaoDigitos(const QString& nome, int digitos, QWidget* pai);

// A label with an object name (may be empty), wrapping its words when asked.
QLabel* NovoRotuloCadastro(const QString& texto, const QString& nome, QWidget* pai, bool quebrar = false);

// The caption above its field, placed in a grid cell spanning `colunas`.
void CampoComRotulo(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* campo, int colunas = 1);
