/*
 * Checks the helpers the screens share: colours, rights, aligned text, dates, typed numbers,
 * rounded windows and font sizes. Most value checks come in pairs, where QtTest calls the _data
 * slot to fill a table and then runs the slot of the same name once per row, with QFETCH names
 * that must match the columns. Date cases that depend on the current year pin the shared clock in
 * Relogio, and cleanup releases it so that no case inherits another's day. The window cases work
 * on real widgets and look at masks, child objects and grabbed pixels.
 */
#include "core/ui/biblioteca.h"
#include "core/base/datas.h"
#include "core/base/erros.h"
#include "core/base/relogio.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

class TestBiblioteca : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after every test function and every data row, even a failed one, so the day
    // pinned by lerData or dataParaSQL does not leak into the next.
    void cleanup() { Relogio::Fixar(QDateTime()); }

    void aumentarFonte();

    void textoParaCor_data();
    void textoParaCor();
    void textoParaCorErro_data();
    void textoParaCorErro();
    void coresQColor();

    void temDireito_data();
    void temDireito();

    void clarearEscurecer_data();
    void clarearEscurecer();

    void formatarAlinhado_data();
    void formatarAlinhado();
    void completarDireita_data();
    void completarDireita();
    void repetirTexto();

    void lerData_data();
    void lerData();
    void formatarData();
    void dataParaSQL_data();
    void dataParaSQL();
    void dataParaSQLInvalida();
    void dataValida_data();
    void dataValida();
    void numeroValido_data();
    void numeroValido();

    void arredondarDuasVezesUmComponente();
    void raioEEspessuraMinimos();
    void arredondarNuloNaoFazNada();
    void mascaraAcompanhaTamanho();
    void bordaPintadaSobreFilhos();
    void semBordaNadaPintado();
    void painelPerdeMoldura();
    void removerComponenteTiraBorda();
    void arredondarJanelaFixa();
};

// ---------------------------------------------------------------- colours

void TestBiblioteca::textoParaCor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("cor");
    QTest::newRow("vazio") << "" << CorNenhuma;
    QTest::newRow("so brancos") << "   " << CorNenhuma;
    // Colours are integers with red in the lowest byte, the reverse of the #RRGGBB text: "#FF0000"
    // gives 255 (0x0000FF) and "#0000ff" gives 16711680 (0xFF0000).
    QTest::newRow("#FF0000 vermelho") << "#FF0000" << 255;
    QTest::newRow("#0000ff azul") << "#0000ff" << 16711680;
    QTest::newRow("$00FF00") << "$00FF00" << 65280;
    // Digits after $ are already in the integer's own byte order, so nothing is swapped; only the
    // fourth, highest byte is dropped: $FF946900 becomes 0x946900.
    QTest::newRow("$ com byte alto") << "$FF946900" << 0x946900;
    QTest::newRow("clWhite") << "clWhite" << 16777215;
    QTest::newRow("nome sem caixa e com brancos") << "  CLWHITE " << 16777215;
    QTest::newRow("clRed") << "clRed" << 0x0000FF;
    QTest::newRow("clNavy") << "clNavy" << 0x800000;
    QTest::newRow("clMoneyGreen") << "clMoneyGreen" << 0xC0DCC0;
    QTest::newRow("clMedGray") << "clMedGray" << 0xA4A0A0;
    // System colours stay symbolic at this stage; coresQColor checks where they turn into real
    // shades.
    QTest::newRow("clBtnFace") << "clBtnFace" << CorFaceBotao;
    QTest::newRow("clNone") << "clNone" << CorNenhuma;
    // Six hexadecimal digits without a prefix are read as RRGGBB and swapped, just as if they had
    // the #.
    QTest::newRow("0000FF hexadecimal RRGGBB") << "0000FF" << 16711680;
    QTest::newRow("FF8000 hexadecimal RRGGBB") << "FF8000" << 0x0080FF;
    QTest::newRow("decimal") << "9726208" << 9726208;
    // Text made only of decimal digits is taken as decimal even when it has six of them: "808080"
    // is the number 808080, not the grey 0x808080. Trying hexadecimal first would change such
    // values.
    QTest::newRow("seis digitos decimais") << "808080" << 808080;
    QTest::newRow("texto desconhecido") << "abc" << CorNenhuma;
    QTest::newRow("nome desconhecido") << "clMarrom" << CorNenhuma;
    // A # text this short counts as unknown and gives CorNenhuma, while "#12345", with six
    // characters, raises an error in textoParaCorErro.
    QTest::newRow("# curto") << "#FFF" << CorNenhuma;
}

