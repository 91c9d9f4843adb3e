/*
 * Lays out label sheets as report pages and draws their barcodes as filled rectangles. Percorrer
 * does the central work: it asks the preencher callback for the content of each cell, turns texts
 * and bars into page items and hands over one page at a time. Documento collects those pages for
 * the preview, while Fonte wraps the same walk for the PDF export. No page is cached, so each walk
 * calls preencher again, and the preview and the PDF agree only if it answers the same for the
 * same index.
 */
#include "core/relatorio/folhaetiquetas.h"

#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatoriosaida.h"

#include <QWidget>
#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

bool CodigoEAN13(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.size() != 13)
        return false;
    // The weights alternate 1, 3, 1, 3 from the left. For 7891234567895 the first twelve digits
    // add up to 135, so the check digit is 10 - 5 = 5, which matches the last one.
    int soma = 0;
    for (int i = 0; i < 13; ++i) {
        const QChar ch = c.at(i);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        if (i < 12)
            soma += (ch.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // The outer remainder matters when the sum is a multiple of 10: 10 - 0 would give 10, and it
    // becomes 0.
    return (10 - soma % 10) % 10 == c.at(12).unicode() - '0';
}

TipoBarras TipoBarrasProduto(const QString& codigo)
{
    return CodigoEAN13(codigo) ? TipoBarras::Ean13 : TipoBarras::Code93;
}

bool CodificavelCode39(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    // Lower-case letters are refused, and so is the asterisk, which Code 39 reserves as its start
    // and stop character.
    static const QString extras = QStringLiteral(" -.$/+%");
    for (const QChar c : texto) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || extras.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

QList<QRectF> BarrasCodigo(TipoBarras tipo, const QString& dados, const QRectF& area)
{
    QList<QRectF> barras;
    const QByteArray bytes = dados.trimmed().toLatin1();
    if (bytes.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return barras;
    // The deleter frees the symbol, with the vector drawing it owns, on every return below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    if (!simbolo)
        return barras;
    switch (tipo) {
    case TipoBarras::Ean13: simbolo->symbology = BARCODE_EANX; break;
    case TipoBarras::Code93: simbolo->symbology = BARCODE_CODE93; break;
    case TipoBarras::Code39: simbolo->symbology = BARCODE_CODE39; break;
    }
    // No digits under the bars and no longer guard bars: the drawing holds bars alone, and a
    // readable code has to be added as a text of the cell.
    simbolo->show_hrt = 0;
    simbolo->guard_descent = 0;
    const auto* dadosZint = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Results below ZINT_ERROR are warnings, and the symbol is still usable then.
    if (ZBarcode_Encode(simbolo.get(), dadosZint, static_cast<int>(bytes.size())) >= ZINT_ERROR)
        return barras;
    if (ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        return barras;
    const zint_vector* v = simbolo->vector;
    if (v->width <= 0 || v->height <= 0)
        return barras;
    // Width and height scale separately, so the drawing fills the area whatever its proportions. A
    // drawing 190 wide in an area of 95 gives ex = 0.5, and a bar at 10 with width 4 lands 5 from
    // the left, 2 wide.
    const double ex = area.width() / v->width;
    const double ey = area.height() / v->height;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7) // background-coloured rectangles
            continue;
        barras.append(QRectF(area.left() + r->x * ex, area.top() + r->y * ey, r->width * ex, r->height * ey));
    }
    return barras;
}

int FolhaEtiquetas::LinhasPorPagina() const
{
    // A count set by the caller wins and is not checked against the paper height.
    if (linhasPorPagina > 0)
        return linhasPorPagina;
    const double util = (papelMm.height() - margemTopoMm - margemBaseMm) * PixelsPorMm;
    if (alturaLinha <= 0)
        return 1;
    // With the default A4 sheet, 277 mm are about 1046.9 pixels, and a pitch of 80 gives 13 rows.
    // The tiny addend keeps a quotient that should be whole from losing a row to rounding.
    return std::max(1, static_cast<int>(std::floor(util / alturaLinha + 1e-9)));
}

FolhaRelatorio FolhaEtiquetas::Folha() const
{
    FolhaRelatorio f;
    f.nome = nome;
    f.titulo = TituloUmaLinha(titulo);
    f.tamanho = papelMm * PixelsPorMm;
    f.margem = margemEsquerdaMm * PixelsPorMm;
    return f;
}

void FolhaEtiquetas::Percorrer(const std::function<void(const PaginaRelatorio&)>& entregar) const
{
    // Without columns the sheet has one cell per row, at offset 0. Both factors are at least 1, so
    // the page loop always advances and the remainder below never divides by zero.
    const int porLinha = std::max<int>(1, static_cast<int>(colunas.size()));
    const int linhas = LinhasPorPagina();
    const int porPagina = porLinha * linhas;
    const double esquerda = margemEsquerdaMm * PixelsPorMm;
    const double topo = margemTopoMm * PixelsPorMm;
    // A pitch that is not positive still moves down a little, so rows never
    // print on top of each other.
    const double passo = alturaLinha > 0 ? alturaLinha : 1;
    // Both objects are reused from page to page, so a receiver that keeps a page must copy it, as
    // Documento does. With quantidade at 0 no page is handed over.
    PaginaRelatorio pagina;
    ConteudoEtiqueta conteudo;
    for (int inicio = 0; inicio < quantidade; inicio += porPagina) {
        pagina.numero++;
        pagina.itens.clear();
        const int fim = std::min(quantidade, inicio + porPagina);
        for (int k = inicio; k < fim; ++k) {
            conteudo.textos.clear();
            conteudo.barras.clear();
            if (preencher)
                preencher(k, conteudo);
            // Position within the page: with 3 columns and 13 rows, cell 43 is on the second page
            // with n = 4, so column 1 of row 1, both counted from 0.
            const int n = k - inicio;
            const double x0 = esquerda + (colunas.isEmpty() ? 0 : colunas.at(n % porLinha));
            const double y0 = topo + (n / porLinha) * passo;
            for (const TextoEtiqueta& t : conteudo.textos) {
                if (t.texto.isEmpty())
                    continue;
                QStringList partes{t.texto};
                // Only texts allowed more than one line are wrapped. If 3 lines are allowed and
                // wrapping gives 5 pieces, the first two stay and the other three are joined into
                // the third.
                if (t.linhas > 1) {
                    partes = QuebrarTextoRelatorio(t.fonte, t.texto, t.largura);
                    if (partes.size() > t.linhas) // what does not fit goes on the last line
                        partes = partes.mid(0, t.linhas - 1)
                                 << QStringList(partes.mid(t.linhas - 1)).join(QLatin1Char(' '));
                }
                double topo = y0 + t.posicao.y();
                for (const QString& parte : partes) {
                    ItemPagina i;
                    i.tipo = ItemPagina::Texto;
                    i.fonte = t.fonte;
                    i.cor = 0xFF000000;
                    i.ret = QRectF(x0 + t.posicao.x(), topo, t.largura, t.altura);
                    i.texto = parte;
                    i.marcas = t.livre ? MarcaLivre : 0;
                    pagina.itens.append(std::move(i));
                    topo += t.altura;
                }
            }
            for (const BarrasEtiqueta& b : conteudo.barras) {
                for (const QRectF& r : BarrasCodigo(b.tipo, b.dados, b.area.translated(x0, y0))) {
                    ItemPagina i;
                    i.tipo = ItemPagina::Retangulo;
                    i.cor = 0xFF000000;
                    i.ret = r;
                    pagina.itens.append(std::move(i));
                }
            }
        }
        entregar(pagina);
    }
}

DocumentoRelatorio FolhaEtiquetas::Documento() const
{
    DocumentoRelatorio d;
    d.folha = Folha();
    Percorrer([&](const PaginaRelatorio& p) { d.paginas.append(p); });
    return d;
}

FontePaginas FolhaEtiquetas::Fonte() const
{
    FontePaginas f;
    f.folha = Folha();
    f.percorrer = [this](const std::function<void(const PaginaRelatorio&)>& entregar) { Percorrer(entregar); };
    return f;
}

void FolhaEtiquetas::Visualizar(QWidget* pai) const
{
    DocumentoRelatorio documento = Documento();
    if (documento.folha.titulo.isEmpty() && pai)
        documento.folha.titulo = TituloUmaLinha(pai->window()->windowTitle());
    // Used when the table has no row for this form: PDF only, no header. It must be declared
    // before the preview, which receives its address.
    MembroRelatorio somentePdf;
    somentePdf.formulario = nome;
    somentePdf.cabecalho = FormaCabecalho::Nenhum;
    somentePdf.salvar = SalvarPdf;
    somentePdf.pdfPadrao = true;
    const MembroRelatorio* membro = MembroRelatorioDe(nome);
    TFormPreviaRelatorio previa(documento, membro ? membro : &somentePdf, pai);
    Dialogos::Executar(previa);
}

void FolhaEtiquetas::GravarPdf(const QString& arquivo) const { SaidaRelatorio::GravarPdf(Fonte(), arquivo); }
