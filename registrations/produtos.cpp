#include "registrations/produtos.h"

#include "core/banco/escrita.h"
#include "core/estoque/livroestoque.h"
#include "core/base/relogio.h"

#include <QSqlQuery>

namespace {

QVariant CodigoOuNulo(int codigo) { return codigo > 0 ? QVariant(codigo) : InteiroNulo(); }

QVariant TextoOuNulo(const QString& texto) { return texto.isEmpty() ? TextoNulo() : QVariant(texto); }

QString Cortar(const QString& texto, int tamanho) { return texto.trimmed().toUpper().left(tamanho); }

// The parameters shared by the INSERT and the UPDATE.
QVariantMap Parametros(const QString& codigo, const DadosProduto& d)
{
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
    p.insert(QStringLiteral("MEMO"), TextoOuNulo(d.memo.trimmed()));
    p.insert(QStringLiteral("TIPOPROD"), d.tipoProd);
    return p;
}

} // namespace

int GerarIdProduto(QSqlDatabase db, const QString& gerador)
{
    const QString nome = gerador.trimmed().toUpper();
    if (nome != QLatin1String("PRODUTOS") && nome != QLatin1String("ESTFIC"))
        throw ErroSistema(QStringLiteral("Gerador não permitido: ") + gerador);
    return ProximoValorGerador(db, nome);
}

QString CodigoProdutoFinal(const QString& digitado, int chave)
{
    QString codigo = digitado.trimmed();
    if (codigo.isEmpty())
        codigo = QString::number(chave);
    return codigo.toUpper().left(14);
}

bool CodigoProdutoDuplicado(QSqlDatabase db, const QString& codigo, int id)
{
    return ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = :CODIGO AND ID <> :ID"),
                        {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("ID"), id}})
        .isValid();
}

