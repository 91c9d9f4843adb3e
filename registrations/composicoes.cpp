/*
 * Stores, deletes and sums up compositions in KITMASTER and their items in KITPROD. Items point to
 * their composition by its code, not by its ID, which is why the code is settled on insert and
 * left out of the update. Each write runs inside Escrever with the same conflict text and repeats
 * its checks within that transaction, so a check made earlier by the caller is not relied on.
 * Refusals the user can correct are raised as RecusaCadastro with the field to return to, and
 * vanished rows as ErroSistema.
 */
#include "registrations/composicoes.h"

#include "core/banco/escrita.h"

#include <QSqlQuery>

namespace {

// Locks the composition's row for the rest of the transaction: a second
// terminal touching the same composition waits and then fails with an
// update conflict instead of passing the same checks.
void TravarComposicao(QSqlDatabase db, const QString& composicao)
{
    // Assigning CODIGO to itself changes no data; the update is there for the row lock it takes. A
    // count other than 1 means no composition has this code, so no item is stored under a missing
    // one.
    if (AlteradasNomeado(db, QStringLiteral("UPDATE KITMASTER SET CODIGO = CODIGO WHERE CODIGO = :CODIGO"),
                  {{QStringLiteral("CODIGO"), composicao}})
        != 1)
        throw ErroSistema(TextosComposicao::NaoEncontrada);
}

} // namespace

QString CodigoComposicaoFinal(const QString& digitado) { return digitado.trimmed().toUpper().left(10); }

bool CodigoComposicaoEmUso(QSqlDatabase db, const QString& codigo, int id)
{
    // Leaving out the row's own ID lets a stored composition keep its code without being reported
    // against itself. GravarComposicao passes 0 for a new one, which has no key yet.
    return ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM KITMASTER WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
               .toInt()
        > 0;
}

int GravarComposicao(QSqlDatabase db, int id, const QString& codigo, const QString& nome, const Dinheiro& valor,
                     const Dinheiro& comissao)
{
    return Escrever(db, PoliticaJuntar(TextosComposicao::Conflito), [&](ComandosEscrita&) {
        int chave = id;
        // Both statements share these three values. The insert adds ID and CODIGO, the update only
        // ID, since the parameters must match the names in each statement.
        QVariantMap p{{QStringLiteral("NOME"), nome.trimmed().left(30)},
                      {QStringLiteral("VALOT"), valor.ParaVariant()},
                      {QStringLiteral("COMISSAO"), comissao.ParaVariant()}};
        try {
            if (id <= 0) {
                const QString codigoFinal = CodigoComposicaoFinal(codigo);
                // Checked again inside the transaction; the unique key on CODIGO
                // refuses a code that another terminal stores meanwhile.
                if (CodigoComposicaoEmUso(db, codigoFinal, 0))
                    throw RecusaCadastro(TextosComposicao::CodigoEmUso, QStringLiteral("edCodigo"));
                chave = ProximoValorGerador(db, QStringLiteral("KITMASTER"), QStringLiteral("RDB$DATABASE"));
                p.insert(QStringLiteral("ID"), chave);
                p.insert(QStringLiteral("CODIGO"), codigoFinal);
                ExecutarNomeadoSemLinhas(db,
                              QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT, COMISSAO) "
                                             "VALUES (:ID, :CODIGO, :NOME, :VALOT, :COMISSAO)"),
                              p);
            } else {
                p.insert(QStringLiteral("ID"), id);
                // Deleted by another terminal since it was loaded: nothing saved.
                if (AlteradasNomeado(db, QStringLiteral("UPDATE KITMASTER SET NOME = :NOME, VALOT = :VALOT, COMISSAO = :COMISSAO "
                                                 "WHERE ID = :ID"),
                              p)
                    != 1)
                    throw ErroSistema(TextosComposicao::NaoEncontrada);
            }
        } catch (const ErroBanco& erro) {
            // This catches the race the count above cannot see: another terminal storing the same
            // code after the check. The user gets the same message and field in both cases, and
            // other database errors go on unchanged.
            if (ViolacaoUnica(erro, QStringLiteral("UQ_KITMASTER_CODIGO")))
                throw RecusaCadastro(TextosComposicao::CodigoEmUso, QStringLiteral("edCodigo"));
            throw;
        }
        return chave;
    });
}

