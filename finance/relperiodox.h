#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/relatorio/filtrorelatorio.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The reports of the payable titles (PAGARQ): the shared report form and
// filter screen, and "Títulos por período" (TFormRelPeriodoX ->
// TFormRelPPerQui). The other reports (emitted, by supplier, paid) are in
// finance/relpagar.h and build on the same pieces. Every typed value reaches
// the queries as a parameter.

// Pieces shared by the filter screens of the payable titles.
namespace TitulosPagar {

// The list query of the titles: one row per title of the condition, the
// supplier's name from the title, else from the register, else "Fornecedor
// não informado"; null amounts count as 0; the write-off type's name, else
// "Sem tipo". The total column is named by the caller.
QString ConsultaTitulos(const QString& nomeTotal);
// Count and sums of the titles of the condition that follows.
QString ConsultaTotais(const QString& nomeTotal);
// Runs the totals query: count and three sums.
void LerTotais(const QString& sql, const QVariantMap& parametros, int& quantidade, Dinheiro& valor, Dinheiro& juros,
               Dinheiro& total);
// The list of the titles of the condition, in the order given, into dados,
// then their count and sums. The sums are zero when the list fails.
void CarregarTitulos(DadosRelatorio& dados, const QString& nomeTotal, const QString& condicao, const QString& ordem,
                     const QVariantMap& parametros, int& quantidade, Dinheiro& valor, Dinheiro& juros,
                     Dinheiro& total);
// The parameters of the condition: the two dates (:DATA_INICIAL,
// :DATA_FINAL) and, unless it is 0 (all), the code of the other filter
// under its name.
QVariantMap ParametrosPeriodo(const QDate& inicial, const QDate& final, const QString& nomeCodigo, int codigo);
// The summary panel texts: the count and three amounts in "R$ #,##0.00".
void MostrarTotais(QLabel* lblQuantidade, QLabel* lblValor, QLabel* lblJuros, QLabel* lblTotal, int quantidade,
                   const Dinheiro& valor, const Dinheiro& juros, const Dinheiro& total);

// The period group: its caption (bold) over the two date pickers (see
// CriarPeriodo).
QWidget* Periodo(QWidget* pai, const QString& legenda, QDateEdit* inicial, QDateEdit* final);
// The value labels of the summary panel, zeroed: lblQuantidade, lblValor,
// lblJuros and lblTotal.
void ValoresResumo(QWidget* pai, QLabel*& quantidade, QLabel*& valor, QLabel*& juros, QLabel*& total);
// A money column of the grid ("#,##0.00", right aligned).
ColunaGrade ColunaMoeda(const char* campo, const QString& titulo, int largura);
// The grid columns after the dates, from the title to its total; only the
// widths of the supplier and the write-off type and the total's field vary.
QList<ColunaGrade> ColunasTitulo(int larguraFornecedor, int larguraTipo, const char* campoTotal);
// The grid of the screens by due date.
QList<ColunaGrade> ColunasPorVencimento();
// What every screen of these titles sets for the shared layout.
TFormFiltroRelatorio::Opcoes Opcoes(const char* nome, const QString& titulo, const QString& subtitulo,
                                    const QString& tituloLista, const QSize& tamanho);

} // namespace TitulosPagar

// ---------------------------------------------------------------------------
// Report forms (A4 landscape): the titles grouped by a date or by supplier,
// the subtotals of each group and the totals passed in by the filter screen.
// ---------------------------------------------------------------------------
class RelatorioTitulosPagar : public FormRelatorio
{
public:
    enum class Tipo { Vencimento, Emissao, Fornecedor, Baixa };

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

// The reports filtered by supplier and situation.
class RelatorioTitulosFornecedor : public RelatorioTitulosPagar
{
public:
    // Keeps the titles (not owned, never changed) and the texts and totals
    // to print. Throws ErroSistema "A consulta de títulos não foi
    // informada." without titles and "A consulta de títulos não está
    // aberta." when they are closed.
    void Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& AFornecedor, const QString& ASituacao, int AQuantidade,
                    const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral);

protected:
    using RelatorioTitulosPagar::RelatorioTitulosPagar;
};

// "CONTAS A PAGAR  |  TÍTULOS POR PERÍODO": payable titles grouped by due
// date, with the subtotals of each date and the totals passed in by its
// filter screen.
class TFormRelPPerQui : public RelatorioTitulosFornecedor
{
public:
    TFormRelPPerQui();

    static QString TituloRelatorio() { return QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR PERÍODO"); }
};

// ---------------------------------------------------------------------------
// Filter screens of the titles by a period, situation and supplier, with
// their count and totals. Open with the current month already listed.
// ---------------------------------------------------------------------------
class TFormFiltroTitulosPagar : public TFormFiltroRelatorio
{
    Q_OBJECT
public:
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
        // The supplier lookup: opens it modally and answers whether it
        // closed with a code (then in CodigoSelecionado). Without it the
        // "Buscar" button is disabled.
        std::function<bool(QWidget* pai)> buscaFornecedor;
        // The supplier's name is cut again (with an ellipsis) whenever its
        // label is resized.
        bool recortarNome = false;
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
    QVariantMap AplicarParametros() const;
    // Creates a report form of the supplier and situation kind and fills it
    // with the company snapshot, the filters and the totals on screen.
    template <class R> std::unique_ptr<FormRelatorio> RelatorioConfigurado()
    {
        auto relatorio = std::make_unique<R>();
        Configurar(*relatorio);
        return relatorio;
    }

private:
    void Configurar(RelatorioTitulosFornecedor& relatorio) const;
    void btnBuscarFornecedorClick();
    void MostrarFornecedorNome();

    Variante FVariante;
    QString FFornecedorNome;
    int FQuantidade = 0;
    Dinheiro FTotalValor;
    Dinheiro FTotalJuros;
    Dinheiro FTotalGeral;
};

// "Títulos por período": payable titles by due period, supplier and
// situation, and the report TFormRelPPerQui. Opens with the current month's
// open titles already listed.
class TFormRelPeriodoX : public TFormFiltroTitulosPagar
{
    Q_OBJECT
public:
    // Throws ErroSistema when the connection is missing.
    explicit TFormRelPeriodoX(QWidget* parent = nullptr);

    // The supplier lookup: opens it modally and answers whether it closed
    // with OK (the code chosen is then in CodigoSelecionado). Tests may put
    // another in its place; without one the "Buscar" button is disabled.
    static std::function<bool(QWidget* pai)> BuscaFornecedor;

protected:
    std::unique_ptr<FormRelatorio> CriarRelatorio() override;
};
