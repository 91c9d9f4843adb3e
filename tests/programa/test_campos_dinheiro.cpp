// The money fields of the screens that start with an amount shown ("0,00"
// or a stored price), opened as the ribbon opens them: a click into the
// field and the amount typed replace what it showed.
#include "core/banco/banco.h"
#include "core/base/sessao.h"
#include "core/ui/telas.h"
#include "programa.h"
#include "support/ambienteteste.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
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

private:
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
    QTest::newRow("despesas") << "TFormDesp" << "edtValor" << "btnNovo" << "" << "";
    QTest::newRow("vales") << "TFormDebCreFunc" << "edValor" << "" << "" << "";
    QTest::newRow("abertura do caixa") << "TFormAbrFec" << "edValor" << "" << ""
                                       << "UPDATE CONTCAIXA SET CAIXA = 0";
    QTest::newRow("contas a pagar, valor") << "TFormCadDupX" << "edValor" << "btnNovo" << "" << "";
    QTest::newRow("contas a pagar, juros") << "TFormCadDupX" << "edJuros" << "btnNovo" << "" << "";
    QTest::newRow("produtos, preco") << "TFormProd" << "edPrecoVenda" << "" << "" << "";
    QTest::newRow("produtos, custo") << "TFormProd" << "edCusto" << "" << "" << "";
    QTest::newRow("profissionais, salario") << "TFormVendedor" << "edSalario" << "" << ""
                                            << "UPDATE VENDEDOR SET SALARIO = 0";
    QTest::newRow("composicoes") << "TfrmComposicoes" << "edValor" << "" << "" << "";
    QTest::newRow("movimento de estoque") << "TFormMovEst" << "edValorVenda" << "" << "SH01" << "";
}

void TestCamposDinheiro::cliqueEDigitacao()
{
    QFETCH(QString, tela);
    QFETCH(QString, campo);
    QFETCH(QString, botao);
    QFETCH(QString, codigo);
    QFETCH(QString, antes);
    if (!antes.isEmpty())
        Executar(antes);
    QString mostrado;
    QString digitado;
    bool aberta = false;
    FAmbiente->Dialogos->Depois([&](QDialog& d) {
        if (d.metaObject()->className() != tela)
            return int(QDialog::Rejected);
        aberta = true;
        [&] {
            PassosDialogos::Mostrar(d);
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
            mostrado = e->text();
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClicks(e, QStringLiteral("23,50"));
            digitado = e->text();
        }();
        return int(QDialog::Rejected);
    });
    QVERIFY(AbrirTela(tela, nullptr));
    QVERIFY(aberta);
    QVERIFY2(!mostrado.isEmpty() && mostrado != QLatin1String("23,50"), qPrintable(mostrado));
    QCOMPARE(digitado, QStringLiteral("23,50"));
}

QTEST_MAIN(TestCamposDinheiro)
#include "test_campos_dinheiro.moc"
