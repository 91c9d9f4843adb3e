// The data wipe: the screen's state rules, the groups run in one transaction
// (products with their kits and movements, or only the stock movements and
// balances, receivables, payables, services, cash), the refusal while
// another operation runs, and a wipe that meets a row locked by another
// terminal: it rolls back with its failure message and leaves every table
// as it was.
#include "core/banco/banco.h"
#include "core/banco/driverfirebird.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "core/banco/etapabanco.h"
#include "system/formlimpa.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/bancoteste.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using ApoioCadastro::Clicar;
using ApoioCadastro::Contar;
using ApoioCadastro::Digitar;

namespace {

// Tudo() snapshots exactly these tables, so a change in a table left out of this list would go
// unnoticed by the tests that compare before and after. CLIENTES and FORNECEDOR are here because
// the wipe must not touch them.
const QStringList Tabelas{"KITPROD", "KITMASTER", "ESTFIC", "TIPBAIXA", "PRODUTOS", "RECFIC", "RECARQ", "PAGFIC",
                          "PAGARQ", "SERVICO", "DESPLOJA", "FATURA", "VALES", "CONTDATA", "CONTCAIXA", "CLIENTES",
                          "FORNECEDOR"};

// The table name is joined straight into the SQL, so pass only a plain identifier.
// ApoioConsulta::Linhas, also used here, returns the rows as text rather than their number.
int Linhas(const QString& tabela) { return Contar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela); }

void Linha(const char* tabela)
{
    // %1 is filled in twice, because the generator must have the table's own name: "VALES" gives
    // GEN_ID(VALES, 1). Only ID is set, so this works only for tables whose other columns may stay
    // unfilled; ESTFIC gets its own INSERT in init().
    Executar(QStringLiteral("INSERT INTO %1 (ID) VALUES (GEN_ID(%1, 1))").arg(QLatin1String(tabela)));
}

// A check box is clicked on its indicator (its centre may lie past its text).
void Marcar(QCheckBox* caixa) { QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2)); }

// Every index of the database, with whether it is in use.
QStringList Indices()
{
    // Each row reads "NAME|0" for an active index or "NAME|1" for one switched off. A null flag
    // counts as active, and the fixed order lets two lists be compared directly.
    return ApoioConsulta::Linhas(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), COALESCE(RDB$INDEX_INACTIVE, 0) "
                                                "FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
}

// Ticks the boxes, types LIMPAR, presses "Executar limpeza" and answers
// "Sim" to the summary.
void Limpar(TFormLimpa& tela, std::initializer_list<QCheckBox*> caixas, RegistroDialogos& dialogos)
{
    // Don't pass chkProdutos together with chkEstoque: ticking the products box disables the stock
    // one.
    for (QCheckBox* c : caixas)
        Marcar(c);
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    // The answer is set before the click, because the question opens inside the click handler and
    // the click returns only once it has been answered.
    dialogos.ResponderCaixa(QMessageBox::Yes);
    Clicar(tela.btnExecutar);
}

// Contents by table name, not just row counts, so an altered value shows up as well as a deleted
// row.
QHash<QString, QStringList> Tudo()
{
    QHash<QString, QStringList> r;
    for (const QString& t : Tabelas)
        r.insert(t, ApoioConsulta::Instantaneo(t));
    return r;
}

} // namespace

// Drives the wipe screen with real clicks and keys against a test database, then checks the
// dialogs shown and the tables left behind. Qt Test calls init() and cleanup() around each test
// and each data row, so every case starts from the same seeded rows and no case depends on what
// another one deleted. One test calls LimpezaArquivos without the screen; others add a second
// terminal, a statement observer or a forced failure to reach the paths that clicks alone cannot.
class TestFormLimpa : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void estadoDoBotao_data();
    void estadoDoBotao();
    void marcarEDesmarcar();
    void produtosECaixa();
    void somenteEstoque();
    void receberPagarServicos();
    void naoNaPerguntaNadaMuda();
    void avisosDoExecutar();
    void outraOperacaoEmAndamento();
    void linhaTravadaPorOutroTerminal();
    void etapasDaLimpeza_data();
    void etapasDaLimpeza();
    void espacoNaoLiberadoAvisaQueOsDadosForamExcluidos();

