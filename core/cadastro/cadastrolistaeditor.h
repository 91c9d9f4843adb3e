#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>

#include "core/dinheiro.h"
#include "core/cadastro/cadastroregras.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class QVBoxLayout;

// ---------------------------------------------------------------------------
// ModeloLista: rows of a SELECT read once into memory (the query is finished
// at once, so no snapshot stays open behind a grid) and shown read-only.
// ---------------------------------------------------------------------------
struct ColunaLista {
    QString campo;        // column of the query (upper case, as the SELECT names it)
    QString titulo;       // header text; empty = the column's name
    int largura = 80;     // width in pixels
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QString mascara;      // number mask ("#,##0.00", "000000"); empty = text
    // Own formatting of a value (wins over the mask); optional.
    std::function<QString(const QVariant&)> formatar;
};

class ModeloLista : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloLista(QObject* parent = nullptr);

    void DefinirColunas(const QList<ColunaLista>& colunas);
    const QList<ColunaLista>& Colunas() const { return FColunas; }

    // Reads every row of an executed query (the key taken from `campoId`),
    // finishes the query and resets the model once.
    void Carregar(QSqlQuery& consulta, const QString& campoId = QStringLiteral("ID"));
    void Limpar();

    int Linhas() const { return FIds.size(); }
    int IdDaLinha(int linha) const;            // 0 outside the rows
    int LinhaDoId(int id) const;               // -1 when absent
    QVariant Valor(int linha, const QString& campo) const;
    // The text shown in a cell.
    QString Texto(int linha, int coluna) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<ColunaLista> FColunas;
    QStringList FCampos;             // every column read, in the query's order
    QVector<int> FIds;
    QVector<QVector<QVariant>> FValores; // per row, the values of FColunas
};

// Applies the columns (titles are in the model) and the read-only,
// whole-row look of a list grid.
void ConfigurarGrade(QTableView* grade, ModeloLista* modelo);

// ---------------------------------------------------------------------------
// CadastroListaEditor: the registration screen. A header (title, subtitle,
// close button), a list of records on the left with an incremental search
// debounced by `tmrPesquisa` (350 ms), an optional filter combo and an
// "Atualizar lista" button, a footer line; on the right the action bar
// (`btnNovo`, `btnSalvar` - the default button -, `btnExcluir`, `lblModo`,
// `lblAtalhos`) over the editor that the member builds into `pnlEditor`.
// The fields FID, FModoNovo, FCarregando, FAlterado keep the editor's mode:
//   empty   FID = 0, FModoNovo false
//   new     FID = 0, FModoNovo true
//   editing FID > 0, FModoNovo false
// each clean or dirty (FAlterado). Every change signal of a registered editor
// control sets FAlterado unless FCarregando is set (code filling the editor).
// Leaving a dirty editor (new record, another row, search, refresh, closing)
// passes through ConfirmarDescarte. Saves and deletions run in one
// transaction on the program's connection (joining one already active,
// unless Mensagens::operacaoEmAndamento asks to refuse).
//
// How a member is built:
//   1. Derive, fill a Configuracao and pass it to this constructor: the base
//      builds header, list panel, action bar, timer and the shortcuts.
//   2. In the member's constructor build the editor controls into
//      LayoutEditor() (below the action bar), give each its objectName and
//      call RegistrarEditoresEm(area) (or RegistrarEditor per control).
//   3. Set FCampoNome (the edit whose text the mode label shows) and
//      FCampoNovo (focused by NovoRegistro).
//   4. End the constructor with Iniciar() (FormCreate's sequence).
// Virtuals a member implements: MontarConsultaLista, LerRegistro,
// LimparCampos, ValidarCadastro, GravarRegistro, ExcluirRegistro; and may
// override: CarregarCombos, MotivoBloqueioExclusao, PodeExcluir, TextoModo, AtualizarEstadoEditor,
// ConfirmarDescarte, HaAlteracoes, NovoRegistro, TeclaExtra, FormShow,
// AtualizarResumoLista.
// ---------------------------------------------------------------------------
class CadastroListaEditor : public QDialog
{
    Q_OBJECT
public:
    // Shortcut keys handled by the window (key preview; each is consumed).
    enum Tecla {
        TeclaSalvar = 0x01,        // Ctrl+S: btnSalvarClick (also while the button is disabled)
        TeclaNovo = 0x02,          // Ctrl+N: NovoRegistro
        TeclaAtualizar = 0x04,     // F5: btnAtualizarClick
        TeclaFechar = 0x08,        // Esc: closes (through the discard question)
        TeclaExcluirGrade = 0x10,  // Del while the list has the focus: ExcluirCadastro
        TeclaPesquisar = 0x20,     // Ctrl+F: focus the search edit and select its text
        TeclaBotaoSalvar = 0x40,   // Ctrl+S: clicks btnSalvar (nothing while it is disabled)
    };

