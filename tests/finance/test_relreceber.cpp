// The receivables reports: titles issued, clients with a debit balance and
// the account statement, each filter screen driven as a user drives it and
// each report checked on its pages or its text export; the statement agrees
// line for line with the current-account screen. Also the older screens
// reached from "Outras rotinas", printed through their older layout.
#include "core/banco/banco.h"
#include "core/relatorio/previarelatorio.h"
#include "core/base/sessao.h"
#include "finance/formcaddup.h"
#include "finance/receber.h"
#include "finance/relreceber.h"
#include "finance/relreceberantigo.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;
using PassosDialogos::Mostrar;

// The day the test environment's clock is set to. The filter screens take it as their default end
// date, and the fixture's titles are dated around it, so changing it shifts the expected rows and
// the printed "Emitido em" lines.
const QDate Hoje(2026, 12, 17);
// A day of December 2026, the month that holds the fixture's dates; D(20) is later than Hoje,
// which leaves a title not yet due.
QDate D(int dia) { return QDate(2026, 12, dia); }

// Reads one field's text from each grid row, top to bottom, as the model presents it ("30,00", not
// 30). Row order is kept, so comparing the result with a list checks the sorting as well as the
// contents.
QStringList Coluna(const TFormFiltroRelatorio& tela, const QString& campo)
{
    QStringList r;
    const int c = tela.ModeloGrade()->ColunaDoCampo(campo);
    for (int i = 0; i < tela.ModeloGrade()->rowCount(); ++i)
        r << tela.ModeloGrade()->Texto(i, c);
    return r;
}

// Collects, page after page, the text of the items called `nome`. An item that repeats with a row
// or a group gives one entry per printed instance, so the size of the result also tells how many
// were printed.
QStringList Textos(const QList<PaginaRelatorio>& paginas, const QString& nome)
{
    QStringList r;
    for (const PaginaRelatorio& p : paginas)
        for (const ItemPagina* i : p.Itens(nome))
            r << i->texto;
    return r;
}

// The pages a direct print hands to the printer while `acao` runs.
QList<PaginaRelatorio> Impresso(const std::function<void()>& acao)
{
    // Filled from inside the print handler, which holds it by reference. Pages are copied into it
    // as the source walks through them, so they can still be read once the report that produced
    // them is gone. An empty list means that nothing was sent to the printer.
    QList<PaginaRelatorio> paginas;
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString&) {
        f.percorrer([&](const PaginaRelatorio& p) { paginas.append(p); });
    });
    acao();
    // The handler refers to the local list above, so it has to be taken out before this function
    // returns; a later print would otherwise write into a list that no longer exists.
    SaidaRelatorio::DefinirImpressao({});
    return paginas;
}

// The lines of a report's text export, blanks at their ends removed, empty
// ones left out.
QStringList Texto(const FormRelatorio& r)
{
    // The folder and the file in it are deleted when this function returns, so the text is read
    // into memory before that.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("r.txt"));
    r.Salvar(SalvarTexto, arquivo);
    QFile f(arquivo);
    // An export that wrote no file gives an empty list, which then fails the caller's comparison
    // with the expected lines.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            linhas << t.simplified();
    }
    return linhas;
}

// The debtors' rule as one plain statement: every title compared with its
// client's name.
const char* const DevedoresDireto =
    "SELECT C.CODIGO, C.NOME AS CLIENTE, COALESCE(NULLIF(TRIM(C.FAX), ''), NULLIF(TRIM(C.FONE), ''), '') AS TELEFONE, "
    "SUM(CASE WHEN R.EMISSAO IS NOT NULL AND (R.BAIXA IS NULL OR (COALESCE(R.NFISCAL, 0) <> 0 OR COALESCE(TRIM(R.NOME), '') "
    "= COALESCE(TRIM(C.NOME), ''))) THEN COALESCE(R.VALOR, 0) ELSE 0 END) AS TOTAL_DEBITOS, SUM(CASE WHEN R.BAIXA IS NOT "
    "NULL THEN COALESCE(R.VALOR, 0) ELSE 0 END) AS TOTAL_CREDITOS, SUM(CASE WHEN R.EMISSAO IS NOT NULL AND (R.BAIXA IS NULL "
    "OR (COALESCE(R.NFISCAL, 0) <> 0 OR COALESCE(TRIM(R.NOME), '') = COALESCE(TRIM(C.NOME), ''))) THEN COALESCE(R.VALOR, 0) "
    "ELSE 0 END - CASE WHEN R.BAIXA IS NOT NULL THEN COALESCE(R.VALOR, 0) ELSE 0 END) AS SALDO FROM CLIENTES C JOIN RECARQ R "
    "ON R.CODIGO = C.CODIGO GROUP BY C.CODIGO, C.NOME, C.FAX, C.FONE HAVING SUM(CASE WHEN R.EMISSAO IS NOT NULL AND "
    "(R.BAIXA IS NULL OR (COALESCE(R.NFISCAL, 0) <> 0 OR COALESCE(TRIM(R.NOME), '') = COALESCE(TRIM(C.NOME), ''))) THEN "
    "COALESCE(R.VALOR, 0) ELSE 0 END - CASE WHEN R.BAIXA IS NOT NULL THEN COALESCE(R.VALOR, 0) ELSE 0 END) > 0.004 "
    "ORDER BY 2, 1";

