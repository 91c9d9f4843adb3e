/*
 * Opens, closes and reopens the cash register and reads what its tables hold. The state is the
 * newest CONTCAIXA row: CAIXA holds the open register's number, or 0 when closed, and NUMEDADOR
 * the last number issued; AbrirCaixa also adds a CONTDATA row. The three changes run as an
 * AcaoCaixa inside ComGuardaDeConflito. Their UPDATE goes through AtualizarControle and repeats
 * the expected state in its WHERE, so a change made meanwhile by another terminal ends in
 * MensagemCaixaAlterado.
 */
#include "operations/caixa.h"

#include "core/erros.h"

#include <QSqlQuery>
#include <utility>

const QString MensagemCaixaAlterado = QStringLiteral("O estado do caixa foi alterado por outro terminal.");

namespace {

std::function<void(const QSqlDatabase&)> g_pausa;

int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// One action on the cash register: its own transaction, or, when the caller
// already runs one on the connection, a savepoint inside it, so that a failed
// action leaves nothing behind either way.
class AcaoCaixa
{
public:
    explicit AcaoCaixa(QSqlDatabase db) : FTransacao(db), FDb(db)
    {
        // A transaction owned by the caller must survive a failure here, so only the work after
        // this savepoint can be undone.
        if (!FTransacao.Propria()) {
            Executar(FDb, QStringLiteral("SAVEPOINT ACAO_CAIXA"));
            FPontoSalvo = true;
        }
        if (g_pausa) {
            // The hook is taken out before it is called, so it runs once and an action started
            // inside it does not trigger it again.
            const auto pausa = std::exchange(g_pausa, {});
            pausa(FDb);
        }
    }

    ~AcaoCaixa()
    {
        // This body runs before FTransacao is destroyed, so the savepoint is undone while its
        // transaction object still exists. Errors are swallowed because a destructor must not
        // throw.
        if (FPontoSalvo && !FConcluida) {
            try {
                Executar(FDb, QStringLiteral("ROLLBACK TO SAVEPOINT ACAO_CAIXA"));
            } catch (...) {
                // The caller's transaction is rolled back by its owner.
            }
        }
    }

    AcaoCaixa(const AcaoCaixa&) = delete;
    AcaoCaixa& operator=(const AcaoCaixa&) = delete;

    void Confirmar()
    {
        if (FPontoSalvo)
            Executar(FDb, QStringLiteral("RELEASE SAVEPOINT ACAO_CAIXA ONLY"));
        FTransacao.Confirmar();
        // Set last: if releasing the savepoint throws, the destructor still rolls back to it.
        FConcluida = true;
    }

private:
    Transacao FTransacao;
    QSqlDatabase FDb;
    bool FPontoSalvo = false;
    bool FConcluida = false;
};

// Runs an action; conflicts with another terminal become the cash message.
template <typename F>
auto ComGuardaDeConflito(F&& acao) -> decltype(acao())
{
    // The return type follows the action, so the same wrapper serves AbrirCaixa, which answers a
    // number, and the two actions that answer nothing.
    try {
        return acao();
    } catch (const ErroBanco& e) {
        if (e.Conflito())
            throw ErroSistema(MensagemCaixaAlterado);
        throw;
    }
}

// An UPDATE of the control row that must change exactly that row.
void AtualizarControle(QSqlDatabase db, const QString& sql, const QVariantList& parametros)
{
    QSqlQuery q = Executar(db, sql, parametros);
    // The count is taken before finish() ends the statement. Zero rows means that the state named
    // in the WHERE no longer holds.
    const int alteradas = q.numRowsAffected();
    q.finish();
    if (alteradas != 1)
        throw ErroSistema(MensagemCaixaAlterado);
}

} // namespace

void DefinirPausaCaixa(std::function<void(const QSqlDatabase&)> pausa) { g_pausa = std::move(pausa); }

// Pads with zeros to seven digits: 42 becomes 0000042. Longer numbers are not cut.
QString FormatarNumeroCaixa(int caixa) { return QStringLiteral("%1").arg(caixa, 7, 10, QLatin1Char('0')); }

