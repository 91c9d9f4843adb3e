#include "finance/telasfinancas.h"

#include "core/comandos.h"
#include "finance/formaltlan.h"
#include "finance/formcaddup.h"
#include "finance/formcaddupx.h"
#include "finance/formcontche.h"
#include "finance/formdesp.h"
#include "finance/formestmin.h"
#include "finance/formficmov2.h"
#include "finance/formficmovx.h"
#include "finance/formimprap.h"
#include "finance/formlistgeral.h"
#include "finance/formmovest.h"
#include "finance/formtipbaixa.h"
#include "finance/listagens.h"
#include "finance/relestoque.h"
#include "finance/relpagar.h"
#include "finance/relreceber.h"
#include "finance/relreceberantigo.h"
#include "finance/retornos.h"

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
    RegistrarTela<TFormRelPeriodo>();
    RegistrarTela<TFormRelPorCli>();
    RegistrarTela<TFormFicMovRec>();
    RegistrarTela<TFormDesp>();
    RegistrarTela<TFormRelDesp>();
    RegistrarTela<TFormRelCli>();
    RegistrarTela<TFormRelNewFor>();
    RegistrarTela<TFormRetornam>();
    RegistrarTela<TFormMovEst>();
    RegistrarTela<TFormAltLan>();
    RegistrarTela<TFormFicMov2>();
    RegistrarTela<TFormRelSai>();
    RegistrarTela<TFormEntrada>();
    RegistrarTela<TFormImpRap>();
    RegistrarTela<TFormListGeral>();
    RegistrarTela<TFormEstMin>();
}
