/*
 * Gives the report screens their shared parts: helpers that describe columns and summary items,
 * and a dialog with filters, totals, a grid and the buttons that emit the report. A changed filter
 * only marks the result as stale; AtualizarConsulta reads the rows again into the grid's model,
 * and EmitirRelatorio does so first when needed, then builds the report and shows or prints it.
 * FConsultaAtual ties these steps together, telling whether the rows still match the filters.
 * After each step AtualizarResumo brings the buttons, totals and list text in line with it.
 */
#include "core/relatorio/filtrorelatorio.h"

#include <memory>
#include "core/banco/escrita.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// Shared pieces
// ---------------------------------------------------------------------------
FaixaCabecalho CabecalhoRelatorio(int margemDireita)
{
    return {.margens = QMargins(18, 8, margemDireita, 8), .espacamento = 2, .altura = 64, .pontosTitulo = 15,
            .branco = FaixaCabecalho::Branco::Tela};
}

// Creates both date fields and hands them back through the reference parameters; `pai` owns them.
// The object names are fixed, so a second pair under the same parent could not be told apart by
// name.
void CriarPeriodo(QWidget* pai, QDateEdit*& dtInicial, QDateEdit*& dtFinal)
{
    dtInicial = new QDateEdit(pai);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new QDateEdit(pai);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    for (QDateEdit* d : {dtInicial, dtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    // Read once, so both dates come from the same day even around midnight. On 17 May the period
    // runs from 1 May to 17 May; on the first of a month both dates are equal.
    const QDate hoje = Relogio::Hoje();
    dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtFinal->setDate(hoje);
}

// Equal dates are valid and mean a single day. On a reversed period the user is warned and the
// focus goes to the initial date.
bool PeriodoValido(QDateEdit* dtInicial, QDateEdit* dtFinal)
{
    if (dtInicial->date() <= dtFinal->date())
        return true;
    Dialogos::Aviso(QStringLiteral("A data inicial não pode ser maior que a data final."));
    dtInicial->setFocus();
    return false;
}

// The modifiers must be exactly Ctrl, so Ctrl+Shift+P is not taken. The result tells the caller
// whether the key was used up; `emitir` receives true for P (print) and false for R.
bool AtalhoRelatorio(Qt::KeyboardModifiers modificadores, int tecla, const std::function<void(bool imprimir)>& emitir)
{
    if (modificadores != Qt::ControlModifier || (tecla != Qt::Key_R && tecla != Qt::Key_P))
        return false;
    emitir(tecla == Qt::Key_P);
    return true;
}

ColunaRelatorio ColunaCampo(const char* nome, const QString& titulo, double x, double largura, const char* campo,
                            TipoValor tipo)
{
    ColunaRelatorio c;
    // Names and fields come in as Latin-1 literals, while titles are QString because they may
    // carry any text.
    c.nome = QString::fromLatin1(nome);
    c.titulo = titulo;
    c.x = x;
    c.largura = largura;
    c.campo = QString::fromLatin1(campo);
    c.tipo = tipo;
    return c;
}

ColunaRelatorio ColunaLivre(const char* nome, const QString& titulo, double x, double largura, const char* campo)
{
    ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, campo);
    c.livre = true;
    return c;
}

ColunaRelatorio ColunaData(const DadosRelatorio*, const char* nome, const QString& titulo, double x, double largura,
                           const char* campo)
{
    // The paginator prints a date field as "dd/mm/yyyy", "-" when empty.
    return ColunaCampo(nome, titulo, x, largura, campo, TipoValor::Data);
}

ResumoRelatorio ResumoContagem(const QString& titulo, const QString& quantidade, const QList<ItemResumo>& itens,
                               const QString& nomeQuantidade)
{
    ResumoRelatorio r;
    r.mostrar = true;
    r.titulo = titulo;
    r.quantidade = quantidade;
    r.nomeQuantidade = nomeQuantidade;
    r.itens = itens;
    return r;
}

ItemResumo ItemResumoValor(const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& valor)
{
    ItemResumo i;
    i.rotulo = rotulo;
    i.nome = QString::fromLatin1(nome);
    i.coluna = QString::fromLatin1(coluna);
    i.valor = valor;
    return i;
}

ColunaRelatorio ColunaValor(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                            double largura, const char* campo)
{
    ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, campo, TipoValor::Moeda);
    c.alinhamento = Alinhamento::Direita;
    c.mascara = QStringLiteral("#,##0.00");
    const QString nomeCampo = c.campo;
    // The function keeps the bare `dados` pointer, so the data must outlive the column and its
    // copies. The field name is captured by value and does not depend on `c`, which ends with this
    // call.
    c.moeda = [dados, nomeCampo](const LinhaRelatorio& l) { return ValorCampoMoeda(dados, l.linha, nomeCampo); };
    return c;
}

