/*
 * Turns a report model and its dataset into pages of positioned texts, rectangles and rules. The
 * sheet comes first: its size, its margin and the final column widths, fitted to what the rows
 * will print. Montagem then walks the rows once over that sheet, opening and closing groups,
 * adding up totals and handing over each page as soon as it is full. Measuring and drawing go
 * through the same font, mask and wrapping functions, so a change to one side must reach the other
 * or texts stop fitting their boxes. Model, sheet and page describe the columns in the same order,
 * matched by index.
 */
#include "core/relatorio/paginador.h"

#include "core/base/datas.h"
#include "core/base/relogio.h"

#include <QFontMetricsF>
#include <QMetaType>
#include <QRawFont>
#include <QRegularExpression>
#include <algorithm>
#include <array>

// The fonts are built on the first call and kept for the rest of the run. Sizes are in pixels, the
// unit the sheet is laid out in, so text widths and positions can be added directly.
QFont FonteRelatorio(FonteItem fonte)
{
    static std::array<QFont, static_cast<size_t>(FonteItem::Quantidade)> fontes;
    static bool prontas = false;
    if (!prontas) {
        const auto montar = [](int pixels, bool semi) {
            QFont f;
            if (semi) {
                // The family list makes Qt fall back to plain Segoe UI where the Semibold family
                // is not installed; the DemiBold weight keeps the text heavier in that case too.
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
    // A value outside the enum gets the first font instead of reading past the array.
    const auto i = static_cast<size_t>(fonte);
    return i < fontes.size() ? fontes[i] : fontes[0];
}

namespace {

// The advances of a report font, kept for the Latin-1 characters (nearly
// every text of the program), so measuring a text is a sum.
struct MedidasFonte {
    // Stays invalid when Qt finds no raw font; LarguraTextoRelatorio then measures with
    // QFontMetricsF.
    QRawFont raw;
    std::array<qreal, 256> avancos{};
    // Whether avancos can be trusted for that character. All false until the table is filled,
    // which sends every text to the slower path.
    std::array<bool, 256> temGlifo{};
};

// Fills the table of one font on its first use. The returned reference points into a static array,
// so it stays good for the whole run.
const MedidasFonte& Medidas(FonteItem fonte)
{
    static std::array<MedidasFonte, static_cast<size_t>(FonteItem::Quantidade)> medidas;
    static std::array<bool, static_cast<size_t>(FonteItem::Quantidade)> prontas{};
    const auto k = static_cast<size_t>(fonte) < medidas.size() ? static_cast<size_t>(fonte) : 0;
    MedidasFonte& m = medidas[k];
    if (!prontas[k]) {
        m.raw = QRawFont::fromFont(FonteRelatorio(fonte));
        if (m.raw.isValid()) {
            QString latin;
            for (int c = 0; c < 256; ++c)
                latin.append(QChar(c));
            const QList<quint32> glifos = m.raw.glyphIndexesForString(latin);
            if (glifos.size() == 256) {
                // Design metrics are the font's own unhinted advances, so a width does not depend
                // on the resolution of the device it is drawn on.
                const QList<QPointF> avancos = m.raw.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics);
                for (int c = 0; c < 256; ++c) {
                    // Glyph 0 means the font lacks the character. Spaces count as present even
                    // then, as only their advance matters.
                    m.temGlifo[c] = glifos.at(c) != 0 || QChar(c).isSpace();
                    m.avancos[c] = avancos.at(c).x();
                }
            }
        }
        // Set even when the font was invalid, so the attempt is not repeated for each text.
        prontas[k] = true;
    }
    return m;
}

} // namespace

// Adds up the cached advances, one per character. A single character outside Latin-1, or one the
// font lacks, abandons the sum and measures the whole text again through its glyphs.
qreal LarguraTextoRelatorio(FonteItem fonte, const QString& texto)
{
    if (texto.isEmpty())
        return 0;
    const MedidasFonte& m = Medidas(fonte);
    if (!m.raw.isValid())
        return QFontMetricsF(FonteRelatorio(fonte)).horizontalAdvance(texto);
    qreal largura = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 256 || !m.temGlifo[u]) {
            // A negative width marks the sum as abandoned; a finished sum is zero or more.
            largura = -1;
            break;
        }
        largura += m.avancos[u];
    }
    if (largura >= 0)
        return largura;
    const QList<quint32> glifos = m.raw.glyphIndexesForString(texto);
    const QList<QPointF> avancos = m.raw.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics);
    largura = 0;
    for (const QPointF& a : avancos)
        largura += a.x();
    return largura;
}

// Measures a text as if each digit were the widest one of the font, giving a width that any number
// or date of the same shape fits in. If 4 were the widest digit, "1.250,00" would be measured as
// "4.444,44".
qreal LarguraDigitosLargos(FonteItem fonte, QString texto)
{
    static std::array<QChar, static_cast<size_t>(FonteItem::Quantidade)> largos{};
    QChar& largo = largos[static_cast<size_t>(fonte)];
    // The widest digit is looked up once per font. The comparison is strict, so among equally wide
    // digits the lowest stays.
    if (largo.isNull()) {
        largo = QLatin1Char('0');
        for (char c = '1'; c <= '9'; ++c)
            if (LarguraTextoRelatorio(fonte, QString(QLatin1Char(c))) > LarguraTextoRelatorio(fonte, QString(largo)))
                largo = QLatin1Char(c);
    }
    for (QChar& c : texto)
        if (c.isDigit())
            c = largo;
    return LarguraTextoRelatorio(fonte, texto);
}

// Breaks each paragraph at spaces, and inside a word only when the word alone is wider than the
// line. The result has at least one entry: an empty text gives one empty line, and callers count
// on that when they turn lines into height.
QStringList QuebrarTextoRelatorio(FonteItem fonte, const QString& texto, double largura)
{
    QStringList linhas;
    // The half pixel of tolerance keeps a text on one line when its box was computed from its own
    // width and rounding left it slightly short.
    const auto cabe = [&](QStringView t) { return LarguraTextoRelatorio(fonte, t.toString()) <= largura + 0.5; };
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        QStringView resto(paragrafo);
        // An empty paragraph keeps its blank line. With no width to fill, the paragraph goes out
        // whole, as no cut could make it fit.
        if (resto.isEmpty() || largura <= 0) {
            linhas.append(resto.toString());
            continue;
        }
        while (!resto.isEmpty()) {
            if (cabe(resto)) {
                linhas.append(resto.toString());
                break;
            }
            // The longest run of whole words that fits ...
            qsizetype corte = -1;
            // Candidate cuts are the ends of words, where a space follows a character that is not
            // a space. The end of the text is not among them because the whole rest was already
            // tried above.
            for (qsizetype k = 1; k < resto.size(); ++k)
                if (resto.at(k) == QLatin1Char(' ') && resto.at(k - 1) != QLatin1Char(' ')) {
                    // Longer runs only get wider, so the first one that does not fit ends the
                    // search.
                    if (!cabe(resto.left(k)))
                        break;
                    corte = k;
                }
            // ... or, for a word wider than the line, the characters that fit.
            if (corte < 0) {
                // At least one character is taken even if it does not fit; otherwise the rest
                // would never shrink and the loop would not end.
                corte = 1;
                while (corte < resto.size() && cabe(resto.left(corte + 1)))
                    ++corte;
            }
            linhas.append(resto.left(corte).toString());
            resto = resto.mid(corte);
            // The spaces at the cut belong to neither line. A rest made only of spaces becomes
            // empty here and adds no line.
            while (!resto.isEmpty() && resto.front() == QLatin1Char(' '))
                resto = resto.mid(1);
        }
    }
    return linhas;
}

