/*
 * Rebuilds a stored sale in two forms: a text receipt made line by line in a Cupom42, and a page
 * report served through FormRelatorio. CupomReimpressao needs just the filled FaturaReimpressao
 * and a connection, and does all its reading in one call. The form works in steps: the constructor
 * reads the company heading, Configurar loads the items and the filter values, and Modelo then
 * turns that state into a layout, so Configurar has to come before Modelo. In both forms stock
 * items are found by cash register and sale number together, and an item's total is quantity times
 * unit value.
 */
#include "operations/reimpressao.h"

#include <QHash>
#include <QSqlQuery>

// The receipt is written strictly top to bottom, so the order of the queries is the order of the
// printed sections. Each query sits in its own block, which ends the QSqlQuery before the next
// section starts.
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
        // A seller code with no row in VENDEDOR leaves the line out altogether instead of printing
        // an empty name.
        if (q.next())
            c.Quebrada(QStringLiteral("Profissional: ") + TextoAparado(q.value(0)));
    }

    c.ReguaSimples();
    c.Linha(QStringLiteral("DESCRICAO"));
    // The heading comes to 34 characters: 11 for the left text, 18 blanks and 5 for the right
    // text. Changing either text means adjusting the blanks to keep the right one in place.
    c.Linha(QStringLiteral("QTD x UNIT.") + QString(18, QLatin1Char(' ')) + QStringLiteral("TOTAL"));
    c.ReguaSimples();

    // Set by whichever item loop finds a row. It first decides whether the stock query runs, then
    // whether the notice about missing items is printed.
    bool algum = false;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT SERVICONOME, VALOR FROM SERVICO WHERE CONTROLE=:CONTROLE ORDER BY ID"),
                                      {{QStringLiteral("CONTROLE"), venda.nota}});
        while (q.next()) {
            algum = true;
            const Dinheiro valor = Dinheiro::DeVariant(q.value(1));
            c.Quebrada(TextoAparado(q.value(0)));
            // The service row is read without a quantity, so the line is fixed at one unit and the
            // same value serves as unit price and total.
            c.Valor(QStringLiteral("1 x ") + valor.Formatar(u"#,##0.00"), valor);
        }
    }
    // Runs when the service query gave no row. The LEFT JOIN keeps a movement whose product is not
    // registered, and COALESCE then prints its code in place of the name.
    if (!algum) {
        QSqlQuery q = ExecutarNomeado(
            db, QStringLiteral("SELECT COALESCE(P.NOME,E.CODIGO) NOME, E.SAIDA, E.VALOR FROM ESTFIC E LEFT JOIN PRODUTOS P "
                               "ON P.CODIGO=E.CODIGO WHERE E.NFISCAL=:NOTA AND E.CAIXA=:CAIXA ORDER BY E.ID"),
            {{QStringLiteral("NOTA"), venda.nota}, {QStringLiteral("CAIXA"), venda.caixa}});
        while (q.next()) {
            algum = true;
            const Dinheiro quantidade = Dinheiro::DeVariant(q.value(1));
            const Dinheiro unitario = Dinheiro::DeVariant(q.value(2));
            c.Quebrada(TextoAparado(q.value(0)));
            // The total is computed here from the two columns: a SAIDA of 2 with a VALOR of 15.50
            // gives 31.00.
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

    // Payment names keyed by the code as two digits, the same shape that the title loop cuts from
    // DUPLICATA.
    QHash<QString, QString> formas;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT CD,NOME FROM FORMAPAGA ORDER BY CD"));
        // Zero padding is what makes the lookup match: CD 3 is stored as "03" and CD 12 as "12".
        // Without it, a title starting with "03" would not find its name.
        while (q.next())
            formas.insert(QStringLiteral("%1").arg(q.value(0).toInt(), 2, 10, QLatin1Char('0')), TextoAparado(q.value(1)));
    }
    Dinheiro soma;
    {
        QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT DUPLICATA, VALOR FROM RECARQ WHERE NFISCAL=:NOTA AND "
                                                         "CAIXA=:CAIXA ORDER BY ID"),
                                      {{QStringLiteral("NOTA"), venda.nota}, {QStringLiteral("CAIXA"), venda.caixa}});
        while (q.next()) {
            // The first two characters of the trimmed DUPLICATA are the payment code. A text
            // starting with "05" looks up "05", and if the table has no such key the line reads
            // "Forma 05".
            const QString codigo = TextoAparado(q.value(0)).left(2);
            const Dinheiro valor = Dinheiro::DeVariant(q.value(1));
            c.Valor(formas.value(codigo, QStringLiteral("Forma ") + codigo), valor);
            soma += valor;
        }
    }
    // A zero sum means there were no titles or that their values cancel out. The whole sale value
    // is then shown under one line, and soma takes that value too, so the footer receives equal
    // paid and sale amounts instead of zero against the total.
    if (soma.EhZero()) {
        c.Valor(QStringLiteral("Nao informado"), venda.valor);
        soma = venda.valor;
    }
    RodapeCupomVenda(c, soma, venda.valor);
    return c;
}

