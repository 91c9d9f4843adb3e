#pragma once
#include <QDate>
#include <QDialog>
#include <QWidget>

#include "core/relatorio/membrosrelatorio.h"
#include "core/relatorio/paginador.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The sheet shown in the preview: the current page at the current zoom,
// with the text found by the search marked.
class FolhaPrevia : public QWidget
{
    Q_OBJECT
public:
    FolhaPrevia(const DocumentoRelatorio& documento, QWidget* parent = nullptr);

    void Mostrar(int pagina, double zoom, const QRectF& realce);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    const DocumentoRelatorio& FDocumento;
    int FPagina = 0;
    double FZoom = 1;
    QRectF FRealce;
};

// The report preview: one page at a time, page navigation, zoom (page
// width, whole page or a percentage), text search, printing on a chosen
// printer and saving in the file types the report form offers. Shown
// maximised and zoomed to the page width.
class TFormPreviaRelatorio : public QDialog
{
    Q_OBJECT
public:
    // The document must outlive the window. membro gives the save types
    // (none without it).
    TFormPreviaRelatorio(const DocumentoRelatorio& documento, const MembroRelatorio* membro,
                         QWidget* parent = nullptr);

    QPushButton* btnPrimeira = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProxima = nullptr;
    QPushButton* btnUltima = nullptr;
    QLabel* lblPagina = nullptr;
    QComboBox* cbZoom = nullptr;
    QLineEdit* edLocalizar = nullptr;
    QPushButton* btnLocalizar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnFechar = nullptr;
    QScrollArea* areaPagina = nullptr;
    FolhaPrevia* folhaPrevia = nullptr;

    // The pages shown (tests read what a screen previewed).
    const DocumentoRelatorio& Documento() const { return FDocumento; }
    int PaginaAtual() const { return FPagina; } // 0-based
    int Paginas() const;
    void IrPara(int pagina);
    double Zoom() const { return FZoom; }

    // Finds the next text containing the search text (without regard to
    // case), after the last one found, going round once; shows its page.
    // Answers false (with a message) when there is none.
    bool Localizar(const QString& texto);
    // Page and item of the last text found (-1 when none).
    int PaginaAchada() const { return FAchadaPagina; }
    int ItemAchado() const { return FAchadoItem; }

    // Writes the report to a file of that type.
    void Salvar(TipoSalvar tipo, const QString& arquivo);

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizarZoom();
    void AtualizarPagina();
    void btnImprimirClick();
    void btnSalvarClick();

    const DocumentoRelatorio& FDocumento;
    const MembroRelatorio* FMembro;
    int FPagina = 0;
    double FZoom = 1;
    int FAchadaPagina = -1;
    int FAchadoItem = -1;
};

// A window's caption as a file name, without extension: its parts (split
// at "|") joined by " - ", slashes made dashes, the other characters a file
// name cannot hold on common systems left out, and the marks around a
// caption such as ".: ... :." dropped; empty when nothing of it is left.
QString NomeArquivoDeTitulo(const QString& titulo);
// The file name a report's save dialog proposes: the report's title as
// NomeArquivoDeTitulo gives it ("Relatório" when there is none) and the
// day's date, without extension.
QString NomeArquivoRelatorio(const QString& titulo, const QDate& data);

// The file a save writes and its type: a typed extension of one of the
// types offered (without regard to case) chooses that type, whatever type
// the dialog showed; a file without an extension, or with any other, keeps
// the type chosen in `tipo` and gets its extension ("x.pdf" is always a PDF,
// never RTF under a PDF's name).
QString ArquivoSalvar(const QString& arquivo, const QList<TipoSalvar>& tipos, TipoSalvar& tipo);

// "Imprimir": the printer, chosen by name among those installed (the
// default one first selected).
class TFormEscolherImpressora : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEscolherImpressora(QWidget* parent = nullptr);

    QComboBox* cbImpressora = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;

    QString Impressora() const;
};
