/*
 * Gives each test a database of its own by copying a template file that is built on first request
 * and kept for the rest of the process. The constructor resets the session, points Caminhos at a
 * new temporary folder, copies the template there and connects a TLOGON to the copy. CaminhoBanco
 * answers from Caminhos, so the root must be set before the copy is made.
 */
#include "support/bancoteste.h"

#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/esquema.h"
#include "core/acesso/senha.h"
#include "core/base/sessao.h"
#include "support/apoioconsulta.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTest>

namespace {
std::unique_ptr<QTemporaryDir> g_pastaModelo;
}

QString ModeloBanco()
{
    if (!g_pastaModelo) {
        g_pastaModelo = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/salao-modelo-XXXXXX"));
        const QString caminho = g_pastaModelo->filePath(QStringLiteral("modelo.fdb"));
        Esquema::CriarBanco(caminho, QStringLiteral("SYSDBA"), QString());
        {
            // The handle lives in an inner block because removeDatabase must not run while a
            // QSqlDatabase for that name still exists.
            QSqlDatabase db = AbrirConexao(QStringLiteral("modelo"), caminho, QString());
            if (!db.isOpen())
                qFatal("modelo: %s", qPrintable(db.lastError().text()));
            Esquema::AplicarEsquema(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("modelo"));
    }
    return g_pastaModelo->filePath(QStringLiteral("modelo.fdb"));
}

BancoTeste::BancoTeste()
{
    DefinirCustoSenha(true);
    ReiniciarSessao();
    const QString modelo = ModeloBanco();
    FPasta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/salao-teste-XXXXXX"));
    Caminhos::DefinirRaiz(FPasta->path());
    Caminhos::DefinirArquivoInstalacao(FPasta->filePath(QStringLiteral("salao.conf")));
    QDir().mkpath(FPasta->filePath(QStringLiteral("salao")));
    if (!QFile::copy(modelo, CaminhoBanco()))
        qFatal("copia do banco de teste falhou");
    // QFile::copy carries the template's permissions over, so the copy's own are set here.
    QFile::setPermissions(CaminhoBanco(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    FLogon = std::make_unique<TLOGON>();
    FLogon->ConectarDireto(CaminhoBanco());
}

// The connection goes before FPasta, whose destructor deletes the folder with the database file.
BancoTeste::~BancoTeste() { FLogon.reset(); }

QString BancoTeste::Raiz() const { return FPasta->path(); }
QString BancoTeste::CaminhoBanco() const { return Caminhos::BancoLocal(); }
TLOGON& BancoTeste::Logon() { return *FLogon; }

// Runs on the program's connection, so a BancoTeste must be alive. An empty password is stored
// without hashing.
void BancoTeste::CriarUsuario(const QString& nome, const QString& senha, const QString& master, int chave)
{
    Executar(QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, RECEBER, ESTOQUE, PAGAR, CHAVE) "
                            "VALUES (GEN_ID(QUIRVEL, 1), ?, ?, ?, 'N', 'N', 'N', ?)"),
             {nome, senha.isEmpty() ? QString() : ProtegerSenha(senha), master, chave});
}

QSqlDatabase AbrirTerminal(const QString& nome, const QString& banco, const QString& senha)
{
    return AbrirConexao(nome, banco, senha);
}

void FecharTerminal(const QString& nome)
{
    {
        // The false keeps database() from reopening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
