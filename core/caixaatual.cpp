#include "core/caixaatual.h"

#include <QSqlQuery>

int CaixaAtual(QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 CAIXA FROM CONTCAIXA ORDER BY ID DESC"));
    int caixa = 0;
    if (q.next() && !q.value(0).isNull())
        caixa = q.value(0).toInt();
    q.finish();
    return caixa > 0 ? caixa : 0;
}
