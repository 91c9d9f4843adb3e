// Growth: the screens that read one slice of history (one client, one
// register, the first rows of a list) at two sizes of the same salon, the
// large one ten times the small one in registers, sales, lines, ledger rows,
// titles, clients and products, while each slice holds the same rows at
// both sizes (a register's 40 sales, client 10's 200 sales). Each figure is
// printed as <name>_small_ms and <name>_large_ms, beside the plain SQL that
// reads the same rows (<name>_sql_small_ms, <name>_sql_large_ms); the
// fixture's own times are printed too (fixture_<size>_s).
//
// The fixture is written by the engine itself before the indexes of each
// slice exist, which the start-up step then creates (as on a salon's older
// database); the embedded engine, one connection.
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/banco/caixaatual.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "core/relatorio/relatoriomodelo.h"
#include "counter/comandas.h"
#include "counter/fechamento.h"
#include "counter/formbalcao.h"
#include "finance/receber.h"
#include "registrations/buscas.h"
#include "reports/relvendas.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

const char* const Nome = "bench_crescimento";

// Sizes: registers (40 sales of 2 lines each), clients, products.
struct Tamanho {
    const char* nome;
    int caixas;
    int clientes;
    int produtos;
};

void Sql(const QString& texto) { Bench::Sql(Nome, texto); }

// The plain indexes of the schema, dropped before the fixture is written.
QStringList IndicesDoEsquema()
{
    QStringList r;
    QSqlQuery q(Conexao());
    q.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'IX_'"));
    while (q.next())
        r << q.value(0).toString();
    return r;
}

void Preencher(const Tamanho& t)
{
    for (const QString& i : IndicesDoEsquema())
        Sql(QStringLiteral("DROP INDEX %1").arg(i));
    const int vendas = t.caixas * 40;
    const int passo = vendas / 200; // client 10's sales: 200, spread over the whole history
    Sql(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'SALAO BELEZA PURA'"));
    Sql(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (1, 1, 'DINHEIRO', 'S')"));
    Sql(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (2, 2, 'CARTAO', 'C')"));
    Sql(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 3, 'ANA PAULA')"));
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                       "INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE, FONE) VALUES (:I + 1, IIF(:I = 0, 10, 100 + :I), "
                       "'CLIENTE ' || (1000000 + MOD(:I * 7919, 1000000)), 'CAMPINAS', '19 99999-0000'); "
                       "I = I + 1; END END")
            .arg(t.clientes));
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                       "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, ESTGERAL, TIPOPROD) VALUES (:I + 1, 'P' || :I, "
                       "'PRODUTO ' || (1000000 + MOD(:I * 7919, 1000000)), 25, 10, 100, 'Vendas'); I = I + 1; END END")
            .arg(t.produtos));
    // Registers 1 to N, each opened on its own day; the last one open.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (:I, :I, DATE '2020-01-01' + :I, 100); "
                       "I = I + 1; END "
                       "INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (1, %1, 0); END")
            .arg(t.caixas));
    // Each sale: FATURA, two SERVICO lines, two ESTFIC exits, one title
    // (half of them paid in the register).
    Sql(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER; DECLARE N INTEGER; DECLARE K INTEGER; "
            "DECLARE D DATE; DECLARE P1 VARCHAR(14); DECLARE P2 VARCHAR(14); BEGIN WHILE (I < %1) DO BEGIN "
            "C = 1 + :I / 40; N = 1000 + :I; D = DATE '2020-01-01' + :C; "
            "K = IIF(MOD(:I, %2) = 0 AND :I / %2 < 200, 10, 100 + MOD(:I * 31, %3)); "
            "P1 = 'P' || MOD(:I * 13, %4); P2 = 'P' || MOD(:I * 17 + 5, %4); "
            "INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CODCLIENTE, CAIXA) VALUES (:I + 1, :N, :D, "
            "'CLIENTE', 50, 3, :K, :C); "
            "INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO, SERVICONOME, COMISSAO) "
            "VALUES (2 * :I + 1, :D, 1, 3, 25, :N, :K, :C, :P1, 'SERVICO', 10); "
            "INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO, SERVICONOME, COMISSAO) "
            "VALUES (2 * :I + 2, :D, 1, 3, 25, :N, :K, :C, :P2, 'SERVICO', 10); "
            "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE, CAIXA) VALUES "
            "(2 * :I + 1, :P1, :D, 'VENDA', 1, 25, :N, :K, :C); "
            "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE, CAIXA) VALUES "
            "(2 * :I + 2, :P2, :D, 'VENDA', 1, 25, :N, :K, :C); "
            "INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, NOME, NFISCAL, CAIXA, "
            "CAIXABAIXA) VALUES (:I + 1, IIF(MOD(:I, 2) = 0, '01', '02') || :N, :K, :D, :D, IIF(MOD(:I, 2) = 0, :D, "
            "NULL), 50, 'CLIENTE', :N, :C, IIF(MOD(:I, 2) = 0, :C, NULL)); "
            "I = I + 1; END END")
            .arg(vendas)
            .arg(passo)
            .arg(t.clientes - 1)
            .arg(t.produtos));
    // Two open tickets of client 10.
    Sql(QStringLiteral("INSERT INTO CABMESA (ID, MESA, CLIENTE, VENDEDOR, VALOR, STATUS) VALUES (1, 5, 10, 3, 50, 0)"));
    Sql(QStringLiteral("INSERT INTO CABMESA (ID, MESA, CLIENTE, VENDEDOR, VALOR, STATUS) VALUES (2, 6, 10, 3, 25, 0)"));
    Sql(QStringLiteral("INSERT INTO MESA (ID, MESA, CODIGO, NOMEP, FUNC, QUANT, VALOR) VALUES (1, 5, 'P1', 'PRODUTO', 3, 2, 25)"));
    Sql(QStringLiteral("SET GENERATOR CABMESA TO 2"));
    Sql(QStringLiteral("SET GENERATOR MESA TO 1"));
    // The start-up step makes the indexes, then their statistics.
    Esquema::CriarIndices(Conexao());
    for (const QString& i : IndicesDoEsquema())
        Sql(QStringLiteral("SET STATISTICS INDEX %1").arg(i));
}

