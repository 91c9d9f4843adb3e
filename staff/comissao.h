#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include "core/base/dinheiro.h"
#include "core/relatorio/relatoriomodelo.h"

// What the salon pays its professionals on their service lines (SERVICO):
// the query of one professional's lines in a range of cash registers, with
// each line's product cost and registered commission and how its sale was
// paid, and the computation of each line's base and commission.
namespace Comissao {

// Which sales a report keeps.
enum class Pagamento {
    Todos,   // every line
    Cartao,  // lines whose sale has a card title
    AVista,  // no card title and at least one title settled at once
};

// From the text of the payment choice: containing "CART" -> card; else
// containing "DIN", "CHE" or "OUT" -> settled at once; else all.
Pagamento PagamentoDoTexto(const QString& texto);

struct Filtro {
    int caixaInicial = 0;
    int caixaFinal = 0;
    int profissional = 0; // VENDEDOR.CODIGO
    Pagamento pagamento = Pagamento::Todos;
};

// The report's lines into dados. Columns: COMANDA, DATA, CONTROLE, TIPO,
// VALOR, COMISSAO, SERVICO, SERVICONOME, CLIENTE, CAIXA, CODIGO, CUSTO,
// PRODUTO_COMISSAO, PAGAMENTO_BX ("C" card, "S" settled at once, or empty)
// and CLIENTE_NOME, ordered by DATA, COMANDA, CONTROLE (empty values
// first). A line's cost and percentage come from the product whose code
// the sale posting wrote in SERVICO, or from the composition of a code
// beginning with "*"; only a line without that code (older rows) goes by
// the product of the same name; without any, the line's own COMISSAO or 0.
// Throws ErroBanco.
void CarregarServicos(QSqlDatabase db, const Filtro& filtro, DadosRelatorio& dados);

// The professional's account balance (VALES: debits minus credits, empty
// values as 0) and rent (VENDEDOR.ALUGUEL, 0 without a row).
Dinheiro SaldoVales(QSqlDatabase db, int profissional);
Dinheiro Aluguel(QSqlDatabase db, int profissional);

// How a line is computed: the typed percentage or each line's registered
// one, and the card fee in percent.
struct Parametros {
    bool usarComissaoServico = false;
    Dinheiro percentual;
    Dinheiro taxaCartao;
};

struct Linha {
    Dinheiro valor;
    Dinheiro base;
    Dinheiro percentual;
    Dinheiro comissao;
};

// One line: base = value, less the card fee on card sales, never below 0;
// commission = base x percentage / 100, 0 on a held line (TIPO 7). Every
// product and quotient rounded to four decimals, ties to even.
Linha CalcularLinha(const Dinheiro& valor, int tipo, const QString& pagamentoBx, const Dinheiro& produtoComissao,
                    const Parametros& parametros);

struct Totais {
    Dinheiro bruto;
    Dinheiro base;
    Dinheiro comissao;
};

// Every line of the query, and the totals (a held line adds its value and
// base, not a commission).
QList<Linha> CalcularLinhas(const DadosRelatorio& servicos, const Parametros& parametros, Totais* totais = nullptr);

// "Cart Deb/Cre", "Din/Pix/Che" or "Nao vinculado".
QString TextoPagamento(const QString& pagamentoBx);

} // namespace Comissao
