#pragma once
#include <QString>

class QApplication;

// Settings shared by the program and its tools at start: Brazilian
// Portuguese formats whatever the machine's locale, names, fonts.
void PrepararAplicacao(QApplication& app);

// Qt's own texts (file, print and colour dialogs, standard buttons) in
// Brazilian Portuguese, from Qt's installed translations. Answers false
// when they are not installed (the dialogs then stay in English).
bool CarregarTraducoesQt(QApplication& app);

// The icon theme of the ribbon's pictures (installed by the set-up), and
// one of its icons by name (a null icon when the theme lacks it).
extern const char* const TemaIcones;
class QIcon;
QIcon IconeTema(const QString& nome);

class QLockFile;

// The single-copy guard's lock file, in the user's runtime folder.
QString ArquivoGuardaInstancia();

// Takes the single-copy guard. When another copy of this logon holds it,
// shows "Ja existe uma copia do programa em execução." and answers false
// (the program then ends, whatever the answer).
bool GarantirCopiaUnica(QLockFile& guarda);
