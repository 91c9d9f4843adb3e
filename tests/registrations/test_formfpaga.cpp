// The payment forms registration, driven as a user drives it, with the rows
// of FORMAPAGA checked afterwards.
#include "core/banco/banco.h"
#include "registrations/formaspagamento.h"
#include "registrations/formfpaga.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// QtTest runs the private slots as separate cases. They seed FORMAPAGA through direct SQL, drive a
// real TFormFPaga by clicks and keys, then check its widgets, the dialogs recorded by FAmbiente
// and the stored rows. Each case builds its own form as a local, so the form is destroyed before
// cleanup() drops the environment it works on.
class TestFormFPaga : public QObject
{
    Q_OBJECT
private slots:
    // QtTest recognises init and cleanup by name and calls them around every test function, and
    // around every data row of a data-driven one. No row left by one case is therefore visible to
    // the next.
    void init();
    void cleanup();

    void abreNaPrimeiraFormaPorNome();
    void abreEmModoNovoSemFormas();
    void novaFormaGravaLinha();
    // A slot whose name ends in _data supplies the rows for the slot of the same name without the
    // suffix. The pairing is by name alone, so both must be renamed together.
    void validacao_data();
    void validacao();
    void codigoSugeridoELimite_data();
    void codigoSugeridoELimite();
    void codigoTravadoENomeCortado();
    void comportamentoArmazenado_data();
    void comportamentoArmazenado();
    void ctrlSSalvaMesmoSemAlteracao();
    void pesquisaPorNomeECodigo();
    void exclusao();
    void exclusaoRecusada_data();
    void exclusaoRecusada();
    void excluidaPorOutroTerminalNaoSalva();
    void doisTerminaisNoMesmoCodigo();
    void atualizarListaVaziaMantemEditor();
    void descarteAoFechar();

private:
    // Owns the test environment between init() and cleanup(). Tests reach the recorded dialogs
    // through Dialogos and the database file path through Banco.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Writes a row straight into the table, past the form's validation, trimming and uppercasing, so a
// test can start from the exact state it needs. The key is drawn from the FORMAPAGA generator
// first, because the caller needs it to compare with the form's Id().
int InserirForma(int cd, const QString& nome, const QString& bx = QStringLiteral("S"))
{
    const int id = ValorUnico(QStringLiteral("SELECT GEN_ID(FORMAPAGA, 1) FROM RDB$DATABASE")).toInt();
    Executar(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX, VALOR, VALOR1, VALOR2) VALUES (?, ?, ?, ?, 0, 0, 0)"),
             {id, cd, nome, bx});
    return id;
}

} // namespace

using namespace ApoioCadastro;

void TestFormFPaga::init()
{
    // Assumes a new environment starts with FORMAPAGA empty: abreEmModoNovoSemFormas() inserts
    // nothing and expects to find no form.
    FAmbiente = std::make_unique<AmbienteTeste>();
}

void TestFormFPaga::cleanup()
{
    FAmbiente.reset();
}

