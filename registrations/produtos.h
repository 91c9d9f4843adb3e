#pragma once
#include <QSqlDatabase>
#include <QString>

#include <optional>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the products table PRODUTOS and of the stock-ledger rows (ESTFIC)
// that the product registration writes. Each function takes the connection
// (a terminal), so two terminals can be raced in tests.

// The product as the editor holds it, already read into values.
struct DadosProduto {
    QString codigo;      // as typed; blank = the key's decimal text
    QString nome;
    QString tipoProd;    // "Vendas" / "Prod Interno"
    int classe = 0;      // group code (TIPOS.CODIGO); 0 or less = none
    int fornecedor = 0;  // supplier code; 0 or less = none
    QString unidade;
    QString clas;
    QString impFiscal;
    QString composicao;
    QString tipo;
    QString locacao;
    QString memo;
    Dinheiro valor;      // sale price
    Dinheiro custo;      // unit cost
    Dinheiro peso;       // commission percentage
    Dinheiro ipi;
    Dinheiro cubagem;
    Dinheiro minimo;
    Dinheiro estoque;    // the current stock typed
};

// Texts of the rules (shown by the screen).
namespace TextosProduto {
inline const QString CodigoDuplicado = QStringLiteral("Já existe outro produto ou serviço com o código informado.");
inline const QString NaoEncontrado = QStringLiteral("O produto ou serviço selecionado não foi encontrado.");
inline const QString EstoqueInicial = QStringLiteral("Estoque inicial");
inline const QString AjusteCadastro = QStringLiteral("Ajuste pelo cadastro");
} // namespace TextosProduto

// "SELECT GEN_ID(<gerador>, 1) ... FROM GERAID" for the two generators the
// product registration reads ("PRODUTOS", "ESTFIC"); any other name raises
// "Gerador não permitido: " followed by the name.
int GerarIdProduto(QSqlDatabase db, const QString& gerador);

// The code as stored: the trimmed typed text, or the key's decimal text when
// it is blank; upper-cased; its first 14 characters.
QString CodigoProdutoFinal(const QString& digitado, int chave);

// Another product (ID different) holds this code.
bool CodigoProdutoDuplicado(QSqlDatabase db, const QString& codigo, int id);

// A stored product as the editor loaded it: what a save compares with, to
// tell which fields the user changed and whether another user changed the
// same fields since.
struct ProdutoCarregado {
    int id = 0;
    QString codigo;               // CODIGO as stored
    DadosProduto dados;           // the stored values (estoque = ESTGERAL)
    Dinheiro medio;               // MEDIO
    Dinheiro estoqueForaDasVendas; // the part of the balance sales did not make
};

// Reads the product of that ID (the columns of the editor); none when it is
// gone.
std::optional<ProdutoCarregado> LerProduto(QSqlDatabase db, int id);

// Stores a product (PoliticaCadastro: joins a transaction already running,
// owning its own it runs again on a conflict with another terminal).
//  carregado.id = 0: a new product; its key comes from the generator
//    PRODUTOS, MEDIO is its cost, ESTOQUE and ESTGERAL its typed stock, and
//    a non-zero stock writes an "Estoque inicial" ledger row.
//  carregado.id > 0: the stored product as loaded. Only the fields the user
//    changed (those of `dados` that differ from `carregado.dados`) are
//    written, so what other terminals changed meanwhile in the other fields
//    stays; a field the user changed that another user changed too since
//    the product was loaded refuses the save with RecusaCadastro (naming
//    the field, focusing its control) and nothing is written. A typed stock
//    that differs from the one loaded moves the stored balance by the
//    difference through the stock ledger ("Ajuste pelo cadastro"), whatever
//    sales did meanwhile; ESTOQUE follows the balance. When the stock was
//    changed otherwise since (another user's adjustment or movement) the
//    save is refused with RecusaCadastro(LivroEstoque::
//    TextoSaldoCadastroAlterado(), field "edEstoqueAtual"). MEDIO, CONTROLE,
//    ENTRADA and SAIDA stay. A changed code carries the product's ledger
//    rows, composition items, open ticket items and service lines along.
// A taken code raises RecusaCadastro (field "edCodigo"), also when another
// terminal stored the same code first (the unique key refuses the second);
// a product deleted meanwhile raises ErroSistema, and one whose code another
// terminal changed since it was loaded raises LivroEstoque::ProdutoAlterado;
// nothing is written. Answers the key.
int GravarProduto(QSqlDatabase db, const ProdutoCarregado& carregado, const DadosProduto& dados);

// "Outro usuário alterou <campo> deste produto depois que ele foi
// carregado. ..."
QString TextoCampoProdutoAlterado(const QString& campo);

// Why a product cannot be deleted: it was sold (ledger rows with a sale
// number, or service lines naming it), it is an item of a composition, or
// it is on an open ticket. Empty when it may go.
QString MotivoBloqueioExclusaoProduto(QSqlDatabase db, const QString& codigo);

// Deletes a product and its ledger rows in one transaction (joins an active
// one); refuses with RecusaCadastro when MotivoBloqueioExclusaoProduto
// finds a reason.
void ExcluirProduto(QSqlDatabase db, int id, const QString& codigo);
