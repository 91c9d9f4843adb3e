#pragma once
#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include "core/base/dinheiro.h"
#include "core/relatorio/fichafinanceira.h"

// The professionals' accounts (VALES): debits (advances, materials, what a
// professional owes the salon) and credits (payments that reduce it). Rows
// are only inserted. A professional's balance is the sum of the debits less
// the sum of the credits; a positive balance is what the professional owes.
namespace Vales {

// "SELECT FIRST 300 V.ID, V.CODIGO, V.NOME FROM VENDEDOR V ..." filtered by
// the search text (name containing it, or the code it reads as), by name.
QString SqlProfissionais(const QString& busca, QVariantMap& parametros);


Dinheiro Saldo(QSqlDatabase db, int codigo);

// Red above 0, grey at 0, green below 0.
QColor CorSaldo(const Dinheiro& saldo);

// "SELECT FIRST 100 ...": the newest movements, newest first (DATA,
// HISTORICO, TIPO "DÉBITO"/"CRÉDITO", VALOR).
QString SqlRecentes();

// The statement of a period: the opening balance (rows dated before the
// first day) and the debits and credits from the first to the last day.
SaldosFicha SaldosPeriodo(QSqlDatabase db, int codigo, const QDate& inicial, const QDate& final);

// The period's movements (ID, DATA, HISTORICO, DEBITO, CREDITO; empty
// amounts as 0), by date and ID; parameters CODIGO, DATA_INICIAL, DATA_FINAL.
QString SqlMovimentosPeriodo();

// An amount as typed: "R$" and blanks dropped, the later of comma and point
// the decimal sign. False when it is not a number.
bool LerValor(const QString& texto, Dinheiro& valor);

// Records a movement in one transaction: the ID from the generator, the
// history trimmed and cut to 40, the amount in DEBITO or in CREDITO.
// Answers the new ID.
int Registrar(QSqlDatabase db, int codigo, const QDate& data, const QString& historico, const Dinheiro& valor,
              bool debito);

} // namespace Vales
