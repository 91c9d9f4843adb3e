#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>
#include <functional>

#include "core/banco/linhaslidas.h"
#include "core/base/dinheiro.h"

class QSqlQuery;

// The description of a printed report: what a report form is made of
// (company header, title and filter lines, columns, groups with their
// header and footer, summary, page footer), over rows held in memory. The
// paginator (core/paginador.h) turns it into pages; every output (preview,
// printer, PDF, RTF, spreadsheet, text) is made from those pages.

// ---------------------------------------------------------------------------
// Company header: the four lines printed at the top of every page.
// ---------------------------------------------------------------------------
struct CabecalhoEmpresa {
    QString Empresa;      // line 1: name
    QString Endereco;     // line 2: address
    QString CidadeEstado; // line 3: city and state
    QString Documento;    // line 4: tax numbers

    QStringList Linhas() const { return {Empresa, Endereco, CidadeEstado, Documento}; }

    // The full form: every field trimmed; a blank name is "Empresa não
    // informada"; city and state joined by " - " when both are present, or
    // the one present alone; "CNPJ: " + CNPJ and "IE: " + IE, each only when
    // present, joined by "  |  " with the CNPJ first.
    static CabecalhoEmpresa Completo(const QString& empresa, const QString& endereco, const QString& cidade,
                                     const QString& estado, const QString& cnpj, const QString& ie);
    // The short form of the report forms that read the company row
    // themselves: name and address as stored, CIDADE + " - " + ESTADO
    // trimmed as a whole, "CNPJ: " + CNPJ always. Without a company row the
    // name is semLinha and the other lines are empty.
    static CabecalhoEmpresa Curto(bool haLinha, const QString& empresa, const QString& endereco,
                                  const QString& cidade, const QString& estado, const QString& cnpj,
                                  const QString& semLinha = QStringLiteral("Empresa nao informada"));
    // The variant of the short form used by the newer list reports: every
    // field trimmed, " - " and the state only when the state is present,
    // "CNPJ: " and the number only when the number is present.
    static CabecalhoEmpresa CurtoVariante(bool haLinha, const QString& empresa, const QString& endereco,
                                          const QString& cidade, const QString& estado, const QString& cnpj,
                                          const QString& semLinha = QStringLiteral("Empresa nao informada"));

    // The same forms read from the first EMPRESA row of a connection.
    // "SELECT FIRST 1 E.EMPRESA, E.ENDERECO, E.CIDADE, E.ESTADO, E.CNPJ, E.IESTADUAL FROM EMPRESA E"
    static CabecalhoEmpresa LerCompleto(QSqlDatabase db);
    // "SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ FROM EMPRESA"
    static CabecalhoEmpresa LerCurto(QSqlDatabase db, const QString& semLinha = QStringLiteral("Empresa nao informada"));
    static CabecalhoEmpresa LerCurtoVariante(QSqlDatabase db,
                                             const QString& semLinha = QStringLiteral("Empresa nao informada"));

    bool operator==(const CabecalhoEmpresa&) const = default;
};

// ---------------------------------------------------------------------------
// Rows of a report, held in memory: the rows the grids hold (core/banco/
// linhaslidas.h). The grid of a filter screen and its report share them, so
// the report fetches nothing again.
// ---------------------------------------------------------------------------
using DadosRelatorio = LinhasLidas;

// A named field of a row as money: 0 when the data are missing or closed,
// when the field is absent, or when the value is null.
Dinheiro ValorCampoMoeda(const DadosRelatorio* dados, int linha, const QString& campo);
// A named date field as "dd/mm/yyyy": "-" in the same cases, and for a value
// that is not a date.
QString TextoCampoData(const DadosRelatorio* dados, int linha, const QString& campo);

// One row as the band handlers see it.
struct LinhaRelatorio {
    const DadosRelatorio* dados = nullptr;
    int linha = -1;

    QVariant Valor(const QString& campo) const
    {
        return dados && dados->Aberto() ? dados->Valor(linha, campo) : QVariant();
    }
    QString Texto(const QString& campo) const;
    Dinheiro Moeda(const QString& campo) const { return ValorCampoMoeda(dados, linha, campo); }
    QString Data(const QString& campo) const { return TextoCampoData(dados, linha, campo); }
};

// ---------------------------------------------------------------------------
// The description of a report form.
// ---------------------------------------------------------------------------
enum class Alinhamento : quint8 { Esquerda, Direita, Centro };
// What a printed value is, so the spreadsheet gets numbers and dates.
enum class TipoValor : quint8 { Texto, Moeda, Inteiro, Data };

