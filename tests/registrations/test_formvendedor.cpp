// The professionals registration, driven as a user drives it: typing into its
// edits, clicking its buttons and pressing its keys, with the rows of
// VENDEDOR checked afterwards.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/relogio.h"
#include "registrations/formvendedor.h"
#include "registrations/vendedores.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// Seeds VENDEDOR through SQL, shows the form, works its widgets and then compares widgets,
// recorded dialogs and stored rows. Qt Test calls init and cleanup around each test and each data
// row, so a test starts with no professionals of its own and adds the ones it needs. A slot ending
// in _data fills the table that its namesake reads with QFETCH. Rows must exist before the form
// opens or its list reloads, because the editor takes its first record from that list.
class TestFormVendedor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoPrimeiroPorNome();
    void abreEmModoNovoSemProfissionais();
    void novoProfissionalGravaLinha();
    void validacao_data();
    void validacao();
    void codigoTravadoAposSalvar();
    void valoresDigitadosComoMostrados();
    void valoresVaziosGravamZero();
    void admissaoSemData();
    void intervaloDaAgenda_data();
    void intervaloDaAgenda();
    void pesquisa_data();
    void pesquisa();
    void listaVaziaDeixaModoNovo();
    void exclusaoApagaELevaAoPrimeiro();
    void exclusaoCanceladaNadaMuda();
    void exclusaoRecusadaComVinculos_data();
    void exclusaoRecusadaComVinculos();
    void excluidoPorOutroTerminalNaoSalva();
    void doisTerminaisNoMesmoCodigo();
    void atalhosDoTeclado();
    void descarteAoFechar();
    void atualizarListaLocalizaRegistro();

private:
    // Owns the environment of the running test: filled by init, emptied by cleanup, null in
    // between. Dialogos holds the messages shown so far and the answers prepared for questions,
    // Banco the database file.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Stores a professional directly, bypassing the form and its checks, and returns the new ID.
// Columns it does not name, such as SALARIO or ADMISSAO, stay empty, and several tests rely on
// that.
int InserirVendedor(int codigo, const QString& nome, const QString& fone = QString())
{
    // ID and CODIGO are separate keys: the ID finds the row in later statements and in f.Id(),
    // while CODIGO is the number the user sees and types.
    const int id = ProximoId(QStringLiteral("VENDEDOR"));
    Executar(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME, FONE) VALUES (?, ?, ?, ?)"), {id, codigo, nome, fone});
    return id;
}

} // namespace

using namespace ApoioCadastro;

void TestFormVendedor::init()
{
    // This fixed moment is the "today" of the tests. The date edit is compared with 17 December
    // 2026 where no admission date is stored, so a change here must be carried over to those
    // comparisons.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

void TestFormVendedor::cleanup()
{
    // The form is a local object of the test, so it is already destroyed here, even after a failed
    // check returned early. The environment has to outlive it because the form works on its
    // database.
    FAmbiente.reset();
}

void TestFormVendedor::abreNoPrimeiroPorNome()
{
    // BRUNO goes in first, so finding ANA at the top shows that the list does not simply follow
    // the order of insertion.
    InserirVendedor(7, QStringLiteral("BRUNO"), QStringLiteral("1199"));
    const int ana = InserirVendedor(3, QStringLiteral("ANA"), QStringLiteral("1188"));
    TFormVendedor f;
    f.show();
    QCOMPARE(f.objectName(), QStringLiteral("TFormVendedor"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Profissionais e vendedores"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Profissionais e vendedores"));
    QCOMPARE(f.lblSubtitulo->text(),
             QStringLiteral("Cadastre dados pessoais, agenda, remuneração e materiais sob responsabilidade"));
    QCOMPARE(f.btnFechar->text(), QStringLiteral("×"));
    QCOMPARE(f.btnNovo->text(), QStringLiteral("Novo"));
    QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Esc"));
    QCOMPARE(f.edPesquisa->placeholderText(), QStringLiteral("Nome ou código do profissional"));
    QCOMPARE(f.gridVendedores->objectName(), QStringLiteral("gridVendedores"));
    QCOMPARE(f.gridVendedores->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CÓD."));
    QCOMPARE(f.gridVendedores->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("PROFISSIONAL"));
    QCOMPARE(f.gridVendedores->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("TELEFONE"));
    // The list pads codes to six digits just as the edit does: 3 is shown as 000003.
    QCOMPARE(f.Lista()->Texto(0, 0), QStringLiteral("000003"));
    QCOMPARE(ColunaDaLista(f, 1), (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO")}));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("2 profissionais exibidos. Duplo clique ou Enter para editar."));

    QCOMPARE(f.Id(), ana);
    QCOMPARE(f.Codigo(), 3);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000003"));
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando ANA"));
    // Loading a record fills the edits without counting as a change, so there is nothing to save
    // yet; deleting is possible because a stored record is open.
    QVERIFY(!f.btnSalvar->isEnabled());
    QVERIFY(f.btnExcluir->isEnabled());
    // Asks the form for its own focus child instead of calling hasFocus on the edit, which would
    // also need the window to be active on the desktop running the test.
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));

    // A change enables "Salvar" and follows in the mode label.
    Digitar(f.edNome, QStringLiteral("ANA PAULA"));
    QVERIFY(f.Alterado());
    QVERIFY(f.btnSalvar->isEnabled());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando ANA PAULA"));
    // With the name emptied, the mode label falls back to the padded code, so the record can still
    // be told apart.
    Digitar(f.edNome, QString());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Profissional 000003"));
}

void TestFormVendedor::abreEmModoNovoSemProfissionais()
{
    TFormVendedor f;
    f.show();
    // With no row to load, the form goes straight to new mode. It suggests code 1, leaves the code
    // open for typing and keeps both buttons off: nothing is stored to delete and nothing typed to
    // save.
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    QVERIFY(!f.edCodigo->isReadOnly());
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo profissional"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum profissional encontrado."));
    QVERIFY(!f.btnExcluir->isEnabled());
    QVERIFY(!f.btnSalvar->isEnabled());
    QCOMPARE(f.cbAgenda->currentText(), QStringLiteral("A cada hora"));
    QVERIFY(!f.chkAdmissao->isChecked());
    // The date edit holds today's date although the box is unticked; the box, not the date shown,
    // says whether there is an admission date.
    QCOMPARE(f.dtAdmissao->date(), QDate(2026, 12, 17));
}

