// The ribbon's command table, the access check and the commands that are
// the main window's own.
#include "core/banco/banco.h"
#include "core/acesso/acesso.h"
#include "system/comandos.h"
#include "core/base/erros.h"
#include "core/acesso/formacessos.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "core/aplicacao/inicio.h"
#include "system/ribbon.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using PassosDialogos::Autorizar;

// Checks the command table at three levels: the rows that ComandosRibbon and ComandosMenu return,
// the buttons and menu actions that TFormPrincipal builds from them, and what a click or trigger
// leads to. The dialogs met on the way are read back from the records in FAmbiente->Dialogos. A
// test that needs an answer given inside a dialog queues it before the action that opens the
// dialog. Who is logged in is simulated by assigning the session globals UsuarioGerente and
// DireitosUsuario directly. Qt Test runs init and cleanup around each test function and each data
// row, so users, dialog records and queued answers start afresh.
class TestComandos : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabelaDaRibbon();
    void tabelaCompletaDaRibbon();
    void legendasEmDuasLinhas();
    void verificarAcesso_data();
    void verificarAcesso();
    void ribbonMontadaNaJanela();
    void iconesDosComandos();
    void menuOutrasRotinas();
    void menuAbreOuAvisa_data();
    void menuAbreOuAvisa();
    void despesasComCaixaFechado();
    void naoAutorizadoNaoAbre();
    void backupEImagemCentral();
    void erroDoBancoMostradoEProgramaSegue();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// The environment has to exist before the users are created, because they go into its database.
// The last argument is the rights mask that the access tests rely on: GERENTE is a manager ("S")
// with mask 0, ESTOQUISTA has only bit 32, and CAIXA has 1 | 2 = 3. Changing a mask changes the
// expected results in verificarAcesso_data and naoAutorizadoNaoAbre.
void TestComandos::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    BancoTeste::CriarUsuario(QStringLiteral("GERENTE"), QStringLiteral("G1"), QStringLiteral("S"), 0);
    BancoTeste::CriarUsuario(QStringLiteral("ESTOQUISTA"), QStringLiteral("E1"), QStringLiteral("N"), 32);
    BancoTeste::CriarUsuario(QStringLiteral("CAIXA"), QStringLiteral("C1"), QStringLiteral("N"), 1 | 2);
}

// Runs after a failed test too, since a failing QCOMPARE or QVERIFY only returns from the test
// function. The windows the tests build are local variables, so they are already destroyed when
// the environment goes.
void TestComandos::cleanup()
{
    FAmbiente.reset();
}

