// The appointment grid of one day: 30 professionals, 400 appointments that
// day, 200,000 appointments in the table (500 days of 400). Timed from the
// reload of the screen (professionals, the day's appointments, cells placed
// in the model) to its end, beside the two queries run alone (prepare,
// execute, read every value). Median of the repetitions (argument, default 15).
#include "apoio_bench.h"
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/banco/escrita.h"
#include "core/banco/esquema.h"
#include "core/base/relogio.h"
#include "agenda/frmagenda.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The day measured. The filling, the fixed clock and the lone query all use it, so they must agree
// on it.
const QDate Dia(2026, 6, 15);
constexpr int Profissionais = 30;
constexpr int PorDia = 400;
constexpr int Dias = 500;

// Does not return: it ends the process with code 1, so callers carry on as if the step had worked.
void Falhar(const QString& texto)
{
    std::fprintf(stderr, "bench_agenda: %s\n", qPrintable(texto));
    std::exit(1);
}

// Fills the three tables inside a single Escrever call. Professionals 1 to 30 and clients 1 to
// 2000 go in first, because the appointments refer to those IDs.
void Preencher(QRandomGenerator& g)
{
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita&) {
        QSqlQuery v(Conexao());
        v.prepare(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (?, ?, ?)"));
        for (int i = 1; i <= Profissionais; ++i) {
            v.bindValue(0, i);
            v.bindValue(1, i);
            v.bindValue(2, QStringLiteral("PROFISSIONAL %1").arg(i));
            if (!v.exec())
                Falhar(v.lastError().text());
        }
        QSqlQuery c(Conexao());
        c.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, ?)"));
        for (int i = 1; i <= 2000; ++i) {
            c.bindValue(0, i);
            c.bindValue(1, i);
            c.bindValue(2, QStringLiteral("CLIENTE %1").arg(i));
            if (!c.exec())
                Falhar(c.lastError().text());
        }
        QSqlQuery a(Conexao());
        a.prepare(QStringLiteral("INSERT INTO AGENDAMENTO (DATA, HORA_INICIO, HORA_FIM, FUNCIONARIO_ID, CLIENTE_ID, "
                                 "CLIENTE_NOME, SERVICO, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // The days run from 250 before Dia to 249 after it, so Dia itself is filled at d = 250.
        const QDate primeiro = Dia.addDays(-Dias / 2);
        for (int d = 0; d < Dias; ++d) {
            const QDate data = primeiro.addDays(d);
            for (int k = 0; k < PorDia; ++k) {
                // A draw of 0 to 19 gives starts from 08:00 (480) to 17:30 (1050), each lasting 30
                // minutes, so the last ends at 18:00.
                const int inicio = 8 * 60 + 30 * static_cast<int>(g.bounded(20));
                a.bindValue(0, data);
                a.bindValue(1, QTime(inicio / 60, inicio % 60));
                a.bindValue(2, QTime((inicio + 30) / 60, (inicio + 30) % 60));
                // Deals the appointments out in turn: of the 400, professionals 1 to 10 get 14 and
                // the others 13. Starts are random, so one professional can have several at the
                // same time.
                a.bindValue(3, 1 + k % Profissionais);
                // About half the rows carry a client ID and no name, the rest a name and no ID, so
                // the COALESCE in the day's query meets both cases.
                const bool registrado = g.bounded(2) == 0;
                a.bindValue(4, registrado ? QVariant(1 + static_cast<int>(g.bounded(2000))) : InteiroNulo());
                a.bindValue(5, registrado ? TextoNulo() : QVariant(QStringLiteral("AVULSA %1").arg(k)));
                a.bindValue(6, QStringLiteral("SERVICO %1").arg(k % 17));
                a.bindValue(7, static_cast<int>(g.bounded(4)));
                if (!a.exec())
                    Falhar(a.lastError().text());
            }
        }
    });
}

