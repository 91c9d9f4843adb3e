#pragma once
#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

// "Cadastro de Tipos": the write-off types (TIPBAIXA) in a grid edited in
// place. "Novo" appends a row, "Confirmar" saves the current row, "Excluir"
// deletes it at once, "Retornar" closes. Each saved or deleted row reaches
// the database at once.
class TFormTipBaixa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormTipBaixa(QWidget* parent = nullptr);

    QTableView* gridTipos;
    QPushButton* btnNovo;
    QPushButton* btnConfirmar;
    QPushButton* btnExcluir;
    QPushButton* btnRetornar;

    QStandardItemModel* Modelo() const { return FModelo; }
    // Rereads the table, sorted by code.
    void Carregar();

    void btnNovoClick();
    // Saves the current row; answers whether it was stored. A code that is
    // not a whole number or a failed write is shown and the row stays.
    bool btnConfirmarClick();
    void btnExcluirClick();

private:
    QStandardItemModel* FModelo;
};
