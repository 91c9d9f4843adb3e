#include "core/cadastro/cadastrolistaeditor.h"

#include "core/biblioteca.h"
#include "core/datas.h"
#include "core/dialogos.h"
#include "core/numeros.h"
#include "core/sessao.h"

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
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// ModeloLista
// ---------------------------------------------------------------------------

ModeloLista::ModeloLista(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloLista::DefinirColunas(const QList<ColunaLista>& colunas)
{
    beginResetModel();
    FColunas = colunas;
    FIds.clear();
    FValores.clear();
    endResetModel();
}

void ModeloLista::Carregar(QSqlQuery& consulta, const QString& campoId)
{
    const QSqlRecord registro = consulta.record();
    const int indiceId = registro.indexOf(campoId);
    QVector<int> indices;
    indices.reserve(FColunas.size());
    for (const ColunaLista& c : FColunas)
        indices.append(registro.indexOf(c.campo));

    QVector<int> ids;
    QVector<QVector<QVariant>> valores;
    while (consulta.next()) {
        ids.append(indiceId >= 0 ? consulta.value(indiceId).toInt() : 0);
        QVector<QVariant> linha;
        linha.reserve(indices.size());
        for (int i : indices)
            linha.append(i >= 0 ? consulta.value(i) : QVariant());
        valores.append(std::move(linha));
    }
    consulta.finish();

    beginResetModel();
    FIds = std::move(ids);
    FValores = std::move(valores);
    endResetModel();
}

void ModeloLista::Limpar()
{
    beginResetModel();
    FIds.clear();
    FValores.clear();
    endResetModel();
}

int ModeloLista::IdDaLinha(int linha) const { return linha >= 0 && linha < FIds.size() ? FIds.at(linha) : 0; }

int ModeloLista::LinhaDoId(int id) const { return FIds.indexOf(id); }

QVariant ModeloLista::Valor(int linha, const QString& campo) const
{
    if (linha < 0 || linha >= FValores.size())
        return {};
    for (int c = 0; c < FColunas.size(); ++c)
        if (FColunas.at(c).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return FValores.at(linha).at(c);
    return {};
}

QString ModeloLista::Texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= FValores.size() || coluna < 0 || coluna >= FColunas.size())
        return {};
    const ColunaLista& c = FColunas.at(coluna);
    const QVariant& v = FValores.at(linha).at(coluna);
    if (c.formatar)
        return c.formatar(v);
    if (v.isNull())
        return {};
    if (!c.mascara.isEmpty())
        return Dinheiro::DeVariant(v).Formatar(c.mascara);
    if (v.typeId() == QMetaType::QDate)
        return FormatarData(v.toDate(), true);
    if (v.typeId() == QMetaType::QDateTime)
        return FormatarData(v.toDateTime().date(), true);
    return v.toString().trimmed();
}

int ModeloLista::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FIds.size(); }

int ModeloLista::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColunas.size(); }

QVariant ModeloLista::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    if (papel == Qt::DisplayRole)
        return Texto(indice.row(), indice.column());
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(FColunas.at(indice.column()).alinhamento);
    return {};
}

QVariant ModeloLista::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || secao < 0 || secao >= FColunas.size())
        return {};
    if (papel == Qt::DisplayRole) {
        const ColunaLista& c = FColunas.at(secao);
        return c.titulo.isEmpty() ? c.campo : c.titulo;
    }
    if (papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(FColunas.at(secao).alinhamento);
    return {};
}

void ConfigurarGrade(QTableView* grade, ModeloLista* modelo)
{
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setTabKeyNavigation(false);
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < modelo->Colunas().size(); ++c) {
        const ColunaLista& coluna = modelo->Colunas().at(c);
        int largura = coluna.largura;
        // A zero-filled code is never cut, whatever the screen's font.
        if (!coluna.mascara.isEmpty() && coluna.mascara.count(QLatin1Char('0')) == coluna.mascara.size())
            largura = qMax(largura, grade->fontMetrics().horizontalAdvance(coluna.mascara) + 14);
        grade->setColumnWidth(c, largura);
    }
}

