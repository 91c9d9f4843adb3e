#include "core/banco/driverfirebird.h"

#include "core/banco/esperabanco.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriverCreator>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>

#include <ibase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

constexpr short Dialeto = SQL_DIALECT_V6;
constexpr int CharsetNone = 0;
constexpr int CharsetOctets = 1;
constexpr int CharsetUtf8 = 4;
// Day 0 of the engine's dates (17 Nov 1858) as a Julian day.
constexpr qint64 DiaZeroJuliano = 2400001;
constexpr int PadraoEsperaBloqueio = 5;
constexpr int PadraoEsperaConexao = 5;
constexpr int PadraoEsperaRede = 15;

// The shortest wait for a row that the engine ends as a lock time-out of
// `segundos` (0: no time-out): its lock manager ends a wait up to about a
// second early.
int MinimoTempoBloqueioMs(int segundos)
{
    return segundos > 0 ? qMax(segundos * 1000 - 1000, segundos * 500) : 0;
}

// Every attachment open now, so that the end of the program can close the
// ones left on other threads before the client library shuts down.
QMutex g_mutexDrivers;
QSet<DriverFirebird*> g_drivers;
bool g_encerrado = false;

bool CodigoDeRede(ISC_STATUS codigo)
{
    switch (codigo) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_net_connect_err:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

// The codes of a status vector (its isc_arg_gds entries).
std::vector<ISC_STATUS> Codigos(const ISC_STATUS* status)
{
    std::vector<ISC_STATUS> codigos;
    const ISC_STATUS* p = status;
    while (*p != isc_arg_end) {
        const ISC_STATUS tipo = *p++;
        if (tipo == isc_arg_gds)
            codigos.push_back(*p);
        if (tipo == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    return codigos;
}

bool ErroDeRede(const ISC_STATUS* status)
{
    for (ISC_STATUS c : Codigos(status))
        if (CodigoDeRede(c))
            return true;
    return false;
}

QString TextoMotor(const ISC_STATUS* status)
{
    QStringList linhas;
    char buffer[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        linhas << QString::fromUtf8(buffer);
    return linhas.join(QLatin1Char('\n'));
}

// The error's code as ErroBanco::De reads it: the SQLCODE and the engine's
// status codes.
QString CodigoDe(const ISC_STATUS* status)
{
    QList<qint64> codigos;
    for (ISC_STATUS c : Codigos(status))
        codigos.append(static_cast<qint64>(c));
    return CodigoNativoMotor(static_cast<int>(isc_sqlcode(status)), codigos);
}

QSqlError ErroDe(const ISC_STATUS* status, const QString& contexto, QSqlError::ErrorType tipo)
{
    return QSqlError(contexto, TextoMotor(status), tipo, CodigoDe(status));
}

// The connection was lost; `status` (when given) tells how. `leitura`: the
// call was a read outside a write (nothing was being written).
QSqlError ErroPerdida(const ISC_STATUS* status = nullptr, bool leitura = false)
{
    return QSqlError(leitura ? TextoConexaoPerdidaLeitura() : TextoConexaoPerdida(),
                     status ? TextoMotor(status) : QString(), QSqlError::ConnectionError,
                     status ? CodigoDe(status) : QStringLiteral("-902"));
}

// The server did not answer within the network wait: the call was
// abandoned and the connection dropped.
QSqlError ErroSemResposta(const ISC_STATUS* status, bool leitura = false)
{
    return QSqlError(leitura ? TextoServidorSemRespostaLeitura() : TextoServidorSemResposta(), TextoMotor(status),
                     QSqlError::ConnectionError, CodigoDe(status));
}

// The connection was lost while a commit was on its way.
QSqlError ErroIncerto(const ISC_STATUS* status)
{
    return QSqlError(TextoResultadoIncerto(), TextoMotor(status), QSqlError::ConnectionError, CodigoDe(status));
}

// Who a connection is on the server, for asking about it from outside: the
// database string and parameters it attached with, its attachment id there,
// and how long an attachment of the check may take to be made.
struct AlvoVerificacao {
    QByteArray nomeBanco;
    std::vector<char> dpb;
    ISC_INT64 anexo = 0;
    int esperaConexaoMs = PadraoEsperaConexao * 1000;
};

// What one look at the server's monitoring tables says of an attachment.
struct AmostraAnexo {
    bool presente = false;    // the attachment is still there
    ISC_INT64 ativos = 0;     // its statements being run now
    ISC_INT64 contadores = 0; // its page and record counters, summed
};

// Reads the monitoring tables about `anexo` on the check's attachment (a
// snapshot of its own, in a read-only transaction). A user who is not the
// administrator sees there the attachments of its own name, which is the
// connection's. False when the server did not answer.
bool AmostrarAnexo(isc_db_handle& banco, ISC_INT64 anexo, AmostraAnexo& amostra)
{
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    ISC_STATUS_ARRAY st;
    isc_tr_handle tr = 0;
    if (isc_start_transaction(st, &tr, 1, &banco, sizeof tpb, tpb))
        return false;
    const QByteArray sql =
        QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = %1), "
            "(SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$ATTACHMENT_ID = %1 AND S.MON$STATE = 1), "
            "(SELECT COALESCE(SUM(I.MON$PAGE_FETCHES + I.MON$PAGE_MARKS + I.MON$PAGE_READS + I.MON$PAGE_WRITES "
            "+ R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS + R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES "
            "+ R.MON$RECORD_DELETES + R.MON$RECORD_BACKOUTS + R.MON$RECORD_PURGES + R.MON$RECORD_EXPUNGES), 0) "
            "FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID "
            "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = %1) "
            "FROM RDB$DATABASE")
            .arg(anexo)
            .toLatin1();
    std::vector<char> memoria(XSQLDA_LENGTH(3), 0);
    auto* saida = reinterpret_cast<XSQLDA*>(memoria.data());
    saida->version = SQLDA_VERSION1;
    saida->sqln = saida->sqld = 3;
    ISC_INT64 valores[3] = {};
    ISC_SHORT nulos[3] = {};
    for (int i = 0; i < 3; ++i) {
        XSQLVAR& v = saida->sqlvar[i];
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = sizeof(ISC_INT64);
        v.sqldata = reinterpret_cast<char*>(&valores[i]);
        v.sqlind = &nulos[i];
    }
    const bool ok = isc_dsql_exec_immed2(st, &banco, &tr, 0, sql.constData(), Dialeto, nullptr, saida) == 0;
    ISC_STATUS_ARRAY fim;
    if (isc_commit_transaction(fim, &tr))
        isc_rollback_transaction(fim, &tr);
    if (!ok)
        return false;
    amostra.presente = valores[0] > 0;
    amostra.ativos = valores[1];
    amostra.contadores = valores[2];
    return true;
}

// One look of the watchdog at a connection whose call is taking long, run
// on a thread of its own: it attaches to the same database as the same user
// and reads, in the monitoring tables, whether the connection's attachment
// is still there and working. A first look halfway through the network wait
// only takes the attachment's counters (Amostra); the check at the end of
// the wait (Verificar) finds it working when a statement is being run, or
// when its page and record counters moved since the look before or move
// within a short window (a commit that builds an index runs no statement,
// and its sorts stand still for a moment). The watchdog reads the outcome,
// or gives up on the check when it takes longer than its bound (a frozen
// link): then the check's attachment is aborted and the thread ends on its
// own.
class Verificacao
{
public:
    enum class Modo { Amostra, Verificar };

    // `anteriores`: the counters of the look before, when there was one.
    Verificacao(std::shared_ptr<const AlvoVerificacao> alvo, Modo modo, std::optional<ISC_INT64> anteriores)
        : FAlvo(std::move(alvo)), FModo(modo), FAnteriores(anteriores) {}

    // Starts the look; `avisar` is called (from its thread) when it ends.
    static std::shared_ptr<Verificacao> Iniciar(std::shared_ptr<const AlvoVerificacao> alvo, Modo modo,
                                                std::optional<ISC_INT64> anteriores, std::function<void()> avisar)
    {
        auto v = std::make_shared<Verificacao>(std::move(alvo), modo, anteriores);
        std::thread([v, avisar = std::move(avisar)] {
            v->Rodar();
            avisar();
        }).detach();
        return v;
    }

    // Whether it ended; then whether the connection works, and its counters.
    bool Terminada(bool* trabalhando, std::optional<ISC_INT64>* contadores)
    {
        std::lock_guard trava(FMutex);
        if (!FTerminada)
            return false;
        *trabalhando = FTrabalhando;
        *contadores = FContadores;
        return true;
    }

    // The watchdog gives up on it: its attachment, if made, is aborted.
    void Desistir()
    {
        std::lock_guard trava(FMutex);
        FDesistiu = true;
        if (FBanco) {
            ISC_STATUS_ARRAY st;
            isc_db_handle banco = FBanco;
            fb_cancel_operation(st, &banco, fb_cancel_abort);
        }
    }

    int LimiteMs() const { return FAlvo->esperaConexaoMs + FolgaMs; }

    // How long a check watches counters that stood still, and its bound
    // beyond the attach (the window and the looks at the tables).
    static constexpr int JanelaMs = 2500;
    static constexpr int FolgaMs = 3500;

private:
    void Rodar()
    {
        ISC_STATUS_ARRAY st;
        isc_db_handle banco = 0;
        bool trabalhando = false;
        std::optional<ISC_INT64> contadores;
        if (isc_attach_database(st, 0, FAlvo->nomeBanco.constData(), &banco, static_cast<short>(FAlvo->dpb.size()),
                                FAlvo->dpb.data())
            == 0) {
            bool seguir;
            {
                std::lock_guard trava(FMutex);
                seguir = !FDesistiu;
                if (seguir)
                    FBanco = banco;
            }
            if (seguir)
                trabalhando = Observar(banco, contadores);
            {
                std::lock_guard trava(FMutex);
                FBanco = 0;
            }
            isc_detach_database(st, &banco);
        }
        std::lock_guard trava(FMutex);
        FTerminada = true;
        FTrabalhando = trabalhando;
        FContadores = contadores;
    }

    bool Observar(isc_db_handle& banco, std::optional<ISC_INT64>& contadores)
    {
        constexpr auto Intervalo = std::chrono::milliseconds(250);
        const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(JanelaMs);
        std::optional<ISC_INT64> base = FAnteriores;
        for (bool primeira = true;; primeira = false) {
            if (!primeira) {
                if (std::chrono::steady_clock::now() + Intervalo > fim)
                    return false;
                std::this_thread::sleep_for(Intervalo);
            }
            {
                std::lock_guard trava(FMutex);
                if (FDesistiu)
                    return false;
            }
            AmostraAnexo amostra;
            if (!AmostrarAnexo(banco, FAlvo->anexo, amostra) || !amostra.presente)
                return false;
            contadores = amostra.contadores;
            if (FModo == Modo::Amostra)
                return true;
            if (amostra.ativos > 0 || (base && *base != amostra.contadores))
                return true;
            if (!base)
                base = amostra.contadores;
        }
    }

    const std::shared_ptr<const AlvoVerificacao> FAlvo;
    const Modo FModo;
    const std::optional<ISC_INT64> FAnteriores;
    std::mutex FMutex;
    isc_db_handle FBanco = 0;
    bool FDesistiu = false;
    bool FTerminada = false;
    bool FTrabalhando = false;
    std::optional<ISC_INT64> FContadores;
};

// The watchdog of the calls to a server. A call armed here that has not
// returned within the network wait is looked into (Verificacao): halfway
// through the wait a first look takes the counters of the connection's
// attachment on the server, and at its end a check asks whether the
// attachment is still working on the call. While it is (a slow statement,
// a commit that builds an index) the call goes on and is checked again each
// network wait. When the server does not answer the check within its bound,
// or the connection is gone or idle there, the call is abandoned from
// outside: the attachment is aborted (fb_cancel_abort closes the client's
// side of the connection), so the blocked call returns at once with a
// network error, whatever the link does. One thread watches every
// connection of the process, and the looks run on threads of their own, so
// a frozen link never holds up the others; the watchdog holds its lock while
// it aborts, so a call that disarms meanwhile waits for it and the handle
// stays valid.
class Vigilante
{
public:
    static Vigilante& Instancia()
    {
        // Never destroyed: its thread outlives the program's statics.
        static Vigilante* v = new Vigilante;
        return *v;
    }

    // `alvo`: how to ask the server about the connection (none: the call is
    // abandoned when its time is up).
    void Armar(const void* chave, isc_db_handle banco, int ms, std::atomic<bool>* abandonada,
               std::shared_ptr<const AlvoVerificacao> alvo)
    {
        std::lock_guard trava(FMutex);
        Vigiada& v = FVigiadas[chave];
        v = {};
        v.banco = banco;
        v.periodoMs = ms;
        const auto agora = std::chrono::steady_clock::now();
        v.prazo = agora + std::chrono::milliseconds(ms);
        v.amostra = agora + std::chrono::milliseconds(ms / 2);
        v.abandonada = abandonada;
        v.alvo = std::move(alvo);
        FAviso.notify_one();
    }

    void Desarmar(const void* chave)
    {
        std::lock_guard trava(FMutex);
        const auto it = FVigiadas.find(chave);
        if (it == FVigiadas.end())
            return;
        // The call answered: the looks still running are of no use any more.
        for (const auto& olhar : {it->second.olharInicial, it->second.verificacao})
            if (olhar)
                olhar->Desistir();
        FVigiadas.erase(it);
    }

private:
    using Relogio = std::chrono::steady_clock;

    struct Vigiada {
        isc_db_handle banco = 0;
        int periodoMs = 0;
        // The end of the current wait, or of the check running; the time of
        // the first look (none once taken).
        Relogio::time_point prazo;
        std::optional<Relogio::time_point> amostra;
        std::atomic<bool>* abandonada = nullptr;
        std::shared_ptr<const AlvoVerificacao> alvo;
        std::shared_ptr<Verificacao> olharInicial;
        std::shared_ptr<Verificacao> verificacao;
        // The attachment's counters at the last look.
        std::optional<ISC_INT64> contadores;
    };

    Vigilante() { std::thread([this] { Rodar(); }).detach(); }

    void Avisar()
    {
        std::lock_guard trava(FMutex);
        FAviso.notify_one();
    }

    // Whether the call goes on; false: it is to be abandoned. `proximo`:
    // when the call is to be examined again.
    bool Examinar(Vigiada& v, Relogio::time_point agora, Relogio::time_point& proximo)
    {
        if (v.olharInicial) {
            bool trabalhando = false;
            std::optional<ISC_INT64> contadores;
            if (v.olharInicial->Terminada(&trabalhando, &contadores)) {
                if (!v.verificacao && contadores)
                    v.contadores = contadores;
                v.olharInicial.reset();
            }
        }
        if (v.alvo && v.amostra && !v.verificacao) {
            if (*v.amostra <= agora) {
                v.olharInicial =
                    Verificacao::Iniciar(v.alvo, Verificacao::Modo::Amostra, std::nullopt, [this] { Avisar(); });
                v.amostra.reset();
            } else {
                proximo = std::min(proximo, *v.amostra);
            }
        }
        if (v.verificacao) {
            bool trabalhando = false;
            std::optional<ISC_INT64> contadores;
            if (v.verificacao->Terminada(&trabalhando, &contadores)) {
                v.verificacao.reset();
                if (!trabalhando)
                    return false;
                v.contadores = contadores;
                v.prazo = agora + std::chrono::milliseconds(v.periodoMs);
            } else if (v.prazo <= agora) {
                v.verificacao->Desistir();
                v.verificacao.reset();
                return false;
            }
        } else if (v.prazo <= agora) {
            if (!v.alvo)
                return false;
            // A first look still running has not answered: the check goes
            // without its counters.
            if (v.olharInicial) {
                v.olharInicial->Desistir();
                v.olharInicial.reset();
            }
            v.amostra.reset();
            v.verificacao =
                Verificacao::Iniciar(v.alvo, Verificacao::Modo::Verificar, v.contadores, [this] { Avisar(); });
            v.prazo = agora + std::chrono::milliseconds(v.verificacao->LimiteMs());
        }
        proximo = std::min(proximo, v.prazo);
        return true;
    }

    void Rodar()
    {
        std::unique_lock trava(FMutex);
        for (;;) {
            if (FVigiadas.empty()) {
                FAviso.wait(trava);
                continue;
            }
            const auto agora = std::chrono::steady_clock::now();
            auto proximo = std::chrono::steady_clock::time_point::max();
            for (auto it = FVigiadas.begin(); it != FVigiadas.end();) {
                if (Examinar(it->second, agora, proximo)) {
                    ++it;
                    continue;
                }
                if (it->second.olharInicial)
                    it->second.olharInicial->Desistir();
                it->second.abandonada->store(true);
                ISC_STATUS_ARRAY st;
                isc_db_handle banco = it->second.banco;
                fb_cancel_operation(st, &banco, fb_cancel_abort);
                it = FVigiadas.erase(it);
            }
            if (!FVigiadas.empty())
                FAviso.wait_until(trava, proximo);
        }
    }

    std::mutex FMutex;
    std::condition_variable FAviso;
    std::map<const void*, Vigiada> FVigiadas;
};

// The most bytes a text parameter can carry: its length travels in a
// signed 16-bit field. Longer texts go only into BLOB columns.
constexpr qsizetype MaximoBytesParametro = 32767;

QSqlError ErroTextoLongo(qsizetype bytes)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QSqlError(QStringLiteral("O texto informado tem %1 bytes, mais do que o banco de dados aceita num valor "
                                    "(%2 bytes). Nada foi gravado nem pesquisado.")
                         .arg(br.toString(static_cast<qlonglong>(bytes)), br.toString(static_cast<qlonglong>(MaximoBytesParametro))),
                     QString(), QSqlError::StatementError,
                     CodigoNativoMotor(-802, {isc_arith_except, isc_string_truncation}));
}

void Acrescentar(std::vector<char>& bloco, char item, const QByteArray& valor)
{
    bloco.push_back(item);
    bloco.push_back(static_cast<char>(valor.size()));
    bloco.insert(bloco.end(), valor.cbegin(), valor.cend());
}

void AcrescentarInteiro(std::vector<char>& bloco, char item, qint32 valor)
{
    bloco.push_back(item);
    bloco.push_back(4);
    for (int i = 0; i < 4; ++i)
        bloco.push_back(static_cast<char>((static_cast<quint32>(valor) >> (8 * i)) & 0xFF));
}

qint64 Potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// An exact decimal text of a scaled integer, without trailing zeros of the
// fraction: 1000000000 at scale 4 is "100000", -800000 is "-80", 1 is "0.0001".
QString TextoDecimal(qint64 valor, int casas)
{
    const bool negativo = valor < 0;
    quint64 magnitude = negativo ? (~static_cast<quint64>(valor) + 1) : static_cast<quint64>(valor);
    QString digitos = QString::number(magnitude);
    if (casas > 0) {
        if (digitos.size() <= casas)
            digitos.prepend(QString(casas - digitos.size() + 1, QLatin1Char('0')));
        QString inteira = digitos.left(digitos.size() - casas);
        QString fracao = digitos.right(casas);
        while (fracao.endsWith(QLatin1Char('0')))
            fracao.chop(1);
        digitos = fracao.isEmpty() ? inteira : inteira + QLatin1Char('.') + fracao;
    }
    if (negativo && digitos != QLatin1String("0"))
        digitos.prepend(QLatin1Char('-'));
    return digitos;
}

QDate DataDe(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + DiaZeroJuliano); }
QTime HoraDe(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10)); }
ISC_DATE DataPara(const QDate& d) { return static_cast<ISC_DATE>(d.toJulianDay() - DiaZeroJuliano); }
ISC_TIME HoraPara(const QTime& t) { return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10; }

