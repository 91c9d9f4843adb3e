/*
 * Two dialogs work on the store expenses kept per cash register in DESPLOJA. The first lists the
 * entries of the current register and adds, changes or deletes them; the second takes a range of
 * registers and previews a report of their expenses. In the first, an edit lives in FPendente (id,
 * date, register) plus the two input fields while FEditando is true, and actions that would lose
 * it go through ConfirmarPendencia first. Database writes go through the Despesas functions, and
 * the list is then read again rather than patched in memory. The register number must be read
 * before the list, since both the query and the totals filter by it.
 */
#include "finance/formdesp.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/banco/caixaatual.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/base/numeros.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "core/cadastro/formvercaixa.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString SemConexao = QStringLiteral("A conexao principal do sistema nao esta disponivel.");

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool Enter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

QString Reais(const Dinheiro& valor) { return valor.Formatar(u"R$ #,##0.00"); }

} // namespace

// ---------------------------------------------------------------------------
// TFormDesp
// ---------------------------------------------------------------------------
TFormDesp::TFormDesp(QWidget* parent) : QDialog(parent)
{
    ExigirConexao(SemConexao);
    setObjectName(QStringLiteral("TFormDesp"));
    setWindowTitle(QStringLiteral("Controle de despesas"));
    setWindowFlag(Qt::FramelessWindowHint);
    setMaximumSize(1000, 600);
    resize(949, 563);
    // The widgets must exist before the lines below, which write to the labels and, through
    // DefinirEdicao, to the buttons, fields and grid.
    MontarTela();
    FCaixaAtual = 0;
    DefinirEdicao(false);
    lblDataAtual->setText(FormatarData(Relogio::Hoje()));
    lblCaixaAtual->setText(QStringLiteral("0000000"));
    lblResumoLista->clear();
    // This comes after DefinirEdicao, whose call to AtualizarBotoesDespesa also writes lblModo and
    // would replace the text. It stays until the first show loads the list.
    lblModo->setText(QStringLiteral("Carregando..."));
}

