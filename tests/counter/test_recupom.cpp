// Reprinting a past sale's receipt: the list searched as the cashier types,
// and the rebuilt receipt compared line by line.
#include "core/ui/modelograde.h"
#include "counter/formrecupom.h"
#include "counter/formvisao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/apoiocadastro.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

using namespace PassosDialogos;

// The order of the bound values follows the placeholders, not the parameters: valor goes in before
// codCliente. Every sale shares seller 3, COMANDA 5 and the day before the clock that init sets,
// so the receipt of sale 123 shows 16/12/2026 and comanda 5.
void Venda(int nota, const QString& cliente, int codCliente, int caixa, const QString& valor)
{
    Executar(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CODCLIENTE, COMANDA, CAIXA) "
                            "VALUES (GEN_ID(FATURA, 1), ?, DATE '2026-12-16', ?, ?, 3, ?, 5, ?)"),
             {nota, cliente, valor, codCliente, caixa});
}

// Sale 123 (two service lines net of a 10 % fee, paid in cash and by
// card), sale 124 (stock movements only, titles removed) and sale 125
// (nothing left but a title of an unknown form), all of cash register 7;
// sale 126 of register 8.
void Vendas()
{
    // The records that the receipt looks up by code: the company fills the three heading lines,
    // forms 1 and 2 name the payments, professional 3 is the VENDEDOR of each sale and SH01 gives
    // the stock item its description. No form 7 is registered, and the last check for sale 125
    // depends on that.
    DiaSalao()
        .Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                 QStringLiteral("SP"))
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO"), QStringLiteral("C"))
        .Profissional(3, QStringLiteral("ANA PAULA"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10);
    // The two services below add up to 90 (50 less 10 % is 45, twice) while the sale is worth 100,
    // so a receipt that summed its printed lines would fail the TOTAL check.
    Venda(123, QStringLiteral("MARIA DA SILVA"), 10, 7, QStringLiteral("100"));
    Venda(124, QStringLiteral("JOANA"), 11, 7, QStringLiteral("50"));
    Venda(125, QStringLiteral("CARLA"), 0, 7, QStringLiteral("30"));
    Venda(126, QStringLiteral("BEATRIZ"), 12, 8, QStringLiteral("10"));
    // A service row belongs to its sale by CONTROLE and CAIXA together, so both must match the
    // FATURA row of sale 123.
    for (const auto& [nome, valor] : {std::pair{"CORTE FEMININO", "45"}, std::pair{"ESCOVA", "45"}})
        Executar(QStringLiteral("INSERT INTO SERVICO (ID, TIPO, VALOR, CONTROLE, CAIXA, SERVICONOME) "
                                "VALUES (GEN_ID(SERVICO, 1), 1, ?, 123, 7, ?)"),
                 {QString::fromLatin1(valor), QString::fromLatin1(nome)});
    // The first two digits of DUPLICATA tell the payment form: 01000123A prints as DINHEIRO,
    // 02000123B as CARTAO, and 07000125A finds no registered form. The two titles of sale 123 make
    // 60 + 40 = 100, its full value.
    for (const auto& [dup, valor, nota] : {std::tuple{"01000123A", "60", 123}, std::tuple{"02000123B", "40", 123},
                                           std::tuple{"07000125A", "30", 125}})
        Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, NFISCAL, CAIXA, VALOR) VALUES (GEN_ID(RECARQ, 1), ?, ?, 7, ?)"),
                 {QString::fromLatin1(dup), nota, QString::fromLatin1(valor)});
    // VALOR is the unit price here: 2 x 25 gives the 50 that sale 124 is worth.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, SAIDA, VALOR, NFISCAL, CAIXA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', 2, 25, 124, 7)"));
}

// Reads NOTA row by row in the model's own order, so a comparison with its result checks the
// sorting, newest sale first, as well as which sales were found.
QStringList Cupons(const TFormReCupom& tela)
{
    QStringList notas;
    for (int l = 0; l < tela.qFaturas->Linhas(); ++l)
        notas << tela.qFaturas->Texto(l, QStringLiteral("NOTA"));
    return notas;
}

} // namespace

