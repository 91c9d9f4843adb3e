#include "counter/postagem.h"
#include "core/banco/caixaatual.h"
#include "core/banco/driverfirebird.h"

#include "core/estoque/livroestoque.h"

#include "core/base/erros.h"
#include "core/base/numeros.h"
#include "core/base/relogio.h"

#include <QSqlQuery>

#include <climits>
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

// The receipt, from what this transaction read before the ticket went:
// each payment row with the amount its title holds, and what was received.
Cupom42 MontarCupom(const VendaPostada& venda, const DadosVenda& dados, const TitulosVenda& titulos,
                    const LidoCupomVenda& lido)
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
    return CupomVenda(cupom, lido);
}

// A sale's place in the line for the sale number; 0 when the database has
// no line yet (one the set-up has not upgraded: the sale then takes the
// number without it).
int VezNaFila(ComandosEscrita& c)
{
    try {
        return c.NovoId(QStringLiteral("FILA_NUMERO"));
    } catch (const ErroBanco&) {
        if (c.Valor(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'FILA_NUMERO'")).toInt() > 0)
            throw;
        return 0;
    }
}

int EsperaMinimaBloqueio(const QSqlDatabase& db)
{
    const DriverFirebird* driver = DriverDe(db.driver());
    return driver ? driver->EsperaBloqueioMinimaMs() : 0;
}

// One run of the posting's body.
VendaPostada Postar(ComandosEscrita& c, const DadosVenda& dados)
{
    VendaPostada venda;
    venda.tentativas = c.Tentativa();
    venda.data = dados.data.isValid() ? dados.data : Relogio::Hoje();
    // Everything read and checked before the number is taken. A card
    // charged beyond the bill refuses the sale here.
    const TitulosVenda titulos = PlanejarTitulosVenda(c, dados, dados.totalEsperado);
    const AtendimentoSeguro seguro = SegurarAtendimentoVenda(c, dados.mesa);
    ConferirAtendimento(dados, seguro);
    venda.vendedor = seguro.atendimento.vendedor;
    venda.total = seguro.atendimento.total;
    const CaixaAberto caixa = LerCaixaVenda(c);
    venda.caixa = caixa.caixa;
    LidoCupomVenda lido = LerCupomVenda(venda.vendedor, c.Banco());
    for (const ItemVenda& item : seguro.itens)
        lido.itens.push_back({item.nome, item.quantidade, item.unitario});

    // Then the place in line for the number, the number, and every row of
    // the sale in the same round trip. The place is kept when the block
    // runs again.
    BlocoEscrita bloco;
    TomarNumeroVenda(bloco, VezNaFila(c), EsperaMinimaBloqueio(c.Banco()));
    SegurarCaixaNoBloco(bloco, caixa, FalhaCaixaFechado);
    GravarFaturaVenda(bloco, venda, dados);
    GravarTitulosVenda(bloco, venda, dados, titulos);
    const auto movimentos = GravarItensEEstoqueVenda(bloco, venda, dados, seguro.itens);
    ExcluirAtendimentoPago(bloco, dados.mesa);
    c.Pausa(PausaPostagemNumero);
    const ResultadoBloco gravado = c.RodarNaFila(bloco);
    venda.esperasNumero = c.ReexecucoesNaFila() + gravado.valores.value(QStringLiteral("ESPEROU_VEZ")).toInt();
    switch (gravado.falha) {
    case 0: break;
    case FalhaEmpresaAusente: throw ErroSistema(MensagemEmpresaAusente);
    case FalhaCaixaFechado: throw ErroSistema(MensagemCaixaFechadoVenda);
    case FalhaAtendimentoFechado: throw ErroSistema(MensagemAtendimentoJaFechado);
    case FalhaFilaParada: throw ErroBanco(TextoTempoBloqueio(), 0, ErroBanco::Tipo::TempoEsgotado);
    default: {
        const std::size_t item = static_cast<std::size_t>(gravado.falha - FalhaEstoqueItem);
        if (gravado.falha < FalhaEstoqueItem || item >= movimentos.size() || !movimentos[item])
            throw ErroSistema(QStringLiteral("Falha %1 ao gravar a venda.").arg(gravado.falha));
        LivroEstoque::RecusarLancamentoDoBloco(c, *movimentos[item]);
    }
    }
    venda.venda = gravado.valores.value(QStringLiteral("NUMERO")).toInt();
    venda.cupom = MontarCupom(venda, dados, titulos, lido);
    c.Pausa(PausaPostagemGravada);
    c.Pausa(PausaPostagemConfirmar);
    return venda;
}

// The sale number as a block writes it in a title's code: six digits at
// least, as DuplicataVenda.
QString NumeroDuplicataNoBloco()
{
    return QStringLiteral("LPAD(CAST(: NUMERO AS VARCHAR(11)), MAXVALUE(6, CHAR_LENGTH(CAST(: NUMERO AS VARCHAR(11)))), '0')");
}

QString PrefixoDuplicata(int formaPagamento) { return QStringLiteral("%1-").arg(formaPagamento, 2, 10, QLatin1Char('0')); }

} // namespace

bool EhProdutoVenda(const QString& codigo)
{
    return !codigo.isEmpty() && !codigo.startsWith(QLatin1Char('*')) && !codigo.startsWith(QLatin1Char('/'));
}

void TomarNumeroVenda(BlocoEscrita& b, int vez, int esperaBloqueioMs)
{
    b.Retornar(QStringLiteral("NUMERO"), QStringLiteral("INTEGER"));
    b.Retornar(QStringLiteral("ESPEROU_VEZ"), QStringLiteral("INTEGER"));
    b.Variavel(QStringLiteral("PARADA"), QStringLiteral("TIMESTAMP"));
    b.Variavel(QStringLiteral("VISTO"), QStringLiteral("INTEGER"));
    b.Variavel(QStringLiteral("ESPERANDO"), QStringLiteral("INTEGER"));
    // How long the line has stood still: since PARADA, when the number was
    // last seen to move (VISTO, as other sales committed it). A wait that
    // ends after the lock time-out with the line still is a time-out; while
    // the line moves, the time-out counts again from the last sale.
    const QString limite = b.Parametro(QStringLiteral("INTEGER"), esperaBloqueioMs > 0 ? esperaBloqueioMs : INT_MAX,
                                       QStringLiteral("LIMITE_ESPERA"));
    const QString numero = QStringLiteral("(SELECT FIRST 1 NUMERADOR FROM EMPRESA)");
    const auto paradaHa = [](const QString& ms) {
        return QStringLiteral("DATEDIFF(MILLISECOND FROM : PARADA TO CAST('NOW' AS TIMESTAMP)) >= %1").arg(ms);
    };
    const QString parou = paradaHa(limite);
    const QString andou = QStringLiteral("%1 IS DISTINCT FROM : VISTO").arg(numero);
    const QString recomecar = QStringLiteral("VISTO = %1; PARADA = CAST('NOW' AS TIMESTAMP);").arg(numero);
    // After a wait as long as the lock time-out: the line moved (count
    // again from now) or it did not (the engine's error stands).
    const QString esgotada = QStringLiteral("IF (%1) THEN BEGIN IF (%2) THEN BEGIN %3 END ELSE EXCEPTION; END").arg(parou, andou, recomecar);
    // A wait for a row ended by the engine: a conflict (the row was taken
    // and committed meanwhile) or a time-out (the engine ends it up to a
    // second early); either way, the row is taken again.
    const QString esperaTerminada = QStringLiteral("GDSCODE DEADLOCK, GDSCODE UPDATE_CONFLICT, GDSCODE LOCK_CONFLICT, GDSCODE LOCK_TIMEOUT");
    b.Comando(QStringLiteral("ESPEROU_VEZ = 0; ") + recomecar);
    if (vez > 0) {
        // The line: this sale holds the row of its place until it ends, and
        // waits for the sale ahead of it to end by taking that one's row.
        const QString p = b.Parametro(QStringLiteral("INTEGER"), vez, QStringLiteral("VEZ"));
        const QString posicoes = QString::number(PosicoesFilaNumero);
        // Its own row may be held a moment by the sale behind it (see
        // below): it waits and takes it again, as for the number.
        b.Comando(QStringLiteral("ESPERANDO = 1; WHILE (ESPERANDO = 1) DO BEGIN "
                                 "UPDATE OR INSERT INTO FILA_NUMERO (POSICAO, VEZ) VALUES (MOD(%1, %2), %1) MATCHING (POSICAO); "
                                 "ESPERANDO = 0; WHEN %3 DO BEGIN %4 END END")
                      .arg(p, posicoes, esperaTerminada, esgotada));
        // The wait is over only when the row is free (that sale ended, or has
        // not taken its place yet): a wait that ended otherwise (a conflict,
        // or the engine's time-out) takes the row again. The lock the last
        // try took is undone at once: a sale ahead that comes a moment late
        // takes its place without waiting behind this one.
        b.Comando(QStringLiteral("ESPERANDO = 1; WHILE (ESPERANDO = 1) DO BEGIN "
                                 "UPDATE FILA_NUMERO SET VEZ = VEZ WHERE POSICAO = MOD(%1 - 1, %2); EXCEPTION FILA_NUMERO_LIVRE; "
                                 "WHEN EXCEPTION FILA_NUMERO_LIVRE DO ESPERANDO = 0; "
                                 "WHEN %3 DO BEGIN ESPEROU_VEZ = 1; %4 END END")
                      .arg(p, posicoes, esperaTerminada, esgotada));
        // The row ahead came free while the line stood still: the sale ahead
        // gave up on a line that did not move for the lock time-out. When
        // this one has stood with it for half of that, it gives up too,
        // instead of waiting a whole time-out again behind the same sale.
        b.EncerrarSe(QStringLiteral("%1 AND NOT (%2)").arg(paradaHa(limite + QStringLiteral(" / 2")), andou), FalhaFilaParada);
    }
    // The company row is locked before its number is read: under read
    // committed a number read first could be taken by another terminal that
    // commits in between. A sale that meets it taken waits and takes it
    // again here, without going back to the terminal: it keeps its turn.
    b.Comando(QStringLiteral("WHILE (1 = 1) DO BEGIN UPDATE EMPRESA SET NUMERADOR = NUMERADOR; LEAVE; "
                             "WHEN %1 DO BEGIN %2 ESPEROU_VEZ = ESPEROU_VEZ + 1; END END")
                  .arg(esperaTerminada, esgotada));
    b.Comando(QStringLiteral("SELECT FIRST 1 COALESCE(NUMERADOR, 0) + 1 FROM EMPRESA INTO NUMERO;"));
    b.EncerrarSe(QStringLiteral("NUMERO IS NULL"), FalhaEmpresaAusente);
    b.Comando(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = : NUMERO;"));
}

CaixaAberto LerCaixaVenda(ComandosEscrita& c) { return LerCaixaAberto(c, MensagemCaixaFechadoVenda); }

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

namespace {

// The values every row of a sale shares, as the block's parameters.
QString Data(BlocoEscrita& b, const VendaPostada& v) { return b.Parametro(QStringLiteral("DATE"), v.data, QStringLiteral("DATA")); }
QString Caixa(BlocoEscrita& b, const VendaPostada& v) { return b.Parametro(QStringLiteral("INTEGER"), v.caixa, QStringLiteral("CAIXA")); }
QString Vendedor(BlocoEscrita& b, const VendaPostada& v)
{
    return b.Parametro(QStringLiteral("INTEGER"), v.vendedor, QStringLiteral("VENDEDOR"));
}
QString Cliente(BlocoEscrita& b, const DadosVenda& d) { return b.Parametro(QStringLiteral("INTEGER"), d.cliente, QStringLiteral("CLIENTE")); }
QString NomeCliente(BlocoEscrita& b, const DadosVenda& d)
{
    return b.Parametro(QStringLiteral("VARCHAR(50)"), d.nomeCliente.trimmed().left(40), QStringLiteral("NOME_CLIENTE"));
}
QString Mesa(BlocoEscrita& b, int mesa) { return b.Parametro(QStringLiteral("INTEGER"), mesa, QStringLiteral("MESA")); }
QString Comanda(BlocoEscrita& b, const DadosVenda& d)
{
    return b.Parametro(QStringLiteral("VARCHAR(14)"), QString::number(d.mesa), QStringLiteral("COMANDA"));
}
QString Valor(BlocoEscrita& b, const Dinheiro& valor) { return b.Parametro(QStringLiteral("NUMERIC(18,4)"), valor.ParaVariant()); }

} // namespace

void GravarFaturaVenda(BlocoEscrita& b, const VendaPostada& venda, const DadosVenda& dados)
{
    b.Comando(QStringLiteral("INSERT INTO FATURA (ID,NOTA,CAIXA,DATA,CLIENTE,VALOR,VENDEDOR,COMANDA,CODCLIENTE) "
                             "VALUES (GEN_ID(FATURA, 1), : NUMERO, %1, %2, %3, %4, %5, %6, %7);")
                  .arg(Caixa(b, venda), Data(b, venda), NomeCliente(b, dados), Valor(b, venda.total), Vendedor(b, venda),
                       Mesa(b, dados.mesa), Cliente(b, dados)));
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

void GravarTitulosVenda(BlocoEscrita& b, const VendaPostada& venda, const DadosVenda& dados,
                        const TitulosVenda& titulos)
{
    for (std::size_t i = 0; i < titulos.linhas.size(); ++i) {
        const PagamentoTitulo& l = titulos.linhas[i];
        const Dinheiro& valor = titulos.valores[i];
        if (valor <= Dinheiro())
            continue;
        const QString duplicata = b.Parametro(QStringLiteral("VARCHAR(15)"), PrefixoDuplicata(l.forma)) + QStringLiteral(" || ")
                                  + NumeroDuplicataNoBloco();
        // Written off on the sale date unless the form leaves it open.
        const QString baixa = l.baixa != BaixaForma::EmAberto ? Data(b, venda) : QStringLiteral("NULL");
        b.Comando(QStringLiteral("INSERT INTO RECARQ (ID,DUPLICATA,BAIXA,CODIGO,NOME,EMISSAO,VENCIMENTO,VENDEDOR,NFISCAL,"
                                 "CAIXA,VALOR) VALUES (GEN_ID(RECARQ, 1), %1, %2, %3, %4, %5, %5, %6, : NUMERO, %7, %8);")
                      .arg(duplicata, baixa, Cliente(b, dados), NomeCliente(b, dados), Data(b, venda), Vendedor(b, venda),
                           Caixa(b, venda), Valor(b, valor)));
    }
}

std::vector<std::optional<LivroEstoque::Movimento>> GravarItensEEstoqueVenda(BlocoEscrita& b, const VendaPostada& venda,
                                                                            const DadosVenda& dados,
                                                                            const std::vector<ItemVenda>& itens)
{
    const QString comanda = QString::number(dados.mesa);
    const QString historicoCliente = QStringLiteral("Cli: ") + QString::number(dados.cliente) + QStringLiteral(" Valor: ");
    std::vector<std::optional<LivroEstoque::Movimento>> movimentos;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const ItemVenda& item = itens[i];
        const Dinheiro linha = item.quantidade * item.unitario;
        b.Comando(QStringLiteral("INSERT INTO SERVICO (ID,DATA,TIPO,CAIXA,VALOR,COMANDA,CLIENTE,CODIGO,SERVICONOME,CONTROLE,"
                                 "SERVICO) VALUES (GEN_ID(SERVICO, 1), %1, 1, %2, %3, %4, %5, %6, %7, : NUMERO, %8);")
                      .arg(Data(b, venda), Caixa(b, venda), Valor(b, ValorComTaxa(linha, dados.taxa)), Comanda(b, dados),
                           Cliente(b, dados), b.Parametro(QStringLiteral("INTEGER"), item.funcionario),
                           b.Parametro(QStringLiteral("VARCHAR(40)"), item.nome.left(40)),
                           b.Parametro(QStringLiteral("VARCHAR(14)"), item.codigo.left(14))));
        if (!EhProdutoVenda(item.codigo)) {
            movimentos.emplace_back();
            continue;
        }
        // The stock ledger: the row and the balance lowered, with no floor.
        LivroEstoque::Movimento m;
        m.codigo = item.codigo;
        m.data = venda.data;
        m.historico = historicoCliente + item.unitario.Formatar(u"0.00");
        m.saida = item.quantidade;
        m.valor = item.unitario;
        m.nfiscal = 0; // the block's number
        m.vendedor = venda.vendedor;
        m.cliente = dados.cliente;
        m.caixa = venda.caixa;
        m.comanda = comanda;
        LivroEstoque::LancarNoBloco(b, m, FalhaEstoqueItem + static_cast<int>(i), QStringLiteral(": NUMERO"));
        movimentos.emplace_back(m);
    }
    return movimentos;
}

void ExcluirAtendimentoPago(BlocoEscrita& b, int mesa)
{
    const QString m = Mesa(b, mesa);
    b.Comando(QStringLiteral("DELETE FROM MESA WHERE MESA = %1;").arg(m));
    b.Comando(QStringLiteral("DELETE FROM CABMESA WHERE MESA = %1;").arg(m));
    b.ExigirUmaLinha(FalhaAtendimentoFechado);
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
    return PrefixoDuplicata(formaPagamento) + QStringLiteral("%1").arg(venda, 6, 10, QLatin1Char('0'));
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
    VendaPostada enviada;
    try {
        return Escrever(db, politica, [&](ComandosEscrita& c) {
            enviada = Postar(c, dados);
            return enviada;
        });
    } catch (const ErroBanco& e) {
        if (!e.ResultadoIncerto())
            throw;
        throw VendaIncerta(enviada, dados.mesa);
    }
}

VendaIncerta::VendaIncerta(const VendaPostada& venda, int mesa)
    : ErroSistema(QStringLiteral("A conexão com o servidor caiu enquanto a venda %1 da comanda %2 era confirmada: ela "
                                 "pode ter sido gravada. O programa confere a venda assim que o servidor responder; não "
                                 "receba a comanda de novo antes disso.")
                      .arg(NumeroVendaCupom(venda.venda))
                      .arg(mesa)),
      FVenda(venda), FMesa(mesa)
{
}

DesfechoVenda ConferirVendaIncerta(const VendaIncerta& incerta, QSqlDatabase db)
{
    const QVariantMap mesa{{QStringLiteral("MESA"), incerta.Mesa()}};
    // The lost transaction held the ticket's header (it deleted it): while
    // the server still runs it, this waits for its end.
    try {
        Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
            c.Alterar(QStringLiteral("UPDATE CABMESA SET MESA=MESA WHERE MESA=:MESA"), mesa);
        });
    } catch (const ErroBanco& e) {
        // A conflict: it ended having deleted the ticket.
        if (!e.Conflito() || e.TempoEsgotado())
            throw;
    }
    const QVariant nota = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 NOTA FROM FATURA WHERE NOTA=:NOTA AND COMANDA=:MESA"),
                                       {{QStringLiteral("NOTA"), incerta.Venda().venda}, {QStringLiteral("MESA"), incerta.Mesa()}});
    return nota.isValid() ? DesfechoVenda::Gravada : DesfechoVenda::NaoGravada;
}

QString MensagemDesfechoVenda(const VendaIncerta& incerta, DesfechoVenda desfecho)
{
    if (desfecho == DesfechoVenda::Gravada)
        return QStringLiteral("A venda %1 da comanda %2 foi gravada.").arg(NumeroVendaCupom(incerta.Venda().venda)).arg(incerta.Mesa());
    return QStringLiteral("A venda da comanda %1 não foi gravada: a comanda continua aberta e pode ser paga de novo.")
        .arg(incerta.Mesa());
}

QString MensagemVendaNaoConferida(const VendaIncerta& incerta)
{
    return QStringLiteral("Ainda não foi possível conferir se a venda %1 da comanda %2 foi gravada. Confira de novo quando o "
                          "servidor responder.")
        .arg(NumeroVendaCupom(incerta.Venda().venda))
        .arg(incerta.Mesa());
}

void GravarTotalAtendimento(int mesa, const Dinheiro& total, QSqlDatabase db)
{
    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE CABMESA SET VALOR=:V WHERE MESA=:M"),
                             {{QStringLiteral("V"), total.ParaVariant()}, {QStringLiteral("M"), mesa}});
}
