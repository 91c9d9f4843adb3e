/*
 * Drives the payment of one ticket from loading to receipt. The constructor builds the widgets,
 * fills the payment forms and then reads the ticket, in that order, because the reading ends in
 * AtualizarTotais, which uses all of them. While the user types, the event filter turns Enter and
 * loss of focus into lookups and recalculation of the totals. PostarVenda gathers the boxes into
 * one sale and ends in Concluir, in a refusal that leaves the screen open, or in an unknown
 * outcome held in FIncerta. While FIncerta is set, the pay and return buttons both go through
 * ConferirVenda first, so the ticket is not posted twice.
 */
#include "counter/formfeccom.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "counter/cupom42.h"
#include "counter/formsetcom.h"
#include "counter/postagem.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString CorFalta = QStringLiteral("#800000");
const QString CorTroco = QStringLiteral("#008000");
const QString TituloFalha = QStringLiteral("Nao foi possivel fechar a comanda.");
const QString TituloFalhaCupom = QStringLiteral("A venda foi concluida, mas nao foi possivel emitir o cupom.");

// Amounts pass through here on their way to a label or box, so what NormalizarValor writes back
// has the same two decimals as the totals.
QString Formatado(const Dinheiro& valor) { return valor.Formatar(u"0.00"); }

// Qt reports the main Enter key and the keypad one as different keys; both must move through the
// form alike.
bool EhEnter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

} // namespace

// Throws instead of leaving a half-loaded screen, so a caller has to expect a failure from
// construction itself. The fee gets "0,00" with the other boxes and is then replaced by the
// default rate. PreencherFormas already triggers AtualizarTotais through the combo signals, at a
// moment when FTotal is still zero; the final figures come from CarregarAtendimento.
TFormFecCom::TFormFecCom(QWidget* parent) : QDialog(parent)
{
    // 1. The queries need the program's connection.
    if (!TLOGON::Instancia() || !TLOGON::Instancia()->Conectado())
        throw ErroSistema(QStringLiteral("Conexao principal nao inicializada."));
    setObjectName(QStringLiteral("TFormFecCom"));
    setWindowTitle(QStringLiteral("Fechar pagamento"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(900, 560);

    // 2. Layout.
    MontarTela();
    AjustarLayout();

    // 3. Defaults.
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6})
        e->setText(QStringLiteral("0,00"));
    MaskEdit2->setText(FormatarData(Relogio::Hoje(), true));
    Edit6->setText(TaxaAdministrativaPadrao());
    NormalizarValor(Edit6);

    // 4. Payment forms.
    PreencherFormas();

    // 5. The ticket.
    CarregarAtendimento();
}

// Defined here and not in the header, where VendaIncerta is only declared: unique_ptr needs the
// complete type to delete what FIncerta holds.
TFormFecCom::~TFormFecCom() = default;

// Creation is tried apart from the modal run, so a ticket that cannot be loaded gives an error
// message and false without a window appearing. The answer comes from the sale number and not from
// the dialog's result code, and is read while the screen still exists.
bool TFormFecCom::Executar(QWidget* parent, const QString& titulo)
{
    std::unique_ptr<TFormFecCom> tela;
    try {
        tela = std::make_unique<TFormFecCom>(parent ? parent : QApplication::activeWindow());
    } catch (const std::exception& e) {
        Dialogos::Erro(MensagemDe(e));
        return false;
    }
    // Must follow the construction, which has already written "Comanda" and the ticket number into
    // the same label.
    if (!titulo.isEmpty())
        tela->Label24->setText(titulo);
    Dialogos::Executar(*tela);
    return tela->VendaConcluida();
}

