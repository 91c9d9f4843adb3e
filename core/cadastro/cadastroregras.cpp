#include "core/cadastro/cadastroregras.h"

#include <QMetaType>
#include <QSqlError>

QSqlQuery ExecutarNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroBanco::De(q.lastError());
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q.exec())
        throw ErroBanco::De(q.lastError());
    return q;
}

void ExecutarNomeadoSemLinhas(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    q.finish();
}

int AlteradasNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QString TextoAparado(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

QVariant ValorNomeado(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

QVariant InteiroNulo() { return QVariant(QMetaType::fromType<int>()); }
QVariant TextoNulo() { return QVariant(QMetaType::fromType<QString>()); }

bool ViolacaoUnica(const ErroBanco& erro, const QString& restricao)
{
    const QString texto = erro.Mensagem();
    const bool unica = erro.CodigoNativo() == -803
        || texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
    if (!unica)
        return false;
    return restricao.isEmpty() || texto.contains(restricao, Qt::CaseInsensitive);
}

void AcrescentarPesquisa(QString& sql, QVariantMap& parametros, const QString& busca, const QString& condicao,
                         const QString& campoCodigo, const LeitorCodigo& lerCodigo)
{
    if (busca.isEmpty())
        return;
    sql += QStringLiteral("AND (") + condicao;
    parametros.insert(QStringLiteral("BUSCA"), busca);
    int codigo = 0;
    if (!campoCodigo.isEmpty() && lerCodigo && lerCodigo(busca, codigo)) {
        sql += QStringLiteral(" OR ") + campoCodigo + QStringLiteral(" = :CODIGO");
        parametros.insert(QStringLiteral("CODIGO"), codigo);
    }
    sql += QStringLiteral(") ");
}
