// The posting of a sale: every row it writes (FATURA, RECARQ, SERVICO,
// ESTFIC, PRODUTOS.ESTGERAL, EMPRESA.NUMERADOR) and the ticket deleted; the
// refusals and failures that leave everything as it was; the receipt, line
// by line; and the payment screen driven by typing and clicking.
#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "counter/caixa.h"
#include "counter/formfeccom.h"
#include "counter/formsetcom.h"
#include "counter/formvisao.h"
#include "counter/impressao.h"
#include "counter/postagem.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/transacaoaberta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

namespace {

// Checks the posting of a ticket as a sale, first through PostarVendaAtendimento alone and then
// through the payment screen, TFormFecCom. init gives each case a new environment, the typical
// day's rows and a receipt destination that prints nothing. Direct cases build a DadosVenda with
// Dados and P; screen cases set CodigoSelecionado before the form is constructed, because the
// constructor reads it. Results are read back from the tables as text with Linhas, and refusals
// are proved by taking Estado before and after and comparing the two.
const QDate Hoje(2026, 12, 17);
const QString Dupla(42, QLatin1Char('='));
const QString Simples(42, QLatin1Char('-'));
// The screen puts this sentence before the reason of a refusal. PostarVendaAtendimento called
// directly gives the reason alone, so the direct cases compare without it.
const QString Falha = QStringLiteral("Nao foi possivel fechar a comanda.\n");

QString B(int n) { return QString(n, QLatin1Char(' ')); }
// Takes the point as the decimal mark, unlike the amounts typed on the screen: D("12.5") is twelve
// and a half, while LerValorPagamento reads "12.5" as 125.
Dinheiro D(const char* texto) { return Dinheiro::DeTexto(QString::fromLatin1(texto)); }

// Every column of every row of a query as "a|b|c": texts trimmed, dates
// dd/MM/yyyy, NULL as "null", NUMERIC as read (exact, four decimals).
QStringList Linhas(const QString& sql) { return ApoioConsulta::Linhas(sql, {}, ApoioConsulta::TextoLido); }

// The first row only, or a null string when the query finds none, so a missing row fails a
// comparison instead of reading beyond the list.
QString Valor(const QString& sql) { return Linhas(sql).value(0); }

// Everything a posting may touch.
QStringList Estado()
{
    // The result is one flat list, with table names placed between the rows, so that a difference
    // can be traced to its table and rows of two tables cannot be confused. A case takes it after
    // its own preparation and again after the refusal; equal lists mean that nothing stayed
    // written.
    QStringList e;
    e << Linhas(QStringLiteral("SELECT NUMERADOR FROM EMPRESA"));
    for (const char* tabela : {"FATURA", "RECARQ", "SERVICO", "ESTFIC"})
        e << QLatin1String(tabela) << ApoioConsulta::Instantaneo(QLatin1String(tabela));
    // Of the products only code and stock are compared, just as EMPRESA gives only its sale
    // number. A change to another column of these two tables would not show here.
    e << QStringLiteral("PRODUTOS") << Linhas(QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY CODIGO"));
    for (const char* tabela : {"CABMESA", "MESA", "CONTCAIXA"})
        e << QLatin1String(tabela) << ApoioConsulta::Instantaneo(QLatin1String(tabela));
    return e;
}

// The salon of every case is DiaSalao's typical day: sale number 122 so
// far, cash register 7 open, three payment forms (cash settled, card
// settled, on account open), client 10, professionals 3 and 4, products
// SH01 (stock 10), CORTE (no stock kept), CR02 (stock 5, the product of
// composition 12), and ticket 5 of client 10 and professional 3 with three
// items totalling 250,00: 2 x 25,00 SH01 by professional 4, composition 12
// of 120,00 and CORTE of 80,00. Ticket 6 (one item of 30,00) is never touched.

DadosVenda Dados(const char* total, std::array<PagamentoCupom, 3> pagamentos, int mesa = 5)
{
    // Client, name and date are the same for each case, and a test changes the field it is about
    // afterwards. The total is what the caller believes the ticket is worth; the posting compares
    // it with the ticket's items and refuses when they differ.
    DadosVenda d;
    d.mesa = mesa;
    d.cliente = 10;
    d.nomeCliente = QStringLiteral("MARIA DA SILVA");
    d.data = Hoje;
    d.totalEsperado = D(total);
    d.pagamentos = std::move(pagamentos);
    return d;
}

// The form is the text of a combo box, code first, as in "01 DINHEIRO"; the posting takes the code
// from its leading digits.
PagamentoCupom P(const char* forma, const char* valor) { return {QString::fromLatin1(forma), D(valor)}; }

// Turns a thrown failure into its message, and success into an empty string. Only exceptions
// derived from std::exception are caught.
QString FalhaDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

void Destino(const QString& destino)
{
    // Starts from the default lines and replaces just the sixteenth, index 15, which holds the
    // destination of the receipt. The file is written whole, so an earlier call leaves nothing
    // behind. A failed QVERIFY returns from this function only, and the calling test goes on.
    QStringList linhas = PadroesSetupCupom();
    linhas[15] = destino;
    ArquivoLinhas setup(Caminhos::Salao(QStringLiteral("setup.INI")));
    setup.DefinirLinhas(linhas);
    QVERIFY(setup.Salvar());
}

// Compares line by line, so a failure names the first different line.
void ConferirLinhas(const QStringList& obtidas, const QStringList& esperadas)
{
    // Only the lines both lists have are compared here; the sizes are checked after the loop. In
    // the other order a single missing line would be reported as a count, without telling where
    // the texts part.
    for (int i = 0; i < qMin(obtidas.size(), esperadas.size()); ++i)
        QVERIFY2(obtidas.at(i) == esperadas.at(i),
                 qPrintable(QStringLiteral("linha %1:\n obtida   [%2]\n esperada [%3]").arg(i + 1).arg(obtidas.at(i), esperadas.at(i))));
    QCOMPARE(obtidas.size(), esperadas.size());
}

// These queries sort by ID so that rows come back in the order in which they were written. The
// expected lists rely on it: titles follow the payment rows, services and movements follow the
// items of the ticket.
const QString SelFatura = QStringLiteral("SELECT NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA, CODCLIENTE FROM FATURA ORDER BY ID");
const QString SelTitulos = QStringLiteral("SELECT DUPLICATA, BAIXA, VALOR FROM RECARQ ORDER BY ID");
const QString SelServicos = QStringLiteral(
    "SELECT DATA, TIPO, CAIXA, VALOR, COMANDA, CLIENTE, CODIGO, SERVICONOME, CONTROLE, SERVICO FROM SERVICO ORDER BY ID");
// VALOR here is the unit price and SAIDA the quantity, while the VALOR of SelServicos is the
// amount of the whole line. Two shampoos of 25,00 read 25.0000 and 2.0000 here, and 50.0000 there.
const QString SelMovimentos = QStringLiteral(
    "SELECT DATA, HISTORICO, SAIDA, NFISCAL, VENDEDOR, VALOR, COMANDA, CAIXA, CLIENTE, CODIGO, ENTRADA FROM ESTFIC ORDER BY ID");
const QString SelEstoque = QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY CODIGO");

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init before and cleanup
// after each one, and once more for each row of a _data slot. A row therefore starts from sale
// number 122 again, and 123 is the first number expected in each case.
class TestPostagem : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Rules without the screen.
    void lerValorPagamento_data();
    void lerValorPagamento();
    void valorComTaxa_data();
    void valorComTaxa();
    void duplicata();
    void vendaCompleta();
    void bancoSemFilaDoNumero();
    void titulos_data();
    void titulos();
    void taxaSoNosServicos();
    void composicaoNaoMovimentaEstoque();
    void recusasDesfazemTudo_data();
    void recusasDesfazemTudo();
    void cupomLinhaALinha();

    // The screen.
    void telaCarrega();
    void telaSemFormasDePagamento();
    void telaFalhasAoCriar_data();
    void telaFalhasAoCriar();
    void telaDigitandoValores_data();
    void telaDigitandoValores();
    void telaEnterPercorre();
    void telaFechaVendaComOutroCliente();
    void telaFaltaValor();
    void telaCartaoAcimaDoTotalRecusado();
    void telaTrocoRecusadoNosTotais();
    void telaPagamentoNegativoRecusado();
    void pagamentoRecusado_data();
    void pagamentoRecusado();
    void telaItensAlteradosEmOutroTerminal_data();
    void telaItensAlteradosEmOutroTerminal();
    void telaCaixaFechadoEmOutroTerminal();
    void telaCupomNaVisualizacao();
    void telaImpressoraInexistenteNaoDesfazVenda();
    void telaRetornarEPromissoria();

private:
    // Owns the environment of the running case. It also gives access to the recorded dialogs,
    // which is why the tests take references from it and keep none beyond their own body.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestPostagem::init()
{
    // The environment comes first, since the rows and the setup file written next belong to it.
    // The clock stands at 10:00 of Hoje, which is where the dates expected in the screen cases
    // come from.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)));
    DiaSalao().Padrao();
    // With this destination a posted sale opens no preview and reaches no printer, so a test that
    // expects an empty list of dialogs can rely on it. Tests about the receipt's way out call
    // Destino again.
    Destino(QStringLiteral("Nao Imprimir"));
}

void TestPostagem::cleanup()
{
    // The pauses are set through free functions and outlast the test that set them. Clearing them
    // here covers a test that a failed check ended early; otherwise its simulated failure would
    // strike the next case.
    DefinirPausaEscrita(PausaPostagemIniciada, {});
    DefinirPausaEscrita(PausaPostagemGravada, {});
    FAmbiente.reset();
}

void TestPostagem::lerValorPagamento_data()
{
    // The rule on show: points are dropped, the comma is the decimal mark, a leading R$ in either
    // case is ignored, and what cannot be read counts as zero. So "1.250,00" gives 1250 and "12.5"
    // gives 125. Zero rather than an error means that a mistyped row simply adds nothing to the
    // payment.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor");
    QTest::newRow("milhar e virgula") << "1.250,00" << "1250.0000";
    QTest::newRow("ponto nao e decimal") << "12.5" << "125.0000";
    QTest::newRow("reais") << "R$ 80,00" << "80.0000";
    QTest::newRow("reais minusculo") << "r$80,5" << "80.5000";
    QTest::newRow("virgula") << "1,5" << "1.5000";
    QTest::newRow("vazio") << "" << "0.0000";
    QTest::newRow("texto") << "abc" << "0.0000";
    // A second comma makes the whole text unreadable; it is not cut at the first one to give 1,2.
    QTest::newRow("duas virgulas") << "1,2,3" << "0.0000";
}

void TestPostagem::lerValorPagamento()
{
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    QCOMPARE(LerValorPagamento(texto).ParaTexto(), valor);
}

void TestPostagem::valorComTaxa_data()
{
    // The value is the line times one minus the percentage: 50 with a fee of 10 gives 50 x 0,90 =
    // 45. A negative fee is taken as none, so it cannot raise the line above its price.
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("taxa");
    QTest::addColumn<QString>("valor");
    QTest::newRow("10%") << "50" << "10" << "45.0000";
    QTest::newRow("sem taxa") << "50" << "0" << "50.0000";
    QTest::newRow("taxa negativa") << "50" << "-5" << "50.0000";
    // 33,33 x 0,875 = 29,16375: rounded once, half away from zero.
    QTest::newRow("arredonda uma vez") << "33.33" << "12.5" << "29.1638";
    // 0,0001 x 0,99999 = 0,000099999 -> 0,0001 (not 0,0000 from 1 - 0,0000).
    QTest::newRow("taxa pequena") << "0.0001" << "0.001" << "0.0001";
}

void TestPostagem::valorComTaxa()
{
    QFETCH(QString, linha);
    QFETCH(QString, taxa);
    QFETCH(QString, valor);
    QCOMPARE(ValorComTaxa(Dinheiro::DeTexto(linha), Dinheiro::DeTexto(taxa)).ParaTexto(), valor);
}

void TestPostagem::duplicata()
{
    // Two digits of payment form, a hyphen and six digits of sale number, both filled with zeros.
    // Rows of one sale paid in different forms differ only in the first two digits.
    QCOMPARE(DuplicataVenda(1, 123), QStringLiteral("01-000123"));
    QCOMPARE(DuplicataVenda(15, 7), QStringLiteral("15-000007"));
    QCOMPARE(CodigoFormaPagamento(QStringLiteral("05 CONTA")), 5);
    // A text without a leading number gives 0, and the posting writes no title for such a row, as
    // the case "linha sem codigo nao gera titulo" shows.
    QCOMPARE(CodigoFormaPagamento(QStringLiteral("XX CONTA")), 0);
}

void TestPostagem::vendaCompleta()
{
    // The 300 received exceed the bill by 50, which comes off the cash: the titles must hold 50
    // and 200 and add up to the invoice. The account row of zero leaves no title.
    const VendaPostada v = PostarVendaAtendimento(Dados("250", {P("01 DINHEIRO", "100"), P("02 CARTAO", "200"), P("05 CONTA", "0")}));
    QCOMPARE(v.venda, 123);
    QCOMPARE(v.caixa, 7);
    QCOMPARE(v.vendedor, 3);
    QCOMPARE(v.total, Dinheiro(250));
    // One attempt means that no conflict made the posting start again.
    QCOMPARE(v.tentativas, 1);

    QCOMPARE(Valor(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), QStringLiteral("123"));
    QCOMPARE(Linhas(SelFatura), QStringList{"123|7|17/12/2026|MARIA DA SILVA|250.0000|3|5|10"});
    QCOMPARE(Linhas(QStringLiteral("SELECT DUPLICATA, BAIXA, CODIGO, NOME, EMISSAO, VENCIMENTO, VENDEDOR, NFISCAL, CAIXA, "
                                   "VALOR FROM RECARQ ORDER BY ID")),
             (QStringList{"01-000123|17/12/2026|10|MARIA DA SILVA|17/12/2026|17/12/2026|3|123|7|50.0000",
                          "02-000123|17/12/2026|10|MARIA DA SILVA|17/12/2026|17/12/2026|3|123|7|200.0000"}));
    // One line per item, with the professional who performed it and the item's code.
    QCOMPARE(Linhas(SelServicos), (QStringList{"17/12/2026|1|7|50.0000|5|10|4|SHAMPOO NEUTRO|123|SH01",
                                               "17/12/2026|1|7|120.0000|5|10|3|HIDRATACAO COMPLETA|123|*12",
                                               "17/12/2026|1|7|80.0000|5|10|3|CORTE FEMININO|123|CORTE"}));
    // A movement per product item, with the stock lowered by the same amount.
    QCOMPARE(Linhas(SelMovimentos), (QStringList{"17/12/2026|Cli: 10 Valor: 25,00|2.0000|123|3|25.0000|5|7|10|SH01|null",
                                                 "17/12/2026|Cli: 10 Valor: 80,00|1.0000|123|3|80.0000|5|7|10|CORTE|null"}));
    // CORTE has a null stock before the sale, counted as zero, so one sold gives -1: the sale is
    // not refused for lack of stock. SH01 goes from 10 to 8. CR02 keeps its 5, because selling
    // composition 12 does not touch its product.
    QCOMPARE(Linhas(SelEstoque), (QStringList{"CORTE|-1.0000", "CR02|5.0000", "SH01|8.0000"}));
    // Ticket 5 is gone, ticket 6 stays.
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA FROM CABMESA ORDER BY MESA")), QStringList{"6"});
    // Items live in MESA and the header in CABMESA. Both are checked, since a ticket deleted by
    // halves would leave items without an owner.
    QCOMPARE(Linhas(QStringLiteral("SELECT DISTINCT MESA FROM MESA")), QStringList{"6"});
    // A transaction left open would make the next posting refuse with MensagemOutraOperacao, which
    // would hide the real cause in the sale below.
    QVERIFY(!TransacaoEmAndamento());

    // The next sale takes the next number.
    const VendaPostada w = PostarVendaAtendimento(Dados("30", {P("01 DINHEIRO", "30"), P("02 CARTAO", "0"), P("05 CONTA", "0")}, 6));
    QCOMPARE(w.venda, 124);
    QCOMPARE(Valor(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), QStringLiteral("124"));
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), QStringList{"0"});
}

