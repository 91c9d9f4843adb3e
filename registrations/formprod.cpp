/*
 * Builds the product and service form on top of the shared list-and-editor base class and supplies
 * the product-specific steps. Configurar hands the base its texts, columns and options,
 * MontarEditor creates the three editor pages, and the overrides build the list query and load,
 * check, save and delete a product. LerRegistro keeps the stored product in FCarregado and a
 * snapshot of the shown texts in FComoCarregado. PreencherParametros later compares the fields
 * with that snapshot, so untouched numbers and choices go back with their stored values.
 * LimparCampos empties this state together with the fields.
 */
#include "registrations/formprod.h"

#include "core/banco/pesquisa.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/cadastro/editorescadastro.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These two texts are both what the combos show and the value kept in TIPOPROD: the list query
// compares the column with them and the editor saves the combo text as it stands. Rewording one
// would stop it matching rows already stored.
const QString TextoVendas = QStringLiteral("Vendas");
const QString TextoProdInterno = QStringLiteral("Prod Interno");

} // namespace

// Static, because the constructor calls it to build the base class argument, before this object's
// own members exist.
CadastroListaEditor::Configuracao TFormProd::Configurar()
{
    Configuracao c;
    c.janela.nomeClasse = QStringLiteral("TFormProd");
    c.janela.legenda = QStringLiteral("Cadastro de produtos e serviços");
    c.janela.titulo = QStringLiteral("Produtos e serviços");
    c.janela.subtitulo = QStringLiteral("Cadastre preços, comissão, estoque e informações fiscais em um só lugar");
    c.janela.tamanho = QSize(997, 587);
    c.janela.tamanhoMinimo = QSize(900, 560);
    c.janela.tamanhoMaximo = QSize(1000, 600);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar cadastro");
    c.lista.dicaPesquisa = QStringLiteral("Digite o código ou o nome");
    c.lista.nomeGrade = QStringLiteral("gridProdutos");
    // The first string of an entry is a field name in the SELECT of MontarConsultaLista, so a
    // column added here must also be selected there. The query may return more fields than are
    // listed, as it does with ID and TIPOPROD.
    c.lista.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 56, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("NOME"), 140},
        {QStringLiteral("VALOR"), QStringLiteral("PREÇO"), 72, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
    };
    c.lista.rotuloFiltro = QStringLiteral("Exibir itens");
    c.lista.nomeFiltro = QStringLiteral("cbFiltroTipo");
    c.lista.itensFiltro = {QStringLiteral("Todos"), TextoVendas, TextoProdInterno};
    c.lista.largura = 320;
    c.lista.msgVazia = QStringLiteral("Nenhum item encontrado.");
    c.lista.msgComItens = QStringLiteral("Duplo clique ou Enter para abrir o item selecionado.");
    c.acoes.atalhos = QStringLiteral("Salvar: Ctrl+S  |  Novo: Ctrl+N  |  Atualizar: F5");
    c.modo.textoNovo = QStringLiteral("NOVO PRODUTO / SERVIÇO");
    c.modo.textoVazio = QStringLiteral("SELECIONE UM ITEM");
    c.modo.prefixoEditando = QStringLiteral("EDITANDO: ");
    c.modo.aparaNome = false;
    c.teclas = TeclaSalvar | TeclaNovo | TeclaAtualizar | TeclaFechar | TeclaExcluirGrade;
    c.recarga.vazioNaPesquisa = ListaVazia::EditorVazio;
    c.recarga.vazioAoAtualizar = ListaVazia::EditorVazio;
    c.recarga.aposExcluirCarregaPrimeiro = false;
    c.mensagens.salvo = QStringLiteral("Produto ou serviço salvo com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar o cadastro.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir o cadastro.");
    c.mensagens.selecioneExcluir = QStringLiteral("Selecione um produto ou serviço para excluir.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente este produto ou serviço?");
    c.mensagens.naoEncontrado = TextosProduto::NaoEncontrado;
    // Two names, since the form deals with the product table and also with the ESTFIC ledger that
    // its history grid reads.
    c.geradores.permitidos = {QStringLiteral("PRODUTOS"), QStringLiteral("ESTFIC")};
    c.geradores.naoPermitido = QStringLiteral("Gerador não permitido: %1");
    return c;
}

