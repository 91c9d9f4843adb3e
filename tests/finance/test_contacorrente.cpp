// The clients' current account, driven as a user drives it: the statement
// read from the receivable titles, manual debits and credits with the RECARQ
// rows they write, the release of a held commission, deletion after a
// manager's authorisation, and the cash-register rules, including a register
// closed by another terminal while an entry is being written.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/numeros.h"
#include "core/base/sessao.h"
#include "finance/formcaddup.h"
#include "finance/receber.h"
#include "registrations/buscas.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

using ApoioCadastro::Clicar;
using PassosDialogos::Autorizar;
using PassosDialogos::Mostrar;

// The environment's clock is set to this day, so the default date of the screen and the dates
// expected in the rows don't depend on when the tests run.
const QDate Hoje(2026, 12, 17);

// Typing over a field's text. An empty text is erased with Backspace: Delete
// anywhere in this window deletes the selected movement.
void Digitar(QLineEdit* campo, const QString& texto)
{
    // Real key presses instead of setText, so that the field's own filters and its change to
    // capitals act on the text: "corte" reads back as "CORTE".
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(campo, Qt::Key_Backspace);
    else
        QTest::keyClicks(campo, texto);
}
// A day in the month of Hoje, to keep the dates of the titles short.
QDate D(int dia) { return QDate(2026, 12, dia); }

// The grid as the user reads it, one "DATA|HISTÓRICO|VENCIMENTO|DÉBITO|CRÉDITO|SALDO" per row.
QStringList Grade(const TFormCadDup& f)
{
    QStringList linhas;
    for (int r = 0; r < f.Modelo()->rowCount(); ++r) {
        QStringList c;
        // Starts at 1 because column 0 is hidden from the user. The six columns left give five
        // bars per row.
        for (int k = 1; k < f.Modelo()->columnCount(); ++k)
            c << f.Modelo()->Texto(r, k);
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas;
}

// Ordered by ID, so the last line is the newest entry. A null column reads "null", which is how
// the tests tell an open title from a settled one.
QStringList Recarq()
{
    return ApoioConsulta::Linhas(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, VALOR1, "
                                                "VALOR3, CAIXA, CAIXABAIXA, NFISCAL FROM RECARQ ORDER BY ID"),
                                 {}, ApoioConsulta::TextoComData);
}

// Enter in the client field is what loads the statement; typing the code alone isn't relied on.
void Carregar(TFormCadDup& f, const QString& codigo)
{
    Digitar(f.edCliente, codigo);
    QTest::keyClick(f.edCliente, Qt::Key_Return);
}

// Types an entry and saves it with Ctrl+Enter.
void Lancar(TFormCadDup& f, const QString& historico, const QString& valor, bool credito = false,
            const QString& controle = QString())
{
    // The client and the date aren't touched here, so a test loads the client first and sets
    // another date itself if it needs one. An empty control number clears the field, which makes
    // the program generate one.
    Digitar(f.edControle, controle);
    Digitar(f.edHistorico, historico);
    // Index 0 is a debit and 1 a credit.
    f.cbNatureza->setCurrentIndex(credito ? 1 : 0);
    Digitar(f.edValor, valor);
    QTest::keyClick(f.edValor, Qt::Key_Return, Qt::ControlModifier);
}

} // namespace

// Each slot, and each row of a _data slot, runs between its own init and cleanup, so tests may
// count the rows of RECARQ from zero.
class TestContaCorrente : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreSemCliente();
    void clienteSemTitulos();
    void tituloEmAbertoECreditoManual();
    void vendaLiquidadaNaoMudaSaldo();
    void renomearClienteNaoMudaSaldo();
    void debitoManualPorTeclado();
    void controleDigitadoOuGerado();
    void valores_data();
    void valores();
    void validacao_data();
    void validacao();
    void liberarComissao();
    void caixaFechado();
    void caixaFechadoPorOutroTerminalNaTransacao();
    void exclusaoPeloGerente();
    void exclusaoRecusadaSemGerente();
    void deleteDuranteDigitacao();
    void exclusaoDeTituloJaRemovido();
    void clienteInexistenteEPesquisa();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Not owned: it points into FAmbiente and is valid from init until cleanup resets the
    // environment.
    RegistroDialogos* FDialogos = nullptr;
};

