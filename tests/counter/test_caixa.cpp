// The cash register: the rules of opening, closing and reopening checked on
// the two tables, the control screen driven by typing and clicking, and the
// cash number picker.
#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/base/sessao.h"
#include "counter/caixa.h"
#include "counter/formabrfec.h"
#include "core/cadastro/formvercaixa.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/transacaoaberta.h"

#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// init() sets the environment's clock to this day at 10:00, so it is the date a closed register
// offers for a new opening. It falls after the December days Preparar() writes, which keeps
// prepared openings apart from those made by a test.
const QDate Hoje(2026, 12, 17);

// CONTCAIXA as "CAIXA|NUMEDADOR", oldest row first.
QStringList Controles(QSqlDatabase db = Conexao())
{
    // A null column comes back as the text "null", so a closed control row with an empty NUMEDADOR
    // reads "0|null". The order by ID makes the last entry the newest control row.
    return ApoioConsulta::Linhas(db, QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID"), {},
                                 ApoioConsulta::TextoLido);
}

// CONTDATA as "CAIXA|dd/MM/yyyy|amount", oldest row first.
QStringList Aberturas(QSqlDatabase db = Conexao())
{
    // Amounts keep four decimals in this form: an opening of 100,25 on 16/12/2026 reads
    // "1|16/12/2026|100.2500".
    return ApoioConsulta::Linhas(db, QStringLiteral("SELECT CAIXA, DATA, ABERTURA FROM CONTDATA ORDER BY ID"), {},
                                 ApoioConsulta::TextoLido);
}

// Snapshot of both tables for before and after comparisons. The "--" keeps control rows from being
// taken for opening rows, and two empty tables give a list holding nothing but "--".
QStringList Tabelas() { return Controles() + QStringList{QStringLiteral("--")} + Aberturas(); }

// Writes a control row straight into the table, past the rules of AbrirCaixa(), so tests can build
// a null CAIXA, a null NUMEDADOR or several rows. The ID comes from the generator, so a later call
// gives a newer row.
void Controle(const QVariant& caixa, const QVariant& numerador)
{
    Executar(QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (GEN_ID(CONTCAIXA, 1), ?, ?)"),
             {caixa, numerador});
}

// Writes an opening row without touching CONTCAIXA, so the history can exist without a control row
// that agrees with it.
void Abertura(int caixa, const QDate& data, const QString& valor)
{
    Executar(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), ?, ?, ?)"),
             {caixa, data, Dinheiro::DeTexto(valor).ParaVariant()});
}

// Adds a ticket for the table. A null or 0 status counts as open in the tests below, and 1 counts
// as paid.
void Atendimento(int mesa, const QVariant& status) { DiaSalao().Comanda(mesa, {}, {}, status); }

// ESTFIC rows are numbered from this counter instead of a generator. init() puts it back to 0
// along with the new environment, so the first movement of a test has ID 1.
int g_idEstfic = 0;
// Adds one movement for the picker, which groups by register and date. A null or 0 caixa is
// accepted here on purpose, because the picker must leave those rows out.
void Movimento(const QVariant& caixa, const QDate& data)
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, CAIXA) VALUES (?, '1', ?, 1, ?)"),
             {++g_idEstfic, data, caixa});
}

// A situation of the tables: "vazio", "fechado k" (k openings 1..k, closed),
// "aberto k" (k openings, k open).
void Preparar(const QString& situacao)
{
    // The first word picks the state and the second is the count k; "vazio" has no count and
    // leaves both tables untouched.
    const QStringList partes = situacao.split(QLatin1Char(' '));
    if (partes.first() == QLatin1String("vazio"))
        return;
    const int k = partes.value(1).toInt();
    DiaSalao dia;
    // Number i is opened with i * 10 on day i of December, so number, date and amount can be
    // checked against each other. With "aberto 3", 1 and 2 are opened and closed, and 3 stays open
    // with 30,00 since 03/12/2026. k must not exceed 31, the last valid day.
    for (int i = 1; i <= k; ++i) {
        if (i == k && partes.first() == QLatin1String("aberto"))
            dia.CaixaAberto(i, i * 10, QDate(2026, 12, i));
        else
            dia.CaixaFechado(i, i * 10, QDate(2026, 12, i));
    }
}

// Runs the action and gives the message of what it threw. If nothing is thrown the result is
// empty, so comparing it with an expected message also fails when the action wrongly succeeds.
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

// QtTest runs each private slot as a test, and init() and cleanup() run around every data row, not
// just once per slot. A slot named with _data fills the table that the slot of the same name reads
// with QFETCH.
class TestCaixa : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Rules without widgets.
    void caixaAtual_data();
    void caixaAtual();
    void lerValorAbertura_data();
    void lerValorAbertura();
    void abrirFecharReabrirEmSequencia();
    void reabrirAntigoEProximaAberturaSegueOMaior();
    void numeradorVazioNaoRepeteNumero();
    void recusasNaoAlteramAsTabelas_data();
    void recusasNaoAlteramAsTabelas();
    void falhaNoBancoDesfazAAcaoInteira();
    void acaoDentroDeTransacaoEmAndamento();
    void falhaDentroDeTransacaoEmAndamentoDesfazSoAAcao();
    void pausaRodaUmaVezDentroDaTransacao();

    // The screen.
    void telaMostraOEstado_data();
    void telaMostraOEstado();
    void anelDeStatusMudaDeCor();
    void abrirPelaTela_data();
    void abrirPelaTela();
    void abrirRespondendoNaoNaoGrava();
    void valorInvalidoRecusado_data();
    void valorInvalidoRecusado();
    void teclasDosCampos();
    void fecharComAtendimentosAbertos();
    void fecharQuandoOutroTerminalJaFechou();
    void fecharAlteradoDuranteAPergunta();
    void reabrirPelaTelaEProximaAbertura();
    void reabrirRecusas_data();
    void reabrirRecusas();
    void reabrirComCaixaAbertoEmOutroTerminal();
    void abrirComCaixaAbertoEmOutroTerminal();
    void abrirComFalhaNoBanco();
    void focoAoMostrar_data();
    void focoAoMostrar();
    void botaoFecharEExecutar();
    void semModuloDeConexao();

    // The picker.
    void seletorSemMovimentos();
    void seletorListaEFiltra();
    void seletorEscolha_data();
    void seletorEscolha();
    void seletorAtualiza();
    void seletorLimitaA200Grupos();

private:
    RegistroDialogos::Passo Responder(QMessageBox::StandardButton botao);

    // Owns the database and the dialog recorder of the running test; init() builds it anew and
    // cleanup() drops it.
    std::unique_ptr<AmbienteTeste> FAmbiente;
    RegistroDialogos* FDialogos = nullptr; // the environment's recorder
    // Set by the steps made by Responder() and checked in cleanup(), so a test that answers
    // through those steps gets the check without asking for it.
    bool FTransacaoDuranteDialogo = false;
};

void TestCaixa::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)));
    // Borrowed from the environment, so the pointer is good from here until cleanup() resets
    // FAmbiente.
    FDialogos = FAmbiente->Dialogos.get();
    FTransacaoDuranteDialogo = false;
    g_idEstfic = 0;
}