void Medir(const Tamanho& t, const QTemporaryDir& pasta)
{
    TLOGON logon;
    QElapsedTimer relogio;
    relogio.start();
    Bench::AbrirBancoEmbutido(logon, pasta, QStringLiteral("CRESCIMENTO_%1.FDB").arg(QLatin1String(t.nome)),
                              [&] { Preencher(t); });
    Bench::Imprimir(qPrintable(QStringLiteral("fixture_%1_s").arg(QLatin1String(t.nome))),
                    static_cast<double>(relogio.elapsed()) / 1000.0);
    EmpresaNome = QStringLiteral("SALAO BELEZA PURA");
    OperadorAtual = QStringLiteral("CAIXA1");
    const int caixa = t.caixas / 2; // a register in the middle of the history
    const auto medir = [&](const char* nome, const std::function<void()>& programa, const QStringList& sql,
                           const QVariantMap& parametros = {}) {
        const QString a = QStringLiteral("%1_%2_ms").arg(QLatin1String(nome), QLatin1String(t.nome));
        const QString b = QStringLiteral("%1_sql_%2_ms").arg(QLatin1String(nome), QLatin1String(t.nome));
        Bench::MedirComSql(qPrintable(a), qPrintable(b), programa, sql, parametros);
    };
    const QVariantMap c{{QStringLiteral("CAIXA"), caixa}};
    const QVariantMap cliente{{QStringLiteral("CLIENTE"), 10}};
    try {
        medir("statement_client",
              [] {
                  DadosRelatorio d;
                  d.CarregarSql(Conexao(), ContaCorrente::SqlExtrato(ContaCorrente::Textos::Tela),
                                {{QStringLiteral("CODIGO_DEBITO"), 10}, {QStringLiteral("CODIGO_CREDITO"), 10}});
              },
              {QStringLiteral("SELECT R.ID, R.EMISSAO, R.BAIXA, R.VENCIMENTO, R.DUPLICATA, R.VALOR FROM RECARQ R "
                              "WHERE R.CODIGO = :CLIENTE")},
              cliente);
        medir("closing_coupon", [&] { (void)CupomFechamento(LerFechamento(caixa), Relogio::Agora()); },
              {QStringLiteral("SELECT E.ID, E.NFISCAL, E.CODIGO, P.NOME, E.SAIDA, E.VALOR FROM ESTFIC E LEFT JOIN PRODUTOS P "
                              "ON P.CODIGO = E.CODIGO WHERE E.CAIXA = :CAIXA ORDER BY E.NFISCAL, E.ID"),
               QStringLiteral("SELECT R.DUPLICATA, R.VALOR FROM RECARQ R WHERE R.CAIXA = :CAIXA"),
               QStringLiteral("SELECT R.VALOR FROM RECARQ R WHERE R.CAIXABAIXA = :CAIXA"),
               QStringLiteral("SELECT S.VALOR FROM SERVICO S WHERE S.CAIXA = :CAIXA AND S.TIPO = 6")},
              c);
        medir("sales_of_register",
              [&] {
                  // What the register's sales screen reads.
                  DadosRelatorio d;
                  d.CarregarSql(Conexao(),
                                QStringLiteral("SELECT NOTA, DATA, CLIENTE, VALOR, CAIXA FROM FATURA WHERE CAIXA = :CAIXA "
                                               "ORDER BY NOTA, DATA"),
                                {{QStringLiteral("CAIXA"), caixa}});
              },
              {QStringLiteral("SELECT NOTA, DATA, CLIENTE, VALOR, CAIXA FROM FATURA WHERE CAIXA = :CAIXA")}, c);
        medir("billing_register", [&] { (void)FaturamentoPorCaixa(caixa, caixa); },
              {QStringLiteral("SELECT R.CAIXA, R.EMISSAO, R.DUPLICATA, R.VALOR FROM RECARQ R WHERE R.CAIXA = :CAIXA")}, c);
        medir("cash_picker", [] { (void)CaixasComMovimento(QString()); },
              {QStringLiteral("SELECT FIRST 200 D.CAIXA, D.DATA FROM CONTDATA D ORDER BY D.CAIXA DESC")});
        medir("client_lookup_open", [] { TFormBusca busca; },
              {QStringLiteral("SELECT FIRST 100 CODIGO, NOME, CNPJ, ENDERECO, CIDADE, ESTADO, FONE, REF FROM CLIENTES "
                              "ORDER BY NOME, CODIGO")});
        medir("counter_client_history", [] { (void)HistoricoCliente(10); },
              {QStringLiteral("SELECT FIRST 4 S.DATA, S.CODIGO FROM SERVICO S WHERE S.CLIENTE = :CLIENTE "
                              "ORDER BY S.CAIXA DESC, S.ID DESC")},
              cliente);
        medir("counter_open", [] { TFormBalcao balcao; },
              {QStringLiteral("SELECT C.MESA, C.CLIENTE, C.VENDEDOR, C.VALOR FROM CABMESA C ORDER BY C.MESA"),
               QStringLiteral("SELECT M.ID, M.CODIGO, M.QUANT, M.VALOR FROM MESA M WHERE M.MESA = 5"),
               QStringLiteral("SELECT FIRST 4 S.DATA, S.CODIGO FROM SERVICO S WHERE S.CLIENTE = :CLIENTE "
                              "ORDER BY S.CAIXA DESC, S.ID DESC")},
              cliente);
        // A new ticket: its number, the client lookup opened, the ticket
        // written and the tickets listed again with the new one shown.
        medir("ticket_start",
              [] {
                  const int numero = ProximoNumeroAtendimento();
                  { TFormBusca busca; }
                  CriarAtendimento(numero, 10, 3);
                  (void)ListarAtendimentos();
                  (void)ListarItensAtendimento(numero);
                  (void)HistoricoCliente(10);
                  ExcluirAtendimento(numero);
              },
              {QStringLiteral("SELECT FIRST 100 CODIGO, NOME, CNPJ, ENDERECO, CIDADE, ESTADO, FONE, REF FROM CLIENTES "
                              "ORDER BY NOME, CODIGO"),
               QStringLiteral("SELECT C.MESA, C.CLIENTE, C.VENDEDOR, C.VALOR FROM CABMESA C ORDER BY C.MESA"),
               QStringLiteral("SELECT FIRST 4 S.DATA, S.CODIGO FROM SERVICO S WHERE S.CLIENTE = :CLIENTE "
                              "ORDER BY S.CAIXA DESC, S.ID DESC")},
              cliente);
    } catch (const std::exception& e) {
        Bench::Falhar(Nome, QString::fromUtf8(e.what()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    Relogio::Fixar(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-crescimento-XXXXXX"));
    Bench::PrepararPasta(pasta);
    for (const Tamanho& t : {Tamanho{"small", 200, 3000, 2000}, Tamanho{"large", 2000, 30000, 20000}})
        Medir(t, pasta);
    return 0;
}
