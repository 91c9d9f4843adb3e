#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QTime>

#include "core/base/dinheiro.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// "Agendamento": creates or edits one appointment. Opened only through
// ExecNova and ExecEditar, which answer whether it was saved.
class TfrmEditAgendamento : public QDialog
{
    Q_OBJECT
public:
    // A new appointment of the professional AFuncionarioID (VENDEDOR.ID, 0 =
    // none chosen) on AData at the time of AHora.
    static bool ExecNova(QSqlDatabase AConn, int AFuncionarioID, const QDate& AData, const QTime& AHora);
    // The stored appointment AID. FFID (the grid column's professional) is
    // not used: the professional comes from the stored row. Throws "O
    // agendamento selecionado não foi encontrado." when it is gone.
    static bool ExecEditar(QSqlDatabase AConn, int FFID, int AID);

    explicit TfrmEditAgendamento(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QDateEdit* dtpData;
    QTimeEdit* dtpInicio;
    QTimeEdit* dtpFim;
    QLabel* lblDuracao;
    QComboBox* cbFuncionario;
    QComboBox* cbStatus;
    QComboBox* cbCliente;
    QLineEdit* edServico;
    QLineEdit* edValor;
    QPlainTextEdit* memObservacao;
    QPushButton* btnCancelar;
    QPushButton* btnSalvar;

    int Id() const { return FID; }

    void AtualizarDuracao();
    void cbClienteExit();
    // The CLIENTES.ID of the chosen client when the typed text is its name; 0
    // for a free name.
    int IdDoCliente() const;
    void btnSalvarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static bool ExecutarEditor(QSqlDatabase AConn, int AID, int AFuncionarioID, const QDate& AData,
                               const QTime& AHora);
    void MontarTela();
    void PrepararConsultas(QSqlDatabase AConn);
    void IniciarNovo(int AFuncionarioID, const QDate& AData, const QTime& AHora);
    void CarregarRegistro();
    bool ValidarCampos(Dinheiro& valor, bool& temValor);
    void SalvarAgendamento();

    QSqlDatabase FConn;
    int FID = 0;
    bool FCarregando = false;
};
