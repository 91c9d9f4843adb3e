/*
 * Gives a record-editing window its frame, its load, edit, save and delete cycle and its shortcut
 * keys, while hooks such as LerRegistro, LimparCampos, GravarRegistro and ExcluirRegistro do the
 * work on the fields and the database. Construction builds the panels, and Iniciar then fills the
 * combos and opens the first state. FID, FModoNovo and FAlterado describe the record on screen,
 * and AtualizarEstadoEditor turns them into button states and the mode label. Registered controls
 * report edits to EditorChange, which ignores them while FCarregando is set. Writes pass through
 * ExecutarGravacao, and closing the dialog passes through done, where unsaved edits can still stop
 * it.
 */
#include "core/cadastro/editorcadastro.h"

#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/banco/escrita.h"
#include "core/ui/kit.h"
#include "core/base/numeros.h"
#include "core/base/sessao.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// The rule selects by object name, so the colour stays on this widget and is not inherited by its
// children. A widget without an objectName would yield a bare "#" selector that matches nothing.
QString EditorCadastro::Fundo(const QWidget* w, int cor)
{
    return QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), CorParaQColor(cor).name());
}

EditorCadastro::EditorCadastro(const Configuracao& configuracao, QWidget* parent)
    : QDialog(parent), FConfig(configuracao)
{
    // Read from the member's copy, because the reference is used on through the constructor and
    // the copy is the one completed below.
    const Configuracao::Janela& janela = FConfig.janela;
    setObjectName(janela.nomeClasse);
    setWindowTitle(janela.legenda);
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Segoe UI")));
    resize(janela.tamanho);
    if (janela.tamanhoMinimo.isValid())
        setMinimumSize(janela.tamanhoMinimo);
    if (janela.tamanhoMaximo.isValid())
        setMaximumSize(janela.tamanhoMaximo);
    // ValidarNumero and ValorDoCampo call lerNumero without testing it, so it must hold a function
    // from here on.
    if (!FConfig.lerNumero)
        FConfig.lerNumero = &LerValorDecimal;

    // The connection must exist before anything is read.
    if (!TLOGON::Instancia() || !QSqlDatabase::contains(TLOGON::NomeConexao) || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));

    // Header (its captions turn white by the style sheet set when shown);
    // the close button goes to its right after the mode label, if that is there.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this,
        {.margens = QMargins(16, 6, 10, 6), .espacamento = 2, .altura = 64, .branco = FaixaCabecalho::Branco::Tela},
        janela.titulo, janela.subtitulo, pnlHeader, lblTitulo, lblSubtitulo);
    QVBoxLayout* raiz = cabecalho.raiz;
    FLayoutCabecalho = cabecalho.faixa;
    btnFechar = NovoBotao(pnlHeader, janela.textoFechar, QStringLiteral("btnFechar"));
    btnFechar->setFixedSize(36, 32);
    // Without focus, a click here does not take the caret from the field being edited, and Tab
    // skips the button.
    btnFechar->setFocusPolicy(Qt::NoFocus);

    // Body.
    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    FLayoutCorpo = new QHBoxLayout(pnlBody);
    FLayoutCorpo->setContentsMargins(8, 8, 8, 8);
    FLayoutCorpo->setSpacing(8);
    raiz->addWidget(pnlBody, 1);

    // Editor panel with the action bar on top.
    const Configuracao::BarraAcoes& barra = FConfig.acoes;
    pnlEditor = NovoPainel(pnlBody, QStringLiteral("pnlEditor"));
    FLayoutEditor = new QVBoxLayout(pnlEditor);
    FLayoutEditor->setContentsMargins(0, 0, 0, 0);
    FLayoutEditor->setSpacing(6);
    pnlAcoes = NovoPainel(pnlEditor, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    acoes->setContentsMargins(8, 6, 8, 6);
    btnNovo = NovoBotao(pnlAcoes, barra.textoNovo, QStringLiteral("btnNovo"));
    btnSalvar = NovoBotao(pnlAcoes, barra.textoSalvar, QStringLiteral("btnSalvar"));
    // Enter in a field that does not use the key itself presses this button.
    btnSalvar->setDefault(true);
    btnExcluir = NovoBotao(pnlAcoes, barra.textoExcluir, QStringLiteral("btnExcluir"));
    acoes->addWidget(btnNovo);
    acoes->addWidget(btnSalvar);
    acoes->addWidget(btnExcluir);
    acoes->addStretch(1);
    // A long name in the mode label must not widen the window.
    lblModo = NovoRotuloElidido(this, QString(), QStringLiteral("lblModo"), {.negrito = true});
    lblAtalhos = NovoRotulo(this, barra.atalhos, QStringLiteral("lblAtalhos"));
    auto* modo = new QVBoxLayout;
    modo->setSpacing(0);
    modo->addWidget(lblModo, 0, Qt::AlignRight);
    modo->addWidget(lblAtalhos, 0, Qt::AlignRight);
    // Both labels were created on the window because their panel depends on the configuration;
    // adding the layout to the chosen bar moves them into that bar's panel.
    if (barra.modoNoCabecalho)
        FLayoutCabecalho->addLayout(modo);
    else
        acoes->addLayout(modo);
    FLayoutCabecalho->addWidget(btnFechar, 0, Qt::AlignTop);
    FLayoutEditor->addWidget(pnlAcoes);
    FLayoutCorpo->addWidget(pnlEditor, 1);

    connect(btnFechar, &QPushButton::clicked, this, &EditorCadastro::btnFecharClick);
    connect(btnNovo, &QPushButton::clicked, this, &EditorCadastro::btnNovoClick);
    connect(btnSalvar, &QPushButton::clicked, this, &EditorCadastro::btnSalvarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &EditorCadastro::btnExcluirClick);

    // Key preview: the window sees every key of its controls first.
    qApp->installEventFilter(this);
}

