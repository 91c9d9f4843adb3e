#pragma once
#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>

#include "core/ui/biblioteca.h"

// A flat speed button painted as a coloured rounded rectangle, with its own
// colours for the normal, hot (mouse over) and pressed states. Colours are
// integers in the Windows layout (see biblioteca.h). The button is "held
// down" while it is checked (checkable buttons).
class TSpeedButtonColor1 : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(int BackColorHot READ BackColorHot WRITE SetBackColorHot)
    Q_PROPERTY(int BackColorDown READ BackColorDown WRITE SetBackColorDown)
    Q_PROPERTY(int TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int CornerRadius READ CornerRadius WRITE SetCornerRadius)

public:
    // Where the glyph stands relative to the caption.
    enum TLayoutGlifo { GlifoEsquerda, GlifoDireita, GlifoTopo, GlifoBase };

    explicit TSpeedButtonColor1(QWidget* AOwner = nullptr);

    int BackColor() const { return FBackColor; }
    int BackColorHot() const { return FBackColorHot; }
    int BackColorDown() const { return FBackColorDown; }
    int TextColor() const { return FTextColor; }
    int BorderColor() const { return FBorderColor; }
    int BorderWidth() const { return FBorderWidth; }
    int CornerRadius() const { return FCornerRadius; }

    // Each setter repaints only when the value changes.
    void SetBackColor(int valor);
    void SetBackColorHot(int valor);
    void SetBackColorDown(int valor);
    void SetTextColor(int valor);
    void SetBorderColor(int valor);
    void SetBorderWidth(int valor);
    void SetCornerRadius(int valor); // negative values become 0

    // The glyph: a strip of NumGlyphs cells of equal width (normal, disabled,
    // pressed). A glyph without alpha is drawn transparently: the colour of
    // its bottom-left pixel does not show.
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glifo);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int quantidade);
    TLayoutGlifo Layout() const { return FLayout; }
    void SetLayout(TLayoutGlifo layout);
    int Margin() const { return FMargin; }
    void SetMargin(int valor);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int valor);

    bool Hot() const { return FHot; }
    bool Pressed() const { return FPressed; }

    // The background colour of the present state and the glyph cell shown.
    int CorFundoAtual() const;
    int CelulaGlifo() const;
    // The rectangles of the glyph and of the caption inside the button.
    void CalcularLayout(QRect& retGlifo, QRect& retTexto) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void Alterar(int& campo, int valor);
    double Escala() const;
    QPixmap Celula() const;

    int FBackColor = CorFaceBotao;
    int FBackColorHot = 15135743;
    int FBackColorDown = 16766115;
    int FTextColor = CorTextoBotao;
    int FBorderColor = 8421504;
    int FBorderWidth = 1;
    int FCornerRadius = 10;
    QPixmap FGlyph;
    QPixmap FGlyphDesenho; // the glyph as drawn (transparent colour applied)
    int FNumGlyphs = 1;
    TLayoutGlifo FLayout = GlifoEsquerda;
    int FMargin = -1;
    int FSpacing = 4;
    bool FHot = false;
    bool FPressed = false;
};

// A panel that paints nothing, so its parent shows through behind its
// child controls.
class TTransparentPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TTransparentPanel(QWidget* AOwner = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
