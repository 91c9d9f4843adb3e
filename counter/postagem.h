#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/banco/escrita.h"
#include "counter/cupom42.h"

// The posting of a sale: one open service ticket (CABMESA with its MESA
// items) becomes, in one transaction, the sale row (FATURA), one receivable
// title per paying row (RECARQ), one service line per item (SERVICO), a
// stock movement (ESTFIC) with the product's stock lowered for every product
// item, and the ticket is deleted. The sale number is EMPRESA.NUMERADOR + 1,
// written back in the same transaction.
//
// Several terminals may post at once. Inside its transaction the posting
// first takes the sale number, then holds the current cash register's
// control row and the ticket's header, and reads the ticket again: a ticket
// paid or deleted on another terminal, a ticket whose items changed since
// the payment screen read it, and a cash register closed in the meantime are
// refused, and nothing is written. An update conflict with another terminal
// (two sales taking a number at the same moment) rolls the attempt back and
// runs the whole posting again, up to TentativasPostagem times and for at
// most LimiteTempoReexecucaoMs (core/banco/escrita.h), so a cashier behind
// busy terminals hears of it after a few seconds at most.
//
// The posting is one write of the runner (core/banco/escrita.h); its steps below
// take the write's statements, so that other writes of sales can reuse them.

constexpr int TentativasPostagem = 1000;

// Messages of the posting.
extern const QString MensagemComandaInvalida;      // "Comanda invalida para fechamento."
extern const QString MensagemAtendimentoNaoLocalizado; // "Atendimento nao localizado para pagamento."
extern const QString MensagemValorInferior;        // "Valor informado inferior ao total da conta."
extern const QString MensagemCaixaFechadoVenda;    // "O caixa esta fechado. Abra o caixa antes de fechar a venda."
extern const QString MensagemAtendimentoJaFechado; // the ticket was paid or deleted on another terminal
extern const QString MensagemItensAlterados;       // the ticket's items changed on another terminal
extern const QString MensagemAtendimentoSemItens;  // a ticket without items
extern const QString MensagemOutraOperacao;        // a transaction is already running on the connection
extern const QString MensagemConcorrencia;         // conflicts went on past the last attempt
extern const QString MensagemEmpresaAusente;       // no company row to number the sale
extern const QString MensagemTaxaInvalida;         // an administration fee above 100%
extern const QString MensagemTrocoDinheiro;        // change that no cash row (form 01) can give

// An open ticket as the payment screen reads it.
struct AtendimentoPagamento {
    int mesa = 0;
    int cliente = 0;   // CABMESA.CLIENTE
    int vendedor = 0;  // CABMESA.VENDEDOR, the ticket's professional
    Dinheiro total;    // the items' sum, or the header's VALOR when the sum is not above 0
};

// Reads the ticket: "SELECT FIRST 1 MESA,CLIENTE,VENDEDOR,COALESCE(VALOR,0)
// VALOR FROM CABMESA WHERE MESA=:MESA" and the items' sum. Fails with
// MensagemComandaInvalida (number not above 0) or
// MensagemAtendimentoNaoLocalizado.
AtendimentoPagamento CarregarAtendimentoPagamento(int mesa, QSqlDatabase db = Conexao());

// The sale's client: the name of CLIENTES for the code, or "CONSUMIDOR" when
// the code is not registered.
QString NomeClienteVenda(int codigo, QSqlDatabase db = Conexao());

// The payment forms as the payment rows list them: "NN NOME" ordered by CD,
// or "01 DINHEIRO", "02 CARTAO", "03 OUTROS" when FORMAPAGA is empty.
QStringList FormasPagamentoVenda(QSqlDatabase db = Conexao());

// The payment screen's amount rule: every "R$" (any case) removed, trimmed,
// every point dropped as a thousands separator, the comma the decimal sign;
// a text that does not convert reads 0. "1.250,00" -> 1250; "12.5" -> 125.
Dinheiro LerValorPagamento(const QString& texto);

// The payment-form code of a row: its first two characters as an integer,
// 0 when they are not one.
int CodigoFormaPagamento(const QString& forma);

// The title code of a sale's receivable: "01-000123".
QString DuplicataVenda(int formaPagamento, int venda);

// The cash form, the drawer's: the only payment form that gives change
// (the program never lets anyone delete it).
constexpr int FormaPagamentoDinheiro = 1;

// How a payment form settles, from its FORMAPAGA.BX (trimmed, upper case).
enum class BaixaForma {
    AVista,   // settled at the sale ("S", or any other letter but "C" and "N"): cash, PIX, cheques
    Cartao,   // "C": settled at the sale by the card machine
    EmAberto, // "N": left open on the client's account; also a form not registered
};
// An invalid value (no FORMAPAGA row) is EmAberto.
BaixaForma BaixaDaForma(const QVariant& bx);

// One payment row as the titles take it.
struct PagamentoTitulo {
    int forma = 0;   // the payment-form code (0: the row writes no title)
    Dinheiro valor;  // the amount typed
    BaixaForma baixa = BaixaForma::EmAberto;
};

