#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The company row EMPRESA as the company data screen keeps it.
namespace DadosEmpresa {

struct Dados {
    QString empresa, endereco, cidade, estado, cnpj, iestadual, fone;
};

// The first row ("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ,
// IESTADUAL, FAX FROM EMPRESA"); false when the table is empty.
bool Ler(Dados& dados);
// Updates the row, or inserts it into an empty table, with every value
// trimmed and the state in upper case, through the write path. Throws.
void Gravar(const Dados& dados);

} // namespace DadosEmpresa

// "Dados da empresa": edits the company row that heads every report and
// receipt, and refreshes the company session values after a save.
class TFormEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEmpresa(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QLineEdit* edEmpresa;
    QLineEdit* edEndereco;
    QLineEdit* edCidade;
    QLineEdit* edEstado;
    QLineEdit* edTelefone;
    QLineEdit* edCNPJ;
    QLineEdit* edIEstadual;
    QFrame* pnlAcoes;
    QLabel* lblModo;
    QLabel* lblAtalhos;
    QPushButton* btnSalvar;
    QPushButton* btnRecarregar;
    QLabel* lblRodape;

    bool Alterado() const { return FAlterado; }

    void Carregar();
    // Answers whether the row was saved.
    bool Salvar();
    void btnSalvarClick();
    void btnRecarregarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizarEstado();
    void EditorChange();
    // The question about unsaved changes: true to go on.
    bool ConfirmarSaida();

    bool FCarregando = false;
    bool FAlterado = false;
};
