#pragma once
#include <QString>

#include "core/relatorio/membrosrelatorio.h"
#include "core/relatorio/paginador.h"
#include "core/relatorio/relatoriomodelo.h"
#include "core/relatorio/relatoriosaida.h"

class QWidget;

// A report form: the description of a printed report plus the data it
// prints, for one preview or one print. Each report form of the program
// derives from it, keeps what its Configurar receives, and describes its
// bands in Modelo(); paper, preview and save types come from its row of the
// report form table (MembrosRelatorio).
class FormRelatorio
{
public:
    explicit FormRelatorio(const QString& nome);
    virtual ~FormRelatorio();
    FormRelatorio(const FormRelatorio&) = delete;
    FormRelatorio& operator=(const FormRelatorio&) = delete;

    const QString& Nome() const { return FNome; }
    // The form's row of the table (nullptr for a form not listed there).
    const MembroRelatorio* Membro() const { return MembroRelatorioDe(FNome); }

    // The description of one generation. Each generation starts afresh
    // (alternation and subtotals), so a second one comes out like the first.
    virtual ModeloRelatorio Modelo() const = 0;
    // The rows printed; missing, closed or empty data print nothing.
    virtual const DadosRelatorio* Dados() const = 0;

    // Every page, kept (the preview, tests).
    DocumentoRelatorio Gerar() const;
    // Opens the preview modally; the user may print or save from it.
    void Visualizar(QWidget* pai = nullptr) const;
    // Prints without a preview, on the named printer (the default one when
    // empty). Throws ErroSistema.
    void Imprimir(const QString& impressora = QString()) const;
    // Prints on the default printer; when that fails (no printer, a queue
    // that is stopped, refuses or holds the job, a print system that does
    // not answer) says why, after primeiraLinha, and offers to print again,
    // to open the preview (the default, so the report is not lost) or to
    // leave it. Answers true when it printed.
    bool ImprimirOuVisualizar(QWidget* pai, const QString& primeiraLinha) const;
    // Writes a file of that type without keeping every page. Throws ErroSistema.
    void Salvar(TipoSalvar tipo, const QString& arquivo) const;

protected:
    // A description with the form's name and paper from the table.
    ModeloRelatorio ModeloBase() const;

private:
    QString FNome;
};