// Joins the lines of a title with single spaces and drops the blank ones: "Vendas\r\n  Janeiro "
// becomes "Vendas Janeiro".
QString TituloUmaLinha(const QString& titulo)
{
    QStringList linhas;
    for (const QString& linha : titulo.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"))))
        if (!linha.trimmed().isEmpty())
            linhas.append(linha.trimmed());
    return linhas.join(QLatin1Char(' '));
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

// Finds the first text with that name. The pointer goes into itens, so it is good only while the
// page exists and its items are left alone.
const ItemPagina* PaginaRelatorio::Item(const QString& nome) const
{
    for (const ItemPagina& i : itens)
        if (i.tipo == ItemPagina::Texto && i.nome == nome)
            return &i;
    return nullptr;
}

// Joins all the texts of that name in page order. A header text wrapped over several lines is
// stored as several items with one name, and comes back here as one string.
QString PaginaRelatorio::TextoDe(const QString& nome) const
{
    QStringList partes;
    for (const ItemPagina& i : itens)
        if (i.tipo == ItemPagina::Texto && i.nome == nome)
            partes.append(i.texto);
    return partes.join(QLatin1Char(' '));
}

// The pointers go into itens, as in Item, and must not outlive the page or a change to its items.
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
    // Only the address of the document is kept, so the document must outlive the returned source.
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
    // The sheet is worked out once, here, and every later pass uses the same one. The pages are
    // laid out anew on each pass, from the model and the data by their addresses, so both must
    // outlive the source.
    f.folha = Paginador(modelo, dados).Folha();
    const ModeloRelatorio* m = &modelo;
    const FolhaRelatorio folha = f.folha;
    f.percorrer = [m, dados, folha](const std::function<void(const PaginaRelatorio&)>& entregar) {
        Paginador(*m, dados).Percorrer(folha, entregar);
    };
    return f;
}

// ---------------------------------------------------------------------------
// Paginador
// ---------------------------------------------------------------------------
namespace {

// 96 pixels to the inch, with 25.4 mm in an inch: about 3.78 pixels per millimetre.
constexpr double PixelsPorMm = 96.0 / 25.4;
constexpr double Folga = 3; // inner margin of a cell

// Pads each part with zeros: 5 March 2024 at 9:07 gives "05/03/2024 09:07".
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

// The view points into the column's own string, so it must not be kept longer than the column.
QStringView MascaraMoeda(const ColunaRelatorio& c)
{
    return c.mascara.isEmpty() ? QStringView(u"#,##0.00") : QStringView(c.mascara);
}

// The mask of a column's subtotals.
QStringView MascaraSubtotal(const ColunaRelatorio& c)
{
    // A subtotal takes its own mask, then the column's, then the general "#,##0.00".
    return c.mascaraSubtotal.isEmpty() ? MascaraMoeda(c) : QStringView(c.mascaraSubtotal);
}

// Used both to measure a column and to draw it, so the width reserved matches the font printed.
FonteItem FonteDetalhe(const ColunaRelatorio& c) { return c.destaque ? FonteItem::Semi : FonteItem::Normal; }

// What a detail cell prints.
struct CelulaDetalhe {
    QString texto;
    TipoValor tipo = TipoValor::Texto;
    qint64 valor = 0; // as ItemPagina::valor
    Dinheiro moeda;   // Moeda columns
    bool dataVazia = false; // a date column's empty value
};

// Works out the text of a cell together with its typed value, so that the page keeps the number
// behind a formatted text. A column's own texto function replaces the text only; amounts and valid
// dates keep their value beside it.
CelulaDetalhe CalcularCelula(const ColunaRelatorio& c, const DadosRelatorio* d, int r)
{
    const LinhaRelatorio linha{d, r};
    CelulaDetalhe k;
    switch (c.tipo) {
    case TipoValor::Texto:
        k.texto = c.texto ? c.texto(linha) : linha.Texto(c.campo);
        break;
    case TipoValor::Moeda:
        // Read even when texto supplies what is printed, because the subtotals and totals add up
        // this amount.
        k.moeda = c.moeda ? c.moeda(linha) : ValorCampoMoeda(d, r, c.campo);
        k.texto = c.texto ? c.texto(linha) : k.moeda.Formatar(MascaraMoeda(c));
        k.tipo = TipoValor::Moeda;
        k.valor = k.moeda.Bruto();
        break;
    case TipoValor::Data: {
        k.texto = c.texto ? c.texto(linha) : TextoCampoData(d, r, c.campo);
        const QVariant v = linha.Valor(c.campo);
        const QDate data = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        // Dates travel as Julian day numbers. A missing or invalid date leaves the cell as text,
        // and is marked as an empty date only when the column has no texto function of its own.
        if (!v.isNull() && data.isValid()) {
            k.tipo = TipoValor::Data;
            k.valor = data.toJulianDay();
        } else if (!c.texto) {
            k.dataVazia = true;
        }
        break;
    }
    case TipoValor::Inteiro: {
        const QVariant v = linha.Valor(c.campo);
        // With its own texto function an integer column stays plain text, with no value attached.
        if (c.texto) {
            k.texto = c.texto(linha);
        } else if (!v.isNull()) {
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            if (ok) {
                k.texto = c.mascara.isEmpty() ? QString::number(n) : Dinheiro(n).Formatar(c.mascara);
                k.tipo = TipoValor::Inteiro;
                k.valor = n;
            } else {
                // A value that is not an integer is printed as it came, trimmed, instead of being
                // lost or shown as zero.
                k.texto = v.toString().trimmed();
            }
        }
        break;
    }
    }
    return k;
}

// The widest word of a text.
double LarguraPalavra(FonteItem fonte, const QString& texto)
{
    double maior = 0;
    for (const QString& p : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        maior = std::max(maior, LarguraTextoRelatorio(fonte, p));
    return maior;
}

double LarguraValorMaximo(FonteItem fonte, const Dinheiro& valor, QStringView mascara, bool negativo)
{
    return LarguraDigitosLargos(fonte, (negativo ? QStringLiteral("-") : QString()) + valor.Formatar(mascara));
}

// The largest positive subtotal and the largest negative one (by its size)
// a money column prints in the group footers of the rows, and whether some
// subtotal is negative: the groups close as the paginator closes them.
void MaiorSubtotal(const ColunaRelatorio& c, const DadosRelatorio* d, const QList<GrupoRelatorio>& grupos,
                   Dinheiro& maior, Dinheiro& menor, bool& negativo)
{
    // A missing or closed dataset counts as no rows, and the results keep what the caller put in
    // them.
    const int linhas = d && d->Aberto() ? d->Quantidade() : 0;
    const qsizetype n = grupos.size();
    QList<int> campos;
    for (const GrupoRelatorio& g : grupos)
        campos.append(d ? d->IndiceCampo(g.campo) : -1);
    QList<Dinheiro> somas(n);
    QList<QVariant> valores(n);
    const auto fechar = [&](qsizetype j) {
        // Only levels with a footer print a subtotal, so the others must not widen the column.
        if (!grupos.at(j).temRodape)
            return;
        if (somas.at(j).Bruto() < 0) {
            // Negative sums are compared by size, because the widest is the one furthest from
            // zero.
            menor = std::max(menor, somas.at(j).Abs());
            negativo = true;
        } else {
            maior = std::max(maior, somas.at(j));
        }
    };
    for (int r = 0; r < linhas; ++r) {
        // k is the outermost level that changed; that level and those inside it close and open
        // again. Row 0 opens all levels and closes none. With one level and the rows A 10, A 5, B
        // -3, the third row closes A at 15, and the end closes B at -3, giving maior 15, menor 3
        // and negativo true.
        qsizetype k = r == 0 ? 0 : n;
        for (qsizetype j = 0; r > 0 && j < n; ++j)
            if (d->Valor(r, campos.at(j)) != valores.at(j)) {
                k = j;
                break;
            }
        for (qsizetype j = n - 1; r > 0 && j >= k; --j)
            fechar(j);
        for (qsizetype j = k; j < n; ++j) {
            valores[j] = d->Valor(r, campos.at(j));
            somas[j] = Dinheiro();
        }
        const Dinheiro v = c.moeda ? c.moeda(LinhaRelatorio{d, r}) : ValorCampoMoeda(d, r, c.campo);
        // Each row counts at every level, since all of them are open at this point.
        for (Dinheiro& s : somas)
            s += v;
    }
    // The last row has no following change to close its groups, so they close here.
    for (qsizetype j = n - 1; linhas > 0 && j >= 0; --j)
        fechar(j);
}

// The widest a column prints over the rows (its group subtotals included
// when `grupos` is given), without the cell's inner margins.
double LarguraConteudo(const ColunaRelatorio& c, const DadosRelatorio* d, const QList<GrupoRelatorio>* grupos)
{
    const FonteItem fonte = FonteDetalhe(c);
    const int linhas = d && d->Aberto() ? d->Quantidade() : 0;
    Dinheiro maior;
    bool negativo = false;
    double conteudo = 0;
    if (c.tipo == TipoValor::Data && !c.texto) {
        // Every date prints "dd/mm/yyyy", a missing one "-".
        bool algumaData = false;
        // One real date is enough: all dates get the same width, so the search stops at the first.
        for (int r = 0; r < linhas && !algumaData; ++r)
            algumaData = TextoCampoData(d, r, c.campo) != QLatin1String("-");
        if (linhas > 0)
            conteudo = std::max(algumaData ? LarguraDigitosLargos(fonte, QStringLiteral("00/00/0000")) : 0.0,
                                LarguraTextoRelatorio(fonte, QStringLiteral("-")));
    } else if (c.tipo == TipoValor::Moeda && !c.texto) {
        // An amount is as wide as its digits: only the largest positive and
        // the largest negative are formatted.
        const QString campo = c.campo;
        Dinheiro menor;
        for (int r = 0; r < linhas; ++r) {
            const Dinheiro v = c.moeda ? c.moeda(LinhaRelatorio{d, r}) : ValorCampoMoeda(d, r, campo);
            if (v.Bruto() < 0) {
                // The two signs are kept apart because the minus sign takes room: with 999 and
                // -500, the second can print wider although it is the smaller number.
                menor = std::max(menor, v.Abs());
                negativo = true;
            } else {
                maior = std::max(maior, v);
            }
        }
        if (linhas > 0)
            conteudo = std::max(LarguraValorMaximo(fonte, maior, MascaraMoeda(c), false),
                                negativo ? LarguraValorMaximo(fonte, menor, MascaraMoeda(c), true) : 0.0);
    } else {
        for (int r = 0; r < linhas; ++r) {
            const CelulaDetalhe k = CalcularCelula(c, d, r);
            // A wrapping column needs only its longest word; the rest goes to further lines.
            conteudo = std::max(conteudo, c.quebrar ? LarguraPalavra(fonte, k.texto) : LarguraTextoRelatorio(fonte, k.texto));
        }
    }
    if (grupos && c.somar && c.tipo == TipoValor::Moeda && linhas > 0) {
        Dinheiro positivo, negativoMaior;
        bool algumNegativo = false;
        MaiorSubtotal(c, d, *grupos, positivo, negativoMaior, algumNegativo);
        // Subtotals are measured in Semi, the font of the group footer, even where the detail
        // cells use Normal.
        conteudo = std::max(conteudo, LarguraValorMaximo(FonteItem::Semi, positivo, MascaraSubtotal(c), false));
        if (algumNegativo)
            conteudo = std::max(conteudo, LarguraValorMaximo(FonteItem::Semi, negativoMaior, MascaraSubtotal(c), true));
    }
    return conteudo;
}

// Fits the columns to what they print (see ColunaRelatorio). Each column
// asks for the room of its caption and, unless it is a free text, of its
// widest value (its group subtotals included); the room comes, in this
// order, from the unused width of the sheet, from free texts and columns
// wider than their content, from captions wrapped over more lines and
// finally from free texts cut shorter. Gaps between columns are kept.
void AjustarColunas(FolhaRelatorio& f, const ModeloRelatorio& m, const DadosRelatorio* d)
{
    // The columns of the first line, left to right (those under them keep
    // their place).
    QList<qsizetype> ordem;
    // Sheet and model columns are matched by index, so f.colunas must hold one entry for each
    // model column, in the same order.
    for (qsizetype i = 0; i < f.colunas.size(); ++i)
        if (m.colunas.at(i).linha == 0)
            ordem.append(i);
    const qsizetype n = ordem.size();
    if (n == 0)
        return;
    // The model may declare its columns in any order. From here on, k and i count positions from
    // left to right, and ordem turns them back into model indexes.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](qsizetype a, qsizetype b) { return f.colunas.at(a).x < f.colunas.at(b).x; });
    QList<double> folgas(n, 0); // the gap after each column, in order
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const ColunaFolha& a = f.colunas.at(ordem.at(k));
        folgas[k] = f.colunas.at(ordem.at(k + 1)).x - (a.x + a.largura);
        // Half a pixel of overlap is put down to rounding. Beyond that nothing has been changed
        // yet, so the columns keep the places they came with.
        if (folgas.at(k) < -0.5)
            return; // overlapping columns: laid out as asked
    }
    // The inner margins of both sides and one spare pixel, 7 in all, so that a text measured to
    // fit is not wrapped when drawn.
    const double borda = 2 * Folga + 1;
    // For each column, in order: the width asked, what it wants (everything
    // whole), what it needs with its caption wrapped, the least a free text
    // takes, and the width of what it prints.
    QList<double> largura(n), quer(n), ideal(n), precisa(n), piso(n), conteudos(n, -1);
    QList<bool> livre(n);
    for (qsizetype i = 0; i < n; ++i) {
        const ColunaRelatorio& c = m.colunas.at(ordem.at(i));
        largura[i] = f.colunas.at(ordem.at(i)).largura;
        // Wrapping columns are treated as free texts while shrinking, since they too can lose
        // width without losing their content.
        livre[i] = c.livre || c.quebrar;
        const double titulo = LarguraTextoRelatorio(FonteItem::PequenaSemi, c.titulo) + borda;
        // A caption can wrap between words but should not be cut inside one, so its longest word
        // is the least width of the column.
        piso[i] = LarguraPalavra(FonteItem::PequenaSemi, c.titulo) + borda;
        if (livre.at(i)) {
            quer[i] = std::max(largura.at(i), titulo);
        } else {
            conteudos[i] = LarguraConteudo(c, d, &m.grupos) + borda;
            ideal[i] = std::max(conteudos.at(i), titulo);
            precisa[i] = std::max(conteudos.at(i), piso.at(i));
            // Dates, amounts and other fixed values may not be cut, so their floor is the whole
            // content. This is what makes the last shrinking stages fall on free texts alone.
            piso[i] = precisa.at(i);
            quer[i] = std::max(largura.at(i), ideal.at(i));
        }
    }
    const double inicio = f.colunas.at(ordem.first()).x;
    // The width left for the columns themselves, from the first column to the right margin, less
    // the gaps between them.
    double espaco = f.margem + f.LarguraUtil() - inicio;
    for (qsizetype k = 0; k + 1 < n; ++k)
        espaco -= folgas.at(k);
    QList<double> nova = quer;
    // The sum of the wanted widths less the room: positive when the columns do not fit, negative
    // when the sheet has width to spare. Columns wanting 300, 250 and 200 in a room of 700 give
    // 50.
    double excesso = -espaco;
    for (double w : nova)
        excesso += w;
    // The free texts are read only when their room may change: the columns
    // do not fit, the sheet leaves a few characters' width unused, or the
    // other columns leave room they do not use.
    constexpr double SobraUtil = 20;
    double naoUsada = 0; // by the columns that are not free texts
    for (qsizetype i = 0; i < n; ++i)
        if (!livre.at(i))
            naoUsada += std::max(0.0, nova.at(i) - precisa.at(i));
    // Measuring free texts means reading every row again, so it is skipped when the result could
    // not change much. In that case their limits are set to the present width and they give
    // nothing.
    if (excesso > 0.01 || excesso < -SobraUtil || naoUsada > 2)
        for (qsizetype i = 0; i < n; ++i) {
            if (!livre.at(i))
                continue;
            const ColunaRelatorio& c = m.colunas.at(ordem.at(i));
            const double titulo = LarguraTextoRelatorio(FonteItem::PequenaSemi, c.titulo) + borda;
            conteudos[i] = LarguraConteudo(c, d, nullptr) + borda;
            // A free text never claims more than the width the model asked for. Asked 200 with a
            // longest text of 340, it claims 200; with a longest text of 90 and a caption word of
            // 60, it claims 90.
            const double cabe = std::min(largura.at(i), std::max(conteudos.at(i), piso.at(i)));
            ideal[i] = std::max(cabe, titulo);
            precisa[i] = std::max(cabe, piso.at(i));
        }
    else
        for (qsizetype i = 0; i < n; ++i)
            if (livre.at(i))
                ideal[i] = precisa[i] = nova.at(i);
    // Shrinks every column towards its limit in one stage, each in
    // proportion to what it can give, by up to `pede`; answers what it took.
    const auto tirar = [&](const QList<double>& limite, double pede) {
        if (pede <= 0.01)
            return 0.0;
        double cede = 0;
        for (qsizetype i = 0; i < n; ++i)
            cede += std::max(0.0, nova.at(i) - limite.at(i));
        if (cede <= 0.01)
            return 0.0;
        // The same share of each column's spare width is taken. When 50 is asked of columns that
        // can give 60 and 40, the share is half, and they lose 30 and 20. The cap at 1 keeps every
        // column at or above its limit.
        const double parte = std::min(1.0, pede / cede);
        double tirado = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const double corte = std::max(0.0, nova.at(i) - limite.at(i)) * parte;
            nova[i] -= corte;
            tirado += corte;
        }
        return tirado;
    };
    // The excess goes down after each stage; once it is used up, the later stages find nothing to
    // ask for. The order of the calls below is therefore the order in which columns suffer.
    const auto reduzir = [&](const QList<double>& limite) { excesso -= tirar(limite, excesso); };
    reduzir(ideal);   // room nothing needs
    reduzir(precisa); // captions wrapped, free texts down to their content
    // For columns that are not free the limit stays at precisa, which they have already reached if
    // this stage has anything to take.
    QList<double> curto = precisa;
    for (qsizetype i = 0; i < n; ++i)
        if (livre.at(i))
            curto[i] = std::max(piso.at(i), std::min(precisa.at(i), 0.5 * largura.at(i)));
    reduzir(curto);   // free texts cut to half
    reduzir(piso);    // free texts down to their caption
    if (excesso > 0.01) {
        // Still wider than the sheet: every column narrowed alike.
        double total = 0;
        for (double w : nova)
            total += w;
        // total - excesso is the room available, so the columns end up filling it exactly. With a
        // total of 800 and an excess of 80, each is scaled by 0.9.
        const double escala = total > 0 ? std::max(0.0, total - excesso) / total : 1.0;
        for (double& w : nova)
            w *= escala;
    }
    // Free texts that are cut get the width left over on the sheet, then the
    // room the other columns do not use: first what lies beyond their whole
    // caption and widest value, then what their captions give when wrapped
    // (a free text that is not cut gives down to its longest text).
    const auto cortavel = [&](qsizetype i) { return livre.at(i) && !m.colunas.at(ordem.at(i)).quebrar; };
    QList<double> falta(n, 0);
    double faltaTotal = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (cortavel(i)) {
            // How much each cut text lacks to show its longest row whole. Wrapping columns are
            // left out, as they show everything over more lines.
            falta[i] = std::max(0.0, conteudos.at(i) - nova.at(i)); // -1 when not read: nothing
            faltaTotal += falta.at(i);
        }
    // Width the sheet leaves unused; zero when the columns had to be shrunk to fit.
    double sobra = std::max(0.0, -excesso);
    if (faltaTotal > 0.01) {
        // What each other column keeps, in two stages.
        QList<double> inteiro(n), quebrado(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (falta.at(i) > 0.01 || (livre.at(i) && !cortavel(i))) {
                inteiro[i] = quebrado[i] = nova.at(i); // takes, or wraps its cells: gives nothing
            } else if (livre.at(i)) {
                const double tituloInteiro =
                    LarguraTextoRelatorio(FonteItem::PequenaSemi, m.colunas.at(ordem.at(i)).titulo) + borda;
                inteiro[i] = std::min(nova.at(i), std::max(conteudos.at(i), tituloInteiro));
                quebrado[i] = std::min(nova.at(i), std::max(conteudos.at(i), piso.at(i)));
            } else {
                inteiro[i] = std::min(nova.at(i), ideal.at(i));
                quebrado[i] = std::min(nova.at(i), precisa.at(i));
            }
        }
        // Asks only for what is still lacking, so nothing is taken once the spare width is enough.
        // The width moves from one column to another and the total cannot outgrow the sheet.
        const auto ceder = [&](const QList<double>& limite) { sobra += tirar(limite, faltaTotal - sobra); };
        // Captions are kept on their lines as long as possible; only the second stage lets them
        // wrap.
        ceder(inteiro);
        ceder(quebrado);
        // The texts share what was found in proportion to what they lack. With 60 found for lacks
        // of 40 and 80, each gets half: 20 and 40. The cap at 1 leaves any further width unused at
        // the right.
        const double parte = std::min(1.0, sobra / faltaTotal);
        for (qsizetype i = 0; i < n; ++i)
            nova[i] += falta.at(i) * parte;
    }
    // The old positions are needed below to find which column stood above which, after the loop
    // has moved them.
    QList<ColunaFolha> antes = f.colunas;
    double x = inicio;
    for (qsizetype k = 0; k < n; ++k) {
        ColunaFolha& c = f.colunas[ordem.at(k)];
        c.x = x;
        c.largura = nova.at(k);
        // Columns are placed one after another with the original gaps, so a change of width moves
        // everything to its right.
        x += c.largura + (k + 1 < n ? folgas.at(k) : 0);
    }
    // A column under another keeps its place under it, and its right edge.
    for (qsizetype j = 0; j < f.colunas.size(); ++j) {
        if (m.colunas.at(j).linha == 0)
            continue;
        // The column above is the one that began at the same left edge, within half a pixel. If it
        // moves from 100 to 120, a lower column that ran from 100 to 400 now runs from 120 to 400.
        // Without a match the lower column stays where it was.
        for (qsizetype k : ordem)
            if (qAbs(antes.at(k).x - antes.at(j).x) < 0.5) {
                const double direita = antes.at(j).x + antes.at(j).largura;
                f.colunas[j].x = f.colunas.at(k).x;
                f.colunas[j].largura = std::max(0.0, direita - f.colunas.at(j).x);
                break;
            }
    }
}

// Lays out one run of the report. It keeps references to the model, the sheet and the receiver, so
// it must not outlive them, and it serves a single Executar: page number, totals and group state
// are not reset afterwards.
class Montagem
{
public:
    Montagem(const ModeloRelatorio& modelo, const DadosRelatorio* dados, const FolhaRelatorio& folha,
             const std::function<void(const PaginaRelatorio&)>& entregar)
        : m(modelo), d(dados), f(folha), entregar(entregar)
    {
        L = f.margem;
        W = f.LarguraUtil();
        // The lowest point a band may reach; below it lies the page footer, which is drawn when
        // the page closes.
        limite = f.tamanho.height() - f.margem - AlturasBanda::RodapePagina;
        for (qsizetype i = 0; i < m.colunas.size(); ++i) {
            ColunaPosta c;
            c.c = &m.colunas.at(i);
            c.x = f.colunas.at(i).x;
            c.w = f.colunas.at(i).largura;
            somaAlguma = somaAlguma || (c.c->somar && c.c->tipo == TipoValor::Moeda);
            if (c.c->linha == 0) {
                // Only columns of the first line have a caption on the band. It is wrapped to the
                // inner width of the cell, and the column with the most lines sets the height of
                // the band on every page.
                c.titulo = QuebrarTextoRelatorio(FonteItem::PequenaSemi, c.c->titulo, std::max(0.0, c.w - 2 * Folga));
                linhasTitulo = std::max(linhasTitulo, c.titulo.size());
                comTitulos = comTitulos || !c.c->titulo.isEmpty();
            }
            quebraAlguma = quebraAlguma || c.c->quebrar;
            linhasAbaixo = std::max(linhasAbaixo, c.c->linha);
            colunas.append(c);
        }
        alturaColunas = std::max(AlturasBanda::Colunas, linhasTitulo * AlturasBanda::LinhaColunas + 9);
        const qsizetype n = m.grupos.size();
        valorGrupo.resize(n);
        linhaGrupo.fill(0, n);
        subtotais.resize(n);
        for (auto& s : subtotais)
            s.fill(Dinheiro(), colunas.size());
        totais.fill(Dinheiro(), colunas.size());
        // Field positions are looked up once here, as the group values are compared on every row.
        for (const GrupoRelatorio& g : m.grupos)
            camposGrupo.append(d ? d->IndiceCampo(g.campo) : -1);
        // The time is fixed once per run, so all pages show the same one. A valid emitidoEm in the
        // model keeps it equal between runs as well.
        const QDateTime quando = m.emitidoEm.isValid() ? m.emitidoEm : Relogio::Agora();
        emitido = QStringLiteral("Emitido em: ") + TextoDataHora(quando);
    }

    void Executar()
    {
        if (!d || !d->Aberto() || (d->Vazio() && !m.imprimirVazio))
            return; // an empty dataset prints nothing, unless the report asks
        const int linhas = d->Quantidade();
        const int n = static_cast<int>(m.grupos.size());
        // Opened before any group, so the first page starts with no repeated headings.
        NovaPagina();
        for (int r = 0; r < linhas; ++r) {
            // The outermost level whose value differs from the open group; n when none does. With
            // two levels, a change in the inner one gives 1 and reopens only that; a change in the
            // outer one gives 0 and reopens both, even if the inner value is the same.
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
            // Closing goes from the innermost level outwards and comes before opening, because
            // AbrirGrupo clears the subtotals that the footers print.
            if (r > 0)
                for (int j = n - 1; j >= k; --j)
                    FecharGrupo(j);
            for (int j = k; j < n; ++j)
                AbrirGrupo(j, r, n);
            // The cells are worked out before the page check, since wrapped texts decide the
            // height of the row; the same cells are then drawn.
            const QList<CelulaDetalhe> celulas = Celulas(r);
            Garantir(AlturaDetalhe(celulas));
            BandaDetalhe(celulas);
        }
        for (int j = n - 1; j >= 0; --j)
            FecharGrupo(j);
        // The summary comes after the last row, when the totals are complete.
        if (m.resumo.mostrar)
            BandaResumo();
        FecharPagina();
    }

private:
    struct ColunaPosta {
        const ColunaRelatorio* c = nullptr;
        double x = 0, w = 0;
        QStringList titulo; // the caption's lines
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
        // The reference is good only until the next item is added, as the list may move its
        // contents. Callers set marks and typed values on it before adding anything else.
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

    // A rule is stored as a thin rectangle, with its thickness as the height.
    void Regua(Banda b, double x, double y, double largura, QRgb cor, double espessura = 1)
    {
        ItemPagina i;
        i.tipo = ItemPagina::Linha;
        i.banda = b;
        i.ret = QRectF(x, y, largura, espessura);
        i.cor = cor;
        pagina.itens.append(std::move(i));
    }

    // The box of a text inside its column, 3 pixels in from each side: a column at 100 with a
    // width of 80 gives a box at 103 with a width of 74. A column narrower than its margins gives
    // a width of zero, not a negative one.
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
        // Groups still open get their heading again under the captions. abertos excludes a group
        // that is only about to open, which prints its own heading right after.
        for (int j = 0; j < abertos; ++j)
            if (m.grupos.at(j).repetirNovaPagina)
                BandaCabecalhoGrupo(j, true);
    }

    void FecharPagina()
    {
        if (!aberta)
            return;
        // The footer is drawn last, at a fixed place that does not depend on y.
        BandaRodapePagina();
        // The largest page so far sets the space reserved for the next, saving the list from
        // growing step by step.
        reserva = std::max(reserva, pagina.itens.size());
        // The receiver gets a reference to a page that is emptied right after, so it must copy
        // whatever it wants to keep.
        entregar(pagina);
        pagina = PaginaRelatorio();
        aberta = false;
    }

    // Called before a band is drawn, with its full height: if it would pass the limit, it goes to
    // a new page. Bands are not split, and y may have changed when this returns, so positions are
    // taken from y afterwards.
    void Garantir(double altura)
    {
        if (y + altura > limite + 0.01)
            NovaPagina();
    }

    // --- groups ------------------------------------------------------------
    void AbrirGrupo(int j, int r, int n)
    {
        // Asks for room for this heading, those of the levels inside it and one plain row, so that
        // a heading is not left alone at the foot of a page. For the outer of two levels, that is
        // two headings and a row.
        Garantir((n - j) * AlturasBanda::CabecalhoGrupo + AlturasBanda::Detalhe);
        valorGrupo[j] = d->Valor(r, camposGrupo.at(j));
        // The heading is printed from this row, again when it is repeated on later pages.
        linhaGrupo[j] = r;
        subtotais[j].fill(Dinheiro());
        BandaCabecalhoGrupo(j, false);
        // Set only after the page check and the heading; earlier, a new page would print this
        // heading twice.
        abertos = j + 1;
    }

    void FecharGrupo(int j)
    {
        // The group still counts as open while its footer is placed, so a page started for the
        // footer repeats the heading above it if the group asks for that.
        abertos = j + 1;
        if (m.grupos.at(j).temRodape) {
            Garantir(AlturasBanda::RodapeGrupo);
            BandaRodapeGrupo(j);
        }
        abertos = j;
    }

    // --- bands -------------------------------------------------------------
    // One line of the page header, with the height of each of its lines.
    struct LinhaCabecalho {
        QString texto;
        QString nome;
        FonteItem fonte = FonteItem::Normal;
        QRgb cor = CoresRelatorio::Texto;
        double altura = AlturasBanda::LinhaCabecalho;
    };

    // Lays a column of the header out from `topo`, each text wrapped within
    // its box; answers where the column ends.
    double ColunaCabecalho(const QList<LinhaCabecalho>& linhas, double x, double largura, Alinhamento a, double topo)
    {
        double yy = topo;
        for (const LinhaCabecalho& l : linhas)
            for (const QString& parte : QuebrarTextoRelatorio(l.fonte, l.texto, largura)) {
                // Each line of a wrapped text carries the same name, which lets TextoDe put the
                // text together again.
                Texto(Banda::CabecalhoPagina, QRectF(x, yy, largura, l.altura), parte, l.fonte, l.cor, a, l.nome);
                yy += l.altura;
            }
        return yy;
    }

    // Whether the lines of both columns fit, each on one line, the two texts
    // of each line side by side with the least room between them.
    bool CabemLadoALado(const QList<LinhaCabecalho>& esquerda, const QList<LinhaCabecalho>& direita, double entre) const
    {
        for (qsizetype i = 0; i < std::max(esquerda.size(), direita.size()); ++i) {
            double larguras = 0;
            for (const QList<LinhaCabecalho>* lado : {&esquerda, &direita})
                if (i < lado->size()) {
                    const LinhaCabecalho& l = lado->at(i);
                    // A text with its own line break needs more than one line, so the line by line
                    // layout cannot hold it.
                    if (l.texto.contains(QLatin1Char('\n')))
                        return false;
                    larguras += LarguraTextoRelatorio(l.fonte, l.texto);
                }
            if (larguras + entre > W)
                return false;
        }
        return true;
    }

    // The widest line as the texts are written, broken only at their own line breaks.
    static double LarguraLinhas(const QList<LinhaCabecalho>& linhas)
    {
        double maior = 0;
        for (const LinhaCabecalho& l : linhas)
            for (const QString& parte : l.texto.split(QLatin1Char('\n')))
                maior = std::max(maior, LarguraTextoRelatorio(l.fonte, parte));
        return maior;
    }

    // The company on the left, the title, the filter lines and the time of
    // emission on the right, line by line. When the two texts of each line
    // fit side by side they stay on one line each; otherwise each column
    // takes the width it needs where it can, and the wider wraps its lines.
    void BandaCabecalho()
    {
        const double y0 = y;
        QList<LinhaCabecalho> direita;
        // The title is placed first because the first line of the header is taller and shares its
        // height with the company name.
        direita.append({m.titulo, m.nomeTitulo, FonteItem::Titulo, CoresRelatorio::Escuro, AlturasBanda::LinhaEmpresa});
        // A filter line beyond the list of names is printed all the same, just without a name.
        for (qsizetype i = 0; i < m.filtros.size(); ++i)
            direita.append({m.filtros.at(i), i < m.nomesFiltros.size() ? m.nomesFiltros.at(i) : QString(),
                            FonteItem::Normal, CoresRelatorio::Secundario});
        if (m.mostrarEmitidoEm)
            direita.append({emitido, QStringLiteral("sysEmitidoEm"), FonteItem::Pequena, CoresRelatorio::Suave});
        QList<LinhaCabecalho> esquerda;
        if (m.mostrarEmpresa) {
            // Matched by position to the lines of the company, so Linhas may give four at most.
            static const QStringList nomes = {QStringLiteral("lblEmpresa"), QStringLiteral("lblEnderecoEmpresa"),
                                              QStringLiteral("lblCidadeEmpresa"), QStringLiteral("lblDocumentoEmpresa")};
            const QStringList textos = m.empresa.Linhas();
            for (qsizetype i = 0; i < textos.size(); ++i)
                esquerda.append({textos.at(i), nomes.at(i), i == 0 ? FonteItem::Empresa : FonteItem::Normal,
                                 i == 0 ? CoresRelatorio::Escuro : CoresRelatorio::Texto,
                                 i == 0 ? AlturasBanda::LinhaEmpresa : AlturasBanda::LinhaCabecalho});
        }
        double fim = y0;
        constexpr double entre = 16; // least room between the columns
        // Where the two sides normally meet: the usual company width, but never more than 55% of
        // the line.
        const double padrao = std::min(AlturasBanda::LarguraEmpresa, W * 0.55);
        if (esquerda.isEmpty()) {
            fim = ColunaCabecalho(direita, L, W, Alinhamento::Direita, y0);
        } else if (CabemLadoALado(esquerda, direita, entre)) {
            // Line by line, the two texts of each line side by side.
            const qsizetype linhas = std::max(esquerda.size(), direita.size());
            QList<double> meios, topos;
            for (qsizetype i = 0; i < linhas; ++i) {
                const double ne = i < esquerda.size() ? LarguraTextoRelatorio(esquerda.at(i).fonte, esquerda.at(i).texto) : 0;
                const double nd = i < direita.size() ? LarguraTextoRelatorio(direita.at(i).fonte, direita.at(i).texto) : 0;
                double meio = padrao;
                if (ne > padrao + 0.5 || nd > W - padrao + 0.5)
                    meio = std::clamp(padrao, ne + entre / 2, W - nd - entre / 2);
                meios.append(meio);
                topos.append(fim);
                fim += i == 0 ? AlturasBanda::LinhaEmpresa : AlturasBanda::LinhaCabecalho;
            }
            const auto altura = [](qsizetype i) { return i == 0 ? AlturasBanda::LinhaEmpresa : AlturasBanda::LinhaCabecalho; };
            for (qsizetype i = 0; i < esquerda.size(); ++i) {
                const LinhaCabecalho& e = esquerda.at(i);
                Texto(Banda::CabecalhoPagina, QRectF(L, topos.at(i), meios.at(i), altura(i)), e.texto, e.fonte, e.cor,
                      Alinhamento::Esquerda, e.nome);
            }
            for (qsizetype i = 0; i < direita.size(); ++i) {
                const LinhaCabecalho& d = direita.at(i);
                Texto(Banda::CabecalhoPagina, QRectF(L + meios.at(i), topos.at(i), W - meios.at(i), altura(i)), d.texto,
                      d.fonte, d.cor, Alinhamento::Direita, d.nome);
            }
        } else {
            // Two columns, the wider wrapping its lines.
            const double ne = LarguraLinhas(esquerda);
            const double nd = LarguraLinhas(direita);
            double meio;
            // Both columns at full width can fit here only when some text has a line break of its
            // own; otherwise the layout above would have been used.
            if (ne + entre + nd <= W)
                meio = std::clamp(padrao, ne + entre / 2, W - nd - entre / 2);
            else if (ne + entre <= W / 2)
                meio = ne + entre / 2;
            else if (nd + entre <= W / 2)
                meio = W - nd - entre / 2;
            else
                meio = W / 2;
            // The two columns may end at different heights, so the rule goes below the longer one.
            fim = std::max(ColunaCabecalho(esquerda, L, meio - entre / 2, Alinhamento::Esquerda, y0),
                           ColunaCabecalho(direita, L + meio + entre / 2, W - meio - entre / 2, Alinhamento::Direita, y0));
        }
        fim += 6;
        Regua(Banda::CabecalhoPagina, L, fim, W, CoresRelatorio::Escuro, 1.5);
        // The 6 pixels added before the rule are taken off here, so EspacoCabecalho counts from
        // the end of the text.
        y = fim + AlturasBanda::EspacoCabecalho - 6;
    }

    // The column captions on a dark band; a caption wider than its column
    // goes on more lines, and the band grows. Columns without captions have
    // no band.
    void BandaColunas()
    {
        if (!comTitulos)
            return;
        const double h = alturaColunas;
        Retangulo(Banda::Colunas, QRectF(L, y, W, h), CoresRelatorio::Escuro);
        for (const ColunaPosta& c : colunas) {
            // Empty only for the columns under the first line; a blank caption still has one empty
            // line.
            if (c.titulo.isEmpty())
                continue;
            // A single line gets the whole height of the band as its box, while several lines are
            // centred in it by hand.
            if (c.titulo.size() == 1) {
                Texto(Banda::Colunas, Celula(c, y, h), c.titulo.first(), FonteItem::PequenaSemi, CoresRelatorio::Branco,
                      c.c->alinhamento);
                continue;
            }
            const double linha = AlturasBanda::LinhaColunas;
            double topo = y + (h - c.titulo.size() * linha) / 2;
            for (const QString& parte : c.titulo) {
                Texto(Banda::Colunas, Celula(c, topo, linha), parte, FonteItem::PequenaSemi, CoresRelatorio::Branco,
                      c.c->alinhamento);
                topo += linha;
            }
        }
        y += h;
    }

    // The heading's text comes from the group's own function if there is one, then from the date
    // format for date fields, then from the plain text of the field.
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
        // All items of a heading repeated on a new page carry the mark, so it can be told from the
        // heading that opens the group.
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
        const QString texto = TextoGrupo(j, linhaGrupo.at(j));
        ItemPagina& valor = Texto(Banda::CabecalhoGrupo, QRectF(x, topo, L + W - x - 8, alto), texto, FonteItem::Semi,
                                  CoresRelatorio::Escuro, Alinhamento::Esquerda, g.nomeValor);
        valor.marcas = marca;
        // A heading that shows its date alone carries it as a date (or as an
        // empty one).
        const QVariant v = d ? d->Valor(linhaGrupo.at(j), camposGrupo.at(j)) : QVariant();
        if (EhData(v)) {
            const QDate data = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            const bool valida = !v.isNull() && data.isValid();
            // A function may have turned the date into something else, such as a month name. Only
            // a text equal to the formatted date is given the date value.
            if (valida && texto == FormatarData(data, false)) {
                valor.tipoValor = TipoValor::Data;
                valor.valor = data.toJulianDay();
            } else if (!valida && texto == QLatin1String("-")) {
                // Added to the marks already set, so that a repeated heading keeps its own.
                valor.marcas |= MarcaDataVazia;
            }
        }
        y += h;
    }

    QList<CelulaDetalhe> Celulas(int r) const
    {
        QList<CelulaDetalhe> celulas;
        celulas.reserve(colunas.size());
        for (const ColunaPosta& cp : colunas)
            celulas.append(CalcularCelula(*cp.c, d, r));
        return celulas;
    }

    // The lines of a cell: one, or as many as a wrapped column needs.
    QStringList LinhasCelula(const ColunaPosta& cp, const CelulaDetalhe& k) const
    {
        if (!cp.c->quebrar)
            return {k.texto};
        // Uses the font and inner width the cell is drawn with, so the height reserved for the row
        // matches the lines printed.
        return QuebrarTextoRelatorio(FonteDetalhe(*cp.c), k.texto, std::max(0.0, cp.w - 2 * Folga));
    }

    // The lines of the row's first line (more when a cell wraps).
    qsizetype LinhasPrimeira(const QList<CelulaDetalhe>& celulas) const
    {
        qsizetype linhas = 1;
        // Skips the measuring when no column wraps, which leaves each row with a single first
        // line.
        if (quebraAlguma)
            for (qsizetype i = 0; i < colunas.size(); ++i)
                if (colunas.at(i).c->linha == 0)
                    linhas = std::max(linhas, LinhasCelula(colunas.at(i), celulas.at(i)).size());
        return linhas;
    }

    double AlturaDetalhe(const QList<CelulaDetalhe>& celulas) const
    {
        // A row whose widest text wraps over three lines, with one line of columns under it, takes
        // four detail heights.
        return (LinhasPrimeira(celulas) + linhasAbaixo) * AlturasBanda::Detalhe;
    }

    void BandaDetalhe(const QList<CelulaDetalhe>& celulas)
    {
        const double h = AlturaDetalhe(celulas);
        const qsizetype primeira = LinhasPrimeira(celulas);
        quint8 marca = 0;
        if (m.linhasAlternadas) {
            // The first row is shaded, the second is not, and so on; the alternation carries on
            // across groups and pages.
            alternada = !alternada;
            if (alternada) {
                marca = MarcaAlternada;
                Retangulo(Banda::Detalhe, QRectF(L, y, W, h), CoresRelatorio::Alternada).marcas = marca;
            }
        }
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const ColunaPosta& cp = colunas.at(i);
            const ColunaRelatorio& c = *cp.c;
            const CelulaDetalhe& k = celulas.at(i);
            // The sums grow as the row is drawn, so each row must be drawn exactly once and after
            // its groups are open.
            if (c.tipo == TipoValor::Moeda && c.somar) {
                for (auto& s : subtotais)
                    s[i] += k.moeda;
                totais[i] += k.moeda;
            }
            const quint8 marcas = marca | (c.livre && !c.quebrar ? MarcaLivre : 0);
            double topo = y + (c.linha == 0 ? 0 : primeira + c.linha - 1) * AlturasBanda::Detalhe;
            for (const QString& parte : LinhasCelula(cp, k)) {
                ItemPagina& item = Texto(Banda::Detalhe, Celula(cp, topo, AlturasBanda::Detalhe), parte,
                                         FonteDetalhe(c), c.destaque ? CoresRelatorio::Escuro : CoresRelatorio::Texto,
                                         c.alinhamento, c.nome);
                // Each line of a wrapped cell repeats the type and value of the whole cell.
                item.tipoValor = k.tipo;
                item.valor = k.valor;
                item.marcas = marcas | (k.dataVazia ? MarcaDataVazia : 0);
                topo += AlturasBanda::Detalhe;
            }
        }
        y += h;
    }

    void BandaRodapeGrupo(int j)
    {
        const GrupoRelatorio& g = m.grupos.at(j);
        const double h = AlturasBanda::RodapeGrupo;
        // The rule spans from the first summed column to the last, in the order of the model. The
        // -1 remains only when no column is summed, the case somaAlguma keeps out below.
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
            // Mask and font are the ones LarguraConteudo used for the subtotals, so the column has
            // room for this text.
            ItemPagina& item = Texto(Banda::RodapeGrupo, Celula(cp, topo, alto), v.Formatar(MascaraSubtotal(*cp.c)),
                                     FonteItem::Semi, CoresRelatorio::Escuro, Alinhamento::Direita, cp.c->nomeSubtotal);
            item.tipoValor = TipoValor::Moeda;
            item.valor = v.Bruto();
        }
        y += h;
    }

    // The summary's amounts, each under its column, from the right; a wide
    // amount pushes the ones on its left further left instead of running
    // into them. They share the first line with the caption and the count
    // when there is room; otherwise they go below them, on as many lines as
    // they need.
    struct ValorResumo {
        const ItemResumo* item = nullptr;
        Dinheiro valor;
        QString texto;
        FonteItem fonte = FonteItem::ResumoValor;
        double coluna = 0; // the right edge of its column
        double esquerda = 0, largura = 0;
        int linha = 0; // 0: beside the caption
    };
    static constexpr double AlturaLinhaResumo = 46;

    // Places the amounts without drawing them and sets linhas to the extra lines needed below the
    // first. It reads the totals, so it is meant for the end of the report.
    QList<ValorResumo> PlanoResumo(int& linhas) const
    {
        const ResumoRelatorio& s = m.resumo;
        QList<ValorResumo> valores;
        for (const ItemResumo& it : s.itens) {
            ValorResumo v;
            v.item = &it;
            qsizetype coluna = -1;
            for (qsizetype i = 0; i < colunas.size(); ++i)
                if (colunas.at(i).c->nome == it.coluna) {
                    coluna = i;
                    break;
                }
            // The total of the column is used only when the item asks for it and its column was
            // found by name. Totals grow only for money columns with somar set; for the others
            // they stay at zero.
            v.valor = it.somarColuna && coluna >= 0 ? totais.at(coluna) : it.valor;
            v.texto = it.texto.isEmpty() ? v.valor.Formatar(it.mascara) : it.texto;
            v.fonte = it.grande ? FonteItem::ResumoGrande : FonteItem::ResumoValor;
            // The label and the amount share one box, so the wider of them counts, with 2 pixels
            // to spare.
            v.largura = std::max(LarguraTextoRelatorio(v.fonte, v.texto), LarguraTextoRelatorio(FonteItem::Pequena, it.rotulo)) + 2;
            // An item without a column lines up with the right end of the band.
            v.coluna = coluna >= 0 ? colunas.at(coluna).x + colunas.at(coluna).w - Folga : L + W - 12;
            valores.append(v);
        }
        // In the order of their columns.
        std::stable_sort(valores.begin(), valores.end(),
                         [](const ValorResumo& a, const ValorResumo& b) { return a.coluna < b.coluna; });
        const double bloco = std::max(LarguraTextoRelatorio(FonteItem::ResumoTitulo, s.titulo),
                                      LarguraTextoRelatorio(FonteItem::Normal, s.quantidade));
        // Right to left under their columns, beside the caption and the
        // count ...
        double livre = L + W - 12;
        for (qsizetype k = valores.size() - 1; k >= 0; --k) {
            ValorResumo& v = valores[k];
            v.linha = 0;
            // Each amount ends under its column or 16 pixels before its right neighbour, whichever
            // is further left. With the right end at 688 and amounts of 120 at 680 and 100 at 600,
            // the first begins at 560, which pushes the end of the other from 600 to 544 and its
            // start to 444.
            v.esquerda = std::min(v.coluna, livre) - v.largura;
            livre = v.esquerda - 16;
        }
        int ultima = 0;
        // livre + 16 is the left edge of the leftmost amount. It has to clear the 12 pixel inset
        // and, when there is a caption or a count, its width and a gap.
        if (!valores.isEmpty() && livre + 16 < L + 12 + (bloco > 0 ? bloco + 16 : 0)) {
            // ... or, where they do not fit, below them: in their order, as
            // many to a line as the fewest lines allow, each line from the
            // right.
            const qsizetype n = valores.size();
            qsizetype porLinha = n;
            for (qsizetype linhasResumo = 1; linhasResumo <= n; ++linhasResumo) {
                // Rounded up: five amounts go five to a line, then three, then two, then one. If
                // no arrangement fits, the loop ends with one amount on each line.
                porLinha = (n + linhasResumo - 1) / linhasResumo;
                bool cabe = true;
                for (qsizetype inicio = 0; inicio < n && cabe; inicio += porLinha) {
                    // Starts at minus one gap, because a line has one gap fewer than it has
                    // amounts.
                    double largura = -16;
                    for (qsizetype k = inicio; k < std::min(n, inicio + porLinha); ++k)
                        largura += valores.at(k).largura + 16;
                    cabe = largura <= W - 24;
                }
                if (cabe)
                    break;
            }
            // Without a caption and a count, from the first line.
            ultima = bloco > 0 ? 0 : -1;
            for (qsizetype inicio = 0; inicio < n; inicio += porLinha) {
                ++ultima;
                livre = L + W - 12;
                for (qsizetype k = std::min(n, inicio + porLinha) - 1; k >= inicio; --k) {
                    ValorResumo& v = valores[k];
                    v.linha = ultima;
                    v.esquerda = livre - v.largura;
                    livre = v.esquerda - 16;
                }
            }
        }
        linhas = ultima;
        return valores;
    }

    void BandaResumo()
    {
        const ResumoRelatorio& s = m.resumo;
        int extras = 0;
        // The plan comes before the page check because the height of the band depends on its extra
        // lines.
        const QList<ValorResumo> valores = PlanoResumo(extras);
        const double altura = AlturasBanda::Resumo + extras * AlturaLinhaResumo;
        Garantir(altura);
        const double topo = y + 6;
        Retangulo(Banda::Resumo, QRectF(L, topo, W, altura - 6), CoresRelatorio::Escuro);
        Regua(Banda::Resumo, L, topo, W, CoresRelatorio::Claro, 1);
        // Title and captions on one line, the count and the amounts on the next.
        Texto(Banda::Resumo, QRectF(L + 12, topo + 6, W - 24, 18), s.titulo, FonteItem::ResumoTitulo,
              CoresRelatorio::Branco);
        Texto(Banda::Resumo, QRectF(L + 12, topo + 24, W - 24, 26), s.quantidade, FonteItem::Normal, CoresRelatorio::Claro,
              Alinhamento::Esquerda, s.nomeQuantidade);
        for (const ValorResumo& v : valores) {
            const double base = topo + v.linha * AlturaLinhaResumo;
            Texto(Banda::Resumo, QRectF(v.esquerda, base + 6, v.largura, 18), v.item->rotulo, FonteItem::Pequena,
                  CoresRelatorio::Claro, Alinhamento::Direita);
            ItemPagina& item = Texto(Banda::Resumo, QRectF(v.esquerda, base + 24, v.largura, 26), v.texto, v.fonte,
                                     CoresRelatorio::Branco, Alinhamento::Direita, v.item->nome);
            // Only an amount formatted here carries its number; a text supplied by the item stays
            // plain text.
            if (v.item->texto.isEmpty()) {
                item.tipoValor = TipoValor::Moeda;
                item.valor = v.valor.Bruto();
            }
        }
        y += altura;
    }

    void BandaRodapePagina()
    {
        // The same height was taken off limite in the constructor, so the rows cannot run into the
        // footer.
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
    qsizetype linhasTitulo = 1;   // lines of the longest caption
    bool comTitulos = false;      // some column has a caption
    bool quebraAlguma = false;    // some column wraps its cells
    int linhasAbaixo = 0;         // lines of the row under the first
    double alturaColunas = AlturasBanda::Colunas;
    QList<int> camposGrupo;
    // The values that opened the current groups; the next row is compared with them.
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
    // Left margin, usable width, the point where the next band starts and the lowest point it may
    // reach, all in pixels.
    double L = 0, W = 0, y = 0, limite = 0;
};

} // namespace

