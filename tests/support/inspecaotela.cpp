/*
 * Measures the widgets of a shown window and returns one text line per problem found, an empty
 * list meaning none. The geometry and contrast checks both walk Controles and ask RegiaoVisivel
 * what can be seen of each control; contrast then looks those pixels up in a picture of the
 * window. The grid check takes its own path, from the window's table views through their models
 * and delegates. Nothing is kept between calls, and hidden widgets are skipped, so the window must
 * be on screen first.
 */
#include "support/inspecaotela.h"

#include "core/ui/modelograde.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace InspecaoTela {

namespace {

// QAbstractSpinBox also covers date and time edits, which derive from it. Interno applies this
// test to ancestors, so a kind added here also hides the controls lying inside it.
bool EhCampo(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || qobject_cast<const QTextEdit*>(w);
}

bool EhRotuloComTexto(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    // A blank label or one holding a pixmap has no text to measure.
    return l && !l->text().trimmed().isEmpty() && l->pixmap().isNull();
}

// An inner part of another control (the edit of a combo box, the viewport
// of a text box), a row of a scrolled area or one of Qt's own pieces.
bool Interno(const QWidget* w, const QWidget* janela)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // The walk starts at the parent, not at w: a text box is itself a scroll area and must still
    // count as a control.
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) || EhCampo(p) || qobject_cast<const QAbstractButton*>(p))
            return true;
        if (p->objectName().startsWith(QLatin1String("qt_")))
            return true;
    }
    return false;
}

int Area(const QRegion& r)
{
    int total = 0;
    // The rectangles of a QRegion do not overlap, so the plain sum counts no pixel twice.
    for (const QRect& q : r)
        total += q.width() * q.height();
    return total;
}

QRegion RecorteDe(const QWidget* w)
{
    QRegion r(w->rect());
    // An empty mask means that none is set; intersecting with it would leave nothing visible.
    if (!w->mask().isEmpty())
        r &= w->mask();
    return r;
}

// Relative luminance from 0 (black) to 1 (white): each channel is scaled to 0..1, made linear and
// weighted. Pure green gives 0.7152, pure blue 0.0722.
double Luminancia(const QColor& c)
{
    auto canal = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
}

} // namespace

QString NomeControle(QWidget* controle)
{
    QString nome = controle->objectName();
    // An unnamed label or button is told by the first 40 characters of its text, so that a problem
    // line can still be matched to the screen.
    if (nome.isEmpty()) {
        if (auto* l = qobject_cast<QLabel*>(controle))
            nome = QLatin1Char('"') + l->text().left(40) + QLatin1Char('"');
        else if (auto* b = qobject_cast<QAbstractButton*>(controle))
            nome = QLatin1Char('"') + b->text().left(40) + QLatin1Char('"');
        else
            nome = QStringLiteral("(sem nome)");
    }
    const QWidget* janela = controle->window();
    return QStringLiteral("%1/%2 (%3)")
        .arg(janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className()) : janela->objectName(),
             nome, QString::fromLatin1(controle->metaObject()->className()));
}

QList<QWidget*> Controles(QWidget* janela)
{
    QList<QWidget*> r;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        // findChildren descends into child dialogs too; the window() test drops their controls,
        // which belong to another window.
        if (w->window() != janela || !w->isVisible() || Interno(w, janela))
            continue;
        if (EhCampo(w) || qobject_cast<QAbstractButton*>(w) || EhRotuloComTexto(w))
            r.append(w);
    }
    return r;
}

