// The entries and exits reports of the stock ledger: the filter screens
// driven by typing and keys, and the report text read from the text export.
#include "core/banco/banco.h"
#include "core/relatorio/previarelatorio.h"
#include "core/base/sessao.h"
#include "stock/relestoque.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ApoioCadastro;

namespace {

// Inserts one ledger row with an ID drawn from the ESTFIC generator; the values are bound in the
// order of the column list. An empty QVariant means no value, which is not the same as 0: init()
// uses both for the side a movement does not have.
void Linha(const char* codigo, const char* data, const char* historico, const QVariant& entrada, const QVariant& saida,
           const QVariant& valor, const QVariant& nota = {})
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL) "
                            "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(codigo), QString::fromLatin1(data), QString::fromLatin1(historico), entrada, saida, valor, nota});
}

} // namespace

// init() and cleanup() run around each test function and, for saidasDeUmProduto(), around each
// data row, so every case starts from the same six ledger rows.
class TestRelEstoque : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saidasDoPeriodo();
    void saidasDeUmProduto_data();
    void saidasDeUmProduto();
    void periodoInvertido();
    void entradas();
    void nadaEncontrado();

private:
    QString Emitir(QDialog& tela, const std::function<void()>& acao);
    std::unique_ptr<AmbienteTeste> FAmbiente;
    QTemporaryDir FPasta;
};

void TestRelEstoque::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    DiaSalao().Padrao();
    // Three exits fall in the period: 3 x 12.50 = 37.50, 1 without a price and 2 x 10 = 20.00, so
    // 57.50 in all. The entries are 4 without a price and 5 x 8 = 40.00.
    Linha("SH01", "2026-12-03", "Cli: 10 Valor: 12.50", QVariant(), 3, QStringLiteral("12.5"), 130);
    Linha("CR02", "2026-12-05", "USO INTERNO", 0, 1, QVariant());
    Linha("APAGADO", "2026-12-06", "VENDA ANTIGA", QVariant(), 2, 10, 131);
    Linha("SH01", "2026-12-07", "COMPRA NF 9", 4, 0, QVariant());
    Linha("CR02", "2026-12-08", "Estoque inicial", 5, 0, 8);
    Linha("SH01", "2026-11-30", "FORA DO PERIODO", 1, 1, 1);
}

// Destroys the environment before the next init() builds another. Left to the assignment there,
// the new one would be built first, and the old destructor would then release the clock just
// fixed.
void TestRelEstoque::cleanup() { FAmbiente.reset(); }

// Runs acao, which must open the preview, and returns the report as text. The handler registered
// beforehand saves the preview's text export to a file, which is read once acao returns. If no
// preview appears, nothing is saved and the result is an empty string, so the callers' contains()
// checks fail.
QString TestRelEstoque::Emitir(QDialog&, const std::function<void()>& acao)
{
    const QString arquivo = FPasta.filePath(QStringLiteral("relatorio.txt"));
    // The path is the same for each report, so a leftover file could pass for the new one.
    QFile::remove(arquivo);
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        if (auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d))
            previa->Salvar(SalvarTexto, arquivo);
        return int(QDialog::Accepted);
    });
    acao();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TestRelEstoque::saidasDoPeriodo()
{
    TFormRelSai f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Relatório de saídas de estoque"));
    QCOMPARE(f.dtDataInicial->date(), QDate(2026, 12, 1));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Período: 01/12/2026 a 17/12/2026  |  Filtro: todos os produtos. Serão "
                                                 "consideradas somente movimentações com saída."));
    QVERIFY(!f.btnLimparProduto->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.edProduto);
    const QString texto = Emitir(f, [&] { QTest::keyClick(f.edProduto, Qt::Key_F5); });
    for (const QString& esperado :
         {QStringLiteral("SAÍDAS DE ESTOQUE"), QStringLiteral("Período: 01/12/2026 a 17/12/2026"), QStringLiteral("Filtro: Todos os produtos"),
          QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("03/12/2026"), QStringLiteral("130"), QStringLiteral("12,50"),
          QStringLiteral("37,50"), QStringLiteral("PRODUTO NÃO CADASTRADO"), QStringLiteral("QUANTIDADE TOTAL"),
          QStringLiteral("VALOR TOTAL DAS SAÍDAS"), QStringLiteral("57,50"),
          QStringLiteral("Movimentações de saída de estoque  |  Lumiva Quirvel")})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n") + texto));
    // The first row has an exit quantity and is left out by its date alone; the second is in the
    // period but its exit quantity is 0.
    QVERIFY2(!texto.contains(QStringLiteral("FORA DO PERIODO")) && !texto.contains(QStringLiteral("COMPRA NF 9")), qPrintable(texto));
    // The report form's rows: the three exits, quantity 6 in all.
    DadosRelatorio dados;
    f.Consultar(dados);
    QCOMPARE(dados.Quantidade(), 3);
}

