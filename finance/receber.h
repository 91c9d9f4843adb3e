#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/base/dinheiro.h"

// The clients' current accounts. An account is not a table of its own: it is
// read from the receivable titles (RECARQ) of the client's code. A title
// gives a debit dated EMISSAO and a credit dated BAIXA, both of VALOR (empty
// = 0; JUROS plays no part):
//  - the debit when EMISSAO is set and the title is open, or it is a sale's
//    title (NFISCAL set and not 0), or its trimmed NOME equals the client's
//    trimmed name now (empty texts equal). A settled sale title keeps its
//    debit when the client is renamed, so renaming never moves a balance;
//  - the credit when BAIXA is set.
// The current-account screen, its statement report and the debtors report
// read the account through the texts below, so the three always agree.
namespace ContaCorrente {

// The messages of the entries.
inline const QString CaixaFechadoLancamento = QStringLiteral("Abra o caixa antes de registrar um lançamento.");
inline const QString CaixaFechadoExclusao = QStringLiteral("Abra o caixa antes de excluir um lançamento.");
inline const QString CaixaAlterado = QStringLiteral("O estado do caixa foi alterado por outro terminal.");
inline const QString LancamentoNaoEncontrado = QStringLiteral("O lançamento não foi encontrado para exclusão.");

// The condition of a title's debit line, over RECARQ R and CLIENTES C (the
// title's client).
QString CondicaoDebito();
// A title that reads as the client's own: a sale's title, or one whose
// trimmed NOME equals the client's trimmed name.
QString CondicaoTituloDoCliente();

// How the history texts read.
enum class Textos {
    Tela,      // the current-account screen
    Relatorio, // the statement report (no accents; a credit's own name)
};
// The statement of the client :CODIGO_DEBITO (= :CODIGO_CREDITO): ID,
// ORDEM (0 debit, 1 credit), DATA_MOVIMENTO, VENCIMENTO, HISTORICO, DEBITO,
// CREDITO, by movement date, ID, then debit before credit.
QString SqlExtrato(Textos textos);
// The clients whose balance is above 0,004: CODIGO, CLIENTE, TELEFONE (FAX,
// else FONE, trimmed), TOTAL_DEBITOS, TOTAL_CREDITOS, SALDO, by name, code.
QString SqlDevedores();

// A manual entry of the account.
struct Lancamento {
    int cliente = 0;
    QDate data;
    QString controle;  // typed control number (trimmed, upper case); empty: "CC-" and the ID
    QString historico; // trimmed, at most 40 characters
    bool credito = false;
    Dinheiro valor;
    bool liberarComissao = false; // the control number is a sale whose held commission is released
};

// The pause point of GravarLancamento (tests of two terminals).
inline const QString PontoPausaLancamento = QStringLiteral("ContaCorrente.Lancamento");

// Writes the entry under the ID drawn before (generator RECARQ), with the
// cash register open now, checked and held inside the transaction; with
// liberarComissao, the sale's held service lines (TIPO 7) become ordinary
// lines (TIPO 1) of that cash register. Throws
// ErroSistema(CaixaFechadoLancamento) when no register is open, and
// ErroSistema(CaixaAlterado) when another terminal closes it meanwhile.
// Answers the cash register.
int GravarLancamento(QSqlDatabase db, int id, const Lancamento& lancamento);
// Removes a whole title (both its lines) while a cash register is open.
// ErroSistema(CaixaFechadoExclusao) without one, and
// ErroSistema(LancamentoNaoEncontrado) when the title is gone.
void ExcluirLancamento(QSqlDatabase db, int id);

// The title code of a manual entry: the control number, or "CC-" and the ID,
// cut to 15 characters.
QString DuplicataLancamento(int id, const QString& controle);

} // namespace ContaCorrente
