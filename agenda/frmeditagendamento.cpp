/*
 * Builds and runs the dialog that creates or edits one appointment. Both entry points meet in
 * ExecutarEditor, which fills the two lists, then the fields, and only then shows the dialog. FID
 * tells the two cases apart: 0 for a new appointment, the stored ID for an edit. Saving checks the
 * fields, packs them into an Agenda::Agendamento and closes the dialog unless GravarAgendamento
 * reports a conflict. FCarregando mutes the duration label while the fields are being filled, and
 * the event filter settles the client box and handles the shortcut keys of the child widgets.
 */
#include "agenda/frmeditagendamento.h"

#include "core/banco/banco.h"
#include "core/ui/edicao.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/numeros.h"
#include "core/base/sessao.h"
#include "agenda/agenda.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Compared with QString::size(), so it counts UTF-16 units: an emoji can take two of them.
constexpr int MaxObservacao = 200;

// The item carrying the ID; when there is none and a name is given, the
// name is appended with that ID; with still none, no item and the name as
// the text.
void SelecionarPorId(QComboBox* combo, int id, const QString& nome)
{
    // An ID of 0 or less means "no record" and is never looked up, so it cannot match an item.
    int indice = id > 0 ? combo->findData(id) : -1;
    if (indice < 0 && id > 0 && !nome.trimmed().isEmpty()) {
        // The appended item keeps the stored ID, so an appointment whose professional or client is
        // no longer in the list can be saved again without losing the link.
        combo->addItem(nome, id);
        indice = combo->count() - 1;
    }
    // The index goes first: setting -1 clears the edit text, so the free name has to be written
    // afterwards. For ID 0 and the name "ANA" the box ends with index -1 and the text "ANA".
    combo->setCurrentIndex(indice);
    if (indice < 0 && combo->isEditable())
        combo->setEditText(nome);
}

} // namespace

// Only builds the widgets. The lists stay empty until PrepararConsultas runs, which is why the
// dialog is opened through the static methods.
TfrmEditAgendamento::TfrmEditAgendamento(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmEditAgendamento"));
    setWindowTitle(QStringLiteral("Agendamento"));
    // Without the system frame there is no title bar, so the header's own button closes the window
    // and showEvent centres and rounds it.
    setWindowFlag(Qt::FramelessWindowHint);
    resize(703, 510);
    MontarTela();
}

