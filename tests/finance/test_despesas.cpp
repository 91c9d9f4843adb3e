// The expenses of the current cash register: the screen driven by typing and
// clicking (new, change, delete, the pending-change question, the keys, the
// clean-up on closing), the refusals of a save, the expenses report over a
// range of cash registers with the cash-number picker. The ribbon's rule is
// in the whole program's test of the screens.
#include "core/banco/banco.h"
#include "core/ui/modelograde.h"
#include "core/relatorio/previarelatorio.h"
#include "core/base/sessao.h"
#include "finance/despesas.h"
#include "finance/formdesp.h"
#include "core/cadastro/formvercaixa.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/previateste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;

namespace {

// The day the test clock is set to. The literals 17/12/2026 and 17/12/26 in the checks repeat it,
// so they must change together.
const QDate Hoje(2026, 12, 17);

// Reads the table itself, so a test can tell what was saved from what the screen shows. A row
// becomes one text such as 1|17/12/2026|LUZ|80|7, with a decimal point instead of the screen's
// comma. onde is SQL placed after WHERE, and its default keeps every row. The order by ID makes
// lists comparable.
QStringList LinhasDespesa(const QString& onde = QStringLiteral("1 = 1"))
{
    return ApoioConsulta::Linhas(QStringLiteral("SELECT ID, DATA, HISTORICO, VALOR, CAIXA FROM DESPLOJA WHERE ") + onde +
                                     QStringLiteral(" ORDER BY ID"),
                                 {}, ApoioConsulta::TextoComData);
}

// Inserts with the ID given by the caller and leaves the generator where it is. The description
// and value are QVariant so that a null one can be stored, as fecharLimpaZerados needs.
void Despesa(int id, const QDate& data, const QVariant& historico, const QVariant& valor, int caixa)
{
    Executar(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (?, ?, ?, ?, ?)"),
             {id, data, historico, valor, caixa});
}

// A step of 0 reads the generator without advancing it, so looking does not use up a number.
// RDB$DATABASE serves as the source because it holds a single row.
int ValorGerador()
{
    return ValorUnico(QStringLiteral("SELECT GEN_ID(DESPLOJA, 0) FROM RDB$DATABASE")).toInt();
}

} // namespace

// The tests share one pattern: insert rows, show the form, queue the dialog answers, send the keys
// or clicks, then compare the table, the fields and the recorded dialogs. Answers come before the
// action because a dialog is answered while that action is still running. Every test starts with
// cash register 7 open, so rows of another number show what must be left alone.
class TestDespesas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoCaixaAtual();
    void novaDespesaGravada();
    void valorDigitadoComCliqueSubstituiZero();
    void validacoes_data();
    void validacoes();
    void abandonadaComNao();
    void alterarPelaGrade();
    void excluirComDel();
    void delDuranteDigitacaoPerguntaAntes();
    void cancelarMantemEdicao();
    void fecharLimpaZerados();
    void caixaFechadoPorOutroTerminal();
    void falhaDeGravacaoMantemDigitado();
    void geradorAusente();

    void relatorioFaixaInvertida();
    void relatorioSemDespesas();
    void relatorioAgrupado();
    void seletorDeCaixa();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Borrowed from FAmbiente, which owns it. It is valid from init to cleanup and is taken again
    // for every test, as the environment is a new one.
    RegistroDialogos* FDialogos = nullptr;
};

void TestDespesas::init()
{
    // The environment has to exist first: the dialog recorder comes from it, and the day's data is
    // written after it.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    DiaSalao().Padrao(); // cash register 7 open today
}

void TestDespesas::cleanup() { FAmbiente.reset(); }

