#include "programa.h"

#include "core/banco.h"
#include "core/encerramento.h"
#include "core/erros.h"
#include "core/formprincipal.h"
#include "core/inicio.h"
#include "core/tabela.h"
#include "finance/telasfinancas.h"
#include "operations/telasoperacoes.h"
#include "registrations/telascadastros.h"

#include <QApplication>
#include <QLockFile>

namespace {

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
    if (logon.Abortado() || Encerramento::Pedido())
        return 0;
    TTabela tabela;

    // Each folder registers its own screens for the ribbon.
    RegistrarTelasCadastros();
    RegistrarTelasOperacoes();
    RegistrarTelasFinancas();

    int resultado = 0;
    ProtegerAcao([&] {
        TFormPrincipal principal;
        if (!principal.Inicializar() || !principal.Exibir() || Encerramento::Pedido())
            return;
        resultado = app.exec();
    });
    return resultado;
}

} // namespace

int ExecutarPrograma(QApplication& app)
{
    PrepararAplicacao(app);
    Encerramento::InstalarSinais();
    const int resultado = Sessao(app);
    Encerramento::FecharBanco();
    return resultado;
}
