// The stock-movement screen, driven as a user drives it: the code typed and
// loaded, the quantity, history, value and supplier typed, saved with the
// button or the keys; the ledger rows, the balances and the messages
// checked afterwards.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/sessao.h"
#include "registrations/produtos.h"
#include "stock/formmovest.h"
#include "stock/movestoque.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/aplicacaoteste.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ApoioCadastro;

namespace {

// Types, clicks and presses keys on TFormMovEst over a freshly seeded database, then compares what
// the widgets show, what the dialogs recorded and what ESTFIC and PRODUTOS hold. Carregar brings
// in the item and Preencher types the quantity and the history; the save then comes from the
// button, from Ctrl+Enter or from a direct call of btnSalvarClick. The form has to be shown before
// keys are sent or focus is compared. Dialog texts pile up in FAmbiente->Dialogos, so a test that
// saves twice clears them in between. Tests of a refusal also check that rows and balances are as
// before.
Dinheiro Saldo(const QString& codigo)
{
    // COALESCE turns a null balance into 0, as for VZ01, which init seeds without one.
    return Numero(QStringLiteral("SELECT COALESCE(ESTGERAL, 0) FROM PRODUTOS WHERE CODIGO = ?"), {codigo});
}

// Uses key events, so the field's own handling runs: "sh01" ends up as "SH01", and Return starts
// the lookup. The clear lets one form load several items in a row; without it the second code
// would be added to the first.
void Carregar(TFormMovEst& f, const QString& codigo)
{
    f.edCodigo->setFocus();
    f.edCodigo->clear();
    QTest::keyClicks(f.edCodigo, codigo);
    QTest::keyClick(f.edCodigo, Qt::Key_Return);
}

// Clears before typing, so a second call after a refused save replaces the old values. An empty
// quantity sends no keys and leaves the field empty, which the "quantidade vazia" row of
// validacaoNaOrdem relies on. No Return is sent, so nothing is saved here.
void Preencher(TFormMovEst& f, const QString& quantidade, const QString& historico)
{
    f.edQuantidade->clear();
    QTest::keyClicks(f.edQuantidade, quantidade);
    f.edHistorico->clear();
    QTest::keyClicks(f.edHistorico, historico);
}

// Gives each row as one text with its columns joined by bars, a null shown as "null", in ID order,
// so last() is the newest row. The filter drops the rows of sales, and also those with a null
// HISTORICO, because NOT applied to an unknown comparison is still not true in SQL.
QStringList Ledger()
{
    return ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR FROM ESTFIC "
                                                "WHERE HISTORICO NOT STARTING WITH 'Cli:' ORDER BY ID"),
                                 {}, ApoioConsulta::TextoComData);
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner, with init and cleanup around each
// row, so no row sees the stock or the messages left by another.
class TestFormMovEst : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreVazio();
    void semConexaoNaoAbre();
    void entradaDeProduto();
    void saidaDoSaldoExatoEAcima();
    void validacaoNaOrdem_data();
    void validacaoNaOrdem();
    void textosNumericos_data();
    void textosNumericos();
    void saidaDeComposicao();
    void composicaoComComponenteSemEstoqueNadaGrava();
    void itemNaoLocalizado_data();
    void itemNaoLocalizado();
    void pesquisaDeProdutoEFornecedor();
    void outraOperacaoEmAndamentoRecusada();
    void saldoMudadoPorOutroTerminalRecusaSemNegativo();
    void produtoRenomeadoPorOutroTerminalNadaGrava_data();
    void produtoRenomeadoPorOutroTerminalNadaGrava();
    void limparETeclas();
    void valoresForaDoLimite_data();
    void valoresForaDoLimite();

private:
    // Owns the database, the recorded dialogs and the extra terminals. The forms are locals of the
    // test slots, so they are gone before cleanup destroys what they use.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// The date given here is the one expected later in the date field and, as 17/12/2026, in the
