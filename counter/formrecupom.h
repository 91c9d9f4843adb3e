#pragma once
#include <QDialog>

class ModeloGrade;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// "Reimprimir cupom": lists the sales (newest first, filtered as the user
// types) and shows the chosen sale's receipt again in the receipt preview.
// Writes nothing.
class TFormReCupom : public QDialog
{
    Q_OBJECT
public:
    explicit TFormReCupom(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QLabel* lblAtalhos;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlFiltros;
    QLineEdit* edPesquisa;
    QPushButton* btnAtualizar;
    QTableView* gridCupons;
    ModeloGrade* qFaturas;
    QFrame* pnlRodape;
    QLabel* lblResumo;
    QFrame* pnlAcoes;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;
    QTimer* tmrPesquisa;

    // Reads the list again with the search text.
    void CarregarLista();

public Q_SLOTS:
    void btnImprimirClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontarTela();
    void AtualizarResumo();
    bool FCarregando = false;
};
