#include "finance/telasfinancas.h"

#include "core/comandos.h"
#include "finance/formcaddupx.h"
#include "finance/formficmovx.h"
#include "finance/formtipbaixa.h"
#include "finance/relpagar.h"

void RegistrarTelasFinancas()
{
    RegistrarTela<TFormRelPeriodoX>();
    RegistrarTela<TFormRelBaixaX>();
    RegistrarTela<TFormRelEmiX>();
    RegistrarTela<TFormRelPorCliX>();
    RegistrarTela<TFormCadDupX>();
    RegistrarTela<TFormFicMovX>();
    RegistrarTela<TFormTipBaixa>();
}