// A database the set-up has not upgraded yet has no line for the sale
// number: sales still take consecutive numbers; once the start-up upgrade
// makes the line, each sale takes its place in it.
void TestPostagem::bancoSemFilaDoNumero()
{
    // Table, generator and exception together form the line for the sale number. All three are
    // removed to get a database from before the upgrade, and the same three are what
    // CriarTabelasNovas reports as created further down.
    Executar(QStringLiteral("DROP TABLE FILA_NUMERO"));
    Executar(QStringLiteral("DROP GENERATOR FILA_NUMERO"));
    Executar(QStringLiteral("DROP EXCEPTION FILA_NUMERO_LIVRE"));
    const VendaPostada v = PostarVendaAtendimento(Dados("30", {P("01 DINHEIRO", "30"), P("02 CARTAO", "0"), P("05 CONTA", "0")}, 6));
    QCOMPARE(v.venda, 123);
    // Without the line there is no place to wait in, so the number of waits must be zero even
    // though the sale took number 123 normally.
    QCOMPARE(v.esperasNumero, 0);

    QCOMPARE(Esquema::CriarTabelasNovas(Conexao()), 3);
    // The three figures are joined in one text: 64 rows, from position 0 to position 63. The
    // posting needs these rows in place, as it records its turn in one of them.
    QCOMPARE(Valor(QStringLiteral("SELECT COUNT(*) || '|' || MIN(POSICAO) || '|' || MAX(POSICAO) FROM FILA_NUMERO")),
             QStringLiteral("64|0|63"));
    // This sale uses ticket 5, because the first one has already deleted ticket 6.
    const VendaPostada w = PostarVendaAtendimento(Dados("250", {P("01 DINHEIRO", "100"), P("02 CARTAO", "150"), P("05 CONTA", "0")}));
    QCOMPARE(w.venda, 124);
    QCOMPARE(Linhas(QStringLiteral("SELECT NOTA FROM FATURA ORDER BY NOTA")), (QStringList{"123", "124"}));
    // Its place: the first of the line, kept in the row of that place.
    QCOMPARE(Valor(QStringLiteral("SELECT VEZ FROM FILA_NUMERO WHERE POSICAO = 1")), QStringLiteral("1"));
    // A second run finds everything in place and creates nothing, so the start-up can repeat the
    // upgrade without harm to the numbers in use.
    QCOMPARE(Esquema::CriarTabelasNovas(Conexao()), 0);
}