bool Texto(short tipo) { return tipo == SQL_TEXT || tipo == SQL_VARYING; }

// One XSQLDA and the memory its variables point into.
class Descritor
{
public:
    Descritor() { Redimensionar(1); }
    ~Descritor() { std::free(FDa); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;

    void Redimensionar(int n)
    {
        std::free(FDa);
        FDa = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n < 1 ? 1 : n)));
        FDa->version = SQLDA_VERSION1;
        FDa->sqln = static_cast<ISC_SHORT>(n < 1 ? 1 : n);
    }
    XSQLDA* Da() const { return FDa; }
    int Quantidade() const { return FDa->sqld; }
    XSQLVAR& Var(int i) const { return FDa->sqlvar[i]; }

    // Buffers for the variables as described (output).
    void Alocar()
    {
        size_t total = 0;
        std::vector<size_t> posicoes;
        for (int i = 0; i < Quantidade(); ++i) {
            const XSQLVAR& v = Var(i);
            posicoes.push_back(total);
            size_t tamanho = static_cast<size_t>(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
            total += (tamanho + 7) & ~static_cast<size_t>(7);
        }
        FDados.assign(total + 8, 0);
        FIndicadores.assign(static_cast<size_t>(Quantidade()) + 1, 0);
        for (int i = 0; i < Quantidade(); ++i) {
            XSQLVAR& v = Var(i);
            v.sqldata = FDados.data() + posicoes[static_cast<size_t>(i)];
            v.sqlind = &FIndicadores[static_cast<size_t>(i)];
            v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
        }
    }

private:
    XSQLDA* FDa = nullptr;
    std::vector<char> FDados;
    std::vector<ISC_SHORT> FIndicadores;
};

} // namespace

