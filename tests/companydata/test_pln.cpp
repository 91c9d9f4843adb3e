// The company-data library, loaded as its users load it: by file name, then
// the function "pln" by name.
#include <QFile>
#include <QSet>
#include <QtTest>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>

namespace {

using FuncaoPln = const char* (*)(uint32_t);

// Builds the path from the SALAO_BINARIOS variable. An empty answer means that the variable is not
// set, which initTestCase reports before it tries to load anything.
QString CaminhoBiblioteca()
{
    const QByteArray binarios = qgetenv("SALAO_BINARIOS");
    if (binarios.isEmpty())
        return QString();
    return QString::fromLocal8Bit(binarios) + QStringLiteral("/libQrvClientServ.so");
}

// Names of the functions a shared object offers to its users: the defined,
// global (or weak) function symbols of default or protected visibility in
// its dynamic symbol table. Answers false when the file is not a 64-bit ELF.
bool FuncoesExportadas(const QString& caminho, QStringList& nomes)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dados = f.readAll();
    const char* base = dados.constData();
    const auto tamanho = static_cast<size_t>(dados.size());
    // The size is tested first, so that the identification bytes and the header copied below are
    // known to lie inside the data.
    if (tamanho < sizeof(Elf64_Ehdr) || std::memcmp(base, ELFMAG, SELFMAG) != 0 || base[EI_CLASS] != ELFCLASS64)
        return false;
    Elf64_Ehdr cab;
    // The structures are copied out of the byte array instead of being read through a cast
    // pointer, since nothing guarantees their alignment at an arbitrary file offset.
    std::memcpy(&cab, base, sizeof cab);
    // The whole section table must fit in the file, with entries of the expected size. The lambda
    // below relies on this and checks nothing itself.
    if (cab.e_shoff == 0 || cab.e_shentsize != sizeof(Elf64_Shdr)
        || cab.e_shoff + static_cast<size_t>(cab.e_shnum) * sizeof(Elf64_Shdr) > tamanho)
        return false;
    // Valid for indexes below e_shnum only; both callers make sure of that first.
    auto secao = [&](size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, base + cab.e_shoff + i * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    for (size_t i = 0; i < cab.e_shnum; ++i) {
        const Elf64_Shdr simbolos = secao(i);
        // For a dynamic symbol table, sh_link is the index of the section with its names. An index
        // outside the table would make the next copy read past the data.
        if (simbolos.sh_type != SHT_DYNSYM || simbolos.sh_link >= cab.e_shnum)
            continue;
        const Elf64_Shdr textos = secao(simbolos.sh_link);
        // Symbols and names must both end inside the file before any of them is read. A table that
        // does not fit makes the whole answer false, not just a shorter list.
        if (simbolos.sh_offset + simbolos.sh_size > tamanho || textos.sh_offset + textos.sh_size > tamanho)
            return false;
        // The number of symbols comes from the section size: with entries of 24 bytes, a section
        // of 240 bytes holds 10.
        for (size_t k = 0; k < simbolos.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym s;
            std::memcpy(&s, base + simbolos.sh_offset + k * sizeof(Elf64_Sym), sizeof s);
            const int tipo = ELF64_ST_TYPE(s.st_info);
            const int ligacao = ELF64_ST_BIND(s.st_info);
            const int visibilidade = ELF64_ST_VISIBILITY(s.st_other);
            // An undefined section index marks a function that the library imports, which is not
            // one it offers. The test on st_name also keeps the subtraction in the length limit
            // below from wrapping around.
            if (tipo != STT_FUNC || s.st_shndx == SHN_UNDEF || (ligacao != STB_GLOBAL && ligacao != STB_WEAK)
                || (visibilidade != STV_DEFAULT && visibilidade != STV_PROTECTED) || s.st_name >= textos.sh_size)
                continue;
            const char* nome = base + textos.sh_offset + s.st_name;
            // The length is limited to what remains of the name section, so a last name without
            // its terminating zero does not run past it.
            nomes << QString::fromLatin1(nome, static_cast<qsizetype>(strnlen(nome, textos.sh_size - s.st_name)));
        }
    }
    return true;
}

} // namespace

