#pragma once
#include <QColor>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QStringList>

#include "core/ui/janela.h"

class QAbstractItemModel;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// The small pieces every screen builds its window from: panels, labels,
// buttons, edits, colours and grids, each named (objectName) as the screen
// names it, so tests and style sheets find it. The header band is built by
// MontarCabecalhoTela (core/ui/cabecalhotela.h).

// Names a control (objectName) and answers it.
template <typename T>
T* Nomeado(T* controle, const QString& nome)
{
    controle->setObjectName(nome);
    return controle;
}

// A panel (a frame) named `nome`; `preencherFundo` paints its background
// with its palette's window colour.
QFrame* NovoPainel(QWidget* pai, const QString& nome, bool preencherFundo = false);

// How a label's font differs from the one it inherits (nothing by default).
struct FonteRotulo {
    bool negrito = false;
    int pontos = 0;       // this size in points (0: the inherited size)
    double escala = 1.0;  // times the size
    int aumento = 0;      // points more (AumentarFonte)
};
// Changes a widget's font as described.
void AjustarFonte(QWidget* controle, const FonteRotulo& fonte);

// A label, named when `nome` is given.
QLabel* NovoRotulo(QWidget* pai, const QString& texto, const QString& nome = QString(), const FonteRotulo& fonte = {});
// A label whose width never follows its text: a text longer than the room
// it is given ends in "…" instead of widening the window or pushing the
// controls beside it. It asks for its whole text when there is room.
class RotuloElidido : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
};
// Such a label, named when `nome` is given.
RotuloElidido* NovoRotuloElidido(QWidget* pai, const QString& texto, const QString& nome = QString(),
                                 const FonteRotulo& fonte = {});

// The small bold caption over a field or a total (85 % of the size).
QLabel* NovaLegenda(QWidget* pai, const QString& texto);
// A caption above its control, in a box of their own.
QWidget* CampoComLegenda(QWidget* pai, const QString& legenda, QWidget* controle);

// A push button that Enter does not press unless it is the default button;
// with `enterComFoco`, Enter presses it while it has the focus (what Qt does
// in a dialog).
QPushButton* NovoBotao(QWidget* pai, const QString& texto, const QString& nome, bool enterComFoco = false);

// An edit named `nome`, at most `tamanho` characters (0: no limit of ours).
QLineEdit* NovaEdicao(QWidget* pai, const QString& nome, int tamanho = 0);

// The style sheet rule that paints a widget's background in a colour of the
// theme: "QFrame#pnlBody { background: #rrggbb; }" (the widget's class and
// name).
QString EstiloFundo(const QWidget* controle, int cor);
// Sets that rule as the widget's style sheet.
void AplicarEstiloFundo(QWidget* controle, int cor);
// The same through the palette (no style sheet: the controls inside keep the
// faster native style); an invalid colour changes nothing.
void CorDeFundo(QWidget* controle, const QColor& cor);
// The theme of a newer screen on showing: the panels named take
// TemaCorFundo, pnlBody TemaCorBorda, pnlHeader TemaCorTitulo with white
// captions; then the rounded corners (radius 20, border width 1, black).
void AplicarTemaTela(QWidget* tela, const QStringList& paineisFundo);
// White text (and button text) through the palette.
void TextoBranco(QWidget* controle);

// How a read-only grid differs from the common one.
struct OpcoesGrade {
    int alturaLinha = 22;          // rows this high; 0: the style's
    bool tabulacao = true;         // Tab moves between cells (false: it leaves the grid)
    bool destacarCabecalho = true; // the header shows the selected row's sections highlighted
    bool linhasAlternadas = false;
    bool preencher = true;         // the room left goes to the text columns (DimensionarColunas)
};
// A read-only grid of whole rows: one row selected at a time, no editing,
// no row header.
void PrepararGrade(QTableView* grade, const OpcoesGrade& opcoes = {});
// The same showing a model, its columns sized by DimensionarColunas.
void PrepararGrade(QTableView* grade, QAbstractItemModel* modelo, const OpcoesGrade& opcoes = {});

// The hourglass for the length of a scope.
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};
