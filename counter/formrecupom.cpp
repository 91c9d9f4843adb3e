/*
 * Dialog that lists up to 500 sales, narrows them by a search text and rebuilds the coupon of the
 * chosen one for the preview. Typing restarts a timer whose timeout calls CarregarLista; the
 * refresh button, F5 and showing the window call it directly. CarregarLista fills the model
 * qFaturas and selects the first row, then AtualizarResumo derives the footer text and the button
 * state from the current row. While a load runs, FCarregando keeps row changes from updating the
 * footer. btnImprimirClick copies the current row into a FaturaReimpressao, from which the coupon
 * is made.
 */
#include "counter/formrecupom.h"

#include "core/banco/pesquisa.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "counter/reimpressao.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TFormReCupom::TFormReCupom(QWidget* parent) : QDialog(parent)
{
    // The instance is tested first, so Conexao() is not called without a logon. The constructor
    // throws before creating a widget; whoever creates the dialog must expect the exception.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
    setObjectName(QStringLiteral("TFormReCupom"));
    setWindowTitle(QStringLiteral("Reimprimir cupom"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(960, 600);
    MontarTela();
}

void TFormReCupom::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Reimprimir cupom"),
        QStringLiteral("Localize uma venda e visualize o cupom para imprimir"), pnlHeader, lblTitulo, lblSubtitulo);
    lblAtalhos = NovoRotulo(pnlHeader, QStringLiteral("Enter: visualizar   F5: atualizar   Esc: sair"),
                            QStringLiteral("lblAtalhos"));
    TextoBranco(lblAtalhos);
    cabecalho.faixa->addWidget(lblAtalhos);
    btnFechar = BotaoFecharTexto(cabecalho, QStringLiteral("×"));

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    corpo->setSpacing(8);
    cabecalho.raiz->addWidget(pnlBody, 1);

    pnlFiltros = NovoPainel(pnlBody, QStringLiteral("pnlFiltros"));
    auto* filtros = new QHBoxLayout(pnlFiltros);
    edPesquisa = NovaEdicao(pnlFiltros, QStringLiteral("edPesquisa"), FiltroPesquisa::TamanhoMaximo);
    edPesquisa->setPlaceholderText(QStringLiteral("Digite para filtrar automaticamente"));
    edPesquisa->setToolTip(QStringLiteral("Digite para filtrar automaticamente"));
    btnAtualizar = NovoBotao(pnlFiltros, QStringLiteral("Atualizar lista"), QStringLiteral("btnAtualizar"));
    filtros->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Pesquisar por cupom, caixa, cliente ou codigo"), edPesquisa), 1);
    filtros->addWidget(btnAtualizar, 0, Qt::AlignBottom);
    corpo->addWidget(pnlFiltros);

    qFaturas = new ModeloGrade(this);
    qFaturas->setObjectName(QStringLiteral("qFaturas"));
    qFaturas->DefinirColunas({
        ColunaGrade(QStringLiteral("TERMINAL"), QStringLiteral("TERMINAL"), 80, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("CAIXA"), QStringLiteral("CAIXA"), 70, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("NOTA"), QStringLiteral("CUPOM"), 80, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("DATA"), QStringLiteral("DATA"), 90, TipoColuna::Data),
        ColunaGrade(QStringLiteral("CODCLIENTE"), QStringLiteral("COD. CLIENTE"), 120, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 300),
        ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("VALOR"), 110, TipoColuna::Moeda, QStringLiteral("R$ #,##0.00")),
    });
    gridCupons = new QTableView(pnlBody);
    gridCupons->setObjectName(QStringLiteral("gridCupons"));
    PrepararGrade(gridCupons, qFaturas, {.tabulacao = false});
    DimensionarColunas(gridCupons, true);
    corpo->addWidget(gridCupons, 1);

    pnlRodape = NovoPainel(pnlBody, QStringLiteral("pnlRodape"));
    auto* rodape = new QHBoxLayout(pnlRodape);
    lblResumo = NovoRotulo(pnlRodape, QStringLiteral("Carregando cupons..."), QStringLiteral("lblResumo"));
    rodape->addWidget(lblResumo, 1);
    corpo->addWidget(pnlRodape);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnImprimir = new QPushButton(QStringLiteral("Visualizar cupom"), pnlAcoes);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setDefault(true);
    // Stays disabled until AtualizarResumo finds a current row.
    btnImprimir->setEnabled(false);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Fechar"), QStringLiteral("btnCancelar"));
    acoes->addStretch();
    acoes->addWidget(btnImprimir);
    acoes->addWidget(btnCancelar);
    corpo->addWidget(pnlAcoes);

    tmrPesquisa = new QTimer(this);
    tmrPesquisa->setObjectName(QStringLiteral("tmrPesquisa"));
    tmrPesquisa->setSingleShot(true);
    // Each change of the text restarts the 350 ms. Typing three letters 100 ms apart therefore
    // runs one query, 350 ms after the last letter, not three.
    tmrPesquisa->setInterval(350);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Stopping the timer drops a pending search, which would otherwise read the same list a second
    // time moments later.
    connect(btnAtualizar, &QPushButton::clicked, this, [this] {
        tmrPesquisa->stop();
        CarregarLista();
    });
    // qOverload<> selects start() without arguments, which restarts with the interval set above;
    // the text carried by the signal is dropped.
    connect(edPesquisa, &QLineEdit::textChanged, tmrPesquisa, qOverload<>(&QTimer::start));
    connect(tmrPesquisa, &QTimer::timeout, this, &TFormReCupom::CarregarLista);
    connect(btnImprimir, &QPushButton::clicked, this, &TFormReCupom::btnImprimirClick);
    connect(gridCupons, &QTableView::doubleClicked, this, &TFormReCupom::btnImprimirClick);
    // The selection model belongs to the view's current model, so this connection has to come
    // after PrepararGrade has received qFaturas. Giving the view another model later would leave
    // it tied to the old selection.
    connect(gridCupons->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FCarregando)
            AtualizarResumo();
    });
    // The form sees every key first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormReCupom::CarregarLista()
{
    ProtegerAcao([this] {
        FCarregando = true;
        // Clears the flag when the lambda ends, also by an exception from the query. Were it left
        // true, moving through the grid would no longer update the footer.
        struct Fim {
            bool& f;
            ~Fim() { f = false; }
        } fim{FCarregando};
        // The constant condition gives a complete WHERE even when the search adds nothing, and the
        // trailing space separates whatever is appended next. F.* also brings COMANDA and
        // VENDEDOR, which have no grid column but are read by btnImprimirClick.
        QString sql = QStringLiteral("SELECT FIRST 500 F.* FROM FATURA F WHERE 1 = 1 ");
        QVariantMap parametros;
        // The text is tried on the client name and, read as an integer, on coupon, register and
        // client code. Acrescentar gets sql and parametros together because the query text and its
        // values must match when Carregar runs them.
        FiltroPesquisa(edPesquisa->text())
            .Contem(QStringLiteral("F.CLIENTE"))
            .Codigo(QStringLiteral("F.NOTA"), LerInteiroSimples)
            .Codigo(QStringLiteral("F.CAIXA"), LerInteiroSimples)
            .Codigo(QStringLiteral("F.CODCLIENTE"), LerInteiroSimples)
            .Acrescentar(sql, parametros);
        // The row limit applies after the sort, so the list holds the 500 highest IDs that match.
        // Without this order it would be an arbitrary 500.
        sql += QStringLiteral("ORDER BY F.ID DESC");
        qFaturas->Carregar(Conexao(), sql, parametros);
        // Selecting the first row lets Enter open a coupon at once; the row signal this raises is
        // ignored because FCarregando is still true.
        if (qFaturas->Linhas() > 0)
            gridCupons->setCurrentIndex(qFaturas->index(0, 0));
    });
    // Runs once per load, after the flag is cleared. It is also what updates the footer for an
    // empty result, where no row gets selected.
    AtualizarResumo();
}