// The value of each row's title (0: the row writes none). The change comes
// out of the drawer only, so every row of another form than the cash
// (FormaPagamentoDinheiro) is written at the amount typed, whatever its
// settlement: that is what the card machine charged, what the PIX or the
// cheque brought, what the client owes; together they may not pass the
// total (refused with MensagemTrocoDinheiro, since the change would come out
// of them). The cash rows take what they leave of the total, in row order,
// so the change comes off the last cash row first. A row without a code or
// without an amount writes nothing, and no title holds change.
std::array<Dinheiro, 3> ValoresTitulosVenda(const Dinheiro& total, const std::array<PagamentoTitulo, 3>& linhas);

// A line total less the administration fee in percent: line x (1 - fee /
// 100) when the fee is above 0, rounded once to four decimals; the line
// unchanged otherwise.
Dinheiro ValorComTaxa(const Dinheiro& linha, const Dinheiro& taxa);

// What the payment screen hands to the posting.
struct DadosVenda {
    int mesa = 0;               // ticket number
    int cliente = 0;            // the sale's client code (as chosen on the screen)
    QString nomeCliente;        // and its name
    QDate data;                 // sale date; an invalid date is today
    Dinheiro taxa;              // administration fee in percent
    Dinheiro totalEsperado;     // the ticket's total the screen showed
    std::array<PagamentoCupom, 3> pagamentos; // the three payment rows as typed
};

// What a posted sale gives back.
struct VendaPostada {
    int venda = 0;        // sale number
    int caixa = 0;        // cash register it went into
    int vendedor = 0;     // the ticket's professional
    QDate data;           // sale date
    Dinheiro total;
    Cupom42 cupom;        // the sale receipt, built inside the transaction
    int tentativas = 1;   // attempts it took (more than 1 after conflicts)
};

// Posts the sale in one transaction on db (refused with
// MensagemOutraOperacao when one is already running there) and commits. Any
// failure rolls everything back and is thrown (ErroSistema / ErroBanco) with
// the text the user is to read. The receipt is not emitted here: the caller
// emits VendaPostada::cupom after this returns, so that a receipt that cannot
// be printed never undoes the sale.
VendaPostada PostarVendaAtendimento(const DadosVenda& dados, QSqlDatabase db = Conexao());

// "Retornar": writes the ticket's total back into its header.
void GravarTotalAtendimento(int mesa, const Dinheiro& total, QSqlDatabase db = Conexao());

// The posting's pause points, for tests of several terminals and of
// failures (DefinirPausaEscrita): Iniciada right after the transaction began,
// before anything was read or written; Gravada once every row of the sale
// was written and the receipt built, the ticket not yet deleted.
inline const QString PausaPostagemIniciada = QStringLiteral("PostagemIniciada");
inline const QString PausaPostagemGravada = QStringLiteral("PostagemGravada");

// ----- the steps of a posting, each inside the write's transaction -----

// One ticket item as the posting reads it.
struct ItemVenda {
    QString codigo;
    QString nome;
    int funcionario = 0;
    Dinheiro quantidade;
    Dinheiro unitario;
};

// The ticket held by the posting: its header and items as this transaction
// reads them.
struct AtendimentoSeguro {
    AtendimentoPagamento atendimento;
    std::vector<ItemVenda> itens;
};

// Product items move stock: a code that is not empty and begins neither
// with "*" (a composition) nor with "/".
bool EhProdutoVenda(const QString& codigo);

// Takes the next sale number (EMPRESA.NUMERADOR + 1, written back) before
// anything else is written: a second terminal taking a number at the same
// moment conflicts here. MensagemEmpresaAusente without a company row.
int TomarNumeroVenda(ComandosEscrita& c);

// The current cash register, its control row held until the commit so that
// a terminal closing it waits for this sale (and a sale after the closing
// finds it closed). MensagemCaixaFechadoVenda when it is closed.
int SegurarCaixaVenda(ComandosEscrita& c);

// Holds the ticket's header and reads it and its items again.
// MensagemAtendimentoJaFechado when it is gone, and the refusals of
// CarregarAtendimentoPagamento.
AtendimentoSeguro SegurarAtendimentoVenda(ComandosEscrita& c, int mesa);

// The sale row (FATURA) of venda (number, cash register, date, total,
// professional) for the ticket, the client and the client's name.
void GravarFaturaVenda(ComandosEscrita& c, const VendaPostada& venda, const DadosVenda& dados);

// The payment rows with their forms' settlement read from FORMAPAGA, and the
// value of each row's title (ValoresTitulosVenda; MensagemTrocoDinheiro is
// thrown before anything is written).
struct TitulosVenda {
    std::array<PagamentoTitulo, 3> linhas;
    std::array<Dinheiro, 3> valores;
};
TitulosVenda PlanejarTitulosVenda(ComandosEscrita& c, const DadosVenda& dados, const Dinheiro& total);

// One receivable title (RECARQ) per row of the plan that carries a value;
// written off on the sale date unless the form leaves it open.
void GravarTitulosVenda(ComandosEscrita& c, const VendaPostada& venda, const DadosVenda& dados,
                        const TitulosVenda& titulos);

// One service line (SERVICO) per item, its value less the administration
// fee, and for every product item a stock movement (ESTFIC) with the
// product's stock lowered by the same quantity.
void GravarItensEEstoqueVenda(ComandosEscrita& c, const VendaPostada& venda, const DadosVenda& dados,
                              const std::vector<ItemVenda>& itens);

// Deletes the paid ticket (items and header). MensagemAtendimentoJaFechado
// when the header is no longer there.
void ExcluirAtendimentoPago(ComandosEscrita& c, int mesa);