void TestFormFPaga::abreNaPrimeiraFormaPorNome()
{
    InserirForma(1, QStringLiteral("DINHEIRO"));
    // CARTAO is inserted last and has the higher code, yet must come first in the list. Only
    // ordering by name gives 03 before 01; ordering by code or by key would give the reverse.
    const int cartao = InserirForma(3, QStringLiteral("CARTAO"), QStringLiteral("C"));
    TFormFPaga f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormFPaga"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Formas de pagamento"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Formas de pagamento"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Configure dinheiro, cartões e contas usadas nos atendimentos e vendas"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Esc"));
    QVERIFY(f.pnlHeader->isAncestorOf(f.lblModo));
    QCOMPARE(f.edPesquisa->placeholderText(), QStringLiteral("Descrição ou código"));
    QCOMPARE(f.gridFormas->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓD."));
    QCOMPARE(f.gridFormas->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("FORMA DE PAGAMENTO"));
    QCOMPARE(f.gridFormas->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("TIPO"));
    // Codes are stored as integers and shown with two digits, so 3 appears as "03".
    QCOMPARE(ColunaDaLista(f, 0), (QStringList{QStringLiteral("03"), QStringLiteral("01")}));
    QCOMPARE(f.Lista()->Texto(0, 2), QStringLiteral("C"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Duplo clique ou Enter para abrir a forma selecionada."));
    QCOMPARE(f.Id(), cartao);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("03"));
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.edNome->text(), QStringLiteral("CARTAO"));
    QCOMPARE(f.cbComportamento->currentText(), QStringLiteral("C - Cartão com taxas"));
    QCOMPARE(f.lblComportamento->text(), QStringLiteral("Cartão com taxas"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando CARTAO"));
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
    QVERIFY(f.btnSalvar->isDefault());

    // The form 01 cannot be deleted: its button is off.
    AbrirLinha(f.gridFormas, 1);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("01"));
    QVERIFY(!f.btnExcluir->isEnabled());

    // The summary follows the chosen behaviour.
    f.cbComportamento->setCurrentIndex(1);
    QCOMPARE(f.lblComportamento->text(), QStringLiteral("Mantém em aberto"));
    QVERIFY(f.Alterado());
    QVERIFY(f.btnSalvar->isEnabled());
}

void TestFormFPaga::abreEmModoNovoSemFormas()
{
    // With no row to open, the form must start in new mode by itself, with code 01 suggested, the
    // code editable and S preselected.
    TFormFPaga f;
    f.show();
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("01"));
    QVERIFY(!f.edCodigo->isReadOnly());
    QCOMPARE(f.cbComportamento->currentText(), QStringLiteral("S - Baixa automática"));
    QCOMPARE(f.lblComportamento->text(), QStringLiteral("Baixa automática"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Nova forma"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhuma forma de pagamento encontrada."));
    QVERIFY(!f.btnExcluir->isEnabled());
}

void TestFormFPaga::novaFormaGravaLinha()
{
    InserirForma(1, QStringLiteral("DINHEIRO"));
    TFormFPaga f;
    f.show();
    Clicar(f.btnNovo);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("02"));
    // The code is already suggested, so focus goes straight to the name.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // The spaces and lower case are deliberate: the save has to trim and uppercase, turning "  pix
    // " into "PIX".
    QTest::keyClicks(f.edNome, QStringLiteral("  pix  "));
    f.cbComportamento->setCurrentIndex(2);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Forma de pagamento salva com sucesso.")});
    QSqlQuery q = Executar(QStringLiteral("SELECT ID, NOME, BX, VALOR, VALOR1, VALOR2 FROM FORMAPAGA WHERE CD = 2"));
    QVERIFY(q.next());
    // After an insert the form must hold the key of the new row. Otherwise it could not go on
    // editing the same record, which the checks below expect.
    QCOMPARE(q.value(0).toInt(), f.Id());
    QCOMPARE(q.value(1).toString(), QStringLiteral("PIX"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("C"));
    // Columns 3 to 5 are VALOR, VALOR1 and VALOR2. The form's insert must store zeros there, not
    // leave them unset to be read back by chance as something else.
    for (int i = 3; i < 6; ++i)
        QCOMPARE(q.value(i).toDouble(), 0.0);
    q.finish();
    QVERIFY(!f.ModoNovo());
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.Codigo(), 2);
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando PIX"));
    QVERIFY(!f.btnSalvar->isEnabled());
}

void TestFormFPaga::validacao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("comportamento");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // Code and name are both empty here, yet a single message about the code is expected, which
    // fixes the order of the checks: code before name.
    QTest::newRow("código vazio") << QString() << QString() << 0 << QStringLiteral("Informe um código entre 01 e 99.")
                                  << QStringLiteral("edCodigo");
    QTest::newRow("código 0") << QStringLiteral("0") << QStringLiteral("PIX") << 0
                              << QStringLiteral("Informe um código entre 01 e 99.") << QStringLiteral("edCodigo");
    QTest::newRow("código 00") << QStringLiteral("00") << QStringLiteral("PIX") << 0
                               << QStringLiteral("Informe um código entre 01 e 99.") << QStringLiteral("edCodigo");
    // "1" typed without the leading zero must clash with the stored 1, so the comparison is
    // between numbers and not between texts.
    QTest::newRow("código em uso") << QStringLiteral("1") << QStringLiteral("PIX") << 0
                                   << QStringLiteral("Este código já está sendo usado por outra forma de pagamento.")
                                   << QStringLiteral("edCodigo");
    // A name made only of spaces counts as empty, because it is judged after trimming.
    QTest::newRow("nome vazio") << QStringLiteral("5") << QStringLiteral("  ") << 0
                                << QStringLiteral("Informe a descrição da forma de pagamento.") << QStringLiteral("edNome");
    // Index -1 is how QComboBox expresses that nothing is selected.
    QTest::newRow("sem comportamento") << QStringLiteral("5") << QStringLiteral("PIX") << -1
                                       << QStringLiteral("Selecione o comportamento da forma de pagamento.")
                                       << QStringLiteral("cbComportamento");
}

