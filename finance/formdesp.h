#pragma once
#include <QDialog>

#include "finance/despesas.h"

class ModeloGrade;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;

// "Controle de despesas": the list and editor of the current cash register's
// expenses. The screen is browsing (grid active) or editing one entry (the
// two edits active); it leaves editing by saving or discarding. A failed
// save keeps the entry on screen, as typed, so the user can try again.
class TFormDesp : public QDialog
{
    Q_OBJECT
public:
    // Fails with "A conexao principal do sistema nao esta disponivel."
    // without a connection.
    explicit TFormDesp(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QLabel* lblAtalhos;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QSplitter* splitLista;
    QFrame* pnlLista;
    QFrame* pnlListaTopo;
    QLabel* lblCaixaAtual;
    QLabel* lblDataAtual;
    QTableView* gridDespesas;
    QFrame* pnlListaRodape;
    QLabel* lblResumoLista;
    QFrame* pnlEditor;
    QFrame* pnlAcoes;
    QPushButton* btnNovo;
    QPushButton* btnEditar;
    QPushButton* btnExcluir;
    QPushButton* btnSalvar;
    QFrame* pnlCampos;
    QLineEdit* edtHistorico;
    QLineEdit* edtValor;
    QFrame* pnlRodapeEditor;
    QLabel* lblModo;

    int CaixaAtual() const { return FCaixaAtual; }
    bool Editando() const { return FEditando; }
    ModeloGrade* Lista() const { return qDespesas; }
    // The ID of the entry being typed (0 when none).
    int IdPendente() const { return FPendente.id; }

    void btnNovoClick() { NovaDespesa(); }
    void btnEditarClick() { EditarDespesa(); }
    void btnExcluirClick() { ExcluirDespesa(); }
    void btnSalvarClick() { SalvarDespesa(); }
    void btnFecharClick();

    bool SalvarDespesa();
    bool ConfirmarPendencia();
    void NovaDespesa();
    void EditarDespesa();
    void ExcluirDespesa();
    void CarregarDespesas(int id = 0);

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    void LerCaixaAtual();
    void AtualizarResumoDespesas();
    void DefinirEdicao(bool editando);
    void AtualizarBotoesDespesa();
    void DescartarDespesa();
    void LimparDespesasZeradas();
    int IdSelecionado() const;
    bool TeclaDoFormulario(QKeyEvent* tecla);

    ModeloGrade* qDespesas = nullptr;
    int FCaixaAtual = 0;
    bool FEditando = false;
    bool FFechando = false;
    Despesas::Lancamento FPendente; // id 0: nothing pending
};

// "Relatorio de despesas": the filter screen of the expenses report over a
// range of cash register numbers.
class TFormRelDesp : public QDialog
{
    Q_OBJECT
public:
    explicit TFormRelDesp(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QLineEdit* Edit1;
    QPushButton* btnCaixaInicial;
    QLineEdit* Edit2;
    QPushButton* btnCaixaFinal;
    QLabel* lblStatus;
    QProgressBar* ProgressBar1;
    QFrame* pnlAcoes;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;

    // Read and normalise the fields: text that is not an integer becomes 0.
    int CaixaInicialFiltro();
    int CaixaFinalFiltro();
    void EmitirRelatorioDespesas();
    void MostrarStatus(const QString& texto);

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void EscolherCaixa(QLineEdit* campo);
};
