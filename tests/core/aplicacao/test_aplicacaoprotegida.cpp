// The one place where a failure that a screen's handler did not catch ends
// up: clicks, keys, timers and queued calls that throw are shown in an error
// box and the program goes on; a failure raised while such a box is on
// screen waits for it instead of opening one box over the other.
#include "core/base/erros.h"
#include "support/ambienteteste.h"
#include "support/aplicacaoteste.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

// A screen whose handlers fail as told.
class TelaQueFalha : public QDialog
{
public:
    TelaQueFalha()
    {
        auto* layout = new QVBoxLayout(this);
        botao = new QPushButton(QStringLiteral("Salvar"), this);
        edit = new QLineEdit(this);
        layout->addWidget(botao);
        layout->addWidget(edit);
        connect(botao, &QPushButton::clicked, this, [this] {
            ++cliques;
            Falhar();
        });
        // A preview that follows each key.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& texto) {
            if (texto.size() >= 2)
                Falhar();
        });
    }

    void Falhar()
    {
        if (tipo == QLatin1String("sistema"))
            throw ErroSistema(QStringLiteral("Valor fora do limite permitido."));
        if (tipo == QLatin1String("padrao"))
            throw std::runtime_error("falha da biblioteca");
        throw 42;
    }

    QString tipo = QStringLiteral("sistema");
    QPushButton* botao = nullptr;
    QLineEdit* edit = nullptr;
    int cliques = 0;
};

} // namespace

class TestAplicacaoProtegida : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void falhaMostradaEProgramaSegue_data();
    void falhaMostradaEProgramaSegue();
    void falhaDuranteACaixaEsperaPorEla();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
};

void TestAplicacaoProtegida::init()
{
    QVERIFY(dynamic_cast<AplicacaoProtegida*>(QCoreApplication::instance()));
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(), QString(), BaseTeste::Nenhuma);
}

void TestAplicacaoProtegida::cleanup() { FAmbiente.reset(); }

void TestAplicacaoProtegida::falhaMostradaEProgramaSegue_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("falha do programa") << "sistema" << "Valor fora do limite permitido.";
    QTest::newRow("excecao da biblioteca") << "padrao" << "falha da biblioteca";
    QTest::newRow("excecao desconhecida") << "outra" << "Erro inesperado.";
}

void TestAplicacaoProtegida::falhaMostradaEProgramaSegue()
{
    QFETCH(QString, tipo);
    QFETCH(QString, texto);
    TelaQueFalha tela;
    tela.tipo = tipo;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));

    // A click, twice: each failure is shown, the button still works.
    QTest::mouseClick(tela.botao, Qt::LeftButton);
    QTest::mouseClick(tela.botao, Qt::LeftButton);
    QCOMPARE(tela.cliques, 2);
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList(2, texto));
    QCOMPARE(FAmbiente->Dialogos->Registros().last().titulo, QStringLiteral("Erro"));
    QVERIFY(!tela.botao->isDown());

    // Keys typed into a preview that fails: every key reaches the edit.
    FAmbiente->Dialogos->Limpar();
    QTest::keyClicks(tela.edit, QStringLiteral("1000"));
    QCOMPARE(tela.edit->text(), QStringLiteral("1000"));
    QCOMPARE(FAmbiente->Dialogos->Textos(), QStringList(3, texto));

    // A timer's and a queued call's failures too.
    FAmbiente->Dialogos->Limpar();
    QTimer::singleShot(0, &tela, [&tela] { tela.Falhar(); });
    QMetaObject::invokeMethod(&tela, [&tela] { tela.Falhar(); }, Qt::QueuedConnection);
    QTRY_COMPARE(FAmbiente->Dialogos->Textos(), QStringList(2, texto));
    QVERIFY(tela.isVisible());
}

void TestAplicacaoProtegida::falhaDuranteACaixaEsperaPorEla()
{
    TelaQueFalha tela;
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // While the first box is up, an event of the screen fails again (the
    // same failure and another one): they are shown after it, each once.
    int caixas = 0;
    RegistroDialogos::Passo durante = [&](QDialog&) {
        ++caixas;
        if (caixas == 1) {
            QTest::mouseClick(tela.botao, Qt::LeftButton);
            tela.tipo = QStringLiteral("padrao");
            QTest::mouseClick(tela.botao, Qt::LeftButton);
            QTest::mouseClick(tela.botao, Qt::LeftButton);
        }
        return int(QMessageBox::Ok);
    };
    for (int i = 0; i < 4; ++i)
        FAmbiente->Dialogos->Depois(durante);
    QTest::mouseClick(tela.botao, Qt::LeftButton);
    QCOMPARE(FAmbiente->Dialogos->Textos(),
             (QStringList{QStringLiteral("Valor fora do limite permitido."), QStringLiteral("falha da biblioteca")}));
    QCOMPARE(tela.cliques, 4);
}

QTEST_MAIN_PROTEGIDO(TestAplicacaoProtegida)
#include "test_aplicacaoprotegida.moc"
