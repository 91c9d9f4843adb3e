#include "finance/telasfinancas.h"

#include "core/comandos.h"
#include "finance/formcaddupx.h"
#include "finance/formcontche.h"
#include "finance/formaltlan.h"
#include "finance/formficmov2.h"
#include "finance/formficmovx.h"
#include "finance/formmovest.h"
#include "finance/formtipbaixa.h"
#include "finance/relpagar.h"

void RegistrarTelasFinancas()
{
    RegistrarTela<TFormRelPeriodoX>();
    RegistrarTela<TFormRelBaixaX>();
    RegistrarTela<TFormRelEmiX>();
    RegistrarTela<TFormRelPorCliX>();
    RegistrarTela<TFormCadDupX>();
    RegistrarTela<TFormContChe>();
    RegistrarTela<TFormFicMovX>();
    RegistrarTela<TFormTipBaixa>();
    RegistrarTela<TFormMovEst>();
    RegistrarTela<TFormAltLan>();
    RegistrarTela<TFormFicMov2>();
}
