#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "core/ui/cabecalhotela.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/relatorio/relatorio.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// ---------------------------------------------------------------------------
// Pieces shared by the report screens (the filter screens below and the
// supplier card) and their report forms.
// ---------------------------------------------------------------------------

// The header band of a report screen (64 pixels high): the title (15
// points, bold) over the subtitle, white by the screen's style sheet; only
// the right margin differs between the screens. Their close button is
// BotaoFecharTexto.
FaixaCabecalho CabecalhoRelatorio(int margemDireita);
// The period filter: the pickers dtInicial and dtFinal ("dd/MM/yyyy", with a
// calendar, in Brazilian Portuguese) on the current month up to today.
void CriarPeriodo(QWidget* pai, QDateEdit*& dtInicial, QDateEdit*& dtFinal);
// The period check: an initial date after the final one is warned about
// ("A data inicial não pode ser maior que a data final.") and the initial
// date takes the focus.
bool PeriodoValido(QDateEdit* dtInicial, QDateEdit* dtFinal);
// Ctrl+R previews and Ctrl+P prints: runs emitir(imprimir) for either key
// and answers whether it was one of them.
bool AtalhoRelatorio(Qt::KeyboardModifiers modificadores, int tecla, const std::function<void(bool imprimir)>& emitir);

// The columns of a report form: a data field ...
ColunaRelatorio ColunaCampo(const char* nome, const QString& titulo, double x, double largura, const char* campo,
                            TipoValor tipo = TipoValor::Texto);
// ... a free text (a name, a history), cut with an ellipsis when it does
// not fit ...
ColunaRelatorio ColunaLivre(const char* nome, const QString& titulo, double x, double largura, const char* campo);
// ... a date field as "dd/mm/yyyy" ...
ColunaRelatorio ColunaData(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                           double largura, const char* campo);
// ... and an amount, "#,##0.00", right aligned.
ColunaRelatorio ColunaValor(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                            double largura, const char* campo);
// ... an amount that adds up in the group footers (label `subtotal`) ...
ColunaRelatorio ColunaSubtotal(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                               double largura, const char* campo, const char* subtotal);
// ... a debit or a credit, printed `zero` when it is zero ...
ColunaRelatorio ColunaMovimento(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                                double largura, const char* campo, const QString& zero);
// ... and the running balance (semibold): `inicial` plus each row's DEBITO
// minus its CREDITO, worked out anew at every generation.
ColunaRelatorio ColunaSaldoCorrente(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                                    double largura, const Dinheiro& inicial);
// One amount of the summary band, in the place of a column.
ItemResumo ItemResumoColuna(const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& valor,
                            bool grande = false);

// A summary band: its caption, a count line (named nomeQuantidade) and the
// amounts, each in the place of a column.
ResumoRelatorio ResumoContagem(const QString& titulo, const QString& quantidade, const QList<ItemResumo>& itens = {},
                               const QString& nomeQuantidade = QStringLiteral("lblTotal"));
ItemResumo ItemResumoValor(const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& valor);

// The filter screen of a newer report pair: filters, the matching rows in a
// grid with their totals, and the report. The result on screen is either
// current or stale: any filter change makes it stale ("Filtros alterados.
// Clique em Atualizar.") and a refresh (button, F5, Enter, or implicitly
// before a report) makes it current. The report buttons are enabled only
// while the result is current and holds rows. F5 refreshes, Ctrl+R previews,
// Ctrl+P prints, Esc closes; both report shortcuts act even while the
// buttons are disabled (the report then refreshes first). The company row
// is read once, when the screen is created, and every report emitted from
// the screen uses that snapshot.
//
// A report screen derives from it: its constructor builds its filters into
// LayoutFiltros(), its totals with AdicionarResumo(), its grid columns with
// DefinirColunasGrade(), connects its filters with LigarFiltro(), and ends
// with its first refresh. It implements the list and totals queries
// (CarregarConsulta) and the creation of its report form (CriarRelatorio).
class TFormFiltroRelatorio : public QDialog
{
    Q_OBJECT
public:
    ~TFormFiltroRelatorio() override;

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlFiltros = nullptr;
    QPushButton* btnAtualizar = nullptr; // default button
    QLabel* lblFiltroAjuda = nullptr;
    QFrame* pnlResumo = nullptr;
    QFrame* pnlLista = nullptr;
    QLabel* lblListaTitulo = nullptr;
    QLabel* lblListaResumo = nullptr;
    QTableView* grade = nullptr;          // named by the screen ("gridTitulos")
    QFrame* pnlAcoes = nullptr;
    QLabel* lblAcoesNota = nullptr;
    QPushButton* btnVisualizar = nullptr; // opens the preview
    QPushButton* btnImprimir = nullptr;   // prints without a preview (hidden)