void TestFormFPaga::validacao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(int, comportamento);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    // This row serves two checks: it occupies code 1 for the duplicate case, and it makes the
    // expected row count 1 after a refused save, proving that nothing was written.
    InserirForma(1, QStringLiteral("DINHEIRO"));
    TFormFPaga f;
    f.show();
    Clicar(f.btnNovo);
    Digitar(f.edCodigo, codigo);
    Digitar(f.edNome, nome);
    f.cbComportamento->setCurrentIndex(comportamento);
    QCOMPARE(f.lblComportamento->text(), comportamento < 0 ? QStringLiteral("Não definido") : QStringLiteral("Baixa automática"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    // Besides warning, the form must put the focus on the field that caused the refusal.
    QCOMPARE(f.focusWidget()->objectName(), foco);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 1);
}

void TestFormFPaga::codigoSugeridoELimite_data()
{
    QTest::addColumn<QList<int>>("codigos");
    QTest::addColumn<QString>("sugerido"); // empty: "Novo" refuses
    QList<int> ate98;
    for (int i = 1; i <= 98; ++i)
        ate98 << i;
    QTest::newRow("01 a 98 em uso") << ate98 << QStringLiteral("99");
    // The suggestion is the highest code plus one. Here 99 + 1 = 100 is out of range, so a new
    // form is refused although 2 to 98 are free.
    QTest::newRow("99 em uso com livres abaixo") << QList<int>{1, 99} << QString();
    // The highest code is 7, so 08 is suggested and the gap from 2 to 6 is skipped.
    QTest::newRow("lacunas não contam") << QList<int>{1, 7} << QStringLiteral("08");
}

void TestFormFPaga::codigoSugeridoELimite()
{
    QFETCH(QList<int>, codigos);
    QFETCH(QString, sugerido);
    for (int cd : codigos)
        InserirForma(cd, QStringLiteral("FORMA %1").arg(cd));
    TFormFPaga f;
    f.show();
    // Kept so the refusal branch can show that the record open before the click is still the one
    // in the editor.
    const int antes = f.Id();
    Clicar(f.btnNovo);
    if (sugerido.isEmpty()) {
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("O limite de 99 formas de pagamento foi atingido.")});
        QVERIFY(!f.ModoNovo());
        QCOMPARE(f.Id(), antes);
        return;
    }
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), sugerido);
    QTest::keyClicks(f.edNome, QStringLiteral("NOVA"));
    Clicar(f.btnSalvar);
    // Saving proves that the suggested code is accepted as well as displayed, including 99, the
    // top of the range.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE CD = ?"), {sugerido.toInt()}), 1);
}