// Three expenses, two of them in register 7. The third has today's date but belongs to register 6,
// so it must be missing from the list and from the total.
void TestDespesas::abreNoCaixaAtual()
{
    Despesa(1, Hoje.addDays(-1), "LUZ", "80", 7);
    Despesa(2, Hoje, "AGUA", "20.5", 7);
    Despesa(3, Hoje, "OUTRO CAIXA", "99", 6);
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.lblCaixaAtual->text(), QStringLiteral("0000007"));
    QCOMPARE(tela.lblDataAtual->text(), QStringLiteral("17/12/26"));
    // Newest date first, then highest ID.
    QCOMPARE(tela.Lista()->Linhas(), 2);
    QCOMPARE(tela.Lista()->Texto(0, 1), QStringLiteral("AGUA"));
    QCOMPARE(tela.Lista()->Texto(0, 0), QStringLiteral("17/12/2026"));
    QCOMPARE(tela.Lista()->Texto(0, 2), QStringLiteral("20,50"));
    // 80 + 20,50; the 99 of register 6 would have made it 199,50.
    QCOMPARE(tela.lblResumoLista->text(), QStringLiteral("2 lancamento(s) neste caixa | Total: R$ 100,50"));
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Lancamento selecionado"));
    // While browsing, a row can be added or edited but there is nothing to save, and the fields
    // are locked until an edit starts.
    QVERIFY(tela.btnNovo->isEnabled() && tela.btnEditar->isEnabled() && !tela.btnSalvar->isEnabled());
    QVERIFY(!tela.edtHistorico->isEnabled());
}

void TestDespesas::novaDespesaGravada()
{
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Nenhum lancamento encontrado"));
    QVERIFY(!tela.btnEditar->isEnabled());
    QTest::keyClick(tela.gridDespesas, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(tela.Editando());
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Novo lancamento"));
    QVERIFY(tela.edtHistorico->hasFocus());
    // The number is drawn when the entry is opened, not when it is saved. The row written later
    // must carry this same ID.
    const int id = tela.IdPendente();
    QVERIFY(id > 0);
    QTest::keyClicks(tela.edtHistorico, QStringLiteral("Lanche da equipe"));
    QTest::keyClick(tela.edtHistorico, Qt::Key_Return); // to the value
    QVERIFY(tela.edtValor->hasFocus());
    // Letters are not taken by the value field.
    QTest::keyClicks(tela.edtValor, QStringLiteral("1x2,5"));
    // The x is dropped and the keys around it are kept: 1x2,5 becomes 12,5.
    QCOMPARE(tela.edtValor->text(), QStringLiteral("12,5"));
    QTest::keyClick(tela.edtValor, Qt::Key_Return); // saves
    QVERIFY(!tela.Editando());
    QCOMPARE(LinhasDespesa(), QStringList{QStringLiteral("%1|17/12/2026|Lanche da equipe|12.5|7").arg(id)});
    QCOMPARE(tela.Lista()->Linhas(), 1);
    QCOMPARE(tela.lblResumoLista->text(), QStringLiteral("1 lancamento(s) neste caixa | Total: R$ 12,50"));
    // A save that succeeds asks and reports nothing.
    QVERIFY(FDialogos->Registros().isEmpty());
}

// The value of a new expense shows "0,00": a click into it and the amount
// typed replace it (never "23,500,00").
void TestDespesas::valorDigitadoComCliqueSubstituiZero()
{
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    const int id = tela.IdPendente();
    QTest::keyClicks(tela.edtHistorico, QStringLiteral("Material de limpeza"));
    QCOMPARE(tela.edtValor->text(), QStringLiteral("0,00"));
    // A real click is sent because it places the cursor, which is the case at risk: keys added to
    // the shown 0,00 would give a mixed amount. Filling the field through the helper would not
    // exercise it.
    QTest::mouseClick(tela.edtValor, Qt::LeftButton);
    QTest::keyClicks(tela.edtValor, QStringLiteral("23,50"));
    QCOMPARE(tela.edtValor->text(), QStringLiteral("23,50"));
    Clicar(tela.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList());
    QCOMPARE(LinhasDespesa(), QStringList{QStringLiteral("%1|17/12/2026|Material de limpeza|23.5|7").arg(id)});
}

// Each row breaks one rule and keeps the other field valid, so the message and the focused field
// can come from one cause.
void TestDespesas::validacoes_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("foco");
    // Three spaces count as no description.
    QTest::newRow("historico em branco") << "   " << "10" << "Informe o historico da despesa." << "edtHistorico";
    QTest::newRow("zero") << "LUZ" << "0" << "Informe um valor maior que zero." << "edtValor";
    // The minus sign has to reach the check: if the field dropped it, a plain 5 would be accepted
    // and saved.
    QTest::newRow("negativo") << "LUZ" << "-5" << "Informe um valor maior que zero." << "edtValor";
    // An emptied field is treated like zero and gets the same message.
    QTest::newRow("vazio") << "LUZ" << "" << "Informe um valor maior que zero." << "edtValor";
    // One cent above the limit in the message.
    QTest::newRow("acima do limite") << "LUZ" << "1000000000" << "Valor acima do limite permitido (999.999.999,99)." << "edtValor";
}

