// Sale postings of several terminals on the real server: another terminal
// acting in the middle of a posting; a terminal waiting for another's sale
// number; two terminals on two threads posting
// at the same time (different tickets, and the same tickets); and a
// terminal killed in the middle of a sale. After each, the database must
// hold whole sales only, with numbers that are distinct and consecutive.
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/banco/driverfirebird.h"
#include "core/base/sessao.h"
#include "counter/caixa.h"
#include "counter/formbalcao.h"
#include "counter/formfeccom.h"
#include "counter/postagem.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/retransmissor.h"
#include "support/servidorteste.h"
#include "support/terminaisvenda.h"
#include "support/transacaoaberta.h"

#include <QProcess>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

using namespace TerminaisVenda;

namespace {

const QDate Hoje(2026, 12, 17);

// Products and what one ticket holds of each: every ticket of these tests
// has SH01 1 x 25,00, CR02 2 x 30,00, composition 12 (1 x 120,00) and CORTE
// 1 x 80,00: 285,00.
const int EstoqueInicial = 10000;
const int QuantidadeSH01 = 1;
const int QuantidadeCR02 = 2;
const int QuantidadeCORTE = 1;
const char* const TotalComanda = "285";

// How many sales that came to the number row after another may take a
// number before it. The sales wait in line, each for the one ahead of it,
// so only a sale that reached the server a moment before the one ahead of
// it took its place in line passes it; the moment a terminal stamps its
// arrival is taken on its side, a little before or after it takes its
// place, more so on a loaded machine. Without the line (whichever waiting
// terminal reaches the server first takes the row) a sale was passed by 37
// to 101 others.
constexpr int LimitePassadasNaFila = 16;

int Inteiro(QSqlDatabase db, const QString& sql) { return ValorNomeado(db, sql).toInt(); }

QStringList Linhas(QSqlDatabase db, const QString& sql) { return ApoioConsulta::Linhas(db, sql, {}, ApoioConsulta::TextoLido); }

// The salon with cash register 7 open, sale number 122 so far, and tickets
// 1..quantas, all alike.
void Preparar(QSqlDatabase db, int quantas)
{
    DiaSalao dia(db);
    dia.Empresa(QStringLiteral("SALAO BELEZA PURA"))
        .Numerador(122)
        .CaixaAberto(7)
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO"), QStringLiteral("C"))
        .Cliente(10, QStringLiteral("MARIA DA SILVA"))
        .Profissional(3, QStringLiteral("ANA PAULA"))
        .Profissional(4, QStringLiteral("BRUNO COSTA"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, EstoqueInicial)
        .Produto(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), 80, EstoqueInicial)
        .Produto(QStringLiteral("CR02"), QStringLiteral("CREME"), 30, EstoqueInicial)
        .Composicao(QStringLiteral("12"), QStringLiteral("HIDRATACAO COMPLETA"), 120)
        .ComProduto(QStringLiteral("CR02"), 1);
    QVERIFY(db.transaction());
    for (int mesa = 1; mesa <= quantas; ++mesa)
        dia.Comanda(mesa, 10, 3)
            .Item(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), QuantidadeSH01, 25, 4)
            .Item(QStringLiteral("CR02"), QStringLiteral("CREME"), QuantidadeCR02, 30, 4)
            .Item(QStringLiteral("*12"), QStringLiteral("HIDRATACAO COMPLETA"), 1, 120, 3)
            .Item(QStringLiteral("CORTE"), QStringLiteral("CORTE FEMININO"), QuantidadeCORTE, 80, 3);
    QVERIFY(db.commit());
}

// What the payment screen hands over for a ticket of this salon: 100,00 in
// cash and the rest by card.
DadosVenda Dados(int mesa)
{
    DadosVenda d;
    d.mesa = mesa;
    d.cliente = 10;
    d.nomeCliente = QStringLiteral("MARIA DA SILVA");
    d.data = Hoje;
    d.totalEsperado = Dinheiro::DeTexto(QString::fromLatin1(TotalComanda));
    d.pagamentos[0] = PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro(100)};
    d.pagamentos[1] = PagamentoCupom{QStringLiteral("02 CARTAO"), Dinheiro(185)};
    return d;
}

// The program's terminal reaching the server through a relay of the test's
// own, with network and connect waits of 2 s, on the salon of Preparar with
// tickets 1..comandas; `outro` is another terminal, connected directly.
struct TerminalPorRetransmissor {
    EsperasTeste esperas{2, 2};
    Retransmissor rede;
    TLOGON logon;
    QSqlDatabase outro;

    TerminalPorRetransmissor(AmbienteTeste& ambiente, int comandas)
        : outro(ambiente.Servidor->Terminal(QStringLiteral("outro_terminal")))
    {
        Preparar(outro, comandas);
        if (rede.Porta() > 0)
            logon.ConectarDireto(QStringLiteral("127.0.0.1/%1:%2").arg(rede.Porta()).arg(ambiente.Servidor->Caminho()));
    }
    bool Pronto() const { return rede.Porta() > 0 && !QTest::currentTestFailed(); }
};

QString FalhaDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

