/*
 * Turns text typed in code fields or search boxes into int codes, and codes back into text. The
 * parsers share LerDigitos, which accumulates in 64 bits so a number too large for an int is
 * noticed instead of wrapping. They report failure by returning false and leave the output
 * argument untouched.
 */
#include "registrations/codigoscadastro.h"

#include <limits>

QString SomenteDigitos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r.append(c);
    return r;
}

namespace {

// A run of ASCII digits as a non-negative 32-bit integer.
bool LerDigitos(const QString& digitos, qint64& valor)
{
    if (digitos.isEmpty())
        return false;
    qint64 v = 0;
    for (const QChar c : digitos) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // The limit is one above the int maximum, 2147483648, so that LerInteiro can still negate
        // it into the int minimum; InteiroDosDigitos rejects that extra value itself. Stopping
        // here also keeps v from overflowing on long texts.
        if (v > std::numeric_limits<int>::max() + qint64(1))
            return false;
    }
    valor = v;
    return true;
}

} // namespace

bool InteiroDosDigitos(const QString& texto, int& valor)
{
    qint64 v = 0;
    if (!LerDigitos(SomenteDigitos(texto), v) || v > std::numeric_limits<int>::max())
        return false;
    valor = static_cast<int>(v);
    return true;
}

bool LerInteiro(const QString& texto, int& valor)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.at(0) == QLatin1Char('-');
        t.remove(0, 1);
    }
    qint64 v = 0;
    if (!LerDigitos(t, v))
        return false;
    if (negativo)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    valor = static_cast<int>(v);
    return true;
}

QString FormatarCodigo(int codigo) { return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')); }

int CodigoDigitado(const QString& texto)
{
    int v = 0;
    return LerInteiro(texto, v) && v > 0 ? v : 0;
}
