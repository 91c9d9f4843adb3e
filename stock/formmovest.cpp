/*
 * Runs the dialog that records a manual stock movement, from the typed code to the write. A code
 * loaded by CarregarItem fills the item fields, and later steps work from those rather than from
 * the code on screen; ConfigurarEntrada and AtualizarResumo derive the enabled fields and the
 * balance preview from them. FCarregando is the shared guard: while it is set, those two return at
 * once and eventFilter ignores lost focus, so code that fills widgets has to clear it first and
 * call both afterwards. Saving passes through btnSalvarClick, Salvar and Validar, then one of the
 * Registrar functions of stock/movestoque.h.
 */
#include "stock/formmovest.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/base/numeros.h"
#include "core/ui/kit.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "stock/movestoque.h"
#include "stock/telaestoque.h"
#include "registrations/buscas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// MontarTela and LimparItem share the first three texts, so a cleared form reads like a new one.
const QString TextoNenhumProduto = QStringLiteral("Nenhum produto selecionado");
const QString TextoTipoInicial = QStringLiteral("Informe o código ou pressione F2 para pesquisar.");
const QString TextoFornecedorInicial = QStringLiteral("Fornecedor não selecionado");
const QString TextoFornecedorNaoLocalizado = QStringLiteral("Fornecedor não localizado.");

// Balances show three decimals and a thousands separator: 1800.5 reads 1.800,500.
QString Saldo(const Dinheiro& valor) { return valor.Formatar(u"#,##0.000"); }

} // namespace

// Both lookups are static, so replacing one changes it for forms already open too. The click
// handlers skip an empty function.
std::function<bool(QWidget*)> TFormMovEst::BuscaProduto = [](QWidget* pai) { return BuscarProdutoOuComposicao(pai); };
std::function<bool(QWidget*)> TFormMovEst::BuscaFornecedor = [](QWidget* pai) { return BuscarFornecedor(pai); };