private:
    // Owns the environment, including the dialog recorder that FDialogos points to.
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Not owned: it is valid only between init() and cleanup(), and init() points it at the new
    // environment's recorder.
    RegistroDialogos* FDialogos = nullptr;
};

void TestFormLimpa::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    DiaSalao dia;
    dia.Padrao().Fornecedor(1, QStringLiteral("DISTRIBUIDORA")).TipoBaixa(1, QStringLiteral("PIX"));
    // linhaTravadaPorOutroTerminal relies on this being the only payable title: it updates PAGARQ
    // without a WHERE and later expects one row.
    dia.TituloPagar(QStringLiteral("NF-1"), 1, QVariant(), QDate(2026, 12, 1), QDate(2026, 12, 10), QDate(), "100");
    dia.MovimentoPagar(1, QStringLiteral("NF-1"), QDate(2026, 12, 1), QStringLiteral("D"), "100");
    // One bare row in each of these tables, so that a count of zero after a wipe proves a deletion
    // rather than a table that was empty from the start.
    for (const char* t : {"KITMASTER", "KITPROD", "RECARQ", "RECFIC", "SERVICO", "FATURA", "VALES", "DESPLOJA"})
        Linha(t);
    // A stock movement of 10 units in. It gives the stock wipe something to delete, and gives
    // receberPagarServicos a row that must survive.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', "
                            "CURRENT_DATE, 10, 0)"));
}

void TestFormLimpa::cleanup() { FAmbiente.reset(); }

void TestFormLimpa::estadoDoBotao_data()
{
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("habilitado");
    // Lower case is accepted because the field turns it into capitals: "limpar" becomes "LIMPAR".
    // The next row stops one letter short, and the one after it has the word but no group, so each
    // condition is tested alone.
    QTest::newRow("produtos e limpar") << "chkProdutos" << "limpar" << true;
    QTest::newRow("limpa") << "chkProdutos" << "limpa" << false;
    QTest::newRow("sem grupo") << "" << "LIMPAR" << false;
    QTest::newRow("caixa") << "chkCaixa" << "LiMpAr" << true;
}

void TestFormLimpa::estadoDoBotao()
{
    QFETCH(QString, grupo);
    QFETCH(QString, digitado);
    QFETCH(bool, habilitado);
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    QVERIFY(tela.chkProdutos->hasFocus());
    QVERIFY(!tela.btnExecutar->isEnabled());
    // The group is looked up by object name, so the data rows must match the names set on the
    // screen; an empty name leaves every box unticked.
    if (!grupo.isEmpty())
        Marcar(tela.findChild<QCheckBox*>(grupo));
    QTest::keyClicks(tela.edtConfirmacao, digitado);
    // The field itself changes what is typed: capitals, and at most six characters. "LiMpAr" must
    // read back as "LIMPAR".
    QCOMPARE(tela.edtConfirmacao->text(), digitado.toUpper().left(6));
    QCOMPARE(tela.btnExecutar->isEnabled(), habilitado);
}

