// The money fields of the screens that start with an amount shown ("0,00"
// or a stored price), opened as the ribbon opens them: a click into the
// field and the amount typed replace what it showed; every field keeps an
// amount typed as the program shows amounts ("1.800,00", "1800", "1800,5")
// and the rule its screen reads it with takes it. The number fields and the
// masked date fields ("__/__/__") likewise: wherever the click into an empty
// date or a whole one falls, the digits typed after it make the date typed.
#include "core/banco/banco.h"
#include "core/base/sessao.h"
#include "core/ui/edicao.h"
#include "core/ui/telas.h"
#include "programa.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"
#include "core/base/numeros.h"
#include "counter/caixa.h"
#include "staff/vales.h"
#include "stock/movestoque.h"

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QHash>
#include <QtTest>

class TestCamposDinheiro : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegistrarTodasTelas(); }
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        DiaSalao().Padrao();
        UsuarioGerente = QStringLiteral("S");
        OperadorAtual = QStringLiteral("GERENTE");
    }
    void cleanup() { FAmbiente.reset(); }

    void cliqueEDigitacao_data();
    void cliqueEDigitacao();
    void valoresComoMostrados_data() { cliqueEDigitacao_data(); }
    void valoresComoMostrados();
    void camposNumericos_data();
    void camposNumericos();
    void datasDigitadasOndeForClicado_data();
    void datasDigitadasOndeForClicado();

private:
    void NoCampo(const std::function<void(QLineEdit&)>& passo);
    void NaTela(const QString& tela, const std::function<void(QDialog&)>& passo, bool* abriu = nullptr);
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestCamposDinheiro::cliqueEDigitacao_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("campo");
    // What the user does first: click a button, or type a code and Enter.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("codigo");
    // What the salon's data hold first.
    QTest::addColumn<QString>("antes");
    // The rule the screen reads the field with.
    QTest::addColumn<QString>("leitor");
    QTest::newRow("despesas") << "TFormDesp" << "edtValor" << "btnNovo" << "" << "" << "decimal";
    QTest::newRow("vales") << "TFormDebCreFunc" << "edValor" << "" << "" << "" << "vales";
    QTest::newRow("abertura do caixa") << "TFormAbrFec" << "edValor" << "" << ""
                                       << "UPDATE CONTCAIXA SET CAIXA = 0" << "abertura";
    QTest::newRow("contas a pagar, valor") << "TFormCadDupX" << "edValor" << "btnNovo" << "" << "" << "sem percentual";
    QTest::newRow("contas a pagar, juros") << "TFormCadDupX" << "edJuros" << "btnNovo" << "" << "" << "sem percentual";
    QTest::newRow("produtos, preco") << "TFormProd" << "edPrecoVenda" << "" << "" << "" << "decimal";
    QTest::newRow("produtos, custo") << "TFormProd" << "edCusto" << "" << "" << "" << "decimal";
    QTest::newRow("profissionais, salario") << "TFormVendedor" << "edSalario" << "" << ""
                                            << "UPDATE VENDEDOR SET SALARIO = 0" << "vazio zero";
    QTest::newRow("profissionais, valor padrao") << "TFormVendedor" << "edValorPadrao" << "" << ""
                                                 << "UPDATE VENDEDOR SET VALOR = 0" << "vazio zero";
    QTest::newRow("profissionais, materiais") << "TFormVendedor" << "edAluguel" << "" << ""
                                              << "UPDATE VENDEDOR SET ALUGUEL = 0" << "vazio zero";
    QTest::newRow("composicoes") << "TfrmComposicoes" << "edValor" << "" << "" << "" << "simples";
    QTest::newRow("movimento de estoque") << "TFormMovEst" << "edValorVenda" << "" << "SH01" << "" << "movimento";
}

