// The stock ledger: the stock card of one product with 100,000 ledger rows
// in the period (the screen's grid filled, opening balance and totals), the
// same card written to PDF with the peak memory of the process, and one
// entry through the ledger; each beside the plain SQL that does the same
// work on the same embedded database.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "stock/formficmov2.h"
#include "stock/movestoque.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Linhas = 100000;

// Ends the process with status 1, so the code after a call may count on the checked step having
// worked.
void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_estoque: %s\n", qPrintable(texto));
    std::exit(1);
}

void Rodar(QSqlQuery& q)
{
    if (!q.exec())
        Falhar(q.lastError().text());
}

// Fills the database inside one Escrever call: 20 products, then 140,000 ledger rows through a
// single prepared INSERT whose values are rebound per row. CartaoSql checks the row count it reads
// against Linhas, so the ranges used here and the period set in main must change together.
void Preencher()
{
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery q(Conexao());
        q.prepare(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL) VALUES (?, ?, ?, 10, ?)"));
        for (int i = 1; i <= 20; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("P%1").arg(i));
            q.bindValue(2, QStringLiteral("PRODUTO %1").arg(i));
            q.bindValue(3, i == 1 ? QStringLiteral("%1").arg(Linhas) : QStringLiteral("1000"));
            Rodar(q);
        }
        q.prepare(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const QDate inicio(2026, 1, 1);
        int id = 0;
        // P1: rows before the period, 100,000 inside it; other products around.
        for (int i = 0; i < Linhas + 40000; ++i) {
            // Rows 0 to 99,999 are P1 inside the period, 100,000 to 101,999 are P1 before it, and
            // 102,000 to 139,999 belong to the other products.
            const bool p1 = i < Linhas + 2000;
            const bool antes = p1 && i >= Linhas;
            // One row in three brings 2 units in and the other two take 1 out each, so P1's
            // balance stays near level over the card.
            const bool entrada = i % 3 == 0;
            q.bindValue(0, ++id);
            // The remainder of 19 gives 0 to 18, so the other rows spread over P2 to P20 and do
            // not touch P1.
            q.bindValue(1, p1 ? QStringLiteral("P1") : QStringLiteral("P%1").arg(2 + i % 19));
            // At most 359 days are added, so the last date is 26 December 2026 and the P1 rows
            // stay inside the year that main asks for. The earlier rows all fall on 1 December
            // 2025 and count only in the opening balance.
            q.bindValue(2, antes ? QDate(2025, 12, 1) : inicio.addDays(i % 360));
            q.bindValue(3, entrada ? QStringLiteral("COMPRA NOTA %1").arg(i) : QStringLiteral("Cli: %1 Valor: 25.00").arg(i % 500));
            q.bindValue(4, entrada ? QStringLiteral("2") : QStringLiteral("0"));
            q.bindValue(5, entrada ? QStringLiteral("0") : QStringLiteral("1"));
            q.bindValue(6, entrada ? QVariant(QMetaType(QMetaType::Int)) : QVariant(i));
            Rodar(q);
        }
        // The ids above were given by hand. Moving the generator to 140,000 makes the next GEN_ID
        // return 140,001, so the entries measured later do not collide with them.
        q.exec(QStringLiteral("SET GENERATOR ESTFIC TO %1").arg(id));
        q.finish();
    });
}

