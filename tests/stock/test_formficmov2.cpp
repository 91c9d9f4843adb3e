// The product stock card: the product located by typing, the period, the
// rows and totals of the ledger, and the card's report with its running
// balance, read back from the text export.
#include "core/banco/banco.h"
#include "core/ui/modelograde.h"
#include "core/relatorio/previarelatorio.h"
#include "core/base/sessao.h"
#include "stock/formficmov2.h"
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

// Adds one ledger row for SH01. The generator hands out rising IDs, so rows on the same date keep
// the order of the calls when a query sorts by DATA and ID. An empty QVariant is stored as NULL,
// not 0, and NFISCAL is NULL unless a number is passed.
void Linha(const char* data, const char* historico, const QVariant& entrada, const QVariant& saida, const QVariant& nota = {})
{
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL) "
                            "VALUES (GEN_ID(ESTFIC, 1), 'SH01', ?, ?, ?, ?, ?)"),
             {QString::fromLatin1(data), QString::fromLatin1(historico), entrada, saida, nota});
}

// The card's rows and totals as plain statements: the list, and the totals
// read from the ledger in a pass of their own.
const char* const MovimentosDireto =
    "SELECT E.ID,E.CODIGO,E.DATA,E.HISTORICO,COALESCE(E.ENTRADA,0) ENTRADA,COALESCE(E.SAIDA,0) SAIDA,E.NFISCAL FROM ESTFIC E "
    "WHERE E.CODIGO=:CODIGO AND E.DATA BETWEEN :DI AND :DF ORDER BY E.DATA,E.ID";
// The opening balance wraps both quantities in COALESCE because a NULL on either side would make
// the whole difference NULL and drop the row from the sum. The outer COALESCE turns a sum over no
// rows into 0. Rows without a DATA fail the comparison with :DF and count nowhere.
const char* const ResumoDireto =
    "SELECT COALESCE(SUM(CASE WHEN E.DATA < :DI THEN COALESCE(E.ENTRADA,0)-COALESCE(E.SAIDA,0) ELSE 0 END),0) SALDO_INICIAL, "
    "COALESCE(SUM(CASE WHEN E.DATA BETWEEN :DI AND :DF THEN E.ENTRADA ELSE 0 END),0) TOTAL_ENTRADA, COALESCE(SUM(CASE WHEN "
    "E.DATA BETWEEN :DI AND :DF THEN E.SAIDA ELSE 0 END),0) TOTAL_SAIDA FROM ESTFIC E WHERE E.CODIGO=:CODIGO AND E.DATA<=:DF";

// Each row's DATA, NFISCAL, HISTORICO, ENTRADA and SAIDA exactly as read.
QStringList Exatas(const DadosRelatorio& d)
{
    // Both readings go through the same five fields, so ID and CODIGO play no part in the
    // comparison.
    return ApoioConsulta::LinhasExatas(d, {"DATA", "NFISCAL", "HISTORICO", "ENTRADA", "SAIDA"});
}

// Enters a product as a user would: typed keys, then Return, which makes the form look the product
// up. The clear comes first because keyClicks adds to the text already there, and a second call in
// one test would join two codes.
void Codigo(TFormFicMov2& f, const QString& codigo)
{
    f.edCodigo->setFocus();
    f.edCodigo->clear();
    QTest::keyClicks(f.edCodigo, codigo);
    QTest::keyClick(f.edCodigo, Qt::Key_Return);
}

} // namespace

// Qt Test runs init and cleanup around every test slot and around every data row, so a test can
// add ledger rows without upsetting the others.
class TestFormFicMov2 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abre();
    void saldosDoPeriodo();
    void semMovimentosNoPeriodo();
    void validacao();
    void relatorioComSaldoCorrente();
    void mudarDataDepoisConsultaDeNovo();
    void composicaoIgnoradaNaPesquisa();
    void comoAsConsultasDiretas_data();
    void comoAsConsultasDiretas();

private:
    // Lives from init to cleanup. Tests read the messages shown to the user from its Dialogos and
    // set there how dialogs are answered.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// The clock is fixed at 17 December 2026 because the form's default period depends on the current
