#pragma once
// Shared pieces of the benchmarks: a fresh database, embedded or served by
// the local Firebird server, a small timer, and the measure of a step of
// the program beside the plain SQL that reads the same rows.
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/banco/esquema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Bench {

// The benchmarks make their own databases as the administrator and connect
// to them as such: the installation settings in force are a private copy of
// the machine's (its waits) with the administrator's password, never the
// program's own database user, which has rights on the salon's database
// only. Called first by every benchmark; calling it again does nothing.
inline void ConfiguracaoPropria()
{
    static std::unique_ptr<QTemporaryDir> pasta;
    if (pasta)
        return;
    pasta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/salao-bench-conf-XXXXXX"));
    const auto ler = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')) : QStringList();
    };
    QStringList linhas;
    QString senha;
    for (const QString& l : ler(QStringLiteral("/etc/quirvel/sysdba.conf")) + ler(Caminhos::ArquivoInstalacao())) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("senha_sysdba="))) {
            if (senha.isEmpty())
                senha = t.mid(13);
        } else if (!t.isEmpty() && !t.startsWith(QLatin1String("usuario_banco=")) && !t.startsWith(QLatin1String("senha_banco="))) {
            linhas << t;
        }
    }
    linhas << QStringLiteral("senha_sysdba=") + senha;
    const QString copia = pasta->filePath(QStringLiteral("salao.conf"));
    QFile f(copia);
    if (f.open(QIODevice::WriteOnly)) {
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    f.close();
    Caminhos::DefinirArquivoInstalacao(copia);
}

// The start of a benchmark that shows screens: its own settings, and the
// screens drawn off-screen unless a platform was asked for.
inline void IniciarSemTela()
{
    ConfiguracaoPropria();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A new database in a folder the server can reach (it runs as "firebird").
// Answers the folder's root; the file is <root>/salao/QIRVSALAOF26.FDB.
inline QString CriarBanco(QTemporaryDir& pasta)
{
    ConfiguracaoPropria();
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

// Ends the benchmark with a message.
[[noreturn]] inline void Falhar(const char* bench, const QString& texto)
{
    std::fprintf(stderr, "%s: %s\n", bench, qPrintable(texto));
    std::exit(1);
}

// A statement of a fixture on the program's connection.
inline void Sql(const char* bench, const QString& texto)
{
    QSqlQuery q(Conexao());
    if (!q.exec(texto))
        Falhar(bench, q.lastError().text());
}

// The plain SQL of a step, in ms: every statement run and every value of
// every row read.
inline double TempoSql(const QStringList& consultas, const QVariantMap& parametros)
{
    QElapsedTimer r;
    r.start();
    for (const QString& sql : consultas) {
        QSqlQuery q = ExecutarNomeado(Conexao(), sql, parametros);
        const int colunas = q.record().count();
        while (q.next())
            for (int c = 0; c < colunas; ++c)
                (void)q.value(c);
    }
    return static_cast<double>(r.nsecsElapsed()) / 1e6;
}

// The floor of a report: the statements that read its source rows once,
// prepared once; each measure executes them in order and reads every value
// of every row, in ms.
class Piso
{
public:
    Piso(const char* bench, const QStringList& consultas, const QVariantMap& parametros = {}) : FBench(bench)
    {
        for (const QString& sql : consultas) {
            auto q = std::make_unique<QSqlQuery>(Conexao());
            q->setForwardOnly(true);
            if (!q->prepare(sql))
                Falhar(bench, q->lastError().text());
            for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
                if (sql.contains(QLatin1Char(':') + it.key()))
                    q->bindValue(QLatin1Char(':') + it.key(), it.value());
            FConsultas.push_back(std::move(q));
        }
    }

    double Medir()
    {
        QElapsedTimer r;
        r.start();
        for (const std::unique_ptr<QSqlQuery>& q : FConsultas) {
            if (!q->exec())
                Falhar(FBench, q->lastError().text());
            const int colunas = q->record().count();
            while (q->next())
                for (int c = 0; c < colunas; ++c)
                    (void)q->value(c);
            q->finish();
        }
        return static_cast<double>(r.nsecsElapsed()) / 1e6;
    }

private:
    const char* FBench;
    std::vector<std::unique_ptr<QSqlQuery>> FConsultas;
};

inline double Tempo(const std::function<void()>& f)
{
    QElapsedTimer r;
    r.start();
    f();
    return static_cast<double>(r.nsecsElapsed()) / 1e6;
}

// Five runs of the program's step and of its plain SQL, alternated; prints
// both medians.
inline void MedirComSql(const char* nome, const char* nomeSql, const std::function<void()>& programa,
                        const QStringList& consultas, const QVariantMap& parametros)
{
    std::vector<double> a, b;
    for (int i = 0; i < 5; ++i) {
        b.push_back(TempoSql(consultas, parametros));
        a.push_back(Tempo(programa));
    }
    Imprimir(nome, Mediana(a));
    Imprimir(nomeSql, Mediana(b));
}

// A year of sales, written by the engine itself (the fixture is not what is
// measured): payment forms 01 and 02, 200 products; cash register 7 with
// 2,000 sales of 10 items and 2 titles each; 200,000 titles over registers
// 1 to 365 and 1,000,000 stock rows of sales over the same registers.
inline void PreencherVendas(const char* bench)
{
    const auto Sql = [bench](const QString& texto) { Bench::Sql(bench, texto); };
    Sql(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (1, 1, 'DINHEIRO', 'S')"));
    Sql(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (2, 2, 'CARTAO', 'C')"));
    Sql(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (1, 7, DATE '2026-12-16', 100)"));
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
                       "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, CLASSE) VALUES (:I + 1, 'P' || :I, "
                       "'PRODUTO ' || :I, 25, 10, MOD(:I, 5)); I = I + 1; END END"));
    // Register 7: 2,000 sales of 10 items and 2 titles each.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN "
                       "INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) VALUES (:I + 1, 'P' || MOD(:I, 200), "
                       "DATE '2026-12-16', 1, 25, 1000 + :I / 10, 7); I = I + 1; END END"));
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4000) DO BEGIN "
                       "INSERT INTO RECARQ (ID, DUPLICATA, CAIXA, VALOR, EMISSAO, NFISCAL) VALUES (:I + 1, "
                       "IIF(MOD(:I, 2) = 0, '01', '02') || (1000 + :I / 2), 7, 125, DATE '2026-12-16', 1000 + :I / 2); "
                       "I = I + 1; END END"));
    // 200,000 titles over registers 1 to 365 (register 7 above included).
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 4000; BEGIN WHILE (I < 200000) DO BEGIN "
                       "INSERT INTO RECARQ (ID, DUPLICATA, CAIXA, VALOR, EMISSAO) VALUES (:I + 1, '0' || (1 + MOD(:I, 9)) || "
                       ":I, 1 + MOD(:I, 365), 10.5, DATE '2026-01-01' + MOD(:I, 365)); I = I + 1; END END"));
    // 1,000,000 stock rows of sales over registers 1 to 365.
    Sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 20000; BEGIN WHILE (I < 1000000) DO BEGIN "
                       "INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) VALUES (:I + 1, 'P' || MOD(:I * 7, 230), "
                       "DATE '2026-01-01', 1 + MOD(:I, 3), 25, 5000 + :I / 10, 1 + MOD(:I, 365)); I = I + 1; END END"));
    Sql(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, VALOR) VALUES (1, 1, 365, 10)"));
}

} // namespace Bench
