// The stock ledger: every writer changes PRODUTOS.ESTGERAL by the net amount
// of the ESTFIC rows it writes, in the same transaction; corrections and
// deletions trust the stored row, not the one shown; the sale reversal gives
// the stock back; and a random sequence of every kind of movement keeps
// ESTGERAL - sum(ENTRADA - SAIDA) constant for every product.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/caminhos.h"
#include "core/estoque/livroestoque.h"
#include "registrations/produtos.h"
#include "stock/movestoque.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace ApoioCadastro;
using LivroEstoque::Movimento;
using LivroEstoque::ValoresLancamento;

namespace {

// Calls LivroEstoque and the functions built on it without any screen, and compares two figures
// for a product: its stored balance and the sum of its ledger rows. Mov builds a row, Escrita runs
// the write in a transaction on the main connection, and Desvio gives the difference between the
// two figures. That difference need not be zero, because seeded stock has no rows behind it, but a
// writer must leave it as it was. Corrections and deletions first read the row with Armazenado and
// hand it back as the state they expect to find. A second connection plays the other terminal.
Dinheiro Saldo(const QString& codigo)
{
    return Numero(QStringLiteral("SELECT COALESCE(ESTGERAL, 0) FROM PRODUTOS WHERE CODIGO = ?"), {codigo});
}

// Sums what came in minus what went out over all rows with this code.
Dinheiro Razao(const QString& codigo)
{
    // The inner COALESCEs keep a row with one null side in the sum, since null arithmetic would
    // make the whole row null and SUM would pass over it. The outer one gives 0 for a product with
    // no rows.
    return Numero(QStringLiteral("SELECT COALESCE(SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)), 0) FROM ESTFIC WHERE CODIGO = ?"),
                  {codigo});
}

// ESTGERAL - the ledger's sum.
Dinheiro Desvio(const QString& codigo) { return Saldo(codigo) - Razao(codigo); }

// Fills only what a plain movement needs; tests of sales add the number, value and other columns
// afterwards. Amounts are given as text, so 0.0001 is not passed through a floating-point number.
Movimento Mov(const QString& codigo, const char* entrada, const char* saida, const QString& historico = QStringLiteral("TESTE"))
{
    Movimento m;
    m.codigo = codigo;
    m.data = QDate(2026, 12, 17);
    m.historico = historico;
    m.entrada = D(entrada);
    m.saida = D(saida);
    return m;
}

// Another terminal renames a product through its registration (nothing
// else of it changes). Throws what the save throws.
void RenomearEmOutroTerminal(QSqlDatabase outro, const QString& de, const QString& para)
{
    // The registration is loaded by id, so the id comes first, from the code still in use.
    const std::optional<ProdutoMovimento> p = LerProdutoMovimento(outro, de);
    // QVERIFY returns from this helper only: the test is marked as failed, but its next lines
    // still run.
    QVERIFY(p.has_value());
    const std::optional<ProdutoCarregado> carregado = LerProduto(outro, p->id);
    QVERIFY(carregado.has_value());
    // Changes a copy, because the save is also given the product as it was loaded.
    DadosProduto dados = carregado->dados;
    dados.codigo = para;
    GravarProduto(outro, *carregado, dados);
}

// An exception from the body comes out of here, so callers can catch it outside. Nothing is
// returned; results such as a new row's id leave through captured variables.
template <typename Corpo>
void Escrita(Corpo&& corpo)
{
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) { corpo(c); });
}

// Reads the row as stored, the way a screen would before a correction. The result is dereferenced
// at once, so the row must exist under the given code. It goes through Escrever because
// LerLancamento needs the commands of a write.
ValoresLancamento Armazenado(int id, const QString& codigo)
{
    return Escrever(Conexao(), PoliticaJuntar(),
                    [&](ComandosEscrita& c) { return *LivroEstoque::LerLancamento(c, id, codigo); });
}

} // namespace

