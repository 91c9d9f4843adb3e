// Every screen of this version that a ribbon button opens.
#include "core/comandos.h"
#include "core/dialogos.h"
#include "core/formmansen.h"
#include "core/formprincipal.h"
#include "core/relperiodox.h"
#include "finance/formcaddupx.h"
#include "finance/formficmovx.h"
#include "finance/relpagar.h"
#include "operations/formabrfec.h"
#include "operations/formbalcao.h"
#include "registrations/buscas.h"
#include "registrations/formcliente.h"
#include "registrations/formforne.h"
#include "registrations/formprod.h"
#include "registrations/formfpaga.h"
#include "registrations/formtipos.h"
#include "registrations/formvendedor.h"
#include "registrations/frmcomposicoes.h"

namespace {
// Creates the screen, shows it modally through the dialog seam, frees it.
template <typename Tela>
AbridorTela Modal()
{
    // The lambda captures nothing, so each opening builds a new screen and filters typed earlier
    // are not kept. The screen lives on the stack and is destroyed when Executar returns, before
    // its parent, so nothing may hold a pointer to it afterwards.
    return [](TFormPrincipal& principal) {
        Tela tela(&principal);
        Dialogos::Executar(tela);
    };
}
} // namespace

// Links each screen name to the function that opens it. Repeated calls do nothing.
void RegistrarTelasDoSistema()
{
    static bool registradas = false;
    if (registradas)
        return;
    // Set before the registrations, so a call made while they are running returns at once. If one
    // of them throws, a later call does not try the rest again.
    registradas = true;
    RegistrarTela(QStringLiteral("TFormAbrFec"), Modal<TFormAbrFec>());
    RegistrarTela(QStringLiteral("TFormBalcao"), Modal<TFormBalcao>());
    RegistrarTela(QStringLiteral("TFormProd"), Modal<TFormProd>());
    RegistrarTela(QStringLiteral("TFormCliente"), Modal<TFormCliente>());
    RegistrarTela(QStringLiteral("TFormForne"), Modal<TFormForne>());
    RegistrarTela(QStringLiteral("TFormTipos"), Modal<TFormTipos>());
    RegistrarTela(QStringLiteral("TFormVendedor"), Modal<TFormVendedor>());
    RegistrarTela(QStringLiteral("TFormFPaga"), Modal<TFormFPaga>());
    RegistrarTela(QStringLiteral("TfrmComposicoes"), Modal<TfrmComposicoes>());
    RegistrarTela(QStringLiteral("TFormManSen"), Modal<TFormManSen>());

    // Payables reports.
    TFormRelPeriodoX::BuscaFornecedor = [](QWidget* pai) { return BuscarFornecedor(pai); };
    // The supplier lookup is assigned before this screen can be opened, because its constructor
    // reads it to decide whether the "Buscar" button is enabled.
    RegistrarTela(QStringLiteral("TFormRelPeriodoX"), Modal<TFormRelPeriodoX>());
    RegistrarTela(QStringLiteral("TFormRelBaixaX"), Modal<TFormRelBaixaX>());
    RegistrarTela(QStringLiteral("TFormRelEmiX"), Modal<TFormRelEmiX>());
    RegistrarTela(QStringLiteral("TFormRelPorCliX"), Modal<TFormRelPorCliX>());
    RegistrarTela(QStringLiteral("TFormCadDupX"), Modal<TFormCadDupX>());
    RegistrarTela(QStringLiteral("TFormFicMovX"), Modal<TFormFicMovX>());
}
