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
// What is left undone once the wipe was committed.
struct Resultado {
    // Why the space of the deleted rows could not be freed (the data stay
    // deleted); empty when it was.
    QString falhaLiberacao;
};

// Runs the groups in order (products or stock, receivables, payables,
// services, cash), each group's statements in order, in one transaction of
// the write path; refused with "Existe outra operação em andamento.
// Finalize-a antes de limpar os arquivos." while another write runs. On any
// failure everything is rolled back and the error thrown. Once committed,
// frees the space of what it deleted (LiberarEspaco) before it answers.
// Each step is named for the wait the user sees, and none may be stopped.
Resultado Executar(const Grupos& grupos);

// Frees, in transactions of its own, the space of the rows deleted from
// the emptied tables and of the old versions of those changed: a deleted
// row stays in the database until a read after its deletion drops it with
// its keys in every index, which over years of rows takes minutes. Each
// emptied table is read with its plain indexes turned off, and they are
// built again over the empty table. The rows deleted by `transacao` (the
// wipe's) are freed only once no transaction begun before it runs: another
// terminal's is waited for up to LimiteTempoReexecucaoMs. Throws when it
// could not finish; the next reads then do what is left.
void LiberarEspaco(const QStringList& esvaziadas, const QStringList& alteradas, qint64 transacao);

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
