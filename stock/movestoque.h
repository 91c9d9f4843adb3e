#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/banco/escrita.h"

// Rules of the stock-movement screen (TFormMovEst): the reads of a product,
// a composition and its components, and the three movements it records,
// each in one transaction through the stock ledger (core/estoque). A
// movement never takes a balance below zero.

struct ProdutoMovimento {
    int id = 0;
    QString codigo;
    QString nome;
    Dinheiro valor;      // sale price
    QString fornecedor;  // supplier code as stored ("" when none)
    Dinheiro estoque;    // COALESCE(ESTGERAL, 0)
};

struct ComposicaoMovimento {
    QString codigo;
    QString nome;
};

struct ComponenteMovimento {
    QString codigo;      // KITPROD.CODPROD
    Dinheiro quantidade; // per composition
    int produtoId = 0;
    QString nome;
    Dinheiro estoque;
};

// The product of that code (qProduto); none when there is no such product.
std::optional<ProdutoMovimento> LerProdutoMovimento(QSqlDatabase db, const QString& codigo);
// The composition of that code (qKitMaster).
std::optional<ComposicaoMovimento> LerComposicaoMovimento(QSqlDatabase db, const QString& codigo);
// Its components whose product exists, by product name (qKitItens).
QList<ComponenteMovimento> LerComponentesMovimento(QSqlDatabase db, const QString& codigo);
// The supplier's name; none when there is no supplier of that code.
std::optional<QString> NomeFornecedorMovimento(QSqlDatabase db, int codigo);

// A quantity or value typed on the screen: trimmed, every "R$" (any case)
// and blank dropped, then the comma/point rule (core/base/numeros.h). Answers
// false for an empty or unreadable text.
bool LerNumeroMovimento(const QString& texto, Dinheiro& valor);

// The movements' policy: a transaction already running on the connection is
// refused ("Existe outra operação em andamento. Finalize-a antes de
// movimentar o estoque."); a conflict with another terminal reruns the whole
// movement a few times and then becomes "O estoque foi alterado por outro
// usuário. Recarregue o produto.".
PoliticaEscrita PoliticaMovimentoEstoque();

// Each movement is of the product (or the components) as loaded: a product
// renamed or deleted by another terminal in the meantime refuses it with
// LivroEstoque::ProdutoAlterado "O produto foi alterado por outro terminal.
// Recarregue o produto.", and nothing is written.

// A product entry: the balance raised by the quantity, the product's sale
// price and supplier replaced, one ledger row (ENTRADA).
void RegistrarEntradaProduto(QSqlDatabase db, const ProdutoMovimento& produto, const QDate& data,
                             const QString& historico, const Dinheiro& quantidade, const Dinheiro& valorVenda,
                             int fornecedor);
// A product exit: the balance lowered only while it stays at or above zero
// (else LivroEstoque::SemEstoque "O estoque foi alterado por outro usuário.
// Recarregue o produto."), one ledger row (SAIDA).
void RegistrarSaidaProduto(QSqlDatabase db, const ProdutoMovimento& produto, const QDate& data,
                           const QString& historico, const Dinheiro& quantidade);
// A composition exit: its components read again; for each, quantity x the
// component's quantity leaves its product under the same floor, with the
// history + " - KIT " + code (cut to 50). All or nothing: one component short
// of stock ("Estoque insuficiente para o componente %s - %s.") rolls every
// component back.
void RegistrarSaidaComposicao(QSqlDatabase db, const QString& codigoKit, const QDate& data, const QString& historico,
                              const Dinheiro& quantidade);
