#include "core/banco/escrita.h"

#include "core/banco/driverfirebird.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <chrono>
#include <optional>
#include <utility>

namespace {

// The connections on which a write's transaction runs. Terminals on other
// threads (tests, tools) keep their own connections.
QSet<QString> g_transacoesAtivas;
QMutex g_mutexTransacoes;

void MarcarTransacao(const QString& conexao, bool ativa)
{
    QMutexLocker trava(&g_mutexTransacoes);
    if (ativa)
        g_transacoesAtivas.insert(conexao);
    else
        g_transacoesAtivas.remove(conexao);
}

bool EmAndamento(const QSqlDatabase& db)
{
    QMutexLocker trava(&g_mutexTransacoes);
    return g_transacoesAtivas.contains(db.connectionName());
}

// The runner's transaction guard: it begins a transaction only when none is
// active on the connection, commits on Confirmar(), and rolls back in its
// destructor otherwise.
class Transacao
{
public:
    explicit Transacao(QSqlDatabase db);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void Confirmar(); // commit; throws ErroBanco

private:
    QSqlDatabase FDb;
    bool FPropria = false;
    bool FConcluida = false;
};

Transacao::Transacao(QSqlDatabase db) : FDb(std::move(db))
{
    if (EmAndamento(FDb))
        return; // joins the transaction already running
    if (!FDb.transaction())
        throw ErroBanco::De(FDb.lastError());
    FPropria = true;
    MarcarTransacao(FDb.connectionName(), true);
}

Transacao::~Transacao()
{
    if (FPropria && !FConcluida) {
        FDb.rollback();
        MarcarTransacao(FDb.connectionName(), false);
    }
}

void Transacao::Confirmar()
{
    if (!FPropria || FConcluida)
        return;
    if (!FDb.commit()) {
        const ErroBanco erro = ErroBanco::De(FDb.lastError());
        FDb.rollback();
        FConcluida = true;
        MarcarTransacao(FDb.connectionName(), false);
        throw erro;
    }
    FConcluida = true;
    MarcarTransacao(FDb.connectionName(), false);
}

QMutex g_mutexPausas;
QHash<QString, std::function<void(const QSqlDatabase&)>> g_pausas;
QAtomicInt g_pontosSalvamento;

void RodarPausa(const QString& ponto, const QSqlDatabase& db)
{
    if (ponto.isEmpty())
        return;
    std::function<void(const QSqlDatabase&)> pausa;
    {
        QMutexLocker trava(&g_mutexPausas);
        const auto it = g_pausas.find(ponto);
        if (it == g_pausas.end())
            return;
        pausa = std::move(it.value());
        g_pausas.erase(it);
    }
    if (pausa)
        pausa(db);
}

QMutex g_mutexRelogio;
std::function<qint64()> g_relogio;

qint64 AgoraMs()
{
    {
        QMutexLocker trava(&g_mutexRelogio);
        if (g_relogio)
            return g_relogio();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Before running a conflicting body again. The conflict was reported when
// the other terminal committed, so what it held is free now, and whoever
// starts again first takes it. So the writes that met the most conflicts go
// at once, and those that met only a few wait a short random pause, shorter
// the more conflicts they met: nobody is passed over again and again by
// fresher writes (a busy terminal's next sale among them), and the writes
// of one age do not meet again in step. The pause never goes past the time
// left (restanteMs < 0: no time bound).
constexpr int TentativaSemPausa = 8;

void EsperarNovaTentativa(int tentativa, int pausaPorTentativaMs, qint64 restanteMs)
{
    if (tentativa >= TentativaSemPausa || pausaPorTentativaMs <= 0)
        return;
    const int limite = (TentativaSemPausa - tentativa) * pausaPorTentativaMs;
    qint64 pausa = QRandomGenerator::global()->bounded(limite + 1);
    if (restanteMs >= 0)
        pausa = qMin(pausa, restanteMs);
    if (pausa > 0)
        QThread::msleep(static_cast<unsigned long>(pausa));
}

QString TextoRecusa(const PoliticaEscrita& politica)
{
    return politica.textoRecusa.isEmpty() ? TextoOutraOperacao(QStringLiteral("continuar")) : politica.textoRecusa;
}

// A body inside the caller's transaction. A conflict stays a conflict (the
// owner decides whether to run again) but takes this write's own text.
void RodarDentro(QSqlDatabase db, const PoliticaEscrita& politica, const std::function<void(ComandosEscrita&)>& corpo)
{
    try {
        ComandosEscrita c(db);
        RodarPausa(politica.pontoPausa, db);
        corpo(c);
    } catch (const ErroBanco& e) {
        if (!e.Conflito() || politica.mensagemConflito.isEmpty())
            throw;
        throw ErroBanco(politica.mensagemConflito, e.CodigoNativo(), e.TipoErro());
    }
}

// The same under a savepoint of its own: a failed body leaves nothing
// behind, the caller's transaction goes on.
void SobPontoSalvamento(QSqlDatabase db, const PoliticaEscrita& politica,
                        const std::function<void(ComandosEscrita&)>& corpo)
{
    const QString nome = QStringLiteral("ESCRITA_%1").arg(g_pontosSalvamento.fetchAndAddRelaxed(1) + 1);
    ExecutarNomeadoSemLinhas(db, QStringLiteral("SAVEPOINT ") + nome);
    try {
        RodarDentro(db, politica, corpo);
        ExecutarNomeadoSemLinhas(db, QStringLiteral("RELEASE SAVEPOINT ") + nome + QStringLiteral(" ONLY"));
    } catch (...) {
        try {
            ExecutarNomeadoSemLinhas(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome);
        } catch (...) {
            // The caller's transaction is rolled back by its owner.
        }
        throw;
    }
}

} // namespace

PoliticaEscrita PoliticaJuntar(const QString& mensagemConflito)
{
    PoliticaEscrita p;
    p.mensagemConflito = mensagemConflito;
    return p;
}

PoliticaEscrita PoliticaReexecutar(int tentativas, const QString& mensagemConflito)
{
    PoliticaEscrita p = PoliticaJuntar(mensagemConflito);
    p.tentativas = tentativas;
    p.limiteTempoMs = LimiteTempoReexecucaoMs;
    return p;
}

QString TextoOutraOperacao(const QString& acao)
{
    return QStringLiteral("Existe outra operação em andamento. Finalize-a antes de ") + acao + QLatin1Char('.');
}

QSqlQuery& ComandosEscrita::Preparada(const QString& sql)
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
    return *q;
}

QSqlQuery& ComandosEscrita::Vincular(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery& q = Preparada(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    return q;
}

QSqlQuery& ComandosEscrita::Rodar(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery& q = Vincular(sql, parametros);
    if (!q.exec())
        throw ErroBanco::De(q.lastError());
    return q;
}

QSqlQuery& ComandosEscrita::RodarNaFila(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery& q = Vincular(sql, parametros);
    const qint64 prazo = FPrazoMs >= 0 ? FPrazoMs : AgoraMs() + LimiteTempoReexecucaoMs;
    for (;;) {
        if (q.exec())
            return q;
        const QSqlError erro = q.lastError();
        if (!ConflitoAposEspera(erro) || AgoraMs() >= prazo)
            throw ErroBanco::De(erro);
        ++FReexecucoes;
        q.finish();
    }
}

int ComandosEscrita::AlterarNaFila(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery& q = RodarNaFila(sql, parametros);
    const int linhas = q.numRowsAffected();
    q.finish();
    return linhas;
}

ResultadoBloco ComandosEscrita::RodarNaFila(const BlocoEscrita& bloco)
{
    QSqlQuery& q = RodarNaFila(bloco.Sql(), bloco.Parametros());
    ResultadoBloco r;
    if (ProximaLinha(q)) {
        const QSqlRecord linha = q.record();
        for (int i = 0; i < linha.count(); ++i) {
            if (linha.fieldName(i).compare(QLatin1String("FALHA"), Qt::CaseInsensitive) == 0)
                r.falha = q.value(i).isNull() ? 0 : q.value(i).toInt();
            else
                r.valores.insert(linha.fieldName(i).toUpper(), q.value(i));
        }
    }
    q.finish();
    return r;
}

QString BlocoEscrita::Parametro(const QString& tipo, const QVariant& valor, const QString& nome)
{
    const QString n = nome.isEmpty() ? QStringLiteral("P%1").arg(FEntradas.size() + 1) : nome.toUpper();
    if (!FValores.contains(n)) {
        FEntradas << n + QLatin1Char(' ') + tipo + QStringLiteral(" = :") + n;
        FValores.insert(n, valor);
    }
    return QStringLiteral(": ") + n;
}

void BlocoEscrita::Retornar(const QString& nome, const QString& tipo) { FRetornos << nome.toUpper() + QLatin1Char(' ') + tipo; }

void BlocoEscrita::Variavel(const QString& nome, const QString& tipo) { FVariaveis << nome.toUpper() + QLatin1Char(' ') + tipo; }

void BlocoEscrita::Comando(const QString& psql) { FCorpo << psql; }

void BlocoEscrita::EncerrarSe(const QString& condicao, int falha)
{
    FCorpo << QStringLiteral("IF (%1) THEN BEGIN FALHA = %2; SUSPEND; EXIT; END").arg(condicao).arg(falha);
}

void BlocoEscrita::ExigirUmaLinha(int falha) { EncerrarSe(QStringLiteral("ROW_COUNT <> 1"), falha); }

QString BlocoEscrita::Sql() const
{
    QString sql = QStringLiteral("EXECUTE BLOCK");
    if (!FEntradas.isEmpty())
        sql += QStringLiteral(" (") + FEntradas.join(QStringLiteral(", ")) + QLatin1Char(')');
    sql += QStringLiteral(" RETURNS (FALHA INTEGER");
    for (const QString& r : FRetornos)
        sql += QStringLiteral(", ") + r;
    sql += QStringLiteral(") AS");
    for (const QString& v : FVariaveis)
        sql += QStringLiteral(" DECLARE VARIABLE ") + v + QLatin1Char(';');
    sql += QStringLiteral(" BEGIN FALHA = 0; ") + FCorpo.join(QLatin1Char(' ')) + QStringLiteral(" SUSPEND; END");
    return sql;
}

int ComandosEscrita::Alterar(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery& q = Rodar(sql, parametros);
    const int linhas = q.numRowsAffected();
    q.finish();
    return linhas;
}

QVariant ComandosEscrita::Valor(const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery& q = Rodar(sql, parametros);
    QVariant v;
    if (ProximaLinha(q))
        v = q.value(0);
    q.finish();
    return v;
}

int ComandosEscrita::NovoId(const QString& gerador)
{
    const QVariant v = Valor(SqlProximoValor(gerador));
    if (!v.isValid() || v.isNull() || v.toInt() == 0)
        throw ErroSistema(QStringLiteral("Não foi possível gerar o identificador (%1).").arg(gerador));
    return v.toInt();
}

void ComandosEscrita::Pausa(const QString& ponto) const { RodarPausa(ponto, FDb); }

bool TransacaoEmAndamento(const QSqlDatabase& db) { return EmAndamento(db); }

void ConexaoFechada(const QString& nomeConexao) { MarcarTransacao(nomeConexao, false); }

void ExecutarEscrita(QSqlDatabase db, const PoliticaEscrita& politica,
                     const std::function<void(ComandosEscrita&)>& corpo)
{
    if (EmAndamento(db)) {
        switch (politica.seOutra) {
        case SeOutraTransacao::Recusar: throw RecusaOutraOperacao(TextoRecusa(politica));
        case SeOutraTransacao::PontoSalvamento: SobPontoSalvamento(db, politica, corpo); return;
        case SeOutraTransacao::Juntar: RodarDentro(db, politica, corpo); return;
        }
    }
    const int tentativas = politica.tentativas < 1 ? 1 : politica.tentativas;
    const qint64 inicio = AgoraMs();
    // The time left for reruns; -1 without a time bound.
    const auto restante = [&]() -> qint64 {
        return politica.limiteTempoMs > 0 ? qMax<qint64>(0, politica.limiteTempoMs - (AgoraMs() - inicio)) : -1;
    };
    for (int tentativa = 1;; ++tentativa) {
        try {
            std::optional<Transacao> transacao;
            try {
                transacao.emplace(db);
            } catch (const ErroBanco&) {
                // The driver refuses a second transaction without an error:
                // one was begun on it outside the runner.
                if (db.isOpen() && !db.lastError().isValid())
                    throw RecusaOutraOperacao(TextoRecusa(politica));
                throw;
            }
            {
                ComandosEscrita c(db, tentativa, politica.limiteTempoMs > 0 ? inicio + politica.limiteTempoMs : -1);
                RodarPausa(politica.pontoPausa, db);
                corpo(c);
            }
            transacao->Confirmar();
            return;
        } catch (const ErroBanco& e) {
            if (!e.Conflito())
                throw;
            // A lock time-out: the other terminal holds its lock for long
            // (it may be frozen); running again would only wait again.
            if (tentativa >= tentativas || e.TempoEsgotado() || restante() == 0) {
                if (politica.mensagemConflito.isEmpty())
                    throw;
                throw ErroSistema(politica.mensagemConflito);
            }
        }
        EsperarNovaTentativa(tentativa, politica.pausaPorTentativaMs, restante());
    }
}

void LerInstantaneo(QSqlDatabase db, const std::function<void()>& corpo)
{
    DriverFirebird* driver = DriverDe(db.driver());
    if (EmAndamento(db) || !driver || !db.isOpen()) {
        corpo();
        return;
    }
    if (!driver->IniciarLeitura()) {
        if (driver->lastError().isValid())
            throw ErroBanco::De(driver->lastError());
        corpo(); // a transaction begun outside the runner: read in it
        return;
    }
    try {
        corpo();
    } catch (...) {
        driver->rollbackTransaction();
        throw;
    }
    if (!driver->commitTransaction()) {
        const ErroBanco erro = ErroBanco::De(driver->lastError());
        driver->rollbackTransaction();
        throw erro;
    }
}

void DefinirRelogioEscrita(std::function<qint64()> milissegundos)
{
    QMutexLocker trava(&g_mutexRelogio);
    g_relogio = std::move(milissegundos);
}

void DefinirPausaEscrita(const QString& ponto, std::function<void(const QSqlDatabase&)> pausa)
{
    QMutexLocker trava(&g_mutexPausas);
    if (pausa)
        g_pausas.insert(ponto, std::move(pausa));
    else
        g_pausas.remove(ponto);
}