// The filter sits on the application rather than on this window, so it is taken off before the
// window's parts are torn down. The constructor installs it as its last step, so a constructor
// that throws leaves no filter behind.
EditorCadastro::~EditorCadastro() { qApp->removeEventFilter(this); }

// ----- creation and the record -----

void EditorCadastro::Iniciar()
{
    FCarregando = false;
    FAlterado = false;
    FID = 0;
    {
        // Filling combos changes their index; the guard keeps those signals from counting as edits
        // by the user.
        GuardaCarregando guarda(this);
        CarregarCombos();
    }
    AbrirInicial();
}

void EditorCadastro::AbrirInicial() { LimparEditor(); }

void EditorCadastro::CarregarCadastro(int id)
{
    {
        // FID and FModoNovo change only after LerRegistro returns. When it throws, for instance
        // because the row is gone, the previous key and mode stay in force.
        GuardaCarregando guarda(this);
        LerRegistro(id);
        FID = id;
        FModoNovo = false;
    }
    FAlterado = false;
    // Must come last: it reads FID, FModoNovo and FAlterado, which are all settled only now.
    AtualizarEstadoEditor();
}

void EditorCadastro::LimparEditor()
{
    {
        GuardaCarregando guarda(this);
        // The key and mode are set before LimparCampos, so that hook already sees a new record
        // with no key.
        FID = 0;
        FModoNovo = true;
        LimparCampos();
    }
    FAlterado = false;
    AtualizarEstadoEditor();
}

QString EditorCadastro::TextoModo() const
{
    const Configuracao::RotuloModo& modo = FConfig.modo;
    // Three cases: a new record shows textoNovo; no record at all (FID 0, not new) shows
    // textoVazio, or textoNovo if that is empty; a stored one shows the prefix and the name. With
    // prefix "Editando: ", the field text " Ana " and aparaNome on, the label reads "Editando:
    // Ana".
    if (FModoNovo)
        return modo.textoNovo;
    if (FID < 1)
        return modo.textoVazio.isEmpty() ? modo.textoNovo : modo.textoVazio;
    QString nome = FCampoNome ? FCampoNome->text() : QString();
    if (modo.aparaNome)
        nome = nome.trimmed();
    return modo.prefixoEditando + nome;
}

void EditorCadastro::AtualizarEstadoEditor()
{
    btnExcluir->setEnabled(FID >= 1 && !FModoNovo);
    btnSalvar->setEnabled(!FConfig.acoes.salvarSoComAlteracao || FAlterado);
    // EditorChange comes through here on each edit, so the label follows the name while it is
    // typed, provided the name field is registered.
    lblModo->setText(TextoModo());
}

