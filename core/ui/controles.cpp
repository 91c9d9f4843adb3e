/*
 * Draws a flat button entirely by hand, and a panel that draws nothing. Setters store a value and
 * ask for a repaint; mouse events do the same with the hot and pressed flags before handing the
 * event to the base class, which still does the clicking and checking. Painting then derives
 * everything afresh from that state: background colour, the rectangles of glyph and caption, and
 * the cell of the glyph strip to copy.
 */
#include "core/ui/controles.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

// ---------------------------------------------------------------- TSpeedButtonColor1

TSpeedButtonColor1::TSpeedButtonColor1(QWidget* AOwner)
    : QAbstractButton(AOwner)
{
    // Flat and opaque: the whole rectangle is painted by the button.
    setAttribute(Qt::WA_Hover, true);
    // The rounded corners leave pixels unpainted, so Qt has to keep drawing the parent behind
    // them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
}

// Stores an integer property and schedules a repaint; an equal value costs nothing.
void TSpeedButtonColor1::Alterar(int& campo, int valor)
{
    if (campo == valor)
        return;
    campo = valor;
    update();
}

void TSpeedButtonColor1::SetBackColor(int valor) { Alterar(FBackColor, valor); }
void TSpeedButtonColor1::SetBackColorHot(int valor) { Alterar(FBackColorHot, valor); }
void TSpeedButtonColor1::SetBackColorDown(int valor) { Alterar(FBackColorDown, valor); }
void TSpeedButtonColor1::SetTextColor(int valor) { Alterar(FTextColor, valor); }
void TSpeedButtonColor1::SetBorderColor(int valor) { Alterar(FBorderColor, valor); }
void TSpeedButtonColor1::SetBorderWidth(int valor) { Alterar(FBorderWidth, valor); }
// Clamped before the comparison, so -5 on a radius of 0 repaints nothing.
void TSpeedButtonColor1::SetCornerRadius(int valor) { Alterar(FCornerRadius, qMax(0, valor)); }

// Keeps two pixmaps: the one given, which the layout measures, and the masked one, which is
// painted.
void TSpeedButtonColor1::SetGlyph(const QPixmap& glifo)
{
    FGlyph = glifo;
    FGlyphDesenho = glifo;
    // A glyph without alpha is drawn transparently: its bottom-left colour
    // is the transparent colour.
    if (!glifo.isNull() && !glifo.hasAlphaChannel()) {
        const QImage imagem = glifo.toImage();
        const QColor transparente = imagem.pixelColor(0, imagem.height() - 1);
        // The colour found in the first cell's corner is masked out of the whole strip, including
        // pixels inside the drawing that happen to match it.
        FGlyphDesenho.setMask(glifo.createMaskFromColor(transparente, Qt::MaskInColor));
    }
    updateGeometry();
    update();
}

void TSpeedButtonColor1::SetNumGlyphs(int quantidade)
{
    // Out-of-range counts are clamped, 0 to 1 and 9 to 4, so the divisions by the count stay
    // valid.
    quantidade = qBound(1, quantidade, 4);
    if (quantidade == FNumGlyphs)
        return;
    FNumGlyphs = quantidade;
    updateGeometry();
    update();
}

void TSpeedButtonColor1::SetLayout(TLayoutGlifo layout)
{
    if (layout == FLayout)
        return;
    FLayout = layout;
    update();
}

void TSpeedButtonColor1::SetMargin(int valor) { Alterar(FMargin, valor); }
void TSpeedButtonColor1::SetSpacing(int valor) { Alterar(FSpacing, valor); }

// Factor from 96 dpi pixels to the widget's own: 1.0 at 96 dpi, 1.5 at 144.
double TSpeedButtonColor1::Escala() const { return logicalDpiX() / 96.0; }

// The first matching state wins: disabled, pressed or checked, hot, normal. A disabled button that
// is checked therefore gets the shadow colour.
int TSpeedButtonColor1::CorFundoAtual() const
{
    if (!isEnabled())
        return CorSombraBotao;
    // isDown() turns false when the mouse is dragged off the button, but FPressed holds until the
    // left button is released, so the pressed colour stays meanwhile.
    if (FPressed || isDown() || isChecked())
        return FBackColorDown;
    if (FHot)
        return FBackColorHot;
    return FBackColor;
}

