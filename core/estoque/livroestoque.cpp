/*
 * Keeps the product balance PRODUTOS.ESTGERAL and the ledger ESTFIC in step: a movement changes
 * the balance by entry minus exit and adds a row, and correcting, deleting or reversing rows
 * passes the difference on to the balance. Lancar does this in separate commands, while
 * LancarNoBloco writes the same pair into a statement block. Writes go through the caller's
 * ComandosEscrita, and a balance change and its ledger change must be kept or undone together.
 * Corrections, deletions and adjustments compare what was loaded earlier with what is stored, and
 * a mismatch throws.
 */
#include "core/estoque/livroestoque.h"

#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/relogio.h"

#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace LivroEstoque {

namespace {

QVariant InteiroOuNulo(const std::optional<int>& valor) { return valor ? QVariant(*valor) : InteiroNulo(); }
QVariant TextoOuNulo(const QString& texto) { return texto.isEmpty() ? TextoNulo() : QVariant(texto); }

// %1 is the change and %2 the code, filled with placeholders or with a block's parameters.
// COALESCE makes an empty balance count as 0, as null plus a number would stay null. Adding inside
// the statement, instead of writing a computed total, keeps changes made by other connections.
const QString SqlMudarSaldo = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + %1 WHERE CODIGO = %2");

void MudarSaldoPorCodigo(ComandosEscrita& c, const QString& codigo, const Dinheiro& delta)
{
    c.Alterar(SqlMudarSaldo.arg(QStringLiteral(":DELTA"), QStringLiteral(":CODIGO")),
              {{QStringLiteral("DELTA"), delta.ParaVariant()}, {QStringLiteral("CODIGO"), codigo}});
}

// Locks the stored row (an update that changes nothing) and reads it; the
// row gone or changed since it was loaded refuses.
ValoresLancamento TravarLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado)
{
    // The lock comes before the read, so no other connection can change the row between the
    // comparison and the caller's own update.
    const QVariantMap chave{{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), codigo}};
    if (c.Alterar(QStringLiteral("UPDATE ESTFIC SET CODIGO = CODIGO WHERE ID = :ID AND CODIGO = :CODIGO"), chave) != 1)
        throw LancamentoAlterado(TextoLancamentoAlterado());
    const std::optional<ValoresLancamento> armazenado = LerLancamento(c, id, codigo);
    if (!armazenado || !(*armazenado == carregado))
        throw LancamentoAlterado(TextoLancamentoAlterado());
    return *armazenado;
}

} // namespace

QString TextoProdutoAlterado() { return QStringLiteral("O produto foi alterado por outro terminal. Recarregue o produto."); }

QString TextoEstoqueAlterado() { return QStringLiteral("O estoque foi alterado por outro usuário. Recarregue o produto."); }

QString TextoLancamentoAlterado()
{
    return QStringLiteral("O lancamento foi alterado ou excluido por outro terminal. Recarregue os movimentos.");
}

QString TextoSaldoCadastroAlterado()
{
    return QStringLiteral("O estoque deste produto foi alterado por outro terminal desde que foi carregado. "
                          "Recarregue o produto e informe o estoque novamente.");
}

