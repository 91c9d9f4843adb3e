// Posting a sale of 10 items (six products, three services and a
// composition) paid in two payment forms, on the embedded engine and through
// the local server: the program's posting (PostarVendaAtendimento, receipt
// built inside the transaction, not emitted) beside the same statements sent
// as plain SQL texts in one transaction. Each figure is the median time of
// one posting in milliseconds.
//
//   posting_10_items_embedded_ms, posting_10_items_sql_embedded_ms,
//   posting_10_items_server_ms, posting_10_items_sql_server_ms
//
// Then 1, 8 and 16 terminals (processes of this program) each post a
// hundred tickets back to back through the server, all selling the same
// products, and once more 8 terminals with them and the server held to two
// cores (taskset -c 0,1: the server's affinity is restored afterwards). Of
// each run: the sales that failed after the last attempt, the sales per
// second of all terminals together, the attempts a sale took (median, 99th
// percentile, most) and the time of one sale as its cashier waits for it
// (median, 95th and 99th percentile, most).
//
//   posting_<T>x100_server_<figure> for T = 1, 8, 16, and
//   posting_8x100_2cores_<figure>, each figure one of failures,
//   sales_per_s, attempts_p50, attempts_p99, attempts_max, p50_ms, p95_ms,
//   p99_ms, max_ms
//
// Last, four terminals sell back to back through the server while a fifth
// saves the products they sell 600 times (each one read as the product
// screen reads it, then its stock count changed, and every other time its
// price as well, and saved): the saves
// and the sales that failed (goal 0 both, the stock ledger's invariant
// checked), the sales posted meanwhile, and the median time of one save
// beside the same save with no terminal selling.
//
//   product_saves_during_sales_failures, product_saves_during_sales_sale_failures,
//   product_saves_during_sales_sales, product_save_during_sales_server_ms,
//   product_save_alone_server_ms
#include "apoio_bench.h"

#include "core/base/dinheiro.h"
#include "core/base/erros.h"
#include "counter/postagem.h"
#include "registrations/produtos.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include <sched.h>