// Creates the widgets, lays them out and connects them. The event filters come last because
// findChildren sees only the widgets that exist at that moment.
void TfrmEditAgendamento::MontarTela()
{
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(20, 12, 12, 12), QStringLiteral("Agendamento"), QString(), pnlHeader,
                            lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    cabecalho.raiz->addWidget(pnlBody, 1);
    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    corpo->addWidget(pnlCard, 1);
    auto* grade = new QGridLayout(pnlCard);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->setHorizontalSpacing(14);
    grade->setVerticalSpacing(8);

    dtpData = Nomeado(new QDateEdit(pnlCard), QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpData->setCalendarPopup(true);
    dtpInicio = Nomeado(new QTimeEdit(pnlCard), QStringLiteral("dtpInicio"));
    dtpInicio->setDisplayFormat(QStringLiteral("HH:mm"));
    dtpFim = Nomeado(new QTimeEdit(pnlCard), QStringLiteral("dtpFim"));
    dtpFim->setDisplayFormat(QStringLiteral("HH:mm"));
    lblDuracao = NovoRotulo(pnlCard, QStringLiteral("30 minutos"), QStringLiteral("lblDuracao"), {.negrito = true});

    cbFuncionario = Nomeado(new QComboBox(pnlCard), QStringLiteral("cbFuncionario"));
    cbFuncionario->setEditable(false);
    cbStatus = Nomeado(new QComboBox(pnlCard), QStringLiteral("cbStatus"));
    cbStatus->setEditable(false);
    // The position in this list is the status value itself: SalvarAgendamento stores
    // currentIndex() and CarregarRegistro sets it back. The names must therefore stay in the order
    // of the Agenda status constants.
    cbStatus->addItems(Agenda::NomesStatus());
    cbStatus->setCurrentIndex(Agenda::Marcado);
    cbCliente = Nomeado(new QComboBox(pnlCard), QStringLiteral("cbCliente"));
    cbCliente->setEditable(true);
    // Enter in the box must not add the typed name as an item; such an item would have no client
    // ID.
    cbCliente->setInsertPolicy(QComboBox::NoInsert);
    cbCliente->setCompleter(nullptr); // a typed name stays as typed
    cbCliente->lineEdit()->setMaxLength(40);
    cbCliente->lineEdit()->setPlaceholderText(QStringLiteral("Selecione um cliente ou digite um nome"));
    cbCliente->setToolTip(QStringLiteral("Selecione um cliente ou digite um nome"));
    // A name pasted or typed into the box replaces the one it shows.
    SelecionarAoEntrar(cbCliente);
    edServico = NovaEdicao(pnlCard, QStringLiteral("edServico"), 60);
    edServico->setPlaceholderText(QStringLiteral("Ex.: corte, escova, manicure"));
    edValor = NovaEdicao(pnlCard, QStringLiteral("edValor"), 15);
    CampoDinheiro(edValor);
    edValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edValor->setPlaceholderText(QStringLiteral("0,00"));
    memObservacao = Nomeado(new QPlainTextEdit(pnlCard), QStringLiteral("memObservacao"));
    memObservacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo instead of typing a tab character, which keeps the tab order below
    // working through to the buttons.
    memObservacao->setTabChangesFocus(true);

    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Data *"), dtpData), 0, 0);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Início *"), dtpInicio), 0, 1);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Fim *"), dtpFim), 0, 2);
    grade->addWidget(lblDuracao, 0, 3, Qt::AlignBottom);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Profissional *"), cbFuncionario), 1, 0, 1, 2);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Status *"), cbStatus), 1, 2, 1, 2);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Cliente *"), cbCliente), 2, 0, 1, 4);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Serviço *"), edServico), 3, 0, 1, 3);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Valor (R$)"), edValor), 3, 3);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Observação"), memObservacao), 4, 0, 1, 4);
    grade->addWidget(NovoRotulo(pnlCard, QStringLiteral("* Campos obrigatórios")), 5, 0, 1, 4);
    // The notes row takes the spare height; the other rows keep their natural size.
    grade->setRowStretch(4, 1);
    for (int c = 0; c < 4; ++c)
        grade->setColumnStretch(c, 1);

    auto* acoes = new QHBoxLayout;
    btnCancelar = NovoBotao(pnlBody, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    btnSalvar = Nomeado(new QPushButton(QStringLiteral("Salvar"), pnlBody), QStringLiteral("btnSalvar"));
    // Plain Enter in a single-line field presses this button. In the memo it starts a new line, so
    // saving from there takes Ctrl+Enter.
    btnSalvar->setDefault(true);
    acoes->addStretch();
    acoes->addWidget(btnCancelar);
    acoes->addWidget(btnSalvar);
    corpo->addLayout(acoes);

    // Each call places the second widget right after the first, so the pairs have to follow one
    // another as a chain.
    setTabOrder(dtpData, dtpInicio);
    setTabOrder(dtpInicio, dtpFim);
    setTabOrder(dtpFim, cbFuncionario);
    setTabOrder(cbFuncionario, cbStatus);
    setTabOrder(cbStatus, cbCliente);
    setTabOrder(cbCliente, edServico);
    setTabOrder(edServico, edValor);
    setTabOrder(edValor, memObservacao);
    setTabOrder(memObservacao, btnCancelar);
    setTabOrder(btnCancelar, btnSalvar);

    // While a record is loading, start and end change one at a time, and the label would be
    // computed from one new and one old time. The loaders call AtualizarDuracao themselves once
    // both are set.
    const auto horario = [this] {
        if (!FCarregando)
            AtualizarDuracao();
    };
    connect(dtpInicio, &QTimeEdit::timeChanged, this, horario);
    connect(dtpFim, &QTimeEdit::timeChanged, this, horario);
    connect(memObservacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = memObservacao->toPlainText();
        if (texto.size() <= MaxObservacao)
            return;
        // setPlainText fires textChanged again; the nested call finds 200 units or fewer and
        // returns, so the recursion ends there. Replacing the text also sends the cursor to the
        // start, hence the move to the end.
        memObservacao->setPlainText(texto.left(MaxObservacao));
        memObservacao->moveCursor(QTextCursor::End);
    });
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEditAgendamento::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    cbCliente->installEventFilter(this);
    cbCliente->lineEdit()->installEventFilter(this);
    // Key presses go to the focused child first, so each child needs the filter for Esc and
    // Ctrl+Enter to work everywhere. Installing it again on the client box does not make it run
    // twice, as Qt keeps one entry per filter object.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TfrmEditAgendamento::ExecNova(QSqlDatabase AConn, int AFuncionarioID, const QDate& AData, const QTime& AHora)
{
    return ExecutarEditor(AConn, 0, AFuncionarioID, AData, AHora);
}

