#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <vector>

class QSqlQuery;

// Rows held in memory. A query is read to its end and finished (no SELECT
// stays open behind a screen); the grid of a filter screen and its report
// share one set of rows, so the report fetches nothing again.
class LinhasLidas
{
public:
    LinhasLidas() = default;
    // Open, with these fields and no rows.
    explicit LinhasLidas(const QStringList& campos) { Abrir(campos); }

    // Reads every row of an executed query (its field names in upper case)
    // and finishes it. The data are open afterwards, also without rows.
    void Carregar(QSqlQuery& consulta);
    // Runs a statement with named parameters (":NOME", from the map) and
    // reads its rows. Throws ErroBanco.
    void CarregarSql(QSqlDatabase db, const QString& sql, const QVariantMap& parametros = {});

    void Abrir(const QStringList& campos);
    void Adicionar(const QVariantList& valores); // one row, in the fields' order
    void Adicionar(std::initializer_list<QVariant> valores);
    // Changes one value of a row and field that exist.
    void Definir(int linha, int campo, const QVariant& valor);
    // Keeps only the given rows (each at most once), in the given order.
    void ManterLinhas(const std::vector<int>& linhas);
    void Fechar();                               // closed, no fields, no rows
    void Reservar(int linhas);

    bool Aberto() const { return FAberto; }
    bool Vazio() const { return Quantidade() == 0; }
    int Quantidade() const { return FCampos.isEmpty() ? 0 : static_cast<int>(FValores.size() / FCampos.size()); }
    const QStringList& Campos() const { return FCampos; }
    // Index of a field without regard to case; -1 when absent.
    int IndiceCampo(const QString& campo) const;

    QVariant Valor(int linha, int campo) const;
    QVariant Valor(int linha, const QString& campo) const { return Valor(linha, IndiceCampo(campo)); }

private:
    void AdicionarValores(const QVariant* valores, qsizetype quantos);

    QStringList FCampos;
    QHash<QString, int> FIndices;
    QList<QVariant> FValores;
    bool FAberto = false;
};
