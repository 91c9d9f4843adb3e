// The wait for the database seen from the screens: a call made slow on
// purpose (the engine loops on the clock) shows the wait window after about
// two seconds, with the step and the seconds counting, offers "Cancelar" only
// for a read the user may stop, and ends with the call's result; a read
// stopped through "Cancelar" fails with the Portuguese message and the
// connection goes on; the timers of other objects fire after the wait, the
// input to the screen under it is not delivered, a quick call shows nothing,
// and a call off the screens' thread calls the engine directly.
#include "core/banco/banco.h"
#include "core/banco/driverfirebird.h"
#include "core/banco/esperabanco.h"
#include "core/banco/etapabanco.h"
#include "core/base/erros.h"
#include "core/ui/janelaespera.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <optional>
#include <thread>

namespace {

// A read that keeps the engine busy for `ms` milliseconds before its one row
// (1): the clock is asked again for each row of a large cross join, so the
// engine cannot answer early.
QString LeituraLenta(int ms)
{
    return QStringLiteral("SELECT FIRST 1 1 FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D "
                          "WHERE DATEADD(D.RDB$SYSTEM_FLAG * 0 MILLISECOND TO CAST('NOW' AS TIMESTAMP)) "
                          "> DATEADD(%1 MILLISECOND TO CURRENT_TIMESTAMP)")
        .arg(ms);
}

// A write that loops on the clock for `ms` milliseconds, then records how
// many turns it made.
QString EscritaLenta(int ms)
{
    return QStringLiteral("EXECUTE BLOCK AS DECLARE FIM TIMESTAMP; DECLARE I INTEGER = 0; BEGIN "
                          "FIM = DATEADD(%1 MILLISECOND TO CAST('NOW' AS TIMESTAMP)); "
                          "WHILE (CAST('NOW' AS TIMESTAMP) < FIM) DO I = I + 1; "
                          "INSERT INTO T_ESPERA (VOLTAS) VALUES (:I); END")
        .arg(ms);
}

// The wait window as a test sees it, each time it shows a call.
struct Vista {
    qint64 ms;            // since the call was made
    QString titulo, mensagem, etapa, tempo;
    bool etapaVisivel, cancelar;
};

// Records what the wait window shows during its life; `acao` runs on each
// showing (with the window and the number of the showing).
class Observacao
{
public:
    explicit Observacao(std::function<void(TFormEspera&, int)> acao = {})
    {
        FRelogio.start();
        EsperaTela::Observar([this, acao](TFormEspera& j) {
            Vistas.append({FRelogio.elapsed(), j.windowTitle() + QLatin1Char('|') + j.lblTitulo->text(),
                           j.lblMensagem->text(), j.lblEtapa->text(), j.lblTempo->text(), !j.lblEtapa->isHidden(),
                           !j.btnCancelar->isHidden() && j.btnCancelar->isEnabled()});
            if (acao)
                acao(j, static_cast<int>(Vistas.size()));
        });
    }
    ~Observacao() { EsperaTela::Observar({}); }
    qint64 Decorrido() const { return FRelogio.elapsed(); }

    QList<Vista> Vistas;

private:
    QElapsedTimer FRelogio;
};

bool JanelaEsperaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormEspera*>(w))
            return true;
    return false;
}

} // namespace

class TestEsperaBanco : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void esperaMostrada_data();
    void esperaMostrada();
    void leituraCancelada();
    void chamadaDuranteAEspera();
    void timersDeOutrosDisparamDepois();
    void entradaDaTelaNaoEntregue();
    void chamadaRapidaNaoMostraNada();
    void foraDaTelaChamaDireto();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestEsperaBanco::initTestCase()
{
    FAmbiente = std::make_unique<AmbienteTeste>();
    Executar(QStringLiteral("CREATE TABLE T_ESPERA (VOLTAS INTEGER)"));
}

void TestEsperaBanco::cleanupTestCase() { FAmbiente.reset(); }

