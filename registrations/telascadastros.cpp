#include "registrations/telascadastros.h"

#include "core/comandos.h"
#include "registrations/formcliente.h"
#include "registrations/formforne.h"
#include "registrations/formfpaga.h"
#include "registrations/formprod.h"
#include "registrations/formtipos.h"
#include "registrations/formvendedor.h"
#include "registrations/etiquetas.h"
#include "registrations/frmcomposicoes.h"
#include "registrations/precos.h"
#include "registrations/retorno.h"

void RegistrarTelasCadastros()
{
    RegistrarTela<TFormProd>();
    RegistrarTela<TFormCliente>();
    RegistrarTela<TFormForne>();
    RegistrarTela<TFormTipos>();
    RegistrarTela<TFormVendedor>();
    RegistrarTela<TFormFPaga>();
    RegistrarTela<TfrmComposicoes>();
    RegistrarTela<TFormVenda>();
    RegistrarTela<TFormAtuPreco>();
    RegistrarTela<TFormCouver>();
    RegistrarTela<TFormVisHisto>();
    RegistrarTela<TFormHistEtiq>();
    RegistrarTela<TFormHistemail>();
    RegistrarTela<TFormEtiqueta5>();
    RegistrarTela<TFormEtiqsimples>();
    RegistrarTela<TFormMalaDir>();
    RegistrarTela<TFormAniv>();
    RegistrarTela<TFormEmails>();
}
