/*
 * Holds a result set as one flat list of values, row after row, so a value sits at linha * field
 * count + campo. Abrir sets the fields and empties the rows; rows are then appended whole, because
 * the row count is derived from the list's size divided by the number of fields. Carregar fills
 * the same structure from an executed query, and CarregarSql runs the statement first.
 */
#include "core/banco/linhaslidas.h"

#include "core/banco/banco.h"
#include "core/base/erros.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

void LinhasLidas::Abrir(const QStringList& campos)
{
    FCampos.clear();
    FIndices.clear();
    FValores.clear();
    for (const QString& c : campos) {
        const QString nome = c.trimmed().toUpper();
        // When two columns share a name, the first one answers to it; the later one still takes
        // its place in FCampos and is reached by number.
        if (!FIndices.contains(nome))
            FIndices.insert(nome, static_cast<int>(FCampos.size()));
        FCampos.append(nome);
    }
    FAberto = true;
}

void LinhasLidas::Adicionar(const QVariantList& valores) { AdicionarValores(valores.constData(), valores.size()); }

void LinhasLidas::Adicionar(std::initializer_list<QVariant> valores)
{
    AdicionarValores(valores.begin(), static_cast<qsizetype>(valores.size()));
}

void LinhasLidas::AdicionarValores(const QVariant* valores, qsizetype quantos)
{
    if (!FAberto)
        throw ErroSistema(QStringLiteral("Os dados do relatório não estão abertos."));
    const qsizetype n = FCampos.size();
    // A short row is filled up with invalid values and surplus values are ignored, so a row takes
    // exactly n places: with 3 fields, {1, 2} is stored as 1, 2 and an invalid QVariant.
    for (qsizetype i = 0; i < n; ++i)
        FValores.append(i < quantos ? valores[i] : QVariant());
}

void LinhasLidas::Definir(int linha, int campo, const QVariant& valor)
{
    if (!FAberto || campo < 0 || campo >= FCampos.size() || linha < 0 || linha >= Quantidade())
        throw ErroSistema(QStringLiteral("Linha ou campo inexistente nos dados do relatório."));
    FValores[static_cast<qsizetype>(linha) * FCampos.size() + campo] = valor;
}

void LinhasLidas::ManterLinhas(const std::vector<int>& linhas)
{
    const qsizetype n = FCampos.size();
    const int total = Quantidade();
    // The rows change places where they are: position i takes the row
    // linhas[i]; the rows left out end past the kept ones and are dropped.
    std::vector<int> onde(static_cast<size_t>(total)); // where each row is now
    std::vector<int> qual(static_cast<size_t>(total)); // which row each place holds
    for (int r = 0; r < total; ++r)
        onde[static_cast<size_t>(r)] = qual[static_cast<size_t>(r)] = r;
    QVariant* v = FValores.data();
    int i = 0;
    for (const int r : linhas) {
        // Places below i are already settled, so a row found there was listed twice. For rows 0,
        // 1, 2 and linhas {2, 0}, the first swap gives 2, 1, 0 and the second 2, 0, 1; the resize
        // then drops row 1.
        if (r < 0 || r >= total || onde[static_cast<size_t>(r)] < i)
            throw ErroSistema(QStringLiteral("Linha inexistente ou repetida nos dados do relatório."));
        const int p = onde[static_cast<size_t>(r)];
        if (p != i) {
            std::swap_ranges(v + p * n, v + (p + 1) * n, v + i * n);
            const int outra = qual[static_cast<size_t>(i)];
            qual[static_cast<size_t>(p)] = outra;
            onde[static_cast<size_t>(outra)] = p;
            qual[static_cast<size_t>(i)] = r;
            onde[static_cast<size_t>(r)] = i;
        }
        ++i;
    }
    FValores.resize(static_cast<qsizetype>(i) * n);
}

void LinhasLidas::Fechar()
{
    FCampos.clear();
    FIndices.clear();
    FValores.clear();
    FValores.squeeze();
    FAberto = false;
}

void LinhasLidas::Reservar(int linhas) { FValores.reserve(static_cast<qsizetype>(linhas) * FCampos.size()); }

void LinhasLidas::Carregar(QSqlQuery& consulta)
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
    // The error is read before finish(), which resets it. After a failed read the rows fetched so
    // far are discarded, so no partial set passes for a full one.
    const QSqlError erro = consulta.lastError();
    consulta.finish();
    if (erro.isValid()) {
        Fechar();
        throw ErroBanco::De(erro);
    }
}

void LinhasLidas::CarregarSql(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    QSqlQuery q = ExecutarNomeado(db, sql, parametros);
    Carregar(q);
}

int LinhasLidas::IndiceCampo(const QString& campo) const
{
    // The name is tried as given first, which spares a caller using upper case the trimming and
    // conversion.
    auto it = FIndices.constFind(campo);
    if (it == FIndices.cend())
        it = FIndices.constFind(campo.trimmed().toUpper());
    return it == FIndices.cend() ? -1 : it.value();
}

QVariant LinhasLidas::Valor(int linha, int campo) const
{
    // An unknown field name arrives here as -1 and yields an invalid QVariant, where Definir would
    // throw.
    if (!FAberto || campo < 0 || campo >= FCampos.size() || linha < 0 || linha >= Quantidade())
        return QVariant();
    return FValores.at(static_cast<qsizetype>(linha) * FCampos.size() + campo);
}
