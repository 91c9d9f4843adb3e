#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "core/banco.h"
#include "core/erros.h"

// Pieces shared by the rules of the registration screens (no widgets here,
// so the rules run in tests on any connection).

// A refusal of a save or a deletion found while writing (a taken code, a
// record still in use). The screen rolls its transaction back first, then
// shows the text as a warning and focuses the field named by `campo` (the
// objectName of an editor control; empty for none).
class RecusaCadastro : public ErroSistema
{
public:
    explicit RecusaCadastro(const QString& mensagem, const QString& campo = QString())
        : ErroSistema(mensagem), FCampo(campo) {}
    const QString& Campo() const { return FCampo; }

private:
    QString FCampo;
};

// Runs a statement whose parameters are named (":NOME"); each name may occur
// more than once. Throws ErroBanco. The answer is positioned before its
// first row; call finish() once the rows are read.
QSqlQuery ExecutarNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// Runs a named-parameter statement whose rows (if any) nobody reads.
void ExecutarNomeadoSemLinhas(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// Runs a named-parameter UPDATE or DELETE and answers how many rows it changed.
int AlteradasNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// A column's text without surrounding blanks; empty for NULL.
QString TextoAparado(const QVariant& v);

// The first column of the first row of a named-parameter query, or an
// invalid QVariant when there is no row.
QVariant ValorNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

// A null value of an integer column (a combo with no code chosen).
QVariant InteiroNulo();
// A null value of a text column.
QVariant TextoNulo();

// Whether a database error is the violation of a unique key or primary key
// (Firebird's -803), optionally of a named constraint.
bool ViolacaoUnica(const ErroBanco& erro, const QString& restricao = QString());

// Reads a search text as a record's code; the screens differ in what they
// take for one (LerInteiro, InteiroDosDigitos, LerInteiroSimples).
using LeitorCodigo = std::function<bool(const QString&, int&)>;

// Appends the search of a list to its SELECT: "AND (<condicao> OR
// <campoCodigo> = :CODIGO) ", the code compared only when `lerCodigo` reads
// the search text as one (no `campoCodigo`: never). The text itself goes in
// :BUSCA for `condicao`. Nothing for an empty search.
void AcrescentarPesquisa(QString& sql, QVariantMap& parametros, const QString& busca, const QString& condicao,
                         const QString& campoCodigo = QString(), const LeitorCodigo& lerCodigo = {});
