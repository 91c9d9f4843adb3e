// The indicators panel: each analysis over a cash range, its bars, cards
// and messages, driven by choosing, typing and clicking.
#include "core/ui/coresjanela.h"
#include "reports/formgraficos.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

using ApoioCadastro::Digitar;
using namespace PassosDialogos;

// Records one sale. The value is text with a decimal point, such as "50.5". A seller of 0, or one
// not registered, is grouped by the panel as SEM IDENTIFICACAO.
void Venda(int nota, int caixa, int vendedor, const QString& valor)
{
    Executar(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, VENDEDOR, VALOR) VALUES (GEN_ID(FATURA, 1), ?, ?, ?, ?)"),
             {nota, caixa, vendedor, valor});
}

// Records one stock exit. The register comes first in the parameters but second in the SQL values,
// so keep the two orders apart when changing this.
void Saida(int caixa, const QString& codigo, const QString& quantidade)
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, CAIXA, SAIDA, NFISCAL) VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, 1)"),
             {codigo, caixa, quantidade});
}

// Turns the points into texts such as "12=50.5000", with four decimals whatever the analysis.
// Their order is kept, so comparing the list also checks how the bars are sorted.
QStringList Barras(const TFormGraficos& t)
{
    QStringList b;
    for (const PontoGrafico& p : t.Pontos())
        b << p.rotulo + QLatin1Char('=') + p.valor.ParaTexto();
    return b;
}

// The texts the chart shows (titles, category labels and value marks), as
// drawn once the panel is on the screen.
QStringList TextosDoGrafico(TFormGraficos& t)
{
    // The change of size makes the chart lay itself out again, and the pending events are run
    // before the scene is read. Every call asks for one more pixel each way, and items found in
    // the scene earlier should not be kept across a call.
    t.chartPrincipal->resize(t.chartPrincipal->size() + QSize(1, 1));
    QApplication::processEvents();
    QStringList r;
    for (QGraphicsItem* i : t.chartPrincipal->scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(i); texto && texto->isVisible())
            r << texto->toPlainText();
    return r;
}

// Typing adds to what the field already holds, so it is cleared first. An empty text leaves the
// field empty, which the validation test uses.
void Definir(QLineEdit* e, const QString& texto)
{
    e->clear();
    Digitar(e, texto);
}

} // namespace

// Each test writes its sales and stock exits straight to the database, opens the panel, picks an
// analysis by its index in cbTipo and reads back points, labels or drawn texts. Index 0 is billing
// by register, 1 quantity by product, 2 the course of one product and 3 billing by professional; a
// new order in the combo box would break these tests.
class TestGraficos : public QObject
{
    Q_OBJECT
private slots:
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(9, 0)), QStringLiteral("MARIA")); }
    void cleanup()
    {
        FAmbiente.reset();
        // The button colour set by analises() is global and outlives the environment, so it is put
        // back here before the next test.
        ReiniciarCoresJanela();
    }

    void semVendas();
    void analises();
    void produtoEValidacoes();
    void eixoEmFormatoBrasileiro_data();
    void eixoEmFormatoBrasileiro();
    void rotulosInteirosEHorizontais_data();
    void rotulosInteirosEHorizontais();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// With no data the panel opens on the range 0 to 0 without an error. The best value shows a dash,
