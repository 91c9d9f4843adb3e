#include "staff/comissao.h"

#include "core/banco/banco.h"

namespace Comissao {

namespace {

// The payment form of a title: the first two characters of its trimmed
// code, when they are two digits, read as a number.
const char* const FormaDoTitulo =
    "F.CD = CASE WHEN SUBSTRING(TRIM(R.DUPLICATA) FROM 1 FOR 1) BETWEEN '0' AND '9' AND "
    "SUBSTRING(TRIM(R.DUPLICATA) FROM 2 FOR 1) BETWEEN '0' AND '9' "
    "THEN CAST(SUBSTRING(TRIM(R.DUPLICATA) FROM 1 FOR 2) AS INTEGER) END";

// A line's product: the one of the code the posting writes; the one of the
// same name only for a line without a code (older rows).
QString DoProduto(const char* coluna)
{
    return QStringLiteral("CASE WHEN COALESCE(TRIM(S.SERVICO), '') <> '' THEN (SELECT FIRST 1 P.%1 FROM PRODUTOS P "
                          "WHERE P.CODIGO = S.SERVICO) ELSE (SELECT FIRST 1 P.%1 FROM PRODUTOS P WHERE P.NOME = "
                          "S.SERVICONOME) END")
        .arg(QLatin1String(coluna));
}

using Largo = __int128;

// a / d rounded to the nearest whole number, ties to even (d > 0).
qint64 DividirPar(Largo a, Largo d)
{
    Largo q = a / d;
    Largo r = a % d;
    if (r < 0) {
        r = -r;
    }
    const Largo dobro = r * 2;
    const bool negativo = a < 0;
    if (dobro > d || (dobro == d && (q % 2 != 0)))
        q += negativo ? -1 : 1;
    return static_cast<qint64>(q);
}

Dinheiro ProdutoPar(const Dinheiro& a, const Dinheiro& b)
{
    return Dinheiro::DeBruto(DividirPar(static_cast<Largo>(a.Bruto()) * b.Bruto(), Dinheiro::Escala));
}

Dinheiro Centesimo(const Dinheiro& a) { return Dinheiro::DeBruto(DividirPar(a.Bruto(), 100)); }

} // namespace

Pagamento PagamentoDoTexto(const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t.contains(QLatin1String("CART")))
        return Pagamento::Cartao;
    if (t.contains(QLatin1String("DIN")) || t.contains(QLatin1String("CHE")) || t.contains(QLatin1String("OUT")))
        return Pagamento::AVista;
    return Pagamento::Todos;
}

QString SqlServicos(const Filtro& filtro)
{
    // How the line's sale was paid, in one look at its titles: 1 when one of
    // them was paid by card, else 2 when one was settled at once.
    QString sql =
        QStringLiteral("SELECT X.COMANDA, X.DATA, X.CONTROLE, X.TIPO, X.VALOR, X.COMISSAO, X.SERVICO, X.SERVICONOME, "
                       "X.CLIENTE, X.CAIXA, X.CODIGO, X.CUSTO, X.PRODUTO_COMISSAO, CASE X.FORMA WHEN 1 THEN 'C' WHEN 2 "
                       "THEN 'S' ELSE '' END AS PAGAMENTO_BX, X.CLIENTE_NOME FROM (SELECT S.COMANDA, S.DATA, "
                       "S.CONTROLE, S.TIPO, S.VALOR, S.COMISSAO, S.SERVICO, S.SERVICONOME, S.CLIENTE, S.CAIXA, "
                       "S.CODIGO, COALESCE(%1, 0) AS CUSTO, COALESCE(%2, S.COMISSAO, 0) AS PRODUTO_COMISSAO, (SELECT "
                       "MIN(CASE UPPER(TRIM(F.BX)) WHEN 'C' THEN 1 WHEN 'S' THEN 2 END) FROM RECARQ R JOIN FORMAPAGA F "
                       "ON %3 WHERE R.NFISCAL = S.CONTROLE AND R.CAIXA = S.CAIXA) AS FORMA, (SELECT FIRST 1 C.NOME FROM "
                       "CLIENTES C WHERE C.CODIGO = S.CLIENTE) AS CLIENTE_NOME FROM SERVICO S WHERE S.CODIGO = :CODIGO AND S.CAIXA BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL) X ")
            .arg(DoProduto("CUSTO"), DoProduto("PESO"), QLatin1String(FormaDoTitulo));
    if (filtro.pagamento == Pagamento::Cartao)
        sql += QStringLiteral("WHERE X.FORMA = 1 ");
    else if (filtro.pagamento == Pagamento::AVista)
        sql += QStringLiteral("WHERE X.FORMA = 2 ");
    return sql + QStringLiteral("ORDER BY X.DATA, X.COMANDA, X.CONTROLE");
}

