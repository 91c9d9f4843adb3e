/*
 * Stores and deletes rows of VENDEDOR and decides when either must be refused. Saving turns the
 * editor's values into named SQL parameters, then inserts or updates by ID; deleting first looks
 * for rows elsewhere that still refer to the professional. Both run inside Escrever, so the checks
 * and the change they guard share one transaction, and a refusal leaves it as an exception. A row
 * has two identities: ID is its key, while CODIGO is what tables such as SERVICO and FATURA refer
 * to.
 */
#include "registrations/vendedores.h"

#include "core/banco/escrita.h"

#include <QSqlQuery>

namespace {

// Trims before cutting, so leading blanks do not use up the column: "  SP " cut to 2 gives "SP",
// not two blanks.
QString Cortar(const QString& texto, int tamanho) { return texto.trimmed().left(tamanho); }

// Builds the parameters that INSERT and UPDATE share. ID and CODIGO are left to GravarVendedor,
// which adds CODIGO for a new row only. A column added here must be named in both statements too.
QVariantMap Parametros(const DadosVendedor& d)
{
    QVariantMap p;
    p.insert(QStringLiteral("NOME"), Cortar(d.nome, 30));
    p.insert(QStringLiteral("ENDERECO"), Cortar(d.endereco, 30));
    p.insert(QStringLiteral("CIDADE"), Cortar(d.cidade, 20));
    p.insert(QStringLiteral("ESTADO"), Cortar(d.estado, 2));
    p.insert(QStringLiteral("CNPJ"), Cortar(d.cpf, 20));
    p.insert(QStringLiteral("ESTADUAL"), Cortar(d.rg, 20));
    p.insert(QStringLiteral("CEP"), Cortar(d.cep, 10));
    p.insert(QStringLiteral("FONE"), Cortar(d.fone, 14));
    p.insert(QStringLiteral("VALOR"), d.valor.ParaVariant());
    p.insert(QStringLiteral("ALUGUEL"), d.aluguel.ParaVariant());
    p.insert(QStringLiteral("SALARIO"), d.salario.ParaVariant());
    p.insert(QStringLiteral("MATERIAIS"), d.materiais);
    // An invalid date is bound as a null that still carries the QDate type.
    p.insert(QStringLiteral("ADMISSAO"), d.admissao.isValid() ? QVariant(d.admissao) : QVariant(QMetaType::fromType<QDate>()));
    p.insert(QStringLiteral("TIPOAGENDA"), d.tipoAgenda);
    return p;
}

} // namespace

// Reserves nothing: two terminals may be given the same number, which is why GravarVendedor checks
// the code again. A highest code of 41 gives 42, an empty table gives 0 + 1 = 1, and gaps below
// the highest are not reused.
int ProximoCodigoVendedor(QSqlDatabase db)
{
    return ValorNomeado(db, QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 AS PROXIMO FROM VENDEDOR")).toInt();
}

// Leaving out the row with this ID lets a stored professional keep its own code; a new one passes
// 0 so that stored rows are all compared.
bool CodigoVendedorEmUso(QSqlDatabase db, int codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM VENDEDOR WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
               .toInt()
        > 0;
}

int GravarVendedor(QSqlDatabase db, int id, const DadosVendedor& dados)
{
    return Escrever(db, PoliticaJuntar(TextosVendedor::Conflito), [&](ComandosEscrita&) {
        const bool novo = id <= 0;
        QVariantMap p = Parametros(dados);
        int chave = id;
        try {
            if (novo) {
                // Checked again inside the transaction; the unique key on CODIGO
                // refuses a code that another terminal stores meanwhile.
                if (CodigoVendedorEmUso(db, dados.codigo, 0))
                    throw RecusaCadastro(TextosVendedor::CodigoEmUso, QStringLiteral("edCodigo"));
                // Taken after the code check, so a code refused there uses up no generator value.
                chave = ProximoValorGerador(db, QStringLiteral("VENDEDOR"));
                p.insert(QStringLiteral("ID"), chave);
                p.insert(QStringLiteral("CODIGO"), dados.codigo);
                ExecutarNomeadoSemLinhas(db,
                              QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CNPJ, ESTADUAL, CEP, "
                                             "VALOR, FONE, ALUGUEL, MATERIAIS, ADMISSAO, SALARIO, TIPOAGENDA) VALUES (:ID, "
                                             ":CODIGO, :NOME, :ENDERECO, :CIDADE, :ESTADO, :CNPJ, :ESTADUAL, :CEP, :VALOR, :FONE, "
                                             ":ALUGUEL, :MATERIAIS, :ADMISSAO, :SALARIO, :TIPOAGENDA)"),
                              p);
            } else {
                // CODIGO is neither bound nor named in the UPDATE, so a changed dados.codigo has
                // no effect on a stored row.
                p.insert(QStringLiteral("ID"), id);
                QSqlQuery q = ExecutarNomeado(
                    db,
                    QStringLiteral("UPDATE VENDEDOR SET NOME = :NOME, ENDERECO = :ENDERECO, CIDADE = :CIDADE, ESTADO = :ESTADO, "
                                   "CNPJ = :CNPJ, ESTADUAL = :ESTADUAL, CEP = :CEP, VALOR = :VALOR, FONE = :FONE, "
                                   "ALUGUEL = :ALUGUEL, MATERIAIS = :MATERIAIS, ADMISSAO = :ADMISSAO, SALARIO = :SALARIO, "
                                   "TIPOAGENDA = :TIPOAGENDA WHERE ID = :ID"),
                    p);
                // Must be read before finish(): an inactive query answers -1, and each update
                // would then look like a deleted row.
                const int alteradas = q.numRowsAffected();
                q.finish();
                // Deleted by another terminal since it was loaded: nothing saved.
                if (alteradas != 1)
                    throw ErroSistema(TextosVendedor::NaoEncontrado);
            }
        } catch (const ErroBanco& erro) {
            // Losing the race for a code ends in the same refusal as the check above; other
            // database errors go on unchanged.
            if (ViolacaoUnica(erro, QStringLiteral("UQ_VENDEDOR_CODIGO")))
                throw RecusaCadastro(TextosVendedor::CodigoEmUso, QStringLiteral("edCodigo"));
            throw;
        }
        return chave;
    });
}

