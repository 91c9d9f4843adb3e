#pragma once
#include <QMargins>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The header band of the frameless screens built in code (the cash register
// screens, the receipt settings and the receipt preview): pnlHeader on top of
// the screen's layout, the title (lblTitulo, bold, 5 points larger) over the
// subtitle (lblSubtitulo), both white, and the close button at the top right.
// The body follows the band in the screen's layout.
struct CabecalhoTela {
    QVBoxLayout* raiz = nullptr;   // the screen's layout: no margins, no spacing
    QFrame* painel = nullptr;      // pnlHeader
    QHBoxLayout* faixa = nullptr;  // the caption lines, then the close button
    QVBoxLayout* textos = nullptr; // the caption lines; a screen may add more
};

// Creates the screen's layout with the band in it, and the two captions.
CabecalhoTela MontarCabecalhoTela(QWidget* tela, const QMargins& margens, const QString& titulo,
                                  const QString& subtitulo, QFrame*& pnlHeader, QLabel*& lblTitulo,
                                  QLabel*& lblSubtitulo);
// The close buttons, put at the top right of the band: "×" (btnFechar), a
// flat push button of 32 x 32 pixels ...
QPushButton* BotaoFecharCruz(const CabecalhoTela& cabecalho);
// ... or a tool button raised under the mouse that never takes the focus.
QToolButton* BotaoFecharFerramenta(const CabecalhoTela& cabecalho, const char* nome, const QString& texto);
