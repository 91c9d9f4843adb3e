#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Creation of a new database and the start-up column passes.
namespace Esquema {

// The statements of a new database's schema, in order.
QStringList Comandos();
// The statements of a schema script written like sql/schema.sql.
QStringList Comandos(const QString& texto);

// Creates an empty database file (or, with "<address>:<path>", on a
// server) with UTF8 as its character set. Throws ErroSistema.
void CriarBanco(const QString& bancoTexto, const QString& usuario, const QString& senha);

// Runs every schema statement on an open connection. Throws ErroBanco.
void AplicarEsquema(QSqlDatabase db);

// The first column pass (AtualizarEstrutura) and the second one. Each
// answers how many columns it added; every error is swallowed.
int PrimeiraPassagem(QSqlDatabase db);
int SegundaPassagem(QSqlDatabase db);


// Widens QUIRVEL.SENHA to hold the password hash when an older database
// has it narrower. Errors are swallowed; answers whether it changed it.
bool AlargarSenha(QSqlDatabase db);

// Creates the tables, generators and exceptions of the schema that an older
// database lacks (with the schema's own statements) and grants them to the program's
// database user when another user (the set-up, as SYSDBA) creates them.
// Errors are swallowed; answers how many it created.
int CriarTabelasNovas(QSqlDatabase db);

// Every step of the start-up upgrade, in the program's order: the first
// column pass, the password column, the indexes, the new tables and the
// second column pass (the set-up tool runs them all at once).
void Atualizar(QSqlDatabase db);

// Grants a database user what the program needs on this database and
// nothing on the server: reading and writing every table and view, every
// generator and exception, executing every procedure, and creating tables,
// generators and exceptions and altering tables (the start-up upgrade). Run by the owner or SYSDBA. Throws ErroBanco
// (ErroSistema for a user name that is not a plain identifier).
void ConcederPermissoes(QSqlDatabase db, const QString& usuario);

// Creates the indexes of the program's queries that an older database
// lacks (every plain, not unique, index of a new database's schema) and
// builds again one of them found inactive. Each is a step of the database
// calls ("Atualizando o banco de dados: índice 3 de 23…"), which the user
// may not stop. An index the database refuses is told to the user through
// the dialog seam (its name and why; the engine's text goes to the log) and
// the start-up goes on without it; the next start tries it again. Answers
// how many it created or built again.
int CriarIndices(QSqlDatabase db);

// Whether a column exists (fixed program names only).
bool ColunaExiste(QSqlDatabase db, const QString& tabela, const QString& coluna);

} // namespace Esquema
