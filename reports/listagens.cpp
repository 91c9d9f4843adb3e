/*
 * Lists the whole client or supplier register, ordered by code or by name, as a report preview.
 * One set of texts, filled by Clientes() or Fornecedores(), steers both the filter screen and the
 * report form, so the two listings share the code that follows. The screen loads its query into
 * its own dataset, stops with a message when no row comes back, and otherwise hands a pointer to
 * that dataset to a ListagemCadastro. Configurar has to run before the preview, because Modelo
 * describes the page from the dataset, order and company header stored there.
 */
#include "reports/listagens.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString SemConexao = QStringLiteral("A conexão principal do sistema não está disponível.");

} // namespace

TextosListagem TextosListagem::Clientes()
{
    TextosListagem t;
    t.classeTela = QStringLiteral("TFormRelCli");
    t.classeRelatorio = QStringLiteral("TFormListCliQui");
    t.titulo = QStringLiteral("Relação de clientes");
    t.orientacao = QStringLiteral("Como deseja organizar os clientes no relatório?");
    t.itemCodigo = QStringLiteral("Código do cliente");
    t.itemNome = QStringLiteral("Nome do cliente");
    // The alias C is part of the contract with TextoConsulta, which appends an ORDER BY on
    // C.CODIGO or C.NOME. The list must keep the fields that Modelo and Documento read: CODIGO,
    // NOME, CIDADE, ESTADO, FONE, CPF and CNPJ.
    t.consulta = QStringLiteral("SELECT C.ID, C.CODIGO, C.NOME, C.ENDERECO, C.CIDADE, C.ESTADO, C.CEP, C.CNPJ, "
                                "C.ESTADUAL, C.FONE, C.FAX, C.EMAIL, C.CPF FROM CLIENTES C");
    t.semLinhas = QStringLiteral("Nenhum cliente foi encontrado para o relatório.");
    t.falha = QStringLiteral("Não foi possível gerar o relatório de clientes.");
    t.semConsulta = QStringLiteral("A consulta de clientes não foi informada.");
    t.consultaFechada = QStringLiteral("A consulta de clientes não está aberta.");
    t.tituloRelatorio = QStringLiteral("RELAÇÃO DE CLIENTES");
    t.colunaNome = QStringLiteral("CLIENTE");
    t.rotuloTotal = QStringLiteral("TOTAL DE CLIENTES APRESENTADOS");
    t.rodape = QStringLiteral("Relatório cadastral de clientes  |  Lumiva Quirvel");
    return t;
}

TextosListagem TextosListagem::Fornecedores()
{
    TextosListagem t;
    t.classeTela = QStringLiteral("TFormRelNewFor");
    t.classeRelatorio = QStringLiteral("TFormListNewForQui");
    t.titulo = QStringLiteral("Relação de fornecedores");
    t.orientacao = QStringLiteral("Como deseja organizar os fornecedores no relatório?");
    t.itemCodigo = QStringLiteral("Código do fornecedor");
    t.itemNome = QStringLiteral("Nome do fornecedor");
    // Takes whatever columns FORNECEDOR has, under the same alias C that the ORDER BY needs. This
    // is why Documento tests for a CPF column before reading it.
    t.consulta = QStringLiteral("SELECT C.*FROM FORNECEDOR C");
    t.semLinhas = QStringLiteral("Nenhum fornecedor foi encontrado para o relatório.");
    t.falha = QStringLiteral("Não foi possível gerar o relatório de fornecedores.");
    t.semConsulta = QStringLiteral("A consulta de fornecedores não foi informada.");
    t.consultaFechada = QStringLiteral("A consulta de fornecedores não está aberta.");
    t.tituloRelatorio = QStringLiteral("RELAÇÃO DE FORNECEDORES");
    t.colunaNome = QStringLiteral("FORNECEDOR");
    t.rotuloTotal = QStringLiteral("TOTAL DE FORNECEDORES");
    t.rodape = QStringLiteral("Relatório cadastral de fornecedores  |  Lumiva Quirvel");
    return t;
}

// ---------------------------------------------------------------------------
// The report form
// ---------------------------------------------------------------------------
ListagemCadastro::ListagemCadastro(const TextosListagem& textos) : FormRelatorio(textos.classeRelatorio), FTextos(textos) {}

