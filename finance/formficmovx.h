#pragma once
#include "core/relatorio/fichafinanceira.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/relatorio/relatorio.h"
#include "core/relatorio/telafichaperiodo.h"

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
// and the report TFormFicPQui. A period without movements is not printed.
class TFormFicMovX : public TelaFichaPeriodo
{
    Q_OBJECT
public:
    // Throws ErroSistema when the connection is missing.
    explicit TFormFicMovX(QWidget* parent = nullptr);

    // The supplier's names of the list's refresh button and grid and of the
    // chosen supplier's panel and name.
    QPushButton* const btnAtualizar = btnAtualizarLista;
    QTableView* const gridFornecedores = gridLista;
    QFrame* const pnlFornecedor = pnlTitular;
    QLabel* const lblFornecedor = lblTitular;

    int CodigoFornecedor() const { return Codigo(); }
    const DadosRelatorio& Fornecedores() const { return Lista(); }
};
