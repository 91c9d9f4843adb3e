/*
 * Keeps query rows in memory and serves them to Qt views as display text, raw values and header
 * hints. A load closes the old rows, runs a loader and then binds the columns to field indexes
 * again, since those indexes depend on the fields just read. On the way out a grid column becomes
 * a field index, the raw value is fetched and one static function turns it into text. With no
 * columns defined, grid columns and fields share the same numbers.
 */
#include "core/ui/modelograde.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/base/dinheiro.h"
#include "core/base/erros.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QtMath>

// ---------------------------------------------------------------------------
// ColunaGrade
// ---------------------------------------------------------------------------
namespace {

TipoColuna TipoDaMascara(const QString& mascara)
{
    // Tested first because an empty mask has zero zeros in zero characters and would pass the next
    // test as a code.
    if (mascara.isEmpty())
        return TipoColuna::Texto;
    // "000000" has six zeros in six characters and gives a code; "#,##0.00" has three in eight and
    // gives a number.
    return mascara.count(QLatin1Char('0')) == mascara.size() ? TipoColuna::Codigo : TipoColuna::Numero;
}

} // namespace

ColunaGrade::ColunaGrade(const QString& campo, const QString& titulo, int largura, Qt::Alignment alinhamento,
                         const QString& mascara, Formatador formatar)
    : campo(campo), titulo(titulo), largura(largura), alinhamento(alinhamento), tipo(TipoDaMascara(mascara)),
      mascara(mascara), formatar(std::move(formatar))
{
}

ColunaGrade::ColunaGrade(const QString& campo, const QString& titulo, int largura, TipoColuna tipo,
                         const QString& mascara)
    : campo(campo), titulo(titulo), largura(largura),
      alinhamento((tipo == TipoColuna::Moeda || tipo == TipoColuna::Numero ? Qt::AlignRight : Qt::AlignLeft)
                  | Qt::AlignVCenter),
      tipo(tipo), mascara(mascara)
{
}

// ---------------------------------------------------------------------------
// ModeloGrade
// ---------------------------------------------------------------------------
ModeloGrade::ModeloGrade(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloGrade::DefinirColunas(const QList<ColunaGrade>& colunas)
{
    beginResetModel();
    FColunas = colunas;
    // The bindings run parallel to FColunas, so they are rebuilt before endResetModel, when views
    // read the model again.
    LigarColunas();
    endResetModel();
}

void ModeloGrade::LigarColunas()
{
    FCampoDaColuna.clear();
    // A field the rows lack still takes a slot, as -1, which keeps both lists the same length;
    // Texto indexes the bindings after checking only FColunas.
    for (const ColunaGrade& c : FColunas)
        FCampoDaColuna.append(FDados.IndiceCampo(c.campo));
}

int ModeloGrade::ColunaDoCampo(const QString& campo) const
{
    if (FColunas.isEmpty())
        return IndiceCampo(campo);
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ModeloGrade::Preencher(const std::function<void(LinhasLidas& dados)>& carregar)
{
    beginResetModel();
    FDados.Fechar();
    try {
        carregar(FDados);
    } catch (...) {
        // The loader may have stopped halfway, so its partial rows are dropped and the columns
        // bound again. The reset must also end here, or attached views would stay in the middle of
        // it.
        FDados.Fechar();
        LigarColunas();
        endResetModel();
        throw;
    }
    LigarColunas();
    endResetModel();
}

int ModeloGrade::Carregar(QSqlDatabase db, const QString& sql, const QVariantMap& parametros)
{
    // An error thrown in here passes through the catch in Preencher, which empties the model
    // before the caller sees it.
    Preencher([&](LinhasLidas& dados) {
        QSqlQuery consulta;
        try {
            consulta = ExecutarNomeado(db, sql, parametros);
        } catch (const ErroBanco& e) {
            // A closed connection leaves no error behind.
            if (!e.Mensagem().trimmed().isEmpty())
                throw;
            throw ErroBanco(QStringLiteral("A conexão com o banco de dados não está aberta."), e.CodigoNativo(), false);
        }
        dados.Carregar(consulta); // every row, then the query is finished
    });
    return Linhas();
}

void ModeloGrade::Limpar()
{
    beginResetModel();
    FDados.Fechar();
    LigarColunas();
    endResetModel();
}

QString ModeloGrade::Texto(int linha, const QString& campo) const
{
    const QVariant v = Valor(linha, campo);
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString().trimmed();
}

QString ModeloGrade::Texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= Linhas())
        return QString();
    // A default column has no formatter and no mask, so the value's own type decides its text.
    if (FColunas.isEmpty())
        return TextoExibido(ColunaGrade(), Valor(linha, coluna));
    if (coluna < 0 || coluna >= FColunas.size())
        return QString();
    return TextoExibido(FColunas.at(coluna), Valor(linha, FCampoDaColuna.at(coluna)));
}