// Client 10 (MARIA DA SILVA) and 11 (JOANA PRADO) with sale titles, a
// manual debit and a manual credit.
void Fixtura()
{
    const QVariant nulo;
    // The arguments are title number, client, name, issue date, due date, settlement date, value,
    // sale number, interest and seller; an empty settlement date leaves the title open. Maria ends
    // with 50 + 80 + 10 of debits less 80 + 25 of credits = 35, and Joana with 30. Many expected
    // values below rest on these five titles, so a change here has to be carried through them.
    DiaSalao()
        .Padrao()
        .Cliente(11, QStringLiteral("JOANA PRADO"))
        .TituloReceber(QStringLiteral("05-000100"), 10, QStringLiteral("MARIA DA SILVA"), D(2), D(20), {}, "50", 100, "0", 3)
        .TituloReceber(QStringLiteral("01-000101"), 10, QStringLiteral("MARIA DA SILVA"), D(3), D(3), D(3), "80", 101, "0", 4)
        .TituloReceber(QStringLiteral("CC-900"), 10, QStringLiteral(":AJUSTE"), D(5), D(5), {}, "10")
        .TituloReceber(QStringLiteral("CC-901"), 10, QStringLiteral(":PAGOU"), D(8), D(8), D(8), "25")
        .TituloReceber(QStringLiteral("05-000102"), 11, QStringLiteral("JOANA PRADO"), D(4), D(10), {}, "30", 102, "2", 3);
}

} // namespace

// Qt Test calls the private slots, with init() and cleanup() around each test function and around
// each row of the data-driven ones. Tests may therefore change or delete records freely, as the
// next one starts again from the fixture.
class TestRelReceber : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void titulosEmitidos();
    void titulosPorFormaEVendedor();
    void titulosPorVencimentoNoRelatorio();
    void devedores();
    void devedoresLimite_data();
    void devedoresLimite();
    void devedoresComoAConsultaDireta();
    void extratoIgualATela();
    void extratoTrocaDeCliente();
    void extratoTextoExportado();
    void extratoVariasPaginas();
    void antigoPorPeriodo();
    void antigoPorTipo();
    void antigoPorClienteImprimeLinhas();
    void antigoDataIlegivel_data();
    void antigoDataIlegivel();
    void antigoFicha();

private:
    // Owns the environment of the running test; cleanup() destroys it before the next init()
    // builds another.
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Borrowed from FAmbiente, which owns it, so it is valid only between init() and cleanup().
    // Tests clear it just before the action they check, so that earlier messages don't get into
    // the comparison.
    RegistroDialogos* FDialogos = nullptr;
};

void TestRelReceber::init()
{
    // The environment comes first because the fixture writes its records into it. The fixed time,
    // 10:00, is what the reports print as "Emitido em: 17/12/2026 10:00".
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Hoje, QTime(10, 0)), QStringLiteral("GERENTE"));
    FDialogos = FAmbiente->Dialogos.get();
    Fixtura();
    // A global that the report headings print; the expected texts contain this exact name.
    EmpresaNome = QStringLiteral("SALAO BELEZA PURA");
}

void TestRelReceber::cleanup() { FAmbiente.reset(); }

void TestRelReceber::titulosEmitidos()
{
    TFormRelPag f;
    Mostrar(f);
    // The screen opens on the first of the current month up to today and has its rows loaded
    // already, without a click on "Atualizar".
    QCOMPARE(f.dtInicial->date(), D(1));
    QCOMPARE(f.dtFinal->date(), Hoje);
    QCOMPARE(f.cbBaseData->currentText(), QStringLiteral("Emissao"));
    QCOMPARE(f.cbSituacao->currentText(), QStringLiteral("Todos os titulos"));
    QCOMPARE(f.edVendedor->text(), QStringLiteral("0"));
    QCOMPARE(f.cbForma->itemText(0), QStringLiteral("Todas as formas de pagamento"));
    // The other tests select this payment form by its index 3, so the position checked here
    // matters to them too.
    QCOMPARE(f.cbForma->itemText(3), QStringLiteral("05 - CONTA"));
    // The rows follow the issue dates: 2, 3, 4, 5 and 8 December.
    QCOMPARE(Coluna(f, QStringLiteral("DUPLICATA")), (QStringList{"05-000100", "01-000101", "05-000102", "CC-900", "CC-901"}));
    // A manual entry shows its own history as the client's name.
    QCOMPARE(Coluna(f, QStringLiteral("CLIENTE")),
             (QStringList{"MARIA DA SILVA", "MARIA DA SILVA", "JOANA PRADO", ":AJUSTE", ":PAGOU"}));
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("5"));
    // 50 + 80 + 30 + 10 + 25 = 195. The one title with interest, 05-000102, adds 2, for a total of
    // 197.
    QCOMPARE(f.lblValor->text(), QStringLiteral("R$ 195,00"));
    QCOMPARE(f.lblJuros->text(), QStringLiteral("R$ 2,00"));
    QCOMPARE(f.lblTotal->text(), QStringLiteral("R$ 197,00"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("5 titulo(s) encontrado(s)."));
    // Open titles only.
    f.cbSituacao->setCurrentIndex(0);
    // Changing a filter doesn't query again: the summary says that the rows are out of date until
    // the button is pressed.
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Filtros alterados. Clique em Atualizar."));
    Clicar(f.btnAtualizar);
    // 01-000101 and CC-901 drop out because they have a settlement date.
    QCOMPARE(Coluna(f, QStringLiteral("DUPLICATA")), (QStringList{"05-000100", "05-000102", "CC-900"}));
    // A start after the end is refused.
    f.dtInicial->setDate(D(18));
    FDialogos->Limpar();
    Clicar(f.btnAtualizar);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("A data inicial nao pode ser maior que a data final.")});
}

