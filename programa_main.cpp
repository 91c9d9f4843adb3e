// LumivaQuirvel26v003: the salon's counter and back office. The entry point
// stands above the folders, since it gathers the screens of all of them.
#include "core/banco.h"
#include "core/erros.h"
#include "core/formprincipal.h"
#include "core/inicio.h"
#include "core/tabela.h"
#include "finance/telasfinancas.h"
#include "operations/telasoperacoes.h"
#include "registrations/telascadastros.h"

#include <QApplication>
#include <QLockFile>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PrepararAplicacao(app);

    // One copy per logon.
    QLockFile guarda(ArquivoGuardaInstancia());
    if (!GarantirCopiaUnica(guarda))
        return 0;
    app.setApplicationDisplayName(QStringLiteral("Lumiva Salão de Beleza 26 ") + QStringLiteral(SALAO_VERSAO)
                                  + QStringLiteral(" Profissional"));

    TLOGON logon;
    logon.DataModuleCreate();
    if (logon.Abortado())
        return 0;
    TTabela tabela;

    // Each folder registers its own screens for the ribbon.
    RegistrarTelasCadastros();
    RegistrarTelasOperacoes();
    RegistrarTelasFinancas();

    int resultado = 0;
    ProtegerAcao([&] {
        TFormPrincipal principal;
        if (!principal.Inicializar() || !principal.Exibir())
            return;
        resultado = app.exec();
    });
    return resultado;
}
