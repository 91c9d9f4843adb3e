// Reading amounts typed by the user: each reader of the program as a table of
// texts and the value (or failure) they give.
#include "core/base/numeros.h"

#include <QtTest>

using Leitor = bool (*)(const QString&, Dinheiro&);
// Makes the function pointer type usable as a column of test data. The macro takes a single
// argument, so the alias is needed: the comma inside the written-out type would split it in two.
Q_DECLARE_METATYPE(Leitor)

class TestNumeros : public QObject
{
    Q_OBJECT
private slots:
    void leitura_data();
    void leitura();
    void falhaNaoAlteraValor();
    void limite_data();
    void limite();
};

// Expected values are written as plain decimal text ("" = the text fails).
void TestNumeros::leitura_data()
{
    // Names and types of the columns must match the QFETCH lines of leitura(), and each row
    // streams its values in this order.
    QTest::addColumn<Leitor>("leitor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    const Leitor decimal = &LerValorDecimal;
    struct Caso { const char* nome; const char* texto; const char* esperado; };
    // With both separators in the text, the last one is the decimal mark and the other is dropped,
    // so "1,500.25" and "1.500,25" both mean 1500.25. A separator that appears once and alone is
    // decimal ("1.500" gives 1.5), and one repeated without the other fails. Results keep four
    // decimals: 0,00005 rounds up to 0.0001, while 0,0000005 ends as 0.
    const Caso casosDecimal[] = {
        {"reais com milhar", "R$ 1.500,25", "1500.25"},
        {"ponto decimal com milhar", "1,500.25", "1500.25"},
        {"percentual", "12,5%", "12.5"},
        {"ponto sozinho decimal", "1.500", "1.5"},
        {"dois pontos falha", "1.500.000", ""},
        {"duas virgulas falha", "1,500,000", ""},
        {"milhar repetido com virgula", "1.500.000,75", "1500000.75"},
        {"milhar repetido com ponto", "1,500,000.75", "1500000.75"},
        {"rs minusculo", "r$10", "10"},
        {"moeda depois e repetida", "7,5 R$ r$", "7.5"},
        {"brancos internos", " 1 500 , 5 ", "1500.5"},
        {"inteiro", "45", "45"},
        {"negativo", "-2", "-2"},
        {"negativo com virgula", "-0,5", "-0.5"},
        {"sinal mais", "+3,25", "3.25"},
        {"comeca com virgula", ",75", "0.75"},
        {"cem", "100", "100"},
        {"cem e um centesimo", "100,01", "100.01"},
        {"vazio falha", "", ""},
        {"so brancos falha", "   ", ""},
        {"so moeda falha", "R$", ""},
        {"so sinal falha", "-", ""},
        {"letras falham", "12a", ""},
        {"expoente falha", "1E3", ""},
        {"sinal no fim falha", "5-", ""},
        {"arredonda quinta casa", "0,00005", "0.0001"},
        {"meio milionesimo vira zero", "0,0000005", "0"},
        {"fora do limite falha", "99999999999999999999", ""},
    };
    // The prefix tells the readers apart in the test output, since names such as "vazio falha"
    // come back in several tables.
    for (const auto& c : casosDecimal)
        QTest::newRow((QByteArray("decimal: ") + c.nome).constData()) << decimal << QString::fromUtf8(c.texto) << QString::fromUtf8(c.esperado);

    const Leitor semPercentual = &LerValorSemPercentual;
    // Currency and both separator styles are read as by the first reader, but a percent sign makes
    // the text fail instead of being dropped.
    const Caso casosSemPercentual[] = {
        {"reais", "R$ 1.250,00", "1250"},
        {"ponto decimal", "1,250.00", "1250"},
        {"percentual falha", "12,5%", ""},
        {"ponto vira decimal", "12.5", "12.5"},
        {"vazio falha", "", ""},
        {"dois pontos falha", "1.250.000", ""},
    };
    for (const auto& c : casosSemPercentual)
        QTest::newRow((QByteArray("sem percentual: ") + c.nome).constData()) << semPercentual << QString::fromUtf8(c.texto) << QString::fromUtf8(c.esperado);

    const Leitor vazioZero = &LerValorVazioZero;
    // Empty or blank text succeeds here with 0, where the other tables expect a failure. In
    // exchange the currency sign, a blank between digits and the percent sign are all refused.
    const Caso casosVazioZero[] = {
        {"vazio e zero", "", "0"},
        {"brancos e zero", "   ", "0"},
        {"colado", "1.500,50", "1500.5"},
        {"virgula", "1500,5", "1500.5"},
        {"reais falha", "R$ 10", ""},
        {"branco interno falha", "1 000", ""},
        {"percentual falha", "10%", ""},
    };
    for (const auto& c : casosVazioZero)
        QTest::newRow((QByteArray("vazio zero: ") + c.nome).constData()) << vazioZero << QString::fromUtf8(c.texto) << QString::fromUtf8(c.esperado);

    const Leitor simples = &LerNumeroSimples;
    // Takes a sign and either decimal mark but no currency, and an empty text fails rather than
    // giving zero.
    const Caso casosSimples[] = {
        {"ponto", "1.5", "1.5"},
        {"virgula", "1,5", "1.5"},
        {"milhar como mostrado", "1.500,25", "1500.25"},
        {"reais falha", "R$ 3", ""},
        {"vazio falha", "", ""},
        {"negativo", "-1", "-1"},
    };
    for (const auto& c : casosSimples)
        QTest::newRow((QByteArray("simples: ") + c.nome).constData()) << simples << QString::fromUtf8(c.texto) << QString::fromUtf8(c.esperado);

    const Leitor semMilhar = &LerValorSemMilhar;
    // Every reader of amounts takes them as the program shows them in its
    // fields: with or without thousands points and decimals.
    const Caso casosMostrados[] = {
        {"1.800,00", "1.800,00", "1800"},
        {"1800,00", "1800,00", "1800"},
        {"1800", "1800", "1800"},
        {"1800,5", "1800,5", "1800.5"},
        {"0,00", "0,00", "0"},
    };
    // Crossed with the five texts above, the six readers give thirty rows. LerValorContaCorrente
    // is tested by these rows alone, so removing its entry would leave it without a test here.
    const std::pair<const char*, Leitor> leitores[] = {
        {"decimal", &LerValorDecimal},       {"sem percentual", &LerValorSemPercentual},
        {"vazio zero", &LerValorVazioZero},  {"simples", &LerNumeroSimples},
        {"sem milhar", &LerValorSemMilhar}, {"conta corrente", &LerValorContaCorrente},
    };
    for (const auto& [nome, leitor] : leitores)
        for (const auto& c : casosMostrados)
            QTest::newRow((QByteArray("mostrado, ") + nome + ": " + c.nome).constData())
                << leitor << QString::fromUtf8(c.texto) << QString::fromUtf8(c.esperado);

    // This reader drops points wherever they stand, so "1.5" gives 15 and not 1.5 as in the first
    // table. The comma is its decimal mark, and more than one makes the text fail.
    const Caso casosSemMilhar[] = {
        {"reais com milhar", "R$ 1.500,25", "1500.25"},
        {"ponto e milhar", "1.5", "15"},
        {"virgula", "12,5", "12.5"},
        {"duas virgulas falha", "1,2,3", ""},
        {"vazio falha", "", ""},
    };
    for (const auto& c : casosSemMilhar)
        QTest::newRow((QByteArray("sem milhar: ") + c.nome).constData()) << semMilhar << QString::fromUtf8(c.texto) << QString::fromUtf8(c.esperado);
}

// Runs once for each row. The reader itself comes from the row, so a new reader needs only new
// rows and no change here.
void TestNumeros::leitura()
{
    QFETCH(Leitor, leitor);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    Dinheiro valor;
    const bool ok = leitor(texto, valor);
    // A row that must fail ends here, as there is no expected amount to compare. Should the reader
    // accept the text, the message shows what it read.
    if (esperado.isEmpty()) {
        QVERIFY2(!ok, qPrintable(QStringLiteral("leu %1").arg(valor.ParaTexto())));
        return;
    }
    // Success is checked first, so that a refused text is not compared through whatever the
    // variable held before the call.
    QVERIFY(ok);
    // Compared as amounts and not as text, so "1500.5" in the table equals a value that prints as
    // 1500.5000.
    QCOMPARE(valor, Dinheiro::DeTexto(esperado));
}

// A caller may keep its earlier value when the reading fails. The start value is 7 and not 0, so
// that a reader clearing its output before failing would be noticed.
void TestNumeros::falhaNaoAlteraValor()
{
    Dinheiro valor = Dinheiro(7);
    QVERIFY(!LerValorDecimal(QStringLiteral("1.500.000"), valor));
    QCOMPARE(valor, Dinheiro(7));
    QVERIFY(!LerValorSemMilhar(QStringLiteral("abc"), valor));
    QCOMPARE(valor, Dinheiro(7));
}

// Both factors and their product must stay within 999999999.9999, whatever the sign.
void TestNumeros::limite_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("dentro");
    QTest::newRow("comum") << "2" << "25.5" << true;
    QTest::newRow("no limite") << "1" << "999999999.9999" << true;
    QTest::newRow("valor acima") << "1" << "1000000000" << false;
    // The product is 0, yet the row is refused: the quantity has to fit by itself, and not only
    // the result.
    QTest::newRow("quantidade acima") << "1000000000" << "0" << false;
    // 1000 x 999999.9999 is 999999999.9, just inside the limit.
    QTest::newRow("produto no limite") << "1000" << "999999.9999" << true;
    QTest::newRow("produto acima") << "1000" << "100000000" << false;
    // 3 x 333333333.3334 is 1000000000.0002. Each factor fits alone, and only the product goes
    // over.
    QTest::newRow("produto acima por pouco") << "3" << "333333333.3334" << false;
    // The size counts and not the sign, so a large negative value is refused as well.
    QTest::newRow("negativo grande") << "1" << "-1000000000" << false;
}

// The factors are kept as text in the table, so their four decimals do not pass through a
// floating-point literal before becoming amounts.
void TestNumeros::limite()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, valor);
    QFETCH(bool, dentro);
    QCOMPARE(ProdutoDentroDoLimite(Dinheiro::DeTexto(quantidade), Dinheiro::DeTexto(valor)), dentro);
}

// No application object is created, which is enough while these tests call plain functions. A test
// that needs widgets or an event loop would need another main macro.
QTEST_APPLESS_MAIN(TestNumeros)
#include "test_numeros.moc"