void TestFormVendedor::novoProfissionalGravaLinha()
{
    InserirVendedor(4, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    Clicar(f.btnNovo);
    QVERIFY(f.ModoNovo());
    // The suggestion is one above the highest code in use: 4 is taken, so 5 is offered.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000005"));
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    // The suggested code and the cleared edits are the form's own doing and must not count as a
    // change by the user.
    QVERIFY(!f.Alterado());

    // The edit turns letters to upper case as they are typed but keeps the outer blanks. The row
    // read back below holds the name without them, so trimming belongs to the save and not to the
    // edit.
    QTest::keyClicks(f.edNome, QStringLiteral("  carla souza  "));
    QCOMPARE(f.edNome->text(), QStringLiteral("  CARLA SOUZA  "));
    Digitar(f.edEndereco, QStringLiteral("rua a, 10"));
    Digitar(f.edCidade, QStringLiteral("campinas"));
    Digitar(f.edEstado, QStringLiteral("sp"));
    Digitar(f.edCEP, QStringLiteral("13000-000"));
    Digitar(f.edCPF, QStringLiteral("123.456.789-00"));
    Digitar(f.edRG, QStringLiteral("12.345.678-9"));
    Digitar(f.edTelefone, QStringLiteral("(19)99999-0000"));
    Clicar(f.chkAdmissao);
    QVERIFY(f.dtAdmissao->isEnabled());
    // Set after the click on the box, which is what enables the date edit.
    f.dtAdmissao->setDate(QDate(2024, 3, 5));
    Digitar(f.edSalario, QStringLiteral("1500,50"));
    Digitar(f.edAluguel, QStringLiteral("35,5"));
    f.cbAgenda->setCurrentIndex(1);
    f.memMateriais->setFocus();
    // The materials memo keeps case and outer blanks, unlike the name, and " tesoura " is expected
    // back unchanged.
    QTest::keyClicks(f.memMateriais, QStringLiteral(" tesoura "));
    QVERIFY(f.btnSalvar->isEnabled());
    Clicar(f.btnSalvar);

    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Profissional salvo com sucesso.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Informação"));
    // Some columns are named differently from the edits that feed them: CPF is stored in CNPJ, RG
    // in ESTADUAL, the default value in VALOR and the materials total in ALUGUEL. The indexes used
    // below follow the order of this select, so a new column belongs at its end.
    QSqlQuery q = Executar(QStringLiteral("SELECT ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CNPJ, ESTADUAL, CEP, FONE, "
                                          "ADMISSAO, SALARIO, VALOR, ALUGUEL, MATERIAIS, TIPOAGENDA FROM VENDEDOR "
                                          "WHERE CODIGO = 5"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), f.Id());
    QCOMPARE(q.value(2).toString(), QStringLiteral("CARLA SOUZA"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("RUA A, 10"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("CAMPINAS"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("SP"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("123.456.789-00"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("12.345.678-9"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("13000-000"));
    QCOMPARE(q.value(9).toString(), QStringLiteral("(19)99999-0000"));
    QCOMPARE(q.value(10).toDate(), QDate(2024, 3, 5));
    QCOMPARE(Dinheiro::DeVariant(q.value(11)), D("1500.5"));
    QCOMPARE(Dinheiro::DeVariant(q.value(12)), Dinheiro());
    // Checked apart from the amount: an edit left empty has to be written as 0 and must not leave
    // the column NULL.
    QVERIFY(!q.value(12).isNull());
    QCOMPARE(Dinheiro::DeVariant(q.value(13)), D("35.5"));
    QCOMPARE(q.value(14).toString(), QStringLiteral(" tesoura "));
    QCOMPARE(q.value(15).toInt(), 1);
    // Releases the select while q is still in scope, so that no open result remains on the
    // connection during the later steps.
    q.finish();

    // Loaded again as stored: code locked, money shown with two decimals.
    QVERIFY(!f.ModoNovo());
    QVERIFY(!f.Alterado());
    QVERIFY(f.edCodigo->isReadOnly());
    QCOMPARE(f.edSalario->text(), QStringLiteral("1500,50"));
    QCOMPARE(f.edValorPadrao->text(), QStringLiteral("0,00"));
    QCOMPARE(f.edAluguel->text(), QStringLiteral("35,50"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Editando CARLA SOUZA"));
    QCOMPARE(f.Lista()->Linhas(), 2);
    // The save reloads the list and puts the current row on the record just stored, here CARLA
    // SOUZA below ANA, not on the first row.
    QCOMPARE(f.Lista()->IdDaLinha(f.gridVendedores->currentIndex().row()), f.Id());
}

// Each row fills five edits and gives the one message expected and the edit that must get the
// focus. Two rows carry two faults to fix the order of the checks: an empty code is reported
// before an empty name, and salary "abc" before default value "x".
void TestFormVendedor::validacao_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("salario");
    QTest::addColumn<QString>("valorPadrao");
    QTest::addColumn<QString>("aluguel");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");

    const QString ok = QStringLiteral("CARLA");
    QTest::newRow("código vazio, antes do nome") << QString() << QString() << QString() << QString() << QString()
                                                  << QStringLiteral("Informe um código válido.") << QStringLiteral("edCodigo");
    // "000" consists of digits but comes to 0, which is refused just like an empty code.
    QTest::newRow("código zero") << QStringLiteral("000") << ok << QString() << QString() << QString()
                                 << QStringLiteral("Informe um código válido.") << QStringLiteral("edCodigo");
    // Code 9 belongs to JOSE, whom validacao stores before it opens the form. The other rows that
    // must get past the code check use 10, which is free.
    QTest::newRow("código de outro profissional")
        << QStringLiteral("9") << ok << QString() << QString() << QString()
        << QStringLiteral("Este código já está sendo usado por outro profissional.") << QStringLiteral("edCodigo");
    // Three blanks count as an empty name, because the name is judged without its outer blanks.
    QTest::newRow("nome vazio") << QStringLiteral("10") << QStringLiteral("   ") << QString() << QString() << QString()
                                << QStringLiteral("Informe o nome do profissional.") << QStringLiteral("edNome");
    QTest::newRow("salário com R$") << QStringLiteral("10") << ok << QStringLiteral("R$ 10") << QString() << QString()
                                    << QStringLiteral("Informe um salário válido.") << QStringLiteral("edSalario");
    QTest::newRow("salário texto") << QStringLiteral("10") << ok << QStringLiteral("abc") << QStringLiteral("x")
                                   << QString() << QStringLiteral("Informe um salário válido.") << QStringLiteral("edSalario");
    // The salary 10 is valid, so checking goes on to the default value, where two separators of
    // the same kind cannot be read as an amount.
    QTest::newRow("valor padrão com dois pontos")
        << QStringLiteral("10") << ok << QStringLiteral("10") << QStringLiteral("1,500,000") << QString()
        << QStringLiteral("Informe um valor padrão válido.") << QStringLiteral("edValorPadrao");
    QTest::newRow("total de materiais com %")
        << QStringLiteral("10") << ok << QString() << QString() << QStringLiteral("5%")
        << QStringLiteral("Informe um total de materiais válido.") << QStringLiteral("edAluguel");
}

void TestFormVendedor::validacao()
{
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, salario);
    QFETCH(QString, valorPadrao);
    QFETCH(QString, aluguel);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);

    // Makes code 9 taken and gives the count of 1 that must be unchanged after the refusal.
    InserirVendedor(9, QStringLiteral("JOSE"));
    TFormVendedor f;
    f.show();
    Clicar(f.btnNovo);
    // Digitar replaces what the edit holds, so an empty codigo removes the suggested code and
    // leads to the first message.
    Digitar(f.edCodigo, codigo);
    Digitar(f.edNome, nome);
    Digitar(f.edSalario, salario);
    Digitar(f.edValorPadrao, valorPadrao);
    Digitar(f.edAluguel, aluguel);
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    // Compared by object name because the data row can carry the expected edit only as text.
    QCOMPARE(f.focusWidget()->objectName(), foco);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 1);
    // A refused save leaves the form as it was, still new and still altered, so the user can
    // correct the field and save again.
    QVERIFY(f.ModoNovo());
    QVERIFY(f.Alterado());
}

void TestFormVendedor::codigoTravadoAposSalvar()
{
    TFormVendedor f;
    f.show();
    // The empty table has opened the form in new mode, so the code can be typed without a click on
    // "Novo".
    Digitar(f.edCodigo, QStringLiteral("42"));
    Digitar(f.edNome, QStringLiteral("DANI"));
    Clicar(f.btnSalvar);
    // Read after the save, because a new record receives its ID only when it is stored.
    const int id = f.Id();
    QVERIFY(id > 0);
    QCOMPARE(Contar(QStringLiteral("SELECT CODIGO FROM VENDEDOR WHERE ID = ?"), {id}), 42);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000042"));
    QVERIFY(f.edCodigo->isReadOnly());

    // Typing into the locked code changes nothing; later saves keep it.
    f.edCodigo->setFocus();
    // With the whole text selected, an accepted 7 would replace 000042 entirely, so the comparison
    // that follows really tests the lock.
    f.edCodigo->selectAll();
    QTest::keyClicks(f.edCodigo, QStringLiteral("7"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000042"));
    Digitar(f.edNome, QStringLiteral("DANIELA"));
    Clicar(f.btnSalvar);
    QCOMPARE(Contar(QStringLiteral("SELECT CODIGO FROM VENDEDOR WHERE ID = ?"), {id}), 42);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM VENDEDOR WHERE ID = ?"), {id}).toString(), QStringLiteral("DANIELA"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 1);
}

// Amounts typed key by key as the program shows them ("1.800,00"), or with
// a point as the decimal sign: each field keeps what was typed and the
// save reads it.
void TestFormVendedor::valoresDigitadosComoMostrados()
{
    TFormVendedor f;
    f.show();
    Digitar(f.edNome, QStringLiteral("EVA"));
    Digitar(f.edSalario, QStringLiteral("1.800,00"));
    QCOMPARE(f.edSalario->text(), QStringLiteral("1.800,00"));
    Digitar(f.edValorPadrao, QStringLiteral("2.25"));
    QCOMPARE(f.edValorPadrao->text(), QStringLiteral("2.25"));
    Digitar(f.edAluguel, QStringLiteral("3."));
    QCOMPARE(f.edAluguel->text(), QStringLiteral("3."));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Profissional salvo com sucesso.")});
    // The point is read according to the text around it: in "1.800,00" it groups thousands and
    // gives 1800, in "2.25" it is the decimal sign, and in "3." nothing follows it, which gives 3.
    QCOMPARE(Numero(QStringLiteral("SELECT SALARIO FROM VENDEDOR")), D("1800"));
    QCOMPARE(Numero(QStringLiteral("SELECT VALOR FROM VENDEDOR")), D("2.25"));
    QCOMPARE(Numero(QStringLiteral("SELECT ALUGUEL FROM VENDEDOR")), D("3"));
}

void TestFormVendedor::valoresVaziosGravamZero()
{
    // Empty columns load as empty edits.
    InserirVendedor(1, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    QCOMPARE(f.edSalario->text(), QString());
    QCOMPARE(f.edValorPadrao->text(), QString());
    QCOMPARE(f.edAluguel->text(), QString());
    // Saved with empty edits they hold 0 and show "0,00" from then on.
    Digitar(f.edCidade, QStringLiteral("SANTOS"));
    Clicar(f.btnSalvar);
    QSqlQuery q = Executar(QStringLiteral("SELECT SALARIO, VALOR, ALUGUEL FROM VENDEDOR"));
    QVERIFY(q.next());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!q.value(i).isNull());
        QCOMPARE(Dinheiro::DeVariant(q.value(i)), Dinheiro());
    }
    q.finish();
    QCOMPARE(f.edSalario->text(), QStringLiteral("0,00"));
    QCOMPARE(f.edValorPadrao->text(), QStringLiteral("0,00"));
    QCOMPARE(f.edAluguel->text(), QStringLiteral("0,00"));
}

void TestFormVendedor::admissaoSemData()
{
    const int id = InserirVendedor(1, QStringLiteral("ANA"));
    // Written by SQL before the form exists, so that ANA, the only row, is opened with a date and
    // the box ticked.
    Executar(QStringLiteral("UPDATE VENDEDOR SET ADMISSAO = ? WHERE ID = ?"), {QDate(2020, 1, 2), id});
    TFormVendedor f;
    f.show();
    QVERIFY(f.chkAdmissao->isChecked());
    QCOMPARE(f.dtAdmissao->date(), QDate(2020, 1, 2));
    // Unticked: no date is stored.
    Clicar(f.chkAdmissao);
    QVERIFY(f.Alterado());
    Clicar(f.btnSalvar);
    QVERIFY(ValorUnico(QStringLiteral("SELECT ADMISSAO FROM VENDEDOR")).isNull());
    // Loading an empty date shows today, unticked.
    QVERIFY(!f.chkAdmissao->isChecked());
    // The date of 2020 does not linger in the disabled edit: once saved, the record is loaded
    // again and the empty column brings back the fixed today.
    QCOMPARE(f.dtAdmissao->date(), QDate(2026, 12, 17));
    QVERIFY(!f.dtAdmissao->isEnabled());
}

// Pairs the stored interval with the text shown and the value written back. Of the values tried, 1
// alone means 30 minutes; 2 has no entry of its own, is shown as hourly and becomes 0 with the
// next save. The stored column is a QVariant so that a row can also stand for NULL.
void TestFormVendedor::intervaloDaAgenda_data()
{
    QTest::addColumn<QVariant>("armazenado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<int>("gravado");
    // A variant with the type int but no value, which is bound as NULL.
    QTest::newRow("vazio") << QVariant(QMetaType::fromType<int>()) << QStringLiteral("A cada hora") << 0;
    QTest::newRow("0") << QVariant(0) << QStringLiteral("A cada hora") << 0;
    QTest::newRow("1") << QVariant(1) << QStringLiteral("A cada 30 minutos") << 1;
    QTest::newRow("2") << QVariant(2) << QStringLiteral("A cada hora") << 0;
}

void TestFormVendedor::intervaloDaAgenda()
{
    QFETCH(QVariant, armazenado);
    QFETCH(QString, mostrado);
    QFETCH(int, gravado);
    const int id = InserirVendedor(1, QStringLiteral("ANA"));
    Executar(QStringLiteral("UPDATE VENDEDOR SET TIPOAGENDA = ? WHERE ID = ?"), {armazenado, id});
    TFormVendedor f;
    f.show();
    QCOMPARE(f.cbAgenda->currentText(), mostrado);
    // Showing an unknown or empty interval as hourly is not a change by the user; the stored value
    // is replaced only when something else is edited and saved.
    QVERIFY(!f.Alterado());
    Digitar(f.edCidade, QStringLiteral("X"));
    Clicar(f.btnSalvar);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT TIPOAGENDA FROM VENDEDOR")).toInt(), gravado);
}

// A text that is a number is looked up in the names and also as a code: "12" finds ANA 12 and BIA
// 12A by name and ZECA, whose code is 12. "12A" is no number, so only the name BIA 12A matches.
// The expected names stand in list order.
void TestFormVendedor::pesquisa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nomes");
    QTest::newRow("número: nomes e código") << QStringLiteral("12") << QStringList{QStringLiteral("ANA 12"), QStringLiteral("BIA 12A"), QStringLiteral("ZECA")};
    QTest::newRow("texto com número: só nomes") << QStringLiteral("12A") << QStringList{QStringLiteral("BIA 12A")};
    QTest::newRow("sem distinguir maiúsculas") << QStringLiteral("zec") << QStringList{QStringLiteral("ZECA")};
}

void TestFormVendedor::pesquisa()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, nomes);
    // ZECA has code 12 but no digits in the name, so only the search by code can find him. CAIO
    // matches none of the texts and must never appear.
    InserirVendedor(12, QStringLiteral("ZECA"));
    InserirVendedor(1, QStringLiteral("ANA 12"));
    InserirVendedor(2, QStringLiteral("BIA 12A"));
    InserirVendedor(3, QStringLiteral("CAIO"));
    TFormVendedor f;
    f.show();
    // Created after show, so that the load made on opening is not counted.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, texto);
    // Typing alone reloads nothing, because the search waits for a timer. QTRY_COMPARE keeps
    // events running until the reload arrives or the time limit passes.
    QCOMPARE(recargas.count(), 0);
    QTRY_COMPARE(recargas.count(), 1);
    QCOMPARE(ColunaDaLista(f, 1), nomes);
    // The first match is also opened in the editor, so the search changes the current record and
    // not just the list.
    QCOMPARE(f.edNome->text(), nomes.first());
    // The wording stays plural for a single match: "zec" gives "1 profissionais exibidos".
    QCOMPARE(f.lblListaResumo->text(),
             QStringLiteral("%1 profissionais exibidos. Duplo clique ou Enter para editar.").arg(nomes.size()));
}

void TestFormVendedor::listaVaziaDeixaModoNovo()
{
    InserirVendedor(8, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    // A search that finds nothing clears into new mode with a suggested code.
    QSignalSpy recargas(&f, &CadastroListaEditor::ListaCarregada);
    QTest::keyClicks(f.edPesquisa, QStringLiteral("xyz"));
    QTRY_COMPARE(recargas.count(), 1);
    QVERIFY(f.ModoNovo());
    // ANA has code 8 and is hidden by the search, yet 9 is suggested: the next code comes from the
    // table and not from the rows listed.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000009"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum profissional encontrado."));

    // Deleting the last row does the same.
    f.edPesquisa->clear();
    // The spy goes on counting from the first search, so the reload with the cleared text is the
    // second one.
    QTRY_COMPARE(recargas.count(), 2);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 0);
    QVERIFY(f.ModoNovo());
    // With the table now empty, numbering starts again at 1, although code 8 was in use a moment
    // ago.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
    QCOMPARE(f.lblModo->text(), QStringLiteral("Novo profissional"));
}

void TestFormVendedor::exclusaoApagaELevaAoPrimeiro()
{
    InserirVendedor(1, QStringLiteral("ANA"));
    const int bia = InserirVendedor(2, QStringLiteral("BIA"));
    const int caio = InserirVendedor(3, QStringLiteral("CAIO"));
    TFormVendedor f;
    f.show();
    // Rows count from 0, so 2 is CAIO, the last by name. Starting away from the top makes the jump
    // to ANA after the deletion visible.
    AbrirLinha(f.gridVendedores, 2);
    QCOMPARE(f.Id(), caio);
    // The answer must be prepared before the click, because the question is asked and answered
    // while the click is being handled.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Deseja excluir definitivamente o profissional selecionado?")});
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Confirmação"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE ID = ?"), {caio}), 0);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));
    QCOMPARE(f.Lista()->Linhas(), 2);
    QVERIFY(bia > 0);
}

