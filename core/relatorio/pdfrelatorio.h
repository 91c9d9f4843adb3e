#pragma once

class QIODevice;
struct FontePaginas;

namespace SaidaRelatorio {

// Writes the pages as a PDF of our own: one text object per label (the
// glyphs of its font, placed by the font's own widths), the report fonts
// embedded as TrueType subsets, every page compressed. Much smaller and
// faster than painting through a PDF paint device, which positions every
// glyph on its own. Answers false, having written nothing, when a report
// font cannot be embedded (a font without TrueType outlines).
bool EscreverPdf(const FontePaginas& fonte, QIODevice& saida);

} // namespace SaidaRelatorio
