// The fixed-point money type: reading, arithmetic, rounding and pt_BR
// formatting, as tables of cases. Values are written as raw counts of
// ten-thousandths or as plain decimal text so no case depends on double.
#include "core/base/dinheiro.h"
#include "core/base/erros.h"

#include <QLocale>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {
// Stops the whole program on text that DeTexto refuses, so a mistyped literal can't slip into a
// comparison as zero. The text is taken as Latin-1, which is enough for signs, digits and dots.
Dinheiro D(const char* texto)
{
    bool ok = false;
    const Dinheiro d = Dinheiro::DeTexto(QString::fromLatin1(texto), &ok);
    if (!ok)
        qFatal("caso de teste com texto inválido: %s", texto);
    return d;
}
} // namespace

class TesteDinheiro : public QObject
{
    Q_OBJECT

private slots:
    // The separators of this locale are the reverse of the expected ones: code that followed the
    // default locale would give "2,500.75" where the cases want "2.500,75".
    void initTestCase()
    {
        // Formatting must not follow the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void unidades()
    {
        QCOMPARE(Dinheiro().Bruto(), 0);
        // The integer constructor takes whole units, and the raw count is 10000 times that: 25
        // becomes 250000.
        QCOMPARE(Dinheiro(25).Bruto(), 250000);
        QCOMPARE(Dinheiro(-3).Bruto(), -30000);
        // The largest whole amount that fits: times 10000 it is 9223372036854770000, just under
        // the 64-bit maximum of 9223372036854775807. One unit more would pass it and must throw.
        QCOMPARE(Dinheiro(static_cast<qint64>(922337203685477)).Bruto(), 9223372036854770000LL);
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro(static_cast<qint64>(922337203685478)));
        // Cast to a signed 64-bit number this value would turn into -1, so the unsigned case needs
        // its own range check.
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro(std::numeric_limits<quint64>::max()));
    }

    void lerTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("bruto");
        QTest::newRow("inteiro") << "123" << true << qint64(1230000);
        QTest::newRow("decimais") << "123.45" << true << qint64(1234500);
        QTest::newRow("quatro casas") << "0.0001" << true << qint64(1);
        QTest::newRow("negativo") << "-2.5" << true << qint64(-25000);
        QTest::newRow("sinal mais") << "+7" << true << qint64(70000);
        QTest::newRow("sem parte inteira") << ".75" << true << qint64(7500);
        QTest::newRow("ponto no fim") << "10." << true << qint64(100000);
        QTest::newRow("brancos em volta") << "  3.2 \t" << true << qint64(32000);
        QTest::newRow("zeros à esquerda") << "000012.5000" << true << qint64(125000);
        // 1.23455 is 12345.5 ten-thousandths, and the half goes up to 12346. The next row is
        // 12345.4999 and stays at 12345, so the digits after the fifth place must not push it up.
        QTest::newRow("quinta casa arredonda para cima") << "1.23455" << true << qint64(12346);
        QTest::newRow("quinta casa abaixo de 5") << "1.23454999" << true << qint64(12345);
        // Halves move away from zero on both sides: -12345.5 becomes -12346, not -12345.
        QTest::newRow("meio negativo afasta do zero") << "-1.23455" << true << qint64(-12346);
        QTest::newRow("meio da menor unidade") << "0.00005" << true << qint64(1);
        // -0.4 of the smallest unit rounds to a raw 0, which carries no sign, and the text still
        // counts as valid.
        QTest::newRow("menos que meio vira zero") << "-0.00004" << true << qint64(0);
        QTest::newRow("arredonda e sobe o inteiro") << "9.99995" << true << qint64(100000);
        QTest::newRow("limite") << "922337203685477.5807" << true << std::numeric_limits<qint64>::max();
        // Text is accepted symmetrically, down to minus the maximum; the one further negative
        // value that 64 bits can hold is not covered here.
        QTest::newRow("limite negativo") << "-922337203685477.5807" << true << -std::numeric_limits<qint64>::max();
        QTest::newRow("acima do limite") << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("muito grande") << "99999999999999999999999" << false << qint64(0);
        QTest::newRow("vazio") << "" << false << qint64(0);
        QTest::newRow("só sinal") << "-" << false << qint64(0);
        QTest::newRow("só ponto") << "." << false << qint64(0);
        QTest::newRow("dois pontos") << "1.2.3" << false << qint64(0);
        // Reading accepts only a dot as decimal separator and no thousands separator. The pt_BR
        // form belongs to the output of Formatar and isn't read back.
        QTest::newRow("vírgula") << "1,5" << false << qint64(0);
        QTest::newRow("milhar pt_BR") << "2.500,75" << false << qint64(0);
        QTest::newRow("expoente") << "1e5" << false << qint64(0);
        QTest::newRow("letras") << "abc" << false << qint64(0);
        QTest::newRow("sinal duplo") << "--1" << false << qint64(0);
        QTest::newRow("branco no meio") << "1 000" << false << qint64(0);
        QTest::newRow("R$") << "R$ 10" << false << qint64(0);
    }

    void lerTexto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, bruto);
        // Starts as the opposite of the expected result, so a DeTexto that never sets the flag
        // fails the row.
        bool ok = !valido;
        const Dinheiro d = Dinheiro::DeTexto(texto, &ok);
        QCOMPARE(ok, valido);
        QCOMPARE(d.Bruto(), bruto);
        // The 99 shows what a refusal does to the destination: Ler leaves the old value alone and
        // returns false, while DeTexto returns zero for the same text.
        Dinheiro saida = Dinheiro(99);
        QCOMPARE(Dinheiro::Ler(texto, saida), valido);
        QCOMPARE(saida.Bruto(), valido ? bruto : Dinheiro(99).Bruto());
    }

    void lerVariant_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("bruto");
        QTest::newRow("NUMERIC em alta precisão") << QVariant(QStringLiteral("123.4500")) << true << qint64(1234500);
        QTest::newRow("NUMERIC negativo") << QVariant(QStringLiteral("-0.0100")) << true << qint64(-100);
        // A null or invalid variant, as a NULL column gives, is a valid zero and not an error.
        QTest::newRow("nulo") << QVariant(QMetaType::fromType<QString>()) << true << qint64(0);
        QTest::newRow("inválido") << QVariant() << true << qint64(0);
        QTest::newRow("texto vazio") << QVariant(QString()) << true << qint64(0);
        QTest::newRow("inteiro") << QVariant(42) << true << qint64(420000);
        QTest::newRow("inteiro 64") << QVariant(qlonglong(-7)) << true << qint64(-70000);
        // 2 to the 60th fits in 64 bits as a whole number, but not after the multiplication by
        // 10000.
        QTest::newRow("inteiro fora do limite") << QVariant(qlonglong(1) << 60) << false << qint64(0);
        // The sum is stored as about 0.30000000000000004; rounding to four places brings it back
        // to 3000.
        QTest::newRow("double de coluna antiga") << QVariant(0.1 + 0.2) << true << qint64(3000);
        // Widened to double, the float is about 12.3500004, or 123500.004 ten-thousandths, which
        // rounds to 123500.
        QTest::newRow("float de coluna antiga") << QVariant(12.35f) << true << qint64(123500);
        QTest::newRow("texto ruim") << QVariant(QStringLiteral("12,5")) << false << qint64(0);
        QTest::newRow("bytes") << QVariant(QByteArray("8.25")) << true << qint64(82500);
        // A variant that already holds the type gives back the same raw count; 5 means 0.0005 and
        // must not be scaled again as an integer would be.
        QTest::newRow("o próprio tipo") << QVariant::fromValue(Dinheiro::DeBruto(5)) << true << qint64(5);
    }

    void lerVariant()
    {
        QFETCH(QVariant, valor);
        QFETCH(bool, valido);
        QFETCH(qint64, bruto);
        // The flag starts wrong on purpose, so the conversion has to set it both on success and on
        // refusal. A refused value comes back as zero.
        bool ok = !valido;
        QCOMPARE(Dinheiro::DeVariant(valor, &ok).Bruto(), bruto);
        QCOMPARE(ok, valido);
    }

    void lerDouble_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("bruto");
        QTest::newRow("exato") << 2.5 << true << qint64(25000);
        QTest::newRow("0,1 + 0,2") << (0.1 + 0.2) << true << qint64(3000);
        // 1.00005 has no exact binary form, yet it must be treated as the decimal half it stands
        // for and reach 10001.
        QTest::newRow("meio afasta do zero") << 1.00005 << true << qint64(10001);
        QTest::newRow("meio negativo") << -1.00005 << true << qint64(-10001);
        QTest::newRow("2,675 binário") << 2.675 << true << qint64(26750);
        QTest::newRow("abaixo do meio") << 0.00004 << true << qint64(0);
        QTest::newRow("minúsculo") << 1e-12 << true << qint64(0);
        // The raw count is an integer, so the negative zero of double loses its sign.
        QTest::newRow("zero negativo") << -0.0 << true << qint64(0);
        QTest::newRow("grande") << 123456789.1234 << true << qint64(1234567891234);
        // NaN and infinity have to be refused before any conversion to an integer, which C++
        // leaves undefined for them.
        QTest::newRow("NaN") << std::nan("") << false << qint64(0);
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << false << qint64(0);
        // 1e15 times 10000 is 1e19, above the 64-bit maximum of about 9.22e18.
        QTest::newRow("fora do limite") << 1e15 << false << qint64(0);
    }

    void lerDouble()
    {
        QFETCH(double, valor);
        QFETCH(bool, valido);
        QFETCH(qint64, bruto);
        bool ok = !valido;
        QCOMPARE(Dinheiro::DeDouble(valor, &ok).Bruto(), bruto);
        QCOMPARE(ok, valido);
    }

    void somaESubtracao()
    {
        QCOMPARE(D("0.1") + D("0.2"), D("0.3"));
        QCOMPARE(D("10") - D("10.0001"), D("-0.0001"));
        Dinheiro total;
        // Each step adds a raw 100, so a thousand steps give exactly 100000, which is 10. Adding
        // 0.01 in double would gather a small error.
        for (int i = 0; i < 1000; ++i)
            total += D("0.01");
        QCOMPARE(total, Dinheiro(10));
        total -= Dinheiro(15);
        QCOMPARE(total, D("-5"));
        QCOMPARE(-total, Dinheiro(5));
        QCOMPARE(D("-3.5").Abs(), D("3.5"));
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro::DeBruto(std::numeric_limits<qint64>::max()) + Dinheiro::DeBruto(1));
        // The most negative 64-bit count has no positive counterpart, so this must throw rather
        // than wrap around to itself.
        QVERIFY_THROWS_EXCEPTION(ErroSistema, -Dinheiro::DeBruto(std::numeric_limits<qint64>::min()));
    }

    void multiplicacao_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("preço x quantidade") << "12.50" << "3" << "37.5";
        QTest::newRow("quantidade fracionária") << "19.90" << "0.125" << "2.4875";
        // In raw counts 12345 times 10001 is 123462345; brought back to four places that is
        // 12346.2345, so 12346.
        QTest::newRow("arredonda abaixo") << "1.2345" << "1.0001" << "1.2346"; // 1.23462345
        QTest::newRow("meio afasta do zero") << "0.0001" << "0.5" << "0.0001";   // 0.00005
        QTest::newRow("meio negativo") << "-0.0001" << "0.5" << "-0.0001";
        QTest::newRow("sinais opostos") << "-2.5" << "4" << "-10";
        QTest::newRow("dois negativos") << "-1.5" << "-1.5" << "2.25";
        QTest::newRow("percentual") << "80.00" << "0.0333" << "2.664";
        // 3 times 1666 is 4998, or 0.4998 of the smallest unit, just short of the half that would
        // round up.
        QTest::newRow("quase meio fica") << "0.0003" << "0.1666" << "0"; // 0.00004998
        QTest::newRow("por zero") << "123.45" << "0" << "0";
        // The result fits, but the product of the raw counts is 9e12 times 1e7, or 9e19, which
        // overflows 64 bits. The intermediate needs a wider type.
        QTest::newRow("valores grandes") << "900000000" << "1000" << "900000000000";
    }

    // Multiplies in both orders, since rounding must not depend on which factor comes first. Both
    // sides go through ParaTexto, so "37.5" and "37.5000" compare as equal.
    void multiplicacao()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, esperado);
        const Dinheiro x = Dinheiro::DeTexto(a), y = Dinheiro::DeTexto(b);
        QCOMPARE((x * y).ParaTexto(), Dinheiro::DeTexto(esperado).ParaTexto());
        QCOMPARE((y * x).ParaTexto(), Dinheiro::DeTexto(esperado).ParaTexto());
    }

    void multiplicacaoPorInteiro()
    {
        QCOMPARE(D("19.99") * 3, D("59.97"));
        QCOMPARE(2 * D("-0.0001"), D("-0.0002"));
        Dinheiro d = D("1.5");
        d *= 4;
        QCOMPARE(d, Dinheiro(6));
        // The product would be 8.1e17 units against a limit of about 9.22e14, so the final result
        // is out of range too, unlike the large values in the table.
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro(900000000) * Dinheiro(900000000));
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro(900000000000) * 10000);
    }

    void divisao_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("exata") << "10" << "4" << "2.5";
        QTest::newRow("dízima") << "10" << "3" << "3.3333";
        QTest::newRow("dois terços") << "2" << "3" << "0.6667";
        // Half of the smallest unit rounds away from zero, so 0.0001 divided by 2 stays 0.0001.
        QTest::newRow("meio afasta do zero") << "0.0001" << "2" << "0.0001";
        QTest::newRow("meio negativo") << "-0.0001" << "2" << "-0.0001";
        QTest::newRow("divisor negativo") << "10" << "-3" << "-3.3333";
        QTest::newRow("dois negativos") << "-10" << "-4" << "2.5";
        QTest::newRow("divisor fracionário") << "1" << "0.3" << "3.3333";
        // The quotient is only rounded: seven times 14.2857 is 99.9999, so a caller that splits an
        // amount has to place the remaining 0.0001 itself.
        QTest::newRow("parcela") << "100" << "7" << "14.2857";
    }

    // Divides by a Dinheiro and, for whole divisors, also by a plain integer. The divisor 4 has a
    // raw count of 40000, and dividing by Escala gives 4 again; 0.3 rounds to 0, differs from
    // itself rounded and skips the second check, which would otherwise divide by zero.
    void divisao()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, esperado);
        const Dinheiro x = Dinheiro::DeTexto(a), y = Dinheiro::DeTexto(b);
        QCOMPARE((x / y).ParaTexto(), Dinheiro::DeTexto(esperado).ParaTexto());
        // When the divisor is whole, dividing by the integer agrees.
        if (y.Arredondar(0) == y)
            QCOMPARE((x / (y.Bruto() / Dinheiro::Escala)).ParaTexto(), Dinheiro::DeTexto(esperado).ParaTexto());
    }

    void divisaoPorZero()
    {
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro(1) / 0);
        QVERIFY_THROWS_EXCEPTION(ErroSistema, Dinheiro(1) / Dinheiro());
        // The message is checked as well as the type, which needs a real catch. The case also
        // covers the compound operator, which must refuse like the plain one.
        try {
            Dinheiro d = Dinheiro(5);
            d /= Dinheiro();
            QFAIL("a divisão por zero deveria falhar");
        } catch (const ErroSistema& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Divisão por zero."));
        }
    }

    void comparacoes()
    {
        QVERIFY(D("1.0001") > Dinheiro(1));
        QVERIFY(D("-0.0001") < Dinheiro());
        // Both texts give the same raw count; trailing zeros leave no trace in the value.
        QVERIFY(D("2.50") == D("2.5"));
        QVERIFY(D("2.50") != D("2.51"));
        QVERIFY(D("-3") <= D("-3"));
        QVERIFY(D("-3") >= D("-4"));
        QVERIFY(Dinheiro().EhZero());
        QVERIFY(D("-0.0001").Negativo());
        // Zero counts as neither negative nor below itself, so the sign test must be strict.
        QVERIFY(!Dinheiro().Negativo());
    }

    void arredondar_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("casas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("2 casas para cima") << "2.345" << 2 << "2.35";
        QTest::newRow("2 casas para baixo") << "2.3449" << 2 << "2.34";
        QTest::newRow("2 casas negativo") << "-2.345" << 2 << "-2.35";
        QTest::newRow("0 casas meio") << "2.5" << 0 << "3";
        QTest::newRow("0 casas meio negativo") << "-2.5" << 0 << "-3";
        // Rounding goes straight to the requested place: passing through two places first would
        // turn 2.4999 into 2.50 and then into 3.
        QTest::newRow("0 casas abaixo") << "2.4999" << 0 << "2";
        QTest::newRow("1 casa sobe inteiro") << "9.95" << 1 << "10";
        QTest::newRow("3 casas") << "0.0005" << 3 << "0.001";
        QTest::newRow("4 casas não muda") << "1.2345" << 4 << "1.2345";
        // Only four places are stored, so asking for more returns the value unchanged; a negative
        // number of places is taken as 0.
        QTest::newRow("mais de 4 não muda") << "1.2345" << 6 << "1.2345";
        QTest::newRow("casas negativas como 0") << "1.5" << -1 << "2";
    }

    void arredondar()
    {
        QFETCH(QString, valor);
        QFETCH(int, casas);
        QFETCH(QString, esperado);
        QCOMPARE(Dinheiro::DeTexto(valor).Arredondar(casas).ParaTexto(), Dinheiro::DeTexto(esperado).ParaTexto());
    }

    void paraBanco()
    {
        // Database text has a dot and four decimals even when they are zeros, and no thousands
        // separator.
        QCOMPARE(D("123.45").ParaTexto(), QStringLiteral("123.4500"));
        QCOMPARE(D("-0.5").ParaTexto(), QStringLiteral("-0.5000"));
        QCOMPARE(Dinheiro().ParaTexto(), QStringLiteral("0.0000"));
        // The whole part is 0 here, so the minus sign has to come from the raw count and not from
        // the whole part.
        QCOMPARE(Dinheiro::DeBruto(-1).ParaTexto(), QStringLiteral("-0.0001"));
        // The variant carries text, not a double: the largest value has 19 digits, more than a
        // double can keep, and has to come back to the last one.
        const QVariant v = D("2500.75").ParaVariant();
        QCOMPARE(v.typeId(), QMetaType::QString);
        QCOMPARE(v.toString(), QStringLiteral("2500.7500"));
        // What goes to the database comes back unchanged.
        QCOMPARE(Dinheiro::DeVariant(v), D("2500.75"));
        QCOMPARE(Dinheiro::DeVariant(Dinheiro::DeBruto(std::numeric_limits<qint64>::max()).ParaVariant()).Bruto(),
                 std::numeric_limits<qint64>::max());
        // 2.5 and -0.25 have exact binary forms, so the comparison needs no tolerance.
        QCOMPARE(D("2.5").ParaDouble(), 2.5);
        QCOMPARE(D("-0.25").ParaDouble(), -0.25);
    }

    void formatar_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        // In the mask the comma asks for thousands and the dot for decimals; the output swaps them
        // into the pt_BR form.
        QTest::newRow("moeda") << "2500.75" << "#,##0.00" << "2.500,75";
        QTest::newRow("moeda milhões") << "1234567.891" << "#,##0.00" << "1.234.567,89";
        QTest::newRow("moeda meio centavo") << "0.005" << "#,##0.00" << "0,01";
        QTest::newRow("moeda negativa") << "-1234.5" << "#,##0.00" << "-1.234,50";
        // The sign is decided after rounding: -0.004 becomes zero with two places and must not
        // print as "-0,00".
        QTest::newRow("moeda negativa vira zero") << "-0.004" << "#,##0.00" << "0,00";
        QTest::newRow("moeda zero") << "0" << "#,##0.00" << "0,00";
        // Rounding comes before grouping, since 999.999 gains a digit and then needs a separator.
        QTest::newRow("moeda três dígitos") << "999.999" << "#,##0.00" << "1.000,00";
        QTest::newRow("quantidade inteira") << "2" << "#,##0.###" << "2";
        // Places marked # are shown only when needed, so there is no trailing zero, and no comma
        // when the decimals are gone.
        QTest::newRow("quantidade meia") << "2.5" << "#,##0.###" << "2,5";
        QTest::newRow("quantidade três casas") << "1234.5678" << "#,##0.###" << "1.234,568";
        QTest::newRow("quantidade zeros no fim") << "3.1000" << "#,##0.###" << "3,1";
        QTest::newRow("quantidade some") << "0.0004" << "#,##0.###" << "0";
        QTest::newRow("quantidade negativa") << "-1500.25" << "#,##0.###" << "-1.500,25";
        QTest::newRow("sem milhar") << "2500.75" << "0.00" << "2500,75";
        QTest::newRow("sem milhar negativo") << "-0.5" << "0.00" << "-0,50";
        QTest::newRow("número de venda") << "42" << "000000" << "000042";
        // The zeros set a minimum width and don't cut: seven digits pass whole through a mask of
        // six.
        QTest::newRow("número de venda maior") << "1234567" << "000000" << "1234567";
        QTest::newRow("número de venda arredonda") << "41.5" << "000000" << "000042";
        QTest::newRow("número negativo") << "-5" << "000000" << "-000005";
        QTest::newRow("sem zero à esquerda") << "0.5" << "#.##" << ",5";
        QTest::newRow("prefixo") << "12.3" << "R$ #,##0.00" << "R$ 12,30";
        QTest::newRow("sufixo") << "12.5" << "0.0 %" << "12,5 %";
        QTest::newRow("texto entre aspas") << "3" << "0 'un.'" << "3 un.";
        // Sections are separated by semicolons: positive, negative, zero. The negative section
        // gets the amount without its sign, so the parentheses replace the minus.
        QTest::newRow("seção negativa") << "-8.5" << "#,##0.00;(#,##0.00)" << "(8,50)";
        QTest::newRow("seção zero") << "0" << "#,##0.00;-#,##0.00;Zero" << "Zero";
        QTest::newRow("seções com positivo") << "1000" << "#,##0.00;(#,##0.00);-" << "1.000,00";
        // The mask may ask for more places than the four stored; the rest are filled with zeros.
        QTest::newRow("seis casas") << "1.5" << "0.000000" << "1,500000";
        QTest::newRow("mínimo de casas") << "1.5" << "0.0##" << "1,5";
        QTest::newRow("mínimo de casas zero") << "2" << "0.0##" << "2,0";
        QTest::newRow("máscara vazia") << "1234.5" << "" << "1234,5";
        QTest::newRow("limite") << "922337203685477.5807" << "#,##0.0000" << "922.337.203.685.477,5807";
        // The rounded figure is one unit above the largest whole Dinheiro, whose constructor would
        // throw, so rounding for display can't go through the type's own range.
        QTest::newRow("limite arredondado") << "922337203685477.5807" << "#,##0" << "922.337.203.685.478";
    }

    void formatar()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(Dinheiro::DeTexto(valor).Formatar(mascara), esperado);
    }

    void formatosPadrao()
    {
        QCOMPARE(D("2500.75").FormatarMoeda(), QStringLiteral("2.500,75"));
        QCOMPARE(D("2.5").FormatarQuantidade(), QStringLiteral("2,5"));
    }

    // Here the variant holds the type itself, which needs it to be a known metatype, whereas
    // ParaVariant stores text for the database.
    void variantGuardaOTipo()
    {
        const QVariant v = QVariant::fromValue(D("7.25"));
        QCOMPARE(v.value<Dinheiro>(), D("7.25"));
    }
};

// No window is needed, so this main creates no GUI application and the tests run without a
// display.
QTEST_GUILESS_MAIN(TesteDinheiro)
#include "test_dinheiro.moc"
