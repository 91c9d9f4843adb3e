/*
 * Runs the window of a client's current account: it finds the client, shows the statement with a
 * running balance, and adds or deletes entries. Loading checks the typed code, fills the grid and
 * then the sums; saving and deleting read the cash register again, write through ContaCorrente and
 * load the statement anew. The buttons and the keyboard shortcuts lead to the same methods, so the
 * checks live in those methods and not in the buttons' enabled state. The client code, the
 * register number and the three sums are the shared state, and 0 stands for no client and no open
 * register.
 */
#include "finance/formcaddup.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/banco/caixaatual.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/acesso/formacessos.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/base/numeros.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "finance/receber.h"
#include "registrations/buscas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

// A date of the statement: "dd/mm/yyyy", "-" when empty; nothing in the
// blank row.
QString TextoData(const QVariant& v)
{
    if (!v.isValid())
        return QString();
    // The value may come as a date with time or as a plain date; the time is dropped.
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

// Debit and credit: blank when zero.
QString TextoMovimento(const QVariant& v)
{
    const Dinheiro d = Dinheiro::DeVariant(v);
    return d.EhZero() ? QString() : d.Formatar(u"#,##0.00");
}

// Unlike the debit and credit columns, a balance of zero is shown; only the blank row, whose
// values are invalid, stays empty.
QString TextoSaldo(const QVariant& v) { return v.isValid() ? Dinheiro::DeVariant(v).Formatar(u"#,##0.00") : QString(); }

// Keys an edit accepts besides the `aceitos` characters: Backspace, Enter
// and anything with Ctrl or Alt (shortcuts).
bool TeclaRecusada(QKeyEvent* tecla, const QString& aceitos)
{
    const QString t = tecla->text();
    // Keys that produce no text, such as the arrows, pass as well.
    if (t.isEmpty() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = t.at(0);
    if (c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return false;
    // QChar also counts the digits of other scripts as digits, so the limit to ASCII is what keeps
    // them out.
    if (c.unicode() < 128 && (c.isDigit() || aceitos.contains(c)))
        return false;
    // What is left is refused only if it would print a character; control characters such as Tab
    // go through.
    return c.isPrint();
}

} // namespace

// Builds the controls first, then checks the connection, and only after that connects the signals
// and reads the register. The last calls bring the labels, the blank row and the buttons to one
// consistent starting state.
TFormCadDup::TFormCadDup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormCadDup"));
    setWindowTitle(QStringLiteral("Conta-corrente de clientes"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(960, 600);
    setMinimumSize(860, 560);
    setMaximumSize(1000, 600);

    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(16, 10, 12, 10), QStringLiteral("Conta-corrente de clientes"),
        QStringLiteral("Consulte débitos, créditos e registre ajustes financeiros com segurança"), pnlHeader, lblTitulo,
        lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    btnFechar->setFocusPolicy(Qt::NoFocus);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));

    // Client.
    pnlCliente = NovoPainel(pnlBody, QStringLiteral("pnlCliente"));
    edCliente = NovaEdicao(pnlCliente, QStringLiteral("edCliente"), 9);
    CampoNumerico(edCliente);
    edCliente->setPlaceholderText(QStringLiteral("Código"));
    edCliente->setFixedWidth(110);
    SpeedButton1 = Nomeado(new QToolButton(pnlCliente), QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Localizar cliente (F2)"));
    // Without a focus policy, a click here does not itself take the focus from edCliente, whose
    // loss of focus starts a client check.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    btnCarregar = NovoBotao(pnlCliente, QStringLiteral("Carregar"), QStringLiteral("btnCarregar"), true);
    lblClienteNome = NovoRotulo(pnlCliente, QStringLiteral("Informe ou localize um cliente."), QStringLiteral("lblClienteNome"),
                                {.negrito = true});
    lblCaixa = NovoRotulo(pnlCliente, QStringLiteral("Verificando caixa..."), QStringLiteral("lblCaixa"), {.negrito = true});
    auto* lc = new QHBoxLayout(pnlCliente);
    lc->setContentsMargins(12, 8, 12, 8);
    lc->addWidget(NovaLegenda(pnlCliente, QStringLiteral("CLIENTE")));
    lc->addWidget(edCliente);
    lc->addWidget(SpeedButton1);
    lc->addWidget(btnCarregar);
    lc->addWidget(lblClienteNome, 1);
    lc->addWidget(lblCaixa);

    // Sums.
    pnlResumo = NovoPainel(pnlBody, QStringLiteral("pnlResumo"));
    const FonteRotulo destaque{.negrito = true, .aumento = 3};
    lblDebitos = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblDebitos"), destaque);
    lblCreditos = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblCreditos"), destaque);
    lblSaldo = NovoRotulo(pnlResumo, Reais(Dinheiro()), QStringLiteral("lblSaldo"), destaque);
    auto* lr = new QHBoxLayout(pnlResumo);
    lr->setContentsMargins(12, 6, 12, 6);
    for (auto [legenda, valor] : {std::pair{QStringLiteral("TOTAL DE DÉBITOS"), lblDebitos},
                                  std::pair{QStringLiteral("TOTAL DE CRÉDITOS"), lblCreditos},
                                  std::pair{QStringLiteral("SALDO ATUAL"), lblSaldo}}) {
        auto* l = new QVBoxLayout;
        l->setSpacing(2);
        l->addWidget(NovaLegenda(pnlResumo, legenda));
        l->addWidget(valor);
        lr->addLayout(l, 1);
    }

    // Statement.
    pnlLista = NovoPainel(pnlBody, QStringLiteral("pnlLista"));
    lblListaResumo = NovoRotulo(pnlLista, QStringLiteral("Selecione um cliente para consultar."), QStringLiteral("lblListaResumo"));
    FModelo = new ModeloGrade(this);
    // Dates and amounts keep their room; the history takes what is left.
    const auto coluna = [](const char* campo, const QString& titulo, int largura, TipoColuna tipo,
                           ColunaGrade::Formatador formatar) {
        ColunaGrade c(QString::fromLatin1(campo), titulo, largura, tipo);
        c.formatar = std::move(formatar);
        return c;
    };
    // The field names must match those opened in both Preencher calls, here and in
    // CarregarExtrato; IdSelecionado also looks up "ID" by name.
    FModelo->DefinirColunas({
        {QStringLiteral("ID"), QStringLiteral("ID"), 0},
        coluna("DATA", QStringLiteral("DATA"), 82, TipoColuna::Data, TextoData),
        {QStringLiteral("HISTORICO"), QStringLiteral("HISTÓRICO"), 380},
        coluna("VENCIMENTO", QStringLiteral("VENCIMENTO"), 92, TipoColuna::Data, TextoData),
        coluna("DEBITO", QStringLiteral("DÉBITO"), 100, TipoColuna::Moeda, TextoMovimento),
        coluna("CREDITO", QStringLiteral("CRÉDITO"), 100, TipoColuna::Moeda, TextoMovimento),
        coluna("SALDO", QStringLiteral("SALDO"), 110, TipoColuna::Moeda, TextoSaldo),
    });
    gridMovimentos = Nomeado(new QTableView(pnlLista), QStringLiteral("gridMovimentos"));
    PrepararGrade(gridMovimentos, FModelo, {.alturaLinha = 22, .tabulacao = false, .preencher = true});
    // The ID column is hidden but stays in the model, because the deletion takes the entry's ID
    // from it.
    gridMovimentos->setColumnHidden(0, true);
    auto* ll = new QVBoxLayout(pnlLista);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(4);
    auto* topo = new QHBoxLayout;
    topo->addWidget(NovoRotulo(pnlLista, QStringLiteral("Movimentações do cliente"), QString(), {.negrito = true}));
    topo->addStretch(1);
    topo->addWidget(lblListaResumo);
    ll->addLayout(topo);
    ll->addWidget(gridMovimentos, 1);

    // New entry.
    pnlLancamento = NovoPainel(pnlBody, QStringLiteral("pnlLancamento"));
    dtData = Nomeado(new QDateEdit(pnlLancamento), QStringLiteral("dtData"));
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    dtData->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    edControle = NovaEdicao(pnlLancamento, QStringLiteral("edControle"), 15);
    edControle->setPlaceholderText(QStringLiteral("Opcional"));
    ForcarMaiusculas(edControle);
    edHistorico = NovaEdicao(pnlLancamento, QStringLiteral("edHistorico"), 40);
    edHistorico->setPlaceholderText(QStringLiteral("Descrição do lançamento"));
    ForcarMaiusculas(edHistorico);
    cbNatureza = Nomeado(new QComboBox(pnlLancamento), QStringLiteral("cbNatureza"));
    // The order is part of the logic: SalvarLancamento reads index 1 as credit, and
    // LimparLancamento goes back to index 0, debit.
    cbNatureza->addItems({QStringLiteral("Débito"), QStringLiteral("Crédito")});
    cbLiberarComissao = Nomeado(new QComboBox(pnlLancamento), QStringLiteral("cbLiberarComissao"));
    // Index 1 is read as yes when saving; index 0 is the default after clearing.
    cbLiberarComissao->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    edValor = NovaEdicao(pnlLancamento, QStringLiteral("edValor"), 20);
    CampoDinheiro(edValor);
    edValor->setPlaceholderText(QStringLiteral("0,00"));
    edValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnLimpar = NovoBotao(pnlLancamento, QStringLiteral("Limpar"), QStringLiteral("btnLimpar"), true);
    btnExcluir = NovoBotao(pnlLancamento, QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), true);
    btnSalvar = NovoBotao(pnlLancamento, QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), true);
    // An Enter that the event filter does not take can reach the dialog, which then presses this
    // default button.
    btnSalvar->setDefault(true);
    auto* lla = new QVBoxLayout(pnlLancamento);
    lla->setContentsMargins(12, 8, 12, 8);
    lla->addWidget(NovoRotulo(pnlLancamento, QStringLiteral("Novo lançamento"), QString(), {.negrito = true}));
    auto* campos = new QHBoxLayout;
    campos->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Data"), dtData));
    campos->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Cupom/controle"), edControle));
    campos->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Histórico"), edHistorico), 3);
    campos->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Natureza"), cbNatureza));
    campos->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Liberar comissão"), cbLiberarComissao));
    campos->addWidget(CampoComLegenda(pnlLancamento, QStringLiteral("Valor"), edValor), 1);
    lla->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(NovoRotulo(pnlLancamento, QStringLiteral("F2 localiza  |  F5 carrega  |  Ctrl+Enter salva  |  Del exclui  |  Esc fecha")));
    botoes->addStretch(1);
    botoes->addWidget(btnLimpar);
    botoes->addWidget(btnExcluir);
    botoes->addWidget(btnSalvar);
    lla->addLayout(botoes);

    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(8);
    corpo->addWidget(pnlCliente);
    corpo->addWidget(pnlResumo);
    corpo->addWidget(pnlLista, 1);
    corpo->addWidget(pnlLancamento);
    cabecalho.raiz->addWidget(pnlBody, 1);

    setTabOrder(edCliente, btnCarregar);
    setTabOrder(btnCarregar, gridMovimentos);
    setTabOrder(gridMovimentos, dtData);
    setTabOrder(dtData, edControle);
    setTabOrder(edControle, edHistorico);
    setTabOrder(edHistorico, cbNatureza);
    setTabOrder(cbNatureza, cbLiberarComissao);
    setTabOrder(cbLiberarComissao, edValor);
    setTabOrder(edValor, btnLimpar);
    setTabOrder(btnLimpar, btnExcluir);
    setTabOrder(btnExcluir, btnSalvar);

    LimparCliente(QStringLiteral("Informe ou localize um cliente."));
    TLOGON* logon = TLOGON::Instancia();
    // Checked before the filter is installed and before VerificarCaixa, which needs the database.
    // The throw leaves the constructor, so the window is never shown without a connection.
    if (!logon || !logon->Conectado())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ProtegerAcao([this] { LocalizarCliente(); }); });
    connect(btnCarregar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { CarregarExtrato(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { SalvarLancamento(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { ExcluirLancamento(); }); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] {
        LimparLancamento();
        edHistorico->setFocus();
    });
    // The view has a selection model for these rows only after PrepararGrade has given it FModelo.
    // A later setModel would bring a new selection model and lose this connection.
    connect(gridMovimentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { AtualizarBotoes(); });
    // The window sees its keys before its controls.
    qApp->installEventFilter(this);

    // The grid starts with one blank row. Its ID is invalid, so IdSelecionado answers 0 for it and
    // the delete button stays disabled.
    FModelo->Preencher([](LinhasLidas& d) {
        d.Abrir({QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("VENCIMENTO"),
                 QStringLiteral("DEBITO"), QStringLiteral("CREDITO"), QStringLiteral("SALDO")});
        d.Adicionar({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    });
    LimparLancamento();
    VerificarCaixa();
    MostrarResumo();
}

TFormCadDup::~TFormCadDup() { qApp->removeEventFilter(this); }

void TFormCadDup::Colorir(QLabel* rotulo, int cor)
{
    rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(CorParaQColor(cor).name()));
}

// Code 0 is what the rest of the window takes as no client; the grid and the sums are not touched
// here.
void TFormCadDup::LimparCliente(const QString& rotulo)
{
    FClienteCodigo = 0;
    FClienteNome.clear();
    lblClienteNome->setText(rotulo);
}

// Resets only the entry fields and keeps the client and the statement. Saving calls it after the
// write has succeeded, so a refused entry keeps what was typed.
void TFormCadDup::LimparLancamento()
{
    dtData->setDate(Relogio::Hoje());
    edControle->clear();
    edHistorico->clear();
    cbNatureza->setCurrentIndex(0);
    cbLiberarComissao->setCurrentIndex(0);
    edValor->clear();
}

// Reads the open register from the database again. It runs before a save or a deletion and again
// after a failed one, since another terminal can close the register while this window is open.
void TFormCadDup::VerificarCaixa()
{
    FCaixa = CaixaAtual(Conexao());
    if (FCaixa != 0) {
        lblCaixa->setText(QStringLiteral("Caixa aberto: %1").arg(FCaixa));
        FCorCaixa = CorPositiva;
    } else {
        lblCaixa->setText(QStringLiteral("Caixa fechado: consultas liberadas, lançamentos bloqueados"));
        FCorCaixa = CorNegativa;
    }
    Colorir(lblCaixa, FCorCaixa);
    AtualizarBotoes();
}

// Answers 0 when no row is current and when the current row is the blank one, so callers have a
// single test for nothing to delete.
int TFormCadDup::IdSelecionado() const
{
    const QModelIndex atual = gridMovimentos->currentIndex();
    if (!atual.isValid())
        return 0;
    const QVariant id = FModelo->Valor(atual.row(), QStringLiteral("ID"));
    return id.isValid() && !id.isNull() ? id.toInt() : 0;
}

// Depends on FCaixa and on the current row, so it has to run after either changes. It only guides
// the user: Ctrl+Enter and Del reach the save and the deletion without passing through the
// buttons, and those methods test the same conditions themselves.
void TFormCadDup::AtualizarBotoes()
{
    btnSalvar->setEnabled(FCaixa != 0);
    btnExcluir->setEnabled(FCaixa != 0 && IdSelecionado() != 0);
}

// Checks the code typed in a field against CLIENTES and answers through the two references. They
// are cleared first, so after a false the code is 0 and the name empty, never those of the client
// before. With mensagens off, a failure changes only the label: no dialog opens and the focus does
// not move.
bool VerificarClienteDigitado(QLineEdit* campo, QLabel* rotulo, bool mensagens, const TextosCliente& textos,
                              int& codigo, QString& nome)
{
    codigo = 0;
    nome.clear();
    bool ok = false;
    // The conversion fails for an empty text, for letters and for a number too large for an int,
    // such as 99999999999; zero and negative numbers are refused with them.
    const int numero = campo->text().trimmed().toInt(&ok);
    if (!ok || numero <= 0) {
        rotulo->setText(textos.informe);
        if (mensagens) {
            Dialogos::Aviso(textos.codigoInvalido);
            campo->setFocus();
        }
        return false;
    }
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 C.CODIGO, C.NOME FROM CLIENTES C WHERE C.CODIGO = :CODIGO"),
                                  {{QStringLiteral("CODIGO"), numero}});
    if (!ProximaLinha(q)) {
        // The query is ended first, so it is not left active while the warning waits for an
        // answer.
        q.finish();
        rotulo->setText(textos.naoEncontrado);
        if (mensagens) {
            Dialogos::Aviso(textos.naoEncontradoAviso);
            campo->setFocus();
            campo->selectAll();
        }
        return false;
    }
    codigo = q.value(0).toInt();
    nome = TextoAparado(q.value(1));
    q.finish();
    // Code 42 is shown as "000042 - " and the name. The name is put in last, so a percent sign in
    // it cannot be taken for a placeholder.
    rotulo->setText(QStringLiteral("%1 - %2").arg(codigo, 6, 10, QLatin1Char('0')).arg(nome));
    return true;
}

// The check writes straight into FClienteCodigo and FClienteNome, so a failed one leaves the
// window without a client.
bool TFormCadDup::CarregarCliente(bool mensagens)
{
    static const TextosCliente textos{QStringLiteral("Informe ou localize um cliente."),
                                      QStringLiteral("Informe um código de cliente válido."),
                                      QStringLiteral("Cliente não encontrado."),
                                      QStringLiteral("O cliente informado não foi encontrado.")};
    if (!VerificarClienteDigitado(edCliente, lblClienteNome, mensagens, textos, FClienteCodigo, FClienteNome))
        return false;
    // Puts back the code as a plain number: "0042" becomes "42".
    edCliente->setText(QString::number(FClienteCodigo));
    return true;
}

// Loads the statement of the client in the field, checking the code again first. The sums are
// gathered in local variables and reach the fields only once the whole statement has been read.
void TFormCadDup::CarregarExtrato()
{
    if (!CarregarCliente(true))
        return;
    CursorEspera cursor;
    // The old sums are dropped before the query, so if it throws, the handler below shows zeros
    // instead of amounts from an earlier load.
    FTotalDebitos = FTotalCreditos = FSaldo = Dinheiro();
    const int codigo = FClienteCodigo;
    Dinheiro debitos, creditos, saldo;
    try {
        FModelo->Preencher([&](LinhasLidas& d) {
            LinhasLidas lidos;
            // The query has one parameter for its debit side and one for its credit side; both
            // take the same client.
            lidos.CarregarSql(Conexao(), ContaCorrente::SqlExtrato(ContaCorrente::Textos::Tela),
                              {{QStringLiteral("CODIGO_DEBITO"), codigo}, {QStringLiteral("CODIGO_CREDITO"), codigo}});
            d.Abrir({QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"), QStringLiteral("VENCIMENTO"),
                     QStringLiteral("DEBITO"), QStringLiteral("CREDITO"), QStringLiteral("SALDO")});
            const int n = lidos.Quantidade();
            // At least one row is reserved because an empty statement still gets its blank row.
            d.Reservar(std::max(n, 1));
            const int cId = lidos.IndiceCampo(QStringLiteral("ID"));
            const int cData = lidos.IndiceCampo(QStringLiteral("DATA_MOVIMENTO"));
            const int cVenc = lidos.IndiceCampo(QStringLiteral("VENCIMENTO"));
            const int cHist = lidos.IndiceCampo(QStringLiteral("HISTORICO"));
            const int cDeb = lidos.IndiceCampo(QStringLiteral("DEBITO"));
            const int cCred = lidos.IndiceCampo(QStringLiteral("CREDITO"));
            for (int r = 0; r < n; ++r) {
                const Dinheiro deb = Dinheiro::DeVariant(lidos.Valor(r, cDeb));
                const Dinheiro cred = Dinheiro::DeVariant(lidos.Valor(r, cCred));
                debitos += deb;
                creditos += cred;
                // The balance runs down the rows in the order the query returns them: a debit of
                // 100.00 followed by a credit of 30.00 shows 100.00 and then 70.00.
                saldo += deb - cred;
                d.Adicionar({lidos.Valor(r, cId), lidos.Valor(r, cData), lidos.Valor(r, cHist).toString().trimmed(),
                             lidos.Valor(r, cVenc), deb.ParaVariant(), cred.ParaVariant(), saldo.ParaVariant()});
            }
            if (n == 0) // an empty statement shows one blank row
                d.Adicionar({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
        });
    } catch (...) {
        // Refreshes the labels and buttons for the zeroed sums before the error goes on to the
        // caller.
        MostrarResumo();
        throw;
    }
    FTotalDebitos = debitos;
    FTotalCreditos = creditos;
    FSaldo = saldo;
    // Column 1 is used because column 0, the ID, is hidden. Making the first row current also
    // gives the delete button a row to act on.
    if (FModelo->Linhas() > 0)
        gridMovimentos->setCurrentIndex(FModelo->index(0, 1));
    MostrarResumo();
}

void TFormCadDup::MostrarResumo()
{
    lblDebitos->setText(Reais(FTotalDebitos));
    lblCreditos->setText(Reais(FTotalCreditos));
    lblSaldo->setText(Reais(FSaldo));
    // The balance is debits minus credits, so a value above zero is an amount the client owes and
    // takes the negative color; zero takes the positive one.
    FCorSaldo = FSaldo > Dinheiro() ? CorNegativa : CorPositiva;
    Colorir(lblSaldo, FCorSaldo);
    // The row count alone cannot tell an empty statement, which still holds its blank row, so the
    // second test looks at the ID of the first row.
    if (FClienteCodigo == 0)
        lblListaResumo->setText(QStringLiteral("Selecione um cliente para consultar."));
    else if (FModelo->Linhas() > 0 && FModelo->IdDaLinha(0) != 0)
        lblListaResumo->setText(QStringLiteral("Extrato atualizado para %1.").arg(FClienteNome));
    else
        lblListaResumo->setText(QStringLiteral("Nenhum movimento encontrado."));
    AtualizarBotoes();
}

bool TFormCadDup::ConverterValor(const QString& texto, Dinheiro& valor) { return LerValorContaCorrente(texto, valor); }

// Checks client, register, history, value and control in that order, and stops at the first
// refusal with the typed fields kept. Only then is an ID drawn and the entry written.
void TFormCadDup::SalvarLancamento()
{
    // The code may have been edited since the statement was loaded, so the client is taken from
    // the field again.
    if (!CarregarCliente(true))
        return;
    VerificarCaixa();
    if (FCaixa == 0) {
        Dialogos::Aviso(ContaCorrente::CaixaFechadoLancamento);
        return;
    }
    ContaCorrente::Lancamento l;
    l.cliente = FClienteCodigo;
    l.data = dtData->date();
    l.historico = edHistorico->text().trimmed();
    if (l.historico.isEmpty()) {
        Dialogos::Aviso(QStringLiteral("Informe o histórico do lançamento."));
        edHistorico->setFocus();
        return;
    }
    // The order counts: the amount is compared only after the text was converted, and the limit is
    // tested only for an amount above zero. A typed "0,00" therefore gets the message about zero.
    const QString recusa = !ConverterValor(edValor->text(), l.valor) || l.valor <= Dinheiro()
        ? QStringLiteral("Informe um valor maior que zero.")
        : !DentroDoLimite(l.valor) ? MensagemLimiteValor() : QString();
    if (!recusa.isEmpty()) {
        Dialogos::Aviso(recusa);
        edValor->setFocus();
        edValor->selectAll();
        return;
    }
    l.controle = edControle->text().trimmed();
    l.liberarComissao = cbLiberarComissao->currentIndex() == 1;
    if (l.liberarComissao) {
        // Only the success of the conversion matters and the number is thrown away, since the
        // control is passed on as text. "123" is accepted, while "12A" or an empty field is
        // refused.
        bool inteiro = false;
        l.controle.toInt(&inteiro);
        if (!inteiro) {
            Dialogos::Aviso(QStringLiteral("Informe um numero de controle valido para liberar a comissao."));
            edControle->setFocus();
            return;
        }
    }
    l.credito = cbNatureza->currentIndex() == 1;
    // The number is drawn outside the write, so one that fails afterwards leaves a gap in the IDs.
    const int id = ProximoValorGerador(Conexao(), QStringLiteral("RECARQ"));
    try {
        ContaCorrente::GravarLancamento(Conexao(), id, l);
    } catch (const ErroSistema& e) {
        // Closed by another terminal since the check above.
        VerificarCaixa();
        // These two refusals are recognized by their text and shown as warnings, with the entry
        // still in the fields to be tried again. Other errors go on to the caller.
        if (e.Mensagem() == ContaCorrente::CaixaFechadoLancamento || e.Mensagem() == ContaCorrente::CaixaAlterado) {
            Dialogos::Aviso(e.Mensagem());
            return;
        }
        throw;
    }
    // Clears the fields but not the client, so the statement loaded next is that of the same
    // client and already holds the new entry when the message appears.
    LimparLancamento();
    CarregarExtrato();
    Dialogos::Informacao(QStringLiteral("Lançamento registrado com sucesso."));
}

bool TFormCadDup::AutorizarGerente()
{
    // Set to "N" before the access window opens: closing it without an answer counts as a refusal,
    // and an "S" from an earlier use cannot carry over.
    AutorizadorGerente = QStringLiteral("N");
    TFormAcessos::Executar();
    return AutorizadorGerente == QLatin1String("S");
}

// The register is checked before a manager is called, and the confirmation comes last, so nobody
// is asked to authorize a deletion that is already known to be refused.
void TFormCadDup::ExcluirLancamento()
{
    // Read once, before the dialogs, so the ID deleted is that of the row current when the action
    // began.
    const int id = IdSelecionado();
    if (id == 0) {
        Dialogos::Informacao(QStringLiteral("Selecione um movimento para excluir."));
        return;
    }
    VerificarCaixa();
    if (FCaixa == 0) {
        Dialogos::Aviso(ContaCorrente::CaixaFechadoExclusao);
        return;
    }
    if (!AutorizarGerente()) {
        Dialogos::Aviso(QStringLiteral("Usuário não autorizado."));
        return;
    }
    if (!Dialogos::Confirmar(QStringLiteral("Deseja excluir definitivamente o lançamento selecionado?")))
        return;
    try {
        ContaCorrente::ExcluirLancamento(Conexao(), id);
    } catch (const ErroSistema& e) {
        // Unlike in SalvarLancamento, other errors are shown here and not thrown on, so that the
        // statement is still reloaded; the row may already have been removed by another terminal.
        VerificarCaixa();
        if (e.Mensagem() == ContaCorrente::CaixaFechadoExclusao || e.Mensagem() == ContaCorrente::CaixaAlterado)
            Dialogos::Aviso(e.Mensagem());
        else
            Dialogos::Erro(e.Mensagem());
        CarregarExtrato();
        return;
    }
    CarregarExtrato();
}

void TFormCadDup::LocalizarCliente()
{
    // The search answers through this shared string. Emptying it first makes a cancelled search
    // read as empty instead of repeating the last choice.
    CodigoSelecionado.clear();
    BuscarCliente(this);
    const QString codigo = CodigoSelecionado.trimmed();
    if (codigo.isEmpty())
        return;
    edCliente->setText(codigo);
    if (CarregarCliente(true))
        CarregarExtrato();
}

void TFormCadDup::showEvent(QShowEvent* evento)
{
    // A show event can come more than once. The window is fitted to the work area only the first
    // time, while the theme and the focus are set again on each show.
    if (!FAjustado) {
        FAjustado = true;
        AjustarAreaTrabalho(this, QSize(1000, 600));
    }
    QDialog::showEvent(evento);
    AplicarTemaTela(this, {QStringLiteral("pnlCliente"), QStringLiteral("pnlResumo"), QStringLiteral("pnlLancamento")});
    edCliente->setFocus();
}

// Escape and the close button both end here through reject, so the rows are released on either way
// out.
void TFormCadDup::done(int resultado)
{
    FModelo->Limpar();
    QDialog::done(resultado);
}

// Sits on the application, so it sees events of other windows too and must let them pass.
// Returning true swallows a key; returning false hands it to the control as usual.
bool TFormCadDup::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edCliente && evento->type() == QEvent::FocusOut) {
        // Leaving the field checks the client quietly: a warning that puts the focus back would
        // get in the way of the move to another control. The event itself still goes on to the
        // field.
        if (!edCliente->text().trimmed().isEmpty())
            ProtegerAcao([this] { CarregarCliente(false); });
        return false;
    }
    // Qt sends a key to the native window object before the widget, and the application filter
    // sees both. Skipping objects that are not widgets keeps one key press from acting twice.
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    auto* alvo = static_cast<QWidget*>(objeto);
    // Keys meant for a message box or the client search belong to another window and must not
    // trigger shortcuts here.
    if (alvo->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Holding Del sends repeats; swallowing them makes one press start one deletion at most.
    if (tecla->isAutoRepeat() && tecla->key() == Qt::Key_Delete)
        return true;
    // Enter on the numeric keypad carries the keypad modifier. It is removed so that this key
    // passes the same comparisons as the main Enter.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    const int k = tecla->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
        reject();
        return true;
    }
    if (k == Qt::Key_F2 && mods == Qt::NoModifier) {
        ProtegerAcao([this] { LocalizarCliente(); });
        return true;
    }
    if (k == Qt::Key_F5 && mods == Qt::NoModifier) {
        ProtegerAcao([this] { CarregarExtrato(); });
        return true;
    }
    if (enter && mods == Qt::ControlModifier) {
        ProtegerAcao([this] { SalvarLancamento(); });
        return true;
    }
    // Del acts on the selected entry wherever the focus is in this window, so the text fields do
    // not receive it for erasing a character.
    if (k == Qt::Key_Delete && mods == Qt::NoModifier) {
        ProtegerAcao([this] { ExcluirLancamento(); });
        return true;
    }
    if (alvo == edCliente) {
        if (enter && mods == Qt::NoModifier) {
            ProtegerAcao([this] { CarregarExtrato(); });
            return true;
        }
        // With no extra characters accepted, only ASCII digits and the editing keys get through; a
        // letter is swallowed here.
        return TeclaRecusada(tecla, QString());
    }
    if (alvo == edValor) {
        if (enter && mods == Qt::NoModifier) {
            ProtegerAcao([this] { SalvarLancamento(); });
            return true;
        }
        // The value also takes the comma and the point, so "1.234,56" can be typed; whether it is
        // a valid amount is decided when saving.
        return TeclaRecusada(tecla, QStringLiteral(",."));
    }
    return false;
}