// as there is no bar to name, while the total and the count show zero.
void TestGraficos::semVendas()
{
    TFormGraficos t;
    Mostrar(t);
    QCOMPARE(t.edCaixaInicial->text(), QStringLiteral("0"));
    QCOMPARE(t.edCaixaFinal->text(), QStringLiteral("0"));
    QCOMPARE(t.TituloGrafico(), QStringLiteral("Nenhum movimento encontrado no período"));
    QCOMPARE(t.lblTotalValor->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(t.lblMelhorValor->text(), QStringLiteral("-"));
    QCOMPARE(t.lblPontosValor->text(), QStringLiteral("0"));
    QVERIFY(!t.edCodigo->isVisible());
}

void TestGraficos::analises()
{
    DiaSalao()
        .Profissional(3, QStringLiteral("ANA PAULA"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10)
        .Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), 30, 5);
    Venda(1, 10, 3, QStringLiteral("100"));
    Venda(2, 12, 3, QStringLiteral("50.5"));
    // Seller 0 here and seller 9 in the next sale have no registration, so both must fall into the
    // same bar of the analysis by professional.
    Venda(3, 25, 0, QStringLiteral("100000"));
    Venda(4, 14, 9, QStringLiteral("150.5"));
    Saida(14, QStringLiteral("SH01"), QStringLiteral("2"));
    Saida(15, QStringLiteral("SH01"), QStringLiteral("1.5"));
    Saida(15, QStringLiteral("CR02"), QStringLiteral("4"));
    // XX99 is not a registered product, so its bar is labelled with the code instead of a name.
    Saida(16, QStringLiteral("XX99"), QStringLiteral("1"));
    CorBotao1 = QStringLiteral("clRed");

    TFormGraficos t;
    Mostrar(t);
    // The last register 25: the range 15 to 25.
    QCOMPARE(t.edCaixaInicial->text(), QStringLiteral("15"));
    QCOMPARE(t.edCaixaFinal->text(), QStringLiteral("25"));
    // The sales in registers 10, 12 and 14 lie before the range. Stock exits in 15 and 16 add no
    // bars, since billing counts sales only.
    QCOMPARE(Barras(t), QStringList{QStringLiteral("25=100000.0000")});

    Definir(t.edCaixaInicial, QStringLiteral("10"));
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    // Both ends of the range are included, and registers without sales, such as 11 and 13, get no
    // empty bar.
    QCOMPARE(Barras(t), (QStringList{QStringLiteral("10=100.0000"), QStringLiteral("12=50.5000"), QStringLiteral("14=150.5000"),
                                     QStringLiteral("25=100000.0000")}));
    QCOMPARE(t.TituloGrafico(), QStringLiteral("Faturamento por caixa"));
    // 100 + 50.5 + 150.5 + 100000 makes 100301, and the average divides it by the four bars:
    // 25075.25.
    QCOMPARE(t.lblTotalValor->text(), QStringLiteral("R$ 100.301,00"));
    QCOMPARE(t.lblMediaValor->text(), QStringLiteral("R$ 25.075,25"));
    QCOMPARE(t.lblMelhorValor->text(), QStringLiteral("25  |  R$ 100.000,00"));
    QCOMPARE(t.lblPontosValor->text(), QStringLiteral("4"));
    QCOMPARE(t.lblRodape->text(), QStringLiteral("Período analisado: caixa 10 até caixa 25. Pressione F5 para atualizar."));

    t.cbTipo->setCurrentIndex(1);
    // F5 pressed in the combo box must run the analysis just as the button does.
    QTest::keyClick(t.cbTipo, Qt::Key_F5);
    // Sorted by quantity, largest first. The shampoo adds up its exits from two registers, 2 +
    // 1.5, and the total of 8,5 below appears without a currency sign.
    QCOMPARE(Barras(t), (QStringList{QStringLiteral("CREME=4.0000"), QStringLiteral("SHAMPOO NEUTRO=3.5000"),
                                     QStringLiteral("XX99=1.0000")}));
    QCOMPARE(t.lblTotalTitulo->text(), QStringLiteral("Quantidade total"));
    QCOMPARE(t.lblTotalValor->text(), QStringLiteral("8,5"));

    t.cbTipo->setCurrentIndex(3);
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    // 100000 + 150.5 goes to the unidentified sellers and 100 + 50.5 to ANA PAULA, again from the
    // largest down.
    QCOMPARE(Barras(t), (QStringList{QStringLiteral("SEM IDENTIFICACAO=100150.5000"), QStringLiteral("ANA PAULA=150.5000")}));
}

