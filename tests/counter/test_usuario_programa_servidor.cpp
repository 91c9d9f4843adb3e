// The program's own database user on the real server, made by the set-up's
// own command (scripts/servidor iniciar) for the test's salon folders: a
// user of the salon database's own security database, granted its rights, it
// does what a salon day does (the day's rows, a sale posted with its stock,
// the start-up upgrade, the login's count of wrong passwords) and nothing on
// the server: it attaches to no other database, creates none, sees no other
// user, shuts nothing down. The server's databases.conf, which the set-up
// gives an entry for the test's database, is given back byte for byte.
#include "core/acesso/usuarios.h"
#include "core/banco/banco.h"
#include "core/banco/esquema.h"
#include "core/base/caminhos.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "counter/postagem.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QtTest>
#include <unistd.h>

class TestUsuarioProgramaServidor : public QObject
{
    Q_OBJECT
private slots:
    void fazODiaENadaNoServidor();
};

namespace {
const QDate Hoje(2026, 12, 17);

// Runs a Firebird service request as a user; answers its output (exit
// status included).
QString Servico(const QString& usuario, const QString& senha, const QStringList& argumentos)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), usuario);
    env.insert(QStringLiteral("ISC_PASSWORD"), senha);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("fbsvcmgr"), QStringList{QStringLiteral("127.0.0.1:service_mgr")} + argumentos);
    p.waitForFinished(30000);
    return QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
}

const QString ConfBancos = QStringLiteral("/etc/firebird/3.0/databases.conf");

QByteArray Conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a bash command with the set-up scripts' definitions (comum.sh) for
// the salon folders under `dados`, the settings under `conf` and the
// program's database user `usuario`; answers its output (exit status
// included).
QString Instalacao(const QString& comando, const QString& dados, const QString& conf, const QString& usuario)
{
    const QString fontes = qEnvironmentVariable("SALAO_FONTES");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIRVEL_PASTA_DADOS"), dados);
    env.insert(QStringLiteral("QUIRVEL_PASTA_CONF"), conf);
    env.insert(QStringLiteral("QUIRVEL_USUARIO_PROGRAMA"), usuario);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("source \"$1\" && ") + comando, QStringLiteral("bash"),
                                     fontes + QStringLiteral("/scripts/comum.sh")});
    p.waitForFinished(120000);
    return QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
}
} // namespace


