/*
 * Keeps the counter's tickets in the database: a CABMESA header and its MESA items, tied together
 * by the ticket number and not by the header's ID. Reads are single queries on the given
 * connection, while creating a ticket, adding an item and deleting run inside Escrever, so that
 * their statements succeed or fail together. The header's VALOR is a stored copy of the item sum,
 * so a change to the items has to end in RecalcularTotal in the same transaction. Rules that
 * refuse an action throw ErroSistema with the text for the user, and that also abandons the
 * running write.
 */
#include "counter/comandas.h"

#include "core/base/datas.h"
#include "core/base/erros.h"
#include "core/base/numeros.h"

#include <QSqlQuery>

const QString MensagemCaixaFechadoBalcao =
    QStringLiteral("O caixa esta fechado. Abra o caixa antes de lancar vendas ou servicos.");
const QString AvisoCaixaFechadoBalcao = QStringLiteral("Abra o caixa antes de lancar vendas ou servicos");
const QString MensagemAtendimentoNaoLocalizadoBalcao = QStringLiteral("Atendimento nao localizado.");

namespace {

// Longest codes the tables hold: a longer text names no row.
constexpr int TamanhoCodigoProduto = 14;
// Compared with the text after the "*", so a typed composition code may be one character longer
// than this.
constexpr int TamanhoCodigoComposicao = 10;
// Longer descriptions are cut to this length when an item is stored, not refused.
constexpr int TamanhoNomeItem = 24;
// An addition that meets another terminal's change of the same ticket is
// tried again this many times in all.
constexpr int TentativasItem = 3;

} // namespace

// ---------------------------------------------------------------------------
// Cash register

QDate EstadoCaixaBalcao::DataAbertura() const { return LerData(data); }

QString EstadoCaixaBalcao::Texto() const
{
    if (!Aberto())
        return QStringLiteral("CAIXA FECHADO");
    // The number is padded to at least seven digits and a longer one is shown whole. Without an
    // opening row the date is empty and the text ends after the bar.
    return QStringLiteral("CAIXA ") + QStringLiteral("%1").arg(caixa, 7, 10, QLatin1Char('0')) + QStringLiteral("  |  ") + data;
}

EstadoCaixaBalcao LerEstadoCaixa(QSqlDatabase db)
{
    EstadoCaixaBalcao estado;
    // The LEFT JOIN keeps the control row even when its number has no opening row; an inner join
    // would make an open register look closed. A number can have several openings, so D.ID DESC
    // picks the latest one of the newest control row.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 C.CAIXA, D.DATA FROM CONTCAIXA C LEFT JOIN CONTDATA D "
                                              "ON D.CAIXA = C.CAIXA ORDER BY C.ID DESC, D.ID DESC"));
    if (ProximaLinha(q)) {
        estado.caixa = q.value(0).isNull() ? 0 : q.value(0).toInt();
        if (!q.value(1).isNull())
            estado.data = FormatarData(q.value(1).toDate(), true);
    }
    // Ends the result set at once instead of when q goes out of scope. The other reads in these
    // functions do the same.
    q.finish();
    return estado;
}

EstadoCaixaBalcao VerificarCaixaAberto(QSqlDatabase db)
{
    // One read serves both the check and the answer, so the number and date handed back are those
    // that passed. The row is not locked: another terminal can still close the register
    // afterwards.
    const EstadoCaixaBalcao estado = LerEstadoCaixa(db);
    if (!estado.Aberto())
        throw ErroSistema(MensagemCaixaFechadoBalcao);
    return estado;
}

// ---------------------------------------------------------------------------
// Tickets

int LerGeradorAtendimento(const QString& nome, QSqlDatabase db)
{
    // A generator name is an identifier inside the SQL text and cannot be bound as a parameter, so
    // just these two exact spellings go through. Generators do not go back on a rollback, so a
    // failed insert leaves a gap in the IDs.
    if (nome != QLatin1String("CABMESA") && nome != QLatin1String("MESA"))
        throw ErroSistema(QStringLiteral("Gerador nao permitido: ") + nome);
    return ProximoValorGerador(db, nome);
}

