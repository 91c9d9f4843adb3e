// The program's default road: with no network settings file it reaches the
// database through the local Firebird server at 127.0.0.1.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "core/banco/driverfirebird.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"

#include <QFileInfo>
#include <QtTest>

// Every case builds its own AmbienteTeste on BaseTeste::Servidor and checks srv.Pronto() before
// connecting, so a server that did not start reports its own error text rather than a confusing
// connection failure later. srv is a reference into ambiente and must not outlive it.
class TestConexaoServidor : public QObject
{
    Q_OBJECT
private slots:
    void semArquivoDeRedeUsaServidorLocal();
    void enderecoDoArquivoDeRede();
    void criarBancoPeloServidor();
    void conexaoPerdidaReconecta_data();
    void conexaoPerdidaReconecta();
};

void TestConexaoServidor::semArquivoDeRedeUsaServidorLocal()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    QCOMPARE(Caminhos::BancoLocal(), srv.Caminho());
    RegistroDialogos& dialogos = *ambiente.Dialogos;
    TLOGON logon;
    QVERIFY(logon.DataModuleCreate());
    QCOMPARE(logon.BancoAtual(), QStringLiteral("127.0.0.1:") + srv.Caminho());
    QCOMPARE(ServidorBanco, QStringLiteral("127.0.0.1"));
    QVERIFY(dialogos.Registros().isEmpty());
    // A second terminal sees at once what this one wrote (automatic commit).
    Executar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 41"));
    // The check reads through a separate connection because the one that wrote would also see its
    // own uncommitted change; only a committed 41 is visible here.
    QSqlDatabase outro = srv.Terminal(QStringLiteral("outro_terminal"));
    QSqlQuery q(outro);
    QVERIFY(q.exec(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")) && q.next());
    QCOMPARE(q.value(0).toInt(), 41);
}

void TestConexaoServidor::enderecoDoArquivoDeRede()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    ArquivoLinhas rede(Caminhos::Salao(QStringLiteral("SetupRede.Ini")));
    rede.DefinirLinhas({QStringLiteral("127.0.0.1/3050"), QStringLiteral("0")});
    QVERIFY(rede.Salvar());
    RegistroDialogos& dialogos = *ambiente.Dialogos;
    TLOGON logon;
    QVERIFY(logon.DataModuleCreate());
    QCOMPARE(logon.BancoAtual(), QStringLiteral("127.0.0.1/3050:") + srv.Caminho());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
    QVERIFY(dialogos.Registros().isEmpty());
}

void TestConexaoServidor::criarBancoPeloServidor()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor); // a folder the server can write to
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    const QString novo = QFileInfo(srv.Caminho()).absolutePath() + QStringLiteral("/NOVO.FDB");
    // The order matters: CriarBanco makes the database, ConectarDireto opens it, and
    // AplicarEsquema works through that open connection. The count of 1 below shows that the
    // schema also leaves one row in EMPRESA, not just an empty table.
    Esquema::CriarBanco(QStringLiteral("127.0.0.1:") + novo, QStringLiteral("SYSDBA"), TLOGON::SenhaAdministrador());
    TLOGON logon;
    logon.ConectarDireto(QStringLiteral("127.0.0.1:") + novo);
    Esquema::AplicarEsquema(logon.Logon());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
    // A wrong password is refused by the server.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, Esquema::CriarBanco(QStringLiteral("127.0.0.1:") + novo + QStringLiteral("2"),
                                                              QStringLiteral("SYSDBA"), QStringLiteral("errada")));
}

void TestConexaoServidor::conexaoPerdidaReconecta_data()
{
    QTest::addColumn<QString>("quando");
    // The server drops the program's connection (as when the network or the
    // server goes down) while nothing runs, in the middle of a write, and
    // before the screens ask whether the connection is there.
    QTest::newRow("parada") << "parada";
    // The test body compares only with "conectado" and "parada"; this value reaches the write
    // through the final else, as would a new row with another text.
    QTest::newRow("no meio da escrita") << "escrita";
    QTest::newRow("pergunta se conectado") << "conectado";
}

void TestConexaoServidor::conexaoPerdidaReconecta()
{
    QFETCH(QString, quando);
    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    TLOGON logon;
    QVERIFY(logon.DataModuleCreate());
    QSqlDatabase outro = srv.Terminal(QStringLiteral("outro_terminal"));
    // ValorUnico runs on the program's connection, so CURRENT_CONNECTION is the attachment to
    // drop. The DELETE goes through outro, which survives to check the result; in Firebird,
    // deleting a row of MON$ATTACHMENTS closes that attachment.
    const auto derrubar = [&] {
        const int id = ValorUnico(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        Executar(outro, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    };
    // This row expects a silent reconnection and no exception, so it returns before the part that
    // requires an ErroBanco.
    if (quando == QLatin1String("conectado")) {
        derrubar();
        // The truth: it asks the server, finds the connection gone and
        // connects again.
        QVERIFY(logon.Conectado());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
        return;
    }
    // Starts as Outro so that the comparison below passes only if the catch block stored
    // ConexaoPerdida.
    ErroBanco::Tipo tipo = ErroBanco::Tipo::Outro;
    QString mensagem;
    try {
        if (quando == QLatin1String("parada")) {
            derrubar();
            ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA"));
        } else {
            // The first UPDATE succeeds but is still uncommitted when the connection drops, so the
            // server undoes it. The second one meets the dead connection and raises the error,
            // which has to leave Escrever and reach the catch.
            Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
                c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 77"));
                derrubar();
                c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 78"));
            });
        }
        QFAIL("sem erro");
    } catch (const ErroBanco& e) {
        tipo = e.TipoErro();
        mensagem = e.Mensagem();
    }
    // Reported once, in Portuguese.
    QCOMPARE(int(tipo), int(ErroBanco::Tipo::ConexaoPerdida));
    QVERIFY2(mensagem.startsWith(TextoConexaoPerdida()), qPrintable(mensagem));
    // The failed write must not leave its transaction marked as open, although the connection it
    // belonged to is gone.
    QVERIFY(!TransacaoEmAndamento());
    // The next action connects again; nothing of the write was kept.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA")).toInt(), 0);
    QVERIFY(logon.Conectado());
    // Conexao() is asked for again after the loss, and outro reads the 5, which shows that the new
    // connection really commits.
    Escrever(Conexao(), PoliticaJuntar(), [](ComandosEscrita& c) { c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 5")); });
    QCOMPARE(ValorNomeado(outro, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 5);
}

QTEST_MAIN(TestConexaoServidor)
#include "test_conexao_servidor.moc"
