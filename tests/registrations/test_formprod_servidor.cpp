// Two terminals on the real server saving products at the same moment: one
// code never ends up on two rows, and the stock balance always equals the
// sum of the product's ledger rows.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "registrations/produtos.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/transacaoaberta.h"

#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

class TestFormProdServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void novoComCodigoGravadoPorOutroTerminalERecusado();
    void segundoTerminalEsperaERecusaMesmoCodigo();
    void ajusteSobreSaldoMovidoPorOutroTerminalRecusado();
    void ajusteDuranteATransacaoDeOutroRecusado();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

DadosProduto Produto(const QString& codigo, const QString& nome, const QString& estoque)
{
    DadosProduto d;
    d.codigo = codigo;
    d.nome = nome;
    d.tipoProd = QStringLiteral("Vendas");
    d.unidade = QStringLiteral("UN");
    d.valor = Dinheiro(10);
    d.custo = Dinheiro(4);
    d.estoque = Dinheiro::DeTexto(estoque);
    return d;
}

int Contar(QSqlDatabase db, const QString& sql) { return ValorNomeado(db, sql).toInt(); }

Dinheiro Numero(QSqlDatabase db, const QString& sql) { return Dinheiro::DeVariant(ValorNomeado(db, sql)); }

// The product's balance and its ledger agree.
void ConferirRazao(QSqlDatabase db, const QString& codigo, const char* saldo)
{
    const Dinheiro esperado = Dinheiro::DeTexto(QString::fromLatin1(saldo));
    QCOMPARE(Numero(db, QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '%1'").arg(codigo)), esperado);
    QCOMPARE(Numero(db, QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC WHERE CODIGO = '%1'").arg(codigo)),
             esperado);
}

} // namespace

void TestFormProdServidor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QString(), BaseTeste::Servidor);
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
}

void TestFormProdServidor::cleanup() { FAmbiente.reset(); }

void TestFormProdServidor::novoComCodigoGravadoPorOutroTerminalERecusado()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    // B's save is under way (its transaction began, so it cannot see what A
    // commits now) when A stores the same code.
    // Rolled back at the end, as the screen does.
    DentroDeTransacao(b, [&] {
        QCOMPARE(Contar(b, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 0);
        GravarProduto(a, 0, QString(), Dinheiro(), Produto(QStringLiteral("X1"), QStringLiteral("Pela A"), QStringLiteral("5")));
        try {
            GravarProduto(b, 0, QString(), Dinheiro(), Produto(QStringLiteral("x1"), QStringLiteral("Pela B"), QStringLiteral("3")));
            QFAIL("o segundo terminal gravou um codigo ja usado");
        } catch (const RecusaCadastro& r) {
            QCOMPARE(r.Mensagem(), QStringLiteral("Já existe outro produto ou serviço com o código informado."));
            QCOMPARE(r.Campo(), QStringLiteral("edCodigo"));
        }
    });
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'X1'")), 1);
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
    ConferirRazao(a, QStringLiteral("X1"), "5");
}

void TestFormProdServidor::segundoTerminalEsperaERecusaMesmoCodigo()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    FAmbiente->Terminal(QStringLiteral("B"));
    // A has inserted but not committed; B saves the same code on its own
    // thread and waits on the unique key until A commits.
    std::atomic<int> resultado{0}; // 1 stored, 2 refused, 3 other error
    QString erro;
    std::thread fio;
    DentroDeTransacao(a, FimTransacao::Confirmar, [&] {
        GravarProduto(a, 0, QString(), Dinheiro(), Produto(QStringLiteral("Y1"), QStringLiteral("Pela A"), QStringLiteral("1")));

        fio = std::thread([&] {
            {
                QSqlDatabase b = QSqlDatabase::cloneDatabase(QStringLiteral("B"), QStringLiteral("B_fio"));
                if (!b.open()) {
                    resultado = 3;
                    return;
                }
                try {
                    GravarProduto(b, 0, QString(), Dinheiro(), Produto(QStringLiteral("Y1"), QStringLiteral("Pela B"), QStringLiteral("2")));
                    resultado = 1;
                } catch (const RecusaCadastro&) {
                    resultado = 2;
                } catch (const std::exception& e) {
                    erro = MensagemDe(e);
                    resultado = 3;
                }
                b.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("B_fio"));
        });
        QTest::qWait(300); // B is now waiting on A's insert
        QCOMPARE(resultado.load(), 0);
    });
    fio.join();
    QVERIFY2(resultado.load() == 2, qPrintable(erro));
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 1);
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 1);
}

void TestFormProdServidor::ajusteSobreSaldoMovidoPorOutroTerminalRecusado()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    const int id = GravarProduto(a, 0, QString(), Dinheiro(), Produto(QStringLiteral("Z1"), QStringLiteral("Gel"), QStringLiteral("10")));
    // Both terminals loaded the product with 10 on hand; A stores 12 first.
    const Dinheiro carregado = Dinheiro(10);
    GravarProduto(a, id, QStringLiteral("Z1"), carregado, Produto(QStringLiteral("Z1"), QStringLiteral("Gel"), QStringLiteral("12")));
    // B typed 7 over the 10 it saw: refused, nothing written, never a value
    // nobody typed.
    try {
        GravarProduto(b, id, QStringLiteral("Z1"), carregado, Produto(QStringLiteral("Z1"), QStringLiteral("Gel"), QStringLiteral("7")));
        QFAIL("gravou sobre um saldo movido por outro terminal");
    } catch (const RecusaCadastro& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("O estoque deste produto foi alterado por outro terminal desde que foi carregado. "
                                              "Recarregue o produto e informe o estoque novamente."));
    }
    ConferirRazao(a, QStringLiteral("Z1"), "12");
    QCOMPARE(Numero(a, QStringLiteral("SELECT ESTOQUE FROM PRODUTOS")), Dinheiro(12));
}

void TestFormProdServidor::ajusteDuranteATransacaoDeOutroRecusado()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    const int id = GravarProduto(a, 0, QString(), Dinheiro(), Produto(QStringLiteral("W1"), QStringLiteral("Gel"), QStringLiteral("10")));
    // B's transaction began before A's adjustment committed; B's save, over
    // the 10 it loaded, finds the 12 A left and writes nothing.
    DentroDeTransacao(b, [&] {
        Executar(b, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).finish();
        GravarProduto(a, id, QStringLiteral("W1"), Dinheiro(10), Produto(QStringLiteral("W1"), QStringLiteral("Gel"), QStringLiteral("12")));
        try {
            GravarProduto(b, id, QStringLiteral("W1"), Dinheiro(10), Produto(QStringLiteral("W1"), QStringLiteral("Gel"), QStringLiteral("7")));
            QFAIL("gravou sobre uma alteracao concorrente");
        } catch (const RecusaCadastro& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("O estoque deste produto foi alterado por outro terminal desde que foi carregado. "
                                                  "Recarregue o produto e informe o estoque novamente."));
        }
    });
    ConferirRazao(a, QStringLiteral("W1"), "12");
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 2);
}

QTEST_MAIN(TestFormProdServidor)
#include "test_formprod_servidor.moc"