namespace {

// The columns of a ledger row but its ID, in order, with their types (for a
// block's parameters) and values.
struct ColunaLancamento {
    const char* nome;
    const char* tipo;
    QVariant valor;
};

// Lancar and LancarNoBloco both take their columns from this list, so a column added here reaches
// both inserts. Only the block uses the type; HISTORICO is cut at 50 characters to fit its
// VARCHAR(50).
std::vector<ColunaLancamento> ColunasLancamento(const Movimento& m)
{
    return {{"CODIGO", "VARCHAR(14)", m.codigo},
            {"DATA", "DATE", m.data},
            {"HISTORICO", "VARCHAR(50)", m.historico.left(50)},
            // A sale row carries no entry at all (ENTRADA empty).
            {"ENTRADA", "NUMERIC(18,4)", m.nfiscal && m.entrada.EhZero() ? TextoNulo() : m.entrada.ParaVariant()},
            {"SAIDA", "NUMERIC(18,4)", m.saida.ParaVariant()},
            {"VALOR", "NUMERIC(18,4)", m.valor ? m.valor->ParaVariant() : TextoNulo()},
            {"NFISCAL", "INTEGER", InteiroOuNulo(m.nfiscal)},
            {"VENDEDOR", "INTEGER", InteiroOuNulo(m.vendedor)},
            {"CLIENTE", "INTEGER", InteiroOuNulo(m.cliente)},
            {"CAIXA", "INTEGER", InteiroOuNulo(m.caixa)},
            {"COMANDA", "VARCHAR(14)", TextoOuNulo(m.comanda)}};
}

// No balance changed: says why, as the movement's refusal.
[[noreturn]] void RecusarSemSaldo(ComandosEscrita& c, const QString& onde, const QVariantMap& produto,
                                  const QString& semEstoque)
{
    // Tells apart the two causes of an update that matched nothing: no such product, or a product
    // that exists but whose balance did not allow the movement.
    if (!c.Valor(QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE ") + onde, produto).isValid())
        throw ProdutoAlterado(TextoProdutoAlterado());
    throw SemEstoque(semEstoque.isEmpty() ? TextoEstoqueAlterado() : semEstoque);
}

} // namespace

// Changes the balance first and writes the ledger row only if exactly one product matched; answers
// the new row's ID. A produtoId above 0 must match together with the code, so a product renamed
// since it was loaded is refused.
int Lancar(ComandosEscrita& c, const Movimento& m, Piso piso, int produtoId, const QString& semEstoque)
{
    const Dinheiro liquido = m.entrada - m.saida;
    // The product as it was loaded: the row's code and, when known, its ID.
    QVariantMap produto{{QStringLiteral("CODIGO"), m.codigo}};
    QString onde = QStringLiteral("CODIGO = :CODIGO");
    if (produtoId > 0) {
        onde += QStringLiteral(" AND ID = :ID");
        produto.insert(QStringLiteral("ID"), produtoId);
    }
    QVariantMap saldo = produto;
    saldo.insert(QStringLiteral("DELTA"), liquido.ParaVariant());
    QString sql = SqlMudarSaldo.arg(QStringLiteral(":DELTA"), QStringLiteral(":CODIGO"));
    if (produtoId > 0)
        sql += QStringLiteral(" AND ID = :ID");
    if (piso == Piso::NaoNegativo) {
        // The database tests the balance again, in the statement itself.
        sql += QStringLiteral(" AND COALESCE(ESTGERAL, 0) >= :QUANT");
        // QUANT is the net exit. For an exit of 5 with a balance of 3, liquido is -5, QUANT is 5
        // and 3 >= 5 fails, so no row changes and the movement is refused; a balance of 5 goes
        // down to 0.
        saldo.insert(QStringLiteral("QUANT"), (-liquido).ParaVariant());
    }
    // No balance changed: a row written now would drift from it.
    if (c.Alterar(sql, saldo) != 1)
        RecusarSemSaldo(c, onde, produto, semEstoque);

    const int id = c.NovoId(QStringLiteral("ESTFIC"));
    QStringList nomes{QStringLiteral("ID")};
    QStringList valores{QStringLiteral(":ID")};
    QVariantMap linha{{QStringLiteral("ID"), id}};
    for (const ColunaLancamento& col : ColunasLancamento(m)) {
        const QString nome = QLatin1String(col.nome);
        nomes << nome;
        valores << QLatin1Char(':') + nome;
        linha.insert(nome, col.valor);
    }
    c.Rodar(QStringLiteral("INSERT INTO ESTFIC (%1) VALUES (%2)").arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
            linha);
    return id;
}

// Writes the same pair as Lancar, but as block text with the values as parameters. It sets no
// floor for the balance and matches the product by code alone. nfiscalNoBloco, when given, is
// block text that replaces the value of m.nfiscal in the insert; m.nfiscal still decides whether a
// zero entry is stored as null.
void LancarNoBloco(BlocoEscrita& b, const Movimento& m, int falha, const QString& nfiscalNoBloco)
{
    const QString codigo = b.Parametro(QStringLiteral("VARCHAR(14)"), m.codigo);
    b.Comando(SqlMudarSaldo.arg(b.Parametro(QStringLiteral("NUMERIC(18,4)"), (m.entrada - m.saida).ParaVariant()), codigo)
              + QLatin1Char(';'));
    b.ExigirUmaLinha(falha);
    QStringList nomes{QStringLiteral("ID")};
    QStringList valores{QStringLiteral("GEN_ID(ESTFIC, 1)")};
    for (const ColunaLancamento& col : ColunasLancamento(m)) {
        const QString nome = QLatin1String(col.nome);
        nomes << nome;
        // The code is already a parameter of the block, so it is used again rather than added
        // twice.
        if (nome == QLatin1String("CODIGO"))
            valores << codigo;
        else if (nome == QLatin1String("NFISCAL") && !nfiscalNoBloco.isEmpty())
            valores << nfiscalNoBloco;
        else
            valores << b.Parametro(QLatin1String(col.tipo), col.valor);
    }
    b.Comando(QStringLiteral("INSERT INTO ESTFIC (%1) VALUES (%2);").arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
}

// For a block whose balance update matched no row: looks the product up again by code and throws
// the matching refusal. It does not return.
void RecusarLancamentoDoBloco(ComandosEscrita& c, const Movimento& m)
{
    RecusarSemSaldo(c, QStringLiteral("CODIGO = :CODIGO"), {{QStringLiteral("CODIGO"), m.codigo}}, QString());
}

// Locks the product with an update that changes nothing. True means it is held under this ID and
// code, false means the ID no longer exists, and an ID that now has another code throws
// ProdutoAlterado.
bool SegurarProduto(ComandosEscrita& c, int produtoId, const QString& codigo)
{
    if (c.Alterar(QStringLiteral("UPDATE PRODUTOS SET CODIGO = CODIGO WHERE ID = :ID AND CODIGO = :CODIGO"),
                  {{QStringLiteral("ID"), produtoId}, {QStringLiteral("CODIGO"), codigo}})
        == 1)
        return true;
    if (!c.Valor(QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE ID = :ID"), {{QStringLiteral("ID"), produtoId}}).isValid())
        return false;
    throw ProdutoAlterado(TextoProdutoAlterado());
}

std::optional<ValoresLancamento> LerLancamento(ComandosEscrita& c, int id, const QString& codigo)
{
    QSqlQuery& q = c.Rodar(QStringLiteral("SELECT DATA, HISTORICO, ENTRADA, SAIDA, VALOR FROM ESTFIC "
                                          "WHERE ID = :ID AND CODIGO = :CODIGO"),
                           {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), codigo}});
    if (!ProximaLinha(q))
        return std::nullopt;
    ValoresLancamento v;
    v.data = q.value(0).toDate();
    v.historico = q.value(1).toString();
    v.entrada = Dinheiro::DeVariant(q.value(2));
    v.saida = Dinheiro::DeVariant(q.value(3));
    v.valor = Dinheiro::DeVariant(q.value(4));
    q.finish();
    return v;
}

void CorrigirLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado,
                        const ValoresLancamento& novo)
{
    const ValoresLancamento armazenado = TravarLancamento(c, id, codigo, carregado);
    c.Alterar(QStringLiteral("UPDATE ESTFIC SET DATA = :DATA, HISTORICO = :HISTORICO, ENTRADA = :ENTRADA, "
                             "SAIDA = :SAIDA, VALOR = :VALOR WHERE ID = :ID AND CODIGO = :CODIGO"),
              {{QStringLiteral("DATA"), novo.data},
               {QStringLiteral("HISTORICO"), novo.historico.trimmed().left(50)},
               {QStringLiteral("ENTRADA"), novo.entrada.ParaVariant()},
               {QStringLiteral("SAIDA"), novo.saida.ParaVariant()},
               {QStringLiteral("VALOR"), novo.valor.ParaVariant()},
               {QStringLiteral("ID"), id},
               {QStringLiteral("CODIGO"), codigo}});
    // Only the difference between the new net and the stored net reaches the balance: an entry
    // corrected from 10 to 7 gives 7 - 10 = -3, and a change of date or text alone gives 0.
    const Dinheiro delta = (novo.entrada - novo.saida) - (armazenado.entrada - armazenado.saida);
    if (!delta.EhZero())
        MudarSaldoPorCodigo(c, codigo, delta);
}

void ExcluirLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado)
{
    const ValoresLancamento armazenado = TravarLancamento(c, id, codigo, carregado);
    // Exit minus entry undoes the row: deleting an exit of 4 adds 4 to the balance.
    const Dinheiro delta = armazenado.saida - armazenado.entrada;
    if (!delta.EhZero())
        MudarSaldoPorCodigo(c, codigo, delta);
    c.Alterar(QStringLiteral("DELETE FROM ESTFIC WHERE ID = :ID AND CODIGO = :CODIGO"),
              {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), codigo}});
}

