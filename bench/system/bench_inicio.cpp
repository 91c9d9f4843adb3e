// Start-up figures: from process start to the login window shown, on the
// embedded engine and through the local server, and the start-up column
// passes on a database that already has every column.
//
//   startup_login_embedded_ms, startup_login_server_ms, column_passes_ms
#include "apoio_bench.h"

#include "core/ui/dialogos.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "core/aplicacao/inicio.h"
#include "core/banco/tabela.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <ctime>

namespace {
// Wall clock in nanoseconds. Parent and child count from the same epoch, so Arranque can subtract
// its own stamp from the one the child prints; setting the system clock during a run would distort
// the figure.
qint64 AgoraNs()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The child: the program's own start-up up to the login window.
int Filho(int argc, char* argv[], const QString& banco, const QString& raiz)
{
    QApplication app(argc, argv);
    PrepararAplicacao(app);
    Caminhos::DefinirRaiz(raiz);
    TLOGON logon;
    logon.ConectarDireto(banco);
    TTabela tabela;
    qint64 mostrado = 0;
    // Stands in for the user: dialogs that reach it are rejected at once. The login window is
    // first shown and its pending events are processed, so the stamp is taken after it had the
    // chance to paint.
    Dialogos::DefinirTratador([&](QDialog& d) {
        if (qobject_cast<TFormProtecao*>(&d)) {
            d.show();
            QCoreApplication::processEvents();
            mostrado = AgoraNs();
        }
        d.reject();
        return int(QDialog::Rejected);
    });
    TFormPrincipal principal;
    principal.Inicializar();
    // Arranque parses the whole standard output as one number, so the child must print nothing
    // else there.
    std::printf("%lld\n", static_cast<long long>(mostrado));
    return mostrado ? 0 : 1;
}

// Starts the program seven times and returns the median of the last six in ms, or -1 as soon as
// one run fails.
double Arranque(const QString& programa, const QString& banco, const QString& raiz)
{
    std::vector<double> tempos;
    for (int i = 0; i < 7; ++i) {
        QProcess p;
        const qint64 inicio = AgoraNs();
        p.start(programa, {QStringLiteral("--filho"), banco, raiz});
        // A child still running after 60 seconds has printed no stamp; the empty text converts to
        // 0 and counts as a failure below.
        p.waitForFinished(60000);
        const qint64 fim = QString::fromLatin1(p.readAllStandardOutput()).trimmed().toLongLong();
        if (p.exitCode() != 0 || fim == 0) {
            std::fprintf(stderr, "arranque falhou (%s): %s\n", qPrintable(banco), p.readAllStandardError().constData());
            return -1;
        }
        if (i > 0) // the first run warms the caches
            tempos.push_back((fim - inicio) / 1e6);
    }
    return Bench::Mediana(tempos);
}
} // namespace

int main(int argc, char* argv[])
{
    Bench::ConfiguracaoPropria();
    // The same executable plays both parts: Arranque passes --filho, the database and the root
    // folder, and the child leaves here before the parent's fixture is created.
    if (argc >= 4 && QByteArray(argv[1]) == "--filho")
        return Filho(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QApplication app(argc, argv);
    QTemporaryDir pasta(QStringLiteral("/tmp/salao-bench-XXXXXX"));
    const QString raiz = Bench::CriarBanco(pasta);
    Caminhos::DefinirRaiz(raiz);
    const QString arquivo = Caminhos::BancoLocal();

    {
        // The block destroys this TLOGON before the children open the same file.
        TLOGON logon;
        logon.ConectarDireto(arquivo);
        Esquema::PrimeiraPassagem(Conexao());
        std::vector<double> tempos;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer t;
            t.start();
            Esquema::PrimeiraPassagem(Conexao());
            Esquema::SegundaPassagem(Conexao());
            tempos.push_back(t.nsecsElapsed() / 1e6);
        }
        Bench::Imprimir("column_passes_ms", Bench::Mediana(tempos));
    }

    const QString programa = QCoreApplication::applicationFilePath();
    Bench::Imprimir("startup_login_embedded_ms", Arranque(programa, arquivo, raiz));
    // The host prefix makes the Firebird client go through the server over TCP; the bare path
    // above opens the file directly.
    Bench::Imprimir("startup_login_server_ms", Arranque(programa, QStringLiteral("127.0.0.1:") + arquivo, raiz));
    return 0;
}
