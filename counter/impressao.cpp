/*
 * Prints text lines by painting them into a PDF and handing that file to the printer's queue.
 * ImprimirLinhas finds the printer, obtains the page size, has PintarLinhas fit the font and place
 * the lines, checks the file and sends it. In test mode a fixed printer list and a given PDF path
 * replace the real queues, and nothing is sent. The mode, the test settings and the record of the
 * last job are globals of this unit without locking, so calls must not overlap between threads.
 */
#include "counter/impressao.h"

#include "core/base/erros.h"
#include "core/relatorio/filasimpressao.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Selects the test path in the functions below; the test PDF path and page size are read only
// while it is true.
bool g_teste = false;
QStringList g_impressorasTeste;
int g_padraoTeste = 0;
QString g_pdfTeste;
QSizeF g_paginaTeste(78, 297);
// Reset when a job passes the first checks, then filled step by step: the font before painting,
// the page and line counts only after the painter has ended well. After a failed painting both
// counts are therefore still 0.
Impressao::UltimoTrabalho g_ultimo;

// Columns of a receipt line.
constexpr int Colunas = 42;

// Drops empty names and keeps the first spelling of names that differ only in case: "Caixa", "",
// "CAIXA", "Balcao" gives "Caixa", "Balcao". The order is kept, because positions in the list
// identify printers.
QStringList SemRepeticao(const QStringList& nomes)
{
    QStringList unicos;
    for (const QString& n : nomes)
        if (!n.isEmpty() && !unicos.contains(n, Qt::CaseInsensitive))
            unicos.append(n);
    return unicos;
}

// The font made small enough for 42 columns to fit in `largura` pixels of
// the device.
QFont AjustarFonte(const QFont& fonte, QPaintDevice* dispositivo, int largura)
{
    QFont f = fonte;
    if (largura <= 0)
        return f;
    const QString amostra(Colunas, QLatin1Char('M'));
    // Text width does not scale exactly with font size, so the font is measured again after each
    // reduction, at most eight times. A font that already fits is never enlarged.
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const qreal ocupado = QFontMetricsF(f, dispositivo).horizontalAdvance(amostra);
        if (ocupado <= largura || ocupado <= 0)
            break;
        if (f.pointSizeF() > 0) {
            // Scales by the ratio of available to used width and rounds down to a quarter point: 8
            // points using 410 pixels of 300 gives 5.85, so 5.75. A result below 4 ends the loop
            // with the size reached so far.
            const qreal tamanho = std::floor(f.pointSizeF() * largura / ocupado * 4.0) / 4.0;
            if (tamanho < 4.0)
                break;
            // The extra quarter point guarantees that each pass shrinks the font even if rounding
            // returns the same size.
            f.setPointSizeF(tamanho == f.pointSizeF() ? tamanho - 0.25 : tamanho);
        } else if (f.pixelSize() > 0) {
            // A font defined in pixels reports a point size of -1, so it is reduced here in whole
            // pixels with the same lower limit.
            const int tamanho = static_cast<int>(f.pixelSize() * largura / ocupado);
            if (tamanho < 4)
                break;
            f.setPixelSize(tamanho == f.pixelSize() ? tamanho - 1 : tamanho);
        } else {
            break;
        }
    }
    return f;
}

// Paints the lines on the device, page after page, the font fitted to the
// printable width.
void PintarLinhas(QPdfWriter& dispositivo, const QStringList& linhas, const QFont& fonte, const QString& nome)
{
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw ErroSistema(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(nome));
    try {
        // The painter's origin is the printable area's top-left corner.
        const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.resolution());
        const int m = Impressao::MargemPixels(dispositivo.resolution());
        // The margin is taken off both sides, and the width is measured on the PDF device, whose
        // resolution differs from the screen's.
        const QFont f = AjustarFonte(fonte, &dispositivo, area.width() - 2 * m);
        pintor.setFont(f);
        const QFontMetrics medidas(f, &dispositivo);
        const int h = medidas.height(); // the printed height of "Ag"
        g_ultimo.fonte = f;

        const QList<Impressao::PosicaoLinha> posicoes = Impressao::PaginarLinhas(linhas.size(), area.height(), m, h);
        int pagina = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            // Page numbers rise by one at a time, so a single newPage per change is enough. The
            // first page already exists once the painter has begun.
            if (posicoes.at(i).pagina != pagina) {
                if (!dispositivo.newPage())
                    throw ErroSistema(QStringLiteral("A impressora %1 recusou uma nova página.").arg(nome));
                pagina = posicoes.at(i).pagina;
            }
            // drawText expects the baseline, while the position holds the top of the line; the
            // ascent is the distance between them.
            pintor.drawText(QPoint(m, posicoes.at(i).y + medidas.ascent()), linhas.at(i));
        }
        if (!pintor.end())
            throw ErroSistema(QStringLiteral("A impressora %1 não concluiu o trabalho.").arg(nome));
        g_ultimo.paginas = pagina + 1;
        g_ultimo.linhas = linhas.size();
    } catch (...) {
        // The painter is ended before the exception leaves, so it is no longer active when the
        // caller destroys the device.
        if (pintor.isActive())
            pintor.end();
        throw;
    }
}

