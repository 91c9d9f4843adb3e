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

// A database failure, carrying the engine's error.
class ErroBanco : public ErroSistema
{
public:
    ErroBanco(const QString& mensagem, int codigoNativo, bool conflito)
        : ErroSistema(mensagem), FCodigo(codigoNativo), FConflito(conflito) {}
    int CodigoNativo() const { return FCodigo; }
    // An update conflict or lock conflict with another connection.
    bool Conflito() const { return FConflito; }

    static ErroBanco De(const QSqlError& erro);

private:
    int FCodigo;
    bool FConflito;
};

// The text of any exception, for showing.
QString MensagemDe(const std::exception& e);

// Runs a handler body; any failure is shown in an error box (preceded by
// primeiraLinha when given) and the program goes on. Answers true when the
// body ran to its end.
bool ProtegerAcao(const std::function<void()>& acao, const QString& primeiraLinha = QString());
