#include "counter/caixa.h"

#include "core/base/erros.h"
#include "core/base/numeros.h"

#include <QSqlQuery>

const QString MensagemCaixaAlterado = QStringLiteral("O estado do caixa foi alterado por outro terminal.");

namespace {

int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// Every action on the cash register: its own transaction or, when the
// caller already runs one on the connection, a savepoint inside it, so that
// a failed action leaves nothing behind either way; a conflict with another
// terminal becomes the cash message.
PoliticaEscrita PoliticaCaixa()
{
    PoliticaEscrita p;
    p.seOutra = SeOutraTransacao::PontoSalvamento;
    p.mensagemConflito = MensagemCaixaAlterado;
    // Sales lock the control row while they post: an action on the register
    // waits for the sale in flight and, when that commits, runs again.
    p.tentativas = 20;
    p.pontoPausa = PausaAcaoCaixa;
    return p;
}

// An UPDATE of the control row that must change exactly that row.
void AtualizarControle(ComandosEscrita& c, const QString& sql, const QVariantMap& parametros)
{
    if (c.Alterar(sql, parametros) != 1)
        throw ErroSistema(MensagemCaixaAlterado);
}

// The same when nothing read before it decides what it writes (the close):
// terminals selling back to back hold the row one after the other, so it
// waits in line with them and, when the sale before it commits, runs again
// at once (ComandosEscrita::RodarNaFila), its own condition checked again.
void AtualizarControleNaFila(ComandosEscrita& c, const QString& sql, const QVariantMap& parametros)
{
    if (c.AlterarNaFila(sql, parametros) != 1)
        throw ErroSistema(MensagemCaixaAlterado);
}

} // namespace


ControleCaixa LerControleCaixa(QSqlDatabase db)
{
    ControleCaixa c;
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 ID, CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID DESC"));
    if (ProximaLinha(q)) {
        c.Encontrado = true;
        c.ID = Inteiro(q.value(0));
        c.Caixa = Inteiro(q.value(1));
        c.Numerador = q.value(2).isNull() ? c.Caixa : q.value(2).toInt();
    }
    q.finish();
    return c;
}

ControleCaixa GarantirControle(QSqlDatabase db)
{
    ControleCaixa c = LerControleCaixa(db);
    if (c.Encontrado)
        return c;
    // Two terminals finding the table empty at the same moment would each
    // create a control row and both open number 1. Both first write the one
    // GERAID row (a plain update: a SELECT ... WITH LOCK by a transaction
    // that has since committed does not stop a snapshot reader), so the
    // later one fails with an update conflict.
    ExecutarNomeadoSemLinhas(db, QStringLiteral("UPDATE GERAID SET ID = ID"));
    ExecutarNomeadoSemLinhas(db, QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (GEN_ID(CONTCAIXA, 1), 0, 0)"));
    c = LerControleCaixa(db);
    if (!c.Encontrado)
        throw ErroSistema(QStringLiteral("Nao foi possivel inicializar o controle do caixa."));
    return c;
}

int ContarAtendimentosAbertos(QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM CABMESA WHERE COALESCE(STATUS, 0) = 0"));
    int total = 0;
    if (ProximaLinha(q))
        total = Inteiro(q.value(0));
    q.finish();
    return total;
}

AberturaCaixa UltimaAbertura(int caixa, QSqlDatabase db)
{
    AberturaCaixa a;
    if (caixa <= 0)
        return a;
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT FIRST 1 DATA, ABERTURA FROM CONTDATA WHERE CAIXA = :CAIXA ORDER BY ID DESC"),
                                  {{QStringLiteral("CAIXA"), caixa}});
    if (ProximaLinha(q)) {
        a.Encontrada = true;
        a.Data = q.value(0).toDate();
        a.Valor = Dinheiro::DeVariant(q.value(1));
    }
    q.finish();
    return a;
}

bool ExisteAberturaCaixa(int caixa, QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM CONTDATA WHERE CAIXA = :CAIXA"),
                                  {{QStringLiteral("CAIXA"), caixa}});
    int total = 0;
    if (ProximaLinha(q))
        total = Inteiro(q.value(0));
    q.finish();
    return total > 0;
}

namespace {
int MaiorCaixaComAbertura(QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT MAX(CAIXA) FROM CONTDATA"));
    int maior = 0;
    if (ProximaLinha(q))
        maior = Inteiro(q.value(0));
    q.finish();
    return maior;
}
} // namespace

int MaiorCaixaEmitido(QSqlDatabase db) { return qMax(LerControleCaixa(db).Numerador, MaiorCaixaComAbertura(db)); }

bool LerValorAbertura(const QString& texto, Dinheiro& valor) { return LerNumeroSimples(texto, valor); }

int AbrirCaixa(const QDate& data, const Dinheiro& valor, QSqlDatabase db)
{
    if (valor.Negativo())
        throw ErroSistema(QStringLiteral("Informe um valor inicial valido."));
    ConferirLimiteValor(valor);
    return Escrever(db, PoliticaCaixa(), [&](ComandosEscrita& c) {
        const ControleCaixa controle = GarantirControle(db);
        if (controle.Caixa != 0)
            throw ErroSistema(QStringLiteral("O caixa ja esta aberto."));
        // The next number follows the highest one ever issued, even when an
        // older control row lost track of it.
        const int n = qMax(controle.Numerador, MaiorCaixaComAbertura(db)) + 1;
        AtualizarControle(c,
                          QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA, NUMEDADOR = :CAIXA "
                                         "WHERE ID = :ID AND COALESCE(CAIXA, 0) = 0"),
                          {{QStringLiteral("CAIXA"), n}, {QStringLiteral("ID"), controle.ID}});
        c.Rodar(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) "
                               "VALUES (GEN_ID(CONTDATA, 1), :CAIXA, :DATA, :ABERTURA)"),
                {{QStringLiteral("CAIXA"), n}, {QStringLiteral("DATA"), data}, {QStringLiteral("ABERTURA"), valor.ParaVariant()}});
        return n;
    });
}

void FecharCaixa(int controleID, int caixa, QSqlDatabase db)
{
    if (caixa <= 0)
        throw ErroSistema(QStringLiteral("O caixa ja esta fechado."));
    Escrever(db, PoliticaCaixa(), [&](ComandosEscrita& c) {
        AtualizarControleNaFila(c, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0 WHERE ID = :ID AND CAIXA = :CAIXA"),
                          {{QStringLiteral("ID"), controleID}, {QStringLiteral("CAIXA"), caixa}});
    });
}

void ReabrirCaixa(int caixa, QSqlDatabase db)
{
    if (LerControleCaixa(db).Caixa != 0)
        throw ErroSistema(QStringLiteral("Feche o caixa atual antes de reabrir outro."));
    if (caixa <= 0)
        throw ErroSistema(QStringLiteral("Informe o numero do caixa que deseja reabrir."));
    if (!ExisteAberturaCaixa(caixa, db))
        throw ErroSistema(QStringLiteral("Nao existe historico de abertura para esse caixa."));
    Escrever(db, PoliticaCaixa(), [&](ComandosEscrita& c) {
        const ControleCaixa controle = GarantirControle(db);
        AtualizarControle(c, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA WHERE ID = :ID AND COALESCE(CAIXA, 0) = 0"),
                          {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("ID"), controle.ID}});
    });
}
