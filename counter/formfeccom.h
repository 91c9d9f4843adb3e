#pragma once
#include <QDialog>
#include <QString>

#include "core/base/dinheiro.h"

#include <memory>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class VendaIncerta;
struct VendaPostada;

// "Fechar pagamento": takes the open service ticket whose number the counter
// screen wrote into CodigoSelecionado, shows its total and client, takes up
// to three payment rows, the administration fee and the sale date, and posts
// the sale (counter/postagem.h). After the commit the sale receipt is
// emitted; a receipt that cannot be emitted never undoes the sale. When the
// link to the server dies after the commit was sent, the screen says the
// sale may have been recorded, and "Fechar pagamento" becomes "Conferir
// venda": it looks the sale up (at once, and on each click) and says which
// it was before the ticket can be paid again.
class TFormFecCom : public QDialog
{
    Q_OBJECT
public:
    // Reads the ticket named by CodigoSelecionado. Fails (ErroSistema) with
    // "Conexao principal nao inicializada." without the connection, "Comanda
    // invalida para fechamento." or "Atendimento nao localizado para
    // pagamento.".
    explicit TFormFecCom(QWidget* parent = nullptr);
    ~TFormFecCom() override;

    // For the counter screen: creates the screen for the ticket in
    // CodigoSelecionado, sets the title label to `titulo` when it is not
    // empty, shows it modally and frees it. A failure to create it is shown
    // as an error. Answers true when a sale was posted.
    static bool Executar(QWidget* parent = nullptr, const QString& titulo = QString());

    int Mesa() const { return FMesa; }
    int Cliente() const { return FCliente; }
    QString NomeCliente() const { return FNomeCliente; }
    int Vendedor() const { return FVendedor; }
    Dinheiro Total() const { return FTotal; }
    int Caixa() const { return FCaixa; }
    int Controle() const { return FControle; } // sale number, 0 until posted
    bool VendaConcluida() const { return FControle > 0; }
    // A sale whose outcome is not known yet.
    bool VendaAConferir() const { return FIncerta != nullptr; }

    QFrame* Panel4;   // header
    QLabel* Label24;  // title
    QLabel* Label25;
    QFrame* Panel2;   // body
    QFrame* Panel1;   // content
    QLineEdit* Edit12;
    QToolButton* SpeedButton1;
    QLabel* Label34;
    QLineEdit* MaskEdit2;
    QLineEdit* Edit6;
    QLabel* Label5;   // total of the bill
    QLabel* Label36;  // informed
    QLabel* Label7;   // "Troco" / "Falta"
    QLabel* Label8;   // its value
    QLabel* Label15;  // total to receive
    QLabel* lblTrocoRecusado; // why the change shown cannot be given
    QComboBox* ComboBox1;
    QLineEdit* Edit3;
    QComboBox* ComboBox2;
    QLineEdit* Edit4;
    QComboBox* ComboBox3;
    QLineEdit* Edit5;
    QPushButton* BitBtn1;  // "Fechar pagamento"
    QPushButton* BitBtn2;  // "Retornar"
    QPushButton* BitBtn10; // "Promissoria"

    // The sum of the three amounts as the boxes read now.
    Dinheiro Informado() const;

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn10Click();
    void SpeedButton1Click();
    void AtualizarTotais();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    void AjustarLayout();
    void PreencherFormas();
    void CarregarAtendimento();
    void RecarregarTotal();
    void MostrarTotal();
    void BuscarCliente();
    void NormalizarValor(QLineEdit* caixa);
    void ValidarData();
    // The posting's refusal of the change the rows show, or empty.
    QString RecusaDoTroco() const;
    bool TratarEnter(QObject* objeto);
    void PostarVenda();
    // Looks up the sale of unknown outcome; says what it found.
    void ConferirVenda();
    // A sale posted (or found posted): its receipt, and the screen closes.
    void Concluir(const VendaPostada& venda);

    int FMesa = 0;
    int FCliente = 0;
    QString FNomeCliente;
    int FVendedor = 0;
    Dinheiro FTotal;
    int FCaixa = 0;
    int FControle = 0;
    std::unique_ptr<VendaIncerta> FIncerta;
};
