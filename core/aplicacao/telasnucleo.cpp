// The screens of core/ that the ribbon or the main window's menu opens.
#include "core/aplicacao/telasnucleo.h"

#include "core/acesso/formmansen.h"
#include "core/ui/janelasauxiliares.h"
#include "core/ui/telas.h"

void RegistrarTelasNucleo()
{
    RegistrarTela<TFormManSen>();
    RegistrarTela<TFormSetupImp>();
    RegistrarTela<TFormRede>();
    RegistrarTela<TFormAjuda>();
}
