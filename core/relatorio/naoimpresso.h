#pragma once
#include <QString>

#include <functional>

#include "core/ui/dialogos.h"

// What the user is offered when a document did not print (a printer that
// is stopped, refuses documents or holds them; a print system that does not
// answer; a printer that is not installed): the reason, after primeiraLinha
// and a line break, with the choice to print it again, to see it in its
// preview (only when `visualizar` is given) or to leave it. Runs `imprimir`
// until it succeeds or the user stops asking for it; an answer that is none
// of the buttons takes the default one (the preview when offered). Answers
// true when the document printed.
bool ImprimirOuEscolher(const std::function<void()>& imprimir, const std::function<void()>& visualizar,
                        Dialogos::Icone icone, const QString& primeiraLinha);
