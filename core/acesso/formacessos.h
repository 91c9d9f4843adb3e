#pragma once
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Autorização de acesso": a user authorises an operation. The caller reads
// AutorizadorGerente and DireitosAutorizador afterwards and decides.
class TFormAcessos : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAcessos(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QFrame* pnlFundo;
    QFrame* pnlCard;
    QLabel* lblSessao;
    QLineEdit* EditNome;
    QLineEdit* EditSenha;
    QLabel* lblErro;
    QCheckBox* chkMostrarSenha;
    QPushButton* btnCancelar;
    QPushButton* btnAutorizar;

    bool Autorizado() const { return FAutorizado; }

    // Creates, shows and frees the dialog after resetting the shared values;
    // answers whether someone authorised.
    static bool Executar();

public Q_SLOTS:
    void btnAutorizarClick();
    void btnCancelarClick();
    void chkMostrarSenhaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;
    void done(int r) override;

private:
    void MostrarErro(const QString& texto);

    bool FAutenticando = false;
    bool FAutorizado = false;
};
