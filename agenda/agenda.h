#pragma once
#include <QColor>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVector>
#include <optional>

#include "core/base/dinheiro.h"

// The salon's appointment book (table AGENDAMENTO): the hour range of the
// day grid kept in the company row, the grid of one day (one row per half
// hour, one column per professional), and the writes of the appointment
// editor and of the grid. Appointments point to professionals and clients by
// their ID (VENDEDOR.ID, CLIENTES.ID), not by their code.
namespace Agenda {

enum Status : int {
    Marcado = 0,
    EmAtendimento = 1,
    Concluido = 2,
    Cancelado = 3,
    Conflito = 4, // only on the grid, never stored
};

// "Marcado", "Em atendimento", "Concluído", "Cancelado" (index = STATUS).
const QStringList& NomesStatus();

// Cell colours of a status: background and text.
QColor CorDoStatus(int status);
QColor CorTextoDoStatus(int status);

// The hour range of the grid: whole hours, inicio < fim, 0..23.
struct FaixaHorario {
    int inicio = 8;
    int fim = 18;
};

// "SELECT FIRST 1 SCC1, SCC2 FROM EMPRESA": 8 and 18 without a row or for
// empty values; the start clamped to 0..22, then the end to start+1..23.
FaixaHorario LerFaixaHorario(QSqlDatabase db);
// Stores the range in the company row. Answers false (nothing stored) when
// there is no company row.
bool SalvarFaixaHorario(QSqlDatabase db, const FaixaHorario& faixa);

// A professional's column of the grid.
struct ProfissionalAgenda {
    int id = 0;
    QString nome;
};
// Every professional, in the grid's order (code, then name).
QList<ProfissionalAgenda> LerProfissionais(QSqlDatabase db);

// One cell of the grid: the appointment placed there (0 = none), its text
// and its status (Conflito when another appointment overlaps it).
struct CelulaAgenda {
    QString texto;
    int id = 0;
    int status = Marcado;
};

// The grid of one day: one row per half hour from the start hour to the
// end hour inclusive, one column per professional.
struct GradeDia {
    QList<ProfissionalAgenda> profissionais;
    QVector<int> minutos;               // row -> start of the slot (minutes since midnight)
    QVector<QVector<CelulaAgenda>> celulas; // [row][professional]
    int totalAgendamentos = 0;
    int totalConflitos = 0;

    int Coluna(int funcionarioId) const; // professional's index, -1 when absent
};

// The rows of a range: start x 60 to end x 60 every 30 minutes.
QVector<int> MinutosDaFaixa(const FaixaHorario& faixa);

// An appointment of the day as the grid reads it.
struct ItemDia {
    int id = 0;
    int funcionarioId = 0;
    QTime inicio;
    QTime fim;
    QString servico;
    int status = Marcado;
    QString cliente;
};
// The day's appointments by start, professional and ID.
QList<ItemDia> LerAgendamentosDoDia(QSqlDatabase db, const QDate& data);

// The text of a cell: the client ("Cliente não informado" when empty),
// " | " and the service when there is one.
QString TextoCelula(const QString& cliente, const QString& servico);

// Places the day's appointments on the rows (every status takes part; a
// second appointment in a filled cell marks it "  [CONFLITO]" once).
void DistribuirAgendamentos(GradeDia& grade, const QList<ItemDia>& itens);

// The summary of a day: "Nenhum agendamento nesta data.", "%d
// agendamento(s) • sem conflitos" or "%d agendamento(s) • %d conflito(s)
// de horário".
QString TextoResumo(int agendamentos, int conflitos);

// The stored appointment as the editor shows and writes it.
struct Agendamento {
    int id = 0;
    QDate data;
    QTime inicio;
    QTime fim;
    int funcionarioId = 0;
    QString funcionarioNome;
    int clienteId = 0; // 0: a free name
    QString clienteNome;
    QString servico;
    std::optional<Dinheiro> valor;
    int status = Marcado;
    QString observacao;
};

// Reads one appointment; nullopt when it is not stored.
std::optional<Agendamento> LerAgendamento(QSqlDatabase db, int id);

// Another appointment (not `ignorarId`) of the same professional on the same
// day, not cancelled, overlapping the range (ranges that only touch do not).
bool ExisteConflito(QSqlDatabase db, const QDate& data, int funcionarioId, int ignorarId, const QTime& inicio,
                    const QTime& fim);

enum class ResultadoGravacao { Gravado, Conflito };

// Inserts (id 0) or updates the appointment. The overlap check and the
// write run in one transaction that first locks the professional's row, so
// two terminals booking the same professional are taken one after the
// other: the second sees the first's appointment and gets Conflito. A
// cancelled appointment is never a conflict. An update of an appointment
// deleted meanwhile fails with "O agendamento selecionado não foi
// encontrado." (nothing is written).
ResultadoGravacao GravarAgendamento(QSqlDatabase db, const Agendamento& a);

// Deletes an appointment by ID.
void ExcluirAgendamento(QSqlDatabase db, int id);

// The message of an appointment that is no longer stored.
QString TextoNaoEncontrado();

} // namespace Agenda