void TestDespesas::validacoes()
{
    QFETCH(QString, historico);
    QFETCH(QString, valor);
    QFETCH(QString, aviso);
    QFETCH(QString, foco);
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    Digitar(tela.edtHistorico, historico);
    // (Del would ask to delete: the field is emptied with Backspace.)
    tela.edtValor->setFocus();
    tela.edtValor->selectAll();
    QTest::keyClick(tela.edtValor, Qt::Key_Backspace);
    QTest::keyClicks(tela.edtValor, valor);
    Clicar(tela.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{aviso});
    // These refusals use the standard message box, unlike the report screen, which shows
    // TFormMensagem.
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("QMessageBox"));
    QVERIFY(tela.Editando());
    // The cursor goes to the field that has to be corrected, which is why the data names it by
    // objectName.
    QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    // The description is kept as typed, so the row with three spaces must still show three spaces.
    QCOMPARE(tela.edtHistorico->text(), historico);
    QVERIFY(LinhasDespesa().isEmpty());
}

void TestDespesas::abandonadaComNao()
{
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    // Kept to compare with the generator at the end: equality shows that abandoning the entry
    // neither gives the number back nor draws another.
    const int id = tela.IdPendente();
    Digitar(tela.edtHistorico, QStringLiteral("DESISTI"));
    // No means drop the entry and go on closing. Cancel, in cancelarMantemEdicao, stays on the
    // screen instead.
    FDialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(tela.edtHistorico, Qt::Key_Escape);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Ha alteracoes sem gravacao. Deseja salvar agora?")});
    QVERIFY(tela.isHidden());
    QVERIFY(LinhasDespesa().isEmpty());
    // The number is used up.
    QCOMPARE(ValorGerador(), id);
}

void TestDespesas::alterarPelaGrade()
{
    Despesa(1, Hoje, "LUZ", "80", 7);
    Despesa(2, Hoje, "AGUA", "20", 7);
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    // With equal dates the higher ID comes first, so row 0 is AGUA and row 1 is LUZ.
    ApoioCadastro::SelecionarLinha(tela.gridDespesas, 1); // LUZ
    QTest::keyClick(tela.gridDespesas, Qt::Key_Return);
    QVERIFY(tela.Editando());
    QCOMPARE(tela.lblModo->text(), QStringLiteral("Editando lancamento"));
    // The grid is locked during an edit, so the selection cannot move to another expense while the
    // fields belong to this one.
    QVERIFY(!tela.gridDespesas->isEnabled());
    QCOMPARE(tela.edtHistorico->selectedText(), QStringLiteral("LUZ"));
    QCOMPARE(tela.edtValor->text(), QStringLiteral("80,00"));
    // These keys replace LUZ because the text was selected when editing began. Without that
    // selection the old word would be mixed into the new one.
    QTest::keyClicks(tela.edtHistorico, QStringLiteral("ENERGIA"));
    Digitar(tela.edtValor, QStringLiteral("85,30"));
    QTest::keyClick(tela.edtValor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!tela.Editando());
    // The change is written over ID 1 and no new row appears; AGUA is untouched.
    QCOMPARE(LinhasDespesa(), (QStringList{"1|17/12/2026|ENERGIA|85.3|7", "2|17/12/2026|AGUA|20|7"}));
    // The saved row stays selected.
    QCOMPARE(tela.Lista()->IdDaLinha(tela.gridDespesas->currentIndex().row()), 1);
}