// ledger rows.
void TestFormMovEst::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    // The tests count on SH01 starting with 10 units and CR02 with 5. XX99 is put into K3 but not
    // added as a product, and the screen counts only 2 components for that kit.
    DiaSalao()
        .Padrao()
        .Fornecedor(3, QStringLiteral("DISTRIBUIDORA BELA"))
        .Produto(QStringLiteral("VZ01"), QStringLiteral("VAZIO"), 5, QVariant())
        .Composicao(QStringLiteral("K3"), QStringLiteral("KIT TRES"), 90)
        .ComProduto(QStringLiteral("SH01"), QStringLiteral("0.5"))
        .ComProduto(QStringLiteral("CR02"), 2)
        .ComProduto(QStringLiteral("XX99"), 1);
    // Both search hooks are static members, so a lambda set by one test would still be there for
    // the next form if they were not emptied here.
    TFormMovEst::BuscaProduto = nullptr;
    TFormMovEst::BuscaFornecedor = nullptr;
}

// Also runs after a failed test, so the next init starts from nothing.
void TestFormMovEst::cleanup() { FAmbiente.reset(); }

// State before any item is loaded: a zero balance, today's date by the environment, and prompts
// instead of names.
void TestFormMovEst::abreVazio()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Movimentação de estoque"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Registre entradas e saídas com atualização segura do saldo atual"));
    QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("Nenhum produto selecionado"));
    QCOMPARE(f.lblTipoItem->text(), QStringLiteral("Informe o código ou pressione F2 para pesquisar."));
    QCOMPARE(f.lblEstoqueAtual->text(), QStringLiteral("0,000"));
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("Entrada"));
    QCOMPARE(f.dtMovimento->date(), QDate(2026, 12, 17));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Selecione um produto ou kit para continuar."));
    QVERIFY(f.btnSalvar->isDefault());
    // The type already reads "Entrada", yet the sale value stays disabled, since there is no
    // product for it to belong to.
    QVERIFY(!f.edValorVenda->isEnabled());
    // The two sizes differ, so the window can be resized, but only between 900 x 560 and 1000 x
    // 600.
    QCOMPARE(f.minimumSize(), QSize(900, 560));
    QCOMPARE(f.maximumSize(), QSize(1000, 600));
}

// The constructor throws instead of showing a message, so no form object exists afterwards and
// whoever opens the screen has to handle ErroSistema.
void TestFormMovEst::semConexaoNaoAbre()
{
    // Drops the main connection while the rest of the environment stays up.
    FAmbiente->Banco.reset();
    try {
        TFormMovEst f;
        QFAIL("a tela abriu sem conexão");
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("A conexão principal do sistema não está disponível."));
    }
}

