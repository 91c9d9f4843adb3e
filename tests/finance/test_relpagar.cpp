// The payables reports: titles emitted, titles by supplier and paid titles,
// each filter screen driven as a user drives it, and each report checked on
// its page model (groups, subtotals, totals), its text export or its PDF.
#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/previarelatorio.h"
#include "core/base/sessao.h"
#include "finance/relpagar.h"
#include "core/cadastro/dialogobusca.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// December is the default month, so D(17) is 17/12/2026 and D(10, 11) is 10/11/2026. The day comes
// first, the reverse of the QDate constructor.
QDate D(int dia, int mes = 12) { return QDate(2026, mes, dia); }

// December 2026; the clock stands on 17/12/2026.
void Fixtura()
{
    // The tests share these seven titles, and their expected lists, counts and sums are worked out
    // by hand from them. Adding a title, or registering supplier 9 or type 7, changes the expected
    // values in several tests at once.
    DiaSalao dia;
    dia.Empresa(QStringLiteral("Salão Bela Vida"), QStringLiteral("Rua das Flores, 120"), QStringLiteral("Campinas"),
                QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"), QString())
        .Fornecedor(1, QStringLiteral("Distribuidora Bela Pele"))
        .Fornecedor(2, QStringLiteral("Cosméticos Aurora"))
        .TipoBaixa(1, QStringLiteral("Dinheiro"))
        .TipoBaixa(2, QStringLiteral("Pix"));
    // A null name (NF-100) and an empty one (NF-101) both have to fall back to the registered
    // supplier name. The dates after the name are emission, due date and payment, with {} for a
    // title still open.
    const QVariant nulo;
    dia.TituloPagar("NF-100", 1, nulo, D(1), D(10), {}, "100", "0", nulo);
    dia.TituloPagar("NF-101", 2, "", D(3), D(12), D(12), "200", "10", 1);
    // Supplier 1 under a name of the title's own.
    dia.TituloPagar("NF-102", 1, "Bela Pele Filial", D(3), D(20), {}, "50.50", "1.50", nulo);
    dia.TituloPagar("NF-103", 2, nulo, D(5), D(15), D(17), "300", "0", 2);  // paid on the last day
    // Issued in November, due on 05/12 and paid on 18/12. It is therefore missing from emissions
    // of December, present among titles due in December, and counted as paid even though the clock
    // stands one day earlier.
    dia.TituloPagar("NF-104", 1, nulo, D(10, 11), D(5), D(18), "40", "0", 1); // paid the day after
    // Issued and due in November but paid on 02/12, so of the three screens' opening periods it
    // falls only in that of the paid titles.
    dia.TituloPagar("NF-090", 1, nulo, D(20, 11), D(30, 11), D(2), "80", "0", 1);
    // Unknown supplier and type, no amount.
    dia.TituloPagar("NF-105", 9, nulo, D(4), D(14), {}, nulo, "5", 7);
}

QString TextoCelula(const TFormFiltroRelatorio& tela, int linha, int coluna)
{
    return tela.ModeloGrade()->Texto(linha, coluna);
}

// Reads one grid column from top to bottom. Comparing the whole list checks which titles came back
// and also their order.
QStringList Coluna(const TFormFiltroRelatorio& tela, int coluna)
{
    QStringList r;
    for (int i = 0; i < tela.ModeloGrade()->rowCount(); ++i)
        r << TextoCelula(tela, i, coluna);
    return r;
}

// The pages a direct print (Ctrl+P) hands to the printer.
QList<PaginaRelatorio> Imprimir(QWidget* alvo)
{
    // The print handler fills this local by reference, so it has to be removed again before the
    // function returns. keyClick delivers the key before it returns, which is why the pages can be
    // read straight after it. If nothing is printed the list is empty, so callers check its size
    // before relying on first().
    QList<PaginaRelatorio> paginas;
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& f, const QString&) {
        f.percorrer([&](const PaginaRelatorio& p) { paginas.append(p); });
    });
    QTest::keyClick(alvo, Qt::Key_P, Qt::ControlModifier);
    SaidaRelatorio::DefinirImpressao({});
    return paginas;
}

// Collects the texts of the items on one page that share a name, in the order the page gives them.
// A name inside a group or detail band repeats once per group or row, so the result reads as a
// column of the report.
QStringList Textos(const PaginaRelatorio& p, const QString& nome)
{
    QStringList r;
    for (const ItemPagina* i : p.Itens(nome))
        r << i->texto;
    return r;
}

