// The ticket rules without the screen: number entry, the cash state, the
// generators, opening tickets, items and what another terminal may do to a
// ticket while an item is being added.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "counter/caixa.h"
#include "counter/comandas.h"
#include "support/apoioconsulta.h"
#include "support/ambienteteste.h"
#include "support/diasalao.h"
#include "support/transacaoaberta.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Every row of a query as "a|b|c": NUMERIC columns arrive as doubles or
// decimal texts and are shown exactly to four decimals without trailing zeros.
QStringList Linhas(const QString& sql, QSqlDatabase db = Conexao()) { return ApoioConsulta::Linhas(db, sql); }

// Goes through Dinheiro::DeVariant so that amounts are compared as money, whatever type the driver
// returned for the column.
Dinheiro Valor(const QString& sql, const QVariantList& p = {}) { return Dinheiro::DeVariant(ValorUnico(sql, p)); }

// Runs the action and returns the text MensagemDe gives for the std::exception it throws, or a
// null string when nothing is thrown. Comparing the result with a message therefore also fails
// when the action unexpectedly succeeds. An exception not derived from std::exception passes
// through.
QString Falha(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

// The rows that tests refer to by number: professional 3 for the items built by Item(), client 5,
// product 001 at 25.9 and a composition at 35. The composition is registered as "12" but is looked
// up and put on a ticket as "*12".
void Cadastros()
{
    DiaSalao()
        .Profissional(1, QStringLiteral("RECEPCAO"))
        .Profissional(3, QStringLiteral("CARLA"))
        .Cliente(5, QStringLiteral("MARIA DA SILVA"))
        .Produto(QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO"), "25.9", {}, QStringLiteral("Vendas"))
        .Composicao(QStringLiteral("12"), QStringLiteral("MANICURE COMPLETA"), 35);
}

// Takes quantity and price as text with a decimal point, so "25.9" reaches Dinheiro without
// passing through a binary double. The professional is fixed at 3, and retorno keeps its default
// unless the test sets it afterwards.
NovoItemAtendimento Item(int mesa, const QString& codigo, const QString& nome, const char* quantidade, const char* valor)
{
    NovoItemAtendimento i;
    i.mesa = mesa;
    i.codigo = codigo;
    i.descricao = nome;
    i.funcionario = 3;
    i.quantidade = Dinheiro::DeTexto(QString::fromLatin1(quantidade));
    i.valor = Dinheiro::DeTexto(QString::fromLatin1(valor));
    return i;
}

} // namespace

// QtTest calls init() before and cleanup() after each test function, and again for each data row.
// A slot ending in _data supplies the rows for the slot of the same name.
class TestComandas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void converterNumero_data();
    void converterNumero();
    void estadoDoCaixa();
    void dataDeAberturaComAnoDeDoisDigitos();
    void geradorSoDosAtendimentos();
    void proximoNumeroEAbertura();
    void numeroJaAbertoERecusado();
    void itensSemAtendimentoNaoPassamAoNovo();
    void localizarItem_data();
    void localizarItem();
    void adicionarItemRecalculaTotal();
    void itemEmAtendimentoPagoOuExcluidoERecusado_data();
    void itemEmAtendimentoPagoOuExcluidoERecusado();
    void itemEmAtendimentoFechadoERecusado();
    void outroTerminalExcluiDuranteAInclusao();
    void outroTerminalAlteraDuranteAInclusao();
    void totalForaDoLimiteNaoDeixaItem();
    void itemGrandeDemaisRecusado_data();
    void itemGrandeDemaisRecusado();
    void excluirItemEAtendimento();
    void trocasEmAtendimentoInexistente();
    void historicoDoCliente();

private:
    // Held by pointer so that it can be built and destroyed around a test. The concurrency tests
    // also take their second connection, "B", from it.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// A new environment for each run lets tests count on first values, such as ticket number 1 or
// register number 1. The two-digit year expectations are worked out from this date in 2026.
void TestComandas::init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); }

