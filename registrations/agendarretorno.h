#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The return of a client scheduled at the counter: one HISTORICO row,
// written by the scheduling dialog below, which the counter opens with the
// service's date, item, professional and client filled in. The lists of
// returns due are in clients/retorno.h.
namespace Retorno {

struct NovoRetorno {
    QDate data;        // the day it was scheduled
    QDate validade;    // the day the client is due back
    QString servico;
    QString funcionario;
    QString obs;
    int cliente = 0;
};
// Writes one HISTORICO row (texts cut to the columns' 30 characters).
// Throws ErroBanco.
void Gravar(QSqlDatabase db, const NovoRetorno& r);

// A date of a two-digit-year field ("dd/mm/yy"); invalid when blank or not
// a real date.
QDate DataCampo(const QString& texto);

// A date field: "99/99/99" (or "99/99/9999" with `anoLongo`).
QLineEdit* CampoData(QWidget* pai, const QString& nome, bool anoLongo);

} // namespace Retorno

// ".: Programar retorno do Cliente :.".
class TFormInsHisto : public QDialog
{
    Q_OBJECT
public:
    explicit TFormInsHisto(QWidget* parent = nullptr);

    QLabel* Label4 = nullptr;  // service date
    QLabel* Label5 = nullptr;  // item
    QLabel* Label6 = nullptr;  // professional
    QLabel* Label9 = nullptr;  // client code
    QLabel* Label10 = nullptr; // client name
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // &Confirmar
    QPushButton* BitBtn2 = nullptr; // &Retornar

    void BitBtn1Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

