/*
 * Reads and writes the appointment book and turns one day's appointments into the cells of a grid.
 * The hour range gives the rows and the professionals give the columns; both must be in the
 * GradeDia before DistribuirAgendamentos places the day's appointments where they meet. For the
 * editor, GravarAgendamento checks for an overlap and writes inside one Escrever call, using the
 * same query that ExisteConflito runs on its own. No appointment data is kept between calls: it
 * lives in the database and in the objects the caller holds.
 */
#include "agenda/agenda.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"

#include <QSqlQuery>

namespace Agenda {

namespace {

// The professional's row is locked (written without a change) before the
// overlap check, so that two terminals booking the same professional run one
// after the other: the second waits for the first and then conflicts, and
// its rerun sees the first one's appointment.
const char* const SqlTravarProfissional = "UPDATE VENDEDOR SET ID = ID WHERE ID = :ID";

// Two ranges overlap when each starts before the other ends. With 09:00 to 09:30 stored, 09:15 to
// 09:45 is found, while 09:30 to 10:00 passes because 09:30 > 09:30 is false. Without the
// COALESCE, a null STATUS compared with 3 would give null and the row would be left out.
const char* const SqlConflito = "SELECT FIRST 1 A.ID FROM AGENDAMENTO A WHERE A.DATA = :DATA"
                                "   AND A.FUNCIONARIO_ID = :FUNCIONARIO_ID   AND A.ID <> :ID"
                                "   AND COALESCE(A.STATUS, 0) <> 3   AND A.HORA_INICIO < :HORA_FIM"
                                "   AND A.HORA_FIM > :HORA_INICIO";

// Takes the same named values as SqlAlterar except ID, so GravarAgendamento fills one map for
// both; a new column has to go into both statements and that map.
const char* const SqlInserir =
    "INSERT INTO AGENDAMENTO (DATA, HORA_INICIO, HORA_FIM, FUNCIONARIO_ID, CLIENTE_ID,  CLIENTE_NOME, SERVICO, "
    "VALOR, STATUS, OBSERVACAO) VALUES (:DATA, :HORA_INICIO, :HORA_FIM, :FUNCIONARIO_ID, :CLIENTE_ID,  "
    ":CLIENTE_NOME, :SERVICO, :VALOR, :STATUS, :OBSERVACAO)";

const char* const SqlAlterar =
    "UPDATE AGENDAMENTO SET DATA = :DATA, HORA_INICIO = :HORA_INICIO, HORA_FIM = :HORA_FIM, "
    "FUNCIONARIO_ID = :FUNCIONARIO_ID, CLIENTE_ID = :CLIENTE_ID, CLIENTE_NOME = :CLIENTE_NOME, "
    "SERVICO = :SERVICO, VALOR = :VALOR, STATUS = :STATUS, OBSERVACAO = :OBSERVACAO WHERE ID = :ID";

// Minutes since midnight, seconds dropped.
int Minutos(const QTime& t) { return t.isValid() ? t.hour() * 60 + t.minute() : 0; }

QTime SemSegundos(const QTime& t) { return t.isValid() ? QTime(t.hour(), t.minute()) : QTime(0, 0); }

int Limitar(int valor, int minimo, int maximo) { return valor < minimo ? minimo : (valor > maximo ? maximo : valor); }

// Drops the seconds just as the write does; otherwise an end of 10:00:20 would overlap an
// appointment that starts at 10:00.
QVariantMap ParametrosConflito(const QDate& data, int funcionarioId, int ignorarId, const QTime& inicio,
                               const QTime& fim)
{
    return {{QStringLiteral("DATA"), data},
            {QStringLiteral("FUNCIONARIO_ID"), funcionarioId},
            {QStringLiteral("ID"), ignorarId},
            {QStringLiteral("HORA_INICIO"), SemSegundos(inicio)},
            {QStringLiteral("HORA_FIM"), SemSegundos(fim)}};
}

} // namespace

const QStringList& NomesStatus()
{
    // The order must follow Status from 0 to 3; Conflito (4) has no entry, so it is not a valid
    // index here.
    static const QStringList nomes{QStringLiteral("Marcado"), QStringLiteral("Em atendimento"),
                                   QStringLiteral("Concluído"), QStringLiteral("Cancelado")};
    return nomes;
}

QColor CorDoStatus(int status)
{
    switch (status) {
    case Marcado: return QColor(0xDB, 0xEA, 0xFE);
    case EmAtendimento: return QColor(0xFE, 0xF3, 0xC7);
    case Concluido: return QColor(0xDC, 0xFC, 0xE7);
    case Cancelado: return QColor(0xF1, 0xF5, 0xF9);
    case Conflito: return QColor(0xFE, 0xE2, 0xE2);
    default: return QColor(0xFF, 0xFF, 0xFF);
    }
}

QColor CorTextoDoStatus(int status)
{
    return status == Cancelado ? QColor(0x64, 0x74, 0x8B) : QColor(0x1F, 0x29, 0x37);
}

FaixaHorario LerFaixaHorario(QSqlDatabase db)
{
    FaixaHorario f;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 SCC1, SCC2 FROM EMPRESA"));
    if (ProximaLinha(q)) {
        if (!q.value(0).isNull())
            f.inicio = q.value(0).toInt();
        if (!q.value(1).isNull())
            f.fim = q.value(1).toInt();
    }
    q.finish();
    // The start is limited first because the end's lower limit depends on it: a stored 23 and 5
    // give 22 and 23, a stored 10 and 9 give 10 and 11.
    f.inicio = Limitar(f.inicio, 0, 22);
    f.fim = Limitar(f.fim, f.inicio + 1, 23);
    return f;
}

// Without a WHERE, the UPDATE gives each company row the same range, so it does not matter which
// one LerFaixaHorario reads first. The range is stored as given: the caller must check that the
// start comes before the end.
bool SalvarFaixaHorario(QSqlDatabase db, const FaixaHorario& faixa)
{
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        return c.Alterar(QStringLiteral("UPDATE EMPRESA SET SCC1 = :HORA_INICIAL, SCC2 = :HORA_FINAL"),
                         {{QStringLiteral("HORA_INICIAL"), faixa.inicio}, {QStringLiteral("HORA_FINAL"), faixa.fim}})
            > 0;
    });
}

