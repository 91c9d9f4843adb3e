// The program ended from outside (logout, shutdown, a closed terminal,
// Ctrl+C) at the login window and in the main window: it closes normally,
// asks nothing and leaves no connection behind on the server.
#include "core/acesso/senha.h"
#include "core/base/caminhos.h"
#include "support/ambienteteste.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>

// Runs the program as a separate process against a test server, waits until it reports the window
// named in the data row, sends it the row's signal and checks how it ends. The evidence comes from
// two sides: the process's output and exit status, and the server's own list of connections, read
// through a second connection that belongs to the test.
class TestEncerramento : public QObject
{
    Q_OBJECT
private slots:
    void sinalEncerraNormalmente_data();
    void sinalEncerraNormalmente();
};

void TestEncerramento::sinalEncerraNormalmente_data()
{
    QTest::addColumn<int>("sinal");
    QTest::addColumn<bool>("logado");
    // The line the program prints once the expected window is up. It goes with logado: LOGIN
    // without a user, PRINCIPAL with one.
    QTest::addColumn<QByteArray>("pronto");
    QTest::newRow("SIGTERM no login") << int(SIGTERM) << false << QByteArray("LOGIN");
    QTest::newRow("SIGTERM na janela principal") << int(SIGTERM) << true << QByteArray("PRINCIPAL");
    QTest::newRow("SIGINT na janela principal") << int(SIGINT) << true << QByteArray("PRINCIPAL");
    QTest::newRow("SIGHUP no login") << int(SIGHUP) << false << QByteArray("LOGIN");
}

// Connections of the program's process to the database.
static int ConexoesDoPrograma(QSqlDatabase db, qint64 pid)
{
    // Firebird lists each connection with its client's process id, so the test's own connection is
    // not counted.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ?"));
    q.addBindValue(pid);
    // A failed query gives -1, which matches neither the 1 nor the 0 expected below and so cannot
    // pass for "no connections".
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

void TestEncerramento::sinalEncerraNormalmente()
{
    QFETCH(int, sinal);
    QFETCH(bool, logado);
    QFETCH(QByteArray, pronto);

    AmbienteTeste ambiente({}, {}, BaseTeste::Servidor);
    if (!ambiente.Servidor->Pronto())
        QFAIL(qPrintable(ambiente.Servidor->Erro()));
    QSqlDatabase db = ambiente.Terminal(QStringLiteral("verifica"));
    {
        // The user must be there before the program starts, because the rows with logado log in
        // with this name and password.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO QUIRVEL (ID, NOME, SENHA, MASTER, RECEBER, ESTOQUE, PAGAR, CHAVE) "
                                 "VALUES (GEN_ID(QUIRVEL, 1), 'MARIA', ?, 'S', 'N', 'N', 'N', 63)"));
        q.addBindValue(ProtegerSenha(QStringLiteral("ROSA12")));
        QVERIFY(q.exec());
    }

    QTemporaryDir runtime;
    ::chmod(runtime.path().toLocal8Bit().constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QStringList args{ambiente.Raiz(), Caminhos::ArquivoInstalacao()};
    if (logado)
        args << QStringLiteral("MARIA") << QStringLiteral("ROSA12");
    QProcess programa;
    programa.setProcessEnvironment(env);
    programa.start(qEnvironmentVariable("SALAO_BINARIOS") + QStringLiteral("/tests/programa_sinal"), args);
    QVERIFY(programa.waitForStarted());
    QByteArray saida;
    // The condition is evaluated again and again, and each read empties the channel. Adding the
    // pieces up finds the line even when it arrives split, such as "PRINCI" and then "PAL\n".
    QTRY_VERIFY2_WITH_TIMEOUT((saida += programa.readAllStandardOutput()).contains(pronto + '\n'),
                              saida.constData(), 30000);
    // Kept now because processId() returns 0 once the process has ended.
    const qint64 pid = programa.processId();
    // One connection before the signal gives the final 0 its meaning: it was open and then went
    // away.
    QCOMPARE(ConexoesDoPrograma(db, pid), 1);

    ::kill(static_cast<pid_t>(pid), sinal);
    QVERIFY2(programa.waitForFinished(20000), saida.constData());
    saida += programa.readAllStandardOutput();
    const QByteArray erros = programa.readAllStandardError();
    // A process killed by the signal's default action would be reported as CrashExit.
    QVERIFY2(programa.exitStatus() == QProcess::NormalExit, erros.constData());
    QCOMPARE(programa.exitCode(), 0);
    QVERIFY2(saida.endsWith("FIM 0\n"), saida.constData());
    // Nothing was asked on the way out (the backup reminder included).
    QVERIFY2(!saida.contains("DIALOGO"), saida.constData());
    QCOMPARE(ConexoesDoPrograma(db, pid), 0);
}

QTEST_MAIN(TestEncerramento)
#include "test_encerramento_servidor.moc"
