/*
 * Runs the counter sales screen: tickets on the left, the current ticket with its entry row and
 * items on the right. Rows of qAtendimentos and qItens match FAtendimentos and FItens index by
 * index, and the grid's current row decides which ticket the actions work on. An action calls a
 * counter function and then reloads through CarregarAtendimentos, which ends in MostrarAtendimento
 * and CarregarItens. A typed code has to pass through LocalizarCodigo before btnAdicionarItemClick
 * accepts it. FAtualizando mutes the grid's handlers during reloads, and the two FResolvendo flags
 * stop focus changes from starting a lookup inside another.
 */
#include "counter/formbalcao.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/ui/janela.h"
#include "core/base/erros.h"
#include "core/acesso/formacessos.h"
#include "core/ui/kit.h"
#include "core/ui/modelograde.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "core/ui/telas.h"
#include "counter/formabrfec.h"
#include "counter/formfeccom.h"
#include "counter/formfecha.h"
#include "counter/formrecupom.h"
#include "counter/formsetcom.h"
#include "registrations/buscas.h"
#include "registrations/agendarretorno.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QHash>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString TextoDescricaoPadrao = QStringLiteral("Informe ou pesquise um produto/servico");
const QString CorVerde = QStringLiteral("#459B51");
const QString CorVermelha = QStringLiteral("#E5464F");
const QString CorNeutra = QStringLiteral("#85727B");
// Size before enlargement. AmpliarLayout multiplies the minimum by the same factor it uses for the
// window, so the minimum has to stay at or below the design size.
constexpr int LarguraProjeto = 1000;
constexpr int AlturaProjeto = 600;
constexpr int LarguraMinima = 900;
constexpr int AlturaMinima = 560;

QString Cor(int cor) { return CorParaQColor(cor).name(); }

// Replaces the label's whole style sheet, so any style set on it earlier is lost.
void Faixa(QLabel* rotulo, const QString& texto, const QString& fundo)
{
    rotulo->setText(texto);
    rotulo->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 4px 10px; border-radius: 4px; }").arg(fundo));
}

// The parent widget owns the grid, while the callers parent the model to the form. The columns are
// described by the caller.
QTableView* Grade(QWidget* pai, const QString& nome, QStandardItemModel* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    PrepararGrade(g, modelo, {.alturaLinha = 0, .destacarCabecalho = false, .linhasAlternadas = true});
    return g;
}

