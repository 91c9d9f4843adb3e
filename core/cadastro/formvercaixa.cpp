/*
 * Shows a modal list of caixas that have movements and hands the chosen code back to the caller.
 * Escolher runs the dialog and reads the result from CodigoSelecionado once the dialog is gone.
 * Each change of the search text reloads the list, and AtualizarSelecao then brings the remembered
 * caixa, the summary and the button in line with the current row. An event filter on the child
 * widgets handles the dialog's keys before the focused control gets them.
 */
#include "core/cadastro/formvercaixa.h"

#include "core/banco/pesquisa.h"
#include "core/ui/areatrabalho.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "core/banco/caixaatual.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Must follow the order of the header labels in MontarTela and of the items that CarregarLista
// passes to appendRow.
enum Coluna { ColCaixa, ColData, ColTotal };
} // namespace

// Refuses to open without a session and an open connection, before any widget is built. MontarTela
// must precede CarregarLista, which reads edPesquisa and fills QFat. This first load is not
// wrapped in ProtegerAcao, so its exceptions leave the constructor and pass through Escolher to
// the caller.
TFormVerCaixa::TFormVerCaixa(QWidget* parent) : QDialog(parent), QFat(nullptr)
{
    CodigoSelecionado.clear();
    FCaixaSelecionado.clear();
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
    setObjectName(QStringLiteral("TFormVerCaixa"));
    setWindowTitle(QStringLiteral("Selecionar caixa"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(560, 520);
    MontarTela();
    CarregarLista();
}

// Creates the widgets from top to bottom, then the tab order and the connections. The event filter
// is installed last because findChildren reaches only widgets that already exist; one added later
// would need its own installEventFilter.
void TFormVerCaixa::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Selecionar caixa"),
        QStringLiteral("Escolha um caixa para preencher automaticamente a tela anterior"), pnlHeader, lblTitulo,
        lblSubtitulo);
    btnFecharJanela = BotaoFecharFerramenta(cabecalho, "btnFecharJanela", QStringLiteral("x"));

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    corpo->setSpacing(8);
    cabecalho.raiz->addWidget(pnlBody, 1);

    pnlFiltros = NovoPainel(pnlBody, QStringLiteral("pnlFiltros"));
    auto* filtros = new QHBoxLayout(pnlFiltros);
    edPesquisa = NovaEdicao(pnlFiltros, QStringLiteral("edPesquisa"), FiltroPesquisa::TamanhoMaximo);
    edPesquisa->setPlaceholderText(QStringLiteral("Digite o numero do caixa"));
    edPesquisa->setToolTip(QStringLiteral("Digite o numero do caixa"));
    btnAtualizar = NovoBotao(pnlFiltros, QStringLiteral("Atualizar lista"), QStringLiteral("btnAtualizar"));
    filtros->addWidget(edPesquisa, 1);
    filtros->addWidget(btnAtualizar);
    corpo->addWidget(pnlFiltros);

    QFat = new QStandardItemModel(0, 3, this);
    QFat->setObjectName(QStringLiteral("QFat"));
    QFat->setHorizontalHeaderLabels({QStringLiteral("CAIXA"), QStringLiteral("DATA"), QStringLiteral("MOVIMENTOS")});
    QFat->horizontalHeaderItem(ColTotal)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1 = new QTableView(pnlBody);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(QFat);
    PrepararGrade(DBGrid1, {.alturaLinha = 0, .tabulacao = false});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(DBGrid1, 1);

    pnlRodape = NovoPainel(pnlBody, QStringLiteral("pnlRodape"));
    auto* rodape = new QHBoxLayout(pnlRodape);
    lblResumo = NovoRotulo(pnlRodape, QString(), QStringLiteral("lblResumo"));
    rodape->addWidget(lblResumo, 1);
    corpo->addWidget(pnlRodape);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), pnlAcoes);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setDefault(true);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    acoes->addStretch();
    acoes->addWidget(btnSelecionar);
    acoes->addWidget(btnCancelar);
    corpo->addWidget(pnlAcoes);

    setTabOrder(edPesquisa, btnAtualizar);
    setTabOrder(btnAtualizar, DBGrid1);
    setTabOrder(DBGrid1, btnSelecionar);
    setTabOrder(btnSelecionar, btnCancelar);

    connect(btnFecharJanela, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { CarregarLista(); }); });
    connect(edPesquisa, &QLineEdit::textChanged, this, [this] { ProtegerAcao([this] { CarregarLista(); }); });
    connect(btnSelecionar, &QPushButton::clicked, this, &TFormVerCaixa::btnSelecionarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormVerCaixa::btnCancelarClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormVerCaixa::btnSelecionarClick);
    // The view gets this selection model from setModel, so connecting must come after it. Row
    // changes during a load are skipped because the list is still being rebuilt; CarregarLista
    // updates the selection itself at the end.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!FCarregando)
            AtualizarSelecao();
    });
    // The form sees every key first (F5 and Esc anywhere).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Answers the chosen code, or an empty string when the dialog is cancelled or closed. Clearing
