#include "counter/postagem.h"
#include "core/banco/caixaatual.h"

#include "core/estoque/livroestoque.h"

#include "core/base/erros.h"
#include "core/base/numeros.h"
#include "core/base/relogio.h"

#include <QSqlQuery>

#include <memory>
#include <vector>

const QString MensagemComandaInvalida = QStringLiteral("Comanda invalida para fechamento.");
const QString MensagemAtendimentoNaoLocalizado = QStringLiteral("Atendimento nao localizado para pagamento.");
const QString MensagemValorInferior = QStringLiteral("Valor informado inferior ao total da conta.");
const QString MensagemPagamentoNegativo = QStringLiteral("O valor de uma forma de pagamento nao pode ser negativo.");
const QString MensagemCaixaFechadoVenda = QStringLiteral("O caixa esta fechado. Abra o caixa antes de fechar a venda.");
const QString MensagemAtendimentoJaFechado =
    QStringLiteral("Este atendimento nao existe mais: ele foi pago ou excluido em outro terminal.");
const QString MensagemItensAlterados = QStringLiteral(
    "Os itens do atendimento foram alterados em outro terminal. Confira o novo total e feche o pagamento novamente.");
const QString MensagemAtendimentoSemItens = QStringLiteral("Inclua ao menos um item antes de fechar o pagamento.");
const QString MensagemOutraOperacao =
    QStringLiteral("Existe outra operação em andamento. Finalize-a antes de fechar a comanda.");
const QString MensagemConcorrencia =
    QStringLiteral("Outros terminais estao gravando vendas neste momento. Tente fechar a comanda novamente.");
const QString MensagemTaxaInvalida = QStringLiteral("Informe uma taxa administrativa de 0 a 100%.");
const QString MensagemEmpresaAusente = QStringLiteral("Dados da empresa nao encontrados para numerar a venda.");
const QString MensagemTrocoDinheiro =
    QStringLiteral("O troco só pode sair do dinheiro (forma 01): as outras formas ficam com o valor informado.");

namespace {

__extension__ typedef __int128 Largo;

int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The ticket's header and items' sum, read through the write's statements
// or alone.
template <typename Leitor>
AtendimentoPagamento LerAtendimento(int mesa, Leitor&& rodar)
{
    if (mesa <= 0)
        throw ErroSistema(MensagemComandaInvalida);
    const QVariantMap parametros{{QStringLiteral("MESA"), mesa}};
    AtendimentoPagamento a;
    {
        QSqlQuery& q = rodar(
            QStringLiteral("SELECT FIRST 1 MESA,CLIENTE,VENDEDOR,COALESCE(VALOR,0) VALOR FROM CABMESA WHERE MESA=:MESA"),
            parametros);
        if (!ProximaLinha(q)) {
            q.finish();
            throw ErroSistema(MensagemAtendimentoNaoLocalizado);
        }
        a.mesa = Inteiro(q.value(0));
        a.cliente = Inteiro(q.value(1));
        a.vendedor = Inteiro(q.value(2));
        a.total = Dinheiro::DeVariant(q.value(3));
        q.finish();
    }
    {
        QSqlQuery& q =
            rodar(QStringLiteral("SELECT COALESCE(SUM(QUANT*VALOR),0) TOTAL FROM MESA WHERE MESA=:MESA"), parametros);
        if (ProximaLinha(q)) {
            const Dinheiro soma = Dinheiro::DeVariant(q.value(0));
            if (soma > Dinheiro())
                a.total = soma;
        }
        q.finish();
    }
    return a;
}

Dinheiro Informado(const DadosVenda& dados)
{
    Dinheiro soma;
    for (const PagamentoCupom& p : dados.pagamentos)
        soma += p.valor;
    return soma;
}

// The ticket read inside the transaction must still add up to what the
// payment screen showed, have items and be paid in full.
void ConferirAtendimento(const DadosVenda& dados, const AtendimentoSeguro& seguro)
{
    if (seguro.atendimento.total != dados.totalEsperado)
        throw ErroSistema(MensagemItensAlterados);
    if (seguro.itens.empty())
        throw ErroSistema(MensagemAtendimentoSemItens);
    if (Informado(dados) < seguro.atendimento.total)
        throw ErroSistema(MensagemValorInferior);
}

// The receipt, from the rows of this transaction, before the ticket goes:
// each payment row with the amount its title holds, and what was received.
Cupom42 MontarCupom(const VendaPostada& venda, const DadosVenda& dados, const TitulosVenda& titulos,
                    const QSqlDatabase& db)
{
    VendaCupom cupom;
    cupom.venda = venda.venda;
    cupom.momento = QDateTime(venda.data, Relogio::Agora().time());
    cupom.comanda = dados.mesa;
    cupom.caixa = venda.caixa;
    cupom.cliente = dados.nomeCliente;
    cupom.vendedor = venda.vendedor;
    cupom.total = venda.total;
    for (std::size_t i = 0; i < cupom.pagamentos.size(); ++i)
        cupom.pagamentos[i] = PagamentoCupom{dados.pagamentos[i].forma, titulos.valores[i]};
    cupom.recebido = Informado(dados);
    return CupomVenda(cupom, db);
}

// One run of the posting's body.
VendaPostada Postar(ComandosEscrita& c, const DadosVenda& dados)
{
    VendaPostada venda;
    venda.tentativas = c.Tentativa();
    venda.data = dados.data.isValid() ? dados.data : Relogio::Hoje();
    // Planned before anything is written: a card charged beyond the bill
    // refuses the sale here.
    const TitulosVenda titulos = PlanejarTitulosVenda(c, dados, dados.totalEsperado);
    venda.venda = TomarNumeroVenda(c);
    venda.caixa = SegurarCaixaVenda(c);
    const AtendimentoSeguro seguro = SegurarAtendimentoVenda(c, dados.mesa);
    ConferirAtendimento(dados, seguro);
    venda.vendedor = seguro.atendimento.vendedor;
    venda.total = seguro.atendimento.total;

    GravarFaturaVenda(c, venda, dados);
    GravarTitulosVenda(c, venda, dados, titulos);
    GravarItensEEstoqueVenda(c, venda, dados, seguro.itens);
    venda.cupom = MontarCupom(venda, dados, titulos, c.Banco());
    c.Pausa(PausaPostagemGravada);
    ExcluirAtendimentoPago(c, dados.mesa);
    return venda;
}

} // namespace

