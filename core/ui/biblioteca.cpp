/*
 * Converts colours between Windows integers, texts and QColor, checks and formats dates and
 * numbers in Brazilian style, and rounds and centres widgets. A number mask passes from
 * DividirSecoes through LerSecao to FormatarSecao, which works on decimal digit text rather than
 * on the double. Rounding hangs a helper object on the widget as its child: TArredondadorControle
 * for a mask with a border, MascaraJanela for a mask alone. Both filter the widget's events and
 * rebuild the mask with RegiaoArredondada on a resize, and the first replaces the second when it
 * takes over a control.
 */
#include "core/ui/biblioteca.h"

#include "core/base/datas.h"
#include "core/base/erros.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cmath>
#include <limits>

// ---------------------------------------------------------------- colours

namespace {

// Default RGB values of the Windows system colours, by index
// (as 0x00BBGGRR).
constexpr int RGBCor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The position is the index that CorParaRGB takes from the low byte of a system colour, so entries
// must not be reordered or removed; slot 25 keeps 26 to 30 in place.
const int CoresSistemaRGB[] = {
    RGBCor(200, 200, 200), // 0 scroll bar
    RGBCor(0, 0, 0),       // 1 desktop background
    RGBCor(153, 180, 209), // 2 active caption
    RGBCor(191, 205, 219), // 3 inactive caption
    RGBCor(240, 240, 240), // 4 menu
    RGBCor(255, 255, 255), // 5 window
    RGBCor(100, 100, 100), // 6 window frame
    RGBCor(0, 0, 0),       // 7 menu text
    RGBCor(0, 0, 0),       // 8 window text
    RGBCor(0, 0, 0),       // 9 caption text
    RGBCor(180, 180, 180), // 10 active border
    RGBCor(244, 247, 252), // 11 inactive border
    RGBCor(171, 171, 171), // 12 application workspace
    RGBCor(0, 120, 215),   // 13 highlight
    RGBCor(255, 255, 255), // 14 highlight text
    RGBCor(240, 240, 240), // 15 button face
    RGBCor(160, 160, 160), // 16 button shadow
    RGBCor(109, 109, 109), // 17 grey text
    RGBCor(0, 0, 0),       // 18 button text
    RGBCor(0, 0, 0),       // 19 inactive caption text
    RGBCor(255, 255, 255), // 20 button highlight
    RGBCor(105, 105, 105), // 21 3D dark shadow
    RGBCor(227, 227, 227), // 22 3D light
    RGBCor(0, 0, 0),       // 23 tooltip text
    RGBCor(255, 255, 225), // 24 tooltip background
    RGBCor(0, 0, 0),       // 25 (unused)
    RGBCor(0, 102, 204),   // 26 hot-track
    RGBCor(185, 209, 234), // 27 active caption gradient
    RGBCor(215, 228, 242), // 28 inactive caption gradient
    RGBCor(51, 153, 255),  // 29 menu highlight
    RGBCor(240, 240, 240), // 30 menu bar
};

// System entries keep their negative index form in the table, so a colour read by name stays a
// system colour until CorParaRGB resolves it.
struct NomeCor {
    const char* nome;
    int cor;
};

// The colour names the program's colour texts may use.
const NomeCor NomesCores[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080},      {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},       {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},        {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},      {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},      {"clMedGray", 0xA4A0A0},
    {"clScrollBar", CorSistema(0)},
    {"clBackground", CorSistema(1)},
    {"clActiveCaption", CorSistema(2)},
    {"clInactiveCaption", CorSistema(3)},
    {"clMenu", CorSistema(4)},
    {"clWindow", CorSistema(5)},
    {"clWindowFrame", CorSistema(6)},
    {"clMenuText", CorSistema(7)},
    {"clWindowText", CorSistema(8)},
    {"clCaptionText", CorSistema(9)},
    {"clActiveBorder", CorSistema(10)},
    {"clInactiveBorder", CorSistema(11)},
    {"clAppWorkSpace", CorSistema(12)},
    {"clHighlight", CorSistema(13)},
    {"clHighlightText", CorSistema(14)},
    {"clBtnFace", CorSistema(15)},
    {"clBtnShadow", CorSistema(16)},
    {"clGrayText", CorSistema(17)},
    {"clBtnText", CorSistema(18)},
    {"clInactiveCaptionText", CorSistema(19)},
    {"clBtnHighlight", CorSistema(20)},
    {"cl3DDkShadow", CorSistema(21)},
    {"cl3DLight", CorSistema(22)},
    {"clInfoText", CorSistema(23)},
    {"clInfoBk", CorSistema(24)},
    {"clHotLight", CorSistema(26)},
    {"clGradientActiveCaption", CorSistema(27)},
    {"clGradientInactiveCaption", CorSistema(28)},
    {"clMenuHighlight", CorSistema(29)},
    {"clMenuBar", CorSistema(30)},
    {"clNone", CorNenhuma},
    {"clDefault", 0x20000000},
};

