#pragma once
// The wait of the screens for the database. A call of the driver made on the
// thread of the screens runs on one worker thread of the database while the
// screens' thread waits for it: a call that ends within
// EsperaBanco::AntesDeMostrarMs is answered as a direct one would be (nothing
// else runs meanwhile); a longer one is handed to the wait presenter, which
// the screens' library installs (core/ui), and which shows that the program
// waits for the database, and, where the call may be stopped, lets the user
// stop it. Every call of the screens' thread runs on that one worker, one
// after the other, so a call made while another is waited for never meets it
// on the connection.
//
// Without a presenter, off the screens' thread or in a program without
// screens, the driver calls the client library directly.
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>

class QAbstractEventDispatcher;

// The client library's handle of an attachment (isc_db_handle).
using HandleBanco = unsigned int;

// One call of the screens' thread, as its wait sees it. Its methods may be
// used from the screens' thread while the call runs.
class ChamadaBanco
{
public:
    // The call has ended (it may then be answered).
    bool Concluida() const;
    // The step the calls were doing when this one began (EtapaBanco::Atual()),
    // empty outside any step.
    const QString& Etapa() const { return FEtapa; }
    // Through a server (false: the embedded engine).
    bool Remota() const { return FRemota; }
    // The call may be stopped now: a read whose step allows it, running.
    bool Cancelavel() const;
    // Cancelar was asked for.
    bool CancelamentoPedido() const;
    // Stops the statement running (the engine fails it with "operation was
    // cancelled"; the connection stays usable). Does nothing when the call
    // may not be stopped now.
    void Cancelar();
    // Milliseconds since the call was made.
    qint64 DecorridoMs() const { return FInicio.elapsed(); }

private:
    friend class TrabalhadorBanco;
    friend class CancelamentoBanco;
    ChamadaBanco(bool remota, const std::function<void()>& corpo);

    const std::function<void()>& FCorpo;
    QString FEtapa;
    bool FRemota;
    bool FPermitido;                      // by the step
    QElapsedTimer FInicio;
    // Under the worker's mutex:
    std::atomic<bool> FConcluida{false};
    bool FApresentada = false;            // the presenter waits: wake its loop
    HandleBanco FCancelavel = 0;          // the attachment to stop, while a read runs
    bool FPedido = false;                 // Cancelar was asked for
    bool FSinalizado = false;             // ...and reached the engine
    QAbstractEventDispatcher* FDespertador = nullptr;
    std::exception_ptr FExcecao;
};

// What shows the wait; installed by the screens' library.
class ApresentadorEspera
{
public:
    virtual ~ApresentadorEspera() = default;
    // The calls of the current thread may be waited for here: an application
    // with screens, on its thread.
    virtual bool Disponivel() const = 0;
    // Called on the screens' thread once the call has run for
    // AntesDeMostrarMs (at once for a call made while another is waited
    // for): shows the wait and returns when chamada.Concluida(). Its event
    // dispatcher is woken when the call ends.
    virtual void Esperar(ChamadaBanco& chamada) = 0;
};

// Installs the presenter (nullptr removes it).
void InstalarApresentadorEspera(ApresentadorEspera* apresentador);

namespace EsperaBanco {

// How long a call of the screens runs before its wait is shown.
constexpr int AntesDeMostrarMs = 2000;

// Whether a call made now goes to the worker (a presenter is installed and
// can wait on this thread).
bool Ativa();

// Runs corpo: with the wait, on the worker, when Ativa(); else right here.
// An exception of corpo reaches the caller.
void Executar(bool remota, const std::function<void()>& corpo);

} // namespace EsperaBanco

// Inside a call under the wait: the stretch where the user may stop it (a
// read's statement or fetch), on the attachment `banco`, when `permitido`.
// Once the stretch ends, a stop asked for and not met by the engine is
// withdrawn, so that it reaches no later statement. Outside a wait it does
// nothing.
class CancelamentoBanco
{
public:
    CancelamentoBanco(HandleBanco banco, bool permitido);
    ~CancelamentoBanco();
    CancelamentoBanco(const CancelamentoBanco&) = delete;
    CancelamentoBanco& operator=(const CancelamentoBanco&) = delete;

private:
    ChamadaBanco* FChamada = nullptr;
    HandleBanco FBanco = 0;
};