// The rules every database of these tests must keep, whatever happened:
// whole sales only, numbered without gaps or repeats from 123, the company's
// number equal to the highest, no ticket both paid and open, and the stock
// of each product lowered by what the posted sales sold.
void ConferirConsistencia(QSqlDatabase db, int vendasEsperadas, int comandas)
{
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")), vendasEsperadas);
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(DISTINCT NOTA) FROM FATURA")), vendasEsperadas);
    if (vendasEsperadas > 0) {
        QCOMPARE(Inteiro(db, QStringLiteral("SELECT MIN(NOTA) FROM FATURA")), 123);
        QCOMPARE(Inteiro(db, QStringLiteral("SELECT MAX(NOTA) FROM FATURA")), 122 + vendasEsperadas);
    }
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), 122 + vendasEsperadas);
    // Every sale whole: two titles adding up to its total, four lines, three movements.
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA F WHERE "
                                        "(SELECT COUNT(*) FROM RECARQ R WHERE R.NFISCAL = F.NOTA) <> 2 OR "
                                        "(SELECT SUM(R.VALOR) FROM RECARQ R WHERE R.NFISCAL = F.NOTA) <> F.VALOR OR "
                                        "(SELECT COUNT(*) FROM SERVICO S WHERE S.CONTROLE = F.NOTA) <> 4 OR "
                                        "(SELECT COUNT(*) FROM ESTFIC E WHERE E.NFISCAL = F.NOTA) <> 3")),
             0);
    // Nothing without its sale.
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM RECARQ R WHERE NOT EXISTS "
                                        "(SELECT 1 FROM FATURA F WHERE F.NOTA = R.NFISCAL)")),
             0);
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM SERVICO S WHERE NOT EXISTS "
                                        "(SELECT 1 FROM FATURA F WHERE F.NOTA = S.CONTROLE)")),
             0);
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM ESTFIC E WHERE NOT EXISTS "
                                        "(SELECT 1 FROM FATURA F WHERE F.NOTA = E.NFISCAL)")),
             0);
    // A ticket is either paid (gone) or open with all its items.
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM CABMESA C WHERE EXISTS "
                                        "(SELECT 1 FROM FATURA F WHERE F.COMANDA = C.MESA)")),
             0);
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM CABMESA")), comandas - vendasEsperadas);
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(*) FROM MESA")), 4 * (comandas - vendasEsperadas));
    QCOMPARE(Inteiro(db, QStringLiteral("SELECT COUNT(DISTINCT COMANDA) FROM FATURA")), vendasEsperadas);
    // Stock.
    QCOMPARE(Linhas(db, QStringLiteral("SELECT CODIGO, CAST(ESTGERAL AS INTEGER) FROM PRODUTOS ORDER BY CODIGO")),
             (QStringList{QStringLiteral("CORTE|%1").arg(EstoqueInicial - QuantidadeCORTE * vendasEsperadas),
                          QStringLiteral("CR02|%1").arg(EstoqueInicial - QuantidadeCR02 * vendasEsperadas),
                          QStringLiteral("SH01|%1").arg(EstoqueInicial - QuantidadeSH01 * vendasEsperadas)}));
}

// One terminal on its own thread, with its own connection made there.
struct Terminal {
    QString nome{};
    QList<int> mesas{};
    int postadas = 0;
    int maiorTentativa = 0;
    QStringList falhas{};
    QString erroConexao{};
};

