/*
 * Builds the SQL condition of a search from one typed text. The column methods only record
 * comparisons and return the object for chaining; Condicao later joins them with OR inside
 * parentheses and fills the parameter map, and Acrescentar adds the result to a statement. The
 * parentheses keep the OR from mixing with the conditions around it.
 */
#include "core/banco/pesquisa.h"

#include "core/banco/banco.h"
#include "core/base/erros.h"

namespace {

// The text's parameter, and the LIKE pattern's (every character may come
// escaped, between two "%").
const QString ParametroTexto = QStringLiteral("CAST(:BUSCA AS VARCHAR(%1))").arg(FiltroPesquisa::TamanhoMaximo);
// Worst case: 100 characters, each escaped, make 200, and the two "%" signs bring the size to 202.
const QString ParametroPadrao =
    QStringLiteral("CAST(:BUSCA_PADRAO AS VARCHAR(%1))").arg(2 * FiltroPesquisa::TamanhoMaximo + 2);

} // namespace

// On failure valor keeps what it had, so the caller must check the answer before using it.
bool LerInteiroSimples(const QString& texto, int& valor)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    if (ok)
        valor = v;
    return ok;
}

FiltroPesquisa::FiltroPesquisa(const QString& texto) : FTexto(texto.trimmed()) {}

FiltroPesquisa& FiltroPesquisa::Contem(const QString& coluna)
{
    FComparacoes.append({Forma::Contem, coluna});
    return *this;
}

FiltroPesquisa& FiltroPesquisa::ComecaCom(const QString& coluna)
{
    FComparacoes.append({Forma::ComecaCom, coluna});
    return *this;
}

FiltroPesquisa& FiltroPesquisa::ContemMaiusculas(const QString& coluna)
{
    FComparacoes.append({Forma::ContemMaiusculas, coluna});
    return *this;
}

// The text is read at once, not in Condicao. A text that is no code records nothing, so other
// comparisons can still match it.
FiltroPesquisa& FiltroPesquisa::Codigo(const QString& coluna, const LeitorCodigo& ler)
{
    int codigo = 0;
    if (!FTexto.isEmpty() && ler && ler(FTexto, codigo))
        FComparacoes.append({Forma::Codigo, coluna, codigo});
    return *this;
}

QString FiltroPesquisa::Condicao(QVariantMap& parametros) const
{
    if (FTexto.isEmpty())
        return QString();
    // A text that no comparison takes (a code search with a text that is no
    // code) finds nothing.
    if (FComparacoes.isEmpty())
        return QStringLiteral("(1 = 0)");
    // Counts whole characters, not QString's UTF-16 units: an emoji stored as a surrogate pair
    // counts as one, not two.
    const qsizetype caracteres = FTexto.toUcs4().size();
    if (caracteres > TamanhoMaximo)
        throw ErroSistema(QStringLiteral("O texto da pesquisa tem %1 caracteres; a pesquisa aceita no máximo %2.")
                              .arg(caracteres)
                              .arg(TamanhoMaximo));
    QStringList partes;
    int codigos = 0;
    for (const Comparacao& c : FComparacoes) {
        switch (c.forma) {
        case Forma::Contem:
            partes << c.coluna + QStringLiteral(" CONTAINING ") + ParametroTexto;
            parametros.insert(QStringLiteral("BUSCA"), FTexto);
            break;
        case Forma::ComecaCom:
            partes << c.coluna + QStringLiteral(" STARTING WITH ") + ParametroTexto;
            parametros.insert(QStringLiteral("BUSCA"), FTexto);
            break;
        case Forma::ContemMaiusculas:
            partes << QStringLiteral("UPPER(%1) LIKE %2%3").arg(c.coluna, ParametroPadrao, QLatin1String(EscapeLike));
            parametros.insert(QStringLiteral("BUSCA_PADRAO"), PadraoLikeContem(FTexto.toUpper()));
            break;
        case Forma::Codigo: {
            // Readers may give different numbers for the same text, so each code has its own
            // parameter: CODIGO, then CODIGO_2, CODIGO_3.
            const QString nome = ++codigos == 1 ? QStringLiteral("CODIGO") : QStringLiteral("CODIGO_%1").arg(codigos);
            partes << QStringLiteral("%1 = CAST(:%2 AS INTEGER)").arg(c.coluna, nome);
            parametros.insert(nome, c.codigo);
            break;
        }
        }
    }
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void FiltroPesquisa::Acrescentar(QString& sql, QVariantMap& parametros, const QString& ligacao) const
{
    // With the default ligacao, sql must already end in a blank, since nothing separates it from
    // "AND ".
    const QString condicao = Condicao(parametros);
    if (!condicao.isEmpty())
        sql += ligacao + condicao + QLatin1Char(' ');
}
