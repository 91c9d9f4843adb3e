#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>

#include "core/banco/linhaslidas.h"

class QTableView;

// What a grid column shows; it decides the text of a value and whether the
// column may be cut.
enum class TipoColuna : quint8 {
    Texto,  // the value as read, blanks around it removed
    Codigo, // a code, shown as read
    Numero, // a number under the mask; a null shows nothing
    Moeda,  // an amount under the mask ("#,##0.00" when none); a null is 0,00
    Data,   // a date under the mask: "dd/mm/yyyy" (also when none) or "dd/mm/yy"
    Hora,   // a time of day, "hh:mm"
};

// Roles of a horizontal header through which any model tells
// DimensionarColunas how its columns are sized: the column's TipoColuna (as
// an int; Texto when the model does not answer) and its designed width in
// pixels (the header's default section size when it does not answer).
// ModeloGrade answers them from its columns; another model answers them in
// its headerData or takes them with DescreverColuna.
constexpr int PapelTipoColuna = Qt::UserRole + 200;
constexpr int PapelLarguraColuna = Qt::UserRole + 201;

// The room a cell gives around its text (margins and grid line): a column
// is as wide as its widest text and this.
constexpr int MargemCelula = 14;

// One column of a read-only grid: which field of the rows, its caption, its
// width and how its values are shown.
struct ColunaGrade {
    using Formatador = std::function<QString(const QVariant&)>;

    QString campo;  // field of the query ("CODIGO")
    QString titulo; // header caption; the field's name when empty
    int largura = 0; // designed width in pixels; 0 leaves it to the grid
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    TipoColuna tipo = TipoColuna::Texto;
    QString mascara; // number mask ("#,##0.00", "000000") or date mask ("dd/mm/yy")
    // Own text of a value (a null included); wins over type and mask.
    Formatador formatar;

    ColunaGrade() = default;
    // A column as the lists declare it. A mask makes it a number column, a
    // mask of zeros alone ("000000") a code column.
    ColunaGrade(const QString& campo, const QString& titulo, int largura = 0,
                Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter, const QString& mascara = QString(),
                Formatador formatar = {});
    // A column of a given type: numbers and amounts right aligned, the rest
    // left aligned.
    ColunaGrade(const QString& campo, const QString& titulo, int largura, TipoColuna tipo,
                const QString& mascara = QString());

    // Codes, numbers, amounts and dates are never cut while the grid has room.
    bool Fixa() const { return tipo != TipoColuna::Texto; }
};

// The one model of every read-only grid: rows read into memory and shown
// through the columns. Carregar runs a SELECT with named parameters, copies
// every row and finishes the query, so no cursor (and no transaction behind
// it) stays open while the rows are shown. Every field of the query is kept,
// also the ones no column shows (an ID, for example). The rows are the
// grid's LinhasLidas, which a report takes as its DadosRelatorio, so a
// report prints the very rows its screen shows.
class ModeloGrade : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloGrade(QObject* parent = nullptr);

    // The columns shown. With none every field of the query is a column
    // captioned with its own name.
    void DefinirColunas(const QList<ColunaGrade>& colunas);
    const QList<ColunaGrade>& Colunas() const { return FColunas; }
    // The grid column that shows a field (without regard to case), or -1.
    int ColunaDoCampo(const QString& campo) const;

    // Runs the SELECT with its named parameters (":NOME" in the text, "NOME"
    // in the map), reads all its rows and finishes it. Answers the number of
    // rows. On a database failure the model is left empty and ErroBanco is
    // thrown.
    int Carregar(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});
    // Refills the rows through `carregar` (the rows arrive closed); an
    // exception leaves the model empty and goes on to the caller.
    void Preencher(const std::function<void(LinhasLidas& dados)>& carregar);
    // Empties the model: no fields, no rows.
    void Limpar();

    // The rows, shared with a report.
    const LinhasLidas& Dados() const { return FDados; }
    int Linhas() const { return FDados.Quantidade(); }
    const QStringList& Campos() const { return FDados.Campos(); }
    // Index of a field of the rows (case-insensitive), or -1.
    int IndiceCampo(const QString& campo) const { return FDados.IndiceCampo(campo); }
    // The raw value of a field in a row; invalid for an unknown field or row.
    QVariant Valor(int linha, const QString& campo) const { return FDados.Valor(linha, campo); }
    QVariant Valor(int linha, int indiceCampo) const { return FDados.Valor(linha, indiceCampo); }
    // A field's value as text with the blanks around it removed (codes and
    // flags of CHAR columns come back padded).
    QString Texto(int linha, const QString& campo) const;
    // The text a grid column shows in a row.
    QString Texto(int linha, int coluna) const;

    // The key field of the rows ("ID" unless told otherwise) and its lookups.
    void DefinirCampoChave(const QString& campo) { FCampoChave = campo; }
    int IdDaLinha(int linha) const;            // 0 outside the rows
    int LinhaDoId(int id) const;               // -1 when absent

    // The text a column shows for a value.
    static QString TextoExibido(const ColunaGrade& coluna, const QVariant& valor);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void LigarColunas();
    int IndiceDaColuna(int coluna) const;

    QList<ColunaGrade> FColunas;
    QVector<int> FCampoDaColuna; // grid column -> field index (-1 unknown)
    LinhasLidas FDados;
    QString FCampoChave = QStringLiteral("ID");
};

// Sets the type and designed width of a column of any model (through the
// header roles above), for DimensionarColunas.
void DescreverColuna(QAbstractItemModel* modelo, int coluna, TipoColuna tipo, int largura = 0);

// Sizes the columns of a grid (call it after setModel), now and after every
// change of its rows and every resize, from what its model tells of each
// column (the header roles above):
//  - a code, number, amount, date or time column is as wide as its widest
//    text and its title, so it is never cut;
//  - the text columns share the rest of the grid's width: each gets its
//    widest text when there is room for all of them, and the room left over
//    is shared in proportion to their designed widths (with `preencher`;
//    without it a text column takes no more than its designed width);
//  - when there is not room for every text, the cut columns get widths in
//    proportion to their designed widths, none below its title, and a column
//    whose texts are narrower keeps its widest text: no column is wider than
//    what it shows while another is cut.
// Only when the fixed columns and the titles of the text columns do not fit
// does the grid scroll sideways.
void DimensionarColunas(QTableView* grade, bool preencher = true);

// Sizes the columns of a grid whose text columns stand for places rather
// than for contents (one column per professional of a day's book): the
// fixed columns as above, and the text columns all of one width, whatever
// they hold or are titled, so a spot of the grid keeps pointing at the same
// column as the cells change. That width is the grid's width left by the
// fixed columns shared among them, never below the largest designed width;
// below that the grid scrolls sideways. A text longer than its cell is cut
// by the grid's delegate and header. A reload keeps the sideways scroll.
void DimensionarColunasIguais(QTableView* grade);
// Whether the grid's columns are sized by DimensionarColunasIguais: their
// widths do not follow what they show.
bool ColunasIguais(const QTableView* grade);
