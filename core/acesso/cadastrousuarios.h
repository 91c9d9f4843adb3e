#pragma once
#include <QSqlDatabase>
#include <QString>

// Rules of the users maintenance (table QUIRVEL): unique names without
// regard to case and blanks, and always at least one manager. Each function
// takes the connection (a terminal), so two terminals can be raced in tests.

namespace TextosUsuario {
inline const QString NomeDuplicado = QStringLiteral("Já existe um usuário com esse nome.");
inline const QString NaoEncontrado = QStringLiteral("O usuário selecionado não foi encontrado.");
inline const QString UltimoGerenteRebaixar =
    QStringLiteral("Este é o último usuário de gerência e não pode ser rebaixado.");
inline const QString UltimoGerenteExcluir =
    QStringLiteral("Este é o último usuário de gerência e não pode ser excluído.");
inline const QString ExcluidoMeioTempo =
    QStringLiteral("O usuário não foi salvo: ele foi excluído em outro terminal depois de aberto nesta tela.");
inline const QString Conflito = QStringLiteral("Os usuários foram alterados em outro terminal ao mesmo tempo. "
                                               "Nada foi gravado; atualize a lista e repita a operação.");
} // namespace TextosUsuario

// The user as the editor holds it.
struct DadosUsuario {
    QString nome;      // stored trimmed and upper-cased
    QString senha;     // as typed; empty keeps the stored password (stored users)
    bool gerente = false;
    int chave = 0;     // permission bits
};

// "SELECT FIRST 1 ID FROM QUIRVEL WHERE UPPER(TRIM(NOME)) = :NOME AND ID <> :ID".
bool NomeUsuarioDuplicado(QSqlDatabase db, const QString& nome, int id);

// "SELECT FIRST 1 ID FROM QUIRVEL WHERE MASTER = 'S' AND ID <> :ID".
bool OutroGerente(QSqlDatabase db, int id);

// Stores a user in one transaction (joins one already active).
//  id = 0: a new user; key from the generator QUIRVEL; the password is
//    stored by ProtegerSenha.
//  id > 0: the stored user; SENHA changes only when a password was typed.
//    When a manager becomes an employee, another manager's row is locked in
//    the same transaction: two terminals demoting the last two managers at
//    the same moment never both succeed (the second gets the conflict text,
//    or the last-manager refusal when it starts after the first's commit).
// A taken name raises RecusaCadastro (field "edNome"), also when another
// terminal stored it first (unique index); demoting the last manager raises
// RecusaCadastro (field "rgTipoAcesso"); a user deleted meanwhile raises
// ErroSistema (ExcluidoMeioTempo): no row changed is never success.
// Answers the key.
int GravarUsuario(QSqlDatabase db, int id, const DadosUsuario& dados);

// Deletes a user in one transaction (joins one already active). Deleting the
// last manager raises RecusaCadastro; another manager's row is locked as in
// GravarUsuario.
void ExcluirUsuario(QSqlDatabase db, int id);