QList<Atendimento> ListarAtendimentos(QSqlDatabase db)
{
    QList<Atendimento> lista;
    // TOTAL is summed from the items at the moment of reading, while VALOR is the header's stored
    // copy; both are handed over. The LEFT JOINs and COALESCE keep a ticket in the list when its
    // client or professional has no row, and a ticket without items totals 0.
    QSqlQuery q = ExecutarNomeado(
        db, QStringLiteral("SELECT C.ID, C.MESA, C.VENDEDOR, C.CLIENTE, C.VALOR, C.STATUS, C.DELIVERY, "
                           "COALESCE(CL.NOME, 'CONSUMIDOR') AS NOMECLIENTE, COALESCE(V.NOME, 'NAO INFORMADO') AS NOMEATENDENTE, "
                           "COALESCE((SELECT SUM(M.QUANT * M.VALOR) FROM MESA M WHERE M.MESA = C.MESA), 0) AS TOTAL "
                           "FROM CABMESA C LEFT JOIN CLIENTES CL ON CL.CODIGO = C.CLIENTE "
                           "LEFT JOIN VENDEDOR V ON V.CODIGO = C.VENDEDOR WHERE C.MESA > 0 ORDER BY C.MESA"));
    while (ProximaLinha(q)) {
        Atendimento a;
        a.id = q.value(0).toInt();
        a.mesa = q.value(1).toInt();
        a.vendedor = q.value(2).toInt();
        a.cliente = q.value(3).toInt();
        a.valor = Dinheiro::DeVariant(q.value(4));
        // A NULL STATUS converts to 0, so such a ticket counts as open.
        a.status = q.value(5).toInt();
        a.delivery = Dinheiro::DeVariant(q.value(6));
        a.nomeCliente = TextoAparado(q.value(7));
        a.nomeAtendente = TextoAparado(q.value(8));
        a.total = Dinheiro::DeVariant(q.value(9));
        lista << a;
    }
    q.finish();
    return lista;
}

bool AtendimentoExiste(int mesa, QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 MESA FROM CABMESA WHERE MESA = :MESA"),
                                  {{QStringLiteral("MESA"), mesa}});
    const bool existe = ProximaLinha(q);
    q.finish();
    return existe;
}

int ProximoNumeroAtendimento(QSqlDatabase db)
{
    // With tickets 3 and 12 in use the answer is 13: gaps are not filled. Nothing is reserved, so
    // two terminals can get the same number, and CriarAtendimento settles which one keeps it.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT COALESCE(MAX(MESA), 0) + 1 AS PROXIMO FROM CABMESA WHERE MESA > 0"));
    int proximo = 1;
    if (ProximaLinha(q))
        proximo = q.value(0).toInt();
    q.finish();
    return qMax(1, proximo);
}

// Four digits are a minimum: 12345 is shown whole.
QString FormatarNumeroAtendimento(int mesa) { return QStringLiteral("%1").arg(mesa, 4, 10, QLatin1Char('0')); }

QString MensagemAtendimentoJaAberto(int mesa)
{
    return QStringLiteral("O atendimento ") + FormatarNumeroAtendimento(mesa) + QStringLiteral(" ja foi aberto em outro terminal.");
}