void TestFormFPaga::codigoTravadoENomeCortado()
{
    TFormFPaga f;
    f.show();
    // The code takes two digits at most, digits only.
    Digitar(f.edCodigo, QStringLiteral("a123"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("12"));
    // Raising the widget's limit lets all 25 letters reach the save, so its own cut is what gets
    // tested. The stored name must end at T, the twentieth letter.
    f.edNome->setMaxLength(30); // a longer text pasted or from older data
    Digitar(f.edNome, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM FORMAPAGA WHERE CD = 12")).toString(),
             QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QVERIFY(f.edCodigo->isReadOnly());
    // Saving a stored form never trips over its own code and never changes it.
    Digitar(f.edNome, QStringLiteral("OUTRO"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("Forma de pagamento salva com sucesso."));
    // Contar returns the first column of the first row as a number, so here it reads the code
    // itself: still 12. The count that follows shows the second save updated the row instead of
    // adding one.
    QCOMPARE(Contar(QStringLiteral("SELECT CD FROM FORMAPAGA")), 12);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 1);
}

void TestFormFPaga::comportamentoArmazenado_data()
{
    QTest::addColumn<QVariant>("bx");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("c minúsculo") << QVariant(QStringLiteral("c")) << QStringLiteral("C - Cartão com taxas");
    QTest::newRow("N") << QVariant(QStringLiteral("N")) << QStringLiteral("N - Mantém em aberto");
    // A variant with a type but no value is null, so the UPDATE binds NULL to BX. The form must
    // show no selection for it, just as for the unknown "X" below.
    QTest::newRow("vazio") << QVariant(QMetaType::fromType<QString>()) << QString();
    QTest::newRow("outro") << QVariant(QStringLiteral("X")) << QString();
}

void TestFormFPaga::comportamentoArmazenado()
{
    QFETCH(QVariant, bx);
    QFETCH(QString, mostrado);
    const int id = InserirForma(2, QStringLiteral("CHEQUE"));
    // BX is set by a separate update because the helper takes a QString, while these rows also
    // need to store a null.
    Executar(QStringLiteral("UPDATE FORMAPAGA SET BX = ? WHERE ID = ?"), {bx, id});
    TFormFPaga f;
    f.show();
    QCOMPARE(f.cbComportamento->currentText(), mostrado);
    // Loading a value the combo cannot show must not by itself count as an edit, or the user would
    // be asked about changes never made.
    QVERIFY(!f.Alterado());
    // The name is changed so that the save button becomes enabled and the click reaches the
    // validation.
    Digitar(f.edNome, QStringLiteral("CHEQUES"));
    Clicar(f.btnSalvar);
    if (mostrado.isEmpty()) {
        QCOMPARE(f.lblComportamento->text(), QStringLiteral("Não definido"));
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Selecione o comportamento da forma de pagamento.")});
    } else {
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Forma de pagamento salva com sucesso.")});
        // The stored letter is the first one of the shown text. For the first row that means a
        // lower-case "c" is rewritten as "C" by the save.
        QCOMPARE(ValorUnico(QStringLiteral("SELECT BX FROM FORMAPAGA")).toString(), mostrado.left(1));
    }
}

void TestFormFPaga::ctrlSSalvaMesmoSemAlteracao()
{
    InserirForma(1, QStringLiteral("DINHEIRO"));
    TFormFPaga f;
    f.show();
    QVERIFY(!f.btnSalvar->isEnabled());
    // The shortcut does not depend on the button: with nothing changed the button is off, but
    // Ctrl+S still saves and confirms.
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Forma de pagamento salva com sucesso.")});
    // Ctrl+N, Ctrl+F and Esc; no F5, no Del.
    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes);
    f.gridFormas->setFocus();
    QTest::keyClick(f.gridFormas, Qt::Key_Delete);
    // The one recorded text is the earlier save confirmation, so Delete on the focused grid asked
    // nothing.
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 1);
    QTest::keyClick(f.gridFormas, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    QTest::keyClick(f.edNome, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QTest::keyClick(f.edPesquisa, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

void TestFormFPaga::pesquisaPorNomeECodigo()
{
    InserirForma(1, QStringLiteral("DINHEIRO"));
    InserirForma(2, QStringLiteral("CHEQUE"));
    InserirForma(3, QStringLiteral("CARTAO 2 VIAS"));
    InserirForma(12, QStringLiteral("CREDIARIO"));
    TFormFPaga f;
    f.show();
    // The spy is created after show(), so the opening load is not counted and the totals below
    // cover searches only.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("2"));
    // The reload is awaited, not assumed to have finished when the key click returns. Later steps
    // make several edits in a row and expect the count to rise by just one.
    QTRY_COMPARE(recargas.count(), 1);
    // "2" finds CHEQUE by its code and CARTAO 2 VIAS by its name. CREDIARIO, code 12, must stay
    // out: a number matches a whole code and not part of one.
    QCOMPARE(ColunaDaLista(f, 0), (QStringList{QStringLiteral("03"), QStringLiteral("02")}));
    f.edPesquisa->clear();
    QTest::keyClicks(f.edPesquisa, QStringLiteral("cre"));
    QTRY_COMPARE(recargas.count(), 2);
    QCOMPARE(ColunaDaLista(f, 0), QStringList{QStringLiteral("12")});
    // Nothing found: new mode with the next code.
    QTest::keyClicks(f.edPesquisa, QStringLiteral("zzz"));
    QTRY_COMPARE(recargas.count(), 3);
    QVERIFY(f.ModoNovo());
    // The next code comes from the whole table and not from the filtered list: the highest stored
    // code is 12, so 13 is suggested even with no rows showing.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("13"));
}

void TestFormFPaga::exclusao()
{
    InserirForma(1, QStringLiteral("DINHEIRO"));
    const int pix = InserirForma(4, QStringLiteral("PIX"));
    TFormFPaga f;
    f.show();
    // By name the order is DINHEIRO, PIX, so row 1 is PIX.
    AbrirLinha(f.gridFormas, 1);
    QCOMPARE(f.Id(), pix);
    // The queued "No" is used up by the first question. The second click finds no queued answer,
    // and the default reply accepts the deletion.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente esta forma de pagamento?")});
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 2);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 1);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("01"));
    // Deleting the last one leaves the editor in new mode.
    Executar(QStringLiteral("DELETE FROM FORMAPAGA"));
    InserirForma(5, QStringLiteral("VALE"));
    Clicar(f.btnAtualizar);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("05"));
    Clicar(f.btnExcluir);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("01"));
}

