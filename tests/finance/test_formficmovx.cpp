// The supplier financial card: the balance rule over PAGFIC, the supplier
// list and its search, the period checks, and the report with its running
// balance.
#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "finance/formficmovx.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The month defaults to December, where the form's opening period lies, so tests name another
// month just for rows outside it: D(17) is 17/12/2026 and D(10, 11) is 10/11/2026.
QDate D(int dia, int mes = 12) { return QDate(2026, mes, dia); }

// A title's movement, due 30 days after its date.
void Movimento(int codigo, const QString& duplicata, const QDate& data, const char* dc, const QVariant& valor,
               const QVariant& juros)
{
    DiaSalao().MovimentoPagar(codigo, duplicata, data, QString::fromLatin1(dc), valor, juros, data.addDays(30));
}

// Nearly every figure checked in this class comes from these rows, so changing one means
// recomputing the others. A movement weighs VALOR plus JUROS, added for "D" and subtracted for
// "C". Supplier 1 opens December with 30 - 30 + 105 = 105, and ends the 17th with 105 + 250 - 105
// = 250.
void Fixtura()
{
    // The codes do not follow the names, so the tests can tell which order the list uses: by name
    // it runs 2, 1, 15, 4, 5. Supplier 4 is the one with a tax number, and that number contains
    // "15", which the search test needs next to the supplier whose code is 15.
    DiaSalao()
        .Empresa(QStringLiteral("Salão Bela Vida"), QStringLiteral("Rua das Flores, 120"), QStringLiteral("Campinas"),
                 QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"), QStringLiteral("123"))
        .Fornecedor(1, QStringLiteral("Distribuidora Bela Pele"), QStringLiteral(""))
        .Fornecedor(2, QStringLiteral("Cosméticos Aurora"), QStringLiteral(""))
        .Fornecedor(15, QStringLiteral("Lavanderia Central"), QStringLiteral(""))
        .Fornecedor(4, QStringLiteral("Papelaria Sol"), QStringLiteral("11.150.000/0001-00"))
        .Fornecedor(5, QStringLiteral("Zeta Produtos"), QStringLiteral(""));
    // Supplier 1: a title before the period written off inside it, two debts
    // on the period's first and last day, one after it, one of another kind,
    // and a title opened and paid long before.
    Movimento(1, "NF-0", D(1, 10), "D", "30", "0");
    // Paid in full before December, so NF-0 adds 30 - 30 = 0 to the opening balance; if credits
    // before the period were ignored, the opening would read 135 instead of 105.
    Movimento(1, "NF-0", D(15, 10), "C", "30", "0");
    // The interest is part of the debt: 100 + 5 = 105 goes into the opening balance.
    Movimento(1, "NF-1", D(10, 11), "D", "100", "5");
    Movimento(1, "NF-2", D(1), "D", "200", "0");
    // A kind other than "D" or "C" with a large amount: the row is listed and counted, but if it
    // reached a total or the running balance the 999 would show at once.
    Movimento(1, "NF-5", D(3), "X", "999", "0");
    Movimento(1, "NF-1", D(5), "C", "100", "5");
    // JUROS is NULL here, and the debt must still count as 50; a sum that let NULL spread would
    // lose the whole row.
    Movimento(1, "NF-3", D(17), "D", "50", QVariant());
    // One day past the period's end, so it stays out until periodoAlteradoEAplicado moves the
    // final date to the 18th, where it lifts the balance from 250 to 320.
    Movimento(1, "NF-4", D(18), "D", "70", "0");
    // Supplier 2: an opening balance only.
    Movimento(2, "NF-9", D(1, 11), "D", "70", "0");
}

// Reads the first four columns of a grid row as the user sees them: date, title number, debit and
// credit, the amounts already formatted.
QStringList Linha(const TFormFicMovX& f, int linha)
{
    QStringList r;
    for (int c = 0; c < 4; ++c)
        r << f.ModeloMovimentos()->Texto(linha, c);
    return r;
}

// Goes through the grid's current index, so the form reacts as it does to a user moving in the
// list and loads that supplier's card. Rows of Fornecedores() and of the grid's model are taken to
// match. A code that is not in the list leaves the selection as it was.
void SelecionarCodigo(TFormFicMovX& f, int codigo)
{
    for (int r = 0; r < f.Fornecedores().Quantidade(); ++r)
        if (f.Fornecedores().Valor(r, QStringLiteral("CODIGO")).toInt() == codigo)
            f.gridFornecedores->setCurrentIndex(f.gridFornecedores->model()->index(r, 0));
}

// A detail field appears on the page once for each printed row under the same name, so the result
// is that report column read row by row. A name that is not on the page gives an empty list.
QStringList Textos(const PaginaRelatorio& p, const QString& nome)
{
    QStringList r;
    for (const ItemPagina* i : p.Itens(nome))
        r << i->texto;
    return r;
}

} // namespace

