/*
 * Does fixed-point arithmetic, parsing and picture formatting on a 64-bit count of
 * ten-thousandths. Arithmetic widens to 128 bits, rounds through DividirArredondado where digits
 * are lost, and returns through Estreitar, which throws when the result does not fit. Text and
 * doubles end up in Ler, which reports failure by its result instead of throwing. Formatar cuts
 * the mask with Secoes, parses the chosen section with Analisar and writes the digits with
 * Escrever.
 */
#include "core/base/dinheiro.h"
#include "core/base/erros.h"

#include <cmath>
#include <limits>

namespace {

__extension__ typedef __int128 Largo; // wide enough for every product of two values

constexpr qint64 Maximo = std::numeric_limits<qint64>::max();

[[noreturn]] void ForaDoLimite()
{
    throw ErroSistema(QStringLiteral("Valor fora do limite permitido."));
}

// The range is symmetric: the lowest qint64 is refused too, so a value that passed here can be
// negated without overflow. DeBruto does not pass through this check.
qint64 Estreitar(Largo v)
{
    if (v > Maximo || v < -static_cast<Largo>(Maximo))
        ForaDoLimite();
    return static_cast<qint64>(v);
}

// n / d rounded half away from zero; d > 0.
Largo DividirArredondado(Largo n, Largo d)
{
    // Division truncates toward zero and the remainder takes the sign of n. For -25 / 10, q is -2
    // and r is -5; twice 5 reaches 10, so q moves away from zero to -3.
    Largo q = n / d;
    const Largo r = n % d;
    const Largo resto = r < 0 ? -r : r;
    if (2 * resto >= d)
        q += n < 0 ? -1 : 1;
    return q;
}

constexpr qint64 Potencia10(int e)
{
    qint64 p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

// One section of a picture mask, taken apart.
struct Secao
{
    QString prefixo;
    QString sufixo;
    bool temDigitos = false;
    bool agrupar = false;
    // Counts the '0' markers before the point; '#' there adds nothing, so "#,##0" gives 1.
    int minimoInteiro = 0;
    // Position of the last '0' after the point, while maximoDecimais is that of the last marker of
    // either kind: "0.0#" gives 1 and 2.
    int minimoDecimais = 0;
    int maximoDecimais = 0;
};

// Splits a mask on ';' outside quoted text.
QList<QStringView> Secoes(QStringView mascara)
{
    QList<QStringView> partes;
    qsizetype inicio = 0;
    QChar aspa;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        // Only the character that opened the quote closes it, so an apostrophe inside double
        // quotes is plain text.
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'\'' || c == u'"') {
            aspa = c;
        } else if (c == u';') {
            partes << mascara.mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    // The last piece is added even when empty, so the list has at least one entry and Formatar can
    // take at(0) unchecked. The pieces are views into the mask, which must outlive them.
    partes << mascara.mid(inicio);
    return partes;
}

Secao Analisar(QStringView mascara)
{
    Secao s;
    bool depoisDoPonto = false;
    bool terminouDigitos = false;
    int posicaoDecimal = 0;
    QChar aspa;
    for (const QChar c : mascara) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            else
                (s.temDigitos ? s.sufixo : s.prefixo) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspa = c;
            // Quoted text after the digits ends the number: in "0'x'0" the second 0 is copied as
            // text.
            if (s.temDigitos)
                terminouDigitos = true;
            continue;
        }
        const bool marcador = c == u'0' || c == u'#';
        if (marcador && !terminouDigitos) {
            s.temDigitos = true;
            if (depoisDoPonto) {
                ++posicaoDecimal;
                s.maximoDecimais = posicaoDecimal;
                // A later '0' makes the '#' places before it compulsory: "0.#0" writes two
                // decimals at least.
                if (c == u'0')
                    s.minimoDecimais = posicaoDecimal;
            } else if (c == u'0') {
                ++s.minimoInteiro;
            }
            continue;
        }
        if (c == u'.' && !terminouDigitos && !depoisDoPonto) {
            depoisDoPonto = true;
            continue;
        }
        if (c == u',' && !terminouDigitos && !depoisDoPonto) {
            s.agrupar = true;
            continue;
        }
        // Any other character is text: before the digits or after them.
        if (s.temDigitos) {
            terminouDigitos = true;
            s.sufixo += c;
        } else {
            s.prefixo += c;
        }
    }
    return s;
}

