/*
 * Keeps running a print action until it succeeds or the user gives up, turning each std::exception
 * it throws into a dialog with the reason.
 */
#include "core/relatorio/naoimpresso.h"

#include "core/base/erros.h"

bool ImprimirOuEscolher(const std::function<void()>& imprimir, const std::function<void()>& visualizar,
                        Dialogos::Icone icone, const QString& primeiraLinha)
{
    for (;;) {
        QString motivo;
        // An exception that does not derive from std::exception passes through to the caller with
        // no dialog.
        try {
            imprimir();
            return true;
        } catch (const std::exception& e) {
            motivo = MensagemDe(e);
        }
        QList<QPair<QMessageBox::StandardButton, QString>> botoes{{QMessageBox::Retry, QStringLiteral("Imprimir de novo")}};
        if (visualizar)
            botoes.append({QMessageBox::Open, QStringLiteral("Visualizar")});
        botoes.append({QMessageBox::Close, QStringLiteral("Deixar assim")});
        const QMessageBox::StandardButton padrao = visualizar ? QMessageBox::Open : QMessageBox::Close;
        const QMessageBox::StandardButton escolha = Dialogos::Escolha(
            icone, icone == Dialogos::Icone::Erro ? QStringLiteral("Erro") : QStringLiteral("Aviso"),
            primeiraLinha.isEmpty() ? motivo : primeiraLinha + QLatin1Char('\n') + motivo, botoes, padrao,
            QMessageBox::Close);
        if (escolha == QMessageBox::Retry)
            continue;
        // Without a preview, every answer but Retry ends here, so an empty function is never
        // handed on.
        if (escolha == QMessageBox::Close || !visualizar)
            return false;
        // The document is not lost: the preview prints it on another
        // printer or saves a copy.
        ProtegerAcao(visualizar);
        // Still false after the preview: only an imprimir that returned normally counts as
        // printed.
        return false;
    }
}
