/*
 * Reads a report back as text by saving the preview to a temporary file.
 */
#include "support/previateste.h"

#include "core/relatorio/previarelatorio.h"
#include "support/passosdialogos.h"

#include <QFile>
#include <QTemporaryDir>

RegistroDialogos::Passo TextoDaPrevia(std::shared_ptr<QString> texto)
{
    return [texto](QDialog& d) {
        auto* previa = PassosDialogos::Esperado<TFormPreviaRelatorio>(d);
        if (!previa)
            return int(QDialog::Rejected);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("previa.txt"));
        previa->Salvar(SalvarTexto, arquivo);
        QFile f(arquivo);
        // If the file cannot be opened, texto keeps its former value and the step still accepts.
        // The folder goes away with the step.
        if (f.open(QIODevice::ReadOnly))
            *texto = QString::fromUtf8(f.readAll());
        return int(QDialog::Accepted);
    };
}
