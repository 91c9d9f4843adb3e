// The professional's statement: opening balance, the period's movements with
// the running balance, totals, the period checks and the report.
#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/relatorio/paginador.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatoriosaida.h"
#include "staff/formvalefic.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;
using ApoioCadastro::TextoLongo;

namespace {

// Drives the professional's statement form against a small set of movements, with the clock fixed
// at 22 December 2026, and checks its labels, rows, dialogs and report. A balance here is debits
// minus credits: the opening one sums what comes before the period, and the closing one adds the
// period to it. Changing the dates only marks the figures as out of date; applying, previewing or
// printing queries again. The tests share one fixture, rebuilt before each of them, so an amount
// changed there moves the expected figures in several tests.
QDate Dia(int dia) { return QDate(2026, 12, dia); }

// Inserts one movement. The amounts go in as text with a decimal point, and a null pointer becomes
// a null column, so each fixture row fills either the debit or the credit. The text is read as
// UTF-8 because it carries accents.
void Vale(int codigo, const QDate& data, const char* historico, const char* debito, const char* credito)
{
    Executar("INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (GEN_ID(VALES, 1), ?, ?, ?, ?, ?)",
             {codigo, data, QString::fromUtf8(historico), debito ? QVariant(QString::fromLatin1(debito)) : TextoNulo(),
              credito ? QVariant(QString::fromLatin1(credito)) : TextoNulo()});
}

// ANA PAULA (3): two movements before the 10th, one on the 10th, one inside,
// one on the 20th and one after; BRUNO COSTA (4): one movement of his own.
void Fixtura()
{
    DiaSalao().Padrao();
    // For 10 to 20 December the rows below give an opening balance of 100 - 30 = 70, debits of 50
    // + 25.5 = 75.5, credits of 80 and a closing balance of 70 + 75.5 - 80 = 65.5.
    Vale(3, Dia(2), "Adiantamento", "100", nullptr);
    Vale(3, Dia(5), "Pagamento", nullptr, "30");
    Vale(3, Dia(10), "Material", "50", nullptr);
    Vale(3, Dia(15), "Desconto em comissão", nullptr, "80");
    Vale(3, Dia(20), "Adiantamento", "25.5", nullptr);
    // The amount is large on purpose of contrast: inside the default period of 1 to 22 it
    // dominates the balance, and in 10 to 20 it would show at once if the end date were not
    // respected.
    Vale(3, Dia(21), "Fora do período", "999", nullptr);
    // Dated inside the tested period, so it would raise ANA PAULA's debits if the query did not
    // filter by professional.
    Vale(4, Dia(12), "Outro profissional", "500", nullptr);
}

// Searches and refreshes through the button, so the callers need not wait for the search timer.
// They then expect the professional found to be the one on the card.
void Escolher(TFormValeFic& f, const QString& busca)
{
    Digitar(f.edPesquisa, busca);
    Clicar(f.btnAtualizarLista);
}

// Joins the first four columns as displayed: date, text, debit and credit.
QStringList Linha(const TFormValeFic& f, int linha)
{
    QStringList r;
    for (int c = 0; c < 4; ++c)
        r << f.ModeloMovimentos()->Texto(linha, c);
    return r;
}

// Changes the dates without querying. Until the caller applies the period, or previews or prints,
// the card still holds the former query.
void DefinirPeriodo(TFormValeFic& f, int inicio, int fim)
{
    f.dtInicial->setFocus();
    f.dtInicial->setDate(Dia(inicio));
    f.dtFinal->setDate(Dia(fim));
}

} // namespace

class TestValeFic : public QObject
{
    Q_OBJECT
private slots:
    // The clock is set to the 22nd because the form's default period runs from the first of the
    // month to today. Fixtura comes second, since its inserts need the environment's database.
    void init() { FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Dia(22), QTime(10, 0))); Fixtura(); }
    void cleanup() { FAmbiente.reset(); }

    void abreNoMesCorrente();
    void saldoInicialCorrenteETotais();
    void periodoAlteradoEConsultadoAoVisualizar();
    void datasInvertidas();
    void relatorioTexto();
    void semMovimentoNoPeriodo();
    void semFuncionario();
    void pesquisaLonga_data();
    void pesquisaLonga();
    void consultaQueFalhaNaoDeixaFiguras();

private:
    // Lives from init to cleanup. The forms are locals of each test, so they are gone before
    // cleanup releases it.
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

