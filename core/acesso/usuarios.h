#pragma once
#include <QString>
#include <optional>

// A user found by name and password in the users table QUIRVEL.
struct UsuarioEncontrado {
    int id = 0;
    QString nome;    // NOME as stored
    QString master;  // MASTER (flags come trimmed: CHAR columns arrive padded)
    QString receber, estoque, pagar;
    int chave = 0;   // permission bits
};

// Finds the first user whose trimmed, upper-cased name equals the typed one
// and whose password matches. A matching clear-text password left by an
// older version is rewritten in the hash form. Every call checks one hash at
// least, so an unknown name takes as long as a known one. Throws ErroBanco.
std::optional<UsuarioEncontrado> BuscarUsuario(const QString& nome, const QString& senha);

// What the login window and the authorisation dialog get for a name and a
// password typed.
struct ResultadoAcesso {
    std::optional<UsuarioEncontrado> usuario; // the password was right
    int espera = 0; // seconds the name must still wait: nothing was checked
};

// BuscarUsuario under the growing delay after wrong passwords (see
// TentativasAcesso): while the name's delay runs nothing is checked; a
// wrong password counts one more, a right one resets the count. Throws
// ErroBanco.
ResultadoAcesso ConferirAcesso(const QString& nome, const QString& senha);