namespace {

constexpr int Aquecimento = 5;
constexpr int Medidas = 40;
constexpr int Comandas = 2 * (Aquecimento + Medidas);
constexpr int VendasPorTerminal = 100;
constexpr int TerminaisVendendo = 4;
constexpr int ComandasPorVendedor = 400; // more than they sell while the saves last
constexpr int GravacoesProduto = 600;

void RestaurarServidor();

void Falhar(const QString& texto)
{
    RestaurarServidor();
    std::fprintf(stderr, "bench_postagem: %s\n", qPrintable(texto));
    std::exit(1);
}

// The Firebird server's threads held to two cores, as taskset -c 0,1 does,
// and their affinity as it was before.
struct AfinidadeServidor {
    std::vector<pid_t> processos;
    std::vector<cpu_set_t> antes; // each process's, from its main thread
};
AfinidadeServidor g_servidor;

std::vector<pid_t> Tarefas(pid_t processo)
{
    std::vector<pid_t> tarefas;
    const QDir pasta(QStringLiteral("/proc/%1/task").arg(processo));
    for (const QString& t : pasta.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        tarefas.push_back(static_cast<pid_t>(t.toInt()));
    return tarefas;
}

// The processes named "firebird" (the server; fbguard only watches it).
std::vector<pid_t> ProcessosServidor()
{
    std::vector<pid_t> pids;
    for (const QString& p : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const int pid = p.toInt(&numero);
        if (!numero)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "firebird")
            pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

cpu_set_t DuasCpus()
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(0, &cpus);
    CPU_SET(1, &cpus);
    return cpus;
}

void PrenderServidor()
{
    g_servidor.processos = ProcessosServidor();
    if (g_servidor.processos.empty())
        Falhar(QStringLiteral("o processo do servidor firebird nao foi encontrado"));
    const cpu_set_t duas = DuasCpus();
    for (pid_t p : g_servidor.processos) {
        cpu_set_t antes;
        if (sched_getaffinity(p, sizeof antes, &antes) != 0)
            Falhar(QStringLiteral("afinidade do servidor: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        g_servidor.antes.push_back(antes);
        for (pid_t t : Tarefas(p))
            sched_setaffinity(t, sizeof duas, &duas);
    }
}

// Every thread of the server (those it started meanwhile too) back to the
// affinity its process had.
void RestaurarServidor()
{
    for (std::size_t i = 0; i < g_servidor.processos.size(); ++i)
        for (pid_t t : Tarefas(g_servidor.processos[i]))
            sched_setaffinity(t, sizeof g_servidor.antes[i], &g_servidor.antes[i]);
    g_servidor = {};
}

// The program's connection of this process, to `banco`.
void Conectar(TLOGON& logon, const QString& banco)
{
    try {
        logon.ConectarDireto(banco);
    } catch (const std::exception& e) {
        Falhar(banco + QStringLiteral(": ") + MensagemDe(e));
    }
}

QSqlQuery Rodar(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        Falhar(sql + QStringLiteral(": ") + q.lastError().text());
    return q;
}

struct ItemBench {
    const char* codigo;
    const char* nome;
    int quant;
    int valor;
    int func;
};

const ItemBench Itens[] = {
    {"SH01", "SHAMPOO NEUTRO", 1, 25, 4},   {"CR02", "CREME HIDRATANTE", 2, 30, 4}, {"ES03", "ESMALTE VERMELHO", 3, 12, 5},
    {"GE04", "GEL FIXADOR", 1, 18, 4},      {"PO05", "POMADA MODELADORA", 1, 35, 5}, {"OL06", "OLEO DE ARGAN", 1, 45, 4},
    {"CORTE", "CORTE FEMININO", 1, 80, 3},  {"/ESC", "ESCOVA", 1, 50, 3},          {"/MAN", "MANICURE", 1, 30, 5},
    {"*12", "HIDRATACAO COMPLETA", 1, 120, 3},
};

// A salon with an open cash register, two payment forms and `comandas`
// tickets of the ten items above.
void Preparar(QSqlDatabase db, int comandas = Comandas)
{
    if (!db.transaction())
        Falhar(db.lastError().text());
    Rodar(db, QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'SALAO BELEZA PURA', ENDERECO = 'RUA DAS FLORES, 100', "
                             "CIDADE = 'CAMPINAS', ESTADO = 'SP', CNPJ = '12.345.678/0001-90', NUMERADOR = 0"));
    Rodar(db, QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), 1, CURRENT_DATE, 0)"));
    Rodar(db, QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (GEN_ID(CONTCAIXA, 1), 1, 1)"));
    Rodar(db, QStringLiteral("INSERT INTO FORMAPAGA (ID, NOME, BX, CD) VALUES (1, 'DINHEIRO', 'S', 1)"));
    Rodar(db, QStringLiteral("INSERT INTO FORMAPAGA (ID, NOME, BX, CD) VALUES (2, 'CARTAO', 'C', 2)"));
    Rodar(db, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 10, 'MARIA DA SILVA')"));
    for (int v = 3; v <= 5; ++v)
        Rodar(db, QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (%1, %1, 'PROFISSIONAL %1')").arg(v));
    int id = 1;
    for (const ItemBench& i : Itens)
        if (i.codigo[0] != '*')
            Rodar(db, QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, ESTGERAL) VALUES (%1, '%2', '%3', %4, 100000)")
                          .arg(id++)
                          .arg(QLatin1String(i.codigo), QLatin1String(i.nome))
                          .arg(i.valor));
    Rodar(db, QStringLiteral("INSERT INTO KITMASTER (ID, CODIGO, NOME, VALOT) VALUES (1, '12', 'HIDRATACAO COMPLETA', 120)"));
    QSqlQuery cab(db);
    QSqlQuery item(db);
    cab.prepare(QStringLiteral("INSERT INTO CABMESA (ID, MESA, CLIENTE, VENDEDOR, VALOR, STATUS, DELIVERY) "
                               "VALUES (GEN_ID(CABMESA, 1), ?, 10, 3, 0, 0, 0)"));
    item.prepare(QStringLiteral("INSERT INTO MESA (ID, CODIGO, QUANT, VALOR, MESA, NOMEP, FUNC, RETORNO) "
                                "VALUES (GEN_ID(MESA, 1), ?, ?, ?, ?, ?, ?, 'N')"));
    for (int mesa = 1; mesa <= comandas; ++mesa) {
        cab.bindValue(0, mesa);
        if (!cab.exec())
            Falhar(cab.lastError().text());
        for (const ItemBench& i : Itens) {
            item.bindValue(0, QString::fromLatin1(i.codigo));
            item.bindValue(1, i.quant);
            item.bindValue(2, i.valor);
            item.bindValue(3, mesa);
            item.bindValue(4, QString::fromLatin1(i.nome));
            item.bindValue(5, i.func);
            if (!item.exec())
                Falhar(item.lastError().text());
        }
    }
    cab.finish();
    item.finish();
    if (!db.commit())
        Falhar(db.lastError().text());
}

Dinheiro TotalComanda()
{
    Dinheiro t;
    for (const ItemBench& i : Itens)
        t += Dinheiro(i.quant * i.valor);
    return t;
}

DadosVenda DadosComanda(int mesa)
{
    DadosVenda d;
    d.mesa = mesa;
    d.cliente = 10;
    d.nomeCliente = QStringLiteral("MARIA DA SILVA");
    d.totalEsperado = TotalComanda();
    d.pagamentos[0] = PagamentoCupom{QStringLiteral("01 DINHEIRO"), Dinheiro(200)};
    d.pagamentos[1] = PagamentoCupom{QStringLiteral("02 CARTAO"), TotalComanda() - Dinheiro(200)};
    return d;
}

// The program's posting of one ticket.
double PeloPrograma(QSqlDatabase db, int mesa)
{
    const DadosVenda d = DadosComanda(mesa);
    QElapsedTimer t;
    t.start();
    try {
        PostarVendaAtendimento(d, db);
    } catch (const std::exception& e) {
        Falhar(MensagemDe(e));
    }
    return t.nsecsElapsed() / 1e6;
}

QString Txt(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

QVariant Primeiro(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q = Rodar(db, sql);
    QVariant v;
    if (q.next())
        v = q.value(0);
    return v;
}

// The same statements as plain SQL texts with the values written in, one
// transaction, no fixed-point rules and no receipt formatting.
double PorSql(QSqlDatabase db, int mesa)
{
    QElapsedTimer t;
    t.start();
    if (!db.transaction())
        Falhar(db.lastError().text());
    const QString m = QString::number(mesa);
    const int nota = Primeiro(db, QStringLiteral("SELECT FIRST 1 COALESCE(NUMERADOR,0) N FROM EMPRESA")).toInt() + 1;
    const QString n = QString::number(nota);
    Rodar(db, QStringLiteral("UPDATE EMPRESA SET NUMERADOR=") + n);
    QString controle, caixa;
    {
        QSqlQuery q = Rodar(db, QStringLiteral("SELECT FIRST 1 ID, COALESCE(CAIXA,0) CAIXA FROM CONTCAIXA ORDER BY ID DESC"));
        q.next();
        controle = q.value(0).toString();
        caixa = q.value(1).toString();
    }
    Rodar(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA=CAIXA WHERE ID=%1 AND CAIXA=%2").arg(controle, caixa));
    Rodar(db, QStringLiteral("UPDATE CABMESA SET MESA=MESA WHERE MESA=") + m);
    QString vendedor;
    {
        QSqlQuery q = Rodar(db, QStringLiteral("SELECT FIRST 1 MESA,CLIENTE,VENDEDOR,COALESCE(VALOR,0) VALOR FROM CABMESA WHERE MESA=") + m);
        q.next();
        vendedor = q.value(2).toString();
    }
    const QString total = Primeiro(db, QStringLiteral("SELECT COALESCE(SUM(QUANT*VALOR),0) TOTAL FROM MESA WHERE MESA=") + m).toString();
    struct Linha {
        QString codigo, nome, func, quant, valor;
    };
    QList<Linha> linhas;
    {
        QSqlQuery q = Rodar(db, QStringLiteral("SELECT CODIGO,NOMEP,FUNC,QUANT,VALOR FROM MESA WHERE MESA=%1 ORDER BY ID").arg(m));
        while (q.next())
            linhas.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString()});
    }
    Rodar(db, QStringLiteral("INSERT INTO FATURA (ID,NOTA,CAIXA,DATA,CLIENTE,VALOR,VENDEDOR,COMANDA,CODCLIENTE) VALUES "
                             "(%1,%2,%3,CURRENT_DATE,'MARIA DA SILVA',%4,%5,%6,10)")
                  .arg(Primeiro(db, QStringLiteral("SELECT GEN_ID(FATURA,1) AS ID FROM GERAID")).toString(), n, caixa, total,
                       vendedor, m));
    const QString valores[] = {QStringLiteral("200"), (TotalComanda() - Dinheiro(200)).ParaTexto()};
    for (int forma = 1; forma <= 2; ++forma) {
        Primeiro(db, QStringLiteral("SELECT FIRST 1 BX FROM FORMAPAGA WHERE CD=%1").arg(forma));
        Rodar(db, QStringLiteral("INSERT INTO RECARQ (ID,DUPLICATA,BAIXA,CODIGO,NOME,EMISSAO,VENCIMENTO,VENDEDOR,NFISCAL,CAIXA,VALOR) "
                                 "VALUES (%1,'0%2-%3',CURRENT_DATE,10,'MARIA DA SILVA',CURRENT_DATE,CURRENT_DATE,%4,%5,%6,%7)")
                      .arg(Primeiro(db, QStringLiteral("SELECT GEN_ID(RECARQ,1) AS ID FROM GERAID")).toString())
                      .arg(forma)
                      .arg(nota, 6, 10, QLatin1Char('0'))
                      .arg(vendedor, n, caixa, valores[forma - 1]));
    }
    for (const Linha& l : linhas) {
        Rodar(db, QStringLiteral("INSERT INTO SERVICO (ID,DATA,TIPO,CAIXA,VALOR,COMANDA,CLIENTE,CODIGO,SERVICONOME,CONTROLE,SERVICO) "
                                 "VALUES (%1,CURRENT_DATE,1,%2,%3*%4,'%5',10,%6,%7,%8,%9)")
                      .arg(Primeiro(db, QStringLiteral("SELECT GEN_ID(SERVICO,1) AS ID FROM GERAID")).toString(), caixa, l.quant,
                           l.valor, m, l.func, Txt(l.nome), n, Txt(l.codigo)));
        if (l.codigo.startsWith(QLatin1Char('*')) || l.codigo.startsWith(QLatin1Char('/')))
            continue;
        Rodar(db, QStringLiteral("INSERT INTO ESTFIC (ID,DATA,HISTORICO,SAIDA,NFISCAL,VENDEDOR,VALOR,COMANDA,CAIXA,CLIENTE,CODIGO) "
                                 "VALUES (%1,CURRENT_DATE,'Cli: 10 Valor: %2',%3,%4,%5,%2,'%6',%7,10,%8)")
                      .arg(Primeiro(db, QStringLiteral("SELECT GEN_ID(ESTFIC,1) AS ID FROM GERAID")).toString(), l.valor,
                           l.quant, n, vendedor, m, caixa, Txt(l.codigo)));
        Rodar(db, QStringLiteral("UPDATE PRODUTOS SET ESTGERAL=COALESCE(ESTGERAL,0)-%1 WHERE CODIGO=%2").arg(l.quant, Txt(l.codigo)));
    }
    // What the receipt reads.
    {
        QSqlQuery q = Rodar(db, QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ FROM EMPRESA"));
        while (q.next())
            q.value(0);
        Primeiro(db, QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO=") + vendedor);
        QSqlQuery i = Rodar(db, QStringLiteral("SELECT NOMEP, QUANT, VALOR FROM MESA WHERE MESA=%1 ORDER BY ID").arg(m));
        while (i.next())
            i.value(0);
    }
    Rodar(db, QStringLiteral("DELETE FROM MESA WHERE MESA=") + m);
    Rodar(db, QStringLiteral("DELETE FROM CABMESA WHERE MESA=") + m);
    if (!db.commit())
        Falhar(db.lastError().text());
    return t.nsecsElapsed() / 1e6;
}

// Alternates the two ways over the tickets; answers {program, plain SQL}.
std::pair<double, double> Medir(const QString& banco)
{
    TLOGON logon;
    Conectar(logon, banco);
    QSqlDatabase db = Conexao();
    Preparar(db);
    std::vector<double> programa, sql;
    int mesa = 1;
    for (int i = 0; i < Aquecimento + Medidas; ++i) {
        const double p = PeloPrograma(db, mesa++);
        const double s = PorSql(db, mesa++);
        if (i >= Aquecimento) {
            programa.push_back(p);
            sql.push_back(s);
        }
    }
    // Both ways posted whole sales.
    const int vendas = Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt();
    const int restantes = Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM CABMESA")).toInt();
    if (vendas != Comandas || restantes != 0)
        Falhar(QStringLiteral("vendas %1, comandas restantes %2").arg(vendas).arg(restantes));
    return {Bench::Mediana(programa), Bench::Mediana(sql)};
}

// A terminal: posts its tickets back to back (until the file `parada`
// exists, when one is named), prints "VENDA <attempts> <ms>" for each sale
// posted and at the end how many it posted and how many failed:
// "VENDAS <n> FALHAS <n>".
int Terminal(const QString& banco, int primeira, int ultima, const QString& parada = QString())
{
    TLOGON logon;
    Conectar(logon, banco);
    int vendas = 0;
    int falhas = 0;
    for (int mesa = primeira; mesa <= ultima && (parada.isEmpty() || !QFile::exists(parada)); ++mesa) {
        QElapsedTimer t;
        t.start();
        try {
            const VendaPostada v = PostarVendaAtendimento(DadosComanda(mesa), Conexao());
            std::printf("VENDA %d %.3f\n", v.tentativas, t.nsecsElapsed() / 1e6);
            ++vendas;
        } catch (const std::exception& e) {
            ++falhas;
            std::fprintf(stderr, "bench_postagem: comanda %d, após %lld ms: %s\n", mesa, static_cast<long long>(t.elapsed()),
                         qPrintable(MensagemDe(e)));
        }
    }
    std::printf("VENDAS %d FALHAS %d\n", vendas, falhas);
    return 0;
}

using Processos = std::vector<std::unique_ptr<QProcess>>;

// `quantos` terminals of this program, the i-th posting the tickets
// i*porTerminal+1 .. (i+1)*porTerminal (until `parada` exists, when named).
Processos IniciarTerminais(const QString& banco, int quantos, int porTerminal, const QString& parada = QString())
{
    Processos processos;
    for (int i = 0; i < quantos; ++i) {
        QStringList argumentos{QStringLiteral("--terminal"), banco, QString::number(i * porTerminal + 1),
                               QString::number((i + 1) * porTerminal)};
        if (!parada.isEmpty())
            argumentos << parada;
        processos.push_back(std::make_unique<QProcess>());
        processos.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processos.back()->start(QCoreApplication::applicationFilePath(), argumentos);
    }
    return processos;
}

// What the terminals of a run reported.
struct Relatorio {
    int vendas = 0;
    int falhas = 0;
    std::vector<double> tentativas; // of each sale posted
    std::vector<double> tempos;     // ms of each sale posted
};

// Waits for the terminals to end and reads their reports.
Relatorio AguardarTerminais(Processos& processos)
{
    Relatorio r;
    for (auto& p : processos) {
        if (!p->waitForFinished(600000) || p->exitCode() != 0)
            Falhar(QStringLiteral("um terminal nao terminou"));
        for (const QString& linha : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList campos = linha.trimmed().split(QLatin1Char(' '));
            if (campos.value(0) == QLatin1String("VENDA")) {
                r.tentativas.push_back(campos.value(1).toDouble());
                r.tempos.push_back(campos.value(2).toDouble());
            } else if (campos.value(0) == QLatin1String("VENDAS")) {
                r.vendas += campos.value(1).toInt();
                r.falhas += campos.value(3).toInt();
            }
        }
    }
    return r;
}

// The value below which the fraction p of the values lie (the most for p = 1).
double Percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(v.size(), std::max<std::size_t>(i, 1)) - 1];
}

// Each sold product's balance less the net of its ledger rows: what no
// writer may change.
QStringList DesviosDoLivro(QSqlDatabase db)
{
    QStringList desvios;
    QSqlQuery q = Rodar(db, QStringLiteral("SELECT P.CODIGO, COALESCE(P.ESTGERAL, 0) - COALESCE((SELECT SUM(COALESCE(E.ENTRADA, 0) "
                                           "- COALESCE(E.SAIDA, 0)) FROM ESTFIC E WHERE E.CODIGO = P.CODIGO), 0) "
                                           "FROM PRODUTOS P ORDER BY P.CODIGO"));
    while (q.next())
        desvios << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return desvios;
}

// `quantas` saves of the products, as the product screen makes them: each
// product read, then its stock count changed (and on even saves its price
// too) and saved. Answers the time of each save in ms and counts the ones
// that failed.
std::vector<double> GravarProdutos(QSqlDatabase db, int quantas, int& falhas)
{
    QList<int> ids;
    {
        QSqlQuery q = Rodar(db, QStringLiteral("SELECT ID FROM PRODUTOS ORDER BY CODIGO"));
        while (q.next())
            ids << q.value(0).toInt();
    }
    std::vector<double> tempos;
    for (int i = 0; i < quantas; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            const std::optional<ProdutoCarregado> carregado = LerProduto(db, ids.at(i % ids.size()));
            if (!carregado)
                throw ErroSistema(QStringLiteral("produto nao encontrado"));
            DadosProduto dados = carregado->dados;
            if (i % 2 == 0)
                dados.valor += Dinheiro(1);
            dados.estoque += Dinheiro(i % 4 < 2 ? 5 : -2);
            GravarProduto(db, *carregado, dados);
        } catch (const std::exception& e) {
            ++falhas;
            std::fprintf(stderr, "bench_postagem: gravacao %d: %s\n", i, qPrintable(MensagemDe(e)));
        }
        tempos.push_back(t.nsecsElapsed() / 1e6);
    }
    return tempos;
}

struct GravacoesDuranteVendas {
    int falhas = 0;       // saves that failed
    int falhasVendas = 0; // sales that failed
    int vendas = 0;       // sales posted while the saves went on
    double durante = 0;   // median ms of a save with the terminals selling
    double sozinho = 0;   // the same with nobody selling
};

GravacoesDuranteVendas MedirGravacoesDuranteVendas(const QString& banco, const QString& parada)
{
    GravacoesDuranteVendas r;
    TLOGON logon;
    Conectar(logon, banco);
    QSqlDatabase db = Conexao();
    Preparar(db, TerminaisVendendo * ComandasPorVendedor);
    const QStringList desvios = DesviosDoLivro(db);

    // The floor: the same saves with nobody selling.
    int falhasSozinho = 0;
    r.sozinho = Bench::Mediana(GravarProdutos(db, 100, falhasSozinho));
    r.falhas += falhasSozinho;

    Processos processos = IniciarTerminais(banco, TerminaisVendendo, ComandasPorVendedor, parada);
    // The saves begin once the terminals are selling.
    QElapsedTimer espera;
    espera.start();
    while (Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt() == 0) {
        if (espera.elapsed() > 120000)
            Falhar(QStringLiteral("os terminais nao venderam"));
        QThread::msleep(20);
    }
    const int antes = Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt();
    r.durante = Bench::Mediana(GravarProdutos(db, GravacoesProduto, r.falhas));
    r.vendas = Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt() - antes;
    QFile(parada).open(QIODevice::WriteOnly);
    const Relatorio relatorio = AguardarTerminais(processos);
    const int vendas = relatorio.vendas;
    r.falhasVendas = relatorio.falhas;
    // Every sale posted whole, and the ledger's invariant held.
    const int faturas = Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt();
    const int comandas = Primeiro(db, QStringLiteral("SELECT COUNT(*) FROM CABMESA")).toInt();
    if (faturas != vendas || comandas != TerminaisVendendo * ComandasPorVendedor - vendas
        || DesviosDoLivro(db) != desvios)
        Falhar(QStringLiteral("vendas %1, faturas %2, comandas %3, livro %4 / %5")
                   .arg(vendas).arg(faturas).arg(comandas).arg(DesviosDoLivro(db).join(QLatin1Char(' ')), desvios.join(QLatin1Char(' '))));
    return r;
}

// `terminais` terminals at once, a hundred sales each (with the server and
// the terminals held to two cores when asked); prints the run's figures
// under `nome`.
void MedirTerminais(const QString& banco, int terminais, const char* nome, bool duasCpus)
{
    {
        TLOGON logon;
        Conectar(logon, banco);
        Preparar(Conexao(), terminais * VendasPorTerminal);
    }
    cpu_set_t proprio;
    if (duasCpus) {
        // The terminals are started from here and take this affinity.
        sched_getaffinity(0, sizeof proprio, &proprio);
        const cpu_set_t duas = DuasCpus();
        sched_setaffinity(0, sizeof duas, &duas);
        PrenderServidor();
    }
    QElapsedTimer t;
    t.start();
    Processos processos = IniciarTerminais(banco, terminais, VendasPorTerminal);
    const Relatorio r = AguardarTerminais(processos);
    const double segundos = t.nsecsElapsed() / 1e9;
    if (duasCpus) {
        RestaurarServidor();
        sched_setaffinity(0, sizeof proprio, &proprio);
    }
    TLOGON logon;
    logon.ConectarDireto(banco);
    const int vendas = Primeiro(Conexao(), QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt();
    const int numeros = Primeiro(Conexao(), QStringLiteral("SELECT COUNT(DISTINCT NOTA) FROM FATURA")).toInt();
    const int maior = Primeiro(Conexao(), QStringLiteral("SELECT MAX(NOTA) FROM FATURA")).toInt();
    const int estoque = Primeiro(Conexao(), QStringLiteral("SELECT CAST(ESTGERAL AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'ES03'")).toInt();
    if (vendas + r.falhas != terminais * VendasPorTerminal || vendas != r.vendas || numeros != vendas || maior != vendas
        || estoque != 100000 - 3 * vendas)
        Falhar(QStringLiteral("vendas %1, falhas %2, numeros %3, maior %4, estoque %5")
                   .arg(vendas).arg(r.falhas).arg(numeros).arg(maior).arg(estoque));
    const auto imprimir = [nome](const char* figura, double valor) {
        Bench::Imprimir(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(nome), QLatin1String(figura))), valor);
    };
    imprimir("failures", r.falhas);
    imprimir("sales_per_s", vendas / segundos);
    imprimir("attempts_p50", Percentil(r.tentativas, 0.5));
    imprimir("attempts_p99", Percentil(r.tentativas, 0.99));
    imprimir("attempts_max", Percentil(r.tentativas, 1));
    imprimir("p50_ms", Percentil(r.tempos, 0.5));
    imprimir("p95_ms", Percentil(r.tempos, 0.95));
    imprimir("p99_ms", Percentil(r.tempos, 0.99));
    imprimir("max_ms", Percentil(r.tempos, 1));
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::ConfiguracaoPropria();
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--terminal")
        return Terminal(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
    if (argc == 6 && QByteArray(argv[1]) == "--terminal")
        return Terminal(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt(),
                        QString::fromLocal8Bit(argv[5]));
    QTemporaryDir pastaEmbutido(QStringLiteral("/tmp/salao-bench-XXXXXX"));
    QTemporaryDir pastaServidor(QStringLiteral("/tmp/salao-bench-XXXXXX"));
    const QString embutido = Bench::CriarBanco(pastaEmbutido) + QStringLiteral("/salao/QIRVSALAOF26.FDB");
    const QString servidor = Bench::CriarBanco(pastaServidor) + QStringLiteral("/salao/QIRVSALAOF26.FDB");

    const auto [programaEmbutido, sqlEmbutido] = Medir(embutido);
    Bench::Imprimir("posting_10_items_embedded_ms", programaEmbutido);
    Bench::Imprimir("posting_10_items_sql_embedded_ms", sqlEmbutido);
    const auto [programaServidor, sqlServidor] = Medir(QStringLiteral("127.0.0.1:") + servidor);
    Bench::Imprimir("posting_10_items_server_ms", programaServidor);
    Bench::Imprimir("posting_10_items_sql_server_ms", sqlServidor);

    struct Rodada {
        int terminais;
        const char* nome;
        bool duasCpus;
    };
    for (const Rodada& rodada : {Rodada{1, "posting_1x100_server", false}, Rodada{8, "posting_8x100_server", false},
                                 Rodada{16, "posting_16x100_server", false}, Rodada{8, "posting_8x100_2cores", true}}) {
        QTemporaryDir pastaTerminais(QStringLiteral("/tmp/salao-bench-XXXXXX"));
        const QString terminais = Bench::CriarBanco(pastaTerminais) + QStringLiteral("/salao/QIRVSALAOF26.FDB");
        MedirTerminais(QStringLiteral("127.0.0.1:") + terminais, rodada.terminais, rodada.nome, rodada.duasCpus);
    }

    QTemporaryDir pastaGravacoes(QStringLiteral("/tmp/salao-bench-XXXXXX"));
    const QString gravacoes = Bench::CriarBanco(pastaGravacoes) + QStringLiteral("/salao/QIRVSALAOF26.FDB");
    const GravacoesDuranteVendas g =
        MedirGravacoesDuranteVendas(QStringLiteral("127.0.0.1:") + gravacoes, pastaGravacoes.filePath(QStringLiteral("parar")));
    Bench::Imprimir("product_saves_during_sales_failures", g.falhas);
    Bench::Imprimir("product_saves_during_sales_sale_failures", g.falhasVendas);
    Bench::Imprimir("product_saves_during_sales_sales", g.vendas);
    Bench::Imprimir("product_save_during_sales_server_ms", g.durante);
    Bench::Imprimir("product_save_alone_server_ms", g.sozinho);
    return 0;
}
