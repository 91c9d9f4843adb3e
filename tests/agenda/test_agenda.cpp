// The appointment book: the day grid (hour range, cells, colours,
// conflicts, summary, keys) and the appointment editor (checks in order,
// duration, free client names, overlaps, saving), driven as a user does,
// with the AGENDAMENTO rows they leave.
#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "agenda/agenda.h"
#include "agenda/frmagenda.h"
#include "agenda/frmeditagendamento.h"
#include "agenda/telasagenda.h"
#include "core/ui/modelograde.h"
#include "core/ui/telas.h"
#include "support/ambienteteste.h"
#include "support/apoiocadastro.h"
#include "support/apoioconsulta.h"
#include "support/diasalao.h"
#include "support/passosdialogos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

using ApoioCadastro::Clicar;
using ApoioCadastro::Digitar;
using ApoioConsulta::Linhas;

namespace {

// A Thursday. init sets the environment's clock to this day, so the date title and the "Hoje"
// button give the same result whenever the tests run.
const QDate Dia(2026, 12, 17);

// The fixtures are known by CODIGO while AGENDAMENTO refers to ID, so the tests look the ID up and
// do not assume its value.
int IdProfissional(int codigo) { return ValorUnico("SELECT ID FROM VENDEDOR WHERE CODIGO = ?", {codigo}).toInt(); }
int IdCliente(int codigo) { return ValorUnico("SELECT ID FROM CLIENTES WHERE CODIGO = ?", {codigo}).toInt(); }

// An appointment written as the editor leaves it.
int Agendar(const QDate& data, const QString& inicio, const QString& fim, int profissional, const QVariant& cliente,
            const QString& nome, const QString& servico, int status = 0)
{
    // Goes straight to the table, past the editor's checks, so a test can set up overlaps, an end
    // equal to the start or a status outside the list. An invalid `cliente` and a null `nome` are
    // stored as typed nulls; a name of blanks is stored as it is.
    Executar("INSERT INTO AGENDAMENTO (DATA, HORA_INICIO, HORA_FIM, FUNCIONARIO_ID, CLIENTE_ID, CLIENTE_NOME, SERVICO, "
             "STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {data, QTime::fromString(inicio, QStringLiteral("HH:mm")), QTime::fromString(fim, QStringLiteral("HH:mm")),
              profissional, cliente.isValid() ? cliente : InteiroNulo(), nome.isNull() ? TextoNulo() : QVariant(nome),
              servico, status});
    // The highest ID is taken as the row just written, which holds while nobody else inserts in
    // between.
    return ValorUnico("SELECT MAX(ID) FROM AGENDAMENTO").toInt();
}

// The rows of AGENDAMENTO as the editor writes them.
QStringList Agendamentos()
{
    // Ordered by ID, so rows compare in the order they were inserted. The fields come joined by
    // "|", with "null" for a null column.
    return Linhas(QStringLiteral("SELECT DATA, HORA_INICIO, HORA_FIM, FUNCIONARIO_ID, CLIENTE_ID, CLIENTE_NOME, "
                                 "SERVICO, VALOR, STATUS, OBSERVACAO FROM AGENDAMENTO ORDER BY ID"),
                  {}, ApoioConsulta::TextoComData);
}

// Times read back from the table carry seconds and milliseconds: "17:30" is expected as
// "17:30:00.000".
QString Hora(const char* texto) { return QString::fromLatin1(texto) + QStringLiteral(":00.000"); }

// A cell of the grid: text | background | text colour.
QString Celula(const TfrmAgenda& f, int linha, int coluna)
{
    // QColor::name gives lower case, hence toUpper. A free cell reads "|#FFFFFF|#1F2937", and the
    // text itself may contain " | " between client and service.
    const QModelIndex i = f.cdsAgenda->index(linha, coluna);
    return i.data().toString() + QLatin1Char('|') + i.data(Qt::BackgroundRole).value<QColor>().name().toUpper()
        + QLatin1Char('|') + i.data(Qt::ForegroundRole).value<QColor>().name().toUpper();
}

int LinhaDaHora(const TfrmAgenda& f, const QString& hora)
{
    // Looks for the row by its text because the first hour depends on the stored range. An hour
    // that is not on the grid gives -1, and so an invalid index.
    for (int r = 0; r < f.cdsAgenda->rowCount(); ++r)
        if (f.cdsAgenda->index(r, 0).data().toString() == hora)
            return r;
    return -1;
}

void Selecionar(TfrmAgenda& f, const QString& hora, int coluna)
{
    // Focus and current cell are both set, since the buttons and keys of the screen act on the
    // current cell.
    f.grdAgenda->setFocus();
    f.grdAgenda->setCurrentIndex(f.cdsAgenda->index(LinhaDaHora(f, hora), coluna));
}

// The editor, as the step that fills and saves it.
using Preencher = std::function<void(TfrmEditAgendamento&)>;
RegistroDialogos::Passo Editor(Preencher preencher)
{
    // Stands in for the user while the editor is open: checks the dialog's type, shows it, lets
    // `preencher` act and hands back the result the editor holds by then. `preencher` therefore
    // has to end with a save or a cancel. A dialog of another type is answered with Rejected.
    return [preencher](QDialog& d) {
        auto* e = PassosDialogos::Esperado<TfrmEditAgendamento>(d);
        if (!e)
            return int(QDialog::Rejected);
        // The editor is the window the user types in.
        PassosDialogos::Mostrar(*e);
        preencher(*e);
        const int r = e->result();
        e->hide();
        return r;
    };
}

void EscolherCombo(QComboBox* combo, const QString& texto)
{
    // A text that is not in the list gives index -1, which clears the choice; the checks that
    // follow would then show it.
    combo->setFocus();
    combo->setCurrentIndex(combo->findText(texto));
}

} // namespace

class TestAgenda : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest runs a test once for each row of the slot with the same name and "_data", with init
    // and cleanup around each row.
    void faixaHorario_data();
    void faixaHorario();
    void gradeDoDia();
    void teclasEDatas();
    void aplicarHorario();
    void aplicarHorarioSemEmpresa();
    void novoPelaGrade();
    void validacoes_data();
    void validacoes();
    void duracao_data();
    void duracao();
    void conflitos();
    void editarECancelar();
    void clienteLivreEStatusForaDaLista();
    void clienteSubstituidoAoEntrar_data();
    void clienteSubstituidoAoEntrar();
    void excluir();
    void excluidoEmOutroTerminal();
    void doisTerminaisMesmoHorario();
    void abertaPelaFaixa();
    void colunasDividemALargura();
    void colunasFicamNoLugar();

private:
    std::unique_ptr<AmbienteTeste> FAmbiente;
    // Points into FAmbiente, so it is valid only between init and cleanup.
    RegistroDialogos* FDialogos = nullptr;
    int FAna = 0;
    int FBruno = 0;
    int FMaria = 0;
};

