// The cheque register: filters, a correction, deletions (one, and every
// paid cheque at once) and the printed list, driven by typing and clicking.
#include "core/ui/modelograde.h"
#include "core/ui/mensagem.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatoriosaida.h"
#include "finance/formcontche.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {

using ApoioCadastro::Digitar;
using namespace PassosDialogos;

// Writes a cheque straight into the table, past the form, so a test can set up rows the screen has
// not seen. The account is fixed at 1234 and the due date at 20/12/2026, which the printed list is
// later checked for. Leaving out baixa binds a null QVariant, so BAIXA is NULL and the cheque
// counts as open.
void Cheque(int banco, int cheque, int cliente, const QString& emitente, const QString& valor, const QString& juros,
            const QVariant& baixa = {})
{
    // The values bind by position: baixa is the last parameter but goes in before valor and juros,
    // to match the column list.
    Executar(QStringLiteral("INSERT INTO CHEQUES (ID, BANCO, CONTA, CHEQUE, CODCLI, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, "
                            "JUROS) VALUES (GEN_ID(CHEQUES, 1), ?, 1234, ?, ?, ?, DATE '2026-12-20', ?, ?, ?)"),
             {banco, cheque, cliente, emitente, baixa, valor, juros});
}

// The three rows are inserted in an order that differs from their client codes 10, 5 and 7, so a
// list sorted by client reads JOANA, ANA, MARIA DA SILVA. JOANA and ANA are paid, MARIA is open.
void Cheques()
{
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"));
    Cheque(1, 100, 10, QStringLiteral("MARIA DA SILVA"), QStringLiteral("100"), QStringLiteral("2"));
    Cheque(341, 200, 5, QStringLiteral("JOANA"), QStringLiteral("50"), QStringLiteral("0"), QDate(2026, 12, 10));
    Cheque(1, 300, 7, QStringLiteral("ANA"), QStringLiteral("30"), QStringLiteral("0"), QDate(2026, 12, 11));
}

// Reads the names from the grid's model row by row, so a comparison checks both the content and
// the order on screen, not just what the table holds.
QStringList Emitentes(const TFormContChe& t)
{
    QStringList e;
    for (int l = 0; l < t.TabCheques->Linhas(); ++l)
        e << t.TabCheques->Texto(l, QStringLiteral("NOMEEMITENTE"));
    return e;
}

// A step for Depois that refuses the question. It has to be queued before the click that opens the
// dialog, because the test goes on after that click as if the answer had been given.
RegistroDialogos::Passo Nao()
{
    return [](QDialog& d) {
        // Esperado also ties the step to the message form, the type that has btnNegativo.
        Esperado<TFormMensagem>(d)->btnNegativo->click();
        return d.result();
    };
}

} // namespace

// Qt Test runs init and cleanup around each test function and around each data row of filtros, so
// the cheques that one case inserts, changes or deletes do not reach the next. The expected texts
// rely on the clock and the rows set here.
class TestContChe : public QObject
{
    Q_OBJECT
private slots:
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(9, 0)), QStringLiteral("MARIA")); }
    void cleanup() { FAmbiente.reset(); }

    void filtros_data();
    void filtros();
    void alterarEExcluir();
    void excluirBaixadosEImprimir();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestContChe::filtros_data()
{
    QTest::addColumn<int>("opcao");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("emitentes");
    QTest::newRow("cliente") << 0 << "10" << QStringList{"MARIA DA SILVA"};
    // Bank 341 contains the digit 1 but is not expected, so the number is compared whole. The two
    // cheques of bank 1 come in client order, 7 before 10.
    QTest::newRow("banco") << 1 << "1" << QStringList{"ANA", "MARIA DA SILVA"};
    QTest::newRow("cheque") << 2 << "200" << QStringList{"JOANA"};
    QTest::newRow("baixadas") << 3 << "" << QStringList{"JOANA", "ANA"};
    QTest::newRow("abertas") << 4 << "" << QStringList{"MARIA DA SILVA"};
    QTest::newRow("sem filtro") << 5 << "" << QStringList{"JOANA", "ANA", "MARIA DA SILVA"};
    // The typed quotes must count as plain text: no client has this code and the list comes out
    // empty. Read as part of the condition, '1'='1' would bring back the three cheques.
    QTest::newRow("apostrofo") << 0 << "1' OR '1'='1" << QStringList{};
}

void TestContChe::filtros()
{
    QFETCH(int, opcao);
    QFETCH(QString, busca);
    QFETCH(QStringList, emitentes);
    Cheques();
    TFormContChe t;
    Mostrar(t);
    QCOMPARE(Emitentes(t), (QStringList{"JOANA", "ANA", "MARIA DA SILVA"})); // by client code
    QVERIFY(t.RadioGroup1[0]->isChecked());
    // The index follows the opcao column: 0 client, 1 bank, 2 cheque number, 3 paid, 4 open, 5 no
    // filter. Options 3 to 5 are run with an empty search text.
    t.RadioGroup1[opcao]->setChecked(true);
    Digitar(t.Edit1, busca);
    QTest::mouseClick(t.BitBtn1, Qt::LeftButton);
    QCOMPARE(Emitentes(t), emitentes);
}

