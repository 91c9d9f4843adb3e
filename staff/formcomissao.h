#pragma once
#include <QDialog>

#include "core/relatorio/relatorio.h"
#include "staff/comissao.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Relatorio de comissao": one professional's service lines of a range of
// cash registers, each with its base and commission computed as it prints,
// and the totals beside the professional's account balance and rent.
class TFormComissaoQui : public FormRelatorio
{
public:
    // Throws "A conexao principal do sistema nao esta disponivel." without
    // the connection (it reads the company row).
    TFormComissaoQui();

    // Keeps the service rows (not owned) and the filter values. Throws "A
    // consulta de servicos nao foi informada." without rows and "A consulta
    // de servicos nao esta aberta." when they are closed.
    void Configurar(const DadosRelatorio* AServicos, const QString& AVendedor, int ACaixaInicial, int ACaixaFinal,
                    const QString& APagamento, bool AUsarComissaoServico, const Dinheiro& APercentual,
                    const Dinheiro& ATaxaCartao, const Dinheiro& AVales, const Dinheiro& AAluguel);

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FServicos; }

    // The lines as printed and their totals.
    const QList<Comissao::Linha>& Linhas() const { return FLinhas; }
    const Comissao::Totais& Totais() const { return FTotais; }
    QString Profissional() const { return FProfissional; }
    QString Filtros() const { return FFiltros; }

private:
    const DadosRelatorio* FServicos = nullptr;
    CabecalhoEmpresa FEmpresa;
    Comissao::Parametros FParametros;
    Dinheiro FVales;
    Dinheiro FAluguel;
    QString FProfissional;
    QString FFiltros;
    QList<Comissao::Linha> FLinhas;
    Comissao::Totais FTotais;
};

// "Comissao de profissionais": the filters of the commission report.
class TFormComissao : public QDialog
{
    Q_OBJECT
public:
    // Throws "A conexao principal do sistema nao esta disponivel." without
    // the connection.
    explicit TFormComissao(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QLineEdit* Edit1;
    QPushButton* btnCaixaInicial;
    QLineEdit* Edit2;
    QPushButton* btnCaixaFinal;
    QComboBox* ComboBox1;
    QComboBox* ComboBox3;
    QComboBox* ComboBox2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QProgressBar* ProgressBar1;
    QLabel* lblStatus;
    QFrame* pnlAcoes;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;

    // The chosen professional's code (item data), 0 when none.
    int CodigoProfissional() const;
    QString NomeProfissional() const;
    int CaixaInicial() const;
    int CaixaFinal() const;
    Dinheiro Percentual() const;
    Dinheiro TaxaCartao() const;

    void btnImprimirClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontarTela();
    void CarregarProfissionais();
    void EscolherCaixa(QLineEdit* edicao);
    void Imprimir();

    DadosRelatorio FServicos;
};
