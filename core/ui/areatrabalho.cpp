/*
 * Caps a window at its screen's available area, never enlarging it, and then centres the capped
 * size there.
 */
#include "core/ui/areatrabalho.h"

#include "core/ui/biblioteca.h"

#include <QScreen>
#include <QWidget>

void CaberNaAreaDeTrabalho(QWidget* janela)
{
    const QScreen* tela = janela->screen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    janela->resize(qMin(janela->width(), area.width()), qMin(janela->height(), area.height()));
    CentrarEm(janela, area);
}