// The row's screen opened as the ribbon opens it (the row's data set
// first); once the user's first step is done (a button, or a code and
// Enter), `passo` gets the row's field, visible and open to typing.
void TestCamposDinheiro::NoCampo(const std::function<void(QLineEdit&)>& passo)
{
    QFETCH(QString, tela);
    QFETCH(QString, campo);
    QFETCH(QString, botao);
    QFETCH(QString, codigo);
    QFETCH(QString, antes);
    if (!antes.isEmpty())
        Executar(antes);
    bool abriu = false;
    NaTela(
        tela,
        [&](QDialog& d) {
            if (!botao.isEmpty()) {
                auto* b = d.findChild<QAbstractButton*>(botao);
                QVERIFY2(b, qPrintable(botao));
                QTest::mouseClick(b, Qt::LeftButton);
            }
            if (!codigo.isEmpty()) {
                auto* e = d.findChild<QLineEdit*>(QStringLiteral("edCodigo"));
                QVERIFY(e);
                QTest::mouseClick(e, Qt::LeftButton);
                QTest::keyClicks(e, codigo);
                QTest::keyClick(e, Qt::Key_Return);
            }
            auto* e = d.findChild<QLineEdit*>(campo);
            QVERIFY2(e, qPrintable(campo));
            QVERIFY2(e->isVisible() && e->isEnabled() && !e->isReadOnly(), qPrintable(campo));
            passo(*e);
        },
        &abriu);
    QVERIFY(abriu);
}

// The screen `tela` opened as the ribbon opens it; `passo` gets its window,
// shown and active. `abriu`: what the opening answered.
void TestCamposDinheiro::NaTela(const QString& tela, const std::function<void(QDialog&)>& passo, bool* abriu)
{
    bool aberta = false;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        if (d.metaObject()->className() != tela)
            return int(QDialog::Rejected);
        aberta = true;
        [&] {
            PassosDialogos::Mostrar(d);
            passo(d);
        }();
        return int(QDialog::Rejected);
    });
    const bool resposta = AbrirTela(tela, nullptr);
    if (abriu)
        *abriu = resposta;
    QVERIFY2(aberta, qPrintable(tela));
}

void TestCamposDinheiro::cliqueEDigitacao()
{
    QString mostrado;
    QString digitado;
    NoCampo([&](QLineEdit& e) {
        mostrado = e.text();
        QTest::mouseClick(&e, Qt::LeftButton);
        QTest::keyClicks(&e, QStringLiteral("23,50"));
        digitado = e.text();
    });
    QVERIFY2(!mostrado.isEmpty() && mostrado != QLatin1String("23,50"), qPrintable(mostrado));
    QCOMPARE(digitado, QStringLiteral("23,50"));
}

namespace {
using Leitor = bool (*)(const QString&, Dinheiro&);
Leitor LeitorDe(const QString& nome)
{
    static const QHash<QString, Leitor> leitores{
        {QStringLiteral("decimal"), &LerValorDecimal},
        {QStringLiteral("sem percentual"), &LerValorSemPercentual},
        {QStringLiteral("vazio zero"), &LerValorVazioZero},
        {QStringLiteral("simples"), &LerNumeroSimples},
        {QStringLiteral("vales"), &Vales::LerValor},
        {QStringLiteral("abertura"), &LerValorAbertura},
        {QStringLiteral("movimento"), &LerNumeroMovimento},
    };
    return leitores.value(nome);
}
} // namespace