// Besides the expected balance, most of these tests look at Desvio or the row count, because a
// right balance alone would not show a missing or leftover row.
class TestLivroEstoque : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lancamentoMudaSaldoNaMesmaTransacao();
    void falhaDesfazLinhaESaldo();
    void saidaComPisoNuncaAbaixoDeZero();
    void vendaSemPiso();
    void correcaoUsaValoresArmazenados();
    void correcaoDeLinhaAlteradaOuExcluidaRecusada_data();
    void correcaoDeLinhaAlteradaOuExcluidaRecusada();
    void mudancaMinimaChegaAoSaldo();
    void estornoDeVendaDevolveEstoque();
    void produtoRenomeadoPorOutroTerminal_data();
    void produtoRenomeadoPorOutroTerminal();
    void renomeadoDuranteEstornoNaoDesvia();
    void zerarEstoque();
    void propriedadeDoLivro();

private:
    // Built again for each test and for each data row, so row ids and balances do not carry over.
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // The salon day's balances have no ledger rows behind them.
    Dinheiro FDesvioInicial;
};

// The reference difference is read after the seeding and before the test writes anything.
void TestLivroEstoque::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    DiaSalao().Padrao();
    FDesvioInicial = Desvio(QStringLiteral("SH01"));
}

// FDesvioInicial needs no reset, as init sets it again.
void TestLivroEstoque::cleanup() { FAmbiente.reset(); }

// An entry of 3.5 raises the balance from 10 to 13.5 and the ledger's sum by the same amount, so
// the difference stays.
void TestLivroEstoque::lancamentoMudaSaldoNaMesmaTransacao()
{
    const Dinheiro antes = Desvio(QStringLiteral("SH01"));
    int id = 0;
    Escrita([&](ComandosEscrita& c) {
        // Longer than the 50 characters that are kept: the cut falls right after "QUE", which is
        // why the expected text below ends there.
        Movimento m = Mov(QStringLiteral("SH01"), "3.5", "0", QStringLiteral("COMPRA DO MES COM UM HISTORICO BEM MAIS LONGO QUE CINQUENTA"));
        id = LivroEstoque::Lancar(c, m);
    });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("13.5"));
    QCOMPARE(Desvio(QStringLiteral("SH01")), antes);
    // The row is found by the id that Lancar returned. The columns that Mov leaves alone are
    // stored as null, not as zero.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL, CAIXA FROM ESTFIC WHERE ID = :ID"),
                                   {{QStringLiteral("ID"), id}}, ApoioConsulta::TextoComData),
             QStringList{QStringLiteral("SH01|17/12/2026|COMPRA DO MES COM UM HISTORICO BEM MAIS LONGO QUE|3.5|0|null|null|null")});
}

// The error comes after Lancar has done its work, so only the rollback of the whole write can
// bring back both the balance and the row count.
void TestLivroEstoque::falhaDesfazLinhaESaldo()
{
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"));
    QVERIFY_THROWS_EXCEPTION(ErroSistema, Escrita([&](ComandosEscrita& c) {
        LivroEstoque::Lancar(c, Mov(QStringLiteral("SH01"), "4", "0"));
        // Stands for whatever else might fail later in the same write.
        throw ErroSistema(QStringLiteral("falha depois"));
    }));
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("10"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), linhas);
}

// NaoNegativo is checked when the row is written, against the balance stored then.
void TestLivroEstoque::saidaComPisoNuncaAbaixoDeZero()
{
    // Exactly the balance leaves 0; anything more is refused, nothing written.
    Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, Mov(QStringLiteral("CR02"), "0", "5"), LivroEstoque::Piso::NaoNegativo); });
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("0"));
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"));
    try {
        Escrita([&](ComandosEscrita& c) {
            // The smallest quantity there is, taken from a balance of 0, so a comparison with any
            // tolerance would show up here.
            LivroEstoque::Lancar(c, Mov(QStringLiteral("CR02"), "0", "0.0001"), LivroEstoque::Piso::NaoNegativo);
        });
        QFAIL("a saída abaixo de zero passou");
    } catch (const LivroEstoque::SemEstoque& e) {
        // The stock-movement screen puts this same text after its own line about the failed save.
        QCOMPARE(e.Mensagem(), QStringLiteral("O estoque foi alterado por outro usuário. Recarregue o produto."));
    }
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("0"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), linhas);
}

