#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/banco.h"
#include "core/dinheiro.h"
#include "core/relatorio/relatorio.h"
#include "operations/cupom42.h"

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

// "Reimpressão do Cupom de Venda": the page report of one sale's items
// (A4 portrait), opened by the cheque register.
class TFormReImpCupom : public FormRelatorio
{
public:
    explicit TFormReImpCupom(QSqlDatabase db = Conexao());
    // Reads the items of sale ANota in cash register ACaixa; a null date and
    // an empty client are taken from the first item. No item throws
    // "Nenhum item foi encontrado para o cupom selecionado.".
    void Configurar(int ACaixa, int ANota, const QDate& AData = {}, const QString& ACliente = {});
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return &FItens; }

private:
    QSqlDatabase FDb;
    DadosRelatorio FItens;
    int FCaixa = 0;
    int FNota = 0;
    QDate FData;
    QString FCliente;
    CabecalhoEmpresa FEmpresa;
};
