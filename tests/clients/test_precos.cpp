// Prices: the rules of the bulk update, the update screen driven as a user
// drives it (all or nothing, refusals, rights), the price table report and
// the service-code editor.
#include "core/banco/banco.h"
#include "core/base/sessao.h"
#include "clients/precos.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/capturaprevia.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "support/transacaoaberta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ApoioCadastro;

// Checks price changes at two levels: Precos::NovoValor and Precos::LerPercentual are called
// directly with tables of values, then the screens are driven and the database is read back to see
// what was written. The screen cases that need products load them with Produtos(), and the refusal
// cases compare a snapshot of PRODUTOS taken before the click with one taken after. Rights depend
// on the global UsuarioGerente, which init() sets to manager and cleanup() clears, so a test may
// change it freely. Dialogs are recorded by the environment and checked by text, title or class.
class TestPrecos : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void novoValor_data();
    void novoValor();
    void percentual_data();
    void percentual();
    void atualizaVendaDoGrupo();
    void atualizaCustoPelaVenda();
    void valorAcimaDoLimiteFicaEContado();
    void percentualInvalidoRecusado_data();
    void percentualInvalidoRecusado();
    void pontoViraVirgula();
    void recusadoComOutraOperacao();
    void naoGerenteSemAutorizacao();
    void tabelaDeVendaAgrupa();
    void tabelaDeVendaSemProdutos();
    void couverCadastraAlteraExclui();
    void couverFalhaAoGravarAvisa();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

namespace {

// Four products at 10, 3, 50 and 20, which add up to 83. A1 and A2 belong to group 1 and B1 to
// group 2, while C1 gets no group here, to cover the ungrouped case. Only B1 is given a cost, 7,
// so a cost update that started from the old cost would show.
void Produtos()
{
    DiaSalao dia;
    dia.Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"));
    dia.Produto(QStringLiteral("A1"), QStringLiteral("SHAMPOO"), "10")
        .Produto(QStringLiteral("A2"), QStringLiteral("CONDICIONADOR"), "3")
        .Produto(QStringLiteral("B1"), QStringLiteral("ESMALTE"), "50")
        .Produto(QStringLiteral("C1"), QStringLiteral("AVULSO"), "20");
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (GEN_ID(TIPOS, 1), 1, 'CABELO')"));
    Executar(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (GEN_ID(TIPOS, 1), 2, 'UNHAS')"));
    Executar(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 1, UNIDADE = 'UN' WHERE CODIGO IN ('A1', 'A2')"));
    Executar(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 2, CUSTO = 7 WHERE CODIGO = 'B1'"));
}

// Returns one "code|value" text per product, in code order, so whole lists can be compared. The
// column is put into the SQL text because a column name cannot be a bound parameter; pass only
// fixed names.
QStringList ValoresProdutos(const char* coluna = "VALOR")
{
    return ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, %1 FROM PRODUTOS ORDER BY CODIGO").arg(QLatin1String(coluna)));
}

} // namespace

void TestPrecos::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)), QStringLiteral("GERENTE"));
    UsuarioGerente = QStringLiteral("S");
}

void TestPrecos::cleanup()
{
    FAmbiente.reset();
    // UsuarioGerente is a global that outlives the environment, so it is cleared by hand.
    UsuarioGerente.clear();
}

void TestPrecos::novoValor_data()
{
    QTest::addColumn<bool>("custo");
    QTest::addColumn<QVariant>("atual");
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<bool>("calculado");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("10 +10%") << false << QVariant("10.0000") << "10" << true << "11.0000";
    QTest::newRow("10 -100%") << false << QVariant("10.0000") << "-100" << true << "0.0000";
    // 3 x 1.33333 = 3.99999, which must come out as 4.0000.
    QTest::newRow("3 +33,333%") << false << QVariant("3.0000") << "33.333" << true << "4.0000";
    QTest::newRow("venda arredonda antes") << false << QVariant("10.0050") << "0" << true << "10.0100";
    QTest::newRow("custo sem arredondar antes") << true << QVariant("10.0049") << "0" << true << "10.0000";
    QTest::newRow("custo 50 -40%") << true << QVariant("50.0000") << "-40" << true << "30.0000";
    // 990000000 plus 10 percent is 1089000000, over the limit, so there is no result. The next row
    // shows that the limit itself is still accepted.
    QTest::newRow("acima de 10^9") << false << QVariant("990000000.0000") << "10" << false << "";
    QTest::newRow("exatamente 10^9") << false << QVariant("1000000000.0000") << "0" << true << "1000000000.0000";
    QTest::newRow("sem preco") << false << QVariant() << "10" << false << "";
}

