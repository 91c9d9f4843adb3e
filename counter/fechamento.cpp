/*
 * Collects the figures of one cash register and lays them out as a 42-column coupon. LerFechamento
 * does the reading: company, items sold, payments per form and a single row of totals go into a
 * Fechamento. CupomFechamento then formats that struct without touching the database, so the
 * caller can keep the figures and print them with whatever issue time it passes. The register
 * number filters the queries for items, payments and totals; the company is read independently of
 * it.
 */
#include "counter/fechamento.h"

#include "core/banco/caixaatual.h"
#include "core/base/relogio.h"

#include <QSqlQuery>

// UNION ALL may bring the same number twice, once from the control row and once from its opening
// row, and the outer DISTINCT merges them. The outer null filter matters for CONTCAIXA, whose
// branch has none: a null would otherwise reach toInt and be listed as 0.
QList<int> CaixasFechamento(QSqlDatabase db)
{
    QSqlQuery q = ExecutarNomeado(
        db, QStringLiteral("SELECT DISTINCT X.CAIXA FROM ( SELECT C.CAIXA FROM CONTCAIXA C UNION ALL SELECT D.CAIXA FROM "
                           "CONTDATA D WHERE D.CAIXA IS NOT NULL) X WHERE X.CAIXA IS NOT NULL ORDER BY X.CAIXA DESC"));
    QList<int> caixas;
    while (ProximaLinha(q))
        caixas << q.value(0).toInt();
    return caixas;
}

namespace {

// With no row in EMPRESA the fields stay empty; CupomFechamento then prints its fixed heading and
// leaves the other company lines out.
EmpresaFechamento LerEmpresa(QSqlDatabase db)
{
    EmpresaFechamento e;
    QSqlQuery q = ExecutarNomeado(
        db, QStringLiteral("SELECT FIRST 1 E.EMPRESA, E.ENDERECO, E.CIDADE, E.ESTADO, E.CNPJ, E.IESTADUAL FROM EMPRESA E"));
    if (ProximaLinha(q)) {
        e.empresa = TextoAparado(q.value(0));
        e.endereco = TextoAparado(q.value(1));
        e.cidade = TextoAparado(q.value(2));
        e.estado = TextoAparado(q.value(3));
        e.cnpj = TextoAparado(q.value(4));
        e.ie = TextoAparado(q.value(5));
    }
    return e;
}

} // namespace