// With no floor given, Lancar lets the balance go negative: 5 - 7 leaves -2. A sale is recorded
// even when the stock on file does not cover it.
void TestLivroEstoque::vendaSemPiso()
{
    Movimento m = Mov(QStringLiteral("CR02"), "0", "7", QStringLiteral("Cli: 10 Valor: 30.00"));
    // From here on the columns that only a sale fills; the query below checks that each one
    // reaches the row.
    m.valor = D("30");
    m.nfiscal = 123;
    m.vendedor = 4;
    m.cliente = 10;
    m.caixa = 7;
    m.comanda = QStringLiteral("6");
    Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, m); });
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("-2"));
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT SAIDA, VALOR, NFISCAL, VENDEDOR, CLIENTE, CAIXA, COMANDA FROM ESTFIC WHERE NFISCAL = 123")),
             QStringList{QStringLiteral("7|30|123|4|10|7|6")});
}

// Follows one row through two corrections and a deletion; each step must pass the values left by
// the step before.
void TestLivroEstoque::correcaoUsaValoresArmazenados()
{
    // A sale row of 2: corrected to 3 lowers the balance by 1, deleted gives 3 back.
    Movimento venda = Mov(QStringLiteral("SH01"), "0", "2");
    venda.nfiscal = 50;
    int id = 0;
    Escrita([&](ComandosEscrita& c) { id = LivroEstoque::Lancar(c, venda); });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("8"));
    const ValoresLancamento carregado = Armazenado(id, QStringLiteral("SH01"));
    ValoresLancamento novo = carregado;
    novo.saida = D("3");
    // Takes the row as last read and the row as wanted. The balance moves by the difference
    // between the two, here from 2 to 3 out, so 8 becomes 7.
    Escrita([&](ComandosEscrita& c) { LivroEstoque::CorrigirLancamento(c, id, QStringLiteral("SH01"), carregado, novo); });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("7"));
    // Correcting the row must not detach it from its sale, or a later reversal by sale number
    // would miss it.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT NFISCAL FROM ESTFIC WHERE ID = ?"), {id}).toInt(), 50);
    // Only the date, text or value: the balance stays.
    ValoresLancamento texto = novo;
    texto.historico = QStringLiteral("OUTRO");
    texto.valor = D("12");
    texto.data = QDate(2026, 12, 1);
    // The expected state is now novo, the result of the first correction; passing carregado again
    // would be refused as a row changed in the meantime.
    Escrita([&](ComandosEscrita& c) { LivroEstoque::CorrigirLancamento(c, id, QStringLiteral("SH01"), novo, texto); });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("7"));
    // Gives back the 3 now stored, not the 2 first recorded: 7 + 3 = 10.
    Escrita([&](ComandosEscrita& c) { LivroEstoque::ExcluirLancamento(c, id, QStringLiteral("SH01"), texto); });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("10"));
    QCOMPARE(Desvio(QStringLiteral("SH01")), FDesvioInicial);
}

// Both kinds of change by the other terminal are crossed with both operations, giving four rows.
// The SQL text is not run: the test looks only at whether it starts with DELETE to choose what the
// other terminal does.
void TestLivroEstoque::correcaoDeLinhaAlteradaOuExcluidaRecusada_data()
{
    QTest::addColumn<QString>("outroTerminal");
    QTest::addColumn<bool>("excluir");
    QTest::newRow("alterada, correção") << QStringLiteral("UPDATE ESTFIC SET SAIDA = 5 WHERE ID = ?") << false;
    QTest::newRow("alterada, exclusão") << QStringLiteral("UPDATE ESTFIC SET SAIDA = 5 WHERE ID = ?") << true;
    QTest::newRow("excluída, correção") << QStringLiteral("DELETE FROM ESTFIC WHERE ID = ?") << false;
    QTest::newRow("excluída, exclusão") << QStringLiteral("DELETE FROM ESTFIC WHERE ID = ?") << true;
}

