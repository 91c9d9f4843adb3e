#pragma once
#include <QString>

// Where the program's fixed folders live. The program was written for a
// machine-wide folder "C:\Quirvel\"; here it is /var/lib/quirvel/, with the
// subfolders in lower case. Every fixed path goes through Caminhos::Fixo.
namespace Caminhos {

// Root of the machine-wide folder (default "/var/lib/quirvel"). Tests point
// it at a temporary folder.
void DefinirRaiz(const QString& raiz);
QString Raiz();

// Maps a fixed Windows path such as "c:\quirvel\salao\templogo.ini" onto the
// root. Folders are lower case; the file name keeps its spelling unless an
// entry of that name in another case already exists, which is then used.
QString Fixo(const QString& caminhoWindows);

// Shorthand for a file of the salon folder: Fixo("C:\Quirvel\salao\" + nome).
QString Salao(const QString& nome);

// The database file as the server sees it.
QString BancoLocal();

// The installation settings file, readable by the salon group (the
// program's database user and its password, the time-outs); default
// "/etc/quirvel/salao.conf". Tests point it elsewhere.
void DefinirArquivoInstalacao(const QString& caminho);
QString ArquivoInstalacao();

// The database administrator's settings file, readable by root only (the
// SYSDBA password, for the set-up tool); default "/etc/quirvel/sysdba.conf".
void DefinirArquivoAdministrador(const QString& caminho);
QString ArquivoAdministrador();

// Finds a file in a folder without regard to case; answers the path of the
// existing entry, or dir/nome when there is none.
QString SemCaixa(const QString& pasta, const QString& nome);

} // namespace Caminhos
