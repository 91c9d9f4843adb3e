#pragma once
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// Small pieces for building the editors of the registration screens: edits
// with their object names and limits, captions placed above their fields and
// help texts.

// How an edit treats the letters typed into it.
enum class CaixaTexto { Livre, Maiusculas, Minusculas };

// An edit named `nome` (objectName), at most `tamanho` characters.
QLineEdit* NovaEdicaoCadastro(const QString& nome, int tamanho, QWidget* pai, CaixaTexto caixa = CaixaTexto::Livre);

// An edit that takes only digits, at most `tamanho` of them (integer codes).
QLineEdit* NovaEdicaoCodigo(const QString& nome, int tamanho, QWidget* pai);

// A right-aligned number edit with its hint ("0,00"); entering it selects
// its whole text, so typing replaces the number shown (CampoDinheiro).
QLineEdit* NovaEdicaoNumeroCadastro(const QString& nome, int tamanho, const QString& dica, QWidget* pai);

// Keeps an edit's text in lower case as the user types.
void ForcarMinusculas(QLineEdit* edit);

// A caption above its field, placed in a grid cell (`colunas` wide); answers
// the caption.
QLabel* CampoCadastro(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* campo, int colunas = 1);

// A label with an object name (may be empty), wrapping its words when asked.
QLabel* NovoRotuloCadastro(const QString& texto, const QString& nome, QWidget* pai, bool quebrar = false);

// A help text that wraps.
QLabel* AjudaCadastro(const QString& texto, QWidget* pai, const QString& nome = QString());