    // What the editor becomes when a list reload finds no row.
    enum class ListaVazia {
        EditorVazio, // LimparEditor and leave new mode ("select an item")
        ModoNovo,    // LimparEditor: new mode (members with a suggested code)
        Manter,      // the editor keeps what it holds
    };

    struct Configuracao {
        struct Janela {
            QString nomeClasse;          // objectName of the window ("TFormProd")
            QString legenda;             // window caption
            QString titulo;              // header title
            QString subtitulo;           // header subtitle
            QString textoFechar = QStringLiteral("×");
            QSize tamanho{997, 587};     // client area as designed
            QSize tamanhoMinimo;         // empty = none
            QSize tamanhoMaximo;         // empty = none
            // When shown, fit into the monitor's work area: not larger than
            // the work area nor than limiteAreaTrabalho (when set).
            bool ajustarAreaTrabalho = false;
            QSize limiteAreaTrabalho;
        };
        struct Lista {
            bool mostrar = true;             // false: editor only (the followers without a list)
            QString rotuloPesquisa;          // "Pesquisar cadastro"
            QString dicaPesquisa;            // placeholder of edPesquisa
            QString nomeGrade;               // objectName of the grid ("gridProdutos")
            QList<ColunaLista> colunas;
            QString campoId = QStringLiteral("ID");
            QString rotuloFiltro;            // label of the filter combo; empty = no filter combo
            QString nomeFiltro;              // its objectName ("cbFiltroTipo")
            QStringList itensFiltro;         // its items; the first is chosen at start
            QString textoAtualizar = QStringLiteral("Atualizar lista");
            QString nomeSplitter;            // objectName of a splitter beside the list; empty = none
            // Width: fixed, or a percentage of the body's width kept within
            // [minima, maxima] on every resize.
            int largura = 320;
            int percentual = 0;              // > 0: width follows the body
            int larguraMinima = 0;
            int larguraMaxima = 0;
            // Footer: msgVazia for no rows; otherwise msgComItens, where
            // "%d" (when present) becomes the row count.
            QString msgVazia;
            QString msgComItens;
        };
        struct BarraAcoes {
            QString textoNovo = QStringLiteral("+ Novo");
            QString textoSalvar = QStringLiteral("Salvar");
            QString textoExcluir = QStringLiteral("Excluir");
            QString atalhos;             // lblAtalhos
            bool modoNoCabecalho = false;    // lblModo and lblAtalhos in the header
            bool salvarSoComAlteracao = false; // btnSalvar enabled only while dirty
        };
        // The mode label (default TextoModo): new mode, empty editor (FID < 1;
        // empty text = use textoNovo), and the prefix of the edited record
        // followed by FCampoNome's text (trimmed when aparaNome).
        struct RotuloModo {
            QString textoNovo;
            QString textoVazio;
            QString prefixoEditando;
            bool aparaNome = true;
        };
        // Behaviour of list reloads.
        struct Recarga {
            ListaVazia vazioNaPesquisa = ListaVazia::EditorVazio; // creation, search timer
            ListaVazia vazioAoAtualizar = ListaVazia::EditorVazio; // "Atualizar lista"
            bool atualizarRecarregaEditor = true; // false: "Atualizar lista" only reloads the list
            bool aposExcluirCarregaPrimeiro = false; // false: editor left empty after a deletion
        };
        struct Mensagens {
            QString descarte = QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?");
            QString salvo;               // information after a save; empty = none
            QString falhaSalvar;         // first line of a failed save; empty = the error alone
            QString falhaExcluir;        // first line of a failed deletion; empty = the error alone
            QString selecioneExcluir;    // "Excluir" with nothing loaded; empty = silent
            QString perguntaExcluir;     // confirmation of a deletion
            QString naoEncontrado;       // LerRegistro of a missing row (NaoEncontrado())
            // Refusal when a transaction is already active on the connection
            // ("Existe outra operação em andamento. Finalize-a antes de ...");
            // empty = saves and deletions join the active transaction.
            QString operacaoEmAndamento;
        };
        // Generators the member may read (GerarNovoId) and from where.
        struct Geradores {
            QStringList permitidos;
            QString naoPermitido = QStringLiteral("Gerador não permitido: %1"); // "%1" = the name
            QString origem = QStringLiteral("GERAID");
        };