Fechamento LerFechamento(int caixa, QSqlDatabase db)
{
    Fechamento f;
    f.caixa = caixa;
    f.empresa = LerEmpresa(db);
    const QVariantMap c{{QStringLiteral("CAIXA"), caixa}};

    // The LEFT JOIN keeps items whose product is no longer in PRODUTOS: the name falls back to the
    // movement's history and then to a fixed text. Movements without a positive sale number are
    // left out, here as in TOTAL_ITENS below, so the list and its total cover the same rows.
    QSqlQuery itens = ExecutarNomeado(
        db, QStringLiteral("SELECT E.ID, E.NFISCAL AS DOCUMENTO, E.CODIGO, COALESCE(P.NOME, NULLIF(TRIM(E.HISTORICO), ''), "
                           "'Produto não localizado') AS PRODUTO, COALESCE(E.SAIDA, 0) AS QUANTIDADE, COALESCE(E.VALOR, 0) "
                           "AS UNITARIO, COALESCE(E.SAIDA, 0) * COALESCE(E.VALOR, 0) AS TOTAL FROM ESTFIC E LEFT JOIN "
                           "PRODUTOS P ON P.CODIGO = E.CODIGO WHERE E.CAIXA = :CAIXA AND COALESCE(E.NFISCAL, 0) > 0 "
                           "ORDER BY E.NFISCAL, E.ID"),
        c);
    while (ProximaLinha(itens)) {
        ItemFechamento i;
        i.documento = itens.value(1).toInt();
        i.codigo = TextoAparado(itens.value(2));
        i.produto = TextoAparado(itens.value(3));
        i.quantidade = Dinheiro::DeVariant(itens.value(4));
        i.unitario = Dinheiro::DeVariant(itens.value(5));
        i.total = i.quantidade * i.unitario;
        f.itens << i;
    }

    // A title belongs to the form whose two-digit code opens its code.
    QSqlQuery pag = ExecutarNomeado(
        db, QStringLiteral("SELECT F.CD, F.NOME, SUM(COALESCE(R.VALOR, 0) + COALESCE(R.JUROS, 0)) AS VALOR FROM RECARQ R "
                           "JOIN FORMAPAGA F ON F.CD = CASE WHEN SUBSTRING(TRIM(R.DUPLICATA) FROM 1 FOR 2) "
                           "SIMILAR TO '[0-9][0-9]' THEN CAST(SUBSTRING(TRIM(R.DUPLICATA) FROM 1 FOR 2) AS INTEGER) END "
                           "WHERE R.CAIXA = :CAIXA AND ")
            + CondicaoTituloDeVenda()
            + QStringLiteral("GROUP BY F.CD, F.NOME HAVING SUM(COALESCE(R.VALOR, 0) + COALESCE(R.JUROS, 0)) <> 0 "
                             "ORDER BY F.CD, F.NOME"),
        c);
    // A DUPLICATA that starts with "01" joins the form whose CD is 1. When the first two
    // characters are not digits the CASE gives null and the join drops the title, although the
    // sales total below does not need a form. Forms whose sum is zero are dropped by the HAVING.
    while (ProximaLinha(pag))
        f.pagamentos << PagamentoFechamento{TextoAparado(pag.value(1)), Dinheiro::DeVariant(pag.value(2))};

    // Each figure is its own scalar subquery, so a register without titles or expenses still
    // yields its row. A settled title counts VALOR3 when that is not zero, otherwise VALOR, plus
    // interest: VALOR 100, VALOR3 80 and JUROS 5 give 85, and with VALOR3 at 0 they give 105.
    QSqlQuery r = ExecutarNomeado(
        db,
        QStringLiteral("SELECT "
                       "(SELECT COALESCE(SUM(COALESCE(R.VALOR, 0) + COALESCE(R.JUROS, 0)), 0) FROM RECARQ R "
                       "WHERE R.CAIXA = :C_VENDAS AND ")
            + CondicaoTituloDeVenda()
            + QStringLiteral(") AS TOTAL_VENDAS, "
                             "(SELECT COALESCE(SUM(CASE WHEN COALESCE(R.VALOR3, 0) <> 0 THEN R.VALOR3 ELSE COALESCE(R.VALOR, 0) "
                             "END + COALESCE(R.JUROS, 0)), 0) FROM RECARQ R WHERE R.CAIXABAIXA = :C_RECEB) AS RECEBIMENTOS, "
                             "(SELECT FIRST 1 COALESCE(D.ABERTURA, 0) FROM CONTDATA D WHERE D.CAIXA = :C_ABERTURA "
                             "ORDER BY D.DATA DESC, D.ID DESC) AS ABERTURA, "
                             "(SELECT COALESCE(SUM(S.VALOR), 0) FROM SERVICO S WHERE S.CAIXA = :C_DESCONTO AND S.TIPO = 6) "
                             "AS DESCONTOS, "
                             "(SELECT COALESCE(SUM(D.VALOR), 0) FROM DESPLOJA D WHERE D.CAIXA = :C_DESPESA) AS DESPESAS, "
                             "(SELECT COALESCE(SUM(COALESCE(E.SAIDA, 0) * COALESCE(E.VALOR, 0)), 0) FROM ESTFIC E "
                             "WHERE E.CAIXA = :C_ITENS AND COALESCE(E.NFISCAL, 0) > 0) AS TOTAL_ITENS, "
                             "(SELECT FIRST 1 D.DATA FROM CONTDATA D WHERE D.CAIXA = :C_DATA "
                             "ORDER BY D.DATA DESC, D.ID DESC) AS DATA_CAIXA "
                             "FROM RDB$DATABASE"),
        {{QStringLiteral("C_VENDAS"), caixa},
         {QStringLiteral("C_RECEB"), caixa},
         {QStringLiteral("C_ABERTURA"), caixa},
         {QStringLiteral("C_DESCONTO"), caixa},
         {QStringLiteral("C_DESPESA"), caixa},
         {QStringLiteral("C_ITENS"), caixa},
         {QStringLiteral("C_DATA"), caixa}});
    if (ProximaLinha(r)) {
        f.totalVendas = Dinheiro::DeVariant(r.value(0));
        f.recebimentos = Dinheiro::DeVariant(r.value(1));
        f.abertura = Dinheiro::DeVariant(r.value(2));
        f.descontos = Dinheiro::DeVariant(r.value(3));
        f.despesas = Dinheiro::DeVariant(r.value(4));
        f.totalItens = Dinheiro::DeVariant(r.value(5));
        // Without an opening row the subquery is null and toDate answers an invalid date, which
        // the check below depends on.
        f.dataCaixa = r.value(6).toDate();
    }
    // A number with no opening row carries today's date, as this terminal's
    // clock tells it (the same clock that prints "Emitido em").
    if (!f.dataCaixa.isValid())
        f.dataCaixa = Relogio::Hoje();
    return f;
}

