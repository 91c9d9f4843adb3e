/*
 * Builds the company header of a report and reads single fields of its rows as money, date or
 * text. The Ler functions fetch one EMPRESA row through LerLinhaEmpresa and pass its text to the
 * matching formatter, which also works on values given directly. Whether a row was found travels
 * in achou: the short forms use it, while the full form sees only empty fields. The field readers
 * answer a neutral value when the data or the field is missing.
 */
#include "core/relatorio/relatoriomodelo.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/base/erros.h"

#include <QSqlQuery>

// ---------------------------------------------------------------------------
// CabecalhoEmpresa
// ---------------------------------------------------------------------------
namespace {

// Puts the separator only between two non-empty parts: "Recife" and "" give "Recife", and two
// empty parts give an empty text.
QString UnirPresentes(const QString& a, const QString& b, const QString& separador)
{
    if (!a.isEmpty() && !b.isEmpty())
        return a + separador + b;
    return a.isEmpty() ? b : a;
}

struct LinhaEmpresa {
    bool achou = false;
    QString empresa, endereco, cidade, estado, cnpj, ie;
};

// The value indexes below follow the column order of both statements, so the first five columns
// must stay in the same places. Without a row achou stays false and every text empty.
LinhaEmpresa LerLinhaEmpresa(QSqlDatabase db, bool comIe)
{
    const QString sql = comIe
        ? QStringLiteral("SELECT FIRST 1 E.EMPRESA, E.ENDERECO, E.CIDADE, E.ESTADO, E.CNPJ, E.IESTADUAL FROM EMPRESA E")
        : QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ FROM EMPRESA");
    QSqlQuery q = ExecutarNomeado(db, sql);
    LinhaEmpresa l;
    if (ProximaLinha(q)) {
        l.achou = true;
        l.empresa = q.value(0).toString();
        l.endereco = q.value(1).toString();
        l.cidade = q.value(2).toString();
        l.estado = q.value(3).toString();
        l.cnpj = q.value(4).toString();
        if (comIe)
            l.ie = q.value(5).toString();
    }
    // The texts are already copied into l, so the result set can be released here.
    q.finish();
    return l;
}

} // namespace

CabecalhoEmpresa CabecalhoEmpresa::Completo(const QString& empresa, const QString& endereco, const QString& cidade,
                                            const QString& estado, const QString& cnpj, const QString& ie)
{
    CabecalhoEmpresa c;
    c.Empresa = empresa.trimmed();
    // Tested after the trim, so a name made only of blanks gets this text too.
    if (c.Empresa.isEmpty())
        c.Empresa = QStringLiteral("Empresa não informada");
    c.Endereco = endereco.trimmed();
    c.CidadeEstado = UnirPresentes(cidade.trimmed(), estado.trimmed(), QStringLiteral(" - "));
    const QString n = cnpj.trimmed();
    const QString i = ie.trimmed();
    // The label is added only to a number that is present, so a missing one counts as empty in the
    // join: "12" and "34" give "CNPJ: 12  |  IE: 34", "34" alone gives "IE: 34".
    c.Documento = UnirPresentes(n.isEmpty() ? QString() : QStringLiteral("CNPJ: ") + n,
                                i.isEmpty() ? QString() : QStringLiteral("IE: ") + i, QStringLiteral("  |  "));
    return c;
}

CabecalhoEmpresa CabecalhoEmpresa::Curto(bool haLinha, const QString& empresa, const QString& endereco,
                                         const QString& cidade, const QString& estado, const QString& cnpj,
                                         const QString& semLinha)
{
    CabecalhoEmpresa c;
    if (!haLinha) {
        c.Empresa = semLinha;
        return c;
    }
    c.Empresa = empresa;
    c.Endereco = endereco;
    // Only the ends of the joined text are trimmed; blanks after the city stay before the dash.
    c.CidadeEstado = (cidade + QStringLiteral(" - ") + estado).trimmed();
    c.Documento = QStringLiteral("CNPJ: ") + cnpj;
    return c;
}

