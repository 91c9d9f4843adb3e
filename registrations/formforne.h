#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/fornecedores.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QWidget;

// "Fornecedores": the salon's suppliers (table FORNECEDOR). Opened by the
// main window's "Cadastro Fornecedor": TFormForne form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormForne : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormForne(QWidget* parent = nullptr);

    // List.
    QTableView* gridFornecedores = nullptr;

    // Audit panel.
    QFrame* pnlAuditoria = nullptr;
    QLabel* lblOperador = nullptr;

    // Pages.
    QTabWidget* pgCadastro = nullptr;
    QWidget* tabDados = nullptr;
    QWidget* tabComunicacao = nullptr;

    // "Dados principais".
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edDocumento = nullptr;
    QLineEdit* edInscricao = nullptr;
    QLineEdit* edEndereco = nullptr;
    QLineEdit* edCidade = nullptr;
    QLineEdit* edUF = nullptr;
    QLineEdit* edCEP = nullptr;

    // "Telefones".
    QLineEdit* edTelefone = nullptr;
    QLineEdit* edCelular = nullptr;

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    QString MotivoBloqueioExclusao() override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    DadosFornecedor PreencherParametros() const;
};
