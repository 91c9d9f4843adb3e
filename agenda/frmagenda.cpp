/*
 * Shows one day of the appointment book as a table and lets the user book, open and delete from
 * it. ModeloAgenda wraps a GradeDia, with the hours in column 0 and the professionals from column
 * 1, and DelegadoAgenda paints its cells. The calendar and the two hour boxes hold the chosen day
 * and range; RecarregarAgenda reads them, queries the database and refills the model, and the
 * actions call it after a change. What an action works on comes from the grid's current cell
 * through LerCelulaSelecionada. The professionals must be in the model before the rows, because
 * setting them empties the grid.
 */
#include "agenda/frmagenda.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/ui/modelograde.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "agenda/frmeditagendamento.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QColor CorFundoPadrao(0xFF, 0xFF, 0xFF);
const QColor CorTextoPadrao(0x1F, 0x29, 0x37);
const QColor CorHoraAlternada(0xF8, 0xFA, 0xFC);
const QColor CorSelecao(0x25, 0x63, 0xEB);
const QColor CorLinhaGrade(0xE2, 0xE8, 0xF0);

// The room on each side of a cell's text: the cell a column gives its
// widest text (MargemCelula) holds it whole.
constexpr int RecuoCelula = (MargemCelula - 2) / 2;

// Paints a cell as the grid wants it: its background (blue when it is the
// selected cell), the text on one line with an ellipsis, and thin lines on
// its right and bottom edges.
class DelegadoAgenda : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Asks for the exact width paint needs: the text, the margin on both sides and one pixel for
    // the right-hand line. The area paint leaves for the text is then as wide as the text itself,
    // so a column of this width shows no ellipsis. The two formulas have to change together.
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        const QSize base = QStyledItemDelegate::sizeHint(opcao, indice);
        const int texto = opcao.fontMetrics.horizontalAdvance(indice.data(Qt::DisplayRole).toString());
        return QSize(texto + 2 * RecuoCelula + 1, base.height());
    }

    // Draws the whole cell without calling the base class, so anything the base would add, such as
    // a focus frame, does not appear. The pen and font set here are undone by restore; without it
    // they would carry over to whatever the view paints next with the same painter.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        const bool selecionada = opcao.state & QStyle::State_Selected;
        QColor fundo = indice.data(Qt::BackgroundRole).value<QColor>();
        QColor texto = indice.data(Qt::ForegroundRole).value<QColor>();
        // The selection replaces the status colours completely, so a selected cell does not show
        // its status by colour.
        if (selecionada) {
            fundo = CorSelecao;
            texto = Qt::white;
        }
        pintor->save();
        pintor->fillRect(opcao.rect, fundo);
        const QRect area = opcao.rect.adjusted(RecuoCelula, 2, -RecuoCelula - 1, -2);
        const QString valor = indice.data(Qt::DisplayRole).toString();
        pintor->setPen(texto);
        pintor->setFont(opcao.font);
        // Alignment goes by the column and not by Qt::TextAlignmentRole, so changing that role in
        // the model does not move the text drawn here.
        const Qt::Alignment alinhamento = (indice.column() == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        pintor->drawText(area, int(alinhamento) | Qt::TextSingleLine,
                         opcao.fontMetrics.elidedText(valor, Qt::ElideRight, area.width()));
        pintor->setPen(CorLinhaGrade);
        // The lines come after the fill, which would otherwise cover them, and lie inside the
        // cell's own rectangle. They stand in for the view's grid, which MontarTela turns off.
        pintor->drawLine(opcao.rect.topRight(), opcao.rect.bottomRight());
        pintor->drawLine(opcao.rect.bottomLeft(), opcao.rect.bottomRight());
        pintor->restore();
    }
};

QFrame* QuadradoLegenda(QWidget* pai, const QColor& cor)
{
    auto* q = new QFrame(pai);
    q->setFixedSize(14, 14);
    q->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #CBD5E1; border-radius: 4px;").arg(cor.name()));
    return q;
}

} // namespace