// A quick check of the table's outline: tab order, the captions of the first tab, the number of
// commands and some access rules. tabelaCompletaDaRibbon compares the rows in full, so a command
// that is added, moved or renamed usually has to be changed in both tests.
void TestComandos::tabelaDaRibbon()
{
    const auto& c = ComandosRibbon();
    // Collects each tab name the first time it appears, so the list holds the tabs in table order
    // without repeats. The comparison below therefore fails when a tab is missing and also when
    // two tabs change places.
    QStringList abas;
    for (const auto& k : c)
        if (!abas.contains(k.aba))
            abas << k.aba;
    QCOMPARE(abas, QStringList({"Principal", "Relatórios 1", "Relatórios 2", "Funcionários", "Cadastros", "Estoque",
                                "Contas a pagar", "Contas a receber", "Configuração"}));
    QStringList principal;
    for (const auto& k : c)
        if (k.aba == QLatin1String("Principal"))
            principal << k.legenda;
    QCOMPARE(principal, QStringList({"Serviços Vendas", "Agenda de Serviços", "Gráficos", "Abrir / Fechar mov. Caixa",
                                     "Cadastro Produtos", "Cadastro Clientes", "Imprimir Mov Caixa",
                                     "Movimenta Estoque (Ent/Sai)", "Controle de Despesas", "Alterar Lançamento",
                                     "Sair do Sistema"}));
    // The 67 includes the exit command that closes each of the nine tabs, so a new button raises
    // this number as well as the length of the full table.
    QCOMPARE(c.size(), 67);
    // A sample of access rules, as the buttons apply them.
    struct Caso { const char* aba; const char* legenda; RegraAcesso regra; int bit; };
    const Caso casos[] = {
        {"Principal", "Abrir / Fechar mov. Caixa", RegraAcesso::Bit, 1},
        {"Principal", "Cadastro Produtos", RegraAcesso::Produtos, 4},
        {"Principal", "Controle de Despesas", RegraAcesso::Despesas, 0},
        {"Relatórios 1", "Comissão por Serviços", RegraAcesso::SoGerentes, 0},
        {"Relatórios 1", "Venda do Dia", RegraAcesso::Bit, 2},
        {"Funcionários", "Cadastro de Profissionais", RegraAcesso::Gerente, 0},
        {"Cadastros", "Grupo  Categorias", RegraAcesso::SoGerentes, 0},
        {"Cadastros", "Manutenção de Senhas", RegraAcesso::Gerente, 0},
        {"Estoque", "Listagem dos Produtos", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Cadastro Titulos", RegraAcesso::Bit, 16},
        {"Contas a receber", "Controle C. Receber", RegraAcesso::Bit, 8},
        {"Configuração", "Configura Rede (IP Servidor)", RegraAcesso::Bit, 8},
    };
    for (const Caso& caso : casos) {
        // Without this flag, a case whose tab or caption matches no command would run no check at
        // all and pass. Tab and caption are compared together because captions repeat: "Ficha de
        // movimento" stands under Funcionários with the rule Gerente and under Contas a pagar with
        // Livre.
        bool achou = false;
        for (const auto& k : c)
            if (k.aba == QString::fromUtf8(caso.aba) && k.legenda == QString::fromUtf8(caso.legenda)) {
                achou = true;
                QVERIFY2(k.regra == caso.regra && k.bit == caso.bit, caso.legenda);
            }
        QVERIFY2(achou, caso.legenda);
    }
}

void TestComandos::tabelaCompletaDaRibbon()
{
    // Every button in the ribbon's order: tab, group, caption, what it opens
    // and the access rule it applies.
    struct Linha { const char* aba; const char* grupo; const char* legenda; const char* tela; RegraAcesso regra; int bit; };
    // The bit is nonzero only beside the rules Bit and Produtos. A rule belongs to the button and
    // not to the screen: TFormFecha asks for bit 2 under "Imprimir Mov Caixa" and for bit 1 under
    // "Encerramento do dia". Captions are compared exactly, so the leading space of " Backup
    // Restore" and the double space of "Grupo  Categorias" count, as does the empty group name of
    // the last row of Relatórios 2.
    const Linha esperadas[] = {
        {"Principal", "Vendas", "Serviços Vendas", "TFormBalcao", RegraAcesso::Livre, 0},
        {"Principal", "Vendas", "Agenda de Serviços", "TfrmAgenda", RegraAcesso::Livre, 0},
        {"Principal", "Vendas", "Gráficos", "TFormGraficos", RegraAcesso::Livre, 0},
        {"Principal", "Vendas", "Abrir / Fechar mov. Caixa", "TFormAbrFec", RegraAcesso::Bit, 1},
        {"Principal", "Vendas", "Cadastro Produtos", "TFormProd", RegraAcesso::Produtos, 4},
        {"Principal", "Vendas", "Cadastro Clientes", "TFormCliente", RegraAcesso::Livre, 0},
        {"Principal", "Vendas", "Imprimir Mov Caixa", "TFormFecha", RegraAcesso::Bit, 2},
        {"Principal", "Vendas", "Movimenta Estoque (Ent/Sai)", "TFormMovEst", RegraAcesso::Bit, 32},
        {"Principal", "Vendas", "Controle de Despesas", "TFormDesp", RegraAcesso::Despesas, 0},
        {"Principal", "Vendas", "Alterar Lançamento", "TFormAltLan", RegraAcesso::Bit, 1},
        {"Principal", "Sair", "Sair do Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Encerramento do dia", "TFormFecha", RegraAcesso::Bit, 1},
        {"Relatórios 1", "Relatorios", "Faturamento por Período", "TFormFecMes", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Saida por cliente", "TFormFicCli", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Venda do Dia", "TFormVenDia", RegraAcesso::Bit, 2},
        {"Relatórios 1", "Relatorios", "Comissão por Serviços", "TFormComissao", RegraAcesso::SoGerentes, 0},
        {"Relatórios 1", "Relatorios", "Relatório Despesas", "TFormRelDesp", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Tabela de Vendas", "TFormVenda", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Aniversariante do dia", "TFormAniv", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Clientes Sumidos", "TFormRetornam", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Relatorios", "Programar retorno Cliente", "TFormVisHisto", RegraAcesso::Livre, 0},
        {"Relatórios 1", "Sair", "Sair do Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Relatórios 2", "Relatórios", "Listagem Clientes", "TFormRelCli", RegraAcesso::Livre, 0},
        {"Relatórios 2", "Relatórios", "Rel. saida p/Fornecedor", "TFormRelNewFor", RegraAcesso::Livre, 0},
        {"Relatórios 2", "Relatórios", "Gerar endereço e-mails", "TFormEmails", RegraAcesso::Livre, 0},
        {"Relatórios 2", "Relatórios", "Etiqueta Cod Barra", "TFormEtiqueta5", RegraAcesso::Livre, 0},
        {"Relatórios 2", "", "Sair Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Funcionários", "Controle de funcionários", "Cadastro de Profissionais", "TFormVendedor", RegraAcesso::Gerente, 0},
        {"Funcionários", "Controle de funcionários", "Controle de vales", "TFormDebCreFunc", RegraAcesso::Gerente, 0},
        {"Funcionários", "Controle de funcionários", "Ficha de movimento", "TFormValeFic", RegraAcesso::Gerente, 0},
        {"Funcionários", "Sair", "Sair Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Cadastros", "Cadastros", "Gráficos", "TFormGraficos", RegraAcesso::Livre, 0},
        {"Cadastros", "Cadastros", "Cadastro da empresa", "TFormEmpresa", RegraAcesso::Livre, 0},
        {"Cadastros", "Cadastros", "Cadastro produtos", "TFormProd", RegraAcesso::Produtos, 4},
        {"Cadastros", "Cadastros", "Cadastro Clientes", "TFormCliente", RegraAcesso::Livre, 0},
        {"Cadastros", "Cadastros", "Cadastro Fornecedor", "TFormForne", RegraAcesso::Gerente, 0},
        {"Cadastros", "Cadastros", "Grupo  Categorias", "TFormTipos", RegraAcesso::SoGerentes, 0},
        {"Cadastros", "Cadastros", "Forma de Pagamento", "TFormFPaga", RegraAcesso::Livre, 0},
        {"Cadastros", "Cadastros", "Composição de Serviços", "TfrmComposicoes", RegraAcesso::Livre, 0},
        {"Cadastros", "Cadastros", "Manutenção de Senhas", "TFormManSen", RegraAcesso::Gerente, 0},
        {"Cadastros", "Sair", "Sair Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Estoque", "Estoque", "Imprimir Estoque", "TFormImpRap", RegraAcesso::Bit, 32},
        {"Estoque", "Estoque", "Mov Estoque (Ent/Sai)", "TFormMovEst", RegraAcesso::Bit, 32},
        {"Estoque", "Estoque", "Ficha de Movimento", "TFormFicMov2", RegraAcesso::Bit, 32},
        {"Estoque", "Estoque", "Listagem dos Produtos", "TFormListGeral", RegraAcesso::Livre, 0},
        {"Estoque", "Estoque", "Relatorio de Entrada", "TFormEntrada", RegraAcesso::Bit, 32},
        {"Estoque", "Estoque", "Relatorio de Saida", "TFormRelSai", RegraAcesso::Bit, 32},
        {"Estoque", "Sair", "Sair Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Contas a Pagar", "Cadastro Titulos", "TFormCadDupX", RegraAcesso::Bit, 16},
        {"Contas a pagar", "Contas a Pagar", "Ficha de movimento", "TFormFicMovX", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Contas a Pagar", "Titulos Baixados", "TFormRelBaixaX", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Contas a Pagar", "Titulos por Periodo", "TFormRelPeriodoX", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Contas a Pagar", "Titulos Emitidos", "TFormRelEmiX", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Contas a Pagar", "Titulos p/fornecedor", "TFormRelPorCliX", RegraAcesso::Livre, 0},
        {"Contas a pagar", "Sair", "Sair Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Contas a receber", "Contas a Receber", "Controle C. Receber", "TFormCadDup", RegraAcesso::Bit, 8},
        {"Contas a receber", "Contas a Receber", "Listagem Debitos Clientes", "TFormRelBaixa", RegraAcesso::Bit, 8},
        {"Contas a receber", "Contas a Receber", "Listagem C/C Clientes", "TFormRelEmi", RegraAcesso::Bit, 8},
        {"Contas a receber", "Contas a Receber", "Listagem por tipo pagamento", "TFormRelPag", RegraAcesso::Livre, 0},
        {"Contas a receber", "Sair", "Sair Sistema", "Sair", RegraAcesso::Livre, 0},
        {"Configuração", "Configurações", "Configura Rede (IP Servidor)", "TFormSetupRede", RegraAcesso::Bit, 8},
        {"Configuração", "Configurações", "Altera Imagem Central do Sistema", "ImagemCentral", RegraAcesso::Livre, 0},
        {"Configuração", "Configurações", "Inicializar Arquivos", "TFormLimpa", RegraAcesso::Gerente, 0},
        {"Configuração", "Configurações", "Cancelar Vendas", "TFormCancel", RegraAcesso::Gerente, 0},
        {"Configuração", "Configurações", " Backup Restore", "Backup", RegraAcesso::Livre, 0},
        {"Configuração", "Configurações", "Configuração design", "TFormConfCor", RegraAcesso::Livre, 0},
        {"Configuração", "Sair", "Sair do Sistema", "Sair", RegraAcesso::Livre, 0},
    };
    const auto& c = ComandosRibbon();
    // Must come before the loop. A failed QCOMPARE leaves the function, so the index below cannot
    // run past the end of the expected array when the program's table is longer.
    QCOMPARE(c.size(), int(std::size(esperadas)));
    for (int i = 0; i < c.size(); ++i) {
        const Linha& e = esperadas[i];
        const ComandoRibbon& k = c.at(i);
        // Names the row in a failure message, as in "3: Principal / Abrir / Fechar mov. Caixa" for
        // index 3. Both texts go in through one arg call, so a percent sign followed by a digit in
        // a tab name would not be taken for a place to fill.
        const QString onde = QStringLiteral("%1: %2 / %3").arg(i).arg(QString::fromUtf8(e.aba), QString::fromUtf8(e.legenda));
        QVERIFY2(k.aba == QString::fromUtf8(e.aba), qPrintable(onde));
        QVERIFY2(k.grupo == QString::fromUtf8(e.grupo), qPrintable(onde + QStringLiteral(" grupo ") + k.grupo));
        QVERIFY2(k.legenda == QString::fromUtf8(e.legenda), qPrintable(onde + QStringLiteral(" legenda ") + k.legenda));
        QVERIFY2(k.tela == QString::fromUtf8(e.tela), qPrintable(onde + QStringLiteral(" tela ") + k.tela));
        QVERIFY2(k.regra == e.regra && k.bit == e.bit, qPrintable(onde));
    }
}

void TestComandos::legendasEmDuasLinhas()
{
    struct Caso { const char* legenda; const char* mostrada; };
    // The cases fix when and where a caption breaks. "Venda do Dia" stays on one line although it
    // has spaces, and "Configuraçãodesign" stays whole because it has none. "Abrir / Fechar mov.
    // Caixa" breaks into 14 and 10 characters, the split with the shortest longest line.
    // "Movimenta Estoque (Ent/Sai)" could break 9 and 17 or 17 and 9, and the earlier break is
    // expected. The leading space of " Backup Restore" does not reach the button.
    const Caso casos[] = {
        {"Gráficos", "Gráficos"},
        {"Venda do Dia", "Venda do Dia"},
        {"Serviços Vendas", "Serviços\nVendas"},
        {"Abrir / Fechar mov. Caixa", "Abrir / Fechar\nmov. Caixa"},
        {"Movimenta Estoque (Ent/Sai)", "Movimenta\nEstoque (Ent/Sai)"},
        {" Backup Restore", "Backup\nRestore"},
        {"Titulos p/fornecedor", "Titulos\np/fornecedor"},
        {"Configuraçãodesign", "Configuraçãodesign"},
    };
    for (const Caso& c : casos)
        QCOMPARE(LegendaEmDuasLinhas(QString::fromUtf8(c.legenda)), QString::fromUtf8(c.mostrada));
    // The window finds a button by its caption, not by what it shows.
    TFormPrincipal principal;
    QToolButton* b = principal.BotaoComando(QStringLiteral("Principal"), QStringLiteral("Abrir / Fechar mov. Caixa"));
    QVERIFY(b);
    QCOMPARE(b->text(), QStringLiteral("Abrir / Fechar\nmov. Caixa"));
    // The tooltip keeps the caption on one line, exactly as the table holds it, while the button's
    // text carries the line break.
    QCOMPARE(b->toolTip(), QStringLiteral("Abrir / Fechar mov. Caixa"));
}

// Each row gives the logged user's manager flag, the arguments of VerificarAcesso, the name and
// password typed into the prompt, the expected answer and the number of dialogs shown. Rights are
// matched as a mask: ESTOQUISTA has 32 and passes bit 32, while CAIXA has 3 and 3 & 32 is 0. With
// bit 0 no mask can match, so only a manager's password is accepted.
void TestComandos::verificarAcesso_data()
{
    QTest::addColumn<QString>("logado");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("soGerentes");
    QTest::addColumn<QString>("autorizador");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("esperado");
    QTest::addColumn<int>("dialogos");
    QTest::newRow("gerente logado") << "S" << 32 << false << "" << "" << true << 0;
    QTest::newRow("gerente logado, so gerentes") << "S" << 0 << true << "" << "" << true << 0;
    QTest::newRow("bit 32 com estoquista") << "N" << 32 << false << "ESTOQUISTA" << "E1" << true << 1;
    QTest::newRow("bit 32 com caixa") << "N" << 32 << false << "CAIXA" << "C1" << false << 1;
    QTest::newRow("bit 32 com gerente") << "N" << 32 << false << "GERENTE" << "G1" << true << 1;
    QTest::newRow("bit 0 com estoquista") << "N" << 0 << false << "ESTOQUISTA" << "E1" << false << 1;
    QTest::newRow("bit 0 com gerente") << "N" << 0 << false << "GERENTE" << "G1" << true << 1;
    // A manager's valid password is queued here and access is still refused with no dialog: when
    // soGerentes is true, a user who is not a manager gets no chance to call one.
    QTest::newRow("so gerentes sem dialogo") << "N" << 0 << true << "GERENTE" << "G1" << false << 0;
    // CAIXA does hold bit 1, so the wrong password is the only cause of this refusal.
    QTest::newRow("cancelado") << "N" << 1 << false << "CAIXA" << "ERRADA" << false << 1;
    QTest::newRow("bit acima de 255") << "N" << 256 << false << "CAIXA" << "C1" << false << 1;
}

void TestComandos::verificarAcesso()
{
    QFETCH(QString, logado);
    QFETCH(int, bit);
    QFETCH(bool, soGerentes);
    QFETCH(QString, autorizador);
    QFETCH(QString, senha);
    QFETCH(bool, esperado);
    QFETCH(int, dialogos);
    UsuarioGerente = logado;
    // Queued before the call because VerificarAcesso answers only after its prompt has been
    // closed. In the rows that expect no dialog the answer stays unused, and it is dropped with
    // the environment in cleanup, so it cannot reach the next row.
    FAmbiente->Dialogos->Depois(Autorizar(autorizador, senha));
    QCOMPARE(VerificarAcesso(bit, soGerentes), esperado);
    // Counting the dialogs tells a refusal without a prompt from a refusal after one, which the
    // returned false alone cannot do.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), dialogos);
}

// Builds the real window and checks that the table reached it: nine tabs, the number of different
// tab names in the table, with Principal first. The second lookup uses the caption with its
// leading space, which the text shown on the button no longer has.
void TestComandos::ribbonMontadaNaJanela()
{
    TFormPrincipal principal;
    QCOMPARE(principal.dxRibbon->count(), 9);
    QCOMPARE(principal.dxRibbon->tabText(0), QStringLiteral("Principal"));
    QVERIFY(principal.BotaoComando(QStringLiteral("Cadastros"), QStringLiteral("Manutenção de Senhas")));
    QVERIFY(principal.BotaoComando(QStringLiteral("Configuração"), QStringLiteral(" Backup Restore")));
}

// The expected rows have no bit column because each menu command must have bit 0. The rule may
// differ from that of the ribbon button for the same screen: TFormComissao is SoGerentes on the
// ribbon and Gerente here, so the menu lets a manager authorise another user where the ribbon
// refuses at once.
void TestComandos::menuOutrasRotinas()
{
    // The main-window commands without a button, in the menu's order, with
    // what each opens and its access rule.
    struct Linha { const char* legenda; const char* tela; RegraAcesso regra; };
    const Linha esperadas[] = {
        {"Configurar impressora", "TFormSetupImp", RegraAcesso::Livre},
        {"Aviso de rede", "TFormRede", RegraAcesso::SoGerentes},
        {"Ajuda", "TFormAjuda", RegraAcesso::Livre},
        {"Apuração por faixa de caixas", "TFormApura", RegraAcesso::SoGerentes},
        {"Estoque mínimo", "TFormEstMin", RegraAcesso::SoGerentes},
        {"Tipos de baixa", "TFormTipBaixa", RegraAcesso::Gerente},
        {"Ficha de movimento de clientes", "TFormFicMovRec", RegraAcesso::Gerente},
        {"Contas a receber por período", "TFormRelPeriodo", RegraAcesso::Gerente},
        {"Contas a receber por cliente", "TFormRelPorCli", RegraAcesso::Gerente},
        {"Cancelar Vendas", "TFormCancel", RegraAcesso::Gerente},
        {"Comissão por Serviços", "TFormComissao", RegraAcesso::Gerente},
        {"Tabela de códigos de serviço", "TFormCouver", RegraAcesso::Gerente},
        {"Reajuste de preços", "TFormAtuPreco", RegraAcesso::Livre},
        {"Etiquetas simples", "TFormEtiqsimples", RegraAcesso::Livre},
        {"Controle de cheques", "TFormContChe", RegraAcesso::Livre},
        {"Mala Direta (Etiquetas)", "TFormMalaDir", RegraAcesso::Livre},
        {"Visualizar Arquivo", "TFormVisHisto", RegraAcesso::Livre},
        {"Gerar Etiquetas", "TFormHistEtiq", RegraAcesso::Livre},
        {"Gerar Emails", "TFormHistemail", RegraAcesso::Livre},
    };
    const auto& menu = ComandosMenu();
    QCOMPARE(menu.size(), int(std::size(esperadas)));
    QCOMPARE(TodosComandos().size(), ComandosRibbon().size() + menu.size());
    TFormPrincipal principal;
    QCOMPARE(principal.btnOutrasRotinas->text(), QStringLiteral("Outras rotinas"));
    // The sizes are compared before the loop because the loop reads the menu's actions by the
    // index of the table. The order must match as well, since action i is compared with row i.
    QCOMPARE(principal.btnOutrasRotinas->menu()->actions().size(), menu.size());
    for (int i = 0; i < menu.size(); ++i) {
        const Linha& e = esperadas[i];
        QCOMPARE(menu.at(i).aba, QStringLiteral("Outras rotinas"));
        QCOMPARE(menu.at(i).legenda, QString::fromUtf8(e.legenda));
        QCOMPARE(menu.at(i).tela, QString::fromUtf8(e.tela));
        QVERIFY2(menu.at(i).regra == e.regra && menu.at(i).bit == 0, e.legenda);
        QCOMPARE(principal.btnOutrasRotinas->menu()->actions().at(i)->text(), QString::fromUtf8(e.legenda));
    }
}

// Each row gives the manager flag, the menu caption, the window classes expected in order and the
// texts expected in order. An "indisponivel" message also shows that the access check was passed,
// because a refusal shows "Usuário não autorizado." instead. In the last row the prompt comes
// first and the notice second, so authorisation is asked for before the program looks at whether
// the routine can open.
void TestComandos::menuAbreOuAvisa_data()
{
    QTest::addColumn<QString>("gerente");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QStringList>("classes"); // windows shown, in order
    QTest::addColumn<QStringList>("textos");  // messages shown, in order
    const QString indisponivel = TextoRotinaIndisponivel();
    QTest::newRow("gerente, impressora") << "S" << "Configurar impressora" << QStringList{"TFormSetupImp"} << QStringList{};
    QTest::newRow("gerente, ajuda") << "S" << "Ajuda" << QStringList{"TFormAjuda"} << QStringList{};
    QTest::newRow("gerente, aviso de rede") << "S" << "Aviso de rede" << QStringList{"TFormRede"} << QStringList{};
    QTest::newRow("gerente, ainda nao disponivel")
        << "S" << "Controle de cheques" << QStringList{"TFormMensagem"} << QStringList{indisponivel};
    QTest::newRow("outro, so gerentes recusa sem dialogo")
        << "N" << "Estoque mínimo" << QStringList{"TFormMensagem"} << QStringList{"Usuário não autorizado."};
    QTest::newRow("outro, gerente autoriza")
        << "N" << "Cancelar Vendas" << QStringList{"TFormAcessos", "TFormMensagem"} << QStringList{indisponivel};
}

void TestComandos::menuAbreOuAvisa()
{
    QFETCH(QString, gerente);
    QFETCH(QString, legenda);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, textos);
    UsuarioGerente = gerente;
    TFormPrincipal principal;
    principal.LembrarBackup = false;
    // A queued answer goes to the next dialog that opens. It is queued only for rows that expect
    // the access prompt, because in the other rows the first dialog is a different window, which
    // this step is not written for.
    if (classes.contains(QStringLiteral("TFormAcessos")))
        FAmbiente->Dialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("G1")));
    QAction* acao = principal.AcaoMenu(legenda);
    QVERIFY(acao);
    acao->trigger();
    QStringList vistas;
    QStringList mensagens;
    for (const auto& r : FAmbiente->Dialogos->Registros()) {
        vistas << r.classe;
        // The access prompt is recorded with an empty text. It counts among the classes and is
        // left out of the messages, so the last row gives two classes and one text.
        if (!r.texto.isEmpty())
            mensagens << r.texto;
    }
    QCOMPARE(vistas, classes);
    QCOMPARE(mensagens, textos);
}