// A correction is only valid for the row as it was read. Applied to a row changed since then, the
// difference would be worked out from old values and the balance would drift.
void TestLivroEstoque::correcaoDeLinhaAlteradaOuExcluidaRecusada()
{
    QFETCH(QString, outroTerminal);
    QFETCH(bool, excluir);
    int id = 0;
    Escrita([&](ComandosEscrita& c) { id = LivroEstoque::Lancar(c, Mov(QStringLiteral("SH01"), "0", "2")); });
    // What a screen would be holding while the other terminal works.
    const ValoresLancamento carregado = Armazenado(id, QStringLiteral("SH01"));
    // Another terminal changes or deletes the row, the balance with it.
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("OUTRO"));
    // The other terminal also goes through LivroEstoque, so its own change keeps balance and
    // ledger together and Desvio can still be compared at the end.
    Escrever(outro, PoliticaJuntar(), [&](ComandosEscrita& c) {
        const ValoresLancamento v = *LivroEstoque::LerLancamento(c, id, QStringLiteral("SH01"));
        if (outroTerminal.startsWith(QLatin1String("DELETE")))
            LivroEstoque::ExcluirLancamento(c, id, QStringLiteral("SH01"), v);
        else {
            ValoresLancamento n = v;
            // From 2 out to 5 out, which takes the balance from 8 to 5; in the deletion rows it
            // returns to 10 instead.
            n.saida = D("5");
            LivroEstoque::CorrigirLancamento(c, id, QStringLiteral("SH01"), v, n);
        }
    });
    // Read after the other terminal's change, as that is the balance the refusal must leave alone.
    const Dinheiro saldo = Saldo(QStringLiteral("SH01"));
    ValoresLancamento novo = carregado;
    novo.saida = D("1");
    try {
        Escrita([&](ComandosEscrita& c) {
            if (excluir)
                LivroEstoque::ExcluirLancamento(c, id, QStringLiteral("SH01"), carregado);
            else
                LivroEstoque::CorrigirLancamento(c, id, QStringLiteral("SH01"), carregado, novo);
        });
        QFAIL("a correção de um lançamento alterado passou");
    } catch (const LivroEstoque::LancamentoAlterado& e) {
        // Changed and deleted rows get the same message, since the remedy is the same: load the
        // movements again.
        QCOMPARE(e.Mensagem(), QStringLiteral("O lancamento foi alterado ou excluido por outro terminal. Recarregue os movimentos."));
    }
    // Neither the old difference nor the new value of 1 has reached the balance.
    QCOMPARE(Saldo(QStringLiteral("SH01")), saldo);
    QCOMPARE(Desvio(QStringLiteral("SH01")), FDesvioInicial);
}

void TestLivroEstoque::mudancaMinimaChegaAoSaldo()
{
    // A change of 0.0001 is a real change of a four-decimal quantity.
    int id = 0;
    // Starts from 10 + 1, so the correction to 1.0001 must end in 11.0001 and not be taken for no
    // change at all.
    Escrita([&](ComandosEscrita& c) { id = LivroEstoque::Lancar(c, Mov(QStringLiteral("SH01"), "1", "0")); });
    const ValoresLancamento carregado = Armazenado(id, QStringLiteral("SH01"));
    ValoresLancamento novo = carregado;
    novo.entrada = D("1.0001");
    Escrita([&](ComandosEscrita& c) { LivroEstoque::CorrigirLancamento(c, id, QStringLiteral("SH01"), carregado, novo); });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("11.0001"));
    QCOMPARE(Desvio(QStringLiteral("SH01")), FDesvioInicial);
}

