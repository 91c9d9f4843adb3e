// QuirvelPreparar: used by the set-up script to create a new database from
// the schema and the first manager. Not part of the program.
//
//   QuirvelPreparar --banco <database> --criar-se-ausente
//   QuirvelPreparar --banco <database> --gerente <NOME>   (password on stdin)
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
    const int iBanco = args.indexOf(QStringLiteral("--banco"));
    if (iBanco < 0 || iBanco + 1 >= args.size())
        return Falha(QStringLiteral("uso: QuirvelPreparar --banco <banco> (--criar-se-ausente | --gerente <NOME>)"));
    const QString banco = args.at(iBanco + 1);
    const int iConf = args.indexOf(QStringLiteral("--configuracao"));
    if (iConf >= 0 && iConf + 1 < args.size())
        Caminhos::DefinirArquivoInstalacao(args.at(iConf + 1));

    try {
        if (args.contains(QStringLiteral("--criar-se-ausente"))) {
            if (QFileInfo::exists(CaminhoArquivo(banco))) {
                QTextStream(stdout) << "O banco de dados ja existe: " << CaminhoArquivo(banco) << Qt::endl;
                return 0;
            }
            Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), TLOGON::SenhaAdministrador());
            TLOGON logon;
            logon.ConectarDireto(banco);
            Esquema::AplicarEsquema(logon.Logon());
            QTextStream(stdout) << "Banco de dados criado: " << CaminhoArquivo(banco) << Qt::endl;
            return 0;
        }
        const int iGerente = args.indexOf(QStringLiteral("--gerente"));
        if (iGerente >= 0 && iGerente + 1 < args.size()) {
            const QString nome = args.at(iGerente + 1).trimmed().toUpper();
            if (nome.isEmpty() || nome.size() > 15)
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
                                     {{QStringLiteral("NOME"), nome}, {QStringLiteral("SENHA"), ProtegerSenha(senha)}});
            QTextStream(stdout) << "Gerente criado: " << nome << Qt::endl;
            return 0;
        }
    } catch (const std::exception& e) {
        return Falha(MensagemDe(e));
    }
    return Falha(QStringLiteral("Nada a fazer."));
}
