// The money field: entered with a click, Tab, Shift+Tab, by the screen
// moving the focus or with its window, its whole text is selected, so the
// amount typed replaces the "0,00" shown, also after a first click into it;
// a further click places the cursor as usual.
// A plain edit, for contrast, keeps the text and the cursor where clicked.
#include "core/ui/edicao.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

class TestEdicao : public QObject
{
    Q_OBJECT
private slots:
    void digitadoSubstituiOValor_data();
    void digitadoSubstituiOValor();
    void segundoCliquePosicionaOCursor();
    void arrastoSelecionaParte();
    void campoComumNaoSeleciona();
};

namespace {

// A window with an edit before and after the money field.
struct Janela {
    QWidget janela;
    QLineEdit* antes;
    QLineEdit* valor;
    QLineEdit* depois;

    explicit Janela(bool dinheiro = true)
    {
        auto* l = new QVBoxLayout(&janela);
        antes = new QLineEdit(&janela);
        valor = new QLineEdit(QStringLiteral("0,00"), &janela);
        valor->setAlignment(Qt::AlignRight);
        depois = new QLineEdit(&janela);
        l->addWidget(antes);
        l->addWidget(valor);
        l->addWidget(depois);
        if (dinheiro)
            CampoDinheiro(valor);
        janela.resize(300, 120);
        janela.show();
        janela.activateWindow();
    }
};

} // namespace

void TestEdicao::digitadoSubstituiOValor_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("clique") << "clique" << "0,00";
    QTest::newRow("clique sobre um valor") << "clique" << "1.234,56";
    QTest::newRow("tab") << "tab" << "0,00";
    QTest::newRow("shift+tab") << "voltar" << "0,00";
    QTest::newRow("foco pela tela") << "programa" << "0,00";
    QTest::newRow("janela aberta com o foco nele") << "janela" << "0,00";
}

void TestEdicao::digitadoSubstituiOValor()
{
    QFETCH(QString, entrada);
    QFETCH(QString, mostrado);
    Janela j;
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.valor->setText(mostrado);
    if (entrada == QLatin1String("janela")) {
        // The screen puts the focus in the field before its window shows.
        Janela outra;
        QVERIFY(QTest::qWaitForWindowActive(&outra.janela));
        j.janela.activateWindow();
        j.valor->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&j.janela));
        // A click into it then still replaces.
        QCOMPARE(j.valor->selectedText(), mostrado);
        QTest::mouseClick(j.valor, Qt::LeftButton);
    } else if (entrada == QLatin1String("clique")) {
        j.antes->setFocus();
        QTest::mouseClick(j.valor, Qt::LeftButton);
    } else if (entrada == QLatin1String("tab")) {
        j.antes->setFocus();
        QTest::keyClick(j.antes, Qt::Key_Tab);
    } else if (entrada == QLatin1String("voltar")) {
        j.depois->setFocus();
        QTest::keyClick(j.depois, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        j.antes->setFocus();
        j.valor->setFocus();
    }
    QTRY_COMPARE(QApplication::focusWidget(), j.valor);
    QCOMPARE(j.valor->selectedText(), mostrado);
    QTest::keyClicks(j.valor, QStringLiteral("23,50"));
    QCOMPARE(j.valor->text(), QStringLiteral("23,50"));
}

void TestEdicao::segundoCliquePosicionaOCursor()
{
    Janela j;
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.antes->setFocus();
    QTest::mouseClick(j.valor, Qt::LeftButton);
    QCOMPARE(j.valor->selectedText(), QStringLiteral("0,00"));
    // Already in the field: a click at its right end puts the cursor there.
    QTest::mouseClick(j.valor, Qt::LeftButton, {}, QPoint(j.valor->width() - 4, j.valor->height() / 2));
    QVERIFY(!j.valor->hasSelectedText());
    QTest::keyClicks(j.valor, QStringLiteral("5"));
    QCOMPARE(j.valor->text(), QStringLiteral("0,005"));
}

void TestEdicao::arrastoSelecionaParte()
{
    Janela j;
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.valor->setText(QStringLiteral("1.234,56"));
    // Where the cents begin and where the text ends.
    const auto ponto = [&](int posicao) {
        j.valor->setCursorPosition(posicao);
        return j.valor->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    };
    const QPoint meio = ponto(6);
    const QPoint fim = ponto(8);
    j.antes->setFocus();
    // Entering with a drag over the cents keeps just them.
    QTest::mousePress(j.valor, Qt::LeftButton, {}, meio);
    QMouseEvent arrasto(QEvent::MouseMove, QPointF(fim), j.valor->mapToGlobal(QPointF(fim)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(j.valor, &arrasto);
    QTest::mouseRelease(j.valor, Qt::LeftButton, {}, fim);
    QCOMPARE(j.valor->selectedText(), QStringLiteral("56"));
}

void TestEdicao::campoComumNaoSeleciona()
{
    Janela j(false);
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.antes->setFocus();
    QTest::mouseClick(j.valor, Qt::LeftButton);
    QVERIFY(!j.valor->hasSelectedText());
    QTest::keyClicks(j.valor, QStringLiteral("23,50"));
    QVERIFY(j.valor->text() != QLatin1String("23,50"));
}

QTEST_MAIN(TestEdicao)
#include "test_edicao.moc"
