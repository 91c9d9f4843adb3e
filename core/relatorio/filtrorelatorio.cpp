#include "core/relatorio/filtrorelatorio.h"

#include "core/banco.h"
#include "core/biblioteca.h"
#include "core/dialogos.h"
#include "core/erros.h"
#include "core/relogio.h"
#include "core/sessao.h"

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
CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

void MontarCabecalhoRelatorio(QFrame* pnlHeader, const QString& titulo, const QString& subtitulo,
                              const QString& textoFechar, int margemDireita, QLabel*& lblTitulo, QLabel*& lblSubtitulo,
                              QPushButton*& btnFechar)
{
    pnlHeader->setFixedHeight(64);
    lblTitulo = new QLabel(titulo, pnlHeader);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont fTitulo = lblTitulo->font();
    fTitulo.setPointSize(15);
    fTitulo.setBold(true);
    lblTitulo->setFont(fTitulo);
    lblSubtitulo = new QLabel(subtitulo, pnlHeader);
    lblSubtitulo->setObjectName(QStringLiteral("lblSubtitulo"));
    btnFechar = new QPushButton(textoFechar, pnlHeader);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(lblTitulo);
    textos->addWidget(lblSubtitulo);
    auto* cab = new QHBoxLayout(pnlHeader);
    cab->setContentsMargins(18, 8, margemDireita, 8);
    cab->addLayout(textos, 1);
    cab->addWidget(btnFechar, 0, Qt::AlignTop);
}

void PrepararGrade(QTableView* grade)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setVisible(false);
    grade->verticalHeader()->setDefaultSectionSize(22);
}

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
    const QDate hoje = Relogio::Hoje();
    dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtFinal->setDate(hoje);
}

bool PeriodoValido(QDateEdit* dtInicial, QDateEdit* dtFinal)
{
    if (dtInicial->date() <= dtFinal->date())
        return true;
    Dialogos::Aviso(QStringLiteral("A data inicial não pode ser maior que a data final."));
    dtInicial->setFocus();
    return false;
}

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
    c.nome = QString::fromLatin1(nome);
    c.titulo = titulo;
    c.x = x;
    c.largura = largura;
    c.campo = QString::fromLatin1(campo);
    c.tipo = tipo;
    return c;
}

ColunaRelatorio ColunaData(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                           double largura, const char* campo)
{
    ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, campo, TipoValor::Data);
    const QString nomeCampo = c.campo;
    c.texto = [dados, nomeCampo](const LinhaRelatorio& l) { return TextoCampoData(dados, l.linha, nomeCampo); };
    return c;
}

ColunaRelatorio ColunaValor(const DadosRelatorio* dados, const char* nome, const QString& titulo, double x,
                            double largura, const char* campo)
{
    ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, campo, TipoValor::Moeda);
    c.alinhamento = Alinhamento::Direita;
    c.mascara = QStringLiteral("#,##0.00");
    const QString nomeCampo = c.campo;
    c.moeda = [dados, nomeCampo](const LinhaRelatorio& l) { return ValorCampoMoeda(dados, l.linha, nomeCampo); };
    return c;
}

// ---------------------------------------------------------------------------
// TFormFiltroRelatorio
// ---------------------------------------------------------------------------
namespace {

QFrame* Painel(QWidget* pai, const char* nome)
{
    auto* p = new QFrame(pai);
    p->setObjectName(QString::fromLatin1(nome));
    p->setAutoFillBackground(true);
    return p;
}

} // namespace

