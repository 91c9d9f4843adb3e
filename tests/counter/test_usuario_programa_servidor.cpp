// The program's own database user on the real server: granted its rights
// by the set-up, it does what a salon day does (the day's rows, a sale
// posted with its stock, the start-up upgrade, the login's count of wrong
// passwords) and nothing on the server: no other database's data, no new
// database, no other user, no shutdown.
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

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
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
} // namespace

void TestUsuarioProgramaServidor::fazODiaENadaNoServidor()
{
    AmbienteTeste ambiente(QDateTime(Hoje, QTime(10, 0)), QStringLiteral("MARIA"), BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    QSqlDatabase admin = srv.Terminal(QStringLiteral("sysdba"));

    // The set-up: a user of a name of this test only, its rights granted.
    const QString usuario = QStringLiteral("QRV_TESTE_%1").arg(::getpid());
    const QString senha = QStringLiteral("Prog%1x").arg(::getpid());
    const QString outroUsuario = QStringLiteral("QRV_OUTRO_%1").arg(::getpid());
    const QString intruso = QStringLiteral("QRV_INTRUSO_%1").arg(::getpid());
    Executar(admin, QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(usuario, senha));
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
    // It reads nothing of another database (the server's own template of
    // this test, which SYSDBA owns and grants nothing of).
    Esquema::CriarBanco(QStringLiteral("127.0.0.1:") + novo, QStringLiteral("SYSDBA"), SenhaSysdbaServidor());
    {
        QSqlDatabase outro = AbrirConexao(QStringLiteral("outro"), QStringLiteral("127.0.0.1:") + novo,
                                          CredenciaisBanco{QStringLiteral("SYSDBA"), SenhaSysdbaServidor()});
        QVERIFY(outro.isOpen());
        Executar(outro, QStringLiteral("CREATE TABLE SEGREDO (X INTEGER)"));
        Executar(outro, QStringLiteral("INSERT INTO SEGREDO VALUES (1)"));
        QSqlDatabase alheio = AbrirConexao(QStringLiteral("alheio"), QStringLiteral("127.0.0.1:") + novo,
                                           CredenciaisBanco{usuario, senha});
        if (alheio.isOpen()) {
            QSqlQuery q(alheio);
            QVERIFY(!q.exec(QStringLiteral("SELECT X FROM SEGREDO")));
            QVERIFY(!q.exec(QStringLiteral("DROP TABLE SEGREDO")));
            alheio.close();
        }
        outro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alheio"));
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // It cannot shut the salon's database down, nor list the server's users.
    const QString parar = Servico(usuario, senha,
                                  {QStringLiteral("action_properties"), QStringLiteral("dbname"), srv.Caminho(),
                                   QStringLiteral("prp_shutdown_mode"), QStringLiteral("prp_sm_full"),
                                   QStringLiteral("prp_force_shutdown"), QStringLiteral("0")});
    QVERIFY2(parar.contains(QStringLiteral("no permission")), qPrintable(parar));
    const QString usuarios = Servico(usuario, senha, {QStringLiteral("action_display_user")});
    QVERIFY2(!usuarios.contains(QStringLiteral("SYSDBA")), qPrintable(usuarios));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
}

QTEST_MAIN(TestUsuarioProgramaServidor)
#include "test_usuario_programa_servidor.moc"