bool TfrmEditAgendamento::ExecEditar(QSqlDatabase AConn, int /*FFID*/, int AID)
{
    return ExecutarEditor(AConn, AID, 0, QDate(), QTime());
}

// AID 0 starts a new appointment, any other value loads that row. An exception from the
// preparation or the loading leaves before the dialog is shown. The result is true only after
// accept(), which SalvarAgendamento calls once the record is stored.
bool TfrmEditAgendamento::ExecutarEditor(QSqlDatabase AConn, int AID, int AFuncionarioID, const QDate& AData,
                                         const QTime& AHora)
{
    TfrmEditAgendamento dialogo(QApplication::activeWindow());
    dialogo.FID = AID;
    // Must come before the fields are filled: SelecionarPorId searches the lists loaded here, and
    // CarregarRegistro reads through FConn.
    dialogo.PrepararConsultas(AConn);
    if (AID == 0) {
        dialogo.IniciarNovo(AFuncionarioID, AData, AHora);
    } else {
        dialogo.setWindowTitle(QStringLiteral("Editar agendamento"));
        dialogo.lblTitulo->setText(QStringLiteral("Editar agendamento"));
        dialogo.lblSubtitulo->setText(QStringLiteral("Atualize os dados do atendimento"));
        dialogo.CarregarRegistro();
    }
    return Dialogos::Executar(dialogo) == QDialog::Accepted;
}