// The connection is tested before any widget is built. MontarTela has to come before the rest,
// because the date, the type and LimparItem work on widgets that are null until then. LimparItem
// comes last: it ends in ConfigurarEntrada and AtualizarResumo, which write the title and summary
// that MontarTela leaves empty.
TFormMovEst::TFormMovEst(QWidget* parent) : QDialog(parent)
{
    if (!TLOGON::Instancia() || !TLOGON::Instancia()->Conectado())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormMovEst"));
    setWindowTitle(QStringLiteral("Movimentação de estoque"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(927, 594);
    setMinimumSize(900, 560);
    setMaximumSize(1000, 600);
    MontarTela();
    dtMovimento->setDate(Relogio::Hoje());
    cbTipo->setCurrentIndex(0);
    LimparItem(true);
}

// Builds the widgets, then the tab order, then the signals. The signals come after the widgets
// because filling cbTipo already selects its first entry; a handler connected earlier would run
// before the labels it writes exist.
void TFormMovEst::MontarTela()
{
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(20, 12, 12, 12), QStringLiteral("Movimentação de estoque"),
                            QStringLiteral("Registre entradas e saídas com atualização segura do saldo atual"),
                            pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(16, 12, 16, 12);
    corpo->setSpacing(10);
    cabecalho.raiz->addWidget(pnlBody, 1);

    // The item.
    pnlItem = NovoPainel(pnlBody, QStringLiteral("pnlItem"));
    auto* item = new QGridLayout(pnlItem);
    edCodigo = NovaEdicao(pnlItem, QStringLiteral("edCodigo"), 15);
    btnBuscarProduto = NovoBotao(pnlItem, QStringLiteral("Pesquisar"), QStringLiteral("btnBuscarProduto"), true);
    lblProdutoNome = NovoRotulo(pnlItem, TextoNenhumProduto, QStringLiteral("lblProdutoNome"), {.negrito = true});
    lblTipoItem = NovoRotulo(pnlItem, TextoTipoInicial, QStringLiteral("lblTipoItem"));
    lblEstoqueAtual = NovoRotulo(pnlItem, QStringLiteral("0,000"), QStringLiteral("lblEstoqueAtual"), {.negrito = true, .aumento = 2});
    lblNovoEstoque = NovoRotulo(pnlItem, QStringLiteral("0,000"), QStringLiteral("lblNovoEstoque"), {.negrito = true, .aumento = 2});
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(edCodigo, 1);
    codigo->addWidget(btnBuscarProduto);
    // setLayout makes caixaCodigo the parent of the edit and its button, so the pair counts as one
    // widget and can take a single caption.
    auto* caixaCodigo = new QWidget(pnlItem);
    caixaCodigo->setLayout(codigo);
    codigo->setContentsMargins(0, 0, 0, 0);
    item->addWidget(CampoComLegenda(pnlItem, QStringLiteral("Código do item"), caixaCodigo), 0, 0);
    auto* nomes = new QVBoxLayout;
    nomes->addWidget(lblProdutoNome);
    nomes->addWidget(lblTipoItem);
    item->addLayout(nomes, 0, 1);
    item->addWidget(CampoComLegenda(pnlItem, QStringLiteral("Estoque atual"), lblEstoqueAtual), 0, 2);
    item->addWidget(CampoComLegenda(pnlItem, QStringLiteral("Estoque após"), lblNovoEstoque), 0, 3);
    item->setColumnStretch(1, 1);
    corpo->addWidget(pnlItem);

    // The movement.
    pnlMovimento = NovoPainel(pnlBody, QStringLiteral("pnlMovimento"));
    auto* mov = new QGridLayout(pnlMovimento);
    dtMovimento = Nomeado(new QDateEdit(pnlMovimento), QStringLiteral("dtMovimento"));
    dtMovimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtMovimento->setCalendarPopup(true);
    cbTipo = Nomeado(new QComboBox(pnlMovimento), QStringLiteral("cbTipo"));
    // The order is fixed: Entrada() tests for index 0, while CarregarComposicao and
    // ConfigurarEntrada select index 1 for a kit. A new type inserted before these two would turn
    // entries into exits.
    cbTipo->addItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
    edQuantidade = NovaEdicao(pnlMovimento, QStringLiteral("edQuantidade"), 18);
    CampoNumerico(edQuantidade);
    edQuantidade->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edHistorico = NovaEdicao(pnlMovimento, QStringLiteral("edHistorico"), 50);
    mov->addWidget(CampoComLegenda(pnlMovimento, QStringLiteral("Data da movimentação"), dtMovimento), 0, 0);
    mov->addWidget(CampoComLegenda(pnlMovimento, QStringLiteral("Tipo de movimento"), cbTipo), 0, 1);
    mov->addWidget(CampoComLegenda(pnlMovimento, QStringLiteral("Quantidade"), edQuantidade), 0, 2);
    mov->addWidget(CampoComLegenda(pnlMovimento, QStringLiteral("Histórico / justificativa"), edHistorico), 1, 0, 1, 3);
    corpo->addWidget(pnlMovimento);

    // The entry's data.
    pnlEntrada = NovoPainel(pnlBody, QStringLiteral("pnlEntrada"));
    auto* ent = new QGridLayout(pnlEntrada);
    lblEntradaTitulo = NovoRotulo(pnlEntrada, QString(), QStringLiteral("lblEntradaTitulo"), {.negrito = true});
    edValorVenda = NovaEdicao(pnlEntrada, QStringLiteral("edValorVenda"), 18);
    CampoDinheiro(edValorVenda);
    edValorVenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edFornecedor = NovaEdicao(pnlEntrada, QStringLiteral("edFornecedor"), 9);
    CampoNumerico(edFornecedor);
    btnBuscarFornecedor = NovoBotao(pnlEntrada, QStringLiteral("Pesquisar"), QStringLiteral("btnBuscarFornecedor"), true);
    lblFornecedorNome = NovoRotulo(pnlEntrada, TextoFornecedorInicial, QStringLiteral("lblFornecedorNome"));
    ent->addWidget(lblEntradaTitulo, 0, 0, 1, 4);
    ent->addWidget(CampoComLegenda(pnlEntrada, QStringLiteral("Valor de venda"), edValorVenda), 1, 0);
    ent->addWidget(CampoComLegenda(pnlEntrada, QStringLiteral("Fornecedor"), edFornecedor), 1, 1);
    ent->addWidget(btnBuscarFornecedor, 1, 2, Qt::AlignBottom);
    ent->addWidget(lblFornecedorNome, 1, 3, Qt::AlignBottom);
    ent->setColumnStretch(3, 1);
    corpo->addWidget(pnlEntrada);

    // This panel has no member; showEvent finds it by its object name, so the two names must stay
    // equal.
    auto* pnlResumo = NovoPainel(pnlBody, QStringLiteral("pnlResumo"));
    auto* resumo = new QVBoxLayout(pnlResumo);
    resumo->addWidget(NovaLegenda(pnlResumo, QStringLiteral("Resumo da operação")));
    lblResumo = NovoRotulo(pnlResumo, QString(), QStringLiteral("lblResumo"), {.negrito = true});
    resumo->addWidget(lblResumo);
    lblStatus = NovoRotulo(pnlResumo, QString(), QStringLiteral("lblStatus"));
    resumo->addWidget(lblStatus);
    corpo->addWidget(pnlResumo);
    corpo->addStretch(1);

    // pnlAcoes is null until this call fills it, and the three buttons below need it as their
    // parent.
    QHBoxLayout* acoes = BarraAcoes(this, pnlAcoes, QStringLiteral("F2 pesquisa  |  Ctrl+Enter salva  |  Esc fecha"));
    btnLimpar = NovoBotao(pnlAcoes, QStringLiteral("Limpar"), QStringLiteral("btnLimpar"), true);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    btnSalvar = NovoBotao(pnlAcoes, QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), true);
    // As the default button, Salvar also answers a plain Enter in a field where eventFilter does
    // not take that key, such as edHistorico.
    btnSalvar->setDefault(true);
    acoes->addWidget(btnLimpar);
    acoes->addWidget(btnCancelar);
    acoes->addWidget(btnSalvar);
    cabecalho.raiz->addWidget(pnlAcoes);

    // Each pair starts with the widget that ended the pair before, which makes one chain. A field
    // added in the middle needs both neighbouring pairs changed. The last pair leads from the
    // supplier search straight to Salvar.
    setTabOrder(edCodigo, btnBuscarProduto);
    setTabOrder(btnBuscarProduto, dtMovimento);
    setTabOrder(dtMovimento, cbTipo);
    setTabOrder(cbTipo, edQuantidade);
    setTabOrder(edQuantidade, edHistorico);
    setTabOrder(edHistorico, edValorVenda);
    setTabOrder(edValorVenda, edFornecedor);
    setTabOrder(edFornecedor, btnBuscarFornecedor);
    setTabOrder(btnBuscarFornecedor, btnSalvar);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLimpar, &QPushButton::clicked, this, &TFormMovEst::btnLimparClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TFormMovEst::btnSalvarClick);
    connect(btnBuscarProduto, &QPushButton::clicked, this, &TFormMovEst::btnBuscarProdutoClick);
    connect(btnBuscarFornecedor, &QPushButton::clicked, this, &TFormMovEst::btnBuscarFornecedorClick);
    // Entry fields first, then the summary: changing the type changes both which fields apply and
    // the sign of the movement in the preview.
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
        ConfigurarEntrada();
        AtualizarResumo();
    });
    // textChanged also fires when the code itself clears the field, which is why LimparItem sets
    // FCarregando before clearing.
    connect(edQuantidade, &QLineEdit::textChanged, this, [this] { AtualizarResumo(); });
    ForcarMaiusculas(edCodigo);
    ForcarMaiusculas(edHistorico);
    // Only these four fields pass their events through eventFilter. Keys from other widgets arrive
    // in keyPressEvent if the widget leaves them unhandled.
    for (QWidget* w : std::initializer_list<QWidget*>{edCodigo, edFornecedor, edQuantidade, edValorVenda})
        w->installEventFilter(this);
}

