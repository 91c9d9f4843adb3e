#include "core/relatorio/paginador.h"

#include "core/base/relogio.h"

#include <QFontMetricsF>
#include <QMetaType>
#include <QRawFont>
#include <algorithm>
#include <array>

QFont FonteRelatorio(FonteItem fonte)
{
    static std::array<QFont, static_cast<size_t>(FonteItem::Quantidade)> fontes;
    static bool prontas = false;
    if (!prontas) {
        const auto montar = [](int pixels, bool semi) {
            QFont f;
            if (semi) {
                f.setFamilies({QStringLiteral("Segoe UI Semibold"), QStringLiteral("Segoe UI")});
                f.setWeight(QFont::DemiBold);
            } else {
                f.setFamilies({QStringLiteral("Segoe UI")});
            }
            f.setStyleHint(QFont::SansSerif);
            f.setPixelSize(pixels);
            return f;
        };
        fontes[static_cast<size_t>(FonteItem::Normal)] = montar(11, false);
        fontes[static_cast<size_t>(FonteItem::Semi)] = montar(11, true);
        fontes[static_cast<size_t>(FonteItem::Pequena)] = montar(10, false);
        fontes[static_cast<size_t>(FonteItem::PequenaSemi)] = montar(10, true);
        fontes[static_cast<size_t>(FonteItem::Empresa)] = montar(17, true);
        fontes[static_cast<size_t>(FonteItem::Titulo)] = montar(18, true);
        fontes[static_cast<size_t>(FonteItem::ResumoTitulo)] = montar(13, true);
        fontes[static_cast<size_t>(FonteItem::ResumoValor)] = montar(14, true);
        fontes[static_cast<size_t>(FonteItem::ResumoGrande)] = montar(23, true);
        fontes[static_cast<size_t>(FonteItem::Etiqueta9)] = montar(9, false);
        fontes[static_cast<size_t>(FonteItem::Etiqueta12)] = montar(12, false);
        prontas = true;
    }
    const auto i = static_cast<size_t>(fonte);
    return i < fontes.size() ? fontes[i] : fontes[0];
}

qreal LarguraTextoRelatorio(FonteItem fonte, const QString& texto)
{
    static std::array<QRawFont, static_cast<size_t>(FonteItem::Quantidade)> fontes;
    static std::array<bool, static_cast<size_t>(FonteItem::Quantidade)> prontas{};
    const auto k = static_cast<size_t>(fonte);
    if (k >= fontes.size())
        return 0;
    if (!prontas[k]) {
        fontes[k] = QRawFont::fromFont(FonteRelatorio(fonte));
        prontas[k] = true;
    }
    const QRawFont& raw = fontes[k];
    if (!raw.isValid() || texto.isEmpty())
        return QFontMetricsF(FonteRelatorio(fonte)).horizontalAdvance(texto);
    const QList<quint32> glifos = raw.glyphIndexesForString(texto);
    const QList<QPointF> avancos = raw.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics);
    qreal largura = 0;
    for (const QPointF& a : avancos)
        largura += a.x();
    return largura;
}

// ---------------------------------------------------------------------------
// PaginaRelatorio
// ---------------------------------------------------------------------------
QStringList PaginaRelatorio::Textos() const
{
    QStringList t;
    for (const ItemPagina& i : itens)
        if (i.tipo == ItemPagina::Texto)
            t.append(i.texto);
    return t;
}

QStringList PaginaRelatorio::Textos(Banda banda) const
{
    QStringList t;
    for (const ItemPagina& i : itens)
        if (i.tipo == ItemPagina::Texto && i.banda == banda)
            t.append(i.texto);
    return t;
}

const ItemPagina* PaginaRelatorio::Item(const QString& nome) const
{
    for (const ItemPagina& i : itens)
        if (i.tipo == ItemPagina::Texto && i.nome == nome)
            return &i;
    return nullptr;
}

