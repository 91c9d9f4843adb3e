/*
 * Keeps payable titles: a search window picks one, and an editor built on EditorCadastro creates,
 * changes, deletes, writes off and reverses it. The editor hands its common flow to the base class
 * and supplies the steps particular to titles: clearing, reading, validating and writing the
 * fields. FID, FModoNovo, FAlterado and FBaixado decide which buttons are enabled, and
 * FOutrasAlteracoes tells whether more than the number was typed. Validation must come before
 * writing, because it refreshes the supplier code that is written. Database work started from the
 * screen runs inside ProtegerAcao, and leaving the number or supplier field starts a lookup
 * through the event filter.
 */
#include "finance/formcaddupx.h"

#include "core/banco/pesquisa.h"
#include "core/ui/biblioteca.h"
#include "core/ui/coresjanela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/acesso/formacessos.h"
#include "core/ui/kit.h"
#include "core/base/numeros.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "registrations/buscas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// TDataMarcada
// ---------------------------------------------------------------------------
TDataMarcada::TDataMarcada(QWidget* parent) : QWidget(parent)
{
    chkData = new QCheckBox(this);
    chkData->setObjectName(QStringLiteral("chkData"));
    edData = new QDateEdit(this);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    edData->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(chkData);
    l->addWidget(edData, 1);
    // The focus goes to the date while it counts, else to the check box.
    connect(chkData, &QCheckBox::toggled, this, [this](bool marcada) {
        edData->setEnabled(marcada);
        setFocusProxy(marcada ? static_cast<QWidget*>(edData) : chkData);
    });
    // A new check box is unchecked and emits no toggled signal for that, so the matching state of
    // the date and the focus is set by hand.
    edData->setEnabled(false);
    setFocusProxy(chkData);
}

// Callers must ask this before they trust Data(): the date edit holds a date even while the box is
// unchecked.
bool TDataMarcada::Marcada() const { return chkData->isChecked(); }

QDate TDataMarcada::Data() const { return edData->date(); }

// Sets date and mark together. An invalid date, as a title without one gives, becomes today in the
// edit, so it is the mark alone that says the date is absent.
void TDataMarcada::Definir(const QDate& data, bool marcada)
{
    edData->setDate(data.isValid() ? data : Relogio::Hoje());
    chkData->setChecked(marcada);
    // toggled fires only when the check state changes, so the enabled state and the focus proxy
    // are also set here and come out right whichever way the box stood before.
    edData->setEnabled(marcada);
    setFocusProxy(marcada ? static_cast<QWidget*>(edData) : chkData);
}

// ---------------------------------------------------------------------------
// TFormBusDupX
// ---------------------------------------------------------------------------
namespace {

const Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;

// Describes the search window to DialogoBusca: its texts, size, columns and keys. The column names
// must match the fields selected in ConsultaTitulos, since the rows come from that query.
DescricaoBusca DescricaoTitulos()
{
    DescricaoBusca d;
    d.nomeClasse = QStringLiteral("TFormBusDupX");
    d.titulo = QStringLiteral("Localizar título a pagar");
    d.subtitulo = QStringLiteral("Pesquise por duplicata, fornecedor ou código e selecione o registro desejado");
    d.tamanho = QSize(940, 580);
    d.minimo = QSize(760, 500);
    d.semBorda = false;
    d.redimensionavel = true;
    d.cores = DescricaoBusca::Cores::CoresJanela;
    d.arredondar = false;
    d.dicaPesquisa = QStringLiteral("Número da duplicata, fornecedor ou código");
    d.maiusculas = false;
    d.colunas = {
        {QStringLiteral("DUPLICATA"), QStringLiteral("DUPLICATA"), 105, TipoColuna::Codigo},
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD. FORN."), 76, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("FORNECEDOR"), 265},
        {QStringLiteral("EMISSAO"), QStringLiteral("EMISSÃO"), 82, TipoColuna::Data},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), 90, TipoColuna::Data},
        {QStringLiteral("BAIXA"), QStringLiteral("BAIXA"), 82, TipoColuna::Data},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 92, Direita, QStringLiteral("#,##0.00")},
        {QStringLiteral("JUROS"), QStringLiteral("JUROS"), 72, Direita, QStringLiteral("#,##0.00")},
    };
    // The same number as FIRST 300 in ConsultaTitulos; change the two together.
    d.limite = 300;
    d.intervaloMs = 350;
    d.botaoAtualizar = true;
    d.textoAtualizar = QStringLiteral("Atualizar lista");
    d.textoSelecionar = QStringLiteral("Selecionar");
    d.selecionarPadrao = true;
    d.teclaF5 = false;
    d.teclaCtrlEnter = false;
    d.teclaCtrlF = true;
    d.enter = DescricaoBusca::Enter::Pesquisa;
    d.semEscolha = DescricaoBusca::SemEscolha::Nada;
    return d;
}

// Digits only, as the code of a supplier is typed.
bool NumeroInteiro(const QString& texto, int& numero)
{
    // At most nine digits, so the largest value, 999999999, fits an int and toInt cannot overflow.
    // "0012" is read as 12; an empty text, "-5" or a tenth digit is refused. Zero passes, so a
    // caller that needs a real code checks for it.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    if (!digitos.match(texto).hasMatch())
        return false;
    numero = texto.toInt();
    return true;
}

} // namespace