void TestFormVendedor::exclusaoCanceladaNadaMuda()
{
    InserirVendedor(1, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 1);
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA"));

    // A new record has nothing to delete: the button is off, nothing is asked.
    Clicar(f.btnNovo);
    QVERIFY(!f.btnExcluir->isEnabled());
    QTest::keyClick(f.gridVendedores, Qt::Key_Delete);
    // The one text is the question already refused above; neither the disabled button nor the Del
    // key has added another.
    QCOMPARE(FAmbiente->Dialogos->Textos().size(), 1);
}

// Each row links the professional from a different table and gives the message expected.
// AGENDAMENTO refers to the ID, the others to the code, so the two must not be swapped in a new
// row.
void TestFormVendedor::exclusaoRecusadaComVinculos_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mensagem");
    // CODIGO and ID stand for the professional's code and key.
    QTest::newRow("serviços") << QStringLiteral("INSERT INTO SERVICO (ID, CODIGO, SERVICO) VALUES (1, :CODIGO, 'S1')")
                              << QStringLiteral("Este profissional possui serviços registrados e não pode ser excluído.");
    QTest::newRow("vendas") << QStringLiteral("INSERT INTO FATURA (ID, NOTA, VENDEDOR) VALUES (1, 10, :CODIGO)")
                            << QStringLiteral("Este profissional possui vendas registradas e não pode ser excluído.");
    // The message shows the number from the MESA column padded to four digits, so 12 appears as
    // 0012.
    QTest::newRow("comanda aberta") << QStringLiteral("INSERT INTO CABMESA (ID, VENDEDOR, MESA) VALUES (1, :CODIGO, 12)")
                                    << QStringLiteral("Este profissional está lançado na comanda 0012, ainda aberta, e não pode ser excluído.");
    // Here the professional is in FUNC, while CODIGO holds the item's own code. One item is enough
    // to block the deletion, even without a CABMESA row naming the professional.
    QTest::newRow("item de comanda") << QStringLiteral("INSERT INTO MESA (ID, CODIGO, MESA, FUNC) VALUES (1, 'P1', 7, :CODIGO)")
                                     << QStringLiteral("Este profissional está lançado na comanda 0007, ainda aberta, e não pode ser excluído.");
    QTest::newRow("vales") << QStringLiteral("INSERT INTO VALES (ID, CODIGO, HISTORICO) VALUES (1, :CODIGO, 'VALE')")
                           << QStringLiteral("Este profissional possui lançamentos de débito e crédito e não pode ser excluído.");
    QTest::newRow("agendamentos") << QStringLiteral("INSERT INTO AGENDAMENTO (FUNCIONARIO_ID, CLIENTE_NOME) VALUES (:ID, 'X')")
                                  << QStringLiteral("Este profissional possui agendamentos e não pode ser excluído.");
    // The message names the client who refers to the professional, so MARIA comes from the
    // inserted row.
    QTest::newRow("cliente") << QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, VEDEDOR) VALUES (1, 1, 'MARIA', :CODIGO)")
                             << QStringLiteral("Este profissional é o profissional preferido do cliente MARIA e não pode ser excluído.");
}