Cupom42 CupomFechamento(const Fechamento& f, const QDateTime& emitido)
{
    Cupom42 c;
    const EmpresaFechamento& e = f.empresa;
    c.Centralizada(e.empresa.isEmpty() ? QStringLiteral("LUMIVA QUIRVEL") : e.empresa);
    if (!e.endereco.isEmpty())
        c.Centralizada(e.endereco);
    // City "Recife" and state "PE" print as "Recife - PE"; when one of them is missing the other
    // stands alone without the dash.
    QString local = e.cidade;
    if (!e.estado.isEmpty())
        local = local.isEmpty() ? e.estado : local + QStringLiteral(" - ") + e.estado;
    if (!local.isEmpty())
        c.Centralizada(local);
    // Wrapped rather than centred, because Centralizada cuts what passes 42 characters and
    // Quebrada carries it to the next line.
    if (!e.cnpj.isEmpty())
        c.Quebrada(QStringLiteral("CNPJ: ") + e.cnpj);
    if (!e.ie.isEmpty())
        c.Quebrada(QStringLiteral("IE: ") + e.ie);

    c.ReguaDupla();
    c.Centralizada(QStringLiteral("FECHAMENTO DE CAIXA"));
    c.ReguaSimples();
    c.Linha(QStringLiteral("Caixa: ") + QString::number(f.caixa));
    c.Linha(QStringLiteral("Data caixa: ") + f.dataCaixa.toString(QStringLiteral("dd/MM/yyyy")));
    c.Linha(QStringLiteral("Emitido em: ") + emitido.toString(QStringLiteral("dd/MM/yyyy hh:mm")));

    c.ReguaSimples();
    c.Linha(QStringLiteral("ITENS VENDIDOS"));
    c.ReguaSimples();
    for (const ItemFechamento& i : f.itens) {
        c.Quebrada(QStringLiteral("NF ") + QString::number(i.documento) + QStringLiteral("  COD ") + i.codigo);
        c.Quebrada(i.produto);
        // The value takes its width first: a total of "31,00" has five characters, which leaves up
        // to 36 for the quantity and unit price.
        c.Valor(i.quantidade.Formatar(u"0.###") + QStringLiteral(" x ") + i.unitario.Formatar(u"#,##0.00"), i.total);
    }
    if (f.itens.isEmpty())
        c.Linha(QStringLiteral("(nenhum item localizado)"));
    c.ReguaSimples();
    // This total was summed by the database, not added up from the lines printed above.
    c.Valor(QStringLiteral("TOTAL DOS ITENS R$"), f.totalItens);

    c.ReguaDupla();
    c.Linha(QStringLiteral("FORMAS DE PAGAMENTO"));
    c.ReguaSimples();
    for (const PagamentoFechamento& p : f.pagamentos)
        c.Valor(p.forma.isEmpty() ? QStringLiteral("Pagamento") : p.forma, p.valor);
    if (f.pagamentos.isEmpty())
        c.Linha(QStringLiteral("(nenhum pagamento localizado)"));

    c.ReguaDupla();
    c.Linha(QStringLiteral("RESUMO FINANCEIRO"));
    c.ReguaSimples();
    c.Valor(QStringLiteral("Total de vendas R$"), f.totalVendas);
    c.Valor(QStringLiteral("Recebimentos R$"), f.recebimentos);
    c.Valor(QStringLiteral("Abertura R$"), f.abertura);
    c.Valor(QStringLiteral("Descontos R$"), f.descontos);
    c.Valor(QStringLiteral("Despesas R$"), f.despesas);
    c.ReguaSimples();
    // Sales of 500, receipts of 100, an opening of 50 and expenses of 30 leave 620; a discount of
    // 20 printed above does not change that.
    c.Valor(QStringLiteral("SALDO FINAL R$"), f.SaldoFinal());

    c.ReguaDupla();
    c.Centralizada(QStringLiteral("Documento gerencial"));
    c.Centralizada(QStringLiteral("Confira os valores do fechamento"));
    c.Encerrar();
    return c;
}