void RodarTerminal(const QString& banco, const QString& senha, Terminal& t, std::atomic<int>& prontos)
{
    {
        QSqlDatabase db = AbrirConexao(t.nome, banco, senha);
        if (!db.isOpen())
            t.erroConexao = db.lastError().text();
        // Both terminals start together.
        ++prontos;
        while (prontos.load() < 2)
            std::this_thread::yield();
        if (t.erroConexao.isEmpty()) {
            for (int mesa : t.mesas) {
                try {
                    // As the payment screen: the ticket and its client read, then posted.
                    DadosVenda d = Dados(mesa);
                    d.totalEsperado = CarregarAtendimentoPagamento(mesa, db).total;
                    d.nomeCliente = NomeClienteVenda(d.cliente, db);
                    const VendaPostada v = PostarVendaAtendimento(d, db);
                    ++t.postadas;
                    t.maiorTentativa = qMax(t.maiorTentativa, v.tentativas);
                } catch (const std::exception& e) {
                    t.falhas << MensagemDe(e);
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(t.nome);
}

void RodarJuntos(const QString& banco, Terminal& a, Terminal& b)
{
    const QString senha = TLOGON::SenhaAdministrador();
    std::atomic<int> prontos{0};
    QElapsedTimer relogio;
    relogio.start();
    std::thread ta([&] { RodarTerminal(banco, senha, a, prontos); });
    std::thread tb([&] { RodarTerminal(banco, senha, b, prontos); });
    ta.join();
    tb.join();
    qInfo("%lld ms", relogio.elapsed());
    QVERIFY2(a.erroConexao.isEmpty(), qPrintable(a.erroConexao));
    QVERIFY2(b.erroConexao.isEmpty(), qPrintable(b.erroConexao));
}

} // namespace

class TestPostagemServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void outroTerminalNoMeio_data();
    void outroTerminalNoMeio();
    void esperaPeloNumeroNaoRecomecaAVenda();
    void doisTerminaisMesmasComandas();
    void doisTerminaisDuzentasComandasCada();
    void terminalMortoNoMeioDaVenda_data();
    void terminalMortoNoMeioDaVenda();
    void oitoProcessosCemVendasCada();
    void terminalParadoNoMeioDaVenda();
    void filaMaisLongaQueOTempoDeEspera();
    void fecharCaixaComQuatroVendendo();
    void redeCongeladaNoPagamento_data();
    void redeCongeladaNoPagamento();
    void listaSemRespostaDepoisDaVenda();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestPostagemServidor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QString(), BaseTeste::Servidor);
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
}

void TestPostagemServidor::cleanup()
{
    DefinirPausaEscrita(PausaPostagemIniciada, {});
    DefinirPausaEscrita(PausaPostagemGravada, {});
    DefinirPausaEscrita(PausaPostagemConfirmar, {});
    FAmbiente.reset();
}

void TestPostagemServidor::outroTerminalNoMeio_data()
{
    QTest::addColumn<QString>("acaoB");
    QTest::addColumn<QString>("falhaA");   // empty: A's sale is posted too
    QTest::addColumn<int>("vendas");
    QTest::newRow("paga a mesma comanda") << "mesma" << MensagemAtendimentoJaFechado << 1;
    QTest::newRow("paga outra comanda") << "outra" << "" << 2;
    QTest::newRow("inclui um item") << "incluir" << MensagemItensAlterados << 0;
    QTest::newRow("exclui um item") << "excluir" << MensagemItensAlterados << 0;
    QTest::newRow("exclui o atendimento") << "apagar" << MensagemAtendimentoJaFechado << 0;
    QTest::newRow("fecha o caixa") << "caixa" << MensagemCaixaFechadoVenda << 0;
}

void TestPostagemServidor::outroTerminalNoMeio()
{
    QFETCH(QString, acaoB);
    QFETCH(QString, falhaA);
    QFETCH(int, vendas);
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    QVERIFY(a.isOpen() && b.isOpen());
    Preparar(a, 2);
    const QStringList estoqueAntes = Linhas(a, QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY CODIGO"));

    // A's transaction has begun (its snapshot taken); B does its whole
    // action and commits; then A goes on.
    QString falhaB;
    int vendaB = 0;
    bool pausou = false;
    DefinirPausaEscrita(PausaPostagemIniciada, [&](const QSqlDatabase& db) {
        pausou = db.connectionName() == QLatin1String("A");
        falhaB = FalhaDe([&] {
            if (acaoB == QLatin1String("mesma"))
                vendaB = PostarVendaAtendimento(Dados(1), b).venda;
            else if (acaoB == QLatin1String("outra"))
                vendaB = PostarVendaAtendimento(Dados(2), b).venda;
            else if (acaoB == QLatin1String("incluir")) {
                // The counter screen's two statements.
                Executar(b, QStringLiteral("INSERT INTO MESA (ID, CODIGO, QUANT, VALOR, MESA, NOMEP, FUNC, RETORNO) "
                                           "VALUES (GEN_ID(MESA, 1), 'SH01', 1, 25, 1, 'SHAMPOO NEUTRO', 4, 'N')"));
                Executar(b, QStringLiteral("UPDATE CABMESA C SET C.VALOR = (SELECT COALESCE(SUM(M.QUANT * M.VALOR), 0) "
                                           "FROM MESA M WHERE M.MESA = 1) WHERE C.MESA = 1"));
            } else if (acaoB == QLatin1String("excluir")) {
                Executar(b, QStringLiteral("DELETE FROM MESA WHERE MESA = 1 AND CODIGO = 'CORTE'"));
                Executar(b, QStringLiteral("UPDATE CABMESA C SET C.VALOR = (SELECT COALESCE(SUM(M.QUANT * M.VALOR), 0) "
                                           "FROM MESA M WHERE M.MESA = 1) WHERE C.MESA = 1"));
            } else if (acaoB == QLatin1String("apagar")) {
                DentroDeTransacao(b, FimTransacao::Confirmar, [&] {
                    Executar(b, QStringLiteral("DELETE FROM MESA WHERE MESA = 1"));
                    Executar(b, QStringLiteral("DELETE FROM CABMESA WHERE MESA = 1"));
                });
            } else if (acaoB == QLatin1String("caixa")) {
                const ControleCaixa c = LerControleCaixa(b);
                FecharCaixa(c.ID, c.Caixa, b);
            }
        });
    });
    VendaPostada vendaA;
    const QString falhaDeA = FalhaDe([&] { vendaA = PostarVendaAtendimento(Dados(1), a); });
    QVERIFY(pausou);
    QVERIFY2(falhaB.isEmpty(), qPrintable(falhaB));
    QCOMPARE(falhaDeA, falhaA);
    QVERIFY(!TransacaoEmAndamento(a));

    QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM FATURA")), vendas);
    QCOMPARE(Inteiro(b, QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), 122 + vendas);
    if (acaoB == QLatin1String("mesma")) {
        // Only B's sale, once.
        QCOMPARE(vendaB, 123);
        QCOMPARE(Linhas(a, QStringLiteral("SELECT NOTA, COMANDA FROM FATURA")), QStringList{"123|1"});
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM RECARQ")), 2);
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM SERVICO")), 4);
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 3);
    } else if (acaoB == QLatin1String("outra")) {
        // Both posted, with consecutive numbers; A took its number after B
        // committed (read committed), at its first attempt.
        QCOMPARE(vendaB, 123);
        QCOMPARE(vendaA.venda, 124);
        QCOMPARE(vendaA.tentativas, 1);
        ConferirConsistencia(a, 2, 2);
    } else {
        // Nothing of A's sale; the ticket as B left it.
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM RECARQ")), 0);
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM SERVICO")), 0);
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
        QCOMPARE(Linhas(a, QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY CODIGO")), estoqueAntes);
        const int itens = acaoB == QLatin1String("incluir") ? 5 : acaoB == QLatin1String("excluir") ? 3
                        : acaoB == QLatin1String("apagar")  ? 0 : 4;
        QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM MESA WHERE MESA = 1")), itens);
    }
    if (acaoB == QLatin1String("caixa"))
        QCOMPARE(CaixaAtual(a), 0);
}

void TestPostagemServidor::esperaPeloNumeroNaoRecomecaAVenda()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, 2);
    const QString banco = FAmbiente->Servidor->TextoBanco();
    const QString senha = TLOGON::SenhaAdministrador();
    // B writes its sale and holds the number row until A waits for it (the
    // server shows A's statement running), then commits.
    std::atomic<bool> bSegura{false};
    std::atomic<bool> viuAEsperando{false};
    VendaPostada vendaB;
    QString falhaB;
    std::thread terminalB([&] {
        {
            QSqlDatabase b = AbrirConexao(QStringLiteral("B"), banco, senha);
            QSqlDatabase olho = AbrirConexao(QStringLiteral("B_OLHO"), banco, senha);
            DefinirPausaEscrita(PausaPostagemGravada, [&](const QSqlDatabase&) {
                bSegura = true;
                QElapsedTimer limite;
                limite.start();
                while (!viuAEsperando && limite.elapsed() < 60000) {
                    viuAEsperando = ValorNomeado(olho, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 "
                                                                      "AND S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                                      "AND S.MON$SQL_TEXT CONTAINING 'EMPRESA'"))
                                        .toInt()
                                    > 0;
                    QThread::msleep(10);
                }
            });
            falhaB = FalhaDe([&] { vendaB = PostarVendaAtendimento(Dados(1), b); });
            if (!bSegura)
                DefinirPausaEscrita(PausaPostagemGravada, {});
            b.close();
            olho.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("B"));
        QSqlDatabase::removeDatabase(QStringLiteral("B_OLHO"));
    });
    QElapsedTimer limite;
    limite.start();
    while (!bSegura && limite.elapsed() < 60000)
        QThread::msleep(5);
    VendaPostada vendaA;
    const QString falhaA = bSegura ? FalhaDe([&] { vendaA = PostarVendaAtendimento(Dados(2), a); }) : QString();
    terminalB.join();
    QVERIFY(bSegura);
    QVERIFY(viuAEsperando);
    QVERIFY2(falhaB.isEmpty(), qPrintable(falhaB));
    QVERIFY2(falhaA.isEmpty(), qPrintable(falhaA));
    QCOMPARE(vendaB.venda, 123);
    // A waited for B's number and took the next one in the same attempt:
    // what it had read and checked still held, so nothing of it ran again.
    QCOMPARE(vendaA.venda, 124);
    QCOMPARE(vendaA.tentativas, 1);
    QVERIFY(vendaA.esperasNumero >= 1);
    QVERIFY(vendaA.cupom.Linhas().contains(QStringLiteral("Venda: 000124   Comanda: 2")));
    ConferirConsistencia(a, 2, 2);
}

void TestPostagemServidor::doisTerminaisMesmasComandas()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, 60);
    // Both terminals pay the same 60 tickets in the same order at the same time.
    Terminal ta{.nome = QStringLiteral("T1")};
    Terminal tb{.nome = QStringLiteral("T2")};
    for (int mesa = 1; mesa <= 60; ++mesa) {
        ta.mesas << mesa;
        tb.mesas << mesa;
    }
    RodarJuntos(FAmbiente->Servidor->TextoBanco(), ta, tb);
    QCOMPARE(ta.postadas + tb.postadas, 60);
    // The later terminal finds the ticket gone when its payment screen
    // reads it, or when it posts.
    for (const QString& f : ta.falhas + tb.falhas)
        QVERIFY2(f == MensagemAtendimentoJaFechado || f == MensagemAtendimentoNaoLocalizado, qPrintable(f));
    QCOMPARE(ta.falhas.size() + tb.falhas.size(), 60);
    ConferirConsistencia(a, 60, 60);
    const QStringList falhas = ta.falhas + tb.falhas;
    qInfo("postadas: T1 %d, T2 %d; recusadas ao postar: %d; maior numero de tentativas: %d", ta.postadas, tb.postadas,
          int(falhas.count(MensagemAtendimentoJaFechado)), qMax(ta.maiorTentativa, tb.maiorTentativa));
}