// Runs a program to its end, waiting up to 60 seconds, and returns its standard output read as
// UTF-8. A program that cannot be started gives an empty string, so the failure shows up in the
// caller's text checks.
QString Executavel(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared, with init before and
// cleanup after each one. emitidosFiltros_data is not a test: by its suffix it supplies the rows
// for emitidosFiltros, which runs once per row. Each test starts from a new environment and a
// newly written fixture, so none depends on what another left behind.
class TestRelPagar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emitidosAbreComTodos();
    void emitidosFiltros_data();
    void emitidosFiltros();
    void emitidosRelatorio();
    void emitidosBuscaFornecedor();
    void porFornecedorAgrupa();
    void porFornecedorPdf();
    void porFornecedorAjustaATela();
    void baixadosPorTipo();
    void baixadosRelatorio();
    void baixadosSemTipos();
    void baixadosNenhum();
    void configurarRecusa();
    void textoExportado();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Borrowed from FAmbiente and set again in init. It must not be used once cleanup has reset
    // the environment.
    RegistroDialogos* FDialogos = nullptr; // the environment's recorder
};

void TestRelPagar::init()
{
    // The date given here decides the period the screens open with: from the first of the month to
    // the current day, 01/12 to 17/12. Moving it changes the expected lists of the tests that keep
    // the opening dates.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(D(17), QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    Fixtura();
}

void TestRelPagar::cleanup()
{
    // QtTest calls cleanup after a failed test too, so a print handler cannot reach the next test
    // and write into a list that is gone.
    SaidaRelatorio::DefinirImpressao({});
    FAmbiente.reset();
}

// ---------------------------------------------------------------------------
// Titles emitted
// ---------------------------------------------------------------------------
void TestRelPagar::emitidosAbreComTodos()
{
    // Building the form already runs the query: ConsultaAtual is true and the grid is filled
    // without F5 or show().
    TFormRelEmiX tela;
    QCOMPARE(tela.objectName(), QStringLiteral("TFormRelEmiX"));
    QCOMPARE(tela.windowTitle(), QStringLiteral("Títulos emitidos"));
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Títulos emitidos"));
    QCOMPARE(tela.lblSubtitulo->text(), QStringLiteral("Consulte emissões por fornecedor e situação do título"));
    QCOMPARE(tela.cbSituacao->currentText(), QStringLiteral("Todos"));
    QCOMPARE(tela.dtInicial->date(), D(1));
    QCOMPARE(tela.dtFinal->date(), D(17));
    QVERIFY(tela.ConsultaAtual());
    QCOMPARE(tela.grade->objectName(), QStringLiteral("gridTitulos"));
    QCOMPARE(tela.ModeloGrade()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("EMISSÃO"));
    QCOMPARE(tela.ModeloGrade()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("TOTAL"));
    // Open and paid titles together, by emission date, then supplier name.
    QCOMPARE(Coluna(tela, 3), (QStringList{"NF-100", "NF-102", "NF-101", "NF-105", "NF-103"}));
    // The name written on the title wins over the registered one, and the order uses the name
    // shown. On 03/12 "Bela Pele Filial" comes before "Cosméticos Aurora"; under its registered
    // name, "Distribuidora Bela Pele", NF-102 would come after it. A supplier code that is not
    // registered still yields a row, with a substitute text.
    QCOMPARE(Coluna(tela, 5), (QStringList{"Distribuidora Bela Pele", "Bela Pele Filial", "Cosméticos Aurora",
                                           "Fornecedor não informado", "Cosméticos Aurora"}));
    // A missing type and a type code that is not registered read the same: NF-100 has none, NF-105
    // has 7, and both show "Sem tipo".
    QCOMPARE(Coluna(tela, 6), (QStringList{"Sem tipo", "Sem tipo", "Dinheiro", "Sem tipo", "Pix"}));
    // Row 3 is NF-105, whose amount is null. It is shown as zero and its interest of 5 still
    // counts in the totals.
    QCOMPARE(TextoCelula(tela, 3, 7), QStringLiteral("0,00"));
    QCOMPARE(TextoCelula(tela, 2, 2), QStringLiteral("12/12/2026"));
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("5 título(s) encontrado(s)."));
    QCOMPARE(tela.lblQuantidade->text(), QStringLiteral("5"));
    // 100 + 50,50 + 200 + 0 + 300 = 650,50 in amounts and 0 + 1,50 + 10 + 5 + 0 = 16,50 in
    // interest, which together make 667,00.
    QCOMPARE(tela.lblValor->text(), QStringLiteral("R$ 650,50"));
    QCOMPARE(tela.lblJuros->text(), QStringLiteral("R$ 16,50"));
    QCOMPARE(tela.lblTotal->text(), QStringLiteral("R$ 667,00"));
    QCOMPARE(tela.btnVisualizar->text(), QStringLiteral("Imprimir"));
    QVERIFY(tela.btnVisualizar->isEnabled());
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestRelPagar::emitidosFiltros_data()
{
    // The situation is an index into the combo: 0 open, 1 paid, 2 all. Each row has to change at
    // least one filter from the opening state (all, 01/12 to 17/12), because the test expects the
    // query to be out of date before F5.
    QTest::addColumn<int>("situacao");
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QDate>("inicial");
    QTest::addColumn<QDate>("final");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("em aberto") << 0 << "0" << D(1) << D(17) << QStringList{"NF-100", "NF-102", "NF-105"};
    QTest::newRow("baixados") << 1 << "0" << D(1) << D(17) << QStringList{"NF-101", "NF-103"};
    QTest::newRow("um fornecedor") << 2 << "2" << D(1) << D(17) << QStringList{"NF-101", "NF-103"};
    // Text that is not a plain number selects no supplier, and the dates still apply. The result
    // is both titles of 03/12; code 1 alone would give just NF-102, as the next row shows.
    QTest::newRow("codigo com texto colado") << 2 << "1 OR 1=1" << D(3) << D(3) << QStringList{"NF-102", "NF-101"};
    QTest::newRow("um dia") << 2 << "1" << D(3) << D(3) << QStringList{"NF-102"};
    QTest::newRow("novembro") << 2 << "0" << D(1, 11) << D(30, 11) << QStringList{"NF-104", "NF-090"};
}

