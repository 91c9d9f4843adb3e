#pragma once
#include <QDialog>
#include <functional>
#include <optional>

#include "core/base/dinheiro.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// "Movimentação de estoque": a manual entry or exit of one product, or the
// exit of a composition ("kit") through its component products. The rules
// are in stock/movestoque.h; every write goes through the stock ledger.
class TFormMovEst : public QDialog
{
    Q_OBJECT
public:
    // Throws ErroSistema "A conexão principal do sistema não está
    // disponível." without the connection.
    explicit TFormMovEst(QWidget* parent = nullptr);

    // The product and composition lookup and the supplier lookup: each shows
    // its dialog and answers whether something was chosen (then in
    // ItemSelecionado / CodigoSelecionado). Tests may put others in place.
    static std::function<bool(QWidget* pai)> BuscaProduto;
    static std::function<bool(QWidget* pai)> BuscaFornecedor;

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlItem = nullptr;
    QLineEdit* edCodigo = nullptr;
    QPushButton* btnBuscarProduto = nullptr;
    QLabel* lblProdutoNome = nullptr;
    QLabel* lblTipoItem = nullptr;
    QLabel* lblEstoqueAtual = nullptr;
    QLabel* lblNovoEstoque = nullptr;
    QFrame* pnlMovimento = nullptr;
    QDateEdit* dtMovimento = nullptr;
    QComboBox* cbTipo = nullptr;
    QLineEdit* edQuantidade = nullptr;
    QLineEdit* edHistorico = nullptr;
    QFrame* pnlEntrada = nullptr;
    QLabel* lblEntradaTitulo = nullptr;
    QLineEdit* edValorVenda = nullptr;
    QLineEdit* edFornecedor = nullptr;
    QPushButton* btnBuscarFornecedor = nullptr;
    QLabel* lblFornecedorNome = nullptr;
    QLabel* lblResumo = nullptr;
    QLabel* lblStatus = nullptr;
    QFrame* pnlAcoes = nullptr;
    QPushButton* btnLimpar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnSalvar = nullptr;

    int ProdutoID() const { return FProdutoID; }
    QString CodigoItem() const { return FCodigoItem; }
    Dinheiro EstoqueAtual() const { return FEstoqueAtual; }
    bool ItemCarregado() const { return FItemCarregado; }
    bool Kit() const { return FKit; }

public Q_SLOTS:
    void btnSalvarClick();
    void btnLimparClick();
    void btnBuscarProdutoClick();
    void btnBuscarFornecedorClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    // Loads the typed code: a product, or "*" + a composition.
    bool CarregarItem(const QString& codigo);
    void CarregarProduto(const QString& codigo);
    void CarregarComposicao(const QString& codigo);
    void LimparItem(bool limparHistorico);
    void ConfigurarEntrada();
    void AtualizarResumo();
    // The balance after the movement typed; none (and why, in motivo) when
    // no balance can hold it.
    std::optional<Dinheiro> EstoqueApos(const Dinheiro& quantidade, QString* motivo) const;
    // Looks the typed supplier up and shows its name; false when it does
    // not exist.
    bool ValidarFornecedor();
    bool Validar(Dinheiro& quantidade, Dinheiro& valorVenda, int& fornecedor);
    void Salvar();
    void Status(const QString& texto, bool erro = false);
    bool Entrada() const;

    int FProdutoID = 0;
    QString FCodigoItem;
    Dinheiro FEstoqueAtual;
    bool FItemCarregado = false;
    bool FKit = false;
    bool FCarregando = false;
};