bool EhProdutoVenda(const QString& codigo)
{
    return !codigo.isEmpty() && !codigo.startsWith(QLatin1Char('*')) && !codigo.startsWith(QLatin1Char('/'));
}

int TomarNumeroVenda(ComandosEscrita& c)
{
    // The company row is locked before its number is read: under read
    // committed a number read first could be taken by another terminal that
    // commits in between. Waiting here also puts the sales in a queue.
    c.Alterar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR=NUMERADOR"));
    const QVariant ultimo = c.Valor(QStringLiteral("SELECT FIRST 1 COALESCE(NUMERADOR,0) N FROM EMPRESA"));
    if (!ultimo.isValid())
        throw ErroSistema(MensagemEmpresaAusente);
    const int numero = Inteiro(ultimo) + 1;
    c.Alterar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR=:N"), {{QStringLiteral("N"), numero}});
    return numero;
}

int SegurarCaixaVenda(ComandosEscrita& c) { return SegurarCaixaAberto(c, MensagemCaixaFechadoVenda); }

AtendimentoSeguro SegurarAtendimentoVenda(ComandosEscrita& c, int mesa)
{
    const QVariantMap parametros{{QStringLiteral("MESA"), mesa}};
    if (c.Alterar(QStringLiteral("UPDATE CABMESA SET MESA=MESA WHERE MESA=:MESA"), parametros) != 1)
        throw ErroSistema(MensagemAtendimentoJaFechado);
    AtendimentoSeguro seguro;
    seguro.atendimento =
        LerAtendimento(mesa, [&c](const QString& sql, const QVariantMap& p) -> QSqlQuery& { return c.Rodar(sql, p); });
    QSqlQuery& q =
        c.Rodar(QStringLiteral("SELECT CODIGO,NOMEP,FUNC,QUANT,VALOR FROM MESA WHERE MESA=:MESA ORDER BY ID"), parametros);
    while (ProximaLinha(q))
        seguro.itens.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), Inteiro(q.value(2)),
                                Dinheiro::DeVariant(q.value(3)), Dinheiro::DeVariant(q.value(4))});
    q.finish();
    return seguro;
}