// The caller owns the cell until appendRow hands it to a model. Cells hold display text only; the
// code reads numbers and ids from FAtendimentos and FItens, not back from here.
QStandardItem* Celula(const QString& texto, bool direita = false)
{
    auto* c = new QStandardItem(texto);
    if (direita)
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

// Qt reports the main key as Key_Return and the keypad one as Key_Enter; both have to count.
bool EhEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// A focus change inside the window (not a switch to another window or a
// popup): the box was really left.
bool SaidaDoCampo(const QFocusEvent* f)
{
    // Opening a message box or a lookup window takes the focus with the active window reason, so
    // neither counts as leaving the box.
    return f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason;
}

// Reads the choice that the search screens leave in the shared CodigoSelecionado. Text such as "
// 12 " gives 12; empty text, "abc", "0" and negatives give 0, which callers read as nothing
// chosen.
int CodigoEscolhido()
{
    bool ok = false;
    const int codigo = CodigoSelecionado.trimmed().toInt(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

} // namespace

// Throws only when the connection module is missing. A failure while loading the data is shown as
// a message and leaves the screen open, so that btnAtualizar can try again.
TFormBalcao::TFormBalcao(QWidget* parent) : QDialog(parent)
{
    // Tested before any widget is created, because everything below reads data.
    if (!TLOGON::Instancia())
        throw ErroSistema(QStringLiteral("Modulo de conexao LOGON nao foi inicializado."));
    setObjectName(QStringLiteral("TFormBalcao"));
    setWindowTitle(QStringLiteral("Lumiva - Vendas e Serviços"));
    setWindowFlag(Qt::FramelessWindowHint);
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPointSize(9);
    setFont(fonte);
    setMinimumSize(LarguraMinima, AlturaMinima);
    resize(LarguraProjeto, AlturaProjeto);
    MontarTela();
    // Has to follow MontarTela: the filter goes only on the widgets that exist at this moment.
    InstalarTeclas();
    ReservarTeclaF2(this); // "F2 novo", not the calculator

    // Keeps the grid's handlers quiet while the first list is loaded. CarregarAtendimentos
    // restores the value it found, so the flag stays on until it is cleared below.
    FAtualizando = true;
    lblEmpresa->setText(EmpresaNome.trimmed());
    edQuantidade->setText(QStringLiteral("1"));
    edPreco->clear();
    edCodigo->clear();
    edProfissional->clear();
    lblDescricaoItem->setText(TextoDescricaoPadrao);
    memHistorico->clear();
    btnExcluirAtendimento->setEnabled(true);
    // Loading the tickets ends by showing the current one (its items and its
    // client's history); only when it failed is the ticket shown apart.
    bool carregados = false;
    try {
        LerEstadoCaixa();
        CarregarAtendimentos(0);
        carregados = true;
    } catch (const std::exception& e) {
        FAtualizando = false;
        Dialogos::Aviso(MensagemDe(e));
    }
    FAtualizando = false;
    if (!carregados) {
        try {
            // If no list was read there is no current row, and this shows the empty state. If the
            // list arrived and only its items or history failed, this tries them once more.
            MostrarAtendimento();
        } catch (const std::exception& e) {
            Dialogos::Aviso(MensagemDe(e));
        }
    }
    edAtendimento->setFocus();
}

TFormBalcao::~TFormBalcao() = default;

// Builds every control and layout and then connects the signals, without reading data. The
// connections come last because they need the controls and the grid's selection model to exist.
void TFormBalcao::MontarTela()
{
    // Header.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, {.margens = QMargins(16, 10, 12, 10), .espacamento = 2, .pontosTitulo = 15},
        QStringLiteral("Vendas e atendimentos"), QStringLiteral("Produtos e serviços em um único fluxo"), pnlHeader,
        lblTitulo, lblSubtitulo);
    QVBoxLayout* raiz = cabecalho.raiz;
    QHBoxLayout* cab = cabecalho.faixa;
    lblEmpresa = NovoRotulo(pnlHeader, QString(), QStringLiteral("lblEmpresa"), {.negrito = true});
    lblEmpresa->setStyleSheet(QStringLiteral("color: white;"));
    cabecalho.textos->addWidget(lblEmpresa);
    lblCaixa = NovoRotulo(pnlHeader, QString(), QStringLiteral("lblCaixa"), {.negrito = true, .pontos = 10});
    lblCaixa->setAlignment(Qt::AlignCenter);
    lblCaixa->setMinimumWidth(200);
    cab->addWidget(lblCaixa);
    btnCaixa = NovoBotao(pnlHeader, QStringLiteral("Abrir Caixa"), QStringLiteral("btnCaixa"));
    BitBtn1 = NovoBotao(pnlHeader, QStringLiteral("Imp. caixa"), QStringLiteral("BitBtn1"));
    btnAgenda = NovoBotao(pnlHeader, QStringLiteral("Agenda"), QStringLiteral("btnAgenda"));
    btnReimprimir = NovoBotao(pnlHeader, QStringLiteral("Reimprimir"), QStringLiteral("btnReimprimir"));
    btnConfigCupom = NovoBotao(pnlHeader, QStringLiteral("Configurar"), QStringLiteral("btnConfigCupom"));
    btnSair = NovoBotao(pnlHeader, QStringLiteral("Sair"), QStringLiteral("btnSair"));
    for (QPushButton* b : {btnCaixa, BitBtn1, btnAgenda, btnReimprimir, btnConfigCupom, btnSair})
        cab->addWidget(b);

    pnlWorkspace = NovoPainel(this, QStringLiteral("pnlWorkspace"));
    auto* area = new QVBoxLayout(pnlWorkspace);
    area->setContentsMargins(8, 8, 8, 8);
    splPrincipal = new QSplitter(Qt::Horizontal, pnlWorkspace);
    splPrincipal->setObjectName(QStringLiteral("splPrincipal"));
    // Neither side can be dragged down to nothing, so the list and the entry row stay reachable.
    splPrincipal->setChildrenCollapsible(false);
    area->addWidget(splPrincipal);
    raiz->addWidget(pnlWorkspace, 1);

    // Left: the ticket list.
    auto* esquerda = new QWidget(splPrincipal);
    auto* colE = new QVBoxLayout(esquerda);
    colE->setContentsMargins(0, 0, 0, 0);
    colE->setSpacing(6);
    pnlAtendimentosTitulo = NovoPainel(esquerda, QStringLiteral("pnlAtendimentosTitulo"));
    auto* tit = new QGridLayout(pnlAtendimentosTitulo);
    tit->setContentsMargins(8, 6, 8, 6);
    lblNumeroAtendimento = NovoRotulo(pnlAtendimentosTitulo, QStringLiteral("Nº do Atendimento"), QStringLiteral("lblNumeroAtendimento"));
    edAtendimento = NovaEdicao(pnlAtendimentosTitulo, QStringLiteral("edAtendimento"));
    CampoNumerico(edAtendimento);
    // Nine digits at most, so a typed number always fits an int; 999999999 is below the limit of
    // 2147483647.
    edAtendimento->setMaxLength(9);
    // ResolverAtendimento also accepts the letter N in this box. A digits-only validator like the
    // one on edProfissional would shut that off.
    ForcarMaiusculas(edAtendimento);
    btnNovoAtendimento = NovoBotao(pnlAtendimentosTitulo, QStringLiteral("+ Novo atendimento  F2"), QStringLiteral("btnNovoAtendimento"));
    tit->addWidget(lblNumeroAtendimento, 0, 0);
    tit->addWidget(edAtendimento, 1, 0);
    tit->addWidget(btnNovoAtendimento, 1, 1);
    colE->addWidget(pnlAtendimentosTitulo);

    // The column order has to match the cells appended in CarregarAtendimentos.
    qAtendimentos = new QStandardItemModel(0, 4, this);
    qAtendimentos->setObjectName(QStringLiteral("qAtendimentos"));
    qAtendimentos->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Cliente"), QStringLiteral("Profissional"),
                                              QStringLiteral("Total")});
    DescreverColuna(qAtendimentos, 0, TipoColuna::Codigo, 50);
    DescreverColuna(qAtendimentos, 1, TipoColuna::Texto, 130);
    DescreverColuna(qAtendimentos, 2, TipoColuna::Texto, 100);
    DescreverColuna(qAtendimentos, 3, TipoColuna::Moeda, 80);
    grdAtendimentos = Grade(esquerda, QStringLiteral("grdAtendimentos"), qAtendimentos);
    colE->addWidget(grdAtendimentos, 1);

    pnlAtendimentoAcoes = NovoPainel(esquerda, QStringLiteral("pnlAtendimentoAcoes"));
    auto* acoes = new QGridLayout(pnlAtendimentoAcoes);
    acoes->setContentsMargins(8, 6, 8, 6);
    btnAtualizar = NovoBotao(pnlAtendimentoAcoes, QStringLiteral("Atualizar  F8"), QStringLiteral("btnAtualizar"));
    btnTrocarCliente = NovoBotao(pnlAtendimentoAcoes, QStringLiteral("Trocar cliente"), QStringLiteral("btnTrocarCliente"));
    btnTrocarAtendente = NovoBotao(pnlAtendimentoAcoes, QStringLiteral("Trocar prof."), QStringLiteral("btnTrocarAtendente"));
    btnFichaCliente = NovoBotao(pnlAtendimentoAcoes, QStringLiteral("Ficha / período cliente"), QStringLiteral("btnFichaCliente"));
    btnExcluirAtendimento = NovoBotao(pnlAtendimentoAcoes, QStringLiteral("Excluir atendimento"), QStringLiteral("btnExcluirAtendimento"));
    acoes->addWidget(btnAtualizar, 0, 0);
    acoes->addWidget(btnTrocarCliente, 0, 1);
    acoes->addWidget(btnTrocarAtendente, 0, 2);
    acoes->addWidget(btnFichaCliente, 1, 0, 1, 2);
    acoes->addWidget(btnExcluirAtendimento, 1, 2);
    lblHistorico = NovoRotulo(pnlAtendimentoAcoes, QStringLiteral("Histórico recente do cliente"), QStringLiteral("lblHistorico"), {.negrito = true});
    memHistorico = new QPlainTextEdit(pnlAtendimentoAcoes);
    memHistorico->setObjectName(QStringLiteral("memHistorico"));
    memHistorico->setReadOnly(true);
    memHistorico->setMaximumHeight(80);
    // Tab skips this read-only box, but a click still lets the user select and copy its text.
    memHistorico->setFocusPolicy(Qt::ClickFocus);
    acoes->addWidget(lblHistorico, 2, 0, 1, 3);
    acoes->addWidget(memHistorico, 3, 0, 1, 3);
    colE->addWidget(pnlAtendimentoAcoes);

    // Right: the current ticket, the entry and the items.
    auto* direita = new QWidget(splPrincipal);
    auto* colD = new QVBoxLayout(direita);
    colD->setContentsMargins(0, 0, 0, 0);
    colD->setSpacing(6);
    pnlAtendimentoAtual = NovoPainel(direita, QStringLiteral("pnlAtendimentoAtual"));
    auto* atual = new QHBoxLayout(pnlAtendimentoAtual);
    atual->setContentsMargins(10, 6, 10, 6);
    lblAtendimentoAtual = NovoRotulo(pnlAtendimentoAtual, QString(), QStringLiteral("lblAtendimentoAtual"), {.negrito = true, .pontos = 16});
    auto* nomes = new QVBoxLayout;
    lblClienteAtual = NovoRotulo(pnlAtendimentoAtual, QString(), QStringLiteral("lblClienteAtual"), {.negrito = true, .pontos = 11});
    lblProfissionalAtual = NovoRotulo(pnlAtendimentoAtual, QString(), QStringLiteral("lblProfissionalAtual"));
    nomes->addWidget(lblClienteAtual);
    nomes->addWidget(lblProfissionalAtual);
    lblStatusAtendimento = NovoRotulo(pnlAtendimentoAtual, QString(), QStringLiteral("lblStatusAtendimento"), {.negrito = true});
    lblStatusAtendimento->setAlignment(Qt::AlignCenter);
    atual->addWidget(lblAtendimentoAtual);
    atual->addSpacing(12);
    atual->addLayout(nomes, 1);
    atual->addWidget(lblStatusAtendimento);
    colD->addWidget(pnlAtendimentoAtual);

    pnlLancamento = NovoPainel(direita, QStringLiteral("pnlLancamento"));
    auto* lanc = new QGridLayout(pnlLancamento);
    lanc->setContentsMargins(10, 6, 10, 6);
    lblLancamento = NovoRotulo(pnlLancamento, QStringLiteral("Adicionar produto / serviço"), QStringLiteral("lblLancamento"), {.negrito = true});
    lanc->addWidget(lblLancamento, 0, 0, 1, 8);
    lanc->addWidget(NovoRotulo(pnlLancamento, QStringLiteral("Código")), 1, 0);
    edCodigo = NovaEdicao(pnlLancamento, QStringLiteral("edCodigo"));
    // The limit also cuts text put in by setText, and the asterisk that btnPesquisarKitClick
    // places before a composition code counts among the 14 characters.
    edCodigo->setMaxLength(14);
    ForcarMaiusculas(edCodigo);
    btnPesquisarProduto = NovoBotao(pnlLancamento, QStringLiteral("Produto  F3"), QStringLiteral("btnPesquisarProduto"));
    btnPesquisarKit = NovoBotao(pnlLancamento, QStringLiteral("Composição"), QStringLiteral("btnPesquisarKit"));
    // The description takes the room its columns leave; its text never moves
    // the entry row.
    lblDescricaoItem = NovoRotuloElidido(pnlLancamento, QString(), QStringLiteral("lblDescricaoItem"), {.negrito = true});
    lblDescricaoItem->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lanc->addWidget(edCodigo, 2, 0);
    lanc->addWidget(btnPesquisarProduto, 2, 1);
    lanc->addWidget(btnPesquisarKit, 2, 2);
    lanc->addWidget(lblDescricaoItem, 2, 3, 1, 5);
    lanc->addWidget(NovoRotulo(pnlLancamento, QStringLiteral("Profissional")), 3, 0);
    lanc->addWidget(NovoRotulo(pnlLancamento, QStringLiteral("Qtd.")), 3, 2);
    lanc->addWidget(NovoRotulo(pnlLancamento, QStringLiteral("Preço")), 3, 3);
    edProfissional = NovaEdicao(pnlLancamento, QStringLiteral("edProfissional"));
    CampoNumerico(edProfissional);
    edProfissional->setMaxLength(9);
    // Digits only, and empty is allowed; btnAdicionarItemClick refuses the empty value later. The
    // validator belongs to the box and is freed with it.
    edProfissional->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edProfissional));
    btnPesquisarProfissional = NovoBotao(pnlLancamento, QStringLiteral("..."), QStringLiteral("btnPesquisarProfissional"));
    btnPesquisarProfissional->setMaximumWidth(32);
    edQuantidade = NovaEdicao(pnlLancamento, QStringLiteral("edQuantidade"));
    CampoNumerico(edQuantidade);
    edQuantidade->setMaxLength(15);
    edPreco = NovaEdicao(pnlLancamento, QStringLiteral("edPreco"));
    CampoDinheiro(edPreco);
    edPreco->setMaxLength(15);
    chkRetorno = new QCheckBox(QStringLiteral("Agendar retorno do cliente"), pnlLancamento);
    chkRetorno->setObjectName(QStringLiteral("chkRetorno"));
    btnAdicionarItem = new QPushButton(QStringLiteral("Adicionar F4"), pnlLancamento);
    btnAdicionarItem->setObjectName(QStringLiteral("btnAdicionarItem"));
    // An Enter that TratarTecla and the focused control both leave alone reaches QDialog, which
    // clicks the default button.
    btnAdicionarItem->setDefault(true);
    lanc->addWidget(edProfissional, 4, 0);
    lanc->addWidget(btnPesquisarProfissional, 4, 1);
    lanc->addWidget(edQuantidade, 4, 2);
    lanc->addWidget(edPreco, 4, 3);
    lanc->addWidget(chkRetorno, 4, 4, 1, 2);
    lanc->addWidget(btnAdicionarItem, 4, 6, 1, 2);
    colD->addWidget(pnlLancamento);

    pnlItensTitulo = NovoPainel(direita, QStringLiteral("pnlItensTitulo"));
    auto* itensTit = new QHBoxLayout(pnlItensTitulo);
    itensTit->setContentsMargins(10, 4, 10, 4);
    itensTit->addWidget(NovoRotulo(pnlItensTitulo, QStringLiteral("Itens do atendimento"), QString(), {.negrito = true}));
    colD->addWidget(pnlItensTitulo);

    // The column order has to match the cells appended in CarregarItens.
    qItens = new QStandardItemModel(0, 7, this);
    qItens->setObjectName(QStringLiteral("qItens"));
    qItens->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto / serviço"), QStringLiteral("Prof."),
                                       QStringLiteral("Qtd."), QStringLiteral("Unitário"), QStringLiteral("Total"),
                                       QStringLiteral("Ret.")});
    DescreverColuna(qItens, 0, TipoColuna::Codigo, 70);
    DescreverColuna(qItens, 1, TipoColuna::Texto, 190);
    DescreverColuna(qItens, 2, TipoColuna::Codigo, 45);
    DescreverColuna(qItens, 3, TipoColuna::Numero, 55);
    DescreverColuna(qItens, 4, TipoColuna::Moeda, 75);
    DescreverColuna(qItens, 5, TipoColuna::Moeda, 80);
    DescreverColuna(qItens, 6, TipoColuna::Codigo, 40);
    grdItens = Grade(direita, QStringLiteral("grdItens"), qItens);
    colD->addWidget(grdItens, 1);

    pnlRodape = NovoPainel(direita, QStringLiteral("pnlRodape"));
    auto* rod = new QGridLayout(pnlRodape);
    rod->setContentsMargins(10, 6, 10, 6);
    lblTotalTitulo = NovoRotulo(pnlRodape, QStringLiteral("TOTAL DO ATENDIMENTO"), QStringLiteral("lblTotalTitulo"), {.negrito = true});
    lblTotal = NovoRotulo(pnlRodape, QStringLiteral("R$ 0,00"), QStringLiteral("lblTotal"), {.negrito = true, .pontos = 16});
    lblAtalhos = NovoRotulo(pnlRodape, QStringLiteral("F2 novo  |  F3 pesquisar  |  F4 adicionar  |  F6 finalizar"), QStringLiteral("lblAtalhos"));
    btnExcluirItem = NovoBotao(pnlRodape, QStringLiteral("Excluir item"), QStringLiteral("btnExcluirItem"));
    btnFinalizar = NovoBotao(pnlRodape, QStringLiteral("Pagamento F6"), QStringLiteral("btnFinalizar"));
    rod->addWidget(lblTotalTitulo, 0, 0);
    rod->addWidget(lblTotal, 1, 0);
    rod->addWidget(lblAtalhos, 2, 0);
    rod->addWidget(btnExcluirItem, 1, 1);
    rod->addWidget(btnFinalizar, 1, 2);
    rod->setColumnStretch(0, 1);
    colD->addWidget(pnlRodape);

    splPrincipal->addWidget(esquerda);
    splPrincipal->addWidget(direita);
    // These factors share out the width when the window is resized; the starting widths are set in
    // showEvent.
    splPrincipal->setStretchFactor(0, 2);
    splPrincipal->setStretchFactor(1, 3);

    connect(btnNovoAtendimento, &QPushButton::clicked, this, &TFormBalcao::btnNovoAtendimentoClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &TFormBalcao::btnAtualizarClick);
    connect(btnTrocarCliente, &QPushButton::clicked, this, &TFormBalcao::btnTrocarClienteClick);
    connect(btnTrocarAtendente, &QPushButton::clicked, this, &TFormBalcao::btnTrocarAtendenteClick);
    connect(btnFichaCliente, &QPushButton::clicked, this, &TFormBalcao::btnFichaClienteClick);
    connect(btnExcluirAtendimento, &QPushButton::clicked, this, &TFormBalcao::btnExcluirAtendimentoClick);
    connect(btnPesquisarProduto, &QPushButton::clicked, this, &TFormBalcao::btnPesquisarProdutoClick);
    connect(btnPesquisarKit, &QPushButton::clicked, this, &TFormBalcao::btnPesquisarKitClick);
    connect(btnPesquisarProfissional, &QPushButton::clicked, this, &TFormBalcao::btnPesquisarProfissionalClick);
    connect(btnAdicionarItem, &QPushButton::clicked, this, &TFormBalcao::btnAdicionarItemClick);
    connect(btnExcluirItem, &QPushButton::clicked, this, &TFormBalcao::btnExcluirItemClick);
    connect(btnFinalizar, &QPushButton::clicked, this, &TFormBalcao::btnFinalizarClick);
    connect(btnCaixa, &QPushButton::clicked, this, &TFormBalcao::btnCaixaClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormBalcao::BitBtn1Click);
    connect(btnAgenda, &QPushButton::clicked, this, &TFormBalcao::btnAgendaClick);
    connect(btnReimprimir, &QPushButton::clicked, this, &TFormBalcao::btnReimprimirClick);
    connect(btnConfigCupom, &QPushButton::clicked, this, &TFormBalcao::btnConfigCupomClick);
    connect(btnSair, &QPushButton::clicked, this, &TFormBalcao::btnSairClick);

    // Setting a model on a view gives it a new selection model, so this connection is valid only
    // after Grade has attached qAtendimentos. Giving the grid another model later would leave it
    // listening to the old one.
    connect(grdAtendimentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (FAtualizando)
            return;
        ProtegerAcao([this] { MostrarAtendimento(); });
    });
    // A click on the row that is already current does not raise currentRowChanged; this handler
    // reads that ticket again.
    connect(grdAtendimentos, &QTableView::clicked, this, [this] {
        if (FAtualizando)
            return;
        ProtegerAcao([this] { MostrarAtendimento(); });
    });
    connect(grdAtendimentos, &QTableView::doubleClicked, this, [this] {
        if (FAtualizando)
            return;
        ProtegerAcao([this] { MostrarAtendimento(); });
        // After the grid has finished with the mouse.
        QTimer::singleShot(0, edCodigo, [this] { edCodigo->setFocus(); });
    });
    // A code typed by hand has not been looked up yet.
    connect(edCodigo, &QLineEdit::textEdited, this, [this] {
        // textEdited is raised by typing but not by setText, so the code that LocalizarCodigo
        // writes back keeps its located mark. With textChanged a successful lookup could cancel
        // itself.
        FItemLocalizado = false;
        FCodigoRecusado.clear();
    });
}