// day. The four rows take the balance of SH01 from 10 to 14, to 8 and, after the last one, to 5.
void TestFormFicMov2::init()
{
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    DiaSalao().Padrao();
    // 10 entered before the period, 4 entered and 6 sold inside it, one row
    // after it.
    Linha("2026-11-20", "Estoque inicial", 10, 0);
    Linha("2026-12-02", "COMPRA", 4, 0);
    // The incoming quantity is NULL here, so the totals are also tested with an empty field inside
    // the period.
    Linha("2026-12-05", "Cli: 10 Valor: 25.00", QVariant(), 6, 130);
    // Dated after the fixed day, so the default period leaves it out and only a later end date
    // brings it in.
    Linha("2026-12-20", "FUTURA", 0, 3);
}

// The reset destroys the old environment before the next init builds one; assignment alone would
// construct the new one while the old was still alive.
void TestFormFicMov2::cleanup() { FAmbiente.reset(); }

void TestFormFicMov2::abre()
{
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Ficha de movimentação"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Nenhuma consulta realizada."));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Informe o produto e o período para consultar."));
    QCOMPARE(f.lblProduto->text(), QStringLiteral("Nenhum produto selecionado"));
    // The default period runs from the first day of the current month to the current day, here 1
    // to 17 December.
    QCOMPARE(f.dtInicial->date(), QDate(2026, 12, 1));
    QCOMPARE(f.dtFinal->date(), QDate(2026, 12, 17));
    QVERIFY(!f.btnVisualizar->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.edCodigo);
}

void TestFormFicMov2::saldosDoPeriodo()
{
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    // Typed in lower case on purpose: the form has to show the code in capitals and still find the
    // product.
    Codigo(f, QStringLiteral("sh01"));
    QCOMPARE(f.edCodigo->text(), QStringLiteral("SH01"));
    QCOMPARE(f.lblProduto->text(), QStringLiteral("SHAMPOO NEUTRO"));
    QCOMPARE(QApplication::focusWidget(), f.dtInicial);
    // Ctrl+Enter in a date field runs the query, with no click on the button.
    QTest::keyClick(f.dtInicial, Qt::Key_Return, Qt::ControlModifier);
    // 10 before the period, plus 4, minus 6 gives 8. The opening stock is only a figure in the
    // summary and not one of the 2 movements.
    QCOMPARE(f.lblResumo->text(),
             QStringLiteral("2 movimentos  |  Saldo inicial: 10  |  Entradas: 4  |  Saídas: 6  |  Saldo final: 8"));
    QCOMPARE(f.lblStatus->text(), QStringLiteral("Consulta concluída."));
    QVERIFY(f.btnVisualizar->isEnabled());
    QCOMPARE(f.Modelo()->Texto(0, 0), QStringLiteral("02/12/2026"));
    QCOMPARE(f.Modelo()->Texto(1, 1), QStringLiteral("130"));
    QCOMPARE(f.Modelo()->Texto(1, 4), QStringLiteral("6"));
}

void TestFormFicMov2::semMovimentosNoPeriodo()
{
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    Codigo(f, QStringLiteral("SH01"));
    // With the period starting on the 10th, the rows of the 2nd and 5th move into the opening
    // balance: 10 + 4 - 6 = 8. The row of the 20th is past the end date, so nothing is listed.
    f.dtInicial->setDate(QDate(2026, 12, 10));
    Clicar(f.btnConsultar);
    QCOMPARE(f.lblResumo->text(),
             QStringLiteral("0 movimentos  |  Saldo inicial: 8  |  Entradas: 0  |  Saídas: 0  |  Saldo final: 8"));
    QVERIFY(!f.btnVisualizar->isEnabled());
    // The handler is called directly because a disabled button does not react to a click; it must
    // refuse by itself as well.
    f.btnVisualizarClick();
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Nenhum movimento encontrado para o período.")});
}

