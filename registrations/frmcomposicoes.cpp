/*
 * Maintains compositions, each a header row in KITMASTER with product rows in KITPROD tied to it
 * by code. The base class runs the list and the header editor through the overridden methods,
 * while the items have a small editor of their own with its own buttons, messages and change flag.
 * A header must be stored before items can be added, because an item needs the composition's final
 * code. FItemID is the open item, 0 for a new one. FItemAlterado marks unsaved item edits, and
 * FItemCarregando keeps edits made by the code from setting that mark.
 */
#include "registrations/frmcomposicoes.h"

#include "core/banco/pesquisa.h"
#include "core/ui/biblioteca.h"
#include "core/ui/kit.h"

#include "core/ui/dialogos.h"
#include "core/base/numeros.h"
#include "core/base/sessao.h"
#include "registrations/buscas.h"
#include "core/cadastro/editorescadastro.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Used both when the label is built and when LimparItem resets it, so the two states read the
// same.
const QString TextoSemProduto = QStringLiteral("Informe ou localize um produto.");

// An indicator: its caption above a bold value.
QLabel* Indicador(QHBoxLayout* linha, const QString& titulo, const QString& nome, QWidget* pai)
{
    // The layout is handed over to linha, and only the value label is returned, since the caption
    // does not change after this.
    auto* caixa = new QVBoxLayout;
    caixa->setSpacing(0);
    caixa->addWidget(NovoRotuloCadastro(titulo, QString(), pai));
    QLabel* valor = NovoRotulo(pai, QString(), nome, {.negrito = true, .aumento = 3});
    caixa->addWidget(valor);
    linha->addLayout(caixa, 1);
    return valor;
}

} // namespace

// Static because its result is an argument of the base constructor, evaluated before this object's
// members exist.
CadastroListaEditor::Configuracao TfrmComposicoes::Configurar()
{
    Configuracao c = ConfiguracaoModoNovo();
    c.janela.nomeClasse = QStringLiteral("TfrmComposicoes");
    c.janela.legenda = QStringLiteral("Gestão de composições");
    c.janela.titulo = QStringLiteral("Gestão de composições");
    c.janela.subtitulo = QStringLiteral("Monte kits, serviços e pacotes com produtos, custos e comissões organizados");
    c.janela.tamanho = QSize(1000, 588);
    c.janela.tamanhoMinimo = QSize(900, 560);
    c.janela.tamanhoMaximo = QSize(1000, 600);
    c.janela.limiteAreaTrabalho = QSize(1000, 600);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar composição");
    c.lista.dicaPesquisa = QStringLiteral("Nome ou código da composição");
    c.lista.nomeGrade = QStringLiteral("gridKits");
    c.lista.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 70, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("COMPOSIÇÃO"), 170},
        {QStringLiteral("VALOT"), QStringLiteral("VALOR"), 80, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
    };
    // The share is held between the two limits: 40 percent of 900 is 360 and of 1000 is 400, the
    // upper limit.
    c.lista.percentual = 40;
    c.lista.larguraMinima = 340;
    c.lista.larguraMaxima = 400;
    c.lista.msgVazia = QStringLiteral("Nenhuma composição encontrada.");
    c.lista.msgComItens = QStringLiteral("Duplo clique ou Enter para abrir a composição selecionada.");
    c.acoes.atalhos = QStringLiteral("Ctrl+N  Ctrl+S  Ctrl+F  Ctrl+I  Esc");
    c.modo.textoNovo = QStringLiteral("Nova composição");
    // Ctrl+I clicks its button (TeclaExtra).
    c.teclas = TeclaNovo | TeclaPesquisar | TeclaFechar | TeclaBotaoSalvar;
    c.mensagens.salvo = QStringLiteral("Composição salva com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar a composição.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir a composição.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir a composição e todos os seus itens?");
    c.mensagens.naoEncontrado = TextosComposicao::NaoEncontrada;
    // Two names because header rows and item rows take their keys from separate generators.
    c.geradores.permitidos = {QStringLiteral("KITMASTER"), QStringLiteral("KITPROD")};
    c.geradores.naoPermitido = QStringLiteral("Gerador inválido.");
    c.geradores.origem = QStringLiteral("RDB$DATABASE");
    // The same reader that ValidarCadastro uses for the value and the commission.
    c.lerNumero = &LerNumeroSimples;
    return c;
}

