#pragma once
#include <QDialog>

#include "counter/estorno.h"

class ModeloGrade;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Estorno de Vendas": locates a posted sale by number (typed or picked in
// the list of recent sales), shows what it left and removes all of it in one
// transaction after a confirmation.
class TFormCancel : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCancel(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlPesquisa;
    QLineEdit* edVenda;
    QPushButton* btnLocalizar;
    QFrame* pnlDetalhes;
    QLabel* lblResumo;
    QLabel* lblDataValor;
    QTableView* gridItens;
    ModeloGrade* qItens;
    QPushButton* btnEstornar;
    QFrame* pnlVendas;
    QTableView* gridVendas;
    ModeloGrade* qVendas;
    QPushButton* btnAtualizar;
    QFrame* pnlLinhaEspaco;
    QFrame* pnlColunaEspaco;

    int VendaAtual() const { return FVendaAtual; }
    const ContagemVenda& Contagem() const { return FContagem; }

    void CarregarVendas();
    void Localizar();

public Q_SLOTS:
    void btnEstornarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontarTela();
    void LimparDetalhes();
    void AtualizarBotao();
    int NumeroDigitado() const;

    int FVendaAtual = 0;
    ContagemVenda FContagem;
};
