#include "staff/comissao.h"

#include "core/banco/banco.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <vector>

namespace Comissao {

namespace {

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

namespace {

QStringList SqlLeitura()
{
    return {
        // The professional's lines of the range; the cost, percentage,
        // payment and client's name are filled in afterwards.
        QStringLiteral("SELECT S.COMANDA, S.DATA, S.CONTROLE, S.TIPO, S.VALOR, S.COMISSAO, S.SERVICO, S.SERVICONOME, "
                       "S.CLIENTE, S.CAIXA, S.CODIGO, CAST(NULL AS NUMERIC(18,4)) AS CUSTO, CAST(NULL AS NUMERIC(18,4)) "
                       "AS PRODUTO_COMISSAO, CAST(NULL AS VARCHAR(1)) AS PAGAMENTO_BX, CAST(NULL AS VARCHAR(40)) AS "
                       "CLIENTE_NOME FROM SERVICO S WHERE S.CODIGO = :CODIGO AND S.CAIXA BETWEEN :CAIXA_INICIAL AND "
                       ":CAIXA_FINAL"),
        // The titles of the sales of the range.
        QStringLiteral("SELECT R.NFISCAL, R.CAIXA, R.DUPLICATA FROM RECARQ R WHERE R.CAIXA BETWEEN :CAIXA_INICIAL AND "
                       ":CAIXA_FINAL AND R.NFISCAL IS NOT NULL"),
        QStringLiteral("SELECT F.CD, F.BX FROM FORMAPAGA F WHERE F.CD IS NOT NULL"),
        // The names of the lines' clients, a list of codes at a time (the
        // list, numbers only, takes the place of %1).
        QStringLiteral("SELECT C.CODIGO, C.NOME FROM CLIENTES C WHERE C.CODIGO IN (%1)"),
        // The lines' products by code, and by name for lines without a code,
        // a list of parameters at a time (their names take the place of %1);
        // read in the order the table keeps them (the first of a name wins,
        // as a look-up by name would find it).
        QStringLiteral("SELECT P.CODIGO, P.NOME, P.CUSTO, P.PESO FROM PRODUTOS P WHERE P.CODIGO IN (%1)"),
        // Compositions: their commission and their cost from their products.
        QStringLiteral("SELECT K.CODIGO, K.COMISSAO, COALESCE(SUM(COALESCE(KP.QUANT, 0) * COALESCE(P.CUSTO, 0)), 0) AS "
                       "CUSTO FROM KITMASTER K LEFT JOIN KITPROD KP ON KP.CODIGO = K.CODIGO LEFT JOIN PRODUTOS P ON "
                       "P.CODIGO = KP.CODPROD WHERE K.CODIGO IS NOT NULL GROUP BY K.ID, K.CODIGO, K.COMISSAO"),
        QStringLiteral("SELECT P.CODIGO, P.NOME, P.CUSTO, P.PESO FROM PRODUTOS P WHERE P.NOME IN (%1)"),
    };
}

QVariantMap ParametrosServicos(const Filtro& filtro)
{
    return {{QStringLiteral("CODIGO"), filtro.profissional},
            {QStringLiteral("CAIXA_INICIAL"), filtro.caixaInicial},
            {QStringLiteral("CAIXA_FINAL"), filtro.caixaFinal}};
}

// The payment form of a title: the first two characters of its code
// (blanks around it left out), when they are two digits, as a number; 0
// otherwise.
int FormaDoTitulo(const QVariant& duplicata)
{
    const QString t = duplicata.toString();
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char(' '))
        ++i;
    if (i + 1 >= t.size())
        return 0;
    const QChar a = t.at(i);
    const QChar b = t.at(i + 1);
    if (a < QLatin1Char('0') || a > QLatin1Char('9') || b < QLatin1Char('0') || b > QLatin1Char('9'))
        return 0;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

// A line's sale: its number and cash register.
quint64 ChaveVenda(const QVariant& nota, const QVariant& caixa)
{
    return (static_cast<quint64>(static_cast<quint32>(nota.toInt())) << 32) | static_cast<quint32>(caixa.toInt());
}

// What a line takes from its product or composition.
struct Cadastro {
    QVariant custo;
    QVariant comissao;
};

// The text of a column without the blanks at its start and end (TRIM).
QStringView Aparado(const QString& t)
{
    qsizetype i = 0;
    qsizetype f = t.size();
    while (i < f && t.at(i) == QLatin1Char(' '))
        ++i;
    while (f > i && t.at(f - 1) == QLatin1Char(' '))
        --f;
    return QStringView(t).mid(i, f - i);
}

// 1 for a card title, 2 for one settled at once, 0 for any other.
int TipoDaBaixa(const QVariant& bx)
{
    const QStringView t = Aparado(bx.toString());
    if (t.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

} // namespace

void CarregarServicos(QSqlDatabase db, const Filtro& filtro, DadosRelatorio& dados)
{
    const QStringList sql = SqlLeitura();
    const QVariantMap parametros = ParametrosServicos(filtro);
    const auto lerTexto = [&](const QString& texto, const std::function<void(QSqlQuery&)>& linha) {
        QSqlQuery q = ExecutarNomeado(db, texto, texto.contains(QLatin1Char(':')) ? parametros : QVariantMap());
        while (ProximaLinha(q))
            linha(q);
        q.finish();
    };
    const auto ler = [&](int consulta, const std::function<void(QSqlQuery&)>& linha) { lerTexto(sql.at(consulta), linha); };

    // The lines as read, and beside them what orders and prices each one.
    enum Campo { CampoComanda, CampoData, CampoControle, CampoComissao = 5, CampoServico, CampoServicoNome,
                 CampoCliente, CampoCaixa, CampoCusto = 11, CampoProdutoComissao, CampoPagamentoBx, CampoClienteNome };
    dados.CarregarSql(db, sql.at(0), parametros);
    struct Linha {
        int linha;
        qint64 dia;        // DATA as a day number
        QString comanda;
        int nulos;         // 1: no DATA, 2: no COMANDA, 4: no CONTROLE
        qint64 controle;
        quint64 venda = 0; // sale number and cash register
        int forma = 0;     // 1 card, 2 settled at once, 0 neither
    };
    std::vector<Linha> linhas;
    linhas.reserve(static_cast<size_t>(dados.Quantidade()));
    for (int r = 0; r < dados.Quantidade(); ++r) {
        const QVariant data = dados.Valor(r, CampoData);
        const QVariant comanda = dados.Valor(r, CampoComanda);
        const QVariant controle = dados.Valor(r, CampoControle);
        linhas.push_back({r, data.toDate().toJulianDay(), comanda.toString(),
                          (data.isNull() ? 1 : 0) | (comanda.isNull() ? 2 : 0) | (controle.isNull() ? 4 : 0),
                          controle.toLongLong(), controle.isNull() ? 0 : ChaveVenda(controle, dados.Valor(r, CampoCaixa))});
    }
    if (linhas.empty())
        return;

    // How each sale of the range was paid: card when one of its titles was
    // paid by card, else settled at once when one of them was.
    QHash<int, int> formas;
    ler(2, [&](QSqlQuery& q) {
        const int tipo = TipoDaBaixa(q.value(1));
        if (tipo == 0)
            return;
        auto f = formas.find(q.value(0).toInt());
        if (f == formas.end())
            formas.insert(q.value(0).toInt(), tipo);
        else
            *f = std::min(*f, tipo);
    });
    // Only the titles of the lines' sales count (0: no title found yet).
    QHash<quint64, int> vendas;
    vendas.reserve(static_cast<qsizetype>(linhas.size()));
    for (const Linha& l : linhas)
        if (!(l.nulos & 4))
            vendas.insert(l.venda, 0);
    ler(1, [&](QSqlQuery& q) {
        const auto v = vendas.find(ChaveVenda(q.value(0), q.value(1)));
        if (v == vendas.end())
            return;
        const int forma = FormaDoTitulo(q.value(2));
        const auto f = forma > 0 ? formas.constFind(forma) : formas.cend();
        if (f != formas.cend() && (*v == 0 || *f < *v))
            *v = *f;
    });

    QHash<QString, Cadastro> composicoes;
    ler(5, [&](QSqlQuery& q) { composicoes.insert(ChaveTextoBanco(q.value(0)), {q.value(2), q.value(1)}); });

    const QVariant zero(QStringLiteral("0"));
    const QVariant cartao(QStringLiteral("C"));
    const QVariant aVista(QStringLiteral("S"));
    const QVariant semForma(QString(""));
    const Pagamento pagamento = filtro.pagamento;
    std::vector<Linha> mantidas;
    mantidas.reserve(linhas.size());
    for (Linha& l : linhas) {
        if (!(l.nulos & 4))
            l.forma = vendas.value(l.venda);
        if ((pagamento == Pagamento::Cartao && l.forma != 1) || (pagamento == Pagamento::AVista && l.forma != 2))
            continue;
        mantidas.push_back(std::move(l));
    }
    linhas.swap(mantidas);

    // By date, ticket and sale (empty values first), each sale's lines in
    // the order they were read.
    std::sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
        if ((a.nulos & 1) != (b.nulos & 1))
            return (a.nulos & 1) != 0;
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if ((a.nulos & 2) != (b.nulos & 2))
            return (a.nulos & 2) != 0;
        if (const int c = CompararTextoBanco(QStringView(a.comanda), QStringView(b.comanda)))
            return c < 0;
        if ((a.nulos & 4) != (b.nulos & 4))
            return (a.nulos & 4) != 0;
        if (a.controle != b.controle)
            return a.controle < b.controle;
        return a.linha < b.linha;
    });