void TestRelPagar::emitidosFiltros()
{
    QFETCH(int, situacao);
    QFETCH(QString, fornecedor);
    QFETCH(QDate, inicial);
    QFETCH(QDate, final);
    QFETCH(QStringList, titulos);
    TFormRelEmiX tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.cbSituacao->setCurrentIndex(situacao);
    tela.edFornecedorCodigo->setText(fornecedor); // pasted
    tela.dtInicial->setDate(inicial);
    tela.dtFinal->setDate(final);
    // Changing a filter does not query by itself. It marks the list as out of date and says so in
    // the summary line, and F5 brings the two together again.
    QVERIFY(!tela.ConsultaAtual());
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("Filtros alterados. Clique em Atualizar."));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QVERIFY(FDialogos->Registros().isEmpty());
    QVERIFY(tela.ConsultaAtual());
    QCOMPARE(Coluna(tela, 3), titulos);
    QCOMPARE(tela.Quantidade(), titulos.size());
}

void TestRelPagar::emitidosRelatorio()
{
    TFormRelEmiX tela;
    // The screen has just been opened and not shown, so the report covers the opening filters. Its
    // figures must agree with those of the grid for the same five titles.
    const QList<PaginaRelatorio> paginas = Imprimir(tela.grade);
    QCOMPARE(paginas.size(), 1);
    const PaginaRelatorio& p = paginas.first();
    QCOMPARE(p.Item(QStringLiteral("lblEmpresa"))->texto, QStringLiteral("Salão Bela Vida"));
    QCOMPARE(p.Item(QStringLiteral("lblDocumentoEmpresa"))->texto, QStringLiteral("CNPJ: 12.345.678/0001-90"));
    QCOMPARE(p.Item(QStringLiteral("lblTituloRelatorio"))->texto, QStringLiteral("CONTAS A PAGAR  |  TÍTULOS EMITIDOS"));
    QCOMPARE(p.Item(QStringLiteral("lblPeriodoRelatorio"))->texto, QStringLiteral("Emissões: 01/12/2026 a 17/12/2026"));
    QCOMPARE(p.Item(QStringLiteral("lblFiltroRelatorio"))->texto,
             QStringLiteral("Situação: Todos os títulos  |  Fornecedor: Todos os fornecedores"));
    QCOMPARE(p.Textos(Banda::Colunas), (QStringList{"TÍTULO", "CÓD.", "FORNECEDOR", "VENCIMENTO", "BAIXA", "TIPO DE BAIXA",
                                                     "VALOR", "JUROS", "TOTAL GERAL"}));
    // Grouped by emission date, with the subtotal of each date.
    QCOMPARE(Textos(p, QStringLiteral("lblEmissaoGrupo")), (QStringList{"01/12/2026", "03/12/2026", "04/12/2026", "05/12/2026"}));
    QVERIFY(p.Textos(Banda::CabecalhoGrupo).contains(QStringLiteral("EMISSÃO EM")));
    QCOMPARE(Textos(p, QStringLiteral("lblVencimentoItem")),
             (QStringList{"10/12/2026", "20/12/2026", "12/12/2026", "14/12/2026", "15/12/2026"}));
    // One entry per detail row, in grid order: NF-100, NF-102, NF-101, NF-105, NF-103. An open
    // title prints a dash in place of the payment date.
    QCOMPARE(Textos(p, QStringLiteral("lblBaixaItem")), (QStringList{"-", "-", "12/12/2026", "-", "17/12/2026"}));
    // On 03/12 there are two titles: 50,50 + 1,50 and 200 + 10 make 262,00. On 04/12 there is only
    // NF-105, with no amount and 5 of interest, hence 5,00 here and 0,00 among the amounts below.
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalTotal")), (QStringList{"100,00", "262,00", "5,00", "300,00"}));
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalValor")), (QStringList{"100,00", "250,50", "0,00", "300,00"}));
    QVERIFY(p.Textos(Banda::RodapeGrupo).contains(QStringLiteral("Subtotal da emissão")));
    QCOMPARE(p.Item(QStringLiteral("lblQuantidadeGeral"))->texto, QStringLiteral("5 título(s) apresentado(s)"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoValor"))->texto, QStringLiteral("650,50"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoJuros"))->texto, QStringLiteral("16,50"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoTotal"))->texto, QStringLiteral("667,00"));
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("RESUMO DOS TÍTULOS")));
    QCOMPARE(p.Item(QStringLiteral("lblRodape"))->texto, QStringLiteral("Títulos emitidos por período  |  Lumiva Quirvel"));
    // A supplier chosen: its code in six digits and its name.
    tela.edFornecedorCodigo->setText(QStringLiteral("2"));
    tela.cbSituacao->setCurrentIndex(1);
    // No F5 comes between the filter change and the print. The count of 2 shows that Ctrl+P
    // queries again with the new filters and does not print the old list.
    const QList<PaginaRelatorio> outra = Imprimir(tela.grade);
    QCOMPARE(outra.first().Item(QStringLiteral("lblFiltroRelatorio"))->texto,
             QStringLiteral("Situação: Títulos baixados  |  Fornecedor: 000002 - Cosméticos Aurora"));
    QCOMPARE(outra.first().Item(QStringLiteral("lblQuantidadeGeral"))->texto, QStringLiteral("2 título(s) apresentado(s)"));
}

