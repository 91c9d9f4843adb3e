// Reversing a posted sale from its screen: located by number or from the
// list, confirmed, and every row of the sale gone in one transaction with
// the sold quantities back in stock.
#include "core/ui/modelograde.h"
#include "core/base/sessao.h"
#include "counter/formcancel.h"
#include "counter/postagem.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

using ApoioCadastro::Digitar;
using namespace PassosDialogos;

// Ticket 5 of the typical day posted as sale 123 (paid in cash and by card).
int PostarComanda5()
{
    // The ticket is loaded first because the sale is built from its customer and total.
    const AtendimentoPagamento a = CarregarAtendimentoPagamento(5);
    DadosVenda d;
    d.mesa = 5;
    d.cliente = a.cliente;
    d.nomeCliente = NomeClienteVenda(a.cliente);
    d.totalEsperado = a.total;
    d.pagamentos[0] = PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro(100)};
    // The card takes what the 100 in cash leaves, so the two payments add up to totalEsperado
    // whatever the ticket's total is. The total has to be above 100 for this part to stay
    // positive.
    d.pagamentos[1] = PagamentoCupom{QStringLiteral("02 CARTAO"), a.total - Dinheiro(100)};
    return PostarVendaAtendimento(d).venda;
}

// A null stock reads as 0, so a product without a quantity compares equal before and after. The
// fixed order lets two readings be compared as lists.
QStringList Estoques() { return ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, COALESCE(ESTGERAL, 0) FROM PRODUTOS ORDER BY CODIGO")); }

int LinhasDaVenda(int venda)
{
    // RDB$DATABASE holds a single row, so the four counts come back as one sum. The sale number is
    // bound once for each subquery, as the key column differs by table. Ticket 5's sale gives 2 +
    // 2 + 1 + 3 = 8, and 0 means that no row is left in these tables.
    return ValorUnico(QStringLiteral("SELECT (SELECT COUNT(*) FROM ESTFIC WHERE NFISCAL = ?) + (SELECT COUNT(*) FROM "
                                     "RECARQ WHERE NFISCAL = ?) + (SELECT COUNT(*) FROM FATURA WHERE NOTA = ?) + "
                                     "(SELECT COUNT(*) FROM SERVICO WHERE CONTROLE = ?) FROM RDB$DATABASE"),
                      {venda, venda, venda, venda})
        .toInt();
}

} // namespace

// Each test posts ticket 5 before it builds the form, so that the form's list already holds the
// sale. Answers to the confirmation are queued before the click, and the recorded texts then show
// which messages came up. The tables are checked through LinhasDaVenda and Estoques, independently
// of what the form displays.
class TestCancel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QStringLiteral("MARIA"));
        // Fills the fresh database with the day that contains ticket 5, so it must follow the
        // creation of the environment.
        DiaSalao().Padrao();
    }
    void cleanup() { FAmbiente.reset(); }

    void estornaDevolvendoEstoque();
    void numerosInvalidosEInexistentes();
    void recusadoComOutraOperacaoOuJaEstornada();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestCancel::estornaDevolvendoEstoque()
{
    const QStringList antes = Estoques();
    const int venda = PostarComanda5();
    // Shows that posting really moved the stock; without this, the equality with the earlier
    // reading at the end would prove nothing.
    QVERIFY(Estoques() != antes);
    // Taken after the posting, so the later comparison covers the reversal alone.
    const QStringList outrasTabelas = ApoioConsulta::Instantaneo(QStringLiteral("EMPRESA"));

    TFormCancel tela;
    Mostrar(tela);
    QCOMPARE(tela.qVendas->Linhas(), 1);
    // Having a sale in the list is not enough: one must be located before it can be reversed.
    QVERIFY(!tela.btnEstornar->isEnabled());
    // Picked from the list with Enter.
    tela.gridVendas->setFocus();
    tela.gridVendas->setCurrentIndex(tela.qVendas->index(0, 0));
    QTest::keyClick(tela.gridVendas, Qt::Key_Return);
    QCOMPARE(tela.edVenda->text(), QString::number(venda));
    // These parts add up to the 8 rows that LinhasDaVenda counts, and the confirmation text below
    // repeats them.
    QCOMPARE(tela.lblResumo->text(), QStringLiteral("2 item(ns) de estoque, 2 título(s), 1 faturamento(s) e 3 serviço(s)."));
    QCOMPARE(tela.lblDataValor->text(), QStringLiteral("17/12/2026"));
    QCOMPARE(tela.qItens->Linhas(), 2);
    QVERIFY(tela.btnEstornar->isEnabled());

    // "Não" leaves everything.
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::No);
    QTest::mouseClick(tela.btnEstornar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos().first(),
             QStringLiteral("Confirma o estorno dos registros abaixo?\n\nVenda: %1\nMovimentos de estoque: 2\n"
                            "Títulos a receber: 2\nRegistros de faturamento: 1\nServiços e comissões: 3\n\n"
                            "Esta operação não poderá ser desfeita.")
                 .arg(venda));
    QCOMPARE(LinhasDaVenda(venda), 8);

    // Drops the question recorded for the "Não" answer, so what follows belongs to the second
    // attempt.
    FAmbiente->Dialogos->Limpar();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::mouseClick(tela.btnEstornar, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos().last(), QStringLiteral("A venda %1 foi estornada com sucesso.").arg(venda));
    QCOMPARE(LinhasDaVenda(venda), 0);
    // The sold quantities are back; the sale number is not reused.
    QCOMPARE(Estoques(), antes);
    QCOMPARE(ApoioConsulta::Instantaneo(QStringLiteral("EMPRESA")), outrasTabelas);
    // After a success the form goes back to its starting state and reloads the list. The reversed
    // sale can then be neither picked nor confirmed again.
    QCOMPARE(tela.edVenda->text(), QString());
    QCOMPARE(tela.lblResumo->text(), QStringLiteral("Informe ou selecione uma venda para visualizar os dados."));
    QCOMPARE(tela.qVendas->Linhas(), 0);
    QVERIFY(!tela.btnEstornar->isEnabled());
}

