// Two terminals on the real server writing off and reversing the same
// payable title: only one write-off and one reversal succeed, the other
// terminal gets the title's own message and nothing of it is written.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "finance/pagar.h"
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

// Supplier 1 is registered first because the title refers to it through codigo 1. The answer is
// the title's id, which the write-off, reversal and removal calls take.
int CriarTitulo(QSqlDatabase db)
{
    DiaSalao(db).Fornecedor(1, QStringLiteral("Distribuidora"));
    TituloPagar t;
    t.duplicata = QStringLiteral("NF-1");
    t.codigo = 1;
    t.emissao = Hoje;
    t.vencimento = Hoje.addDays(30);
    t.valor = Dinheiro(100);
    return GravarTituloPagar(db, t);
}

int Numero(QSqlDatabase db, const QString& sql) { return ValorNomeado(db, sql).toInt(); }

// Turns an outcome into text: the message when the action throws, an empty string when it
// succeeds. One comparison then checks both that the action failed and why.
QString Falha(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

// Runs an action of terminal B on its own thread (its own connection),
// while terminal A's transaction is still open; answers B's failure text.
class TerminalB
{
public:
    // The thread keeps its own copy of acao, so the caller's lambda may end as soon as the
    // constructor returns.
    explicit TerminalB(std::function<void(QSqlDatabase)> acao)
        : FFio([this, acao] {
              {
                  // Qt allows a connection to be used only in the thread that created it, so B is
                  // cloned by name here. The inner block ends b before removeDatabase, which must
                  // find no copy still in use.
                  QSqlDatabase b = QSqlDatabase::cloneDatabase(QStringLiteral("B"), QStringLiteral("B_fio"));
                  if (!b.open()) {
                      FFalha = QStringLiteral("sem conexão");
                  } else {
                      FFalha = Falha([&] { acao(b); });
                      b.close();
                  }
              }
              QSqlDatabase::removeDatabase(QStringLiteral("B_fio"));
              // Set last, so Pronto() answers true only after the action has ended and the cloned
              // connection is gone.
              FPronto = true;
          })
    {
    }
    ~TerminalB()
    {
        // Esperar() may have joined already; destroying a thread that is still joinable would end
        // the program.
        if (FFio.joinable())
            FFio.join();
    }
    bool Pronto() const { return FPronto; }
    QString Esperar()
    {
        // Joining first makes the plain QString readable without a lock. It may be called once
        // only, since a second join throws.
        FFio.join();
        return FFalha;
    }

private:
    std::atomic<bool> FPronto{false};
    QString FFalha;
    // Declared last because members are built in this order: the thread writes the two above and
    // must not start before they exist.
    std::thread FFio;
};

} // namespace

class TestPagarServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void baixaSimultanea();
    void baixaDepoisDaOutra();
    void estornoSimultaneo();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestPagarServidor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(), QString(), BaseTeste::Servidor);
    // Without a server the test stops here, before any terminal is asked for.
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
}

void TestPagarServidor::cleanup() { FAmbiente.reset(); }

void TestPagarServidor::baixaSimultanea()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    FAmbiente->Terminal(QStringLiteral("B"));
    const int id = CriarTitulo(a);
    // Lives outside the transaction: its destructor joins B, and B cannot finish while A still
    // holds the title.
    std::unique_ptr<TerminalB> b;
    DentroDeTransacao(a, FimTransacao::Confirmar, [&] {
        BaixarTituloPagar(a, id, Hoje);
        // B writes the same title off and waits on A's write.
        b = std::make_unique<TerminalB>([id](QSqlDatabase db) { BaixarTituloPagar(db, id, Hoje.addDays(1)); });
        // Gives B time to reach the locked title; if it is still not ready afterwards, it is
        // waiting for A.
        QTest::qWait(300);
        QVERIFY(!b->Pronto());
    });
    QCOMPARE(b->Esperar(), QStringLiteral("O título já foi baixado por outro usuário."));
    QCOMPARE(Numero(a, QStringLiteral("SELECT COUNT(*) FROM PAGFIC WHERE DC = 'C'")), 1);
    // A wrote the 17th and B tried the 18th, so 17 shows whose date was kept.
    QCOMPARE(Numero(a, QStringLiteral("SELECT EXTRACT(DAY FROM BAIXA) FROM PAGARQ")), 17);
    QVERIFY(!TransacaoEmAndamento(a));
}

void TestPagarServidor::baixaDepoisDaOutra()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    const int id = CriarTitulo(a);
    BaixarTituloPagar(a, id, Hoje);
    // No overlap this time: A's write-off is finished before B starts, and B must still be
    // refused.
    QCOMPARE(Falha([&] { BaixarTituloPagar(b, id, Hoje); }), QStringLiteral("O título já foi baixado por outro usuário."));
    QCOMPARE(Numero(b, QStringLiteral("SELECT COUNT(*) FROM PAGFIC WHERE DC = 'C'")), 1);
    // A title removed by the other terminal.
    ExcluirTituloPagar(a, id);
    QCOMPARE(Falha([&] { BaixarTituloPagar(b, id, Hoje); }), QStringLiteral("O título selecionado não foi encontrado."));
    QCOMPARE(Falha([&] { ExcluirTituloPagar(b, id); }), QStringLiteral("O título foi alterado por outro usuário."));
}

void TestPagarServidor::estornoSimultaneo()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    FAmbiente->Terminal(QStringLiteral("B"));
    const int id = CriarTitulo(a);
    // Two payments on record: an older one and the present write-off.
    BaixarTituloPagar(a, id, Hoje.addDays(-5));
    // Reopens the title by hand but leaves its payment row in PAGFIC, so the next write-off adds a
    // second one.
    Executar(a, QStringLiteral("UPDATE PAGARQ SET BAIXA = NULL WHERE ID = ?"), {id});
    BaixarTituloPagar(a, id, Hoje);
    std::unique_ptr<TerminalB> b;
    DentroDeTransacao(a, FimTransacao::Confirmar, [&] {
        EstornarBaixaPagar(a, id);
        b = std::make_unique<TerminalB>([id](QSqlDatabase db) { EstornarBaixaPagar(db, id); });
        QTest::qWait(300);
        QVERIFY(!b->Pronto());
    });
    const QString falha = b->Esperar();
    // Either message is accepted for the terminal that loses the reversal.
    QVERIFY2(falha == QStringLiteral("O título foi alterado por outro usuário.")
                 || falha == QStringLiteral("O título não foi encontrado para estorno."),
             qPrintable(falha));
    // Only the newest payment went; the older one stays.
    QCOMPARE(Numero(a, QStringLiteral("SELECT COUNT(*) FROM PAGFIC WHERE DC = 'C'")), 1);
    // The older payment was dated five days before the 17th, so day 12 shows that the newest one
    // was removed.
    QCOMPARE(Numero(a, QStringLiteral("SELECT EXTRACT(DAY FROM DATA) FROM PAGFIC WHERE DC = 'C'")), 12);
    QCOMPARE(Numero(a, QStringLiteral("SELECT COUNT(*) FROM PAGARQ WHERE BAIXA IS NULL")), 1);
}

QTEST_MAIN(TestPagarServidor)
#include "test_pagar_servidor.moc"
