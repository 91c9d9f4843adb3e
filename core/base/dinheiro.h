#pragma once
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <limits>
#include <type_traits>
#include <concepts>

// Money and quantities in fixed point: a 64-bit count of ten-thousandths
// (four decimals), the scale of the database's NUMERIC(18,4) columns. No
// arithmetic goes through double; every rounding is half away from zero.
// Results that leave the 64-bit range throw ErroSistema.
class Dinheiro
{
public:
    static constexpr int Casas = 4;
    static constexpr qint64 Escala = 10000;

    constexpr Dinheiro() = default;
    // Whole units: Dinheiro(25) is 25,0000.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    explicit Dinheiro(T unidades) : FValor(DeUnidades(static_cast<qint64>(unidades)))
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64))
            if (unidades > static_cast<T>(std::numeric_limits<qint64>::max()))
                FValor = DeUnidades(std::numeric_limits<qint64>::max()); // throws
    }
    // A double never turns into money unnoticed: use DeDouble.
    template <std::floating_point T>
    Dinheiro(T) = delete;

    // From the raw count of ten-thousandths.
    static constexpr Dinheiro DeBruto(qint64 decimilesimos)
    {
        Dinheiro d;
        d.FValor = decimilesimos;
        return d;
    }

    // Plain decimal text as the database and the program write it: optional
    // blanks around, optional sign, digits with an optional decimal point
    // ("-12.5", "+3", ".75", "10."); no thousands separators, no locale.
    // Digits past the fourth decimal are rounded. Answers false (leaving
    // saida untouched) for anything else or a value out of range.
    static bool Ler(QStringView texto, Dinheiro& saida);
    // The same; an invalid text gives zero and *ok = false.
    static Dinheiro DeTexto(QStringView texto, bool* ok = nullptr);

    // A value as Qt SQL hands it over: a text "123.4500" for NUMERIC read
    // with QSql::HighPrecision, an integer, or a double of a legacy float
    // column (see DeDouble). A null or empty value is zero and valid.
    static Dinheiro DeVariant(const QVariant& valor, bool* ok = nullptr);

    // Only for legacy float columns: the double is read as the decimal it
    // stands for (15 significant digits) and rounded to four decimals, half
    // away from zero. NaN, infinities and values out of range give zero and
    // *ok = false.
    static Dinheiro DeDouble(double valor, bool* ok = nullptr);

    constexpr qint64 Bruto() const { return FValor; }
    constexpr bool EhZero() const { return FValor == 0; }
    constexpr bool Negativo() const { return FValor < 0; }
    Dinheiro Abs() const;

    // Rounded to 'casas' decimals (0 to 4), half away from zero.
    Dinheiro Arredondar(int casas) const;

    // "123.4500": the text to bind to a NUMERIC parameter.
    QString ParaTexto() const;
    QVariant ParaVariant() const { return QVariant(ParaTexto()); }
    // Only for display and charts, never for further arithmetic.
    double ParaDouble() const { return static_cast<double>(FValor) / static_cast<double>(Escala); }

    // Brazilian Portuguese formatting with a mask in the usual picture
    // notation: '0' a digit always written, '#' a digit written when
    // significant, ',' anywhere in the integer part groups thousands with
    // '.', '.' the decimal sign (written ','). Text around the digits and
    // quoted text are copied. Up to three sections "positive;negative;zero".
    // Examples: "#,##0.00" 2500.75 -> "2.500,75"; "#,##0.###" 2.5 -> "2,5";
    // "000000" 42 -> "000042". An empty mask is "0.####".
    QString Formatar(QStringView mascara) const;
    QString FormatarMoeda() const;      // "#,##0.00"
    QString FormatarQuantidade() const; // "#,##0.###"

    Dinheiro operator-() const;
    Dinheiro& operator+=(const Dinheiro& outro);
    Dinheiro& operator-=(const Dinheiro& outro);
    Dinheiro& operator*=(const Dinheiro& outro);
    Dinheiro& operator*=(qint64 fator);
    Dinheiro& operator/=(const Dinheiro& divisor);
    Dinheiro& operator/=(qint64 divisor);
    template <std::floating_point T>
    Dinheiro& operator*=(T) = delete;
    template <std::floating_point T>
    Dinheiro& operator/=(T) = delete;

    friend Dinheiro operator+(Dinheiro a, const Dinheiro& b) { return a += b; }
    friend Dinheiro operator-(Dinheiro a, const Dinheiro& b) { return a -= b; }
    // Product rounded to four decimals.
    friend Dinheiro operator*(Dinheiro a, const Dinheiro& b) { return a *= b; }
    friend Dinheiro operator*(Dinheiro a, qint64 fator) { return a *= fator; }
    friend Dinheiro operator*(qint64 fator, Dinheiro a) { return a *= fator; }
    // Quotient rounded to four decimals; a zero divisor throws ErroSistema.
    friend Dinheiro operator/(Dinheiro a, const Dinheiro& b) { return a /= b; }
    friend Dinheiro operator/(Dinheiro a, qint64 divisor) { return a /= divisor; }
    template <std::floating_point T>
    friend Dinheiro operator*(Dinheiro, T) = delete;
    template <std::floating_point T>
    friend Dinheiro operator*(T, Dinheiro) = delete;
    template <std::floating_point T>
    friend Dinheiro operator/(Dinheiro, T) = delete;

    friend constexpr bool operator==(const Dinheiro&, const Dinheiro&) = default;
    friend constexpr std::strong_ordering operator<=>(const Dinheiro&, const Dinheiro&) = default;

private:
    // units * Escala; throws when out of range.
    static qint64 DeUnidades(qint64 unidades);

    qint64 FValor = 0;
};

Q_DECLARE_METATYPE(Dinheiro)