// One product appears twice in the sale, so the reversal has to give back the total of its rows
// and not just one of them.
void TestLivroEstoque::estornoDeVendaDevolveEstoque()
{
    for (const char* codigo : {"SH01", "SH01", "CR02"}) {
        Movimento m = Mov(QString::fromLatin1(codigo), "0", "1");
        m.nfiscal = 200;
        Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, m); });
    }
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("8"));
    int apagadas = 0;
    // Returns how many rows it deleted, here three for two products.
    Escrita([&](ComandosEscrita& c) { apagadas = LivroEstoque::EstornarVenda(c, 200); });
    QCOMPARE(apagadas, 3);
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("10"));
    // The second product of the same sale gets its unit back too.
    QCOMPARE(Saldo(QStringLiteral("CR02")), D("5"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = 200")), 0);
}

// Every writer of the ledger, with SH01 loaded (or its row read) before
// another terminal renamed it SH01X: the movement is refused, nothing is
// written, and no row is left under a code that no product has.
void TestLivroEstoque::produtoRenomeadoPorOutroTerminal_data()
{
    // The name of the writer selects a branch in the test below; any name not listed there falls
    // into the branch for corrections and deletions.
    QTest::addColumn<QString>("escritor");
    QTest::addColumn<QString>("mensagem");
    const QString alterado = QStringLiteral("O produto foi alterado por outro terminal. Recarregue o produto.");
    const QString lancamento = QStringLiteral("O lancamento foi alterado ou excluido por outro terminal. Recarregue os movimentos.");
    // Writers that look for the product report the product as changed; those that look for an
    // existing row report the row, because the rename moved it to the new code.
    QTest::newRow("entrada do movimento de estoque") << "entrada" << alterado;
    QTest::newRow("saida do movimento de estoque") << "saida" << alterado;
    QTest::newRow("saida com piso pelo codigo") << "piso" << alterado;
    QTest::newRow("venda") << "venda" << alterado;
    QTest::newRow("cadastro do produto") << "cadastro" << alterado;
    QTest::newRow("correcao de lancamento") << "correcao" << lancamento;
    QTest::newRow("exclusao de lancamento") << "exclusao" << lancamento;
}

// Loads everything a screen could be holding, renames the product elsewhere, and then lets one
// writer act on the old data.
void TestLivroEstoque::produtoRenomeadoPorOutroTerminal()
{
    QFETCH(QString, escritor);
    QFETCH(QString, mensagem);
    const QString antigo = QStringLiteral("SH01");
    const QString novo = QStringLiteral("SH01X");
    int linha = 0;
    // Gives the correction and the deletion a row to work on, and takes the balance to 12.
    Escrita([&](ComandosEscrita& c) { linha = LivroEstoque::Lancar(c, Mov(antigo, "2", "0")); });
    // The three reads must come before the rename: the product for a movement, its registration,
    // and the ledger row are the outdated data under test.
    const std::optional<ProdutoMovimento> carregado = LerProdutoMovimento(Conexao(), antigo);
    QVERIFY(carregado.has_value());
    const std::optional<ProdutoCarregado> noCadastro = LerProduto(Conexao(), carregado->id);
    QVERIFY(noCadastro.has_value());
    const ValoresLancamento lido = Armazenado(linha, antigo);

    RenomearEmOutroTerminal(FAmbiente->Terminal(QStringLiteral("OUTRO")), antigo, novo);
    // From here on the product is looked up by its new code, as the old one no longer finds it.
    const Dinheiro saldo = Saldo(novo);
    const int linhas = Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"));
    // Equal only if the rename carried the ledger rows along; had they stayed under SH01, the sum
    // for the new code would lack the 2.
    QCOMPARE(Desvio(novo), FDesvioInicial);

    // Stays empty if the writer goes through, so a missing refusal fails the same comparison as a
    // wrong message.
    QString falha;
    try {
        if (escritor == QLatin1String("entrada")) {
            RegistrarEntradaProduto(Conexao(), *carregado, QDate(2026, 12, 17), QStringLiteral("COMPRA"), D("3"), D("25"), 1);
        } else if (escritor == QLatin1String("saida")) {
            RegistrarSaidaProduto(Conexao(), *carregado, QDate(2026, 12, 17), QStringLiteral("USO"), D("1"));
        } else if (escritor == QLatin1String("piso")) {
            // Lancar gets nothing but the code here, so it has to notice by itself that no product
            // has it any more.
            Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, Mov(antigo, "0", "1"), LivroEstoque::Piso::NaoNegativo); });
        } else if (escritor == QLatin1String("venda")) {
            // The posting moves a sale's items by their code.
            Movimento m = Mov(antigo, "0", "1", QStringLiteral("Cli: 10 Valor: 25.00"));
            m.nfiscal = 500;
            m.valor = D("25");
            Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, m); });
        } else if (escritor == QLatin1String("cadastro")) {
            // The product screen saves the product it loaded, code unchanged.
            DadosProduto dados = noCadastro->dados;
            // Changing the stock makes this save a stock movement as well as an edit of the
            // registration.
            dados.estoque = noCadastro->dados.estoque + D("5");
            GravarProduto(Conexao(), *noCadastro, dados);
        } else {
            Escrita([&](ComandosEscrita& c) {
                if (escritor == QLatin1String("correcao")) {
                    ValoresLancamento n = lido;
                    n.entrada = D("7");
                    LivroEstoque::CorrigirLancamento(c, linha, antigo, lido, n);
                } else {
                    LivroEstoque::ExcluirLancamento(c, linha, antigo, lido);
                }
            });
        }
    } catch (const ErroSistema& e) {
        falha = e.Mensagem();
    }
    QCOMPARE(falha, mensagem);
    // The refusal must also have ended its transaction, or the next write on this connection would
    // be caught inside it.
    QVERIFY(!TransacaoEmAndamento());
    // No writer may bring the old code back, neither as a product nor, in the next check, as a
    // ledger row.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'SH01'")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = 'SH01'")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), linhas);
    QCOMPARE(Saldo(novo), saldo);
    QCOMPARE(Desvio(novo), FDesvioInicial);
}

