#pragma once
#include "core/cadastro/dialogobusca.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The lookups of the program. Each is created by its caller, shown through
// Dialogos::Executar and freed; the caller reads CodigoSelecionado (or
// ItemSelecionado, or the caption of TFormLcKit's Label7) afterwards. The
// functions at the end do all of that.

// Products for sale and compositions: "Pesquisa de produtos e composições".
// Writes CodigoSelecionado and ItemSelecionado ("*" before a composition's
// code); closing without a choice clears both.
class TFormLcPro : public DialogoBusca
{
    Q_OBJECT
public:
    explicit TFormLcPro(QWidget* parent = nullptr);

    QGroupBox* rgTipo = nullptr;
    QRadioButton* rbProdutos = nullptr;    // "Produtos para venda"
    QRadioButton* rbComposicoes = nullptr; // "Composições (kits)"

    // The item index of "Pesquisar em": 0 products, 1 compositions.
    int TipoPesquisa() const;

    // The SQL of the item search, also for the benchmark.
    static ConsultaBusca ConsultaItens(const QString& texto, bool composicoes);

public Q_SLOTS:
    void rgTipoClick();

protected:
    ConsultaBusca MontarConsulta(const QString& texto) const override;
    QString TextoResumo() const override;
    void AposPesquisar() override;
    void GravarEscolha(const QString& codigo) override;
    void GravarSemEscolha() override;

private:
    QButtonGroup* FGrupoTipo = nullptr;
    bool FComposicoesListadas = false;
};

// Clients: "Pesquisa de clientes". Writes CodigoSelecionado; closing without
// a choice clears it.
class TFormBusca : public DialogoBusca
{
    Q_OBJECT
public:
    explicit TFormBusca(QWidget* parent = nullptr);

    // The description and SQL of the client search, also for the benchmark.
    static DescricaoBusca DescricaoClientes();
    static ConsultaBusca ConsultaClientes(const QString& texto);

protected:
    ConsultaBusca MontarConsulta(const QString& texto) const override { return ConsultaClientes(texto); }
    QString TextoResumo() const override;
};

// Professionals: "Selecionar profissional". Writes CodigoSelecionado; closing
// in any way without a choice leaves "0".
class TFormBuscaVend : public DialogoBusca
{
    Q_OBJECT
public:
    explicit TFormBuscaVend(QWidget* parent = nullptr);

protected:
    ConsultaBusca MontarConsulta(const QString& texto) const override;
    QString TextoResumo() const override;
};

// Suppliers: "Localizar fornecedor". Writes CodigoSelecionado; closing with
// any result but OK clears it.
class TFormBuscaFor : public DialogoBusca
{
    Q_OBJECT
public:
    explicit TFormBuscaFor(QWidget* parent = nullptr);

protected:
    ConsultaBusca MontarConsulta(const QString& texto) const override;
    QString TextoResumo() const override;
};

// The older composition lookup: "Pesquisa Composição". Lists every
// composition in code order; typing moves to the first whose name starts
// with the text. The choice is only the caption of Label7 ("CODIGO - NOME"),
// set at creation and after each key press or click in the grid; there is
// no cancel.
class TFormLcKit : public DialogoBusca
{
    Q_OBJECT
public:
    explicit TFormLcKit(QWidget* parent = nullptr);

    QLabel* Label7 = nullptr;

    // The code named by a Label7 caption: the text before the first " - ",
    // trimmed; empty when " - " is missing or starts the caption.
    static QString CodigoDoRotulo(const QString& rotulo);

public Q_SLOTS:
    void AtualizarRotulo();

protected:
    ConsultaBusca MontarConsulta(const QString& texto) const override;
    void TextoAlterado() override;
};

// Clear the result, show the lookup and answer whether something was chosen.
bool BuscarCliente(QWidget* pai = nullptr);             // CodigoSelecionado
bool BuscarProfissional(QWidget* pai = nullptr);        // CodigoSelecionado, "0" with none
bool BuscarFornecedor(QWidget* pai = nullptr);          // CodigoSelecionado
bool BuscarProdutoOuComposicao(QWidget* pai = nullptr); // CodigoSelecionado and ItemSelecionado
// The code of the composition TFormLcKit hands back ("" for none).
QString BuscarComposicaoKit(QWidget* pai = nullptr);