void TestDespesas::excluirComDel()
{
    Despesa(1, Hoje, "LUZ", "80", 7);
    Despesa(2, Hoje, "AGUA", "20", 7);
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    ApoioCadastro::SelecionarLinha(tela.gridDespesas, 0); // AGUA (highest ID first)
    FDialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(tela.gridDespesas, Qt::Key_Delete);
    QCOMPARE(LinhasDespesa().size(), 2);
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    // Del is sent again without selecting anything, so the refused deletion must have left AGUA as
    // the current row.
    QTest::keyClick(tela.gridDespesas, Qt::Key_Delete);
    QCOMPARE(FDialogos->Textos(), (QStringList{"Deseja excluir este lancamento?", "Deseja excluir este lancamento?"}));
    QCOMPARE(LinhasDespesa(), QStringList{"1|17/12/2026|LUZ|80|7"});
    QCOMPARE(tela.lblResumoLista->text(), QStringLiteral("1 lancamento(s) neste caixa | Total: R$ 80,00"));
}

// Del pressed in a text field acts on the expense, not on the letters. With an entry pending, that
// entry has to be settled before the deletion is asked about.
void TestDespesas::delDuranteDigitacaoPerguntaAntes()
{
    Despesa(1, Hoje, "LUZ", "80", 7);
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    QTest::keyClicks(tela.edtHistorico, QStringLiteral("TAXI"));
    // Answers are used in the order they are queued, so swapping these two would save TAXI and
    // keep LUZ.
    FDialogos->ResponderCaixa(QMessageBox::No);  // the pending entry is dropped
    FDialogos->ResponderCaixa(QMessageBox::Yes); // and the selected row deleted
    QTest::keyClick(tela.edtHistorico, Qt::Key_Delete);
    QCOMPARE(FDialogos->Textos(), (QStringList{"Ha alteracoes sem gravacao. Deseja salvar agora?",
                                               "Deseja excluir este lancamento?"}));
    // An empty table proves both answers: TAXI was not saved and LUZ is gone.
    QVERIFY(LinhasDespesa().isEmpty());
    QVERIFY(!tela.Editando());
}

void TestDespesas::cancelarMantemEdicao()
{
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    QTest::keyClicks(tela.edtHistorico, QStringLiteral("LANCHE"));
    // Cancel calls off the closing itself: the screen stays open, still editing, with the text
    // intact.
    FDialogos->ResponderCaixa(QMessageBox::Cancel);
    Clicar(tela.btnFechar);
    QVERIFY(tela.isVisible());
    QVERIFY(tela.Editando());
    QCOMPARE(tela.edtHistorico->text(), QStringLiteral("LANCHE"));
    // F5 with "Sim" saves first.
    Digitar(tela.edtValor, QStringLiteral("7"));
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    // Refreshing would discard the typed entry, so F5 asks first. After Yes, the row is stored and
    // editing ends.
    QTest::keyClick(tela.edtValor, Qt::Key_F5);
    QCOMPARE(LinhasDespesa().size(), 1);
    QVERIFY(!tela.Editando());
}