void TestPostagemServidor::doisTerminaisDuzentasComandasCada()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, 400);
    Terminal ta{.nome = QStringLiteral("T1")};
    Terminal tb{.nome = QStringLiteral("T2")};
    for (int mesa = 1; mesa <= 200; ++mesa) {
        ta.mesas << mesa;
        tb.mesas << 200 + mesa;
    }
    RodarJuntos(FAmbiente->Servidor->TextoBanco(), ta, tb);
    qInfo("falhas: T1 %d, T2 %d; maior numero de tentativas: T1 %d, T2 %d", int(ta.falhas.size()), int(tb.falhas.size()),
          ta.maiorTentativa, tb.maiorTentativa);
    QVERIFY2(ta.falhas.isEmpty(), qPrintable(ta.falhas.join(QLatin1Char('\n'))));
    QVERIFY2(tb.falhas.isEmpty(), qPrintable(tb.falhas.join(QLatin1Char('\n'))));
    QCOMPARE(ta.postadas, 200);
    QCOMPARE(tb.postadas, 200);
    ConferirConsistencia(a, 400, 400);
    // Each terminal's sales are its own tickets.
    QCOMPARE(Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE COMANDA BETWEEN 1 AND 200")), 200);
    qInfo("maior numero de tentativas: T1 %d, T2 %d", ta.maiorTentativa, tb.maiorTentativa);
}