void TestPostagem::titulos_data()
{
    // Each row gives a bill, three forms with their typed amounts, and either the titles or the
    // refusal expected. Cards, accounts and other forms keep what was typed; cash holds what they
    // leave of the bill. When those forms alone exceed the bill, no cash can settle the difference
    // and the sale is refused.
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("formas");
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QStringList>("titulos"); // in row order; empty with a refusal
    QTest::addColumn<QString>("recusa");
    const QStringList formas{"01 DINHEIRO", "02 CARTAO", "05 CONTA"};
    QTest::newRow("troco nao fica no titulo") << "80" << formas << QStringList{"100", "0", "0"}
                                              << QStringList{"01-000123|17/12/2026|80.0000"} << "";
    // A round amount of six digits posts whole (not 0, not "1e+05").
    QTest::newRow("cem mil") << "100000" << formas << QStringList{"100000", "0", "0"}
                             << QStringList{"01-000123|17/12/2026|100000.0000"} << "";
    // An account gives a title with a null BAIXA, still to be received, while the card's is
    // settled on the day of the sale. The combo order differs from the usual one to show that the
    // titles follow the rows and not the codes.
    QTest::newRow("cartao e conta") << "100" << QStringList{"02 CARTAO", "05 CONTA", "01 DINHEIRO"}
                                    << QStringList{"60", "40", "0"}
                                    << QStringList{"02-000123|17/12/2026|60.0000", "05-000123|null|40.0000"} << "";
    // Cash, card and account: the card and the account as typed, the cash
    // what they leave (the screen showed 70,00 of change).
    QTest::newRow("dinheiro cobre tudo, cartao e conta como digitados")
        << "100" << formas << QStringList{"100", "50", "20"}
        << QStringList{"01-000123|17/12/2026|30.0000", "02-000123|17/12/2026|50.0000", "05-000123|null|20.0000"} << "";
    // Two cash rows are not merged. Both titles carry the same DUPLICATA, 01-000123, so that
    // column cannot serve as a key.
    QTest::newRow("mesma forma duas vezes") << "100" << QStringList{"01 DINHEIRO", "01 DINHEIRO", "05 CONTA"}
                                            << QStringList{"30", "70", "0"}
                                            << QStringList{"01-000123|17/12/2026|30.0000", "01-000123|17/12/2026|70.0000"}
                                            << "";
    // Code 09 is not registered, so nothing says that it is settled at the sale, and its title
    // stays open.
    QTest::newRow("forma inexistente fica em aberto") << "100" << QStringList{"09 VALE", "01 DINHEIRO", "05 CONTA"}
                                                      << QStringList{"100", "0", "0"}
                                                      << QStringList{"09-000123|null|100.0000"} << "";
    // The 40 of the row without a code still counts towards the bill: without it 60 would not
    // cover 100 and the sale would be refused.
    QTest::newRow("linha sem codigo nao gera titulo") << "100" << QStringList{"XX", "01 DINHEIRO", "05 CONTA"}
                                                      << QStringList{"40", "60", "0"}
                                                      << QStringList{"01-000123|17/12/2026|60.0000"} << "";
    // The change comes off the cash, whatever the order of the rows.
    QTest::newRow("troco sai do dinheiro, nao do cartao") << "75" << formas << QStringList{"50", "40", "0"}
                                                          << QStringList{"01-000123|17/12/2026|35.0000",
                                                                         "02-000123|17/12/2026|40.0000"}
                                                          << "";
    QTest::newRow("cartao antes do dinheiro") << "75" << QStringList{"02 CARTAO", "01 DINHEIRO", "05 CONTA"}
                                              << QStringList{"40", "50", "0"}
                                              << QStringList{"02-000123|17/12/2026|40.0000",
                                                             "01-000123|17/12/2026|35.0000"}
                                              << "";
    QTest::newRow("conta antes do dinheiro") << "100" << QStringList{"05 CONTA", "01 DINHEIRO", "02 CARTAO"}
                                             << QStringList{"40", "100", "0"}
                                             << QStringList{"05-000123|null|40.0000", "01-000123|17/12/2026|60.0000"}
                                             << "";
    // The rows add up to 120 for a bill of 100. The 20 of change come off the last cash row, 30 -
    // 20 = 10, and the first keeps its 60 although it could have given them too.
    QTest::newRow("troco da ultima linha em dinheiro") << "100" << QStringList{"01 DINHEIRO", "02 CARTAO", "01 DINHEIRO"}
                                                       << QStringList{"60", "30", "30"}
                                                       << QStringList{"01-000123|17/12/2026|60.0000",
                                                                      "02-000123|17/12/2026|30.0000",
                                                                      "01-000123|17/12/2026|10.0000"}
                                                       << "";
    // The card covers the bill alone, so the 50 in cash go back whole. The cash row is left at
    // zero and gets no title.
    QTest::newRow("cartao paga tudo, dinheiro todo de troco") << "100" << formas << QStringList{"50", "100", "0"}
                                                              << QStringList{"02-000123|17/12/2026|100.0000"} << "";
    // A card or an account beyond the bill would have to give the change.
    QTest::newRow("cartao acima do total") << "100" << formas << QStringList{"0", "120", "0"} << QStringList{}
                                           << MensagemTrocoDinheiro;
    QTest::newRow("cartao e conta acima do total") << "100" << QStringList{"02 CARTAO", "05 CONTA", "01 DINHEIRO"}
                                                   << QStringList{"60", "60", "0"} << QStringList{}
                                                   << MensagemTrocoDinheiro;
    // The account alone passes the bill by 1. The 20 in cash do not help: even with all of them
    // given back, 101 would remain for a bill of 100.
    QTest::newRow("conta acima do total com dinheiro") << "100" << formas << QStringList{"20", "0", "101"}
                                                       << QStringList{} << MensagemTrocoDinheiro;
    // A PIX (settled at the sale like the cash) holds what the client sent:
    // the change comes out of the drawer only, whatever the rows' order.
    QTest::newRow("pix depois do dinheiro") << "132.90" << QStringList{"01 DINHEIRO", "02 CARTAO", "06 PIX"}
                                            << QStringList{"50", "60", "30"}
                                            << QStringList{"01-000123|17/12/2026|42.9000",
                                                           "02-000123|17/12/2026|60.0000",
                                                           "06-000123|17/12/2026|30.0000"}
                                            << "";
    QTest::newRow("pix antes do dinheiro") << "100" << QStringList{"06 PIX", "01 DINHEIRO", "05 CONTA"}
                                           << QStringList{"70", "50", "0"}
                                           << QStringList{"06-000123|17/12/2026|70.0000",
                                                          "01-000123|17/12/2026|30.0000"}
                                           << "";
    QTest::newRow("pix acima do total") << "100" << QStringList{"01 DINHEIRO", "06 PIX", "05 CONTA"}
                                        << QStringList{"20", "110", "0"} << QStringList{} << MensagemTrocoDinheiro;
    QTest::newRow("pix e cartao acima do total, sem dinheiro")
        << "100" << QStringList{"06 PIX", "02 CARTAO", "05 CONTA"} << QStringList{"50", "60", "0"} << QStringList{}
        << MensagemTrocoDinheiro;
    // A form that is not registered is not cash either, so its 150 cannot give back 50.
    QTest::newRow("forma inexistente nao da troco") << "100" << QStringList{"09 VALE", "01 DINHEIRO", "05 CONTA"}
                                                    << QStringList{"150", "0", "0"} << QStringList{}
                                                    << MensagemTrocoDinheiro;
}