void TestBiblioteca::textoParaCor()
{
    QFETCH(QString, texto);
    QFETCH(int, cor);
    QCOMPARE(TextoParaCor(texto), cor);
}

void TestBiblioteca::textoParaCorErro_data()
{
    // These texts have the shape of a colour but bad digits, and they raise ErroSistema instead of
    // giving CorNenhuma. "#12345" is refused like "GG0000": both are six characters long and not
    // all of them are hexadecimal digits.
    QTest::addColumn<QString>("texto");
    QTest::newRow("#GG0000") << "#GG0000";
    QTest::newRow("$ sem digitos") << "$";
    QTest::newRow("$XYZ") << "$XYZ";
    QTest::newRow("seis caracteres nao hexadecimais") << "GG0000";
    QTest::newRow("# com seis caracteres") << "#12345";
}

void TestBiblioteca::textoParaCorErro()
{
    QFETCH(QString, texto);
    QVERIFY_THROWS_EXCEPTION(ErroSistema, TextoParaCor(texto));
}

void TestBiblioteca::coresQColor()
{
    QCOMPARE(CorParaQColor(255), QColor(255, 0, 0));
    // Three different bytes expose a swapped order, which a grey would hide: 0x030201 is red 1,
    // green 2, blue 3.
    QCOMPARE(CorParaQColor(0x030201), QColor(1, 2, 3));
    QCOMPARE(CorParaQColor(CorFaceBotao), QColor(240, 240, 240));
    QCOMPARE(CorParaQColor(CorTextoBotao), QColor(0, 0, 0));
    // CorNenhuma and an invalid QColor stand for each other in both directions, so "no colour"
    // survives the conversion and does not turn into black.
    QVERIFY(!CorParaQColor(CorNenhuma).isValid());
    QCOMPARE(QColorParaCor(QColor(1, 2, 3)), 0x030201);
    QCOMPARE(QColorParaCor(QColor()), CorNenhuma);
    QCOMPARE(QColorParaCor(CorParaQColor(9726208)), 9726208);
    // CorParaRGB replaces a system colour with its shade and leaves an ordinary colour as it is,
    // in the same byte order.
    QCOMPARE(CorParaRGB(CorFaceBotao), 0xF0F0F0);
    QCOMPARE(CorParaRGB(9726208), 9726208);
}

// ---------------------------------------------------------------- rights

