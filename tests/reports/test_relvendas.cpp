// Billing by period and the sales of one cash register: the screens driven
// by typing and clicking, the rows they gather and the printed text.
#include "core/relatorio/relatoriosaida.h"
#include "core/relatorio/previarelatorio.h"
#include "support/capturaprevia.h"
#include "reports/relvendas.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

using ApoioCadastro::Digitar;
using namespace PassosDialogos;

// Adds one receivable title to a register. The first two digits of duplicata pick the payment form
// column in the billing report. The value goes in as text, so "50.5" never passes through a
// double. Pass QVariant() as emissao for a title without an issue date; leaving it out gives 1
// December 2026.
void Titulo(int caixa, const QString& duplicata, const QString& valor, const QVariant& emissao = QDate(2026, 12, 1))
{
    Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CAIXA, VALOR, EMISSAO) VALUES (GEN_ID(RECARQ, 1), ?, ?, ?, ?)"),
             {duplicata, caixa, valor, emissao});
}

// Registers 3 to 6: 3 with cash, card, a form 09, an account entry and a
// letter code; 4 none; 5 whose titles cancel out; 6 with form 07.
void Movimento()
{
    // Forms 1 and 3 are the ones registered here. Form 2 is left out on purpose for the heading
    // check, which expects a bare "02" for a form without a name.
    DiaSalao()
        .Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                 QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"))
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(3, QStringLiteral("CARTAO DE CREDITO"), QStringLiteral("C"));
    // The dates of register 3 are mixed: none here, 2 December on the next title, 1 December on
    // the rest. The report must skip the missing one and show 1 December, although the title of
    // the 2nd was inserted earlier.
    Titulo(3, QStringLiteral("01000123"), QStringLiteral("100"), QVariant());
    Titulo(3, QStringLiteral("03000123"), QStringLiteral("50.5"), QDate(2026, 12, 2));
    Titulo(3, QStringLiteral("09000124"), QStringLiteral("10"));
    Titulo(3, QStringLiteral("CC-77"), QStringLiteral("5"));
    Titulo(3, QStringLiteral(" 00000125"), QStringLiteral("1"));
    // 30 and -30 add up to zero, so register 5 has titles but nothing to bill and must be left out
    // of the report, just like register 4, which has no titles.
    Titulo(5, QStringLiteral("01000200"), QStringLiteral("30"));
    Titulo(5, QStringLiteral("01000201"), QStringLiteral("-30"));
    Titulo(6, QStringLiteral("07000300"), QStringLiteral("100000"));
}

} // namespace