// The order matters. The public pointers of this class are null until set here, and the overrides
// use them: MontarConsultaLista reads cbFiltroTipo and LimparCampos writes to the edits. Iniciar
// therefore comes last, once the aliases, the editor widgets and the two name fields are in place.
TFormProd::TFormProd(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridProdutos = grid;
    cbFiltroTipo = cbFiltro;
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edNome;
    Iniciar();
}

// Creates the three pages in tab order. The widgets get their page as parent, so Qt destroys them
// with the form and the member pointers own nothing.
void TFormProd::MontarEditor()
{
    pgCadastro = new QTabWidget(pnlEditor);
    pgCadastro->setObjectName(QStringLiteral("pgCadastro"));
    LayoutEditor()->addWidget(pgCadastro, 1);

    // "Dados gerais".
    tabGeral = new QWidget(pgCadastro);
    tabGeral->setObjectName(QStringLiteral("tabGeral"));
    auto* geral = new QGridLayout(tabGeral);
    edCodigo = NovaEdicaoCadastro(QStringLiteral("edCodigo"), 14, tabGeral, CaixaTexto::Maiusculas);
    // Visible while the edit is empty, which is how LimparCampos leaves it for a new product. The
    // user may still type a code.
    edCodigo->setPlaceholderText(QStringLiteral("Gerado ao salvar"));
    SelecionarAoEntrar(edCodigo);
    cbTipoProduto = new QComboBox(tabGeral);
    cbTipoProduto->setObjectName(QStringLiteral("cbTipoProduto"));
    cbTipoProduto->addItems({TextoVendas, TextoProdInterno});
    cbGrupo = new QComboBox(tabGeral);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 40, tabGeral);
    edNome->setPlaceholderText(QStringLiteral("Nome do produto ou serviço"));
    cbUnidade = new QComboBox(tabGeral);
    cbUnidade->setObjectName(QStringLiteral("cbUnidade"));
    // setEditable must come before the lineEdit() calls below, because a combo that is not
    // editable has no line edit and returns null. NoInsert keeps a typed unit, such as "M2", out
    // of the drop-down list while still leaving it as the current text.
    cbUnidade->setEditable(true);
    cbUnidade->setInsertPolicy(QComboBox::NoInsert);
    cbUnidade->addItems({QStringLiteral("UN"), QStringLiteral("PC"), QStringLiteral("KG"), QStringLiteral("LT"),
                         QStringLiteral("MT"), QStringLiteral("CX")});
    cbUnidade->lineEdit()->setMaxLength(2);
    ForcarMaiusculas(cbUnidade->lineEdit());
    edPrecoVenda = NovaEdicaoNumeroCadastro(QStringLiteral("edPrecoVenda"), 18, QStringLiteral("0,00"), tabGeral);
    edCusto = NovaEdicaoNumeroCadastro(QStringLiteral("edCusto"), 18, QStringLiteral("0,00"), tabGeral);
    edComissao = NovaEdicaoNumeroCadastro(QStringLiteral("edComissao"), 8, QStringLiteral("0,00"), tabGeral);
    lblGeralAjuda = new QLabel(QStringLiteral("Use “Vendas” para itens e serviços disponíveis no atendimento. “Prod Interno” "
                                              "identifica materiais de uso interno do salão."),
                               tabGeral);
    lblGeralAjuda->setObjectName(QStringLiteral("lblGeralAjuda"));
    lblGeralAjuda->setWordWrap(true);
    CampoCadastro(geral, 0, 0, QStringLiteral("Código"), edCodigo);
    CampoCadastro(geral, 0, 1, QStringLiteral("Tipo de cadastro *"), cbTipoProduto);
    CampoCadastro(geral, 0, 2, QStringLiteral("Grupo / categoria"), cbGrupo);
    CampoCadastro(geral, 1, 0, QStringLiteral("Nome / descrição *"), edNome, 2);
    CampoCadastro(geral, 1, 2, QStringLiteral("Unidade *"), cbUnidade);
    CampoCadastro(geral, 2, 0, QStringLiteral("Preço de venda (R$) *"), edPrecoVenda);
    CampoCadastro(geral, 2, 1, QStringLiteral("Custo (R$)"), edCusto);
    CampoCadastro(geral, 2, 2, QStringLiteral("Comissão (%)"), edComissao);
    geral->addWidget(lblGeralAjuda, 3, 0, 1, 3);
    // Row 4 holds nothing and takes the spare height, which keeps the fields and the help text
    // together at the top of the page.
    geral->setRowStretch(4, 1);
    pgCadastro->addTab(tabGeral, QStringLiteral("Dados gerais"));

    // "Estoque e fornecedor".
    tabEstoque = new QWidget(pgCadastro);
    tabEstoque->setObjectName(QStringLiteral("tabEstoque"));
    auto* estoque = new QGridLayout(tabEstoque);
    edEstoqueAtual = NovaEdicaoNumeroCadastro(QStringLiteral("edEstoqueAtual"), 18, QStringLiteral("0"), tabEstoque);
    edEstoqueMinimo = NovaEdicaoNumeroCadastro(QStringLiteral("edEstoqueMinimo"), 18, QStringLiteral("0"), tabEstoque);
    edLocalizacao = NovaEdicaoCadastro(QStringLiteral("edLocalizacao"), 5, tabEstoque, CaixaTexto::Maiusculas);
    edLocalizacao->setPlaceholderText(QStringLiteral("A-01"));
    cbFornecedor = new QComboBox(tabEstoque);
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    edCustoMedio = NovaEdicaoNumeroCadastro(QStringLiteral("edCustoMedio"), 18, QStringLiteral("0,00"), tabEstoque);
    // Display only: LerRegistro fills it from the loaded average, and PreencherParametros does not
    // read it back. For the same reason it is missing from the snapshot in GuardarComoCarregado.
    edCustoMedio->setReadOnly(true);
    CampoCadastro(estoque, 0, 0, QStringLiteral("Estoque atual"), edEstoqueAtual);
    CampoCadastro(estoque, 0, 1, QStringLiteral("Estoque mínimo"), edEstoqueMinimo);
    CampoCadastro(estoque, 0, 2, QStringLiteral("Localização"), edLocalizacao);
    CampoCadastro(estoque, 1, 0, QStringLiteral("Fornecedor"), cbFornecedor, 2);
    CampoCadastro(estoque, 1, 2, QStringLiteral("Custo médio"), edCustoMedio);
    auto* ajudaEstoque = new QLabel(QStringLiteral("Ao alterar o estoque atual, o sistema registra automaticamente a entrada "
                                                   "ou saída no histórico de ESTFIC."),
                                    tabEstoque);
    ajudaEstoque->setWordWrap(true);
    estoque->addWidget(ajudaEstoque, 2, 0, 1, 3);
    estoque->addWidget(new QLabel(QStringLiteral("Histórico de movimentações"), tabEstoque), 3, 0, 1, 3);
    gridEstoque = new QTableView(tabEstoque);
    gridEstoque->setObjectName(QStringLiteral("gridEstoque"));
    FHistorico = new ModeloGrade(this);
    // The field names here match the SELECT in AbrirHistorico; change the two together.
    FHistorico->DefinirColunas({
        {QStringLiteral("DATA"), QStringLiteral("DATA"), 85, TipoColuna::Data, QStringLiteral("dd/mm/yy")},
        {QStringLiteral("HISTORICO"), QStringLiteral("HISTÓRICO"), 340},
        {QStringLiteral("ENTRADA"), QStringLiteral("ENTRADA"), 90, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.###")},
        {QStringLiteral("SAIDA"), QStringLiteral("SAÍDA"), 90, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.###")},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 90, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
    });
    ConfigurarGrade(gridEstoque, FHistorico);
    estoque->addWidget(gridEstoque, 4, 0, 1, 3);
    estoque->setRowStretch(4, 1);
    pgCadastro->addTab(tabEstoque, QStringLiteral("Estoque e fornecedor"));

    // "Fiscal e observações".
    tabFiscal = new QWidget(pgCadastro);
    tabFiscal->setObjectName(QStringLiteral("tabFiscal"));
    auto* fiscal = new QGridLayout(tabFiscal);
    edIPI = NovaEdicaoNumeroCadastro(QStringLiteral("edIPI"), 8, QStringLiteral("0,00"), tabFiscal);
    edClassificacao = NovaEdicaoCadastro(QStringLiteral("edClassificacao"), 4, tabFiscal, CaixaTexto::Maiusculas);
    edImpFiscal = NovaEdicaoCadastro(QStringLiteral("edImpFiscal"), 4, tabFiscal, CaixaTexto::Maiusculas);
    edCubagem = NovaEdicaoNumeroCadastro(QStringLiteral("edCubagem"), 18, QStringLiteral("0"), tabFiscal);
    edComposicao = NovaEdicaoCadastro(QStringLiteral("edComposicao"), 1, tabFiscal, CaixaTexto::Maiusculas);
    edTipoInterno = NovaEdicaoCadastro(QStringLiteral("edTipoInterno"), 1, tabFiscal, CaixaTexto::Maiusculas);
    memObservacao = new QPlainTextEdit(tabFiscal);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    CampoCadastro(fiscal, 0, 0, QStringLiteral("IPI (%)"), edIPI);
    CampoCadastro(fiscal, 0, 1, QStringLiteral("Classificação fiscal"), edClassificacao);
    CampoCadastro(fiscal, 0, 2, QStringLiteral("Impressão fiscal"), edImpFiscal);
    CampoCadastro(fiscal, 1, 0, QStringLiteral("Cubagem"), edCubagem);
    CampoCadastro(fiscal, 1, 1, QStringLiteral("Composição"), edComposicao);
    CampoCadastro(fiscal, 1, 2, QStringLiteral("Tipo interno"), edTipoInterno);
    CampoCadastro(fiscal, 2, 0, QStringLiteral("Observações"), memObservacao, 3);
    fiscal->setRowStretch(2, 1);
    pgCadastro->addTab(tabFiscal, QStringLiteral("Fiscal e observações"));

    // Called after the three pages are filled, so that the complete set of fields is already under
    // the tab widget.
    RegistrarEditoresEm(pgCadastro);
}

// ----- combos and list -----

void TFormProd::CarregarCombos()
{
    // Emptying first keeps a second call from doubling the items. An item's data is the integer
    // CODIGO, which LerRegistro looks up with findData and PreencherParametros reads with
    // currentData. Refilling also drops the current choice, so a record has to be shown after this
    // runs, not before.
    cbGrupo->clear();
    {
        QSqlQuery q = ExecutarNomeado(BancoDados(), QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY NOME, CODIGO"));
        while (ProximaLinha(q))
            cbGrupo->addItem(TextoAparado(q.value(1)), q.value(0).toInt());
        q.finish();
    }
    // Qt selects the first item when an empty combo receives one. Without this reset a new product
    // would silently start in the alphabetically first group.
    cbGrupo->setCurrentIndex(-1);

    cbFornecedor->clear();
    // The entry without a supplier carries the code 0 and sits at index 0, the position
    // LimparCampos selects. Saving it gives 0, the same as having no selection.
    cbFornecedor->addItem(QStringLiteral("(Sem fornecedor)"), 0);
    {
        QSqlQuery q = ExecutarNomeado(BancoDados(), QStringLiteral("SELECT CODIGO, NOME FROM FORNECEDOR ORDER BY NOME, CODIGO"));
        while (ProximaLinha(q))
            cbFornecedor->addItem(TextoAparado(q.value(1)), q.value(0).toInt());
        q.finish();
    }
    cbFornecedor->setCurrentIndex(0);
}

// "WHERE 1 = 1" lets every later condition start with AND, whether or not there is search text.
// The pieces are joined as plain text, so their trailing spaces are needed. The LEFT JOIN keeps
// products whose CLASSE has no matching row in TIPOS.
void TFormProd::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    sql = QStringLiteral("SELECT P.ID, P.CODIGO, P.NOME, P.TIPOPROD, P.VALOR, P.ESTGERAL, T.NOME AS GRUPO_NOME "
                         "FROM PRODUTOS P LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE WHERE 1 = 1 ");
    FiltroPesquisa(edPesquisa->text())
        .ContemMaiusculas(QStringLiteral("P.NOME"))
        .ContemMaiusculas(QStringLiteral("P.CODIGO"))
        .Acrescentar(sql, parametros);
    const QString tipo = cbFiltroTipo->currentText();
    if (tipo == TextoVendas || tipo == TextoProdInterno) {
        sql += QStringLiteral("AND P.TIPOPROD = :TIPOPROD ");
        parametros.insert(QStringLiteral("TIPOPROD"), tipo);
    }
    sql += QStringLiteral("ORDER BY P.NOME, P.CODIGO");
}

// ----- editor -----

void TFormProd::LerRegistro(int id)
{
    // A missing row throws before a field or member is touched, so the form still shows what it
    // had.
    const std::optional<ProdutoCarregado> lido = LerProduto(BancoDados(), id);
    if (!lido)
        throw NaoEncontrado();
    FCarregado = *lido;
    // A reference into FCarregado, not a copy, so it has to be taken after the assignment above.
    const DadosProduto& d = FCarregado.dados;
    FCodigoOriginal = FCarregado.codigo;
    FEstoqueOriginal = d.estoque;
    FMedioOriginal = FCarregado.medio;

    edCodigo->setText(FCodigoOriginal);
    edNome->setText(d.nome);
    // findText gives -1 for a stored type that is not one of the two choices; the combo then shows
    // the first one instead of going blank.
    const int tipo = cbTipoProduto->findText(d.tipoProd);
    cbTipoProduto->setCurrentIndex(tipo >= 0 ? tipo : 0);
    // No selection can mean two things here: the product has no group (code 0), or its code is not
    // in the list and findData returned -1. The snapshot lets PreencherParametros keep the stored
    // code in the second case. The supplier below works the same way.
    cbGrupo->setCurrentIndex(d.classe > 0 ? cbGrupo->findData(d.classe) : -1);
    cbFornecedor->setCurrentIndex(d.fornecedor > 0 ? cbFornecedor->findData(d.fornecedor) : -1);
    // The combo is editable, so this sets the text itself and a stored unit outside the six
    // offered ones is shown too.
    cbUnidade->setCurrentText(d.unidade);
    edPrecoVenda->setText(d.valor.Formatar(u"0.00"));
    edCusto->setText(d.custo.Formatar(u"0.00"));
    edCustoMedio->setText(FMedioOriginal.Formatar(u"0.00"));
    edComissao->setText(d.peso.Formatar(u"0.00"));
    edIPI->setText(d.ipi.Formatar(u"0.00"));
    edEstoqueAtual->setText(FEstoqueOriginal.Formatar(u"0.###"));
    edEstoqueMinimo->setText(d.minimo.Formatar(u"0.###"));
    edCubagem->setText(d.cubagem.Formatar(u"0.###"));
    edLocalizacao->setText(d.locacao);
    edClassificacao->setText(d.clas);
    edImpFiscal->setText(d.impFiscal);
    edComposicao->setText(d.composicao);
    edTipoInterno->setText(d.tipo);
    memObservacao->setPlainText(d.memo);
    // Must follow all the assignments above, because the snapshot is read back from the widgets.
    // Taken earlier, it would hold the previous record's texts and untouched fields would look
    // edited.
    GuardarComoCarregado();

    AbrirHistorico();
}

// Keyed by widget pointer. The combos are remembered by index, not by code, so the snapshot is
// meaningful only while their lists stay as they were when it was taken. The edits listed are
// those PreencherParametros reads through its number helper; a new one has to be added in both
// places.
void TFormProd::GuardarComoCarregado()
{
    FComoCarregado.clear();
    for (QLineEdit* e : {edPrecoVenda, edCusto, edComissao, edIPI, edEstoqueAtual, edEstoqueMinimo, edCubagem})
        FComoCarregado.insert(e, e->text());
    for (QComboBox* c : {cbGrupo, cbFornecedor})
        FComoCarregado.insert(c, QString::number(c->currentIndex()));
}

// Compares text, not value: a stock shown as "5" and retyped as "05" counts as changed, while
// typing "5" again counts as untouched. A new product has no stored values to fall back on, so the
// answer is false for it.
bool TFormProd::ComoCarregado(const QWidget* campo, const QString& texto) const
{
    return FID > 0 && !FModoNovo && FComoCarregado.contains(campo) && FComoCarregado.value(campo) == texto;
}

// Looks up the ledger by the stored code, so typing another code in the edit does not change the
// history shown. Without a code the grid is emptied and no query runs. The newest rows come first,
// and the ID orders movements of the same date.
void TFormProd::AbrirHistorico()
{
    if (FCodigoOriginal.isEmpty()) {
        FHistorico->Limpar();
        return;
    }
    FHistorico->Carregar(BancoDados(),
                         QStringLiteral("SELECT E.DATA, E.HISTORICO, E.ENTRADA, E.SAIDA, E.VALOR FROM ESTFIC E "
                                        "WHERE E.CODIGO = :CODIGO ORDER BY E.DATA DESC, E.ID DESC"),
                         {{QStringLiteral("CODIGO"), FCodigoOriginal}});
}

// Resets the remembered record as well as the widgets. If FCarregado or the snapshot survived,
// values of the product shown before could be taken for those of the next one.
void TFormProd::LimparCampos()
{
    FCodigoOriginal.clear();
    FEstoqueOriginal = Dinheiro();
    FMedioOriginal = Dinheiro();
    FCarregado = ProdutoCarregado();
    FComoCarregado.clear();
    edCodigo->clear();
    edNome->clear();
    cbTipoProduto->setCurrentIndex(0);
    cbGrupo->setCurrentIndex(-1);
    cbUnidade->setCurrentText(QStringLiteral("UN"));
    const QString zero2 = Dinheiro().Formatar(u"0.00");
    edPrecoVenda->setText(zero2);
    edCusto->setText(zero2);
    edCustoMedio->setText(zero2);
    edComissao->setText(zero2);
    edIPI->setText(zero2);
    edEstoqueAtual->setText(QStringLiteral("0"));
    edEstoqueMinimo->setText(QStringLiteral("0"));
    edCubagem->setText(QStringLiteral("0"));
    edLocalizacao->clear();
    edClassificacao->clear();
    edImpFiscal->clear();
    edComposicao->clear();
    edTipoInterno->clear();
    memObservacao->clear();
    // While the combo is still empty there is no index 0 to select, so this also works before
    // CarregarCombos has run.
    cbFornecedor->setCurrentIndex(cbFornecedor->count() > 0 ? 0 : -1);
    FHistorico->Limpar();
    // The name, the field the constructor registers for new records, is on this page.
    pgCadastro->setCurrentWidget(tabGeral);
}

// Stops at the first problem and passes the field concerned along with the message. The parsed
// number goes into one scratch variable that is overwritten from check to check;
// PreencherParametros reads the fields again.
bool TFormProd::ValidarCadastro()
{
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe o nome do produto ou serviço."), edNome);
        return false;
    }
    if (cbTipoProduto->currentIndex() < 0) {
        Avisar(QStringLiteral("Selecione o tipo do cadastro."), cbTipoProduto);
        return false;
    }
    if (cbUnidade->currentText().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe a unidade de medida."), cbUnidade);
        return false;
    }
    Dinheiro valor;
    if (!ValidarNumero(edPrecoVenda, QStringLiteral("preço de venda"), valor))
        return false;
    if (valor.Negativo()) {
        Avisar(QStringLiteral("O preço de venda não pode ser negativo."), edPrecoVenda);
        return false;
    }
    if (!ValidarNumero(edCusto, QStringLiteral("custo"), valor))
        return false;
    if (valor.Negativo()) {
        Avisar(QStringLiteral("O custo não pode ser negativo."), edCusto);
        return false;
    }
    if (!ValidarNumero(edComissao, QStringLiteral("comissão"), valor))
        return false;
    // Both limits are accepted: 0 and 100 pass, 100.01 does not.
    if (valor.Negativo() || valor > Dinheiro(100)) {
        Avisar(QStringLiteral("A comissão deve estar entre 0 e 100%."), edComissao);
        return false;
    }
    // The || chain ends at the first field that fails, so one save attempt does not report several
    // of them. No range check follows for these four.
    if (!ValidarNumero(edEstoqueAtual, QStringLiteral("estoque atual"), valor)
        || !ValidarNumero(edEstoqueMinimo, QStringLiteral("estoque mínimo"), valor)
        || !ValidarNumero(edIPI, QStringLiteral("IPI"), valor) || !ValidarNumero(edCubagem, QStringLiteral("cubagem"), valor))
        return false;
    return true;
}

