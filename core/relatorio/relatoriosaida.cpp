/*
 * Turns laid-out report pages into images, PDF, print jobs, plain text, RTF and spreadsheets.
 * Pages hold items boxed in 96 dpi pixels, and FontePaginas hands them one by one to a callback.
 * The drawn outputs share PintarPagina and differ in device and scale, while text, RTF and
 * spreadsheet first regroup the items into lines through Linhas. Glyph data and font metrics are
 * cached per report font on first use. A replaceable print handler, kept as shared state, takes
 * over Imprimir while it is set. Failures to write or print are raised as ErroSistema.
 */
#include "core/relatorio/relatoriosaida.h"

#include "core/base/erros.h"
#include "core/relatorio/filasimpressao.h"
#include "core/relatorio/pdfrelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace SaidaRelatorio {

namespace {

// While this holds a handler, Imprimir passes the job to it and returns without asking for the
// print queues.
Impressao g_impressao;

constexpr double PontosPorPixel = 0.75;   // 96 dpi pixels to points
constexpr double TwipsPorPixel = 15;      // 1440 twips per inch at 96 dpi
constexpr double PixelsPorCaractere = 6;  // text files: one character every 6 pixels

// Builds the metrics of a font on first request and keeps them. The slots are never cleared, so
// the returned reference stays valid for the rest of the run. The enum value is the array index,
// so Quantidade must stay greater than the value of each real font.
const QFontMetricsF& Metricas(FonteItem fonte)
{
    static std::array<std::unique_ptr<QFontMetricsF>, static_cast<size_t>(FonteItem::Quantidade)> metricas;
    auto& m = metricas[static_cast<size_t>(fonte)];
    if (!m)
        m = std::make_unique<QFontMetricsF>(FonteRelatorio(fonte));
    return *m;
}

// Item coordinates count from the corner of the sheet, so the page has zero margins; a device
// margin here would shift everything drawn by PintarPagina.
QPageLayout LayoutPagina(const FolhaRelatorio& folha)
{
    return QPageLayout(QPageSize(QPageSize::A4), folha.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Does not return: it throws in every case. Callers depend on that and carry on after the call as
// if the failed step had succeeded.
void FalhaGravacao(const QString& arquivo, const QString& motivo = QString())
{
    QString msg = QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(arquivo));
    if (!motivo.isEmpty())
        msg += QLatin1Char('\n') + motivo;
    throw ErroSistema(msg);
}

// QSaveFile writes to a temporary file and puts it in place of the target only in commit. When a
// step before that throws, the destructor drops the temporary file and an existing target keeps
// its old content.
void GravarBytes(const QString& arquivo, const QByteArray& bytes)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        FalhaGravacao(arquivo, f.errorString());
    if (f.write(bytes) != bytes.size())
        FalhaGravacao(arquivo, f.errorString());
    if (!f.commit())
        FalhaGravacao(arquivo, f.errorString());
}

} // namespace

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
namespace {

// What ComporTexto needs from a font, read once. A zero in reticencias means the font has no
// ellipsis glyph, and its width is then zero too, so a cut text gets the full box.
struct FonteCrua {
    QRawFont raw;
    qreal ascent = 0;
    qreal descent = 0;
    quint32 reticencias = 0;
    qreal larguraReticencias = 0;
};

// An invalid raw font is cached like a valid one, with its measures left at zero, so callers must
// check raw.isValid() before using them.
const FonteCrua& Crua(FonteItem fonte)
{
    static std::array<std::unique_ptr<FonteCrua>, static_cast<size_t>(FonteItem::Quantidade)> fontes;
    auto& f = fontes[static_cast<size_t>(fonte)];
    if (!f) {
        f = std::make_unique<FonteCrua>();
        f->raw = QRawFont::fromFont(FonteRelatorio(fonte));
        if (f->raw.isValid()) {
            f->ascent = f->raw.ascent();
            f->descent = f->raw.descent();
            const QChar ponto = QChar(0x2026);
            quint32 g = 0;
            int n = 1;
            // Glyph 0 is the font's missing-glyph shape; taking it as an ellipsis would print an
            // empty box after each cut text.
            if (f->raw.glyphIndexesForChars(&ponto, 1, &g, &n) && n == 1 && g != 0) {
                QPointF a;
                // Design metrics, as in ComporTexto, so that the ellipsis and the text are
                // measured on the same basis when their widths are added.
                f->raw.advancesForGlyphIndexes(&g, &a, 1, QRawFont::UseDesignMetrics);
                f->reticencias = g;
                f->larguraReticencias = a.x();
            }
        }
    }
    return *f;
}

} // namespace

const QRawFont& FonteCruaRelatorio(FonteItem fonte) { return Crua(fonte).raw; }

