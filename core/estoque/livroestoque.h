#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/base/dinheiro.h"
#include "core/base/erros.h"

class BlocoEscrita;
class ComandosEscrita;

// The stock ledger: the table ESTFIC (one row per movement of one product)
// and the product balance PRODUTOS.ESTGERAL that follows it. Every write of
// either goes through these functions, inside a write body (core/banco/escrita.h),
// and each one changes ESTGERAL by exactly the net amount (entries minus
// exits) of the ledger rows it inserts, changes or deletes, in the same
// transaction. So for every product ESTGERAL - sum(ENTRADA - SAIDA) never
// changes, whoever writes: the product registration, the sale posting, the
// stock movements and their corrections, the sale reversal and the data
// wipe. A missing ESTGERAL counts as 0.
namespace LivroEstoque {

// A guarded exit found less stock than it takes (or the product gone): the
// movement wrote nothing. Also the refusal of a stock movement that lost the
// race with another terminal.
class SemEstoque : public ErroSistema
{
public:
    using ErroSistema::ErroSistema;
};

// A correction or deletion of a ledger row that another terminal changed or
// deleted since it was loaded: nothing was written.
class LancamentoAlterado : public ErroSistema
{
public:
    using ErroSistema::ErroSistema;
};

// The product registration found the stock changed by another user (not by
// a sale) since the product was loaded: nothing was written.
class SaldoAlterado : public ErroSistema
{
public:
    using ErroSistema::ErroSistema;
};

// The product moved is no longer the one loaded: another terminal renamed
// it (or deleted it) in the meantime. The movement wrote nothing, so no
// ledger row is left under a code that no product has.
class ProdutoAlterado : public ErroSistema
{
public:
    using ErroSistema::ErroSistema;
};

// "O produto foi alterado por outro terminal. Recarregue o produto."
QString TextoProdutoAlterado();
// "O estoque foi alterado por outro usuário. Recarregue o produto."
QString TextoEstoqueAlterado();
// "O lancamento foi alterado ou excluido por outro terminal. Recarregue os movimentos."
QString TextoLancamentoAlterado();
// "O estoque deste produto foi alterado por outro terminal desde que foi
// carregado. Recarregue o produto e informe o estoque novamente."
QString TextoSaldoCadastroAlterado();

// One movement of one product. Columns left empty are stored as NULL; so is
// the zero ENTRADA of a sale row.
struct Movimento {
    QString codigo;    // PRODUTOS.CODIGO (never a composition's)
    QDate data;
    QString historico; // cut to 50 characters
    Dinheiro entrada;
    Dinheiro saida;
    std::optional<Dinheiro> valor; // unit value; none: NULL
    // The columns of a sale row.
    std::optional<int> nfiscal; // sale number
    std::optional<int> vendedor;
    std::optional<int> cliente;
    std::optional<int> caixa;
    QString comanda;
};

// How low an exit may take the balance.
enum class Piso {
    Livre,       // no floor (sales, registration adjustments)
    NaoNegativo, // the balance must stay at or above zero, checked by the
                 // database in the update itself; else SemEstoque
};

// Inserts the row and changes the balance of the product by entrada - saida.
// The product is the one of m.codigo, and with a produtoId above 0 the one
// of that ID, which must still have that code. When no product answers (it
// was renamed or deleted since it was loaded) ProdutoAlterado
// (TextoProdutoAlterado()) is thrown; with Piso::NaoNegativo, a product
// short of stock throws SemEstoque (semEstoque; TextoEstoqueAlterado() when
// empty). Either way nothing is written. Answers the new row's ID.
int Lancar(ComandosEscrita& c, const Movimento& m, Piso piso = Piso::Livre, int produtoId = 0,
           const QString& semEstoque = QString());

// The same movement (Piso::Livre, by code) as statements of a block
// (core/banco/escrita.h), so that a write holding a busy row writes its
// movements in one round trip: the balance changed, the row inserted. When
// no product of that code answers, the block ends answering `falha`, and
// the caller throws RecusarLancamentoDoBloco. With nfiscalNoBloco, the
// row's NFISCAL is that expression of the block (": NUMERO") instead of
// m.nfiscal (which must then be set, for the row is a sale's).
void LancarNoBloco(BlocoEscrita& b, const Movimento& m, int falha, const QString& nfiscalNoBloco = QString());
// After a block that ended at LancarNoBloco's check: throws what Lancar
// throws when no balance changed.
[[noreturn]] void RecusarLancamentoDoBloco(ComandosEscrita& c, const Movimento& m);

// Before a write that loaded the product: holds its row for the rest of the
// transaction when it still has the code it was loaded with. Answers false
// when there is no product of that ID any more; throws ProdutoAlterado when
// it has another code now.
bool SegurarProduto(ComandosEscrita& c, int produtoId, const QString& codigo);

// The values of a ledger row that a correction may change.
struct ValoresLancamento {
    QDate data;
    QString historico;
    Dinheiro entrada;
    Dinheiro saida;
    Dinheiro valor;

