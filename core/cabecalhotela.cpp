/*
 * Builds the coloured header band of a screen and, as a separate step, the close button at its
 * right end. MontarCabecalhoTela has to run first, because the button functions take the band and
 * its row from the struct it returns. The buttons come back unconnected, so the caller wires the
 * click.
 */
#include "core/cabecalhotela.h"

#include "core/biblioteca.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

CabecalhoTela MontarCabecalhoTela(QWidget* tela, const QMargins& margens, const QString& titulo,
                                  const QString& subtitulo, QFrame*& pnlHeader, QLabel*& lblTitulo,
                                  QLabel*& lblSubtitulo)
{
    CabecalhoTela c;
    // Passing tela installs this as its layout, so the screen must not have one already.
    c.raiz = new QVBoxLayout(tela);
    c.raiz->setContentsMargins(0, 0, 0, 0);
    c.raiz->setSpacing(0);

    // One frame goes both to the caller's pointer and to the struct, so the screen and the button
    // functions work on the same object.
    pnlHeader = c.painel = new QFrame(tela);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    c.faixa = new QHBoxLayout(pnlHeader);
    c.faixa->setContentsMargins(margens);
    c.textos = new QVBoxLayout;
    lblTitulo = new QLabel(titulo, pnlHeader);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo->font();
    AumentarFonte(ft, 5);
    ft.setBold(true);
    lblTitulo->setFont(ft);
    lblSubtitulo = new QLabel(subtitulo, pnlHeader);
    lblSubtitulo->setObjectName(QStringLiteral("lblSubtitulo"));
    for (QLabel* l : {lblTitulo, lblSubtitulo})
        l->setStyleSheet(QStringLiteral("color: white;"));
    c.textos->addWidget(lblTitulo);
    c.textos->addWidget(lblSubtitulo);
    // Stretch 1 gives the captions the spare width, which pushes a button added later to the right
    // edge.
    c.faixa->addLayout(c.textos, 1);
    c.raiz->addWidget(pnlHeader);
    return c;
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