class TestReCupom : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so Vendas
    // starts from a new environment every time and its rows do not pile up.
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(9, 0))); }
    // Destroys the old environment before the next init builds another; an assignment alone would
    // construct the new one while the old one was still alive.
    void cleanup() { FAmbiente.reset(); }

    void pesquisa_data();
    void pesquisa();
    void cupomReimpresso();
    void semItensNemTitulos();

private:
    // The forms are locals of the test functions, so they are gone before cleanup releases this.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestReCupom::pesquisa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("cupons");
    QTest::newRow("tudo") << "" << QStringList{"126", "125", "124", "123"};
    // Lower case finds MARIA DA SILVA, so the name is matched in any part and without regard to
    // case.
    QTest::newRow("parte do nome, sem caixa") << "silva" << QStringList{"123"};
    QTest::newRow("numero da venda") << "124" << QStringList{"124"};
    QTest::newRow("caixa") << "8" << QStringList{"126"};
    QTest::newRow("codigo do cliente") << "11" << QStringList{"124"};
    QTest::newRow("nada") << "XYZ" << QStringList{};
    // The client's whole name, and a text longer than the column that
    // starts with it: a search never cuts the text.
    QTest::newRow("nome completo") << "MARIA DA SILVA" << QStringList{"123"};
    QTest::newRow("texto longo") << ApoioCadastro::TextoLongo(QStringLiteral("MARIA DA SILVA")) << QStringList{};
}

void TestReCupom::pesquisa()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, cupons);
    Vendas();
    TFormReCupom tela;
    Mostrar(tela);
    // The full list is there before anything is typed, so a shorter list later can be put down to
    // the search. For the empty text this is already the expected result.
    QCOMPARE(Cupons(tela), (QStringList{"126", "125", "124", "123"}));
    ApoioCadastro::Digitar(tela.edPesquisa, texto);
    // The field holds at most 100 characters; the short texts come through whole.
    QCOMPARE(tela.edPesquisa->text(), texto.left(100));
    // The list follows the typing a moment after the last key.
    QTRY_COMPARE(Cupons(tela), cupons);
    // Neither typing nor an empty result may open a message; if one did, its text becomes the
    // failure message.
    QVERIFY2(FAmbiente->Dialogos->Registros().isEmpty(), qPrintable(FAmbiente->Dialogos->Textos().join(" | ")));
    if (cupons.isEmpty()) {
        QCOMPARE(tela.lblResumo->text(), QStringLiteral("Nenhum cupom encontrado."));
        QVERIFY(!tela.btnImprimir->isEnabled());
    } else {
        QVERIFY(tela.btnImprimir->isEnabled());
        // With no row chosen by the test, the summary already describes the first one found:
        // "silva" gives "Cupom 123  |  Caixa ".
        QVERIFY(tela.lblResumo->text().startsWith(QStringLiteral("Cupom ") + cupons.first() + QStringLiteral("  |  Caixa ")));
    }
}

