#pragma once
#include <QList>
#include <QString>

#include "core/base/dinheiro.h"
#include "core/relatorio/relatorio.h"
#include "core/relatorio/telagerarrelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What one client took: the sold lines of the stock ledger that carry the
// client's code and a sale number, line by line ("Analitico") or summed per
// product ("Sintetico").
namespace FichaCliente {

struct Movimento {
    QDate data;
    int caixa = 0;
    QString codigo;
    QString historico;
    QString produto; // the product's name
    Dinheiro quantidade;
    Dinheiro valor;  // unit value
};

struct Linha {
    QString classe;    // product code, or the history text when the code is empty
    int caixa = 0;
    QString nome;
    QDate data;
    Dinheiro entrada;  // quantity x unit value
    Dinheiro sai;      // quantity
    Dinheiro custo;    // unit value (synthetic: entrada / sai, 0 when sai is 0)
};

struct Ficha {
    QList<Linha> linhas;
    Dinheiro total;
};

// The description of a movement: the product's name, else its history,
// else the grouping key.
QString Descricao(const Movimento& m);
Ficha Montar(const QList<Movimento>& movimentos, bool analitico);

// The in-memory table of the report (fields Duplicata, Classe, Unidade,
// Nome, entrada, sai, custo, Data, index).
void Preencher(const Ficha& ficha, DadosRelatorio& tabela);

} // namespace FichaCliente

class TFormFicCliQui : public FormRelatorio
{
public:
    TFormFicCliQui();
    void Configurar(const DadosRelatorio* AItens, const QString& ACliente, const QString& ATipoRelatorio,
                    const QString& ACaixaInicial, const QString& ACaixaFinal, const QString& AProduto,
                    const Dinheiro& ATotal);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FItens; }

private:
    const DadosRelatorio* FItens = nullptr;
    QString FCliente;
    QString FFiltros;
    Dinheiro FTotalRelatorio;
    CabecalhoEmpresa FEmpresa;
};

// "Movimento de produto por cliente".
class TFormFicCli : public TelaGerarRelatorio
{
    Q_OBJECT
public:
    explicit TFormFicCli(QWidget* parent = nullptr);

    QLineEdit* Edit3 = nullptr; // client code
    QLabel* Label1 = nullptr;   // client name
    QLineEdit* Edit1 = nullptr; // Caixa inicial
    QLineEdit* Edit2 = nullptr; // Caixa final
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit4 = nullptr; // Produto
    QLabel* lblProdutoNome = nullptr;
    QPushButton* btnBuscaCliente = nullptr;
    QPushButton* btnCaixaInicial = nullptr;
    QPushButton* btnCaixaFinal = nullptr;
    QPushButton* btnProduto = nullptr;

    const DadosRelatorio& Table1() const { return FTabela; }
    Dinheiro Total() const { return FTotal; }

    static int LerInteiro(QLineEdit* campo);
    bool ProdutoFiltrado() const;
    bool RelatorioAnalitico() const;
    bool LocalizarCliente();

protected:
    void Gerar() override;
    bool TeclaFiltro(QObject* alvo, QKeyEvent* tecla) override;
    void showEvent(QShowEvent* evento) override;

private:
    void ProdutoSaiu();
    DadosRelatorio FTabela;
    Dinheiro FTotal;
};
