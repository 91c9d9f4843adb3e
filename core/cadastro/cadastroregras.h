#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/banco/pesquisa.h"
#include "core/base/erros.h"

// Pieces shared by the rules of the registration screens (no widgets here,
// so the rules run in tests on any connection).

// A refusal of a save or a deletion found while writing (a taken code, a
// record still in use). The screen rolls its transaction back first, then
// shows the text as a warning and focuses the field named by `campo` (the
// objectName of an editor control; empty for none).
class RecusaCadastro : public ErroSistema
{
public:
    explicit RecusaCadastro(const QString& mensagem, const QString& campo = QString())
        : ErroSistema(mensagem), FCampo(campo) {}
    const QString& Campo() const { return FCampo; }

private:
    QString FCampo;
};

// How a registration's save or deletion writes: inside a transaction already
// running it joins it; owning its transaction, it runs again when it meets
// another terminal's change of the same rows (a product sold at the counter
// while its price is saved), as a sale's posting does: up to
// TentativasCadastro runs within LimiteTempoReexecucaoMs, with jittered
// pauses. Past that, the engine's conflict message.
inline constexpr int TentativasCadastro = 1000;
PoliticaEscrita PoliticaCadastro();
