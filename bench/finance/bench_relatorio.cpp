// A 50,000-row payables report: the list query read into memory, the same
// rows laid out and written to PDF (A4 landscape, grouped by due date, with
// subtotals and summary) and to a spreadsheet, in a fresh embedded database.
// Also the peak memory of the process after the PDF.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "finance/relperiodox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Also the row count main expects back from the list query, so changing it scales the fill and the
// check together.
constexpr int Titulos = 50000;
constexpr int Fornecedores = 300;

// Preencher picks from this list with i % 12, so the 12 there must match the number of entries: a
// shorter list would be read past its end, and extra names would never be used.
const char* const Nomes[] = {"DISTRIBUIDORA BELA PELE", "COSMETICOS AURORA", "LAVANDERIA CENTRAL", "PAPELARIA PONTO",
                             "ATACADO DO CABELO", "FARMA BELEZA", "IMPORTADORA LUZ", "TOALHAS SAO JOSE",
                             "ENERGIA ELETRICA", "AGUA E ESGOTO", "TELEFONIA MOVEL", "ALUGUEL DA SALA"};

// Ends the process with status 1, so code after a call can assume the step succeeded.
void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_relatorio: %s\n", qPrintable(texto));
    std::exit(1);
}

void Preparar(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql))
        Falhar(q.lastError().text());
}

void Rodar(QSqlQuery& q)
{
    if (!q.exec())
        Falhar(q.lastError().text());
}