Paginador::Paginador(const ModeloRelatorio& modelo, const DadosRelatorio* dados) : FModelo(modelo), FDados(dados) {}

// Works out paper, margin and columns in pixels. The widths depend on what the rows print, so this
// reads the dataset and should not be repeated needlessly.
FolhaRelatorio Paginador::Folha() const
{
    FolhaRelatorio f;
    f.nome = FModelo.nome;
    f.titulo = TituloUmaLinha(FModelo.titulo);
    f.paisagem = FModelo.paisagem;
    // A4 at 96 pixels per inch, about 793.7 by 1122.5; landscape swaps the two.
    const QSizeF a4(210 * PixelsPorMm, 297 * PixelsPorMm);
    f.tamanho = FModelo.paisagem ? a4.transposed() : a4;
    f.margem = FModelo.margemMm * PixelsPorMm;
    double direita = 0;
    for (const ColunaRelatorio& c : FModelo.colunas)
        direita = std::max(direita, c.x + c.largura);
    // Columns wider than the sheet are narrowed to fit.
    const double escala = direita > f.LarguraUtil() ? f.LarguraUtil() / direita : 1.0;
    // One entry per model column in the model's order, which AjustarColunas and Montagem rely on
    // when they match the two by index.
    for (const ColunaRelatorio& c : FModelo.colunas) {
        ColunaFolha cf;
        cf.titulo = c.titulo;
        cf.x = f.margem + c.x * escala;
        cf.largura = c.largura * escala;
        cf.alinhamento = c.alinhamento;
        cf.tipo = c.tipo;
        f.colunas.append(cf);
    }
    AjustarColunas(f, FModelo, FDados);
    return f;
}

void Paginador::Percorrer(const std::function<void(const PaginaRelatorio&)>& entregar) const
{
    Percorrer(Folha(), entregar);
}

// The sheet must come from Folha of the same model, since its columns are read by the model's
// indexes. Passing it in spares a second measuring of the rows.
void Paginador::Percorrer(const FolhaRelatorio& folha, const std::function<void(const PaginaRelatorio&)>& entregar) const
{
    Montagem(FModelo, FDados, folha, entregar).Executar();
}

DocumentoRelatorio Paginador::Documento() const
{
    DocumentoRelatorio doc;
    doc.folha = Folha();
    // The pages are laid out on the very sheet kept in the document, so the two agree. The append
    // copies each page before Montagem empties it.
    Percorrer(doc.folha, [&doc](const PaginaRelatorio& p) { doc.paginas.append(p); });
    return doc;
}