// Follows one entry from the typed code to the stored rows: 10 in stock plus 2.5 gives 12.5, the
// price goes from 25 to 27.9 and the supplier becomes 3.
void TestFormMovEst::entradaDeProduto()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, QStringLiteral("sh01"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("SH01"));
    QCOMPARE(f.lblProdutoNome->text(), QStringLiteral("SHAMPOO NEUTRO"));
    QCOMPARE(f.lblTipoItem->text(), QStringLiteral("Produto individual"));
    QCOMPARE(f.lblEstoqueAtual->text(), QStringLiteral("10,000"));
    QCOMPARE(f.edValorVenda->text(), QStringLiteral("25,00"));
    QCOMPARE(f.lblEntradaTitulo->text(), QStringLiteral("Dados complementares da entrada"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Item carregado. Informe os dados da movimentação."));
    // After a load the cursor waits in the history, not in the quantity.
    QCOMPARE(QApplication::focusWidget(), f.edHistorico);
    Preencher(f, QStringLiteral("2.5"), QStringLiteral("compra nf 10"));
    // The quantity keeps the point as typed, while the preview below writes it with a comma and
    // the resulting stock with three decimals.
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("2.5"));
    QCOMPARE(f.edHistorico->text(), QStringLiteral("COMPRA NF 10"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Entrada: 2,5  |  Estoque após: 12,500"));
    QCOMPARE(f.lblNovoEstoque->text(), QStringLiteral("12,500"));
    // The load filled in 25,00, so the field has to be emptied before the new price is typed.
    f.edValorVenda->clear();
    QTest::keyClicks(f.edValorVenda, QStringLiteral("27,9"));
    f.edFornecedor->clear();
    QTest::keyClicks(f.edFornecedor, QStringLiteral("3"));
    // Return in the supplier field looks up the name and moves on to the save button.
    QTest::keyClick(f.edFornecedor, Qt::Key_Return);
    QCOMPARE(f.lblFornecedorNome->text(), QStringLiteral("DISTRIBUIDORA BELA"));
    QCOMPARE(QApplication::focusWidget(), f.btnSalvar);
    // Saves by Ctrl+Enter sent to the history field although the focus is on the button; the other
    // tests save by the button or its slot.
    QTest::keyClick(f.edHistorico, Qt::Key_Return, Qt::ControlModifier);

    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Movimentação de estoque registrada com sucesso.")});
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("12.5"));
    // An entry also updates the product itself with the typed price and supplier. The price does
    // not go to the ledger, whose VALOR stays null in the row checked below.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT VALOR, FORNECEDOR FROM PRODUTOS WHERE CODIGO = 'SH01'")),
             QStringList{QStringLiteral("27.9|3")});
    QCOMPARE(Ledger().last(), QStringLiteral("SH01|17/12/2026|COMPRA NF 10|2.5|0|null"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Movimentação registrada com sucesso."));
    // The item goes; the history, date and type stay.
    QVERIFY(!f.ItemCarregado());
    QCOMPARE(f.edCodigo->text(), QString());
    QCOMPARE(f.edHistorico->text(), QStringLiteral("COMPRA NF 10"));
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("Entrada"));
}

// Tests both sides of the limit with CR02, which has 5: 5,0001 is refused by the screen and 5 is
// accepted, leaving exactly 0.
void TestFormMovEst::saidaDoSaldoExatoEAcima()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, QStringLiteral("CR02"));
    // Index 0 is "Entrada" and 1 is "Saída"; the tests that take the type as a number or a flag
    // depend on this order.
    f.cbTipo->setCurrentIndex(1);
    QCOMPARE(f.lblEntradaTitulo->text(), QStringLiteral("Dados de entrada não se aplicam a uma saída"));
    QVERIFY(!f.edFornecedor->isEnabled());
    // One ten-thousandth above the balance, so a check that rounded to the three decimals shown on
    // the screen would let it through.
    Preencher(f, QStringLiteral("5,0001"), QStringLiteral("uso interno"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("A quantidade de saída é maior que o estoque atual.")});
    QCOMPARE(QApplication::focusWidget(), f.edQuantidade);
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("5"));
    // Without this the next comparison would still find the refusal in the list along with the
    // success message.
    FAmbiente->Dialogos->Limpar();
    Preencher(f, QStringLiteral("5"), QStringLiteral("uso interno"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Saída: 5  |  Estoque após: 0,000"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Movimentação de estoque registrada com sucesso.")});
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("0"));
    QCOMPARE(Ledger().last(), QStringLiteral("CR02|17/12/2026|USO INTERNO|0|5|null"));
    // The type survives the save, so several exits can be entered one after another.
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("Saída"));
}

// Each row expects a single message and the name of the field that gets the focus. Where several
// fields are wrong, the message tells which check comes first.
void TestFormMovEst::validacaoNaOrdem_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // The value and the supplier are empty as well, but the missing item is reported first.
    QTest::newRow("nada carregado") << "" << 0 << "1" << "X" << "" << "" << "Selecione um produto ou kit." << "edCodigo";
    // Two spaces count as no history.
    QTest::newRow("sem histórico") << "SH01" << 0 << "1" << "  " << "1" << "3" << "Informe o histórico da movimentação." << "edHistorico";
    QTest::newRow("quantidade vazia") << "SH01" << 0 << "" << "X" << "1" << "3" << "Informe uma quantidade maior que zero." << "edQuantidade";
    // An exit with value and supplier empty: the only complaint is the quantity, as those two
    // fields belong to entries.
    QTest::newRow("quantidade zero") << "SH01" << 1 << "0" << "X" << "" << "" << "Informe uma quantidade maior que zero." << "edQuantidade";
    QTest::newRow("valor vazio") << "SH01" << 0 << "1" << "X" << "" << "3" << "Informe um valor de venda válido." << "edValorVenda";
    QTest::newRow("fornecedor vazio") << "SH01" << 0 << "1" << "X" << "1" << "" << "Informe um fornecedor válido para a entrada." << "edFornecedor";
    // A filled supplier is not enough; a code that no supplier has gets the same message as an
    // empty field.
    QTest::newRow("fornecedor inexistente") << "SH01" << 0 << "1" << "X" << "1" << "99" << "Informe um fornecedor válido para a entrada." << "edFornecedor";
}

