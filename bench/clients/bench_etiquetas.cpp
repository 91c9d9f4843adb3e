// Simple price labels of 20,000 products written to PDF (the range read,
// the sheet laid out with a Code 39 barcode per label), with the peak
// memory of the process; and the bulk price update over the same 20,000
// products beside one plain UPDATE doing the same arithmetic, each in a
// fresh embedded database.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "clients/etiquetas.h"
#include "clients/precos.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Produtos = 20000;

void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_etiquetas: %s\n", qPrintable(texto));
    std::exit(1);
}

void Preencher()
{
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery q(Conexao());
        if (!q.prepare(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, CLASSE) VALUES (?, ?, ?, ?, ?, ?)")))
            Falhar(q.lastError().text());
        for (int i = 1; i <= Produtos; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            q.bindValue(2, QStringLiteral("PRODUTO DE BELEZA NUMERO %1").arg(i));
            q.bindValue(3, Dinheiro::DeBruto(10000 + (i * 7919) % 5000000).ParaVariant());
            q.bindValue(4, Dinheiro::DeBruto(5000).ParaVariant());
            q.bindValue(5, i % 10);
            if (!q.exec())
                Falhar(q.lastError().text());
        }
        q.finish();
    });
}



} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-etiquetas-XXXXXX"));
    TLOGON logon;
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("ETIQUETAS.FDB"), Preencher);

    // Labels: the range of every product, laid out and written to PDF.
    QElapsedTimer relogio;
    relogio.start();
    const QString pdf = pasta.filePath(QStringLiteral("etiquetas.pdf"));
    try {
        const QList<Etiquetas::Produto> produtos = Etiquetas::ProdutosNaFaixa(Conexao(), QStringLiteral("000001"),
                                                                              QStringLiteral("020000"));
        if (produtos.size() != Produtos)
            Falhar(QStringLiteral("%1 produtos na faixa").arg(produtos.size()));
        Etiquetas::FolhaSimples(produtos, Etiquetas::LerAjusteSimples(), false).GravarPdf(pdf);
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    const double tempoEtiquetas = relogio.nsecsElapsed() / 1e9;
    const double pico = Bench::PicoMemoriaMb();
    std::printf("labels_simple_20k_pdf_s: %.2f\n", tempoEtiquetas);
    std::printf("labels_simple_20k_pdf_peak_mb: %.1f\n", pico);
    std::printf("labels_simple_20k_pdf_bytes: %lld\n", static_cast<long long>(QFile(pdf).size()));

    // Price update: the program's, then plain SQL with the same arithmetic
    // (sale price rounded to cents, times 1.1, rounded to cents).
    std::vector<double> programa, sql;
    for (int rodada = 0; rodada < 3; ++rodada) {
        relogio.restart();
        try {
            const Precos::Resultado r = Precos::Atualizar(Conexao(), Precos::Alvo::Venda, Dinheiro(10), 0);
            if (r.atualizados != Produtos)
                Falhar(QStringLiteral("%1 atualizados").arg(r.atualizados));
        } catch (const std::exception& e) {
            Falhar(QString::fromUtf8(e.what()));
        }
        programa.push_back(relogio.nsecsElapsed() / 1e6);

        relogio.restart();
        Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
            c.Alterar(QStringLiteral("UPDATE PRODUTOS SET VALOR = ROUND(ROUND(VALOR, 2) * 110 / 100, 2) "
                                     "WHERE VALOR IS NOT NULL AND ROUND(ROUND(VALOR, 2) * 110 / 100, 2) <= 1000000000"));
        });
        sql.push_back(relogio.nsecsElapsed() / 1e6);
    }
    std::printf("price_update_20k_ms: %.1f\n", Bench::Mediana(programa));
    std::printf("price_update_20k_sql_ms: %.1f\n", Bench::Mediana(sql));
    return 0;
}