// MontarEditor needs grid and pnlEditor from the base and must run before the field pointers are
// set. A new composition starts at the code, which the user types here. Iniciar goes last, once
// the overrides have widgets to work on.
TfrmComposicoes::TfrmComposicoes(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridKits = grid;
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edCodigo;
    Iniciar();
}

void TfrmComposicoes::MontarEditor()
{
    // Composition fields.
    pnlCadastro = NovoPainel(pnlEditor, QStringLiteral("pnlCadastro"));
    auto* cadastro = new QGridLayout(pnlCadastro);
    cadastro->setContentsMargins(8, 4, 8, 4);
    // The code is text of up to 10 characters, not a number, which is why FCodigo is a QString and
    // the list searches it as text.
    edCodigo = NovaEdicaoCadastro(QStringLiteral("edCodigo"), 10, pnlCadastro, CaixaTexto::Maiusculas);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 30, pnlCadastro, CaixaTexto::Maiusculas);
    edValor = NovaEdicaoNumeroCadastro(QStringLiteral("edValor"), 18, QStringLiteral("0,00"), pnlCadastro);
    edComissao = NovaEdicaoNumeroCadastro(QStringLiteral("edComissao"), 10, QStringLiteral("0"), pnlCadastro);
    CampoCadastro(cadastro, 0, 0, QStringLiteral("Código *"), edCodigo);
    CampoCadastro(cadastro, 0, 1, QStringLiteral("Nome da composição *"), edNome, 3);
    CampoCadastro(cadastro, 1, 0, QStringLiteral("Valor de venda"), edValor);
    CampoCadastro(cadastro, 1, 1, QStringLiteral("Comissão (%)"), edComissao);
    LayoutEditor()->addWidget(pnlCadastro);
    // Registers the header edits alone. Changes to the product and the quantity are tracked
    // separately through ItemEditorChange, so typing an item does not go through this
    // registration.
    for (QLineEdit* e : {edCodigo, edNome, edValor, edComissao})
        RegistrarEditor(e);

    // Indicators.
    pnlIndicadores = NovoPainel(pnlEditor, QStringLiteral("pnlIndicadores"));
    auto* indicadores = new QHBoxLayout(pnlIndicadores);
    indicadores->setContentsMargins(8, 4, 8, 4);
    lblQuantidade = Indicador(indicadores, QStringLiteral("ITENS NO PACOTE"), QStringLiteral("lblQuantidade"), pnlIndicadores);
    lblCusto = Indicador(indicadores, QStringLiteral("CUSTO ESTIMADO"), QStringLiteral("lblCusto"), pnlIndicadores);
    LayoutEditor()->addWidget(pnlIndicadores);

    // Items.
    pnlItens = NovoPainel(pnlEditor, QStringLiteral("pnlItens"));
    auto* itens = new QVBoxLayout(pnlItens);
    itens->setContentsMargins(8, 4, 8, 4);
    auto* barraItens = new QHBoxLayout;
    QLabel* tituloItens = NovoRotuloCadastro(QStringLiteral("Produtos da composição"), QString(), pnlItens);
    QFont ft = tituloItens->font();
    ft.setBold(true);
    tituloItens->setFont(ft);
    barraItens->addWidget(tituloItens, 1);
    btnNovoItem = NovoBotao(pnlItens, QStringLiteral("Novo item"), QStringLiteral("btnNovoItem"));
    btnSalvarItem = NovoBotao(pnlItens, QStringLiteral("Salvar item"), QStringLiteral("btnSalvarItem"));
    btnExcluirItem = NovoBotao(pnlItens, QStringLiteral("Excluir item"), QStringLiteral("btnExcluirItem"));
    barraItens->addWidget(btnNovoItem);
    barraItens->addWidget(btnSalvarItem);
    barraItens->addWidget(btnExcluirItem);
    itens->addLayout(barraItens);

    pnlItemEditor = NovoPainel(pnlItens, QStringLiteral("pnlItemEditor"));
    auto* editorItem = new QGridLayout(pnlItemEditor);
    editorItem->setContentsMargins(0, 0, 0, 0);
    edProduto = NovaEdicaoCadastro(QStringLiteral("edProduto"), 14, pnlItemEditor, CaixaTexto::Maiusculas);
    btnBuscarProduto = NovoBotao(pnlItemEditor, QStringLiteral("Localizar"), QStringLiteral("btnBuscarProduto"));
    edQuantidade = NovaEdicaoNumeroCadastro(QStringLiteral("edQuantidade"), 18, QString(), pnlItemEditor);
    lblProdutoNome = NovoRotuloCadastro(TextoSemProduto, QStringLiteral("lblProdutoNome"), pnlItemEditor);
    CampoCadastro(editorItem, 0, 0, QStringLiteral("CÓDIGO DO PRODUTO"), edProduto);
    // Bottom alignment puts the button level with the edit next to it, which has a caption above.
    editorItem->addWidget(btnBuscarProduto, 0, 1, Qt::AlignBottom);
    CampoCadastro(editorItem, 0, 2, QStringLiteral("QUANTIDADE"), edQuantidade);
    editorItem->addWidget(lblProdutoNome, 1, 0, 1, 3);
    editorItem->setColumnStretch(0, 2);
    editorItem->setColumnStretch(2, 1);
    itens->addWidget(pnlItemEditor);

    gridItens = new QTableView(pnlItens);
    gridItens->setObjectName(QStringLiteral("gridItens"));
    // Given this form as its parent, which deletes it.
    FItens = new ModeloGrade(this);
    // The field names are those selected in CarregarItens, and TOTAL_ITEM is an alias computed
    // there; rename them in both places.
    FItens->DefinirColunas({
        {QStringLiteral("CODPROD"), QStringLiteral("CÓDIGO"), 80, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("PRODUTO"), 170},
        {QStringLiteral("QUANT"), QStringLiteral("QUANT."), 60, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.###")},
        {QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), 70, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
        {QStringLiteral("TOTAL_ITEM"), QStringLiteral("TOTAL"), 70, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
    });
    ConfigurarGrade(gridItens, FItens);
    itens->addWidget(gridItens, 1);
    LayoutEditor()->addWidget(pnlItens, 1);

    pnlRodapeEditor = NovoPainel(pnlEditor, QStringLiteral("pnlRodapeEditor"));
    auto* rodape = new QHBoxLayout(pnlRodapeEditor);
    rodape->setContentsMargins(8, 4, 8, 4);
    rodape->addWidget(NovoRotuloCadastro(QStringLiteral("Salve primeiro os dados da composição. Depois inclua produtos e "
                                                        "quantidades; o custo é calculado automaticamente."),
                                         QStringLiteral("lblRodapeEditor"), pnlRodapeEditor, true));
    LayoutEditor()->addWidget(pnlRodapeEditor);

    // textChanged fires for setText as well as for typing. Code that fills these two edits for
    // display therefore sets FItemCarregando first.
    connect(edProduto, &QLineEdit::textChanged, this, &TfrmComposicoes::ItemEditorChange);
    connect(edQuantidade, &QLineEdit::textChanged, this, &TfrmComposicoes::ItemEditorChange);
    connect(btnNovoItem, &QPushButton::clicked, this, &TfrmComposicoes::btnNovoItemClick);
    connect(btnSalvarItem, &QPushButton::clicked, this, &TfrmComposicoes::btnSalvarItemClick);
    connect(btnExcluirItem, &QPushButton::clicked, this, &TfrmComposicoes::btnExcluirItemClick);
    connect(btnBuscarProduto, &QPushButton::clicked, this, &TfrmComposicoes::btnBuscarProdutoClick);
    connect(gridItens, &QTableView::doubleClicked, this, &TfrmComposicoes::gridItensDblClick);
}

// ----- list -----

void TfrmComposicoes::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    // The condition 1 = 1 gives the filter something to append to, with or without search text.
    // The 300 rows are the first in name order, so later ones are found by searching.
    sql = QStringLiteral("SELECT FIRST 300 K.ID, K.CODIGO, K.NOME, K.VALOT, K.COMISSAO FROM KITMASTER K WHERE 1 = 1 ");
    // Both columns are text, so a part of the name or a part of the code finds the composition.
    FiltroPesquisa(edPesquisa->text())
        .Contem(QStringLiteral("K.NOME"))
        .Contem(QStringLiteral("K.CODIGO"))
        .Acrescentar(sql, parametros);
    sql += QStringLiteral("ORDER BY K.NOME, K.CODIGO");
}

