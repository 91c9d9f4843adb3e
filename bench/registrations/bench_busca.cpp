// Incremental search, timed two ways over 20,000 and 100,000 clients and
// 20,000 products in a fresh embedded database:
//  - the lookups (TFormBusca, TFormLcPro): from the debounce timer firing to
//    the list filled;
//  - the registration screens' own list (TFormCliente, whose search scans six
//    columns with CONTAINING, and TFormProd): from their debounce timer's
//    slot running to the list filled (rows read into the model, the grid on
//    its first row, the footer set). The rest of that slot, loading the first
//    row into the editor, is told apart on stderr.
// Each beside the same SQL run alone (prepare with the same parameters,
// execute, fetch every row). The painting that follows is told apart on
// stderr. A message box showing up meanwhile stops the run.
// Optional argument: repetitions of each search term (default 5).
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "registrations/buscas.h"
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/formcliente.h"
#include "registrations/formprod.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const char* const Nomes[] = {"MARIA", "ANA", "JOSE", "JOAO", "FRANCISCA", "ANTONIO", "ADRIANA", "CARLOS", "JULIANA",
                             "PAULO", "MARCIA", "PEDRO", "FERNANDA", "LUCAS", "PATRICIA", "RAFAEL", "ALINE", "BRUNO",
                             "CAMILA", "DANIEL", "LETICIA", "MARCOS", "BEATRIZ", "RODRIGO", "SANDRA", "TIAGO"};
const char* const Sobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                                  "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES",
                                  "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "MOREIRA"};
const char* const Cidades[] = {"SAO PAULO", "CAMPINAS", "SANTOS", "SOROCABA", "RIBEIRAO PRETO", "JUNDIAI"};
const char* const Itens[] = {"SHAMPOO", "CONDICIONADOR", "MASCARA", "ESMALTE", "TINTURA", "GEL", "POMADA",
                             "OLEO", "CREME", "LOCAO", "ESCOVA", "PENTE", "ACETONA", "BASE", "SERUM"};
const char* const Marcas[] = {"NEUTRO", "HIDRATANTE", "PROFISSIONAL", "NUTRITIVO", "LISO", "CACHOS", "RECONSTRUTOR",
                              "MATIZADOR", "FIXACAO", "BRILHO"};

template <size_t N>
QString Um(const char* const (&lista)[N], QRandomGenerator& g)
{
    return QString::fromLatin1(lista[g.bounded(static_cast<quint32>(N))]);
}

void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_busca: %s\n", qPrintable(texto));
    std::exit(1);
}

// Clients with codes primeiro..ultimo, in one transaction with one prepared INSERT.
void InserirClientes(int primeiro, int ultimo, QRandomGenerator& g)
{
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery q(Conexao());
        if (!q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CNPJ, ENDERECO, CIDADE, ESTADO, FONE, REF) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            Falhar(q.lastError().text());
        for (int i = primeiro; i <= ultimo; ++i) {
            const QString nome = Um(Nomes, g) + QLatin1Char(' ') + Um(Sobrenomes, g) + QLatin1Char(' ') + Um(Sobrenomes, g);
            q.bindValue(0, i);
            q.bindValue(1, i);
            q.bindValue(2, nome.left(40));
            q.bindValue(3, QStringLiteral("%1.%2.%3-%4").arg(g.bounded(1000), 3, 10, QLatin1Char('0')).arg(g.bounded(1000), 3, 10, QLatin1Char('0')).arg(g.bounded(1000), 3, 10, QLatin1Char('0')).arg(g.bounded(100), 2, 10, QLatin1Char('0')));
            q.bindValue(4, QStringLiteral("RUA %1, %2").arg(Um(Sobrenomes, g)).arg(g.bounded(2000)));
            q.bindValue(5, Um(Cidades, g));
            q.bindValue(6, QStringLiteral("SP"));
            q.bindValue(7, QStringLiteral("(11) 9%1-%2").arg(g.bounded(10000), 4, 10, QLatin1Char('0')).arg(g.bounded(10000), 4, 10, QLatin1Char('0')));
            q.bindValue(8, QString());
            if (!q.exec())
                Falhar(q.lastError().text());
        }
        q.finish();
    });
}

