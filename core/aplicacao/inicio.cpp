/*
 * Prepares the application before its first window: Qt's Portuguese texts, icon theme, locale,
 * names and font. It also provides the lock that allows a single running copy. GarantirCopiaUnica
 * works on a QLockFile owned by the caller, which must keep it alive while the program runs,
 * because its destructor releases the lock.
 */
#include "core/aplicacao/inicio.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>

#include "core/ui/mensagem.h"

const char* const TemaIcones = "Tango";

bool CarregarTraducoesQt(QApplication& app)
{
    // The application owns the translator, which must outlive this function because Qt keeps only
    // a pointer to it. One that fails to load is deleted at once, and Qt's texts stay
    // untranslated.
    auto* traducao = new QTranslator(&app);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

namespace {

// The icon theme, looked up in the system's icon folders on every platform
// (some platform plugins search only Qt's own resources).
void UsarTemaIcones()
{
    if (QIcon::themeName() == QLatin1String(TemaIcones))
        return;
    // Folders are added after those Qt already knows, without duplicates, so the existing search
    // order is kept.
    QStringList pastas = QIcon::themeSearchPaths();
    for (const QString& p : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                      QStandardPaths::LocateDirectory))
        if (!pastas.contains(p))
            pastas.append(p);
    QIcon::setThemeSearchPaths(pastas);
    QIcon::setThemeName(QString::fromLatin1(TemaIcones));
}

} // namespace

QIcon IconeTema(const QString& nome)
{
    // Repeated here so that an icon can be asked for before PrepararAplicacao; once the theme is
    // set, the call returns at its first test.
    UsarTemaIcones();
    return nome.isEmpty() ? QIcon() : QIcon::fromTheme(nome);
}

void PrepararAplicacao(QApplication& app)
{
    CarregarTraducoesQt(app);
    UsarTemaIcones();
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
    QDir().mkpath(pasta);
    return pasta + QStringLiteral("/InstanciaIniciadaLumiva26");
}

bool GarantirCopiaUnica(QLockFile& guarda)
{
    // Zero turns off expiry by age, so a copy that has been open for hours keeps its lock.
    guarda.setStaleLockTime(0); // a lock left by a copy that died is taken over
    if (guarda.tryLock(0))
        return true;
    MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Ja existe uma copia do programa em execução."),
                    QStringLiteral("2"), QString());
    return false;
}
