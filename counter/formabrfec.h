#pragma once
#include <QColor>
#include <QDialog>

class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QToolButton;

// "Controle de abertura e fechamento do caixa": opens a new cash register,
// closes the current one and reopens a register closed by mistake. The
// rules live in counter/caixa.h; this screen asks, calls them and shows
// the state read back from the database after every action.
class TFormAbrFec : public QDialog
{
    Q_OBJECT
public:
    // Fails with "Modulo de conexao LOGON nao foi inicializado." when the
    // connection module does not exist.
    explicit TFormAbrFec(QWidget* parent = nullptr);

    // Creates, shows modally and frees the screen. The caller reads the
    // current cash register again afterwards.
    static void Executar(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QToolButton* SpeedButton1;
    QFrame* pnlBody;
    QFrame* pnlStatusCard;
    QWidget* pbStatus;
    QLabel* lblSituacao;
    QLabel* lblNumeroCaixa;
    QLabel* lblOperador;
    QLabel* lblPendencias;
    QLabel* lblUltimaAbertura;
    QLabel* lblValorAbertura;
    QFrame* pnlActionCard;
    QDateEdit* dtAbertura;
    QLineEdit* edValor;
    QPushButton* btnAbrir;
    QPushButton* btnFechar;
    QLineEdit* edNumeroCaixa;
    QPushButton* btnReabrir;

    // The state as last read.
    int ControleID() const { return FControleID; }
    int CaixaAtualTela() const { return FCaixaAtual; }
    int Numerador() const { return FNumerador; }
    int AtendimentosAbertos() const { return FAtendimentosAbertos; }
    bool ControleEncontrado() const { return FControleEncontrado; }

    // Reads the control row, the open tickets and the last opening, and
    // shows them.
    void Recarregar();

public Q_SLOTS:
    void btnAbrirClick();
    void btnFecharClick();
    void btnReabrirClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    void Abrir();
    void Fechar();
    void Reabrir();
    // Failure after the transaction began: the screen is read again and the
    // first line is shown with the error's text.
    void Falhou(const QString& primeiraLinha, const std::exception& erro);
    void pbStatusPaint(QPainter& pintor);
    bool edValorKeyPress(QKeyEvent* evento);
    bool edNumeroCaixaKeyPress(QKeyEvent* evento);
    void edValorExit();

    int FControleID = 0;
    int FCaixaAtual = 0;
    int FNumerador = 0;
    int FAtendimentosAbertos = 0;
    bool FControleEncontrado = false;
    bool FMostraAbertura = false; // the opening fields show the open register's opening
    QColor FCorCartao;
};
