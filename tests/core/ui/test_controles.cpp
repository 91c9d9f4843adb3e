/*
 * Checks a coloured speed button and a transparent panel mostly by drawing them with grab() and
 * comparing single pixels with the expected colour. Colours are given to the button as integers
 * with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, and the pixels are
 * compared as QColor. The tests set strong, distinct colours so that a pixel tells which state,
 * glyph cell or layer produced it. Glyph tests first ask CalcularLayout() for the rectangles and
 * then look inside them. Each test builds its own widgets, so none depends on the order of the
 * others.
 */
#include "core/ui/biblioteca.h"
#include "core/ui/controles.h"

#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {

// Counts the paint events a widget receives.
class ContadorPinturas : public QObject
{
public:
    // Watches from outside, so the button needs no change to be counted. Qt drops the filter by
    // itself when this object is destroyed.
    explicit ContadorPinturas(QWidget* w) { w->installEventFilter(this); }
    int pinturas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++pinturas;
        // Returning false lets the event go on to the widget; returning true would keep it from
        // painting.
        return false;
    }
};

// A glyph strip of square cells of solid colours; its bottom-left pixel is
// magenta, the transparent colour of a glyph without alpha.
QPixmap Faixa(const QList<QColor>& cores, int lado)
{
    // RGB32 carries no alpha, which is what makes the magenta key apply. Three colours with a side
    // of 16 give a 48 by 16 strip, where cell 1 covers columns 16 to 31.
    QImage imagem(lado * cores.size(), lado, QImage::Format_RGB32);
    for (int i = 0; i < cores.size(); ++i)
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x)
                imagem.setPixelColor(i * lado + x, y, cores.at(i));
    // Set after the cells are filled, or the fill would cover it. Only this one pixel differs, so
    // the centre of a cell keeps its plain colour.
    imagem.setPixelColor(0, lado - 1, Qt::magenta);
    return QPixmap::fromImage(imagem);
}

// grab() renders the widget anew on each call, even if it was never shown, so the pixel reflects
// the state at that moment.
QColor Pixel(QWidget* w, const QPoint& p) { return w->grab().toImage().pixelColor(p); }

// The bounds are inclusive because QRect::right() and bottom() are the last column and row inside.
// The match is exact, so blended edge pixels do not count. The area must lie within the image.
bool TemCor(const QImage& imagem, const QRect& area, const QColor& cor)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (imagem.pixelColor(x, y) == cor)
                return true;
    return false;
}

} // namespace

class TestControles : public QObject
{
    Q_OBJECT

private slots:
    void padroes();
    void propriedadeSoRepintaQuandoMuda_data();
    void propriedadeSoRepintaQuandoMuda();
    void raioNegativoViraZero();
    void coresPorEstado();
    void desabilitadoUsaSombra();
    void bordaESemBorda();
    void cantosArredondadosOuRetos();
    void celulaDoGlifo_data();
    void celulaDoGlifo();
    void glifoSemAlfaTransparente();
    void posicaoDoGlifo_data();
    void posicaoDoGlifo();
    void corDaLegenda();
    void painelTransparente();
};

// In hexadecimal the plain numbers read 0xE6F3FF (hot), 0xFFD4A3 (down) and 0x808080 (border).
// With red in the lowest byte, these are a pale orange, a light blue and a middle grey.
void TestControles::padroes()
{
    TSpeedButtonColor1 b;
    QCOMPARE(b.BackColor(), CorFaceBotao);
    QCOMPARE(b.BackColorHot(), 15135743);
    QCOMPARE(b.BackColorDown(), 16766115);
    QCOMPARE(b.TextColor(), CorTextoBotao);
    QCOMPARE(b.BorderColor(), 8421504);
    QCOMPARE(b.BorderWidth(), 1);
    QCOMPARE(b.CornerRadius(), 10);
    QVERIFY(!b.Hot());
    QVERIFY(!b.Pressed());
    // The value must also be reachable by property name, the way the repaint test below sets it.
    QCOMPARE(b.property("CornerRadius").toInt(), 10);
    QCOMPARE(b.CorFundoAtual(), CorFaceBotao);
}