void ExcluirComposicao(QSqlDatabase db, int id, const QString& codigo)
{
    Escrever(db, PoliticaJuntar(TextosComposicao::Conflito), [&](ComandosEscrita&) {
        // Items are found by the composition's code and the master row by its ID, so the caller
        // must pass the id and code of the same composition. Both deletes share one transaction,
        // so a failure in the second does not leave a composition stripped of its items.
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM KITPROD WHERE CODIGO = :CODIGO"), {{QStringLiteral("CODIGO"), codigo}});
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM KITMASTER WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}

QVariant NomeProdutoComposicao(QSqlDatabase db, const QString& codigo)
{
    const QVariant nome = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = :CODIGO"),
                                       {{QStringLiteral("CODIGO"), codigo.trimmed()}});
    // No row and a NULL name are kept apart: the first gives an invalid QVariant, the second a
    // valid empty text. GravarItemComposicao tests only isValid, so a product without a name can
    // still be added.
    if (!nome.isValid())
        return {};
    return nome.isNull() ? QString() : nome.toString().trimmed();
}

bool ProdutoNaComposicao(QSqlDatabase db, const QString& composicao, const QString& produto, int itemId)
{
    return ValorNomeado(db,
                        QStringLiteral("SELECT COUNT(*) AS TOTAL FROM KITPROD WHERE CODIGO = :KIT AND CODPROD = :PRODUTO "
                                       "AND ID <> :ID"),
                        {{QStringLiteral("KIT"), composicao},
                         {QStringLiteral("PRODUTO"), produto.trimmed().left(14)},
                         {QStringLiteral("ID"), itemId}})
               .toInt()
        > 0;
}

int GravarItemComposicao(QSqlDatabase db, const QString& composicao, int itemId, const QString& produto,
                         const Dinheiro& quantidade)
{
    return Escrever(db, PoliticaJuntar(TextosComposicao::Conflito), [&](ComandosEscrita&) {
        // The same trim and cut to 14 characters is used by ProdutoNaComposicao, so the duplicate
        // check compares exactly the text that is stored.
        const QString codprod = produto.trimmed().left(14);
        int chave = itemId;
        // The lock has to come before the checks. If it came after them, two terminals could both
        // find the product absent and both insert it.
        TravarComposicao(db, composicao);
        if (!NomeProdutoComposicao(db, codprod).isValid())
            throw RecusaCadastro(TextosComposicao::ProdutoNaoEncontrado, QStringLiteral("edProduto"));
        // Passing itemId leaves the edited item out of the count, so changing only its quantity is
        // not refused as a repeated product.
        if (ProdutoNaComposicao(db, composicao, codprod, itemId))
            throw RecusaCadastro(TextosComposicao::ProdutoRepetido, QStringLiteral("edProduto"));
        QVariantMap p{{QStringLiteral("CODPROD"), codprod}, {QStringLiteral("QUANT"), quantidade.ParaVariant()}};
        if (itemId > 0) {
            p.insert(QStringLiteral("ID"), itemId);
            if (AlteradasNomeado(db, QStringLiteral("UPDATE KITPROD SET CODPROD = :CODPROD, QUANT = :QUANT WHERE ID = :ID"), p) != 1)
                throw ErroSistema(TextosComposicao::ItemNaoEncontrado);
        } else {
            chave = ProximoValorGerador(db, QStringLiteral("KITPROD"), QStringLiteral("RDB$DATABASE"));
            p.insert(QStringLiteral("ID"), chave);
            p.insert(QStringLiteral("CODIGO"), composicao);
            ExecutarNomeadoSemLinhas(db,
                          QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (:ID, :CODIGO, :CODPROD, :QUANT)"),
                          p);
        }
        return chave;
    });
}

void ExcluirItemComposicao(QSqlDatabase db, int itemId)
{
    Escrever(db, PoliticaJuntar(TextosComposicao::Conflito), [&](ComandosEscrita&) {
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM KITPROD WHERE ID = :ID"), {{QStringLiteral("ID"), itemId}});
    });
}

IndicadoresComposicao LerIndicadoresComposicao(QSqlDatabase db, const QString& composicao)
{
    IndicadoresComposicao r;
    // The left join keeps items whose product no longer exists; they count as items but add 0 to
    // the cost. For example, 2 units at cost 10 plus 3 units of a missing product give 2 items and
    // a cost of 20. The outer COALESCE turns the NULL sum of an empty composition into 0.
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT COUNT(*) AS TOTAL_ITENS, COALESCE(SUM(COALESCE(KP.QUANT, 0) * "
                                                 "COALESCE(P.CUSTO, 0)), 0) AS CUSTO_TOTAL FROM KITPROD KP LEFT JOIN PRODUTOS P "
                                                 "ON P.CODIGO = KP.CODPROD WHERE KP.CODIGO = :CODIGO"),
                                  {{QStringLiteral("CODIGO"), composicao}});
    if (ProximaLinha(q)) {
        r.itens = q.value(0).toInt();
        r.custo = Dinheiro::DeVariant(q.value(1));
    }
    q.finish();
    return r;
}
