/*
 * Turns failures into the text a user reads. ErroBanco::De splits the driver's native code into
 * numbers, looks them up in a table kept in order of precedence, falls back on the SQLCODE and the
 * wording, and then lets certain driver texts override the result. The notice functions at the top
 * are therefore both wording and markers: De recognises a driver's notice by comparing whole
 * strings, so the driver has to report exactly what they return. ProtegerAcao is the outer end,
 * where an exception becomes an error box through DialogosBase.
 */
#include "core/base/erros.h"
#include "core/base/interfacedialogos.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QtDebug>

#include <ibase.h>

QString TextoConexaoPerdida()
{
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida. A operação em andamento não foi "
                          "gravada; a próxima ação conecta de novo.");
}

QString TextoServidorSemResposta()
{
    return QStringLiteral("O servidor do banco de dados não está respondendo (a rede pode ter caído). A operação em "
                          "andamento não foi gravada; o programa conecta de novo quando o servidor voltar a responder.");
}

QString TextoConexaoPerdidaLeitura()
{
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida. A tela não pôde ser atualizada; a "
                          "próxima ação conecta de novo.");
}

QString TextoServidorSemRespostaLeitura()
{
    return QStringLiteral("O servidor do banco de dados não está respondendo (a rede pode ter caído). A tela não pôde "
                          "ser atualizada; o programa conecta de novo quando o servidor voltar a responder.");
}

QString TextoResultadoIncerto()
{
    return QStringLiteral("A conexão com o servidor do banco de dados caiu enquanto a operação era confirmada: ela pode "
                          "ter sido gravada ou não. Confira antes de repeti-la.");
}

QString TextoTempoBloqueio()
{
    return QStringLiteral("Os dados estão em uso por outro terminal há mais tempo que o limite de espera. "
                          "Tente novamente em instantes.");
}

// The counterpart of LerCodigos, which tells the SQLCODE from the status codes by position alone.
// The SQLCODE is therefore written even when it is 0: with an empty list the result is "0".
QString CodigoNativoMotor(int sqlcode, const QList<qint64>& codigos)
{
    QString texto = QString::number(sqlcode);
    for (qint64 c : codigos)
        texto += QLatin1Char(' ') + QString::number(c);
    return texto;
}