void TestContaCorrente::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QStringLiteral("CAIXA1"));
    FDialogos = FAmbiente->Dialogos.get();
    // Clients 11 and 12 join client 10, MARIA DA SILVA, and the open register 7, which the tests
    // find already in place. Client 12 must stay without titles for the empty statement test.
    DiaSalao().Padrao().Cliente(11, QStringLiteral("JOANA PRADO")).Cliente(12, QStringLiteral("SEM TITULOS"));
    // "S" marks a manager, whose authorisation permits a deletion; "N" marks a user who is
    // refused.
    BancoTeste::CriarUsuario(QStringLiteral("GERENTE"), QStringLiteral("222"), QStringLiteral("S"), 62);
    BancoTeste::CriarUsuario(QStringLiteral("CAIXA1"), QStringLiteral("111"), QStringLiteral("N"), 8);
}

void TestContaCorrente::cleanup()
{
    // The pause is registered outside the window and its function refers to a local variable of
    // the test that set it. Left in place, it would run in a later test with that variable gone.
    // It is removed even when a check failed and ended the test early.
    DefinirPausaEscrita(ContaCorrente::PontoPausaLancamento, {});
    FAmbiente.reset();
}

// The state before a client is chosen: zero totals, today's date, a debit without commission
// release, saving possible with the register open, and nothing to delete. The focus starts in the
// client code, so the user can type at once.
void TestContaCorrente::abreSemCliente()
{
    TFormCadDup f;
    Mostrar(f);
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Conta-corrente de clientes"));
    QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Consulte débitos, créditos e registre ajustes financeiros com segurança"));
    QCOMPARE(f.lblClienteNome->text(), QStringLiteral("Informe ou localize um cliente."));
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("Caixa aberto: 7"));
    QCOMPARE(f.CorCaixa(), TFormCadDup::CorPositiva);
    for (QLabel* l : {f.lblDebitos, f.lblCreditos, f.lblSaldo})
        QCOMPARE(l->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Selecione um cliente para consultar."));
    QCOMPARE(f.cbNatureza->currentText(), QStringLiteral("Débito"));
    QCOMPARE(f.cbLiberarComissao->currentText(), QStringLiteral("Não"));
    QCOMPARE(f.dtData->date(), Hoje);
    QVERIFY(f.btnSalvar->isDefault());
    QVERIFY(f.btnSalvar->isEnabled());
    QVERIFY(!f.btnExcluir->isEnabled());
    QVERIFY(f.gridMovimentos->isColumnHidden(0));
    QCOMPARE(QApplication::focusWidget(), f.edCliente);
    // Only digits in the client code.
    QTest::keyClicks(f.edCliente, QStringLiteral("1a0-"));
    QCOMPARE(f.edCliente->text(), QStringLiteral("10"));
    // Digits, comma and point in the amount.
    QTest::keyClicks(f.edValor, QStringLiteral("R$ 1.2,5x"));
    // The filter looks at single characters and not at the form of the number, so "1.2,5" gets
    // through. Whether a text is a valid amount is decided later, by ConverterValor.
    QCOMPARE(f.edValor->text(), QStringLiteral("1.2,5"));
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestContaCorrente::clienteSemTitulos()
{
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("12"));
    QCOMPARE(f.lblClienteNome->text(), QStringLiteral("000012 - SEM TITULOS"));
    // A client without movements still has one row in the model, with its six visible cells blank.
    // A row count of 1 therefore doesn't prove that there is a movement.
    QCOMPARE(Grade(f), QStringList{QStringLiteral("|||||")});
    for (QLabel* l : {f.lblDebitos, f.lblCreditos, f.lblSaldo})
        QCOMPARE(l->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum movimento encontrado."));
    QVERIFY(!f.btnExcluir->isEnabled());
}

void TestContaCorrente::tituloEmAbertoECreditoManual()
{
    // Issued on the 10th and due on the 20th; the empty date means not settled, so the title gives
    // one debit line and no payment.
    DiaSalao().TituloReceber(QStringLiteral("05-000100"), 10, QStringLiteral("MARIA DA SILVA"), D(10), D(20), {}, "50", 100);
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 50,00"));
    Lancar(f, QStringLiteral("abatimento"), QStringLiteral("20"), true);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Lançamento registrado com sucesso.")});
    // A generated control number is "CC-" followed by the row's own ID, so the ID is read back to
    // build the expected text.
    const int id = ValorUnico(QStringLiteral("SELECT MAX(ID) FROM RECARQ")).toInt();
    // The balance runs down the rows: 50,00 after the title, then 50,00 - 20,00 = 30,00 after the
    // credit. The manual credit gives one line only, unlike a settled title, which gives a debit
    // and a payment.
    QCOMPARE(Grade(f), (QStringList{
                           QStringLiteral("10/12/2026|05-000100 - Débito do título|20/12/2026|50,00||50,00"),
                           QStringLiteral("17/12/2026|CC-%1 - Pagamento do título|17/12/2026||20,00|30,00").arg(id),
                       }));
    QCOMPARE(f.lblDebitos->text(), QStringLiteral("R$ 50,00"));
    QCOMPARE(f.lblCreditos->text(), QStringLiteral("R$ 20,00"));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 30,00"));
    // A balance above zero is money the client owes, so it takes the negative colour; a zero
    // balance takes the positive one.
    QCOMPARE(f.CorSaldo(), TFormCadDup::CorNegativa);
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Extrato atualizado para MARIA DA SILVA."));
    // A credit is written as settled at once: the settlement date is the entry date, VALOR3 holds
    // the 20 and the open register 7 stands in both CAIXA and CAIXABAIXA. The typed text goes to
    // NOME in capitals with a colon in front.
    QCOMPARE(Recarq().last(), QStringLiteral("CC-%1|10|:ABATIMENTO|17/12/2026|17/12/2026|17/12/2026|20|20|20|7|7|null").arg(id));
    // The entry fields are cleared for the next one.
    QCOMPARE(f.edHistorico->text(), QString());
    QCOMPARE(f.edValor->text(), QString());
    QCOMPARE(f.cbNatureza->currentIndex(), 0);
}

void TestContaCorrente::vendaLiquidadaNaoMudaSaldo()
{
    DiaSalao().TituloReceber(QStringLiteral("01-000123"), 10, QStringLiteral("MARIA DA SILVA"), D(15), D(15), D(15), "80", 123);
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    // A single RECARQ row gives two lines here, a debit for the issue and a credit for the
    // settlement. They cancel out, 80,00 - 80,00, so a sale paid on the spot leaves the balance at
    // zero.
    QCOMPARE(Grade(f), (QStringList{
                           QStringLiteral("15/12/2026|01-000123 - Débito do título|15/12/2026|80,00||80,00"),
                           QStringLiteral("15/12/2026|01-000123 - Pagamento do título|15/12/2026||80,00|0,00"),
                       }));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.CorSaldo(), TFormCadDup::CorPositiva);
}