// Creates the widgets first and connects them last, since the slots and the filter touch boxes and
// labels from several parts of the layout. Texts that depend on the ticket stay empty until
// CarregarAtendimento.
void TFormFecCom::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this,
        {.margens = QMargins(20, 12, 20, 12),
         .aumentoTitulo = 6,
         .nomePainel = QStringLiteral("Panel4"),
         .nomeTitulo = QStringLiteral("Label24"),
         .nomeSubtitulo = QStringLiteral("Label25")},
        QString(), QStringLiteral("Revise o cliente, informe as formas de pagamento e finalize a comanda"), Panel4, Label24,
        Label25);
    QVBoxLayout* raiz = cabecalho.raiz;

    Panel2 = NovoPainel(this, QStringLiteral("Panel2"));
    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(14, 14, 14, 14);
    raiz->addWidget(Panel2, 1);

    Panel1 = NovoPainel(Panel2, QStringLiteral("Panel1"));
    corpo->addWidget(Panel1, 1);
    auto* conteudo = new QHBoxLayout(Panel1);
    conteudo->setContentsMargins(16, 14, 16, 14);
    conteudo->setSpacing(18);

    // Left: client, date, fee and the payment rows.
    auto* esquerda = new QVBoxLayout;
    auto* dados = new QGridLayout;
    dados->addWidget(NovoRotulo(Panel1, QStringLiteral("Cliente"), QString(), {.negrito = true}), 0, 0);
    Edit12 = NovaEdicao(Panel1, QStringLiteral("Edit12"));
    CampoNumerico(Edit12);
    Edit12->setMaximumWidth(110);
    SpeedButton1 = Nomeado(new QToolButton(Panel1), QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    // Without focus of its own, a click on the button leaves the cursor in Edit12, so the lookup
    // runs from the click and not also from a focus loss.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label34 = NovoRotulo(Panel1, QString(), QStringLiteral("Label34"), {.negrito = true, .aumento = 1});
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(Edit12);
    cliente->addWidget(SpeedButton1);
    cliente->addWidget(Label34, 1);
    dados->addLayout(cliente, 1, 0, 1, 3);

    dados->addWidget(NovoRotulo(Panel1, QStringLiteral("Vencimento")), 2, 0);
    dados->addWidget(NovoRotulo(Panel1, QStringLiteral("Taxa administrativa")), 2, 1);
    MaskEdit2 = NovaEdicao(Panel1, QStringLiteral("MaskEdit2"));
    CampoDataMascara(MaskEdit2, QStringLiteral("00/00/99;_"));
    MaskEdit2->setMaximumWidth(110);
    Edit6 = NovaEdicao(Panel1, QStringLiteral("Edit6"));
    Edit6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit6->setMaximumWidth(90);
    auto* taxa = new QHBoxLayout;
    taxa->addWidget(Edit6);
    taxa->addWidget(NovoRotulo(Panel1, QStringLiteral("%")));
    taxa->addStretch(1);
    dados->addWidget(MaskEdit2, 3, 0);
    dados->addLayout(taxa, 3, 1);
    dados->setColumnStretch(2, 1);
    esquerda->addLayout(dados);

    auto* formas = Nomeado(new QGroupBox(QStringLiteral("Formas de pagamento"), Panel1), QStringLiteral("GroupBox1"));
    auto* grade = new QGridLayout(formas);
    ComboBox1 = Nomeado(new QComboBox(formas), QStringLiteral("ComboBox1"));
    ComboBox2 = Nomeado(new QComboBox(formas), QStringLiteral("ComboBox2"));
    ComboBox3 = Nomeado(new QComboBox(formas), QStringLiteral("ComboBox3"));
    Edit3 = NovaEdicao(formas, QStringLiteral("Edit3"));
    Edit4 = NovaEdicao(formas, QStringLiteral("Edit4"));
    Edit5 = NovaEdicao(formas, QStringLiteral("Edit5"));
    // Row i pairs listas[i] with valores[i]. RecusaDoTroco and PostarVenda repeat the same order,
    // so a change of the rows has to be made in all three places.
    QComboBox* listas[] = {ComboBox1, ComboBox2, ComboBox3};
    QLineEdit* valores[] = {Edit3, Edit4, Edit5};
    for (int i = 0; i < 3; ++i) {
        listas[i]->setMinimumWidth(220);
        valores[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valores[i]->setMaximumWidth(140);
        grade->addWidget(listas[i], i, 0);
        grade->addWidget(valores[i], i, 1);
    }
    grade->setColumnStretch(0, 1);
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6})
        CampoDinheiro(e);
    esquerda->addWidget(formas);
    esquerda->addStretch(1);
    conteudo->addLayout(esquerda, 3);

    // Right: the totals and the buttons.
    auto* direita = new QVBoxLayout;
    auto* totais = new QGridLayout;
    Label5 = NovoRotulo(Panel1, QString(), QStringLiteral("Label5"), {.negrito = true, .aumento = 4});
    Label36 = NovoRotulo(Panel1, QString(), QStringLiteral("Label36"), {.aumento = 2});
    Label7 = NovoRotulo(Panel1, QStringLiteral("Troco"), QStringLiteral("Label7"), {.negrito = true, .aumento = 2});
    Label8 = NovoRotulo(Panel1, QString(), QStringLiteral("Label8"), {.negrito = true, .aumento = 2});
    Label15 = NovoRotulo(Panel1, QString(), QStringLiteral("Label15"), {.negrito = true, .aumento = 4});
    // The row counter moves on only with the value label (linha++), so a caption and its value
    // share a row.
    int linha = 0;
    totais->addWidget(NovoRotulo(Panel1, QStringLiteral("Total da conta")), linha, 0);
    totais->addWidget(Label5, linha++, 1);
    totais->addWidget(NovoRotulo(Panel1, QStringLiteral("Informado")), linha, 0);
    totais->addWidget(Label36, linha++, 1);
    totais->addWidget(Label7, linha, 0);
    totais->addWidget(Label8, linha++, 1);
    totais->addWidget(NovoRotulo(Panel1, QStringLiteral("Total a receber")), linha, 0);
    totais->addWidget(Label15, linha++, 1);
    for (QLabel* l : {Label5, Label36, Label8, Label15})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTrocoRecusado = NovoRotulo(Panel1, QString(), QStringLiteral("lblTrocoRecusado"), {.negrito = true});
    lblTrocoRecusado->setWordWrap(true);
    lblTrocoRecusado->setStyleSheet(QStringLiteral("color: %1;").arg(CorFalta));
    lblTrocoRecusado->hide();
    totais->addWidget(lblTrocoRecusado, linha++, 0, 1, 2);
    direita->addLayout(totais);
    direita->addStretch(1);
    BitBtn1 = Nomeado(new QPushButton(Panel1), QStringLiteral("BitBtn1"));
    BitBtn2 = Nomeado(new QPushButton(Panel1), QStringLiteral("BitBtn2"));
    BitBtn10 = Nomeado(new QPushButton(Panel1), QStringLiteral("BitBtn10"));
    // Enter that no widget consumes presses this button, which is why the event filter swallows
    // the Enter it handles. Turning off autoDefault on the other two keeps them from taking over
    // as default when they receive focus.
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumHeight(40);
    for (QPushButton* b : {BitBtn2, BitBtn10})
        b->setAutoDefault(false);
    direita->addWidget(BitBtn10);
    direita->addWidget(BitBtn2);
    direita->addWidget(BitBtn1);
    conteudo->addLayout(direita, 2);

    // The order follows the payment rows, form and then amount, down to the button that posts.
    // SpeedButton1 is left out because it takes no focus.
    setTabOrder(Edit12, MaskEdit2);
    setTabOrder(MaskEdit2, Edit6);
    setTabOrder(Edit6, ComboBox1);
    setTabOrder(ComboBox1, Edit3);
    setTabOrder(Edit3, ComboBox2);
    setTabOrder(ComboBox2, Edit4);
    setTabOrder(Edit4, ComboBox3);
    setTabOrder(ComboBox3, Edit5);
    setTabOrder(Edit5, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn10);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormFecCom::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormFecCom::BitBtn2Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TFormFecCom::BitBtn10Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormFecCom::SpeedButton1Click);
    // Another form in a row may change what the rows can give as change.
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { AtualizarTotais(); });
    // Only these fields are watched; TratarEnter and the focus cases in eventFilter compare
    // against them by pointer, so a new field needs both this list and a branch there.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit12, MaskEdit2, Edit6, ComboBox1, ComboBox2, ComboBox3, Edit3,
                                                      Edit4, Edit5})
        w->installEventFilter(this);
}

