/*
 * Passes the operations form classes to RegistrarTela, one template call for each, with the type
 * as the sole input.
 */
#include "operations/telasoperacoes.h"

#include "core/comandos.h"
#include "operations/formabrfec.h"
#include "operations/formbalcao.h"
#include "operations/formcancel.h"
#include "operations/formcomissao.h"
#include "operations/formdebcrefunc.h"
#include "operations/formfecha.h"
#include "operations/formficcli.h"
#include "operations/formgraficos.h"
#include "operations/formvalefic.h"
#include "operations/frmagenda.h"
#include "operations/relvendas.h"

// A new screen needs both its header included above and a call here, because the template argument
// has to be a declared type.
void RegistrarTelasOperacoes()
{
    RegistrarTela<TFormAbrFec>();
    RegistrarTela<TFormBalcao>();
    RegistrarTela<TfrmAgenda>();
    RegistrarTela<TFormComissao>();
    RegistrarTela<TFormDebCreFunc>();
    RegistrarTela<TFormValeFic>();
    RegistrarTela<TFormFicCli>();
    RegistrarTela<TFormCancel>();
    RegistrarTela<TFormFecha>();
    RegistrarTela<TFormGraficos>();
    RegistrarTela<TFormFecMes>();
    RegistrarTela<TFormVenDia>();
    RegistrarTela<TFormApura>();
}