// Each test builds its own form over the rows of Fixtura and talks to it through widgets and keys.
// Message boxes do not block: the recorder takes them, and the tests read back their texts and
// titles.
class TestFormFicMovX : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNoPrimeiroFornecedor();
    void saldosEMovimentos();
    void relatorioComSaldoCorrente();
    void periodoAlteradoEAplicado();
    void datasInvertidas();
    void pesquisaMantemSelecao();
    void listaVazia();
    void pesquisaLonga_data();
    void pesquisaLonga();
    void teclas();
    void consultaQueFalhaNaoDeixaFiguras();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Not owned: it points into FAmbiente, so it is valid from init until cleanup resets the
    // environment.
    RegistroDialogos* FDialogos = nullptr; // the environment's recorder
};

// The clock stands at 17/12/2026, and the form derives its opening period of the 1st to the 17th
// from it. The environment has to exist before Fixtura writes the rows and before FDialogos can be
// taken from it.
void TestFormFicMovX::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(D(17), QTime(10, 0)));
    FDialogos = FAmbiente->Dialogos.get();
    Fixtura();
}

void TestFormFicMovX::cleanup()
{
    // The print handler is set by a static call and outlives the test that installed it. Two of
    // those handlers append to a local list captured by reference, so leaving one in place would
    // let a later print write to a variable that is gone.
    SaidaRelatorio::DefinirImpressao({});
    FAmbiente.reset();
}

void TestFormFicMovX::abreNoPrimeiroFornecedor()
{
    // The form is not shown here: its constructor alone fills the list, selects the first row and
    // loads that card, as the checks below require.
    TFormFicMovX f;
    QCOMPARE(f.objectName(), QStringLiteral("TFormFicMovX"));
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Ficha financeira de fornecedor"));
    QCOMPARE(f.dtInicial->date(), D(1));
    QCOMPARE(f.dtFinal->date(), D(17));
    // By name: "Cosméticos Aurora" first, with its opening balance only.
    QCOMPARE(f.Fornecedores().Quantidade(), 5);
    QCOMPARE(f.CodigoFornecedor(), 2);
    QCOMPARE(f.lblCodigo->text(), QStringLiteral("000002"));
    QCOMPARE(f.lblFornecedor->text(), QStringLiteral("Cosméticos Aurora"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Selecione um fornecedor para consultar sua ficha."));
    QVERIFY(f.ConsultaAtual());
    // The three balances agree because nothing moves in the period: 70 + 0 - 0 = 70.
    QCOMPARE(f.lblSaldoInicial->text(), QStringLiteral("R$ 70,00"));
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 70,00"));
    QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("R$ 70,00"));
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Nenhum movimento no período."));
    QVERIFY(!f.btnVisualizar->isEnabled());
    QVERIFY(f.btnAplicar->isEnabled());
    QVERIFY(f.btnImprimir->isHidden());
    // No movements: the report is refused although the balance is not zero.
    QTest::keyClick(f.gridFornecedores, Qt::Key_R, Qt::ControlModifier);
    // The button is disabled at this point, so the shortcut is the way to reach this refusal. Its
    // title is "Informação", whereas a missing supplier is told under "Aviso" in listaVazia.
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Nenhum movimento encontrado para o período informado.")});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Informação"));
}

