// A slow server is no dead link. A call that takes longer than the network
// wait while the server works on it (a long statement; a commit that builds
// an index, where no statement runs) finishes and answers, for the
// administrator and for the program's own database user, who sees in the
// server's monitoring tables only the attachments of its own name. A link
// that stops passing packets is still abandoned within the wait plus the
// check's own bound, whether the server can be reached anew or not.
#include "core/banco/banco.h"
#include "core/banco/esquema.h"
#include "core/base/erros.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/retransmissor.h"
#include "support/servidorteste.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

// The waits of these tests, in seconds: every call below outlasts the
// network wait several times over.
constexpr int EsperaRede = 1;
constexpr int EsperaConexao = 2;
// What a check may take beyond its attach (the driver's bound), and the
// slack of a loaded machine.
constexpr int FolgaVerificacaoMs = 3500;
constexpr int FolgaMs = 3000;

// Rows of the table whose index the commit builds: enough for the commit to
// take seconds.
constexpr int PotenciaLinhas = 20;

// The indexes the commit builds: three on a million rows take the server
// seconds.
const QStringList Indices = {QStringLiteral("IX_LENTA_B"), QStringLiteral("IX_LENTA_BA"), QStringLiteral("IX_LENTA_AB")};

// Runs for four seconds on the server and answers how many turns it took.
const QString BlocoLento = QStringLiteral(
    "EXECUTE BLOCK RETURNS (VOLTAS INTEGER) AS DECLARE VARIABLE INICIO TIMESTAMP; BEGIN "
    "INICIO = CAST('NOW' AS TIMESTAMP); VOLTAS = 0; "
    "WHILE (DATEDIFF(MILLISECOND FROM INICIO TO CAST('NOW' AS TIMESTAMP)) < 4000) DO VOLTAS = VOLTAS + 1; "
    "SUSPEND; END");

} // namespace

class TestChamadaLentaServidor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void chamadaLentaTermina_data();
    void chamadaLentaTermina();
    void redeCongeladaAbandonada_data();
    void redeCongeladaAbandonada();

private:
    // The credentials of a user by the table's name.
    CredenciaisBanco Credenciais(const QString& usuario) const;

    std::unique_ptr<AmbienteTeste> FAmbiente;
    std::unique_ptr<EsperasTeste> FEsperas;
    QString FUsuario;
    QString FSenha;
};

void TestChamadaLentaServidor::initTestCase()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(), QString(), BaseTeste::Servidor);
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
    // The table is filled with the machine's waits; the tests' own come after.
    QSqlDatabase admin = FAmbiente->Servidor->Terminal(QStringLiteral("administrador"));
    // The program's own kind of user: no administrator, the salon's rights.
    FUsuario = QStringLiteral("QRV_LENTO_%1").arg(::getpid());
    FSenha = QStringLiteral("Lento%1x").arg(::getpid());
    Executar(admin, QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(FUsuario, FSenha));
    Executar(admin, QStringLiteral("CREATE TABLE LENTA (A INTEGER, B VARCHAR(60))"));
    // Run as it stands (its PSQL variables are no parameters).
    QSqlQuery enche(admin);
    QVERIFY2(enche.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE N INTEGER = 1; "
                                       "BEGIN INSERT INTO LENTA VALUES (1, 'x'); WHILE (I < %1) DO BEGIN "
                                       "INSERT INTO LENTA SELECT A + :N, LPAD(A * 7919, 40, 'y') FROM LENTA; "
                                       "N = N * 2; I = I + 1; END END")
                            .arg(PotenciaLinhas)),
             qPrintable(enche.lastError().text()));
    Esquema::ConcederPermissoes(admin, FUsuario);
    FEsperas = std::make_unique<EsperasTeste>(EsperaRede, EsperaConexao);
}

void TestChamadaLentaServidor::cleanupTestCase()
{
    if (!FAmbiente || FUsuario.isEmpty())
        return;
    for (const QString& nome : QSqlDatabase::connectionNames())
        if (nome.startsWith(QLatin1String("lenta_")))
            FecharTerminal(nome);
    try {
        Executar(FAmbiente->Servidor->Terminal(QStringLiteral("administrador")),
                 QStringLiteral("DROP USER %1").arg(FUsuario));
    } catch (const std::exception& e) {
        qWarning("%s", qPrintable(MensagemDe(e)));
    }
    FEsperas.reset();
    FAmbiente.reset();
}