void TestRelPagar::emitidosBuscaFornecedor()
{
    TFormRelEmiX tela;
    // The answer has to be registered before the click, since the search opens and closes within
    // it. The callback stands in for the user: it picks a row, presses the select button and hands
    // back the dialog's own result. The cast relies on the next dialog being the supplier search.
    FDialogos->Depois([](QDialog& d) {
        auto& b = static_cast<DialogoBusca&>(d);
        // The row is found by its code, not by position, so the test does not depend on how the
        // search sorts its suppliers.
        for (int r = 0; r < b.Modelo()->Linhas(); ++r)
            if (b.Modelo()->Texto(r, QStringLiteral("CODIGO")) == QLatin1String("1"))
                b.gridItens->setCurrentIndex(b.Modelo()->index(r, 0));
        QTest::mouseClick(b.btnSelecionar, Qt::LeftButton);
        return b.result();
    });
    QTest::mouseClick(tela.btnBuscarFornecedor, Qt::LeftButton);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormBuscaFor"));
    QCOMPARE(tela.edFornecedorCodigo->text(), QStringLiteral("1"));
    QCOMPARE(tela.FornecedorNome(), QStringLiteral("Distribuidora Bela Pele"));
    // Choosing a supplier in the search counts as a filter change like typing one, so the grid
    // waits for F5.
    QVERIFY(!tela.ConsultaAtual());
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(Coluna(tela, 3), (QStringList{"NF-100", "NF-102"}));
    // An unknown code is refused with a warning; nothing is queried.
    tela.edFornecedorCodigo->setText(QStringLiteral("77"));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(FDialogos->Registros().last().texto, QStringLiteral("O fornecedor informado não foi encontrado."));
    QVERIFY(!tela.ConsultaAtual());
    // The refused refresh leaves the two rows of supplier 1 in the grid, although the code field
    // now holds 77.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 2);
}