ControleCaixa LerControleCaixa(QSqlDatabase db)
{
    ControleCaixa c;
    QSqlQuery q = Executar(db, QStringLiteral("SELECT FIRST 1 ID, CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID DESC"));
    if (q.next()) {
        c.Encontrado = true;
        c.ID = Inteiro(q.value(0));
        c.Caixa = Inteiro(q.value(1));
        // A row without NUMEDADOR falls back to its current register: CAIXA 12 with a null
        // NUMEDADOR reads as 12.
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
    Executar(db, QStringLiteral("UPDATE GERAID SET ID = ID")).finish();
    Executar(db, QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (GEN_ID(CONTCAIXA, 1), 0, 0)")).finish();
    // Read again because the generator chose the ID, which the callers need for their UPDATE.
    c = LerControleCaixa(db);
    if (!c.Encontrado)
        throw ErroSistema(QStringLiteral("Nao foi possivel inicializar o controle do caixa."));
    return c;
}

int ContarAtendimentosAbertos(QSqlDatabase db)
{
    // A null STATUS counts as open, like 0.
    QSqlQuery q = Executar(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM CABMESA WHERE COALESCE(STATUS, 0) = 0"));
    int total = 0;
    if (q.next())
        total = Inteiro(q.value(0));
    q.finish();
    return total;
}

AberturaCaixa UltimaAbertura(int caixa, QSqlDatabase db)
{
    // With no register number, or no opening row for it, Encontrada is left unset; callers should
    // test it before using the date and value.
    AberturaCaixa a;
    if (caixa <= 0)
        return a;
    QSqlQuery q = Executar(db, QStringLiteral("SELECT FIRST 1 DATA, ABERTURA FROM CONTDATA WHERE CAIXA = :CAIXA ORDER BY ID DESC"),
                           {caixa});
    if (q.next()) {
        a.Encontrada = true;
        a.Data = q.value(0).toDate();
        a.Valor = Dinheiro::DeVariant(q.value(1));
    }
    q.finish();
    return a;
}

bool ExisteAberturaCaixa(int caixa, QSqlDatabase db)
{
    QSqlQuery q = Executar(db, QStringLiteral("SELECT COUNT(*) AS TOTAL FROM CONTDATA WHERE CAIXA = :CAIXA"), {caixa});
    int total = 0;
    if (q.next())
        total = Inteiro(q.value(0));
    q.finish();
    return total > 0;
}

namespace {
int MaiorCaixaComAbertura(QSqlDatabase db)
{
    // MAX over an empty table still answers one row, holding null, which Inteiro turns into 0.
    QSqlQuery q = Executar(db, QStringLiteral("SELECT MAX(CAIXA) FROM CONTDATA"));
    int maior = 0;
    if (q.next())
        maior = Inteiro(q.value(0));
    q.finish();
    return maior;
}
} // namespace

int MaiorCaixaEmitido(QSqlDatabase db) { return qMax(LerControleCaixa(db).Numerador, MaiorCaixaComAbertura(db)); }

// Accepts an optional sign, digits and at most one comma. "1234,50" goes on to Dinheiro::Ler as
// "1234.50", while "1.234,50" is refused because of its point. A negative amount can pass here;
// AbrirCaixa is what rejects it.
bool LerValorAbertura(const QString& texto, Dinheiro& valor)
{
    const QString t = texto.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    int digitos = 0;
    int virgulas = 0;
    for (int j = i; j < t.size(); ++j) {
        const QChar c = t.at(j);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digitos;
        else if (c == QLatin1Char(','))
            ++virgulas;
        else
            return false;
    }
    if (digitos == 0 || virgulas > 1)
        return false;
    QString simples = t;
    simples.replace(QLatin1Char(','), QLatin1Char('.'));
    return Dinheiro::Ler(simples, valor);
}

// Issues the next number and records its opening value in one action, so neither write remains
// without the other. With NUMEDADOR 5 and a highest CONTDATA number of 7, the new register is 8.
int AbrirCaixa(const QDate& data, const Dinheiro& valor, QSqlDatabase db)
{
    if (valor.Negativo())
        throw ErroSistema(QStringLiteral("Informe um valor inicial valido."));
    return ComGuardaDeConflito([&] {
        AcaoCaixa acao(db);
        const ControleCaixa controle = GarantirControle(db);
        if (controle.Caixa != 0)
            throw ErroSistema(QStringLiteral("O caixa ja esta aberto."));
        // The next number follows the highest one ever issued, even when an
        // older control row lost track of it.
        const int n = qMax(controle.Numerador, MaiorCaixaComAbertura(db)) + 1;
        // The check above used a value read earlier; the condition on CAIXA repeats it at the
        // moment of writing. CAIXA and NUMEDADOR both receive n, so the number stays on record
        // after closing.
        AtualizarControle(db,
                          QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA, NUMEDADOR = :NUMEDADOR "
                                         "WHERE ID = :ID AND COALESCE(CAIXA, 0) = 0"),
                          {n, n, controle.ID});
        Executar(db,
                 QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) "
                                "VALUES (GEN_ID(CONTDATA, 1), :CAIXA, :DATA, :ABERTURA)"),
                 {n, data, valor.ParaVariant()})
            .finish();
        acao.Confirmar();
        return n;
    });
}