TFormBusDupX::TFormBusDupX(QWidget* parent) : DialogoBusca(DescricaoTitulos(), parent)
{
    // The first search runs while the window is being built, so the list opens already filled.
    lblResumo->setText(QStringLiteral("Carregando títulos..."));
    Pesquisar();
}

// Builds the query for the typed text. WHERE 1 = 1 gives the filter a clause to extend, whether or
// not it has a condition to add, and the values go to c.parametros instead of into the SQL.
ConsultaBusca TFormBusDupX::ConsultaTitulos(const QString& texto)
{
    ConsultaBusca c;
    c.sql = QStringLiteral("SELECT FIRST 300 P.ID, P.DUPLICATA, P.CODIGO, P.NOME, P.EMISSAO, P.VENCIMENTO, P.BAIXA, "
                           "P.VALOR, P.JUROS FROM PAGARQ P WHERE 1 = 1 ");
    // Number and name are searched by content. NumeroInteiro decides whether the text can also be
    // a supplier code: "12" can, "NF-12" cannot.
    FiltroPesquisa(texto)
        .Contem(QStringLiteral("P.DUPLICATA"))
        .Contem(QStringLiteral("P.NOME"))
        .Codigo(QStringLiteral("P.CODIGO"), NumeroInteiro)
        .Acrescentar(c.sql, c.parametros);
    // Appended last because ORDER BY must follow the conditions. The sort is applied before FIRST
    // cuts the rows, so the 300 kept are those with the latest due dates.
    c.sql += QStringLiteral("ORDER BY P.VENCIMENTO DESC, P.DUPLICATA");
    return c;
}

QString TFormBusDupX::TextoResumo() const
{
    return dsItens->Linhas() > 0 ? QStringLiteral("Selecione um título e pressione Enter ou clique em Selecionar.")
                                 : QStringLiteral("Nenhum título encontrado.");
}

// ID is selected by the query but is not a visible column, so it is read from the data set at the
// current row. LocalizarTitulo takes it from TituloID() after the window closes.
void TFormBusDupX::GravarEscolha(const QString&)
{
    FTituloID = dsItens->Valor(LinhaAtual(), QStringLiteral("ID")).toInt();
}

// ---------------------------------------------------------------------------
// TFormCadDupX
// ---------------------------------------------------------------------------
namespace {

const QString MsgFalhaSalvar = QStringLiteral("Não foi possível salvar o título.");
const QString MsgFalhaExcluir = QStringLiteral("Não foi possível excluir o título.");
const QString MsgFalhaBaixar = QStringLiteral("Não foi possível baixar o título.");
const QString MsgFalhaEstornar = QStringLiteral("Não foi possível estornar a baixa.");
const QString MsgNaoAutorizado = QStringLiteral("Usuário não autorizado para esta operação.");


// Accepts the main and the keypad Enter. The keypad modifier is left out of the mask on purpose,
// as it comes with the keypad key; with Ctrl, Alt or Shift the key is not taken as a plain Enter.
bool EhEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

} // namespace

// Called while the arguments of the base constructor are being prepared, before any member of this
// object exists, so it must not use the object's state.
EditorCadastro::Configuracao TFormCadDupX::Configurar()
{
    Configuracao c;
    c.janela.nomeClasse = QStringLiteral("TFormCadDupX");
    c.janela.legenda = QStringLiteral("Contas a pagar");
    c.janela.titulo = QStringLiteral("Contas a pagar");
    c.janela.subtitulo = QStringLiteral("Cadastre títulos, acompanhe vencimentos e controle baixas com segurança");
    c.janela.tamanho = QSize(982, 560);
    c.janela.tamanhoMinimo = QSize(920, 560);
    c.janela.tamanhoMaximo = QSize(1000, 600);
    c.janela.ajustarAreaTrabalho = true;
    c.janela.limiteAreaTrabalho = QSize(1000, 600);
    c.acoes.textoNovo = QStringLiteral("Novo");
    c.acoes.atalhos = QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  F2 fornecedor  Esc");
    // Ctrl+F and F2 are this screen's own (TeclaExtra).
    c.teclas = TeclaSalvar | TeclaNovo | TeclaFechar;
    c.modo.textoNovo = QStringLiteral("Novo título");
    c.modo.textoVazio = QStringLiteral("Novo título");
    c.modo.prefixoEditando = QStringLiteral("Duplicata ");
    c.mensagens.falhaSalvar = MsgFalhaSalvar;
    c.mensagens.falhaExcluir = MsgFalhaExcluir;
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir este título e todos os seus movimentos financeiros?");
    c.mensagens.naoEncontrado = MensagensPagar::TituloNaoEncontrado;
    c.geradores.permitidos = {QStringLiteral("PAGARQ"), QStringLiteral("PAGFIC")};
    // The same reader that LerCampoValor uses, so the base class and this screen agree on what
    // counts as a number.
    c.lerNumero = &LerValorSemPercentual;
    return c;
}

