#pragma once
#include <QDate>
#include <QWidget>

#include "finance/pagar.h"
#include "core/cadastro/editorcadastro.h"
#include "core/cadastro/dialogobusca.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// A date picker with a check box: the date counts only while it is ticked.
class TDataMarcada : public QWidget
{
    Q_OBJECT
public:
    explicit TDataMarcada(QWidget* parent = nullptr);

    QCheckBox* chkData;
    QDateEdit* edData;

    bool Marcada() const;
    QDate Data() const;
    // The date when ticked, an invalid date otherwise.
    QDate DataMarcada() const { return Marcada() ? Data() : QDate(); }
    void Definir(const QDate& data, bool marcada);
};

// "Localizar título a pagar": finds a payable title for the editor. The
// caller reads TituloID() after the dialog closed with OK.
class TFormBusDupX : public DialogoBusca
{
    Q_OBJECT
public:
    explicit TFormBusDupX(QWidget* parent = nullptr);

    // The chosen title's ID; 0 when none.
    int TituloID() const { return FTituloID; }

    // The search of a trimmed text: number or supplier name containing it,
    // or, for a whole number, the supplier of that code.
    static ConsultaBusca ConsultaTitulos(const QString& texto);

protected:
    ConsultaBusca MontarConsulta(const QString& texto) const override { return ConsultaTitulos(texto); }
    QString TextoResumo() const override;
    void GravarEscolha(const QString& codigo) override;
    void GravarSemEscolha() override {}

private:
    int FTituloID = 0;
};

// "Contas a pagar": the editor of the payable titles (new, load, save,
// delete, write-off and its reversal), without a list: titles are found
// with TFormBusDupX or by typing the number of an existing title. Deleting
// and reversing need a manager's authorisation.
class TFormCadDupX : public EditorCadastro
{
    Q_OBJECT
public:
    explicit TFormCadDupX(QWidget* parent = nullptr);

    QPushButton* btnLocalizar = nullptr;
    QPushButton* btnBaixar = nullptr;
    QPushButton* btnEstornar = nullptr;
    QLineEdit* edDuplicata = nullptr;
    QLineEdit* edFornecedor = nullptr;
    QPushButton* btnPesquisarFornecedor = nullptr;
    QLineEdit* edFornecedorNome = nullptr;
    TDataMarcada* dtEmissao = nullptr;
    TDataMarcada* dtVencimento = nullptr;
    TDataMarcada* dtBaixa = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* edBanco = nullptr;
    QLineEdit* edValor = nullptr;
    QLineEdit* edJuros = nullptr;
    QLabel* lblSituacao = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblStatus = nullptr;

    bool Baixado() const { return FBaixado; }
    int CodigoFornecedor() const { return FCodigoFornecedor; }
    // Whether the status line shows a problem (red).
    bool StatusComProblema() const { return FStatusProblema; }

    // The operations.
    void NovoTitulo();
    void CarregarTitulo(int id);
    void SalvarTitulo();
    void ExcluirTitulo();
    void BaixarTitulo();
    void EstornarBaixa();
    void LocalizarTitulo();
    void PesquisarFornecedor();
    // The bar's Salvar and Excluir (and Ctrl+S) run SalvarTitulo and ExcluirTitulo.
    void btnSalvarClick() override { SalvarTitulo(); }
    void btnExcluirClick() override { ExcluirTitulo(); }
    // The supplier check: fills the code and name of a registered supplier.
    bool VerificarFornecedor();

    static int CorStatusInformacao() { return 7566195; } // $737373
    static int CorStatusProblema() { return 220; }       // $0000DC

protected:
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    void CarregarCombos() override;
    bool PodeExcluir() override;
    void AtualizarEstadoEditor() override;
    bool TeclaExtra(QKeyEvent* evento) override;
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static Configuracao Configurar();
    void Status(const QString& texto, bool problema = false);
    void AtualizarResumo();
    void SelecionarTipo(const std::optional<int>& codigo);
    std::optional<int> TipoSelecionado() const;
    Dinheiro LerCampoValor(QLineEdit* edit, bool* ok) const;
    // Leaving the number of a new title: an existing title is loaded.
    void CarregarPorDuplicata();
    void SairFornecedor();
    bool AutorizarGerente();
    void OutraAlteracao();

    int FCodigoFornecedor = 0;
    bool FBaixado = false;
    bool FStatusProblema = false;
    // Fields other than the number changed since the editor was filled.
    bool FOutrasAlteracoes = false;
    bool FExcluido = false;
    bool FSaindo = false;
};