void InserirProdutos(int quantos, QRandomGenerator& g)
{
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery q(Conexao());
        if (!q.prepare(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, TIPOPROD, ESTGERAL, VALOR) VALUES (?, ?, ?, ?, ?, ?)")))
            Falhar(q.lastError().text());
        for (int i = 1; i <= quantos; ++i) {
            const QString nome = Um(Itens, g) + QLatin1Char(' ') + Um(Marcas, g) + QStringLiteral(" %1ML").arg(50 * (1 + g.bounded(20)));
            q.bindValue(0, i);
            q.bindValue(1, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            q.bindValue(2, nome.left(40));
            q.bindValue(3, i % 10 == 0 ? QStringLiteral("Prod Interno") : QStringLiteral("Vendas"));
            q.bindValue(4, QStringLiteral("%1.%2").arg(g.bounded(500)).arg(g.bounded(1000)));
            q.bindValue(5, QStringLiteral("%1.%2").arg(1 + g.bounded(300)).arg(g.bounded(100), 2, 10, QLatin1Char('0')));
            if (!q.exec())
                Falhar(q.lastError().text());
        }
        q.finish();
    });
}

// The same SQL alone: prepare, bind, execute, read every value of every row.
qint64 SqlMedida(const QString& sql, const std::function<void(QSqlQuery&)>& ligar)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(Conexao());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        Falhar(q.lastError().text());
    ligar(q);
    if (!q.exec())
        Falhar(q.lastError().text());
    const int n = q.record().count();
    qint64 soma = 0;
    while (q.next())
        for (int i = 0; i < n; ++i)
            soma += q.value(i).toString().size();
    q.finish();
    const qint64 ns = t.nsecsElapsed();
    if (soma < 0)
        Falhar(QStringLiteral("?"));
    return ns;
}

// Bound by name, as the program binds it.
qint64 SqlSozinha(const ConsultaBusca& c)
{
    return SqlMedida(c.sql, [&](QSqlQuery& q) {
        for (auto it = c.parametros.cbegin(); it != c.parametros.cend(); ++it)
            q.bindValue(QLatin1Char(':') + it.key(), it.value());
    });
}

// The lookup's path: the text was typed (the timer is running), then the
// timer fires; measured until the list is filled (rows read into the model,
// the grid told, the current row and the summary set). The painting that the
// event loop does next is measured apart.
struct Tempo {
    qint64 lista = 0;
    qint64 resto = 0; // the rest of the timer's slot after the list is filled
    qint64 pintura = 0;
};

Tempo PelaBusca(DialogoBusca& d, const QString& termo)
{
    d.edPesquisa->setText(termo);
    if (!d.tmrPesquisa->isActive())
        d.tmrPesquisa->start();
    Tempo tempo;
    QElapsedTimer t;
    t.start();
    d.tmrPesquisaTimer();
    tempo.lista = t.nsecsElapsed();
    t.restart();
    QCoreApplication::processEvents();
    tempo.pintura = t.nsecsElapsed();
    if (d.Modelo()->Linhas() < 0)
        Falhar(QStringLiteral("?"));
    return tempo;
}

// Message boxes and modal windows reach the dialog seam, which answers "No"
// at once; the run stops once one has shown up.
QStringList g_caixas;

void VerificarSemCaixas(const char* onde)
{
    if (!g_caixas.isEmpty())
        Falhar(QStringLiteral("%1: unexpected message box: %2").arg(QLatin1String(onde), g_caixas.join(QStringLiteral(" | "))));
}

// The list query a registration screen builds from its search text and
// filters as they stand (the member that builds it is not public).
struct AcessoTela : CadastroListaEditor {
    using Montar = void (CadastroListaEditor::*)(QString&, QVariantMap&) const;
    static Montar MontarConsulta() { return &AcessoTela::MontarConsultaLista; }
};