// Runs one row of the table on a new form and checks that the refusal wrote nothing.
void TestFormMovEst::validacaoNaOrdem()
{
    QFETCH(QString, codigo);
    QFETCH(int, tipo);
    QFETCH(QString, quantidade);
    QFETCH(QString, historico);
    QFETCH(QString, valor);
    QFETCH(QString, fornecedor);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    // An empty code leaves the form as it opened, with no item, which is the case of the first
    // row.
    if (!codigo.isEmpty())
        Carregar(f, codigo);
    f.cbTipo->setCurrentIndex(tipo);
    Preencher(f, quantidade, historico);
    // setText sends no Return and so starts no lookup from the keyboard, and it also works on a
    // field disabled for exits. The supplier therefore reaches the save as plain text and has to
    // be checked there.
    f.edValorVenda->setText(valor);
    f.edFornecedor->setText(fornecedor);
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"));
    // Drops anything said during the load, so the list below holds only what the save said.
    FAmbiente->Dialogos->Limpar();
    f.btnSalvarClick();
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    // Compared by object name, because the table can only carry the widget as text.
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), linhas);
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("10"));
}

// When both separators appear, the last one marks the decimals: "2.345,5" and "2,345.5" both give
// 2345.5. An empty expected text means that the reading must be refused.
void TestFormMovEst::textosNumericos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("milhar com ponto") << "2.345,5" << "2345.5";
    QTest::newRow("milhar com vírgula") << "2,345.5" << "2345.5";
    QTest::newRow("reais") << "R$ 10,00" << "10";
    QTest::newRow("ponto decimal") << "1.5" << "1.5";
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("letras") << "abc" << "";
}

// Calls the parser directly, with no form.
void TestFormMovEst::textosNumericos()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    Dinheiro valor;
    const bool ok = LerNumeroMovimento(texto, valor);
    // The result has to be false exactly for the rows with no expected value; the output is
    // compared only on success, so nothing is promised about it after a refusal.
    QCOMPARE(ok, !esperado.isEmpty());
    if (ok)
        QCOMPARE(valor, Dinheiro::DeTexto(esperado));
}

// A code with a leading asterisk loads a composition. Saving it writes one exit for each component
// found and no row for the kit itself.
void TestFormMovEst::saidaDeComposicao()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    // After a composition, a product enables the type choice again.
    Carregar(f, QStringLiteral("*K3"));
    QCOMPARE(f.lblTipoItem->text(), QStringLiteral("2 componentes; a saída será registrada em cada produto."));
    // A kit has no balance of its own to show.
    QCOMPARE(f.lblEstoqueAtual->text(), QStringLiteral("--"));
    QCOMPARE(f.lblFornecedorNome->text(), QStringLiteral("Não se aplica a kits"));
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("Saída"));
    QVERIFY(!f.cbTipo->isEnabled());
    QCOMPARE(f.lblEntradaTitulo->text(), QStringLiteral("Kits realizam somente saída dos componentes"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Saída do kit K3: cada componente terá seu estoque atualizado."));
    // Loading a product in between checks that the lock on the type goes away with the kit.
    Carregar(f, QStringLiteral("SH01"));
    QVERIFY(f.cbTipo->isEnabled());
    Carregar(f, QStringLiteral("*K3"));
    // Quantity 2: half a shampoo each, two creams each; the history is cut
    // to 50 with the composition's suffix.
    Preencher(f, QStringLiteral("2"), QStringLiteral("HIDRATACAO DA CLIENTE MARIA NO SALAO CENTRAL"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Movimentação de estoque registrada com sucesso.")});
    // Two kits take 2 x 2 creams and 2 x 0.5 shampoo. The typed history has 44 characters, so " -
    // KIT" fills the 50 and the rest of the suffix is lost. XX99 leaves no row.
    QCOMPARE(Ledger(), (QStringList{QStringLiteral("CR02|17/12/2026|HIDRATACAO DA CLIENTE MARIA NO SALAO CENTRAL - KIT|0|4|null"),
                                    QStringLiteral("SH01|17/12/2026|HIDRATACAO DA CLIENTE MARIA NO SALAO CENTRAL - KIT|0|1|null")}));
    // 10 - 1 for the shampoo and 5 - 4 for the cream.
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("9"));
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("1"));
}

// One component short is enough to refuse the whole kit: the shampoo would do, but its exit must
// not stay behind without the cream's.
void TestFormMovEst::composicaoComComponenteSemEstoqueNadaGrava()
{
    // Three kits of K3 take 1,5 shampoo (there are 10) and 6 creams (5).
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, QStringLiteral("*K3"));
    Preencher(f, QStringLiteral("3"), QStringLiteral("TESTE"));
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar a movimentação.\n\nEstoque insuficiente para o componente CR02 - CREME.")});
    // A failure during the save is titled "Erro", while valoresForaDoLimite finds "Aviso" on what
    // the screen itself rejects.
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Não foi possível salvar a movimentação."));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), linhas);
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("10"));
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("5"));
    // The item and the typed fields stay.
    QVERIFY(f.Kit());
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("3"));
    // The button has to be usable after the failure, so the quantity can be lowered and the save
    // tried again.
    QVERIFY(f.btnSalvar->isEnabled());
}