void TestPostagem::titulos()
{
    QFETCH(QString, total);
    QFETCH(QStringList, formas);
    QFETCH(QStringList, valores);
    QFETCH(QStringList, titulos);
    QFETCH(QString, recusa);
    // A ticket of one service worth the total; PIX settled at the sale.
    DiaSalao().FormaPagamento(6, QStringLiteral("PIX"), QStringLiteral("S")).Comanda(9, 10, 3).Item(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 1, total);
    // Ticket 9 has one item worth the whole bill, which leaves the payments as the only thing that
    // varies. They are passed empty and filled in from the row's columns just below.
    DadosVenda d = Dados(qPrintable(total), {}, 9);
    for (int i = 0; i < 3; ++i)
        d.pagamentos[i] = PagamentoCupom{formas.at(i), Dinheiro::DeTexto(valores.at(i))};
    // A refusal must give the exact message and leave the tables as they were. The return skips
    // the rest, since there are neither titles nor a receipt to look at.
    if (!recusa.isEmpty()) {
        const QStringList antes = Estado();
        QCOMPARE(FalhaDe([&] { PostarVendaAtendimento(d); }), recusa);
        QCOMPARE(Estado(), antes);
        return;
    }
    const VendaPostada v = PostarVendaAtendimento(d);
    QCOMPARE(Linhas(SelTitulos), titulos);
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM FATURA")), QStringList{Dinheiro::DeTexto(total).ParaTexto()});
    // The receipt prints each form with what its title holds, in row order,
    // and what was received as typed.
    QStringList pagamentos;
    // Added up from the typed amounts and not from the titles, because the receipt shows what was
    // handed over. For 100 in cash on a bill of 80 the title holds 80 and the receipt says 100
    // received.
    Dinheiro recebido;
    for (int i = 0; i < 3; ++i)
        recebido += Dinheiro::DeTexto(valores.at(i));
    // The expected payment lines are built from the titles, so a row without a title must not be
    // printed. In the XX case only the 60 in cash is listed, yet the received line shows 40 + 60 =
    // 100.
    for (const QString& t : titulos) {
        const int forma = t.left(2).toInt();
        const QString nome = forma == 1 ? QStringLiteral("DINHEIRO") : forma == 2 ? QStringLiteral("CARTAO")
                           : forma == 5 ? QStringLiteral("CONTA") : forma == 6 ? QStringLiteral("PIX")
                                                                    : QStringLiteral("VALE");
        pagamentos << FormatarLinhaValor(nome, Dinheiro::DeTexto(t.section(QLatin1Char('|'), 2)));
    }
    pagamentos << FormatarLinhaValor(QStringLiteral("Recebido R$"), recebido);
    const QStringList linhas = v.cupom.Linhas();
    // indexOf gives -1 when the heading is missing, and the check below stops the test there.
    // Otherwise mid would start at the top of the receipt and fail with a confusing difference.
    const int inicio = linhas.indexOf(QStringLiteral("PAGAMENTOS"));
    QVERIFY(inicio > 0);
    QCOMPARE(linhas.mid(inicio + 1, pagamentos.size()), pagamentos);
}

void TestPostagem::taxaSoNosServicos()
{
    DiaSalao().Comanda(9, 10, 3).Item(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 2, 25, 4);
    DadosVenda d = Dados("50", {P("01 DINHEIRO", "50"), P("02 CARTAO", "0"), P("05 CONTA", "0")}, 9);
    // The fee lowers only the value recorded for the service: 2 x 25 = 50 less 10% is 45. The
    // invoice, the title and the receipt stay at 50, because the client pays the full price.
    d.taxa = D("10");
    const VendaPostada v = PostarVendaAtendimento(d);
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM SERVICO")), QStringList{"45.0000"});
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM FATURA")), QStringList{"50.0000"});
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM RECARQ")), QStringList{"50.0000"});
    // The stock movement keeps the unit price.
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR, SAIDA FROM ESTFIC")), QStringList{"25.0000|2.0000"});
    QVERIFY(v.cupom.Linhas().contains(QStringLiteral("TOTAL R$") + B(29) + QStringLiteral("50,00")));
    QVERIFY(v.cupom.Linhas().contains(QStringLiteral("2 x 25,00") + B(28) + QStringLiteral("50,00")));
}

void TestPostagem::composicaoNaoMovimentaEstoque()
{
    // Two units at 120 make one service line of 240. The code *12 names a composition and not a
    // product, so no movement is written and the stocks are those of the start, CORTE's null
    // included.
    DiaSalao().Comanda(9, 10, 3).Item(QStringLiteral("*12"), QStringLiteral("HIDRATACAO COMPLETA"), 2, 120);
    PostarVendaAtendimento(Dados("240", {P("01 DINHEIRO", "240"), P("02 CARTAO", "0"), P("05 CONTA", "0")}, 9));
    QCOMPARE(Linhas(QStringLiteral("SELECT SERVICO, VALOR FROM SERVICO")), QStringList{"*12|240.0000"});
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), QStringList{"0"});
    QCOMPARE(Linhas(SelEstoque), (QStringList{"CORTE|null", "CR02|5.0000", "SH01|10.0000"}));
}

void TestPostagem::recusasDesfazemTudo_data()
{
    // caso selects the preparation made in recusasDesfazemTudo, so a new row here needs its branch
    // there. An empty message stands for a database error, whose whole text is not compared.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("valor inferior") << "inferior" << MensagemValorInferior;
    QTest::newRow("caixa fechado") << "fechado" << MensagemCaixaFechadoVenda;
    QTest::newRow("caixa nunca aberto") << "semcaixa" << MensagemCaixaFechadoVenda;
    QTest::newRow("comanda invalida") << "mesa0" << MensagemComandaInvalida;
    QTest::newRow("atendimento inexistente") << "mesa77" << MensagemAtendimentoJaFechado;
    QTest::newRow("total desatualizado") << "total" << MensagemItensAlterados;
    QTest::newRow("atendimento sem itens") << "semitens" << MensagemAtendimentoSemItens;
    QTest::newRow("transacao em andamento") << "transacao" << MensagemOutraOperacao;
    QTest::newRow("taxa acima de 100%") << "taxa" << MensagemTaxaInvalida;
    // Fails after the rows are written, which shows that they are undone and not merely never
    // reached.
    QTest::newRow("falha depois de gravar tudo") << "gravada" << "falha simulada";
    // An invoice 123 already exists when the posting takes that number, so the database's own
    // constraint refuses it. The test looks for the constraint's name in the message.
    QTest::newRow("numero de venda repetido") << "nota" << "";
    QTest::newRow("sem dados da empresa") << "empresa" << MensagemEmpresaAusente;
    QTest::newRow("conflitos sem fim") << "conflitos" << MensagemConcorrencia;
}

