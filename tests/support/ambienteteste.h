#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/bancoteste.h"
#include "support/registrodialogos.h"
#include "support/servidorteste.h"

// Where the database of a test lives.
enum class BaseTeste {
    Local,    // a fresh file opened by the embedded engine, the program connected to it
    Servidor, // a fresh file served by the local Firebird server; terminals connect to it
    Nenhuma,  // no database: only the machine-wide folder
};

// What each test starts from: a fresh database (or none), the machine-wide
// folder pointing at a temporary one, the dialog recorder and, when given,
// the clock fixed at a moment and the operator who is logged in. Destroyed,
// it drops the recorder, closes the terminals it opened, drops the database,
// lets the clock run again and puts the operator back.
class AmbienteTeste
{
public:
    explicit AmbienteTeste(const QDateTime& agora = {}, const QString& operador = {}, BaseTeste base = BaseTeste::Local);
    ~AmbienteTeste();
    AmbienteTeste(const AmbienteTeste&) = delete;
    AmbienteTeste& operator=(const AmbienteTeste&) = delete;

    // The machine-wide folder of this test.
    QString Raiz() const;

    // Another terminal on the test's database (the local file or the
    // server's): a connection of its own named `nome`, open, closed with the
    // environment.
    QSqlDatabase Terminal(const QString& nome);

    // BaseTeste::Local. A test may drop the database early (a screen opened
    // without a connection).
    std::unique_ptr<BancoTeste> Banco;
    // BaseTeste::Servidor.
    std::unique_ptr<BancoServidor> Servidor;
    std::unique_ptr<RegistroDialogos> Dialogos;

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    QStringList FTerminais;
    bool FRelogioFixado = false;
    bool FOperadorDefinido = false;
    QString FOperadorAnterior;
};