namespace {

Movimento MovimentoCadastro(const QString& codigo, const Dinheiro& diferenca, const QString& historico,
                            const Dinheiro& valorUnitario, const QDate& hoje)
{
    Movimento m;
    m.codigo = codigo;
    m.data = hoje;
    m.historico = historico;
    // The sign chooses the column: a difference of -3 becomes an exit of 3, and one of 3 an entry
    // of 3.
    if (diferenca.Negativo())
        m.saida = diferenca.Abs();
    else
        m.entrada = diferenca;
    m.valor = valorUnitario;
    return m;
}

} // namespace

namespace {

// Sale rows are those with a sale number (NFISCAL neither empty nor 0).
const QString SqlSaldoCarregado = QStringLiteral(
    "SELECT COALESCE(P.ESTGERAL, 0), COALESCE(P.ESTGERAL, 0) - COALESCE((SELECT SUM(COALESCE(E.ENTRADA, 0) - "
    "COALESCE(E.SAIDA, 0)) FROM ESTFIC E WHERE E.CODIGO = P.CODIGO AND COALESCE(E.NFISCAL, 0) <> 0), 0) "
    "FROM PRODUTOS P WHERE P.ID = :ID");

SaldoCarregado SaldoDaLinha(QSqlQuery& q)
{
    SaldoCarregado s;
    if (ProximaLinha(q)) {
        s.saldo = Dinheiro::DeVariant(q.value(0));
        // Balance minus the net of the sale rows. With a balance of 8 and sales of 2 it is 8 -
        // (-2) = 10; one more sale of 1 gives 7 - (-3) = 10 again, so sales leave it as it is
        // while other movements change it.
        s.foraDasVendas = Dinheiro::DeVariant(q.value(1));
    }
    q.finish();
    return s;
}

} // namespace