// Runs at each showing, so a form shown again starts with the cursor in the code field.
void TFormMovEst::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    MostrarTelaEstoque(this, pnlHeader, pnlBody, {pnlAcoes, pnlItem, pnlMovimento, pnlEntrada, findChild<QFrame*>(QStringLiteral("pnlResumo"))});
    edCodigo->setFocus();
}

void TFormMovEst::Status(const QString& texto, bool erro) { MostrarStatus(lblStatus, texto, erro); }

bool TFormMovEst::Entrada() const { return cbTipo->currentIndex() == 0; }

// Gets the keys the focused widget did not use, and F2 and Esc handed over by eventFilter. What is
// not handled here, plain Enter included, goes on to QDialog, which clicks the default button.
void TFormMovEst::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_F2) {
        btnBuscarProdutoClick();
        return;
    }
    if (ctrl && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        btnSalvarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Returning true ends the event here, so neither the field nor the dialog sees it; whatever falls
// through reaches the base class. Key presses are handled first, then lost focus, which loads or
// checks what was typed when the user leaves without pressing Enter.
bool TFormMovEst::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        const bool ctrl = tecla->modifiers() & Qt::ControlModifier;
        // This test has to precede the plain Enter cases: enter is true with or without Ctrl, so
        // Ctrl+Enter in edCodigo would otherwise load the item instead of saving.
        if (enter && ctrl) {
            btnSalvarClick();
            return true;
        }
        // The dialog's handler is called directly and the event stopped; passed on as well, an F2
        // the edit does not use would climb to the dialog and open the search twice.
        if (tecla->key() == Qt::Key_F2 || tecla->key() == Qt::Key_Escape) {
            keyPressEvent(tecla);
            return true;
        }
        if (objeto == edCodigo && enter) {
            // The load moves focus on only when it succeeds. That move makes edCodigo lose focus,
            // and the comparison in the focus branch below then finds the item already loaded and
            // does not read it again.
            ProtegerAcao([this] {
                if (CarregarItem(edCodigo->text()))
                    edHistorico->setFocus();
            });
            return true;
        }
        if (objeto == edFornecedor && enter) {
            if (ValidarFornecedor())
                btnSalvar->setFocus();
            return true;
        }
        // Keys without text, such as the arrows, and Ctrl combinations such as Ctrl+V skip this
        // check. Pasted text is therefore not filtered here; LerNumeroMovimento judges it when it
        // is read.
        if ((objeto == edQuantidade || objeto == edValorVenda) && !tecla->text().isEmpty() && !ctrl) {
            // Digits and the separators of a number as the program shows
            // it ("1.800,00").
            const QChar c = tecla->text().at(0);
            // Control characters are not printable, so Enter, Tab and Delete pass, while a letter
            // or a minus sign is swallowed.
            if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.') && c != QChar(8) && c.isPrint())
                return true;
        }
    } else if (evento->type() == QEvent::FocusOut && !FCarregando) {
        if (objeto == edCodigo) {
            const QString texto = edCodigo->text().trimmed();
            // FCodigoItem holds a kit's code without the asterisk the field shows. It is put back
            // for the comparison, so the loaded kit K12 matches "*K12" and leaving the field does
            // not reload it. Case is ignored.
            const QString carregado = FKit ? QStringLiteral("*") + FCodigoItem : FCodigoItem;
            if (!texto.isEmpty() && !(FItemCarregado && texto.compare(carregado, Qt::CaseInsensitive) == 0))
                ProtegerAcao([this] { CarregarItem(edCodigo->text()); });
        } else if (objeto == edFornecedor && edFornecedor->isEnabled() && !edFornecedor->text().trimmed().isEmpty()) {
            // On leaving the field an unknown supplier brings a message and the focus back; on
            // Enter it only sets the status line. The isEnabled test above keeps this from
            // happening for an exit, where the supplier does not apply.
            if (!ValidarFornecedor()) {
                Dialogos::Aviso(TextoFornecedorNaoLocalizado);
                edFornecedor->setFocus();
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Tells a kit from a product by the leading asterisk: " *k12 " becomes "*K12" and loads
// composition K12, while "k12" loads product K12. An empty code just clears the item and keeps the
// history. Errors from either load end here as a message and false, so callers only need the
// result.
bool TFormMovEst::CarregarItem(const QString& texto)
{
    const QString codigo = texto.trimmed().toUpper();
    if (codigo.isEmpty()) {
        LimparItem(false);
        return false;
    }
    Status(QStringLiteral("Consultando o item..."));
    try {
        if (codigo.startsWith(QLatin1Char('*')))
            CarregarComposicao(codigo.mid(1).trimmed());
        else
            CarregarProduto(codigo);
    } catch (const std::exception& e) {
        // Clearing also empties the code field, so the refused code is written back for the user
        // to correct. Setting the guard false afterwards matters as well: a load that failed
        // halfway, for example in the supplier lookup, has left it set.
        FCarregando = true;
        LimparItem(false);
        edCodigo->setText(codigo);
        FCarregando = false;
        Status(MensagemDe(e), true);
        Dialogos::Aviso(MensagemDe(e));
        edCodigo->setFocus();
        return false;
    }
    Status(QStringLiteral("Item carregado. Informe os dados da movimentação."));
    return true;
}

// Throws before touching the form when the code is unknown. FCarregando has to be false again
// before the last two calls, which would otherwise return without doing anything; AtualizarResumo
// is what fills lblNovoEstoque.
void TFormMovEst::CarregarProduto(const QString& codigo)
{
    const std::optional<ProdutoMovimento> p = LerProdutoMovimento(Conexao(), codigo);
    if (!p)
        throw ErroSistema(QStringLiteral("Produto ou serviço não localizado."));
    FCarregando = true;
    FProdutoID = p->id;
    FCodigoItem = p->codigo;
    FEstoqueAtual = p->estoque;
    FItemCarregado = true;
    FKit = false;
    // A kit loaded before has locked the type. Unlocking it does not change the choice, so it
    // still stands at exit after a kit.
    cbTipo->setEnabled(true);
    edCodigo->setText(p->codigo);
    lblProdutoNome->setText(p->nome);
    lblTipoItem->setText(QStringLiteral("Produto individual"));
    lblEstoqueAtual->setText(Saldo(p->estoque));
    edValorVenda->setText(p->valor.Formatar(u"0.00"));
    edFornecedor->setText(p->fornecedor);
    if (!p->fornecedor.isEmpty()) {
        const std::optional<QString> nome = NomeFornecedorMovimento(Conexao(), p->fornecedor.toInt());
        lblFornecedorNome->setText(nome ? *nome : QStringLiteral("Fornecedor não localizado"));
    } else {
        lblFornecedorNome->setText(TextoFornecedorInicial);
    }
    FCarregando = false;
    ConfigurarEntrada();
    AtualizarResumo();
}

// A kit has no balance of its own: the id and balance are zeroed and both balance labels show
// "--", which AtualizarResumo leaves alone for kits. The components are read here only to refuse
// an empty kit and to count them; RegistrarSaidaComposicao reads them again when saving.
void TFormMovEst::CarregarComposicao(const QString& codigo)
{
    const std::optional<ComposicaoMovimento> k = LerComposicaoMovimento(Conexao(), codigo);
    if (!k)
        throw ErroSistema(QStringLiteral("Kit não localizado."));
    const QList<ComponenteMovimento> componentes = LerComponentesMovimento(Conexao(), codigo);
    if (componentes.isEmpty())
        throw ErroSistema(QStringLiteral("O kit informado não possui componentes."));
    FCarregando = true;
    FProdutoID = 0;
    FCodigoItem = k->codigo;
    FEstoqueAtual = Dinheiro();
    FItemCarregado = true;
    FKit = true;
    // The asterisk is shown so that loading the field's text again takes the composition path.
    // FCodigoItem stays without it, as the queries expect.
    edCodigo->setText(QStringLiteral("*") + k->codigo);
    lblProdutoNome->setText(k->nome);
    lblTipoItem->setText(QStringLiteral("%1 componentes; a saída será registrada em cada produto.").arg(componentes.size()));
    lblEstoqueAtual->setText(QStringLiteral("--"));
    lblNovoEstoque->setText(QStringLiteral("--"));
    edValorVenda->clear();
    edFornecedor->clear();
    lblFornecedorNome->setText(QStringLiteral("Não se aplica a kits"));
    cbTipo->setCurrentIndex(1);
    cbTipo->setEnabled(false);
    FCarregando = false;
    ConfigurarEntrada();
    AtualizarResumo();
}

// Forgets the item and empties its fields, but leaves the date and the chosen type. The guard's
// earlier value is saved and restored, so a caller that has set it, as CarregarItem does, stays
// covered after this returns.
void TFormMovEst::LimparItem(bool limparHistorico)
{
    const bool carregando = FCarregando;
    FCarregando = true;
    FProdutoID = 0;
    FCodigoItem.clear();
    FEstoqueAtual = Dinheiro();
    FItemCarregado = false;
    FKit = false;
    edCodigo->clear();
    edQuantidade->clear();
    edValorVenda->clear();
    edFornecedor->clear();
    if (limparHistorico)
        edHistorico->clear();
    lblProdutoNome->setText(TextoNenhumProduto);
    lblTipoItem->setText(TextoTipoInicial);
    lblEstoqueAtual->setText(QStringLiteral("0,000"));
    lblNovoEstoque->setText(QStringLiteral("0,000"));
    lblFornecedorNome->setText(TextoFornecedorInicial);
    cbTipo->setEnabled(true);
    FCarregando = carregando;
    ConfigurarEntrada();
    AtualizarResumo();
}

// Enables the supplementary fields only for a loaded product with an entry chosen, and words the
// title to match. For a kit it first forces the exit, with the guard set so that the combo's
// handler does nothing during the change.
void TFormMovEst::ConfigurarEntrada()
{
    if (FCarregando)
        return;
    if (FKit) {
        FCarregando = true;
        cbTipo->setCurrentIndex(1);
        FCarregando = false;
        cbTipo->setEnabled(false);
    }
    const bool entradaProduto = FItemCarregado && !FKit && Entrada();
    for (QWidget* w : std::initializer_list<QWidget*>{pnlEntrada, edValorVenda, edFornecedor, btnBuscarFornecedor})
        w->setEnabled(entradaProduto);
    if (FKit)
        lblEntradaTitulo->setText(QStringLiteral("Kits realizam somente saída dos componentes"));
    else if (Entrada())
        lblEntradaTitulo->setText(QStringLiteral("Dados complementares da entrada"));
    else
        lblEntradaTitulo->setText(QStringLiteral("Dados de entrada não se aplicam a uma saída"));
}

// Rewrites the summary from the item, the type and the typed quantity. With a balance of 10 and an
// exit of 2,5 the new balance reads 7,500. An exit of 12 is previewed as below zero; Validar is
// what refuses it.
void TFormMovEst::AtualizarResumo()
{
    if (FCarregando)
        return;
    if (!FItemCarregado) {
        lblResumo->setText(QStringLiteral("Selecione um produto ou kit para continuar."));
        return;
    }
    if (FKit) {
        lblResumo->setText(QStringLiteral("Saída do kit ") + FCodigoItem
                           + QStringLiteral(": cada componente terá seu estoque atualizado."));
        return;
    }
    Dinheiro quantidade;
    // An empty or half-typed quantity counts as zero, so the preview shows the current balance
    // instead of an error at each key.
    if (!LerNumeroMovimento(edQuantidade->text(), quantidade))
        quantidade = Dinheiro();
    const QString movimento = (Entrada() ? QStringLiteral("Entrada") : QStringLiteral("Saída")) + QStringLiteral(": ")
        + quantidade.FormatarQuantidade() + QStringLiteral("  |  Estoque após: ");
    // The preview follows each key: a balance it cannot hold is told here,
    // and refused when the movement is saved.
    QString motivo;
    const std::optional<Dinheiro> apos = EstoqueApos(quantidade, &motivo);
    if (!apos) {
        lblNovoEstoque->setText(QStringLiteral("-"));
        lblResumo->setText(movimento + motivo);
        return;
    }
    lblNovoEstoque->setText(Saldo(*apos));
    lblResumo->setText(movimento + Saldo(*apos));
}

// Relies on the Dinheiro operators throwing ErroSistema when a result is out of range, and turns
// that into an empty result, so the preview and Validar can each show the reason in their own way.
std::optional<Dinheiro> TFormMovEst::EstoqueApos(const Dinheiro& quantidade, QString* motivo) const
{
    try {
        return Entrada() ? FEstoqueAtual + quantidade : FEstoqueAtual - quantidade;
    } catch (const ErroSistema& e) {
        // Beyond what a balance holds (the table's column holds no more).
        if (motivo)
            *motivo = e.Mensagem();
        return std::nullopt;
    }
}

// Text that is not a whole number above zero is refused without a query. A failed query counts as
// no supplier, because eventFilter calls this directly and exceptions must not pass through Qt's
// event delivery.
bool TFormMovEst::ValidarFornecedor()
{
    bool ok = false;
    const int codigo = edFornecedor->text().trimmed().toInt(&ok);
    std::optional<QString> nome;
    if (ok && codigo > 0) {
        try {
            nome = NomeFornecedorMovimento(Conexao(), codigo);
        } catch (const std::exception&) {
            nome.reset();
        }
    }
    if (!nome) {
        lblFornecedorNome->setText(QStringLiteral("Fornecedor não localizado"));
        Status(TextoFornecedorNaoLocalizado, true);
        return false;
    }
    lblFornecedorNome->setText(*nome);
    return true;
}

// The choice comes back through ItemSelecionado, not the return value. It is cleared first so that
// closing the lookup without choosing cannot pick up an earlier item; "0" counts as no choice too.
// A chosen kit has to carry its asterisk to load as one.
void TFormMovEst::btnBuscarProdutoClick()
{
    ItemSelecionado.clear();
    if (BuscaProduto)
        BuscaProduto(this);
    const QString escolhido = ItemSelecionado.trimmed();
    if (escolhido.isEmpty() || escolhido == QLatin1String("0"))
        return;
    edCodigo->setText(escolhido);
    ProtegerAcao([this] { CarregarItem(edCodigo->text()); });
}

void TFormMovEst::btnBuscarFornecedorClick()
{
    CodigoSelecionado.clear();
    if (BuscaFornecedor)
        BuscaFornecedor(this);
    const QString escolhido = CodigoSelecionado.trimmed();
    if (escolhido.isEmpty())
        return;
    edFornecedor->setText(escolhido);
    if (!ValidarFornecedor())
        Dialogos::Aviso(TextoFornecedorNaoLocalizado);
}

void TFormMovEst::btnLimparClick()
{
    LimparItem(true);
    Status(QStringLiteral("Campos limpos."));
    edCodigo->setFocus();
}

// Stops at the first failure, with a message and the focus on the field at fault. On success
// quantidade is set; valorVenda and fornecedor are set only for a product's entry and otherwise
// keep the caller's zeros.
bool TFormMovEst::Validar(Dinheiro& quantidade, Dinheiro& valorVenda, int& fornecedor)
{
    const auto falha = [](const QString& texto, QWidget* campo) {
        Dialogos::Aviso(texto);
        campo->setFocus();
        return false;
    };
    if (!FItemCarregado)
        return falha(QStringLiteral("Selecione um produto ou kit."), edCodigo);
    if (edHistorico->text().trimmed().isEmpty())
        return falha(QStringLiteral("Informe o histórico da movimentação."), edHistorico);
    if (!LerNumeroMovimento(edQuantidade->text(), quantidade) || quantidade <= Dinheiro())
        return falha(QStringLiteral("Informe uma quantidade maior que zero."), edQuantidade);
    if (!DentroDoLimite(quantidade))
        return falha(MensagemLimiteValor(), edQuantidade);
    QString foraDoLimite;
    // An entry can pass the limit for a single quantity and still push the balance out of range,
    // so the sum is tested as well. Kits skip the balance tests, since each component is checked
    // when it is written.
    if (!FKit && !EstoqueApos(quantidade, &foraDoLimite))
        return falha(foraDoLimite, edQuantidade);
    // Quantities hold four decimals: "greater than the balance" is exact.
    if (!FKit && !Entrada() && quantidade > FEstoqueAtual)
        return falha(QStringLiteral("A quantidade de saída é maior que o estoque atual."), edQuantidade);
    if (!FKit && Entrada()) {
        // Zero is accepted as a sale price; only unreadable or negative values are refused.
        if (!LerNumeroMovimento(edValorVenda->text(), valorVenda) || valorVenda.Negativo())
            return falha(QStringLiteral("Informe um valor de venda válido."), edValorVenda);
        if (!DentroDoLimite(valorVenda))
            return falha(MensagemLimiteValor(), edValorVenda);
        bool ok = false;
        fornecedor = edFornecedor->text().trimmed().toInt(&ok);
        bool existe = false;
        // The supplier is looked up again because the name on screen may belong to a number that
        // has since been edited.
        if (ok && fornecedor > 0)
            existe = NomeFornecedorMovimento(Conexao(), fornecedor).has_value();
        if (!existe)
            return falha(QStringLiteral("Informe um fornecedor válido para a entrada."), edFornecedor);
    }
    return true;
}

void TFormMovEst::btnSalvarClick()
{
    // Ctrl+Enter calls this slot directly, so a disabled button alone would not stop a second save
    // while one is running.
    if (!btnSalvar->isEnabled())
        return;
    ProtegerAcao([this] { Salvar(); });
}

void TFormMovEst::Salvar()
{
    Dinheiro quantidade;
    Dinheiro valorVenda;
    int fornecedor = 0;
    if (!Validar(quantidade, valorVenda, fornecedor))
        return;
    btnSalvar->setEnabled(false);
    // The destructor enables the button again on each way out, including the early return after an
    // error. Being declared outside the try block, it keeps the button off while the messages are
    // open.
    struct Restaurar {
        QPushButton* botao;
        ~Restaurar() { botao->setEnabled(true); }
    } restaurar{btnSalvar};
    try {
        // Lives only inside the try block, so it is gone before the error or success message
        // appears.
        CursorEspera espera;
        const QDate data = dtMovimento->date();
        const QString historico = edHistorico->text().trimmed();
        if (FKit) {
            RegistrarSaidaComposicao(Conexao(), FCodigoItem, data, historico, quantidade);
        } else {
            // Only the id and code are filled, which is all the Registrar functions read from the
            // product.
            ProdutoMovimento p;
            p.id = FProdutoID;
            p.codigo = FCodigoItem;
            if (Entrada())
                RegistrarEntradaProduto(Conexao(), p, data, historico, quantidade, valorVenda, fornecedor);
            else
                RegistrarSaidaProduto(Conexao(), p, data, historico, quantidade);
        }
    } catch (const std::exception& e) {
        // Nothing is cleared on failure: the item and the typed values stay for another attempt.
        Status(QStringLiteral("Não foi possível salvar a movimentação."), true);
        Dialogos::Erro(QStringLiteral("Não foi possível salvar a movimentação.\n\n") + MensagemDe(e));
        return;
    }
    Status(QStringLiteral("Movimentação registrada com sucesso."));
    Dialogos::Informacao(QStringLiteral("Movimentação de estoque registrada com sucesso."));
    // The item goes; the date, the type and the history stay.
    const int tipo = cbTipo->currentIndex();
    LimparItem(false);
    // The type is set with the guard on, and the two refreshes then run once, explicitly.
    FCarregando = true;
    cbTipo->setCurrentIndex(tipo);
    FCarregando = false;
    ConfigurarEntrada();
    AtualizarResumo();
    edCodigo->setFocus();
}