    // The clients' names, a thousand codes at a time (the first client of
    // a code, as a look-up by code finds it).
    QHash<int, QVariant> clientes;
    {
        QList<int> codigos;
        QSet<int> vistos;
        for (const Linha& l : linhas) {
            const QVariant cliente = dados.Valor(l.linha, CampoCliente);
            if (!cliente.isNull() && !vistos.contains(cliente.toInt())) {
                vistos.insert(cliente.toInt());
                codigos << cliente.toInt();
            }
        }
        for (qsizetype i = 0; i < codigos.size(); i += 1000) {
            QStringList lista;
            for (const int c : codigos.mid(i, 1000))
                lista << QString::number(c);
            lerTexto(sql.at(3).arg(lista.join(QLatin1Char(','))), [&](QSqlQuery& q) {
                if (!clientes.contains(q.value(0).toInt()))
                    clientes.insert(q.value(0).toInt(), q.value(1));
            });
        }
    }

    // Only the products the lines name: by code, and by name for a line
    // without one.
    QHash<QString, Cadastro> porCodigo;
    QHash<QString, Cadastro> porNome;
    {
        QStringList codigos;
        QStringList nomes;
        QSet<QString> vistos;
        for (const Linha& l : linhas) {
            const QVariant servico = dados.Valor(l.linha, CampoServico);
            if (!Aparado(servico.toString()).isEmpty()) {
                const QString codigo = ChaveTextoBanco(servico);
                if (!codigo.startsWith(QLatin1Char('*')) && !vistos.contains(QLatin1Char('C') + codigo)) {
                    vistos.insert(QLatin1Char('C') + codigo);
                    codigos << codigo;
                }
            } else {
                const QVariant nome = dados.Valor(l.linha, CampoServicoNome);
                if (!nome.isNull() && !vistos.contains(QLatin1Char('N') + ChaveTextoBanco(nome))) {
                    vistos.insert(QLatin1Char('N') + ChaveTextoBanco(nome));
                    nomes << ChaveTextoBanco(nome);
                }
            }
        }
        const auto lerLista = [&](int consulta, const QStringList& valores, const std::function<void(QSqlQuery&)>& linha) {
            for (qsizetype i = 0; i < valores.size(); i += 500) {
                QStringList marcas;
                QVariantMap lista;
                const QStringList parte = valores.mid(i, 500);
                for (qsizetype j = 0; j < parte.size(); ++j) {
                    const QString nome = QStringLiteral("P%1").arg(j);
                    marcas << QLatin1Char(':') + nome;
                    lista.insert(nome, parte.at(j));
                }
                QSqlQuery q = ExecutarNomeado(db, sql.at(consulta).arg(marcas.join(QStringLiteral(", "))), lista);
                while (ProximaLinha(q))
                    linha(q);
                q.finish();
            }
        };
        lerLista(4, codigos, [&](QSqlQuery& q) { porCodigo.insert(ChaveTextoBanco(q.value(0)), {q.value(2), q.value(3)}); });
        lerLista(6, nomes, [&](QSqlQuery& q) {
            if (!porNome.contains(ChaveTextoBanco(q.value(1))))
                porNome.insert(ChaveTextoBanco(q.value(1)), {q.value(2), q.value(3)});
        });
    }

