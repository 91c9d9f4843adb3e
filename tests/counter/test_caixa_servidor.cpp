// Two terminals on the real server racing on the cash register: terminal A
// starts an action, terminal B does its whole action in between, then A
// goes on. A must fail with the conflict message and leave the tables as B
// left them.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "counter/caixa.h"
#include "counter/formabrfec.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The environment's clock and the openings made through Acao use this day. Preparar dates its
// register 1 December, so a prepared opening is older than one made during a test.
const QDate Hoje(2026, 12, 17);

// CAIXA is the open number, 0 when closed, and NUMEDADOR the last number given: opening 1 gives
// "1|1", closing it "0|1", the next opening "2|2". Comparing the whole list also catches an extra
// control row.
QStringList Controles(QSqlDatabase db)
{
    return ApoioConsulta::Linhas(db, QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID"), {},
                                 ApoioConsulta::TextoLido);
}

// CONTDATA as "CAIXA|amount".
QStringList Aberturas(QSqlDatabase db)
{
    return ApoioConsulta::Linhas(db, QStringLiteral("SELECT CAIXA, ABERTURA FROM CONTDATA ORDER BY ID"), {},
                                 ApoioConsulta::TextoExato);
}

// "vazio", "fechado" (number 1 opened and closed), "aberto" (1 open).
void Preparar(QSqlDatabase db, const QString& situacao)
{
    // "vazio" matches neither branch and so inserts nothing; another unknown text would do the
    // same.
    if (situacao == QLatin1String("aberto"))
        DiaSalao(db).CaixaAberto(1, 1, QDate(2026, 12, 1));
    else if (situacao == QLatin1String("fechado"))
        DiaSalao(db).CaixaFechado(1, 1, QDate(2026, 12, 1));
}

// One terminal's action: "abrir" (amount given), "fechar" (the number that
// terminal last read), "reabrir" (number 1).
std::function<void()> Acao(const QString& acao, QSqlDatabase db, int valor)
{
    // The closure keeps its own QSqlDatabase handle, which still refers to the same connection, so
    // the action can run long after Acao has returned.
    if (acao == QLatin1String("abrir"))
        return [db, valor] { AbrirCaixa(Hoje, Dinheiro(valor), db); };
    if (acao == QLatin1String("fechar")) {
        // Read before the action starts, as the screen does.
        const ControleCaixa c = LerControleCaixa(db);
        // The ID and number are frozen here. When B changes the register before this closure runs
        // its write, FecharCaixa gets values that no longer match the table.
        return [db, c] { FecharCaixa(c.ID, c.Caixa, db); };
    }
    return [db] { ReabrirCaixa(1, db); };
}

// Turns an exception into its text so that a refusal can be compared like a value. An empty result
// means the action went through.
QString MensagemDaFalha(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

} // namespace

// The races need no threads: a pause hook set with DefinirPausaEscrita runs B's work inside A's
// own call, so the order is the same on every run. The last two tests put the screen in A's place.
// There the dialog answers must be queued before the click, because the click returns only after
// the whole exchange.
class TestCaixaServidor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void corrida_data();
    void corrida();
    void estadoAntigoNaoFechaDuasVezes();
    void telaPerdeACorridaDaAbertura();
    void telaFechamentoAlteradoDuranteAPergunta();

private:
    // Supplies the server, the terminals and the recorded dialogs. It is rebuilt for each test
    // function and each row of corrida, so registers start from nothing.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestCaixaServidor::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QString(), BaseTeste::Servidor);
    // A failed check in init makes Qt Test skip the test function, so a server that did not start
    // is reported with its own error and not as a lost race.
    QVERIFY2(FAmbiente->Servidor->Pronto(), qPrintable(FAmbiente->Servidor->Erro()));
}

void TestCaixaServidor::cleanup()
{
    // The hooks capture locals of the test by reference, so none may outlive it. Clearing here
    // also covers a test that left early on a failed check.
    DefinirPausaEscrita(PausaAcaoCaixa, {});
    FAmbiente.reset();
}

