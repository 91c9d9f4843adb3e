// The general product listing: the group filter, the grid and its summary,
// and the landscape report read from the text export.
#include "core/banco/banco.h"
#include "core/ui/modelograde.h"
#include "core/relatorio/previarelatorio.h"
#include "stock/formlistgeral.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace ApoioCadastro;

// Three products in two groups serve the tests below, and a fresh environment is built for each
// test, so the filter and the query always start from the same state.
class TestFormListGeral : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void consultaEResumo();
    void trocarGrupoDesabilitaImprimir();
    void relatorio();

private:
    // Created in init and destroyed in cleanup; the report test also uses its Dialogos to answer
    // the preview.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestFormListGeral::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 1, 'CABELOS')"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 2, 'UNHAS')"));
    // The cost is fixed at 1 for all products, so an estimated value worked out from cost would be
    // 5,50 and could not pass for the one expected from the sale price.
    const auto produto = [](const char* codigo, const char* nome, int classe, const char* estoque, const char* valor) {
        Executar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, ESTGERAL, CUSTO, VALOR) "
                                "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, 'UN', ?, 1, ?)"),
                 {QString::fromLatin1(codigo), QString::fromLatin1(nome), classe, QString::fromLatin1(estoque), QString::fromLatin1(valor)});
    };
    produto("A1", "SHAMPOO", 1, "3", "12");
    // Kept at 0 to show that this listing does not leave out products without stock.
    produto("A2", "CONDICIONADOR", 1, "0", "9");
    produto("B1", "ESMALTE", 2, "2.5", "6");
}

void TestFormListGeral::cleanup() { FAmbiente.reset(); }

void TestFormListGeral::consultaEResumo()
{
    TFormListGeral f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Selecione um grupo e clique em Consultar."));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("0 produtos  |  Estoque: 0  |  Valor estimado: R$ 0,00"));
    QCOMPARE(f.cbGrupo->itemText(1), QStringLiteral("0001 - CABELOS"));
    QVERIFY(!f.btnVisualizar->isEnabled());
    // Ctrl+Enter in the group list does the same as the Consultar button.
    QTest::keyClick(f.cbGrupo, Qt::Key_Return, Qt::ControlModifier);
    // A balance of 0 is listed too.
    QCOMPARE(f.Modelo()->Linhas(), 3);
    // Stock is 3 + 0 + 2,5 = 5,5 and value is 3 x 12 + 0 x 9 + 2,5 x 6 = 51,00.
    QCOMPARE(f.lblResumo->text(), QStringLiteral("3 produtos  |  Estoque: 5,5  |  Valor estimado: R$ 51,00"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Consulta concluída."));
    QVERIFY(f.btnVisualizar->isEnabled());
}

void TestFormListGeral::trocarGrupoDesabilitaImprimir()
{
    TFormListGeral f;
    PassosDialogos::Mostrar(f);
    Clicar(f.btnConsultar);
    // Choosing another group makes the result on screen stale, so the form drops Consultado and
    // blocks the report until the next query. Index 2 is UNHAS, after the entry for all groups and
    // CABELOS.
    f.cbGrupo->setCurrentIndex(2);
    QVERIFY(!f.btnVisualizar->isEnabled());
    QVERIFY(!f.Consultado());
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Filtro alterado. Clique em Consultar para atualizar."));
    Clicar(f.btnConsultar);
    QCOMPARE(f.Modelo()->Linhas(), 1);
    // Only ESMALTE is left: 2,5 x 6 = 15,00. The summary keeps the plural even for one product.
    QCOMPARE(f.lblResumo->text(), QStringLiteral("1 produtos  |  Estoque: 2,5  |  Valor estimado: R$ 15,00"));
}

void TestFormListGeral::relatorio()
{
    TFormListGeral f;
    PassosDialogos::Mostrar(f);
    // The query has to come first, because the preview button is disabled until there is a result.
    Clicar(f.btnConsultar);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("listagem.txt"));
    // Set before the click that opens the preview; the report is saved as text while that dialog
    // is open.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        if (auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d))
            previa->Salvar(SalvarTexto, arquivo);
        return int(QDialog::Accepted);
    });
    Clicar(f.btnVisualizar);
    QFile saida(arquivo);
    // Fails here if the preview never opened or did not save, before any text is compared.
    QVERIFY(saida.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(saida.readAll());
    // 36,00 is the SHAMPOO line, 3 x 12, and R$ 51,00 the total. CONDICIONADOR must appear
    // although its stock is 0.
    for (const QString& e : {QStringLiteral("LISTAGEM GERAL DE PRODUTOS"), QStringLiteral("Grupo: Todos os grupos"),
                             QStringLiteral("0001  -  CABELOS"), QStringLiteral("CONDICIONADOR"), QStringLiteral("36,00"),
                             QStringLiteral("R$ 51,00"), QStringLiteral("Listagem gerencial | Lumiva Quirvel")})
        QVERIFY2(texto.contains(e), qPrintable(e + QStringLiteral("\n") + texto));
}

QTEST_MAIN(TestFormListGeral)
#include "test_formlistgeral.moc"