// The tests share one pattern: insert rows, drive the screen, queue a handler that closes the
// modal preview, then check the rows the screen gathered. Most then build the report form again
// from those rows and search its text. The report forms are given a pointer to the screen's
// dataset, so the screen is declared first and outlives them.
class TestRelVendas : public QObject
{
    Q_OBJECT
private slots:
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(9, 30)), QStringLiteral("MARIA")); }
    void cleanup() { FAmbiente.reset(); }

    void faturamentoPorPeriodo();
    void faturamentoValidacoes_data();
    void faturamentoValidacoes();
    void faturamentoSemCreditoManual_data();
    void faturamentoSemCreditoManual();
    void faturamentoTitulosDistintos();
    void vendasPorCaixa();
    void apuracaoDeResultado();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestRelVendas::faturamentoPorPeriodo()
{
    Movimento();
    TFormFecMes tela;
    Mostrar(tela);
    QCOMPARE(tela.lblResumo->text(), QStringLiteral("Informe o intervalo de caixa para gerar o fechamento."));
    tela.edCaixaInicial->selectAll();
    // The stray letter must not get in the way: the run still has to start from register 3 instead
    // of stopping with a message.
    Digitar(tela.edCaixaInicial, QStringLiteral("3x"));
    QTest::keyClick(tela.edCaixaInicial, Qt::Key_Return);
    tela.edCaixaFinal->selectAll();
    Digitar(tela.edCaixaFinal, QStringLiteral("6"));
    // Queued before Enter because the preview is modal: keyClick returns only once the handler has
    // closed it. Returning Rejected closes it without printing.
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        Esperado<TFormPreviaRelatorio>(d);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(tela.edCaixaFinal, Qt::Key_Return);
    // Of registers 3 to 6, two remain: 4 has no titles and 5 adds up to zero.
    QCOMPARE(tela.lblResumo->text(), QStringLiteral("2 caixa(s) encontrado(s) no periodo informado."));
    QCOMPARE(tela.ProgressBar1->value(), 100);
    const DadosRelatorio& t = tela.TabRela();
    QCOMPARE(t.Quantidade(), 2);
    QCOMPARE(t.Valor(0, QStringLiteral("CAIXA")).toInt(), 3);
    QCOMPARE(t.Valor(0, QStringLiteral("DATA")).toDate(), QDate(2026, 12, 1)); // the first date present
    QCOMPARE(ValorCampoMoeda(&t, 0, QStringLiteral("F1")), Dinheiro(100));
    QCOMPARE(ValorCampoMoeda(&t, 0, QStringLiteral("F3")), Dinheiro::DeTexto(u"50.5"));
    // 10 from form 09, 5 from CC-77 and 1 from code 00 make 16. Codes outside the numbered columns
    // are gathered in F8 instead of being lost.
    QCOMPARE(ValorCampoMoeda(&t, 0, QStringLiteral("F8")), Dinheiro(16)); // 09, CC- and 00
    QCOMPARE(t.Valor(1, QStringLiteral("CAIXA")).toInt(), 6);
    QCOMPARE(ValorCampoMoeda(&t, 1, QStringLiteral("F7")), Dinheiro(100000));
    // One dialog in the whole run, the preview. So Enter in the first field opened nothing, and
    // the report started from the second field alone.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);

    TFormFecMesQui2 relatorio(&t, 3, 6);
    // A heading is the two-digit code followed by the registered name. Form 2 has no registered
    // name and keeps just its number; column 8 is the catch-all and has a fixed heading.
    QCOMPARE(relatorio.TituloForma(1), QStringLiteral("01 DINHEIRO"));
    QCOMPARE(relatorio.TituloForma(3), QStringLiteral("03 CARTAO DE CREDITO"));
    QCOMPARE(relatorio.TituloForma(2), QStringLiteral("02"));
    QCOMPARE(relatorio.TituloForma(8), QStringLiteral("Outros"));
    // Register 3 adds up to 100 + 50.50 + 16 = 166.50. With the 100,000.00 of register 6 the grand
    // total is 100,166.50. Register numbers are padded with zeros to seven digits.
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(relatorio.Gerar()));
    for (const char* esperado : {"RELATORIO DE VENDAS - POR PERIODO DE CAIXA", "Caixas do periodo: 3 a 6", "0000003",
                                 "01/12/2026", "166,50", "0000006", "100.000,00", "100.166,50"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
}

void TestRelVendas::faturamentoValidacoes_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("mensagem");
    // A zero counts as not filled in, just like the empty text of the next row. The last row
    // passes both field checks and fails only on the data, since registers 4 and 5 have nothing to
    // bill.
    QTest::newRow("sem inicial") << "0" << "5" << "Informe o caixa inicial.";
    QTest::newRow("sem final") << "5" << "" << "Informe o caixa final.";
    QTest::newRow("invertido") << "5" << "4" << "O caixa final nao pode ser menor que o caixa inicial.";
    QTest::newRow("so caixas zerados") << "4" << "5" << "Nenhum recebimento encontrado para o intervalo informado.";
}

void TestRelVendas::faturamentoValidacoes()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(QString, mensagem);
    Movimento();
    TFormFecMes tela;
    Mostrar(tela);
    // Cleared first so that the field holds exactly the text of the row. For "sem final" nothing
    // is typed and the field stays empty.
    tela.edCaixaInicial->clear();
    Digitar(tela.edCaixaInicial, inicial);
    tela.edCaixaFinal->clear();
    Digitar(tela.edCaixaFinal, final);
    QTest::mouseClick(tela.btnGerar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{mensagem});
    QTest::mouseClick(tela.btnLimpar, Qt::LeftButton);
    // Clearing the screen puts "0" back in both fields, not an empty text.
    QCOMPARE(tela.edCaixaInicial->text(), QStringLiteral("0"));
    QCOMPARE(tela.edCaixaFinal->text(), QStringLiteral("0"));
}

