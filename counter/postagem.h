#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/banco/caixaatual.h"
#include "core/banco/escrita.h"
#include "core/estoque/livroestoque.h"
#include "counter/cupom42.h"

// The posting of a sale: one open service ticket (CABMESA with its MESA
// items) becomes, in one transaction, the sale row (FATURA), one receivable
// title per paying row (RECARQ), one service line per item (SERVICO), a
// stock movement (ESTFIC) with the product's stock lowered for every product
// item, and the ticket is deleted. The sale number is EMPRESA.NUMERADOR + 1,
// written back in the same transaction.
//
// Several terminals may post at once, and every sale takes the one sale
// number row, held until its commit: terminals selling back to back wait
// for one another there, so the posting holds it as briefly as it can.
// Inside its transaction it first reads and checks everything: it plans the
// titles, holds the ticket's header and reads the ticket again (a ticket
// paid or deleted on another terminal, or whose items changed since the
// payment screen read it, is refused), reads the current cash register (a
// closed one is refused) and what the receipt needs. Only then does it take
// the number, and in the same round trip (one block, core/banco/escrita.h)
// it holds the cash register's control row (closed in the meantime:
// refused) and writes every row of the sale. A terminal that waited for
// the number row runs that block again at once when the other terminal
// commits, in the same transaction (ComandosEscrita::RodarNaFila), so it
// keeps its place in line; the whole posting runs again only on a conflict
// over what it read (up to TentativasPostagem times and for at most
// LimiteTempoReexecucaoMs, after which the cashier reads
// MensagemConcorrencia). Nothing is written unless all of it is.
//
// The posting is one write of the runner (core/banco/escrita.h); its steps
// below take the write's statements or its block, so that other writes of
// sales can reuse them.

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
    // How often, in its last attempt, it waited for another terminal's sale
    // number and took it again at once.
    int esperasNumero = 0;
};

// Posts the sale in one transaction on db (refused with
// MensagemOutraOperacao when one is already running there) and commits. Any
// failure rolls everything back and is thrown (ErroSistema / ErroBanco) with
// the text the user is to read; a commit whose answer was lost is thrown as
// VendaIncerta, never as a failure nor as a sale done. The receipt is not emitted here: the caller
// emits VendaPostada::cupom after this returns, so that a receipt that cannot
// be printed never undoes the sale.
VendaPostada PostarVendaAtendimento(const DadosVenda& dados, QSqlDatabase db = Conexao());

// The sale's commit was sent and its answer never came (the link to the
// server died): the sale may have been written. Carries the sale as it was
// to be written, its receipt included; its text tells the cashier so.
class VendaIncerta : public ErroSistema
{
public:
    VendaIncerta(const VendaPostada& venda, int mesa);
    const VendaPostada& Venda() const { return FVenda; }
    int Mesa() const { return FMesa; }

private:
    VendaPostada FVenda;
    int FMesa;
};

// What looking up a sale of unknown outcome found.
enum class DesfechoVenda { Gravada, NaoGravada };

// Looks the sale up once connected again: first waits (within the lock
// time-out) for its transaction to end on the server, should the server
// still hold it, then looks for the sale by its number and ticket. A
// failure (the server still does not answer) is thrown: the outcome stays
// unknown.
DesfechoVenda ConferirVendaIncerta(const VendaIncerta& incerta, QSqlDatabase db = Conexao());

// What the cashier reads once the sale was looked up, and when it could not
// be looked up yet.
QString MensagemDesfechoVenda(const VendaIncerta& incerta, DesfechoVenda desfecho);
QString MensagemVendaNaoConferida(const VendaIncerta& incerta);

// "Retornar": writes the ticket's total back into its header.
void GravarTotalAtendimento(int mesa, const Dinheiro& total, QSqlDatabase db = Conexao());

// The posting's pause points, for tests of several terminals and of
// failures (DefinirPausaEscrita): Iniciada right after the transaction began,
// before anything was read or written; Numero once everything was read and
// checked, right before the sale takes its number; Gravada once every row of
// the sale was written (the ticket deleted) and the receipt built, before
// the commit; Confirmar when nothing is left but the commit.
inline const QString PausaPostagemIniciada = QStringLiteral("PostagemIniciada");
inline const QString PausaPostagemNumero = QStringLiteral("PostagemNumero");
inline const QString PausaPostagemGravada = QStringLiteral("PostagemGravada");
// Once the ticket was deleted, right before the commit.
inline const QString PausaPostagemConfirmar = QStringLiteral("PostagemConfirmar");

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

