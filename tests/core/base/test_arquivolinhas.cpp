// Line-numbered settings files are written only as regular files in their
// folder: a link or any other kind of file under the name is refused with a
// message and nothing is written through it.
#include "core/base/arquivolinhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Gives a marker text when the file can't be opened, so a missing file reads differently from an
// empty one. A folder, or a link with no target, also yields the marker.
QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// QVERIFY here returns only from this helper: a failed open marks the test as failed, but the
// caller carries on. The data reaches the disk when the QFile is destroyed at the end.
void Gravar(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

} // namespace

class TestArquivoLinhas : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so files, links and modes left by one row
    // can't reach the next.
    void init() { FPasta = std::make_unique<QTemporaryDir>(); }
    void cleanup() { FPasta.reset(); }

    void gravaEReleLinhas();
    void substituiArquivoComumMantendoPermissoes();
    void recusaQueNaoSejaArquivoComum_data();
    void recusaQueNaoSejaArquivoComum();
    void pastaQueNaoPodeSerCriada();
    void arquivoNovoSoDoGrupo_data();
    void arquivoNovoSoDoGrupo();
    void arquivoExistenteNuncaAlargado_data();
    void arquivoExistenteNuncaAlargado();

private:
    QString Caminho(const QString& nome) const { return FPasta->filePath(nome); }
    std::unique_ptr<QTemporaryDir> FPasta;
};

void TestArquivoLinhas::gravaEReleLinhas()
{
    // The folder "sub" doesn't exist yet, so Salvar has to create it before writing.
    ArquivoLinhas a(Caminho(QStringLiteral("sub/setup.INI")));
    a.DefinirLinha(3, QStringLiteral("Visualizar"));
    QVERIFY(a.Salvar());
    QVERIFY(a.Erro().isEmpty());
    QCOMPARE(Ler(Caminho(QStringLiteral("sub/setup.INI"))), QByteArray("\n\nVisualizar\n"));
    ArquivoLinhas b(a.Caminho());
    QVERIFY(b.Carregar());
    QCOMPARE(b.Linha(3), QStringLiteral("Visualizar"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(Caminho(QStringLiteral("sub"))).entryList(QDir::Files), QStringList{QStringLiteral("setup.INI")});
}

void TestArquivoLinhas::substituiArquivoComumMantendoPermissoes()
{
    const QString caminho = Caminho(QStringLiteral("taxaadm.INI"));
    Gravar(caminho, "velho\n");
    // An explicit chmod keeps the umask out of the starting mode. 0640 also differs from the 0660
    // expected for new files, so a save that applied the new-file mode would show.
    QVERIFY(::chmod(QFile::encodeName(caminho).constData(), 0640) == 0);
    ArquivoLinhas a(caminho);
    a.DefinirLinhas({QStringLiteral("3,5")});
    QVERIFY(a.Salvar());
    QCOMPARE(Ler(caminho), QByteArray("3,5\n"));
    struct stat st {};
    // lstat looks at the name itself and doesn't follow a link, which stat would do.
    QVERIFY(::lstat(QFile::encodeName(caminho).constData(), &st) == 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(static_cast<int>(st.st_mode & 07777), 0640);
}

void TestArquivoLinhas::recusaQueNaoSejaArquivoComum_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("link para arquivo") << "link";
    QTest::newRow("link sem destino") << "link-quebrado";
    QTest::newRow("link para pasta") << "link-pasta";
    QTest::newRow("pasta") << "pasta";
    QTest::newRow("fifo") << "fifo";
}

void TestArquivoLinhas::recusaQueNaoSejaArquivoComum()
{
    QFETCH(QString, tipo);
    const QString caminho = Caminho(QStringLiteral("setup.INI"));
    const QString alvo = Caminho(QStringLiteral("alvo_protegido"));
    if (tipo == QLatin1String("link")) {
        Gravar(alvo, "conteudo que so o dono pode mudar\n");
        QVERIFY(QFile::link(alvo, caminho));
    } else if (tipo == QLatin1String("link-quebrado")) {
        // The target is never created, so Ler gives its marker before and after; a write through
        // the link would create the file and change that reading.
        QVERIFY(QFile::link(alvo, caminho));
    } else if (tipo == QLatin1String("link-pasta")) {
        QVERIFY(QDir().mkdir(alvo));
        QVERIFY(QFile::link(alvo, caminho));
    } else if (tipo == QLatin1String("pasta")) {
        QVERIFY(QDir().mkdir(caminho));
    } else {
        QVERIFY(::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0);
    }
    // Only the target is read, not the name under test: opening the fifo for reading would block
    // with no writer at the other end.
    const QByteArray alvoAntes = Ler(alvo);

    ArquivoLinhas a(caminho);
    a.DefinirLinhas({QStringLiteral("Visualizar")});
    QVERIFY(!a.Salvar());
    QVERIFY2(a.Erro().contains(QStringLiteral("não é um arquivo comum")), qPrintable(a.Erro()));
    QVERIFY(a.Erro().contains(caminho));

    // Nothing was written through the name, the name is left as it was, and
    // no temporary file stays behind.
    QCOMPARE(Ler(alvo), alvoAntes);
    const QFileInfo depois(caminho);
    if (tipo.startsWith(QLatin1String("link")))
        QVERIFY(depois.isSymLink());
    else if (tipo == QLatin1String("pasta"))
        QVERIFY(depois.isDir());
    // QDir::System is needed for the fifo and the broken link to be listed, as QDir::Files alone
    // leaves them out.
    const QStringList arquivos = QDir(FPasta->path()).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& nome : arquivos)
        QVERIFY2(!nome.contains(QLatin1String(".tmp")), qPrintable(nome));
}