// Runs once before the tests; abertaPelaFaixa relies on this registration.
void TestAgenda::initTestCase() { RegistrarTelasAgenda(); }

void TestAgenda::init()
{
    // Each test and each data row gets a new environment, so rows, settings and recorded dialogs
    // do not carry over.
    FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(Dia, QTime(9, 40)), QStringLiteral("GERENTE"));
    FDialogos = FAmbiente->Dialogos.get();
    // The data must be in place before the lookups below, which need professionals 3 and 4 and
    // client 10.
    DiaSalao().Padrao().Cliente(11, QStringLiteral("JULIA ROCHA"));
    FAna = IdProfissional(3);
    FBruno = IdProfissional(4);
    FMaria = IdCliente(10);
}

void TestAgenda::cleanup()
{
    // The hook is taken out even when a test has failed half way: the one set in
    // doisTerminaisMesmoHorario refers to that test's local variables, which no longer exist here.
    DefinirPausaEscrita(QStringLiteral("agenda.gravar"), {});
    FAmbiente.reset();
}

void TestAgenda::faixaHorario_data()
{
    // An invalid QVariant in the first two columns stands for a null in EMPRESA.
    QTest::addColumn<QVariant>("scc1");
    QTest::addColumn<QVariant>("scc2");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<int>("linhas");
    // Both ends have a row of their own: ten hours of two half hours each, plus one, make 21.
    QTest::newRow("vazios: 08 a 18") << QVariant() << QVariant() << "08:00" << "18:00" << 21;
    // A start of 23 would leave no room for an hour after it, so it is brought back to 22; 22:00,
    // 22:30 and 23:00 are the three rows.
    QTest::newRow("inicio 23") << QVariant(23) << QVariant(23) << "22:00" << "23:00" << 3;
    // An end of 5 before a start of 8 is replaced by one hour after the start, again three rows.
    QTest::newRow("fim antes do inicio") << QVariant(8) << QVariant(5) << "08:00" << "09:00" << 3;
    // A valid pair is used as stored: 13 hours give 2 x 13 + 1 = 27 rows.
    QTest::newRow("guardada") << QVariant(7) << QVariant(20) << "07:00" << "20:00" << 27;
}

void TestAgenda::faixaHorario()
{
    QFETCH(QVariant, scc1);
    QFETCH(QVariant, scc2);
    QFETCH(QString, primeira);
    QFETCH(QString, ultima);
    QFETCH(int, linhas);
    // Written before the form is created, because the form reads the range as it opens.
    Executar("UPDATE EMPRESA SET SCC1 = ?, SCC2 = ?", {scc1.isValid() ? scc1 : InteiroNulo(), scc2.isValid() ? scc2 : InteiroNulo()});
    TfrmAgenda f;
    QCOMPARE(f.cdsAgenda->rowCount(), linhas);
    QCOMPARE(f.cdsAgenda->index(0, 0).data().toString(), primeira);
    QCOMPARE(f.cdsAgenda->index(linhas - 1, 0).data().toString(), ultima);
    QCOMPARE(f.cbHoraInicial->currentText(), primeira);
    QCOMPARE(f.cbHoraFinal->currentText(), ultima);
    // The boxes offer the whole day whatever the range in effect, so an index in them is the hour
    // itself; aplicarHorario uses this.
    QCOMPARE(f.cbHoraInicial->count(), 24);
}

