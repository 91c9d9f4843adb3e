#pragma once
#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QTableView>
#include <QVariantMap>

#include "core/ui/modelograde.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

// The grid of a lookup: a read-only table that tells, after it handled
// them, of every key press and mouse click, and of double clicks.
class GradeBusca : public QTableView
{
    Q_OBJECT
public:
    explicit GradeBusca(QWidget* parent = nullptr);

Q_SIGNALS:
    void TeclaOuClique();
    void DuploClique();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// The SQL of one search: program words only; user text goes in parametros
// (":NOME" in the text, "NOME" in the map).
struct ConsultaBusca {
    QString sql;
    QVariantMap parametros;
};

// What a lookup is: captions, size, look, columns, limit and timer, keys and
// the rule for its result. The SQL itself comes from MontarConsulta.
struct DescricaoBusca {
    QString nomeClasse;            // objectName of the window
    QString titulo;                // window title and header
    QString subtitulo;             // header's second line (may be empty)
    QSize tamanho;                 // designed size
    QSize minimo;                  // minimum size (invalid: none)
    QSize maximo;                  // limit applied before the work area (invalid: none)
    bool semBorda = true;          // borderless with its own header close button
    bool redimensionavel = false;  // an ordinary resizable window that can be maximised
    bool centrarNaPrincipal = false; // centred on the main window instead of the screen

    enum class Cores { Tema, CoresJanela };
    Cores cores = Cores::Tema;     // theme colours or the main window's colour texts
    bool arredondar = true;        // ArredondarForm on showing (Tema)
    bool corCard = false;          // the inner card in CorCard (CoresJanela)
    int arredondarJanela = 0;      // ArredondarJanela size of window and card (CoresJanela); 0 none

    QString dicaPesquisa;          // placeholder of the search edit
    QString rotuloPesquisa;        // caption over the search edit (may be empty)
    bool maiusculas = true;        // the search edit keeps upper case
    QList<ColunaGrade> colunas;
    QString campoCodigo = QStringLiteral("CODIGO"); // the field handed back; a row without it is not accepted
    int limite = 0;                // rows at most (FIRST n); 0 none
    int intervaloMs = 350;         // debounce; 0 no timer
    bool pesquisarAoCriar = true;  // else when shown
    QString textoPesquisando;      // summary while a search is pending (may be empty)

    bool botaoAtualizar = false;   // "Atualizar pesquisa"
    QString textoAtualizar;
    bool botoesRodape = true;      // "Cancelar" and the select button
    QString textoSelecionar = QStringLiteral("Selecionar");
    bool selecionarPadrao = false; // the select button is the default button
    bool linhaSelecionado = false; // the footer's "ITEM SELECIONADO" line
    QString textoTeclas;           // key hint in the footer (may be empty)

    // Keys (the window sees them before its controls).
    bool teclaEsc = true;
    bool teclaF5 = true;
    bool teclaCtrlEnter = true;
    bool teclaCtrlF = false;
    enum class Enter {
        Pesquisa,         // edit: search, then grid; grid: select
        Seleciona,        // edit and grid: select the highlighted row
        ProximoControle,  // Enter moves to the next control
    };
    Enter enter = Enter::Pesquisa;
    bool enterPesquisaSoPendente = false; // the edit's Enter searches only when a search is pending
    bool enterGradeSoComLinhas = true;    // the edit's Enter moves to the grid only when rows exist

    bool resumoSegueLinha = false; // the summary is refreshed on each move in the grid
    QString avisoSemLinhas;        // information box when selecting with no rows; empty: silent
    // The result left when the window closes without a choice:
    enum class SemEscolha { Limpar, Zero, Nada };
    SemEscolha semEscolha = SemEscolha::Limpar;
    QString erroConexao = QStringLiteral("A conexão principal do sistema não está disponível.");
};

// The lookup dialog: a modal list with a debounced incremental search that
// hands the chosen code back in CodigoSelecionado (and, for the product
// lookup, ItemSelecionado). Each lookup describes itself and builds its SQL;
// everything else is here.
class DialogoBusca : public QDialog
{
    Q_OBJECT
public:
    DialogoBusca(const DescricaoBusca& descricao, QWidget* parent);
    ~DialogoBusca() override;

    const DescricaoBusca& Descricao() const { return FDesc; }
    ModeloGrade* Modelo() const { return dsItens; }
    // Current row of the grid, -1 with none.
    int LinhaAtual() const;
    // A field of the current row, trimmed.
    QString TextoAtual(const QString& campo) const;
    bool Selecionado() const { return FSelecionado; }

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QToolButton* btnFechar = nullptr;
    QFrame* pnlCorpo = nullptr;
    QFrame* pnlCard = nullptr;
    QFrame* pnlFiltro = nullptr;
    QLineEdit* edPesquisa = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QFrame* pnlLista = nullptr;
    GradeBusca* gridItens = nullptr;
    QLabel* lblResumo = nullptr;
    QFrame* pnlRodape = nullptr;
    QLabel* lblSelecionado = nullptr;
    QLabel* lblTeclas = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QTimer* tmrPesquisa = nullptr;
    ModeloGrade* dsItens = nullptr;

public Q_SLOTS:
    // Runs the search now. A database failure goes to the error box, the
    // list is left empty and the summary as it was; answers false then.
    bool Pesquisar();

    void edPesquisaChange();
    void tmrPesquisaTimer();
    void btnAtualizarClick();
    void btnSelecionarClick();
    void btnCancelarClick();
    void btnFecharClick();
    void gridItensDblClick();
    void dsItensDataChange();

protected:
    // The SQL for a trimmed search text (empty: no filter).
    virtual ConsultaBusca MontarConsulta(const QString& texto) const = 0;
    // The summary line for the rows now listed.
    virtual QString TextoResumo() const { return QString(); }
    // After a search filled the list (column visibility and the like).
    virtual void AposPesquisar() {}
    // Writes the choice of a non-empty code.
    virtual void GravarEscolha(const QString& codigo);
    // Writes what closing without a choice leaves.
    virtual void GravarSemEscolha();
    // The edit's text changed (default: restart the debounce).
    virtual void TextoAlterado();

    void AtualizarResumoBusca();
    virtual void AtualizarSelecionado();
    void SelecionarItem();
    void CancelarSelecao();
    void CentralizarNaTela();
    // Binds to the connection; raises the member's text when it is missing.
    void VincularConsultas();
    // The window previews the keys of every control it holds; call again
    // after adding controls.
    void InstalarTeclas();
    // Layout where a member puts extra controls of its filter card.
    QVBoxLayout* LayoutFiltro() const { return FLayoutFiltro; }
    QVBoxLayout* LayoutRodape() const { return FLayoutRodape; }

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

    bool FSelecionado = false;
    bool FCarregando = false;

private:
    bool TratarTecla(QObject* o, QKeyEvent* k);
    void AplicarCores();

    DescricaoBusca FDesc;
    QVBoxLayout* FLayoutFiltro = nullptr;
    QVBoxLayout* FLayoutRodape = nullptr;
    bool FMostrado = false;
};