void TestComandas::cleanup()
{
    // The concurrency tests install hooks that capture their local variables by reference.
    // Replacing the hook with an empty function keeps a later AdicionarItem from calling into
    // variables that no longer exist.
    DefinirPausaEscrita(PausaComandaItem, {});
    FAmbiente.reset();
}

// The "valor" column is written with a decimal point because DeTexto reads it. In refused rows its
// "0" is only a filler and is not compared.
void TestComandas::converterNumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("valor");
    QTest::newRow("inteiro") << "2" << true << "2";
    QTest::newRow("virgula") << "1,5" << true << "1.5";
    QTest::newRow("ponto vira virgula") << "1.5" << true << "1.5";
    QTest::newRow("brancos") << "  3,25 " << true << "3.25";
    QTest::newRow("so decimais") << ",75" << true << "0.75";
    QTest::newRow("negativo") << "-1" << true << "-1";
    QTest::newRow("zero") << "0" << true << "0";
    // With a comma present the dot separates thousands, so this is 1250, while "1.5" above has no
    // comma and its dot marks the decimals.
    QTest::newRow("milhar como mostrado") << "1.250,00" << true << "1250";
    QTest::newRow("duas virgulas") << "1,2,3" << false << "0";
    QTest::newRow("letras") << "abc" << false << "0";
    QTest::newRow("vazio") << "" << false << "0";
    QTest::newRow("reais") << "R$ 10" << false << "0";
    // Four decimals are kept and the fifth is rounded, not cut: 0,00005 becomes 0.0001.
    QTest::newRow("cinco decimais arredonda") << "0,00005" << true << "0.0001";
}

void TestComandas::converterNumero()
{
    QFETCH(QString, texto);
    QFETCH(bool, ok);
    QFETCH(QString, valor);
    Dinheiro lido;
    QCOMPARE(ConverterNumero(texto, lido), ok);
    if (ok)
        QCOMPARE(lido, Dinheiro::DeTexto(valor));
}

// One environment goes through closed, open, closed again and open under the next number, then
// through control rows altered by hand. The steps depend on each other, since the expected
// register numbers come from the order of the openings.
void TestComandas::estadoDoCaixa()
{
    EstadoCaixaBalcao e = LerEstadoCaixa();
    // Register number 0 stands for closed; the date is then empty and VerificarCaixaAberto throws.
    QCOMPARE(e.caixa, 0);
    QCOMPARE(e.data, QString());
    QCOMPARE(e.Texto(), QStringLiteral("CAIXA FECHADO"));
    QCOMPARE(Falha([] { VerificarCaixaAberto(); }), MensagemCaixaFechadoBalcao);

    // Opened for the 16th while the environment is set to the 17th, so the text must show the
    // opening date and not the current one.
    AbrirCaixa(QDate(2026, 12, 16), Dinheiro(100));
    e = VerificarCaixaAberto();
    QCOMPARE(e.caixa, 1);
    QCOMPARE(e.data, QStringLiteral("16/12/26"));
    QCOMPARE(e.Texto(), QStringLiteral("CAIXA 0000001  |  16/12/26"));

    // A register reopened: the newest opening row of that number.
    FecharCaixa(LerControleCaixa().ID, 1);
    QCOMPARE(LerEstadoCaixa().Texto(), QStringLiteral("CAIXA FECHADO"));
    AbrirCaixa(QDate(2026, 12, 17), Dinheiro(50));
    // The second opening takes number 2; the closed number 1 is not used again.
    QCOMPARE(LerEstadoCaixa().Texto(), QStringLiteral("CAIXA 0000002  |  17/12/26"));

    // A control row without an opening row.
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 9"));
    // The number comes from CONTCAIXA and the date from the opening row. No opening row has number
    // 9, so the date part stays empty while the separator remains.
    QCOMPARE(LerEstadoCaixa().Texto(), QStringLiteral("CAIXA 0000009  |  "));
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = NULL"));
    // A NULL register number reads as 0, the same as a closed register.
    QCOMPARE(LerEstadoCaixa().caixa, 0);
}