void CriarAtendimento(int mesa, int cliente, int vendedor, QSqlDatabase db)
{
    // Numbers of 0 or below are left out by ListarAtendimentos and ProximoNumeroAtendimento, so a
    // ticket created with one would never show in the list.
    if (mesa <= 0)
        throw ErroSistema(QStringLiteral("Informe um numero valido ou N para novo."));
    try {
        Escrever(db, PoliticaEscrita{}, [&](ComandosEscrita& c) {
            // Catches a number already visible to this transaction before anything is deleted.
            // This has to come before the DELETE below, which would otherwise wipe the items of a
            // living ticket.
            if (AtendimentoExiste(mesa, db))
                throw ErroSistema(MensagemAtendimentoJaAberto(mesa));
            // Items without a header under this number belong to no ticket:
            // they must not be billed on the new one.
            c.Alterar(QStringLiteral("DELETE FROM MESA WHERE MESA = :MESA"), {{QStringLiteral("MESA"), mesa}});
            const int id = LerGeradorAtendimento(QStringLiteral("CABMESA"), db);
            c.Rodar(QStringLiteral("INSERT INTO CABMESA (ID, VENDEDOR, MESA, CLIENTE, VALOR, STATUS, DELIVERY) "
                                   "VALUES (:ID, :VENDEDOR, :MESA, :CLIENTE, 0, 0, 0)"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("VENDEDOR"), vendedor}, {QStringLiteral("MESA"), mesa}, {QStringLiteral("CLIENTE"), cliente}});
        });
    } catch (const ErroBanco&) {
        // The unique number: another terminal created it at the same moment.
        bool existe = false;
        // Looks the number up again to tell a duplicate from another database failure. The lookup
        // is skipped while a transaction, such as the caller's, is still running, and an error in
        // it is swallowed so that it does not replace the first one.
        try {
            existe = !TransacaoEmAndamento(db) && AtendimentoExiste(mesa, db);
        } catch (const std::exception&) {
        }
        if (existe)
            throw ErroSistema(MensagemAtendimentoJaAberto(mesa));
        // Not a duplicate as far as can be told: the original ErroBanco goes on unchanged.
        throw;
    }
}

QList<ItemAtendimento> ListarItensAtendimento(int mesa, QSqlDatabase db)
{
    QList<ItemAtendimento> itens;
    // IDs come from the MESA generator, so ordering by ID lists the items in the order they were
    // added.
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT ID, CODIGO, NOMEP, FUNC, QUANT, VALOR, (QUANT * VALOR) AS TOTAL, "
                                                 "RETORNO FROM MESA WHERE MESA = :MESA ORDER BY ID"),
                                  {{QStringLiteral("MESA"), mesa}});
    while (ProximaLinha(q)) {
        ItemAtendimento i;
        i.id = q.value(0).toInt();
        i.codigo = TextoAparado(q.value(1));
        i.nome = TextoAparado(q.value(2));
        i.funcionario = q.value(3).toInt();
        i.quantidade = Dinheiro::DeVariant(q.value(4));
        i.valor = Dinheiro::DeVariant(q.value(5));
        i.total = Dinheiro::DeVariant(q.value(6));
        i.retorno = TextoAparado(q.value(7));
        itens << i;
    }
    q.finish();
    return itens;
}

int ContarItensAtendimento(int mesa, QSqlDatabase db)
{
    // A ticket without items and a number without a ticket both answer 0; AtendimentoExiste tells
    // them apart.
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT COUNT(*) FROM MESA WHERE MESA = :MESA"), {{QStringLiteral("MESA"), mesa}});
    const int n = ProximaLinha(q) ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}

// ---------------------------------------------------------------------------
// Items

ItemLocalizado LocalizarItem(const QString& texto, QSqlDatabase db)
{
    // The first character decides the table and there is no second try in the other one: "*12"
    // looks for 12 in KITMASTER, "12" looks for 12 in PRODUTOS. On failure, encontrado stays false
    // and mensagem says which kind was missing.
    ItemLocalizado item;
    const QString codigo = texto.trimmed();
    if (codigo.startsWith(QLatin1Char('*'))) {
        const QString kit = codigo.mid(1);
        // A lone "*" leaves an empty code and goes straight to the not-found message without a
        // query.
        if (!kit.isEmpty() && kit.size() <= TamanhoCodigoComposicao) {
            QSqlQuery q = ExecutarNomeado(
                db, QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOT AS VALOR FROM KITMASTER WHERE CODIGO = :CODIGO"),
                {{QStringLiteral("CODIGO"), kit}});
            if (ProximaLinha(q)) {
                item.encontrado = true;
                // The code is taken from the row, with the "*" put back because KITMASTER stores
                // it without one. That mark is what separates a composition from a product in the
                // item's CODIGO.
                item.codigo = QStringLiteral("*") + TextoAparado(q.value(0));
                item.nome = TextoAparado(q.value(1));
                item.preco = Dinheiro::DeVariant(q.value(2));
            }
            q.finish();
        }
        if (!item.encontrado)
            item.mensagem = QStringLiteral("Composicao nao localizada.");
        return item;
    }
    if (!codigo.isEmpty() && codigo.size() <= TamanhoCodigoProduto) {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOR FROM PRODUTOS WHERE CODIGO = :CODIGO"),
                                      {{QStringLiteral("CODIGO"), codigo}});
        if (ProximaLinha(q)) {
            item.encontrado = true;
            item.codigo = TextoAparado(q.value(0));
            item.nome = TextoAparado(q.value(1));
            item.preco = Dinheiro::DeVariant(q.value(2));
        }
        q.finish();
    }
    if (!item.encontrado)
        item.mensagem = QStringLiteral("Produto/servico nao localizado.");
    return item;
}

