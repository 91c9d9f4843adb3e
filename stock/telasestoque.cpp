/*
 * Makes the stock screens known to the screen registry, one template call for each dialog class,
 * because commands name their screen by text and look it up there.
 */
#include "stock/telasestoque.h"

#include "core/ui/telas.h"
#include "stock/formaltlan.h"
#include "stock/formestmin.h"
#include "stock/formficmov2.h"
#include "stock/formimprap.h"
#include "stock/formlistgeral.h"
#include "stock/formmovest.h"
#include "stock/relestoque.h"

void RegistrarTelasEstoque()
{
    RegistrarTela<TFormMovEst>();
    RegistrarTela<TFormAltLan>();
    RegistrarTela<TFormFicMov2>();
    RegistrarTela<TFormRelSai>();
    RegistrarTela<TFormEntrada>();
    RegistrarTela<TFormImpRap>();
    RegistrarTela<TFormListGeral>();
    RegistrarTela<TFormEstMin>();
}