// Runs in the constructor and again at each show, when the screen the window is on may be another
// one.
void TFormFecCom::AjustarLayout()
{
    AplicarEstiloFundo(Panel1, TemaCorFundo);
    AplicarEstiloFundo(Panel2, TemaCorBorda);
    AplicarEstiloFundo(Panel4, TemaCorTitulo);
    // The size can only shrink: 900 x 560 stays as it is under the 1000 x 600 limit, and on a
    // screen with 800 x 500 available it becomes 800 x 500.
    int largura = qMin(width(), 1000);
    int altura = qMin(height(), 600);
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        largura = qMin(largura, area.width());
        altura = qMin(altura, area.height());
        resize(largura, altura);
        CentrarEm(this, area);
    } else {
        resize(largura, altura);
    }
    ArredondarForm(this, 20, true, 1, CorPreta);
    BitBtn1->setText(QStringLiteral("Fechar pagamento"));
    BitBtn2->setText(QStringLiteral("Retornar"));
    BitBtn10->setText(QStringLiteral("Promissoria"));
}

// Focus goes to the first amount, which already holds the whole total, so a bill paid in one form
// needs no typing.
void TFormFecCom::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    AjustarLayout();
    Edit3->setFocus();
}

// Also called from the event filter when the first list is found empty on receiving focus. Each
// list is cleared before filling, so a repeated call does not duplicate entries.
void TFormFecCom::PreencherFormas()
{
    const QStringList formas = FormasPagamentoVenda();
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) {
        c->clear();
        c->addItems(formas);
    }
    const int n = formas.size();
    // Each row starts on a different form as far as there are enough: three or more forms select
    // 0, 1, 2; two select 0, 1, 0; one selects 0 in all rows. With no forms the lists stay without
    // a selection.
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(n >= 2 ? 1 : 0);
    ComboBox3->setCurrentIndex(n >= 3 ? 2 : 0);
}