void TestRelReceber::titulosPorFormaEVendedor()
{
    TFormRelPag f;
    Mostrar(f);
    f.cbForma->setCurrentIndex(3); // 05 - CONTA
    Clicar(f.btnAtualizar);
    // The form is the number's prefix, so the manual CC- entries are left out along with
    // 01-000101.
    QCOMPARE(Coluna(f, QStringLiteral("DUPLICATA")), (QStringList{"05-000100", "05-000102"}));
    // The field refuses letters: of "4x" only the digit stays.
    Digitar(f.edVendedor, QStringLiteral("4x"));
    QCOMPARE(f.edVendedor->text(), QStringLiteral("4"));
    f.cbForma->setCurrentIndex(0);
    // Enter in the seller field refreshes the list without the button. Seller 4 has a single title
    // in the fixture, 01-000101.
    QTest::keyClick(f.edVendedor, Qt::Key_Return);
    QCOMPARE(Coluna(f, QStringLiteral("DUPLICATA")), QStringList{"01-000101"});
    // 00 and an empty field mean every seller.
    for (const QString& t : {QStringLiteral("00"), QString()}) {
        Digitar(f.edVendedor, t);
        Clicar(f.btnAtualizar);
        QCOMPARE(f.Quantidade(), 5);
    }
    // Ctrl+P prints at once, without a preview, so the pages reach the capture. The loop above
    // left the field empty, and the filter line must describe that as all sellers.
    const QList<PaginaRelatorio> p = Impresso([&] { QTest::keyClick(f.edVendedor, Qt::Key_P, Qt::ControlModifier); });
    QVERIFY(!p.isEmpty());
    QCOMPARE(Textos(p, QStringLiteral("lblFiltroRelatorio")).first(),
             QStringLiteral("Todos os titulos  |  Todos os vendedores  |  Todas as formas"));
}

void TestRelReceber::titulosPorVencimentoNoRelatorio()
{
    TFormRelPag f;
    Mostrar(f);
    // Index 1 switches the date filter from issue to due date; the sorting, the period line and
    // the report's groups switch with it.
    f.cbBaseData->setCurrentIndex(1);
    f.cbForma->setCurrentIndex(3);
    // 05-000100 is due on the 20th, after the default end date of the 17th, and would be missing
    // without this.
    f.dtFinal->setDate(D(31));
    Clicar(f.btnAtualizar);
    // In due date order, the 10th before the 20th, which is the reverse of the issue order.
    QCOMPARE(Coluna(f, QStringLiteral("DUPLICATA")), (QStringList{"05-000102", "05-000100"}));
    const QList<PaginaRelatorio> p = Impresso([&] { QTest::keyClick(f.grade, Qt::Key_P, Qt::ControlModifier); });
    QCOMPARE(p.first().Textos(Banda::CabecalhoPagina).contains(QStringLiteral("CONTAS A RECEBER  |  TÍTULOS EMITIDOS")), true);
    QCOMPARE(Textos(p, QStringLiteral("lblPeriodoRelatorio")).first(), QStringLiteral("Vencimento: 01/12/2026 a 31/12/2026"));
    QVERIFY(p.first().Textos(Banda::CabecalhoGrupo).contains(QStringLiteral("VENCIMENTO EM")));
    QCOMPARE(Textos(p, QStringLiteral("lblDataGrupo")), (QStringList{"10/12/2026", "20/12/2026"}));
    // Subtotals include interest: 30 + 2 = 32 for the 10th and 50 + 0 for the 20th.
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalTotal")), (QStringList{"32,00", "50,00"}));
    QVERIFY(p.last().Textos(Banda::Resumo).contains(QStringLiteral("2 titulo(s) apresentado(s)")));
    QVERIFY(p.first().Textos(Banda::RodapeGrupo).contains(QStringLiteral("Subtotal de vencimento")));
}