TFormCadDupX::TFormCadDupX(QWidget* parent) : EditorCadastro(Configurar(), parent)
{
    // The action bar: Novo, Localizar, Salvar, Excluir, Baixar título, Estornar baixa.
    auto* acoes = static_cast<QHBoxLayout*>(pnlAcoes->layout());
    btnLocalizar = new QPushButton(QStringLiteral("Localizar"), pnlAcoes);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnBaixar = new QPushButton(QStringLiteral("Baixar título"), pnlAcoes);
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnEstornar = new QPushButton(QStringLiteral("Estornar baixa"), pnlAcoes);
    btnEstornar->setObjectName(QStringLiteral("btnEstornar"));
    // Each position is looked up from a button already in the layout. btnBaixar therefore has to
    // be inserted before btnEstornar, which is placed right after it.
    acoes->insertWidget(acoes->indexOf(btnNovo) + 1, btnLocalizar);
    acoes->insertWidget(acoes->indexOf(btnExcluir) + 1, btnBaixar);
    acoes->insertWidget(acoes->indexOf(btnBaixar) + 1, btnEstornar);
    // A click on the bar leaves the focus where it is (no field is "left").
    for (QPushButton* b : {btnNovo, btnLocalizar, btnSalvar, btnExcluir, btnBaixar, btnEstornar}) {
        // In a dialog, an auto-default button can be pressed by Enter typed in a field; here Enter
        // in the number and supplier fields has its own meaning in eventFilter.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }

    auto* pnlCampos = NovoPainel(pnlEditor, QStringLiteral("pnlCampos"));
    LayoutEditor()->addWidget(pnlCampos, 1);
    AdicionarPainelFundo(pnlCampos);

    edDuplicata = NovaEdicao(pnlCampos, QStringLiteral("edDuplicata"), 15);
    edDuplicata->setPlaceholderText(QStringLiteral("Ex.: NF-12345"));
    ForcarMaiusculas(edDuplicata);

    edFornecedor = NovaEdicao(pnlCampos, QStringLiteral("edFornecedor"));
    CampoNumerico(edFornecedor);
    edFornecedor->setPlaceholderText(QStringLiteral("Código"));
    // Nine digits is also the most NumeroInteiro accepts, so a code that can be typed here can be
    // read there.
    edFornecedor->setMaxLength(9);
    edFornecedor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edFornecedor));
    edFornecedor->setMaximumWidth(110);
    btnPesquisarFornecedor = NovoBotao(pnlCampos, QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisarFornecedor"));
    btnPesquisarFornecedor->setFocusPolicy(Qt::TabFocus);
    edFornecedorNome = NovaEdicao(pnlCampos, QStringLiteral("edFornecedorNome"));
    edFornecedorNome->setReadOnly(true);
    // The name is filled by VerificarFornecedor or from the stored title and is not typed, so the
    // field stays out of the focus chain.
    edFornecedorNome->setFocusPolicy(Qt::NoFocus);
    edFornecedorNome->setPlaceholderText(QStringLiteral("Nome do fornecedor selecionado"));

    dtEmissao = new TDataMarcada(pnlCampos);
    dtEmissao->setObjectName(QStringLiteral("dtEmissao"));
    dtVencimento = new TDataMarcada(pnlCampos);
    dtVencimento->setObjectName(QStringLiteral("dtVencimento"));
    dtBaixa = new TDataMarcada(pnlCampos);
    dtBaixa->setObjectName(QStringLiteral("dtBaixa"));
    // Disabling the whole widget matters: Definir enables the inner date edit when the mark is
    // set, but Qt keeps a child disabled while its parent is.
    dtBaixa->setEnabled(false); // it only shows the write-off date

    cbTipo = new QComboBox(pnlCampos);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->setEditable(false);

    edBanco = NovaEdicao(pnlCampos, QStringLiteral("edBanco"), 10);
    edBanco->setPlaceholderText(QStringLiteral("Banco / conta"));
    ForcarMaiusculas(edBanco);

    edValor = new QLineEdit(QStringLiteral("0,00"), pnlCampos);
    edValor->setObjectName(QStringLiteral("edValor"));
    edJuros = new QLineEdit(QStringLiteral("0,00"), pnlCampos);
    CampoDinheiro(edValor);
    CampoDinheiro(edJuros);
    edJuros->setObjectName(QStringLiteral("edJuros"));
    for (QLineEdit* e : {edValor, edJuros})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* fornecedor = new QWidget(pnlCampos);
    auto* lf = new QHBoxLayout(fornecedor);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(edFornecedor);
    lf->addWidget(btnPesquisarFornecedor);
    lf->addWidget(edFornecedorNome, 1);

    auto* grade = new QGridLayout(pnlCampos);
    grade->setContentsMargins(14, 12, 14, 12);
    grade->setHorizontalSpacing(14);
    grade->setVerticalSpacing(10);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Número da duplicata *"), edDuplicata), 0, 0);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Fornecedor *"), fornecedor), 0, 1, 1, 3);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Emissão *"), dtEmissao), 1, 0);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Vencimento *"), dtVencimento), 1, 1);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Data da baixa"), dtBaixa), 1, 2);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Tipo de baixa"), cbTipo), 2, 0, 1, 2);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Banco"), edBanco), 2, 2);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Valor *"), edValor), 3, 0);
    grade->addWidget(CampoComLegenda(pnlCampos, QStringLiteral("Juros"), edJuros), 3, 1);

    // Summary of the title.
    auto* pnlResumo = NovoPainel(pnlCampos, QStringLiteral("pnlResumo"));
    auto* lr = new QHBoxLayout(pnlResumo);
    lr->setContentsMargins(0, 6, 0, 6);
    auto* situacao = new QVBoxLayout;
    situacao->addWidget(NovaLegenda(pnlResumo, QStringLiteral("SITUAÇÃO DO TÍTULO")));
    lblSituacao = NovoRotulo(pnlResumo, QStringLiteral("EM ABERTO"), QStringLiteral("lblSituacao"));
    situacao->addWidget(lblSituacao);
    auto* total = new QVBoxLayout;
    total->addWidget(NovaLegenda(pnlResumo, QStringLiteral("TOTAL COM JUROS")));
    lblTotal = NovoRotulo(pnlResumo, QStringLiteral("R$ 0,00"), QStringLiteral("lblTotal"));
    total->addWidget(lblTotal);
    for (QLabel* l : {lblSituacao, lblTotal}) {
        QFont f = l->font();
        f.setBold(true);
        EscalarFonte(f, 1.3);
        l->setFont(f);
    }
    lr->addLayout(situacao, 1);
    lr->addLayout(total, 1);
    grade->addWidget(pnlResumo, 4, 0, 1, 4);
    grade->setRowStretch(5, 1);

    // The status line sits on a band of the card colour: its grey and red
    // are meant for a light background, not for the body's border colour.
    auto* pnlStatus = NovoPainel(pnlEditor, QStringLiteral("pnlStatus"));
    auto* status = new QHBoxLayout(pnlStatus);
    status->setContentsMargins(0, 0, 0, 0);
    lblStatus = NovoRotulo(pnlStatus, QStringLiteral("Pronto."), QStringLiteral("lblStatus"));
    lblStatus->setContentsMargins(10, 4, 10, 4);
    status->addWidget(lblStatus);
    LayoutEditor()->addWidget(pnlStatus);
    AdicionarPainelFundo(pnlStatus);
    // Repeats the label's first text so that its colour is set from the start as well.
    Status(QStringLiteral("Pronto."));

    // Tab order as the fields stand.
    setTabOrder(edDuplicata, edFornecedor);
    setTabOrder(edFornecedor, dtEmissao->edData);
    setTabOrder(dtEmissao->edData, dtVencimento->edData);
    setTabOrder(dtVencimento->edData, cbTipo);
    setTabOrder(cbTipo, edBanco);
    setTabOrder(edBanco, edValor);
    setTabOrder(edValor, edJuros);

    // Every change of these sets the title as changed.
    const QList<QObject*> editores{edDuplicata,          edFornecedor,           dtEmissao->chkData,
                                   dtEmissao->edData,    dtVencimento->chkData,  dtVencimento->edData,
                                   cbTipo,               edBanco,                edValor,
                                   edJuros};
    for (QObject* e : editores)
        RegistrarEditor(e);
    // edDuplicata is left out of these connections. Typing just a number keeps FOutrasAlteracoes
    // false, so CarregarPorDuplicata can open an existing title without a question; a change in
    // one of the other fields makes it ask first.
    connect(edFornecedor, &QLineEdit::textChanged, this, [this] { OutraAlteracao(); });
    connect(dtEmissao->chkData, &QCheckBox::toggled, this, [this] { OutraAlteracao(); });
    connect(dtEmissao->edData, &QDateEdit::dateChanged, this, [this] { OutraAlteracao(); });
    connect(dtVencimento->chkData, &QCheckBox::toggled, this, [this] { OutraAlteracao(); });
    connect(dtVencimento->edData, &QDateEdit::dateChanged, this, [this] { OutraAlteracao(); });
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { OutraAlteracao(); });
    for (QLineEdit* e : {edBanco, edValor, edJuros})
        connect(e, &QLineEdit::textChanged, this, [this] { OutraAlteracao(); });

    FCampoNome = edDuplicata;
    FCampoNovo = edDuplicata;

    connect(btnLocalizar, &QPushButton::clicked, this, [this] { LocalizarTitulo(); });
    connect(btnBaixar, &QPushButton::clicked, this, [this] { BaixarTitulo(); });
    connect(btnEstornar, &QPushButton::clicked, this, [this] { EstornarBaixa(); });
    connect(btnPesquisarFornecedor, &QPushButton::clicked, this, [this] { PesquisarFornecedor(); });

    // Last, when the fields and connections exist. Called from this constructor, virtual members
    // resolve to this class; from the base constructor they would not.
    Iniciar();
}