// Fills the screen from the ticket. A text that is not a whole number counts as ticket 0 and is
// refused together with negative ones, before any read.
void TFormFecCom::CarregarAtendimento()
{
    bool ok = false;
    FMesa = CodigoSelecionado.trimmed().toInt(&ok);
    if (!ok)
        FMesa = 0;
    if (FMesa <= 0)
        throw ErroSistema(MensagemComandaInvalida);
    const AtendimentoPagamento a = CarregarAtendimentoPagamento(FMesa);
    FCliente = a.cliente;
    FVendedor = a.vendedor;
    FTotal = a.total;
    Label24->setText(QStringLiteral("Comanda %1").arg(FMesa));
    MostrarTotal();
    // The first row proposes the full amount and the others zero, so the screen opens with nothing
    // missing and no change.
    Edit3->setText(Formatado(FTotal));
    Edit4->setText(QStringLiteral("0,00"));
    Edit5->setText(QStringLiteral("0,00"));
    Edit12->setText(QString::number(FCliente));
    // Reads the code back from Edit12, so the box has to be filled before this call.
    BuscarCliente();
    AtualizarTotais();
}

void TFormFecCom::MostrarTotal()
{
    Label5->setText(Formatado(FTotal));
    Label15->setText(Formatado(FTotal));
}