void TestReCupom::cupomReimpresso()
{
    Vendas();
    TFormReCupom tela;
    Mostrar(tela);
    QTest::mouseClick(tela.btnAtualizar, Qt::LeftButton);
    // Row 3 is the last of 126, 125, 124, 123. The summary is compared without waiting, so it must
    // change together with the current row.
    tela.gridCupons->setCurrentIndex(tela.qFaturas->index(3, 0));
    QCOMPARE(tela.lblResumo->text(), QStringLiteral("Cupom 123  |  Caixa 7  |  MARIA DA SILVA"));
    QStringList linhas;
    QString titulo;
    // Set before the key press, because the preview opens during it. The lines and the title are
    // copied while the dialog exists, and the checks run on the copies.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto* visao = Esperado<TFormVisao>(d);
        linhas = visao->Linhas();
        titulo = visao->windowTitle();
        return int(QDialog::Rejected);
    });
    // This test opens the preview with Return on the grid; semItensNemTitulos goes through the
    // button.
    tela.gridCupons->setFocus();
    QTest::keyClick(tela.gridCupons, Qt::Key_Return);
    // The receipt is 42 columns wide: amounts end at column 42, and centred text rounds its margin
    // down, so the 17 letters of the company name get 12 spaces.
    const QString dupla(42, QLatin1Char('='));
    const QString simples(42, QLatin1Char('-'));
    // The whole receipt is compared, so order, spacing and the two blank lines at the end all
    // count. The change is 100,00 received less the total of 100,00.
    QCOMPARE(linhas, (QStringList{
                         QStringLiteral("            SALAO BELEZA PURA"),
                         QStringLiteral("           RUA DAS FLORES, 100"),
                         QStringLiteral("              CAMPINAS - SP"),
                         dupla,
                         QStringLiteral("              CUPOM DE VENDA"),
                         QStringLiteral("               REIMPRESSAO"),
                         simples,
                         QStringLiteral("Venda: 000123   Comanda: 5"),
                         QStringLiteral("Data: 16/12/2026"),
                         QStringLiteral("Caixa: 7"),
                         QStringLiteral("Cliente: MARIA DA SILVA"),
                         QStringLiteral("Profissional: ANA PAULA"),
                         simples,
                         QStringLiteral("DESCRICAO"),
                         QStringLiteral("QTD x UNIT.                  TOTAL"),
                         simples,
                         QStringLiteral("CORTE FEMININO"),
                         QStringLiteral("1 x 45,00                            45,00"),
                         QStringLiteral("ESCOVA"),
                         QStringLiteral("1 x 45,00                            45,00"),
                         simples,
                         QStringLiteral("TOTAL R$                            100,00"),
                         simples,
                         QStringLiteral("PAGAMENTOS"),
                         QStringLiteral("DINHEIRO                             60,00"),
                         QStringLiteral("CARTAO                               40,00"),
                         QStringLiteral("Recebido R$                         100,00"),
                         QStringLiteral("Troco R$                              0,00"),
                         dupla,
                         QStringLiteral("        Obrigado pela preferencia!"),
                         QStringLiteral("        Documento sem valor fiscal"),
                         QString(),
                         QString(),
                     }));
    QCOMPARE(titulo, QStringLiteral("Cupom de venda 000123"));
}

void TestReCupom::semItensNemTitulos()
{
    Vendas();
    TFormReCupom tela;
    Mostrar(tela);
    QStringList linhas;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        linhas = Esperado<TFormVisao>(d)->Linhas();
        return int(QDialog::Rejected);
    });
    // Sale 124: the stock movements, and no titles.
    tela.gridCupons->setCurrentIndex(tela.qFaturas->index(2, 0));
    QTest::mouseClick(tela.btnImprimir, Qt::LeftButton);
    QVERIFY(linhas.contains(QStringLiteral("SHAMPOO NEUTRO")));
    QVERIFY(linhas.contains(QStringLiteral("2 x 25,00                            50,00")));
    // Without titles the sale's own value stands in as one payment of no known form, and it counts
    // as received, which leaves no change.
    QVERIFY(linhas.contains(QStringLiteral("Nao informado                        50,00")));
    QVERIFY(linhas.contains(QStringLiteral("Recebido R$                          50,00")));
    QVERIFY(linhas.contains(QStringLiteral("Troco R$                              0,00")));

    // Sale 125: no items at all, a title of a form that does not exist.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        linhas = Esperado<TFormVisao>(d)->Linhas();
        return int(QDialog::Rejected);
    });
    // linhas still holds the receipt of sale 124 until the second handler replaces it; neither
    // text checked below occurs there, so a preview that failed to open would not pass.
    tela.gridCupons->setCurrentIndex(tela.qFaturas->index(1, 0));
    QTest::mouseClick(tela.btnImprimir, Qt::LeftButton);
    QVERIFY(linhas.contains(QStringLiteral("          Itens nao localizados")));
    QVERIFY(linhas.contains(QStringLiteral("Forma 07                             30,00")));
}

QTEST_MAIN(TestReCupom)
#include "test_recupom.moc"