// Closing removes the expenses of the current register that have no amount, whether 0 or NULL. ID
// 3 has a value and ID 4 belongs to register 6, so both stay.
void TestDespesas::fecharLimpaZerados()
{
    Despesa(1, Hoje, "ZERO", "0", 7);
    Despesa(2, Hoje, "NULO", QVariant(), 7);
    Despesa(3, Hoje, "BOA", "5", 7);
    Despesa(4, Hoje, "ZERO OUTRO CAIXA", "0", 6);
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    QTest::keyClick(tela.gridDespesas, Qt::Key_Escape);
    QVERIFY(tela.isHidden());
    QCOMPARE(LinhasDespesa(), (QStringList{"3|17/12/2026|BOA|5|7", "4|17/12/2026|ZERO OUTRO CAIXA|0|6"}));
}

void TestDespesas::caixaFechadoPorOutroTerminal()
{
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    Digitar(tela.edtHistorico, QStringLiteral("GASOLINA"));
    Digitar(tela.edtValor, QStringLiteral("50"));
    // Another terminal closes cash register 7 meanwhile.
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("TerminalB"));
    // CONTCAIXA holds the number of the open cash register, and 0 means none is open. It is
    // changed over a second connection, so the form still believes it is working in register 7.
    Executar(outro, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    Clicar(tela.btnSalvar);
    // The reason is taken from the function that words it, so this check follows any change to
    // that text.
    QCOMPARE(FDialogos->Textos(),
             QStringList{QStringLiteral("Nao foi possivel gravar a despesa:\n") + Despesas::TextoCaixaAlterado()});
    QVERIFY(LinhasDespesa().isEmpty());
    // Nothing typed is lost.
    QVERIFY(tela.Editando());
    QCOMPARE(tela.edtHistorico->text(), QStringLiteral("GASOLINA"));
    QCOMPARE(tela.edtValor->text(), QStringLiteral("50"));
    // Closed and the next one opened: still refused.
    Executar(outro, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 8"));
    // Forgets the first refusal, so the count of one below belongs to the second attempt.
    FDialogos->Limpar();
    // Having some register open is not enough. The entry was begun in 7, and with 8 open it must
    // not be stored under either number.
    Clicar(tela.btnSalvar);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QVERIFY(LinhasDespesa().isEmpty());
}

void TestDespesas::falhaDeGravacaoMantemDigitado()
{
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    // The ID is known before the save, which lets the test occupy it and force a key conflict.
    const int id = tela.IdPendente();
    // A row with the entry's ID already exists: the insert fails.
    Despesa(id, Hoje, "OUTRA", "1", 7);
    Digitar(tela.edtHistorico, QStringLiteral("PAPELARIA"));
    Digitar(tela.edtValor, QStringLiteral("15,90"));
    Clicar(tela.btnSalvar);
    QCOMPARE(FDialogos->Registros().size(), 1);
    // What follows the line break is the cause of the failure, so just the fixed opening is
    // compared.
    QVERIFY(FDialogos->Textos().first().startsWith(QStringLiteral("Nao foi possivel gravar a despesa:\n")));
    QVERIFY(tela.Editando());
    QCOMPARE(tela.edtHistorico->text(), QStringLiteral("PAPELARIA"));
    QCOMPARE(tela.edtValor->text(), QStringLiteral("15,90"));
    // The conflicting row keeps its own description and value: the failed save did not turn into
    // an update of it.
    QCOMPARE(LinhasDespesa(), QStringList{QStringLiteral("%1|17/12/2026|OUTRA|1|7").arg(id)});
    // The user may retry once the conflict is gone.
    Executar(QStringLiteral("DELETE FROM DESPLOJA"));
    // The retry uses the number drawn at the start, so the entry survives the failure with its ID
    // as well as its text.
    Clicar(tela.btnSalvar);
    QCOMPARE(LinhasDespesa(), QStringList{QStringLiteral("%1|17/12/2026|PAPELARIA|15.9|7").arg(id)});
}

// Without the generator the screen still opens, but a new entry cannot begin: one message appears,
// the form stays out of editing and the pending ID remains 0.
void TestDespesas::geradorAusente()
{
    Executar(QStringLiteral("DROP GENERATOR DESPLOJA"));
    TFormDesp tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnNovo);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QVERIFY(!tela.Editando());
    QCOMPARE(tela.IdPendente(), 0);
    // The rule itself never answers 0.
    QVERIFY_THROWS_EXCEPTION(std::exception, Despesas::ProximoIdDespesa());
    // Filled in correctly except for the ID, which is not set. Saving must throw instead of
    // storing a row without a number.
    Despesas::Lancamento l;
    l.caixa = 7;
    l.historico = QStringLiteral("X");
    l.valor = Dinheiro(1);
    QVERIFY_THROWS_EXCEPTION(std::exception, Despesas::GravarDespesa(l));
    QVERIFY(LinhasDespesa().isEmpty());
}

