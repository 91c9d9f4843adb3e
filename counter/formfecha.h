#pragma once
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// "Fechamento de caixa": builds the closing coupon of a chosen cash register
// and shows it in the receipt preview. Reads only; it does not close the
// register (the cash control screen does).
class TFormFecha : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFecha(QWidget* parent = nullptr);

    QFrame* pnlCabecalho;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlConteudo;
    QFrame* pnlParametros;
    QComboBox* cbCaixa;
    QPushButton* btnAtualizar;
    QComboBox* cbSaida;
    QFrame* pnlEstado;
    QLabel* lblEstado;
    QPushButton* btnGerar;
    QFrame* pnlAjuda;
    QPushButton* btnCancelar;

    // Reloads the list of numbers, keeping the selected one when it is still
    // there.
    void CarregarCaixas();

public Q_SLOTS:
    void btnGerarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MontarTela();
    void Estado(const QString& texto, bool erro = false);
    void AtualizarSelecao();
};
