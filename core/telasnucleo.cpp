// The screens of core/ that the ribbon or the main window's menu opens.
#include "core/comandos.h"
#include "core/formconfcor.h"
#include "core/formempresa.h"
#include "core/formlimpa.h"
#include "core/formmansen.h"
#include "core/formsetuprede.h"
#include "core/janelasauxiliares.h"

void RegistrarTelasNucleo()
{
    RegistrarTela<TFormManSen>();
    RegistrarTela<TFormSetupImp>();
    RegistrarTela<TFormRede>();
    RegistrarTela<TFormAjuda>();
    RegistrarTela<TFormEmpresa>();
    RegistrarTela<TFormSetupRede>();
    RegistrarTela<TFormConfCor>();
    RegistrarTela<TFormLimpa>();
}
