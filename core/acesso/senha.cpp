/*
 * Hashes and checks passwords with libsodium. Both sides pass through Normalizada before they are
 * hashed or compared, so case and outer spaces never matter. ConferirSenha picks the method from
 * the stored text: a hash goes to ConferirHash, other text is compared directly. The minimum-cost
 * switch affects new hashes and the fictitious check, and is shared by the whole process.
 */
#include "core/acesso/senha.h"

#include "core/base/erros.h"

#include <sodium.h>

namespace {
bool g_custoMinimo = false;
int g_conferencias = 0;

// Hashes of a password nobody types, with the cost of new hashes and with
// the minimum cost.
const char* const HashFicticio =
    "$argon2id$v=19$m=65536,t=2,p=1$pc//OcI1R/CtFFMBIkyDiQ$oz/9BSOZgiPjXFw35GfTK37v8UfjF9hGIyllx9qH4V8";
const char* const HashFicticioMinimo =
    "$argon2id$v=19$m=8,t=1,p=1$qDNcy5/MUSWBWWC7pPZhGg$T336j63fW34StxLXPUA7yf9jS5DNaD4IWRwLLTYe4QY";

// " abc1 " becomes "ABC1". Changing this rule would make hashes already stored stop matching.
QByteArray Normalizada(const QString& senha) { return senha.trimmed().toUpper().toUtf8(); }

void IniciarSodium()
{
    // A static local, so the library is initialised once; sodium_init returns 1 when that was
    // already done, which also passes.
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

namespace {
bool ConferirHash(const QByteArray& hash, const QByteArray& texto)
{
    IniciarSodium();
    ++g_conferencias;
    return crypto_pwhash_str_verify(hash.constData(), texto.constData(), static_cast<unsigned long long>(texto.size()))
        == 0;
}
} // namespace

int ConferenciasDeHash() { return g_conferencias; }

void ConferirSenhaFicticia(const QString& senha)
{
    ConferirHash(QByteArray(g_custoMinimo ? HashFicticioMinimo : HashFicticio), Normalizada(senha));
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
    if (SenhaProtegida(armazenada))
        return ConferirHash(armazenada.trimmed().toLatin1(), texto);
    const QByteArray antiga = Normalizada(armazenada);
    // A blank stored password never matches, not even a blank typed one. The sizes must be equal
    // because sodium_memcmp reads the same number of bytes from both buffers.
    if (antiga.isEmpty() || antiga.size() != texto.size())
        return false;
    return sodium_memcmp(antiga.constData(), texto.constData(), static_cast<size_t>(texto.size())) == 0;
}