QList<ProfissionalAgenda> LerProfissionais(QSqlDatabase db)
{
    QList<ProfissionalAgenda> lista;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT ID, NOME FROM VENDEDOR ORDER BY CODIGO, NOME"));
    while (ProximaLinha(q))
        lista.append({q.value(0).toInt(), TextoAparado(q.value(1))});
    q.finish();
    return lista;
}

int GradeDia::Coluna(int funcionarioId) const
{
    for (int i = 0; i < profissionais.size(); ++i)
        if (profissionais.at(i).id == funcionarioId)
            return i;
    return -1;
}

QVector<int> MinutosDaFaixa(const FaixaHorario& faixa)
{
    QVector<int> minutos;
    // The end hour gets a row too: 8 to 18 gives 480, 510 and so on up to 1080, which is 21 rows.
    for (int m = faixa.inicio * 60; m <= faixa.fim * 60; m += 30)
        minutos.append(m);
    return minutos;
}

// The order decides who owns a shared cell in DistribuirAgendamentos: the first in the list, so
// the earlier start and, for equal starts, the lower ID.
QList<ItemDia> LerAgendamentosDoDia(QSqlDatabase db, const QDate& data)
{
    QList<ItemDia> itens;
    QSqlQuery q = ExecutarNomeado(
        db,
        QStringLiteral("SELECT A.ID, A.FUNCIONARIO_ID, A.HORA_INICIO, A.HORA_FIM, A.SERVICO, A.STATUS, "
                       "COALESCE(A.CLIENTE_NOME, C.NOME) AS CLIENTE FROM AGENDAMENTO A LEFT JOIN CLIENTES C ON "
                       "C.ID = A.CLIENTE_ID WHERE A.DATA = :DATA ORDER BY A.HORA_INICIO, A.FUNCIONARIO_ID, A.ID"),
        {{QStringLiteral("DATA"), data}});
    while (ProximaLinha(q)) {
        ItemDia i;
        i.id = q.value(0).toInt();
        i.funcionarioId = q.value(1).toInt();
        i.inicio = q.value(2).toTime();
        i.fim = q.value(3).toTime();
        i.servico = TextoAparado(q.value(4));
        i.status = q.value(5).isNull() ? Marcado : q.value(5).toInt();
        i.cliente = TextoAparado(q.value(6));
        itens.append(i);
    }
    q.finish();
    return itens;
}

