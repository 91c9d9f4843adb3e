/*
 * Grants or refuses an operation from session values that the authorisation dialog also fills in,
 * and shows the refusal message.
 */
#include "core/acesso/acesso.h"

#include "core/acesso/formacessos.h"
#include "core/base/sessao.h"
#include "core/ui/biblioteca.h"
#include "core/ui/mensagem.h"

bool VerificarAcesso(int bit, bool somenteGerentes)
{
    if (UsuarioGerente == QLatin1String("S"))
        return true;
    if (somenteGerentes)
        return false;
    TFormAcessos::Executar(); // resets and then sets the authoriser's values
    if (AutorizadorGerente == QLatin1String("S"))
        return true;
    // Zero or less names no right to look up, so only a manager could have passed.
    if (bit <= 0)
        return false;
    return TemDireito(DireitosAutorizador, bit) == QLatin1String("S");
}

void AvisarNaoAutorizado()
{
    MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Usuário não autorizado."), QStringLiteral("1"));
}
