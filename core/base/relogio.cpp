/*
 * Hoje goes through Agora, so one fixed instant governs both; an invalid one means the system
 * clock.
 */
#include "core/base/relogio.h"

namespace {
QDateTime g_fixo;
}

namespace Relogio {
QDate Hoje() { return Agora().date(); }
QDateTime Agora() { return g_fixo.isValid() ? g_fixo : QDateTime::currentDateTime(); }
void Fixar(const QDateTime& instante) { g_fixo = instante; }
bool Fixado() { return g_fixo.isValid(); }
} // namespace Relogio