void TestBiblioteca::temDireito_data()
{
    QTest::addColumn<int>("valor");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QString>("resultado");
    // The answer is "S" only when bit is a single weight from 1 to 128 and is set in valor. 5 is 4
    // + 1, so weight 4 gives "S" and weight 2 gives "N".
    QTest::newRow("5 bit 4") << 5 << 4 << "S";
    QTest::newRow("5 bit 2") << 5 << 2 << "N";
    QTest::newRow("63 bit 32") << 63 << 32 << "S";
    QTest::newRow("0 bit 1") << 0 << 1 << "N";
    // 5 & 3 is 1, so a plain non-zero test would answer "S"; 3 is not a single weight and must
    // give "N".
    QTest::newRow("5 bit 3 (nao e peso)") << 5 << 3 << "N";
    QTest::newRow("1 bit 1") << 1 << 1 << "S";
    QTest::newRow("255 bit 128") << 255 << 128 << "S";
    QTest::newRow("128 bit 64") << 128 << 64 << "N";
    QTest::newRow("bit 0") << 5 << 0 << "N";
    // The bit is set here, yet the answer is "N" because the accepted weights end at 128.
    QTest::newRow("bit 256 (nao e peso)") << 256 << 256 << "N";
    // Values above 255: only the bits actually set count.
    QTest::newRow("256 bit 128") << 256 << 128 << "N";
    QTest::newRow("256 bit 1") << 256 << 1 << "N";
    QTest::newRow("257 bit 1") << 257 << 1 << "S";
    // 384 is 256 + 128, so the bits above 255 are ignored without hiding the lower ones.
    QTest::newRow("384 bit 128") << 384 << 128 << "S";
    QTest::newRow("512 bit 2") << 512 << 2 << "N";
    QTest::newRow("516 bit 4") << 516 << 4 << "S";
    QTest::newRow("1023 bit 64") << 1023 << 64 << "S";
}

void TestBiblioteca::temDireito()
{
    QFETCH(int, valor);
    QFETCH(int, bit);
    QFETCH(QString, resultado);
    QCOMPARE(TemDireito(valor, bit), resultado);
}

// ---------------------------------------------------------------- colour arithmetic

void TestBiblioteca::clarearEscurecer_data()
{
    QTest::addColumn<bool>("clarear");
    QTest::addColumn<int>("cor");
    QTest::addColumn<int>("percentual");
    QTest::addColumn<int>("resultado");
    // The theme's default background.
    QTest::newRow("clarear tema 80") << true << 9726208 << 80 << 15393228;
    // Lightening moves each channel that percentage of its distance to 255: 148 + 107 * 0.18 = 167
    // (A7), 105 + 150 * 0.18 = 132 (84), 0 + 255 * 0.18 = 46 (2E), after rounding.
    QTest::newRow("clarear tema 18") << true << 9726208 << 18 << 0xA7842E;
    // Darkening scales each channel toward zero: 148 * 0.82 = 121 (79), 105 * 0.82 = 86 (56), and
    // 0 stays 0.
    QTest::newRow("escurecer tema 18") << false << 9726208 << 18 << 0x795600;
    // Halves go to the even neighbour: 76.5 -> 76, 127.5 -> 128.
    QTest::newRow("clarear preto 30 (metade par abaixo)") << true << 0 << 30 << 0x4C4C4C;
    QTest::newRow("clarear preto 50 (metade par acima)") << true << 0 << 50 << 0x808080;
    QTest::newRow("escurecer branco 70") << false << CorBranca << 70 << 0x4C4C4C;
    QTest::newRow("escurecer branco 50") << false << CorBranca << 50 << 0x808080;
    QTest::newRow("clarear 0 por cento") << true << 0x123456 << 0 << 0x123456;
    QTest::newRow("clarear 100 por cento") << true << 0x123456 << 100 << 0xFFFFFF;
    QTest::newRow("escurecer 100 por cento") << false << 0x123456 << 100 << 0;
    // With 0 percent the arithmetic changes nothing, so the result shows only that the system
    // colour was resolved before its channels were taken.
    QTest::newRow("cor do sistema resolvida") << true << CorFaceBotao << 0 << 0xF0F0F0;
}

void TestBiblioteca::clarearEscurecer()
{
    QFETCH(bool, clarear);
    QFETCH(int, cor);
    QFETCH(int, percentual);
    QFETCH(int, resultado);
    QCOMPARE(clarear ? ClarearCor(cor, percentual) : EscurecerCor(cor, percentual), resultado);
}

// ---------------------------------------------------------------- text helpers

