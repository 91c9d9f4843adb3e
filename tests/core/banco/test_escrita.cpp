// The write path: what a write does under each policy when another
// transaction runs or not, and how a rule's failure and conflicts with other
// terminals end (rows left, message, how often the body ran).
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "support/ambienteteste.h"
#include "support/transacaoaberta.h"

#include <QtTest>

#include <memory>

namespace {

const QString Recusa = TextoOutraOperacao(QStringLiteral("testar"));
const QString Conflito = QStringLiteral("Alterado em outro terminal ao mesmo tempo.");
const QString RecusaDaRegra = QStringLiteral("Recusado pela regra.");
constexpr int Tentativas = 3;

// The outcomes a body can have.
enum class Desfecho { Feito, Recusado, ConflitoUmaVez, ConflitoSempre };

QSqlDatabase Db() { return Conexao(); }

int Linhas() { return ValorNomeado(Db(), QStringLiteral("SELECT COUNT(*) FROM TIPBAIXA")).toInt(); }

void Inserir(int id, const QString& nome)
{
    ExecutarNomeadoSemLinhas(Db(), QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (:ID, :ID, :NOME)"),
                             {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), nome}});
}

ErroBanco ConflitoSimulado() { return ErroBanco(QStringLiteral("update conflicts with concurrent update"), -913, true); }

// A rule that writes through the runner on its own, as every rule does: it
// counts its runs and whether a transaction was running in them.
struct Regra {
    int vezes = 0;
    bool emTransacao = false;

    void Gravar(int id, const PoliticaEscrita& politica)
    {
        Escrever(Db(), politica, [&](ComandosEscrita& c) {
            ++vezes;
            emTransacao = TransacaoEmAndamento(Db());
            c.Rodar(QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (:ID, :ID, 'REGRA')"),
                    {{QStringLiteral("ID"), id}});
        });
    }
};

} // namespace

Q_DECLARE_METATYPE(SeOutraTransacao)
Q_DECLARE_METATYPE(Desfecho)

class TestEscrita : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void politicaEDesfecho_data();
    void politicaEDesfecho();
    void regraDentroDeOutraEscritaJunta_data();
    void regraDentroDeOutraEscritaJunta();
    void transacaoAbertaForaDoExecutorERecusada();
    void reexecucaoLimitadaNoTempo_data();
    void reexecucaoLimitadaNoTempo();
    void blocoNumaIda_data();
    void blocoNumaIda();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestEscrita::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    QCOMPARE(Linhas(), 0);
}

void TestEscrita::cleanup() { FAmbiente.reset(); }

