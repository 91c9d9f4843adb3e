#pragma once
#include <QDialog>
#include <QSqlDatabase>

#include "core/banco/banco.h"
#include "core/relatorio/relatorio.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// "Controle de Estoque - Estoque Minimo": the products whose balance is at
// or below their minimum, grouped by cost centre (CLASSE), with code, name,
// supplier code, balance, cost, minimum and unit. The company lines come
// from the first EMPRESA row, each under its caption.
class TFormMinQui : public FormRelatorio
{
public:
    // The rows are not owned (the screen's product query).
    explicit TFormMinQui(const DadosRelatorio* produtos, QSqlDatabase db = Conexao());
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FProdutos; }

private:
    const DadosRelatorio* FProdutos;
    CabecalhoEmpresa FEmpresa;
};

// "Listagem de Estoque Minimo" (older look): a date, the cost centre list
// ("0000 - Todos" or one group) and the two buttons. "&Imprimir" lists the
// products at or below their minimum, previews TFormMinQui and closes.
class TFormEstMin : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEstMin(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1 = nullptr;   // the date
    QComboBox* ComboBox1 = nullptr;   // "Centro de Custo"
    QPushButton* BitBtn2 = nullptr;   // "&Imprimir"
    QPushButton* BitBtn3 = nullptr;   // "&Retorna"

    // The rows of the last listing (QProd).
    const DadosRelatorio& Produtos() const { return FProdutos; }

public Q_SLOTS:
    void BitBtn2Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    DadosRelatorio FProdutos;
};