void GravarFaturaVenda(ComandosEscrita& c, const VendaPostada& venda, const DadosVenda& dados)
{
    c.Rodar(QStringLiteral("INSERT INTO FATURA (ID,NOTA,CAIXA,DATA,CLIENTE,VALOR,VENDEDOR,COMANDA,CODCLIENTE) "
                           "VALUES (:ID,:NOTA,:CAIXA,:DATA,:CLIENTE,:VALOR,:VEND,:COMANDA,:CODCLIENTE)"),
            {{QStringLiteral("ID"), c.NovoId(QStringLiteral("FATURA"))},
             {QStringLiteral("NOTA"), venda.venda},
             {QStringLiteral("CAIXA"), venda.caixa},
             {QStringLiteral("DATA"), venda.data},
             {QStringLiteral("CLIENTE"), dados.nomeCliente.trimmed().left(40)},
             {QStringLiteral("VALOR"), venda.total.ParaVariant()},
             {QStringLiteral("VEND"), venda.vendedor},
             {QStringLiteral("COMANDA"), dados.mesa},
             {QStringLiteral("CODCLIENTE"), dados.cliente}});
}

BaixaForma BaixaDaForma(const QVariant& bx)
{
    if (!bx.isValid()) // no such form
        return BaixaForma::EmAberto;
    const QString letra = bx.toString().trimmed().toUpper();
    if (letra == QLatin1String("N"))
        return BaixaForma::EmAberto;
    if (letra == QLatin1String("C"))
        return BaixaForma::Cartao;
    return BaixaForma::AVista;
}

std::array<Dinheiro, 3> ValoresTitulosVenda(const Dinheiro& total, const std::array<PagamentoTitulo, 3>& linhas)
{
    std::array<Dinheiro, 3> valores{};
    const auto gera = [](const PagamentoTitulo& l) { return l.forma > 0 && l.valor > Dinheiro(); };
    const auto daTroco = [](const PagamentoTitulo& l) { return l.forma == FormaPagamentoDinheiro; };
    // Every row of another form first, whatever its place: its amount is
    // fixed, so together they may not go past what the sale owes.
    Dinheiro devido = total;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const PagamentoTitulo& l = linhas[i];
        if (!gera(l) || daTroco(l))
            continue;
        if (l.valor > devido)
            throw ErroSistema(MensagemTrocoDinheiro);
        valores[i] = l.valor;
        devido -= l.valor;
    }
    // The cash rows cover the rest in row order; what they bring beyond it
    // is the change, taken off the last of them first.
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const PagamentoTitulo& l = linhas[i];
        if (!gera(l) || !daTroco(l) || devido <= Dinheiro())
            continue;
        valores[i] = l.valor < devido ? l.valor : devido;
        devido -= valores[i];
    }
    return valores;
}

TitulosVenda PlanejarTitulosVenda(ComandosEscrita& c, const DadosVenda& dados, const Dinheiro& total)
{
    TitulosVenda t;
    for (std::size_t i = 0; i < dados.pagamentos.size(); ++i) {
        const PagamentoCupom& p = dados.pagamentos[i];
        PagamentoTitulo& l = t.linhas[i];
        l.forma = CodigoFormaPagamento(p.forma);
        l.valor = p.valor;
        if (l.forma > 0 && p.valor > Dinheiro())
            l.baixa = BaixaDaForma(c.Valor(QStringLiteral("SELECT FIRST 1 BX FROM FORMAPAGA WHERE CD=:CD"),
                                           {{QStringLiteral("CD"), l.forma}}));
    }
    t.valores = ValoresTitulosVenda(total, t.linhas);
    return t;
}

