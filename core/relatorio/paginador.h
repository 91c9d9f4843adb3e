#pragma once
#include <QFont>
#include <QList>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/relatorio/relatoriomodelo.h"

// The page model of a report: pages of positioned texts, filled rectangles
// and rules, in pixels at 96 dpi from the page's top left corner. The
// paginator lays a report form's bands out on pages; the preview, the
// printer and every file export draw or read these pages, and tests inspect
// them without rendering.

enum class Banda : quint8 {
    CabecalhoPagina, // company header, title, filter lines
    Colunas,         // column captions
    CabecalhoGrupo,
    Detalhe,
    RodapeGrupo,
    Resumo,
    RodapePagina,
};

enum class FonteItem : quint8 {
    Normal,       // 11 px
    Semi,         // 11 px semibold
    Pequena,      // 10 px
    PequenaSemi,  // 10 px semibold
    Empresa,      // 17 px semibold
    Titulo,       // 18 px semibold
    ResumoTitulo, // 13 px semibold
    ResumoValor,  // 14 px semibold
    ResumoGrande, // 23 px semibold
    Etiqueta9,    // 9 px, label sheets
    Etiqueta12,   // 12 px, label sheets
    Quantidade    // number of kinds
};

// The font of a kind of text ("Segoe UI" / "Segoe UI Semibold", or the
// system's sans font where those are not installed).
QFont FonteRelatorio(FonteItem fonte);

// The width of a text in a report font, in pixels (the font's design
// advances, as every output lays text out).
qreal LarguraTextoRelatorio(FonteItem fonte, const QString& texto);

// The width of a text with every digit as wide as the widest digit of the
// font: no text of the same shape (an amount with as many digits, a date)
// is wider.
qreal LarguraDigitosLargos(FonteItem fonte, QString texto);

// A text broken into the lines that fit a width in a report font: at each
// "\n", and between words where a line would be wider; a word wider than
// the width alone is broken between its characters. Never empty.
QStringList QuebrarTextoRelatorio(FonteItem fonte, const QString& texto, double largura);

// Marks on items.
enum MarcaItem : quint8 {
    MarcaRepetida = 1,  // group header repeated at the top of a new page
    MarcaAlternada = 2, // detail row printed on the light grey background
    MarcaLivre = 4,     // a free text (a name, a history) that may be cut with an ellipsis
    MarcaDataVazia = 8, // an empty date ("-" on paper, an empty cell in a spreadsheet)
};

struct ItemPagina {
    enum Tipo : quint8 { Texto, Retangulo, Linha };

    Tipo tipo = Texto;
    Banda banda = Banda::Detalhe;
    FonteItem fonte = FonteItem::Normal;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    quint8 marcas = 0;
    TipoValor tipoValor = TipoValor::Texto;
    QRgb cor = CoresRelatorio::Texto; // text, fill or rule colour
    qint64 valor = 0;  // Moeda: ten-thousandths; Inteiro: the number; Data: Julian day
    QRectF ret;        // a rule is drawn along the top edge of its rectangle, ret.height() thick
    QString texto;
    QString nome;      // label name, where the form names it

    bool Repetida() const { return marcas & MarcaRepetida; }
    bool Alternada() const { return marcas & MarcaAlternada; }
    bool Livre() const { return marcas & MarcaLivre; }
    bool DataVazia() const { return marcas & MarcaDataVazia; }
};

struct PaginaRelatorio {
    int numero = 0;
    QList<ItemPagina> itens;

    // Every text of the page, in printing order.
    QStringList Textos() const;
    // The texts of one band, in printing order.
    QStringList Textos(Banda banda) const;
    // The first text item of that name, or nullptr.
    const ItemPagina* Item(const QString& nome) const;
    // The text of a label as printed over one or more lines (its lines
    // joined by a blank); empty when the page has no such label.
    QString TextoDe(const QString& nome) const;
    QList<const ItemPagina*> Itens(const QString& nome) const;
    QList<const ItemPagina*> Itens(Banda banda, ItemPagina::Tipo tipo) const;
};

// A column as laid on the page, for the exports.
struct ColunaFolha {
    QString titulo;
    double x = 0; // from the page's left edge
    double largura = 0;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    TipoValor tipo = TipoValor::Texto;
};

// A title as one line, for window titles, file names and a file's or print
// job's title: its printed lines (split at line breaks) trimmed and joined
// with a space.
QString TituloUmaLinha(const QString& titulo);

// The sheet a report prints on.
struct FolhaRelatorio {
    QString nome;       // report form
    QString titulo;     // on one line (TituloUmaLinha)
    bool paisagem = false;
    QSizeF tamanho;     // page size, pixels at 96 dpi
    double margem = 0;  // pixels
    QList<ColunaFolha> colunas;

    double LarguraUtil() const { return tamanho.width() - 2 * margem; }
};

struct DocumentoRelatorio {
    FolhaRelatorio folha;
    QList<PaginaRelatorio> paginas;
};

// Pages handed to an output one at a time: either the kept pages of a
// document, or pages laid out on demand and dropped after use (a large
// report goes to a file without holding every page).
struct FontePaginas {
    FolhaRelatorio folha;
    std::function<void(const std::function<void(const PaginaRelatorio&)>&)> percorrer;

    // The document must outlive the source.
    static FontePaginas De(const DocumentoRelatorio& documento);
    // The model and the data must outlive the source.
    static FontePaginas De(const ModeloRelatorio& modelo, const DadosRelatorio* dados);
};

// Geometry of the bands, pixels at 96 dpi.
namespace AlturasBanda {
constexpr double LinhaEmpresa = 24;   // first line of the page header
constexpr double LinhaCabecalho = 16; // the others
constexpr double EspacoCabecalho = 14;
constexpr double Colunas = 22;
constexpr double LinhaColunas = 13; // each line of a wrapped caption
constexpr double CabecalhoGrupo = 24;
constexpr double Detalhe = 17;
constexpr double RodapeGrupo = 26;
constexpr double Resumo = 64;
constexpr double RodapePagina = 22;
constexpr double LarguraEmpresa = 560; // left column of the page header
} // namespace AlturasBanda

// Lays a report form out on pages. Every generation starts afresh: the
// alternation of the detail rows and the subtotals begin anew, so a second
// generation comes out like the first. Missing, closed or empty data print
// nothing (no pages).
class Paginador
{
public:
    Paginador(const ModeloRelatorio& modelo, const DadosRelatorio* dados);

    // The sheet, with the columns fitted to what they print (reads every
    // row once).
    FolhaRelatorio Folha() const;
    // Hands each finished page over, in order.
    void Percorrer(const std::function<void(const PaginaRelatorio&)>& entregar) const;
    // The same on the sheet Folha() gave.
    void Percorrer(const FolhaRelatorio& folha, const std::function<void(const PaginaRelatorio&)>& entregar) const;
    DocumentoRelatorio Documento() const;

private:
    const ModeloRelatorio& FModelo;
    const DadosRelatorio* FDados;
};
