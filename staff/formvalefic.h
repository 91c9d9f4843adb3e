#pragma once
#include <QDate>
#include <QDialog>

#include "core/relatorio/fichafinanceira.h"
#include "core/relatorio/relatorio.h"

class ModeloGrade;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// "Ficha financeira de funcionário": one professional's account movements of
// a period with the running balance, between the opening balance and the
// final one. A4 portrait.
class TFormValeFicQui : public FormFichaFinanceira
{
public:
    TFormValeFicQui();

protected:
    QList<ColunaRelatorio> ColunasMovimento(const DadosRelatorio* dados) const override;
};

// The professional's statement: the professional list on the left; on the
// right the balance at the start of the period, the period's debits and
// credits (VALES) and the balance at its end, and the report TFormValeFicQui.
class TFormValeFic : public QDialog
{
    Q_OBJECT
public:
    // Throws "A conexão principal do sistema não está disponível." without
    // the connection.
    explicit TFormValeFic(QWidget* parent = nullptr);
    ~TFormValeFic() override;

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlLista;
    QFrame* pnlFiltrosLista;
    QLineEdit* edPesquisa;
    QPushButton* btnAtualizarLista;
    QTableView* gridFuncionarios;
    QFrame* pnlListaRodape;
    QLabel* lblListaResumo;
    QFrame* pnlAcoes;
    QPushButton* btnAplicar;
    QPushButton* btnVisualizar; // "Imprimir", the default button: previews
    QPushButton* btnImprimir;   // hidden; Ctrl+P
    QFrame* pnlFuncionario;
    QLabel* lblFuncionario;
    QLabel* lblCodigo;
    QLabel* lblSaldoAtual;
    QFrame* pnlPeriodo;
    QDateEdit* dtInicial;
    QDateEdit* dtFinal;
    QFrame* pnlResumo;
    QLabel* lblSaldoInicial;
    QLabel* lblTotalDebitos;
    QLabel* lblTotalCreditos;
    QLabel* lblSaldoFinal;
    QLabel* lblMovimentosResumo;
    QTableView* gridMovimentos;
    QTimer* tmrPesquisa;

    int CodigoFuncionario() const { return FCodigoFuncionario; }
    bool ConsultaAtual() const { return FConsultaAtual; }
    Dinheiro SaldoInicial() const { return FSaldoInicial; }
    Dinheiro TotalDebitos() const { return FTotalDebitos; }
    Dinheiro TotalCreditos() const { return FTotalCreditos; }
    Dinheiro SaldoFinal() const { return FSaldoFinal; }
    const DadosRelatorio& Funcionarios() const;
    const DadosRelatorio& Movimentos() const;
    ModeloGrade* ModeloMovimentos() const { return FModeloMovimentos; }

    void CarregarFuncionarios();
    void SelecionarFuncionario();
    // Queries the period after the checks; answers whether it is current.
    bool CarregarFicha();
    // Preview (false) or direct print (true).
    void EmitirRelatorio(bool imprimir);
    void btnAplicarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool ValidarFiltros();
    void AtualizarResumo();
    void PeriodoAlterado();

    int FCodigoFuncionario = 0;
    bool FCarregandoLista = false;
    bool FConsultaAtual = false;
    bool FConsultado = false; // a query has run for the chosen professional
    Dinheiro FSaldoInicial;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldoFinal;
    CabecalhoEmpresa FEmpresa;
    ModeloGrade* FModeloFuncionarios = nullptr;
    ModeloGrade* FModeloMovimentos = nullptr;
};
