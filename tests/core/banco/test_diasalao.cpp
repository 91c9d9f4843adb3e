// The salon day the tests start from: what DiaSalao().Padrao() writes, table
// by table, and the parts a test adds or changes; and the snapshot of a
// table that tests compare before and after an action.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QtTest>

using ApoioConsulta::Linhas;
using ApoioConsulta::TextoComData;

// Fills an empty test database through the chained DiaSalao calls, then reads the tables back as
// text and compares them with literal rows. A row is its columns joined by a bar, with a missing
// value written as null. Each test starts from the environment that init builds and cleanup
// destroys, so generated ids begin at 1 again and the expected rows can name them. The last test
// turns to Instantaneo, checking its row count, order and sensitivity to a change.
class TestDiaSalao : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void padrao_data();
    void padrao();
    void outroDia();
    void caixaFechadoEReaberto();
    void contasAPagar();
    void instantaneoMostraQualquerMudanca();

private:
    // Held by pointer because its life is one test, or one data row, and not that of the test
    // object.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// QtTest calls this before every test function and every data row. The fixed clock matters: a cash
// day opened without a date is expected on 17/12/2026.
void TestDiaSalao::init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0))); }

// Runs after a failed test too. Without the reset, the next init would build the new environment
// while the old one still existed.
void TestDiaSalao::cleanup() { FAmbiente.reset(); }

// QtTest calls this before init, when there is no environment yet, so it may only describe rows
// and must not touch the database.
void TestDiaSalao::padrao_data()
{
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QStringList>("linhas");
    QTest::newRow("empresa") << "SELECT EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, NUMERADOR FROM EMPRESA"
                             << QStringList{"SALAO BELEZA PURA|RUA DAS FLORES, 100|CAMPINAS|SP|12.345.678/0001-90|122"};
    QTest::newRow("caixa aberto") << "SELECT CAIXA, NUMEDADOR FROM CONTCAIXA" << QStringList{"7|7"};
    QTest::newRow("abertura") << "SELECT CAIXA, DATA, ABERTURA FROM CONTDATA" << QStringList{"7|17/12/2026|0"};
    QTest::newRow("formas de pagamento") << "SELECT CD, NOME, BX FROM FORMAPAGA ORDER BY ID"
                                         << QStringList{"1|DINHEIRO|S", "2|CARTAO|C", "5|CONTA|N"};
    QTest::newRow("clientes") << "SELECT CODIGO, NOME FROM CLIENTES" << QStringList{"10|MARIA DA SILVA"};
    QTest::newRow("profissionais") << "SELECT CODIGO, NOME FROM VENDEDOR ORDER BY ID"
                                   << QStringList{"3|ANA PAULA", "4|BRUNO COSTA"};
    // A product without stock control reads null in ESTGERAL, which is not the same as a count of
    // 0.
    QTest::newRow("produtos") << "SELECT CODIGO, NOME, VALOR, ESTGERAL FROM PRODUTOS ORDER BY ID"
                              << QStringList{"SH01|SHAMPOO NEUTRO|25|10", "CORTE|CORTE FEMININO|80|null", "CR02|CREME|30|5"};
    QTest::newRow("composicao") << "SELECT CODIGO, NOME, VALOT FROM KITMASTER" << QStringList{"12|HIDRATACAO COMPLETA|120"};
    QTest::newRow("produtos da composicao") << "SELECT CODIGO, CODPROD, QUANT FROM KITPROD" << QStringList{"12|CR02|1"};
    // The ticket's VALOR is the sum of its items: for ticket 5, 2 x 25 + 120 + 80 = 250.
    QTest::newRow("comandas") << "SELECT MESA, CLIENTE, VENDEDOR, VALOR, STATUS, DELIVERY FROM CABMESA ORDER BY ID"
                              << QStringList{"5|10|3|250|0|0", "6|10|4|30|0|0"};
    // The item code *12 is composition 12 with an asterisk before it; its name and price are those
    // of the KITMASTER row.
    QTest::newRow("itens") << "SELECT MESA, CODIGO, NOMEP, QUANT, VALOR, FUNC, RETORNO FROM MESA ORDER BY ID"
                           << QStringList{"5|SH01|SHAMPOO NEUTRO|2|25|4|N", "5|*12|HIDRATACAO COMPLETA|1|120|3|N",
                                          "5|CORTE|CORTE FEMININO|1|80|3|N", "6|CR02|CREME|1|30|4|N"};
    // Nothing else: no sales, titles, movements, suppliers or users.
    QTest::newRow("nada mais")
        << "SELECT (SELECT COUNT(*) FROM FATURA) + (SELECT COUNT(*) FROM RECARQ) + (SELECT COUNT(*) FROM SERVICO) + "
           "(SELECT COUNT(*) FROM ESTFIC) + (SELECT COUNT(*) FROM FORNECEDOR) + (SELECT COUNT(*) FROM PAGARQ) + "
           "(SELECT COUNT(*) FROM QUIRVEL) FROM RDB$DATABASE"
        << QStringList{"0"};
}