void TestBiblioteca::formatarAlinhado_data()
{
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<int>("largura");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("resultado");
    // The mask uses the comma for thousands and the point for decimals, while the result is
    // printed the Brazilian way round. "2.500,75" has 8 characters, so width 12 puts 4 blanks
    // before it.
    QTest::newRow("valor com milhar") << "#,##0.00" << 12 << 2500.75 << "    2.500,75";
    // Width 30 would need 22 blanks, but the padding stops at 19, so the text ends up 27
    // characters long.
    QTest::newRow("no maximo 19 brancos") << "#,##0.00" << 30 << 2500.75 << QString(19, QLatin1Char(' ')) + "2.500,75";
    QTest::newRow("mais largo nao corta") << "#,##0.00" << 5 << 123456.7 << "123.456,70";
    QTest::newRow("zero") << "#,##0.00" << 0 << 0.0 << "0,00";
    QTest::newRow("milhoes") << "#,##0.00" << 0 << 1234567.891 << "1.234.567,89";
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2,67. The rounding has to work on the decimal digits.
    QTest::newRow("arredonda meio para cima") << "#,##0.00" << 0 << 2.675 << "2,68";
    QTest::newRow("vai um") << "#,##0.00" << 0 << 999.999 << "1.000,00";
    QTest::newRow("negativo") << "0.00" << 6 << -1.5 << " -1,50";
    // The sign goes by the rounded value, so an amount that prints as zero carries no minus.
    QTest::newRow("negativo que vira zero") << "#,##0.00" << 0 << -0.001 << "0,00";
    QTest::newRow("quantidade com decimais") << "#,##0.###" << 0 << 1234.5 << "1.234,5";
    // With only optional decimals in the mask, a whole number prints without the decimal comma as
    // well.
    QTest::newRow("quantidade inteira") << "#,##0.###" << 0 << 3.0 << "3";
    QTest::newRow("quantidade pequena") << "#,##0.###" << 0 << 0.0005 << "0,001";
    QTest::newRow("zeros a esquerda") << "000000" << 0 << 42.0 << "000042";
    // The second section formats the negative value without its sign, so the parentheses replace
    // the minus instead of joining it.
    QTest::newRow("secao negativa") << "#,##0.00;(#,##0.00)" << 0 << -5.0 << "(5,00)";
    QTest::newRow("secao zero") << "#,##0.00;-#,##0.00;Zero" << 0 << 0.0 << "Zero";
    QTest::newRow("literal") << "R$ #,##0.00" << 0 << 10.0 << "R$ 10,00";
    // 2.25 is exact in binary, so this is a true half: it goes up to 2,3, unlike the colour
    // arithmetic, which rounds halves to even.
    QTest::newRow("literal entre aspas") << "0.0 \"kg\"" << 0 << 2.25 << "2,3 kg";
    QTest::newRow("cientifico") << "0.00E+00" << 0 << 12345.0 << "1,23E+04";
}

void TestBiblioteca::formatarAlinhado()
{
    QFETCH(QString, mascara);
    QFETCH(int, largura);
    QFETCH(double, valor);
    QFETCH(QString, resultado);
    QCOMPARE(FormatarAlinhado(mascara, largura, valor), resultado);
}

void TestBiblioteca::completarDireita_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("completa") << "ABC" << 5 << "ABC  ";
    QTest::newRow("corta") << "ABCDEFG" << 5 << "ABCDE";
    QTest::newRow("largura zero") << "ABC" << 0 << "";
    QTest::newRow("largura negativa") << "ABC" << -1 << "";
    // 198 blanks would be needed, but at most 150 are added, so the result has 152 characters and
    // not the 200 asked for.
    QTest::newRow("alem de 150 brancos") << "AB" << 200 << "AB" + QString(150, QLatin1Char(' '));
}

void TestBiblioteca::completarDireita()
{
    QFETCH(QString, texto);
    QFETCH(int, largura);
    QFETCH(QString, resultado);
    QCOMPARE(CompletarDireita(texto, largura), resultado);
}