void TestFormFicMovX::saldosEMovimentos()
{
    TFormFicMovX f;
    SelecionarCodigo(f, 1);
    QCOMPARE(f.CodigoFornecedor(), 1);
    QCOMPARE(f.lblFornecedor->text(), QStringLiteral("Distribuidora Bela Pele"));
    // Opening: 105 of NF-1 (NF-0 was paid); period: 200 + 50 debits, 105 credit.
    QCOMPARE(f.SaldoInicial(), Dinheiro(105));
    QCOMPARE(f.TotalDebitos(), Dinheiro(250));
    QCOMPARE(f.TotalCreditos(), Dinheiro(105));
    QCOMPARE(f.SaldoFinal(), Dinheiro(250));
    QCOMPARE(f.lblSaldoInicial->text(), QStringLiteral("R$ 105,00"));
    QCOMPARE(f.lblTotalDebitos->text(), QStringLiteral("R$ 250,00"));
    QCOMPARE(f.lblTotalCreditos->text(), QStringLiteral("R$ 105,00"));
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 250,00"));
    QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("R$ 250,00"));
    // Both ends of the period included; by date.
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("4 movimento(s) no período."));
    QCOMPARE(Linha(f, 0), (QStringList{"01/12/2026", "NF-2", "200,00", "0,00"}));
    // The "X" movement keeps its place by date but shows zero in both amount columns.
    QCOMPARE(Linha(f, 1), (QStringList{"03/12/2026", "NF-5", "0,00", "0,00"}));
    // The grid shows amount and interest together: 100 + 5 = 105,00 in the credit column.
    QCOMPARE(Linha(f, 2), (QStringList{"05/12/2026", "NF-1", "0,00", "105,00"}));
    QCOMPARE(Linha(f, 3), (QStringList{"17/12/2026", "NF-3", "50,00", "0,00"}));
    QVERIFY(f.btnVisualizar->isEnabled());
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestFormFicMovX::relatorioComSaldoCorrente()
{
    TFormFicMovX f;
    SelecionarCodigo(f, 1);
    QList<PaginaRelatorio> paginas;
    // Stands in for the printer: it walks the page source and copies each page, because the page
    // is handed over by reference during the walk and the checks come afterwards.
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& fonte, const QString&) {
        fonte.percorrer([&](const PaginaRelatorio& p) { paginas.append(p); });
    });
    QTest::keyClick(f.gridFornecedores, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(FDialogos->Registros().isEmpty());
    QCOMPARE(paginas.size(), 1);
    const PaginaRelatorio& p = paginas.first();
    QCOMPARE(p.Item(QStringLiteral("lblEmpresa"))->texto, QStringLiteral("Salão Bela Vida"));
    QCOMPARE(p.Item(QStringLiteral("lblDocumentoEmpresa"))->texto, QStringLiteral("CNPJ: 12.345.678/0001-90  |  IE: 123"));
    QCOMPARE(p.Item(QStringLiteral("lblTituloRelatorio"))->texto, QStringLiteral("FICHA DO FORNECEDOR"));
    QCOMPARE(p.Item(QStringLiteral("lblFornecedor"))->texto, QStringLiteral("000001  -  Distribuidora Bela Pele"));
    QCOMPARE(p.Item(QStringLiteral("lblPeriodo"))->texto, QStringLiteral("Período: 01/12/2026 a 17/12/2026"));
    QCOMPARE(p.Textos(Banda::Colunas),
             (QStringList{"DATA", "VENCIMENTO", "DUPLICATA / HISTÓRICO", "DÉBITO", "CRÉDITO", "SALDO"}));
    QCOMPARE(Textos(p, QStringLiteral("qrdDuplicata")), (QStringList{"NF-2", "NF-5", "NF-1", "NF-3"}));
    // The report prints "-" where the grid shows "0,00", so an empty side of a row does not look
    // like an amount.
    QCOMPARE(Textos(p, QStringLiteral("lblDebitoItem")), (QStringList{"200,00", "-", "-", "50,00"}));
    QCOMPARE(Textos(p, QStringLiteral("lblCreditoItem")), (QStringList{"-", "-", "105,00", "-"}));
    // From the opening balance of 105.
    QCOMPARE(Textos(p, QStringLiteral("lblSaldoItem")), (QStringList{"305,00", "305,00", "200,00", "250,00"}));
    QCOMPARE(p.Item(QStringLiteral("lblResumoSaldoInicial"))->texto, QStringLiteral("105,00"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoDebitos"))->texto, QStringLiteral("250,00"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoCreditos"))->texto, QStringLiteral("105,00"));
    QCOMPARE(p.Item(QStringLiteral("lblResumoSaldoFinal"))->texto, QStringLiteral("250,00"));
    QVERIFY(p.Textos(Banda::Resumo).contains(QStringLiteral("CRÉDITOS NO PERÍODO")));
    QCOMPARE(p.Item(QStringLiteral("lblRodape"))->texto, QStringLiteral("Ficha financeira gerada pelo sistema Lumiva Quirvel"));
    QCOMPARE(p.Item(QStringLiteral("sysPagina"))->texto, QStringLiteral("Página 1"));
    // A second report prints the same running balances; the text export too.
    paginas.clear();
    // The running balance must start from 105 again; one carried over from the first print would
    // begin at 250 + 200 = 450.
    QTest::keyClick(f.gridFornecedores, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(Textos(paginas.first(), QStringLiteral("lblSaldoItem")), (QStringList{"305,00", "305,00", "200,00", "250,00"}));
    TFormFicPQui r;
    // Here the report form is used without the card: the caller passes the period and the four
    // totals, and the rows come from the card's query, which must be open and must outlive the
    // report.
    r.Configurar(&f.Movimentos(), "Salão Bela Vida", "", "", "", 1, "Distribuidora Bela Pele", D(1), D(17), Dinheiro(105),
                 Dinheiro(250), Dinheiro(105), Dinheiro(250));
    QTemporaryDir pasta;
    r.Salvar(SalvarTexto, pasta.filePath(QStringLiteral("ficha.txt")));
    QFile arquivo(pasta.filePath(QStringLiteral("ficha.txt")));
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(arquivo.readAll());
    QVERIFY2(texto.contains(QStringLiteral("DUPLICATA / HISTÓRICO")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("000001  -  Distribuidora Bela Pele")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("305,00")), qPrintable(texto));
    QVERIFY(!r.Membro()->paisagem);
    // Refusals of the report form.
    TFormFicPQui sem;
    // A data source that was never filled counts as not open, which Configurar reports differently
    // from a null pointer.
    DadosRelatorio fechados;
    QString erro;
    try {
        sem.Configurar(&fechados, {}, {}, {}, {}, 0, {}, D(1), D(2), {}, {}, {}, {});
    } catch (const ErroSistema& e) {
        erro = e.Mensagem();
    }
    QCOMPARE(erro, QStringLiteral("A consulta de movimentos não está aberta."));
    try {
        sem.Configurar(nullptr, {}, {}, {}, {}, 0, {}, D(1), D(2), {}, {}, {}, {});
    } catch (const ErroSistema& e) {
        erro = e.Mensagem();
    }
    // The variable still holds the first message if nothing is thrown, and as the two messages
    // differ, this comparison would then fail.
    QCOMPARE(erro, QStringLiteral("A consulta de movimentos não foi informada."));
}