void TestCaixa::cleanup()
{
    // The hook is cleared before the check because QVERIFY2 returns from the function when it
    // fails. A hook left behind would refer to local variables of a test that has already ended.
    DefinirPausaEscrita(PausaAcaoCaixa, {});
    // A dialog waits for a person, and a transaction kept open that long could hold up other
    // terminals. The check sits here because a dialog step has to return a number, which QVERIFY
    // cannot do.
    QVERIFY2(!FTransacaoDuranteDialogo, "a transaction stayed open while a dialog was shown");
    FAmbiente.reset();
}

// Answers a message box, noting whether a transaction was open meanwhile.
RegistroDialogos::Passo TestCaixa::Responder(QMessageBox::StandardButton botao)
{
    // The returned number stands for the button pressed. The step captures this, so it must run
    // while the test object lives, and botao is copied because the caller's argument is gone by
    // then.
    return [this, botao](QDialog&) {
        // The flag is only ever raised here, never lowered, so a later dialog shown without a
        // transaction does not hide an earlier one shown with it.
        if (TransacaoEmAndamento(Conexao()))
            FTransacaoDuranteDialogo = true;
        return static_cast<int>(botao);
    };
}

// ---------------------------------------------------------------- rules

void TestCaixa::caixaAtual_data()
{
    QTest::addColumn<QVariantList>("caixas"); // CAIXA of each control row, oldest first
    QTest::addColumn<int>("esperado");
    QTest::newRow("sem linha") << QVariantList{} << 0;
    // A control row whose CAIXA is null counts as closed, the same as 0.
    QTest::newRow("caixa nulo") << QVariantList{QVariant()} << 0;
    QTest::newRow("aberto") << QVariantList{7} << 7;
    // The newest row decides: an older row still says 7, but the last one holds 0, so no register
    // is open.
    QTest::newRow("linha mais nova fechada") << QVariantList{7, 0} << 0;
    QTest::newRow("linha mais nova aberta") << QVariantList{0, 4} << 4;
}

void TestCaixa::caixaAtual()
{
    QFETCH(QVariantList, caixas);
    QFETCH(int, esperado);
    // Rows are inserted in list order and so get rising IDs. The same value goes into both
    // columns, since just CAIXA matters to this test.
    for (const QVariant& c : caixas)
        Controle(c, c);
    QCOMPARE(CaixaAtual(), esperado);
}

void TestCaixa::lerValorAbertura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("valor");
    QTest::newRow("zero formatado") << "0,00" << true << "0.0000";
    QTest::newRow("inteiro") << "150" << true << "150.0000";
    // Blanks around the number are ignored and the comma is the decimal sign, so " 150,5 " gives
    // 150.5000.
    QTest::newRow("virgula") << " 150,5 " << true << "150.5000";
    QTest::newRow("so decimais") << ",75" << true << "0.7500";
    // The reading accepts a negative amount; it is AbrirCaixa() and the screen that refuse it, as
    // the tests further down show.
    QTest::newRow("negativo") << "-5" << true << "-5.0000";
    QTest::newRow("vazio") << "" << false << "";
    QTest::newRow("duas virgulas") << "1,2,3" << false << "";
    // A single dot without a comma is taken as the decimal sign. When a comma is present, as in
    // "1.234,56", the dot is a thousands mark and is dropped.
    QTest::newRow("ponto") << "1.5" << true << "1.5000";
    QTest::newRow("milhar como mostrado") << "1.234,56" << true << "1234.5600";
    // Several dots and no comma fit neither reading, so the text is refused instead of becoming
    // 1234567.
    QTest::newRow("pontos de milhar sem decimais") << "1.234.567" << false << "";
    QTest::newRow("letras") << "12a" << false << "";
    QTest::newRow("so virgula") << "," << false << "";
    // Twenty digits are more than the conversion takes. Fourteen digits still convert, and the
    // screen then refuses them by the limit, as in valorInvalidoRecusado.
    QTest::newRow("grande demais") << "99999999999999999999" << false << "";
}

void TestCaixa::lerValorAbertura()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, valor);
    Dinheiro lido;
    // When the text is refused the amount is not compared, because the content of lido means
    // nothing in that case.
    QCOMPARE(LerValorAbertura(texto, lido), valido);
    if (valido)
        QCOMPARE(lido.ParaTexto(), valor);
}

// Walks one register through the whole cycle, checking both tables after the steps, so a rule that
// works alone but breaks the next step shows up here.
void TestCaixa::abrirFecharReabrirEmSequencia()
{
    // Empty table: the control row is created and number 1 opened.
    QCOMPARE(AbrirCaixa(QDate(2026, 12, 16), Dinheiro::DeTexto(u"100.25")), 1);
    QCOMPARE(Controles(), QStringList{"1|1"});
    QCOMPARE(Aberturas(), QStringList{"1|16/12/2026|100.2500"});
    QCOMPARE(CaixaAtual(), 1);

    ControleCaixa c = LerControleCaixa();
    QVERIFY(c.Encontrado);
    // Closing names the control row and the number believed to be open, so it can be refused if
    // either no longer matches. It sets CAIXA to 0 and leaves NUMEDADOR at 1, which is what lets
    // the next opening be number 2.
    FecharCaixa(c.ID, c.Caixa);
    QCOMPARE(Controles(), QStringList{"0|1"});
    QCOMPARE(Aberturas().size(), 1);
    QCOMPARE(CaixaAtual(), 0);

    ReabrirCaixa(1);
    QCOMPARE(Controles(), QStringList{"1|1"});
    QCOMPARE(Aberturas().size(), 1); // a reopening writes no opening row

    // The control row is read again after the reopening, so the close works with the current row
    // and not with the copy from before.
    c = LerControleCaixa();
    FecharCaixa(c.ID, 1);
    // A default Dinheiro is zero, and opening with zero is allowed; the opening row is still
    // written, with 0.0000.
    QCOMPARE(AbrirCaixa(Hoje, Dinheiro()), 2);
    QCOMPARE(Controles(), QStringList{"2|2"});
    QCOMPARE(Aberturas(), (QStringList{"1|16/12/2026|100.2500", "2|17/12/2026|0.0000"}));
    const AberturaCaixa a = UltimaAbertura(2);
    QVERIFY(a.Encontrada);
    QCOMPARE(a.Data, Hoje);
    QVERIFY(a.Valor.EhZero());
}

// Reopening an old number must not pull the numbering back, or the next opening would issue a
// number that already has a history.
void TestCaixa::reabrirAntigoEProximaAberturaSegueOMaior()
{
    Preparar(QStringLiteral("aberto 7"));
    const ControleCaixa c = LerControleCaixa();
    FecharCaixa(c.ID, 7);
    ReabrirCaixa(3);
    QCOMPARE(CaixaAtual(), 3);
    // Only CAIXA goes to 3; NUMEDADOR keeps 7, the highest number issued so far.
    QCOMPARE(Controles(), QStringList{"3|7"});
    // The opening is looked up by the number that is open, so it gives register 3 with its
    // 03/12/2026 and 30,00, not the newest row of the table, which belongs to 7.
    const AberturaCaixa a = UltimaAbertura(CaixaAtual());
    QCOMPARE(a.Data, QDate(2026, 12, 3));
    QCOMPARE(a.Valor, Dinheiro(30));
    FecharCaixa(c.ID, 3);
    // The new number is 7 + 1 = 8. Counting from the register just closed would give 3 + 1 = 4,
    // which already exists.
    QCOMPARE(AbrirCaixa(Hoje, Dinheiro(5)), 8);
    QCOMPARE(Controles(), QStringList{"8|8"});
}