void TestComandas::dataDeAberturaComAnoDeDoisDigitos()
{
    // The opening date is kept as short text; read back, its two-digit year
    // falls within 50 years of today, not in the 1900s.
    AbrirCaixa(QDate(2024, 3, 1), Dinheiro(1));
    const EstadoCaixaBalcao e = LerEstadoCaixa();
    QCOMPARE(e.data, QStringLiteral("01/03/24"));
    QCOMPARE(e.DataAbertura(), QDate(2024, 3, 1));
    // Filled by hand, since DataAbertura() works from the short text in the struct. Seen from
    // 2026, 2085 would be 59 years away and 1985 is 41 years back, so "85" gives 1985.
    EstadoCaixaBalcao antigo;
    antigo.caixa = 1;
    antigo.data = QStringLiteral("05/06/85");
    QCOMPARE(antigo.DataAbertura(), QDate(1985, 6, 5));
    antigo.data.clear();
    // An empty date, as a closed register has, gives an invalid QDate and not a default day.
    QVERIFY(!antigo.DataAbertura().isValid());
}

void TestComandas::geradorSoDosAtendimentos()
{
    const int a = LerGeradorAtendimento(QStringLiteral("CABMESA"));
    // Reading a generator consumes a value, so two reads in a row differ by one.
    QCOMPARE(LerGeradorAtendimento(QStringLiteral("CABMESA")), a + 1);
    QVERIFY(LerGeradorAtendimento(QStringLiteral("MESA")) > 0);
    QCOMPARE(Falha([] { LerGeradorAtendimento(QStringLiteral("FATURA")); }), QStringLiteral("Gerador nao permitido: FATURA"));
    // The name is compared as a whole with the permitted ones: beginning with MESA is not enough
    // to be accepted.
    QCOMPARE(Falha([] { LerGeradorAtendimento(QStringLiteral("MESA; DROP TABLE MESA")); }),
             QStringLiteral("Gerador nao permitido: MESA; DROP TABLE MESA"));
}

// Opens tickets 3 and 7, leaving gaps, and uses unregistered people on the second one. This shows
// both how the next number is chosen and what the list displays when a name cannot be found.
void TestComandas::proximoNumeroEAbertura()
{
    Cadastros();
    QCOMPARE(ProximoNumeroAtendimento(), 1);
    CriarAtendimento(3, 5, 3);
    CriarAtendimento(7, 2, 2); // neither registered
    // With 3 and 7 open the next number is 8; the free numbers below 7 are not filled.
    QCOMPARE(ProximoNumeroAtendimento(), 8);
    QVERIFY(AtendimentoExiste(7));
    QVERIFY(!AtendimentoExiste(8));
    // The arguments of CriarAtendimento are number, client and professional. A new header starts
    // with value, status and delivery at 0.
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA, CLIENTE, VENDEDOR, VALOR, STATUS, DELIVERY FROM CABMESA ORDER BY MESA")),
             QStringList({"3|5|3|0|0|0", "7|2|2|0|0|0"}));
    const QList<Atendimento> lista = ListarAtendimentos();
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista.at(0).nomeCliente, QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(lista.at(0).nomeAtendente, QStringLiteral("CARLA"));
    // A ticket whose client or professional is not registered still appears in the list, with
    // these substitute names.
    QCOMPARE(lista.at(1).nomeCliente, QStringLiteral("CONSUMIDOR"));
    QCOMPARE(lista.at(1).nomeAtendente, QStringLiteral("NAO INFORMADO"));
    QCOMPARE(FormatarNumeroAtendimento(7), QStringLiteral("0007"));
}

void TestComandas::numeroJaAbertoERecusado()
{
    CriarAtendimento(4, 1, 1);
    QCOMPARE(Falha([] { CriarAtendimento(4, 5, 3); }), QStringLiteral("O atendimento 0004 ja foi aberto em outro terminal."));
    // The row still carries client 1, so the refused opening did not overwrite the first ticket.
    QCOMPARE(Linhas(QStringLiteral("SELECT MESA, CLIENTE FROM CABMESA")), QStringList({"4|1"}));
}

