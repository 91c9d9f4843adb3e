#include "support/apoioconsulta.h"

#include "core/dinheiro.h"

#include <QSqlRecord>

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