void TestPostagemServidor::terminalMortoNoMeioDaVenda_data()
{
    QTest::addColumn<bool>("comPausa");
    // Killed while the sale's rows are written and not yet committed.
    QTest::newRow("morto com a venda gravada e nao confirmada") << true;
    // Killed at whatever point it happens to be, after some sales.
    QTest::newRow("morto em um ponto qualquer") << false;
}

void TestPostagemServidor::terminalMortoNoMeioDaVenda()
{
    QFETCH(bool, comPausa);
    const int comandas = 40;
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, comandas);

    QProcess terminal;
    terminal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int pausarEm = comPausa ? 8 : 0;
    terminal.start(ProgramaPostaVendas(), {FAmbiente->Servidor->TextoBanco(), Caminhos::ArquivoInstalacao(), QStringLiteral("1"),
                                           QString::number(comandas), QString::number(pausarEm)});
    QVERIFY2(terminal.waitForStarted(10000), qPrintable(terminal.errorString()));
    // Reads its reports until the point where it is to be killed.
    QStringList relatos;
    const QString sinal = comPausa ? QStringLiteral("MEIO 8") : QStringLiteral("POSTADA 12 ");
    QElapsedTimer limite;
    limite.start();
    bool chegou = false;
    while (!chegou && limite.elapsed() < 60000 && terminal.state() == QProcess::Running) {
        if (!terminal.canReadLine() && !terminal.waitForReadyRead(1000))
            continue;
        while (terminal.canReadLine()) {
            const QString linha = QString::fromUtf8(terminal.readLine()).trimmed();
            relatos << linha;
            if (linha.startsWith(sinal))
                chegou = true;
        }
    }
    QVERIFY2(chegou, qPrintable(relatos.join(QLatin1Char('\n'))));
    terminal.kill(); // SIGKILL
    QVERIFY(terminal.waitForFinished(10000));
    QCOMPARE(terminal.exitStatus(), QProcess::CrashExit);
    relatos << QString::fromUtf8(terminal.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    const int confirmadas = static_cast<int>(std::count_if(relatos.cbegin(), relatos.cend(), [](const QString& l) {
        return l.startsWith(QLatin1String("POSTADA"));
    }));
    // The server rolls the dead terminal's transaction back: whole sales only.
    const int vendas = Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM FATURA"));
    if (comPausa)
        QCOMPARE(vendas, 7); // tickets 1..7; ticket 8 was killed before its commit
    else
        QVERIFY2(vendas == confirmadas || vendas == confirmadas + 1, qPrintable(QString::number(vendas)));
    ConferirConsistencia(a, vendas, comandas);
    QCOMPARE(Inteiro(a, QStringLiteral("SELECT MAX(COMANDA) FROM FATURA")), vendas);

    // Nothing stays held: this terminal pays the next ticket.
    const VendaPostada v = PostarVendaAtendimento(Dados(vendas + 1), a);
    QCOMPARE(v.venda, 123 + vendas);
    ConferirConsistencia(a, vendas + 1, comandas);
}