// Refuses a closed connection before the first query. The company heading is read once here and
// kept, so Modelo can stay const and needs no database access.
TFormReImpCupom::TFormReImpCupom(QSqlDatabase db) : FormRelatorio(QStringLiteral("TFormReImpCupom")), FDb(db)
{
    if (!FDb.isOpen())
        throw ErroSistema(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
    QSqlQuery e = ExecutarNomeado(FDb, QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, CNPJ, ESTADO FROM EMPRESA"));
    // The arguments don't follow the order of the SELECT: ESTADO, column 4, is passed before CNPJ,
    // column 3. Without a company row the heading is built with false and five empty texts.
    if (e.next())
        FEmpresa = CabecalhoEmpresa::Curto(true, TextoAparado(e.value(0)), TextoAparado(e.value(1)), TextoAparado(e.value(2)),
                                           TextoAparado(e.value(4)), TextoAparado(e.value(3)));
    else
        FEmpresa = CabecalhoEmpresa::Curto(false, {}, {}, {}, {}, {});
}

// Loads the items first and then settles date and client, because both may have to come from the
// loaded rows.
void TFormReImpCupom::Configurar(int ACaixa, int ANota, const QDate& AData, const QString& ACliente)
{
    FCaixa = ACaixa;
    FNota = ANota;
    // Both joins are LEFT, so an item still appears when its product or client is missing;
    // COALESCE supplies the replacement texts. Modelo refers to columns of this SELECT by name, so
    // renaming one means changing it there too.
    FItens.CarregarSql(FDb,
                       QStringLiteral("SELECT E.ID, E.CODIGO, E.DATA, E.SAIDA, E.VALOR, COALESCE(P.NOME, 'Produto nao "
                                      "encontrado') AS PRODUTO, COALESCE(C.NOME, '') AS CLIENTE_NOME FROM ESTFIC E LEFT "
                                      "JOIN PRODUTOS P ON P.CODIGO = E.CODIGO LEFT JOIN CLIENTES C ON C.CODIGO = E.CLIENTE "
                                      "WHERE E.CAIXA = :CAIXA AND E.NFISCAL = :NOTA ORDER BY E.ID"),
                       {{QStringLiteral("CAIXA"), ACaixa}, {QStringLiteral("NOTA"), ANota}});
    // Must stay ahead of the two fallbacks below, which read row 0.
    if (FItens.Vazio())
        throw ErroSistema(QStringLiteral("Nenhum item foi encontrado para o cupom selecionado."));
    // The default argument is a null QDate, which is not valid, so leaving the date out takes this
    // fallback as well.
    FData = AData.isValid() ? AData : FItens.Valor(0, QStringLiteral("DATA")).toDate();
    FCliente = ACliente.isEmpty() ? TextoAparado(FItens.Valor(0, QStringLiteral("CLIENTE_NOME"))) : ACliente;
}

// Describes the page from the fields Configurar filled; the rows themselves go out separately
// through Dados.
ModeloRelatorio TFormReImpCupom::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.margemMm = 10;
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("Reimpressão do Cupom de Venda");
    m.filtros = {QStringLiteral("Caixa %1   Cupom %2").arg(FCaixa).arg(FNota),
                 QStringLiteral("DATA %1   CLIENTE %2").arg(FData.toString(QStringLiteral("dd/MM/yyyy")), FCliente)};
    m.nomesFiltros = {QStringLiteral("QRLabel7"), QStringLiteral("QRLabel9")};
    const auto quantidade = [](const LinhaRelatorio& l) { return l.Moeda(QStringLiteral("SAIDA")); };
    ColunaRelatorio quant;
    quant.nome = QStringLiteral("qrdQuant");
    quant.titulo = QStringLiteral("QUANT");
    // Positions and widths are set by hand to leave a small gap: this column ends at 420 + 80 =
    // 500 and the next starts at 504, ends at 584, and is followed by the one at 588. Widening one
    // means moving those to its right.
    quant.x = 420;
    quant.largura = 80;
    quant.alinhamento = Alinhamento::Direita;
    quant.campo = QStringLiteral("SAIDA");
    quant.tipo = TipoValor::Moeda;
    quant.mascara = QStringLiteral("#,##0.00");
    // Copying quant carries over its width, right alignment, money type and mask, so a change to
    // those above also reaches valor and total unless they override it.
    ColunaRelatorio valor = quant;
    valor.nome = QStringLiteral("qrdValor");
    valor.titulo = QStringLiteral("VALOR");
    valor.x = 504;
    valor.campo = QStringLiteral("VALOR");
    ColunaRelatorio total = quant;
    total.nome = QStringLiteral("qrdTotal");
    total.titulo = QStringLiteral("TOTAL");
    total.x = 588;
    total.largura = 100;
    // The total is worked out per row: SAIDA 3 and VALOR 12.00 give 36.00. The quantity function
    // is captured by copy because the column is returned in the model and outlives this call.
    total.moeda = [quantidade](const LinhaRelatorio& l) { return quantidade(l) * l.Moeda(QStringLiteral("VALOR")); };
    total.somar = true;
    total.nomeSubtotal = QStringLiteral("lblTotal");
    m.colunas = {quant, valor, total};
    // Starts from a fresh column, not from quant, so the text columns don't inherit the right
    // alignment or the number mask.
    ColunaRelatorio codigo;
    codigo.nome = QStringLiteral("qrdCodigo");
    codigo.titulo = QStringLiteral("CODIGO");
    codigo.x = 0;
    codigo.largura = 90;
    codigo.campo = QStringLiteral("CODIGO");
    ColunaRelatorio produto = codigo;
    produto.nome = QStringLiteral("qrdProduto");
    produto.titulo = QStringLiteral("PRODUTO");
    produto.x = 94;
    produto.largura = 320;
    produto.campo = QStringLiteral("PRODUTO");
    // Prepending produto and then codigo puts codigo first, giving the order codigo, produto,
    // quant, valor, total, which matches their x positions.
    m.colunas.prepend(produto);
    m.colunas.prepend(codigo);
    m.resumo.mostrar = true;
    // The summary repeats the strings set in total.nome and total.nomeSubtotal, so they have to be
    // changed together.
    ItemResumo t;
    t.rotulo = QStringLiteral("Total");
    t.nome = QStringLiteral("lblTotal");
    t.coluna = QStringLiteral("qrdTotal");
    t.somarColuna = true;
    m.resumo.itens << t;
    return m;
}