void TestPrecos::novoValor()
{
    QFETCH(bool, custo);
    QFETCH(QVariant, atual);
    QFETCH(QString, percentual);
    QFETCH(bool, calculado);
    QFETCH(QString, esperado);
    // Starts at -1, a value no accepted percentage can give here, to prove that a refused
    // calculation leaves the output argument untouched.
    Dinheiro novo = Dinheiro(-1);
    QCOMPARE(Precos::NovoValor(custo ? Precos::Alvo::Custo : Precos::Alvo::Venda, atual, Dinheiro::DeTexto(percentual), novo),
             calculado);
    if (calculado)
        QCOMPARE(novo.ParaTexto(), esperado);
    else
        QCOMPARE(novo, Dinheiro(-1));
}

void TestPrecos::percentual_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("valor");
    QTest::newRow("virgula") << " 7,5 " << true << "7.5000";
    QTest::newRow("ponto") << "7.5" << true << "7.5000";
    // -100 is the lowest value allowed, as it brings a price to zero; the next row is a hundredth
    // below it and is refused.
    QTest::newRow("-100") << "-100" << true << "-100.0000";
    QTest::newRow("abaixo de -100") << "-100,01" << false << "";
    QTest::newRow("letras") << "dez" << false << "";
    QTest::newRow("vazio") << "" << false << "";
    // Exponent notation is refused even though it is a number, so 1E3 cannot slip in as 1000.
    QTest::newRow("expoente") << "1E3" << false << "";
}

void TestPrecos::percentual()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(QString, valor);
    Dinheiro p;
    QCOMPARE(Precos::LerPercentual(texto, p), valido);
    if (valido)
        QCOMPARE(p.ParaTexto(), valor);
}

// Only the chosen group changes: A1 goes from 10 to 13.3333, stored as 13.33, and A2 from 3 to
// 3.99999, stored as 4. B1 and C1 keep their prices.
void TestPrecos::atualizaVendaDoGrupo()
{
    Produtos();
    TFormAtuPreco tela;
    tela.ComboBox1->setCurrentIndex(tela.ComboBox1->findText(QStringLiteral("0001 - CABELO")));
    QCOMPARE(tela.ComboBox1->itemText(0), QStringLiteral("0000 - Todos"));
    Digitar(tela.Edit1, QStringLiteral("33,333"));
    Clicar(tela.BitBtn1);
    QCOMPARE(ValoresProdutos(), (QStringList{"A1|13.33", "A2|4", "B1|50", "C1|20"}));
    QVERIFY(FAmbiente->Dialogos->Registros().last().texto.contains(QStringLiteral("Preços de Vendas Atualizados")));
}

// The new cost is worked out from the sale price, not from the old cost: B1 becomes 50 x 0.6 = 30,
// where its old cost of 7 would have given 4.2. The second comparison makes sure that the sale
// prices stay as they were.
void TestPrecos::atualizaCustoPelaVenda()
{
    Produtos();
    TFormAtuPreco tela;
    Digitar(tela.Edit2, QStringLiteral("-40"));
    Clicar(tela.BitBtn3);
    QCOMPARE(ValoresProdutos("CUSTO"), (QStringList{"A1|6", "A2|1.8", "B1|30", "C1|12"}));
    QCOMPARE(ValoresProdutos(), (QStringList{"A1|10", "A2|3", "B1|50", "C1|20"}));
    QVERIFY(FAmbiente->Dialogos->Registros().last().texto.contains(QStringLiteral("Preços de Custos Atualizados")));
}