// Nothing is searched or applied here: the figures must come from opening the form alone.
void TestValeFic::abreNoMesCorrente()
{
    TFormValeFic f;
    QCOMPARE(f.lblTitulo->text(), QStringLiteral("Ficha financeira de funcionário"));
    QCOMPARE(f.dtInicial->date(), Dia(1));
    QCOMPARE(f.dtFinal->date(), Dia(22));
    // ANA PAULA comes first by name: the whole month, 100 - 30 + 50 - 80 + 25.5 + 999.
    QCOMPARE(f.CodigoFuncionario(), 3);
    QCOMPARE(f.lblCodigo->text(), QStringLiteral("000003"));
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 1.064,50"));
    QCOMPARE(f.lblSaldoAtual->text(), QStringLiteral("R$ 1.064,50"));
    // A balance above zero, with more debits than credits, is styled with this colour; the next
    // test checks the other one for a balance below zero.
    QVERIFY(f.lblSaldoAtual->styleSheet().contains(QStringLiteral("#c13b3b")));
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("6 movimento(s) no período."));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Selecione um funcionário para consultar sua ficha."));
    QCOMPARE(f.btnVisualizar->text(), QStringLiteral("Imprimir"));
}

void TestValeFic::saldoInicialCorrenteETotais()
{
    TFormValeFic f;
    Escolher(f, QStringLiteral("ANA"));
    DefinirPeriodo(f, 10, 20);
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Período alterado. Clique em Aplicar."));
    Clicar(f.btnAplicar);
    QVERIFY(f.ConsultaAtual());
    // Only the movements of the 2nd and the 5th precede the period: 100 - 30.
    QCOMPARE(f.lblSaldoInicial->text(), QStringLiteral("R$ 70,00"));
    QCOMPARE(f.lblTotalDebitos->text(), QStringLiteral("R$ 75,50"));
    QCOMPARE(f.lblTotalCreditos->text(), QStringLiteral("R$ 80,00"));
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 65,50"));
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("3 movimento(s) no período."));
    // The 10th and the 20th are both listed, in date order.
    QCOMPARE(Linha(f, 0), (QStringList{"10/12/2026", "Material", "50,00", "0,00"}));
    QCOMPARE(Linha(f, 1), (QStringList{"15/12/2026", "Desconto em comissão", "0,00", "80,00"}));
    QCOMPARE(Linha(f, 2), (QStringList{"20/12/2026", "Adiantamento", "25,50", "0,00"}));
    // Another professional: his own figures; a balance below zero in green.
    Vale(4, Dia(1), "Pagamento", nullptr, "600");
    // The search also accepts the code. The period of 10 to 20 stays in force, so the credit of
    // 600 on the 1st goes into the opening balance as -600, and the debit of 500 on the 12th
    // brings the closing one to -100.
    Escolher(f, QStringLiteral("4"));
    QCOMPARE(f.CodigoFuncionario(), 4);
    QCOMPARE(f.lblSaldoInicial->text(), QStringLiteral("R$ -600,00"));
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ -100,00"));
    QVERIFY(f.lblSaldoAtual->styleSheet().contains(QStringLiteral("#288760")));
}

void TestValeFic::periodoAlteradoEConsultadoAoVisualizar()
{
    TFormValeFic f;
    const QString antes = f.lblSaldoFinal->text();
    DefinirPeriodo(f, 10, 20);
    // The figures stay as they were until the period is queried again.
    QVERIFY(!f.ConsultaAtual());
    QCOMPARE(f.lblSaldoFinal->text(), antes);
    // The answer is queued before the click because the preview opens as a dialog during it; 0
    // closes it as rejected.
    FAmbiente->Dialogos->Depois([](QDialog&) { return 0; });
    Clicar(f.btnVisualizar);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().classe, QStringLiteral("TFormPreviaRelatorio"));
    // The preview queried the new period first.
    QVERIFY(f.ConsultaAtual());
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 65,50"));
}

// An inverted period is refused both from the button and from Ctrl+R, with the same message.
void TestValeFic::datasInvertidas()
{
    TFormValeFic f;
    DefinirPeriodo(f, 20, 10);
    Clicar(f.btnAplicar);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
    QVERIFY(!f.ConsultaAtual());
    // The recorded dialogs are cleared so that the next comparison sees only the message caused by
    // Ctrl+R.
    FAmbiente->Dialogos->Limpar();
    QTest::keyClick(f.edPesquisa, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("A data inicial não pode ser maior que a data final.")});
}

