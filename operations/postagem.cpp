#include "operations/postagem.h"

#include "core/erros.h"
#include "core/numeros.h"
#include "core/relogio.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

const QString MensagemComandaInvalida = QStringLiteral("Comanda invalida para fechamento.");
const QString MensagemAtendimentoNaoLocalizado = QStringLiteral("Atendimento nao localizado para pagamento.");
const QString MensagemValorInferior = QStringLiteral("Valor informado inferior ao total da conta.");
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

namespace {

__extension__ typedef __int128 Largo;

QMutex g_mutexPausa;
std::function<void(const QSqlDatabase&)> g_pausaIniciada;
std::function<void(const QSqlDatabase&)> g_pausaGravada;

void Pausar(EtapaPostagem etapa, const QSqlDatabase& db)
{
    std::function<void(const QSqlDatabase&)> pausa;
    {
        QMutexLocker trava(&g_mutexPausa);
        auto& pendente = etapa == EtapaPostagem::Iniciada ? g_pausaIniciada : g_pausaGravada;
        if (!pendente)
            return;
        pausa = std::exchange(pendente, {});
    }
    pausa(db);
}

int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The posting's own transaction. It must begin here and nowhere else, so an
// update conflict can roll back everything and run the posting again; a
// transaction already running on the connection is refused.
class TransacaoPostagem
{
public:
    explicit TransacaoPostagem(QSqlDatabase db) : FDb(std::move(db))
    {
        if (Transacao::EmAndamento(FDb))
            throw ErroSistema(MensagemOutraOperacao);
        if (!FDb.transaction()) {
            const QSqlError erro = FDb.lastError();
            if (erro.type() == QSqlError::NoError)
                throw ErroSistema(MensagemOutraOperacao); // the driver has one running
            throw ErroBanco::De(erro);
        }
        FAtiva = true;
    }

    ~TransacaoPostagem()
    {
        if (FAtiva)
            FDb.rollback();
    }

    TransacaoPostagem(const TransacaoPostagem&) = delete;
    TransacaoPostagem& operator=(const TransacaoPostagem&) = delete;

    void Confirmar()
    {
        if (!FDb.commit()) {
            const ErroBanco erro = ErroBanco::De(FDb.lastError());
            FDb.rollback();
            FAtiva = false;
            throw erro;
        }
        FAtiva = false;
    }

private:
    QSqlDatabase FDb;
    bool FAtiva = false;
};

// The statements of one attempt, each prepared once inside the transaction
// and executed as often as needed (one INSERT INTO SERVICO serves every item).
class Comandos
{
public:
    explicit Comandos(QSqlDatabase db) : FDb(std::move(db)) {}

    // Binds the parameters in order and executes; throws ErroBanco.
    QSqlQuery& Rodar(const QString& sql, const QVariantList& parametros = {})
    {
        auto& q = FConsultas[sql];
        if (!q) {
            q = std::make_unique<QSqlQuery>(FDb);
            q->setForwardOnly(true);
            if (!q->prepare(sql)) {
                const QSqlError erro = q->lastError();
                q.reset();
                throw ErroBanco::De(erro);
            }
        } else {
            q->finish();
        }
        for (int i = 0; i < parametros.size(); ++i)
            q->bindValue(i, parametros.at(i));
        if (!q->exec())
            throw ErroBanco::De(q->lastError());
        return *q;
    }

    // An UPDATE or DELETE; answers the rows it changed.
    int Alterar(const QString& sql, const QVariantList& parametros)
    {
        QSqlQuery& q = Rodar(sql, parametros);
        const int linhas = q.numRowsAffected();
        q.finish();
        return linhas;
    }

    // The first column of the first row; invalid when there is no row.
    QVariant Valor(const QString& sql, const QVariantList& parametros = {})
    {
        QSqlQuery& q = Rodar(sql, parametros);
        QVariant v;
        if (q.next())
            v = q.value(0);
        q.finish();
        return v;
    }

    // A new ID from the table's generator.
    int NovoId(const QString& gerador)
    {
        const QVariant v = Valor(SqlProximoValor(gerador));
        if (!v.isValid())
            throw ErroSistema(QStringLiteral("Não foi possível gerar o identificador (%1).").arg(gerador));
        return v.toInt();
    }

