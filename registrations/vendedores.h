#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the professionals table VENDEDOR. Each function takes the
// connection (a terminal), so two terminals can be raced in tests.

// A professional as the editor holds it, already read into values.
struct DadosVendedor {
    int codigo = 0;       // the professional's code (only stored when created)
    QString nome;
    QString endereco;
    QString cidade;
    QString estado;
    QString cpf;          // stored in CNPJ
    QString rg;           // stored in ESTADUAL
    QString cep;
    QString fone;
    QDate admissao;       // invalid = no date
    Dinheiro salario;
    Dinheiro valor;       // "Valor padrão"
    Dinheiro aluguel;     // "Total de materiais"
    QString materiais;    // stored as typed
    int tipoAgenda = 0;   // 0 "A cada hora", 1 "A cada 30 minutos"
};

namespace TextosVendedor {
inline const QString CodigoInvalido = QStringLiteral("Informe um código válido.");
inline const QString CodigoEmUso = QStringLiteral("Este código já está sendo usado por outro profissional.");
inline const QString NaoEncontrado = QStringLiteral("O profissional selecionado não foi encontrado.");
inline const QString Conflito = QStringLiteral("O profissional foi alterado em outro terminal ao mesmo tempo. "
                                               "Nada foi gravado; carregue-o novamente e repita a operação.");
} // namespace TextosVendedor

// "SELECT COALESCE(MAX(CODIGO), 0) + 1 AS PROXIMO FROM VENDEDOR".
int ProximoCodigoVendedor(QSqlDatabase db);

// Another professional (ID different) holds this code.
bool CodigoVendedorEmUso(QSqlDatabase db, int codigo, int id);

// Stores a professional in one transaction (joins one already active).
//  id = 0: a new professional; its key comes from the generator VENDEDOR and
//    its code is stored once.
//  id > 0: the stored professional; CODIGO never changes.
// A taken code raises RecusaCadastro (field "edCodigo"), also when another
// terminal stored the same code first (the unique key refuses the second);
// a professional deleted meanwhile raises ErroSistema (NaoEncontrado).
// Answers the key.
int GravarVendedor(QSqlDatabase db, int id, const DadosVendedor& dados);

// Why a professional cannot be deleted: other rows refer to it (services
// and sales, open tickets and their items, debit and credit entries,
// appointments, clients whose preferred professional it is). Empty when it
// may go.
QString MotivoBloqueioExclusaoVendedor(QSqlDatabase db, int id);

// Deletes a professional in one transaction (joins an active one); refuses
// with RecusaCadastro when MotivoBloqueioExclusaoVendedor finds a reason.
void ExcluirVendedor(QSqlDatabase db, int id);