void TestFormLimpa::marcarEDesmarcar()
{
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    // The stock box is ticked first, so that "mark all" has to clear it and not merely leave it
    // alone.
    Marcar(tela.chkEstoque);
    QVERIFY(tela.chkEstoque->isChecked());
    Clicar(tela.btnMarcarTodos);
    for (QCheckBox* c : {tela.chkProdutos, tela.chkReceber, tela.chkPagar, tela.chkServicos, tela.chkCaixa})
        QVERIFY(c->isChecked());
    // The products group covers the stock group.
    QVERIFY(!tela.chkEstoque->isChecked());
    QVERIFY(!tela.chkEstoque->isEnabled());
    // Gives the clearing button a typed word to erase, besides the boxes.
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    Clicar(tela.btnDesmarcar);
    for (QCheckBox* c : tela.findChildren<QCheckBox*>())
        QVERIFY(!c->isChecked());
    QVERIFY(tela.chkEstoque->isEnabled());
    QCOMPARE(tela.edtConfirmacao->text(), QString());
    QVERIFY(tela.chkProdutos->hasFocus());
}

void TestFormLimpa::produtosECaixa()
{
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    Marcar(tela.chkProdutos);
    Marcar(tela.chkCaixa);
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    // Taken after the boxes are ticked but before the click, since nothing is deleted until the
    // question is answered.
    const auto antes = Tudo();
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(tela.btnExecutar);
    // The exact list also proves that there were two dialogs and no more: the summary with one
    // line per chosen group, then the success message.
    QCOMPARE(FDialogos->Textos(),
             (QStringList{QStringLiteral("Os dados abaixo serão excluídos permanentemente:\n\n- Produtos, kits e "
                                         "movimentos de estoque\n- Caixa, faturamento, despesas e vales\n\nDeseja continuar?"),
                          QStringLiteral("A limpeza selecionada foi concluída com sucesso.")}));
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    // CONTCAIXA is missing from this list because the cash group leaves one row in it, checked
    // next.
    for (const char* t : {"KITPROD", "KITMASTER", "ESTFIC", "TIPBAIXA", "PRODUTOS", "DESPLOJA", "FATURA", "VALES", "CONTDATA"})
        QCOMPARE(Linhas(QString::fromLatin1(t)), 0);
    // A fresh control row: no cash register open, numbering from 0.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA")), QStringList{"0|0"});
    // Everything else untouched.
    const auto depois = Tudo();
    for (const char* t : {"RECFIC", "RECARQ", "PAGFIC", "PAGARQ", "SERVICO", "CLIENTES", "FORNECEDOR"})
        QCOMPARE(depois.value(QString::fromLatin1(t)), antes.value(QString::fromLatin1(t)));
}

void TestFormLimpa::somenteEstoque()
{
    const int kits = Linhas(QStringLiteral("KITPROD"));
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    Limpar(tela, {tela.chkEstoque}, *FDialogos);
    // The line breaks on both sides pin the whole summary line, so a longer text that merely
    // contains these words would not pass.
    QVERIFY(FDialogos->Textos().first().contains(QStringLiteral("\n- Movimentos e saldos de estoque\n")));
    QCOMPARE(Linhas(QStringLiteral("ESTFIC")), 0);
    // A null balance counts as zero, so this looks only for products still holding stock.
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE COALESCE(ESTGERAL, 0) <> 0")), 0);
    QVERIFY(Linhas(QStringLiteral("PRODUTOS")) > 0);
    QCOMPARE(Linhas(QStringLiteral("KITPROD")), kits);
    QVERIFY(Linhas(QStringLiteral("KITMASTER")) > 0);
}

void TestFormLimpa::receberPagarServicos()
{
    // Runs the wipe without the screen, so no question is asked. The groups not named here stay
    // off, which the ESTFIC and DESPLOJA checks below confirm.
    const LimpezaArquivos::Grupos g{.receber = true, .pagar = true, .servicos = true};
    QCOMPARE(LimpezaArquivos::Resumo(g),
             (QStringList{"- Contas a receber", "- Contas a pagar", "- Serviços e comissões"}));
    LimpezaArquivos::Executar(g);
    for (const char* t : {"RECFIC", "RECARQ", "PAGFIC", "PAGARQ", "SERVICO"})
        QCOMPARE(Linhas(QString::fromLatin1(t)), 0);
    QVERIFY(Linhas(QStringLiteral("ESTFIC")) > 0);
    QCOMPARE(Linhas(QStringLiteral("DESPLOJA")), 1);
}