// ----- composition editor -----

void TfrmComposicoes::LerRegistro(int id)
{
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT K.ID, K.CODIGO, K.NOME, K.VALOT, K.COMISSAO FROM KITMASTER K "
                                                  "WHERE K.ID = :ID"), id);
    const QSqlRecord r = q.record();
    auto v = [&](const char* campo) { return q.value(r.indexOf(QLatin1String(campo))); };
    // The key and FCodigo must be in place before CarregarItens, which loads nothing unless both
    // are set.
    FKitID = id;
    FModoNovo = false;
    FCodigo = TextoAparado(v("CODIGO"));
    edCodigo->setText(FCodigo);
    edNome->setText(TextoAparado(v("NOME")));
    edValor->setText(Dinheiro::DeVariant(v("VALOT")).Formatar(u"0.00"));
    // Drops decimals that are zero: a commission of 10 shows as 10, not with two decimal places.
    edComissao->setText(Dinheiro::DeVariant(v("COMISSAO")).Formatar(u"0.##"));
    // Releases the header query before the item queries run on the same connection.
    q.finish();
    CarregarItens();
}

// Resets the header, the items and the indicators without touching the database. FCodigo is
// cleared too, so a later CarregarItens cannot bring back the items of the previous composition.
void TfrmComposicoes::LimparCampos()
{
    FCodigo.clear();
    edCodigo->clear();
    edNome->clear();
    edValor->setText(Dinheiro().Formatar(u"0.00"));
    edComissao->setText(QStringLiteral("0"));
    FItens->Limpar();
    lblQuantidade->setText(QStringLiteral("0"));
    lblCusto->setText(QStringLiteral("R$ ") + Dinheiro().Formatar(u"#,##0.00"));
    // Comes last because it also refreshes the enabled state of the buttons.
    LimparItem();
}