namespace {

using T = ErroBanco::Tipo;

QString TextoConflito() { return QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo. Tente novamente."); }
QString TextoEstouro() { return QStringLiteral("Um valor numérico ficou fora do limite permitido."); }
QString TextoUnica() { return QStringLiteral("Já existe um registro com este valor, que não pode se repetir."); }

// The engine's codes that a user can meet, in order of precedence: when an
// error carries several, the first of this list that it carries speaks (a
// shut-down database before the network error that comes with it, a string
// truncation before the arithmetic exception that heads it).
struct CodigoConhecido {
    qint64 codigo;
    T tipo;
    // A function instead of a string, so the table holds only plain values and the text is built
    // when its row is chosen. It must not return an empty text, because De takes that as "no row
    // matched".
    QString (*texto)();
};

QString TextoServidorInacessivel()
{
    return QStringLiteral("Não foi possível alcançar o servidor do banco de dados. Verifique se este computador está "
                          "conectado à rede e se o servidor está ligado; a operação não foi gravada.");
}
QString TextoBancoDesligado()
{
    return QStringLiteral("O banco de dados está fechado para manutenção. Aguarde o fim da manutenção e tente novamente; "
                          "a operação não foi gravada.");
}
QString TextoReferenciaAusente()
{
    return QStringLiteral("O registro ligado a este não existe mais (pode ter sido excluído em outro terminal).");
}
QString TextoReferenciasPresentes()
{
    return QStringLiteral("Este registro está ligado a outros registros e não pode ser excluído nem alterado.");
}
QString TextoChaveEstrangeira()
{
    return QStringLiteral("A operação desfaria a ligação entre registros que dependem um do outro.");
}
QString TextoRestricao() { return QStringLiteral("Um valor informado não é aceito pelas regras do banco de dados."); }
QString TextoCampoInvalido()
{
    return QStringLiteral("Um campo obrigatório ficou vazio ou recebeu um valor que o banco de dados não aceita.");
}
QString TextoLongo() { return QStringLiteral("Um texto informado é mais longo do que o banco de dados aceita neste campo."); }
QString TextoDivisaoZero() { return QStringLiteral("Um cálculo com os valores informados resultou numa divisão por zero."); }
QString TextoUsuarioBanco()
{
    return QStringLiteral("O servidor do banco de dados não aceitou o usuário e a senha desta instalação.");
}
QString TextoArquivoBanco() { return QStringLiteral("Não foi possível abrir o arquivo do banco de dados."); }
QString TextoCancelada() { return QStringLiteral("A consulta foi cancelada. Nenhum dado foi alterado."); }

// The order of the rows decides, not the order of the codes inside the error. A specific code has
// to stand above the general ones it can arrive with: isc_foreign_key is below the two codes that
// tell which side of the link failed, and isc_lock_timeout is above isc_deadlock and
// isc_lock_conflict, or a time-out would be told as an ordinary conflict.
const CodigoConhecido CodigosConhecidos[] = {
    // The database, the connection, the server.
    {isc_shutdown, T::BancoDesligado, TextoBancoDesligado},
    {isc_shutinprog, T::BancoDesligado, TextoBancoDesligado},
    {isc_net_read_err, T::ConexaoPerdida, TextoConexaoPerdida},
    {isc_net_write_err, T::ConexaoPerdida, TextoConexaoPerdida},
    {isc_conn_lost, T::ConexaoPerdida, TextoConexaoPerdida},
    {isc_lost_db_connection, T::ConexaoPerdida, TextoConexaoPerdida},
    {isc_att_shutdown, T::ConexaoPerdida, TextoConexaoPerdida},
    {isc_net_connect_err, T::ServidorInacessivel, TextoServidorInacessivel},
    {isc_net_connect_listen_err, T::ServidorInacessivel, TextoServidorInacessivel},
    {isc_net_lookup_err, T::ServidorInacessivel, TextoServidorInacessivel},
    {isc_connect_reject, T::ServidorInacessivel, TextoServidorInacessivel},
    {isc_network_error, T::ServidorInacessivel, TextoServidorInacessivel},
    {isc_login, T::Outro, TextoUsuarioBanco},
    {isc_io_open_err, T::Outro, TextoArquivoBanco},
    {isc_io_error, T::Outro, TextoArquivoBanco},
    // The user stopped a read while waiting for it.
    {isc_cancelled, T::Cancelada, TextoCancelada},
    // Other terminals.
    {isc_lock_timeout, T::TempoEsgotado, TextoTempoBloqueio},
    {isc_update_conflict, T::Conflito, TextoConflito},
    {isc_deadlock, T::Conflito, TextoConflito},
    {isc_lock_conflict, T::Conflito, TextoConflito},
    // The rules of the tables.
    {isc_unique_key_violation, T::Unica, TextoUnica},
    {isc_no_dup, T::Unica, TextoUnica},
    {isc_foreign_key_target_doesnt_exist, T::ChaveEstrangeira, TextoReferenciaAusente},
    {isc_foreign_key_references_present, T::ChaveEstrangeira, TextoReferenciasPresentes},
    {isc_foreign_key, T::ChaveEstrangeira, TextoChaveEstrangeira},
    {isc_check_constraint, T::Restricao, TextoRestricao},
    {isc_not_valid_for, T::Restricao, TextoCampoInvalido},
    {isc_not_valid, T::Restricao, TextoCampoInvalido},
    // Values out of their types.
    {isc_string_truncation, T::TextoLongo, TextoLongo},
    {isc_trunc_limits, T::TextoLongo, TextoLongo},
    {isc_exception_integer_divide_by_zero, T::Estouro, TextoDivisaoZero},
    {isc_exception_float_divide_by_zero, T::Estouro, TextoDivisaoZero},
    {isc_exception_integer_overflow, T::Estouro, TextoEstouro},
    {isc_exception_float_overflow, T::Estouro, TextoEstouro},
    {isc_numeric_out_of_range, T::Estouro, TextoEstouro},
    {isc_arith_except, T::Estouro, TextoEstouro},
};

// The codes of nativeErrorCode: the SQLCODE first, then the status codes.
void LerCodigos(const QString& nativo, int& sqlcode, QList<qint64>& codigos)
{
    // Both results are reset first, so an empty native code gives 0 and an empty list, which sends
    // De to the fallback by text.
    sqlcode = 0;
    codigos.clear();
    // Empty parts are skipped so that a doubled or leading blank does not shift the SQLCODE away
    // from index 0.
    const QStringList partes = nativo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        const qint64 n = partes.at(i).toLongLong(&ok);
        // A part that is not a number is dropped but still uses up its position: "abc 335544665"
        // leaves sqlcode at 0 and puts 335544665 in the list.
        if (!ok)
            continue;
        if (i == 0)
            sqlcode = static_cast<int>(n);
        else
            codigos.append(n);
    }
}

// An error without status codes (from older paths, or built by hand): the
// SQLCODE and the engine's words.
T TipoPeloTexto(int codigo, const QString& texto)
{
    // Lowered once, so the fragments compared below must be written in lower case to match. The
    // time-out test has to stay first: an error with -913 whose text holds "lock time-out" would
    // otherwise leave as Conflito, and TempoEsgotado() would answer false for it.
    const QString baixo = texto.toLower();
    // A lock that was not released within the transaction's lock time-out
    // ("lock time-out on wait transaction").
    if (baixo.contains(QLatin1String("lock time-out")))
        return T::TempoEsgotado;
    // -913: deadlock / update conflicts with concurrent update; -901 with
    // "lock conflict": a lock held by another transaction; a row that the
    // transaction waited for and that the other one deleted.
    if (codigo == -913 || baixo.contains(QLatin1String("update conflicts"))
        || baixo.contains(QLatin1String("lock conflict")) || baixo.contains(QLatin1String("deadlock"))
        || baixo.contains(QLatin1String("cannot update erased record")))
        return T::Conflito;
    // Either sign is enough here, so -803 is a repeated key whatever its text says.
    if (codigo == -803 || baixo.contains(QLatin1String("violation of primary or unique key")))
        return T::Unica;
    // -802 alone is not enough: when the text speaks of neither an overflow nor a range, the error
    // stays Outro, for which TextoDoTipo has no text.
    if (codigo == -802 && (baixo.contains(QLatin1String("overflow")) || baixo.contains(QLatin1String("out of range"))))
        return T::Estouro;
    return T::Outro;
}

// A failure of the network or of the server's answers.
bool Rede(T tipo)
{
    // BancoDesligado is left out on purpose of the rule in De: a shut-down database takes the
    // general path there and keeps the engine's words as a detail line.
    return tipo == T::ConexaoPerdida || tipo == T::ServidorInacessivel || tipo == T::SemResposta
           || tipo == T::ResultadoIncerto;
}

QString TextoDoTipo(T tipo)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // type added without its text.
    switch (tipo) {
    case T::Conflito: return TextoConflito();
    case T::TempoEsgotado: return TextoTempoBloqueio();
    case T::Unica: return TextoUnica();
    case T::Estouro: return TextoEstouro();
    case T::ConexaoPerdida: return TextoConexaoPerdida();
    case T::ServidorInacessivel: return TextoServidorInacessivel();
    case T::BancoDesligado: return TextoBancoDesligado();
    case T::ChaveEstrangeira: return TextoChaveEstrangeira();
    case T::Restricao: return TextoRestricao();
    case T::TextoLongo: return TextoLongo();
    case T::SemResposta: return TextoServidorSemResposta();
    case T::ResultadoIncerto: return TextoResultadoIncerto();
    case T::Cancelada: return TextoCancelada();
    // Outro ends in the empty string, which De reads as "show the engine's own text".
    case T::Outro: break;
    }
    return QString();
}

} // namespace