void TestFormVendedor::exclusaoRecusadaComVinculos()
{
    // Puts the values into the text of the statement. The sql is taken by value, so the fetched
    // original keeps its marks and can be used for a second professional; a mark that a row does
    // not use is simply not found.
    auto vincular = [](QString sql, int codigo, int id) {
        Executar(sql.replace(QLatin1String(":CODIGO"), QString::number(codigo)).replace(QLatin1String(":ID"), QString::number(id)));
    };
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    // Another professional's rows never block this one.
    const int outro = InserirVendedor(30, QStringLiteral("ZILDA"));
    vincular(sql, 30, outro);
    const int id = InserirVendedor(25, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    // ANA sorts before ZILDA, so the form opens on the professional to be deleted without a row
    // being chosen.
    QCOMPARE(f.Id(), id);
    QCOMPARE(MotivoBloqueioExclusaoVendedor(Conexao(), id), QString());
    // The data row's statement runs a second time below with the same fixed keys, such as ID 1, so
    // ZILDA's link has to go first. Clearing the seven tables covers each data row, whichever
    // table it uses.
    Executar(QStringLiteral("DELETE FROM SERVICO"));
    Executar(QStringLiteral("DELETE FROM FATURA"));
    Executar(QStringLiteral("DELETE FROM CABMESA"));
    Executar(QStringLiteral("DELETE FROM MESA"));
    Executar(QStringLiteral("DELETE FROM VALES"));
    Executar(QStringLiteral("DELETE FROM AGENDAMENTO"));
    Executar(QStringLiteral("DELETE FROM CLIENTES"));
    vincular(sql, 25, id);

    Clicar(f.btnExcluir);
    // The refusal is the only dialog: the links are checked before the user is asked to confirm.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Aviso"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE ID = ?"), {id}), 1);
    QCOMPARE(f.Id(), id);

    // The rule refuses inside its own transaction too.
    try {
        // Calls the deletion directly, without the form's check in front of it. QFAIL is reached
        // only if no refusal is thrown, and it then ends the test.
        ExcluirVendedor(Conexao(), id);
        QFAIL("a exclusão deveria ser recusada");
    } catch (const RecusaCadastro& r) {
        QCOMPARE(r.Mensagem(), mensagem);
    }
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE ID = ?"), {id}), 1);
}

void TestFormVendedor::excluidoPorOutroTerminalNaoSalva()
{
    InserirVendedor(1, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    // Removes the row while the form still shows it, so the form now holds an ID that no longer
    // exists.
    Executar(QStringLiteral("DELETE FROM VENDEDOR"));
    Digitar(f.edNome, QStringLiteral("ANA 2"));
    Clicar(f.btnSalvar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não foi possível salvar o profissional.\n"
                                                             "O profissional selecionado não foi encontrado.")});
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    // Saving must not turn into an insert that brings the deleted professional back under a new
    // row.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 0);
    // What was typed stays in the form after the error and still counts as unsaved.
    QVERIFY(f.Alterado());
    QCOMPARE(f.edNome->text(), QStringLiteral("ANA 2"));
}