void TestCaixa::numeradorVazioNaoRepeteNumero()
{
    // A control row of an older version: NUMEDADOR empty while 7 is open.
    for (int i = 1; i <= 7; ++i)
        Abertura(i, QDate(2026, 12, i), QStringLiteral("10"));
    Controle(7, QVariant());
    ControleCaixa c = LerControleCaixa();
    // The empty NUMEDADOR is reported as 7 while 7 is open, although the column itself stays null.
    QCOMPARE(c.Numerador, 7);
    FecharCaixa(c.ID, 7);
    // Closing does not fill in NUMEDADOR, so after this the control row holds no trace of number
    // 7.
    QCOMPARE(Controles(), QStringList{"0|null"});
    // With CAIXA at 0 and NUMEDADOR null, the 7 can only come from the opening rows in CONTDATA.
    QCOMPARE(MaiorCaixaEmitido(), 7);
    // Reading the empty NUMEDADOR as CAIXA (now 0) would issue number 1 again.
    QCOMPARE(AbrirCaixa(Hoje, Dinheiro(1)), 8);
    QCOMPARE(Controles(), QStringList{"8|8"});
}

void TestCaixa::recusasNaoAlteramAsTabelas_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("argumento"); // amount to open, number to close or reopen
    QTest::addColumn<QString>("mensagem");
    // One message serves the three cases where the number to close is not the one open now:
    // already closed, another number open, or no control row at all.
    const QString alterado = MensagemCaixaAlterado;
    QTest::newRow("abrir com caixa aberto") << "aberto 5" << "abrir" << 0 << "O caixa ja esta aberto.";
    // The value is checked before anything is written, and a negative one gets the same message as
    // a text that does not convert.
    QTest::newRow("abrir valor negativo") << "fechado 2" << "abrir" << -1 << "Informe um valor inicial valido.";
    QTest::newRow("abrir acima do limite") << "fechado 2" << "abrir" << 1000000000
                                           << "Valor acima do limite permitido (999.999.999,99).";
    // The closed control row itself holds 0, so a plain comparison of numbers would match. Number
    // 0 therefore needs its own refusal.
    QTest::newRow("fechar sem numero") << "fechado 2" << "fechar" << 0 << "O caixa ja esta fechado.";
    QTest::newRow("fechar ja fechado") << "fechado 5" << "fechar" << 5 << alterado;
    QTest::newRow("fechar outro numero") << "aberto 6" << "fechar" << 5 << alterado;
    QTest::newRow("fechar tabela vazia") << "vazio" << "fechar" << 1 << alterado;
    // Number 3 does have a history here, so the refusal comes from register 5 being open and not
    // from the number asked for.
    QTest::newRow("reabrir com caixa aberto") << "aberto 5" << "reabrir" << 3 << "Feche o caixa atual antes de reabrir outro.";
    QTest::newRow("reabrir zero") << "fechado 5" << "reabrir" << 0 << "Informe o numero do caixa que deseja reabrir.";
    QTest::newRow("reabrir sem historico") << "fechado 5" << "reabrir" << 9 << "Nao existe historico de abertura para esse caixa.";
    QTest::newRow("reabrir tabela vazia") << "vazio" << "reabrir" << 1 << "Nao existe historico de abertura para esse caixa.";
}

// Runs one refused action and checks three things: the exact message, both tables unchanged, and
// no transaction left open.
void TestCaixa::recusasNaoAlteramAsTabelas()
{
    QFETCH(QString, situacao);
    QFETCH(QString, acao);
    QFETCH(int, argumento);
    QFETCH(QString, mensagem);
    Preparar(situacao);
    const QStringList antes = Tabelas();
    // For "vazio" there is no control row to take an ID from, so at least 1 is passed and the
    // refusal has to come from the missing row.
    const int controleID = qMax(1, LerControleCaixa().ID);
    const QString falha = MensagemDaFalha([&] {
        if (acao == QLatin1String("abrir"))
            AbrirCaixa(Hoje, Dinheiro(argumento));
        else if (acao == QLatin1String("fechar"))
            FecharCaixa(controleID, argumento);
        else
            ReabrirCaixa(argumento);
    });
    QCOMPARE(falha, mensagem);
    QCOMPARE(Tabelas(), antes);
    // A refusal has to end the transaction the action began; one left open would make the next
    // action run inside it.
    QVERIFY(!TransacaoEmAndamento());
}

void TestCaixa::falhaNoBancoDesfazAAcaoInteira()
{
    // The opening row is refused after the control row was already changed.
    Executar(QStringLiteral("ALTER TABLE CONTDATA ADD CONSTRAINT CK_TESTE_ABERTURA CHECK (ABERTURA < 1000)"));
    // The two situations take different paths: with an empty table the action creates the control
    // row, and after "fechado 2" it changes the existing one. Both changes must be undone.
    for (const QString& situacao : {QStringLiteral("vazio"), QStringLiteral("fechado 2")}) {
        // Both turns of the loop share one database, since init() does not run between them, so
        // the rows of the first must go before the second is prepared.
        Executar(QStringLiteral("DELETE FROM CONTDATA"));
        Executar(QStringLiteral("DELETE FROM CONTCAIXA"));
        Preparar(situacao);
        const QStringList antes = Tabelas();
        bool banco = false;
        try {
            AbrirCaixa(Hoje, Dinheiro(5000));
        } catch (const ErroBanco& e) {
            // A broken constraint must be reported as an ordinary database error, not as a
            // conflict with another terminal.
            banco = !e.Conflito();
        }
        QVERIFY2(banco, qPrintable(situacao));
        QCOMPARE(Tabelas(), antes);
        // The same call with an accepted amount shows that nothing was left behind: the number is
        // 1 for the empty table and 2 + 1 = 3 after "fechado 2". A control row left at 3 would
        // refuse it as already open.
        QCOMPARE(AbrirCaixa(Hoje, Dinheiro(50)), situacao == QLatin1String("vazio") ? 1 : 3);
    }
}

// The actions can be part of a larger transaction. They then leave the end of it to the caller,
// who may throw away or keep everything together.
void TestCaixa::acaoDentroDeTransacaoEmAndamento()
{
    Preparar(QStringLiteral("fechado 2"));
    DentroDeTransacao(Conexao(), [&](const TransacaoAberta& externa) {
        // Makes sure the block began the transaction itself; otherwise leaving it would not roll
        // anything back and the checks after it would mean nothing.
        QVERIFY(externa.Propria());
        QCOMPARE(AbrirCaixa(Hoje, Dinheiro(10)), 3);
        // The action neither committed nor ended the transaction.
        QVERIFY(TransacaoEmAndamento());
        QCOMPARE(CaixaAtual(), 3);
        // Leaving without committing rolls everything back.
    });
    // Number 3 was visible inside the block and is gone now, so the state is that of "fechado 2"
    // again.
    QCOMPARE(Controles(), QStringList{"0|2"});
    QCOMPARE(Aberturas().size(), 2);
    // This form commits when the block is left, so three actions in a row are kept as one unit.
    DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
        const ControleCaixa c = LerControleCaixa();
        ReabrirCaixa(1);
        FecharCaixa(c.ID, 1);
        QCOMPARE(AbrirCaixa(Hoje, Dinheiro(10)), 3);
    });
    QCOMPARE(Controles(), QStringList{"3|3"});
    // Two openings from the preparation plus the new number 3; reopening 1 added no row.
    QCOMPARE(Aberturas().size(), 3);
}