void TestFormLimpa::naoNaPerguntaNadaMuda()
{
    const auto antes = Tudo();
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.btnMarcarTodos);
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(tela.btnExecutar);
    // Only the question was shown: after "Não" there is neither a success nor a failure message,
    // and the screen stays open.
    QCOMPARE(FDialogos->Registros().size(), 1);
    QVERIFY(tela.isVisible());
    QCOMPARE(Tudo(), antes);
}

void TestFormLimpa::avisosDoExecutar()
{
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    // Through the handler, as the button's own checks (the button itself is
    // disabled in these states).
    tela.btnExecutarClick();
    Marcar(tela.chkPagar);
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPA"));
    tela.btnExecutarClick();
    // On the first call both the group and the word are missing, yet only the group is reported:
    // the handler checks it first and stops there. The second call has a group but "LIMPA", so it
    // gets as far as the word.
    QCOMPARE(FDialogos->Textos(), (QStringList{"Selecione pelo menos um grupo de dados para limpar.",
                                               "Digite LIMPAR no campo de confirmação."}));
    QVERIFY(tela.edtConfirmacao->hasFocus());
}

void TestFormLimpa::outraOperacaoEmAndamento()
{
    const auto antes = Tudo();
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    Marcar(tela.chkPagar);
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    // The click happens while a transaction is already open on the application's own connection,
    // and that is what the wipe must refuse.
    DentroDeTransacao(Conexao(), [&] { Clicar(tela.btnExecutar); });
    QCOMPARE(FDialogos->Textos().last(),
             QStringLiteral("A limpeza não foi concluída. Nenhuma alteração foi confirmada no banco de dados.\n\n"
                            "Existe outra operação em andamento. Finalize-a antes de limpar os arquivos."));
    QVERIFY(tela.isVisible());
    // The refusal must leave the screen usable, so the user can finish the other operation and try
    // again.
    QVERIFY(tela.btnExecutar->isEnabled());
    QCOMPARE(Tudo(), antes);
}

void TestFormLimpa::linhaTravadaPorOutroTerminal()
{
    const auto antes = Tudo();
    // Read here so that the thread needs only the path: a Qt database connection may be used only
    // in the thread that created it, so the other terminal opens its own.
    const QString caminho = FAmbiente->Banco->CaminhoBanco();
    // Another terminal changes a payable title and keeps its transaction open
    // for a while; then it commits.
    std::atomic<bool> travado{false};
    std::atomic<bool> falhou{false};
    std::thread outro([&] {
        {
            QSqlDatabase db = AbrirTerminal(QStringLiteral("Travador"), caminho);
            if (!db.isOpen() || !db.transaction()) {
                // falhou is set before travado, because the main thread stops waiting as soon as
                // travado is true and then reads falhou.
                falhou = true;
                travado = true;
                return;
            }
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("UPDATE PAGARQ SET JUROS = 1")))
                falhou = true;
            q.finish();
            travado = true;
            // The row must stay uncommitted while the screen is opened, filled in and confirmed.
            // With too short a hold the update could be committed before the wipe starts, and
            // there would be no conflict to test.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            db.commit();
        }
        // Runs after the inner block has destroyed the query and the database handle; Qt warns
        // when a connection is removed while handles to it still exist.
        FecharTerminal(QStringLiteral("Travador"));
    });
    // Opening the screen before the update has run could let the wipe reach PAGARQ first.
    while (!travado)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QVERIFY(!falhou);
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    Marcar(tela.chkReceber);
    Marcar(tela.chkPagar);
    Digitar(tela.edtConfirmacao, QStringLiteral("LIMPAR"));
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(tela.btnExecutar);
    // Waits for the other terminal's commit, so the comparisons below see its final state.
    outro.join();
    // Only the fixed opening is compared, since the reason after it comes from the failed
    // statement. The dialogs are printed if the check fails.
    QVERIFY2(FDialogos->Textos().last().startsWith(QStringLiteral(
                 "A limpeza não foi concluída. Nenhuma alteração foi confirmada no banco de dados.\n\n")),
             qPrintable(FDialogos->Textos().join(QLatin1Char('\n'))));
    QVERIFY(tela.isVisible());
    // The receivables deleted before the locked row are back.
    auto depois = Tudo();
    // PAGARQ is left out on both sides because the other terminal really did commit JUROS = 1
    // there. Its row count is checked separately at the end.
    depois.remove(QStringLiteral("PAGARQ"));
    auto esperado = antes;
    esperado.remove(QStringLiteral("PAGARQ"));
    QCOMPARE(depois, esperado);
    QCOMPARE(Linhas(QStringLiteral("PAGARQ")), 1);
}

