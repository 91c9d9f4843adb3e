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
#include <functional>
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

// The machine-wide folder and the installation settings of a benchmark in
// a temporary folder; answers the path of its database file.
inline QString PrepararPasta(const QTemporaryDir& pasta)
{
    if (!pasta.isValid()) {
        std::fprintf(stderr, "pasta temporaria\n");
        std::exit(1);
    }
    Caminhos::DefinirRaiz(pasta.path());
    Caminhos::DefinirArquivoInstalacao(pasta.filePath(QStringLiteral("salao.conf")));
    return pasta.filePath(QStringLiteral("bench.fdb"));
}

// The embedded database of a benchmark: a fresh file of that name in the
// folder, the program's connection open on it with the whole schema, then
// filled by `preencher`. A failure ends the benchmark with its text.
inline void AbrirBancoEmbutido(TLOGON& logon, const QTemporaryDir& pasta, const QString& arquivo,
                               const std::function<void()>& preencher)
{
    Caminhos::DefinirRaiz(pasta.path());
    const QString banco = pasta.filePath(arquivo);
    try {
        Esquema::CriarBanco(banco, QStringLiteral("SYSDBA"), QString());
        logon.ConectarDireto(banco);
        Esquema::AplicarEsquema(Conexao());
        preencher();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
}

inline double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Peak resident memory of the process, in MB.
inline double PicoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

inline void Imprimir(const char* nome, double valor) { std::printf("%s: %.1f\n", nome, valor); std::fflush(stdout); }

} // namespace Bench