// A settled sale title keeps its debit line after the client is renamed, so
// the balance stays where it was, on the screen and in both reports' query.
void TestContaCorrente::renomearClienteNaoMudaSaldo()
{
    DiaSalao()
        .TituloReceber(QStringLiteral("01-000123"), 10, QStringLiteral("MARIA DA SILVA"), D(15), D(15), D(15), "80", 123)
        .TituloReceber(QStringLiteral("05-000124"), 10, QStringLiteral("MARIA DA SILVA"), D(16), D(30), {}, "40", 124);
    // The titles keep the name they were written with, so from here on it differs from the one in
    // CLIENTES. The statement has to find and classify them without comparing the two.
    Executar(QStringLiteral("UPDATE CLIENTES SET NOME = 'MARIA SILVA SOUZA' WHERE CODIGO = 10"));
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    QCOMPARE(Grade(f), (QStringList{
                           QStringLiteral("15/12/2026|01-000123 - Débito do título|15/12/2026|80,00||80,00"),
                           QStringLiteral("15/12/2026|01-000123 - Pagamento do título|15/12/2026||80,00|0,00"),
                           QStringLiteral("16/12/2026|05-000124 - Débito do título|30/12/2026|40,00||40,00"),
                       }));
    // 80 - 80 + 40 = 40. If the settled title lost its debit line after the renaming, its payment
    // alone would pull the balance down to -40.
    QCOMPARE(f.Saldo(), Dinheiro(40));
    // The query has to agree with the screen: debits of 80 + 40 = 120, credits of 80 and a balance
    // of 40, under the client's new name.
    QCOMPARE(ApoioConsulta::Linhas(ContaCorrente::SqlDevedores()),
             QStringList{QStringLiteral("10|MARIA SILVA SOUZA||120|80|40")});
}