// ----- status and summary -----

void TFormCadDupX::Status(const QString& texto, bool problema)
{
    // Kept beside the label so that the kind of message can be known without comparing colours.
    FStatusProblema = problema;
    lblStatus->setText(texto);
    const QColor cor = CorParaQColor(problema ? CorStatusProblema() : CorStatusInformacao());
    QPalette p = lblStatus->palette();
    p.setColor(QPalette::WindowText, cor);
    lblStatus->setPalette(p);
}

// Reads an amount field. Text that is not a number gives zero, with *ok false when the caller
// passes ok; a caller that passes nullptr cannot tell it from a typed zero, which is why
// ValidarCadastro always passes ok.
Dinheiro TFormCadDupX::LerCampoValor(QLineEdit* edit, bool* ok) const
{
    Dinheiro valor;
    const bool lido = LerValorSemPercentual(edit->text(), valor);
    if (ok)
        *ok = lido;
    return lido ? valor : Dinheiro();
}

void TFormCadDupX::AtualizarResumo()
{
    lblSituacao->setText(FBaixado ? QStringLiteral("BAIXADO EM ") + FormatarData(dtBaixa->Data(), true)
                                  : QStringLiteral("EM ABERTO"));
    // It follows each key: a sum no amount holds is told here, and the save
    // refuses the amounts.
    try {
        // Unreadable text counts as zero while the user is still typing. With a value of 100 and
        // interest of 2.50 the label shows the sum of 102.50; with "abc" as interest it shows 100.
        const Dinheiro total = LerCampoValor(edValor, nullptr) + LerCampoValor(edJuros, nullptr);
        lblTotal->setText(QStringLiteral("R$ ") + total.Formatar(u"#,##0.00"));
    } catch (const ErroSistema& e) {
        lblTotal->setText(e.Mensagem());
    }
}

