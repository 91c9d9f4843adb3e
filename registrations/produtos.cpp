/*
 * Loads, saves and deletes rows of PRODUTOS together with the stock ledger and the tables that
 * refer to a product by its code. LerProduto gives a snapshot that GravarProduto takes back as the
 * baseline of an edit: a positive key leads to an update, otherwise a row is inserted. The update
 * compares the baseline, the new values and the stored row, so that edits of different fields at
 * two terminals can both survive. Failures inside a write leave as exceptions.
 */
#include "registrations/produtos.h"

#include "core/banco/escrita.h"
#include "core/estoque/livroestoque.h"
#include "core/base/relogio.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Zero or less stands for "none chosen" and is stored as NULL; ProdutoDaLinha turns that NULL back
// into 0, so an untouched field compares as equal.
QVariant CodigoOuNulo(int codigo) { return codigo > 0 ? QVariant(codigo) : InteiroNulo(); }

QVariant TextoOuNulo(const QString& texto) { return texto.isEmpty() ? TextoNulo() : QVariant(texto); }

// Trimming comes before the cut, so leading blanks use up no room: " un " cut to 2 gives "UN".
QString Cortar(const QString& texto, int tamanho) { return texto.trimmed().toUpper().left(tamanho); }

// The parameters shared by the INSERT and the UPDATE.
QVariantMap Parametros(const QString& codigo, const DadosProduto& d)
{
    // The keys are the column names, which AtualizarProduto uses to look values up. ESTOQUE and
    // MEDIO are left out because the insert adds them itself and the update treats stock
    // separately.
    QVariantMap p;
    p.insert(QStringLiteral("CODIGO"), codigo.toUpper().left(14));
    p.insert(QStringLiteral("NOME"), d.nome.trimmed().left(40));
    p.insert(QStringLiteral("PESO"), d.peso.ParaVariant());
    p.insert(QStringLiteral("CUBAGEM"), d.cubagem.ParaVariant());
    p.insert(QStringLiteral("IPI"), d.ipi.ParaVariant());
    p.insert(QStringLiteral("CLAS"), Cortar(d.clas, 4));
    p.insert(QStringLiteral("CLASSE"), CodigoOuNulo(d.classe));
    p.insert(QStringLiteral("VALOR"), d.valor.ParaVariant());
    p.insert(QStringLiteral("UNIDADE"), Cortar(d.unidade, 2));
    p.insert(QStringLiteral("CUSTO"), d.custo.ParaVariant());
    p.insert(QStringLiteral("FORNECEDOR"), CodigoOuNulo(d.fornecedor));
    p.insert(QStringLiteral("MINIMO"), d.minimo.ParaVariant());
    p.insert(QStringLiteral("COMPOSICAO"), Cortar(d.composicao, 1));
    p.insert(QStringLiteral("IMPFISCAL"), Cortar(d.impFiscal, 4));
    p.insert(QStringLiteral("TIPO"), Cortar(d.tipo, 1));
    p.insert(QStringLiteral("LOCACAO"), Cortar(d.locacao, 5));
    // A memo of blanks only is stored as NULL, not as empty text.
    p.insert(QStringLiteral("MEMO"), TextoOuNulo(d.memo.trimmed()));
    p.insert(QStringLiteral("TIPOPROD"), d.tipoProd);
    return p;
}

} // namespace

// The name is trimmed and upper-cased before it is tested, so " estfic " passes, while "TIPOS"
// raises ErroSistema before a number is drawn.
int GerarIdProduto(QSqlDatabase db, const QString& gerador)
{
    const QString nome = gerador.trimmed().toUpper();
    if (nome != QLatin1String("PRODUTOS") && nome != QLatin1String("ESTFIC"))
        throw ErroSistema(QStringLiteral("Gerador não permitido: ") + gerador);
    return ProximoValorGerador(db, nome);
}

// A blank code falls back to the row's key: key 57 gives "57". A typed one is trimmed, upper-cased
// and cut to 14 characters, the same limit that Parametros applies.
QString CodigoProdutoFinal(const QString& digitado, int chave)
{
    QString codigo = digitado.trimmed();
    if (codigo.isEmpty())
        codigo = QString::number(chave);
    return codigo.toUpper().left(14);
}

