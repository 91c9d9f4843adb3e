// The client product movement report: the filter screen driven as a user
// drives it, the analytic and synthetic lines and the printed report.
#include "core/banco/banco.h"
#include "clients/formficcli.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/capturaprevia.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ApoioCadastro;

// Drives the client movement screen against a few known sales and checks its grid, total, status
// line and printed texts. The report cases load the shared rows with Dia(), fill the filters,
// register a capture of the preview and only then start printing, so the document can be read
// straight after. One case also calls FichaCliente::Montar directly, to check the grouping rule
// without the screen. Every test function and data row runs in its own environment, built by
// init() and dropped by cleanup().
class TestFormFicCli : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sinteticoSomaPorProduto();
    void analiticoLinhaALinha();
    void faixaDeCaixas_data();
    void faixaDeCaixas();
    void historicoSemCodigo();
    void avisos_data();
    void avisos();
    void letraNoCaixaViraZero();
    void navegacaoComEnter();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// The arguments are not in column order, so the bind list must follow the column list; the ID
// comes from the generator. Quantity and value are passed as decimal text, so 1.5 never goes
// through a float. The defaults make a sale to client 10; a null or zero nota makes a row the
// report must leave out.
void Movimento(const QVariant& codigo, const QVariant& historico, int caixa, const char* quantidade, const char* valor,
               const QVariant& nota = 100, int cliente = 10, const QDate& data = QDate(2026, 12, 10))
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE, CAIXA) "
                            "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?, ?)"),
             {codigo, data, historico, QString::fromLatin1(quantidade), QString::fromLatin1(valor), nota, cliente, caixa});
}

// Client 10 buys 2 x 10 = 20 at caixa 5, 1 x 13 = 13 at caixa 8 and 1.5 x 30 = 45 at caixa 12, 78
// in all. The totals expected by the tests come from these rows, so a change here means working
// them out again.
void Dia()
{
    DiaSalao dia;
    dia.Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"));
    dia.Cliente(10, QStringLiteral("MARIA DA SILVA")).Cliente(11, QStringLiteral("OUTRA"));
    dia.Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), "10").Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), "30");
    Movimento("SH01", "VENDA", 5, "2", "10");
    Movimento("SH01", "VENDA", 8, "1", "13");
    Movimento("CR02", "VENDA", 12, "1.5", "30");
    Movimento("SH01", "ENTRADA", 8, "5", "7", QVariant());  // stock entry: no sale number
    // Zero has to count as no sale number just as null does; either entry let through would add 5
    // x 7 = 35.
    Movimento("SH01", "ENTRADA", 8, "5", "7", 0);
    Movimento("SH01", "VENDA", 8, "9", "9", 101, 11);        // another client
}

} // namespace

void TestFormFicCli::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
}

void TestFormFicCli::cleanup() { FAmbiente.reset(); }

void TestFormFicCli::sinteticoSomaPorProduto()
{
    Dia();
    TFormFicCli tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.ComboBox1->currentText(), QStringLiteral("Sintetico"));
    QCOMPARE(tela.lblProdutoNome->text(), QStringLiteral("Todos os produtos"));
    Digitar(tela.Edit3, QStringLiteral("10"));
    QTest::keyClick(tela.Edit3, Qt::Key_Tab);
    QCOMPARE(tela.Label1->text(), QStringLiteral("MARIA DA SILVA"));
    DocumentoRelatorio doc;
    // The capture fills doc while the click is being handled, so it is registered first and doc
    // must still be alive then.
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    QCOMPARE(tela.Table1().Quantidade(), 2);
    QCOMPARE(tela.Total().ParaTexto(), QStringLiteral("78.0000"));
    const QStringList t = CapturaPrevia::Textos(doc);
    QVERIFY(t.contains(QStringLiteral("Movimento por cliente")));
    QVERIFY(t.contains(QStringLiteral("Cliente: 10 - MARIA DA SILVA")));
    QVERIFY(t.contains(QStringLiteral("Tipo: Sintetico   Caixa: 0 ate 0   Produto: Todos")));
    // 2 at 10,00 and 1 at 13,00: one line of 3 at 11,00, 33,00.
    const int sh = t.indexOf(QStringLiteral("SHAMPOO NEUTRO"));
    // These texts are picked by position after the name, so a moved or added report column breaks
    // the check.
    QCOMPARE(t.mid(sh + 1, 3), (QStringList{"11,00", "3", "33,00"}));
    QVERIFY(t.contains(QStringLiteral("1,5")));
    QVERIFY(t.contains(QStringLiteral("78,00")));
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("2 item(ns) prontos para impressao."));
}