int TSpeedButtonColor1::CelulaGlifo() const
{
    int celula = 0;
    if (!isEnabled())
        celula = 1;
    else if (FPressed || isDown() || isChecked())
        celula = 2;
    // A strip with fewer cells falls back to its last one: pressed asks for cell 2, gets 1 from
    // two cells and 0 from a single one.
    return qMin(celula, qMax(1, FNumGlyphs) - 1);
}

QPixmap TSpeedButtonColor1::Celula() const
{
    if (FGlyphDesenho.isNull())
        return QPixmap();
    const int quantidade = qMax(1, FNumGlyphs);
    // Integer division: a 50-pixel strip of 3 cells gives cells of 16 and leaves 2 columns unused;
    // a strip narrower than its count gives 0 and no glyph.
    const int largura = FGlyphDesenho.width() / quantidade;
    if (largura <= 0)
        return QPixmap();
    if (quantidade == 1)
        return FGlyphDesenho;
    return FGlyphDesenho.copy(CelulaGlifo() * largura, 0, largura, FGlyphDesenho.height());
}

// Places glyph and caption one after the other from the left or top edge, centring them only
// across that direction. A missing one gets an empty rectangle, which paintEvent skips. At 96 dpi
// a 100 x 30 button has an inner area of 88 x 18; with the defaults a 16 x 16 glyph goes to (6, 7)
// and the caption starts at x = 26.
void TSpeedButtonColor1::CalcularLayout(QRect& retGlifo, QRect& retTexto) const
{
    const double escala = Escala();
    const int recuo = qRound(6 * escala);
    const QRect interno = rect().adjusted(recuo, recuo, -recuo, -recuo);
    // A negative margin, such as the default -1, counts as 0.
    const int margem = qRound(qMax(0, FMargin) * escala);
    const int espaco = qRound(qMax(0, FSpacing) * escala);

    const int quantidade = qMax(1, FNumGlyphs);
    QSize glifo;
    if (!FGlyph.isNull() && FGlyph.width() / quantidade > 0)
        glifo = QSize(FGlyph.width() / quantidade, FGlyph.height());
    const bool temGlifo = glifo.isValid() && !glifo.isEmpty();

    const QFontMetrics fm(font());
    int larguraDisponivel = interno.width();
    // A glyph beside the caption narrows the wrapping width, here 88 - (0 + 16 + 4) = 68; above or
    // below it, the caption keeps the full 88.
    if (temGlifo && (FLayout == GlifoEsquerda || FLayout == GlifoDireita))
        larguraDisponivel -= margem + glifo.width() + espaco;
    QSize texto;
    // The huge height lets the text wrap freely, and the width is held at 1 or more for buttons
    // too small to have an inner area.
    if (!text().isEmpty())
        texto = fm.boundingRect(QRect(0, 0, qMax(1, larguraDisponivel), 100000), Qt::TextWordWrap, text()).size();
    const bool temTexto = !texto.isEmpty();

    retGlifo = QRect();
    retTexto = QRect();
    switch (FLayout) {
    case GlifoEsquerda: {
        int x = interno.left() + margem;
        if (temGlifo) {
            retGlifo = QRect(QPoint(x, interno.top() + (interno.height() - glifo.height()) / 2), glifo);
            // QRect::right() is the last column inside, hence the + 1: 21 + 1 + 4 = 26.
            x = retGlifo.right() + 1 + espaco;
        }
        if (temTexto)
            retTexto = QRect(QPoint(x, interno.top() + (interno.height() - texto.height()) / 2), texto);
        break;
    }
    case GlifoDireita: {
        int x = interno.left() + margem;
        if (temTexto) {
            retTexto = QRect(QPoint(x, interno.top() + (interno.height() - texto.height()) / 2), texto);
            x = retTexto.right() + 1 + espaco;
        }
        if (temGlifo)
            retGlifo = QRect(QPoint(x, interno.top() + (interno.height() - glifo.height()) / 2), glifo);
        break;
    }
    case GlifoTopo: {
        int y = interno.top() + margem;
        if (temGlifo) {
            retGlifo = QRect(QPoint(interno.left() + (interno.width() - glifo.width()) / 2, y), glifo);
            y = retGlifo.bottom() + 1 + espaco;
        }
        if (temTexto)
            retTexto = QRect(QPoint(interno.left() + (interno.width() - texto.width()) / 2, y), texto);
        break;
    }
    case GlifoBase: {
        int y = interno.top() + margem;
        if (temTexto) {
            retTexto = QRect(QPoint(interno.left() + (interno.width() - texto.width()) / 2, y), texto);
            y = retTexto.bottom() + 1 + espaco;
        }
        if (temGlifo)
            retGlifo = QRect(QPoint(interno.left() + (interno.width() - glifo.width()) / 2, y), glifo);
        break;
    }
    }
}