void TFormDesp::MontarTela()
{
    // The call fills pnlHeader, lblTitulo and lblSubtitulo, so it has to run before anything that
    // uses pnlHeader as a parent.
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(18, 10, 10, 10), QStringLiteral("CONTROLE DE DESPESAS"),
                            QStringLiteral("Lancamentos do caixa com acesso direto por query"), pnlHeader, lblTitulo,
                            lblSubtitulo);
    lblAtalhos = NovoRotulo(pnlHeader, QStringLiteral("Ctrl+N  Ctrl+E  Ctrl+S  Del  Esc"), QStringLiteral("lblAtalhos"));
    cabecalho.faixa->addWidget(lblAtalhos, 0, Qt::AlignVCenter);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    cabecalho.raiz->addWidget(pnlBody, 1);
    splitLista = Nomeado(new QSplitter(Qt::Horizontal, pnlBody), QStringLiteral("splitLista"));
    corpo->addWidget(splitLista);

    // The list.
    pnlLista = NovoPainel(splitLista, QStringLiteral("pnlLista"));
    auto* lista = new QVBoxLayout(pnlLista);
    pnlListaTopo = NovoPainel(pnlLista, QStringLiteral("pnlListaTopo"));
    auto* topo = new QHBoxLayout(pnlListaTopo);
    lblCaixaAtual = NovoRotulo(pnlListaTopo, QString(), QStringLiteral("lblCaixaAtual"), {.negrito = true, .aumento = 2});
    lblDataAtual = NovoRotulo(pnlListaTopo, QString(), QStringLiteral("lblDataAtual"), {.negrito = true, .aumento = 2});
    topo->addWidget(CampoComLegenda(pnlListaTopo, QStringLiteral("CAIXA ATUAL"), lblCaixaAtual));
    topo->addWidget(CampoComLegenda(pnlListaTopo, QStringLiteral("DATA DO DIA"), lblDataAtual));
    topo->addStretch();
    lista->addWidget(pnlListaTopo);
    qDespesas = new ModeloGrade(this);
    qDespesas->setObjectName(QStringLiteral("qDespesas"));
    // Only three of the queried fields become columns. ID and CAIXA are still read from the model
    // by IdDaLinha and Valor, so the query must keep returning them.
    qDespesas->DefinirColunas({
        {QStringLiteral("DATA"), QStringLiteral("DATA"), 84, TipoColuna::Data, QStringLiteral("dd/MM/yyyy")},
        {QStringLiteral("HISTORICO"), QStringLiteral("HISTORICO"), 249},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 112, TipoColuna::Moeda, QStringLiteral("#,##0.00")},
    });
    gridDespesas = Nomeado(new QTableView(pnlLista), QStringLiteral("gridDespesas"));
    PrepararGrade(gridDespesas, qDespesas, {.tabulacao = false, .preencher = true});
    lista->addWidget(gridDespesas, 1);
    pnlListaRodape = NovoPainel(pnlLista, QStringLiteral("pnlListaRodape"));
    auto* rodapeLista = new QHBoxLayout(pnlListaRodape);
    lblResumoLista = NovoRotulo(pnlListaRodape, QString(), QStringLiteral("lblResumoLista"));
    rodapeLista->addWidget(lblResumoLista, 1);
    lista->addWidget(pnlListaRodape);

    // The editor.
    pnlEditor = NovoPainel(splitLista, QStringLiteral("pnlEditor"));
    auto* editor = new QVBoxLayout(pnlEditor);
    pnlAcoes = NovoPainel(pnlEditor, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnNovo = NovoBotao(pnlAcoes, QStringLiteral("Novo"), QStringLiteral("btnNovo"), true);
    btnEditar = NovoBotao(pnlAcoes, QStringLiteral("Alterar"), QStringLiteral("btnEditar"), true);
    btnExcluir = NovoBotao(pnlAcoes, QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), true);
    btnSalvar = NovoBotao(pnlAcoes, QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), true);
    for (QPushButton* b : {btnNovo, btnEditar, btnExcluir, btnSalvar})
        acoes->addWidget(b);
    editor->addWidget(pnlAcoes);
    pnlCampos = NovoPainel(pnlEditor, QStringLiteral("pnlCampos"));
    auto* campos = new QVBoxLayout(pnlCampos);
    edtHistorico = NovaEdicao(pnlCampos, QStringLiteral("edtHistorico"), 40);
    edtValor = NovaEdicao(pnlCampos, QStringLiteral("edtValor"));
    CampoDinheiro(edtValor);
    edtValor->setAlignment(Qt::AlignRight);
    campos->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Historico"), edtHistorico));
    campos->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Valor"), edtValor));
    campos->addStretch();
    editor->addWidget(pnlCampos, 1);
    pnlRodapeEditor = NovoPainel(pnlEditor, QStringLiteral("pnlRodapeEditor"));
    auto* rodapeEditor = new QHBoxLayout(pnlRodapeEditor);
    lblModo = NovoRotulo(pnlRodapeEditor, QString(), QStringLiteral("lblModo"), {.negrito = true});
    rodapeEditor->addWidget(lblModo, 1);
    editor->addWidget(pnlRodapeEditor);
    // Extra width is shared in the ratio 3 to 2 between the list and the editor.
    splitLista->setStretchFactor(0, 3);
    splitLista->setStretchFactor(1, 2);

    connect(btnFechar, &QPushButton::clicked, this, &TFormDesp::btnFecharClick);
    // The buttons run their actions inside ProtegerAcao because Qt does not support an exception
    // leaving a slot, and these actions reach the database.
    connect(btnNovo, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { NovaDespesa(); }); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { EditarDespesa(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { ExcluirDespesa(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { SalvarDespesa(); }); });
    connect(gridDespesas, &QTableView::doubleClicked, this, [this] { ProtegerAcao([this] { EditarDespesa(); }); });
    PreverTeclas(this);
}

void TFormDesp::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Returning here keeps them from reloading the list and moving the selection in the
    // middle of an edit.
    if (evento->spontaneous())
        return;
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda,
                    {pnlLista, pnlEditor, pnlListaTopo, pnlListaRodape, pnlAcoes, pnlCampos, pnlRodapeEditor});
    // Both steps share one protected block, so when the register cannot be read the list is not
    // queried with a stale number.
    ProtegerAcao([this] {
        LerCaixaAtual();
        CarregarDespesas(0);
    });
    // Repeated outside the protected block, because a failure in LerCaixaAtual skips
    // CarregarDespesas and would leave the mode label at its loading text.
    AtualizarBotoesDespesa();
    gridDespesas->setFocus();
    ArredondarForm(this, 20, true, 1, CorPreta);
}