// The cash register counts as closed in two situations, and both must give the same message: when
// CONTCAIXA has no open register to offer and when its row has CAIXA 0. One window and one button
// serve the three clicks, so the third also shows that the access rule follows a change of
// UsuarioGerente made while the window is open.
void TestComandos::despesasComCaixaFechado()
{
    UsuarioGerente = QStringLiteral("S");
    TFormPrincipal principal;
    QToolButton* b = principal.BotaoComando(QStringLiteral("Principal"), QStringLiteral("Controle de Despesas"));
    b->click();
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList({"Caixa fechado. Abra o caixa primeiro."}));
    // The records add up over the clicks. Without clearing them, the next comparison would find
    // two texts instead of one.
    FAmbiente->Dialogos->Limpar();
    Executar(QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (GEN_ID(CONTCAIXA, 1), 0, 0)"));
    b->click();
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList({"Caixa fechado. Abra o caixa primeiro."}));
    // A non-manager is refused before the cash guard, without a dialog.
    UsuarioGerente = QStringLiteral("N");
    FAmbiente->Dialogos->Limpar();
    b->click();
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList({"Usuário não autorizado."}));
}

// CAIXA types a correct password but has mask 3, and the command asks for bit 32, so 3 & 32 gives
// 0. Exactly two dialogs are allowed, the prompt and the refusal. A third record would mean that
// the report opened in spite of the refusal.
void TestComandos::naoAutorizadoNaoAbre()
{
    UsuarioGerente = QStringLiteral("N");
    DireitosUsuario = 1;
    TFormPrincipal principal;
    FAmbiente->Dialogos->Depois(Autorizar(QStringLiteral("CAIXA"), QStringLiteral("C1")));
    principal.BotaoComando(QStringLiteral("Estoque"), QStringLiteral("Relatorio de Entrada"))->click();
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 2);
    QCOMPARE(FAmbiente->Dialogos->Registros().at(0).classe, QStringLiteral("TFormAcessos"));
    QCOMPARE(FAmbiente->Dialogos->Registros().at(1).titulo, QStringLiteral("ATENÇÃO"));
    QCOMPARE(FAmbiente->Dialogos->Registros().at(1).texto, QStringLiteral("Usuário não autorizado."));
}

