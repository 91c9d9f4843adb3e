#pragma once
#include <QDate>
#include <QDialog>

#include "core/relatorio/relatorio.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

// The older receivables screens, reached from the main window's "Outras
// rotinas": titles by due period (TFormRelPeriodo) and by client
// (TFormRelPorCli), both printed through the older layout TFormRelRPerQui,
// and the client movement card TFormFicMovRec, which prints nothing. Dates
// are typed as dd/mm/yy in masked fields; one that cannot be read is
// refused with a warning.

// "Contas a Receber - Relatório de Titulos por Periodo" (older layout): the
// rows given (DUPLICATA, CODIGO, CLIENTE, EMISSAO, VENCIMENTO, BAIXA, VALOR,
// JUROS, TIPO) grouped by due date, with each day's and the overall totals
// of value and interest, summed anew at every generation.
class TFormRelRPerQui : public FormRelatorio
{
public:
    TFormRelRPerQui();
    // Not owned; the company name and the period text of the page header.
    void Definir(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& APeriodo);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FTitulos; }

private:
    const DadosRelatorio* FTitulos = nullptr;
    QString FEmpresa;
    QString FPeriodo;
};

// What the three screens share: the period, the output choice, the progress
// bar and the two buttons.
class TFormReceberAntigo : public QDialog
{
    Q_OBJECT
public:
    QLabel* lblTitulo = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QRadioButton* rbImpressora = nullptr;     // RadioGroup1 "Impressora"
    QRadioButton* rbVideoImpressora = nullptr; // RadioGroup1 "Video/Impressora"
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // "&Imprimir"
    QPushButton* BitBtn1 = nullptr; // "&Retornar"

    ~TFormReceberAntigo() override;

    // The scratch rows of the last listing.
    const DadosRelatorio& Balancete() const { return FBalancete; }

protected:
    TFormReceberAntigo(const QString& nome, const QString& titulo, QWidget* parent);
    // Lays the common controls out, with the screen's own ones between the
    // period and the output choice.
    void Montar(QWidget* proprios);
    // Reads both typed dates; an unreadable one is warned about and takes the
    // focus.
    bool LerPeriodo(QDate& inicial, QDate& final);
    // Lists the titles due in the period (client 0 = all; tipo 0 = every
    // title, else those whose number starts with that character; situacao 0
    // open, 1 settled, 2 all) into the scratch rows.
    void Listar(const QDate& inicial, const QDate& final, int cliente, QChar tipo, int situacao);
    // Previews or prints the scratch rows, then closes the screen.
    void Emitir();
    virtual void Imprimir() = 0;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Enter moves on along these fields, then to "&Imprimir".
    QList<QWidget*> FOrdemEnter;

private:
    DadosRelatorio FBalancete;
};

// "Listagem de Titulos por Periodo".
class TFormRelPeriodo : public TFormReceberAntigo
{
    Q_OBJECT
public:
    explicit TFormRelPeriodo(QWidget* parent = nullptr);
    QComboBox* ComboBox1 = nullptr;      // "Tipo"
    QButtonGroup* RadioGroup2 = nullptr; // "So em aberto", "Baixados", "Todos"

protected:
    void Imprimir() override;
};

// "Listagem por Cliente".
class TFormRelPorCli : public TFormReceberAntigo
{
    Q_OBJECT
public:
    explicit TFormRelPorCli(QWidget* parent = nullptr);
    QLineEdit* Edit1 = nullptr; // "Codigo Cliente ( 0 = Todos)"
    QToolButton* SpeedButton1 = nullptr;
    QButtonGroup* RadioGroup2 = nullptr;

protected:
    void Imprimir() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// "Ficha de Movimento / Cliente": the client and the period are chosen, and
// nothing is printed.
class TFormFicMovRec : public TFormReceberAntigo
{
    Q_OBJECT
public:
    explicit TFormFicMovRec(QWidget* parent = nullptr);
    QLineEdit* Edit1 = nullptr; // "Codigo do  Cliente"
    QToolButton* SpeedButton1 = nullptr;

protected:
    void Imprimir() override { reject(); }
};
