#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TLOGON;

// A fresh database for one test: a copy of a template made once per test
// process, in a temporary root folder that the fixed paths point at. The
// connection module is created on it (embedded engine) and the session
// values are reset.
class BancoTeste
{
public:
    BancoTeste();
    ~BancoTeste();

    QString Raiz() const;          // the machine-wide folder of this test
    QString CaminhoBanco() const;  // the database file
    TLOGON& Logon();

    // Inserts a user with a hashed password (cheap cost).
    static void CriarUsuario(const QString& nome, const QString& senha, const QString& master, int chave);

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    std::unique_ptr<TLOGON> FLogon;
};

// The template database file (created on first use).
QString ModeloBanco();

// A connection of its own named `nome` to a database (a file, or
// "address:path" through a server), opened as the program opens its own
// (UTF8, exact NUMERIC): another terminal. Answered open, or closed with its
// error. FecharTerminal closes and removes it.
QSqlDatabase AbrirTerminal(const QString& nome, const QString& banco, const QString& senha = QString());
void FecharTerminal(const QString& nome);
