/*
 * Writes a report as a PDF straight to a device, page by page, without keeping the pages.
 * EscreverPdf groups the report fonts into faces and reserves object numbers for them. It then
 * turns each page it is handed into a content stream, noting in each Face which glyphs were
 * printed. Font subsets can be built only once the last page has passed, so faces, resources, page
 * tree and catalogue are written after the pages, and the cross-reference table last. Escritor
 * carries the state they share, the byte position and the offset of each object.
 */
#include "core/relatorio/pdfrelatorio.h"

#include "core/base/erros.h"
#include "core/relatorio/relatoriosaida.h"

#include <QBitArray>
#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QMap>
#include <QRawFont>

#include <algorithm>
#include <array>

namespace SaidaRelatorio {

namespace {

// A PDF point is 1/72 inch and a page pixel 1/96, so 72 / 96 = 0.75: a sheet 800 px wide is 600
// points wide.
constexpr double PontosPorPixel = 0.75;

// --- numbers ---------------------------------------------------------------
// Up to two decimals, no trailing zeros.
void Numero(QByteArray& b, double v)
{
    // Works on whole hundredths, so no exponent or locale can get into the file. 3.07 gives c =
    // 307 and prints "3.07"; 12.5 gives 1250 and prints "12.5"; -0.004 rounds to 0 before the sign
    // is tested and prints "0", not "-0".
    qint64 c = qRound64(v * 100);
    if (c < 0) {
        b += '-';
        c = -c;
    }
    b += QByteArray::number(c / 100);
    const int f = static_cast<int>(c % 100);
    if (f) {
        b += '.';
        b += static_cast<char>('0' + f / 10);
        if (f % 10)
            b += static_cast<char>('0' + f % 10);
    }
}

QByteArray Numero(double v)
{
    QByteArray b;
    Numero(b, v);
    return b;
}

// Appends exactly four digits, so 36 becomes "0024". The fonts use two-byte codes, and a shorter
// number would shift every code after it in the string. Bits above the sixteenth are dropped.
void Hex4(QByteArray& b, quint32 v)
{
    static const char digitos[] = "0123456789ABCDEF";
    b += digitos[(v >> 12) & 0xF];
    b += digitos[(v >> 8) & 0xF];
    b += digitos[(v >> 4) & 0xF];
    b += digitos[v & 0xF];
}

QByteArray Comprimir(const QByteArray& dados)
{
    // qCompress puts the length in front of a zlib stream; FlateDecode wants the stream.
    return qCompress(dados, 1).mid(4);
}

// --- TrueType ----------------------------------------------------------------
quint16 U16(const QByteArray& b, qsizetype o)
{
    // Reading past the end gives 0, so a truncated table yields zeros instead of an access outside
    // the array.
    if (o + 2 > b.size())
        return 0;
    // Font tables are big-endian: bytes 01 F4 give 500. Each byte goes through uchar first, since
    // a signed char of 0x80 or more would fill the upper bits with ones.
    return static_cast<quint16>((static_cast<uchar>(b[o]) << 8) | static_cast<uchar>(b[o + 1]));
}

qint16 S16(const QByteArray& b, qsizetype o) { return static_cast<qint16>(U16(b, o)); }

quint32 U32(const QByteArray& b, qsizetype o) { return (static_cast<quint32>(U16(b, o)) << 16) | U16(b, o + 2); }

void PorU16(QByteArray& b, quint16 v)
{
    b += static_cast<char>(v >> 8);
    b += static_cast<char>(v & 0xFF);
}

void PorU32(QByteArray& b, quint32 v)
{
    PorU16(b, static_cast<quint16>(v >> 16));
    PorU16(b, static_cast<quint16>(v & 0xFFFF));
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Missing bytes of the last
// word count as zero, so the sum equals that of the padded table in the file: 00 00 00 01 02 gives
// 1 + 0x02000000 = 0x02000001.
quint32 SomaTabela(const QByteArray& t)
{
    quint32 soma = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < t.size() ? static_cast<uchar>(t[i + k]) : 0u);
        soma += v;
    }
    return soma;
}

// The font with only the glyphs used (and the parts of composite glyphs);
// glyph numbers stay as they are. Empty when the font has no TrueType
// outlines.
QByteArray SubconjuntoTrueType(const QRawFont& raw, const QBitArray& usados)
{
    QByteArray head = raw.fontTable("head");
    const QByteArray maxp = raw.fontTable("maxp");
    const QByteArray loca = raw.fontTable("loca");
    const QByteArray glyf = raw.fontTable("glyf");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray hmtx = raw.fontTable("hmtx");
    // The sizes cover the fixed positions used below: head is read and changed up to byte 51, and
    // the glyph count sits in bytes 4 and 5 of maxp.
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty() || hhea.isEmpty() || hmtx.isEmpty())
        return QByteArray();
    const int glifos = U16(maxp, 4);
    // Short loca tables store half of each offset in 16 bits, so an entry of 300 means byte 600 of
    // glyf; long ones store the offset itself in 32 bits.
    const bool locaLonga = S16(head, 50) == 1;
    const auto inicio = [&](int g) -> quint32 { return locaLonga ? U32(loca, 4 * g) : 2u * U16(loca, 2 * g); };