        Janela janela;
        Lista lista;
        BarraAcoes acoes;
        RotuloModo modo;
        // Keys (Tecla flags).
        int teclas = TeclaSalvar | TeclaNovo | TeclaAtualizar | TeclaFechar | TeclaExcluirGrade;
        Recarga recarga;
        Mensagens mensagens;
        Geradores geradores;
        // Number reader of ValidarNumero / ValorDoCampo.
        bool (*lerNumero)(const QString&, Dinheiro&) = nullptr; // nullptr = LerValorDecimal
    };

    explicit CadastroListaEditor(const Configuracao& configuracao, QWidget* parent = nullptr);

    // The starting point of the screens whose list sits beside a splitter
    // and that open in new mode when the list is empty: fitted to the work
    // area, "Novo", "Salvar" only with changes, Ctrl+N / Ctrl+S / Ctrl+F / Esc
    // (shown as "Ctrl+N  Ctrl+S  Ctrl+F  Esc"), "Editando " before the name,
    // the editor kept by "Atualizar lista" on an empty list and the first row
    // loaded after a deletion. A member changes what differs.
    static Configuracao ConfiguracaoModoNovo();
    ~CadastroListaEditor() override;

    // Components (objectNames as named here, the grid and filter as configured).
    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QSplitter* splitLista = nullptr;      // only with Lista::nomeSplitter
    QFrame* pnlLista = nullptr;
    QFrame* pnlFiltros = nullptr;
    QLineEdit* edPesquisa = nullptr;
    QComboBox* cbFiltro = nullptr;        // only with Lista::rotuloFiltro
    QPushButton* btnAtualizar = nullptr;
    QTableView* grid = nullptr;
    QFrame* pnlListaRodape = nullptr;
    QLabel* lblListaResumo = nullptr;
    QFrame* pnlEditor = nullptr;
    QFrame* pnlAcoes = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QLabel* lblModo = nullptr;
    QLabel* lblAtalhos = nullptr;
    QTimer* tmrPesquisa = nullptr;

    // State, readable by the opener and by tests.
    int Id() const { return FID; }
    bool ModoNovo() const { return FModoNovo; }
    bool Alterado() const { return FAlterado; }
    bool Carregando() const { return FCarregando; }
    ModeloLista* Lista() const { return FModelo; }
    // Number of list reloads so far (each emits ListaCarregada).
    int CarregamentosLista() const { return FCarregamentos; }

    // The published handlers.
    void btnNovoClick();
    void btnSalvarClick();
    void btnExcluirClick();
    void btnAtualizarClick();
    void btnFecharClick();
    void edPesquisaChange();
    void tmrPesquisaTimer();
    void gridDblClick();
    void EditorChange();

Q_SIGNALS:
    void ListaCarregada();

protected:
    // ----- to implement -----
    // The list query of the present search text and filters (named
    // parameters ":NOME" in the SQL, their values in `parametros`). The
    // SELECT must carry the key column (Lista::campoId).
    virtual void MontarConsultaLista(QString& sql, QVariantMap& parametros) const = 0;
    // Reads one record into the editor (FCarregando is set meanwhile);
    // throws NaoEncontrado() when no row has that key. FID and FModoNovo are
    // set by the base after it returns.
    virtual void LerRegistro(int id) = 0;
    // Clears the editor's controls (FCarregando is set meanwhile); FID is 0
    // and FModoNovo true already.
    virtual void LimparCampos() = 0;
    // Field checks in order: on a failure call Avisar(text, field) and
    // answer false.
    virtual bool ValidarCadastro() = 0;
    // Writes the record inside the active transaction and answers its key
    // (FID, or a new one). Throw RecusaCadastro to refuse (shown after the
    // rollback), any other exception to fail. When the save joined a
    // transaction of its caller, rolling back is left to that caller.
    virtual int GravarRegistro() = 0;
    // Deletes the loaded record (FID) inside the active transaction; throw
    // RecusaCadastro to refuse.
    virtual void ExcluirRegistro() = 0;

