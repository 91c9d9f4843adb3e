/*
 * Shows a search window laid out from a DescricaoBusca and hands back the chosen code, by default
 * in the shared CodigoSelecionado. Typing restarts tmrPesquisa, whose timeout calls Pesquisar;
 * that fills dsItens from the query of MontarConsulta and refreshes the summary and the selected
 * item. Double click, the keys and the select button end in SelecionarItem, which stores the code
 * before accepting; done applies the no-choice rule to any other ending. FCarregando silences row
 * changes during a load, and FMostrado keeps the opening steps to the first show.
 */
#include "core/cadastro/dialogobusca.h"

#include "core/banco/banco.h"
#include "core/banco/pesquisa.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/coresjanela.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

// ---------------------------------------------------------------------------
// GradeBusca

GradeBusca::GradeBusca(QWidget* parent) : QTableView(parent)
{
    // Rows take the font's height plus 8 pixels, so a 16-pixel font gives 24. With wrapping off
    // and the Fixed mode set below, long text does not make a row taller.
    PrepararGrade(this, {.alturaLinha = fontMetrics().height() + 8, .tabulacao = false, .destacarCabecalho = false,
                         .linhasAlternadas = true});
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void GradeBusca::keyPressEvent(QKeyEvent* e)
{
    // The base class moves the current row first, so whoever receives TeclaOuClique already sees
    // the new one.
    QTableView::keyPressEvent(e);
    Q_EMIT TeclaOuClique();
}

void GradeBusca::mousePressEvent(QMouseEvent* e)
{
    QTableView::mousePressEvent(e);
    Q_EMIT TeclaOuClique();
}

void GradeBusca::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // A double click on the blank area below the last row gives an invalid index and chooses
    // nothing; neither does one with another button.
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        Q_EMIT DuploClique();
}

// ---------------------------------------------------------------------------
// DialogoBusca