QString TextoCelula(const QString& cliente, const QString& servico)
{
    QString texto = cliente.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("Cliente não informado");
    if (!servico.trimmed().isEmpty())
        texto += QStringLiteral(" | ") + servico.trimmed();
    return texto;
}

void DistribuirAgendamentos(GradeDia& grade, const QList<ItemDia>& itens)
{
    static const QString marca = QStringLiteral("[CONFLITO]");
    grade.totalAgendamentos = 0;
    grade.totalConflitos = 0;
    grade.celulas = QVector<QVector<CelulaAgenda>>(grade.minutos.size(),
                                                   QVector<CelulaAgenda>(grade.profissionais.size()));
    QHash<int, int> colunas;
    for (int i = 0; i < grade.profissionais.size(); ++i)
        colunas.insert(grade.profissionais.at(i).id, i);
    for (const ItemDia& item : itens) {
        ++grade.totalAgendamentos;
        const auto coluna = colunas.constFind(item.funcionarioId);
        if (coluna == colunas.cend())
            continue; // a professional not on the grid: counted, placed nowhere
        const int s = Minutos(item.inicio);
        int e = Minutos(item.fim);
        // An end that is missing or not after the start is replaced by one half an hour later:
        // 10:00 without an end runs from 600 to 630.
        if (e <= s)
            e = s + 30;
        const QString texto = TextoCelula(item.cliente, item.servico);
        for (int r = 0; r < grade.minutos.size(); ++r) {
            const int m = grade.minutos.at(r);
            // A row stands for the half hour from m to m + 30, and the appointment fills each row
            // it touches. From 09:10 to 09:40 (550 to 580) it fills rows 540 and 570, but not 600,
            // as 600 < 580 is false.
            if (!(m < e && s < m + 30))
                continue;
            CelulaAgenda& celula = grade.celulas[r][*coluna];
            if (celula.id <= 0) {
                celula.texto = texto;
                celula.id = item.id;
                celula.status = item.status;
            } else if (!celula.texto.contains(marca)) {
                // The cell keeps the ID of the first appointment; only its text and status change.
                // The mark also tells a third appointment that the cell is already counted. The
                // total counts cells: two appointments from 09:00 to 10:00 mark two rows and add
                // 2.
                celula.texto += QStringLiteral("  ") + marca;
                celula.status = Conflito;
                ++grade.totalConflitos;
            }
        }
    }
}

QString TextoResumo(int agendamentos, int conflitos)
{
    if (agendamentos == 0)
        return QStringLiteral("Nenhum agendamento nesta data.");
    if (conflitos == 0)
        return QStringLiteral("%1 agendamento(s) • sem conflitos").arg(agendamentos);
    return QStringLiteral("%1 agendamento(s) • %2 conflito(s) de horário").arg(agendamentos).arg(conflitos);
}

std::optional<Agendamento> LerAgendamento(QSqlDatabase db, int id)
{
    QSqlQuery q = ExecutarNomeado(
        db,
        QStringLiteral("SELECT A.DATA, A.HORA_INICIO, A.HORA_FIM, A.FUNCIONARIO_ID, A.CLIENTE_ID, "
                       "COALESCE(A.CLIENTE_NOME, C.NOME) AS CLIENTE_NOME, A.SERVICO, A.VALOR, A.STATUS, "
                       "A.OBSERVACAO, V.NOME AS FUNCIONARIO_NOME FROM AGENDAMENTO A LEFT JOIN CLIENTES C ON "
                       "C.ID = A.CLIENTE_ID LEFT JOIN VENDEDOR V ON V.ID = A.FUNCIONARIO_ID WHERE A.ID = :ID"),
        {{QStringLiteral("ID"), id}});
    if (!ProximaLinha(q))
        return std::nullopt;
    Agendamento a;
    a.id = id;
    a.data = DataDoValor(q.value(0));
    a.inicio = q.value(1).toTime();
    a.fim = q.value(2).toTime();
    a.funcionarioId = q.value(3).toInt();
    a.clienteId = q.value(4).toInt();
    a.clienteNome = q.value(5).isNull() ? QString() : q.value(5).toString();
    a.servico = q.value(6).isNull() ? QString() : q.value(6).toString();
    // A null price leaves valor empty, which keeps it apart from a price of zero.
    if (!q.value(7).isNull())
        a.valor = Dinheiro::DeVariant(q.value(7));
    a.status = q.value(8).isNull() ? Marcado : q.value(8).toInt();
    a.observacao = q.value(9).isNull() ? QString() : q.value(9).toString();
    a.funcionarioNome = q.value(10).isNull() ? QString() : q.value(10).toString();
    q.finish();
    return a;
}

