#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"

// Receipts for 78-mm printers: plain text documents of lines of at most 42
// characters. The line routines below are shared by the sale receipt, the
// receipt reprint and the cash closing coupon.

constexpr int ColunasCupom = 42;

// The text trimmed, cut to its first 42 characters and preceded by
// (42 - length) / 2 blanks; no blanks on the right.
QString CentralizarCupom(const QString& texto);

// A line of exactly 42 characters: the trimmed label cut to (41 - length of
// the value) characters, blanks, and the value as "#,##0.00"; at least one
// blank between the two.
QString FormatarLinhaValor(const QString& rotulo, const Dinheiro& valor);

// Appends the trimmed text to the list in lines of at most 42 characters,
// breaking at the last blank within each 42 (a word longer than 42 is cut).
// An empty text adds nothing.
void QuebrarLinhaCupom(QStringList& linhas, const QString& texto);

// 42 "=" and 42 "-".
QString ReguaDuplaCupom();
QString ReguaSimplesCupom();

// A receipt document: an ordered list of lines of at most 42 characters.
class Cupom42
{
public:
    static constexpr int Colunas = ColunasCupom;

    Cupom42() = default;

    const QStringList& Linhas() const { return FLinhas; }
    int Quantidade() const { return FLinhas.size(); }
    bool Vazio() const { return FLinhas.isEmpty(); }

    // One line as given; a longer text is wrapped (never cut), so no line of
    // the document passes 42 characters.
    void Linha(const QString& texto);
    void Centralizada(const QString& texto);                        // CentralizarCupom
    void Valor(const QString& rotulo, const Dinheiro& valor);       // FormatarLinhaValor
    void Quebrada(const QString& texto);                            // QuebrarLinhaCupom
    void ReguaDupla();
    void ReguaSimples();
    // The two empty lines that end every document.
    void Encerrar();

private:
    QStringList FLinhas;
};

// One payment row of the payment screen: the payment-form text as listed
// ("01 DINHEIRO": two-digit code, a blank, the name) and an amount (the one
// typed, or on a receipt the one its title holds).
struct PagamentoCupom {
    QString forma;
    Dinheiro valor;
};

// What the sale posting hands to the sale receipt.
struct VendaCupom {
    int venda = 0;          // sale number
    QDateTime momento;      // sale date with the time of day
    int comanda = 0;        // ticket number (its items are read from MESA)
    int caixa = 0;          // cash register
    QString cliente;        // client's name
    int vendedor = 0;       // the ticket's professional code
    Dinheiro total;         // sale total
    // The payment rows with the amounts their titles hold (0: no title).
    std::array<PagamentoCupom, 3> pagamentos;
    Dinheiro recebido;      // the sum of the amounts typed
};

// The sale number as six digits: 123 -> "000123".
QString NumeroVendaCupom(int venda);
// "Cupom de venda " + six-digit sale number: the title of a sale receipt.
QString TituloCupomVenda(int venda);

// The company lines that head a sale receipt (name, or "LUMIVA QUIRVEL";
// address; city and state; tax number), read from EMPRESA.
void CabecalhoEmpresaCupom(Cupom42& cupom, QSqlDatabase db = Conexao());

// The sale receipt. Reads the company, the professional and the ticket's
// items (MESA) through the given connection, so the posting may build it
// inside its transaction before the ticket is deleted. Database failures
// are thrown.
Cupom42 CupomVenda(const VendaCupom& venda, QSqlDatabase db = Conexao());

// The same in two steps, for the posting, which reads before it writes and
// builds the receipt once the sale has its number: what the receipt reads...
struct ItemCupom {
    QString descricao; // MESA.NOMEP, trimmed
    Dinheiro quantidade;
    Dinheiro unitario;
};
struct LidoCupomVenda {
    Cupom42 cabecalho;       // the company lines (CabecalhoEmpresaCupom)
    QString profissional;    // the name of VendaCupom::vendedor, trimmed
    std::vector<ItemCupom> itens; // the ticket's items in order
};
// ...(the company and the professional read here; the items the caller
// fills, or LerItensCupom)...
LidoCupomVenda LerCupomVenda(int vendedor, QSqlDatabase db = Conexao());
std::vector<ItemCupom> LerItensCupom(int comanda, QSqlDatabase db = Conexao());
// ...and the receipt built from it, without the database.
Cupom42 CupomVenda(const VendaCupom& venda, const LidoCupomVenda& lido);

// The end of a sale receipt: what was received, the change (never below
// zero) and the closing lines.
void RodapeCupomVenda(Cupom42& cupom, const Dinheiro& recebido, const Dinheiro& total);

// Where receipts go, from line 16 of "setup.INI": "Visualizar" by default
// (no file, fewer than 16 lines, an empty line 16), "Nao Imprimir", or a
// printer name. Answered trimmed.
QString DestinoCupom();

// Sends the document where DestinoCupom says: nowhere ("Nao Imprimir", any
// case), to the preview ("Visualizar", any case; shown modally with the
// title), or to the printer of that name (found without regard to case).
// Throws ErroSistema "Impressora nao encontrada: <name>" for a printer that
// is not installed, and any printing failure.
void EmitirCupom(const Cupom42& cupom, const QString& titulo);

// EmitirCupom for callers whose work is already done (a committed sale):
// a failure is shown as the warning primeiraLinha + line break + the error
// (a stopped printer, a held job: "A impressora X está parada: o cupom não
// foi impresso."), with the choice to print it again, to see it in the
// preview (when it was meant for a printer, so that it can be printed
// elsewhere or saved; the default) or to leave it (ImprimirOuEscolher,
// core/relatorio/naoimpresso.h). Answers true when the document went out
// without failure.
bool EmitirCupomOuVisualizar(const Cupom42& cupom, const QString& titulo, const QString& primeiraLinha);

// Shows the document in the receipt preview, modally, with the title; from
// there it can be printed or saved. Never routed by setup.INI.
void VisualizarCupom(const Cupom42& cupom, const QString& titulo);