// Puts items under numbers 9 and 10 without creating headers, then opens only 9. Opening must drop
// the leftovers of its own number and no others.
void TestComandas::itensSemAtendimentoNaoPassamAoNovo()
{
    // Items left without a header under number 9 (as older versions could
    // leave them) belong to no ticket: a new ticket 9 starts empty.
    DiaSalao()
        .NaComanda(9)
        .Item(QStringLiteral("001"), QStringLiteral("SHAMPOO"), 1, "25.9", 1)
        .NaComanda(10)
        .Item(QStringLiteral("001"), QStringLiteral("SHAMPOO"), 1, "25.9", 1);
    CriarAtendimento(9, 1, 1);
    QCOMPARE(ContarItensAtendimento(9), 0);
    // The total must start at zero too: a leftover of 25.9 must not be charged to the new client.
    QCOMPARE(ListarAtendimentos().at(0).total, Dinheiro());
    QCOMPARE(ContarItensAtendimento(10), 1); // other numbers untouched
}

// A leading asterisk selects compositions and stays in the returned code; other text is looked up
// as a product. Rows that find nothing expect an empty code and name, price 0 and a message.
void TestComandas::localizarItem_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("achou");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("preco");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("produto") << "001" << true << "001" << "SHAMPOO NEUTRO" << "25.9" << "";
    QTest::newRow("produto com brancos") << " 001 " << true << "001" << "SHAMPOO NEUTRO" << "25.9" << "";
    QTest::newRow("composicao") << "*12" << true << "*12" << "MANICURE COMPLETA" << "35" << "";
    QTest::newRow("composicao inexistente") << "*99" << false << "" << "" << "0" << "Composicao nao localizada.";
    QTest::newRow("so asterisco") << "*" << false << "" << "" << "0" << "Composicao nao localizada.";
    // A code that is too long gets the ordinary not-found answer and does not surface as a
    // database error.
    QTest::newRow("composicao longa demais") << "*12345678901" << false << "" << "" << "0" << "Composicao nao localizada.";
    QTest::newRow("produto inexistente") << "XYZ" << false << "" << "" << "0" << "Produto/servico nao localizado.";
    QTest::newRow("produto longo demais") << "123456789012345" << false << "" << "" << "0" << "Produto/servico nao localizado.";
    // Quotes and SQL words are treated as a product code that does not exist, so the condition in
    // the text selects no row.
    QTest::newRow("aspas") << "' OR 1=1 --" << false << "" << "" << "0" << "Produto/servico nao localizado.";
}

void TestComandas::localizarItem()
{
    QFETCH(QString, texto);
    QFETCH(bool, achou);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, preco);
    QFETCH(QString, mensagem);
    Cadastros();
    // A failed lookup is not an exception: the reason comes back in mensagem, which is empty when
    // the item was found.
    const ItemLocalizado i = LocalizarItem(texto);
    QCOMPARE(i.encontrado, achou);
    QCOMPARE(i.codigo, codigo);
    QCOMPARE(i.nome, nome);
    QCOMPARE(i.preco, Dinheiro::DeTexto(preco));
    QCOMPARE(i.mensagem, mensagem);
}