// Writes |bruto| (ten-thousandths) with a parsed section; no sign.
QString Escrever(qint64 brutoAbs, const Secao& s)
{
    // A section without markers shows only its text, whatever the value.
    if (!s.temDigitos)
        return s.prefixo + s.sufixo;
    const int casas = qMin(s.maximoDecimais, Dinheiro::Casas);
    const qint64 passo = Potencia10(Dinheiro::Casas - casas);
    // For 12.3456 and two decimals, passo is 100: 123456 becomes 1235 * 100 = 123500, that is 12
    // and 3500. The wide type leaves room for rounding up near the limit.
    const Largo arredondado = DividirArredondado(brutoAbs, passo) * passo;
    const Largo inteiro = arredondado / Dinheiro::Escala;
    const qint64 fracao = static_cast<qint64>(arredondado % Dinheiro::Escala);

    QString digitosInteiros;
    // A zero integer part yields no digits of its own; the padding below supplies them. "#.00"
    // therefore writes 0.5 as ",50".
    if (inteiro > 0) {
        for (Largo v = inteiro; v > 0; v /= 10)
            digitosInteiros.prepend(QChar(u'0' + static_cast<int>(v % 10)));
    }
    while (digitosInteiros.size() < s.minimoInteiro)
        digitosInteiros.prepend(u'0');
    if (s.agrupar && digitosInteiros.size() > 3) {
        // Works from the right, so insertions do not shift the positions still to come: "1234567"
        // becomes "1234.567", then "1.234.567".
        for (qsizetype i = digitosInteiros.size() - 3; i > 0; i -= 3)
            digitosInteiros.insert(i, u'.');
    }

    // Padding keeps the leading zeros of the fraction: 500 is "0500", not "5000".
    QString decimais = QString::number(fracao).rightJustified(Dinheiro::Casas, u'0');
    if (s.maximoDecimais > Dinheiro::Casas)
        decimais += QString(s.maximoDecimais - Dinheiro::Casas, u'0');
    decimais.truncate(s.maximoDecimais);
    // Under "0.###", 2.5 starts as "5000", is cut to "500" and ends as "5". If nothing remains,
    // the comma is left out as well.
    while (decimais.size() > s.minimoDecimais && decimais.endsWith(u'0'))
        decimais.chop(1);

    QString texto = s.prefixo + digitosInteiros;
    if (!decimais.isEmpty())
        texto += u',' + decimais;
    return texto + s.sufixo;
}

// Whether the value shows as zero under the section (after rounding).
bool ArredondaAZero(qint64 brutoAbs, const Secao& s)
{
    // Must round exactly as Escrever does, or the sign would disagree with the digits: -0.004 with
    // two decimals shows "0,00".
    const int casas = qMin(s.maximoDecimais, Dinheiro::Casas);
    return DividirArredondado(brutoAbs, Potencia10(Dinheiro::Casas - casas)) == 0;
}

} // namespace

qint64 Dinheiro::DeUnidades(qint64 unidades) { return Estreitar(static_cast<Largo>(unidades) * Escala); }

