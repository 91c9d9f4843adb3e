#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Reading the rows a test's query returns as plain text, for comparing
// whole rows at once.
namespace ApoioConsulta {

// A value as text: NULL as "null", NUMERIC columns (doubles or decimal
// texts) exactly, to four decimals without trailing zeros ("25.9"), any
// other value trimmed.
QString TextoExato(const QVariant& v);

// Every row left in an executed query as "a|b|c", each column written by
// `texto`.
QStringList LinhasDe(QSqlQuery& q, const std::function<QString(const QVariant&)>& texto = TextoExato);

} // namespace ApoioConsulta