// The base class goes first, and the buttons are then set by this screen's rules, which therefore
// win. Called again after each change of mode, load or edit.
void TFormCadDupX::AtualizarEstadoEditor()
{
    EditorCadastro::AtualizarEstadoEditor();
    // A stored title is on screen. Write-off and reversal both need it and exclude each other
    // through FBaixado, so at most one of the two buttons is enabled.
    const bool carregado = FID > 0 && !FModoNovo;
    btnExcluir->setEnabled(carregado);
    btnBaixar->setEnabled(carregado && !FBaixado);
    btnEstornar->setEnabled(carregado && FBaixado);
    // In new mode saving is offered before anything is typed; ValidarCadastro then points to the
    // first missing field.
    btnSalvar->setEnabled(FModoNovo || FAlterado);
    AtualizarResumo();
}

// Fields are also filled by code, and those fills emit the same signals as typing. FCarregando
// separates the two, so a load does not count as typed data.
void TFormCadDupX::OutraAlteracao()
{
    if (!FCarregando)
        FOutrasAlteracoes = true;
}

// ----- the type list -----

void TFormCadDupX::CarregarCombos()
{
    // The choice is kept by code and not by position, because the list read again may have other
    // entries or another order.
    const std::optional<int> atual = TipoSelecionado();
    cbTipo->clear();
    for (const TipoBaixa& t : TiposBaixa(BancoDados()))
        cbTipo->addItem(TextoTipoBaixa(t.codigo, t.nome), t.codigo);
    // Needed even when nothing was chosen: adding the first item to an empty combo box makes it
    // current, and this puts the selection back to none.
    SelecionarTipo(atual);
}

void TFormCadDupX::SelecionarTipo(const std::optional<int>& codigo)
{
    // Index -1 means no selection. findData also returns -1 for a code that is not in the list, so
    // such a code selects nothing instead of a wrong entry.
    cbTipo->setCurrentIndex(codigo ? cbTipo->findData(*codigo) : -1);
}

std::optional<int> TFormCadDupX::TipoSelecionado() const
{
    if (cbTipo->currentIndex() < 0)
        return std::nullopt;
    return cbTipo->currentData().toInt();
}

// ----- the pattern's members -----

void TFormCadDupX::LimparCampos()
{
    FCodigoFornecedor = 0;
    FBaixado = false;
    // Cleared before the fields are filled. The fills below leave it false as long as FCarregando
    // is set, since OutraAlteracao then does nothing.
    FOutrasAlteracoes = false;
    const QDate hoje = Relogio::Hoje();
    edDuplicata->clear();
    edFornecedor->clear();
    edFornecedorNome->clear();
    dtEmissao->Definir(hoje, true);
    dtVencimento->Definir(hoje.addDays(30), true);
    dtBaixa->Definir(hoje, false);
    SelecionarTipo(std::nullopt);
    edBanco->clear();
    edValor->setText(QStringLiteral("0,00"));
    edJuros->setText(QStringLiteral("0,00"));
    Status(QStringLiteral("Novo título. Informe os dados e clique em Salvar."));
}

void TFormCadDupX::LerRegistro(int id)
{
    TituloPagar t;
    // Throws before any field is touched, so a title that no longer exists leaves the previous
    // contents in place.
    if (!LerTituloPagar(BancoDados(), id, t))
        throw NaoEncontrado();
    FOutrasAlteracoes = false;
    FCodigoFornecedor = t.codigo;
    FBaixado = t.Baixado();
    edDuplicata->setText(t.duplicata);
    edFornecedor->setText(t.codigo > 0 ? QString::number(t.codigo) : QString());
    edFornecedorNome->setText(t.nome);
    // A date missing in the record comes out as unchecked. For issue and due date the user must
    // then mark one before ValidarCadastro lets the title be saved.
    dtEmissao->Definir(t.emissao, t.emissao.isValid());
    dtVencimento->Definir(t.vencimento, t.vencimento.isValid());
    dtBaixa->Definir(t.baixa, t.baixa.isValid());
    SelecionarTipo(t.tipo);
    edBanco->setText(t.banco);
    // Written without thousands grouping, unlike the total label, because this text is edited and
    // read back by LerCampoValor.
    edValor->setText(t.valor.Formatar(u"0.00"));
    edJuros->setText(t.juros.Formatar(u"0.00"));
}

