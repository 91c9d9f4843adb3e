#pragma once

class QWidget;

// Keeps a window's size within the work area of its monitor (never larger
// than it) and centres it there, as the dialogs do when they are shown.
void CaberNaAreaDeTrabalho(QWidget* janela);
