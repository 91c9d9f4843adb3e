#pragma once
#include <QString>

class QApplication;

// Settings shared by the program and its tools at start: Brazilian
// Portuguese formats whatever the machine's locale, names, fonts.
void PrepararAplicacao(QApplication& app);

class QLockFile;

// The single-copy guard's lock file, in the user's runtime folder.
QString ArquivoGuardaInstancia();

// Takes the single-copy guard. When another copy of this logon holds it,
// shows "Ja existe uma copia do programa em execução." and answers false
// (the program then ends, whatever the answer).
bool GarantirCopiaUnica(QLockFile& guarda);