// Checks the typed code against the database and sets FCodigoFornecedor and the name together.
// Both are cleared first, so a false result never leaves the previous supplier behind. It shows no
// message; each caller decides what to tell the user.
bool TFormCadDupX::VerificarFornecedor()
{
    edFornecedorNome->clear();
    FCodigoFornecedor = 0;
    int codigo = 0;
    if (!NumeroInteiro(edFornecedor->text().trimmed(), codigo) || codigo <= 0)
        return false;
    const std::optional<QString> nome = NomeFornecedor(BancoDados(), codigo);
    if (!nome)
        return false;
    FCodigoFornecedor = codigo;
    // Rewrites the code in its plain form: "007" becomes "7". A text already in that form is left
    // alone, which also keeps the cursor where it is.
    if (edFornecedor->text() != QString::number(codigo))
        edFornecedor->setText(QString::number(codigo));
    edFornecedorNome->setText(*nome);
    return true;
}

// Runs the checks in the order of the fields and stops at the first failure, with a warning that
// names the field. Besides checking, it refreshes FCodigoFornecedor through VerificarFornecedor,
// which GravarRegistro relies on.
bool TFormCadDupX::ValidarCadastro()
{
    const QString duplicata = NormalizarDuplicata(edDuplicata->text());
    if (duplicata.isEmpty()) {
        Avisar(QStringLiteral("Informe o número da duplicata."), edDuplicata);
        return false;
    }
    // The title's own id is passed so that saving it with its number unchanged is not taken as a
    // duplicate; 0 stands for a title not stored yet.
    if (DuplicataEmUsoPorOutro(BancoDados(), duplicata, FModoNovo ? 0 : FID)) {
        Avisar(MensagensPagar::DuplicataEmUso, edDuplicata);
        return false;
    }
    if (!VerificarFornecedor()) {
        Avisar(QStringLiteral("Informe um fornecedor cadastrado."), edFornecedor);
        return false;
    }
    if (!dtEmissao->Marcada()) {
        Avisar(QStringLiteral("Informe a data de emissão."), dtEmissao);
        return false;
    }
    if (!dtVencimento->Marcada()) {
        Avisar(QStringLiteral("Informe a data de vencimento."), dtVencimento);
        return false;
    }
    // The same day is accepted: issued and due on the 10th passes, due on the 9th does not.
    if (dtVencimento->Data() < dtEmissao->Data()) {
        Avisar(QStringLiteral("O vencimento não pode ser anterior à emissão."), dtVencimento);
        return false;
    }
    bool ok = false;
    const Dinheiro valor = LerCampoValor(edValor, &ok);
    if (!ok || valor <= Dinheiro()) {
        Avisar(QStringLiteral("Informe um valor maior que zero."), edValor);
        return false;
    }
    if (!DentroDoLimite(valor)) {
        Avisar(MensagemLimiteValor(), edValor);
        return false;
    }
    // Zero interest is valid, unlike a zero value; a negative amount or unreadable text is
    // refused.
    const Dinheiro juros = LerCampoValor(edJuros, &ok);
    if (!ok || juros.Negativo()) {
        Avisar(QStringLiteral("Informe um valor de juros válido."), edJuros);
        return false;
    }
    if (!DentroDoLimite(juros)) {
        Avisar(MensagemLimiteValor(), edJuros);
        return false;
    }
    return true;
}

// Collects the fields and stores them; id 0 asks for a new title. It does not look at the date
// marks or at failed number reads, so it depends on ValidarCadastro having accepted the same
// contents just before.
int TFormCadDupX::GravarRegistro()
{
    CursorEspera cursor;
    TituloPagar t;
    t.id = FModoNovo ? 0 : FID;
    t.duplicata = edDuplicata->text();
    t.codigo = FCodigoFornecedor;
    t.emissao = dtEmissao->Data();
    t.vencimento = dtVencimento->Data();
    t.valor = LerCampoValor(edValor, nullptr);
    t.juros = LerCampoValor(edJuros, nullptr);
    t.tipo = TipoSelecionado();
    t.nome = edFornecedorNome->text();
    t.banco = edBanco->text();
    return GravarTituloPagar(BancoDados(), t);
}

void TFormCadDupX::ExcluirRegistro()
{
    CursorEspera cursor;
    ExcluirTituloPagar(BancoDados(), FID);
    // Reached only if the deletion did not throw. ExcluirTitulo uses it to tell a real deletion
    // from one that was given up.
    FExcluido = true;
}

bool TFormCadDupX::PodeExcluir() { return AutorizarGerente(); }

bool TFormCadDupX::AutorizarGerente()
{
    // Reset before the access window opens, so an approval from an earlier operation cannot count
    // for this one. Closing the window without a new answer leaves "N" and is refused.
    AutorizadorGerente = QStringLiteral("N");
    TFormAcessos::Executar();
    if (AutorizadorGerente.trimmed().toUpper() == QLatin1String("S"))
        return true;
    Dialogos::Aviso(MsgNaoAutorizado);
    return false;
}

// ----- the operations -----

void TFormCadDupX::NovoTitulo() { btnNovoClick(); }