void TestFormFicMovX::periodoAlteradoEAplicado()
{
    TFormFicMovX f;
    SelecionarCodigo(f, 1);
    // Changing a date only marks the card as out of date; nothing is queried until Aplicar is
    // clicked or a report is asked for.
    f.dtInicial->setDate(D(1, 11));
    QVERIFY(!f.ConsultaAtual());
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Período alterado. Clique em Aplicar."));
    QVERIFY(!f.btnVisualizar->isEnabled());
    QTest::mouseClick(f.btnAplicar, Qt::LeftButton);
    QVERIFY(f.ConsultaAtual());
    // NF-1's debt moved into the period; NF-0 stays before it.
    QCOMPARE(f.SaldoInicial(), Dinheiro());
    QCOMPARE(f.TotalDebitos(), Dinheiro(355));
    QCOMPARE(f.TotalCreditos(), Dinheiro(105));
    QCOMPARE(f.SaldoFinal(), Dinheiro(250));
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("5 movimento(s) no período."));
    // A stale card is reloaded before a report.
    f.dtFinal->setDate(D(18));
    QList<PaginaRelatorio> paginas;
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& fonte, const QString&) {
        fonte.percorrer([&](const PaginaRelatorio& p) { paginas.append(p); });
    });
    QTest::keyClick(f.gridFornecedores, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(f.ConsultaAtual());
    // Six rows instead of five, with NF-4 of the 18th now inside, and the balance ends at 250 + 70
    // = 320. Both prove that the print used the new period without a click on Aplicar.
    QCOMPARE(Textos(paginas.first(), QStringLiteral("qrdDuplicata")).size(), 6);
    QCOMPARE(Textos(paginas.first(), QStringLiteral("lblSaldoItem")).last(), QStringLiteral("320,00"));
}

