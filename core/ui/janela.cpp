/*
 * Finishing steps shared by screens that are built in code: checking the connection first, then
 * adding the body, the key preview, the theme and the final size. No state is kept here; the F2
 * reservation is a dynamic property on the screen's own widget, found again by walking up the
 * parents.
 */
#include "core/ui/janela.h"

#include <QGuiApplication>

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

void ExigirConexao(const QString& semConexao)
{
    // The module is tested first, so Conexao() is not reached while there is no instance.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(semConexao);
}

QVBoxLayout* CorpoTela(const CabecalhoTela& cabecalho, QFrame*& pnlBody, int margem)
{
    pnlBody = NovoPainel(cabecalho.painel->parentWidget(), QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(margem, margem, margem, margem);
    cabecalho.raiz->addWidget(pnlBody, 1);
    return corpo;
}

void PreverTeclas(QWidget* janela)
{
    // Reaches just the controls that exist now, at any depth: call it after the screen is built,
    // as a control added later is not watched.
    for (QWidget* w : janela->findChildren<QWidget*>())
        w->installEventFilter(janela);
}

namespace {
const char* const TeclaF2Propria = "teclaF2Propria";
}

void ReservarTeclaF2(QWidget* tela) { tela->setProperty(TeclaF2Propria, true); }

bool TeclaF2Reservada(const QWidget* w)
{
    // Up to its window: a dialog opened over the screen is a window of its
    // own, where F2 is the calculator again.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->property(TeclaF2Propria).toBool())
            return true;
    return false;
}

void AjustarAreaTrabalho(QWidget* janela, const QSize& limite)
{
    // The limit applies first, then the work area: 1200x900 with a limit of 1000x800 on an area of
    // 1366x728 ends as 1000x728.
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    QSize s = janela->size();
    if (limite.isValid())
        s = s.boundedTo(limite);
    if (!tela) {
        janela->resize(s);
        return;
    }
    const QRect area = tela->availableGeometry();
    s = s.boundedTo(area.size());
    // A smaller work area wins over the window's minimum size.
    if (janela->minimumWidth() > s.width() || janela->minimumHeight() > s.height())
        janela->setMinimumSize(janela->minimumSize().boundedTo(s));
    // Must follow the lowering of the minimum, as Qt would clamp the size back up to it.
    janela->resize(s);
    CentrarEm(janela, area);
}

void AplicarTemaTela(QWidget* cabecalho, QWidget* corpo, int corCorpo, std::initializer_list<QWidget*> paineis)
{
    AplicarEstiloFundo(cabecalho, TemaCorTitulo);
    AplicarEstiloFundo(corpo, corCorpo);
    for (QWidget* p : paineis)
        AplicarEstiloFundo(p, TemaCorFundo);
}
