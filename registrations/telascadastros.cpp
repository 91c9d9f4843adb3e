/*
 * Passes the seven registration form classes to RegistrarTela, one call each; a further form needs
 * its header included here and its own call in the function below.
 */
#include "registrations/telascadastros.h"

#include "core/ui/telas.h"
#include "registrations/formcliente.h"
#include "registrations/formforne.h"
#include "registrations/formfpaga.h"
#include "registrations/formprod.h"
#include "registrations/formtipos.h"
#include "registrations/formvendedor.h"
#include "registrations/frmcomposicoes.h"

void RegistrarTelasCadastros()
{
    RegistrarTela<TFormProd>();
    RegistrarTela<TFormCliente>();
    RegistrarTela<TFormForne>();
    RegistrarTela<TFormTipos>();
    RegistrarTela<TFormVendedor>();
    RegistrarTela<TFormFPaga>();
    RegistrarTela<TfrmComposicoes>();
}
