#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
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

// One EXECUTE BLOCK of a write: the statements of a step that holds rows
// other terminals wait for (a write's hot spot), sent and run in one round
// trip, so the rows are held for as short as the engine allows. The body is
// PSQL written by the program; every value comes in as a typed parameter of
// the block, and the body refers to parameters and variables as ": NOME"
// (with the blank, which keeps the statement helper from taking it for a
// parameter of its own). The block answers FALHA (0, or the code of the
// check that ended it: ExigirUmaLinha) and the values named by Retornar.
class BlocoEscrita
{
public:
    // A parameter of the block of that SQL type ("INTEGER", "VARCHAR(50)",
    // "NUMERIC(18,4)", "DATE"): answers how the body refers to it. An empty
    // name gets one of its own; a name given twice is one parameter.
    QString Parametro(const QString& tipo, const QVariant& valor, const QString& nome = QString());
    // A value the block answers: a variable of the body, null until set.
    void Retornar(const QString& nome, const QString& tipo);
    // A variable of the body that the block does not answer.
    void Variavel(const QString& nome, const QString& tipo);
    // Appends statements to the body.
    void Comando(const QString& psql);
    // Ends the block answering `falha` (above 0) when the PSQL condition
    // holds, or unless the statement just appended changed exactly one row.
    void EncerrarSe(const QString& condicao, int falha);
    void ExigirUmaLinha(int falha);

    QString Sql() const;
    const QVariantMap& Parametros() const { return FValores; }

private:
    QStringList FEntradas; // "NOME TIPO = :NOME"
    QStringList FRetornos; // "NOME TIPO"
    QStringList FVariaveis; // "NOME TIPO"
    QStringList FCorpo;
    QVariantMap FValores;
};

// What a block answered.
struct ResultadoBloco {
    int falha = 0;        // FALHA: 0 when the block ran to its end
    QVariantMap valores;  // the values named by Retornar
};

// The statements of one run of a write's body, on the write's connection.
// Parameters are named (":NOME", each name may occur more than once) and
// come from a map. Each statement is prepared once per run and executed as
// often as the body asks; everything is freed before the transaction ends.
class ComandosEscrita
{
public:
    // prazoMs: the moment (on the runner's clock) after which a statement
    // that waits in line gives up (see RodarNaFila); -1: the time bound of
    // reruns from the moment it first runs.
    explicit ComandosEscrita(QSqlDatabase db, int tentativa = 1, qint64 prazoMs = -1)
        : FDb(std::move(db)), FTentativa(tentativa), FPrazoMs(prazoMs) {}
    ComandosEscrita(const ComandosEscrita&) = delete;
    ComandosEscrita& operator=(const ComandosEscrita&) = delete;

    QSqlDatabase Banco() const { return FDb; }
    // Which run of the body this is (1 for the first).
    int Tentativa() const { return FTentativa; }
    // How often a statement that waits in line ran again (RodarNaFila).
    int ReexecucoesNaFila() const { return FReexecucoes; }

    // Executes; the answer is positioned before its first row. Throws
    // ErroBanco.
    QSqlQuery& Rodar(const QString& sql, const QVariantMap& parametros = {});
    // Runs a statement that takes rows every terminal takes (a sale number):
    // under read committed a statement that waited for another terminal's
    // row fails with an update conflict once that terminal commits, although
    // the row is free now. It runs again at once, in the same transaction,
    // so the write keeps its place in line instead of starting over behind
    // fresher ones; nothing else of the write runs again. A conflict of
    // another kind (a deadlock, a lock time-out), or one past the write's
    // time bound, is thrown as Rodar throws it.
    QSqlQuery& RodarNaFila(const QString& sql, const QVariantMap& parametros = {});
    // An UPDATE or DELETE run through RodarNaFila: the rows it changed.
    int AlterarNaFila(const QString& sql, const QVariantMap& parametros = {});
    // A block run through RodarNaFila; answers its row.
    ResultadoBloco RodarNaFila(const BlocoEscrita& bloco);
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
    QSqlQuery& Preparada(const QString& sql);
    QSqlQuery& Vincular(const QString& sql, const QVariantMap& parametros);

    QSqlDatabase FDb;
    int FTentativa;
    qint64 FPrazoMs;
    int FReexecucoes = 0;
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