// Lets the base set the general state and then adds the item rules. Once stored, the code is
// read-only because the item rows carry it, and the item controls open at the same moment. Saving
// an item also needs a pending change, and deleting one needs an open item.
void TfrmComposicoes::AtualizarEstadoEditor()
{
    CadastroListaEditor::AtualizarEstadoEditor();
    const bool armazenada = Armazenada();
    edCodigo->setReadOnly(armazenada);
    for (QWidget* w : {static_cast<QWidget*>(btnNovoItem), static_cast<QWidget*>(edProduto),
                       static_cast<QWidget*>(edQuantidade), static_cast<QWidget*>(btnBuscarProduto),
                       static_cast<QWidget*>(gridItens)})
        w->setEnabled(armazenada);
    btnSalvarItem->setEnabled(armazenada && FItemAlterado);
    btnExcluirItem->setEnabled(armazenada && FItemID > 0);
}

// Asks the base first. If the user keeps the edits, the item flag stays as it is; otherwise it is
// dropped and the state refreshed, which turns the save button of the item off.
bool TfrmComposicoes::ConfirmarDescarte()
{
    if (!CadastroListaEditor::ConfirmarDescarte())
        return false;
    // Whatever follows reloads or leaves the editors: the items' changes go too.
    if (FItemAlterado) {
        FItemAlterado = false;
        AtualizarEstadoEditor();
    }
    return true;
}

bool TfrmComposicoes::ValidarCadastro()
{
    // Tests the final form of the code, the same one GravarRegistro stores, so that what is
    // checked and what is saved cannot differ.
    const QString codigo = CodigoComposicaoFinal(edCodigo->text());
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        Avisar(TextosComposicao::CodigoInvalido, edCodigo);
        return false;
    }
    // The key of a stored composition is passed so that its own row does not count as a duplicate;
    // 0 stands for a new one.
    if (CodigoComposicaoEmUso(BancoDados(), codigo, Armazenada() ? FKitID : 0)) {
        Avisar(TextosComposicao::CodigoEmUso, edCodigo);
        return false;
    }
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe o nome da composição."), edNome);
        return false;
    }
    // Receives each parsed number just for the test of its sign. Zero is accepted in both fields,
    // negative amounts are not.
    Dinheiro valor;
    if (!LerNumeroSimples(edValor->text(), valor) || valor.Negativo()) {
        Avisar(QStringLiteral("Informe um valor de venda válido."), edValor);
        return false;
    }
    if (!LerNumeroSimples(edComissao->text(), valor) || valor.Negativo()) {
        Avisar(QStringLiteral("Informe uma comissão válida."), edComissao);
        return false;
    }
    return true;
}