void TestRelReceber::devedores()
{
    // Covers both sources of the phone column: a filled FAX wins over FONE, and a blank one gives
    // way to FONE with the blanks at its ends removed. Maria's number therefore comes from FONE
    // and Joana's from FAX.
    Executar(QStringLiteral("UPDATE CLIENTES SET FONE = ' 1933334444 ', FAX = '' WHERE CODIGO = 10"));
    Executar(QStringLiteral("UPDATE CLIENTES SET FONE = '1911112222', FAX = '19999990000' WHERE CODIGO = 11"));
    TFormRelBaixa f;
    // The records are changed before this point because the list is loaded when the screen opens.
    Mostrar(f);
    // Enter previews once the focus left "Atualizar".
    QCOMPARE(QApplication::focusWidget(), f.btnAtualizar);
    f.grade->setFocus();
    QVERIFY(f.btnVisualizar->isDefault());
    // Maria: 50 + 80 + 10 debits, 80 + 25 credits = 35; Joana 30.
    QCOMPARE(Coluna(f, QStringLiteral("CLIENTE")), (QStringList{"JOANA PRADO", "MARIA DA SILVA"}));
    QCOMPARE(Coluna(f, QStringLiteral("TELEFONE")), (QStringList{"19999990000", "1933334444"}));
    QCOMPARE(Coluna(f, QStringLiteral("SALDO")), (QStringList{"30,00", "35,00"}));
    QCOMPARE(Coluna(f, QStringLiteral("TOTAL_DEBITOS")), (QStringList{"30,00", "140,00"}));
    QCOMPARE(f.lblQuantidade->text(), QStringLiteral("2"));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 65,00"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("2 cliente(s) com saldo devedor."));
    TFormRelRBaiQui r;
    // The report is given the screen's own rows and totals, so its summary line has to repeat the
    // figures of the labels above. The address fields are empty here, which leaves just the
    // company name in the heading.
    r.Configurar(&f.Dados(), QStringLiteral("SALAO BELEZA PURA"), QString(), QString(), QString(), f.Quantidade(),
                 f.TotalDebitos(), f.TotalCreditos(), f.SaldoDevedor());
    const QStringList t = Texto(r);
    QCOMPARE(Texto(r), (QStringList{
                           "SALAO BELEZA PURA SALDOS DEVEDORES",
                           "Posicao consolidada por cliente",
                           "Emitido em: 17/12/2026 10:00",
                           "CODIGO CLIENTE TELEFONE DEBITOS CREDITOS SALDO DEVEDOR",
                           "11 JOANA PRADO 19999990000 30,00 0,00 30,00",
                           "10 MARIA DA SILVA 1933334444 140,00 105,00 35,00",
                           "RESUMO DOS SALDOS DEBITOS CREDITOS SALDO DEVEDOR",
                           "2 cliente(s) com saldo devedor 170,00 105,00 65,00",
                           "Relatorio gerencial de contas a receber | Lumiva Quirvel Página 1",
                       }));
    // Nobody in debit: the report is refused.
    Executar(QStringLiteral("DELETE FROM RECARQ"));
    // With no titles left the list is empty and the button is disabled. The Ctrl+R shortcut still
    // gets through from the grid, so the refusal has to come as a message.
    Clicar(f.btnAtualizar);
    QVERIFY(!f.btnVisualizar->isEnabled());
    FDialogos->Limpar();
    QTest::keyClick(f.grade, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Nenhum cliente com saldo devedor foi encontrado.")});
}

void TestRelReceber::devedoresLimite_data()
{
    // Joana owes 30 in the fixture; each row gives her a credit that puts the balance at or around
    // the limit. The test is a strict "> 0.004": 30 - 29.996 = 0.004 stays out and 30 - 29.995 =
    // 0.005 gets in. The last two rows leave 0 and -15.
    QTest::addColumn<QString>("credito");
    QTest::addColumn<bool>("listado");
    QTest::newRow("0,004 nao") << "29.996" << false;
    QTest::newRow("0,005 sim") << "29.995" << true;
    QTest::newRow("zero nao") << "30" << false;
    QTest::newRow("credor nao") << "45" << false;
}

void TestRelReceber::devedoresLimite()
{
    QFETCH(QString, credito);
    QFETCH(bool, listado);
    // Settled, without a sale and under a name that isn't the client's, so it counts as a credit
    // with no matching debit. A title named JOANA PRADO would add the same amount to both sides
    // and leave the balance at 30.
    DiaSalao().TituloReceber(QStringLiteral("CC-950"), 11, QStringLiteral(":CREDITO"), D(9), D(9), D(9), credito);
    DadosRelatorio d;
    int n = 0;
    Dinheiro deb, cred, saldo;
    TFormRelBaixa::CarregarDevedores(d, n, deb, cred, saldo);
    // Makes sure that the client exists, so that her absence from the list can only come from the
    // balance.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE CODIGO = 11")).size(), 1);
    // Maria is in the list as well, with her 35, so the rows are searched by code instead of being
    // counted.
    bool achou = false;
    for (int r = 0; r < d.Quantidade(); ++r)
        achou = achou || d.Valor(r, QStringLiteral("CODIGO")).toInt() == 11;
    QCOMPARE(achou, listado);
}

// The debtors' list sums each client's titles in one pass and compares only
// the settled titles of no sale with the client's name: the same rows, in
// the same order, with the same values as every title compared one by one.
void TestRelReceber::devedoresComoAConsultaDireta()
{
    const QVariant nulo;
    // Added on top of the fixture. A settled title gives a credit, and it keeps its debit if it
    // has a sale number or carries the client's name, compared without the blanks around it. An
    // open title with an issue date gives a debit.
    DiaSalao()
        // Renamed after her titles: the settled sale title keeps its debit, a
        // settled title of no sale under the old name loses it, one under the
        // new name (with blanks around it) keeps it.
        .Cliente(12, QStringLiteral("ANA NOVA"))
        .TituloReceber(QStringLiteral("01-000200"), 12, QStringLiteral("ANA VELHA"), D(1), D(1), D(1), "40", 200)
        .TituloReceber(QStringLiteral("05-000201"), 12, QStringLiteral("ANA VELHA"), D(2), D(9), {}, "60", 201)
        .TituloReceber(QStringLiteral("77"), 12, QStringLiteral("ANA VELHA"), D(3), D(3), D(4), "15", 0)
        .TituloReceber(QStringLiteral("78"), 12, QStringLiteral("  ANA NOVA  "), D(3), D(3), D(4), "5")
        .TituloReceber(QStringLiteral("79"), 12, QStringLiteral("ANA NOVA"), D(3), D(3), D(4), "2", 0)
        .TituloReceber(QStringLiteral("CC-910"), 12, QStringLiteral(":PAGOU"), D(5), D(5), D(5), "12.5")
        // Without a name: a settled title without a name is hers.
        .Cliente(13, QString())
        .TituloReceber(QStringLiteral("CC-911"), 13, nulo, D(6), D(6), D(6), "7")
        .TituloReceber(QStringLiteral("CC-912"), 13, QStringLiteral(":DEBITO"), D(6), D(6), {}, "9.9999")
        // A title without an emission date gives no debit; one without a
        // value counts as 0; another client of MARIA's name.
        .Cliente(14, QStringLiteral("MARIA DA SILVA"))
        .TituloReceber(QStringLiteral("CC-913"), 14, QStringLiteral(":SEM EMISSAO"), {}, D(7), {}, "500")
        .TituloReceber(QStringLiteral("CC-914"), 14, QStringLiteral(":SEM VALOR"), D(7), D(7), {}, nulo)
        .TituloReceber(QStringLiteral("CC-915"), 14, QStringLiteral(":DEBITO"), D(7), D(7), {}, "20")
        .TituloReceber(QStringLiteral("CC-916"), 14, QStringLiteral(":SEM EMISSAO PAGO"), {}, D(7), D(8), "3")
        // Settled in full: listed by nobody; titles of a code nobody has.
        .Cliente(15, QStringLiteral("zilda"))
        .TituloReceber(QStringLiteral("05-000202"), 15, QStringLiteral("zilda"), D(4), D(4), {}, "8", 202)
        .TituloReceber(QStringLiteral("CC-917"), 15, QStringLiteral(":PAGOU"), D(5), D(5), D(5), "8")
        .TituloReceber(QStringLiteral("05-000203"), 99, QStringLiteral("NINGUEM"), D(4), D(4), {}, "70", 203)
        .Cliente(16, QStringLiteral("Álvaro"))
        .TituloReceber(QStringLiteral("05-000204"), 16, QStringLiteral("Álvaro"), D(4), D(4), {}, "1", 204);
    // The reference result: the plain statement near the top of the file, run on the same records.
    DadosRelatorio direta;
    direta.CarregarSql(Conexao(), QString::fromLatin1(DevedoresDireto));
    DadosRelatorio d;
    int n = 0;
    Dinheiro deb, cred, saldo;
    TFormRelBaixa::CarregarDevedores(d, n, deb, cred, saldo);
    // Field names are compared before the rows, because the grid and the reports look values up by
    // name.
    QCOMPARE(d.Campos(), direta.Campos());
    QCOMPARE(ApoioConsulta::LinhasExatas(d), ApoioConsulta::LinhasExatas(direta));
    // Ana: 40 + 60 + 5 + 2 debits, 40 + 15 + 5 + 2 + 12,5 credits.
    QCOMPARE(ApoioConsulta::Linhas(ContaCorrente::SqlDevedores()).join(QLatin1Char(';')),
             QStringLiteral("13|||16.9999|7|9.9999;12|ANA NOVA||107|74.5|32.5;11|JOANA PRADO||30|0|30;"
                            "10|MARIA DA SILVA||140|105|35;14|MARIA DA SILVA||20|3|17;16|Álvaro||1|0|1"));
    // Clients 10, 11, 12, 13, 14 and 16. Client 15 comes to 8 - 8 = 0, and code 99 has no client
    // record to join.
    QCOMPARE(n, 6);
}

// The statement report reads the account with the screen's rule: the same
// movements, amounts and order; only the history texts of its own differ.
void TestRelReceber::extratoIgualATela()
{
    // The titles keep the old name MARIA DA SILVA. 01-000101 is settled but has a sale number, so
    // its debit must survive the renaming on both screens.
    Executar(QStringLiteral("UPDATE CLIENTES SET NOME = 'MARIA S. SOUZA' WHERE CODIGO = 10"));
    TFormCadDup tela;
    Mostrar(tela);
    Digitar(tela.edCliente, QStringLiteral("10"));
    QTest::keyClick(tela.edCliente, Qt::Key_Return);

    TFormRelEmi f;
    Mostrar(f);
    // The statement doesn't query on opening; it waits for a client.
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Selecione um cliente e clique em Atualizar."));
    Digitar(f.edCliente, QStringLiteral("10"));
    QTest::keyClick(f.edCliente, Qt::Key_Return);
    QCOMPARE(f.lblClienteNome->text(), QStringLiteral("000010 - MARIA S. SOUZA"));
    // Checked before the loop, so that a row present on only one side can't go unnoticed. Four
    // titles give five movements, because the settled sale title gives both a debit and a credit.
    QCOMPARE(f.Dados().Quantidade(), tela.Modelo()->Linhas());
    for (int r = 0; r < f.Dados().Quantidade(); ++r) {
        for (const char* campo : {"DEBITO", "CREDITO"})
            QCOMPARE(ValorCampoMoeda(&f.Dados(), r, QString::fromLatin1(campo)),
                     Dinheiro::DeVariant(tela.Modelo()->Valor(r, QString::fromLatin1(campo))));
        // Equal amounts could still belong to different titles; the ID ties each row to the same
        // record.
        QCOMPARE(f.Dados().Valor(r, QStringLiteral("ID")).toInt(), tela.Modelo()->IdDaLinha(r));
    }
    QCOMPARE(f.SaldoFinal(), tela.Saldo());
    QCOMPARE(f.TotalDebitos(), tela.TotalDebitos());
    QCOMPARE(Coluna(f, QStringLiteral("HISTORICO")),
             (QStringList{"05-000100 - Debito do titulo", "01-000101 - Debito do titulo",
                          "01-000101 - Pagamento do titulo", ":AJUSTE", ":PAGOU"}));
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 35,00"));
    QCOMPARE(f.CorSaldo(), 255);
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("5 movimento(s) no extrato de MARIA S. SOUZA."));
}