bool Dinheiro::Ler(QStringView texto, Dinheiro& saida)
{
    texto = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    Largo inteiro = 0;
    Largo fracao = 0;
    int casasLidas = 0;
    bool arredondarAcima = false;
    bool algumDigito = false;
    bool ponto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.') {
            if (ponto)
                return false;
            ponto = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        const int d = c.unicode() - u'0';
        algumDigito = true;
        if (!ponto) {
            inteiro = inteiro * 10 + d;
            // Stops a long run of digits before it can overflow even the wide type. The + 1 makes
            // this a coarse limit; the test on bruto decides exactly.
            if (inteiro > Maximo / Escala + 1)
                return false;
        } else if (casasLidas < Casas) {
            fracao = fracao * 10 + d;
            ++casasLidas;
        } else if (casasLidas == Casas) {
            arredondarAcima = d >= 5; // half away from zero: only this digit decides
            ++casasLidas;
        }
    }
    // Refuses an empty text, a lone sign and a lone point.
    if (!algumDigito)
        return false;
    // Scales a short fraction up to four places: ".75" is 75 * 100 = 7500. The rounding unit may
    // carry into the integer part: "0.99995" is 9999 + 1 = 10000. The sign comes last, so halves
    // round away from zero on both sides.
    Largo bruto = inteiro * Escala + fracao * Potencia10(Casas - qMin(casasLidas, Casas)) + (arredondarAcima ? 1 : 0);
    if (bruto > Maximo)
        return false;
    saida = DeBruto(static_cast<qint64>(negativo ? -bruto : bruto));
    return true;
}

Dinheiro Dinheiro::DeTexto(QStringView texto, bool* ok)
{
    Dinheiro d;
    const bool lido = Ler(texto, d);
    if (ok)
        *ok = lido;
    return d;
}

Dinheiro Dinheiro::DeDouble(double valor, bool* ok)
{
    if (ok)
        *ok = false;
    // The bound lies just under the largest whole part that fits, about 9.22e14.
    if (!std::isfinite(valor) || std::fabs(valor) >= 9.0e14)
        return Dinheiro();
    // Such values round to zero at four decimals anyway, and returning here keeps log10 away from
    // zero.
    if (std::fabs(valor) < 1e-6) {
        if (ok)
            *ok = true;
        return Dinheiro();
    }
    // The decimal the double stands for: 15 significant digits, no exponent.
    const int expoente = static_cast<int>(std::floor(std::log10(std::fabs(valor)))) + 1;
    // For 1.00005, expoente is 1 and decimais 14, giving "1.00005000000000". The binary error is
    // gone before Ler sees the fifth decimal, so the result is 1.0001.
    const int decimais = qBound(0, 15 - expoente, 20);
    return DeTexto(QString::number(valor, 'f', decimais), ok);
}

