#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// One column shown by a list: which field of the query, its caption, its
// width in the grid and how its values are shown.
struct ColunaConsulta {
    QString campo;                 // field name in the query ("CODIGO")
    QString titulo;                // header caption ("CÓDIGO")
    int largura = 0;               // grid width in pixels; 0 leaves it to the grid
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QString mascara;               // number mask ("#,##0.00"); empty shows the value as it is
    // Custom text for a value; takes precedence over the mask.
    std::function<QString(const QVariant&)> formatar;
};

// A read-only list of rows read from the database. Carregar runs a query
// with parameters, copies every row and finishes the query, so no cursor (and
// no transaction behind it) stays open while the rows are shown. Every field
// of the query is kept, also the ones no column shows (an ID, for example).
class ModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // The columns shown. With none defined every field of the query is a
    // column captioned with its own name.
    void DefinirColunas(const QList<ColunaConsulta>& colunas);
    const QList<ColunaConsulta>& Colunas() const { return FColunas; }
    // The grid column that shows a field, or -1.
    int ColunaDoCampo(const QString& campo) const;

    // Runs the SELECT with positional parameters ("?" or ":NOME" in order),
    // reads all its rows and finishes it. Answers the number of rows. On a
    // database failure the model is left empty and ErroBanco is thrown.
    int Carregar(QSqlDatabase db, const QString& sql, const QVariantList& parametros = {});
    // Empties the list (fields and rows).
    void Limpar();

    int Linhas() const { return FLinhas; }
    const QStringList& Campos() const { return FCampos; }
    // Index of a field of the last query (case-insensitive), or -1.
    int IndiceCampo(const QString& campo) const;
    // The raw value of a field in a row; invalid for an unknown field or row.
    QVariant Valor(int linha, const QString& campo) const;
    QVariant Valor(int linha, int indiceCampo) const;
    // The value as text with the blanks around it removed (codes and flags
    // of CHAR columns come back padded).
    QString Texto(int linha, const QString& campo) const;

    // The text a column shows for a value.
    static QString TextoExibido(const ColunaConsulta& coluna, const QVariant& valor);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int IndiceDaColuna(int coluna) const;

    QList<ColunaConsulta> FColunas;
    QStringList FCampos;
    QHash<QString, int> FIndiceCampos; // upper-cased field name -> index
    QVector<int> FCampoDaColuna;       // grid column -> field index (-1 unknown)
    QVector<QVariant> FValores;        // FLinhas x FCampos.size(), row after row
    int FLinhas = 0;
};