void TestArquivoLinhas::pastaQueNaoPodeSerCriada()
{
    // A regular file already holds the folder's name, so creating the folder fails whatever rights
    // the user has.
    Gravar(Caminho(QStringLiteral("salao")), "um arquivo no lugar da pasta");
    ArquivoLinhas a(Caminho(QStringLiteral("salao/setup.INI")));
    a.DefinirLinhas({QStringLiteral("x")});
    QVERIFY(!a.Salvar());
    QVERIFY2(a.Erro().startsWith(QStringLiteral("Não foi possível gravar o arquivo")), qPrintable(a.Erro()));
}

namespace {

// Returns the permission bits together with the set-id and sticky bits, or -1 on failure, which no
// real mode equals.
int Modo(const QString& caminho)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Sets the process's umask for the life of the object.
class MascaraTemporaria
{
public:
    // umask sets the new mask and returns the old one in a single call. Restoring it in the
    // destructor also covers the early return of a failed QVERIFY; otherwise the mask would stay
    // on for later tests, since it belongs to the whole process.
    explicit MascaraTemporaria(mode_t m) : FAnterior(::umask(m)) {}
    ~MascaraTemporaria() { ::umask(FAnterior); }

private:
    mode_t FAnterior;
};

} // namespace

void TestArquivoLinhas::arquivoNovoSoDoGrupo_data()
{
    QTest::addColumn<int>("umask");
    // The masks are octal and run from one that removes nothing to 077, which removes every group
    // and other bit.
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 002") << 02;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

// A new settings file, and the folders made for it, are shared with the
// salon's group and never writable by others, whatever the user's umask.
void TestArquivoLinhas::arquivoNovoSoDoGrupo()
{
    QFETCH(int, umask);
    // Must be in place before Salvar creates anything. The fetched variable hides the system call
    // of the same name inside this function.
    const MascaraTemporaria mascara(static_cast<mode_t>(umask));
    const QString caminho = Caminho(QStringLiteral("quirvel/salao/SetupRede.ini"));
    ArquivoLinhas a(caminho);
    a.DefinirLinhas({QStringLiteral("10.0.0.2"), QStringLiteral("0")});
    QVERIFY2(a.Salvar(), qPrintable(a.Erro()));
    // Creating with 0660 under umask 077 would leave 0600, so this holds in all rows only if the
    // mode doesn't depend on the mask.
    QCOMPARE(Modo(caminho), 0660);
    for (const QString& pasta : {Caminho(QStringLiteral("quirvel")), Caminho(QStringLiteral("quirvel/salao"))}) {
        QVERIFY(QFileInfo(pasta).isDir());
        // The set-group-ID bit is masked out because a new folder may inherit it from its parent;
        // 02775 and 0775 both pass.
        QCOMPARE(Modo(pasta) & ~02000, 0775);
    }
    // The folder that was already there is left alone.
    QCOMPARE(Modo(FPasta->path()), 0700);
    // Written again, it stays as it was.
    QVERIFY(a.Salvar());
    QCOMPARE(Modo(caminho), 0660);
}

void TestArquivoLinhas::arquivoExistenteNuncaAlargado_data()
{
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("depois");
    QTest::newRow("0600") << 0600 << 0600;
    QTest::newRow("0640") << 0640 << 0640;
    QTest::newRow("0660") << 0660 << 0660;
    // Reading by others is kept; the write bit for others is the one that must go.
    QTest::newRow("0644") << 0644 << 0644;
    // Left world-writable by an older version: others lose the writing.
    QTest::newRow("0666") << 0666 << 0664;
    // 0662 without the bit 0002 is 0660; likewise 0777 becomes 0775, with the execute bits
    // untouched.
    QTest::newRow("0662") << 0662 << 0660;
    QTest::newRow("0777") << 0777 << 0775;
}

void TestArquivoLinhas::arquivoExistenteNuncaAlargado()
{
    QFETCH(int, antes);
    QFETCH(int, depois);
    // With a zero mask, a bit missing afterwards was removed by the save and not by the umask.
    const MascaraTemporaria mascara(0);
    const QString caminho = Caminho(QStringLiteral("setup.INI"));
    Gravar(caminho, "velho\n");
    QVERIFY(::chmod(QFile::encodeName(caminho).constData(), static_cast<mode_t>(antes)) == 0);
    struct stat st {};
    QVERIFY(::lstat(QFile::encodeName(caminho).constData(), &st) == 0);
    // Noted before saving, because a file put in place of the old one could otherwise take the
    // group of the process or of the folder.
    const gid_t grupo = st.st_gid;
    ArquivoLinhas a(caminho);
    a.DefinirLinhas({QStringLiteral("Visualizar")});
    QVERIFY2(a.Salvar(), qPrintable(a.Erro()));
    QCOMPARE(Ler(caminho), QByteArray("Visualizar\n"));
    QCOMPARE(Modo(caminho), depois);
    QVERIFY(::lstat(QFile::encodeName(caminho).constData(), &st) == 0);
    QCOMPARE(st.st_gid, grupo);
}

QTEST_MAIN(TestArquivoLinhas)
#include "test_arquivolinhas.moc"