void TestRelVendas::faturamentoSemCreditoManual_data()
{
    // "outros" is the amount expected in column F8, written with a point for parsing; "total" is
    // the text expected on the printed page, with a comma. For the debit, 450.00 + 39.90 + 39.90 =
    // 529.80.
    QTest::addColumn<bool>("credito");
    QTest::addColumn<QString>("outros");
    QTest::addColumn<QString>("total");
    // A payment on account is money received, not billing: the total stays
    // the day's sales (489,90), as in the closing coupon.
    QTest::newRow("credito manual fica fora") << true << "0" << "489,90";
    // A manual debit is still billed, under "Outros".
    QTest::newRow("debito manual em outros") << false << "39.9" << "529,80";
}

void TestRelVendas::faturamentoSemCreditoManual()
{
    QFETCH(bool, credito);
    QFETCH(QString, outros);
    QFETCH(QString, total);
    DiaSalao().Padrao(); // cash register 7 open
    // The day's sales: 450,00 in cash and 39,90 by card, with their FATURA row.
    Executar(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, DATA, CLIENTE, VALOR) VALUES (GEN_ID(FATURA, 1), 123, 7, ?, "
                            "'MARIA DA SILVA', 489.9)"),
             {QDate(2026, 12, 17)});
    DiaSalao()
        .TituloReceber(QStringLiteral("01-000123"), 10, QStringLiteral("MARIA DA SILVA"), QDate(2026, 12, 17),
                       QDate(2026, 12, 17), QDate(2026, 12, 17), QStringLiteral("450"), 123)
        .TituloReceber(QStringLiteral("02-000123"), 10, QStringLiteral("MARIA DA SILVA"), QDate(2026, 12, 17),
                       QDate(2026, 12, 17), QDate(2026, 12, 17), QStringLiteral("39.9"), 123);
    // TituloReceber is given no register, so the titles are moved to register 7 here. The update
    // touches the whole table, and the account entry inserted below sets its own CAIXA.
    Executar(QStringLiteral("UPDATE RECARQ SET CAIXA = 7"));
    // The current account's entry of 39,90, as it writes it in the open
    // register: a credit is settled there at once, a debit stays open.
    if (credito)
        Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, VALOR1, "
                                "VALOR3, CAIXA, CAIXABAIXA) VALUES (GEN_ID(RECARQ, 1), 'CC-900', 10, ':PAGAMENTO DA CONTA', "
                                "'2026-12-17', '2026-12-17', '2026-12-17', 39.9, 39.9, 39.9, 7, 7)"));
    else
        Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, VALOR1, CAIXA) "
                                "VALUES (GEN_ID(RECARQ, 1), 'CC-900', 10, ':SALDO ANTERIOR', '2026-12-17', '2026-12-17', "
                                "39.9, 39.9, 7)"));

    TFormFecMes tela;
    Mostrar(tela);
    Digitar(tela.edCaixaInicial, QStringLiteral("7"));
    Digitar(tela.edCaixaFinal, QStringLiteral("7"));
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        Esperado<TFormPreviaRelatorio>(d);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(tela.btnGerar, Qt::LeftButton);
    const DadosRelatorio& t = tela.TabRela();
    QCOMPARE(t.Quantidade(), 1);
    QCOMPARE(ValorCampoMoeda(&t, 0, QStringLiteral("F1")), Dinheiro(450));
    QCOMPARE(ValorCampoMoeda(&t, 0, QStringLiteral("F2")), Dinheiro::DeTexto(u"39.9"));
    QCOMPARE(ValorCampoMoeda(&t, 0, QStringLiteral("F8")), Dinheiro::DeTexto(outros));
    Dinheiro linha;
    // Adds the eight form columns of the row. For the credit they must match the sum of FATURA,
    // 489.90, a figure that doesn't come from the titles. The debit case is left out of that
    // comparison because it rightly exceeds the sales by 39.90.
    for (int k = 1; k <= 8; ++k)
        linha += ValorCampoMoeda(&t, 0, QStringLiteral("F%1").arg(k));
    if (credito)
        QCOMPARE(linha, Dinheiro::DeVariant(ValorUnico(QStringLiteral("SELECT SUM(VALOR) FROM FATURA"))));
    TFormFecMesQui2 relatorio(&t, 7, 7);
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(relatorio.Gerar()));
    QVERIFY2(texto.contains(total), qPrintable(texto));
    // 529,80 is what the total would be if the credit were billed as well: 489.90 + 39.90.
    if (credito)
        QVERIFY2(!texto.contains(QStringLiteral("529,80")), qPrintable(texto));
}