TFormFiltroRelatorio::TFormFiltroRelatorio(const Opcoes& opcoes, QWidget* parent) : QDialog(parent)
{
    TLOGON* logon = TLOGON::Instancia();
    if (!logon || !logon->Conectado())
        throw ErroSistema(opcoes.semConexao);

    setObjectName(opcoes.nome);
    setWindowTitle(opcoes.titulo);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StaticContents);

    // Header.
    pnlHeader = Painel(this, "pnlHeader");
    MontarCabecalhoRelatorio(pnlHeader, opcoes.titulo, opcoes.subtitulo, QStringLiteral("Fechar"), 14, lblTitulo,
                             lblSubtitulo, btnFechar);

    pnlBody = Painel(this, "pnlBody");

    // Filters.
    pnlFiltros = Painel(pnlBody, "pnlFiltros");
    FLayoutFiltros = new QHBoxLayout;
    FLayoutFiltros->setSpacing(10);
    btnAtualizar = new QPushButton(opcoes.textoAtualizar, pnlFiltros);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setDefault(true);
    lblFiltroAjuda = new QLabel(opcoes.ajuda, pnlFiltros);
    lblFiltroAjuda->setObjectName(QStringLiteral("lblFiltroAjuda"));
    auto* linhaFiltros = new QHBoxLayout;
    linhaFiltros->addLayout(FLayoutFiltros, 1);
    linhaFiltros->addWidget(btnAtualizar, 0, Qt::AlignBottom);
    auto* filtros = new QVBoxLayout(pnlFiltros);
    filtros->setContentsMargins(12, 8, 12, 8);
    filtros->addLayout(linhaFiltros);
    filtros->addWidget(lblFiltroAjuda);

    // Totals.
    pnlResumo = Painel(pnlBody, "pnlResumo");
    FLayoutResumo = new QHBoxLayout(pnlResumo);
    FLayoutResumo->setContentsMargins(12, 8, 12, 8);
    FLayoutResumo->setSpacing(16);

    // List.
    pnlLista = Painel(pnlBody, "pnlLista");
    lblListaTitulo = new QLabel(opcoes.tituloLista, pnlLista);
    lblListaTitulo->setObjectName(QStringLiteral("lblListaTitulo"));
    QFont fLista = lblListaTitulo->font();
    fLista.setBold(true);
    lblListaTitulo->setFont(fLista);
    lblListaResumo = new QLabel(QStringLiteral("Atualizando consulta..."), pnlLista);
    lblListaResumo->setObjectName(QStringLiteral("lblListaResumo"));
    lblListaResumo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade = new QTableView(pnlLista);
    grade->setObjectName(opcoes.nomeGrade.isEmpty() ? QStringLiteral("grade") : opcoes.nomeGrade);
    PrepararGrade(grade);
    grade->setAlternatingRowColors(true);
    FModeloGrade = new ::ModeloGrade(this);
    grade->setModel(FModeloGrade);
    DimensionarColunas(grade);
    auto* topoLista = new QHBoxLayout;
    topoLista->addWidget(lblListaTitulo);
    topoLista->addStretch();
    topoLista->addWidget(lblListaResumo);
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(12, 8, 12, 8);
    lista->addLayout(topoLista);
    lista->addWidget(grade, 1);

    // Actions.
    pnlAcoes = Painel(pnlBody, "pnlAcoes");
    lblAcoesNota = new QLabel(opcoes.notaAcoes, pnlAcoes);
    lblAcoesNota->setObjectName(QStringLiteral("lblAcoesNota"));
    btnVisualizar = new QPushButton(opcoes.textoVisualizar, pnlAcoes);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setAutoDefault(false);
    btnVisualizar->setEnabled(false);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir direto"), pnlAcoes);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setAutoDefault(false);
    btnImprimir->setEnabled(false);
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
    corpo->addWidget(pnlLista, 1);
    corpo->addWidget(pnlAcoes);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(pnlHeader);
    raiz->addWidget(pnlBody, 1);

    // The designed size, kept within the work area of the monitor, centred.
    QSize tamanho = opcoes.tamanho;
    if (QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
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

    CarregarEmpresa(opcoes.sqlEmpresa);
}

TFormFiltroRelatorio::~TFormFiltroRelatorio() { qApp->removeEventFilter(this); }

void TFormFiltroRelatorio::CarregarEmpresa(const QString& sql)
{
    FEmpresa.clear();
    FTemEmpresa = false;
    QSqlQuery q = ExecutarNomeado(Conexao(), sql);
    if (q.next()) {
        FTemEmpresa = true;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            FEmpresa.insert(r.fieldName(i).toUpper(), q.value(i).toString().trimmed());
    }
    q.finish();
}

QString TFormFiltroRelatorio::CampoEmpresa(const QString& campo) const
{
    return FEmpresa.value(campo.trimmed().toUpper());
}