SaldoCarregado LerSaldoCarregado(QSqlDatabase db, int produtoId)
{
    // One snapshot: under read committed even one statement may see the
    // product's balance before a sale and the sale's ledger row after it.
    SaldoCarregado s;
    LerInstantaneo(db, [&] {
        QSqlQuery q = ExecutarNomeado(db, SqlSaldoCarregado, {{QStringLiteral("ID"), produtoId}});
        s = SaldoDaLinha(q);
    });
    return s;
}

void AjustarSaldoCadastro(ComandosEscrita& c, int produtoId, const QString& codigo, const SaldoCarregado& carregado,
                          const Dinheiro& digitado, const QString& historico, const Dinheiro& valorUnitario)
{
    // The difference is taken from the balance that was loaded, not the one stored now. Loaded 8,
    // typed 20 and sold 1 meanwhile: +12 is added to 7, giving 19, so the sale is kept.
    const Dinheiro diferenca = digitado - carregado.saldo;
    if (diferenca.EhZero())
        return;
    // Sales made since loading pass this test; another entry or adjustment changes foraDasVendas
    // and is refused.
    const SaldoCarregado armazenado = SaldoDaLinha(c.Rodar(SqlSaldoCarregado, {{QStringLiteral("ID"), produtoId}}));
    if (armazenado.foraDasVendas != carregado.foraDasVendas)
        throw SaldoAlterado(TextoSaldoCadastroAlterado());
    Lancar(c, MovimentoCadastro(codigo, diferenca, historico, valorUnitario, Relogio::Hoje()), Piso::Livre, produtoId);
}