// Maps the text to glyphs, adds up their advances, cuts what overflows the box and works out the
// baseline origin. A false result means the text cannot be laid out this way, and t may then be
// half filled. With aceitarFaltantes, missing glyphs and surrogate pairs are accepted instead of
// refused.
bool ComporTexto(const ItemPagina& i, TextoComposto& t, bool aceitarFaltantes)
{
    const FonteCrua& f = Crua(i.fonte);
    if (!f.raw.isValid())
        return false;
    const int tamanho = static_cast<int>(i.texto.size());
    t.glifos.resize(tamanho);
    // Goes in as the capacity of the glyph array and comes back as the number of glyphs. One slot
    // per UTF-16 unit is enough, because a surrogate pair yields a single glyph.
    int n = tamanho;
    if (!f.raw.glyphIndexesForChars(i.texto.constData(), tamanho, t.glifos.data(), &n) || n > tamanho)
        return false;
    if (n != tamanho && !aceitarFaltantes)
        return false; // surrogate pairs
    // Tells whether glyph k stands for character k. It is set before any cut, so it does not count
    // an ellipsis added at the end.
    t.umPorCaractere = n == tamanho;
    t.reticencias = false;
    t.glifos.resize(n);
    // Spaces may lack a glyph, as nothing visible is lost. Reading the text at k is valid here
    // because, without aceitarFaltantes, a count other than one glyph per character has already
    // returned.
    if (!aceitarFaltantes)
        for (int k = 0; k < n; ++k)
            if (t.glifos[k] == 0 && !i.texto.at(k).isSpace())
                return false;
    t.posicoes.resize(n);
    // posicoes holds the advances for a moment; the loop below replaces them in place with running
    // positions.
    f.raw.advancesForGlyphIndexes(t.glifos.constData(), t.posicoes.data(), n, QRawFont::UseDesignMetrics);
    // Advances into positions.
    qreal x = 0;
    // The advance must be read before its slot is overwritten. Advances 5, 7 and 6 become
    // positions 0, 5 and 12, and x ends at 18, the full width.
    for (int k = 0; k < n; ++k) {
        const qreal avanco = t.posicoes[k].x();
        t.posicoes[k] = QPointF(x, 0);
        x += avanco;
    }
    qreal largura = x;
    // Half a pixel of tolerance keeps rounding from cutting text that fits: in a box of 100, a
    // width of 100.4 stays whole and 100.6 is cut.
    if (largura > i.ret.width() + 0.5) {
        // Cut at the end, with an ellipsis where the font has one.
        const qreal limite = i.ret.width() - f.larguraReticencias;
        int cabe = n;
        // Drops glyphs from the end until the rest leaves room for the ellipsis. With a box of 40,
        // an ellipsis of 10 and five glyphs of 10, the limit is 30: the fifth ends at 50, the
        // fourth at 40, the third at 30, so three stay and the ellipsis goes at 30.
        while (cabe > 0) {
            QPointF a;
            f.raw.advancesForGlyphIndexes(&t.glifos[cabe - 1], &a, 1, QRawFont::UseDesignMetrics);
            if (t.posicoes[cabe - 1].x() + a.x() <= limite) {
                largura = t.posicoes[cabe - 1].x() + a.x();
                break;
            }
            --cabe;
        }
        // When no glyph fits, largura still holds the width of the uncut text; without this reset
        // the ellipsis would be placed far outside the box.
        if (cabe == 0)
            largura = 0;
        t.glifos.resize(cabe);
        t.posicoes.resize(cabe);
        if (f.reticencias != 0) {
            t.glifos.append(f.reticencias);
            t.posicoes.append(QPointF(largura, 0));
            largura += f.larguraReticencias;
            t.reticencias = true;
        }
    }
    // Alignment uses the width after the cut, ellipsis included, so a shortened right-aligned text
    // still ends at the right edge.
    qreal esquerda = i.ret.left();
    if (i.alinhamento == Alinhamento::Direita)
        esquerda = i.ret.right() - largura;
    else if (i.alinhamento == Alinhamento::Centro)
        esquerda = i.ret.left() + (i.ret.width() - largura) / 2;
    t.fonte = f.raw;
    t.largura = largura;
    // The origin is on the baseline, with ascent plus descent centred in the box. For top 100,
    // height 20, ascent 11 and descent 3, three pixels remain above, and the baseline falls at 100
    // + 3 + 11 = 114.
    t.origem = QPointF(esquerda, i.ret.top() + (i.ret.height() - (f.ascent + f.descent)) / 2 + f.ascent);
    return true;
}