// ---------------------------------------------------------------------------
// ModeloAgenda
// ---------------------------------------------------------------------------
ModeloAgenda::ModeloAgenda(QObject* parent) : QAbstractTableModel(parent) {}

// Starts from an empty GradeDia, so rows, cells and totals are gone as well: the table has no rows
// until DefinirLinhas is called. The cells are sized by the number of professionals, and old ones
// would no longer match the columns.
void ModeloAgenda::DefinirProfissionais(const QList<Agenda::ProfissionalAgenda>& profissionais)
{
    beginResetModel();
    FGrade = Agenda::GradeDia();
    FGrade.profissionais = profissionais;
    endResetModel();
}

// Keeps the professionals and replaces rows and cells. The minutes must be stored before the
// distribution, which sizes the cell table by them. Both steps sit inside one model reset, so the
// view does not read new rows against old cells.
void ModeloAgenda::DefinirLinhas(const QVector<int>& minutos, const QList<Agenda::ItemDia>& itens)
{
    beginResetModel();
    FGrade.minutos = minutos;
    Agenda::DistribuirAgendamentos(FGrade, itens);
    endResetModel();
}

// Column 1 is the professional at index 0. The hour column and columns outside the table give 0,
// which LerCelulaSelecionada takes as no professional.
int ModeloAgenda::ProfissionalDaColuna(int coluna) const
{
    return coluna >= 1 && coluna <= FGrade.profissionais.size() ? FGrade.profissionais.at(coluna - 1).id : 0;
}

// Splits the row's minutes into a time: 570 gives 09:30. A row outside the grid gives an invalid
// QTime.
QTime ModeloAgenda::HoraDaLinha(int linha) const
{
    if (linha < 0 || linha >= FGrade.minutos.size())
        return QTime();
    const int m = FGrade.minutos.at(linha);
    return QTime(m / 60, m % 60);
}

// The pointer leads into FGrade and is good only until the next DefinirProfissionais or
// DefinirLinhas, which replace the cells; copy what you need before a reload. The hour column has
// no cell and gives nullptr.
const Agenda::CelulaAgenda* ModeloAgenda::Celula(int linha, int coluna) const
{
    if (linha < 0 || linha >= FGrade.celulas.size() || coluna < 1 || coluna > FGrade.profissionais.size())
        return nullptr;
    return &FGrade.celulas.at(linha).at(coluna - 1);
}

// A table has no child rows, so a valid parent must give 0, here and in columnCount.
int ModeloAgenda::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FGrade.minutos.size(); }

int ModeloAgenda::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + FGrade.profissionais.size();
}

QVariant ModeloAgenda::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int linha = index.row();
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole: return HoraDaLinha(linha).toString(QStringLiteral("HH:mm"));
        case Qt::BackgroundRole: return linha % 2 == 0 ? CorHoraAlternada : CorFundoPadrao;
        case Qt::ForegroundRole: return CorTextoPadrao;
        case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
        default: return QVariant();
        }
    }
    const Agenda::CelulaAgenda* c = Celula(linha, index.column());
    if (!c)
        return QVariant();
    // A cell with no appointment has the default status Marcado, so its status alone would paint
    // it as booked; this test keeps empty cells white.
    const bool marcada = c->id > 0 && !c->texto.isEmpty();
    switch (role) {
    case Qt::DisplayRole: return c->texto;
    case Qt::BackgroundRole: return marcada ? Agenda::CorDoStatus(c->status) : CorFundoPadrao;
    case Qt::ForegroundRole: return marcada ? Agenda::CorTextoDoStatus(c->status) : CorTextoPadrao;
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::UserRole: return c->id;
    default: return QVariant();
    }
}

