/*
 * Asks CUPS for its queues and their default paper, hands it PDF files and checks what became of
 * each job. Every public question opens its own Conexao, which carries the time limits and is
 * closed when the function ends. Functions that find no answer end in FalhaResposta, which records
 * the failure in two file-wide variables; the next Conexao reads them and throws at once while the
 * pause lasts. Enviar goes furthest: it creates the job, reads the state of job and queue through
 * LerEstado, and cancels a job that would otherwise sit in the queue.
 */
#include "core/relatorio/filasimpressao.h"

#include "core/base/erros.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cups/cups.h>

#include <cstdio>

namespace {

// After the print system failed to answer, questions fail at once for this
// long, so one sale never waits twice.
constexpr int PausaAposFalhaMs = 30000;
// Holds the end of the pause. It is only consulted while g_falhou is set, and FalhaResposta sets
// both together, so the Forever start value never blocks the first question.
QDeadlineTimer g_semResposta(QDeadlineTimer::Forever);
bool g_falhou = false;

QString SemResposta()
{
    return QStringLiteral("O sistema de impressão (CUPS) não está respondendo; verifique se ele está em "
                          "funcionamento.");
}

// Starts the pause and throws. A failure at 10:00:00 makes new connections throw without waiting
// until 10:00:30; the first one after that tries the print system again.
[[noreturn]] void FalhaResposta()
{
    g_falhou = true;
    g_semResposta.setRemainingTime(PausaAposFalhaMs);
    throw ErroSistema(SemResposta());
}

// A wait of the connection that ran past its time ends the request.
int Desistir(http_t*, void*) { return 0; }

// An error that means the print system did not answer (as opposed to an
// answer that refuses).
bool SemRespostaNoErro(ipp_status_t erro)
{
    // These three codes start the pause. Other codes, such as a queue that was not found, count as
    // an answer and must stay out of this list, or one wrong printer name would block every queue
    // for the length of the pause.
    return erro == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || erro == IPP_STATUS_ERROR_INTERNAL
           || erro == IPP_STATUS_ERROR_TIMEOUT;
}

// One connection to the print system, with the time limit on every wait.
class Conexao
{
public:
    Conexao()
    {
        // Throws directly instead of through FalhaResposta, so questions asked during the pause do
        // not push its end further away.
        if (g_falhou && !g_semResposta.hasExpired())
            throw ErroSistema(SemResposta());
        // The server is read again each time (CUPS_SERVER, client.conf), as
        // the command-line tools do.
        cupsSetServer(nullptr);
        // The 1 asks for a blocking connection, and the limit in milliseconds covers only the
        // connecting itself; httpSetTimeout below sets the limit for the reads and writes that
        // follow, in seconds (3000 / 1000.0 = 3.0).
        FHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             FilasImpressao::TempoLimiteMs, nullptr);
        if (!FHttp)
            FalhaResposta();
        httpSetTimeout(FHttp, FilasImpressao::TempoLimiteMs / 1000.0, Desistir, nullptr);
        // A connection alone ends the failed state. If the request made over it gets no answer,
        // FalhaResposta sets the state again.
        g_falhou = false;
    }
    // Runs only when the constructor finished, because a constructor that throws leaves no object
    // to destroy. FHttp is therefore never null here.
    ~Conexao() { httpClose(FHttp); }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;
    http_t* Http() const { return FHttp; }

private:
    http_t* FHttp = nullptr;
};

// Owns the list cupsGetDests2 allocates, so it is released on the throwing paths too.
// cupsFreeDests needs the count that belongs to the list; set both from the same call.
class Destinos
{
public:
    cups_dest_t* lista = nullptr;
    int quantidade = 0;
    ~Destinos() { cupsFreeDests(quantidade, lista); }
};

QString TextoUtf8(const char* t) { return t ? QString::fromUtf8(t) : QString(); }

// The text of the last CUPS call of this thread, so it must be read before another call replaces
// it.
QString DescricaoErro() { return TextoUtf8(cupsLastErrorString()); }

