#pragma once
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the product groups table TIPOS. Products name their group by its
// code (PRODUTOS.CLASSE); the rules keep every product's group an existing
// one: a code change carries the products along, a group in use is not
// deleted. Each function takes the connection (a terminal).

namespace TextosGrupo {
inline const QString NaoEncontrado = QStringLiteral("O grupo selecionado não foi encontrado.");
inline const QString CodigoEmUso = QStringLiteral("Este código já está sendo usado por outro grupo.");
inline const QString EmUso = QStringLiteral("Este grupo está sendo usado por produtos e não pode ser excluído.");
} // namespace TextosGrupo

// "SELECT COALESCE(MAX(CODIGO), 0) + 1 AS PROXIMO FROM TIPOS".
int ProximoCodigoGrupo(QSqlDatabase db);

// Another group (ID different) has this code.
bool CodigoGrupoEmUso(QSqlDatabase db, int codigo, int id);

// Products whose group is this code.
int ProdutosDoGrupo(QSqlDatabase db, int codigo);

// Stores a group in one transaction (joins one already active on `db`) and
// answers its key.
//  id = 0: a new group (key from the generator TIPOS), QUANT and VALOR 0.
//  id > 0: the stored group; when its code differs from the stored one, the
//    products of the group (PRODUTOS.CLASSE) take the new code in the same
//    transaction. A group deleted meanwhile raises ErroSistema.
// The name is trimmed and cut to 20 characters. A code that another group
// holds raises RecusaCadastro (field "edCodigo"), also when another terminal
// stored it first (the unique key refuses the second).
int GravarGrupo(QSqlDatabase db, int id, int codigo, const QString& nome);

// Deletes a group in one transaction (joins an active one); refuses with
// RecusaCadastro (TextosGrupo::EmUso) while products use its code.
void ExcluirGrupo(QSqlDatabase db, int id);