int ModeloGrade::IdDaLinha(int linha) const
{
    const QVariant v = Valor(linha, FCampoChave);
    return v.isValid() ? v.toInt() : 0;
}

int ModeloGrade::LinhaDoId(int id) const
{
    // Resolved once so that the scan does not look the name up for every row. With duplicate keys
    // the topmost row wins.
    const int campo = IndiceCampo(FCampoChave);
    if (campo < 0)
        return -1;
    for (int linha = 0; linha < Linhas(); ++linha)
        if (Valor(linha, campo).toInt() == id)
            return linha;
    return -1;
}

QString ModeloGrade::TextoExibido(const ColunaGrade& coluna, const QVariant& valor)
{
    if (coluna.formatar)
        return coluna.formatar(valor);
    const bool nulo = !valor.isValid() || valor.isNull();
    switch (coluna.tipo) {
    case TipoColuna::Moeda: {
        bool ok = true;
        // ok starts true so that a null goes straight to the zero amount; a value that fails to
        // convert is shown as zero too.
        const Dinheiro d = nulo ? Dinheiro() : Dinheiro::DeVariant(valor, &ok);
        return (ok ? d : Dinheiro()).Formatar(coluna.mascara.isEmpty() ? QStringLiteral("#,##0.00") : coluna.mascara);
    }
    case TipoColuna::Data:
        // Only "dd/mm/yy", in either case, asks for the short form; any other mask, or none, gets
        // the long one.
        return FormatarData(DataDoValor(valor), coluna.mascara.compare(QLatin1String("dd/mm/yy"), Qt::CaseInsensitive) == 0);
    case TipoColuna::Hora: {
        // A timestamp gives up its time part. Text that does not parse as a time is shown trimmed,
        // as it was read.
        const QTime hora = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().time() : valor.toTime();
        if (nulo || !hora.isValid())
            return nulo ? QString() : valor.toString().trimmed();
        return hora.toString(QStringLiteral("HH:mm"));
    }
    // Text, code and number columns share the path below, where the mask and the value's type
    // decide.
    default:
        break;
    }
    if (nulo)
        return QString();
    if (!coluna.mascara.isEmpty()) {
        bool ok = false;
        const Dinheiro d = Dinheiro::DeVariant(valor, &ok);
        // A value that is not a number falls through and is shown as if there were no mask.
        if (ok)
            return d.Formatar(coluna.mascara);
    }
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return FormatarData(valor.toDate(), false);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    default:
        return valor.toString().trimmed();
    }
}

// Table cells have no children, so a valid parent must answer 0 or views could take the model for
// a tree.
int ModeloGrade::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Linhas(); }

int ModeloGrade::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return FColunas.isEmpty() ? static_cast<int>(Campos().size()) : static_cast<int>(FColunas.size());
}

int ModeloGrade::IndiceDaColuna(int coluna) const
{
    if (FColunas.isEmpty())
        return coluna;
    return coluna >= 0 && coluna < FCampoDaColuna.size() ? FCampoDaColuna.at(coluna) : -1;
}

QVariant ModeloGrade::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Linhas())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (index.column() < FColunas.size())
            return QVariant::fromValue(FColunas.at(index.column()).alinhamento);
        return QVariant();
    // The field's value as read, for callers that need it without mask or trimming.
    case Qt::EditRole:
        return Valor(index.row(), IndiceDaColuna(index.column()));
    default:
        return QVariant();
    }
}

QVariant ModeloGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    // This also leaves the vertical header without the row numbers Qt would supply by default.
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (FColunas.isEmpty()) {
        if (role == Qt::DisplayRole && section >= 0 && section < Campos().size())
            return Campos().at(section);
        return QVariant();
    }
    if (section < 0 || section >= FColunas.size())
        return QVariant();
    const ColunaGrade& c = FColunas.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.titulo.isEmpty() ? c.campo : c.titulo;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alinhamento);
    case PapelTipoColuna:
        return static_cast<int>(c.tipo);
    case PapelLarguraColuna:
        // Width 0 means none was designed; an invalid answer lets the reader fall back to its
        // default size instead of taking 0 literally.
        return c.largura > 0 ? QVariant(c.largura) : QVariant();
    default:
        return QVariant();
    }
}