void TestContaCorrente::debitoManualPorTeclado()
{
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("11"));
    // A day other than Hoje, to show that the row takes its issue and due dates from this field
    // and not from the clock.
    f.dtData->setDate(D(14));
    Digitar(f.edHistorico, QStringLiteral("corte"));
    QCOMPARE(f.edHistorico->text(), QStringLiteral("CORTE"));
    Digitar(f.edValor, QStringLiteral("2.345,67"));
    Clicar(f.btnSalvar);
    const int id = ValorUnico(QStringLiteral("SELECT MAX(ID) FROM RECARQ")).toInt();
    // A debit stays open: the settlement date, VALOR3 and CAIXABAIXA are null, where a manual
    // credit fills all three.
    QCOMPARE(Recarq(), QStringList{QStringLiteral("CC-%1|11|:CORTE|14/12/2026|14/12/2026|null|2345.67|2345.67|null|7|null|null").arg(id)});
    // A manual debit shows the typed text with its colon, while the credit in
    // tituloEmAbertoECreditoManual shows its control number and a fixed wording.
    QCOMPARE(Grade(f), QStringList{QStringLiteral("14/12/2026|:CORTE|14/12/2026|2.345,67||2.345,67")});
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 2.345,67"));
}

void TestContaCorrente::controleDigitadoOuGerado()
{
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("11"));
    // Fifteen characters, letters and digits mixed, are kept whole and turned into capitals.
    Lancar(f, QStringLiteral("A"), QStringLiteral("1"), false, QStringLiteral("abcdefghij12345"));
    // Saving empties the field, so the next entry can't reuse this number by accident and gets a
    // generated one.
    QCOMPARE(f.edControle->text(), QString());
    Lancar(f, QStringLiteral("B"), QStringLiteral("1"));
    const QStringList dups = ApoioConsulta::Linhas(QStringLiteral("SELECT DUPLICATA FROM RECARQ ORDER BY ID"));
    const int id = ValorUnico(QStringLiteral("SELECT MAX(ID) FROM RECARQ")).toInt();
    QCOMPARE(dups, (QStringList{QStringLiteral("ABCDEFGHIJ12345"), QStringLiteral("CC-%1").arg(id)}));
}

// A comma makes the points thousands separators, so "2.345,67" is 2345.67. Without a comma a point
// is the decimal mark, so "2.345" is a little over two and not two thousand. A second comma makes
// the text invalid.
void TestContaCorrente::valores_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado"); // empty: refused
    QTest::newRow("milhar e virgula") << "2.345,67" << "2345.67";
    QTest::newRow("virgula") << "12,5" << "12.5";
    QTest::newRow("ponto") << "12.5" << "12.5";
    QTest::newRow("ponto sozinho e decimal") << "2.345" << "2.345";
    QTest::newRow("inteiro") << "80" << "80";
    QTest::newRow("duas virgulas") << "1,2,3" << "";
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("letras") << "abc" << "";
}

