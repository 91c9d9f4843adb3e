#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/relatorio/fichafinanceira.h"

// The rules of the payables: titles owed to suppliers (PAGARQ), their
// financial movements (PAGFIC: "D" the debt written when a title is
// created, "C" the payment written at each write-off) and the write-off
// types (TIPBAIXA). Movements are keyed by supplier code and title number,
// not by the title's ID. Every rule takes the connection, so two terminals
// can be raced in tests; each runs in one transaction on it (joining one
// already active there), so a refused or failed operation changes nothing.

// The texts of the rules' failures.
namespace MensagensPagar {
inline const QString TituloNaoGravado = QStringLiteral("O título não foi gravado. Recarregue e tente novamente.");
inline const QString TituloAlterado = QStringLiteral("O título foi alterado por outro usuário.");
inline const QString TituloJaBaixado = QStringLiteral("O título já foi baixado por outro usuário.");
inline const QString TituloNaoEncontradoEstorno = QStringLiteral("O título não foi encontrado para estorno.");
inline const QString TituloNaoEncontrado = QStringLiteral("O título selecionado não foi encontrado.");
inline const QString DuplicataEmUso = QStringLiteral("Já existe outro título com esta duplicata.");
} // namespace MensagensPagar

// One payable title as the editor holds it.
struct TituloPagar {
    int id = 0;
    QString duplicata;          // title number
    int codigo = 0;             // supplier code
    QDate emissao;
    QDate vencimento;
    QDate baixa;                // invalid while open
    Dinheiro valor;
    Dinheiro juros;
    std::optional<int> tipo;    // TIPBAIXA.CODIGO; none = NULL
    QString nome;               // supplier name stored with the title
    QString banco;

    Dinheiro Total() const { return valor + juros; }
    bool Baixado() const { return baixa.isValid(); }
};

// The stored form of the texts: the number trimmed, upper case, at most 15
// characters; the bank upper case, trimmed, at most 10; the supplier's name
// trimmed, at most 30.
QString NormalizarDuplicata(const QString& duplicata);
QString NormalizarBanco(const QString& banco);
QString NormalizarNomeFornecedor(const QString& nome);

// Reads a title by ID: false when there is none.
bool LerTituloPagar(QSqlDatabase db, int id, TituloPagar& titulo);
// The ID of the newest title with that number, 0 when none.
int IdTituloPorDuplicata(QSqlDatabase db, const QString& duplicata);
// Whether a title other than `idExceto` carries the number (any supplier).
bool DuplicataEmUsoPorOutro(QSqlDatabase db, const QString& duplicata, int idExceto);
// The registered supplier: its trimmed name, or nullopt when the code is
// not registered.
std::optional<QString> NomeFornecedor(QSqlDatabase db, int codigo);

// Writes a title: a new one (id 0) with its ID from generator PAGARQ and its
// debt movement ("D": emission date, amount, due date, interest); a stored
// one rewrites its PAGARQ row only (the write-off date is never touched),
// and when its number or supplier changes, its movements are carried along
// to the new key, so the supplier card and a later deletion or reversal
// still find them. Texts are stored normalised. Answers the title's ID.
// Throws RecusaCadastro (MensagensPagar::DuplicataEmUso, field
// "edDuplicata") when another title took the number meanwhile, and
// ErroSistema(TituloNaoGravado) unless exactly one title row was written.
int GravarTituloPagar(QSqlDatabase db, const TituloPagar& titulo);

// Removes a title with every movement of its supplier and number as stored.
// ErroSistema(TituloAlterado) when the title is gone.
void ExcluirTituloPagar(QSqlDatabase db, int id);

// Writes the title off on `data`: sets BAIXA when it is still empty and
// writes a payment movement ("C") with the title's stored amount, interest
// and due date. ErroSistema(TituloJaBaixado) when another terminal wrote it
// off first (also when it is waiting on that terminal's write), and
// ErroSistema(TituloNaoEncontrado) when the title is gone.
void BaixarTituloPagar(QSqlDatabase db, int id, const QDate& data);

// Reverses the write-off: empties BAIXA of a written-off title and deletes
// its newest payment movement (none is no error). A title that is not (or
// no longer) written off is refused with ErroSistema(TituloNaoEncontradoEstorno),
// so a second reversal never deletes an older payment.
void EstornarBaixaPagar(QSqlDatabase db, int id);

// The write-off types.
struct TipoBaixa {
    int id = 0;
    int codigo = 0;
    QString nome;
};
// "SELECT T.CODIGO, T.NOME FROM TIPBAIXA T ORDER BY T.CODIGO" (with the ID).
QList<TipoBaixa> TiposBaixa(QSqlDatabase db);
// Inserts (id 0, ID from generator TIPBAIXA) or updates one type; answers
// its ID. ErroSistema when the row is gone.
int GravarTipoBaixa(QSqlDatabase db, const TipoBaixa& tipo);
void ExcluirTipoBaixa(QSqlDatabase db, int id);
// "%.3d  %s": the code in three digits, two blanks, the trimmed name.
QString TextoTipoBaixa(int codigo, const QString& nome);

// The supplier card's sums over PAGFIC: a "D" movement adds VALOR + JUROS
// (empty values are 0) to what is owed, a "C" movement subtracts it, any
// other DC counts for nothing. The opening balance covers the movements
// dated before the first day; debits and credits those from the first to
// the last day, both included.
SaldosFicha LerSaldosFicha(QSqlDatabase db, int codigo, const QDate& inicial, const QDate& final);
