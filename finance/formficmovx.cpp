#include "finance/formficmovx.h"

#include "core/banco/pesquisa.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/base/sessao.h"
#include "finance/pagar.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

QString Codigo6(int codigo) { return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')); }

} // namespace

// ---------------------------------------------------------------------------
// TFormFicPQui
// ---------------------------------------------------------------------------
TFormFicPQui::TFormFicPQui()
    : FormFichaFinanceira(QStringLiteral("TFormFicPQui"), QStringLiteral("FICHA DO FORNECEDOR"),
                          QStringLiteral("FORNECEDOR"), QStringLiteral("lblFornecedor"))
{
}

QList<ColunaRelatorio> TFormFicPQui::ColunasMovimento(const DadosRelatorio* dados) const
{
    return {ColunaData(dados, "qrdData", QStringLiteral("DATA"), 8, 72, "DATA"),
            ColunaData(dados, "qrdVencimento", QStringLiteral("VENCIMENTO"), 80, 72, "VENCIMENTO"),
            ColunaCampo("qrdDuplicata", QStringLiteral("DUPLICATA / HISTÓRICO"), 152, 252, "DUPLICATA", TipoValor::Texto)};
}

// ---------------------------------------------------------------------------
// TFormFicMovX
// ---------------------------------------------------------------------------
namespace {

// The figures of the card: bold, larger than the captions.
FonteRotulo Destaque(double escala = 1.2) { return {.negrito = true, .escala = escala}; }

QTableView* Grade(QWidget* pai, const char* nome, ModeloGrade* modelo, const QList<ColunaGrade>& colunas)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    modelo->DefinirColunas(colunas);
    PrepararGrade(g, modelo, {.tabulacao = false});
    return g;
}

bool NumeroInteiro(const QString& texto, int& numero)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    if (!digitos.match(texto).hasMatch())
        return false;
    numero = texto.toInt();
    return true;
}

const QString SqlMovimentos = QStringLiteral(
    "SELECT P.ID, P.DATA, P.VENCIMENTO, P.DUPLICATA, P.DC, COALESCE(P.VALOR,0) AS VALOR, COALESCE(P.JUROS,0) AS "
    "JUROS, CASE WHEN P.DC = 'D' THEN COALESCE(P.VALOR,0) + COALESCE(P.JUROS,0) ELSE 0 END AS DEBITO, CASE WHEN "
    "P.DC = 'C' THEN COALESCE(P.VALOR,0) + COALESCE(P.JUROS,0) ELSE 0 END AS CREDITO FROM PAGFIC P WHERE P.CODIGO = "
    ":CODIGO AND P.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL ORDER BY P.DATA, P.ID");

} // namespace