void TestContaCorrente::valores()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // Whatever the machine's locale.
    for (const QLocale& l : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        // The two locales swap the meanings of point and comma, so a conversion that followed the
        // default locale would give different amounts in the two passes.
        QLocale::setDefault(l);
        Dinheiro v;
        const bool ok = TFormCadDup::ConverterValor(texto, v);
        QCOMPARE(ok, !esperado.isEmpty());
        if (ok)
            QCOMPARE(v, Dinheiro::DeTexto(esperado));
    }
    // The default locale belongs to the whole process, so the Brazilian one that the loop ends
    // with would otherwise stay on for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

// Each row breaks one rule and keeps the other fields acceptable, so the message shows which check
// refused it.
void TestContaCorrente::validacao_data()
{
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("liberar");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem cliente") << "" << "X" << "10" << "" << 0 << "Informe um código de cliente válido.";
    QTest::newRow("cliente zero") << "0" << "X" << "10" << "" << 0 << "Informe um código de cliente válido.";
    QTest::newRow("cliente inexistente") << "99" << "X" << "10" << "" << 0 << "O cliente informado não foi encontrado.";
    QTest::newRow("sem historico") << "11" << "  " << "10" << "" << 0 << "Informe o histórico do lançamento.";
    QTest::newRow("valor zero") << "11" << "X" << "0,00" << "" << 0 << "Informe um valor maior que zero.";
    QTest::newRow("valor invalido") << "11" << "X" << "1,2,3" << "" << 0 << "Informe um valor maior que zero.";
    // The limit is 999.999.999,99, so this amount is over it by a single cent.
    QTest::newRow("valor acima do limite") << "11" << "X" << "1000000000" << "" << 0 << "Valor acima do limite permitido (999.999.999,99).";
    QTest::newRow("comissao sem controle") << "11" << "X" << "10" << "" << 1
                                           << "Informe um numero de controle valido para liberar a comissao.";
    // Text is a valid control number for a plain entry, as controleDigitadoOuGerado shows. It is
    // refused here only because releasing a commission needs the number of a sale.
    QTest::newRow("comissao controle texto") << "11" << "X" << "10" << "AB12" << 1
                                             << "Informe um numero de controle valido para liberar a comissao.";
}

void TestContaCorrente::validacao()
{
    QFETCH(QString, cliente);
    QFETCH(QString, historico);
    QFETCH(QString, valor);
    QFETCH(QString, controle);
    QFETCH(int, liberar);
    QFETCH(QString, mensagem);
    // GEN_ID with a step of 0 reads the generator without moving it. A rollback doesn't give back
    // a number once drawn, so comparing this value at the end also reveals an entry that was
    // started and then undone.
    const int gerador = ValorUnico(QStringLiteral("SELECT GEN_ID(RECARQ, 0) FROM RDB$DATABASE")).toInt();
    TFormCadDup f;
    Mostrar(f);
    // Set directly and without Enter, so no statement is loaded first and the save has to check
    // the client code by itself.
    f.edCliente->setText(cliente);
    Digitar(f.edControle, controle);
    Digitar(f.edHistorico, historico);
    f.cbLiberarComissao->setCurrentIndex(liberar);
    Digitar(f.edValor, valor);
    // From here on the record holds only what the click on save shows, whatever filling in the
    // fields may have brought up.
    FDialogos->Limpar();
    Clicar(f.btnSalvar);
    QCOMPARE(FDialogos->Textos(), QStringList{mensagem});
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RECARQ")).toInt(), 0);
    // No ID was drawn for a refused entry.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT GEN_ID(RECARQ, 0) FROM RDB$DATABASE")).toInt(), gerador);
}

