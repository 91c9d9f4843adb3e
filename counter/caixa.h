#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/banco/caixaatual.h"
#include "core/base/dinheiro.h"
#include "core/banco/escrita.h"

// The cash register: one control row in CONTCAIXA (the number open now and
// the last number issued) and one CONTDATA row per opening (date and cash
// float). Every posting carries the current number in its CAIXA column.
//
// Open, close and reopen each run in one transaction on the given
// connection. The control row is changed by an UPDATE guarded by the state
// the action expects; when no row or more than one changes, or the engine
// reports an update or lock conflict with another terminal, the action fails
// with MensagemCaixaAlterado and leaves both tables as they were.

// "O estado do caixa foi alterado por outro terminal."
extern const QString MensagemCaixaAlterado;

// The control row as read by "SELECT FIRST 1 ID, CAIXA, NUMEDADOR FROM
// CONTCAIXA ORDER BY ID DESC".
struct ControleCaixa {
    bool Encontrado = false; // the control row exists
    int ID = 0;              // 0 when missing
    int Caixa = 0;           // 0 when closed, NULL or missing
    int Numerador = 0;       // last number issued; NULL reads as Caixa
};
ControleCaixa LerControleCaixa(QSqlDatabase db = Conexao());

// Reads the control row and creates it (CAIXA 0, NUMEDADOR 0) when the table
// is empty. Meant to run inside an action's transaction. Fails with "Nao foi
// possivel inicializar o controle do caixa." when the row is still missing.
ControleCaixa GarantirControle(QSqlDatabase db = Conexao());

// Service tickets still open (STATUS 0 or empty).
int ContarAtendimentosAbertos(QSqlDatabase db = Conexao());

// The newest opening of a number: its date and cash float.
struct AberturaCaixa {
    bool Encontrada = false;
    QDate Data;
    Dinheiro Valor;
};
AberturaCaixa UltimaAbertura(int caixa, QSqlDatabase db = Conexao());

// Whether the number has at least one opening row (it can be reopened).
bool ExisteAberturaCaixa(int caixa, QSqlDatabase db = Conexao());

// The highest number ever issued: NUMEDADOR of the control row, or the
// highest number with an opening row when that is higher (a control row
// whose NUMEDADOR was left empty by older versions).
int MaiorCaixaEmitido(QSqlDatabase db = Conexao());

// An opening amount as typed (LerNumeroSimples): optional blanks around, an
// optional sign, digits with the decimal comma or point and, before them,
// the thousands points of an amount as the program shows it ("150", "150,5",
// ",75", "-3", "1.800,00"). False for anything else.
bool LerValorAbertura(const QString& texto, Dinheiro& valor);

// Opens the next number with the date and the cash float (0 or more) and
// answers that number. Refusals: "Informe um valor inicial valido." (before
// any transaction), "O caixa ja esta aberto.", MensagemCaixaAlterado.
int AbrirCaixa(const QDate& data, const Dinheiro& valor, QSqlDatabase db = Conexao());

// Closes the number `caixa`, expected to be open in the control row
// `controleID` (both as the caller last read them). NUMEDADOR and CONTDATA
// are not touched; open service tickets stay as they are. Refusals: "O caixa
// ja esta fechado." (caixa not above 0), MensagemCaixaAlterado.
void FecharCaixa(int controleID, int caixa, QSqlDatabase db = Conexao());

// Makes an earlier number current again, for a register closed by mistake;
// writes no opening row and keeps NUMEDADOR. Refusals before any
// transaction: "Feche o caixa atual antes de reabrir outro.", "Informe o
// numero do caixa que deseja reabrir." (not above 0), "Nao existe historico
// de abertura para esse caixa."; inside it MensagemCaixaAlterado (another
// terminal opened a register in between).
void ReabrirCaixa(int caixa, QSqlDatabase db = Conexao());

// The pause point of open, close and reopen, for tests of several terminals
// (DefinirPausaEscrita): right after the action's transaction (or savepoint)
// began, before anything is read or changed.
inline const QString PausaAcaoCaixa = QStringLiteral("AcaoCaixa");