ConsultaBusca ConsultaDaTela(const CadastroListaEditor& f)
{
    ConsultaBusca c;
    (f.*AcessoTela::MontarConsulta())(c.sql, c.parametros);
    return c;
}

// The search text typed into a screen's edit, then the SQL it would run.
qint64 SqlSozinhaTela(CadastroListaEditor& f, const QString& termo)
{
    f.edPesquisa->setText(termo);
    return SqlSozinha(ConsultaDaTela(f));
}

// A registration screen's path: the text was typed (the debounce timer is
// running), then the timer's slot runs; measured until the list is filled
// (ListaCarregada: rows read into the model, the grid on its first row, the
// footer set). The slot then loads that row into the editor (measured apart),
// and the painting that the event loop does next is measured apart too.
Tempo PelaTela(CadastroListaEditor& f, const QString& termo)
{
    f.edPesquisa->setText(termo);
    if (!f.tmrPesquisa->isActive())
        f.tmrPesquisa->start();
    const int antes = f.CarregamentosLista();
    Tempo tempo;
    qint64 lista = -1;
    QElapsedTimer t;
    const QMetaObject::Connection ligacao =
        QObject::connect(&f, &CadastroListaEditor::ListaCarregada, [&] { lista = t.nsecsElapsed(); });
    t.start();
    f.tmrPesquisaTimer();
    const qint64 slot = t.nsecsElapsed();
    QObject::disconnect(ligacao);
    t.restart();
    QCoreApplication::processEvents();
    tempo.pintura = t.nsecsElapsed();
    VerificarSemCaixas(qPrintable(f.objectName()));
    if (lista < 0 || f.CarregamentosLista() != antes + 1 || f.Lista()->Linhas() < 0)
        Falhar(QStringLiteral("%1: the list was not reloaded for \"%2\"").arg(f.objectName(), termo));
    tempo.lista = lista;
    tempo.resto = slot - lista;
    return tempo;
}

struct Medida {
    double programa = 0;
    double sql = 0;
    double resto = 0;
    double pintura = 0;
};

Medida Medir(const QStringList& termos, const std::function<Tempo(const QString&)>& pelaTela,
             const std::function<qint64(const QString&)>& sqlSozinha, int repeticoes)
{
    // Warm the caches once.
    for (const QString& termo : termos) {
        pelaTela(termo);
        sqlSozinha(termo);
    }
    qint64 programa = 0;
    qint64 resto = 0;
    qint64 pintura = 0;
    qint64 sql = 0;
    int n = 0;
    for (int r = 0; r < repeticoes; ++r) {
        for (const QString& termo : termos) {
            // Alternate which goes first, so neither always finds warmer pages.
            Tempo t;
            if ((r + n) % 2 == 0) {
                t = pelaTela(termo);
                sql += sqlSozinha(termo);
            } else {
                sql += sqlSozinha(termo);
                t = pelaTela(termo);
            }
            programa += t.lista;
            resto += t.resto;
            pintura += t.pintura;
            ++n;
        }
    }
    return {programa / 1e6 / n, sql / 1e6 / n, resto / 1e6 / n, pintura / 1e6 / n};
}

Medida Medir(DialogoBusca& d, const QStringList& termos, const std::function<ConsultaBusca(const QString&)>& consulta,
             int repeticoes)
{
    return Medir(termos, [&](const QString& termo) { return PelaBusca(d, termo); },
                 [&](const QString& termo) { return SqlSozinha(consulta(termo)); }, repeticoes);
}

Medida Medir(CadastroListaEditor& f, const QStringList& termos, int repeticoes)
{
    return Medir(termos, [&](const QString& termo) { return PelaTela(f, termo); },
                 [&](const QString& termo) { return SqlSozinhaTela(f, termo); }, repeticoes);
}

