#include "core/base/arquivolinhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

ArquivoLinhas::ArquivoLinhas(QString caminho) : FCaminho(std::move(caminho)) {}

bool ArquivoLinhas::Existe() const { return QFileInfo(FCaminho).isFile(); }

bool ArquivoLinhas::Carregar()
{
    FLinhas.clear();
    QFile f(FCaminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Settings files are a few short lines; anything larger is not one.
    const QByteArray dados = f.read(1024 * 1024);
    if (dados.contains('\0'))
        return true; // binary content: treated as a file without lines
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(dados);
    if (utf8.hasError())
        texto = QString::fromLatin1(dados); // files written on Windows (ANSI)
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FLinhas = texto.split(QLatin1Char('\n'));
    if (!FLinhas.isEmpty() && FLinhas.last().isEmpty())
        FLinhas.removeLast(); // the break after the last line
    return true;
}

bool ArquivoLinhas::TemLinha(int numero) const
{
    return numero >= 1 && numero <= FLinhas.size() && FLinhas.at(numero - 1).size() <= TamanhoMaximoLinha;
}

QString ArquivoLinhas::Linha(int numero, const QString& padrao) const
{
    return TemLinha(numero) ? FLinhas.at(numero - 1) : padrao;
}

void ArquivoLinhas::DefinirLinha(int numero, const QString& texto)
{
    if (numero < 1)
        return;
    while (FLinhas.size() < numero)
        FLinhas.append(QString());
    FLinhas[numero - 1] = texto;
}

namespace {

QString TextoErrno(int erro) { return QString::fromLocal8Bit(std::strerror(erro)); }

// Writes all of the data to a descriptor.
bool EscreverTudo(int fd, const QByteArray& dados)
{
    qsizetype escrito = 0;
    while (escrito < dados.size()) {
        const ssize_t n = ::write(fd, dados.constData() + escrito, static_cast<size_t>(dados.size() - escrito));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        escrito += n;
    }
    return true;
}

// The salon's group, when this user belongs to it; -1 otherwise.
gid_t GrupoDoSalao()
{
    const struct group* g = ::getgrnam(ArquivoLinhas::GrupoSalao);
    if (!g)
        return static_cast<gid_t>(-1);
    const gid_t gid = g->gr_gid;
    if (::getegid() == gid)
        return gid;
    const int n = ::getgroups(0, nullptr);
    if (n > 0) {
        std::vector<gid_t> grupos(static_cast<size_t>(n));
        const int lidos = ::getgroups(n, grupos.data());
        for (int i = 0; i < lidos; ++i)
            if (grupos[static_cast<size_t>(i)] == gid)
                return gid;
    }
    return static_cast<gid_t>(-1);
}

} // namespace

bool ArquivoLinhas::CriarPasta(const QString& pasta)
{
    const QString absoluta = QDir::cleanPath(QDir(pasta).absolutePath());
    if (QFileInfo(absoluta).isDir())
        return true;
    // From the top down, so every folder made here gets its mode.
    QStringList faltam;
    QString atual = absoluta;
    while (!atual.isEmpty() && !QFileInfo::exists(atual)) {
        faltam.prepend(atual);
        const QString acima = QFileInfo(atual).path();
        if (acima == atual)
            break;
        atual = acima;
    }
    const gid_t grupo = GrupoDoSalao();
    for (const QString& p : faltam) {
        const QByteArray nome = QFile::encodeName(p);
        if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat st {};
        if (::lstat(nome.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        if (grupo != static_cast<gid_t>(-1) && st.st_gid != grupo)
            (void)::chown(nome.constData(), static_cast<uid_t>(-1), grupo);
        if (st.st_uid == ::geteuid())
            ::chmod(nome.constData(), ModoPastaNova);
    }
    return QFileInfo(absoluta).isDir();
}

bool ArquivoLinhas::Salvar() const
{
    FErro.clear();
    const QFileInfo info(FCaminho);
    const QString pasta = info.absolutePath();
    if (!CriarPasta(pasta)) {
        FErro = QStringLiteral("Não foi possível gravar o arquivo %1: a pasta %2 não pôde ser criada.").arg(FCaminho, pasta);
        return false;
    }
    const QByteArray destino = QFile::encodeName(info.absoluteFilePath());

    // What is there now, without following a link: nothing, or a regular
    // file whose permissions and group the new file keeps (others never get
    // to write it).
    mode_t modo = ModoArquivoNovo;
    gid_t grupo = GrupoDoSalao();
    struct stat atual {};
    if (::lstat(destino.constData(), &atual) == 0) {
        if (!S_ISREG(atual.st_mode)) {
            FErro = QStringLiteral("O arquivo de configuração %1 não é um arquivo comum (é um link ou outro tipo de "
                                   "arquivo). Por segurança nada foi gravado; remova-o da pasta e salve de novo.")
                        .arg(FCaminho);
            return false;
        }
        modo = atual.st_mode & 0777 & ~S_IWOTH;
        grupo = atual.st_gid;
    } else if (errno != ENOENT) {
        FErro = QStringLiteral("Não foi possível verificar o arquivo %1: %2").arg(FCaminho, TextoErrno(errno));
        return false;
    }

    QByteArray dados;
    for (const QString& l : FLinhas) {
        dados += l.toUtf8();
        dados += '\n';
    }

    // A new file of our own in the same folder (never an existing one, never
    // through a link), then renamed over the name: the rename replaces the
    // directory entry itself, whatever was put there meanwhile.
    QByteArray temporario;
    int fd = -1;
    for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
        temporario = destino + ".tmp" + QByteArray::number(::getpid()) + '.' + QByteArray::number(tentativa);
        fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        FErro = QStringLiteral("Não foi possível gravar na pasta %1: %2").arg(pasta, TextoErrno(errno));
        return false;
    }
    // The group first (it may clear the mode's special bits), then the mode,
    // exactly: the umask does not apply to a settings file shared by the
    // salon's users. A group the user may not give is left as the folder gave it.
    if (grupo != static_cast<gid_t>(-1))
        (void)::fchown(fd, static_cast<uid_t>(-1), grupo);
    bool ok = EscreverTudo(fd, dados) && ::fchmod(fd, modo) == 0 && ::fsync(fd) == 0;
    const int erroEscrita = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporario.constData(), destino.constData()) == 0)
        return true;
    const int erro = ok ? errno : erroEscrita;
    ::unlink(temporario.constData());
    FErro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(FCaminho, TextoErrno(erro));
    return false;
}
