/*
 * Sets the locale, names and font of the whole process, and guards against a second copy with a
 * lock that lasts only as long as the caller's QLockFile object stays alive.
 */
#include "core/inicio.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <QLockFile>

#include "core/mensagem.h"
#include <QStandardPaths>

void PrepararAplicacao(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app.setApplicationName(QStringLiteral("LumivaQuirvel26v003"));
    app.setOrganizationName(QStringLiteral("Quirvel"));
    app.setApplicationDisplayName(QStringLiteral("Lumiva Salão de Beleza"));
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPixelSize(13);
    fonte.setStyleHint(QFont::SansSerif);
    app.setFont(fonte);
}

QString ArquivoGuardaInstancia()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    // QLockFile does not create missing folders, so without this step the lock could not be taken
    // in a new profile.
    QDir().mkpath(pasta);
    return pasta + QStringLiteral("/InstanciaIniciadaLumiva26");
}

bool GarantirCopiaUnica(QLockFile& guarda)
{
    // Zero also means that age alone never frees the lock, however long the other copy runs.
    guarda.setStaleLockTime(0); // a lock left by a copy that died is taken over
    if (guarda.tryLock(0))
        return true;
    MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Ja existe uma copia do programa em execução."),
                    QStringLiteral("2"), QString());
    return false;
}