void TestEscrita::politicaEDesfecho_data()
{
    QTest::addColumn<SeOutraTransacao>("politica");
    QTest::addColumn<bool>("outra");         // another transaction runs on the connection
    QTest::addColumn<Desfecho>("desfecho");
    QTest::addColumn<int>("linhas");          // rows left once the other transaction (if any) commits
    QTest::addColumn<QString>("mensagem");    // what the write throws; empty: nothing
    QTest::addColumn<bool>("aindaConflito");  // the thrown error still reads as a conflict
    QTest::addColumn<int>("execucoes");       // runs of the body

    const struct {
        const char* nome;
        SeOutraTransacao politica;
    } politicas[] = {{"juntar", SeOutraTransacao::Juntar},
                     {"recusar", SeOutraTransacao::Recusar},
                     {"ponto de salvamento", SeOutraTransacao::PontoSalvamento}};
    const auto linha = [](const char* politica, const char* caso) -> QTestData& {
        return QTest::newRow((QByteArray(politica) + ": " + caso).constData());
    };
    for (const auto& p : politicas) {
        // Alone, every policy owns its transaction: it commits, rolls back, or
        // runs again after a conflict, up to its attempts.
        linha(p.nome, "sozinha, feita") << p.politica << false << Desfecho::Feito << 1 << QString() << false << 1;
        linha(p.nome, "sozinha, recusada") << p.politica << false << Desfecho::Recusado << 0 << RecusaDaRegra << false << 1;
        linha(p.nome, "sozinha, conflito uma vez") << p.politica << false << Desfecho::ConflitoUmaVez << 1 << QString()
                                                   << false << 2;
        linha(p.nome, "sozinha, conflito sempre") << p.politica << false << Desfecho::ConflitoSempre << 0 << Conflito
                                                  << false << Tentativas;
    }
    // Inside another transaction nothing runs again: the owner decides. A
    // joined body leaves its rows to the owner, a savepoint takes them back.
    for (const auto& p : {politicas[0], politicas[2]}) {
        const bool ponto = p.politica == SeOutraTransacao::PontoSalvamento;
        linha(p.nome, "com outra, feita") << p.politica << true << Desfecho::Feito << 2 << QString() << false << 1;
        linha(p.nome, "com outra, recusada") << p.politica << true << Desfecho::Recusado << (ponto ? 1 : 2) << RecusaDaRegra
                                             << false << 1;
        linha(p.nome, "com outra, conflito uma vez") << p.politica << true << Desfecho::ConflitoUmaVez << (ponto ? 1 : 2)
                                                     << Conflito << true << 1;
        linha(p.nome, "com outra, conflito sempre") << p.politica << true << Desfecho::ConflitoSempre << (ponto ? 1 : 2)
                                                    << Conflito << true << 1;
    }
    // Refused before the body runs, whatever it would do.
    const struct {
        const char* nome;
        Desfecho desfecho;
    } desfechos[] = {{"com outra, feita", Desfecho::Feito},
                     {"com outra, recusada", Desfecho::Recusado},
                     {"com outra, conflito uma vez", Desfecho::ConflitoUmaVez},
                     {"com outra, conflito sempre", Desfecho::ConflitoSempre}};
    for (const auto& d : desfechos)
        linha("recusar", d.nome) << SeOutraTransacao::Recusar << true << d.desfecho << 1 << Recusa << false << 0;
}

void TestEscrita::politicaEDesfecho()
{
    QFETCH(SeOutraTransacao, politica);
    QFETCH(bool, outra);
    QFETCH(Desfecho, desfecho);
    QFETCH(int, linhas);
    QFETCH(QString, mensagem);
    QFETCH(bool, aindaConflito);
    QFETCH(int, execucoes);

    PoliticaEscrita p;
    p.seOutra = politica;
    p.textoRecusa = Recusa;
    p.mensagemConflito = Conflito;
    p.tentativas = Tentativas;

    int vezes = 0;
    bool sempreEmTransacao = true;
    QString falha;
    bool falhaConflito = false;
    const auto escrever = [&] {
        try {
            Escrever(Db(), p, [&](ComandosEscrita& c) {
                ++vezes;
                sempreEmTransacao = sempreEmTransacao && TransacaoEmAndamento(Db());
                c.Rodar(QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (:ID, :ID, 'CORPO')"),
                        {{QStringLiteral("ID"), 100 + c.Tentativa()}});
                if (desfecho == Desfecho::Recusado)
                    throw ErroSistema(RecusaDaRegra);
                if (desfecho == Desfecho::ConflitoSempre || (desfecho == Desfecho::ConflitoUmaVez && vezes == 1))
                    throw ConflitoSimulado();
            });
        } catch (const ErroBanco& e) {
            falha = e.Mensagem();
            falhaConflito = e.Conflito();
        } catch (const ErroSistema& e) {
            falha = e.Mensagem();
        }
    };
    if (outra) {
        DentroDeTransacao(Db(), FimTransacao::Confirmar, [&](const TransacaoAberta& externa) {
            QVERIFY(externa.Propria());
            Inserir(1, QStringLiteral("EXTERNA"));
            escrever();
            // The write neither ended nor committed the other transaction.
            QVERIFY(TransacaoEmAndamento(Db()));
        });
    } else {
        escrever();
    }
    QVERIFY(!TransacaoEmAndamento(Db()));
    QCOMPARE(falha, mensagem);
    QCOMPARE(falhaConflito, aindaConflito);
    QCOMPARE(vezes, execucoes);
    QVERIFY(sempreEmTransacao);
    QCOMPARE(Linhas(), linhas);
}

