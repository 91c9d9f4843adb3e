#pragma once
#include <atomic>
#include <thread>

// A TCP relay on 127.0.0.1 between the program and a server (the local
// Firebird server at 3050): the program connects to Porta() and talks to the
// server through it. Cortar() is the network going down: every relayed
// connection drops at once and new ones are refused. Congelar() is a link
// that stops passing packets without any reset reaching either side (a
// switch or Wi-Fi drop): nothing is relayed and no new connection is taken
// until Descongelar(), when what waited goes through as after a real drop.
class Retransmissor
{
public:
    explicit Retransmissor(int portaDestino = 3050);
    ~Retransmissor();
    Retransmissor(const Retransmissor&) = delete;
    Retransmissor& operator=(const Retransmissor&) = delete;

    // The port the program connects to; 0 when the relay could not listen.
    int Porta() const { return FPorta; }
    void Cortar();

    // What a frozen link still carries.
    enum class Congelamento {
        Nada,      // nothing in either direction
        Respostas, // what the program sends reaches the server, its answers are lost on the way back
        Existentes, // the connections made so far stop in both directions; new ones go through (the
                    // server still reachable, as when a router loses the terminal's connections)
    };
    void Congelar(Congelamento modo = Congelamento::Nada);
    // The link back. With descartar, what waited in the frozen link is lost
    // for good and its connections are dropped (the server ends them);
    // without, it goes through, as TCP delivers it after a short drop.
    void Descongelar(bool descartar = false);

private:
    enum Estado { Normal, Congelado, SoPedidos, SoNovas, Descartar };
    void Rodar();
    void Avisar(char sinal);

    int FDestino;
    int FOuvinte = -1;
    int FPorta = 0;
    int FAviso[2] = {-1, -1};
    std::atomic<bool> FCortado{false};
    std::atomic<int> FEstado{Normal};
    std::thread FLinha;
};
