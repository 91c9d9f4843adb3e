/*
 * Reads products, kits and suppliers for the movement form, parses its numbers and writes the
 * movements. The Ler functions and NomeFornecedorMovimento return an empty result when no row
 * matches and leave the message to the caller. The three Registrar functions check the limits
 * first, then do their work inside one Escrever call under the same policy, where
 * LivroEstoque::Lancar records the quantity. A kit is written as one exit per component.
 */
#include "stock/movestoque.h"

#include "core/estoque/livroestoque.h"
#include "core/base/numeros.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// LerComponentes reads these columns by position, so their order must not change. A null QUANT
// becomes 0, which RegistrarSaidaComposicao refuses.
const QString SqlComponentes = QStringLiteral(
    "SELECT KP.CODPROD,COALESCE(KP.QUANT,0) QUANT,P.ID PRODUTO_ID,P.NOME,COALESCE(P.ESTGERAL,0) ESTGERAL "
    "FROM KITPROD KP JOIN PRODUTOS P ON P.CODIGO=KP.CODPROD WHERE KP.CODIGO=:CODIGO ORDER BY P.NOME");

QList<ComponenteMovimento> LerComponentes(QSqlQuery& q)
{
    QList<ComponenteMovimento> lista;
    while (ProximaLinha(q))
        lista.append({TextoAparado(q.value(0)), Dinheiro::DeVariant(q.value(1)), q.value(2).toInt(),
                      TextoAparado(q.value(3)), Dinheiro::DeVariant(q.value(4))});
    q.finish();
    return lista;
}

} // namespace

// The code must arrive without surrounding spaces and in the stored case, as CarregarItem prepares
// it. Columns are read by position. finish() releases the cursor once the single row is copied.
std::optional<ProdutoMovimento> LerProdutoMovimento(QSqlDatabase db, const QString& codigo)
{
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT FIRST 1 P.ID,P.CODIGO,P.NOME,P.VALOR,P.FORNECEDOR,COALESCE(P.ESTGERAL,0) "
                                                 "ESTGERAL,P.TIPOPROD FROM PRODUTOS P WHERE P.CODIGO=:CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    if (!ProximaLinha(q))
        return std::nullopt;
    ProdutoMovimento p;
    p.id = q.value(0).toInt();
    p.codigo = TextoAparado(q.value(1));
    p.nome = TextoAparado(q.value(2));
    p.valor = Dinheiro::DeVariant(q.value(3));
    p.fornecedor = TextoAparado(q.value(4));
    p.estoque = Dinheiro::DeVariant(q.value(5));
    q.finish();
    return p;
}

// Expects the code without the asterisk that marks a kit on screen. Only columns 1 and 2, code and
// name, are used.
std::optional<ComposicaoMovimento> LerComposicaoMovimento(QSqlDatabase db, const QString& codigo)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 K.ID,K.CODIGO,K.NOME,K.VALOT FROM KITMASTER K WHERE K.CODIGO=:CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    if (!ProximaLinha(q))
        return std::nullopt;
    ComposicaoMovimento k{TextoAparado(q.value(1)), TextoAparado(q.value(2))};
    q.finish();
    return k;
}

QList<ComponenteMovimento> LerComponentesMovimento(QSqlDatabase db, const QString& codigo)
{
    QSqlQuery q = ExecutarNomeado(db, SqlComponentes, {{QStringLiteral("CODIGO"), codigo}});
    return LerComponentes(q);
}

std::optional<QString> NomeFornecedorMovimento(QSqlDatabase db, int codigo)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 F.CODIGO,F.NOME FROM FORNECEDOR F WHERE F.CODIGO=:CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    if (!ProximaLinha(q))
        return std::nullopt;
    const QString nome = TextoAparado(q.value(1));
    q.finish();
    return nome;
}

// Drops the currency sign and all white space before reading, so "R$ 1 800,00" is read as
// "1800,00". Text with nothing left, such as "R$" alone, returns false and leaves valor as it was.
bool LerNumeroMovimento(const QString& texto, Dinheiro& valor)
{
    QString limpo = texto.trimmed();
    limpo.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    limpo.remove(QRegularExpression(QStringLiteral("\\s")));
    if (limpo.isEmpty())
        return false;
    return LerSeparadoresDecimais(limpo, valor);
}