namespace {

// Text is laid out with the raw font directly (one glyph per character, the
// design advances), which is many times cheaper than shaping every label and
// comes out the same on screen, paper and PDF. A text with a character the
// font lacks goes through the ordinary text drawing.
bool PintarTextoCru(QPainter& p, const ItemPagina& i, TextoComposto& t)
{
    // Nothing has been painted when this returns false, so the caller can draw the same item
    // another way without doubling it.
    if (!ComporTexto(i, t))
        return false;
    QGlyphRun corrida;
    corrida.setRawFont(t.fonte);
    corrida.setGlyphIndexes(t.glifos);
    corrida.setPositions(t.posicoes);
    p.drawGlyphRun(t.origem, corrida);
    return true;
}

// Draws through Qt's shaping, which can borrow missing characters from other fonts. The tolerance,
// the alignment and the baseline formula repeat those of ComporTexto; a change in one must be made
// in the other, or the two kinds of text will no longer line up.
void PintarTextoComum(QPainter& p, const ItemPagina& i)
{
    const QFontMetricsF& fm = Metricas(i.fonte);
    QString t = i.texto;
    qreal largura = fm.horizontalAdvance(t);
    if (largura > i.ret.width() + 0.5) {
        t = fm.elidedText(t, Qt::ElideRight, i.ret.width());
        // The elided text is narrower than the original, and right and centre alignment need its
        // real width.
        largura = fm.horizontalAdvance(t);
    }
    qreal x = i.ret.left();
    if (i.alinhamento == Alinhamento::Direita)
        x = i.ret.right() - largura;
    else if (i.alinhamento == Alinhamento::Centro)
        x = i.ret.left() + (i.ret.width() - largura) / 2;
    const qreal base = i.ret.top() + (i.ret.height() - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
    p.setFont(FonteRelatorio(i.fonte));
    p.drawText(QPointF(x, base), t);
}

} // namespace

// Items are painted in list order, so a later one covers an earlier one and backgrounds must come
// before the text on them. Coordinates are used as they are; the caller sets the scale on the
// painter first.
void PintarPagina(QPainter& p, const PaginaRelatorio& pagina)
{
    QRgb corAtual = 0;
    bool corDefinida = false;
    // Shared by all items of the page, so its glyph and position buffers can be reused instead of
    // being allocated for each text.
    TextoComposto composto;
    for (const ItemPagina& i : pagina.itens) {
        switch (i.tipo) {
        case ItemPagina::Retangulo:
        case ItemPagina::Linha:
            p.fillRect(i.ret, QColor::fromRgba(i.cor));
            break;
        case ItemPagina::Texto:
            if (i.texto.isEmpty())
                break;
            // The pen changes only when the colour does. The separate flag is needed because 0 is
            // itself a possible colour value, and the first text must set the pen whatever its
            // colour.
            if (!corDefinida || corAtual != i.cor) {
                p.setPen(QColor::fromRgba(i.cor));
                corAtual = i.cor;
                corDefinida = true;
            }
            if (!PintarTextoCru(p, i, composto))
                PintarTextoComum(p, i);
            break;
        }
    }
}

QImage Imagem(const FolhaRelatorio& folha, const PaginaRelatorio& pagina, double dpi)
{
    // At 96 dpi one image pixel is one layout pixel. At 144 dpi the scale is 1.5, and a sheet 800
    // wide gives an image 1200 wide.
    const double escala = dpi / 96.0;
    QImage img(QSize(qRound(folha.tamanho.width() * escala), qRound(folha.tamanho.height() * escala)),
               QImage::Format_RGB32);
    // The image format stores its density in dots per metre: 144 / 0.0254 rounds to 5669.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage has undefined content, and the page items need not cover the whole sheet.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(escala, escala);
    PintarPagina(p, pagina);
    p.end();
    return img;
}

namespace {

// Paints every page on a paged device whose page is the whole sheet.
void PintarPaginas(QPainter& p, QPagedPaintDevice& dispositivo, const FontePaginas& fonte, double escala)
{
    // Beginning the painter already opens the first page, so newPage comes before each page except
    // the first; calling it after each page would leave a blank one at the end.
    bool primeira = true;
    fonte.percorrer([&](const PaginaRelatorio& pagina) {
        if (!primeira)
            dispositivo.newPage();
        primeira = false;
        // Without save and restore the scales would multiply from page to page: at 12.5 the second
        // page would be drawn at 156.25.
        p.save();
        p.scale(escala, escala);
        PintarPagina(p, pagina);
        p.restore();
    });
}

// Every page through Qt's PDF device, into an open file.
void PintarPdfQt(const FontePaginas& fonte, QIODevice& destino, const QString& arquivo)
{
    // Resolution and page layout are set before the painter begins, since they shape the first
    // page. At 1200 dpi the scale passed on is 1200 / 96 = 12.5 device units per layout pixel.
    QPdfWriter pdf(&destino);
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("Lumiva Quirvel"));
    pdf.setTitle(fonte.folha.titulo);
    pdf.setPageLayout(LayoutPagina(fonte.folha));
    QPainter p;
    if (!p.begin(&pdf))
        FalhaGravacao(arquivo);
    PintarPaginas(p, pdf, fonte, pdf.resolution() / 96.0);
    if (!p.end())
        FalhaGravacao(arquivo);
}

} // namespace

// Tries the program's own writer first and falls back to Qt's. Both write to the same open file,
// so EscreverPdf has to leave it empty when it returns false. The target is replaced only in the
// final commit.
void GravarPdf(const FontePaginas& fonte, const QString& arquivo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        FalhaGravacao(arquivo, f.errorString());
    bool proprio = false;
    // Raises the writer's error again with the file name in front and its message as the second
    // line. Cancelling first makes sure the unfinished output cannot replace the target.
    try {
        proprio = EscreverPdf(fonte, f);
    } catch (const ErroSistema& e) {
        f.cancelWriting();
        FalhaGravacao(arquivo, e.Mensagem());
    }
    if (!proprio) // a report font without TrueType outlines
        PintarPdfQt(fonte, f, arquivo);
    if (!f.commit())
        FalhaGravacao(arquivo, f.errorString());
}

// Paints on a printer the caller has already chosen and set up; only full page mode and the layout
// are imposed, and a document name the caller gave is kept.
void ImprimirEm(QPrinter& impressora, const FontePaginas& fonte)
{
    // Full page mode puts the painter's origin at the corner of the paper, where item coordinates
    // start, and not at the corner of the printable area.
    impressora.setFullPage(true);
    impressora.setPageLayout(LayoutPagina(fonte.folha));
    if (impressora.docName().isEmpty())
        impressora.setDocName(fonte.folha.titulo);
    QPainter p;
    if (!p.begin(&impressora))
        throw ErroSistema(QStringLiteral("Não foi possível iniciar a impressão."));
    PintarPaginas(p, impressora, fonte, impressora.resolution() / 96.0);
    // Both checks come after the last page, since a device can fail while the job is being
    // finished.
    if (!p.end() || impressora.printerState() == QPrinter::Error)
        throw ErroSistema(QStringLiteral("Não foi possível concluir a impressão."));
}