void TestRelReceber::extratoTrocaDeCliente()
{
    TFormRelEmi f;
    Mostrar(f);
    Digitar(f.edCliente, QStringLiteral("11"));
    Clicar(f.btnAtualizar);
    // Joana's one open title gives one movement.
    QCOMPARE(f.Dados().Quantidade(), 1);
    // Another code empties the result at once.
    QTest::keyClick(f.edCliente, Qt::Key_Backspace);
    QCOMPARE(f.ModeloGrade()->rowCount(), 0);
    QCOMPARE(f.lblSaldo->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Selecione um cliente e clique em Atualizar."));
    // Completes the "1" left above to "10", and Enter loads Maria's five movements.
    QTest::keyClicks(f.edCliente, QStringLiteral("0"));
    QTest::keyClick(f.edCliente, Qt::Key_Return);
    QCOMPARE(f.ClienteCodigo(), 10);
    QCOMPARE(f.Quantidade(), 5);
    // An unknown client is warned about.
    Digitar(f.edCliente, QStringLiteral("77"));
    FDialogos->Limpar();
    QTest::keyClick(f.edCliente, Qt::Key_Return);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("O cliente informado nao foi encontrado.")});
    QCOMPARE(f.lblClienteNome->text(), QStringLiteral("Cliente nao encontrado."));
}