CredenciaisBanco TestChamadaLentaServidor::Credenciais(const QString& usuario) const
{
    if (usuario == QLatin1String("programa"))
        return {FUsuario, FSenha};
    return CredenciaisAdministrador();
}

void TestChamadaLentaServidor::chamadaLentaTermina_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("chamada");
    for (const char* usuario : {"administrador", "programa"}) {
        // A statement that runs for four seconds.
        QTest::addRow("%s, comando lento", usuario) << usuario << "bloco";
        // A commit that builds three indexes on a million rows: no statement
        // runs meanwhile, the server's counters move.
        QTest::addRow("%s, indice na confirmacao", usuario) << usuario << "indice";
    }
}

void TestChamadaLentaServidor::chamadaLentaTermina()
{
    QFETCH(QString, usuario);
    QFETCH(QString, chamada);
    // The sorts of an index build stand still for seconds on a loaded
    // machine: the commit runs with the longer of the short waits.
    std::unique_ptr<EsperasTeste> esperaIndice;
    if (chamada == QLatin1String("indice"))
        esperaIndice = std::make_unique<EsperasTeste>(2 * EsperaRede, EsperaConexao);
    const QString nome = QStringLiteral("lenta_") + usuario;
    const auto fechar = qScopeGuard([&] { FecharTerminal(nome); });
    QSqlDatabase db = AbrirConexao(nome, FAmbiente->Servidor->TextoBanco(), Credenciais(usuario));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QCOMPARE(ValorNomeado(db, QStringLiteral("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE")).toString(),
             Credenciais(usuario).usuario.toUpper());
    QElapsedTimer relogio;
    if (chamada == QLatin1String("bloco")) {
        relogio.start();
        QVariant voltas;
        const ErroBanco falha = FalhaBanco([&] { voltas = ValorNomeado(db, BlocoLento); });
        const qint64 ms = relogio.elapsed();
        QCOMPARE(falha.Mensagem(), QStringLiteral("sem erro"));
        qInfo("comando: %lld ms", ms);
        QVERIFY2(ms > 3 * EsperaRede * 1000, qPrintable(QString::number(ms)));
        QVERIFY(voltas.toInt() > 0);
    } else {
        QSqlDatabase admin = FAmbiente->Servidor->Terminal(QStringLiteral("administrador"));
        const auto apagar = qScopeGuard([&] {
            for (const QString& indice : Indices)
                FalhaBanco([&] { Executar(admin, QStringLiteral("DROP INDEX ") + indice); });
        });
        QVERIFY(db.transaction());
        const ErroBanco criacao = FalhaBanco([&] {
            ExecutarNomeadoSemLinhas(db, QStringLiteral("CREATE INDEX IX_LENTA_B ON LENTA (B)"));
            ExecutarNomeadoSemLinhas(db, QStringLiteral("CREATE INDEX IX_LENTA_BA ON LENTA (B, A)"));
            ExecutarNomeadoSemLinhas(db, QStringLiteral("CREATE DESCENDING INDEX IX_LENTA_AB ON LENTA (A, B)"));
        });
        QCOMPARE(criacao.Mensagem(), QStringLiteral("sem erro"));
        relogio.start();
        const bool confirmada = db.commit();
        const qint64 ms = relogio.elapsed();
        qInfo("confirmacao: %lld ms", ms);
        QVERIFY2(confirmada, qPrintable(db.lastError().text()));
        // The commit itself outlasted the network wait.
        QVERIFY2(ms > 3 * EsperaRede * 1000, qPrintable(QString::number(ms)));
        QCOMPARE(ValorNomeado(admin, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'LENTA' "
                                                    "AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"))
                     .toInt(),
                 Indices.size());
    }
    // The same connection goes on: it was never dropped.
    qlonglong linhas = 0;
    const ErroBanco depois = FalhaBanco([&] { linhas = ValorNomeado(db, QStringLiteral("SELECT COUNT(*) FROM LENTA")).toLongLong(); });
    QCOMPARE(depois.Mensagem(), QStringLiteral("sem erro"));
    QCOMPARE(linhas, 1LL << PotenciaLinhas);
    db = QSqlDatabase();
}

