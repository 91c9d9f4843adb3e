#pragma once
#include <QSqlDatabase>

#include "core/banco.h"

// The number of the cash register that is open now: CAIXA of the newest
// CONTCAIXA row; 0 when there is no row or the value is empty or not above 0.
// Every reader of the cash state (the ribbon's guard, sales, expenses,
// current-account entries) asks here.
int CaixaAtual(QSqlDatabase db = Conexao());