struct DriverFirebird::Privado {
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0; // begun through the driver
    isc_tr_handle preparo = 0;   // read only, read committed: for prepares
    QByteArray nomeBanco;
    std::vector<char> dpb;
    int esperaBloqueio = PadraoEsperaBloqueio;
    // Counts attachments: a statement of an older one is not touched.
    quint64 geracao = 0;
    bool perdida = false;
    // A transaction was running when the connection was lost: statements
    // fail until it is ended (commit fails, rollback succeeds).
    bool transacaoInterrompida = false;
    // The transaction begun through the driver is the read-only snapshot.
    bool transacaoSoLeitura = false;
    // The longest wait for one answer of a server, in seconds (0: none), and
    // whether the attachment goes through a server at all (the embedded
    // engine has no network to wait on).
    int esperaRede = PadraoEsperaRede;
    bool remoto = false;
    // How long the making of an attachment through a server may take to
    // get its first answer, in seconds (0: the client library's own).
    int esperaConexao = PadraoEsperaConexao;
    // The watchdog abandoned a call of the current attachment.
    std::atomic<bool> abandonada{false};
    // Calls under the watchdog, nested (only the outermost arms it).
    int vigiadas = 0;
    // Who the current attachment is on the server, for the watchdog's
    // checks (none for the embedded engine).
    std::shared_ptr<const AlvoVerificacao> alvo;

    // Arms the watchdog for a call to the server (see Vigia).
    void Vigiar()
    {
        if (vigiadas++ == 0 && remoto && esperaRede > 0 && banco)
            Vigilante::Instancia().Armar(this, banco, esperaRede * 1000, &abandonada, alvo);
    }
    void Desvigiar()
    {
        if (--vigiadas == 0)
            Vigilante::Instancia().Desarmar(this);
    }

    // Whether a failed call failed on the network (or was abandoned).
    bool Rede(const ISC_STATUS* st) const { return abandonada || ErroDeRede(st); }
    // The error of a call that failed on the network; `leitura`: a read
    // outside a write.
    QSqlError ErroRede(const ISC_STATUS* st, bool leitura = false) const
    {
        return abandonada ? ErroSemResposta(st, leitura) : ErroPerdida(st, leitura);
    }
    // The error of a commit that failed on the network: when its request may
    // have reached the server (the answer was lost, or never came), whether
    // it was written is unknown; only a request that could not be sent at
    // all wrote nothing.
    QSqlError ErroConfirmacaoRede(const ISC_STATUS* st) const
    {
        const std::vector<ISC_STATUS> codigos = Codigos(st);
        const auto tem = [&](ISC_STATUS c) { return std::find(codigos.begin(), codigos.end(), c) != codigos.end(); };
        if (!abandonada && tem(isc_net_write_err) && !tem(isc_net_read_err))
            return ErroPerdida(st);
        return ErroIncerto(st);
    }

    std::vector<char> TpbEscrita() const
    {
        std::vector<char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_wait};
        if (esperaBloqueio > 0)
            AcrescentarInteiro(tpb, isc_tpb_lock_timeout, esperaBloqueio);
        return tpb;
    }
    static std::vector<char> TpbLeituraComprometida()
    {
        return {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    }
    static std::vector<char> TpbInstantaneo()
    {
        return {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_nowait};
    }

    bool Iniciar(isc_tr_handle& tr, const std::vector<char>& tpb, ISC_STATUS* st)
    {
        tr = 0;
        return isc_start_transaction(st, &tr, 1, &banco, static_cast<unsigned short>(tpb.size()), tpb.data()) == 0;
    }

    bool Anexar(ISC_STATUS* st)
    {
        banco = 0;
        alvo.reset();
        abandonada = false;
        ISC_INT64 anexo = 0;
        if (!AnexarComLimite(st, anexo))
            return false;
        if (remoto && anexo > 0) {
            auto novo = std::make_shared<AlvoVerificacao>();
            novo->nomeBanco = nomeBanco;
            novo->dpb = dpb;
            novo->anexo = anexo;
            novo->esperaConexaoMs = (esperaConexao > 0 ? esperaConexao : PadraoEsperaConexao) * 1000;
            alvo = std::move(novo);
        }
        bool iniciada;
        {
            // The first call on the new attachment is watched like any other.
            Vigiar();
            iniciada = Iniciar(preparo, TpbLeituraComprometida(), st);
            Desvigiar();
        }
        if (!iniciada) {
            ISC_STATUS_ARRAY outro;
            isc_detach_database(outro, &banco);
            banco = 0;
            preparo = 0;
            alvo.reset();
            return false;
        }
        ++geracao;
        perdida = false;
        abandonada = false;
        return true;
    }

    // Attaches and reads the attachment's id on the server. Through a server
    // the whole of it is bounded (the client library bounds only the first
    // answer by the connect time-out, and a link that freezes after it would
    // hold the attach for good): it runs on a thread of its own, and when it
    // has not ended within the connect time-out plus the network wait it is
    // given up (the thread ends on its own and lets go of what it got).
    bool AnexarComLimite(ISC_STATUS* st, ISC_INT64& anexo)
    {
        struct Anexacao {
            std::mutex mutex;
            std::condition_variable fim;
            bool terminada = false;
            bool desistida = false;
            isc_db_handle banco = 0;
            ISC_INT64 anexo = 0;
            ISC_STATUS_ARRAY st{};
            bool ok = false;
        };
        const auto anexar = [](Anexacao& a, const QByteArray& nome, const std::vector<char>& parametros, bool comId) {
            a.ok = isc_attach_database(a.st, 0, nome.constData(), &a.banco, static_cast<short>(parametros.size()),
                                       parametros.data())
                   == 0;
            if (a.ok && comId)
                a.anexo = IdAnexo(a.banco);
        };
        if (!remoto || esperaRede <= 0) {
            Anexacao a;
            anexar(a, nomeBanco, dpb, remoto);
            std::copy(std::begin(a.st), std::end(a.st), st);
            banco = a.banco;
            anexo = a.anexo;
            return a.ok;
        }
        auto a = std::make_shared<Anexacao>();
        std::thread([a, anexar, nome = nomeBanco, parametros = dpb] {
            anexar(*a, nome, parametros, true);
            std::lock_guard trava(a->mutex);
            a->terminada = true;
            if (a->desistida && a->banco) {
                ISC_STATUS_ARRAY outro;
                isc_detach_database(outro, &a->banco);
            }
            a->fim.notify_all();
        }).detach();
        const int limiteMs = ((esperaConexao > 0 ? esperaConexao : PadraoEsperaConexao) + esperaRede) * 1000;
        std::unique_lock trava(a->mutex);
        if (!a->fim.wait_for(trava, std::chrono::milliseconds(limiteMs), [&] { return a->terminada; })) {
            a->desistida = true;
            const ISC_STATUS semResposta[] = {isc_arg_gds, isc_net_connect_err, isc_arg_end};
            std::copy(std::begin(semResposta), std::end(semResposta), st);
            return false;
        }
        std::copy(std::begin(a->st), std::end(a->st), st);
        banco = a->banco;
        anexo = a->anexo;
        return a->ok;
    }

    // The attachment's id on the server (0 when it does not say).
    static ISC_INT64 IdAnexo(isc_db_handle& banco)
    {
        const char pedido[] = {isc_info_attachment_id, isc_info_end};
        char resposta[32] = {};
        ISC_STATUS_ARRAY st;
        if (isc_database_info(st, &banco, sizeof pedido, pedido, sizeof resposta, resposta)
            || resposta[0] != isc_info_attachment_id)
            return 0;
        const short n = static_cast<short>(isc_vax_integer(resposta + 1, 2));
        return n > 0 && n <= 8 ? isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(resposta + 3), n) : 0;
    }

    void Desanexar()
    {
        Vigiar();
        ISC_STATUS_ARRAY st;
        if (transacao)
            isc_rollback_transaction(st, &transacao);
        if (preparo)
            isc_commit_transaction(st, &preparo);
        if (banco)
            isc_detach_database(st, &banco);
        Desvigiar();
        transacao = preparo = 0;
        banco = 0;
        ++geracao;
    }

    // After a network error: the attachment is gone (the server rolls back
    // what ran on it); the handles are dropped.
    void MarcarPerdida()
    {
        if (perdida)
            return;
        transacaoInterrompida = transacao != 0;
        ISC_STATUS_ARRAY st;
        if (transacao)
            fb_disconnect_transaction(st, &transacao);
        if (banco)
            isc_detach_database(st, &banco);
        transacao = preparo = 0;
        banco = 0;
        perdida = true;
        ++geracao;
    }

    // Attaches again after a loss, outside a transaction.
    bool Retomar(QSqlError* erro)
    {
        if (!perdida)
            return true;
        if (transacaoInterrompida) {
            if (erro)
                *erro = ErroPerdida();
            return false;
        }
        ISC_STATUS_ARRAY st;
        if (Anexar(st))
            return true;
        if (erro)
            *erro = ErroDe(st, QStringLiteral("Não foi possível conectar ao banco de dados."), QSqlError::ConnectionError);
        return false;
    }
};