    // Frees every statement (before the transaction ends).
    void Liberar() { FConsultas.clear(); }

private:
    QSqlDatabase FDb;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> FConsultas;
};

// The ticket's header and items' sum, read through the attempt's statements
// or alone.
template <typename Leitor>
AtendimentoPagamento LerAtendimento(int mesa, Leitor&& rodar)
{
    if (mesa <= 0)
        throw ErroSistema(MensagemComandaInvalida);
    AtendimentoPagamento a;
    {
        QSqlQuery& q = rodar(
            QStringLiteral("SELECT FIRST 1 MESA,CLIENTE,VENDEDOR,COALESCE(VALOR,0) VALOR FROM CABMESA WHERE MESA=:MESA"),
            QVariantList{mesa});
        if (!q.next()) {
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
        QSqlQuery& q = rodar(
            QStringLiteral("SELECT COALESCE(SUM(QUANT*VALOR),0) TOTAL FROM MESA WHERE MESA=:MESA"), QVariantList{mesa});
        if (q.next()) {
            const Dinheiro soma = Dinheiro::DeVariant(q.value(0));
            if (soma > Dinheiro())
                a.total = soma;
        }
        q.finish();
    }
    return a;
}

// One ticket item as the posting reads it.
struct ItemVenda {
    QString codigo;
    QString nome;
    int funcionario = 0;
    Dinheiro quantidade;
    Dinheiro unitario;
};

// Product items move stock: a code that is not empty and begins neither
// with "*" (a composition) nor with "/".
bool EhProduto(const QString& codigo)
{
    return !codigo.isEmpty() && !codigo.startsWith(QLatin1Char('*')) && !codigo.startsWith(QLatin1Char('/'));
}

Dinheiro Informado(const DadosVenda& dados)
{
    Dinheiro soma;
    for (const PagamentoCupom& p : dados.pagamentos)
        soma += p.valor;
    return soma;
}

// One attempt: everything in one transaction, committed at its end.
VendaPostada Tentar(const DadosVenda& dados, QSqlDatabase db)
{
    TransacaoPostagem transacao(db);
    Comandos c(db);
    Pausar(EtapaPostagem::Iniciada, db);

    VendaPostada venda;
    venda.data = dados.data.isValid() ? dados.data : Relogio::Hoje();

    // The sale number, before anything else is written: a second terminal
    // taking a number at the same moment conflicts here and runs again.
    const QVariant ultimo = c.Valor(QStringLiteral("SELECT FIRST 1 COALESCE(NUMERADOR,0) N FROM EMPRESA"));
    if (!ultimo.isValid())
        throw ErroSistema(MensagemEmpresaAusente);
    venda.venda = Inteiro(ultimo) + 1;
    c.Alterar(QStringLiteral("UPDATE EMPRESA SET NUMERADOR=:N"), {venda.venda});

    // The current cash register, held until the commit so that a terminal
    // closing it now waits for this sale (and a sale after the closing
    // finds it closed).
    {
        QSqlQuery& q = c.Rodar(QStringLiteral("SELECT FIRST 1 ID, COALESCE(CAIXA,0) CAIXA FROM CONTCAIXA ORDER BY ID DESC"));
        int controle = 0;
        if (q.next()) {
            controle = Inteiro(q.value(0));
            venda.caixa = Inteiro(q.value(1));
        }
        q.finish();
        if (venda.caixa <= 0)
            throw ErroSistema(MensagemCaixaFechadoVenda);
        if (c.Alterar(QStringLiteral("UPDATE CONTCAIXA SET CAIXA=CAIXA WHERE ID=:ID AND CAIXA=:CAIXA"),
                      {controle, venda.caixa}) != 1)
            throw ErroSistema(MensagemCaixaFechadoVenda);
    }

    // The ticket, held as well, and read again: it must still exist and
    // still add up to what the payment screen showed.
    if (c.Alterar(QStringLiteral("UPDATE CABMESA SET MESA=MESA WHERE MESA=:MESA"), {dados.mesa}) != 1)
        throw ErroSistema(MensagemAtendimentoJaFechado);
    const AtendimentoPagamento atendimento =
        LerAtendimento(dados.mesa, [&c](const QString& sql, const QVariantList& p) -> QSqlQuery& { return c.Rodar(sql, p); });
    std::vector<ItemVenda> itens;
    {
        QSqlQuery& q = c.Rodar(QStringLiteral("SELECT CODIGO,NOMEP,FUNC,QUANT,VALOR FROM MESA WHERE MESA=:MESA ORDER BY ID"),
                               {dados.mesa});
        while (q.next())
            itens.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), Inteiro(q.value(2)),
                             Dinheiro::DeVariant(q.value(3)), Dinheiro::DeVariant(q.value(4))});
        q.finish();
    }
    if (atendimento.total != dados.totalEsperado)
        throw ErroSistema(MensagemItensAlterados);
    if (itens.empty())
        throw ErroSistema(MensagemAtendimentoSemItens);
    if (Informado(dados) < atendimento.total)
        throw ErroSistema(MensagemValorInferior);
    venda.vendedor = atendimento.vendedor;
    venda.total = atendimento.total;

    const QString nomeCliente = dados.nomeCliente.trimmed().left(40);
    const QString comanda = QString::number(dados.mesa);

    c.Rodar(QStringLiteral("INSERT INTO FATURA (ID,NOTA,CAIXA,DATA,CLIENTE,VALOR,VENDEDOR,COMANDA,CODCLIENTE) "
                           "VALUES (:ID,:NOTA,:CAIXA,:DATA,:CLIENTE,:VALOR,:VEND,:COMANDA,:CODCLIENTE)"),
            {c.NovoId(QStringLiteral("FATURA")), venda.venda, venda.caixa, venda.data, nomeCliente,
             venda.total.ParaVariant(), venda.vendedor, dados.mesa, dados.cliente});

    // Titles: each paying row up to what is still unpaid; change is never stored.
    Dinheiro resto = venda.total;
    for (const PagamentoCupom& p : dados.pagamentos) {
        const int forma = CodigoFormaPagamento(p.forma);
        if (forma <= 0 || p.valor <= Dinheiro() || resto <= Dinheiro())
            continue;
        const Dinheiro valor = p.valor < resto ? p.valor : resto;
        const QVariant bx = c.Valor(QStringLiteral("SELECT FIRST 1 BX FROM FORMAPAGA WHERE CD=:CD"), {forma});
        const QString baixa = bx.isValid() ? bx.toString().trimmed().toUpper() : QStringLiteral("N");
        const int id = c.NovoId(QStringLiteral("RECARQ"));
        const QString duplicata = DuplicataVenda(forma, venda.venda);
        if (baixa != QLatin1String("N"))
            c.Rodar(QStringLiteral("INSERT INTO RECARQ (ID,DUPLICATA,BAIXA,CODIGO,NOME,EMISSAO,VENCIMENTO,VENDEDOR,NFISCAL,"
                                   "CAIXA,VALOR) VALUES (:ID,:DUP,:BAIXA,:COD,:NOME,:EMI,:VEN,:VEND,:NF,:CAIXA,:VALOR)"),
                    {id, duplicata, venda.data, dados.cliente, nomeCliente, venda.data, venda.data, venda.vendedor,
                     venda.venda, venda.caixa, valor.ParaVariant()});
        else
            c.Rodar(QStringLiteral("INSERT INTO RECARQ (ID,DUPLICATA,CODIGO,NOME,EMISSAO,VENCIMENTO,VENDEDOR,NFISCAL,CAIXA,"
                                   "VALOR) VALUES (:ID,:DUP,:COD,:NOME,:EMI,:VEN,:VEND,:NF,:CAIXA,:VALOR)"),
                    {id, duplicata, dados.cliente, nomeCliente, venda.data, venda.data, venda.vendedor, venda.venda,
                     venda.caixa, valor.ParaVariant()});
        resto -= valor;
    }

    // Item lines, and the stock of every product item.
    const QString historicoCliente = QStringLiteral("Cli: ") + QString::number(dados.cliente) + QStringLiteral(" Valor: ");
    for (const ItemVenda& item : itens) {
        const Dinheiro linha = item.quantidade * item.unitario;
        c.Rodar(QStringLiteral("INSERT INTO SERVICO (ID,DATA,TIPO,CAIXA,VALOR,COMANDA,CLIENTE,CODIGO,SERVICONOME,CONTROLE,"
                               "SERVICO) VALUES (:ID,:DATA,:TIPO,:CAIXA,:VALOR,:COMANDA,:CLIENTE,:CODIGO,:NOME,:CONTROLE,"
                               ":SERVICO)"),
                {c.NovoId(QStringLiteral("SERVICO")), venda.data, 1, venda.caixa, ValorComTaxa(linha, dados.taxa).ParaVariant(),
                 comanda, dados.cliente, item.funcionario, item.nome.left(40), venda.venda, item.codigo.left(14)});
        if (!EhProduto(item.codigo))
            continue;
        c.Rodar(QStringLiteral("INSERT INTO ESTFIC (ID,DATA,HISTORICO,SAIDA,NFISCAL,VENDEDOR,VALOR,COMANDA,CAIXA,CLIENTE,CODIGO) "
                               "VALUES (:ID,:DATA,:HIST,:SAIDA,:NF,:VEND,:VALOR,:COMANDA,:CAIXA,:CLIENTE,:CODIGO)"),
                {c.NovoId(QStringLiteral("ESTFIC")), venda.data,
                 (historicoCliente + item.unitario.Formatar(u"0.00")).left(50), item.quantidade.ParaVariant(), venda.venda,
                 venda.vendedor, item.unitario.ParaVariant(), comanda, venda.caixa, dados.cliente, item.codigo});
        c.Alterar(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL=COALESCE(ESTGERAL,0)-:Q WHERE CODIGO=:C"),
                  {item.quantidade.ParaVariant(), item.codigo});
    }

    // The receipt, from the rows of this transaction, before the ticket goes.
    VendaCupom cupom;
    cupom.venda = venda.venda;
    cupom.momento = QDateTime(venda.data, Relogio::Agora().time());
    cupom.comanda = dados.mesa;
    cupom.caixa = venda.caixa;
    cupom.cliente = dados.nomeCliente;
    cupom.vendedor = venda.vendedor;
    cupom.total = venda.total;
    cupom.pagamentos = dados.pagamentos;
    venda.cupom = CupomVenda(cupom, db);

    Pausar(EtapaPostagem::Gravada, db);

    c.Alterar(QStringLiteral("DELETE FROM MESA WHERE MESA=:MESA"), {dados.mesa});
    if (c.Alterar(QStringLiteral("DELETE FROM CABMESA WHERE MESA=:MESA"), {dados.mesa}) != 1)
        throw ErroSistema(MensagemAtendimentoJaFechado);

    c.Liberar();
    transacao.Confirmar();
    return venda;
}

