/*
 * Puts a searchable record list beside the editor inherited from EditorCadastro and keeps the two
 * in step. Typing or changing the filter restarts a timer; its timeout, like a refresh, a save or
 * a deletion, goes through CarregarLista, which runs the derived class's query and places the grid
 * on a row. CarregarLista does not load the editor itself: its callers then load a record or apply
 * a ListaVazia rule. Opening a row, refreshing and searching ask ConfirmarDescarte before they go
 * on.
 */
#include "core/cadastro/cadastrolistaeditor.h"

#include "core/banco/pesquisa.h"
#include "core/ui/biblioteca.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/kit.h"
#include "core/base/numeros.h"
#include "core/base/sessao.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// List grid
// ---------------------------------------------------------------------------

void ConfigurarGrade(QTableView* grade, ModeloGrade* modelo)
{
    PrepararGrade(grade, modelo, {.tabulacao = false, .destacarCabecalho = false});
}

// ---------------------------------------------------------------------------
// CadastroListaEditor
// ---------------------------------------------------------------------------

CadastroListaEditor::CadastroListaEditor(const Configuracao& configuracao, QWidget* parent)
    : EditorCadastro(configuracao, parent), FLista(configuracao.lista), FRecarga(configuracao.recarga)
{
    // List panel, before the editor in the body.
    pnlLista = NovoPainel(pnlBody, QStringLiteral("pnlLista"));
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(6);
    pnlFiltros = NovoPainel(pnlLista, QStringLiteral("pnlFiltros"));
    auto* filtros = new QVBoxLayout(pnlFiltros);
    filtros->setContentsMargins(8, 8, 8, 8);
    filtros->setSpacing(4);
    filtros->addWidget(new QLabel(FLista.rotuloPesquisa, pnlFiltros));
    edPesquisa = new QLineEdit(pnlFiltros);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setPlaceholderText(FLista.dicaPesquisa);
    edPesquisa->setMaxLength(FiltroPesquisa::TamanhoMaximo);
    filtros->addWidget(edPesquisa);
    if (!FLista.rotuloFiltro.isEmpty()) {
        filtros->addWidget(new QLabel(FLista.rotuloFiltro, pnlFiltros));
        cbFiltro = new QComboBox(pnlFiltros);
        cbFiltro->setObjectName(FLista.nomeFiltro);
        cbFiltro->addItems(FLista.itensFiltro);
        // Chosen before the signals are connected further down, so the initial choice does not
        // start a search. Without items the index is -1, no choice.
        cbFiltro->setCurrentIndex(FLista.itensFiltro.isEmpty() ? -1 : 0);
        filtros->addWidget(cbFiltro);
    }
    btnAtualizar = NovoBotao(pnlFiltros, FLista.textoAtualizar, QStringLiteral("btnAtualizar"));
    filtros->addWidget(btnAtualizar);
    lista->addWidget(pnlFiltros);
    grid = new QTableView(pnlLista);
    grid->setObjectName(FLista.nomeGrade);
    FModelo = new ModeloGrade(this);
    FModelo->DefinirCampoChave(FLista.campoId);
    FModelo->DefinirColunas(FLista.colunas);
    ConfigurarGrade(grid, FModelo);
    lista->addWidget(grid, 1);
    pnlListaRodape = NovoPainel(pnlLista, QStringLiteral("pnlListaRodape"));
    auto* rodape = new QHBoxLayout(pnlListaRodape);
    rodape->setContentsMargins(8, 4, 8, 4);
    lblListaResumo = new QLabel(pnlListaRodape);
    lblListaResumo->setObjectName(QStringLiteral("lblListaResumo"));
    lblListaResumo->setWordWrap(true);
    rodape->addWidget(lblListaResumo);
    lista->addWidget(pnlListaRodape);

    // Tab goes through the list first, then the action bar and the editor.
    // The bar's buttons were built first and open the window's focus chain;
    // setTabOrder takes a pair that meets around the chain's end as ordered
    // already, so each button is first moved behind the search edit, then
    // behind the list's last control (or the previous button).
    QWidget* anterior = grid;
    for (QWidget* botao : {btnNovo, btnSalvar, btnExcluir}) {
        setTabOrder(edPesquisa, botao);
        setTabOrder(anterior, botao);
        anterior = botao;
    }

    QHBoxLayout* corpo = LayoutCorpo();
    if (!FLista.nomeSplitter.isEmpty()) {
        // The editor leaves the body's layout before the splitter adopts it; otherwise the layout
        // would go on managing a widget that has another parent.
        corpo->removeWidget(pnlEditor);
        splitLista = new QSplitter(Qt::Horizontal, pnlBody);
        splitLista->setObjectName(FLista.nomeSplitter);
        splitLista->setChildrenCollapsible(false);
        splitLista->addWidget(pnlLista);
        splitLista->addWidget(pnlEditor);
        // Index 1 is the editor: extra width goes to it and not to the list.
        splitLista->setStretchFactor(1, 1);
        corpo->addWidget(splitLista);
    } else {
        corpo->insertWidget(0, pnlLista);
    }
    // First sizing only. The body may not have its final width yet, so resizeEvent repeats this.
    AjustarLarguraLista();

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    tmrPesquisa->setInterval(350);
    // The timer repeats, so the timeout handler has to stop it; left running, it would search
    // again every 350 ms.
    tmrPesquisa->setSingleShot(false);

    connect(btnAtualizar, &QPushButton::clicked, this, &CadastroListaEditor::btnAtualizarClick);
    connect(edPesquisa, &QLineEdit::textChanged, this, &CadastroListaEditor::edPesquisaChange);
    if (cbFiltro)
        connect(cbFiltro, &QComboBox::currentIndexChanged, this, &CadastroListaEditor::edPesquisaChange);
    connect(tmrPesquisa, &QTimer::timeout, this, &CadastroListaEditor::tmrPesquisaTimer);
    connect(grid, &QTableView::doubleClicked, this, &CadastroListaEditor::gridDblClick);
}