void TestContaCorrente::liberarComissao()
{
    // Two lines of type 7 for sale 123, one of type 1 for the same sale and one of type 7 for sale
    // 124, each in register 3. The last two are there to show what must stay untouched.
    DiaSalao().Servico(123, 7, 3, "50").Servico(123, 7, 3, "30").Servico(123, 1, 3, "20").Servico(124, 7, 3, "10");
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    f.cbLiberarComissao->setCurrentIndex(1);
    Lancar(f, QStringLiteral("libera"), QStringLiteral("1"), true, QStringLiteral("000123"));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Lançamento registrado com sucesso.")});
    // The two lines of type 7 of sale 123 become type 1 and move to the open register 7. The line
    // that was already type 1 keeps register 3, and sale 124 isn't touched. The control number is
    // matched as a number: "000123" finds 123.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CONTROLE, TIPO, CAIXA, VALOR FROM SERVICO ORDER BY ID")),
             (QStringList{"123|1|7|50", "123|1|7|30", "123|1|3|20", "124|7|3|10"}));
    // The title keeps the control number as it was typed, zeros included.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT DUPLICATA FROM RECARQ")), QStringList{"000123"});
    // No held line for that sale is no error.
    f.cbLiberarComissao->setCurrentIndex(1);
    FDialogos->Limpar();
    Lancar(f, QStringLiteral("outra"), QStringLiteral("1"), false, QStringLiteral("555"));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Lançamento registrado com sucesso.")});
}

void TestContaCorrente::caixaFechado()
{
    // A CAIXA of 0 in CONTCAIXA means that the register is closed.
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    TFormCadDup f;
    Mostrar(f);
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("Caixa fechado: consultas liberadas, lançamentos bloqueados"));
    QCOMPARE(f.CorCaixa(), TFormCadDup::CorNegativa);
    QVERIFY(!f.btnSalvar->isEnabled());
    Carregar(f, QStringLiteral("10"));
    // The button is disabled, but Lancar saves with Ctrl+Enter, so the shortcut has to meet the
    // same rule. The statement itself was loaded just before, since looking things up stays
    // allowed.
    Lancar(f, QStringLiteral("X"), QStringLiteral("10"));
    QCOMPARE(FDialogos->Textos(), QStringList{ContaCorrente::CaixaFechadoLancamento});
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RECARQ")).toInt(), 0);
    // Opened meanwhile on another terminal: the next attempt sees it.
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 8"));
    FDialogos->Limpar();
    Lancar(f, QStringLiteral("X"), QStringLiteral("10"));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Lançamento registrado com sucesso.")});
    // The label follows the register found during the save, without the window being opened again.
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("Caixa aberto: 8"));
}

// Another terminal closes the register after the screen's own check: the
// check inside the transaction refuses the entry and nothing is written.
void TestContaCorrente::caixaFechadoPorOutroTerminalNaTransacao()
{
    // A connection of its own, because the change has to come from outside the transaction that is
    // writing the entry.
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("TerminalB"));
    // The function runs in the middle of the write, at the named pause point, after the screen has
    // already seen the register open. It holds a reference to `outro`, which is why cleanup has to
    // remove it.
    DefinirPausaEscrita(ContaCorrente::PontoPausaLancamento, [&](const QSqlDatabase&) {
        ExecutarNomeadoSemLinhas(outro, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    });
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    // Taken before the attempt and compared afterwards, so that any row added or altered by the
    // refused entry would show.
    const QStringList antes = ApoioConsulta::Instantaneo(QStringLiteral("RECARQ"));
    Lancar(f, QStringLiteral("X"), QStringLiteral("10"));
    // Seen closed (a read-committed transaction) or as the other terminal's
    // change of the row this one holds (a snapshot): refused either way.
    QCOMPARE(FDialogos->Textos().size(), 1);
    QVERIFY2(FDialogos->Textos().first() == ContaCorrente::CaixaFechadoLancamento
                 || FDialogos->Textos().first() == ContaCorrente::CaixaAlterado,
             qPrintable(FDialogos->Textos().first()));
    QCOMPARE(ApoioConsulta::Instantaneo(QStringLiteral("RECARQ")), antes);
    // The refusal must also end the transaction; one left open would keep its locks and hold up
    // the other terminals.
    QVERIFY(!TransacaoEmAndamento());
    // The failed attempt refreshes the label too, so the user sees why further entries are
    // blocked.
    QCOMPARE(f.lblCaixa->text(), QStringLiteral("Caixa fechado: consultas liberadas, lançamentos bloqueados"));
    // The rule alone refuses as well.
    ContaCorrente::Lancamento l;
    l.cliente = 10;
    l.data = Hoje;
    l.historico = QStringLiteral("X");
    l.valor = Dinheiro(1);
    // Called without the window, so none of the screen's checks come before it. The register is
    // still 0 and the client, date, text and amount are filled in, which leaves the closed
    // register as the reason for the exception.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, ContaCorrente::GravarLancamento(Conexao(), 900, l));
}

