#pragma once

// The access check of the ribbon and of the screens that guard an
// operation the same way: a manager passes at once; for anyone else a
// managers-only operation is refused, and otherwise the authorisation
// dialog must be passed by a manager or by a user who holds `bit`.
bool VerificarAcesso(int bit, bool somenteGerentes);
// "Usuário não autorizado." (alert, OK).
void AvisarNaoAutorizado();