// Reads the highest resident memory the process has reached, which Linux reports in kB on the
// VmHWM line: "VmHWM: 204800 kB" gives 200.0. Returns -1 if the file or the line is not there.
double PicoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty; with
// an even count it takes the upper of the two middle values, so 50 samples give the 26th.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The plain SQL of the card: the same two queries, every value read.
double CartaoSql(const QDate& de, const QDate& ate)
{
    QElapsedTimer relogio;
    relogio.start();
    QSqlQuery q(Conexao());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT E.ID,E.CODIGO,E.DATA,E.HISTORICO,COALESCE(E.ENTRADA,0) ENTRADA,COALESCE(E.SAIDA,0) SAIDA,"
                             "E.NFISCAL FROM ESTFIC E WHERE E.CODIGO=? AND E.DATA BETWEEN ? AND ? ORDER BY E.DATA,E.ID"));
    q.addBindValue(QStringLiteral("P1"));
    q.addBindValue(de);
    q.addBindValue(ate);
    Rodar(q);
    int n = 0;
    while (q.next()) {
        // Reading the seven values makes the driver deliver each column, so the time covers
        // fetching the data and not just stepping over rows.
        for (int c = 0; c < 7; ++c)
            (void)q.value(c);
        ++n;
    }
    q.finish();
    // One pass gives the three totals: the balance before the period, the entries in it and the
    // exits in it. The outer limit E.DATA<=? leaves out rows after the period, which none of the
    // sums need.
    q.prepare(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN E.DATA < ? THEN COALESCE(E.ENTRADA,0)-COALESCE(E.SAIDA,0) ELSE 0 END),0),"
                             " COALESCE(SUM(CASE WHEN E.DATA BETWEEN ? AND ? THEN E.ENTRADA ELSE 0 END),0), COALESCE(SUM(CASE "
                             "WHEN E.DATA BETWEEN ? AND ? THEN E.SAIDA ELSE 0 END),0) FROM ESTFIC E WHERE E.CODIGO=? AND E.DATA<=?"));
    // The placeholders are positional: the start date for the opening balance, the period twice
    // for the two sums, then the product and the end date. A change to the SQL must keep this
    // order.
    for (const QVariant& v : {QVariant(de), QVariant(de), QVariant(ate), QVariant(de), QVariant(ate), QVariant(QStringLiteral("P1")), QVariant(ate)})
        q.addBindValue(v);
    Rodar(q);
    q.next();
    q.finish();
    // A different count means that the fixture and the query no longer agree, and the times would
    // compare different work.
    if (n != Linhas)
        Falhar(QStringLiteral("%1 linhas na SQL").arg(n));
    return relogio.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);

    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-estoque-XXXXXX"));
    TLOGON logon;
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("ESTOQUE.FDB"), Preencher);
    const QDate de(2026, 1, 1), ate(2026, 12, 31);

    // The card on its screen, three times each, the plain SQL alike.
    std::vector<double> tela, sql;
    TFormFicMov2 ficha;
    ficha.edCodigo->setText(QStringLiteral("P1"));
    ficha.dtInicial->setDate(de);
    ficha.dtFinal->setDate(ate);
    // The SQL and the screen take turns on the same open database, so both sides meet similar
    // cache conditions. With three samples Mediana takes the middle one.
    for (int i = 0; i < 3; ++i) {
        sql.push_back(CartaoSql(de, ate));
        QElapsedTimer relogio;
        relogio.start();
        try {
            if (!ficha.Consultar())
                Falhar(QStringLiteral("consulta recusada"));
        } catch (const std::exception& e) {
            Falhar(QString::fromUtf8(e.what()));
        }
        tela.push_back(relogio.nsecsElapsed() / 1e6);
    }

    const QString pdf = pasta.filePath(QStringLiteral("ficha.pdf"));
    QElapsedTimer relogio;
    relogio.start();
    try {
        const std::unique_ptr<TFormFicQui> r = ficha.CriarRelatorio();
        if (!r)
            Falhar(QStringLiteral("relatório recusado"));
        r->Salvar(SalvarPdf, pdf);
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    const double tempoPdf = relogio.nsecsElapsed() / 1e9;
    // The mark belongs to the whole process, so it also holds what the fixture and the screen
    // used. It is read here, before the entries below can raise it.
    const double pico = PicoMemoriaMb();

    // One entry through the ledger, and the same statements in plain SQL.
    std::vector<double> entrada, entradaSql;
    // The loop dereferences this optional, so Preencher must go on creating a product with code
    // P2.
    const std::optional<ProdutoMovimento> p2 = LerProdutoMovimento(Conexao(), QStringLiteral("P2"));
    for (int i = 0; i < 50; ++i) {
        relogio.restart();
        try {
            RegistrarEntradaProduto(Conexao(), *p2, de, QStringLiteral("COMPRA"), Dinheiro(1), Dinheiro(10), 0);
        } catch (const std::exception& e) {
            Falhar(QString::fromUtf8(e.what()));
        }
        entrada.push_back(relogio.nsecsElapsed() / 1e6);

        relogio.restart();
        QSqlDatabase db = Conexao();
        if (!db.transaction())
            Falhar(db.lastError().text());
        {
            // The inner block destroys the query before the commit, so no statement is still open
            // on the connection when the transaction ends.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE PRODUTOS SET VALOR=?,FORNECEDOR=? WHERE ID=?"));
            q.addBindValue(QStringLiteral("10"));
            q.addBindValue(0);
            q.addBindValue(p2->id);
            Rodar(q);
            q.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL=COALESCE(ESTGERAL,0)+? WHERE ID=?"));
            q.addBindValue(QStringLiteral("1"));
            q.addBindValue(p2->id);
            Rodar(q);
            // A generator moves on outside transaction control, so each round gets a new id even
            // if an earlier one was rolled back.
            q.exec(QStringLiteral("SELECT GEN_ID(ESTFIC,1) FROM GERAID"));
            q.next();
            const int id = q.value(0).toInt();
            q.prepare(QStringLiteral("INSERT INTO ESTFIC (ID,CODIGO,DATA,HISTORICO,ENTRADA,SAIDA) VALUES (?,?,?,?,?,?)"));
            for (const QVariant& v : {QVariant(id), QVariant(QStringLiteral("P2")), QVariant(de), QVariant(QStringLiteral("COMPRA")),
                                      QVariant(QStringLiteral("1")), QVariant(QStringLiteral("0"))})
                q.addBindValue(v);
            Rodar(q);
        }
        if (!db.commit())
            Falhar(db.lastError().text());
        entradaSql.push_back(relogio.nsecsElapsed() / 1e6);
    }

    std::printf("stock_card_100k_ms: %.1f\n", Mediana(tela));
    std::printf("stock_card_100k_sql_ms: %.1f\n", Mediana(sql));
    std::printf("stock_card_100k_pdf_s: %.3f\n", tempoPdf);
    std::printf("stock_card_100k_pdf_peak_mb: %.1f\n", pico);
    std::printf("stock_entry_ms: %.3f\n", Mediana(entrada));
    std::printf("stock_entry_sql_ms: %.3f\n", Mediana(entradaSql));
    return 0;
}
