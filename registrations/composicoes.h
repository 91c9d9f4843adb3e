#pragma once
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the compositions (KITMASTER) and of their items (KITPROD). Each
// function takes the connection (a terminal), so two terminals can be raced
// in tests.

namespace TextosComposicao {
inline const QString CodigoInvalido = QStringLiteral("Informe um código válido para a composição.");
inline const QString CodigoEmUso = QStringLiteral("Este código já está sendo usado por outra composição.");
inline const QString NaoEncontrada = QStringLiteral("A composição selecionada não foi encontrada.");
inline const QString ItemNaoEncontrado = QStringLiteral("O item selecionado não foi encontrado na composição.");
inline const QString ProdutoNaoEncontrado = QStringLiteral("O produto informado não foi encontrado.");
inline const QString ProdutoRepetido = QStringLiteral("Este produto já faz parte da composição.");
inline const QString SalveAntes = QStringLiteral("Salve a composição antes de incluir produtos.");
inline const QString Conflito = QStringLiteral("A composição foi alterada em outro terminal ao mesmo tempo. "
                                               "Nada foi gravado; carregue-a novamente e repita a operação.");
} // namespace TextosComposicao

// The code as stored: trimmed, upper-cased, its first 10 characters.
QString CodigoComposicaoFinal(const QString& digitado);

// Another composition (ID different) holds this code.
bool CodigoComposicaoEmUso(QSqlDatabase db, const QString& codigo, int id);

// Stores a composition in one transaction (joins one already active).
//  id = 0: a new composition under `codigo` (already in its stored form);
//    its key comes from the generator KITMASTER read through RDB$DATABASE.
//  id > 0: the stored composition; NOME, VALOT and COMISSAO change, the code
//    never does.
// A taken code raises RecusaCadastro (field "edCodigo"), also when another
// terminal stored it first; a composition deleted meanwhile raises
// ErroSistema (NaoEncontrada). Answers the key.
int GravarComposicao(QSqlDatabase db, int id, const QString& codigo, const QString& nome, const Dinheiro& valor,
                     const Dinheiro& comissao);

// Deletes a composition and all its items in one transaction.
void ExcluirComposicao(QSqlDatabase db, int id, const QString& codigo);

// The product's name, or an invalid QVariant when no product has the code.
QVariant NomeProdutoComposicao(QSqlDatabase db, const QString& codigo);

// Another item (ID different) of the composition holds the product.
bool ProdutoNaComposicao(QSqlDatabase db, const QString& composicao, const QString& produto, int itemId);

// Stores an item in one transaction (joins one already active): item 0 is
// a new one (key from the generator KITPROD), otherwise that item is changed.
// The composition's row is locked first, so two terminals changing the
// items of one composition at the same moment never both pass the checks:
// the second gets the conflict text. A product already in the composition
// raises RecusaCadastro (field "edProduto"); a composition or item deleted
// meanwhile raises ErroSistema. Answers the item's key.
int GravarItemComposicao(QSqlDatabase db, const QString& composicao, int itemId, const QString& produto,
                         const Dinheiro& quantidade);

// Deletes one item in one transaction.
void ExcluirItemComposicao(QSqlDatabase db, int itemId);

struct IndicadoresComposicao {
    int itens = 0;
    Dinheiro custo; // sum of quantity x the product's current cost
};
IndicadoresComposicao LerIndicadoresComposicao(QSqlDatabase db, const QString& composicao);
