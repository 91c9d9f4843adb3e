#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

// "Selecionar caixa": lists the cash-register numbers that have stock
// movements (one row per number and movement date) and hands the chosen
// number back through CodigoSelecionado, empty when nothing was chosen.
//
// Calling protocol: clear CodigoSelecionado, show the dialog modally, trim
// CodigoSelecionado and, when it is not empty, put it into the caller's
// cash-number box. Escolher() does exactly that and answers the number.
class TFormVerCaixa : public QDialog
{
    Q_OBJECT
public:
    // Clears CodigoSelecionado and loads the list. Fails with "A conexao
    // principal do sistema nao esta disponivel." without a connection.
    explicit TFormVerCaixa(QWidget* parent = nullptr);

    // Creates, shows modally and frees the dialog; answers the chosen number
    // (trimmed CodigoSelecionado), empty when closed without a choice.
    static QString Escolher(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QToolButton* btnFecharJanela;
    QFrame* pnlBody;
    QFrame* pnlFiltros;
    QLineEdit* edPesquisa;
    QPushButton* btnAtualizar;
    QTableView* DBGrid1;
    QStandardItemModel* QFat; // the rows read: CAIXA, DATA, TOTAL
    QFrame* pnlRodape;
    QLabel* lblResumo;
    QFrame* pnlAcoes;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

    // The number of the current row, empty when there is none.
    QString CaixaSelecionado() const { return FCaixaSelecionado; }

    // Reads the list again with the search text.
    void CarregarLista();

public Q_SLOTS:
    void btnSelecionarClick();
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    void AtualizarSelecao();
    bool TeclaDoFormulario(QKeyEvent* tecla);

    QString FCaixaSelecionado;
    bool FCarregando = false;
};
