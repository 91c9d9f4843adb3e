// A terminal whose link to the server stops passing packets (a switch or
// Wi-Fi drop: no reset reaches it) is never left waiting: every call answers
// within the installation's network wait, the user reads that the server
// does not answer, nothing half-written stays, and the terminal connects
// again once the link is back. The terminal reaches the server through a
// relay of the test's own, frozen at the moment each case needs.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/erros.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/retransmissor.h"
#include "support/servidorteste.h"

#include <QtTest>

namespace {

// The network wait of these tests, in seconds.
constexpr int EsperaRede = 2;

using Congelamento = Retransmissor::Congelamento;

// A terminal connected to a fresh database on the server through the relay,
// with the network wait of these tests.
struct Terminal {
    AmbienteTeste ambiente{{}, {}, BaseTeste::Servidor};
    EsperasTeste esperas{EsperaRede, EsperaRede};
    Retransmissor rede;
    TLOGON logon;

    bool Pronto()
    {
        if (!ambiente.Servidor->Pronto() || rede.Porta() <= 0)
            return false;
        logon.ConectarDireto(
            QStringLiteral("127.0.0.1/%1:%2").arg(rede.Porta()).arg(ambiente.Servidor->Caminho()));
        return true;
    }
};

int Numerador() { return ValorUnico(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA")).toInt(); }

} // namespace

class TestRedeCongeladaServidor : public QObject
{
    Q_OBJECT
private slots:
    void redeCongelada_data();
    void redeCongelada();
    void congeladaAoConectarDeNovo();
};

void TestRedeCongeladaServidor::redeCongelada_data()
{
    QTest::addColumn<QString>("quando");
    QTest::addColumn<int>("congelamento");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("numeradorDepois");
    QTest::addColumn<bool>("descartar");
    // While the terminal sits idle, the next action meets the frozen link.
    QTest::newRow("parada") << "parada" << int(Congelamento::Nada) << int(ErroBanco::Tipo::SemResposta) << 0 << false;
    // In the middle of a write: the statement after the freeze waits.
    QTest::newRow("no meio da escrita") << "escrita" << int(Congelamento::Nada) << int(ErroBanco::Tipo::SemResposta) << 0 << false;
    // The commit goes into the frozen link and is lost there for good: the
    // terminal cannot know, so it says the work may have been written.
    QTest::newRow("confirmação perdida") << "confirmacao" << int(Congelamento::Nada)
                                         << int(ErroBanco::Tipo::ResultadoIncerto) << 0 << true;
    // The commit reaches the server, its answer is lost on the way back.
    QTest::newRow("resposta da confirmação perdida")
        << "confirmacao" << int(Congelamento::Respostas) << int(ErroBanco::Tipo::ResultadoIncerto) << 78 << false;
}

void TestRedeCongeladaServidor::redeCongelada()
{
    QFETCH(QString, quando);
    QFETCH(int, congelamento);
    QFETCH(int, tipo);
    QFETCH(int, numeradorDepois);
    QFETCH(bool, descartar);
    Terminal terminal;
    QVERIFY2(terminal.Pronto(), qPrintable(terminal.ambiente.Servidor->Erro()));
    Retransmissor& rede = terminal.rede;
    TLOGON& logon = terminal.logon;
    QCOMPARE(Numerador(), 0);
    const auto congelar = [&] { rede.Congelar(static_cast<Congelamento>(congelamento)); };

    const ErroBanco erro = FalhaBanco([&] {
        if (quando == QLatin1String("parada")) {
            congelar();
            Numerador();
            return;
        }
        Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
            c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 77"));
            if (quando == QLatin1String("escrita"))
                congelar();
            c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 78"));
            if (quando == QLatin1String("confirmacao"))
                congelar();
        });
    });
    // Told once, in Portuguese only, what is known: the server does not
    // answer and nothing was written (for a read, the screen could not be
    // refreshed), or the commit may have been written.
    QCOMPARE(int(erro.TipoErro()), tipo);
    const QString esperado = tipo == int(ErroBanco::Tipo::ResultadoIncerto) ? TextoResultadoIncerto()
                             : quando == QLatin1String("parada")            ? TextoServidorSemRespostaLeitura()
                                                                            : TextoServidorSemResposta();
    QCOMPARE(erro.Mensagem(), esperado);
    QVERIFY(!TransacaoEmAndamento());

    // Back: the next action connects again and finds the work whole or not
    // at all.
    rede.Descongelar(descartar);
    QCOMPARE(Numerador(), numeradorDepois);
    QVERIFY(logon.Conectado());
    Escrever(Conexao(), PoliticaJuntar(), [](ComandosEscrita& c) { c.Rodar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = 5")); });
    QSqlDatabase outro = terminal.ambiente.Servidor->Terminal(QStringLiteral("outro_terminal"));
    QCOMPARE(ValorNomeado(outro, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toInt(), 5);
}

// Actions taken while the link stays frozen answer too (the terminal tries
// to connect again and says it cannot), and "is it connected" answers no.
void TestRedeCongeladaServidor::congeladaAoConectarDeNovo()
{
    Terminal terminal;
    QVERIFY2(terminal.Pronto(), qPrintable(terminal.ambiente.Servidor->Erro()));
    Retransmissor& rede = terminal.rede;
    TLOGON& logon = terminal.logon;
    QCOMPARE(Numerador(), 0);
    rede.Congelar();
    QVERIFY(!logon.Conectado());
    const ErroBanco depois = FalhaBanco([] { Numerador(); });
    QVERIFY2(depois.TipoErro() == ErroBanco::Tipo::ServidorInacessivel || depois.TipoErro() == ErroBanco::Tipo::SemResposta,
             qPrintable(depois.Mensagem()));
    rede.Descongelar();
    QCOMPARE(Numerador(), 0);
    QVERIFY(logon.Conectado());
}

QTEST_MAIN(TestRedeCongeladaServidor)
#include "test_rede_congelada_servidor.moc"