void GravarTitulosVenda(ComandosEscrita& c, const VendaPostada& venda, const DadosVenda& dados,
                        const TitulosVenda& titulos)
{
    const QString nomeCliente = dados.nomeCliente.trimmed().left(40);
    for (std::size_t i = 0; i < titulos.linhas.size(); ++i) {
        const PagamentoTitulo& l = titulos.linhas[i];
        const Dinheiro& valor = titulos.valores[i];
        if (valor <= Dinheiro())
            continue;
        QVariantMap titulo{{QStringLiteral("ID"), c.NovoId(QStringLiteral("RECARQ"))},
                           {QStringLiteral("DUP"), DuplicataVenda(l.forma, venda.venda)},
                           {QStringLiteral("COD"), dados.cliente},
                           {QStringLiteral("NOME"), nomeCliente},
                           {QStringLiteral("EMI"), venda.data},
                           {QStringLiteral("VEN"), venda.data},
                           {QStringLiteral("VEND"), venda.vendedor},
                           {QStringLiteral("NF"), venda.venda},
                           {QStringLiteral("CAIXA"), venda.caixa},
                           {QStringLiteral("VALOR"), valor.ParaVariant()}};
        if (l.baixa != BaixaForma::EmAberto) {
            titulo.insert(QStringLiteral("BAIXA"), venda.data);
            c.Rodar(QStringLiteral("INSERT INTO RECARQ (ID,DUPLICATA,BAIXA,CODIGO,NOME,EMISSAO,VENCIMENTO,VENDEDOR,NFISCAL,"
                                   "CAIXA,VALOR) VALUES (:ID,:DUP,:BAIXA,:COD,:NOME,:EMI,:VEN,:VEND,:NF,:CAIXA,:VALOR)"),
                    titulo);
        } else {
            c.Rodar(QStringLiteral("INSERT INTO RECARQ (ID,DUPLICATA,CODIGO,NOME,EMISSAO,VENCIMENTO,VENDEDOR,NFISCAL,CAIXA,"
                                   "VALOR) VALUES (:ID,:DUP,:COD,:NOME,:EMI,:VEN,:VEND,:NF,:CAIXA,:VALOR)"),
                    titulo);
        }
    }
}

void GravarItensEEstoqueVenda(ComandosEscrita& c, const VendaPostada& venda, const DadosVenda& dados,
                              const std::vector<ItemVenda>& itens)
{
    const QString comanda = QString::number(dados.mesa);
    const QString historicoCliente = QStringLiteral("Cli: ") + QString::number(dados.cliente) + QStringLiteral(" Valor: ");
    for (const ItemVenda& item : itens) {
        const Dinheiro linha = item.quantidade * item.unitario;
        c.Rodar(QStringLiteral("INSERT INTO SERVICO (ID,DATA,TIPO,CAIXA,VALOR,COMANDA,CLIENTE,CODIGO,SERVICONOME,CONTROLE,"
                               "SERVICO) VALUES (:ID,:DATA,:TIPO,:CAIXA,:VALOR,:COMANDA,:CLIENTE,:CODIGO,:NOME,:CONTROLE,"
                               ":SERVICO)"),
                {{QStringLiteral("ID"), c.NovoId(QStringLiteral("SERVICO"))},
                 {QStringLiteral("DATA"), venda.data},
                 {QStringLiteral("TIPO"), 1},
                 {QStringLiteral("CAIXA"), venda.caixa},
                 {QStringLiteral("VALOR"), ValorComTaxa(linha, dados.taxa).ParaVariant()},
                 {QStringLiteral("COMANDA"), comanda},
                 {QStringLiteral("CLIENTE"), dados.cliente},
                 {QStringLiteral("CODIGO"), item.funcionario},
                 {QStringLiteral("NOME"), item.nome.left(40)},
                 {QStringLiteral("CONTROLE"), venda.venda},
                 {QStringLiteral("SERVICO"), item.codigo.left(14)}});
        if (!EhProdutoVenda(item.codigo))
            continue;
        // The stock ledger: the row and the balance lowered, with no floor.
        LivroEstoque::Movimento m;
        m.codigo = item.codigo;
        m.data = venda.data;
        m.historico = historicoCliente + item.unitario.Formatar(u"0.00");
        m.saida = item.quantidade;
        m.valor = item.unitario;
        m.nfiscal = venda.venda;
        m.vendedor = venda.vendedor;
        m.cliente = dados.cliente;
        m.caixa = venda.caixa;
        m.comanda = comanda;
        LivroEstoque::Lancar(c, m);
    }
}

