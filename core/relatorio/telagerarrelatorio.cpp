/*
 * Provides a frameless dialog for choosing a report's filters and generating it. AdicionarFiltro
 * and AdicionarNota add rows to the grid that the constructor leaves empty, and btnImprimirClick,
 * reached by the button or F5, runs Gerar with repeated starts blocked. Status shows progress
 * texts while that work goes on.
 */
#include "core/relatorio/telagerarrelatorio.h"

#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Shrinks the window to at most 1000 by 600 and to the screen's free area, then centres it there.
// A 620 by 420 window in a free area of 1920 by 1040 starting at 0,0 goes to 650,310. Adding left
// and top keeps it on its own monitor; with no screen it is only resized.
void LimitarECentrar(QWidget* janela)
{
    QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    QSize s(std::min(janela->width(), 1000), std::min(janela->height(), 600));
    if (tela) {
        const QRect area = tela->availableGeometry();
        s = s.boundedTo(area.size());
        janela->resize(s);
        janela->move(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2);
    } else {
        janela->resize(s);
    }
}

TelaGerarRelatorio::TelaGerarRelatorio(const Opcoes& opcoes, QWidget* parent)
    : QDialog(parent), FRaio(opcoes.raio), FMarquee(opcoes.marquee)
{
    setObjectName(opcoes.nome);
    setWindowTitle(opcoes.legenda);
    setWindowFlag(Qt::FramelessWindowHint);
    CabecalhoTela cab = MontarCabecalhoTela(this, QMargins(16, 10, 10, 10), opcoes.titulo, opcoes.subtitulo, pnlHeader,
                                            lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cab);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    auto* card = new QVBoxLayout(pnlCard);
    FGrade = new QGridLayout;
    card->addLayout(FGrade);
    corpo->addWidget(pnlCard, 1);
    lblStatus = NovoRotulo(pnlCard, QString(), QStringLiteral("lblStatus"));
    ProgressBar1 = Nomeado(new QProgressBar(pnlCard), QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The stretch takes the spare height, so the filters stay at the top and the status and bar at
    // the bottom.
    card->addStretch(1);
    card->addWidget(lblStatus);
    card->addWidget(ProgressBar1);
    cab.raiz->addWidget(pnlBody, 1);

    pnlAcoes = NovoPainel(this, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    acoes->addStretch(1);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    btnImprimir = NovoBotao(pnlAcoes, opcoes.botao, QStringLiteral("btnImprimir"), true);
    acoes->addWidget(btnCancelar);
    acoes->addWidget(btnImprimir);
    cab.raiz->addWidget(pnlAcoes);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, &TelaGerarRelatorio::btnImprimirClick);
    resize(620, 420);
}

int TelaGerarRelatorio::AdicionarFiltro(const QString& legenda, QWidget* campo, QWidget* extra)
{
    // An empty QGridLayout already counts one row, so the first filter lands in row 1, the next in
    // row 2. The row is returned so the caller can place more widgets beside it.
    const int linha = FGrade->rowCount();
    FGrade->addWidget(NovaLegenda(pnlCard, legenda), linha, 0);
    FGrade->addWidget(campo, linha, 1);
    if (extra)
        FGrade->addWidget(extra, linha, 2);
    // Only the field itself is watched for keys, not the extra widget.
    campo->installEventFilter(this);
    return linha;
}

void TelaGerarRelatorio::AdicionarNota(const QString& texto)
{
    auto* nota = NovoRotulo(pnlCard, texto);
    nota->setWordWrap(true);
    // Spans the three columns used by the filters: caption, field and extra.
    FGrade->addWidget(nota, FGrade->rowCount(), 0, 1, 3);
}

void TelaGerarRelatorio::Status(const QString& texto)
{
    lblStatus->setText(texto);
    // Paints at once, because Gerar runs inside the click handler and a normal update would wait
    // for the event loop.
    lblStatus->repaint();
}

void TelaGerarRelatorio::btnImprimirClick()
{
    // F5 calls this method directly, so the disabled button alone would not stop a second start.
    if (FGerando)
        return;
    FGerando = true;
    btnImprimir->setEnabled(false);
    // An empty range makes the bar show continuous activity instead of a percentage.
    if (FMarquee)
        ProgressBar1->setRange(0, 0);
    // ProtegerAcao deals with an exception from Gerar, so the lines below restore the bar and the
    // button after a failure too.
    ProtegerAcao([this] { Gerar(); });
    ProgressBar1->setRange(0, 100);
    btnImprimir->setEnabled(true);
    FGerando = false;
}

void TelaGerarRelatorio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Built at each show, so the colours are those of the theme at that moment.
    setStyleSheet(QStringLiteral("QFrame#pnlCard, QFrame#pnlAcoes { background: %1; }"
                                 "QFrame#pnlBody { background: %2; }"
                                 "QFrame#pnlHeader { background: %3; }"
                                 "QFrame#pnlHeader QLabel { color: white; }"
                                 "QPushButton#btnImprimir { color: %4; }")
                      .arg(CorParaQColor(TemaCorFundo).name(), CorParaQColor(TemaCorBorda).name(),
                           CorParaQColor(TemaCorTitulo).name(), QStringLiteral("black")));
    LimitarECentrar(this);
    // Rounded last, once the window has its final size.
    ArredondarForm(this, FRaio, true, 1, 0);
}

void TelaGerarRelatorio::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F5) {
        btnImprimirClick();
        return;
    }
    QDialog::keyPressEvent(evento); // Esc rejects
}

bool TelaGerarRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key that TeclaFiltro handles is consumed here and does not reach the field.
    if (evento->type() == QEvent::KeyPress && TeclaFiltro(objeto, static_cast<QKeyEvent*>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