QVariantMap ParametrosServicos(const Filtro& filtro)
{
    return {{QStringLiteral("CODIGO"), filtro.profissional},
            {QStringLiteral("CAIXA_INICIAL"), filtro.caixaInicial},
            {QStringLiteral("CAIXA_FINAL"), filtro.caixaFinal}};
}

void CarregarServicos(QSqlDatabase db, const Filtro& filtro, DadosRelatorio& dados)
{
    dados.CarregarSql(db, SqlServicos(filtro), ParametrosServicos(filtro));
}

Dinheiro SaldoVales(QSqlDatabase db, int profissional)
{
    return Dinheiro::DeVariant(ValorNomeado(db,
                                            QStringLiteral("SELECT COALESCE(SUM(COALESCE(V.DEBITO, 0) - COALESCE(V.CREDITO, "
                                                           "0)), 0) AS SALDO FROM VALES V WHERE V.CODIGO = :CODIGO"),
                                            {{QStringLiteral("CODIGO"), profissional}}));
}

Dinheiro Aluguel(QSqlDatabase db, int profissional)
{
    const QVariant v = ValorNomeado(db, QStringLiteral("SELECT FIRST 1 ALUGUEL FROM VENDEDOR WHERE CODIGO = :CODIGO"),
                                    {{QStringLiteral("CODIGO"), profissional}});
    if (v.isNull() || !v.isValid())
        return Dinheiro();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Dinheiro::DeDouble(v.toDouble());
    return Dinheiro::DeVariant(v);
}

Linha CalcularLinha(const Dinheiro& valor, int tipo, const QString& pagamentoBx, const Dinheiro& produtoComissao,
                    const Parametros& parametros)
{
    Linha l;
    l.valor = valor;
    l.base = valor;
    if (pagamentoBx.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        l.base = valor - Centesimo(ProdutoPar(valor, parametros.taxaCartao));
    if (l.base.Negativo())
        l.base = Dinheiro();
    l.percentual = parametros.usarComissaoServico ? produtoComissao : parametros.percentual;
    l.comissao = tipo == 7 ? Dinheiro() : Centesimo(ProdutoPar(l.base, l.percentual));
    return l;
}

QList<Linha> CalcularLinhas(const DadosRelatorio& servicos, const Parametros& parametros, Totais* totais)
{
    QList<Linha> linhas;
    Totais t;
    if (servicos.Aberto()) {
        const int cValor = servicos.IndiceCampo(QStringLiteral("VALOR"));
        const int cTipo = servicos.IndiceCampo(QStringLiteral("TIPO"));
        const int cBx = servicos.IndiceCampo(QStringLiteral("PAGAMENTO_BX"));
        const int cPerc = servicos.IndiceCampo(QStringLiteral("PRODUTO_COMISSAO"));
        linhas.reserve(servicos.Quantidade());
        for (int r = 0; r < servicos.Quantidade(); ++r) {
            // The type is a whole number, rounded when stored otherwise.
            const Dinheiro tipo = Dinheiro::DeVariant(servicos.Valor(r, cTipo)).Arredondar(0);
            const Linha l = CalcularLinha(Dinheiro::DeVariant(servicos.Valor(r, cValor)),
                                          static_cast<int>(tipo.Bruto() / Dinheiro::Escala),
                                          servicos.Valor(r, cBx).toString(),
                                          Dinheiro::DeVariant(servicos.Valor(r, cPerc)), parametros);
            t.bruto += l.valor;
            t.base += l.base;
            t.comissao += l.comissao;
            linhas.append(l);
        }
    }
    if (totais)
        *totais = t;
    return linhas;
}

QString TextoPagamento(const QString& pagamentoBx)
{
    const QString bx = pagamentoBx.trimmed().toUpper();
    if (bx == QLatin1String("C"))
        return QStringLiteral("Cart Deb/Cre");
    if (bx == QLatin1String("S"))
        return QStringLiteral("Din/Pix/Che");
    return QStringLiteral("Nao vinculado");
}

} // namespace Comissao
