/*
 * Holds the SQL and the one write behind the employees' accounts. Balances are never stored: they
 * are summed from the VALES rows as debits less credits, so a new row changes each later reading.
 * The period functions share the same parameters and date limits, which makes the listed movements
 * add up to the totals.
 */
#include "staff/vales.h"

#include "core/banco/banco.h"
#include "core/banco/pesquisa.h"
#include "core/banco/escrita.h"
#include "core/base/numeros.h"

#include <QSqlQuery>

namespace Vales {

QString SqlProfissionais(const QString& busca, QVariantMap& parametros)
{
    // The condition 1 = 1 holds for each row, so filters can follow it or be absent. FIRST applies
    // after the ordering: with 400 matches, the 300 earliest names are returned.
    QString sql = QStringLiteral("SELECT FIRST 300 V.ID, V.CODIGO, V.NOME FROM VENDEDOR V WHERE 1 = 1 ");
    // Drops values left in the caller's map, so only the parameters of this search remain.
    parametros.clear();
    FiltroPesquisa(busca)
        .Contem(QStringLiteral("V.NOME"))
        .Codigo(QStringLiteral("V.CODIGO"), LerInteiroSimples)
        .Acrescentar(sql, parametros);
    return sql + QStringLiteral("ORDER BY V.NOME, V.CODIGO");
}

Dinheiro Saldo(QSqlDatabase db, int codigo)
{
    // The inner COALESCE keeps rows with one empty amount, since 100 less NULL would be NULL and
    // SUM would skip it. The outer one gives 0 for an account without rows. Debits of 100 and 50
    // with a credit of 30 give 120.
    return Dinheiro::DeVariant(ValorNomeado(db,
                                            QStringLiteral("SELECT COALESCE(SUM(COALESCE(V.DEBITO, 0) - COALESCE(V.CREDITO, "
                                                           "0)), 0) AS SALDO FROM VALES V WHERE V.CODIGO = :CODIGO"),
                                            {{QStringLiteral("CODIGO"), codigo}}));
}

QColor CorSaldo(const Dinheiro& saldo)
{
    if (saldo > Dinheiro())
        return QColor(0xC1, 0x3B, 0x3B);
    if (saldo < Dinheiro())
        return QColor(0x28, 0x87, 0x60);
    return QColor(0x40, 0x40, 0x40);
}

QString SqlRecentes()
{
    // A nonzero debit decides the type; a row with neither amount is listed as a credit of 0.
    return QStringLiteral("SELECT FIRST 100 V.ID, V.DATA, V.HISTORICO, CASE WHEN COALESCE(V.DEBITO, 0) <> 0 THEN "
                          "'DÉBITO' ELSE 'CRÉDITO' END AS TIPO, CASE WHEN COALESCE(V.DEBITO, 0) <> 0 THEN V.DEBITO ELSE "
                          "COALESCE(V.CREDITO, 0) END AS VALOR FROM VALES V WHERE V.CODIGO = :CODIGO ORDER BY V.DATA "
                          "DESC, V.ID DESC");
}

SaldosFicha SaldosPeriodo(QSqlDatabase db, int codigo, const QDate& inicial, const QDate& final)
{
    // One pass over the account fills three sums, and rows after the last day enter none of them.
    // With 200 debited and 50 credited earlier, the opening balance is 150; 80 debited and 30
    // credited within the period then lead to 200 at its end.
    QSqlQuery q = ExecutarNomeado(
        db,
        QStringLiteral("SELECT "
                       "COALESCE(SUM(CASE WHEN V.DATA < :DATA_INICIAL THEN COALESCE(V.DEBITO, 0) - COALESCE(V.CREDITO, 0) "
                       "ELSE 0 END), 0) AS SALDO_INICIAL, "
                       "COALESCE(SUM(CASE WHEN V.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL THEN COALESCE(V.DEBITO, 0) "
                       "ELSE 0 END), 0) AS TOTAL_DEBITO, "
                       "COALESCE(SUM(CASE WHEN V.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL THEN COALESCE(V.CREDITO, 0) "
                       "ELSE 0 END), 0) AS TOTAL_CREDITO "
                       "FROM VALES V WHERE V.CODIGO = :CODIGO"),
        {{QStringLiteral("CODIGO"), codigo},
         {QStringLiteral("DATA_INICIAL"), inicial},
         {QStringLiteral("DATA_FINAL"), final}});
    SaldosFicha s;
    if (ProximaLinha(q)) {
        // Values are read by position, so this order must follow the SELECT list.
        s.saldoInicial = Dinheiro::DeVariant(q.value(0));
        s.debitos = Dinheiro::DeVariant(q.value(1));
        s.creditos = Dinheiro::DeVariant(q.value(2));
    }
    q.finish();
    return s;
}

QString SqlMovimentosPeriodo()
{
    // The ID settles the order of rows on the same date, which keeps a running balance repeatable.
    return QStringLiteral("SELECT V.ID, V.DATA, V.HISTORICO, COALESCE(V.DEBITO, 0) AS DEBITO, COALESCE(V.CREDITO, 0) AS "
                          "CREDITO FROM VALES V WHERE V.CODIGO = :CODIGO AND V.DATA BETWEEN :DATA_INICIAL AND "
                          ":DATA_FINAL ORDER BY V.DATA, V.ID");
}

bool LerValor(const QString& texto, Dinheiro& valor) { return LerValorSemPercentual(texto, valor); }

int Registrar(QSqlDatabase db, int codigo, const QDate& data, const QString& historico, const Dinheiro& valor,
              bool debito)
{
    // Checks the amount before the write begins and an ID is taken.
    ConferirLimiteValor(valor);
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        const int id = c.NovoId(QStringLiteral("VALES"));
        c.Rodar(QStringLiteral("INSERT INTO VALES (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (:ID, :CODIGO, "
                               ":DATA, :HISTORICO, :DEBITO, :CREDITO)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("CODIGO"), codigo},
                 {QStringLiteral("DATA"), data},
                 {QStringLiteral("HISTORICO"), historico.trimmed().left(40)},
                 {QStringLiteral("DEBITO"), debito ? valor.ParaVariant() : TextoNulo()},
                 {QStringLiteral("CREDITO"), debito ? TextoNulo() : valor.ParaVariant()}});
        return id;
    });
}

} // namespace Vales
