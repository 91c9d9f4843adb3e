/*
 * Copies the whole result of a query into one flat list of values and serves it to a view as table
 * cells. Carregar fills the field names and rows; DefinirColunas chooses which fields show, and
 * both rebuild FCampoDaColuna, so they may run in either order. data goes from grid column to
 * field index, fetches the raw value with Valor and turns it into text with TextoExibido. Without
 * defined columns, the column number is the field index itself.
 */
#include "core/cadastro/modeloconsulta.h"

#include "core/dinheiro.h"
#include "core/erros.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::DefinirColunas(const QList<ColunaConsulta>& colunas)
{
    beginResetModel();
    FColunas = colunas;
    // Before the first query no field is known, so each entry is -1 here and Carregar fills the
    // map in later.
    FCampoDaColuna.clear();
    for (const ColunaConsulta& c : FColunas)
        FCampoDaColuna.append(IndiceCampo(c.campo));
    endResetModel();
}

int ModeloConsulta::ColunaDoCampo(const QString& campo) const
{
    // With columns defined, the answer depends on them alone: a column whose field the last query
    // lacks is still found, while a field with no column gives -1.
    if (FColunas.isEmpty())
        return IndiceCampo(campo);
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ModeloConsulta::Carregar(QSqlDatabase db, const QString& sql, const QVariantList& parametros)
{
    beginResetModel();
    FValores.clear();
    FLinhas = 0;
    // The failure is held back until the reset has ended, because throwing between beginResetModel
    // and endResetModel would leave attached views in the middle of a reset.
    bool falhou = false;
    QSqlError erro;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < parametros.size(); ++i)
                q.bindValue(i, parametros.at(i));
            ok = q.exec();
        }
        if (ok) {
            const QSqlRecord registro = q.record();
            const int n = registro.count();
            FCampos.clear();
            FIndiceCampos.clear();
            for (int i = 0; i < n; ++i) {
                FCampos.append(registro.fieldName(i));
                FIndiceCampos.insert(registro.fieldName(i).toUpper(), i);
            }
            while (q.next()) {
                for (int i = 0; i < n; ++i)
                    FValores.append(q.value(i));
                ++FLinhas;
            }
            // next() also answers false when a fetch fails, so the error is checked here to keep a
            // partly read list from passing as complete.
            if (q.lastError().isValid())
                ok = false;
        }
        if (!ok) {
            falhou = true;
            erro = q.lastError();
            if (!erro.isValid()) // a closed connection leaves no error behind
                erro = QSqlError(QStringLiteral("A conexão com o banco de dados não está aberta."), QString(),
                                 QSqlError::ConnectionError);
            FValores.clear();
            FLinhas = 0;
        }
        q.finish();
    }
    FCampoDaColuna.clear();
    // Field positions may differ from one query to the next, so the map is worked out again.
    for (const ColunaConsulta& c : FColunas)
        FCampoDaColuna.append(IndiceCampo(c.campo));
    endResetModel();
    if (falhou)
        throw ErroBanco::De(erro);
    return FLinhas;
}

void ModeloConsulta::Limpar()
{
    // Only the rows go: the field names and the column map stay, and the headers with them.
    beginResetModel();
    FValores.clear();
    FLinhas = 0;
    endResetModel();
}

int ModeloConsulta::IndiceCampo(const QString& campo) const { return FIndiceCampos.value(campo.toUpper(), -1); }

QVariant ModeloConsulta::Valor(int linha, int indiceCampo) const
{
    const int n = FCampos.size();
    // With 3 fields, row 2 and field 1 lie at 2 * 3 + 1 = 7; the bounds check also catches the -1
    // of an unknown field.
    if (linha < 0 || linha >= FLinhas || indiceCampo < 0 || indiceCampo >= n)
        return QVariant();
    return FValores.at(linha * n + indiceCampo);
}

QVariant ModeloConsulta::Valor(int linha, const QString& campo) const { return Valor(linha, IndiceCampo(campo)); }

QString ModeloConsulta::Texto(int linha, const QString& campo) const
{
    const QVariant v = Valor(linha, campo);
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString().trimmed();
}

QString ModeloConsulta::TextoExibido(const ColunaConsulta& coluna, const QVariant& valor)
{
    // formatar also receives null and invalid values, since it runs before the null test.
    if (coluna.formatar)
        return coluna.formatar(valor);
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (!coluna.mascara.isEmpty()) {
        // A value that does not convert to a number falls through to the display by type.
        bool ok = false;
        const Dinheiro d = Dinheiro::DeVariant(valor, &ok);
        if (ok)
            return d.Formatar(coluna.mascara);
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default: {
        QString t = valor.toString();
        // Only blanks at the end are dropped: "  AB  " shows as "  AB".
        int fim = t.size();
        while (fim > 0 && t.at(fim - 1) == QLatin1Char(' '))
            --fim;
        t.truncate(fim);
        return t;
    }
    }
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FLinhas; }

int ModeloConsulta::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return FColunas.isEmpty() ? FCampos.size() : FColunas.size();
}

int ModeloConsulta::IndiceDaColuna(int coluna) const
{
    if (FColunas.isEmpty())
        return coluna;
    return coluna >= 0 && coluna < FCampoDaColuna.size() ? FCampoDaColuna.at(coluna) : -1;
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FLinhas)
        return QVariant();
    const int campo = IndiceDaColuna(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (FColunas.isEmpty())
            return TextoExibido(ColunaConsulta{}, Valor(index.row(), campo));
        return TextoExibido(FColunas.at(index.column()), Valor(index.row(), campo));
    case Qt::TextAlignmentRole:
        if (!FColunas.isEmpty())
            return QVariant::fromValue(FColunas.at(index.column()).alinhamento);
        return QVariant();
    case Qt::EditRole:
        return Valor(index.row(), campo);
    default:
        return QVariant();
    }
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (FColunas.isEmpty())
            return section >= 0 && section < FCampos.size() ? QVariant(FCampos.at(section)) : QVariant();
        return section >= 0 && section < FColunas.size() ? QVariant(FColunas.at(section).titulo) : QVariant();
    }
    if (role == Qt::TextAlignmentRole && !FColunas.isEmpty() && section >= 0 && section < FColunas.size())
        return QVariant::fromValue(FColunas.at(section).alinhamento);
    return QVariant();
}