void TestPostagem::recusasDesfazemTudo()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    // 100 + 150 pay the 250 exactly, so this sale would post as it stands. Each case then spoils
    // one thing, and the refusal can have no other cause.
    DadosVenda d = Dados("250", {P("01 DINHEIRO", "100"), P("02 CARTAO", "150"), P("05 CONTA", "0")});
    if (caso == QLatin1String("inferior"))
        d.pagamentos[1].valor = D("140");
    else if (caso == QLatin1String("fechado"))
        Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    else if (caso == QLatin1String("semcaixa"))
        Executar(QStringLiteral("DELETE FROM CONTCAIXA"));
    else if (caso == QLatin1String("mesa0"))
        d.mesa = 0;
    else if (caso == QLatin1String("mesa77"))
        d.mesa = 77;
    else if (caso == QLatin1String("total"))
        d.totalEsperado = D("220");
    else if (caso == QLatin1String("taxa"))
        d.taxa = D("100.01");
    else if (caso == QLatin1String("semitens")) {
        // The header still holds a total, but the items are gone.
        Executar(QStringLiteral("DELETE FROM MESA WHERE MESA = 5"));
    } else if (caso == QLatin1String("gravada"))
        DefinirPausaEscrita(PausaPostagemGravada, [](const QSqlDatabase&) { throw ErroSistema(QStringLiteral("falha simulada")); });
    else if (caso == QLatin1String("nota"))
        Executar(QStringLiteral("INSERT INTO FATURA (ID, NOTA, VALOR) VALUES (900, 123, 1)"));
    else if (caso == QLatin1String("empresa"))
        Executar(QStringLiteral("DELETE FROM EMPRESA"));
    // Another terminal wins every attempt: each one conflicts after writing
    // everything, a second after the one before (as if it had waited that
    // long for the other terminal), and the posting gives up when its time
    // is over, after its last attempt.
    constexpr qint64 PassoMs = 1000;
    // A clock for the writing routine that moves only when conflito adds to it. The case uses up
    // the whole time limit without really waiting.
    qint64 relogio = 0;
    int tentativas = 0;
    // Declared as a std::function and captured by reference so that it can name itself. It sets
    // itself again before throwing, so that the next attempt meets the same conflict.
    std::function<void(const QSqlDatabase&)> conflito = [&](const QSqlDatabase&) {
        ++tentativas;
        relogio += PassoMs;
        DefinirPausaEscrita(PausaPostagemGravada, conflito);
        throw ErroBanco(QStringLiteral("update conflicts with concurrent update"), -913, true);
    };
    if (caso == QLatin1String("conflitos")) {
        DefinirRelogioEscrita([&relogio] { return relogio; });
        DefinirPausaEscrita(PausaPostagemGravada, conflito);
    }

    // Taken after the preparation, so that the case's own changes, such as the deleted company or
    // the closed register, belong to the state that must survive.
    const QStringList antes = Estado();
    QString falha;
    // The posting is tried inside another transaction and must refuse, since it could not undo its
    // own work alone. FalhaDe catches the refusal within the block, so the outer transaction ends
    // normally.
    if (caso == QLatin1String("transacao")) {
        DentroDeTransacao(Conexao(), [&] { falha = FalhaDe([&] { PostarVendaAtendimento(d); }); });
    } else {
        falha = FalhaDe([&] { PostarVendaAtendimento(d); });
    }
    QVERIFY(!falha.isEmpty());
    if (!mensagem.isEmpty())
        QCOMPARE(falha, mensagem);
    else
        QVERIFY2(falha.contains(QStringLiteral("UQ_FATURA_NOTA")), qPrintable(falha));
    // The hook and the clock are taken out before the state is compared; an empty function stands
    // for none. Both work on locals of this method.
    DefinirPausaEscrita(PausaPostagemGravada, {});
    DefinirRelogioEscrita({});
    QVERIFY(!TransacaoEmAndamento());
    QCOMPARE(Estado(), antes);
    // Ensures at compile time that the time limit runs out before the limit of attempts. Otherwise
    // the count below would measure the wrong one of the two.
    static_assert(LimiteTempoReexecucaoMs / PassoMs < TentativasPostagem);
    // With a second for each attempt, the count is the time limit divided by 1000. The other cases
    // do not install conflito and must leave it at zero.
    QCOMPARE(tentativas, caso == QLatin1String("conflitos") ? int(LimiteTempoReexecucaoMs / PassoMs) : 0);
}

void TestPostagem::cupomLinhaALinha()
{
    // The clock's day and the sale's day differ on purpose. The receipt must join the typed date,
    // the 15th, with the clock's hour and minute, 15:42, and drop the seconds.
    Relogio::Fixar(QDateTime(Hoje, QTime(15, 42, 31)));
    DadosVenda d = Dados("250", {P("01 DINHEIRO", "100"), P("02 CARTAO", "200"), P("05 CONTA", "0")});
    d.data = QDate(2026, 12, 15); // the date typed on the screen, with the time of day
    const VendaPostada v = PostarVendaAtendimento(d);
    // Text on the left and amount on the right fill 42 columns: "CARTAO" takes 6 and "200,00"
    // takes 6, with 30 blanks between. The cash line shows 50,00, what its title holds after the
    // change, while the received line adds up what was typed, 100 + 200, and the change line
    // explains the difference.
    const QStringList esperadas{
        B(12) + "SALAO BELEZA PURA",
        B(11) + "RUA DAS FLORES, 100",
        B(14) + "CAMPINAS - SP",
        B(9) + "CNPJ: 12.345.678/0001-90",
        Dupla,
        B(14) + "CUPOM DE VENDA",
        Simples,
        "Venda: 000123   Comanda: 5",
        "Data: 15/12/2026  15:42",
        "Caixa: 7",
        "Cliente: MARIA DA SILVA",
        "Profissional: ANA PAULA",
        Simples,
        "DESCRICAO",
        "QTD x UNIT." + B(18) + "TOTAL",
        Simples,
        "SHAMPOO NEUTRO",
        "2 x 25,00" + B(28) + "50,00",
        "HIDRATACAO COMPLETA",
        "1 x 120,00" + B(26) + "120,00",
        "CORTE FEMININO",
        "1 x 80,00" + B(28) + "80,00",
        Simples,
        "TOTAL R$" + B(28) + "250,00",
        Simples,
        "PAGAMENTOS",
        "DINHEIRO" + B(29) + "50,00",
        "CARTAO" + B(30) + "200,00",
        "Recebido R$" + B(25) + "300,00",
        "Troco R$" + B(29) + "50,00",
        Dupla,
        B(8) + "Obrigado pela preferencia!",
        B(8) + "Documento sem valor fiscal",
        "",
        "",
    };
    ConferirLinhas(v.cupom.Linhas(), esperadas);
    QCOMPARE(Linhas(QStringLiteral("SELECT DATA FROM FATURA")), QStringList{"15/12/2026"});
}

void TestPostagem::telaCarrega()
{
    // The fee file has to exist before the form is built, because the box is filled in the
    // constructor.
    ArquivoLinhas taxa(Caminhos::Salao(QStringLiteral("taxaadm.INI")));
    taxa.DefinirLinhas({QStringLiteral("12.5")});
    QVERIFY(taxa.Salvar());
    // The blanks around the number show that the code is trimmed before it is read as a ticket.
    CodigoSelecionado = QStringLiteral(" 5 ");
    TFormFecCom tela;
    QCOMPARE(tela.windowTitle(), QStringLiteral("Fechar pagamento"));
    QCOMPARE(tela.Label24->text(), QStringLiteral("Comanda 5"));
    QCOMPARE(tela.Label25->text(), QStringLiteral("Revise o cliente, informe as formas de pagamento e finalize a comanda"));
    QCOMPARE(tela.BitBtn1->text(), QStringLiteral("Fechar pagamento"));
    QVERIFY(tela.BitBtn1->isDefault());
    QCOMPARE(tela.BitBtn2->text(), QStringLiteral("Retornar"));
    QCOMPARE(tela.BitBtn10->text(), QStringLiteral("Promissoria"));
    QCOMPARE(tela.Mesa(), 5);
    QCOMPARE(tela.Vendedor(), 3);
    QCOMPARE(tela.Total(), Dinheiro(250));
    QCOMPARE(tela.Label5->text(), QStringLiteral("250,00"));
    QCOMPARE(tela.Label15->text(), QStringLiteral("250,00"));
    QCOMPARE(tela.Label36->text(), QStringLiteral("250,00"));
    QCOMPARE(tela.Label7->text(), QStringLiteral("Troco"));
    QCOMPARE(tela.Label8->text(), QStringLiteral("0,00"));
    // The first row starts with the whole total and the others with zero, so a client who pays in
    // cash needs no typing and the difference starts at 0,00.
    QCOMPARE(tela.Edit3->text(), QStringLiteral("250,00"));
    QCOMPARE(tela.Edit4->text(), QStringLiteral("0,00"));
    QCOMPARE(tela.Edit5->text(), QStringLiteral("0,00"));
    QCOMPARE(tela.Edit12->text(), QStringLiteral("10"));
    QCOMPARE(tela.Label34->text(), QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(tela.MaskEdit2->text(), QStringLiteral("17/12/26"));
    // The fee file's point is a thousands separator on this screen.
    QCOMPARE(tela.Edit6->text(), QStringLiteral("125,00"));
    const QStringList formas{"01 DINHEIRO", "02 CARTAO", "05 CONTA"};
    // The three boxes offer the same list and differ only in the form chosen at the start, which
    // follows the order of registration.
    for (QComboBox* c : {tela.ComboBox1, tela.ComboBox2, tela.ComboBox3}) {
        QStringList itens;
        for (int i = 0; i < c->count(); ++i)
            itens << c->itemText(i);
        QCOMPARE(itens, formas);
    }
    QCOMPARE(tela.ComboBox1->currentText(), QStringLiteral("01 DINHEIRO"));
    QCOMPARE(tela.ComboBox2->currentText(), QStringLiteral("02 CARTAO"));
    QCOMPARE(tela.ComboBox3->currentText(), QStringLiteral("05 CONTA"));
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // Shown only now, because the window has its real size once it is exposed. It must fit in 1000
    // by 600.
    QVERIFY(tela.width() <= 1000 && tela.height() <= 600);
}

void TestPostagem::telaSemFormasDePagamento()
{
    Executar(QStringLiteral("DELETE FROM FORMAPAGA"));
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    // With no form registered the screen offers three fixed ones, so a sale can still be closed.
    // The third is "03 OUTROS" and not the account of the usual day.
    QCOMPARE(tela.ComboBox1->currentText(), QStringLiteral("01 DINHEIRO"));
    QCOMPARE(tela.ComboBox2->currentText(), QStringLiteral("02 CARTAO"));
    QCOMPARE(tela.ComboBox3->currentText(), QStringLiteral("03 OUTROS"));
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialogos.Textos(), QStringList());
    // Without the registered forms their BX counts as "N": the title stays open.
    QCOMPARE(Linhas(SelTitulos), QStringList{"01-000123|null|250.0000"});
}