DadosProduto TFormProd::PreencherParametros() const
{
    // A number or a choice left as loaded keeps the stored value exactly
    // (the edits show fewer decimals than the table holds; a group or
    // supplier code missing from the lists stays): only what the user
    // changed counts as changed.
    const DadosProduto& carregado = FCarregado.dados;
    const auto numero = [&](QLineEdit* e, const Dinheiro& valor) {
        return ComoCarregado(e, e->text()) ? valor : ValorDoCampo(e);
    };
    // Example: a product stored with group 37, which is no longer in the list, loads with index -1
    // and a snapshot of "-1". If the combo is left alone, the texts match and 37 is returned.
    // Without the comparison the last line would return 0 and the group would be lost.
    const auto codigo = [&](QComboBox* c, int valor) {
        if (ComoCarregado(c, QString::number(c->currentIndex())))
            return valor;
        return c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
    };
    DadosProduto d;
    d.codigo = edCodigo->text();
    d.nome = edNome->text();
    d.tipoProd = cbTipoProduto->currentText();
    d.classe = codigo(cbGrupo, carregado.classe);
    d.fornecedor = codigo(cbFornecedor, carregado.fornecedor);
    d.unidade = cbUnidade->currentText();
    d.clas = edClassificacao->text();
    d.impFiscal = edImpFiscal->text();
    d.composicao = edComposicao->text();
    d.tipo = edTipoInterno->text();
    d.locacao = edLocalizacao->text();
    d.memo = memObservacao->toPlainText();
    d.valor = numero(edPrecoVenda, carregado.valor);
    d.custo = numero(edCusto, carregado.custo);
    // The commission percentage travels in the field named peso, here as in LerRegistro, just as
    // the group code travels in classe.
    d.peso = numero(edComissao, carregado.peso);
    d.ipi = numero(edIPI, carregado.ipi);
    d.cubagem = numero(edCubagem, carregado.cubagem);
    d.minimo = numero(edEstoqueMinimo, carregado.minimo);
    d.estoque = numero(edEstoqueAtual, carregado.estoque);
    return d;
}

// Passes the product as loaded next to the edited one, so the save can tell what changed: with a
// stock of 10 loaded and 12 typed, both numbers arrive. For a new product the loaded side is
// replaced by an empty one, so nothing is compared with a record shown earlier.
int TFormProd::GravarRegistro()
{
    ProdutoCarregado carregado = FCarregado;
    if (FID <= 0 || FModoNovo)
        carregado = ProdutoCarregado();
    return GravarProduto(BancoDados(), carregado, PreencherParametros());
}

// Asks about the code as stored, not the text in the edit, which the user may have changed without
// saving. The deletion below uses the same stored code.
QString TFormProd::MotivoBloqueioExclusao() { return MotivoBloqueioExclusaoProduto(BancoDados(), FCodigoOriginal); }

void TFormProd::ExcluirRegistro() { ExcluirProduto(BancoDados(), FID, FCodigoOriginal); }
