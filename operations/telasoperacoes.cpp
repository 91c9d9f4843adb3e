#include "operations/telasoperacoes.h"

#include "core/comandos.h"
#include "operations/formabrfec.h"
#include "operations/formbalcao.h"
#include "operations/formcomissao.h"
#include "operations/formdebcrefunc.h"
#include "operations/frmagenda.h"
#include "operations/formficcli.h"

void RegistrarTelasOperacoes()
{
    RegistrarTela<TFormAbrFec>();
    RegistrarTela<TFormBalcao>();
    RegistrarTela<TfrmAgenda>();
    RegistrarTela<TFormComissao>();
    RegistrarTela<TFormDebCreFunc>();
    RegistrarTela<TFormFicCli>();
}
