#pragma once
#include "core/acesso/cadastrousuarios.h"
#include "core/cadastro/cadastrolistaeditor.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "Usuários e permissões": who may log in (table QUIRVEL), whether each user
// is a manager or an employee, and which of six routines an employee may
// use. Passwords are stored only as salted hashes and never shown. The
// discard question offers saving (Sim / Não / Cancelar). Opened by the main
// window's "Manutenção de Senhas": TFormManSen form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormManSen : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormManSen(QWidget* parent = nullptr);

    QTableView* gridUsuarios = nullptr;

    QFrame* pnlCampos = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edSenha = nullptr;
    QCheckBox* chkMostrarSenha = nullptr;
    QGroupBox* rgTipoAcesso = nullptr;
    QRadioButton* rbGerencia = nullptr;     // "Gerência - acesso completo"
    QRadioButton* rbFuncionario = nullptr;  // "Funcionário - acesso controlado"
    QCheckBox* chkCaixa = nullptr;          // bit 1
    QCheckBox* chkImprimirCaixa = nullptr;  // bit 2
    QCheckBox* chkProdutos = nullptr;       // bit 4
    QCheckBox* chkReceber = nullptr;        // bit 8
    QCheckBox* chkPagar = nullptr;          // bit 16
    QCheckBox* chkEstoque = nullptr;        // bit 32
    QPushButton* btnTodas = nullptr;
    QPushButton* btnNenhuma = nullptr;
    QLabel* lblPermissoesAjuda = nullptr;
    QFrame* pnlRodapeEditor = nullptr;

    bool MasterOriginal() const { return FMasterOriginal; }

    // The handlers of this screen.
    void rgTipoAcessoClick();
    void chkMostrarSenhaClick();
    void btnTodasClick();
    void btnNenhumaClick();

    // The six boxes as the sum of their bits; ticks each box whose bit is
    // set in a value (other bits are ignored).
    int PermissoesParaBits() const;
    void BitsParaPermissoes(int valor);
    void MarcarPermissoes(bool marcar);

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    QString MotivoBloqueioExclusao() override;
    QString TextoModo() const override;
    bool ConfirmarDescarte() override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    void AtualizarAjudaPermissoes();
    QList<QPair<QCheckBox*, int>> Permissoes() const;

    bool FMasterOriginal = false;
};