void TestRelReceber::extratoTextoExportado()
{
    TFormRelEmi f;
    Mostrar(f);
    Digitar(f.edCliente, QStringLiteral("10"));
    Clicar(f.btnAtualizar);
    TFormRelREmiQui r;
    // The screen supplies the whole heading, that is company, address, city and document, and the
    // report prints it beside the client and the issue time.
    const CabecalhoEmpresa c = f.CabecalhoCompleto();
    r.Configurar(&f.Dados(), c.Empresa, c.Endereco, c.CidadeEstado, c.Documento, 10, f.ClienteNome(), f.Quantidade(),
                 f.TotalDebitos(), f.TotalCreditos(), f.SaldoFinal());
    const QStringList t = Texto(r);
    // The last amount of each movement is the running balance: 50, then +80 = 130, -80 = 50, +10 =
    // 60 and -25 = 35. The settled title's debit comes before its payment, though both fall on the
    // 3rd.
    QCOMPARE(t, (QStringList{
                    "SALAO BELEZA PURA CONTA CORRENTE",
                    "RUA DAS FLORES, 100 Cliente: 000010 - MARIA DA SILVA",
                    "CAMPINAS - SP Emitido em: 17/12/2026 10:00",
                    "CNPJ: 12.345.678/0001-90",
                    "DATA HISTORICO VENCIMENTO DEBITO CREDITO SALDO",
                    "02/12/2026 05-000100 - Debito do titulo 20/12/2026 50,00 50,00",
                    "03/12/2026 01-000101 - Debito do titulo 03/12/2026 80,00 130,00",
                    "03/12/2026 01-000101 - Pagamento do titulo 03/12/2026 80,00 50,00",
                    "05/12/2026 :AJUSTE 05/12/2026 10,00 60,00",
                    "08/12/2026 :PAGOU 08/12/2026 25,00 35,00",
                    "RESUMO DO EXTRATO DEBITOS CREDITOS SALDO FINAL",
                    "5 movimento(s) apresentado(s) 140,00 105,00 35,00",
                    "Extrato de conta corrente do cliente | Lumiva Quirvel Página 1",
                }));
}

