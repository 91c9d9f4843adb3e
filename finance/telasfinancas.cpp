/*
 * Passes seventeen finance screen classes to the screen registry, one template call each, and
 * keeps no state of its own.
 */
#include "finance/telasfinancas.h"

#include "core/ui/telas.h"
#include "finance/formcaddup.h"
#include "finance/formcaddupx.h"
#include "finance/formcontche.h"
#include "finance/formdesp.h"
#include "finance/formficmovx.h"
#include "finance/formtipbaixa.h"
#include "finance/relpagar.h"
#include "finance/relreceber.h"
#include "finance/relreceberantigo.h"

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
    RegistrarTela<TFormCadDup>();
    RegistrarTela<TFormRelPag>();
    RegistrarTela<TFormRelBaixa>();
    RegistrarTela<TFormRelEmi>();
    // This class and the next two are the concrete screens of relreceberantigo.h; their common
    // base TFormReceberAntigo leaves Imprimir pure, so it cannot be created itself.
    RegistrarTela<TFormRelPeriodo>();
    RegistrarTela<TFormRelPorCli>();
    RegistrarTela<TFormFicMovRec>();
    RegistrarTela<TFormDesp>();
    RegistrarTela<TFormRelDesp>();
}
