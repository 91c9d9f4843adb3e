#pragma once
#include <QString>

// The main window's colour texts (a colour number or name, as text) that the
// older screens convert with TextoParaCor. Empty from start-up until the
// appearance screen sets them in the running copy; each reader falls back to
// its own colour while they give no valid colour.
extern QString CorFormTop;    // header colour
extern QString CorForm;       // window background colour
extern QString CorCard;       // card colour
extern QString CorBotao1;     // button colour
extern QString CorBotao2;     // button colour when pressed
extern QString CorBotao3;     // button colour under the mouse
extern QString CorBotaoFont;  // button text colour

// Empties every colour text (tests).
void ReiniciarCoresJanela();