// Every command has its own picture from the icon theme, shown large on its
// ribbon button and beside its menu caption.
void TestComandos::iconesDosComandos()
{
    for (const ComandoRibbon& c : TodosComandos()) {
        QVERIFY2(!c.icone.isEmpty(), qPrintable(c.legenda));
        // The pixmap is asked for at the size the ribbon uses, because a QIcon can be non-null and
        // still have no picture to draw.
        const QIcon icone = IconeTema(c.icone);
        QVERIFY2(!icone.isNull() && !icone.pixmap(TRibbon::LadoIcone).isNull(),
                 qPrintable(c.legenda + QStringLiteral(": ") + c.icone));
    }
    QCOMPARE(QIcon::themeName(), QString::fromLatin1(TemaIcones));
    TFormPrincipal principal;
    const QList<ComandoRibbon>& comandos = ComandosRibbon();
    for (const ComandoRibbon& c : comandos) {
        QToolButton* b = principal.BotaoComando(c.aba, c.legenda);
        QVERIFY2(b, qPrintable(c.legenda));
        // The window keeps the icon's name in a dynamic property of the button. Comparing it shows
        // that the button got its own command's icon, which the non-null check below cannot tell.
        QCOMPARE(b->property("icone").toString(), c.icone);
        QVERIFY2(!b->icon().isNull(), qPrintable(c.legenda));
        QCOMPARE(b->iconSize(), QSize(TRibbon::LadoIcone, TRibbon::LadoIcone));
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    for (QAction* a : principal.findChild<QMenu*>(QStringLiteral("mnuOutrasRotinas"))->actions())
        QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
}

void TestComandos::backupEImagemCentral()
{
    UsuarioGerente = QStringLiteral("S");
    TFormPrincipal principal;
    principal.BotaoComando(QStringLiteral("Configuração"), QStringLiteral(" Backup Restore"))->click();
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList({"Utilize o Aplicativo instalado junto com o programa\npara fazer o Backup e restauração da base de dados"}));
    const QString figura = FAmbiente->Banco->Raiz() + QStringLiteral("/centro.png");
    QImage img(10, 10, QImage::Format_RGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it is filled before
    // it is saved.
    img.fill(Qt::blue);
    QVERIFY(img.save(figura));
    // The step captures the local path by reference. That works because the click below runs the
    // dialog to its end before this function returns.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto& arquivo = static_cast<QFileDialog&>(d);
        arquivo.selectFile(figura);
        // QFileDialog declares done as protected, while QDialog has it public. Calling it through
        // the base class compiles and, done being virtual, still runs the file dialog's own
        // version, which takes the file selected above.
        static_cast<QDialog&>(arquivo).done(QDialog::Accepted);
        return arquivo.result();
    });
    principal.BotaoComando(QStringLiteral("Configuração"), QStringLiteral("Altera Imagem Central do Sistema"))->click();
    QVERIFY(!principal.Image1->pixmap().isNull());
}