int TfrmComposicoes::GravarRegistro()
{
    const bool nova = !Armazenada();
    // A stored composition keeps the code it was loaded with, whatever the edit says, because its
    // items are found by it.
    const QString codigo = nova ? CodigoComposicaoFinal(edCodigo->text()) : FCodigo;
    const int chave =
        GravarComposicao(BancoDados(), nova ? 0 : FKitID, codigo, edNome->text(), ValorDoCampo(edValor), ValorDoCampo(edComissao));
    // Set only after the save has succeeded. From here on the item methods can use the code of a
    // composition that was new a moment ago.
    FCodigo = codigo;
    return chave;
}

// The code goes along with the key because the items are tied to the composition by CODIGO, not by
// its ID.
void TfrmComposicoes::ExcluirRegistro() { ExcluirComposicao(BancoDados(), FKitID, FCodigo); }

// ----- items -----

void TfrmComposicoes::CarregarItens()
{
    if (FKitID > 0 && !FCodigo.isEmpty()) {
        // The LEFT JOIN keeps an item whose product no longer exists; its name and cost come back
        // null and COALESCE makes its total 0. Otherwise the total is quantity times the product's
        // present cost, so 2.5 units at 4.20 give 10.50.
        FItens->Carregar(
            BancoDados(),
            QStringLiteral("SELECT KP.ID, KP.CODIGO, KP.CODPROD, KP.QUANT, P.NOME, P.CUSTO, "
                           "CAST(COALESCE(KP.QUANT, 0) * COALESCE(P.CUSTO, 0) AS NUMERIC(18,4)) AS TOTAL_ITEM "
                           "FROM KITPROD KP LEFT JOIN PRODUTOS P ON P.CODIGO = KP.CODPROD WHERE KP.CODIGO = :CODIGO "
                           "ORDER BY P.NOME, KP.CODPROD"),
            {{QStringLiteral("CODIGO"), FCodigo}});
    } else {
        FItens->Limpar();
    }
    AtualizarIndicadores();
    // The reload may have removed or moved the open item, so the item editor goes back to a new
    // one.
    LimparItem();
}

// Reads the count and the cost from the database rather than adding up the grid. With no stored
// composition there is no query and the labels show the initial values of ind.
void TfrmComposicoes::AtualizarIndicadores()
{
    IndicadoresComposicao ind;
    if (FKitID > 0 && !FCodigo.isEmpty())
        ind = LerIndicadoresComposicao(BancoDados(), FCodigo);
    lblQuantidade->setText(Dinheiro(ind.itens).Formatar(u"#,##0"));
    lblCusto->setText(QStringLiteral("R$ ") + ind.custo.Formatar(u"#,##0.00"));
}

// Prepares the item editor for a new product with quantity 1. The loading flag is raised around
// the setters so that ItemEditorChange ignores them, and the state is refreshed only when key and
// flags have their final values.
void TfrmComposicoes::LimparItem()
{
    FItemCarregando = true;
    FItemID = 0;
    edProduto->clear();
    edQuantidade->setText(QStringLiteral("1"));
    lblProdutoNome->setText(TextoSemProduto);
    FItemCarregando = false;
    FItemAlterado = false;
    AtualizarEstadoEditor();
}

// Copies the current grid row into the item editor. With no current row, or one without a key, it
// does nothing; with pending item edits it asks before replacing them.
void TfrmComposicoes::AbrirItem()
{
    const QModelIndex atual = gridItens->currentIndex();
    if (!atual.isValid() || FItens->IdDaLinha(atual.row()) <= 0)
        return;
    if (FItemAlterado && !Dialogos::Confirmar(Config().mensagens.descarte))
        return;
    const int linha = atual.row();
    // Held until all three widgets are filled, because each setText would otherwise mark the item
    // as changed by the user.
    FItemCarregando = true;
    FItemID = FItens->IdDaLinha(linha);
    edProduto->setText(TextoAparado(FItens->Valor(linha, QStringLiteral("CODPROD"))));
    edQuantidade->setText(Dinheiro::DeVariant(FItens->Valor(linha, QStringLiteral("QUANT"))).Formatar(u"0.###"));
    lblProdutoNome->setText(TextoAparado(FItens->Valor(linha, QStringLiteral("NOME"))));
    FItemCarregando = false;
    FItemAlterado = false;
    AtualizarEstadoEditor();
}