void TFormBalcao::InstalarTeclas()
{
    // The search is recursive, so it reaches boxes inside panels and the inner parts of the grids.
    // A control created after this call needs its own installEventFilter to answer the shortcuts.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Cash register

void TFormBalcao::LerEstadoCaixa()
{
    // The :: picks the free function; without it the method would call itself. If the read throws,
    // FCaixa and the controls keep the last known state.
    FCaixa = ::LerEstadoCaixa();
    AplicarEstadoCaixa();
}

// A closed register disables opening tickets, entering items, deleting items and payment.
// Refreshing, changing the client or professional, deleting a ticket and the other screens stay
// available.
void TFormBalcao::AplicarEstadoCaixa()
{
    const bool aberto = FCaixa.Aberto();
    lblCaixa->setText(FCaixa.Texto());
    lblCaixa->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 6px 12px; border-radius: 6px; }")
                                .arg(aberto ? CorVerde : CorVermelha));
    for (QWidget* w : std::initializer_list<QWidget*>{btnNovoAtendimento, btnPesquisarProduto, btnPesquisarKit,
                                                      btnPesquisarProfissional, btnAdicionarItem, btnExcluirItem, btnFinalizar,
                                                      edCodigo, edProfissional, edQuantidade, edPreco, chkRetorno})
        w->setEnabled(aberto);
    // The description label doubles as the closed register notice. On an open register only that
    // notice is replaced, so the name of an item already located survives a refresh.
    if (!aberto)
        lblDescricaoItem->setText(AvisoCaixaFechadoBalcao);
    else if (lblDescricaoItem->text() == AvisoCaixaFechadoBalcao)
        lblDescricaoItem->setText(TextoDescricaoPadrao);
}