// The library is loaded once, in initTestCase, and the tests that call pln share the pointer
// obtained there. The export test reads the file from disk instead, since the loader can look a
// name up but does not list the names.
class TestePln : public QObject
{
    Q_OBJECT

private:
    void* FBiblioteca = nullptr;
    FuncaoPln FPln = nullptr;

private slots:
    void initTestCase()
    {
        const QString caminho = CaminhoBiblioteca();
        QVERIFY2(!caminho.isEmpty(), "SALAO_BINARIOS deve apontar a pasta de compilação");
        // RTLD_NOW resolves the library's references at once, so a missing one fails here and not
        // in a later call. RTLD_LOCAL keeps its names out of the lookups of other libraries.
        FBiblioteca = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(FBiblioteca, dlerror());
        // The lookup uses the plain name, so it finds the function only if it is exported without
        // C++ name mangling.
        FPln = reinterpret_cast<FuncaoPln>(dlsym(FBiblioteca, "pln"));
        QVERIFY2(FPln, "a biblioteca deve exportar pln pelo nome");
    }

    void cleanupTestCase()
    {
        // The handle is still null when loading failed, and there is then nothing to close.
        if (FBiblioteca)
            dlclose(FBiblioteca);
    }

    // Indexes 5 and 6 exist and give an empty text, while 0 and anything from 7 up give the text
    // "nil". Negative numbers reach the function as large unsigned ones: -1 becomes 4294967295 and
    // the lowest becomes 2147483648.
    void textoPorIndice_data()
    {
        QTest::addColumn<quint32>("indice");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("1 nome") << 1u << QByteArray("NOME DA EMPRESA");
        QTest::newRow("2 endereço") << 2u << QByteArray("ENDERECO DA EMPRESA");
        QTest::newRow("3 cidade") << 3u << QByteArray("CIDADE");
        QTest::newRow("4 uf") << 4u << QByteArray("UF");
        QTest::newRow("5 vazio") << 5u << QByteArray("");
        QTest::newRow("6 vazio") << 6u << QByteArray("");
        QTest::newRow("0") << 0u << QByteArray("nil");
        QTest::newRow("7") << 7u << QByteArray("nil");
        QTest::newRow("-1 como sem sinal") << static_cast<quint32>(-1) << QByteArray("nil");
        QTest::newRow("maior negativo") << static_cast<quint32>(INT32_MIN) << QByteArray("nil");
        QTest::newRow("maior positivo") << static_cast<quint32>(INT32_MAX) << QByteArray("nil");
    }

    void textoPorIndice()
    {
        QFETCH(quint32, indice);
        QFETCH(QByteArray, esperado);
        const char* texto = FPln(indice);
        QVERIFY2(texto != nullptr, "pln nunca devolve ponteiro nulo");
        QCOMPARE(QByteArray(texto), esperado);
        QCOMPARE(std::strlen(texto), static_cast<size_t>(esperado.size()));
    }

    // The texts live in the library: the same index gives the same pointer.
    void textosEstaticos()
    {
        // Indexes 0 and 7 are included because the "nil" answer must be as stable as the real
        // texts.
        for (quint32 i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u})
            QCOMPARE(static_cast<const void*>(FPln(i)), static_cast<const void*>(FPln(i)));
        // dladdr tells which loaded object an address belongs to. A text copied to the heap would
        // belong to none, and the call would fail.
        Dl_info info{};
        QVERIFY(dladdr(FPln(1), &info) != 0);
        QVERIFY(info.dli_fname != nullptr);
        // The folder depends on the build, so only the file name is compared.
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName(), QStringLiteral("libQrvClientServ.so"));
    }

    // pln is the library's only function of its own; whatever the toolchain
    // adds begins with an underscore.
    void unicaExportacao()
    {
        QStringList nomes;
        QVERIFY2(FuncoesExportadas(CaminhoBiblioteca(), nomes), "não foi possível ler a tabela de símbolos");
        QStringList proprias;
        for (const QString& n : std::as_const(nomes))
            if (!n.startsWith(QLatin1Char('_')))
                proprias << n;
        QCOMPARE(proprias, QStringList{QStringLiteral("pln")});
    }
};

// No window is used here, so the test runs without a graphical application.
QTEST_GUILESS_MAIN(TestePln)
#include "test_pln.moc"