// Looks the product up by code, shows its name and tells whether it exists. With avisar false a
// failure appears in the label alone, which suits a mere change of focus; with true an unknown
// code also opens a warning.
bool TfrmComposicoes::BuscarProduto(const QString& codigo, bool avisar)
{
    // Set before any test, so each way of failing leaves this text, including an exception in the
    // lookup.
    lblProdutoNome->setText(QStringLiteral("Produto não encontrado."));
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return false;
    const QVariant nome = NomeProdutoComposicao(BancoDados(), c);
    // Validity means that the product was found. One whose name is null still counts, with an
    // empty label.
    if (nome.isValid()) {
        lblProdutoNome->setText(nome.toString());
        return true;
    }
    if (avisar)
        Dialogos::Aviso(TextosComposicao::ProdutoNaoEncontrado);
    return false;
}

bool TfrmComposicoes::ValidarItem()
{
    // An unsaved composition has no fixed code for an item to refer to.
    if (!Armazenada()) {
        Avisar(TextosComposicao::SalveAntes);
        return false;
    }
    if (!BuscarProduto(edProduto->text(), true)) {
        // Moves the focus without another message, since BuscarProduto was told to warn about an
        // unknown code.
        FocarCampo(edProduto);
        return false;
    }
    // FItemID leaves the open item out, so changing only its quantity is not taken for a repeated
    // product. For a new item it is 0.
    if (ProdutoNaComposicao(BancoDados(), FCodigo, edProduto->text(), FItemID)) {
        Avisar(TextosComposicao::ProdutoRepetido, edProduto);
        return false;
    }
    Dinheiro quantidade;
    // A default Dinheiro is zero, so 0 and negative quantities are refused while 0.5 passes.
    if (!LerNumeroSimples(edQuantidade->text(), quantidade) || quantidade <= Dinheiro()) {
        Avisar(QStringLiteral("Informe uma quantidade maior que zero."), edQuantidade);
        return false;
    }
    return true;
}

// Validates, stores, reloads the items and opens the saved one again. False means that the user
// has already been told why; errors other than a refusal go on to the caller.
bool TfrmComposicoes::SalvarItem()
{
    if (!ValidarItem())
        return false;
    Dinheiro quantidade;
    // The result needs no test, because ValidarItem has just read the same text.
    LerNumeroSimples(edQuantidade->text(), quantidade);
    int chave = 0;
    try {
        chave = GravarItemComposicao(BancoDados(), FCodigo, FItemID, edProduto->text(), quantidade);
    } catch (const RecusaCadastro& r) {
        // Rolled back by now: the warning waits on no lock.
        Avisar(r.Mensagem(), r.Campo().isEmpty() ? nullptr : findChild<QWidget*>(r.Campo()));
        return false;
    }
    // Cleared as soon as the item is stored, so that it does not count as unsaved even if the
    // reload fails.
    FItemAlterado = false;
    CarregarItens();
    // The row is looked up by key, since the list is ordered by product name and a changed product
    // can land elsewhere. The current index is set first because AbrirItem reads it.
    const int linha = FItens->LinhaDoId(chave);
    if (linha >= 0) {
        gridItens->setCurrentIndex(FItens->index(linha, 0));
        gridItens->selectRow(linha);
        AbrirItem();
    }
    return true;
}

// Deletes the item open in the editor, which need not be the row highlighted in the grid. The key
// is tested before the question so that nothing is asked when no item is open.
void TfrmComposicoes::ExcluirItem()
{
    if (FItemID <= 0)
        return;
    if (!Dialogos::Confirmar(QStringLiteral("Deseja excluir o produto selecionado da composição?")))
        return;
    ExcluirItemComposicao(BancoDados(), FItemID);
    FItemAlterado = false;
    CarregarItens();
}