void TestPostagemServidor::oitoProcessosCemVendasCada()
{
    // Eight terminals, each paying its own hundred tickets back to back; all
    // of them sell the same products, and every sale takes the one sale
    // number row.
    const int processos = 8;
    const int porProcesso = 100;
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, processos * porProcesso);
    auto terminais = IniciarTerminais(FAmbiente->Servidor->TextoBanco(), processos, porProcesso);
    QVERIFY(Acompanhar(terminais, [&] { return TodosTerminaram(terminais); }, 400000));
    QStringList falhas;
    struct Venda {
        int numero;
        int tentativas;
        int esperas;
        qint64 chegada;
    };
    std::vector<Venda> vendas;
    for (auto& t : terminais) {
        t->LerResto();
        QVERIFY2(t->p.exitCode() == 0, qPrintable(t->relatos.filter(QStringLiteral("ERRO")).join(QLatin1Char('\n'))));
        QCOMPARE(t->Contar(QStringLiteral("POSTADA")), porProcesso);
        for (const QString& l : t->relatos) {
            if (l.startsWith(QLatin1String("ERRO")))
                falhas << l;
            const QStringList campos = l.split(QLatin1Char(' '));
            if (campos.value(0) == QLatin1String("POSTADA") && campos.size() == 6)
                vendas.push_back({campos.at(2).toInt(), campos.at(3).toInt(), campos.at(4).toInt(), campos.at(5).toLongLong()});
        }
    }
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
    ConferirConsistencia(a, processos * porProcesso, processos * porProcesso);

    // The queue: the terminals met at the number row all the time, yet a
    // sale that waited there took it once the sale before it committed,
    // in the same attempt, and no sale was passed over and over by sales
    // that came after it.
    QCOMPARE(int(vendas.size()), processos * porProcesso);
    int esperaram = 0;
    int maisTentativas = 0;
    int maisPassadas = 0;
    for (const Venda& v : vendas) {
        esperaram += v.esperas > 0 ? 1 : 0;
        maisTentativas = qMax(maisTentativas, v.tentativas);
        // The sales that came to the row after this one and took a number
        // before it.
        int passadas = 0;
        for (const Venda& outra : vendas)
            if (outra.chegada > v.chegada && outra.numero < v.numero)
                ++passadas;
        maisPassadas = qMax(maisPassadas, passadas);
    }
    qInfo("vendas que esperaram pelo numero: %d de %d; mais tentativas: %d; mais vendas passando a frente: %d", esperaram,
          int(vendas.size()), maisTentativas, maisPassadas);
    QVERIFY(esperaram > 0);
    QVERIFY2(maisTentativas <= 2, qPrintable(QString::number(maisTentativas)));
    QVERIFY2(maisPassadas <= LimitePassadasNaFila, qPrintable(QString::number(maisPassadas)));
}

void TestPostagemServidor::terminalParadoNoMeioDaVenda()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, 10);
    // The other terminal stops (SIGSTOP: a frozen machine or network) with
    // its sale written and not committed: it holds the company's number.
    std::vector<std::unique_ptr<Processo>> terminais;
    terminais.push_back(std::make_unique<Processo>());
    Processo& parado = *terminais.back();
    parado.Iniciar(FAmbiente->Servidor->TextoBanco(), 1, 5, 3);
    QVERIFY(Acompanhar(terminais, [&] { return parado.Contar(QStringLiteral("MEIO 3")) == 1; }, 60000));
    ::kill(static_cast<pid_t>(parado.p.processId()), SIGSTOP);

    // This terminal's sale gets the conflict message after the lock
    // time-out, and does not wait for the frozen one; nor does the sale of
    // another terminal that came after it, in line behind it: it gives up
    // with it, without waiting the time-out again.
    const int espera = DriverDe(a.driver())->EsperaBloqueio();
    const QString banco = FAmbiente->Servidor->TextoBanco();
    const QString senha = TLOGON::SenhaAdministrador();
    QString falhaB;
    qint64 decorridoB = 0;
    std::thread terminalB([&] {
        {
            QSqlDatabase b = AbrirConexao(QStringLiteral("B"), banco, senha);
            QThread::msleep(300);
            QElapsedTimer relogioB;
            relogioB.start();
            falhaB = FalhaDe([&] { PostarVendaAtendimento(Dados(9), b); });
            decorridoB = relogioB.elapsed();
            b.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("B"));
    });
    QElapsedTimer relogio;
    relogio.start();
    const QString falha = FalhaDe([&] { PostarVendaAtendimento(Dados(8), a); });
    const qint64 decorrido = relogio.elapsed();
    terminalB.join();
    QCOMPARE(falha, MensagemConcorrencia);
    QVERIFY2(decorrido < espera * 1000 + 1000, qPrintable(QString::number(decorrido)));
    QVERIFY(!TransacaoEmAndamento(a));
    QCOMPARE(falhaB, MensagemConcorrencia);
    QVERIFY2(decorridoB < espera * 1000 + 1000, qPrintable(QString::number(decorridoB)));

    ::kill(static_cast<pid_t>(parado.p.processId()), SIGKILL);
    QVERIFY(parado.p.waitForFinished(10000));
    // Only the frozen terminal's two committed sales; this terminal sells again.
    ConferirConsistencia(a, 2, 10);
    QCOMPARE(PostarVendaAtendimento(Dados(8), a).venda, 125);
    ConferirConsistencia(a, 3, 10);
}

