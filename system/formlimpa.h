#pragma once
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The data wipe: the operational data of chosen groups of tables deleted in
// one transaction, all or nothing. Registers of clients and suppliers are
// never touched.
namespace LimpezaArquivos {

struct Grupos {
    bool produtos = false; // products, kits, stock movements, write-off types
    bool estoque = false;  // only the stock movements and balances (never with produtos)
    bool receber = false;
    bool pagar = false;
    bool servicos = false;
    bool caixa = false;    // cash control, sales, expenses, vouchers

    bool Algum() const { return produtos || estoque || receber || pagar || servicos || caixa; }
};

// The summary lines of the confirmation, in order.
QStringList Resumo(const Grupos& grupos);
// Runs the groups in order (products or stock, receivables, payables,
// services, cash), each group's statements in order, in one transaction of
// the write path; refused with "Existe outra operação em andamento.
// Finalize-a antes de limpar os arquivos." while another write runs. On any
// failure everything is rolled back and the error thrown.
void Executar(const Grupos& grupos);

} // namespace LimpezaArquivos

// "Limpeza de Arquivos": the groups ticked, the word LIMPAR typed, the
// summary confirmed, then the wipe.
class TFormLimpa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLimpa(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlOpcoes;
    QCheckBox* chkProdutos;
    QCheckBox* chkEstoque;
    QCheckBox* chkReceber;
    QCheckBox* chkPagar;
    QCheckBox* chkServicos;
    QCheckBox* chkCaixa;
    QPushButton* btnMarcarTodos;
    QPushButton* btnDesmarcar;
    QFrame* pnlConfirmacao;
    QLineEdit* edtConfirmacao;
    QFrame* pnlAviso;
    QPushButton* btnCancelar;
    QPushButton* btnExecutar;

    LimpezaArquivos::Grupos GruposMarcados() const;

    void btnMarcarTodosClick();
    void btnDesmarcarClick();
    void btnExecutarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AplicarCores();
    void AtualizarEstado();
};
