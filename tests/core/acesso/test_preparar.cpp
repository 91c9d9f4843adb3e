// The set-up tool: a new database from the schema, the rights of the
// program's database user, the upgrade of an older database, and the first
// manager. The databases are local files (the embedded engine checks no
// password, but applies each user's rights).
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/acesso/senha.h"
#include "support/apoioconsulta.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {
struct Resultado
{
    int codigo = -1;
    QString saida;
    QString erros;
};

Resultado Preparar(const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess p;
    p.start(qEnvironmentVariable("SALAO_BINARIOS") + QStringLiteral("/QuirvelPreparar"), argumentos);
    Resultado r;
    if (!p.waitForStarted(20000))
        return r;
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

class TestPreparar : public QObject
{
    Q_OBJECT
private slots:
    void bancoNovoEGerente();
};

void TestPreparar::bancoNovoEGerente()
{
    QTemporaryDir pasta;
    const QString banco = pasta.filePath(QStringLiteral("NOVO.FDB"));
    // The installation: the program's own user; no SYSDBA password (the
    // embedded engine needs none).
    const QString conf = pasta.filePath(QStringLiteral("salao.conf"));
    {
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("usuario_banco=PROGRAMA_TESTE\nsenha_banco=qualquer\n");
    }
    Caminhos::DefinirArquivoInstalacao(conf);
    Caminhos::DefinirArquivoAdministrador(pasta.filePath(QStringLiteral("sysdba.conf")));
    const QStringList arquivos{QStringLiteral("--configuracao"), conf, QStringLiteral("--administrador"),
                               pasta.filePath(QStringLiteral("sysdba.conf"))};
    const auto preparar = [&](const QStringList& argumentos, const QByteArray& entrada = {}) {
        return Preparar(QStringList{QStringLiteral("--banco"), banco} + argumentos + arquivos, entrada);
    };

    Resultado r = preparar({QStringLiteral("--criar-se-ausente")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    QVERIFY(QFileInfo::exists(banco));
    // The database belongs to SYSDBA: the program's user reads nothing yet.
    r = preparar({QStringLiteral("--gerente"), QStringLiteral("ana")}, "Rosa#2026\n");
    QVERIFY2(r.codigo == 1 && r.erros.contains(QStringLiteral("no permission")), qPrintable(r.saida + r.erros));
    r = preparar({QStringLiteral("--conceder"), QStringLiteral("programa_teste")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    {
        TLOGON logon;
        logon.ConectarDireto(banco);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(),
                 QStringLiteral("PROGRAMA_TESTE"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")).toInt(), 0);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
        // Rights on the salon's database only: no user to create.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, Executar(QStringLiteral("CREATE USER OUTRO PASSWORD 'x'")));
    }

    // A database made before the attempts' table: the upgrade creates it and
    // grants it to the program's user.
    {
        TLOGON logon;
        logon.ConectarDireto(banco, CredenciaisBanco{QStringLiteral("SYSDBA"), QString()});
        Executar(QStringLiteral("DROP TABLE TENTATIVAS_ACESSO"));
    }
    r = preparar({QStringLiteral("--atualizar")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    {
        TLOGON logon;
        logon.ConectarDireto(banco);
        Executar(QStringLiteral("INSERT INTO TENTATIVAS_ACESSO (NOME, FALHAS, ULTIMA_FALHA) VALUES ('X', 1, CURRENT_TIMESTAMP)"));
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM TENTATIVAS_ACESSO")).toInt(), 1);
    }

    // The first manager: the name in capitals, the password only as a hash.
    r = preparar({QStringLiteral("--gerente"), QStringLiteral("ana")}, "Rosa#2026\n");
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    {
        TLOGON logon;
        logon.ConectarDireto(banco);
        QSqlQuery q = Executar(QStringLiteral("SELECT NOME, SENHA, MASTER, CHAVE FROM QUIRVEL"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ANA"));
        QVERIFY(!q.value(1).toString().contains(QStringLiteral("Rosa#2026")));
        QVERIFY(ConferirSenha(QStringLiteral("Rosa#2026"), q.value(1).toString()));
        // Passwords compare without regard to case, as at the login.
        QVERIFY(ConferirSenha(QStringLiteral("rosa#2026"), q.value(1).toString()));
        QVERIFY(!ConferirSenha(QStringLiteral("Rosa#2025"), q.value(1).toString()));
        QCOMPARE(q.value(2).toString(), QStringLiteral("S"));
        QVERIFY(!q.next());
    }

    // Refusals: users already there (exit 3), a bad name or an empty
    // password (exit 1); none writes a row.
    struct Caso { QString nome; QByteArray senha; int codigo; };
    const QList<Caso> casos = {
        {QStringLiteral("BIA"), "outra\n", 3},
        {QStringLiteral("NOME_COM_MAIS_DE_15"), "outra\n", 1},
        {QStringLiteral("   "), "outra\n", 1},
        {QStringLiteral("CAROL"), "\n", 1},
    };
    for (const Caso& c : casos) {
        r = preparar({QStringLiteral("--gerente"), c.nome}, c.senha);
        QVERIFY2(r.codigo == c.codigo, qPrintable(c.nome + QStringLiteral(": ") + r.saida + r.erros));
    }

    // Run again on an existing file: nothing is recreated.
    r = preparar({QStringLiteral("--criar-se-ausente")});
    QCOMPARE(r.codigo, 0);
    QVERIFY2(r.saida.contains(QStringLiteral("ja existe")), qPrintable(r.saida));
    {
        TLOGON logon;
        logon.ConectarDireto(banco);
        QCOMPARE(ValorUnico(QStringLiteral("SELECT LIST(NOME) FROM QUIRVEL")).toString(), QStringLiteral("ANA"));
    }

    // Without what to do, or without a database: a usage error.
    QCOMPARE(Preparar({QStringLiteral("--banco"), banco}).codigo, 1);
    QCOMPARE(Preparar({QStringLiteral("--criar-se-ausente")}).codigo, 1);
}

QTEST_MAIN(TestPreparar)
#include "test_preparar.moc"
