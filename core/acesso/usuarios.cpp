/*
 * Finds a user by name and password and applies the delay after wrong passwords around that
 * search. ConferirAcesso is the full path; BuscarUsuario alone neither reads nor changes the
 * failure count.
 */
#include "core/acesso/usuarios.h"

#include "core/banco/banco.h"
#include "core/acesso/senha.h"
#include "core/acesso/tentativas.h"

#include <QSqlQuery>

std::optional<UsuarioEncontrado> BuscarUsuario(const QString& nome, const QString& senha)
{
    QSqlQuery q = ExecutarNomeado(Conexao(),
                                  QStringLiteral("SELECT ID, NOME, SENHA, MASTER, RECEBER, ESTOQUE, PAGAR, CHAVE FROM QUIRVEL "
                                                 "WHERE UPPER(TRIM(COALESCE(NOME, ''))) = :NOME ORDER BY ID"),
                                  {{QStringLiteral("NOME"), nome.trimmed().toUpper()}});
    std::optional<UsuarioEncontrado> achado;
    QString senhaArmazenada;
    bool conferiuHash = false;
    // Several rows may share a name; they are tried in ID order and the first whose password
    // matches wins.
    while (ProximaLinha(q)) {
        senhaArmazenada = q.value(2).toString();
        conferiuHash = conferiuHash || SenhaProtegida(senhaArmazenada);
        if (!ConferirSenha(senha, senhaArmazenada))
            continue;
        UsuarioEncontrado u;
        u.id = q.value(0).toInt();
        u.nome = q.value(1).toString();
        u.master = q.value(3).toString().trimmed();
        u.receber = q.value(4).toString().trimmed();
        u.estoque = q.value(5).toString().trimmed();
        u.pagar = q.value(6).toString().trimmed();
        u.chave = q.value(7).toInt();
        achado = u;
        break;
    }
    q.finish();
    if (!conferiuHash)
        ConferirSenhaFicticia(senha);
    // The loop breaks on a match, so senhaArmazenada still holds the matching row's text here. The
    // rewrite uses the ID, leaving other users of the same name untouched.
    if (achado && !SenhaProtegida(senhaArmazenada))
        ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("UPDATE QUIRVEL SET SENHA = :SENHA WHERE ID = :ID"),
                                 {{QStringLiteral("SENHA"), ProtegerSenha(senha)}, {QStringLiteral("ID"), achado->id}});
    return achado;
}

ResultadoAcesso ConferirAcesso(const QString& nome, const QString& senha)
{
    ResultadoAcesso r;
    // The wait comes before the search. While it runs, the call returns without a user and without
    // counting a failure, so retrying early does not lengthen it.
    r.espera = TentativasAcesso::SegundosRestantes(Conexao(), nome);
    if (r.espera > 0)
        return r;
    r.usuario = BuscarUsuario(nome, senha);
    if (r.usuario)
        TentativasAcesso::Zerar(Conexao(), nome);
    else
        TentativasAcesso::RegistrarFalha(Conexao(), nome);
    return r;
}