void TestAgenda::gradeDoDia()
{
    // A professional without a name still gets a column, under the general title "PROFISSIONAL".
    DiaSalao().Profissional(9, QString());
    // Ten rows, nine of them on this day. The summary counts all nine, including the cancelled one
    // and the one at 20:00 that the grid from 08:00 to 18:00 has no row for.
    Agendar(Dia, "09:15", "09:45", FAna, FMaria, QStringLiteral("MARIA DA SILVA"), QStringLiteral("Corte"));
    Agendar(Dia, "10:00", "10:30", FAna, QVariant(), QStringLiteral("Paula (sem cadastro)"), QString());
    // The first of these three covers 11:00 and 11:30; the other two both start at 11:30, so all
    // three meet in that one cell.
    Agendar(Dia, "11:00", "12:00", FBruno, QVariant(), QStringLiteral("Carla"), QStringLiteral("Escova"));
    Agendar(Dia, "11:30", "12:00", FBruno, QVariant(), QStringLiteral("Dora"), QStringLiteral("Manicure"));
    Agendar(Dia, "11:30", "11:45", FBruno, QVariant(), QStringLiteral("Eva"), QString());
    // No name is stored here, so the one shown has to come from the registered client.
    Agendar(Dia, "14:00", "15:00", FAna, FMaria, QString(), QStringLiteral("Coloração"), Agenda::Cancelado);
    // Covers two fallbacks at once: an end equal to the start, and a name made of blanks with no
    // registered client.
    Agendar(Dia, "16:00", "16:00", FAna, QVariant(), QStringLiteral("  "), QStringLiteral("Hidratação"), Agenda::Concluido);
    Agendar(Dia, "17:00", "17:30", FBruno, QVariant(), QStringLiteral("Fernanda"), QString(), Agenda::EmAtendimento);
    Agendar(Dia, "20:00", "21:00", FBruno, QVariant(), QStringLiteral("Fora do horário"), QString());
    Agendar(Dia.addDays(1), "09:00", "10:00", FAna, QVariant(), QStringLiteral("Amanhã"), QString());

    // Created after the rows, so they are read on opening without any further action.
    TfrmAgenda f;
    QCOMPARE(f.windowTitle(), QStringLiteral("Agenda de Serviços"));
    // Professionals by code: 3 ANA PAULA, 4 BRUNO COSTA, 9 without a name.
    QCOMPARE(f.cdsAgenda->columnCount(), 4);
    QStringList titulos;
    for (int c = 0; c < 4; ++c)
        titulos << f.cdsAgenda->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"HORÁRIO", "ANA PAULA", "BRUNO COSTA", "PROFISSIONAL"}));
    QCOMPARE(f.lblDataSelecionada->text(), QStringLiteral("QUINTA-FEIRA, 17 DE DEZEMBRO DE 2026"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("9 agendamento(s) • 1 conflito(s) de horário"));
    QCOMPARE(f.TotalConflitos(), 1);

    // The row is looked up at each call, so the helper also works after the grid has been read
    // again for another day.
    const auto cel = [&](const char* hora, int coluna) { return Celula(f, LinhaDaHora(f, QString::fromLatin1(hora)), coluna); };
    // 09:15 to 09:45 fills the 09:00 and 09:30 rows; 10:00 to 10:30 only 10:00.
    QCOMPARE(cel("08:30", 1), QStringLiteral("|#FFFFFF|#1F2937"));
    QCOMPARE(cel("09:00", 1), QStringLiteral("MARIA DA SILVA | Corte|#DBEAFE|#1F2937"));
    QCOMPARE(cel("09:30", 1), QStringLiteral("MARIA DA SILVA | Corte|#DBEAFE|#1F2937"));
    QCOMPARE(cel("10:00", 1), QStringLiteral("Paula (sem cadastro)|#DBEAFE|#1F2937"));
    QCOMPARE(cel("10:30", 1), QStringLiteral("|#FFFFFF|#1F2937"));
    // Three at 11:30 for Bruno: one conflict, the first one's text kept.
    QCOMPARE(cel("11:00", 2), QStringLiteral("Carla | Escova|#DBEAFE|#1F2937"));
    QCOMPARE(cel("11:30", 2), QStringLiteral("Carla | Escova  [CONFLITO]|#FEE2E2|#1F2937"));
    QCOMPARE(cel("12:00", 2), QStringLiteral("|#FFFFFF|#1F2937"));
    // Cancelled: the registered client's name, grey text.
    QCOMPARE(cel("14:00", 1), QStringLiteral("MARIA DA SILVA | Coloração|#F1F5F9|#64748B"));
    QCOMPARE(cel("14:30", 1), QStringLiteral("MARIA DA SILVA | Coloração|#F1F5F9|#64748B"));
    // An end not after the start fills the first 30 minutes; no name.
    QCOMPARE(cel("16:00", 1), QStringLiteral("Cliente não informado | Hidratação|#DCFCE7|#1F2937"));
    QCOMPARE(cel("16:30", 1), QStringLiteral("|#FFFFFF|#1F2937"));
    QCOMPARE(cel("17:00", 2), QStringLiteral("Fernanda|#FEF3C7|#1F2937"));
    // The hour column alternates from its first row.
    QCOMPARE(Celula(f, 0, 0), QStringLiteral("08:00|#F8FAFC|#1F2937"));
    QCOMPARE(Celula(f, 1, 0), QStringLiteral("08:30|#FFFFFF|#1F2937"));
    // Nothing of the appointment outside the range, nor of the next day.
    for (int r = 0; r < f.cdsAgenda->rowCount(); ++r)
        for (int c = 1; c < 4; ++c)
            QVERIFY(!f.cdsAgenda->index(r, c).data().toString().contains(QStringLiteral("Fora")));

    // The next day, through the calendar.
    f.calData->setSelectedDate(Dia.addDays(1));
    // Changing the date in the calendar is enough to read the new day; no button is pressed.
    QCOMPARE(f.lblResumo->text(), QStringLiteral("1 agendamento(s) • sem conflitos"));
    QCOMPARE(cel("09:30", 1), QStringLiteral("Amanhã|#DBEAFE|#1F2937"));
    f.calData->setSelectedDate(Dia.addDays(2));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("Nenhum agendamento nesta data."));
    // Neither opening the screen nor changing days may bring up a dialog.
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestAgenda::teclasEDatas()
{
    TfrmAgenda f;
    PassosDialogos::Mostrar(f);
    // Moves away from today first, so the row inserted next belongs to a day the screen is not
    // showing.
    f.calData->setSelectedDate(Dia.addDays(3));
    Agendar(Dia, "09:00", "09:30", FAna, QVariant(), QStringLiteral("Nova"), QString());
    // "Hoje" goes back to today and reads again.
    Clicar(f.btnHoje);
    QCOMPARE(f.calData->selectedDate(), Dia);
    // The count proves that the day was read again: the row was written after the form had opened.
    QCOMPARE(f.lblResumo->text(), QStringLiteral("1 agendamento(s) • sem conflitos"));
    // A professional registered later shows after F5 only.
    DiaSalao().Profissional(5, QStringLiteral("CARLA"));
    Clicar(f.btnHoje);
    // Still the hour column and two professionals: "Hoje" reads the appointments again but not the
    // list of professionals.
    QCOMPARE(f.cdsAgenda->columnCount(), 3);
    QTest::keyClick(f.grdAgenda, Qt::Key_F5);
    // F5 reads the professionals too, which adds the third one's column.
    QCOMPARE(f.cdsAgenda->columnCount(), 4);
    // Esc closes.
    QTest::keyClick(f.grdAgenda, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestAgenda::aplicarHorario()
{
    TfrmAgenda f;
    PassosDialogos::Mostrar(f);
    // Start not before the end: refused, nothing stored.
    f.cbHoraInicial->setCurrentIndex(12);
    // An index is an hour here, so both boxes say 12:00. Equal hours are refused like reversed
    // ones, and the nulls in EMPRESA stay.
    f.cbHoraFinal->setCurrentIndex(12);
    Clicar(f.btnAplicarHorario);
    QCOMPARE(FDialogos->Textos(), QStringList{"O horário final deve ser posterior ao horário inicial."});
    QCOMPARE(Linhas(QStringLiteral("SELECT SCC1, SCC2 FROM EMPRESA")), QStringList{"null|null"});
    FDialogos->Limpar();
    f.cbHoraInicial->setCurrentIndex(7);
    f.cbHoraFinal->setCurrentIndex(19);
    Clicar(f.btnAplicarHorario);
    QVERIFY(FDialogos->Registros().isEmpty());
    QCOMPARE(Linhas(QStringLiteral("SELECT SCC1, SCC2 FROM EMPRESA")), QStringList{"7|19"});
    // From 7 to 19 there are 12 hours, so 2 x 12 + 1 = 25 rows; the grid is rebuilt at once,
    // without opening the screen again.
    QCOMPARE(f.cdsAgenda->rowCount(), 25);
    QCOMPARE(f.cdsAgenda->index(0, 0).data().toString(), QStringLiteral("07:00"));
    // Another terminal opening the screen reads the stored range.
    TfrmAgenda outra;
    // A second form has nothing in common with the first but the database, so this shows that the
    // range was really stored.
    QCOMPARE(outra.cdsAgenda->index(outra.cdsAgenda->rowCount() - 1, 0).data().toString(), QStringLiteral("19:00"));
}

void TestAgenda::aplicarHorarioSemEmpresa()
{
    // The range is kept in the EMPRESA row; without one there is nowhere to store it.
    Executar("DELETE FROM EMPRESA");
    TfrmAgenda f;
    f.cbHoraInicial->setCurrentIndex(6);
    f.cbHoraFinal->setCurrentIndex(22);
    Clicar(f.btnAplicarHorario);
    QCOMPARE(FDialogos->Registros().size(), 1);
    QVERIFY(FDialogos->Textos().first().contains(QStringLiteral("faixa de atendimento não pode ser salva")));
    // The grid shows the range that is in effect, not the one typed.
    QCOMPARE(f.cbHoraInicial->currentIndex(), 8);
    QCOMPARE(f.cbHoraFinal->currentIndex(), 18);
    QCOMPARE(f.cdsAgenda->rowCount(), 21);
    // The refusal must not create a company row as a side effect.
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM EMPRESA").toInt(), 0);
}

void TestAgenda::novoPelaGrade()
{
    TfrmAgenda f;
    // Not shown: the editor is the window the user types in.
    Selecionar(f, QStringLiteral("17:30"), 2);
    // The step is queued before the click, because the editor opens and closes inside that click.
    // By the time Clicar returns, the step has already run.
    FDialogos->Depois(Editor([](TfrmEditAgendamento& e) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Novo agendamento"));
        QCOMPARE(e.lblSubtitulo->text(), QStringLiteral("Informe os dados do atendimento"));
        // Day, start and professional come from the calendar and the selected cell; the end is
        // proposed half an hour after the start.
        QCOMPARE(e.dtpData->date(), Dia);
        QCOMPARE(e.dtpInicio->time(), QTime(17, 30));
        QCOMPARE(e.dtpFim->time(), QTime(18, 0));
        QCOMPARE(e.lblDuracao->text(), QStringLiteral("30 minutos"));
        QCOMPARE(e.cbFuncionario->currentText(), QStringLiteral("BRUNO COSTA"));
        QCOMPARE(e.cbStatus->currentText(), QStringLiteral("Marcado"));
        // The client typed in another case is the registered one on leaving.
        Digitar(e.cbCliente->lineEdit(), QStringLiteral("maria da silva"));
        // Leaving the box is what triggers the match with the registered clients, so the focus has
        // to move before the name is compared.
        e.edServico->setFocus();
        QCOMPARE(e.cbCliente->currentText(), QStringLiteral("MARIA DA SILVA"));
        // The blanks around the service are dropped on saving: the row below holds "Escova".
        Digitar(e.edServico, QStringLiteral("  Escova  "));
        // The currency sign and the thousands point are accepted and the comma is the decimal
        // mark, so 1250.75 is stored.
        Digitar(e.edValor, QStringLiteral("R$ 1.250,75"));
        Digitar(e.memObservacao, QStringLiteral("Trazer o cartao"));
        Clicar(e.btnSalvar);
    }));
    Clicar(f.btnNovo);
    // The editor itself is recorded as a dialog, so one record means that no message came up.
    QCOMPARE(FDialogos->Registros().size(), 1);
    // The client's ID is stored next to the name, which shows that the name typed in lower case
    // was tied to the registered client.
    QCOMPARE(Agendamentos(),
             QStringList{QStringLiteral("17/12/2026|%1|%2|%3|%4|MARIA DA SILVA|Escova|1250.75|0|Trazer o cartao")
                             .arg(Hora("17:30"), Hora("18:00"))
                             .arg(FBruno)
                             .arg(FMaria)});
    // Saved: the grid reads again.
    QCOMPARE(Celula(f, LinhaDaHora(f, QStringLiteral("17:30")), 2), QStringLiteral("MARIA DA SILVA | Escova|#DBEAFE|#1F2937"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("1 agendamento(s) • sem conflitos"));

    // From the hour column: no professional chosen; cancelling writes nothing.
    Selecionar(f, QStringLiteral("09:00"), 0);
    FDialogos->Depois(Editor([](TfrmEditAgendamento& e) {
        // The hour column belongs to no professional, so the box opens without a choice.
        QCOMPARE(e.cbFuncionario->currentIndex(), -1);
        Clicar(e.btnCancelar);
    }));
    QTest::keyClick(f.grdAgenda, Qt::Key_Insert);
    // Still the one row saved above: the cancelled editor has added none.
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 1);
    // A double click on the hour column does nothing.
    FDialogos->Limpar();
    f.AbrirCelula();
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestAgenda::validacoes_data()
{
    QTest::addColumn<QString>("profissional");
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // Object name of the field that should hold the focus after the refusal.
    QTest::addColumn<QString>("foco");
    // The rows fix the order of the checks: professional, client, end time, value. The first three
    // also carry faults that are checked later, such as the value "x", and still only the first
    // message may appear.
    QTest::newRow("sem profissional") << "" << "" << "10:00" << "x" << "Selecione o profissional responsável pelo atendimento." << "cbFuncionario";
    QTest::newRow("sem cliente") << "ANA PAULA" << "   " << "09:00" << "x" << "Informe ou selecione o cliente." << "cbCliente";
    QTest::newRow("fim antes") << "ANA PAULA" << "Lia" << "09:00" << "x" << "O horário final deve ser posterior ao horário inicial." << "dtpFim";
    // Two points and no comma are refused, although "R$ 1.250,75" is accepted in novoPelaGrade.
    QTest::newRow("valor invalido") << "ANA PAULA" << "Lia" << "10:00" << "1.250.000" << "Informe um valor válido. Exemplo: 45,00." << "edValor";
    // A negative number is readable, so it gets a message of its own and not the one for an
    // invalid value.
    QTest::newRow("valor negativo") << "ANA PAULA" << "Lia" << "10:00" << "-5" << "O valor do serviço não pode ser negativo." << "edValor";
}

void TestAgenda::validacoes()
{
    QFETCH(QString, profissional);
    QFETCH(QString, cliente);
    QFETCH(QString, fim);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    // Filled in by the step and compared after the editor has closed. A comparison that fails
    // inside the lambda leaves only the lambda, not the test.
    QString focado;
    FDialogos->Depois(Editor([&](TfrmEditAgendamento& e) {
        // An empty text means that the box is left as it opened, without a choice, since ExecNova
        // is given 0 for the professional.
        if (!profissional.isEmpty())
            EscolherCombo(e.cbFuncionario, profissional);
        Digitar(e.cbCliente->lineEdit(), cliente);
        e.dtpFim->setTime(QTime::fromString(fim, QStringLiteral("HH:mm")));
        Digitar(e.edValor, valor);
        Clicar(e.btnSalvar);
        QWidget* w = e.focusWidget();
        focado = w ? w->objectName() : QString();
        // The client box is an editable combo; a focus on the line edit inside it counts as a
        // focus on the box.
        if (w && w->parentWidget() == e.cbCliente)
            focado = QStringLiteral("cbCliente");
        // A refusal must leave the editor open. The cancel that follows closes it, so that
        // ExecNova can return.
        QVERIFY(e.result() != QDialog::Accepted);
        Clicar(e.btnCancelar);
    }));
    // The editor starts at 09:00, so the rows with an end of 09:00 describe an appointment of no
    // length.
    QVERIFY(!TfrmEditAgendamento::ExecNova(Conexao(), 0, Dia, QTime(9, 0)));
    // The first record is the editor itself; mid(1) leaves the messages that came up over it.
    QCOMPARE(FDialogos->Textos().mid(1), QStringList{mensagem});
    QCOMPARE(focado, foco);
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 0);
}

void TestAgenda::duracao_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("texto");
    // Under an hour the text is in minutes, whole hours have a form of their own, and otherwise
    // the minutes take two digits: 65 minutes read "1h05". An end equal to the start has no
    // duration.
    QTest::newRow("30") << "17:30" << "18:00" << "30 minutos";
    QTest::newRow("1h30") << "09:00" << "10:30" << "1h30";
    QTest::newRow("2h") << "09:00" << "11:00" << "2 hora(s)";
    QTest::newRow("1h05") << "09:00" << "10:05" << "1h05";
    QTest::newRow("invalido") << "10:00" << "10:00" << "Horário final inválido";
}

