// Rounded masks follow the size a control is shown with: a card rounded
// while it still has its default size must not clip the fields laid out in
// it afterwards. The offscreen platform draws no masks, but it keeps them, so
// the masks are compared with the controls' geometry here; the real-display
// test sees the same on a real X server.
#include "core/ui/biblioteca.h"
#include "core/acesso/formacessos.h"
#include "core/ui/mensagem.h"
#include "support/ambienteteste.h"
#include "support/inspecaotela.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class TestMascaras : public QObject
{
    Q_OBJECT
private slots:
    void mascaraSegueOTamanho();
    void formaArredondadaAssumeAMascara();
    void autorizacaoMostraCamposEBotoes();
    void mensagemMostraTextoEBotoes();
};

void TestMascaras::mascaraSegueOTamanho()
{
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* card = new QFrame(&janela);
    auto* campo = new QLineEdit(card);
    auto* l = new QVBoxLayout(card);
    l->addWidget(campo);
    layout->addWidget(card);
    ArredondarJanela(card, 18); // still 100 x 30 here
    janela.resize(529, 320);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QVERIFY(card->width() > 100);
    QCOMPARE(card->mask().boundingRect(), card->rect());
    QVERIFY(InspecaoTela::ProblemasGeometria(&janela).isEmpty());
    janela.resize(700, 400);
    QCoreApplication::processEvents();
    QCOMPARE(card->mask().boundingRect(), card->rect());
    // Calling again on the same control keeps one follower.
    ArredondarJanela(card, 10);
    QCOMPARE(card->findChildren<QObject*>(QStringLiteral("MascaraJanela"), Qt::FindDirectChildrenOnly).size(), 1);
}

void TestMascaras::formaArredondadaAssumeAMascara()
{
    QWidget janela;
    janela.resize(300, 200);
    ArredondarJanela(&janela, 18);
    ArredondarForm(&janela, 20, true, 1, 0);
    QVERIFY(janela.findChildren<QObject*>(QStringLiteral("MascaraJanela"), Qt::FindDirectChildrenOnly).isEmpty());
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.resize(400, 250);
    QCoreApplication::processEvents();
    // The rounding component's region (one pixel past the size, as the
    // Windows rounded-rectangle region).
    QCOMPARE(janela.mask().boundingRect(), QRect(0, 0, 401, 251));
}

void TestMascaras::autorizacaoMostraCamposEBotoes()
{
    AmbienteTeste ambiente;
    TFormAcessos f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.pnlCard->mask().boundingRect(), f.pnlCard->rect());
    const QStringList problemas = InspecaoTela::ProblemasGeometria(&f);
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
    // The fields and buttons are among the controls checked.
    const QList<QWidget*> controles = InspecaoTela::Controles(&f);
    for (QWidget* w : QList<QWidget*>{f.EditNome, f.EditSenha, f.btnAutorizar, f.btnCancelar})
        QVERIFY(controles.contains(w));
}

void TestMascaras::mensagemMostraTextoEBotoes()
{
    AmbienteTeste ambiente;
    TFormMensagem f(QStringLiteral("ATENÇÃO"), QStringLiteral("Caixa fechado. Abra o caixa primeiro."), QStringLiteral("2"),
                    QStringLiteral("1"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QStringList problemas = InspecaoTela::ProblemasGeometria(&f);
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestMascaras)
#include "test_mascaras.moc"
