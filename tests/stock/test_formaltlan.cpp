// Stock movement corrections: the product picker and the movements window,
// driven by typing and clicking; the ledger rows and the balance checked
// afterwards, also when another terminal changed or deleted the row shown.
#include "core/banco/banco.h"
#include "core/ui/modelograde.h"
#include "stock/formaltlan.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ApoioCadastro;

namespace {

// Checks that correcting or deleting a stock movement keeps the product's stored balance equal to
// the sum of its ledger rows. Saldo reads the first and Razao the second, and both start at 10 for
// SH01: an entry of 12 less a sale of 2. The tests open the movements window through
// AbrirMovimentos, edit or delete a row as a user would, and compare the messages, the fields and
// the database. That window is a single shared instance, so it outlives each test and its
// database, and cleanup has to hide it.
Dinheiro Saldo() { return Numero(QStringLiteral("SELECT COALESCE(ESTGERAL, 0) FROM PRODUTOS WHERE CODIGO = 'SH01'")); }
// The sale row has a null entry, and null minus 2 is null, which SUM would skip; COALESCE makes it
// count as -2.
Dinheiro Razao()
{
    return Numero(QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC WHERE CODIGO = 'SH01'"));
}

// Replaces the field's content by selecting it first, so the new text is not added to the old. The
// fields are disabled until editing starts, so the edit button has to be clicked before this.
void Escrever(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

} // namespace

class TestFormAltLan : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void localizarProduto();
    void listaEEditor();
    void corrigirSaidaDeVenda();
    void cliqueNaEntradaSubstituiOValor();
    void excluirLancamento();
    void validacao_data();
    void validacao();
    void cancelarPerguntaDescarte();
    void lancamentoAlteradoPorOutroTerminal_data();
    void lancamentoAlteradoPorOutroTerminal();
    void outraOperacaoEmAndamentoRecusada();
    void produtoSemLancamentos();

private:
    // Loads a product into the shared window and shows it. The description is the same whatever
    // the code, so it means nothing for products other than SH01.
    TFormAltLan2& AbrirMovimentos(const QString& codigo = QStringLiteral("SH01"));
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // ID of the sale row, given by the generator at insertion and read back in init.
    int FVenda = 0;
};

void TestFormAltLan::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    DiaSalao().Padrao().Produto(QStringLiteral("SEM"), QStringLiteral("SEM MOVIMENTO"), 1, 0);
    // SH01 (10): an opening entry of 12 on the 1st and a sale of 2 on the 10th.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR) "
                            "VALUES (GEN_ID(ESTFIC, 1), 'SH01', '2026-12-01', 'Estoque inicial', 12, 0, 8)"));
    // ENTRADA is left out and stays null; the editor must show it as 0. The fiscal number 120 is
    // what the tests use to find this row.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, CAIXA, VALOR) "
                            "VALUES (GEN_ID(ESTFIC, 1), 'SH01', '2026-12-10', 'Cli: 10 Valor: 25.00', 2, 120, 7, 25)"));
    FVenda = ValorUnico(QStringLiteral("SELECT ID FROM ESTFIC WHERE NFISCAL = 120")).toInt();
}

void TestFormAltLan::cleanup()
{
    // The window belongs to the program, not to the test, so it would stay open over a database
    // that is about to go away.
    if (TFormAltLan2::Instancia().isVisible())
        TFormAltLan2::Instancia().hide();
    FAmbiente.reset();
}

TFormAltLan2& TestFormAltLan::AbrirMovimentos(const QString& codigo)
{
    TFormAltLan2& f = TFormAltLan2::Instancia();
    f.ConfigurarProduto(codigo, QStringLiteral("SHAMPOO NEUTRO"));
    PassosDialogos::Mostrar(f);
    return f;
}

void TestFormAltLan::localizarProduto()
{
    TFormAltLan f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Informe o codigo do produto para carregar os lancamentos."));
    QVERIFY(!f.btnAbrir->isEnabled());
    // A code that does not exist gives a message; the lower-case code further down must still find
    // SH01.
    QTest::keyClicks(f.edCodigo, QStringLiteral("naoha"));
    QTest::keyClick(f.edCodigo, Qt::Key_Return);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto nao localizado.")});
    f.edCodigo->clear();
    QTest::keyClicks(f.edCodigo, QStringLiteral("sh01"));
    QTest::keyClick(f.edCodigo, Qt::Key_Return);
    QCOMPARE(f.edProduto->text(), QStringLiteral("SH01 - SHAMPOO NEUTRO"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("2 lancamento(s) encontrado(s) para este produto."));
    QVERIFY(f.btnAbrir->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.btnAbrir);
    // Opening shows the movements window with the product; closing it counts again.
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        // Any other dialog, or wrong contents, returns before the deletion. The count would then
        // stay at 2 and the comparison after the click would fail.
        auto* m = qobject_cast<TFormAltLan2*>(&d);
        if (!m)
            return 0;
        if (m->lblProduto->text() != QStringLiteral("SH01 - SHAMPOO NEUTRO") || m->Modelo()->Linhas() != 2)
            return 0;
        // Removes the sale while the window is open, so the picker can only show 1 if it counts
        // again on return.
        Executar(QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = 120"));
        return 1;
    });
    Clicar(f.btnAbrir);
    QCOMPARE(f.lblResumo->text(), QStringLiteral("1 lancamento(s) encontrado(s) para este produto."));
    Clicar(f.btnLimpar);
    QCOMPARE(f.edProduto->text(), QString());
    QVERIFY(!f.btnAbrir->isEnabled());
}