QList<const ItemPagina*> PaginaRelatorio::Itens(const QString& nome) const
{
    QList<const ItemPagina*> r;
    for (const ItemPagina& i : itens)
        if (i.tipo == ItemPagina::Texto && i.nome == nome)
            r.append(&i);
    return r;
}

QList<const ItemPagina*> PaginaRelatorio::Itens(Banda banda, ItemPagina::Tipo tipo) const
{
    QList<const ItemPagina*> r;
    for (const ItemPagina& i : itens)
        if (i.tipo == tipo && i.banda == banda)
            r.append(&i);
    return r;
}

// ---------------------------------------------------------------------------
// FontePaginas
// ---------------------------------------------------------------------------
FontePaginas FontePaginas::De(const DocumentoRelatorio& documento)
{
    FontePaginas f;
    f.folha = documento.folha;
    const DocumentoRelatorio* d = &documento;
    f.percorrer = [d](const std::function<void(const PaginaRelatorio&)>& entregar) {
        for (const PaginaRelatorio& p : d->paginas)
            entregar(p);
    };
    return f;
}

FontePaginas FontePaginas::De(const ModeloRelatorio& modelo, const DadosRelatorio* dados)
{
    FontePaginas f;
    f.folha = Paginador(modelo, dados).Folha();
    const ModeloRelatorio* m = &modelo;
    f.percorrer = [m, dados](const std::function<void(const PaginaRelatorio&)>& entregar) {
        Paginador(*m, dados).Percorrer(entregar);
    };
    return f;
}

