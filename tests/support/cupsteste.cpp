/*
 * Starts a private cupsd inside a given folder and directs the process's CUPS clients to its
 * socket. The constructor writes the settings, exports CUPS_SERVER, launches the daemon and polls
 * it with lpstat; a step that fails fills FErro and returns early, and Pronto reads that. The
 * variable belongs to the whole process, so two instances alive at once would overwrite each
 * other's address.
 */
#include "support/cupsteste.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

namespace {

const QString Cupsd = QStringLiteral("/usr/sbin/cupsd");

bool Gravar(const QString& arquivo, const QString& texto)
{
    QFile f(arquivo);
    const QByteArray dados = texto.toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

} // namespace

// The code is -1 both when the tool crashes and when it does not finish within `espera`
// milliseconds; in the second case it is killed and a message replaces its output. Standard output
// and errors come back mixed in one text.
CupsTeste::Saida CupsTeste::Rodar(const QString& programa, const QStringList& argumentos, int espera)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(espera)) {
        p.kill();
        p.waitForFinished();
        return {QStringLiteral("%1 não terminou").arg(programa), -1};
    }
    return {QString::fromUtf8(p.readAll()), p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

CupsTeste::CupsTeste(const QString& pasta, int primeiroTrabalho) : FPasta(pasta)
{
    if (!QFile::exists(Cupsd)) {
        FErro = Cupsd + QStringLiteral(" is missing: run scripts/dependencias");
        return;
    }
    // The daemon's filters run as its unprivileged user: they must reach
    // the folders.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther);
    QDir raiz(pasta);
    // The mode of tmp is set by chmod because the one mkpath gives depends on the umask.
    for (const char* d : {"spool", "cache", "state", "log", "tmp", "ppd"})
        raiz.mkpath(QString::fromLatin1(d));
    ::chmod(QFile::encodeName(raiz.filePath(QStringLiteral("tmp"))).constData(), 01777);
    const QString socket = raiz.filePath(QStringLiteral("cups.sock"));
    // The writes stop at the first failure. All three files must exist before the daemon starts,
    // since it reads them, the next job number included, at startup.
    const bool gravados =
        Gravar(raiz.filePath(QStringLiteral("cupsd.conf")),
               QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                              "MaxJobs 0\nPreserveJobHistory Yes\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                   .arg(socket))
        && Gravar(raiz.filePath(QStringLiteral("cups-files.conf")),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                 "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\n")
                      .arg(pasta))
        // Job numbers of this run differ from those of other runs.
        && Gravar(raiz.filePath(QStringLiteral("cache/job.cache")),
                  QStringLiteral("# Job cache file for CUPS\nNextJobId %1\n").arg(primeiroTrabalho));
    if (!gravados) {
        FErro = QStringLiteral("the daemon's settings could not be written in ") + pasta;
        return;
    }
    // Set before the polling below, because the lpstat processes inherit it.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    FCupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the daemon stays in the foreground, so the process id held by FCupsd is the daemon's
    // own and the signals in the destructor reach it.
    FCupsd.start(Cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), raiz.filePath(QStringLiteral("cupsd.conf")),
                         QStringLiteral("-s"), raiz.filePath(QStringLiteral("cups-files.conf"))});
    if (!FCupsd.waitForStarted(10000)) {
        FErro = FCupsd.errorString();
        return;
    }
    // A started process may not be listening yet. The pauses add up to 120 x 250 ms = 30 s, plus
    // the time lpstat takes; the answer "is not running" does not contain the text looked for.
    for (int tentativa = 0; tentativa < 120; ++tentativa) {
        if (Rodar(QStringLiteral("lpstat"), {QStringLiteral("-r")}).texto.contains(QStringLiteral("is running")))
            return;
        QThread::msleep(250);
    }
    FErro = QString::fromUtf8(FCupsd.readAll()) + Log();
}

CupsTeste::~CupsTeste()
{
    // A daemon paused with SIGSTOP would leave the SIGTERM pending, so it is first continued, then
    // given 10 s to end before it is killed.
    if (FCupsd.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(FCupsd.processId()), SIGCONT);
        FCupsd.terminate();
        if (!FCupsd.waitForFinished(10000)) {
            FCupsd.kill();
            FCupsd.waitForFinished();
        }
    }
    qunsetenv("CUPS_SERVER");
}

QString CupsTeste::Log() const
{
    QFile f(QDir(FPasta).filePath(QStringLiteral("log/error_log")));
    // The limit counts bytes, so the first line may be cut. A log that cannot be opened gives an
    // empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000)) : QString();
}
