/*
 * Runs the tests' SQL and turns the rows it returns into lines of text. Executar prepares, binds
 * and runs a statement, and a failure in prepare or exec leaves it as an ErroBanco, which
 * FalhaBanco catches and hands back as a value. The Linhas overloads go through ExecutarNomeado
 * instead, and LinhasDe then walks the cursor, passing each value with its field to the formatter
 * the caller chose. Instantaneo uses Linhas first to learn a stable order from the system tables
 * and then to read the whole table in it.
 */
#include "support/apoioconsulta.h"

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/relatorio/relatoriomodelo.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

QSqlQuery Executar(QSqlDatabase db, const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q(db);
    // Has to be set before prepare. The rows can then be read only once, with next().
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroBanco::De(q.lastError());
    // Position i of the list fills placeholder i, so the list must follow the order of the text.
    for (int i = 0; i < parametros.size(); ++i)
        q.bindValue(i, parametros.at(i));
    if (!q.exec())
        throw ErroBanco::De(q.lastError());
    return q;
}

QSqlQuery Executar(const QString& sql, const QVariantList& parametros) { return Executar(Conexao(), sql, parametros); }

// Only ErroBanco is turned into a result; an exception of another type passes through to the test.
ErroBanco FalhaBanco(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const ErroBanco& e) {
        return e;
    }
    return ErroBanco(QStringLiteral("sem erro"), 0, ErroBanco::Tipo::Outro);
}

QVariant ValorUnico(const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q = Executar(sql, parametros);
    QVariant v;
    // With no row, v stays invalid, while a NULL column gives a valid variant that is null. The
    // value is copied out before finish() ends the cursor.
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

namespace ApoioConsulta {

namespace {
// A NUMERIC or floating column (NUMERIC arrives as a decimal text).
bool Numerica(const QVariant& v, const QSqlField& coluna)
{
    // With the default QSqlField the column has no type, so the value's own type decides alone.
    return v.typeId() == QMetaType::Double || coluna.metaType().id() == QMetaType::Double;
}
} // namespace

QString TextoExato(const QVariant& v, const QSqlField& coluna)
{
    if (v.isNull())
        return QStringLiteral("null");
    const QString t = v.toString().trimmed();
    Dinheiro d;
    // The second test catches a decimal that arrives as text with no column type to tell: "25.90"
    // becomes "25.9". It also applies to a text column whose content Ler accepts, while "123" has
    // no dot and stays as it is.
    if (Numerica(v, coluna) || (t.contains(QLatin1Char('.')) && Dinheiro::Ler(t, d)))
        return Dinheiro::DeVariant(v).Formatar(u"0.####").replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

QString TextoComData(const QVariant& v, const QSqlField& coluna)
{
    if (!v.isNull() && v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return TextoExato(v, coluna);
}

QString TextoLido(const QVariant& v, const QSqlField& coluna)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (Numerica(v, coluna))
        return Dinheiro::DeVariant(v).ParaTexto();
    return v.toString().trimmed();
}

QStringList LinhasDe(QSqlQuery& q, const Formato& texto)
{
    QStringList linhas;
    // Reading starts after the query's current position and uses the cursor up, so a second call
    // on the same query gives an empty list.
    while (q.next()) {
        const QSqlRecord registro = q.record();
        QStringList campos;
        for (int i = 0; i < registro.count(); ++i)
            campos << texto(q.value(i), registro.field(i));
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

QStringList Linhas(const QString& sql, const QVariantMap& parametros, const Formato& texto)
{
    return Linhas(Conexao(), sql, parametros, texto);
}

QStringList Linhas(QSqlDatabase db, const QString& sql, const QVariantMap& parametros, const Formato& texto)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    const QStringList linhas = LinhasDe(q, texto);
    q.finish();
    return linhas;
}

QStringList LinhasExatas(const DadosRelatorio& dados, const QStringList& campos)
{
    const QStringList nomes = campos.isEmpty() ? dados.Campos() : campos;
    QStringList r;
    for (int i = 0; i < dados.Quantidade(); ++i) {
        QStringList c;
        for (const QString& nome : nomes) {
            const QVariant v = dados.Valor(i, nome);
            // The brackets keep a stored text "null", written "[null]", apart from a real NULL,
            // and an empty text shows as "[]".
            if (v.isNull())
                c << QStringLiteral("null");
            else if (v.typeId() == QMetaType::QDate)
                c << v.toDate().toString(Qt::ISODate);
            else
                c << QLatin1Char('[') + v.toString() + QLatin1Char(']');
        }
        r << c.join(QLatin1Char('|'));
    }
    return r;
}

QStringList Instantaneo(const QString& tabela, QSqlDatabase db)
{
    // The name goes into the text: only a plain identifier.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identificador.match(tabela).hasMatch())
        throw ErroSistema(QStringLiteral("Tabela invalida: ") + tabela);
    // Firebird keeps unquoted names in upper case, hence toUpper() in the lookups. The key columns
    // come back in upper case too and are quoted, so that a reserved word can serve as a column
    // name.
    QStringList chave;
    for (const QString& coluna :
         Linhas(db,
                QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                               "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                               "WHERE C.RDB$RELATION_NAME = :TABELA AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                               "ORDER BY S.RDB$FIELD_POSITION"),
                {{QStringLiteral("TABELA"), tabela.toUpper()}}))
        chave << QLatin1Char('"') + coluna + QLatin1Char('"');
    // ORDER BY accepts column positions counted from 1: with a blob as the second of three
    // columns, the order becomes "1, 3".
    if (chave.isEmpty()) {
        // Every column but the text blobs, by its place in "SELECT *".
        const QStringList tipos = Linhas(db,
                                         QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R "
                                                        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                                        "WHERE R.RDB$RELATION_NAME = :TABELA ORDER BY R.RDB$FIELD_POSITION"),
                                         {{QStringLiteral("TABELA"), tabela.toUpper()}});
        const QString blob = QStringLiteral("261");
        for (int i = 0; i < tipos.size(); ++i)
            if (tipos.at(i) != blob)
                chave << QString::number(i + 1);
    }
    return Linhas(db, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabela, chave.join(QStringLiteral(", "))));
}

} // namespace ApoioConsulta
