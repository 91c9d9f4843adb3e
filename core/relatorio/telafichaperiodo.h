#pragma once
#include <QColor>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <memory>

#include "core/relatorio/fichafinanceira.h"
#include "core/relatorio/relatorio.h"
#include "core/ui/listapesquisa.h"

class ModeloGrade;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// What sets one period card apart from another.
struct DescricaoFichaPeriodo {
    QString nome;   // the screen's class name
    QString titulo; // window title and header
    OpcoesListaPesquisa lista;
    QString painelTitular;   // the panel of the chosen account: "pnlFornecedor"
    QString rotuloTitular;   // its name label: "lblFornecedor"
    QString legendaTitular;  // "FORNECEDOR SELECIONADO"
    QString semTitular;      // the warning (and summary line) without one: "Selecione um fornecedor."
    QString textoVisualizar; // the default button's caption
    QList<ColunaGrade> colunasMovimentos; // DATA, the movement's text, DEBITO, CREDITO
    // The list's SELECT for the search text (ID, CODIGO, NOME at least).
    QString (*sqlLista)(const QString& busca, QVariantMap& parametros) = nullptr;
    SaldosFicha (*lerSaldos)(QSqlDatabase db, int codigo, const QDate& inicial, const QDate& final) = nullptr;
    // The period's movements (DATA, DEBITO, CREDITO and the text the grid
    // and the report show); parameters CODIGO, DATA_INICIAL, DATA_FINAL.
    QString sqlMovimentos;
    std::unique_ptr<FormFichaFinanceira> (*novoRelatorio)() = nullptr;
    // The summary line of a chosen account before its first query.
    QString semConsulta = QStringLiteral("Período alterado. Clique em Aplicar.");
    // The colour of a balance; none leaves the figures in the panel's colour.
    QColor (*corSaldo)(const Dinheiro& saldo) = nullptr;
    // The report also prints a period without movements; then its buttons
    // follow the choice of an account alone and a query run before the
    // report fails as the report does.
    bool imprimeSemMovimentos = false;
    // The arrangement of the professional's statement: the captions of the
    // chosen account 2 pixels over their values and the balance at the left
    // of its column, each date in a box with its caption, the style's gap
    // between the list and the right side, and the window kept within the
    // work area at every show (the card fits it once, before the first).
    bool arranjoExtrato = false;
};

// The period card of an account (a supplier's, a professional's): the list
// of accounts on the left; on the right the actions, the chosen account,
// the period, the balance at its start, the period's debits and credits and
// the balance at its end, and the period's movements; the report is the
// screen's FormFichaFinanceira. Esc closes, Ctrl+F goes to the search,
// Ctrl+R previews and Ctrl+P prints.
class TelaFichaPeriodo : public QDialog
{
    Q_OBJECT
public:
    ~TelaFichaPeriodo() override;

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlLista;
    QFrame* pnlFiltrosLista;
    QLineEdit* edPesquisa;
    QPushButton* btnAtualizarLista;
    QTableView* gridLista;
    QFrame* pnlListaRodape;
    QLabel* lblListaResumo;
    QFrame* pnlAcoes;
    QPushButton* btnAplicar;
    QPushButton* btnVisualizar; // the default button: previews
    QPushButton* btnImprimir;   // hidden; Ctrl+P
    QLabel* lblAtalhos;
    QFrame* pnlTitular;
    QLabel* lblTitular;
    QLabel* lblCodigo;
    QLabel* lblSaldoAtual;
    QFrame* pnlPeriodo;
    QDateEdit* dtInicial;
    QDateEdit* dtFinal;
    QFrame* pnlResumo;
    QLabel* lblSaldoInicial;
    QLabel* lblTotalDebitos;
    QLabel* lblTotalCreditos;
    QLabel* lblSaldoFinal;
    QLabel* lblMovimentosResumo;
    QTableView* gridMovimentos;
    QTimer* tmrPesquisa;

    int Codigo() const { return FCodigo; }
    bool ConsultaAtual() const { return FConsultaAtual; }
    Dinheiro SaldoInicial() const { return FSaldoInicial; }
    Dinheiro TotalDebitos() const { return FTotalDebitos; }
    Dinheiro TotalCreditos() const { return FTotalCreditos; }
    Dinheiro SaldoFinal() const { return FSaldoFinal; }
    const DadosRelatorio& Lista() const { return FLista->Dados(); }
    const DadosRelatorio& Movimentos() const;
    ModeloGrade* ModeloMovimentos() const { return FModeloMovimentos; }

    // Reloads the list, keeping `manter` chosen when it is still listed
    // (else the first row), and loads the chosen account's card.
    void CarregarLista(int manter);
    // The list's current row becomes the chosen account; its card is loaded.
    void SelecionarTitular();
    // Loads the card of the period after the checks; answers whether it is current.
    bool CarregarFicha();
    // Preview (false) or direct print (true).
    void EmitirRelatorio(bool imprimir);
    void btnAplicarClick();

protected:
    // Builds the screen; the screen checks the connection, then calls Iniciar.
    TelaFichaPeriodo(const DescricaoFichaPeriodo& descricao, QWidget* parent);
    // Reads the company and loads the list (its first row chosen).
    void Iniciar();

    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool ValidarFiltros();
    void AtualizarResumo();
    void MostrarValor(QLabel* rotulo, const Dinheiro& valor) const;
    void LimparFicha();
    void PeriodoAlterado();
    void AjustarLarguraLista();

    DescricaoFichaPeriodo FDescricao;
    int FCodigo = 0;
    bool FConsultaAtual = false;
    bool FConsultado = false; // a query has run for the chosen account
    Dinheiro FSaldoInicial;
    Dinheiro FTotalDebitos;
    Dinheiro FTotalCreditos;
    Dinheiro FSaldoFinal;

    CabecalhoEmpresa FEmpresa;
    ListaPesquisa* FLista = nullptr;
    ModeloGrade* FModeloMovimentos = nullptr;
    bool FAjustado = false;
};
