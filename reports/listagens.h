#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "core/relatorio/relatorio.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The register listings: every client or every supplier with code, name,
// city, state, telephone and document, by code or by name. One filter
// screen and one report form serve both; the texts and the table differ.
struct TextosListagem {
    QString classeTela;     // "TFormRelCli"
    QString classeRelatorio; // "TFormListCliQui"
    QString titulo;         // "Relação de clientes"
    QString orientacao;     // "Como deseja organizar os clientes no relatório?"
    QString itemCodigo;     // "Código do cliente"
    QString itemNome;       // "Nome do cliente"
    QString consulta;       // the SELECT, before its ORDER BY line
    QString semLinhas;      // information when the table is empty
    QString falha;          // first line of the warning of a failed listing
    QString semConsulta;    // Configurar: no dataset
    QString consultaFechada; // Configurar: a closed dataset
    QString tituloRelatorio; // "RELAÇÃO DE CLIENTES"
    QString colunaNome;     // "CLIENTE"
    QString rotuloTotal;    // "TOTAL DE CLIENTES APRESENTADOS"
    QString rodape;         // "Relatório cadastral de clientes  |  Lumiva Quirvel"

    static TextosListagem Clientes();
    static TextosListagem Fornecedores();
};

// The report form of a listing.
class ListagemCadastro : public FormRelatorio
{
public:
    explicit ListagemCadastro(const TextosListagem& textos);

    // Throws ErroSistema for a missing or closed dataset and without a
    // connection (the company header is read here).
    void Configurar(const DadosRelatorio* AClientes, const QString& AOrdem);

    // The document of a row: the trimmed CPF, or the trimmed CNPJ when the
    // CPF is blank or the rows have no CPF column.
    static QString Documento(const LinhaRelatorio& linha);
    // The company header of the listings: trimmed name and address, the
    // city followed by " - " and the state whenever the state is present,
    // "CNPJ: " and "IE: " joined by "  |  "; "Empresa não informada" and three
    // empty lines without a company row.
    static CabecalhoEmpresa CarregarCabecalhoListagem();

    ModeloRelatorio Modelo() const override;
    const DadosRelatorio* Dados() const override { return FClientes; }

private:
    TextosListagem FTextos;
    const DadosRelatorio* FClientes = nullptr;
    QString FOrdem;
    CabecalhoEmpresa FEmpresa;
};

class TFormListCliQui : public ListagemCadastro
{
public:
    TFormListCliQui() : ListagemCadastro(TextosListagem::Clientes()) {}
};

class TFormListNewForQui : public ListagemCadastro
{
public:
    TFormListNewForQui() : ListagemCadastro(TextosListagem::Fornecedores()) {}
};

// The filter screen of a listing: the order, and the listing's preview.
class TFormListagemCadastro : public QDialog
{
    Q_OBJECT
public:
    TFormListagemCadastro(const TextosListagem& textos, QWidget* parent);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QLabel* lblAtalhos;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlCard;
    QLabel* lblOrientacao;
    QGroupBox* rgOrdem;
    QRadioButton* rbCodigo;
    QRadioButton* rbNome;
    QFrame* pnlAcoes;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

    // The rows of the last listing (qClientes).
    const DadosRelatorio& Linhas() const { return qClientes; }
    // The SELECT of the chosen order.
    QString TextoConsulta() const;
    void EmitirListagem();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TextosListagem FTextos;
    DadosRelatorio qClientes;
};

// "Listagem Clientes".
class TFormRelCli : public TFormListagemCadastro
{
    Q_OBJECT
public:
    explicit TFormRelCli(QWidget* parent = nullptr) : TFormListagemCadastro(TextosListagem::Clientes(), parent) {}
};

// "Rel. saida p/Fornecedor".
class TFormRelNewFor : public TFormListagemCadastro
{
    Q_OBJECT
public:
    explicit TFormRelNewFor(QWidget* parent = nullptr) : TFormListagemCadastro(TextosListagem::Fornecedores(), parent) {}
};
