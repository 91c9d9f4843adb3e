#pragma once
#include <QDateTime>
#include <QString>
#include <memory>

#include "support/bancoteste.h"
#include "support/registrodialogos.h"

// What each test of a screen starts from: a fresh database, the dialog
// recorder and, when given, the clock fixed at a moment and the operator
// who is logged in. Destroyed, it drops the recorder, then the database,
// lets the clock run again and puts the operator back.
class AmbienteTeste
{
public:
    explicit AmbienteTeste(const QDateTime& agora = {}, const QString& operador = {});
    ~AmbienteTeste();
    AmbienteTeste(const AmbienteTeste&) = delete;
    AmbienteTeste& operator=(const AmbienteTeste&) = delete;

    // A test may drop the database early (a screen opened without a
    // connection).
    std::unique_ptr<BancoTeste> Banco;
    std::unique_ptr<RegistroDialogos> Dialogos;

private:
    bool FRelogioFixado = false;
    bool FOperadorDefinido = false;
    QString FOperadorAnterior;
};
