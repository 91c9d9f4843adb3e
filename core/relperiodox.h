#pragma once
#include <QDate>
#include <QString>
#include <functional>

#include "core/filtrorelatorio.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "CONTAS A PAGAR  |  TÍTULOS POR PERÍODO": payable titles grouped by due
// date, with the subtotals of each date and the totals passed in by its
// filter screen. A4 landscape.
class TFormRelPPerQui : public FormRelatorio
{
public:
    TFormRelPPerQui();

    // Keeps the titles (not owned, never changed) and the texts and totals
    // to print. Throws ErroSistema "A consulta de títulos não foi
    // informada." without titles and "A consulta de títulos não está
    // aberta." when they are closed.
    void Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& AFornecedor, const QString& ASituacao, int AQuantidade,
                    const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FTitulos; }

    static QString TituloRelatorio() { return QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR PERÍODO"); }

private:
    Dinheiro ValorCampoMoeda(const LinhaRelatorio& linha, const QString& campo) const;
    QString TextoCampoData(const LinhaRelatorio& linha, const QString& campo) const;

    const DadosRelatorio* FTitulos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FPeriodo;
    QString FFiltro;
    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral;
};

// "Títulos por período": payable titles by due period, supplier and
// situation, with their count and totals, and the report TFormRelPPerQui.
// Opens with the current month's open titles already listed.
class TFormRelPeriodoX : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
    // Throws ErroSistema when the connection is missing.
    explicit TFormRelPeriodoX(QWidget* parent = nullptr);

    // The supplier lookup: opens it modally and answers whether it closed
    // with OK (the code chosen is then in CodigoSelecionado). Without it the
    // "Buscar" button is disabled.
    static std::function<bool(QWidget* pai)> BuscaFornecedor;

    QDateEdit* dtInicial = nullptr;
    QDateEdit* dtFinal = nullptr;
    QComboBox* cbSituacao = nullptr;
    QLineEdit* edFornecedorCodigo = nullptr;
    QPushButton* btnBuscarFornecedor = nullptr;
    QLabel* lblFornecedorNome = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblValor = nullptr;
    QLabel* lblJuros = nullptr;
    QLabel* lblTotal = nullptr;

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

protected:
    bool ValidarFiltros() override;
    void CarregarConsulta(DadosRelatorio& dados) override;
    void AtualizarTotais() override;
    QString TextoListaResumo() const override;
    QString MensagemSemDados() const override;
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
    QWidget* PrimeiroFiltro() const override;
    bool FiltrarTecla(QWidget* alvo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString MontarCondicao() const;
    QVariantList AplicarParametros() const;
    void btnBuscarFornecedorClick();
    void MostrarFornecedorNome();

    QString FFornecedorNome;
    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral;
};