namespace {

// Calls to the server under the watchdog for the life of the object: none of
// them waits longer than the network wait for an answer.
class Vigia
{
public:
    explicit Vigia(DriverFirebird::Privado& p) : FP(p) { FP.Vigiar(); }
    ~Vigia() { FP.Desvigiar(); }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

private:
    DriverFirebird::Privado& FP;
};

// A call of the driver that touches the connection: on the screens' thread
// it runs on the database's worker while the screens wait (esperabanco.h);
// elsewhere right here.
template <typename F>
auto ComEspera(const DriverFirebird::Privado& p, F&& corpo) -> decltype(corpo())
{
    using Resultado = decltype(corpo());
    if (!EsperaBanco::Ativa())
        return corpo();
    if constexpr (std::is_void_v<Resultado>) {
        EsperaBanco::Executar(p.remoto, corpo);
    } else {
        Resultado r{};
        EsperaBanco::Executar(p.remoto, [&] { r = corpo(); });
        return r;
    }
}

} // namespace

// ---------------------------------------------------------------------------

namespace {

std::function<void(const QString&, const QString&)>& ObservadorPlanos()
{
    static std::function<void(const QString&, const QString&)> observador;
    return observador;
}

// The engine's access plan of a prepared statement (isc_info_sql_get_plan),
// as isql prints it without its leading line break; empty when the engine
// gives none (a statement that reads no table).
QString PlanoDoComando(isc_stmt_handle comando)
{
    if (!comando)
        return {};
    const char pedido[] = {isc_info_sql_get_plan};
    std::vector<char> resposta(16 * 1024);
    for (int tentativa = 0; tentativa < 4; ++tentativa) {
        ISC_STATUS_ARRAY st;
        std::fill(resposta.begin(), resposta.end(), 0);
        if (isc_dsql_sql_info(st, &comando, sizeof pedido, pedido, static_cast<short>(qMin<size_t>(resposta.size(), 32767)),
                              resposta.data()))
            return {};
        if (resposta[0] == isc_info_truncated && resposta.size() < 32767) {
            resposta.resize(qMin<size_t>(resposta.size() * 2, 32767));
            continue;
        }
        if (resposta[0] != isc_info_sql_get_plan)
            return {};
        const int n = static_cast<unsigned short>(isc_vax_integer(resposta.data() + 1, 2));
        return QString::fromUtf8(resposta.data() + 3, qMin<int>(n, static_cast<int>(resposta.size()) - 3)).trimmed();
    }
    return {};
}

} // namespace

class ResultadoFirebird : public QSqlResult
{
public:
    explicit ResultadoFirebird(const DriverFirebird* driver) : QSqlResult(driver), FDriver(const_cast<DriverFirebird*>(driver)) {}
    ~ResultadoFirebird() override
    {
        if (driver())
            ComEspera(P(), [this] { Liberar(); });
    }

protected:
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool reset(const QString& sql) override;
    bool prepare(const QString& sql) override;
    bool exec() override;
    bool fetch(int i) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    bool fetchNext() override;
    int size() override { return -1; }
    int numRowsAffected() override { return FLinhasAfetadas; }
    QSqlRecord record() const override { return FRegistro; }
    void detachFromResultSet() override
    {
        if (driver())
            ComEspera(P(), [this] { FecharCursor(true); });
    }
    QVariant handle() const override { return QVariant::fromValue<void*>(reinterpret_cast<void*>(static_cast<quintptr>(FComando))); }

private:
    DriverFirebird::Privado& P() const { return *FDriver->FP; }
    // The driver still exists and holds the attachment this statement was
    // prepared on.
    bool Ligado() const { return driver() != nullptr && FGeracao == P().geracao; }
    bool Valido() const { return FComando && Ligado(); }
    bool Preparar(const QString& sql);
    void Liberar();
    void FecharCursor(bool confirmar);
    // A read the user may stop while it runs: a SELECT outside the write
    // transaction begun through the driver (in its own transaction, or in
    // the read-only snapshot).
    bool Interrompivel() const
    {
        return Consulta() && (FTransPropria || !P().transacao || P().transacaoSoLeitura);
    }
    // A prepared SELECT (an EXECUTE BLOCK that answers values may write).
    bool Consulta() const { return FTipo == isc_info_sql_stmt_select && !FBlocoComRetorno; }
    // Executar with the wait of the screens.
    bool Rodar(const QVariantList& valores);
    bool Executar(const QVariantList& valores);
    bool Falha(const ISC_STATUS* st, const QString& contexto, QSqlError::ErrorType tipo = QSqlError::StatementError);
    // A call that failed on the network: the attachment is lost, and so is
    // this statement.
    bool Perder(const QSqlError& erro);
    // The statement only reads, outside a write transaction: a failure of
    // it leaves nothing unwritten (a list or a screen was being refreshed).
    bool Leitura() const;
    // A failed execution: an update conflict that came only after the whole
    // lock time-out is the time-out (the engine reports both alike).
    bool FalhaExecucao(const ISC_STATUS* st, const QElapsedTimer& espera);
    bool Vincular(const QVariantList& valores, isc_tr_handle& tr, std::vector<std::vector<char>>& memoria,
                  std::vector<ISC_SHORT>& indicadores);
    bool LerLinha(QVariantList& linha, isc_tr_handle& tr);
    QVariant Valor(const XSQLVAR& v, isc_tr_handle& tr, bool* ok);
    int ContarAfetadas();
    bool BuscarProxima(QVariantList& linha);
    bool Buscar(QVariantList& linha);
    isc_tr_handle& TransacaoAtual() { return FTransPropria ? FTransPropria : P().transacao; }

    DriverFirebird* FDriver;
    isc_stmt_handle FComando = 0;
    quint64 FGeracao = 0;
    Descritor FEntrada;
    Descritor FSaida;
    int FTipo = 0;
    isc_tr_handle FTransPropria = 0; // this statement's own (autocommit)
    bool FCursorAberto = false;
    bool FFim = false;
    int FLinhasAfetadas = -1;
    QSqlRecord FRegistro;
    QVariantList FLinha;                // forward only: the current row
    std::vector<QVariantList> FLinhas;  // scrollable: the rows read so far
    bool FLinhaUnica = false;           // EXECUTE PROCEDURE / RETURNING / a block's row
    // An EXECUTE BLOCK that answers values: run as a singleton (see exec).
    bool FBlocoComRetorno = false;
    // The text being prepared is a SELECT (its type is known once prepared).
    bool FTextoLeitura = false;
    // The parameters as the engine described them (a binding changes them).
    struct Descrito {
        ISC_SHORT tipo, escala, subtipo, tamanho;
    };
    std::vector<Descrito> FDescritos;
};

