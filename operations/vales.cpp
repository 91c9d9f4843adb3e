/*
 * Keeps the debits and credits of a professional in VALES, from finding the person to listing,
 * summing and adding entries. The two Sql functions return text for the caller to run:
 * SqlProfissionais also fills the parameters, while SqlRecentes leaves :CODIGO for the caller to
 * bind. A debit raises the balance and a credit lowers it.
 */
#include "operations/vales.h"

#include "core/banco.h"
#include "core/escrita.h"
#include "core/numeros.h"

namespace Vales {

// A blank search lists the first 300 by name. "ana" searches names alone, while "12" matches names
// containing 12 or the code 12.
QString SqlProfissionais(const QString& busca, QVariantMap& parametros)
{
    QString sql = QStringLiteral("SELECT FIRST 300 V.ID, V.CODIGO, V.NOME FROM VENDEDOR V WHERE 1 = 1 ");
    // Emptied first so that a map reused from an earlier search can't keep a parameter the new
    // text lacks.
    parametros.clear();
    const QString texto = busca.trimmed();
    if (!texto.isEmpty()) {
        sql += QStringLiteral("AND (V.NOME CONTAINING :BUSCA ");
        parametros.insert(QStringLiteral("BUSCA"), texto);
        bool numero = false;
        const int codigo = texto.toInt(&numero);
        if (numero) {
            sql += QStringLiteral("OR V.CODIGO = :CODIGO ");
            parametros.insert(QStringLiteral("CODIGO"), codigo);
        }
        sql += QStringLiteral(") ");
    }
    return sql + QStringLiteral("ORDER BY V.NOME, V.CODIGO");
}

// Debits of 100 and credits of 30 give 70. The inner COALESCE handles the null side of an entry,
// the outer one turns a sum over no rows into 0.
Dinheiro Saldo(QSqlDatabase db, int codigo)
{
    return Dinheiro::DeVariant(ValorNomeado(db,
                                            QStringLiteral("SELECT COALESCE(SUM(COALESCE(V.DEBITO, 0) - COALESCE(V.CREDITO, "
                                                           "0)), 0) AS SALDO FROM VALES V WHERE V.CODIGO = :CODIGO"),
                                            {{QStringLiteral("CODIGO"), codigo}}));
}

// Red for a positive balance, where debits exceed credits, green for a negative one and grey for
// exactly zero.
QColor CorSaldo(const Dinheiro& saldo)
{
    if (saldo > Dinheiro())
        return QColor(0xC1, 0x3B, 0x3B);
    if (saldo < Dinheiro())
        return QColor(0x28, 0x87, 0x60);
    return QColor(0x40, 0x40, 0x40);
}

// A non-zero DEBITO decides both type and value, so an entry with neither side filled shows as a
// credit of 0. ID breaks ties within a date, newest first.
QString SqlRecentes()
{
    return QStringLiteral("SELECT FIRST 100 V.ID, V.DATA, V.HISTORICO, CASE WHEN COALESCE(V.DEBITO, 0) <> 0 THEN "
                          "'DÉBITO' ELSE 'CRÉDITO' END AS TIPO, CASE WHEN COALESCE(V.DEBITO, 0) <> 0 THEN V.DEBITO ELSE "
                          "COALESCE(V.CREDITO, 0) END AS VALOR FROM VALES V WHERE V.CODIGO = :CODIGO ORDER BY V.DATA "
                          "DESC, V.ID DESC");
}

bool LerValor(const QString& texto, Dinheiro& valor) { return LerValorSemPercentual(texto, valor); }

int Registrar(QSqlDatabase db, int codigo, const QDate& data, const QString& historico, const Dinheiro& valor,
              bool debito)
{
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