    std::vector<int> ordem;
    ordem.reserve(linhas.size());
    for (const Linha& l : linhas) {
        // The line's product by the code the posting wrote; a composition's
        // code comes with "*" in front; only a line without a code (older
        // rows) goes by its name.
        const int r = l.linha;
        const QVariant servico = dados.Valor(r, CampoServico);
        const Cadastro* c = nullptr;
        if (!Aparado(servico.toString()).isEmpty()) {
            const QString codigo = servico.toString();
            if (codigo.startsWith(QLatin1Char('*'))) {
                const auto k = composicoes.constFind(ChaveTextoBanco(codigo.mid(1)));
                c = k == composicoes.cend() ? nullptr : &*k;
            } else {
                const auto p = porCodigo.constFind(ChaveTextoBanco(servico));
                c = p == porCodigo.cend() ? nullptr : &*p;
            }
        } else {
            const QVariant nome = dados.Valor(r, CampoServicoNome);
            const auto p = nome.isNull() ? porNome.cend() : porNome.constFind(ChaveTextoBanco(nome));
            c = p == porNome.cend() ? nullptr : &*p;
        }
        const QVariant comissao = dados.Valor(r, CampoComissao);
        dados.Definir(r, CampoCusto, c && !c->custo.isNull() ? c->custo : zero);
        dados.Definir(r, CampoProdutoComissao, c && !c->comissao.isNull() ? c->comissao : (comissao.isNull() ? zero : comissao));
        dados.Definir(r, CampoPagamentoBx, l.forma == 1 ? cartao : (l.forma == 2 ? aVista : semForma));
        const QVariant cliente = dados.Valor(r, CampoCliente);
        const auto nome = cliente.isNull() ? clientes.cend() : clientes.constFind(cliente.toInt());
        if (nome != clientes.cend())
            dados.Definir(r, CampoClienteNome, *nome);
        ordem.push_back(r);
    }
    dados.ManterLinhas(ordem);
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
