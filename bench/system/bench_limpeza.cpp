// The data wipe's stock group over 1,000,000 stock ledger rows of 1,000
// products in a fresh embedded database, in its one transaction, beside the
// plain SQL that deletes the same rows and zeroes the same balances.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "system/formlimpa.h"

#include <QApplication>

namespace {

void Rodar(const QString& sql) { Bench::Sql("bench_limpeza", sql); }

// 1,000,000 ledger rows of 1,000 products, written by the engine itself.
void PreencherLivro()
{
    Rodar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, CAIXA) VALUES (:I, "
                         "LPAD(MOD(:I * 37, 1000) + 1, 6, '0'), CURRENT_DATE - MOD(:I, 730), 'VENDA', 1, "
                         "MOD(:I, 730) + 1); I = I + 1; END END"));
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-limpeza-XXXXXX"));
    TLOGON logon;
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("LIMPEZA.FDB"), [] {
        Rodar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
                             "INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, VALOR) VALUES (:I, LPAD(:I, 6, '0'), "
                             "'PRODUTO ' || :I, 100, 10); I = I + 1; END END"));
        PreencherLivro();
    });
    try {
        QElapsedTimer t;
        t.start();
        LimpezaArquivos::Grupos estoque;
        estoque.estoque = true;
        LimpezaArquivos::Executar(estoque);
        Bench::Imprimir("data_wipe_stock_1m_ms", t.nsecsElapsed() / 1e6);
        // The same work in plain SQL, on the ledger written again.
        PreencherLivro();
        Conexao().transaction();
        t.restart();
        Rodar(QStringLiteral("DELETE FROM ESTFIC"));
        Rodar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0"));
        Conexao().commit();
        Bench::Imprimir("data_wipe_stock_1m_sql_ms", t.nsecsElapsed() / 1e6);
    } catch (const std::exception& e) {
        Bench::Falhar("bench_limpeza", QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