void TestPostagem::telaFalhasAoCriar_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensagem");
    // A text that is no number and a zero are both refused as an invalid ticket; 77 is a possible
    // number without a ticket, and gets another message.
    QTest::newRow("texto") << "abc" << MensagemComandaInvalida;
    QTest::newRow("zero") << "0" << MensagemComandaInvalida;
    QTest::newRow("inexistente") << "77" << MensagemAtendimentoNaoLocalizado;
}

void TestPostagem::telaFalhasAoCriar()
{
    QFETCH(QString, codigo);
    QFETCH(QString, mensagem);
    CodigoSelecionado = codigo;
    // The constructor itself throws, so there is no half-loaded form to be closed. Executar, tried
    // next with the same code, turns the failure into an error dialog and returns false.
    QCOMPARE(FalhaDe([] { TFormFecCom tela; }), mensagem);
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    QVERIFY(!TFormFecCom::Executar(nullptr, QStringLiteral("Comanda ") + codigo));
    QCOMPARE(dialogos.Textos(), QStringList{mensagem});
    QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Erro"));
}

void TestPostagem::telaDigitandoValores_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("normalizado");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<QString>("diferenca");
    QTest::addColumn<QString>("cor");
    // The box is rewritten with two decimals and no thousands point. 1250 received for 250 gives
    // 1000,00 of change in green, and 125 leaves 125,00 missing in dark red. An exact payment
    // counts as change of 0,00, in green.
    QTest::newRow("milhar") << "1.250,00" << "1250,00" << "Troco" << "1000,00" << "#008000";
    QTest::newRow("ponto descartado") << "12.5" << "125,00" << "Falta" << "125,00" << "#800000";
    QTest::newRow("reais") << "R$ 250" << "250,00" << "Troco" << "0,00" << "#008000";
    QTest::newRow("invalido") << "abc" << "0,00" << "Falta" << "250,00" << "#800000";
}

void TestPostagem::telaDigitandoValores()
{
    QFETCH(QString, digitado);
    QFETCH(QString, normalizado);
    QFETCH(QString, rotulo);
    QFETCH(QString, diferenca);
    QFETCH(QString, cor);
    CodigoSelecionado = QStringLiteral("5");
    TFormFecCom tela;
    tela.show();
    // Focus can be relied on only in an active window, and the rewriting of the amount checked
    // below depends on the box losing it.
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    QCOMPARE(QApplication::focusWidget(), tela.Edit3);
    tela.Edit3->selectAll();
    QTest::keyClicks(tela.Edit3, digitado);
    tela.Edit4->setFocus(); // the row is left
    QCOMPARE(tela.Edit3->text(), normalizado);
    QCOMPARE(tela.Label7->text(), rotulo);
    QCOMPARE(tela.Label8->text(), diferenca);
    QVERIFY(tela.Label7->styleSheet().contains(cor));
    QVERIFY(tela.Label8->styleSheet().contains(cor));
    // This label follows the amount received, while Label15 keeps showing the total of the ticket
    // whatever is typed.
    QCOMPARE(tela.Label36->text(), normalizado);
    QCOMPARE(tela.Label15->text(), QStringLiteral("250,00"));
}

void TestPostagem::telaEnterPercorre()
{
    CodigoSelecionado = QStringLiteral("5");
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    // Enter moves the focus along the screen: amount, next form, its amount, and after the third
    // row the closing button. The button is the default one, so an Enter not consumed by the boxes
    // would post the sale halfway through the typing.
    const auto Enter = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); };
    Enter(tela.Edit3);
    QCOMPARE(QApplication::focusWidget(), tela.ComboBox2);
    Enter(tela.ComboBox2);
    QCOMPARE(QApplication::focusWidget(), tela.Edit4);
    Enter(tela.Edit4);
    QCOMPARE(QApplication::focusWidget(), tela.ComboBox3);
    Enter(tela.ComboBox3);
    QCOMPARE(QApplication::focusWidget(), tela.Edit5);
    Enter(tela.Edit5);
    QCOMPARE(QApplication::focusWidget(), tela.BitBtn1);
    tela.ComboBox1->setFocus();
    Enter(tela.ComboBox1);
    QCOMPARE(QApplication::focusWidget(), tela.Edit3);
    tela.Edit6->setFocus();
    tela.Edit6->selectAll();
    QTest::keyClicks(tela.Edit6, QStringLiteral("5"));
    Enter(tela.Edit6);
    QCOMPARE(tela.Edit6->text(), QStringLiteral("5,00"));
    QCOMPARE(QApplication::focusWidget(), tela.Edit3);
    // An invalid date becomes today when the box is left.
    tela.MaskEdit2->setFocus();
    tela.MaskEdit2->selectAll();
    // The digits give day 31 of month 99, which no calendar has.
    QTest::keyClicks(tela.MaskEdit2, QStringLiteral("3199"));
    Enter(tela.MaskEdit2);
    QCOMPARE(tela.MaskEdit2->text(), QStringLiteral("17/12/26"));
    QCOMPARE(QApplication::focusWidget(), tela.Edit3);
    QVERIFY(tela.isVisible()); // no Enter pressed the default button
    // The Enters so far must not have posted anything. The same count is taken again after the one
    // on the button, where it becomes 1.
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM FATURA")), QStringList{"0"});
    // Enter on the button posts.
    tela.BitBtn1->setFocus();
    Enter(tela.BitBtn1);
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM FATURA")), QStringList{"1"});
}

void TestPostagem::telaFechaVendaComOutroCliente()
{
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    // Client 99 is not registered: the sale goes to it as "CONSUMIDOR".
    tela.Edit12->setFocus();
    tela.Edit12->selectAll();
    QTest::keyClicks(tela.Edit12, QStringLiteral("99"));
    QTest::keyClick(tela.Edit12, Qt::Key_Return);
    QCOMPARE(tela.Label34->text(), QStringLiteral("CONSUMIDOR"));
    QCOMPARE(QApplication::focusWidget(), tela.Edit3);
    // 300 cash, 100 by card: the card title as typed, the change off the cash.
    tela.Edit3->selectAll();
    // 300 + 100 received for 250 leave 150 of change. It comes off the cash, whose title is
    // therefore 300 - 150 = 150, while the card keeps its 100.
    QTest::keyClicks(tela.Edit3, QStringLiteral("300"));
    QTest::keyClick(tela.Edit3, Qt::Key_Return);
    QTest::keyClick(tela.ComboBox2, Qt::Key_Return);
    tela.Edit4->selectAll();
    QTest::keyClicks(tela.Edit4, QStringLiteral("100"));
    QTest::keyClick(tela.Edit4, Qt::Key_Return);
    QCOMPARE(tela.Label7->text(), QStringLiteral("Troco"));
    QCOMPARE(tela.Label8->text(), QStringLiteral("150,00"));
    // Fee 10% and a typed date.
    tela.Edit6->setFocus();
    tela.Edit6->selectAll();
    // The fee reaches the services only: 50, 120 and 80 become 45, 108 and 72. The invoice stays
    // at 250.
    QTest::keyClicks(tela.Edit6, QStringLiteral("10"));
    tela.MaskEdit2->setFocus();
    tela.MaskEdit2->selectAll();
    // The mask supplies the separators, so six digits are enough for 16/12/26. This date must
    // appear in the invoice and in both the issue's settled titles.
    QTest::keyClicks(tela.MaskEdit2, QStringLiteral("161226"));
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);

    QCOMPARE(dialogos.Textos(), QStringList()); // "Nao Imprimir": nothing shown
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QVERIFY(tela.VendaConcluida());
    QCOMPARE(tela.Controle(), 123);
    QCOMPARE(tela.Caixa(), 7);
    QCOMPARE(Linhas(SelFatura), QStringList{"123|7|16/12/2026|CONSUMIDOR|250.0000|3|5|99"});
    QCOMPARE(Linhas(QStringLiteral("SELECT DUPLICATA, BAIXA, CODIGO, NOME, VALOR FROM RECARQ ORDER BY ID")),
             (QStringList{"01-000123|16/12/2026|99|CONSUMIDOR|150.0000", "02-000123|16/12/2026|99|CONSUMIDOR|100.0000"}));
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE, VALOR FROM SERVICO ORDER BY ID")),
             (QStringList{"99|45.0000", "99|108.0000", "99|72.0000"}));
    // HISTORICO repeats the client's code and the unit price in its text, so the client changed on
    // the screen has to reach both the column and the text.
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE, HISTORICO FROM ESTFIC ORDER BY ID")),
             (QStringList{"99|Cli: 99 Valor: 25,00", "99|Cli: 99 Valor: 80,00"}));
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM CABMESA WHERE MESA = 5")), QStringList{"0"});
}

