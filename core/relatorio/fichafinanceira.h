#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include "core/base/dinheiro.h"
#include "core/relatorio/relatorio.h"

// The figures of a period card (a supplier's or a professional's account):
// the opening balance sums the debits less the credits of the movements
// dated before the first day; debits and credits those from the first to
// the last day, both included.
struct SaldosFicha {
    Dinheiro saldoInicial;
    Dinheiro debitos;
    Dinheiro creditos;
    Dinheiro SaldoFinal() const { return saldoInicial + debitos - creditos; }
};

// The report of a period card (A4 portrait): the company, the account's
// holder and the period in the header; per movement its own columns, then
// "DÉBITO" and "CRÉDITO" ("-" when zero) and the running balance "SALDO"
// from the opening balance; the four figures in the summary.
class FormFichaFinanceira : public FormRelatorio
{
public:
    // Keeps the movements (not owned, never changed; fields DEBITO and
    // CREDITO) and what the header and the summary print. Throws ErroSistema
    // "A consulta de movimentos não foi informada." without movements and
    // "A consulta de movimentos não está aberta." when they are closed.
    void Configurar(const DadosRelatorio* AMovimentos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, int ACodigo, const QString& ANome,
                    const QDate& ADataInicial, const QDate& ADataFinal, const Dinheiro& ASaldoInicial,
                    const Dinheiro& ATotalDebitos, const Dinheiro& ATotalCreditos, const Dinheiro& ASaldoFinal);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FMovimentos; }

protected:
    // titulo: the report's title; legenda and nomeLegenda: the caption over
    // the holder's line ("FORNECEDOR") and that line's name.
    FormFichaFinanceira(const QString& nome, const QString& titulo, const QString& legenda, const QString& nomeLegenda);
    // The columns before the debit one (which starts at x = 404).
    // Without movements the report still prints its header and summary.
    void ImprimirSemMovimentos() { FImprimirVazio = true; }
    virtual QList<ColunaRelatorio> ColunasMovimento(const DadosRelatorio* dados) const = 0;

private:
    QString FTitulo;
    QString FLegenda;
    QString FNomeLegenda;
    bool FImprimirVazio = false;
    const DadosRelatorio* FMovimentos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FTitular;
    QString FPeriodo;
    Dinheiro FSaldoInicial;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldoFinal;
};