Dinheiro Dinheiro::DeVariant(const QVariant& valor, bool* ok)
{
    if (ok)
        *ok = true;
    if (!valor.isValid() || valor.isNull())
        return Dinheiro();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        const qint64 v = valor.toLongLong();
        // Checked before constructing, because Dinheiro(v) would throw where this method reports
        // through ok.
        if (v > Maximo / Escala || v < -(Maximo / Escala)) {
            if (ok)
                *ok = false;
            return Dinheiro();
        }
        return Dinheiro(v);
    }
    // Handled apart from the signed types because its upper half does not fit in a qint64.
    case QMetaType::ULongLong: {
        const quint64 v = valor.toULongLong();
        if (v > static_cast<quint64>(Maximo / Escala)) {
            if (ok)
                *ok = false;
            return Dinheiro();
        }
        return Dinheiro(static_cast<qint64>(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return DeDouble(valor.toDouble(), ok);
    default:
        break;
    }
    if (valor.typeId() == qMetaTypeId<Dinheiro>())
        return valor.value<Dinheiro>();
    const QString texto = valor.toString();
    // Blank text counts as zero with ok still true, although Ler would refuse it.
    if (texto.trimmed().isEmpty())
        return Dinheiro();
    return DeTexto(texto, ok);
}

Dinheiro Dinheiro::Abs() const { return FValor < 0 ? -*this : *this; }

Dinheiro Dinheiro::Arredondar(int casas) const
{
    if (casas >= Casas)
        return *this;
    // A negative casas acts as 0. For 2.345 and two decimals, 23450 / 100 rounds to 235, and times
    // 100 is 23500, or 2.35.
    const qint64 passo = Potencia10(Casas - qMax(casas, 0));
    return DeBruto(Estreitar(DividirArredondado(FValor, passo) * passo));
}

QString Dinheiro::ParaTexto() const
{
    const Largo v = FValor;
    const Largo absoluto = v < 0 ? -v : v;
    QString texto = QString::number(static_cast<qint64>(absoluto / Escala)) + u'.'
        + QString::number(static_cast<qint64>(absoluto % Escala)).rightJustified(Casas, u'0');
    // The sign is written separately because the integer part of -0.5 is 0 and could not carry it.
    if (FValor < 0)
        texto.prepend(u'-');
    return texto;
}

QString Dinheiro::Formatar(QStringView mascara) const
{
    if (mascara.trimmed().isEmpty())
        return Formatar(u"0.####");
    const QList<QStringView> partes = Secoes(mascara);
    const qint64 absoluto = FValor < 0 ? -FValor : FValor;
    const Secao positiva = Analisar(partes.at(0));
    // Chosen by the exact value: 0.001 does not use the zero section even if it shows as zero. An
    // empty section falls back to the positive one.
    if (FValor == 0 && partes.size() >= 3 && !partes.at(2).isEmpty())
        return Escrever(0, Analisar(partes.at(2)));
    // No sign is added here, so the section must show it itself: "0.00;(0.00)" writes -5 as
    // "(5,00)".
    if (FValor < 0 && partes.size() >= 2 && !partes.at(1).isEmpty())
        return Escrever(absoluto, Analisar(partes.at(1)));
    QString texto = Escrever(absoluto, positiva);
    // A value that shows as zero carries no sign.
    if (FValor < 0 && positiva.temDigitos && !ArredondaAZero(absoluto, positiva))
        texto.prepend(u'-');
    return texto;
}

QString Dinheiro::FormatarMoeda() const { return Formatar(u"#,##0.00"); }
QString Dinheiro::FormatarQuantidade() const { return Formatar(u"#,##0.###"); }

Dinheiro Dinheiro::operator-() const { return DeBruto(Estreitar(-static_cast<Largo>(FValor))); }

Dinheiro& Dinheiro::operator+=(const Dinheiro& outro)
{
    FValor = Estreitar(static_cast<Largo>(FValor) + outro.FValor);
    return *this;
}

Dinheiro& Dinheiro::operator-=(const Dinheiro& outro)
{
    FValor = Estreitar(static_cast<Largo>(FValor) - outro.FValor);
    return *this;
}

Dinheiro& Dinheiro::operator*=(const Dinheiro& outro)
{
    // The raw product carries the scale twice, so one is divided out: 1.5 * 2.25 is 15000 * 22500
    // / 10000 = 33750, or 3.375.
    FValor = Estreitar(DividirArredondado(static_cast<Largo>(FValor) * outro.FValor, Escala));
    return *this;
}

Dinheiro& Dinheiro::operator*=(qint64 fator)
{
    // A plain integer carries no scale, so the product is exact and needs no rounding.
    FValor = Estreitar(static_cast<Largo>(FValor) * fator);
    return *this;
}

Dinheiro& Dinheiro::operator/=(const Dinheiro& divisor)
{
    if (divisor.FValor == 0)
        throw ErroSistema(QStringLiteral("Divisão por zero."));
    // Scaling first keeps four decimals in the quotient: 10 / 3 is 100000 * 10000 / 30000, rounded
    // to 33333, or 3.3333.
    Largo n = static_cast<Largo>(FValor) * Escala;
    Largo d = divisor.FValor;
    // DividirArredondado needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    FValor = Estreitar(DividirArredondado(n, d));
    return *this;
}

Dinheiro& Dinheiro::operator/=(qint64 divisor)
{
    if (divisor == 0)
        throw ErroSistema(QStringLiteral("Divisão por zero."));
    // The divisor has no scale, so the numerator gets none: 1 / 3 is 10000 / 3 = 3333, or 0.3333.
    Largo n = FValor;
    Largo d = divisor;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    FValor = Estreitar(DividirArredondado(n, d));
    return *this;
}
