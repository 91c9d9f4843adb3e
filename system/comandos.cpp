#include "system/comandos.h"

#include "core/acesso/acesso.h"
#include "core/banco/caixaatual.h"
#include "core/base/sessao.h"
#include "core/ui/biblioteca.h"
#include "core/ui/dialogos.h"
#include "core/ui/mensagem.h"
#include "system/formprincipal.h"

namespace {

// Each row fills ComandoRibbon by position: tab, group, caption, screen, rule, bit, icon. A new
// field in the struct must therefore go at its end, or every row here shifts. The order of the
// rows is the order of the lists made from them, so moving a row moves its command.
QList<ComandoRibbon> MontarComandos()
{
    using R = RegraAcesso;
    // Tab names are shared constants because rows belong together by equal text; a spelling that
    // differs by one accent would be another tab.
    const QString principal = QStringLiteral("Principal");
    const QString rel1 = QStringLiteral("Relatórios 1");
    const QString rel2 = QStringLiteral("Relatórios 2");
    const QString func = QStringLiteral("Funcionários");
    const QString cad = QStringLiteral("Cadastros");
    const QString est = QStringLiteral("Estoque");
    const QString pagar = QStringLiteral("Contas a pagar");
    const QString receber = QStringLiteral("Contas a receber");
    const QString conf = QStringLiteral("Configuração");
    // The group name for most exit rows. It has the same text as ComandoSair but another role:
    // this one is a label that can be reworded freely, while sairTela below is the key
    // ExecutarComando compares.
    const QString sair = QStringLiteral("Sair");
    const QString sairTela = QString::fromLatin1(ComandoSair);
    // Must come from MenuOutrasRotinas itself, since ComandosDoMenu picks the menu's rows by
    // comparing the tab with that constant. A row with any other tab goes to the ribbon.
    const QString menu = QString::fromLatin1(MenuOutrasRotinas);
    // The rule belongs to the row and not to the screen, so one screen may be reached under
    // different rules. TFormFecha asks for bit 2 as "Imprimir Mov Caixa" and bit 1 as
    // "Encerramento do dia"; TFormComissao is SoGerentes on the ribbon and Gerente in the menu.
    // When a screen's access changes, look for its class name in all the rows. The bit column is
    // read for Bit rows alone, and the rows under Livre, Gerente, SoGerentes and Despesas leave it
    // at 0.
    return {
        {principal, QStringLiteral("Vendas"), QStringLiteral("Serviços Vendas"), QStringLiteral("TFormBalcao"), R::Livre, 0, QStringLiteral("accessories-calculator")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Agenda de Serviços"), QStringLiteral("TfrmAgenda"), R::Livre, 0, QStringLiteral("x-office-calendar")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Gráficos"), QStringLiteral("TFormGraficos"), R::Livre, 0, QStringLiteral("x-office-presentation")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Abrir / Fechar mov. Caixa"), QStringLiteral("TFormAbrFec"), R::Bit, 1, QStringLiteral("system-lock-screen")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Cadastro Produtos"), QStringLiteral("TFormProd"), R::Produtos, 4, QStringLiteral("package-x-generic")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Cadastro Clientes"), QStringLiteral("TFormCliente"), R::Livre, 0, QStringLiteral("system-users")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Imprimir Mov Caixa"), QStringLiteral("TFormFecha"), R::Bit, 2, QStringLiteral("document-print")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Movimenta Estoque (Ent/Sai)"), QStringLiteral("TFormMovEst"), R::Bit, 32, QStringLiteral("view-refresh")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Controle de Despesas"), QStringLiteral("TFormDesp"), R::Despesas, 0, QStringLiteral("x-office-spreadsheet")},
        {principal, QStringLiteral("Vendas"), QStringLiteral("Alterar Lançamento"), QStringLiteral("TFormAltLan"), R::Bit, 1, QStringLiteral("accessories-text-editor")},
        {principal, sair, QStringLiteral("Sair do Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Encerramento do dia"), QStringLiteral("TFormFecha"), R::Bit, 1, QStringLiteral("document-print-preview")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Faturamento por Período"), QStringLiteral("TFormFecMes"), R::Livre, 0, QStringLiteral("x-office-spreadsheet")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Saida por cliente"), QStringLiteral("TFormFicCli"), R::Livre, 0, QStringLiteral("contact-new")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Venda do Dia"), QStringLiteral("TFormVenDia"), R::Bit, 2, QStringLiteral("office-calendar")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Comissão por Serviços"), QStringLiteral("TFormComissao"), R::SoGerentes, 0, QStringLiteral("config-users")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Relatório Despesas"), QStringLiteral("TFormRelDesp"), R::Livre, 0, QStringLiteral("x-office-document")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Tabela de Vendas"), QStringLiteral("TFormVenda"), R::Livre, 0, QStringLiteral("text-x-generic")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Aniversariante do dia"), QStringLiteral("TFormAniv"), R::Livre, 0, QStringLiteral("appointment-new")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Clientes Sumidos"), QStringLiteral("TFormRetornam"), R::Livre, 0, QStringLiteral("system-search")},
        {rel1, QStringLiteral("Relatorios"), QStringLiteral("Programar retorno Cliente"), QStringLiteral("TFormVisHisto"), R::Livre, 0, QStringLiteral("appointment-new")},
        {rel1, sair, QStringLiteral("Sair do Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {rel2, QStringLiteral("Relatórios"), QStringLiteral("Listagem Clientes"), QStringLiteral("TFormRelCli"), R::Livre, 0, QStringLiteral("x-office-address-book")},
        {rel2, QStringLiteral("Relatórios"), QStringLiteral("Rel. saida p/Fornecedor"), QStringLiteral("TFormRelNewFor"), R::Livre, 0, QStringLiteral("x-office-document")},
        {rel2, QStringLiteral("Relatórios"), QStringLiteral("Gerar endereço e-mails"), QStringLiteral("TFormEmails"), R::Livre, 0, QStringLiteral("internet-mail")},
        {rel2, QStringLiteral("Relatórios"), QStringLiteral("Etiqueta Cod Barra"), QStringLiteral("TFormEtiqueta5"), R::Livre, 0, QStringLiteral("document-print")},
        {rel2, QString(), QStringLiteral("Sair Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {func, QStringLiteral("Controle de funcionários"), QStringLiteral("Cadastro de Profissionais"), QStringLiteral("TFormVendedor"), R::Gerente, 0, QStringLiteral("system-users")},
        {func, QStringLiteral("Controle de funcionários"), QStringLiteral("Controle de vales"), QStringLiteral("TFormDebCreFunc"), R::Gerente, 0, QStringLiteral("x-office-spreadsheet")},
        {func, QStringLiteral("Controle de funcionários"), QStringLiteral("Ficha de movimento"), QStringLiteral("TFormValeFic"), R::Gerente, 0, QStringLiteral("x-office-document")},
        {func, sair, QStringLiteral("Sair Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {cad, QStringLiteral("Cadastros"), QStringLiteral("Gráficos"), QStringLiteral("TFormGraficos"), R::Livre, 0, QStringLiteral("x-office-presentation")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Cadastro da empresa"), QStringLiteral("TFormEmpresa"), R::Livre, 0, QStringLiteral("go-home")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Cadastro produtos"), QStringLiteral("TFormProd"), R::Produtos, 4, QStringLiteral("package-x-generic")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Cadastro Clientes"), QStringLiteral("TFormCliente"), R::Livre, 0, QStringLiteral("system-users")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Cadastro Fornecedor"), QStringLiteral("TFormForne"), R::Gerente, 0, QStringLiteral("contact-new")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Grupo  Categorias"), QStringLiteral("TFormTipos"), R::SoGerentes, 0, QStringLiteral("folder-new")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Forma de Pagamento"), QStringLiteral("TFormFPaga"), R::Livre, 0, QStringLiteral("x-office-spreadsheet")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Composição de Serviços"), QStringLiteral("TfrmComposicoes"), R::Livre, 0, QStringLiteral("edit-paste")},
        {cad, QStringLiteral("Cadastros"), QStringLiteral("Manutenção de Senhas"), QStringLiteral("TFormManSen"), R::Gerente, 0, QStringLiteral("system-lock-screen")},
        {cad, sair, QStringLiteral("Sair Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {est, QStringLiteral("Estoque"), QStringLiteral("Imprimir Estoque"), QStringLiteral("TFormImpRap"), R::Bit, 32, QStringLiteral("document-print")},
        {est, QStringLiteral("Estoque"), QStringLiteral("Mov Estoque (Ent/Sai)"), QStringLiteral("TFormMovEst"), R::Bit, 32, QStringLiteral("view-refresh")},
        {est, QStringLiteral("Estoque"), QStringLiteral("Ficha de Movimento"), QStringLiteral("TFormFicMov2"), R::Bit, 32, QStringLiteral("x-office-document")},
        {est, QStringLiteral("Estoque"), QStringLiteral("Listagem dos Produtos"), QStringLiteral("TFormListGeral"), R::Livre, 0, QStringLiteral("edit-find")},
        {est, QStringLiteral("Estoque"), QStringLiteral("Relatorio de Entrada"), QStringLiteral("TFormEntrada"), R::Bit, 32, QStringLiteral("go-down")},
        {est, QStringLiteral("Estoque"), QStringLiteral("Relatorio de Saida"), QStringLiteral("TFormRelSai"), R::Bit, 32, QStringLiteral("go-up")},
        {est, sair, QStringLiteral("Sair Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {pagar, QStringLiteral("Contas a Pagar"), QStringLiteral("Cadastro Titulos"), QStringLiteral("TFormCadDupX"), R::Bit, 16, QStringLiteral("document-new")},
        {pagar, QStringLiteral("Contas a Pagar"), QStringLiteral("Ficha de movimento"), QStringLiteral("TFormFicMovX"), R::Livre, 0, QStringLiteral("x-office-document")},
        {pagar, QStringLiteral("Contas a Pagar"), QStringLiteral("Titulos Baixados"), QStringLiteral("TFormRelBaixaX"), R::Livre, 0, QStringLiteral("edit-select-all")},
        {pagar, QStringLiteral("Contas a Pagar"), QStringLiteral("Titulos por Periodo"), QStringLiteral("TFormRelPeriodoX"), R::Livre, 0, QStringLiteral("office-calendar")},
        {pagar, QStringLiteral("Contas a Pagar"), QStringLiteral("Titulos Emitidos"), QStringLiteral("TFormRelEmiX"), R::Livre, 0, QStringLiteral("document-properties")},
        {pagar, QStringLiteral("Contas a Pagar"), QStringLiteral("Titulos p/fornecedor"), QStringLiteral("TFormRelPorCliX"), R::Livre, 0, QStringLiteral("contact-new")},
        {pagar, sair, QStringLiteral("Sair Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {receber, QStringLiteral("Contas a Receber"), QStringLiteral("Controle C. Receber"), QStringLiteral("TFormCadDup"), R::Bit, 8, QStringLiteral("document-new")},
        {receber, QStringLiteral("Contas a Receber"), QStringLiteral("Listagem Debitos Clientes"), QStringLiteral("TFormRelBaixa"), R::Bit, 8, QStringLiteral("x-office-address-book")},
        {receber, QStringLiteral("Contas a Receber"), QStringLiteral("Listagem C/C Clientes"), QStringLiteral("TFormRelEmi"), R::Bit, 8, QStringLiteral("x-office-spreadsheet")},
        {receber, QStringLiteral("Contas a Receber"), QStringLiteral("Listagem por tipo pagamento"), QStringLiteral("TFormRelPag"), R::Livre, 0, QStringLiteral("x-office-spreadsheet")},
        {receber, sair, QStringLiteral("Sair Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        {conf, QStringLiteral("Configurações"), QStringLiteral("Configura Rede (IP Servidor)"), QStringLiteral("TFormSetupRede"), R::Bit, 8, QStringLiteral("network-server")},
        {conf, QStringLiteral("Configurações"), QStringLiteral("Altera Imagem Central do Sistema"), QString::fromLatin1(ComandoImagemCentral), R::Livre, 0, QStringLiteral("image-x-generic")},
        {conf, QStringLiteral("Configurações"), QStringLiteral("Inicializar Arquivos"), QStringLiteral("TFormLimpa"), R::Gerente, 0, QStringLiteral("edit-clear")},
        {conf, QStringLiteral("Configurações"), QStringLiteral("Cancelar Vendas"), QStringLiteral("TFormCancel"), R::Gerente, 0, QStringLiteral("process-stop")},
        {conf, QStringLiteral("Configurações"), QStringLiteral(" Backup Restore"), QString::fromLatin1(ComandoBackup), R::Livre, 0, QStringLiteral("drive-harddisk")},
        {conf, QStringLiteral("Configurações"), QStringLiteral("Configuração design"), QStringLiteral("TFormConfCor"), R::Livre, 0, QStringLiteral("preferences-desktop-theme")},
        {conf, sair, QStringLiteral("Sair do Sistema"), sairTela, R::Livre, 0, QStringLiteral("system-log-out")},

        // Main-window commands without a button.
        {menu, QString(), QStringLiteral("Configurar impressora"), QStringLiteral("TFormSetupImp"), R::Livre, 0, QStringLiteral("printer")},
        {menu, QString(), QStringLiteral("Aviso de rede"), QStringLiteral("TFormRede"), R::SoGerentes, 0, QStringLiteral("network-workgroup")},
        {menu, QString(), QStringLiteral("Ajuda"), QStringLiteral("TFormAjuda"), R::Livre, 0, QStringLiteral("help-browser")},
        {menu, QString(), QStringLiteral("Apuração por faixa de caixas"), QStringLiteral("TFormApura"), R::SoGerentes, 0, QStringLiteral("accessories-calculator")},
        {menu, QString(), QStringLiteral("Estoque mínimo"), QStringLiteral("TFormEstMin"), R::SoGerentes, 0, QStringLiteral("dialog-warning")},
        {menu, QString(), QStringLiteral("Tipos de baixa"), QStringLiteral("TFormTipBaixa"), R::Gerente, 0, QStringLiteral("edit-select-all")},
        {menu, QString(), QStringLiteral("Ficha de movimento de clientes"), QStringLiteral("TFormFicMovRec"), R::Gerente, 0, QStringLiteral("x-office-document")},
        {menu, QString(), QStringLiteral("Contas a receber por período"), QStringLiteral("TFormRelPeriodo"), R::Gerente, 0, QStringLiteral("office-calendar")},
        {menu, QString(), QStringLiteral("Contas a receber por cliente"), QStringLiteral("TFormRelPorCli"), R::Gerente, 0, QStringLiteral("contact-new")},
        {menu, QString(), QStringLiteral("Cancelar Vendas"), QStringLiteral("TFormCancel"), R::Gerente, 0, QStringLiteral("process-stop")},
        {menu, QString(), QStringLiteral("Comissão por Serviços"), QStringLiteral("TFormComissao"), R::Gerente, 0, QStringLiteral("config-users")},
        {menu, QString(), QStringLiteral("Tabela de códigos de serviço"), QStringLiteral("TFormCouver"), R::Gerente, 0, QStringLiteral("text-x-generic")},
        {menu, QString(), QStringLiteral("Reajuste de preços"), QStringLiteral("TFormAtuPreco"), R::Livre, 0, QStringLiteral("go-up")},
        {menu, QString(), QStringLiteral("Etiquetas simples"), QStringLiteral("TFormEtiqsimples"), R::Livre, 0, QStringLiteral("document-print")},
        {menu, QString(), QStringLiteral("Controle de cheques"), QStringLiteral("TFormContChe"), R::Livre, 0, QStringLiteral("x-office-spreadsheet")},
        {menu, QString(), QStringLiteral("Mala Direta (Etiquetas)"), QStringLiteral("TFormMalaDir"), R::Livre, 0, QStringLiteral("mail-message-new")},
        {menu, QString(), QStringLiteral("Visualizar Arquivo"), QStringLiteral("TFormVisHisto"), R::Livre, 0, QStringLiteral("document-open")},
        {menu, QString(), QStringLiteral("Gerar Etiquetas"), QStringLiteral("TFormHistEtiq"), R::Livre, 0, QStringLiteral("document-print")},
        {menu, QString(), QStringLiteral("Gerar Emails"), QStringLiteral("TFormHistemail"), R::Livre, 0, QStringLiteral("internet-mail")},
    };
}

// Answers whether the current user may run the command. Depending on the rule, VerificarAcesso may
// ask for a manager's authorisation on the way, so call this when the command is about to run and
// not to decide how a button looks.
bool PassaRegra(const ComandoRibbon& c)
{
    switch (c.regra) {
    case RegraAcesso::Livre: return true;
    // The one rule that takes its number from the row: "Mov Estoque (Ent/Sai)" carries 32 and so
    // asks VerificarAcesso(32, false).
    case RegraAcesso::Bit: return VerificarAcesso(c.bit, false);
    // Bit 0 stands for no particular right; with false as the second argument, another user can
    // still go on through a manager's authorisation.
    case RegraAcesso::Gerente: return VerificarAcesso(0, false);
    case RegraAcesso::SoGerentes:
    // Despesas passes here on the manager check alone. Its second condition, the open cash
    // register, is tested by ExecutarComando afterwards, so that it can have a message of its own.
    case RegraAcesso::Despesas: return VerificarAcesso(0, true);
    case RegraAcesso::Produtos:
        // The user's own right is looked at first, and an "S" ends the test without calling
        // VerificarAcesso, so no authorisation is asked for. The number 4 is written here for both
        // tests; the bit in a Produtos row is not read.
        return TemDireito(DireitosUsuario, 4) == QLatin1String("S") || VerificarAcesso(4, false);
    }
    // Reached only by a value outside the enum, which is refused. With no default in the switch,
    // compilers can warn when a new rule has no case.
    return false;
}

} // namespace

// The answer is a reference to a list that lives until the program ends, so callers may keep
// pointers to its rows; the list is const and is not rebuilt.
const QList<ComandoRibbon>& TodosComandos()
{
    // Built on the first call and not at program start, so it does not depend on the order in
    // which other globals are initialised. C++ runs this initialisation once, even with several
    // threads.
    static const QList<ComandoRibbon> comandos = MontarComandos();
    return comandos;
}

namespace {
// Copies the rows of one side of the table: the menu's for true, the ribbon's for false. Each row
// lands in exactly one of the two lists, and both keep the table's order.
QList<ComandoRibbon> ComandosDoMenu(bool menu)
{
    QList<ComandoRibbon> lista;
    // The inner comparison gives whether the row is a menu row, and the outer one whether that is
    // the side wanted. A row of tab "Estoque" gives false, so it is kept when menu is false and
    // skipped when it is true.
    for (const ComandoRibbon& c : TodosComandos())
        if ((c.aba == QLatin1String(MenuOutrasRotinas)) == menu)
            lista.append(c);
    return lista;
}
} // namespace

const QList<ComandoRibbon>& ComandosRibbon()
{
    static const QList<ComandoRibbon> comandos = ComandosDoMenu(false);
    return comandos;
}

// Kept in the same way as the ribbon's list. These rows have an empty group, so a caller must not
// expect one to sort them by.
const QList<ComandoRibbon>& ComandosMenu()
{
    static const QList<ComandoRibbon> comandos = ComandosDoMenu(true);
    return comandos;
}

// Zero and negative numbers both count as closed. The state is read through CaixaAtual on each
// call and is not kept here.
bool NumeroCaixaAberto()
{
    // The same rule as every other reader of the cash state: the newest
    // control row.
    return CaixaAtual() > 0;
}

// Says nothing about access: a screen the user would be refused still counts as available. The
// comparison is by exact text, upper and lower case included.
bool TelaDisponivel(const QString& tela)
{
    // The three commands of the main window have no screen class of their own, so they are named
    // here one by one. A new command of that kind needs a line here and a branch in
    // ExecutarComando; without the branch it would end in AbrirTela as if it were a screen.
    return TelaRegistrada(tela) || tela == QLatin1String(ComandoSair) || tela == QLatin1String(ComandoImagemCentral)
        || tela == QLatin1String(ComandoBackup);
}

// The order of the tests decides which message the user sees: a refusal comes before the closed
// register, and the closed register before the unavailable routine. A user without access is thus
// told nothing about the other two.
void ExecutarComando(const ComandoRibbon& comando, TFormPrincipal& principal)
{
    // Each return below leaves only this lambda, so code added after the ProtegerAcao call is not
    // skipped by them. The captures are references, which means the lambda has to finish before
    // this method returns.
    ProtegerAcao([&] {
        // The main window's own commands are handled before PassaRegra, so a rule other than Livre
        // on their rows would have no effect unless the test moved up.
        if (comando.tela == QLatin1String(ComandoSair)) {
            principal.close();
            return;
        }
        // Backup opens no screen; the user is only pointed to the separate application.
        if (comando.tela == QLatin1String(ComandoBackup)) {
            MostrarMensagem(QStringLiteral("ATENÇÃO"),
                            QStringLiteral("Utilize o Aplicativo instalado junto com o programa\r\n"
                                           "para fazer o Backup e restauração da base de dados"),
                            QStringLiteral("1"));
            return;
        }
        if (comando.tela == QLatin1String(ComandoImagemCentral)) {
            principal.EscolherImagemCentral();
            return;
        }
        // PassaRegra gives only yes or no, so the refusal is announced here, in one place for all
        // the rules.
        if (!PassaRegra(comando)) {
            AvisarNaoAutorizado();
            return;
        }
        // Checked after the rule, and only for Despesas. With CaixaAtual() at 0 a manager passes
        // PassaRegra and still stops here, before the screen is created.
        if (comando.regra == RegraAcesso::Despesas && !NumeroCaixaAberto()) {
            MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Caixa fechado. Abra o caixa primeiro."), QStringLiteral("1"));
            return;
        }
        // A false answer becomes the message that the routine is not available, so a row may name
        // a screen that is not registered yet.
        if (!AbrirTela(comando.tela, &principal)) {
            MostrarMensagem(QStringLiteral("ATENÇÃO"), TextoRotinaIndisponivel(), QStringLiteral("1"));
            return;
        }
        // The colour screen may have stored a new menu highlight in TemaDestaqueMenu, which the
        // main window takes up here once AbrirTela returns. It runs after a cancelled dialog too,
        // when the value is unchanged.
        if (comando.tela == QLatin1String("TFormConfCor"))
            principal.AplicarDestaqueMenu();
    });
}