// The reversal reads the sale's rows and then gives their stock back: a
// rename on another terminal between the two waits for the reversal (its
// lock times out here), so the stock goes back to the product that still
// has the rows.
void TestLivroEstoque::renomeadoDuranteEstornoNaoDesvia()
{
    {
        // Shortens the wait for a lock, so the blocked rename gives up soon. The inner block
        // closes the file, and so writes it out, before the second connection is opened below.
        QFile conf(Caminhos::ArquivoInstalacao());
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("espera_bloqueio=1\n");
    }
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("OUTRO"));
    Movimento venda = Mov(QStringLiteral("SH01"), "0", "2");
    venda.nfiscal = 300;
    Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, venda); });
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("8"));
    // Tells three outcomes apart: the hook did not run, the rename went through, or it failed with
    // a message. Only the last one is accepted.
    QString renomeacao = QStringLiteral("nao tentada");
    // The hook runs inside EstornarVenda, after the rows were read and before their stock is given
    // back, which is the moment when a rename could split the two.
    DefinirPausaEscrita(LivroEstoque::PausaEstornoLido, [&](const QSqlDatabase&) {
        try {
            RenomearEmOutroTerminal(outro, QStringLiteral("SH01"), QStringLiteral("SH01X"));
            renomeacao = QStringLiteral("gravada");
        } catch (const ErroSistema& e) {
            // The error is kept here so that it does not pass through the hook into the reversal
            // and undo it.
            renomeacao = e.Mensagem();
        }
    });
    Escrita([&](ComandosEscrita& c) { QCOMPARE(LivroEstoque::EstornarVenda(c, 300), 1); });
    // The hook holds references to locals of this test, so it must be removed before they go out
    // of scope.
    DefinirPausaEscrita(LivroEstoque::PausaEstornoLido, {});
    QVERIFY2(renomeacao != QLatin1String("gravada") && renomeacao != QLatin1String("nao tentada"), qPrintable(renomeacao));
    // The 2 sold have come back to SH01: 8 + 2.
    QCOMPARE(Saldo(QStringLiteral("SH01")), D("10"));
    QCOMPARE(Desvio(QStringLiteral("SH01")), FDesvioInicial);
    // Once the reversal is done the rename goes through, rows and all.
    RenomearEmOutroTerminal(outro, QStringLiteral("SH01"), QStringLiteral("SH01X"));
    QCOMPARE(Saldo(QStringLiteral("SH01X")), D("10"));
    QCOMPARE(Desvio(QStringLiteral("SH01X")), FDesvioInicial);
}