// Runs the two queries alone and returns the elapsed nanoseconds, preparation included. Each value
// is converted to text, so the cost of fetching is counted too.
qint64 SqlSozinha()
{
    QElapsedTimer t;
    t.start();
    qint64 soma = 0;
    const auto ler = [&](const QString& sql, bool comData) {
        QSqlQuery q(Conexao());
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            Falhar(q.lastError().text());
        if (comData)
            q.bindValue(QStringLiteral(":DATA"), Dia);
        if (!q.exec())
            Falhar(q.lastError().text());
        const int n = q.record().count();
        while (q.next())
            for (int i = 0; i < n; ++i)
                soma += q.value(i).toString().size();
        q.finish();
    };
    ler(QStringLiteral("SELECT ID, NOME FROM VENDEDOR ORDER BY CODIGO, NOME"), false);
    ler(QStringLiteral("SELECT A.ID, A.FUNCIONARIO_ID, A.HORA_INICIO, A.HORA_FIM, A.SERVICO, A.STATUS, "
                       "COALESCE(A.CLIENTE_NOME, C.NOME) AS CLIENTE FROM AGENDAMENTO A LEFT JOIN CLIENTES C ON "
                       "C.ID = A.CLIENTE_ID WHERE A.DATA = :DATA ORDER BY A.HORA_INICIO, A.FUNCIONARIO_ID, A.ID"),
        true);
    // A sum of sizes is not negative, so this does not fire; it gives the sum a use.
    if (soma < 0)
        Falhar(QStringLiteral("?"));
    return t.nsecsElapsed();
}

// Takes a copy, so sorting leaves the caller's order alone. With 15 values it picks index 7, the
// middle one; with an even count, the upper of the two middle ones.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    Bench::IniciarSemTela();
    QApplication app(argc, argv);
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-agenda-XXXXXX"));
    const QString banco = Bench::PrepararPasta(pasta);
    // Text that is not a number converts to 0 and is raised to 1 repetition.
    const int repeticoes = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    // No one is there to answer a dialog, so one arriving here ends the run with its name. The
    // return only satisfies the handler's type.
    Dialogos::DefinirTratador([](QDialog& d) {
        Falhar(QStringLiteral("unexpected dialog: ") + d.objectName());
        return 0;
    });
    try {
        Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), QString());
        // Declared before the window, so it is destroyed after it and the connection outlives the
        // screen.
        TLOGON logon;
        logon.ConectarDireto(banco);
        Esquema::AplicarEsquema(Conexao());
        // The fixed seed repeats the same draws, so runs are comparable.
        QRandomGenerator g(20260615);
        QElapsedTimer relogio;
        relogio.start();
        Preencher(g);
        std::fprintf(stderr, "filled %d appointments in %.1f s\n", PorDia * Dias, relogio.elapsed() / 1000.0);
        // Set before the window is built: the check below expects it to open on Dia, with that
        // day's 400 appointments.
        Relogio::Fixar(QDateTime(Dia, QTime(9, 0)));

        TfrmAgenda f;
        if (f.TotalAgendamentos() != PorDia)
            Falhar(QStringLiteral("expected %1 appointments, got %2").arg(PorDia).arg(f.TotalAgendamentos()));
        std::vector<double> programa, sql;
        // Each round times the screen and then the bare queries, so a slow spell of the machine
        // tends to touch both series. Dividing by 1e6 turns nanoseconds into milliseconds.
        for (int i = 0; i < repeticoes; ++i) {
            QElapsedTimer t;
            t.start();
            f.RecarregarAgenda(true);
            programa.push_back(t.nsecsElapsed() / 1e6);
            sql.push_back(SqlSozinha() / 1e6);
        }
        std::printf("agenda_day_ms: %.1f\n", Mediana(programa));
        std::printf("agenda_day_sql_ms: %.1f\n", Mediana(sql));
        std::fflush(stdout);
    } catch (const std::exception& e) {
        Falhar(QString::fromUtf8(e.what()));
    }
    return 0;
}