// Reads the register again instead of relying on FCaixa, since it may have been closed since the
// last read, and refreshes the controls on the way. A failed read counts as closed. The message
// has already been shown when it returns false, so callers just return.
bool TFormBalcao::CaixaAbertoOuAvisa()
{
    try {
        LerEstadoCaixa();
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
        return false;
    }
    if (!FCaixa.Aberto()) {
        Dialogos::Aviso(MensagemCaixaFechadoBalcao);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Tickets

int TFormBalcao::AtendimentoAtual() const
{
    // 0 stands for no ticket, which works because ticket numbers start at 1: ResolverAtendimento
    // and AbrirAtendimento do not accept lower ones.
    const Atendimento* a = AtendimentoCorrente();
    return a ? a->mesa : 0;
}

// The pointer leads into FAtendimentos and dies when the list is reloaded or an entry is removed.
// Callers copy what they need before doing either.
const Atendimento* TFormBalcao::AtendimentoCorrente() const
{
    // The grid row is used directly as the list index, so both must keep the same order. The
    // bounds test covers a moment when one has already changed and the other has not.
    const int linha = grdAtendimentos->currentIndex().isValid() ? grdAtendimentos->currentIndex().row() : -1;
    if (linha < 0 || linha >= FAtendimentos.size())
        return nullptr;
    return &FAtendimentos.at(linha);
}

// An index out of range, -1 included, leaves the grid with no current row, which
// AtendimentoCorrente reports as no ticket.
void TFormBalcao::SelecionarLinhaAtendimento(int linha)
{
    if (linha < 0 || linha >= qAtendimentos->rowCount()) {
        grdAtendimentos->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex i = qAtendimentos->index(linha, 0);
    // The current index is what AtendimentoCorrente reads; selectRow adds the highlight over the
    // whole row.
    grdAtendimentos->setCurrentIndex(i);
    grdAtendimentos->selectRow(linha);
    grdAtendimentos->scrollTo(i);
}

// Reads the ticket list again and selects a row: the ticket numbered manter, or the current one
// when manter is 0, or the first row if that ticket is gone. With ticket 7 current and a new list
// of 3, 7 and 12, row 1 is selected; without 7 it is row 0. Errors pass on to the caller.
void TFormBalcao::CarregarAtendimentos(int manter)
{
    // Taken before the rows are removed, because afterwards the grid has no current ticket to ask
    // for.
    const int numero = manter > 0 ? manter : AtendimentoAtual();
    // The previous value is kept because the constructor calls this with the flag already on;
    // clearing it outright would wake the handlers too early.
    const bool antes = FAtualizando;
    FAtualizando = true;
    try {
        // Read into a local list first: if the read throws, the old list and the old rows are both
        // still there and still match.
        const QList<Atendimento> lista = ListarAtendimentos();
        FAtendimentos = lista;
        qAtendimentos->removeRows(0, qAtendimentos->rowCount());
        int linha = FAtendimentos.isEmpty() ? -1 : 0;
        for (int i = 0; i < FAtendimentos.size(); ++i) {
            const Atendimento& a = FAtendimentos.at(i);
            qAtendimentos->appendRow({Celula(FormatarNumeroAtendimento(a.mesa)), Celula(a.nomeCliente), Celula(a.nomeAtendente),
                                      Celula(a.total.FormatarMoeda(), true)});
            if (numero > 0 && a.mesa == numero)
                linha = i;
        }
        SelecionarLinhaAtendimento(linha);
    } catch (...) {
        FAtualizando = antes;
        throw;
    }
    FAtualizando = antes;
    // The row change above was muted, so the ticket has to be shown explicitly. This runs after
    // the flag is restored and can throw as well.
    MostrarAtendimento();
}

// For reloads that follow an action. The action's own result stands, and a failed reload only
// brings a message instead of an exception in the caller.
void TFormBalcao::RecarregarOuAvisa(int manter)
{
    try {
        CarregarAtendimentos(manter);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
    }
}

// Clears the right side only; the ticket list and its selection are left as they are.
void TFormBalcao::MostrarSemAtendimento()
{
    lblAtendimentoAtual->setText(QStringLiteral("Nenhum"));
    lblClienteAtual->setText(QStringLiteral("Selecione ou abra um atendimento"));
    lblProfissionalAtual->setText(QStringLiteral("-"));
    Faixa(lblStatusAtendimento, QStringLiteral("SEM ATENDIMENTO"), CorNeutra);
    edAtendimento->clear();
    edProfissional->clear();
    memHistorico->clear();
    // Cleared together with the rows, since btnExcluirItemClick finds the item's id by row index.
    FItens.clear();
    qItens->removeRows(0, qItens->rowCount());
    lblTotal->setText(QStringLiteral("R$ 0,00"));
}

// Fills the right side from the current row. The header comes from the loaded list, while the
// items and the client's history are read anew, so this can throw after the header has already
// changed.
void TFormBalcao::MostrarAtendimento()
{
    const Atendimento* a = AtendimentoCorrente();
    if (!a) {
        MostrarSemAtendimento();
        return;
    }
    // A copy, so nothing below depends on the pointer into FAtendimentos.
    const Atendimento atual = *a;
    edAtendimento->setText(QString::number(atual.mesa));
    // The ticket's own professional becomes the default for the next item, replacing whatever was
    // typed in the box.
    edProfissional->setText(QString::number(atual.vendedor));
    lblAtendimentoAtual->setText(FormatarNumeroAtendimento(atual.mesa));
    lblClienteAtual->setText(atual.nomeCliente);
    lblProfissionalAtual->setText(atual.nomeAtendente);
    if (atual.Aberto())
        Faixa(lblStatusAtendimento, QStringLiteral("EM ATENDIMENTO"), CorVerde);
    else
        Faixa(lblStatusAtendimento, QStringLiteral("FECHADO"), CorNeutra);
    CarregarItens(atual.mesa);
    memHistorico->clear();
    // Without a client code there is no history to ask for, and the box stays empty.
    if (atual.cliente > 0)
        memHistorico->setPlainText(HistoricoCliente(atual.cliente).join(QLatin1Char('\n')));
}

// Reloads the items and the total, keeping the cursor at the same row position rather than on the
// same item.
void TFormBalcao::CarregarItens(int mesa)
{
    const int linhaAntes = grdItens->currentIndex().isValid() ? grdItens->currentIndex().row() : 0;
    FItens = ListarItensAtendimento(mesa);
    qItens->removeRows(0, qItens->rowCount());
    // The total is added up from the item rows just read, so it matches the grid below it; the
    // total in the ticket list comes with the ticket itself.
    Dinheiro total;
    for (const ItemAtendimento& i : FItens) {
        qItens->appendRow({Celula(i.codigo), Celula(i.nome), Celula(QString::number(i.funcionario), true),
                           Celula(i.quantidade.FormatarQuantidade(), true), Celula(i.valor.FormatarMoeda(), true),
                           Celula(i.total.FormatarMoeda(), true), Celula(i.retorno)});
        total += i.total;
    }
    lblTotal->setText(QStringLiteral("R$ ") + total.FormatarMoeda());
    if (!FItens.isEmpty()) {
        // Keeps the row within the new list. After deleting the last of three items the old row 2
        // is bounded to 1, the new last row; after deleting row 0 the cursor stays on 0, the next
        // item.
        const int linha = qBound(0, linhaAntes, static_cast<int>(FItens.size()) - 1);
        grdItens->setCurrentIndex(qItens->index(linha, 0));
        grdItens->selectRow(linha);
    }
}

// Decides what the typed number means. Empty or N opens a ticket with the next number; 15 shows
// ticket 15 if it exists and otherwise opens it; "abc" or -3 brings a message. Runs on Enter and
// when the box loses the focus.
void TFormBalcao::ResolverAtendimento()
{
    // Moving the focus below raises FocusOut on this same box, which would call this method again
    // while it is still running.
    if (FResolvendoAtendimento)
        return;
    FResolvendoAtendimento = true;
    // Clears the flag on every way out, exceptions included. A flag left on would make the box
    // ignore all later numbers.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{FResolvendoAtendimento};

    const QString texto = edAtendimento->text().trimmed();
    // Only Enter gets here with an empty box; the focus handler skips it, so passing through the
    // box does not open a ticket.
    if (texto.isEmpty() || texto.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
        AbrirAtendimento(0);
        return;
    }
    bool ok = false;
    const int numero = texto.toInt(&ok);
    if (!ok || numero <= 0) {
        Dialogos::Informacao(QStringLiteral("Informe um numero valido ou N para novo."));
        edAtendimento->setFocus();
        return;
    }
    try {
        if (AtendimentoExiste(numero)) {
            // Reloads instead of only selecting, so a ticket opened at another terminal since the
            // last read is found too.
            CarregarAtendimentos(numero);
            edCodigo->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
        return;
    }
    AbrirAtendimento(numero);
}

// Leaving the search without a choice does not cancel the new ticket: client code 1 is used.
int TFormBalcao::EscolherCliente()
{
    BuscarCliente(this);
    const int codigo = CodigoEscolhido();
    return codigo > 0 ? codigo : 1;
}

// Like EscolherCliente, falls back to code 1 when nothing was chosen.
int TFormBalcao::EscolherProfissional()
{
    BuscarProfissional(this);
    const int codigo = CodigoEscolhido();
    return codigo > 0 ? codigo : 1;
}

// Opens ticket n, or the next free number when n is below 1. A number already in use is shown
// instead of being created twice.
void TFormBalcao::AbrirAtendimento(int n)
{
    if (!CaixaAbertoOuAvisa())
        return;
    // ResolverAtendimento calls this with the flag already on, and btnNovoAtendimentoClick with it
    // off; the old value is put back so that the outer call stays guarded.
    const bool antes = FResolvendoAtendimento;
    FResolvendoAtendimento = true; // the lookups take the focus away
    struct Fim {
        bool& f;
        bool v;
        ~Fim() { f = v; }
    } fim{FResolvendoAtendimento, antes};
    int numero = n;
    try {
        if (numero < 1)
            numero = ProximoNumeroAtendimento();
        // Asked even for a number just proposed or just checked by ResolverAtendimento, since
        // another terminal may have taken it in between.
        if (AtendimentoExiste(numero)) {
            // Looks only in the list already loaded. A ticket that exists but is not in it brings
            // the message below.
            int linha = -1;
            for (int i = 0; i < FAtendimentos.size(); ++i)
                if (FAtendimentos.at(i).mesa == numero)
                    linha = i;
            if (linha < 0) {
                Dialogos::Informacao(MensagemAtendimentoNaoLocalizadoBalcao);
                return;
            }
            SelecionarLinhaAtendimento(linha);
            MostrarAtendimento();
            return;
        }
        // Both lookups come before CriarAtendimento, so nothing is recorded while the user is
        // still choosing.
        const int cliente = EscolherCliente();
        const int vendedor = EscolherProfissional();
        CriarAtendimento(numero, cliente, vendedor);
        CarregarAtendimentos(numero);
        edCodigo->setFocus();
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
        // Opened meanwhile by another terminal: show it.
        try {
            // The original error has already been shown, so a second failure here is dropped.
            if (numero > 0 && AtendimentoExiste(numero))
                CarregarAtendimentos(numero);
        } catch (const std::exception&) {
        }
    }
}

// ---------------------------------------------------------------------------
// Items

bool TFormBalcao::LocalizarCodigo(const QString& texto)
{
    // Looks up a code and fills the entry row. FItemLocalizado ends up true only when the item was
    // found, and that flag is what allows it to be added.
    ItemLocalizado item;
    try {
        item = LocalizarItem(texto);
    } catch (const std::exception& e) {
        // FCodigoRecusado is left alone here, so a lookup that failed with an error can be tried
        // again with the same code.
        FItemLocalizado = false;
        Dialogos::Aviso(MensagemDe(e));
        return false;
    }
    if (item.encontrado) {
        // The box takes the code the lookup returned, which may differ from the typed text.
        // setText does not raise textEdited, so the located mark set below holds.
        edCodigo->setText(item.codigo);
        lblDescricaoItem->setText(item.nome);
        // Only a starting price: the box stays editable, and btnAdicionarItemClick uses what it
        // holds at that time.
        edPreco->setText(item.preco.Formatar(u"0.00"));
        FItemLocalizado = true;
        FCodigoRecusado.clear();
        return true;
    }
    FItemLocalizado = false;
    // Stores the box's exact text, because the focus handler and btnAdicionarItemClick compare
    // against it to avoid showing the same message twice.
    FCodigoRecusado = edCodigo->text();
    lblDescricaoItem->setText(item.mensagem);
    Dialogos::Informacao(item.mensagem);
    edCodigo->setFocus();
    return false;
}

bool TFormBalcao::ResolverCodigo()
{
    // Uses the register state as last read and gives no message, since this also runs when the box
    // merely loses the focus. FResolvendoCodigo turns away the calls raised by the windows opened
    // below.
    if (FAtualizando || !FCaixa.Aberto() || FResolvendoCodigo)
        return false;
    const QString texto = edCodigo->text().trimmed();
    if (texto.isEmpty())
        return false;
    FResolvendoCodigo = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{FResolvendoCodigo};
    // A code of 0 opens the product search instead of a lookup. PesquisarProduto returns nothing,
    // so the flag tells the outcome; every caller enters with it false, and a cancelled search
    // therefore gives false.
    if (texto == QLatin1String("0")) {
        PesquisarProduto();
        return FItemLocalizado;
    }
    return LocalizarCodigo(texto);
}

void TFormBalcao::PesquisarProduto()
{
    if (!CaixaAbertoOuAvisa())
        return;
    // Emptied first, so closing the search without a choice is not mistaken for the item picked
    // last time.
    ItemSelecionado.clear();
    BuscarProdutoOuComposicao(this);
    const QString item = ItemSelecionado.trimmed();
    if (item.isEmpty())
        return;
    edCodigo->setText(item);
    // setText does not raise textEdited, so the mark of the previous item has to be dropped by
    // hand.
    FItemLocalizado = false;
    LocalizarCodigo(item);
}

void TFormBalcao::btnPesquisarProdutoClick() { PesquisarProduto(); }

void TFormBalcao::btnPesquisarKitClick()
{
    if (!CaixaAbertoOuAvisa())
        return;
    const QString codigo = BuscarComposicaoKit(this);
    if (codigo.isEmpty())
        return;
    // The asterisk goes before the chosen code, so 12 becomes *12. The lookup then reads the text
    // back from the box, after its length limit was applied.
    edCodigo->setText(QStringLiteral("*") + codigo);
    FItemLocalizado = false;
    LocalizarCodigo(edCodigo->text());
}

void TFormBalcao::btnPesquisarProfissionalClick()
{
    if (!CaixaAbertoOuAvisa())
        return;
    BuscarProfissional(this);
    const int codigo = CodigoEscolhido();
    // With no choice the box keeps its value; the fallback to code 1 applies only when a ticket is
    // being opened.
    if (codigo > 0)
        edProfissional->setText(QString::number(codigo));
}

// Checks, in order, the register, the ticket, the code, the quantity, the price and the
// professional, and stops at the first that fails with the typed values kept. Only then is the
// item recorded, the return scheduled, the list reloaded and the entry row cleared.
void TFormBalcao::btnAdicionarItemClick()
{
    if (!CaixaAbertoOuAvisa())
        return;
    const Atendimento* a = AtendimentoCorrente();
    if (!a) {
        Dialogos::Aviso(QStringLiteral("Selecione ou abra um atendimento."));
        return;
    }
    if (!a->Aberto()) {
        Dialogos::Aviso(QStringLiteral("Este atendimento esta fechado."));
        return;
    }
    // The number is copied here because the lookup below can open windows; the pointer is not used
    // after this point.
    const int mesa = a->mesa;
    if (!FItemLocalizado) {
        // A code whose lookup has just failed was already explained.
        if (!FCodigoRecusado.isEmpty() && edCodigo->text() == FCodigoRecusado)
            return;
        // Covers F4 pressed right after typing a code. The lookup fills in the description and
        // price, and the same key press goes on to add the item with the quantity in the box.
        ResolverCodigo();
        if (!FItemLocalizado)
            return;
    }
    NovoItemAtendimento item;
    item.mesa = mesa;
    // Zero is refused here, while the price test below refuses only negatives, so an item priced
    // 0,00 can be added.
    if (!ConverterNumero(edQuantidade->text(), item.quantidade) || item.quantidade <= Dinheiro()) {
        Dialogos::Aviso(QStringLiteral("Informe uma quantidade maior que zero."));
        edQuantidade->setFocus();
        return;
    }
    if (!ConverterNumero(edPreco->text(), item.valor) || item.valor.Negativo()) {
        Dialogos::Aviso(QStringLiteral("Informe um preco valido."));
        edPreco->setFocus();
        return;
    }
    bool ok = false;
    // An empty box fails the conversion, and ok then keeps the existence check below from being
    // asked about 0.
    item.funcionario = edProfissional->text().trimmed().toInt(&ok);
    try {
        if (!ok || !ProfissionalExiste(item.funcionario)) {
            Dialogos::Aviso(QStringLiteral("Informe um profissional valido."));
            edProfissional->setFocus();
            return;
        }
        item.codigo = edCodigo->text().trimmed();
        // Taken from the label, where LocalizarCodigo placed the name it found.
        item.descricao = lblDescricaoItem->text();
        item.retorno = chkRetorno->isChecked();
        AdicionarItem(item);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
        // A ticket paid or deleted elsewhere leaves the list.
        RecarregarOuAvisa(mesa);
        return;
    }
    // Comes after the item is recorded, so closing the return window does not undo it, and before
    // LimparLancamento, because AgendarRetorno reads the item's name from the label.
    if (item.retorno)
        AgendarRetorno();
    RecarregarOuAvisa(mesa);
    LimparLancamento();
    edCodigo->setFocus();
}

void TFormBalcao::AgendarRetorno()
{
    // Hands the return window its data through labels: date, item, professional, client code and
    // client name. The client code is looked up by ticket number and stays 0 if the ticket is not
    // in the list.
    TFormInsHisto retorno(this);
    retorno.Label4->setText(FormatarData(Relogio::Hoje()));
    retorno.Label5->setText(lblDescricaoItem->text());
    retorno.Label6->setText(lblProfissionalAtual->text());
    const int mesa = AtendimentoAtual();
    int cliente = 0;
    for (const Atendimento& a : FAtendimentos)
        if (a.mesa == mesa)
            cliente = a.cliente;
    retorno.Label9->setText(QString::number(cliente));
    retorno.Label10->setText(lblClienteAtual->text());
    Dialogos::Executar(retorno);
}

// Gets the entry row ready for the next item. The professional is not cleared; the reload that
// comes before has put the ticket's own there.
void TFormBalcao::LimparLancamento()
{
    edCodigo->clear();
    edQuantidade->setText(QStringLiteral("1"));
    edPreco->clear();
    chkRetorno->setChecked(false);
    lblDescricaoItem->setText(FCaixa.Aberto() ? TextoDescricaoPadrao : AvisoCaixaFechadoBalcao);
    FItemLocalizado = false;
    FCodigoRecusado.clear();
}

void TFormBalcao::btnExcluirItemClick()
{
    if (!CaixaAbertoOuAvisa())
        return;
    // The ticket and, below, the item's id are fixed before the question, so the answer applies to
    // the item that was selected when it was asked.
    const int mesa = AtendimentoAtual();
    const int linha = grdItens->currentIndex().isValid() ? grdItens->currentIndex().row() : -1;
    if (mesa <= 0 || linha < 0 || linha >= FItens.size())
        return;
    const int id = FItens.at(linha).id;
    if (!Dialogos::Confirmar(QStringLiteral("Excluir o item selecionado?")))
        return;
    try {
        ExcluirItemAtendimento(id, mesa);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
    }
    // Reloads after a failure too, since the item may already have been removed elsewhere.
    RecarregarOuAvisa(mesa);
}

// ---------------------------------------------------------------------------
// List actions

void TFormBalcao::btnNovoAtendimentoClick() { AbrirAtendimento(0); }

void TFormBalcao::btnAtualizarClick()
{
    try {
        // The register comes first; if reading it fails, the list is not read and a single message
        // is shown.
        LerEstadoCaixa();
        CarregarAtendimentos(0);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
    }
}

// Closing the search without a choice leaves the ticket alone, unlike EscolherCliente. An open
// register is not required.
void TFormBalcao::btnTrocarClienteClick()
{
    const int mesa = AtendimentoAtual();
    if (mesa <= 0)
        return;
    BuscarCliente(this);
    const int cliente = CodigoEscolhido();
    if (cliente <= 0)
        return;
    try {
        TrocarClienteAtendimento(mesa, cliente);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
    }
    RecarregarOuAvisa(mesa);
}

void TFormBalcao::btnTrocarAtendenteClick()
{
    const int mesa = AtendimentoAtual();
    if (mesa <= 0)
        return;
    BuscarProfissional(this);
    const int vendedor = CodigoEscolhido();
    if (vendedor <= 0)
        return;
    try {
        TrocarProfissionalAtendimento(mesa, vendedor);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
    }
    // The reload also puts the ticket's professional into edProfissional, ready for the next item.
    RecarregarOuAvisa(mesa);
}

void TFormBalcao::btnExcluirAtendimentoClick()
{
    const int mesa = AtendimentoAtual();
    if (mesa <= 0)
        return;
    if (!Dialogos::Confirmar(QStringLiteral("Excluir o atendimento e todos os seus itens?")))
        return;
    try {
        ExcluirAtendimento(mesa);
    } catch (const std::exception& e) {
        Dialogos::Erro(QStringLiteral("Nao foi possivel excluir: ") + MensagemDe(e));
    }
    // With 0 the reload looks for the ticket still current in the old list. If it was deleted the
    // first row is selected; if the deletion failed it stays selected.
    RecarregarOuAvisa(0);
}

void TFormBalcao::btnFinalizarClick()
{
    if (!CaixaAbertoOuAvisa())
        return;
    const int mesa = AtendimentoAtual();
    if (mesa <= 0)
        return;
    try {
        // Counted afresh instead of using FItens, which may be out of date if another terminal
        // changed the ticket.
        if (ContarItensAtendimento(mesa) == 0) {
            Dialogos::Informacao(QStringLiteral("Inclua ao menos um item antes de fechar o pagamento."));
            return;
        }
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
        return;
    }
    // Set right before the payment screen opens, because the client and professional searches use
    // the same shared variable and would overwrite the number.
    CodigoSelecionado = QString::number(mesa);
    // The payment screen reads the ticket named by CodigoSelecionado; its
    // title shows the number and the client.
    const bool paga = TFormFecCom::Executar(this, QString::number(mesa) + QStringLiteral(" - ") + lblClienteAtual->text());
    if (!paga) {
        RecarregarOuAvisa(mesa);
        return;
    }
    // The sale is recorded: the paid ticket leaves the list even when the
    // list cannot be read again now.
    RetirarAtendimento(mesa);
    // RetirarAtendimento left no current row, so 0 finds no ticket to keep and the first one is
    // selected.
    RecarregarOuAvisa(0);
}

// Takes the ticket out of the list and the grid together, without a database read, and leaves
// nothing selected.
void TFormBalcao::RetirarAtendimento(int mesa)
{
    // Removing the current row makes the grid move to a neighbour, and the handlers would then
    // load that ticket.
    const bool antes = FAtualizando;
    FAtualizando = true;
    for (int i = 0; i < FAtendimentos.size(); ++i) {
        if (FAtendimentos.at(i).mesa != mesa)
            continue;
        FAtendimentos.removeAt(i);
        qAtendimentos->removeRow(i);
        break;
    }
    // With no row current, the actions find no ticket to work on until one is selected again.
    SelecionarLinhaAtendimento(-1);
    MostrarSemAtendimento();
    FAtualizando = antes;
}

// ---------------------------------------------------------------------------
// Cash buttons and other screens

bool TFormBalcao::AutorizarCaixa()
{
    // Reset so that rights left by an earlier authorization do not count for this one.
    DireitosAutorizador = 0;
    TFormAcessos::Executar();
    if (TemDireito(DireitosAutorizador, DireitoCaixa) != QLatin1String("S")) {
        Dialogos::Aviso(QStringLiteral("Usuario nao autorizado."));
        return false;
    }
    return true;
}

// Used after the cash screens. The register is read before the tickets, so the entry controls are
// already enabled or disabled when the current ticket is shown.
void TFormBalcao::RecarregarDepoisDeTela()
{
    try {
        LerEstadoCaixa();
        CarregarAtendimentos(0);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemDe(e));
    }
}

void TFormBalcao::btnCaixaClick()
{
    if (!AutorizarCaixa())
        return;
    ProtegerAcao([this] { TFormAbrFec::Executar(this); });
    // The screen can open, close or reopen the register, any of which changes what this window
    // allows.
    RecarregarDepoisDeTela();
}

void TFormBalcao::BitBtn1Click()
{
    if (!AutorizarCaixa())
        return;
    ProtegerAcao([this] {
        // Lives on the stack: it is destroyed at the end of the block and leaves its parent's
        // children by itself, so it is not deleted twice.
        TFormFecha tela(this);
        Dialogos::Executar(tela);
    });
    RecarregarDepoisDeTela();
}

void TFormBalcao::RotinaIndisponivel() { Dialogos::Informacao(TextoRotinaIndisponivel()); }

void TFormBalcao::btnAgendaClick()
{
    // The appointment book and the client movement are screens of other
    // folders: opened by name.
    ProtegerAcao([this] {
        if (!AbrirTela(QStringLiteral("TfrmAgenda"), this))
            RotinaIndisponivel();
    });
}

void TFormBalcao::btnReimprimirClick()
{
    ProtegerAcao([this] {
        TFormReCupom tela(this);
        Dialogos::Executar(tela);
    });
}

void TFormBalcao::btnFichaClienteClick()
{
    ProtegerAcao([this] {
        if (!AbrirTela(QStringLiteral("TFormFicCli"), this))
            RotinaIndisponivel();
    });
}

void TFormBalcao::btnConfigCupomClick()
{
    ProtegerAcao([this] {
        TFormSetCom tela(this);
        Dialogos::Executar(tela);
    });
}

// Leaves like Escape. Recorded items are kept; an entry typed but not added is dropped.
void TFormBalcao::btnSairClick() { reject(); }

// ---------------------------------------------------------------------------
// Window

void TFormBalcao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The selector names the panel itself, so the background and the rounded corners do not spread
    // to the labels and frames inside it.
    for (QFrame* p : {pnlAtendimentoAcoes, pnlAtendimentosTitulo, pnlAtendimentoAtual, pnlLancamento, pnlItensTitulo, pnlRodape})
        p->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 6px; }").arg(p->objectName(), Cor(TemaCorFundo)));
    pnlWorkspace->setStyleSheet(QStringLiteral("QFrame#pnlWorkspace { background: %1; }").arg(Cor(TemaCorBorda)));
    splPrincipal->setStyleSheet(QStringLiteral("QSplitter#splPrincipal { background: %1; }").arg(Cor(TemaCorBorda)));
    pnlHeader->setStyleSheet(QStringLiteral("QFrame#pnlHeader { background: %1; }").arg(Cor(TemaCorTitulo)));
    // Only on the first show: the enlargement multiplies the present size and fonts, so a second
    // pass would enlarge them again.
    if (!FLayoutAmpliado) {
        FLayoutAmpliado = true;
        AmpliarLayout();
        // The ticket list and the current ticket share the width 2 : 3, so
        // the list's names have room beside the items.
        const int largura = splPrincipal->width() - splPrincipal->handleWidth();
        // Done after the enlargement, when the splitter has its new width. With 1000 pixels to
        // share the list gets 400 and the ticket 600; the remainder of the division goes to the
        // right side.
        splPrincipal->setSizes({largura * 2 / 5, largura - largura * 2 / 5});
    }
    // Runs on each show and comes last, after any change of size.
    ArredondarForm(this, 20, true, 1, 0);
}

// Scales the window, its minimum size and its fonts to the screen's work area, then centres it.
// Without a screen or a usable size it changes nothing.
void TFormBalcao::AmpliarLayout()
{
    QScreen* tela = screen() ? screen() : QApplication::primaryScreen();
    if (!tela || width() <= 0 || height() <= 0)
        return;
    const QRect area = tela->availableGeometry();
    // The factor is in thousandths, and the smaller of the two ratios wins so that neither side
    // outgrows the area. For a 1000 x 600 window on a 1920 x 1040 area they are 1920 and 1733, so
    // 1733 is used and the minimum width of 900 becomes 1559. A value below 1000 shrinks.
    const int fator = qMin(area.width() * 1000 / width(), area.height() * 1000 / height());
    if (fator <= 0)
        return;
    auto escala = [fator](int v) { return v * fator / 1000; };
    setMinimumSize(escala(LarguraMinima), escala(AlturaMinima));
    resize(escala(width()), escala(height()));
    // The controls follow the window through the layouts; their fonts are
    // scaled by the same factor.
    auto escalarFonte = [fator](QWidget* w) {
        // A font has its size in points or in pixels, and the unused measure is not positive, so
        // each is scaled in its own unit and kept at 1 or more. At a factor of 1733, 9 points
        // become about 15.6.
        QFont f = w->font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(qMax(1.0, f.pointSizeF() * fator / 1000.0));
        else if (f.pixelSize() > 0)
            f.setPixelSize(qMax(1, f.pixelSize() * fator / 1000));
        w->setFont(f);
    };
    // Only controls with a font of their own are scaled one by one. The others inherit from the
    // window, and scaling them as well would enlarge them twice.
    QList<QWidget*> proprias;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->testAttribute(Qt::WA_SetFont))
            proprias << w;
    // The fonts are noted before any of them changes, since they are put back if the enlarged
    // layout does not fit.
    QHash<QWidget*, QFont> originais;
    originais.insert(this, font());
    for (QWidget* w : proprias)
        originais.insert(w, w->font());
    escalarFonte(this);
    for (QWidget* w : proprias)
        escalarFonte(w);
    // Larger fonts must still leave the controls room in the work area;
    // otherwise the window keeps its fonts and only grows.
    if (layout()) {
        // Makes the layout recalculate with the new fonts; otherwise the minimum size read next
        // could still be the old one.
        layout()->activate();
        const QSize minimo = layout()->minimumSize();
        if (minimo.width() > area.width() || minimo.height() > area.height())
            for (auto it = originais.cbegin(); it != originais.cend(); ++it)
                it.key()->setFont(it.value());
    }
    // Trims the size to the work area before the position is worked out from it.
    resize(width() > area.width() ? area.width() : width(), height() > area.height() ? area.height() : height());
    const QPoint canto = area.center() - QPoint(width() / 2, height() / 2);
    // If the window is still larger than the area, its top left corner stays on screen, so the
    // header remains reachable.
    move(qMax(area.left(), canto.x()), qMax(area.top(), canto.y()));
}