// ---------------------------------------------------------------------------
// Paginador
// ---------------------------------------------------------------------------
namespace {

constexpr double PixelsPorMm = 96.0 / 25.4;
constexpr double Folga = 3; // inner margin of a cell

QString TextoDataHora(const QDateTime& t)
{
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(t.date().day(), 2, 10, QLatin1Char('0'))
        .arg(t.date().month(), 2, 10, QLatin1Char('0'))
        .arg(t.date().year(), 4, 10, QLatin1Char('0'))
        .arg(t.time().hour(), 2, 10, QLatin1Char('0'))
        .arg(t.time().minute(), 2, 10, QLatin1Char('0'));
}

bool EhData(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

class Montagem
{
public:
    Montagem(const ModeloRelatorio& modelo, const DadosRelatorio* dados, const FolhaRelatorio& folha,
             const std::function<void(const PaginaRelatorio&)>& entregar)
        : m(modelo), d(dados), f(folha), entregar(entregar)
    {
        L = f.margem;
        W = f.LarguraUtil();
        limite = f.tamanho.height() - f.margem - AlturasBanda::RodapePagina;
        for (qsizetype i = 0; i < m.colunas.size(); ++i) {
            ColunaPosta c;
            c.c = &m.colunas.at(i);
            c.x = f.colunas.at(i).x;
            c.w = f.colunas.at(i).largura;
            somaAlguma = somaAlguma || (c.c->somar && c.c->tipo == TipoValor::Moeda);
            colunas.append(c);
        }
        const qsizetype n = m.grupos.size();
        valorGrupo.resize(n);
        linhaGrupo.fill(0, n);
        subtotais.resize(n);
        for (auto& s : subtotais)
            s.fill(Dinheiro(), colunas.size());
        totais.fill(Dinheiro(), colunas.size());
        for (const GrupoRelatorio& g : m.grupos)
            camposGrupo.append(d ? d->IndiceCampo(g.campo) : -1);
        const QDateTime quando = m.emitidoEm.isValid() ? m.emitidoEm : Relogio::Agora();
        emitido = QStringLiteral("Emitido em: ") + TextoDataHora(quando);
    }

    void Executar()
    {
        if (!d || !d->Aberto() || (d->Vazio() && !m.imprimirVazio))
            return; // an empty dataset prints nothing, unless the report asks
        const int linhas = d->Quantidade();
        const int n = static_cast<int>(m.grupos.size());
        NovaPagina();
        for (int r = 0; r < linhas; ++r) {
            int k = n;
            if (r == 0) {
                k = 0;
            } else {
                for (int j = 0; j < n; ++j)
                    if (d->Valor(r, camposGrupo.at(j)) != valorGrupo.at(j)) {
                        k = j;
                        break;
                    }
            }
            if (r > 0)
                for (int j = n - 1; j >= k; --j)
                    FecharGrupo(j);
            for (int j = k; j < n; ++j)
                AbrirGrupo(j, r, n);
            Garantir(AlturasBanda::Detalhe);
            BandaDetalhe(r);
        }
        for (int j = n - 1; j >= 0; --j)
            FecharGrupo(j);
        if (m.resumo.mostrar) {
            Garantir(AlturasBanda::Resumo);
            BandaResumo();
        }
        FecharPagina();
    }

private:
    struct ColunaPosta {
        const ColunaRelatorio* c = nullptr;
        double x = 0, w = 0;
    };

    // --- items -------------------------------------------------------------
    ItemPagina& Texto(Banda b, const QRectF& r, const QString& t, FonteItem fonte, QRgb cor,
                      Alinhamento a = Alinhamento::Esquerda, const QString& nome = QString())
    {
        ItemPagina i;
        i.tipo = ItemPagina::Texto;
        i.banda = b;
        i.ret = r;
        i.texto = t;
        i.fonte = fonte;
        i.cor = cor;
        i.alinhamento = a;
        i.nome = nome;
        pagina.itens.append(std::move(i));
        return pagina.itens.last();
    }

    ItemPagina& Retangulo(Banda b, const QRectF& r, QRgb cor)
    {
        ItemPagina i;
        i.tipo = ItemPagina::Retangulo;
        i.banda = b;
        i.ret = r;
        i.cor = cor;
        pagina.itens.append(std::move(i));
        return pagina.itens.last();
    }

    void Regua(Banda b, double x, double y, double largura, QRgb cor, double espessura = 1)
    {
        ItemPagina i;
        i.tipo = ItemPagina::Linha;
        i.banda = b;
        i.ret = QRectF(x, y, largura, espessura);
        i.cor = cor;
        pagina.itens.append(std::move(i));
    }

    QRectF Celula(const ColunaPosta& c, double topo, double altura) const
    {
        return QRectF(c.x + Folga, topo, std::max(0.0, c.w - 2 * Folga), altura);
    }

    // --- pages -------------------------------------------------------------
    void NovaPagina()
    {
        if (aberta)
            FecharPagina();
        pagina = PaginaRelatorio();
        pagina.numero = ++numero;
        pagina.itens.reserve(reserva);
        aberta = true;
        y = f.margem;
        BandaCabecalho();
        BandaColunas();
        for (int j = 0; j < abertos; ++j)
            if (m.grupos.at(j).repetirNovaPagina)
                BandaCabecalhoGrupo(j, true);
    }

    void FecharPagina()
    {
        if (!aberta)
            return;
        BandaRodapePagina();
        reserva = std::max(reserva, pagina.itens.size());
        entregar(pagina);
        pagina = PaginaRelatorio();
        aberta = false;
    }

    void Garantir(double altura)
    {
        if (y + altura > limite + 0.01)
            NovaPagina();
    }

    // --- groups ------------------------------------------------------------
    void AbrirGrupo(int j, int r, int n)
    {
        Garantir((n - j) * AlturasBanda::CabecalhoGrupo + AlturasBanda::Detalhe);
        valorGrupo[j] = d->Valor(r, camposGrupo.at(j));
        linhaGrupo[j] = r;
        subtotais[j].fill(Dinheiro());
        BandaCabecalhoGrupo(j, false);
        abertos = j + 1;
    }

    void FecharGrupo(int j)
    {
        abertos = j + 1;
        if (m.grupos.at(j).temRodape) {
            Garantir(AlturasBanda::RodapeGrupo);
            BandaRodapeGrupo(j);
        }
        abertos = j;
    }

    // --- bands -------------------------------------------------------------
    void BandaCabecalho()
    {
        const double y0 = y;
        QStringList direita;
        QStringList nomesDireita;
        direita.append(m.titulo);
        nomesDireita.append(m.nomeTitulo);
        for (qsizetype i = 0; i < m.filtros.size(); ++i) {
            direita.append(m.filtros.at(i));
            nomesDireita.append(i < m.nomesFiltros.size() ? m.nomesFiltros.at(i) : QString());
        }
        if (m.mostrarEmitidoEm) {
            direita.append(emitido);
            nomesDireita.append(QStringLiteral("sysEmitidoEm"));
        }
        const QStringList esquerda = m.mostrarEmpresa ? m.empresa.Linhas() : QStringList();
        static const QStringList nomesEsquerda = {QStringLiteral("lblEmpresa"), QStringLiteral("lblEnderecoEmpresa"),
                                                  QStringLiteral("lblCidadeEmpresa"),
                                                  QStringLiteral("lblDocumentoEmpresa")};
        const int linhas = static_cast<int>(std::max(esquerda.size(), direita.size()));
        const auto topo = [&](int i) {
            return y0 + (i == 0 ? 0.0 : AlturasBanda::LinhaEmpresa + (i - 1) * AlturasBanda::LinhaCabecalho);
        };
        const auto altura = [](int i) { return i == 0 ? AlturasBanda::LinhaEmpresa : AlturasBanda::LinhaCabecalho; };
        const double larguraEsquerda = std::min(AlturasBanda::LarguraEmpresa, W * 0.55);
        for (int i = 0; i < esquerda.size(); ++i)
            Texto(Banda::CabecalhoPagina, QRectF(L, topo(i), larguraEsquerda, altura(i)), esquerda.at(i),
                  i == 0 ? FonteItem::Empresa : FonteItem::Normal,
                  i == 0 ? CoresRelatorio::Escuro : CoresRelatorio::Texto, Alinhamento::Esquerda, nomesEsquerda.at(i));
        const double xd = m.mostrarEmpresa ? L + larguraEsquerda : L;
        for (int i = 0; i < direita.size(); ++i) {
            const bool titulo = i == 0;
            const bool emitidoEm = m.mostrarEmitidoEm && i == direita.size() - 1;
            Texto(Banda::CabecalhoPagina, QRectF(xd, topo(i), L + W - xd, altura(i)), direita.at(i),
                  titulo ? FonteItem::Titulo : (emitidoEm ? FonteItem::Pequena : FonteItem::Normal),
                  titulo ? CoresRelatorio::Escuro : (emitidoEm ? CoresRelatorio::Suave : CoresRelatorio::Secundario),
                  Alinhamento::Direita, nomesDireita.at(i));
        }
        const double fim = topo(linhas - 1) + altura(linhas - 1) + 6;
        Regua(Banda::CabecalhoPagina, L, fim, W, CoresRelatorio::Escuro, 1.5);
        y = fim + AlturasBanda::EspacoCabecalho - 6;
    }

    void BandaColunas()
    {
        if (colunas.isEmpty())
            return;
        const double h = AlturasBanda::Colunas;
        Retangulo(Banda::Colunas, QRectF(L, y, W, h), CoresRelatorio::Escuro);
        for (const ColunaPosta& c : colunas)
            Texto(Banda::Colunas, Celula(c, y, h), c.c->titulo, FonteItem::PequenaSemi, CoresRelatorio::Branco,
                  c.c->alinhamento);
        y += h;
    }

    QString TextoGrupo(int j, int r) const
    {
        const GrupoRelatorio& g = m.grupos.at(j);
        const LinhaRelatorio linha{d, r};
        if (g.texto)
            return g.texto(linha);
        const QVariant v = d->Valor(r, camposGrupo.at(j));
        if (EhData(v))
            return TextoCampoData(d, r, g.campo);
        return linha.Texto(g.campo);
    }

    void BandaCabecalhoGrupo(int j, bool repetida)
    {
        const GrupoRelatorio& g = m.grupos.at(j);
        const double h = AlturasBanda::CabecalhoGrupo;
        const double topo = y + 4;
        const double alto = h - 6;
        const quint8 marca = repetida ? MarcaRepetida : 0;
        Retangulo(Banda::CabecalhoGrupo, QRectF(L, topo, W, alto), CoresRelatorio::Grupo).marcas = marca;
        double x = L + 8;
        if (!g.rotulo.isEmpty()) {
            // A caption longer than the usual room keeps its whole text.
            const double largura = std::max(112.0, LarguraTextoRelatorio(FonteItem::PequenaSemi, g.rotulo) + 6);
            Texto(Banda::CabecalhoGrupo, QRectF(x, topo, largura, alto), g.rotulo, FonteItem::PequenaSemi,
                  CoresRelatorio::Secundario)
                .marcas = marca;
            x += largura;
        }
        Texto(Banda::CabecalhoGrupo, QRectF(x, topo, L + W - x - 8, alto), TextoGrupo(j, linhaGrupo.at(j)),
              FonteItem::Semi, CoresRelatorio::Escuro, Alinhamento::Esquerda, g.nomeValor)
            .marcas = marca;
        y += h;
    }

    void BandaDetalhe(int r)
    {
        const double h = AlturasBanda::Detalhe;
        quint8 marca = 0;
        if (m.linhasAlternadas) {
            alternada = !alternada;
            if (alternada) {
                marca = MarcaAlternada;
                Retangulo(Banda::Detalhe, QRectF(L, y, W, h), CoresRelatorio::Alternada).marcas = marca;
            }
        }
        const LinhaRelatorio linha{d, r};
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const ColunaPosta& cp = colunas.at(i);
            const ColunaRelatorio& c = *cp.c;
            QString t;
            TipoValor tv = TipoValor::Texto;
            qint64 valor = 0;
            switch (c.tipo) {
            case TipoValor::Texto:
                t = c.texto ? c.texto(linha) : linha.Texto(c.campo);
                break;
            case TipoValor::Moeda: {
                const Dinheiro v = c.moeda ? c.moeda(linha) : ValorCampoMoeda(d, r, c.campo);
                t = c.texto ? c.texto(linha) : v.Formatar(c.mascara.isEmpty() ? QStringView(u"#,##0.00") : QStringView(c.mascara));
                tv = TipoValor::Moeda;
                valor = v.Bruto();
                if (c.somar) {
                    for (auto& s : subtotais)
                        s[i] += v;
                    totais[i] += v;
                }
                break;
            }
            case TipoValor::Data: {
                t = c.texto ? c.texto(linha) : TextoCampoData(d, r, c.campo);
                const QVariant v = linha.Valor(c.campo);
                const QDate data = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
                if (!v.isNull() && data.isValid()) {
                    tv = TipoValor::Data;
                    valor = data.toJulianDay();
                }
                break;
            }
            case TipoValor::Inteiro: {
                const QVariant v = linha.Valor(c.campo);
                if (c.texto) {
                    t = c.texto(linha);
                } else if (!v.isNull()) {
                    bool ok = false;
                    const qint64 n = v.toLongLong(&ok);
                    if (ok) {
                        t = c.mascara.isEmpty() ? QString::number(n) : Dinheiro(n).Formatar(c.mascara);
                        tv = TipoValor::Inteiro;
                        valor = n;
                    } else {
                        t = v.toString().trimmed();
                    }
                }
                break;
            }
            }
            ItemPagina& item = Texto(Banda::Detalhe, Celula(cp, y, h), t, c.destaque ? FonteItem::Semi : FonteItem::Normal,
                                     c.destaque ? CoresRelatorio::Escuro : CoresRelatorio::Texto, c.alinhamento, c.nome);
            item.tipoValor = tv;
            item.valor = valor;
            item.marcas = marca;
        }
        y += h;
    }

    void BandaRodapeGrupo(int j)
    {
        const GrupoRelatorio& g = m.grupos.at(j);
        const double h = AlturasBanda::RodapeGrupo;
        double inicio = -1, fim = -1;
        for (const ColunaPosta& c : colunas)
            if (c.c->somar && c.c->tipo == TipoValor::Moeda) {
                if (inicio < 0)
                    inicio = c.x;
                fim = c.x + c.w;
            }
        const double topo = y + 5;
        const double alto = AlturasBanda::Detalhe;
        if (somaAlguma)
            Regua(Banda::RodapeGrupo, inicio, y + 2, fim - inicio, CoresRelatorio::Escuro, 0.8);
        if (!g.rotuloRodape.isEmpty()) {
            if (somaAlguma)
                Texto(Banda::RodapeGrupo, QRectF(L, topo, inicio - 8 - L, alto), g.rotuloRodape,
                      FonteItem::PequenaSemi, CoresRelatorio::Secundario, Alinhamento::Direita);
            else
                Texto(Banda::RodapeGrupo, QRectF(L + 8, topo, W - 16, alto), g.rotuloRodape, FonteItem::PequenaSemi,
                      CoresRelatorio::Secundario);
        }
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const ColunaPosta& cp = colunas.at(i);
            if (!cp.c->somar || cp.c->tipo != TipoValor::Moeda)
                continue;
            const Dinheiro v = subtotais.at(j).at(i);
            const QString& mascara = cp.c->mascaraSubtotal.isEmpty() ? cp.c->mascara : cp.c->mascaraSubtotal;
            ItemPagina& item = Texto(Banda::RodapeGrupo, Celula(cp, topo, alto),
                                     v.Formatar(mascara.isEmpty() ? QStringView(u"#,##0.00") : QStringView(mascara)),
                                     FonteItem::Semi, CoresRelatorio::Escuro, Alinhamento::Direita, cp.c->nomeSubtotal);
            item.tipoValor = TipoValor::Moeda;
            item.valor = v.Bruto();
        }
        y += h;
    }

