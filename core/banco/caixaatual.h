#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"

// The number of the cash register that is open now: CAIXA of the newest
// CONTCAIXA row; 0 when there is no row or the value is empty or not above 0.
// Every reader of the cash state (the ribbon's guard, sales, expenses,
// current-account entries) asks here.
int CaixaAtual(QSqlDatabase db = Conexao());

class BlocoEscrita;
class ComandosEscrita;

// Inside a write: the cash register open now, held for the rest of the
// transaction (its control row is touched, so a close by another terminal
// waits for this write, or this write fails as a conflict when the close
// came first). Throws ErroSistema(mensagemFechado) when none is open.
int SegurarCaixaAberto(ComandosEscrita& c, const QString& mensagemFechado);

// The same in two steps, for a write that holds the row later, in a block
// (core/banco/escrita.h): the register open now and its control row, read
// (ErroSistema(mensagemFechado) when none is open)...
struct CaixaAberto {
    int controle = 0; // CONTCAIXA.ID
    int caixa = 0;
};
CaixaAberto LerCaixaAberto(ComandosEscrita& c, const QString& mensagemFechado);
// ...then held by the block, which ends answering `falha` when that row no
// longer holds that open register (it was closed meanwhile).
void SegurarCaixaNoBloco(BlocoEscrita& b, const CaixaAberto& aberto, int falha);

// The cash registers that have stock movements, one row per number and
// movement date, newest numbers first, at most 200 rows; a search text that
// is an integer above 0 keeps only that number.
struct MovimentoCaixa {
    QDate Data;
    int Caixa = 0;
    int Total = 0; // movements of that number on that date
};
QList<MovimentoCaixa> CaixasComMovimento(const QString& pesquisa, QSqlDatabase db = Conexao());

// The titles (RECARQ R) that a cash register counts as its sales: all of
// them but a manual current-account credit (NOME ":" and the history,
// issued and settled in the same register), which is money received,
// counted once among the register's receipts and never as a sale as well.
// An SQL condition over the alias R, to be joined with AND; the closing
// coupon and the billing report read the sales through it, so they agree.
QString CondicaoTituloDeVenda();

// "0000007".
QString FormatarNumeroCaixa(int caixa);
