#include "support/transacaoaberta.h"

#include "core/banco/escrita.h"

namespace {
// Leaves the body so that the runner rolls its transaction back.
struct DesfazerAoFim {};
} // namespace

void ExecutarComTransacaoAberta(QSqlDatabase db, FimTransacao fim,
                                const std::function<void(const TransacaoAberta&)>& codigo)
{
    const TransacaoAberta transacao(db, !TransacaoEmAndamento(db));
    try {
        ExecutarEscrita(db, PoliticaJuntar(), [&](ComandosEscrita&) {
            codigo(transacao);
            if (fim == FimTransacao::Desfazer)
                throw DesfazerAoFim{};
        });
    } catch (const DesfazerAoFim&) {
    }
}