// Qt asks for each role separately. The two column roles are answered before the display text
// because they apply to the hour column and the professionals alike; a professional without a name
// still gets a heading.
QVariant ModeloAgenda::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // The hour column as wide as its times, the professionals sharing the rest.
    if (role == PapelTipoColuna)
        return static_cast<int>(section == 0 ? TipoColuna::Hora : TipoColuna::Texto);
    if (role == PapelLarguraColuna)
        return section == 0 ? 72 : 220;
    if (role == Qt::TextAlignmentRole)
        return int(section == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return QStringLiteral("HORÁRIO");
    if (section > FGrade.profissionais.size())
        return QVariant();
    const QString nome = FGrade.profissionais.at(section - 1).nome.trimmed();
    return (nome.isEmpty() ? QStringLiteral("Profissional") : nome).toUpper();
}

// ---------------------------------------------------------------------------
// TfrmAgenda
// ---------------------------------------------------------------------------
TfrmAgenda::TfrmAgenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAgenda"));
    setWindowTitle(QStringLiteral("Agenda de Serviços"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(980, 600);
    MontarTela();
    // The widgets must exist by now, and MontarTela has already connected the calendar, so a date
    // that differs from the one it holds sets off a reload at this point.
    calData->setSelectedDate(Relogio::Hoje());
    grdAgenda->verticalHeader()->setDefaultSectionSize(grdAgenda->fontMetrics().height() + 18);
    // Conexao() is asked for only when there is a TLOGON instance, since || stops at the first
    // true test. The exception leaves the constructor, so the caller gets no form at all.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    // All 24 hours are added in order so that an item's index is its hour: index 8 is "08:00".
    // CarregarFaixaHorario and FaixaEscolhida use the index directly as the hour, so leaving out
    // or reordering items would shift the range.
    for (int h = 0; h < 24; ++h) {
        cbHoraInicial->addItem(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
        cbHoraFinal->addItem(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));
    }
    cbHoraInicial->setCurrentIndex(8);
    cbHoraFinal->setCurrentIndex(18);
    // Must run before the reload, which takes the range from the two boxes and not from the
    // database.
    CarregarFaixaHorario();
    RecarregarAgenda(true);
}

void TfrmAgenda::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(20, 12, 12, 12), QStringLiteral("Agenda de serviços"),
        QStringLiteral("Organize horários, profissionais e atendimentos do salão"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(10);
    cabecalho.raiz->addWidget(pnlBody, 1);

    // Side panel: the date, the hour range and the legend.
    pnlSidebar = NovoPainel(pnlBody, QStringLiteral("pnlSidebar"));
    pnlSidebar->setFixedWidth(300);
    auto* lateral = new QVBoxLayout(pnlSidebar);
    lateral->addWidget(NovaLegenda(pnlSidebar, QStringLiteral("Escolha a data")));
    calData = Nomeado(new QCalendarWidget(pnlSidebar), QStringLiteral("calData"));
    calData->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calData->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calData->setGridVisible(false);
    lateral->addWidget(calData);

    pnlHorario = NovoPainel(pnlSidebar, QStringLiteral("pnlHorario"));
    auto* horario = new QVBoxLayout(pnlHorario);
    horario->setContentsMargins(0, 6, 0, 6);
    horario->addWidget(NovaLegenda(pnlHorario, QStringLiteral("Faixa de atendimento")));
    cbHoraInicial = Nomeado(new QComboBox(pnlHorario), QStringLiteral("cbHoraInicial"));
    cbHoraFinal = Nomeado(new QComboBox(pnlHorario), QStringLiteral("cbHoraFinal"));
    auto* horas = new QHBoxLayout;
    horas->addWidget(CampoComLegenda(pnlHorario, QStringLiteral("Início"), cbHoraInicial));
    horas->addWidget(CampoComLegenda(pnlHorario, QStringLiteral("Fim"), cbHoraFinal));
    horario->addLayout(horas);
    btnAplicarHorario = NovoBotao(pnlHorario, QStringLiteral("Aplicar horário"), QStringLiteral("btnAplicarHorario"), true);
    horario->addWidget(btnAplicarHorario);
    lateral->addWidget(pnlHorario);

    lateral->addWidget(NovaLegenda(pnlSidebar, QStringLiteral("Status da agenda")));
    const QList<QPair<QString, QColor>> legenda{
        {QStringLiteral("Marcado"), QColor(0xDB, 0xEA, 0xFE)},
        {QStringLiteral("Em atendimento"), QColor(0xFE, 0xF3, 0xC7)},
        {QStringLiteral("Concluído"), QColor(0xDC, 0xFC, 0xE7)},
        {QStringLiteral("Cancelado"), QColor(0xF8, 0xF8, 0xF8)},
    };
    for (const auto& [texto, cor] : legenda) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(QuadradoLegenda(pnlSidebar, cor));
        linha->addWidget(NovoRotulo(pnlSidebar, texto), 1);
        lateral->addLayout(linha);
    }
    lateral->addStretch();
    corpo->addWidget(pnlSidebar);

    // Right side: actions, grid, footer.
    auto* direita = new QVBoxLayout;
    direita->setSpacing(8);
    pnlActions = NovoPainel(pnlBody, QStringLiteral("pnlActions"));
    auto* acoes = new QHBoxLayout(pnlActions);
    acoes->setContentsMargins(8, 6, 8, 6);
    btnNovo = Nomeado(new QPushButton(QStringLiteral("+ Novo"), pnlActions), QStringLiteral("btnNovo"));
    // Enter presses the dialog's default button, so it starts a new appointment unless another
    // button has the focus.
    btnNovo->setDefault(true);
    btnExcluir = NovoBotao(pnlActions, QStringLiteral("Excluir"), QStringLiteral("btnExcluir"));
    btnAtualizar = NovoBotao(pnlActions, QStringLiteral("Atualizar"), QStringLiteral("btnAtualizar"));
    btnHoje = NovoBotao(pnlActions, QStringLiteral("Hoje"), QStringLiteral("btnHoje"));
    lblDataSelecionada = NovoRotulo(pnlActions, QString(), QStringLiteral("lblDataSelecionada"), {.negrito = true});
    lblDataSelecionada->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QPushButton* b : {btnNovo, btnExcluir, btnAtualizar, btnHoje})
        acoes->addWidget(b);
    acoes->addWidget(lblDataSelecionada, 1);
    direita->addWidget(pnlActions);

    cdsAgenda = new ModeloAgenda(this);
    cdsAgenda->setObjectName(QStringLiteral("cdsAgenda"));
    grdAgenda = Nomeado(new QTableView(pnlBody), QStringLiteral("grdAgenda"));
    grdAgenda->setModel(cdsAgenda);
    // setItemDelegate does not take ownership, so the grid is also given as parent and deletes the
    // delegate with itself.
    grdAgenda->setItemDelegate(new DelegadoAgenda(grdAgenda));
    grdAgenda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAgenda->setSelectionMode(QAbstractItemView::SingleSelection);
    // A single cell is selected, not a row, because the cell's row gives the hour and its column
    // the professional.
    grdAgenda->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdAgenda->setShowGrid(false);
    grdAgenda->verticalHeader()->hide();
    grdAgenda->setTabKeyNavigation(false);
    grdAgenda->setStyleSheet(QStringLiteral("QTableView#grdAgenda { background: #FFFFFF; }"));
    // One column per professional, all of one width whatever they hold.
    DimensionarColunasIguais(grdAgenda);
    direita->addWidget(grdAgenda, 1);

    pnlFooter = NovoPainel(pnlBody, QStringLiteral("pnlFooter"));
    auto* rodape = new QHBoxLayout(pnlFooter);
    rodape->setContentsMargins(8, 4, 8, 4);
    lblResumo = NovoRotulo(pnlFooter, QStringLiteral("Carregando agendamentos..."), QStringLiteral("lblResumo"));
    lblAtalhos = NovoRotulo(pnlFooter,
                            QStringLiteral("Duplo clique: abrir  •  Insert: novo  •  Delete: excluir  •  F5: atualizar"),
                            QStringLiteral("lblAtalhos"));
    lblAtalhos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lblResumo, 1);
    rodape->addWidget(lblAtalhos);
    direita->addWidget(pnlFooter);
    corpo->addLayout(direita, 1);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // This signal also comes when code changes the date, which is why btnHojeClick blocks it.
    // RecarregarAgenda has no ProtegerAcao of its own, so the connections wrap it, while the slots
    // connected directly below wrap their own work.
    connect(calData, &QCalendarWidget::selectionChanged, this, [this] {
        ProtegerAcao([this] { RecarregarAgenda(false); });
    });
    connect(btnHoje, &QPushButton::clicked, this, &TfrmAgenda::btnHojeClick);
    connect(btnAtualizar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { RecarregarAgenda(true); }); });
    connect(btnNovo, &QPushButton::clicked, this, &TfrmAgenda::NovoAgendamento);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmAgenda::ExcluirAgendamento);
    connect(grdAgenda, &QTableView::doubleClicked, this, &TfrmAgenda::AbrirCelula);
    connect(btnAplicarHorario, &QPushButton::clicked, this, &TfrmAgenda::btnAplicarHorarioClick);
    // The form sees every key first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Only moves the boxes: no signal of theirs is connected, so the grid keeps its old rows until
