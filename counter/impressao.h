#pragma once
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Printing of text documents (receipts, closing coupons) on a printer chosen
// by name: one printed line per text line, in a monospaced font that keeps
// 42 columns on the printer's own default page (its roll). A failure is
// thrown as ErroSistema and the job is aborted; the print system is never
// waited on for more than a few seconds (core/relatorio/filasimpressao.h).
namespace Impressao {

// The installed printers, in the platform's order, each name once.
QStringList Impressoras();
// Position of the system's default printer in Impressoras(); -1 when there
// is none or the default is not in the list.
int IndicePadrao();
// Position of the printer with that name in Impressoras(), the name trimmed
// and compared without regard to case; -1 when not installed.
int Localizar(const QString& nome);

// The receipts' monospaced font at a point size.
QFont FonteCupom(int tamanho = 8);

// Margin of a printed receipt: 0.12 inch (about 3 mm) at a resolution.
int MargemPixels(int pixelsPorPolegada);

// Where each line of a document goes: its page (from 0) and the top of the
// line on that page. A new page starts when page height - margin is less
// than y + line height + 2; a page never stays empty.
struct PosicaoLinha {
    int pagina = 0;
    int y = 0;
};
QList<PosicaoLinha> PaginarLinhas(int quantidade, int alturaPagina, int margem, int alturaLinha);

// Prints the lines on the named printer (found as Localizar finds it) as a
// job with that title, on the printer's default page size. The font is
// reduced when 42 columns would not fit between the margins. Throws
// ErroSistema when the printer is not installed, the print system does not
// answer, or the job fails or is refused (the job is then aborted).
void ImprimirLinhas(const QString& impressora, const QStringList& linhas, const QString& titulo,
                    const QFont& fonte);

// The settings of the last job that was started: the font really used
// (after fitting) and the pages printed. For tests and diagnostics.
struct UltimoTrabalho {
    QString impressora;
    QString titulo;
    QFont fonte;
    int paginas = 0;
    int linhas = 0;
};
UltimoTrabalho Ultimo();

// Tests: a fixed list of printers replaces the machine's (padrao the index
// of the default, -1 for none); jobs for those printers are written to a
// PDF file of the given page size instead. Without a PDF destination a job
// for a test printer fails as a printer that does not answer would.
void DefinirImpressorasTeste(const QStringList& nomes, int padrao = 0);
void DefinirDestinoTeste(const QString& arquivoPdf, const QSizeF& paginaMm = QSizeF(78, 297));
// Back to the machine's printers.
void RestaurarImpressao();

} // namespace Impressao