void TFormDesp::LerCaixaAtual()
{
    FCaixaAtual = ::CaixaAtual(Conexao());
    // Pads the number with zeros to seven digits: register 42 is shown as 0000042.
    lblCaixaAtual->setText(QStringLiteral("%1").arg(FCaixaAtual, 7, 10, QLatin1Char('0')));
}

// Reloads the entries of FCaixaAtual and selects the one with the given id. An id of 0, or one no
// longer in the list, selects the first row, which is the most recent entry because the query
// sorts by date and then id, both descending. An empty list leaves no row selected by this method.
void TFormDesp::CarregarDespesas(int id)
{
    // Painting is held back while the rows are replaced. Both the normal and the failing path must
    // switch it on again, or the grid would stay frozen.
    gridDespesas->setUpdatesEnabled(false);
    try {
        qDespesas->Carregar(Conexao(),
                            QStringLiteral("SELECT D.ID, D.DATA, D.HISTORICO, D.VALOR, D.CAIXA FROM DESPLOJA D "
                                           "WHERE D.CAIXA = :CAIXA ORDER BY D.DATA DESC, D.ID DESC"),
                            {{QStringLiteral("CAIXA"), FCaixaAtual}});
    } catch (...) {
        gridDespesas->setUpdatesEnabled(true);
        AtualizarBotoesDespesa();
        // The error goes on to the caller, so each call of this method sits inside a ProtegerAcao
        // block.
        throw;
    }
    gridDespesas->setUpdatesEnabled(true);
    int linha = id > 0 ? qDespesas->LinhaDoId(id) : -1;
    if (linha < 0 && qDespesas->Linhas() > 0)
        linha = 0;
    if (linha >= 0)
        gridDespesas->setCurrentIndex(qDespesas->index(linha, 0));
    AtualizarResumoDespesas();
    AtualizarBotoesDespesa();
}

// The count and total come from a separate query on the register, not from the rows in the grid,
// so they reflect the table at the moment of the call.
void TFormDesp::AtualizarResumoDespesas()
{
    const Despesas::Resumo r = Despesas::ResumoDespesas(FCaixaAtual, Conexao());
    lblResumoLista->setText(
        QStringLiteral("%1 lancamento(s) neste caixa | Total: %2").arg(r.quantidade).arg(Reais(r.total)));
}

// Switches the whole form between browsing and editing. The fields and the grid are enabled in
// opposition, so the selected row cannot be changed by the user while an edit is open. It also
// rewrites lblModo through AtualizarBotoesDespesa, so callers that want a more specific text must
// set it afterwards.
void TFormDesp::DefinirEdicao(bool editando)
{
    FEditando = editando;
    for (QLineEdit* e : {edtHistorico, edtValor}) {
        e->setEnabled(editando);
        e->setFocusPolicy(editando ? Qt::StrongFocus : Qt::NoFocus);
    }
    gridDespesas->setEnabled(!editando);
    AtualizarBotoesDespesa();
}

// Derives the buttons and the mode text from FEditando and the row count alone. Save is available
// only during an edit; change and delete need at least one row and no open edit.
void TFormDesp::AtualizarBotoesDespesa()
{
    const bool temLinhas = qDespesas->Linhas() > 0;
    btnNovo->setEnabled(!FEditando);
    btnEditar->setEnabled(!FEditando && temLinhas);
    btnExcluir->setEnabled(!FEditando && temLinhas);
    btnSalvar->setEnabled(FEditando);
    if (FEditando)
        lblModo->setText(QStringLiteral("Edicao em andamento"));
    else if (temLinhas)
        lblModo->setText(QStringLiteral("Lancamento selecionado"));
    else
        lblModo->setText(QStringLiteral("Nenhum lancamento encontrado"));
}

// Returns 0 when the grid has no current row, and callers treat 0 or less as nothing selected.
int TFormDesp::IdSelecionado() const
{
    const QModelIndex i = gridDespesas->currentIndex();
    return i.isValid() ? qDespesas->IdDaLinha(i.row()) : 0;
}