void TestFormLimpa::etapasDaLimpeza_data()
{
    QTest::addColumn<QString>("grupos");     // "todos" (every box but the stock one) or "estoque"
    QTest::addColumn<QString>("comando");    // the start of a statement of the wipe
    QTest::addColumn<QString>("etapa");      // the step named while it was prepared
    const QString todos = QStringLiteral("todos");
    QTest::newRow("kits") << todos << "DELETE FROM KITPROD" << "Excluindo produtos e kits…";
    QTest::newRow("livro") << todos << "DELETE FROM ESTFIC" << "Excluindo movimentos de estoque…";
    QTest::newRow("produtos") << todos << "DELETE FROM PRODUTOS" << "Excluindo produtos e kits…";
    QTest::newRow("receber") << todos << "DELETE FROM RECARQ" << "Excluindo contas a receber…";
    QTest::newRow("pagar") << todos << "DELETE FROM PAGFIC" << "Excluindo contas a pagar…";
    QTest::newRow("servicos") << todos << "DELETE FROM SERVICO" << "Excluindo serviços e comissões…";
    QTest::newRow("caixa") << todos << "INSERT INTO CONTCAIXA" << "Excluindo caixa, faturamento, despesas e vales…";
    // Freeing the space switches indexes off and on again, so these statements belong to the last
    // step and not to the group whose table they serve.
    QTest::newRow("indices") << todos << "ALTER INDEX \"IX_ESTFIC_CODIGO_DATA\" INACTIVE"
                             << "Liberando o espaço dos registros excluídos…";
    // In Firebird, reading a whole table visits the old record versions and lets them be cleared,
    // so this count belongs to freeing the space.
    QTest::newRow("leitura") << todos << "SELECT COUNT(*) FROM ESTFIC" << "Liberando o espaço dos registros excluídos…";
    QTest::newRow("estoque") << "estoque" << "UPDATE PRODUTOS SET ESTGERAL = 0" << "Excluindo movimentos de estoque…";
    // The stock group updates PRODUTOS instead of deleting from it, but updates leave old versions
    // behind too, so the table is read as well.
    QTest::newRow("saldos lidos") << "estoque" << "SELECT COUNT(*) FROM PRODUTOS"
                                  << "Liberando o espaço dos registros excluídos…";
}