void TestFormFicMovX::datasInvertidas()
{
    TFormFicMovX f;
    // The start is the 18th and the end the 17th, so the smallest possible inversion is already
    // refused.
    f.dtInicial->setDate(D(18));
    QTest::mouseClick(f.btnAplicar, Qt::LeftButton);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
    // Every move in the list warns and loads nothing.
    FDialogos->Limpar();
    SelecionarCodigo(f, 1);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
    // The heading follows the selection even though the card could not be loaded; rows and
    // balances are emptied, so another supplier's figures do not stand under this name.
    QCOMPARE(f.lblFornecedor->text(), QStringLiteral("Distribuidora Bela Pele"));
    QVERIFY(!f.ConsultaAtual());
    QCOMPARE(f.Movimentos().Quantidade(), 0);
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 0,00"));
    FDialogos->Limpar();
    QTest::keyClick(f.gridFornecedores, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
}

void TestFormFicMovX::pesquisaMantemSelecao()
{
    TFormFicMovX f;
    SelecionarCodigo(f, 15);
    QCOMPARE(f.lblFornecedor->text(), QStringLiteral("Lavanderia Central"));
    QTest::keyClicks(f.edPesquisa, QStringLiteral("15"));
    QVERIFY(f.tmrPesquisa->isActive());
    // The button searches at once and stops the pending timer, otherwise the same search would run
    // a second time.
    QTest::mouseClick(f.btnAtualizar, Qt::LeftButton);
    QVERIFY(!f.tmrPesquisa->isActive());
    // Tax number containing 15, and supplier 15; the selection stays.
    QCOMPARE(f.Fornecedores().Quantidade(), 2);
    QCOMPARE(f.CodigoFornecedor(), 15);
    // By name "Lavanderia Central" comes before "Papelaria Sol", so the supplier that was in row 2
    // is now in row 0: the selection is restored by code, not by row.
    QCOMPARE(f.gridFornecedores->currentIndex().row(), 0);
    QCOMPARE(f.lblCodigo->text(), QStringLiteral("000015"));
    // The debounced search, by name.
    f.edPesquisa->clear();
    QTest::keyClicks(f.edPesquisa, QStringLiteral("bela"));
    // The search runs when the timer fires, so the check is repeated until the list has shrunk.
    // Supplier 15 is no longer in it, and the selection falls to the row that remains, with its
    // card loaded.
    QTRY_COMPARE(f.Fornecedores().Quantidade(), 1);
    QCOMPARE(f.CodigoFornecedor(), 1);
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 250,00"));
}

void TestFormFicMovX::listaVazia()
{
    TFormFicMovX f;
    QTest::keyClicks(f.edPesquisa, QStringLiteral("NINGUEM"));
    QTest::mouseClick(f.btnAtualizar, Qt::LeftButton);
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum fornecedor encontrado."));
    // Code 0 stands for no supplier, which is why the label shows "-" and not "000000".
    QCOMPARE(f.CodigoFornecedor(), 0);
    QCOMPARE(f.lblCodigo->text(), QStringLiteral("-"));
    QCOMPARE(f.lblFornecedor->text(), QStringLiteral("Nenhum fornecedor selecionado"));
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Selecione um fornecedor."));
    QVERIFY(!f.btnAplicar->isEnabled());
    QVERIFY(!f.pnlPeriodo->isEnabled());
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 0,00"));
    QTest::keyClick(f.gridFornecedores, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FDialogos->Textos(), QStringList{QStringLiteral("Selecione um fornecedor.")});
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Aviso"));
}

void TestFormFicMovX::pesquisaLonga_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("codigos");
    // A whole name longer than the tax number's column, and a text longer
    // than every column that starts with it: a search never cuts the text.
    QTest::newRow("nome completo") << "Distribuidora Bela Pele" << QList<int>{1};
    QTest::newRow("texto longo") << ApoioCadastro::TextoLongo(QStringLiteral("Distribuidora Bela Pele")) << QList<int>{};
}