void TestEscrita::regraDentroDeOutraEscritaJunta_data()
{
    QTest::addColumn<SeOutraTransacao>("politicaDaRegra");
    QTest::addColumn<bool>("externaFalha");
    QTest::addColumn<int>("linhas");
    QTest::newRow("junta e confirma com a escrita") << SeOutraTransacao::Juntar << false << 2;
    QTest::newRow("junta e sai com a escrita") << SeOutraTransacao::Juntar << true << 0;
    QTest::newRow("ponto de salvamento e sai com a escrita") << SeOutraTransacao::PontoSalvamento << true << 0;
}

void TestEscrita::regraDentroDeOutraEscritaJunta()
{
    QFETCH(SeOutraTransacao, politicaDaRegra);
    QFETCH(bool, externaFalha);
    QFETCH(int, linhas);
    PoliticaEscrita daRegra;
    daRegra.seOutra = politicaDaRegra;
    Regra primeira;
    Regra segunda;
    QString falha;
    try {
        Escrever(Db(), PoliticaJuntar(), [&](ComandosEscrita&) {
            primeira.Gravar(1, daRegra);
            segunda.Gravar(2, PoliticaJuntar());
            if (externaFalha)
                throw ErroSistema(RecusaDaRegra);
        });
    } catch (const ErroSistema& e) {
        falha = e.Mensagem();
    }
    QCOMPARE(falha, externaFalha ? RecusaDaRegra : QString());
    for (const Regra* r : {&primeira, &segunda}) {
        QCOMPARE(r->vezes, 1);
        QVERIFY(r->emTransacao);
    }
    QVERIFY(!TransacaoEmAndamento(Db()));
    // The rules committed nothing of their own: their rows went with the write.
    QCOMPARE(Linhas(), linhas);
}

void TestEscrita::transacaoAbertaForaDoExecutorERecusada()
{
    // A transaction begun on the driver itself, unknown to the runner: no
    // write starts a second one or writes into it.
    QVERIFY(Db().transaction());
    PoliticaEscrita recusar;
    recusar.seOutra = SeOutraTransacao::Recusar;
    recusar.textoRecusa = Recusa;
    for (const PoliticaEscrita& p : {recusar, PoliticaJuntar()}) {
        int vezes = 0;
        QString falha;
        try {
            Escrever(Db(), p, [&](ComandosEscrita&) { ++vezes; });
        } catch (const ErroSistema& e) {
            falha = e.Mensagem();
        }
        QCOMPARE(falha, p.textoRecusa.isEmpty() ? TextoOutraOperacao(QStringLiteral("continuar")) : Recusa);
        QCOMPARE(vezes, 0);
    }
    QVERIFY(Db().rollback());
    QVERIFY(!TransacaoEmAndamento(Db()));
}

void TestEscrita::reexecucaoLimitadaNoTempo_data()
{
    QTest::addColumn<int>("tentativas");
    QTest::addColumn<int>("limiteMs");  // 0: no time bound
    QTest::addColumn<int>("passoMs");   // how long each run takes before its conflict
    QTest::addColumn<int>("execucoes");
    QTest::newRow("tempo acaba antes das tentativas") << 1000 << 5000 << 1000 << 5;
    QTest::newRow("tempo acaba no meio de um passo") << 1000 << 5000 << 2000 << 3;
    QTest::newRow("tentativas acabam antes do tempo") << 4 << 5000 << 1000 << 4;
    QTest::newRow("execucoes instantaneas: so as tentativas") << 6 << 5000 << 0 << 6;
    QTest::newRow("sem limite de tempo") << 7 << 0 << 3000 << 7;
    QTest::newRow("uma execucao longa nao se repete") << 1000 << 5000 << 6000 << 1;
}