    // The rows and totals on screen match the current filters.
    bool ConsultaAtual() const { return FConsultaAtual; }
    // The rows on screen (shared by the grid and the report).
    const DadosRelatorio& Dados() const { return FModeloGrade->Dados(); }
    ::ModeloGrade* ModeloGrade() const { return FModeloGrade; }

    // Runs the list and totals queries after the filter checks. A database
    // error is shown; the screen then holds no rows. Answers whether the
    // result is current afterwards.
    bool AtualizarConsulta();
    // Marks the result stale.
    void FiltroChange();
    // Previews (or prints) the report: refreshes first when stale, refuses
    // with MensagemSemDados() when there are no rows.
    void EmitirRelatorio(bool imprimir);

    // A field of the company snapshot, trimmed ("" for an unknown field or
    // without a company row).
    QString CampoEmpresa(const QString& campo) const;
    bool TemEmpresa() const { return FTemEmpresa; }
    // The four header lines from the snapshot, in the full form.
    CabecalhoEmpresa CabecalhoCompleto() const;

    static QString TextoFiltrosAlterados() { return QStringLiteral("Filtros alterados. Clique em Atualizar."); }

    // What each screen sets for the shared layout.
    struct Opcoes {
        QString nome;              // object name of the screen ("TFormRelPeriodoX")
        QString titulo;
        QString subtitulo;
        QString nomeGrade;         // "gridTitulos"
        QString tituloLista;       // "Títulos encontrados"
        QString notaAcoes;         // the note beside the report buttons
        QString textoVisualizar = QStringLiteral("Visualizar");
        QString textoAtualizar = QStringLiteral("Atualizar consulta");
        QString ajuda = QStringLiteral("F5 atualiza  |  Ctrl+R visualiza  |  Ctrl+P imprime  |  Esc fecha");
        QString semConexao = QStringLiteral("A conexão principal do sistema não está disponível.");
        // The company snapshot: a FIRST 1 query on EMPRESA.
        QString sqlEmpresa =
            QStringLiteral("SELECT FIRST 1 E.EMPRESA, E.ENDERECO, E.CIDADE, E.ESTADO, E.CNPJ, E.IESTADUAL FROM EMPRESA E");
        QSize tamanho = QSize(908, 636);
    };

protected:
    // Throws ErroSistema(opcoes.semConexao) when the connection module or its
    // connection is missing: the screen does not open.
    TFormFiltroRelatorio(const Opcoes& opcoes, QWidget* parent = nullptr);

    // Where the screen puts its filters (before the refresh button).
    QHBoxLayout* LayoutFiltros() const { return FLayoutFiltros; }
    // A total of the summary panel: a caption over its value label.
    void AdicionarResumo(const QString& legenda, QLabel* valor);
    void DefinirColunasGrade(const QList<ColunaGrade>& colunas);
    // Any change of these filters makes the result stale.
    void LigarFiltro(QDateEdit* filtro);
    void LigarFiltro(QComboBox* filtro);
    void LigarFiltro(QLineEdit* filtro);

    // The filter checks (with their warnings).
    virtual bool ValidarFiltros() { return true; }
    // The list query into dados (CarregarSql) and the totals query.
    virtual void CarregarConsulta(DadosRelatorio& dados) = 0;
    // Summary panel texts after a refresh or a filter change.
    virtual void AtualizarTotais() {}
    // The list status when the result is current ...
    virtual QString TextoListaResumo() const;
    // ... and when it is stale (TextoFiltrosAlterados()).
    virtual QString TextoListaDesatualizada() const { return TextoFiltrosAlterados(); }
    // The information shown when a report is asked for and there are no rows.
    virtual QString MensagemSemDados() const;
    // Creates and configures the report form.
    virtual std::unique_ptr<FormRelatorio> CriarRelatorio() = 0;
    // The first line of the error message of a failed report ("" for none).
    virtual QString PrimeiraLinhaErroRelatorio(bool /*imprimir*/) const { return QString(); }
    // Focus on showing.
    virtual QWidget* PrimeiroFiltro() const { return nullptr; }
    // A filter's own key rule; answers true to drop the key.
    virtual bool FiltrarTecla(QWidget* /*alvo*/, QKeyEvent* /*tecla*/) { return false; }

    void AtualizarResumo();

    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CarregarEmpresa(const QString& sql);
    // ValidarFiltros with any failure (a database error) shown: false.
    bool FiltrosValidos();

    bool FConsultaAtual = false;
    bool FAtualizando = false;
    ::ModeloGrade* FModeloGrade = nullptr;
    QHBoxLayout* FLayoutFiltros = nullptr;
    QHBoxLayout* FLayoutResumo = nullptr;
    QHash<QString, QString> FEmpresa;
    bool FTemEmpresa = false;
};