// RecarregarAgenda is called. The hours read are within 0 to 23, so they are valid indexes.
void TfrmAgenda::CarregarFaixaHorario()
{
    const Agenda::FaixaHorario f = Agenda::LerFaixaHorario(Conexao());
    cbHoraInicial->setCurrentIndex(f.inicio);
    cbHoraFinal->setCurrentIndex(f.fim);
}

// A box with nothing chosen answers -1, which is raised to 0 here. The start may still be equal to
// or after the end; btnAplicarHorarioClick checks that before saving.
Agenda::FaixaHorario TfrmAgenda::FaixaEscolhida() const
{
    return {qMax(0, cbHoraInicial->currentIndex()), qMax(0, cbHoraFinal->currentIndex())};
}

void TfrmAgenda::RecarregarAgenda(bool reconstruir)
{
    // A reload that is asked for while another one runs is dropped, not queued.
    if (FCarregando)
        return;
    // The destructor clears the flag on each way out, including an exception from a query. If it
    // stayed set, the test above would turn away later reloads.
    struct Carga {
        bool& f;
        explicit Carga(bool& flag) : f(flag) { f = true; }
        ~Carga() { f = false; }
    } carga(FCarregando);
    CursorEspera espera;
    // Position and scroll are taken before the model is reset, because a reset clears the view's
    // current cell. Afterwards this index is used only for its row and column numbers, not to
    // reach data.
    const QModelIndex atual = grdAgenda->currentIndex();
    const int rolagemVertical = grdAgenda->verticalScrollBar()->value();
    const int rolagemLateral = grdAgenda->horizontalScrollBar()->value();
    // The professionals are read again only on request or when no read has succeeded yet, so a
    // change of day or a saved appointment keeps the columns. The flag is set after the read: if
    // that throws, the next call tries again.
    if (reconstruir || !FEstruturaPronta) {
        cdsAgenda->DefinirProfissionais(Agenda::LerProfissionais(Conexao()));
        FEstruturaPronta = true;
    }
    const QDate dia = calData->selectedDate();
    cdsAgenda->DefinirLinhas(Agenda::MinutosDaFaixa(FaixaEscolhida()), Agenda::LerAgendamentosDoDia(Conexao(), dia));
    FTotalAgendamentos = cdsAgenda->Grade().totalAgendamentos;
    FTotalConflitos = cdsAgenda->Grade().totalConflitos;
    // The grid stays as the user left it: the same cell chosen, the same
    // rows and columns in view, so a spot of the screen keeps pointing at
    // the same professional and half hour after an appointment is saved.
    if (cdsAgenda->rowCount() > 0) {
        // The range may now have fewer rows. From row 20 of 8 to 18, a change to 8 to 12 leaves 9
        // rows and the last one, row 8, is chosen. A column that no longer exists falls back to
        // the hour column, which stands for no professional.
        const int linha = atual.isValid() ? qMin(atual.row(), cdsAgenda->rowCount() - 1) : 0;
        const int coluna = atual.isValid() && atual.column() < cdsAgenda->columnCount() ? atual.column() : 0;
        grdAgenda->setCurrentIndex(cdsAgenda->index(linha, coluna));
    }
    // Set after the current cell, since choosing a cell can scroll the view to it. The scroll bars
    // limit the value themselves when the grid has shrunk.
    grdAgenda->verticalScrollBar()->setValue(rolagemVertical);
    grdAgenda->horizontalScrollBar()->setValue(rolagemLateral);
    // The quotes keep "de" as plain text; without them its d would be read as the day number.
    lblDataSelecionada->setText(
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(dia, QStringLiteral("dddd, dd 'de' MMMM 'de' yyyy")).toUpper());
    lblResumo->setText(Agenda::TextoResumo(FTotalAgendamentos, FTotalConflitos));
}

