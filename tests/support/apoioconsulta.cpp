#include "support/apoioconsulta.h"

#include "core/banco.h"
#include "core/dinheiro.h"
#include "core/erros.h"

#include <QSqlError>
#include <QSqlRecord>

QSqlQuery Executar(QSqlDatabase db, const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroBanco::De(q.lastError());
    for (int i = 0; i < parametros.size(); ++i)
        q.bindValue(i, parametros.at(i));
    if (!q.exec())
        throw ErroBanco::De(q.lastError());
    return q;
}

QSqlQuery Executar(const QString& sql, const QVariantList& parametros) { return Executar(Conexao(), sql, parametros); }

QVariant ValorUnico(const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q = Executar(sql, parametros);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

namespace ApoioConsulta {

QString TextoExato(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("null");
    const QString t = v.toString().trimmed();
    Dinheiro d;
    if (v.typeId() == QMetaType::Double || (t.contains(QLatin1Char('.')) && Dinheiro::Ler(t, d)))
        return Dinheiro::DeVariant(v).Formatar(u"0.####").replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

QStringList LinhasDe(QSqlQuery& q, const std::function<QString(const QVariant&)>& texto)
{
    QStringList linhas;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << texto(q.value(i));
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

} // namespace ApoioConsulta