// Many movements: the running balance goes on across the pages, and a
// second generation gives the same balances.
void TestRelReceber::extratoVariasPaginas()
{
    // 120 open debits of 1 each, dated after Joana's own title of the 4th, so her 30 stays the
    // first line and the balance climbs to 150.
    for (int i = 0; i < 120; ++i)
        DiaSalao().TituloReceber(QStringLiteral("CC-%1").arg(1000 + i), 11, QStringLiteral(":X"), D(10), D(10), {}, "1");
    TFormRelEmi f;
    Mostrar(f);
    Digitar(f.edCliente, QStringLiteral("11"));
    Clicar(f.btnAtualizar);
    QCOMPARE(f.Quantidade(), 121);
    const QList<PaginaRelatorio> a = Impresso([&] { QTest::keyClick(f.grade, Qt::Key_P, Qt::ControlModifier); });
    const QList<PaginaRelatorio> b = Impresso([&] { QTest::keyClick(f.grade, Qt::Key_P, Qt::ControlModifier); });
    // On a single page the test would say nothing about carrying the balance over.
    QVERIFY(a.size() > 1);
    const QStringList saldos = Textos(a, QStringLiteral("lblSaldoItem"));
    // One balance per movement: none lost or printed twice at a page break.
    QCOMPARE(saldos.size(), 121);
    QCOMPARE(saldos.first(), QStringLiteral("30,00"));
    QCOMPARE(saldos.last(), QStringLiteral("150,00"));
    QCOMPARE(Textos(b, QStringLiteral("lblSaldoItem")), saldos);
}

void TestRelReceber::antigoPorPeriodo()
{
    // Open and due on the 10th like 05-000102, but without an issue date: it has to be listed and
    // counted all the same.
    DiaSalao().TituloReceber(QStringLiteral("02-000103"), 11, QStringLiteral("JOANA PRADO"), {}, D(10), {}, "12.5", 103, "1.5");
    TFormRelPeriodo f;
    Mostrar(f);
    // The older screen starts on the preview option and on open titles. Choosing the printer makes
    // BitBtn2 print directly, which is what the capture can see.
    QVERIFY(f.rbVideoImpressora->isChecked());
    QCOMPARE(f.RadioGroup2->checkedId(), 0);
    f.rbImpressora->setChecked(true);
    // Just the digits of dd/mm/yy are typed; the mask puts in the separators. Enter then moves
    // from the start date to the end date and on to the print button.
    QTest::keyClicks(f.MaskEdit1, QStringLiteral("011226"));
    QTest::keyClick(f.MaskEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.MaskEdit2);
    QTest::keyClicks(f.MaskEdit2, QStringLiteral("311226"));
    QTest::keyClick(f.MaskEdit2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.BitBtn2);
    const QList<PaginaRelatorio> p = Impresso([&] { Clicar(f.BitBtn2); });
    QVERIFY(!p.isEmpty());
    QVERIFY(p.first().Textos().contains(QStringLiteral("Contas a Receber - Relatório de Titulos por Periodo")));
    QCOMPARE(Textos(p, QStringLiteral("QRLabel53")).first(), QStringLiteral("PERIODO  01/12/26 A 31/12/26"));
    QCOMPARE(Textos(p, QStringLiteral("QRLabel52")).first(), QStringLiteral("EMPRESA  SALAO BELEZA PURA"));
    // Open titles by due date; the one without emission shows none.
    QCOMPARE(Textos(p, QStringLiteral("qrdDuplicata")), (QStringList{"CC-900", "05-000102", "02-000103", "05-000100"}));
    QCOMPARE(Textos(p, QStringLiteral("qrdEmissao")), (QStringList{"05/12/2026", "04/12/2026", "-", "02/12/2026"}));
    // Day totals of the value, one per due date: 10, then 30 + 12,50 = 42,50, then 50. The
    // interest beside them is 2 + 1,50 = 3,50 on the 10th, and the overall totals are 102,50 and
    // 3,50.
    QCOMPARE(Textos(p, QStringLiteral("QRLabel1")), (QStringList{"10,00", "42,50", "50,00"}));
    QCOMPARE(Textos(p, QStringLiteral("QRLabel2")), (QStringList{"0,00", "3,50", "0,00"}));
    QCOMPARE(Textos(p, QStringLiteral("QRLabel3")), QStringList{"102,50"});
    QCOMPARE(Textos(p, QStringLiteral("QRLabel4")), QStringList{"3,50"});
    // A successful print closes the screen; its data can still be read for the report below.
    QVERIFY(!f.isVisible());
    // Two reports in a row: each starts from 0.
    TFormRelRPerQui r;
    r.Definir(&f.Balancete(), EmpresaNome, QStringLiteral("x"));
    const QStringList t1 = Texto(r);
    QCOMPARE(Texto(r), t1);
    QCOMPARE(t1, (QStringList{
                     "Contas a Receber - Relatório de Titulos por Periodo",
                     "EMPRESA SALAO BELEZA PURA",
                     "PERIODO x",
                     "TITULO CODIGO CLIENTE EMISSÃO VENCIMENTO BAIXA VALOR JUROS TIPO",
                     "DATA DO VENCIMENTO 05/12/2026",
                     "CC-900 10 :AJUSTE 05/12/2026 05/12/2026 - 10,00 0,00",
                     "TOTAL DO DIA 10,00 0,00",
                     "DATA DO VENCIMENTO 10/12/2026",
                     "05-000102 11 JOANA PRADO 04/12/2026 10/12/2026 - 30,00 2,00",
                     "02-000103 11 JOANA PRADO - 10/12/2026 - 12,50 1,50",
                     "TOTAL DO DIA 42,50 3,50",
                     "DATA DO VENCIMENTO 20/12/2026",
                     "05-000100 10 MARIA DA SILVA 02/12/2026 20/12/2026 - 50,00 0,00",
                     "TOTAL DO DIA 50,00 0,00",
                     "TOTAL GERAL VALOR JUROS",
                     "102,50 3,50",
                     "Página 1",
                 }));
}