void TestAgenda::duracao()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, texto);
    QString lido;
    FDialogos->Depois(Editor([&](TfrmEditAgendamento& e) {
        e.dtpInicio->setTime(QTime::fromString(inicio, QStringLiteral("HH:mm")));
        e.dtpFim->setTime(QTime::fromString(fim, QStringLiteral("HH:mm")));
        // Read before any save: the label follows the two times as they change.
        lido = e.lblDuracao->text();
        Clicar(e.btnCancelar);
    }));
    // Opened at 08:00, a start that no row uses, so the text compared comes from the times set in
    // the step.
    TfrmEditAgendamento::ExecNova(Conexao(), FAna, Dia, QTime(8, 0));
    QCOMPARE(lido, texto);
}

void TestAgenda::conflitos()
{
    Agendar(Dia, "10:00", "11:00", FAna, QVariant(), QStringLiteral("Lia"), QString());
    // Opens a new appointment for Ana, fills it in, tries to save and returns whether it was
    // stored. The inner step copies its values, and cancels after a refusal so that ExecNova
    // returns.
    const auto salvar = [&](const char* inicio, const char* fim, int status) {
        FDialogos->Depois(Editor([=](TfrmEditAgendamento& e) {
            e.dtpInicio->setTime(QTime::fromString(QString::fromLatin1(inicio), QStringLiteral("HH:mm")));
            e.dtpFim->setTime(QTime::fromString(QString::fromLatin1(fim), QStringLiteral("HH:mm")));
            // The status is used as an index into the list, so the list has to keep the order of
            // the status values.
            e.cbStatus->setCurrentIndex(status);
            Digitar(e.cbCliente->lineEdit(), QStringLiteral("Nina"));
            Clicar(e.btnSalvar);
            if (e.result() != QDialog::Accepted)
                Clicar(e.btnCancelar);
        }));
        // The midnight start is only a placeholder, as the step sets both times.
        return TfrmEditAgendamento::ExecNova(Conexao(), FAna, Dia, QTime(0, 0));
    };
    // Overlapping: refused with the warning, nothing written.
    QVERIFY(!salvar("10:30", "11:30", Agenda::Marcado));
    QCOMPARE(FDialogos->Textos().mid(1),
             QStringList{"Este profissional já possui outro agendamento nesse intervalo. Escolha outro horário ou outro "
                         "profissional."});
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 1);
    // Touching ranges do not conflict; a cancelled one never does.
    QVERIFY(salvar("11:00", "11:30", Agenda::Marcado));
    // The other side: this one ends at 10:00, just as the existing one starts.
    QVERIFY(salvar("09:30", "10:00", Agenda::Marcado));
    // Lies wholly inside the active appointment and is still accepted, because it is saved as
    // cancelled.
    QVERIFY(salvar("10:15", "10:45", Agenda::Cancelado));
    // Over a cancelled one: saved.
    Executar("UPDATE AGENDAMENTO SET STATUS = 3 WHERE HORA_INICIO = ?", {QTime(10, 0)});
    // Both rows that overlap 10:00 to 10:30 are cancelled by now, so the time is free again.
    QVERIFY(salvar("10:00", "10:30", Agenda::EmAtendimento));
    // Another professional at the same time: saved.
    QVERIFY(!Agenda::ExisteConflito(Conexao(), Dia, FBruno, 0, QTime(10, 0), QTime(11, 0)));
    // Ana's new 10:00 to 10:30 is the active one that makes this true; the question is put
    // straight to the function, without the editor.
    QVERIFY(Agenda::ExisteConflito(Conexao(), Dia, FAna, 0, QTime(10, 0), QTime(11, 0)));
    // The first row and the four that were accepted; the refused one has left nothing behind.
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 5);
}

