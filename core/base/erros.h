#pragma once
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
// What the database driver reports when a write waited for another
// terminal's lock for the whole lock time-out.
QString TextoTempoBloqueio();

// A database failure, carrying the engine's error.
class ErroBanco : public ErroSistema
{
public:
    // What the failure is, for the callers that act on it.
    enum class Tipo {
        Outro,
        Conflito,       // update conflict / lock conflict with another terminal
        TempoEsgotado,  // a lock held by another terminal beyond the lock time-out
        Unica,          // a unique or primary key already holds the value
        Estouro,        // a number out of the column's range
        ConexaoPerdida, // the connection to the server was lost
    };

    ErroBanco(const QString& mensagem, int codigoNativo, bool conflito)
        : ErroSistema(mensagem), FCodigo(codigoNativo), FTipo(conflito ? Tipo::Conflito : Tipo::Outro) {}
    ErroBanco(const QString& mensagem, int codigoNativo, Tipo tipo)
        : ErroSistema(mensagem), FCodigo(codigoNativo), FTipo(tipo) {}
    int CodigoNativo() const { return FCodigo; }
    Tipo TipoErro() const { return FTipo; }
    // An update conflict or lock conflict with another connection (a lock
    // time-out included).
    bool Conflito() const { return FTipo == Tipo::Conflito || FTipo == Tipo::TempoEsgotado; }
    // The other connection held its lock for longer than the lock time-out:
    // running again at once would only wait again.
    bool TempoEsgotado() const { return FTipo == Tipo::TempoEsgotado; }
    bool ConexaoPerdida() const { return FTipo == Tipo::ConexaoPerdida; }

    // The error as the user reads it: a Portuguese text for the failures the
    // user can act on (the engine's text follows as detail), the engine's
    // text as it stands for the others.
    static ErroBanco De(const QSqlError& erro);

private:
    int FCodigo;
    Tipo FTipo;
};

// The text of any exception, for showing.
QString MensagemDe(const std::exception& e);

// Runs a handler body; any failure is shown in an error box (preceded by
// primeiraLinha when given) and the program goes on. Answers true when the
// body ran to its end.
bool ProtegerAcao(const std::function<void()>& acao, const QString& primeiraLinha = QString());