void TestCaixaServidor::corrida_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("acaoA");
    QTest::addColumn<QStringList>("acoesB");
    QTest::addColumn<QStringList>("controles");
    QTest::addColumn<QStringList>("aberturas");
    // What A is told; empty: MensagemCaixaAlterado. A reads what B committed
    // (read committed): an opening finds the register B opened.
    QTest::addColumn<QString>("falhaA");
    const QString aberto = QStringLiteral("O caixa ja esta aberto.");
    // A opens with 10 and B with 20, so the amount in CONTDATA tells whose opening was kept.
    QTest::newRow("abrir x abrir, tabela vazia") << "vazio" << "abrir" << QStringList{"abrir"} << QStringList{"1|1"}
                                                  << QStringList{"1|20"} << aberto;
    QTest::newRow("abrir x abrir") << "fechado" << "abrir" << QStringList{"abrir"} << QStringList{"2|2"}
                                   << QStringList{"1|1", "2|20"} << aberto;
    // Reopening brings number 1 back without a new CONTDATA row, so the openings stay at "1|1".
    QTest::newRow("abrir x reabrir") << "fechado" << "abrir" << QStringList{"reabrir"} << QStringList{"1|1"}
                                     << QStringList{"1|1"} << aberto;
    // B's opening lands after A's reopening has started, hence the conflict message. Once an
    // opening is committed beforehand, ReabrirCaixa gives a different refusal, seen in
    // estadoAntigoNaoFechaDuasVezes.
    QTest::newRow("reabrir x abrir") << "fechado" << "reabrir" << QStringList{"abrir"} << QStringList{"2|2"}
                                     << QStringList{"1|1", "2|20"} << QString();
    // B has already produced the state A wanted, yet A must still be told that the register
    // changed.
    QTest::newRow("reabrir x reabrir") << "fechado" << "reabrir" << QStringList{"reabrir"} << QStringList{"1|1"}
                                       << QStringList{"1|1"} << QString();
    QTest::newRow("fechar x fechar") << "aberto" << "fechar" << QStringList{"fechar"} << QStringList{"0|1"}
                                     << QStringList{"1|1"} << QString();
    // The register is open again when A goes on, but as number 2. A read number 1, so its closing
    // must not shut B's new register.
    QTest::newRow("fechar x fechar e abrir") << "aberto" << "fechar" << QStringList{"fechar", "abrir"}
                                             << QStringList{"2|2"} << QStringList{"1|1", "2|20"} << QString();
}

void TestCaixaServidor::corrida()
{
    QFETCH(QString, situacao);
    QFETCH(QString, acaoA);
    QFETCH(QStringList, acoesB);
    QFETCH(QStringList, controles);
    QFETCH(QStringList, aberturas);
    QFETCH(QString, falhaA);
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    QVERIFY(a.isOpen() && b.isOpen());
    Preparar(a, situacao);

    // Built after Preparar and before the hook is set: "fechar" reads the control row at this
    // point, so A holds the state from before B's work.
    const auto acaoDeA = Acao(acaoA, a, 10);
    QStringList falhasDeB;
    bool pausou = false;
    // A's transaction has begun; B does its whole work and commits.
    DefinirPausaEscrita(PausaAcaoCaixa, [&](const QSqlDatabase& db) {
        // Stays false if A never reaches the pause, so a row cannot pass without the race having
        // happened.
        pausou = db.connectionName() == QLatin1String("A");
        // Each action is built just before it runs, so B's "fechar" reads the current row.
        // Failures are only collected, since a QVERIFY in here would leave the lambda and not the
        // test.
        for (const QString& acao : acoesB)
            falhasDeB << MensagemDaFalha(Acao(acao, b, 20));
    });
    const QString falhaDeA = MensagemDaFalha(acaoDeA);
    QVERIFY(pausou);
    for (const QString& f : falhasDeB)
        QVERIFY2(f.isEmpty(), qPrintable(f));
    QCOMPARE(falhaDeA, falhaA.isEmpty() ? MensagemCaixaAlterado : falhaA);
    // The refused action must have ended its transaction, or the terminal would carry it into its
    // next operation.
    QVERIFY(!TransacaoEmAndamento(a));

    // Both terminals see the state B left, with nothing of A's.
    QCOMPARE(Controles(a), controles);
    QCOMPARE(Controles(b), controles);
    QCOMPARE(Aberturas(a), aberturas);
    QCOMPARE(Aberturas(b), aberturas);
    QCOMPARE(CaixaAtual(a), CaixaAtual(b));
}

