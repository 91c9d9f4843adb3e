/*
 * Adds four form types to the screen registry by template argument, after the core screens have
 * been registered.
 */
#include "system/telassistema.h"

#include "core/aplicacao/telasnucleo.h"
#include "core/ui/telas.h"
#include "system/formconfcor.h"
#include "system/formempresa.h"
#include "system/formlimpa.h"
#include "system/formsetuprede.h"

void RegistrarTelasSistema()
{
    RegistrarTelasNucleo();
    RegistrarTela<TFormEmpresa>();
    RegistrarTela<TFormSetupRede>();
    RegistrarTela<TFormConfCor>();
    RegistrarTela<TFormLimpa>();
}
