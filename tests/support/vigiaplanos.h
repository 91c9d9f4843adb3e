#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/banco/banco.h"
#include "support/ambienteteste.h"

// Watches the plans of the statements the program prepares, so a test can
// show that a screen or report reads one slice of history (one day, one
// register, one client, the first rows of a list) through an index and
// never reads a large table whole, whatever the table holds.
//
//     VigiaPlanos vigia;
//     (void)HistoricoCliente(10);
//     QCOMPARE(vigia.Varreduras(), QStringList());
class VigiaPlanos
{
public:
    // The tables that grow with the salon's history and its registers.
    static const QStringList TabelasGrandes;

    VigiaPlanos();
    ~VigiaPlanos();
    VigiaPlanos(const VigiaPlanos&) = delete;
    VigiaPlanos& operator=(const VigiaPlanos&) = delete;

    struct Consulta {
        QString sql;
        QString plano;
    };
    // The statements prepared since the watch began (or Limpar).
    QList<Consulta> Consultas() const { return FConsultas; }
    void Limpar() { FConsultas.clear(); }

    // Each statement that reads one of TabelasGrandes whole ("PLAN (S
    // NATURAL)"), leaving out those tables in `lidasInteiras` (a report
    // that reads a whole range says so), as "<table>: <sql> => <plan>".
    QStringList Varreduras(const QStringList& lidasInteiras = {}) const;

    // Runs `acao` twice, under the indexes' statistics as they are (taken
    // when each index was made) and after AtualizarEstatisticas, and
    // answers the scans of both runs (Varreduras), each marked with its
    // run; "nenhuma consulta" when `acao` prepared no statement.
    static QStringList VarredurasDe(const std::function<void()>& acao, const QStringList& lidasInteiras = {});

    // The tables a plan reads whole, by their names in the statement.
    static QStringList TabelasNaturais(const QString& sql, const QString& plano);

private:
    QList<Consulta> FConsultas;
};

// Recomputes the selectivity of every index of the database, as a database
// whose tables grew would have it, so a plan does not depend on the
// statistics taken when an index was made on an empty table.
void AtualizarEstatisticas(QSqlDatabase db = Conexao());

// A few registers of history on top of DiaSalao().Padrao(): registers 5 and
// 6 closed, 7 open (Padrao's); 30 clients (codes 100 to 129) besides client
// 10; products P0 to P19; in each register 10 sales (numbers from 1000; the
// first of each register of client 10) of professional 3, each with a
// service line, a ledger exit and a title; a return and an appointment of
// client 10.
void HistoricoDeCaixas(QSqlDatabase db = Conexao());

// A row of a plan check's table: what a screen or report does, and the
// large tables it reads whole on purpose (a report of a whole range).
struct CasoPlano {
    const char* nome;
    std::function<void()> acao;
    QStringList lidasInteiras = {};
};

// The plan check of a folder: each case of its table runs on a fresh
// database holding HistoricoDeCaixas, with the clock on 16/12/2026 10:00
// and GERENTE logged in, and fails when it reads a large table whole.
class TestePlanos : public QObject
{
    Q_OBJECT
public:
    explicit TestePlanos(QList<CasoPlano> casos);
    ~TestePlanos() override;

private slots:
    void init();
    void cleanup();
    void semVarreduraDeTabelaGrande_data();
    void semVarreduraDeTabelaGrande();

private:
    QList<CasoPlano> FCasos;
    std::unique_ptr<AmbienteTeste> FAmbiente;
};
