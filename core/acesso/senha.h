#pragma once
#include <QString>

// Users' passwords are kept as a salted one-way hash (libsodium's
// crypto_pwhash_str: Argon2id, salt and parameters inside the text).

// Trims, upper-cases and hashes a password for storing in QUIRVEL.SENHA.
QString ProtegerSenha(const QString& senha);

// Checks a typed password against the stored text. A stored text that is
// not a hash is an older clear-text password: compared trimmed and upper
// case (the caller then rewrites it with ProtegerSenha).
bool ConferirSenha(const QString& senha, const QString& armazenada);

// Whether a stored text is in the hash form.
bool SenhaProtegida(const QString& armazenada);

// The cost of new hashes. Tests use the minimum; verification always reads
// the cost from the stored text.
void DefinirCustoSenha(bool minimo);

// Runs one check of the typed password against a fixed hash of the current
// cost, and throws the answer away: a name with no hash to check (unknown,
// or a clear-text password left by an older version) costs the same time as
// a known one, so the answer time does not tell which names exist.
void ConferirSenhaFicticia(const QString& senha);

// How many hash checks ran since the program started (tests compare the
// work done for known and unknown names).
int ConferenciasDeHash();
