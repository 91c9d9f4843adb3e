/*
 * Keeps the payment forms in FORMAPAGA and translates their one-letter behaviour BX to and from a
 * list index and a display name. Saving and deleting run inside Escrever and repeat their checks
 * in that transaction. A form is known by two values: its ID, which service records refer to, and
 * its code CD, which begins the text of its titles. Deletion therefore needs both, and the update
 * leaves CD alone.
 */
#include "registrations/formaspagamento.h"

#include "core/banco/escrita.h"

#include <QSqlQuery>

// The index order S, N, C is shared with LetraComportamento and NomeComportamento, so the three
// must change together. An unknown letter gives -1, which those two turn into an empty text and
// "Não definido".
int IndiceComportamento(const QString& bx)
{
    const QString letra = bx.trimmed().toUpper();
    if (letra == QLatin1String("S"))
        return 0;
    if (letra == QLatin1String("N"))
        return 1;
    if (letra == QLatin1String("C"))
        return 2;
    return -1;
}

QString LetraComportamento(int indice)
{
    switch (indice) {
    case 0: return QStringLiteral("S");
    case 1: return QStringLiteral("N");
    case 2: return QStringLiteral("C");
    default: return {};
    }
}

QString NomeComportamento(int indice)
{
    switch (indice) {
    case 0: return QStringLiteral("Baixa automática");
    case 1: return QStringLiteral("Mantém em aberto");
    case 2: return QStringLiteral("Cartão com taxas");
    default: return QStringLiteral("Não definido");
    }
}

int ProximoCodigoFormaPagamento(QSqlDatabase db)
{
    // Gaps are not reused: with codes 1, 2 and 5 stored the answer is 6. An empty table gives 1,
    // and the result can pass 99, so the caller has to check the range.
    return ValorNomeado(db, QStringLiteral("SELECT COALESCE(MAX(CD), 0) + 1 AS PROXIMO FROM FORMAPAGA")).toInt();
}

bool CodigoFormaPagamentoEmUso(QSqlDatabase db, int codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM FORMAPAGA WHERE CD = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
               .toInt()
        > 0;
}

int GravarFormaPagamento(QSqlDatabase db, int id, int codigo, const QString& nome, const QString& bx)
{
    return Escrever(db, PoliticaJuntar(TextosFormaPagamento::Conflito), [&](ComandosEscrita&) {
        int chave = id;
        // Only the name is adjusted here; bx is stored exactly as passed, so the caller supplies
        // the letter, as LetraComportamento returns it.
        QVariantMap p{{QStringLiteral("NOME"), nome.trimmed().left(20)}, {QStringLiteral("BX"), bx}};
        try {
            if (id <= 0) {
                // Checked again inside the transaction; the unique key on CD
                // refuses a code that another terminal stores meanwhile.
                if (CodigoFormaPagamentoEmUso(db, codigo, 0))
                    throw RecusaCadastro(TextosFormaPagamento::CodigoEmUso, QStringLiteral("edCodigo"));
                chave = ProximoValorGerador(db, QStringLiteral("FORMAPAGA"), QStringLiteral("RDB$DATABASE"));
                p.insert(QStringLiteral("ID"), chave);
                p.insert(QStringLiteral("CD"), codigo);
                ExecutarNomeadoSemLinhas(db,
                              QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX, VALOR, VALOR1, VALOR2) "
                                             "VALUES (:ID, :CD, :NOME, :BX, 0, 0, 0)"),
                              p);
            } else {
                p.insert(QStringLiteral("ID"), id);
                QSqlQuery q = ExecutarNomeado(db, QStringLiteral("UPDATE FORMAPAGA SET NOME = :NOME, BX = :BX WHERE ID = :ID"), p);
                // The count is read before finish, because a finished query is no longer active
                // and would report -1.
                const int alteradas = q.numRowsAffected();
                q.finish();
                // Deleted by another terminal since it was loaded: nothing saved.
                if (alteradas != 1)
                    throw ErroSistema(TextosFormaPagamento::NaoEncontrada);
            }
        } catch (const ErroBanco& erro) {
            // Another terminal may store the same CD between the check and the insert. The unique
            // key then fails the insert, and the user sees the same refusal as from the check.
            if (ViolacaoUnica(erro, QStringLiteral("UQ_FORMAPAGA_CD")))
                throw RecusaCadastro(TextosFormaPagamento::CodigoEmUso, QStringLiteral("edCodigo"));
            throw;
        }
        return chave;
    });
}

// The reasons are tried in order and the first one found is returned, so code 1 is refused without
// any query. For titles, code 5 searches for DUPLICATA starting with "05-"; the dash and the
// leading zero keep other codes from matching. Codes outside 1 to 99 skip that search.
QString MotivoBloqueioExclusaoFormaPagamento(QSqlDatabase db, int id, int codigo)
{
    if (codigo == 1)
        return TextosFormaPagamento::Reservada;
    if (ValorNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM ATENDIMENTO WHERE FORMAPAGA_ID = :ID"),
                     {{QStringLiteral("ID"), id}})
            .toInt()
        > 0)
        return TextosFormaPagamento::EmAtendimentos;
    // The sale posting writes the form's two digits and "-" at the start
    // of each title: a form with titles must stay, or its titles would be
    // counted under whatever form later takes its code.
    if (codigo >= 1 && codigo <= 99
        && ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM RECARQ WHERE DUPLICATA STARTING WITH :PREFIXO"),
                        {{QStringLiteral("PREFIXO"), QStringLiteral("%1-").arg(codigo, 2, 10, QLatin1Char('0'))}})
               .isValid())
        return TextosFormaPagamento::ComTitulos;
    return {};
}

void ExcluirFormaPagamento(QSqlDatabase db, int id, int codigo)
{
    Escrever(db, PoliticaJuntar(TextosFormaPagamento::Conflito), [&](ComandosEscrita&) {
        // The reason is looked up again inside the delete's own transaction, so records linked
        // since the caller last asked are taken into account. The exception leaves the function
        // before the DELETE runs.
        const QString motivo = MotivoBloqueioExclusaoFormaPagamento(db, id, codigo);
        if (!motivo.isEmpty())
            throw RecusaCadastro(motivo);
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM FORMAPAGA WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}