CabecalhoEmpresa TFormFiltroRelatorio::CabecalhoCompleto() const
{
    return CabecalhoEmpresa::Completo(CampoEmpresa(QStringLiteral("EMPRESA")), CampoEmpresa(QStringLiteral("ENDERECO")),
                                      CampoEmpresa(QStringLiteral("CIDADE")), CampoEmpresa(QStringLiteral("ESTADO")),
                                      CampoEmpresa(QStringLiteral("CNPJ")), CampoEmpresa(QStringLiteral("IESTADUAL")));
}

void TFormFiltroRelatorio::AdicionarResumo(const QString& legenda, QLabel* valor)
{
    auto* cartao = new QFrame(pnlResumo);
    cartao->setObjectName(QStringLiteral("cartao_") + valor->objectName());
    auto* rotulo = new QLabel(legenda, cartao);
    QFont f = rotulo->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    f.setBold(true);
    rotulo->setFont(f);
    valor->setParent(cartao);
    QFont fv = valor->font();
    fv.setPointSizeF(fv.pointSizeF() * 1.3);
    fv.setBold(true);
    valor->setFont(fv);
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

void TFormFiltroRelatorio::LigarFiltro(QDateEdit* filtro)
{
    connect(filtro, &QDateEdit::dateChanged, this, [this] { FiltroChange(); });
}

void TFormFiltroRelatorio::LigarFiltro(QComboBox* filtro)
{
    connect(filtro, &QComboBox::currentIndexChanged, this, [this] { FiltroChange(); });
}

void TFormFiltroRelatorio::LigarFiltro(QLineEdit* filtro)
{
    connect(filtro, &QLineEdit::textChanged, this, [this] { FiltroChange(); });
}

void TFormFiltroRelatorio::FiltroChange()
{
    FConsultaAtual = false;
    AtualizarResumo();
}

bool TFormFiltroRelatorio::AtualizarConsulta()
{
    if (FAtualizando || !FiltrosValidos())
        return false;
    FAtualizando = true;
    QString erro;
    {
        CursorEspera cursor;
        grade->setEnabled(false);
        try {
            FModeloGrade->Preencher([this](DadosRelatorio& dados) { CarregarConsulta(dados); });
            FConsultaAtual = true;
        } catch (const std::exception& e) {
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
    const bool temLinhas = Dados().Aberto() && !Dados().Vazio();
    btnVisualizar->setEnabled(FConsultaAtual && temLinhas);
    btnImprimir->setEnabled(FConsultaAtual && temLinhas);
    AtualizarTotais();
    lblListaResumo->setText(FConsultaAtual ? TextoListaResumo() : TextoFiltrosAlterados());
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
    bool valido = false;
    ProtegerAcao([&] { valido = ValidarFiltros(); });
    return valido;
}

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
            const std::unique_ptr<FormRelatorio> relatorio = CriarRelatorio();
            if (imprimir)
                relatorio->Imprimir();
            else
                relatorio->Visualizar(this);
        },
        PrimeiraLinhaErroRelatorio(imprimir));
}

void TFormFiltroRelatorio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    const QString fundo = CorParaQColor(TemaCorFundo).name();
    setStyleSheet(QStringLiteral("QFrame#pnlFiltros, QFrame#pnlResumo, QFrame#pnlLista, QFrame#pnlAcoes { background: %1; }"
                                 "QFrame#pnlBody { background: %2; }"
                                 "QFrame#pnlHeader { background: %3; }"
                                 "QFrame#pnlHeader QLabel { color: white; }")
                      .arg(fundo, CorParaQColor(TemaCorBorda).name(), CorParaQColor(TemaCorTitulo).name()));
    ArredondarForm(this, 20, true, 1, 0);
    if (QWidget* w = PrimeiroFiltro())
        w->setFocus();
}

void TFormFiltroRelatorio::done(int resultado)
{
    // Closing releases the rows; the company snapshot goes with the screen.
    FModeloGrade->Limpar();
    QDialog::done(resultado);
}

bool TFormFiltroRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    auto* alvo = static_cast<QWidget*>(objeto);
    if (alvo->window() != this)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (FiltrarTecla(alvo, tecla))
        return true;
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