// Refreshes only the total and leaves the typed payments alone. If the ticket rose from 50 to 62
// while the first row says 50, the screen now shows 12 missing. If the ticket cannot be read, the
// old total stays.
void TFormFecCom::RecarregarTotal()
{
    try {
        FTotal = CarregarAtendimentoPagamento(FMesa).total;
    } catch (const std::exception&) {
        return; // the ticket is gone: the posting already said why
    }
    MostrarTotal();
    AtualizarTotais();
}

// An empty, non-numeric, zero or negative code ends here without a message and leaves the client
// chosen before in force. Writing the number back drops spaces and leading zeros, so "007" becomes
// "7".
void TFormFecCom::BuscarCliente()
{
    bool ok = false;
    const int codigo = Edit12->text().trimmed().toInt(&ok);
    if (!ok || codigo <= 0)
        return;
    FCliente = codigo;
    FNomeCliente = NomeClienteVenda(codigo);
    Edit12->setText(QString::number(codigo));
    // Only the label is cut to 30 characters; FNomeCliente keeps the full name for the sale.
    Label34->setText(FNomeCliente.left(30));
}

void TFormFecCom::NormalizarValor(QLineEdit* caixa) { caixa->setText(Formatado(LerValorPagamento(caixa->text()))); }

// Edit6 is left out because it is a percentage, not an amount paid.
Dinheiro TFormFecCom::Informado() const
{
    return LerValorPagamento(Edit3->text()) + LerValorPagamento(Edit4->text()) + LerValorPagamento(Edit5->text());
}

// Rewrites the boxes before adding them up, so the sum is that of the amounts the user sees. With
// a total of 100, rows adding up to 90 show "Falta" 10 and rows adding up to 110 show "Troco" 10;
// an exact payment counts as change of zero. Setting the text here cannot cause a loop, since no
// text signal of the boxes is connected.
void TFormFecCom::AtualizarTotais()
{
    for (QLineEdit* e : {Edit3, Edit4, Edit5, Edit6})
        NormalizarValor(e);
    const Dinheiro informado = Informado();
    const Dinheiro diferenca = FTotal - informado;
    const bool falta = diferenca > Dinheiro();
    // Change that only another form than the cash could give is refused by
    // the posting: said here at once, in the colour of what is missing.
    QString recusa;
    // With money still missing there is no change to refuse, and the shortfall is the message that
    // matters.
    if (!falta)
        recusa = RecusaDoTroco();
    lblTrocoRecusado->setText(recusa);
    lblTrocoRecusado->setVisible(!recusa.isEmpty());
    Label7->setText(falta ? QStringLiteral("Falta") : QStringLiteral("Troco"));
    Label8->setText(Formatado(diferenca.Abs()));
    const QString cor = QStringLiteral("color: %1;").arg(falta || !recusa.isEmpty() ? CorFalta : CorTroco);
    Label7->setStyleSheet(cor);
    Label8->setStyleSheet(cor);
    Label36->setText(Formatado(informado));
    Label15->setText(Formatado(FTotal));
}

// Asks by trial: runs the split of the total over the rows, throws its result away and keeps only
// the message of a failure. The screen thus needs no copy of the rule about which forms can give
// change.
QString TFormFecCom::RecusaDoTroco() const
{
    const QComboBox* listas[] = {ComboBox1, ComboBox2, ComboBox3};
    const QLineEdit* valores[] = {Edit3, Edit4, Edit5};
    std::array<PagamentoTitulo, 3> linhas;
    for (int i = 0; i < 3; ++i) {
        linhas[i].forma = CodigoFormaPagamento(listas[i]->currentText());
        linhas[i].valor = LerValorPagamento(valores[i]->text());
    }
    try {
        ValoresTitulosVenda(FTotal, linhas);
    } catch (const std::exception& e) {
        return MensagemDe(e);
    }
    return QString();
}

// A blank, half-filled or impossible date is replaced by today's without a message. Runs on Enter
// and on leaving the box, ahead of PostarVenda reading the date.
void TFormFecCom::ValidarData()
{
    if (!LerData(MaskEdit2->text()).isValid())
        MaskEdit2->setText(FormatarData(Relogio::Hoje(), true));
}

