#pragma once
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

#include "core/relatorio/membrosrelatorio.h"
#include "core/relatorio/paginador.h"

class QWidget;

// Label sheets: a page of a given paper, a grid of label cells (rows of a
// fixed pitch, each cell starting at its own horizontal offset) and what
// each cell prints: lines of text and barcodes. Every label screen of the
// program describes its sheet this way; the sheet becomes the pages of the
// report layer, so the preview, the printer and the PDF export serve it as
// they serve a report. Label sheets print no header and no footer.

// The barcode kinds the labels print (drawn with zint as filled bars).
enum class TipoBarras { Ean13, Code93, Code39 };

// Exactly 13 digits whose last is the EAN-13 check digit of the other 12.
bool CodigoEAN13(const QString& codigo);
// The symbology of a product code on the barcode labels: EAN-13 for a valid
// EAN-13 code, Code 93 otherwise.
TipoBarras TipoBarrasProduto(const QString& codigo);
// Whether Code 39 encodes the text (digits, upper-case letters, space and
// - . $ / + %), at least one character.
bool CodificavelCode39(const QString& texto);

// The bars of a barcode fitted into a rectangle (pixels at 96 dpi), black
// rectangles in the page's coordinates. Empty when zint refuses the data.
QList<QRectF> BarrasCodigo(TipoBarras tipo, const QString& dados, const QRectF& area);

// What one cell prints, positions in pixels from the cell's top left. A
// text wider than its box wraps over up to `linhas` lines, each `altura`
// high; a free text (a name, an address) still too long is cut with an
// ellipsis on its last line.
struct TextoEtiqueta {
    QString texto;
    QPointF posicao;
    double largura = 150;
    double altura = 14;
    FonteItem fonte = FonteItem::Normal;
    int linhas = 1;
    bool livre = false;
};
struct BarrasEtiqueta {
    TipoBarras tipo = TipoBarras::Code39;
    QString dados;
    QRectF area; // from the cell's top left
};
struct ConteudoEtiqueta {
    QList<TextoEtiqueta> textos;
    QList<BarrasEtiqueta> barras;
    bool Vazia() const { return textos.isEmpty() && barras.isEmpty(); }
    void Texto(const QString& texto, double x, double y, double largura, double altura,
               FonteItem fonte = FonteItem::Normal, int linhas = 1, bool livre = false)
    {
        textos.append({texto, QPointF(x, y), largura, altura, fonte, linhas, livre});
    }
};

struct FolhaEtiquetas {
    QString nome;                        // the report form ("TFormEtiqSimpQui")
    QString titulo;                      // the preview's title and proposed file name
    QSizeF papelMm = QSizeF(210, 297);   // A4 portrait
    double margemEsquerdaMm = 10;
    double margemTopoMm = 10;
    double margemBaseMm = 10;
    double alturaLinha = 80;             // vertical pitch, pixels at 96 dpi
    QList<double> colunas;               // left edge of each cell, pixels from the left margin
    int linhasPorPagina = 0;             // 0: as many as fit
    int quantidade = 0;                  // cells to print, in reading order
    // Fills cell `indice` (0-based, left to right, then down).
    std::function<void(int indice, ConteudoEtiqueta& conteudo)> preencher;

    // Rows on each page (at least 1: a pitch of 0, negative or taller than
    // the page still prints one row per page, never loops).
    int LinhasPorPagina() const;
    FolhaRelatorio Folha() const;
    // Hands the pages over one at a time (nothing kept).
    void Percorrer(const std::function<void(const PaginaRelatorio&)>& entregar) const;
    DocumentoRelatorio Documento() const;
    FontePaginas Fonte() const; // the sheet must outlive the source

    // The preview, offering what the form's row of the report table offers.
    // A sheet without a title of its own takes the caption of the screen
    // that prints it.
    void Visualizar(QWidget* pai = nullptr) const;
    // Writes the PDF. Throws ErroSistema.
    void GravarPdf(const QString& arquivo) const;
};

constexpr double PixelsPorMm = 96.0 / 25.4;