// Shared by all three writes, so they refuse, retry and report conflicts alike.
PoliticaEscrita PoliticaMovimentoEstoque()
{
    PoliticaEscrita p;
    p.seOutra = SeOutraTransacao::Recusar;
    p.textoRecusa = TextoOutraOperacao(QStringLiteral("movimentar o estoque"));
    p.mensagemConflito = LivroEstoque::TextoEstoqueAlterado();
    p.tentativas = 8;
    p.pontoPausa = QStringLiteral("movimento-estoque");
    return p;
}

// Replaces the sale price and supplier and records the entry in the same write, so both belong to
// the same movement. The limits are checked before it begins.
void RegistrarEntradaProduto(QSqlDatabase db, const ProdutoMovimento& produto, const QDate& data,
                             const QString& historico, const Dinheiro& quantidade, const Dinheiro& valorVenda,
                             int fornecedor)
{
    ConferirLimiteValor(quantidade);
    ConferirLimiteValor(valorVenda);
    Escrever(db, PoliticaMovimentoEstoque(), [&](ComandosEscrita& c) {
        // The entry also replaces the product's sale price and supplier: of
        // the product loaded, which must still have its code.
        if (!LivroEstoque::SegurarProduto(c, produto.id, produto.codigo))
            throw LivroEstoque::ProdutoAlterado(LivroEstoque::TextoProdutoAlterado());
        c.Alterar(QStringLiteral("UPDATE PRODUTOS SET VALOR=:VALOR,FORNECEDOR=:FORNECEDOR WHERE ID=:ID"),
                  {{QStringLiteral("VALOR"), valorVenda.ParaVariant()},
                   {QStringLiteral("FORNECEDOR"), fornecedor},
                   {QStringLiteral("ID"), produto.id}});
        LivroEstoque::Movimento m;
        m.codigo = produto.codigo;
        m.data = data;
        m.historico = historico.trimmed();
        m.entrada = quantidade;
        // No floor is asked for: an entry raises the balance but may still leave it negative, as
        // -5 plus 3 gives -2.
        LivroEstoque::Lancar(c, m, LivroEstoque::Piso::Livre, produto.id);
    });
}

// The form compared the quantity with the balance it loaded, which may have changed since.
// NaoNegativo has the ledger apply the floor at the time of writing.
void RegistrarSaidaProduto(QSqlDatabase db, const ProdutoMovimento& produto, const QDate& data,
                           const QString& historico, const Dinheiro& quantidade)
{
    ConferirLimiteValor(quantidade);
    Escrever(db, PoliticaMovimentoEstoque(), [&](ComandosEscrita& c) {
        LivroEstoque::Movimento m;
        m.codigo = produto.codigo;
        m.data = data;
        m.historico = historico.trimmed();
        m.saida = quantidade;
        LivroEstoque::Lancar(c, m, LivroEstoque::Piso::NaoNegativo, produto.id);
    });
}

// One Escrever call covers all components, so one that throws stops the whole kit's write rather
// than only its own exit.
void RegistrarSaidaComposicao(QSqlDatabase db, const QString& codigoKit, const QDate& data, const QString& historico,
                              const Dinheiro& quantidade)
{
    ConferirLimiteValor(quantidade);
    Escrever(db, PoliticaMovimentoEstoque(), [&](ComandosEscrita& c) {
        // Read again within the write, so the exits follow the kit as it is now, not as it was
        // when loaded on the form.
        const QList<ComponenteMovimento> componentes = LerComponentes(c.Rodar(SqlComponentes, {{QStringLiteral("CODIGO"), codigoKit}}));
        if (componentes.isEmpty())
            throw ErroSistema(QStringLiteral("O kit não possui componentes."));
        const QString texto = historico.trimmed() + QStringLiteral(" - KIT ") + codigoKit;
        for (const ComponenteMovimento& k : componentes) {
            // A kit holding 2 of a component, taken out 3 times, takes 6 of it. A component with
            // quantity 0 gives 0 and is refused.
            const Dinheiro q = k.quantidade * quantidade;
            if (q <= Dinheiro())
                throw ErroSistema(QStringLiteral("Quantidade inválida no componente %1.").arg(k.codigo));
            LivroEstoque::Movimento m;
            m.codigo = k.codigo;
            m.data = data;
            m.historico = texto;
            m.saida = q;
            LivroEstoque::Lancar(c, m, LivroEstoque::Piso::NaoNegativo, k.produtoId,
                                 QStringLiteral("Estoque insuficiente para o componente %1 - %2.").arg(k.codigo, k.nome));
        }
    });
}
