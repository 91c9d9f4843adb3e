#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Terminals that sell in processes of their own (tests/processos/posta_vendas),
// for the tests that race them on the real server: started over a range of
// tickets, their reports ("POSTADA <ticket> <sale>", "MEIO <ticket>", "FIM",
// "ERRO <text>") read as they come.
namespace TerminaisVenda {

// The posta_vendas program beside the test, or in the build's tests folder.
QString ProgramaPostaVendas();

// A terminal of its own process and what it reported so far.
struct Processo {
    QProcess p;
    QStringList relatos;

    // Pays the tickets primeira..ultima; with pausarEm > 0 it stops in the
    // middle of that ticket's sale; with segurarMs > 0 each sale holds its
    // number that long before it commits.
    void Iniciar(const QString& banco, int primeira, int ultima, int pausarEm = 0, int segurarMs = 0);
    void Ler();
    // After it ended: what is left of its output.
    void LerResto();
    int Contar(const QString& inicio) const;
    bool Terminou() const { return p.state() == QProcess::NotRunning; }
};

using Processos = std::vector<std::unique_ptr<Processo>>;

// Reads every process's reports until `pronto` answers true or the time is up.
bool Acompanhar(Processos& processos, const std::function<bool()>& pronto, int limiteMs);

// `quantos` terminals, the i-th paying tickets i*porTerminal+1 .. (i+1)*porTerminal.
Processos IniciarTerminais(const QString& banco, int quantos, int porTerminal, int segurarMs = 0);

bool TodosTerminaram(const Processos& processos);

} // namespace TerminaisVenda
