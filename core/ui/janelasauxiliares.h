#pragma once
#include <QDialog>
#include <QString>

class QCalendarWidget;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Small windows of the core: the F3 calendar, the printer settings with
// their help, the older network notice and the help window. Each is created
// by its opener, shown through Dialogos::Executar and freed.

// The online manual's web address, an installation setting: the line
// "manual_url=<address>" of the installation settings file. Only http and
// https addresses are taken; anything else (or no setting) gives "".
QString EnderecoManual();

// "Calendario Quirvel": a month calendar opened on today, with its month
// and year as the title ("dezembro, 2026") and buttons for the previous and
// next month. OK and Esc close it; the chosen date is not returned.
class TFormCalender : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCalender(QWidget* parent = nullptr);

    // "MMMM, YYYY" with the Brazilian month names: "março, 2027".
    static QString TituloMes(int ano, int mes);

    QLabel* lblTitulo;
    QPushButton* PrevMonthBtn;
    QPushButton* NextMonthBtn;
    QCalendarWidget* Calendar1;
    QPushButton* OkBtn;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void Calendar1Change();
    void PrevMonthBtnClick();
    void NextMonthBtnClick();
    void OkBtnClick();
    void MudarMes(int meses);
};

// "Configuração da Impressora": ports of the main and kitchen printers and
// the printer type, kept in "c:\quirvel\QIVSETUP.INI" (line 1 main port,
// line 2 type "0" dot-matrix / "1" ink-jet, line 3 kitchen port).
class TFormSetupImp : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSetupImp(QWidget* parent = nullptr);

    static QString CaminhoArquivo();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1; // main printer port
    QLineEdit* Edit2; // kitchen printer port
    QGroupBox* RadioGroup1;
    QRadioButton* rbMatricial;
    QRadioButton* rbJatoDeTinta;
    QPushButton* BitBtn1; // "Confirmar"
    QPushButton* BitBtn2; // "Ajuda"

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
};

// "Ajuda na Configuração da Impressora": fixed help text, with the
// installation's picture and caption beside it.
class TFormAjuImp : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuImp(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Label1; // caption under the picture
    QPushButton* BitBtn1; // "Retornar"

private:
    void FormCreate();
};

// "Quirvel / Banco de dados": the older notice about configuring the
// database folder. Its confirm button does nothing; only "Abortar
// Configuração" acts, closing the window.
class TFormRede : public QDialog
{
    Q_OBJECT
public:
    explicit TFormRede(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label12;
    QLabel* Label13; // the manual's web address; a click opens it
    QGroupBox* GroupBox1;
    QComboBox* DriveComboBox1;
    QPushButton* BitBtn1; // "Confirmar" / "somente se este" / "for o Terminal"
    QPushButton* BitBtn3; // "Abortar Configuração"

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void FormShow();
    void BitBtn3Click();
    void Label13Click();

    QString FEnderecoManual;
};

// "Ajuda do Sistema": where the manual is found.
class TFormAjuda : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuda(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2; // the manual's web address
    QPushButton* BitBtn1; // "Fechar"

private:
    void BitBtn1Click();
};