bool ResultadoFirebird::Perder(const QSqlError& erro)
{
    P().MarcarPerdida();
    FComando = 0;
    FTransPropria = 0;
    FCursorAberto = false;
    setLastError(erro);
    return false;
}

bool ResultadoFirebird::Leitura() const
{
    if (P().transacao && !P().transacaoSoLeitura)
        return false;
    return FTipo != 0 ? Consulta() : FTextoLeitura;
}

bool ResultadoFirebird::Falha(const ISC_STATUS* st, const QString& contexto, QSqlError::ErrorType tipo)
{
    if (P().Rede(st))
        return Perder(P().ErroRede(st, Leitura()));
    setLastError(ErroDe(st, contexto, tipo));
    return false;
}

bool ResultadoFirebird::FalhaExecucao(const ISC_STATUS* st, const QElapsedTimer& espera)
{
    const QString contexto = QStringLiteral("Não foi possível executar o comando.");
    bool conflito = false;
    for (ISC_STATUS c : Codigos(st))
        if (c == isc_update_conflict || c == isc_deadlock || c == isc_lock_conflict || c == isc_lock_timeout)
            conflito = true;
    const int minimo = MinimoTempoBloqueioMs(P().esperaBloqueio);
    const bool leitura = !FTransPropria && P().transacaoSoLeitura;
    if (conflito && minimo > 0 && !leitura && espera.elapsed() >= minimo) {
        setLastError(QSqlError(TextoTempoBloqueio(), TextoMotor(st), QSqlError::StatementError,
                               CodigoNativoMotor(static_cast<int>(isc_sqlcode(st)), {isc_lock_timeout})));
        return false;
    }
    return Falha(st, contexto);
}

void ResultadoFirebird::FecharCursor(bool confirmar)
{
    ISC_STATUS_ARRAY st;
    if (!Ligado()) {
        FCursorAberto = false;
        FTransPropria = 0;
        return;
    }
    Vigia vigia(P());
    if (FCursorAberto && Valido())
        isc_dsql_free_statement(st, &FComando, DSQL_close);
    FCursorAberto = false;
    if (FTransPropria) {
        if (Ligado()) {
            if (confirmar)
                isc_commit_transaction(st, &FTransPropria);
            if (FTransPropria)
                isc_rollback_transaction(st, &FTransPropria);
        }
        FTransPropria = 0;
    }
}

void ResultadoFirebird::Liberar()
{
    FecharCursor(true);
    ISC_STATUS_ARRAY st;
    if (Valido()) {
        Vigia vigia(P());
        isc_dsql_free_statement(st, &FComando, DSQL_drop);
    }
    FComando = 0;
    FRegistro.clear();
    FLinha.clear();
    FLinhas.clear();
}

bool ResultadoFirebird::reset(const QString& sql)
{
    if (!prepare(sql))
        return false;
    return Rodar({});
}

bool ResultadoFirebird::prepare(const QString& sql)
{
    if (!driver())
        return Preparar(sql);
    QString plano;
    const bool ok = ComEspera(P(), [&] {
        if (!Preparar(sql))
            return false;
        if (ObservadorPlanos())
            plano = PlanoDoComando(FComando);
        return true;
    });
    if (ok && ObservadorPlanos())
        ObservadorPlanos()(sql, plano);
    return ok;
}

bool ResultadoFirebird::Preparar(const QString& sql)
{
    Liberar();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    setSelect(false);
    if (!driver()) {
        setLastError(QSqlError(QStringLiteral("A conexão com o banco de dados não está aberta."), QString(),
                               QSqlError::ConnectionError));
        return false;
    }
    QSqlError erroRetomada;
    if (!P().Retomar(&erroRetomada)) {
        setLastError(erroRetomada);
        return false;
    }
    if (!P().banco) {
        setLastError(QSqlError(QStringLiteral("A conexão com o banco de dados não está aberta."), QString(),
                               QSqlError::ConnectionError));
        return false;
    }
    if (P().transacaoInterrompida) {
        setLastError(ErroPerdida());
        return false;
    }
    FTipo = 0;
    FBlocoComRetorno = false;
    FTextoLeitura = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    Vigia vigia(P());
    ISC_STATUS_ARRAY st;
    if (isc_dsql_allocate_statement(st, &P().banco, &FComando))
        return Falha(st, QStringLiteral("Não foi possível preparar o comando."));
    FGeracao = P().geracao;
    isc_tr_handle& tr = P().transacao ? P().transacao : P().preparo;
    const QByteArray texto = sql.toUtf8();
    FSaida.Redimensionar(1);
    if (isc_dsql_prepare(st, &tr, &FComando, 0, texto.constData(), Dialeto, FSaida.Da())) {
        const bool r = Falha(st, QStringLiteral("Não foi possível preparar o comando."));
        ISC_STATUS_ARRAY st2;
        if (Valido())
            isc_dsql_free_statement(st2, &FComando, DSQL_drop);
        FComando = 0;
        return r;
    }
    if (FSaida.Da()->sqld > FSaida.Da()->sqln) {
        const int n = FSaida.Da()->sqld;
        FSaida.Redimensionar(n);
        if (isc_dsql_describe(st, &FComando, Dialeto, FSaida.Da()))
            return Falha(st, QStringLiteral("Não foi possível preparar o comando."));
    }
    FSaida.Alocar();
    FEntrada.Redimensionar(1);
    if (isc_dsql_describe_bind(st, &FComando, Dialeto, FEntrada.Da()))
        return Falha(st, QStringLiteral("Não foi possível preparar o comando."));
    if (FEntrada.Da()->sqld > FEntrada.Da()->sqln) {
        const int n = FEntrada.Da()->sqld;
        FEntrada.Redimensionar(n);
        if (isc_dsql_describe_bind(st, &FComando, Dialeto, FEntrada.Da()))
            return Falha(st, QStringLiteral("Não foi possível preparar o comando."));
    }
    FDescritos.clear();
    for (int i = 0; i < FEntrada.Quantidade(); ++i) {
        const XSQLVAR& v = FEntrada.Var(i);
        FDescritos.push_back({v.sqltype, v.sqlscale, v.sqlsubtype, v.sqllen});
    }
    const char pedido[] = {isc_info_sql_stmt_type};
    char resposta[16] = {};
    if (isc_dsql_sql_info(st, &FComando, sizeof pedido, pedido, sizeof resposta, resposta))
        return Falha(st, QStringLiteral("Não foi possível preparar o comando."));
    FTipo = 0;
    if (resposta[0] == isc_info_sql_stmt_type) {
        const short n = static_cast<short>(isc_vax_integer(resposta + 1, 2));
        FTipo = static_cast<int>(isc_vax_integer(resposta + 3, n));
    }
    FBlocoComRetorno = FTipo == isc_info_sql_stmt_select
                       && sql.trimmed().startsWith(QLatin1String("EXECUTE BLOCK"), Qt::CaseInsensitive);
    for (int i = 0; i < FSaida.Quantidade(); ++i) {
        const XSQLVAR& v = FSaida.Var(i);
        const short tipo = static_cast<short>(v.sqltype & ~1);
        QMetaType meta;
        if (v.sqlscale < 0 && (tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64))
            meta = QMetaType::fromType<double>();
        else
            switch (tipo) {
            case SQL_TEXT:
            case SQL_VARYING: meta = QMetaType::fromType<QString>(); break;
            case SQL_SHORT:
            case SQL_LONG: meta = QMetaType::fromType<int>(); break;
            case SQL_INT64: meta = QMetaType::fromType<qlonglong>(); break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT: meta = QMetaType::fromType<double>(); break;
            case SQL_TIMESTAMP: meta = QMetaType::fromType<QDateTime>(); break;
            case SQL_TYPE_DATE: meta = QMetaType::fromType<QDate>(); break;
            case SQL_TYPE_TIME: meta = QMetaType::fromType<QTime>(); break;
            case SQL_BLOB:
                meta = v.sqlsubtype == 1 ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>();
                break;
            case SQL_BOOLEAN: meta = QMetaType::fromType<bool>(); break;
            default: meta = QMetaType::fromType<QByteArray>(); break;
            }
        QSqlField campo(QString::fromUtf8(v.aliasname, v.aliasname_length), meta,
                        QString::fromUtf8(v.relname, v.relname_length));
        campo.setLength(v.sqllen);
        campo.setPrecision(-v.sqlscale);
        campo.setSqlType(tipo);
        FRegistro.append(campo);
    }
    setSelect(FSaida.Quantidade() > 0);
    return true;
}

namespace {

// A text bound to a parameter of any type: the engine converts it (exactly,
// for NUMERIC). A text longer than a parameter can carry is refused (false).
bool PorTexto(XSQLVAR& v, const QByteArray& bytes, std::vector<char>& mem, bool textoDescrito)
{
    if (bytes.size() > MaximoBytesParametro)
        return false;
    mem.assign(bytes.cbegin(), bytes.cend());
    mem.push_back(0);
    v.sqltype = SQL_TEXT | 1;
    v.sqllen = static_cast<ISC_SHORT>(bytes.size());
    v.sqlscale = 0;
    if (!textoDescrito)
        v.sqlsubtype = CharsetUtf8;
    v.sqldata = mem.data();
    return true;
}

template <typename T>
void PorValor(XSQLVAR& v, short tipo, const T& valor, std::vector<char>& mem, short escala = 0)
{
    mem.resize(sizeof(T));
    std::memcpy(mem.data(), &valor, sizeof(T));
    v.sqltype = static_cast<ISC_SHORT>(tipo | 1);
    v.sqllen = sizeof(T);
    v.sqlscale = escala;
    v.sqldata = mem.data();
}

} // namespace