bool EditorCadastro::ConfirmarDescarte()
{
    // True means the caller may go on and lose what is on screen; without changes no question is
    // asked.
    if (!HaAlteracoes())
        return true;
    return Dialogos::Confirmar(FConfig.mensagens.descarte);
}

void EditorCadastro::NovoRegistro()
{
    if (!ConfirmarDescarte())
        return;
    LimparEditor();
    if (FCampoNovo)
        FocarCampo(FCampoNovo);
}

// ----- writes -----

bool EditorCadastro::ExecutarGravacao(const std::function<void()>& corpo)
{
    // Runs corpo inside one write transaction and answers true once it is through. The two
    // refusals caught below become a warning and false; other exceptions pass to the caller, which
    // is why the button handlers wrap their work in ProtegerAcao.
    PoliticaEscrita politica = PoliticaCadastro();
    politica.textoRecusa = FConfig.mensagens.operacaoEmAndamento;
    // The message also picks the behaviour: with an empty operacaoEmAndamento the write joins a
    // transaction already open, with a text it is refused and that text is shown.
    politica.seOutra = politica.textoRecusa.isEmpty() ? SeOutraTransacao::Juntar : SeOutraTransacao::Recusar;
    QString recusa;
    QString campo;
    try {
        ExecutarEscrita(BancoDados(), politica, [&](ComandosEscrita&) { corpo(); });
        return true;
    } catch (const RecusaOutraOperacao& r) {
        recusa = r.Mensagem(); // nothing was written
    } catch (const RecusaCadastro& r) {
        // The transaction is rolled back by now: the warning waits on no lock.
        recusa = r.Mensagem();
        campo = r.Campo();
    }
    // The refusal names the field by its objectName. An empty or unknown name gives null, and
    // FocarCampo then leaves the focus where it was.
    QWidget* foco = campo.isEmpty() ? nullptr : findChild<QWidget*>(campo);
    Avisar(recusa, foco);
    return false;
}

bool EditorCadastro::SalvarCadastro()
{
    // Validation comes before the transaction, so its message boxes hold no database lock.
    if (!ValidarCadastro())
        return false;
    // The key waits in a local until the write has succeeded; after a refusal FID still describes
    // the record as it was before.
    int chave = 0;
    if (!ExecutarGravacao([&] { chave = GravarRegistro(); }))
        return false;
    // Set before MostrarGravado, whose default reloads the record by FID.
    FID = chave;
    FModoNovo = false;
    FAlterado = false;
    // The record is stored: a failure to show it again is reported alone.
    ProtegerAcao([this] { MostrarGravado(); });
    return true;
}

void EditorCadastro::MostrarGravado() { CarregarCadastro(FID); }

void EditorCadastro::ExcluirCadastro()
{
    const Configuracao::Mensagens& mensagens = FConfig.mensagens;
    // A record not yet stored has nothing to delete. Ctrl-free callers aside, the button is
    // already disabled in this state, so this covers direct calls.
    if (FID < 1 || FModoNovo) {
        if (!mensagens.selecioneExcluir.isEmpty())
            Dialogos::Informacao(mensagens.selecioneExcluir);
        return;
    }
    if (!PodeExcluir())
        return;
    if (!Dialogos::Confirmar(mensagens.perguntaExcluir))
        return;
    if (!ExecutarGravacao([&] { ExcluirRegistro(); }))
        return;
    // The edits belonged to a record that no longer exists, so they must not raise the discard
    // question in whatever is shown next.
    FAlterado = false;
    MostrarAposExcluir();
}

void EditorCadastro::MostrarAposExcluir() { LimparEditor(); }

bool EditorCadastro::PodeExcluir()
{
    // An empty reason means the deletion may proceed. ExcluirCadastro asks this before the
    // confirmation, so the user is not asked about a deletion that is then denied.
    const QString motivo = MotivoBloqueioExclusao();
    if (motivo.isEmpty())
        return true;
    Avisar(motivo);
    return false;
}

// ----- handlers -----

void EditorCadastro::btnNovoClick()
{
    ProtegerAcao([this] { NovoRegistro(); });
}