void TestEsperaBanco::esperaMostrada_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("etapa");
    QTest::addColumn<bool>("permitido");
    QTest::addColumn<bool>("emTransacao");
    QTest::addColumn<bool>("cancelar");
    const QString leitura = LeituraLenta(3500);
    QTest::newRow("leitura") << leitura << QString() << true << false << true;
    QTest::newRow("leitura numa etapa") << leitura << QStringLiteral("Gerando o relatório de vendas…") << true << false
                                        << true;
    QTest::newRow("leitura numa etapa que não se interrompe")
        << leitura << QStringLiteral("Excluindo movimentos de estoque…") << false << false << false;
    QTest::newRow("leitura numa transação de escrita") << leitura << QString() << true << true << false;
    QTest::newRow("escrita") << EscritaLenta(3500) << QStringLiteral("Atualizando o banco de dados: índice 3 de 23…")
                             << false << false << false;
}

void TestEsperaBanco::esperaMostrada()
{
    QFETCH(QString, sql);
    QFETCH(QString, etapa);
    QFETCH(bool, permitido);
    QFETCH(bool, emTransacao);
    QFETCH(bool, cancelar);
    Executar(QStringLiteral("DELETE FROM T_ESPERA"));
    std::optional<EtapaBanco> passo;
    if (!etapa.isEmpty())
        passo.emplace(etapa, permitido ? EtapaBanco::Cancelamento::Permitido : EtapaBanco::Cancelamento::Proibido);
    QSqlDatabase db = Conexao();
    if (emTransacao)
        QVERIFY(db.transaction());
    Observacao observacao;
    const bool escrita = sql.startsWith(QLatin1String("EXECUTE"));
    QVariant valor;
    if (escrita) {
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    } else {
        valor = ValorNomeado(db, sql);
    }
    const qint64 duracao = observacao.Decorrido();
    if (emTransacao)
        QVERIFY(db.commit());
    passo.reset();

    // The call's own result.
    if (escrita)
        QVERIFY(ValorUnico(QStringLiteral("SELECT MIN(VOLTAS) FROM T_ESPERA")).toInt() > 0);
    else
        QCOMPARE(valor.toInt(), 1);
    QVERIFY2(duracao >= 3400, qPrintable(QString::number(duracao)));

    // Shown after about two seconds, then once a second until the end.
    const QList<Vista>& v = observacao.Vistas;
    QVERIFY2(v.size() >= 2, qPrintable(QString::number(v.size())));
    QVERIFY2(v.first().ms >= EsperaBanco::AntesDeMostrarMs - 50, qPrintable(QString::number(v.first().ms)));
    QVERIFY2(v.first().ms < duracao, qPrintable(QString::number(v.first().ms)));
    QCOMPARE(v.first().titulo, QStringLiteral("Aguarde|Aguarde"));
    QCOMPARE(v.first().mensagem, QStringLiteral("Aguardando o banco de dados…"));
    QCOMPARE(v.first().tempo, QStringLiteral("Tempo de espera: 2 segundos"));
    QCOMPARE(v.at(1).tempo, QStringLiteral("Tempo de espera: 3 segundos"));
    QVERIFY2(v.at(1).ms >= EsperaBanco::AntesDeMostrarMs + 900, qPrintable(QString::number(v.at(1).ms)));
    for (const Vista& vista : v) {
        QCOMPARE(vista.etapa, etapa);
        QCOMPARE(vista.etapaVisivel, !etapa.isEmpty());
        QCOMPARE(vista.cancelar, cancelar);
    }
    // Gone with the call.
    QVERIFY(!JanelaEsperaAberta());
    QVERIFY(!DriverDe(db.driver())->EmTransacao());
}

