#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Dates as the program writes and reads them: "dd/mm/yy" (the short format),
// "dd/mm/yyyy" on receipts and reports, "mm/dd/yy" inside SQL literals. The
// texts are read by our own parser, independent of the machine's locale.

// Reads "d/m/yy", "dd/mm/yy", "dd/mm/yyyy" (blanks around are ignored). A year
// of one or two digits falls within 50 years of today (Relogio::Hoje): with
// today in 2025, "75" is 1975, "74" is 2074, "85" is 1985, "24" is 2024.
// Answers an invalid QDate when the text is not a date.
QDate LerData(const QString& texto);

// "dd/mm/yy" when curto, otherwise "dd/mm/yyyy"; empty for an invalid date.
QString FormatarData(const QDate& data, bool curto = true);

// The date a value read from the database holds: a DATE, the day of a
// TIMESTAMP, or a text that begins "yyyy-mm-dd". Invalid for anything else
// (null included).
QDate DataDoValor(const QVariant& valor);

// The date as a SQL literal: "mm/dd/yy" between apostrophes ('03/05/24').
// Empty for an invalid date. New code passes dates as parameters instead.
QString DataSQLLiteral(const QDate& data);
