#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "core/relatorio/filtrorelatorio.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The receivables reports, each a filter screen with its report form:
//   TFormRelPag    "Titulos emitidos"                      -> TFormRelPagQui
//   TFormRelBaixa  "Clientes com saldo devedor"            -> TFormRelRBaiQui
//   TFormRelEmi    "Extrato de conta corrente do cliente"  -> TFormRelREmiQui
// The last two read the current accounts as the current-account screen does
// (finance/receber.h). Every typed value reaches the queries as a parameter.

// "CONTAS A RECEBER  |  TÍTULOS EMITIDOS" (A4 landscape): titles grouped by
// their emission or due date, with the subtotals of each date.
class TFormRelPagQui : public FormRelatorio
{
public:
    TFormRelPagQui();
    void Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& ABaseData, const QString& ACampoAgrupamento,
                    const QString& AVendedor, const QString& ASituacao, const QString& AForma, int AQuantidade,
                    const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FTitulos; }

private:
    const DadosRelatorio* FTitulos = nullptr;
    QString FCampoAgrupamento;
    QString FBaseData;
    CabecalhoEmpresa FEmpresa;
    QString FPeriodo;
    QString FFiltro;
    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral;
};

// What the two account reports keep: their rows (not owned), the header,
// and the count and sums passed in by their filter screen.
class RelatorioConta : public FormRelatorio
{
public:
    const DadosRelatorio* Dados() const override { return FDados; }

protected:
    using FormRelatorio::FormRelatorio;
    // Throws ErroSistema "A consulta de <consulta> nao foi informada." /
    // "... nao esta aberta." for missing or closed rows.
    void Guardar(const QString& consulta, const DadosRelatorio* ADados, const QString& AEmpresa,
                 const QString& AEndereco, const QString& ACidadeEstado, const QString& ADocumento, int AQuantidade,
                 const Dinheiro& ADebitos, const Dinheiro& ACreditos, const Dinheiro& ASaldo);
    // The description with the header, title, one filter line, footer and
    // the summary (the count line, debits, credits and the balance, in the
    // places of these columns).
    ModeloRelatorio ModeloConta(const QString& titulo, const QString& filtro, const QString& nomeFiltro,
                                const QString& rodape, const QString& tituloResumo, const QString& quantidade,
                                const char* colunaDebitos, const char* colunaCreditos, const QString& rotuloSaldo,
                                const char* colunaSaldo) const;

    const DadosRelatorio* FDados = nullptr;
    CabecalhoEmpresa FEmpresa;
    int FQuantidade = 0;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldo;
};

// "SALDOS DEVEDORES" (A4 portrait): one line per client in debit.
class TFormRelRBaiQui : public RelatorioConta
{
public:
    TFormRelRBaiQui();
    void Configurar(const DadosRelatorio* AClientes, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, int AQuantidade,
                    const Dinheiro& ATotalDebitos, const Dinheiro& ATotalCreditos, const Dinheiro& ASaldoDevedor);
    ModeloRelatorio Modelo() const override;
};

// "CONTA CORRENTE" (A4 portrait): one client's statement with the running
// balance, which starts from 0 at every generation.
class TFormRelREmiQui : public RelatorioConta
{
public:
    TFormRelREmiQui();
    void Configurar(const DadosRelatorio* AMovimentos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, int AClienteCodigo,
                    const QString& AClienteNome, int AQuantidade, const Dinheiro& ATotalDebitos,
                    const Dinheiro& ATotalCreditos, const Dinheiro& ASaldoFinal);
    ModeloRelatorio Modelo() const override;

private:
    QString FCliente;
};

// "Titulos emitidos": receivable titles of a period by emission or due date,
// situation, seller and payment form.
class TFormRelPag : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
    explicit TFormRelPag(QWidget* parent = nullptr);

    QDateEdit* dtInicial = nullptr;
    QDateEdit* dtFinal = nullptr;
    QComboBox* cbBaseData = nullptr;
    QComboBox* cbSituacao = nullptr;
    QLineEdit* edVendedor = nullptr;
    QComboBox* cbForma = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblValor = nullptr;
    QLabel* lblJuros = nullptr;
    QLabel* lblTotal = nullptr;

    int Quantidade() const { return FQuantidade; }
    Dinheiro TotalValor() const { return FTotalValor; }
    Dinheiro TotalJuros() const { return FTotalJuros; }
    Dinheiro TotalGeral() const { return FTotalGeral; }

protected:
    bool ValidarFiltros() override;
    void CarregarConsulta(DadosRelatorio& dados) override;
    void AtualizarTotais() override;
    QString TextoListaResumo() const override;
    QString MensagemSemDados() const override;
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
    QWidget* PrimeiroFiltro() const override;
    bool FiltrarTecla(QWidget* alvo, QKeyEvent* tecla) override;

private:
    int Vendedor() const;
    QString CampoData() const;

    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral;
};

// "Clientes com saldo devedor": every client whose balance is above zero.
class TFormRelBaixa : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
    explicit TFormRelBaixa(QWidget* parent = nullptr);

    QLabel* lblQuantidade = nullptr;
    QLabel* lblDebitos = nullptr;
    QLabel* lblCreditos = nullptr;
    QLabel* lblSaldo = nullptr;

    int Quantidade() const { return FQuantidade; }
    Dinheiro TotalDebitos() const { return FTotalDebitos; }
    Dinheiro TotalCreditos() const { return FTotalCreditos; }
    Dinheiro SaldoDevedor() const { return FSaldoDevedor; }

    // The list and its sums, without a window (the benchmark).
    static void CarregarDevedores(DadosRelatorio& dados, int& quantidade, Dinheiro& debitos, Dinheiro& creditos,
                                  Dinheiro& saldo);

protected:
    void CarregarConsulta(DadosRelatorio& dados) override;
    void AtualizarTotais() override;
    QString TextoListaResumo() const override;
    QString MensagemSemDados() const override;
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
    QWidget* PrimeiroFiltro() const override;

private:
    int FQuantidade = 0;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldoDevedor;
};

// "Extrato de conta corrente do cliente": one client's statement.
class TFormRelEmi : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
    explicit TFormRelEmi(QWidget* parent = nullptr);

    QLineEdit* edCliente = nullptr;
    QPushButton* btnLocalizar = nullptr;
    QLabel* lblClienteNome = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblDebitos = nullptr;
    QLabel* lblCreditos = nullptr;
    QLabel* lblSaldo = nullptr;

    int ClienteCodigo() const { return FClienteCodigo; }
    QString ClienteNome() const { return FClienteNome; }
    int Quantidade() const { return FQuantidade; }
    Dinheiro TotalDebitos() const { return FTotalDebitos; }
    Dinheiro TotalCreditos() const { return FTotalCreditos; }
    Dinheiro SaldoFinal() const { return FSaldoFinal; }
    int CorSaldo() const { return FCorSaldo; }

    bool VerificarCliente(bool mensagens);
    void LocalizarCliente();

protected:
    bool ValidarFiltros() override;
    void CarregarConsulta(DadosRelatorio& dados) override;
    void AtualizarTotais() override;
    QString TextoListaResumo() const override;
    QString TextoListaDesatualizada() const override;
    QString MensagemSemDados() const override;
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
    QWidget* PrimeiroFiltro() const override;
    bool FiltrarTecla(QWidget* alvo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ClienteAlterado();

    int FClienteCodigo = 0;
    QString FClienteNome;
    int FQuantidade = 0;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldoFinal;
    int FCorSaldo = 2562065;
};
