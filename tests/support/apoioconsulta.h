#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

// Statements of tests with positional parameters ("?" or ":nome", bound in
// order), on a connection or on the program's one; they throw ErroBanco.
// The program itself names its parameters (ExecutarNomeado, core/banco.h).
QSqlQuery Executar(QSqlDatabase db, const QString& sql, const QVariantList& parametros = {});
QSqlQuery Executar(const QString& sql, const QVariantList& parametros = {});
// The first column of the first row, or an invalid QVariant when no row.
QVariant ValorUnico(const QString& sql, const QVariantList& parametros = {});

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