bool ProfissionalExiste(int codigo, QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 CODIGO FROM VENDEDOR WHERE CODIGO = :CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    const bool existe = ProximaLinha(q);
    q.finish();
    return existe;
}

bool ConverterNumero(const QString& texto, Dinheiro& valor) { return LerNumeroSimples(texto, valor); }

QString MensagemAtendimentoEncerrado(int mesa)
{
    return QStringLiteral("O atendimento ") + FormatarNumeroAtendimento(mesa)
        + QStringLiteral(" nao existe mais: foi pago ou excluido em outro terminal. O item nao foi incluido.");
}

int RecalcularTotal(int mesa, QSqlDatabase db)
{
    // COALESCE turns the sum of no items into 0, and the header row still counts as changed. An
    // answer of 0 therefore means that the header is missing, which AdicionarItem relies on.
    return AlteradasNomeado(db,
                            QStringLiteral("UPDATE CABMESA C SET C.VALOR = (SELECT COALESCE(SUM(M.QUANT * M.VALOR), 0) "
                                           "FROM MESA M WHERE M.MESA = :MESA) WHERE C.MESA = :MESA"),
                            {{QStringLiteral("MESA"), mesa}});
}

int AdicionarItem(const NovoItemAtendimento& item, QSqlDatabase db)
{
    // The engine sums quantity x price with eight decimals: values past the
    // limit would overflow it, so they never reach it.
    if (!ProdutoDentroDoLimite(item.quantidade, item.valor))
        throw ErroSistema(MensagemLimiteValor());
    PoliticaEscrita politica;
    // Each try runs the whole block below again, so the status and total are read afresh and a new
    // ID is drawn. Keep state that must not carry over between tries inside the block.
    politica.tentativas = TentativasItem;
    politica.mensagemConflito = QStringLiteral("O atendimento ") + FormatarNumeroAtendimento(item.mesa)
        + QStringLiteral(" foi alterado em outro terminal. O item nao foi incluido; tente novamente.");
    return Escrever(db, politica, [&](ComandosEscrita& c) {
        // The ticket as this transaction sees it: paid or deleted on
        // another terminal means it is gone.
        const QVariant status =
            c.Valor(QStringLiteral("SELECT FIRST 1 STATUS FROM CABMESA WHERE MESA = :MESA"), {{QStringLiteral("MESA"), item.mesa}});
        // This test must come before the one on the status: an invalid variant converts to 0, and
        // a vanished ticket would pass as open.
        if (!status.isValid())
            throw ErroSistema(MensagemAtendimentoEncerrado(item.mesa));
        if (status.toInt() != 0)
            throw ErroSistema(QStringLiteral("Este atendimento esta fechado."));
        // Starts from the stored header total, not from a new sum. With 100,00 on the header, an
        // item of 2 x 12,50 has 125,00 checked against the limit before anything is inserted.
        const Dinheiro total = Dinheiro::DeVariant(
            c.Valor(QStringLiteral("SELECT FIRST 1 COALESCE(VALOR, 0) FROM CABMESA WHERE MESA = :MESA"), {{QStringLiteral("MESA"), item.mesa}}));
        ConferirLimiteValor(total + item.quantidade * item.valor);
        c.Pausa(PausaComandaItem);

        const int id = LerGeradorAtendimento(QStringLiteral("MESA"), db);
        c.Rodar(QStringLiteral("INSERT INTO MESA (ID, CODIGO, QUANT, VALOR, MESA, NOMEP, FUNC, RETORNO) "
                               "VALUES (:ID, :CODIGO, :QUANT, :VALOR, :MESA, :NOMEP, :FUNC, :RETORNO)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("CODIGO"), item.codigo.trimmed()},
                 {QStringLiteral("QUANT"), item.quantidade.ParaVariant()},
                 {QStringLiteral("VALOR"), item.valor.ParaVariant()},
                 {QStringLiteral("MESA"), item.mesa},
                 {QStringLiteral("NOMEP"), item.descricao.left(TamanhoNomeItem)},
                 {QStringLiteral("FUNC"), item.funcionario},
                 {QStringLiteral("RETORNO"), item.retorno ? QStringLiteral("S") : QStringLiteral("N")}});
        // Writing the header ties the item to it: a ticket deleted or
        // paid meanwhile by another terminal makes this fail as a
        // conflict, and the item goes with the rollback.
        if (RecalcularTotal(item.mesa, db) != 1)
            throw ErroSistema(MensagemAtendimentoEncerrado(item.mesa));
        return id;
    });
}

