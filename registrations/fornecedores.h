#pragma once
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the suppliers table FORNECEDOR as the supplier registration
// writes it. Products (PRODUTOS.FORNECEDOR) and payables (PAGARQ.CODIGO,
// PAGFIC.CODIGO) refer to a supplier by its code. Each function takes the
// connection (a terminal), so two terminals can be raced in tests.

// The supplier as the editor holds it.
struct DadosFornecedor {
    int codigo = 0;      // the code typed (above 0)
    QString nome;
    QString documento;   // CNPJ / CPF
    QString inscricao;   // state registration / RG
    QString endereco;
    QString cidade;
    QString uf;
    QString cep;
    QString telefone;
    QString celular;     // mobile or additional phone
    QString operador;    // the logged-in operator (cut to 20 on save)
};

namespace TextosFornecedor {
inline const QString NaoEncontrado = QStringLiteral("O fornecedor selecionado não foi encontrado.");
inline const QString CodigoEmUso = QStringLiteral("Este código já está sendo usado por outro fornecedor.");
} // namespace TextosFornecedor

// "SELECT COALESCE(MAX(CODIGO), 0) + 1 AS PROXIMO FROM FORNECEDOR".
int ProximoCodigoFornecedor(QSqlDatabase db);

// Another supplier (ID different) has this code.
bool CodigoFornecedorEmUso(QSqlDatabase db, int codigo, int id);

// Stores a supplier in one transaction (joins one already active on `db`)
// and answers its key.
//  id = 0: a new supplier; its key comes from the generator FORNECEDOR.
//  id > 0: the stored supplier; when its code changes, its products
//    (PRODUTOS.FORNECEDOR) and payables (PAGARQ.CODIGO, PAGFIC.CODIGO) take
//    the new code in the same transaction. A supplier deleted meanwhile
//    raises ErroSistema.
// A code that another supplier holds raises RecusaCadastro (field
// "edCodigo"), also when another terminal stored it first (the unique key
// refuses the second).
int GravarFornecedor(QSqlDatabase db, int id, const DadosFornecedor& dados);

// Why a supplier cannot be deleted: payables or products refer to it.
// Empty when it may go.
QString MotivoBloqueioExclusaoFornecedor(QSqlDatabase db, int id);

// Deletes a supplier in one transaction (joins an active one); refuses with
// RecusaCadastro when MotivoBloqueioExclusaoFornecedor finds a reason.
void ExcluirFornecedor(QSqlDatabase db, int id);
