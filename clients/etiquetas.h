#pragma once
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "core/relatorio/folhaetiquetas.h"
#include "core/relatorio/relatorio.h"
#include "core/relatorio/telagerarrelatorio.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The label screens of the program and the sheets they print, all through
// FolhaEtiquetas: product labels with a barcode (CA4371), simple price
// labels (Pimaco A4251), and address labels (mailing and returns). Also the
// birthday list and the clients' e-mail list.

// ---------------------------------------------------------------------------
// Sheets
// ---------------------------------------------------------------------------
namespace Etiquetas {

// A product on a label.
struct Produto {
    QString codigo;
    QString nome;
    QString valor; // the price as stored ("" for none)
};

// --- Barcode labels (A4, 15 rows of 5 labels of 42 x 19,8 mm) -------------
// One record per sheet row, repeated over the row's five labels.
struct RegistroBarras {
    QString codigo;
    QString nome;
    QString valor; // "CODE  R$ 12,50", or the code alone
};
// The code-and-price line of a label.
QString LinhaValor(const QString& codigo, const Dinheiro& preco, bool semPreco);
FolhaEtiquetas FolhaBarras(const QList<RegistroBarras>& registros);

// Normalises a typed code: a non-negative whole number fitting 64 bits is
// rewritten in plain digits, anything else only trimmed.
QString NormalizarCodigo(const QString& texto);
// The product of a line: first by the exact stored code (leading zeros
// kept); only when none has it, by the normalised form. Answers false when
// neither exists.
bool LocalizarProduto(QSqlDatabase db, const QString& digitado, Produto& produto);

// --- Simple labels (five across) --------------------------------------------
struct AjusteSimples {
    double alturaLinha = 80;
    QList<double> posicoes{1, 150, 300, 450, 600};
    double topoMm = 12;
};
// The report's settings from "etiqueta2.INI": lines 1 to 6 and 9; a missing,
// unreadable, zero or negative value gives the default.
AjusteSimples LerAjusteSimples();
// The settings screen's defaults, the nine lines.
QStringList PadraoAjusteTela();
// The products whose codes lie in the range: compared as numbers when the
// bounds and the code are all digits, otherwise as texts; in code order.
QList<Produto> ProdutosNaFaixa(QSqlDatabase db, const QString& de, const QString& ate);
// Comparison of two codes as the range does it.
int CompararCodigos(const QString& a, const QString& b);
FolhaEtiquetas FolhaSimples(const QList<Produto>& produtos, const AjusteSimples& ajuste, bool carta);

// --- Address labels ---------------------------------------------------------
struct Endereco {
    QString nome, endereco, cidade, estado, cep;
};
// "EtiHist.INI" line 1 (default 100; not an integer gives 100).
int LerAlturaEndereco();
void GravarAlturaEndereco(const QString& texto);
// The lines of an address label, 232 pixels wide: name, address, city and
// state, postcode, each whole. Each text is on one line 16 pixels high from
// 8 pixels below the row's top (8, 24, 40, 56); a text wider than the label
// wraps onto the next lines, pushing the others down into the spare room of
// a row `altura` high; where that room is not enough, the texts that wrap
// print in the 9-pixel font (12-pixel lines), and then every text.
constexpr double LarguraEndereco = 232;
struct LinhaEndereco {
    QString texto;
    FonteItem fonte = FonteItem::Normal;
    double topo = 0;   // from the row's top
    double altura = 0; // of each line
    int linhas = 1;
};
QList<LinhaEndereco> LinhasEndereco(const QList<QPair<QString, FonteItem>>& campos, double altura);
// Letter, three across, rows of `altura` pixels (a height that is not
// positive falls back to 100). Mailing labels print in upper case with the
// name larger; return labels print all lines as stored at 12 px. Every text
// is printed whole (LinhasEndereco).
FolhaEtiquetas FolhaEndereco(const QList<Endereco>& enderecos, int altura, bool malaDireta, const QString& nome);
// The clients of these codes, one label per code (an empty label for a code
// without a client).
QList<Endereco> EnderecosDosClientes(QSqlDatabase db, const QList<int>& codigos);

} // namespace Etiquetas