// Each new value differs from its default, for example 3 against a border width of 1 and 4 against
// a radius of 10; an equal value would rightly cause no repaint.
void TestControles::propriedadeSoRepintaQuandoMuda_data()
{
    QTest::addColumn<QByteArray>("propriedade");
    QTest::addColumn<int>("novo");
    QTest::newRow("BackColor") << QByteArray("BackColor") << 255;
    QTest::newRow("BackColorHot") << QByteArray("BackColorHot") << 255;
    QTest::newRow("BackColorDown") << QByteArray("BackColorDown") << 255;
    QTest::newRow("TextColor") << QByteArray("TextColor") << 255;
    QTest::newRow("BorderColor") << QByteArray("BorderColor") << 255;
    QTest::newRow("BorderWidth") << QByteArray("BorderWidth") << 3;
    QTest::newRow("CornerRadius") << QByteArray("CornerRadius") << 4;
}

void TestControles::propriedadeSoRepintaQuandoMuda()
{
    QFETCH(QByteArray, propriedade);
    QFETCH(int, novo);
    QWidget janela;
    janela.resize(200, 80);
    auto* b = new TSpeedButtonColor1(&janela);
    b->setGeometry(10, 10, 120, 40);
    // A hidden widget gets no paint events, so the window has to be exposed before anything can be
    // counted.
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // Delivers the paints left over from showing the window, so that the counter starts from a
    // quiet state.
    QCoreApplication::processEvents();

    ContadorPinturas contador(b);
    const int atual = b->property(propriedade.constData()).toInt();
    // setProperty() returns true only for a declared property, so a misspelt name fails here
    // instead of creating a dynamic one.
    QVERIFY(b->setProperty(propriedade.constData(), atual));
    // A repaint is requested now but arrives through the event loop; without this call the zero
    // below would prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(contador.pinturas, 0);

    QVERIFY(b->setProperty(propriedade.constData(), novo));
    QCOMPARE(b->property(propriedade.constData()).toInt(), novo);
    // Keeps the event loop running until the paint arrives or the time limit is reached.
    QTRY_VERIFY(contador.pinturas > 0);
}

void TestControles::raioNegativoViraZero()
{
    TSpeedButtonColor1 b;
    b.SetCornerRadius(-5);
    QCOMPARE(b.CornerRadius(), 0);
}

// Walks the button through its states and back: red at rest, green under the mouse, blue while
// pressed. Pressed wins over hot, and releasing returns to green because the mouse is still over
// the button.
void TestControles::coresPorEstado()
{
    TSpeedButtonColor1 b;
    b.resize(100, 40);
    b.SetBorderWidth(0);
    b.SetBackColor(0x0000FF);     // red
    b.SetBackColorHot(0x00FF00);  // lime
    b.SetBackColorDown(0xFF0000); // blue
    const QPoint centro(50, 20);
    QCOMPARE(Pixel(&b, centro), QColor(Qt::red));

    // The event is sent by hand, so the result does not depend on where the real cursor is.
    QEnterEvent entrada(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&b, &entrada);
    QVERIFY(b.Hot());
    QCOMPARE(Pixel(&b, centro), QColor(Qt::green));

    QTest::mousePress(&b, Qt::LeftButton, {}, centro);
    QVERIFY(b.Pressed());
    QCOMPARE(Pixel(&b, centro), QColor(Qt::blue));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, centro);
    QVERIFY(!b.Pressed());
    QCOMPARE(Pixel(&b, centro), QColor(Qt::green));

    // Another mouse button only does the button's own work.
    QTest::mousePress(&b, Qt::RightButton, {}, centro);
    QVERIFY(!b.Pressed());
    QTest::mouseRelease(&b, Qt::RightButton, {}, centro);

    QEvent saida(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &saida);
    QVERIFY(!b.Hot());
    QCOMPARE(Pixel(&b, centro), QColor(Qt::red));

    // Held down (checked) uses the pressed colour.
    b.setCheckable(true);
    // The mouse has left and no button is held, so only the checked state can give this colour.
    b.setChecked(true);
    QCOMPARE(Pixel(&b, centro), QColor(Qt::blue));
}

