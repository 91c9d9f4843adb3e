/*
 * Makes the four counter forms known to the screen registry, with one template call per form
 * class.
 */
#include "counter/telasbalcao.h"

#include "core/ui/telas.h"
#include "counter/formabrfec.h"
#include "counter/formbalcao.h"
#include "counter/formcancel.h"
#include "counter/formfecha.h"

void RegistrarTelasBalcao()
{
    RegistrarTela<TFormAbrFec>();
    RegistrarTela<TFormBalcao>();
    RegistrarTela<TFormCancel>();
    RegistrarTela<TFormFecha>();
}
