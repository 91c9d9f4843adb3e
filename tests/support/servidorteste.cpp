/*
 * Copies the model database into a temporary folder, gives it to the server's user and points the
 * program's settings paths at a generated file; Terminal then opens connections to that copy over
 * TCP. A failed copy, an unwritable settings file or a first connection that does not open leaves
 * its reason in FErro. EsperasTeste layers wait values over whichever settings file is in force
 * and restores the earlier path at its end. It must be created after BancoServidor, whose
 * constructor would replace its path, and nested ones must end in reverse order.
 */
#include "support/servidorteste.h"

#include <algorithm>

#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "support/bancoteste.h"

#include <QDir>
#include <QFile>
#include <QSqlError>

#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

QString ArquivoInstalacaoReal() { return QStringLiteral("/etc/quirvel/salao.conf"); }

namespace {
// The "chave=valor" lines of a file.
QStringList LinhasConf(const QString& arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened reads as one without lines, so callers see its keys as absent.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ValorConf(const QString& arquivo, const QString& chave)
{
    // The first match wins, and the '=' belongs to the prefix, so a longer key with the same
    // beginning does not match. For "espera_rede=5" the key has 11 characters and mid(12) gives
    // "5".
    for (const QString& linha : LinhasConf(arquivo))
        if (linha.trimmed().startsWith(chave + QLatin1Char('=')))
            return linha.trimmed().mid(chave.size() + 1).trimmed();
    return QString();
}
} // namespace

QString SenhaSysdbaServidor()
{
    const QString senha = ValorConf(QStringLiteral("/etc/quirvel/sysdba.conf"), QStringLiteral("senha_sysdba"));
    // A missing file, an absent key and an empty value all arrive here as an empty string and lead
    // to the same fallback.
    return senha.isEmpty() ? ValorConf(ArquivoInstalacaoReal(), QStringLiteral("senha_sysdba")) : senha;
}

BancoServidor::BancoServidor()
{
    const QString modelo = ModeloBanco();
    FPasta = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/salao-servidor-XXXXXX"));
    const QString pasta = FPasta->filePath(QStringLiteral("salao"));
    QDir().mkpath(pasta);
    // The server runs as its own user: it must reach the folder and own the file.
    ::chmod(FPasta->path().toLocal8Bit().constData(), 0755);
    ::chmod(pasta.toLocal8Bit().constData(), 0775);
    if (!QFile::copy(modelo, Caminho())) {
        FErro = QStringLiteral("copia do banco falhou");
        return;
    }
    if (const passwd* fb = ::getpwnam("firebird")) {
        ::chown(pasta.toLocal8Bit().constData(), fb->pw_uid, fb->pw_gid);
        ::chown(Caminho().toLocal8Bit().constData(), fb->pw_uid, fb->pw_gid);
    }
    ::chmod(Caminho().toLocal8Bit().constData(), 0660);
    // The machine's settings (time-outs), the program as SYSDBA.
    const QString conf = FPasta->filePath(QStringLiteral("salao.conf"));
    {
        // The inner block closes the file, and so flushes it, before its path is handed to the
        // program.
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) {
            FErro = QStringLiteral("configuracao do teste nao gravada");
            return;
        }
        // Access is narrowed before the password is written.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // All three credential keys are filtered out but only senha_sysdba is written back, so it
        // appears once and the machine's own database user does not carry over.
        for (const QString& linha : LinhasConf(ArquivoInstalacaoReal())) {
            const QString l = linha.trimmed();
            if (!l.startsWith(QLatin1String("senha_sysdba=")) && !l.startsWith(QLatin1String("usuario_banco="))
                && !l.startsWith(QLatin1String("senha_banco=")))
                f.write((l + QLatin1Char('\n')).toUtf8());
        }
        f.write((QStringLiteral("senha_sysdba=") + SenhaSysdbaServidor() + QLatin1Char('\n')).toUtf8());
    }
    Caminhos::DefinirArquivoInstalacao(conf);
    Caminhos::DefinirArquivoAdministrador(conf);
    // This connection tests the server and stays open under its name until the destructor closes
    // it.
    QSqlDatabase db = Terminal(QStringLiteral("verificacao_servidor"));
    if (!db.isOpen())
        FErro = QStringLiteral("servidor Firebird em 127.0.0.1 indisponivel: ") + db.lastError().text();
}

BancoServidor::~BancoServidor()
{
    // The body runs before the members are destroyed, so the connections are closed before FPasta
    // removes the folder with the database file.
    for (const QString& nome : FConexoes)
        FecharTerminal(nome);
}

QString BancoServidor::Raiz() const { return FPasta->path(); }

QString BancoServidor::Caminho() const { return FPasta->filePath(QStringLiteral("salao/QIRVSALAOF26.FDB")); }

QString BancoServidor::TextoBanco() const { return QStringLiteral("127.0.0.1:") + Caminho(); }

QSqlDatabase BancoServidor::Terminal(const QString& nome)
{
    // The name is noted before opening and only once, so a failed attempt is also closed at the
    // end and a reopened name is not closed twice.
    if (!FConexoes.contains(nome))
        FConexoes << nome;
    return AbrirTerminal(nome, TextoBanco(), TLOGON::SenhaAdministrador());
}

EsperasTeste::EsperasTeste(int esperaRede, int esperaConexao)
    : EsperasTeste({{QStringLiteral("espera_rede"), esperaRede}, {QStringLiteral("espera_conexao"), esperaConexao}})
{
}

EsperasTeste::EsperasTeste(const QList<QPair<QString, int>>& esperas) : FAnterior(Caminhos::ArquivoInstalacao())
{
    // The settings in force (those of the test's server database, with the
    // credentials it connects with), plus the waits.
    const auto substituida = [&](const QString& linha) {
        // Lines for the given keys are dropped from the copy, so each key's new value does not
        // compete with an old one.
        return std::any_of(esperas.cbegin(), esperas.cend(),
                           [&](const QPair<QString, int>& e) { return linha.trimmed().startsWith(e.first + QLatin1Char('=')); });
    };
    QStringList linhas;
    QFile real(FAnterior);
    // When the current settings cannot be read, the copy holds the waits alone.
    if (real.open(QIODevice::ReadOnly))
        for (const QString& l : QString::fromUtf8(real.readAll()).split(QLatin1Char('\n')))
            if (!substituida(l))
                linhas << l;
    for (const QPair<QString, int>& e : esperas)
        linhas << QStringLiteral("%1=%2").arg(e.first).arg(e.second);
    const QString copia = FPasta.filePath(QStringLiteral("salao.conf"));
    QFile f(copia);
    if (f.open(QIODevice::WriteOnly)) {
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(linhas.join(QLatin1Char('\n')).toUtf8());
    }
    // Closing flushes the text, so the copy is complete before the path switches to it.
    f.close();
    Caminhos::DefinirArquivoInstalacao(copia);
}

EsperasTeste::~EsperasTeste() { Caminhos::DefinirArquivoInstalacao(FAnterior); }