// When the caller already has a transaction, a failed action must undo its own writes and nothing
// else, and the caller must be able to carry on and commit.
void TestCaixa::falhaDentroDeTransacaoEmAndamentoDesfazSoAAcao()
{
    Executar(QStringLiteral("ALTER TABLE CONTDATA ADD CONSTRAINT CK_TESTE_ABERTURA CHECK (ABERTURA < 1000)"));
    DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
        Atendimento(10, 0); // the caller's own work
        bool falhou = false;
        try {
            AbrirCaixa(Hoje, Dinheiro(5000));
        } catch (const ErroBanco&) {
            // The error is caught inside the block, so the block ends normally and still commits
            // the ticket.
            falhou = true;
        }
        QVERIFY(falhou);
        // The failure did not end the caller's transaction; without this, the ticket written
        // before it would be lost or committed too early.
        QVERIFY(TransacaoEmAndamento());
        // The action's control row and update are gone, the caller's row stays.
        QCOMPARE(Controles(), QStringList{});
        QCOMPARE(ContarAtendimentosAbertos(), 1);
    });
    // The same checks after the commit, to show that the undone writes do not come back with it.
    QCOMPARE(Controles(), QStringList{});
    QCOMPARE(Aberturas(), QStringList{});
    QCOMPARE(ContarAtendimentosAbertos(), 1);
}

// The hook lets a test step in between the writes of an action. It is used up by the first action
// that reaches it.
void TestCaixa::pausaRodaUmaVezDentroDaTransacao()
{
    int vezes = 0;
    bool emTransacao = false;
    // The hook receives the connection the action works on, so the question about the transaction
    // is put to that same connection. The captured locals are by reference, which is why cleanup()
    // removes the hook.
    DefinirPausaEscrita(PausaAcaoCaixa, [&](const QSqlDatabase& db) {
        ++vezes;
        emTransacao = TransacaoEmAndamento(db);
    });
    QCOMPARE(AbrirCaixa(Hoje, Dinheiro(1)), 1);
    const ControleCaixa c = LerControleCaixa();
    FecharCaixa(c.ID, 1);
    // Two actions ran after the hook was set, AbrirCaixa() and FecharCaixa(), yet the count is 1:
    // the first one consumed it.
    QCOMPARE(vezes, 1);
    QVERIFY(emTransacao);
}

// ---------------------------------------------------------------- screen

void TestCaixa::telaMostraOEstado_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<int>("atendimentos");
    QTest::addColumn<QString>("situacaoTexto");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("pendencias");
    QTest::addColumn<QString>("corPendencias");
    // An empty table gives dashes for the number, no amount line at all and a green ticket line.
    QTest::newRow("tabela vazia") << "vazio" << 0 << "CAIXA FECHADO" << "-------" << "Nenhuma abertura registrada" << ""
                                  << "Nenhum atendimento pendente" << "#4aa657";
    // Number 7 is shown padded to seven digits, with its opening of 7 * 10 = 70,00 on day 7. Open
    // tickets turn the line orange.
    QTest::newRow("aberto com atendimentos") << "aberto 7" << 2 << "CAIXA ABERTO" << "0000007" << "Abertura em 07/12/2026"
                                             << "Valor inicial: R$ 70,00" << "2 atendimento(s) em aberto" << "#e6784b";
    // A closed register has no number to show, but the last opening stays visible: number 3, with
    // 30,00 on 03/12/2026.
    QTest::newRow("fechado mostra a ultima abertura") << "fechado 3" << 0 << "CAIXA FECHADO" << "-------"
                                                      << "Abertura em 03/12/2026" << "Valor inicial: R$ 30,00"
                                                      << "Nenhum atendimento pendente" << "#4aa657";
}

void TestCaixa::telaMostraOEstado()
{
    QFETCH(QString, situacao);
    QFETCH(int, atendimentos);
    QFETCH(QString, situacaoTexto);
    QFETCH(QString, numero);
    QFETCH(QString, ultima);
    QFETCH(QString, valor);
    QFETCH(QString, pendencias);
    QFETCH(QString, corPendencias);
    Preparar(situacao);
    // The first ticket gets a null status and the rest get 0, so both forms of an open ticket are
    // in the count.
    for (int i = 1; i <= atendimentos; ++i)
        Atendimento(i, i == 1 ? QVariant() : QVariant(0));
    Atendimento(99, 1); // a ticket already paid does not count
    // The operator has to be set before the screen is built. The blanks around the name check that
    // the label trims it.
    OperadorAtual = QStringLiteral("  MARIA ");

    // The screen is never shown in this test, so what the labels hold was loaded by the
    // constructor alone.
    TFormAbrFec tela;
    QCOMPARE(tela.windowTitle(), QStringLiteral("Controle de abertura e fechamento do caixa"));
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Controle de caixa"));
    QCOMPARE(tela.lblSubtitulo->text(), QStringLiteral("Abertura, fechamento e reabertura em uma tela simples e segura"));
    QCOMPARE(tela.lblOperador->text(), QStringLiteral("Operador conectado: MARIA"));
    // The locked opening fields show the open register's own opening; a
    // closed one offers a new opening (today, 0,00).
    const bool abertoAgora = situacaoTexto == QLatin1String("CAIXA ABERTO");
    QCOMPARE(tela.dtAbertura->date(), abertoAgora ? QDate(2026, 12, 7) : Hoje);
    QCOMPARE(tela.edValor->text(), abertoAgora ? QStringLiteral("70,00") : QStringLiteral("0,00"));
    QCOMPARE(tela.lblSituacao->text(), situacaoTexto);
    QCOMPARE(tela.lblNumeroCaixa->text(), numero);
    QCOMPARE(tela.lblUltimaAbertura->text(), ultima);
    QCOMPARE(tela.lblValorAbertura->text(), valor);
    QCOMPARE(tela.lblPendencias->text(), pendencias);
    // The colour is looked for as text in the style sheet, so the hex digits must match in lower
    // case as well.
    QVERIFY(tela.lblPendencias->styleSheet().contains(corPendencias));
    const bool aberto = situacaoTexto == QLatin1String("CAIXA ABERTO");
    QVERIFY(tela.lblSituacao->styleSheet().contains(aberto ? QLatin1String("#4aa657") : QLatin1String("#ce4d4d")));
    // Opening, reopening and their fields are enabled exactly when closing is not, so the screen
    // offers no action that the state would refuse.
    QCOMPARE(tela.btnAbrir->isEnabled(), !aberto);
    QCOMPARE(tela.btnReabrir->isEnabled(), !aberto);
    QCOMPARE(tela.dtAbertura->isEnabled(), !aberto);
    QCOMPARE(tela.edValor->isEnabled(), !aberto);
    QCOMPARE(tela.edNumeroCaixa->isEnabled(), !aberto);
    QCOMPARE(tela.btnFechar->isEnabled(), aberto);
    // An empty table and a closed control row both show as closed; this flag is what tells them
    // apart.
    QCOMPARE(tela.ControleEncontrado(), situacao != QLatin1String("vazio"));
    QCOMPARE(tela.AtendimentosAbertos(), atendimentos);
    // Loading the state must not raise a message box, whatever the state is.
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestCaixa::anelDeStatusMudaDeCor()
{
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // Reads the colour from the painted widget, since the ring is drawn and has no text to
    // compare. The point is on the middle column, 15 pixels from the top, where the ring is
    // expected to pass; moving or resizing the ring means changing it.
    auto corNoAnel = [&] {
        const QImage img = tela.pbStatus->grab().toImage();
        return QColor(img.pixel(img.width() / 2, 15));
    };
    QCOMPARE(corNoAnel(), QColor(QStringLiteral("#CE4D4D")));
    // The register is opened behind the screen's back, so the ring changes only after Recarregar()
    // reads the tables again.
    AbrirCaixa(Hoje, Dinheiro());
    tela.Recarregar();
    QCOMPARE(corNoAnel(), QColor(QStringLiteral("#4AA657")));
}

void TestCaixa::abrirPelaTela_data()
{
    QTest::addColumn<bool>("comEnter");
    QTest::newRow("botao") << false;
    QTest::newRow("enter no valor") << true;
}

// Enter in the amount box must do the same as the button, with the same question, message and
// rows.
void TestCaixa::abrirPelaTela()
{
    QFETCH(bool, comEnter);
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.dtAbertura->setDate(QDate(2026, 12, 16));
    tela.edValor->setFocus();
    // Selects the "0,00" offered by the screen, so the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(tela.edValor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tela.edValor, QStringLiteral("150.5"));
    QCOMPARE(tela.edValor->text(), QStringLiteral("150.5"));
    // The answers are queued before the click because the click does not return until the dialogs
    // are done. They are used in order: Yes for the question, then Ok for the success message.
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    if (comEnter)
        QTest::keyClick(tela.edValor, Qt::Key_Return);
    else
        QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);

    // The typed "150.5" is already shown as 150,50 in the question, so the operator confirms the
    // amount that will be saved.
    QCOMPARE(FDialogos->Textos(), (QStringList{"Abrir um novo caixa com valor inicial de R$ 150,50?",
                                               "Caixa 0000001 aberto com sucesso."}));
    QCOMPARE(FDialogos->Registros().at(0).titulo, QStringLiteral("Confirmação"));
    QCOMPARE(FDialogos->Registros().at(1).titulo, QStringLiteral("Informação"));
    QCOMPARE(Controles(), QStringList{"1|1"});
    // The date is the one set on the screen, 16/12, and not the current day.
    QCOMPARE(Aberturas(), QStringList{"1|16/12/2026|150.5000"});
    QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA ABERTO"));
    QCOMPARE(tela.lblNumeroCaixa->text(), QStringLiteral("0000001"));
    QCOMPARE(tela.lblUltimaAbertura->text(), QStringLiteral("Abertura em 16/12/2026"));
    QCOMPARE(tela.lblValorAbertura->text(), QStringLiteral("Valor inicial: R$ 150,50"));
    QVERIFY(!tela.btnAbrir->isEnabled());
    QVERIFY(tela.btnFechar->isEnabled());
}

