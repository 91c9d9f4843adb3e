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
// older version is rewritten in the hash form. Throws ErroBanco.
std::optional<UsuarioEncontrado> BuscarUsuario(const QString& nome, const QString& senha);
