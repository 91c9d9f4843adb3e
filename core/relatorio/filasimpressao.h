#pragma once
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "core/base/erros.h"

// The machine's print system (CUPS), asked directly and never for longer
// than a few seconds: a print system that does not answer is reported as
// such instead of freezing the screen that prints. Documents are handed
// over as PDF files, and the job is checked to have been accepted.
// Failures are thrown as ErroSistema with a message for the user.
namespace FilasImpressao {

// The longest wait for one answer of the print system, in milliseconds.
constexpr int TempoLimiteMs = 3000;

// The queues, each name once, and the default one.
struct Filas {
    QStringList nomes;
    int padrao = -1; // index in nomes; -1 when there is none

    // Position of the queue of that name, trimmed and compared without
    // regard to case; -1 when there is none.
    int Indice(const QString& nome) const;
};
// Asks the print system for its queues. A print system that did not answer
// (not running, or not replying in time) throws; after such a failure the
// next questions within a short while fail at once, without waiting again.
Filas Consultar();
// The queues, or none when the print system does not answer.
Filas ConsultarSemErro();

// The default page of a queue (its roll, for a thermal printer), with the
// margins it cannot print on.
struct Pagina {
    QSizeF tamanhoMm;
    QMarginsF margensMm;
    QString nome; // the print system's name for it
};
Pagina PaginaPadrao(const QString& fila);

// A document the queue will not print now: the queue is stopped (the
// printer switched off, out of paper, jammed), it refuses documents, or it
// holds the job. The message names the printer and its state ("A impressora
// X está parada: o cupom não foi impresso."); a job it holds was cancelled,
// so that nothing prints later behind the user's back.
class DocumentoNaoImpresso : public ErroSistema
{
public:
    using ErroSistema::ErroSistema;
};

// Hands a PDF file to the queue as a job with that title; midia names the
// page size wanted (the queue's default when empty); documento names the
// document in messages, with its article ("o cupom"). Then reads the
// queue's and the job's state: a job aborted or cancelled at once throws
// ErroSistema; a stopped or rejecting queue, or a held job, throws
// DocumentoNaoImpresso. A job that is merely printing (slowly) is not
// waited for. Answers the job's number.
int Enviar(const QString& fila, const QString& arquivoPdf, const QString& titulo, const QString& midia = QString(),
           const QString& documento = QStringLiteral("o documento"));

// Forgets a failure to answer, so the next question asks again (tests).
void EsquecerFalha();

} // namespace FilasImpressao
