/*
 * Maps fixed Windows-style paths onto one root folder and finds files there whatever their letter
 * case. Fixo rewrites the path and leaves the last component to SemCaixa, which looks on disk;
 * Salao goes through Fixo. The root and the two settings paths are process-wide strings, so a
 * setter affects only paths asked for after it.
 */
#include "core/base/caminhos.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_raiz = QStringLiteral("/var/lib/quirvel");
QString g_instalacao = QStringLiteral("/etc/quirvel/salao.conf");
QString g_administrador = QStringLiteral("/etc/quirvel/sysdba.conf");
}

namespace Caminhos {

void DefinirRaiz(const QString& raiz) { g_raiz = QDir::cleanPath(raiz); }
QString Raiz() { return g_raiz; }

void DefinirArquivoInstalacao(const QString& caminho) { g_instalacao = caminho; }
QString ArquivoInstalacao() { return g_instalacao; }

void DefinirArquivoAdministrador(const QString& caminho) { g_administrador = caminho; }
QString ArquivoAdministrador() { return g_administrador; }

QString SemCaixa(const QString& pasta, const QString& nome)
{
    QDir dir(pasta);
    // The exact spelling wins, even when another entry differs from it only in case.
    if (dir.exists(nome))
        return dir.filePath(nome);
    if (dir.exists()) {
        const QStringList entradas = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : entradas)
            if (e.compare(nome, Qt::CaseInsensitive) == 0)
                return dir.filePath(e);
    }
    // No match still gives a usable path, so a caller can create the file under the name it asked
    // for.
    return dir.filePath(nome);
}

QString Fixo(const QString& caminhoWindows)
{
    QString p = caminhoWindows;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Drop the drive and the "quirvel" folder: both are the root here.
    static const QString prefixo = QStringLiteral("c:/quirvel");
    if (p.startsWith(prefixo, Qt::CaseInsensitive))
        p = p.mid(prefixo.size());
    // Skipping empty parts drops the leading slash left by the prefix: "/salao/Logo.ini" gives
    // "salao" and "Logo.ini".
    QStringList partes = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (partes.isEmpty())
        return g_raiz;
    const QString nome = partes.takeLast();
    QString pasta = g_raiz;
    for (const QString& parte : partes)
        pasta += QLatin1Char('/') + parte.toLower();
    return SemCaixa(pasta, nome);
}

QString Salao(const QString& nome) { return Fixo(QStringLiteral("C:\\Quirvel\\salao\\") + nome); }

QString BancoLocal() { return g_raiz + QStringLiteral("/salao/QIRVSALAOF26.FDB"); }

} // namespace Caminhos
