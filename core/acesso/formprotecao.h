#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class QFrame;

// "Acesso ao sistema": the login window.
class TFormProtecao : public QDialog
{
    Q_OBJECT
public:
    explicit TFormProtecao(QWidget* parent = nullptr);
    ~TFormProtecao() override;

    // Results read by the main window.
    QString EstadoLogin() const { return FEstadoLogin; } // "S" after a login
    QString NomeOperador() const { return FNomeOperador; }
    QString Gerente() const { return FGerente; }
    int Tentativas() const { return FTentativas; }

    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Label1;
    QLabel* lblUsuario;
    QLabel* lblSenha;
    QLineEdit* EditNome;
    QLineEdit* EditSenha;
    QToolButton* SpeedButton1; // "Sair"
    QToolButton* SpeedButton2; // "Entrar"
    QLabel* Image2;

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    // True when a user matched; *espera > 0 when the name's delay after
    // wrong passwords still runs (nothing was checked).
    bool ValidarUsuario(int* espera);
    void LerDadosEmpresa();
    void AplicarPadroesEmpresa();
    void Falhou();

    bool FProcessando = false;
    int FTentativas = 0;
    QString FEstadoLogin = QStringLiteral("N");
    QString FNomeOperador;
    QString FGerente;
    QString FReceber, FEstoque, FPagar;
};