    void BandaResumo()
    {
        const ResumoRelatorio& s = m.resumo;
        const double topo = y + 6;
        const double alto = AlturasBanda::Resumo - 6;
        Retangulo(Banda::Resumo, QRectF(L, topo, W, alto), CoresRelatorio::Escuro);
        Regua(Banda::Resumo, L, topo, W, CoresRelatorio::Claro, 1);
        // Title and captions on one line, the count and the amounts on the next.
        Texto(Banda::Resumo, QRectF(L + 12, topo + 6, 400, 18), s.titulo, FonteItem::ResumoTitulo,
              CoresRelatorio::Branco);
        Texto(Banda::Resumo, QRectF(L + 12, topo + 24, 400, 26), s.quantidade, FonteItem::Normal, CoresRelatorio::Claro,
              Alinhamento::Esquerda, s.nomeQuantidade);
        // Amounts under their columns, from the right; a wide amount pushes
        // the ones on its left further left instead of running into them.
        double livre = L + W - 12;
        for (qsizetype k = s.itens.size() - 1; k >= 0; --k) {
            const ItemResumo& it = s.itens.at(k);
            qsizetype coluna = -1;
            for (qsizetype i = 0; i < colunas.size(); ++i)
                if (colunas.at(i).c->nome == it.coluna) {
                    coluna = i;
                    break;
                }
            Dinheiro valor = it.valor;
            if (it.somarColuna && coluna >= 0)
                valor = totais.at(coluna);
            const QString texto = it.texto.isEmpty() ? valor.Formatar(it.mascara) : it.texto;
            const FonteItem fonteValor = it.grande ? FonteItem::ResumoGrande : FonteItem::ResumoValor;
            const double largura = std::max(LarguraTextoRelatorio(fonteValor, texto),
                                            LarguraTextoRelatorio(FonteItem::Pequena, it.rotulo)) + 2;
            double direita = coluna >= 0 ? colunas.at(coluna).x + colunas.at(coluna).w - Folga : livre;
            direita = std::min(direita, livre);
            Texto(Banda::Resumo, QRectF(direita - largura, topo + 6, largura, 18), it.rotulo, FonteItem::Pequena,
                  CoresRelatorio::Claro, Alinhamento::Direita);
            ItemPagina& item = Texto(Banda::Resumo, QRectF(direita - largura, topo + 24, largura, 26), texto, fonteValor,
                                     CoresRelatorio::Branco, Alinhamento::Direita, it.nome);
            if (it.texto.isEmpty()) {
                item.tipoValor = TipoValor::Moeda;
                item.valor = valor.Bruto();
            }
            livre = direita - largura - 16;
        }
        y += AlturasBanda::Resumo;
    }