// Finds the queue, paints the report into a temporary PDF and hands that file over. The queue is
// settled before painting, so a wrong name or a missing default printer fails before any page is
// produced.
void Imprimir(const FontePaginas& fonte, const QString& nomeImpressora)
{
    if (g_impressao) {
        g_impressao(fonte, nomeImpressora);
        return;
    }
    // The print system is asked once, with a time limit; the pages go to
    // it as one PDF on the report's own paper.
    const FilasImpressao::Filas filas = FilasImpressao::Consultar();
    QString nome;
    // An empty or blank name asks for the default printer, and a negative padrao means there is
    // none. A name that is given but not found is an error and never falls back to the default.
    if (nomeImpressora.trimmed().isEmpty()) {
        if (filas.padrao < 0)
            throw ErroSistema(QStringLiteral("Nenhuma impressora padrão está instalada."));
        nome = filas.nomes.at(filas.padrao);
    } else {
        const int indice = filas.Indice(nomeImpressora);
        if (indice >= 0)
            nome = filas.nomes.at(indice);
        else
            throw ErroSistema(QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(nomeImpressora));
    }
    // The folder and the PDF in it are deleted when this function ends, by return or by exception,
    // so Enviar must be done with the file by the time it returns.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw ErroSistema(QStringLiteral("Não foi possível preparar o relatório para a impressora %1.").arg(nome));
    // Painted through Qt's PDF device (never through Qt's printer, which
    // would ask the print system without a time limit): its embedded fonts
    // keep their text through the print system's PostScript filters.
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    {
        // The inner block closes the file before Enviar is given its path; otherwise the last
        // bytes could still be waiting in the buffer.
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            FalhaGravacao(arquivo, f.errorString());
        PintarPdfQt(fonte, f, arquivo);
    }
    FilasImpressao::Enviar(nome, arquivo, fonte.folha.titulo.isEmpty() ? QStringLiteral("Relatório") : fonte.folha.titulo,
                           LayoutPagina(fonte.folha).pageSize().key(), QStringLiteral("o relatório"));
}

// Passing an empty Impressao brings back the ordinary route, because Imprimir tests the handler
// before calling it.
void DefinirImpressao(Impressao impressao) { g_impressao = std::move(impressao); }