void TestCaixa::abrirRespondendoNaoNaoGrava()
{
    TFormAbrFec tela;
    // One answer is enough: after No there must be no second dialog.
    FDialogos->Depois(Responder(QMessageBox::No));
    QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos(), QStringList{"Abrir um novo caixa com valor inicial de R$ 0,00?"});
    // Nothing but the separator: not even the control row is created before the answer is Yes.
    QCOMPARE(Tabelas(), QStringList{"--"});
    QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA FECHADO"));
}

void TestCaixa::valorInvalidoRecusado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mostrado"); // after leaving the box for the button
    QTest::addColumn<QString>("mensagem");
    const QString invalido = QStringLiteral("Informe um valor inicial valido.");
    const QString limite = QStringLiteral("Valor acima do limite permitido (999.999.999,99).");
    QTest::newRow("vazio") << "" << "" << invalido;
    QTest::newRow("brancos") << "   " << "   " << invalido;
    // "-5" converts, so leaving the box formats it as "-5,00"; the refusal comes afterwards, from
    // the sign. A text that does not convert, as in the next row, stays as typed.
    QTest::newRow("negativo colado") << "-5" << "-5,00" << invalido;
    QTest::newRow("duas virgulas") << "1,2,3" << "1,2,3" << invalido;
    QTest::newRow("letras coladas") << "12a" << "12a" << invalido;
    // Bounded as a sale's amounts are, before the question shows it.
    QTest::newRow("acima do limite") << "1000000000" << "1000000000,00" << limite;
    QTest::newRow("noventa e nove trilhoes") << "99999999999999" << "99999999999999,00" << limite;
}

void TestCaixa::valorInvalidoRecusado()
{
    QFETCH(QString, texto);
    QFETCH(QString, mostrado);
    QFETCH(QString, mensagem);
    Preparar(QStringLiteral("fechado 2"));
    const QStringList antes = Tabelas();
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // setText() passes by the filter on typed keys, so texts that could not be typed still reach
    // the check of the button.
    tela.edValor->setText(texto); // pasted
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);
    // The only dialog is the warning: the amount is checked before the question to open is asked.
    QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    // Focus goes back to the amount with the whole text selected, so the next key typed replaces
    // the wrong value.
    QCOMPARE(tela.focusWidget(), tela.edValor);
    QCOMPARE(tela.edValor->text(), mostrado);
    QCOMPARE(tela.edValor->selectedText(), mostrado);
    QCOMPARE(Tabelas(), antes);
}

void TestCaixa::teclasDosCampos()
{
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.activateWindow();
    // Focus events arrive only in an active window, and the formatting on leaving the box depends
    // on them, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    tela.edValor->setFocus();
    tela.edValor->clear();
    // The minus sign and the letters are dropped as they are typed, while the dot is kept:
    // "-1a2.5x" leaves "12.5".
    QTest::keyClicks(tela.edValor, QStringLiteral("-1a2.5x"));
    QCOMPARE(tela.edValor->text(), QStringLiteral("12.5"));
    // Leaving the box writes the amount with two decimals.
    tela.edNumeroCaixa->setFocus();
    QCOMPARE(tela.edValor->text(), QStringLiteral("12,50"));
    // The text holds eleven digits, 12345678901. The field keeps digits only and stops at nine,
    // which gives 123456789.
    QTest::keyClicks(tela.edNumeroCaixa, QStringLiteral("a1b2.3,4 5678901"));
    QCOMPARE(tela.edNumeroCaixa->text(), QStringLiteral("123456789"));
    // A text that does not convert stays as it is when the box is left.
    tela.edValor->setFocus();
    tela.edValor->setText(QStringLiteral("1,2,3"));
    tela.edNumeroCaixa->setFocus();
    QCOMPARE(tela.edValor->text(), QStringLiteral("1,2,3"));
    // Neither typing nor leaving a box may raise a warning; that is kept for the buttons.
    QVERIFY(FDialogos->Registros().isEmpty());
}