    void BandaRodapePagina()
    {
        const double topo = f.tamanho.height() - f.margem - AlturasBanda::RodapePagina;
        Regua(Banda::RodapePagina, L, topo + 3, W, CoresRelatorio::Divisoria, 0.8);
        Texto(Banda::RodapePagina, QRectF(L, topo + 6, W * 0.7, 16), m.rodape, FonteItem::Pequena, CoresRelatorio::Suave,
              Alinhamento::Esquerda, QStringLiteral("lblRodape"));
        Texto(Banda::RodapePagina, QRectF(L + W - 160, topo + 6, 160, 16),
              QStringLiteral("Página %1").arg(pagina.numero), FonteItem::Pequena, CoresRelatorio::Suave,
              Alinhamento::Direita, QStringLiteral("sysPagina"));
    }

    const ModeloRelatorio& m;
    const DadosRelatorio* d;
    const FolhaRelatorio& f;
    const std::function<void(const PaginaRelatorio&)>& entregar;

    QList<ColunaPosta> colunas;
    QList<int> camposGrupo;
    QList<QVariant> valorGrupo;
    QList<int> linhaGrupo;
    QList<QList<Dinheiro>> subtotais; // per group level, per column
    QList<Dinheiro> totais;           // per column, the whole report
    bool somaAlguma = false;
    QString emitido;