CabecalhoEmpresa ListagemCadastro::CarregarCabecalhoListagem()
{
    // Checked before the reads so that a missing connection is reported with this text. The header
    // then comes from two reads: the short variant gives the company lines, and the full one
    // replaces only the document line.
    ExigirConexao(SemConexao);
    CabecalhoEmpresa c = CabecalhoEmpresa::LerCurtoVariante(Conexao(), QStringLiteral("Empresa não informada"));
    // The document line with the state registration (empty without a row).
    c.Documento = CabecalhoEmpresa::LerCompleto(Conexao()).Documento;
    return c;
}

void ListagemCadastro::Configurar(const DadosRelatorio* AClientes, const QString& AOrdem)
{
    // Both checks come before the assignments, so a refused dataset leaves the previous one in
    // place. Only the pointer is kept: the caller owns the rows and must keep them alive while the
    // report is in use.
    if (!AClientes)
        throw ErroSistema(FTextos.semConsulta);
    if (!AClientes->Aberto())
        throw ErroSistema(FTextos.consultaFechada);
    FClientes = AClientes;
    FOrdem = AOrdem;
    FEmpresa = CarregarCabecalhoListagem();
}

QString ListagemCadastro::Documento(const LinhaRelatorio& linha)
{
    // The column index is tested first because the supplier query may bring no CPF field; a row
    // without a dataset skips the CPF as well. An empty CPF falls through to the CNPJ, so a record
    // with both shows the CPF.
    const QString cpf = linha.dados && linha.dados->IndiceCampo(QStringLiteral("CPF")) >= 0
        ? linha.Texto(QStringLiteral("CPF"))
        : QString();
    return cpf.isEmpty() ? linha.Texto(QStringLiteral("CNPJ")) : cpf;
}

ModeloRelatorio ListagemCadastro::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = FTextos.tituloRelatorio;
    m.filtros = {QStringLiteral("Ordenação: ") + FOrdem};
    m.nomesFiltros = {QStringLiteral("lblOrdemRelatorio")};
    // The field named here is only nominal, since the texto function set next decides between CPF
    // and CNPJ for each row. The column is built apart because it needs that extra step before
    // joining the list.
    ColunaRelatorio documento = ColunaCampo("lblDocumentoCliente", QStringLiteral("CPF / CNPJ"), 580, 123, "CPF");
    documento.texto = &ListagemCadastro::Documento;
    // Each column starts where the one before it ends: 0+60=60, 60+230=290, 290+130=420,
    // 420+30=450, 450+130=580, and the document column ends at 703. Widening one means moving all
    // those to its right.
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CÓDIGO"), 0, 60, "CODIGO"),
        ColunaLivre("qrdNome", FTextos.colunaNome, 60, 230, "NOME"),
        ColunaLivre("qrdCidade", QStringLiteral("CIDADE"), 290, 130, "CIDADE"),
        ColunaCampo("qrdEstado", QStringLiteral("UF"), 420, 30, "ESTADO"),
        ColunaCampo("qrdFone", QStringLiteral("TELEFONE"), 450, 130, "FONE"),
        documento,
    };
    m.resumo.mostrar = true;
    m.resumo.titulo = FTextos.rotuloTotal;
    ItemResumo total;
    total.nome = QStringLiteral("lblTotalClientes");
    // Ties the total to the document column by name, so this text must match the name given to
    // that column above.
    total.coluna = QStringLiteral("lblDocumentoCliente");
    // The total is the number of rows, not a sum. It is 0 while Configurar has not supplied a
    // dataset, which lets the model be built without one.
    total.texto = Dinheiro(FClientes ? FClientes->Quantidade() : 0).Formatar(u"#,##0");
    total.grande = true;
    m.resumo.itens = {total};
    m.rodape = FTextos.rodape;
    return m;
}

