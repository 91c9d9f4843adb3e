/*
 * Finds the full scans of large tables caused by the queries of an action. An observer stores the
 * statements and plans it is handed, each NATURAL entry in a plan is traced from its alias to a
 * table, and hits on the listed tables become report lines. VarredurasDe does this before and
 * after the index statistics are recomputed, since the optimizer may then choose another plan. The
 * test class runs a list of such cases, each on an environment built and seeded anew by init().
 */
#include "support/vigiaplanos.h"

#include "core/banco/driverfirebird.h"
#include "support/diasalao.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Names are in upper case because TabelasNaturais returns them so and the lookup is
// case-sensitive.
const QStringList VigiaPlanos::TabelasGrandes = {
    QStringLiteral("FATURA"),      QStringLiteral("RECARQ"),    QStringLiteral("SERVICO"),  QStringLiteral("ESTFIC"),
    QStringLiteral("AGENDAMENTO"), QStringLiteral("HISTORICO"), QStringLiteral("CLIENTES"), QStringLiteral("PRODUTOS"),
};

VigiaPlanos::VigiaPlanos()
{
    // The observer captures this, so the destructor has to take it away before the object is gone.
    ObservarPlanos([this](const QString& sql, const QString& plano) { FConsultas.append({sql, plano}); });
}

VigiaPlanos::~VigiaPlanos() { ObservarPlanos({}); }

