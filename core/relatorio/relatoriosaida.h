#pragma once
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QList>
#include <QString>
#include <functional>

#include "core/relatorio/membrosrelatorio.h"
#include "core/relatorio/paginador.h"

class QPainter;
class QPrinter;

// The outputs of a report, all made from its pages: drawing (preview,
// printer, PDF, picture), and the RTF, spreadsheet and text files. Files are
// written whole or not at all; a failure throws ErroSistema.
namespace SaidaRelatorio {

// A text item laid out with its report font: one glyph per character at the
// font's design advances, cut with an ellipsis when wider than its box, and
// placed by its alignment; origem is the start of the baseline. Every
// output lays text out this way, so preview, paper and files agree.
struct TextoComposto {
    QRawFont fonte;
    QList<quint32> glifos;
    QList<QPointF> posicoes; // from origem
    QPointF origem;
    qreal largura = 0;
    bool umPorCaractere = true; // glyph k stands for character k
    bool reticencias = false;   // the last glyph is the ellipsis
};
// False when the font lacks a character of the text (unless aceitarFaltantes,
// which leaves glyph 0 in its place).
bool ComporTexto(const ItemPagina& item, TextoComposto& saida, bool aceitarFaltantes = false);
const QRawFont& FonteCruaRelatorio(FonteItem fonte);

// Draws a page on a painter whose unit is the pixel at 96 dpi (the caller
// scales the painter to its device).
void PintarPagina(QPainter& pintor, const PaginaRelatorio& pagina);

// One page as a picture at the given resolution, on white.
QImage Imagem(const FolhaRelatorio& folha, const PaginaRelatorio& pagina, double dpi = 96);

// PDF of our own (see core/pdfrelatorio.h); through Qt's PDF paint device
// only when a report font cannot be embedded.
void GravarPdf(const FontePaginas& fonte, const QString& arquivo);
void GravarRtf(const FontePaginas& fonte, const QString& arquivo);
void GravarPlanilha(const FontePaginas& fonte, const QString& arquivo);
void GravarTexto(const FontePaginas& fonte, const QString& arquivo);
void Gravar(TipoSalvar tipo, const FontePaginas& fonte, const QString& arquivo);

// The text and RTF files' contents.
QString Texto(const FontePaginas& fonte);
QByteArray Rtf(const FontePaginas& fonte);

// The texts of a page grouped in printed lines (same top), each line's
// items from left to right; rules and rectangles left out, empty texts too.
struct LinhaImpressa {
    double topo = 0;
    double altura = 0;
    Banda banda = Banda::Detalhe;
    QList<const ItemPagina*> itens;
};
QList<LinhaImpressa> Linhas(const PaginaRelatorio& pagina);

// Prints every page on a printer already set up (also a PDF printer).
void ImprimirEm(QPrinter& impressora, const FontePaginas& fonte);
// Prints on the printer of that name (the default printer when empty): the
// pages go to its queue as one PDF on the report's paper. Throws
// ErroSistema when there is no such printer, the print system does not
// answer in time, or the queue refuses the job.
void Imprimir(const FontePaginas& fonte, const QString& nomeImpressora = QString());

// For tests: receives what would go to a printer instead (an empty
// function restores real printing).
using Impressao = std::function<void(const FontePaginas& fonte, const QString& nomeImpressora)>;
void DefinirImpressao(Impressao impressao);

} // namespace SaidaRelatorio
