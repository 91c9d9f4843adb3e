#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "counter/cupom42.h"

// A past sale's receipt built again from the rows its posting left.

// The FATURA row the reprint starts from.
struct FaturaReimpressao {
    int nota = 0;
    int caixa = 0;
    int comanda = 0;
    int vendedor = 0;
    QDate data;
    Dinheiro valor;
    QString cliente;
};

// The receipt with the line "REIMPRESSAO": items from the sale's service
// lines (or, without them, its stock movements), payments from its titles.
Cupom42 CupomReimpressao(const FaturaReimpressao& venda, QSqlDatabase db = Conexao());