void TestComandos::erroDoBancoMostradoEProgramaSegue()
{
    // A handler whose query fails: the engine's message in an error box,
    // nothing thrown past it, and the next action works on the same connection.
    bool chegouAoFim = false;
    // ProtegerAcao returns false when the action throws and true when it finishes. The flag shows
    // that the exception left the action at the query, so the statement after it did not run.
    QVERIFY(!ProtegerAcao([&] {
        Executar(QStringLiteral("SELECT X FROM TABELA_QUE_NAO_EXISTE"));
        chegouAoFim = true;
    }));
    QVERIFY(!chegouAoFim);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    // Looks only for the table's name, since the rest of the text is the database engine's own
    // wording.
    QVERIFY2(FAmbiente->Dialogos->Registros().first().texto.contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")),
             qPrintable(FAmbiente->Dialogos->Registros().first().texto));
    // An optional heading goes on a line before the error's text: "Ao gravar:" and "Falhou."
    // become "Ao gravar:\nFalhou.".
    QVERIFY(!ProtegerAcao([] { throw ErroSistema(QStringLiteral("Falhou.")); }, QStringLiteral("Ao gravar:")));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().texto, QStringLiteral("Ao gravar:\nFalhou."));
    // The successful action must add no dialog, so the total stays at 2, one for each failure
    // above. A QCOMPARE that fails inside the lambda only returns from the lambda, but Qt Test
    // still marks the test as failed.
    QVERIFY(ProtegerAcao([] { QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM QUIRVEL")).toInt(), 3); }));
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 2);
}

// Creates the QApplication that the windows need and runs the private slots. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestComandos)
#include "test_comandos.moc"
