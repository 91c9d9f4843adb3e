#include "core/relatorio/relatoriomodelo.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/base/erros.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// ---------------------------------------------------------------------------
// CabecalhoEmpresa
// ---------------------------------------------------------------------------
namespace {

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
    q.finish();
    return l;
}

} // namespace

CabecalhoEmpresa CabecalhoEmpresa::Completo(const QString& empresa, const QString& endereco, const QString& cidade,
                                            const QString& estado, const QString& cnpj, const QString& ie)
{
    CabecalhoEmpresa c;
    c.Empresa = empresa.trimmed();
    if (c.Empresa.isEmpty())
        c.Empresa = QStringLiteral("Empresa não informada");
    c.Endereco = endereco.trimmed();
    c.CidadeEstado = UnirPresentes(cidade.trimmed(), estado.trimmed(), QStringLiteral(" - "));
    const QString n = cnpj.trimmed();
    const QString i = ie.trimmed();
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
    if (!estado.trimmed().isEmpty())
        c.CidadeEstado += QStringLiteral(" - ") + estado.trimmed();
    if (!cnpj.trimmed().isEmpty())
        c.Documento = QStringLiteral("CNPJ: ") + cnpj.trimmed();
    return c;
}

CabecalhoEmpresa CabecalhoEmpresa::LerCompleto(QSqlDatabase db)
{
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
// DadosRelatorio
// ---------------------------------------------------------------------------
void DadosRelatorio::Abrir(const QStringList& campos)
{
    FCampos.clear();
    FIndices.clear();
    FValores.clear();
    for (const QString& c : campos) {
        const QString nome = c.trimmed().toUpper();
        if (!FIndices.contains(nome))
            FIndices.insert(nome, static_cast<int>(FCampos.size()));
        FCampos.append(nome);
    }
    FAberto = true;
}

void DadosRelatorio::Adicionar(const QVariantList& valores)
{
    if (!FAberto)
        throw ErroSistema(QStringLiteral("Os dados do relatório não estão abertos."));
    const qsizetype n = FCampos.size();
    for (qsizetype i = 0; i < n; ++i)
        FValores.append(i < valores.size() ? valores.at(i) : QVariant());
}

void DadosRelatorio::Fechar()
{
    FCampos.clear();
    FIndices.clear();
    FValores.clear();
    FValores.squeeze();
    FAberto = false;
}

void DadosRelatorio::Reservar(int linhas) { FValores.reserve(static_cast<qsizetype>(linhas) * FCampos.size()); }

void DadosRelatorio::Carregar(QSqlQuery& consulta)
{
    const QSqlRecord registro = consulta.record();
    QStringList campos;
    for (int i = 0; i < registro.count(); ++i)
        campos.append(registro.fieldName(i));
    Abrir(campos);
    const int n = registro.count();
    while (ProximaLinha(consulta))
        for (int i = 0; i < n; ++i)
            FValores.append(consulta.value(i));
    const QSqlError erro = consulta.lastError();
    consulta.finish();
    if (erro.isValid()) {
        Fechar();
        throw ErroBanco::De(erro);
    }
}

void DadosRelatorio::CarregarSql(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    Carregar(q);
}

int DadosRelatorio::IndiceCampo(const QString& campo) const
{
    auto it = FIndices.constFind(campo);
    if (it == FIndices.cend())
        it = FIndices.constFind(campo.trimmed().toUpper());
    return it == FIndices.cend() ? -1 : it.value();
}

QVariant DadosRelatorio::Valor(int linha, int campo) const
{
    if (!FAberto || campo < 0 || campo >= FCampos.size() || linha < 0 || linha >= Quantidade())
        return QVariant();
    return FValores.at(static_cast<qsizetype>(linha) * FCampos.size() + campo);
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
    const QDate d = DataDoValor(dados->Valor(linha, i));
    return d.isValid() ? FormatarData(d, false) : traco;
}

QString LinhaRelatorio::Texto(const QString& campo) const
{
    const QVariant v = Valor(campo);
    if (v.isNull())
        return QString();
    QString t = v.toString();
    // CHAR columns arrive padded with blanks.
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

ItemResumo ItemDoResumo(const QString& rotulo, const char* nome, const Dinheiro& valor, const QString& mascara)
{
    ItemResumo i;
    i.rotulo = rotulo;
    i.nome = QString::fromLatin1(nome);
    i.valor = valor;
    i.mascara = mascara;
    return i;
}
