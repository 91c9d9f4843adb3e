/*
 * Finds printers by name and prints lines of text on one of them, sized for a 42-column receipt.
 * ImprimirLinhas resolves the name through Localizar, shrinks the font to the page width, has
 * PaginarLinhas fix the position of each line, then draws them in order. The globals hold the test
 * setup, which replaces the printer list and sends output to a PDF, and a record of the last job.
 * They have no lock.
 */
#include "operations/impressao.h"

#include "core/erros.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

bool g_teste = false;
QStringList g_impressorasTeste;
int g_padraoTeste = 0;
QString g_pdfTeste;
QSizeF g_paginaTeste(78, 297);
Impressao::UltimoTrabalho g_ultimo;

// Columns of a receipt line.
constexpr int Colunas = 42;

// Keeps the first spelling and the original order; names differing only in case count as one.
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
    // The new size is scaled by available over measured width and rounded down to a quarter point:
    // 8 points measuring 720 pixels for 600 available gives 6.5. It is measured again, since glyph
    // widths need not scale evenly. Below 4 the loop stops and keeps the size already reached, so
    // the text may still be too wide.
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const qreal ocupado = QFontMetricsF(f, dispositivo).horizontalAdvance(amostra);
        if (ocupado <= largura || ocupado <= 0)
            break;
        if (f.pointSizeF() > 0) {
            const qreal tamanho = std::floor(f.pointSizeF() * largura / ocupado * 4.0) / 4.0;
            if (tamanho < 4.0)
                break;
            f.setPointSizeF(tamanho == f.pointSizeF() ? tamanho - 0.25 : tamanho);
        } else if (f.pixelSize() > 0) {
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

} // namespace

namespace Impressao {

QStringList Impressoras()
{
    if (g_teste)
        return SemRepeticao(g_impressorasTeste);
    return SemRepeticao(QPrinterInfo::availablePrinterNames());
}

int IndicePadrao()
{
    if (g_teste) {
        const int n = Impressoras().size();
        // An index outside the test list means no default printer, answered as -1.
        return g_padraoTeste >= 0 && g_padraoTeste < n ? g_padraoTeste : -1;
    }
    const QString padrao = QPrinterInfo::defaultPrinterName();
    return padrao.isEmpty() ? -1 : Localizar(padrao);
}

int Localizar(const QString& nome)
{
    // Spaces around the name and letter case are ignored. The answer is an index into the list
    // from Impressoras(), or -1 for a blank or unknown name.
    const QString procurado = nome.trimmed();
    if (procurado.isEmpty())
        return -1;
    const QStringList nomes = Impressoras();
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes.at(i).trimmed().compare(procurado, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QFont FonteCupom(int tamanho)
{
    // The family is chosen on the first call and kept for the rest of the run: the first installed
    // name in this order, else the system's fixed-width font.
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
    f.setPointSize(tamanho > 0 ? tamanho : 8);
    return f;
}

// About 3 mm, since 3/25 of an inch is 3.05 mm. Multiplying first keeps the integer division exact
// enough: 600 dots per inch gives 72.
int MargemPixels(int pixelsPorPolegada) { return pixelsPorPolegada * 3 / 25; }

// Each line takes its height plus 2 pixels. With a page of 100, a margin of 10 and lines of 20,
// tops fall at 10, 32 and 54; a fourth at 76 would end at 98, past 90, so it starts page 1 at 10.
// A line taller than the page still gets a place.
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
    const int indice = Localizar(impressora);
    if (indice < 0)
        throw ErroSistema(QStringLiteral("Impressora nao encontrada: ") + impressora.trimmed());
    if (linhas.isEmpty())
        throw ErroSistema(QStringLiteral("Não há conteúdo para imprimir."));
    const QString nome = Impressoras().at(indice);

    // Reset only after the name and content checks, so a refusal there leaves the previous record.
    // Pages and lines are filled in once the job has ended well.
    g_ultimo = UltimoTrabalho();
    g_ultimo.impressora = nome;
    g_ultimo.titulo = titulo;

    QPrinter dispositivo(QPrinter::HighResolution);
    if (g_teste) {
        if (g_pdfTeste.isEmpty())
            throw ErroSistema(QStringLiteral("A impressora %1 não respondeu.").arg(nome));
        dispositivo.setOutputFormat(QPrinter::PdfFormat);
        dispositivo.setOutputFileName(g_pdfTeste);
        dispositivo.setPageSize(QPageSize(g_paginaTeste, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        dispositivo.setPrinterName(nome);
        // The name is read back to make sure that the device really is the one requested before
        // anything is drawn.
        if (!dispositivo.isValid() || dispositivo.printerName().compare(nome, Qt::CaseInsensitive) != 0)
            throw ErroSistema(QStringLiteral("A impressora %1 não está disponível.").arg(nome));
    }
    dispositivo.setDocName(titulo);
    dispositivo.setCreator(QStringLiteral("LumivaQuirvel26"));

    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw ErroSistema(QStringLiteral("Não foi possível iniciar a impressão em %1.").arg(nome));
    try {
        // The painter's origin is the printable area's top-left corner.
        const QRect area = dispositivo.pageRect(QPrinter::DevicePixel).toRect();
        const int m = MargemPixels(dispositivo.resolution());
        const QFont f = AjustarFonte(fonte, &dispositivo, area.width() - 2 * m);
        pintor.setFont(f);
        const QFontMetrics medidas(f, &dispositivo);
        const int h = medidas.height(); // the printed height of "Ag"
        g_ultimo.fonte = f;

        const QList<PosicaoLinha> posicoes = PaginarLinhas(linhas.size(), area.height(), m, h);
        int pagina = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            if (posicoes.at(i).pagina != pagina) {
                if (!dispositivo.newPage())
                    throw ErroSistema(QStringLiteral("A impressora %1 recusou uma nova página.").arg(nome));
                pagina = posicoes.at(i).pagina;
            }
            // drawText places the baseline, while the computed y is the top of the line, hence the
            // ascent.
            pintor.drawText(QPoint(m, posicoes.at(i).y + medidas.ascent()), linhas.at(i));
        }
        // The painter is ended first, because ending it can itself fail; the printer's state is
        // then checked.
        if (!pintor.end() || dispositivo.printerState() == QPrinter::Error)
            throw ErroSistema(QStringLiteral("A impressora %1 não concluiu o trabalho.").arg(nome));
        g_ultimo.paginas = pagina + 1;
        g_ultimo.linhas = linhas.size();
    } catch (...) {
        // The job is aborted before the painter ends, so that a partial receipt is not completed
        // as a normal one. The painter may already be inactive if the failure came from ending it.
        dispositivo.abort();
        if (pintor.isActive())
            pintor.end();
        throw;
    }
}

UltimoTrabalho Ultimo() { return g_ultimo; }

void DefinirImpressorasTeste(const QStringList& nomes, int padrao)
{
    g_teste = true;
    g_impressorasTeste = nomes;
    g_padraoTeste = padrao;
}

// Sets only the file and page size; test mode itself is switched on by DefinirImpressorasTeste. An
// empty path makes ImprimirLinhas fail as an unresponsive printer.
void DefinirDestinoTeste(const QString& arquivoPdf, const QSizeF& paginaMm)
{
    g_pdfTeste = arquivoPdf;
    g_paginaTeste = paginaMm;
}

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