void TestCaixaServidor::estadoAntigoNaoFechaDuasVezes()
{
    QSqlDatabase a = FAmbiente->Terminal(QStringLiteral("A"));
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    Preparar(a, QStringLiteral("aberto"));
    // Both terminals read the same open register before either closes it. No pause is needed,
    // because A's values are already old when its closing begins.
    const ControleCaixa lidoPorA = LerControleCaixa(a);
    const ControleCaixa lidoPorB = LerControleCaixa(b);
    FecharCaixa(lidoPorB.ID, lidoPorB.Caixa, b);
    QCOMPARE(MensagemDaFalha([&] { FecharCaixa(lidoPorA.ID, lidoPorA.Caixa, a); }), MensagemCaixaAlterado);
    QCOMPARE(Controles(a), QStringList{"0|1"});
    // A terminal that saw the register closed cannot reopen over B's opening.
    QCOMPARE(AbrirCaixa(Hoje, Dinheiro(5), b), 2);
    // Here A passes just the number 1 and no earlier reading, so the refusal comes from the
    // register that is open now, number 2.
    QCOMPARE(MensagemDaFalha([&] { ReabrirCaixa(1, a); }), QStringLiteral("Feche o caixa atual antes de reabrir outro."));
    QCOMPARE(MensagemDaFalha([&] { AbrirCaixa(Hoje, Dinheiro(5), a); }), QStringLiteral("O caixa ja esta aberto."));
    QCOMPARE(Controles(b), QStringList{"2|2"});
    QCOMPARE(Aberturas(b), (QStringList{"1|1", "2|5"}));
}

void TestCaixaServidor::telaPerdeACorridaDaAbertura()
{
    TLOGON logon;
    // The connection must exist before the form is built, as TFormAbrFec is given no database.
    logon.ConectarDireto(FAmbiente->Servidor->TextoBanco()); // terminal A is the program's connection
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    {
        TFormAbrFec tela;
        QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA FECHADO"));
        // Runs after the user has confirmed and A's write has begun, so the screen's question was
        // asked while the register was still closed.
        DefinirPausaEscrita(PausaAcaoCaixa, [&](const QSqlDatabase&) { AbrirCaixa(Hoje, Dinheiro(20), b); });
        dialogos.ResponderCaixa(QMessageBox::Yes);
        QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);
        // The screen offers 0,00 and B opens with 20, so the R$ 20,00 checked below can only come
        // from B's row.
        QCOMPARE(dialogos.Textos(), (QStringList{"Abrir um novo caixa com valor inicial de R$ 0,00?",
                                                 "Nao foi possivel abrir o caixa.\nO caixa ja esta aberto."}));
        QCOMPARE(dialogos.Registros().at(1).titulo, QStringLiteral("Aviso"));
        QVERIFY(!TransacaoEmAndamento());
        // The screen shows B's opening.
        QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA ABERTO"));
        QCOMPARE(tela.lblNumeroCaixa->text(), QStringLiteral("0000001"));
        QCOMPARE(tela.lblValorAbertura->text(), QStringLiteral("Valor inicial: R$ 20,00"));
        QCOMPARE(Controles(b), QStringList{"1|1"});
        QCOMPARE(Aberturas(b), QStringList{"1|20"});
    }
}

void TestCaixaServidor::telaFechamentoAlteradoDuranteAPergunta()
{
    TLOGON logon;
    logon.ConectarDireto(FAmbiente->Servidor->TextoBanco());
    QSqlDatabase b = FAmbiente->Terminal(QStringLiteral("B"));
    // The register is opened before the form is built, since the form takes its state while being
    // constructed: btnFechar is expected to be enabled with no refresh.
    Preparar(b, QStringLiteral("aberto"));
    RegistroDialogos& dialogos = *FAmbiente->Dialogos;
    {
        TFormAbrFec tela;
        QVERIFY(tela.btnFechar->isEnabled());
        // B closes 1 while A's question is on the screen.
        dialogos.Depois([&](QDialog&) {
            // B reads and closes within the dialog callback, before A's write starts. The returned
            // Yes then lets A confirm the closing of a register that is already shut.
            const ControleCaixa c = LerControleCaixa(b);
            FecharCaixa(c.ID, c.Caixa, b);
            return static_cast<int>(QMessageBox::Yes);
        });
        QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
        QCOMPARE(dialogos.Textos(), (QStringList{"Fechar o caixa 0000001?",
                                                 "Nao foi possivel fechar o caixa.\nO estado do caixa foi alterado por outro terminal."}));
        // The refusal also refreshes the screen, so the user is not left with register 1 shown as
        // open.
        QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA FECHADO"));
        QCOMPARE(Controles(b), QStringList{"0|1"});
        QCOMPARE(Aberturas(b), QStringList{"1|1"});
    }
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCaixaServidor)
#include "test_caixa_servidor.moc"