// Open tickets do not prevent closing; they just add a warning to the question.
void TestCaixa::fecharComAtendimentosAbertos()
{
    Preparar(QStringLiteral("aberto 7"));
    Atendimento(1, 0);
    Atendimento(2, QVariant());
    Atendimento(3, 1);
    TFormAbrFec tela;
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
    // Two of the three tickets count, the one with status 0 and the one with null; the one with
    // status 1 is paid.
    QCOMPARE(FDialogos->Textos(), (QStringList{"Fechar o caixa 0000007?\n\nAtencao: existem 2 atendimento(s) ainda em aberto.",
                                               "Caixa 0000007 fechado com sucesso."}));
    QCOMPARE(Controles(), QStringList{"0|7"});
    QCOMPARE(Aberturas().size(), 7);
    // All three tickets are still there, since closing the register does not touch them.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM CABMESA")).toInt(), 3);
    QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA FECHADO"));
    QCOMPARE(tela.lblUltimaAbertura->text(), QStringLiteral("Abertura em 07/12/2026"));
    QVERIFY(tela.btnAbrir->isEnabled());
    QVERIFY(!tela.btnFechar->isEnabled());

    // Without open tickets the question has one line.
    Executar(QStringLiteral("DELETE FROM CABMESA"));
    // The register is reopened through the rule, not through the screen, so the screen has to
    // reload before its close button is enabled again.
    ReabrirCaixa(7);
    tela.Recarregar();
    // Clears the dialogs recorded by the first closing, so the list compared below holds the new
    // question alone.
    FDialogos->Limpar();
    FDialogos->Depois(Responder(QMessageBox::No));
    QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos(), QStringList{"Fechar o caixa 0000007?"});
    QCOMPARE(Controles(), QStringList{"7|7"});
}

void TestCaixa::fecharQuandoOutroTerminalJaFechou()
{
    Preparar(QStringLiteral("aberto 4"));
    TFormAbrFec tela;
    QVERIFY(tela.btnFechar->isEnabled());
    // Changes the table directly, so the screen still believes 4 is open and keeps its button
    // enabled.
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0")); // another terminal
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
    // The state is read again on the click, before the question, so the operator is not asked to
    // confirm something that can no longer be done.
    QCOMPARE(FDialogos->Textos(), QStringList{"O caixa ja esta fechado."});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA FECHADO"));
    QVERIFY(!tela.btnFechar->isEnabled());
}

void TestCaixa::fecharAlteradoDuranteAPergunta()
{
    Preparar(QStringLiteral("aberto 4"));
    TFormAbrFec tela;
    // While the question is shown, another terminal closes 4 and opens 5.
    FDialogos->Depois([this](QDialog& d) {
        const ControleCaixa c = LerControleCaixa();
        FecharCaixa(c.ID, 4);
        AbrirCaixa(Hoje, Dinheiro(9));
        // Hands over to the common step, so the check for an open transaction is made for this
        // dialog too.
        return Responder(QMessageBox::Yes)(d);
    });
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
    // The operator confirmed closing number 4, and 5 is open now. Closing whatever is open would
    // have closed the other terminal's new register.
    QCOMPARE(FDialogos->Textos(), (QStringList{"Fechar o caixa 0000004?",
                                               "Nao foi possivel fechar o caixa.\nO estado do caixa foi alterado por outro terminal."}));
    QCOMPARE(FDialogos->Registros().at(1).titulo, QStringLiteral("Aviso"));
    QCOMPARE(Controles(), QStringList{"5|5"});
    QCOMPARE(Aberturas().size(), 5);
    // After the refusal the screen reloads and shows 5, so a second try acts on the current state.
    QCOMPARE(tela.lblNumeroCaixa->text(), QStringLiteral("0000005"));
}

void TestCaixa::reabrirPelaTelaEProximaAbertura()
{
    Preparar(QStringLiteral("aberto 7"));
    // Gives number 3 an opening that differs from the prepared one (03/12, 30,00) and is dated
    // later than that of 7. The labels checked further down can then only match if they come from
    // the row of 3.
    Executar(QStringLiteral("UPDATE CONTDATA SET DATA = ?, ABERTURA = 80 WHERE CAIXA = 3"), {QDate(2026, 12, 10)});
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
    QCOMPARE(Controles(), QStringList{"0|7"});

    FDialogos->Limpar();
    tela.edNumeroCaixa->setFocus();
    QTest::keyClicks(tela.edNumeroCaixa, QStringLiteral("3"));
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    // Enter in the number box acts as the reopen button.
    QTest::keyClick(tela.edNumeroCaixa, Qt::Key_Return);
    QCOMPARE(FDialogos->Textos(),
             (QStringList{"Reabrir o caixa 0000003? Use esta opcao somente para corrigir um fechamento indevido.",
                          "Caixa 0000003 reaberto com sucesso."}));
    QCOMPARE(Controles(), QStringList{"3|7"});
    QCOMPARE(Aberturas().size(), 7);
    // The number is cleared after a success, so it cannot be used again by accident.
    QVERIFY(tela.edNumeroCaixa->text().isEmpty());
    QCOMPARE(tela.lblNumeroCaixa->text(), QStringLiteral("0000003"));
    QCOMPARE(tela.lblUltimaAbertura->text(), QStringLiteral("Abertura em 10/12/2026"));
    QCOMPARE(tela.lblValorAbertura->text(), QStringLiteral("Valor inicial: R$ 80,00"));

    // Closed again, the next new opening is 8.
    FDialogos->Limpar();
    // Answers are queued click by click: question and message for closing, then the same pair for
    // opening.
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnFechar, Qt::LeftButton);
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);
    // The highest number issued is still 7, although 3 was the last one open, so the opening gets
    // 8.
    QCOMPARE(FDialogos->Textos().last(), QStringLiteral("Caixa 0000008 aberto com sucesso."));
    QCOMPARE(Controles(), QStringList{"8|8"});
}

void TestCaixa::reabrirRecusas_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("focoNoNumero");
    QTest::newRow("vazio") << "" << "Informe o numero do caixa que deseja reabrir." << true;
    QTest::newRow("zero") << "0" << "Informe o numero do caixa que deseja reabrir." << true;
    // "000" has a length but its value is 0, so it is treated like an empty field.
    QTest::newRow("zeros") << "000" << "Informe o numero do caixa que deseja reabrir." << true;
    // Numbers 1 to 5 have openings and 99 does not. The focus is not checked for this row.
    QTest::newRow("nunca aberto") << "99" << "Nao existe historico de abertura para esse caixa." << false;
}

void TestCaixa::reabrirRecusas()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    QFETCH(bool, focoNoNumero);
    Preparar(QStringLiteral("fechado 5"));
    const QStringList antes = Tabelas();
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // Focus starts in another box, so finding it on the number afterwards shows that the refusal
    // moved it there.
    tela.edValor->setFocus();
    QTest::keyClicks(tela.edNumeroCaixa, digitado);
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnReabrir, Qt::LeftButton);
    // The warning is the only dialog: an unusable number is refused before the operator is asked
    // to confirm.
    QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
    if (focoNoNumero) {
        QCOMPARE(tela.focusWidget(), tela.edNumeroCaixa);
        QCOMPARE(tela.edNumeroCaixa->selectedText(), digitado);
    }
    QCOMPARE(Tabelas(), antes);
}

void TestCaixa::reabrirComCaixaAbertoEmOutroTerminal()
{
    Preparar(QStringLiteral("fechado 5"));
    TFormAbrFec tela;
    QTest::keyClicks(tela.edNumeroCaixa, QStringLiteral("2"));
    // The screen was built before this opening, so its reopen button is still enabled when it is
    // clicked.
    AbrirCaixa(Hoje, Dinheiro(1)); // another terminal opens 6
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnReabrir, Qt::LeftButton);
    // The open register is found before the confirmation, so the warning comes alone and without
    // the "Nao foi possivel" line.
    QCOMPARE(FDialogos->Textos(), QStringList{"Feche o caixa atual antes de reabrir outro."});
    QCOMPARE(Controles(), QStringList{"6|6"});
    // The refusal also reloads the screen, which now follows register 6 and offers closing.
    QVERIFY(!tela.btnReabrir->isEnabled());
    QVERIFY(tela.btnFechar->isEnabled());
}