void TestAgenda::editarECancelar()
{
    const int id = Agendar(Dia, "09:00", "09:30", FAna, FMaria, QStringLiteral("MARIA DA SILVA"), QStringLiteral("Corte"));
    // Agendar does not set the value and the note, so they are added here for the editor to load.
    Executar("UPDATE AGENDAMENTO SET VALOR = 45.5, OBSERVACAO = 'Obs' WHERE ID = ?", {id});
    TfrmAgenda f;
    PassosDialogos::Mostrar(f);
    Selecionar(f, QStringLiteral("09:00"), 1);
    // Moved to Bruno at 15:00 to 16:30.
    FDialogos->Depois(Editor([&](TfrmEditAgendamento& e) {
        QCOMPARE(e.windowTitle(), QStringLiteral("Editar agendamento"));
        QCOMPARE(e.lblSubtitulo->text(), QStringLiteral("Atualize os dados do atendimento"));
        QCOMPARE(e.cbFuncionario->currentText(), QStringLiteral("ANA PAULA"));
        QCOMPARE(e.cbCliente->currentText(), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(e.edServico->text(), QStringLiteral("Corte"));
        // The stored 45.5 is shown with a decimal comma and two places.
        QCOMPARE(e.edValor->text(), QStringLiteral("45,50"));
        QCOMPARE(e.memObservacao->toPlainText(), QStringLiteral("Obs"));
        EscolherCombo(e.cbFuncionario, QStringLiteral("BRUNO COSTA"));
        e.dtpInicio->setTime(QTime(15, 0));
        e.dtpFim->setTime(QTime(16, 30));
        QCOMPARE(e.lblDuracao->text(), QStringLiteral("1h30"));
        // Emptied fields are stored differently: value and note become null, while the service
        // becomes an empty text, seen as "||" in the row below.
        Digitar(e.edValor, QString());
        Digitar(e.memObservacao, QString());
        Digitar(e.edServico, QString());
        Clicar(e.btnSalvar);
    }));
    // Opens the appointment of the current cell, chosen above.
    f.AbrirCelula();
    // Still a single row, so the appointment was changed in place and not written a second time.
    QCOMPARE(Agendamentos(), QStringList{QStringLiteral("17/12/2026|%1|%2|%3|%4|MARIA DA SILVA||null|0|null")
                                             .arg(Hora("15:00"), Hora("16:30"))
                                             .arg(FBruno)
                                             .arg(FMaria)});
    // 15:00 to 16:30 fills the rows 15:00, 15:30 and 16:00; the last of them is checked here.
    QCOMPARE(Celula(f, LinhaDaHora(f, QStringLiteral("16:00")), 2), QStringLiteral("MARIA DA SILVA|#DBEAFE|#1F2937"));
    // The old place has to be free again after the move.
    QCOMPARE(Celula(f, LinhaDaHora(f, QStringLiteral("09:00")), 1), QStringLiteral("|#FFFFFF|#1F2937"));
    // Cancelled.
    Selecionar(f, QStringLiteral("15:30"), 2);
    // The 15:30 cell is in the middle of the appointment and opens it just like its first one.
    FDialogos->Depois(Editor([](TfrmEditAgendamento& e) {
        e.cbStatus->setCurrentIndex(Agenda::Cancelado);
        // Ctrl+Return saves from within a field, without the button.
        QTest::keyClick(e.edServico, Qt::Key_Return, Qt::ControlModifier);
    }));
    f.AbrirCelula();
    // The row is kept with status 3: cancelling does not delete, and the grid goes on showing it
    // in grey.
    QCOMPARE(ValorUnico("SELECT STATUS FROM AGENDAMENTO").toInt(), 3);
    QCOMPARE(Celula(f, LinhaDaHora(f, QStringLiteral("15:30")), 2), QStringLiteral("MARIA DA SILVA|#F1F5F9|#64748B"));
}

void TestAgenda::clienteLivreEStatusForaDaLista()
{
    // A free name, a status outside the list and a professional no longer
    // registered.
    const int id = Agendar(Dia, "09:00", "09:30", 999, QVariant(), QStringLiteral("Cliente Avulsa"), QString(), 7);
    FDialogos->Depois(Editor([](TfrmEditAgendamento& e) {
        QCOMPARE(e.cbCliente->currentIndex(), -1);
        QCOMPARE(e.cbCliente->currentText(), QStringLiteral("Cliente Avulsa"));
        // The unknown status 7 is shown as the first entry of the list, and saving then stores 0.
        QCOMPARE(e.cbStatus->currentText(), QStringLiteral("Marcado"));
        QCOMPARE(e.cbFuncionario->currentIndex(), -1);
        // Saved twice in the same editor: the first try is refused for want of a professional, the
        // second succeeds once one is chosen.
        Clicar(e.btnSalvar);
        EscolherCombo(e.cbFuncionario, QStringLiteral("ANA PAULA"));
        Clicar(e.btnSalvar);
    }));
    QVERIFY(TfrmEditAgendamento::ExecEditar(Conexao(), 0, id));
    // Exactly one message, from the first try.
    QCOMPARE(FDialogos->Textos().mid(1), QStringList{"Selecione o profissional responsável pelo atendimento."});
    // A name that is no registered client keeps its text and leaves CLIENTE_ID null.
    QCOMPARE(Linhas(QStringLiteral("SELECT FUNCIONARIO_ID, CLIENTE_ID, CLIENTE_NOME, STATUS FROM AGENDAMENTO")),
             QStringList{QStringLiteral("%1|null|Cliente Avulsa|0").arg(FAna)});
}

void TestAgenda::clienteSubstituidoAoEntrar_data()
{
    // How the user enters the client box of an opened appointment ("abrir":
    // the editor opens with the focus in it), and how the new name comes.
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<bool>("colar");
    // Typing and pasting are tried separately because they reach the box in different ways; both
    // must replace the whole name.
    QTest::newRow("clique, digitado") << QStringLiteral("clique") << false;
    QTest::newRow("clique, colado") << QStringLiteral("clique") << true;
    QTest::newRow("clique no meio, digitado") << QStringLiteral("meio") << false;
    QTest::newRow("tab, digitado") << QStringLiteral("tab") << false;
    QTest::newRow("tab, colado") << QStringLiteral("tab") << true;
    QTest::newRow("ao abrir, colado") << QStringLiteral("abrir") << true;
}

// The name entered into the client box replaces the one it showed.
void TestAgenda::clienteSubstituidoAoEntrar()
{
    QFETCH(QString, entrada);
    QFETCH(bool, colar);
    const int id = Agendar(Dia, "09:00", "09:30", FAna, QVariant(), QStringLiteral("ANA CLARA MENDES"), QString());
    const QString novo = QStringLiteral("DÉBORA NUNES");
    FDialogos->Depois(Editor([&](TfrmEditAgendamento& e) {
        QLineEdit* texto = e.cbCliente->lineEdit();
        QCOMPARE(texto->text(), QStringLiteral("ANA CLARA MENDES"));
        if (entrada == QLatin1String("clique") || entrada == QLatin1String("meio")) {
            // The focus is moved away first, so that the click really enters the box.
            e.edServico->setFocus();
            const QRect r = texto->rect();
            // "clique" lands 4 pixels from the right edge, "meio" just after "ANA CL", inside the
            // name. There an ordinary line edit would put the cursor in the middle and mix the old
            // and new names.
            const int x = entrada == QLatin1String("clique")
                ? r.right() - 4
                : texto->fontMetrics().horizontalAdvance(QStringLiteral("ANA CL")) + 4;
            QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, r.center().y()));
        } else if (entrada == QLatin1String("tab")) {
            // Relies on the client box coming right after the status box in the tab order.
            e.cbStatus->setFocus();
            QTest::keyClick(e.cbStatus, Qt::Key_Tab);
        }
        // In an editable combo the line edit passes its focus on to the combo, so the combo is
        // asked. In the "abrir" rows nothing was done before this, so it also proves where the
        // editor's first focus is.
        QVERIFY(e.cbCliente->hasFocus());
        if (colar) {
            QApplication::clipboard()->setText(novo);
            QTest::keyClick(e.cbCliente, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(e.cbCliente, novo);
        }
        // Equality with the new name alone shows that nothing of the old one was left before or
        // after it.
        QCOMPARE(e.cbCliente->currentText(), novo);
        Clicar(e.btnSalvar);
    }));
    QVERIFY(TfrmEditAgendamento::ExecEditar(Conexao(), FAna, id));
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE_ID, CLIENTE_NOME FROM AGENDAMENTO")),
             QStringList{QStringLiteral("null|DÉBORA NUNES")});
}