TFormFicMovX::TFormFicMovX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormFicMovX"));
    setWindowTitle(QStringLiteral("Ficha financeira de fornecedor"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(1029, 678);
    setMinimumSize(960, 620);

    // Header.
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, CabecalhoRelatorio(12), QStringLiteral("Ficha financeira de fornecedor"),
                            QStringLiteral("Consulte saldos e movimentos por período com apresentação detalhada"),
                            pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharTexto(cabecalho, QStringLiteral("×"));
    btnFechar->setFocusPolicy(Qt::NoFocus);
    btnFechar->setFixedSize(36, 32);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));

    // Supplier list.
    pnlLista = NovoPainel(pnlBody, QStringLiteral("pnlLista"));
    pnlFiltrosLista = NovoPainel(pnlLista, QStringLiteral("pnlFiltrosLista"));
    edPesquisa = NovaEdicao(pnlFiltrosLista, QStringLiteral("edPesquisa"), FiltroPesquisa::TamanhoMaximo);
    edPesquisa->setPlaceholderText(QStringLiteral("Digite o nome ou código"));
    edPesquisa->setClearButtonEnabled(true);
    btnAtualizar = NovoBotao(pnlFiltrosLista, QStringLiteral("Atualizar"), QStringLiteral("btnAtualizar"));
    auto* lf = new QVBoxLayout(pnlFiltrosLista);
    lf->setContentsMargins(10, 8, 10, 8);
    lf->addWidget(NovaLegenda(pnlFiltrosLista, QStringLiteral("LOCALIZAR FORNECEDOR")));
    auto* linhaPesquisa = new QHBoxLayout;
    linhaPesquisa->addWidget(edPesquisa, 1);
    linhaPesquisa->addWidget(btnAtualizar);
    lf->addLayout(linhaPesquisa);
    FModeloFornecedores = new ModeloGrade(this);
    gridFornecedores = Grade(pnlLista, "gridFornecedores", FModeloFornecedores,
                             {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 72, TipoColuna::Codigo},
                              {QStringLiteral("NOME"), QStringLiteral("Fornecedor"), 232}});
    pnlListaRodape = NovoPainel(pnlLista, QStringLiteral("pnlListaRodape"));
    lblListaResumo = NovoRotulo(pnlListaRodape, QStringLiteral("Selecione um fornecedor."), QStringLiteral("lblListaResumo"));
    lblListaResumo->setWordWrap(true);
    auto* lr = new QHBoxLayout(pnlListaRodape);
    lr->setContentsMargins(10, 4, 10, 4);
    lr->addWidget(lblListaResumo);
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(6);
    lista->addWidget(pnlFiltrosLista);
    lista->addWidget(gridFornecedores, 1);
    lista->addWidget(pnlListaRodape);

    // Right side.
    auto* direita = new QWidget(pnlBody);
    pnlAcoes = NovoPainel(direita, QStringLiteral("pnlAcoes"));
    btnAplicar = NovoBotao(pnlAcoes, QStringLiteral("Aplicar período"), QStringLiteral("btnAplicar"));
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), pnlAcoes);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setDefault(true);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    btnImprimir->setVisible(false);
    lblAtalhos = NovoRotulo(pnlAcoes, QStringLiteral("Ctrl+R visualizar  |  Ctrl+P imprimir  |  Esc fechar"),
                            QStringLiteral("lblAtalhos"));
    auto* la = new QHBoxLayout(pnlAcoes);
    la->setContentsMargins(10, 6, 10, 6);
    la->addWidget(btnAplicar);
    la->addWidget(btnVisualizar);
    la->addWidget(btnImprimir);
    la->addStretch(1);
    la->addWidget(lblAtalhos);

    pnlFornecedor = NovoPainel(direita, QStringLiteral("pnlFornecedor"));
    lblFornecedor = NovoRotulo(pnlFornecedor, QStringLiteral("Nenhum fornecedor selecionado"), QStringLiteral("lblFornecedor"), Destaque(1.3));
    lblCodigo = NovoRotulo(pnlFornecedor, QStringLiteral("-"), QStringLiteral("lblCodigo"));
    lblSaldoAtual = NovoRotulo(pnlFornecedor, Reais(Dinheiro()), QStringLiteral("lblSaldoAtual"), Destaque(1.4));
    auto* lfo = new QHBoxLayout(pnlFornecedor);
    lfo->setContentsMargins(12, 8, 12, 8);
    auto* quem = new QVBoxLayout;
    quem->addWidget(NovaLegenda(pnlFornecedor, QStringLiteral("FORNECEDOR SELECIONADO")));
    quem->addWidget(lblFornecedor);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código:"), pnlFornecedor));
    codigo->addWidget(lblCodigo);
    codigo->addStretch(1);
    quem->addLayout(codigo);
    auto* saldoAtual = new QVBoxLayout;
    saldoAtual->addWidget(NovaLegenda(pnlFornecedor, QStringLiteral("SALDO AO FINAL DO PERÍODO")), 0, Qt::AlignRight);
    saldoAtual->addWidget(lblSaldoAtual, 0, Qt::AlignRight);
    lfo->addLayout(quem, 1);
    lfo->addLayout(saldoAtual);

    pnlPeriodo = NovoPainel(direita, QStringLiteral("pnlPeriodo"));
    CriarPeriodo(pnlPeriodo, dtInicial, dtFinal); // the current month up to today
    auto* lp = new QVBoxLayout(pnlPeriodo);
    lp->setContentsMargins(12, 8, 12, 8);
    lp->addWidget(NovaLegenda(pnlPeriodo, QStringLiteral("PERÍODO DA FICHA")));
    auto* datas = new QHBoxLayout;
    for (auto [legenda, d] : {std::pair{QStringLiteral("Data inicial"), dtInicial}, std::pair{QStringLiteral("Data final"), dtFinal}}) {
        auto* l = new QVBoxLayout;
        l->setSpacing(2);
        l->addWidget(new QLabel(legenda, pnlPeriodo));
        l->addWidget(d);
        datas->addLayout(l);
    }
    datas->addWidget(new QLabel(QStringLiteral("As duas datas são incluídas na consulta."), pnlPeriodo), 1, Qt::AlignBottom);
    lp->addLayout(datas);

    pnlResumo = NovoPainel(direita, QStringLiteral("pnlResumo"));
    lblSaldoInicial = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblSaldoInicial"), Destaque());
    lblTotalDebitos = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblTotalDebitos"), Destaque());
    lblTotalCreditos = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblTotalCreditos"), Destaque());
    lblSaldoFinal = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblSaldoFinal"), Destaque());
    auto* lre = new QHBoxLayout(pnlResumo);
    lre->setContentsMargins(12, 8, 12, 8);
    for (auto [legenda, valor] : {std::pair{QStringLiteral("SALDO INICIAL"), lblSaldoInicial},
                                  std::pair{QStringLiteral("DÉBITOS NO PERÍODO"), lblTotalDebitos},
                                  std::pair{QStringLiteral("CRÉDITOS NO PERÍODO"), lblTotalCreditos},
                                  std::pair{QStringLiteral("SALDO FINAL"), lblSaldoFinal}}) {
        auto* l = new QVBoxLayout;
        l->setSpacing(2);
        l->addWidget(NovaLegenda(pnlResumo, legenda));
        l->addWidget(valor);
        lre->addLayout(l, 1);
    }

    auto* pnlMovimentos = NovoPainel(direita, QStringLiteral("pnlMovimentos"));
    lblMovimentosResumo = NovoRotulo(pnlMovimentos, QStringLiteral("Selecione um fornecedor."),
                                     QStringLiteral("lblMovimentosResumo"));
    FModeloMovimentos = new ModeloGrade(this);
    gridMovimentos = Grade(pnlMovimentos, "gridMovimentos", FModeloMovimentos,
                           {{QStringLiteral("DATA"), QStringLiteral("Data"), 86, TipoColuna::Data},
                            {QStringLiteral("DUPLICATA"), QStringLiteral("Duplicata"), 410},
                            {QStringLiteral("DEBITO"), QStringLiteral("Débito"), 100, TipoColuna::Moeda},
                            {QStringLiteral("CREDITO"), QStringLiteral("Crédito"), 100, TipoColuna::Moeda}});
    auto* lm = new QVBoxLayout(pnlMovimentos);
    lm->setContentsMargins(0, 0, 0, 0);
    auto* topoMov = new QHBoxLayout;
    topoMov->addWidget(NovaLegenda(pnlMovimentos, QStringLiteral("MOVIMENTOS DO PERÍODO")));
    topoMov->addStretch(1);
    topoMov->addWidget(lblMovimentosResumo);
    lm->addLayout(topoMov);
    lm->addWidget(gridMovimentos, 1);

    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->setSpacing(8);
    ld->addWidget(pnlAcoes);
    ld->addWidget(pnlFornecedor);
    ld->addWidget(pnlPeriodo);
    ld->addWidget(pnlResumo);
    ld->addWidget(pnlMovimentos, 1);

    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(10);
    corpo->addWidget(pnlLista);
    corpo->addWidget(direita, 1);

    cabecalho.raiz->addWidget(pnlBody, 1);
    AjustarLarguraLista();

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    tmrPesquisa->setInterval(350);
    tmrPesquisa->setSingleShot(true);

    TLOGON* logon = TLOGON::Instancia();
    if (!logon || !logon->Conectado())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    FEmpresa = CabecalhoEmpresa::LerCompleto(Conexao());

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] {
        tmrPesquisa->stop();
        ProtegerAcao([this] { CarregarFornecedores(FCodigoFornecedor); });
    });
    connect(edPesquisa, &QLineEdit::textChanged, this, [this] { tmrPesquisa->start(); });
    connect(tmrPesquisa, &QTimer::timeout, this, [this] { ProtegerAcao([this] { CarregarFornecedores(FCodigoFornecedor); }); });
    connect(gridFornecedores->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FCarregandoLista)
            ProtegerAcao([this] { SelecionarFornecedor(); });
    });
    connect(dtInicial, &QDateEdit::dateChanged, this, [this] { PeriodoAlterado(); });
    connect(dtFinal, &QDateEdit::dateChanged, this, [this] { PeriodoAlterado(); });
    connect(btnAplicar, &QPushButton::clicked, this, [this] { btnAplicarClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { EmitirRelatorio(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { EmitirRelatorio(true); });

    // Key preview.
    qApp->installEventFilter(this);

    CarregarFornecedores(0);
}

TFormFicMovX::~TFormFicMovX() { qApp->removeEventFilter(this); }

void TFormFicMovX::CarregarFornecedores(int manter)
{
    struct Guarda {
        TFormFicMovX* f;
        explicit Guarda(TFormFicMovX* t) : f(t)
        {
            f->FCarregandoLista = true;
            f->gridFornecedores->setEnabled(false);
        }
        ~Guarda()
        {
            f->FCarregandoLista = false;
            f->gridFornecedores->setEnabled(true);
        }
    };
    {
        Guarda guarda(this);
        QString sql = QStringLiteral("SELECT FIRST 300 F.ID, F.CODIGO, F.NOME, F.CNPJ, F.CIDADE, F.ESTADO FROM FORNECEDOR F "
                                     "WHERE 1 = 1 ");
        QVariantMap parametros;
        FiltroPesquisa(edPesquisa->text())
            .Contem(QStringLiteral("F.NOME"))
            .Contem(QStringLiteral("F.CNPJ"))
            .Codigo(QStringLiteral("F.CODIGO"), NumeroInteiro)
            .Acrescentar(sql, parametros);
        sql += QStringLiteral("ORDER BY F.NOME, F.CODIGO");
        FModeloFornecedores->Carregar(Conexao(), sql, parametros);
        int linha = -1;
        if (manter > 0)
            for (int r = 0; r < FModeloFornecedores->Linhas(); ++r)
                if (FModeloFornecedores->Valor(r, QStringLiteral("CODIGO")).toInt() == manter) {
                    linha = r;
                    break;
                }
        if (linha < 0 && !Fornecedores().Vazio())
            linha = 0;
        if (linha >= 0)
            gridFornecedores->setCurrentIndex(FModeloFornecedores->index(linha, 0));
        lblListaResumo->setText(Fornecedores().Vazio() ? QStringLiteral("Nenhum fornecedor encontrado.")
                                                       : QStringLiteral("Selecione um fornecedor para consultar sua ficha."));
    }
    SelecionarFornecedor();
}

void TFormFicMovX::LimparFicha()
{
    FModeloMovimentos->Limpar();
    FConsultaAtual = false;
    FSaldoInicial = FTotalDebitos = FTotalCreditos = FSaldoFinal = Dinheiro();
}

void TFormFicMovX::SelecionarFornecedor()
{
    const QModelIndex atual = gridFornecedores->currentIndex();
    if (Fornecedores().Vazio() || !atual.isValid()) {
        FCodigoFornecedor = 0;
        lblCodigo->setText(QStringLiteral("-"));
        lblFornecedor->setText(QStringLiteral("Nenhum fornecedor selecionado"));
        LimparFicha();
        AtualizarResumo();
        return;
    }
    const int linha = atual.row();
    FCodigoFornecedor = FModeloFornecedores->Valor(linha, QStringLiteral("CODIGO")).toInt();
    lblCodigo->setText(Codigo6(FCodigoFornecedor));
    const QString nome = FModeloFornecedores->Texto(linha, QStringLiteral("NOME"));
    lblFornecedor->setText(nome.isEmpty() ? QStringLiteral("Fornecedor sem nome informado") : nome);
    // The card shown belongs to the supplier chosen before: it goes.
    LimparFicha();
    CarregarFicha();
}

bool TFormFicMovX::ValidarFiltros()
{
    if (FCodigoFornecedor <= 0) {
        Dialogos::Aviso(QStringLiteral("Selecione um fornecedor."));
        edPesquisa->setFocus();
        return false;
    }
    return PeriodoValido(dtInicial, dtFinal);
}

bool TFormFicMovX::CarregarFicha()
{
    if (!ValidarFiltros()) {
        FConsultaAtual = false;
        AtualizarResumo();
        return false;
    }
    CursorEspera cursor;
    const QDate inicial = dtInicial->date();
    const QDate final = dtFinal->date();
    try {
        const SaldosFicha s = LerSaldosFicha(Conexao(), FCodigoFornecedor, inicial, final);
        FModeloMovimentos->Carregar(Conexao(), SqlMovimentos,
                                    {{QStringLiteral("CODIGO"), FCodigoFornecedor},
                                     {QStringLiteral("DATA_INICIAL"), inicial},
                                     {QStringLiteral("DATA_FINAL"), final}});
        FSaldoInicial = s.saldoInicial;
        FTotalDebitos = s.debitos;
        FTotalCreditos = s.creditos;
        FSaldoFinal = s.SaldoFinal();
    } catch (...) {
        LimparFicha();
        AtualizarResumo();
        throw;
    }
    FConsultaAtual = true;
    AtualizarResumo();
    return true;
}

void TFormFicMovX::PeriodoAlterado()
{
    FConsultaAtual = false;
    AtualizarResumo();
}

void TFormFicMovX::AtualizarResumo()
{
    const bool comFornecedor = FCodigoFornecedor > 0;
    const bool comMovimentos = Movimentos().Aberto() && !Movimentos().Vazio();
    btnAplicar->setEnabled(comFornecedor);
    pnlPeriodo->setEnabled(comFornecedor);
    btnVisualizar->setEnabled(FConsultaAtual && comMovimentos);
    btnImprimir->setEnabled(FConsultaAtual && comMovimentos);
    lblSaldoInicial->setText(Reais(FSaldoInicial));
    lblTotalDebitos->setText(Reais(FTotalDebitos));
    lblTotalCreditos->setText(Reais(FTotalCreditos));
    lblSaldoFinal->setText(Reais(FSaldoFinal));
    lblSaldoAtual->setText(Reais(FSaldoFinal));
    if (!comFornecedor)
        lblMovimentosResumo->setText(QStringLiteral("Selecione um fornecedor."));
    else if (!FConsultaAtual)
        lblMovimentosResumo->setText(QStringLiteral("Período alterado. Clique em Aplicar."));
    else if (comMovimentos)
        lblMovimentosResumo->setText(QStringLiteral("%1 movimento(s) no período.").arg(Movimentos().Quantidade()));
    else
        lblMovimentosResumo->setText(QStringLiteral("Nenhum movimento no período."));
}

void TFormFicMovX::btnAplicarClick()
{
    ProtegerAcao([this] { CarregarFicha(); }, QStringLiteral("Não foi possível atualizar a ficha."));
}

void TFormFicMovX::EmitirRelatorio(bool imprimir)
{
    if (!ValidarFiltros())
        return;
    if (!FConsultaAtual) {
        bool atual = false;
        if (!ProtegerAcao([&] { atual = CarregarFicha(); }, QStringLiteral("Não foi possível atualizar a ficha."))
            || !atual)
            return;
    }
    if (!Movimentos().Aberto() || Movimentos().Vazio()) {
        Dialogos::Informacao(QStringLiteral("Nenhum movimento encontrado para o período informado."));
        return;
    }
    ProtegerAcao(
        [&] {
            TFormFicPQui relatorio;
            relatorio.Configurar(&Movimentos(), FEmpresa.Empresa, FEmpresa.Endereco, FEmpresa.CidadeEstado,
                                 FEmpresa.Documento, FCodigoFornecedor, lblFornecedor->text(), dtInicial->date(),
                                 dtFinal->date(), FSaldoInicial, FTotalDebitos, FTotalCreditos, FSaldoFinal);
            if (imprimir)
                relatorio.ImprimirOuVisualizar(this, QStringLiteral("Não foi possível imprimir o relatório."));
            else
                relatorio.Visualizar(this);
        },
        imprimir ? QStringLiteral("Não foi possível imprimir o relatório.")
                 : QStringLiteral("Não foi possível gerar o relatório."));
}

void TFormFicMovX::AjustarLarguraLista()
{
    const int largura = std::clamp(pnlBody->contentsRect().width() / 3, 320, 420);
    pnlLista->setFixedWidth(largura);
}

void TFormFicMovX::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    AjustarLarguraLista();
}

void TFormFicMovX::showEvent(QShowEvent* evento)
{
    if (!FAjustado) {
        FAjustado = true;
        // Fitted into the work area of the monitor, centred.
        AjustarAreaTrabalho(this, size());
    }
    QDialog::showEvent(evento);
    AplicarTemaTela(this, {QStringLiteral("pnlListaRodape"), QStringLiteral("pnlFiltrosLista"), QStringLiteral("pnlFornecedor"),
                           QStringLiteral("pnlPeriodo"), QStringLiteral("pnlResumo"), QStringLiteral("pnlAcoes")});
    AjustarLarguraLista();
    edPesquisa->setFocus();
}

void TFormFicMovX::done(int resultado)
{
    tmrPesquisa->stop();
    FModeloMovimentos->Limpar();
    QDialog::done(resultado);
}

bool TFormFicMovX::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    if (static_cast<QWidget*>(objeto)->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (tecla->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        reject();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla->key() == Qt::Key_F) {
        edPesquisa->setFocus();
        edPesquisa->selectAll();
        return true;
    }
    return AtalhoRelatorio(mods, tecla->key(), [this](bool imprimir) { EmitirRelatorio(imprimir); });
}