CabecalhoEmpresa CabecalhoEmpresa::CurtoVariante(bool haLinha, const QString& empresa, const QString& endereco,
                                                 const QString& cidade, const QString& estado, const QString& cnpj,
                                                 const QString& semLinha)
{
    CabecalhoEmpresa c;
    if (!haLinha) {
        c.Empresa = semLinha;
        return c;
    }
    c.Empresa = empresa.trimmed();
    c.Endereco = endereco.trimmed();
    c.CidadeEstado = cidade.trimmed();
    // A blank state adds nothing, so "Recife" stays without a dash.
    if (!estado.trimmed().isEmpty())
        c.CidadeEstado += QStringLiteral(" - ") + estado.trimmed();
    if (!cnpj.trimmed().isEmpty())
        c.Documento = QStringLiteral("CNPJ: ") + cnpj.trimmed();
    return c;
}

CabecalhoEmpresa CabecalhoEmpresa::LerCompleto(QSqlDatabase db)
{
    // achou is not passed on: without a row Completo gets empty fields and falls back to its own
    // default name.
    const LinhaEmpresa l = LerLinhaEmpresa(db, true);
    return Completo(l.empresa, l.endereco, l.cidade, l.estado, l.cnpj, l.ie);
}

CabecalhoEmpresa CabecalhoEmpresa::LerCurto(QSqlDatabase db, const QString& semLinha)
{
    const LinhaEmpresa l = LerLinhaEmpresa(db, false);
    return Curto(l.achou, l.empresa, l.endereco, l.cidade, l.estado, l.cnpj, semLinha);
}

CabecalhoEmpresa CabecalhoEmpresa::LerCurtoVariante(QSqlDatabase db, const QString& semLinha)
{
    const LinhaEmpresa l = LerLinhaEmpresa(db, false);
    return CurtoVariante(l.achou, l.empresa, l.endereco, l.cidade, l.estado, l.cnpj, semLinha);
}

// ---------------------------------------------------------------------------
// Field readers
// ---------------------------------------------------------------------------
Dinheiro ValorCampoMoeda(const DadosRelatorio* dados, int linha, const QString& campo)
{
    if (!dados || !dados->Aberto())
        return Dinheiro();
    const int i = dados->IndiceCampo(campo);
    if (i < 0)
        return Dinheiro();
    const QVariant v = dados->Valor(linha, i);
    if (!v.isValid() || v.isNull())
        return Dinheiro();
    // A value that does not convert counts as zero, so a caller cannot tell it from a stored 0.
    bool ok = true;
    const Dinheiro d = Dinheiro::DeVariant(v, &ok);
    return ok ? d : Dinheiro();
}

QString TextoCampoData(const DadosRelatorio* dados, int linha, const QString& campo)
{
    static const QString traco = QStringLiteral("-");
    if (!dados || !dados->Aberto())
        return traco;
    const int i = dados->IndiceCampo(campo);
    if (i < 0)
        return traco;
    // A null or unreadable value has to arrive here as an invalid date to be shown as the dash.
    const QDate d = DataDoValor(dados->Valor(linha, i));
    return d.isValid() ? FormatarData(d, false) : traco;
}

QString LinhaRelatorio::Texto(const QString& campo) const
{
    // Missing or closed data give an invalid QVariant, which also reports null, so this one test
    // covers them.
    const QVariant v = Valor(campo);
    if (v.isNull())
        return QString();
    // Only spaces at the end go, unlike trimmed(): "  AB  " becomes "  AB". The isEmpty test keeps
    // back() off an empty text when the value is all blanks.
    QString t = v.toString();
    // CHAR columns arrive padded with blanks.
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

// Leaves coluna empty, so the caller sets the column whose place the amount takes. nome is read as
// Latin-1, one character per byte, so label names should be plain ASCII.
ItemResumo ItemDoResumo(const QString& rotulo, const char* nome, const Dinheiro& valor, const QString& mascara)
{
    ItemResumo i;
    i.rotulo = rotulo;
    i.nome = QString::fromLatin1(nome);
    i.valor = valor;
    i.mascara = mascara;
    return i;
}
