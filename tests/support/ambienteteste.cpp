#include "support/ambienteteste.h"

#include "core/relogio.h"
#include "core/sessao.h"

AmbienteTeste::AmbienteTeste(const QDateTime& agora, const QString& operador)
{
    Banco = std::make_unique<BancoTeste>();
    Dialogos = std::make_unique<RegistroDialogos>();
    if (agora.isValid()) {
        Relogio::Fixar(agora);
        FRelogioFixado = true;
    }
    if (!operador.isEmpty()) {
        FOperadorAnterior = OperadorAtual;
        OperadorAtual = operador;
        FOperadorDefinido = true;
    }
}

AmbienteTeste::~AmbienteTeste()
{
    Dialogos.reset();
    Banco.reset();
    if (FRelogioFixado)
        Relogio::Fixar(QDateTime());
    if (FOperadorDefinido)
        OperadorAtual = FOperadorAnterior;
}
