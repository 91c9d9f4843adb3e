/*
 * Hands seven report dialogs to the screen registry, one RegistrarTela call per class, in a
 * function that keeps no state itself.
 */
#include "reports/telasrelatorios.h"

#include "core/ui/telas.h"
#include "reports/formgraficos.h"
#include "reports/listagens.h"
#include "reports/relvendas.h"
#include "reports/retornos.h"

void RegistrarTelasRelatorios()
{
    RegistrarTela<TFormGraficos>();
    RegistrarTela<TFormFecMes>();
    RegistrarTela<TFormVenDia>();
    RegistrarTela<TFormApura>();
    RegistrarTela<TFormRelCli>();
    RegistrarTela<TFormRelNewFor>();
    RegistrarTela<TFormRetornam>();
}
