#pragma once
#include <QString>
#include <memory>

#include "support/registrodialogos.h"

// The step that answers a report's preview: the report saved from the
// preview as text (what its pages say, line by line), kept in `texto`, and
// the preview closed. A dialog that is not a preview fails the test.
RegistroDialogos::Passo TextoDaPrevia(std::shared_ptr<QString> texto);