void TestAgenda::excluir()
{
    // Two rows for the same professional and time, so that their cell is in conflict.
    Agendar(Dia, "11:00", "11:30", FAna, QVariant(), QStringLiteral("Primeira"), QString());
    Agendar(Dia, "11:00", "11:30", FAna, QVariant(), QStringLiteral("Segunda"), QString());
    TfrmAgenda f;
    PassosDialogos::Mostrar(f);
    // An empty cell: nothing to delete.
    Selecionar(f, QStringLiteral("08:00"), 1);
    QTest::keyClick(f.grdAgenda, Qt::Key_Delete);
    // On an empty cell the notice comes in place of the question, so nothing can be deleted by
    // mistake.
    QCOMPARE(FDialogos->Textos(), QStringList{"Selecione um agendamento para excluir."});
    FDialogos->Limpar();
    // "Não" keeps it.
    Selecionar(f, QStringLiteral("11:00"), 1);
    // Closing the question with reject is the answer "Não".
    FDialogos->Depois([](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    Clicar(f.btnExcluir);
    QCOMPARE(FDialogos->Registros().first().classe, QStringLiteral("TFormMensagem"));
    QCOMPARE(FDialogos->Registros().first().titulo, QStringLiteral("ATENÇÃO"));
    QCOMPARE(FDialogos->Textos(), QStringList{"Deseja excluir este agendamento?"});
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 2);
    // "Sim" on a conflict cell deletes the one shown; the other shows then.
    Selecionar(f, QStringLiteral("11:00"), 1);
    // No step is queued here, so the question gets the answer the dialog register gives by
    // default, and the deletion goes ahead.
    QTest::keyClick(f.grdAgenda, Qt::Key_Delete);
    // The cell showed the first of the two rows, and that is the one deleted.
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE_NOME FROM AGENDAMENTO")), QStringList{"Segunda"});
    // With one row left the conflict mark and its colour are gone.
    QCOMPARE(Celula(f, LinhaDaHora(f, QStringLiteral("11:00")), 1), QStringLiteral("Segunda|#DBEAFE|#1F2937"));
    QCOMPARE(f.lblResumo->text(), QStringLiteral("1 agendamento(s) • sem conflitos"));
}

void TestAgenda::excluidoEmOutroTerminal()
{
    const int id = Agendar(Dia, "09:00", "09:30", FAna, QVariant(), QStringLiteral("Lia"), QString());
    bool aberto = false;
    FDialogos->Depois(Editor([&](TfrmEditAgendamento& e) {
        // Deleted through a second connection while the editor is open, after it has loaded the
        // appointment.
        Executar(FAmbiente->Terminal(QStringLiteral("outro")), "DELETE FROM AGENDAMENTO WHERE ID = ?", {id});
        Digitar(e.edServico, QStringLiteral("Corte"));
        Clicar(e.btnSalvar);
        // Read before the cancel: the failed save must leave the editor open, with what the user
        // typed.
        aberto = e.result() != QDialog::Accepted;
        Clicar(e.btnCancelar);
    }));
    // False because of the cancel; the failed save alone does not close the editor.
    QVERIFY(!TfrmEditAgendamento::ExecEditar(Conexao(), FAna, id));
    QVERIFY(aberto);
    // Record 0 is the editor, record 1 the error shown over it.
    QCOMPARE(FDialogos->Registros().at(1).classe, QStringLiteral("QMessageBox"));
    QCOMPARE(FDialogos->Textos().at(1),
             QStringLiteral("Não foi possível salvar o agendamento.\nO agendamento selecionado não foi encontrado. Ele "
                            "pode ter sido excluído em outro terminal."));
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 0);
    // Opening it from a grid that still shows it: the error, no dialog.
    FDialogos->Limpar();
    // The row is looked for before the editor is shown, so the caller gets an exception and the
    // list of dialogs stays empty.
    QVERIFY_THROWS_EXCEPTION(ErroSistema, TfrmEditAgendamento::ExecEditar(Conexao(), FAna, id));
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestAgenda::doisTerminaisMesmoHorario()
{
    // While this terminal saves, another books the same professional at an
    // overlapping time and commits first: only that one is stored and this
    // one is told why.
    QSqlDatabase outro = FAmbiente->Terminal(QStringLiteral("outro"));
    // The callback runs in the middle of this terminal's save. The other booking is not there when
    // the editor opens, so only a check made during the save can find it.
    DefinirPausaEscrita(QStringLiteral("agenda.gravar"), [&](const QSqlDatabase&) {
        Agenda::Agendamento b;
        b.data = Dia;
        b.inicio = QTime(10, 0);
        b.fim = QTime(11, 0);
        b.funcionarioId = FAna;
        b.clienteNome = QStringLiteral("Outro terminal");
        // The other terminal must be able to finish its write at this point, without waiting for
        // the save that is paused.
        QCOMPARE(Agenda::GravarAgendamento(outro, b), Agenda::ResultadoGravacao::Gravado);
    });
    FDialogos->Depois(Editor([](TfrmEditAgendamento& e) {
        Digitar(e.cbCliente->lineEdit(), QStringLiteral("Este terminal"));
        // 10:15 to 10:45 lies wholly inside the other terminal's 10:00 to 11:00.
        e.dtpFim->setTime(QTime(10, 45));
        Clicar(e.btnSalvar);
        if (e.result() != QDialog::Accepted)
            Clicar(e.btnCancelar);
    }));
    QVERIFY(!TfrmEditAgendamento::ExecNova(Conexao(), FAna, Dia, QTime(10, 15)));
    // The same message as for an ordinary conflict; the user need not know that it arose during
    // the save.
    QCOMPARE(FDialogos->Textos().mid(1),
             QStringList{"Este profissional já possui outro agendamento nesse intervalo. Escolha outro horário ou outro "
                         "profissional."});
    QCOMPARE(Linhas(QStringLiteral("SELECT CLIENTE_NOME FROM AGENDAMENTO")), QStringList{"Outro terminal"});
}

void TestAgenda::abertaPelaFaixa()
{
    QVERIFY(TelaRegistrada(QStringLiteral("TfrmAgenda")));
    // Without the connection the screen does not open.
    FAmbiente->Banco.reset();
    try {
        TfrmAgenda f;
        // Reached only if the constructor has not thrown.
        QFAIL("opened without a connection");
    } catch (const ErroSistema& e) {
        QCOMPARE(e.Mensagem(), QStringLiteral("A conexão principal do sistema não está disponível."));
    }
}

namespace {

// The room the widest text of a grid column takes (its title included).
int Precisa(const TfrmAgenda& f, int coluna)
{
    // The title is measured with the header's font and the cells with the grid's, as the two may
    // differ; the widest one plus the cell margin is the result.
    int maior = f.grdAgenda->horizontalHeader()->fontMetrics().horizontalAdvance(
        f.cdsAgenda->headerData(coluna, Qt::Horizontal).toString());
    for (int linha = 0; linha < f.cdsAgenda->rowCount(); ++linha)
        maior = qMax(maior, f.grdAgenda->fontMetrics().horizontalAdvance(f.cdsAgenda->index(linha, coluna).data().toString()));
    return maior + MargemCelula;
}

// The hour column is as wide as its times; the professionals' columns are
// all of one width (a pixel apart at most), the grid's width shared among
// them, never below the designed 220 pixels (the grid then scrolls
// sideways).
void ConferirColunas(const TfrmAgenda& f)
{
    // A failed check returns from this helper only, so the calling test goes on after it.
    QTableView* g = f.grdAgenda;
    const int colunas = f.cdsAgenda->columnCount();
    QVERIFY2(qAbs(g->columnWidth(0) - Precisa(f, 0)) <= 1, "coluna de horário");
    // The extreme start values make the first professional's column set both the smallest and the
    // largest width.
    int total = g->columnWidth(0), menor = INT_MAX, maior = 0;
    for (int c = 1; c < colunas; ++c) {
        total += g->columnWidth(c);
        menor = qMin(menor, g->columnWidth(c));
        maior = qMax(maior, g->columnWidth(c));
    }
    // A width that does not divide evenly leaves odd pixels: 701 for two columns gives 350 and
    // 351.
    QVERIFY2(maior - menor <= 1, qPrintable(QStringLiteral("de %1 a %2").arg(menor).arg(maior)));
    QVERIFY(menor >= 220);
    // Two outcomes are allowed: the columns fill the grid exactly, or they are wider than it and
    // each has the minimum width. Six professionals, for example, need 6 x 220 = 1320 pixels
    // besides the hour column.
    if (total != g->viewport()->width())
        QVERIFY2(total > g->viewport()->width() && maior == 220,
                 qPrintable(QStringLiteral("colunas somam %1 em %2").arg(total).arg(g->viewport()->width())));
}

// Where each column of the grid stands on the screen: x | width.
QStringList Colunas(const TfrmAgenda& f)
{
    QStringList r;
    // The position counts from the visible left edge, so a sideways scroll shows up here as well
    // as a change of width.
    for (int c = 0; c < f.cdsAgenda->columnCount(); ++c)
        r << QStringLiteral("%1|%2").arg(f.grdAgenda->columnViewportPosition(c)).arg(f.grdAgenda->columnWidth(c));
    return r;
}

} // namespace

void TestAgenda::colunasDividemALargura()
{
    // A text far wider than 220 pixels, in one column only: it must not draw width away from the
    // other.
    Agendar(Dia, "09:00", "10:00", FAna, QVariant(), QStringLiteral("PATRICIA GOMES DE ALBUQUERQUE FIGUEIREDO"),
            QStringLiteral("ESCOVA MODELADA COM HIDRATACAO PROFUNDA"));
    TfrmAgenda f;
    PassosDialogos::Mostrar(f);
    // Two professionals, one busy with a long text: one width for both.
    QCOMPARE(f.cdsAgenda->columnCount(), 3);
    ConferirColunas(f);

    // Six, one of them with a long name: still one width, the name cut in
    // its title.
    DiaSalao().Profissional(5, QStringLiteral("MARIA EDUARDA OLIVEIRA SANTOS"));
    // Codes 6 to 8 and the one above make four new professionals; with the two standard ones and
    // the hour column there are seven columns.
    for (int codigo = 6; codigo <= 8; ++codigo)
        DiaSalao().Profissional(codigo, QStringLiteral("EVA %1").arg(codigo));
    // F5 is needed because the professionals are not read again otherwise.
    QTest::keyClick(f.grdAgenda, Qt::Key_F5);
    QCOMPARE(f.cdsAgenda->columnCount(), 7);
    ConferirColunas(f);
    QVERIFY(FDialogos->Registros().isEmpty());
}

void TestAgenda::colunasFicamNoLugar()
{
    TfrmAgenda f;
    PassosDialogos::Mostrar(f);
    QCOMPARE(f.cdsAgenda->columnCount(), 3);
    // The afternoon in view, as a user scrolls to it.
    f.grdAgenda->verticalScrollBar()->setValue(f.grdAgenda->verticalScrollBar()->maximum());
    // Taken after scrolling and before any save, as the state that each save must preserve.
    const QStringList antes = Colunas(f);
    const auto ponto = [&](const char* hora, int coluna) {
        return f.grdAgenda->visualRect(f.cdsAgenda->index(LinhaDaHora(f, QString::fromLatin1(hora)), coluna)).center();
    };
    // The spots of Bruno's 16:00 and of Ana's 16:30, taken before any save.
    const QPoint bruno = ponto("16:00", 2);
    const QPoint ana = ponto("16:30", 1);
    // Both points must be in view, or the clicks would not reach their cells.
    QVERIFY(f.grdAgenda->viewport()->rect().contains(bruno) && f.grdAgenda->viewport()->rect().contains(ana));

    // Each double click opens a new appointment of the professional and half
    // hour under it; each is saved with long texts.
    struct Caso {
        QPoint ponto;
        QString profissional;
        QTime inicio;
        QString cliente;
    };
    // The empty client in the last case marks it as the one that finds an appointment already
    // there.
    const QList<Caso> casos{
        {bruno, QStringLiteral("BRUNO COSTA"), QTime(16, 0), QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA")},
        {ana, QStringLiteral("ANA PAULA"), QTime(16, 30), QStringLiteral("JOSEFINA CAROLINA DE ALBUQUERQUE LIMA")},
        {bruno, QStringLiteral("BRUNO COSTA"), QTime(16, 0), QString()},
    };
    for (const Caso& caso : casos) {
        bool aberto = false;
        FDialogos->Depois(Editor([&](TfrmEditAgendamento& e) {
            // Set inside the step: if no editor opened, none of its checks would run, and only
            // this flag would show it.
            aberto = true;
            // Professional and time prove which cell the double click has hit.
            QCOMPARE(e.cbFuncionario->currentText(), caso.profissional);
            QCOMPARE(e.dtpInicio->time(), caso.inicio);
            if (caso.cliente.isEmpty()) {
                // Bruno's 16:00 holds the first one now: it opens.
                QCOMPARE(e.windowTitle(), QStringLiteral("Editar agendamento"));
                Clicar(e.btnCancelar);
                return;
            }
            QCOMPARE(e.windowTitle(), QStringLiteral("Novo agendamento"));
            Digitar(e.cbCliente->lineEdit(), caso.cliente);
            Digitar(e.edServico, QStringLiteral("ESCOVA PROGRESSIVA COM HIDRATACAO E CORTE EM CAMADAS"));
            Clicar(e.btnSalvar);
        }));
        // A double click: press and release, then the double click.
        QTest::mouseClick(f.grdAgenda->viewport(), Qt::LeftButton, {}, caso.ponto);
        QTest::mouseDClick(f.grdAgenda->viewport(), Qt::LeftButton, {}, caso.ponto);
        QVERIFY(aberto);
        // Checked after each round, so a shift is tied to the save that caused it.
        QCOMPARE(Colunas(f), antes);
    }
    // Two saved and one cancelled.
    QCOMPARE(ValorUnico("SELECT COUNT(*) FROM AGENDAMENTO").toInt(), 2);
    // The model keeps the whole text, however little of it the column can show.
    QCOMPARE(Celula(f, LinhaDaHora(f, QStringLiteral("16:00")), 2),
             QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA | ESCOVA PROGRESSIVA COM HIDRATACAO E CORTE EM CAMADAS"
                            "|#DBEAFE|#1F2937"));
}

// Supplies main with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAgenda)
#include "test_agenda.moc"
