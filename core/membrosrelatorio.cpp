/*
 * Keeps a fixed table of the report forms: which screens open each one, how it gets its data and
 * header, and which formats it can be saved in. Montar writes the table through M,
 * MembrosRelatorio keeps the one built copy, and MembroRelatorioDe finds a row in it by form name.
 * From the format mask of a row, SalvarPadrao picks the default and TiposSalvar puts the offered
 * formats in order, starting with that default. The last three functions turn a single format into
 * its label, file extension and dialog filter.
 */
#include "core/membrosrelatorio.h"

namespace {

using T = TipoMembro;
using C = FormaCabecalho;

// The formats are bit flags, so a row states its whole offer as one mask; these short names keep
// the table rows readable.
constexpr unsigned Todos = SalvarTodos;
constexpr unsigned SemPdf = SalvarRtf | SalvarPlanilha | SalvarTexto;
constexpr unsigned SoTexto = SalvarTexto;
constexpr unsigned Nada = SalvarNenhum;

// The two bools stand side by side, so swapping pdfPadrao and paisagem in a row compiles without a
// warning. The texts pass through fromUtf8 because some hold accented letters.
MembroRelatorio M(const char* formulario, const char* abertoPor, TipoMembro tipo, FormaCabecalho cabecalho,
                  unsigned salvar, bool pdfPadrao, bool paisagem, const char* observacao = "")
{
    MembroRelatorio m;
    m.formulario = QString::fromUtf8(formulario);
    m.abertoPor = QString::fromUtf8(abertoPor);
    m.tipo = tipo;
    m.cabecalho = cabecalho;
    m.salvar = salvar;
    m.pdfPadrao = pdfPadrao;
    m.paisagem = paisagem;
    m.observacao = QString::fromUtf8(observacao);
    return m;
}

QList<MembroRelatorio> Montar()
{
    // Names for the two bool columns: PDF belongs in the sixth, L in the seventh, and nao is false
    // in either.
    constexpr bool PDF = true, L = true, nao = false;
    // A form opened by two screens names both in one text, parted by a semicolon, as TFormRelRPCli
    // does. Form names must stay unique even ignoring case, since the lookup stops at the first
    // match.
    return {
        // The open query, the four header texts, the filter texts and the totals.
        M("TFormRelPPerQui", "TFormRelPeriodoX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelPEmiQui", "TFormRelEmiX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelRPCli", "TFormRelPorCliX; TFormRelPorCli", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelPBaiQui", "TFormRelBaixaX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelPagQui", "TFormRelPag", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelRBaiQui", "TFormRelBaixa", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, nao),
        M("TFormRelREmiQui", "TFormRelEmi", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, nao),
        M("TFormFicPQui", "TFormFicMovX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, nao),
        M("TFormValeFicQui", "TFormValeFic", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, nao),
        M("TFormEntQui", "TFormEntrada", T::ConsultaCabecalhoTotais, C::Variante, Todos, nao, nao),
        M("TFormSaiQui", "TFormRelSai", T::ConsultaCabecalhoTotais, C::Variante, Todos, nao, nao),
        M("TFormFicQui", "TFormFicMov2", T::ConsultaCabecalhoTotais, C::Variante, Todos, nao, nao),
        M("TFormRapQui", "TFormImpRap", T::ConsultaCabecalhoTotais, C::Variante, Todos, nao, nao),
        M("TFormLGeral", "TFormListGeral", T::ConsultaCabecalhoTotais, C::Variante, Todos, nao, L),
        // The open query and filter values; the report form reads the company row.
        M("TFormListCliQui", "TFormRelCli", T::ConsultaFiltros, C::CompletoLido, Todos, PDF, nao),
        M("TFormListNewForQui", "TFormRelNewFor", T::ConsultaFiltros, C::CompletoLido, Todos, PDF, nao),
        M("TFormFicCliQui", "TFormFicCli", T::ConsultaFiltros, C::Curto, Todos, PDF, nao),
        M("TFormVisHistQui", "TFormVisHisto", T::ConsultaFiltros, C::CurtoVariante, Todos, PDF, nao),
        M("TFormAnivQui", "TFormAniv", T::ConsultaFiltros, C::CurtoVariante, Todos, PDF, nao),
        M("TFormVenQui", "TFormVenda", T::ConsultaFiltros, C::CurtoVariante, Todos, PDF, nao),
        M("TFormComissaoQui", "TFormComissao", T::ConsultaFiltros, C::Curto, Todos, PDF, nao),
        M("TFormVenDiaQui", "TFormVenDia", T::ConsultaFiltros, C::Curto, Todos, nao, nao),
        M("TFormImpRet", "TFormRetornam", T::ConsultaFiltros, C::Curto, Todos, PDF, nao),
        // Only keys; the report form runs its own queries.
        M("TFormDespQui", "TFormRelDesp", T::Chaves, C::Curto, Todos, PDF, nao),
        M("TFormImpRec", "TFormDebCreFunc", T::Chaves, C::LidoPeloRelatorio, Todos, nao, nao, "recibo de um movimento"),
        M("TFormReImpCupom", "TFormContChe", T::Chaves, C::LidoPeloRelatorio, Nada, nao, nao, "cupom da venda"),
        // The older kind, bound to a dataset of its filter screen.
        M("TFormRelRPerQui", "TFormRelPeriodo", T::Antigo, C::SomenteNome, SemPdf, nao, nao),
        M("TFormApuQui", "TFormApura", T::Antigo, C::TabelaEmpresa, SoTexto, nao, nao),
        M("TFormFecMesQui2", "TFormFecMes", T::Antigo, C::LidoPeloRelatorio, Todos, PDF, L),
        M("TFormMinQui", "TFormEstMin", T::Antigo, C::TabelaEmpresa, SemPdf, nao, nao),
        M("TFormImpCheque", "TFormContChe", T::Antigo, C::TabelaEmpresa, Nada, nao, nao),
        M("TFormEtiqSimpQui", "TFormEtiqsimples", T::Antigo, C::Nenhum, Nada, PDF, nao, "folha de etiquetas"),
        M("TFormHisEtiQui", "TFormHistEtiq", T::Antigo, C::Nenhum, Nada, nao, nao, "etiquetas de endereço"),
        M("TFormHisEtiQui2", "TFormMalaDir", T::Antigo, C::Nenhum, Nada, nao, nao, "etiquetas de endereço"),
    };
}

} // namespace

const QList<MembroRelatorio>& MembrosRelatorio()
{
    // Built on the first call and then kept until the program ends, so references and pointers to
    // its rows stay valid between calls.
    static const QList<MembroRelatorio> membros = Montar();
    return membros;
}

const MembroRelatorio* MembroRelatorioDe(const QString& formulario)
{
    // Iterating by reference matters: the address returned is that of the row in the static list,
    // not of a loop copy. The caller does not own it and must test for nullptr, the answer for an
    // unknown name.
    for (const MembroRelatorio& m : MembrosRelatorio())
        if (m.formulario.compare(formulario, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

TipoSalvar MembroRelatorio::SalvarPadrao() const
{
    // pdfPadrao alone is not enough, as the mask must offer PDF too: TFormEtiqSimpQui sets it with
    // the mask Nada and so does not get PDF here.
    if (pdfPadrao && Oferece(SalvarPdf))
        return SalvarPdf;
    // The order is the preference. A SemPdf row answers RTF and a SoTexto row answers text; PDF
    // comes last, so without pdfPadrao it wins only when nothing else is offered.
    for (TipoSalvar t : {SalvarRtf, SalvarPlanilha, SalvarTexto, SalvarPdf})
        if (Oferece(t))
            return t;
    return SalvarNenhum;
}

QList<TipoSalvar> MembroRelatorio::TiposSalvar() const
{
    QList<TipoSalvar> r;
    const TipoSalvar padrao = SalvarPadrao();
    // SalvarNenhum is not a format to choose, so a row that offers nothing yields an empty list.
    if (padrao != SalvarNenhum)
        r.append(padrao);
    // The default is skipped here because it already stands first. For a SemPdf row the result is
    // RTF, spreadsheet, text; for a row with all formats and no pdfPadrao it is RTF, PDF,
    // spreadsheet, text.
    for (TipoSalvar t : {SalvarPdf, SalvarRtf, SalvarPlanilha, SalvarTexto})
        if (Oferece(t) && t != padrao)
            r.append(t);
    return r;
}

QString NomeTipoSalvar(TipoSalvar tipo)
{
    // Compares the whole value, so it expects a single flag; SalvarNenhum or a combination of
    // flags gives an empty text.
    switch (tipo) {
    case SalvarPdf: return QStringLiteral("PDF");
    case SalvarRtf: return QStringLiteral("RTF");
    case SalvarPlanilha: return QStringLiteral("Planilha do Excel");
    case SalvarTexto: return QStringLiteral("Texto");
    default: return QString();
    }
}

// The extension comes without the dot, so whoever builds a file name must add it.
QString ExtensaoTipoSalvar(TipoSalvar tipo)
{
    switch (tipo) {
    case SalvarPdf: return QStringLiteral("pdf");
    case SalvarRtf: return QStringLiteral("rtf");
    case SalvarPlanilha: return QStringLiteral("xlsx");
    case SalvarTexto: return QStringLiteral("txt");
    default: return QString();
    }
}

// The pattern in parentheses is the syntax of Qt's file dialogs. Its extension must match the one
// from ExtensaoTipoSalvar, so change both together.
QString FiltroTipoSalvar(TipoSalvar tipo)
{
    switch (tipo) {
    case SalvarPdf: return QStringLiteral("Arquivo PDF (*.pdf)");
    case SalvarRtf: return QStringLiteral("Documento RTF (*.rtf)");
    case SalvarPlanilha: return QStringLiteral("Planilha do Excel (*.xlsx)");
    case SalvarTexto: return QStringLiteral("Arquivo de texto (*.txt)");
    default: return QString();
    }
}