// One product over the limit or without a price must not stop the others. B1 would reach
// 1089000000 and keeps its value, C1 stays null, and A1 and A2 still go up by 10 percent.
void TestPrecos::valorAcimaDoLimiteFicaEContado()
{
    Produtos();
    Executar(QStringLiteral("UPDATE PRODUTOS SET VALOR = ? WHERE CODIGO = 'B1'"), {Dinheiro(990000000).ParaVariant()});

    Executar(QStringLiteral("UPDATE PRODUTOS SET VALOR = NULL WHERE CODIGO = 'C1'"));
    TFormAtuPreco tela;
    Digitar(tela.Edit1, QStringLiteral("10"));
    Clicar(tela.BitBtn1);
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, VALOR FROM PRODUTOS WHERE CODIGO <> 'B1' ORDER BY CODIGO")),
             (QStringList{"A1|11", "A2|3.3", "C1|null"}));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE CODIGO = 'B1' AND VALOR = 990000000")), 1);
    QVERIFY(FAmbiente->Dialogos->Registros().last().texto.contains(QStringLiteral("2 produto(s)")));
}

void TestPrecos::percentualInvalidoRecusado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("letras") << "abc";
    // This one is a proper number but below -100, so it takes the other path to the same refusal.
    QTest::newRow("abaixo de -100") << "-150";
}

void TestPrecos::percentualInvalidoRecusado()
{
    QFETCH(QString, texto);
    Produtos();
    const QStringList antes = ApoioConsulta::Instantaneo(QStringLiteral("PRODUTOS"));
    TFormAtuPreco tela;
    Digitar(tela.Edit1, texto);
    Clicar(tela.BitBtn1);
    QCOMPARE(ApoioConsulta::Instantaneo(QStringLiteral("PRODUTOS")), antes);
    // Comparing the whole list also proves that no other dialog came up before or after the
    // refusal.
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Informe um percentual válido (número não menor que -100).")});
}

void TestPrecos::pontoViraVirgula()
{
    Produtos();
    TFormAtuPreco tela;
    // The screen is shown because the focus check below needs a visible window.
    PassosDialogos::Mostrar(tela);
    Digitar(tela.Edit1, QStringLiteral("7.5"));
    QCOMPARE(tela.Edit1->text(), QStringLiteral("7,5"));
    QTest::keyClick(tela.Edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela.BitBtn1);
}

void TestPrecos::recusadoComOutraOperacao()
{
    Produtos();
    const QStringList antes = ApoioConsulta::Instantaneo(QStringLiteral("PRODUTOS"));
    TFormAtuPreco tela;
    Digitar(tela.Edit1, QStringLiteral("10"));
    // The click happens while a transaction is already open on the same connection. That
    // transaction is undone at the end, which would leave the prices unchanged anyway, so the
    // message is checked as well to show that the update was refused.
    DentroDeTransacao(Conexao(), FimTransacao::Desfazer, [&] { Clicar(tela.BitBtn1); });
    QCOMPARE(ApoioConsulta::Instantaneo(QStringLiteral("PRODUTOS")), antes);
    QVERIFY(FAmbiente->Dialogos->Textos().join(QLatin1Char('\n')).contains(QStringLiteral("Existe outra operação em andamento")));
}

void TestPrecos::naoGerenteSemAutorizacao()
{
    Produtos();
    // Overrides the manager right given by init(), before the screen is created.
    UsuarioGerente = QStringLiteral("N");
    const QStringList antes = ApoioConsulta::Instantaneo(QStringLiteral("PRODUTOS"));
    TFormAtuPreco tela;
    Digitar(tela.Edit1, QStringLiteral("10"));
    Clicar(tela.BitBtn1); // the authorisation window is closed without a login
    QCOMPARE(ApoioConsulta::Instantaneo(QStringLiteral("PRODUTOS")), antes);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().classe, QStringLiteral("TFormAcessos"));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().texto, QStringLiteral("Usuário não autorizado."));
}