void TestFormVendedor::doisTerminaisNoMesmoCodigo()
{
    // A second connection to the same database file, with transactions of its own, plays the other
    // terminal.
    OutroTerminal b(FAmbiente->Banco->CaminhoBanco());
    QVERIFY(b.Db().isOpen());
    DadosVendedor dados;
    dados.codigo = 5;
    dados.nome = QStringLiteral("DO TERMINAL B");

    // Terminal B's transaction began before this screen stored code 5: its
    // own check cannot see the row, the unique key refuses the second.
    DentroDeTransacao(b.Db(), [&] {
        TFormVendedor f;
        f.show();
        Digitar(f.edCodigo, QStringLiteral("5"));
        Digitar(f.edNome, QStringLiteral("DA TELA"));
        Clicar(f.btnSalvar);
        QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Profissional salvo com sucesso.")});
        try {
            // The ID 0 asks for a new row. Terminal B's transaction is still the older one here,
            // so the refusal can come only from the unique key.
            GravarVendedor(b.Db(), 0, dados);
            QFAIL("o segundo código 5 deveria ser recusado");
        } catch (const RecusaCadastro& r) {
            QCOMPARE(r.Mensagem(), QStringLiteral("Este código já está sendo usado por outro profissional."));
            // The refusal names the edit it concerns; when the screen itself is refused, in the
            // second half, the focus ends on that same edit.
            QCOMPARE(r.Campo(), QStringLiteral("edCodigo"));
        }
    });
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE CODIGO = 5")), 1);

    // The other way round: the screen's save runs in a transaction that
    // began before terminal B stored code 6; the screen shows the refusal.
    FAmbiente->Dialogos->Limpar();
    TFormVendedor f;
    f.show();
    Clicar(f.btnNovo);
    // Must come before terminal B stores its row: 5 is the highest code so far, so the screen
    // suggests the 6 that both will try to use.
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000006"));
    Digitar(f.edNome, QStringLiteral("DA TELA 2"));
    // Opened on the program's own connection, which the screen saves through. The order inside
    // matters: terminal B stores 6 after this transaction has begun, and only then is the button
    // clicked.
    DentroDeTransacao(Conexao(), [&] {
        dados.codigo = 6;
        GravarVendedor(b.Db(), 0, dados);
        Clicar(f.btnSalvar);
    });
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Este código já está sendo usado por outro profissional.")});
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edCodigo));
    QVERIFY(f.ModoNovo());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE CODIGO = 6")), 1);
    // The name tells whose row it is: the first one stored stays, and the refused save has not
    // overwritten it.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NOME FROM VENDEDOR WHERE CODIGO = 6")).toString(), QStringLiteral("DO TERMINAL B"));
}

