#pragma once
#include <QSqlDatabase>

#include "core/banco/banco.h"

// The rows a posted sale left, by sale number: titles (RECARQ), stock
// movements (ESTFIC), the sale (FATURA) and service lines (SERVICO).
struct ContagemVenda {
    int estoque = 0;
    int receber = 0;
    int fatura = 0;
    int servicos = 0;
    int Total() const { return estoque + receber + fatura + servicos; }
};

ContagemVenda ContarVenda(int venda, QSqlDatabase db = Conexao());

// Removes every row of the sale in one transaction, giving the sold
// quantities back to the products' stock. Refused while another operation
// runs on the connection; a sale that no longer has any row (another
// terminal reversed it meanwhile) is refused and nothing is written.
// Answers the rows removed.
ContagemVenda EstornarVenda(int venda, QSqlDatabase db = Conexao());
