#include "staff/formvalefic.h"

#include "core/ui/areatrabalho.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"
#include "staff/listafuncionarios.h"
#include "staff/vales.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

void ColorirSaldo(QLabel* rotulo, const Dinheiro& saldo)
{
    rotulo->setText(Reais(saldo));
    rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(Vales::CorSaldo(saldo).name()));
}

// A caption over its value.
QVBoxLayout* Legendado(QWidget* pai, const QString& legenda, QWidget* valor)
{
    auto* l = new QVBoxLayout;
    l->setSpacing(2);
    l->addWidget(NovaLegenda(pai, legenda));
    l->addWidget(valor);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// TFormValeFicQui
// ---------------------------------------------------------------------------
TFormValeFicQui::TFormValeFicQui()
    : FormFichaFinanceira(QStringLiteral("TFormValeFicQui"), QStringLiteral("FICHA FINANCEIRA"),
                          QStringLiteral("FUNCIONÁRIO"), QStringLiteral("lblFuncionario"))
{
    ImprimirSemMovimentos();
}

QList<ColunaRelatorio> TFormValeFicQui::ColunasMovimento(const DadosRelatorio* dados) const
{
    return {ColunaData(dados, "qrdData", QStringLiteral("DATA"), 8, 72, "DATA"),
            ColunaCampo("qrdHistorico", QStringLiteral("HISTÓRICO"), 80, 324, "HISTORICO", TipoValor::Texto)};
}

// ---------------------------------------------------------------------------
// TFormValeFic
// ---------------------------------------------------------------------------
TFormValeFic::TFormValeFic(QWidget* parent) : QDialog(parent)
{
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormValeFic"));
    setWindowTitle(QStringLiteral("Ficha financeira de funcionário"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(1029, 678);
    setMinimumSize(960, 620);

    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, CabecalhoRelatorio(12), QStringLiteral("Ficha financeira de funcionário"),
                            QStringLiteral("Consulte saldos e movimentos por período com apresentação detalhada"),
                            pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharTexto(cabecalho, QStringLiteral("×"));
    btnFechar->setFocusPolicy(Qt::NoFocus);
    btnFechar->setFixedSize(36, 32);
    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));

    // The professionals.
    const ListaFuncionarios lista = MontarListaFuncionarios(pnlBody, QStringLiteral("pnlFiltrosLista"), QStringLiteral("btnAtualizarLista"));
    pnlLista = lista.painel;
    pnlFiltrosLista = lista.filtros;
    edPesquisa = lista.pesquisa;
    btnAtualizarLista = lista.atualizar;
    FModeloFuncionarios = lista.modelo;
    gridFuncionarios = lista.grade;
    pnlListaRodape = lista.rodape;
    lblListaResumo = lista.resumo;

    // The right side: actions, the professional, the period, the figures and
    // the movements.
    auto* direita = new QWidget(pnlBody);
    pnlAcoes = NovoPainel(direita, QStringLiteral("pnlAcoes"));
    btnAplicar = NovoBotao(pnlAcoes, QStringLiteral("Aplicar período"), QStringLiteral("btnAplicar"));
    btnVisualizar = Nomeado(new QPushButton(QStringLiteral("Imprimir"), pnlAcoes), QStringLiteral("btnVisualizar"));
    btnVisualizar->setDefault(true);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    btnImprimir->setVisible(false);
    auto* la = new QHBoxLayout(pnlAcoes);
    la->setContentsMargins(10, 6, 10, 6);
    la->addWidget(btnAplicar);
    la->addWidget(btnVisualizar);
    la->addStretch(1);
    la->addWidget(NovoRotulo(pnlAcoes, QStringLiteral("Ctrl+R visualizar  |  Ctrl+P imprimir  |  Esc fechar"),
                             QStringLiteral("lblAtalhos")));

    pnlFuncionario = NovoPainel(direita, QStringLiteral("pnlFuncionario"));
    lblFuncionario = NovoRotulo(pnlFuncionario, QString(), QStringLiteral("lblFuncionario"), {.negrito = true, .escala = 1.3});
    lblCodigo = NovoRotulo(pnlFuncionario, QString(), QStringLiteral("lblCodigo"));
    lblSaldoAtual = NovoRotulo(pnlFuncionario, Reais(Dinheiro()), QStringLiteral("lblSaldoAtual"), {.negrito = true, .escala = 1.4});
    auto* lfu = new QHBoxLayout(pnlFuncionario);
    lfu->setContentsMargins(12, 8, 12, 8);
    auto* quem = Legendado(pnlFuncionario, QStringLiteral("FUNCIONÁRIO SELECIONADO"), lblFuncionario);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código:"), pnlFuncionario));
    codigo->addWidget(lblCodigo, 1);
    quem->addLayout(codigo);
    lfu->addLayout(quem, 1);
    lfu->addLayout(Legendado(pnlFuncionario, QStringLiteral("SALDO AO FINAL DO PERÍODO"), lblSaldoAtual));

    pnlPeriodo = NovoPainel(direita, QStringLiteral("pnlPeriodo"));
    CriarPeriodo(pnlPeriodo, dtInicial, dtFinal); // the current month up to today
    auto* lp = new QVBoxLayout(pnlPeriodo);
    lp->setContentsMargins(12, 8, 12, 8);
    lp->addWidget(NovaLegenda(pnlPeriodo, QStringLiteral("PERÍODO DA FICHA")));
    auto* datas = new QHBoxLayout;
    datas->addWidget(CampoComLegenda(pnlPeriodo, QStringLiteral("Data inicial"), dtInicial));
    datas->addWidget(CampoComLegenda(pnlPeriodo, QStringLiteral("Data final"), dtFinal));
    datas->addWidget(new QLabel(QStringLiteral("As duas datas são incluídas na consulta."), pnlPeriodo), 1, Qt::AlignBottom);
    lp->addLayout(datas);

    pnlResumo = NovoPainel(direita, QStringLiteral("pnlResumo"));
    auto* lre = new QHBoxLayout(pnlResumo);
    lre->setContentsMargins(12, 8, 12, 8);
    const auto figura = [&](const char* nome, const QString& legenda) {
        QLabel* l = NovoRotulo(pnlResumo, Reais(Dinheiro()), QString::fromLatin1(nome), {.negrito = true, .escala = 1.2});
        lre->addLayout(Legendado(pnlResumo, legenda, l), 1);
        return l;
    };
    lblSaldoInicial = figura("lblSaldoInicial", QStringLiteral("SALDO INICIAL"));
    lblTotalDebitos = figura("lblTotalDebitos", QStringLiteral("DÉBITOS NO PERÍODO"));
    lblTotalCreditos = figura("lblTotalCreditos", QStringLiteral("CRÉDITOS NO PERÍODO"));
    lblSaldoFinal = figura("lblSaldoFinal", QStringLiteral("SALDO FINAL"));

    auto* pnlMovimentos = NovoPainel(direita, QStringLiteral("pnlMovimentos"));
    lblMovimentosResumo = NovoRotulo(pnlMovimentos, QString(), QStringLiteral("lblMovimentosResumo"));
    FModeloMovimentos = new ModeloGrade(this);
    FModeloMovimentos->DefinirColunas({{QStringLiteral("DATA"), QStringLiteral("Data"), 86, TipoColuna::Data},
                                       {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 330},
                                       {QStringLiteral("DEBITO"), QStringLiteral("Débito"), 100, TipoColuna::Moeda},
                                       {QStringLiteral("CREDITO"), QStringLiteral("Crédito"), 100, TipoColuna::Moeda}});
    gridMovimentos = Nomeado(new QTableView(pnlMovimentos), QStringLiteral("gridMovimentos"));
    PrepararGrade(gridMovimentos, FModeloMovimentos, {.tabulacao = false});
    auto* lm = new QVBoxLayout(pnlMovimentos);
    lm->setContentsMargins(0, 0, 0, 0);
    auto* topo = new QHBoxLayout;
    topo->addWidget(NovaLegenda(pnlMovimentos, QStringLiteral("MOVIMENTOS DO PERÍODO")));
    topo->addStretch(1);
    topo->addWidget(lblMovimentosResumo);
    lm->addLayout(topo);
    lm->addWidget(gridMovimentos, 1);

    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->setSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(pnlAcoes), static_cast<QWidget*>(pnlFuncionario),
                       static_cast<QWidget*>(pnlPeriodo), static_cast<QWidget*>(pnlResumo)})
        ld->addWidget(w);
    ld->addWidget(pnlMovimentos, 1);
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->addWidget(pnlLista);
    corpo->addWidget(direita, 1);
    cabecalho.raiz->addWidget(pnlBody, 1);

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    tmrPesquisa->setInterval(350);
    tmrPesquisa->setSingleShot(true);

    FEmpresa = CabecalhoEmpresa::LerCompleto(Conexao());

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edPesquisa, &QLineEdit::textChanged, this, [this] { tmrPesquisa->start(); });
    connect(tmrPesquisa, &QTimer::timeout, this, [this] { ProtegerAcao([this] { CarregarFuncionarios(); }); });
    connect(btnAtualizarLista, &QPushButton::clicked, this, [this] {
        tmrPesquisa->stop();
        ProtegerAcao([this] { CarregarFuncionarios(); });
    });
    connect(gridFuncionarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FCarregandoLista)
            ProtegerAcao([this] { SelecionarFuncionario(); });
    });
    connect(dtInicial, &QDateEdit::dateChanged, this, [this] { PeriodoAlterado(); });
    connect(dtFinal, &QDateEdit::dateChanged, this, [this] { PeriodoAlterado(); });
    connect(btnAplicar, &QPushButton::clicked, this, [this] { btnAplicarClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { EmitirRelatorio(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { EmitirRelatorio(true); });
    qApp->installEventFilter(this);

    CarregarFuncionarios();
}

TFormValeFic::~TFormValeFic() { qApp->removeEventFilter(this); }

const DadosRelatorio& TFormValeFic::Funcionarios() const { return FModeloFuncionarios->Dados(); }

const DadosRelatorio& TFormValeFic::Movimentos() const { return FModeloMovimentos->Dados(); }

void TFormValeFic::CarregarFuncionarios()
{
    {
        struct Carga {
            bool& f;
            explicit Carga(bool& flag) : f(flag) { f = true; }
            ~Carga() { f = false; }
        } carga(FCarregandoLista);
        QVariantMap parametros;
        const QString sql = Vales::SqlProfissionais(edPesquisa->text(), parametros);
        FModeloFuncionarios->Carregar(Conexao(), sql, parametros);
        const int linha = Vales::LinhaEscolhida(*FModeloFuncionarios, FCodigoFuncionario);
        if (linha >= 0)
            gridFuncionarios->setCurrentIndex(FModeloFuncionarios->index(linha, 0));
        lblListaResumo->setText(FModeloFuncionarios->Linhas() > 0
                                    ? QStringLiteral("Selecione um funcionário para consultar sua ficha.")
                                    : QStringLiteral("Nenhum funcionário encontrado."));
    }
    SelecionarFuncionario();
}

void TFormValeFic::SelecionarFuncionario()
{
    FCodigoFuncionario = Vales::MostrarEscolhido(*FModeloFuncionarios, gridFuncionarios->currentIndex(), lblCodigo,
                                                 lblFuncionario);
    // The figures shown belong to the professional chosen before: they go.
    FModeloMovimentos->Limpar();
    FConsultaAtual = FConsultado = false;
    FSaldoInicial = FTotalDebitos = FTotalCreditos = FSaldoFinal = Dinheiro();
    if (FCodigoFuncionario > 0)
        CarregarFicha();
    else
        AtualizarResumo();
}

bool TFormValeFic::ValidarFiltros()
{
    if (FCodigoFuncionario <= 0) {
        Dialogos::Aviso(QStringLiteral("Selecione um funcionário."));
        edPesquisa->setFocus();
        return false;
    }
    return PeriodoValido(dtInicial, dtFinal);
}

bool TFormValeFic::CarregarFicha()
{
    if (!ValidarFiltros()) {
        AtualizarResumo();
        return false;
    }
    CursorEspera cursor;
    const QDate inicial = dtInicial->date();
    const QDate final = dtFinal->date();
    const SaldosFicha s = Vales::SaldosPeriodo(Conexao(), FCodigoFuncionario, inicial, final);
    FModeloMovimentos->Carregar(Conexao(), Vales::SqlMovimentosPeriodo(),
                                {{QStringLiteral("CODIGO"), FCodigoFuncionario},
                                 {QStringLiteral("DATA_INICIAL"), inicial},
                                 {QStringLiteral("DATA_FINAL"), final}});
    FSaldoInicial = s.saldoInicial;
    FTotalDebitos = s.debitos;
    FTotalCreditos = s.creditos;
    FSaldoFinal = s.SaldoFinal();
    FConsultaAtual = FConsultado = true;
    AtualizarResumo();
    return true;
}

void TFormValeFic::PeriodoAlterado()
{
    // The figures shown stay as they were until the period is applied.
    FConsultaAtual = false;
    AtualizarResumo();
}

void TFormValeFic::AtualizarResumo()
{
    const bool escolhido = FCodigoFuncionario > 0;
    btnAplicar->setEnabled(escolhido);
    btnVisualizar->setEnabled(escolhido);
    btnImprimir->setEnabled(escolhido);
    pnlPeriodo->setEnabled(escolhido);
    ColorirSaldo(lblSaldoInicial, FSaldoInicial);
    ColorirSaldo(lblTotalDebitos, FTotalDebitos);
    ColorirSaldo(lblTotalCreditos, FTotalCreditos);
    ColorirSaldo(lblSaldoFinal, FSaldoFinal);
    ColorirSaldo(lblSaldoAtual, FSaldoFinal);
    if (!escolhido)
        lblMovimentosResumo->setText(QStringLiteral("Selecione um funcionário."));
    else if (!FConsultaAtual && FConsultado)
        lblMovimentosResumo->setText(QStringLiteral("Período alterado. Clique em Aplicar."));
    else if (!FConsultaAtual)
        lblMovimentosResumo->clear();
    else if (Movimentos().Quantidade() > 0)
        lblMovimentosResumo->setText(QStringLiteral("%1 movimento(s) no período.").arg(Movimentos().Quantidade()));
    else
        lblMovimentosResumo->setText(QStringLiteral("Nenhum movimento no período."));
}

void TFormValeFic::btnAplicarClick()
{
    ProtegerAcao([this] { CarregarFicha(); }, QStringLiteral("Não foi possível atualizar a ficha."));
}

void TFormValeFic::EmitirRelatorio(bool imprimir)
{
    if (!ValidarFiltros())
        return;
    const QString erro = imprimir ? QStringLiteral("Não foi possível imprimir o relatório.")
                                  : QStringLiteral("Não foi possível gerar o relatório.");
    ProtegerAcao(
        [&] {
            if (!FConsultaAtual && !CarregarFicha())
                return;
            TFormValeFicQui relatorio;
            relatorio.Configurar(&Movimentos(), FEmpresa.Empresa, FEmpresa.Endereco, FEmpresa.CidadeEstado,
                                 FEmpresa.Documento, FCodigoFuncionario, lblFuncionario->text(), dtInicial->date(),
                                 dtFinal->date(), FSaldoInicial, FTotalDebitos, FTotalCreditos, FSaldoFinal);
            if (imprimir)
                relatorio.ImprimirOuVisualizar(this, erro);
            else
                relatorio.Visualizar(this);
        },
        erro);
}

void TFormValeFic::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CaberNaAreaDeTrabalho(this);
    AplicarTemaTela(this, {QStringLiteral("pnlListaRodape"), QStringLiteral("pnlFiltrosLista"), QStringLiteral("pnlFuncionario"),
                           QStringLiteral("pnlPeriodo"), QStringLiteral("pnlResumo"), QStringLiteral("pnlAcoes")});
    edPesquisa->setFocus();
}

void TFormValeFic::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    pnlLista->setFixedWidth(qBound(320, pnlBody->width() / 3, 420));
}

bool TFormValeFic::eventFilter(QObject* objeto, QEvent* evento)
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
