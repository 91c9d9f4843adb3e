/*
 * Builds the steps that answer the dialogs of a report and reads back what the report contains.
 * Each step is a lambda that casts the dialog it receives and does its work only when the type
 * matches. Guardar and NomeProposto write through a captured reference, so the caller's variable
 * must outlive the step.
 */
#include "support/capturaprevia.h"

#include "core/relatorio/previarelatorio.h"
#include "core/relatorio/relatoriosaida.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace CapturaPrevia {

namespace {

// The dialog as the report preview; nullptr (and a warning) when it is not.
TFormPreviaRelatorio* Previa(QDialog& d)
{
    auto* previa = qobject_cast<TFormPreviaRelatorio*>(&d);
    if (!previa)
        qWarning("expected the report preview, got %s", d.metaObject()->className());
    return previa;
}

} // namespace

RegistroDialogos::Passo Guardar(DocumentoRelatorio& destino)
{
    return [&destino](QDialog& d) {
        if (auto* previa = Previa(d))
            destino = previa->Documento();
        return 0;
    };
}

RegistroDialogos::Passo PedirSalvar()
{
    // The click is delivered at once, so a save dialog opened by its handler appears while this
    // step is still running; the step for it has to be in place beforehand.
    return [](QDialog& d) {
        if (auto* previa = Previa(d))
            QTest::mouseClick(previa->btnSalvar, Qt::LeftButton);
        return 0;
    };
}

RegistroDialogos::Passo NomeProposto(QString& nome)
{
    return [&nome](QDialog& d) {
        auto* dialogo = qobject_cast<QFileDialog*>(&d);
        if (!dialogo) {
            qWarning("expected the save dialog, got %s", d.metaObject()->className());
            return 0;
        }
        // value(0) gives an empty text when nothing is selected, and fileName() drops the folder.
        nome = QFileInfo(dialogo->selectedFiles().value(0)).fileName();
        return int(QDialog::Rejected);
    };
}

QStringList Textos(const DocumentoRelatorio& documento)
{
    QStringList r;
    for (const PaginaRelatorio& p : documento.paginas)
        r += p.Textos();
    return r;
}

QStringList DecodificarBarras(const DocumentoRelatorio& documento, int pagina)
{
    // Pages count from 0; one past the end gives an empty list.
    if (pagina >= documento.paginas.size())
        return {};
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("pagina.png"));
    SaidaRelatorio::Imagem(documento.folha, documento.paginas.at(pagina), 300).save(arquivo);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), arquivo});
    zbar.waitForFinished(60000);
    QStringList r = QString::fromUtf8(zbar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorting makes the result independent of the order in which zbarimg finds the symbols.
    r.sort();
    return r;
}

} // namespace CapturaPrevia