ColunaRelatorio ColunaSubtotal(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                               double largura, const char* campo, const char* subtotal)
{
    ColunaRelatorio c = ColunaValor(dados, nome, titulo, x, largura, campo);
    c.somar = true;
    c.nomeSubtotal = QString::fromLatin1(subtotal);
    return c;
}

// Differs from ColunaValor only in the printed text: a zero shows `zero`, for example "-", in
// place of a formatted 0. The numeric function set by ColunaValor stays in place.
ColunaRelatorio ColunaMovimento(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                                double largura, const char* campo, const QString& zero)
{
    ColunaRelatorio c = ColunaValor(dados, nome, titulo, x, largura, campo);
    const QString nomeCampo = c.campo;
    c.texto = [dados, nomeCampo, zero](const LinhaRelatorio& l) {
        const Dinheiro v = ValorCampoMoeda(dados, l.linha, nomeCampo);
        return v.EhZero() ? zero : v.Formatar(u"#,##0.00");
    };
    return c;
}

// Works out all balances once, when the column is created, so pages can be drawn in any order or
// again without adding twice. Rows must already be in their final order, and later changes to the
// data do not show. From an opening 100, a debit of 50 gives 150 in the first row, and a credit of
// 30 then gives 120 in the second.
ColunaRelatorio ColunaSaldoCorrente(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                                    double largura, const Dinheiro& inicial)
{
    // Shared, because the function below is copied along with the column: the copies use one list,
    // which lives as long as the last of them.
    auto saldos = std::make_shared<QList<Dinheiro>>();
    if (dados && dados->Aberto()) {
        Dinheiro saldo = inicial;
        for (int r = 0; r < dados->Quantidade(); ++r) {
            saldo += ValorCampoMoeda(dados, r, QStringLiteral("DEBITO")) - ValorCampoMoeda(dados, r, QStringLiteral("CREDITO"));
            saldos->append(saldo);
        }
    }
    ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, "SALDO", TipoValor::Moeda);
    c.alinhamento = Alinhamento::Direita;
    c.mascara = QStringLiteral("#,##0.00");
    c.destaque = true;
    c.moeda = [saldos](const LinhaRelatorio& l) {
        // A row outside the list, as when the data was null or closed at creation, gives a default
        // Dinheiro instead of reading past the end.
        return l.linha >= 0 && l.linha < saldos->size() ? saldos->at(l.linha) : Dinheiro();
    };
    return c;
}

ItemResumo ItemResumoColuna(const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& valor, bool grande)
{
    ItemResumo i;
    i.rotulo = rotulo;
    i.nome = QString::fromLatin1(nome);
    i.coluna = QString::fromLatin1(coluna);
    i.valor = valor;
    i.grande = grande;
    return i;
}

