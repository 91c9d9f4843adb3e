// QuirvelPreparar: used by the set-up script to create a new database from
// the schema, bring an existing one up to date, grant the program's database
// user its rights on it, and create the first manager. Not part of the
// program. Steps given together run in this order:
//
//   QuirvelPreparar --banco <database> --criar-se-ausente     (as SYSDBA)
//   QuirvelPreparar --banco <database> --atualizar            (as SYSDBA)
//   QuirvelPreparar --banco <database> --conceder <USUARIO>   (as SYSDBA)
//   QuirvelPreparar --banco <database> --gerente <NOME>       (as the program's
//                                                             user; password on stdin)
//
// The SYSDBA password comes from the administrator's file (root only), the
// program's user from the installation settings; --configuracao <file> and
// --administrador <file> point at other files.
//
// Exit codes: 0 done, 1 failure, 3 the users table already has users.
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/esquema.h"
#include "core/acesso/senha.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

namespace {
QString CaminhoArquivo(const QString& banco)
{
    // "<address>:<path>" or a path; the server here is this machine.
    const int doisPontos = banco.indexOf(QLatin1Char(':'));
    return doisPontos > 0 ? banco.mid(doisPontos + 1) : banco;
}

int Falha(const QString& texto)
{
    QTextStream(stderr) << texto << Qt::endl;
    return 1;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto valor = [&](const char* opcao) {
        const int i = args.indexOf(QLatin1String(opcao));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    const QString banco = valor("--banco");
    if (banco.isEmpty())
        return Falha(QStringLiteral("uso: QuirvelPreparar --banco <banco> [--criar-se-ausente] [--atualizar] "
                                    "[--conceder <USUARIO>] [--gerente <NOME>]"));
    if (!valor("--configuracao").isEmpty())
        Caminhos::DefinirArquivoInstalacao(valor("--configuracao"));
    if (!valor("--administrador").isEmpty())
        Caminhos::DefinirArquivoAdministrador(valor("--administrador"));

    bool fez = false;
    try {
        if (args.contains(QStringLiteral("--criar-se-ausente"))) {
            fez = true;
            if (QFileInfo::exists(CaminhoArquivo(banco))) {
                QTextStream(stdout) << "O banco de dados ja existe: " << CaminhoArquivo(banco) << Qt::endl;
            } else {
                Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), TLOGON::SenhaAdministrador());
                TLOGON logon;
                logon.ConectarDireto(banco, CredenciaisAdministrador());
                Esquema::AplicarEsquema(logon.Logon());
                QTextStream(stdout) << "Banco de dados criado: " << CaminhoArquivo(banco) << Qt::endl;
            }
        }
        if (args.contains(QStringLiteral("--atualizar"))) {
            fez = true;
            TLOGON logon;
            logon.ConectarDireto(banco, CredenciaisAdministrador());
            Esquema::Atualizar(logon.Logon());
            QTextStream(stdout) << "Estrutura do banco atualizada." << Qt::endl;
        }
        const QString usuario = valor("--conceder");
        if (!usuario.isEmpty()) {
            fez = true;
            TLOGON logon;
            logon.ConectarDireto(banco, CredenciaisAdministrador());
            Esquema::ConcederPermissoes(logon.Logon(), usuario);
            QTextStream(stdout) << "Permissoes concedidas a " << usuario.toUpper() << Qt::endl;
        }
        const QString gerente = valor("--gerente").trimmed().toUpper();
        if (args.contains(QStringLiteral("--gerente"))) {
            if (gerente.isEmpty() || gerente.size() > 15)
                return Falha(QStringLiteral("O nome do gerente deve ter de 1 a 15 caracteres."));
            QTextStream entrada(stdin);
            const QString senha = entrada.readLine().trimmed();
            if (senha.isEmpty())
                return Falha(QStringLiteral("Senha vazia."));
            TLOGON logon;
            logon.ConectarDireto(banco);
            Esquema::AlargarSenha(logon.Logon());
            if (ValorNomeado(logon.Logon(), QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")).toInt() > 0)
                return 3;
            ExecutarNomeadoSemLinhas(logon.Logon(),
                                     QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, RECEBER, ESTOQUE, PAGAR, "
                                                    "CHAVE) VALUES (GEN_ID(QUIRVEL, 1), :NOME, :SENHA, 'S', 'S', 'S', 'S', 63)"),
                                     {{QStringLiteral("NOME"), gerente}, {QStringLiteral("SENHA"), ProtegerSenha(senha)}});
            QTextStream(stdout) << "Gerente criado: " << gerente << Qt::endl;
            return 0;
        }
    } catch (const std::exception& e) {
        return Falha(MensagemDe(e));
    }
    return fez ? 0 : Falha(QStringLiteral("Nada a fazer."));
}