void TestRelReceber::antigoPorTipo()
{
    // Given a number that starts with 1 and due within the period. The fixture has none, so the
    // filter would otherwise return an empty list.
    DiaSalao().TituloReceber(QStringLiteral("12-000200"), 11, QStringLiteral("JOANA PRADO"), D(1), D(11), D(11), "7", 200);
    TFormRelPeriodo f;
    Mostrar(f);
    f.rbImpressora->setChecked(true);
    f.ComboBox1->setCurrentIndex(1); // "1"
    f.RadioGroup2->button(2)->setChecked(true);
    QTest::keyClicks(f.MaskEdit1, QStringLiteral("011226"));
    QTest::keyClicks(f.MaskEdit2, QStringLiteral("311226"));
    const QList<PaginaRelatorio> p = Impresso([&] { Clicar(f.BitBtn2); });
    // Only the numbers that start with "1" (sale titles of the forms 10 to 19).
    QCOMPARE(Textos(p, QStringLiteral("qrdDuplicata")), QStringList{"12-000200"});
    QCOMPARE(Textos(p, QStringLiteral("qrdVencimentoGrupo")), QStringList{"11/12/2026"});
}

// The per-client listing prints its rows through the older layout, with
// their day and overall totals.
void TestRelReceber::antigoPorClienteImprimeLinhas()
{
    TFormRelPorCli f;
    Mostrar(f);
    // No client is chosen yet; the code field starts at zero.
    QCOMPARE(f.Edit1->text(), QStringLiteral("0"));
    f.rbImpressora->setChecked(true);
    Digitar(f.Edit1, QStringLiteral("10"));
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.MaskEdit1);
    QTest::keyClicks(f.MaskEdit1, QStringLiteral("011226"));
    QTest::keyClicks(f.MaskEdit2, QStringLiteral("311226"));
    f.RadioGroup2->button(1)->setChecked(true); // settled
    const QList<PaginaRelatorio> p = Impresso([&] { Clicar(f.BitBtn2); });
    QVERIFY(!p.isEmpty());
    // Maria's two settled titles; her open ones and Joana's title are left out. 80 + 25 gives the
    // overall total of 105,00.
    QCOMPARE(Textos(p, QStringLiteral("qrdDuplicata")), (QStringList{"01-000101", "CC-901"}));
    QCOMPARE(Textos(p, QStringLiteral("QRLabel3")), QStringList{"105,00"});
    // Both older screens print through this one report, and its register entry must name the two
    // of them; a change to the layout affects both.
    QCOMPARE(MembroRelatorioDe(QStringLiteral("TFormRelRPerQui"))->abertoPor, QStringLiteral("TFormRelPeriodo; TFormRelPorCli"));
}

void TestRelReceber::antigoDataIlegivel_data()
{
    // The bad date stands in the start field in the first two rows and in the end field in the
    // last, so both fields are known to be checked. The other date is valid each time.
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::newRow("vazia") << "" << "311226";
    QTest::newRow("dia 32") << "321226" << "311226";
    QTest::newRow("mes 13") << "011226" << "011326";
}

void TestRelReceber::antigoDataIlegivel()
{
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    // The same steps run on both older screens through their common base class, which must refuse
    // a bad date in the same way for each.
    for (int tela = 0; tela < 2; ++tela) {
        std::unique_ptr<TFormReceberAntigo> f;
        if (tela == 0)
            f = std::make_unique<TFormRelPeriodo>();
        else
            f = std::make_unique<TFormRelPorCli>();
        Mostrar(*f);
        f->rbImpressora->setChecked(true);
        QTest::keyClicks(f->MaskEdit1, inicial);
        QTest::keyClicks(f->MaskEdit2, final);
        FDialogos->Limpar();
        const QList<PaginaRelatorio> p = Impresso([&] { Clicar(f->BitBtn2); });
        QVERIFY(p.isEmpty());
        QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Informe uma data válida (dd/mm/aa).")});
        // Unlike after a successful print, the screen stays open with its button enabled, so that
        // the user can correct the date and try again.
        QVERIFY(f->isVisible());
        QVERIFY(f->BitBtn2->isEnabled());
    }
}

void TestRelReceber::antigoFicha()
{
    TFormFicMovRec f;
    Mostrar(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Ficha de Movimento / Cliente"));
    QCOMPARE(f.Edit1->text(), QStringLiteral("0"));
    // The choice in the client search is queued before the click that opens it, as the next line
    // already expects the chosen code in the field.
    FDialogos->Depois(PassosDialogos::Escolher(QStringLiteral("JOANA"), QStringLiteral("11")));
    Clicar(f.SpeedButton1);
    QCOMPARE(f.Edit1->text(), QStringLiteral("11"));
    // On this screen the button prints nothing and just closes the window.
    const QList<PaginaRelatorio> p = Impresso([&] { Clicar(f.BitBtn2); });
    QVERIFY(p.isEmpty());
    QVERIFY(!f.isVisible());
}

// Generates main() for the test class. The .moc include after it is needed because a class with
// Q_OBJECT is declared in this .cpp file and not in a header.
QTEST_MAIN(TestRelReceber)
#include "test_relreceber.moc"
