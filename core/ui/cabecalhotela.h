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

// The header band of the frameless screens built in code: pnlHeader on top
// of the screen's layout, the title (bold, larger) over the subtitle, and
// what a screen adds to the band's right (a close button, its own buttons).
// The body follows the band in the screen's layout.
struct CabecalhoTela {
    QVBoxLayout* raiz = nullptr;   // the screen's layout: no margins, no spacing
    QFrame* painel = nullptr;      // pnlHeader
    QHBoxLayout* faixa = nullptr;  // the caption lines, then what the screen adds
    QVBoxLayout* textos = nullptr; // the caption lines; a screen may add more
};

// What differs between the screens' bands.
struct FaixaCabecalho {
    QMargins margens{-1, -1, -1, -1}; // around the band's contents; the style's when unset
    int espacamento = -1;             // between the caption lines; -1 the style's
    int altura = 0;                   // a fixed height of the band; 0 none
    int aumentoTitulo = 5;            // the title's points above the screen's font ...
    int pontosTitulo = 0;             // ... or this size in points
    // How the captions turn white: a style sheet of their own, their palette
    // (no style sheet), or the screen's style sheet (nothing here).
    enum class Branco { Estilo, Paleta, Tela };
    Branco branco = Branco::Estilo;
    bool ocultarSubtituloVazio = false;
    QString nomePainel = QStringLiteral("pnlHeader");
    QString nomeTitulo = QStringLiteral("lblTitulo");       // empty: unnamed
    QString nomeSubtitulo = QStringLiteral("lblSubtitulo"); // empty: unnamed
};

// Creates the screen's layout with the band in it, and the two captions.
CabecalhoTela MontarCabecalhoTela(QWidget* tela, const FaixaCabecalho& faixa, const QString& titulo,
                                  const QString& subtitulo, QFrame*& pnlHeader, QLabel*& lblTitulo,
                                  QLabel*& lblSubtitulo);
// The common band: these margins, the title 5 points larger, white by style sheets.
CabecalhoTela MontarCabecalhoTela(QWidget* tela, const QMargins& margens, const QString& titulo,
                                  const QString& subtitulo, QFrame*& pnlHeader, QLabel*& lblTitulo,
                                  QLabel*& lblSubtitulo);
// The close buttons, put at the top right of the band: "×" (btnFechar), a
// flat push button of 32 x 32 pixels ...
QPushButton* BotaoFecharCruz(const CabecalhoTela& cabecalho);
// ... a push button with this caption (btnFechar) that Enter does not press ...
QPushButton* BotaoFecharTexto(const CabecalhoTela& cabecalho, const QString& texto);
// ... or a tool button raised under the mouse that never takes the focus.
QToolButton* BotaoFecharFerramenta(const CabecalhoTela& cabecalho, const char* nome, const QString& texto);
