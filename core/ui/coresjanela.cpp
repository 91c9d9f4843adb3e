/*
 * Defines the shared colour texts, empty at start-up, and returns them all to that state together.
 */
#include "core/ui/coresjanela.h"

QString CorFormTop;
QString CorForm;
QString CorCard;
QString CorBotao1;
QString CorBotao2;
QString CorBotao3;
QString CorBotaoFont;

void ReiniciarCoresJanela()
{
    CorFormTop.clear();
    CorForm.clear();
    CorCard.clear();
    CorBotao1.clear();
    CorBotao2.clear();
    CorBotao3.clear();
    CorBotaoFont.clear();
}