// ---------------------------------------------------------------------------
// CadastroListaEditor
// ---------------------------------------------------------------------------

namespace {

QPushButton* NovoBotao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QFrame* NovoPainel(const QString& nome, QWidget* pai)
{
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    return p;
}

QString Fundo(const QWidget* w, int cor)
{
    return QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), CorParaQColor(cor).name());
}

} // namespace

CadastroListaEditor::CadastroListaEditor(const Configuracao& configuracao, QWidget* parent)
    : QDialog(parent), FConfig(configuracao)
{
    setObjectName(FConfig.janela.nomeClasse);
    setWindowTitle(FConfig.janela.legenda);
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Segoe UI")));
    resize(FConfig.janela.tamanho);
    if (FConfig.janela.tamanhoMinimo.isValid())
        setMinimumSize(FConfig.janela.tamanhoMinimo);
    if (FConfig.janela.tamanhoMaximo.isValid())
        setMaximumSize(FConfig.janela.tamanhoMaximo);
    if (!FConfig.lerNumero)
        FConfig.lerNumero = &LerValorDecimal;

    // The connection must exist before anything is read.
    if (!TLOGON::Instancia() || !QSqlDatabase::contains(TLOGON::NomeConexao) || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Header.
    pnlHeader = NovoPainel(QStringLiteral("pnlHeader"), this);
    pnlHeader->setFixedHeight(64);
    FLayoutCabecalho = new QHBoxLayout(pnlHeader);
    FLayoutCabecalho->setContentsMargins(16, 6, 10, 6);
    auto* titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    lblTitulo = new QLabel(FConfig.janela.titulo, pnlHeader);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo->font();
    AumentarFonte(ft, 5);
    ft.setBold(true);
    lblTitulo->setFont(ft);
    lblSubtitulo = new QLabel(FConfig.janela.subtitulo, pnlHeader);
    lblSubtitulo->setObjectName(QStringLiteral("lblSubtitulo"));
    titulos->addWidget(lblTitulo);
    titulos->addWidget(lblSubtitulo);
    FLayoutCabecalho->addLayout(titulos, 1);
    btnFechar = NovoBotao(FConfig.janela.textoFechar, QStringLiteral("btnFechar"), pnlHeader);
    btnFechar->setFixedSize(36, 32);
    btnFechar->setFocusPolicy(Qt::NoFocus);
    raiz->addWidget(pnlHeader);

    // Body.
    pnlBody = NovoPainel(QStringLiteral("pnlBody"), this);
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(8, 8, 8, 8);
    corpo->setSpacing(8);
    raiz->addWidget(pnlBody, 1);

    // List panel.
    pnlLista = NovoPainel(QStringLiteral("pnlLista"), pnlBody);
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(6);
    pnlFiltros = NovoPainel(QStringLiteral("pnlFiltros"), pnlLista);
    auto* filtros = new QVBoxLayout(pnlFiltros);
    filtros->setContentsMargins(8, 8, 8, 8);
    filtros->setSpacing(4);
    filtros->addWidget(new QLabel(FConfig.lista.rotuloPesquisa, pnlFiltros));
    edPesquisa = new QLineEdit(pnlFiltros);
    edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa->setPlaceholderText(FConfig.lista.dicaPesquisa);
    filtros->addWidget(edPesquisa);
    if (!FConfig.lista.rotuloFiltro.isEmpty()) {
        filtros->addWidget(new QLabel(FConfig.lista.rotuloFiltro, pnlFiltros));
        cbFiltro = new QComboBox(pnlFiltros);
        cbFiltro->setObjectName(FConfig.lista.nomeFiltro);
        cbFiltro->addItems(FConfig.lista.itensFiltro);
        cbFiltro->setCurrentIndex(FConfig.lista.itensFiltro.isEmpty() ? -1 : 0);
        filtros->addWidget(cbFiltro);
    }
    btnAtualizar = NovoBotao(FConfig.lista.textoAtualizar, QStringLiteral("btnAtualizar"), pnlFiltros);
    filtros->addWidget(btnAtualizar);
    lista->addWidget(pnlFiltros);
    grid = new QTableView(pnlLista);
    grid->setObjectName(FConfig.lista.nomeGrade);
    FModelo = new ModeloLista(this);
    FModelo->DefinirColunas(FConfig.lista.colunas);
    ConfigurarGrade(grid, FModelo);
    lista->addWidget(grid, 1);
    pnlListaRodape = NovoPainel(QStringLiteral("pnlListaRodape"), pnlLista);
    auto* rodape = new QHBoxLayout(pnlListaRodape);
    rodape->setContentsMargins(8, 4, 8, 4);
    lblListaResumo = new QLabel(pnlListaRodape);
    lblListaResumo->setObjectName(QStringLiteral("lblListaResumo"));
    lblListaResumo->setWordWrap(true);
    rodape->addWidget(lblListaResumo);
    lista->addWidget(pnlListaRodape);

    // Editor panel with the action bar on top.
    pnlEditor = NovoPainel(QStringLiteral("pnlEditor"), pnlBody);
    FLayoutEditor = new QVBoxLayout(pnlEditor);
    FLayoutEditor->setContentsMargins(0, 0, 0, 0);
    FLayoutEditor->setSpacing(6);
    pnlAcoes = NovoPainel(QStringLiteral("pnlAcoes"), pnlEditor);
    auto* acoes = new QHBoxLayout(pnlAcoes);
    acoes->setContentsMargins(8, 6, 8, 6);
    btnNovo = NovoBotao(FConfig.acoes.textoNovo, QStringLiteral("btnNovo"), pnlAcoes);
    btnSalvar = NovoBotao(FConfig.acoes.textoSalvar, QStringLiteral("btnSalvar"), pnlAcoes);
    btnSalvar->setDefault(true);
    btnExcluir = NovoBotao(FConfig.acoes.textoExcluir, QStringLiteral("btnExcluir"), pnlAcoes);
    acoes->addWidget(btnNovo);
    acoes->addWidget(btnSalvar);
    acoes->addWidget(btnExcluir);
    acoes->addStretch(1);
    lblModo = new QLabel(this);
    lblModo->setObjectName(QStringLiteral("lblModo"));
    QFont fm = lblModo->font();
    fm.setBold(true);
    lblModo->setFont(fm);
    lblAtalhos = new QLabel(FConfig.acoes.atalhos, this);
    lblAtalhos->setObjectName(QStringLiteral("lblAtalhos"));
    auto* modo = new QVBoxLayout;
    modo->setSpacing(0);
    modo->addWidget(lblModo, 0, Qt::AlignRight);
    modo->addWidget(lblAtalhos, 0, Qt::AlignRight);
    if (FConfig.acoes.modoNoCabecalho)
        FLayoutCabecalho->addLayout(modo);
    else
        acoes->addLayout(modo);
    FLayoutCabecalho->addWidget(btnFechar, 0, Qt::AlignTop);
    FLayoutEditor->addWidget(pnlAcoes);

    if (!FConfig.lista.nomeSplitter.isEmpty()) {
        splitLista = new QSplitter(Qt::Horizontal, pnlBody);
        splitLista->setObjectName(FConfig.lista.nomeSplitter);
        splitLista->setChildrenCollapsible(false);
        splitLista->addWidget(pnlLista);
        splitLista->addWidget(pnlEditor);
        splitLista->setStretchFactor(1, 1);
        corpo->addWidget(splitLista);
    } else {
        corpo->addWidget(pnlLista);
        corpo->addWidget(pnlEditor, 1);
    }
    pnlLista->setVisible(FConfig.lista.mostrar);
    AjustarLarguraLista();

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    tmrPesquisa->setInterval(350);
    tmrPesquisa->setSingleShot(false);

    connect(btnFechar, &QPushButton::clicked, this, &CadastroListaEditor::btnFecharClick);
    connect(btnNovo, &QPushButton::clicked, this, &CadastroListaEditor::btnNovoClick);
    connect(btnSalvar, &QPushButton::clicked, this, &CadastroListaEditor::btnSalvarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &CadastroListaEditor::btnExcluirClick);
    connect(btnAtualizar, &QPushButton::clicked, this, &CadastroListaEditor::btnAtualizarClick);
    connect(edPesquisa, &QLineEdit::textChanged, this, &CadastroListaEditor::edPesquisaChange);
    if (cbFiltro)
        connect(cbFiltro, &QComboBox::currentIndexChanged, this, &CadastroListaEditor::edPesquisaChange);
    connect(tmrPesquisa, &QTimer::timeout, this, &CadastroListaEditor::tmrPesquisaTimer);
    connect(grid, &QTableView::doubleClicked, this, &CadastroListaEditor::gridDblClick);

    // Key preview: the window sees every key of its controls first.
    qApp->installEventFilter(this);
}

CadastroListaEditor::~CadastroListaEditor() { qApp->removeEventFilter(this); }

CadastroListaEditor::Configuracao CadastroListaEditor::ConfiguracaoModoNovo()
{
    Configuracao c;
    c.janela.ajustarAreaTrabalho = true;
    c.lista.nomeSplitter = QStringLiteral("splitLista");
    c.acoes.textoNovo = QStringLiteral("Novo");
    c.acoes.atalhos = QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Esc");
    c.acoes.salvarSoComAlteracao = true;
    c.modo.prefixoEditando = QStringLiteral("Editando ");
    c.teclas = TeclaNovo | TeclaSalvar | TeclaPesquisar | TeclaFechar;
    c.recarga.vazioNaPesquisa = ListaVazia::ModoNovo;
    c.recarga.vazioAoAtualizar = ListaVazia::Manter;
    c.recarga.aposExcluirCarregaPrimeiro = true;
    return c;
}

// ----- creation and list -----

void CadastroListaEditor::Iniciar()
{
    FCarregando = false;
    FAlterado = false;
    FID = 0;
    {
        GuardaCarregando guarda(this);
        CarregarCombos();
    }
    CarregarLista(0);
    if (IdSelecionado() > 0)
        CarregarCadastro(IdSelecionado());
    else
        AplicarListaVazia(FConfig.recarga.vazioNaPesquisa == ListaVazia::Manter ? ListaVazia::ModoNovo : FConfig.recarga.vazioNaPesquisa);
}

void CadastroListaEditor::CarregarLista(int id)
{
    QString sql;
    QVariantMap parametros;
    MontarConsultaLista(sql, parametros);
    {
        QSqlQuery consulta = ExecutarNomeado(BancoDados(), sql, parametros);
        FModelo->Carregar(consulta, FConfig.lista.campoId);
    }
    int linha = id > 0 ? FModelo->LinhaDoId(id) : -1;
    if (linha < 0 && FModelo->Linhas() > 0)
        linha = 0;
    if (linha >= 0) {
        grid->setCurrentIndex(FModelo->index(linha, 0));
        grid->selectRow(linha);
    }
    AtualizarResumoLista();
    ++FCarregamentos;
    Q_EMIT ListaCarregada();
}

void CadastroListaEditor::AtualizarResumoLista()
{
    const int n = FModelo->Linhas();
    if (n == 0) {
        lblListaResumo->setText(FConfig.lista.msgVazia);
        return;
    }
    QString texto = FConfig.lista.msgComItens;
    texto.replace(QLatin1String("%d"), QString::number(n));
    lblListaResumo->setText(texto);
}

int CadastroListaEditor::IdSelecionado() const
{
    const QModelIndex atual = grid->currentIndex();
    return atual.isValid() ? FModelo->IdDaLinha(atual.row()) : 0;
}

// ----- editor -----

void CadastroListaEditor::CarregarCadastro(int id)
{
    {
        GuardaCarregando guarda(this);
        LerRegistro(id);
        FID = id;
        FModoNovo = false;
    }
    FAlterado = false;
    AtualizarEstadoEditor();
}

void CadastroListaEditor::LimparEditor()
{
    {
        GuardaCarregando guarda(this);
        FID = 0;
        FModoNovo = true;
        LimparCampos();
    }
    FAlterado = false;
    AtualizarEstadoEditor();
}

void CadastroListaEditor::AplicarListaVazia(ListaVazia regra)
{
    switch (regra) {
    case ListaVazia::EditorVazio:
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

QString CadastroListaEditor::TextoModo() const
{
    if (FModoNovo)
        return FConfig.modo.textoNovo;
    if (FID < 1)
        return FConfig.modo.textoVazio.isEmpty() ? FConfig.modo.textoNovo : FConfig.modo.textoVazio;
    QString nome = FCampoNome ? FCampoNome->text() : QString();
    if (FConfig.modo.aparaNome)
        nome = nome.trimmed();
    return FConfig.modo.prefixoEditando + nome;
}

void CadastroListaEditor::AtualizarEstadoEditor()
{
    btnExcluir->setEnabled(FID >= 1 && !FModoNovo);
    btnSalvar->setEnabled(!FConfig.acoes.salvarSoComAlteracao || FAlterado);
    lblModo->setText(TextoModo());
}

bool CadastroListaEditor::ConfirmarDescarte()
{
    if (!HaAlteracoes())
        return true;
    return Dialogos::Confirmar(FConfig.mensagens.descarte);
}

void CadastroListaEditor::NovoRegistro()
{
    if (!ConfirmarDescarte())
        return;
    LimparEditor();
    if (FCampoNovo)
        FocarCampo(FCampoNovo);
}

void CadastroListaEditor::AbrirSelecionado()
{
    const int id = IdSelecionado();
    if (id <= 0)
        return;
    if (!ConfirmarDescarte())
        return;
    CarregarCadastro(id);
}

// ----- writes -----

bool CadastroListaEditor::ExecutarGravacao(const std::function<void()>& corpo)
{
    if (!FConfig.mensagens.operacaoEmAndamento.isEmpty() && Transacao::EmAndamento(BancoDados())) {
        Avisar(FConfig.mensagens.operacaoEmAndamento);
        return false;
    }
    QString recusa;
    QString campo;
    try {
        Transacao transacao(BancoDados());
        corpo();
        transacao.Confirmar();
        return true;
    } catch (const RecusaCadastro& r) {
        // The transaction is rolled back by now: the warning waits on no lock.
        recusa = r.Mensagem();
        campo = r.Campo();
    }
    QWidget* foco = campo.isEmpty() ? nullptr : findChild<QWidget*>(campo);
    Avisar(recusa, foco);
    return false;
}

bool CadastroListaEditor::SalvarCadastro()
{
    if (!ValidarCadastro())
        return false;
    int chave = 0;
    if (!ExecutarGravacao([&] { chave = GravarRegistro(); }))
        return false;
    FID = chave;
    FModoNovo = false;
    FAlterado = false;
    // The record is stored: a failure to show it again is reported alone.
    ProtegerAcao([&] {
        CarregarLista(FID);
        CarregarCadastro(FID);
    });
    return true;
}

void CadastroListaEditor::ExcluirCadastro()
{
    if (FID < 1 || FModoNovo) {
        if (!FConfig.mensagens.selecioneExcluir.isEmpty())
            Dialogos::Informacao(FConfig.mensagens.selecioneExcluir);
        return;
    }
    if (!PodeExcluir())
        return;
    if (!Dialogos::Confirmar(FConfig.mensagens.perguntaExcluir))
        return;
    if (!ExecutarGravacao([&] { ExcluirRegistro(); }))
        return;
    FAlterado = false;
    if (FConfig.recarga.aposExcluirCarregaPrimeiro) {
        CarregarLista(0);
        if (IdSelecionado() > 0)
            CarregarCadastro(IdSelecionado());
        else
            AplicarListaVazia(FConfig.recarga.vazioNaPesquisa == ListaVazia::Manter ? ListaVazia::ModoNovo : FConfig.recarga.vazioNaPesquisa);
    } else {
        LimparEditor();
        FModoNovo = false;
        AtualizarEstadoEditor();
        CarregarLista(0);
    }
}

// ----- handlers -----

void CadastroListaEditor::btnNovoClick()
{
    ProtegerAcao([this] { NovoRegistro(); });
}

void CadastroListaEditor::btnSalvarClick()
{
    bool salvo = false;
    if (!ProtegerAcao([&] { salvo = SalvarCadastro(); }, FConfig.mensagens.falhaSalvar))
        return;
    if (salvo && !FConfig.mensagens.salvo.isEmpty())
        Dialogos::Informacao(FConfig.mensagens.salvo);
}

void CadastroListaEditor::btnExcluirClick()
{
    ProtegerAcao([this] { ExcluirCadastro(); }, FConfig.mensagens.falhaExcluir);
}

void CadastroListaEditor::btnAtualizarClick()
{
    ProtegerAcao([this] {
        if (!ConfirmarDescarte())
            return;
        if (FConfig.recarga.atualizarRecarregaEditor)
            FAlterado = false;
        {
            GuardaCarregando guarda(this);
            CarregarCombos();
        }
        CarregarLista(FID);
        if (!FConfig.recarga.atualizarRecarregaEditor)
            return;
        if (IdSelecionado() > 0)
            CarregarCadastro(IdSelecionado());
        else
            AplicarListaVazia(FConfig.recarga.vazioAoAtualizar);
    });
}

void CadastroListaEditor::btnFecharClick() { close(); }

void CadastroListaEditor::edPesquisaChange()
{
    tmrPesquisa->stop();
    tmrPesquisa->start();
}

void CadastroListaEditor::tmrPesquisaTimer()
{
    tmrPesquisa->stop();
    ProtegerAcao([this] {
        if (!ConfirmarDescarte())
            return;
        FAlterado = false;
        CarregarLista(0);
        if (IdSelecionado() > 0)
            CarregarCadastro(IdSelecionado());
        else
            AplicarListaVazia(FConfig.recarga.vazioNaPesquisa);
    });
}

void CadastroListaEditor::gridDblClick()
{
    ProtegerAcao([this] { AbrirSelecionado(); });
}

void CadastroListaEditor::EditorChange()
{
    if (FCarregando)
        return;
    FAlterado = true;
    AtualizarEstadoEditor();
}

void CadastroListaEditor::done(int resultado)
{
    // FormCloseQuery.
    if (!ConfirmarDescarte())
        return;
    tmrPesquisa->stop();
    QDialog::done(resultado);
}

// ----- keys -----

bool CadastroListaEditor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()
        && static_cast<QWidget*>(objeto)->window() == this)
        return FormKeyDown(static_cast<QKeyEvent*>(evento), objeto);
    return QDialog::eventFilter(objeto, evento);
}

bool CadastroListaEditor::FormKeyDown(QKeyEvent* evento, QObject* alvo)
{
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int tecla = evento->key();
    const int teclas = FConfig.teclas;
    const bool naGrade = alvo == grid || grid->isAncestorOf(qobject_cast<QWidget*>(alvo));

    if (mods == Qt::ControlModifier && tecla == Qt::Key_S && (teclas & TeclaSalvar)) {
        btnSalvarClick();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla == Qt::Key_S && (teclas & TeclaBotaoSalvar)) {
        btnSalvar->click();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla == Qt::Key_N && (teclas & TeclaNovo)) {
        btnNovoClick();
        return true;
    }
    if (mods == Qt::NoModifier && tecla == Qt::Key_F5 && (teclas & TeclaAtualizar)) {
        btnAtualizarClick();
        return true;
    }
    if (mods == Qt::NoModifier && tecla == Qt::Key_Escape && (teclas & TeclaFechar)) {
        close();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla == Qt::Key_F && (teclas & TeclaPesquisar)) {
        edPesquisa->setFocus();
        edPesquisa->selectAll();
        return true;
    }
    if (mods == Qt::NoModifier && tecla == Qt::Key_Delete && naGrade && (teclas & TeclaExcluirGrade)) {
        ProtegerAcao([this] { ExcluirCadastro(); });
        return true;
    }
    if (naGrade && mods == Qt::NoModifier && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        gridDblClick();
        return true;
    }
    return TeclaExtra(evento);
}

bool CadastroListaEditor::TeclaExtra(QKeyEvent*) { return false; }

bool CadastroListaEditor::PodeExcluir()
{
    const QString motivo = MotivoBloqueioExclusao();
    if (motivo.isEmpty())
        return true;
    Avisar(motivo);
    return false;
}

// ----- editor controls -----

void CadastroListaEditor::RegistrarEditor(QObject* controle)
{
    auto mudou = [this] { EditorChange(); };
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        connect(e, &QLineEdit::textChanged, this, mudou);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(controle))
        connect(m, &QPlainTextEdit::textChanged, this, mudou);
    else if (auto* t = qobject_cast<QTextEdit*>(controle))
        connect(t, &QTextEdit::textChanged, this, mudou);
    else if (auto* c = qobject_cast<QComboBox*>(controle)) {
        connect(c, &QComboBox::currentIndexChanged, this, mudou);
        if (c->isEditable())
            connect(c, &QComboBox::editTextChanged, this, mudou);
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(controle))
        connect(d, &QDateTimeEdit::dateTimeChanged, this, mudou);
    else if (auto* s = qobject_cast<QSpinBox*>(controle))
        connect(s, &QSpinBox::valueChanged, this, mudou);
    else if (auto* ds = qobject_cast<QDoubleSpinBox*>(controle))
        connect(ds, &QDoubleSpinBox::valueChanged, this, mudou);
    else if (auto* g = qobject_cast<QGroupBox*>(controle)) {
        if (g->isCheckable())
            connect(g, &QGroupBox::toggled, this, mudou);
    } else if (auto* b = qobject_cast<QAbstractButton*>(controle)) {
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, mudou);
    }
}

