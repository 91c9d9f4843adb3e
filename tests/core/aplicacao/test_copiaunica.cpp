// One copy per logon, proven with two processes taking the program's guard.
#include <QProcess>
#include <sys/stat.h>
#include <QtTest>

// Starts the same guard program in several processes that share one runtime directory, and tells
// from their output and exit codes which of them got the guard. A copy that gets it prints LIVRE
// and stays until its standard input is closed; a refused copy prints the message box's contents
// and exits with 2. The steps run in order: a refusal while the first copy lives, a start after
// its normal end, and a start after a kill.
class TestCopiaUnica : public QObject
{
    Q_OBJECT
private slots:
    void segundaCopiaEncerra();
};

void TestCopiaUnica::segundaCopiaEncerra()
{
    const QString programa = qEnvironmentVariable("SALAO_BINARIOS") + QStringLiteral("/tests/guarda_copia");
    QVERIFY2(QFileInfo::exists(programa), qPrintable(programa));
    QTemporaryDir runtime;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // A fresh directory keeps these processes apart from the user's session. The XDG rules want it
    // open to its owner only, hence the mode 0700 set below.
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ::chmod(runtime.path().toLocal8Bit().constData(), 0700);

    QProcess primeira;
    primeira.setProcessEnvironment(ambiente);
    primeira.start(programa, {});
    QVERIFY(primeira.waitForStarted());
    // Waiting for the line, not just for the start, ensures that the first copy has the guard
    // before the second one tries.
    QTRY_VERIFY_WITH_TIMEOUT(primeira.canReadLine(), 20000);
    QCOMPARE(primeira.readLine().trimmed(), QByteArray("LIVRE"));

    QProcess segunda;
    segunda.setProcessEnvironment(ambiente);
    segunda.start(programa, {});
    // Its input is still open here, so the refused copy has to end by itself.
    QVERIFY(segunda.waitForFinished(20000));
    QCOMPARE(segunda.exitCode(), 2);
    const QString saida = QString::fromUtf8(segunda.readAllStandardOutput());
    QVERIFY2(saida.contains(QStringLiteral("TITULO=ATENÇÃO")), qPrintable(saida));
    QVERIFY2(saida.contains(QStringLiteral("TEXTO=Ja existe uma copia do programa em execução.")), qPrintable(saida));
    QVERIFY2(saida.contains(QStringLiteral("BOTOES=Sim/Não")), qPrintable(saida));
    // The first copy is unaffected.
    QCOMPARE(primeira.state(), QProcess::Running);
    primeira.closeWriteChannel();
    QVERIFY(primeira.waitForFinished(20000));
    QCOMPARE(primeira.exitCode(), 0);

    // Once the first has ended, a new copy starts.
    QProcess terceira;
    terceira.setProcessEnvironment(ambiente);
    terceira.start(programa, {});
    QTRY_VERIFY_WITH_TIMEOUT(terceira.canReadLine(), 20000);
    QCOMPARE(terceira.readLine().trimmed(), QByteArray("LIVRE"));
    terceira.closeWriteChannel();
    QVERIFY(terceira.waitForFinished(20000));

    // A copy killed without cleaning up does not block the next one.
    QProcess morta;
    morta.setProcessEnvironment(ambiente);
    morta.start(programa, {});
    QTRY_VERIFY_WITH_TIMEOUT(morta.canReadLine(), 20000);
    // On Unix this sends SIGKILL, so no destructor or signal handler runs in that copy.
    morta.kill();
    QVERIFY(morta.waitForFinished(20000));
    QProcess seguinte;
    seguinte.setProcessEnvironment(ambiente);
    seguinte.start(programa, {});
    QTRY_VERIFY_WITH_TIMEOUT(seguinte.canReadLine(), 20000);
    QCOMPARE(seguinte.readLine().trimmed(), QByteArray("LIVRE"));
    seguinte.closeWriteChannel();
    QVERIFY(seguinte.waitForFinished(20000));
}

QTEST_MAIN(TestCopiaUnica)
#include "test_copiaunica.moc"