// The line totals are 1.5 x 25.9 = 38.85 and 2 x 35 = 70, which give a ticket total of 108.85.
// That total is checked both in the stored header and in the list.
void TestComandas::adicionarItemRecalculaTotal()
{
    Cadastros();
    CriarAtendimento(1, 5, 3);
    // The 30-character name is longer than what is stored: NOMEP receives its first 24 characters,
    // "SHAMPOO NEUTRO PROFISSIO".
    NovoItemAtendimento a = Item(1, QStringLiteral("001"), QStringLiteral("SHAMPOO NEUTRO PROFISSIONAL 1L"), "1.5", "25.9");
    // Stored as "S" in RETORNO; the second item leaves the default and is stored as "N".
    a.retorno = true;
    AdicionarItem(a);
    AdicionarItem(Item(1, QStringLiteral("*12"), QStringLiteral("MANICURE COMPLETA"), "2", "35"));
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, NOMEP, FUNC, QUANT, VALOR, RETORNO FROM MESA ORDER BY ID")),
             QStringList({"001|SHAMPOO NEUTRO PROFISSIO|3|1.5|25.9|S", "*12|MANICURE COMPLETA|3|2|35|N"}));
    QCOMPARE(Valor(QStringLiteral("SELECT VALOR FROM CABMESA WHERE MESA = 1")), Dinheiro::DeTexto(u"108.85"));
    const QList<ItemAtendimento> itens = ListarItensAtendimento(1);
    QCOMPARE(itens.size(), 2);
    // The line total is worked out for the list, whereas the header keeps its own stored sum,
    // which each addition has to bring up to date.
    QCOMPARE(itens.at(0).total, Dinheiro::DeTexto(u"38.85"));
    QCOMPARE(ListarAtendimentos().at(0).total, Dinheiro::DeTexto(u"108.85"));
}

void TestComandas::itemEmAtendimentoPagoOuExcluidoERecusado_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("excluido") << "excluido";
    QTest::newRow("pago") << "pago";
}

// A ticket that was paid and one that was deleted look alike to the adding terminal, because the
// header is gone in both cases. That is why one message names both possibilities.
void TestComandas::itemEmAtendimentoPagoOuExcluidoERecusado()
{
    QFETCH(QString, como);
    Cadastros();
    CriarAtendimento(5, 5, 3);
    AdicionarItem(Item(5, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "1", "25.9"));
    // Another terminal ends the ticket: the posting deletes items and header
    // as the deletion does.
    if (como == QLatin1String("pago"))
        Executar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1"));
    // Removes items and header in both rows; the "pago" row has merely advanced the numerator in
    // EMPRESA beforehand.
    ExcluirAtendimento(5);

    QCOMPARE(Falha([] { AdicionarItem(Item(5, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "1", "25.9")); }),
             QStringLiteral("O atendimento 0005 nao existe mais: foi pago ou excluido em outro terminal. O item nao foi incluido."));
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA")), QStringList({"0"}));
    // The refusal must also end its transaction, or later writes on this connection would become
    // part of it.
    QVERIFY(!TransacaoEmAndamento());

    // A later ticket with the same number starts empty.
    CriarAtendimento(5, 1, 1);
    QCOMPARE(ContarItensAtendimento(5), 0);
}

void TestComandas::itemEmAtendimentoFechadoERecusado()
{
    Cadastros();
    CriarAtendimento(2, 5, 3);
    // Status 1 is set directly in the table. The ticket still exists, so the refusal has its own
    // text and does not say that it was paid or deleted.
    Executar(QStringLiteral("UPDATE CABMESA SET STATUS = 1 WHERE MESA = 2"));
    QCOMPARE(Falha([] { AdicionarItem(Item(2, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "1", "25.9")); }),
             QStringLiteral("Este atendimento esta fechado."));
    QCOMPARE(ContarItensAtendimento(2), 0);
}

// The hook makes the interleaving repeatable on one thread: AdicionarItem stops at its pause
// point, B commits its deletions, and only then does A go on to write.
void TestComandas::outroTerminalExcluiDuranteAInclusao()
{
    Cadastros();
    CriarAtendimento(6, 5, 3);
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    // Counts the runs of the hook, so the test can show that B really acted in the middle of the
    // addition.
    int pausas = 0;
    // Terminal A has read the ticket inside its transaction; B pays it
    // (deletes items and header) and commits before A writes.
    DefinirPausaEscrita(PausaComandaItem, [&](const QSqlDatabase& a) {
        ++pausas;
        // The hook receives the connection that is writing, which is the default one here because
        // AdicionarItem was called without another.
        QCOMPARE(a.connectionName(), Conexao().connectionName());
        Executar(b, QStringLiteral("DELETE FROM MESA WHERE MESA = 6"));
        Executar(b, QStringLiteral("DELETE FROM CABMESA WHERE MESA = 6"));
    });
    QCOMPARE(Falha([] { AdicionarItem(Item(6, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "1", "25.9")); }),
             QStringLiteral("O atendimento 0006 nao existe mais: foi pago ou excluido em outro terminal. O item nao foi incluido."));
    QCOMPARE(pausas, 1);
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA")), QStringList({"0"}));
    // Counted on both connections: an item left uncommitted by A could be visible to A alone.
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA"), b), QStringList({"0"}));
    QVERIFY(!TransacaoEmAndamento());
    // B opens ticket 6 again: nothing of A's item is billed there.
    CriarAtendimento(6, 1, 1, b);
    QCOMPARE(ContarItensAtendimento(6), 0);
}

