// Two terminals (two processes) on the real server take the same product
// out of stock through the stock-movement screen, 200 exits of 1 each from
// a stock of 300: the stock never goes below zero, every refusal says the
// stock ran out or changed, and the ledger still sums to the balance.
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/escrita.h"
#include "core/estoque/livroestoque.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QProcess>
#include <QtTest>

namespace {

QString Programa()
{
    const QString aqui = QCoreApplication::applicationDirPath() + QStringLiteral("/saidas_estoque");
    if (QFile::exists(aqui))
        return aqui;
    return QString::fromLocal8Bit(qgetenv("SALAO_BINARIOS")) + QStringLiteral("/tests/saidas_estoque");
}

Dinheiro Numero(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q = Executar(db, sql);
    q.next();
    return Dinheiro::DeVariant(q.value(0));
}

} // namespace

class TestEstoqueServidor : public QObject
{
    Q_OBJECT
private slots:
    void doisTerminaisNuncaAbaixoDeZero();
};

void TestEstoqueServidor::doisTerminaisNuncaAbaixoDeZero()
{
    AmbienteTeste ambiente(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QString(), BaseTeste::Servidor);
    QVERIFY2(ambiente.Servidor->Pronto(), qPrintable(ambiente.Servidor->Erro()));
    QSqlDatabase db = ambiente.Terminal(QStringLiteral("PREPARO"));
    DiaSalao(db).Produto(QStringLiteral("GEL"), QStringLiteral("GEL FIXADOR"), 20, 0);
    Escrever(db, PoliticaJuntar(), [](ComandosEscrita& c) {
        LivroEstoque::Movimento m;
        m.codigo = QStringLiteral("GEL");
        m.data = QDate(2026, 12, 1);
        m.historico = QStringLiteral("Estoque inicial");
        m.entrada = Dinheiro(300);
        LivroEstoque::Lancar(c, m);
    });

    QList<QProcess*> terminais;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(Programa(), {ambiente.Servidor->TextoBanco(), Caminhos::ArquivoInstalacao(), QStringLiteral("GEL"),
                              QStringLiteral("200")});
        terminais << p;
    }
    int feitas = 0;
    QStringList recusas;
    for (QProcess* p : terminais) {
        QVERIFY(p->waitForFinished(480000));
        QCOMPARE(p->exitCode(), 0);
        const QStringList linhas = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(linhas.last(), QStringLiteral("FIM"));
        for (const QString& l : linhas) {
            if (l == QLatin1String("OK"))
                ++feitas;
            else if (l.startsWith(QLatin1String("RECUSA ")))
                recusas << l.mid(7);
        }
        delete p;
    }
    QCOMPARE(feitas + recusas.size(), 400);
    // Every refusal says the stock was short or moved by the other terminal.
    for (const QString& r : recusas)
        QVERIFY2(r == QStringLiteral("A quantidade de saída é maior que o estoque atual.")
                     || r == QStringLiteral("Não foi possível salvar a movimentação.  O estoque foi alterado por outro usuário. Recarregue o produto."),
                 qPrintable(r));
    const Dinheiro saldo = Numero(db, QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'GEL'"));
    const Dinheiro razao = Numero(db, QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC WHERE CODIGO = 'GEL'"));
    QVERIFY(!saldo.Negativo());
    QCOMPARE(saldo, Dinheiro(300 - feitas));
    QCOMPARE(razao, saldo);
    QCOMPARE(feitas, 300); // the stock was used up, to the last unit
    qInfo("%d saídas feitas, %lld recusadas", feitas, static_cast<long long>(recusas.size()));
}

QTEST_MAIN(TestEstoqueServidor)
#include "test_estoque_servidor.moc"