// The caller passes the control row and number it read. If that register has been closed or
// replaced since, the UPDATE matches no row and the caller gets MensagemCaixaAlterado instead of
// closing a different register. NUMEDADOR is left alone, so the next opening continues the
// sequence.
void FecharCaixa(int controleID, int caixa, QSqlDatabase db)
{
    if (caixa <= 0)
        throw ErroSistema(QStringLiteral("O caixa ja esta fechado."));
    ComGuardaDeConflito([&] {
        AcaoCaixa acao(db);
        AtualizarControle(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0 WHERE ID = :ID AND CAIXA = :CAIXA"),
                          {controleID, caixa});
        acao.Confirmar();
    });
}

// Puts an earlier number back in CAIXA without touching NUMEDADOR or adding an opening row. If 3
// is reopened when 7 was the last issued, the next new register is still 8. These checks run
// before the action starts, so the UPDATE tests again that the register is closed.
void ReabrirCaixa(int caixa, QSqlDatabase db)
{
    if (LerControleCaixa(db).Caixa != 0)
        throw ErroSistema(QStringLiteral("Feche o caixa atual antes de reabrir outro."));
    if (caixa <= 0)
        throw ErroSistema(QStringLiteral("Informe o numero do caixa que deseja reabrir."));
    if (!ExisteAberturaCaixa(caixa, db))
        throw ErroSistema(QStringLiteral("Nao existe historico de abertura para esse caixa."));
    ComGuardaDeConflito([&] {
        AcaoCaixa acao(db);
        const ControleCaixa controle = GarantirControle(db);
        AtualizarControle(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :CAIXA WHERE ID = :ID AND COALESCE(CAIXA, 0) = 0"),
                          {caixa, controle.ID});
        acao.Confirmar();
    });
}

// Each result is one date and register pair with its number of ESTFIC rows. The limit of 200
// applies to these groups after sorting, so the highest register numbers are kept.
QList<MovimentoCaixa> CaixasComMovimento(const QString& pesquisa, QSqlDatabase db)
{
    QString sql = QStringLiteral("SELECT FIRST 200 E.DATA, E.CAIXA, COUNT(*) AS TOTAL FROM ESTFIC E "
                                 "WHERE E.CAIXA IS NOT NULL AND E.CAIXA <> 0 ");
    QVariantList parametros;
    bool ok = false;
    // Only a whole number above zero filters; other text, including an empty search, lists all
    // registers.
    const int numero = pesquisa.trimmed().toInt(&ok);
    if (ok && numero > 0) {
        sql += QStringLiteral("AND E.CAIXA = :CAIXA ");
        parametros << numero;
    }
    sql += QStringLiteral("GROUP BY E.DATA, E.CAIXA ORDER BY E.CAIXA DESC, E.DATA DESC");
    QList<MovimentoCaixa> linhas;
    QSqlQuery q = Executar(db, sql, parametros);
    while (q.next()) {
        MovimentoCaixa m;
        m.Data = q.value(0).toDate();
        m.Caixa = Inteiro(q.value(1));
        m.Total = Inteiro(q.value(2));
        linhas << m;
    }
    q.finish();
    return linhas;
}
