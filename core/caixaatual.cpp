/*
 * Finds the open cash register in the CONTCAIXA row with the highest ID, either just reading it or
 * also locking that row for a write.
 */
#include "core/caixaatual.h"

#include "core/escrita.h"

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

int SegurarCaixaAberto(ComandosEscrita& c, const QString& mensagemFechado)
{
    QSqlQuery& q = c.Rodar(QStringLiteral("SELECT FIRST 1 ID, COALESCE(CAIXA,0) CAIXA FROM CONTCAIXA ORDER BY ID DESC"));
    int controle = 0;
    int caixa = 0;
    if (q.next()) {
        controle = q.value(0).isNull() ? 0 : q.value(0).toInt();
        caixa = q.value(1).isNull() ? 0 : q.value(1).toInt();
    }
    q.finish();
    if (caixa <= 0)
        throw ErroSistema(mensagemFechado);
    // An update that changes nothing locks the row; if its number changed after the read, no row
    // matches and the register is refused as closed.
    if (c.Alterar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA=CAIXA WHERE ID=:ID AND CAIXA=:CAIXA"),
                  {{QStringLiteral("ID"), controle}, {QStringLiteral("CAIXA"), caixa}})
        != 1)
        throw ErroSistema(mensagemFechado);
    return caixa;
}