void TestFormAltLan::listaEEditor()
{
    TFormAltLan2& f = AbrirMovimentos();
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Selecione um lancamento e clique em Editar para alterar."));
    // Newest first: the sale, loaded into the editor.
    QCOMPARE(f.Modelo()->Texto(0, 1), QStringLiteral("Cli: 10 Valor: 25.00"));
    QCOMPARE(f.Modelo()->Texto(1, 2), QStringLiteral("12"));
    // The first row is selected on opening, without a click.
    QCOMPARE(f.ID(), FVenda);
    QCOMPARE(f.edData->text(), QStringLiteral("10/12/26"));
    QCOMPARE(f.edEntrada->text(), QStringLiteral("0"));
    QCOMPARE(f.edSaida->text(), QStringLiteral("2"));
    QCOMPARE(f.edCusto->text(), QStringLiteral("25,00"));
    QVERIFY(!f.edData->isEnabled());
    QVERIFY(f.btnEditar->isEnabled() && f.btnExcluir->isEnabled());
    QVERIFY(!f.btnSalvar->isEnabled() && !f.btnCancelar->isEnabled());
    // Moving to another row loads it into the editor while no edit is in progress.
    f.gridMovimentos->setCurrentIndex(f.Modelo()->index(1, 0));
    QCOMPARE(f.edHistorico->text(), QStringLiteral("Estoque inicial"));
    // Enter on the grid edits: the grid locks, the fields open.
    QTest::keyClick(f.gridMovimentos, Qt::Key_Return);
    QVERIFY(f.Editando());
    // With the grid locked, the selection cannot move to another row under the values being typed.
    QVERIFY(!f.gridMovimentos->isEnabled());
    QVERIFY(f.edData->isEnabled());
    // Opening the fields is not a change yet: saving stays off until something is typed.
    QVERIFY(!f.btnSalvar->isEnabled());
    QTest::keyClicks(f.edHistorico, QStringLiteral("x"));
    QVERIFY(f.btnSalvar->isEnabled());
}

void TestFormAltLan::corrigirSaidaDeVenda()
{
    TFormAltLan2& f = AbrirMovimentos();
    Clicar(f.btnEditar);
    // The exit goes from 2 to 3, so the balance must fall by the difference only, from 10 to 9.
    Escrever(f.edSaida, QStringLiteral("3"));
    QTest::keyClick(f.edSaida, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Lancamento salvo com sucesso.")});
    QCOMPARE(Saldo(), D("9"));
    QCOMPARE(Razao(), D("9"));
    // The fiscal number and the cash register of the sale are not in the editor's hands and must
    // survive the save.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT SAIDA, NFISCAL, CAIXA FROM ESTFIC WHERE ID = :ID"), {{QStringLiteral("ID"), FVenda}}),
             QStringList{QStringLiteral("3|120|7")});
    QVERIFY(!f.Editando());
    // After saving and reloading, the same movement is still the selected one.
    QCOMPARE(f.ID(), FVenda);
    QCOMPARE(f.edSaida->text(), QStringLiteral("3"));
    // Only the text and the date: the balance stays.
    FAmbiente->Dialogos->Limpar();
    QTest::keyClick(&f, Qt::Key_E, Qt::ControlModifier);
    Escrever(f.edHistorico, QStringLiteral("venda corrigida"));
    // The date is shown with a two-digit year but may be typed with four.
    Escrever(f.edData, QStringLiteral("11/12/2026"));
    Clicar(f.btnSalvar);
    QCOMPARE(Saldo(), D("9"));
    // The text is stored in capitals, whatever was typed.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT HISTORICO, DATA FROM ESTFIC WHERE ID = :ID"), {{QStringLiteral("ID"), FVenda}},
                                   ApoioConsulta::TextoComData),
             QStringList{QStringLiteral("VENDA CORRIGIDA|11/12/2026")});
}

