/*
 * Builds the top band of a screen in one call and hands back its layouts, so that the screen can
 * go on filling them. The long overload does the work: it installs the screen's layout, puts a
 * panel in it and stacks the two captions in a column that stretches. The close-button helpers
 * need the returned struct, since they create their button on its panel and append it to its row.
 */
#include "core/ui/cabecalhotela.h"

#include "core/ui/biblioteca.h"
#include "core/ui/kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

CabecalhoTela MontarCabecalhoTela(QWidget* tela, const FaixaCabecalho& faixa, const QString& titulo,
                                  const QString& subtitulo, QFrame*& pnlHeader, QLabel*& lblTitulo,
                                  QLabel*& lblSubtitulo)
{
    CabecalhoTela c;
    // Qt gives a widget a single top-level layout, so the screen must not have one yet.
    c.raiz = new QVBoxLayout(tela);
    c.raiz->setContentsMargins(0, 0, 0, 0);
    c.raiz->setSpacing(0);

    pnlHeader = c.painel = NovoPainel(tela, faixa.nomePainel);
    if (faixa.altura > 0)
        pnlHeader->setFixedHeight(faixa.altura);
    c.faixa = new QHBoxLayout(pnlHeader);
    c.faixa->setContentsMargins(faixa.margens);
    c.textos = new QVBoxLayout;
    if (faixa.espacamento >= 0)
        c.textos->setSpacing(faixa.espacamento);
    // A size in points wins over the increase: the defaults pass 0 points and an increase of 5,
    // while pontosTitulo 14 passes 14 and 0.
    lblTitulo = NovoRotulo(pnlHeader, titulo, faixa.nomeTitulo,
                           {.negrito = true, .pontos = faixa.pontosTitulo,
                            .aumento = faixa.pontosTitulo > 0 ? 0 : faixa.aumentoTitulo});
    lblSubtitulo = NovoRotulo(pnlHeader, subtitulo, faixa.nomeSubtitulo);
    for (QLabel* l : {lblTitulo, lblSubtitulo}) {
        if (faixa.branco == FaixaCabecalho::Branco::Estilo)
            l->setStyleSheet(QStringLiteral("color: white;"));
        else if (faixa.branco == FaixaCabecalho::Branco::Paleta)
            TextoBranco(l);
    }
    // Decided once, here: a screen that fills in the subtitle later has to show the label itself.
    if (faixa.ocultarSubtituloVazio)
        lblSubtitulo->setVisible(!subtitulo.isEmpty());
    c.textos->addWidget(lblTitulo);
    c.textos->addWidget(lblSubtitulo);
    // Stretch 1 gives the captions the spare width, which pushes buttons added later with stretch
    // 0 to the right edge.
    c.faixa->addLayout(c.textos, 1);
    c.raiz->addWidget(pnlHeader);
    return c;
}

CabecalhoTela MontarCabecalhoTela(QWidget* tela, const QMargins& margens, const QString& titulo,
                                  const QString& subtitulo, QFrame*& pnlHeader, QLabel*& lblTitulo,
                                  QLabel*& lblSubtitulo)
{
    return MontarCabecalhoTela(tela, FaixaCabecalho{.margens = margens}, titulo, subtitulo, pnlHeader, lblTitulo,
                               lblSubtitulo);
}

QPushButton* BotaoFecharCruz(const CabecalhoTela& cabecalho)
{
    auto* b = new QPushButton(QStringLiteral("×"), cabecalho.painel);
    b->setObjectName(QStringLiteral("btnFechar"));
    b->setFlat(true);
    b->setFixedSize(32, 32);
    b->setStyleSheet(QStringLiteral("color: white; font-size: 16pt;"));
    cabecalho.faixa->addWidget(b, 0, Qt::AlignTop);
    return b;
}

QPushButton* BotaoFecharTexto(const CabecalhoTela& cabecalho, const QString& texto)
{
    QPushButton* b = NovoBotao(cabecalho.painel, texto, QStringLiteral("btnFechar"));
    cabecalho.faixa->addWidget(b, 0, Qt::AlignTop);
    return b;
}

QToolButton* BotaoFecharFerramenta(const CabecalhoTela& cabecalho, const char* nome, const QString& texto)
{
    auto* b = new QToolButton(cabecalho.painel);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    cabecalho.faixa->addWidget(b, 0, Qt::AlignTop);
    return b;
}