void TestCancel::numerosInvalidosEInexistentes()
{
    // This sale is also the bystander: reversing 900 later must leave its 8 rows alone.
    const int venda = PostarComanda5();
    // A sale with only its FATURA row can be reversed too.
    Executar(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, VALOR) VALUES (GEN_ID(FATURA, 1), 900, DATE '2026-12-01', 5)"));
    TFormCancel tela;
    Mostrar(tela);
    // The field is still empty, so the number is refused as invalid, with a different message from
    // that of a number that matches no sale.
    QTest::keyClick(tela.edVenda, Qt::Key_Return);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Informe um número de venda válido.")});
    FAmbiente->Dialogos->Limpar();
    // The letter is dropped while typing, which leaves 44: a valid number that belongs to no sale.
    Digitar(tela.edVenda, QStringLiteral("4x4"));
    QCOMPARE(tela.edVenda->text(), QStringLiteral("44")); // digits only
    QTest::keyClick(tela.edVenda, Qt::Key_Return);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("A venda informada não foi localizada.")});
    QVERIFY(!tela.btnEstornar->isEnabled());

    // Digitar adds to what the field holds, so the old number has to go first.
    tela.edVenda->clear();
    Digitar(tela.edVenda, QString::number(venda));
    QTest::mouseClick(tela.btnLocalizar, Qt::LeftButton);
    QVERIFY(tela.btnEstornar->isEnabled());
    // Another digit leaves the sale shown.
    Digitar(tela.edVenda, QStringLiteral("1"));
    // With 123 located, the extra digit makes the field 1231. The button goes off at once, without
    // a new search, so a reversal cannot run for a number other than the one displayed.
    QVERIFY(!tela.btnEstornar->isEnabled());
    QCOMPARE(tela.lblDataValor->text(), QStringLiteral("--/--/----"));
    FAmbiente->Dialogos->Limpar();
    QTest::mouseClick(tela.btnEstornar, Qt::LeftButton); // disabled: nothing happens
    QVERIFY(FAmbiente->Dialogos->Textos().isEmpty());

    tela.edVenda->clear();
    Digitar(tela.edVenda, QStringLiteral("900"));
    QTest::keyClick(tela.edVenda, Qt::Key_Return);
    // Only the FATURA row exists, so three of the counts are zero. One row in one table is enough
    // for the sale to be found and reversed.
    QCOMPARE(tela.lblResumo->text(), QStringLiteral("0 item(ns) de estoque, 0 título(s), 1 faturamento(s) e 0 serviço(s)."));
    QCOMPARE(tela.lblDataValor->text(), QStringLiteral("01/12/2026")); // from the list
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::mouseClick(tela.btnEstornar, Qt::LeftButton);
    QCOMPARE(LinhasDaVenda(900), 0);
    QCOMPARE(LinhasDaVenda(venda), 8);
}

void TestCancel::recusadoComOutraOperacaoOuJaEstornada()
{
    const int venda = PostarComanda5();
    TFormCancel tela;
    Mostrar(tela);
    Digitar(tela.edVenda, QString::number(venda));
    QTest::keyClick(tela.edVenda, Qt::Key_Return);

    // Another operation of this terminal is in the middle of its write.
    DentroDeTransacao(Conexao(), FimTransacao::Desfazer, [&] {
        // The click happens while the program's own connection has a transaction open. The
        // question is still asked and answered Yes; the refusal comes afterwards, when the
        // reversal tries to start.
        FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
        QTest::mouseClick(tela.btnEstornar, Qt::LeftButton);
    });
    QCOMPARE(FAmbiente->Dialogos->Textos().last(),
             QStringLiteral("Não foi possível estornar a venda. Nenhuma exclusão foi confirmada.\n\n"
                            "Existe outra operação em andamento. Finalize-a antes de estornar a venda."));
    QCOMPARE(LinhasDaVenda(venda), 8);
    QVERIFY(tela.btnEstornar->isEnabled()); // the shown counts stay

    // Another terminal reverses it first.
    const QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("outro"));
    // The form still shows the sale with its old counts, so its button can be clicked for rows
    // that are already gone.
    EstornarVenda(venda, outro);
    // Read after the other terminal's reversal, so a second return of the same quantities would
    // show up as a difference at the end.
    const QStringList estoques = Estoques();
    FAmbiente->Dialogos->Limpar();
    FAmbiente->Dialogos->ResponderCaixa(QMessageBox::Yes);
    QTest::mouseClick(tela.btnEstornar, Qt::LeftButton);
    // The sale is looked for again when the user confirms, so the earlier display is not relied on
    // and the message names the number that is missing.
    QCOMPARE(FAmbiente->Dialogos->Textos().last(),
             QStringLiteral("Não foi possível estornar a venda. Nenhuma exclusão foi confirmada.\n\n"
                            "A venda %1 não foi localizada: outro terminal pode tê-la estornado.")
                 .arg(venda));
    // The stock was given back once.
    QCOMPARE(Estoques(), estoques);
}

QTEST_MAIN(TestCancel)
#include "test_cancel.moc"