// The report's colours.
namespace CoresRelatorio {
constexpr QRgb Texto = 0xFF404040;
constexpr QRgb Secundario = 0xFF2A3D53;
constexpr QRgb Suave = 0xFF737373;
constexpr QRgb Escuro = 0xFF111827;     // dark bands and the title colour
constexpr QRgb Grupo = 0xFFEBEBEB;      // group header
constexpr QRgb Claro = 0xFFE1E1E1;      // light text on dark bands
constexpr QRgb Alternada = 0xFFFAFAFA;  // every other detail row
constexpr QRgb Branco = 0xFFFFFFFF;
constexpr QRgb Divisoria = 0xFFC8CCD2;  // thin rules
} // namespace CoresRelatorio

// A column: its caption in the column header and its label in the detail,
// at the same place. Positions and widths are pixels at 96 dpi, measured
// from the left margin; they are what the form asks for: the paginator
// widens a column whose values or caption do not fit, taking the room from
// the free texts, from columns wider than their content and from the unused
// width of the sheet, and wraps a caption that still does not fit.
struct ColunaRelatorio {
    QString nome;    // the detail label's name ("qrdTitulo", "lblValorItem")
    QString titulo;  // caption in the column header
    double x = 0;
    double largura = 0;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QString campo;   // data field
    TipoValor tipo = TipoValor::Texto;
    QString mascara; // number mask of Moeda and Inteiro ("#,##0.00" when empty for Moeda)
    bool destaque = false; // semibold, in the title colour
    // A free text (a name, a history): cut with an ellipsis when wider than
    // its column, which gives its room to the others. Every other value
    // (codes, dates, amounts, numbers) is printed whole: the layout widens
    // its column to the widest value.
    bool livre = false;
    // Printed whole over as many lines as it needs; the row grows.
    bool quebrar = false;
    // The line of the row it prints on: 0, or 1 for a line under the others
    // (without a caption; laid out where the form puts it).
    int linha = 0;
    // Moeda columns: add up in the group footers (label nomeSubtotal,
    // printed with mascaraSubtotal, or with the column's mask when empty).
    bool somar = false;
    QString nomeSubtotal;
    QString mascaraSubtotal;
    // Computed labels, instead of the field.
    std::function<QString(const LinhaRelatorio&)> texto;
    std::function<Dinheiro(const LinhaRelatorio&)> moeda;
};

// A group on a field expression: a header band printed when the field's
// value changes (and repeated at the top of a new page), a footer band with
// the subtotals of the group's rows.
struct GrupoRelatorio {
    QString campo;                 // a new group begins when its value changes
    QString rotulo;                // caption before the value ("VENCIMENTO EM")
    QString nomeValor;             // the value label's name ("lblVencimentoGrupo")
    std::function<QString(const LinhaRelatorio&)> texto; // the value shown; the field's text when empty
    bool repetirNovaPagina = true;
    bool temRodape = true;
    QString rotuloRodape;          // "Subtotal do vencimento"
};

// One amount of the summary band: a caption over its value, in the place of
// a column.
struct ItemResumo {
    QString rotulo;  // "VALOR DOS TÍTULOS"
    QString nome;    // "lblResumoValor"
    QString coluna;  // the column whose place it takes
    Dinheiro valor;  // printed with mascara unless texto is given
    QString mascara = QStringLiteral("#,##0.00");
    QString texto;
    bool grande = false;     // the large figure (23 px)
    bool somarColuna = false; // the engine adds the column up instead of valor
};

// An amount of the summary band with its caption and label name.
ItemResumo ItemDoResumo(const QString& rotulo, const char* nome, const Dinheiro& valor,
                        const QString& mascara = QStringLiteral("#,##0.00"));

struct ResumoRelatorio {
    bool mostrar = false;
    QString titulo;          // "RESUMO DOS TÍTULOS"
    QString nomeQuantidade;  // "lblQuantidadeGeral"
    QString quantidade;      // "3 título(s) apresentado(s)"
    QList<ItemResumo> itens;
};

struct ModeloRelatorio {
    QString nome;            // the report form ("TFormRelPPerQui")
    bool paisagem = false;   // A4 landscape, else A4 portrait
    double margemMm = 12;

    bool mostrarEmpresa = true;
    CabecalhoEmpresa empresa;
    QString titulo;          // right column, title colour; "\n" starts a new line
    QString nomeTitulo = QStringLiteral("lblTituloRelatorio");
    QStringList filtros;     // lines under the title
    QStringList nomesFiltros; // their label names, in order
    bool mostrarEmitidoEm = true;
    QDateTime emitidoEm;     // Relogio::Agora() when not set

    QList<ColunaRelatorio> colunas;
    QList<GrupoRelatorio> grupos; // outermost first
    bool linhasAlternadas = true;
    bool imprimirVazio = false; // without rows: still the header and the summary (else nothing)

    ResumoRelatorio resumo;
    QString rodape;          // left text of the page footer
};
