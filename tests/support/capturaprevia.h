#pragma once
#include <QString>
#include <QStringList>

#include "core/relatorio/paginador.h"
#include "support/registrodialogos.h"

// What a screen put into its report preview: the step answers the next
// dialog when it is the preview, keeping a copy of its pages.
namespace CapturaPrevia {

RegistroDialogos::Passo Guardar(DocumentoRelatorio& destino);
// Every text of every page, in printing order.
QStringList Textos(const DocumentoRelatorio& documento);
// Decodes the barcodes of one page drawn at 300 dpi with zbarimg
// ("EAN-13:7891234567895" per symbol, sorted).
QStringList DecodificarBarras(const DocumentoRelatorio& documento, int pagina = 0);

} // namespace CapturaPrevia