void TestContaCorrente::exclusaoPeloGerente()
{
    DiaSalao()
        .TituloReceber(QStringLiteral("01-000123"), 10, QStringLiteral("MARIA DA SILVA"), D(15), D(15), D(15), "80", 123)
        .TituloReceber(QStringLiteral("05-000124"), 10, QStringLiteral("MARIA DA SILVA"), D(16), D(30), {}, "40", 124);
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    // The credit line of the settled title.
    ApoioCadastro::SelecionarLinha(f.gridMovimentos, 1);
    QVERIFY(f.btnExcluir->isEnabled());
    // Queued in the order the dialogs appear: first the manager's authorisation, then the
    // question.
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    QCOMPARE(FDialogos->Textos().last(), QStringLiteral("Deseja excluir definitivamente o lançamento selecionado?"));
    // The whole title went: its debit line too.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT DUPLICATA FROM RECARQ")), QStringList{"05-000124"});
    // The remaining title starts again from a balance of its own, 40,00, since both lines of the
    // deleted one are gone.
    QCOMPARE(Grade(f), QStringList{QStringLiteral("16/12/2026|05-000124 - Débito do título|30/12/2026|40,00||40,00")});
    // Answered No: nothing is deleted.
    ApoioCadastro::SelecionarLinha(f.gridMovimentos, 0);
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    // The authorisation only opens the way to the question; a No after it must still leave the row
    // in place.
    FDialogos->ResponderCaixa(QMessageBox::No);
    Clicar(f.btnExcluir);
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RECARQ")).toInt(), 1);
}

void TestContaCorrente::exclusaoRecusadaSemGerente()
{
    DiaSalao().TituloReceber(QStringLiteral("05-000124"), 10, QStringLiteral("MARIA DA SILVA"), D(16), D(30), {}, "40", 124);
    // Even a manager logged in is asked for an authorisation.
    UsuarioGerente = QStringLiteral("S");
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    ApoioCadastro::SelecionarLinha(f.gridMovimentos, 0);
    // The name and password belong to a real user, so the refusal comes from that user not being a
    // manager.
    FDialogos->Depois(Autorizar(QStringLiteral("CAIXA1"), QStringLiteral("111")));
    Clicar(f.btnExcluir);
    // The first window to open is the authorisation, although the session itself is marked as a
    // manager's.
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormAcessos"));
    QCOMPARE(FDialogos->Textos().last(), QStringLiteral("Usuário não autorizado."));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RECARQ")).toInt(), 1);
    // Closed register: refused before the authorisation.
    Executar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    FDialogos->Limpar();
    // The row is still selected, so the closed register is the only thing in the way. No answer is
    // queued, because no authorisation window should open.
    Clicar(f.btnExcluir);
    QCOMPARE(FDialogos->Textos(), QStringList{ContaCorrente::CaixaFechadoExclusao});
}