void TestFormFPaga::exclusaoRecusada_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("vinculo"); // ":ID" stands for the form's key
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("forma 01") << 1 << QString()
                              << QStringLiteral("A forma 01 - Dinheiro é reservada pelo sistema e não pode ser excluída.");
    // Services refer to a form by its key, through FORMAPAGA_ID.
    QTest::newRow("atendimentos") << 4 << QStringLiteral("INSERT INTO ATENDIMENTO (ID, FORMAPAGA_ID) VALUES (1, :ID)")
                                  << QStringLiteral("Esta forma de pagamento está vinculada a atendimentos e não pode ser excluída.");
    // Titles have no key to the form. The link is the two-digit code that starts DUPLICATA, so
    // "04-000123" belongs to code 4.
    QTest::newRow("títulos") << 4
                             << QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (1, '04-000123', 1, 10)")
                             << QStringLiteral("Esta forma de pagamento possui títulos registrados e não pode ser excluída.");
}

void TestFormFPaga::exclusaoRecusada()
{
    QFETCH(int, codigo);
    QFETCH(QString, vinculo);
    QFETCH(QString, mensagem);
    // Titles of other forms and manual entries ("CC-") never block.
    Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (2, '40-000001', 1, 10)"));
    Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR) VALUES (3, 'CC-4', 1, 10)"));
    const int id = InserirForma(codigo, QStringLiteral("FORMA"));
    // Checked before the link is inserted. For code 4 the reason must be empty, which shows that
    // the two titles above do not count. For code 1 the refusal is already there, since it depends
    // on the code alone.
    QCOMPARE(MotivoBloqueioExclusaoFormaPagamento(Conexao(), id, codigo),
             codigo == 1 ? mensagem : QString());
    // The key is known only at run time, so it is put into the SQL text here. The titles row has
    // no ":ID" and runs unchanged.
    if (!vinculo.isEmpty())
        Executar(QString(vinculo).replace(QLatin1String(":ID"), QString::number(id)));
    TFormFPaga f;
    f.show();
    QCOMPARE(f.Id(), id);
    // The button is off for 01; the deletion itself refuses all three.
    QCOMPARE(f.btnExcluir->isEnabled(), codigo != 1);
    // A click on a disabled button does nothing, so for 01 the handler is called directly to reach
    // the refusal behind it.
    if (codigo != 1)
        Clicar(f.btnExcluir);
    else
        f.btnExcluirClick();
    // The list holds the refusal and nothing else, so the user is not asked to confirm a deletion
    // that cannot happen.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 1);
    // The same rule is tried without the form: the function itself must throw RecusaCadastro with
    // the same text and leave the row in place.
    try {
        ExcluirFormaPagamento(Conexao(), id, codigo);
        QFAIL("a exclusão deveria ser recusada");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), mensagem);
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 1);
}