// The button is checked as well as disabled, to show that the disabled colour wins over the
// pressed one.
void TestControles::desabilitadoUsaSombra()
{
    TSpeedButtonColor1 b;
    b.resize(100, 40);
    b.SetBorderWidth(0);
    b.SetBackColor(0x0000FF);
    b.SetBackColorHot(0x00FF00);
    b.SetBackColorDown(0xFF0000);
    b.setCheckable(true);
    b.setChecked(true);
    b.setEnabled(false);
    QCOMPARE(b.CorFundoAtual(), CorSombraBotao);
    QCOMPARE(Pixel(&b, QPoint(50, 20)), CorParaQColor(CorSombraBotao));
}

void TestControles::bordaESemBorda()
{
    TSpeedButtonColor1 b;
    b.resize(100, 40);
    b.SetBackColor(0x0000FF);
    b.SetBorderColor(0xFF0000);
    b.SetBorderWidth(1);
    // Halfway along the top edge, away from the rounded corners, row 0 belongs to the border and
    // row 20 to the fill.
    QCOMPARE(Pixel(&b, QPoint(50, 0)), QColor(Qt::blue));
    QCOMPARE(Pixel(&b, QPoint(50, 20)), QColor(Qt::red));
    b.SetBorderWidth(0);
    QCOMPARE(Pixel(&b, QPoint(50, 0)), QColor(Qt::red));
    // Searches the whole button, since a width of 0 must leave no trace of the border colour, not
    // even at the corners.
    QVERIFY(!TemCor(b.grab().toImage(), b.rect(), QColor(Qt::blue)));
}

// With the default radius of 10 the pixel at 0,0 lies outside the rounded shape and keeps what is
// behind it; with radius 0 the fill reaches it.
void TestControles::cantosArredondadosOuRetos()
{
    TSpeedButtonColor1 b;
    b.resize(100, 40);
    b.SetBorderWidth(0);
    b.SetBackColor(0x00FF00);
    QVERIFY(Pixel(&b, QPoint(0, 0)) != QColor(Qt::green));
    b.SetCornerRadius(0);
    QCOMPARE(Pixel(&b, QPoint(0, 0)), QColor(Qt::green));
}

// Cell 0 is normal, 1 disabled and 2 pressed, limited to the last cell the strip has. Pressed with
// two cells thus falls back from 2 to 1, and a single cell serves every state.
void TestControles::celulaDoGlifo_data()
{
    QTest::addColumn<int>("celulas");
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<bool>("baixado");
    QTest::addColumn<int>("celula");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("duas celulas normal") << 2 << true << false << 0 << QColor(Qt::red);
    QTest::newRow("duas celulas desabilitado") << 2 << false << false << 1 << QColor(Qt::green);
    QTest::newRow("duas celulas baixado (sem terceira)") << 2 << true << true << 1 << QColor(Qt::green);
    QTest::newRow("tres celulas baixado") << 3 << true << true << 2 << QColor(Qt::blue);
    QTest::newRow("uma celula desabilitado") << 1 << false << false << 0 << QColor(Qt::red);
    QTest::newRow("uma celula baixado") << 1 << true << true << 0 << QColor(Qt::red);
}

void TestControles::celulaDoGlifo()
{
    QFETCH(int, celulas);
    QFETCH(bool, habilitado);
    QFETCH(bool, baixado);
    QFETCH(int, celula);
    QFETCH(QColor, cor);
    const QList<QColor> cores{Qt::red, Qt::green, Qt::blue};
    TSpeedButtonColor1 b;
    b.resize(120, 40);
    b.SetBorderWidth(0);
    b.SetBackColor(CorBranca);
    // White for both the normal and the pressed background, so that red, green or blue can come
    // only from the glyph.
    b.SetBackColorDown(CorBranca);
    // mid() keeps the first colours: two cells give a red and green strip of 32 by 16.
    b.SetGlyph(Faixa(cores.mid(0, celulas), 16));
    b.SetNumGlyphs(celulas);
    b.setCheckable(true);
    b.setChecked(baixado);
    b.setEnabled(habilitado);
    QCOMPARE(b.CelulaGlifo(), celula);
    QRect glifo, texto;
    b.CalcularLayout(glifo, texto);
    // The layout must reserve one cell, not the whole strip, whatever the number of cells.
    QCOMPARE(glifo.size(), QSize(16, 16));
    QCOMPARE(Pixel(&b, glifo.center()), cor);
}

