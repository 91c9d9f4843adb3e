#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "finance/relperiodox.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The reports of the payable titles (PAGARQ) besides "Títulos por período"
// (finance/relperiodox.h, whose report form and filter screen they share), each
// a filter screen with its report form:
//   TFormRelEmiX     "Títulos emitidos"        -> TFormRelPEmiQui
//   TFormRelPorCliX  "Títulos por fornecedor"  -> TFormRelRPCli
//   TFormRelBaixaX   "Títulos baixados"        -> TFormRelPBaiQui
// Every typed value reaches the queries as a parameter.

// "CONTAS A PAGAR  |  TÍTULOS EMITIDOS": grouped by emission date.
class TFormRelPEmiQui : public RelatorioTitulosFornecedor
{
public:
    TFormRelPEmiQui();
};

// "CONTAS A PAGAR  |  TÍTULOS POR FORNECEDOR": grouped by supplier code; the
// group shows the supplier text of its first row.
class TFormRelRPCli : public RelatorioTitulosFornecedor
{
public:
    TFormRelRPCli();
};

// "CONTAS A PAGAR  |  TÍTULOS BAIXADOS": paid titles grouped by write-off date.
class TFormRelPBaiQui : public RelatorioTitulosPagar
{
public:
    TFormRelPBaiQui();
    void Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& ATipoBaixa, int AQuantidade, const Dinheiro& ATotalValor,
                    const Dinheiro& ATotalJuros, const Dinheiro& ATotalPago);
};

// "Títulos emitidos": titles by emission date, all situations at opening.
class TFormRelEmiX : public TFormFiltroTitulosPagar
{
    Q_OBJECT
public:
    explicit TFormRelEmiX(QWidget* parent = nullptr);

protected:
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
};

// "Títulos por fornecedor": titles by due date, in supplier order and
// grouped by supplier. Fitted into the monitor's work area when shown.
class TFormRelPorCliX : public TFormFiltroTitulosPagar
{
    Q_OBJECT
public:
    explicit TFormRelPorCliX(QWidget* parent = nullptr);

    // At most 1000 x 600 and the work area, centred in it.
    void AjustarTamanhoTela();

protected:
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
    void showEvent(QShowEvent* evento) override;
};

// "Títulos baixados": paid titles by write-off date and write-off type.
class TFormRelBaixaX : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
    explicit TFormRelBaixaX(QWidget* parent = nullptr);

    QDateEdit* dtInicial;
    QDateEdit* dtFinal;
    QComboBox* cbTipoBaixa;
    QLabel* lblQuantidade;
    QLabel* lblValor;
    QLabel* lblJuros;
    QLabel* lblTotal;

    int Quantidade() const { return FQuantidade; }
    Dinheiro TotalValor() const { return FTotalValor; }
    Dinheiro TotalJuros() const { return FTotalJuros; }
    Dinheiro TotalPago() const { return FTotalPago; }

    // Fills the type list ("000  Todos os tipos" first); done once, at creation.
    void CarregarTiposBaixa();
    // The chosen type's code; 0 (all types) when nothing is chosen.
    int TipoBaixaFiltro() const;
    // The chosen type's name, or "Todos os tipos de baixa".
    QString TextoTipoBaixa() const;

protected:
    bool ValidarFiltros() override;
    void CarregarConsulta(DadosRelatorio& dados) override;
    void AtualizarTotais() override;
    QString TextoListaResumo() const override;
    QString MensagemSemDados() const override;
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
    QWidget* PrimeiroFiltro() const override;

private:
    QString MontarCondicao() const;
    QVariantMap AplicarParametros() const;

    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalPago;
};
