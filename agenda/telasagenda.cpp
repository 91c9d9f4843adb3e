/*
 * Hands the TfrmAgenda window type to the application's screen registry.
 */
#include "agenda/telasagenda.h"

#include "core/ui/telas.h"
#include "agenda/frmagenda.h"

void RegistrarTelasAgenda()
{
    RegistrarTela<TfrmAgenda>();
}
