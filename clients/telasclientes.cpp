/*
 * Hands twelve screen classes to the screen registry in a single call.
 */
#include "clients/telasclientes.h"

#include "core/ui/telas.h"
#include "clients/etiquetas.h"
#include "clients/formficcli.h"
#include "clients/precos.h"
#include "clients/retorno.h"

// Each screen is registered by its class alone, so a new one needs its header included above and a
// line here.
void RegistrarTelasClientes()
{
    RegistrarTela<TFormFicCli>();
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