namespace {

// Colours go through palettes (CorDeFundo, TextoBranco), not style sheets:
// a style sheet on a panel would send the painting of every control inside
// it, the grid included, through the slower style sheet style.

// A colour text of the main window, or an invalid colour when it gives none.
QColor CorDoTexto(const QString& texto)
{
    try {
        const int cor = TextoParaCor(texto);
        if (cor == CorNenhuma)
            return QColor();
        return CorParaQColor(cor);
    } catch (const std::exception&) {
        // A text that TextoParaCor rejects counts as no colour, so a bad setting does not keep the
        // window from opening.
        return QColor();
    }
}

bool EhEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

DialogoBusca::DialogoBusca(const DescricaoBusca& descricao, QWidget* parent) : QDialog(parent), FDesc(descricao)
{
    // Runs before any control is built: without a connection it throws out of the constructor and
    // no window appears.
    VincularConsultas();
    setObjectName(FDesc.nomeClasse);
    setWindowTitle(FDesc.titulo);
    // redimensionavel wins when both options are set: the window then keeps its system frame. The
    // close button further down is made under the same rule.
    if (FDesc.redimensionavel) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowCloseButtonHint);
        setSizeGripEnabled(true);
    } else if (FDesc.semBorda) {
        setWindowFlag(Qt::FramelessWindowHint);
    }
    resize(FDesc.tamanho);
    if (FDesc.minimo.isValid())
        setMinimumSize(FDesc.minimo);

    // Header: title, second line and, on a borderless window, its close button.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(this,
                                                        {.margens = QMargins(16, 10, 10, 10),
                                                         .aumentoTitulo = 4,
                                                         .branco = FaixaCabecalho::Branco::Paleta,
                                                         .ocultarSubtituloVazio = true},
                                                        FDesc.titulo, FDesc.subtitulo, pnlHeader, lblTitulo, lblSubtitulo);
    QVBoxLayout* raiz = cabecalho.raiz;
    if (FDesc.semBorda && !FDesc.redimensionavel) {
        btnFechar = new QToolButton(pnlHeader);
        btnFechar->setObjectName(QStringLiteral("btnFechar"));
        btnFechar->setText(QStringLiteral("×"));
        btnFechar->setAutoRaise(true);
        TextoBranco(btnFechar);
        QFont fx = btnFechar->font();
        fx.setPointSize(16);
        btnFechar->setFont(fx);
        cabecalho.faixa->addWidget(btnFechar, 0, Qt::AlignTop);
        connect(btnFechar, &QToolButton::clicked, this, &DialogoBusca::btnFecharClick);
        pnlHeader->installEventFilter(this); // dragging the header moves the window
    }

    pnlCorpo = NovoPainel(this, QStringLiteral("pnlCorpo"));
    raiz->addWidget(pnlCorpo, 1);
    auto* fora = new QVBoxLayout(pnlCorpo);
    fora->setContentsMargins(12, 12, 12, 12);
    pnlCard = NovoPainel(pnlCorpo, QStringLiteral("pnlCard"));
    fora->addWidget(pnlCard);
    auto* corpo = new QVBoxLayout(pnlCard);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(10);

    // Filter card.
    pnlFiltro = NovoPainel(pnlCard, QStringLiteral("pnlFiltro"));
    FLayoutFiltro = new QVBoxLayout(pnlFiltro);
    FLayoutFiltro->setContentsMargins(12, 10, 12, 10);
    if (!FDesc.rotuloPesquisa.isEmpty())
        FLayoutFiltro->addWidget(new QLabel(FDesc.rotuloPesquisa, pnlFiltro));
    auto* linhaPesquisa = new QHBoxLayout;
    edPesquisa = NovaEdicao(pnlFiltro, QStringLiteral("edPesquisa"));
    edPesquisa->setPlaceholderText(FDesc.dicaPesquisa);
    edPesquisa->setToolTip(FDesc.dicaPesquisa);
    edPesquisa->setClearButtonEnabled(true);
    edPesquisa->setMaxLength(FiltroPesquisa::TamanhoMaximo);
    if (FDesc.maiusculas)
        ForcarMaiusculas(edPesquisa);
    linhaPesquisa->addWidget(edPesquisa, 1);
    if (FDesc.botaoAtualizar) {
        btnAtualizar = NovoBotao(pnlFiltro, FDesc.textoAtualizar, QStringLiteral("btnAtualizar"));
        linhaPesquisa->addWidget(btnAtualizar);
        connect(btnAtualizar, &QPushButton::clicked, this, &DialogoBusca::btnAtualizarClick);
    }
    FLayoutFiltro->addLayout(linhaPesquisa);
    corpo->addWidget(pnlFiltro);

    // Grid with its summary line.
    pnlLista = NovoPainel(pnlCard, QStringLiteral("pnlLista"));
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(4);
    dsItens = new ModeloGrade(this);
    dsItens->setObjectName(QStringLiteral("dsItens"));
    dsItens->DefinirColunas(FDesc.colunas);
    gridItens = new GradeBusca(pnlLista);
    gridItens->setObjectName(QStringLiteral("gridItens"));
    gridItens->setModel(dsItens);
    // The room left over goes to the name, not to the last column.
    DimensionarColunas(gridItens, true);
    lista->addWidget(gridItens, 1);
    lblResumo = NovoRotulo(pnlLista, QString(), QStringLiteral("lblResumo"));
    lblResumo->setContentsMargins(6, 2, 6, 2);
    lista->addWidget(lblResumo);
    corpo->addWidget(pnlLista, 1);

    // Footer: selected item, key hint and buttons.
    pnlRodape = NovoPainel(pnlCard, QStringLiteral("pnlRodape"));
    auto* rodape = new QHBoxLayout(pnlRodape);
    rodape->setContentsMargins(12, 8, 12, 8);
    FLayoutRodape = new QVBoxLayout;
    if (FDesc.linhaSelecionado) {
        auto* rotulo = new QLabel(QStringLiteral("ITEM SELECIONADO"), pnlRodape);
        QFont fb = rotulo->font();
        fb.setBold(true);
        rotulo->setFont(fb);
        FLayoutRodape->addWidget(rotulo);
        lblSelecionado = NovoRotulo(pnlRodape, QString(), QStringLiteral("lblSelecionado"));
        FLayoutRodape->addWidget(lblSelecionado);
    }
    if (!FDesc.textoTeclas.isEmpty()) {
        lblTeclas = NovoRotulo(pnlRodape, FDesc.textoTeclas, QStringLiteral("lblTeclas"));
        FLayoutRodape->addWidget(lblTeclas);
    }
    rodape->addLayout(FLayoutRodape, 1);
    if (FDesc.botoesRodape) {
        btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlRodape);
        btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
        btnSelecionar = new QPushButton(FDesc.textoSelecionar, pnlRodape);
        btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
        // A QDialog lets Enter press an autoDefault button. With that off, only the configured
        // default is left, and the Enter rules in TratarTecla decide the rest.
        for (QPushButton* b : {btnCancelar, btnSelecionar})
            b->setAutoDefault(false);
        btnSelecionar->setDefault(FDesc.selecionarPadrao);
        rodape->addWidget(btnCancelar, 0, Qt::AlignBottom);
        rodape->addWidget(btnSelecionar, 0, Qt::AlignBottom);
        connect(btnCancelar, &QPushButton::clicked, this, &DialogoBusca::btnCancelarClick);
        connect(btnSelecionar, &QPushButton::clicked, this, &DialogoBusca::btnSelecionarClick);
        // There is nothing to choose until AtualizarResumoBusca finds rows.
        btnSelecionar->setEnabled(false);
    }
    corpo->addWidget(pnlRodape);

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    // The timer repeats, so Pesquisar stops it. While active it also means that the text has
    // changed since the last search, which TratarTecla relies on.
    tmrPesquisa->setSingleShot(false);
    tmrPesquisa->setInterval(FDesc.intervaloMs);
    connect(tmrPesquisa, &QTimer::timeout, this, &DialogoBusca::tmrPesquisaTimer);

    connect(edPesquisa, &QLineEdit::textChanged, this, &DialogoBusca::edPesquisaChange);
    connect(gridItens, &GradeBusca::DuploClique, this, &DialogoBusca::gridItensDblClick);
    // The selection model belongs to the model set above, so this connection has to come after
    // setModel; another setModel call would leave it on the old one.
    connect(gridItens->selectionModel(), &QItemSelectionModel::currentChanged, this, &DialogoBusca::dsItensDataChange);

    // Comes last so that the controls exist. showEvent repeats it for those added after this
    // constructor.
    InstalarTeclas();
}