void TFormFecCom::SpeedButton1Click()
{
    ProtegerAcao([this] { BuscarCliente(); });
}

void TFormFecCom::BitBtn10Click()
{
    Dialogos::Informacao(QStringLiteral("Promissoria sera gerada pelas formas de pagamento no fechamento."));
}

// Leaving writes the total to the ticket, and the screen closes only when that write succeeds.
void TFormFecCom::BitBtn2Click()
{
    // The cashier is told what became of a sale of unknown outcome before
    // she leaves; while it cannot be looked up, the screen stays.
    if (FIncerta) {
        ConferirVenda();
        // If the sale was found recorded, ConferirVenda has already closed the screen as accepted,
        // and going on would write to a paid ticket and turn the result into a rejection. If it
        // was found not recorded, the return goes on normally.
        if (FIncerta || VendaConcluida())
            return;
    }
    if (ProtegerAcao([this] { GravarTotalAtendimento(FMesa, FTotal); }))
        reject();
}

void TFormFecCom::BitBtn1Click()
{
    ProtegerAcao([this] { PostarVenda(); });
}

// The same button serves for paying and for checking: with an outcome pending, it never reaches
// the posting. Otherwise the amounts are read afresh from the boxes and not from values kept since
// the last recalculation.
void TFormFecCom::PostarVenda()
{
    if (FIncerta) {
        ConferirVenda();
        return;
    }
    // Disabled against a second click during the posting. Both failure paths enable it again;
    // after success it stays off, as the screen closes.
    BitBtn1->setEnabled(false);
    VendaPostada venda;
    try {
        AtualizarTotais();
        // Only a shortfall is stopped here. Paying 110 for 100 passes this test, and whether the
        // 10 of change is allowed is left to the posting.
        if (Informado() < FTotal)
            throw ErroSistema(MensagemValorInferior);
        DadosVenda dados;
        dados.mesa = FMesa;
        dados.cliente = FCliente;
        dados.nomeCliente = FNomeCliente;
        dados.data = LerData(MaskEdit2->text());
        dados.taxa = LerValorPagamento(Edit6->text());
        // The total the cashier saw goes along with the sale, not one read again at this point.
        dados.totalEsperado = FTotal;
        const QComboBox* listas[] = {ComboBox1, ComboBox2, ComboBox3};
        const QLineEdit* valores[] = {Edit3, Edit4, Edit5};
        for (int i = 0; i < 3; ++i)
            dados.pagamentos[i] = PagamentoCupom{listas[i]->currentText(), LerValorPagamento(valores[i]->text())};
        venda = PostarVendaAtendimento(dados);
    } catch (const VendaIncerta& e) {
        // Copied because the caught exception ends with this handler, while the check may be
        // repeated on later clicks. This handler has to stay ahead of the general one, which would
        // invite a plain new attempt.
        FIncerta = std::make_unique<VendaIncerta>(e);
        BitBtn1->setText(QStringLiteral("Conferir venda"));
        BitBtn1->setEnabled(true);
        Dialogos::Aviso(e.Mensagem());
        ConferirVenda(); // the server may answer again already
        return;
    } catch (const std::exception& e) {
        BitBtn1->setEnabled(true);
        RecarregarTotal(); // items changed elsewhere: show the ticket's total as it is now
        Dialogos::Aviso(TituloFalha + QLatin1Char('\n') + MensagemDe(e));
        return;
    }
    // Outside the try on purpose: from here on the sale exists, so a problem while finishing must
    // not be reported as a failed payment.
    Concluir(venda);
}