void CadastroListaEditor::RegistrarEditoresEm(QWidget* area, const QList<QWidget*>& exceto)
{
    const QList<QWidget*> filhos = area->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        if (exceto.contains(w))
            continue;
        // The edit inside a combo box, spin box or date box belongs to it.
        QWidget* pai = w->parentWidget();
        if (qobject_cast<QLineEdit*>(w) && (qobject_cast<QComboBox*>(pai) || qobject_cast<QAbstractSpinBox*>(pai)))
            continue;
        if (qobject_cast<QPushButton*>(w) && !static_cast<QPushButton*>(w)->isCheckable())
            continue;
        RegistrarEditor(w);
    }
}

void CadastroListaEditor::FocarCampo(QWidget* campo)
{
    if (!campo)
        return;
    // Shows the pages that hold the field, from the outside in.
    QList<QWidget*> ancestrais;
    for (QWidget* w = campo->parentWidget(); w && w != this; w = w->parentWidget())
        ancestrais.prepend(w);
    for (QWidget* a : ancestrais) {
        if (auto* abas = qobject_cast<QTabWidget*>(a)) {
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i) == campo || abas->widget(i)->isAncestorOf(campo))
                    abas->setCurrentIndex(i);
        } else if (auto* pilha = qobject_cast<QStackedWidget*>(a)) {
            if (!qobject_cast<QTabWidget*>(pilha->parentWidget()))
                for (int i = 0; i < pilha->count(); ++i)
                    if (pilha->widget(i) == campo || pilha->widget(i)->isAncestorOf(campo))
                        pilha->setCurrentIndex(i);
        }
    }
    campo->setFocus();
}