void TFormBalcao::keyPressEvent(QKeyEvent* e)
{
    // Handles keys that reach the dialog itself, which carries no event filter. The object passed
    // is the window, so only the shortcuts apply, not the Enter steps of the boxes.
    if (TratarTecla(this, e))
        return;
    QDialog::keyPressEvent(e);
}

// Shared by eventFilter and keyPressEvent; true means the key was used and goes no further.
// Shortcuts work from any control, while Enter depends on the box: ticket number, code, quantity,
// price and then add.
bool TFormBalcao::TratarTecla(QObject* o, QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F2:
        // click does nothing on a disabled button, so with the register closed F2, F3, F4 and F6
        // are swallowed without effect, while F8 still refreshes.
        btnNovoAtendimento->click();
        return true;
    case Qt::Key_F3:
        btnPesquisarProduto->click();
        return true;
    case Qt::Key_F4:
        btnAdicionarItem->click();
        return true;
    case Qt::Key_F6:
        btnFinalizar->click();
        return true;
    case Qt::Key_F8:
        btnAtualizar->click();
        return true;
    default:
        break;
    }
    // Enter with Ctrl or Alt is left to the control; Shift is not tested and counts as a plain
    // Enter.
    if (!EhEnter(k) || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (o == edAtendimento) {
        ResolverAtendimento();
        return true;
    }
    if (o == edCodigo) {
        // Swallowed, so that Enter on an empty code does not travel on to the default button.
        if (edCodigo->text().trimmed().isEmpty())
            return true;
        // Enter always looks the code up again, even if it was already located, so the price
        // returns to the one found by the lookup. On failure the focus does not move on to the
        // quantity.
        FItemLocalizado = false;
        if (ResolverCodigo())
            edQuantidade->setFocus();
        return true;
    }
    if (o == edQuantidade) {
        edPreco->setFocus();
        return true;
    }
    if (o == edPreco) {
        btnAdicionarItem->click();
        return true;
    }
    // Enter in other places, such as edProfissional, is passed on and can reach the dialog's
    // default button.
    return false;
}