void TestDiaSalao::padrao()
{
    QFETCH(QString, consulta);
    QFETCH(QStringList, linhas);
    DiaSalao().Padrao();
    // The comparison depends on row order, so queries that return several rows carry an ORDER BY.
    // TextoComData writes dates as day/month/year.
    QCOMPARE(Linhas(consulta, {}, TextoComData), linhas);
}

void TestDiaSalao::outroDia()
{
    // Every part takes its own values; the items of an existing ticket sum
    // into it, and an item's professional is the ticket's unless given.
    DiaSalao()
        .Empresa("SALAO BELA FLOR")
        .Numerador(41)
        .Cliente(5, "MARIA DA SILVA")
        .Profissional(1, "RECEPCAO")
        .Produto("001", "SHAMPOO NEUTRO", "25.9", 10, "Vendas")
        .Comanda(3, 5, 1)
        .Item("001", "SHAMPOO NEUTRO", "1.5", "25.9")
        .Comanda(4)
        .NaComanda(3)
        .Item("001", "SHAMPOO NEUTRO", 1, "25.9", 7);
    QCOMPARE(Linhas("SELECT EMPRESA, ENDERECO, NUMERADOR FROM EMPRESA"), QStringList{"SALAO BELA FLOR|null|41"});
    QCOMPARE(Linhas("SELECT CODIGO, VALOR, ESTGERAL, TIPOPROD FROM PRODUTOS"), QStringList{"001|25.9|10|Vendas"});
    // Ticket 3 adds up across the detour through ticket 4: 1.5 x 25.9 + 1 x 25.9 = 38.85 + 25.9 =
    // 64.75. Ticket 4 gets no items and stays at 0, since NaComanda(3) moved back before the last
    // one.
    QCOMPARE(Linhas("SELECT MESA, CLIENTE, VENDEDOR, VALOR FROM CABMESA ORDER BY MESA"),
             (QStringList{"3|5|1|64.75", "4|null|null|0"}));
    // The first item names no professional and takes 1 from the ticket; the second gives 7.
    QCOMPARE(Linhas("SELECT MESA, QUANT, FUNC FROM MESA ORDER BY ID"), (QStringList{"3|1.5|1", "3|1|7"}));
    // No cash register part was called, so there is no control row at all.
    QCOMPARE(Linhas("SELECT COUNT(*) FROM CONTCAIXA"), QStringList{"0"});
}

