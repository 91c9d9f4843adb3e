// The closing coupon of a cash register, generated from its screen as the
// cashier does it, compared line by line with what the preview receives.
#include "core/base/sessao.h"
#include "counter/fechamento.h"
#include "counter/formfecha.h"
#include "counter/formvisao.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace PassosDialogos;

// Checks what a register's closing coupon prints and how its screen behaves around it. The fixed
// moment, 17/12/2026 18:45, is handed to the environment that init builds, and a test inserts the
// rows it needs before it opens TFormFecha or calls LerFechamento. The first test takes the lines
// from the preview dialog, through a handler queued before the click; the second also asks
// CupomFechamento for them without a screen. The expected texts carry this date and time, so a
// change here breaks them.
const QDateTime Agora(QDate(2026, 12, 17), QTime(18, 45));

// The values are bound in the order of the question marks, so the list below must follow the
// column list. An empty QVariant stands for NULL, as caixaBaixa does for a sale's own title.
// EMISSAO is fixed at the 17th, while baixa takes the caller's date.
void Titulo(const QString& duplicata, const QString& nome, int caixa, const QVariant& caixaBaixa, const QString& valor,
            const QVariant& valor3 = {}, const QVariant& baixa = {})
{
    Executar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, NOME, CAIXA, CAIXABAIXA, VALOR, VALOR3, BAIXA, EMISSAO) "
                            "VALUES (GEN_ID(RECARQ, 1), ?, ?, ?, ?, ?, ?, ?, DATE '2026-12-17')"),
             {duplicata, nome, caixa, caixaBaixa, valor, valor3, baixa});
}

// The movement of register 7: sales of 300,00 in three titles (one whose
// form does not exist), 50,00 received on an older title, a manual
// current-account credit of 40,00, an opening of 100,00, expenses of 30,00,
// a discount line of 20,00 and two sold items.
void DiaDoCaixa()
{
    // Register 7 opens on the 16th, a day before the fixed clock, so the coupon must tell the
    // register's date from the moment of printing. Only forms 1 and 2 are registered, which leaves
    // the title of form 09 without a name to print.
    DiaSalao()
        .Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                 QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"), QStringLiteral("123.456.789"))
        .CaixaFechado(3, 0, QDate(2026, 12, 10))
        .CaixaAberto(7, 100, QDate(2026, 12, 16))
        .FormaPagamento(1, QStringLiteral("DINHEIRO"), QStringLiteral("S"))
        .FormaPagamento(2, QStringLiteral("CARTAO"), QStringLiteral("C"))
        .Produto(QStringLiteral("SH01"), QStringLiteral("SHAMPOO NEUTRO"), 25, 10);
    Titulo(QStringLiteral("01000123"), QStringLiteral("MARIA DA SILVA"), 7, {}, QStringLiteral("200"));
    Titulo(QStringLiteral("02000123"), QStringLiteral("MARIA DA SILVA"), 7, {}, QStringLiteral("80"));
    Titulo(QStringLiteral("09000124"), QStringLiteral("ANA"), 7, {}, QStringLiteral("20"));
    // CAIXA is 3 and CAIXABAIXA is 7: the title was issued at one register and received at
    // another. Its 50,00 must enter the receipts of register 7 and stay out of its sales.
    Titulo(QStringLiteral("05000090"), QStringLiteral("JOANA"), 3, 7, QStringLiteral("50"), {}, QDate(2026, 12, 16));
    // Both register columns hold 7, so this row could be taken for a sale as well as a receipt.
    // The coupon must show 50 + 40 = 90,00 received and leave the sales at 200 + 80 + 20 = 300,00.
    Titulo(QStringLiteral("CC-77"), QStringLiteral(":PAGAMENTO EM DINHEIRO"), 7, 7, QStringLiteral("40"),
           QStringLiteral("40"), QDate(2026, 12, 16));
    Executar(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) "
                            "VALUES (GEN_ID(DESPLOJA, 1), DATE '2026-12-16', 'CAFE', 30, 7)"));
    Executar(QStringLiteral("INSERT INTO SERVICO (ID, TIPO, VALOR, CONTROLE, CAIXA) VALUES (GEN_ID(SERVICO, 1), 6, 20, 123, 7)"));
    // SH01 has no text of its own and must print the product's name; ZZ99 is not a product and
    // must print its HISTORICO. Each tuple deduces the same type, const char* four times and an
    // int, which the braced list needs to be iterated.
    for (const auto& [codigo, historico, quantidade, valor, nota] :
         {std::tuple{"SH01", "", "2", "25", 123}, std::tuple{"ZZ99", "ESCOVA AVULSA", "1.5", "10", 124}})
        Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA) "
                                "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, 7)"),
                 {QString::fromLatin1(codigo), QString::fromLatin1(historico), QString::fromLatin1(quantidade),
                  QString::fromLatin1(valor), nota});
    // A movement without a sale number is no sale.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, SAIDA, VALOR, CAIXA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', 1, 25, 7)"));
}

} // namespace

