#pragma once
#include <QSqlDatabase>

#include <functional>
#include <type_traits>
#include <utility>

// Another operation, or another terminal, in the middle of its write: the
// code runs inside a write of its own on the connection (an ExecutarEscrita
// body that joins a write already running there), so for as long as it runs
// a transaction is open and TransacaoEmAndamento answers true. At the end
// the transaction is rolled back, as a write that stops half-way, or
// committed; a joined one is left to its owner. What the code throws ends
// the write (rolled back) and goes on to the caller.

enum class FimTransacao { Desfazer, Confirmar };

// What the code may ask about the transaction it runs in.
class TransacaoAberta
{
public:
    TransacaoAberta(QSqlDatabase db, bool propria) : FDb(std::move(db)), FPropria(propria) {}
    QSqlDatabase Banco() const { return FDb; }
    // Whether this write began the transaction (false: it joined one).
    bool Propria() const { return FPropria; }

private:
    QSqlDatabase FDb;
    bool FPropria;
};

void ExecutarComTransacaoAberta(QSqlDatabase db, FimTransacao fim,
                                const std::function<void(const TransacaoAberta&)>& codigo);

// The code takes no argument or a const TransacaoAberta&.
template <typename Codigo>
void DentroDeTransacao(QSqlDatabase db, FimTransacao fim, Codigo&& codigo)
{
    if constexpr (std::is_invocable_v<Codigo&, const TransacaoAberta&>)
        ExecutarComTransacaoAberta(std::move(db), fim, codigo);
    else
        ExecutarComTransacaoAberta(std::move(db), fim, [&](const TransacaoAberta&) { codigo(); });
}

// Rolled back at the end.
template <typename Codigo>
void DentroDeTransacao(QSqlDatabase db, Codigo&& codigo)
{
    DentroDeTransacao(std::move(db), FimTransacao::Desfazer, std::forward<Codigo>(codigo));
}