// Before running a conflicting posting again. The conflict was reported
// when the other terminal committed, so the number is free now: the first
// retries go at once (a pause would only let a terminal that posts sale
// after sale take the number again first); after repeated conflicts a short
// random pause keeps the terminals from meeting again in step.
void EsperarNovaTentativa(int tentativa)
{
    if (tentativa < 3)
        return;
    QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(tentativa)));
}

} // namespace

AtendimentoPagamento CarregarAtendimentoPagamento(int mesa, QSqlDatabase db)
{
    std::vector<std::unique_ptr<QSqlQuery>> consultas;
    return LerAtendimento(mesa, [&](const QString& sql, const QVariantList& p) -> QSqlQuery& {
        consultas.push_back(std::make_unique<QSqlQuery>(Executar(db, sql, p)));
        return *consultas.back();
    });
}

QString NomeClienteVenda(int codigo, QSqlDatabase db)
{
    QSqlQuery q = Executar(db, QStringLiteral("SELECT FIRST 1 CODIGO,NOME FROM CLIENTES WHERE CODIGO=:CODIGO"), {codigo});
    QString nome = QStringLiteral("CONSUMIDOR");
    if (q.next())
        nome = q.value(1).toString().trimmed();
    q.finish();
    return nome;
}

QStringList FormasPagamentoVenda(QSqlDatabase db)
{
    QStringList formas;
    QSqlQuery q = Executar(db, QStringLiteral("SELECT CD,NOME FROM FORMAPAGA ORDER BY CD"));
    while (q.next())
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
    if (Informado(dados) < dados.totalEsperado)
        throw ErroSistema(MensagemValorInferior);
    // Above 100% the service lines would carry negative values.
    if (dados.taxa > Dinheiro(100))
        throw ErroSistema(MensagemTaxaInvalida);
    for (int tentativa = 1;; ++tentativa) {
        try {
            VendaPostada venda = Tentar(dados, db);
            venda.tentativas = tentativa;
            return venda;
        } catch (const ErroBanco& e) {
            if (!e.Conflito())
                throw;
            if (tentativa >= TentativasPostagem)
                throw ErroSistema(MensagemConcorrencia);
        }
        EsperarNovaTentativa(tentativa);
    }
}

void GravarTotalAtendimento(int mesa, const Dinheiro& total, QSqlDatabase db)
{
    Executar(db, QStringLiteral("UPDATE CABMESA SET VALOR=:V WHERE MESA=:M"), {total.ParaVariant(), mesa}).finish();
}

void DefinirPausaPostagem(EtapaPostagem etapa, std::function<void(const QSqlDatabase&)> pausa)
{
    QMutexLocker trava(&g_mutexPausa);
    (etapa == EtapaPostagem::Iniciada ? g_pausaIniciada : g_pausaGravada) = std::move(pausa);
}
