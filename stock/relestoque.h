#pragma once
#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

#include "core/relatorio/relatorio.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The entries and exits reports of the stock ledger: the rows of a period
// (exits optionally of one product) with quantity, unit value and quantity x
// value, and their totals. The two pairs differ only in the texts and the
// product filter told by Variante.

// The report forms (A4 portrait).
class RelatorioMovimentosEstoque : public FormRelatorio
{
public:
    struct Variante {
        const char* nome;          // "TFormSaiQui"
        QString titulo;            // "SAÍDAS DE ESTOQUE"
        QString campoQuantidade;   // "SAIDA"
        QString tituloQuantidade;  // "SAÍDA"
        QString tituloResumo;      // "RESUMO DAS SAÍDAS"
        QString tituloValor;       // "VALOR TOTAL DAS SAÍDAS"
        QString rodape;
        QString naoInformada;      // "A consulta de saídas não foi informada."
        QString naoAberta;         // "A consulta de saídas não está aberta."
        bool filtro = false;       // prints "Filtro: " + the product filter
    };

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FMovimentos; }

protected:
    explicit RelatorioMovimentosEstoque(const Variante& variante);
    void Guardar(const DadosRelatorio* AMovimentos, const CabecalhoEmpresa& AEmpresa, const QDate& ADataInicial,
                 const QDate& ADataFinal, const QString& AFiltroProduto);

private:
    Variante FVariante;
    const DadosRelatorio* FMovimentos = nullptr;
    CabecalhoEmpresa FEmpresa;
    QString FPeriodo;
    QString FFiltro;
};

class TFormSaiQui : public RelatorioMovimentosEstoque
{
public:
    TFormSaiQui();
    void Configurar(const DadosRelatorio* ASaidas, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal, const QString& AFiltroProduto);
};

class TFormEntQui : public RelatorioMovimentosEstoque
{
public:
    TFormEntQui();
    void Configurar(const DadosRelatorio* AMovimentos, const QString& AEmpresa, const QString& AEndereco,
                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                    const QDate& ADataFinal);
};

// The filter screens.
class TFormFiltroMovimentosEstoque : public QDialog
{
    Q_OBJECT
public:
    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlAcoes = nullptr;
    QLineEdit* edProduto = nullptr;           // exits only
    QPushButton* btnPesquisarProduto = nullptr;
    QPushButton* btnLimparProduto = nullptr;
    QDateEdit* dtDataInicial = nullptr;
    QDateEdit* dtDataFinal = nullptr;
    QLabel* lblResumo = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnVisualizar = nullptr;

    // The product lookup (answers whether something was chosen, then in
    // ItemSelecionado). Tests may put another in place.
    static std::function<bool(QWidget* pai)> BuscaProduto;

    // The rows of the current filters (empty data when none).
    void Consultar(DadosRelatorio& dados) const;
    // Builds the report of the rows, or nullptr after a refusal (shown).
    std::unique_ptr<RelatorioMovimentosEstoque> CriarRelatorio(DadosRelatorio& dados);

public Q_SLOTS:
    void btnVisualizarClick();
    void btnPesquisarProdutoClick();

protected:
    struct Opcoes {
        const char* nome;
        QString legenda;
        QString titulo;
        QString subtitulo;
        QString nota;
        QString atalhos;
        bool saidas = false;
        QSize tamanho;
    };
    TFormFiltroMovimentosEstoque(const Opcoes& opcoes, QWidget* parent);

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void AtualizarResumo();
    void Emitir();

    Opcoes FOpcoes;
};

// "Relatório de saídas de estoque".
class TFormRelSai : public TFormFiltroMovimentosEstoque
{
    Q_OBJECT
public:
    explicit TFormRelSai(QWidget* parent = nullptr);
};

// "Relatório de entradas de estoque".
class TFormEntrada : public TFormFiltroMovimentosEstoque
{
    Q_OBJECT
public:
    explicit TFormEntrada(QWidget* parent = nullptr);
};
