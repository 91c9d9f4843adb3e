/*
 * Reads typed amounts into Dinheiro. Each reader cleans the text by its own rule, and the rest
 * ends in Converter, mostly by way of LerSeparadoresDecimais, which settles the decimal sign. The
 * limit checks stand apart: no reader applies LimiteValor, so a caller has to check the value it
 * read.
 */
#include "core/base/numeros.h"

#include "core/base/erros.h"

namespace {

// Removes every "R$" without regard to letter case.
QString SemMoeda(QString texto)
{
    texto.remove(QStringLiteral("R$"), Qt::CaseInsensitive);
    return texto;
}

// Removes every blank (spaces, tabs, non-breaking spaces...).
QString SemBrancos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!c.isSpace())
            r.append(c);
    return r;
}

// A plain decimal text with "." as its only possible decimal sign.
bool Converter(const QString& texto, Dinheiro& valor)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c.isSpace())
            return false; // blanks inside a number are not accepted
    return Dinheiro::Ler(texto, valor);
}

} // namespace

bool LerSeparadoresDecimais(QString texto, Dinheiro& valor)
{
    const qsizetype virgula = texto.lastIndexOf(QLatin1Char(','));
    const qsizetype ponto = texto.lastIndexOf(QLatin1Char('.'));
    if (virgula >= 0 && ponto >= 0) {
        if (virgula > ponto)
            texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        else
            texto.remove(QLatin1Char(','));
    } else {
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // Repeated signs are caught here: "1,5.000,2" loses its point, becomes "1.5000.2" and fails.
    if (texto.count(QLatin1Char('.')) > 1)
        return false;
    return Converter(texto, valor);
}

bool LerValorDecimal(const QString& texto, Dinheiro& valor)
{
    QString t = SemMoeda(texto.trimmed());
    t.remove(QLatin1Char('%'));
    return LerSeparadoresDecimais(SemBrancos(t), valor);
}

bool LerValorSemPercentual(const QString& texto, Dinheiro& valor)
{
    return LerSeparadoresDecimais(SemBrancos(SemMoeda(texto.trimmed())), valor);
}

bool LerValorVazioZero(const QString& texto, Dinheiro& valor)
{
    const QString t = texto.trimmed();
    // Tested before the separator rule, because Converter refuses an empty text.
    if (t.isEmpty()) {
        valor = Dinheiro();
        return true;
    }
    return LerSeparadoresDecimais(t, valor);
}

bool LerNumeroSimples(const QString& texto, Dinheiro& valor) { return LerSeparadoresDecimais(texto.trimmed(), valor); }

bool LerValorSemMilhar(const QString& texto, Dinheiro& valor)
{
    QString t = SemMoeda(texto).trimmed();
    // The points must go before the comma becomes one; the other way round "1.500,25" would end as
    // "150025".
    t.remove(QLatin1Char('.'));
    if (t.count(QLatin1Char(',')) > 1)
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Converter(t, valor);
}

bool DentroDoLimite(const Dinheiro& valor) { return valor.Abs() <= LimiteValor; }

bool ProdutoDentroDoLimite(const Dinheiro& quantidade, const Dinheiro& valor)
{
    if (!DentroDoLimite(quantidade) || !DentroDoLimite(valor))
        return false;
    const Dinheiro q = quantidade.Abs();
    const Dinheiro v = valor.Abs();
    // q x v <= limite  <=>  v <= limite / q (q above zero); the quotient is
    // rounded, so the product is checked again once it cannot overflow.
    if (q.EhZero() || v.EhZero())
        return true;
    // Comparing with the quotient avoids a product that could overflow: for 2 x 600,000,000 the
    // quotient is about 500,000,000 and the answer is false without multiplying. The added raw
    // unit (0.0001) leaves room for the rounding, so a borderline value reaches the exact check
    // below.
    if (v > LimiteValor / q + Dinheiro::DeBruto(1))
        return false;
    return q * v <= LimiteValor;
}

QString MensagemLimiteValor() { return QStringLiteral("Valor acima do limite permitido (999.999.999,99)."); }

void ConferirLimiteValor(const Dinheiro& valor)
{
    if (!DentroDoLimite(valor))
        throw ErroSistema(MensagemLimiteValor());
}

bool LerValorContaCorrente(const QString& texto, Dinheiro& valor)
{
    const QString t = texto.trimmed();
    // With both signs present the point counts as thousands whatever their order, unlike in
    // LerSeparadoresDecimais.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
        return LerValorSemMilhar(t, valor);
    return LerSeparadoresDecimais(t, valor);
}