void TestChamadaLentaServidor::redeCongeladaAbandonada_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("congelamento");
    QTest::addColumn<bool>("cursor");
    using C = Retransmissor::Congelamento;
    for (const char* usuario : {"administrador", "programa"}) {
        // Nothing passes, new connections neither: the check gets no answer.
        QTest::addRow("%s, rede toda", usuario) << usuario << int(C::Nada) << false;
        // The server is reachable anew, this connection's link is frozen: the
        // check finds the attachment idle there.
        QTest::addRow("%s, so a conexao", usuario) << usuario << int(C::Existentes) << false;
        // The same in the middle of reading rows: the attachment keeps an
        // open cursor, waiting for the program to fetch.
        QTest::addRow("%s, so a conexao, lendo linhas", usuario) << usuario << int(C::Existentes) << true;
    }
}

void TestChamadaLentaServidor::redeCongeladaAbandonada()
{
    QFETCH(QString, usuario);
    QFETCH(int, congelamento);
    QFETCH(bool, cursor);
    Retransmissor rede;
    QVERIFY(rede.Porta() > 0);
    const QString nome = QStringLiteral("lenta_rede");
    const auto fechar = qScopeGuard([&] { FecharTerminal(nome); });
    QSqlDatabase db = AbrirConexao(nome, QStringLiteral("127.0.0.1/%1:%2").arg(rede.Porta()).arg(FAmbiente->Servidor->Caminho()),
                                   Credenciais(usuario));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QSqlQuery linhas(db);
    linhas.setForwardOnly(true);
    if (cursor) {
        QVERIFY(linhas.exec(QStringLiteral("SELECT A, B FROM LENTA")));
        QVERIFY(linhas.next());
    } else {
        QCOMPARE(ValorNomeado(db, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
    }
    rede.Congelar(static_cast<Retransmissor::Congelamento>(congelamento));
    QElapsedTimer relogio;
    relogio.start();
    // Never a hung test: a call still waiting after a minute gets its link
    // back (and the test fails below).
    std::mutex mutex;
    std::condition_variable fim;
    bool terminou = false;
    std::thread guarda([&] {
        std::unique_lock trava(mutex);
        if (!fim.wait_for(trava, std::chrono::seconds(60), [&] { return terminou; }))
            rede.Descongelar();
    });
    const auto soltarGuarda = qScopeGuard([&] {
        {
            std::lock_guard trava(mutex);
            terminou = true;
        }
        fim.notify_all();
        guarda.join();
    });
    const ErroBanco erro = FalhaBanco([&] {
        if (!cursor) {
            ValorNomeado(db, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
            return;
        }
        // Rows until the ones the client holds run out and it asks the server.
        int lidas = 1;
        while (lidas < (1 << PotenciaLinhas) && linhas.next())
            ++lidas;
        if (linhas.lastError().isValid())
            throw ErroBanco::De(linhas.lastError());
    });
    const qint64 ms = relogio.elapsed();
    qInfo("abandonada em %lld ms", ms);
    QVERIFY2(erro.SemResposta(), qPrintable(erro.Mensagem()));
    // A read: the screen could not be refreshed, nothing was being written;
    // in Portuguese only.
    QCOMPARE(erro.Mensagem(), TextoServidorSemRespostaLeitura());
    QVERIFY2(ms >= EsperaRede * 1000 - 100, qPrintable(QString::number(ms)));
    QVERIFY2(ms < EsperaRede * 1000 + EsperaConexao * 1000 + FolgaVerificacaoMs + FolgaMs, qPrintable(QString::number(ms)));
    // Back: the next statement connects again.
    rede.Descongelar();
    QCOMPARE(ValorNomeado(db, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
    linhas = QSqlQuery();
    db = QSqlDatabase();
}

QTEST_MAIN(TestChamadaLentaServidor)
#include "test_chamada_lenta_servidor.moc"