void TestPostagemServidor::filaMaisLongaQueOTempoDeEspera()
{
    // A slow machine: every sale holds the number a tenth of a second
    // before it commits, and the lock time-out is one second (the engine
    // ends a wait up to a second early, so a wait of half a second may be
    // one). Eight terminals selling back to back make a line longer than
    // that: a sale at its end waits longer for the sales ahead of it, but
    // the line moves all the time, so no sale gives up.
    const int processos = 8;
    const int porProcesso = 3;
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, processos * porProcesso);
    EsperasTeste esperas({{QStringLiteral("espera_bloqueio"), 1}});
    auto terminais = IniciarTerminais(FAmbiente->Servidor->TextoBanco(), processos, porProcesso, 100);
    QVERIFY(Acompanhar(terminais, [&] { return TodosTerminaram(terminais); }, 120000));
    QStringList erros;
    for (auto& t : terminais) {
        t->LerResto();
        erros << t->relatos.filter(QStringLiteral("ERRO"));
    }
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
    for (auto& t : terminais)
        QCOMPARE(t->Contar(QStringLiteral("POSTADA")), porProcesso);
    ConferirConsistencia(a, processos * porProcesso, processos * porProcesso);
}

void TestPostagemServidor::fecharCaixaComQuatroVendendo()
{
    const int processos = 4;
    const int porProcesso = 60;
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    Preparar(a, processos * porProcesso);
    auto terminais = IniciarTerminais(FAmbiente->Servidor->TextoBanco(), processos, porProcesso);
    // Every terminal is selling.
    QVERIFY(Acompanhar(terminais, [&] {
        return std::all_of(terminais.cbegin(), terminais.cend(),
                           [](const auto& t) { return t->Contar(QStringLiteral("POSTADA")) >= 3; });
    }, 120000));
    // The close waits for the sales in flight and succeeds.
    const ControleCaixa c = LerControleCaixa(a);
    QCOMPARE(c.Caixa, 7);
    QCOMPARE(FalhaDe([&] { FecharCaixa(c.ID, c.Caixa, a); }), QString());
    QCOMPARE(LerControleCaixa(a).Caixa, 0);
    QVERIFY(Acompanhar(terminais, [&] { return TodosTerminaram(terminais); }, 120000));
    // After the close each terminal's next sale was refused; nothing landed in
    // the closed register after it.
    int postadas = 0;
    for (auto& t : terminais) {
        t->LerResto();
        postadas += t->Contar(QStringLiteral("POSTADA"));
        QVERIFY2(t->relatos.last() == QStringLiteral("ERRO ") + MensagemCaixaFechadoVenda,
                 qPrintable(t->relatos.join(QLatin1Char('\n'))));
    }
    const int vendasNoFechamento = Inteiro(a, QStringLiteral("SELECT COUNT(*) FROM FATURA"));
    QCOMPARE(vendasNoFechamento, postadas);
    ConferirConsistencia(a, postadas, processos * porProcesso);
}

void TestPostagemServidor::redeCongeladaNoPagamento_data()
{
    QTest::addColumn<QString>("quando");
    QTest::addColumn<int>("congelamento");
    QTest::addColumn<bool>("descartar");
    QTest::addColumn<QString>("desfecho"); // what the lookup says; empty when the outcome was known
    using C = Retransmissor::Congelamento;
    // The link froze while the terminal sat idle with the screen open.
    QTest::newRow("parada") << "parada" << int(C::Nada) << false << QString();
    // In the middle of the sale (everything read, the sale's rows about to
    // be sent): nothing was committed, the server rolls it back.
    QTest::newRow("no meio da venda") << PausaPostagemNumero << int(C::Nada) << false << QString();
    // The commit is lost in the link: the sale was not recorded.
    QTest::newRow("confirmação perdida") << PausaPostagemConfirmar << int(C::Nada) << true << "não foi gravada";
    // The commit reaches the server, its answer is lost: the sale was recorded.
    QTest::newRow("resposta da confirmação perdida")
        << PausaPostagemConfirmar << int(C::Respostas) << false << "foi gravada";
}

