/*
 * Keeps the steps of each thread as a stack linked through FAnterior: construction pushes,
 * destruction pops, so steps must end in reverse order on the thread that created them.
 */
#include "core/banco/etapabanco.h"

namespace {
thread_local EtapaBanco* t_etapa = nullptr;
} // namespace

EtapaBanco::EtapaBanco(const QString& texto, Cancelamento cancelamento)
    : FTexto(texto), FCancelamento(cancelamento), FAnterior(t_etapa)
{
    t_etapa = this;
}

EtapaBanco::~EtapaBanco()
{
    t_etapa = FAnterior;
}

void EtapaBanco::Mudar(const QString& texto)
{
    FTexto = texto;
}

QString EtapaBanco::Atual()
{
    return t_etapa ? t_etapa->FTexto : QString();
}

bool EtapaBanco::CancelamentoPermitido()
{
    return !t_etapa || t_etapa->FCancelamento == Cancelamento::Permitido;
}