void ExcluirAtendimentoPago(ComandosEscrita& c, int mesa)
{
    const QVariantMap parametros{{QStringLiteral("MESA"), mesa}};
    c.Alterar(QStringLiteral("DELETE FROM MESA WHERE MESA=:MESA"), parametros);
    if (c.Alterar(QStringLiteral("DELETE FROM CABMESA WHERE MESA=:MESA"), parametros) != 1)
        throw ErroSistema(MensagemAtendimentoJaFechado);
}

AtendimentoPagamento CarregarAtendimentoPagamento(int mesa, QSqlDatabase db)
{
    std::vector<std::unique_ptr<QSqlQuery>> consultas;
    return LerAtendimento(mesa, [&](const QString& sql, const QVariantMap& p) -> QSqlQuery& {
        consultas.push_back(std::make_unique<QSqlQuery>(ExecutarNomeado(db, sql, p)));
        return *consultas.back();
    });
}

QString NomeClienteVenda(int codigo, QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 CODIGO,NOME FROM CLIENTES WHERE CODIGO=:CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    QString nome = QStringLiteral("CONSUMIDOR");
    if (ProximaLinha(q))
        nome = q.value(1).toString().trimmed();
    q.finish();
    return nome;
}

QStringList FormasPagamentoVenda(QSqlDatabase db)
{
    QStringList formas;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT CD,NOME FROM FORMAPAGA ORDER BY CD"));
    while (ProximaLinha(q))
        formas << QStringLiteral("%1 %2").arg(Inteiro(q.value(0)), 2, 10, QLatin1Char('0')).arg(q.value(1).toString().trimmed());
    q.finish();
    if (formas.isEmpty())
        formas << QStringLiteral("01 DINHEIRO") << QStringLiteral("02 CARTAO") << QStringLiteral("03 OUTROS");
    return formas;
}

Dinheiro LerValorPagamento(const QString& texto)
{
    Dinheiro valor;
    if (!LerValorSemMilhar(texto, valor))
        return Dinheiro();
    return valor;
}

int CodigoFormaPagamento(const QString& forma)
{
    bool ok = false;
    const int codigo = forma.left(2).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

QString DuplicataVenda(int formaPagamento, int venda)
{
    return QStringLiteral("%1-%2").arg(formaPagamento, 2, 10, QLatin1Char('0')).arg(venda, 6, 10, QLatin1Char('0'));
}

Dinheiro ValorComTaxa(const Dinheiro& linha, const Dinheiro& taxa)
{
    if (taxa <= Dinheiro())
        return linha;
    // line x (100 - fee) / 100 in ten-thousandths, rounded once, half away from zero.
    const Largo cem = Dinheiro(100).Bruto();
    const Largo n = static_cast<Largo>(linha.Bruto()) * (cem - taxa.Bruto());
    Largo q = n / cem;
    const Largo r = n % cem;
    if (2 * (r < 0 ? -r : r) >= cem)
        q += n < 0 ? -1 : 1;
    return Dinheiro::DeBruto(static_cast<qint64>(q));
}

VendaPostada PostarVendaAtendimento(const DadosVenda& dados, QSqlDatabase db)
{
    if (dados.mesa <= 0)
        throw ErroSistema(MensagemComandaInvalida);
    for (const PagamentoCupom& p : dados.pagamentos) {
        if (p.valor.Negativo())
            throw ErroSistema(MensagemPagamentoNegativo);
        ConferirLimiteValor(p.valor);
    }
    if (Informado(dados) < dados.totalEsperado)
        throw ErroSistema(MensagemValorInferior);
    // Above 100% the service lines would carry negative values.
    if (dados.taxa > Dinheiro(100))
        throw ErroSistema(MensagemTaxaInvalida);
    PoliticaEscrita politica = PoliticaReexecutar(TentativasPostagem, MensagemConcorrencia);
    politica.seOutra = SeOutraTransacao::Recusar;
    politica.textoRecusa = MensagemOutraOperacao;
    politica.pontoPausa = PausaPostagemIniciada;
    return Escrever(db, politica, [&dados](ComandosEscrita& c) { return Postar(c, dados); });
}

void GravarTotalAtendimento(int mesa, const Dinheiro& total, QSqlDatabase db)
{
    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE CABMESA SET VALOR=:V WHERE MESA=:M"),
                             {{QStringLiteral("V"), total.ParaVariant()}, {QStringLiteral("M"), mesa}});
}
