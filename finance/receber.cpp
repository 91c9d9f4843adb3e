/*
 * Builds the SQL texts that read a client's account out of the receivable titles, and writes and
 * deletes the account's manual entries. SqlExtrato and SqlDevedores both embed CondicaoDebito, so
 * a change there moves the statement and the debtors' balances together. The texts rely on the
 * aliases R for RECARQ and C for CLIENTES. Each writing function makes its changes inside one
 * Escrever call, which takes hold of the open cash register before it touches a title.
 */
#include "finance/receber.h"

#include "core/banco/caixaatual.h"
#include "core/banco/escrita.h"
#include "core/base/numeros.h"

namespace ContaCorrente {

// COALESCE makes two missing names compare as equal instead of giving null. The outer parentheses
// are needed because callers place this text after an OR.
QString CondicaoTituloDoCliente()
{
    return QStringLiteral("(COALESCE(R.NFISCAL, 0) <> 0 OR COALESCE(TRIM(R.NOME), '') = COALESCE(TRIM(C.NOME), ''))");
}

// Manual credits depend on the test for settled titles. GravarLancamento gives them both EMISSAO
// and BAIXA, but a NOME starting with ":", which normally differs from the client's name. Without
// NFISCAL such a title yields only its credit line, so a credit of 50.00 lowers the balance by
// 50.00 instead of cancelling itself.
QString CondicaoDebito()
{
    return QStringLiteral("R.EMISSAO IS NOT NULL AND (R.BAIXA IS NULL OR ") + CondicaoTituloDoCliente()
        + QStringLiteral(")");
}

QString SqlExtrato(Textos textos)
{
    const bool tela = textos == Textos::Tela;
    const QString proprio = CondicaoTituloDoCliente();
    // A title that is not the client's own, such as a manual entry, shows its NOME, then its
    // DUPLICATA, then a fixed word.
    const QString debito = QStringLiteral("CASE WHEN %1 THEN COALESCE(R.DUPLICATA, '') || '%2' ELSE "
                                          "COALESCE(NULLIF(TRIM(R.NOME), ''), NULLIF(TRIM(R.DUPLICATA), ''), '%3') END")
                               .arg(proprio, tela ? QStringLiteral(" - Débito do título") : QStringLiteral(" - Debito do titulo"),
                                    tela ? QStringLiteral("Lançamento") : QStringLiteral("Lancamento"));
    const QString credito = tela
        ? QStringLiteral("COALESCE(R.DUPLICATA, '') || ' - Pagamento do título'")
        : QStringLiteral("CASE WHEN %1 THEN COALESCE(R.DUPLICATA, '') || ' - Pagamento do titulo' ELSE "
                         "COALESCE(NULLIF(TRIM(R.NOME), ''), NULLIF(TRIM(R.DUPLICATA), ''), 'Pagamento') END")
              .arg(proprio);
    // Both halves must keep the same columns in the same order, because ORDER BY goes by position:
    // 3 is the date, 1 the ID, 2 ORDEM. Each half has its own placeholder for the client, and both
    // must be bound.
    return QStringLiteral("SELECT R.ID, 0 AS ORDEM, R.EMISSAO AS DATA_MOVIMENTO, R.VENCIMENTO, CAST(%1 AS VARCHAR(80)) "
                          "AS HISTORICO, COALESCE(R.VALOR, 0) AS DEBITO, CAST(0 AS NUMERIC(18,4)) AS CREDITO "
                          "FROM RECARQ R LEFT JOIN CLIENTES C ON C.CODIGO = R.CODIGO "
                          "WHERE R.CODIGO = :CODIGO_DEBITO AND %2 "
                          "UNION ALL "
                          "SELECT R.ID, 1 AS ORDEM, R.BAIXA AS DATA_MOVIMENTO, R.VENCIMENTO, CAST(%3 AS VARCHAR(80)) "
                          "AS HISTORICO, CAST(0 AS NUMERIC(18,4)) AS DEBITO, COALESCE(R.VALOR, 0) AS CREDITO "
                          "FROM RECARQ R LEFT JOIN CLIENTES C ON C.CODIGO = R.CODIGO "
                          "WHERE R.CODIGO = :CODIGO_CREDITO AND R.BAIXA IS NOT NULL "
                          "ORDER BY 3, 1, 2")
        .arg(debito, CondicaoDebito(), credito);
}

QString SqlDevedores()
{
    // The single arg() call fills every %1. HAVING repeats the SALDO expression, so the two must
    // be changed together.
    return QStringLiteral("SELECT C.CODIGO, C.NOME AS CLIENTE, COALESCE(NULLIF(TRIM(C.FAX), ''), NULLIF(TRIM(C.FONE), ''), '') "
                          "AS TELEFONE, SUM(CASE WHEN %1 THEN COALESCE(R.VALOR, 0) ELSE 0 END) AS TOTAL_DEBITOS, "
                          "SUM(CASE WHEN R.BAIXA IS NOT NULL THEN COALESCE(R.VALOR, 0) ELSE 0 END) AS TOTAL_CREDITOS, "
                          "SUM(CASE WHEN %1 THEN COALESCE(R.VALOR, 0) ELSE 0 END - CASE WHEN R.BAIXA IS NOT NULL THEN "
                          "COALESCE(R.VALOR, 0) ELSE 0 END) AS SALDO "
                          "FROM CLIENTES C JOIN RECARQ R ON R.CODIGO = C.CODIGO "
                          "GROUP BY C.CODIGO, C.NOME, C.FAX, C.FONE "
                          "HAVING SUM(CASE WHEN %1 THEN COALESCE(R.VALOR, 0) ELSE 0 END - CASE WHEN R.BAIXA IS NOT NULL "
                          "THEN COALESCE(R.VALOR, 0) ELSE 0 END) > 0.004 "
                          "ORDER BY 2, 1")
        .arg(CondicaoDebito());
}

QString DuplicataLancamento(int id, const QString& controle)
{
    // ID 1234 without a control number gives "CC-1234"; only a typed number can be long enough to
    // be cut.
    const QString c = controle.trimmed();
    return (c.isEmpty() ? QStringLiteral("CC-") + QString::number(id) : c).left(15);
}

int GravarLancamento(QSqlDatabase db, int id, const Lancamento& l)
{
    ConferirLimiteValor(l.valor);
    PoliticaEscrita politica = PoliticaJuntar(CaixaAlterado);
    politica.pontoPausa = PontoPausaLancamento;
    return Escrever(db, politica, [&](ComandosEscrita& c) {
        const int caixa = SegurarCaixaAberto(c, CaixaFechadoLancamento);
        const QVariant valor = l.valor.ParaVariant();
        const QVariant nulo;
        // A credit is stored already settled, on its own date and in the same register; a debit
        // leaves BAIXA, VALOR3 and CAIXABAIXA null.
        c.Rodar(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, "
                               "VALOR1, VALOR3, CAIXA, CAIXABAIXA) VALUES (:ID, :DUPLICATA, :CODIGO, :NOME, :DATA, :DATA, "
                               ":BAIXA, :VALOR, :VALOR, :VALOR3, :CAIXA, :CAIXABAIXA)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("DUPLICATA"), DuplicataLancamento(id, l.controle)},
                 {QStringLiteral("CODIGO"), l.cliente},
                 {QStringLiteral("NOME"), QStringLiteral(":") + l.historico.trimmed().left(40)},
                 {QStringLiteral("DATA"), l.data},
                 {QStringLiteral("BAIXA"), l.credito ? QVariant(l.data) : QVariant(QMetaType(QMetaType::QDate))},
                 {QStringLiteral("VALOR"), valor},
                 {QStringLiteral("VALOR3"), l.credito ? valor : nulo},
                 {QStringLiteral("CAIXA"), caixa},
                 {QStringLiteral("CAIXABAIXA"), l.credito ? QVariant(caixa) : QVariant(QMetaType(QMetaType::Int))}});
        const QString controle = l.controle.trimmed();
        // The test on TIPO = 7 lets lines already released keep their register. The count is
        // ignored, so a sale without held lines does not refuse the entry.
        if (l.liberarComissao && !controle.isEmpty())
            c.Alterar(QStringLiteral("UPDATE SERVICO SET TIPO = 1, CAIXA = :CAIXA WHERE CONTROLE = :CONTROLE AND TIPO = 7"),
                      {{QStringLiteral("CAIXA"), caixa}, {QStringLiteral("CONTROLE"), controle.toInt()}});
        return caixa;
    });
}

void ExcluirLancamento(QSqlDatabase db, int id)
{
    Escrever(db, PoliticaJuntar(CaixaAlterado), [&](ComandosEscrita& c) {
        SegurarCaixaAberto(c, CaixaFechadoExclusao);
        // The row count is what reveals a title that is already gone, since a DELETE matching
        // nothing is no SQL error.
        if (c.Alterar(QStringLiteral("DELETE FROM RECARQ WHERE ID = :ID"), {{QStringLiteral("ID"), id}}) != 1)
            throw ErroSistema(LancamentoNaoEncontrado);
    });
}

} // namespace ContaCorrente