// The checks that end the posting's block (BlocoEscrita::ExigirUmaLinha):
// each becomes its refusal, and nothing is written.
enum FalhaBlocoVenda {
    FalhaEmpresaAusente = 1,   // MensagemEmpresaAusente
    FalhaCaixaFechado = 2,     // MensagemCaixaFechadoVenda
    FalhaAtendimentoFechado = 3, // MensagemAtendimentoJaFechado
    FalhaFilaParada = 4,       // the line did not move for the lock time-out (as a time-out)
    FalhaEstoqueItem = 100,    // + the item's index: its product is gone
};

// How many sales the line for the sale number tells apart (the rows of
// FILA_NUMERO): more terminals than this still wait in order, a few of them
// for one more sale.
inline constexpr int PosicoesFilaNumero = 64;

// Takes the next sale number (EMPRESA.NUMERADOR + 1, written back) as the
// block's first statements, so that everything after it is written in the
// same round trip: the block answers it as NUMERO, and the statements
// after it refer to it as ": NUMERO". FalhaEmpresaAusente without a company
// row. With a place in line (`vez`, from the generator FILA_NUMERO, above
// 0) the sale first waits for the one that took the place before it, so
// that waiting terminals are served in the order they came, and answers
// ESPEROU_VEZ (how often it waited). `esperaBloqueioMs` is how long a wait
// lasts before it is a lock time-out (0: none): the sale gives up as one
// (the engine's error, or FalhaFilaParada) once it has waited that long
// with no other sale taking a number meanwhile, whatever it waited for;
// while the line moves, it keeps its place however long the line is.
void TomarNumeroVenda(BlocoEscrita& b, int vez = 0, int esperaBloqueioMs = 0);

// The current cash register, its control row then held by the block until
// the commit, so that a terminal closing it waits for this sale (and a sale
// after the closing finds it closed). MensagemCaixaFechadoVenda when it is
// closed.
CaixaAberto LerCaixaVenda(ComandosEscrita& c);

// Holds the ticket's header and reads it and its items again.
// MensagemAtendimentoJaFechado when it is gone, and the refusals of
// CarregarAtendimentoPagamento.
AtendimentoSeguro SegurarAtendimentoVenda(ComandosEscrita& c, int mesa);

// The sale row (FATURA) of the block's number, venda's cash register, date,
// total and professional, for the ticket, the client and the client's name.
void GravarFaturaVenda(BlocoEscrita& b, const VendaPostada& venda, const DadosVenda& dados);

// The payment rows with their forms' settlement read from FORMAPAGA, and the
// value of each row's title (ValoresTitulosVenda; MensagemTrocoDinheiro is
// thrown before anything is written).
struct TitulosVenda {
    std::array<PagamentoTitulo, 3> linhas;
    std::array<Dinheiro, 3> valores;
};
TitulosVenda PlanejarTitulosVenda(ComandosEscrita& c, const DadosVenda& dados, const Dinheiro& total);

// One receivable title (RECARQ) per row of the plan that carries a value;
// written off on the sale date unless the form leaves it open. Its code is
// DuplicataVenda of the row's form and the block's number.
void GravarTitulosVenda(BlocoEscrita& b, const VendaPostada& venda, const DadosVenda& dados,
                        const TitulosVenda& titulos);

// One service line (SERVICO) per item, its value less the administration
// fee, and for every product item a stock movement (ESTFIC) with the
// product's stock lowered by the same quantity (FalhaEstoqueItem + the
// item's index when the product is gone). Answers the movements in the
// items' order (none for an item that is not a product).
std::vector<std::optional<LivroEstoque::Movimento>> GravarItensEEstoqueVenda(BlocoEscrita& b, const VendaPostada& venda,
                                                                            const DadosVenda& dados,
                                                                            const std::vector<ItemVenda>& itens);

// Deletes the paid ticket (items and header). FalhaAtendimentoFechado when
// the header is no longer there.
void ExcluirAtendimentoPago(BlocoEscrita& b, int mesa);