// ---------------------------------------------------------------------------
// Screens
// ---------------------------------------------------------------------------

// "Etiquetas com código de barras".
class TFormEtiqueta5 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEtiqueta5(QWidget* parent = nullptr);

    QList<QLineEdit*> Linhas; // "Linha 01" .. "Linha 15" (Edit1 .. Edit15)
    QList<QPushButton*> BotoesBusca;
    QCheckBox* CheckBox1 = nullptr; // "Não imprimir o preço de venda"
    QPushButton* SpeedButton2 = nullptr; // REPETIR A PRIMEIRA
    QPushButton* BitBtn2 = nullptr;      // GERAR ETIQUETAS
    QPushButton* BitBtn3 = nullptr;      // VOLTAR

    QLineEdit* LinhaEtiqueta(int numero) const;
    // Fills the records; warns about missing codes. Throws ErroSistema.
    QList<Etiquetas::RegistroBarras> MontarEtiquetas();
    void SpeedButton2Click();
    void BitBtn2Click();
};

// ".: Etiquetas Simples".
class TFormEtiqsimples : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEtiqsimples(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QComboBox* ComboBox1 = nullptr; // Tipo de Papel
    QPushButton* BitBtn2 = nullptr; // Confirmar
    QPushButton* BitBtn1 = nullptr; // Retornar
    QPushButton* BitBtn3 = nullptr; // Ajustar Etiqueta na folha

    static QString CompletarCodigo(const QString& texto);
    void BitBtn2Click();
};

// ".: Ajusta Etiqueta :.".
class TFormAjuEti2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuEti2(QWidget* parent = nullptr);

    QList<QLineEdit*> Campos; // nine, in the file's order
    QPushButton* BitBtn1 = nullptr; // Confirmar
    QPushButton* BitBtn2 = nullptr; // Retornar
    QPushButton* BitBtn3 = nullptr; // Restaurar Padrão
};

// ".: Mala Direta - Etiquetas Endereços :.".
class TFormMalaDir : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMalaDir(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;     // row height
    QComboBox* ComboBox1 = nullptr; // filter
    QLabel* Label5 = nullptr;
    QLineEdit* Edit2 = nullptr;     // filter value
    QPushButton* BitBtn1 = nullptr; // Confirmar
    QPushButton* BitBtn2 = nullptr; // Retornar
    QPushButton* BitBtn3 = nullptr; // Restaurar Padrão
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
    void BitBtn1Click();
    // The clients the filter chooses.
    QList<Etiquetas::Endereco> Enderecos();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

class TFormAnivQui : public FormRelatorio
{
public:
    TFormAnivQui();
    void Configurar(const DadosRelatorio* AClientes, const QString& AMes);
    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FClientes; }

private:
    const DadosRelatorio* FClientes = nullptr;
    QString FMes;
    CabecalhoEmpresa FEmpresa;
};

// "Aniversariantes".
class TFormAniv : public TelaGerarRelatorio
{
    Q_OBJECT
public:
    explicit TFormAniv(QWidget* parent = nullptr);

    QLineEdit* edtMes = nullptr;
    int MesInformado() const;
    static QString TextoMes(int mes);
    const DadosRelatorio& Clientes() const { return FClientes; }

protected:
    void Gerar() override;
    bool TeclaFiltro(QObject* alvo, QKeyEvent* tecla) override;

private:
    DadosRelatorio FClientes;
};

// ":: Gerar Endereços de E-mails ::".
class TFormEmails : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEmails(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnVisualizar = nullptr; // Gerar lista
    QPushButton* btnCancelar = nullptr;   // Fechar

    void btnVisualizarClick();
};
