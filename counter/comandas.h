#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/banco/escrita.h"

// The counter's service tickets ("atendimentos", "comandas"): one CABMESA
// row per open ticket and one MESA row per item. The counter screen
// (TFormBalcao) calls these rules; each takes the connection so that two
// terminals can be tried against each other.

// "O caixa esta fechado. Abra o caixa antes de lancar vendas ou servicos."
extern const QString MensagemCaixaFechadoBalcao;
// "Abra o caixa antes de lancar vendas ou servicos": the item description
// while no cash register is open.
extern const QString AvisoCaixaFechadoBalcao;

// The cash register as the counter shows it: the number of the newest
// CONTCAIXA row (0 when closed, missing or empty) and the date of its
// opening as text in the short format ("dd/mm/yy"; empty without an
// opening row).
struct EstadoCaixaBalcao {
    int caixa = 0;
    QString data;

    bool Aberto() const { return caixa > 0; }
    // The opening date read back from its text (two-digit years within 50
    // years of today); invalid when there is none.
    QDate DataAbertura() const;
    // "CAIXA 0000007  |  17/12/26" or "CAIXA FECHADO".
    QString Texto() const;
};

EstadoCaixaBalcao LerEstadoCaixa(QSqlDatabase db = Conexao());

// Reads the cash state; fails with MensagemCaixaFechadoBalcao when closed.
EstadoCaixaBalcao VerificarCaixaAberto(QSqlDatabase db = Conexao());

// The next value of the generator CABMESA or MESA ("SELECT GEN_ID(<name>,
// 1) AS NOVO_ID FROM GERAID"); any other name fails with "Gerador nao
// permitido: " and the name.
int LerGeradorAtendimento(const QString& nome, QSqlDatabase db = Conexao());

// One open ticket as the list shows it.
struct Atendimento {
    int id = 0;
    int mesa = 0;
    int vendedor = 0;
    int cliente = 0;
    Dinheiro valor;        // header total as last written
    int status = 0;        // 0 open, anything else closed
    Dinheiro delivery;
    QString nomeCliente;   // "CONSUMIDOR" without a client row
    QString nomeAtendente; // "NAO INFORMADO" without a professional row
    Dinheiro total;        // sum of QUANT x VALOR of its items

    bool Aberto() const { return status == 0; }
};

// Every ticket with a number above 0, in number order.
QList<Atendimento> ListarAtendimentos(QSqlDatabase db = Conexao());

// Whether a ticket with that number exists.
bool AtendimentoExiste(int mesa, QSqlDatabase db = Conexao());

// The highest number in use plus one (at least 1).
int ProximoNumeroAtendimento(QSqlDatabase db = Conexao());

// "0007".
QString FormatarNumeroAtendimento(int mesa);

// Creates ticket `mesa` (above 0) for a client and a professional (1 for
// "none"), with total 0 and STATUS 0, in one transaction. Items left behind
// under that number by an earlier ticket are removed first, so they are
// never billed on the new one. Fails with MensagemAtendimentoJaAberto when
// the number exists (also when another terminal created it at the same
// moment).
void CriarAtendimento(int mesa, int cliente, int vendedor, QSqlDatabase db = Conexao());
// "O atendimento 0008 ja foi aberto em outro terminal."
QString MensagemAtendimentoJaAberto(int mesa);

// One item of a ticket.
struct ItemAtendimento {
    int id = 0;
    QString codigo;
    QString nome;
    int funcionario = 0;
    Dinheiro quantidade;
    Dinheiro valor;
    Dinheiro total;
    QString retorno; // "S" or "N"
};

QList<ItemAtendimento> ListarItensAtendimento(int mesa, QSqlDatabase db = Conexao());

// The code typed in the counter's code box, looked up: "*" and a
// composition code, or a product or service code.
struct ItemLocalizado {
    bool encontrado = false;
    QString codigo;   // as it goes into the box and into MESA.CODIGO
    QString nome;
    Dinheiro preco;
    QString mensagem; // why not found
};
ItemLocalizado LocalizarItem(const QString& texto, QSqlDatabase db = Conexao());

// Whether a professional with that code exists.
bool ProfissionalExiste(int codigo, QSqlDatabase db = Conexao());

// A quantity or price typed at the counter (LerNumeroSimples): "2", "2,5",
// "2.5", "1.800,00". Answers false for anything else.
bool ConverterNumero(const QString& texto, Dinheiro& valor);

struct NovoItemAtendimento {
    int mesa = 0;
    QString codigo;      // trimmed code ("*" before a composition)
    QString descricao;   // first 24 characters are stored
    int funcionario = 0;
    Dinheiro quantidade; // above 0
    Dinheiro valor;      // 0 or more
    bool retorno = false;
};

// Adds an item and recomputes the ticket's total in one transaction, and
// answers the item's ID. Inside that transaction the ticket must still
// exist (MensagemAtendimentoEncerrado otherwise: another terminal paid or
// deleted it) and be open ("Este atendimento esta fechado."). When another
// terminal changes the ticket at the same moment the whole addition is
// tried again; nothing of a refused item remains.
int AdicionarItem(const NovoItemAtendimento& item, QSqlDatabase db = Conexao());
// "O atendimento 0005 nao existe mais: foi pago ou excluido em outro
// terminal. O item nao foi incluido."
QString MensagemAtendimentoEncerrado(int mesa);

// The header total = sum of its items; answers the rows changed (0 when the
// ticket no longer exists).
int RecalcularTotal(int mesa, QSqlDatabase db = Conexao());

// Deletes one item and recomputes the total, in one transaction.
void ExcluirItemAtendimento(int id, int mesa, QSqlDatabase db = Conexao());

// Deletes the items and the header, in one transaction (joining one that is
// already running).
void ExcluirAtendimento(int mesa, QSqlDatabase db = Conexao());

// Change the ticket's client or professional; fail with
// MensagemAtendimentoNaoLocalizadoBalcao when the ticket no longer exists.
void TrocarClienteAtendimento(int mesa, int cliente, QSqlDatabase db = Conexao());
void TrocarProfissionalAtendimento(int mesa, int vendedor, QSqlDatabase db = Conexao());
// "Atendimento nao localizado."
extern const QString MensagemAtendimentoNaoLocalizadoBalcao;

// The client's last four visits, newest first: "dd/mm/yy  PROFISSIONAL".
QStringList HistoricoCliente(int cliente, QSqlDatabase db = Conexao());

// Number of items of a ticket.
int ContarItensAtendimento(int mesa, QSqlDatabase db = Conexao());

// The pause point of AdicionarItem, for tests of several terminals
// (DefinirPausaEscrita): after its transaction began and the ticket was read.
inline const QString PausaComandaItem = QStringLiteral("ComandaItem");