// Builds the report directly from the form's rows and totals, without the preview, and compares
// its text. The report is given a pointer to the form's movements, so the form has to outlive the
// call to Gerar.
void TestValeFic::relatorioTexto()
{
    TFormValeFic f;
    Escolher(f, QStringLiteral("ANA"));
    DefinirPeriodo(f, 10, 20);
    Clicar(f.btnAplicar);
    TFormValeFicQui r;
    r.Configurar(&f.Movimentos(), QStringLiteral("SALAO BELEZA PURA"), QString(), QString(), QString(), 3,
                 f.lblFuncionario->text(), f.dtInicial->date(), f.dtFinal->date(), f.SaldoInicial(), f.TotalDebitos(),
                 f.TotalCreditos(), f.SaldoFinal());
    const QString texto = SaidaRelatorio::Texto(FontePaginas::De(r.Gerar()));
    for (const char* esperado : {"FICHA FINANCEIRA", "SALAO BELEZA PURA", "000003  -  ANA PAULA",
                                 "Período: 10/12/2026 a 20/12/2026", "HISTÓRICO", "SALDO INICIAL", "CRÉDITOS NO PERÍODO",
                                 "Ficha financeira gerada pelo sistema Lumiva Quirvel"})
        QVERIFY2(texto.contains(QString::fromUtf8(esperado)), qPrintable(texto));
    // Running balance from 70: 120, 40, 65,50; zero amounts print "-".
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Finds the first line containing the given piece, anywhere in it, and returns it with runs of
    // blanks squeezed, so column widths do not matter. With no match it returns an empty string
    // and the comparison fails.
    const auto linha = [&](const QString& inicio) {
        for (const QString& l : linhas)
            if (l.simplified().contains(inicio))
                return l.simplified();
        return QString();
    };
    // The date alone would not do: the period line of the heading also contains 10/12/2026 and
    // comes up in the same search. The same goes for the 20th below.
    QCOMPARE(linha(QStringLiteral("10/12/2026 Material")), QStringLiteral("10/12/2026 Material 50,00 - 120,00"));
    QCOMPARE(linha(QStringLiteral("15/12/2026")), QStringLiteral("15/12/2026 Desconto em comissão - 80,00 40,00"));
    QCOMPARE(linha(QStringLiteral("20/12/2026 Adiantamento")), QStringLiteral("20/12/2026 Adiantamento 25,50 - 65,50"));
    // The summary line holds opening balance, debits, credits and closing balance, in that order.
    QCOMPARE(linha(QStringLiteral("70,00 75,50")), QStringLiteral("70,00 75,50 80,00 65,50"));
    // The configuration checks.
    TFormValeFicQui vazio;
    QVERIFY_THROWS_EXCEPTION(ErroSistema, vazio.Configurar(nullptr, {}, {}, {}, {}, 3, {}, Dia(1), Dia(2), {}, {}, {}, {}));
}

// On the 22nd itself there is no movement, so all six fall before the period and the opening
// balance passes unchanged to the closing one.
void TestValeFic::semMovimentoNoPeriodo()
{
    TFormValeFic f;
    DefinirPeriodo(f, 22, 22);
    Clicar(f.btnAplicar);
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Nenhum movimento no período."));
    QCOMPARE(f.lblSaldoFinal->text(), QStringLiteral("R$ 1.064,50"));
    // The report still prints: header and summary.
    QList<PaginaRelatorio> paginas;
    // Replaces printing with a function that collects the pages, so the test needs no printer.
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& fonte, const QString&) {
        fonte.percorrer([&](const PaginaRelatorio& p) { paginas.append(p); });
    });
    QTest::keyClick(f.edPesquisa, Qt::Key_P, Qt::ControlModifier);
    // The function refers to the local list of pages, so it is removed before that list goes out
    // of scope.
    SaidaRelatorio::DefinirImpressao({});
    // Ctrl+P prints straight away: no preview and no message is shown.
    QVERIFY(FAmbiente->Dialogos->Registros().isEmpty());
    QCOMPARE(paginas.size(), 1);
    QCOMPARE(paginas.first().Item(QStringLiteral("lblResumoSaldoFinal"))->texto, QStringLiteral("1.064,50"));
}

void TestValeFic::semFuncionario()
{
    TFormValeFic f;
    // A search that finds nobody also clears the professional selected when the form opened.
    Escolher(f, QStringLiteral("NINGUEM"));
    QCOMPARE(f.lblListaResumo->text(), QStringLiteral("Nenhum funcionário encontrado."));
    QCOMPARE(f.lblFuncionario->text(), QStringLiteral("Nenhum funcionário selecionado"));
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Selecione um funcionário."));
    QVERIFY(!f.btnVisualizar->isEnabled());
    // The shortcut does not depend on the disabled button, so it has to make its own check and say
    // what is missing.
    QTest::keyClick(f.edPesquisa, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList{QStringLiteral("Selecione um funcionário.")});
}

