// The screens of core/ that a ribbon button opens.
#include "core/comandos.h"
#include "core/formmansen.h"

void RegistrarTelasNucleo()
{
    RegistrarTela<TFormManSen>();
}