void Imprimir(const char* nome, const Medida& m)
{
    std::printf("%s_ms: %.2f\n", nome, m.programa);
    std::printf("%s_sql_ms: %.2f\n", nome, m.sql);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: program/sql = %.3f; painting afterwards %.2f ms (with it %.3f)\n", nome,
                 m.sql > 0 ? m.programa / m.sql : 0.0, m.pintura, m.sql > 0 ? (m.programa + m.pintura) / m.sql : 0.0);
    if (m.resto > 0)
        std::fprintf(stderr, "%s: the slot then loads the first row into the editor in %.2f ms\n", nome, m.resto);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);

    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-busca-XXXXXX"));
    const QString banco = Bench::PrepararPasta(pasta);

    int repeticoes = 5;
    if (argc > 1)
        repeticoes = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());

    // Nothing waits on a modal window: the seam records it and answers "No".
    Dialogos::DefinirTratador([](QDialog& d) {
        const auto* caixa = qobject_cast<const QMessageBox*>(&d);
        g_caixas.append(caixa ? caixa->text() : d.objectName());
        return static_cast<int>(QMessageBox::No);
    });

    try {
        Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), QString());
        TLOGON logon;
        logon.ConectarDireto(banco);
        Esquema::AplicarEsquema(Conexao());

        Medida clientes20k, clientes100k, produtos20k;
        Medida telaClientes20k, telaClientes100k, telaProdutos20k;
        QRandomGenerator g(20261217);
        QElapsedTimer relogio;
        relogio.start();
        InserirClientes(1, 20000, g);
        InserirProdutos(20000, g);
        std::fprintf(stderr, "filled 20k clients + 20k products in %.1f s\n", relogio.elapsed() / 1000.0);

        const QStringList termosClientes{QStringLiteral("SILVA"), QStringLiteral("MARIA"), QStringLiteral("ANA P"),
                                         QStringLiteral("OLIVEIRA"), QStringLiteral("123"), QStringLiteral("ZZZ")};
        const QStringList termosProdutos{QStringLiteral("SHAMPOO"), QStringLiteral("COND"), QStringLiteral("100ML"),
                                         QStringLiteral("0012"), QStringLiteral("MATIZ"), QStringLiteral("ZZZ")};

        {
            TFormBusca clientes;
            clientes.show();
            clientes20k = Medir(clientes, termosClientes, &TFormBusca::ConsultaClientes, repeticoes);
        }
        {
            TFormLcPro produtos;
            produtos.show();
            produtos20k = Medir(produtos, termosProdutos,
                                [](const QString& t) { return TFormLcPro::ConsultaItens(t, false); }, repeticoes);
        }
        VerificarSemCaixas("lookups");
        {
            TFormCliente clientes;
            clientes.show();
            QCoreApplication::processEvents();
            VerificarSemCaixas("TFormCliente");
            telaClientes20k = Medir(clientes, termosClientes, repeticoes);
        }
        {
            TFormProd produtos;
            produtos.show();
            QCoreApplication::processEvents();
            VerificarSemCaixas("TFormProd");
            telaProdutos20k = Medir(produtos, termosProdutos, repeticoes);
        }

        relogio.restart();
        InserirClientes(20001, 100000, g);
        std::fprintf(stderr, "filled 80k more clients in %.1f s\n", relogio.elapsed() / 1000.0);
        {
            TFormBusca clientes;
            clientes.show();
            clientes100k = Medir(clientes, termosClientes, &TFormBusca::ConsultaClientes, repeticoes);
        }
        VerificarSemCaixas("lookups");
        {
            TFormCliente clientes;
            clientes.show();
            QCoreApplication::processEvents();
            VerificarSemCaixas("TFormCliente");
            telaClientes100k = Medir(clientes, termosClientes, repeticoes);
        }
        Imprimir("search_clients_20k", clientes20k);
        Imprimir("search_clients_100k", clientes100k);
        Imprimir("search_products_20k", produtos20k);
        Imprimir("search_clients_screen_20k", telaClientes20k);
        Imprimir("search_clients_screen_100k", telaClientes100k);
        Imprimir("search_products_screen_20k", telaProdutos20k);
    } catch (const std::exception& e) {
        Falhar(MensagemDe(e));
    }
    return 0;
}