bool ResultadoFirebird::Vincular(const QVariantList& valores, isc_tr_handle& tr,
                                 std::vector<std::vector<char>>& memoria, std::vector<ISC_SHORT>& indicadores)
{
    const int n = FEntrada.Quantidade();
    if (valores.size() < n) {
        setLastError(QSqlError(QStringLiteral("Faltam parâmetros para o comando."), QString(),
                               QSqlError::StatementError));
        return false;
    }
    memoria.assign(static_cast<size_t>(n), {});
    indicadores.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = FEntrada.Var(i);
        auto& mem = memoria[static_cast<size_t>(i)];
        v.sqlind = &indicadores[static_cast<size_t>(i)];
        const Descrito& original = FDescritos[static_cast<size_t>(i)];
        v.sqltype = original.tipo;
        v.sqlscale = original.escala;
        v.sqlsubtype = original.subtipo;
        v.sqllen = original.tamanho;
        const QVariant& valor = valores.at(i);
        const short descrito = static_cast<short>(v.sqltype & ~1);
        if (valor.isNull() || !valor.isValid()) {
            mem.assign(static_cast<size_t>(v.sqllen) + 8, 0);
            v.sqltype = static_cast<ISC_SHORT>(descrito | 1);
            v.sqldata = mem.data();
            indicadores[static_cast<size_t>(i)] = -1;
            continue;
        }
        const int id = valor.typeId();
        if (descrito == SQL_BLOB) {
            const QByteArray bytes = id == QMetaType::QByteArray ? valor.toByteArray() : valor.toString().toUtf8();
            isc_blob_handle blob = 0;
            ISC_QUAD idBlob{};
            ISC_STATUS_ARRAY st;
            if (isc_create_blob2(st, &P().banco, &tr, &blob, &idBlob, 0, nullptr))
                return Falha(st, QStringLiteral("Não foi possível gravar o texto longo."));
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                const auto parte = static_cast<unsigned short>(qMin<qsizetype>(32768, bytes.size() - pos));
                if (isc_put_segment(st, &blob, parte, bytes.constData() + pos)) {
                    ISC_STATUS_ARRAY st2;
                    isc_cancel_blob(st2, &blob);
                    return Falha(st, QStringLiteral("Não foi possível gravar o texto longo."));
                }
            }
            if (isc_close_blob(st, &blob))
                return Falha(st, QStringLiteral("Não foi possível gravar o texto longo."));
            PorValor(v, SQL_BLOB, idBlob, mem);
            continue;
        }
        if (id == qMetaTypeId<Dinheiro>()) {
            const Dinheiro d = valor.value<Dinheiro>();
            if (Texto(descrito))
                PorTexto(v, d.ParaTexto().toUtf8(), mem, true);
            else
                PorValor(v, SQL_INT64, static_cast<ISC_INT64>(d.Bruto()), mem, -Dinheiro::Casas);
            continue;
        }
        switch (id) {
        case QMetaType::Bool:
            if (descrito == SQL_BOOLEAN)
                PorValor(v, SQL_BOOLEAN, static_cast<FB_BOOLEAN>(valor.toBool() ? FB_TRUE : FB_FALSE), mem);
            else if (Texto(descrito))
                PorTexto(v, valor.toBool() ? "1" : "0", mem, true);
            else
                PorValor(v, SQL_LONG, static_cast<ISC_LONG>(valor.toBool() ? 1 : 0), mem);
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULong:
            if (Texto(descrito))
                PorTexto(v, QByteArray::number(valor.toLongLong()), mem, true);
            else
                PorValor(v, SQL_INT64, static_cast<ISC_INT64>(valor.toLongLong()), mem);
            break;
        case QMetaType::ULongLong:
            PorTexto(v, QByteArray::number(valor.toULongLong()), mem, Texto(descrito));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            if (Texto(descrito))
                PorTexto(v, QByteArray::number(valor.toDouble(), 'g', 15), mem, true);
            else
                PorValor(v, SQL_DOUBLE, valor.toDouble(), mem);
            break;
        case QMetaType::QDate:
            if (Texto(descrito))
                PorTexto(v, valor.toDate().toString(Qt::ISODate).toUtf8(), mem, true);
            else
                PorValor(v, SQL_TYPE_DATE, DataPara(valor.toDate()), mem);
            break;
        case QMetaType::QTime:
            if (Texto(descrito))
                PorTexto(v, valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8(), mem, true);
            else
                PorValor(v, SQL_TYPE_TIME, HoraPara(valor.toTime()), mem);
            break;
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            if (descrito == SQL_TYPE_DATE) {
                PorValor(v, SQL_TYPE_DATE, DataPara(dt.date()), mem);
            } else if (Texto(descrito)) {
                PorTexto(v, dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8(), mem, true);
            } else {
                ISC_TIMESTAMP ts{DataPara(dt.date()), HoraPara(dt.time())};
                PorValor(v, SQL_TIMESTAMP, ts, mem);
            }
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = valor.toByteArray();
            if (!PorTexto(v, bytes, mem, true)) {
                setLastError(ErroTextoLongo(bytes.size()));
                return false;
            }
            if (!Texto(descrito))
                v.sqlsubtype = CharsetOctets;
            break;
        }
        default: {
            const QByteArray bytes = valor.toString().toUtf8();
            if (!PorTexto(v, bytes, mem, Texto(descrito))) {
                setLastError(ErroTextoLongo(bytes.size()));
                return false;
            }
            break;
        }
        }
    }
    return true;
}

bool ResultadoFirebird::exec() { return Rodar(boundValues()); }

bool ResultadoFirebird::Rodar(const QVariantList& valores)
{
    if (!driver())
        return Executar(valores);
    return ComEspera(P(), [&] { return Executar(valores); });
}

bool ResultadoFirebird::Executar(const QVariantList& valores)
{
    FecharCursor(true);
    FLinha.clear();
    FLinhas.clear();
    FFim = false;
    FLinhaUnica = false;
    FLinhasAfetadas = -1;
    setAt(QSql::BeforeFirstRow);
    setActive(false);
    if (!Valido()) {
        setLastError(P().perdida ? ErroPerdida()
                                 : QSqlError(QStringLiteral("O comando não está preparado."), QString(),
                                             QSqlError::StatementError));
        return false;
    }
    if (P().transacaoInterrompida) {
        setLastError(ErroPerdida());
        return false;
    }
    Vigia vigia(P());
    ISC_STATUS_ARRAY st;
    if (!P().transacao) {
        if (!P().Iniciar(FTransPropria, P().TpbEscrita(), st))
            return Falha(st, QStringLiteral("Não foi possível iniciar a transação."), QSqlError::TransactionError);
    }
    isc_tr_handle& tr = TransacaoAtual();
    std::vector<std::vector<char>> memoria;
    std::vector<ISC_SHORT> indicadores;
    if (!Vincular(valores, tr, memoria, indicadores)) {
        FecharCursor(false);
        return false;
    }
    XSQLDA* entrada = FEntrada.Quantidade() > 0 ? FEntrada.Da() : nullptr;
    // A block that answers values (its one SUSPEND) is executed with its
    // row fetched in the same round trip, as a singleton SELECT: the rows it
    // takes are held for no longer than that.
    const bool cursor =
        (FTipo == isc_info_sql_stmt_select || FTipo == isc_info_sql_stmt_select_for_upd) && !FBlocoComRetorno;
    QElapsedTimer espera;
    espera.start();
    if (cursor) {
        ISC_STATUS falha;
        {
            CancelamentoBanco cancelamento(P().banco, Interrompivel());
            falha = isc_dsql_execute(st, &tr, &FComando, Dialeto, entrada);
        }
        if (falha) {
            FalhaExecucao(st, espera);
            FecharCursor(false);
            return false;
        }
        FCursorAberto = true;
    } else {
        XSQLDA* saida = FSaida.Quantidade() > 0 ? FSaida.Da() : nullptr;
        if (isc_dsql_execute2(st, &tr, &FComando, Dialeto, entrada, saida)) {
            FalhaExecucao(st, espera);
            FecharCursor(false);
            return false;
        }
        FLinhasAfetadas = ContarAfetadas();
        if (saida) {
            QVariantList linha;
            if (!LerLinha(linha, tr)) {
                FecharCursor(false);
                return false;
            }
            FLinhaUnica = true;
            FLinha = linha;
            if (!isForwardOnly())
                FLinhas.push_back(linha);
        }
        if (FTransPropria && isc_commit_transaction(st, &FTransPropria)) {
            // The statement's own commit: it may have been written.
            if (P().Rede(st))
                return Perder(P().ErroConfirmacaoRede(st));
            Falha(st, QStringLiteral("Não foi possível confirmar a transação."), QSqlError::TransactionError);
            FecharCursor(false);
            return false;
        }
        FTransPropria = 0;
    }
    setActive(true);
    return true;
}

