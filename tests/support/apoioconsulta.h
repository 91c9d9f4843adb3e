#pragma once
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "core/banco/banco.h"

class LinhasLidas;
using DadosRelatorio = LinhasLidas;

// Statements of tests with positional parameters ("?" or ":nome", bound in
// order), on a connection or on the program's one; they throw ErroBanco.
// The program itself names its parameters (ExecutarNomeado, core/banco/banco.h).
QSqlQuery Executar(QSqlDatabase db, const QString& sql, const QVariantList& parametros = {});
QSqlQuery Executar(const QString& sql, const QVariantList& parametros = {});
// The first column of the first row, or an invalid QVariant when no row.
QVariant ValorUnico(const QString& sql, const QVariantList& parametros = {});
// What a database action failed with; "sem erro" (Tipo::Outro) when it did not.
ErroBanco FalhaBanco(const std::function<void()>& acao);

// Reading what a test's query returns as plain text, for comparing whole
// rows at once. Parameters are named (":NOME" in the text, "NOME" in the
// map), as ExecutarNomeado takes them.
namespace ApoioConsulta {

// How one column's value becomes text (the column gives its name and type).
using Formato = std::function<QString(const QVariant& valor, const QSqlField& coluna)>;

// A value as text: NULL as "null", NUMERIC columns (doubles or decimal
// texts) exactly, to four decimals without trailing zeros ("25.9"), any
// other value trimmed.
QString TextoExato(const QVariant& v, const QSqlField& coluna = QSqlField());
// The same, with dates as dd/MM/yyyy.
QString TextoComData(const QVariant& v, const QSqlField& coluna = QSqlField());
// A value as read: NULL as "null", dates as dd/MM/yyyy, NUMERIC and
// floating columns to four decimals ("250.0000"), any other value trimmed.
QString TextoLido(const QVariant& v, const QSqlField& coluna = QSqlField());

// Every row left in an executed query as "a|b|c", each column written by
// `texto`.
QStringList LinhasDe(QSqlQuery& q, const Formato& texto = TextoExato);
// Every row of a query as "a|b|c" (on the program's connection, or on db).
QStringList Linhas(const QString& sql, const QVariantMap& parametros = {}, const Formato& texto = TextoExato);
QStringList Linhas(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {},
                   const Formato& texto = TextoExato);

// Every row of a table ordered by its primary key (by every column when it
// has none), as "a|b|c": compared before and after an action, it shows that
// nothing in the table changed.
QStringList Instantaneo(const QString& tabela, QSqlDatabase db = Conexao());

// The rows of report data as "a|b|c", each value exactly as read: "null", a
// date in ISO form, or the text between brackets (blanks kept); only the
// named fields, in that order, or every field.
QStringList LinhasExatas(const DadosRelatorio& dados, const QStringList& campos = {});

} // namespace ApoioConsulta