void TestFormFicMov2::validacao()
{
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    Clicar(f.btnConsultar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Informe o produto.")});
    // The texts are compared as a complete list, so the messages already checked have to be
    // cleared before the next step.
    FAmbiente->Dialogos->Limpar();
    Codigo(f, QStringLiteral("NAOHA"));
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Produto não localizado.")});
    FAmbiente->Dialogos->Limpar();
    Codigo(f, QStringLiteral("SH01"));
    // One day past the default end date of the 17th, the smallest step that makes the period
    // invalid.
    f.dtInicial->setDate(QDate(2026, 12, 18));
    Clicar(f.btnConsultar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("A data inicial deve ser menor ou igual à data final.")});
    QVERIFY(!f.Consultado());
}

void TestFormFicMov2::relatorioComSaldoCorrente()
{
    DiaSalao().Empresa(QStringLiteral("SALAO BELEZA PURA"), QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("CAMPINAS"),
                       QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90"), QStringLiteral(""));
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    Codigo(f, QStringLiteral("SH01"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ficha.txt"));
    // Set before the clicks, since the answer is needed while the preview is open. The cast yields
    // null for other kinds of dialog, which are just accepted without saving.
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        if (auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d))
            previa->Salvar(SalvarTexto, arquivo);
        return int(QDialog::Accepted);
    });
    Clicar(f.btnConsultar);
    // Changing a date after a query makes its result stale, so Consultado turns false. The 18th is
    // still before the row of the 20th, which must stay out of the report.
    f.dtFinal->setDate(QDate(2026, 12, 18));
    QVERIFY(!f.Consultado());
    Clicar(f.btnVisualizar); // queries again first
    QVERIFY(f.Consultado());
    QFile saida(arquivo);
    QVERIFY(saida.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(saida.readAll());
    // 14,000 is 10 + 4 and 8,000 is 14 - 6. Finding both here also matters for the order check
    // below, because indexOf returns -1 for a missing text and would pass as coming first.
    for (const QString& esperado :
         {QStringLiteral("FICHA DE MOVIMENTAÇÃO"), QStringLiteral("SH01 - SHAMPOO NEUTRO"), QStringLiteral("Período: 01/12/26 a 18/12/26"),
          QStringLiteral("CNPJ: 12.345.678/0001-90   IE: "), QStringLiteral("CAMPINAS - SP"), QStringLiteral("02/12/2026"),
          QStringLiteral("14,000"), QStringLiteral("8,000"), QStringLiteral("SALDO INICIAL"), QStringLiteral("10,000"),
          QStringLiteral("Ficha gerencial de movimentação  |  Lumiva Quirvel")})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral("\n") + texto));
    QVERIFY2(!texto.contains(QStringLiteral("FUTURA")), qPrintable(texto));
    // The running balance after each row: 14, then 8.
    QVERIFY(texto.indexOf(QStringLiteral("14,000")) < texto.lastIndexOf(QStringLiteral("8,000")));
}

void TestFormFicMov2::mudarDataDepoisConsultaDeNovo()
{
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    Codigo(f, QStringLiteral("SH01"));
    Clicar(f.btnConsultar);
    QVERIFY(f.Consultado());
    f.dtFinal->setDate(QDate(2026, 12, 31));
    QVERIFY(!f.Consultado());
    // The report is asked for while the query is stale, so it has to read the ledger again. With
    // the end at 31 December it gets 3 rows, and the final balance is 10 + 4 - 6 - 3 = 5.
    const std::unique_ptr<TFormFicQui> r = f.CriarRelatorio();
    QVERIFY(r);
    QCOMPARE(r->Dados()->Quantidade(), 3);
    QCOMPARE(f.Resumo().SaldoFinal(), D("5"));
}

