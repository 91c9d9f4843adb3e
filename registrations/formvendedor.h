#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/vendedores.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTableView;
class QWidget;

// "Profissionais e vendedores": the salon's professionals (table VENDEDOR),
// who perform services, sell and earn commissions. A professional's code is
// chosen while the record is new and never changes once saved. Opened by
// the main window's "Cadastro de Profissionais": TFormVendedor form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormVendedor : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormVendedor(QWidget* parent = nullptr);

    QTableView* gridVendedores = nullptr;

    QScrollArea* scrollCampos = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edEndereco = nullptr;
    QLineEdit* edCidade = nullptr;
    QLineEdit* edEstado = nullptr;
    QLineEdit* edCEP = nullptr;
    QLineEdit* edCPF = nullptr;
    QLineEdit* edRG = nullptr;
    QLineEdit* edTelefone = nullptr;
    // The admission date: the box unticked means no date.
    QCheckBox* chkAdmissao = nullptr;
    QDateEdit* dtAdmissao = nullptr;
    QLineEdit* edSalario = nullptr;
    QLineEdit* edValorPadrao = nullptr;
    QLineEdit* edAluguel = nullptr;
    QComboBox* cbAgenda = nullptr;
    QPlainTextEdit* memMateriais = nullptr;
    QFrame* pnlRodapeEditor = nullptr;

    int Codigo() const { return FCodigo; }

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    QString MotivoBloqueioExclusao() override;
    QString TextoModo() const override;
    void AtualizarEstadoEditor() override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    DadosVendedor PreencherParametros() const;

    int FCodigo = 0;
};