void TestContaCorrente::deleteDuranteDigitacao()
{
    DiaSalao().TituloReceber(QStringLiteral("05-000124"), 10, QStringLiteral("MARIA DA SILVA"), D(16), D(30), {}, "40", 124);
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    ApoioCadastro::SelecionarLinha(f.gridMovimentos, 0);
    // Both answers are queued before the typing starts; they wait for the Delete key further down,
    // as typing in the history opens no dialog.
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    Digitar(f.edHistorico, QStringLiteral("ABC"));
    // Delete acts on the selected movement even with the focus in a text field, so the typed text
    // must come through unchanged while the row goes.
    QTest::keyClick(f.edHistorico, Qt::Key_Delete);
    QCOMPARE(f.edHistorico->text(), QStringLiteral("ABC"));
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RECARQ")).toInt(), 0);
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum movimento encontrado."));
    // Nothing selected that carries an ID.
    FDialogos->Limpar();
    QTest::keyClick(f.edHistorico, Qt::Key_Delete);
    // After the deletion only the blank row is left. It carries no ID, so Delete asks for a
    // selection and doesn't get as far as the authorisation.
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Selecione um movimento para excluir.")});
}

void TestContaCorrente::exclusaoDeTituloJaRemovido()
{
    DiaSalao().TituloReceber(QStringLiteral("05-000124"), 10, QStringLiteral("MARIA DA SILVA"), D(16), D(30), {}, "40", 124);
    TFormCadDup f;
    Mostrar(f);
    Carregar(f, QStringLiteral("10"));
    ApoioCadastro::SelecionarLinha(f.gridMovimentos, 0);
    // Removed after the statement was loaded, so the grid still offers a row that the database no
    // longer has.
    ExecutarNomeadoSemLinhas(FAmbiente->Terminal(QStringLiteral("TerminalB")), QStringLiteral("DELETE FROM RECARQ"));
    FDialogos->Depois(Autorizar(QStringLiteral("GERENTE"), QStringLiteral("222")));
    FDialogos->ResponderCaixa(QMessageBox::Yes);
    Clicar(f.btnExcluir);
    // The missing row is noticed only when the deletion is carried out, after the authorisation
    // and the confirmation have both been given.
    QCOMPARE(FDialogos->Textos().last(), ContaCorrente::LancamentoNaoEncontrado);
    QVERIFY(!TransacaoEmAndamento());
}

void TestContaCorrente::clienteInexistenteEPesquisa()
{
    TFormCadDup f;
    Mostrar(f);
    // Leaving the field checks quietly.
    Digitar(f.edCliente, QStringLiteral("99"));
    // Moving the focus away is what starts the check. The result goes to the label alone, so a
    // mistyped code doesn't interrupt the user with a dialog.
    f.edHistorico->setFocus();
    QCOMPARE(f.lblClienteNome->text(), QStringLiteral("Cliente não encontrado."));
    QVERIFY(FDialogos->Registros().isEmpty());
    // F2: the lookup loads the chosen client's statement.
    DiaSalao().TituloReceber(QStringLiteral("05-000124"), 10, QStringLiteral("MARIA DA SILVA"), D(16), D(30), {}, "40", 124);
    // The first text is typed as the search and the second is the code of the client to pick.
    FDialogos->Depois(PassosDialogos::Escolher(QStringLiteral("MARIA"), QStringLiteral("10")));
    // Pressed in the history field, to show that the lookup key works outside the client field
    // too.
    QTest::keyClick(f.edHistorico, Qt::Key_F2);
    QCOMPARE(f.edCliente->text(), QStringLiteral("10"));
    QCOMPARE(f.lblClienteNome->text(), QStringLiteral("000010 - MARIA DA SILVA"));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 40,00"));
    // F5 reloads; Esc closes.
    Executar(QStringLiteral("DELETE FROM RECARQ"));
    // The title was deleted behind the window's back, so the balance can drop from 40,00 to zero
    // only if F5 queries the database again.
    QTest::keyClick(f.edHistorico, Qt::Key_F5);
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 0,00"));
    QTest::keyClick(f.edHistorico, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

// The exit code is the number of failed checks, so a test runner reads 0 as success.
QTEST_MAIN(TestContaCorrente)
#include "test_contacorrente.moc"