// ---------------------------------------------------------------------------
// Printed lines
// ---------------------------------------------------------------------------
QList<LinhaImpressa> Linhas(const PaginaRelatorio& pagina)
{
    // Groups the page's texts by their top edge. The lines hold pointers into pagina.itens, so
    // they must not outlive the page or survive a change to its item list.
    QList<LinhaImpressa> linhas;
    // Maps a rounded top to an index in linhas. An index stays right when the list grows and moves
    // its elements; a pointer would not.
    QHash<qint64, qsizetype> porTopo;
    for (const ItemPagina& i : pagina.itens) {
        if (i.tipo != ItemPagina::Texto || i.texto.isEmpty())
            continue;
        // Tops are compared in hundredths of a pixel, so tiny floating-point differences do not
        // split a line: 12.001 and 12.004 both give 1200, while 12.02 gives 1202 and starts a new
        // line.
        const qint64 chave = qRound64(i.ret.top() * 100);
        auto it = porTopo.constFind(chave);
        if (it == porTopo.cend()) {
            LinhaImpressa l;
            l.topo = i.ret.top();
            l.altura = i.ret.height();
            l.banda = i.banda;
            it = porTopo.insert(chave, linhas.size());
            linhas.append(l);
        }
        LinhaImpressa& l = linhas[it.value()];
        // The height grows to that of the tallest item, while the top and the band stay those of
        // the first item found.
        l.altura = std::max(l.altura, i.ret.height());
        l.itens.append(&i);
    }
    // Sorting moves the lines and makes the indexes in porTopo wrong, so it waits until all items
    // are grouped.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaImpressa& a, const LinhaImpressa& b) { return a.topo < b.topo; });
    // The writers walk the items from left to right, and both the text padding and the RTF tab
    // stops depend on that order.
    for (LinhaImpressa& l : linhas)
        std::stable_sort(l.itens.begin(), l.itens.end(),
                         [](const ItemPagina* a, const ItemPagina* b) { return a->ret.left() < b->ret.left(); });
    return linhas;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------
QString Texto(const FontePaginas& fonte)
{
    // Places each item on a grid of six-pixel characters counted from the left margin. A form feed
    // separates pages, and each line ends in a newline.
    QString saida;
    const double margem = fonte.folha.margem;
    bool primeira = true;
    fonte.percorrer([&](const PaginaRelatorio& pagina) {
        if (!primeira)
            saida += QLatin1Char('\f');
        primeira = false;
        for (const LinhaImpressa& l : Linhas(pagina)) {
            QString linha;
            for (const ItemPagina* i : l.itens) {
                // Whole when it fits its box on paper; otherwise cut to the box's characters.
                QString t = i->texto;
                // The fit is judged with the real font, so text that fits on paper stays whole
                // even if it takes more grid cells than its box. Otherwise a box 33 wide gives 33
                // / 6 = 5.5, so 5 characters, and never fewer than one. The 0.01 keeps a quotient
                // just under a whole number from losing a character.
                if (LarguraTextoRelatorio(i->fonte, t) > i->ret.width() + 0.5)
                    t.truncate(std::max(1, static_cast<int>(std::floor(i->ret.width() / PixelsPorCaractere + 0.01))));
                int inicio = 0;
                // A right edge 78 pixels past the margin is column 13, so a text of 5 characters
                // starts at 8. For centred text, a centre at 60 pixels is column 10, and 7
                // characters start at 10 - 3 = 7.
                if (i->alinhamento == Alinhamento::Direita)
                    inicio = static_cast<int>(std::floor((i->ret.right() - margem) / PixelsPorCaractere + 0.01))
                             - static_cast<int>(t.size());
                else if (i->alinhamento == Alinhamento::Centro)
                    inicio = static_cast<int>(std::floor((i->ret.center().x() - margem) / PixelsPorCaractere))
                             - static_cast<int>(t.size()) / 2;
                else
                    inicio = static_cast<int>(std::floor((i->ret.left() - margem) / PixelsPorCaractere + 0.01));
                // Keeps at least one space after the previous item when the grid would make them
                // touch or overlap. It also raises a negative start to 0, so long texts push the
                // rest of the line to the right and are not overwritten.
                const int minimo = linha.isEmpty() ? 0 : static_cast<int>(linha.size()) + 1;
                inicio = std::max(inicio, minimo);
                if (linha.size() < inicio)
                    linha += QString(inicio - linha.size(), QLatin1Char(' '));
                linha += t;
            }
            while (!linha.isEmpty() && linha.back() == QLatin1Char(' '))
                linha.chop(1);
            saida += linha;
            saida += QLatin1Char('\n');
        }
    });
    return saida;
}

void GravarTexto(const FontePaginas& fonte, const QString& arquivo) { GravarBytes(arquivo, Texto(fonte).toUtf8()); }

// ---------------------------------------------------------------------------
// RTF
// ---------------------------------------------------------------------------
namespace {

// The order is part of the output: Rtf writes the colour table from this list, and IndiceCorRtf
// turns a position in it into a colour number.
const QList<QRgb>& PaletaRtf()
{
    static const QList<QRgb> paleta = {CoresRelatorio::Texto,  CoresRelatorio::Secundario, CoresRelatorio::Suave,
                                       CoresRelatorio::Escuro, CoresRelatorio::Grupo,      CoresRelatorio::Claro,
                                       CoresRelatorio::Alternada, CoresRelatorio::Branco,  CoresRelatorio::Divisoria};
    return paleta;
}

// Forces the colour to opaque before searching, so transparency does not prevent a match. A colour
// outside the palette becomes number 1, the first entry.
int IndiceCorRtf(QRgb cor)
{
    const qsizetype i = PaletaRtf().indexOf(cor | 0xFF000000u);
    return i < 0 ? 1 : static_cast<int>(i) + 1; // index 0 is the automatic colour
}

// Produces ASCII only. Control characters other than the tab are dropped, as no branch takes them.
void EscaparRtf(QByteArray& saida, const QString& texto)
{
    for (const QChar c : texto) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            saida += '\\';
            saida += static_cast<char>(u);
        } else if (u == '\t') {
            // The trailing space ends the control word and is not printed; without it, letters
            // that follow would be read as part of the word.
            saida += "\\tab ";
        } else if (u >= 32 && u < 128) {
            saida += static_cast<char>(u);
        } else if (u >= 128) {
            saida += "\\u";
            // RTF takes the code as a signed 16-bit number: U+2013 is written as 8211, but U+FB01,
            // 64257, becomes -1279. The question mark after it is the substitute for readers
            // without Unicode.
            saida += QByteArray::number(static_cast<qint16>(u));
            saida += '?';
        }
    }
}

// Each font other than Normal and Pequena counts as semibold; both the RTF and the spreadsheet
// choose bold by this.
bool Semi(FonteItem f)
{
    return f != FonteItem::Normal && f != FonteItem::Pequena;
}

} // namespace