CadastroListaEditor::Configuracao CadastroListaEditor::ConfiguracaoModoNovo()
{
    Configuracao c;
    c.janela.ajustarAreaTrabalho = true;
    c.lista.nomeSplitter = QStringLiteral("splitLista");
    c.acoes.textoNovo = QStringLiteral("Novo");
    c.acoes.atalhos = QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Esc");
    c.acoes.salvarSoComAlteracao = true;
    c.modo.prefixoEditando = QStringLiteral("Editando ");
    // TeclaAtualizar and TeclaExcluirGrade are left out, so TeclasLista ignores F5 and Del on
    // these screens unless a member adds them.
    c.teclas = TeclaNovo | TeclaSalvar | TeclaPesquisar | TeclaFechar;
    c.recarga.vazioNaPesquisa = ListaVazia::ModoNovo;
    c.recarga.vazioAoAtualizar = ListaVazia::Manter;
    c.recarga.aposExcluirCarregaPrimeiro = true;
    return c;
}

// ----- the list -----

void CadastroListaEditor::CarregarLista(int id)
{
    QString sql;
    QVariantMap parametros;
    MontarConsultaLista(sql, parametros);
    FModelo->Carregar(BancoDados(), sql, parametros);
    // An id of 0, or one that the query does not return, falls back to row 0. With no rows at all
    // linha stays negative and no row is selected.
    int linha = id > 0 ? FModelo->LinhaDoId(id) : -1;
    if (linha < 0 && FModelo->Linhas() > 0)
        linha = 0;
    if (linha >= 0) {
        grid->setCurrentIndex(FModelo->index(linha, 0));
        grid->selectRow(linha);
    }
    AtualizarResumoLista();
    // Counted before the signal, so a listener already finds the new total, the footer and the
    // current row in place.
    ++FCarregamentos;
    Q_EMIT ListaCarregada();
}

void CadastroListaEditor::AtualizarResumoLista()
{
    const int n = FModelo->Linhas();
    if (n == 0) {
        lblListaResumo->setText(FLista.msgVazia);
        return;
    }
    // Works on a copy, so the configured message keeps its marker for the next reload. With 12
    // rows "%d itens" becomes "12 itens"; a message without "%d" is shown unchanged.
    QString texto = FLista.msgComItens;
    texto.replace(QLatin1String("%d"), QString::number(n));
    lblListaResumo->setText(texto);
}

