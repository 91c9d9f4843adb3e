#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "counter/cupom42.h"

// The closing coupon of one cash register: what it sold, what it took in
// per payment form and its final balance. Only reads.

struct ItemFechamento {
    int documento = 0;  // sale number
    QString codigo;     // product code
    QString produto;    // product name (or the movement's history)
    Dinheiro quantidade;
    Dinheiro unitario;
    Dinheiro total;
};

struct PagamentoFechamento {
    QString forma; // payment-form name
    Dinheiro valor;
};

struct EmpresaFechamento {
    QString empresa, endereco, cidade, estado, cnpj, ie;
};

struct Fechamento {
    int caixa = 0;
    EmpresaFechamento empresa;
    QList<ItemFechamento> itens;
    QList<PagamentoFechamento> pagamentos;
    Dinheiro totalVendas;  // titles issued in this register (manual credits left out)
    Dinheiro recebimentos; // titles settled in this register
    Dinheiro abertura;     // the opening float
    Dinheiro descontos;    // discount lines (printed, not subtracted)
    Dinheiro despesas;     // the register's expenses
    Dinheiro totalItens;   // the items' total
    QDate dataCaixa;       // the register's date, today when it has none

    // vendas + recebimentos + abertura - despesas
    Dinheiro SaldoFinal() const { return totalVendas + recebimentos + abertura - despesas; }
};

// Every cash-register number ever opened, and the control row's current one
// (0 while none is open), highest first.
QList<int> CaixasFechamento(QSqlDatabase db = Conexao());

// Reads everything the coupon of `caixa` prints.
Fechamento LerFechamento(int caixa, QSqlDatabase db = Conexao());

// The 42-column coupon; `emitido` is the "Emitido em" moment.
Cupom42 CupomFechamento(const Fechamento& f, const QDateTime& emitido);