DialogoBusca::~DialogoBusca() = default;

void DialogoBusca::VincularConsultas()
{
    TLOGON* logon = TLOGON::Instancia();
    if (!logon || !logon->Conectado())
        throw ErroSistema(FDesc.erroConexao);
}

void DialogoBusca::InstalarTeclas()
{
    const auto filhos = findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        // Removing first leaves one registration per widget, however often this runs.
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

int DialogoBusca::LinhaAtual() const
{
    const QModelIndex i = gridItens->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString DialogoBusca::TextoAtual(const QString& campo) const { return dsItens->Texto(LinhaAtual(), campo); }

// Loads the rows for the trimmed search text and answers whether that worked. An error is only
// noted inside the block and shown after it, once the grid and the button work again, so the
// message does not open over a frozen list.
bool DialogoBusca::Pesquisar()
{
    // A search started by F5, Enter or the button replaces the pending one, so the same text is
    // not queried twice.
    tmrPesquisa->stop();
    bool falhou = false;
    QString erro;
    {
        CursorEspera cursor;
        if (btnAtualizar)
            btnAtualizar->setEnabled(false);
        gridItens->setUpdatesEnabled(false);
        // Loading and moving to row 0 change the current row. The flag makes dsItensDataChange
        // skip those signals, and AtualizarResumoBusca updates everything once at the end.
        FCarregando = true;
        try {
            const ConsultaBusca consulta = MontarConsulta(edPesquisa->text().trimmed());
            dsItens->Carregar(Conexao(), consulta.sql, consulta.parametros);
            if (dsItens->Linhas() > 0)
                gridItens->setCurrentIndex(dsItens->index(0, 0));
            // Runs inside the try, so an error here also counts as a failed search and empties the
            // list.
            AposPesquisar();
        } catch (const std::exception& e) {
            falhou = true;
            erro = MensagemDe(e);
            // Emptied so that rows of the previous search are not taken for the result of this
            // one.
            dsItens->Limpar();
        } catch (...) {
            falhou = true;
            erro = QStringLiteral("Erro inesperado.");
            dsItens->Limpar();
        }
        FCarregando = false;
        gridItens->setUpdatesEnabled(true);
        if (btnAtualizar)
            btnAtualizar->setEnabled(true);
    }
    if (falhou) {
        Dialogos::Erro(erro);
        return false;
    }
    AtualizarResumoBusca();
    return true;
}

void DialogoBusca::AtualizarResumoBusca()
{
    if (btnSelecionar)
        btnSelecionar->setEnabled(dsItens->Linhas() > 0);
    lblResumo->setText(TextoResumo());
    AtualizarSelecionado();
}

void DialogoBusca::AtualizarSelecionado()
{
    if (!lblSelecionado)
        return;
    if (dsItens->Linhas() == 0) {
        lblSelecionado->setText(QStringLiteral("Nenhum item selecionado."));
        return;
    }
    // Reads the fixed fields CODIGO and NOME, not campoCodigo, so a query used with this line has
    // to return both. A row with 12 and CAFE shows "12  -  CAFE".
    lblSelecionado->setText(TextoAtual(QStringLiteral("CODIGO")) + QStringLiteral("  -  ") + TextoAtual(QStringLiteral("NOME")));
}

void DialogoBusca::SelecionarItem()
{
    if (dsItens->Linhas() == 0) {
        if (!FDesc.avisoSemLinhas.isEmpty())
            Dialogos::Informacao(FDesc.avisoSemLinhas);
        return;
    }
    if (LinhaAtual() < 0)
        return;
    // A row without a code is no choice: the window stays open and nothing is stored.
    const QString codigo = TextoAtual(FDesc.campoCodigo);
    if (codigo.isEmpty())
        return;
    // Set before accept, because accept runs done, and done would apply the no-choice rule over
    // the stored code if the flag were still false.
    FSelecionado = true;
    GravarEscolha(codigo);
    accept();
}

void DialogoBusca::CancelarSelecao() { reject(); }

void DialogoBusca::GravarEscolha(const QString& codigo) { CodigoSelecionado = codigo; }

void DialogoBusca::GravarSemEscolha()
{
    switch (FDesc.semEscolha) {
    case DescricaoBusca::SemEscolha::Limpar: CodigoSelecionado.clear(); break;
    case DescricaoBusca::SemEscolha::Zero: CodigoSelecionado = QStringLiteral("0"); break;
    // The shared code keeps its earlier value, so a caller using Nada has to look at the dialog's
    // result to know whether anything was chosen.
    case DescricaoBusca::SemEscolha::Nada: break;
    }
}

void DialogoBusca::TextoAlterado()
{
    // An interval of 0 or less turns off searching while typing; the search then runs only when
    // asked for.
    if (FDesc.intervaloMs <= 0)
        return;
    // Counts the interval from the latest change: with 300 ms, changes at 0 and 200 ms give one
    // search at 500 ms.
    tmrPesquisa->stop();
    tmrPesquisa->start();
    if (!FDesc.textoPesquisando.isEmpty())
        lblResumo->setText(FDesc.textoPesquisando);
}

void DialogoBusca::edPesquisaChange() { TextoAlterado(); }

void DialogoBusca::tmrPesquisaTimer()
{
    tmrPesquisa->stop();
    Pesquisar();
}

void DialogoBusca::btnAtualizarClick() { Pesquisar(); }
void DialogoBusca::btnSelecionarClick() { SelecionarItem(); }
void DialogoBusca::btnCancelarClick() { CancelarSelecao(); }
void DialogoBusca::btnFecharClick() { CancelarSelecao(); }
void DialogoBusca::gridItensDblClick() { SelecionarItem(); }

void DialogoBusca::dsItensDataChange()
{
    if (FCarregando)
        return;
    // With resumoSegueLinha the summary text depends on the current row, so it is rebuilt on each
    // move; otherwise only the selected item changes.
    if (FDesc.resumoSegueLinha)
        AtualizarResumoBusca();
    else
        AtualizarSelecionado();
}

void DialogoBusca::CentralizarNaTela()
{
    // The reference is the parent's window or, without a parent, the active window. It is null
    // when centring on the main window is not asked for.
    QWidget* principal = FDesc.centrarNaPrincipal ? (parentWidget() ? parentWidget()->window() : QApplication::activeWindow())
                                                  : nullptr;
    // The active window may be this dialog itself, which cannot serve as its own reference.
    if (principal == this)
        principal = nullptr;
    QScreen* tela = principal ? principal->screen() : (parentWidget() ? parentWidget()->screen() : screen());
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    // The window frame (a bordered window) counts within the work area.
    const QSize moldura = (frameGeometry().size() - geometry().size()).expandedTo(QSize(0, 0));
    QSize s = size();
    if (FDesc.maximo.isValid())
        s = s.boundedTo(FDesc.maximo);
    QRect area;
    if (tela) {
        area = tela->availableGeometry();
        // A work area of 1366 x 728 and a frame of 16 x 39 leave at most 1350 x 689 for the
        // contents.
        s = s.boundedTo(area.size() - moldura);
        // A minimum above the fitted size would make resize grow the window past the work area
        // again, so it is lowered first.
        if (minimumWidth() > s.width() || minimumHeight() > s.height())
            setMinimumSize(minimumSize().boundedTo(s));
    }
    // A maximised, minimised or full-screen state would override the size and position set below.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    resize(s);
    // Without a screen the area is invalid, and half the window's own size puts it near the
    // origin.
    QPoint centro = area.isValid() ? area.center() : QPoint(s.width() / 2, s.height() / 2);
    if (principal && principal->isVisible())
        centro = principal->frameGeometry().center();
    // The rectangle includes the frame because move places the frame's corner, not that of the
    // contents.
    QRect r(QPoint(0, 0), s + moldura);
    r.moveCenter(centro);
    move(r.topLeft());
}

void DialogoBusca::AplicarCores()
{
    // With Tema the colours come from the numbers in the session and the method ends here;
    // otherwise they come from the main window's colour texts.
    if (FDesc.cores == DescricaoBusca::Cores::Tema) {
        const QColor fundo = CorParaQColor(TemaCorFundo);
        CorDeFundo(pnlHeader, CorParaQColor(TemaCorTitulo));
        CorDeFundo(pnlCorpo, CorParaQColor(TemaCorBorda));
        CorDeFundo(pnlFiltro, fundo);
        CorDeFundo(lblResumo, fundo);
        CorDeFundo(pnlRodape, fundo);
        if (FDesc.arredondar)
            ArredondarForm(this, 20, true, 1, 0);
        return;
    }
    // A header colour text not set yet (the appearance screen not used in
    // this copy) falls back to the theme's title colour: the header's white
    // captions always stand on a dark band, never on the plain window grey.
    const QColor topo = CorDoTexto(CorFormTop);
    CorDeFundo(pnlHeader, topo.isValid() ? topo : CorParaQColor(TemaCorTitulo));
    CorDeFundo(pnlCorpo, CorDoTexto(CorForm));
    if (FDesc.corCard) {
        // The inner card gets some room around its contents.
        pnlCard->layout()->setContentsMargins(10, 10, 10, 10);
        CorDeFundo(pnlCard, CorDoTexto(CorCard));
    }
    if (FDesc.arredondarJanela > 0) {
        // Forces the pending layout now, so the card and the window have their final sizes when
        // they are rounded.
        if (layout())
            layout()->activate();
        ArredondarJanela(pnlCard, FDesc.arredondarJanela);
        ArredondarJanela(this, FDesc.arredondarJanela);
    }
}

void DialogoBusca::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window again after hiding it skips the steps below, so its position, search text
    // and rows stay as they were.
    if (FMostrado)
        return;
    FMostrado = true;
    InstalarTeclas();
    CentralizarNaTela();
    AplicarCores();
    edPesquisa->setFocus();
    edPesquisa->selectAll();
    // The first search runs after the window is placed and coloured; with pesquisarAoCriar it is
    // left out here.
    if (!FDesc.pesquisarAoCriar)
        Pesquisar();
}

// Answers true when the key is used up. The object is the control that received it, or the dialog
// itself when called from keyPressEvent, and the meaning of Enter depends on it.
bool DialogoBusca::TratarTecla(QObject* o, QKeyEvent* k)
{
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (k->key() == Qt::Key_Escape) {
        if (FDesc.teclaEsc)
            CancelarSelecao();
        return true; // without a cancel, Esc does nothing
    }
    if (k->key() == Qt::Key_F5 && FDesc.teclaF5) {
        Pesquisar();
        return true;
    }
    if (EhEnter(k) && ctrl && FDesc.teclaCtrlEnter) {
        SelecionarItem();
        return true;
    }
    if (k->key() == Qt::Key_F && ctrl && FDesc.teclaCtrlF) {
        edPesquisa->setFocus();
        edPesquisa->selectAll();
        return true;
    }
    // Ctrl+Enter gets here when teclaCtrlEnter is off; it is passed on and not treated as a plain
    // Enter.
    if (!EhEnter(k) || ctrl)
        return false;
    switch (FDesc.enter) {
    case DescricaoBusca::Enter::Pesquisa:
        if (o == edPesquisa) {
            // With enterPesquisaSoPendente, Enter searches only while the timer is active, that
            // is, for text not searched yet. Otherwise it just moves to the grid, where a second
            // Enter chooses the row.
            if (!FDesc.enterPesquisaSoPendente || tmrPesquisa->isActive())
                Pesquisar();
            if (!FDesc.enterGradeSoComLinhas || dsItens->Linhas() > 0)
                gridItens->setFocus();
            return true;
        }
        if (o == gridItens) {
            SelecionarItem();
            return true;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            b->click();
            return true;
        }
        return false;
    case DescricaoBusca::Enter::Seleciona:
        // Enter on a button other than btnSelecionar presses it, so Cancelar still cancels. From
        // the search box, the grid or btnSelecionar it chooses the item.
        if (auto* b = qobject_cast<QAbstractButton*>(o); b && b != btnSelecionar) {
            b->click();
            return true;
        }
        SelecionarItem();
        return true;
    case DescricaoBusca::Enter::ProximoControle:
        focusNextChild();
        return true;
    }
    return false;
}

bool DialogoBusca::eventFilter(QObject* o, QEvent* e)
{
    // The filter sees a key before the control does, so a key used up here never reaches the grid
    // or the search box. Keys sent to the dialog itself are left to keyPressEvent.
    if (e->type() == QEvent::KeyPress && o != this) {
        // A key left unhandled here may climb to the parents and be looked
        // at again; the answer for it is the same there, so nothing runs twice.
        return TratarTecla(o, static_cast<QKeyEvent*>(e));
    }
    if (o == pnlHeader && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // The window system takes over the drag, which needs a native window; windowHandle is null
        // until there is one.
        if (m->button() == Qt::LeftButton && windowHandle()) {
            windowHandle()->startSystemMove();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void DialogoBusca::keyPressEvent(QKeyEvent* e)
{
    if (TratarTecla(this, e))
        return;
    QDialog::keyPressEvent(e);
}

void DialogoBusca::done(int r)
{
    // Keeps a pending search from running after the window has closed.
    tmrPesquisa->stop();
    // An Accepted result is not enough: if the dialog was accepted without going through
    // SelecionarItem, FSelecionado is false and it counts as no choice.
    if (r != QDialog::Accepted || !FSelecionado)
        GravarSemEscolha();
    QDialog::done(r);
}
