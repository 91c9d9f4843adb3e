#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "core/base/dinheiro.h"
#include "core/relatorio/relatorio.h"
#include "core/relatorio/telagerarrelatorio.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ModeloGrade;

// The products' prices: the price table report, the bulk price update and
// the legacy service-code table (COUVER).

// ---------------------------------------------------------------------------
// Bulk price update rules
// ---------------------------------------------------------------------------
namespace Precos {

// Which column the update writes.
enum class Alvo { Venda, Custo };

// The new value of one product, in cents rounded half away from zero:
//  Venda: VALOR rounded to two decimals, times (1 + p/100), rounded;
//  Custo: VALOR as stored, times (1 + p/100), rounded.
// Answers false (leaving novo untouched) when the price is missing (NULL)
// or the result would exceed one thousand million.
bool NovoValor(Alvo alvo, const QVariant& valorAtual, const Dinheiro& percentual, Dinheiro& novo);

// The percentage typed on the screen: trimmed, decimal comma (a point is
// taken as the comma); false when it is not a number or is below -100.
bool LerPercentual(const QString& texto, Dinheiro& percentual);

struct Resultado {
    int atualizados = 0; // products written
    int mantidos = 0;    // left unchanged: price missing or result too large
};

// Updates every product (or those of one group; 0 = all) in one
// transaction: all or nothing, refused while another operation runs.
// Throws RecusaOutraOperacao or ErroBanco.
Resultado Atualizar(QSqlDatabase db, Alvo alvo, const Dinheiro& percentual, int grupo);

// "0000 - Todos" and one "CCCC - NOME" per group, ordered by the SQL.
QStringList EscolhasGrupo(QSqlDatabase db, const QString& sql);
// The group code of a choice (its first four characters), 0 for all.
int GrupoDaEscolha(const QString& escolha);

} // namespace Precos

// ---------------------------------------------------------------------------
// Price table
// ---------------------------------------------------------------------------
class TFormVenQui : public FormRelatorio
{
public:
    TFormVenQui();
    void Configurar(const DadosRelatorio* AProdutos, const QString& AFiltroGrupo);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FProdutos; }

private:
    const DadosRelatorio* FProdutos = nullptr;
    QString FFiltro;
    CabecalhoEmpresa FEmpresa;
};

class TFormVenda : public TelaGerarRelatorio
{
    Q_OBJECT
public:
    explicit TFormVenda(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;

    int GrupoSelecionado() const;
    QString TextoGrupo() const;
    const DadosRelatorio& Produtos() const { return FProdutos; }

protected:
    void Gerar() override;
    bool TeclaFiltro(QObject* alvo, QKeyEvent* tecla) override;

private:
    DadosRelatorio FProdutos;
};

// ---------------------------------------------------------------------------
// Bulk price update
// ---------------------------------------------------------------------------
class TFormAtuPreco : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAtuPreco(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;  // sale-price percentage
    QLineEdit* Edit2 = nullptr;  // cost percentage
    QPushButton* BitBtn1 = nullptr; // "Confirma" (sale prices)
    QPushButton* BitBtn3 = nullptr; // "Confirma" (costs)
    QPushButton* BitBtn2 = nullptr; // "Retorna"

    void BitBtn1Click();
    void BitBtn3Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizarPrecos(Precos::Alvo alvo, QLineEdit* campo);
};

// ---------------------------------------------------------------------------
// Service codes
// ---------------------------------------------------------------------------
class TFormCouver : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCouver(QWidget* parent = nullptr);

    QTableView* DBGrid1 = nullptr;
    QLineEdit* DBEdit1 = nullptr; // Codigo
    QLineEdit* DBEdit2 = nullptr; // Nome
    QPushButton* BitBtn1 = nullptr; // Retornar
    QPushButton* BitBtn2 = nullptr; // Cadastrar
    QPushButton* BitBtn3 = nullptr; // Excluir
    QPushButton* BitBtn4 = nullptr; // Confirmar

    ::ModeloGrade* Modelo() const { return FModelo; }
    // Saves the row being edited; false (with the message shown) on failure.
    bool Confirmar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void Recarregar(int id);
    void LinhaAtual();
    int FId = 0;          // row being edited (0: none)
    bool FNovo = false;
    bool FAlterado = false;
    bool FCarregando = false;
    ::ModeloGrade* FModelo = nullptr;
};