// Because 0 stands for "no row", callers test for a value above 0, and a record's key has to be
// positive to be opened from the list.
int CadastroListaEditor::IdSelecionado() const
{
    const QModelIndex atual = grid->currentIndex();
    return atual.isValid() ? FModelo->IdDaLinha(atual.row()) : 0;
}

void CadastroListaEditor::AplicarListaVazia(ListaVazia regra)
{
    switch (regra) {
    case ListaVazia::EditorVazio:
        // LimparEditor puts the editor in new mode, so FModoNovo is cleared after it, and the
        // state is refreshed last to reflect the final value.
        LimparEditor();
        FModoNovo = false;
        AtualizarEstadoEditor();
        break;
    case ListaVazia::ModoNovo:
        LimparEditor();
        break;
    case ListaVazia::Manter:
        break;
    }
}

// Loads the grid's current row. That is the first row after CarregarLista(0), but
// btnAtualizarClick reloads with FID, so there the record being edited is opened again if it is
// still listed.
void CadastroListaEditor::AbrirPrimeiraLinha(ListaVazia regra)
{
    if (IdSelecionado() > 0)
        CarregarCadastro(IdSelecionado());
    else
        AplicarListaVazia(regra);
}

void CadastroListaEditor::AbrirSelecionado()
{
    // The row is checked before the question, so Enter on an empty list does not ask about
    // discarding changes.
    const int id = IdSelecionado();
    if (id <= 0)
        return;
    if (!ConfirmarDescarte())
        return;
    CarregarCadastro(id);
}

void CadastroListaEditor::ExcluirSelecionado()
{
    // Del acts on the row the user sees highlighted: that row is loaded
    // first, so the editor shows what the question is about. A highlighted
    // row that could not be loaded (discard declined) deletes nothing.
    const int id = IdSelecionado();
    // Example: the editor holds 5 and row 8 is highlighted. Record 8 is loaded, and the deletion
    // goes on only if FID has become 8. In new mode the row is loaded even when the keys match.
    if (id > 0 && (id != FID || FModoNovo)) {
        AbrirSelecionado();
        if (FID != id || FModoNovo)
            return;
    }
    ExcluirCadastro();
}

// ----- the editor's steps through the list -----

void CadastroListaEditor::AbrirInicial()
{
    CarregarLista(0);
    // Manter would leave a deleted record, or an editor never filled, on the screen, so at these
    // two moments it is treated as ModoNovo.
    AbrirPrimeiraLinha(FRecarga.vazioNaPesquisa == ListaVazia::Manter ? ListaVazia::ModoNovo : FRecarga.vazioNaPesquisa);
}

void CadastroListaEditor::MostrarGravado()
{
    // The list comes first so that the grid marks the saved record. The editor is then loaded by
    // FID, not from the grid, because the present search may leave that record out; the grid then
    // stands on its first row.
    CarregarLista(FID);
    CarregarCadastro(FID);
}

void CadastroListaEditor::MostrarAposExcluir()
{
    if (FRecarga.aposExcluirCarregaPrimeiro) {
        AbrirInicial();
    } else {
        // Here the editor stays empty although the reload highlights the first row; the user has
        // to open a row to fill it again.
        LimparEditor();
        FModoNovo = false;
        AtualizarEstadoEditor();
        CarregarLista(0);
    }
}

// A search still pending would otherwise run after the screen has been closed.
void CadastroListaEditor::AoFechar() { tmrPesquisa->stop(); }

// ----- handlers -----

void CadastroListaEditor::btnAtualizarClick()
{
    ProtegerAcao([this] {
        if (!ConfirmarDescarte())
            return;
        // Cleared only on the path that goes on to AbrirPrimeiraLinha. A list-only refresh leaves
        // the editor's contents, and so their changed mark, as they are.
        if (FRecarga.atualizarRecarregaEditor)
            FAlterado = false;
        {
            // The braces end the guard as soon as CarregarCombos returns, before the list and the
            // editor are loaded.
            GuardaCarregando guarda(this);
            CarregarCombos();
        }
        CarregarLista(FID);
        if (!FRecarga.atualizarRecarregaEditor)
            return;
        AbrirPrimeiraLinha(FRecarga.vazioAoAtualizar);
    });
}

