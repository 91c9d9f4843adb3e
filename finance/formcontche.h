#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/relatorio/relatorio.h"

class ModeloGrade;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "..::  Controle de Cheques Clientes ::..": the cheques received from
// clients (CHEQUES), filtered, corrected and deleted; the printed list.
class TFormContChe : public QDialog
{
    Q_OBJECT
public:
    explicit TFormContChe(QWidget* parent = nullptr);

    enum Filtro { PorCliente, PorBanco, PorCheque, SoBaixadas, SoAbertas, SemFiltro };

    QTableView* DBGrid1;
    ModeloGrade* TabCheques;
    QRadioButton* RadioGroup1[6];
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QLineEdit* DBEdit1; // BANCO
    QLineEdit* DBEdit2; // CONTA
    QLineEdit* DBEdit3; // CHEQUE
    QLineEdit* DBEdit4; // NOMEEMITENTE
    QLineEdit* DBEdit5; // VENCIMENTO
    QLineEdit* DBEdit6; // BAIXA
    QLineEdit* DBEdit7; // VALOR
    QLineEdit* DBEdit8; // JUROS
    QPushButton* BitBtn2;
    QPushButton* BitBtn6;
    QPushButton* BitBtn3;
    QPushButton* BitBtn5;
    QPushButton* BitBtn7;
    QPushButton* BitBtn4;

    // Shows the rows of a filter (the search text compared as a value).
    void Filtrar(Filtro filtro);
    int IdAtual() const;

public Q_SLOTS:
    void BitBtn1Click(); // filter
    void BitBtn2Click(); // save
    void BitBtn6Click(); // delete one
    void BitBtn3Click(); // delete the paid ones
    void BitBtn5Click(); // print
    void BitBtn7Click(); // sale coupon

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontarTela();
    void CarregarCampos();
    Filtro FFiltro = SemFiltro;
};

// The printed list of the cheques shown.
class TFormImpCheque : public FormRelatorio
{
public:
    explicit TFormImpCheque(const DadosRelatorio* cheques);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FCheques; }

private:
    const DadosRelatorio* FCheques;
    CabecalhoEmpresa FEmpresa;
};

// "Reimpressão do Cupom de Venda": the page report of one sale's items
// (A4 portrait), opened by the cheque register.
class TFormReImpCupom : public FormRelatorio
{
public:
    explicit TFormReImpCupom(QSqlDatabase db = Conexao());
    // Reads the items of sale ANota in cash register ACaixa; a null date and
    // an empty client are taken from the first item. No item throws
    // "Nenhum item foi encontrado para o cupom selecionado.".
    void Configurar(int ACaixa, int ANota, const QDate& AData = {}, const QString& ACliente = {});
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return &FItens; }

private:
    QSqlDatabase FDb;
    DadosRelatorio FItens;
    int FCaixa = 0;
    int FNota = 0;
    QDate FData;
    QString FCliente;
    CabecalhoEmpresa FEmpresa;
};