class TestFechamento : public QObject
{
    Q_OBJECT
private slots:
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(Agora, QStringLiteral("MARIA")); }
    // The environment is released here and not left to the next init, because make_unique would
    // build the new one before the assignment destroyed the old, and two would exist at once.
    void cleanup() { FAmbiente.reset(); }

    void cupomDoCaixa();
    void semCaixasNemMovimento();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestFechamento::cupomDoCaixa()
{
    DiaDoCaixa();
    TFormFecha tela;
    Mostrar(tela);
    // The open register comes first although its number is higher than that of the closed one, and
    // the screen starts on it.
    QCOMPARE(tela.cbCaixa->count(), 2);
    QCOMPARE(tela.cbCaixa->itemText(0), QStringLiteral("7"));
    QCOMPARE(tela.cbCaixa->itemText(1), QStringLiteral("3"));
    QCOMPARE(tela.lblEstado->text(), QStringLiteral("Caixa 7 selecionado. Gere o cupom para conferir o fechamento."));
    QVERIFY(!tela.cbSaida->isEnabled());

    // "Atualizar" keeps the chosen number.
    tela.cbCaixa->setCurrentIndex(1);
    QTest::mouseClick(tela.btnAtualizar, Qt::LeftButton);
    QCOMPARE(tela.cbCaixa->currentText(), QStringLiteral("3"));
    tela.cbCaixa->setCurrentIndex(0);

    QStringList linhas;
    QString titulo;
    // The handler is queued before the click because the preview opens while the click is still
    // being processed. It copies lines and title into locals, as the dialog is only at hand inside
    // the handler, and closes it with Rejected.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        auto* visao = Esperado<TFormVisao>(d);
        linhas = visao->Linhas();
        titulo = visao->windowTitle();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(tela.btnGerar, Qt::LeftButton);

    const QString dupla(42, QLatin1Char('='));
    const QString simples(42, QLatin1Char('-'));
    // Amount lines fill the 42 columns: "2 x 25,00" takes 9 and "50,00" takes 5, with 28 blanks
    // between. The balance is 300 + 90 + 100 - 30 = 460,00; the 20,00 of discounts is printed but
    // not subtracted. The 20,00 of form 09 counts in the sales though no payment line shows it.
    const QStringList esperadas{
        QStringLiteral("            SALAO BELEZA PURA"),
        QStringLiteral("           RUA DAS FLORES, 100"),
        QStringLiteral("              CAMPINAS - SP"),
        QStringLiteral("CNPJ: 12.345.678/0001-90"),
        QStringLiteral("IE: 123.456.789"),
        dupla,
        QStringLiteral("           FECHAMENTO DE CAIXA"),
        simples,
        QStringLiteral("Caixa: 7"),
        QStringLiteral("Data caixa: 16/12/2026"),
        QStringLiteral("Emitido em: 17/12/2026 18:45"),
        simples,
        QStringLiteral("ITENS VENDIDOS"),
        simples,
        QStringLiteral("NF 123  COD SH01"),
        QStringLiteral("SHAMPOO NEUTRO"),
        QStringLiteral("2 x 25,00                            50,00"),
        QStringLiteral("NF 124  COD ZZ99"),
        QStringLiteral("ESCOVA AVULSA"),
        QStringLiteral("1,5 x 10,00                          15,00"),
        simples,
        QStringLiteral("TOTAL DOS ITENS R$                   65,00"),
        dupla,
        QStringLiteral("FORMAS DE PAGAMENTO"),
        simples,
        QStringLiteral("DINHEIRO                            200,00"),
        QStringLiteral("CARTAO                               80,00"),
        dupla,
        QStringLiteral("RESUMO FINANCEIRO"),
        simples,
        // The manual credit counts once, among the receipts.
        QStringLiteral("Total de vendas R$                  300,00"),
        QStringLiteral("Recebimentos R$                      90,00"),
        QStringLiteral("Abertura R$                         100,00"),
        QStringLiteral("Descontos R$                         20,00"),
        QStringLiteral("Despesas R$                          30,00"),
        simples,
        QStringLiteral("SALDO FINAL R$                      460,00"),
        dupla,
        QStringLiteral("           Documento gerencial"),
        QStringLiteral("     Confira os valores do fechamento"),
        QString(),
        QString(),
    };
    QCOMPARE(linhas, esperadas);
    QCOMPARE(titulo, QStringLiteral("Fechamento do caixa 7"));
    QCOMPARE(tela.lblEstado->text(), QStringLiteral("Fechamento do caixa 7 gerado e exibido em 78 mm."));
    // Nothing was written.
    QCOMPARE(ValorUnico(QStringLiteral("SELECT COUNT(*) FROM RECARQ")).toInt(), 5);
}