// ---------------------------------------------------------------------------
// Titles by supplier
// ---------------------------------------------------------------------------
void TestRelPagar::porFornecedorAgrupa()
{
    TFormRelPorCliX tela;
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Títulos por fornecedor"));
    QCOMPARE(tela.lblSubtitulo->text(), QStringLiteral("Consulte contas a pagar por fornecedor, período e situação"));
    QCOMPARE(tela.lblListaTitulo->text(), QStringLiteral("Títulos por fornecedor"));
    QCOMPARE(tela.cbSituacao->currentText(), QStringLiteral("Em aberto"));
    QCOMPARE(tela.ModeloGrade()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("VENCIMENTO"));
    // NF-102 is due on 20/12, after the opening end date of 17/12, so the period is extended to
    // bring it in.
    tela.dtFinal->setDate(D(31));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    // Open titles due in December, by supplier code, then supplier name.
    QCOMPARE(Coluna(tela, 2), (QStringList{"NF-102", "NF-100", "NF-105"}));
    const QList<PaginaRelatorio> paginas = Imprimir(tela.grade);
    QCOMPARE(paginas.size(), 1);
    const PaginaRelatorio& p = paginas.first();
    QCOMPARE(p.Item(QStringLiteral("lblTituloRelatorio"))->texto, QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR FORNECEDOR"));
    QCOMPARE(p.Item(QStringLiteral("lblPeriodoRelatorio"))->texto, QStringLiteral("Vencimentos: 01/12/2026 a 31/12/2026"));
    // One group per supplier code: its header shows the first title's name,
    // each detail row its own.
    QCOMPARE(Textos(p, QStringLiteral("lblFornecedorGrupo")),
             (QStringList{"000001 - Bela Pele Filial", "000009 - Fornecedor não informado"}));
    QCOMPARE(Textos(p, QStringLiteral("qrdFornecedor")),
             (QStringList{"Bela Pele Filial", "Distribuidora Bela Pele", "Fornecedor não informado"}));
    // Supplier 1 has NF-102 and NF-100: 50,50 + 100 = 150,50, plus 1,50 of interest, gives 152,00.
    // NF-105 adds 5,00, for the grand total of 157,00.
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalValor")), (QStringList{"150,50", "0,00"}));
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalJuros")), (QStringList{"1,50", "5,00"}));
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalTotal")), (QStringList{"152,00", "5,00"}));
    QVERIFY(p.Textos(Banda::RodapeGrupo).contains(QStringLiteral("Subtotal do fornecedor")));
    QCOMPARE(p.Item(QStringLiteral("lblResumoTotal"))->texto, QStringLiteral("157,00"));
    QCOMPARE(p.Item(QStringLiteral("lblRodape"))->texto, QStringLiteral("Contas a pagar por período  |  Lumiva Quirvel"));
    QCOMPARE(Textos(p, QStringLiteral("qrdTipo")), (QStringList{"Sem tipo", "Sem tipo", "Sem tipo"}));
}

void TestRelPagar::porFornecedorPdf()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("fornecedores.pdf"));
    TFormRelPorCliX tela;
    tela.cbSituacao->setCurrentIndex(2); // "Todos"
    // Ctrl+R opens the preview, and this callback saves the PDF from it while it is still open.
    // For a dialog of another class nothing is saved, and the class check after the key press
    // fails.
    FDialogos->Depois([&](QDialog& d) {
        auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d);
        if (previa)
            previa->Salvar(SalvarPdf, arquivo);
        return int(QDialog::Accepted);
    });
    QTest::keyClick(tela.grade, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormPreviaRelatorio"));
    // Needs pdftotext on the machine's path; "-" sends the text to standard output. The file must
    // be read before the temporary folder goes out of scope, because its destructor deletes the
    // contents.
    const QString texto = Executavel(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // (The title itself is checked on the page model: with the fallback font
    // of a machine without "Segoe UI" the engine may cut it at the right edge.)
    QVERIFY2(texto.contains(QStringLiteral("CONTAS A PAGAR")), qPrintable(texto));
    // NF-102, due on 20/12, is outside this period. The first title of supplier 1 therefore
    // carries the registered name, unlike in porFornecedorAgrupa, where the group is headed "Bela
    // Pele Filial".
    QVERIFY2(texto.contains(QStringLiteral("000001 - Distribuidora Bela Pele")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("000002 - Cosméticos Aurora")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Subtotal do fornecedor")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Situação: Todos os títulos")), qPrintable(texto));
    // Due 01/12 to 17/12: NF-100, NF-101, NF-103, NF-104, NF-105.
    QVERIFY2(texto.contains(QStringLiteral("5 título(s) apresentado(s)")), qPrintable(texto));
    // Amounts 100 + 200 + 300 + 40 + 0 = 640 and interest 10 + 5 = 15 make 655,00.
    QVERIFY2(texto.contains(QStringLiteral("655,00")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Página 1")), qPrintable(texto));
}

void TestRelPagar::porFornecedorAjustaATela()
{
    TFormRelPorCliX tela;
    // The form opens at 898 x 595, or smaller where the screen's free area is smaller, so the
    // expected size is cut in the same way.
    QCOMPARE(tela.size(), QSize(898, 595).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    tela.resize(1000, 600);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    const QRect area = tela.screen()->availableGeometry();
    // At most 1000 x 600 and the work area, centred in it.
    QCOMPARE(tela.width(), std::min(1000, area.width()));
    QCOMPARE(tela.height(), std::min(600, area.height()));
    // The work area may not start at zero, for instance beside a docked panel, so its left and top
    // edges are added. With an area 1920 wide starting at 0, x is (1920 - 1000) / 2 = 460.
    QCOMPARE(tela.x(), area.left() + (area.width() - tela.width()) / 2);
    QCOMPARE(tela.y(), area.top() + (area.height() - tela.height()) / 2);
}

// ---------------------------------------------------------------------------
// Paid titles
// ---------------------------------------------------------------------------
void TestRelPagar::baixadosPorTipo()
{
    TFormRelBaixaX tela;
    QCOMPARE(tela.lblTitulo->text(), QStringLiteral("Títulos baixados"));
    QCOMPARE(tela.lblFiltroAjuda->text(),
             QStringLiteral("F5 atualiza a consulta  |  Ctrl+R visualiza  |  Ctrl+P imprime  |  Esc fecha"));
    QCOMPARE(tela.lblListaTitulo->text(), QStringLiteral("Pagamentos encontrados"));
    QStringList itens;
    for (int i = 0; i < tela.cbTipoBaixa->count(); ++i)
        itens << tela.cbTipoBaixa->itemText(i);
    // The entry for all types comes first, under code 0, followed by the registered types with
    // their codes padded to three digits. Here the index and the code happen to coincide, which
    // the filter check further down cannot tell apart.
    QCOMPARE(itens, (QStringList{"000  Todos os tipos", "001  Dinheiro", "002  Pix"}));
    QCOMPARE(tela.TextoTipoBaixa(), QStringLiteral("Todos os tipos de baixa"));
    // Paid from 01/12 to 17/12: the one paid on the last day in, the one paid the day after out.
    QCOMPARE(Coluna(tela, 1), (QStringList{"NF-090", "NF-101", "NF-103"}));
    QCOMPARE(Coluna(tela, 0), (QStringList{"02/12/2026", "12/12/2026", "17/12/2026"}));
    QCOMPARE(tela.ModeloGrade()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("TOTAL"));
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("3 título(s) baixado(s) no período."));
    // NF-090, NF-101 and NF-103: 80 + 200 + 300 = 580 plus 10 of interest. With "Dinheiro" alone,
    // NF-103 drops out and 80 + 210 = 290 remains.
    QCOMPARE(tela.lblValor->text(), QStringLiteral("R$ 580,00"));
    QCOMPARE(tela.lblJuros->text(), QStringLiteral("R$ 10,00"));
    QCOMPARE(tela.lblTotal->text(), QStringLiteral("R$ 590,00"));
    // One type.
    tela.cbTipoBaixa->setCurrentIndex(1);
    QCOMPARE(tela.TextoTipoBaixa(), QStringLiteral("Dinheiro"));
    QCOMPARE(tela.TipoBaixaFiltro(), 1);
    QVERIFY(!tela.ConsultaAtual());
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("Filtros alterados. Clique em Atualizar."));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(Coluna(tela, 1), (QStringList{"NF-090", "NF-101"}));
    QCOMPARE(tela.lblTotal->text(), QStringLiteral("R$ 290,00"));
    // The day after included.
    tela.dtFinal->setDate(D(18));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    QCOMPARE(Coluna(tela, 1), (QStringList{"NF-090", "NF-101", "NF-104"}));
    // Dates inverted: refused, nothing queried.
    tela.dtInicial->setDate(D(19));
    QTest::keyClick(tela.grade, Qt::Key_F5);
    // The whole list of dialog texts is compared, so this also shows that the earlier refreshes
    // raised no message.
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
    // The three rows are those of the previous query, ending on 18/12; a refused refresh does not
    // empty the grid.
    QCOMPARE(tela.ModeloGrade()->rowCount(), 3);
}

void TestRelPagar::baixadosRelatorio()
{
    TFormRelBaixaX tela;
    tela.cbTipoBaixa->setCurrentIndex(2); // Pix
    tela.dtInicial->setDate(D(1, 11));
    // Ctrl+P refreshes first.
    const QList<PaginaRelatorio> paginas = Imprimir(tela.grade);
    QVERIFY(tela.ConsultaAtual());
    QCOMPARE(paginas.size(), 1);
    const PaginaRelatorio& p = paginas.first();
    QCOMPARE(p.Item(QStringLiteral("lblTituloRelatorio"))->texto, QStringLiteral("CONTAS A PAGAR  |  TÍTULOS BAIXADOS"));
    QCOMPARE(p.Item(QStringLiteral("lblPeriodoRelatorio"))->texto, QStringLiteral("Período: 01/11/2026 a 17/12/2026"));
    QCOMPARE(p.Item(QStringLiteral("lblFiltroRelatorio"))->texto, QStringLiteral("Tipo: Pix"));
    QCOMPARE(p.Textos(Banda::Colunas), (QStringList{"TÍTULO", "CÓD.", "FORNECEDOR", "EMISSÃO", "VENCIMENTO",
                                                     "TIPO DE BAIXA", "VALOR", "JUROS", "TOTAL PAGO"}));
    // The period now starts in November, but no title was paid in that month. NF-103 is the one
    // Pix payment, so there is a single group with a single row.
    QCOMPARE(Textos(p, QStringLiteral("lblBaixa")), QStringList{"17/12/2026"});
    QCOMPARE(Textos(p, QStringLiteral("lblEmissao")), QStringList{"05/12/2026"});
    QCOMPARE(Textos(p, QStringLiteral("lblVencimento")), QStringList{"15/12/2026"});
    QCOMPARE(Textos(p, QStringLiteral("lblSubtotalPago")), QStringList{"300,00"});
    QVERIFY(p.Textos(Banda::RodapeGrupo).contains(QStringLiteral("Subtotal do dia")));
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("RESUMO DOS PAGAMENTOS")));
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("JUROS PAGOS")));
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("TOTAL PAGO")));
    QCOMPARE(p.Item(QStringLiteral("lblResumoPago"))->texto, QStringLiteral("300,00"));
    QCOMPARE(p.Item(QStringLiteral("lblRodape"))->texto,
             QStringLiteral("Relatório gerencial de contas a pagar  |  Lumiva Quirvel"));
    // All types: a group per write-off date.
    tela.cbTipoBaixa->setCurrentIndex(0);
    const QList<PaginaRelatorio> todas = Imprimir(tela.grade);
    QCOMPARE(Textos(todas.first(), QStringLiteral("lblBaixa")), (QStringList{"02/12/2026", "12/12/2026", "17/12/2026"}));
    // Each day has one title here, so a subtotal is its amount plus interest: NF-101 gives 200 +
    // 10 = 210,00.
    QCOMPARE(Textos(todas.first(), QStringLiteral("lblSubtotalPago")), (QStringList{"80,00", "210,00", "300,00"}));
    QCOMPARE(todas.first().Item(QStringLiteral("lblFiltroRelatorio"))->texto, QStringLiteral("Tipo: Todos os tipos de baixa"));
}

