/*
 * Reads which cash register is open from the newest CONTCAIXA row and lets a write hold that row.
 * CaixaAtual is a plain read; SegurarCaixaAberto, or LerCaixaAberto followed by
 * SegurarCaixaNoBloco, works inside a write, where the row read first is then updated under the
 * same ID and CAIXA, so a change in between is noticed. The other functions list registers with
 * movement and build SQL and text about registers.
 */
#include "core/banco/caixaatual.h"

#include "core/banco/escrita.h"

#include <QSqlQuery>

int CaixaAtual(QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 CAIXA FROM CONTCAIXA ORDER BY ID DESC"));
    int caixa = 0;
    if (ProximaLinha(q) && !q.value(0).isNull())
        caixa = q.value(0).toInt();
    q.finish();
    return caixa > 0 ? caixa : 0;
}

CaixaAberto LerCaixaAberto(ComandosEscrita& c, const QString& mensagemFechado)
{
    QSqlQuery& q = c.Rodar(QStringLiteral("SELECT FIRST 1 ID, COALESCE(CAIXA,0) CAIXA FROM CONTCAIXA ORDER BY ID DESC"));
    CaixaAberto aberto;
    if (ProximaLinha(q)) {
        aberto.controle = q.value(0).isNull() ? 0 : q.value(0).toInt();
        aberto.caixa = q.value(1).isNull() ? 0 : q.value(1).toInt();
    }
    q.finish();
    if (aberto.caixa <= 0)
        throw ErroSistema(mensagemFechado);
    return aberto;
}

namespace {

// Holds the control row while it still has that open register.
const QString SqlSegurarCaixa = QStringLiteral("UPDATE CONTCAIXA SET CAIXA=CAIXA WHERE ID=%1 AND CAIXA=%2");

} // namespace

int SegurarCaixaAberto(ComandosEscrita& c, const QString& mensagemFechado)
{
    // The read alone holds nothing. The UPDATE sets CAIXA to itself just to lock the row, and a
    // count other than 1 means the row no longer matches the ID and number read.
    const CaixaAberto aberto = LerCaixaAberto(c, mensagemFechado);
    // Sales hold the row one after the other: this write waits in line
    // with them; its condition, checked again when it runs again, refuses a
    // register closed meanwhile.
    if (c.AlterarNaFila(SqlSegurarCaixa.arg(QStringLiteral(":ID"), QStringLiteral(":CAIXA")),
                        {{QStringLiteral("ID"), aberto.controle}, {QStringLiteral("CAIXA"), aberto.caixa}})
        != 1)
        throw ErroSistema(mensagemFechado);
    return aberto.caixa;
}

void SegurarCaixaNoBloco(BlocoEscrita& b, const CaixaAberto& aberto, int falha)
{
    b.Comando(SqlSegurarCaixa.arg(b.Parametro(QStringLiteral("INTEGER"), aberto.controle, QStringLiteral("CONTROLE_CAIXA")),
                                  b.Parametro(QStringLiteral("INTEGER"), aberto.caixa, QStringLiteral("CAIXA")))
              + QLatin1Char(';'));
    b.ExigirUmaLinha(falha);
}

QString CondicaoTituloDeVenda()
{
    // An unsettled ":" credit still counts: BAIXA is null, so the bracket is false and NOT makes
    // it true. The trailing blank lets the caller append more SQL.
    return QStringLiteral("NOT (R.NOME STARTING WITH ':' AND R.BAIXA IS NOT NULL AND R.CAIXABAIXA = R.CAIXA) ");
}

// Pads to 7 digits; a longer number is shown whole.
QString FormatarNumeroCaixa(int caixa) { return QStringLiteral("%1").arg(caixa, 7, 10, QLatin1Char('0')); }

QList<MovimentoCaixa> CaixasComMovimento(const QString& pesquisa, QSqlDatabase db)
{
    QString sql = QStringLiteral("SELECT FIRST 200 E.DATA, E.CAIXA, COUNT(*) AS TOTAL FROM ESTFIC E "
                                 "WHERE E.CAIXA IS NOT NULL AND E.CAIXA <> 0 ");
    QVariantMap parametros;
    bool ok = false;
    // The whole text must be a number: "12" filters, while "12a", "0" or an empty text leaves the
    // list unfiltered.
    const int numero = pesquisa.trimmed().toInt(&ok);
    if (ok && numero > 0) {
        sql += QStringLiteral("AND E.CAIXA = :CAIXA ");
        parametros.insert(QStringLiteral("CAIXA"), numero);
    }
    sql += QStringLiteral("GROUP BY E.DATA, E.CAIXA ORDER BY E.CAIXA DESC, E.DATA DESC");
    QList<MovimentoCaixa> linhas;
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    while (ProximaLinha(q)) {
        MovimentoCaixa m;
        m.Data = q.value(0).toDate();
        m.Caixa = q.value(1).toInt();
        m.Total = q.value(2).toInt();
        linhas << m;
    }
    q.finish();
    return linhas;
}