// A click into "Entrada" showing 12 and "3" typed: the entry becomes 3
// (stock -9), not 123.
void TestFormAltLan::cliqueNaEntradaSubstituiOValor()
{
    TFormAltLan2& f = AbrirMovimentos();
    // Row 1 is the opening entry, since the newest comes first.
    f.gridMovimentos->setCurrentIndex(f.Modelo()->index(1, 0));
    Clicar(f.btnEditar);
    QCOMPARE(f.edEntrada->text(), QStringLiteral("12"));
    // The window active, as under the user's hand.
    QApplication::setActiveWindow(&f);
    QTRY_COMPARE(QApplication::activeWindow(), &f);
    // Escrever is not used here: it selects the text itself and would hide whether the click does
    // so.
    QTest::mouseClick(f.edEntrada, Qt::LeftButton);
    QTest::keyClicks(f.edEntrada, QStringLiteral("3"));
    QCOMPARE(f.edEntrada->text(), QStringLiteral("3"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Lancamento salvo com sucesso.")});
    // The entry of 3 less the sale of 2 leaves 1.
    QCOMPARE(Saldo(), D("1"));
    QCOMPARE(Razao(), D("1"));
    FAmbiente->Dialogos->Limpar();
    f.gridMovimentos->setCurrentIndex(f.Modelo()->index(0, 0));
    Clicar(f.btnEditar);
    QCOMPARE(f.edSaida->text(), QStringLiteral("2"));
    // The same on the exit field of the sale: 3 - 1 gives 2.
    QTest::mouseClick(f.edSaida, Qt::LeftButton);
    QTest::keyClicks(f.edSaida, QStringLiteral("1"));
    Clicar(f.btnSalvar);
    QCOMPARE(Saldo(), D("2"));
}

void TestFormAltLan::excluirLancamento()
{
    TFormAltLan2& f = AbrirMovimentos();
    // The answer is given before the key press, because the question opens during it. With No,
    // nothing may change.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f.gridMovimentos, Qt::Key_Delete);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente este lancamento?")});
    QCOMPARE(Saldo(), D("10"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    // Deleting an exit gives its quantity back: 10 + 2.
    QCOMPARE(Saldo(), D("12"));
    QCOMPARE(Razao(), D("12"));
    QCOMPARE(f.Modelo()->Linhas(), 1);
    // The selection passes to the remaining row, which the next click then deletes, taking its 12
    // out of the balance.
    QCOMPARE(f.edHistorico->text(), QStringLiteral("Estoque inicial"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(Saldo(), D("0"));
    // An ID of 0 means that no movement is loaded; the product's code stays on screen.
    QCOMPARE(f.ID(), 0);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("SH01"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Nenhum lancamento encontrado para este produto."));
}

// Each case spoils one field and keeps the others valid, so the message can only come from that
// field.
void TestFormAltLan::validacao_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("saida");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("data") << "31/02/2026" << "0" << "2" << "X" << "Informe uma data valida.";
    QTest::newRow("número") << "10/12/2026" << "1x" << "2" << "X" << "Informe um valor numerico valido.";
    QTest::newRow("negativo") << "10/12/2026" << "0" << "-2" << "X" << "Entrada, saida e valor nao podem ser negativos.";
    QTest::newRow("histórico") << "10/12/2026" << "0" << "2" << " " << "Informe o historico do lancamento.";
    // The limit is 999.999.999,99, and this value is the first whole number above it.
    QTest::newRow("acima do limite") << "10/12/2026" << "1000000000" << "2" << "X" << "Valor acima do limite permitido (999.999.999,99).";
}

void TestFormAltLan::validacao()
{
    QFETCH(QString, data);
    QFETCH(QString, entrada);
    QFETCH(QString, saida);
    QFETCH(QString, historico);
    QFETCH(QString, mensagem);
    TFormAltLan2& f = AbrirMovimentos();
    Clicar(f.btnEditar);
    Escrever(f.edData, data);
    Escrever(f.edEntrada, entrada);
    Escrever(f.edSaida, saida);
    Escrever(f.edHistorico, historico);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    // A refused save keeps the edit open, so the user can correct the field without typing the
    // rest again.
    QVERIFY(f.Editando());
    QCOMPARE(Saldo(), D("10"));
    // Ends the edit by accepting the loss of the changes, since the shared window goes on to the
    // next case.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnCancelar);
}

void TestFormAltLan::cancelarPerguntaDescarte()
{
    TFormAltLan2& f = AbrirMovimentos();
    Clicar(f.btnEditar);
    Escrever(f.edSaida, QStringLiteral("7"));
    // Answering No must leave everything as it was, still in editing; only Yes restores the value
    // of the row.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnCancelar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alteracoes ainda nao salvas. Deseja descarta-las?")});
    QVERIFY(f.Editando());
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnCancelar);
    QVERIFY(!f.Editando());
    QCOMPARE(f.edSaida->text(), QStringLiteral("2"));
    QCOMPARE(Saldo(), D("10"));
}

// Crosses the two changes made elsewhere, update and deletion, with the two actions of the window,
// save and delete.
void TestFormAltLan::lancamentoAlteradoPorOutroTerminal_data()
{
    QTest::addColumn<QString>("outro");
    QTest::addColumn<bool>("excluir");
    QTest::newRow("alterado, salvar") << "UPDATE ESTFIC SET SAIDA = 4 WHERE NFISCAL = 120" << false;
    QTest::newRow("excluído, salvar") << "DELETE FROM ESTFIC WHERE NFISCAL = 120" << false;
    QTest::newRow("alterado, excluir") << "UPDATE ESTFIC SET SAIDA = 4 WHERE NFISCAL = 120" << true;
    QTest::newRow("excluído, excluir") << "DELETE FROM ESTFIC WHERE NFISCAL = 120" << true;
}

void TestFormAltLan::lancamentoAlteradoPorOutroTerminal()
{
    QFETCH(QString, outro);
    QFETCH(bool, excluir);
    TFormAltLan2& f = AbrirMovimentos();
    // Another terminal changes or deletes the sale row shown (and its balance).
    Executar(FAmbiente->Terminal(QStringLiteral("OUTRO")), outro);
    // Read after the other terminal's change, so the later comparison covers only what this window
    // did.
    const Dinheiro saldo = Saldo();
    if (excluir) {
        FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
        Clicar(f.btnExcluir);
    } else {
        // Editing still starts from the old values: the conflict is found when the row is saved or
        // deleted, not before.
        Clicar(f.btnEditar);
        Escrever(f.edSaida, QStringLiteral("3"));
        Clicar(f.btnSalvar);
    }
    const QString primeira = excluir ? QStringLiteral("Nao foi possivel excluir o lancamento.\n")
                                     : QStringLiteral("Nao foi possivel salvar o lancamento.\n");
    // The last text is taken because a deletion first records its confirmation question.
    QCOMPARE(FAmbiente->Dialogos->Textos().last(),
             primeira + QStringLiteral("O lancamento foi alterado ou excluido por outro terminal. Recarregue os movimentos."));
    QCOMPARE(Saldo(), saldo);
    // The typed 3 must not have reached any row, not even as a new one.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE SAIDA = 3")), 0);
}

void TestFormAltLan::outraOperacaoEmAndamentoRecusada()
{
    TFormAltLan2& f = AbrirMovimentos();
    Clicar(f.btnEditar);
    Escrever(f.edSaida, QStringLiteral("3"));
    // Clicks save while a transaction is already open on the form's own connection. The save must
    // refuse rather than join work that is not its own.
    DentroDeTransacao(Conexao(), [&] { Clicar(f.btnSalvar); });
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Nao foi possivel salvar o lancamento.\n"
                                        "Existe outra operação em andamento. Finalize-a antes de alterar o lancamento.")});
    QCOMPARE(Saldo(), D("10"));
    // The typed value is kept, so the save can be tried again once the other operation ends.
    QVERIFY(f.Editando());
}

void TestFormAltLan::produtoSemLancamentos()
{
    TFormAltLan p;
    PassosDialogos::Mostrar(p);
    QTest::keyClicks(p.edCodigo, QStringLiteral("SEM"));
    // Uses the search button, where localizarProduto uses Enter.
    Clicar(p.btnBuscar);
    QCOMPARE(p.lblResumo->text(), QStringLiteral("Produto localizado, sem lancamentos de estoque."));
    TFormAltLan2& f = AbrirMovimentos(QStringLiteral("SEM"));
    QCOMPARE(f.ID(), 0);
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Nenhum lancamento encontrado para este produto."));
    // Without a movement there is nothing to edit or delete, so both buttons stay off.
    QVERIFY(!f.btnEditar->isEnabled() && !f.btnExcluir->isEnabled());
    // Ledger rows of a code that is no product cannot be opened.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA) VALUES (GEN_ID(ESTFIC, 1), 'ORFAO', 1)"));
    p.edCodigo->clear();
    QTest::keyClicks(p.edCodigo, QStringLiteral("ORFAO"));
    // Opening looks the typed code up again instead of relying on the product found before.
    Clicar(p.btnAbrir);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Produto nao localizado."));
}

QTEST_MAIN(TestFormAltLan)
#include "test_formaltlan.moc"
