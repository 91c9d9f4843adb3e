#pragma once
#include "core/cadastro/cadastrolistaeditor.h"
#include "registrations/grupos.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

// "Grupos e famílias": the product groups (table TIPOS) into which products
// and services fall through PRODUTOS.CLASSE. Opened by the main window's
// "Grupo  Categorias" (managers only): TFormTipos form(parent);
// Dialogos::Executar(form). The constructor throws ErroSistema when the
// connection is missing.
class TFormTipos : public CadastroListaEditor
{
    Q_OBJECT
public:
    explicit TFormTipos(QWidget* parent = nullptr);

    QTableView* gridGrupos = nullptr;
    QFrame* pnlCampos = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QFrame* pnlRodapeEditor = nullptr;

    // The code as loaded; 0 for a new group.
    int CodigoOriginal() const { return FCodigoOriginal; }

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

    int FCodigoOriginal = 0;
};
