#pragma once
#include <QDate>
#include <QDialog>

#include "core/relatorio/relatorio.h"

class ModeloGrade;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "FICHA DE MOVIMENTAÇÃO": one product's ledger rows of a period with the
// running balance, from the balance before the period. A4 portrait.
class TFormFicQui : public FormRelatorio
{
public:
    TFormFicQui();

    // Keeps the rows (not owned, never changed) and the texts and totals.
    // Throws ErroSistema "A consulta de movimentos não está aberta." for
    // missing or closed rows.
    void Configurar(const DadosRelatorio* AMov, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidade, const QString& ADocumento, const QString& AProduto, const QString& ACodigo,
                    const QDate& AInicio, const QDate& AFim, const Dinheiro& ASaldoInicial, const Dinheiro& AEntradas,
                    const Dinheiro& ASaidas);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FMov; }

private:
    const DadosRelatorio* FMov = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FProduto;
    QString FPeriodo;
    Dinheiro FSaldoInicial;
    Dinheiro FEntradas;
    Dinheiro FSaidas;
};

// The totals of a product's card: the balance before the period and the
// entries and exits inside it, from the ledger alone.
struct ResumoFicha {
    Dinheiro saldoInicial;
    Dinheiro entradas;
    Dinheiro saidas;
    Dinheiro SaldoFinal() const { return saldoInicial + entradas - saidas; }
};
// The card's rows (DATA, NFISCAL, HISTORICO, ENTRADA, SAIDA, by date and
// entry; rows without a date take no part) and totals of a product code and
// period: the period's entries and exits added up from those rows, the
// opening balance summed from the rows before the period.
void LerFichaEstoque(QSqlDatabase db, const QString& codigo, const QDate& inicio, const QDate& fim, DadosRelatorio& rows,
                     ResumoFicha& resumo);

// "Ficha de movimentação": the stock card of one product over a period.
class TFormFicMov2 : public QDialog
{
    Q_OBJECT
public:
    // Throws ErroSistema "A conexão principal não está disponível." without
    // the connection.
    explicit TFormFicMov2(QWidget* parent = nullptr);

    // The product and composition lookup (answers whether something was
    // chosen, then in ItemSelecionado). Tests may put another in place.
    static std::function<bool(QWidget* pai)> BuscaProduto;

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlFiltros = nullptr;
    QLineEdit* edCodigo = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QLabel* lblProduto = nullptr;
    QDateEdit* dtInicial = nullptr;
    QDateEdit* dtFinal = nullptr;
    QPushButton* btnConsultar = nullptr;
    QTableView* gridMovimentos = nullptr;
    QLabel* lblResumo = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnVisualizar = nullptr;

    int ProdutoID() const { return FProdutoID; }
    bool Consultado() const { return FConsultado; }
    const ResumoFicha& Resumo() const { return FResumo; }
    ::ModeloGrade* Modelo() const { return FModelo; }

    // Runs the query after the filter checks; answers whether it ran.
    bool Consultar();
    // The report of the card (queries first when stale); nullptr after a
    // refusal, which was shown.
    std::unique_ptr<TFormFicQui> CriarRelatorio();

public Q_SLOTS:
    void btnConsultarClick();
    void btnPesquisarClick();
    void btnVisualizarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Locates the typed code; throws ErroSistema "Produto não localizado.".
    void LocalizarProduto();
    bool ValidarFiltros();
    void FiltroAlterado();
    void Status(const QString& texto, bool erro = false);

    int FProdutoID = 0;
    QString FProdutoCodigo;
    QString FProdutoNome;
    bool FConsultado = false;
    ResumoFicha FResumo;
    ::ModeloGrade* FModelo = nullptr;
};