void CadastroListaEditor::edPesquisaChange()
{
    // Restarting counts the interval from the latest change: keys at 0, 200 and 400 ms give a
    // single search at 750 ms.
    tmrPesquisa->stop();
    tmrPesquisa->start();
}

void CadastroListaEditor::tmrPesquisaTimer()
{
    // Stopped before the question, since a repeating timer would go on firing while a dialog waits
    // for its answer.
    tmrPesquisa->stop();
    ProtegerAcao([this] {
        if (!ConfirmarDescarte())
            return;
        FAlterado = false;
        CarregarLista(0);
        AbrirPrimeiraLinha(FRecarga.vazioNaPesquisa);
    });
}

void CadastroListaEditor::gridDblClick()
{
    ProtegerAcao([this] { AbrirSelecionado(); });
}

// ----- keys -----

bool CadastroListaEditor::FormKeyDown(QKeyEvent* evento, QObject* alvo)
{
    // The first handler that answers true ends the chain: the editor's keys come before the
    // list's, and TeclaExtra gets only what both left.
    return TeclasEditor(evento) || TeclasLista(evento, alvo) || TeclaExtra(evento);
}

bool CadastroListaEditor::TeclasLista(QKeyEvent* evento, QObject* alvo)
{
    // Keeps just the real modifiers. Enter on the numeric keypad also carries KeypadModifier,
    // which would make the comparisons with NoModifier fail.
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int tecla = evento->key();
    const int teclas = Config().teclas;
    // Also true for a widget inside the grid, such as its viewport. A target that is not a widget
    // gives null and counts as outside.
    const bool naGrade = alvo == grid || grid->isAncestorOf(qobject_cast<QWidget*>(alvo));

    if (mods == Qt::NoModifier && tecla == Qt::Key_F5 && (teclas & TeclaAtualizar)) {
        btnAtualizarClick();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla == Qt::Key_F && (teclas & TeclaPesquisar)) {
        edPesquisa->setFocus();
        edPesquisa->selectAll();
        return true;
    }
    // Limited to the grid, so that Del in the search box still deletes characters.
    if (mods == Qt::NoModifier && tecla == Qt::Key_Delete && naGrade && (teclas & TeclaExcluirGrade)) {
        ProtegerAcao([this] { ExcluirSelecionado(); });
        return true;
    }
    // Enter opens the row whatever Config().teclas holds; no flag turns it off.
    if (naGrade && mods == Qt::NoModifier && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        gridDblClick();
        return true;
    }
    return false;
}

// ----- look -----

QWidget* CadastroListaEditor::FocoInicial() const { return edPesquisa; }

void CadastroListaEditor::FormShow()
{
    QList<QWidget*> fundo{pnlFiltros, pnlListaRodape};
    if (splitLista)
        fundo.append(splitLista);
    // The colour is read when the screen is shown, so a theme set after construction still
    // applies.
    for (QWidget* w : fundo)
        w->setStyleSheet(Fundo(w, TemaCorFundo));
    EditorCadastro::FormShow();
}

void CadastroListaEditor::resizeEvent(QResizeEvent* evento)
{
    EditorCadastro::resizeEvent(evento);
    AjustarLarguraLista();
}

void CadastroListaEditor::AjustarLarguraLista()
{
    if (!pnlLista || !pnlBody)
        return;
    int largura = FLista.largura;
    if (FLista.percentual > 0) {
        // With percentual 30, a body 1000 wide gives 300, and a minimum of 320 raises it to 320.
        // The maximum is applied last, so it wins if the two limits cross; a limit of 0 means
        // none.
        largura = pnlBody->contentsRect().width() * FLista.percentual / 100;
        if (FLista.larguraMinima > 0)
            largura = qMax(largura, FLista.larguraMinima);
        if (FLista.larguraMaxima > 0)
            largura = qMin(largura, FLista.larguraMaxima);
    }
    if (splitLista) {
        const int total = splitLista->width();
        // The editor gets the rest: a total of 900 with largura 320 asks for 320 and 580. A
        // splitter narrower than the list gives 0 instead of a negative size.
        splitLista->setSizes({largura, qMax(0, total - largura)});
    } else {
        pnlLista->setFixedWidth(largura);
    }
}
