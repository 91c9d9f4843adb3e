// The screens of core/ that the ribbon or the main window's menu opens.
#include "core/comandos.h"
#include "core/formmansen.h"
#include "core/janelasauxiliares.h"

void RegistrarTelasNucleo()
{
    RegistrarTela<TFormManSen>();
    RegistrarTela<TFormSetupImp>();
    RegistrarTela<TFormRede>();
    RegistrarTela<TFormAjuda>();
}
