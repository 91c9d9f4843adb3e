#pragma once
#include <QDate>
#include <QTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "core/banco/banco.h"

// The salon day tests start from, written with SQL as the program leaves
// its tables: the company, the cash register, payment forms, clients,
// professionals, products with stock, compositions, open tickets with their
// items and, for the payables, suppliers, write-off types, titles and their
// movements. Each call writes its rows at once on the connection given (the
// program's by default) and answers the builder, so a day is one chain:
//
//     DiaSalao().Padrao();
//     DiaSalao().Cliente(5, "MARIA DA SILVA").Profissional(3, "CARLA").Comanda(6, 5, 3).Item("001", "SHAMPOO", 1, "25.9");
//
// Every row takes its ID from its table's generator. Amounts and quantities
// are given as numbers or as texts with a dot ("25.9") and written exactly;
// a NULL QVariant writes NULL. Dates left out are today by the clock.
class DiaSalao
{
public:
    explicit DiaSalao(QSqlDatabase db = Conexao());

    // The typical day:
    //  - company SALAO BELEZA PURA, RUA DAS FLORES, 100, CAMPINAS - SP,
    //    CNPJ 12.345.678/0001-90, last sale 122;
    //  - cash register 7 open today with 0,00;
    //  - payment forms 01 DINHEIRO (settled), 02 CARTAO (card), 05 CONTA (open);
    //  - client 10 MARIA DA SILVA; professionals 3 ANA PAULA and 4 BRUNO COSTA;
    //  - products SH01 SHAMPOO NEUTRO 25,00 (stock 10), CORTE CORTE FEMININO
    //    80,00 (no stock kept), CR02 CREME 30,00 (stock 5);
    //  - composition 12 HIDRATACAO COMPLETA 120,00 of one CR02;
    //  - ticket 5 of client 10 and professional 3, 250,00: 2 x 25,00 SH01 by
    //    professional 4, composition 12 (*12) and CORTE by 3;
    //  - ticket 6 of client 10 and professional 4: one CR02 of 30,00 by 4.
    DiaSalao& Padrao();

    // The EMPRESA row: name and address (columns left out become NULL).
    DiaSalao& Empresa(const QVariant& nome, const QVariant& endereco = {}, const QVariant& cidade = {},
                      const QVariant& estado = {}, const QVariant& cnpj = {}, const QVariant& inscricaoEstadual = {});
    // The last sale number (EMPRESA.NUMERADOR).
    DiaSalao& Numerador(int ultimaVenda);

    // Cash register `numero` opened with `abertura` on `data`, as AbrirCaixa
    // leaves the tables: its CONTDATA row, and the CONTCAIXA control row
    // (made when there is none) on that number.
    DiaSalao& CaixaAberto(int numero, const QVariant& abertura = 0, const QDate& data = {});
    // The same, closed afterwards: the control row on 0, the number kept.
    DiaSalao& CaixaFechado(int numero, const QVariant& abertura = 0, const QDate& data = {});

    // A payment form: its code (CD), name and settlement (BX: "S" settled,
    // "C" card, "N" open).
    DiaSalao& FormaPagamento(int codigo, const QString& nome, const QString& baixa);
    DiaSalao& Cliente(int codigo, const QString& nome);
    DiaSalao& Profissional(int codigo, const QString& nome);
    // A product (TIPOPROD `tipo`); a NULL stock is a product whose stock is
    // not kept.
    DiaSalao& Produto(const QString& codigo, const QString& nome, const QVariant& valor, const QVariant& estoque = {},
                      const QVariant& tipo = {});
    // A composition, and a product of the last one.
    DiaSalao& Composicao(const QString& codigo, const QString& nome, const QVariant& valor);
    DiaSalao& ComProduto(const QString& produto, const QVariant& quantidade);

    // An open ticket (STATUS 0 unless given), as the counter opens it; the
    // items that follow go to it.
    DiaSalao& Comanda(int mesa, const QVariant& cliente = {}, const QVariant& profissional = {},
                      const QVariant& status = 0);
    // The items that follow go to ticket `mesa` (which may have no header).
    DiaSalao& NaComanda(int mesa);
    // An item of the current ticket (a composition's code starts with "*"),
    // by `profissional` (the ticket's professional when left out); the
    // ticket's total is summed again, as the counter does.
    DiaSalao& Item(const QString& codigo, const QString& nome, const QVariant& quantidade, const QVariant& valor,
                   const QVariant& profissional = {});

    // An appointment of the professional whose code is `profissional`, for a
    // client typed by name (AGENDAMENTO takes the professional's ID and its
    // own ID).
    DiaSalao& Agendamento(int profissional, const QDate& data, const QTime& inicio, const QTime& fim,
                          const QString& cliente, const QString& servico, int status = 0);

    // Payables.
    DiaSalao& Fornecedor(int codigo, const QString& nome, const QVariant& cnpj = {});
    DiaSalao& TipoBaixa(int codigo, const QString& nome);
    // A PAGARQ row (an invalid `baixa` is a title not written off).
    DiaSalao& TituloPagar(const QString& duplicata, const QVariant& fornecedor, const QVariant& nome, const QDate& emissao,
                          const QDate& vencimento, const QDate& baixa, const QVariant& valor, const QVariant& juros = 0,
                          const QVariant& tipo = {});
    // Receivables: a RECARQ row (an invalid `baixa` is an open title; a
    // sale's title carries its sale number in `nfiscal`).
    DiaSalao& TituloReceber(const QString& duplicata, const QVariant& cliente, const QVariant& nome, const QDate& emissao,
                            const QDate& vencimento, const QDate& baixa, const QVariant& valor,
                            const QVariant& nfiscal = {}, const QVariant& juros = {}, const QVariant& vendedor = {},
                            const QVariant& tipo = {});
    // A SERVICO line of sale `controle` with its TIPO (7: commission held).
    DiaSalao& Servico(int controle, int tipo, const QVariant& caixa, const QVariant& valor, const QVariant& profissional = {});
    // A PAGFIC row: a title's debt ("D"), payment ("C") or other movement.
    DiaSalao& MovimentoPagar(int fornecedor, const QString& duplicata, const QDate& data, const QString& dc,
                             const QVariant& valor, const QVariant& juros = {}, const QDate& vencimento = {});

private:
    // A row of `tabela` with its ID from the table's generator.
    void Inserir(const QString& tabela, const QVariantMap& colunas);
    void Caixa(int numero, const QVariant& abertura, const QDate& data, bool aberto);

    QSqlDatabase FDb;
    QString FComposicao;
    int FMesa = 0;
    QVariant FProfissional;
};
