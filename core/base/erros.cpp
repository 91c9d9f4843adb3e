#include "core/base/erros.h"
#include "core/ui/dialogos.h"

#include <QSqlError>

QString TextoConexaoPerdida()
{
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida. A operação em andamento não foi "
                          "gravada; a próxima ação conecta de novo.");
}

QString TextoTempoBloqueio()
{
    return QStringLiteral("Os dados estão em uso por outro terminal há mais tempo que o limite de espera. "
                          "Tente novamente em instantes.");
}

namespace {

ErroBanco::Tipo TipoDe(const QSqlError& erro, int codigo, const QString& texto)
{
    using T = ErroBanco::Tipo;
    if (erro.type() == QSqlError::ConnectionError && erro.driverText() == TextoConexaoPerdida())
        return T::ConexaoPerdida;
    const QString baixo = texto.toLower();
    // A lock that was not released within the transaction's lock time-out
    // (told by the driver, or "lock time-out on wait transaction").
    if (erro.driverText() == TextoTempoBloqueio() || baixo.contains(QLatin1String("lock time-out")))
        return T::TempoEsgotado;
    // -913: deadlock / update conflicts with concurrent update; -901 with
    // "lock conflict": a lock held by another transaction; a row that the
    // transaction waited for and that the other one deleted.
    if (codigo == -913 || baixo.contains(QLatin1String("update conflicts"))
        || baixo.contains(QLatin1String("lock conflict")) || baixo.contains(QLatin1String("deadlock"))
        || baixo.contains(QLatin1String("cannot update erased record")))
        return T::Conflito;
    if (codigo == -803 || baixo.contains(QLatin1String("violation of primary or unique key")))
        return T::Unica;
    if (codigo == -802 && (baixo.contains(QLatin1String("overflow")) || baixo.contains(QLatin1String("out of range"))))
        return T::Estouro;
    return T::Outro;
}

QString TextoTipo(ErroBanco::Tipo tipo)
{
    using T = ErroBanco::Tipo;
    switch (tipo) {
    case T::Conflito:
        return QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo. Tente novamente.");
    case T::TempoEsgotado: return TextoTempoBloqueio();
    case T::Unica: return QStringLiteral("Já existe um registro com este valor, que não pode se repetir.");
    case T::Estouro: return QStringLiteral("Um valor numérico ficou fora do limite permitido.");
    case T::ConexaoPerdida: return TextoConexaoPerdida();
    case T::Outro: break;
    }
    return QString();
}

} // namespace

ErroBanco ErroBanco::De(const QSqlError& erro)
{
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty())
        texto = erro.text().trimmed();
    const Tipo tipo = TipoDe(erro, ok ? codigo : 0, texto);
    const QString portugues = TextoTipo(tipo);
    QString mensagem = texto;
    if (!portugues.isEmpty())
        mensagem = texto.isEmpty() || texto == portugues ? portugues
                                                         : portugues + QStringLiteral("\n\nDetalhe: ") + texto;
    return ErroBanco(mensagem, ok ? codigo : 0, tipo);
}

QString MensagemDe(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const ErroSistema*>(&e))
        return s->Mensagem();
    return QString::fromLocal8Bit(e.what());
}

bool ProtegerAcao(const std::function<void()>& acao, const QString& primeiraLinha)
{
    try {
        acao();
        return true;
    } catch (const std::exception& e) {
        const QString texto = primeiraLinha.isEmpty() ? MensagemDe(e) : primeiraLinha + QLatin1Char('\n') + MensagemDe(e);
        Dialogos::Erro(texto);
    } catch (...) {
        Dialogos::Erro(primeiraLinha.isEmpty() ? QStringLiteral("Erro inesperado.") : primeiraLinha);
    }
    return false;
}