// The asterisk decides which message is given: a missing product and a missing kit are told apart,
// and a kit with nothing usable in it has a third text.
void TestFormMovEst::itemNaoLocalizado_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("produto") << "NAOHA" << "Produto ou serviço não localizado.";
    QTest::newRow("kit") << "*NAOHA" << "Kit não localizado.";
    // This kit does exist; its only component, ZZ, is not a product.
    QTest::newRow("kit sem componentes") << "*12X" << "O kit informado não possui componentes.";
}

// Checks that a failed load also drops the item loaded before it.
void TestFormMovEst::itemNaoLocalizado()
{
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    DiaSalao().Composicao(QStringLiteral("12X"), QStringLiteral("SO INEXISTENTES"), 1).ComProduto(QStringLiteral("ZZ"), 1);
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    // With SH01 loaded first, ItemCarregado would stay true if the failed lookup left the old item
    // in place, and a save could then move the wrong product.
    Carregar(f, QStringLiteral("SH01"));
    Carregar(f, codigo);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(f.lblStatus->text(), mensagem);
    QVERIFY(!f.ItemCarregado());
    // The wrong code stays in the field with the focus on it, ready to be corrected.
    QCOMPARE(f.edCodigo->text(), codigo);
    QCOMPARE(QApplication::focusWidget(), f.edCodigo);
}

// Replaces the search windows with hooks. A hook puts the choice in a shared variable,
// ItemSelecionado or CodigoSelecionado, and returns true to say that something was chosen; the
// form then loads it.
void TestFormMovEst::pesquisaDeProdutoEFornecedor()
{
    TFormMovEst::BuscaProduto = [](QWidget*) {
        ItemSelecionado = QStringLiteral("*12");
        return true;
    };
    TFormMovEst::BuscaFornecedor = [](QWidget*) {
        CodigoSelecionado = QStringLiteral("3");
        return true;
    };
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    // F2 and the button are two ways into the same search, so one is used for the kit and the
    // other for the product.
    QTest::keyClick(f.edCodigo, Qt::Key_F2);
    QVERIFY(f.Kit());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("*12"));
    // Takes effect on the form already open, because the hook is looked up at each search and not
    // kept from the construction.
    TFormMovEst::BuscaProduto = [](QWidget*) {
        ItemSelecionado = QStringLiteral("SH01");
        return true;
    };
    Clicar(f.btnBuscarProduto);
    QCOMPARE(f.CodigoItem(), QStringLiteral("SH01"));
    QCOMPARE(f.cbTipo->currentText(), QStringLiteral("Saída")); // as the composition left it
    // Back to an entry, since the supplier does not apply to an exit.
    f.cbTipo->setCurrentIndex(0);
    f.edFornecedor->clear();
    Clicar(f.btnBuscarFornecedor);
    QCOMPARE(f.edFornecedor->text(), QStringLiteral("3"));
    QCOMPARE(f.lblFornecedorNome->text(), QStringLiteral("DISTRIBUIDORA BELA"));
}

// A save must run in a transaction of its own. If it joined the one already open, a later rollback
// there would undo a movement already reported as saved.
void TestFormMovEst::outraOperacaoEmAndamentoRecusada()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, QStringLiteral("CR02"));
    f.cbTipo->setCurrentIndex(1);
    Preencher(f, QStringLiteral("1"), QStringLiteral("X"));
    // The slot is called directly so that the whole save happens while the outer transaction is
    // open on the main connection.
    DentroDeTransacao(Conexao(), [&] { f.btnSalvarClick(); });
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar a movimentação.\n\n"
                                        "Existe outra operação em andamento. Finalize-a antes de movimentar o estoque.")});
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("5"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE HISTORICO = 'X'")), 0);
}