void CadastroListaEditor::Avisar(const QString& texto, QWidget* campo)
{
    Dialogos::Aviso(texto);
    FocarCampo(campo);
}

bool CadastroListaEditor::ValidarNumero(QLineEdit* edit, const QString& nome, Dinheiro& valor)
{
    if (FConfig.lerNumero(edit->text(), valor))
        return true;
    Avisar(QStringLiteral("Informe um valor válido para %1.").arg(nome), edit);
    return false;
}

Dinheiro CadastroListaEditor::ValorDoCampo(QLineEdit* edit) const
{
    Dinheiro valor;
    if (!FConfig.lerNumero(edit->text(), valor))
        return Dinheiro();
    return valor;
}

QSqlQuery CadastroListaEditor::LerLinhaCadastro(const QString& sql, int id) const
{
    QSqlQuery q = ExecutarNomeado(BancoDados(), sql, {{QStringLiteral("ID"), id}});
    if (!q.next()) {
        q.finish();
        throw NaoEncontrado();
    }
    return q;
}

int CadastroListaEditor::GerarNovoId(const QString& gerador)
{
    const QString nome = gerador.trimmed().toUpper();
    if (!FConfig.geradores.permitidos.contains(nome)) {
        QString texto = FConfig.geradores.naoPermitido;
        if (texto.contains(QLatin1String("%1")))
            texto = texto.arg(gerador);
        throw ErroSistema(texto);
    }
    return ProximoValorGerador(BancoDados(), nome, FConfig.geradores.origem);
}