// Climbs from the control to its window, at each level clipping by the parent and removing what is
// stacked above the branch climbed. Everything is shifted by -origem to stay in the control's
// coordinates.
QRegion RegiaoVisivel(QWidget* controle)
{
    QRegion r = RecorteDe(controle);
    for (QWidget* w = controle; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        QWidget* pai = w->parentWidget();
        const QPoint origem = controle->mapTo(pai, QPoint(0, 0)); // the control's origin in the parent
        r &= RecorteDe(pai).translated(-origem);
        // Siblings after w are drawn above it.
        const QObjectList& irmaos = pai->children();
        // Qt keeps children in stacking order, last on top. The index is that of w, the ancestor
        // at this level, not of the control, so a panel covering a whole group is found too.
        for (qsizetype k = irmaos.indexOf(w) + 1; k < irmaos.size(); ++k) {
            auto* s = qobject_cast<QWidget*>(irmaos.at(k));
            // A sibling that lets the mouse through is not counted as covering.
            if (!s || s->isWindow() || !s->isVisible() || s->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            // For a 100x20 control at (10,10) and a sibling of the same size at (60,10), the
            // sibling lands at (50,0) and leaves 50x20 visible.
            r -= RecorteDe(s).translated(s->pos() - origem);
        }
    }
    // Screen geometry is global, hence the shift by the control's global origin.
    if (QScreen* tela = controle->screen())
        r &= QRegion(tela->geometry().translated(-controle->mapToGlobal(QPoint(0, 0))));
    return r;
}

QStringList ProblemasGeometria(QWidget* janela)
{
    QStringList problemas;
    for (QWidget* c : Controles(janela)) {
        const QString nome = NomeControle(c);
        const int total = c->width() * c->height();
        const QRegion visivel = RegiaoVisivel(c);
        const int vista = Area(visivel);
        const QRect limite = visivel.boundingRect();
        // A 100x20 control has 2000 pixels and passes with 1800 or more visible. The 8 pixel limit
        // applies to the bounding box of what is left.
        if (total <= 0 || vista < total * 9 / 10 || limite.width() < 8 || limite.height() < 8) {
            problemas << QStringLiteral("%1: recortado ou coberto (%2 de %3 pixels visíveis, %4x%5 na tela %6x%7)")
                             .arg(nome)
                             .arg(vista)
                             .arg(total)
                             .arg(limite.width())
                             .arg(limite.height())
                             .arg(c->width())
                             .arg(c->height());
            // A clipped control gets this one line only; the text size checks are skipped for it.
            continue;
        }
        const QFontMetrics fm = c->fontMetrics();
        int alturaMinima = fm.height();
        if (qobject_cast<QLabel*>(c))
            alturaMinima -= 2;
        if (qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c))
            alturaMinima = fm.height() + 2;
        if (c->height() < alturaMinima)
            problemas << QStringLiteral("%1: altura %2 menor que uma linha de texto (%3)").arg(nome).arg(c->height()).arg(alturaMinima);
        // Two average characters are the least for a field. Plain, unwrapped labels need their
        // whole first line, less 2 pixels; rich text is left out because its markup would be
        // measured as text.
        int larguraMinima = fm.averageCharWidth() * 2;
        // A label that elides its text ("…") is meant to be narrower than it.
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap() && !l->inherits("RotuloElidido")
                                                 && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()))
            larguraMinima = fm.horizontalAdvance(l->text().split(QLatin1Char('\n')).first()) - 2;
        // A button needs its text without the mnemonic &, but at most eight average characters: at
        // 7 pixels each, a 120 pixel text asks for only 56.
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && !b->text().isEmpty() && !b->text().contains(QLatin1Char('\n')))
            larguraMinima = qMin(fm.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))), larguraMinima * 4);
        if (c->width() < larguraMinima)
            problemas << QStringLiteral("%1: largura %2 menor que o texto (%3)").arg(nome).arg(c->width()).arg(larguraMinima);
    }
    return problemas;
}

