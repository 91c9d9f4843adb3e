/*
 * Queries and writes the rows of TIPOS, with PRODUTOS.CLASSE kept in step by code rather than by
 * row ID. Both writes run inside Escrever and use the small queries as checks in the same
 * transaction. A refusal the user can correct leaves as RecusaCadastro, a vanished row as
 * ErroSistema.
 */
#include "registrations/grupos.h"

#include "core/banco/escrita.h"

#include <QSqlQuery>

// Nothing is reserved, so two terminals may get the same number until one saves. Codes 3 and 7
// give 8, leaving the gap; an empty table gives 1.
int ProximoCodigoGrupo(QSqlDatabase db)
{
    return ValorNomeado(db, QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 AS PROXIMO FROM TIPOS")).toInt();
}

bool CodigoGrupoEmUso(QSqlDatabase db, int codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM TIPOS WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
               .toInt()
        > 0;
}

int ProdutosDoGrupo(QSqlDatabase db, int codigo)
{
    return ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM PRODUTOS WHERE CLASSE = :CODIGO"),
                        {{QStringLiteral("CODIGO"), codigo}})
        .toInt();
}

int GravarGrupo(QSqlDatabase db, int id, int codigo, const QString& nome)
{
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        const bool novo = id <= 0;
        // The key is settled before the check, which needs an ID to leave out of its search.
        const int chave = novo ? ProximoValorGerador(db, QStringLiteral("TIPOS")) : id;
        if (CodigoGrupoEmUso(db, codigo, chave))
            throw RecusaCadastro(TextosGrupo::CodigoEmUso, QStringLiteral("edCodigo"));
        const QVariantMap p{{QStringLiteral("ID"), chave},
                            {QStringLiteral("CODIGO"), codigo},
                            {QStringLiteral("NOME"), nome.trimmed().left(20)}};
        try {
            if (novo) {
                ExecutarNomeadoSemLinhas(db, QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME, QUANT, VALOR) VALUES (:ID, :CODIGO, :NOME, 0, 0)"), p);
            } else {
                // Read before the UPDATE overwrites it. An invalid value means no row, a null one
                // a row without a code.
                const QVariant anterior =
                    ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM TIPOS WHERE ID = :ID"), {{QStringLiteral("ID"), chave}});
                if (!anterior.isValid())
                    throw ErroSistema(TextosGrupo::NaoEncontrado);
                QSqlQuery q = ExecutarNomeado(db, QStringLiteral("UPDATE TIPOS SET CODIGO = :CODIGO, NOME = :NOME WHERE ID = :ID"), p);
                const int alteradas = q.numRowsAffected();
                q.finish();
                if (alteradas != 1)
                    throw ErroSistema(TextosGrupo::NaoEncontrado);
                // Going from 5 to 9 moves the products with CLASSE 5 to 9; a null old code has
                // none to move.
                if (!anterior.isNull() && anterior.toInt() != codigo)
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE PRODUTOS SET CLASSE = :NOVO_CODIGO WHERE CLASSE = :CODIGO_ANTIGO"),
                                  {{QStringLiteral("NOVO_CODIGO"), codigo}, {QStringLiteral("CODIGO_ANTIGO"), anterior.toInt()}});
            }
        } catch (const ErroBanco& erro) {
            if (ViolacaoUnica(erro, QStringLiteral("UQ_TIPOS_CODIGO")))
                throw RecusaCadastro(TextosGrupo::CodigoEmUso, QStringLiteral("edCodigo"));
            throw;
        }
        return chave;
    });
}

void ExcluirGrupo(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        const QVariant codigo = ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM TIPOS WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        // A missing group or a null code skips the check; for a missing group the DELETE then
        // removes nothing and raises no error.
        if (codigo.isValid() && !codigo.isNull() && ProdutosDoGrupo(db, codigo.toInt()) > 0)
            throw RecusaCadastro(TextosGrupo::EmUso);
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM TIPOS WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}