// Follows the analysis of one product, which needs a code, and then the checks on the register
// range.
void TestGraficos::produtoEValidacoes()
{
    DiaSalao().Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10);
    Venda(1, 5, 0, QStringLiteral("10"));
    Saida(4, QStringLiteral("SH01"), QStringLiteral("2"));
    Saida(5, QStringLiteral("SH01"), QStringLiteral("3"));
    TFormGraficos t;
    Mostrar(t);
    t.cbTipo->setCurrentIndex(2);
    QVERIFY(t.edCodigo->isVisible());
    QCOMPARE(t.lblRodape->text(), QStringLiteral("Selecione um produto e informe o intervalo de caixas para acompanhar sua evolução."));
    // Clicked with the code still empty, to get the message instead of a chart.
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Selecione o produto que deseja analisar.")});
    Digitar(t.edCodigo, QStringLiteral("SH01"));
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    // These bars follow the register number and not the size, or 5=3.0000 would come first.
    QCOMPARE(Barras(t), (QStringList{QStringLiteral("4=2.0000"), QStringLiteral("5=3.0000")}));
    QCOMPARE(t.TituloGrafico(), QStringLiteral("Evolução do produto: SHAMPOO NEUTRO"));
    QCOMPARE(t.lblMelhorValor->text(), QStringLiteral("5  |  3"));
    // Back to billing: the product goes.
    t.cbTipo->setCurrentIndex(0);
    // Leaving the product analysis clears the code, so a later return to it does not start with
    // the old product.
    QCOMPARE(t.edCodigo->text(), QString());

    const QList<std::pair<QString, QString>> casos{{QStringLiteral(""), QStringLiteral("Informe um caixa inicial válido.")}};
    // Drops the earlier message about the product, so that the final comparison holds only the
    // three that follow.
    FAmbiente->Dialogos->Limpar();
    // Three faults in turn, each with its own click: no initial register, then no final one, then
    // 6 to 5. The messages are compared together at the end, so the order of these steps must
    // match the expected list.
    Definir(t.edCaixaInicial, QString());
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    Definir(t.edCaixaInicial, QStringLiteral("6"));
    Definir(t.edCaixaFinal, QString());
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    Definir(t.edCaixaFinal, QStringLiteral("5"));
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             (QStringList{QStringLiteral("Informe um caixa inicial válido."), QStringLiteral("Informe um caixa final válido."),
                          QStringLiteral("O caixa inicial não pode ser maior que o caixa final.")}));
}

void TestGraficos::eixoEmFormatoBrasileiro_data()
{
    QTest::addColumn<int>("analise");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("marcas");
    // The axis runs in round steps to a mark above the value: 545.5 gives steps of 200 up to 600.
    // Amounts keep two decimals on every mark.
    QTest::newRow("faturamento") << 0 << "545.5" << QStringList{"0,00", "200,00", "400,00", "600,00"};
    QTest::newRow("faturamento em milhares") << 0 << "5000" << QStringList{"0,00", "5.000,00", "10.000,00"};
    QTest::newRow("quantidades inteiras") << 1 << "7" << QStringList{"0", "2", "4", "6", "8"};
    // Quantities take decimals only when the steps need them, and then on all the marks: steps of
    // 0,5 turn zero into "0,0", while the row above shows plain whole numbers.
    QTest::newRow("quantidades fracionadas") << 1 << "1.5" << QStringList{"0,0", "0,5", "1,0", "1,5", "2,0"};
}

// The value axis marks its values as the rest of the program writes numbers:
// decimal comma and thousands point, two decimals for amounts.
void TestGraficos::eixoEmFormatoBrasileiro()
{
    QFETCH(int, analise);
    QFETCH(QString, valor);
    QFETCH(QStringList, marcas);
    DiaSalao().Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10);
    // Billing reads sales and the quantities read stock exits, so each row fills only the table
    // its analysis uses.
    if (analise == 0)
        Venda(1, 3, 0, valor);
    else
        Saida(3, QStringLiteral("SH01"), valor);
    TFormGraficos t;
    Mostrar(t);
    t.cbTipo->setCurrentIndex(analise);
    // The range is typed so that register 3 is covered whatever range the panel opened on.
    Definir(t.edCaixaInicial, QStringLiteral("3"));
    Definir(t.edCaixaFinal, QStringLiteral("3"));
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    QCOMPARE(t.Pontos().size(), 1);
    const QStringList textos = TextosDoGrafico(t);
    // The drawn texts also include titles and bar labels, so each mark is looked for among them
    // rather than comparing the whole list.
    for (const QString& m : marcas)
        QVERIFY2(textos.contains(m), qPrintable(m + QStringLiteral(" not in ") + textos.join(QLatin1Char('|'))));
    // No mark in the other format ("600.0").
    const QRegularExpression ponto(QStringLiteral("^\\d+\\.\\d+$"));
    for (const QString& texto : textos)
        QVERIFY2(!ponto.match(texto).hasMatch(), qPrintable(texto));
}

