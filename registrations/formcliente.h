#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/clientes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QWidget;

// "Clientes": the salon's clients (table CLIENTES) with their contacts,
// birthday, preferred professional and preferences. Opened by the main
// window's "Cadastro Clientes": TFormCliente form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormCliente : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormCliente(QWidget* parent = nullptr);

    // List.
    QTableView* gridClientes = nullptr;

    // Audit panel.
    QFrame* pnlAuditoria = nullptr;
    QLabel* lblOperador = nullptr;
    QLabel* lblUltimoAtendimento = nullptr;

    // Pages.
    QTabWidget* pgCadastro = nullptr;
    QWidget* tabDados = nullptr;
    QWidget* tabContato = nullptr;
    QWidget* tabPreferencias = nullptr;

    // "Dados principais".
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edDocumento = nullptr;
    QLineEdit* edRG = nullptr;
    QLineEdit* edNascimento = nullptr;
    QComboBox* cbProfissional = nullptr;
    QCheckBox* chkBloqueado = nullptr;

    // "Contato e endereço".
    QLineEdit* edTelefone = nullptr;
    QLineEdit* edCelular = nullptr;
    QLineEdit* edTelefoneAdicional = nullptr;
    QLineEdit* edEmail = nullptr;
    QLineEdit* edEndereco = nullptr;
    QLineEdit* edCidade = nullptr;
    QLineEdit* edUF = nullptr;
    QLineEdit* edCEP = nullptr;

    // "Preferências e observações".
    QPlainTextEdit* memPreferencias = nullptr;
    QPlainTextEdit* memObservacoes = nullptr;

    // The template of a new client's preferences (lines separated by CR LF).
    static const QString ModeloPreferencias;

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    void CarregarCombos() override;
    QString MotivoBloqueioExclusao() override;
    void NovoRegistro() override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    DadosCliente PreencherParametros() const;
};
