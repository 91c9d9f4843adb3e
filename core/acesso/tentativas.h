#pragma once
#include <QSqlDatabase>
#include <QString>

// The growing delay after wrong passwords. Counted per user name typed
// (trimmed, upper case, known or not, so the delay tells nothing about which
// names exist), kept in TENTATIVAS_ACESSO so that starting the program again
// does not reset it, and shared by the login window and the authorisation
// dialog. A right password resets it. Times are the database server's, so
// every terminal counts the same wait (a test that fixes the program's
// clock fixes this one too).
namespace TentativasAcesso {

// Seconds a name waits after this many wrong passwords in a row: none for
// the first three, then 1, 2, 4, 8, 16, 32 and 60 from then on.
int EsperaAposFalhas(int falhas);

// Seconds the name must still wait before its password is checked (0:
// check it now). Throws ErroBanco.
int SegundosRestantes(QSqlDatabase db, const QString& nome);

// One more wrong password for the name; a right one forgets them. Throw
// ErroBanco or ErroSistema.
void RegistrarFalha(QSqlDatabase db, const QString& nome);
void Zerar(QSqlDatabase db, const QString& nome);

// What the dialogs say while the delay runs.
QString TextoEspera(int segundos);

} // namespace TentativasAcesso
