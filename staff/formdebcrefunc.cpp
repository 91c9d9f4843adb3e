/*
 * Shows a professional's balance and recent movements and records a new debit or credit, with a
 * receipt to sign. A search or a choice in the list goes through SelecionarFuncionario, which
 * stores the code in FCodigoFuncionario; AtualizarFuncionario then enables or disables the entry
 * and reloads balance and movements from that code. btnSalvarClick checks the fields, records
 * through Vales, refreshes the panel and, if asked, fills a TFormImpRec with the same values. The
 * receipt must go through Configurar before it is shown. Keyboard shortcuts arrive by an
 * application-wide event filter that lives as long as the dialog.
 */
#include "staff/formdebcrefunc.h"

#include "core/base/numeros.h"
#include "core/ui/edicao.h"
#include "core/ui/areatrabalho.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/base/relogio.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"
#include "staff/listafuncionarios.h"
#include "staff/vales.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The balance label and the receipt's amount are both formatted here, so they read the same way.
QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

// Pads with zeros to six digits: 42 gives "000042". Six is a minimum width, so 1234567 prints
// whole.
QString Codigo6(int codigo) { return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0')); }

// Text and colour are set together so that they cannot disagree. The style sheet is replaced at
// each call, which drops the colour of the previous balance.
void ColorirSaldo(QLabel* rotulo, const Dinheiro& saldo)
{
    rotulo->setText(Reais(saldo));
    rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(Vales::CorSaldo(saldo).name()));
}

} // namespace

// ---------------------------------------------------------------------------
// TFormImpRec
// ---------------------------------------------------------------------------
TFormImpRec::TFormImpRec() : FormRelatorio(QStringLiteral("TFormImpRec"))
{
    // The session instance is tested first; the short circuit keeps Conexao() from being called
    // when there is none.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    FEmpresa = CabecalhoEmpresa::LerCompleto(Conexao());
}

// Turns the movement into rows of two texts, CAMPO and VALOR, which print in the order they are
// added. The values are the caller's; nothing is read back from the database.
void TFormImpRec::Configurar(int AMovimentoID, int ACodigoFuncionario, const QString& AFuncionario, const QDate& AData,
                             const QString& AHistorico, const Dinheiro& AValor, bool ADebito)
{
    FNumero = QStringLiteral("MOVIMENTO Nº ") + Codigo6(AMovimentoID);
    FLinhas.Abrir({QStringLiteral("CAMPO"), QStringLiteral("VALOR")});
    FLinhas.Adicionar({QStringLiteral("VALOR DO MOVIMENTO"), Reais(AValor)});
    FLinhas.Adicionar({QStringLiteral("FUNCIONÁRIO"), AFuncionario.trimmed()});
    FLinhas.Adicionar({QStringLiteral("CÓDIGO"), Codigo6(ACodigoFuncionario)});
    FLinhas.Adicionar({QStringLiteral("TIPO"), ADebito ? QStringLiteral("DÉBITO") : QStringLiteral("CRÉDITO")});
    FLinhas.Adicionar({QStringLiteral("DATA"), AData.toString(QStringLiteral("dd/MM/yyyy"))});
    FLinhas.Adicionar({QStringLiteral("HISTÓRICO DO MOVIMENTO"), AHistorico.trimmed()});
    // An empty row leaves vertical space before the declaration; another one below leaves room for
    // the signatures.
    FLinhas.Adicionar({QString(), QString()});
    FLinhas.Adicionar({QStringLiteral("Declaro estar ciente do movimento acima identificado e de seu lançamento no "
                                      "controle financeiro do funcionário."),
                       QString()});
    FLinhas.Adicionar({QString(), QString()});
    // The signature lines use the same two columns as the data: the employee signs on the left,
    // the company on the right. The captions in the next row must keep that order.
    FLinhas.Adicionar({QStringLiteral("______________________________"), QStringLiteral("______________________________")});
    FLinhas.Adicionar({QStringLiteral("Assinatura do funcionário"), QStringLiteral("Responsável pela empresa")});
    // Set last, so Dados() gives out no rows until the whole receipt has been built.
    FConfigurado = true;
}

