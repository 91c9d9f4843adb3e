#pragma once
// The program's Qt SQL driver on the Firebird client library. Every
// connection of the program, the set-up tool, the tests and the benchmarks
// goes through it (QSqlDatabase::addDatabase(NomeDriverFirebird, ...)).
//
// What it does beyond a plain driver:
// - NUMERIC/DECIMAL are read from their scaled integers as exact decimal
//   text ("100000", "0.0001", "-80") under QSql::HighPrecision, and a text or
//   a Dinheiro bound to such a parameter reaches the engine without a double.
// - A transaction begun through QSqlDatabase::transaction() is read
//   committed (record version, wait) with a lock time-out; a statement run
//   outside it commits at once in a transaction of its own. A read-only
//   snapshot transaction is begun with IniciarLeitura().
// - Connection options (QSqlDatabase::setConnectOptions, separated by ';'):
//   "ISC_DPB_LC_CTYPE=<charset>", "ISC_DPB_CONNECT_TIMEOUT=<seconds>",
//   "ISC_TPB_LOCK_TIMEOUT=<seconds>", "ESPERA_REDE=<seconds>" (default 15).
// - An EXECUTE BLOCK that answers values (RETURNS, and one SUSPEND at its
//   end) runs as a singleton: executed with its row fetched in one round
//   trip. A block that suspends more than once fails.
// - A call through a server still waiting after ESPERA_REDE seconds is
//   looked into by a watchdog thread: on short-lived attachments of its own
//   (same database and user, each made within ISC_DPB_CONNECT_TIMEOUT) it
//   reads the server's monitoring tables about the connection's attachment,
//   once halfway through the wait (its page and record counters) and at the
//   end of it, when the attachment counts as working if a statement is being
//   run or its counters moved since (or move within 2.5 s), as in a commit
//   that builds an index. While it works, the call goes on and is checked
//   again every ESPERA_REDE seconds: a slow server is no dead link. When the
//   check gets no answer within the connect time-out plus 3.5 s (a link that
//   stopped passing packets, with no reset reaching this computer), or the
//   attachment is gone or idle there, the call is abandoned from outside:
//   the watchdog aborts the attachment, the call fails with
//   TextoServidorSemResposta() (a read outside a write:
//   TextoServidorSemRespostaLeitura()) and the next statement attaches
//   again. A commit whose answer never came fails with
//   TextoResultadoIncerto(): it may have been written. The looks run on
//   threads of their own, so a frozen link never holds up the watchdog.
// - Attaching through a server (at open and again after a loss) ends within
//   the connect time-out plus ESPERA_REDE: a link that freezes in the middle
//   of it is given up, and the attach fails as an unreachable server.
// - A text parameter carries at most 32,767 bytes (its length travels in a
//   16-bit field): a longer one is refused with a Portuguese message and
//   nothing is sent; BLOB columns take texts of any length.
// - A call made on the screens' thread runs on the database's worker thread
//   while the screens wait for it (core/banco/esperabanco.h); a read there
//   (a SELECT executed or fetched outside a write transaction begun through
//   the driver) may be stopped by the user: it fails with the engine's
//   isc_cancelled, its own transaction is rolled back, and the connection
//   stays usable.
// - Every error carries the engine's SQLCODE and status codes in
//   QSqlError::nativeErrorCode (CodigoNativoMotor, core/base/erros.h), from
//   which ErroBanco::De chooses the user's text.
// - A connection lost on the network is recognised from the engine's
//   network errors: the statement that meets it fails once with
//   TextoConexaoPerdida() (a read outside a write:
//   TextoConexaoPerdidaLeitura()), a transaction running then is gone (the
//   server rolls it back), and the next statement outside it attaches again.
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QString>

#include <functional>
#include <memory>

inline const QString NomeDriverFirebird = QStringLiteral("QFBSALAO");

// Registers the driver under NomeDriverFirebird (once; later calls do nothing).
void RegistrarDriverFirebird();

// The program's clean end of the database layer: closes every connection of
// this thread (rolling back the transactions running on them) and every
// attachment left on other threads, then shuts the client library down.
// After it no connection may be opened.
void EncerrarClienteFirebird();

class DriverFirebird : public QSqlDriver
{
    Q_OBJECT
public:
    explicit DriverFirebird(QObject* parent = nullptr);
    ~DriverFirebird() override;

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QVariant handle() const override;

    // Begins a read-only snapshot transaction on the connection (false, with
    // no error, when a transaction already runs). commitTransaction ends it.
    bool IniciarLeitura();
    // Whether a transaction begun through the driver runs.
    bool EmTransacao() const;
    // Whether the connection is attached and answers: asks the server, and
    // when the connection was lost, attaches again. False when it is closed
    // or cannot be reached.
    bool Verificar();
    // The lock time-out of write transactions, in seconds.
    int EsperaBloqueio() const;
    // How long a wait for a row lasts at least before the engine ends it as
    // a lock time-out (its lock manager ends a wait up to about a second
    // early): a conflict met after waiting this long is a time-out. 0: write
    // transactions wait without a time-out.
    int EsperaBloqueioMinimaMs() const;

    struct Privado;

private:
    friend class ResultadoFirebird;
    // The calls below run on the database's worker while the screens wait
    // for them (core/banco/esperabanco.h).
    bool IniciarTransacao(bool leitura);
    bool Confirmar();
    bool Desfazer();
    bool VerificarAgora();
    // A failed begin or commit: a network error marks the connection lost
    // (for a commit, `confirmacao`, with the outcome unknown when the request
    // may have reached the server; `leitura`: of a read-only snapshot, which
    // wrote nothing).
    void FalhaTransacao(const void* status, const QString& contexto, bool confirmacao = false, bool leitura = false);
    std::unique_ptr<Privado> FP;
};

// The driver of a connection when it is this one, else nullptr.
DriverFirebird* DriverDe(const QSqlDriver* driver);

// Whether a statement of a read committed transaction failed because it
// waited for a row that another transaction changed and then committed
// (an update conflict, neither a deadlock nor a lock time-out): the row is
// free and committed now, so the same statement run again in the same
// transaction takes it. The engine undid only that statement.
bool ConflitoAposEspera(const QSqlError& erro);
// The engine's access plan of a statement prepared through this driver, as
// isql's SET PLAN prints it ("PLAN (CLIENTES ORDER IX_CLIENTES_NOME)");
// empty for another driver's statement or one that reads no table.
QString PlanoConsulta(const QSqlQuery& consulta);

// Calls `observador` with the text and the plan of every statement this
// driver prepares from now on (an empty function stops it). For the checks
// of the program's own queries; the program itself never sets it.
void ObservarPlanos(std::function<void(const QString& sql, const QString& plano)> observador);
