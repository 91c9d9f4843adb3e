/*
 * Reads and writes dates by handling the digits directly, day first for people and month first for
 * SQL. An invalid QDate is the only failure signal: the readers return it for bad input, and the
 * writers turn it into an empty string.
 */
#include "core/base/datas.h"

#include "core/base/relogio.h"

#include <QDateTime>
#include <QStringList>

namespace {

// A run of ASCII digits of 1..maximo characters; -1 otherwise.
int LerNumero(const QString& parte, int maximo)
{
    // The length limit also keeps the value far inside an int, as callers ask for at most four
    // digits.
    if (parte.isEmpty() || parte.size() > maximo)
        return -1;
    int valor = 0;
    for (const QChar c : parte) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return valor;
}

QString DoisDigitos(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

} // namespace

QDate LerData(const QString& texto)
{
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 3)
        return QDate();
    const int dia = LerNumero(partes.at(0), 2);
    const int mes = LerNumero(partes.at(1), 2);
    const QString& textoAno = partes.at(2);
    // Three digits would otherwise pass LerNumero as a full year: "024" would become the year 24.
    if (textoAno.size() == 3)
        return QDate();
    int ano = LerNumero(textoAno, 4);
    if (dia < 0 || mes < 0 || ano < 0)
        return QDate();
    if (textoAno.size() <= 2) {
        // Within 50 years of today: from (this year - 50) to (this year + 49).
        const int inicio = Relogio::Hoje().year() - 50;
        // With today in 2025, inicio is 1975 and its century 1900: 80 gives 1980 and stays, 30
        // gives 1930, below inicio, and becomes 2030.
        ano += inicio / 100 * 100;
        if (ano < inicio)
            ano += 100;
    }
    // Only a year written "0000" is still zero here.
    if (ano < 1)
        return QDate();
    return QDate(ano, mes, dia); // invalid when the day or month is out of range
}

QString FormatarData(const QDate& data, bool curto)
{
    if (!data.isValid())
        return QString();
    const QString ano = curto ? DoisDigitos(data.year() % 100)
                              : QString::number(data.year()).rightJustified(4, QLatin1Char('0'));
    return DoisDigitos(data.day()) + QLatin1Char('/') + DoisDigitos(data.month()) + QLatin1Char('/') + ano;
}

QDate DataDoValor(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return QDate();
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate();
    case QMetaType::QDateTime: return valor.toDateTime().date();
    // Ten characters cut off any time part: "2024-03-05T10:00" is read as "2024-03-05".
    default: return QDate::fromString(valor.toString().left(10), Qt::ISODate);
    }
}

// An invalid date gives no apostrophes either, so test the result before joining it into a
// statement.
QString DataSQLLiteral(const QDate& data)
{
    if (!data.isValid())
        return QString();
    return QLatin1Char('\'') + DoisDigitos(data.month()) + QLatin1Char('/') + DoisDigitos(data.day())
        + QLatin1Char('/') + DoisDigitos(data.year() % 100) + QLatin1Char('\'');
}