QByteArray Rtf(const FontePaginas& fonte)
{
    const FolhaRelatorio& folha = fonte.folha;
    QByteArray r;
    r += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    r += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Segoe UI;}{\\f1\\fswiss\\fcharset0 Segoe UI Semibold;}}\n";
    // The semicolon right after \colortbl is an empty entry 0, the automatic colour, so the
    // palette starts at number 1.
    r += "{\\colortbl;";
    for (QRgb c : PaletaRtf())
        r += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue"
             + QByteArray::number(qBlue(c)) + ';';
    r += "}\n";
    const int margem = qRound(folha.margem * TwipsPorPixel);
    r += "\\paperw" + QByteArray::number(qRound(folha.tamanho.width() * TwipsPorPixel)) + "\\paperh"
         + QByteArray::number(qRound(folha.tamanho.height() * TwipsPorPixel));
    if (folha.paisagem)
        r += "\\landscape";
    r += "\\margl" + QByteArray::number(margem) + "\\margr" + QByteArray::number(margem) + "\\margt"
         + QByteArray::number(margem) + "\\margb" + QByteArray::number(margem) + "\n";
    bool primeira = true;
    fonte.percorrer([&](const PaginaRelatorio& pagina) {
        if (!primeira)
            r += "\\page\n";
        primeira = false;
        // Background of each line: the filled rectangle under it.
        QList<const ItemPagina*> fundos;
        for (const ItemPagina& i : pagina.itens)
            if (i.tipo == ItemPagina::Retangulo)
                fundos.append(&i);
        for (const LinhaImpressa& l : Linhas(pagina)) {
            // A negative \sl sets an exact line height that readers do not stretch to the font: 20
            // pixels become \sl-300.
            r += "\\pard\\plain\\sl-" + QByteArray::number(qRound(l.altura * TwipsPorPixel)) + "\\slmult0";
            const double meio = l.topo + l.altura / 2;
            // Walks from the last rectangle to the first, because the last one painted is on top.
            // Only the vertical middle of the line is tested, and the colour applies to the whole
            // paragraph: a line at 100 with height 20 takes the topmost rectangle that covers 110.
            for (qsizetype k = fundos.size() - 1; k >= 0; --k)
                if (fundos.at(k)->ret.top() <= meio && fundos.at(k)->ret.bottom() >= meio) {
                    r += "\\cbpat" + QByteArray::number(IndiceCorRtf(fundos.at(k)->cor));
                    break;
                }
            // Tab stops: left stops at the item's left, right stops at its right.
            QByteArray paradas, corpo;
            // Position of the last tab stop set, in twips from the margin. Stops have to move to
            // the right, so an item that does not pass this one gets no stop of its own.
            int ultima = 0;
            bool primeiro = true;
            for (const ItemPagina* i : l.itens) {
                int posicao = 0;
                QByteArray tipo;
                if (i->alinhamento == Alinhamento::Direita) {
                    posicao = qRound((i->ret.right() - folha.margem) * TwipsPorPixel);
                    tipo = "\\tqr";
                } else if (i->alinhamento == Alinhamento::Centro) {
                    posicao = qRound((i->ret.center().x() - folha.margem) * TwipsPorPixel);
                    tipo = "\\tqc";
                } else {
                    posicao = qRound((i->ret.left() - folha.margem) * TwipsPorPixel);
                }
                // 15 twips are one pixel. A left-aligned first item at the margin needs no tab; a
                // right-aligned one ending 300 pixels from the margin gets \tqr\tx4500 and a \tab.
                // An item whose stop is not past the last one is only set apart by a space.
                if (primeiro && tipo.isEmpty() && posicao <= 15) {
                    // starts at the margin: no tab
                } else if (posicao > ultima) {
                    paradas += tipo + "\\tx" + QByteArray::number(posicao);
                    corpo += "\\tab";
                    ultima = posicao;
                } else if (!primeiro) {
                    corpo += ' ';
                }
                primeiro = false;
                // The braces keep font, size and colour inside this item, so nothing carries over
                // to the next.
                corpo += '{';
                corpo += Semi(i->fonte) ? "\\f1\\b" : "\\f0";
                // \fs counts half points: 12 pixels are 9 points, written as \fs18. FonteRelatorio
                // must size its fonts in pixels, since pixelSize() gives -1 for a font sized in
                // points.
                corpo += "\\fs" + QByteArray::number(qRound(FonteRelatorio(i->fonte).pixelSize() * PontosPorPixel * 2));
                corpo += "\\cf" + QByteArray::number(IndiceCorRtf(i->cor)) + ' ';
                EscaparRtf(corpo, i->texto);
                corpo += '}';
            }
            // Tab stops belong to the paragraph and are written before its text, which is why they
            // are collected apart. The space closes the last control word and does not print.
            r += paradas + ' ' + corpo + "\\par\n";
        }
    });
    r += "}\n";
    return r;
}

void GravarRtf(const FontePaginas& fonte, const QString& arquivo) { GravarBytes(arquivo, Rtf(fonte)); }

// ---------------------------------------------------------------------------
// Spreadsheet
// ---------------------------------------------------------------------------
namespace {

// The column of the sheet an item belongs to: the report column whose right
// edge is nearest for right-aligned items, else the last column starting at
// or before the item.
int ColunaDaPlanilha(const FolhaRelatorio& folha, const ItemPagina& i)
{
    const auto& cols = folha.colunas;
    // Without report columns, all items of a line share the first column of the sheet.
    if (cols.isEmpty())
        return 0;
    int melhor = 0;
    if (i.alinhamento == Alinhamento::Direita) {
        double distancia = 1e18;
        for (int k = 0; k < cols.size(); ++k) {
            // Compares right edges, where right-aligned figures line up. At equal distance the
            // earlier column wins.
            const double dd = std::abs(cols.at(k).x + cols.at(k).largura - i.ret.right());
            if (dd < distancia) {
                distancia = dd;
                melhor = k;
            }
        }
        return melhor;
    }
    // The last match wins, so the columns must be ordered by x. Four pixels of slack let an item
    // at 97 belong to a column that starts at 100; an item before all columns goes to the first.
    for (int k = 0; k < cols.size(); ++k)
        if (cols.at(k).x <= i.ret.left() + 4)
            melhor = k;
    return melhor;
}

// Owns the workbook; the sheet and the formats belong to it and are freed when it is closed. The
// destructor closes it when an exception leaves GravarPlanilha, so livro must be set to null after
// a normal close.
struct Planilha {
    lxw_workbook* livro = nullptr;
    lxw_worksheet* folha = nullptr;
    lxw_format* titulo = nullptr;
    lxw_format* negrito = nullptr;
    lxw_format* colunas = nullptr;
    lxw_format* colunasDireita = nullptr;
    lxw_format* moeda = nullptr;
    lxw_format* moedaNegrito = nullptr;
    lxw_format* data = nullptr;
    lxw_format* dataNegrito = nullptr;
    lxw_format* inteiro = nullptr;