int ResultadoFirebird::ContarAfetadas()
{
    const char pedido[] = {isc_info_sql_records};
    char resposta[64] = {};
    ISC_STATUS_ARRAY st;
    if (isc_dsql_sql_info(st, &FComando, sizeof pedido, pedido, sizeof resposta, resposta))
        return -1;
    if (resposta[0] != isc_info_sql_records)
        return -1;
    int insercoes = 0, alteracoes = 0, exclusoes = 0;
    const char* p = resposta + 3;
    while (p < resposta + sizeof resposta && *p != isc_info_end) {
        const char item = *p++;
        const short n = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const int valor = static_cast<int>(isc_vax_integer(p, n));
        p += n;
        if (item == isc_info_req_insert_count)
            insercoes = valor;
        else if (item == isc_info_req_update_count)
            alteracoes = valor;
        else if (item == isc_info_req_delete_count)
            exclusoes = valor;
    }
    switch (FTipo) {
    case isc_info_sql_stmt_insert: return insercoes;
    case isc_info_sql_stmt_update: return alteracoes;
    case isc_info_sql_stmt_delete: return exclusoes;
    default: return insercoes + alteracoes + exclusoes;
    }
}

QVariant ResultadoFirebird::Valor(const XSQLVAR& v, isc_tr_handle& tr, bool* ok)
{
    *ok = true;
    if (v.sqlind && *v.sqlind == -1) {
        const QSqlField campo = FRegistro.field(static_cast<int>(&v - FSaida.Da()->sqlvar));
        return QVariant(campo.metaType());
    }
    const short tipo = static_cast<short>(v.sqltype & ~1);
    const char* dados = v.sqldata;
    auto inteiro = [&]() -> qint64 {
        switch (tipo) {
        case SQL_SHORT: { ISC_SHORT x; std::memcpy(&x, dados, sizeof x); return x; }
        case SQL_LONG: { ISC_LONG x; std::memcpy(&x, dados, sizeof x); return x; }
        default: { ISC_INT64 x; std::memcpy(&x, dados, sizeof x); return x; }
        }
    };
    switch (tipo) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 x = inteiro();
        if (v.sqlscale < 0) {
            const int casas = -v.sqlscale;
            switch (numericalPrecisionPolicy()) {
            case QSql::LowPrecisionInt32: return QVariant(static_cast<int>(x / Potencia10(casas)));
            case QSql::LowPrecisionInt64: return QVariant(static_cast<qlonglong>(x / Potencia10(casas)));
            case QSql::LowPrecisionDouble: return QVariant(TextoDecimal(x, casas).toDouble());
            default: return QVariant(TextoDecimal(x, casas));
            }
        }
        if (tipo == SQL_INT64)
            return QVariant(static_cast<qlonglong>(x));
        return QVariant(static_cast<int>(x));
    }
    case SQL_TEXT: {
        QString s = QString::fromUtf8(dados, v.sqllen);
        // A CHAR(n) holds n characters; the rest of its bytes are padding.
        const int porCaractere = (v.sqlsubtype & 0xFF) == CharsetUtf8 ? 4 : 1;
        const int caracteres = v.sqllen / porCaractere;
        if (s.size() > caracteres) {
            int fim = static_cast<int>(s.size());
            while (fim > caracteres && s.at(fim - 1) == QLatin1Char(' '))
                --fim;
            s.truncate(fim);
        }
        return QVariant(s);
    }
    case SQL_VARYING: {
        ISC_USHORT n;
        std::memcpy(&n, dados, sizeof n);
        if ((v.sqlsubtype & 0xFF) == CharsetOctets)
            return QVariant(QByteArray(dados + 2, n));
        return QVariant(QString::fromUtf8(dados + 2, n));
    }
    case SQL_FLOAT: { float x; std::memcpy(&x, dados, sizeof x); return QVariant(static_cast<double>(x)); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double x; std::memcpy(&x, dados, sizeof x); return QVariant(x); }
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, dados, sizeof d); return QVariant(DataDe(d)); }
    case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, dados, sizeof t); return QVariant(HoraDe(t)); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, dados, sizeof ts);
        return QVariant(QDateTime(DataDe(ts.timestamp_date), HoraDe(ts.timestamp_time)));
    }
    case SQL_BOOLEAN: return QVariant(*reinterpret_cast<const FB_BOOLEAN*>(dados) != FB_FALSE);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, dados, sizeof id);
        isc_blob_handle blob = 0;
        ISC_STATUS_ARRAY st;
        if (isc_open_blob2(st, &P().banco, &tr, &blob, &id, 0, nullptr)) {
            *ok = Falha(st, QStringLiteral("Não foi possível ler o texto longo."));
            return {};
        }
        QByteArray bytes;
        char parte[16384];
        for (;;) {
            unsigned short lidos = 0;
            const ISC_STATUS r = isc_get_segment(st, &blob, &lidos, sizeof parte, parte);
            if (r == isc_segstr_eof)
                break;
            if (r != 0 && r != isc_segment) {
                ISC_STATUS_ARRAY st2;
                isc_close_blob(st2, &blob);
                *ok = Falha(st, QStringLiteral("Não foi possível ler o texto longo."));
                return {};
            }
            bytes.append(parte, lidos);
        }
        isc_close_blob(st, &blob);
        if (v.sqlsubtype == 1)
            return QVariant(QString::fromUtf8(bytes));
        return QVariant(bytes);
    }
    default: return QVariant(QByteArray(dados, v.sqllen));
    }
}

bool ResultadoFirebird::LerLinha(QVariantList& linha, isc_tr_handle& tr)
{
    linha.clear();
    linha.reserve(FSaida.Quantidade());
    for (int i = 0; i < FSaida.Quantidade(); ++i) {
        bool ok = true;
        linha.append(Valor(FSaida.Var(i), tr, &ok));
        if (!ok)
            return false;
    }
    return true;
}

// The next row from the engine; false at the end (the cursor and its own
// transaction are then closed) or on an error.
bool ResultadoFirebird::BuscarProxima(QVariantList& linha)
{
    if (FFim)
        return false;
    if (FLinhaUnica || !FCursorAberto || !Valido()) {
        FFim = true;
        return false;
    }
    return ComEspera(P(), [&] { return Buscar(linha); });
}

bool ResultadoFirebird::Buscar(QVariantList& linha)
{
    Vigia vigia(P());
    ISC_STATUS_ARRAY st;
    ISC_STATUS r;
    {
        CancelamentoBanco cancelamento(P().banco, Interrompivel());
        r = isc_dsql_fetch(st, &FComando, Dialeto, FSaida.Da());
    }
    if (r == 100) {
        FFim = true;
        FecharCursor(true);
        return false;
    }
    if (r != 0) {
        FFim = true;
        Falha(st, QStringLiteral("Não foi possível ler as linhas."));
        FecharCursor(false);
        return false;
    }
    if (!LerLinha(linha, TransacaoAtual())) {
        FFim = true;
        FecharCursor(false);
        return false;
    }
    return true;
}

bool ResultadoFirebird::fetch(int i)
{
    if (i < 0)
        return false;
    if (isForwardOnly()) {
        if (i < at())
            return false;
        if (FLinhaUnica) {
            if (i != 0 || at() == 0)
                return false;
            setAt(0);
            return true;
        }
        int atual = at() < 0 ? -1 : at();
        while (atual < i) {
            if (!BuscarProxima(FLinha))
                return false;
            ++atual;
        }
        setAt(atual);
        return true;
    }
    while (static_cast<int>(FLinhas.size()) <= i) {
        QVariantList linha;
        if (!BuscarProxima(linha))
            return false;
        FLinhas.push_back(std::move(linha));
    }
    setAt(i);
    return true;
}

bool ResultadoFirebird::fetchFirst()
{
    if (isForwardOnly() && at() != QSql::BeforeFirstRow)
        return false;
    return fetch(0);
}

bool ResultadoFirebird::fetchNext() { return fetch(at() < 0 ? 0 : at() + 1); }

bool ResultadoFirebird::fetchLast()
{
    if (isForwardOnly()) {
        int n = at() < 0 ? -1 : at();
        bool algum = false;
        while (fetch(n + 1)) {
            ++n;
            algum = true;
        }
        return algum || at() >= 0;
    }
    QVariantList linha;
    while (BuscarProxima(linha))
        FLinhas.push_back(linha);
    if (FLinhas.empty())
        return false;
    setAt(static_cast<int>(FLinhas.size()) - 1);
    return true;
}

QVariant ResultadoFirebird::data(int i)
{
    const QVariantList* linha = &FLinha;
    if (!isForwardOnly()) {
        if (at() < 0 || at() >= static_cast<int>(FLinhas.size()))
            return {};
        linha = &FLinhas[static_cast<size_t>(at())];
    }
    if (i < 0 || i >= linha->size())
        return {};
    return linha->at(i);
}

bool ResultadoFirebird::isNull(int i) { return data(i).isNull(); }

// ---------------------------------------------------------------------------

DriverFirebird::DriverFirebird(QObject* parent) : QSqlDriver(parent), FP(std::make_unique<Privado>())
{
    setNumericalPrecisionPolicy(QSql::HighPrecision);
}

DriverFirebird::~DriverFirebird() { close(); }

bool DriverFirebird::hasFeature(DriverFeature f) const
{
    switch (f) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LowPrecisionNumbers:
    case FinishQuery: return true;
    default: return false;
    }
}