// Does not return, so callers use it as a guard and go straight on to the conversion. They pass
// the whole text, which makes the message quote more than the digits that failed.
[[noreturn]] void ErroInteiro(const QString& texto)
{
    throw ErroSistema(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
}

bool SoHexadecimal(const QString& texto)
{
    // Empty must fail here: the callers convert with toUInt without asking whether it worked, and
    // a bare "$" would otherwise turn into 0, which is black.
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        const bool digito = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digito)
            return false;
    }
    return true;
}

// "RRGGBB" as a colour (red in the low byte); raises on a bad digit.
int LerRRGGBB(const QString& digitos, const QString& original)
{
    if (!SoHexadecimal(digitos))
        ErroInteiro(original);
    // Red and blue trade places and green stays: "FF8000" is read as 0xFF8000 and returned as
    // 0x0080FF, with red 255 in the low byte.
    const uint v = digitos.toUInt(nullptr, 16);
    return static_cast<int>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// A whole number as the class library reads it: decimal with an optional
// sign, or hexadecimal after "$" or "0x" (up to 8 digits, wrapping into the
// negative range).
bool LerInteiro(const QString& texto, int& valor)
{
    QString t = texto;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.at(0) == QLatin1Char('-');
        t = t.mid(1);
    }
    QString hex;
    if (t.startsWith(QLatin1Char('$')))
        hex = t.mid(1);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        hex = t.mid(2);
    if (!hex.isNull()) {
        if (!SoHexadecimal(hex) || hex.size() > 8)
            return false;
        const uint v = hex.toUInt(nullptr, 16);
        // Negating in unsigned arithmetic wraps instead of overflowing: "-$1" becomes 0xFFFFFFFF,
        // which is -1 as an int, the same value "$FFFFFFFF" gives.
        valor = static_cast<int>(negativo ? 0u - v : v);
        return true;
    }
    if (t.isEmpty())
        return false;
    // toLongLong accepts surrounding blanks and a sign of its own, so this loop is what rejects
    // texts such as "--5" or "+ 5" once the first sign has been removed.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        return false;
    // The sign goes on before the range test, so "-2147483648" is accepted while "2147483648" is
    // not.
    const qlonglong com = negativo ? -v : v;
    if (com < std::numeric_limits<int>::min() || com > std::numeric_limits<int>::max())
        return false;
    valor = static_cast<int>(com);
    return true;
}

// Rounds n / 100 to the nearest integer, halves to the even neighbour.
int DividirPor100(int n)
{
    // Works on the magnitude so that both signs round alike: 250 gives 2, 350 gives 4 and -350
    // gives -4.
    const bool negativo = n < 0;
    const int a = negativo ? -n : n;
    int q = a / 100;
    const int r = a % 100;
    if (r > 50 || (r == 50 && (q % 2) != 0))
        ++q;
    return negativo ? -q : q;
}

} // namespace

int CorParaRGB(int cor)
{
    // The high bit makes a system colour negative as an int. CorSistema(15) is 0xFF00000F, so
    // index 15 is looked up and gives 0xF0F0F0; an index past the table gives black.
    if (cor < 0) {
        const int indice = cor & 0xFF;
        constexpr int total = static_cast<int>(sizeof(CoresSistemaRGB) / sizeof(CoresSistemaRGB[0]));
        return indice < total ? CoresSistemaRGB[indice] : 0;
    }
    return cor;
}