    bool operator==(const ValoresLancamento&) const = default;
};

// The stored values of the row (empty ENTRADA, SAIDA, VALOR read as 0);
// none when the row of that ID and code is gone.
std::optional<ValoresLancamento> LerLancamento(ComandosEscrita& c, int id, const QString& codigo);

// Corrects one row of a product. The stored row is locked first; when it is
// gone, or differs from `carregado` (what the user saw), LancamentoAlterado
// is thrown and nothing is written. The balance changes by the stored
// difference: (new entry - new exit) - (stored entry - stored exit), however
// small (quantities hold four decimals, so any change is a real one). The other columns (NFISCAL, CAIXA...) stay.
void CorrigirLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado,
                        const ValoresLancamento& novo);
// Deletes one row of a product, locked and checked as above, and changes
// the balance by (stored exit - stored entry).
void ExcluirLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado);

// A product's balance as the product registration loads it: ESTGERAL, and
// the part of it that sales did not make (ESTGERAL less the net of the
// product's sale rows, those with a sale number). Sales and their reversals
// leave that part as it was; every other ledger write (an adjustment, a
// stock movement, a correction) changes it.
struct SaldoCarregado {
    Dinheiro saldo;
    Dinheiro foraDasVendas;
};
// The balance of the product of that ID (zeros when it is gone), both
// parts read in one snapshot, so a sale committed meanwhile counts in both
// or in neither.
SaldoCarregado LerSaldoCarregado(QSqlDatabase db, int produtoId);

// The product registration: the stock the user typed over the balance
// loaded with the product moves the stored balance by the difference,
// through one row (an entry when positive, else an exit; none when zero),
// whatever sales did meanwhile: a cashier's sale is never undone by a stock
// count typed on the product screen. Only when the stock was changed
// otherwise since it was loaded (another user's adjustment, movement or
// correction: the part outside sales differs) is SaldoAlterado
// (TextoSaldoCadastroAlterado()) thrown, and nothing written. The product
// row must already be locked by the caller's update.
void AjustarSaldoCadastro(ComandosEscrita& c, int produtoId, const QString& codigo, const SaldoCarregado& carregado,
                          const Dinheiro& digitado, const QString& historico, const Dinheiro& valorUnitario);
// The opening stock of a product just inserted with balance 0: one entry
// (or exit, for a negative stock) of `estoque`, added to the balance.
void LancarEstoqueInicial(ComandosEscrita& c, int produtoId, const QString& codigo, const Dinheiro& estoque,
                          const QString& historico, const Dinheiro& valorUnitario);

// A product's code changed: its rows follow it (the balance does not change).
void RenomearProduto(ComandosEscrita& c, const QString& codigoAntigo, const QString& codigoNovo);
// A product is deleted by the caller: its rows go with it.
void ExcluirMovimentosProduto(ComandosEscrita& c, const QString& codigo);

// The sale reversal: deletes every row of the sale number and gives the
// net quantity of each product back to its balance. The rows are held
// before they are read, so a product renamed meanwhile by another terminal
// waits for the reversal (or makes it fail as a conflict) and the stock goes
// back to the product that has the rows. Answers how many rows went.
int EstornarVenda(ComandosEscrita& c, int nota);
// The pause point of EstornarVenda, once the sale's rows were read (tests
// of two terminals).
inline const QString PausaEstornoLido = QStringLiteral("LivroEstoque.EstornoLido");

// The data wipe: every row deleted and every product's balance set to 0.
void ZerarEstoque(ComandosEscrita& c);
// The data wipe that deletes the products too: every row deleted (the
// caller deletes the products in the same transaction).
void ApagarLivro(ComandosEscrita& c);

} // namespace LivroEstoque
