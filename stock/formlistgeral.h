#pragma once
#include <QDialog>

#include "core/relatorio/relatorio.h"

class ModeloGrade;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;

// "LISTAGEM GERAL DE PRODUTOS": every product of the chosen group, stock
// or not, with cost, sale price and estimated sale value, grouped by
// product group with each group's subtotal; the summary prints the figures
// passed in. A4 landscape.
class TFormLGeral : public FormRelatorio
{
public:
    TFormLGeral();

    // Throws ErroSistema "A consulta de produtos não foi informada." without
    // rows and "A consulta de produtos não está aberta." for closed ones.
    void Configurar(const DadosRelatorio* AProdutos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QString& AFiltroGrupo, int AQuantidade,
                    const Dinheiro& AEstoque, const Dinheiro& AValor);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FProdutos; }

private:
    const DadosRelatorio* FProdutos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FFiltroGrupo;
    int FQuantidade = 0;
    Dinheiro FEstoque;
    Dinheiro FValor;
};

// "Listagem geral de produtos": the products of a group in a grid, their
// count, stock and estimated value, and the report TFormLGeral.
class TFormListGeral : public QDialog
{
    Q_OBJECT
public:
    // Throws ErroSistema "A conexão principal não está disponível." without
    // the connection.
    explicit TFormListGeral(QWidget* parent = nullptr);

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlFiltros = nullptr;
    QComboBox* cbGrupo = nullptr;
    QPushButton* btnConsultar = nullptr;
    QTableView* gridProdutos = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblResumo = nullptr;
    QPushButton* btnFecharTela = nullptr;
    QPushButton* btnVisualizar = nullptr;

    bool Consultado() const { return FConsultado; }
    ::ModeloGrade* Modelo() const { return FModelo; }

    void Consultar();

public Q_SLOTS:
    void btnConsultarClick();
    void btnVisualizarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool FConsultado = false;
    int FQuantidade = 0;
    Dinheiro FEstoque;
    Dinheiro FValor;
    ::ModeloGrade* FModelo = nullptr;
};
