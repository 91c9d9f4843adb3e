// Two terminals on the real server saving products at the same moment: one
// code never ends up on two rows, and the stock balance always equals the
// sum of the product's ledger rows. And products saved while four terminals
// sell them: every save and every sale goes through; a product loaded
// while sales commit reads its stock and its sales as one.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/estoque/livroestoque.h"
#include "core/base/dinheiro.h"
#include "registrations/produtos.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/terminaisvenda.h"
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
    void gravacoesDuranteVendas();
    void saldoLidoDeUmaVezDuranteVendas();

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
        GravarProduto(a, ProdutoCarregado(), Produto(QStringLiteral("X1"), QStringLiteral("Pela A"), QStringLiteral("5")));
        try {
            GravarProduto(b, ProdutoCarregado(), Produto(QStringLiteral("x1"), QStringLiteral("Pela B"), QStringLiteral("3")));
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
        GravarProduto(a, ProdutoCarregado(), Produto(QStringLiteral("Y1"), QStringLiteral("Pela A"), QStringLiteral("1")));

        fio = std::thread([&] {
            {
                QSqlDatabase b = QSqlDatabase::cloneDatabase(QStringLiteral("B"), QStringLiteral("B_fio"));
                if (!b.open()) {
                    resultado = 3;
                    return;
                }
                try {
                    GravarProduto(b, ProdutoCarregado(), Produto(QStringLiteral("Y1"), QStringLiteral("Pela B"), QStringLiteral("2")));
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
    const int id = GravarProduto(a, ProdutoCarregado(), Produto(QStringLiteral("Z1"), QStringLiteral("Gel"), QStringLiteral("10")));
    // Both terminals loaded the product with 10 on hand; A stores 12 first.
    const ProdutoCarregado carregadoA = *LerProduto(a, id);
    const ProdutoCarregado carregadoB = *LerProduto(b, id);
    QCOMPARE(carregadoB.dados.estoque, Dinheiro(10));
    GravarProduto(a, carregadoA, Produto(QStringLiteral("Z1"), QStringLiteral("Gel"), QStringLiteral("12")));
    // B typed 7 over the 10 it saw: refused, nothing written, never a value
    // nobody typed.
    try {
        GravarProduto(b, carregadoB, Produto(QStringLiteral("Z1"), QStringLiteral("Gel"), QStringLiteral("7")));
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
    const int id = GravarProduto(a, ProdutoCarregado(), Produto(QStringLiteral("W1"), QStringLiteral("Gel"), QStringLiteral("10")));
    // B's transaction began before A's adjustment committed; B's save, over
    // the 10 it loaded, finds the 12 A left and writes nothing.
    const ProdutoCarregado carregado = *LerProduto(a, id);
    DentroDeTransacao(b, [&] {
        Executar(b, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).finish();
        GravarProduto(a, carregado, Produto(QStringLiteral("W1"), QStringLiteral("Gel"), QStringLiteral("12")));
        try {
            GravarProduto(b, carregado, Produto(QStringLiteral("W1"), QStringLiteral("Gel"), QStringLiteral("7")));
            QFAIL("gravou sobre uma alteracao concorrente");
        } catch (const RecusaCadastro& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("O estoque deste produto foi alterado por outro terminal desde que foi carregado. "
                                                  "Recarregue o produto e informe o estoque novamente."));
        }
    });
    ConferirRazao(a, QStringLiteral("W1"), "12");
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 2);
}

void TestFormProdServidor::gravacoesDuranteVendas()
{
    // Four terminals, each paying 25 tickets of SH01 1 x 25,00, CR02 2 x
    // 30,00 and CORTE 1 x 80,00, back to back; meanwhile this terminal saves
    // the three products 48 times, price only and stock counts in turn.
    constexpr int Terminais = 4;
    constexpr int PorTerminal = 25;
    constexpr int Gravacoes = 48;
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    DiaSalao dia(a);
    dia.Empresa(QStringLiteral("SALAO BELEZA PURA"))
        .CaixaAberto(7)
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO"), QStringLiteral("C"))
        .Cliente(10, QStringLiteral("MARIA DA SILVA"))
        .Profissional(3, QStringLiteral("ANA PAULA"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10000)
        .Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), 30, 10000)
        .Produto(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 80, 10000);
    QVERIFY(a.transaction());
    for (int mesa = 1; mesa <= Terminais * PorTerminal; ++mesa)
        dia.Comanda(mesa, 10, 3)
            .Item(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 1, 25)
            .Item(QStringLiteral("CR02"), QStringLiteral("CREME"), 2, 30)
            .Item(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 1, 80);
    QVERIFY(a.commit());
    const QStringList codigos{QStringLiteral("SH01"), QStringLiteral("CR02"), QStringLiteral("CORTE")};
    // Each product's balance less its ledger: what no writer may change.
    const auto desvio = [&](const QString& codigo) {
        return Numero(a, QStringLiteral("SELECT COALESCE(ESTGERAL, 0) - COALESCE((SELECT SUM(COALESCE(E.ENTRADA, 0) - "
                                        "COALESCE(E.SAIDA, 0)) FROM ESTFIC E WHERE E.CODIGO = P.CODIGO), 0) "
                                        "FROM PRODUTOS P WHERE P.CODIGO = '%1'").arg(codigo));
    };
    QHash<QString, Dinheiro> desvios;
    for (const QString& c : codigos)
        desvios.insert(c, desvio(c));

    TerminaisVenda::Processos terminais =
        TerminaisVenda::IniciarTerminais(FAmbiente->Servidor->TextoBanco(), Terminais, PorTerminal);
    QVERIFY(TerminaisVenda::Acompanhar(terminais, [&] { return terminais.front()->Contar(QStringLiteral("POSTADA")) > 0; },
                                       120000));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    QStringList falhas;
    QHash<QString, Dinheiro> ajustes; // the stock typed over what was loaded, summed
    int durante = 0;                  // saves made while the terminals were still selling
    for (int i = 0; i < Gravacoes; ++i) {
        const QString codigo = codigos.at(i % codigos.size());
        const int id = Contar(b, QStringLiteral("SELECT ID FROM PRODUTOS WHERE CODIGO = '%1'").arg(codigo));
        const std::optional<ProdutoCarregado> carregado = LerProduto(b, id);
        QVERIFY(carregado.has_value());
        DadosProduto dados = carregado->dados;
        if (i % 2 == 0) {
            dados.valor = carregado->dados.valor + Dinheiro(1);
        } else {
            const Dinheiro ajuste = Dinheiro(i % 4 == 1 ? 7 : -3);
            dados.estoque = carregado->dados.estoque + ajuste;
            ajustes[codigo] += ajuste;
        }
        try {
            GravarProduto(b, *carregado, dados);
        } catch (const std::exception& e) {
            falhas << codigo + QStringLiteral(": ") + MensagemDe(e);
        }
        for (auto& t : terminais)
            t->Ler();
        if (!TerminaisVenda::TodosTerminaram(terminais))
            ++durante;
    }
    QVERIFY(TerminaisVenda::Acompanhar(terminais, [&] { return TerminaisVenda::TodosTerminaram(terminais); }, 300000));
    for (auto& t : terminais) {
        t->LerResto();
        QVERIFY2(t->p.exitCode() == 0, qPrintable(t->relatos.join(QLatin1Char('\n'))));
        QCOMPARE(t->Contar(QStringLiteral("POSTADA")), PorTerminal);
    }
    qInfo("gravacoes durante as vendas: %d de %d", durante, Gravacoes);
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    QVERIFY(durante > 0);

    // Every sale posted; every save's price and every stock count applied
    // over what the sales left; the ledger invariant held.
    const int vendas = Terminais * PorTerminal;
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM FATURA")), vendas);
    QCOMPARE(Contar(a, QStringLiteral("SELECT COUNT(*) FROM CABMESA")), 0);
    const QHash<QString, int> vendidos{{QStringLiteral("SH01"), 1}, {QStringLiteral("CR02"), 2}, {QStringLiteral("CORTE"), 1}};
    const QHash<QString, int> precos{{QStringLiteral("SH01"), 25}, {QStringLiteral("CR02"), 30}, {QStringLiteral("CORTE"), 80}};
    for (const QString& c : codigos) {
        QCOMPARE(desvio(c), desvios.value(c));
        QCOMPARE(Numero(a, QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '%1'").arg(c)),
                 Dinheiro(10000 - vendidos.value(c) * vendas) + ajustes.value(c));
        QCOMPARE(Numero(a, QStringLiteral("SELECT VALOR FROM PRODUTOS WHERE CODIGO = '%1'").arg(c)),
                 Dinheiro(precos.value(c) + Gravacoes / 6));
    }
}

void TestFormProdServidor::saldoLidoDeUmaVezDuranteVendas()
{
    // A product with a long history of sales (reading its ledger takes a
    // while), sold again and again by another terminal while this one loads
    // it, checks what it loaded and saves a stock count over it.
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    DiaSalao(a).Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 0);
    QSqlQuery historico(a);
    QVERIFY(historico.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 60000) DO BEGIN "
                                          "INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, NFISCAL) VALUES (GEN_ID(ESTFIC, 1), "
                                          "'SH01', DATE '2026-12-01', 1, 1 + :I); I = I + 1; END "
                                          "UPDATE PRODUTOS SET ESTGERAL = -60000 WHERE CODIGO = 'SH01'; END")));
    const int id = Contar(a, QStringLiteral("SELECT ID FROM PRODUTOS WHERE CODIGO = 'SH01'"));
    Dinheiro foraDasVendas = LivroEstoque::LerSaldoCarregado(a, id).foraDasVendas;
    QCOMPARE(foraDasVendas, Dinheiro());

    const QString banco = FAmbiente->Servidor->TextoBanco();
    const QString senha = TLOGON::SenhaAdministrador();
    std::atomic<bool> parar{false};
    std::atomic<int> vendas{0};
    QString falhaVendas;
    std::thread vendedor([&] {
        {
            QSqlDatabase v = AbrirConexao(QStringLiteral("VENDAS"), banco, senha);
            try {
                for (int nota = 100000; !parar; ++nota) {
                    LivroEstoque::Movimento m;
                    m.codigo = QStringLiteral("SH01");
                    m.data = QDate(2026, 12, 17);
                    m.historico = QStringLiteral("Cli: 10 Valor: 25.00");
                    m.saida = Dinheiro(1);
                    m.nfiscal = nota;
                    Escrever(v, PoliticaReexecutar(1000), [&](ComandosEscrita& c) { LivroEstoque::Lancar(c, m); });
                    ++vendas;
                }
            } catch (const std::exception& e) {
                falhaVendas = MensagemDe(e);
            }
            v.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("VENDAS"));
    });
    while (vendas < 5 && falhaVendas.isEmpty())
        QThread::msleep(5);

    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    QStringList falhas;
    const int antes = vendas;
    for (int i = 0; i < 20; ++i) {
        const std::optional<ProdutoCarregado> carregado = LerProduto(b, id);
        QVERIFY(carregado.has_value());
        DadosProduto dados = carregado->dados;
        dados.estoque = carregado->dados.estoque + Dinheiro(1);
        try {
            GravarProduto(b, *carregado, dados);
            foraDasVendas += Dinheiro(1);
        } catch (const std::exception& e) {
            falhas << MensagemDe(e);
        }
        QCOMPARE(carregado->estoqueForaDasVendas + Dinheiro(1), foraDasVendas);
    }
    const int durante = vendas - antes;
    parar = true;
    vendedor.join();
    QVERIFY2(falhaVendas.isEmpty(), qPrintable(falhaVendas));
    qInfo("vendas durante as leituras: %d", durante);
    QVERIFY(durante > 0);
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    // The balance moved by every sale and by the twenty counts alone.
    QCOMPARE(Numero(a, QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = 'SH01'")),
             Dinheiro(-60000 - vendas.load() + 20));
    QCOMPARE(LivroEstoque::LerSaldoCarregado(a, id).foraDasVendas, Dinheiro(20));
}

QTEST_MAIN(TestFormProdServidor)
#include "test_formprod_servidor.moc"
