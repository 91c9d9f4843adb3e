/*
 * Turns database errors and caught exceptions into messages for the user. ErroBanco::De classifies
 * a driver error, MensagemDe extracts the text of an exception, and ProtegerAcao runs an action
 * and shows its failure in a dialog instead of letting it escape.
 */
#include "core/erros.h"
#include "core/dialogos.h"

#include <QSqlError>

ErroBanco ErroBanco::De(const QSqlError& erro)
{
    // A native code that is not a number leaves ok false: the code becomes 0 and only the text can
    // mark a conflict.
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    const QString baixo = texto.toLower();
    // -913: deadlock / update conflicts with concurrent update;
    // -901 with "lock conflict": a lock held by another transaction.
    const bool conflito = (ok && codigo == -913) || baixo.contains(QLatin1String("update conflicts"))
        || baixo.contains(QLatin1String("lock conflict")) || baixo.contains(QLatin1String("deadlock"));
    return ErroBanco(texto.trimmed().isEmpty() ? erro.text() : texto.trimmed(), ok ? codigo : 0, conflito);
}

QString MensagemDe(const std::exception& e)
{
    // what() holds UTF-8 here, so the stored QString is used instead of a local 8-bit conversion.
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
