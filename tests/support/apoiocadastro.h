#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/base/dinheiro.h"

class CadastroListaEditor;
class QAbstractButton;
class QTableView;
class QWidget;

// The steps the registration screens' tests repeat: typing into a field as
// a user does, clicking, choosing a row of a grid, reading the list, counting
// rows, and a second terminal on the test's database file.
namespace ApoioCadastro {

// The first column of the first row of a query, as a number.
int Contar(const QString& sql, const QVariantList& parametros = {});
// The first column of the first row of a query, as money.
Dinheiro Numero(const QString& sql, const QVariantList& parametros = {});
// A money value written with a dot ("10.5").
Dinheiro D(const char* texto);

// Focuses the field and types the text over what it holds (an edit or a
// memo is selected first; an empty text deletes the selection).
void Digitar(QWidget* campo, const QString& texto);
void Clicar(QAbstractButton* botao);

// Makes a grid's row the current one (the grid gets the focus).
void SelecionarLinha(QTableView* grade, int linha);
// The same, then Enter: the screen opens the row.
void AbrirLinha(QTableView* grade, int linha);

// A search text longer than every column: `inicio` (a stored name, say)
// repeated, separated by blanks, up to at least `tamanho` characters. A
// search that cut it to a column's length would find a row.
QString TextoLongo(const QString& inicio, int tamanho = 150);

// The texts a column of the screen's list shows, top to bottom.
QStringList ColunaDaLista(const CadastroListaEditor& f, int coluna);

// Another attachment to the same database file (another terminal).
class OutroTerminal
{
public:
    explicit OutroTerminal(const QString& caminho);
    ~OutroTerminal();
    OutroTerminal(const OutroTerminal&) = delete;
    OutroTerminal& operator=(const OutroTerminal&) = delete;

    static QString Nome() { return QStringLiteral("TerminalB"); }
    QSqlDatabase Db() const { return QSqlDatabase::database(Nome(), false); }
};

} // namespace ApoioCadastro