void TestRelPagar::baixadosSemTipos()
{
    // Must run before the form is built, since the combo is already filled when the constructor
    // returns. The titles keep their type codes, which now match nothing, and they still have to
    // be listed, with "Sem tipo".
    Executar(QStringLiteral("DELETE FROM TIPBAIXA"));
    TFormRelBaixaX tela;
    QCOMPARE(tela.cbTipoBaixa->count(), 1);
    QCOMPARE(tela.cbTipoBaixa->itemText(0), QStringLiteral("000  Todos os tipos"));
    QCOMPARE(Coluna(tela, 1), (QStringList{"NF-090", "NF-101", "NF-103"}));
    QCOMPARE(Coluna(tela, 4), (QStringList{"Sem tipo", "Sem tipo", "Sem tipo"}));
}

void TestRelPagar::baixadosNenhum()
{
    TFormRelBaixaX tela;
    tela.dtInicial->setDate(D(1, 1));
    tela.dtFinal->setDate(D(31, 1));
    // Ctrl+R queries the new dates first. With no title paid in January it gives a message, and
    // the print button is left disabled.
    QTest::keyClick(tela.grade, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(tela.lblListaResumo->text(), QStringLiteral("Nenhum título baixado encontrado no período."));
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Nenhum título baixado foi encontrado para os filtros informados.")});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Informação"));
    QVERIFY(!tela.btnVisualizar->isEnabled());
}

