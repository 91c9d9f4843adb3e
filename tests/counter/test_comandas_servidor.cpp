// Two counters on the real server: one adds an item to a ticket while the
// other pays it, deletes it or adds its own item, each still uncommitted.
// The adding terminal waits for the other, and then either refuses (the
// ticket is gone: nothing of the item remains) or goes through once.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "counter/caixa.h"
#include "counter/comandas.h"
#include "counter/postagem.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/transacaoaberta.h"

#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

const QDate Hoje(2026, 12, 17);

int Contar(QSqlDatabase db, const QString& sql) { return ValorNomeado(db, sql).toInt(); }

NovoItemAtendimento Item(int mesa, const char* codigo, const char* quantidade, const char* valor)
{
    NovoItemAtendimento i;
    i.mesa = mesa;
    i.codigo = QString::fromLatin1(codigo);
    i.descricao = QStringLiteral("ITEM ") + i.codigo;
    i.funcionario = 1;
    i.quantidade = Dinheiro::DeTexto(QString::fromLatin1(quantidade));
    i.valor = Dinheiro::DeTexto(QString::fromLatin1(valor));
    return i;
}

// Terminal A adds an item on its own thread and connection; answers what
// happened through `resultado` (1 added, 2 failed with `erro`).
std::thread AdicionarNoOutroFio(const NovoItemAtendimento& item, std::atomic<int>& resultado, QString& erro)
{
    return std::thread([item, &resultado, &erro] {
        {
            QSqlDatabase a = QSqlDatabase::cloneDatabase(QStringLiteral("A"), QStringLiteral("A_fio"));
            if (!a.open()) {
                erro = QStringLiteral("sem conexao");
                resultado = 2;
                return;
            }
            try {
                AdicionarItem(item, a);
                resultado = 1;
            } catch (const std::exception& e) {
                erro = MensagemDe(e);
                resultado = 2;
            }
            a.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("A_fio"));
    });
}

} // namespace

class TestComandasServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemDuranteOPagamentoERecusado();
    void itemDuranteAExclusaoERecusado();
    void doisItensAoMesmoTempoEntramOsDois();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    QSqlDatabase FA;
    QSqlDatabase FB;
};

void TestComandasServidor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QString(), BaseTeste::Servidor);
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
    FA = FAmbiente->Terminal(QStringLiteral("A"));
    FB = FAmbiente->Terminal(QStringLiteral("B"));
    DiaSalao(FB).Profissional(1, QStringLiteral("RECEPCAO")).Produto(QStringLiteral("001"), QStringLiteral("SHAMPOO"), 10, 5);
    AbrirCaixa(Hoje, Dinheiro(1), FB);
    CriarAtendimento(1, 1, 1, FB);
    AdicionarItem(Item(1, "001", "1", "10"), FB);
}

void TestComandasServidor::cleanup()
{
    DefinirPausaEscrita(PausaPostagemGravada, {});
    FA = QSqlDatabase();
    FB = QSqlDatabase();
    FAmbiente.reset();
}

void TestComandasServidor::itemDuranteOPagamentoERecusado()
{
    std::atomic<int> resultado{0};
    QString erro;
    std::thread fio;
    // B has written the sale and deleted the ticket, and not committed yet,
    // when A adds an item to it.
    DefinirPausaEscrita(PausaPostagemGravada, [&](const QSqlDatabase&) {
        fio = AdicionarNoOutroFio(Item(1, "001", "3", "10"), resultado, erro);
        QTest::qWait(300); // A is now waiting on B's hold of the ticket
    });
    DadosVenda venda;
    venda.mesa = 1;
    venda.cliente = 1;
    venda.nomeCliente = QStringLiteral("CONSUMIDOR");
    venda.data = Hoje;
    venda.totalEsperado = Dinheiro(10);
    venda.pagamentos[0] = PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro(10)};
    const VendaPostada postada = PostarVendaAtendimento(venda, FB);
    fio.join();

    QCOMPARE(resultado.load(), 2);
    QCOMPARE(erro, MensagemAtendimentoEncerrado(1));
    QCOMPARE(postada.total, Dinheiro(10));
    QCOMPARE(Contar(FA, QStringLiteral("SELECT COUNT(*) FROM MESA")), 0);
    QCOMPARE(Contar(FA, QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 0);
    QCOMPARE(Contar(FA, QStringLiteral("SELECT COUNT(*) FROM SERVICO")), 1);
    // A ticket with the same number later starts empty.
    CriarAtendimento(1, 1, 1, FA);
    QCOMPARE(ContarItensAtendimento(1, FA), 0);
}

void TestComandasServidor::itemDuranteAExclusaoERecusado()
{
    std::atomic<int> resultado{0};
    QString erro;
    std::thread fio;
    DentroDeTransacao(FB, FimTransacao::Confirmar, [&] {
        ExcluirAtendimento(1, FB);
        fio = AdicionarNoOutroFio(Item(1, "001", "3", "10"), resultado, erro);
        QTest::qWait(300);
    });
    fio.join();
    QCOMPARE(resultado.load(), 2);
    QCOMPARE(erro, MensagemAtendimentoEncerrado(1));
    QCOMPARE(Contar(FA, QStringLiteral("SELECT COUNT(*) FROM MESA")), 0);
}

void TestComandasServidor::doisItensAoMesmoTempoEntramOsDois()
{
    std::atomic<int> resultado{0};
    QString erro;
    std::thread fio;
    DentroDeTransacao(FB, FimTransacao::Confirmar, [&] {
        AdicionarItem(Item(1, "001", "2", "10"), FB);
        fio = AdicionarNoOutroFio(Item(1, "001", "3", "10"), resultado, erro);
        QTest::qWait(300);
    });
    fio.join();
    QVERIFY2(resultado.load() == 1, qPrintable(erro));
    QCOMPARE(Contar(FA, QStringLiteral("SELECT COUNT(*) FROM MESA")), 3);
    QSqlQuery q = Executar(FA, QStringLiteral("SELECT VALOR FROM CABMESA WHERE MESA = 1"));
    QVERIFY(q.next());
    QCOMPARE(Dinheiro::DeVariant(q.value(0)), Dinheiro(60));
}

QTEST_MAIN(TestComandasServidor)
#include "test_comandas_servidor.moc"