// first keeps an earlier choice from being returned, since Esc and the header's close button only
// reject. The inner block destroys the dialog before the result is trimmed.
QString TFormVerCaixa::Escolher(QWidget* parent)
{
    CodigoSelecionado.clear();
    {
        TFormVerCaixa dialogo(parent ? parent : QApplication::activeWindow());
        Dialogos::Executar(dialogo);
    }
    CodigoSelecionado = CodigoSelecionado.trimmed();
    return CodigoSelecionado;
}

// Replaces all rows with those matching the search text and selects the first one; the row
// selected earlier is not kept.
void TFormVerCaixa::CarregarLista()
{
    // The destructor lowers the flag even when the load throws; otherwise later row changes would
    // stay ignored.
    struct Carga {
        bool& f;
        explicit Carga(bool& flag) : f(flag) { f = true; }
        ~Carga() { f = false; }
    };
    {
        Carga carga(FCarregando);
        // Read before the old rows are removed, so a failure here leaves the previous list on
        // screen.
        const QList<MovimentoCaixa> linhas = CaixasComMovimento(edPesquisa->text());
        QFat->removeRows(0, QFat->rowCount());
        for (const MovimentoCaixa& m : linhas) {
            auto* caixa = new QStandardItem(QString::number(m.Caixa));
            caixa->setData(m.Caixa, Qt::UserRole);
            auto* data = new QStandardItem(FormatarData(m.Data, false));
            data->setData(m.Data, Qt::UserRole);
            auto* total = new QStandardItem(QString::number(m.Total));
            total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFat->appendRow({caixa, data, total});
        }
        // An empty result leaves no current row, which AtualizarSelecao shows as nothing found.
        if (QFat->rowCount() > 0)
            DBGrid1->setCurrentIndex(QFat->index(0, 0));
    }
    // Runs after the guard ends, because the row changes made during the load were ignored.
    AtualizarSelecao();
}

// Copies the current row into FCaixaSelecionado and sets the summary and button to match. A
// current row showing 12 gives "Caixa selecionado: 12" and an enabled button; no valid row, held
// as -1, clears the code and disables it.
void TFormVerCaixa::AtualizarSelecao()
{
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
    if (linha >= 0 && linha < QFat->rowCount()) {
        FCaixaSelecionado = QFat->item(linha, ColCaixa)->text();
        lblResumo->setText(QStringLiteral("Caixa selecionado: %1").arg(FCaixaSelecionado));
        btnSelecionar->setEnabled(true);
    } else {
        FCaixaSelecionado.clear();
        lblResumo->setText(QStringLiteral("Nenhum caixa encontrado."));
        btnSelecionar->setEnabled(false);
    }
}

// Double-click and Enter in the grid also come here, where the disabled button stops nothing. The
// selection is therefore read again, and an empty one keeps the dialog open. The code is stored
// before accept ends the dialog.
void TFormVerCaixa::btnSelecionarClick()
{
    AtualizarSelecao();
    if (FCaixaSelecionado.isEmpty())
        return;
    CodigoSelecionado = FCaixaSelecionado;
    accept();
}

void TFormVerCaixa::btnCancelarClick()
{
    CodigoSelecionado.clear();
    reject();
}

void TFormVerCaixa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CaberNaAreaDeTrabalho(this);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    AplicarEstiloFundo(pnlFiltros, TemaCorFundo);
    AplicarEstiloFundo(pnlRodape, TemaCorFundo);
    AplicarEstiloFundo(pnlAcoes, TemaCorFundo);
    ArredondarForm(this, 20, true, 1, CorPreta);
    // Focus starts in the search edit, so the number can be typed at once.
    edPesquisa->setFocus();
}

// Handles Esc and F5, answering true so that the caller stops the key there. The event filter
// calls it for keys sent to child widgets, keyPressEvent for those that reach the dialog itself.
bool TFormVerCaixa::TeclaDoFormulario(QKeyEvent* tecla)
{
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (tecla->key() == Qt::Key_F5) {
        ProtegerAcao([this] { CarregarLista(); });
        return true;
    }
    return false;
}

void TFormVerCaixa::keyPressEvent(QKeyEvent* evento)
{
    if (!TeclaDoFormulario(evento))
        QDialog::keyPressEvent(evento);
}

// Returning true consumes the key; returning false passes it on to the widget. Keys shared by the
// whole dialog are tried first, then those particular to the search edit and the grid.
bool TFormVerCaixa::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (TeclaDoFormulario(tecla))
        return true;
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (objeto == edPesquisa) {
        // Enter in the search moves to the list instead of confirming. It is consumed even when
        // the list is empty, so it cannot trigger the default button. Typing 15 and pressing Enter
        // twice therefore selects the first match.
        if (enter) {
            if (QFat->rowCount() > 0)
                DBGrid1->setFocus();
            return true;
        }
        const QString t = tecla->text();
        const bool atalho = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Only printable characters typed without Ctrl, Alt or Meta are tested: 7 gives false and
        // reaches the edit, while a gives true and is dropped. Backspace, arrows and shortcuts
        // such as Ctrl+V fall through to the return below and keep working.
        if (!atalho && !t.isEmpty() && t.at(0).isPrint())
            return !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'));
        return false;
    }
    // Enter on the list confirms like a double-click, and consuming it keeps the key from being
    // handled a second time.
    if (objeto == DBGrid1 && enter) {
        btnSelecionarClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
