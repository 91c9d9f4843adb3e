#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Every report form of the program, in one table: which screen opens it,
// how it is configured, which company header it prints, on which paper, and
// which file types its preview saves (with the default type). A report form
// takes its paper and its save types from here; a new report form is added
// here, never described elsewhere.

// File types a preview can save.
enum TipoSalvar : unsigned {
    SalvarNenhum = 0,
    SalvarPdf = 1,
    SalvarRtf = 2,
    SalvarPlanilha = 4,
    SalvarTexto = 8,
    SalvarTodos = SalvarPdf | SalvarRtf | SalvarPlanilha | SalvarTexto,
};

// How the filter screen hands the report form its data.
enum class TipoMembro {
    ConsultaCabecalhoTotais, // the open query, the four header texts, the filter texts and the totals
    ConsultaFiltros,         // the open query and filter values; the form reads the company row
    Chaves,                  // only keys; the form runs its own queries
    Antigo,                  // no Configurar: bound to a dataset of its filter screen
};

// Which company header the form prints.
enum class FormaCabecalho {
    Completo,        // the full CabecalhoEmpresa
    Variante,        // the four header texts, the document line built by the screen
    CompletoLido,    // the full form, read by the report form
    Curto,           // the short form, read by the report form
    CurtoVariante,   // the variant of the short form, read by the report form
    LidoPeloRelatorio,
    SomenteNome,     // the company name only
    TabelaEmpresa,   // data labels on the shared company table
    Nenhum,          // label sheets
};

struct MembroRelatorio {
    QString formulario;  // the report form
    QString abertoPor;   // the filter screen(s) that open it, "; " between them
    TipoMembro tipo = TipoMembro::ConsultaCabecalhoTotais;
    FormaCabecalho cabecalho = FormaCabecalho::Completo;
    unsigned salvar = SalvarTodos; // TipoSalvar flags the preview offers
    bool pdfPadrao = false;        // the layout sets PDF as the default save type
    bool paisagem = false;         // A4 landscape; otherwise portrait
    QString observacao;
    // The arguments of its Configurar, in their declared order (none for the
    // older forms); a form's Configurar takes exactly these.
    QStringList argumentos;

    bool Oferece(TipoSalvar tipo) const { return (salvar & tipo) != 0; }
    // The preview's default save type: PDF where the layout sets it and the
    // form offers it; otherwise the first offered in the order of the
    // form's export filters (RTF, spreadsheet, text, PDF); SalvarNenhum
    // when it offers none.
    TipoSalvar SalvarPadrao() const;
    // The offered types, the default first.
    QList<TipoSalvar> TiposSalvar() const;
};

// The table, in its order.
const QList<MembroRelatorio>& MembrosRelatorio();
// A report form's row; nullptr for an unknown name.
const MembroRelatorio* MembroRelatorioDe(const QString& formulario);

// Names of the save types: "PDF", "RTF", "Planilha do Excel", "Texto".
QString NomeTipoSalvar(TipoSalvar tipo);
// File extension without the dot: "pdf", "rtf", "xlsx", "txt".
QString ExtensaoTipoSalvar(TipoSalvar tipo);
// File dialog filter: "Arquivo PDF (*.pdf)".
QString FiltroTipoSalvar(TipoSalvar tipo);