// ---------------------------------------------------------------------------
// The filter screen
// ---------------------------------------------------------------------------
TFormListagemCadastro::TFormListagemCadastro(const TextosListagem& textos, QWidget* parent)
    : QDialog(parent), FTextos(textos)
{
    // Runs before any widget is created, so without a connection the constructor throws and no
    // half-built screen appears.
    ExigirConexao(SemConexao);
    setObjectName(textos.classeTela);
    setWindowTitle(textos.titulo);
    setWindowFlag(Qt::FramelessWindowHint);
    setMaximumSize(1000, 600);
    resize(630, 337);

    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(18, 10, 10, 10), textos.titulo,
                            QStringLiteral("Escolha a ordenação para visualizar ou imprimir o relatório"), pnlHeader,
                            lblTitulo, lblSubtitulo);
    lblAtalhos = NovoRotulo(pnlHeader, QStringLiteral("Enter: visualizar   Esc: sair"), QStringLiteral("lblAtalhos"));
    cabecalho.faixa->addWidget(lblAtalhos, 0, Qt::AlignVCenter);
    btnFechar = BotaoFecharCruz(cabecalho);
    QVBoxLayout* corpo = CorpoTela(cabecalho, pnlBody);

    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    auto* card = new QVBoxLayout(pnlCard);
    lblOrientacao = NovoRotulo(pnlCard, textos.orientacao, QStringLiteral("lblOrientacao"), {.negrito = true});
    card->addWidget(lblOrientacao);
    rgOrdem = Nomeado(new QGroupBox(QStringLiteral(" Ordem de apresentação "), pnlCard), QStringLiteral("rgOrdem"));
    auto* ordem = new QHBoxLayout(rgOrdem);
    rbCodigo = Nomeado(new QRadioButton(textos.itemCodigo, rgOrdem), QStringLiteral("rbCodigo"));
    rbNome = Nomeado(new QRadioButton(textos.itemNome, rgOrdem), QStringLiteral("rbNome"));
    ordem->addWidget(rbCodigo);
    ordem->addWidget(rbNome);
    // Radio buttons with the same parent exclude each other, so one is checked from here on, and
    // testing rbCodigo alone is enough to know the order. The focus proxy sends the group's
    // setFocus in showEvent to rbNome.
    rbNome->setChecked(true);
    rgOrdem->setFocusProxy(rbNome);
    card->addWidget(rgOrdem);
    card->addStretch();
    corpo->addWidget(pnlCard, 1);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnVisualizar = NovoBotao(pnlAcoes, QStringLiteral("Visualizar relatório"), QStringLiteral("btnVisualizar"), true);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Fechar"), QStringLiteral("btnCancelar"), true);
    acoes->addStretch();
    acoes->addWidget(btnVisualizar);
    acoes->addWidget(btnCancelar);
    corpo->addWidget(pnlAcoes);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVisualizar, &QPushButton::clicked, this, &TFormListagemCadastro::EmitirListagem);
    PreverTeclas(this);
}

void TFormListagemCadastro::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Leaving here keeps the size, theme and focus from being set again over what the
    // user was doing.
    if (evento->spontaneous())
        return;
    AjustarAreaTrabalho(this, QSize(1000, 600));
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda, {pnlCard, pnlAcoes});
    ArredondarForm(this, 20, true, 1, CorPreta);
    rgOrdem->setFocus();
}

QString TFormListagemCadastro::TextoConsulta() const
{
    // The leading line break separates the alias from the keyword; without it the text would run
    // together as "FORNECEDOR CORDER BY". Ordering by name adds the code as a second key, so that
    // records with equal names keep a fixed order.
    return FTextos.consulta + (rbCodigo->isChecked() ? QStringLiteral("\nORDER BY C.CODIGO")
                                                     : QStringLiteral("\nORDER BY C.NOME, C.CODIGO"));
}

void TFormListagemCadastro::EmitirListagem()
{
    btnVisualizar->setEnabled(false);
    try {
        // The rows go into a member, not a local, because the report keeps a pointer to them and
        // Linhas() still exposes them after the preview closes.
        qClientes.CarregarSql(Conexao(), TextoConsulta());
        if (qClientes.Vazio()) {
            Dialogos::Informacao(FTextos.semLinhas);
        } else {
            const QString ordem = rbCodigo->isChecked() ? FTextos.itemCodigo : FTextos.itemNome;
            ListagemCadastro relatorio(FTextos);
            relatorio.Configurar(&qClientes, ordem);
            relatorio.Visualizar(this);
        }
    } catch (const std::exception& e) {
        Dialogos::Aviso(FTextos.falha + QLatin1Char('\n') + MensagemDe(e));
    }
    // Reached after the preview, after the empty message and after a caught exception alike, so
    // the button does not stay disabled.
    btnVisualizar->setEnabled(true);
}

void TFormListagemCadastro::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Handled before QDialog sees the key, as its own handling would press the default button
    // instead of starting the listing.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        EmitirListagem();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFormListagemCadastro::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int k = tecla->key();
        if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Auto-repeats are swallowed without acting, so holding Enter down does not start one
            // listing after another. The first press goes through keyPressEvent, which keeps the
            // meaning of the keys in one place.
            if (!tecla->isAutoRepeat())
                keyPressEvent(tecla);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
