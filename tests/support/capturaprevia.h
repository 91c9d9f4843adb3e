#pragma once
#include <QString>
#include <QStringList>

#include "core/relatorio/paginador.h"
#include "support/registrodialogos.h"

// What a screen put into its report preview: the step answers the next
// dialog when it is the preview, keeping a copy of its pages.
namespace CapturaPrevia {

RegistroDialogos::Passo Guardar(DocumentoRelatorio& destino);
// The step that answers the preview as a user who clicks "Salvar", and the
// step for the save dialog that follows: it keeps the file name proposed
// and cancels.
RegistroDialogos::Passo PedirSalvar();
RegistroDialogos::Passo NomeProposto(QString& nome);
// Every text of every page, in printing order.
QStringList Textos(const DocumentoRelatorio& documento);
// Decodes the barcodes of one page drawn at 300 dpi with zbarimg
// ("EAN-13:7891234567895" per symbol, sorted).
QStringList DecodificarBarras(const DocumentoRelatorio& documento, int pagina = 0);

} // namespace CapturaPrevia