void TestCaixa::abrirComCaixaAbertoEmOutroTerminal()
{
    Preparar(QStringLiteral("fechado 5"));
    TFormAbrFec tela;
    AbrirCaixa(Hoje, Dinheiro(1)); // another terminal opens 6
    const QStringList antes = Tabelas();
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);
    // Unlike reopening, the opening asks first and meets the open register afterwards. The refusal
    // of AbrirCaixa() then appears under the screen's own first line.
    QCOMPARE(FDialogos->Textos(), (QStringList{"Abrir um novo caixa com valor inicial de R$ 0,00?",
                                               "Nao foi possivel abrir o caixa.\nO caixa ja esta aberto."}));
    QCOMPARE(FDialogos->Registros().at(1).titulo, QStringLiteral("Aviso"));
    // Register 6 of the other terminal keeps its number and its opening row.
    QCOMPARE(Tabelas(), antes);
    QCOMPARE(tela.lblNumeroCaixa->text(), QStringLiteral("0000006"));
}

void TestCaixa::abrirComFalhaNoBanco()
{
    Executar(QStringLiteral("ALTER TABLE CONTDATA ADD CONSTRAINT CK_TESTE_ABERTURA CHECK (ABERTURA < 1000)"));
    TFormAbrFec tela;
    // 5000 is within the limit the screen checks, so the question is asked and the failure comes
    // from the database.
    tela.edValor->setText(QStringLiteral("5000"));
    FDialogos->Depois(Responder(QMessageBox::Yes));
    FDialogos->Depois(Responder(QMessageBox::Ok));
    QTest::mouseClick(tela.btnAbrir, Qt::LeftButton);
    QCOMPARE(FDialogos->Registros().size(), 2);
    const QString aviso = FDialogos->Registros().at(1).texto;
    // The rest of the text comes from the database and may vary, so just the first line and the
    // name of the constraint are checked.
    QVERIFY2(aviso.startsWith(QStringLiteral("Nao foi possivel abrir o caixa.\n")), qPrintable(aviso));
    QVERIFY2(aviso.contains(QStringLiteral("CK_TESTE_ABERTURA")), qPrintable(aviso));
    // The control row created before the failure is gone as well.
    QCOMPARE(Tabelas(), QStringList{"--"});
    QCOMPARE(tela.lblSituacao->text(), QStringLiteral("CAIXA FECHADO"));
}

void TestCaixa::focoAoMostrar_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QString>("foco");
    // The focus goes to what the operator most likely needs next: closing when a register is open,
    // the amount when none is.
    QTest::newRow("aberto") << "aberto 1" << "btnFechar";
    QTest::newRow("fechado") << "fechado 1" << "edValor";
}

void TestCaixa::focoAoMostrar()
{
    QFETCH(QString, situacao);
    QFETCH(QString, foco);
    Preparar(situacao);
    TFormAbrFec tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // Checked first because focusWidget() may be null, and the next line reads a name through it.
    QVERIFY(tela.focusWidget());
    QCOMPARE(tela.focusWidget()->objectName(), foco);
}

void TestCaixa::botaoFecharEExecutar()
{
    {
        TFormAbrFec tela;
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        // This button leaves the screen like a cancel: it is hidden and its result is Rejected.
        QTest::mouseClick(tela.SpeedButton1, Qt::LeftButton);
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Rejected));
    }
    // Opened modally through the dialog seam, with no arguments.
    FDialogos->Depois([](QDialog& d) {
        auto* tela = qobject_cast<TFormAbrFec*>(&d);
        if (!tela)
            return -1;
        tela->reject();
        return tela->result();
    });
    TFormAbrFec::Executar();
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormAbrFec"));
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Controle de abertura e fechamento do caixa"));
}

void TestCaixa::semModuloDeConexao()
{
    // Without the database module both constructors must throw a readable message instead of
    // building a screen with no data.
    FAmbiente->Banco.reset();
    QString falha = MensagemDaFalha([] { TFormAbrFec tela; });
    QCOMPARE(falha, QStringLiteral("Modulo de conexao LOGON nao foi inicializado."));
    // An old choice is put here to show that the picker clears it before it fails; a caller could
    // otherwise take the old number for a new choice.
    CodigoSelecionado = QStringLiteral("7");
    falha = MensagemDaFalha([] { TFormVerCaixa seletor; });
    QCOMPARE(falha, QStringLiteral("A conexao principal do sistema nao esta disponivel."));
    QVERIFY(CodigoSelecionado.isEmpty());
}

// ---------------------------------------------------------------- picker

namespace {
// Turns the picker's model into "CAIXA|dd/MM/yyyy|count" lines in the order of the model, so
// order, grouping and counts are compared in one step.
QStringList LinhasDoSeletor(const TFormVerCaixa& s)
{
    QStringList linhas;
    for (int i = 0; i < s.QFat->rowCount(); ++i)
        linhas << s.QFat->item(i, 0)->text() + QLatin1Char('|') + s.QFat->item(i, 1)->text() + QLatin1Char('|')
                      + s.QFat->item(i, 2)->text();
    return linhas;
}

// Nine movements that give four groups: 12 on two dates, 5 three times on one date, and 30 once.
// The ones with 0 and with null belong to no register and must not appear.
void MovimentosDoSeletor()
{
    Movimento(12, QDate(2026, 12, 10));
    Movimento(12, QDate(2026, 12, 10));
    Movimento(12, QDate(2026, 12, 11));
    for (int i = 0; i < 3; ++i)
        Movimento(5, QDate(2026, 12, 1));
    Movimento(0, QDate(2026, 12, 12));
    Movimento(QVariant(), QDate(2026, 12, 12));
    Movimento(30, QDate(2026, 12, 12));
}

// The highest number comes first and, within number 12, the newest date. The last column counts
// the movements of that number on that date.
const QStringList TodasAsLinhas{"30|12/12/2026|1", "12|11/12/2026|1", "12|10/12/2026|2", "5|01/12/2026|3"};
} // namespace

void TestCaixa::seletorSemMovimentos()
{
    Movimento(0, Hoje);
    Movimento(QVariant(), Hoje);
    // A leftover choice that the constructor has to clear, even when the list turns out empty.
    CodigoSelecionado = QStringLiteral("antigo");
    TFormVerCaixa seletor;
    QVERIFY(CodigoSelecionado.isEmpty());
    seletor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seletor));
    QCOMPARE(seletor.windowTitle(), QStringLiteral("Selecionar caixa"));
    QCOMPARE(seletor.QFat->rowCount(), 0);
    QCOMPARE(seletor.lblResumo->text(), QStringLiteral("Nenhum caixa encontrado."));
    QVERIFY(!seletor.btnSelecionar->isEnabled());
    QCOMPARE(seletor.focusWidget(), seletor.edPesquisa);
    // With no rows to move to, Enter leaves the focus in the search box and neither closes the
    // window nor chooses anything.
    QTest::keyClick(seletor.edPesquisa, Qt::Key_Return);
    QCOMPARE(seletor.focusWidget(), seletor.edPesquisa);
    QVERIFY(seletor.isVisible());
    QVERIFY(seletor.CaixaSelecionado().isEmpty());
}