// Unlike a deletion, a change by B leaves the ticket valid, so the conflict must not reach the
// caller as an error.
void TestComandas::outroTerminalAlteraDuranteAInclusao()
{
    Cadastros();
    CriarAtendimento(6, 1, 1);
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    // B changes the ticket's client meanwhile: A's addition is tried again
    // and goes through once.
    DefinirPausaEscrita(PausaComandaItem, [&](const QSqlDatabase&) { TrocarClienteAtendimento(6, 5, b); });
    AdicionarItem(Item(6, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "2", "25.9"));
    // One row with quantity 2: the attempt that was given up left nothing behind, so the
    // repetition does not double the item.
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO, QUANT FROM MESA")), QStringList({"001|2"}));
    // Both changes survive: client 5 from B, and the total 2 x 25.9 = 51.8 from A.
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE, VALOR FROM CABMESA")), QStringList({"5|51.8"}));
}

void TestComandas::totalForaDoLimiteNaoDeixaItem()
{
    // A total the header cannot hold fails, and the item goes with it.
    Cadastros();
    CriarAtendimento(1, 1, 1);
    // Only the presence of an error is checked, not its wording. The product would be 8.1 x 10^23.
    const QString erro = Falha([] {
        AdicionarItem(Item(1, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "900000000000", "900000000000"));
    });
    QVERIFY(!erro.isEmpty());
    QCOMPARE(ContarItensAtendimento(1), 0);
    // The header keeps its zero total, so item and total are undone together.
    QCOMPARE(Valor(QStringLiteral("SELECT VALOR FROM CABMESA")), Dinheiro());
    QVERIFY(!TransacaoEmAndamento());
}

void TestComandas::itemGrandeDemaisRecusado_data()
{
    QTest::addColumn<QString>("quantidade");
    QTest::addColumn<QString>("valor");
    // Each factor is below the limit of 999.999.999,99, but the product is 100,000,000,000; the
    // line total has to be checked as well.
    QTest::newRow("quantidade x preco") << "1000" << "100000000";
    QTest::newRow("preco") << "1" << "1000000000";
    // The quantity has the same limit as the price, even when the price is only 1.
    QTest::newRow("quantidade") << "1000000000" << "1";
    // The ticket already holds 25,90: this line alone fits, the ticket not.
    QTest::newRow("total da comanda") << "1" << "999999990";
}

// Values the engine would overflow on (it sums quantity x price with eight
// decimals) are refused with a message before any statement runs.
void TestComandas::itemGrandeDemaisRecusado()
{
    QFETCH(QString, quantidade);
    QFETCH(QString, valor);
    Cadastros();
    CriarAtendimento(1, 5, 3);
    AdicionarItem(Item(1, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "1", "25.9"));
    const QString erro = Falha([&] {
        // The buffers behind qPrintable last until the end of this full expression, long enough
        // for Item() to copy them into strings.
        AdicionarItem(Item(1, QStringLiteral("001"), QStringLiteral("SHAMPOO"), qPrintable(quantidade), qPrintable(valor)));
    });
    QCOMPARE(erro, QStringLiteral("Valor acima do limite permitido (999.999.999,99)."));
    // The first item and its total of 25.9 must be untouched by the refusal.
    QCOMPARE(ContarItensAtendimento(1), 1);
    QCOMPARE(Valor(QStringLiteral("SELECT VALOR FROM CABMESA")), Dinheiro::DeTexto(u"25.9"));
}