// Sees the events of each child before the child does. Only keys are ever consumed; focus events
// are acted on and still delivered.
bool TFormBalcao::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        if (TratarTecla(o, static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::FocusIn:
        // Delayed until the event has been handled, because the mouse press that gives the focus
        // also places the cursor and would drop the selection.
        if (o == edAtendimento)
            QTimer::singleShot(0, edAtendimento, [this] { edAtendimento->selectAll(); });
        break;
    case QEvent::FocusOut:
        // A hidden window is ignored, so focus lost while the screen is closing does not open a
        // ticket or start a lookup.
        if (!isVisible() || !SaidaDoCampo(static_cast<QFocusEvent*>(e)))
            break;
        // Leaving the ticket box resolves its number unless it is empty or a reload is running.
        // Leaving the code box looks the code up only if it is not located yet, no lookup is in
        // progress, and the text is not the one just refused; without that last test the same
        // message would return each time the user left the box.
        if (o == edAtendimento && !edAtendimento->text().trimmed().isEmpty() && !FAtualizando)
            ResolverAtendimento();
        else if (o == edCodigo && !FItemLocalizado && !FResolvendoCodigo
                 && !(FCodigoRecusado == edCodigo->text() && !FCodigoRecusado.isEmpty()))
            ResolverCodigo();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}