void TestFormFicMovX::pesquisaLonga()
{
    QFETCH(QString, texto);
    QFETCH(QList<int>, codigos);
    TFormFicMovX f;
    QTest::keyClicks(f.edPesquisa, texto);
    // The field takes at most 100 characters, so the longer text is limited here, in the open, and
    // the search then uses what the field shows.
    QCOMPARE(f.edPesquisa->text(), texto.left(100));
    // Once the timer has stopped, the search it was waiting for has run and the list can be read.
    QTRY_VERIFY(!f.tmrPesquisa->isActive());
    QList<int> achados;
    for (int r = 0; r < f.Fornecedores().Quantidade(); ++r)
        achados << f.Fornecedores().Valor(r, QStringLiteral("CODIGO")).toInt();
    QCOMPARE(achados, codigos);
    QVERIFY2(FDialogos->Registros().isEmpty(), qPrintable(FDialogos->Textos().join(" | ")));
}

void TestFormFicMovX::teclas()
{
    TFormFicMovX f;
    f.show();
    f.activateWindow();
    // Without an active window QApplication::focusWidget() returns null, and the focus checks
    // below would say nothing about the form.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(QApplication::focusWidget(), f.edPesquisa);
    f.dtInicial->setFocus();
    QTest::keyClick(f.dtInicial, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), f.edPesquisa);
    // The list keeps between a third of the body and its limits.
    QVERIFY(f.pnlLista->width() >= 320 && f.pnlLista->width() <= 420);
    // Ctrl+R opens the preview.
    SelecionarCodigo(f, 1);
    // The answer has to be queued before the key is sent, because the preview is modal and the key
    // event does not return until it closes.
    FDialogos->Depois([](QDialog& d) { return d.metaObject()->className() == QByteArray("TFormPreviaRelatorio") ? 1 : 0; });
    QTest::keyClick(f.edPesquisa, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormPreviaRelatorio"));
    QTest::keyClick(f.edPesquisa, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

void TestFormFicMovX::consultaQueFalhaNaoDeixaFiguras()
{
    TFormFicMovX f;
    SelecionarCodigo(f, 1);
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("4 movimento(s) no período."));
    // The balances still read, the movements no longer do: the card is
    // emptied and the report is refused.
    Executar(QStringLiteral("ALTER TABLE PAGFIC DROP DUPLICATA"));
    QTest::mouseClick(f.btnAplicar, Qt::LeftButton);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("Erro"));
    // Only the form's own first line is compared; what follows the line break is the database's
    // text.
    QVERIFY2(FDialogos->Textos().first().startsWith(QStringLiteral("Não foi possível atualizar a ficha.\n")),
             qPrintable(FDialogos->Textos().first()));
    QVERIFY(!f.ConsultaAtual());
    QCOMPARE(f.Movimentos().Quantidade(), 0);
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Período alterado. Clique em Aplicar."));
    // The card showed 250 before the failure, so zero proves that the old figures were cleared and
    // not merely left with a warning.
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 0,00"));
    QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("R$ 0,00"));
    QVERIFY(!f.btnVisualizar->isEnabled());
    // The report queries the card again first; that failure is the only message.
    FDialogos->Limpar();
    int paginas = 0;
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& fonte, const QString&) {
        fonte.percorrer([&](const PaginaRelatorio&) { ++paginas; });
    });
    QTest::keyClick(f.gridFornecedores, Qt::Key_P, Qt::ControlModifier);
    // The handler counts pages; zero means that the failed reload stopped the report before any
    // page was produced.
    QCOMPARE(paginas, 0);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QVERIFY2(FDialogos->Textos().first().startsWith(QStringLiteral("Não foi possível atualizar a ficha.\n")),
             qPrintable(FDialogos->Textos().first()));
}

QTEST_MAIN(TestFormFicMovX)
#include "test_formficmovx.moc"
