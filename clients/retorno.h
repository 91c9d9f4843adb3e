#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/relatorio/relatorio.h"
#include "core/relatorio/telagerarrelatorio.h"
#include "registrations/agendarretorno.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Client return follow-up: the list of returns due in a period, their
// address labels and e-mail addresses. The scheduling dialog that the
// counter opens is in registrations/agendarretorno.h.
namespace Retorno {

// The client codes of the returns due between the two dates inclusive, one
// per return, in due-date order.
QList<int> ClientesDoPeriodo(QSqlDatabase db, const QDate& inicio, const QDate& fim);

// The table of returns: "HISTORICO", or a user table holding its seven
// columns; empty when there is none. QuotedIdentifier puts a name with
// lower-case letters in double quotes.
QString NomeTabelaHistorico(QSqlDatabase db);
QString IdentificadorSQL(const QString& nome);

} // namespace Retorno

class TFormVisHistQui : public FormRelatorio
{
public:
    TFormVisHistQui();
    void Configurar(const DadosRelatorio* AHistorico, const QString& ADataInicial, const QString& ADataFinal);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FHistorico; }

private:
    const DadosRelatorio* FHistorico = nullptr;
    QString FFiltro;
    CabecalhoEmpresa FEmpresa;
};

// "Historico de retorno".
class TFormVisHisto : public TelaGerarRelatorio
{
    Q_OBJECT
public:
    explicit TFormVisHisto(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1 = nullptr; // initial date
    QLineEdit* MaskEdit2 = nullptr; // final date
    const DadosRelatorio& Historico() const { return FHistorico; }

protected:
    void Gerar() override;
    bool TeclaFiltro(QObject* alvo, QKeyEvent* tecla) override;

private:
    DadosRelatorio FHistorico;
};

// "::  Gera Etiquetas ::": address labels of the clients due in a period.
class TFormHistEtiq : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHistEtiq(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QLineEdit* Edit1 = nullptr; // label row height
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnRetornar = nullptr;

    void Imprimir();
};

// "::  Gerar E-mails (endereços) ::".
class TFormHistemail : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHistemail(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // &Confirme
    QPushButton* BitBtn2 = nullptr; // &Retorno

    void Confirmar();
};
