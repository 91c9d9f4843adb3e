#include "core/banco/esperabanco.h"

#include "core/banco/etapabanco.h"

#include <QAbstractEventDispatcher>

#include <ibase.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <type_traits>

static_assert(std::is_same_v<HandleBanco, isc_db_handle>);

namespace {

std::atomic<ApresentadorEspera*> g_apresentador{nullptr};
// The call the worker runs (on the worker's thread only).
thread_local ChamadaBanco* t_chamada = nullptr;
// Waits being shown on the screens' thread (one inside another when a call
// is made while another is waited for).
int g_apresentando = 0;

void Sinalizar(HandleBanco banco, ISC_USHORT opcao)
{
    ISC_STATUS_ARRAY st;
    isc_db_handle h = banco;
    fb_cancel_operation(st, &h, opcao);
}

} // namespace

// The one thread that runs the calls of the screens' thread, in the order
// they were made. Never destroyed: a call may be under way while the
// program's statics go.
class TrabalhadorBanco
{
public:
    static TrabalhadorBanco& Instancia()
    {
        static TrabalhadorBanco* t = new TrabalhadorBanco;
        return *t;
    }

    // On the screens' thread: runs the call on the worker and waits for it,
    // through the presenter once it has run for a while.
    void Executar(bool remota, const std::function<void()>& corpo, ApresentadorEspera& apresentador)
    {
        ChamadaBanco c(remota, corpo);
        {
            std::lock_guard trava(FMutex);
            FFila.push_back(&c);
            FPendentes.fetch_add(1);
        }
        FAviso.notify_one();
        // Most calls end within microseconds: both threads stay awake for a
        // moment, so that a run of quick calls (the rows of a list) does not
        // put them to sleep and wake them at each one.
        if (!Aguardar([&] { return c.FConcluida.load(std::memory_order_acquire); })) {
            bool concluida;
            {
                std::unique_lock trava(FMutex);
                // While a wait is shown already, this one is shown at once.
                if (g_apresentando == 0)
                    FFim.wait_for(trava, std::chrono::milliseconds(EsperaBanco::AntesDeMostrarMs),
                                  [&] { return c.FConcluida.load(); });
                concluida = c.FConcluida;
                if (!concluida) {
                    c.FApresentada = true;
                    c.FDespertador = QAbstractEventDispatcher::instance();
                }
            }
            if (!concluida) {
                struct Nivel {
                    Nivel() { ++g_apresentando; }
                    ~Nivel() { --g_apresentando; }
                } nivel;
                apresentador.Esperar(c);
            }
            std::unique_lock trava(FMutex);
            FFim.wait(trava, [&] { return c.FConcluida.load(); });
        }
        if (c.FExcecao)
            std::rethrow_exception(c.FExcecao);
    }

    std::mutex FMutex;

private:
    TrabalhadorBanco() { std::thread([this] { Rodar(); }).detach(); }

    // Spins for a moment until `pronto`; false when it is not yet.
    template <typename F>
    static bool Aguardar(F&& pronto)
    {
        const auto fim = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
        do {
            for (int i = 0; i < 64; ++i)
                if (pronto())
                    return true;
            std::this_thread::yield();
        } while (std::chrono::steady_clock::now() < fim);
        return pronto();
    }

    void Rodar()
    {
        std::unique_lock trava(FMutex);
        for (;;) {
            if (FFila.empty()) {
                trava.unlock();
                Aguardar([this] { return FPendentes.load(std::memory_order_acquire) > 0; });
                trava.lock();
            }
            FAviso.wait(trava, [this] { return !FFila.empty(); });
            ChamadaBanco* c = FFila.front();
            FFila.pop_front();
            FPendentes.fetch_sub(1);
            trava.unlock();
            t_chamada = c;
            try {
                c->FCorpo();
            } catch (...) {
                c->FExcecao = std::current_exception();
            }
            t_chamada = nullptr;
            trava.lock();
            // The caller may return (and the call be gone) as soon as it is
            // marked ended: nothing of it is touched after this.
            QAbstractEventDispatcher* despertador = c->FApresentada ? c->FDespertador : nullptr;
            c->FConcluida.store(true, std::memory_order_release);
            FFim.notify_all();
            if (despertador)
                despertador->wakeUp();
        }
    }

    std::condition_variable FAviso; // a call is queued
    std::condition_variable FFim;   // a call ended
    std::deque<ChamadaBanco*> FFila;
    std::atomic<int> FPendentes{0}; // FFila's size, read without the lock
};

ChamadaBanco::ChamadaBanco(bool remota, const std::function<void()>& corpo)
    : FCorpo(corpo), FEtapa(EtapaBanco::Atual()), FRemota(remota), FPermitido(EtapaBanco::CancelamentoPermitido())
{
    FInicio.start();
}

bool ChamadaBanco::Concluida() const { return FConcluida.load(std::memory_order_acquire); }

bool ChamadaBanco::Cancelavel() const
{
    std::lock_guard trava(TrabalhadorBanco::Instancia().FMutex);
    return !FConcluida && FCancelavel != 0;
}

bool ChamadaBanco::CancelamentoPedido() const
{
    std::lock_guard trava(TrabalhadorBanco::Instancia().FMutex);
    return FPedido;
}

void ChamadaBanco::Cancelar()
{
    std::lock_guard trava(TrabalhadorBanco::Instancia().FMutex);
    if (FConcluida || FCancelavel == 0 || FPedido)
        return;
    FPedido = true;
    FSinalizado = true;
    Sinalizar(FCancelavel, fb_cancel_raise);
}

CancelamentoBanco::CancelamentoBanco(HandleBanco banco, bool permitido)
{
    ChamadaBanco* c = t_chamada;
    if (!c || !permitido || !c->FPermitido || !banco)
        return;
    std::lock_guard trava(TrabalhadorBanco::Instancia().FMutex);
    FChamada = c;
    FBanco = banco;
    c->FCancelavel = banco;
}

CancelamentoBanco::~CancelamentoBanco()
{
    if (!FChamada)
        return;
    std::lock_guard trava(TrabalhadorBanco::Instancia().FMutex);
    FChamada->FCancelavel = 0;
    if (FChamada->FSinalizado) {
        // The engine may have ended the statement before the stop reached
        // it: the stop would then fail the next one. Disabling the stops
        // and enabling them again withdraws it.
        Sinalizar(FBanco, fb_cancel_disable);
        Sinalizar(FBanco, fb_cancel_enable);
        FChamada->FSinalizado = false;
    }
}

void InstalarApresentadorEspera(ApresentadorEspera* apresentador) { g_apresentador.store(apresentador); }

namespace EsperaBanco {

bool Ativa()
{
    ApresentadorEspera* a = g_apresentador.load(std::memory_order_acquire);
    return a && a->Disponivel();
}

void Executar(bool remota, const std::function<void()>& corpo)
{
    ApresentadorEspera* a = g_apresentador.load(std::memory_order_acquire);
    if (!a || !a->Disponivel()) {
        corpo();
        return;
    }
    TrabalhadorBanco::Instancia().Executar(remota, corpo, *a);
}

} // namespace EsperaBanco
