/*
 * Runs a dialog in which the user picks an account and a period, reads its balances and movements,
 * and previews or prints them as a report. What varies between cards (SQL, texts, report, colours)
 * comes from FDescricao. A new list choice, the apply button and a report on outdated figures end
 * in CarregarFicha, which fills the grid and the four amounts. FConsultaAtual tells whether those
 * figures match the dates on screen, FConsultado whether a query has succeeded since the account
 * was chosen. AtualizarResumo turns that state into labels and enabled buttons, so it has to
 * follow each change of it.
 */
#include "core/relatorio/telafichaperiodo.h"

#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/ui/areatrabalho.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"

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
#include <algorithm>

namespace {

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

// The figures of the card: bold, larger than the captions.
FonteRotulo Destaque(double escala = 1.2) { return {.negrito = true, .escala = escala}; }

} // namespace

TelaFichaPeriodo::TelaFichaPeriodo(const DescricaoFichaPeriodo& descricao, QWidget* parent)
    : QDialog(parent), FDescricao(descricao)
{
    setObjectName(descricao.nome);
    setWindowTitle(descricao.titulo);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(1029, 678);
    setMinimumSize(960, 620);

    // Header.
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, CabecalhoRelatorio(12), descricao.titulo,
                            QStringLiteral("Consulte saldos e movimentos por período com apresentação detalhada"),
                            pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharTexto(cabecalho, QStringLiteral("×"));
    // Without focus the button stays out of the Tab order and a click on it does not pull the
    // focus from the field in use.
    btnFechar->setFocusPolicy(Qt::NoFocus);
    btnFechar->setFixedSize(36, 32);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));

    // The accounts.
    FLista = new ListaPesquisa(pnlBody, this, descricao.lista);
    // Hands over the list's widgets to the screen's own pointers. The code below lays out
    // pnlLista, and CarregarLista, showEvent and done use edPesquisa and tmrPesquisa, so this must
    // come before them.
    FLista->Entregar(pnlLista, pnlFiltrosLista, edPesquisa, btnAtualizarLista, gridLista, pnlListaRodape, lblListaResumo,
                     tmrPesquisa);

    // The right side: actions, the chosen account, the period, the figures
    // and the movements.
    auto* direita = new QWidget(pnlBody);
    pnlAcoes = NovoPainel(direita, QStringLiteral("pnlAcoes"));
    btnAplicar = NovoBotao(pnlAcoes, QStringLiteral("Aplicar período"), QStringLiteral("btnAplicar"));
    btnVisualizar = Nomeado(new QPushButton(descricao.textoVisualizar, pnlAcoes), QStringLiteral("btnVisualizar"));
    // Enter in a field presses the default button, so it previews rather than applies the period;
    // EmitirRelatorio therefore has to cope with dates not yet applied.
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

    pnlTitular = NovoPainel(direita, descricao.painelTitular);
    lblTitular = NovoRotulo(pnlTitular, QString(), descricao.rotuloTitular, Destaque(1.3));
    lblCodigo = NovoRotulo(pnlTitular, QString(), QStringLiteral("lblCodigo"));
    lblSaldoAtual = NovoRotulo(pnlTitular, Reais(Dinheiro()), QStringLiteral("lblSaldoAtual"), Destaque(1.4));
    const bool extrato = descricao.arranjoExtrato;
    // An empty alignment lets the label fill its cell, with its text at the left; AlignRight
    // pushes the label itself to the right edge.
    const Qt::Alignment aDireita = extrato ? Qt::Alignment() : Qt::AlignRight;
    auto* lti = new QHBoxLayout(pnlTitular);
    lti->setContentsMargins(12, 8, 12, 8);
    auto* quem = new QVBoxLayout;
    auto* saldoAtual = new QVBoxLayout;
    if (extrato) {
        quem->setSpacing(2);
        saldoAtual->setSpacing(2);
    }
    quem->addWidget(NovaLegenda(pnlTitular, descricao.legendaTitular));
    quem->addWidget(lblTitular);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código:"), pnlTitular));
    codigo->addWidget(lblCodigo, extrato ? 1 : 0);
    if (!extrato)
        codigo->addStretch(1);
    quem->addLayout(codigo);
    saldoAtual->addWidget(NovaLegenda(pnlTitular, QStringLiteral("SALDO AO FINAL DO PERÍODO")), 0, aDireita);
    saldoAtual->addWidget(lblSaldoAtual, 0, aDireita);
    lti->addLayout(quem, 1);
    lti->addLayout(saldoAtual);

    pnlPeriodo = NovoPainel(direita, QStringLiteral("pnlPeriodo"));
    CriarPeriodo(pnlPeriodo, dtInicial, dtFinal); // the current month up to today
    auto* lp = new QVBoxLayout(pnlPeriodo);
    lp->setContentsMargins(12, 8, 12, 8);
    lp->addWidget(NovaLegenda(pnlPeriodo, QStringLiteral("PERÍODO DA FICHA")));
    auto* datas = new QHBoxLayout;
    // Both arrangements use the same two date fields; only the caption differs, boxed with its
    // field for the statement, a plain label above it otherwise.
    for (auto [legenda, d] : {std::pair{QStringLiteral("Data inicial"), dtInicial}, std::pair{QStringLiteral("Data final"), dtFinal}}) {
        if (extrato) {
            datas->addWidget(CampoComLegenda(pnlPeriodo, legenda, d));
            continue;
        }
        auto* l = new QVBoxLayout;
        l->setSpacing(2);
        l->addWidget(new QLabel(legenda, pnlPeriodo));
        l->addWidget(d);
        datas->addLayout(l);
    }
    datas->addWidget(new QLabel(QStringLiteral("As duas datas são incluídas na consulta."), pnlPeriodo), 1, Qt::AlignBottom);
    lp->addLayout(datas);

    pnlResumo = NovoPainel(direita, QStringLiteral("pnlResumo"));
    auto* lre = new QHBoxLayout(pnlResumo);
    lre->setContentsMargins(12, 8, 12, 8);
    // Adds one column to pnlResumo and returns its value label, which starts at zero until
    // AtualizarResumo writes to it. Each column has stretch 1, so the figures share the width
    // evenly.
    const auto figura = [&](const char* nome, const QString& legenda) {
        QLabel* valor = NovoRotulo(pnlResumo, Reais(Dinheiro()), QString::fromLatin1(nome), Destaque());
        auto* l = new QVBoxLayout;
        l->setSpacing(2);
        l->addWidget(NovaLegenda(pnlResumo, legenda));
        l->addWidget(valor);
        lre->addLayout(l, 1);
        return valor;
    };
    lblSaldoInicial = figura("lblSaldoInicial", QStringLiteral("SALDO INICIAL"));
    lblTotalDebitos = figura("lblTotalDebitos", QStringLiteral("DÉBITOS NO PERÍODO"));
    lblTotalCreditos = figura("lblTotalCreditos", QStringLiteral("CRÉDITOS NO PERÍODO"));
    lblSaldoFinal = figura("lblSaldoFinal", QStringLiteral("SALDO FINAL"));

    auto* pnlMovimentos = NovoPainel(direita, QStringLiteral("pnlMovimentos"));
    lblMovimentosResumo = NovoRotulo(pnlMovimentos, QString(), QStringLiteral("lblMovimentosResumo"));
    // The columns are defined before PrepararGrade receives the model. The model belongs to the
    // dialog and also holds the rows that Movimentos() hands to the report.
    FModeloMovimentos = new ModeloGrade(this);
    FModeloMovimentos->DefinirColunas(descricao.colunasMovimentos);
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
    for (QWidget* w : std::initializer_list<QWidget*>{pnlAcoes, pnlTitular, pnlPeriodo, pnlResumo})
        ld->addWidget(w);
    // Only the movements have a stretch factor, so extra height goes to the grid and the panels
    // above keep their own.
    ld->addWidget(pnlMovimentos, 1);

    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    if (!extrato)
        corpo->setSpacing(10);
    corpo->addWidget(pnlLista);
    corpo->addWidget(direita, 1);

    cabecalho.raiz->addWidget(pnlBody, 1);
    AjustarLarguraLista();

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Reloading passes the current code, so the chosen account is kept if it is still listed. The
    // loads can throw, and an exception must not escape from a slot into Qt's event loop, hence
    // ProtegerAcao.
    connect(FLista, &ListaPesquisa::Recarregar, this, [this] { ProtegerAcao([this] { CarregarLista(FCodigo); }); });
    connect(FLista, &ListaPesquisa::Escolha, this, [this] { ProtegerAcao([this] { SelecionarTitular(); }); });
    // Connected after CriarPeriodo has set the first dates, so filling them in does not count as a
    // change made by the user.
    connect(dtInicial, &QDateEdit::dateChanged, this, [this] { PeriodoAlterado(); });
    connect(dtFinal, &QDateEdit::dateChanged, this, [this] { PeriodoAlterado(); });
    connect(btnAplicar, &QPushButton::clicked, this, [this] { btnAplicarClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { EmitirRelatorio(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { EmitirRelatorio(true); });
}

void TelaFichaPeriodo::Iniciar()
{
    // Read once and reused for each report of this screen; a later change to the company's data
    // shows only after Iniciar runs again. A failure here leaves before the key filter is
    // installed.
    FEmpresa = CabecalhoEmpresa::LerCompleto(Conexao());
    // Key preview.
    qApp->installEventFilter(this);
    CarregarLista(0);
}

// Qt ignores the removal of a filter that was never installed, so this also holds when Iniciar did
// not run.
TelaFichaPeriodo::~TelaFichaPeriodo() { qApp->removeEventFilter(this); }

const DadosRelatorio& TelaFichaPeriodo::Movimentos() const { return FModeloMovimentos->Dados(); }

// The description's function builds the SELECT from the search text and fills parametros to match
// it. The card is read again even when the same account stays chosen; if the list query throws,
// the card on screen is left as it was.
void TelaFichaPeriodo::CarregarLista(int manter)
{
    QVariantMap parametros;
    const QString sql = FDescricao.sqlLista(edPesquisa->text(), parametros);
    FLista->Carregar(Conexao(), sql, parametros, manter);
    SelecionarTitular();
}

// Changes only the state: the labels keep the old figures until the caller runs AtualizarResumo,
// and FConsultado is left for the caller to decide.
void TelaFichaPeriodo::LimparFicha()
{
    FModeloMovimentos->Limpar();
    FConsultaAtual = false;
    FSaldoInicial = FTotalDebitos = FTotalCreditos = FSaldoFinal = Dinheiro();
}

void TelaFichaPeriodo::SelecionarTitular()
{
    // A code of zero or less means that no account is chosen. The name put in lblTitular is read
    // back from there when the report is set up.
    FCodigo = FLista->MostrarEscolhido(lblCodigo, lblTitular);
    // The card shown belongs to the account chosen before: it goes.
    FConsultado = false;
    LimparFicha();
    // CarregarFicha calls AtualizarResumo on each of its ways out, so only the branch without an
    // account has to call it here.
    if (FCodigo > 0)
        CarregarFicha();
    else
        AtualizarResumo();
}

// Tells the user what is missing and moves the focus to the search box when there is no account;
// the dates are checked only once there is one.
bool TelaFichaPeriodo::ValidarFiltros()
{
    if (FCodigo <= 0) {
        Dialogos::Aviso(FDescricao.semTitular);
        edPesquisa->setFocus();
        return false;
    }
    return PeriodoValido(dtInicial, dtFinal);
}

// Ends in one of three ways: false when a check refuses, with the figures kept but marked as not
// current; true when both reads succeed; or the exception passed on, with the card emptied first.
bool TelaFichaPeriodo::CarregarFicha()
{
    if (!ValidarFiltros()) {
        FConsultaAtual = false;
        AtualizarResumo();
        return false;
    }
    CursorEspera cursor;
    // Taken once, so the balances and the movements are read for the same two dates.
    const QDate inicial = dtInicial->date();
    const QDate final = dtFinal->date();
    try {
        const SaldosFicha s = FDescricao.lerSaldos(Conexao(), FCodigo, inicial, final);
        FModeloMovimentos->Carregar(Conexao(), FDescricao.sqlMovimentos,
                                    {{QStringLiteral("CODIGO"), FCodigo},
                                     {QStringLiteral("DATA_INICIAL"), inicial},
                                     {QStringLiteral("DATA_FINAL"), final}});
        // Stored only after both reads have succeeded, so the totals never come from a different
        // query than the rows in the grid.
        FSaldoInicial = s.saldoInicial;
        FTotalDebitos = s.debitos;
        FTotalCreditos = s.creditos;
        FSaldoFinal = s.SaldoFinal();
    } catch (...) {
        // No figure stays on the card that this query could not confirm.
        LimparFicha();
        // The labels go back to zero before the exception leaves, because the callers only report
        // the error and do not refresh the screen. FConsultado keeps its value, so the summary
        // line depends on whether an earlier query had worked.
        AtualizarResumo();
        throw;
    }
    FConsultaAtual = FConsultado = true;
    AtualizarResumo();
    return true;
}

void TelaFichaPeriodo::PeriodoAlterado()
{
    // The figures shown stay as they were until the period is applied.
    FConsultaAtual = false;
    // No query runs here. Setting a date back to its applied value still counts as a change, since
    // the dates are not compared with those of the last query.
    AtualizarResumo();
}

// The colour rule, when there is one, applies to the debit and credit totals as well as to the
// balances. A pure red answer, for example, gives the style "color: #ff0000;".
void TelaFichaPeriodo::MostrarValor(QLabel* rotulo, const Dinheiro& valor) const
{
    rotulo->setText(Reais(valor));
    if (FDescricao.corSaldo)
        rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(FDescricao.corSaldo(valor).name()));
}

void TelaFichaPeriodo::AtualizarResumo()
{
    const bool escolhido = FCodigo > 0;
    const bool comMovimentos = Movimentos().Aberto() && !Movimentos().Vazio();
    // With imprimeSemMovimentos an account is enough. Otherwise the figures must be current and
    // have rows: five movements enable the buttons, but changing a date disables them until the
    // period is applied, and a current period with no rows keeps them disabled.
    const bool relatorio = FDescricao.imprimeSemMovimentos ? escolhido : FConsultaAtual && comMovimentos;
    btnAplicar->setEnabled(escolhido);
    pnlPeriodo->setEnabled(escolhido);
    btnVisualizar->setEnabled(relatorio);
    btnImprimir->setEnabled(relatorio);
    MostrarValor(lblSaldoInicial, FSaldoInicial);
    MostrarValor(lblTotalDebitos, FTotalDebitos);
    MostrarValor(lblTotalCreditos, FTotalCreditos);
    MostrarValor(lblSaldoFinal, FSaldoFinal);
    // The same amount as lblSaldoFinal: the balance at the end of the period, not today's.
    MostrarValor(lblSaldoAtual, FSaldoFinal);
    // The order matters: a missing account comes first, then figures out of date, and the number
    // of rows is given only when it belongs to the dates on screen.
    if (!escolhido)
        lblMovimentosResumo->setText(FDescricao.semTitular);
    else if (!FConsultaAtual)
        lblMovimentosResumo->setText(FConsultado ? QStringLiteral("Período alterado. Clique em Aplicar.")
                                                 : FDescricao.semConsulta);
    else if (comMovimentos)
        lblMovimentosResumo->setText(QStringLiteral("%1 movimento(s) no período.").arg(Movimentos().Quantidade()));
    else
        lblMovimentosResumo->setText(QStringLiteral("Nenhum movimento no período."));
}

void TelaFichaPeriodo::btnAplicarClick()
{
    // The answer of CarregarFicha can be dropped, because a refused check has already shown its
    // own warning.
    ProtegerAcao([this] { CarregarFicha(); }, QStringLiteral("Não foi possível atualizar a ficha."));
}

void TelaFichaPeriodo::EmitirRelatorio(bool imprimir)
{
    // Checked again although the buttons are disabled when no report is possible: the keyboard
    // shortcuts call this method directly, without going through a button.
    if (!ValidarFiltros())
        return;
    const QString erro = imprimir ? QStringLiteral("Não foi possível imprimir o relatório.")
                                  : QStringLiteral("Não foi possível gerar o relatório.");
    if (!FDescricao.imprimeSemMovimentos) {
        // The card is brought up to date on its own first, and a period
        // without movements is not printed, whatever its balance.
        if (!FConsultaAtual) {
            bool atual = false;
            // Two ways to stop: ProtegerAcao answers false when the load threw, and atual stays
            // false when a check refused.
            if (!ProtegerAcao([&] { atual = CarregarFicha(); }, QStringLiteral("Não foi possível atualizar a ficha."))
                || !atual)
                return;
        }
        if (!Movimentos().Aberto() || Movimentos().Vazio()) {
            Dialogos::Informacao(QStringLiteral("Nenhum movimento encontrado para o período informado."));
            return;
        }
    }
    ProtegerAcao(
        [&] {
            // Loads only for cards with imprimeSemMovimentos, as the others arrive here with
            // current figures. A failure is then reported with the report's message instead of the
            // card's.
            if (!FConsultaAtual && !CarregarFicha())
                return;
            const std::unique_ptr<FormFichaFinanceira> relatorio = FDescricao.novoRelatorio();
            // The figures are current at this point, so the dates read from the fields are those
            // of the query that produced the rows and totals passed with them.
            relatorio->Configurar(&Movimentos(), FEmpresa.Empresa, FEmpresa.Endereco, FEmpresa.CidadeEstado,
                                  FEmpresa.Documento, FCodigo, lblTitular->text(), dtInicial->date(), dtFinal->date(),
                                  FSaldoInicial, FTotalDebitos, FTotalCreditos, FSaldoFinal);
            if (imprimir)
                relatorio->ImprimirOuVisualizar(this, erro);
            else
                relatorio->Visualizar(this);
        },
        erro);
}

void TelaFichaPeriodo::AjustarLarguraLista()
{
    // A third of the body's inner width, kept between 320 and 420 pixels: 900 gives 300 and
    // becomes 320, 1050 gives 350, and 1500 gives 500 and becomes 420.
    pnlLista->setFixedWidth(std::clamp(pnlBody->contentsRect().width() / 3, 320, 420));
}

void TelaFichaPeriodo::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The constructor resizes the window while it is hidden, and Qt holds that event back until
    // the show, so pnlLista already exists here.
    AjustarLarguraLista();
}

