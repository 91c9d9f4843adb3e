#pragma once
#include <QDate>
#include <QDialog>

#include "core/relatorio/fichafinanceira.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/relatorio/relatorio.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// "Ficha financeira de fornecedor": one supplier's movements of a period
// with the running balance, between the opening balance and the final one.
// A4 portrait.
class TFormFicPQui : public FormFichaFinanceira
{
public:
    TFormFicPQui();

protected:
    QList<ColunaRelatorio> ColunasMovimento(const DadosRelatorio* dados) const override;
};

// The supplier financial card: a supplier list on the left; on the right
// the chosen supplier's balance at the start of the period, the debts and
// payments of the period (movements of PAGFIC) and the balance at its end,
// and the report TFormFicPQui.
class TFormFicMovX : public QDialog
{
    Q_OBJECT
public:
    // Throws ErroSistema when the connection is missing.
    explicit TFormFicMovX(QWidget* parent = nullptr);
    ~TFormFicMovX() override;

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlLista;
    QFrame* pnlFiltrosLista;
    QLineEdit* edPesquisa;
    QPushButton* btnAtualizar;
    QTableView* gridFornecedores;
    QFrame* pnlListaRodape;
    QLabel* lblListaResumo;
    QFrame* pnlAcoes;
    QPushButton* btnAplicar;
    QPushButton* btnVisualizar; // default button
    QPushButton* btnImprimir;   // hidden; Ctrl+P
    QLabel* lblAtalhos;
    QFrame* pnlFornecedor;
    QLabel* lblFornecedor;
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

    int CodigoFornecedor() const { return FCodigoFornecedor; }
    bool ConsultaAtual() const { return FConsultaAtual; }
    Dinheiro SaldoInicial() const { return FSaldoInicial; }
    Dinheiro TotalDebitos() const { return FTotalDebitos; }
    Dinheiro TotalCreditos() const { return FTotalCreditos; }
    Dinheiro SaldoFinal() const { return FSaldoFinal; }
    const DadosRelatorio& Fornecedores() const { return FModeloFornecedores->Dados(); }
    const DadosRelatorio& Movimentos() const { return FModeloMovimentos->Dados(); }
    ModeloGrade* ModeloMovimentos() const { return FModeloMovimentos; }

    // Reloads the supplier list, keeping `manter` selected when it is still
    // listed (else the first row), and loads the selected supplier's card.
    void CarregarFornecedores(int manter);
    // The list's current row becomes the selected supplier; its card is loaded.
    void SelecionarFornecedor();
    // Loads the card of the period after the checks; answers whether it is current.
    bool CarregarFicha();
    // "Visualizar" (preview) or "Imprimir" (direct print).
    void EmitirRelatorio(bool imprimir);
    void btnAplicarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool ValidarFiltros();
    void AtualizarResumo();
    void LimparFicha();
    void PeriodoAlterado();
    void AjustarLarguraLista();

    int FCodigoFornecedor = 0;
    bool FCarregandoLista = false;
    bool FConsultaAtual = false;
    Dinheiro FSaldoInicial;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldoFinal;

    CabecalhoEmpresa FEmpresa;
    ModeloGrade* FModeloFornecedores = nullptr;
    ModeloGrade* FModeloMovimentos = nullptr;
    bool FAjustado = false;
};
