// The shared tables module: generator reads and the calculated columns.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/banco/tabela.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QtTest>

// Checks, against a test database, that generator numbers come out one after another and that the
// display texts built for table columns keep their exact form. The generator test runs as one
// sequence: each expected value counts on from the first number drawn, so adding or removing a
// successful draw on CLIENTES shifts those after it. The column test needs a registered client
// only for the name lookup.
class TestTabela : public QObject
{
    Q_OBJECT
private slots:
    void gerarId();
    void colunasCalculadas();
};

void TestTabela::gerarId()
{
    AmbienteTeste ambiente;
    TTabela tabela;
    const int primeiro = tabela.GerarId(QStringLiteral("CLIENTES"));
    QCOMPARE(tabela.GerarId(QStringLiteral("CLIENTES")), primeiro + 1);
    const int fatura = tabela.GerarId(QStringLiteral("Fatura"));
    // A step of 0 reads the generator without advancing it, so it must equal the number just
    // handed out; the mixed-case name reached the same generator.
    QCOMPARE(fatura, ValorUnico(QStringLiteral("SELECT GEN_ID(FATURA,0) FROM RDB$DATABASE")).toInt());
    // Only a generator's name reaches the statement.
    for (const QString& nome : {QStringLiteral("CLIENTES,1) FROM RDB$DATABASE; --"), QStringLiteral(""),
                                QStringLiteral("CLIENTES 1")}) {
        QVERIFY_THROWS_EXCEPTION(ErroSistema, tabela.GerarId(nome));
    }
    // The refused names used up no number: after first and first + 1, the next draw is first + 2.
    QCOMPARE(tabela.GerarId(QStringLiteral("CLIENTES")), primeiro + 2);
    // The newer screens read generators through the same checked statement.
    QCOMPARE(ProximoValorGerador(Conexao(), QStringLiteral("CLIENTES")), primeiro + 3);
    QCOMPARE(ProximoId(QStringLiteral("CLIENTES")), primeiro + 4);
    // The generator name is valid here, so the refusal comes from the third argument.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, ProximoValorGerador(Conexao(), QStringLiteral("CLIENTES"), QStringLiteral("GERAID; --")));
    QVERIFY_THROWS_EXCEPTION(ErroSistema, ProximoId(QStringLiteral("1CLIENTES")));
}

void TestTabela::colunasCalculadas()
{
    AmbienteTeste ambiente;
    DiaSalao().Cliente(7, QStringLiteral("ANA LIMA"));
    // "0.00" with the Brazilian decimal sign.
    QCOMPARE(TTabela::ValorFormatado(QStringLiteral("12.5")), QStringLiteral("12,50"));
    QCOMPARE(TTabela::ValorFormatado(QStringLiteral("0")), QStringLiteral("0,00"));
    QCOMPARE(TTabela::LiberadoServico(1), QStringLiteral("SIM"));
    QCOMPARE(TTabela::LiberadoServico(0), QStringLiteral("NAO"));
    // A nonzero value is not enough for SIM: 2 still gives NAO.
    QCOMPARE(TTabela::LiberadoServico(2), QStringLiteral("NAO"));
    QCOMPARE(TTabela::EstadoCabMesa(0), QStringLiteral("Aberta"));
    QCOMPARE(TTabela::EstadoCabMesa(3), QStringLiteral("Fechada"));
    QCOMPARE(TTabela::EDeliveryCabMesa(0), QString());
    QCOMPARE(TTabela::EDeliveryCabMesa(1), QStringLiteral("Delivery"));
    struct Caso { QString cliente, nome; };
    // Spaces around the code are ignored; an unknown code, a non-number and a null string share
    // one fallback text instead of failing.
    for (const Caso& c : QList<Caso>{{QStringLiteral("7"), QStringLiteral("ANA LIMA")},
                                     {QStringLiteral(" 7 "), QStringLiteral("ANA LIMA")},
                                     {QStringLiteral("8"), QStringLiteral("Nao Declarado")},
                                     {QStringLiteral("ABC"), QStringLiteral("Nao Declarado")},
                                     {QString(), QStringLiteral("Nao Declarado")}})
        QCOMPARE(TTabela::NomeClienteCabMesa(c.cliente), c.nome);
    // The code fills 14 columns and one space follows: 123 gets 11 spaces of padding plus the
    // separator, while 18 digits are cut to the first 14.
    QCOMPARE(TTabela::CodigoNomeMesa(QStringLiteral("123"), QStringLiteral("ESCOVA")), QStringLiteral("123            ESCOVA"));
    QCOMPARE(TTabela::CodigoNomeMesa(QStringLiteral("123456789012345678"), QStringLiteral("X")),
             QStringLiteral("12345678901234 X"));
}

QTEST_MAIN(TestTabela)
#include "test_tabela.moc"