// Without alpha, the bottom-left pixel names the transparent colour, and every pixel of that
// colour lets the background through, such as the one at 3,3.
void TestControles::glifoSemAlfaTransparente()
{
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    imagem.setPixelColor(0, 7, Qt::magenta); // the transparent colour
    imagem.setPixelColor(3, 3, Qt::magenta);
    TSpeedButtonColor1 b;
    b.resize(100, 40);
    b.SetBorderWidth(0);
    b.SetBackColor(0x00FF00);
    b.SetGlyph(QPixmap::fromImage(imagem));
    QRect glifo, texto;
    b.CalcularLayout(glifo, texto);
    QCOMPARE(Pixel(&b, glifo.topLeft() + QPoint(3, 3)), QColor(Qt::green));
    QCOMPARE(Pixel(&b, glifo.topLeft() + QPoint(4, 4)), QColor(Qt::blue));

    // A glyph with alpha keeps its own transparency; its bottom-left colour
    // is drawn.
    QImage alfa(8, 8, QImage::Format_ARGB32);
    alfa.fill(Qt::blue);
    alfa.setPixelColor(0, 7, Qt::magenta);
    alfa.setPixelColor(3, 3, Qt::transparent);
    b.SetGlyph(QPixmap::fromImage(alfa));
    // The earlier rectangle still holds because the new glyph is also 8 by 8.
    QCOMPARE(Pixel(&b, glifo.topLeft() + QPoint(3, 3)), QColor(Qt::green));
    QCOMPARE(Pixel(&b, glifo.topLeft() + QPoint(0, 7)), QColor(Qt::magenta));
}

void TestControles::posicaoDoGlifo_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("esquerda") << int(TSpeedButtonColor1::GlifoEsquerda);
    QTest::newRow("direita") << int(TSpeedButtonColor1::GlifoDireita);
    QTest::newRow("topo") << int(TSpeedButtonColor1::GlifoTopo);
    QTest::newRow("base") << int(TSpeedButtonColor1::GlifoBase);
}

