/*
 * Declares the dialog that records debits and credits of a professional and the receipt it prints
 * afterwards. The dialog keeps the chosen code, and its list, balance and movements follow from
 * it; the receipt holds its own rows and offers them to the report only once configured.
 */
#pragma once
#include <QDate>
#include <QDialog>

#include "core/relatorio/relatorio.h"

class ListaPesquisa;
class ModeloGrade;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

// "Comprovante de movimento": the one-page receipt of a recorded movement
// of a professional's account, for signing.
class TFormImpRec : public FormRelatorio
{
public:
    // Throws without a session or an open connection, because it reads the company data.
    TFormImpRec();

    // Must be called before the receipt is shown; ADebito false means credit.
    void Configurar(int AMovimentoID, int ACodigoFuncionario, const QString& AFuncionario, const QDate& AData,
                    const QString& AHistorico, const Dinheiro& AValor, bool ADebito);
    bool Configurado() const { return FConfigurado; }

    ModeloRelatorio Modelo() const override;
    // Null until Configurar has run. The rows belong to this object, so it must outlive their use.
    const DadosRelatorio* Dados() const override { return FConfigurado ? &FLinhas : nullptr; }

private:
    bool FConfigurado = false;
    CabecalhoEmpresa FEmpresa;
    QString FNumero;
    DadosRelatorio FLinhas;
};

// "Movimentos de funcionários": choose a professional, see the balance and
// the latest movements, record a debit or a credit.
class TFormDebCreFunc : public QDialog
{
    Q_OBJECT
public:
    // Throws "A conexão principal do sistema não está disponível." without
    // the connection.
    explicit TFormDebCreFunc(QWidget* parent = nullptr);
    ~TFormDebCreFunc() override;

    // The widgets are owned by their Qt parents and go with the dialog; do not delete them.
    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlLista;
    QFrame* pnlFiltros;
    QLineEdit* edPesquisa;
    QPushButton* btnAtualizar;
    QTableView* gridFuncionarios;
    QFrame* pnlListaRodape;
    QLabel* lblListaResumo;
    QLabel* lblFuncionario;
    QLabel* lblCodigo;
    QLabel* lblSaldo;
    QTableView* gridMovimentos;
    QFrame* pnlLancamento;
    QDateEdit* dtMovimento;
    QLineEdit* edHistorico;
    QLineEdit* edValor;
    QRadioButton* rbDebito;
    QRadioButton* rbCredito;
    QCheckBox* chkVisualizarRecibo;
    QLabel* lblAjuda;
    QFrame* pnlAcoes;
    QPushButton* btnLimpar;
    QPushButton* btnSalvar;
    QTimer* tmrPesquisa;

    int CodigoFuncionario() const { return FCodigoFuncionario; }
    const DadosRelatorio& Funcionarios() const;
    ModeloGrade* ModeloMovimentos() const { return FModeloMovimentos; }

    // Searches again with the current text, then refreshes the choice.
    void CarregarFuncionarios();
    void SelecionarFuncionario();
    void btnSalvarClick();
    void btnLimparClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Reloads balance and movements for the current code.
    void AtualizarFuncionario();
    void Registrar();

    // Zero while nobody is chosen, which blocks the entry.
    int FCodigoFuncionario = 0;
    ListaPesquisa* FLista = nullptr;
    ModeloGrade* FModeloMovimentos = nullptr;
};
