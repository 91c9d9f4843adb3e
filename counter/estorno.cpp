/*
 * Counts or removes the rows that one sale number ties together across four tables. The count is a
 * single read; the removal runs its four deletes as one write through Escrever and answers the
 * same struct, filled with the rows each step took out.
 */
#include "counter/estorno.h"

#include "core/banco/escrita.h"
#include "core/estoque/livroestoque.h"

#include <QSqlQuery>

ContagemVenda ContarVenda(int venda, QSqlDatabase db)
{
    // RDB$DATABASE holds exactly one row in Firebird, so the four independent counts come back as
    // a single row even when each of them is zero.
    QSqlQuery q = ExecutarNomeado(
        db,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM ESTFIC E WHERE E.NFISCAL = :VENDA) AS ESTOQUE, (SELECT COUNT(*) "
                       "FROM RECARQ R WHERE R.NFISCAL = :VENDA) AS RECEBER, (SELECT COUNT(*) FROM FATURA F WHERE "
                       "F.NOTA = :VENDA) AS FATURA, (SELECT COUNT(*) FROM SERVICO S WHERE S.CONTROLE = :VENDA) AS "
                       "SERVICOS FROM RDB$DATABASE"),
        {{QStringLiteral("VENDA"), venda}});
    ContagemVenda c;
    if (ProximaLinha(q)) {
        c.estoque = q.value(0).toInt();
        c.receber = q.value(1).toInt();
        c.fatura = q.value(2).toInt();
        c.servicos = q.value(3).toInt();
    }
    return c;
}

ContagemVenda EstornarVenda(int venda, QSqlDatabase db)
{
    PoliticaEscrita politica;
    politica.seOutra = SeOutraTransacao::Recusar;
    politica.textoRecusa = TextoOutraOperacao(QStringLiteral("estornar a venda"));
    politica.mensagemConflito =
        QStringLiteral("A venda está sendo alterada por outro terminal. Tente novamente em instantes.");
    return Escrever(db, politica, [venda](ComandosEscrita& c) {
        const QVariantMap v{{QStringLiteral("VENDA"), venda}};
        ContagemVenda r;
        r.receber = c.Alterar(QStringLiteral("DELETE FROM RECARQ WHERE NFISCAL = :VENDA"), v);
        r.estoque = LivroEstoque::EstornarVenda(c, venda);
        r.fatura = c.Alterar(QStringLiteral("DELETE FROM FATURA WHERE NOTA = :VENDA"), v);
        r.servicos = c.Alterar(QStringLiteral("DELETE FROM SERVICO WHERE CONTROLE = :VENDA"), v);
        // Zero means that no step matched anything, as when the same sale is reversed a second
        // time. Throwing from inside the lambda turns that into an error for the caller instead of
        // a count of zeros.
        if (r.Total() == 0)
            throw ErroSistema(QStringLiteral("A venda %1 não foi localizada: outro terminal pode tê-la estornado.").arg(venda));
        return r;
    });
}
