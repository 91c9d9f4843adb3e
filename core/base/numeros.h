#pragma once
#include <QString>

#include "core/base/dinheiro.h"

// Amounts and quantities typed by the user, read into the fixed-point type.
// The program shows numbers in Brazilian Portuguese (decimal comma), so the
// regional decimal separator is the comma; the user may type a point too.
// Each reader answers false (leaving `valor` untouched) when the text is not
// a number, and true with the value read (rounded to four decimals).
// The result of the separator rule is read as a plain decimal number with
// an optional sign: no exponent, no other characters.
//
// The comma/point rule shared by most readers:
//  - when the text holds both a comma and a point, the one whose last
//    occurrence comes later is the decimal sign; every occurrence of the
//    other is dropped;
//  - when it holds only commas or only points, they are the decimal sign;
//  - more than one decimal sign left means the text is not a number.
// So "1.500,25" and "1,500.25" read 1500.25, "1.500" reads 1.5 and
// "1.500.000" fails.

// Registration screens (products, compositions' products, clients...):
// trims, drops every "R$" (any letter case), every "%" and every blank, then
// the comma/point rule. "R$ 1.500,25" -> 1500.25; "12,5%" -> 12.5.
bool LerValorDecimal(const QString& texto, Dinheiro& valor);

// Payables, appointment editor and professionals' accounts: as
// LerValorDecimal, but "%" is not dropped (a text holding it fails).
bool LerValorSemPercentual(const QString& texto, Dinheiro& valor);

// Professionals registration (salary, default value, materials): trims; an
// empty text is valid and reads 0; then the comma/point rule. Nothing else is
// dropped, so "R$ 10" or "1 000" fail.
bool LerValorVazioZero(const QString& texto, Dinheiro& valor);

// Compositions (value, commission, quantity), the counter's items, the cash
// opening, stock corrections: trims, then the comma/point rule; no "R$" or
// blanks inside are accepted. "1.5" and "1,5" read 1.5, "1.500,25" (an
// amount as the program shows it) 1500.25.
bool LerNumeroSimples(const QString& texto, Dinheiro& valor);

// Payment screen: drops every "R$" (any case), trims, drops every point as a
// thousands separator and reads the comma as the decimal sign. Note that
// "1.5" therefore reads 15: a point is never a decimal sign here.
bool LerValorSemMilhar(const QString& texto, Dinheiro& valor);

// Client current account: trims; a text holding both a comma and a point
// drops every point and reads the comma as the decimal sign ("2.345,67" ->
// 2345.67); otherwise a comma or a point alone is the decimal sign ("12,5"
// and "12.5" -> 12.5, "2.345" -> 2.345).
bool LerValorContaCorrente(const QString& texto, Dinheiro& valor);

// The comma/point rule alone on a text already cleaned by the caller.
bool LerSeparadoresDecimais(QString texto, Dinheiro& valor);

// The largest amount or quantity the program takes from the user:
// 999.999.999,9999. Kept well below the database's NUMERIC(18,4) range so
// that the engine's own products and sums (a ticket's quantity x price is
// summed with eight decimals) never overflow; a larger value is refused
// with MensagemLimiteValor before any statement runs.
inline constexpr Dinheiro LimiteValor = Dinheiro::DeBruto(9'999'999'999'999LL);
// Whether the value's magnitude is within LimiteValor.
bool DentroDoLimite(const Dinheiro& valor);
// Whether quantity x unit price stays within LimiteValor (computed without
// overflowing).
bool ProdutoDentroDoLimite(const Dinheiro& quantidade, const Dinheiro& valor);
// "Valor acima do limite permitido (999.999.999,99)."
QString MensagemLimiteValor();
// For the rules that store a typed amount or quantity: throws
// ErroSistema(MensagemLimiteValor()) when it is beyond LimiteValor.
void ConferirLimiteValor(const Dinheiro& valor);
