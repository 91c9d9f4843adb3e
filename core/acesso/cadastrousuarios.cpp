/*
 * Stores and deletes the users of table QUIRVEL while keeping names unique and at least one
 * manager in the table. GravarUsuario and ExcluirUsuario each do their work inside one Escrever
 * call, and checks that depend on the stored rows are made again there. NomeUsuarioDuplicado and
 * OutroGerente only read, so a form can use them for an early message, but their answer may be out
 * of date a moment later. What finally decides is the row lock of TravarOutroGerente and the
 * unique index on the name.
 */
#include "core/acesso/cadastrousuarios.h"

#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/acesso/senha.h"
#include "core/base/sessao.h"
#include "core/cadastro/cadastroregras.h"

#include <QSqlQuery>

namespace {

// The flag columns hold these letters, and the queries here look for managers with MASTER = 'S'.
QString Sinal(bool s) { return s ? QStringLiteral("S") : QStringLiteral("N"); }

// The stored row of the user is a manager now (inside the transaction).
bool GerenteArmazenado(QSqlDatabase db, int id)
{
    // An id without a row gives an invalid value and counts as no manager, so no lock is tried for
    // it.
    const QVariant master =
        ValorNomeado(db, QStringLiteral("SELECT MASTER FROM QUIRVEL WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    return master.isValid() && master.toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

// Locks another manager's row for the rest of the transaction, so that a
// second terminal taking away that manager at the same moment conflicts.
// False when there is no other manager.
bool TravarOutroGerente(QSqlDatabase db, int id)
{
    // Setting MASTER to itself changes no data but makes this transaction the writer of that row.
    // One other manager is enough, hence FIRST 1. Without one the subquery is null, no row matches
    // and the count is 0.
    return AlteradasNomeado(db,
                     QStringLiteral("UPDATE QUIRVEL SET MASTER = MASTER WHERE ID = (SELECT FIRST 1 ID FROM QUIRVEL "
                                    "WHERE MASTER = 'S' AND ID <> :ID)"),
                     {{QStringLiteral("ID"), id}})
        > 0;
}

} // namespace

bool NomeUsuarioDuplicado(QSqlDatabase db, const QString& nome, int id)
{
    // Both sides are trimmed and upper-cased, so " ana " is found as "ANA". The user's own id is
    // left out, otherwise saving under an unchanged name would be refused.
    return ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM QUIRVEL WHERE UPPER(TRIM(NOME)) = :NOME AND ID <> :ID"),
                        {{QStringLiteral("NOME"), nome.trimmed().toUpper()}, {QStringLiteral("ID"), id}})
        .isValid();
}

bool OutroGerente(QSqlDatabase db, int id)
{
    // A plain read that locks nothing. Inside a write use TravarOutroGerente, or two terminals
    // could each see the other's manager and remove both.
    return ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM QUIRVEL WHERE MASTER = 'S' AND ID <> :ID"),
                        {{QStringLiteral("ID"), id}})
        .isValid();
}

int GravarUsuario(QSqlDatabase db, int id, const DadosUsuario& dados)
{
    return Escrever(db, PoliticaJuntar(TextosUsuario::Conflito), [&](ComandosEscrita&) {
        // RECEBER, ESTOQUE and PAGAR repeat three bits of CHAVE and must be written together with
        // it. A chave of 40 (8 + 32) gives RECEBER "S", ESTOQUE "S" and PAGAR "N".
        QVariantMap p{{QStringLiteral("NOME"), dados.nome.trimmed().toUpper()},
                      {QStringLiteral("MASTER"), Sinal(dados.gerente)},
                      {QStringLiteral("RECEBER"), Sinal((dados.chave & DireitoReceber) != 0)},
                      {QStringLiteral("ESTOQUE"), Sinal((dados.chave & DireitoEstoque) != 0)},
                      {QStringLiteral("PAGAR"), Sinal((dados.chave & DireitoPagar) != 0)},
                      {QStringLiteral("CHAVE"), dados.chave}};
        int chave = id;
        try {
            if (NomeUsuarioDuplicado(db, dados.nome, id > 0 ? id : 0))
                throw RecusaCadastro(TextosUsuario::NomeDuplicado, QStringLiteral("edNome"));
            if (id <= 0) {
                // Generator values are not given back on rollback, so a failed insert may leave a
                // gap in the keys.
                chave = ProximoValorGerador(db, QStringLiteral("QUIRVEL"));
                p.insert(QStringLiteral("ID"), chave);
                p.insert(QStringLiteral("SENHA"), ProtegerSenha(dados.senha));
                QSqlQuery q = ExecutarNomeado(db,
                                              QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, RECEBER, ESTOQUE, PAGAR, "
                                                             "CHAVE) VALUES (:ID, :NOME, :SENHA, :MASTER, :RECEBER, :ESTOQUE, "
                                                             ":PAGAR, :CHAVE)"),
                                              p);
                q.finish();
            } else {
                // The tests run from left to right, so the lock is taken only when a stored
                // manager is about to become an employee. Other saves lock no second row.
                if (!dados.gerente && GerenteArmazenado(db, id) && !TravarOutroGerente(db, id))
                    throw RecusaCadastro(TextosUsuario::UltimoGerenteRebaixar, QStringLiteral("rgTipoAcesso"));
                p.insert(QStringLiteral("ID"), id);
                QString sql = QStringLiteral("UPDATE QUIRVEL SET NOME = :NOME, MASTER = :MASTER, RECEBER = :RECEBER, "
                                             "ESTOQUE = :ESTOQUE, PAGAR = :PAGAR, CHAVE = :CHAVE");
                // A blank password leaves SENHA out of the statement. The column text and its
                // parameter are added together, so the two always match.
                if (!dados.senha.trimmed().isEmpty()) {
                    sql += QStringLiteral(", SENHA = :SENHA");
                    p.insert(QStringLiteral("SENHA"), ProtegerSenha(dados.senha));
                }
                sql += QStringLiteral(" WHERE ID = :ID");
                // Deleted by another terminal since it was loaded: nothing saved.
                if (AlteradasNomeado(db, sql, p) != 1)
                    throw ErroSistema(TextosUsuario::ExcluidoMeioTempo);
            }
        } catch (const ErroBanco& erro) {
            // The check above cannot see a name that another terminal has not committed yet. The
            // index catches it, and the user gets the same refusal on the same field.
            if (ViolacaoUnica(erro, QStringLiteral("UQ_QUIRVEL_NOME")))
                throw RecusaCadastro(TextosUsuario::NomeDuplicado, QStringLiteral("edNome"));
            throw;
        }
        return chave;
    });
}

void ExcluirUsuario(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(TextosUsuario::Conflito), [&](ComandosEscrita&) {
        // Same order as in a demotion: the lock on another manager comes before the DELETE, and an
        // employee is deleted without it.
        if (GerenteArmazenado(db, id) && !TravarOutroGerente(db, id))
            throw RecusaCadastro(TextosUsuario::UltimoGerenteExcluir);
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("DELETE FROM QUIRVEL WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        q.finish();
    });
}
