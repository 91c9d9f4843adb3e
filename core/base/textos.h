#pragma once
#include <QString>

// Fixed-column text helpers.

// The text followed by 150 blanks, cut to the first `largura` characters.
QString CompletarDireita(const QString& texto, int largura);
// The text repeated; a count of 0 or less gives an empty text.
QString RepetirTexto(const QString& texto, int vezes);