// With a margin set, the first item sits at the start of the inner area and the second follows
// after the spacing. At 96 dpi with the glyph on the left, the inset of 6 plus the margin of 2
// puts it at column 8; being 16 wide it ends at 23, and the text starts at 23 + 1 + 5 = 29.
void TestControles::posicaoDoGlifo()
{
    QFETCH(int, layout);
    TSpeedButtonColor1 b;
    b.resize(160, 90);
    b.setText("Salvar");
    b.SetGlyph(Faixa({Qt::red}, 16));
    b.SetLayout(static_cast<TSpeedButtonColor1::TLayoutGlifo>(layout));
    b.SetMargin(2);
    b.SetSpacing(5);
    // The three distances are given for 96 dpi and rounded one by one after scaling; at 120 dpi
    // they become 8, 3 and 6.
    const double escala = b.logicalDpiX() / 96.0;
    const int recuo = qRound(6 * escala);
    const int margem = qRound(2 * escala);
    const int espaco = qRound(5 * escala);
    const QRect interno = b.rect().adjusted(recuo, recuo, -recuo, -recuo);
    QRect glifo, texto;
    b.CalcularLayout(glifo, texto);
    QVERIFY(!glifo.isEmpty());
    QVERIFY(!texto.isEmpty());
    switch (layout) {
    case TSpeedButtonColor1::GlifoEsquerda:
        QCOMPARE(glifo.left(), interno.left() + margem);
        // right() is the last column inside the rectangle, hence the 1 added before the spacing.
        QCOMPARE(texto.left(), glifo.right() + 1 + espaco);
        // One pixel of tolerance, because centring an odd height against an even one cannot be
        // exact.
        QVERIFY(qAbs(glifo.center().y() - texto.center().y()) <= 1);
        break;
    // The pair still starts at the left edge: the text takes the margin and the glyph comes after
    // it, instead of being pushed to the right edge.
    case TSpeedButtonColor1::GlifoDireita:
        QCOMPARE(texto.left(), interno.left() + margem);
        QCOMPARE(glifo.left(), texto.right() + 1 + espaco);
        QVERIFY(qAbs(glifo.center().y() - texto.center().y()) <= 1);
        break;
    case TSpeedButtonColor1::GlifoTopo:
        QCOMPARE(glifo.top(), interno.top() + margem);
        QCOMPARE(texto.top(), glifo.bottom() + 1 + espaco);
        QVERIFY(qAbs(glifo.center().x() - interno.center().x()) <= 1);
        QVERIFY(qAbs(texto.center().x() - interno.center().x()) <= 1);
        break;
    case TSpeedButtonColor1::GlifoBase:
        QCOMPARE(texto.top(), interno.top() + margem);
        QCOMPARE(glifo.top(), texto.bottom() + 1 + espaco);
        QVERIFY(qAbs(glifo.center().x() - interno.center().x()) <= 1);
        break;
    }
    // Drawn where the layout says.
    QCOMPARE(Pixel(&b, glifo.center()), QColor(Qt::red));
}

void TestControles::corDaLegenda()
{
    TSpeedButtonColor1 b;
    b.resize(200, 60);
    QFont fonte = b.font();
    // Large bold letters have strokes wide enough to hold pixels of the pure colour; smoothing
    // would blend thin ones and the exact search would miss them.
    fonte.setPixelSize(30);
    fonte.setBold(true);
    b.setFont(fonte);
    b.setText("MMM");
    b.SetBorderWidth(0);
    b.SetBackColor(0x00FF00);
    b.SetTextColor(0x0000FF); // red
    QRect glifo, texto;
    b.CalcularLayout(glifo, texto);
    QVERIFY(TemCor(b.grab().toImage(), texto, QColor(Qt::red)));
    b.setEnabled(false);
    const QImage desabilitado = b.grab().toImage();
    // A disabled caption must drop its own colour entirely and use the highlight colour instead.
    QVERIFY(!TemCor(desabilitado, texto, QColor(Qt::red)));
    QVERIFY(TemCor(desabilitado, texto, CorParaQColor(CorRealceBotao)));
}

void TestControles::painelTransparente()
{
    QWidget pai;
    QPalette p = pai.palette();
    p.setColor(QPalette::Window, Qt::red);
    pai.setPalette(p);
    // The parent has to paint its own red, or there would be nothing to see through the panel.
    pai.setAutoFillBackground(true);
    pai.resize(200, 100);
    auto* painel = new TTransparentPanel(&pai);
    painel->setGeometry(20, 20, 160, 60);
    auto* rotulo = new QLabel(painel);
    QPalette pr = rotulo->palette();
    pr.setColor(QPalette::Window, Qt::blue);
    rotulo->setPalette(pr);
    rotulo->setAutoFillBackground(true);
    // Relative to the panel, so in the parent it covers 20,20 to 39,39. The point 25,25 tested
    // below falls on it, while 100,60 is inside the panel but clear of the label.
    rotulo->setGeometry(0, 0, 20, 20);
    pai.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pai));

    QCOMPARE(painel->frameShape(), QFrame::NoFrame);
    QVERIFY(!painel->autoFillBackground());
    const QImage imagem = pai.grab().toImage();
    QCOMPARE(imagem.pixelColor(100, 60), QColor(Qt::red)); // the parent shows through
    QCOMPARE(imagem.pixelColor(25, 25), QColor(Qt::blue)); // the panel's child is drawn
}

QTEST_MAIN(TestControles)
#include "test_controles.moc"