// Credit and debit cards share their first ten characters: each column's
// heading, as printed (on one or two lines), names its own form, whole.
void TestRelVendas::faturamentoTitulosDistintos()
{
    DiaSalao()
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTÃO DE CRÉDITO"), QStringLiteral("C"))
        .FormaPagamento(3, QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("C"))
        .FormaPagamento(4, QStringLiteral("CONTA CORRENTE CLIEN"), QStringLiteral("N"));
    // Only forms 2 and 3 receive money in register 8. The headings of forms 1 and 4 are still
    // expected below, so a column is titled even when it has no amount.
    Titulo(8, QStringLiteral("02-000001"), QStringLiteral("60"));
    Titulo(8, QStringLiteral("03-000001"), QStringLiteral("40"));
    TFormFecMes tela;
    Mostrar(tela);
    Digitar(tela.edCaixaInicial, QStringLiteral("8"));
    Digitar(tela.edCaixaFinal, QStringLiteral("8"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    QTest::mouseClick(tela.btnGerar, Qt::LeftButton);
    // Shows that the preview opened and handed over its pages. It has to come before first(),
    // which must not be called on an empty list.
    QVERIFY(!doc.paginas.isEmpty());
    // The captions of each column, top to bottom.
    const PaginaRelatorio& p = doc.paginas.first();
    QStringList titulos;
    // Rebuilds each heading from the page: the texts in the column band whose left edge lies
    // within 4 units of the column's x belong to it, and their lines are joined with a space. A
    // heading broken over two lines thus compares equal to the full name.
    for (const ColunaFolha& c : doc.folha.colunas) {
        QStringList linhas;
        for (const ItemPagina* i : p.Itens(Banda::Colunas, ItemPagina::Texto))
            if (qAbs(i->ret.left() - c.x) < 4 && !i->texto.isEmpty())
                linhas << i->texto;
        QVERIFY2(linhas.size() <= 2, qPrintable(linhas.join(QLatin1Char('|'))));
        titulos << linhas.join(QLatin1Char(' '));
    }
    // contains() on a string list compares whole entries, so a heading cut short does not pass.
    for (const char* esperado : {"01 DINHEIRO", "02 CARTÃO DE CRÉDITO", "03 CARTÃO DE DÉBITO", "04 CONTA CORRENTE CLIEN"})
        QVERIFY2(titulos.contains(QString::fromUtf8(esperado)), qPrintable(titulos.join(QLatin1Char('|'))));
    // A set drops duplicates, so equal sizes mean that no two columns share a heading. Two columns
    // without any caption would fail as well, since both add an empty text.
    QCOMPARE(QSet<QString>(titulos.cbegin(), titulos.cend()).size(), titulos.size());
}

void TestRelVendas::vendasPorCaixa()
{
    // Used here for the company data in the report header; the sales themselves come from FATURA,
    // filled next.
    Movimento();
    // Sale 124 goes in before 123, so the printed order can't simply follow insertion. Sale 125
    // belongs to register 4 and must stay out of the report for register 3.
    for (const auto& [nota, cliente, valor, caixa] :
         {std::tuple{124, "JOANA", "80", 3}, std::tuple{123, "MARIA DA SILVA", "120.5", 3}, std::tuple{125, "ANA", "9", 4}})
        Executar(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, CAIXA) VALUES (GEN_ID(FATURA, 1), ?, "
                                "DATE '2026-12-16', ?, ?, ?)"),
                 {nota, QString::fromLatin1(cliente), QString::fromLatin1(valor), caixa});
    TFormVenDia tela;
    Mostrar(tela);
    tela.Edit1->clear();
    // Enter on an empty field puts "0" back and asks for a number instead of searching.
    QTest::keyClick(tela.Edit1, Qt::Key_Return);
    QCOMPARE(tela.Edit1->text(), QStringLiteral("0"));
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Informe o numero do caixa.")});

    // The recorded texts accumulate. Without this the next comparison would also see the message
    // from the empty field.
    FAmbiente->Dialogos->Limpar();
    tela.Edit1->clear();
    Digitar(tela.Edit1, QStringLiteral("9"));
    QTest::mouseClick(tela.btnImprimir, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Nenhuma venda localizada para o caixa informado.")});
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("Nenhuma venda encontrada para este caixa."));

    FAmbiente->Dialogos->Limpar();
    tela.Edit1->clear();
    Digitar(tela.Edit1, QStringLiteral("3"));
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        Esperado<TFormPreviaRelatorio>(d);
        return int(QDialog::Rejected);
    });
    // F5 also starts the report; Enter and the button were used above.
    QTest::keyClick(tela.Edit1, Qt::Key_F5);
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("2 venda(s) pronta(s) para impressao."));
    // Here the bar goes back to 0 once the run is over, unlike the billing screen, where it stays
    // at 100.
    QCOMPARE(tela.ProgressBar1->value(), 0);
    QCOMPARE(tela.Faturas().Quantidade(), 2);

    TFormVenDiaQui relatorio;
    relatorio.Configurar(&tela.Faturas(), 3);
    // 120.50 + 80.00 = 200.50. With the 9.00 sale of register 4 the total would read 209,50.
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(relatorio.Gerar()));
    for (const char* esperado : {"Vendas por caixa", "Caixa numero: 3", "SALAO BELEZA PURA", "CAMPINAS - SP",
                                 "CNPJ: 12.345.678/0001-90", "MARIA DA SILVA", "120,50", "JOANA", "80,00", "200,50",
                                 "Total de vendas"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    QVERIFY(texto.indexOf(QStringLiteral("123")) < texto.indexOf(QStringLiteral("124"))); // by sale number
    QVERIFY(!texto.contains(QStringLiteral("ANA\n")));
    // A missing dataset is refused even by a form that has already been set up and has printed
    // once.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, relatorio.Configurar(nullptr, 3));
}

void TestRelVendas::apuracaoDeResultado()
{
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"));
    // The cost has three decimals so that rounding matters: 3 x 10.333 = 30.999, which prints as
    // 31,00.
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO, CLASSE) VALUES (GEN_ID(PRODUTOS, 1), 'SH01', "
                            "'SHAMPOO', 10.333, 1)"));
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO, CLASSE) VALUES (GEN_ID(PRODUTOS, 1), 'CR02', "
                            "'CREME', 12, 2)"));
    // The third movement is in register 9, outside the range 3 to 4 typed below. If it were
    // counted, there would be three movements and a quantity of 5,0 instead of 4,0.
    for (const auto& [codigo, caixa, saida, valor] : {std::tuple{"SH01", 3, "3", "25"}, std::tuple{"CR02", 4, "1", "30"},
                                                      std::tuple{"SH01", 9, "1", "25"}})
        Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, CAIXA, SAIDA, VALOR, DATA) VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, "
                                "DATE '2026-12-10')"),
                 {QString::fromLatin1(codigo), caixa, QString::fromLatin1(saida), QString::fromLatin1(valor)});
    TFormApura tela;
    Mostrar(tela);
    tela.Edit1->clear();
    Digitar(tela.Edit1, QStringLiteral("3"));
    QTest::keyClick(tela.Edit1, Qt::Key_Return);
    tela.Edit2->clear();
    Digitar(tela.Edit2, QStringLiteral("4"));
    FAmbiente->Dialogos->Depois([](QDialog& d) {
        Esperado<TFormPreviaRelatorio>(d);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(tela.Movimentos().Quantidade(), 2);
    TFormApuQui relatorio(&tela.Movimentos(), 3, 4);
    // The second product gives 30.00 - 12.00 = 18.00. Totals: sales 75.00 + 30.00 = 105.00, cost
    // 31.00 + 12.00 = 43.00, result 62.00, quantity 3 + 1 = 4.
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(relatorio.Gerar()));
    // 3 x 25,00 = 75,00 against 3 x 10,333 = 31,00 (printed): 44,00.
    for (const char* esperado : {"Controle de Estoque - Apuração de Resultado", "Caixas de numeros 3 a 4", "CENTRO DE CUSTO",
                                 "SH01  SHAMPOO", "75,00", "31,00", "44,00", "CR02  CREME", "62,00", "105,00", "43,00", "4,0"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
}

QTEST_MAIN(TestRelVendas)
#include "test_relvendas.moc"
