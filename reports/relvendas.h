#pragma once
#include <QDialog>
#include <functional>

#include "core/banco/banco.h"
#include "core/relatorio/relatorio.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QFrame;

// Sales reports over the rows the sale posting writes: billing per cash
// register in eight payment-form columns, and the sales of one register.

// Billing per cash register from `inicial` to `final`: one row per register
// whose titles do not all sum to zero, with the fields CAIXA, DATA (the
// first issue date found) and F1..F8 (F1..F7 the titles of payment forms 1
// to 7, F8 every other title). A manual current-account credit is money
// received, not billing: it is left out, as the closing coupon leaves it out
// of the sales. `progresso` receives 0..100 as registers are closed.
DadosRelatorio FaturamentoPorCaixa(int inicial, int final, QSqlDatabase db = Conexao(),
                                   const std::function<void(int)>& progresso = {});

// The report of FaturamentoPorCaixa (A4 landscape).
class TFormFecMesQui2 : public FormRelatorio
{
public:
    TFormFecMesQui2(const DadosRelatorio* tabRela, int inicial, int final, QSqlDatabase db = Conexao());
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FTabRela; }
    // The heading of column k (1..8).
    QString TituloForma(int k) const { return FTitulos.value(k - 1); }

private:
    const DadosRelatorio* FTabRela;
    QString FPeriodo;
    QStringList FTitulos;
    CabecalhoEmpresa FEmpresa;
};

// "Faturamento por periodo": a cash range, then the report.
class TFormFecMes : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFecMes(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QLineEdit* edCaixaInicial;
    QLineEdit* edCaixaFinal;
    QPushButton* btnBuscaInicial;
    QPushButton* btnBuscaFinal;
    QProgressBar* ProgressBar1;
    QPushButton* btnGerar;
    QPushButton* btnLimpar;
    QLabel* lblResumo;

    const DadosRelatorio& TabRela() const { return FTabRela; }

public Q_SLOTS:
    void btnGerarClick();
    void btnLimparClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DadosRelatorio FTabRela;
};

// The sales of one cash register (Letter, portrait).
class TFormVenDiaQui : public FormRelatorio
{
public:
    explicit TFormVenDiaQui(QSqlDatabase db = Conexao());
    void Configurar(const DadosRelatorio* AFaturas, int ACaixa);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FFaturas; }

private:
    const DadosRelatorio* FFaturas = nullptr;
    int FCaixa = 0;
    CabecalhoEmpresa FEmpresa;
};

// "Vendas por caixa": a cash number, then the report.
class TFormVenDia : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVenDia(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QLineEdit* Edit1;
    QPushButton* btnBuscaCaixa;
    QProgressBar* ProgressBar1;
    QLabel* lblStatus;
    QFrame* pnlAcoes;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;

    const DadosRelatorio& Faturas() const { return FFaturas; }

public Q_SLOTS:
    void btnImprimirClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Normalizar();
    DadosRelatorio FFaturas;
};

// Sale value, cost and margin of the products sold over a cash range,
// grouped by product group (A4 portrait).
class TFormApuQui : public FormRelatorio
{
public:
    TFormApuQui(const DadosRelatorio* movimentos, int inicial, int final, QSqlDatabase db = Conexao());
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FMovimentos; }

private:
    const DadosRelatorio* FMovimentos;
    QString FFaixa;
    CabecalhoEmpresa FEmpresa;
};

// "Apura Resultado": the cash range of TFormApuQui.
class TFormApura : public QDialog
{
    Q_OBJECT
public:
    explicit TFormApura(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    const DadosRelatorio& Movimentos() const { return FMovimentos; }

public Q_SLOTS:
    void BitBtn1Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DadosRelatorio FMovimentos;
};