// ---------------------------------------------------------------------------
// The report
// ---------------------------------------------------------------------------
void TestDespesas::relatorioFaixaInvertida()
{
    Despesa(1, Hoje, "LUZ", "80", 7);
    Despesa(2, Hoje, "AGUA", "20", 3);
    TFormRelDesp tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.Edit1->text(), QStringLiteral("0"));
    // The letter is refused while typing, so the field holds 7.
    Digitar(tela.Edit1, QStringLiteral("7a"));
    QCOMPARE(tela.Edit1->text(), QStringLiteral("7"));
    // A final number below the first is raised to it, not swapped with it: 7 and 3 become 7 to 7.
    // A swap would give 3 to 7 and bring in AGUA, which the check on the text rules out.
    Digitar(tela.Edit2, QStringLiteral("3"));
    // Shared with the queued step, which fills it while the preview is open. The test reads it
    // once the key press below has returned.
    auto texto = std::make_shared<QString>();
    FDialogos->Depois(TextoDaPrevia(texto));
    QTest::keyClick(tela.Edit2, Qt::Key_Return);
    QCOMPARE(tela.Edit2->text(), QStringLiteral("7"));
    QCOMPARE(FDialogos->Registros().size(), 1);
    QVERIFY2(texto->contains(QStringLiteral("Caixas de N. 7 a 7")), qPrintable(*texto));
    QVERIFY2(texto->contains(QStringLiteral("LUZ")), qPrintable(*texto));
    QVERIFY2(!texto->contains(QStringLiteral("AGUA")), qPrintable(*texto));
    // The bar goes back to 0 when the report is done, and also when nothing is found, so a full
    // bar is not left on the screen.
    QCOMPARE(tela.ProgressBar1->value(), 0);
    QCOMPARE(tela.lblStatus->toolTip(), QStringLiteral("Relatorio pronto para impressao."));
}

void TestDespesas::relatorioSemDespesas()
{
    Despesa(1, Hoje, "LUZ", "80", 7);
    TFormRelDesp tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.Edit1, QStringLiteral("1"));
    // The expense is in register 7, outside 1 to 5, so the range is valid but empty and a message
    // takes the place of the preview.
    Digitar(tela.Edit2, QStringLiteral("5"));
    QTest::keyClick(tela.Edit2, Qt::Key_F5);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormMensagem"));
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("ATENCAO"));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Nenhuma despesa localizada para os caixas informados.")});
    QCOMPARE(tela.lblStatus->toolTip(), QStringLiteral("Nenhuma despesa encontrada para o periodo."));
    QCOMPARE(tela.ProgressBar1->value(), 0);
}

