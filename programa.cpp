/*
 * Runs the program from application setup to the closing of the database. ExecutarPrograma
 * prepares, calls Sessao and closes; Sessao takes the instance guard, logs on, registers the
 * screens and runs the event loop.
 */
#include "programa.h"

#include "core/banco/banco.h"
#include "core/aplicacao/encerramento.h"
#include "core/base/erros.h"
#include "system/formprincipal.h"
#include "core/aplicacao/inicio.h"
#include "core/banco/tabela.h"
#include "agenda/telasagenda.h"
#include "clients/telasclientes.h"
#include "counter/telasbalcao.h"
#include "finance/telasfinancas.h"
#include "registrations/telascadastros.h"
#include "reports/telasrelatorios.h"
#include "staff/telasequipe.h"
#include "stock/telasestoque.h"
#include "system/telassistema.h"

#include <QApplication>
#include <QLockFile>

namespace {

// Every early return here gives 0, the same code as an ordinary exit. The lock is a local, so it
// is held until the session ends.
int Sessao(QApplication& app)
{
    // One copy per logon.
    QLockFile guarda(ArquivoGuardaInstancia());
    if (!GarantirCopiaUnica(guarda))
        return 0;
    app.setApplicationDisplayName(QStringLiteral("Lumiva Salão de Beleza 26 ") + QStringLiteral(SALAO_VERSAO)
                                  + QStringLiteral(" Profissional"));

    TLOGON logon;
    logon.DataModuleCreate();
    // The client library was loaded by the first connection: our handlers
    // stay in place.
    Encerramento::InstalarSinais();
    // Leaves before any screen is registered or the main window is built.
    if (logon.Abortado() || Encerramento::Pedido())
        return 0;
    TTabela tabela;

    RegistrarTodasTelas();

    int resultado = 0;
    ProtegerAcao([&] {
        // Declared inside the action so the window is destroyed before tabela and logon.
        TFormPrincipal principal;
        if (!principal.Inicializar() || !principal.Exibir() || Encerramento::Pedido())
            return;
        resultado = app.exec();
    });
    return resultado;
}

} // namespace

void RegistrarTodasTelas()
{
    RegistrarTelasSistema();
    RegistrarTelasCadastros();
    RegistrarTelasBalcao();
    RegistrarTelasAgenda();
    RegistrarTelasEquipe();
    RegistrarTelasEstoque();
    RegistrarTelasFinancas();
    RegistrarTelasRelatorios();
    RegistrarTelasClientes();
}

int ExecutarPrograma(QApplication& app)
{
    PrepararAplicacao(app);
    Encerramento::InstalarSinais();
    const int resultado = Sessao(app);
    // Placed after Sessao so that its locals, the main window included, are already gone when the
    // database closes.
    Encerramento::FecharBanco();
    return resultado;
}