// A row found gives a valid value, whatever its ID. Leaving out the given ID lets a product keep
// its own code.
bool CodigoProdutoDuplicado(QSqlDatabase db, const QString& codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
        .isValid();
}

namespace {

// The columns a save of a stored product may write, the control that edits
// each and how a message names it.
struct CampoProduto {
    // Must match a key of the map built by Parametros, since it both finds the value and goes into
    // the text of the UPDATE.
    const char* coluna;
    const char* controle;
    const char* nome;
};

// An update can write just the columns listed here, so a new editable column needs a row as well
// as an entry in Parametros. The order also decides which conflict is reported first.
const CampoProduto CamposProduto[] = {
    {"CODIGO", "edCodigo", "o código"},
    {"NOME", "edNome", "o nome"},
    {"TIPOPROD", "cbTipoProduto", "o tipo do cadastro"},
    {"CLASSE", "cbGrupo", "o grupo"},
    {"UNIDADE", "cbUnidade", "a unidade"},
    {"VALOR", "edPrecoVenda", "o preço de venda"},
    {"CUSTO", "edCusto", "o custo"},
    {"PESO", "edComissao", "a comissão"},
    {"MINIMO", "edEstoqueMinimo", "o estoque mínimo"},
    {"LOCACAO", "edLocalizacao", "a localização"},
    {"FORNECEDOR", "cbFornecedor", "o fornecedor"},
    {"IPI", "edIPI", "o IPI"},
    {"CLAS", "edClassificacao", "a classificação fiscal"},
    {"IMPFISCAL", "edImpFiscal", "a impressão fiscal"},
    {"CUBAGEM", "edCubagem", "a cubagem"},
    {"COMPOSICAO", "edComposicao", "a composição"},
    {"TIPO", "edTipoInterno", "o tipo interno"},
    {"MEMO", "memObservacao", "as observações"},
};

const QString SqlLerProduto =
    QStringLiteral("SELECT ID, CODIGO, NOME, PESO, CUBAGEM, IPI, CLAS, CLASSE, VALOR, UNIDADE, ESTOQUE, CUSTO, MEDIO, "
                   "FORNECEDOR, MINIMO, COMPOSICAO, IMPFISCAL, TIPO, LOCACAO, MEMO, ESTGERAL, CONTROLE, ENTRADA, SAIDA, "
                   "TIPOPROD FROM PRODUTOS WHERE ID = :ID");

// Answers empty when the query has no row. Columns are found by name, so the order in
// SqlLerProduto is free, but a column read here must be selected there.
std::optional<ProdutoCarregado> ProdutoDaLinha(QSqlQuery& q)
{
    if (!ProximaLinha(q))
        return std::nullopt;
    const QSqlRecord r = q.record();
    auto v = [&](const char* campo) { return q.value(r.indexOf(QLatin1String(campo))); };
    auto numero = [&](const char* campo) { return Dinheiro::DeVariant(v(campo)); };
    ProdutoCarregado p;
    p.id = v("ID").toInt();
    p.codigo = TextoAparado(v("CODIGO"));
    DadosProduto& d = p.dados;
    d.codigo = p.codigo;
    d.nome = TextoAparado(v("NOME"));
    d.tipoProd = TextoAparado(v("TIPOPROD"));
    d.classe = v("CLASSE").isNull() ? 0 : v("CLASSE").toInt();
    d.fornecedor = v("FORNECEDOR").isNull() ? 0 : v("FORNECEDOR").toInt();
    d.unidade = TextoAparado(v("UNIDADE"));
    d.clas = TextoAparado(v("CLAS"));
    d.impFiscal = TextoAparado(v("IMPFISCAL"));
    d.composicao = TextoAparado(v("COMPOSICAO"));
    d.tipo = TextoAparado(v("TIPO"));
    d.locacao = TextoAparado(v("LOCACAO"));
    d.memo = v("MEMO").isNull() ? QString() : v("MEMO").toString();
    d.valor = numero("VALOR");
    d.custo = numero("CUSTO");
    d.peso = numero("PESO");
    d.ipi = numero("IPI");
    d.cubagem = numero("CUBAGEM");
    d.minimo = numero("MINIMO");
    // The stock offered for editing is the ledger balance ESTGERAL, not ESTOQUE; the differences
    // worked out on saving start from it.
    d.estoque = numero("ESTGERAL");
    p.medio = numero("MEDIO");
    q.finish();
    return p;
}

// The values as a save writes them, column by column; the code exactly as
// given (an older lower-case code differs from its upper-cased form).
QVariantMap ValoresGravados(const QString& codigo, const DadosProduto& d)
{
    QVariantMap p = Parametros(codigo, d);
    p.insert(QStringLiteral("CODIGO"), codigo);
    return p;
}

// NULL equals only NULL; other values are compared as text. Both sides should therefore come from
// ValoresGravados, which gives them the same form.
bool MesmoValor(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The key is drawn first because a blank code is derived from it. The product row goes in before
// the ledger's opening row, which refers to it by key and code.
int InserirProduto(ComandosEscrita& c, QSqlDatabase db, const DadosProduto& dados)
{
    const int chave = GerarIdProduto(db, QStringLiteral("PRODUTOS"));
    const QString codigo = CodigoProdutoFinal(dados.codigo, chave);
    // Checked inside the transaction; the unique key on CODIGO refuses a
    // code that another terminal stores meanwhile.
    if (CodigoProdutoDuplicado(db, codigo, chave))
        throw RecusaCadastro(TextosProduto::CodigoDuplicado, QStringLiteral("edCodigo"));
    QVariantMap p = Parametros(codigo, dados);
    p.insert(QStringLiteral("ID"), chave);
    // The balance starts at 0; the ledger's opening row brings it to the
    // typed stock.
    p.insert(QStringLiteral("ESTOQUE"), dados.estoque.ParaVariant());
    // With no earlier purchases to average, the average cost starts as the typed cost.
    p.insert(QStringLiteral("MEDIO"), dados.custo.ParaVariant());
    c.Rodar(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, PESO, CUBAGEM, IPI, CLAS, CLASSE, VALOR, UNIDADE, "
                           "ESTOQUE, CUSTO, MEDIO, FORNECEDOR, MINIMO, COMPOSICAO, IMPFISCAL, TIPO, LOCACAO, MEMO, "
                           "ESTGERAL, TIPOPROD, CONTROLE, ENTRADA, SAIDA) VALUES (:ID, :CODIGO, :NOME, :PESO, "
                           ":CUBAGEM, :IPI, :CLAS, :CLASSE, :VALOR, :UNIDADE, :ESTOQUE, :CUSTO, :MEDIO, "
                           ":FORNECEDOR, :MINIMO, :COMPOSICAO, :IMPFISCAL, :TIPO, :LOCACAO, :MEMO, 0, "
                           ":TIPOPROD, 0, 0, 0)"),
            p);
    LivroEstoque::LancarEstoqueInicial(c, chave, codigo, dados.estoque, TextosProduto::EstoqueInicial, dados.custo);
    return chave;
}

// Holds the row, then merges the edit column by column, carries a code change to the other tables
// and lastly adjusts the balance. The order matters: the comparison relies on the row being held,
// and the adjustment uses the final code.
void AtualizarProduto(ComandosEscrita& c, QSqlDatabase db, const ProdutoCarregado& carregado, const DadosProduto& dados)
{
    const int chave = carregado.id;
    const QString codigo = CodigoProdutoFinal(dados.codigo, chave);
    // An unchanged code skips the search; an older lower-case code counts as changed here because
    // the final one is upper-cased.
    if (codigo != carregado.codigo && CodigoProdutoDuplicado(db, codigo, chave))
        throw RecusaCadastro(TextosProduto::CodigoDuplicado, QStringLiteral("edCodigo"));

    // The product as it was loaded, its row held: renamed by another
    // terminal since, it is refused (its ledger rows went with the new code);
    // a sale at another terminal that holds the row makes this a conflict,
    // and the save runs again.
    if (!carregado.codigo.isEmpty() && !LivroEstoque::SegurarProduto(c, chave, carregado.codigo))
        throw ErroSistema(TextosProduto::NaoEncontrado);
    // ESTOQUE follows the balance the stock ledger leaves below.
    const Dinheiro diferenca = dados.estoque - carregado.dados.estoque;
    // Applies the user's change to the current balance, not to the loaded one: loaded 10, typed 12
    // and a balance now at 9 give 9 + 2 = 11. The row count also detects a deleted product when an
    // empty loaded code skipped the hold above.
    if (c.Alterar(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE = COALESCE(ESTGERAL, 0) + :DIFERENCA WHERE ID = :ID"),
                  {{QStringLiteral("DIFERENCA"), diferenca.ParaVariant()}, {QStringLiteral("ID"), chave}})
        != 1)
        throw ErroSistema(TextosProduto::NaoEncontrado);

    // With the row held, what is stored now is what this save writes over.
    std::optional<ProdutoCarregado> armazenado = ProdutoDaLinha(c.Rodar(SqlLerProduto, {{QStringLiteral("ID"), chave}}));
    if (!armazenado)
        throw ErroSistema(TextosProduto::NaoEncontrado);
    // Three versions of the same columns: what the user wants, what was loaded and what is stored
    // now.
    const QVariantMap novo = ValoresGravados(codigo, dados);
    const QVariantMap antes = ValoresGravados(carregado.codigo, carregado.dados);
    const QVariantMap agora = ValoresGravados(armazenado->codigo, armazenado->dados);
    QStringList colunas;
    QVariantMap parametros{{QStringLiteral("ID"), chave}};
    for (const CampoProduto& campo : CamposProduto) {
        const QString coluna = QLatin1String(campo.coluna);
        const QVariant valor = novo.value(coluna);
        // With a price loaded as 10 and left alone, another terminal's 11 stays. If the user typed
        // 12 and 12 is already stored, nothing is left to write.
        if (MesmoValor(valor, antes.value(coluna)) || MesmoValor(valor, agora.value(coluna)))
            continue; // not changed by the user, or already stored so
        // Here the user changed the field and someone else changed it differently: loaded 10,
        // typed 12, stored 11. The save is refused, and the exception undoes the steps already
        // taken in this transaction.
        if (!MesmoValor(agora.value(coluna), antes.value(coluna)))
            throw RecusaCadastro(TextoCampoProdutoAlterado(QString::fromUtf8(campo.nome)), QLatin1String(campo.controle));
        // Only the column name, taken from the constant table, enters the SQL text; the value is
        // bound.
        colunas << coluna + QStringLiteral(" = :") + coluna;
        parametros.insert(coluna, valor);
    }
    // Without changed columns the SET list would be empty and the statement invalid.
    if (!colunas.isEmpty())
        c.Alterar(QStringLiteral("UPDATE PRODUTOS SET ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = :ID"),
                  parametros);
    // Codes are compared exactly: an older lower-case code saved upper-cased
    // takes its movements along too.
    if (codigo != armazenado->codigo && !armazenado->codigo.isEmpty()) {
        // These tables hold the code itself, not the product's ID, so a rename that missed one
        // would leave its rows pointing at a code that no longer exists.
        const QVariantMap troca{{QStringLiteral("NOVO_CODIGO"), codigo}, {QStringLiteral("CODIGO_ANTIGO"), armazenado->codigo}};
        LivroEstoque::RenomearProduto(c, armazenado->codigo, codigo);
        c.Alterar(QStringLiteral("UPDATE KITPROD SET CODPROD = :NOVO_CODIGO WHERE CODPROD = :CODIGO_ANTIGO"), troca);
        c.Alterar(QStringLiteral("UPDATE MESA SET CODIGO = :NOVO_CODIGO WHERE CODIGO = :CODIGO_ANTIGO"), troca);
        c.Alterar(QStringLiteral("UPDATE SERVICO SET SERVICO = :NOVO_CODIGO WHERE SERVICO = :CODIGO_ANTIGO"), troca);
    }
    try {
        // Receives the loaded balance along with the part of it that sales did not make, so that
        // sales since the load can be told from other stock changes. It comes after the rename
        // because it is given the new code.
        LivroEstoque::AjustarSaldoCadastro(c, chave, codigo, {carregado.dados.estoque, carregado.estoqueForaDasVendas},
                                           dados.estoque, TextosProduto::AjusteCadastro, dados.custo);
    } catch (const LivroEstoque::SaldoAlterado& e) {
        throw RecusaCadastro(e.Mensagem(), QStringLiteral("edEstoqueAtual"));
    }
}

} // namespace

