#pragma once
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/cadastro/cadastroregras.h"

// Rules of the payment forms table FORMAPAGA. Each function takes the
// connection (a terminal), so two terminals can be raced in tests.

namespace TextosFormaPagamento {
inline const QString CodigoInvalido = QStringLiteral("Informe um código entre 01 e 99.");
inline const QString CodigoEmUso = QStringLiteral("Este código já está sendo usado por outra forma de pagamento.");
inline const QString NaoEncontrada = QStringLiteral("A forma de pagamento selecionada não foi encontrada.");
inline const QString Limite = QStringLiteral("O limite de 99 formas de pagamento foi atingido.");
inline const QString Reservada = QStringLiteral("A forma 01 - Dinheiro é reservada pelo sistema e não pode ser excluída.");
inline const QString EmAtendimentos =
    QStringLiteral("Esta forma de pagamento está vinculada a atendimentos e não pode ser excluída.");
inline const QString ComTitulos =
    QStringLiteral("Esta forma de pagamento possui títulos registrados e não pode ser excluída.");
inline const QString Conflito = QStringLiteral("A forma de pagamento foi alterada em outro terminal ao mesmo tempo. "
                                               "Nada foi gravado; carregue-a novamente e repita a operação.");
} // namespace TextosFormaPagamento

// The settlement behaviours ("S", "N", "C") and their names.
// Index of a stored BX (trimmed, upper-cased): 0 "S", 1 "N", 2 "C", -1 other.
int IndiceComportamento(const QString& bx);
// "S", "N" or "C" for an index; empty for any other.
QString LetraComportamento(int indice);
// "Baixa automática", "Mantém em aberto", "Cartão com taxas", or
// "Não definido" for no choice.
QString NomeComportamento(int indice);

// The highest CD plus one ("SELECT COALESCE(MAX(CD), 0) + 1 ...").
int ProximoCodigoFormaPagamento(QSqlDatabase db);

// Another form (ID different) holds this code.
bool CodigoFormaPagamentoEmUso(QSqlDatabase db, int codigo, int id);

// Stores a form in one transaction (joins one already active).
//  id = 0: a new form with its code; its key comes from the generator
//    FORMAPAGA read through RDB$DATABASE; VALOR, VALOR1, VALOR2 are 0.
//  id > 0: the stored form; only NOME and BX change (CD is fixed).
// The name is trimmed and cut to 20. A taken code raises RecusaCadastro
// (field "edCodigo"), also when another terminal stored it first; a form
// deleted meanwhile raises ErroSistema (NaoEncontrada). Answers the key.
int GravarFormaPagamento(QSqlDatabase db, int id, int codigo, const QString& nome, const QString& bx);

// Why a form cannot be deleted: the code 01 is reserved for money; service
// records (ATENDIMENTO) point to it; titles (RECARQ.DUPLICATA beginning with
// its two-digit code and "-") were posted in it. Empty when it may go.
QString MotivoBloqueioExclusaoFormaPagamento(QSqlDatabase db, int id, int codigo);

// Deletes a form in one transaction (joins an active one); refuses with
// RecusaCadastro when MotivoBloqueioExclusaoFormaPagamento finds a reason.
void ExcluirFormaPagamento(QSqlDatabase db, int id, int codigo);