void TestFormFicMov2::composicaoIgnoradaNaPesquisa()
{
    // Stands in for the search window: the chosen code comes back through ItemSelecionado, and
    // true means that a choice was made. A code beginning with an asterisk must leave the product
    // in the field as it was.
    TFormFicMov2::BuscaProduto = [](QWidget*) {
        ItemSelecionado = QStringLiteral("*12");
        return true;
    };
    TFormFicMov2 f;
    PassosDialogos::Mostrar(f);
    Codigo(f, QStringLiteral("SH01"));
    QTest::keyClick(f.edCodigo, Qt::Key_F2);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("SH01"));
    TFormFicMov2::BuscaProduto = [](QWidget*) {
        ItemSelecionado = QStringLiteral("CR02");
        return true;
    };
    // The same search reached by the button instead of F2, this time with an ordinary code, which
    // replaces the old one and its name.
    Clicar(f.btnPesquisar);
    QCOMPARE(f.edCodigo->text(), QStringLiteral("CR02"));
    QCOMPARE(f.lblProduto->text(), QStringLiteral("CREME"));
}

void TestFormFicMov2::comoAsConsultasDiretas_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::newRow("mes") << QDate(2026, 12, 1) << QDate(2026, 12, 17);
    // Both ends fall on days that have rows, which shows that the period includes its first and
    // last day.
    QTest::newRow("limites nas linhas") << QDate(2026, 12, 2) << QDate(2026, 12, 5);
    // Several rows share this date, so their order depends on the ID alone.
    QTest::newRow("um dia") << QDate(2026, 12, 5) << QDate(2026, 12, 5);
    QTest::newRow("sem linhas") << QDate(2026, 12, 6) << QDate(2026, 12, 9);
    // Takes in all the dated rows, so the opening balance is 0; the row without a date must still
    // stay out.
    QTest::newRow("tudo") << QDate(2020, 1, 1) << QDate(2030, 1, 1);
}

// The card's totals come from the rows it lists and one sum before the
// period: the same as the totals read in a pass of their own, with empty
// quantities, rows without a date, another product and a code with a
// trailing blank about.
void TestFormFicMov2::comoAsConsultasDiretas()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    Linha("2026-12-05", "DEVOLUCAO", "1.5", QVariant());
    Linha("2026-12-05", "AJUSTE", QVariant(), QVariant());
    // One day before the "mes" period, so there it lowers the opening balance by 2.25 and is not
    // listed.
    Linha("2026-11-30", "ANTES", QVariant(), "2.25");
    // Without a DATA the row is neither before nor inside a period, so its 100 and 1 must not
    // reach the list or the totals.
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), 'SH01', "
                            "'SEM DATA', 100, 1)"));
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), "
                            "'SH01 ', ?, 'BRANCO NO CODIGO', 7, 0)"),
             {QDate(2026, 12, 3)});
    Executar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), "
                            "'CR02', ?, 'OUTRO', 50, 0)"),
             {QDate(2026, 12, 3)});
    // Named values serve both statements, even though :DI and :DF occur more than once in the
    // totals.
    const QVariantMap p{{QStringLiteral("CODIGO"), QStringLiteral("SH01")}, {QStringLiteral("DI"), inicio},
                        {QStringLiteral("DF"), fim}};
    DadosRelatorio direto;
    direto.CarregarSql(Conexao(), QString::fromLatin1(MovimentosDireto), p);
    QSqlQuery q = ExecutarNomeado(Conexao(), QString::fromLatin1(ResumoDireto), p);
    // An aggregate without GROUP BY returns exactly one row, also when no movement matches.
    QVERIFY(q.next());
    const Dinheiro saldoInicial = Dinheiro::DeVariant(q.value(0));
    const Dinheiro entradas = Dinheiro::DeVariant(q.value(1));
    const Dinheiro saidas = Dinheiro::DeVariant(q.value(2));
    // Releases the finished query before the card does its own reading on the same connection.
    q.finish();

    DadosRelatorio linhas;
    ResumoFicha resumo;
    LerFichaEstoque(Conexao(), QStringLiteral("SH01"), inicio, fim, linhas, resumo);
    QCOMPARE(Exatas(linhas), Exatas(direto));
    QCOMPARE(resumo.saldoInicial, saldoInicial);
    QCOMPARE(resumo.entradas, entradas);
    QCOMPARE(resumo.saidas, saidas);
}

// Supplies a main with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFormFicMov2)
#include "test_formficmov2.moc"