void TFormCadDupX::CarregarTitulo(int id)
{
    CarregarCadastro(id);
    Status(QStringLiteral("Título carregado."));
}

// There are three outcomes: a failure inside ProtegerAcao shows the failure status, a save that
// was not carried out leaves the status as it is, and a completed save is confirmed in the status
// line and in a message.
void TFormCadDupX::SalvarTitulo()
{
    bool salvo = false;
    if (!ProtegerAcao([&] { salvo = SalvarCadastro(); }, MsgFalhaSalvar)) {
        Status(MsgFalhaSalvar, true);
        return;
    }
    if (!salvo)
        return;
    const QString texto = QStringLiteral("Título salvo com sucesso.");
    Status(texto);
    Dialogos::Informacao(texto);
}

void TFormCadDupX::ExcluirTitulo()
{
    // Cleared on each call, because a deletion can also end without an error and without deleting,
    // and the flag of an earlier one would then report success.
    FExcluido = false;
    if (!ProtegerAcao([this] { ExcluirCadastro(); }, MsgFalhaExcluir)) {
        Status(MsgFalhaExcluir, true);
        return;
    }
    if (FExcluido)
        Status(QStringLiteral("Título excluído com sucesso."));
}

// Writes the title off with today's date. Pending changes must be saved first, because the title
// is read again from the database at the end and they would be lost.
void TFormCadDupX::BaixarTitulo()
{
    if (FID <= 0 || FModoNovo)
        return;
    if (FAlterado) {
        Avisar(QStringLiteral("Salve as alterações antes de baixar o título."));
        return;
    }
    if (FBaixado) {
        Dialogos::Informacao(QStringLiteral("Este título já está baixado."));
        return;
    }
    // Read once, so the date shown, the one in the question and the one stored are the same even
    // if midnight passes while the question is open.
    const QDate hoje = Relogio::Hoje();
    const QDate antes = dtBaixa->Data();
    const bool marcadaAntes = dtBaixa->Marcada();
    const auto mostrar = [this](const QDate& d, bool marcada) {
        GuardaCarregando guarda(this);
        dtBaixa->Definir(d, marcada);
    };
    // The date appears in the field before the question, as a preview. A refusal or a failure puts
    // the earlier date and mark back.
    mostrar(hoje, true);
    if (!Dialogos::Confirmar(QStringLiteral("Confirmar a baixa deste título em ") + FormatarData(hoje, true)
                             + QStringLiteral("?"))) {
        mostrar(antes, marcadaAntes);
        return;
    }
    const bool ok = ProtegerAcao(
        [&] {
            CursorEspera cursor;
            BaixarTituloPagar(BancoDados(), FID, hoje);
        },
        MsgFalhaBaixar);
    if (!ok) {
        mostrar(antes, marcadaAntes);
        Status(MsgFalhaBaixar, true);
        return;
    }
    // Reading again is a separate action from the write-off: an error here must not be reported as
    // a failed write-off, nor restore the old date, since the write-off has already been stored.
    ProtegerAcao([&] {
        CarregarCadastro(FID);
        Status(QStringLiteral("Baixa registrada com sucesso."));
    });
}

// Reverses the write-off of a stored title. The state is checked first, so no manager is called
// for a title that is still open, and the question comes after the authorisation.
void TFormCadDupX::EstornarBaixa()
{
    if (FID <= 0 || FModoNovo || !FBaixado)
        return;
    if (!AutorizarGerente())
        return;
    if (!Dialogos::Confirmar(QStringLiteral("Deseja estornar a baixa deste título?")))
        return;
    const bool ok = ProtegerAcao(
        [&] {
            CursorEspera cursor;
            EstornarBaixaPagar(BancoDados(), FID);
        },
        MsgFalhaEstornar);
    if (!ok) {
        Status(MsgFalhaEstornar, true);
        return;
    }
    // As in BaixarTitulo, the reload stands apart from the operation. It brings FBaixado and the
    // buttons in line with the stored title.
    ProtegerAcao([&] {
        CarregarCadastro(FID);
        Status(QStringLiteral("Baixa estornada com sucesso."));
    });
}

void TFormCadDupX::LocalizarTitulo()
{
    ProtegerAcao([this] {
        // Asked before the search opens, so the user settles the pending changes first and a title
        // chosen afterwards loads without another question.
        if (!ConfirmarDescarte())
            return;
        TFormBusDupX busca(this);
        if (Dialogos::Executar(busca) != QDialog::Accepted || busca.TituloID() <= 0)
            return;
        CarregarTitulo(busca.TituloID());
    });
}

void TFormCadDupX::PesquisarFornecedor()
{
    ProtegerAcao([this] {
        // The search returns its choice through this shared text; clearing it keeps the code of an
        // earlier search from being used.
        CodigoSelecionado.clear();
        if (!BuscarFornecedor(this))
            return;
        edFornecedor->setText(CodigoSelecionado.trimmed());
        if (!VerificarFornecedor())
            return;
        // Choosing the code already in the field emits no textChanged, so the change is marked
        // here instead of relying on the signal.
        if (!FCarregando) {
            FAlterado = true;
            FOutrasAlteracoes = true;
            AtualizarEstadoEditor();
        }
        dtEmissao->setFocus();
    });
}