void TestRelEstoque::saidasDeUmProduto_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("linhas");
    // Of the three SH01 rows only 03/12 counts: 07/12 is an entry and 30/11 is before the period.
    QTest::newRow("produto") << "SH01" << 1;
    // None of the rows from init() carries this code, so the filter must yield nothing rather than
    // fall back to all products.
    QTest::newRow("composição") << "*12" << 0;
}

void TestRelEstoque::saidasDeUmProduto()
{
    QFETCH(QString, codigo);
    QFETCH(int, linhas);
    // Replaces the product search that F3 opens: the choice is handed over in ItemSelecionado, and
    // true reports that one was made. codigo is captured by copy because the hook is static and
    // outlives this call.
    TFormFiltroMovimentosEstoque::BuscaProduto = [codigo](QWidget*) {
        ItemSelecionado = codigo;
        return true;
    };
    TFormRelSai f;
    PassosDialogos::Mostrar(f);
    QTest::keyClick(f.edProduto, Qt::Key_F3);
    QCOMPARE(f.edProduto->text(), codigo);
    QVERIFY(f.btnLimparProduto->isEnabled());
    QVERIFY(f.lblResumo->text().contains(QStringLiteral("Filtro: produto ") + codigo));
    DadosRelatorio dados;
    f.Consultar(dados);
    QCOMPARE(dados.Quantidade(), linhas);
    Clicar(f.btnLimparProduto);
    QCOMPARE(f.edProduto->text(), QString());
}

void TestRelEstoque::periodoInvertido()
{
    TFormRelSai f;
    PassosDialogos::Mostrar(f);
    // One day before the default initial date. The button is disabled, but F5 still reaches the
    // check, so its message must appear exactly once.
    f.dtDataFinal->setDate(QDate(2026, 11, 30));
    QVERIFY(!f.btnVisualizar->isEnabled());
    QTest::keyClick(&f, Qt::Key_F5);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("A data final deve ser igual ou posterior à data inicial.")});
}

void TestRelEstoque::entradas()
{
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                       QStringLiteral("SP"), QString(), QString());
    TFormEntrada f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Período selecionado: 01/12/2026 a 17/12/2026. O relatório considerará "
                                                 "somente movimentos com entrada."));
    QCOMPARE(QApplication::focusWidget(), f.dtDataInicial);
    const QString texto = Emitir(f, [&] { Clicar(f.btnVisualizar); });
    for (const QString& esperado :
         {QStringLiteral("ENTRADAS DE ESTOQUE"), QStringLiteral("COMPRA NF 9"), QStringLiteral("Estoque inicial"),
          QStringLiteral("CNPJ:"), QStringLiteral("VALOR TOTAL DAS ENTRADAS"), QStringLiteral("40,00"),
          QStringLiteral("Movimentações de entrada de estoque  |  Lumiva Quirvel")})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n") + texto));
    QVERIFY2(!texto.contains(QStringLiteral("IE:")) && !texto.contains(QStringLiteral("Filtro:")), qPrintable(texto));
}

void TestRelEstoque::nadaEncontrado()
{
    TFormEntrada f;
    PassosDialogos::Mostrar(f);
    // The period becomes 16/12 to 17/12, while the latest row from init() is dated 08/12.
    f.dtDataInicial->setDate(QDate(2026, 12, 16));
    Clicar(f.btnVisualizar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Nenhuma entrada de produto foi encontrada no período informado.")});
    TFormRelSai s;
    PassosDialogos::Mostrar(s);
    s.dtDataInicial->setDate(QDate(2026, 12, 16));
    // Textos() still holds the entries message, and the comparison below expects only the exits
    // one.
    FAmbiente->Dialogos->Limpar();
    Clicar(s.btnVisualizar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Nenhuma saída de produto foi encontrada para os filtros informados.")});
}

QTEST_MAIN(TestRelEstoque)
#include "test_relestoque.moc"