void TestBiblioteca::repetirTexto()
{
    QCOMPARE(RepetirTexto("-", 3), QString("---"));
    QCOMPARE(RepetirTexto("ab", 2), QString("abab"));
    QCOMPARE(RepetirTexto("ab", 0), QString());
    QCOMPARE(RepetirTexto("x", -2), QString());
}

// ---------------------------------------------------------------- dates

void TestBiblioteca::lerData_data()
{
    // The current day is part of the row because a two-digit year is placed by the clock, in the
    // hundred years that start 50 years before the current one.
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");
    const QDate h2025(2025, 6, 15);
    QTest::newRow("85 e 1985") << h2025 << "01/01/85" << QDate(1985, 1, 1);
    QTest::newRow("24 e 2024") << h2025 << "05/03/24" << QDate(2024, 3, 5);
    // In 2025 the window runs from 1975 to 2074, so this row and the next sit on its two edges: 75
    // is 1975 and 74 is 2074.
    QTest::newRow("75 ainda no passado") << h2025 << "01/01/75" << QDate(1975, 1, 1);
    QTest::newRow("74 vai ao futuro") << h2025 << "01/01/74" << QDate(2074, 1, 1);
    QTest::newRow("00") << h2025 << "31/12/00" << QDate(2000, 12, 31);
    QTest::newRow("d/m/y curtos") << h2025 << "1/2/5" << QDate(2005, 2, 1);
    QTest::newRow("quatro digitos") << h2025 << "05/03/1924" << QDate(1924, 3, 5);
    QTest::newRow("brancos em volta") << h2025 << "  05/03/24 " << QDate(2024, 3, 5);
    // With the clock in 2070 the window is 2020 to 2119, which shows that the limit moves with the
    // clock and is not a fixed year.
    QTest::newRow("outro relogio 20") << QDate(2070, 1, 1) << "01/01/20" << QDate(2020, 1, 1);
    QTest::newRow("outro relogio 19") << QDate(2070, 1, 1) << "01/01/19" << QDate(2119, 1, 1);
    QTest::newRow("fevereiro 30") << h2025 << "30/02/24" << QDate();
    QTest::newRow("mes 13") << h2025 << "01/13/24" << QDate();
    // A year has one, two or four digits; three are refused rather than read as 24. A refused text
    // gives an invalid QDate, not an error.
    QTest::newRow("ano de tres digitos") << h2025 << "01/01/024" << QDate();
    QTest::newRow("sem ano") << h2025 << "01/01" << QDate();
    QTest::newRow("tracos") << h2025 << "05-03-24" << QDate();
    QTest::newRow("letras") << h2025 << "aa/bb/cc" << QDate();
    QTest::newRow("vazio") << h2025 << "" << QDate();
    QTest::newRow("dia com tres digitos") << h2025 << "005/03/24" << QDate();
}

void TestBiblioteca::lerData()
{
    QFETCH(QDate, hoje);
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    // The clock has to be pinned before LerData, which reads it to choose the century.
    Relogio::Fixar(QDateTime(hoje, QTime(10, 0)));
    QCOMPARE(LerData(texto), data);
}

void TestBiblioteca::formatarData()
{
    QCOMPARE(FormatarData(QDate(2024, 3, 5)), QString("05/03/24"));
    QCOMPARE(FormatarData(QDate(2024, 3, 5), false), QString("05/03/2024"));
    QCOMPARE(FormatarData(QDate(1985, 12, 31)), QString("31/12/85"));
    QCOMPARE(FormatarData(QDate()), QString());
    // The SQL literal puts the month first and includes its quotes: 5 March is '03/05/24'. An
    // invalid date gives an empty text without quotes, so a caller building a command must handle
    // that case.
    QCOMPARE(DataSQLLiteral(QDate(2024, 3, 5)), QString("'03/05/24'"));
    QCOMPARE(DataSQLLiteral(QDate()), QString());
}