void TestUsuarioProgramaServidor::fazODiaENadaNoServidor()
{
    AmbienteTeste ambiente(QDateTime(Hoje, QTime(10, 0)), QStringLiteral("MARIA"), BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));

    // The set-up: a user of a name of this test only, made by the set-up's
    // command for the test's salon folders, its rights granted.
    const QString usuario = QStringLiteral("QRV_TESTE_%1").arg(::getpid());
    const QString senha = QStringLiteral("Prog%1x").arg(::getpid());
    const QString outroUsuario = QStringLiteral("QRV_OUTRO_%1").arg(::getpid());
    const QString intruso = QStringLiteral("QRV_INTRUSO_%1").arg(::getpid());
    const QString confTeste = srv.Raiz() + QStringLiteral("/etc");
    QVERIFY(QDir().mkpath(confTeste));
    {
        QFile sysdba(confTeste + QStringLiteral("/sysdba.conf"));
        QVERIFY(sysdba.open(QIODevice::WriteOnly));
        sysdba.write((QStringLiteral("senha_sysdba=") + SenhaSysdbaServidor() + QLatin1Char('\n')).toUtf8());
        QFile salao(confTeste + QStringLiteral("/salao.conf"));
        QVERIFY(salao.open(QIODevice::WriteOnly));
        salao.write(QStringLiteral("usuario_banco=%1\nsenha_banco=%2\n").arg(usuario, senha).toUtf8());
    }
    // The server takes the machine's SYSDBA password as it is (the set-up
    // would restart it to apply another one).
    const QString versao =
        Servico(QStringLiteral("SYSDBA"), SenhaSysdbaServidor(), {QStringLiteral("info_server_version")});
    QVERIFY2(versao.startsWith(QStringLiteral("exit 0")), qPrintable(versao));
    const QByteArray confAntes = Conteudo(ConfBancos);
    QVERIFY(!confAntes.isEmpty());
    const auto tirarEntrada = [&] {
        return Instalacao(QStringLiteral("gravar_bloco_bancos ''"), srv.Raiz(), confTeste, usuario);
    };
    const auto devolverConf = qScopeGuard([&] { tirarEntrada(); });
    // The set-up runs with the program closed everywhere: the server gives
    // a database the security database of databases.conf when it opens it.
    FecharTerminal(QStringLiteral("verificacao_servidor"));
    const QString preparo =
        Instalacao(QStringLiteral("bash \"$SCRIPTS/servidor\" iniciar"), srv.Raiz(), confTeste, usuario);
    QVERIFY2(preparo.startsWith(QStringLiteral("exit 0")), qPrintable(preparo));
    QVERIFY(Conteudo(ConfBancos).contains(
        QStringLiteral("= %1\n{\n\tSecurityDatabase = ").arg(srv.Caminho()).toUtf8()));
    QVERIFY(QFileInfo::exists(srv.Raiz() + QStringLiteral("/salao/QIRVSALAOF26-SEGURANCA.FDB")));
    // The server's own security database does not know the program's user.
    const QString doServidor = Servico(QStringLiteral("SYSDBA"), SenhaSysdbaServidor(), {QStringLiteral("action_display_user")});
    QVERIFY2(doServidor.startsWith(QStringLiteral("exit 0")) && doServidor.contains(QStringLiteral("SYSDBA"))
                 && !doServidor.contains(usuario),
             qPrintable(doServidor));

    QSqlDatabase admin = srv.Terminal(QStringLiteral("sysdba"));
    Executar(admin, QStringLiteral("CREATE USER %1 PASSWORD 'Outra1'").arg(outroUsuario));
    const auto removerUsuarios = qScopeGuard([&] {
        for (const QString& u : {usuario, outroUsuario, intruso}) {
            try {
                Executar(admin, QStringLiteral("DROP USER %1").arg(u));
            } catch (const std::exception&) {
                // never created
            }
        }
    });
    // A database made before the attempts' table and the line for the sale
    // number existed.
    Executar(admin, QStringLiteral("DROP TABLE TENTATIVAS_ACESSO"));
    Executar(admin, QStringLiteral("DROP TABLE FILA_NUMERO"));
    Executar(admin, QStringLiteral("DROP GENERATOR FILA_NUMERO"));
    Executar(admin, QStringLiteral("DROP EXCEPTION FILA_NUMERO_LIVRE"));
    Esquema::ConcederPermissoes(admin, usuario);
    {
        QFile conf(Caminhos::ArquivoInstalacao());
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(QStringLiteral("usuario_banco=%1\nsenha_banco=%2\n").arg(usuario, senha).toUtf8());
    }

    // The program's road: through the local server, as its own user.
    TLOGON logon;
    QVERIFY(logon.DataModuleCreate());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(), usuario);
    // The start-up upgrade creates what the database lacks.
    Esquema::Atualizar(Conexao());
    QVERIFY(Esquema::ColunaExiste(Conexao(), QStringLiteral("TENTATIVAS_ACESSO"), QStringLiteral("FALHAS")));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM FILA_NUMERO")).toInt(), PosicoesFilaNumero);
    QVERIFY(!ConferirAcesso(QStringLiteral("NINGUEM"), QStringLiteral("X")).usuario);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT FALHAS FROM TENTATIVAS_ACESSO")).toInt(), 1);

    // The day: its rows, and ticket 6 (one CREME of 30,00) paid in cash.
    DiaSalao().Padrao();
    DadosVenda d;
    d.mesa = 6;
    d.cliente = 10;
    d.nomeCliente = QStringLiteral("MARIA DA SILVA");
    d.data = Hoje;
    d.totalEsperado = Dinheiro(30);
    d.pagamentos[0] = PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro(30)};
    const VendaPostada venda = PostarVendaAtendimento(d);
    QCOMPARE(venda.venda, 123);
    // It took its place in the line that the upgrade made.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT VEZ FROM FILA_NUMERO WHERE POSICAO = 1")).toInt(), 1);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'CR02'")).toString(),
             QStringLiteral("4"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM MESA WHERE MESA = 6")).toInt(), 0);

    // Nothing on the server. It sees no other user.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT LIST(TRIM(SEC$USER_NAME)) FROM SEC$USERS")).toString(), usuario);
    const auto recusa = [](const std::function<void()>& acao) {
        try {
            acao();
        } catch (const std::exception& e) {
            return MensagemDe(e);
        }
        return QString();
    };
    // It changes no user.
    QVERIFY(!recusa([&] {
                 ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("ALTER USER %1 PASSWORD 'trocada'").arg(outroUsuario));
             }).isEmpty());
    QVERIFY(!recusa([&] {
                 ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("CREATE USER %1 PASSWORD 'x'").arg(intruso));
             }).isEmpty());
    // It creates no database.
    const QString novo = QFileInfo(srv.Caminho()).absolutePath() + QStringLiteral("/OUTRO.FDB");
    QVERIFY(!recusa([&] {
                 Esquema::CriarBanco(QStringLiteral("127.0.0.1:") + novo, usuario, senha);
             }).isEmpty());
    QVERIFY(!QFileInfo::exists(novo));
    // It does not attach to another database (one of this test, which
    // SYSDBA makes in the test's folder).
    Esquema::CriarBanco(QStringLiteral("127.0.0.1:") + novo, QStringLiteral("SYSDBA"), SenhaSysdbaServidor());
    {
        QSqlDatabase outro = AbrirConexao(QStringLiteral("outro"), QStringLiteral("127.0.0.1:") + novo,
                                          CredenciaisBanco{QStringLiteral("SYSDBA"), SenhaSysdbaServidor()});
        QVERIFY(outro.isOpen());
        Executar(outro, QStringLiteral("CREATE TABLE SEGREDO (X INTEGER)"));
        Executar(outro, QStringLiteral("INSERT INTO SEGREDO VALUES (1)"));
        QSqlDatabase alheio = AbrirConexao(QStringLiteral("alheio"), QStringLiteral("127.0.0.1:") + novo,
                                           CredenciaisBanco{usuario, senha});
        QVERIFY(!alheio.isOpen());
        QVERIFY2(alheio.lastError().text().contains(QStringLiteral("user name and password are not defined")),
                 qPrintable(alheio.lastError().text()));
        outro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alheio"));
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // It cannot shut the salon's database down, nor list the server's users:
    // the server's service manager does not know it, and through the
    // salon's database (whose users are its own) it has no such right.
    for (const bool pelaBancoDoSalao : {false, true}) {
        const QStringList pelaBanco =
            pelaBancoDoSalao ? QStringList{QStringLiteral("expected_db"), srv.Caminho()} : QStringList{};
        const QString parar =
            Servico(usuario, senha,
                    pelaBanco
                        + QStringList{QStringLiteral("action_properties"), QStringLiteral("dbname"), srv.Caminho(),
                                      QStringLiteral("prp_shutdown_mode"), QStringLiteral("prp_sm_full"),
                                      QStringLiteral("prp_force_shutdown"), QStringLiteral("0")});
        QVERIFY2(!parar.startsWith(QStringLiteral("exit 0")), qPrintable(parar));
        QVERIFY2(parar.contains(pelaBancoDoSalao ? QStringLiteral("no permission for shutdown")
                                                 : QStringLiteral("user name and password are not defined")),
                 qPrintable(parar));
        const QString usuarios = Servico(usuario, senha, pelaBanco + QStringList{QStringLiteral("action_display_user")});
        QVERIFY2(!usuarios.startsWith(QStringLiteral("exit 0")) && !usuarios.contains(QStringLiteral("SYSDBA")),
                 qPrintable(usuarios));
    }
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);

    // databases.conf given back as it was.
    const QString tirada = tirarEntrada();
    QVERIFY2(tirada.startsWith(QStringLiteral("exit 0")), qPrintable(tirada));
    QCOMPARE(Conteudo(ConfBancos), confAntes);
}

QTEST_MAIN(TestUsuarioProgramaServidor)
#include "test_usuario_programa_servidor.moc"
