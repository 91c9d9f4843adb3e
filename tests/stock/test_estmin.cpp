// The minimum-stock list: the products at or below their minimum, by cost
// centre, previewed from the older filter screen, which then closes.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatoriosaida.h"
#include "stock/formestmin.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ApoioCadastro;
using PassosDialogos::Esperado;

// Checks the minimum-stock screen from the filter to the printed text. The fixture holds six
// products in two cost centres, chosen around the rule that a product is listed when its balance
// is at or below its minimum and both are filled in. Each listing test drives the screen with the
// keyboard, reads the rows the form still holds after closing, then builds the report from those
// same rows and compares its text.
class TestEstMin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tela();
    void listagem_data();
    void listagem();
    void retorna();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestEstMin::init()
{
    // The fixed date is the one the screen proposes, shown as 17/12/26.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    // The company data are updated, not inserted, and end up in the report's heading.
    Executar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'SALAO BELA', ENDERECO = 'RUA A, 10', CIDADE = 'CAMPINAS', "
                            "ESTADO = 'SP', CNPJ = '12.345.678/0001-90'"));
    // Two cost centres plus the entry for all of them make the three items that tela expects in
    // the list.
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'CABELOS')"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, 'UNHAS')"));
    // The amounts and the supplier are variants so that a product can be stored with any of them
    // null.
    const auto produto = [](const char* codigo, const char* nome, int classe, const QVariant& estoque, const QVariant& minimo,
                            const QVariant& custo, const QVariant& fornecedor) {
        Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, ESTGERAL, MINIMO, CUSTO, FORNECEDOR) "
                                "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, 'UN', ?, ?, ?, ?)"),
                 {QString::fromLatin1(codigo), QString::fromLatin1(nome), classe, estoque, minimo, custo, fornecedor});
    };
    const QVariant nulo;
    produto("A1", "SHAMPOO", 1, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("7.5"), 3); // below
    produto("A2", "CONDICIONADOR", 1, QStringLiteral("4"), QStringLiteral("4"), nulo, nulo);          // at
    produto("A3", "MASCARA", 1, QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("1"), 3);    // above
    // With a minimum of zero, only a balance of zero or less qualifies: -1.5 is listed.
    produto("B1", "ESMALTE", 2, QStringLiteral("-1.5"), QStringLiteral("0"), QStringLiteral("3"), 4); // below, negative
    // A missing balance is not taken as zero, which would be below 3 and would list the product.
    produto("B2", "ACETONA", 2, nulo, QStringLiteral("3"), QStringLiteral("2"), 4);                   // no balance
    produto("B3", "ALGODAO", 2, QStringLiteral("1"), nulo, QStringLiteral("2"), 4);                   // no minimum
}

void TestEstMin::cleanup() { FAmbiente.reset(); }

void TestEstMin::tela()
{
    TFormEstMin f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Listagem de Estoque Minimo"));
    QCOMPARE(f.BitBtn2->text(), QStringLiteral("&Imprimir"));
    QCOMPARE(f.BitBtn3->text(), QStringLiteral("&Retorna"));
    QCOMPARE(f.MaskEdit1->text(), QStringLiteral("17/12/26"));
    QCOMPARE(f.ComboBox1->count(), 3);
    QCOMPARE(f.ComboBox1->itemText(0), QStringLiteral("0000 - Todos"));
    QCOMPARE(f.ComboBox1->itemText(2), QStringLiteral("0002 - UNHAS"));
    // Enter in the date moves to "&Imprimir" without printing.
    f.MaskEdit1->setFocus();
    // Enter works as a move to the next control here, so printing takes a second Enter, on the
    // button.
    QTest::keyClick(f.MaskEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.BitBtn2);
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QVERIFY(f.isVisible());
}