// Builds a map from the names used in the statement to its tables, then looks up each name the
// plan marks NATURAL. "FROM SERVICO S" stores both SERVICO and S, so "PLAN (S NATURAL)" yields
// SERVICO.
QStringList VigiaPlanos::TabelasNaturais(const QString& sql, const QString& plano)
{
    // The statement's names for its tables: "FROM SERVICO S", "JOIN
    // VENDEDOR AS V", "FROM CLIENTES".
    static const QRegularExpression tabela(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"), QRegularExpression::CaseInsensitiveOption);
    // The pattern's optional second word may be a keyword instead of an alias: "FROM CLIENTES
    // WHERE" captures WHERE, which this set keeps out of the map.
    static const QSet<QString> palavras = {
        QStringLiteral("WHERE"), QStringLiteral("LEFT"),  QStringLiteral("RIGHT"), QStringLiteral("INNER"),
        QStringLiteral("JOIN"),  QStringLiteral("ON"),    QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("UNION"), QStringLiteral("FULL"),  QStringLiteral("OUTER"), QStringLiteral("HAVING"),
        QStringLiteral("ROWS"),  QStringLiteral("PLAN"),  QStringLiteral("CROSS"), QStringLiteral("NATURAL"),
    };
    QHash<QString, QString> nomes;
    auto i = tabela.globalMatch(sql);
    while (i.hasNext()) {
        const QRegularExpressionMatch m = i.next();
        const QString t = m.captured(1).toUpper();
        nomes.insert(t, t);
        const QString apelido = m.captured(2).toUpper();
        if (!apelido.isEmpty() && !palavras.contains(apelido))
            nomes.insert(apelido, t);
    }
    // The dollar sign is in the class because \w does not cover it, and a name such as RDB$INDICES
    // would otherwise be cut to its last part.
    static const QRegularExpression natural(QStringLiteral("([\\w$]+)\\s+NATURAL\\b"));
    QStringList r;
    auto n = natural.globalMatch(plano);
    while (n.hasNext()) {
        const QString nome = n.next().captured(1).toUpper();
        // A name absent from the map is returned as the plan has it.
        r << nomes.value(nome, nome);
    }
    return r;
}

// Gives one line per scan, so a statement that runs twice is listed twice. The names in
// lidasInteiras are exempt and must be in upper case to match.
QStringList VigiaPlanos::Varreduras(const QStringList& lidasInteiras) const
{
    QStringList r;
    for (const Consulta& c : FConsultas)
        for (const QString& t : TabelasNaturais(c.sql, c.plano))
            if (TabelasGrandes.contains(t) && !lidasInteiras.contains(t))
                r << t + QStringLiteral(": ") + c.sql + QStringLiteral(" => ") + c.plano;
    return r;
}

QStringList VigiaPlanos::VarredurasDe(const std::function<void()>& acao, const QStringList& lidasInteiras)
{
    QStringList r;
    // The pass with the original statistics must come first, because updating them changes the
    // database. The action runs twice on the same data and has to bear the repetition.
    for (const bool atualizadas : {false, true}) {
        const QString estatisticas = atualizadas ? QStringLiteral("estatísticas atualizadas")
                                                 : QStringLiteral("estatísticas da criação");
        // The update runs before the watcher exists, so its own queries are not among those
        // recorded.
        if (atualizadas)
            AtualizarEstatisticas();
        VigiaPlanos vigia;
        acao();
        // An action that showed no query is reported too; otherwise a case that checked nothing
        // would pass.
        if (vigia.Consultas().isEmpty())
            r << estatisticas + QStringLiteral(": nenhuma consulta");
        for (const QString& v : vigia.Varreduras(lidasInteiras))
            r << estatisticas + QStringLiteral(": ") + v;
    }
    return r;
}

void AtualizarEstatisticas(QSqlDatabase db)
{
    QStringList indices;
    {
        // The names are all read and the query is destroyed before the first SET STATISTICS, so no
        // open cursor on the catalogue is left while they run.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // A null system flag counts as 0, a user's index. TRIM removes the padding of the
        // fixed-width name, which would otherwise end up inside the quotes below.
        q.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        while (q.next())
            indices << q.value(0).toString();
    }
    for (const QString& i : indices) {
        QSqlQuery q(db);
        // The index names come from the database's own catalogue.
        q.exec(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(i));
    }
}

void HistoricoDeCaixas(QSqlDatabase db)
{
    DiaSalao(db).Padrao().CaixaFechado(5, 50, QDate(2026, 12, 14)).CaixaFechado(6, 60, QDate(2026, 12, 15));
    // Padrao opened register 7 last; the closed ones above took the control row.
    DiaSalao(db).CaixaAberto(7, 0, QDate(2026, 12, 16));
    const QStringList comandos = {
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 30) DO BEGIN "
                       "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTES, 1), 100 + :I, 'CLIENTE ' || :I); "
                       "I = I + 1; END END"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20) DO BEGIN "
                       "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, ESTGERAL) VALUES (GEN_ID(PRODUTOS, 1), 'P' || :I, "
                       "'PRODUTO ' || :I, 10, 4, 100); I = I + 1; END END"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C INTEGER; DECLARE N INTEGER; DECLARE K INTEGER; "
            "DECLARE D DATE; BEGIN WHILE (I < 30) DO BEGIN "
            "C = 5 + :I / 10; N = 1000 + :I; K = IIF(MOD(:I, 10) = 0, 10, 100 + :I); D = DATE '2026-12-09' + :C; "
            "INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CODCLIENTE, CAIXA) VALUES (GEN_ID(FATURA, 1), "
            ":N, :D, 'CLIENTE', 25, 3, :K, :C); "
            "INSERT INTO SERVICO (ID, DATA, TIPO, CODIGO, VALOR, CONTROLE, CLIENTE, CAIXA, SERVICO, SERVICONOME, COMISSAO) "
            "VALUES (GEN_ID(SERVICO, 1), :D, 1, 3, 25, :N, :K, :C, 'P' || MOD(:I, 20), 'PRODUTO ' || MOD(:I, 20), 10); "
            "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE, CAIXA) VALUES "
            "(GEN_ID(ESTFIC, 1), 'P' || MOD(:I, 20), :D, 'VENDA', 1, 25, :N, :K, :C); "
            "INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, NOME, NFISCAL, CAIXA, "
            "CAIXABAIXA) VALUES (GEN_ID(RECARQ, 1), '01' || :N, :K, :D, :D, IIF(MOD(:I, 2) = 0, :D, NULL), 25, "
            "'CLIENTE', :N, :C, IIF(MOD(:I, 2) = 0, :C, NULL)); "
            "I = I + 1; END END"),
        QStringLiteral("INSERT INTO HISTORICO (ID, DATA, VALIDADE, SERVICO, FUNCIONARIO, CLIENTE) VALUES "
                       "(GEN_ID(HISTORICO, 1), DATE '2026-12-16', DATE '2027-01-16', 'CORTE', 'ANA PAULA', 10)"),
    };
    // A statement that fails ends the program through qFatal, since plans checked over partly
    // seeded tables would say little.
    for (const QString& c : comandos) {
        QSqlQuery q(db);
        if (!q.exec(c))
            qFatal("HistoricoDeCaixas: %s", qPrintable(q.lastError().text()));
    }
    DiaSalao(db).Agendamento(3, QDate(2026, 12, 16), QTime(9, 0), QTime(10, 0), QStringLiteral("MARIA DA SILVA"),
                             QStringLiteral("CORTE"));
}

TestePlanos::TestePlanos(QList<CasoPlano> casos) : FCasos(std::move(casos)) {}

TestePlanos::~TestePlanos() = default;

void TestePlanos::init()
{
    // The date is that of register 7 and of the appointment seeded by HistoricoDeCaixas.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2026, 12, 16), QTime(10, 0)), QStringLiteral("GERENTE"));
    HistoricoDeCaixas();
}

// Emptied here so that the old environment is gone before init() builds the next; the assignment
// there alone would construct the new one first.
void TestePlanos::cleanup() { FAmbiente.reset(); }

void TestePlanos::semVarreduraDeTabelaGrande_data()
{
    QTest::addColumn<int>("caso");
    // A row carries only the case's index, so the case itself, with its function, need not be a
    // type QFETCH can handle.
    for (int i = 0; i < FCasos.size(); ++i)
        QTest::newRow(FCasos.at(i).nome) << i;
}

void TestePlanos::semVarreduraDeTabelaGrande()
{
    QFETCH(int, caso);
    const CasoPlano& c = FCasos.at(caso);
    const QStringList varreduras = VigiaPlanos::VarredurasDe(c.acao, c.lidasInteiras);
    // The lines are joined so that one failure shows every scan from both passes.
    QVERIFY2(varreduras.isEmpty(), qPrintable(varreduras.join(QLatin1Char('\n'))));
}
