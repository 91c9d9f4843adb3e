#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/produtos.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QWidget;

// "Cadastro de produtos e serviços": the products sold at the counter, the
// services and the materials the salon uses itself (table PRODUTOS), with
// the stock-ledger rows of opening stock and adjustments. Opened by the
// main window's "Cadastro Produtos": TFormProd form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormProd : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormProd(QWidget* parent = nullptr);

    // List.
    QTableView* gridProdutos = nullptr;
    QComboBox* cbFiltroTipo = nullptr;

    // Editor pages.
    QTabWidget* pgCadastro = nullptr;
    QWidget* tabGeral = nullptr;
    QWidget* tabEstoque = nullptr;
    QWidget* tabFiscal = nullptr;

    // "Dados gerais".
    QLineEdit* edCodigo = nullptr;
    QComboBox* cbTipoProduto = nullptr;
    QComboBox* cbGrupo = nullptr;
    QLineEdit* edNome = nullptr;
    QComboBox* cbUnidade = nullptr;
    QLineEdit* edPrecoVenda = nullptr;
    QLineEdit* edCusto = nullptr;
    QLineEdit* edComissao = nullptr;
    QLabel* lblGeralAjuda = nullptr;

    // "Estoque e fornecedor".
    QLineEdit* edEstoqueAtual = nullptr;
    QLineEdit* edEstoqueMinimo = nullptr;
    QLineEdit* edLocalizacao = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QLineEdit* edCustoMedio = nullptr;
    QTableView* gridEstoque = nullptr;

    // "Fiscal e observações".
    QLineEdit* edIPI = nullptr;
    QLineEdit* edClassificacao = nullptr;
    QLineEdit* edImpFiscal = nullptr;
    QLineEdit* edCubagem = nullptr;
    QLineEdit* edComposicao = nullptr;
    QLineEdit* edTipoInterno = nullptr;
    QPlainTextEdit* memObservacao = nullptr;

    ModeloGrade* Historico() const { return FHistorico; }
    const QString& CodigoOriginal() const { return FCodigoOriginal; }
    const Dinheiro& EstoqueOriginal() const { return FEstoqueOriginal; }
    const Dinheiro& MedioOriginal() const { return FMedioOriginal; }

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    void CarregarCombos() override;
    QString MotivoBloqueioExclusao() override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    void AbrirHistorico();
    DadosProduto PreencherParametros() const;

    // The number edits' texts and the combos' choices as loaded.
    void GuardarComoCarregado();
    bool ComoCarregado(const QWidget* campo, const QString& texto) const;

    Dinheiro FEstoqueOriginal;
    Dinheiro FMedioOriginal;
    QString FCodigoOriginal;
    // The stored product as loaded: a save writes only what the user changed
    // over it.
    ProdutoCarregado FCarregado;
    QHash<const QWidget*, QString> FComoCarregado;
    ModeloGrade* FHistorico = nullptr;
};