void TestDespesas::relatorioAgrupado()
{
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                       QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"));
    Despesa(1, Hoje, "LUZ", "80", 6);
    // Has the higher ID but the earlier date, so ordering by date puts it before LUZ and ordering
    // by ID would not.
    Despesa(2, Hoje.addDays(-1), "AGUA", "20.5", 6);
    Despesa(3, Hoje, "CAFE", "1234.5", 7);
    TFormDespQui relatorio;
    relatorio.Configurar(6, 7);
    // Deleted with its contents when the test ends, so the saved report leaves nothing behind.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("d.txt"));
    relatorio.Salvar(SalvarTexto, arquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    for (const char* esperado : {"CONTROLE DE DESPESAS", "Consulta direta por query", "Caixas de N. 6 a 7", "Caixa 0000006",
                                 "Caixa 0000007", "Subtotal", "100,50", "1.234,50", "VALOR TOTAL DAS DESPESAS",
                                 "R$ 1.335,00", "Relatorio gerencial de despesas  |  Lumiva Quirvel", "SALAO BELEZA PURA"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    // The rows in the column's format; each cash register's subtotal and the
    // grand total in reais.
    const DocumentoRelatorio doc = relatorio.Gerar();
    // The helper below reads the first page alone, so a second page would hide values from the
    // comparisons.
    QCOMPARE(doc.paginas.size(), 1);
    // Collects the texts of one named item in page order, which lets a value be tied to its
    // column, subtotal or total and not merely found somewhere in the text.
    const auto textos = [&](const char* nome) {
        QStringList r;
        for (const ItemPagina* i : doc.paginas.first().Itens(QString::fromLatin1(nome)))
            r << i->texto;
        return r;
    };
    // Detail rows carry no currency sign, while the subtotals and the total do. 20,50 + 80,00
    // gives 100,50, and with 1.234,50 the total is 1.335,00.
    QCOMPARE(textos("qrdValor"), (QStringList{"20,50", "80,00", "1.234,50"}));
    QCOMPARE(textos("lblSubtotalGrupo"), (QStringList{"R$ 100,50", "R$ 1.234,50"}));
    QCOMPARE(textos("lblTotalGeral"), QStringList{"R$ 1.335,00"});
    // Within a cash register, by date then ID.
    QVERIFY(texto.indexOf(QStringLiteral("AGUA")) < texto.indexOf(QStringLiteral("LUZ")));
    QVERIFY(texto.indexOf(QStringLiteral("LUZ")) < texto.indexOf(QStringLiteral("CAFE")));
    // Without a company row the name line is the program's.
    Executar(QStringLiteral("DELETE FROM EMPRESA"));
    TFormDespQui semEmpresa;
    // The report applies the same rule to an inverted range as the screen: 7 to 3 ends at 7.
    semEmpresa.Configurar(7, 3);
    QCOMPARE(semEmpresa.CaixaFinal(), 7);
    QCOMPARE(semEmpresa.Modelo().empresa.Empresa, QStringLiteral("Lumiva Quirvel"));
}

void TestDespesas::seletorDeCaixa()
{
    Despesa(1, Hoje, "LUZ", "80", 12);
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, CAIXA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', ?, 1, 12)"),
             {Hoje});
    TFormRelDesp tela;
    PassosDialogos::Mostrar(tela);
    FDialogos->Depois([](QDialog& d) {
        auto* picker = PassosDialogos::Esperado<TFormVerCaixa>(d);
        // Nothing is selected first, so the picker must already stand on a row for the button to
        // return a number.
        picker->btnSelecionar->click();
        return picker->result();
    });
    Clicar(tela.btnCaixaInicial);
    // The number arrives as plain 12, without the leading zeros used in the report and on the
    // expense screen.
    QCOMPARE(tela.Edit1->text(), QStringLiteral("12"));
    // Closed without a choice: the field is left alone.
    FDialogos->Depois([](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    Clicar(tela.btnCaixaFinal);
    // Still the value the field had on opening: a dismissed picker must not clear it or copy the
    // 12 chosen for the other field.
    QCOMPARE(tela.Edit2->text(), QStringLiteral("0"));
}

// Builds the program that runs the tests. The class needs its moc output included in this same
// .cpp, after its declaration.
QTEST_MAIN(TestDespesas)
#include "test_despesas.moc"
