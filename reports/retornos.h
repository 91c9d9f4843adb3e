#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include "core/banco/banco.h"
#include "core/relatorio/relatorio.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Clients without return: clients whose last visit (the latest exit row of
// the stock ledger with their code, from a first date up to today) lies on
// or before a limit date, one line per exit row of that last day.
namespace ClientesSemRetorno {

// The query of the rows of every listed client's last visit, in no set
// order (parameters DATA_INICIAL, DATA_FINAL = today, DATA_LIMITE):
// CLIENTE (the client's name), CODIGO (the product's), HISTORICO, DATA,
// EMAIL, FONE, CODIGO_CLIENTE, ID.
QString Consulta();
// The report's rows into dados: CLIENTE, SERVICO (the product's name, or the
// row's history when the product no longer exists), DATA, EMAIL, FONE, by
// client name (as the database orders text), then date, latest first.
void Carregar(DadosRelatorio& dados, const QDate& inicial, const QDate& hoje, const QDate& limite,
              QSqlDatabase db = Conexao());

} // namespace ClientesSemRetorno

// "Relatorio de clientes sem retorno".
class TFormImpRet : public FormRelatorio
{
public:
    TFormImpRet();

    // The dates are the texts as typed. Throws ErroSistema for a missing or
    // closed dataset.
    void Configurar(const DadosRelatorio* ARetornos, const QString& ADataInicial, const QString& ADataLimite);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FRetornos; }

private:
    const DadosRelatorio* FRetornos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FFiltro;
};

// "Clientes sem retorno": the two dates and the report.
class TFormRetornam : public QDialog
{
    Q_OBJECT
public:
    explicit TFormRetornam(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QGroupBox* pnlCard;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QLabel* lblStatus;
    QProgressBar* ProgressBar1;
    QFrame* pnlAcoes;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;

    // The rows of the last run (QFic).
    const DadosRelatorio& Linhas() const { return QFic; }
    void btnImprimirClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    DadosRelatorio QFic;
};