ClasseErroMotor ClasseDoCodigoMotor(qint64 codigo)
{
    // A single code is looked up, so precedence plays no part here; a caller holding several codes
    // gets the precedence only through De.
    for (const CodigoConhecido& c : CodigosConhecidos)
        if (c.codigo == codigo)
            return {c.tipo, c.texto()};
    return {};
}

ErroBanco ErroBanco::De(const QSqlError& erro)
{
    int sqlcode = 0;
    QList<qint64> codigos;
    LerCodigos(erro.nativeErrorCode(), sqlcode, codigos);
    // The engine's text is preferred, and QSqlError::text() stands in when there is none. motor is
    // kept apart from texto because a later step needs to know whether the engine itself said
    // anything.
    const QString motor = erro.databaseText().trimmed();
    const QString texto = motor.isEmpty() ? erro.text().trimmed() : motor;

    // The first known code, in the order of precedence.
    ClasseErroMotor classe;
    // The table is the outer loop, which is what makes its order the precedence. With isc_deadlock
    // listed before isc_lock_timeout in the error, the time-out row is still reached first and the
    // type is TempoEsgotado.
    for (const CodigoConhecido& c : CodigosConhecidos)
        if (codigos.contains(c.codigo)) {
            classe = {c.tipo, c.texto()};
            // Without this stop the last matching row would win instead of the first.
            break;
        }
    // No row matched. An error with -803 and no status codes becomes Unica with TextoUnica this
    // way.
    if (classe.texto.isEmpty()) {
        classe.tipo = TipoPeloTexto(sqlcode, texto);
        classe.texto = TextoDoTipo(classe.tipo);
    }
    // The driver tells a call it abandoned, a commit whose answer it never
    // received (whatever the engine's codes say), a connection lost in the
    // middle of the work (the network error then is no unreachable server),
    // and a lock time-out it measured itself.
    const QString doDriver = erro.driverText();
    // The connection notices count only on an error of this type; the same words on another kind
    // of error change nothing.
    const bool conexao = erro.type() == QSqlError::ConnectionError;
    if (conexao && (doDriver == TextoServidorSemResposta() || doDriver == TextoServidorSemRespostaLeitura())) {
        // doDriver is kept as it came, so a read that failed still says that the screen could not
        // be updated instead of speaking of an operation not written.
        classe = {T::SemResposta, doDriver};
    } else if (conexao && doDriver == TextoResultadoIncerto()) {
        // Replaces whatever the codes gave, even a lost connection: telling the user that nothing
        // was written would be a false promise when the commit may have gone through.
        classe = {T::ResultadoIncerto, TextoResultadoIncerto()};
    } else if (conexao && (doDriver == TextoConexaoPerdida() || doDriver == TextoConexaoPerdidaLeitura())
               && (classe.tipo == T::ServidorInacessivel || classe.tipo == T::Outro || classe.tipo == T::ConexaoPerdida)) {
        // Reached only from ServidorInacessivel, Outro or ConexaoPerdida, so a BancoDesligado
        // found through the codes survives a lost-connection notice.
        classe = {T::ConexaoPerdida, doDriver};
    } else if (doDriver == TextoTempoBloqueio()) {
        // Unlike the notices above, this one is accepted with any error type.
        classe = {T::TempoEsgotado, TextoTempoBloqueio()};
    }

    // A text of the driver itself, without the engine's: already the user's.
    if (motor.isEmpty() && !erro.driverText().trimmed().isEmpty() && !codigos.isEmpty())
        return ErroBanco(erro.driverText().trimmed(), sqlcode, classe.tipo);
    // The network: the user's words only; the engine's go to the log.
    if (Rede(classe.tipo)) {
        // The engine's words are logged here because the message built below leaves them out; a
        // text equal to the user's would add nothing.
        if (!texto.isEmpty() && texto != classe.texto)
            qWarning().noquote() << "Banco de dados:" << classe.texto << "| motor:" << texto;
        QString mensagem = classe.texto;
        if (classe.tipo == T::ServidorInacessivel) {
            // Static, so the pattern is compiled on the first use only. From a text holding host
            // "srv01" it captures srv01, and the message ends with "Servidor: srv01".
            static const QRegularExpression endereco(QStringLiteral("host \"([^\"]+)\""));
            const QRegularExpressionMatch achado = endereco.match(texto);
            if (achado.hasMatch())
                mensagem += QStringLiteral("\n\nServidor: ") + achado.captured(1);
        }
        return ErroBanco(mensagem, sqlcode, classe.tipo);
    }
    // Outro without a text of its own: the engine's or driver's words are the whole message.
    if (classe.texto.isEmpty())
        return ErroBanco(texto, sqlcode, classe.tipo);
    // The comparison keeps a sentence from appearing twice. When the driver reports
    // TextoTempoBloqueio with no engine text and no codes, texto equals classe.texto and no detail
    // line is added.
    const QString mensagem = texto.isEmpty() || texto == classe.texto
                                 ? classe.texto
                                 : classe.texto + QStringLiteral("\n\nDetalhe: ") + texto;
    return ErroBanco(mensagem, sqlcode, classe.tipo);
}