// Every statement of the wipe runs under a step named for the user's wait,
// and none of them may be stopped; its indexes end as they began.
void TestFormLimpa::etapasDaLimpeza()
{
    QFETCH(QString, grupos);
    QFETCH(QString, comando);
    QFETCH(QString, etapa);
    const QStringList indices = Indices();
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    QStringList vistos; // "statement => step"
    QStringList semEtapa;
    // The observer records the step in force as each statement is reported. A statement with no
    // step, or one during which cancelling is allowed, goes into semEtapa, which must end up
    // empty.
    ObservarPlanos([&](const QString& sql, const QString&) {
        vistos << sql + QStringLiteral(" => ") + EtapaBanco::Atual();
        if (EtapaBanco::Atual().isEmpty() || EtapaBanco::CancelamentoPermitido())
            semEtapa << sql;
    });
    if (grupos == QLatin1String("todos"))
        Limpar(tela, {tela.chkProdutos, tela.chkReceber, tela.chkPagar, tela.chkServicos, tela.chkCaixa}, *FDialogos);
    else
        Limpar(tela, {tela.chkEstoque}, *FDialogos);
    // Removed before Indices() runs its own query below, and because the observer refers to local
    // variables that end with this function.
    ObservarPlanos({});
    QCOMPARE(FDialogos->Textos().last(), QStringLiteral("A limpeza selecionada foi concluída com sucesso."));
    QVERIFY2(semEtapa.isEmpty(), qPrintable(semEtapa.join(QLatin1Char('\n'))));
    // The command is escaped because texts such as "SELECT COUNT(*) FROM ESTFIC" contain pattern
    // characters, and anchored so that it matches only the start of a statement.
    const QStringList achados = vistos.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(comando)));
    // Without this check, a statement that never ran would pass, as the loop below would have
    // nothing to compare.
    QVERIFY2(!achados.isEmpty(), qPrintable(vistos.join(QLatin1Char('\n'))));
    for (const QString& a : achados)
        QVERIFY2(a.endsWith(QStringLiteral(" => ") + etapa), qPrintable(a));
    QCOMPARE(EtapaBanco::Atual(), QString());
    // Compares the active flags as well as the names, so an index left switched off by the wipe
    // fails here.
    QCOMPARE(Indices(), indices);
}

// Freeing the space fails after the wipe was committed: the user is told
// of the success, then that the space was not freed, with the reason; the
// data stay deleted. The index left off is built again at the next start.
void TestFormLimpa::espacoNaoLiberadoAvisaQueOsDadosForamExcluidos()
{
    const QStringList indices = Indices();
    // Throws at the point where an index is about to be switched on again, which comes after the
    // deletions were committed.
    DefinirPausaEscrita(QStringLiteral("limpeza_indice_ACTIVE"), [](const QSqlDatabase&) {
        throw ErroSistema(QStringLiteral("Falha ao religar o índice."));
    });
    TFormLimpa tela;
    PassosDialogos::Mostrar(tela);
    Limpar(tela, {tela.chkProdutos}, *FDialogos);
    // Takes the failure out again, so that it cannot fire in a later test.
    DefinirPausaEscrita(QStringLiteral("limpeza_indice_ACTIVE"), {});
    // mid(1) skips the summary question, leaving the success message and then the warning, which
    // ends with the text of the thrown error.
    QCOMPARE(FDialogos->Textos().mid(1),
             (QStringList{QStringLiteral("A limpeza selecionada foi concluída com sucesso."),
                          QStringLiteral("Os dados foram excluídos, mas o espaço que ocupavam não pôde ser liberado "
                                         "agora. As próximas consultas dessas tabelas podem demorar enquanto o banco de "
                                         "dados faz essa liberação.\n\nFalha ao religar o índice.")}));
    QCOMPARE(tela.result(), int(QDialog::Accepted));
    for (const char* t : {"KITPROD", "KITMASTER", "ESTFIC", "TIPBAIXA", "PRODUTOS"})
        QCOMPARE(Linhas(QString::fromLatin1(t)), 0);
    // One index only is off: the failure stops the work at the first attempt to switch one back
    // on, before another is left in that state.
    QCOMPARE(Indices().filter(QStringLiteral("|1")).size(), 1);
    // The result 1 matches the single index left off, and the list is then equal to the one taken
    // at the start.
    QCOMPARE(Esquema::CriarIndices(Conexao()), 1);
    QCOMPARE(Indices(), indices);
}

// Supplies main() and runs every private slot except init, cleanup and the _data functions as a
// test. The moc file is included below because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestFormLimpa)
#include "test_formlimpa.moc"