// ---------------------------------------------------------------------------
// Report forms alone
// ---------------------------------------------------------------------------
void TestRelPagar::configurarRecusa()
{
    // Returns the message of an ErroSistema, or an empty string when nothing is thrown, so a
    // missing refusal fails the comparison. An exception of another type passes through and fails
    // the test.
    const auto mensagem = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroSistema& e) {
            return e.Mensagem();
        }
        return QString();
    };
    // Built without columns, this set counts as not open. The one built further down from a column
    // list counts as open even with no rows, and the two cases are treated differently.
    DadosRelatorio fechados;
    TFormRelPBaiQui baixa;
    QCOMPARE(mensagem([&] { baixa.Configurar(nullptr, {}, {}, {}, {}, D(1), D(2), {}, 0, {}, {}, {}); }),
             QStringLiteral("A consulta de títulos baixados não foi informada."));
    QCOMPARE(mensagem([&] { baixa.Configurar(&fechados, {}, {}, {}, {}, D(1), D(2), {}, 0, {}, {}, {}); }),
             QStringLiteral("A consulta de títulos baixados não está aberta."));
    TFormRelPEmiQui emi;
    QCOMPARE(mensagem([&] { emi.Configurar(nullptr, {}, {}, {}, {}, D(1), D(2), {}, {}, 0, {}, {}, {}); }),
             QStringLiteral("A consulta de títulos não foi informada."));
    TFormRelRPCli cli;
    QCOMPARE(mensagem([&] { cli.Configurar(&fechados, {}, {}, {}, {}, D(1), D(2), {}, {}, 0, {}, {}, {}); }),
             QStringLiteral("A consulta de títulos não está aberta."));
    // An open but empty set prints nothing; a blank company name is replaced.
    DadosRelatorio vazios(QStringList{QStringLiteral("DUPLICATA")});
    // The same report object refused a closed set just before; a refusal does not prevent a later
    // valid call. A name made of spaces alone counts as blank.
    cli.Configurar(&vazios, QStringLiteral("  "), {}, {}, {}, D(1), D(2), {}, {}, 0, {}, {}, {});
    QVERIFY(cli.Gerar().paginas.isEmpty());
    QCOMPARE(cli.Modelo().empresa.Empresa, QStringLiteral("Empresa não informada"));
    QVERIFY(MembroRelatorioDe(QStringLiteral("TFormRelPBaiQui"))->paisagem);
    QCOMPARE(emi.Membro()->abertoPor, QStringLiteral("TFormRelEmiX"));
}