QString MensagemDe(const std::exception& e)
{
    // ErroSistema stores what() as UTF-8, so reading it as local 8-bit text could garble the
    // accents where the local encoding differs; Mensagem() returns the original QString. The
    // pointer form of the cast gives null for other exceptions, and ErroBanco is covered by
    // inheritance.
    if (const auto* s = dynamic_cast<const ErroSistema*>(&e))
        return s->Mensagem();
    return QString::fromLocal8Bit(e.what());
}

bool ProtegerAcao(const std::function<void()>& acao, const QString& primeiraLinha)
{
    try {
        // Called inside the try, so an empty std::function is reported as well: it throws
        // std::bad_function_call.
        acao();
        return true;
    } catch (const std::exception& e) {
        const QString texto = primeiraLinha.isEmpty() ? MensagemDe(e) : primeiraLinha + QLatin1Char('\n') + MensagemDe(e);
        DialogosBase::Erro(texto);
    } catch (...) {
        // Such an exception has no text to read, so the caller's line stands alone, or a fixed one
        // when it gave none.
        DialogosBase::Erro(primeiraLinha.isEmpty() ? QStringLiteral("Erro inesperado.") : primeiraLinha);
    }
    // Reached only after a failure was reported, so a caller that gets false need not show it
    // again.
    return false;
}