    ~Planilha()
    {
        if (livro)
            workbook_close(livro);
    }
};

} // namespace

// Builds the sheet in a neighbouring file and renames it at the end, so an existing target stays
// untouched until the new one is complete. The page header and the column titles are written once,
// then one row for each report line that has something to show.
void GravarPlanilha(const FontePaginas& fonte, const QString& arquivo)
{
    const FolhaRelatorio& folha = fonte.folha;
    // The library creates its output only on closing, so without this check a missing folder would
    // be noticed after all pages had been processed.
    if (!QFileInfo(QFileInfo(arquivo).absolutePath()).isDir())
        FalhaGravacao(arquivo, QStringLiteral("A pasta não existe."));
    const QString parcial = arquivo + QStringLiteral(".parcial");
    QFile::remove(parcial);
    const QByteArray caminho = QFile::encodeName(parcial);

    Planilha pl;
    pl.livro = workbook_new(caminho.constData());
    if (!pl.livro)
        FalhaGravacao(arquivo);
    pl.folha = workbook_add_worksheet(pl.livro, "Relatório");
    pl.titulo = workbook_add_format(pl.livro);
    format_set_bold(pl.titulo);
    format_set_font_size(pl.titulo, 14);
    pl.negrito = workbook_add_format(pl.livro);
    format_set_bold(pl.negrito);
    pl.colunas = workbook_add_format(pl.livro);
    format_set_bold(pl.colunas);
    format_set_font_color(pl.colunas, 0xFFFFFF);
    // The library expects plain RGB, so the alpha byte is masked out.
    format_set_bg_color(pl.colunas, CoresRelatorio::Escuro & 0xFFFFFF);
    pl.colunasDireita = workbook_add_format(pl.livro);
    format_set_bold(pl.colunasDireita);
    format_set_font_color(pl.colunasDireita, 0xFFFFFF);
    format_set_bg_color(pl.colunasDireita, CoresRelatorio::Escuro & 0xFFFFFF);
    format_set_align(pl.colunasDireita, LXW_ALIGN_RIGHT);
    pl.moeda = workbook_add_format(pl.livro);
    format_set_num_format(pl.moeda, "#,##0.00");
    pl.moedaNegrito = workbook_add_format(pl.livro);
    format_set_num_format(pl.moedaNegrito, "#,##0.00");
    format_set_bold(pl.moedaNegrito);
    pl.data = workbook_add_format(pl.livro);
    format_set_num_format(pl.data, "dd/mm/yyyy");
    format_set_align(pl.data, LXW_ALIGN_LEFT);
    pl.dataNegrito = workbook_add_format(pl.livro);
    format_set_num_format(pl.dataNegrito, "dd/mm/yyyy");
    format_set_align(pl.dataNegrito, LXW_ALIGN_LEFT);
    format_set_bold(pl.dataNegrito);
    pl.inteiro = workbook_add_format(pl.livro);
    format_set_num_format(pl.inteiro, "0");
    format_set_align(pl.inteiro, LXW_ALIGN_LEFT);

    // Turns pixels into character widths at 7 pixels each, with a minimum of 6: a column of 140
    // becomes 20, and one of 30 becomes 6 instead of about 4.3.
    for (int k = 0; k < folha.colunas.size(); ++k)
        worksheet_set_column(pl.folha, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k),
                             std::max(6.0, folha.colunas.at(k).largura / 7.0), nullptr);

    // Keeps the first error of any cell while the writing goes on; it is reported after the
    // workbook is closed.
    lxw_error erro = LXW_NO_ERROR;
    lxw_row_t linha = 0;
    // Dates come as Julian days, while the sheet counts days from this base, so subtracting it
    // gives the serial number: 1 January 2000 becomes 36526.
    const qint64 baseExcel = QDate(1899, 12, 30).toJulianDay();
    const auto escreverTexto = [&](lxw_row_t r, lxw_col_t c, const QString& t, lxw_format* f) {
        const QByteArray u = t.toUtf8();
        const lxw_error e = worksheet_write_string(pl.folha, r, c, u.constData(), f);
        if (e != LXW_NO_ERROR && erro == LXW_NO_ERROR)
            erro = e;
    };
    const auto escreverNumero = [&](lxw_row_t r, lxw_col_t c, double v, lxw_format* f) {
        const lxw_error e = worksheet_write_number(pl.folha, r, c, v, f);
        if (e != LXW_NO_ERROR && erro == LXW_NO_ERROR)
            erro = e;
    };

    bool primeira = true;
    fonte.percorrer([&](const PaginaRelatorio& pagina) {
        if (primeira) {
            // The page header once: the title, the company lines, the filter lines.
            QList<const ItemPagina*> cab;
            for (const ItemPagina& i : pagina.itens)
                if (i.tipo == ItemPagina::Texto && i.banda == Banda::CabecalhoPagina && !i.texto.isEmpty())
                    cab.append(&i);
            // The title comes first, then left-aligned texts, then the others, each group from top
            // to bottom. Going by position alone would mix texts from both sides of the header.
            std::stable_sort(cab.begin(), cab.end(), [](const ItemPagina* a, const ItemPagina* b) {
                const int pa = a->fonte == FonteItem::Titulo ? 0 : (a->alinhamento == Alinhamento::Esquerda ? 1 : 2);
                const int pb = b->fonte == FonteItem::Titulo ? 0 : (b->alinhamento == Alinhamento::Esquerda ? 1 : 2);
                return pa != pb ? pa < pb : a->ret.top() < b->ret.top();
            });
            for (const ItemPagina* i : cab)
                escreverTexto(linha++, 0, i->texto, i->fonte == FonteItem::Titulo ? pl.titulo
                                                    : i->fonte == FonteItem::Empresa ? pl.negrito : nullptr);
            // Leaves a blank row between the header and the column titles.
            ++linha;
            for (int k = 0; k < folha.colunas.size(); ++k)
                escreverTexto(linha, static_cast<lxw_col_t>(k), folha.colunas.at(k).titulo,
                              folha.colunas.at(k).alinhamento == Alinhamento::Direita ? pl.colunasDireita : pl.colunas);
            if (!folha.colunas.isEmpty())
                ++linha;
        }
        primeira = false;
        for (const LinhaImpressa& l : Linhas(pagina)) {
            // Page headers, column titles and footers repeat on each page; in a continuous sheet
            // they would fall among the data.
            if (l.banda == Banda::CabecalhoPagina || l.banda == Banda::Colunas || l.banda == Banda::RodapePagina)
                continue;
            // Collects the items by column, left to right within a cell. Items marked as repeated
            // or as an empty date are left out, and a line with nothing else takes no row.
            QMap<int, QList<const ItemPagina*>> celulas;
            for (const ItemPagina* i : l.itens)
                if (!i->Repetida() && !i->DataVazia())
                    celulas[ColunaDaPlanilha(folha, *i)].append(i);
            if (celulas.isEmpty())
                continue;
            for (auto it = celulas.cbegin(); it != celulas.cend(); ++it) {
                const auto c = static_cast<lxw_col_t>(it.key());
                const QList<const ItemPagina*>& itens = it.value();
                // A value is written as a number only when it is alone in its cell. As soon as two
                // items share a column, their texts are joined with a space and the cell becomes
                // text.
                if (itens.size() == 1 && itens.first()->tipoValor != TipoValor::Texto) {
                    const ItemPagina* i = itens.first();
                    const bool semi = Semi(i->fonte);
                    switch (i->tipoValor) {
                    case TipoValor::Moeda:
                        // The sheet holds the amount as a number; four decimals survive in a double.
                        escreverNumero(linha, c, static_cast<double>(i->valor) / Dinheiro::Escala,
                                       semi ? pl.moedaNegrito : pl.moeda);
                        break;
                    case TipoValor::Data:
                        escreverNumero(linha, c, static_cast<double>(i->valor - baseExcel), semi ? pl.dataNegrito : pl.data);
                        break;
                    // The remaining value types are written as whole numbers, with the same format
                    // whether or not the font is semibold.
                    default:
                        escreverNumero(linha, c, static_cast<double>(i->valor), pl.inteiro);
                        break;
                    }
                    continue;
                }
                QStringList textos;
                bool semi = false;
                for (const ItemPagina* i : itens) {
                    textos.append(i->texto);
                    semi = semi || Semi(i->fonte);
                }
                escreverTexto(linha, c, textos.join(QLatin1Char(' ')), semi ? pl.negrito : nullptr);
            }
            ++linha;
        }
    });
    // Closing is what writes the file, so its result counts as much as the cell errors. The
    // pointer is then cleared, or the destructor would close a freed workbook again.
    const lxw_error fechamento = workbook_close(pl.livro);
    pl.livro = nullptr;
    if (erro != LXW_NO_ERROR || fechamento != LXW_NO_ERROR) {
        QFile::remove(parcial);
        FalhaGravacao(arquivo, QString::fromUtf8(lxw_strerror(erro != LXW_NO_ERROR ? erro : fechamento)));
    }
    // QFile::rename does not overwrite, so the old file has to go first, and this is done only
    // once the new one has closed without error.
    QFile::remove(arquivo);
    if (!QFile::rename(parcial, arquivo)) {
        QFile::remove(parcial);
        FalhaGravacao(arquivo);
    }
}

// The format depends on tipo alone: the extension of arquivo is neither checked nor completed
// here.
void Gravar(TipoSalvar tipo, const FontePaginas& fonte, const QString& arquivo)
{
    switch (tipo) {
    case SalvarPdf: GravarPdf(fonte, arquivo); break;
    case SalvarRtf: GravarRtf(fonte, arquivo); break;
    case SalvarPlanilha: GravarPlanilha(fonte, arquivo); break;
    case SalvarTexto: GravarTexto(fonte, arquivo); break;
    default: throw ErroSistema(QStringLiteral("Tipo de arquivo não suportado."));
    }
}

} // namespace SaidaRelatorio