// Runs the checks one by one and answers with the first reason found, so a professional blocked by
// several tables shows just one of them.
QString MotivoBloqueioExclusaoVendedor(QSqlDatabase db, int id)
{
    const QVariant codigoLido = ValorNomeado(db, QStringLiteral("SELECT CODIGO FROM VENDEDOR WHERE ID = :ID"),
                                             {{QStringLiteral("ID"), id}});
    if (id > 0 && ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM AGENDAMENTO WHERE FUNCIONARIO_ID = :ID"),
                               {{QStringLiteral("ID"), id}})
                      .isValid())
        return QStringLiteral("Este profissional possui agendamentos e não pode ser excluído.");
    // The checks below search by code; without a row, or with a null code, there is nothing to
    // search for.
    if (!codigoLido.isValid() || codigoLido.isNull())
        return {};
    const QVariantMap p{{QStringLiteral("CODIGO"), codigoLido.toInt()}};
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM SERVICO WHERE CODIGO = :CODIGO"), p).isValid())
        return QStringLiteral("Este profissional possui serviços registrados e não pode ser excluído.");
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM FATURA WHERE VENDEDOR = :CODIGO"), p).isValid())
        return QStringLiteral("Este profissional possui vendas registradas e não pode ser excluído.");
    QVariant mesa = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 MESA FROM CABMESA WHERE VENDEDOR = :CODIGO ORDER BY MESA"), p);
    // The items in MESA are searched only when no ticket header in CABMESA names the professional.
    if (!mesa.isValid())
        mesa = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 MESA FROM MESA WHERE FUNC = :CODIGO ORDER BY MESA"), p);
    // The ticket number is padded with zeros to four digits: 7 reads 0007.
    if (mesa.isValid())
        return QStringLiteral("Este profissional está lançado na comanda %1, ainda aberta, e não pode ser excluído.")
            .arg(mesa.toInt(), 4, 10, QLatin1Char('0'));
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM VALES WHERE CODIGO = :CODIGO"), p).isValid())
        return QStringLiteral("Este profissional possui lançamentos de débito e crédito e não pode ser excluído.");
    const QVariant cliente =
        ValorNomeado(db, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE VEDEDOR = :CODIGO ORDER BY NOME"), p);
    if (cliente.isValid())
        return QStringLiteral("Este profissional é o profissional preferido do cliente %1 e não pode ser excluído.")
            .arg(cliente.toString().trimmed());
    return {};
}

void ExcluirVendedor(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(TextosVendedor::Conflito), [&](ComandosEscrita& c) {
        // Asked inside the transaction, next to the DELETE, rather than relying on an answer the
        // screen got earlier.
        const QString motivo = MotivoBloqueioExclusaoVendedor(db, id);
        if (!motivo.isEmpty())
            throw RecusaCadastro(motivo);
        c.Alterar(QStringLiteral("DELETE FROM VENDEDOR WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}