void TestPrecos::tabelaDeVendaAgrupa()
{
    Produtos();
    TFormVenda tela;
    QCOMPARE(tela.ComboBox1->itemText(1), QStringLiteral("0001 - CABELO"));
    DocumentoRelatorio doc;
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    Clicar(tela.btnImprimir);
    const QStringList t = CapturaPrevia::Textos(doc);
    QVERIFY(t.contains(QStringLiteral("TABELA DE VENDA")));
    QVERIFY(t.contains(QStringLiteral("Grupo: Todos os grupos")));
    // C1 has no group and must print under its own heading, ahead of CABELO. The position of
    // AVULSO between the two headings shows that it was placed there.
    const int semGrupo = t.indexOf(QStringLiteral("0000 - Sem grupo"));
    const int cabelo = t.indexOf(QStringLiteral("0001 - CABELO"));
    QVERIFY(semGrupo >= 0 && cabelo > semGrupo);
    QVERIFY(t.indexOf(QStringLiteral("AVULSO")) > semGrupo && t.indexOf(QStringLiteral("AVULSO")) < cabelo);
    QVERIFY(t.contains(QStringLiteral("4 produto(s)")));
    // The sum of all four prices: 10 + 3 + 50 + 20.
    QVERIFY(t.contains(QStringLiteral("83,00")));
    QCOMPARE(tela.lblStatus->text(), QStringLiteral("4 produto(s) localizado(s)."));

    tela.ComboBox1->setCurrentIndex(tela.ComboBox1->findText(QStringLiteral("0002 - UNHAS")));
    // The capture is registered again for the second print, which is started with Enter in the
    // group list instead of the button. Only B1 belongs to UNHAS, hence the single product.
    FAmbiente->Dialogos->Depois(CapturaPrevia::Guardar(doc));
    QTest::keyClick(tela.ComboBox1, Qt::Key_Return);
    QVERIFY(CapturaPrevia::Textos(doc).contains(QStringLiteral("Grupo: UNHAS")));
    QCOMPARE(tela.Produtos().Quantidade(), 1);
}

// Produtos() is left out on purpose, so the table has nothing to list. The button must be usable
// again after the warning, or the user could not try another group.
void TestPrecos::tabelaDeVendaSemProdutos()
{
    TFormVenda tela;
    Clicar(tela.btnImprimir);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             QStringList{QStringLiteral("Nenhum produto encontrado para o filtro selecionado.")});
    QVERIFY(tela.btnImprimir->isEnabled());
}

void TestPrecos::couverCadastraAlteraExclui()
{
    TFormCouver tela;
    PassosDialogos::Mostrar(tela);
    Clicar(tela.BitBtn2);
    Digitar(tela.DBEdit1, QStringLiteral("12"));
    QTest::keyClick(tela.DBEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), tela.DBEdit2);
    Digitar(tela.DBEdit2, QStringLiteral("lavagem especial com nome muito comprido demais"));
    Clicar(tela.BitBtn4);
    // The name is stored in capitals and cut to 30 characters, so the typed text ends at MUIT.
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO, NOME FROM COUVER")),
             QStringList{QStringLiteral("12|LAVAGEM ESPECIAL COM NOME MUIT")});
    // No new record is started here, so saving must change the code of the same row; a second row
    // with 12 would break the comparison.
    Digitar(tela.DBEdit1, QStringLiteral("13"));
    Clicar(tela.BitBtn4);
    QCOMPARE(ApoioConsulta::Linhas(QStringLiteral("SELECT CODIGO FROM COUVER")), QStringList{QStringLiteral("13")});
    // Drops the dialogs recorded so far, so that first() below is the delete confirmation.
    FAmbiente->Dialogos->Limpar();
    Clicar(tela.BitBtn3); // "Sim"
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("ATENÇÃO"));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM COUVER")), 0);
}

void TestPrecos::couverFalhaAoGravarAvisa()
{
    // Inserted before the screen exists, so that it opens on this record.
    Executar(QStringLiteral("INSERT INTO COUVER (ID, CODIGO, NOME) VALUES (GEN_ID(COUVER, 1), 5, 'ESCOVA')"));
    TFormCouver tela;
    PassosDialogos::Mostrar(tela);
    QCOMPARE(tela.DBEdit2->text(), QStringLiteral("ESCOVA"));
    // The screen still holds the record after this. Saving must then give a single warning and
    // must not put the row back, which the final count of zero confirms.
    Executar(QStringLiteral("DELETE FROM COUVER")); // another terminal
    Digitar(tela.DBEdit2, QStringLiteral("ESCOVA LONGA"));
    Clicar(tela.BitBtn4);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QVERIFY(FAmbiente->Dialogos->Registros().first().texto.contains(QStringLiteral("O registro foi excluído por outro terminal.")));
    QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM COUVER")), 0);
}

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPrecos)
#include "test_precos.moc"
