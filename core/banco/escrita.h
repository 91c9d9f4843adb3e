#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "core/banco/banco.h"
#include "core/base/erros.h"

// The write path: every write of more than one statement runs its body
// through ExecutarEscrita, the only code of the program that begins a
// transaction. So "is a transaction running on this connection" is always
// true inside any write, and a rule called from inside another write finds
// it and follows its policy instead of beginning a second one.

// What a write does when another transaction already runs on the
// connection.
enum class SeOutraTransacao {
    Juntar,          // runs inside it; the owner commits or rolls back
    Recusar,         // refuses with PoliticaEscrita::textoRecusa, writes nothing
    PontoSalvamento, // runs inside it under a savepoint: a failed body leaves
                     // nothing behind, the outer transaction goes on
};

struct PoliticaEscrita {
    SeOutraTransacao seOutra = SeOutraTransacao::Juntar;
    // The refusal of Recusar: "Existe outra operação em andamento. Finalize-a
    // antes de ...". Also what any write answers when the driver has a
    // transaction of its own that the runner did not begin.
    QString textoRecusa;
    // What an update or lock conflict with another terminal becomes: once no
    // attempt is left, ErroSistema with this text; inside another
    // transaction (joined or under a savepoint), ErroBanco with this text
    // that is still a conflict, so that an owner which reruns still does.
    // Empty lets the engine's error through.
    QString mensagemConflito;
    // How many times the whole body runs when it ends in a conflict (1: no
    // rerun). Only a write that owns its transaction runs again; a joined
    // one hands the conflict to its owner.
    int tentativas = 1;
    // A rerun after few conflicts waits a random pause of up to
    // (8 - tentativa) x this, in ms; after more it goes at once, so the
    // writes that waited longest take the rows first.
    int pausaPorTentativaMs = 1;
    // Reruns also stop once this many ms have passed since the first run
    // began (0: only tentativas bounds them), and a pause never reaches past
    // it: whoever waits for the write hears of the conflict after about this
    // long at most, however fast the attempts fail.
    int limiteTempoMs = 0;
    // A pause point that tests of several terminals can hold (see
    // DefinirPausaEscrita); it fires right after the transaction began.
    QString pontoPausa;
};

// The usual policy of a rule: it joins a caller's transaction, runs once,
// and a conflict becomes mensagemConflito (empty: the engine's error).
PoliticaEscrita PoliticaJuntar(const QString& mensagemConflito = QString());

// How long a write that reruns on conflicts keeps trying before it gives up
// (PoliticaEscrita::limiteTempoMs): long enough for a terminal queued behind
// several busy ones, short enough for a cashier to wait.
inline constexpr int LimiteTempoReexecucaoMs = 30000;

// A write that owns its transaction and runs again when it meets another
// terminal's change: up to `tentativas` runs within LimiteTempoReexecucaoMs,
// with the jittered pauses; inside a caller's transaction it joins it. Past
// the last run a conflict becomes mensagemConflito (empty: the engine's
// error).
PoliticaEscrita PoliticaReexecutar(int tentativas, const QString& mensagemConflito = QString());

// "Existe outra operação em andamento. Finalize-a antes de <acao>."
QString TextoOutraOperacao(const QString& acao);

// The refusal of SeOutraTransacao::Recusar (PoliticaEscrita::textoRecusa),
// and of any write while the driver has a transaction the runner did not
// begin: the body did not run, nothing was written.
class RecusaOutraOperacao : public ErroSistema
{
public:
    using ErroSistema::ErroSistema;
};

// Whether a write's transaction is running on the connection (inside any
// body it is).
bool TransacaoEmAndamento(const QSqlDatabase& db = Conexao());

// For the connection module, when it closes a connection: no write's
// transaction runs on it any more.
void ConexaoFechada(const QString& nomeConexao);

// The statements of one run of a write's body, on the write's connection.
// Parameters are named (":NOME", each name may occur more than once) and
// come from a map. Each statement is prepared once per run and executed as
// often as the body asks; everything is freed before the transaction ends.
class ComandosEscrita
{
public:
    explicit ComandosEscrita(QSqlDatabase db, int tentativa = 1) : FDb(std::move(db)), FTentativa(tentativa) {}
    ComandosEscrita(const ComandosEscrita&) = delete;
    ComandosEscrita& operator=(const ComandosEscrita&) = delete;

    QSqlDatabase Banco() const { return FDb; }
    // Which run of the body this is (1 for the first).
    int Tentativa() const { return FTentativa; }

    // Executes; the answer is positioned before its first row. Throws
    // ErroBanco.
    QSqlQuery& Rodar(const QString& sql, const QVariantMap& parametros = {});
    // An UPDATE or DELETE: the rows it changed.
    int Alterar(const QString& sql, const QVariantMap& parametros = {});
    // The first column of the first row; invalid when there is no row.
    QVariant Valor(const QString& sql, const QVariantMap& parametros = {});
    // A new ID from the table's generator (never 0: a missing value throws).
    int NovoId(const QString& gerador);
    // Runs the pending pause of a named point, if a test set one.
    void Pausa(const QString& ponto) const;

    void Liberar() { FConsultas.clear(); }

private:
    QSqlDatabase FDb;
    int FTentativa;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> FConsultas;
};

// Runs the body under the policy and answers what the body answers. On
// success the transaction it began is committed; on any failure it is
// rolled back first and the failure thrown (a conflict past the last attempt
// as PoliticaEscrita::mensagemConflito).
void ExecutarEscrita(QSqlDatabase db, const PoliticaEscrita& politica,
                     const std::function<void(ComandosEscrita&)>& corpo);

template <typename Corpo>
auto Escrever(QSqlDatabase db, const PoliticaEscrita& politica, Corpo&& corpo)
    -> decltype(corpo(std::declval<ComandosEscrita&>()))
{
    using Resultado = decltype(corpo(std::declval<ComandosEscrita&>()));
    if constexpr (std::is_void_v<Resultado>) {
        ExecutarEscrita(db, politica, [&](ComandosEscrita& c) { corpo(c); });
    } else {
        Resultado resultado{};
        ExecutarEscrita(db, politica, [&](ComandosEscrita& c) { resultado = corpo(c); });
        return resultado;
    }
}

// Runs a body that only reads in one read-only snapshot transaction, so that
// every query of it sees the database as it was when the body began (a
// report's list and its totals agree). Inside a write's transaction the body
// runs in that one. The body must finish its queries before it returns.
void LerInstantaneo(QSqlDatabase db, const std::function<void()>& corpo);

// For tests of several terminals and of failures: the function runs once, the
// next time any write on any connection reaches the named point, and
// receives that write's connection. An empty function removes a pending one.
void DefinirPausaEscrita(const QString& ponto, std::function<void(const QSqlDatabase&)> pausa);

// For tests of the time bound of reruns: the clock (milliseconds, only its
// differences count) by which the runner measures PoliticaEscrita::
// limiteTempoMs. An empty function restores the monotonic clock.
void DefinirRelogioEscrita(std::function<qint64()> milissegundos);