QTime TfrmAgenda::HoraSugerida() const
{
    if (cdsAgenda->rowCount() > 0) {
        const QModelIndex atual = grdAgenda->currentIndex();
        return cdsAgenda->HoraDaLinha(atual.isValid() ? atual.row() : 0);
    }
    const Agenda::FaixaHorario f = FaixaEscolhida();
    QTime hora(f.inicio, 0);
    if (calData->selectedDate() == Relogio::Hoje()) {
        const QTime agora = Relogio::Agora().time();
        // Rounds up to the next half hour, and a time already on one stays: 14:05 is 845, plus 29
        // is 874, which gives 870 or 14:30; 14:00 gives 840 again. Late in the day the result can
        // reach 1440, which is no valid QTime, but the range test below refuses it, as the last
        // hour is 23.
        const int m = (agora.hour() * 60 + agora.minute() + 29) / 30 * 30;
        if (m >= f.inicio * 60 && m <= f.fim * 60)
            hora = QTime(m / 60, m % 60);
    }
    return hora;
}

// The hour is filled in first, so a caller gets a suggestion even when the hour column or nothing
// is selected. Test profissional before relying on the rest. In a cell marked as a conflict, the
// ID is that of the first appointment placed there.
TfrmAgenda::CelulaSelecionada TfrmAgenda::LerCelulaSelecionada() const
{
    CelulaSelecionada s;
    s.hora = HoraSugerida();
    const QModelIndex atual = grdAgenda->currentIndex();
    if (!atual.isValid() || atual.column() < 1)
        return s;
    s.funcionarioId = cdsAgenda->ProfissionalDaColuna(atual.column());
    if (s.funcionarioId == 0)
        return s;
    s.profissional = true;
    if (const Agenda::CelulaAgenda* c = cdsAgenda->Celula(atual.row(), atual.column()))
        s.agendamentoId = c->id;
    return s;
}

