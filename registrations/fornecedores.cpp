/*
 * Reads and writes the supplier table while keeping two rules: a code belongs to one supplier, and
 * rows that refer to a supplier by code follow it when the code changes. Saving and deleting each
 * run inside Escrever, so their checks and statements form one unit, and a refusal leaves by
 * exception. The code is tested before writing for a clear message, and the unique key in the
 * database settles the case where two terminals save at once.
 */
#include "registrations/fornecedores.h"

#include "core/banco/escrita.h"

#include <QSqlQuery>

namespace {

// Builds the values shared by INSERT and UPDATE; the caller adds ID. Texts are trimmed before
// being cut, so outer spaces do not use up the column width: " sp " becomes SP. Some columns have
// names unlike their fields: celular goes to FAX, inscricao to ESTADUAL and documento to CNPJ.
QVariantMap Parametros(const DadosFornecedor& d)
{
    QVariantMap p;
    p.insert(QStringLiteral("CODIGO"), d.codigo);
    p.insert(QStringLiteral("NOME"), d.nome.trimmed().left(40));
    p.insert(QStringLiteral("ENDERECO"), d.endereco.trimmed().left(40));
    p.insert(QStringLiteral("CIDADE"), d.cidade.trimmed().left(20));
    p.insert(QStringLiteral("ESTADO"), d.uf.trimmed().toUpper().left(2));
    p.insert(QStringLiteral("CEP"), d.cep.trimmed().left(9));
    p.insert(QStringLiteral("FONE"), d.telefone.trimmed().left(18));
    p.insert(QStringLiteral("FAX"), d.celular.trimmed().left(18));
    p.insert(QStringLiteral("ESTADUAL"), d.inscricao.trimmed().left(18));
    p.insert(QStringLiteral("OPERADOR"), d.operador.left(20));
    p.insert(QStringLiteral("CNPJ"), d.documento.trimmed().left(20));
    return p;
}

} // namespace

// An empty table gives 1, because COALESCE turns the null maximum into 0; with 57 as the highest
// code the answer is 58, and gaps below are not reused. Nothing is reserved, so two terminals can
// be offered the same number.
int ProximoCodigoFornecedor(QSqlDatabase db)
{
    return ValorNomeado(db, QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 AS PROXIMO FROM FORNECEDOR")).toInt();
}

// The row with the given id is left out, so a supplier does not collide with itself.
bool CodigoFornecedorEmUso(QSqlDatabase db, int codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM FORNECEDOR WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
               .toInt()
        > 0;
}

int GravarFornecedor(QSqlDatabase db, int id, const DadosFornecedor& dados)
{
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        const bool novo = id <= 0;
        // The key is taken before the insert because it is also the return value. Being new, it
        // excludes no existing row from the code check that follows.
        const int chave = novo ? ProximoValorGerador(db, QStringLiteral("FORNECEDOR")) : id;
        if (CodigoFornecedorEmUso(db, dados.codigo, chave))
            throw RecusaCadastro(TextosFornecedor::CodigoEmUso, QStringLiteral("edCodigo"));
        QVariantMap p = Parametros(dados);
        p.insert(QStringLiteral("ID"), chave);
        try {
            if (novo) {
                ExecutarNomeadoSemLinhas(db,
                              QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, FAX, "
                                             "ESTADUAL, OPERADOR, CNPJ) VALUES (:ID, :CODIGO, :NOME, :ENDERECO, :CIDADE, :ESTADO, "
                                             ":CEP, :FONE, :FAX, :ESTADUAL, :OPERADOR, :CNPJ)"),
                              p);
            } else {
                // The old code has to be read before the UPDATE overwrites it. An invalid QVariant
                // means there is no such row, while a valid but null one means a row without a
                // code; the two are treated differently below.
                const QVariant anterior = ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM FORNECEDOR WHERE ID = :ID"),
                                                       {{QStringLiteral("ID"), chave}});
                if (!anterior.isValid())
                    throw ErroSistema(TextosFornecedor::NaoEncontrado);
                QSqlQuery q = ExecutarNomeado(db,
                                              QStringLiteral("UPDATE FORNECEDOR SET CODIGO = :CODIGO, NOME = :NOME, "
                                                             "ENDERECO = :ENDERECO, CIDADE = :CIDADE, ESTADO = :ESTADO, CEP = :CEP, "
                                                             "FONE = :FONE, FAX = :FAX, ESTADUAL = :ESTADUAL, OPERADOR = :OPERADOR, "
                                                             "CNPJ = :CNPJ WHERE ID = :ID"),
                                              p);
                // Read before finish() releases the statement. Any count other than 1 means the
                // row is no longer there to update.
                const int alteradas = q.numRowsAffected();
                q.finish();
                if (alteradas != 1)
                    throw ErroSistema(TextosFornecedor::NaoEncontrado);
                // Products and payables refer to the supplier by its code: they
                // follow it.
                if (!anterior.isNull() && anterior.toInt() != dados.codigo) {
                    // When code 12 becomes 30, products and payables that carry 12 receive 30. An
                    // old code that was null has no references to move and does not get here.
                    const QVariantMap troca{{QStringLiteral("NOVO_CODIGO"), dados.codigo},
                                            {QStringLiteral("CODIGO_ANTIGO"), anterior.toInt()}};
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE PRODUTOS SET FORNECEDOR = :NOVO_CODIGO WHERE FORNECEDOR = :CODIGO_ANTIGO"),
                                  troca);
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE PAGARQ SET CODIGO = :NOVO_CODIGO WHERE CODIGO = :CODIGO_ANTIGO"), troca);
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE PAGFIC SET CODIGO = :NOVO_CODIGO WHERE CODIGO = :CODIGO_ANTIGO"), troca);
                }
            }
        } catch (const ErroBanco& erro) {
            // Only a violation of this particular key means a duplicate code; any other database
            // error goes on unchanged.
            if (ViolacaoUnica(erro, QStringLiteral("UQ_FORNECEDOR_CODIGO")))
                throw RecusaCadastro(TextosFornecedor::CodigoEmUso, QStringLiteral("edCodigo"));
            throw;
        }
        return chave;
    });
}

QString MotivoBloqueioExclusaoFornecedor(QSqlDatabase db, int id)
{
    const QVariant codigo =
        ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM FORNECEDOR WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    // Without a supplier or without a code, nothing can refer to it, so there is no reason to
    // refuse.
    if (!codigo.isValid() || codigo.isNull())
        return {};
    const QVariantMap p{{QStringLiteral("CODIGO"), codigo.toInt()}};
    // One matching row is enough, and a valid result means that it exists. Payables are tested
    // before products, so a supplier with both gets the payables message.
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM PAGARQ WHERE CODIGO = :CODIGO"), p).isValid()
        || ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM PAGFIC WHERE CODIGO = :CODIGO"), p).isValid())
        return QStringLiteral("Este fornecedor possui contas a pagar e não pode ser excluído.");
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE FORNECEDOR = :CODIGO"), p).isValid())
        return QStringLiteral("Este fornecedor está sendo usado por produtos e não pode ser excluído.");
    return {};
}

void ExcluirFornecedor(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita&) {
        // Asked inside the same transaction as the DELETE, so the deletion does not depend on an
        // earlier answer that may be out of date.
        const QString motivo = MotivoBloqueioExclusaoFornecedor(db, id);
        if (!motivo.isEmpty())
            throw RecusaCadastro(motivo);
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM FORNECEDOR WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}