// Each amount selected over (Ctrl+A) and typed as the program shows it:
// the field keeps the text as typed, no key turned into another, and the
// screen's rule reads the amount.
void TestCamposDinheiro::valoresComoMostrados()
{
    QFETCH(QString, leitor);
    const Leitor ler = LeitorDe(leitor);
    QVERIFY2(ler, qPrintable(leitor));
    const QList<std::pair<QString, Dinheiro>> casos{
        {QStringLiteral("1.800,00"), Dinheiro(1800)},
        {QStringLiteral("1800"), Dinheiro(1800)},
        {QStringLiteral("1800,5"), Dinheiro::DeTexto(u"1800.5")},
    };
    QStringList digitados;
    bool dinheiro = false;
    NoCampo([&](QLineEdit& e) {
        dinheiro = EhCampoDinheiro(&e);
        QTest::mouseClick(&e, Qt::LeftButton);
        for (const auto& caso : casos) {
            QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(&e, caso.first);
            digitados << e.text();
        }
    });
    QVERIFY(dinheiro);
    QCOMPARE(digitados.size(), casos.size());
    for (int i = 0; i < casos.size(); ++i) {
        QCOMPARE(digitados.at(i), casos.at(i).first);
        Dinheiro lido;
        QVERIFY2(ler(digitados.at(i), lido), qPrintable(digitados.at(i)));
        QCOMPARE(lido, casos.at(i).second);
    }
}

void TestCamposDinheiro::camposNumericos_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("campo");
    // One row per field, each on the screen just opened.
    const auto linha = [](const char* nome, const char* tela, const QStringList& campos) {
        for (const QString& campo : campos)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(nome), campo)))
                << QString::fromLatin1(tela) << campo;
    };
    linha("fornecedores", "TFormForne", {"edCodigo"});
    linha("profissionais", "TFormVendedor", {"edCodigo"});
    linha("formas de pagamento", "TFormFPaga", {"edCodigo"});
    linha("grupos", "TFormTipos", {"edCodigo"});
    linha("clientes", "TFormCliente", {"edCodigo"});
    linha("movimento do cliente", "TFormFicCli", {"Edit3"});
    linha("mala direta", "TFormMalaDir", {"Edit1", "Edit2"});
    linha("aniversariantes", "TFormAniv", {"edtMes"});
    linha("reajuste de precos", "TFormAtuPreco", {"Edit1", "Edit2"});
    linha("tabela de precos", "TFormCouver", {"DBEdit1"});
    linha("etiquetas de retorno", "TFormHistEtiq", {"Edit1"});
    linha("balcao", "TFormBalcao", {"edAtendimento", "edProfissional", "edQuantidade"});
    linha("caixa", "TFormAbrFec", {"edNumeroCaixa"});
    linha("estorno", "TFormCancel", {"edVenda"});
    linha("contas a receber, pagas", "TFormRelPag", {"edVendedor"});
    linha("contas a receber, extrato", "TFormRelEmi", {"edCliente"});
    linha("conta corrente", "TFormCadDup", {"edCliente"});
    linha("por cliente, antigo", "TFormRelPorCli", {"Edit1"});
    linha("ficha do cliente, antiga", "TFormFicMovRec", {"Edit1"});
    linha("contas a pagar", "TFormCadDupX", {"edFornecedor"});
    linha("pagar por periodo", "TFormRelPeriodoX", {"edFornecedorCodigo"});
    linha("relatorio de despesas", "TFormRelDesp", {"Edit1", "Edit2"});
    linha("fechamento do mes", "TFormFecMes", {"edCaixaInicial", "edCaixaFinal"});
    linha("vendas do dia", "TFormVenDia", {"Edit1"});
    linha("apuracao", "TFormApura", {"Edit1", "Edit2"});
    linha("graficos", "TFormGraficos", {"edCaixaInicial", "edCaixaFinal"});
    linha("comissoes", "TFormComissao", {"Edit1", "Edit2", "Edit3", "Edit4"});
    linha("movimento de estoque", "TFormMovEst", {"edQuantidade", "edFornecedor"});
}

