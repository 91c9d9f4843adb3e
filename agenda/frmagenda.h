#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QTime>

#include "agenda/agenda.h"

class QCalendarWidget;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

// The cells of the appointment grid: the hour column, then one column per
// professional. Background and text colours come with the cells
// (Qt::BackgroundRole, Qt::ForegroundRole); the delegate paints them.
class ModeloAgenda : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloAgenda(QObject* parent = nullptr);

    // New professionals' columns (the structure).
    void DefinirProfissionais(const QList<Agenda::ProfissionalAgenda>& profissionais);
    // New slot rows and cells.
    void DefinirLinhas(const QVector<int>& minutos, const QList<Agenda::ItemDia>& itens);

    const Agenda::GradeDia& Grade() const { return FGrade; }
    // The professional (VENDEDOR.ID) of a grid column; 0 for the hour column.
    int ProfissionalDaColuna(int coluna) const;
    QTime HoraDaLinha(int linha) const;
    const Agenda::CelulaAgenda* Celula(int linha, int coluna) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Agenda::GradeDia FGrade;
};

// "Agenda de Serviços": the appointments of one day, one row per half hour
// of the salon's hours and one column per professional. Creates, opens and
// deletes appointments; creating and editing go through the editor.
class TfrmAgenda : public QDialog
{
    Q_OBJECT
public:
    // Throws "A conexão principal do sistema não está disponível." without
    // the connection.
    explicit TfrmAgenda(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlSidebar;
    QCalendarWidget* calData;
    QFrame* pnlHorario;
    QComboBox* cbHoraInicial;
    QComboBox* cbHoraFinal;
    QPushButton* btnAplicarHorario;
    QFrame* pnlActions;
    QPushButton* btnNovo;
    QPushButton* btnExcluir;
    QPushButton* btnAtualizar;
    QPushButton* btnHoje;
    QLabel* lblDataSelecionada;
    QTableView* grdAgenda;
    ModeloAgenda* cdsAgenda;
    QFrame* pnlFooter;
    QLabel* lblResumo;
    QLabel* lblAtalhos;

    int TotalAgendamentos() const { return FTotalAgendamentos; }
    int TotalConflitos() const { return FTotalConflitos; }

    void RecarregarAgenda(bool reconstruir);
    void NovoAgendamento();
    void ExcluirAgendamento();
    void AbrirCelula();
    void btnAplicarHorarioClick();
    void btnHojeClick();
    // The suggested start of a new appointment.
    QTime HoraSugerida() const;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct CelulaSelecionada {
        bool profissional = false;
        int funcionarioId = 0;
        int agendamentoId = 0;
        QTime hora;
    };
    void MontarTela();
    void CarregarFaixaHorario();
    Agenda::FaixaHorario FaixaEscolhida() const;
    CelulaSelecionada LerCelulaSelecionada() const;
    bool TeclaDoFormulario(QKeyEvent* tecla);

    bool FCarregando = false;
    bool FEstruturaPronta = false;
    int FTotalAgendamentos = 0;
    int FTotalConflitos = 0;
};
