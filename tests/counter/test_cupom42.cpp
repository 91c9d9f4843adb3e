/*
 * Checks the text of a 42-column receipt, first through the helpers that centre, align and wrap
 * one line, then through whole receipts. Expected text is written out by hand, with padding given
 * as counts of blanks. In the receipt tests an AmbienteTeste comes first, then any company,
 * professional and ticket items are seeded through DiaSalao, and CupomVenda joins those rows to
 * the sale values built by Venda. The rest of the tests work on plain strings or on a Cupom42
 * filled directly, and need no seeded items.
 */
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "counter/cupom42.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QTest>

namespace {

// Writes padding as a number, so an expected line can be checked by adding up: 8 for "TOTAL R$",
// 26 blanks and 8 for "2.345,50" make 42.
QString B(int n) { return QString(n, QLatin1Char(' ')); }
// Takes a decimal point, not the comma printed on receipts. Going through text keeps amounts such
// as 24.999 exact, where a binary double would not.
Dinheiro D(const char* texto) { return Dinheiro::DeTexto(QString::fromLatin1(texto)); }
// The rulers are built here and not taken from ReguaDuplaCupom or ReguaSimplesCupom, so a ruler of
// the wrong length cannot match itself.
const QString Dupla(42, QLatin1Char('='));
const QString Simples(42, QLatin1Char('-'));

// Every line of a receipt fits the roll.
void ConferirLargura(const QStringList& linhas)
{
    // A failing QVERIFY2 returns from this helper only. The test is marked as failed, but its slot
    // goes on with the next statement; the same holds for ConferirLinhas.
    for (const QString& l : linhas)
        QVERIFY2(l.size() <= 42, qPrintable(QStringLiteral("linha com %1 caracteres: [%2]").arg(l.size()).arg(l)));
}

// Compares line by line, so a failure names the first different line.
void ConferirLinhas(const QStringList& obtidas, const QStringList& esperadas)
{
    // Stops at the shorter list so that at() stays in range; the shared part is compared first and
    // the numbering in the message starts at 1.
    for (int i = 0; i < qMin(obtidas.size(), esperadas.size()); ++i)
        QVERIFY2(obtidas.at(i) == esperadas.at(i),
                 qPrintable(QStringLiteral("linha %1:\n obtida   [%2]\n esperada [%3]")
                                .arg(i + 1)
                                .arg(obtidas.at(i), esperadas.at(i))));
    // Comes last on purpose: a missing line in the middle is reported above by its text, and this
    // check only has to catch lines missing or added at the end.
    QCOMPARE(obtidas.size(), esperadas.size());
}

// The payment rows carry what their titles hold; `recebido` is what was
// typed.
VendaCupom Venda(int comanda, const char* total, std::array<PagamentoCupom, 3> pagamentos, const char* recebido = "0")
{
    // Holds no items, company data or professional's name: only the ticket number and the
    // professional's code, by which CupomVenda finds the seeded rows. A test that seeds other
    // numbers has to change these fields to match.
    VendaCupom v;
    v.venda = 123;
    v.momento = QDateTime(QDate(2026, 12, 17), QTime(10, 30, 45));
    v.comanda = comanda;
    v.caixa = 4;
    // The outer blanks must be trimmed, and the 52 characters left plus "Cliente: " make 61, which
    // forces a wrap.
    v.cliente = QStringLiteral("  MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DA SILVA ");
    v.vendedor = 3;
    v.total = D(total);
    v.pagamentos = pagamentos;
    v.recebido = D(recebido);
    return v;
}

} // namespace

