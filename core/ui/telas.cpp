/*
 * Maps class names to opener functions in one program-wide table and opens a screen by looking its
 * name up, so a screen must be registered before it is opened.
 */
#include "core/ui/telas.h"

#include <QHash>

namespace {

QHash<QString, AbridorTela>& Telas()
{
    // Built on first use, so it exists whenever a registration runs.
    static QHash<QString, AbridorTela> telas;
    return telas;
}

} // namespace

// Registering a name again replaces its earlier opener.
void RegistrarTela(const QString& classe, AbridorTela abridor) { Telas().insert(classe, std::move(abridor)); }

bool TelaRegistrada(const QString& classe) { return Telas().contains(classe); }

QStringList TelasRegistradas()
{
    QStringList telas = Telas().keys();
    telas.sort();
    return telas;
}

bool AbrirTela(const QString& classe, QWidget* pai)
{
    const auto it = Telas().constFind(classe);
    if (it == Telas().constEnd())
        return false;
    it.value()(pai);
    return true;
}

QString TextoRotinaIndisponivel() { return QStringLiteral("Esta rotina ainda não está disponível nesta versão do sistema."); }