// Settles an open edit before another action, and returns true when the caller may go on. Yes goes
// on only if the save succeeds, so an empty description or a refused value stops the caller too;
// No drops the edit; Cancel returns false and leaves the edit as it is.
bool TFormDesp::ConfirmarPendencia()
{
    if (!FEditando)
        return true;
    const auto resposta =
        Dialogos::Caixa(Dialogos::Icone::Pergunta, QStringLiteral("Confirmação"),
                        QStringLiteral("Ha alteracoes sem gravacao. Deseja salvar agora?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (resposta == QMessageBox::Yes)
        return SalvarDespesa();
    if (resposta == QMessageBox::No) {
        DescartarDespesa();
        return true;
    }
    return false;
}

// Opens an edit for an entry that is not yet in the table. The id, date and register are fixed
// here, while the description and value are read from the fields when saving. Everything that
// changes the form comes after the id is obtained, so a failure there leaves the form browsing.
void TFormDesp::NovaDespesa()
{
    if (!ConfirmarPendencia())
        return;
    Despesas::Lancamento l;
    l.id = Despesas::ProximoIdDespesa(Conexao());
    l.data = Relogio::Hoje();
    l.caixa = FCaixaAtual;
    l.novo = true;
    FPendente = l;
    edtHistorico->clear();
    edtValor->setText(Dinheiro().FormatarMoeda());
    DefinirEdicao(true);
    // Set after DefinirEdicao, which has just written the general editing text to this label.
    lblModo->setText(QStringLiteral("Novo lancamento"));
    edtHistorico->setFocus();
}

// Opens the selected row for change. It does nothing during an edit, so a second call cannot
// overwrite what is being typed with the stored values.
void TFormDesp::EditarDespesa()
{
    if (FEditando || IdSelecionado() <= 0 || !ConfirmarPendencia())
        return;
    const int linha = gridDespesas->currentIndex().row();
    Despesas::Lancamento l;
    l.id = qDespesas->IdDaLinha(linha);
    // The date and register come from the row, not from today and FCaixaAtual, so saving a change
    // keeps the entry on its original day and register.
    l.data = DataDoValor(qDespesas->Valor(linha, QStringLiteral("DATA")));
    l.caixa = qDespesas->Valor(linha, QStringLiteral("CAIXA")).toInt();
    l.novo = false;
    FPendente = l;
    edtHistorico->setText(qDespesas->Valor(linha, QStringLiteral("HISTORICO")).toString());
    edtValor->setText(Dinheiro::DeVariant(qDespesas->Valor(linha, QStringLiteral("VALOR"))).FormatarMoeda());
    DefinirEdicao(true);
    lblModo->setText(QStringLiteral("Editando lancamento"));
    edtHistorico->setFocus();
    edtHistorico->selectAll();
}

// Validates the fields, writes the entry and returns to browsing. True means that nothing is left
// pending, which includes a call with no edit open; false means that the edit is still open with
// its text intact. ConfirmarPendencia and, through it, closing the form depend on this result.
bool TFormDesp::SalvarDespesa()
{
    if (!FEditando || FPendente.id <= 0) {
        DefinirEdicao(false);
        return true;
    }
    // The trimmed text is used only for this test, so a description of blanks is refused; the text
    // saved is the one typed, with any outer spaces.
    if (edtHistorico->text().trimmed().isEmpty()) {
        Dialogos::Aviso(QStringLiteral("Informe o historico da despesa."));
        edtHistorico->setFocus();
        return false;
    }
    Dinheiro valor;
    // The order of the tests matters: LerValorDecimal fills valor, and the comparisons run only if
    // it succeeded. Text that cannot be read, 0,00 and negative values all get the first message,
    // a value beyond the limit gets the second, and an accepted value leaves recusa empty.
    const QString recusa = !LerValorDecimal(edtValor->text(), valor) || valor <= Dinheiro()
        ? QStringLiteral("Informe um valor maior que zero.")
        : !DentroDoLimite(valor) ? MensagemLimiteValor() : QString();
    if (!recusa.isEmpty()) {
        Dialogos::Aviso(recusa);
        edtValor->setFocus();
        return false;
    }
    // The work is done on a copy, so FPendente still describes the entry if the write fails and a
    // second attempt can use it.
    Despesas::Lancamento l = FPendente;
    l.historico = edtHistorico->text();
    l.valor = valor;
    try {
        Despesas::GravarDespesa(l, Conexao());
    } catch (const std::exception& e) {
        // The entry stays on screen as typed, so the user can try again.
        Dialogos::Erro(QStringLiteral("Nao foi possivel gravar a despesa:\n") + MensagemDe(e));
        edtHistorico->setFocus();
        return false;
    }
    FPendente = {};
    DefinirEdicao(false);
    // The entry is already stored at this point, so a failed reload does not change the result.
    // The id comes from the copy because FPendente has just been cleared.
    ProtegerAcao([&] { CarregarDespesas(l.id); });
    return true;
}

// Drops the edit without writing. The grid keeps its current row while disabled, so reading the id
// first lets the reload return to that row, also when the dropped entry was a new one.
void TFormDesp::DescartarDespesa()
{
    const int id = IdSelecionado();
    FPendente = {};
    edtHistorico->clear();
    edtValor->clear();
    DefinirEdicao(false);
    ProtegerAcao([&] { CarregarDespesas(id); });
}

void TFormDesp::ExcluirDespesa()
{
    if (IdSelecionado() <= 0 && !FEditando)
        return;
    if (!ConfirmarPendencia())
        return;
    // The id is read only after ConfirmarPendencia, because saving or discarding there reloads the
    // list and can change the selected row. After saving a new entry, for example, that entry is
    // the selected one.
    const int id = IdSelecionado();
    if (id <= 0)
        return;
    if (!Dialogos::Confirmar(QStringLiteral("Deseja excluir este lancamento?")))
        return;
    try {
        Despesas::ExcluirDespesa(id, Conexao());
    } catch (const std::exception& e) {
        Dialogos::Erro(QStringLiteral("Nao foi possivel excluir o lancamento:\n") + MensagemDe(e));
    }
    // The reload runs after a failure as well as after a success, so the grid shows what the table
    // really holds.
    ProtegerAcao([this] { CarregarDespesas(0); });
}

// Cleans up the current register when the form closes. A register of 0 or less means none was
// read, so there is nothing to filter by. A failure is shown as a warning and does not stop the
// closing.
void TFormDesp::LimparDespesasZeradas()
{
    if (FCaixaAtual <= 0)
        return;
    try {
        Despesas::LimparDespesasZeradas(FCaixaAtual, Conexao());
    } catch (const std::exception& e) {
        Dialogos::Aviso(QStringLiteral("Nao foi possivel remover os lancamentos zerados:\n") + MensagemDe(e));
    }
}

void TFormDesp::btnFecharClick() { reject(); }

// QDialog sends accept, reject and the window's close request through done, so the check for a
// pending edit sits here and covers every one of them. When ConfirmarPendencia returns false the
// dialog simply stays open.
void TFormDesp::done(int resultado)
{
    if (FFechando)
        return;
    if (!ConfirmarPendencia())
        return;
    // While this is set, a further call to done returns at once, so the cleanup and the closing do
    // not run a second time inside the first.
    FFechando = true;
    LimparDespesasZeradas();
    QDialog::done(resultado);
    FFechando = false;
}

// Maps the shortcuts of the form to their actions and returns true when the key was one of them.
// Both keyPressEvent and eventFilter use it, so a shortcut has the same effect whichever of the
// two receives it.
bool TFormDesp::TeclaDoFormulario(QKeyEvent* tecla)
{
    const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    std::function<void()> acao;
    if (ctrl && tecla->key() == Qt::Key_N)
        acao = [this] { NovaDespesa(); };
    else if (ctrl && tecla->key() == Qt::Key_E)
        acao = [this] { EditarDespesa(); };
    else if (ctrl && tecla->key() == Qt::Key_S)
        acao = [this] { SalvarDespesa(); };
    else if (tecla->key() == Qt::Key_Escape)
        acao = [this] { btnFecharClick(); };
    else if (tecla->key() == Qt::Key_Delete)
        acao = [this] { ExcluirDespesa(); };
    else if (tecla->key() == Qt::Key_F5)
        acao = [this] {
            if (ConfirmarPendencia())
                CarregarDespesas(0);
        };
    else
        return false;
    // A key held down is still reported as handled, but the action runs only for the first press;
    // otherwise holding Ctrl+N would start the action again and again.
    if (!tecla->isAutoRepeat())
        ProtegerAcao(acao);
    return true;
}

void TFormDesp::keyPressEvent(QKeyEvent* evento)
{
    if (!TeclaDoFormulario(evento))
        QDialog::keyPressEvent(evento);
}

// Handles keys before the widget that has the focus: shortcuts first, then Enter according to the
// widget. Enter opens the selected entry from the grid, moves from description to value, and saves
// from the value, so an entry can be typed without the mouse. Returning true keeps the key from
// the widget.
bool TFormDesp::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (TeclaDoFormulario(tecla))
        return true;
    if (objeto == gridDespesas && Enter(tecla)) {
        ProtegerAcao([this] { EditarDespesa(); });
        return true;
    }
    if (objeto == edtHistorico && Enter(tecla)) {
        edtValor->setFocus();
        edtValor->selectAll();
        return true;
    }
    if (objeto == edtValor) {
        if (Enter(tecla)) {
            // Moving the focus first makes edtValor lose it, which ends its editing, before
            // SalvarDespesa reads the text.
            edtHistorico->setFocus();
            ProtegerAcao([this] { SalvarDespesa(); });
            return true;
        }
        // The comma, point and minus are passed as extra characters for this field. A minus can
        // therefore be typed, but SalvarDespesa refuses a negative value.
        return CaractereRecusado(tecla, QStringLiteral(",.-"));
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// TFormRelDesp
// ---------------------------------------------------------------------------
TFormRelDesp::TFormRelDesp(QWidget* parent) : QDialog(parent)
{
    ExigirConexao(SemConexao);
    setObjectName(QStringLiteral("TFormRelDesp"));
    setWindowTitle(QStringLiteral("Relatorio de despesas"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(591, 349);

    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(18, 10, 10, 10), QStringLiteral("Relatorio de despesas"),
                            QStringLiteral("Consulte despesas agrupadas por caixa com totalizadores"), pnlHeader,
                            lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    QVBoxLayout* corpo = CorpoTela(cabecalho, pnlBody);

    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    auto* card = new QVBoxLayout(pnlCard);
    auto* caixas = new QHBoxLayout;
    // Builds one register field with its search button. The last two parameters are references to
    // pointers, so the call stores the new widgets in the members of the form.
    const auto campoCaixa = [&](const QString& legenda, const char* nomeEdit, const char* nomeBotao, QLineEdit*& edit,
                                QPushButton*& botao) {
        edit = NovaEdicao(pnlCard, QString::fromLatin1(nomeEdit), 9);
        CampoNumerico(edit);
        edit->setText(QStringLiteral("0"));
        botao = NovoBotao(pnlCard, QStringLiteral("..."), QString::fromLatin1(nomeBotao), true);
        botao->setFixedWidth(32);
        auto* caixa = new QWidget(pnlCard);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(edit, 1);
        l->addWidget(botao);
        caixas->addWidget(CampoComLegenda(pnlCard, legenda, caixa));
    };
    campoCaixa(QStringLiteral("Caixa inicial"), "Edit1", "btnCaixaInicial", Edit1, btnCaixaInicial);
    campoCaixa(QStringLiteral("Caixa final"), "Edit2", "btnCaixaFinal", Edit2, btnCaixaFinal);
    card->addLayout(caixas);
    QLabel* ajuda = NovoRotulo(pnlCard, QStringLiteral("Informe o periodo de caixas para listar despesas da loja agrupadas por caixa."));
    ajuda->setWordWrap(true);
    card->addWidget(ajuda);
    lblStatus = NovoRotulo(pnlCard, QString(), QStringLiteral("lblStatus"));
    // A label normally asks for the width of its text. The explicit minimum of 1 lets it shrink,
    // so a long status does not force the form wider.
    lblStatus->setMinimumWidth(1);
    card->addWidget(lblStatus);
    ProgressBar1 = Nomeado(new QProgressBar(pnlCard), QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    card->addWidget(ProgressBar1);
    corpo->addWidget(pnlCard, 1);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"), true);
    btnImprimir->setDefault(true);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    acoes->addStretch();
    acoes->addWidget(btnImprimir);
    acoes->addWidget(btnCancelar);
    corpo->addWidget(pnlAcoes);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { EmitirRelatorioDespesas(); });
    connect(btnCaixaInicial, &QPushButton::clicked, this, [this] { EscolherCaixa(Edit1); });
    connect(btnCaixaFinal, &QPushButton::clicked, this, [this] { EscolherCaixa(Edit2); });
    // Leaving a field rewrites it as a plain number; the value returned is not needed here.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { CaixaInicialFiltro(); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { CaixaFinalFiltro(); });
    MostrarStatus(QStringLiteral("Informe os caixas e clique em Imprimir."));
    PreverTeclas(this);
}

void TFormRelDesp::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous())
        return;
    AjustarAreaTrabalho(this);
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda, {pnlCard, pnlAcoes});
    ArredondarForm(this, 20, true, 1, CorPreta);
    // The text set in the constructor was cut for a provisional width. It is fitted again now that
    // the size and theme are applied.
    MostrarStatus(lblStatus->toolTip());
    Edit1->setFocus();
}

void TFormRelDesp::MostrarStatus(const QString& texto)
{
    // The whole text stays in the tooltip; the line shows what fits.
    lblStatus->setToolTip(texto);
    // The 24 pixels taken off leave a margin inside the card.
    lblStatus->setText(lblStatus->fontMetrics().elidedText(texto, Qt::ElideRight, pnlCard->contentsRect().width() - 24));
}

void TFormRelDesp::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // Starts from the tooltip and not from the label, whose text may already be cut; otherwise
    // widening the form could not bring the missing part back.
    MostrarStatus(lblStatus->toolTip());
}

namespace {
// Reads a register number and writes it back in plain form: 007 becomes 7, and blanks around a
// number are dropped. Empty text, text that is not a number and a number too large for int, such
// as 3000000000, all become 0.
int Normalizar(QLineEdit* campo)
{
    bool ok = false;
    int n = campo->text().trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    campo->setText(QString::number(n));
    return n;
}
} // namespace

int TFormRelDesp::CaixaInicialFiltro() { return Normalizar(Edit1); }
int TFormRelDesp::CaixaFinalFiltro() { return Normalizar(Edit2); }

void TFormRelDesp::EscolherCaixa(QLineEdit* campo)
{
    ProtegerAcao([&] {
        const QString numero = TFormVerCaixa::Escolher(this);
        // An empty result means that no register was chosen, and the field keeps its value.
        if (!numero.isEmpty()) {
            campo->setText(numero);
            // setText does not emit editingFinished, so the field has to be normalised here.
            Normalizar(campo);
        }
    });
}

// Runs the report from the two fields: normalise the range, check that it has expenses, then
// configure and preview. The progress bar marks these stages (25, 75, 100) rather than measured
// work, and each way out returns it to 0.
void TFormRelDesp::EmitirRelatorioDespesas()
{
    int inicial = CaixaInicialFiltro();
    int final = CaixaFinalFiltro();
    // An inverted range is reduced to its first register: 10 to 3 becomes 10 to 10, and the second
    // field shows the change.
    if (final < inicial) {
        Edit2->setText(Edit1->text());
        final = inicial;
    }
    ProgressBar1->setValue(25);
    MostrarStatus(QStringLiteral("Consultando despesas..."));
    bool existem = false;
    // A false result means that the query failed, which must be kept apart from a query that found
    // nothing; only the latter shows the message below.
    if (!ProtegerAcao([&] { existem = Despesas::ExistemDespesas(inicial, final, Conexao()); })) {
        ProgressBar1->setValue(0);
        return;
    }
    if (!existem) {
        ProgressBar1->setValue(0);
        MostrarStatus(QStringLiteral("Nenhuma despesa encontrada para o periodo."));
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Nenhuma despesa localizada para os caixas informados."),
                        QStringLiteral("1"));
        return;
    }
    ProgressBar1->setValue(75);
    ProtegerAcao([&] {
        // The destructor resets the bar when the block ends, whether the preview was closed
        // normally or an exception left Configurar or Visualizar.
        struct Zerar {
            QProgressBar* p;
            ~Zerar() { p->setValue(0); }
        } zerar{ProgressBar1};
        TFormDespQui relatorio;
        relatorio.Configurar(inicial, final);
        ProgressBar1->setValue(100);
        MostrarStatus(QStringLiteral("Relatorio pronto para impressao."));
        relatorio.Visualizar(this);
    });
}

void TFormRelDesp::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        EmitirRelatorioDespesas();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFormRelDesp::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Escape || tecla->key() == Qt::Key_F5) {
        // The key is passed straight to the form and then consumed, so it acts once whichever
        // child has the focus.
        keyPressEvent(tecla);
        return true;
    }
    if (objeto == Edit1 || objeto == Edit2) {
        if (Enter(tecla)) {
            // Enter is consumed here, so the field does not emit editingFinished for it. The value
            // is still normalised, because EmitirRelatorioDespesas does so for both fields.
            btnImprimir->click();
            return true;
        }
        return CaractereRecusado(tecla);
    }
    return QDialog::eventFilter(objeto, evento);
}