void TestEsperaBanco::leituraCancelada()
{
    QSqlDatabase db = Conexao();
    // "Cancelar" pressed as the window shows.
    Observacao observacao([](TFormEspera& j, int vez) {
        if (vez == 1)
            QTest::mouseClick(j.btnCancelar, Qt::LeftButton);
    });
    QString mensagem;
    ErroBanco::Tipo tipo = ErroBanco::Tipo::Outro;
    try {
        ValorNomeado(db, LeituraLenta(20000));
        QFAIL("a leitura não foi cancelada");
    } catch (const ErroBanco& e) {
        mensagem = e.Mensagem();
        tipo = e.TipoErro();
    }
    const qint64 duracao = observacao.Decorrido();
    QCOMPARE(int(tipo), int(ErroBanco::Tipo::Cancelada));
    QVERIFY2(mensagem.startsWith(QStringLiteral("A consulta foi cancelada. Nenhum dado foi alterado.")),
             qPrintable(mensagem));
    QVERIFY2(duracao < 10000, qPrintable(QString::number(duracao)));
    QVERIFY(!observacao.Vistas.isEmpty());
    QVERIFY(observacao.Vistas.first().cancelar);
    QVERIFY(!JanelaEsperaAberta());
    // The same connection goes on: a read and a write right after.
    QCOMPARE(ValorNomeado(db, QStringLiteral("SELECT 7 FROM RDB$DATABASE")).toInt(), 7);
    ExecutarNomeadoSemLinhas(db, QStringLiteral("INSERT INTO T_ESPERA (VOLTAS) VALUES (5)"));
    QCOMPARE(ValorNomeado(db, QStringLiteral("SELECT COUNT(*) FROM T_ESPERA WHERE VOLTAS = 5")).toInt(), 1);
    QVERIFY(!DriverDe(db.driver())->EmTransacao());
}

void TestEsperaBanco::chamadaDuranteAEspera()
{
    // Something run during the wait (a repaint, a queued call) reads on the
    // same connection: it waits for the call under way, in the same window,
    // and runs after it, never beside it.
    Executar(QStringLiteral("DELETE FROM T_ESPERA"));
    QElapsedTimer relogio;
    relogio.start();
    QVariant lido;
    qint64 lidoEm = -1;
    int janelas = 0;
    Observacao observacao([&](TFormEspera&, int vez) {
        janelas = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            janelas += qobject_cast<TFormEspera*>(w) && w->isVisible() ? 1 : 0;
        if (vez != 1)
            return;
        lido = ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM T_ESPERA"));
        lidoEm = relogio.elapsed();
    });
    QSqlQuery q(Conexao());
    QVERIFY2(q.exec(EscritaLenta(3000)), qPrintable(q.lastError().text()));
    const qint64 fim = relogio.elapsed();
    QVERIFY2(lidoEm >= 3000 && lidoEm <= fim, qPrintable(QStringLiteral("%1 %2").arg(lidoEm).arg(fim)));
    // The write had committed when the read ran.
    QCOMPARE(lido.toInt(), 1);
    QCOMPARE(janelas, 1);
    QVERIFY(!JanelaEsperaAberta());
}

void TestEsperaBanco::timersDeOutrosDisparamDepois()
{
    QElapsedTimer relogio;
    relogio.start();
    qint64 fimChamada = -1, simples = -1, repetido = -1, avulso = -1;
    // A single-shot timer, a repeating one and a bare QObject timer, all due
    // during the call.
    QTimer unico;
    unico.setSingleShot(true);
    connect(&unico, &QTimer::timeout, this, [&] { simples = relogio.elapsed(); });
    unico.start(300);
    QTimer periodico;
    connect(&periodico, &QTimer::timeout, this, [&] {
        if (repetido < 0)
            repetido = relogio.elapsed();
    });
    periodico.start(700);
    QTimer::singleShot(500, this, [&] { avulso = relogio.elapsed(); });
    Observacao observacao;
    QSqlQuery q(Conexao());
    QVERIFY2(q.exec(EscritaLenta(3000)), qPrintable(q.lastError().text()));
    fimChamada = relogio.elapsed();
    QVERIFY(!observacao.Vistas.isEmpty());
    // None fired during the wait; each fires soon after it.
    QCOMPARE(simples, -1);
    QCOMPARE(repetido, -1);
    QCOMPARE(avulso, -1);
    QTRY_VERIFY_WITH_TIMEOUT(simples >= 0 && repetido >= 0 && avulso >= 0, 3000);
    QVERIFY(simples >= fimChamada && avulso >= fimChamada && repetido >= fimChamada);
    QVERIFY2(simples - fimChamada < 500 && avulso - fimChamada < 500,
             qPrintable(QStringLiteral("%1 %2 %3").arg(fimChamada).arg(simples).arg(avulso)));
    QVERIFY(!unico.isActive());
}