// Measures the caption without word wrap and adds 12 for the two insets of 6 used by
// CalcularLayout. With a caption of 60 x 15, a 16 x 16 glyph on the left and spacing 4, that is 92
// x 28 at 96 dpi.
QSize TSpeedButtonColor1::sizeHint() const
{
    const QFontMetrics fm(font());
    const QSize texto = fm.size(0, text());
    const int quantidade = qMax(1, FNumGlyphs);
    const QSize glifo = FGlyph.isNull() ? QSize(0, 0) : QSize(FGlyph.width() / quantidade, FGlyph.height());
    const int recuo = qRound(12 * Escala());
    if (FLayout == GlifoTopo || FLayout == GlifoBase)
        return QSize(qMax(texto.width(), glifo.width()) + recuo, texto.height() + glifo.height() + FSpacing + recuo);
    return QSize(texto.width() + glifo.width() + FSpacing + recuo, qMax(texto.height(), glifo.height()) + recuo);
}

void TSpeedButtonColor1::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QColor fundo = CorParaQColor(CorFundoAtual());
    const qreal raio = FCornerRadius * Escala();

    // Background: a rounded rectangle outlined in its own colour.
    pintor.setPen(QPen(fundo, 1));
    pintor.setBrush(fundo);
    pintor.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -1, -1), raio, raio);

    // Border.
    if (FBorderWidth > 0) {
        // The pen is centred on its path, so a border 4 wide moves in by 2 to keep its outer half
        // inside the widget.
        const int recuo = FBorderWidth / 2;
        pintor.setPen(QPen(CorParaQColor(FBorderColor), FBorderWidth));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRoundedRect(QRectF(rect().adjusted(recuo, recuo, -recuo - 1, -recuo - 1)), raio, raio);
    }

    QRect retGlifo;
    QRect retTexto;
    CalcularLayout(retGlifo, retTexto);

    if (!retGlifo.isEmpty()) {
        const QPixmap celula = Celula();
        if (!celula.isNull())
            pintor.drawPixmap(retGlifo.topLeft(), celula);
    }

    if (!retTexto.isEmpty()) {
        pintor.setFont(font());
        pintor.setPen(CorParaQColor(isEnabled() ? FTextColor : CorRealceBotao));
        int alinhamento = Qt::TextWordWrap | Qt::AlignTop;
        // Matters for wrapped captions, whose shorter lines are aligned within the measured
        // rectangle.
        alinhamento |= (FLayout == GlifoTopo || FLayout == GlifoBase) ? Qt::AlignHCenter : Qt::AlignLeft;
        pintor.drawText(retTexto, alinhamento, text());
    }
}

void TSpeedButtonColor1::enterEvent(QEnterEvent* evento)
{
    FHot = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void TSpeedButtonColor1::leaveEvent(QEvent* evento)
{
    FHot = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

void TSpeedButtonColor1::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        FPressed = true;
        update();
    }
    QAbstractButton::mousePressEvent(evento);
}

void TSpeedButtonColor1::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton) {
        // Cleared before the base class runs, because clicked() is emitted from there and its
        // slots should already see the button released.
        FPressed = false;
        update();
    }
    QAbstractButton::mouseReleaseEvent(evento);
}

// ---------------------------------------------------------------- TTransparentPanel

TTransparentPanel::TTransparentPanel(QWidget* AOwner)
    : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Overridden so that QFrame's own painting does not run.
void TTransparentPanel::paintEvent(QPaintEvent*)
{
    // Nothing: whatever the parent drew stays visible.
}