// Takes the two poor ends of the data: first an empty list of registers, where the refusal must
// reach both a dialog and the status label, then a register that has an opening and one expense
// but no sale.
void TestFechamento::semCaixasNemMovimento()
{
    {
        // No register at all: nothing to choose, and generating says why.
        TFormFecha tela;
        Mostrar(tela);
        QCOMPARE(tela.cbCaixa->count(), 0);
        QCOMPARE(tela.lblEstado->text(),
                 QStringLiteral("Nenhum caixa foi localizado. Verifique se há movimento cadastrado."));
        QTest::mouseClick(tela.btnGerar, Qt::LeftButton);
        QCOMPARE(FAmbiente->Dialogos->Textos(),
                 QStringList{QStringLiteral("Não foi possível gerar o fechamento.\nSelecione um caixa válido para gerar o fechamento.")});
        QCOMPARE(tela.lblEstado->text(), QStringLiteral("Selecione um caixa válido para gerar o fechamento."));
        // A refusal must leave the button usable, so that the cashier can try again.
        QVERIFY(tela.btnGerar->isEnabled());
    }
    // A register closed without movement, none open: the control row's 0
    // is listed last; the coupon of 0 carries today's date.
    DiaSalao().CaixaFechado(4, 100, QDate(2026, 12, 15));
    // The expense has no date and still counts, since the register number ties it to the closing:
    // 100 of opening less 12,50 gives the 87,50 checked below.
    Executar(QStringLiteral("INSERT INTO DESPLOJA (ID, VALOR, CAIXA) VALUES (GEN_ID(DESPLOJA, 1), 12.5, 4)"));
    const Fechamento f = LerFechamento(4);
    const QStringList linhas = CupomFechamento(f, Agora).Linhas();
    QVERIFY(linhas.contains(QStringLiteral("(nenhum item localizado)")));
    QVERIFY(linhas.contains(QStringLiteral("(nenhum pagamento localizado)")));
    QVERIFY(linhas.contains(QStringLiteral("SALDO FINAL R$                       87,50")));
    // This case inserts no company row, and the heading still has a name. It is centred: 14
    // letters in 42 columns leave 28 blanks, 14 of them on the left.
    QVERIFY(linhas.contains(QStringLiteral("LUMIVA QUIRVEL").prepend(QString(14, QLatin1Char(' ')))));
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(CaixasFechamento(), (QList<int>{4, 0}));
    QCOMPARE(LerFechamento(0).dataCaixa, QDate(2026, 12, 17));
}

QTEST_MAIN(TestFechamento)
#include "test_fechamento.moc"