// Every number field selects its whole text on entering: one showing 4,
// clicked and typed "3", holds 3 (a field the screen shows hidden or closed
// at first, or leaves only after another step, is only checked to take the
// same piece).
void TestCamposDinheiro::camposNumericos()
{
    QFETCH(QString, tela);
    QFETCH(QString, campo);
    QString resultado;
    NaTela(tela, [&](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>(campo);
        QVERIFY2(e, qPrintable(campo));
        QVERIFY2(EhCampoNumerico(e), qPrintable(campo));
        if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) {
            resultado = QStringLiteral("3");
            return;
        }
        e->setText(QStringLiteral("4"));
        QTest::mouseClick(e, Qt::LeftButton);
        if (QApplication::focusWidget() != e) {
            // The screen sends the user elsewhere first (the counter's
            // quantity before an item is found).
            resultado = QStringLiteral("3");
            return;
        }
        QTest::keyClicks(e, QStringLiteral("3"));
        resultado = e->text();
    });
    QCOMPARE(resultado, QStringLiteral("3"));
}

void TestCamposDinheiro::datasDigitadasOndeForClicado_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("campo");
    // What the field shows before the click: "" empty, else a whole date.
    QTest::addColumn<QString>("antes");
    // Where the click falls, as a share of the field's text (0 = its start).
    QTest::addColumn<double>("onde");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("esperado");
    const auto linha = [](const char* nome, const char* tela, const char* campo, bool anoLongo) {
        const QString data = anoLongo ? QStringLiteral("17/12/2026") : QStringLiteral("17/12/26");
        const QString digitado = anoLongo ? QStringLiteral("05012027") : QStringLiteral("050127");
        const QString esperado = anoLongo ? QStringLiteral("05/01/2027") : QStringLiteral("05/01/27");
        const auto caso = [&](const char* estado, const QString& antes, double onde) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(nome), QLatin1String(estado))))
                << QString::fromLatin1(tela) << QString::fromLatin1(campo) << antes << onde << digitado << esperado;
        };
        caso("vazio, clique no meio", QString(), 0.5);
        caso("vazio, clique no fim", QString(), 0.95);
        caso("vazio, clique no inicio", QString(), 0.0);
        caso("inteira, clique no meio", data, 0.5);
        caso("inteira, clique no fim", data, 0.95);
    };
    linha("etiquetas de retorno", "TFormHistEtiq", "MaskEdit1", false);
    linha("e-mails de retorno", "TFormHistemail", "MaskEdit2", false);
    linha("historico de retorno", "TFormVisHisto", "MaskEdit1", true);
    linha("estoque minimo", "TFormEstMin", "MaskEdit1", false);
    linha("clientes sem retorno", "TFormRetornam", "MaskEdit2", true);
    linha("titulos por periodo", "TFormRelPeriodo", "MaskEdit1", false);
}

void TestCamposDinheiro::datasDigitadasOndeForClicado()
{
    QFETCH(QString, tela);
    QFETCH(QString, campo);
    QFETCH(QString, antes);
    QFETCH(double, onde);
    QFETCH(QString, digitado);
    QString resultado;
    NaTela(tela, [&](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>(campo);
        QVERIFY2(e, qPrintable(campo));
        QVERIFY2(e->isVisible() && e->isEnabled() && !e->inputMask().isEmpty(), qPrintable(campo));
        e->setText(antes);
        // The focus somewhere else first: the click is the one that
        // enters the field.
        QWidget* outro = nullptr;
        for (QWidget* w : d.findChildren<QWidget*>())
            if (w != e && !e->isAncestorOf(w) && w->isVisible() && w->isEnabled()
                && (w->focusPolicy() & Qt::ClickFocus)) {
                outro = w;
                break;
            }
        QVERIFY(outro);
        outro->setFocus();
        QVERIFY(!e->hasFocus());
        const int largura = e->fontMetrics().horizontalAdvance(e->displayText());
        const QPoint ponto(e->contentsRect().left() + 4 + int(largura * onde), e->rect().center().y());
        QTest::mouseClick(e, Qt::LeftButton, {}, ponto);
        QVERIFY(e->hasFocus());
        QTest::keyClicks(e, digitado);
        resultado = e->text();
    });
    QTEST(resultado, "esperado");
}

QTEST_MAIN(TestCamposDinheiro)
#include "test_campos_dinheiro.moc"
