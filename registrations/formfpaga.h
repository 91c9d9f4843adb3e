#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/formaspagamento.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

// "Formas de pagamento": the payment forms offered when a sale is paid
// (table FORMAPAGA). The two-digit code is chosen while the form is new and
// fixed afterwards; the form 01 (money) is never deleted. Opened by the main
// window's "Forma de Pagamento": TFormFPaga form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormFPaga : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormFPaga(QWidget* parent = nullptr);

    QTableView* gridFormas = nullptr;

    QFrame* pnlCampos = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QComboBox* cbComportamento = nullptr;
    QFrame* pnlComportamento = nullptr;
    QLabel* lblComportamento = nullptr;

    int Codigo() const { return FCodigo; }

protected:
    void MontarConsultaLista(QString& sql, QVariantMap& parametros) const override;
    void LerRegistro(int id) override;
    void LimparCampos() override;
    bool ValidarCadastro() override;
    int GravarRegistro() override;
    void ExcluirRegistro() override;
    QString MotivoBloqueioExclusao() override;
    void AtualizarEstadoEditor() override;
    void NovoRegistro() override;

private:
    static Configuracao Configurar();
    void MontarEditor();
    void AtualizarResumoComportamento();

    int FCodigo = 0;
};