void TestEscrita::reexecucaoLimitadaNoTempo()
{
    QFETCH(int, tentativas);
    QFETCH(int, limiteMs);
    QFETCH(int, passoMs);
    QFETCH(int, execucoes);
    qint64 relogio = 1'000'000;
    DefinirRelogioEscrita([&relogio] { return relogio; });
    PoliticaEscrita p = PoliticaReexecutar(tentativas, Conflito);
    p.limiteTempoMs = limiteMs;
    int vezes = 0;
    QString falha;
    try {
        Escrever(Db(), p, [&](ComandosEscrita& c) {
            ++vezes;
            c.Rodar(QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (:ID, :ID, 'CORPO')"),
                    {{QStringLiteral("ID"), 100 + c.Tentativa()}});
            relogio += passoMs;
            throw ConflitoSimulado();
        });
    } catch (const ErroSistema& e) {
        falha = e.Mensagem();
    }
    DefinirRelogioEscrita({});
    // It gave up with its own message after its last run; nothing written.
    QCOMPARE(falha, Conflito);
    QCOMPARE(vezes, execucoes);
    QCOMPARE(Linhas(), 0);
    QVERIFY(!TransacaoEmAndamento(Db()));
}

void TestEscrita::blocoNumaIda_data()
{
    QTest::addColumn<int>("chaveVerificada"); // the row the block's check must find
    QTest::addColumn<int>("falha");
    QTest::newRow("tudo gravado") << 1 << 0;
    QTest::newRow("verificacao encerra o bloco") << 99 << 7;
}

void TestEscrita::blocoNumaIda()
{
    QFETCH(int, chaveVerificada);
    QFETCH(int, falha);
    // Two rows written by one block, the second named after a value the
    // block computed; a check that must find one row; a text with a colon,
    // quotes and accents reaching the table as typed.
    const QString nome = QStringLiteral("AÇÃO: 'DUPLA' :ID");
    ResultadoBloco r;
    QString erro;
    try {
        Escrever(Db(), PoliticaJuntar(), [&](ComandosEscrita& c) {
            BlocoEscrita b;
            b.Retornar(QStringLiteral("SEGUNDO"), QStringLiteral("INTEGER"));
            const QString id = b.Parametro(QStringLiteral("INTEGER"), 1, QStringLiteral("ID"));
            b.Comando(QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (%1, %1, %2);")
                          .arg(id, b.Parametro(QStringLiteral("VARCHAR(40)"), nome)));
            b.Comando(QStringLiteral("UPDATE TIPBAIXA SET CODIGO = CODIGO WHERE ID = %1;")
                          .arg(b.Parametro(QStringLiteral("INTEGER"), chaveVerificada)));
            b.ExigirUmaLinha(7);
            b.Comando(QStringLiteral("SEGUNDO = %1 + 1;").arg(id));
            b.Comando(QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (: SEGUNDO, : SEGUNDO, 'SEGUNDO');"));
            r = c.RodarNaFila(b);
            QCOMPARE(c.ReexecucoesNaFila(), 0);
            if (r.falha != 0)
                throw ErroSistema(QStringLiteral("verificacao"));
        });
    } catch (const ErroSistema& e) {
        erro = e.Mensagem();
    }
    QCOMPARE(r.falha, falha);
    if (falha == 0) {
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(r.valores.value(QStringLiteral("SEGUNDO")).toInt(), 2);
        QCOMPARE(ValorNomeado(Db(), QStringLiteral("SELECT NOME FROM TIPBAIXA WHERE ID = 1")).toString(), nome);
        QCOMPARE(Linhas(), 2);
    } else {
        // The block stopped at its check; the write that threw left nothing.
        QCOMPARE(erro, QStringLiteral("verificacao"));
        QVERIFY(r.valores.value(QStringLiteral("SEGUNDO")).isNull());
        QCOMPARE(Linhas(), 0);
    }
}

QTEST_MAIN(TestEscrita)
#include "test_escrita.moc"
