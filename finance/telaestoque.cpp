/*
 * Gives the stock screens their common look when shown and writes their status lines, keeping no
 * state.
 */
#include "finance/telaestoque.h"

#include "core/biblioteca.h"
#include "core/kit/kit.h"
#include "core/sessao.h"

#include <QLabel>
#include <QScreen>

void MostrarTelaEstoque(QWidget* tela, QWidget* cabecalho, QWidget* corpo, QWidget* painel)
{
    AplicarEstiloFundo(cabecalho, TemaCorTitulo);
    AplicarEstiloFundo(corpo, TemaCorBorda);
    AplicarEstiloFundo(painel, TemaCorFundo);
    // The size only shrinks here: a 1200 by 900 window in a 1366 by 728 work area becomes 1200 by
    // 728.
    if (const QScreen* monitor = tela->screen()) {
        const QRect area = monitor->availableGeometry();
        tela->resize(qMin(tela->width(), area.width()), qMin(tela->height(), area.height()));
        CentrarEm(tela, area);
    }
    ArredondarForm(tela, 20, true, 1, CorPreta);
}

void MostrarStatus(QLabel* rotulo, const QString& texto, bool erro)
{
    rotulo->setText(texto);
    rotulo->setStyleSheet(erro ? QStringLiteral("color: #DC0000;") : QStringLiteral("color: #737373;"));
}
