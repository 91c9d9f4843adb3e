/*
 * Relays bytes between local TCP clients and a local server on one background thread. The
 * constructor opens the listener and starts the thread, whose poll loop alone owns the connected
 * pairs. The freezing methods store an atomic state and write byte 2 to a pipe, which wakes the
 * loop to apply it; cutting writes byte 1, which ends the loop, then joins the thread and closes
 * the listener for good.
 */
#include "support/retransmissor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <vector>

namespace {

// Returns a blocking, connected socket that the caller must close, or -1 with nothing left open.
int Conectar(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return -1;
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    destino.sin_port = htons(static_cast<uint16_t>(porta));
    if (::connect(s, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

} // namespace

Retransmissor::Retransmissor(int portaDestino) : FDestino(portaDestino)
{
    if (::pipe(FAviso) != 0)
        return;
    FOuvinte = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    // The port in endereco is still zero, so bind picks a free one and getsockname writes it back.
    // FPorta is set only after all these calls succeed, which is why it stays 0 on failure and no
    // thread is started.
    if (FOuvinte < 0 || ::bind(FOuvinte, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0
        || ::listen(FOuvinte, 8) != 0 || ::getsockname(FOuvinte, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0)
        return;
    FPorta = ntohs(endereco.sin_port);
    FLinha = std::thread([this] { Rodar(); });
}

Retransmissor::~Retransmissor()
{
    // The thread polls the pipe, so it has to be joined before the pipe's ends are closed.
    Cortar();
    for (int f : FAviso)
        if (f >= 0)
            ::close(f);
}

void Retransmissor::Avisar(char sinal)
{
    if (FAviso[1] >= 0) {
        [[maybe_unused]] const auto n = ::write(FAviso[1], &sinal, 1);
    }
}

void Retransmissor::Congelar(Congelamento modo)
{
    // The state is stored before the byte is sent, so the loop woken by that byte finds the new
    // mode.
    FEstado = modo == Congelamento::Respostas ? SoPedidos : modo == Congelamento::Existentes ? SoNovas : Congelado;
    Avisar(2);
}

void Retransmissor::Descongelar(bool descartar)
{
    FEstado = descartar ? Descartar : Normal;
    Avisar(2);
}

void Retransmissor::Cortar()
{
    // A second call, such as the destructor's after an explicit cut, returns here and does not
    // join or close again.
    if (FCortado.exchange(true))
        return;
    Avisar(1);
    if (FLinha.joinable())
        FLinha.join();
    if (FOuvinte >= 0)
        ::close(FOuvinte);
    FOuvinte = -1;
}

void Retransmissor::Rodar()
{
    // Pairs of (program's side, server's side).
    std::vector<std::pair<int, int>> pares;
    // Under SoNovas: the program's side of the pairs that were there when it
    // began, which stay frozen.
    std::set<int> paradas;
    bool paradasTomadas = false;
    char buffer[65536];
    for (;;) {
        // Descartar is a one-time order: the loop drops the pairs and returns the state to Normal
        // itself.
        if (FEstado == Descartar) {
            for (const auto& [a, b] : pares) {
                ::shutdown(a, SHUT_RDWR);
                ::close(a);
                ::close(b);
            }
            pares.clear();
            FEstado = Normal;
        }
        // A frozen link leaves what arrives waiting in the sockets: nothing
        // is read from the frozen side and no connection is taken.
        const int estado = FEstado;
        if (estado != SoNovas) {
            paradas.clear();
            paradasTomadas = false;
        } else if (!paradasTomadas) {
            // Taken once, on the first round in this mode, so pairs accepted later are not frozen.
            // The descriptor can serve as the key because a frozen pair is not closed while the
            // mode lasts, so its number is not reused.
            for (const auto& par : pares)
                paradas.insert(par.first);
            paradasTomadas = true;
        }
        const short doPrograma = estado == Congelado ? 0 : POLLIN;
        // This mask also serves the listener, so SoPedidos accepts no new connections although it
        // still reads the program's side.
        const short doServidor = estado == Normal || estado == SoNovas ? POLLIN : 0;
        // Entry 0 is the pipe and entry 1 the listener; pair i follows at 2+2i and 3+2i, so pair 1
        // has entries 4 and 5. The relay step below depends on this layout.
        std::vector<pollfd> espera{{FAviso[0], POLLIN, 0}, {FOuvinte, doServidor, 0}};
        for (const auto& [a, b] : pares) {
            const bool parada = paradas.count(a) > 0;
            espera.push_back({a, parada ? short(0) : doPrograma, 0});
            espera.push_back({b, parada ? short(0) : doServidor, 0});
        }
        if (::poll(espera.data(), espera.size(), -1) < 0)
            continue;
        // A side that closed while frozen is only seen after the thaw; the
        // loop waits instead of spinning on it.
        bool algum = false;
        // poll reports POLLHUP and POLLERR even for an entry whose events are 0, so only entries
        // that asked for something count here.
        for (const pollfd& p : espera)
            algum = algum || (p.events && p.revents);
        if (!algum) {
            ::usleep(20000);
            continue;
        }
        if (espera[0].revents) {
            char sinal = 0;
            // One byte is read per round, so a stop byte queued behind a wake byte is still found.
            // Sockets skipped by the continue are reported again by the next poll.
            if (::read(FAviso[0], &sinal, 1) != 1 || sinal == 1)
                break;
            continue;
        }
        // Only the pairs that were polled are served now: a pair taken in
        // this round has no entry in `espera` yet (reading one would block
        // the relay, or read past the end of `espera`).
        const size_t vigiados = pares.size();
        if (espera[1].revents & POLLIN) {
            const int cliente = ::accept(FOuvinte, nullptr, nullptr);
            if (cliente >= 0) {
                const int servidor = Conectar(FDestino);
                if (servidor >= 0)
                    pares.emplace_back(cliente, servidor);
                else
                    ::close(cliente);
            }
        }
        std::vector<std::pair<int, int>> vivos(pares.begin() + static_cast<std::ptrdiff_t>(vigiados), pares.end());
        for (size_t i = 0; i < vigiados; ++i) {
            const auto [a, b] = pares[i];
            bool aberto = true;
            for (const auto& [de, para, indice] : {std::tuple{a, b, 2 + 2 * i}, std::tuple{b, a, 3 + 2 * i}}) {
                // A hang-up or error also goes to read, which hands over bytes still buffered
                // before it returns 0 or -1. Either side ending closes both.
                if (!aberto || !espera[indice].events || !(espera[indice].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::read(de, buffer, sizeof buffer);
                if (n <= 0) {
                    aberto = false;
                    break;
                }
                // send may take fewer bytes than asked: with n = 1000 and m = 600, the next turn
                // sends 400 from offset 600. MSG_NOSIGNAL turns a vanished peer into an error
                // return instead of a SIGPIPE that would end the process.
                for (ssize_t feito = 0; feito < n;) {
                    const ssize_t m = ::send(para, buffer + feito, static_cast<size_t>(n - feito), MSG_NOSIGNAL);
                    if (m <= 0) {
                        aberto = false;
                        break;
                    }
                    feito += m;
                }
            }
            if (aberto) {
                vivos.push_back(pares[i]);
            } else {
                ::close(a);
                ::close(b);
            }
        }
        pares = std::move(vivos);
    }
    // The network goes down: nothing relayed any more.
    for (const auto& [a, b] : pares) {
        ::shutdown(a, SHUT_RDWR);
        ::close(a);
        ::close(b);
    }
}
