// A terminal is never frozen nor silent, and a slow server is no dead link.
// Through a relay of its own to the local server, the link of a terminal
// stops passing packets (no reset reaches it) while the terminal sits idle:
// the time from the freeze to the message that the server does not answer,
// beside the bound it must keep (the installation's network wait,
// espera_rede, then the check that asks the server about the connection:
// espera_conexao + 3.5 s). A call that keeps the server busy for 30 s with a
// network wait of 15 s: 1 when it finishes with its answer. Then a receipt
// is sent to a stopped queue of a CUPS daemon of its own: 1 when it is
// reported as not printed.
//
//   frozen_link_answer_ms, frozen_link_bound_ms, slow_call_30s_finished,
//   slow_call_30s_ms, stopped_queue_reported
#include "apoio_bench.h"

#include "core/base/erros.h"
#include "core/relatorio/filasimpressao.h"
#include "support/cupsteste.h"
#include "support/retransmissor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

const char* const Nome = "bench_sem_resposta";

void MedirRedeCongelada()
{
    QTemporaryDir pasta(QStringLiteral("/tmp/salao-bench-XXXXXX"));
    const QString banco = Bench::CriarBanco(pasta) + QStringLiteral("/salao/QIRVSALAOF26.FDB");
    Retransmissor rede;
    if (rede.Porta() <= 0)
        Bench::Falhar(Nome, QStringLiteral("o retransmissor não abriu sua porta"));
    double ms = -1;
    {
        TLOGON logon;
        try {
            logon.ConectarDireto(QStringLiteral("127.0.0.1/%1:%2").arg(rede.Porta()).arg(banco));
            ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
        } catch (const std::exception& e) {
            Bench::Falhar(Nome, MensagemDe(e));
        }
        QElapsedTimer relogio;
        rede.Congelar();
        relogio.start();
        try {
            ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
            Bench::Falhar(Nome, QStringLiteral("a consulta respondeu com a rede congelada"));
        } catch (const ErroBanco& e) {
            ms = static_cast<double>(relogio.elapsed());
            if (!e.SemResposta())
                Bench::Falhar(Nome, e.Mensagem());
        }
        rede.Descongelar();
    }
    const auto segundos = [](const char* chave, int padrao) {
        bool ok = false;
        const int n = ConfiguracaoInstalacao(QString::fromLatin1(chave)).toInt(&ok);
        return ok && n > 0 ? n : padrao;
    };
    Bench::Imprimir("frozen_link_answer_ms", ms);
    Bench::Imprimir("frozen_link_bound_ms",
                    (segundos("espera_rede", 15) + segundos("espera_conexao", 5)) * 1000.0 + 3500.0);
}

// A statement that keeps the server busy for 30 s on a connection whose
// network wait is 15 s.
void MedirChamadaLenta()
{
    QTemporaryDir pasta(QStringLiteral("/tmp/salao-bench-XXXXXX"));
    const QString banco = Bench::CriarBanco(pasta) + QStringLiteral("/salao/QIRVSALAOF26.FDB");
    const QString nome = QStringLiteral("bench_chamada_lenta");
    int terminou = 0;
    double ms = -1;
    {
        QSqlDatabase db = AbrirConexao(nome, QStringLiteral("127.0.0.1:") + banco, CredenciaisPrograma());
        db.close();
        db.setConnectOptions(db.connectOptions() + QStringLiteral(";ESPERA_REDE=15"));
        if (!db.open())
            Bench::Falhar(Nome, db.lastError().text());
        QElapsedTimer relogio;
        relogio.start();
        try {
            const QVariant voltas = ValorNomeado(
                db, QStringLiteral("EXECUTE BLOCK RETURNS (VOLTAS INTEGER) AS DECLARE VARIABLE INICIO TIMESTAMP; BEGIN "
                                   "INICIO = CAST('NOW' AS TIMESTAMP); VOLTAS = 0; "
                                   "WHILE (DATEDIFF(MILLISECOND FROM INICIO TO CAST('NOW' AS TIMESTAMP)) < 30000) DO "
                                   "VOLTAS = VOLTAS + 1; SUSPEND; END"));
            terminou = voltas.toInt() > 0 ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", Nome, qPrintable(MensagemDe(e)));
        }
        ms = static_cast<double>(relogio.elapsed());
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    std::printf("slow_call_30s_finished: %d\n", terminou);
    Bench::Imprimir("slow_call_30s_ms", ms);
}

void MedirFilaParada()
{
    QTemporaryDir pasta(QStringLiteral("/tmp/quirvel-cups-XXXXXX"));
    CupsTeste cups(pasta.path(), 1000 + static_cast<int>(QCoreApplication::applicationPid() % 1000000) * 100);
    if (!cups.Pronto())
        Bench::Falhar(Nome, cups.Erro());
    const QString fila = QStringLiteral("Parada");
    // A printer that is switched off: the queue stopped.
    const CupsTeste::Saida criada =
        CupsTeste::Rodar(QStringLiteral("lpadmin"), {QStringLiteral("-p"), fila, QStringLiteral("-E"), QStringLiteral("-v"),
                                                    QStringLiteral("socket://127.0.0.1:9"), QStringLiteral("-P"),
                                                    QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    if (criada.codigo != 0 || CupsTeste::Rodar(QStringLiteral("cupsdisable"), {fila}).codigo != 0)
        Bench::Falhar(Nome, criada.texto + cups.Log());
    const QString pdf = pasta.filePath(QStringLiteral("cupom.pdf"));
    {
        QPdfWriter escritor(pdf);
        QPainter pintor(&escritor);
        pintor.drawText(QPoint(100, 100), QStringLiteral("CUPOM DE VENDA"));
    }
    int reportado = 0;
    try {
        FilasImpressao::Enviar(fila, pdf, QStringLiteral("Cupom de venda 000001"), QString(), QStringLiteral("o cupom"));
    } catch (const FilasImpressao::DocumentoNaoImpresso&) {
        reportado = 1;
    } catch (const std::exception& e) {
        Bench::Falhar(Nome, MensagemDe(e));
    }
    std::printf("stopped_queue_reported: %d\n", reportado);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::ConfiguracaoPropria();
    QGuiApplication app(argc, argv);
    MedirRedeCongelada();
    MedirChamadaLenta();
    MedirFilaParada();
    return 0;
}