int GravarProduto(QSqlDatabase db, int id, const QString& codigoOriginal, const Dinheiro& estoqueOriginal,
                  const DadosProduto& dados)
{
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        const bool novo = id <= 0;
        const int chave = novo ? GerarIdProduto(db, QStringLiteral("PRODUTOS")) : id;
        const QString codigo = CodigoProdutoFinal(dados.codigo, chave);
        // Checked inside the transaction; the unique key on CODIGO refuses a
        // code that another terminal stores meanwhile.
        if (CodigoProdutoDuplicado(db, codigo, chave))
            throw RecusaCadastro(TextosProduto::CodigoDuplicado, QStringLiteral("edCodigo"));

        const Dinheiro diferenca = dados.estoque - (novo ? Dinheiro() : estoqueOriginal);
        QVariantMap p = Parametros(codigo, dados);
        p.insert(QStringLiteral("ID"), chave);
        try {
            if (novo) {
                // The balance starts at 0; the ledger's opening row brings it
                // to the typed stock.
                p.insert(QStringLiteral("ESTOQUE"), dados.estoque.ParaVariant());
                p.insert(QStringLiteral("MEDIO"), dados.custo.ParaVariant());
                ExecutarNomeadoSemLinhas(db,
                              QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, PESO, CUBAGEM, IPI, CLAS, CLASSE, VALOR, UNIDADE, "
                                             "ESTOQUE, CUSTO, MEDIO, FORNECEDOR, MINIMO, COMPOSICAO, IMPFISCAL, TIPO, LOCACAO, MEMO, "
                                             "ESTGERAL, TIPOPROD, CONTROLE, ENTRADA, SAIDA) VALUES (:ID, :CODIGO, :NOME, :PESO, "
                                             ":CUBAGEM, :IPI, :CLAS, :CLASSE, :VALOR, :UNIDADE, :ESTOQUE, :CUSTO, :MEDIO, "
                                             ":FORNECEDOR, :MINIMO, :COMPOSICAO, :IMPFISCAL, :TIPO, :LOCACAO, :MEMO, 0, "
                                             ":TIPOPROD, 0, 0, 0)"),
                              p);
            } else {
                // The product as it was loaded: saved over a rename by another
                // terminal, this code would take it back and leave its ledger
                // rows under the other one.
                if (!codigoOriginal.isEmpty() && !LivroEstoque::SegurarProduto(c, chave, codigoOriginal))
                    throw ErroSistema(TextosProduto::NaoEncontrado);
                // The update locks the product row; the ledger then checks
                // the stored balance against the one loaded.
                p.insert(QStringLiteral("DIFERENCA"), diferenca.ParaVariant());
                QSqlQuery q = ExecutarNomeado(
                    db,
                    QStringLiteral("UPDATE PRODUTOS SET CODIGO = :CODIGO, NOME = :NOME, PESO = :PESO, CUBAGEM = :CUBAGEM, "
                                   "IPI = :IPI, CLAS = :CLAS, CLASSE = :CLASSE, VALOR = :VALOR, UNIDADE = :UNIDADE, "
                                   "ESTOQUE = COALESCE(ESTGERAL, 0) + :DIFERENCA, CUSTO = :CUSTO, FORNECEDOR = :FORNECEDOR, "
                                   "MINIMO = :MINIMO, COMPOSICAO = :COMPOSICAO, IMPFISCAL = :IMPFISCAL, TIPO = :TIPO, "
                                   "LOCACAO = :LOCACAO, MEMO = :MEMO, TIPOPROD = :TIPOPROD WHERE ID = :ID"),
                    p);
                const int alteradas = q.numRowsAffected();
                q.finish();
                if (alteradas != 1)
                    throw ErroSistema(TextosProduto::NaoEncontrado);
                // Codes are compared exactly: an older lower-case code saved
                // upper-cased takes its movements along too.
                if (!codigoOriginal.isEmpty() && codigo != codigoOriginal) {
                    const QVariantMap troca{{QStringLiteral("NOVO_CODIGO"), codigo},
                                            {QStringLiteral("CODIGO_ANTIGO"), codigoOriginal}};
                    LivroEstoque::RenomearProduto(c, codigoOriginal, codigo);
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE KITPROD SET CODPROD = :NOVO_CODIGO WHERE CODPROD = :CODIGO_ANTIGO"), troca);
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE MESA SET CODIGO = :NOVO_CODIGO WHERE CODIGO = :CODIGO_ANTIGO"), troca);
                    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE SERVICO SET SERVICO = :NOVO_CODIGO WHERE SERVICO = :CODIGO_ANTIGO"), troca);
                }
            }
        } catch (const ErroBanco& erro) {
            if (ViolacaoUnica(erro, QStringLiteral("UQ_PRODUTOS_CODIGO")))
                throw RecusaCadastro(TextosProduto::CodigoDuplicado, QStringLiteral("edCodigo"));
            throw;
        }
        if (novo)
            LivroEstoque::LancarEstoqueInicial(c, chave, codigo, dados.estoque, TextosProduto::EstoqueInicial, dados.custo);
        else
            try {
                LivroEstoque::AjustarSaldoCadastro(c, chave, codigo, estoqueOriginal, dados.estoque,
                                                   TextosProduto::AjusteCadastro, dados.custo);
            } catch (const LivroEstoque::SaldoAlterado& e) {
                throw RecusaCadastro(e.Mensagem(), QStringLiteral("edEstoqueAtual"));
            }
        return chave;
    });
}

QString MotivoBloqueioExclusaoProduto(QSqlDatabase db, const QString& codigo)
{
    if (codigo.isEmpty())
        return {};
    const QVariantMap p{{QStringLiteral("CODIGO"), codigo}};
    if (ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM ESTFIC WHERE CODIGO = :CODIGO AND COALESCE(NFISCAL, 0) <> 0"), p).isValid()
        || ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ID FROM SERVICO WHERE SERVICO = :CODIGO"), p).isValid())
        return QStringLiteral("Este produto ou serviço possui vendas registradas e não pode ser excluído.");
    const QVariant kit = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 CODIGO FROM KITPROD WHERE CODPROD = :CODIGO ORDER BY CODIGO"), p);
    if (kit.isValid())
        return QStringLiteral("Este produto ou serviço faz parte da composição %1 e não pode ser excluído.").arg(kit.toString().trimmed());
    const QVariant mesa = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 MESA FROM MESA WHERE CODIGO = :CODIGO ORDER BY MESA"), p);
    if (mesa.isValid())
        return QStringLiteral("Este produto ou serviço está lançado na comanda %1, ainda aberta, e não pode ser excluído.")
            .arg(mesa.toInt(), 4, 10, QLatin1Char('0'));
    return {};
}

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
