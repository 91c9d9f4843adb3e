#pragma once
#include <QDate>
#include <QString>
#include <memory>

#include "core/filtrorelatorio.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The reports of the payable titles (PAGARQ) besides "Títulos por período"
// (core/relperiodox.h), each a filter screen with its report form:
//   TFormRelEmiX     "Títulos emitidos"        -> TFormRelPEmiQui
//   TFormRelPorCliX  "Títulos por fornecedor"  -> TFormRelRPCli
//   TFormRelBaixaX   "Títulos baixados"        -> TFormRelPBaiQui
// Every typed value reaches the queries as a parameter.

// ---------------------------------------------------------------------------
// Report forms (A4 landscape): the titles grouped by a date or by supplier,
// the subtotals of each group and the totals passed in by the filter screen.
// ---------------------------------------------------------------------------
class RelatorioTitulosPagar : public FormRelatorio
{
public:
    enum class Tipo { Emissao, Fornecedor, Baixa };

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FTitulos; }

protected:
    RelatorioTitulosPagar(const QString& nome, Tipo tipo);
    // Checks and keeps what every variant receives; throws ErroSistema with
    // the variant's texts for missing or closed titles.
    void Guardar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                 const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                 const QDate& ADataFinal, const QString& AFiltro, int AQuantidade, const Dinheiro& ATotalValor,
                 const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral);

private:
    Tipo FTipo;
    const DadosRelatorio* FTitulos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FPeriodo;
    QString FFiltro;
    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral; // TOTAL_PAGO of the paid titles
};

// "CONTAS A PAGAR  |  TÍTULOS EMITIDOS": grouped by emission date.
class TFormRelPEmiQui : public RelatorioTitulosPagar
{
public:
    TFormRelPEmiQui();
    void Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& AFornecedor, const QString& ASituacao, int AQuantidade,
                    const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral);
};

// "CONTAS A PAGAR  |  TÍTULOS POR FORNECEDOR": grouped by supplier code; the
// group shows the supplier text of its first row.
class TFormRelRPCli : public RelatorioTitulosPagar
{
public:
    TFormRelRPCli();
    void Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& AFornecedor, const QString& ASituacao, int AQuantidade,
                    const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral);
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

// ---------------------------------------------------------------------------
// Filter screens of the titles by a period, situation and supplier.
// ---------------------------------------------------------------------------
class TFormFiltroTitulosPagar : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
    QDateEdit* dtInicial;
    QDateEdit* dtFinal;
    QComboBox* cbSituacao;
    QLineEdit* edFornecedorCodigo;
    QPushButton* btnBuscarFornecedor;
    QLabel* lblFornecedorNome;
    QLabel* lblQuantidade;
    QLabel* lblValor;
    QLabel* lblJuros;
    QLabel* lblTotal;

    int Quantidade() const { return FQuantidade; }
    Dinheiro TotalValor() const { return FTotalValor; }
    Dinheiro TotalJuros() const { return FTotalJuros; }
    Dinheiro TotalGeral() const { return FTotalGeral; }
    QString FornecedorNome() const { return FFornecedorNome; }

    // The typed supplier code; text that is not an integer and a negative
    // number give 0 ("all suppliers").
    int CodigoFornecedorFiltro() const;
    // Looks the supplier up and shows its name; with aviso, an unknown
    // supplier is warned about. Answers whether the filter is valid.
    bool ValidarFornecedor(bool aviso);
    // "Títulos em aberto", "Títulos baixados" or "Todos os títulos".
    QString TextoSituacao() const;
    // "%.6d - %s" of the chosen supplier, or "Todos os fornecedores".
    QString TextoFornecedor() const;

    // What distinguishes the screens of this kind.
    struct Variante {
        Opcoes opcoes;
        QString legendaPeriodo; // "PERÍODO DA EMISSÃO"
        QString campoData;      // "P.EMISSAO"
        QString ordem;          // "ORDER BY ..."
        int situacaoInicial = 0; // 0 "Em aberto", 1 "Baixados", 2 "Todos"
        QList<ColunaGrade> colunas;
    };

protected:
    // Builds the filters, then checks the supplier and runs the first refresh.
    TFormFiltroTitulosPagar(const Variante& variante, QWidget* parent);

    bool ValidarFiltros() override;
    void CarregarConsulta(DadosRelatorio& dados) override;
    void AtualizarTotais() override;
    QString TextoListaResumo() const override;
    QString MensagemSemDados() const override;
    QWidget* PrimeiroFiltro() const override;
    bool FiltrarTecla(QWidget* alvo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QString MontarCondicao() const;
    QVariantList AplicarParametros() const;

private:
    void btnBuscarFornecedorClick();
    void MostrarFornecedorNome();

    Variante FVariante;
    QString FFornecedorNome;
    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral;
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
    QVariantList AplicarParametros() const;

    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalPago;
};