// Checks the connection and loads both lists, each item carrying its record's ID as data. Throws
// ErroSistema without an open main connection.
void TfrmEditAgendamento::PrepararConsultas(QSqlDatabase AConn)
{
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    // An invalid (default-built) AConn is accepted and simply ignored; a valid one must bear the
    // main connection's name. Either way the editor works on Conexao().
    if (AConn.isValid() && AConn.connectionName() != TLOGON::NomeConexao)
        throw ErroSistema(QStringLiteral("O editor de agendamento deve usar a conexão principal de UnitLogon."));
    FConn = Conexao();
    cbFuncionario->clear();
    {
        QSqlQuery q = ExecutarNomeado(FConn, QStringLiteral("SELECT ID, NOME FROM VENDEDOR ORDER BY NOME, ID"));
        while (ProximaLinha(q))
            cbFuncionario->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    // A combo box selects the first item added to an empty list. Without this reset a new
    // appointment would start with a professional nobody chose.
    cbFuncionario->setCurrentIndex(-1);
    cbCliente->clear();
    {
        QSqlQuery q = ExecutarNomeado(FConn, QStringLiteral("SELECT ID, NOME FROM CLIENTES ORDER BY NOME, ID"));
        while (ProximaLinha(q))
            cbCliente->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    cbCliente->setCurrentIndex(-1);
    cbCliente->setEditText(QString());
}

void TfrmEditAgendamento::IniciarNovo(int AFuncionarioID, const QDate& AData, const QTime& AHora)
{
    FID = 0;
    setWindowTitle(QStringLiteral("Novo agendamento"));
    lblTitulo->setText(QStringLiteral("Novo agendamento"));
    lblSubtitulo->setText(QStringLiteral("Informe os dados do atendimento"));
    FCarregando = true;
    // Seconds are dropped, so 14:37:42 becomes 14:37, the precision the field shows. An invalid
    // time falls back to 00:00.
    const QTime inicio = AHora.isValid() ? QTime(AHora.hour(), AHora.minute()) : QTime(0, 0);
    dtpData->setDate(AData);
    dtpInicio->setTime(inicio);
    dtpFim->setTime(inicio.addSecs(30 * 60));
    cbStatus->setCurrentIndex(Agenda::Marcado);
    // With no professional given, the box keeps the empty selection left by PrepararConsultas, and
    // showEvent puts the focus there.
    if (AFuncionarioID > 0)
        SelecionarPorId(cbFuncionario, AFuncionarioID, QString());
    FCarregando = false;
    AtualizarDuracao();
}

// Copies the stored row into the fields. Needs FConn, FID and the filled lists; throws when the
// row no longer exists.
void TfrmEditAgendamento::CarregarRegistro()
{
    const std::optional<Agenda::Agendamento> a = Agenda::LerAgendamento(FConn, FID);
    if (!a)
        throw ErroSistema(Agenda::TextoNaoEncontrado());
    FCarregando = true;
    dtpData->setDate(a->data);
    dtpInicio->setTime(a->inicio);
    dtpFim->setTime(a->fim);
    SelecionarPorId(cbFuncionario, a->funcionarioId, a->funcionarioNome);
    SelecionarPorId(cbCliente, a->clienteId, a->clienteNome);
    edServico->setText(a->servico);
    // An appointment without a price shows an empty box, not 0,00, and ValidarCampos reads an
    // empty box back as no price.
    edValor->setText(a->valor ? a->valor->Formatar(u"0.00") : QString());
    // A stored status outside the list would leave the box without a selection, so it is shown as
    // Marcado.
    cbStatus->setCurrentIndex(a->status >= 0 && a->status <= Agenda::Cancelado ? a->status : Agenda::Marcado);
    memObservacao->setPlainText(a->observacao);
    FCarregando = false;
    AtualizarDuracao();
}

// Shows the time between start and end, or a red warning when the end is not later. Equal times
// count as invalid, the same test ValidarCampos applies before saving.
void TfrmEditAgendamento::AtualizarDuracao()
{
    const QTime s = dtpInicio->time();
    const QTime e = dtpFim->time();
    if (!(s < e)) {
        lblDuracao->setText(QStringLiteral("Horário final inválido"));
        lblDuracao->setStyleSheet(QStringLiteral("color: #B91C1C;"));
        return;
    }
    lblDuracao->setStyleSheet(QStringLiteral("color: #475569;"));
    // Three forms: 45 gives "45 minutos", 65 gives "1h05" with the minutes padded to two digits,
    // and 120 gives "2 hora(s)".
    const int m = s.secsTo(e) / 60;
    if (m < 60)
        lblDuracao->setText(QStringLiteral("%1 minutos").arg(m));
    else if (m % 60 != 0)
        lblDuracao->setText(QStringLiteral("%1h%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0')));
    else
        lblDuracao->setText(QStringLiteral("%1 hora(s)").arg(m / 60));
}

// Settles the text of the client box: a name from the list, in whatever case it was typed, becomes
// that item; anything else stays as a free name with no item selected.
void TfrmEditAgendamento::cbClienteExit()
{
    const QString texto = cbCliente->currentText().trimmed();
    if (texto.isEmpty()) {
        cbCliente->setCurrentIndex(-1);
        cbCliente->setEditText(QString());
        return;
    }
    const int atual = cbCliente->currentIndex();
    // The current item is tried before the search. When two clients share a name, the one picked
    // from the list stays chosen instead of giving way to the first of that name.
    if (atual >= 0 && cbCliente->itemText(atual).trimmed().compare(texto, Qt::CaseInsensitive) == 0) {
        cbCliente->setEditText(cbCliente->itemText(atual));
        return;
    }
    for (int i = 0; i < cbCliente->count(); ++i) {
        if (cbCliente->itemText(i).trimmed().compare(texto, Qt::CaseInsensitive) == 0) {
            cbCliente->setCurrentIndex(i);
            return;
        }
    }
    // Drops any earlier selection, so the free name is not tied to the client chosen before. This
    // clears the text, which is then put back trimmed.
    cbCliente->setCurrentIndex(-1);
    cbCliente->setEditText(texto);
}

// Typing over a chosen name leaves currentIndex() on the old item, so the index alone proves
// nothing; the visible text must still match the item's name, ignoring case and outer spaces.
int TfrmEditAgendamento::IdDoCliente() const
{
    const int atual = cbCliente->currentIndex();
    if (atual < 0)
        return 0;
    if (cbCliente->itemText(atual).trimmed().compare(cbCliente->currentText().trimmed(), Qt::CaseInsensitive) != 0)
        return 0;
    return cbCliente->itemData(atual).toInt();
}

// Stops at the first problem, shows it and moves the focus to the field concerned. On success
// temValor tells whether a price was typed; valor has a meaning only when it is true.
bool TfrmEditAgendamento::ValidarCampos(Dinheiro& valor, bool& temValor)
{
    const auto falha = [](const QString& texto, QWidget* foco) {
        Dialogos::Aviso(texto);
        foco->setFocus();
        return false;
    };
    if (cbFuncionario->currentIndex() < 0 || cbFuncionario->currentData().toInt() <= 0)
        return falha(QStringLiteral("Selecione o profissional responsável pelo atendimento."), cbFuncionario);
    if (cbCliente->currentText().trimmed().isEmpty())
        return falha(QStringLiteral("Informe ou selecione o cliente."), cbCliente);
    if (!(dtpInicio->time() < dtpFim->time()))
        return falha(QStringLiteral("O horário final deve ser posterior ao horário inicial."), dtpFim);
    temValor = !edValor->text().trimmed().isEmpty();
    if (temValor) {
        if (!LerValorSemPercentual(edValor->text(), valor))
            return falha(QStringLiteral("Informe um valor válido. Exemplo: 45,00."), edValor);
        if (valor.Negativo())
            return falha(QStringLiteral("O valor do serviço não pode ser negativo."), edValor);
    }
    if (cbStatus->currentIndex() < 0)
        cbStatus->setCurrentIndex(Agenda::Marcado);
    return true;
}

// Gathers the fields and stores them. A failed check or a time conflict returns with the dialog
// still open and the typed data intact.
void TfrmEditAgendamento::SalvarAgendamento()
{
    Dinheiro valor;
    bool temValor = false;
    if (!ValidarCampos(valor, temValor))
        return;
    Agenda::Agendamento a;
    a.id = FID;
    a.data = dtpData->date();
    a.inicio = dtpInicio->time();
    a.fim = dtpFim->time();
    a.funcionarioId = cbFuncionario->currentData().toInt();
    // A free name gives client ID 0; the name goes along in both cases.
    a.clienteId = IdDoCliente();
    a.clienteNome = cbCliente->currentText().trimmed();
    a.servico = edServico->text().trimmed();
    if (temValor)
        a.valor = valor;
    a.status = cbStatus->currentIndex();
    a.observacao = memObservacao->toPlainText();
    if (Agenda::GravarAgendamento(FConn, a) == Agenda::ResultadoGravacao::Conflito) {
        Dialogos::Aviso(QStringLiteral("Este profissional já possui outro agendamento nesse intervalo. Escolha "
                                       "outro horário ou outro profissional."));
        dtpInicio->setFocus();
        return;
    }
    accept();
}

// Also reached by Ctrl+Enter, which does not move the focus, so the box would not have been
// settled by its FocusOut event.
void TfrmEditAgendamento::btnSalvarClick()
{
    // Leaving the client box (as a click on the button does) settles its text.
    if (cbCliente->hasFocus() || cbCliente->lineEdit()->hasFocus())
        cbClienteExit();
    ProtegerAcao([this] { SalvarAgendamento(); }, QStringLiteral("Não foi possível salvar o agendamento."));
}

void TfrmEditAgendamento::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (const QScreen* tela = screen())
        CentrarEm(this, tela->availableGeometry());
    AplicarEstiloFundo(pnlCard, TemaCorFundo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    ArredondarForm(this, 20, true, 1, CorPreta);
    // The focus goes to the first choice still open: the professional when none is set, otherwise
    // the client.
    if (cbFuncionario->currentIndex() < 0)
        cbFuncionario->setFocus();
    else
        cbCliente->setFocus();
}

bool TfrmEditAgendamento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && (objeto == cbCliente || objeto == cbCliente->lineEdit())) {
        auto* foco = static_cast<QFocusEvent*>(evento);
        // Opening the drop-down list, or moving between the box and its own line edit, does not
        // count as leaving the field; settling the text then would disturb a choice in progress.
        if (foco->reason() != Qt::PopupFocusReason && !cbCliente->isAncestorOf(QApplication::focusWidget()))
            cbClienteExit();
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Escape) {
            reject();
            // Returning true consumes the key, so neither the child nor the dialog handles it a
            // second time.
            return true;
        }
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            && (tecla->modifiers() & Qt::ControlModifier)) {
            btnSalvarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
