#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>

#include "core/base/textos.h"

class QPainter;
class QWidget;

// Shared routines of the whole program: rounded windows with a painted
// border, colour arithmetic and colour texts, the permission-bit test, date
// and number checks and fixed-column text helpers (core/base/textos.h).
//
// Colours are integers in the Windows layout 0x00BBGGRR (red in the low
// byte). Values with the high bit set are system colours (0xFF0000nn, nn the
// system colour index), resolved to RGB by CorParaRGB.

// "No colour" (clNone).
constexpr int CorNenhuma = 536870911; // 0x1FFFFFFF
constexpr int CorPreta = 0;
constexpr int CorBranca = 0xFFFFFF;
constexpr int CorSistema(int indice) { return static_cast<int>(0xFF000000u | (static_cast<unsigned>(indice) & 0xFFu)); }
constexpr int CorFaceBotao = CorSistema(15);   // clBtnFace
constexpr int CorSombraBotao = CorSistema(16); // clBtnShadow
constexpr int CorTextoBotao = CorSistema(18);  // clBtnText
constexpr int CorRealceBotao = CorSistema(20); // clBtnHighlight

// System colours resolved to their RGB value; any other value unchanged.
int CorParaRGB(int cor);
// The colour as a QColor (system colours resolved); CorNenhuma gives an
// invalid QColor.
QColor CorParaQColor(int cor);
// A QColor as a colour integer; an invalid QColor gives CorNenhuma.
int QColorParaCor(const QColor& cor);

// Gives its control rounded corners (a window mask applied again on every
// resize) and paints a border over the control after the control and its
// children have painted. Owned by the control, so it goes with it.
class TArredondadorControle : public QObject
{
    Q_OBJECT
public:
    explicit TArredondadorControle(QWidget* AControle);
    ~TArredondadorControle() override;

    // Radius and border width below 1 become 1.
    void Configurar(int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda);

    QWidget* Controle() const { return FControle; }
    int Raio() const { return FRaio; }
    bool ComBorda() const { return FComBorda; }
    int EspessuraBorda() const { return FEspessuraBorda; }
    int CorBorda() const { return FCorBorda; }

    // Paints the border on a painter covering the control.
    void PintarBorda(QPainter& pintor) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AplicarRegiao();
    void PedirBorda();
    void ElevarBorda();

    QWidget* FControle;
    QPointer<QWidget> FBorda; // transparent layer on top that draws the border
    int FRaio = 1;
    bool FComBorda = false;
    int FEspessuraBorda = 1;
    int FCorBorda = CorPreta;
    bool FElevacaoPedida = false;
};

// The region of a rounded rectangle whose corners are quarter ellipses of
// width and height `elipse` (as a Windows rounded-rectangle region).
QRegion RegiaoArredondada(const QRect& retangulo, int elipse);

// Rounds a window (or a panel) and paints its border; calling again
// reconfigures the same rounding, it never stacks a second one. A null
// widget does nothing.
void ArredondarForm(QWidget* form, int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda);
void ArredondarPainel(QWidget* painel, int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda);
// Sets a rounded mask (no border) that follows the control's size: taken at
// once and again whenever the control is resized, so a control laid out
// later is never clipped to the size it had when this was called. A control
// rounded by ArredondarForm/ArredondarPainel keeps that rounding's mask.
void ArredondarJanela(QWidget* controle, int tamanho);

// Each channel c becomes c + round((255 - c) * percentual / 100).
int ClarearCor(int cor, int percentual);
// Each channel c becomes round((100 - percentual) * c / 100).
int EscurecerCor(int cor, int percentual);

// A colour text: "#RRGGBB", "$BBGGRR", a colour name ("clWhite",
// "clBtnFace"...), a whole number, or six hexadecimal digits RRGGBB.
// Empty or unknown texts give CorNenhuma; a "#" text of 7 characters, a "$"
// text or a 6-character text whose digits are not hexadecimal raise
// ErroSistema.
int TextoParaCor(const QString& texto);

// "S" when the bit (1, 2, 4, 8, 16, 32, 64 or 128) is set in the value, "N"
// otherwise; any other bit argument gives "N".
QString TemDireito(int valor, int bit);

// A date text in the short format ("dd/mm/yy") as a SQL literal 'mm/dd/yy'.
// Raises ErroSistema when the text is not a date.
QString DataParaSQL(const QString& texto);
// "S" when the text is a date in the short format, "N" otherwise.
QString DataValida(const QString& texto);
// "S" when the text is a number with the decimal comma ("1234,5", "-3",
// "1,5E3"), "N" otherwise.
QString NumeroValido(const QString& texto);

// The value formatted with a number mask ("#,##0.00", "#,##0.###", "0.00",
// "000000"; sections "pos;neg;zero", quoted literals, "E+00") in Brazilian
// style: 2500.75 with "#,##0.00" gives "2.500,75".
QString FormatarMascara(const QString& mascara, double valor);
// The formatted value right-aligned: preceded by (largura - its length)
// blanks, at most 19; a text as wide as the width or wider is left whole.
QString FormatarAlinhado(const QString& mascara, int largura, double valor);

// Moves a window so that its centre is the centre of the area (a screen's
// work area, or the frame of the window it belongs to).
void CentrarEm(QWidget* janela, const QRect& area);

// Makes a font larger by a number of points, whether it was given in points
// or in pixels (a pixel-sized font answers -1 for its point size).
void AumentarFonte(QFont& fonte, int pontos);
// Multiplies a font's size by a factor, whether it was given in points or in
// pixels.
void EscalarFonte(QFont& fonte, double fator);