void EditorCadastro::btnSalvarClick()
{
    // Two outcomes are kept apart: ProtegerAcao answers for errors, while salvo stays false when
    // validation or a refusal stopped the save. The success message needs both to be good.
    bool salvo = false;
    if (!ProtegerAcao([&] { salvo = SalvarCadastro(); }, FConfig.mensagens.falhaSalvar))
        return;
    if (salvo && !FConfig.mensagens.salvo.isEmpty())
        Dialogos::Informacao(FConfig.mensagens.salvo);
}

void EditorCadastro::btnExcluirClick()
{
    ProtegerAcao([this] { ExcluirCadastro(); }, FConfig.mensagens.falhaExcluir);
}

void EditorCadastro::btnFecharClick() { close(); }

void EditorCadastro::EditorChange()
{
    if (FCarregando)
        return;
    FAlterado = true;
    AtualizarEstadoEditor();
}

// The close button, Esc, accept and reject all end here, since QDialog turns close into reject and
// reject into done. Returning early keeps the window open; AoFechar runs only once closing is
// certain.
void EditorCadastro::done(int resultado)
{
    // FormCloseQuery.
    if (!ConfirmarDescarte())
        return;
    AoFechar();
    QDialog::done(resultado);
}

// ----- keys -----

bool EditorCadastro::eventFilter(QObject* objeto, QEvent* evento)
{
    // An application filter receives the events of every window, so the window() test keeps out
    // keys typed in message boxes and other dialogs. A key press nobody accepts climbs to the
    // parent widgets and passes here again for each, so a handler that acted must return true.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()
        && static_cast<QWidget*>(objeto)->window() == this)
        return FormKeyDown(static_cast<QKeyEvent*>(evento), objeto);
    return QDialog::eventFilter(objeto, evento);
}

bool EditorCadastro::FormKeyDown(QKeyEvent* evento, QObject*)
{
    // The standard shortcuts win; TeclaExtra sees only the keys they left.
    return TeclasEditor(evento) || TeclaExtra(evento);
}

bool EditorCadastro::TeclasEditor(QKeyEvent* evento)
{
    // Keeps just the four real modifiers, dropping flags such as the keypad's. The comparisons
    // below are exact, so Ctrl+Shift+S does not count as Ctrl+S.
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int tecla = evento->key();
    const int teclas = FConfig.teclas;

    // Calls the handler directly, so it saves even while the button is disabled. With both save
    // flags set, this branch wins.
    if (mods == Qt::ControlModifier && tecla == Qt::Key_S && (teclas & TeclaSalvar)) {
        btnSalvarClick();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla == Qt::Key_S && (teclas & TeclaBotaoSalvar)) {
        // click() does nothing on a disabled button, so this variant respects
        // salvarSoComAlteracao.
        btnSalvar->click();
        return true;
    }
    if (mods == Qt::ControlModifier && tecla == Qt::Key_N && (teclas & TeclaNovo)) {
        btnNovoClick();
        return true;
    }
    if (mods == Qt::NoModifier && tecla == Qt::Key_Escape && (teclas & TeclaFechar)) {
        close();
        return true;
    }
    return false;
}

bool EditorCadastro::TeclaExtra(QKeyEvent*) { return false; }

// ----- editor controls -----

void EditorCadastro::RegistrarEditor(QObject* controle)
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
        // Typing in an editable combo need not change its index, so its text is watched too.
        // Editable and, below, checkable are read once, so set them before registering the
        // control.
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

void EditorCadastro::RegistrarEditoresEm(QWidget* area, const QList<QWidget*>& exceto)
{
    // The search is recursive but sees only the controls that exist now. An entry in exceto leaves
    // out that widget alone, not its children.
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

void EditorCadastro::FocarCampo(QWidget* campo)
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
            // A tab widget keeps its pages in a stack of its own. That stack is skipped, because
            // the tab widget above it in the list has already switched the page together with its
            // tab.
            if (!qobject_cast<QTabWidget*>(pilha->parentWidget()))
                for (int i = 0; i < pilha->count(); ++i)
                    if (pilha->widget(i) == campo || pilha->widget(i)->isAncestorOf(campo))
                        pilha->setCurrentIndex(i);
        }
    }
    campo->setFocus();
}