void TFormReCupom::AtualizarResumo()
{
    const QModelIndex atual = gridCupons->currentIndex();
    // The row is checked against the model's count as well, so an index beyond the loaded lines
    // counts as no selection.
    if (atual.isValid() && atual.row() < qFaturas->Linhas()) {
        const int l = atual.row();
        // The three texts go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a "%3" inside a field value could be taken for a marker.
        lblResumo->setText(QStringLiteral("Cupom %1  |  Caixa %2  |  %3")
                               .arg(qFaturas->Texto(l, QStringLiteral("NOTA")), qFaturas->Texto(l, QStringLiteral("CAIXA")),
                                    qFaturas->Texto(l, QStringLiteral("CLIENTE"))));
        btnImprimir->setEnabled(true);
    } else {
        lblResumo->setText(QStringLiteral("Nenhum cupom encontrado."));
        btnImprimir->setEnabled(false);
    }
}

void TFormReCupom::btnImprimirClick()
{
    const QModelIndex atual = gridCupons->currentIndex();
    // Repeats the test of AtualizarResumo because Enter and a double click on the grid come here
    // without passing through the button's enabled state.
    if (!atual.isValid() || atual.row() >= qFaturas->Linhas()) {
        Dialogos::Informacao(QStringLiteral("Selecione um cupom para visualizar."));
        return;
    }
    const int l = atual.row();
    FaturaReimpressao venda;
    venda.nota = qFaturas->Valor(l, QStringLiteral("NOTA")).toInt();
    venda.caixa = qFaturas->Valor(l, QStringLiteral("CAIXA")).toInt();
    venda.comanda = qFaturas->Valor(l, QStringLiteral("COMANDA")).toInt();
    venda.vendedor = qFaturas->Valor(l, QStringLiteral("VENDEDOR")).toInt();
    venda.data = qFaturas->Valor(l, QStringLiteral("DATA")).toDate();
    venda.valor = Dinheiro::DeVariant(qFaturas->Valor(l, QStringLiteral("VALOR")));
    venda.cliente = qFaturas->Texto(l, QStringLiteral("CLIENTE"));
    Cupom42 cupom;
    // Only building the coupon is covered; on failure the warning is shown, the preview is skipped
    // and the list stays open for another choice.
    try {
        cupom = CupomReimpressao(venda);
    } catch (const std::exception& e) {
        Dialogos::Aviso(QStringLiteral("Não foi possível montar o cupom selecionado.\n") + MensagemDe(e));
        return;
    }
    VisualizarCupom(cupom, TituloCupomVenda(venda.nota));
}

// MontarTela installs this filter on the widgets existing at its end, so F5 works wherever the
// focus is. Enter is taken here for the grid alone; elsewhere it follows the dialog's usual route
// to the default button. Returning true keeps the key from also reaching the control.
bool TFormReCupom::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (tecla->key() == Qt::Key_F5) {
            tmrPesquisa->stop();
            CarregarLista();
            return true;
        }
        if (o == gridCupons && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            btnImprimirClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormReCupom::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AjustarAreaTrabalho(this);
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda, {pnlFiltros, pnlRodape, pnlAcoes});
    ArredondarForm(this, 20, true, 1, CorPreta);
    // Each show reads the list again with whatever text is still in the search field, and then
    // puts the focus there.
    CarregarLista();
    edPesquisa->setFocus();
}

void TFormReCupom::closeEvent(QCloseEvent* e)
{
    tmrPesquisa->stop();
    QDialog::closeEvent(e);
}

// Accepting and rejecting a QDialog both end here. Stopping the timer keeps a search typed just
// before closing from running its query on a hidden window.
void TFormReCupom::done(int r)
{
    tmrPesquisa->stop();
    QDialog::done(r);
}
