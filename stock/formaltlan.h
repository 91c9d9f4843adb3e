#pragma once
#include <QDialog>

#include "core/estoque/livroestoque.h"

class ModeloGrade;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Stock movement corrections: TFormAltLan picks a product, TFormAltLan2
// lists its ledger rows and corrects or deletes one at a time, the
// product's balance following through the stock ledger (core/estoque).

// "Movimentos do produto". Created on first use (Instancia) and kept until
// the program ends; each opening reconfigures it.
class TFormAltLan2 : public QDialog
{
    Q_OBJECT
public:
    // Throws ErroSistema "A conexao principal do sistema nao esta
    // disponivel." without the connection.
    explicit TFormAltLan2(QWidget* parent = nullptr);

    // The one window, created the first time.
    static TFormAltLan2& Instancia();

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QLabel* lblProduto = nullptr;
    QPushButton* btnFechar = nullptr;
    QTableView* gridMovimentos = nullptr;
    QLabel* lblResumo = nullptr;
    QFrame* pnlLista = nullptr;
    QFrame* pnlEditor = nullptr;
    QFrame* pnlBotoes = nullptr;
    QPushButton* btnEditar = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnCancelar = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edData = nullptr;
    QLineEdit* edHistorico = nullptr;
    QLineEdit* edEntrada = nullptr;
    QLineEdit* edSaida = nullptr;
    QLineEdit* edCusto = nullptr;

    // Stores the product, loads its rows and the first one into the editor.
    void ConfigurarProduto(const QString& ACodigo, const QString& ANome);

    int ID() const { return FID; }
    bool Editando() const { return FEditando; }
    bool Alterado() const { return FAlterado; }
    ::ModeloGrade* Modelo() const { return FModelo; }

public Q_SLOTS:
    void btnEditarClick();
    void btnSalvarClick();
    void btnExcluirClick();
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void MontarTela();
    void CarregarLista(int manterId);
    void CarregarRegistro(int id);
    void LimparEditor();
    void AtualizarBotoes();
    void HabilitarCampos(bool sim);
    bool LerEditor(LivroEstoque::ValoresLancamento& novo);
    void LinhaAtualMudou();
    bool ConfirmarDescarte();

    QString FProdutoCodigo;
    QString FProdutoNome;
    int FID = 0;
    // The row as loaded: what the user saw and edits.
    LivroEstoque::ValoresLancamento FOriginal;
    bool FEditando = false;
    bool FCarregando = false;
    bool FAlterado = false;
    ::ModeloGrade* FModelo = nullptr;
};

// "Alterar lancamento de estoque": locates the product whose movements are
// corrected.
class TFormAltLan : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAltLan(QWidget* parent = nullptr);

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlCard = nullptr;
    QLineEdit* edCodigo = nullptr;
    QPushButton* btnBuscar = nullptr;
    QLineEdit* edProduto = nullptr;
    QPushButton* btnAbrir = nullptr;
    QPushButton* btnLimpar = nullptr;
    QLabel* lblResumo = nullptr;

    QString ProdutoCodigo() const { return FProdutoCodigo; }

public Q_SLOTS:
    void btnBuscarClick();
    void btnAbrirClick();
    void btnLimparClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Locates the typed code; with aviso, a code not found is warned about.
    bool Localizar(bool aviso);
    void Limpar();

    QString FProdutoCodigo;
    QString FProdutoNome;
};
