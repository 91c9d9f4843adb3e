#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The receipt settings files of the salon folder:
// - "setup.INI": 20 lines, line 16 the receipt's destination (a printer
//   name, "Visualizar" or "Nao Imprimir"); edited by TFormSetCom.
// - "taxaadm.INI": line 1 the payment screen's default administration fee.
// - "fonte.INI": line 1 the preview's font size (TamanhoFonteVisao).
// The program never writes the last two.

// The 20 lines of a new "setup.INI".
QStringList PadroesSetupCupom();

// Line 1 of "taxaadm.INI" as written, or "0,00" without the file or line.
// The payment screen reads it with its own amount rule.
QString TaxaAdministrativaPadrao();

// "Configuracao do cupom": edits "setup.INI". Lines it does not edit, and
// lines after the 20th, are written back as they were.
class TFormSetCom : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSetCom(QWidget* parent = nullptr);

    // Validates, writes the file and answers whether it was saved.
    bool SalvarConfiguracao();

    const QStringList& Config() const { return FConfig; }
    bool Alterado() const { return FAlterado; }

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QLabel* lblAtalhos;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QGroupBox* pnlImpressao;
    QComboBox* cbImpressora;
    QComboBox* cbFonte;
    QLineEdit* edAvanco;
    QCheckBox* chkImprimirPagamento;
    QGroupBox* pnlGaveta;
    QCheckBox* chkGaveta;
    QLabel* lblComandoGaveta;
    QLineEdit* edComandoGaveta;
    QGroupBox* pnlMensagens;
    QLineEdit* edMensagem1;
    QLineEdit* edMensagem2;
    QFrame* pnlRodape;
    QLabel* lblStatus;
    QPushButton* btnSalvar;
    QPushButton* btnCancelar;

public Q_SLOTS:
    void btnSalvarClick();
    void reject() override; // "×", "Cancelar", Esc: asks about unsaved changes

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    void CampoAlterado();
    void AtualizarGaveta();
    bool TratarTecla(QKeyEvent* e);
    bool Aviso(const QString& texto, QWidget* campo);

    QStringList FConfig;
    QStringList FExcedentes; // lines after the 20th, kept as they were
    bool FCarregando = false;
    bool FAlterado = false;
};