void ExcluirItemAtendimento(int id, int mesa, QSqlDatabase db)
{
    // The item is found by its ID alone, and mesa serves just for the new total. The caller must
    // pass the ticket that owns the item, or that ticket keeps its old total. A header that is
    // already gone is not an error here.
    Escrever(db, PoliticaEscrita{}, [&](ComandosEscrita& c) {
        c.Alterar(QStringLiteral("DELETE FROM MESA WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        RecalcularTotal(mesa, db);
    });
}

void ExcluirAtendimento(int mesa, QSqlDatabase db)
{
    // Both deletes go by the ticket number, in one transaction, so no reader of committed data
    // finds a header without its items or items without their header.
    Escrever(db, PoliticaEscrita{}, [&](ComandosEscrita& c) {
        const QVariantMap parametros{{QStringLiteral("MESA"), mesa}};
        c.Alterar(QStringLiteral("DELETE FROM MESA WHERE MESA = :MESA"), parametros);
        c.Alterar(QStringLiteral("DELETE FROM CABMESA WHERE MESA = :MESA"), parametros);
    });
}

void TrocarClienteAtendimento(int mesa, int cliente, QSqlDatabase db)
{
    // The engine counts matched rows, not differing values, so choosing the same client again is
    // accepted and fewer than one row means no such ticket. Neither STATUS nor the existence of
    // the client is checked here.
    if (AlteradasNomeado(db, QStringLiteral("UPDATE CABMESA SET CLIENTE = :CLIENTE WHERE MESA = :MESA"),
                         {{QStringLiteral("CLIENTE"), cliente}, {QStringLiteral("MESA"), mesa}})
        < 1)
        throw ErroSistema(MensagemAtendimentoNaoLocalizadoBalcao);
}

void TrocarProfissionalAtendimento(int mesa, int vendedor, QSqlDatabase db)
{
    // Same rule as for the client: no matched row means the ticket is gone. ProfissionalExiste is
    // the check for the code itself and is not called here.
    if (AlteradasNomeado(db, QStringLiteral("UPDATE CABMESA SET VENDEDOR = :VENDEDOR WHERE MESA = :MESA"),
                         {{QStringLiteral("VENDEDOR"), vendedor}, {QStringLiteral("MESA"), mesa}})
        < 1)
        throw ErroSistema(MensagemAtendimentoNaoLocalizadoBalcao);
}

QStringList HistoricoCliente(int cliente, QSqlDatabase db)
{
    QStringList linhas;
    // Newest is decided by register number and then by ID, not by the date column. SERVICO.CODIGO
    // is matched with the professional's code. A client with fewer than four visits gives a
    // shorter list, possibly empty.
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT FIRST 4 S.DATA, COALESCE(V.NOME, 'NAO INFORMADO') AS NOME FROM "
                                                 "SERVICO S LEFT JOIN VENDEDOR V ON V.CODIGO = S.CODIGO "
                                                 "WHERE S.CLIENTE = :CLIENTE ORDER BY S.CAIXA DESC, S.ID DESC"),
                                  {{QStringLiteral("CLIENTE"), cliente}});
    while (ProximaLinha(q))
        linhas << FormatarData(q.value(0).toDate(), true) + QStringLiteral("  ") + TextoAparado(q.value(1));
    q.finish();
    return linhas;
}