void TestPostagem::telaFaltaValor()
{
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    tela.Edit3->selectAll();
    QTest::keyClicks(tela.Edit3, QStringLiteral("240"));
    // Taken after the typing and just before the click, so that the comparison covers the refused
    // posting alone.
    const QStringList antes = Estado();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(tela.Label7->text(), QStringLiteral("Falta"));
    QCOMPARE(tela.Label8->text(), QStringLiteral("10,00"));
    QCOMPARE(dialogos.Textos(), QStringList{Falha + MensagemValorInferior});
    // A refused payment is titled as a warning; a ticket that cannot be opened is titled as an
    // error.
    QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Aviso"));
    QVERIFY(tela.isVisible());
    QVERIFY(tela.BitBtn1->isEnabled());
    QCOMPARE(Estado(), antes);
}

// The card machine cannot give change: 300,00 on the card for a ticket of
// 250,00 is refused before anything is written; 40,00 on the card leaves
// the change to the cash. The amounts are typed as a user does: a click
// into the box that shows "0,00" and the digits.
void TestPostagem::telaCartaoAcimaDoTotalRecusado()
{
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    QCOMPARE(tela.Edit4->text(), QStringLiteral("0,00"));
    QTest::mouseClick(tela.Edit4, Qt::LeftButton);
    QTest::keyClicks(tela.Edit4, QStringLiteral("300"));
    // The click has selected the old "0,00", so the digits replace it. Were they inserted beside
    // it, the amount would be another one and the checks below would not test what they say.
    QCOMPARE(tela.Edit4->text(), QStringLiteral("300"));
    const QStringList antes = Estado();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    // 250 in cash and 300 on the card for a bill of 250 show 300,00 of change. The cash could give
    // back only its own 250, hence the refusal.
    QCOMPARE(tela.Label8->text(), QStringLiteral("300,00"));
    QCOMPARE(dialogos.Textos(), QStringList{Falha + MensagemTrocoDinheiro});
    QVERIFY(tela.isVisible() && tela.BitBtn1->isEnabled());
    QCOMPARE(Estado(), antes);

    // The record of dialogs accumulates, so the first refusal is removed before the second try is
    // expected to show none.
    dialogos.Limpar();
    QTest::mouseClick(tela.Edit4, Qt::LeftButton);
    QTest::keyClicks(tela.Edit4, QStringLiteral("40"));
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialogos.Textos(), QStringList());
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QCOMPARE(Linhas(SelTitulos), (QStringList{"01-000123|17/12/2026|210.0000", "02-000123|17/12/2026|40.0000"}));
}

// The totals say at once that a change only a card could give will be
// refused, in the colour of what is missing; a change the cash row gives is
// shown in green, without a word. The button stays enabled.
void TestPostagem::telaTrocoRecusadoNosTotais()
{
    CodigoSelecionado = QStringLiteral("5");
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    QVERIFY(!tela.lblTrocoRecusado->isVisible());
    // 250,00 in cash (row 1) and 260,00 on the card (row 2).
    QCOMPARE(tela.ComboBox2->currentText(), QStringLiteral("02 CARTAO"));
    QTest::mouseClick(tela.Edit4, Qt::LeftButton);
    QTest::keyClicks(tela.Edit4, QStringLiteral("260"));
    // Leaving the box is what brings the totals up to date; the click on the third amount serves
    // only for that.
    QTest::mouseClick(tela.Edit5, Qt::LeftButton);
    QCOMPARE(tela.Label7->text(), QStringLiteral("Troco"));
    QCOMPARE(tela.Label8->text(), QStringLiteral("260,00"));
    QVERIFY(tela.lblTrocoRecusado->isVisible());
    QCOMPARE(tela.lblTrocoRecusado->text(), MensagemTrocoDinheiro);
    for (QLabel* l : {tela.Label7, tela.Label8})
        QVERIFY2(l->styleSheet().contains(QStringLiteral("#800000")), qPrintable(l->styleSheet()));
    QVERIFY(tela.BitBtn1->isEnabled());

    // The same row as cash: the drawer gives the change back.
    tela.ComboBox2->setFocus();
    // The key changes the form without touching the amounts. Both rows are now cash, 250 + 260 for
    // a bill of 250, so the same 260 of change can be given and the warning goes away at once.
    QTest::keyClick(tela.ComboBox2, Qt::Key_Up);
    QCOMPARE(tela.ComboBox2->currentText(), QStringLiteral("01 DINHEIRO"));
    QVERIFY(!tela.lblTrocoRecusado->isVisible());
    for (QLabel* l : {tela.Label7, tela.Label8})
        QVERIFY2(l->styleSheet().contains(QStringLiteral("#008000")), qPrintable(l->styleSheet()));

    // A card of 40,00: the cash row gives the 40,00 of change.
    QTest::keyClick(tela.ComboBox2, Qt::Key_Down);
    QTest::mouseClick(tela.Edit4, Qt::LeftButton);
    QTest::keyClicks(tela.Edit4, QStringLiteral("40"));
    QTest::mouseClick(tela.Edit5, Qt::LeftButton);
    QCOMPARE(tela.Label8->text(), QStringLiteral("40,00"));
    QVERIFY(!tela.lblTrocoRecusado->isVisible());
    QVERIFY(tela.Label8->styleSheet().contains(QStringLiteral("#008000")));
}

// "-80" beside "330" on the ticket of 250,00: the rows add up to the
// total, but a negative amount is refused and nothing is written.
void TestPostagem::telaPagamentoNegativoRecusado()
{
    CodigoSelecionado = QStringLiteral("5");
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    // 330 - 80 = 250 matches the bill, so a check of the sum alone would let it through. In this
    // loop caixa is a text box, not a cash register.
    for (const auto& [caixa, valor] : {std::pair{tela.Edit3, "330"}, std::pair{tela.Edit4, "-80"}}) {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, QString::fromLatin1(valor));
    }
    const QStringList antes = Estado();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{Falha + QStringLiteral("O valor de uma forma de pagamento nao pode ser negativo.")});
    QVERIFY(tela.isVisible() && tela.BitBtn1->isEnabled());
    QCOMPARE(Estado(), antes);
}

void TestPostagem::pagamentoRecusado_data()
{
    QTest::addColumn<QString>("primeiro");
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QString>("mensagem");
    // Both negative cases add up to at least the bill, 250 and 299, so the missing-amount refusal
    // cannot answer in their place. The sign is checked in whichever row it stands.
    QTest::newRow("negativo") << "330" << "-80" << "O valor de uma forma de pagamento nao pode ser negativo.";
    QTest::newRow("negativo primeiro") << "-1" << "300" << "O valor de uma forma de pagamento nao pode ser negativo.";
    // One above the largest whole amount the limit allows. It is refused even though it would
    // cover the bill.
    QTest::newRow("grande demais") << "1000000000" << "0" << "Valor acima do limite permitido (999.999.999,99).";
}

void TestPostagem::pagamentoRecusado()
{
    QFETCH(QString, primeiro);
    QFETCH(QString, segundo);
    QFETCH(QString, mensagem);
    const QStringList antes = Estado();
    // The amounts are built with DeTexto and handed over directly, which shows that the posting
    // makes these checks itself and does not depend on the screen.
    const DadosVenda d = Dados("250", {PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro::DeTexto(primeiro)},
                                       PagamentoCupom{QStringLiteral("02 CARTAO"), Dinheiro::DeTexto(segundo)},
                                       P("05 CONTA", "0")});
    QCOMPARE(FalhaDe([&] { PostarVendaAtendimento(d); }), mensagem);
    QCOMPARE(Estado(), antes);
}

