/*
 * Adds the three staff screens to the screen registry in a single call.
 */
#include "staff/telasequipe.h"

#include "core/ui/telas.h"
#include "staff/formcomissao.h"
#include "staff/formdebcrefunc.h"
#include "staff/formvalefic.h"

void RegistrarTelasEquipe()
{
    RegistrarTela<TFormComissao>();
    RegistrarTela<TFormDebCreFunc>();
    RegistrarTela<TFormValeFic>();
}