// Starts a new appointment even when the selected cell already holds one, and does not require a
// professional to be selected. The grid is read again only when the editor answers true.
void TfrmAgenda::NovoAgendamento()
{
    ProtegerAcao([this] {
        const CelulaSelecionada s = LerCelulaSelecionada();
        if (TfrmEditAgendamento::ExecNova(Conexao(), s.funcionarioId, calData->selectedDate(), s.hora))
            RecarregarAgenda(false);
    });
}

// A filled cell opens its appointment; an empty one starts a new appointment with the cell's
// professional and hour. The hour column does nothing.
void TfrmAgenda::AbrirCelula()
{
    ProtegerAcao([this] {
        const CelulaSelecionada s = LerCelulaSelecionada();
        if (!s.profissional)
            return;
        const bool salvo = s.agendamentoId > 0
            ? TfrmEditAgendamento::ExecEditar(Conexao(), s.funcionarioId, s.agendamentoId)
            : TfrmEditAgendamento::ExecNova(Conexao(), s.funcionarioId, calData->selectedDate(), s.hora);
        if (salvo)
            RecarregarAgenda(false);
    });
}

void TfrmAgenda::ExcluirAgendamento()
{
    ProtegerAcao([this] {
        const CelulaSelecionada s = LerCelulaSelecionada();
        if (!s.profissional || s.agendamentoId <= 0) {
            Dialogos::Informacao(QStringLiteral("Selecione um agendamento para excluir."));
            return;
        }
        // Only the answer "S" goes on to the deletion; whatever else the message returns leaves
        // the appointment in place.
        if (MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja excluir este agendamento?"),
                            QStringLiteral("2"), QStringLiteral("1"))
            != QLatin1String("S"))
            return;
        Agenda::ExcluirAgendamento(Conexao(), s.agendamentoId);
        RecarregarAgenda(false);
    });
}