void LancarEstoqueInicial(ComandosEscrita& c, int produtoId, const QString& codigo, const Dinheiro& estoque,
                          const QString& historico, const Dinheiro& valorUnitario)
{
    if (estoque.EhZero())
        return;
    Lancar(c, MovimentoCadastro(codigo, estoque, historico, valorUnitario, Relogio::Hoje()), Piso::Livre, produtoId);
}

// Moves only the ledger rows. The code in PRODUTOS is not changed here, and corrections and
// reversals find the product by the ledger's code, so both must change together.
void RenomearProduto(ComandosEscrita& c, const QString& codigoAntigo, const QString& codigoNovo)
{
    c.Alterar(QStringLiteral("UPDATE ESTFIC SET CODIGO = :NOVO_CODIGO WHERE CODIGO = :CODIGO_ANTIGO"),
              {{QStringLiteral("NOVO_CODIGO"), codigoNovo}, {QStringLiteral("CODIGO_ANTIGO"), codigoAntigo}});
}

// Leaves ESTGERAL as it is; only the ledger rows of the product go.
void ExcluirMovimentosProduto(ComandosEscrita& c, const QString& codigo)
{
    c.Alterar(QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = :CODIGO"), {{QStringLiteral("CODIGO"), codigo}});
}

// Gives the quantities of a sale back to the balances and deletes its rows; answers how many rows
// were deleted, 0 for a number without rows.
int EstornarVenda(ComandosEscrita& c, int nota)
{
    const QVariantMap venda{{QStringLiteral("NOTA"), nota}};
    // Held first: a rename moves these rows too, so it cannot slip in
    // between the codes read here and the balances changed below.
    c.Alterar(QStringLiteral("UPDATE ESTFIC SET CODIGO = CODIGO WHERE NFISCAL = :NOTA"), venda);
    // The nets are collected and the query finished before the updates start. Two exits of 2 and 1
    // of one product give -3, which becomes a single change of +3.
    QList<QPair<QString, Dinheiro>> liquidos;
    QSqlQuery& q = c.Rodar(QStringLiteral("SELECT CODIGO, SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC "
                                          "WHERE NFISCAL = :NOTA GROUP BY CODIGO"),
                           venda);
    while (ProximaLinha(q))
        liquidos.append({q.value(0).toString(), Dinheiro::DeVariant(q.value(1))});
    q.finish();
    c.Pausa(PausaEstornoLido);
    for (const auto& [codigo, liquido] : liquidos)
        if (!liquido.EhZero())
            MudarSaldoPorCodigo(c, codigo, -liquido);
    return c.Alterar(QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = :NOTA"), venda);
}

void ZerarEstoque(ComandosEscrita& c)
{
    c.Alterar(QStringLiteral("DELETE FROM ESTFIC"));
    c.Alterar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0"));
}

// Clears the ledger alone; the balances in PRODUTOS keep their values, unlike in ZerarEstoque.
void ApagarLivro(ComandosEscrita& c) { c.Alterar(QStringLiteral("DELETE FROM ESTFIC")); }

} // namespace LivroEstoque
