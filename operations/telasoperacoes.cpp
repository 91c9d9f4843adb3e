#include "operations/telasoperacoes.h"

#include "core/comandos.h"
#include "operations/formabrfec.h"
#include "operations/formbalcao.h"
#include "operations/formcancel.h"
#include "operations/formfecha.h"
#include "operations/formgraficos.h"
#include "operations/formrecupom.h"
#include "operations/relvendas.h"

void RegistrarTelasOperacoes()
{
    RegistrarTela<TFormAbrFec>();
    RegistrarTela<TFormBalcao>();
    RegistrarTela<TFormCancel>();
    RegistrarTela<TFormFecha>();
    RegistrarTela<TFormGraficos>();
    RegistrarTela<TFormReCupom>();
    RegistrarTela<TFormFecMes>();
    RegistrarTela<TFormVenDia>();
    RegistrarTela<TFormApura>();
}