// ----- look -----

void CadastroListaEditor::showEvent(QShowEvent* evento)
{
    if (!FTamanhoAplicado) {
        FTamanhoAplicado = true;
        AplicarTamanho();
    }
    QDialog::showEvent(evento);
    FormShow();
}

void CadastroListaEditor::FormShow()
{
    QList<QWidget*> fundo{pnlFiltros, pnlListaRodape, pnlAcoes};
    fundo.append(FPaineisFundo);
    if (splitLista)
        fundo.append(splitLista);
    for (QWidget* w : fundo)
        w->setStyleSheet(Fundo(w, TemaCorFundo));
    pnlBody->setStyleSheet(Fundo(pnlBody, TemaCorBorda));
    pnlHeader->setStyleSheet(Fundo(pnlHeader, TemaCorTitulo)
                             + QStringLiteral(" #pnlHeader QLabel { color: white; }"));
    ArredondarForm(this, 20, true, 1, 0);
    edPesquisa->setFocus();
}

void CadastroListaEditor::AplicarTamanho()
{
    QScreen* tela = screen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize tamanho = size();
    if (FConfig.janela.ajustarAreaTrabalho) {
        if (FConfig.janela.limiteAreaTrabalho.isValid())
            tamanho = tamanho.boundedTo(FConfig.janela.limiteAreaTrabalho);
        tamanho = tamanho.boundedTo(area.size());
        resize(tamanho);
    }
    CentrarEm(this, area);
}

void CadastroListaEditor::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    AjustarLarguraLista();
}

void CadastroListaEditor::AjustarLarguraLista()
{
    if (!pnlLista || !pnlBody)
        return;
    int largura = FConfig.lista.largura;
    if (FConfig.lista.percentual > 0) {
        largura = pnlBody->contentsRect().width() * FConfig.lista.percentual / 100;
        if (FConfig.lista.larguraMinima > 0)
            largura = qMax(largura, FConfig.lista.larguraMinima);
        if (FConfig.lista.larguraMaxima > 0)
            largura = qMin(largura, FConfig.lista.larguraMaxima);
    }
    if (splitLista) {
        const int total = splitLista->width();
        splitLista->setSizes({largura, qMax(0, total - largura)});
    } else {
        pnlLista->setFixedWidth(largura);
    }
}
