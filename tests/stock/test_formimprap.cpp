// The stock valuation: the screen's choices, the products valued at cost or
// sale price by group, and the report text with the group subtotals (also
// of a group that crosses pages) and the grand total.
#include "core/banco/banco.h"
#include "core/relatorio/previarelatorio.h"
#include "stock/formimprap.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ApoioCadastro;

namespace {

// The group is a QVariant so that a product can have none. Quantities and prices are passed as
// text, which keeps binary rounding out of the test data.
void Produto(const QString& codigo, const QString& nome, const QVariant& classe, const char* estoque, const char* custo,
             const char* valor)
{
    Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL, CUSTO, VALOR) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, ?, ?, ?)"),
             {codigo, nome, classe, QString::fromLatin1(estoque), QString::fromLatin1(custo), QString::fromLatin1(valor)});
}

} // namespace

// The tests share one set of four products chosen to differ in stock: positive, negative, zero,
// and positive without a group.
class TestFormImpRap : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opcoesEResumo();
    void valoresPorBase_data();
    void valoresPorBase();
    void subtotalDeGrupoQueCruzaPaginas();
    void semItensComEstoque();
    void diretoParaImpressora();

private:
    QString Gerar(TFormImpRap& f);
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // One folder for the whole run, since Qt Test uses a single object for all the tests; it is
    // removed along with that object.
    QTemporaryDir FPasta;
};

void TestFormImpRap::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                       QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'CABELOS')"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, 'UNHAS')"));
    Produto(QStringLiteral("A1"), QStringLiteral("SHAMPOO"), 1, "3", "8", "12");
    // Negative stock is valued too and lowers its group: at sale price -2 x 9 = -18, so CABELOS
    // comes to 36 - 18 = 18.
    Produto(QStringLiteral("A2"), QStringLiteral("CONDICIONADOR"), 1, "-2", "5", "9");
    Produto(QStringLiteral("B1"), QStringLiteral("ESMALTE"), 2, "0", "3", "6");
    // A NULL group is reported under "0000  -  SEM GRUPO".
    Produto(QStringLiteral("C1"), QStringLiteral("AVULSO"), QVariant(), "1", "2", "4");
}

void TestFormImpRap::cleanup() { FAmbiente.reset(); }

// Produces the report through the screen and returns its text. The form must already be shown and
// set to preview, because the text is saved from the preview dialog. If no file was written the
// result is an empty string, which then fails the caller's checks.
QString TestFormImpRap::Gerar(TFormImpRap& f)
{
    const QString arquivo = FPasta.filePath(QStringLiteral("estoque.txt"));
    // The folder outlives a single test, so a file left by an earlier one could be mistaken for
    // the new report.
    QFile::remove(arquivo);
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        if (auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d))
            previa->Salvar(SalvarTexto, arquivo);
        return int(QDialog::Accepted);
    });
    // Ctrl+Enter in the group list starts the report, and the file is read only after this call
    // has returned.
    QTest::keyClick(f.cbGrupo, Qt::Key_Return, Qt::ControlModifier);
    QFile saida(arquivo);
    return saida.open(QIODevice::ReadOnly) ? QString::fromUtf8(saida.readAll()) : QString();
}