// A job's state and its queue's, as the print system tells them right after
// the job was made.
struct EstadoTrabalho {
    // The start values stand when the answer lacks an attribute: 0 equals none of the IPP states
    // Enviar tests, and aceita stays true, so a missing attribute alone never makes a job count as
    // refused.
    int trabalho = 0;      // job-state
    QString motivo;        // job-state-reasons, the first
    int fila = 0;          // printer-state
    bool aceita = true;    // printer-is-accepting-jobs
};

// One request, its answer deleted after `ler` read it. A print system that
// does not answer fails as such; any other failure throws with `falha`.
template <typename Ler>
void Perguntar(http_t* http, ipp_t* pedido, const QString& falha, Ler&& ler)
{
    // cupsDoRequest frees the request itself, whether or not it succeeds, so only the answer is
    // deleted here.
    ipp_t* resposta = cupsDoRequest(http, pedido, "/");
    if (!resposta) {
        if (SemRespostaNoErro(cupsLastError()))
            FalhaResposta();
        throw ErroSistema(falha.arg(DescricaoErro()));
    }
    // The answer is gone right after this call, so `ler` must copy what it wants to keep, as
    // TextoUtf8 does with the strings.
    ler(resposta);
    ippDelete(resposta);
}

// Makes two requests over the connection that created the job: first the job's attributes, then
// the queue's. Either one failing throws, so the caller never sees a half-read state.
EstadoTrabalho LerEstado(http_t* http, const QString& fila, int trabalho)
{
    EstadoTrabalho estado;
    // Only %1 is filled here. Perguntar fills the remaining %2 with the CUPS error text, so a
    // message passed to it needs exactly one open place.
    const QString falha = QStringLiteral("A impressora %1 não confirmou o documento (%2).").arg(fila);
    char uri[HTTP_MAX_URI];
    std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", trabalho);
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const doTrabalho[] = {"job-state", "job-state-reasons"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, doTrabalho);
    Perguntar(http, pedido, falha, [&](ipp_t* r) {
        if (ipp_attribute_t* a = ippFindAttribute(r, "job-state", IPP_TAG_ENUM))
            estado.trabalho = ippGetInteger(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(r, "job-state-reasons", IPP_TAG_KEYWORD))
            estado.motivo = TextoUtf8(ippGetString(a, 0, nullptr));
    });
    // The uri buffer can be used again because ippAddString copied the job's address into the
    // first request.
    const QByteArray nome = fila.toUtf8();
    std::snprintf(uri, sizeof uri, "ipp://localhost/printers/%s", nome.constData());
    pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const daFila[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, daFila);
    Perguntar(http, pedido, falha, [&](ipp_t* r) {
        if (ipp_attribute_t* a = ippFindAttribute(r, "printer-state", IPP_TAG_ENUM))
            estado.fila = ippGetInteger(a, 0);
        if (ipp_attribute_t* a = ippFindAttribute(r, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            estado.aceita = ippGetBoolean(a, 0) != 0;
    });
    return estado;
}

} // namespace

namespace FilasImpressao {

// An empty name is answered with -1 before the search. Both sides are trimmed, so " caixa " finds
// "CAIXA".
int Filas::Indice(const QString& nome) const
{
    const QString procurado = nome.trimmed();
    if (procurado.isEmpty())
        return -1;
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes.at(i).trimmed().compare(procurado, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Filas Consultar()
{
    Conexao conexao;
    Destinos destinos;
    destinos.quantidade = cupsGetDests2(conexao.Http(), &destinos.lista);
    // A count of 0 can mean a machine without queues or a print system that failed; only the error
    // code tells them apart. Without this test a dead print system would look like an empty list.
    if (destinos.quantidade == 0 && SemRespostaNoErro(cupsLastError()))
        FalhaResposta();
    Filas filas;
    for (int i = 0; i < destinos.quantidade; ++i) {
        const cups_dest_t& d = destinos.lista[i];
        // An instance is a saved set of options for a queue, listed under the same queue name, and
        // not a queue of its own.
        if (d.instance)
            continue;
        const QString nome = TextoUtf8(d.name);
        if (nome.isEmpty() || filas.nomes.contains(nome, Qt::CaseInsensitive))
            continue;
        // Must come before the append: the size at this moment is the index the name is about to
        // get. With two names already kept, a default queue gets index 2.
        if (d.is_default)
            filas.padrao = static_cast<int>(filas.nomes.size());
        filas.nomes.append(nome);
    }
    return filas;
}

// For callers that can go on without printers. Any ErroSistema becomes an empty list with padrao
// -1, and a failure to answer still starts the pause.
Filas ConsultarSemErro()
{
    try {
        return Consultar();
    } catch (const ErroSistema&) {
        return Filas();
    }
}

Pagina PaginaPadrao(const QString& fila)
{
    Conexao conexao;
    const QByteArray nome = fila.trimmed().toUtf8();
    cups_dest_t* destino = cupsGetNamedDest(conexao.Http(), nome.constData(), nullptr);
    if (!destino) {
        if (SemRespostaNoErro(cupsLastError()))
            FalhaResposta();
        throw ErroSistema(QStringLiteral("Impressora nao encontrada: ") + fila.trimmed());
    }
    // The default media as the queue gives it: its size and margins
    // (media-col-default, in hundredths of millimetre) and its name.
    // cupsGetDestMediaDefault is not used: for a size of the printer's own
    // (a roll) it answers the locale's default paper instead.
    Pagina pagina;
    cups_dinfo_t* info = cupsCopyDestInfo(conexao.Http(), destino);
    // Saved at once, because the calls below replace the last error while the decision on it is
    // taken only after everything is freed.
    const ipp_status_t erro = cupsLastError();
    if (info) {
        if (ipp_attribute_t* colecao = cupsFindDestDefault(conexao.Http(), destino, info, "media-col")) {
            ipp_t* midia = ippGetCollection(colecao, 0);
            // Gives 0 for a missing collection or attribute, so gaps in the answer turn into zero
            // margins or a zero size; the size is tested further down.
            const auto inteiro = [](ipp_t* c, const char* nome) {
                ipp_attribute_t* a = c ? ippFindAttribute(c, nome, IPP_TAG_INTEGER) : nullptr;
                return a ? ippGetInteger(a, 0) : 0;
            };
            ipp_attribute_t* tamanho = midia ? ippFindAttribute(midia, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
            ipp_t* dimensoes = tamanho ? ippGetCollection(tamanho, 0) : nullptr;
            // Hundredths of a millimetre become millimetres: an x-dimension of 8000 gives a width
            // of 80.0.
            pagina.tamanhoMm = QSizeF(inteiro(dimensoes, "x-dimension") / 100.0, inteiro(dimensoes, "y-dimension") / 100.0);
            pagina.margensMm = QMarginsF(inteiro(midia, "media-left-margin") / 100.0, inteiro(midia, "media-top-margin") / 100.0,
                                         inteiro(midia, "media-right-margin") / 100.0,
                                         inteiro(midia, "media-bottom-margin") / 100.0);
        }
        if (ipp_attribute_t* nome = cupsFindDestDefault(conexao.Http(), destino, info, "media")) {
            pagina.nome = TextoUtf8(ippGetString(nome, 0, nullptr));
            // isEmpty is true when either side is zero or less, so a width without a length is
            // also replaced as a whole by the size that belongs to the media name.
            if (pagina.tamanhoMm.isEmpty()) {
                if (pwg_media_t* pwg = pwgMediaForPWG(ippGetString(nome, 0, nullptr)))
                    pagina.tamanhoMm = QSizeF(pwg->width / 100.0, pwg->length / 100.0);
            }
        }
    }
    // Both are freed before any of the throws below, so neither leaks when the page turns out to
    // be unusable.
    cupsFreeDestInfo(info);
    cupsFreeDests(1, destino);
    if (!info && SemRespostaNoErro(erro))
        FalhaResposta();
    if (pagina.tamanhoMm.width() <= 0 || pagina.tamanhoMm.height() <= 0)
        throw ErroSistema(QStringLiteral("A impressora %1 não informou o tamanho do seu papel.").arg(fila.trimmed()));
    return pagina;
}

int Enviar(const QString& fila, const QString& arquivoPdf, const QString& titulo, const QString& midia,
           const QString& documento)
{
    const QString nomeFila = fila.trimmed();
    Conexao conexao;
    cups_option_t* opcoes = nullptr;
    int quantidade = 0;
    // Each cupsAddOption may move the array and returns the new count, so the count has to be
    // carried from call to call and on to cupsFreeOptions.
    quantidade = cupsAddOption("document-format", "application/pdf", quantidade, &opcoes);
    if (!midia.isEmpty())
        quantidade = cupsAddOption("media", midia.toUtf8().constData(), quantidade, &opcoes);
    const QByteArray nome = nomeFila.toUtf8();
    const QByteArray arquivo = QFile::encodeName(arquivoPdf);
    const QByteArray tituloUtf8 = titulo.toUtf8();
    const int trabalho = cupsPrintFile2(conexao.Http(), nome.constData(), arquivo.constData(), tituloUtf8.constData(),
                                        quantidade, opcoes);
    cupsFreeOptions(quantidade, opcoes);
    // cupsPrintFile2 answers 0 when no job was made. Nothing needs cancelling on this path; the
    // error code only chooses the message and the exception type.
    if (trabalho <= 0) {
        const ipp_status_t erro = cupsLastError();
        if (erro == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
            throw DocumentoNaoImpresso(
                QStringLiteral("A impressora %1 não está aceitando documentos: %2 não foi impresso.").arg(nomeFila, documento));
        if (erro == IPP_STATUS_ERROR_NOT_FOUND)
            throw ErroSistema(QStringLiteral("Impressora nao encontrada: ") + nomeFila);
        if (SemRespostaNoErro(erro))
            FalhaResposta();
        throw ErroSistema(QStringLiteral("A impressora %1 recusou o documento (%2); ele não foi impresso.")
                              .arg(nomeFila, DescricaoErro()));
    }

    // The job was made: it must not have been aborted or cancelled at once,
    // held, or left behind a stopped queue.
    const EstadoTrabalho estado = LerEstado(conexao.Http(), nomeFila, trabalho);
    if (estado.trabalho == IPP_JSTATE_ABORTED || estado.trabalho == IPP_JSTATE_CANCELED)
        throw ErroSistema(QStringLiteral("A impressora %1 não aceitou o documento (%2); ele não foi impresso.")
                              .arg(nomeFila, estado.motivo));
    // Tested before the queue's state: a document that is already finished counts as printed even
    // if the queue stopped or began refusing right after it.
    if (estado.trabalho == IPP_JSTATE_COMPLETED)
        return trabalho;
    // The first match names the reason. A held job in a stopped queue is reported as held, because
    // the job's own state is tested before the queue's.
    QString situacao;
    if (estado.trabalho == IPP_JSTATE_HELD)
        situacao = QStringLiteral("reteve o documento na fila");
    else if (estado.fila == IPP_PSTATE_STOPPED)
        situacao = QStringLiteral("está parada");
    else if (!estado.aceita)
        situacao = QStringLiteral("não está aceitando documentos");
    if (situacao.isEmpty())
        return trabalho; // waiting its turn or printing: not waited for
    // Cancelled before throwing, since the user is told the document was not printed and may send
    // it again; left in the queue, it could come out twice.
    cupsCancelJob2(conexao.Http(), nome.constData(), trabalho, 0);
    throw DocumentoNaoImpresso(QStringLiteral("A impressora %1 %2: %3 não foi impresso.").arg(nomeFila, situacao, documento));
}

// Clears both variables, so the next Conexao tries to connect even in the middle of a pause.
void EsquecerFalha()
{
    g_falhou = false;
    g_semResposta = QDeadlineTimer(QDeadlineTimer::Forever);
}

} // namespace FilasImpressao
