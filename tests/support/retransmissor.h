#pragma once
#include <atomic>
#include <thread>

// A TCP relay on 127.0.0.1 between the program and a server (the local
// Firebird server at 3050): the program connects to Porta() and talks to the
// server through it. Cortar() is the network going down: every relayed
// connection drops at once and new ones are refused.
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

private:
    void Rodar();

    int FDestino;
    int FOuvinte = -1;
    int FPorta = 0;
    int FAviso[2] = {-1, -1};
    std::atomic<bool> FCortado{false};
    std::thread FLinha;
};
