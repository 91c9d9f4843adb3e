#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "core/relatorio/relatorio.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "ESTOQUE ATUAL": every product whose balance is not zero, valued at the
// cost or the sale price, grouped by product group with each group's
// subtotal (over all its rows, across pages) and the grand total. A4
// portrait.
class TFormRapQui : public FormRelatorio
{
public:
    TFormRapQui();

    // Throws ErroSistema "A consulta de produtos não foi informada." without
    // rows and "A consulta de produtos não está aberta." for closed ones.
    void Configurar(const DadosRelatorio* AProdutos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QString& ATipoValor,
                    const QString& AFiltroGrupo);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FProdutos; }

private:
    const DadosRelatorio* FProdutos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FTipoValor;
    QString FFiltroGrupo;
};

// "Relatório de estoque atual": the group, the value base and the
// destination of the valuation report.
class TFormImpRap : public QDialog
{
    Q_OBJECT
public:
    explicit TFormImpRap(QWidget* parent = nullptr);

    // Printing without a preview (the default printer); tests may put
    // another in place.
    static std::function<void(const FormRelatorio& relatorio)> ImprimirDireto;

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlCard = nullptr;
    QComboBox* cbGrupo = nullptr;
    QGroupBox* rgValor = nullptr;
    QRadioButton* rbCusto = nullptr;
    QRadioButton* rbVenda = nullptr;
    QGroupBox* rgDestino = nullptr;
    QRadioButton* rbVisualizar = nullptr;
    QRadioButton* rbImpressora = nullptr;
    QLabel* lblResumoGrupo = nullptr;
    QLabel* lblResumoValor = nullptr;
    QLabel* lblResumoDestino = nullptr;
    QLabel* lblStatus = nullptr;
    QFrame* pnlAcoes = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnGerar = nullptr;

    // The products of the chosen group and base (QProd).
    void Consultar(DadosRelatorio& dados) const;

public Q_SLOTS:
    void btnGerarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AtualizarResumo(bool alterado);
    void Gerar();
};
