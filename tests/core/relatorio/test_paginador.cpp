// How the paginator fits what a report prints into its page: texts broken
// into lines, columns widened to their widest value at the cost of the free
// texts, captions wrapped when there is no room left, the page header kept
// side by side or wrapped, the summary amounts moved under the caption.
#include "core/relatorio/paginador.h"
#include "core/relatorio/relatoriosaida.h"

#include <QDate>
#include <QtTest>

namespace {

// Whether an item printed cut with an ellipsis.
bool Cortado(const ItemPagina& i)
{
    SaidaRelatorio::TextoComposto t;
    return SaidaRelatorio::ComporTexto(i, t, true) && t.reticencias;
}

ColunaRelatorio Coluna(const char* nome, const QString& titulo, double x, double largura, TipoValor tipo = TipoValor::Texto)
{
    ColunaRelatorio c;
    c.nome = QString::fromLatin1(nome);
    c.titulo = titulo;
    c.x = x;
    c.largura = largura;
    c.campo = c.nome;
    c.tipo = tipo;
    if (tipo == TipoValor::Moeda)
        c.alinhamento = Alinhamento::Direita;
    return c;
}

// A portrait page: a code, a free name and an amount.
ModeloRelatorio Modelo()
{
    ModeloRelatorio m;
    m.nome = QStringLiteral("TFormTeste");
    m.empresa.Empresa = QStringLiteral("SALAO");
    m.titulo = QStringLiteral("TESTE");
    m.emitidoEm = QDateTime(QDate(2026, 12, 28), QTime(10, 0));
    m.colunas = {Coluna("CODIGO", QStringLiteral("CÓDIGO"), 0, 60), Coluna("NOME", QStringLiteral("CLIENTE"), 64, 280),
                 Coluna("VALOR", QStringLiteral("VALOR"), 348, 50, TipoValor::Moeda)};
    m.colunas[1].livre = true;
    return m;
}

DadosRelatorio Dados(const QString& codigo, const QString& nome, const QString& valor)
{
    DadosRelatorio d({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    d.Adicionar({codigo, nome, valor});
    return d;
}

} // namespace

class TestPaginador : public QObject
{
    Q_OBJECT
private slots:
    void quebrarTexto_data();
    void quebrarTexto();
    void colunaAlargadaPeloValor();
    void textoLivreCedeOEspaco();
    void textoCortadoGanhaOQueSobra_data();
    void textoCortadoGanhaOQueSobra();
    void tituloDaColunaQuebra();
    void semTitulosSemFaixa();
    void celulaQuebradaAumentaALinha();
    void cabecalhoLadoALado();
    void cabecalhoQuebraOMaisLargo();
    void resumoAbaixoQuandoNaoCabe();
};

void TestPaginador::quebrarTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("largura");
    QTest::addColumn<QStringList>("linhas");
    const double dez = LarguraTextoRelatorio(FonteItem::Normal, QStringLiteral("0123456789"));
    QTest::newRow("cabe") << "COMPROVANTE DE MOVIMENTO" << 1000.0 << QStringList{"COMPROVANTE DE MOVIMENTO"};
    QTest::newRow("quebra forçada") << "COMPROVANTE\nDE MOVIMENTO" << 1000.0 << QStringList{"COMPROVANTE", "DE MOVIMENTO"};
    QTest::newRow("entre palavras")
        << "0123456789 0123456789 01234" << dez * 2.3 << QStringList{"0123456789 0123456789", "01234"};
    QTest::newRow("brancos entre linhas") << "0123456789    01234" << dez * 1.2 << QStringList{"0123456789", "01234"};
    QTest::newRow("palavra maior que a linha") << "01234567890123456789" << dez << QStringList{"0123456789", "0123456789"};
    QTest::newRow("vazio") << "" << 10.0 << QStringList{""};
}

void TestPaginador::quebrarTexto()
{
    QFETCH(QString, texto);
    QFETCH(double, largura);
    QFETCH(QStringList, linhas);
    QCOMPARE(QuebrarTextoRelatorio(FonteItem::Normal, texto, largura), linhas);
}

// An amount wider than its column widens it; the free name beside it
// gives the room, and the columns after it move.
void TestPaginador::colunaAlargadaPeloValor()
{
    const ModeloRelatorio m = Modelo();
    const DadosRelatorio d = Dados(QStringLiteral("7891234567895"), QStringLiteral("MARIA"), QStringLiteral("999999999.99"));
    const DocumentoRelatorio doc = Paginador(m, &d).Documento();
    QCOMPARE(doc.paginas.size(), 1);
    const PaginaRelatorio& p = doc.paginas.first();
    for (const char* nome : {"CODIGO", "VALOR"}) {
        const ItemPagina* i = p.Item(QString::fromLatin1(nome));
        QVERIFY(i);
        QVERIFY2(LarguraTextoRelatorio(i->fonte, i->texto) <= i->ret.width(), nome);
        QVERIFY(!Cortado(*i));
    }
    QCOMPARE(p.Item(QStringLiteral("VALOR"))->texto, QStringLiteral("999.999.999,99"));
    // The columns keep their order and do not overlap.
    QCOMPARE(doc.folha.colunas.size(), 3);
    for (int k = 0; k + 1 < 3; ++k)
        QVERIFY(doc.folha.colunas.at(k).x + doc.folha.colunas.at(k).largura <= doc.folha.colunas.at(k + 1).x + 0.01);
    // What fits keeps the place the form gave it.
    const DadosRelatorio curto = Dados(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("1"));
    const FolhaRelatorio f = Paginador(m, &curto).Folha();
    QCOMPARE(f.colunas.at(1).x, f.margem + 64);
    QCOMPARE(f.colunas.at(1).largura, 280.0);
}

// With the whole sheet taken, only the free text is cut, and it is marked
// as such.
void TestPaginador::textoLivreCedeOEspaco()
{
    ModeloRelatorio m = Modelo();
    m.colunas[1].largura = 580;
    m.colunas[2].x = 648;
    const QString nome = QString(60, QLatin1Char('M'));
    const DadosRelatorio d = Dados(QStringLiteral("7891234567895"), nome, QStringLiteral("999999999.99"));
    const PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    QVERIFY(!Cortado(*p.Item(QStringLiteral("CODIGO"))));
    QVERIFY(!Cortado(*p.Item(QStringLiteral("VALOR"))));
    const ItemPagina* livre = p.Item(QStringLiteral("NOME"));
    QVERIFY(Cortado(*livre));
    QVERIFY(livre->Livre());
    QVERIFY(!p.Item(QStringLiteral("VALOR"))->Livre());
}

// A name is not cut while a code column has room it does not use: the
// room beyond its value and whole caption first, then what its caption
// gives when wrapped.
void TestPaginador::textoCortadoGanhaOQueSobra_data()
{
    QTest::addColumn<QString>("tituloCodigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("quebraTitulo");
    QTest::newRow("codigo largo") << "CÓDIGO" << "MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA E JOSEFINA CONCEICAO" << false;
    QTest::newRow("titulo quebrado")
        << "CÓDIGO DO CLIENTE NO CADASTRO GERAL DO SALÃO"
        << "MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA E JOSEFINA CONCEICAO" << true;
}

void TestPaginador::textoCortadoGanhaOQueSobra()
{
    QFETCH(QString, tituloCodigo);
    QFETCH(QString, nome);
    QFETCH(bool, quebraTitulo);
    ModeloRelatorio m = Modelo();
    m.colunas = {Coluna("CODIGO", tituloCodigo, 0, 250), Coluna("NOME", QStringLiteral("CLIENTE"), 254, 350),
                 Coluna("VALOR", QStringLiteral("VALOR"), 608, 90, TipoValor::Moeda)};
    m.colunas[1].livre = true;
    const DadosRelatorio d = Dados(QStringLiteral("1"), nome, QStringLiteral("10"));
    const DocumentoRelatorio doc = Paginador(m, &d).Documento();
    const PaginaRelatorio& p = doc.paginas.first();
    QVERIFY(LarguraTextoRelatorio(FonteItem::Normal, nome) > 350); // cut at the width the form asks
    QVERIFY2(!Cortado(*p.Item(QStringLiteral("NOME"))), qPrintable(QString::number(doc.folha.colunas.at(1).largura)));
    QVERIFY(!Cortado(*p.Item(QStringLiteral("CODIGO"))));
    QVERIFY(!Cortado(*p.Item(QStringLiteral("VALOR"))));
    QCOMPARE(p.Textos(Banda::Colunas).size() > 3, quebraTitulo);
    for (const ItemPagina* i : p.Itens(Banda::Colunas, ItemPagina::Texto))
        QVERIFY2(!Cortado(*i), qPrintable(i->texto));
    // Within the sheet, in order.
    const QList<ColunaFolha>& c = doc.folha.colunas;
    for (int k = 0; k + 1 < 3; ++k)
        QVERIFY(c.at(k).x + c.at(k).largura <= c.at(k + 1).x + 0.01);
    QVERIFY(c.at(2).x + c.at(2).largura <= doc.folha.margem + doc.folha.LarguraUtil() + 0.01);
}

// A caption wider than the room left goes on two lines; the band grows.
void TestPaginador::tituloDaColunaQuebra()
{
    ModeloRelatorio m = Modelo();
    m.colunas = {};
    for (int k = 0; k < 10; ++k) {
        const QByteArray nome = "F" + QByteArray::number(k);
        m.colunas << Coluna(nome.constData(), QStringLiteral("%1 CARTAO CREDITO").arg(k), k * 70, 68, TipoValor::Moeda);
    }
    DadosRelatorio d({QStringLiteral("F0")});
    d.Adicionar({QStringLiteral("1")});
    const PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    const QStringList titulos = p.Textos(Banda::Colunas);
    QVERIFY2(titulos.contains(QStringLiteral("CREDITO")), qPrintable(titulos.join('|')));
    for (const ItemPagina* i : p.Itens(Banda::Colunas, ItemPagina::Texto))
        QVERIFY2(!Cortado(*i), qPrintable(i->texto));
    const ItemPagina* faixa = p.Itens(Banda::Colunas, ItemPagina::Retangulo).first();
    QVERIFY(faixa->ret.height() > AlturasBanda::Colunas);
}

// Columns without captions (a receipt's label and value) print no dark band.
void TestPaginador::semTitulosSemFaixa()
{
    ModeloRelatorio m = Modelo();
    for (ColunaRelatorio& c : m.colunas)
        c.titulo.clear();
    const DadosRelatorio d = Dados(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("1"));
    const PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    QVERIFY(p.Itens(Banda::Colunas, ItemPagina::Retangulo).isEmpty());
    QVERIFY(p.Itens(Banda::Colunas, ItemPagina::Texto).isEmpty());
}

// A wrapped cell prints every line and the row is as high as its lines.
void TestPaginador::celulaQuebradaAumentaALinha()
{
    ModeloRelatorio m = Modelo();
    m.colunas[1].quebrar = true;
    m.colunas[1].livre = false;
    m.colunas[1].largura = 120;
    const QString declaracao = QStringLiteral("Declaro estar ciente do movimento acima identificado e de seu lançamento no "
                                              "controle financeiro do funcionário.");
    DadosRelatorio d({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    d.Adicionar({QStringLiteral("1"), declaracao, QStringLiteral("1")});
    d.Adicionar({QStringLiteral("2"), QStringLiteral("ANA"), QStringLiteral("1")});
    const PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    const QList<const ItemPagina*> partes = p.Itens(QStringLiteral("NOME"));
    QVERIFY(partes.size() > 3);
    QCOMPARE(p.TextoDe(QStringLiteral("NOME")), declaracao + QStringLiteral(" ANA"));
    for (const ItemPagina* i : partes)
        QVERIFY2(!Cortado(*i), qPrintable(i->texto));
    // The next row starts under the last line.
    const QList<const ItemPagina*> codigos = p.Itens(QStringLiteral("CODIGO"));
    QCOMPARE(codigos.at(1)->ret.top() - codigos.at(0)->ret.top(), (partes.size() - 1) * AlturasBanda::Detalhe);
}

// The company and the title side by side, each on its line, when they fit.
void TestPaginador::cabecalhoLadoALado()
{
    ModeloRelatorio m = Modelo();
    m.empresa.Empresa = QStringLiteral("STUDIO DE BELEZA MARIA APARECIDA LTDA ME");
    m.empresa.Endereco = QStringLiteral("AVENIDA BRIGADEIRO LUIS ANTONIO, 2367-AP");
    m.titulo = QStringLiteral("CONTA CORRENTE");
    m.filtros = {QStringLiteral("Cliente: 999998 - MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")};
    m.nomesFiltros = {QStringLiteral("lblCliente")};
    const DadosRelatorio d = Dados(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("1"));
    const PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    for (const char* nome : {"lblEmpresa", "lblEnderecoEmpresa", "lblTituloRelatorio", "lblCliente"}) {
        QCOMPARE(p.Itens(QString::fromLatin1(nome)).size(), 1);
        QVERIFY2(!Cortado(*p.Item(QString::fromLatin1(nome))), nome);
    }
    QCOMPARE(p.Item(QStringLiteral("lblEmpresa"))->ret.top(), p.Item(QStringLiteral("lblTituloRelatorio"))->ret.top());
}

// When the two cannot share a line, the wider wraps; a newline in the
// title breaks it.
void TestPaginador::cabecalhoQuebraOMaisLargo()
{
    ModeloRelatorio m = Modelo();
    m.empresa.Empresa = QStringLiteral("STUDIO DE BELEZA MARIA APARECIDA LTDA ME");
    m.titulo = QStringLiteral("COMPROVANTE\nDE MOVIMENTO");
    const DadosRelatorio d = Dados(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("1"));
    PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    QCOMPARE(p.TextoDe(QStringLiteral("lblTituloRelatorio")), QStringLiteral("COMPROVANTE DE MOVIMENTO"));
    QCOMPARE(p.Itens(QStringLiteral("lblTituloRelatorio")).size(), 2);
    QCOMPARE(p.Itens(QStringLiteral("lblEmpresa")).size(), 1);
    m.titulo = QStringLiteral("CONTROLE DE ESTOQUE - APURAÇÃO DE RESULTADO POR CENTRO DE CUSTO");
    p = Paginador(m, &d).Documento().paginas.first();
    for (const ItemPagina* i : p.Itens(Banda::CabecalhoPagina, ItemPagina::Texto))
        QVERIFY2(!Cortado(*i), qPrintable(i->texto));
    QCOMPARE(p.TextoDe(QStringLiteral("lblTituloRelatorio")), m.titulo);
    QCOMPARE(p.TextoDe(QStringLiteral("lblEmpresa")), m.empresa.Empresa);
}

// Amounts that do not fit beside the caption go under it, in the order
// of their columns, and the band grows.
void TestPaginador::resumoAbaixoQuandoNaoCabe()
{
    ModeloRelatorio m = Modelo();
    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("RESUMO DOS TÍTULOS");
    m.resumo.quantidade = QStringLiteral("1 título(s) apresentado(s)");
    for (int k = 0; k < 6; ++k) {
        ItemResumo i = ItemDoResumo(QStringLiteral("TOTAL %1").arg(k), "lblTotal", Dinheiro::DeTexto(QStringLiteral("999999999.99")));
        i.coluna = k < 3 ? QStringLiteral("CODIGO") : QStringLiteral("VALOR");
        m.resumo.itens << i;
    }
    const DadosRelatorio d = Dados(QStringLiteral("1"), QStringLiteral("ANA"), QStringLiteral("1"));
    const PaginaRelatorio p = Paginador(m, &d).Documento().paginas.first();
    const ItemPagina* faixa = p.Itens(Banda::Resumo, ItemPagina::Retangulo).first();
    QVERIFY(faixa->ret.height() > AlturasBanda::Resumo);
    const QList<const ItemPagina*> valores = p.Itens(QStringLiteral("lblTotal"));
    QCOMPARE(valores.size(), 6);
    for (const ItemPagina* v : valores) {
        QVERIFY(!Cortado(*v));
        QVERIFY(v->ret.top() > faixa->ret.top() + 40); // under the caption and the count
        QVERIFY(faixa->ret.contains(v->ret));
        for (const ItemPagina* outro : valores)
            QVERIFY(outro == v || !outro->ret.intersects(v->ret));
    }
}

QTEST_MAIN(TestPaginador)
#include "test_paginador.moc"
