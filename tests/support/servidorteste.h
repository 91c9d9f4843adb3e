#pragma once
#include <QSqlDatabase>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh database served by the local Firebird server (127.0.0.1:3050),
// for tests of several terminals. The server must be running (the test
// script starts it). The database belongs to SYSDBA, and the program
// connects to it as SYSDBA: the installation settings point at a file of
// the test's own folder (readable by its owner only) with the machine's
// SYSDBA password (SenhaSysdbaServidor) and the machine's other settings.
// Each terminal is its own connection.
class BancoServidor
{
public:
    BancoServidor();
    ~BancoServidor();

    // False (with the reason) when the server cannot be used.
    bool Pronto() const { return FErro.isEmpty(); }
    QString Erro() const { return FErro; }

    // "127.0.0.1:<path>" of the database.
    QString TextoBanco() const;
    QString Caminho() const;
    // The machine-wide folder that holds it ("<root>/salao/QIRVSALAOF26.FDB").
    QString Raiz() const;

    // Opens a connection named `nome` to the database (a terminal).
    QSqlDatabase Terminal(const QString& nome);

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FErro;
    QStringList FConexoes;
};

// The machine's installation settings file and SYSDBA password: from the
// administrator's file (root only) of a converted installation, from the
// installation settings of an older one.
QString ArquivoInstalacaoReal();
QString SenhaSysdbaServidor();

// The installation settings in force with waits of a test in a private copy
// (readable only by its owner), in force for the life of the object:
// "espera_rede" and "espera_conexao" in seconds, or any of the waits
// ("espera_bloqueio"...) by name.
class EsperasTeste
{
public:
    EsperasTeste(int esperaRede, int esperaConexao);
    explicit EsperasTeste(const QList<QPair<QString, int>>& esperas);
    ~EsperasTeste();
    EsperasTeste(const EsperasTeste&) = delete;
    EsperasTeste& operator=(const EsperasTeste&) = delete;

private:
    QString FAnterior;
    QTemporaryDir FPasta;
};
