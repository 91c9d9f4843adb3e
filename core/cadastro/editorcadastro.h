#pragma once
#include <QDialog>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/base/dinheiro.h"
#include "core/cadastro/cadastroregras.h"

class QFrame;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// ---------------------------------------------------------------------------
// EditorCadastro: the editor of one record. A header (title, subtitle, close
// button) over a body that holds the editor panel: the action bar
// (`btnNovo`, `btnSalvar` - the default button -, `btnExcluir`, `lblModo`,
// `lblAtalhos`) over the controls that the member builds into `pnlEditor`.
// The fields FID, FModoNovo, FCarregando, FAlterado keep the editor's mode:
//   empty   FID = 0, FModoNovo false
//   new     FID = 0, FModoNovo true
//   editing FID > 0, FModoNovo false
// each clean or dirty (FAlterado). Every change signal of a registered editor
// control sets FAlterado unless FCarregando is set (code filling the editor).
// Leaving a dirty editor (new record, another record, closing) passes through
// ConfirmarDescarte. Saves and deletions run through ExecutarEscrita on the
// program's connection: they join a transaction already running, unless
// Mensagens::operacaoEmAndamento is set, which refuses them (the runner's
// Recusar); owning their transaction, they run again on a conflict with
// another terminal (PoliticaCadastro), so GravarRegistro and ExcluirRegistro
// may run more than once and must leave the screen's state alone until the
// write is done.
//
// A registration screen with a list of records derives from
// CadastroListaEditor, built on this class. An editor without a list derives
// from this class alone:
//   1. Fill a Configuracao and pass it to this constructor: the base builds
//      header, body, editor panel, action bar and the shortcuts.
//   2. In the member's constructor build the editor controls into
//      LayoutEditor() (below the action bar), give each its objectName and
//      call RegistrarEditoresEm(area) (or RegistrarEditor per control).
//   3. Set FCampoNome (the edit whose text the mode label shows) and
//      FCampoNovo (focused when shown and by NovoRegistro).
//   4. End the constructor with Iniciar().
// Virtuals a member implements: LerRegistro, LimparCampos, ValidarCadastro,
// GravarRegistro, ExcluirRegistro; and may override: CarregarCombos,
// MotivoBloqueioExclusao, PodeExcluir, TextoModo, AtualizarEstadoEditor,
// ConfirmarDescarte, HaAlteracoes, NovoRegistro, TeclaExtra, FormShow,
// btnSalvarClick, btnExcluirClick.
// ---------------------------------------------------------------------------
class EditorCadastro : public QDialog
{
    Q_OBJECT
public:
    // Shortcut keys handled by the window (key preview; each is consumed).
    // The editor handles Ctrl+S, Ctrl+N and Esc; the list of
    // CadastroListaEditor handles F5, Ctrl+F and Del.
    enum Tecla {
        TeclaSalvar = 0x01,        // Ctrl+S: btnSalvarClick (also while the button is disabled)
        TeclaNovo = 0x02,          // Ctrl+N: NovoRegistro
        TeclaAtualizar = 0x04,     // F5: btnAtualizarClick (list)
        TeclaFechar = 0x08,        // Esc: closes (through the discard question)
        TeclaExcluirGrade = 0x10,  // Del while the list has the focus: ExcluirCadastro (list)
        TeclaPesquisar = 0x20,     // Ctrl+F: focus the search edit and select its text (list)
        TeclaBotaoSalvar = 0x40,   // Ctrl+S: clicks btnSalvar (nothing while it is disabled)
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
        struct Mensagens {
            QString descarte = QStringLiteral("Existem alterações ainda não salvas. Deseja descartá-las?");
            QString salvo;               // information after a save; empty = none
            QString falhaSalvar;         // first line of a failed save; empty = the error alone
            QString falhaExcluir;        // first line of a failed deletion; empty = the error alone
            QString selecioneExcluir;    // "Excluir" with nothing loaded; empty = silent
            QString perguntaExcluir;     // confirmation of a deletion
            QString naoEncontrado;       // LerRegistro of a missing row (NaoEncontrado())
            // Refusal when a transaction is already running on the connection
            // ("Existe outra operação em andamento. Finalize-a antes de ...");
            // empty = saves and deletions join the running transaction.
            QString operacaoEmAndamento;
        };
        // Generators the member may read (GerarNovoId) and from where.
        struct Geradores {
            QStringList permitidos;
            QString naoPermitido = QStringLiteral("Gerador não permitido: %1"); // "%1" = the name
            QString origem = QStringLiteral("GERAID");
        };

        Janela janela;
        BarraAcoes acoes;
        RotuloModo modo;
        // Keys (Tecla flags).
        int teclas = TeclaSalvar | TeclaNovo | TeclaAtualizar | TeclaFechar | TeclaExcluirGrade;
        Mensagens mensagens;
        Geradores geradores;
        // Number reader of ValidarNumero / ValorDoCampo.
        bool (*lerNumero)(const QString&, Dinheiro&) = nullptr; // nullptr = LerValorDecimal
    };

    explicit EditorCadastro(const Configuracao& configuracao, QWidget* parent = nullptr);
    ~EditorCadastro() override;

    // Components (objectNames as named here).
    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlEditor = nullptr;
    QFrame* pnlAcoes = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QLabel* lblModo = nullptr;
    QLabel* lblAtalhos = nullptr;

    // State, readable by the opener and by tests.
    int Id() const { return FID; }
    bool ModoNovo() const { return FModoNovo; }
    bool Alterado() const { return FAlterado; }
    bool Carregando() const { return FCarregando; }

