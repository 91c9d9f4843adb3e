/*
 * Holds the fixed table of report forms and answers which formats each can be saved in. The table
 * is built at first use by joining two lists on the form name: Montar gives the properties,
 * ArgumentosConfigurar the argument names. MembroRelatorioDe then finds a row, and the row's
 * SalvarPadrao and TiposSalvar turn its format set into a default and an ordered list. The last
 * three functions translate a single format into its name, extension and file dialog filter. A new
 * form needs its row in Montar, and an entry in the other list if it takes arguments.
 */
#include "core/relatorio/membrosrelatorio.h"

#include <QHash>

namespace {

using T = TipoMembro;
using C = FormaCabecalho;

// Format sets for the table rows, combined as bits. SemPdf, for instance, joins RTF, spreadsheet
// and text, so a row using it cannot have PDF as its default even if it asked for it.
constexpr unsigned Todos = SalvarTodos;
constexpr unsigned SemPdf = SalvarRtf | SalvarPlanilha | SalvarTexto;
constexpr unsigned SoTexto = SalvarTexto;
constexpr unsigned Nada = SalvarNenhum;

// Builds one row from positional values. The two flags stand side by side, pdfPadrao before
// paisagem, and swapping them still compiles. The texts are read as UTF-8 because some notes carry
// accents. The argument list stays empty here and is filled in by MembrosRelatorio.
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

// The rows, grouped by what the opening screen hands to the form. Form names must be unique
// regardless of case, because the lookup stops at the first match. A form opened by more than one
// screen lists them in one string separated by "; ", as TFormRelRPerQui does.
QList<MembroRelatorio> Montar()
{
    constexpr bool PDF = true, L = true, nao = false;
    return {
        // The open query, the four header texts, the filter texts and the totals.
        M("TFormRelPPerQui", "TFormRelPeriodoX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelPEmiQui", "TFormRelEmiX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
        M("TFormRelRPCli", "TFormRelPorCliX", T::ConsultaCabecalhoTotais, C::Completo, Todos, nao, L),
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
        M("TFormComissaoQui", "TFormComissao", T::ConsultaFiltros, C::Curto, Todos, PDF, L),
        M("TFormVenDiaQui", "TFormVenDia", T::ConsultaFiltros, C::Curto, Todos, nao, nao),
        M("TFormImpRet", "TFormRetornam", T::ConsultaFiltros, C::Curto, Todos, PDF, nao),
        // Only keys; the report form runs its own queries.
        M("TFormDespQui", "TFormRelDesp", T::Chaves, C::Curto, Todos, PDF, nao),
        M("TFormImpRec", "TFormDebCreFunc", T::Chaves, C::LidoPeloRelatorio, Todos, nao, nao, "recibo de um movimento"),
        M("TFormReImpCupom", "TFormContChe", T::Chaves, C::LidoPeloRelatorio, Nada, nao, nao, "cupom da venda"),
        // The older kind, bound to a dataset of its filter screen.
        M("TFormRelRPerQui", "TFormRelPeriodo; TFormRelPorCli", T::Antigo, C::SomenteNome, SemPdf, nao, nao),
        M("TFormApuQui", "TFormApura", T::Antigo, C::TabelaEmpresa, SoTexto, nao, nao),
        M("TFormFecMesQui2", "TFormFecMes", T::Antigo, C::LidoPeloRelatorio, Todos, PDF, L),
        M("TFormMinQui", "TFormEstMin", T::Antigo, C::TabelaEmpresa, SemPdf, nao, nao),
        M("TFormImpCheque", "TFormContChe", T::Antigo, C::TabelaEmpresa, Nada, nao, nao),
        M("TFormEtiqSimpQui", "TFormEtiqsimples", T::Antigo, C::Nenhum, Nada, PDF, nao, "folha de etiquetas"),
        M("TFormHisEtiQui", "TFormHistEtiq", T::Antigo, C::Nenhum, Nada, nao, nao, "etiquetas de endereço"),
        M("TFormHisEtiQui2", "TFormMalaDir", T::Antigo, C::Nenhum, Nada, nao, nao, "etiquetas de endereço"),
    };
}

// The Configurar arguments of each form, in declared order.
QHash<QString, QStringList> ArgumentosConfigurar()
{
    // The keys must be spelled exactly as in Montar, since this lookup is case-sensitive, unlike
    // MembroRelatorioDe. The position of each name counts: TFormAnivQui takes AClientes first,
    // then AMes. An empty entry has the same effect as no entry.
    return {
        {"TFormRelPPerQui", {"ATitulos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal", "AFornecedor", "ASituacao", "AQuantidade", "ATotalValor", "ATotalJuros", "ATotalGeral"}},
        {"TFormRelPEmiQui", {"ATitulos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal", "AFornecedor", "ASituacao", "AQuantidade", "ATotalValor", "ATotalJuros", "ATotalGeral"}},
        {"TFormRelRPCli", {"ATitulos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal", "AFornecedor", "ASituacao", "AQuantidade", "ATotalValor", "ATotalJuros", "ATotalGeral"}},
        {"TFormRelPBaiQui", {"ATitulos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal", "ATipoBaixa", "AQuantidade", "ATotalValor", "ATotalJuros", "ATotalPago"}},
        {"TFormRelPagQui", {"ATitulos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal", "ABaseData", "ACampoAgrupamento", "AVendedor", "ASituacao", "AForma", "AQuantidade", "ATotalValor", "ATotalJuros", "ATotalGeral"}},
        {"TFormRelRBaiQui", {"AClientes", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "AQuantidade", "ATotalDebitos", "ATotalCreditos", "ASaldoDevedor"}},
        {"TFormRelREmiQui", {"AMovimentos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "AClienteCodigo", "AClienteNome", "AQuantidade", "ATotalDebitos", "ATotalCreditos", "ASaldoFinal"}},
        {"TFormFicPQui", {"AMovimentos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ACodigoFornecedor", "AFornecedor", "ADataInicial", "ADataFinal", "ASaldoInicial", "ATotalDebitos", "ATotalCreditos", "ASaldoFinal"}},
        {"TFormValeFicQui", {"AMovimentos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ACodigoFuncionario", "AFuncionario", "ADataInicial", "ADataFinal", "ASaldoInicial", "ATotalDebitos", "ATotalCreditos", "ASaldoFinal"}},
        {"TFormEntQui", {"AMovimentos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal"}},
        {"TFormSaiQui", {"ASaidas", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ADataInicial", "ADataFinal", "AFiltroProduto"}},
        {"TFormFicQui", {"AMov", "AEmpresa", "AEndereco", "ACidade", "ADocumento", "AProduto", "ACodigo", "AInicio", "AFim", "ASaldoInicial", "AEntradas", "ASaidas"}},
        {"TFormRapQui", {"AProdutos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "ATipoValor", "AFiltroGrupo"}},
        {"TFormLGeral", {"AProdutos", "AEmpresa", "AEndereco", "ACidadeEstado", "ADocumento", "AFiltroGrupo", "AQuantidade", "AEstoque", "AValor"}},
        {"TFormListCliQui", {"AClientes", "AOrdem"}},
        {"TFormListNewForQui", {"AClientes", "AOrdem"}},
        {"TFormFicCliQui", {"AItens", "ACliente", "ATipoRelatorio", "ACaixaInicial", "ACaixaFinal", "AProduto", "ATotal"}},
        {"TFormVisHistQui", {"AHistorico", "ADataInicial", "ADataFinal"}},
        {"TFormAnivQui", {"AClientes", "AMes"}},
        {"TFormVenQui", {"AProdutos", "AFiltroGrupo"}},
        {"TFormComissaoQui", {"AServicos", "AVendedor", "ACaixaInicial", "ACaixaFinal", "APagamento", "AUsarComissaoServico", "APercentual", "ATaxaCartao", "AVales", "AAluguel"}},
        {"TFormVenDiaQui", {"AFaturas", "ACaixa"}},
        {"TFormImpRet", {"ARetornos", "ADataInicial", "ADataLimite"}},
        {"TFormDespQui", {"ACaixaInicial", "ACaixaFinal"}},
        {"TFormImpRec", {"AMovimentoID", "ACodigoFuncionario", "AFuncionario", "AData", "AHistorico", "AValor", "ADebito"}},
        {"TFormReImpCupom", {"ACaixa", "ANota", "AData", "ACliente"}},
        {"TFormRelRPerQui", {}},
        {"TFormApuQui", {}},
        {"TFormFecMesQui2", {}},
        {"TFormMinQui", {}},
        {"TFormImpCheque", {}},
        {"TFormEtiqSimpQui", {}},
        {"TFormHisEtiQui", {}},
        {"TFormHisEtiQui2", {}},
    };
}

} // namespace

const QList<MembroRelatorio>& MembrosRelatorio()
{
    // Initialised once, on the first call, which C++ guarantees even when several threads arrive
    // together. After that the list is constant, so references and pointers into it stay good
    // until the program's static objects are destroyed.
    static const QList<MembroRelatorio> membros = [] {
        QList<MembroRelatorio> lista = Montar();
        const QHash<QString, QStringList> argumentos = ArgumentosConfigurar();
        // A form without an entry gets an empty list and no error, so a misspelled key shows up
        // only as missing arguments.
        for (MembroRelatorio& m : lista)
            m.argumentos = argumentos.value(m.formulario);
        return lista;
    }();
    return membros;
}

// Searches the rows in order, ignoring case. The result points into the shared table: the caller
// must not delete it and must handle null for an unknown name, as the label preview does with its
// own fallback row.
const MembroRelatorio* MembroRelatorioDe(const QString& formulario)
{
    for (const MembroRelatorio& m : MembrosRelatorio())
        if (m.formulario.compare(formulario, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

TipoSalvar MembroRelatorio::SalvarPadrao() const
{
    // The preference counts only when the row also offers PDF. TFormEtiqSimpQui asks for PDF, but
    // its set is Nada, so it falls through to SalvarNenhum.
    if (pdfPadrao && Oferece(SalvarPdf))
        return SalvarPdf;
    // PDF comes last here, so without the preference it is chosen only when nothing else is
    // offered. A SemPdf row gets RTF; a SoTexto row skips RTF and the spreadsheet and gets text.
    for (TipoSalvar t : {SalvarRtf, SalvarPlanilha, SalvarTexto, SalvarPdf})
        if (Oferece(t))
            return t;
    return SalvarNenhum;
}

// Puts the default format first and the remaining ones after it, without repeating it. A row that
// offers all four formats and does not prefer PDF gives RTF, PDF, spreadsheet, text; with the
// preference the order is PDF, RTF, spreadsheet, text.
QList<TipoSalvar> MembroRelatorio::TiposSalvar() const
{
    QList<TipoSalvar> r;
    const TipoSalvar padrao = SalvarPadrao();
    // A row that offers nothing has no default to put first, and the loop below adds nothing
    // either, so the caller receives an empty list.
    if (padrao != SalvarNenhum)
        r.append(padrao);
    for (TipoSalvar t : {SalvarPdf, SalvarRtf, SalvarPlanilha, SalvarTexto})
        if (Oferece(t) && t != padrao)
            r.append(t);
    return r;
}

// Expects a single format. SalvarNenhum or a combination of bits reaches the default branch and
// gives an empty string, as in the two functions below.
QString NomeTipoSalvar(TipoSalvar tipo)
{
    switch (tipo) {
    case SalvarPdf: return QStringLiteral("PDF");
    case SalvarRtf: return QStringLiteral("RTF");
    case SalvarPlanilha: return QStringLiteral("Planilha do Excel");
    case SalvarTexto: return QStringLiteral("Texto");
    default: return QString();
    }
}

// The extension comes without its dot, so whoever builds a file name has to add it.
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

// Qt file dialogs take a description followed by the pattern in parentheses. Each pattern must
// agree with ExtensaoTipoSalvar. A new format has to be added to all three switches and to the
// loops of SalvarPadrao and TiposSalvar; the default branches would otherwise answer with an empty
// string.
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