// The page size and unprintable margins of the PDF.
void PrepararPdf(QPdfWriter& dispositivo, const QSizeF& paginaMm, const QMarginsF& margensMm)
{
    // ExactMatch keeps Qt from replacing a roll's size with a standard size that is merely close.
    dispositivo.setPageSize(QPageSize(paginaMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    dispositivo.setPageMargins(margensMm, QPageLayout::Millimeter);
}

} // namespace

namespace Impressao {

QStringList Impressoras()
{
    if (g_teste)
        return SemRepeticao(g_impressorasTeste);
    return SemRepeticao(FilasImpressao::ConsultarSemErro().nomes);
}

int IndicePadrao()
{
    if (g_teste) {
        const int n = Impressoras().size();
        // The index is checked against the list after repeated names are removed: "A", "a", "B"
        // leaves two names, so a default of 2 gives -1.
        return g_padraoTeste >= 0 && g_padraoTeste < n ? g_padraoTeste : -1;
    }
    return FilasImpressao::ConsultarSemErro().padrao;
}

int Localizar(const QString& nome) { return FilasImpressao::Filas{Impressoras(), -1}.Indice(nome); }

QFont FonteCupom(int tamanho)
{
    // Chosen once, on the first call, in the order of preference given here; later calls reuse the
    // family. The font database needs the GUI application to exist.
    static const QString familia = [] {
        const QStringList instaladas = QFontDatabase::families();
        for (const char* nome : {"Lucida Console", "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"})
            if (instaladas.contains(QString::fromLatin1(nome), Qt::CaseInsensitive))
                return QString::fromLatin1(nome);
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    QFont f(familia);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // Qt accepts only point sizes above zero, so zero or a negative size becomes 8.
    f.setPointSize(tamanho > 0 ? tamanho : 8);
    return f;
}

// Multiplies before the integer division to keep precision: 300 pixels per inch gives 36, and 203
// gives 24 (24.36 truncated).
int MargemPixels(int pixelsPorPolegada) { return pixelsPorPolegada * 3 / 25; }

QList<PosicaoLinha> PaginarLinhas(int quantidade, int alturaPagina, int margem, int alturaLinha)
{
    QList<PosicaoLinha> posicoes;
    posicoes.reserve(qMax(quantidade, 0));
    int pagina = 0;
    int y = margem;
    for (int i = 0; i < quantidade; ++i) {
        // y > margem: something is already on this page.
        if (alturaPagina - margem < y + alturaLinha + 2 && y > margem) {
            ++pagina;
            y = margem;
        }
        posicoes.append({pagina, y});
        y += alturaLinha + 2;
    }
    return posicoes;
}

void ImprimirLinhas(const QString& impressora, const QStringList& linhas, const QString& titulo,
                    const QFont& fonte)
{
    // The print system is asked once: its queues, then the chosen one's page.
    const QStringList nomes = g_teste ? Impressoras() : FilasImpressao::Consultar().nomes;
    const int indice = FilasImpressao::Filas{nomes, -1}.Indice(impressora);
    if (indice < 0)
        throw ErroSistema(QStringLiteral("Impressora nao encontrada: ") + impressora.trimmed());
    if (linhas.isEmpty())
        throw ErroSistema(QStringLiteral("Não há conteúdo para imprimir."));
    // Uses the spelling from the list, not the caller's, in the record, the messages and the calls
    // to the queue.
    const QString nome = nomes.at(indice);

    g_ultimo = UltimoTrabalho();
    g_ultimo.impressora = nome;
    g_ultimo.titulo = titulo;

    // The document is painted into a PDF (never through Qt's printer, which
    // would ask the print system without a time limit): for a test printer
    // straight into the test's file; otherwise on the printer's own default
    // page (the roll of a thermal printer), then handed over to its queue.
    if (g_teste && g_pdfTeste.isEmpty())
        throw ErroSistema(QStringLiteral("A impressora %1 não respondeu.").arg(nome));
    FilasImpressao::Pagina pagina;
    if (g_teste)
        pagina.tamanhoMm = g_paginaTeste;
    else
        pagina = FilasImpressao::PaginaPadrao(nome);
    // The directory and the PDF in it are deleted when this function ends, normally or by
    // exception, so the file exists throughout the Enviar call.
    QTemporaryDir pasta;
    if (!g_teste && !pasta.isValid())
        throw ErroSistema(QStringLiteral("Não foi possível preparar o documento para a impressora %1.").arg(nome));
    const QString arquivo = g_teste ? g_pdfTeste : pasta.filePath(QStringLiteral("documento.pdf"));
    {
        // The inner block destroys the writer, which finishes with the file, before its size is
        // checked and it is sent.
        QPdfWriter dispositivo(arquivo);
        dispositivo.setTitle(titulo);
        dispositivo.setCreator(QStringLiteral("LumivaQuirvel26"));
        PrepararPdf(dispositivo, pagina.tamanhoMm, pagina.margensMm);
        PintarLinhas(dispositivo, linhas, fonte, nome);
    }
    if (!QFileInfo(arquivo).isFile() || QFileInfo(arquivo).size() == 0)
        throw ErroSistema(QStringLiteral("Não foi possível preparar o documento para a impressora %1.").arg(nome));
    if (!g_teste)
        FilasImpressao::Enviar(nome, arquivo, titulo, pagina.nome, QStringLiteral("o cupom"));
}

UltimoTrabalho Ultimo() { return g_ultimo; }

// Turns test mode on but leaves the PDF destination alone; DefinirDestinoTeste must also be called
// before a job can succeed.
void DefinirImpressorasTeste(const QStringList& nomes, int padrao)
{
    g_teste = true;
    g_impressorasTeste = nomes;
    g_padraoTeste = padrao;
}

void DefinirDestinoTeste(const QString& arquivoPdf, const QSizeF& paginaMm)
{
    g_pdfTeste = arquivoPdf;
    g_paginaTeste = paginaMm;
}

// Also clears the last job's record, so one test's result is not visible to the next.
void RestaurarImpressao()
{
    g_teste = false;
    g_impressorasTeste.clear();
    g_padraoTeste = 0;
    g_pdfTeste.clear();
    g_paginaTeste = QSizeF(78, 297);
    g_ultimo = UltimoTrabalho();
}

} // namespace Impressao
