/*
 * Pads or repeats text for fixed-width output; in both functions a size of 0 or less gives empty
 * text.
 */
#include "core/base/textos.h"

QString CompletarDireita(const QString& texto, int largura)
{
    if (largura <= 0)
        return QString();
    return (texto + QString(150, QLatin1Char(' '))).left(largura);
}

QString RepetirTexto(const QString& texto, int vezes)
{
    if (vezes <= 0)
        return QString();
    return texto.repeated(vezes);
}