void EditorCadastro::Avisar(const QString& texto, QWidget* campo)
{
    Dialogos::Aviso(texto);
    FocarCampo(campo);
}

bool EditorCadastro::ValidarNumero(QLineEdit* edit, const QString& nome, Dinheiro& valor)
{
    // Use valor only when the answer is true: after a failed limit check it already holds the
    // number that was rejected.
    if (!FConfig.lerNumero(edit->text(), valor)) {
        Avisar(QStringLiteral("Informe um valor válido para %1.").arg(nome), edit);
        return false;
    }
    // Amounts and quantities typed are bounded as a sale's are.
    if (!DentroDoLimite(valor)) {
        Avisar(MensagemLimiteValor(), edit);
        return false;
    }
    return true;
}

Dinheiro EditorCadastro::ValorDoCampo(QLineEdit* edit) const
{
    Dinheiro valor;
    // Unlike ValidarNumero this neither warns nor checks the limit: unreadable text just gives a
    // default Dinheiro.
    if (!FConfig.lerNumero(edit->text(), valor))
        return Dinheiro();
    return valor;
}

QSqlQuery EditorCadastro::LerLinhaCadastro(const QString& sql, int id) const
{
    // The SQL must carry the :ID parameter. The query returned already stands on its first row, so
    // the caller reads values without calling next.
    QSqlQuery q = ExecutarNomeado(BancoDados(), sql, {{QStringLiteral("ID"), id}});
    if (!ProximaLinha(q)) {
        q.finish();
        throw NaoEncontrado();
    }
    return q;
}

int EditorCadastro::GerarNovoId(const QString& gerador)
{
    const Configuracao::Geradores& geradores = FConfig.geradores;
    // The name is compared trimmed and in upper case, so " gen_x " matches an entry "GEN_X"; the
    // entries of permitidos must therefore be in upper case.
    const QString nome = gerador.trimmed().toUpper();
    if (!geradores.permitidos.contains(nome)) {
        QString texto = geradores.naoPermitido;
        // The message may come without a place for the name; arg on such a text would only draw a
        // warning from Qt.
        if (texto.contains(QLatin1String("%1")))
            texto = texto.arg(gerador);
        throw ErroSistema(texto);
    }
    return ProximoValorGerador(BancoDados(), nome, geradores.origem);
}

// ----- look -----

void EditorCadastro::showEvent(QShowEvent* evento)
{
    // Size and position are applied on the first showing only, so hiding and showing the window
    // again keeps them. FormShow runs on each showing.
    if (!FTamanhoAplicado) {
        FTamanhoAplicado = true;
        AplicarTamanho();
    }
    QDialog::showEvent(evento);
    FormShow();
}

void EditorCadastro::FormShow()
{
    QList<QWidget*> fundo{pnlAcoes};
    // Fundo selects by object name, so each panel in FPaineisFundo needs one.
    fundo.append(FPaineisFundo);
    for (QWidget* w : fundo)
        w->setStyleSheet(Fundo(w, TemaCorFundo));
    // The border colour shows through the 8-pixel margins and gaps of the body layout.
    pnlBody->setStyleSheet(Fundo(pnlBody, TemaCorBorda));
    pnlHeader->setStyleSheet(Fundo(pnlHeader, TemaCorTitulo)
                             + QStringLiteral(" #pnlHeader QLabel { color: white; }"));
    ArredondarForm(this, 20, true, 1, 0);
    if (QWidget* foco = FocoInicial())
        foco->setFocus();
}

void EditorCadastro::AplicarTamanho()
{
    const Configuracao::Janela& janela = FConfig.janela;
    QScreen* tela = screen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    QSize tamanho = size();
    if (janela.ajustarAreaTrabalho) {
        if (janela.limiteAreaTrabalho.isValid())
            tamanho = tamanho.boundedTo(janela.limiteAreaTrabalho);
        // boundedTo takes the smaller width and the smaller height separately: 1280x900 with a
        // limit of 1200x800 and a work area of 1366x728 ends as 1200x728.
        tamanho = tamanho.boundedTo(area.size());
        resize(tamanho);
    }
    CentrarEm(this, area);
}