    // ----- may override -----
    // Refills the editor's combo boxes (FCarregando is set meanwhile).
    // Called by Iniciar and by "Atualizar lista".
    virtual void CarregarCombos() {}
    // Checks before the deletion question (warn and answer false to stop);
    // by default warns with MotivoBloqueioExclusao when there is one.
    virtual bool PodeExcluir();
    // Why the stored record cannot be deleted; empty when it can.
    virtual QString MotivoBloqueioExclusao() { return QString(); }
    virtual QString TextoModo() const;
    // Enables btnExcluir (stored record) and btnSalvar, sets lblModo.
    virtual void AtualizarEstadoEditor();
    virtual bool HaAlteracoes() const { return FAlterado; }
    // True when nothing is dirty or the user agrees to discard.
    virtual bool ConfirmarDescarte();
    // After ConfirmarDescarte: LimparEditor, focus FCampoNovo.
    virtual void NovoRegistro();
    // Keys beyond Configuracao::teclas; answer true when handled.
    virtual bool TeclaExtra(QKeyEvent* evento);
    // Theme and focus when shown (call the base first).
    virtual void FormShow();
    virtual void AtualizarResumoLista();

    // ----- the pattern's operations -----
    // FormCreate's sequence: CarregarCombos, CarregarLista(0), the first row
    // loaded or the empty-list rule (Recarga::vazioNaPesquisa).
    void Iniciar();
    // Reloads the list (placing it on `id` when present, else on the first
    // row) and the footer.
    void CarregarLista(int id);
    void CarregarCadastro(int id);
    void LimparEditor();
    void AbrirSelecionado();
    // Validation, write in one transaction, reload; answers whether the
    // record was stored. Failures of the write are thrown.
    bool SalvarCadastro();
    // Pre-checks, question, deletion in one transaction, reload.
    void ExcluirCadastro();
    // The empty-list rule of a reload.
    void AplicarListaVazia(ListaVazia regra);

    // ----- helpers -----
    void RegistrarEditor(QObject* controle);
    void RegistrarEditoresEm(QWidget* area, const QList<QWidget*>& exceto = {});
    // Warning box, then the field gets the focus (its page shown first).
    void Avisar(const QString& texto, QWidget* campo = nullptr);
    void FocarCampo(QWidget* campo);
    // The number reader on an edit's text; on failure warns "Informe um
    // valor válido para <nome>." and focuses the edit.
    bool ValidarNumero(QLineEdit* edit, const QString& nome, Dinheiro& valor);
    Dinheiro ValorDoCampo(QLineEdit* edit) const;
    int GerarNovoId(const QString& gerador);
    ErroSistema NaoEncontrado() const { return ErroSistema(FConfig.mensagens.naoEncontrado); }
    // The row of one record for LerRegistro: runs `sql` with ":ID" bound to
    // `id` and answers it positioned on that row; throws NaoEncontrado()
    // when there is none. Call finish() once the row is read.
    QSqlQuery LerLinhaCadastro(const QString& sql, int id) const;
    // Key of the list's current row (0 when none).
    int IdSelecionado() const;
    QSqlDatabase BancoDados() const { return Conexao(); }
    QVBoxLayout* LayoutEditor() const { return FLayoutEditor; }
    QHBoxLayout* LayoutCabecalho() const { return FLayoutCabecalho; }
    // Panels painted with TemaCorFundo when shown, besides the standard ones.
    void AdicionarPainelFundo(QWidget* painel) { FPaineisFundo.append(painel); }
    const Configuracao& Config() const { return FConfig; }

    // While alive, FCarregando is set (restored afterwards).
    class GuardaCarregando
    {
    public:
        explicit GuardaCarregando(CadastroListaEditor* f) : FForm(f), FAnterior(f->FCarregando) { f->FCarregando = true; }
        ~GuardaCarregando() { FForm->FCarregando = FAnterior; }
        GuardaCarregando(const GuardaCarregando&) = delete;
        GuardaCarregando& operator=(const GuardaCarregando&) = delete;

    private:
        CadastroListaEditor* FForm;
        bool FAnterior;
    };

    int FID = 0;
    bool FModoNovo = false;
    bool FCarregando = false;
    bool FAlterado = false;

    QLineEdit* FCampoNome = nullptr;  // its text follows "editing" in the mode label
    QWidget* FCampoNovo = nullptr;    // focused by NovoRegistro

    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public:
    // FormCloseQuery: closing passes through ConfirmarDescarte.
    void done(int resultado) override;

private:
    bool FormKeyDown(QKeyEvent* evento, QObject* alvo);
    // Runs a write in one transaction; a RecusaCadastro is shown after the
    // rollback (answer false).
    bool ExecutarGravacao(const std::function<void()>& corpo);
    void AjustarLarguraLista();
    void AplicarTamanho();

    Configuracao FConfig;
    ModeloLista* FModelo = nullptr;
    QVBoxLayout* FLayoutEditor = nullptr;
    QHBoxLayout* FLayoutCabecalho = nullptr;
    QList<QWidget*> FPaineisFundo;
    int FCarregamentos = 0;
    bool FTamanhoAplicado = false;
};