void TestFormVendedor::atalhosDoTeclado()
{
    InserirVendedor(1, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    // Ctrl+S clicks "Salvar": nothing happens while it is disabled.
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    // No F5 and no Del.
    const int antes = f.CarregamentosLista();
    QTest::keyClick(f.edNome, Qt::Key_F5);
    QCOMPARE(f.CarregamentosLista(), antes);
    f.gridVendedores->setFocus();
    QTest::keyClick(f.gridVendedores, Qt::Key_Delete);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 1);

    // Sent to the list and not to an edit, as the shortcut has to work wherever the focus is in
    // the form.
    QTest::keyClick(f.gridVendedores, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edNome));
    QTest::keyClicks(f.edNome, QStringLiteral("BETO"));
    QTest::keyClick(f.edNome, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Profissional salvo com sucesso.")});
    // BETO was stored under the suggested code, 2 after ANA's 1, without the code being typed.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE CODIGO = 2")), 1);

    QTest::keyClicks(f.edPesquisa, QStringLiteral("abc"));
    f.edNome->setFocus();
    QTest::keyClick(f.edNome, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.edPesquisa));
    QCOMPARE(f.edPesquisa->selectedText(), QStringLiteral("abc"));
    // Stops the search that the typed "abc" has started, so that no reload comes in during the
    // last steps.
    f.tmrPesquisa->stop();

    // Nothing has changed since the save, so Esc closes the form without asking about unsaved
    // changes.
    QTest::keyClick(f.edPesquisa, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

void TestFormVendedor::descarteAoFechar()
{
    InserirVendedor(1, QStringLiteral("ANA"));
    TFormVendedor f;
    f.show();
    Digitar(f.edCidade, QStringLiteral("RIO"));
    // Refusing to discard must cancel the closing and leave both the form and the typed city in
    // place.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnFechar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?")});
    QVERIFY(f.isVisible());
    QCOMPARE(f.edCidade->text(), QStringLiteral("RIO"));
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    // Esc leads to the same question as the close button; this time the prepared answer lets the
    // form close.
    QTest::keyClick(f.edCidade, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    // The column was never filled, so NULL shows that the discarded city did not reach the table.
    QVERIFY(ValorUnico(QStringLiteral("SELECT CIDADE FROM VENDEDOR")).isNull());
}

void TestFormVendedor::atualizarListaLocalizaRegistro()
{
    InserirVendedor(1, QStringLiteral("ANA"));
    const int bia = InserirVendedor(2, QStringLiteral("BIA"));
    TFormVendedor f;
    f.show();
    AbrirLinha(f.gridVendedores, 1);
    QCOMPARE(f.Id(), bia);
    // Changes the name behind the form's back, so the new text can reach the edit only through a
    // reload. The record is found again by its ID, which the rename leaves alone.
    Executar(QStringLiteral("UPDATE VENDEDOR SET NOME = 'BIANCA' WHERE ID = ?"), {bia});
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Id(), bia);
    QCOMPARE(f.edNome->text(), QStringLiteral("BIANCA"));
    // With the list empty, "Atualizar lista" clears into new mode.
    Executar(QStringLiteral("DELETE FROM VENDEDOR"));
    Clicar(f.btnAtualizar);
    QVERIFY(f.ModoNovo());
    QCOMPARE(f.edCodigo->text(), QStringLiteral("000001"));
}

// Builds the main function with a widgets application, which the form needs. The moc file is
// included after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestFormVendedor)
#include "test_formvendedor.moc"