void TestRelPagar::textoExportado()
{
    QTemporaryDir pasta;
    // Rows are matched to these column names by position, so each Adicionar below must keep this
    // order. The report is fed by hand, without a screen or a query.
    DadosRelatorio dados({QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("FORNECEDOR"),
                          QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                          QStringLiteral("VALOR"), QStringLiteral("JUROS"), QStringLiteral("TOTAL_GERAL"),
                          QStringLiteral("TIPO_NOME")});
    // A null value that still has the date type, used for titles not yet paid.
    const QVariant semData(QMetaType(QMetaType::QDate));
    dados.Adicionar({"T-1", 1, "Alfa", D(2), D(9), semData, "10.0000", "1.0000", "11.0000", "Sem tipo"});
    dados.Adicionar({"T-2", 1, "Alfa", D(2), D(10), D(12), "20.0000", "0", "20.0000", "Pix"});
    dados.Adicionar({"T-3", 2, "Beta", D(3), D(10), semData, "5.0000", "0", "5.0000", "Sem tipo"});
    TFormRelPEmiQui r;
    const CabecalhoEmpresa c = CabecalhoEmpresa::Completo("Salão Bela Vida", "Rua das Flores, 120", "Campinas", "SP", "", "");
    // The count and the grand totals are handed in by the caller and must agree with the rows: 10
    // + 20 + 5 = 35, interest 1, total 36. Group subtotals are not passed, so the report has to
    // add those up from the rows.
    r.Configurar(&dados, c.Empresa, c.Endereco, c.CidadeEstado, c.Documento, D(1), D(17), QStringLiteral("Todos os fornecedores"),
                 QStringLiteral("Todos os títulos"), 3, Dinheiro(35), Dinheiro(1), Dinheiro(36));
    const QString arquivo = pasta.filePath(QStringLiteral("emitidos.txt"));
    r.Salvar(SalvarTexto, arquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY2(texto.contains(QStringLiteral("CONTAS A PAGAR  |  TÍTULOS EMITIDOS")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Emissões: 01/12/2026 a 17/12/2026")), qPrintable(texto));
    // Two emission dates: two groups with their subtotals, in that order.
    const int g1 = texto.indexOf(QStringLiteral("02/12/2026"));
    const int s1 = texto.indexOf(QStringLiteral("Subtotal da emissão"));
    // The first match is the second group's header, because 03/12/2026 is neither in the period
    // line nor among the due or payment dates of the rows above it.
    const int g2 = texto.indexOf(QStringLiteral("03/12/2026"));
    const int s2 = texto.indexOf(QStringLiteral("Subtotal da emissão"), s1 + 1);
    // A text that is not found gives -1 and breaks the chain, so this one check covers both
    // presence and order.
    QVERIFY(g1 >= 0 && g1 < s1 && s1 < g2 && g2 < s2);
    // Looks only between the first subtotal and the second group, so the figure must belong to the
    // first group: 11 + 20 = 31,00.
    QVERIFY2(texto.mid(s1, g2 - s1).contains(QStringLiteral("31,00")), qPrintable(texto.mid(s1, g2 - s1)));
    QVERIFY2(texto.contains(QStringLiteral("3 título(s) apresentado(s)")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("36,00")), qPrintable(texto));
}

// Supplies main() with a GUI application, which the forms need. As the test class is declared in a
// .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(TestRelPagar)
#include "test_relpagar.moc"