// ---------------------------------------------------------------------------
// TFormFiltroRelatorio
// ---------------------------------------------------------------------------
TFormFiltroRelatorio::TFormFiltroRelatorio(const Opcoes& opcoes, QWidget* parent) : QDialog(parent)
{
    // Checked before any widget is built, because the constructor ends with a query for the
    // company and could not finish without a connection.
    TLOGON* logon = TLOGON::Instancia();
    if (!logon || !logon->Conectado())
        throw ErroSistema(opcoes.semConexao);

    setObjectName(opcoes.nome);
    setWindowTitle(opcoes.titulo);
    // Without a frame there is no title bar to close the window with, so the header's button and
    // Esc take over that task.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StaticContents);

    // Header.
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, CabecalhoRelatorio(14), opcoes.titulo, opcoes.subtitulo, pnlHeader, lblTitulo, lblSubtitulo);
    pnlHeader->setAutoFillBackground(true);
    btnFechar = BotaoFecharTexto(cabecalho, QStringLiteral("Fechar"));

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"), true);

    // Filters.
    pnlFiltros = NovoPainel(pnlBody, QStringLiteral("pnlFiltros"), true);
    // Starts empty and takes the free width of the row, which keeps the update button at the right
    // edge, level with the bottom of whatever filters are added.
    FLayoutFiltros = new QHBoxLayout;
    FLayoutFiltros->setSpacing(10);
    btnAtualizar = new QPushButton(opcoes.textoAtualizar, pnlFiltros);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    // Enter in a filter field presses the dialog's default button, so it runs the query.
    btnAtualizar->setDefault(true);
    lblFiltroAjuda = NovoRotulo(pnlFiltros, opcoes.ajuda, QStringLiteral("lblFiltroAjuda"));
    auto* linhaFiltros = new QHBoxLayout;
    linhaFiltros->addLayout(FLayoutFiltros, 1);
    linhaFiltros->addWidget(btnAtualizar, 0, Qt::AlignBottom);
    auto* filtros = new QVBoxLayout(pnlFiltros);
    filtros->setContentsMargins(12, 8, 12, 8);
    filtros->addLayout(linhaFiltros);
    filtros->addWidget(lblFiltroAjuda);

    // Totals.
    pnlResumo = NovoPainel(pnlBody, QStringLiteral("pnlResumo"), true);
    FLayoutResumo = new QHBoxLayout(pnlResumo);
    FLayoutResumo->setContentsMargins(12, 8, 12, 8);
    FLayoutResumo->setSpacing(16);

    // List.
    pnlLista = NovoPainel(pnlBody, QStringLiteral("pnlLista"), true);
    lblListaTitulo = NovoRotulo(pnlLista, opcoes.tituloLista, QStringLiteral("lblListaTitulo"), {.negrito = true});
    lblListaResumo = NovoRotulo(pnlLista, QStringLiteral("Atualizando consulta..."), QStringLiteral("lblListaResumo"));
    lblListaResumo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade = new QTableView(pnlLista);
    grade->setObjectName(opcoes.nomeGrade.isEmpty() ? QStringLiteral("grade") : opcoes.nomeGrade);
    FModeloGrade = new ::ModeloGrade(this);
    PrepararGrade(grade, FModeloGrade, {.linhasAlternadas = true});
    auto* topoLista = new QHBoxLayout;
    topoLista->addWidget(lblListaTitulo);
    topoLista->addStretch();
    topoLista->addWidget(lblListaResumo);
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(12, 8, 12, 8);
    lista->addLayout(topoLista);
    lista->addWidget(grade, 1);

    // Actions.
    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"), true);
    lblAcoesNota = NovoRotulo(pnlAcoes, opcoes.notaAcoes, QStringLiteral("lblAcoesNota"));
    btnVisualizar = NovoBotao(pnlAcoes, opcoes.textoVisualizar, QStringLiteral("btnVisualizar"));
    // Nothing can be emitted before a query has run; AtualizarResumo enables both buttons once the
    // result is current and has rows.
    btnVisualizar->setEnabled(false);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Imprimir direto"), QStringLiteral("btnImprimir"));
    btnImprimir->setEnabled(false);
    // Hidden here, yet Ctrl+P reaches the same EmitirRelatorio(true) through eventFilter, whether
    // or not the button is shown.
    btnImprimir->setVisible(false);
    auto* acoes = new QHBoxLayout(pnlAcoes);
    acoes->setContentsMargins(12, 8, 12, 8);
    acoes->addWidget(lblAcoesNota, 1);
    acoes->addWidget(btnImprimir);
    acoes->addWidget(btnVisualizar);

    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(8);
    corpo->addWidget(pnlFiltros);
    corpo->addWidget(pnlResumo);
    // Only the list has a stretch factor, so extra height goes to the grid while the other panels
    // keep theirs.
    corpo->addWidget(pnlLista, 1);
    corpo->addWidget(pnlAcoes);

    cabecalho.raiz->addWidget(pnlBody, 1);

    // The designed size, kept within the work area of the monitor, centred.
    QSize tamanho = opcoes.tamanho;
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // Each side is limited on its own: a designed 1200 x 800 on a work area of 1024 x 900
        // becomes 1024 x 800.
        tamanho = tamanho.boundedTo(area.size());
        resize(tamanho);
        move(area.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2));
    } else {
        resize(tamanho);
    }

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { AtualizarConsulta(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { EmitirRelatorio(false); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { EmitirRelatorio(true); });

    // Key preview: the screen sees every key of its widgets first.
    qApp->installEventFilter(this);

    // Read once, when the screen is created. A change to the company's record reaches the reports
    // only through a new screen.
    CarregarEmpresa(opcoes.sqlEmpresa);
}

// Ends the application-wide filter the constructor installed, so keys pressed elsewhere stop
// passing through this object.
TFormFiltroRelatorio::~TFormFiltroRelatorio() { qApp->removeEventFilter(this); }

// Keeps the first row only, as trimmed text under upper-case column names. Without a row
// FTemEmpresa stays false and the map stays empty.
void TFormFiltroRelatorio::CarregarEmpresa(const QString& sql)
{
    FEmpresa.clear();
    FTemEmpresa = false;
    QSqlQuery q = ExecutarNomeado(Conexao(), sql);
    if (ProximaLinha(q)) {
        FTemEmpresa = true;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            FEmpresa.insert(r.fieldName(i).toUpper(), q.value(i).toString().trimmed());
    }
    q.finish();
}

QString TFormFiltroRelatorio::CampoEmpresa(const QString& campo) const
{
    // The key gets the same upper case as when it was stored, so "cnpj" finds "CNPJ". An unknown
    // field gives an empty text, not an error.
    return FEmpresa.value(campo.trimmed().toUpper());
}

CabecalhoEmpresa TFormFiltroRelatorio::CabecalhoCompleto() const
{
    return CabecalhoEmpresa::Completo(CampoEmpresa(QStringLiteral("EMPRESA")), CampoEmpresa(QStringLiteral("ENDERECO")),
                                      CampoEmpresa(QStringLiteral("CIDADE")), CampoEmpresa(QStringLiteral("ESTADO")),
                                      CampoEmpresa(QStringLiteral("CNPJ")), CampoEmpresa(QStringLiteral("IESTADUAL")));
}

// Wraps the value label in a card with its caption. The label needs its object name beforehand,
// since the card's name is made from it: "lblTotal" gives "cartao_lblTotal". The cards share the
// width equally.
void TFormFiltroRelatorio::AdicionarResumo(const QString& legenda, QLabel* valor)
{
    QFrame* cartao = NovoPainel(pnlResumo, QStringLiteral("cartao_") + valor->objectName());
    QLabel* rotulo = NovaLegenda(cartao, legenda);
    valor->setParent(cartao);
    AjustarFonte(valor, {.negrito = true, .escala = 1.3});
    auto* l = new QVBoxLayout(cartao);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(rotulo);
    l->addWidget(valor);
    FLayoutResumo->addWidget(cartao, 1);
}

void TFormFiltroRelatorio::DefinirColunasGrade(const QList<ColunaGrade>& colunas)
{
    FModeloGrade->DefinirColunas(colunas);
}

// Like the two overloads below, reacts to changes made by code as well as by the user, so a filter
// given its start value after this call also marks the result as stale.
void TFormFiltroRelatorio::LigarFiltro(QDateEdit* filtro)
{
    connect(filtro, &QDateEdit::dateChanged, this, [this] { FiltroChange(); });
}

void TFormFiltroRelatorio::LigarFiltro(QComboBox* filtro)
{
    // Filling an empty combo box after this call moves its index from -1 to 0 and so counts as a
    // change too.
    connect(filtro, &QComboBox::currentIndexChanged, this, [this] { FiltroChange(); });
}

void TFormFiltroRelatorio::LigarFiltro(QLineEdit* filtro)
{
    connect(filtro, &QLineEdit::textChanged, this, [this] { FiltroChange(); });
}

// Does not query again, so typing in a filter stays quick. The old rows remain in the grid, but
// the buttons go off and the list text says they are out of date.
void TFormFiltroRelatorio::FiltroChange()
{
    FConsultaAtual = false;
    AtualizarResumo();
}

bool TFormFiltroRelatorio::AtualizarConsulta()
{
    // FAtualizando turns away a second refresh started while one is running, for example by F5.
    // That case and invalid filters both answer false, which stops EmitirRelatorio.
    if (FAtualizando || !FiltrosValidos())
        return false;
    FAtualizando = true;
    QString erro;
    {
        // The block ends the wait cursor before the error message opens further down.
        CursorEspera cursor;
        grade->setEnabled(false);
        try {
            // The list and the totals are read in one snapshot, so they agree
            // even while other terminals post.
            FModeloGrade->Preencher(
                [this](DadosRelatorio& dados) { LerInstantaneo(Conexao(), [&] { CarregarConsulta(dados); }); });
            FConsultaAtual = true;
        } catch (const std::exception& e) {
            // The text is only kept here. The message waits until the grid is enabled again and
            // FAtualizando is cleared, so the screen is usable once the dialog closes.
            erro = MensagemDe(e);
            FConsultaAtual = false;
        }
        grade->setEnabled(true);
    }
    FAtualizando = false;
    AtualizarResumo();
    if (!erro.isEmpty())
        Dialogos::Erro(erro);
    return erro.isEmpty();
}

void TFormFiltroRelatorio::AtualizarResumo()
{
    // Both conditions are needed: rows left from older filters must not be emitted, and a current
    // result without rows has nothing to print.
    const bool temLinhas = Dados().Aberto() && !Dados().Vazio();
    btnVisualizar->setEnabled(FConsultaAtual && temLinhas);
    btnImprimir->setEnabled(FConsultaAtual && temLinhas);
    AtualizarTotais();
    lblListaResumo->setText(FConsultaAtual ? TextoListaResumo() : TextoListaDesatualizada());
}

QString TFormFiltroRelatorio::TextoListaResumo() const
{
    const int n = Dados().Quantidade();
    return n > 0 ? QStringLiteral("%1 registro(s) encontrado(s).").arg(n)
                 : QStringLiteral("Nenhum registro encontrado para os filtros.");
}

QString TFormFiltroRelatorio::MensagemSemDados() const
{
    return QStringLiteral("Nenhum registro foi encontrado para os filtros informados.");
}

bool TFormFiltroRelatorio::FiltrosValidos()
{
    // Starts as false, so a validation that does not run to its end counts as a refusal.
    bool valido = false;
    ProtegerAcao([&] { valido = ValidarFiltros(); });
    return valido;
}

// Button, shortcut and preview share this path. The filters are checked first even when the result
// is current; with a stale one, AtualizarConsulta checks them once more. A current result without
// rows ends in a message, not in an empty report.
void TFormFiltroRelatorio::EmitirRelatorio(bool imprimir)
{
    if (!FiltrosValidos())
        return;
    // A stale result is refreshed first; a refresh that fails stops here.
    if (!FConsultaAtual && !AtualizarConsulta())
        return;
    if (!Dados().Aberto() || Dados().Vazio()) {
        Dialogos::Informacao(MensagemSemDados());
        return;
    }
    ProtegerAcao(
        [&] {
            // The report lives only until the end of this function, so showing or printing has to
            // be finished with it when the call returns.
            const std::unique_ptr<FormRelatorio> relatorio = CriarRelatorio();
            if (imprimir)
                relatorio->ImprimirOuVisualizar(this, PrimeiraLinhaErroRelatorio(true));
            else
                relatorio->Visualizar(this);
        },
        PrimeiraLinhaErroRelatorio(imprimir));
}

// The theme is applied on showing and not in the constructor, so it also meets the filters and
// cards added in between. When PrimeiroFiltro gives null, the focus stays where Qt put it.
void TFormFiltroRelatorio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    AplicarTemaTela(this, {QStringLiteral("pnlFiltros"), QStringLiteral("pnlResumo"), QStringLiteral("pnlLista"),
                           QStringLiteral("pnlAcoes")});
    if (QWidget* w = PrimeiroFiltro())
        w->setFocus();
}

