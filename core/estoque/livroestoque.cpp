#include "core/estoque/livroestoque.h"

#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/relogio.h"

#include <QSqlQuery>

namespace LivroEstoque {

namespace {

QVariant InteiroOuNulo(const std::optional<int>& valor) { return valor ? QVariant(*valor) : InteiroNulo(); }
QVariant TextoOuNulo(const QString& texto) { return texto.isEmpty() ? TextoNulo() : QVariant(texto); }

void MudarSaldoPorCodigo(ComandosEscrita& c, const QString& codigo, const Dinheiro& delta)
{
    c.Alterar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + :DELTA WHERE CODIGO = :CODIGO"),
              {{QStringLiteral("DELTA"), delta.ParaVariant()}, {QStringLiteral("CODIGO"), codigo}});
}

// Locks the stored row (an update that changes nothing) and reads it; the
// row gone or changed since it was loaded refuses.
ValoresLancamento TravarLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado)
{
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
    QString sql = QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + :DELTA WHERE ") + onde;
    if (piso == Piso::NaoNegativo) {
        // The database tests the balance again, in the statement itself.
        sql += QStringLiteral(" AND COALESCE(ESTGERAL, 0) >= :QUANT");
        saldo.insert(QStringLiteral("QUANT"), (-liquido).ParaVariant());
    }
    if (c.Alterar(sql, saldo) != 1) {
        // No balance changed: a row written now would drift from it.
        if (!c.Valor(QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE ") + onde, produto).isValid())
            throw ProdutoAlterado(TextoProdutoAlterado());
        throw SemEstoque(semEstoque.isEmpty() ? TextoEstoqueAlterado() : semEstoque);
    }

    const int id = c.NovoId(QStringLiteral("ESTFIC"));
    c.Rodar(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL, VENDEDOR, "
                           "CLIENTE, CAIXA, COMANDA) VALUES (:ID, :CODIGO, :DATA, :HISTORICO, :ENTRADA, :SAIDA, :VALOR, "
                           ":NFISCAL, :VENDEDOR, :CLIENTE, :CAIXA, :COMANDA)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("CODIGO"), m.codigo},
             {QStringLiteral("DATA"), m.data},
             {QStringLiteral("HISTORICO"), m.historico.left(50)},
             // A sale row carries no entry at all (ENTRADA empty).
             {QStringLiteral("ENTRADA"), m.nfiscal && m.entrada.EhZero() ? TextoNulo() : m.entrada.ParaVariant()},
             {QStringLiteral("SAIDA"), m.saida.ParaVariant()},
             {QStringLiteral("VALOR"), m.valor ? m.valor->ParaVariant() : TextoNulo()},
             {QStringLiteral("NFISCAL"), InteiroOuNulo(m.nfiscal)},
             {QStringLiteral("VENDEDOR"), InteiroOuNulo(m.vendedor)},
             {QStringLiteral("CLIENTE"), InteiroOuNulo(m.cliente)},
             {QStringLiteral("CAIXA"), InteiroOuNulo(m.caixa)},
             {QStringLiteral("COMANDA"), TextoOuNulo(m.comanda)}});
    return id;
}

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
    const Dinheiro delta = (novo.entrada - novo.saida) - (armazenado.entrada - armazenado.saida);
    if (!delta.EhZero())
        MudarSaldoPorCodigo(c, codigo, delta);
}

void ExcluirLancamento(ComandosEscrita& c, int id, const QString& codigo, const ValoresLancamento& carregado)
{
    const ValoresLancamento armazenado = TravarLancamento(c, id, codigo, carregado);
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
        s.foraDasVendas = Dinheiro::DeVariant(q.value(1));
    }
    q.finish();
    return s;
}

} // namespace

SaldoCarregado LerSaldoCarregado(QSqlDatabase db, int produtoId)
{
    QSqlQuery q = ExecutarNomeado(db, SqlSaldoCarregado, {{QStringLiteral("ID"), produtoId}});
    return SaldoDaLinha(q);
}

void AjustarSaldoCadastro(ComandosEscrita& c, int produtoId, const QString& codigo, const SaldoCarregado& carregado,
                          const Dinheiro& digitado, const QString& historico, const Dinheiro& valorUnitario)
{
    const Dinheiro diferenca = digitado - carregado.saldo;
    if (diferenca.EhZero())
        return;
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

void RenomearProduto(ComandosEscrita& c, const QString& codigoAntigo, const QString& codigoNovo)
{
    c.Alterar(QStringLiteral("UPDATE ESTFIC SET CODIGO = :NOVO_CODIGO WHERE CODIGO = :CODIGO_ANTIGO"),
              {{QStringLiteral("NOVO_CODIGO"), codigoNovo}, {QStringLiteral("CODIGO_ANTIGO"), codigoAntigo}});
}

void ExcluirMovimentosProduto(ComandosEscrita& c, const QString& codigo)
{
    c.Alterar(QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = :CODIGO"), {{QStringLiteral("CODIGO"), codigo}});
}

int EstornarVenda(ComandosEscrita& c, int nota)
{
    const QVariantMap venda{{QStringLiteral("NOTA"), nota}};
    // Held first: a rename moves these rows too, so it cannot slip in
    // between the codes read here and the balances changed below.
    c.Alterar(QStringLiteral("UPDATE ESTFIC SET CODIGO = CODIGO WHERE NFISCAL = :NOTA"), venda);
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

void ApagarLivro(ComandosEscrita& c) { c.Alterar(QStringLiteral("DELETE FROM ESTFIC")); }

} // namespace LivroEstoque