// The payment screen of a terminal whose link to the server freezes: the
// cashier gets a message within the network wait, a sale whose outcome is
// unknown is said to be so and looked up once the link is back, and in the
// end the ticket is paid exactly once.
void TestPostagemServidor::redeCongeladaNoPagamento()
{
    QFETCH(QString, quando);
    QFETCH(int, congelamento);
    QFETCH(bool, descartar);
    QFETCH(QString, desfecho);
    TerminalPorRetransmissor terminal(*FAmbiente, 1);
    QVERIFY(terminal.Pronto());
    Retransmissor& rede = terminal.rede;
    QSqlDatabase outro = terminal.outro;
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    const auto congelar = [&] { rede.Congelar(static_cast<Retransmissor::Congelamento>(congelamento)); };

    CodigoSelecionado = QStringLiteral("1");
    TFormFecCom tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.Total(), Dinheiro(285));
    // 100,00 in cash and the rest by card, as Dados() pays.
    tela.Edit3->selectAll();
    QTest::keyClicks(tela.Edit3, QStringLiteral("100,00"));
    tela.Edit4->selectAll();
    QTest::keyClicks(tela.Edit4, QStringLiteral("185,00"));
    QCOMPARE(tela.ComboBox2->currentText(), QStringLiteral("02 CARTAO"));
    if (quando == QLatin1String("parada"))
        congelar();
    else
        DefinirPausaEscrita(quando, [&](const QSqlDatabase&) { congelar(); });
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);

    const QStringList textos = dialogos.Textos();
    QVERIFY2(!textos.isEmpty(), "nenhuma mensagem");
    if (desfecho.isEmpty()) {
        // Known: the server did not answer and nothing was written.
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos.first().contains(TextoServidorSemResposta()), qPrintable(textos.join('\n')));
        QVERIFY(!tela.VendaAConferir());
    } else {
        // Unknown: said so, then the lookup, which cannot reach the server yet.
        QCOMPARE(textos.size(), 2);
        QVERIFY2(textos.at(0).contains(QStringLiteral("pode ter sido gravada")), qPrintable(textos.join('\n')));
        QVERIFY2(textos.at(1).startsWith(QStringLiteral("Ainda não foi possível conferir se a venda 000123 da comanda 1")),
                 qPrintable(textos.join('\n')));
        QVERIFY(tela.VendaAConferir());
        QCOMPARE(tela.BitBtn1->text(), QStringLiteral("Conferir venda"));
    }
    QVERIFY(!tela.VendaConcluida());
    QVERIFY(tela.isVisible());

    // The link is back: the cashier clicks again. A sale of unknown outcome
    // is looked up and reported; then (when it was not recorded) the
    // ticket is paid.
    rede.Descongelar(descartar);
    dialogos.Limpar();
    QTest::mouseClick(tela.BitBtn1, Qt::LeftButton);
    if (!desfecho.isEmpty()) {
        QVERIFY2(!dialogos.Textos().isEmpty(), "nenhuma mensagem");
        QVERIFY2(dialogos.Textos().first().contains(desfecho), qPrintable(dialogos.Textos().join('\n')));
        QVERIFY(!tela.VendaAConferir());
        if (desfecho == QStringLiteral("não foi gravada")) {
            QVERIFY(!tela.VendaConcluida());
            QCOMPARE(tela.BitBtn1->text(), QStringLiteral("Fechar pagamento"));
            // A new click, not the second half of a double click.
            QTest::mouseClick(tela.BitBtn1, Qt::LeftButton, {}, QPoint(), QApplication::doubleClickInterval() + 100);
        }
    }
    QVERIFY2(tela.VendaConcluida(), qPrintable(dialogos.Textos().join('\n')));
    QCOMPARE(tela.Controle(), 123);
    ConferirConsistencia(outro, 1, 1);
}

// The counter pays a ticket, and the link freezes right after the sale was
// recorded: the list the counter reads again gets no answer. The cashier
// reads that the screen could not be refreshed (never that the work was not
// recorded), and the paid ticket is no longer listed as open; once the link
// is back, the list is read again.
void TestPostagemServidor::listaSemRespostaDepoisDaVenda()
{
    TerminalPorRetransmissor terminal(*FAmbiente, 2);
    QVERIFY(terminal.Pronto());
    Retransmissor& rede = terminal.rede;
    QSqlDatabase outro = terminal.outro;
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;

    TFormBalcao balcao;
    PassosDialogos::Mostrar(balcao);
    QCOMPARE(balcao.Atendimentos().size(), 2);
    QCOMPARE(balcao.AtendimentoAtual(), 1);
    bool paga = false;
    dialogos.Depois([&](QDialog& d) {
        auto* tela = PassosDialogos::Esperado<TFormFecCom>(d);
        if (!tela)
            return int(QDialog::Rejected);
        tela->Edit3->selectAll();
        QTest::keyClicks(tela->Edit3, QStringLiteral("100,00"));
        tela->Edit4->selectAll();
        QTest::keyClicks(tela->Edit4, QStringLiteral("185,00"));
        QTest::mouseClick(tela->BitBtn1, Qt::LeftButton);
        paga = tela->VendaConcluida();
        // Recorded; the link freezes before the counter reads its list.
        rede.Congelar();
        return tela->result();
    });
    dialogos.Limpar();
    QTest::mouseClick(balcao.btnFinalizar, Qt::LeftButton);
    QVERIFY(paga);
    QCOMPARE(Inteiro(outro, QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE COMANDA = 1")), 1);
    const QStringList textos = dialogos.Textos();
    QVERIFY2(textos.contains(TextoServidorSemRespostaLeitura()), qPrintable(textos.join('\n')));
    for (const QString& t : textos)
        QVERIFY2(!t.contains(QStringLiteral("não foi gravada")), qPrintable(t));
    // Ticket 1 was paid: not listed, not shown.
    QCOMPARE(balcao.Atendimentos().size(), 1);
    QCOMPARE(balcao.Atendimentos().first().mesa, 2);
    QCOMPARE(balcao.qAtendimentos->rowCount(), 1);
    QVERIFY(balcao.AtendimentoAtual() != 1);

    rede.Descongelar();
    dialogos.Limpar();
    QTest::keyClick(balcao.edCodigo, Qt::Key_F8);
    QVERIFY2(dialogos.Textos().isEmpty(), qPrintable(dialogos.Textos().join('\n')));
    QCOMPARE(balcao.Atendimentos().size(), 1);
    QCOMPARE(balcao.AtendimentoAtual(), 2);
    ConferirConsistencia(outro, 1, 2);
}

QTEST_MAIN(TestPostagemServidor)
#include "test_postagem_servidor.moc"
