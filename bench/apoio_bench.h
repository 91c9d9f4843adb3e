#pragma once
// Shared pieces of the benchmarks: a fresh database, embedded or served by
// the local Firebird server, and a small timer.
#include "core/banco.h"
#include "core/caminhos.h"
#include "core/esquema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Bench {

// A new database in a folder the server can reach (it runs as "firebird").
// Answers the folder's root; the file is <root>/salao/QIRVSALAOF26.FDB.
inline QString CriarBanco(QTemporaryDir& pasta)
{
    const QString salao = pasta.filePath(QStringLiteral("salao"));
    QDir().mkpath(salao);
    ::chmod(pasta.path().toLocal8Bit().constData(), 0755);
    ::chmod(salao.toLocal8Bit().constData(), 0777);
    const QString arquivo = salao + QStringLiteral("/QIRVSALAOF26.FDB");
    Esquema::CriarBanco(arquivo, QStringLiteral("SYSDBA"), QString());
    {
        QSqlDatabase db = AbrirConexao(QStringLiteral("bench_criacao"), arquivo, QString());
        if (!db.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            std::exit(1);
        }
        Esquema::AplicarEsquema(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_criacao"));
    if (const passwd* fb = ::getpwnam("firebird")) {
        ::chown(salao.toLocal8Bit().constData(), fb->pw_uid, fb->pw_gid);
        ::chown(arquivo.toLocal8Bit().constData(), fb->pw_uid, fb->pw_gid);
    }
    ::chmod(arquivo.toLocal8Bit().constData(), 0666);
    return pasta.path();
}

inline double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline void Imprimir(const char* nome, double valor) { std::printf("%s: %.1f\n", nome, valor); std::fflush(stdout); }

} // namespace Bench
