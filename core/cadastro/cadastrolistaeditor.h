#pragma once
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

#include "core/base/dinheiro.h"
#include "core/ui/modelograde.h"
#include "core/cadastro/cadastroregras.h"
#include "core/cadastro/editorcadastro.h"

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

// Applies the read-only, whole-row look of a list grid to `grade` and shows
// `modelo` in it, its columns sized (DimensionarColunas).
void ConfigurarGrade(QTableView* grade, ModeloGrade* modelo);

// ---------------------------------------------------------------------------
// CadastroListaEditor: the registration screen, an EditorCadastro with a
// list of records on the left of the body: an incremental search debounced
// by `tmrPesquisa` (350 ms), an optional filter combo and an "Atualizar
// lista" button, the grid, a footer line. Choosing a row (double click,
// Enter) loads it into the editor; searching, refreshing, saving and
// deleting reload the list by the rules of Configuracao::recarga.
//
// How a member is built: as an EditorCadastro (its Configuracao also fills
// `lista` and `recarga`), and it implements MontarConsultaLista besides; it
// may override AtualizarResumoLista.
// ---------------------------------------------------------------------------
class CadastroListaEditor : public EditorCadastro
{
    Q_OBJECT
public:
    // What the editor becomes when a list reload finds no row.
    enum class ListaVazia {
        EditorVazio, // LimparEditor and leave new mode ("select an item")
        ModoNovo,    // LimparEditor: new mode (members with a suggested code)
        Manter,      // the editor keeps what it holds
    };

    struct Configuracao : EditorCadastro::Configuracao {
        struct Lista {
            QString rotuloPesquisa;          // "Pesquisar cadastro"
            QString dicaPesquisa;            // placeholder of edPesquisa
            QString nomeGrade;               // objectName of the grid ("gridProdutos")
            QList<ColunaGrade> colunas;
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
        struct Recarga {
            ListaVazia vazioNaPesquisa = ListaVazia::EditorVazio; // creation, search timer
            ListaVazia vazioAoAtualizar = ListaVazia::EditorVazio; // "Atualizar lista"
            bool atualizarRecarregaEditor = true; // false: "Atualizar lista" only reloads the list
            bool aposExcluirCarregaPrimeiro = false; // false: editor left empty after a deletion
        };

        Lista lista;
        Recarga recarga;
    };

    explicit CadastroListaEditor(const Configuracao& configuracao, QWidget* parent = nullptr);

    // The starting point of the screens whose list sits beside a splitter
    // and that open in new mode when the list is empty: fitted to the work
    // area, "Novo", "Salvar" only with changes, Ctrl+N / Ctrl+S / Ctrl+F / Esc
    // (shown as "Ctrl+N  Ctrl+S  Ctrl+F  Esc"), "Editando " before the name,
    // the editor kept by "Atualizar lista" on an empty list and the first row
    // loaded after a deletion. A member changes what differs.
    static Configuracao ConfiguracaoModoNovo();

    // Components of the list (objectNames as named here, the grid and
    // filter as configured).
    QSplitter* splitLista = nullptr;      // only with Lista::nomeSplitter
    QFrame* pnlLista = nullptr;
    QFrame* pnlFiltros = nullptr;
    QLineEdit* edPesquisa = nullptr;
    QComboBox* cbFiltro = nullptr;        // only with Lista::rotuloFiltro
    QPushButton* btnAtualizar = nullptr;
    QTableView* grid = nullptr;
    QFrame* pnlListaRodape = nullptr;
    QLabel* lblListaResumo = nullptr;
    QTimer* tmrPesquisa = nullptr;

    ModeloGrade* Lista() const { return FModelo; }
    // Number of list reloads so far (each emits ListaCarregada).
    int CarregamentosLista() const { return FCarregamentos; }

    // The published handlers of the list.
    void btnAtualizarClick();
    void edPesquisaChange();
    void tmrPesquisaTimer();
    void gridDblClick();

Q_SIGNALS:
    void ListaCarregada();

protected:
    // The list query of the present search text and filters (named
    // parameters ":NOME" in the SQL, their values in `parametros`). The
    // SELECT must carry the key column (Lista::campoId).
    virtual void MontarConsultaLista(QString& sql, QVariantMap& parametros) const = 0;
    virtual void AtualizarResumoLista();

    // Reloads the list (placing it on `id` when present, else on the first
    // row) and the footer.
    void CarregarLista(int id);
    void AbrirSelecionado();
    // Del on the list: loads the highlighted row into the editor (when it is
    // not the one there) and then deletes it, after the usual question.
    void ExcluirSelecionado();
    // The empty-list rule of a reload.
    void AplicarListaVazia(ListaVazia regra);
    // Key of the list's current row (0 when none).
    int IdSelecionado() const;

    // The editor's steps, through the list: the first row (or the empty-list
    // rule) at creation and after a deletion, the list reloaded on a save.
    void AbrirInicial() override;
    void MostrarGravado() override;
    void MostrarAposExcluir() override;
    bool FormKeyDown(QKeyEvent* evento, QObject* alvo) override;
    QWidget* FocoInicial() const override;
    void AoFechar() override;
    void FormShow() override;

    void resizeEvent(QResizeEvent* evento) override;

private:
    // F5, Ctrl+F, Del and Enter on the grid; answers true when handled.
    bool TeclasLista(QKeyEvent* evento, QObject* alvo);
    void AjustarLarguraLista();
    // The first row loaded, or the empty-list rule.
    void AbrirPrimeiraLinha(ListaVazia regra);

    Configuracao::Lista FLista;
    Configuracao::Recarga FRecarga;
    ModeloGrade* FModelo = nullptr;
    int FCarregamentos = 0;
};
