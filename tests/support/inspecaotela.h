#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QString>
#include <QStringList>

class QWidget;

// Checks of a shown window as its user sees it: every visible input, button
// and label must lie inside the window with a usable size, not clipped by a
// parent's rectangle or mask, not covered by another control, and its text
// must be readable against the background it is drawn on.
namespace InspecaoTela {

// The controls checked: visible line edits, combo boxes, spin and date
// boxes, text boxes, buttons (push, tool, check, radio) and labels with
// text, outside scrolled areas and the inner parts of other controls.
QList<QWidget*> Controles(QWidget* janela);

// The part of the control that can be seen, in the control's coordinates:
// its rectangle inside every ancestor's rectangle and mask (and its own
// mask), inside the screen, less the siblings drawn above it at every level.
QRegion RegiaoVisivel(QWidget* controle);

// One line per control that is clipped (less than 90 % of it visible, or a
// visible part under 8 pixels wide or high), too small to hold a line of its
// text, or placed outside its window. Each line names the window, the
// control and what is wrong.
QStringList ProblemasGeometria(QWidget* janela);

// One line per enabled control whose text colour (its palette's foreground
// role) has a contrast ratio below `minimo` against the colour most of the
// control's visible pixels have in `imagem`, a picture of the window taken
// from the screen (window coordinates, top left at 0,0).
QStringList ProblemasContraste(QWidget* janela, const QImage& imagem, double minimo = 2.0);

// One line per cell of a visible grid (QTableView) of the window whose text
// is cut ("…") while the grid has room it does not use: width right of its
// last column, or another column wider than everything it shows (its cells
// and its title) by more than a cell's margins (not in a grid whose columns
// share one width whatever they show, ColunasIguais).
QStringList ProblemasGrades(QWidget* janela);

// The contrast ratio of two colours (1 to 21), as the usual relative
// luminance rule defines it.
double Contraste(const QColor& a, const QColor& b);

// The most frequent colour of the pixels of `imagem` inside `regiao`.
QColor CorPredominante(const QImage& imagem, const QRegion& regiao);

// "TFormAcessos/EditNome (QLineEdit)" — how a control is named in a problem.
QString NomeControle(QWidget* controle);

} // namespace InspecaoTela
