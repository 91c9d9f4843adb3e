#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/composicoes.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Gestão de composições": kits, services and packages sold as one item
// (KITMASTER), each made of products in given quantities (KITPROD). A second,
// smaller editor keeps the items of the loaded composition, with its own
// pair of flags. The code is fixed once the composition is saved. Opened by
// the main window's "Composição de Serviços": TfrmComposicoes form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TfrmComposicoes : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TfrmComposicoes(QWidget* parent = nullptr);

    QTableView* gridKits = nullptr;

    // Composition fields.
    QFrame* pnlCadastro = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edValor = nullptr;
    QLineEdit* edComissao = nullptr;

    // Indicators.
    QFrame* pnlIndicadores = nullptr;
    QLabel* lblQuantidade = nullptr;
    QLabel* lblCusto = nullptr;
    QFrame* pnlRodapeEditor = nullptr;

    // Items.
    QFrame* pnlItens = nullptr;
    QPushButton* btnNovoItem = nullptr;
    QPushButton* btnSalvarItem = nullptr;
    QPushButton* btnExcluirItem = nullptr;
    QFrame* pnlItemEditor = nullptr;
    QLineEdit* edProduto = nullptr;
    QPushButton* btnBuscarProduto = nullptr;
    QLabel* lblProdutoNome = nullptr;
    QLineEdit* edQuantidade = nullptr;
    QTableView* gridItens = nullptr;

    // State, readable by the opener and by tests.
    const QString& Codigo() const { return FCodigo; }
    int ItemId() const { return FItemID; }
    bool ItemAlterado() const { return FItemAlterado; }
    ModeloGrade* Itens() const { return FItens; }

    // Handlers of the item editor.
    void btnNovoItemClick();
    void btnSalvarItemClick();
    void btnExcluirItemClick();
    void btnBuscarProdutoClick();
    void ItemEditorChange();
    void gridItensDblClick();

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    void AtualizarEstadoEditor() override;
    bool HaAlteracoes() const override { return FAlterado || FItemAlterado; }
    bool ConfirmarDescarte() override;
    bool TeclaExtra(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    bool Armazenada() const { return FKitID > 0 && !FModoNovo; }
    void CarregarItens();
    void AtualizarIndicadores();
    void LimparItem();
    void AbrirItem();
    bool BuscarProduto(const QString& codigo, bool avisar);
    bool ValidarItem();
    bool SalvarItem();
    void ExcluirItem();

    // The loaded composition's key is the pattern's FID.
    int& FKitID = FID;
    int FItemID = 0;
    QString FCodigo;
    bool FItemCarregando = false;
    bool FItemAlterado = false;
    ModeloGrade* FItens = nullptr;
};