// Every bar's label is shown whole, across over more lines where its bar
// leaves the room (a cash number across), else upright; labels do not run
// into each other.
void TestGraficos::rotulosInteirosEHorizontais_data()
{
    QTest::addColumn<int>("analise");
    QTest::addColumn<int>("barras");
    QTest::addColumn<bool>("deitados"); // across, else across or upright, as they fit
    QTest::newRow("caixas") << 0 << 1 << true;
    QTest::newRow("doze produtos") << 1 << 12 << false;
    QTest::newRow("tres produtos") << 1 << 3 << false;
    QTest::newRow("profissionais") << 3 << 1 << true;
}

// Draws one of the analyses with long names, finds the drawn text of every bar, and checks its
// rotation, its line breaks and its distance from the others.
void TestGraficos::rotulosInteirosEHorizontais()
{
    QFETCH(int, analise);
    QFETCH(int, barras);
    QFETCH(bool, deitados);
    DiaSalao dia;
    dia.Profissional(3, QStringLiteral("LUCIANA FERREIRA MONTEIRO LIMA"));
    Venda(1, 1, 3, QStringLiteral("150"));
    QStringList rotulos;
    // All twelve products are registered every time, but in the quantity analysis only the first
    // ones, as many as the bars expected, get exits.
    for (int k = 0; k < 12; ++k) {
        // The number is padded to two digits, so 3 gives P03.
        const QString codigo = QStringLiteral("P%1").arg(k, 2, 10, QLatin1Char('0'));
        // Three bars leave more room each, so they get a longer name than twelve do, to keep the
        // labels hard to fit in both cases.
        const QString nome = (barras == 12 ? QStringLiteral("ESMALTE CREMOSO %1") : QStringLiteral("ESMALTE CREMOSO COR %1 HIPOALERGENICO"))
                                 .arg(k, 2, 10, QLatin1Char('0'));
        dia.Produto(codigo, nome, 10, 100);
        // Quantities fall from 50 by one for each product, so no two bars tie.
        if (k < barras || analise != 1)
            Saida(1, codigo, QString::number(50 - k));
    }
    TFormGraficos t;
    Mostrar(t);
    t.cbTipo->setCurrentIndex(analise);
    Definir(t.edCaixaInicial, QStringLiteral("1"));
    Definir(t.edCaixaFinal, QStringLiteral("1"));
    QTest::mouseClick(t.btnGerar, Qt::LeftButton);
    QCOMPARE(t.Pontos().size(), barras);
    // Called only for its effect: the chart is laid out before the labels are looked for, and the
    // returned texts are not needed.
    TextosDoGrafico(t);
    // A label over several lines has line breaks where the name has spaces. Spacing is removed
    // from both sides so that it is found however it was broken, even inside a word.
    const auto semEspacos = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    QList<QRectF> caixas;
    for (const PontoGrafico& p : t.Pontos()) {
        QGraphicsTextItem* achado = nullptr;
        for (QGraphicsItem* i : t.chartPrincipal->scene()->items())
            if (auto* texto = dynamic_cast<QGraphicsTextItem*>(i);
                texto && texto->isVisible() && semEspacos(texto->toPlainText()) == semEspacos(p.rotulo))
                achado = texto;
        QVERIFY2(achado, qPrintable(p.rotulo + QStringLiteral(" is not shown whole in: ")
                                    + TextosDoGrafico(t).join(QLatin1Char('|'))));
        // Rotation 0 is across and -90 is upright. Upright passes only in the rows that allow it,
        // and any slanted angle fails.
        QVERIFY2(achado->rotation() == 0 || (!deitados && achado->rotation() == -90), qPrintable(p.rotulo));
        // Whole words on their lines.
        QCOMPARE(achado->toPlainText().simplified(), p.rotulo);
        // Taken in scene coordinates, which include the rotation and position, so the boxes can be
        // compared with one another.
        caixas << achado->sceneBoundingRect();
    }
    // Each pair is compared once. Boxes may share less than one unit of width, which lets
    // neighbours touch; with a single bar there is nothing to compare.
    for (qsizetype a = 0; a < caixas.size(); ++a)
        for (qsizetype b = a + 1; b < caixas.size(); ++b)
            QVERIFY(caixas.at(a).intersected(caixas.at(b)).width() < 1);
    // A shortened text would end in dots. Every visible text is checked, titles and axis marks
    // included.
    for (const QString& texto : TextosDoGrafico(t))
        QVERIFY2(!texto.contains(QStringLiteral("...")), qPrintable(texto));
}

// Widgets and charts need the application object that this macro creates.
QTEST_MAIN(TestGraficos)
#include "test_graficos.moc"
