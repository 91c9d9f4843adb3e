/*
 * Builds and styles the widgets that screens are made of. The creation functions hand the new
 * widget to the parent given and return it, so the caller only has to place it. Colours travel by
 * one of two routes, a style sheet rule tied to the widget's class and object name or the widget's
 * palette, and the screen theme uses the first on panels it finds by name. Grid set-up ends by
 * passing the view to the column sizing, which then follows the model.
 */
#include "core/ui/kit.h"

#include "core/ui/biblioteca.h"
#include "core/ui/modelograde.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

QFrame* NovoPainel(QWidget* pai, const QString& nome, bool preencherFundo)
{
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    if (preencherFundo)
        p->setAutoFillBackground(true);
    return p;
}

// The steps build on each other: 10 points with `escala` 2.0 and `aumento` 1 is first doubled,
// then raised by one, giving 21.
void AjustarFonte(QWidget* controle, const FonteRotulo& fonte)
{
    QFont f = controle->font();
    if (fonte.pontos > 0)
        f.setPointSize(fonte.pontos);
    if (fonte.escala != 1.0)
        EscalarFonte(f, fonte.escala);
    if (fonte.aumento != 0)
        AumentarFonte(f, fonte.aumento);
    if (fonte.negrito)
        f.setBold(true);
    controle->setFont(f);
}

// Caps the minimum at six average characters: with a 7-pixel average, a 200-pixel text may shrink
// to 42, while a 30-pixel one keeps its 30.
QSize RotuloElidido::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    s.setWidth(qMin(s.width(), fontMetrics().averageCharWidth() * 6));
    return s;
}

// The cut is made afresh at each paint and never stored, so text() stays whole and widening the
// label brings the words back. QLabel's own painting is not called, so a frame or picture set here
// would not show.
void RotuloElidido::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    const QRect area = contentsRect();
    const QString visivel = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&pintor, area, static_cast<int>(alignment()), palette(), isEnabled(), visivel, foregroundRole());
}

namespace {

template <typename Rotulo>
Rotulo* CriarRotulo(QWidget* pai, const QString& texto, const QString& nome, const FonteRotulo& fonte)
{
    auto* l = new Rotulo(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    // With nothing to change, setFont is not called and the label goes on following its parent's
    // font.
    if (fonte.negrito || fonte.pontos > 0 || fonte.escala != 1.0 || fonte.aumento != 0)
        AjustarFonte(l, fonte);
    return l;
}

} // namespace

RotuloElidido* NovoRotuloElidido(QWidget* pai, const QString& texto, const QString& nome, const FonteRotulo& fonte)
{
    return CriarRotulo<RotuloElidido>(pai, texto, nome, fonte);
}

QLabel* NovoRotulo(QWidget* pai, const QString& texto, const QString& nome, const FonteRotulo& fonte)
{
    return CriarRotulo<QLabel>(pai, texto, nome, fonte);
}

QLabel* NovaLegenda(QWidget* pai, const QString& texto)
{
    return NovoRotulo(pai, texto, QString(), {.negrito = true, .escala = 0.85});
}

QWidget* CampoComLegenda(QWidget* pai, const QString& legenda, QWidget* controle)
{
    auto* caixa = new QWidget(pai);
    auto* l = new QVBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(new QLabel(legenda, caixa));
    // The layout reparents the control to the box, so hiding or deleting the box takes both.
    l->addWidget(controle);
    return caixa;
}

QPushButton* NovoBotao(QWidget* pai, const QString& texto, const QString& nome, bool enterComFoco)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    if (!enterComFoco)
        b->setAutoDefault(false);
    return b;
}

QLineEdit* NovaEdicao(QWidget* pai, const QString& nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // A maximum of 0 would refuse all typing, so Qt's default limit stays.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

// Set the object name first: the rule copies it, and a later rename leaves it matching nothing.
QString EstiloFundo(const QWidget* controle, int cor)
{
    return QStringLiteral("%1#%2 { background: %3; }")
        .arg(QLatin1String(controle->metaObject()->className()), controle->objectName(), CorParaQColor(cor).name());
}

// Replaces any style sheet the widget already had.
void AplicarEstiloFundo(QWidget* controle, int cor) { controle->setStyleSheet(EstiloFundo(controle, cor)); }

void CorDeFundo(QWidget* controle, const QColor& cor)
{
    if (!cor.isValid())
        return;
    QPalette p = controle->palette();
    p.setColor(QPalette::Window, cor);
    controle->setPalette(p);
    controle->setAutoFillBackground(true);
}

void TextoBranco(QWidget* controle)
{
    QPalette p = controle->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    controle->setPalette(p);
}

// Options only switch Qt's defaults off or on one way; a second call with `tabulacao` true does
// not restore Tab navigation.
void PrepararGrade(QTableView* grade, const OpcoesGrade& opcoes)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    if (opcoes.alturaLinha > 0)
        grade->verticalHeader()->setDefaultSectionSize(opcoes.alturaLinha);
    if (!opcoes.tabulacao)
        grade->setTabKeyNavigation(false);
    if (!opcoes.destacarCabecalho)
        grade->horizontalHeader()->setHighlightSections(false);
    if (opcoes.linhasAlternadas)
        grade->setAlternatingRowColors(true);
}

void PrepararGrade(QTableView* grade, QAbstractItemModel* modelo, const OpcoesGrade& opcoes)
{
    // The model must come first, as DimensionarColunas returns at once without one.
    grade->setModel(modelo);
    PrepararGrade(grade, opcoes);
    DimensionarColunas(grade, opcoes.preencher);
}

// Qt stacks override cursors, so nested scopes keep the hourglass until the outermost ends.
CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

void AplicarTemaTela(QWidget* tela, const QStringList& paineisFundo)
{
    // Each panel carries its own rule, so the dialogs the screen opens (their
    // parent is the screen, not a panel) keep their own look.
    const auto painel = [tela](const QString& nome) { return tela->findChild<QFrame*>(nome); };
    for (const QString& nome : paineisFundo)
        if (QFrame* p = painel(nome))
            AplicarEstiloFundo(p, TemaCorFundo);
    // Runs after the list, so a pnlBody also named there ends with TemaCorBorda.
    if (QFrame* corpo = painel(QStringLiteral("pnlBody")))
        AplicarEstiloFundo(corpo, TemaCorBorda);
    if (QFrame* cabecalho = painel(QStringLiteral("pnlHeader")))
        cabecalho->setStyleSheet(EstiloFundo(cabecalho, TemaCorTitulo) + QStringLiteral(" QLabel { color: white; }"));
    ArredondarForm(tela, 20, true, 1, 0);
}

