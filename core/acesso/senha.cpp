#include "core/acesso/senha.h"

#include "core/base/erros.h"

#include <sodium.h>

namespace {
bool g_custoMinimo = false;

QByteArray Normalizada(const QString& senha) { return senha.trimmed().toUpper().toUtf8(); }

void IniciarSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw ErroSistema(QStringLiteral("Biblioteca de criptografia indisponível."));
}
} // namespace

void DefinirCustoSenha(bool minimo) { g_custoMinimo = minimo; }

bool SenhaProtegida(const QString& armazenada)
{
    return armazenada.trimmed().startsWith(QLatin1String("$argon2"));
}

QString ProtegerSenha(const QString& senha)
{
    IniciarSodium();
    const QByteArray texto = Normalizada(senha);
    char saida[crypto_pwhash_STRBYTES];
    const unsigned long long ops = g_custoMinimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_custoMinimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()), ops, mem) != 0)
        throw ErroSistema(QStringLiteral("Memória insuficiente para proteger a senha."));
    return QString::fromLatin1(saida);
}

bool ConferirSenha(const QString& senha, const QString& armazenada)
{
    const QByteArray texto = Normalizada(senha);
    if (SenhaProtegida(armazenada)) {
        IniciarSodium();
        const QByteArray hash = armazenada.trimmed().toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                        static_cast<unsigned long long>(texto.size()))
            == 0;
    }
    const QByteArray antiga = Normalizada(armazenada);
    if (antiga.isEmpty() || antiga.size() != texto.size())
        return false;
    return sodium_memcmp(antiga.constData(), texto.constData(), static_cast<size_t>(texto.size())) == 0;
}
