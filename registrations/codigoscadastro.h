#pragma once
#include <QString>

// Integer codes of the registers (clients, suppliers, product groups): how a
// typed text becomes a code, how a code is shown, and how a search text
// names a code. No widgets and no database here.

// The text with every character that is not a digit 0-9 dropped.
QString SomenteDigitos(const QString& texto);

// The digits of a text taken alone (SomenteDigitos) read as a 32-bit
// integer: false when there are none or when they do not fit.
// "MARIA 12" -> 12; "(11) 9999-0000" -> false (too large); "MARIA" -> false.
bool InteiroDosDigitos(const QString& texto, int& valor);

// The whole trimmed text read as a 32-bit integer (an optional sign, then
// digits only). "  12 " -> 12; "12a" and "" -> false.
bool LerInteiro(const QString& texto, int& valor);

// A code shown with six digits: 12 -> "000012".
QString FormatarCodigo(int codigo);

// The code typed in a code edit: the trimmed text as an integer above 0, or
// 0 when it is not one.
int CodigoDigitado(const QString& texto);