void TestBiblioteca::dataParaSQL_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("literal");
    QTest::newRow("curta") << "05/03/24" << "'03/05/24'";
    // Short parts are padded and the four-digit year is cut to two, so both ways of typing the
    // same day give the same literal.
    QTest::newRow("longa") << "5/3/2024" << "'03/05/24'";
    QTest::newRow("seculo passado") << "31/12/85" << "'12/31/85'";
}

void TestBiblioteca::dataParaSQL()
{
    QFETCH(QString, texto);
    QFETCH(QString, literal);
    Relogio::Fixar(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    QCOMPARE(DataParaSQL(texto), literal);
}

void TestBiblioteca::dataParaSQLInvalida()
{
    // Unlike LerData, which answers with an invalid date, DataParaSQL raises ErroSistema, so a bad
    // date cannot slip into a command as empty text.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, DataParaSQL("31/02/24"));
    QVERIFY_THROWS_EXCEPTION(ErroSistema, DataParaSQL("abc"));
    try {
        // The message must quote the rejected text, so the exception is caught by hand here to
        // look inside it.
        DataParaSQL("32/01/24");
        QFAIL("sem erro");
    } catch (const ErroSistema& e) {
        QVERIFY(e.Mensagem().contains("32/01/24"));
    }
}

void TestBiblioteca::dataValida_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("curta") << "05/03/24" << "S";
    QTest::newRow("longa") << "01/01/2024" << "S";
    // No clock is pinned for these rows; 24 is a leap year and 23 is not, whether the window
    // places them in 2000 or 2100.
    QTest::newRow("bissexto") << "29/02/24" << "S";
    QTest::newRow("nao bissexto") << "29/02/23" << "N";
    QTest::newRow("dia e mes curtos") << "1/1/85" << "S";
    QTest::newRow("mes 13") << "01/13/24" << "N";
    QTest::newRow("vazio") << "" << "N";
    QTest::newRow("texto") << "hoje" << "N";
    // What a date mask holds when the user typed nothing counts as invalid, not as blank.
    QTest::newRow("mascara vazia") << "  /  /  " << "N";
}

void TestBiblioteca::dataValida()
{
    QFETCH(QString, texto);
    QFETCH(QString, resultado);
    QCOMPARE(DataValida(texto), resultado);
}

void TestBiblioteca::numeroValido_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("virgula decimal") << "1234,5" << "S";
    QTest::newRow("inteiro negativo") << "-3" << "S";
    QTest::newRow("sinal positivo") << "+7" << "S";
    QTest::newRow("expoente") << "1,5E3" << "S";
    QTest::newRow("brancos em volta") << " 12 " << "S";
    // Digits on one side of the comma are enough, as in ",5" and "5,", but the comma alone is
    // refused below.
    QTest::newRow("so decimais") << ",5" << "S";
    QTest::newRow("virgula no fim") << "5," << "S";
    QTest::newRow("ponto decimal") << "1.5" << "N";
    // Points are refused even as thousands separators, so amounts such as those FormatarAlinhado
    // prints with them do not pass this check.
    QTest::newRow("ponto de milhar") << "1.234,5" << "N";
    QTest::newRow("duas virgulas") << "1,2,3" << "N";
    QTest::newRow("letras") << "abc" << "N";
    QTest::newRow("vazio") << "" << "N";
    QTest::newRow("so virgula") << "," << "N";
    QTest::newRow("expoente sem digitos") << "1e" << "N";
    QTest::newRow("moeda") << "R$ 5,00" << "N";
}

void TestBiblioteca::numeroValido()
{
    QFETCH(QString, texto);
    QFETCH(QString, resultado);
    QCOMPARE(NumeroValido(texto), resultado);
}

// ---------------------------------------------------------------- rounded windows