void TestDiaSalao::caixaFechadoEReaberto()
{
    // One control row, as the cash register keeps it.
    DiaSalao().CaixaFechado(1, 10, QDate(2026, 12, 1)).CaixaFechado(2, "20.5", QDate(2026, 12, 2));
    // Closed means CAIXA 0, while NUMEDADOR keeps the last number used, 2.
    QCOMPARE(Linhas("SELECT ID, CAIXA, NUMEDADOR FROM CONTCAIXA"), QStringList{"1|0|2"});
    DiaSalao().CaixaAberto(3);
    // Reopening updates the same row, still ID 1, instead of adding another.
    QCOMPARE(Linhas("SELECT ID, CAIXA, NUMEDADOR FROM CONTCAIXA"), QStringList{"1|3|3"});
    // CONTDATA, unlike the control row, gains a line for each cash day.
    QCOMPARE(Linhas("SELECT CAIXA, DATA, ABERTURA FROM CONTDATA ORDER BY ID", {}, TextoComData),
             (QStringList{"1|01/12/2026|10", "2|02/12/2026|20.5", "3|17/12/2026|0"}));
}

void TestDiaSalao::contasAPagar()
{
    DiaSalao()
        .Fornecedor(1, "Distribuidora Bela Pele")
        .Fornecedor(15, "Lavanderia Central", "")
        .TipoBaixa(1, "Dinheiro")
        .TituloPagar("NF-1", 1, QVariant(), QDate(2026, 12, 1), QDate(2026, 12, 10), {}, "100.5")
        .TituloPagar("NF-2", 15, "Filial", QDate(2026, 12, 2), QDate(2026, 12, 12), QDate(2026, 12, 12), 200, 10, 1)
        .MovimentoPagar(1, "NF-1", QDate(2026, 12, 1), "D", "100.5", 0, QDate(2026, 12, 31));
    // An omitted CNPJ is stored as null and an empty one as empty text; the two rows keep them
    // apart.
    QCOMPARE(Linhas("SELECT ID, CODIGO, NOME, CNPJ FROM FORNECEDOR ORDER BY ID"),
             (QStringList{"1|1|Distribuidora Bela Pele|null", "2|15|Lavanderia Central|"}));
    QCOMPARE(Linhas("SELECT CODIGO, NOME FROM TIPBAIXA"), QStringList{"1|Dinheiro"});
    // NF-1 leaves out the last arguments and reads interest 0 and a null TIPO; its empty payment
    // date is null as well.
    QCOMPARE(Linhas("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO FROM PAGARQ ORDER BY ID", {},
                    TextoComData),
             (QStringList{"NF-1|1|null|01/12/2026|10/12/2026|null|100.5|0|null",
                          "NF-2|15|Filial|02/12/2026|12/12/2026|12/12/2026|200|10|1"}));
    QCOMPARE(Linhas("SELECT CODIGO, DUPLICATA, DATA, DC, VALOR, JUROS, VENCIMENTO FROM PAGFIC", {}, TextoComData),
             QStringList{"1|NF-1|01/12/2026|D|100.5|0|31/12/2026"});
}

void TestDiaSalao::instantaneoMostraQualquerMudanca()
{
    DiaSalao().Padrao();
    // Ordered by the key; a table without one (EMPRESA) by its columns.
    const QStringList mesa = ApoioConsulta::Instantaneo("MESA");
    // Three items of ticket 5 and one of ticket 6.
    QCOMPARE(mesa.size(), 4);
    QVERIFY(mesa.at(0).startsWith("1|SH01|2|25|5|SHAMPOO NEUTRO|4|N"));
    QCOMPARE(ApoioConsulta::Instantaneo("EMPRESA").size(), 1);
    const QStringList antes = ApoioConsulta::Instantaneo("CABMESA");
    // Padrao leaves DELIVERY at 0, so this changes a single column of one row.
    ExecutarNomeadoSemLinhas(Conexao(), "UPDATE CABMESA SET DELIVERY = 1 WHERE MESA = 6");
    QVERIFY(ApoioConsulta::Instantaneo("CABMESA") != antes);
    // The argument must be a plain table name; anything more has to raise an error.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, ApoioConsulta::Instantaneo("MESA; DELETE FROM MESA"));
}

QTEST_MAIN(TestDiaSalao)
#include "test_diasalao.moc"