void TfrmAgenda::btnAplicarHorarioClick()
{
    ProtegerAcao([this] {
        // Equal hours are refused too, so a saved range has at least one hour.
        // Agenda::SalvarFaixaHorario does not check this itself.
        if (cbHoraInicial->currentIndex() < 0 || cbHoraFinal->currentIndex() < 0
            || cbHoraInicial->currentIndex() >= cbHoraFinal->currentIndex()) {
            Dialogos::Aviso(QStringLiteral("O horário final deve ser posterior ao horário inicial."));
            cbHoraFinal->setFocus();
            return;
        }
        if (!Agenda::SalvarFaixaHorario(Conexao(), FaixaEscolhida())) {
            // Without a company row there is nowhere to keep the range: the
            // grid goes back to the range every terminal reads.
            CarregarFaixaHorario();
            RecarregarAgenda(false);
            Dialogos::Aviso(QStringLiteral("Os dados da empresa ainda não foram cadastrados, por isso a faixa de "
                                           "atendimento não pode ser salva. Cadastre a empresa e tente novamente."));
            return;
        }
        RecarregarAgenda(false);
    });
}

void TfrmAgenda::btnHojeClick()
{
    ProtegerAcao([this] {
        {
            // With the signal blocked, the reload below is the only one. Relying on the signal
            // would not do, as it does not come when today is already selected, and the button
            // should still refresh the grid. The inner braces lift the block before the reload.
            const QSignalBlocker bloqueio(calData);
            calData->setSelectedDate(Relogio::Hoje());
        }
        RecarregarAgenda(false);
    });
}

void TfrmAgenda::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Fills the screen except for areas such as the taskbar, replacing the size set in the
    // constructor each time the form is shown.
    if (const QScreen* tela = screen())
        setGeometry(tela->availableGeometry());
    AplicarEstiloFundo(pnlFooter, TemaCorFundo);
    AplicarEstiloFundo(pnlActions, TemaCorFundo);
    AplicarEstiloFundo(pnlSidebar, TemaCorFundo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    ArredondarForm(this, 20, true, 1, CorPreta);
    // With the focus on the grid, the arrow keys move between cells from the start.
    grdAgenda->setFocus();
}

// Answering true uses up the key. Insert and Delete therefore act on the agenda even when the
// focus is on the calendar or an hour box.
bool TfrmAgenda::TeclaDoFormulario(QKeyEvent* tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Insert: NovoAgendamento(); return true;
    case Qt::Key_Delete: ExcluirAgendamento(); return true;
    case Qt::Key_F5: ProtegerAcao([this] { RecarregarAgenda(true); }); return true;
    default: return false;
    }
}

// Gets the keys of the child widgets present when MontarTela ended; a widget created later needs
// its own installEventFilter. The type is tested before the cast, which is valid only for key
// events.
bool TfrmAgenda::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && TeclaDoFormulario(static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