void TestEstMin::listagem_data()
{
    // Position 0 is the entry for all centres, so two steps down reach 0002 - UNHAS.
    QTest::addColumn<int>("descer");          // steps down the cost centre list
    QTest::addColumn<QStringList>("codigos");  // rows listed, in order
    QTest::addColumn<QStringList>("presentes"); // texts of the report
    QTest::addColumn<QStringList>("ausentes");
    const QStringList cabecalho{"EMPRESA SALAO BELA", "Controle de Estoque - Estoque Minimo", "ENDEREÇO RUA A, 10",
                                "CIDADE CAMPINAS ESTADO SP", "CNPJ 12.345.678/0001-90",
                                "CODIGO PRODUTO FORNECEDOR ATUAL CUSTO MINIMO Und"};
    // The rows as printed, blanks squeezed: code, name, supplier (0 when
    // missing), balance, cost (0,00 when missing), minimum and unit.
    QTest::newRow("todos") << 0 << QStringList{"A1", "A2", "B1"}
                           << cabecalho + QStringList{"CENTRO DE CUSTO : 1 A1 SHAMPOO 3 2,0 7,50 5,0 UN",
                                                      "A2 CONDICIONADOR 0 4,0 0,00 4,0 UN",
                                                      "CENTRO DE CUSTO : 2 B1 ESMALTE 4 -1,5 3,00 0,0 UN"}
                           << QStringList{"MASCARA", "ACETONA", "ALGODAO"};
    // Products of the other centre must vanish together with their group heading, and ACETONA
    // stays out although its centre is the chosen one.
    QTest::newRow("um centro de custo") << 2 << QStringList{"B1"}
                                        << QStringList{"CENTRO DE CUSTO : 2 B1 ESMALTE 4 -1,5 3,00 0,0 UN"}
                                        << QStringList{"CENTRO DE CUSTO : 1", "SHAMPOO", "CONDICIONADOR", "ACETONA", "ALGODAO"};
}

// Runs the whole path for one filter: choose the centre, print, close the preview, then compare
// rows and report.
void TestEstMin::listagem()
{
    QFETCH(int, descer);
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);
    TFormEstMin f;
    PassosDialogos::Mostrar(f);
    for (int i = 0; i < descer; ++i)
        QTest::keyClick(f.ComboBox1, Qt::Key_Down);
    // Queued before the keys are pressed, because the preview opens during the last one. It is
    // closed as rejected, and the filter screen must still end as accepted.
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        Esperado<TFormPreviaRelatorio>(d);
        return int(QDialog::Rejected);
    });
    f.MaskEdit1->setFocus();
    QTest::keyClick(f.MaskEdit1, Qt::Key_Return);
    QTest::keyClick(f.BitBtn2, Qt::Key_Return);
    // The preview was shown once and the screen closed.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!f.isVisible());

    // The codes are trimmed, so blanks padding the column do not matter. The order counts as well:
    // by centre, then by code.
    QStringList listados;
    for (int r = 0; r < f.Produtos().Quantidade(); ++r)
        listados << f.Produtos().Valor(r, QStringLiteral("CODIGO")).toString().trimmed();
    QCOMPARE(listados, codigos);
    // PRODUTOS is only read.
    QCOMPARE(Dinheiro::DeVariant(ValorUnico(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'A1'"))), Dinheiro(2));

    // The report works on the form's own rows, so the form has to stay alive until the text is
    // made.
    TFormMinQui relatorio(&f.Produtos());
    // Squeezing the blanks also joins the lines, which is why an expected text can hold a group
    // heading followed by its first product.
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(relatorio.Gerar())).simplified();
    // On failure the message gives the text looked for and then the whole report.
    for (const QString& e : presentes)
        QVERIFY2(texto.contains(e), qPrintable(e + QStringLiteral("\n") + texto));
    for (const QString& e : ausentes)
        QVERIFY2(!texto.contains(e), qPrintable(e + QStringLiteral("\n") + texto));
}

void TestEstMin::retorna()
{
    TFormEstMin f;
    PassosDialogos::Mostrar(f);
    Clicar(f.BitBtn3);
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    // Leaving by the return button runs no query, so the list is still empty.
    QCOMPARE(f.Produtos().Quantidade(), 0);
}

QTEST_MAIN(TestEstMin)
#include "test_estmin.moc"
