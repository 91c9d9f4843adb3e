#pragma once
#include <QString>
#include <QStringList>

// A line-numbered settings file: plain text read and written whole, line N
// holding setting N, no sections and no keys. A missing file or line gives
// the caller's default; so does a file that is not text (binary content) or
// a line too long to be a setting. Writes are atomic.
class ArquivoLinhas
{
public:
    explicit ArquivoLinhas(QString caminho);

    // Reads the file; false when it is missing or unreadable (no lines then).
    bool Carregar();
    bool Existe() const;
    const QString& Caminho() const { return FCaminho; }

    int Quantidade() const { return FLinhas.size(); }
    bool TemLinha(int numero) const; // numero from 1
    QString Linha(int numero, const QString& padrao = QString()) const;
    const QStringList& Linhas() const { return FLinhas; }

    void DefinirLinha(int numero, const QString& texto); // pads with empty lines
    void DefinirLinhas(const QStringList& linhas) { FLinhas = linhas; }

    // Writes every line followed by a line break, atomically: a new file in
    // the same folder, renamed over the old one. Only a regular file is ever
    // replaced: a symbolic link or any other kind of file under the name is
    // refused and nothing is written through it. A new file is readable and
    // writable by its owner and the salon's group only (ModoArquivoNovo, the
    // group GrupoSalao when the user belongs to it); a file replaced keeps its
    // permissions and group, less any write permission for others. Missing
    // folders are created as CriarPasta does. False when the file could not
    // be written; Erro() then tells why, in Portuguese.
    bool Salvar() const;
    const QString& Erro() const { return FErro; }

    // Creates a folder and the missing folders above it, each writable by
    // its owner and the salon's group, never by others (ModoPastaNova,
    // whatever the umask), in the salon's group when the user belongs to it.
    // Folders that exist are left as they are. False when it could not.
    static bool CriarPasta(const QString& pasta);

    static constexpr unsigned ModoArquivoNovo = 0660;
    static constexpr unsigned ModoPastaNova = 02775;
    static constexpr const char* GrupoSalao = "quirvel";

    // The longest line taken as a setting; longer lines count as missing.
    static constexpr int TamanhoMaximoLinha = 4096;

private:
    QString FCaminho;
    QStringList FLinhas;
    mutable QString FErro;
};