// The screen still shows 5, so an exit of 4 passes its own check; only the save finds that 2 are
// left and that 2 - 4 would go below zero.
void TestFormMovEst::saldoMudadoPorOutroTerminalRecusaSemNegativo()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, QStringLiteral("CR02"));
    f.cbTipo->setCurrentIndex(1);
    Preencher(f, QStringLiteral("4"), QStringLiteral("X"));
    // Another terminal takes 3 of the 5 loaded.
    Escrever(FAmbiente->Terminal(QStringLiteral("OUTRO")), PoliticaJuntar(), [](ComandosEscrita& c) {
        c.Alterar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = ESTGERAL - 3 WHERE CODIGO = 'CR02'"));
        // The other terminal writes its ledger row along with the balance, so both stay in step.
        c.Rodar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, SAIDA) VALUES (GEN_ID(ESTFIC, 1), 'CR02', 3)"));
    });
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar a movimentação.\n\n"
                                        "O estoque foi alterado por outro usuário. Recarregue o produto.")});
    // The 2 left by the other terminal, untouched by the refused exit.
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("2"));
}

// Entry and exit are saved by different functions, so both have to notice the rename.
void TestFormMovEst::produtoRenomeadoPorOutroTerminalNadaGrava_data()
{
    QTest::addColumn<bool>("entrada");
    QTest::newRow("entrada") << true;
    QTest::newRow("saida") << false;
}

