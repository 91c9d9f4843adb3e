#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the clients table CLIENTES as the client registration writes it.
// Each function that touches the database takes the connection (a terminal),
// so two terminals can be raced in tests.

// A birth date as typed: "DD/MM" (only the birthday known) or "DD/MM/AAAA"
// ("-" may stand for "/"). An empty text is valid and means no date.
struct Nascimento {
    bool valido = false;
    int dia = 0;      // 0 when empty
    int mes = 0;      // 0 when empty
    QDate data;       // the full date; invalid when only day and month are known
};

// Reads the birth date text:
//  - trimmed, every "-" taken as "/";
//  - empty: valid, no day, month or date;
//  - "DD/MM": day and month must form a date of the year 2000 (29/02 is
//    accepted);
//  - "DD/MM/AA" or "DD/MM/AAAA": read by LerData (a two-digit year within 50
//    years of today); a birth date lies in the past, so a two-digit year
//    that would put it after today counts a century earlier, and a full
//    year after today is refused.
// Anything else is invalid.
Nascimento LerNascimento(const QString& texto);

// The client as the editor holds it, already read into values.
struct DadosCliente {
    int codigo = 0;             // the code shown in the editor (suggested by "+ Novo"); 0 = none
    QString nome;
    QString documento;          // CPF / CNPJ
    QString rg;                 // RG / state registration
    Nascimento nascimento;
    int profissional = 0;       // preferred professional's code; 0 or less = none
    bool bloqueado = false;
    QString telefone;
    QString celular;
    QString telefoneAdicional;
    QString email;
    QString endereco;
    QString cidade;
    QString uf;
    QString cep;
    QString preferencias;
    QString observacoes;
    QString operador;           // the logged-in operator (cut to 20 on save)
};

namespace TextosCliente {
inline const QString NaoEncontrado = QStringLiteral("O cliente selecionado não foi encontrado.");
} // namespace TextosCliente

// "SELECT COALESCE(MAX(CODIGO), 0) + 1 AS NOVO_CODIGO FROM CLIENTES".
int ProximoCodigoCliente(QSqlDatabase db);

// Another client (ID different) holds this code.
bool CodigoClienteDuplicado(QSqlDatabase db, int codigo, int id);

// Stores a client in one transaction (joins one already active on `db`) and
// answers its key.
//  id = 0: a new client; its key comes from the generator CLIENTES; its code
//    is dados.codigo, or the next free code when that is 0 or taken. Should
//    another terminal store the same code at the same moment (the unique key
//    refuses the second insert), the next free code is taken, still inside
//    the transaction, so the save goes through under a free code.
//  id > 0: the stored client; its code stays as stored (other tables refer
//    to the client by it). Only a client stored without a code receives the
//    next free one. A client deleted meanwhile raises ErroSistema.
int GravarCliente(QSqlDatabase db, int id, const DadosCliente& dados);

// The code a client is stored under (0 when it has none or does not exist).
int CodigoDoCliente(QSqlDatabase db, int id);

// Why a client cannot be deleted: other rows refer to it (receivable titles,
// open tickets, service lines, stock movements, return follow-ups, sales,
// appointments). Empty when it may go.
QString MotivoBloqueioExclusaoCliente(QSqlDatabase db, int id);

// Deletes a client in one transaction (joins an active one); refuses with
// RecusaCadastro when MotivoBloqueioExclusaoCliente finds a reason.
void ExcluirCliente(QSqlDatabase db, int id);