// Fills suppliers, payment types and titles inside a single Escrever call. Main passes it as the
// callback of AbrirBancoEmbutido, so the fill stays outside the timed sections.
void Preencher()
{
    // The fixed seed gives the same rows on each run. Values are drawn in sequence, so adding,
    // removing or moving a draw changes the rows that follow it.
    QRandomGenerator g(20261217);
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery q(Conexao());
        Preparar(q, QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (?, ?, ?)"));
        for (int i = 1; i <= Fornecedores; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i);
            // The number keeps names distinct although the list repeats: supplier 1 is "COSMETICOS
            // AURORA 1" and supplier 13 is "COSMETICOS AURORA 13".
            q.bindValue(2, QStringLiteral("%1 %2").arg(QString::fromLatin1(Nomes[i % 12])).arg(i));
            Rodar(q);
        }
        Preparar(q, QStringLiteral("INSERT INTO TIPBAIXA (ID, CODIGO, NOME) VALUES (?, ?, ?)"));
        const char* const tipos[] = {"DINHEIRO", "CHEQUE", "BOLETO", "PIX", "TRANSFERENCIA"};
        for (int i = 1; i <= 5; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i);
            q.bindValue(2, QString::fromLatin1(tipos[i - 1]));
            Rodar(q);
        }
        Preparar(q, QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, "
                                   "TIPO, NOME) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QDate inicio(2026, 1, 1);
        for (int i = 1; i <= Titulos; ++i) {
            // Offsets run from 0 to 364, so due dates stay between 2026-01-01 and 2026-12-31. The
            // row count check in main relies on no title falling outside that period.
            const QDate vencimento = inicio.addDays(g.bounded(365));
            // Draws 0, 1 and 2 out of 0 to 9 count as paid, about 30% of titles. This flag then
            // decides the payment date, interest and type.
            const bool baixado = g.bounded(10) < 3;
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("D%1").arg(i, 7, 10, QLatin1Char('0')));
            // Gives codes 1 to 300, exactly those inserted above, so the supplier join finds a
            // match for each title.
            q.bindValue(2, static_cast<int>(g.bounded(Fornecedores)) + 1);
            q.bindValue(3, vencimento.addDays(-static_cast<int>(g.bounded(60))));
            q.bindValue(4, vencimento);
            // Paid titles are settled 0 to 4 days after the due date; open ones get a null typed
            // as a date.
            q.bindValue(5, baixado ? QVariant(vencimento.addDays(g.bounded(5))) : QVariant(QMetaType(QMetaType::QDate)));
            q.bindValue(6, Dinheiro::DeBruto(static_cast<qint64>(g.bounded(50000000)) + 10000).ParaVariant());
            q.bindValue(7, Dinheiro::DeBruto(baixado ? static_cast<qint64>(g.bounded(200000)) : 0).ParaVariant());
            // The draw goes from 0 to 5 but TIPBAIXA holds only 1 to 5, so type 0, like the null
            // of open titles, comes out of the query as 'Sem tipo'.
            q.bindValue(8, baixado ? QVariant(static_cast<int>(g.bounded(6))) : QVariant(QMetaType(QMetaType::Int)));
            // Each seventh title carries its own name, for example "TITULO AVULSO 14". The others
            // have none, and the query falls back to the supplier's name.
            q.bindValue(9, i % 7 == 0 ? QStringLiteral("TITULO AVULSO %1").arg(i) : QString());
            Rodar(q);
        }
        q.finish();
    });
}


} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);

    // Holds the database and both output files, and is removed on normal return. Being declared
    // before logon, it is destroyed after it.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-relatorio-XXXXXX"));
    TLOGON logon;
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("RELATORIO.FDB"), Preencher);

    // The whole year, every situation and supplier: the list query of the
    // titles-by-period screen.
    const QString sql = QStringLiteral(
        "SELECT P.ID, P.DUPLICATA, P.CODIGO, COALESCE(NULLIF(TRIM(P.NOME), ''), F.NOME, 'Fornecedor não informado') "
        "AS FORNECEDOR, P.EMISSAO, P.VENCIMENTO, P.BAIXA, COALESCE(P.VALOR, 0) AS VALOR, COALESCE(P.JUROS, 0) AS "
        "JUROS, COALESCE(P.VALOR, 0) + COALESCE(P.JUROS, 0) AS TOTAL_GERAL, P.TIPO, COALESCE(T.NOME, 'Sem tipo') AS "
        "TIPO_NOME FROM PAGARQ P LEFT JOIN FORNECEDOR F ON F.CODIGO = P.CODIGO LEFT JOIN TIPBAIXA T ON T.CODIGO = "
        "P.TIPO WHERE P.VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL ORDER BY P.VENCIMENTO, FORNECEDOR, "
        "P.DUPLICATA, P.ID");
    // BETWEEN includes both ends, so titles due on the first and last day of the year are read.
    const QDate de(2026, 1, 1), ate(2026, 12, 31);

    DadosRelatorio dados;
    QElapsedTimer relogio;
    relogio.start();
    try {
        dados.CarregarSql(Conexao(), sql, {{QStringLiteral("DATA_INICIAL"), de}, {QStringLiteral("DATA_FINAL"), ate}});
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    const double consulta = relogio.nsecsElapsed() / 1e9;
    // Checked after the time is taken. It catches both lost rows and rows multiplied by a join,
    // either of which would make the figures incomparable.
    if (dados.Quantidade() != Titulos)
        Falhar(QStringLiteral("%1 linhas lidas").arg(dados.Quantidade()));

    // The report is given its totals ready-made, so they are summed here, between the timed
    // sections. Fields are looked up by name and must match the aliases in the query.
    Dinheiro valor, juros;
    for (int i = 0; i < dados.Quantidade(); ++i) {
        valor += ValorCampoMoeda(&dados, i, QStringLiteral("VALOR"));
        juros += ValorCampoMoeda(&dados, i, QStringLiteral("JUROS"));
    }
    TFormRelPPerQui relatorio;
    const CabecalhoEmpresa c = CabecalhoEmpresa::Completo(QStringLiteral("Salão Bela Vida"), QStringLiteral("Rua das Flores, 120"),
                                                          QStringLiteral("Campinas"), QStringLiteral("SP"),
                                                          QStringLiteral("12.345.678/0001-90"), QString());
    // The rows are passed by address; dados stays in scope until both files are saved.
    relatorio.Configurar(&dados, c.Empresa, c.Endereco, c.CidadeEstado, c.Documento, de, ate,
                         QStringLiteral("Todos os fornecedores"), QStringLiteral("Todos os títulos"), dados.Quantidade(),
                         valor, juros, valor + juros);

    const QString pdf = pasta.filePath(QStringLiteral("titulos.pdf"));
    relogio.restart();
    try {
        relatorio.Salvar(SalvarPdf, pdf);
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    const double tempoPdf = relogio.nsecsElapsed() / 1e9;
    // Read before the spreadsheet is written, so that step cannot raise the figure. As a peak of
    // the whole process, it still includes the fill and the query.
    const double pico = Bench::PicoMemoriaMb();

    const QString xlsx = pasta.filePath(QStringLiteral("titulos.xlsx"));
    relogio.restart();
    try {
        relatorio.Salvar(SalvarPlanilha, xlsx);
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    const double tempoXlsx = relogio.nsecsElapsed() / 1e9;

    std::printf("report_50k_query_s: %.3f\n", consulta);
    std::printf("report_50k_pdf_s: %.3f\n", tempoPdf);
    std::printf("report_50k_xlsx_s: %.3f\n", tempoXlsx);
    std::printf("report_50k_pdf_peak_mb: %.1f\n", pico);
    // File sizes go to stderr, apart from the figures on stdout.
    std::fprintf(stderr, "bench_relatorio: PDF %lld bytes, planilha %lld bytes\n", QFileInfo(pdf).size(),
                 QFileInfo(xlsx).size());
    return 0;
}