QColor CorParaQColor(int cor)
{
    // This test has to come first: CorParaRGB returns CorNenhuma unchanged, and its low 24 bits
    // are all ones, so it would come out as white.
    if (cor == CorNenhuma)
        return QColor();
    const int rgb = CorParaRGB(cor);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int QColorParaCor(const QColor& cor)
{
    if (!cor.isValid())
        return CorNenhuma;
    // Alpha is dropped, since the integer layout has no place for it.
    return RGBCor(cor.red(), cor.green(), cor.blue());
}

int ClarearCor(int cor, int percentual)
{
    const int rgb = CorParaRGB(cor);
    int resultado = 0;
    // Visits red, green and blue at shifts 0, 8 and 16. A channel of 100 lightened by 30 adds 155
    // * 30 / 100 = 46.5, rounded to the even 46, and becomes 146. The 0xFF mask keeps a result
    // outside 0 to 255 from spilling into the next channel.
    for (int deslocamento = 0; deslocamento <= 16; deslocamento += 8) {
        const int c = (rgb >> deslocamento) & 0xFF;
        const int novo = (c + DividirPor100((255 - c) * percentual)) & 0xFF;
        resultado |= novo << deslocamento;
    }
    return resultado;
}

int EscurecerCor(int cor, int percentual)
{
    const int rgb = CorParaRGB(cor);
    int resultado = 0;
    for (int deslocamento = 0; deslocamento <= 16; deslocamento += 8) {
        const int c = (rgb >> deslocamento) & 0xFF;
        // Rounds the product once instead of subtracting a rounded part. A channel of 50 darkened
        // by 25 is 3750 / 100 = 37.5, which goes to the even 38.
        const int novo = DividirPor100((100 - percentual) * c) & 0xFF;
        resultado |= novo << deslocamento;
    }
    return resultado;
}

int TextoParaCor(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return CorNenhuma;
    // Only the full seven-character form is taken here. A shorter one such as "#FFF" falls through
    // the later tests and ends as CorNenhuma without raising.
    if (t.size() == 7 && t.startsWith(QLatin1Char('#')))
        return LerRRGGBB(t.mid(1), t);
    // Digits after "$" are already in blue, green, red order, so no swap is made: "$0000FF" is
    // red, while "#0000FF" is blue.
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digitos = t.mid(1);
        if (!SoHexadecimal(digitos))
            ErroInteiro(t);
        // Only the low 24 bits count; leading digits beyond them are dropped.
        const uint v = digitos.right(6).toUInt(nullptr, 16);
        return static_cast<int>(v & 0xFFFFFF);
    }
    for (const NomeCor& n : NomesCores)
        if (t.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return n.cor;
    // Numbers are tried before bare RRGGBB, so "123456" is the decimal number 123456 and only a
    // text such as "12AB34" reaches the six-digit case. Negative numbers pass too: "-16777201" is
    // the system colour of index 15.
    int valor = 0;
    if (LerInteiro(t, valor))
        return valor;
    // Any six-character text left at this point must be hexadecimal, so an unknown six-letter word
    // raises, while unknown words of other lengths give CorNenhuma.
    if (t.size() == 6)
        return LerRRGGBB(t, t);
    return CorNenhuma;
}

// ---------------------------------------------------------------- rights

QString TemDireito(int valor, int bit)
{
    // Accepts one bit at a time: with valor 5, bit 4 gives "S" and bit 2 gives "N", while a
    // combined argument such as 5 gives "N" whatever the value.
    switch (bit) {
    case 1: case 2: case 4: case 8: case 16: case 32: case 64: case 128:
        return (valor & bit) ? QStringLiteral("S") : QStringLiteral("N");
    default:
        return QStringLiteral("N");
    }
}

// ---------------------------------------------------------------- dates and numbers

QString DataParaSQL(const QString& texto)
{
    // LerData reports a bad text through an invalid QDate, which has to be caught before the
    // literal is built.
    const QDate data = LerData(texto);
    if (!data.isValid())
        throw ErroSistema(QStringLiteral("'%1' não é uma data válida.").arg(texto));
    return DataSQLLiteral(data);
}

QString DataValida(const QString& texto)
{
    return LerData(texto).isValid() ? QStringLiteral("S") : QStringLiteral("N");
}

namespace {

// A floating number with the decimal comma: blanks, sign, digits with at
// most one comma (at least one digit), optional exponent.
bool EhNumeroBR(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    const int n = t.size();
    auto digito = [&](int k) { return k < n && t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9'); };
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    // Counts digits on both sides of the comma together, so ",5" and "5," pass but a lone ","
    // fails.
    int digitos = 0;
    while (digito(i)) { ++i; ++digitos; }
    if (i < n && t.at(i) == QLatin1Char(',')) {
        ++i;
        while (digito(i)) { ++i; ++digitos; }
    }
    if (digitos == 0)
        return false;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        int exp = 0;
        while (digito(i)) { ++i; ++exp; }
        // An exponent mark needs one to four digits after its optional sign, so "1E+" and
        // "1E12345" are refused.
        if (exp == 0 || exp > 4)
            return false;
    }
    // Whatever stopped the scan early makes the text invalid. In "1.234,5" it stops at the point,
    // so thousands separators are not accepted.
    return i == n;
}

} // namespace

QString NumeroValido(const QString& texto)
{
    return EhNumeroBR(texto) ? QStringLiteral("S") : QStringLiteral("N");
}

// ---------------------------------------------------------------- number masks

namespace {

// What LerSecao learns from one section of a mask and FormatarSecao applies. temMarcador turns
// true at the first "0" or "#" and decides whether literal text goes to the prefix or the suffix.
struct Secao {
    QString prefixo;     // literal text before the number
    QString sufixo;      // literal text after the number
    int minimoInteiros = 0;
    int minimoDecimais = 0;
    int maximoDecimais = 0;
    bool milhar = false;
    bool cientifico = false;
    bool sinalExpoente = false; // "E+": sign always shown
    int digitosExpoente = 0;
    bool temMarcador = false;
};

QStringList DividirSecoes(const QString& mascara)
{
    QStringList secoes;
    QString atual;
    QChar aspas;
    for (const QChar c : mascara) {
        // Inside quotes a ";" is plain text, and only the same kind of quote closes the run. The
        // quotes are kept because LerSecao still needs them to recognise the literal.
        if (!aspas.isNull()) {
            atual += c;
            if (c == aspas)
                aspas = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = c;
            atual += c;
        } else if (c == QLatin1Char(';')) {
            secoes << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last section has no ";" after it. Adding it unconditionally also means the list has at
    // least one entry, which FormatarMascara relies on when it reads the first.
    secoes << atual;
    return secoes;
}

// Scans the section once, counting placeholders on each side of the point and gathering other
// characters as literals. "#,##0.00" gives thousands grouping, at least 1 integer digit and
// exactly 2 decimals.
Secao LerSecao(const QString& texto)
{
    Secao s;
    bool ponto = false;
    int inteiros = 0;       // placeholders before the point
    int primeiroZero = -1;  // index among them of the first '0'
    int decimais = 0;
    int ultimoZeroDecimal = 0;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote that is never closed takes the rest of the section as its literal and ends
            // the scan.
            const int fim = texto.indexOf(c, i + 1);
            const QString literal = texto.mid(i + 1, fim < 0 ? -1 : fim - i - 1);
            (s.temMarcador ? s.sufixo : s.prefixo) += literal;
            if (fim < 0)
                break;
            i = fim;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && s.temMarcador && i + 1 < texto.size()
                   && (texto.at(i + 1) == QLatin1Char('+') || texto.at(i + 1) == QLatin1Char('-'))) {
            s.cientifico = true;
            s.sinalExpoente = texto.at(i + 1) == QLatin1Char('+');
            // Skips the "E" and its sign and counts the zeros as the least number of exponent
            // digits. The step back afterwards makes up for the loop's own increment, so the next
            // character is not lost.
            i += 2;
            while (i < texto.size() && texto.at(i) == QLatin1Char('0')) {
                ++s.digitosExpoente;
                ++i;
            }
            --i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            s.temMarcador = true;
            if (ponto) {
                ++decimais;
                if (c == QLatin1Char('0'))
                    ultimoZeroDecimal = decimais;
            } else {
                if (c == QLatin1Char('0') && primeiroZero < 0)
                    primeiroZero = inteiros;
                ++inteiros;
            }
        } else if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
        } else if (c == QLatin1Char(',') && !ponto) {
            s.milhar = true;
        } else {
            (s.temMarcador ? s.sufixo : s.prefixo) += c;
        }
    }
    // Placeholders from the first "0" onwards are compulsory, even when they are "#". "#,##0" has
    // four with the zero at index 3, giving a minimum of 1; "0#" gives 2. Decimals work the other
    // way, up to the last "0".
    s.minimoInteiros = primeiroZero < 0 ? 0 : inteiros - primeiroZero;
    s.minimoDecimais = ultimoZeroDecimal;
    s.maximoDecimais = decimais;
    return s;
}

// The absolute value as its 15 significant decimal digits and the decimal
// exponent of the first one.
void DigitosDecimais(double valor, QString& digitos, int& expoente)
{
    // Fifteen digits hide the binary tail of a double: 1.005 is stored slightly below that value
    // but becomes "100500000000000", so two decimals round it to 1,01.
    const QString e = QString::number(std::fabs(valor), 'e', 14); // d.dddddddddddddde+XX
    const int posE = e.indexOf(QLatin1Char('e'));
    digitos = e.left(posE);
    digitos.remove(QLatin1Char('.'));
    expoente = e.mid(posE + 1).toInt();
    if (valor == 0.0) {
        digitos = QStringLiteral("0");
        expoente = 0;
    }
}

// Keeps the first `quantos` digits, rounding half away from zero; may add a
// leading "1" (and raise the exponent) on carry.
void Arredondar(QString& digitos, int& expoente, int quantos)
{
    // A negative count means the first digit lies more than one place beyond the last one kept, as
    // with 0.001 and no decimals, so the value rounds to zero.
    if (quantos < 0) {
        digitos = QStringLiteral("0");
        expoente = 0;
        return;
    }
    if (quantos >= digitos.size())
        return;
    const bool sobe = digitos.at(quantos) >= QLatin1Char('5');
    digitos.truncate(quantos);
    if (sobe) {
        int i = digitos.size() - 1;
        // Carries through trailing nines: "995" kept to two digits becomes "00", gets a leading
        // "1" and ends as "100" with the exponent raised. With none kept, 0.7 carries into an
        // empty text and becomes "1".
        while (i >= 0 && digitos.at(i) == QLatin1Char('9')) {
            digitos[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
        } else {
            digitos.prepend(QLatin1Char('1'));
            ++expoente;
        }
    }
    // Reached when no digit was to be kept and the first one did not round up; a single "0" stands
    // for the result.
    if (digitos.isEmpty()) {
        digitos = QStringLiteral("0");
        expoente = 0;
    }
}

bool SoZeros(const QString& digitos)
{
    for (const QChar c : digitos)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString AgruparMilhares(const QString& inteiros)
{
    QString r;
    const int n = inteiros.size();
    for (int i = 0; i < n; ++i) {
        // Counts from the right, so the point falls where a multiple of three digits remains:
        // "1234567" becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r += QLatin1Char('.');
        r += inteiros.at(i);
    }
    return r;
}

// Formats the absolute value with one section; `zero` tells whether the
// rounded value is zero.
QString FormatarSecao(const Secao& s, double valor, bool& zero)
{
    QString digitos;
    int expoente = 0;
    DigitosDecimais(valor, digitos, expoente);
    QString inteiros;
    QString decimais;
    QString textoExpoente;
    if (s.cientifico) {
        // One digit before the point.
        Arredondar(digitos, expoente, 1 + s.maximoDecimais);
        // Tested after rounding, so a value too small for the mask counts as zero in
        // FormatarMascara.
        zero = SoZeros(digitos);
        if (zero)
            expoente = 0;
        inteiros = digitos.left(1);
        decimais = digitos.mid(1).leftJustified(s.maximoDecimais, QLatin1Char('0'));
        QString numero = QString::number(std::abs(expoente)).rightJustified(qMax(1, s.digitosExpoente), QLatin1Char('0'));
        if (expoente < 0)
            numero.prepend(QLatin1Char('-'));
        else if (s.sinalExpoente)
            numero.prepend(QLatin1Char('+'));
        textoExpoente = QLatin1Char('E') + numero;
    } else {
        // The digits to keep are those before the point, expoente + 1, plus the decimals. For
        // 2500.75 with two decimals that is 3 + 1 + 2 = 6, leaving "250075", later split into
        // "2500" and "75".
        Arredondar(digitos, expoente, expoente + 1 + s.maximoDecimais);
        zero = SoZeros(digitos);
        if (expoente >= 0) {
            // Uses the exponent after rounding, which a carry may have raised. Large values have
            // more integer places than the 15 digits held, and the missing ones are filled with
            // zeros.
            inteiros = digitos.left(expoente + 1).leftJustified(expoente + 1, QLatin1Char('0'));
            decimais = digitos.mid(expoente + 1);
        } else {
            // Below 1 the zeros between the point and the first digit are put back: 0.05 has digit
            // "5" and exponent -2, so one zero goes in front and gives "05".
            decimais = QString(-expoente - 1, QLatin1Char('0')) + digitos;
        }
        decimais = decimais.left(s.maximoDecimais).leftJustified(s.maximoDecimais, QLatin1Char('0'));
    }
    // Integer digits: no leading zeros beyond the mask's minimum.
    int k = 0;
    // Strips a lone "0" as well, so "#.00" shows 0.5 as ",50"; a compulsory place in the mask
    // brings the zero back just below.
    while (k < inteiros.size() && inteiros.at(k) == QLatin1Char('0'))
        ++k;
    inteiros = inteiros.mid(k);
    if (inteiros.size() < s.minimoInteiros)
        inteiros = inteiros.rightJustified(s.minimoInteiros, QLatin1Char('0'));
    // Decimal digits: optional ones dropped when they are zeros.
    while (decimais.size() > s.minimoDecimais && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    if (s.milhar)
        inteiros = AgruparMilhares(inteiros);
    QString texto = inteiros;
    if (!decimais.isEmpty())
        texto += QLatin1Char(',') + decimais;
    return s.prefixo + texto + textoExpoente + s.sufixo;
}

} // namespace

QString FormatarMascara(const QString& mascara, double valor)
{
    // NaN and infinities must leave here, because their texts have no digits or exponent for
    // DigitosDecimais to split.
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (mascara.isEmpty()) {
        QString t = QString::number(valor, 'g', 15);
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    }
    const QStringList secoes = DividirSecoes(mascara);
    const Secao positiva = LerSecao(secoes.at(0));
    // An empty section counts as absent, so "0.00;;" formats negatives with the first section and
    // a minus sign.
    const bool temNegativa = secoes.size() > 1 && !secoes.at(1).isEmpty();
    const bool temZero = secoes.size() > 2 && !secoes.at(2).isEmpty();

    bool zero = false;
    QString texto;
    // FormatarSecao ignores the sign, so a negative section has to show it by its own literals: -5
    // with "0.00;(0.00)" gives "(5,00)". Without one, the minus is added only if something other
    // than zero is left.
    if (valor < 0 && temNegativa) {
        texto = FormatarSecao(LerSecao(secoes.at(1)), valor, zero);
    } else {
        texto = FormatarSecao(positiva, valor, zero);
        if (valor < 0 && !zero)
            texto.prepend(QLatin1Char('-'));
    }
    // The choice is made again once the rounded value is known. With "0.00;(0.00)", -0.001 rounds
    // to zero and is formatted afresh with the first section as "0,00" instead of "(0,00)".
    if (zero && temZero)
        texto = FormatarSecao(LerSecao(secoes.at(2)), 0.0, zero);
    else if (zero && valor < 0 && temNegativa)
        texto = FormatarSecao(positiva, 0.0, zero);
    return texto;
}

QString FormatarAlinhado(const QString& mascara, int largura, double valor)
{
    const QString texto = FormatarMascara(mascara, valor);
    // For "2.500,75", 8 characters long, a width of 12 adds 4 blanks, while a width of 40 adds 19
    // and not 32.
    const int brancos = qBound(0, largura - static_cast<int>(texto.size()), 19);
    return QString(brancos, QLatin1Char(' ')) + texto;
}

// ---------------------------------------------------------------- rounded windows

QRegion RegiaoArredondada(const QRect& retangulo, int elipse)
{
    const int largura = retangulo.width();
    const int altura = retangulo.height();
    if (largura <= 0 || altura <= 0)
        return QRegion();
    // Half axes of the corner ellipse, limited so that opposite corners meet at most in the
    // middle. An ellipse size of zero or less makes them 0 and gives the plain rectangle.
    const double a = qMin(static_cast<double>(qMax(elipse, 0)), static_cast<double>(largura)) / 2.0;
    const double b = qMin(static_cast<double>(qMax(elipse, 0)), static_cast<double>(altura)) / 2.0;
    if (a < 0.5 || b < 0.5)
        return QRegion(retangulo);
    // Rows near the top and bottom are shortened by the corner ellipses.
    QRegion regiao;
    int inicioFaixa = 0;
    // -1 means that no band is open yet. Consecutive rows with the same inset are gathered into
    // one band, so the region grows by a few rectangles and not one per row.
    int recuoFaixa = -1;
    auto fechar = [&](int fim) {
        if (recuoFaixa >= 0 && fim > inicioFaixa && largura - 2 * recuoFaixa > 0)
            regiao += QRect(retangulo.x() + recuoFaixa, retangulo.y() + inicioFaixa, largura - 2 * recuoFaixa,
                            fim - inicioFaixa);
    };
    for (int y = 0; y < altura; ++y) {
        // Measures from the middle of the row to the nearer edge, which makes top and bottom
        // mirror each other. With elipse 20 on 100 x 50, row 0 has dy 0.95 and dx about 6.88, so
        // it is inset by 7 and 86 wide.
        const double centro = y + 0.5;
        const double distancia = qMin(centro, altura - centro);
        int recuo = 0;
        if (distancia < b) {
            const double dy = (b - distancia) / b;
            const double dx = a * (1.0 - std::sqrt(qMax(0.0, 1.0 - dy * dy)));
            recuo = static_cast<int>(std::lround(dx));
        }
        if (recuo != recuoFaixa) {
            fechar(y);
            inicioFaixa = y;
            recuoFaixa = recuo;
        }
    }
    // The loop closes a band only when the inset changes, so the last one is still open here.
    fechar(altura);
    return regiao;
}

namespace {

QtMessageHandler g_tratadorAnterior = nullptr;

void OmitirAvisoMascara(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (texto.contains(QLatin1String("does not support setting window masks")))
        return;
    if (g_tratadorAnterior)
        g_tratadorAnterior(tipo, contexto, texto);
}

// Sets the mask. The offscreen platform (tests, no screen) keeps the
// widget's mask but warns, each time it makes a window, that it cannot shape
// it; that one warning is left out, every other message goes on as before.
void DefinirMascara(QWidget* controle, const QRegion& regiao)
{
    if (controle->isWindow() && QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // The filter may already be installed from an earlier call. Storing it as its own
        // predecessor would make it call itself without end, so g_tratadorAnterior changes only
        // for a different handler.
        const QtMessageHandler anterior = qInstallMessageHandler(OmitirAvisoMascara);
        if (anterior != OmitirAvisoMascara)
            g_tratadorAnterior = anterior;
    }
    controle->setMask(regiao);
}

// Transparent layer over the control, always on top of its children, that
// draws the border after everything below it has painted.
class CamadaBorda : public QWidget
{
public:
    CamadaBorda(QWidget* controle, const TArredondadorControle* dono)
        : QWidget(controle), FDono(dono)
    {
        setObjectName(QStringLiteral("BordaArredondada"));
        // The layer covers the whole control, so mouse events have to pass through it to the
        // children below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        setGeometry(controle->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        FDono->PintarBorda(pintor);
    }

private:
    const TArredondadorControle* FDono;
};

} // namespace

TArredondadorControle::TArredondadorControle(QWidget* AControle)
    : QObject(AControle), FControle(AControle)
{
    setObjectName(QStringLiteral("ArredondadorControle"));
    auto* camada = new CamadaBorda(AControle, this);
    FBorda = camada;
    camada->raise();
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    camada->show();
    // Installed last, so adding the layer itself does not come back through eventFilter as a
    // ChildAdded event.
    FControle->installEventFilter(this);
}

TArredondadorControle::~TArredondadorControle()
{
    // The control goes back to painting without the border. When the control
    // itself is being destroyed the layer may already be gone (then the
    // guarded pointer is empty).
    FControle->removeEventFilter(this);
    delete FBorda.data();
}

void TArredondadorControle::Configurar(int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda)
{
    FRaio = qMax(ARaio, 1);
    FComBorda = AComBorda;
    FEspessuraBorda = qMax(AEspessuraBorda, 1);
    FCorBorda = ACorBorda;
    if (FControle->isWindow()) {
        if (!FControle->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            // Changing window flags hides the window in Qt, so its visibility is noted first and
            // restored afterwards. The test above avoids this when the window is already
            // frameless.
            const bool visivel = FControle->isVisible();
            FControle->setWindowFlag(Qt::FramelessWindowHint, true);
            if (visivel)
                FControle->show();
        }
    } else if (auto* painel = qobject_cast<QFrame*>(FControle)) {
        // The frame's own outline would show beside the rounded border.
        painel->setFrameShape(QFrame::NoFrame);
    }
    AplicarRegiao();
    FControle->update();
    PedirBorda();
}

void TArredondadorControle::AplicarRegiao()
{
    // One pixel wider and taller than the control, unlike the mask in MascaraJanela, so the right
    // and bottom curves lie one pixel further out.
    DefinirMascara(FControle, RegiaoArredondada(QRect(0, 0, FControle->width() + 1, FControle->height() + 1), FRaio));
}

void TArredondadorControle::PedirBorda()
{
    if (!FBorda)
        return;
    if (FBorda->geometry() != FControle->rect())
        FBorda->setGeometry(FControle->rect());
    FBorda->update();
}

void TArredondadorControle::ElevarBorda()
{
    // Cleared first, so the next child added can queue another raise.
    FElevacaoPedida = false;
    if (FBorda)
        FBorda->raise();
}

void TArredondadorControle::PintarBorda(QPainter& pintor) const
{
    if (!FComBorda)
        return;
    QPen caneta(CorParaQColor(FCorBorda));
    caneta.setWidth(FEspessuraBorda);
    caneta.setJoinStyle(Qt::MiterJoin);
    pintor.setPen(caneta);
    pintor.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so the rectangle moves in by half the width, rounded up,
    // to keep the stroke inside. At width 3 on a 100 x 50 control it runs from (2, 2) to (97, 47).
    const int recuo = (FEspessuraBorda + 1) / 2;
    const QRect r(QPoint(recuo, recuo), QPoint(FControle->width() - recuo - 1, FControle->height() - recuo - 1));
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // FRaio is a full ellipse size, as in RegiaoArredondada, so half of it is the corner radius.
    pintor.drawRoundedRect(r, FRaio / 2.0, FRaio / 2.0);
}

bool TArredondadorControle::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != FControle)
        return false;
    // Only reacts to the events; the false returned at the end lets the control handle them as
    // usual.
    switch (evento->type()) {
    case QEvent::Resize:
        AplicarRegiao();
        PedirBorda();
        break;
    case QEvent::Show:
    case QEvent::Move:
        PedirBorda();
        break;
    case QEvent::ChildAdded:
        // A child created later would cover the border: put the layer back
        // on top once the child is in place.
        if (!FElevacaoPedida) {
            FElevacaoPedida = true;
            // Queued with this object as context, so the call is dropped if the component is
            // destroyed first. The flag lets a burst of new children share one raise.
            QMetaObject::invokeMethod(this, [this] { ElevarBorda(); }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return false;
}

namespace {

TArredondadorControle* ArredondadorDe(QWidget* controle)
{
    // Looks at direct children only, so a rounded panel inside the control is not mistaken for the
    // control's own component.
    for (QObject* filho : controle->children())
        if (auto* componente = qobject_cast<TArredondadorControle*>(filho))
            return componente;
    return nullptr;
}

// The rounded mask of ArredondarJanela, taken again whenever the control's
// size changes: a control laid out after the call (a card inside a layout
// still at its default 100 x 30 when the window is built) gets the mask of
// the size it is shown with, never a clipped stub of it.
class MascaraJanela : public QObject
{
public:
    MascaraJanela(QWidget* controle, int tamanho) : QObject(controle), FControle(controle), FTamanho(tamanho)
    {
        setObjectName(QStringLiteral("MascaraJanela"));
        controle->installEventFilter(this);
    }
    void Definir(int tamanho)
    {
        FTamanho = tamanho;
        Aplicar();
    }
    void Aplicar()
    {
        DefinirMascara(FControle, RegiaoArredondada(QRect(0, 0, FControle->width(), FControle->height()), FTamanho));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == FControle && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
            Aplicar();
        return false;
    }

private:
    QWidget* FControle;
    int FTamanho;
};

MascaraJanela* MascaraJanelaDe(QWidget* controle)
{
    // MascaraJanela has no Q_OBJECT and so cannot be found with qobject_cast. The object name
    // identifies it, and the static cast holds only while no other child uses that name.
    for (QObject* filho : controle->children())
        if (filho->objectName() == QLatin1String("MascaraJanela"))
            return static_cast<MascaraJanela*>(filho);
    return nullptr;
}

void DescartarMascaraJanela(QWidget* controle)
{
    // Deleting the object also ends its event filtering, so it cannot overwrite the component's
    // mask at the next resize. Nothing happens if there is none.
    delete MascaraJanelaDe(controle);
}

void Arredondar(QWidget* controle, int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda)
{
    if (!controle)
        return;
    TArredondadorControle* componente = ArredondadorDe(controle);
    if (!componente) {
        // From now on the component keeps the mask (with the size).
        DescartarMascaraJanela(controle);
        componente = new TArredondadorControle(controle);
    }
    componente->Configurar(ARaio, AComBorda, AEspessuraBorda, ACorBorda);
}

} // namespace

void ArredondarForm(QWidget* form, int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda)
{
    Arredondar(form, ARaio, AComBorda, AEspessuraBorda, ACorBorda);
}

void ArredondarPainel(QWidget* painel, int ARaio, bool AComBorda, int AEspessuraBorda, int ACorBorda)
{
    Arredondar(painel, ARaio, AComBorda, AEspessuraBorda, ACorBorda);
}

void ArredondarJanela(QWidget* controle, int tamanho)
{
    if (!controle)
        return;
    if (ArredondadorDe(controle)) {
        // The rounding component owns this control's mask and takes it again
        // at the next size change.
        DefinirMascara(controle, RegiaoArredondada(QRect(0, 0, controle->width(), controle->height()), tamanho));
        return;
    }
    // An existing helper is given the new size instead of stacking a second filter. A new one
    // belongs to the control, and its constructor sets no mask, hence the explicit Aplicar.
    if (MascaraJanela* mascara = MascaraJanelaDe(controle))
        mascara->Definir(tamanho);
    else
        (new MascaraJanela(controle, tamanho))->Aplicar();
}

void AumentarFonte(QFont& fonte, int pontos)
{
    // Exactly one of the two sizes is set on a font, so the unit in use is kept. Pixels use 4/3
    // per point, the ratio at 96 dots per inch: 3 points add 4 pixels.
    if (fonte.pointSizeF() > 0)
        fonte.setPointSizeF(fonte.pointSizeF() + pontos);
    else if (fonte.pixelSize() > 0)
        fonte.setPixelSize(fonte.pixelSize() + qRound(pontos * 4.0 / 3.0));
}

void EscalarFonte(QFont& fonte, double fator)
{
    // A pixel size is kept at 1 or more, since setPixelSize does not accept zero; 13 pixels scaled
    // by 1.5 is 19.5 and becomes 20.
    if (fonte.pointSizeF() > 0)
        fonte.setPointSizeF(fonte.pointSizeF() * fator);
    else if (fonte.pixelSize() > 0)
        fonte.setPixelSize(qMax(1, qRound(fonte.pixelSize() * fator)));
}

void CentrarEm(QWidget* janela, const QRect& area)
{
    // Uses the size the window has now, so any resizing must come first. In a 1920 x 1040 area at
    // the origin the centre is (959, 519), which puts an 800 x 600 window at (559, 219).
    janela->move(area.center() - QPoint(janela->width() / 2, janela->height() / 2));
}