namespace {

// Only direct children are taken, so a component that belongs to an inner panel is not counted as
// the window's own.
QList<TArredondadorControle*> Componentes(QWidget* w)
{
    return w->findChildren<TArredondadorControle*>(Qt::FindDirectChildrenOnly);
}

// A child widget does not paint its palette background by itself; without autoFillBackground the
// pixel checks would see the parent's colour.
void Fundo(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// The second call must reconfigure the existing component. A second one would leave two border
// layers and two masks competing for the same window. Width and colour are stored even when the
// border is switched off.
void TestBiblioteca::arredondarDuasVezesUmComponente()
{
    QWidget form;
    form.resize(300, 200);
    ArredondarForm(&form, 20, true, 1, CorPreta);
    ArredondarForm(&form, 30, false, 3, 255);
    const auto lista = Componentes(&form);
    QCOMPARE(lista.size(), 1);
    QCOMPARE(lista.first()->Raio(), 30);
    QVERIFY(!lista.first()->ComBorda());
    QCOMPARE(lista.first()->EspessuraBorda(), 3);
    QCOMPARE(lista.first()->CorBorda(), 255);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(form.findChildren<QWidget*>("BordaArredondada").size(), 1);
}

void TestBiblioteca::raioEEspessuraMinimos()
{
    QWidget form;
    form.resize(100, 100);
    ArredondarForm(&form, 0, true, 0, CorPreta);
    // value(0) gives null on an empty list, so a missing component fails the QVERIFY instead of
    // crashing the run.
    auto* c = Componentes(&form).value(0);
    QVERIFY(c);
    QCOMPARE(c->Raio(), 1);
    QCOMPARE(c->EspessuraBorda(), 1);
    // The minimum of 1 holds for direct calls to Configurar too, not only for values that come
    // through ArredondarForm.
    c->Configurar(-5, true, -2, CorPreta);
    QCOMPARE(c->Raio(), 1);
    QCOMPARE(c->EspessuraBorda(), 1);
}

// There is nothing to compare: the case passes if the three calls return without touching the null
// pointer.
void TestBiblioteca::arredondarNuloNaoFazNada()
{
    ArredondarForm(nullptr, 20, true, 1, CorPreta);
    ArredondarPainel(nullptr, 25, true, 1, CorPreta);
    ArredondarJanela(nullptr, 18);
}

void TestBiblioteca::mascaraAcompanhaTamanho()
{
    QWidget form;
    form.resize(200, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ArredondarForm(&form, 20, true, 1, CorPreta);
    QVERIFY(!form.mask().isEmpty());
    // The corner pixel is cut away while the middle of the top edge stays, so the mask is rounded
    // and not merely smaller than the window.
    QVERIFY(!form.mask().contains(QPoint(0, 0)));
    QVERIFY(form.mask().contains(QPoint(100, 50)));
    QVERIFY(form.mask().contains(QPoint(100, 0)));

    // The point (250, 150) lies outside the old 200 x 100 area, so it is in the mask only if the
    // mask was rebuilt on the resize.
    form.resize(300, 200);
    QCOMPARE(form.size(), QSize(300, 200));
    QVERIFY(form.mask().contains(QPoint(250, 150)));
    QVERIFY(!form.mask().contains(QPoint(299, 199)));
    QVERIFY(!form.mask().contains(QPoint(0, 199)));
    QVERIFY(form.mask().contains(QPoint(150, 199)));
    // The border layer follows the size too.
    QCOMPARE(form.findChild<QWidget*>("BordaArredondada")->geometry(), QRect(0, 0, 300, 200));
}

void TestBiblioteca::bordaPintadaSobreFilhos()
{
    QWidget form;
    Fundo(&form, Qt::white);
    form.resize(200, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ArredondarForm(&form, 20, true, 1, 255); // red border
    // A child created afterwards covers the whole window.
    auto* filho = new QLabel(&form);
    // The blue child covers the whole window and is newer than the border layer, so red at the
    // edges can only come from a layer kept above later children.
    Fundo(filho, Qt::blue);
    filho->setGeometry(form.rect());
    filho->show();
    QCoreApplication::processEvents();

    const QImage imagem = form.grab().toImage();
    // Both red samples are taken midway along an edge, away from the rounded corners, and the
    // centre shows that the border layer lets the child through.
    QCOMPARE(imagem.pixelColor(100, 1), QColor(Qt::red));
    QCOMPARE(imagem.pixelColor(1, 50), QColor(Qt::red));
    QCOMPARE(imagem.pixelColor(100, 50), QColor(Qt::blue));
}

void TestBiblioteca::semBordaNadaPintado()
{
    QWidget form;
    Fundo(&form, Qt::white);
    form.resize(200, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ArredondarForm(&form, 20, false, 1, 255);
    const QImage imagem = form.grab().toImage();
    // This is the same spot that is red in bordaPintadaSobreFilhos. The colour 255 is passed here
    // too, but the window's white must remain.
    QCOMPARE(imagem.pixelColor(100, 1), QColor(Qt::white));
}

void TestBiblioteca::painelPerdeMoldura()
{
    QWidget form;
    auto* painel = new QFrame(&form);
    painel->setFrameShape(QFrame::Box);
    painel->setGeometry(10, 10, 150, 80);
    ArredondarPainel(painel, 25, true, 1, CorPreta);
    QCOMPARE(painel->frameShape(), QFrame::NoFrame);
    QCOMPARE(Componentes(painel).size(), 1);
    // The mask is in the panel's own coordinates, so its corner is (0, 0) although the panel sits
    // at (10, 10) in the window.
    QVERIFY(!painel->mask().contains(QPoint(0, 0)));
    QVERIFY(painel->mask().contains(QPoint(75, 40)));
    // A panel inside a window does not make the window frameless.
    QVERIFY(!form.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestBiblioteca::removerComponenteTiraBorda()
{
    QWidget form;
    form.resize(100, 100);
    ArredondarForm(&form, 20, true, 1, CorPreta);
    QVERIFY(form.findChild<QWidget*>("BordaArredondada"));
    // Deleting the component by hand also takes it off the form's list of children, so the form
    // does not delete it again. The border layer has to go with it, or the form would keep a
    // border that nothing updates.
    delete Componentes(&form).value(0);
    QVERIFY(!form.findChild<QWidget*>("BordaArredondada"));
    QVERIFY(Componentes(&form).isEmpty());
}

// ArredondarJanela sets the mask once and leaves no component behind, so nothing follows a later
// resize: at 400 x 300 the mask still covers only 200 x 100. Windows that change size need
// ArredondarForm.
void TestBiblioteca::arredondarJanelaFixa()
{
    QWidget form;
    form.resize(200, 100);
    ArredondarJanela(&form, 18);
    QVERIFY(Componentes(&form).isEmpty());
    QVERIFY(!form.mask().contains(QPoint(0, 0)));
    QVERIFY(form.mask().contains(QPoint(100, 50)));
    QCOMPARE(form.mask().boundingRect(), QRect(0, 0, 200, 100));
    form.resize(400, 300);
    QCOMPARE(form.mask().boundingRect(), QRect(0, 0, 200, 100));
}

void TestBiblioteca::aumentarFonte()
{
    // Points stay points; a pixel-sized font (point size -1) grows in pixels.
    QFont pontos;
    pontos.setPointSize(9);
    AumentarFonte(pontos, 3);
    QCOMPARE(pontos.pointSize(), 12);
    QFont pixels;
    pixels.setPixelSize(13);
    // The increase is given in points even here: 13 pixels become 17, and 3 points are 4 pixels at
    // 96 dots per inch (3 * 96 / 72).
    AumentarFonte(pixels, 3);
    QCOMPARE(pixels.pixelSize(), 17);
    // A point size of -1 shows that the font is still measured in pixels; setting a point size
    // would have discarded the pixel size.
    QCOMPARE(pixels.pointSize(), -1);
}

// QTEST_MAIN creates the application object before any case runs, which the QWidget cases need.
QTEST_MAIN(TestBiblioteca)
#include "test_biblioteca.moc"
