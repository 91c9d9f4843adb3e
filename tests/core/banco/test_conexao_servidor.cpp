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
#include "support/retransmissor.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

class TestConexaoServidor : public QObject
{
    Q_OBJECT
private slots:
    void semArquivoDeRedeUsaServidorLocal();
    void enderecoDoArquivoDeRede();
    void criarBancoPeloServidor();
    void conexaoPerdidaReconecta_data();
    void conexaoPerdidaReconecta();
    void redeCaiEServidorSomeEmPortugues();
    void bancoDesligadoEmPortugues();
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
    const auto derrubar = [&] {
        const int id = ValorUnico(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        Executar(outro, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    };
    if (quando == QLatin1String("conectado")) {
        derrubar();
        // The truth: it asks the server, finds the connection gone and
        // connects again.
        QVERIFY(logon.Conectado());
        QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
        return;
    }
    ErroBanco::Tipo tipo = ErroBanco::Tipo::Outro;
    QString mensagem;
    try {
        if (quando == QLatin1String("parada")) {
            derrubar();
            ValorUnico(QStringLiteral("SELECT NUMERADOR FROM EMPRESA"));
        } else {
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
    // Reported once, in Portuguese only; a read lost says that the screen
    // could not be refreshed, a write that it was not recorded.
    QCOMPARE(int(tipo), int(ErroBanco::Tipo::ConexaoPerdida));
    QCOMPARE(mensagem, quando == QLatin1String("parada") ? TextoConexaoPerdidaLeitura() : TextoConexaoPerdida());
    QVERIFY(!TransacaoEmAndamento());
    // The next action connects again; nothing of the write was kept.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA")).toInt(), 0);
    QVERIFY(logon.Conectado());
    Escrever(Conexao(), PoliticaJuntar(), [](ComandosEscrita& c) { c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 5")); });
    QCOMPARE(ValorNomeado(outro, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 5);
}

namespace {

// What a statement on the program's connection fails with.
ErroBanco FalhaDe(const QString& sql)
{
    try {
        ValorUnico(sql);
    } catch (const ErroBanco& e) {
        return e;
    }
    return ErroBanco(QStringLiteral("sem erro"), 0, ErroBanco::Tipo::Outro);
}

} // namespace

void TestConexaoServidor::redeCaiEServidorSomeEmPortugues()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    // The program reaches the server through a relay: cutting it is the
    // network going down between this terminal and the server.
    Retransmissor rede;
    QVERIFY(rede.Porta() > 0);
    TLOGON logon;
    logon.ConectarDireto(QStringLiteral("127.0.0.1/%1:%2").arg(rede.Porta()).arg(srv.Caminho()));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
    rede.Cortar();
    // The action that meets the loss (a read: the screen could not be
    // refreshed), and the next one, that finds no server: each in Portuguese
    // only, the engine's words in the log; of the unreachable server its
    // address.
    const ErroBanco perdida = FalhaDe(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
    QCOMPARE(int(perdida.TipoErro()), int(ErroBanco::Tipo::ConexaoPerdida));
    QCOMPARE(perdida.Mensagem(), TextoConexaoPerdidaLeitura());
    const ErroBanco inacessivel = FalhaDe(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
    QCOMPARE(int(inacessivel.TipoErro()), int(ErroBanco::Tipo::ServidorInacessivel));
    QVERIFY2(inacessivel.Mensagem().startsWith(QStringLiteral("Não foi possível alcançar o servidor do banco de dados.")),
             qPrintable(inacessivel.Mensagem()));
    QVERIFY2(inacessivel.Mensagem().endsWith(QStringLiteral("\n\nServidor: 127.0.0.1")), qPrintable(inacessivel.Mensagem()));
    QVERIFY2(!inacessivel.Mensagem().contains(QStringLiteral("Unable")), qPrintable(inacessivel.Mensagem()));
    QVERIFY(!logon.Conectado());
}

void TestConexaoServidor::bancoDesligadoEmPortugues()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor);
    BancoServidor& srv = *ambiente.Servidor;
    QVERIFY2(srv.Pronto(), qPrintable(srv.Erro()));
    TLOGON logon;
    logon.ConectarDireto(srv.TextoBanco());
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
    // The administrator shuts the database down for maintenance (its
    // password goes to the tool through the environment, never the command
    // line), and brings it back afterwards.
    const auto gfix = [&](const QStringList& argumentos) {
        QProcess p;
        QProcessEnvironment ambienteGfix = QProcessEnvironment::systemEnvironment();
        ambienteGfix.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        ambienteGfix.insert(QStringLiteral("ISC_PASSWORD"), TLOGON::SenhaAdministrador());
        p.setProcessEnvironment(ambienteGfix);
        p.start(QStringLiteral("gfix"), argumentos + QStringList{srv.TextoBanco()});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QVERIFY(gfix({QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")}));
    const auto online = qScopeGuard([&] { gfix({QStringLiteral("-online"), QStringLiteral("normal")}); });
    // The work in flight is gone with the attachment; the next action finds
    // the database shut.
    const ErroBanco perdida = FalhaDe(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
    QVERIFY2(perdida.TipoErro() == ErroBanco::Tipo::ConexaoPerdida || perdida.TipoErro() == ErroBanco::Tipo::BancoDesligado,
             qPrintable(perdida.Mensagem()));
    const ErroBanco desligado = FalhaDe(QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
    QCOMPARE(int(desligado.TipoErro()), int(ErroBanco::Tipo::BancoDesligado));
    QVERIFY2(desligado.Mensagem().startsWith(QStringLiteral("O banco de dados está fechado para manutenção.")),
             qPrintable(desligado.Mensagem()));
    QVERIFY2(desligado.Mensagem().contains(QStringLiteral("\n\nDetalhe: ")) && desligado.Mensagem().contains(QStringLiteral("shutdown")),
             qPrintable(desligado.Mensagem()));
    // Back online: the next action connects again.
    QVERIFY(gfix({QStringLiteral("-online"), QStringLiteral("normal")}));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM GERAID")).toInt(), 1);
}

QTEST_MAIN(TestConexaoServidor)
#include "test_conexao_servidor.moc"