void TestFormImpRap::opcoesEResumo()
{
    TFormImpRap f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.cbGrupo->itemText(0), QStringLiteral("Todos os grupos"));
    QCOMPARE(f.cbGrupo->itemText(1), QStringLiteral("0001  -  CABELOS"));
    QVERIFY(f.rbVenda->isChecked() && f.rbVisualizar->isChecked());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Selecione as opções e pressione Ctrl+Enter para gerar."));
    QCOMPARE(f.lblResumoValor->text(), QStringLiteral("Valor utilizado: venda atual"));
    QCOMPARE(QApplication::focusWidget(), f.cbGrupo);
    // Index 0 is the entry for all groups, so index 2 is the second group, UNHAS.
    f.cbGrupo->setCurrentIndex(2);
    f.rbCusto->setChecked(true);
    f.rbImpressora->setChecked(true);
    QCOMPARE(f.lblResumoGrupo->text(), QStringLiteral("Grupo: 0002  -  UNHAS"));
    QCOMPARE(f.lblResumoValor->text(), QStringLiteral("Valor utilizado: custo atual"));
    QCOMPARE(f.lblResumoDestino->text(), QStringLiteral("Destino: impressora padrão"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Opções atualizadas. Pressione Ctrl+Enter para gerar."));
}

void TestFormImpRap::valoresPorBase_data()
{
    QTest::addColumn<bool>("custo");
    QTest::addColumn<QStringList>("esperados");
    // At sale price: 3 x 12 = 36, -2 x 9 = -18, group subtotal 18; the product without a group
    // adds 1 x 4, for a total of 22.
    QTest::newRow("venda") << false
                           << QStringList{QStringLiteral("Base de valor: Venda"), QStringLiteral("12,00"), QStringLiteral("36,00"),
                                          QStringLiteral("-18,00"), QStringLiteral("18,00"), QStringLiteral("22,00")};
    // At cost: 3 x 8 = 24, -2 x 5 = -10, group subtotal 14; the product without a group adds 1 x
    // 2, for a total of 16.
    QTest::newRow("custo") << true
                           << QStringList{QStringLiteral("Base de valor: Custo"), QStringLiteral("8,00"), QStringLiteral("24,00"),
                                          QStringLiteral("-10,00"), QStringLiteral("14,00"), QStringLiteral("16,00")};
}

void TestFormImpRap::valoresPorBase()
{
    QFETCH(bool, custo);
    QFETCH(QStringList, esperados);
    TFormImpRap f;
    PassosDialogos::Mostrar(f);
    // Sale price is the default choice, so only the cost case has to change the screen.
    if (custo)
        f.rbCusto->setChecked(true);
    const QString texto = Gerar(f);
    for (const QString& e : esperados + QStringList{QStringLiteral("ESTOQUE ATUAL"), QStringLiteral("0001  -  CABELOS"),
                                                    QStringLiteral("0000  -  SEM GRUPO"), QStringLiteral("Grupo: Todos os grupos"),
                                                    QStringLiteral("VALOR TOTAL DO ESTOQUE"), QStringLiteral("Subtotal"),
                                                    QStringLiteral("Relatório gerencial de estoque  |  Lumiva Quirvel")})
        QVERIFY2(texto.contains(e), qPrintable(e + QStringLiteral("\n") + texto));
    // A balance of 0 is not valued.
    QVERIFY2(!texto.contains(QStringLiteral("ESMALTE")), qPrintable(texto));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Relatório concluído."));
}

void TestFormImpRap::subtotalDeGrupoQueCruzaPaginas()
{
    // 150 products of one unit at 1,00 in one group: far more than a page.
    for (int i = 0; i < 150; ++i)
        Produto(QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("ITEM %1").arg(i), 2, "1", "1", "1");
    TFormImpRap f;
    PassosDialogos::Mostrar(f);
    f.cbGrupo->setCurrentIndex(2);
    DadosRelatorio dados;
    // The report is first built by hand from the form's own query, only to count its pages. Were
    // it to fit on one page, the checks that follow would prove nothing about a group that crosses
    // pages.
    f.Consultar(dados);
    TFormRapQui r;
    // The report gets a pointer to the data, so dados is declared first and outlives it.
    r.Configurar(&dados, QStringLiteral("SALAO"), QString(), QString(), QString(), QStringLiteral("Venda"), QStringLiteral("UNHAS"));
    const DocumentoRelatorio documento = r.Gerar();
    QVERIFY(documento.paginas.size() > 1);
    const QString texto = Gerar(f);
    const int subtotal = texto.indexOf(QStringLiteral("Subtotal"));
    QVERIFY2(subtotal > 0, qPrintable(texto));
    // Exactly one subtotal: a page break inside the group must not print a partial one.
    QCOMPARE(texto.count(QStringLiteral("Subtotal")), 1);
    QVERIFY2(texto.mid(subtotal, 200).contains(QStringLiteral("150,00")), qPrintable(texto.mid(subtotal, 200)));
}

void TestFormImpRap::semItensComEstoque()
{
    // With all balances at 0 no product qualifies, so the form has to show a message instead of an
    // empty report.
    Executar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0"));
    TFormImpRap f;
    PassosDialogos::Mostrar(f);
    Clicar(f.btnGerar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Não existem itens com estoque para as opções selecionadas.")});
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Nenhum item com estoque foi encontrado."));
    // The button must work again after the refusal, so that other options can be tried.
    QVERIFY(f.btnGerar->isEnabled());
}

void TestFormImpRap::diretoParaImpressora()
{
    int impressos = 0;
    // Takes the place of the printer and counts the calls. A failed QCOMPARE in here leaves only
    // the lambda, but the test is still marked as failed.
    TFormImpRap::ImprimirDireto = [&](const FormRelatorio& r) {
        ++impressos;
        // SHAMPOO, CONDICIONADOR and AVULSO; ESMALTE has no stock.
        QCOMPARE(r.Dados()->Quantidade(), 3);
    };
    TFormImpRap f;
    PassosDialogos::Mostrar(f);
    f.rbImpressora->setChecked(true);
    Clicar(f.btnGerar);
    QCOMPARE(impressos, 1);
    // An empty record shows that neither the preview nor a message was opened on the way to the
    // printer.
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
}

QTEST_MAIN(TestFormImpRap)
#include "test_formimprap.moc"