void TestPostagem::telaItensAlteradosEmOutroTerminal_data()
{
    QTest::addColumn<QString>("alteracao");
    QTest::addColumn<QString>("novoTotal");
    QTest::addColumn<QString>("falta");
    // The added item of 30 takes the total to 280, so the 250 already in the cash row fall 30
    // short. Removing the first item, 2 x 25, takes it to 200, which the same 250 cover; hence no
    // missing amount.
    QTest::newRow("item incluido") << "incluir" << "280,00" << "30,00";
    QTest::newRow("item excluido") << "excluir" << "200,00" << "";
}

void TestPostagem::telaItensAlteradosEmOutroTerminal()
{
    QFETCH(QString, alteracao);
    QFETCH(QString, novoTotal);
    QFETCH(QString, falta);
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    // Another counter changes the ticket after the screen read it.
    if (alteracao == QLatin1String("incluir"))
        DiaSalao().NaComanda(5).Item(QStringLiteral("CR02"), QStringLiteral("CREME"), 1, 30, 4);
    else
        Executar(QStringLiteral("DELETE FROM MESA WHERE ID = 1"));
    // The items were changed directly, so the header's total has to be worked out again as the
    // other counter would leave it. COALESCE gives 0 where a sum without items would be null.
    Executar(QStringLiteral("UPDATE CABMESA C SET C.VALOR = (SELECT COALESCE(SUM(M.QUANT * M.VALOR), 0) FROM MESA M "
                            "WHERE M.MESA = 5) WHERE C.MESA = 5"));
    const QStringList antes = Estado();
    // The screen still expects 250, which no longer matches the ticket. The posting refuses
    // instead of charging a total the cashier has not seen.
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialogos.Textos(), QStringList{Falha + MensagemItensAlterados});
    QCOMPARE(Estado(), antes);
    QVERIFY(tela.isVisible());
    QVERIFY(tela.BitBtn1->isEnabled());
    // The screen now shows the ticket as it is.
    QCOMPARE(tela.Label5->text(), novoTotal);
    QCOMPARE(tela.Label15->text(), novoTotal);
    if (!falta.isEmpty()) {
        QCOMPARE(tela.Label7->text(), QStringLiteral("Falta"));
        QCOMPARE(tela.Label8->text(), falta);
        // The missing 30,00 goes to the card row, so the second click pays 250 + 30 = 280. In the
        // other case the second click goes out with the amounts as they were.
        tela.Edit4->selectAll();
        QTest::keyClicks(tela.Edit4, falta);
    }
    dialogos.Limpar();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialogos.Textos(), QStringList());
    // The label's text has a decimal comma and DeTexto reads a point, so the mark is exchanged
    // first.
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM FATURA")), QStringList{Dinheiro::DeTexto(QString(novoTotal).replace(',', '.')).ParaTexto()});
}

void TestPostagem::telaCaixaFechadoEmOutroTerminal()
{
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    // The register is closed after the screen opened.
    const ControleCaixa c = LerControleCaixa();
    // The ID and the number just read are passed on, so the register closed is the one the screen
    // saw open. The posting has to read the control again when it runs to notice it.
    FecharCaixa(c.ID, c.Caixa);
    const QStringList antes = Estado();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    QCOMPARE(dialogos.Textos(), QStringList{Falha + MensagemCaixaFechadoVenda});
    QCOMPARE(Estado(), antes);
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA WHERE MESA = 5")), QStringList{"3"});
    QVERIFY(tela.BitBtn1->isEnabled());
}

void TestPostagem::telaCupomNaVisualizacao()
{
    Destino(QStringLiteral("Visualizar"));
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    QString titulo;
    QStringList documento;
    // Starts at -1 so that a preview that did not open is told apart from one that opened before
    // the invoice was written, which would give 0.
    int vendasNaVisualizacao = -1;
    // The counter screen's way in: the payment screen is shown, and the
    // user closes the payment.
    dialogos.Depois([&](QDialog& d) {
        auto* tela = qobject_cast<TFormFecCom*>(&d);
        if (!tela)
            return int(QDialog::Rejected);
        titulo = tela->Label24->text();
        QTest::mouseClick(tela->BitBtn1, Qt::LeftButton);
        return d.result();
    });
    // Then the receipt's preview, after the commit.
    dialogos.Depois([&](QDialog& d) {
        if (auto* visao = qobject_cast<TFormVisao*>(&d))
            documento = visao->Linhas();
        vendasNaVisualizacao = Linhas(QStringLiteral("SELECT COUNT(*) FROM FATURA")).value(0).toInt();
        return int(QDialog::Rejected);
    });
    // The text passed in becomes the heading of the screen as it is, in place of the "Comanda 5"
    // it makes by itself. The ticket comes from CodigoSelecionado.
    QVERIFY(TFormFecCom::Executar(nullptr, QStringLiteral("5 - MARIA DA SILVA")));
    QCOMPARE(titulo, QStringLiteral("5 - MARIA DA SILVA"));
    QCOMPARE(dialogos.Registros().size(), 2);
    QCOMPARE(dialogos.Registros().at(0).classe, QStringLiteral("TFormFecCom"));
    QCOMPARE(dialogos.Registros().at(1).classe, QStringLiteral("TFormVisao"));
    QCOMPARE(dialogos.Registros().at(1).titulo, QStringLiteral("Cupom de venda 000123"));
    QCOMPARE(vendasNaVisualizacao, 1);
    QVERIFY(documento.contains(QStringLiteral("Venda: 000123   Comanda: 5")));
    QVERIFY(documento.contains(QStringLiteral("Recebido R$") + B(25) + QStringLiteral("250,00")));
}

void TestPostagem::telaImpressoraInexistenteNaoDesfazVenda()
{
    // The machine's printers are not asked: the receipt's printer is not
    // among those installed.
    Impressao::DefinirImpressorasTeste({QStringLiteral("Termica 78")}, 0);
    // The guard restores the printers when the method ends, even when a failed check returns
    // early; otherwise the made-up list would reach the following tests.
    const auto restaurar = qScopeGuard([] { Impressao::RestaurarImpressao(); });
    Destino(QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE"));
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    // value(0) gives an empty string when no dialog came up, so the check fails without an index
    // error. Only the beginning is compared.
    QVERIFY(dialogos.Textos().value(0).startsWith(
        QStringLiteral("A venda foi concluida, mas nao foi possivel emitir o cupom.\nImpressora nao encontrada: IMPRESSORA_QUE_NAO_EXISTE")));
    // The sale counts as accepted although the receipt failed: it was already posted when the
    // printer was looked up, and refusing it then would invite the cashier to charge it again.
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    QCOMPARE(Linhas(QStringLiteral("SELECT NOTA FROM FATURA")), QStringList{"123"});
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM CABMESA WHERE MESA = 5")), QStringList{"0"});
}

void TestPostagem::telaRetornarEPromissoria()
{
    // The header is made to disagree with its items. After the screen has been used it must hold
    // 250 again, 2 x 25 + 120 + 80, even though the payment is abandoned.
    Executar(QStringLiteral("UPDATE CABMESA SET VALOR = 0 WHERE MESA = 5"));
    CodigoSelecionado = QStringLiteral("5");
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    TFormFecCom tela;
    // This button only explains where the promissory notes come from; it closes nothing and writes
    // no invoice.
    QTest::mouseClick(tela.BitBtn10, Qt::LeftButton);
    QCOMPARE(dialogos.Textos(), QStringList{"Promissoria sera gerada pelas formas de pagamento no fechamento."});
    QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Informação"));
    const QStringList faturas = Linhas(QStringLiteral("SELECT COUNT(*) FROM FATURA"));
    QTest::mouseClick(tela.BitBtn2, Qt::LeftButton);
    QCOMPARE(tela.result(), int(QDialog::Rejected));
    QVERIFY(!tela.VendaConcluida());
    QCOMPARE(Linhas(QStringLiteral("SELECT VALOR FROM CABMESA WHERE MESA = 5")), QStringList{"250.0000"});
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA WHERE MESA = 5")), QStringList{"3"});
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM FATURA")), faturas);
}

// Supplies the main function with a QApplication, which the widgets of the screen cases need. The
// moc file included after it belongs to the class declared in this source file, so its name
// follows that of the file.
QTEST_MAIN(TestPostagem)
#include "test_postagem.moc"
