#pragma once
#include <QDialog>

#include "core/base/dinheiro.h"

class ModeloGrade;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The check of a typed client code, shared by the current account and its
// statement report (which writes its texts without accents): a whole number
// above 0 of a registered client fills codigo and nome and shows "%.6d - %s"
// in the label; otherwise both are cleared, the label shows why and, with
// mensagens, a warning is shown and the field takes the focus.
struct TextosCliente {
    QString informe;      // "Informe ou localize um cliente."
    QString codigoInvalido;
    QString naoEncontrado; // the label
    QString naoEncontradoAviso;
};
bool VerificarClienteDigitado(QLineEdit* campo, QLabel* rotulo, bool mensagens, const TextosCliente& textos,
                              int& codigo, QString& nome);

// "Conta-corrente de clientes": one client's current account as a statement
// with running balance (finance/receber.h reads it), manual debits and
// credits, deletion of a title after a manager's authorisation, and the
// release of a sale's held commission. Entries and deletions need an open
// cash register.
class TFormCadDup : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCadDup(QWidget* parent = nullptr);
    ~TFormCadDup() override;

    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlCliente = nullptr;
    QLineEdit* edCliente = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* btnCarregar = nullptr;
    QLabel* lblClienteNome = nullptr;
    QLabel* lblCaixa = nullptr;
    QFrame* pnlResumo = nullptr;
    QLabel* lblDebitos = nullptr;
    QLabel* lblCreditos = nullptr;
    QLabel* lblSaldo = nullptr;
    QFrame* pnlLista = nullptr;
    QLabel* lblListaResumo = nullptr;
    QTableView* gridMovimentos = nullptr;
    QFrame* pnlLancamento = nullptr;
    QDateEdit* dtData = nullptr;
    QLineEdit* edControle = nullptr;
    QLineEdit* edHistorico = nullptr;
    QComboBox* cbNatureza = nullptr;
    QComboBox* cbLiberarComissao = nullptr;
    QLineEdit* edValor = nullptr;
    QPushButton* btnLimpar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnSalvar = nullptr;

    int ClienteCodigo() const { return FClienteCodigo; }
    QString ClienteNome() const { return FClienteNome; }
    int Caixa() const { return FCaixa; }
    Dinheiro TotalDebitos() const { return FTotalDebitos; }
    Dinheiro TotalCreditos() const { return FTotalCreditos; }
    Dinheiro Saldo() const { return FSaldo; }
    // The Windows colours (0x00BBGGRR) of the cash and balance labels.
    int CorCaixa() const { return FCorCaixa; }
    int CorSaldo() const { return FCorSaldo; }
    ::ModeloGrade* Modelo() const { return FModelo; }

    static constexpr int CorPositiva = 2562065; // $271811
    static constexpr int CorNegativa = 255;     // red

    // The operations.
    void VerificarCaixa();
    bool CarregarCliente(bool mensagens);
    void CarregarExtrato();
    // Amount text to number (LerValorContaCorrente); false when it is not one.
    static bool ConverterValor(const QString& texto, Dinheiro& valor);
    void SalvarLancamento();
    void ExcluirLancamento();
    bool AutorizarGerente();
    void LocalizarCliente();
    void LimparLancamento();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void LimparCliente(const QString& rotulo);
    void MostrarResumo();
    void AtualizarBotoes();
    int IdSelecionado() const;
    static void Colorir(QLabel* rotulo, int cor);

    int FClienteCodigo = 0;
    QString FClienteNome;
    int FCaixa = 0;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldo;
    int FCorCaixa = CorPositiva;
    int FCorSaldo = CorPositiva;
    ::ModeloGrade* FModelo = nullptr;
    bool FAjustado = false;
};