std::optional<ProdutoCarregado> LerProduto(QSqlDatabase db, int id)
{
    // The product's stock and the part of it sales did not make are read
    // together, in one snapshot: a sale committed in between would
    // otherwise count in one and not in the other, and the save would take
    // it for another user's change.
    std::optional<ProdutoCarregado> p;
    // The product and its ledger figure must stay inside this one call; an unknown ID leaves the
    // result empty and skips the ledger.
    LerInstantaneo(db, [&] {
        QSqlQuery q = ExecutarNomeado(db, SqlLerProduto, {{QStringLiteral("ID"), id}});
        p = ProdutoDaLinha(q);
        if (p)
            p->estoqueForaDasVendas = LivroEstoque::LerSaldoCarregado(db, id).foraDasVendas;
    });
    return p;
}

// The field name must bring its article, as in CamposProduto: "o custo" gives "Outro usuário
// alterou o custo deste produto...".
QString TextoCampoProdutoAlterado(const QString& campo)
{
    return QStringLiteral("Outro usuário alterou ") + campo
        + QStringLiteral(" deste produto depois que ele foi carregado. Recarregue o produto e faça a alteração novamente.");
}

// The loaded record must be passed as LerProduto gave it, with the edits only in the other
// argument. Changing both alike would make an edit look untouched, and it would not be written.
int GravarProduto(QSqlDatabase db, const ProdutoCarregado& carregado, const DadosProduto& dados)
{
    return Escrever(db, PoliticaCadastro(), [&](ComandosEscrita& c) {
        try {
            if (carregado.id <= 0)
                return InserirProduto(c, db, dados);
            AtualizarProduto(c, db, carregado, dados);
            return carregado.id;
        } catch (const ErroBanco& erro) {
            // The earlier search cannot see a code that another terminal has not committed yet;
            // the unique key still refuses it, and the user gets the same message. Other database
            // errors pass on unchanged.
            if (ViolacaoUnica(erro, QStringLiteral("UQ_PRODUTOS_CODIGO")))
                throw RecusaCadastro(TextosProduto::CodigoDuplicado, QStringLiteral("edCodigo"));
            throw;
        }
    });
}