bool DriverFirebird::open(const QString& db, const QString& user, const QString& password, const QString& host,
                          int port, const QString& connOpts)
{
    close();
    {
        QMutexLocker trava(&g_mutexDrivers);
        if (g_encerrado) {
            setLastError(QSqlError(QStringLiteral("O programa está terminando."), QString(), QSqlError::ConnectionError));
            setOpenError(true);
            return false;
        }
    }
    QString nome = db;
    if (!host.isEmpty())
        nome = port > 0 ? QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(db) : host + QLatin1Char(':') + db;
    FP->nomeBanco = nome.toUtf8();
    QByteArray charset = "UTF8";
    int esperaConexao = PadraoEsperaConexao;
    FP->esperaBloqueio = PadraoEsperaBloqueio;
    FP->esperaRede = PadraoEsperaRede;
    // "<address>:<path>" or "<address>/<port>:<path>" goes through a server;
    // a plain path is opened by the embedded engine.
    FP->remoto = !host.isEmpty() || (nome.indexOf(QLatin1Char(':')) > 0 && !nome.startsWith(QLatin1Char('/')));
    for (const QString& opcao : connOpts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString chave = opcao.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString valor = opcao.section(QLatin1Char('='), 1).trimmed();
        bool ok = false;
        if (chave == QLatin1String("ISC_DPB_LC_CTYPE"))
            charset = valor.toLatin1();
        else if (chave == QLatin1String("ISC_DPB_CONNECT_TIMEOUT")) {
            const int n = valor.toInt(&ok);
            if (ok && n >= 0)
                esperaConexao = n;
        } else if (chave == QLatin1String("ISC_TPB_LOCK_TIMEOUT")) {
            const int n = valor.toInt(&ok);
            if (ok && n >= 0)
                FP->esperaBloqueio = n;
        } else if (chave == QLatin1String("ESPERA_REDE")) {
            const int n = valor.toInt(&ok);
            if (ok && n >= 0)
                FP->esperaRede = n;
        }
    }
    FP->dpb.assign(1, isc_dpb_version1);
    Acrescentar(FP->dpb, isc_dpb_user_name, user.toUtf8());
    if (!password.isEmpty())
        Acrescentar(FP->dpb, isc_dpb_password, password.toUtf8());
    Acrescentar(FP->dpb, isc_dpb_lc_ctype, charset);
    if (esperaConexao > 0)
        AcrescentarInteiro(FP->dpb, isc_dpb_connect_timeout, esperaConexao);
    FP->esperaConexao = esperaConexao;
    ISC_STATUS_ARRAY st;
    if (!ComEspera(*FP, [&] { return FP->Anexar(st); })) {
        setLastError(ErroDe(st, QStringLiteral("Não foi possível conectar ao banco de dados."), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    {
        QMutexLocker trava(&g_mutexDrivers);
        g_drivers.insert(this);
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void DriverFirebird::close()
{
    {
        QMutexLocker trava(&g_mutexDrivers);
        g_drivers.remove(this);
    }
    if (!isOpen() && !FP->banco)
        return;
    ComEspera(*FP, [this] { FP->Desanexar(); });
    FP->perdida = false;
    FP->transacaoInterrompida = false;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* DriverFirebird::createResult() const { return new ResultadoFirebird(this); }

void DriverFirebird::FalhaTransacao(const void* status, const QString& contexto, bool confirmacao, bool leitura)
{
    const auto* st = static_cast<const ISC_STATUS*>(status);
    if (FP->Rede(st)) {
        // A commit whose request may have reached the server: the caller is
        // told that the work may have been written, never that it was lost.
        // A read-only snapshot wrote nothing.
        const QSqlError erro = leitura ? FP->ErroRede(st, true)
                               : confirmacao ? FP->ErroConfirmacaoRede(st)
                                             : FP->ErroRede(st);
        FP->MarcarPerdida();
        FP->transacaoInterrompida = false;
        setLastError(erro);
    } else
        setLastError(ErroDe(st, contexto, QSqlError::TransactionError));
}

bool DriverFirebird::IniciarTransacao(bool leitura)
{
    setLastError(QSqlError());
    if (!isOpen() || FP->transacao || FP->transacaoInterrompida)
        return false;
    QSqlError erro;
    if (!FP->Retomar(&erro)) {
        setLastError(erro);
        return false;
    }
    Vigia vigia(*FP);
    ISC_STATUS_ARRAY st;
    if (!FP->Iniciar(FP->transacao, leitura ? Privado::TpbInstantaneo() : FP->TpbEscrita(), st)) {
        FalhaTransacao(st, QStringLiteral("Não foi possível iniciar a transação."), false, leitura);
        return false;
    }
    FP->transacaoSoLeitura = leitura;
    return true;
}

bool DriverFirebird::beginTransaction()
{
    return ComEspera(*FP, [this] { return IniciarTransacao(false); });
}

bool DriverFirebird::IniciarLeitura()
{
    return ComEspera(*FP, [this] { return IniciarTransacao(true); });
}

bool DriverFirebird::commitTransaction()
{
    return ComEspera(*FP, [this] { return Confirmar(); });
}

bool DriverFirebird::Confirmar()
{
    if (FP->transacaoInterrompida) {
        FP->transacaoInterrompida = false;
        setLastError(ErroPerdida());
        return false;
    }
    if (!FP->transacao)
        return false;
    Vigia vigia(*FP);
    ISC_STATUS_ARRAY st;
    if (isc_commit_transaction(st, &FP->transacao)) {
        FalhaTransacao(st, QStringLiteral("Não foi possível confirmar a transação."), true, FP->transacaoSoLeitura);
        return false;
    }
    FP->transacao = 0;
    return true;
}

bool DriverFirebird::rollbackTransaction()
{
    return ComEspera(*FP, [this] { return Desfazer(); });
}

bool DriverFirebird::Desfazer()
{
    if (FP->transacaoInterrompida) {
        FP->transacaoInterrompida = false;
        return true; // the server has rolled it back
    }
    if (!FP->transacao)
        return false;
    Vigia vigia(*FP);
    ISC_STATUS_ARRAY st;
    if (isc_rollback_transaction(st, &FP->transacao)) {
        const bool rede = FP->Rede(st);
        if (rede) {
            FP->MarcarPerdida();
            FP->transacaoInterrompida = false;
            return true;
        }
        setLastError(ErroDe(st, QStringLiteral("Não foi possível desfazer a transação."), QSqlError::TransactionError));
        FP->transacao = 0;
        return false;
    }
    FP->transacao = 0;
    return true;
}

QVariant DriverFirebird::handle() const
{
    return QVariant::fromValue<void*>(reinterpret_cast<void*>(static_cast<quintptr>(FP->banco)));
}

bool DriverFirebird::EmTransacao() const { return FP->transacao != 0 || FP->transacaoInterrompida; }

int DriverFirebird::EsperaBloqueio() const { return FP->esperaBloqueio; }

int DriverFirebird::EsperaBloqueioMinimaMs() const { return MinimoTempoBloqueioMs(FP->esperaBloqueio); }

bool DriverFirebird::Verificar()
{
    return ComEspera(*FP, [this] { return VerificarAgora(); });
}

bool DriverFirebird::VerificarAgora()
{
    if (!isOpen())
        return false;
    if (FP->perdida)
        return FP->Retomar(nullptr);
    const char pedido[] = {isc_info_ods_version, isc_info_end};
    char resposta[32];
    ISC_STATUS_ARRAY st;
    {
        Vigia vigia(*FP);
        if (isc_database_info(st, &FP->banco, sizeof pedido, pedido, sizeof resposta, resposta) == 0)
            return true;
        if (!FP->Rede(st))
            return false;
    }
    FP->MarcarPerdida();
    if (FP->transacaoInterrompida)
        return false;
    return FP->Retomar(nullptr);
}

DriverFirebird* DriverDe(const QSqlDriver* driver)
{
    return qobject_cast<DriverFirebird*>(const_cast<QSqlDriver*>(driver));
}

bool ConflitoAposEspera(const QSqlError& erro)
{
    const QStringList codigos = erro.nativeErrorCode().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return codigos.contains(QString::number(isc_update_conflict)) && !codigos.contains(QString::number(isc_lock_timeout));
}

void RegistrarDriverFirebird()
{
    static const bool registrado = [] {
        QSqlDatabase::registerSqlDriver(NomeDriverFirebird, new QSqlDriverCreator<DriverFirebird>);
        return true;
    }();
    Q_UNUSED(registrado);
}

void EncerrarClienteFirebird()
{
    for (const QString& nome : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (DriverDe(db.driver()) && db.isOpen())
            db.close();
    }
    QList<DriverFirebird*> restantes;
    {
        QMutexLocker trava(&g_mutexDrivers);
        g_encerrado = true;
        restantes = g_drivers.values();
    }
    // Attachments of other threads: the client library's shutdown below
    // detaches them (the server rolls their work back).
    Q_UNUSED(restantes);
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

QString PlanoConsulta(const QSqlQuery& consulta)
{
    const QSqlResult* r = consulta.result();
    if (!r || !DriverDe(consulta.driver()))
        return {};
    const QVariant h = r->handle();
    const auto comando = static_cast<isc_stmt_handle>(reinterpret_cast<quintptr>(h.value<void*>()));
    QString plano;
    EsperaBanco::Executar(false, [&] { plano = PlanoDoComando(comando); });
    return plano;
}

void ObservarPlanos(std::function<void(const QString& sql, const QString& plano)> observador)
{
    ObservadorPlanos() = std::move(observador);
}
