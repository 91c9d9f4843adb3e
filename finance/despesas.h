#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/base/dinheiro.h"
#include "core/relatorio/relatorio.h"

// The store's expenses (DESPLOJA): one row per expense, written against the
// cash register open when the entry was started. The rules below run
// without a window, so the screens and tests share them.
namespace Despesas {

// The conflict of a save whose cash register is no longer the open one (a
// terminal closed it, or closed it and opened the next).
QString TextoCaixaAlterado();

// The next number of the DESPLOJA generator, read when an entry is started
// (the number is used up even when the entry is abandoned). A missing
// generator or a value that is not above 0 is reported (ErroSistema or
// ErroBanco): an expense never gets ID 0.
int ProximoIdDespesa(QSqlDatabase db = Conexao());

// One entry being typed.
struct Lancamento {
    int id = 0;
    QDate data;
    int caixa = 0;
    QString historico;
    Dinheiro valor;
    bool novo = true; // an insert; otherwise an update of the row with this ID
};

// Writes the entry in one transaction of the write path: the open cash
// register is read again inside it, and an entry of another register (closed
// meanwhile by another terminal) is refused with TextoCaixaAlterado(); then
// the row is inserted, or updated by its ID (exactly one row). Throws; on a
// failure nothing is written.
void GravarDespesa(const Lancamento& lancamento, QSqlDatabase db = Conexao());

// Deletes the row with this ID (exactly one row, else the engine's error).
void ExcluirDespesa(int id, QSqlDatabase db = Conexao());

// Deletes the rows of a cash register whose VALOR is null or 0; answers how
// many.
int LimparDespesasZeradas(int caixa, QSqlDatabase db = Conexao());

// Count and total of a cash register's rows.
struct Resumo {
    int quantidade = 0;
    Dinheiro total;
};
Resumo ResumoDespesas(int caixa, QSqlDatabase db = Conexao());

// Whether any expense lies in the range of cash register numbers.
bool ExistemDespesas(int caixaInicial, int caixaFinal, QSqlDatabase db = Conexao());

} // namespace Despesas

// "CONTROLE DE DESPESAS": the expenses of a range of cash registers, grouped
// by cash register with a subtotal each and the grand total. Runs its own
// queries (the rows and the short company header).
class TFormDespQui : public FormRelatorio
{
public:
    TFormDespQui();

    // A final number lower than the initial one becomes the initial one.
    // Throws ErroSistema without a connection, ErroBanco on a query error.
    void Configurar(int ACaixaInicial, int ACaixaFinal);

    int CaixaInicial() const { return FCaixaInicial; }
    int CaixaFinal() const { return FCaixaFinal; }

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return &FDespesas; }

private:
    int FCaixaInicial = 0;
    int FCaixaFinal = 0;
    CabecalhoEmpresa FEmpresa;
    DadosRelatorio FDespesas;
};