    QBitArray manter(glifos);
    QList<int> pendentes;
    // The bit is set before the glyph is queued, so each glyph is queued at most once and
    // composites that refer to each other cannot loop. Numbers outside the font are ignored.
    const auto marcar = [&](int g) {
        if (g >= 0 && g < glifos && !manter.testBit(g)) {
            manter.setBit(g);
            pendentes.append(g);
        }
    };
    // Glyph 0 is the one shown for missing characters, and a TrueType font must have it even if no
    // text used it.
    marcar(0);
    for (int g = 0; g < usados.size(); ++g)
        if (usados.testBit(g))
            marcar(g);
    while (!pendentes.isEmpty()) {
        const int g = pendentes.takeLast();
        const quint32 a = inicio(g), b = inicio(g + 1);
        // Passes over glyphs without outlines, with offsets outside glyf or too short for the
        // 10-byte header, and simple glyphs; a negative contour count marks a composite.
        if (b <= a || b > static_cast<quint32>(glyf.size()) || b - a < 10 || S16(glyf, a) >= 0)
            continue;
        // A composite glyph: keep its components too.
        qsizetype o = a + 10;
        for (;;) {
            // Steps through the component records: flags, glyph number, then arguments of 4 or 2
            // bytes and an optional scale of 2, 4 or 8. With flags 0x0023 the step is 4 + 4 = 8
            // bytes. Bit 0x0020 announces another record, and the test against b stops a chain
            // that would run past the glyph.
            const quint16 flags = U16(glyf, o);
            marcar(U16(glyf, o + 2));
            o += 4;
            o += (flags & 0x0001) ? 4 : 2;
            if (flags & 0x0008)
                o += 2;
            else if (flags & 0x0040)
                o += 4;
            else if (flags & 0x0080)
                o += 8;
            if (!(flags & 0x0020) || o >= b)
                break;
        }
    }

    QByteArray novoGlyf;
    QByteArray novaLoca;
    // A dropped glyph still gets a loca entry, equal to the next one and so of length zero. That
    // keeps the glyph numbers, on which hmtx, the composites and the codes already written in the
    // page streams depend.
    for (int g = 0; g < glifos; ++g) {
        PorU32(novaLoca, static_cast<quint32>(novoGlyf.size()));
        if (!manter.testBit(g))
            continue;
        const quint32 a = inicio(g), b = inicio(g + 1);
        if (b > a && b <= static_cast<quint32>(glyf.size()))
            novoGlyf += glyf.mid(a, b - a);
        while (novoGlyf.size() % 4)
            novoGlyf += '\0';
    }
    // loca has one entry more than there are glyphs; the last one gives the end of the last glyph.
    PorU32(novaLoca, static_cast<quint32>(novoGlyf.size()));
    head[8] = head[9] = head[10] = head[11] = 0; // checkSumAdjustment
    // novaLoca is written with 32-bit offsets whatever the source used, so the format field in
    // head must change with it.
    head[50] = 0;
    head[51] = 1; // long offsets

