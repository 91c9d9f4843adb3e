#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class QSqlError;

// The program's failures: a message meant for the user.
class ErroSistema : public std::runtime_error
{
public:
    explicit ErroSistema(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem) {}
    const QString& Mensagem() const { return FMensagem; }

private:
    QString FMensagem;
};

// What the database driver reports when the connection to the server was
// lost (the work in flight was not written; the next action connects again).
QString TextoConexaoPerdida();
// What the database driver reports when the server did not answer a call
// within the installation's network wait ("espera_rede"): the call was
// abandoned, the work in flight was not written, the next action connects
// again.
QString TextoServidorSemResposta();
// What the database driver reports when the connection was lost while a
// commit was on its way: the server may or may not have written the work.
QString TextoResultadoIncerto();
// The same two notices for a read outside a write (a list or a screen being
// refreshed): nothing was being written, and the screen could not be
// brought up to date.
QString TextoConexaoPerdidaLeitura();
QString TextoServidorSemRespostaLeitura();
// What the database driver reports when a write waited for another
// terminal's lock for the whole lock time-out.
QString TextoTempoBloqueio();

// How the database driver hands an engine error's codes over in
// QSqlError::nativeErrorCode: the SQLCODE, then the engine's status codes,
// separated by blanks ("-803 335544665 335544349").
QString CodigoNativoMotor(int sqlcode, const QList<qint64>& codigos);

// A database failure, carrying the engine's error.
class ErroBanco : public ErroSistema
{
public:
    // What the failure is, for the callers that act on it.
    enum class Tipo {
        Outro,
        Conflito,            // update conflict / lock conflict with another terminal
        TempoEsgotado,       // a lock held by another terminal beyond the lock time-out
        Unica,               // a unique or primary key already holds the value
        Estouro,             // a number out of the column's range (an arithmetic fault)
        ConexaoPerdida,      // the connection to the server was lost
        ServidorInacessivel, // the server could not be reached
        BancoDesligado,      // the database is shut down (maintenance)
        ChaveEstrangeira,    // a link between rows would break
        Restricao,           // a value refused by a check or a column's rule
        TextoLongo,          // a text longer than the column or the parameter takes
        SemResposta,         // the server did not answer within the network wait: the call was abandoned
        ResultadoIncerto,    // the connection was lost during a commit: the work may have been written
        Cancelada,           // the user stopped a read while it ran
    };

    ErroBanco(const QString& mensagem, int codigoNativo, bool conflito)
        : ErroSistema(mensagem), FCodigo(codigoNativo), FTipo(conflito ? Tipo::Conflito : Tipo::Outro) {}
    ErroBanco(const QString& mensagem, int codigoNativo, Tipo tipo)
        : ErroSistema(mensagem), FCodigo(codigoNativo), FTipo(tipo) {}
    // The engine's SQLCODE (-803, -913...), 0 when unknown.
    int CodigoNativo() const { return FCodigo; }
    Tipo TipoErro() const { return FTipo; }
    // An update conflict or lock conflict with another connection (a lock
    // time-out included).
    bool Conflito() const { return FTipo == Tipo::Conflito || FTipo == Tipo::TempoEsgotado; }
    // The other connection held its lock for longer than the lock time-out:
    // running again at once would only wait again.
    bool TempoEsgotado() const { return FTipo == Tipo::TempoEsgotado; }
    bool ConexaoPerdida() const { return FTipo == Tipo::ConexaoPerdida; }
    bool SemResposta() const { return FTipo == Tipo::SemResposta; }
    // The commit was sent and its answer never came: whether the work was
    // written is unknown until it is looked up again.
    bool ResultadoIncerto() const { return FTipo == Tipo::ResultadoIncerto; }
    // The user stopped the read (nothing was changed).
    bool Cancelada() const { return FTipo == Tipo::Cancelada; }

    // The error as the user reads it. The engine's errors that a user can
    // meet get a Portuguese text chosen by the engine's status code, with
    // the engine's own text after it as a detail line only; a text of the
    // driver itself stands alone; any other error keeps the engine's text.
    // A network failure (a connection lost, a server that does not answer or
    // cannot be reached) is told in Portuguese only: the engine's words go to
    // the log, and of an unreachable server only its address is kept.
    static ErroBanco De(const QSqlError& erro);

private:
    int FCodigo;
    Tipo FTipo;
};

// What the user reads for one engine status code (isc_network_error,
// isc_unique_key_violation...), and what kind of failure it is; an empty text
// (and Tipo::Outro) for a code that has none. When an error carries several
// codes, the one first in the program's order of precedence speaks.
struct ClasseErroMotor {
    ErroBanco::Tipo tipo = ErroBanco::Tipo::Outro;
    QString texto;
};
ClasseErroMotor ClasseDoCodigoMotor(qint64 codigo);

// The text of any exception, for showing.
QString MensagemDe(const std::exception& e);

// Runs a handler body; any failure is shown in an error box (preceded by
// primeiraLinha when given) and the program goes on. Answers true when the
// body ran to its end.
bool ProtegerAcao(const std::function<void()>& acao, const QString& primeiraLinha = QString());