// Looks up the typed number while a new title is being entered. A title already stored is not
// replaced this way: its number may be under correction, and ValidarCadastro refuses one that
// belongs to another title.
void TFormCadDupX::CarregarPorDuplicata()
{
    const QString duplicata = NormalizarDuplicata(edDuplicata->text());
    if (!FModoNovo || duplicata.isEmpty())
        return;
    const int id = IdTituloPorDuplicata(BancoDados(), duplicata);
    if (id <= 0) {
        Status(QStringLiteral("Duplicata disponível para novo cadastro."));
        return;
    }
    // What was typed for the new title besides its number is not dropped unasked.
    if (FOutrasAlteracoes && !Dialogos::Confirmar(Config().mensagens.descarte)) {
        // The user keeps the typed data and the form stays in new mode. The number is still taken,
        // so saving is refused until it is changed.
        Status(MensagensPagar::DuplicataEmUso, true);
        return;
    }
    CarregarCadastro(id);
    Status(QStringLiteral("Título existente carregado para edição."));
}

// An empty code is allowed on leaving, so the user can move about the form freely; ValidarCadastro
// asks for the supplier at saving. A code that is not found brings a warning and returns the focus
// to the field.
void TFormCadDupX::SairFornecedor()
{
    if (edFornecedor->text().trimmed().isEmpty()) {
        edFornecedorNome->clear();
        FCodigoFornecedor = 0;
        return;
    }
    if (VerificarFornecedor())
        return;
    const QString texto = QStringLiteral("Fornecedor não localizado.");
    Status(texto, true);
    Dialogos::Aviso(texto);
    edFornecedor->setFocus();
}

// ----- keys and leaving fields -----

bool TFormCadDupX::TeclaExtra(QKeyEvent* evento)
{
    // Masks the modifiers so that others, such as the keypad one, do not get in the way. F2 must
    // come without Ctrl, Shift or Alt, and Ctrl+F without Shift or Alt. True tells the caller that
    // the key was used.
    const Qt::KeyboardModifiers mods = evento->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && evento->key() == Qt::Key_F) {
        LocalizarTitulo();
        return true;
    }
    if (mods == Qt::NoModifier && evento->key() == Qt::Key_F2) {
        PesquisarFornecedor();
        return true;
    }
    return false;
}

bool TFormCadDupX::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && !FSaindo) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == edDuplicata && EhEnter(tecla)) {
            // Moving on leaves the number, which looks it up; a window that
            // is not active gets no focus events, so the lookup runs here.
            edFornecedor->setFocus();
            if (QApplication::focusWidget() != edFornecedor)
                ProtegerAcao([this] { CarregarPorDuplicata(); });
            return true;
        }
        if (objeto == edFornecedor && EhEnter(tecla)) {
            // On success the focus moves on, and leaving the field then passes through
            // SairFornecedor, which finds the supplier valid again. On failure the focus stays, so
            // there is just the status text and no warning window.
            ProtegerAcao([this] {
                if (VerificarFornecedor()) {
                    dtEmissao->setFocus();
                } else {
                    Status(QStringLiteral("Fornecedor não localizado."), true);
                }
            });
            return true;
        }
    }
    // Fields emptied or filled by a load, and focus lost while the window is not visible, are not
    // the user leaving a field and start no lookup.
    if (evento->type() == QEvent::FocusOut && (objeto == edDuplicata || objeto == edFornecedor) && !FSaindo
        && !FCarregando && isVisible()) {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        // Switching to another window or opening a popup, such as the field's context menu, also
        // takes the focus, but the user has not left the field.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) {
            // The lookup can open a message or move the focus, which sends more FocusOut events
            // through this filter. The flag stops them from starting a second lookup inside the
            // first. It is lowered after ProtegerAcao returns, so the actions must keep running
            // inside it.
            FSaindo = true;
            if (objeto == edDuplicata)
                ProtegerAcao([this] { CarregarPorDuplicata(); });
            else
                ProtegerAcao([this] { SairFornecedor(); });
            FSaindo = false;
        }
    }
    // The focus event is passed on and not consumed, since the line edit needs it to finish losing
    // the focus itself, for example to hide its cursor.
    return EditorCadastro::eventFilter(objeto, evento);
}

void TFormCadDupX::FormShow()
{
    EditorCadastro::FormShow();
    // Header and body in the main window's colours, when it gives them.
    const auto aplicar = [](QWidget* w, const QString& texto) {
        int cor = CorNenhuma;
        try {
            cor = TextoParaCor(texto);
        } catch (const std::exception&) {
            // A text that cannot be read as a colour is treated like no colour at all: the panel
            // keeps its present look and the window still opens.
            cor = CorNenhuma;
        }
        if (cor == CorNenhuma)
            return;
        // The selector uses the object name, so the background applies to the panel itself and is
        // not inherited by the fields inside it. The header also gets white labels, to be read on
        // its coloured band.
        w->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), CorParaQColor(cor).name())
                         + (w->objectName() == QLatin1String("pnlHeader")
                                ? QStringLiteral(" #pnlHeader QLabel { color: white; }")
                                : QString()));
    };
    aplicar(pnlHeader, CorFormTop);
    aplicar(pnlBody, CorForm);
}