    QMap<QByteArray, QByteArray> tabelas; // sorted by tag
    tabelas.insert("glyf", novoGlyf);
    tabelas.insert("head", head);
    tabelas.insert("hhea", hhea);
    tabelas.insert("hmtx", hmtx);
    tabelas.insert("loca", novaLoca);
    tabelas.insert("maxp", maxp);
    // Glyphs are copied with their hinting instructions, which may rely on these tables; a font
    // without hinting may lack them.
    for (const char* opcional : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = raw.fontTable(opcional);
        if (!t.isEmpty())
            tabelas.insert(opcional, t);
    }
    const int n = static_cast<int>(tabelas.size());
    // The table directory header wants the largest power of two not above the table count, and its
    // exponent. With 9 tables: potencia 8, expoente 3, and the fields 128, 3 and 144 - 128 = 16.
    int potencia = 1, expoente = 0;
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++expoente;
    }
    QByteArray sfnt;
    PorU32(sfnt, 0x00010000);
    PorU16(sfnt, static_cast<quint16>(n));
    PorU16(sfnt, static_cast<quint16>(potencia * 16));
    PorU16(sfnt, static_cast<quint16>(expoente));
    PorU16(sfnt, static_cast<quint16>(n * 16 - potencia * 16));
    // Offsets count from the start of the font: 12 bytes of header and 16 for each directory
    // entry, so with 9 tables the first one starts at byte 156.
    quint32 deslocamento = 12 + 16 * n;
    QByteArray corpo;
    for (auto it = tabelas.cbegin(); it != tabelas.cend(); ++it) {
        sfnt += it.key();
        PorU32(sfnt, SomaTabela(it.value()));
        PorU32(sfnt, deslocamento + static_cast<quint32>(corpo.size()));
        // The length is the real one; the padding to 4 bytes goes into the body only, to keep the
        // next table aligned.
        PorU32(sfnt, static_cast<quint32>(it.value().size()));
        corpo += it.value();
        while (corpo.size() % 4)
            corpo += '\0';
    }
    return sfnt + corpo;
}

// --- the file ----------------------------------------------------------------
struct Face {
    QRawFont raw;
    QByteArray nome;
    // Object numbers, reserved before the first page because the pages are written before the
    // face.
    int idType0 = 0, idCid = 0, idDescritor = 0, idArquivo = 0, idUnicode = 0;
    // One bit for each glyph of the font, set while the pages are written and read by
    // EscreverFace.
    QBitArray usados;
    // Glyph number to the UTF-16 unit it printed, for copying and searching text; the first use of
    // a glyph decides.
    QHash<quint32, char16_t> unicode;
    // Set by the first text in this face. Unused faces are not written, and their reserved numbers
    // become free entries in the cross-reference table.
    bool usada = false;
};

// Writes numbered PDF objects and remembers where each begins. It counts bytes itself instead of
// asking the device, so the device need not be seekable, but everything must go through Escrever.
// Novo hands out a number ahead of the object, which lets objects refer to ones written later.
class Escritor
{
public:
    // Entry 0 is the head of the free list that a cross-reference table starts with. It also makes
    // an object's number its index in FOffsets.
    explicit Escritor(QIODevice& saida) : FSaida(saida) { FOffsets.append(0); }

    int Novo()
    {
        FOffsets.append(0);
        return static_cast<int>(FOffsets.size() - 1);
    }

    void Escrever(const QByteArray& b)
    {
        // A short write throws, because going on would leave FPosicao and every later offset
        // wrong.
        if (FSaida.write(b) != b.size())
            throw ErroSistema(FSaida.errorString());
        FPosicao += b.size();
    }