QStringList ProblemasGrades(QWidget* janela)
{
    QStringList problemas;
    for (QTableView* grade : janela->findChildren<QTableView*>()) {
        QAbstractItemModel* modelo = grade->model();
        if (grade->window() != janela || !grade->isVisible() || !modelo)
            continue;
        // The first 200 rows stand for the rest, which bounds the time spent on size hints.
        const int linhas = qMin(modelo->rowCount(), 200);
        const int colunas = modelo->columnCount();
        // The grid line takes one pixel of the column away from the cell.
        const int linhaGrade = grade->showGrid() ? 1 : 0;
        QStyleOptionViewItem opcao;
        opcao.initFrom(grade->viewport());
        opcao.font = grade->font();
        opcao.fontMetrics = QFontMetrics(grade->font());
        opcao.widget = grade;
        opcao.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // What each column shows at its widest, and its cells cut.
        QVector<int> precisa(colunas, 0);
        QList<QPair<int, QString>> cortadas;
        const QFontMetrics fmTitulo = grade->horizontalHeader()->fontMetrics();
        int ocupada = 0;
        for (int c = 0; c < colunas; ++c) {
            if (grade->isColumnHidden(c))
                continue;
            ocupada += grade->columnWidth(c);
            // The title sets the starting width, with 14 pixels for its margins; the cells can
            // only raise it. Hidden columns stay at 0.
            precisa[c] = fmTitulo.horizontalAdvance(modelo->headerData(c, Qt::Horizontal).toString()) + 14;
            for (int l = 0; l < linhas; ++l) {
                const QModelIndex i = modelo->index(l, c);
                // Asking the cell's own delegate counts whatever it adds to the text, such as
                // margins.
                const int largura = grade->itemDelegateForIndex(i)->sizeHint(opcao, i).width();
                precisa[c] = qMax(precisa.at(c), largura);
                if (largura > grade->columnWidth(c) - linhaGrade)
                    cortadas << qMakePair(c, i.data().toString());
            }
        }
        if (cortadas.isEmpty())
            continue;
        QString folga;
        // Unused width at the right is looked for first; the columns are searched only when there
        // is none.
        if (ocupada < grade->viewport()->width() - 2)
            folga = QStringLiteral("%1 px livres à direita").arg(grade->viewport()->width() - ocupada);
        // Columns of one width stand for places (a professional of the
        // day's book), not for what they hold: a wide one is no room lost.
        for (int c = 0; c < colunas && folga.isEmpty() && !ColunasIguais(grade); ++c)
            if (!grade->isColumnHidden(c) && precisa.at(c) > 0 && grade->columnWidth(c) > precisa.at(c) + 16)
                folga = QStringLiteral("coluna \"%1\" com %2 px para %3")
                            .arg(modelo->headerData(c, Qt::Horizontal).toString())
                            .arg(grade->columnWidth(c))
                            .arg(precisa.at(c));
        // Cut cells in a grid with no room to spare are not reported. A column needing 120 pixels
        // counts as spare only above 136.
        if (folga.isEmpty())
            continue;
        for (const auto& [c, texto] : cortadas)
            problemas << QStringLiteral("%1: \"%2\" cortado na coluna \"%3\" (%4 px) com espaço sobrando: %5")
                             .arg(NomeControle(grade), texto, modelo->headerData(c, Qt::Horizontal).toString())
                             .arg(grade->columnWidth(c))
                             .arg(folga);
    }
    return problemas;
}

double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a);
    const double lb = Luminancia(b);
    // Taking the lighter over the darker makes the order of the arguments irrelevant. Black and
    // white give 1.05 / 0.05 = 21, equal colours 1.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor CorPredominante(const QImage& imagem, const QRegion& regiao)
{
    QHash<QRgb, int> contagem;
    const QRect limites = imagem.rect();
    for (const QRect& r : regiao) {
        const QRect q = r & limites;
        // Clipping to the image keeps pixel() in range; a rectangle wholly outside gives an empty
        // loop. The mask drops alpha, so only RGB is compared.
        for (int y = q.top(); y <= q.bottom(); ++y)
            for (int x = q.left(); x <= q.right(); ++x)
                ++contagem[imagem.pixel(x, y) & 0xFFFFFF];
    }
    QRgb melhor = 0;
    int maior = -1;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (it.value() > maior) {
            maior = it.value();
            melhor = it.key();
        }
    // With no pixel counted the colour is invalid, which callers must test.
    return maior < 0 ? QColor() : QColor(melhor);
}

QStringList ProblemasContraste(QWidget* janela, const QImage& imagem, double minimo)
{
    QStringList problemas;
    for (QWidget* c : Controles(janela)) {
        if (!c->isEnabled())
            continue;
        // Moves the region from control to window coordinates, which index the image directly: the
        // picture needs one pixel per widget unit.
        const QRegion visivel = RegiaoVisivel(c).translated(c->mapTo(janela, QPoint(0, 0)));
        // The commonest colour is taken as the background, text strokes normally covering fewer
        // pixels than what surrounds them.
        const QColor fundo = CorPredominante(imagem, visivel);
        if (!fundo.isValid())
            continue;
        // The Active group is fixed so that the result does not depend on the window having focus.
        const QColor texto = c->palette().color(QPalette::Active, c->foregroundRole());
        const double razao = Contraste(texto, fundo);
        if (razao < minimo)
            problemas << QStringLiteral("%1: texto %2 sobre fundo %3, contraste %4 (mínimo %5)")
                             .arg(NomeControle(c), texto.name(), fundo.name())
                             .arg(razao, 0, 'f', 2)
                             .arg(minimo, 0, 'f', 1);
    }
    return problemas;
}

} // namespace InspecaoTela