// Empty text means that nothing blocks the deletion. The checks run from sales to compositions to
// open tabs, and the first one that finds a row supplies the message.
QString MotivoBloqueioExclusaoProduto(QSqlDatabase db, const QString& codigo)
{
    if (codigo.isEmpty())
        return {};
    const QVariantMap p{{QStringLiteral("CODIGO"), codigo}};
    // Ledger rows whose NFISCAL is 0 or NULL do not block; ExcluirProduto removes the product's
    // movements itself.
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM ESTFIC WHERE CODIGO = :CODIGO AND COALESCE(NFISCAL, 0) <> 0"), p).isValid()
        || ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM SERVICO WHERE SERVICO = :CODIGO"), p).isValid())
        return QStringLiteral("Este produto ou serviço possui vendas registradas e não pode ser excluído.");
    // The ordering makes the message name the lowest composition code when several contain the
    // product.
    const QVariant kit = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 CODIGO FROM KITPROD WHERE CODPROD = :CODIGO ORDER BY CODIGO"), p);
    if (kit.isValid())
        return QStringLiteral("Este produto ou serviço faz parte da composição %1 e não pode ser excluído.").arg(kit.toString().trimmed());
    const QVariant mesa = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 MESA FROM MESA WHERE CODIGO = :CODIGO ORDER BY MESA"), p);
    // The number is padded to four digits: 7 appears as 0007.
    if (mesa.isValid())
        return QStringLiteral("Este produto ou serviço está lançado na comanda %1, ainda aberta, e não pode ser excluído.")
            .arg(mesa.toInt(), 4, 10, QLatin1Char('0'));
    return {};
}

// The reasons are looked up again inside the transaction, so an earlier answer shown to the user
// is not relied on. Movements go before the product, and an empty code skips them because they are
// found by code.
void ExcluirProduto(QSqlDatabase db, int id, const QString& codigo)
{
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        const QString motivo = MotivoBloqueioExclusaoProduto(db, codigo);
        if (!motivo.isEmpty())
            throw RecusaCadastro(motivo);
        if (!codigo.isEmpty())
            LivroEstoque::ExcluirMovimentosProduto(c, codigo);
        ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM PRODUTOS WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}
