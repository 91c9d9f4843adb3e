/*
 * Builds a tabbed ribbon whose pages and groups come into being as buttons are added.
 * AdicionarBotao gets the page from Aba, finds or creates the group box in it and appends the
 * button, so callers need not prepare tabs first. Tabs and groups are matched by their exact
 * title, so the same text leads to the same place.
 */
#include "system/ribbon.h"
#include "core/aplicacao/inicio.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QTabBar>
#include <QToolButton>

TRibbon::TRibbon(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("dxRibbon"));
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    DefinirDestaque(Azul);
}

QColor TRibbon::CorDestaque(Destaque destaque)
{
    switch (destaque) {
    case Verde: return QColor(0x21, 0x73, 0x46);
    case Laranja: return QColor(0xD2, 0x47, 0x26);
    case Roxo: return QColor(0x80, 0x39, 0x7B);
    case Amarelo: return QColor(0xC1, 0x9C, 0x00);
    case Azul:
    default: return QColor(0x2B, 0x57, 0x9A);
    }
}

void TRibbon::DefinirDestaque(Destaque destaque)
{
    FDestaque = destaque;
    const QColor cor = CorDestaque(destaque);
    // Replaces the whole style sheet, so the tab padding has to be repeated with each change of
    // colour.
    setStyleSheet(QStringLiteral("QTabBar::tab { padding: 6px 16px; }"
                                 "QTabBar::tab:selected { background: %1; color: white; }"
                                 "QTabWidget#dxRibbon > QTabBar { background: %1; }")
                      .arg(cor.name()));
}

QWidget* TRibbon::Aba(const QString& titulo)
{
    for (int i = 0; i < count(); ++i)
        if (tabText(i) == titulo)
            return widget(i);
    auto* pagina = new QWidget(this);
    auto* layout = new QHBoxLayout(pagina);
    layout->setContentsMargins(4, 4, 4, 4);
    // This stretch must stay the last item: it pushes the groups to the left, and AdicionarBotao
    // inserts in front of it.
    layout->addStretch();
    addTab(pagina, titulo);
    return pagina;
}

QString LegendaEmDuasLinhas(const QString& legenda)
{
    const QString texto = legenda.trimmed();
    if (texto.size() <= 12)
        return texto;
    // The blank nearest the middle splits it.
    int melhor = -1;
    // A tie keeps the earlier blank. "Contas a receber" has 16 characters and blanks at 6 and 8; 8
    // is the middle, giving "Contas a" and "receber".
    for (int i = 0; i < texto.size(); ++i)
        if (texto.at(i) == QLatin1Char(' ') && (melhor < 0 || qAbs(i - texto.size() / 2) < qAbs(melhor - texto.size() / 2)))
            melhor = i;
    if (melhor <= 0)
        return texto;
    return texto.left(melhor).trimmed() + QLatin1Char('\n') + texto.mid(melhor + 1).trimmed();
}

QToolButton* TRibbon::AdicionarBotao(const QString& aba, const QString& grupo, const QString& legenda,
                                     const QString& nomeObjeto, const QString& icone)
{
    QWidget* pagina = Aba(aba);
    // The cast relies on Aba giving each page it creates a QHBoxLayout.
    auto* layout = static_cast<QHBoxLayout*>(pagina->layout());
    QGroupBox* caixa = nullptr;
    for (QGroupBox* g : pagina->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (g->title() == grupo)
            caixa = g;
    if (!caixa) {
        caixa = new QGroupBox(grupo, pagina);
        caixa->setAlignment(Qt::AlignHCenter);
        new QHBoxLayout(caixa);
        // Index count() - 1 is the stretch's place: the first group goes in at 0, the second at 1.
        layout->insertWidget(layout->count() - 1, caixa);
    }
    auto* botao = new QToolButton(caixa);
    botao->setObjectName(nomeObjeto);
    // Long captions take two lines, as on a ribbon; the caption itself stays
    // in the "legenda" property and the tooltip.
    botao->setText(LegendaEmDuasLinhas(legenda));
    botao->setProperty("legenda", legenda);
    botao->setToolTip(legenda.trimmed());
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setProperty("icone", icone);
    botao->setIcon(IconeTema(icone));
    botao->setIconSize(QSize(LadoIcone, LadoIcone));
    botao->setMinimumSize(72, 64);
    botao->setAutoRaise(true);
    caixa->layout()->addWidget(botao);
    return botao;
}
