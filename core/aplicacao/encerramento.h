#pragma once

// Ending the program from outside. A desktop logout or shutdown sends
// SIGTERM, a closed terminal SIGHUP, Ctrl+C SIGINT: each ends the program
// through its normal close (open windows and dialogs closed, no question
// asked, work in flight rolled back, connections detached, the database
// client library shut down), never by dying in the middle of it.
namespace Encerramento {

// Routes SIGTERM, SIGINT and SIGHUP into the event loop. Called before the
// first connection (the database client library leaves alone the handlers
// it finds) and again after it, which is harmless.
void InstalarSinais();

// True once a signal (or Pedir) asked the program to end. From then on no
// dialog is shown: Dialogos::Executar answers "rejected" at once.
bool Pedido();

// What a signal does, in the event loop: rejects every open dialog and ends
// every event loop, so the program unwinds through its normal close.
void Pedir();

// The last step of the close: rolls back and closes every database
// connection still open, then shuts the client library down, so none of its
// threads is left running while the process ends.
void FecharBanco();

} // namespace Encerramento