void TestContChe::alterarEExcluir()
{
    Cheques();
    TFormContChe t;
    Mostrar(t);
    // Row 2 is client 10, the last in client order. Moving the current row also has to load the
    // edit fields, which the next check confirms before anything is typed.
    t.DBGrid1->setCurrentIndex(t.TabCheques->index(2, 0));
    QCOMPARE(t.DBEdit4->text(), QStringLiteral("MARIA DA SILVA"));
    t.DBEdit6->clear();
    Digitar(t.DBEdit6, QStringLiteral("15/12/2026"));
    t.DBEdit7->clear();
    Digitar(t.DBEdit7, QStringLiteral("120,50"));
    // Return in the last field leads to the save button, so the entry can be finished from the
    // keyboard.
    QTest::keyClick(t.DBEdit8, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), t.BitBtn2);
    QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
    // Read back from the table: the typed 120,50 is stored as the number 120.5, and the payment
    // date turns the open cheque into a paid one.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT BAIXA, VALOR FROM CHEQUES WHERE CHEQUE = 100"), {},
                                   ApoioConsulta::TextoComData),
             QStringList{QStringLiteral("15/12/2026|120.5")});

    // A bad date is reported; what was typed stays.
    t.DBEdit5->clear();
    Digitar(t.DBEdit5, QStringLiteral("31/02/2026"));
    QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(),
             QStringLiteral("Não foi possível gravar o cheque.\nData inválida em Vencimento: 31/02/2026"));
    QCOMPARE(t.DBEdit5->text(), QStringLiteral("31/02/2026"));

    // Deleting one, after "Não" and then "Sim".
    FAmbiente->Dialogos->Limpar();
    t.DBGrid1->setCurrentIndex(t.TabCheques->index(0, 0));
    FAmbiente->Dialogos->Depois(Nao());
    QTest::mouseClick(t.BitBtn6, Qt::LeftButton);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM CHEQUES")).toInt(), 3);
    // No step is queued this time, so the dialog gets the recorder's standing answer, which
    // accepts.
    QTest::mouseClick(t.BitBtn6, Qt::LeftButton);
    // The record was emptied before the first click, so exactly two entries means one question for
    // each click.
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList(2, QStringLiteral("Deseja Excluir Este Registro ?")));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM CHEQUES WHERE NOMEEMITENTE = 'JOANA'")).toInt(), 0);
    QCOMPARE(Emitentes(t), (QStringList{"ANA", "MARIA DA SILVA"}));
}

void TestContChe::excluirBaixadosEImprimir()
{
    Cheques();
    TFormContChe t;
    Mostrar(t);
    // "Não": nothing goes, the list is whole again.
    FAmbiente->Dialogos->Depois(Nao());
    QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
    QCOMPARE(Emitentes(t).size(), 3);

    // While another operation writes, nothing is deleted and it is said.
    DentroDeTransacao(Conexao(), FimTransacao::Desfazer, [&] { QTest::mouseClick(t.BitBtn3, Qt::LeftButton); });
    // Just the opening is compared, which leaves room for a cause after it.
    QVERIFY(FAmbiente->Dialogos->Textos().last().startsWith(
        QStringLiteral("Não foi possível excluir os cheques baixados. Nenhum cheque foi excluído.")));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM CHEQUES")).toInt(), 3);

    // With the other transaction over, the same click deletes JOANA and ANA and keeps the open
    // cheque.
    QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
    QCOMPARE(Emitentes(t), QStringList{"MARIA DA SILVA"});

    // Inserted behind the open form, so BEATRIZ is not in the list until a filter is applied
    // again.
    Cheque(2, 400, 11, QStringLiteral("BEATRIZ"), QStringLiteral("50"), QStringLiteral("0"));
    QTest::mouseClick(t.BitBtn1, Qt::LeftButton); // "P/Cod do Cliente" with no text: nothing
    t.RadioGroup1[5]->setChecked(true);
    QTest::mouseClick(t.BitBtn1, Qt::LeftButton);
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        Esperado<TFormPreviaRelatorio>(d);
        return int(QDialog::Rejected);
    });
    // The preview is closed by the queued step. The report is then built a second time below, from
    // the rows the form holds, to read its text.
    QTest::mouseClick(t.BitBtn5, Qt::LeftButton);
    TFormImpCheque relatorio(&t.TabCheques->Dados());
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(relatorio.Gerar()));
    // 150,00 is the total of the two listed values, 100 + 50, and 2,00 the interest, 2 + 0.
    for (const char* esperado : {"CONTROLE DE CHEQUES / CLIENTES", "MARIA DA SILVA", "BEATRIZ", "150,00", "2,00", "20/12/2026"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
}

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestContChe)
#include "test_contche.moc"