void TestFormFPaga::excluidaPorOutroTerminalNaoSalva()
{
    InserirForma(2, QStringLiteral("CHEQUE"));
    TFormFPaga f;
    f.show();
    // The row disappears while the form still holds its key. The save must report that and not
    // insert the form again, hence the final count of 0.
    Executar(QStringLiteral("DELETE FROM FORMAPAGA"));
    Digitar(f.edNome, QStringLiteral("CHEQUES"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar a forma de pagamento.\n"
                                                             "A forma de pagamento selecionada não foi encontrada.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    // The edit stays pending after the failure, so what the user typed is not treated as saved.
    QVERIFY(f.Alterado());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA")), 0);
}

void TestFormFPaga::doisTerminaisNoMesmoCodigo()
{
    // A second connection to the same database file plays the other terminal.
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    QVERIFY(b.Db().isOpen());
    InserirForma(1, QStringLiteral("DINHEIRO"));
    TFormFPaga f;
    f.show();
    Clicar(f.btnNovo);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("02"));
    Digitar(f.edNome, QStringLiteral("DA TELA"));
    // The screen's save runs in a transaction begun before terminal B stored
    // the code 02: the unique key refuses the second.
    DentroDeTransacao(Conexao(), [&] {
        // Key 0 asks for a new row. Terminal B stores code 2 after the form had already suggested
        // 02 to its own user.
        GravarFormaPagamento(b.Db(), 0, 2, QStringLiteral("DO TERMINAL B"), QStringLiteral("N"));
        Clicar(f.btnSalvar);
    });
    // The database's refusal must reach the user as the same message, with the same focus on the
    // code, as the ordinary duplicate check.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Este código já está sendo usado por outra forma de pagamento.")});
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE CD = 2")), 1);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM FORMAPAGA WHERE CD = 2")).toString(), QStringLiteral("DO TERMINAL B"));

    // And the rule alone, terminal B second.
    DentroDeTransacao(b.Db(), [&] {
        GravarFormaPagamento(Conexao(), 0, 3, QStringLiteral("A"), QStringLiteral("S"));
        try {
            GravarFormaPagamento(b.Db(), 0, 3, QStringLiteral("B"), QStringLiteral("S"));
            QFAIL("o segundo código 03 deveria ser recusado");
        } catch (const RecusaCadastro& r) {
            QCOMPARE(r.Mensagem(), QStringLiteral("Este código já está sendo usado por outra forma de pagamento."));
        }
    });
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE CD = 3")), 1);
}

void TestFormFPaga::atualizarListaVaziaMantemEditor()
{
    const int id = InserirForma(2, QStringLiteral("CHEQUE"));
    TFormFPaga f;
    f.show();
    Executar(QStringLiteral("UPDATE FORMAPAGA SET NOME = 'CHEQUE PRE' WHERE ID = ?"), {id});
    // With no pending edits, a refresh also reloads the open record, which is how the name changed
    // by SQL reaches the editor.
    Clicar(f.btnAtualizar);
    QCOMPARE(f.edNome->text(), QStringLiteral("CHEQUE PRE"));
    Executar(QStringLiteral("DELETE FROM FORMAPAGA"));
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Lista()->Linhas(), 0);
    // Refreshing into an empty list keeps the last record and its key in the editor. This differs
    // from a search that finds nothing, which switches to new mode.
    QCOMPARE(f.edNome->text(), QStringLiteral("CHEQUE PRE"));
    QCOMPARE(f.Id(), id);
}

void TestFormFPaga::descarteAoFechar()
{
    InserirForma(2, QStringLiteral("CHEQUE"));
    TFormFPaga f;
    f.show();
    Digitar(f.edNome, QStringLiteral("CHEQUES"));
    // "No" declines to discard, so Esc must leave the window open with the typed text intact. The
    // Enter below then saves that same text.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    QTest::keyClick(f.edNome, Qt::Key_Escape);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QVERIFY(f.isVisible());
    // Enter in a field presses "Salvar" (the default button).
    QTest::keyClick(f.edNome, Qt::Key_Return);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM FORMAPAGA")).toString(), QStringLiteral("CHEQUES"));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because a Q_OBJECT class declared in a .cpp needs its generated code in the same translation
// unit.
QTEST_MAIN(TestFormFPaga)
#include "test_formfpaga.moc"