// Adds the company, the number and the two columns to the base model. FNumero is empty until
// Configurar has run, so the number line depends on that call.
ModeloRelatorio TFormImpRec::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("COMPROVANTE\nDE MOVIMENTO");
    m.filtros = {FNumero};
    m.nomesFiltros = {QStringLiteral("lblNumero")};
    // These rows are the parts of a single form, not a list of records, so they get no alternating
    // shade.
    m.linhasAlternadas = false;
    // Every line printed whole: the declaration and the history wrap.
    m.colunas = {ColunaCampo("qrdCampo", QString(), 0, 340, "CAMPO"), ColunaCampo("qrdValor", QString(), 350, 340, "VALOR")};
    for (ColunaRelatorio& c : m.colunas)
        c.quebrar = true;
    m.rodape = QStringLiteral("Documento gerado pelo sistema Lumiva Quirvel");
    return m;
}

// ---------------------------------------------------------------------------
// TFormDebCreFunc
// ---------------------------------------------------------------------------
TFormDebCreFunc::TFormDebCreFunc(QWidget* parent) : QDialog(parent)
{
    // Checked before any widget is built or the event filter installed, so a refusal leaves
    // nothing to undo.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormDebCreFunc"));
    setWindowTitle(QStringLiteral("Movimentos de funcionários"));
    // Without the system frame there is no native title bar or close button; the header built
    // below supplies them, and Esc also closes.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(1000, 640);
    setMinimumWidth(920);

    // Fills in the pnlHeader, lblTitulo and lblSubtitulo pointers, which have no value before this
    // call. The returned structure is kept because its root layout receives the body at the end.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, CabecalhoRelatorio(12), QStringLiteral("Movimentos de funcionários"),
        QStringLiteral("Registre débitos e créditos com saldo e histórico atualizados"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharTexto(cabecalho, QStringLiteral("×"));
    // Keeps the close button out of the Tab order and stops a click on it from taking the focus.
    btnFechar->setFocusPolicy(Qt::NoFocus);
    btnFechar->setFixedSize(36, 32);
    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));

    // The professionals.
    FLista = new ListaPesquisa(pnlBody, this,
                               OpcoesListaFuncionarios(QStringLiteral("pnlFiltros"), QStringLiteral("btnAtualizar"),
                                                       QStringLiteral("Selecione um funcionário para consultar e lançar movimentos.")));
    // The list builds its own panel, search field and grid and hands their pointers to the form's
    // members here. Code that uses edPesquisa, pnlLista or pnlFiltros must run after this line.
    FLista->Entregar(pnlLista, pnlFiltros, edPesquisa, btnAtualizar, gridFuncionarios, pnlListaRodape, lblListaResumo,
                     tmrPesquisa);

    // The chosen professional.
    auto* direita = new QWidget(pnlBody);
    // This panel and pnlMovimentos are kept in local variables only; showEvent finds them again by
    // object name.
    auto* pnlFuncionario = NovoPainel(direita, QStringLiteral("pnlFuncionario"));
    lblFuncionario = NovoRotulo(pnlFuncionario, QString(), QStringLiteral("lblFuncionario"), {.negrito = true, .escala = 1.3});
    lblCodigo = NovoRotulo(pnlFuncionario, QString(), QStringLiteral("lblCodigo"));
    lblSaldo = NovoRotulo(pnlFuncionario, Reais(Dinheiro()), QStringLiteral("lblSaldo"), {.negrito = true, .escala = 1.4});
    auto* lfu = new QHBoxLayout(pnlFuncionario);
    auto* quem = new QVBoxLayout;
    quem->addWidget(NovaLegenda(pnlFuncionario, QStringLiteral("FUNCIONÁRIO SELECIONADO")));
    quem->addWidget(lblFuncionario);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código:"), pnlFuncionario));
    codigo->addWidget(lblCodigo, 1);
    quem->addLayout(codigo);
    auto* saldo = new QVBoxLayout;
    saldo->addWidget(NovaLegenda(pnlFuncionario, QStringLiteral("SALDO DEVEDOR ATUAL")), 0, Qt::AlignRight);
    saldo->addWidget(lblSaldo, 0, Qt::AlignRight);
    lfu->addLayout(quem, 1);
    lfu->addLayout(saldo);

    auto* pnlMovimentos = NovoPainel(direita, QStringLiteral("pnlMovimentos"));
    FModeloMovimentos = new ModeloGrade(this);
    // The first text of each column is the name of a field, so it must match what the query of
    // recent movements returns.
    FModeloMovimentos->DefinirColunas({{QStringLiteral("DATA"), QStringLiteral("Data"), 86, TipoColuna::Data},
                                       {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 260},
                                       {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 80},
                                       {QStringLiteral("VALOR"), QStringLiteral("Valor"), 100, TipoColuna::Moeda}});
    gridMovimentos = Nomeado(new QTableView(pnlMovimentos), QStringLiteral("gridMovimentos"));
    PrepararGrade(gridMovimentos, FModeloMovimentos, {.preencher = true});
    auto* lm = new QVBoxLayout(pnlMovimentos);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(NovaLegenda(pnlMovimentos, QStringLiteral("MOVIMENTOS RECENTES")));
    lm->addWidget(gridMovimentos, 1);

    // The entry.
    pnlLancamento = NovoPainel(direita, QStringLiteral("pnlLancamento"));
    dtMovimento = Nomeado(new QDateEdit(pnlLancamento), QStringLiteral("dtMovimento"));
    dtMovimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtMovimento->setCalendarPopup(true);
    dtMovimento->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    edHistorico = NovaEdicao(pnlLancamento, QStringLiteral("edHistorico"), 40);
    edHistorico->setPlaceholderText(QStringLiteral("Descreva o motivo do movimento"));
    edValor = NovaEdicao(pnlLancamento, QStringLiteral("edValor"), 20);
    CampoDinheiro(edValor);
    edValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* rgTipo = Nomeado(new QGroupBox(QStringLiteral("Tipo de movimento"), pnlLancamento), QStringLiteral("rgTipo"));
    rbDebito = Nomeado(new QRadioButton(QStringLiteral("Débito"), rgTipo), QStringLiteral("rbDebito"));
    rbCredito = Nomeado(new QRadioButton(QStringLiteral("Crédito"), rgTipo), QStringLiteral("rbCredito"));
    auto* lt = new QHBoxLayout(rgTipo);
    lt->addWidget(rbDebito);
    lt->addWidget(rbCredito);
    chkVisualizarRecibo = Nomeado(new QCheckBox(QStringLiteral("Visualizar recibo após registrar"), pnlLancamento),
                                  QStringLiteral("chkVisualizarRecibo"));
    chkVisualizarRecibo->setChecked(true);
    lblAjuda = NovoRotulo(pnlLancamento, QString(), QStringLiteral("lblAjuda"));
    // The grid has four columns. The history takes columns 1 and 2 of the first row, and the help
    // text spans all four in the last one.
    auto* ll = new QGridLayout(pnlLancamento);
    ll->setContentsMargins(12, 8, 12, 8);
    ll->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Data"), dtMovimento), 0, 0);
    ll->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Histórico"), edHistorico), 0, 1, 1, 2);
    ll->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Valor"), edValor), 0, 3);
    ll->addWidget(rgTipo, 1, 0, 1, 2);
    ll->addWidget(chkVisualizarRecibo, 1, 2, 1, 2);
    ll->addWidget(lblAjuda, 2, 0, 1, 4);
    ll->setColumnStretch(1, 2);

    pnlAcoes = NovoPainel(direita, QStringLiteral("pnlAcoes"));
    btnLimpar = NovoBotao(pnlAcoes, QStringLiteral("Limpar"), QStringLiteral("btnLimpar"));
    btnSalvar = Nomeado(new QPushButton(QStringLiteral("Registrar movimento"), pnlAcoes), QStringLiteral("btnSalvar"));
    // As the default button it answers Enter within the dialog. The event filter consumes Enter in
    // the history and amount fields, so there the key moves on instead of recording an unfinished
    // entry.
    btnSalvar->setDefault(true);
    auto* la = new QHBoxLayout(pnlAcoes);
    la->setContentsMargins(10, 6, 10, 6);
    la->addWidget(NovoRotulo(pnlAcoes, QStringLiteral("Ctrl+S salvar  |  Ctrl+L limpar  |  Esc fechar"), QStringLiteral("lblAtalhos")), 1);
    la->addWidget(btnLimpar);
    la->addWidget(btnSalvar);

    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(pnlFuncionario);
    ld->addWidget(pnlMovimentos, 1);
    ld->addWidget(pnlLancamento);
    ld->addWidget(pnlAcoes);
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->addWidget(pnlLista);
    corpo->addWidget(direita, 1);
    cabecalho.raiz->addWidget(pnlBody, 1);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Both handlers query the database, so they run inside ProtegerAcao: an exception must not
    // leave a slot and enter Qt's event loop.
    connect(FLista, &ListaPesquisa::Recarregar, this, [this] { ProtegerAcao([this] { CarregarFuncionarios(); }); });
    connect(FLista, &ListaPesquisa::Escolha, this, [this] { ProtegerAcao([this] { SelecionarFuncionario(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, &TFormDebCreFunc::btnSalvarClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TFormDebCreFunc::btnLimparClick);
    // Installed on the application because a key goes first to the focused child, not to the
    // dialog. The filter compares against edHistorico and edValor, so those must exist by now.
    qApp->installEventFilter(this);

    // The entry gets its initial values while no professional is chosen, so this call does not
    // move the focus.
    btnLimparClick();
    // Runs outside ProtegerAcao, unlike the handlers above: an exception here reaches whoever
    // creates the dialog.
    CarregarFuncionarios();
}

// Unhooks the filter while the object is still whole; the base destructors delete the child
// widgets only afterwards.
TFormDebCreFunc::~TFormDebCreFunc() { qApp->removeEventFilter(this); }

const DadosRelatorio& TFormDebCreFunc::Funcionarios() const { return FLista->Dados(); }

// Rebuilds the list from the search text. SqlProfissionais returns the statement and fills the
// parameters it needs, so it must run before Carregar. The choice is then read again, since the
// new rows may not include the professional chosen before.
void TFormDebCreFunc::CarregarFuncionarios()
{
    QVariantMap parametros;
    const QString sql = Vales::SqlProfissionais(edPesquisa->text(), parametros);
    FLista->Carregar(Conexao(), sql, parametros, FCodigoFuncionario);
    SelecionarFuncionario();
}

void TFormDebCreFunc::SelecionarFuncionario()
{
    // MostrarEscolhido writes the code and name to the labels and returns the code, so the labels
    // and FCodigoFuncionario change together.
    FCodigoFuncionario = FLista->MostrarEscolhido(lblCodigo, lblFuncionario);
    AtualizarFuncionario();
}

// Brings the right side into line with FCodigoFuncionario. It is called after a change of choice
// and after a recording, so the balance is read from the database and not adjusted in memory.
void TFormDebCreFunc::AtualizarFuncionario()
{
    const bool escolhido = FCodigoFuncionario > 0;
    pnlLancamento->setEnabled(escolhido);
    // The button sits in pnlAcoes, outside pnlLancamento, so disabling the entry panel does not
    // reach it.
    btnSalvar->setEnabled(escolhido);
    lblAjuda->setText(escolhido ? QStringLiteral("Débito aumenta o saldo devedor; crédito reduz o saldo.")
                                : QStringLiteral("Selecione um funcionário na lista para habilitar o lançamento."));
    // With nobody chosen, the previous professional's balance and movements are wiped and no query
    // runs.
    if (!escolhido) {
        ColorirSaldo(lblSaldo, Dinheiro());
        FModeloMovimentos->Limpar();
        return;
    }
    ColorirSaldo(lblSaldo, Vales::Saldo(Conexao(), FCodigoFuncionario));
    FModeloMovimentos->Carregar(Conexao(), Vales::SqlRecentes(), {{QStringLiteral("CODIGO"), FCodigoFuncionario}});
}

// Returns the entry to today's date, no history, zero amount and debit. The chosen professional
// and the receipt option stay, so several movements can be entered in a row.
void TFormDebCreFunc::btnLimparClick()
{
    dtMovimento->setDate(Relogio::Hoje());
    edHistorico->clear();
    edValor->setText(QStringLiteral("0,00"));
    rbDebito->setChecked(true);
    // Without a professional the entry panel is disabled, so the focus stays where it is.
    if (FCodigoFuncionario > 0)
        edHistorico->setFocus();
}

// Checks the fields in turn, stops at the first refusal with the focus on that field, and records
// only when all have passed.
void TFormDebCreFunc::btnSalvarClick()
{
    const auto falha = [](const QString& texto, QWidget* foco) {
        Dialogos::Aviso(texto);
        foco->setFocus();
    };
    // Needed although the button is disabled without a choice: Ctrl+S calls this method directly
    // from the event filter.
    if (FCodigoFuncionario <= 0)
        return falha(QStringLiteral("Selecione um funcionário."), edPesquisa);
    if (edHistorico->text().trimmed().isEmpty())
        return falha(QStringLiteral("Informe o histórico do movimento."), edHistorico);
    Dinheiro valor;
    // The order matters: LerValor must fill valor before it is compared. "0,00" gets the
    // greater-than-zero message, and the limit is tested only for a positive amount. An empty text
    // means the amount was accepted.
    const QString recusa = !Vales::LerValor(edValor->text(), valor) || valor <= Dinheiro()
        ? QStringLiteral("Informe um valor maior que zero.")
        : !DentroDoLimite(valor) ? MensagemLimiteValor() : QString();
    if (!recusa.isEmpty()) {
        falha(recusa, edValor);
        edValor->selectAll();
        return;
    }
    if (!rbDebito->isChecked() && !rbCredito->isChecked())
        return falha(QStringLiteral("Escolha se o movimento é débito ou crédito."), rbDebito);
    // The fields are copied once, so the database and the receipt get the same values.
    const bool recibo = chkVisualizarRecibo->isChecked();
    const bool debito = rbDebito->isChecked();
    // Trimmed before the cut, so outer blanks do not use up any of the 40 characters, the same
    // number given to the field when it was created.
    const QString historico = edHistorico->text().trimmed().left(40);
    const QDate data = dtMovimento->date();
    const bool gravado = ProtegerAcao(
        [&] {
            const int id = Vales::Registrar(Conexao(), FCodigoFuncionario, data, historico, valor, debito);
            // Refreshed before the receipt opens, so the balance and movements behind it already
            // include this entry.
            AtualizarFuncionario();
            if (recibo) {
                // The receipt and the rows it lends to the report exist only inside this block.
                // The id returned by Registrar becomes its movement number.
                TFormImpRec r;
                r.Configurar(id, FCodigoFuncionario, lblFuncionario->text(), data, historico, valor, debito);
                r.Visualizar(this);
            }
        },
        QStringLiteral("Não foi possível registrar o movimento."));
    // On failure the fields keep what was typed, so the user can correct it or try again.
    if (!gravado)
        return;
    btnLimparClick();
    Dialogos::Informacao(QStringLiteral("Movimento registrado com sucesso."));
    edHistorico->setFocus();
}

// Colours and rounding are applied on showing, after the constructor has created all the panels,
// and again at each later showing.
void TFormDebCreFunc::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CaberNaAreaDeTrabalho(this);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    for (QFrame* p : {pnlListaRodape, pnlAcoes, pnlFiltros, pnlLancamento})
        AplicarEstiloFundo(p, TemaCorFundo);
    // A panel whose object name no longer matches is skipped without an error and merely keeps its
    // old background.
    for (const char* nome : {"pnlFuncionario", "pnlMovimentos"})
        if (auto* p = findChild<QFrame*>(QString::fromLatin1(nome)))
            AplicarEstiloFundo(p, TemaCorFundo);
    ArredondarForm(this, 20, true, 1, CorPreta);
    edPesquisa->setFocus();
}

void TFormDebCreFunc::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    // The list takes a third of the body, held between 320 and 420 pixels: a body of 1000 gives
    // 333, one of 920 gives 320 instead of 306, and one of 1500 gives 420 instead of 500.
    pnlLista->setFixedWidth(qBound(320, pnlBody->width() / 3, 420));
}

// Sees the events of the whole application, so it first narrows them to key presses inside this
// dialog. Returning true consumes the key; otherwise it goes on to its widget.
bool TFormDebCreFunc::eventFilter(QObject* objeto, QEvent* evento)
{
    // While another window is active, such as a message box, its keys pass untouched, so Esc there
    // does not close this form.
    if (evento->type() != QEvent::KeyPress || !isActiveWindow())
        return QDialog::eventFilter(objeto, evento);
    auto* w = qobject_cast<QWidget*>(objeto);
    // isAncestorOf does not cross into other windows, so a popup like the date field's calendar
    // keeps its own keys.
    if (!w || (w != this && !isAncestorOf(w)))
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (ctrl && tecla->key() == Qt::Key_F) {
        edPesquisa->setFocus();
        edPesquisa->selectAll();
        return true;
    }
    if (ctrl && tecla->key() == Qt::Key_S) {
        btnSalvarClick();
        return true;
    }
    if (ctrl && tecla->key() == Qt::Key_L) {
        btnLimparClick();
        return true;
    }
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter leads from the history to the amount, then to the selected type, where the focus
    // stops.
    if (objeto == edHistorico && enter) {
        edValor->setFocus();
        edValor->selectAll();
        return true;
    }
    if (objeto == edValor) {
        if (enter) {
            (rbDebito->isChecked() ? rbDebito : rbCredito)->setFocus();
            return true;
        }
        // Keys such as Backspace and Tab give no printable text and pass on. Ctrl combinations
        // pass too, so pasted text is not filtered here and is judged by LerValor on saving.
        // Typing "5" reaches the field; "a" and "-" are swallowed.
        const QString t = tecla->text();
        // Digits and the separators of an amount as the program shows it
        // ("1.800,00"); nothing else is typed.
        if (!ctrl && !t.isEmpty() && t.at(0).isPrint())
            return !t.at(0).isDigit() && t != QLatin1String(",") && t != QLatin1String(".");
    }
    return QDialog::eventFilter(objeto, evento);
}