void TestEsperaBanco::entradaDaTelaNaoEntregue()
{
    QWidget tela;
    auto* layout = new QVBoxLayout(&tela);
    auto* edicao = new QLineEdit(&tela);
    auto* botao = new QPushButton(QStringLiteral("Gravar"), &tela);
    layout->addWidget(edicao);
    layout->addWidget(botao);
    int cliques = 0, edicoesTerminadas = 0;
    connect(botao, &QPushButton::clicked, this, [&] { ++cliques; });
    connect(edicao, &QLineEdit::editingFinished, this, [&] { ++edicoesTerminadas; });
    tela.show();
    QApplication::setActiveWindow(&tela);
    edicao->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    QTest::keyClicks(edicao, QStringLiteral("ab"));

    // During the wait the user types, clicks and closes the screen: the
    // input comes as the window system hands it over, through the window.
    QWindow* janela = tela.windowHandle();
    const QPoint noBotao = botao->mapTo(&tela, botao->rect().center());
    bool fechou = true;
    Observacao observacao([&](TFormEspera&, int vez) {
        if (vez != 1)
            return;
        for (char c : {'x', 'y', 'z'})
            QTest::keyClick(janela, c);
        QTest::keyClick(janela, Qt::Key_Return);
        QTest::mouseClick(janela, Qt::LeftButton, {}, noBotao);
        // The window's close button.
        fechou = janela->close();
    });
    QCOMPARE(ValorNomeado(Conexao(), LeituraLenta(2500)).toInt(), 1);
    QVERIFY(!observacao.Vistas.isEmpty());
    QCOMPARE(edicao->text(), QStringLiteral("ab"));
    QCOMPARE(cliques, 0);
    QVERIFY(!fechou);
    QVERIFY(tela.isVisible());
    // The screen kept the focus through the wait, and takes input again.
    QCOMPARE(edicoesTerminadas, 0);
    QTRY_COMPARE(QApplication::focusWidget(), edicao);
    QTest::keyClick(janela, 'c');
    QTest::mouseClick(janela, Qt::LeftButton, {}, noBotao);
    QCOMPARE(edicao->text(), QStringLiteral("abc"));
    QCOMPARE(cliques, 1);
}

void TestEsperaBanco::chamadaRapidaNaoMostraNada()
{
    Observacao observacao;
    for (int i = 0; i < 20; ++i)
        QCOMPARE(ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS")).toInt() > 0, true);
    QVERIFY(observacao.Vistas.isEmpty());
    QVERIFY(!JanelaEsperaAberta());
}

void TestEsperaBanco::foraDaTelaChamaDireto()
{
    // Another thread, its own connection: the screens' wait is not involved.
    const QString banco = FAmbiente->Banco->CaminhoBanco();
    Observacao observacao;
    QVariant valor;
    bool ativa = true;
    std::thread outra([&] {
        ativa = EsperaBanco::Ativa();
        {
            QSqlDatabase db = AbrirTerminal(QStringLiteral("outra_thread"), banco);
            valor = ValorNomeado(db, LeituraLenta(2500));
        }
        FecharTerminal(QStringLiteral("outra_thread"));
    });
    outra.join();
    QVERIFY(!ativa);
    QCOMPARE(valor.toInt(), 1);
    QVERIFY(observacao.Vistas.isEmpty());
    // The screens' thread itself goes through the wait.
    QVERIFY(EsperaBanco::Ativa());
}

QTEST_MAIN(TestEsperaBanco)
#include "test_esperabanco.moc"