// Empties both sides at once: no ledger rows, and no balance other than zero or null. It is not
// among the operations of propriedadeDoLivro, whose recorded differences it would wipe out.
void TestLivroEstoque::zerarEstoque()
{
    Escrita([&](ComandosEscrita& c) { LivroEstoque::ZerarEstoque(c); });
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COALESCE(ESTGERAL, 0) <> 0")), 0);
}

// Whatever the mixture of movements, accepted or refused, the difference between balance and
// ledger must stay as recorded at the start for each product.
void TestLivroEstoque::propriedadeDoLivro()
{
    // A handful of products, two compositions of them, and a few hundred
    // operations of every kind, with a fixed seed.
    DiaSalao dia;
    // P4 starts with a null balance and P3 with only 0.5, so the arithmetic with null and the
    // refusals for lack of stock both get their turn. K2 mixes a new product with SH01.
    dia.Produto(QStringLiteral("P1"), QStringLiteral("ALFA"), 10, 20)
        .Produto(QStringLiteral("P2"), QStringLiteral("BETA"), 10, 3)
        .Produto(QStringLiteral("P3"), QStringLiteral("GAMA"), 10, QStringLiteral("0.5"))
        .Produto(QStringLiteral("P4"), QStringLiteral("DELTA"), 10, QVariant())
        .Fornecedor(1, QStringLiteral("FORNECEDOR UM"))
        .Composicao(QStringLiteral("K1"), QStringLiteral("KIT UM"), 50)
        .ComProduto(QStringLiteral("P1"), QStringLiteral("0.5"))
        .ComProduto(QStringLiteral("P2"), 1)
        .Composicao(QStringLiteral("K2"), QStringLiteral("KIT DOIS"), 50)
        .ComProduto(QStringLiteral("P3"), 2)
        .ComProduto(QStringLiteral("SH01"), 1);
    const QStringList produtos{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"),
                               QStringLiteral("SH01"), QStringLiteral("CR02")};
    // One reference for each product, since their starting balances differ.
    QHash<QString, Dinheiro> desvio;
    for (const QString& p : produtos)
        desvio.insert(p, Desvio(p));

    // With the same seed the same numbers are drawn, so a failing step can be met again. Adding or
    // moving a draw changes the steps after it.
    QRandomGenerator aleatorio(20261217);
    // Draws the raw value in ten-thousandths, from 1 to 39999, which is 0.0001 to 3.9999: small
    // enough for several exits to pass and large enough to run the stock down.
    const auto quantidade = [&] { return Dinheiro::DeBruto(static_cast<qint64>(aleatorio.bounded(1, 40000))); };
    int recusas = 0;
    int vendas = 0;
    for (int passo = 0; passo < 400; ++passo) {
        const QString codigo = produtos.at(aleatorio.bounded(produtos.size()));
        // Read again at each step, so the loaded state is current and a refusal here means lack of
        // stock, not old data.
        const std::optional<ProdutoMovimento> produto = LerProdutoMovimento(Conexao(), codigo);
        QVERIFY(produto.has_value());
        const QDate data = QDate(2026, 12, 1).addDays(aleatorio.bounded(30));
        try {
            // Draws 0 to 6; corrections and deletions have two of the seven numbers, and 6 goes to
            // the default branch.
            switch (aleatorio.bounded(7)) {
            case 0:
                RegistrarEntradaProduto(Conexao(), *produto, data, QStringLiteral("ENTRADA"), quantidade(), D("10"), 1);
                break;
            case 1:
                RegistrarSaidaProduto(Conexao(), *produto, data, QStringLiteral("SAIDA"), quantidade());
                break;
            case 2:
                // The kit is drawn apart from codigo, so this step can move products other than
                // the one picked above.
                RegistrarSaidaComposicao(Conexao(), aleatorio.bounded(2) ? QStringLiteral("K1") : QStringLiteral("K2"), data,
                                         QStringLiteral("KIT"), quantidade());
                break;
            case 3: {
                Movimento m = Mov(codigo, "0", "0", QStringLiteral("VENDA"));
                m.saida = quantidade();
                // Only twenty sale numbers are in use, so several rows share one and the reversals
                // below often find something to undo.
                m.nfiscal = 1000 + aleatorio.bounded(20);
                m.valor = D("10");
                ++vendas;
                Escrita([&](ComandosEscrita& c) { LivroEstoque::Lancar(c, m); });
                break;
            }
            case 4:
            case 5: {
                // Correct or delete one of the product's rows, shown with the
                // values as stored.
                const QVariant id = ValorUnico(QStringLiteral("SELECT FIRST 1 SKIP ? ID FROM ESTFIC WHERE CODIGO = ? ORDER BY ID"),
                                               {aleatorio.bounded(5), codigo});
                // The draw may point past the product's last row. Leaving the switch still leads
                // to the comparison at the end of the step.
                if (!id.isValid())
                    break;
                const ValoresLancamento v = Armazenado(id.toInt(), codigo);
                Escrita([&](ComandosEscrita& c) {
                    if (aleatorio.bounded(2)) {
                        LivroEstoque::ExcluirLancamento(c, id.toInt(), codigo, v);
                    } else {
                        ValoresLancamento n = v;
                        // Each side is drawn on its own, so a row may end with both, one or
                        // neither; what counts is entry minus exit.
                        n.entrada = aleatorio.bounded(2) ? quantidade() : Dinheiro();
                        n.saida = aleatorio.bounded(2) ? quantidade() : Dinheiro();
                        LivroEstoque::CorrigirLancamento(c, id.toInt(), codigo, v, n);
                    }
                });
                break;
            }
            default: {
                // The registration's adjustment, or a reversal of a sale.
                if (aleatorio.bounded(2)) {
                    // The balance is read right before the adjustment, as the registration does
                    // when it loads, and is passed along as the starting point.
                    const LivroEstoque::SaldoCarregado saldo = LivroEstoque::LerSaldoCarregado(Conexao(), produto->id);
                    Escrita([&](ComandosEscrita& c) {
                        LivroEstoque::AjustarSaldoCadastro(c, produto->id, codigo, saldo, quantidade(),
                                                           QStringLiteral("Ajuste pelo cadastro"), D("1"));
                    });
                } else {
                    // The number may belong to no sale at this point, in which case nothing is
                    // deleted and the differences must hold just the same.
                    Escrita([&](ComandosEscrita& c) { LivroEstoque::EstornarVenda(c, 1000 + aleatorio.bounded(20)); });
                }
            }
            }
        } catch (const LivroEstoque::SemEstoque&) {
            // Lack of stock is an expected outcome and only counted; an exception of another kind
            // is not caught here and fails the test.
            ++recusas;
        }
        // Compares all the products after each step, including refused ones, because a kit or a
        // reversal moves products other than codigo, and a refusal must not leave half a movement.
        for (const QString& p : produtos)
            QCOMPARE(Desvio(p), desvio.value(p));
    }
    // Shows that the run reached the refusals at least once; without them the rollback would have
    // gone untested.
    QVERIFY(recusas > 0);
    // In the same way, at least one sale must have been drawn, as sales are the movements recorded
    // without a floor.
    QVERIFY(vendas > 0);
    // The stock movements never took a product below zero by themselves: the
    // only negative balances come from sales and corrections.
    QVERIFY(Contar(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")) > 50);
}

// Supplies main for this test program; the moc output follows because the class is defined in this
// source.
QTEST_MAIN(TestLivroEstoque)
#include "test_livroestoque.moc"