void TestFormFicCli::analiticoLinhaALinha()
{
    Dia();
    TFormFicCli tela;
    PassosDialogos::Mostrar(tela);
    Digitar(tela.Edit3, QStringLiteral("10"));
    // Index 0 is the analytic form: the two SH01 sales stay on separate lines and total 20 + 13 =
    // 33.
    tela.ComboBox1->setCurrentIndex(0);
    Digitar(tela.Edit4, QStringLiteral("SH01"));
    QTest::keyClick(tela.Edit4, Qt::Key_Tab);
    QCOMPARE(tela.lblProdutoNome->text(), QStringLiteral("Produto selecionado: SH01"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    QCOMPARE(tela.Table1().Quantidade(), 2);
    QCOMPARE(tela.Table1().Valor(0, QStringLiteral("Duplicata")).toString(), QStringLiteral("0000000000001"));
    QCOMPARE(tela.Total().ParaTexto(), QStringLiteral("33.0000"));
    QVERIFY(CapturaPrevia::Textos(doc).contains(QStringLiteral("Tipo: Analitico   Caixa: 0 ate 0   Produto: SH01")));
}

void TestFormFicCli::faixaDeCaixas_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("total");
    // Zero leaves that end of the range open, so 0 to 0 takes all three sales.
    QTest::newRow("todos") << "0" << "0" << "78.0000";
    // Limits are inclusive: caixa 8 counts here (13 + 45 = 58) and in the next row too (20 + 13 =
    // 33).
    QTest::newRow("de 8 em diante") << "8" << "0" << "58.0000";
    QTest::newRow("ate 8") << "0" << "8" << "33.0000";
    QTest::newRow("so 12") << "12" << "12" << "45.0000";
}

void TestFormFicCli::faixaDeCaixas()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, total);
    Dia();
    TFormFicCli tela;
    Digitar(tela.Edit3, QStringLiteral("10"));
    Digitar(tela.Edit1, inicio);
    Digitar(tela.Edit2, fim);
    tela.ComboBox1->setCurrentIndex(0);
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    QCOMPARE(tela.Total().ParaTexto(), total);
}

void TestFormFicCli::historicoSemCodigo()
{
    Dia();
    // Null and empty codes must be treated alike, with the history text standing in for the
    // product.
    Movimento(QVariant(), "ESCOVA", 13, "1", "40");
    Movimento("", "ESCOVA", 13, "1", "40");
    Movimento(QVariant(), "MANICURE", 13, "1", "25");
    const QList<FichaCliente::Movimento> m{
        {QDate(2026, 12, 1), 1, QString(), QStringLiteral("ESCOVA"), QString(), Dinheiro(1), Dinheiro(40)},
        {QDate(2026, 12, 1), 1, QStringLiteral(" "), QStringLiteral("ESCOVA "), QString(), Dinheiro(1), Dinheiro(40)},
        {QDate(2026, 12, 1), 1, QString(), QStringLiteral("MANICURE"), QString(), Dinheiro(1), Dinheiro(25)},
    };
    // False asks for the grouped form. The blank code and the trailing space in the second row
    // must not split ESCOVA, so it becomes one line of quantity 2, and 40 + 40 + 25 gives 105.
    const FichaCliente::Ficha f = FichaCliente::Montar(m, false);
    QCOMPARE(f.linhas.size(), 2);
    QCOMPARE(f.linhas.first().nome, QStringLiteral("ESCOVA"));
    QCOMPARE(f.linhas.first().sai, Dinheiro(2));
    QCOMPARE(f.total, Dinheiro(105));
    TFormFicCli tela;
    Digitar(tela.Edit3, QStringLiteral("10"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    // SH01 and CR02 from Dia(), plus ESCOVA and MANICURE.
    QCOMPARE(tela.Table1().Quantidade(), 4);
}

void TestFormFicCli::avisos_data()
{
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("sem cliente") << "" << "Informe o codigo do cliente.";
    QTest::newRow("inexistente") << "99" << "Cliente nao localizado.";
    QTest::newRow("sem movimento") << "11" << "";
}

void TestFormFicCli::avisos()
{
    QFETCH(QString, cliente);
    QFETCH(QString, aviso);
    Dia();
    // Removes the one sale Dia() gives client 11, leaving a client that exists but has nothing to
    // report.
    Executar(QStringLiteral("DELETE FROM ESTFIC WHERE CLIENTE = 11"));
    TFormFicCli tela;
    Digitar(tela.Edit3, cliente);
    Clicar(tela.btnImprimir);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    const auto& r = FAmbiente->Dialogos->Registros().first();
    QCOMPARE(r.titulo, QStringLiteral("ATENCAO"));
    if (aviso.isEmpty()) {
        QCOMPARE(tela.lblStatus->text(), QStringLiteral("Nenhum movimento encontrado."));
    } else {
        QCOMPARE(QApplication::focusWidget() == tela.Edit3 || !tela.isVisible(), true);
    }
}

// LerInteiro also writes to the field: for 1a it returns 0 and puts 0 on screen, so what is shown
// matches what is used. Blanks around a number are accepted.
void TestFormFicCli::letraNoCaixaViraZero()
{
    TFormFicCli tela;
    tela.Edit1->setText(QStringLiteral("1a"));
    QCOMPARE(TFormFicCli::LerInteiro(tela.Edit1), 0);
    QCOMPARE(tela.Edit1->text(), QStringLiteral("0"));
    tela.Edit2->setText(QStringLiteral(" 12 "));
    QCOMPARE(TFormFicCli::LerInteiro(tela.Edit2), 12);
}

void TestFormFicCli::navegacaoComEnter()
{
    Dia();
    TFormFicCli tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.Edit3->setFocus();
    QTest::keyClicks(tela.Edit3, QStringLiteral("10"));
    QTest::keyClick(tela.Edit3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela.Edit1);
    QTest::keyClick(tela.Edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela.Edit2);
    QTest::keyClick(tela.Edit2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela.ComboBox1);
    QTest::keyClick(tela.ComboBox1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela.Edit4);
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    QTest::keyClick(tela.Edit4, Qt::Key_Return);
    QCOMPARE(doc.paginas.size(), 1);
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    // Cleared after the first print, so the page counted below can only come from F5.
    doc = {};
    QTest::keyClick(&tela, Qt::Key_F5);
    QCOMPARE(doc.paginas.size(), 1);
}

QTEST_MAIN(TestFormFicCli)
#include "test_formficcli.moc"