// The screen loaded SH01; another terminal renames it SH01X through its
// registration. "Salvar" refuses the movement: SH01X keeps its balance and
// no row is left under SH01.
void TestFormMovEst::produtoRenomeadoPorOutroTerminalNadaGrava()
{
    QFETCH(bool, entrada);
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    // Loads and fills a movement of 2 for the given code; used for the old code and, after the
    // refusal, for the new one. The supplier is typed only for an entry, as the field is disabled
    // for an exit.
    const auto movimento = [&](const QString& codigo) {
        Carregar(f, codigo);
        f.cbTipo->setCurrentIndex(entrada ? 0 : 1);
        Preencher(f, QStringLiteral("2"), QStringLiteral("AJUSTE"));
        if (entrada) {
            f.edFornecedor->clear();
            QTest::keyClicks(f.edFornecedor, QStringLiteral("3"));
            QTest::keyClick(f.edFornecedor, Qt::Key_Return);
        }
    };
    movimento(QStringLiteral("SH01"));
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("OUTRO"));
    // Finds the id by the code, then loads the registration by that id. GravarProduto takes both
    // the data as read and the data as changed, here differing only in the code.
    const std::optional<ProdutoMovimento> p = LerProdutoMovimento(outro, QStringLiteral("SH01"));
    QVERIFY(p.has_value());
    const std::optional<ProdutoCarregado> noCadastro = LerProduto(outro, p->id);
    QVERIFY(noCadastro.has_value());
    DadosProduto dados = noCadastro->dados;
    dados.codigo = QStringLiteral("SH01X");
    GravarProduto(outro, *noCadastro, dados);
    // Taken after the rename, so any difference later comes from the refused save. Price and
    // supplier are included because an entry would change them too.
    const QStringList antes = ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, ESTGERAL, VALOR, FORNECEDOR FROM PRODUTOS ORDER BY ID"));
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"));

    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Não foi possível salvar a movimentação.\n\n"
                                        "O produto foi alterado por outro terminal. Recarregue o produto.")});
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Não foi possível salvar a movimentação."));
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, ESTGERAL, VALOR, FORNECEDOR FROM PRODUTOS ORDER BY ID")), antes);
    QCOMPARE(Saldo(QStringLiteral("SH01X")), D("10"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), linhas);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = 'SH01'")), 0);
    // Loaded again under its new code, the movement goes through.
    FAmbiente->Dialogos->Limpar();
    movimento(QStringLiteral("SH01X"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Movimentação de estoque registrada com sucesso.")});
    // 10 + 2 for the entry, 10 - 2 for the exit.
    QCOMPARE(Saldo(QStringLiteral("SH01X")), D(entrada ? "12" : "8"));
}

// Covers the clear button, the filter on the quantity's keys and Escape.
void TestFormMovEst::limparETeclas()
{
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, QStringLiteral("SH01"));
    Preencher(f, QStringLiteral("1"), QStringLiteral("ABC"));
    Clicar(f.btnLimpar);
    QVERIFY(!f.ItemCarregado());
    // Clearing empties the history as well, unlike a successful save, which keeps it.
    QCOMPARE(f.edHistorico->text(), QString());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Campos limpos."));
    QCOMPARE(QApplication::focusWidget(), f.edCodigo);
    // Only digits, the comma and the point in the quantity.
    QTest::keyClicks(f.edQuantidade, QStringLiteral("1a2.5-"));
    // The letter and the minus sign are dropped and the other characters stay in order.
    QCOMPARE(f.edQuantidade->text(), QStringLiteral("12.5"));
    // Escape closes the screen from inside a field.
    QTest::keyClick(f.edQuantidade, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// Tells apart two limits: what a balance can hold, and the lower limit for a typed quantity or
// price. Only the first one shows in the preview.
void TestFormMovEst::valoresForaDoLimite_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("valorVenda"); // empty: as loaded
    QTest::addColumn<QString>("resumo");     // the preview while typing
    QTest::addColumn<QString>("mensagem");   // the refusal of "Salvar"
    QTest::addColumn<QString>("campo");      // focused after it
    const QString limite = QStringLiteral("Valor acima do limite permitido (999.999.999,99).");
    // 922337203685477 + 1000 no longer fits in the balance, so the preview has to show a text
    // where the sum would be.
    QTest::newRow("estoque no limite da coluna, entrada de 1000")
        << "LIM1" << "1000" << "" << "Entrada: 1.000  |  Estoque após: Valor fora do limite permitido."
        << "Valor fora do limite permitido." << "edQuantidade";
    QTest::newRow("quantidade acima do limite") << "SH01" << "1000000000" << ""
                                                << "Entrada: 1.000.000.000  |  Estoque após: 1.000.000.010,000" << limite
                                                << "edQuantidade";
    // The price plays no part in the preview, which shows 10 + 1 as usual.
    QTest::newRow("valor de venda acima do limite") << "SH01" << "1" << "1000000000"
                                                    << "Entrada: 1  |  Estoque após: 11,000" << limite << "edValorVenda";
}

// The first half checks that the preview and the save cope with numbers that are too large; the
// second half checks that the same form can still save.
void TestFormMovEst::valoresForaDoLimite()
{
    QFETCH(QString, codigo);
    QFETCH(QString, quantidade);
    QFETCH(QString, valorVenda);
    QFETCH(QString, resumo);
    QFETCH(QString, mensagem);
    QFETCH(QString, campo);
    // The largest balance the table's column holds, in whole units.
    DiaSalao().Produto(QStringLiteral("LIM1"), QStringLiteral("NO LIMITE"), 10, QStringLiteral("922337203685477"));
    TFormMovEst f;
    PassosDialogos::Mostrar(f);
    Carregar(f, codigo);
    const QString antes = Ledger().join(QLatin1Char('\n'));
    const Dinheiro saldo = Saldo(codigo);
    Preencher(f, quantidade, QStringLiteral("compra"));
    // An empty value keeps the price that came with the product.
    if (!valorVenda.isEmpty()) {
        f.edValorVenda->clear();
        QTest::keyClicks(f.edValorVenda, valorVenda);
    }
    // Each key of the quantity refreshed the preview; nothing was shown in a
    // box and the screen is still open.
    QCOMPARE(f.lblResumo->text(), resumo);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    f.edFornecedor->clear();
    // Supplier 3 exists, so the refusal can only come from the number under test.
    QTest::keyClicks(f.edFornecedor, QStringLiteral("3"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(QApplication::focusWidget()->objectName(), campo);
    QCOMPARE(Ledger().join(QLatin1Char('\n')), antes);
    QCOMPARE(Saldo(codigo), saldo);
    QVERIFY(f.isVisible());

    // The same item, taken out instead, is saved.
    FAmbiente->Dialogos->Limpar();
    // An exit lowers the balance, so even LIM1 at its limit accepts it: 922337203685477 - 1.
    f.cbTipo->setCurrentIndex(1);
    Preencher(f, QStringLiteral("1"), QStringLiteral("uso interno"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Movimentação de estoque registrada com sucesso.")});
    QCOMPARE(Saldo(codigo), saldo - D("1"));
}

// The class with Q_OBJECT lives in this source, so its moc output is included at the end, after
// the class definition it needs.
QTEST_MAIN_PROTEGIDO(TestFormMovEst)
#include "test_formmovest.moc"