    PaginaRelatorio pagina;
    qsizetype reserva = 64;
    bool aberta = false;
    int numero = 0;
    int abertos = 0; // group levels open
    bool alternada = false;
    double L = 0, W = 0, y = 0, limite = 0;
};

} // namespace

Paginador::Paginador(const ModeloRelatorio& modelo, const DadosRelatorio* dados) : FModelo(modelo), FDados(dados) {}

FolhaRelatorio Paginador::Folha() const
{
    FolhaRelatorio f;
    f.nome = FModelo.nome;
    f.titulo = FModelo.titulo;
    f.paisagem = FModelo.paisagem;
    const QSizeF a4(210 * PixelsPorMm, 297 * PixelsPorMm);
    f.tamanho = FModelo.paisagem ? a4.transposed() : a4;
    f.margem = FModelo.margemMm * PixelsPorMm;
    double direita = 0;
    for (const ColunaRelatorio& c : FModelo.colunas)
        direita = std::max(direita, c.x + c.largura);
    // Columns wider than the sheet are narrowed to fit.
    const double escala = direita > f.LarguraUtil() ? f.LarguraUtil() / direita : 1.0;
    for (const ColunaRelatorio& c : FModelo.colunas) {
        ColunaFolha cf;
        cf.titulo = c.titulo;
        cf.x = f.margem + c.x * escala;
        cf.largura = c.largura * escala;
        cf.alinhamento = c.alinhamento;
        cf.tipo = c.tipo;
        f.colunas.append(cf);
    }
    return f;
}

void Paginador::Percorrer(const std::function<void(const PaginaRelatorio&)>& entregar) const
{
    const FolhaRelatorio folha = Folha();
    Montagem(FModelo, FDados, folha, entregar).Executar();
}

DocumentoRelatorio Paginador::Documento() const
{
    DocumentoRelatorio doc;
    doc.folha = Folha();
    Percorrer([&doc](const PaginaRelatorio& p) { doc.paginas.append(p); });
    return doc;
}
