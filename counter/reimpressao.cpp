/*
 * Builds the 42-column receipt from top to bottom: company header, sale data, items, total,
 * payments and footer. The data of the sale itself comes from the caller's struct, while the
 * names, items and payments are queried on the way, so the order of the blocks is the order of the
 * printed lines. Two results steer the flow: whether an item was printed, which decides if the
 * next source is tried, and the sum of the payments, which the footer receives together with the
 * sale's value.
 */
#include "counter/reimpressao.h"

#include <QHash>
#include <QSqlQuery>

Cupom42 CupomReimpressao(const FaturaReimpressao& venda, QSqlDatabase db)
{
    Cupom42 c;
    CabecalhoEmpresaCupom(c, db);
    c.ReguaDupla();
    c.Centralizada(QStringLiteral("CUPOM DE VENDA"));
    c.Centralizada(QStringLiteral("REIMPRESSAO"));
    c.ReguaSimples();
    c.Linha(QStringLiteral("Venda: ") + NumeroVendaCupom(venda.nota) + QStringLiteral("   Comanda: ")
            + QString::number(venda.comanda));
    c.Linha(QStringLiteral("Data: ") + venda.data.toString(QStringLiteral("dd/MM/yyyy")));
    c.Linha(QStringLiteral("Caixa: ") + QString::number(venda.caixa));
    c.Quebrada(QStringLiteral("Cliente: ") + venda.cliente.trimmed());
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO=:CODIGO"),
                                      {{QStringLiteral("CODIGO"), venda.vendedor}});
        // When no row has this code, the line is left out instead of being printed with an empty
        // name.
        if (ProximaLinha(q))
            c.Quebrada(QStringLiteral("Profissional: ") + TextoAparado(q.value(0)));
    }

    c.ReguaSimples();
    c.Linha(QStringLiteral("DESCRICAO"));
    c.Linha(QStringLiteral("QTD x UNIT.") + QString(18, QLatin1Char(' ')) + QStringLiteral("TOTAL"));
    c.ReguaSimples();

    // Stays false until an item is printed; it opens the second source and, after that, the notice
    // that there are no items.
    bool algum = false;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT SERVICONOME, VALOR FROM SERVICO WHERE CONTROLE=:CONTROLE ORDER BY ID"),
                                      {{QStringLiteral("CONTROLE"), venda.nota}});
        while (ProximaLinha(q)) {
            algum = true;
            // A service row has no quantity, so it prints as one unit and VALOR serves as both
            // unit price and line total.
            const Dinheiro valor = Dinheiro::DeVariant(q.value(1));
            c.Quebrada(TextoAparado(q.value(0)));
            c.Valor(QStringLiteral("1 x ") + valor.Formatar(u"#,##0.00"), valor);
        }
    }
    if (!algum) {
        // The left join keeps a movement whose product is no longer registered: its code is
        // printed in place of the name.
        QSqlQuery q = ExecutarNomeado(
            db, QStringLiteral("SELECT COALESCE(P.NOME,E.CODIGO) NOME, E.SAIDA, E.VALOR FROM ESTFIC E LEFT JOIN PRODUTOS P "
                               "ON P.CODIGO=E.CODIGO WHERE E.NFISCAL=:NOTA AND E.CAIXA=:CAIXA ORDER BY E.ID"),
            {{QStringLiteral("NOTA"), venda.nota}, {QStringLiteral("CAIXA"), venda.caixa}});
        while (ProximaLinha(q)) {
            algum = true;
            const Dinheiro quantidade = Dinheiro::DeVariant(q.value(1));
            const Dinheiro unitario = Dinheiro::DeVariant(q.value(2));
            c.Quebrada(TextoAparado(q.value(0)));
            // The line total is worked out here, not read: a quantity of 2 at 5.00 gives 10.00.
            c.Valor(quantidade.Formatar(u"0.###") + QStringLiteral(" x ") + unitario.Formatar(u"#,##0.00"),
                    quantidade * unitario);
        }
    }
    if (!algum)
        c.Centralizada(QStringLiteral("Itens nao localizados"));

    c.ReguaSimples();
    c.Valor(QStringLiteral("TOTAL R$"), venda.valor);
    c.ReguaSimples();
    c.Linha(QStringLiteral("PAGAMENTOS"));

    QHash<QString, QString> formas;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT CD,NOME FROM FORMAPAGA ORDER BY CD"));
        // Keys are padded to two digits, so CD 1 becomes "01" and can match the two-character
        // prefix taken from DUPLICATA below.
        while (ProximaLinha(q))
            formas.insert(QStringLiteral("%1").arg(q.value(0).toInt(), 2, 10, QLatin1Char('0')), TextoAparado(q.value(1)));
    }
    Dinheiro soma;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT DUPLICATA, VALOR FROM RECARQ WHERE NFISCAL=:NOTA AND "
                                                         "CAIXA=:CAIXA ORDER BY ID"),
                                      {{QStringLiteral("NOTA"), venda.nota}, {QStringLiteral("CAIXA"), venda.caixa}});
        while (ProximaLinha(q)) {
            const QString codigo = TextoAparado(q.value(0)).left(2);
            const Dinheiro valor = Dinheiro::DeVariant(q.value(1));
            // A prefix with no registered form still prints, for example as "Forma 07".
            c.Valor(formas.value(codigo, QStringLiteral("Forma ") + codigo), valor);
            soma += valor;
        }
    }
    // Without payment rows, or when they add up to zero, one line carries the sale's value, and
    // the sum is set to match so that the footer gets equal amounts.
    if (soma.EhZero()) {
        c.Valor(QStringLiteral("Nao informado"), venda.valor);
        soma = venda.valor;
    }
    RodapeCupomVenda(c, soma, venda.valor);
    return c;
}