// ----- item handlers -----

void TfrmComposicoes::ItemEditorChange()
{
    // The text is being set by the code, not by the user, so it is no change to save.
    if (FItemCarregando)
        return;
    FItemAlterado = true;
    AtualizarEstadoEditor();
}

void TfrmComposicoes::btnNovoItemClick()
{
    ProtegerAcao([this] {
        if (FItemAlterado && !Dialogos::Confirmar(Config().mensagens.descarte))
            return;
        LimparItem();
        // The edit is disabled until the composition is stored, and a disabled widget cannot take
        // the focus.
        if (edProduto->isEnabled())
            edProduto->setFocus();
    });
}

void TfrmComposicoes::btnSalvarItemClick()
{
    // Keeps two outcomes apart. When ProtegerAcao answers false, an error occurred; when it
    // succeeds but salvo stays false, SalvarItem has refused the data and already warned. The
    // success message belongs to neither.
    bool salvo = false;
    if (!ProtegerAcao([&] { salvo = SalvarItem(); }, QStringLiteral("Não foi possível salvar o item.")))
        return;
    if (salvo)
        Dialogos::Informacao(QStringLiteral("Item salvo com sucesso."));
}

void TfrmComposicoes::btnExcluirItemClick()
{
    ProtegerAcao([this] { ExcluirItem(); }, QStringLiteral("Não foi possível excluir o item."));
}

void TfrmComposicoes::gridItensDblClick()
{
    ProtegerAcao([this] { AbrirItem(); });
}

void TfrmComposicoes::btnBuscarProdutoClick()
{
    ProtegerAcao([this] {
        // The search form leaves its choice in this shared variable. Resetting it to "0", the mark
        // for nothing chosen, keeps an earlier choice from being taken as the answer when the user
        // closes the search.
        ItemSelecionado = QStringLiteral("0");
        {
            // The inner block destroys the search form before its result is used.
            TFormLcPro busca(this);
            Dialogos::Executar(busca);
        }
        const QString escolha = ItemSelecionado.trimmed();
        if (escolha.isEmpty() || escolha == QLatin1String("0"))
            return;
        // The asterisk marks a composition among the search results, so "*ABC" is refused: items
        // of a composition must be products.
        if (escolha.startsWith(QLatin1Char('*'))) {
            Avisar(QStringLiteral("Selecione um produto, não outra composição."));
            return;
        }
        // Not covered by the loading flag on purpose: the choice counts as an edit and enables the
        // save button.
        edProduto->setText(escolha);
        BuscarProduto(escolha, true);
        edQuantidade->setFocus();
    });
}

// ----- keys and focus -----

bool TfrmComposicoes::TeclaExtra(QKeyEvent* evento)
{
    // Keeps the four real modifiers and drops the keypad flag. Qt sets that flag for the Enter of
    // the numeric keypad, which would otherwise fail the comparison with NoModifier below.
    const Qt::KeyboardModifiers mods =
        evento->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int tecla = evento->key();
    if (mods == Qt::ControlModifier && tecla == Qt::Key_I) {
        // Goes through the button, so click() has no effect while it is disabled; the key is still
        // consumed.
        btnNovoItem->click();
        return true;
    }
    // The focus may lie in a child of the grid and not in the grid itself, hence the ancestor test
    // below. Enter anywhere else is left to the base.
    QWidget* foco = focusWidget();
    if (mods == Qt::NoModifier && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && foco
        && (foco == gridItens || gridItens->isAncestorOf(foco))) {
        gridItensDblClick();
        return true;
    }
    return false;
}

bool TfrmComposicoes::eventFilter(QObject* objeto, QEvent* evento)
{
    // edProdutoExit: leaving the product code shows the product's name.
    if (evento->type() == QEvent::FocusOut && objeto == edProduto && edProduto && !FItemCarregando
        && !edProduto->text().trimmed().isEmpty()) {
        // Blank text and text being set by the code are skipped, which leaves the label as it was.
        // The event is not consumed: it still goes to the base filter.
        const QString codigo = edProduto->text();
        ProtegerAcao([&] { BuscarProduto(codigo, false); });
    }
    return CadastroListaEditor::eventFilter(objeto, evento);
}