    void Objeto(int id, const QByteArray& conteudo)
    {
        FOffsets[id] = FPosicao;
        Escrever(QByteArray::number(id) + " 0 obj\n" + conteudo + "\nendobj\n");
    }

    void Fluxo(int id, const QByteArray& dicionario, const QByteArray& dados, bool comprimir)
    {
        // Compressed before the header is written, since /Length must give the number of bytes
        // that follow, not the original size.
        const QByteArray d = comprimir ? Comprimir(dados) : dados;
        FOffsets[id] = FPosicao;
        Escrever(QByteArray::number(id) + " 0 obj\n<< " + dicionario + (comprimir ? " /Filter /FlateDecode" : "")
                 + " /Length " + QByteArray::number(d.size()) + " >>\nstream\n");
        Escrever(d);
        Escrever("\nendstream\nendobj\n");
    }

    void Concluir(int raiz, int info)
    {
        const qint64 xref = FPosicao;
        QByteArray x = "xref\n0 " + QByteArray::number(FOffsets.size()) + "\n0000000000 65535 f \n";
        for (qsizetype i = 1; i < FOffsets.size(); ++i) {
            // Offset 0 marks a number that was reserved but not written; no object can begin
            // there, as the file header comes first. Such numbers are listed as free.
            if (FOffsets.at(i) == 0) {
                x += "0000000000 65535 f \n";
                continue;
            }
            // Readers find entries by position, so each must be exactly 20 bytes, the blank before
            // the line break included: offset 1234 gives "0000001234 00000 n ".
            x += QByteArray::number(FOffsets.at(i)).rightJustified(10, '0') + " 00000 n \n";
        }
        x += "trailer\n<< /Size " + QByteArray::number(FOffsets.size()) + " /Root " + QByteArray::number(raiz)
             + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        Escrever(x);
    }

private:
    QIODevice& FSaida;
    qint64 FPosicao = 0;
    QList<qint64> FOffsets;
};

// Hex digits need no escaping of parentheses or backslashes: "Aé" becomes <FEFF004100E9>.
QByteArray TextoPdf(const QString& texto)
{
    // UTF-16BE with its byte order mark, as a hex string.
    QByteArray b = "<FEFF";
    for (const QChar c : texto)
        Hex4(b, c.unicode());
    return b + '>';
}

// Keeps letters, digits and hyphens, as blanks and delimiters would end a PDF name. The tag of six
// capitals and a plus sign marks a subset, and its last letter tells the faces apart: "Segoe UI",
// "Semibold" at index 1 gives "AAAAAB+SegoeUI-Semibold".
QByteArray NomeFonte(const QRawFont& raw, int indice)
{
    QByteArray nome;
    for (const QChar c : raw.familyName() + QLatin1Char('-') + raw.styleName())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            nome += static_cast<char>(c.unicode());
    if (nome.isEmpty())
        nome = "Fonte";
    return QByteArray("AAAAA") + static_cast<char>('A' + indice) + '+' + nome;
}

// Four decimals instead of the two of Numero, which would give neighbouring shades the same value:
// 128 becomes 0.5020. The alpha channel is not used.
QByteArray Cor(QRgb c, const char* operador)
{
    const auto canal = [](int v) { return QByteArray::number(v / 255.0, 'f', 4); };
    return canal(qRed(c)) + ' ' + canal(qGreen(c)) + ' ' + canal(qBlue(c)) + ' ' + operador + '\n';
}