void TestValeFic::pesquisaLonga_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<int>>("codigos");
    // A whole name, and a text longer than the name's column that starts
    // with it: the search never cuts the text, so it finds nobody.
    QTest::newRow("nome completo") << "BRUNO COSTA" << QList<int>{4};
    QTest::newRow("texto longo") << TextoLongo(QStringLiteral("BRUNO COSTA")) << QList<int>{};
}

void TestValeFic::pesquisaLonga()
{
    QFETCH(QString, texto);
    QFETCH(QList<int>, codigos);
    TFormValeFic f;
    f.show();
    // Typed key by key, so the field's length limit applies as it does for a user.
    QTest::keyClicks(f.edPesquisa, texto);
    // The edit keeps what fits.
    QCOMPARE(f.edPesquisa->text(), texto.left(f.edPesquisa->maxLength()));
    QVERIFY(f.edPesquisa->maxLength() <= 100);
    // Typing starts the search timer. Reading the list before it has fired would give the
    // professionals from before the search.
    QTRY_VERIFY(!f.tmrPesquisa->isActive());
    QList<int> achados;
    for (int r = 0; r < f.Funcionarios().Quantidade(); ++r)
        achados << f.Funcionarios().Valor(r, QStringLiteral("CODIGO")).toInt();
    QCOMPARE(achados, codigos);
    // A long text must end in an empty list, not in a database error; if a dialog did appear, its
    // text is shown with the failure.
    QVERIFY2(FAmbiente->Dialogos->Registros().isEmpty(), qPrintable(FAmbiente->Dialogos->Textos().join(" | ")));
}

void TestValeFic::consultaQueFalhaNaoDeixaFiguras()
{
    TFormValeFic f;
    Escolher(f, QStringLiteral("ANA"));
    DefinirPeriodo(f, 10, 20);
    Clicar(f.btnAplicar);
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("3 movimento(s) no período."));
    // The balances still read, the movements no longer do: nothing of the
    // query before stays on the card as if it were current.
    Executar(QStringLiteral("ALTER TABLE VALES DROP HISTORICO"));
    // The movements query needs the dropped column while the balances do not, so the refresh fails
    // halfway, after part of the new figures could be read.
    Clicar(f.btnAplicar);
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QCOMPARE(FAmbiente->Dialogos->Registros().first().titulo, QStringLiteral("Erro"));
    QVERIFY2(FAmbiente->Dialogos->Textos().first().startsWith(QStringLiteral("Não foi possível atualizar a ficha.\n")),
             qPrintable(FAmbiente->Dialogos->Textos().first()));
    QVERIFY(!f.ConsultaAtual());
    // The three rows of the successful query must go too, not only the totals.
    QCOMPARE(f.Movimentos().Quantidade(), 0);
    QCOMPARE(f.lblMovimentosResumo->text(), QStringLiteral("Período alterado. Clique em Aplicar."));
    for (QLabel* figura : {f.lblSaldoInicial, f.lblTotalDebitos, f.lblTotalCreditos, f.lblSaldoFinal, f.lblSaldoAtual})
        QCOMPARE(figura->text(), QStringLiteral("R$ 0,00"));
    // The report queries again and fails as the report: nothing printed.
    FAmbiente->Dialogos->Limpar();
    int paginas = 0;
    // Counts the pages that reach the printer; a query that fails must leave the count at zero.
    SaidaRelatorio::DefinirImpressao([&](const FontePaginas& fonte, const QString&) {
        fonte.percorrer([&](const PaginaRelatorio&) { ++paginas; });
    });
    QTest::keyClick(f.edPesquisa, Qt::Key_P, Qt::ControlModifier);
    SaidaRelatorio::DefinirImpressao({});
    QCOMPARE(paginas, 0);
    // One message in all: the failed query inside the print is reported as a print failure, not
    // once for each step.
    QCOMPARE(FAmbiente->Dialogos->Registros().size(), 1);
    QVERIFY2(FAmbiente->Dialogos->Textos().first().startsWith(QStringLiteral("Não foi possível imprimir o relatório.\n")),
             qPrintable(FAmbiente->Dialogos->Textos().first()));
}

QTEST_MAIN(TestValeFic)
#include "test_valefic.moc"
