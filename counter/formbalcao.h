#pragma once
#include <QDialog>
#include <QList>

#include "counter/comandas.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTableView;

// "Lumiva - Vendas e Serviços": the counter's working screen. Lists the open
// service tickets, opens new ones, adds products, services and compositions
// with the professional who performed each, removes items or tickets and
// hands a ticket to the payment screen (TFormFecCom). It is also the
// counter's way to the cash register and the receipt settings. Managers open
// it from the ribbon; for every other user it is the whole program.
//
// Created, shown through the dialog seam and freed by the opener.
class TFormBalcao : public QDialog
{
    Q_OBJECT
public:
    // Fails with "Modulo de conexao LOGON nao foi inicializado." without the
    // connection module.
    explicit TFormBalcao(QWidget* parent = nullptr);
    ~TFormBalcao() override;

    // Header.
    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QLabel* lblEmpresa;
    QLabel* lblCaixa;
    QPushButton* btnCaixa;
    QPushButton* BitBtn1;
    QPushButton* btnAgenda;
    QPushButton* btnReimprimir;
    QPushButton* btnConfigCupom;
    QPushButton* btnSair;

    QFrame* pnlWorkspace;
    QSplitter* splPrincipal;

    // Ticket list.
    QFrame* pnlAtendimentosTitulo;
    QLabel* lblNumeroAtendimento;
    QLineEdit* edAtendimento;
    QPushButton* btnNovoAtendimento;
    QTableView* grdAtendimentos;
    QStandardItemModel* qAtendimentos; // the tickets read: MESA, NOMECLIENTE, NOMEATENDENTE, TOTAL
    QFrame* pnlAtendimentoAcoes;
    QPushButton* btnAtualizar;
    QPushButton* btnTrocarCliente;
    QPushButton* btnTrocarAtendente;
    QPushButton* btnFichaCliente;
    QPushButton* btnExcluirAtendimento;
    QLabel* lblHistorico;
    QPlainTextEdit* memHistorico;

    // Current ticket.
    QFrame* pnlAtendimentoAtual;
    QLabel* lblAtendimentoAtual;
    QLabel* lblClienteAtual;
    QLabel* lblProfissionalAtual;
    QLabel* lblStatusAtendimento;

    // Item entry.
    QFrame* pnlLancamento;
    QLabel* lblLancamento;
    QLineEdit* edCodigo;
    QPushButton* btnPesquisarProduto;
    QPushButton* btnPesquisarKit;
    QLabel* lblDescricaoItem;
    QLineEdit* edProfissional;
    QPushButton* btnPesquisarProfissional;
    QLineEdit* edQuantidade;
    QLineEdit* edPreco;
    QCheckBox* chkRetorno;
    QPushButton* btnAdicionarItem;

    // Items.
    QFrame* pnlItensTitulo;
    QTableView* grdItens;
    QStandardItemModel* qItens; // CODIGO, NOMEP, FUNC, QUANT, VALOR, TOTAL, RETORNO
    QFrame* pnlRodape;
    QLabel* lblTotalTitulo;
    QLabel* lblTotal;
    QLabel* lblAtalhos;
    QPushButton* btnExcluirItem;
    QPushButton* btnFinalizar;

    // State as last read.
    const EstadoCaixaBalcao& EstadoCaixa() const { return FCaixa; }
    const QList<Atendimento>& Atendimentos() const { return FAtendimentos; }
    const QList<ItemAtendimento>& Itens() const { return FItens; }
    // The current ticket's number, 0 with none.
    int AtendimentoAtual() const;
    bool ItemFoiLocalizado() const { return FItemLocalizado; }

    // Reads the cash state and shows it (label, entry controls).
    void LerEstadoCaixa();
    // Reads the ticket list keeping a number (0: the current one) and shows
    // the current ticket. Database failures are thrown.
    void CarregarAtendimentos(int manter = 0);
    void MostrarAtendimento();
    // The typed ticket number: "N" or empty opens a new ticket, an existing
    // number is selected, another number above 0 is opened.
    void ResolverAtendimento();
    // Opens ticket n (0: the next number) after the client and professional
    // lookups.
    void AbrirAtendimento(int n);
    // Looks up the code box; answers whether an item was found.
    bool ResolverCodigo();

public Q_SLOTS:
    void btnNovoAtendimentoClick();
    void btnAtualizarClick();
    void btnTrocarClienteClick();
    void btnTrocarAtendenteClick();
    void btnFichaClienteClick();
    void btnExcluirAtendimentoClick();
    void btnPesquisarProdutoClick();
    void btnPesquisarKitClick();
    void btnPesquisarProfissionalClick();
    void btnAdicionarItemClick();
    void btnExcluirItemClick();
    void btnFinalizarClick();
    void btnCaixaClick();
    void BitBtn1Click();
    void btnAgendaClick();
    void btnReimprimirClick();
    void btnConfigCupomClick();
    void btnSairClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontarTela();
    void InstalarTeclas();
    bool TratarTecla(QObject* o, QKeyEvent* k);
    void AplicarEstadoCaixa();
    // Reads the cash state; when closed warns and answers false.
    bool CaixaAbertoOuAvisa();
    const Atendimento* AtendimentoCorrente() const;
    void MostrarSemAtendimento();
    void CarregarItens(int mesa);
    void SelecionarLinhaAtendimento(int linha);
    // The lookup's choice as a code above 0, or 1.
    int EscolherCliente();
    int EscolherProfissional();
    bool LocalizarCodigo(const QString& texto);
    void PesquisarProduto();
    void AgendarRetorno();
    void LimparLancamento();
    // The authorisation of the cash buttons: bit 1 of the authoriser.
    bool AutorizarCaixa();
    void RecarregarDepoisDeTela();
    void AmpliarLayout();
    void RotinaIndisponivel();
    // Reloads the list and shows a database failure as a warning.
    void RecarregarOuAvisa(int manter = 0);
    // Takes a ticket out of the list as read (a paid one), showing none.
    void RetirarAtendimento(int mesa);

    EstadoCaixaBalcao FCaixa;
    QList<Atendimento> FAtendimentos;
    QList<ItemAtendimento> FItens;
    bool FAtualizando = false;
    bool FItemLocalizado = false;
    bool FResolvendoAtendimento = false;
    bool FLayoutAmpliado = false;
    bool FResolvendoCodigo = false;
    // The code text whose lookup just failed (and was told).
    QString FCodigoRecusado;
};
