// The data wipe of every group over a salon's years on the Firebird server:
// 1,000,000 stock ledger rows of 1,000 products with proportional sales,
// service lines and titles, under the schema's own indexes. Measured: the
// wipe as the user waits for it, then the first full read of the ledger by
// another terminal afterwards, beside the same read of a table of the same
// shape that never held a row. The read after the wipe also tells how many
// deleted rows it still had to collect.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "system/formlimpa.h"

#include <QApplication>

namespace {

constexpr int Livro = 1000000;

void Rodar(const QString& sql) { Bench::Sql("bench_limpeza", sql); }

// Statements of the fixture that fill a table from 1 to `linhas`, written by
// the engine itself.
void Encher(const QString& tabela, int linhas, const QString& colunas, const QString& valores)
{
    Rodar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                         "INSERT INTO %2 (%3) VALUES (%4); I = I + 1; END END")
              .arg(linhas)
              .arg(tabela, colunas, valores));
}

// The plain indexes of the filled tables are built once after the rows are
// in (the fixture is not what is measured).
QStringList IndicesSimples()
{
    QSqlQuery q(Conexao());
    q.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN ('ESTFIC', "
                          "'SERVICO', 'FATURA', 'RECARQ') AND RDB$INDEX_NAME STARTING WITH 'IX_'"));
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    return nomes;
}

void Preencher()
{
    const QStringList indices = IndicesSimples();
    for (const QString& i : indices)
        Rodar(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(i));
    Encher(QStringLiteral("PRODUTOS"), 1000, QStringLiteral("ID, CODIGO, NOME, ESTGERAL, VALOR"),
           QStringLiteral(":I, LPAD(:I, 6, '0'), 'PRODUTO ' || :I, 100, 10"));
    // Five years: 550 ledger rows a day, sales of two lines, 300,000 clients.
    Encher(QStringLiteral("ESTFIC"), Livro,
           QStringLiteral("ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE, CAIXA"),
           QStringLiteral(":I, LPAD(MOD(:I * 37, 1000) + 1, 6, '0'), DATE '2021-01-01' + :I / 550, 'VENDA', 1, 25, "
                          ":I / 2, MOD(:I * 7919, 300000) + 1, :I / 550 + 1"));
    Encher(QStringLiteral("FATURA"), Livro * 3 / 4, QStringLiteral("ID, NOTA, DATA, VALOR, VENDEDOR, CODCLIENTE, CAIXA"),
           QStringLiteral(":I, :I, DATE '2021-01-01' + :I / 410, 50, MOD(:I, 12) + 1, MOD(:I * 7919, 300000) + 1, "
                          ":I / 410 + 1"));
    Encher(QStringLiteral("SERVICO"), Livro * 3 / 2,
           QStringLiteral("ID, DATA, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO, COMISSAO"),
           QStringLiteral(":I, DATE '2021-01-01' + :I / 820, MOD(:I, 12) + 1, 30, :I / 2, MOD(:I * 7919, 300000) + 1, "
                          ":I / 820 + 1, 'S' || MOD(:I, 40), 3"));
    Encher(QStringLiteral("RECARQ"), Livro * 3 / 10, QStringLiteral("ID, DUPLICATA, CODIGO, EMISSAO, VALOR, NFISCAL, CAIXA"),
           QStringLiteral(":I, '01' || :I, MOD(:I * 7919, 300000) + 1, DATE '2021-01-01' + :I / 165, 50, :I * 2, "
                          ":I / 165 + 1"));
    for (const QString& i : indices)
        Rodar(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(i));
    // A ledger of the same shape that never held a row.
    for (const QString& c : Esquema::Comandos()) {
        if (c.startsWith(QLatin1String("CREATE TABLE ESTFIC ")) ||
            (c.contains(QLatin1String(" INDEX IX_ESTFIC_")) && c.contains(QLatin1String(" ON ESTFIC ")))) {
            QString vazio = c;
            vazio.replace(QLatin1String("ESTFIC"), QLatin1String("ESTFICVAZIO"));
            Rodar(vazio);
        }
    }
}

// The first full read of a table by a terminal that opens now, in ms, and
// how many deleted rows it collected on its way.
QPair<double, qint64> LerTudo(const QString& banco, const QString& tabela)
{
    const QString nome = QStringLiteral("bench_leitor");
    double ms = 0;
    qint64 coletadas = -1;
    {
        QSqlDatabase db = AbrirConexao(nome, banco, CredenciaisPrograma());
        if (!db.isOpen())
            Bench::Falhar("bench_limpeza", db.lastError().text());
        QSqlQuery q(db);
        ms = Bench::Tempo([&] {
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabela) || !q.next())
                Bench::Falhar("bench_limpeza", q.lastError().text());
        });
        q.finish();
        if (q.exec(QStringLiteral("SELECT R.MON$RECORD_EXPUNGES FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R "
                                  "ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")) &&
            q.next())
            coletadas = q.value(0).toLongLong();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return {ms, coletadas};
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    // The reads after a wipe on today's salons took minutes: they are waited
    // for, not taken for a dead link.
    {
        QFile conf(Caminhos::ArquivoInstalacao());
        if (conf.open(QIODevice::Append))
            conf.write("espera_rede=1800\n");
    }
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-limpeza-XXXXXX"));
    const QString banco = QStringLiteral("127.0.0.1:") + Bench::CriarBanco(pasta) +
                          QStringLiteral("/salao/QIRVSALAOF26.FDB");
    TLOGON logon;
    try {
        logon.ConectarDireto(banco);
        Bench::Imprimir("fixture_ms", Bench::Tempo(Preencher));
        LimpezaArquivos::Resultado resultado;
        const double wipe = Bench::Tempo([&] {
            resultado = LimpezaArquivos::Executar(
                {.produtos = true, .receber = true, .pagar = true, .servicos = true, .caixa = true});
        });
        if (!resultado.falhaLiberacao.isEmpty())
            Bench::Falhar("bench_limpeza", resultado.falhaLiberacao);
        Bench::Imprimir("wipe_all_groups_ms", wipe);
        const auto [depois, coletadas] = LerTudo(banco, QStringLiteral("ESTFIC"));
        Bench::Imprimir("read_after_wipe_ms", depois);
        Bench::Imprimir("read_after_wipe_rows_collected", static_cast<double>(coletadas));
        Bench::Imprimir("read_empty_table_ms", LerTudo(banco, QStringLiteral("ESTFICVAZIO")).first);
    } catch (const std::exception& e) {
        Bench::Falhar("bench_limpeza", QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