// Qt Test runs each slot that has a partner ending in _data once per row of that partner, and
// QFETCH reads the columns by name, so the names and types in both must agree.
class TestCupom42 : public QObject
{
    Q_OBJECT

private slots:
    // The left padding is (42 - length) / 2 rounded down, and nothing is added on the right. A
    // 14-character title gets 28 / 2 = 14 blanks; 3 characters get 39 / 2 = 19.
    void centralizar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("titulo de 14") << "CUPOM DE VENDA" << B(14) + "CUPOM DE VENDA";
        QTest::newRow("rodape de 26") << "Obrigado pela preferencia!" << B(8) + "Obrigado pela preferencia!";
        QTest::newRow("par de 4") << "ABCD" << B(19) + "ABCD";
        // Trimming comes before measuring: the raw text has 8 characters and would get 17 blanks
        // instead of 19.
        QTest::newRow("impar de 3, aparado") << "   ABC  " << B(19) + "ABC";
        QTest::newRow("41 caracteres") << QString(41, 'N') << QString(41, 'N');
        QTest::newRow("42 caracteres") << QString(42, 'N') << QString(42, 'N');
        QTest::newRow("50 caracteres cortado")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmn" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdef";
        // Empty text still gives a line, made of 42 / 2 = 21 blanks, unlike QuebrarLinhaCupom,
        // which gives none.
        QTest::newRow("vazio") << "" << B(21);
        // Length is counted in characters, not in UTF-8 bytes: 10 characters give 16 blanks, while
        // the 12 bytes would give 15.
        QTest::newRow("acentos contam um") << "SALÃO ÍRIS" << B(16) + "SALÃO ÍRIS";
    }
    void centralizar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        const QString obtido = CentralizarCupom(texto);
        QCOMPARE(obtido, esperado);
        QVERIFY(obtido.size() <= 42);
    }

    // The value ends at column 42 and at least one blank stands before it, so the label may take
    // 42 - 1 - the length of the value. For "10,00" that leaves 36 characters, and a longer label
    // is cut, never the value.
    void linhaValor_data()
    {
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("total milhar") << "TOTAL R$" << "2345.5" << "TOTAL R$" + B(26) + "2.345,50";
        QTest::newRow("rotulo de 45 cortado em 36")
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi" << "10"
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" + B(1) + "10,00";
        QTest::newRow("rotulo aparado, zero") << "  Troco R$ " << "0" << "Troco R$" + B(30) + "0,00";
        QTest::newRow("negativo") << "X" << "-5" << "X" + B(36) + "-5,00";
        QTest::newRow("milhoes") << "Recebido R$" << "1234567.891" << "Recebido R$" + B(19) + "1.234.567,89";
        // The amount is rounded to cents when printed, with the half going up: 0.005 becomes 0,01.
        QTest::newRow("meio centavo arredonda para cima") << "A" << "0.005" << "A" + B(37) + "0,01";
        QTest::newRow("rotulo vazio") << "" << "7.25" << B(38) + "7,25";
        // The widest label that survives beside a 4-character value: 37 + 1 + 4 = 42.
        QTest::newRow("rotulo exato de 37") << QString(37, 'L') << "1" << QString(37, 'L') + B(1) + "1,00";
    }
    void linhaValor()
    {
        QFETCH(QString, rotulo);
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        const QString obtido = FormatarLinhaValor(rotulo, Dinheiro::DeTexto(valor));
        QCOMPARE(obtido, esperado);
        // Exact width matters here, not just a maximum, since a shorter line would move the value
        // out of its column.
        QCOMPARE(obtido.size(), 42);
    }

    // A line breaks at the last blank that leaves at most 42 characters before it, and the blanks
    // around the break are dropped. Only a word too long for a line of its own is split, at 42.
    void quebrar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("vazio") << "" << QStringList();
        QTest::newRow("so brancos") << "    " << QStringList();
        QTest::newRow("curto aparado") << "  Cliente: ANA  " << QStringList{"Cliente: ANA"};
        QTest::newRow("exatamente 42") << QString(42, 'Z') << QStringList{QString(42, 'Z')};
        // "Cliente: MARIA APARECIDA DOS SANTOS" takes 35 columns; adding a blank and the next word
        // would reach 44, so the break falls before that word.
        QTest::newRow("nome longo quebra no ultimo branco")
            << "Cliente: MARIA APARECIDA DOS SANTOS OLIVEIRA PEREIRA DA SILVA"
            << QStringList{"Cliente: MARIA APARECIDA DOS SANTOS", "OLIVEIRA PEREIRA DA SILVA"};
        QTest::newRow("palavra de 60") << QString(60, 'W') << QStringList{QString(42, 'W'), QString(18, 'W')};
        QTest::newRow("palavra de 100") << QString(100, 'X')
                                        << QStringList{QString(42, 'X'), QString(42, 'X'), QString(16, 'X')};
        // The search for a blank must include position 43: the 42 letters before it fill a line
        // exactly. Stopping at 42 would find no blank and split at 42, leaving the blank to be
        // dropped from the next line.
        QTest::newRow("branco na posicao 43") << QString(42, 'A') + " BBBBB"
                                              << QStringList{QString(42, 'A'), "BBBBB"};
        QTest::newRow("branco na posicao 42") << QString(41, 'A') + " " + QString(10, 'B')
                                              << QStringList{QString(41, 'A'), QString(10, 'B')};
        // The whole run of five blanks disappears, so the second line does not start indented.
        QTest::newRow("varios brancos entre as partes") << QString(40, 'A') + "     BBB"
                                                        << QStringList{QString(40, 'A'), "BBB"};
        QTest::newRow("quebra de linha no meio vira branco") << "ANA\nMARIA\tSILVA"
                                                             << QStringList{"ANA MARIA SILVA"};
    }
    void quebrar()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        // The list starts with one entry to prove that wrapping appends to the receipt and keeps
        // the lines already there, also when the text is empty and adds nothing.
        QStringList linhas{QStringLiteral("antes")};
        QuebrarLinhaCupom(linhas, texto);
        QCOMPARE(linhas, QStringList{"antes"} + esperado);
        ConferirLargura(linhas);
    }

    void reguas()
    {
        QCOMPARE(ReguaDuplaCupom(), QStringLiteral("=========================================="));
        QCOMPARE(ReguaSimplesCupom(), QStringLiteral("------------------------------------------"));
        // The sale number is filled with zeros to six digits, both alone and inside the title
        // below.
        QCOMPARE(NumeroVendaCupom(123), QStringLiteral("000123"));
        QCOMPARE(TituloCupomVenda(45), QStringLiteral("Cupom de venda 000045"));
        Cupom42 c;
        c.ReguaDupla();
        c.ReguaSimples();
        c.Linha(QString(50, 'Q')); // a long line is wrapped, never cut
        // Adds the two empty lines that also end the full receipts below.
        c.Encerrar();
        QCOMPARE(c.Linhas(), (QStringList{Dupla, Simples, QString(42, 'Q'), QString(8, 'Q'), "", ""}));
    }

    void cupomVendaCompleto()
    {
        // Has to exist before DiaSalao seeds its rows and to last until CupomVenda has read them.
        AmbienteTeste ambiente;
        DiaSalao()
            .Empresa("SALAO BELEZA PURA", "RUA DAS FLORES, 100", "CAMPINAS", "SP", "12.345.678/0001-90")
            .Profissional(3, "JOANA")
            .NaComanda(7)
            .Item("10", "CORTE FEMININO", 2, 25, 1)
            .Item("*5", "ESCOVA", 1, 50, 1)
            .NaComanda(8) // another ticket: not on this receipt
            .Item("11", "OUTRA COMANDA", 1, 99, 1);

        // 50,00 in cash and 80,00 by card were typed: the card's title holds
        // 80,00 and the cash's 20,00.
        const VendaCupom v = Venda(7, "100",
                                   {PagamentoCupom{"01 DINHEIRO", D("20")}, PagamentoCupom{"02 CARTAO", D("80")},
                                    PagamentoCupom{"03 OUTROS", D("0")}},
                                   "130");
        // Change is what was typed less the total, 130,00 - 100,00 = 30,00. Taking it from the
        // payment rows, 20,00 + 80,00, would give zero. The third payment has a name but no value,
        // so it prints no row.
        const Cupom42 c = CupomVenda(v);
        ConferirLinhas(c.Linhas(), {
                                       B(12) + "SALAO BELEZA PURA",
                                       B(11) + "RUA DAS FLORES, 100",
                                       B(14) + "CAMPINAS - SP",
                                       B(9) + "CNPJ: 12.345.678/0001-90",
                                       Dupla,
                                       B(14) + "CUPOM DE VENDA",
                                       Simples,
                                       "Venda: 000123   Comanda: 7",
                                       "Data: 17/12/2026  10:30",
                                       "Caixa: 4",
                                       "Cliente: MARIA APARECIDA DOS SANTOS",
                                       "OLIVEIRA PEREIRA DA SILVA",
                                       "Profissional: JOANA",
                                       Simples,
                                       "DESCRICAO",
                                       "QTD x UNIT.                  TOTAL",
                                       Simples,
                                       "CORTE FEMININO",
                                       "2 x 25,00" + B(28) + "50,00",
                                       "ESCOVA",
                                       "1 x 50,00" + B(28) + "50,00",
                                       Simples,
                                       "TOTAL R$" + B(28) + "100,00",
                                       Simples,
                                       "PAGAMENTOS",
                                       "DINHEIRO" + B(29) + "20,00",
                                       "CARTAO" + B(31) + "80,00",
                                       "Recebido R$" + B(25) + "130,00",
                                       "Troco R$" + B(29) + "30,00",
                                       Dupla,
                                       B(8) + "Obrigado pela preferencia!",
                                       B(8) + "Documento sem valor fiscal",
                                       "",
                                       "",
                                   });
        ConferirLargura(c.Linhas());
    }

    void cupomVendaSemEmpresaNemProfissional()
    {
        AmbienteTeste ambiente;
        // Leaves no company row, so the header falls back to a single default name, without
        // address, city or CNPJ lines.
        Executar(QStringLiteral("DELETE FROM EMPRESA"));
        // The second item shows where rounding happens: 0.3333 x 30 is 9.999 and prints as 10,00,
        // although the quantity is shown as 0,333, which would give 9,99. With the first item's
        // 15,00 the exact sum is the 24.999 used as the total below.
        DiaSalao().NaComanda(9).Item("12", "HIDRATACAO PROFUNDA", "1.5", 10, 1).Item("13", "", "0.3333", 30, 1);
        // 150,00, 30,00 and 5,00 typed in cash: the first row's title holds
        // the whole total, the others none.
        VendaCupom v = Venda(9, "24.999",
                             {PagamentoCupom{"01 DINHEIRO", D("24.999")}, PagamentoCupom{"01 DINHEIRO", D("0")},
                              PagamentoCupom{"", D("0")}},
                             "185");
        v.cliente = "CONSUMIDOR";
        v.vendedor = 77; // no such professional
        // The unknown professional costs only the "Profissional" line; the receipt is still made.
        // Change is 185 - 24.999 = 160.001, printed as 160,00.
        const Cupom42 c = CupomVenda(v);
        ConferirLinhas(c.Linhas(), {
                                       B(14) + "LUMIVA QUIRVEL",
                                       Dupla,
                                       B(14) + "CUPOM DE VENDA",
                                       Simples,
                                       "Venda: 000123   Comanda: 9",
                                       "Data: 17/12/2026  10:30",
                                       "Caixa: 4",
                                       "Cliente: CONSUMIDOR",
                                       Simples,
                                       "DESCRICAO",
                                       "QTD x UNIT.                  TOTAL",
                                       Simples,
                                       "HIDRATACAO PROFUNDA",
                                       "1,5 x 10,00" + B(26) + "15,00",
                                       // an empty description adds no line
                                       "0,333 x 30,00" + B(24) + "10,00",
                                       Simples,
                                       "TOTAL R$" + B(29) + "25,00",
                                       Simples,
                                       "PAGAMENTOS",
                                       // only the rows with a title print
                                       "DINHEIRO" + B(29) + "25,00",
                                       "Recebido R$" + B(25) + "185,00",
                                       "Troco R$" + B(28) + "160,00",
                                       Dupla,
                                       B(8) + "Obrigado pela preferencia!",
                                       B(8) + "Documento sem valor fiscal",
                                       "",
                                       "",
                                   });
        ConferirLargura(c.Linhas());
    }

    // Payment rows: which print, with which name and value.
    void pagamentos_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("formas");
        QTest::addColumn<QStringList>("valores");  // what the titles hold
        QTest::addColumn<QString>("recebido");     // what was typed
        QTest::addColumn<QStringList>("esperado"); // from "PAGAMENTOS" to "Troco R$"
        QTest::newRow("valores dos titulos e troco")
            << "100" << QStringList{"01 DINHEIRO", "02 CARTAO", "03 OUTROS"} << QStringList{"20", "80", "0"} << "130"
            << QStringList{"DINHEIRO" + B(29) + "20,00", "CARTAO" + B(31) + "80,00",
                           "Recebido R$" + B(25) + "130,00", "Troco R$" + B(29) + "30,00"};
        // 40 received for a total of 100 would be -60, so the change stops at 0,00; the shortfall
        // itself is not printed.
        QTest::newRow("falta: sem troco negativo")
            << "100" << QStringList{"01 DINHEIRO", "02 CARTAO", "03 OUTROS"} << QStringList{"40", "0", "0"} << "40"
            << QStringList{"DINHEIRO" + B(29) + "40,00", "Recebido R$" + B(26) + "40,00",
                           "Troco R$" + B(30) + "0,00"};
        // A row prints only if its name starts with a numeric code above zero. "05" has a code but
        // no name and prints as "Pagamento". The other two rows stay hidden, yet "Recebido R$"
        // remains 30,00 because it comes from the typed amount, not from the printed rows.
        QTest::newRow("codigo zero ou invalido nao imprime mas conta")
            << "30" << QStringList{"00 NADA", "AB CHEQUE", "05"} << QStringList{"10", "10", "10"} << "30"
            << QStringList{"Pagamento" + B(28) + "10,00", "Recebido R$" + B(26) + "30,00",
                           "Troco R$" + B(30) + "0,00"};
        // The code and its blank go first, then the name is cut to the 36 characters that "10,00"
        // and one blank leave free.
        QTest::newRow("nome longo cortado")
            << "10" << QStringList{"07 CARTAO DE CREDITO PARCELADO EM MUITAS VEZES SEM JUROS", "", ""}
            << QStringList{"10", "0", "0"} << "10"
            << QStringList{"CARTAO DE CREDITO PARCELADO EM MUITA" + B(1) + "10,00",
                           "Recebido R$" + B(26) + "10,00", "Troco R$" + B(30) + "0,00"};
    }
    void pagamentos()
    {
        QFETCH(QString, total);
        QFETCH(QStringList, formas);
        QFETCH(QStringList, valores);
        QFETCH(QString, recebido);
        QFETCH(QStringList, esperado);
        AmbienteTeste ambiente;
        VendaCupom v = Venda(1, "0", {});
        v.total = Dinheiro::DeTexto(total);
        v.recebido = Dinheiro::DeTexto(recebido);
        // Every data row must give three names and three values, even if blank or zero, because
        // at() is called for all three positions.
        for (int i = 0; i < 3; ++i)
            v.pagamentos[i] = {formas.at(i), Dinheiro::DeTexto(valores.at(i))};
        const QStringList linhas = CupomVenda(v).Linhas();
        const int inicio = linhas.indexOf(QStringLiteral("PAGAMENTOS"));
        // indexOf gives -1 when the heading is missing, and the slice below would then start at
        // the top of the receipt. Header lines come before the heading, so a valid position is
        // above zero.
        QVERIFY(inicio > 0);
        QCOMPARE(linhas.mid(inicio + 1, esperado.size()), esperado);
        // The double ruler right after the expected lines proves that no further payment row was
        // printed.
        QCOMPARE(linhas.at(inicio + 1 + esperado.size()), Dupla);
        ConferirLargura(linhas);
    }

    // City and state: " - " only between them; a state alone keeps "- ".
    void cidadeEstado_data()
    {
        // QVariant lets a row pass a null database value, which a plain QString column could not
        // tell from an empty text.
        QTest::addColumn<QVariant>("cidade");
        QTest::addColumn<QVariant>("estado");
        QTest::addColumn<QString>("esperado"); // empty: no line
        QTest::newRow("os dois") << QVariant("CAMPINAS") << QVariant("SP") << B(14) + "CAMPINAS - SP";
        QTest::newRow("so cidade") << QVariant("CAMPINAS") << QVariant() << B(17) + "CAMPINAS";
        QTest::newRow("so estado") << QVariant() << QVariant("SP") << B(19) + "- SP";
        // A city made of blanks counts as missing, just like the null state, so the whole line is
        // left out.
        QTest::newRow("nenhum") << QVariant("  ") << QVariant() << QString();
    }
    void cidadeEstado()
    {
        QFETCH(QVariant, cidade);
        QFETCH(QVariant, estado);
        QFETCH(QString, esperado);
        AmbienteTeste ambiente;
        // The null address and the empty CNPJ must add no line, which leaves only the name and
        // perhaps the city line. The name is trimmed to 4 characters before centring: (42 - 4) / 2
        // = 19.
        DiaSalao().Empresa("  LOJA  ", QVariant(), cidade, estado, "");
        Cupom42 c;
        // Called directly on an empty receipt, so the list holds the header alone, without the
        // ruler that follows it in CupomVenda.
        CabecalhoEmpresaCupom(c);
        QStringList e{B(19) + "LOJA"};
        if (!esperado.isEmpty())
            e << esperado;
        QCOMPARE(c.Linhas(), e);
    }

    void dataSemMomentoUsaRelogio()
    {
        // The clock differs from the moment Venda fills in, so the expected date can only come
        // from the clock. Its single-digit day, month, hour and minute also show the filling with
        // zeros.
        AmbienteTeste ambiente(QDateTime(QDate(2026, 1, 5), QTime(8, 7)));
        VendaCupom v = Venda(1, "0", {});
        // A default QDateTime is invalid, which is what makes CupomVenda turn to the clock.
        v.momento = QDateTime();
        QVERIFY(CupomVenda(v).Linhas().contains(QStringLiteral("Data: 05/01/2026  08:07")));
    }
};

QTEST_MAIN(TestCupom42)
#include "test_cupom42.moc"