void TestComandas::excluirItemEAtendimento()
{
    Cadastros();
    CriarAtendimento(1, 5, 3);
    // AdicionarItem returns the ID of the new row, which ExcluirItemAtendimento needs together
    // with the ticket number.
    const int id = AdicionarItem(Item(1, QStringLiteral("001"), QStringLiteral("SHAMPOO"), "1", "25.9"));
    AdicionarItem(Item(1, QStringLiteral("*12"), QStringLiteral("MANICURE"), "1", "35"));
    ExcluirItemAtendimento(id, 1);
    QCOMPARE(Linhas(QStringLiteral("SELECT CODIGO FROM MESA")), QStringList({"*12"}));
    // Deleting the item also renews the header total: 60.9 less 25.9 leaves 35.
    QCOMPARE(Valor(QStringLiteral("SELECT VALOR FROM CABMESA")), Dinheiro(35));
    ExcluirAtendimento(1);
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM MESA")), QStringList({"0"}));
    QCOMPARE(Linhas(QStringLiteral("SELECT COUNT(*) FROM CABMESA")), QStringList({"0"}));

    // Inside a transaction already running the deletion joins it.
    CriarAtendimento(2, 1, 1);
    DentroDeTransacao(Conexao(), [&] {
        ExcluirAtendimento(2);
        // The deletion must leave the caller's transaction open. If it committed on its own, the
        // rollback could not bring ticket 2 back.
        QVERIFY(TransacaoEmAndamento());
    }); // rolled back
    QVERIFY(AtendimentoExiste(2));
}

void TestComandas::trocasEmAtendimentoInexistente()
{
    Cadastros();
    CriarAtendimento(1, 1, 1);
    TrocarClienteAtendimento(1, 5);
    TrocarProfissionalAtendimento(1, 3);
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE, VENDEDOR FROM CABMESA")), QStringList({"5|3"}));
    // Ticket 2 was not opened. A change that finds no ticket must be reported, not pass as if it
    // had worked.
    QCOMPARE(Falha([] { TrocarClienteAtendimento(2, 5); }), MensagemAtendimentoNaoLocalizadoBalcao);
    QCOMPARE(Falha([] { TrocarProfissionalAtendimento(2, 3); }), MensagemAtendimentoNaoLocalizadoBalcao);
}

void TestComandas::historicoDoCliente()
{
    Cadastros();
    QCOMPARE(HistoricoCliente(5), QStringList());
    // Row 5 has the oldest date but belongs to the newest register, so ordering by date would give
    // another result. Professional 9 is not registered and shows the substitute name.
    const struct {
        int id, caixa, vendedor;
        QDate data;
    } servicos[] = {
        {1, 1, 3, QDate(2026, 1, 10)}, {2, 2, 1, QDate(2026, 2, 11)}, {3, 2, 3, QDate(2026, 2, 12)},
        {4, 3, 9, QDate(2026, 3, 13)}, {5, 3, 3, QDate(1999, 3, 14)},
    };
    for (const auto& s : servicos)
        Executar(QStringLiteral("INSERT INTO SERVICO (ID, DATA, TIPO, CAIXA, VALOR, CLIENTE, CODIGO) VALUES (?, ?, 1, ?, 10, 5, ?)"),
                 {s.id, s.data, s.caixa, s.vendedor});
    // A service of client 6 in register 9: it would head the list if the client filter were
    // missing.
    Executar(QStringLiteral("INSERT INTO SERVICO (ID, DATA, TIPO, CAIXA, VALOR, CLIENTE, CODIGO) VALUES (9, ?, 1, 9, 10, 6, 3)"),
             {QDate(2026, 5, 1)});
    // Newest register first, then newest row; four at most.
    QCOMPARE(HistoricoCliente(5), QStringList({"14/03/99  CARLA", "13/03/26  NAO INFORMADO", "12/02/26  CARLA", "11/02/26  RECEPCAO"}));
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output included below has to be
// compiled with it.
QTEST_MAIN(TestComandas)
#include "test_comandas.moc"