void TestCaixa::seletorListaEFiltra()
{
    MovimentosDoSeletor();
    TFormVerCaixa seletor;
    seletor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seletor));
    QCOMPARE(seletor.QFat->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CAIXA"));
    QCOMPARE(seletor.QFat->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DATA"));
    QCOMPARE(seletor.QFat->headerData(2, Qt::Horizontal).toString(), QStringLiteral("MOVIMENTOS"));
    QCOMPARE(LinhasDoSeletor(seletor), TodasAsLinhas);
    // The first row is selected as soon as the list is loaded, so there is a choice before any key
    // is pressed.
    QCOMPARE(seletor.lblResumo->text(), QStringLiteral("Caixa selecionado: 30"));
    QVERIFY(seletor.btnSelecionar->isEnabled());

    // The letter is dropped and the list is filtered while typing, without Enter. Both dates of
    // number 12 remain.
    QTest::keyClicks(seletor.edPesquisa, QStringLiteral("1x2"));
    QCOMPARE(seletor.edPesquisa->text(), QStringLiteral("12"));
    QCOMPARE(LinhasDoSeletor(seletor), (QStringList{"12|11/12/2026|1", "12|10/12/2026|2"}));
    QCOMPARE(seletor.lblResumo->text(), QStringLiteral("Caixa selecionado: 12"));

    QTest::keyClicks(seletor.edPesquisa, QStringLiteral("3"));
    QCOMPARE(seletor.QFat->rowCount(), 0);
    QCOMPARE(seletor.lblResumo->text(), QStringLiteral("Nenhum caixa encontrado."));
    QVERIFY(!seletor.btnSelecionar->isEnabled());

    // Takes out the three digits of "123"; an empty search brings back the full list.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(seletor.edPesquisa, Qt::Key_Backspace);
    QCOMPARE(LinhasDoSeletor(seletor), TodasAsLinhas);

    // Enter in the search box moves to the list; moving changes the choice.
    QTest::keyClick(seletor.edPesquisa, Qt::Key_Return);
    QCOMPARE(seletor.focusWidget(), seletor.DBGrid1);
    // From the first row (30), three steps down pass the two rows of 12 and end on 5.
    QTest::keyClick(seletor.DBGrid1, Qt::Key_Down);
    QTest::keyClick(seletor.DBGrid1, Qt::Key_Down);
    QTest::keyClick(seletor.DBGrid1, Qt::Key_Down);
    QCOMPARE(seletor.lblResumo->text(), QStringLiteral("Caixa selecionado: 5"));
    QCOMPARE(seletor.CaixaSelecionado(), QStringLiteral("5"));
}

// Three ways to accept and three to give up. The expected value is empty when the picker is left
// without choosing.
void TestCaixa::seletorEscolha_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("botao Selecionar") << "selecionar" << "12";
    QTest::newRow("duplo clique") << "duplo" << "12";
    QTest::newRow("enter na grade") << "enter" << "12";
    QTest::newRow("esc") << "esc" << "";
    QTest::newRow("cancelar") << "cancelar" << "";
    QTest::newRow("fechar x") << "x" << "";
}

void TestCaixa::seletorEscolha()
{
    QFETCH(QString, modo);
    QFETCH(QString, esperado);
    MovimentosDoSeletor();
    CodigoSelecionado = QStringLiteral("antigo");
    // The step takes the place of the modal loop: it shows the picker, drives it by key or mouse
    // and returns its result. modo is copied into the step because the step runs later, inside
    // Escolher().
    FDialogos->Depois([modo](QDialog& d) {
        auto* s = qobject_cast<TFormVerCaixa*>(&d);
        if (!s)
            return -1;
        s->show();
        if (!QTest::qWaitForWindowExposed(s))
            return -1;
        // Down to the second row (cash register 12).
        s->DBGrid1->setFocus();
        QTest::keyClick(s->DBGrid1, Qt::Key_Down);
        if (modo == QLatin1String("selecionar"))
            QTest::mouseClick(s->btnSelecionar, Qt::LeftButton);
        else if (modo == QLatin1String("duplo")) {
            // Finds the middle of a cell in the second row, because mouse events go to a position
            // in the viewport and not to a row.
            const QRect r = s->DBGrid1->visualRect(s->QFat->index(1, 1));
            // A double click: press and release, then the second press.
            QTest::mouseClick(s->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(s->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
        } else if (modo == QLatin1String("enter"))
            QTest::keyClick(s->DBGrid1, Qt::Key_Return);
        else if (modo == QLatin1String("esc"))
            QTest::keyClick(s->DBGrid1, Qt::Key_Escape);
        else if (modo == QLatin1String("cancelar"))
            QTest::mouseClick(s->btnCancelar, Qt::LeftButton);
        else
            QTest::mouseClick(s->btnFecharJanela, Qt::LeftButton);
        // By now the mode has accepted or rejected the dialog; that result is what Escolher() gets
        // back as if the modal loop had ended.
        return s->result();
    });
    const QString escolhido = TFormVerCaixa::Escolher();
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormVerCaixa"));
    QCOMPARE(escolhido, esperado);
    // The choice is given both as the return value and in CodigoSelecionado. After a cancel both
    // are empty, so the "antigo" set at the start does not survive.
    QCOMPARE(CodigoSelecionado, esperado);
}

void TestCaixa::seletorAtualiza()
{
    Movimento(3, QDate(2026, 12, 1));
    TFormVerCaixa seletor;
    seletor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&seletor));
    QCOMPARE(seletor.QFat->rowCount(), 1);
    // A movement added after the list was loaded shows up only when the list is refreshed, here by
    // F5 in the search box.
    Movimento(4, QDate(2026, 12, 2));
    QTest::keyClick(seletor.edPesquisa, Qt::Key_F5);
    QCOMPARE(LinhasDoSeletor(seletor), (QStringList{"4|02/12/2026|1", "3|01/12/2026|1"}));
    // The same number and date again, so the refresh raises the count of that group to 2 instead
    // of adding a row.
    Movimento(4, QDate(2026, 12, 2));
    QTest::mouseClick(seletor.btnAtualizar, Qt::LeftButton);
    QCOMPARE(LinhasDoSeletor(seletor), (QStringList{"4|02/12/2026|2", "3|01/12/2026|1"}));
}

void TestCaixa::seletorLimitaA200Grupos()
{
    // Puts all 206 inserts into one transaction, so there is a single commit instead of one for
    // each row.
    DentroDeTransacao(Conexao(), FimTransacao::Confirmar, [&] {
        for (int caixa = 1; caixa <= 205; ++caixa)
            Movimento(caixa, QDate(2026, 11, 1));
        Movimento(6, QDate(2026, 11, 2)); // number 6 spans two dates
    });
    TFormVerCaixa seletor;
    const QStringList linhas = LinhasDoSeletor(seletor);
    // There are 206 groups: 205 numbers on 01/11 and number 6 once more on 02/11. The limit counts
    // groups, not registers.
    QCOMPARE(linhas.size(), 200);
    QCOMPARE(linhas.first(), QStringLiteral("205|01/11/2026|1"));
    // Numbers 205 down to 7 fill 199 places, so index 198 holds 205 - 198 = 7.
    QCOMPARE(linhas.at(198), QStringLiteral("7|01/11/2026|1"));
    // The last place goes to the newer date of 6. Its older date and numbers 1 to 5 are cut off,
    // which also shows that the number is sorted before the date: by date first, this row would
    // lead the list.
    QCOMPARE(linhas.last(), QStringLiteral("6|02/11/2026|1"));
}

// Supplies main() with the application object the widgets need. The moc file is included below it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCaixa)
#include "test_caixa.moc"