// Pass 0 as ignorarId for a new appointment. No lock is taken here, so another terminal can book
// the time right after a false answer; GravarAgendamento therefore repeats the check in its own
// transaction.
bool ExisteConflito(QSqlDatabase db, const QDate& data, int funcionarioId, int ignorarId, const QTime& inicio,
                    const QTime& fim)
{
    return ValorNomeado(db, QString::fromLatin1(SqlConflito),
                        ParametrosConflito(data, funcionarioId, ignorarId, inicio, fim))
        .isValid();
}

QString TextoNaoEncontrado() { return QStringLiteral("O agendamento selecionado não foi encontrado."); }

ResultadoGravacao GravarAgendamento(QSqlDatabase db, const Agendamento& a)
{
    PoliticaEscrita politica = PoliticaJuntar(
        QStringLiteral("Outro terminal está gravando um agendamento deste profissional. Tente novamente."));
    politica.tentativas = 5;
    politica.pontoPausa = QStringLiteral("agenda.gravar");
    // The block works only from the appointment and its own locals, so it can run again after a
    // collision. The order is lock, check, write: a check made before the lock could miss an
    // appointment the other terminal is about to commit.
    return Escrever(db, politica, [&](ComandosEscrita& c) {
        c.Alterar(QString::fromLatin1(SqlTravarProfissional), {{QStringLiteral("ID"), a.funcionarioId}});
        // Passing a.id leaves the appointment itself out; without it, saving an edit with
        // unchanged hours would conflict with its own row.
        if (a.status != Cancelado
            && c.Valor(QString::fromLatin1(SqlConflito),
                       ParametrosConflito(a.data, a.funcionarioId, a.id, a.inicio, a.fim))
                   .isValid())
            return ResultadoGravacao::Conflito;
        // Trimmed before the cut, so outer spaces do not use up the 200 characters.
        const QString observacao = a.observacao.trimmed().left(200);
        QVariantMap p{
            {QStringLiteral("DATA"), a.data},
            {QStringLiteral("HORA_INICIO"), SemSegundos(a.inicio)},
            {QStringLiteral("HORA_FIM"), SemSegundos(a.fim)},
            {QStringLiteral("FUNCIONARIO_ID"), a.funcionarioId},
            {QStringLiteral("CLIENTE_ID"), a.clienteId >= 1 ? QVariant(a.clienteId) : InteiroNulo()},
            {QStringLiteral("CLIENTE_NOME"), a.clienteNome.trimmed()},
            {QStringLiteral("SERVICO"), a.servico.trimmed()},
            {QStringLiteral("VALOR"), a.valor ? a.valor->ParaVariant() : TextoNulo()},
            {QStringLiteral("STATUS"), a.status},
            {QStringLiteral("OBSERVACAO"), observacao.isEmpty() ? TextoNulo() : QVariant(observacao)},
        };
        if (a.id == 0) {
            c.Rodar(QString::fromLatin1(SqlInserir), p);
        } else {
            p.insert(QStringLiteral("ID"), a.id);
            // An UPDATE that finds no row is no SQL error, so the count of changed rows is what
            // reveals that the appointment is gone.
            if (c.Alterar(QString::fromLatin1(SqlAlterar), p) != 1)
                throw ErroSistema(TextoNaoEncontrado()
                                  + QStringLiteral(" Ele pode ter sido excluído em outro terminal."));
        }
        return ResultadoGravacao::Gravado;
    });
}

void ExcluirAgendamento(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        c.Alterar(QStringLiteral("DELETE FROM AGENDAMENTO WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}

} // namespace Agenda