void TelaFichaPeriodo::showEvent(QShowEvent* evento)
{
    // Fitted into the work area of the monitor, centred.
    if (!FDescricao.arranjoExtrato && !FAjustado) {
        FAjustado = true;
        AjustarAreaTrabalho(this, size());
    }
    QDialog::showEvent(evento);
    if (FDescricao.arranjoExtrato)
        CaberNaAreaDeTrabalho(this);
    AplicarTemaTela(this, {QStringLiteral("pnlListaRodape"), QStringLiteral("pnlFiltrosLista"), FDescricao.painelTitular,
                           QStringLiteral("pnlPeriodo"), QStringLiteral("pnlResumo"), QStringLiteral("pnlAcoes")});
    // Repeated once the window has its final size and style, since both can change the inner width
    // of pnlBody.
    AjustarLarguraLista();
    edPesquisa->setFocus();
}

void TelaFichaPeriodo::done(int resultado)
{
    // The close button and Esc both arrive here through reject. A timer still running could
    // otherwise fire after the window has closed.
    tmrPesquisa->stop();
    FModeloMovimentos->Limpar();
    QDialog::done(resultado);
}

bool TelaFichaPeriodo::eventFilter(QObject* objeto, QEvent* evento)
{
    // The filter sits on the application and sees the events of each object. Qt delivers a key
    // first to the native window object and then to the widget; skipping non-widgets avoids
    // handling it twice and makes the cast below valid.
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    // Keys typed in another window, such as a message box or a popup, go on to it untouched.
    if (static_cast<QWidget*>(objeto)->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // The keypad flag is dropped so that it does not spoil the exact comparisons of modifiers
    // below.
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