    // The published handlers (btnSalvar and btnExcluir run the virtual ones,
    // so a member may give them its own steps around SalvarCadastro and
    // ExcluirCadastro).
    void btnNovoClick();
    virtual void btnSalvarClick();
    virtual void btnExcluirClick();
    void btnFecharClick();
    void EditorChange();

    // Closing passes through ConfirmarDescarte.
    void done(int resultado) override;

protected:
    // ----- to implement -----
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
    // Writes the record inside the write's transaction and answers its key
    // (FID, or a new one). Throw RecusaCadastro to refuse (shown after the
    // rollback), any other exception to fail. When the save joined a
    // transaction of its caller, rolling back is left to that caller.
    virtual int GravarRegistro() = 0;
    // Deletes the loaded record (FID) inside the write's transaction; throw
    // RecusaCadastro to refuse.
    virtual void ExcluirRegistro() = 0;

    // ----- may override -----
    // Refills the editor's combo boxes (FCarregando is set meanwhile).
    // Called by Iniciar (and by the list's "Atualizar lista").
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
    // Theme and focus (FocoInicial) when shown (call the base first).
    virtual void FormShow();

    // ----- steps that a base built on this class replaces -----
    // What the editor shows once created: by default a new record.
    virtual void AbrirInicial();
    // After a save stored FID: by default the record read again.
    virtual void MostrarGravado();
    // After a deletion: by default a new record.
    virtual void MostrarAposExcluir();
    // The window's keys: TeclasEditor, then TeclaExtra.
    virtual bool FormKeyDown(QKeyEvent* evento, QObject* alvo);
    // The control focused when shown: FCampoNovo.
    virtual QWidget* FocoInicial() const { return FCampoNovo; }
    // The window closes (the discard question was answered).
    virtual void AoFechar() {}

    // ----- the pattern's operations -----
    // The creation's sequence: CarregarCombos, then AbrirInicial.
    void Iniciar();
    void CarregarCadastro(int id);
    void LimparEditor();
    // Validation, write, MostrarGravado; answers whether the record was
    // stored. Failures of the write are thrown.
    bool SalvarCadastro();
    // Pre-checks, question, deletion, MostrarAposExcluir.
    void ExcluirCadastro();

    // ----- helpers -----
    // The keys of Configuracao::teclas that the editor handles (Ctrl+S,
    // Ctrl+N, Esc); answers true when handled.
    bool TeclasEditor(QKeyEvent* evento);
    void RegistrarEditor(QObject* controle);
    void RegistrarEditoresEm(QWidget* area, const QList<QWidget*>& exceto = {});
    // Warning box, then the field gets the focus (its page shown first).
    void Avisar(const QString& texto, QWidget* campo = nullptr);
    void FocarCampo(QWidget* campo);
    // The number reader on an edit's text; on failure warns "Informe um
    // valor válido para <nome>." and focuses the edit; a value beyond
    // LimiteValor (core/base/numeros.h) warns MensagemLimiteValor().
    bool ValidarNumero(QLineEdit* edit, const QString& nome, Dinheiro& valor);
    Dinheiro ValorDoCampo(QLineEdit* edit) const;
    int GerarNovoId(const QString& gerador);
    ErroSistema NaoEncontrado() const { return ErroSistema(FConfig.mensagens.naoEncontrado); }
    // The row of one record for LerRegistro: runs `sql` with ":ID" bound to
    // `id` and answers it positioned on that row; throws NaoEncontrado()
    // when there is none. Call finish() once the row is read.
    QSqlQuery LerLinhaCadastro(const QString& sql, int id) const;
    QSqlDatabase BancoDados() const { return Conexao(); }
    QVBoxLayout* LayoutEditor() const { return FLayoutEditor; }
    QHBoxLayout* LayoutCabecalho() const { return FLayoutCabecalho; }
    // The body's layout, holding pnlEditor (stretched).
    QHBoxLayout* LayoutCorpo() const { return FLayoutCorpo; }
    // Panels painted with TemaCorFundo when shown, besides the standard ones.
    void AdicionarPainelFundo(QWidget* painel) { FPaineisFundo.append(painel); }
    const Configuracao& Config() const { return FConfig; }
    // The style sheet that paints a widget in a theme colour.
    static QString Fundo(const QWidget* w, int cor);

    // While alive, FCarregando is set (restored afterwards).
    class GuardaCarregando
    {
    public:
        explicit GuardaCarregando(EditorCadastro* f) : FForm(f), FAnterior(f->FCarregando) { f->FCarregando = true; }
        ~GuardaCarregando() { FForm->FCarregando = FAnterior; }
        GuardaCarregando(const GuardaCarregando&) = delete;
        GuardaCarregando& operator=(const GuardaCarregando&) = delete;

    private:
        EditorCadastro* FForm;
        bool FAnterior;
    };

    int FID = 0;
    bool FModoNovo = false;
    bool FCarregando = false;
    bool FAlterado = false;

    QLineEdit* FCampoNome = nullptr;  // its text follows "editing" in the mode label
    QWidget* FCampoNovo = nullptr;    // focused when shown and by NovoRegistro

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Runs a write through ExecutarEscrita; a RecusaCadastro is shown after
    // the rollback, the refusal of Mensagens::operacaoEmAndamento as a
    // warning (answer false).
    bool ExecutarGravacao(const std::function<void()>& corpo);
    void AplicarTamanho();

    Configuracao FConfig;
    QVBoxLayout* FLayoutEditor = nullptr;
    QHBoxLayout* FLayoutCabecalho = nullptr;
    QHBoxLayout* FLayoutCorpo = nullptr;
    QList<QWidget*> FPaineisFundo;
    bool FTamanhoAplicado = false;
};
