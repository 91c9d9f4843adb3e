#pragma once
#include "core/relatorio/fichafinanceira.h"
#include "core/relatorio/relatorio.h"
#include "core/relatorio/telafichaperiodo.h"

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
// credits (VALES) and the balance at its end, and the report
// TFormValeFicQui, which also prints a period without movements.
class TFormValeFic : public TelaFichaPeriodo
{
    Q_OBJECT
public:
    // Throws "A conexão principal do sistema não está disponível." without
    // the connection.
    explicit TFormValeFic(QWidget* parent = nullptr);

    // The professional's names of the list's grid and of the chosen
    // professional's panel and name.
    QTableView* const gridFuncionarios = gridLista;
    QFrame* const pnlFuncionario = pnlTitular;
    QLabel* const lblFuncionario = lblTitular;

    int CodigoFuncionario() const { return Codigo(); }
    const DadosRelatorio& Funcionarios() const { return Lista(); }
};