// The Fechar button and Esc both arrive here through reject, as does accept, so the rows are
// released on each of these ways out. Read nothing from Dados() after closing.
void TFormFiltroRelatorio::done(int resultado)
{
    // Closing releases the rows; the company snapshot goes with the screen.
    FModeloGrade->Limpar();
    QDialog::done(resultado);
}

// Sees the events of the whole application, so it first narrows them to key presses on widgets of
// this window. Answering true uses the key up; false lets it go on to its widget.
bool TFormFiltroRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    // Key events also reach objects that are not widgets, such as QWindow, so this test has to
    // stand before the cast.
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    auto* alvo = static_cast<QWidget*>(objeto);
    // Message boxes and other dialogs are windows of their own. Without this test, Esc in one of
    // them would close this screen instead.
    if (alvo->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Asked before the fixed shortcuts, so FiltrarTecla can take Esc, F5 or the report keys for a
    // particular widget.
    if (FiltrarTecla(alvo, tecla))
        return true;
    // The keypad flag is dropped because the comparisons here and in AtalhoRelatorio are exact; a
    // key that carries it would otherwise not match.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (tecla->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        reject();
        return true;
    }
    if (tecla->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
        AtualizarConsulta();
        return true;
    }
    return AtalhoRelatorio(mods, tecla->key(), [this](bool imprimir) { EmitirRelatorio(imprimir); });
}