// Requires FIncerta to be set; the callers test or set it first. A lookup that fails leaves it in
// place, so the button goes on checking and the ticket cannot be posted.
void TFormFecCom::ConferirVenda()
{
    DesfechoVenda desfecho = DesfechoVenda::NaoGravada;
    try {
        desfecho = ConferirVendaIncerta(*FIncerta);
    } catch (const std::exception& e) {
        Dialogos::Aviso(MensagemVendaNaoConferida(*FIncerta) + QLatin1Char('\n') + MensagemDe(e));
        return;
    }
    // Taken out of the member before the message opens, so the screen no longer counts as pending,
    // while the local pointer keeps the sale's data alive for the message and for Concluir.
    const std::unique_ptr<VendaIncerta> incerta = std::move(FIncerta);
    BitBtn1->setText(QStringLiteral("Fechar pagamento"));
    Dialogos::Informacao(MensagemDesfechoVenda(*incerta, desfecho));
    if (desfecho == DesfechoVenda::Gravada)
        Concluir(incerta->Venda());
    else
        RecarregarTotal();
}

// Reached from a direct posting and from a check that found the sale. The sale number is set
// before the receipt is tried, so VendaConcluida holds even if printing fails, and the screen
// closes as accepted either way.
void TFormFecCom::Concluir(const VendaPostada& venda)
{
    FCaixa = venda.caixa;
    FControle = venda.venda;
    try {
        EmitirCupomOuVisualizar(venda.cupom, TituloCupomVenda(venda.venda), TituloFalhaCupom);
    } catch (const std::exception& e) {
        Dialogos::Aviso(TituloFalhaCupom + QLatin1Char('\n') + MensagemDe(e));
    }
    accept();
}

// Applies what was typed and then moves the focus. Client, date and fee jump straight to the first
// amount; from there the path runs form, amount, next form, and ends on BitBtn1, where a further
// Enter posts. False means the object is none of these and Enter keeps its usual effect.
bool TFormFecCom::TratarEnter(QObject* objeto)
{
    if (objeto == Edit12) {
        BuscarCliente();
        Edit3->setFocus();
    } else if (objeto == MaskEdit2) {
        ValidarData();
        Edit3->setFocus();
    } else if (objeto == Edit6) {
        AtualizarTotais();
        Edit3->setFocus();
    } else if (objeto == ComboBox1) {
        Edit3->setFocus();
    } else if (objeto == ComboBox2) {
        Edit4->setFocus();
    } else if (objeto == ComboBox3) {
        Edit5->setFocus();
    } else if (objeto == Edit3) {
        AtualizarTotais();
        ComboBox2->setFocus();
    } else if (objeto == Edit4) {
        AtualizarTotais();
        ComboBox3->setFocus();
    } else if (objeto == Edit5) {
        AtualizarTotais();
        BitBtn1->setFocus();
    } else {
        return false;
    }
    return true;
}

// Handles Enter and focus changes for the fields registered in MontarTela. Actions that reach the
// database go through ProtegerAcao, so that their errors do not escape into Qt's event loop.
bool TFormFecCom::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // A handled Enter is consumed by returning true; passed on, it would reach the dialog and
        // press the default button, posting the sale from the middle of the form.
        if (EhEnter(tecla)) {
            bool tratado = false;
            ProtegerAcao([&] { tratado = TratarEnter(objeto); });
            if (tratado)
                return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (objeto == ComboBox1 && ComboBox1->count() == 0)
            ProtegerAcao([this] { PreencherFormas(); });
        break;
    // Covers leaving a field by Tab or mouse, so the client, date and totals are brought up to
    // date without Enter.
    case QEvent::FocusOut:
        if (objeto == Edit12)
            ProtegerAcao([this] { BuscarCliente(); });
        else if (objeto == MaskEdit2)
            ValidarData();
        else if (objeto == Edit3 || objeto == Edit4 || objeto == Edit5 || objeto == Edit6)
            AtualizarTotais();
        break;
    default:
        break;
    }
    // Focus events also end here and are not consumed, because the boxes need them for their own
    // cursor and selection.
    return QDialog::eventFilter(objeto, evento);
}