// Writes the five objects of a face. Call it after the last page, when usados and unicode are
// complete; a glyph marked later would be missing from the subset.
void EscreverFace(Escritor& e, Face& f)
{
    // /Length1 is the size of the font before compression; Fluxo adds the compressed size as
    // /Length.
    const QByteArray arquivo = SubconjuntoTrueType(f.raw, f.usados);
    e.Fluxo(f.idArquivo, "/Length1 " + QByteArray::number(arquivo.size()), arquivo, true);

    const QByteArray head = f.raw.fontTable("head");
    // PDF font measures are in thousandths of the em. Values from head are in font units, so with
    // 2048 units to the em 1024 becomes 500; the minimum of 1 avoids dividing by zero.
    const double unidades = std::max<double>(1, U16(head, 18));
    const auto escala = [&](qint16 v) { return Numero(v * 1000.0 / unidades); };
    // QRawFont measures in pixels at its own size, so these values are divided by that size: an
    // advance of 5.5 px at 11 px gives 500.
    const double tamanho = f.raw.pixelSize() > 0 ? f.raw.pixelSize() : 1;
    e.Objeto(f.idDescritor, "<< /Type /FontDescriptor /FontName /" + f.nome + " /Flags 32 /FontBBox [" + escala(S16(head, 36))
                                + ' ' + escala(S16(head, 38)) + ' ' + escala(S16(head, 40)) + ' ' + escala(S16(head, 42))
                                + "] /ItalicAngle 0 /Ascent " + Numero(f.raw.ascent() * 1000 / tamanho) + " /Descent "
                                + Numero(-f.raw.descent() * 1000 / tamanho) + " /CapHeight "
                                + Numero(f.raw.ascent() * 1000 / tamanho) + " /StemV 80 /FontFile2 "
                                + QByteArray::number(f.idArquivo) + " 0 R >>");

    QList<quint32> glifos;
    for (int g = 0; g < f.usados.size(); ++g)
        if (f.usados.testBit(g))
            glifos.append(static_cast<quint32>(g));
    QByteArray larguras = "[";
    for (quint32 g : glifos) {
        QPointF a;
        // Design metrics give advances that are not rounded for the screen, so the widths hold at
        // any zoom of the PDF.
        f.raw.advancesForGlyphIndexes(&g, &a, 1, QRawFont::UseDesignMetrics);
        larguras += QByteArray::number(g) + " [" + Numero(a.x() * 1000 / tamanho) + "] ";
    }
    larguras += ']';
    e.Objeto(f.idCid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + f.nome
                          + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                          + QByteArray::number(f.idDescritor) + " 0 R /DW 1000 /W " + larguras
                          + " /CIDToGIDMap /Identity >>");

    // The page streams hold glyph numbers, not characters; this map lets a reader copy and search
    // the text.
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QList<quint32> mapeados;
    for (quint32 g : glifos)
        if (f.unicode.contains(g))
            mapeados.append(g);
    // A bfchar block may hold at most 100 entries, so 250 glyphs go out as 100, 100 and 50.
    for (qsizetype i = 0; i < mapeados.size(); i += 100) {
        const qsizetype fim = std::min(mapeados.size(), i + 100);
        cmap += QByteArray::number(fim - i) + " beginbfchar\n";
        for (qsizetype k = i; k < fim; ++k) {
            cmap += '<';
            Hex4(cmap, mapeados.at(k));
            cmap += "> <";
            Hex4(cmap, f.unicode.value(mapeados.at(k)));
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    e.Fluxo(f.idUnicode, QByteArray(), cmap, true);

    e.Objeto(f.idType0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + f.nome + " /Encoding /Identity-H /DescendantFonts ["
                            + QByteArray::number(f.idCid) + " 0 R] /ToUnicode " + QByteArray::number(f.idUnicode)
                            + " 0 R >>");
}

} // namespace

// False is returned only from the font check, before the first byte. A failed write throws instead
// and may leave part of a file in the device.
bool EscreverPdf(const FontePaginas& fonte, QIODevice& saida)
{
    // The faces of the report fonts (sizes share a face).
    constexpr int tipos = static_cast<int>(FonteItem::Quantidade);
    std::array<int, tipos> faceDe{};
    std::array<QByteArray, tipos> tamanhoDe;
    QList<Face> faces;
    for (int k = 0; k < tipos; ++k) {
        const QRawFont& raw = FonteCruaRelatorio(static_cast<FonteItem>(k));
        if (!raw.isValid() || raw.fontTable("glyf").isEmpty() || raw.fontTable("loca").isEmpty())
            return false;
        // Family and style decide the face, so kinds that differ only in size share one embedded
        // subset and one set of used glyphs.
        const QString chave = raw.familyName() + QLatin1Char('|') + raw.styleName();
        int indice = -1;
        for (int i = 0; i < faces.size(); ++i)
            if (faces.at(i).raw.familyName() + QLatin1Char('|') + faces.at(i).raw.styleName() == chave)
                indice = i;
        if (indice < 0) {
            Face f;
            f.raw = raw;
            f.nome = NomeFonte(raw, static_cast<int>(faces.size()));
            const QByteArray maxp = raw.fontTable("maxp");
            f.usados = QBitArray(U16(maxp, 4));
            faces.append(f);
            indice = static_cast<int>(faces.size() - 1);
        }
        faceDe[k] = indice;
        tamanhoDe[k] = Numero(FonteRelatorio(static_cast<FonteItem>(k)).pixelSize());
    }

    Escritor e(saida);
    // The pages point to the page tree and the resources, which can be written only when all pages
    // are known, so their numbers are taken now.
    const int idCatalogo = e.Novo();
    const int idPaginas = e.Novo();
    const int idRecursos = e.Novo();
    const int idInfo = e.Novo();
    for (Face& f : faces) {
        f.idType0 = e.Novo();
        f.idCid = e.Novo();
        f.idDescritor = e.Novo();
        f.idArquivo = e.Novo();
        f.idUnicode = e.Novo();
    }
    // The second line is a comment with four bytes above 127, the usual sign to transfer programs
    // that the file is binary.
    e.Escrever("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");

    const double largura = fonte.folha.tamanho.width() * PontosPorPixel;
    const double altura = fonte.folha.tamanho.height() * PontosPorPixel;
    const QByteArray caixa = "[0 0 " + Numero(largura) + ' ' + Numero(altura) + ']';
    QList<int> paginas;
    QHash<QRgb, QByteArray> coresFundo, coresTexto;
    TextoComposto t;
    QByteArray c;
    fonte.percorrer([&](const PaginaRelatorio& pagina) {
        // The matrix written next turns page pixels, with y growing downwards, into points with y
        // growing upwards: on a page 840 points high, y = 100 px lands at 840 - 75 = 765.
        c.clear();
        // Pixels at 96 dpi, from the top left corner.
        c += "0.75 0 0 -0.75 0 " + Numero(altura) + " cm\n";
        // Each content stream starts with a fresh graphics state, so the colour is tracked per
        // page; temCor makes the first item set its colour whatever its value.
        QRgb corAtual = 0;
        bool temCor = false;
        const auto usarCor = [&](QRgb cor) {
            if (temCor && cor == corAtual)
                return;
            auto it = coresFundo.constFind(cor);
            if (it == coresFundo.cend())
                it = coresFundo.insert(cor, Cor(cor, "rg"));
            c += it.value();
            corAtual = cor;
            temCor = true;
        };
        for (const ItemPagina& i : pagina.itens) {
            // Rectangles and rules are both drawn as filled rectangles, the height of a rule being
            // its thickness.
            if (i.tipo != ItemPagina::Texto) {
                usarCor(i.cor);
                Numero(c, i.ret.left());
                c += ' ';
                Numero(c, i.ret.top());
                c += ' ';
                Numero(c, i.ret.width());
                c += ' ';
                Numero(c, i.ret.height());
                c += " re f\n";
                continue;
            }
            if (i.texto.isEmpty() || !ComporTexto(i, t, true) || t.glifos.isEmpty())
                continue;
            const int k = static_cast<int>(i.fonte);
            Face& f = faces[faceDe[k]];
            f.usada = true;
            for (qsizetype g = 0; g < t.glifos.size(); ++g) {
                const quint32 glifo = t.glifos.at(g);
                if (glifo >= static_cast<quint32>(f.usados.size()) || f.usados.testBit(glifo))
                    continue;
                f.usados.setBit(glifo);
                // Glyph 0 stands for whatever character the font lacks, so it cannot be mapped
                // back to one.
                if (glifo == 0)
                    continue;
                // In a cut text the last glyph is the ellipsis, which is not in the item's text.
                // Other glyphs are mapped only where there is one per character, so that index g
                // means the same in both lists.
                if (t.reticencias && g == t.glifos.size() - 1)
                    f.unicode.insert(glifo, char16_t(0x2026));
                else if (t.umPorCaractere && g < i.texto.size())
                    f.unicode.insert(glifo, i.texto.at(g).unicode());
            }
            usarCor(i.cor);
            // The page matrix turned y downwards, which would print letters upside down; the -1 in
            // the text matrix turns them upright again.
            c += "BT /F";
            c += QByteArray::number(faceDe[k]);
            c += ' ';
            c += tamanhoDe[k];
            c += " Tf 1 0 0 -1 ";
            Numero(c, t.origem.x());
            c += ' ';
            Numero(c, t.origem.y());
            c += " Tm <";
            for (quint32 g : std::as_const(t.glifos))
                Hex4(c, g);
            c += "> Tj ET\n";
        }
        const int idConteudo = e.Novo();
        const int idPagina = e.Novo();
        e.Fluxo(idConteudo, QByteArray(), c, true);
        e.Objeto(idPagina, "<< /Type /Page /Parent " + QByteArray::number(idPaginas) + " 0 R /MediaBox " + caixa
                               + " /Resources " + QByteArray::number(idRecursos) + " 0 R /Contents "
                               + QByteArray::number(idConteudo) + " 0 R >>");
        paginas.append(idPagina);
    });
    if (paginas.isEmpty()) {
        // Nothing to print: one blank page keeps the file valid.
        const int idConteudo = e.Novo();
        const int idPagina = e.Novo();
        e.Fluxo(idConteudo, QByteArray(), QByteArray(), false);
        e.Objeto(idPagina, "<< /Type /Page /Parent " + QByteArray::number(idPaginas) + " 0 R /MediaBox " + caixa
                               + " /Resources " + QByteArray::number(idRecursos) + " 0 R /Contents "
                               + QByteArray::number(idConteudo) + " 0 R >>");
        paginas.append(idPagina);
    }

    QByteArray recursos = "<< /ProcSet [/PDF /Text] /Font << ";
    // i is the number the pages used after /F, so unused faces are skipped without renumbering the
    // others.
    for (int i = 0; i < faces.size(); ++i) {
        if (!faces.at(i).usada)
            continue;
        EscreverFace(e, faces[i]);
        recursos += "/F" + QByteArray::number(i) + ' ' + QByteArray::number(faces.at(i).idType0) + " 0 R ";
    }
    recursos += ">> >>";
    e.Objeto(idRecursos, recursos);
    QByteArray filhos;
    for (int id : std::as_const(paginas))
        filhos += QByteArray::number(id) + " 0 R ";
    e.Objeto(idPaginas, "<< /Type /Pages /Kids [" + filhos + "] /Count " + QByteArray::number(paginas.size()) + " >>");
    e.Objeto(idCatalogo, "<< /Type /Catalog /Pages " + QByteArray::number(idPaginas) + " 0 R >>");
    e.Objeto(idInfo, "<< /Title " + TextoPdf(fonte.folha.titulo) + " /Creator " + TextoPdf(QStringLiteral("Lumiva Quirvel"))
                         + " /Producer " + TextoPdf(QStringLiteral("Lumiva Quirvel")) + " >>");
    // Must come last: it lists the offsets recorded for all the objects before it.
    e.Concluir(idCatalogo, idInfo);
    return true;
}

} // namespace SaidaRelatorio
