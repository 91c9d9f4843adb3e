/*
 * Lists the product register with stock, cost and sale value, first in a grid and then as a
 * landscape report made from the same rows. Consultar loads the grid's model and then asks the
 * database for the totals under the same group filter. The report class receives a pointer to
 * those rows and the finished totals, and adds up nothing of its own for the summary. FConsultado
 * tells whether rows and totals match the chosen group: changing the group clears it, a completed
 * query sets it, and printing queries first when it is not set.
 */
#include "stock/formlistgeral.h"

#include "core/banco/banco.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "stock/telaestoque.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// "AND P.CLASSE = :CLASSE" when a group is chosen (codes below 1 are none).
QString LinhaGrupo(int grupo, QVariantMap& p)
{
    // Without a group the map stays untouched and the text is empty, so the caller can append and
    // bind the results in either case. The leading space matters, because the text is glued
    // directly to the end of a WHERE clause.
    if (grupo < 1)
        return QString();
    p.insert(QStringLiteral("CLASSE"), grupo);
    return QStringLiteral(" AND P.CLASSE = :CLASSE");
}

} // namespace

// ---------------------------------------------------------------------------
// TFormLGeral
// ---------------------------------------------------------------------------

TFormLGeral::TFormLGeral() : FormRelatorio(QStringLiteral("TFormLGeral")) {}

// The count and totals are taken as given and not checked against the rows, so the caller must
// pass figures from the same filter. The rows are not copied: they have to stay alive and open
// while the report is used. A refused call changes nothing.
void TFormLGeral::Configurar(const DadosRelatorio* AProdutos, const QString& AEmpresa, const QString& AEndereco,
                             const QString& ACidadeEstado, const QString& ADocumento, const QString& AFiltroGrupo,
                             int AQuantidade, const Dinheiro& AEstoque, const Dinheiro& AValor)
{
    if (!AProdutos)
        throw ErroSistema(QStringLiteral("A consulta de produtos não foi informada."));
    if (!AProdutos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de produtos não está aberta."));
    FProdutos = AProdutos;
    // A name that is empty or only spaces is replaced, so the heading does not print blank; any
    // other name is stored untrimmed.
    FEmpresa = {AEmpresa.trimmed().isEmpty() ? QStringLiteral("Empresa não informada") : AEmpresa, AEndereco, ACidadeEstado, ADocumento};
    FFiltroGrupo = AFiltroGrupo;
    FQuantidade = AQuantidade;
    FEstoque = AEstoque;
    FValor = AValor;
}

// Depends on Configurar for the rows, the filter text and the totals; each call builds a new model
// and leaves the report unchanged.
ModeloRelatorio TFormLGeral::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.paisagem = true;
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("LISTAGEM GERAL DE PRODUTOS");
    m.filtros = {QStringLiteral("Grupo: ") + FFiltroGrupo};
    m.nomesFiltros = {QStringLiteral("lblFiltro")};
    m.rodape = QStringLiteral("Listagem gerencial | Lumiva Quirvel");
    const DadosRelatorio* dados = FProdutos;
    ColunaRelatorio estoque = ColunaCampo("qrdEstoque", QStringLiteral("ESTOQUE"), 640, 80, "ESTGERAL", TipoValor::Moeda);
    estoque.alinhamento = Alinhamento::Direita;
    estoque.mascara = QStringLiteral("#,##0.###");
    // The total is the balance at the sale price. The cost column is printed for information and
    // enters neither this column nor the summary.
    ColunaRelatorio total = ColunaValor(dados, "qrdTotal", QStringLiteral("TOTAL"), 890, 110, "TOTAL_VENDA");
    total.somar = true;
    total.nomeSubtotal = QStringLiteral("lblSubtotal");
    total.destaque = true;
    // Left edge and width follow one another with a gap of 2: the name runs from 86 to 366 and the
    // unit starts at 368. The last column ends at 890 + 110 = 1000, so widening one column means
    // taking the space from another.
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CÓDIGO"), 4, 80, "CODIGO"),
        ColunaLivre("qrdNome", QStringLiteral("PRODUTO"), 86, 280, "NOME"),
        ColunaCampo("qrdUnidade", QStringLiteral("UNIDADE"), 368, 60, "UNIDADE"),
        ColunaLivre("qrdFornecedor", QStringLiteral("FORNECEDOR"), 430, 208, "FORNECEDOR_NOME"),
        estoque,
        ColunaValor(dados, "qrdCusto", QStringLiteral("CUSTO"), 722, 82, "CUSTO"),
        ColunaValor(dados, "qrdVenda", QStringLiteral("VENDA"), 806, 82, "VALOR"),
        total,
    };
    m.grupos = {GrupoDeProdutos()};
    m.resumo.mostrar = true;
    // The count is a plain number, not money, so the item is created with an empty amount and its
    // text is set by hand. The same is done for the value below, to put "R$ " in front.
    ItemResumo produtos = ItemDoResumo(QStringLiteral("PRODUTOS"), "lblResumoProdutos", Dinheiro());
    produtos.texto = QString::number(FQuantidade);
    produtos.coluna = QStringLiteral("qrdFornecedor");
    ItemResumo itemEstoque = ItemDoResumo(QStringLiteral("ESTOQUE"), "lblResumoEstoque", FEstoque, QStringLiteral("#,##0.###"));
    // The summary items name the columns they belong to; these texts must match the column names
    // given above.
    itemEstoque.coluna = QStringLiteral("qrdEstoque");
    ItemResumo valor = ItemDoResumo(QStringLiteral("VALOR"), "lblResumoValor", Dinheiro());
    valor.texto = QStringLiteral("R$ ") + FValor.FormatarMoeda();
    valor.coluna = QStringLiteral("qrdTotal");
    m.resumo.itens = {produtos, itemEstoque, valor};
    return m;
}

// ---------------------------------------------------------------------------
// TFormListGeral
// ---------------------------------------------------------------------------

TFormListGeral::TFormListGeral(QWidget* parent) : QDialog(parent)
{
    const TelaEstoque tela = MontarTelaEstoque(
        this,
        {"TFormListGeral", QStringLiteral("Listagem geral de produtos"), QSize(898, 560), QStringLiteral("Listagem geral de produtos"),
         QStringLiteral("Visão consolidada de cadastro, estoque e valores"), QStringLiteral("A conexão principal não está disponível."),
         QMargins(12, 10, 12, 10)},
        pnlHeader, lblTitulo, lblSubtitulo, btnFechar, pnlBody);
    QVBoxLayout* corpo = tela.corpo;
    pnlFiltros = NovoPainel(pnlBody, QStringLiteral("pnlFiltros"));
    auto* filtros = new QHBoxLayout(pnlFiltros);
    cbGrupo = Nomeado(new QComboBox(pnlFiltros), QStringLiteral("cbGrupo"));
    // The entry for all groups has no code attached, and Consultar recognises it by its index 0.
    // It therefore has to stay first.
    cbGrupo->addItem(QStringLiteral("Todos os grupos"));
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY NOME, CODIGO"));
    // A group with code 12 is listed as "0012 - " and its name. The number without padding goes
    // into the item data, which is what the query uses.
    while (ProximaLinha(q))
        cbGrupo->addItem(QStringLiteral("%1 - %2").arg(q.value(0).toInt(), 4, 10, QLatin1Char('0')).arg(TextoAparado(q.value(1))),
                         q.value(0).toInt());
    q.finish();
    btnConsultar = NovoBotao(pnlFiltros, QStringLiteral("Consultar"), QStringLiteral("btnConsultar"), true);
    btnConsultar->setDefault(true);
    filtros->addWidget(NovaLegenda(pnlFiltros, QStringLiteral("Filtros da listagem")));
    filtros->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Grupo / família"), cbGrupo), 1);
    filtros->addWidget(btnConsultar, 0, Qt::AlignBottom);
    corpo->addWidget(pnlFiltros);
    gridProdutos = Nomeado(new QTableView(pnlBody), QStringLiteral("gridProdutos"));
    FModelo = new ModeloGrade(this);
    // The grid shows only part of what the query loads. TOTAL_VENDA has no column here, yet the
    // report reads it from these same rows, so it must stay in the select.
    FModelo->DefinirColunas({ColunaGrade(QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 72, TipoColuna::Codigo),
                             ColunaGrade(QStringLiteral("NOME"), QStringLiteral("PRODUTO / SERVIÇO"), 250),
                             ColunaGrade(QStringLiteral("GRUPO_NOME"), QStringLiteral("GRUPO / FAMÍLIA"), 160),
                             ColunaGrade(QStringLiteral("FORNECEDOR_NOME"), QStringLiteral("FORNECEDOR"), 170),
                             ColunaGrade(QStringLiteral("UNIDADE"), QStringLiteral("UN."), 48),
                             ColunaGrade(QStringLiteral("ESTGERAL"), QStringLiteral("ESTOQUE"), 78, TipoColuna::Numero, QStringLiteral("#,##0.###")),
                             ColunaGrade(QStringLiteral("CUSTO"), QStringLiteral("CUSTO"), 80, TipoColuna::Moeda),
                             ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("VENDA"), 80, TipoColuna::Moeda)});
    PrepararGrade(gridProdutos, FModelo);
    corpo->addWidget(gridProdutos, 1);
    lblStatus = NovoRotulo(pnlBody, QString(), QStringLiteral("lblStatus"));
    lblResumo = NovoRotulo(pnlBody, QStringLiteral("0 produtos  |  Estoque: 0  |  Valor estimado: R$ 0,00"), QStringLiteral("lblResumo"),
                           {.negrito = true});
    auto* rodape = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->addWidget(lblStatus);
    textos->addWidget(lblResumo);
    rodape->addLayout(textos, 1);
    btnFecharTela = NovoBotao(pnlBody, QStringLiteral("Fechar"), QStringLiteral("btnFecharTela"), true);
    btnVisualizar = NovoBotao(pnlBody, QStringLiteral("Imprimir"), QStringLiteral("btnVisualizar"), true);
    // Stays off until a query has brought at least one row.
    btnVisualizar->setEnabled(false);
    rodape->addWidget(btnFecharTela);
    rodape->addWidget(btnVisualizar);
    corpo->addLayout(rodape);
    MostrarStatus(lblStatus, QStringLiteral("Selecione um grupo e clique em Consultar."));

    connect(btnFecharTela, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConsultar, &QPushButton::clicked, this, &TFormListGeral::btnConsultarClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TFormListGeral::btnVisualizarClick);
    // Connected after the combo was filled, so loading the groups does not count as a change. The
    // grid and the summary keep showing the previous group until the next query; clearing the flag
    // and disabling the button keeps those old rows from being printed under the new group's name.
    connect(cbGrupo, &QComboBox::currentIndexChanged, this, [this] {
        FConsultado = false;
        btnVisualizar->setEnabled(false);
        MostrarStatus(lblStatus, QStringLiteral("Filtro alterado. Clique em Consultar para atualizar."));
    });
}

void TFormListGeral::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    MostrarTelaEstoque(this, pnlHeader, pnlBody, {pnlFiltros});
    cbGrupo->setFocus();
}

// Loads rows and totals for the chosen group and lets errors pass to the caller. The state is
// marked as stale first and as valid only at the very end, so a failure in either query leaves
// FConsultado false and printing disabled.
void TFormListGeral::Consultar()
{
    CursorEspera espera;
    btnConsultar->setEnabled(false);
    btnVisualizar->setEnabled(false);
    FConsultado = false;
    MostrarStatus(lblStatus, QStringLiteral("Consultando produtos..."));
    // Enables the query button again on each way out, exceptions included, so the user can retry.
    // The print button is deliberately absent: it is decided by the result at the end.
    struct Restaurar {
        QPushButton* b;
        ~Restaurar() { b->setEnabled(true); }
    } restaurar{btnConsultar};
    const int grupo = cbGrupo->currentIndex() > 0 ? cbGrupo->currentData().toInt() : 0;
    QVariantMap p;
    const QString linha = LinhaGrupo(grupo, p);
    // There is no condition on the balance, so products with zero stock are listed too. WHERE 1 =
    // 1 lets the optional group line begin with AND. The order keeps each group's rows together,
    // which the report's subtotals need.
    FModelo->Carregar(Conexao(),
                      QStringLiteral("SELECT P.CODIGO, P.NOME, P.UNIDADE, P.CLASSE, COALESCE(T.NOME, 'SEM GRUPO') AS GRUPO_NOME, "
                                     "COALESCE(F.NOME, '') AS FORNECEDOR_NOME, COALESCE(P.ESTGERAL, 0) AS ESTGERAL, COALESCE(P.CUSTO, "
                                     "0) AS CUSTO, COALESCE(P.VALOR, 0) AS VALOR, COALESCE(P.ESTGERAL, 0) * COALESCE(P.VALOR, 0) AS "
                                     "TOTAL_VENDA FROM PRODUTOS P LEFT JOIN TIPOS T ON T.CODIGO = P.CLASSE LEFT JOIN FORNECEDOR F ON "
                                     "F.CODIGO = P.FORNECEDOR WHERE 1 = 1")
                          + linha + QStringLiteral(" ORDER BY COALESCE(T.NOME, 'SEM GRUPO'), P.CLASSE, P.NOME, P.CODIGO"),
                      p);
    // Uses the same filter text and parameters as the rows; a condition added to one query has to
    // be added to the other, or the summary stops matching the list. With 10 pieces at 5.00 and 4
    // at 2.50 it returns 2 products, a stock of 14 and a value of 60.00.
    QSqlQuery q = ExecutarNomeado(Conexao(),
                                  QStringLiteral("SELECT COUNT(*) AS TOTAL, COALESCE(SUM(P.ESTGERAL), 0) AS ESTOQUE, "
                                                 "COALESCE(SUM(COALESCE(P.ESTGERAL, 0) * COALESCE(P.VALOR, 0)), 0) AS VALOR FROM "
                                                 "PRODUTOS P WHERE 1 = 1")
                                      + linha,
                                  p);
    // An aggregate without GROUP BY returns one row even when no product matches. The sums would
    // then be null, and the outer COALESCE turns them into zero.
    ProximaLinha(q);
    FQuantidade = q.value(0).toInt();
    FEstoque = Dinheiro::DeVariant(q.value(1));
    FValor = Dinheiro::DeVariant(q.value(2));
    q.finish();
    lblResumo->setText(QStringLiteral("%1 produtos  |  Estoque: %2  |  Valor estimado: R$ %3")
                           .arg(FQuantidade)
                           .arg(FEstoque.Formatar(u"#,##0.###"), FValor.FormatarMoeda()));
    // An empty result also counts as a completed query: the flag is set, but the print button
    // stays off because there are no rows.
    FConsultado = true;
    btnVisualizar->setEnabled(FModelo->Linhas() > 0);
    MostrarStatus(lblStatus, FModelo->Linhas() > 0 ? QStringLiteral("Consulta concluída.")
                                                   : QStringLiteral("Nenhum produto encontrado para o filtro selecionado."));
}

void TFormListGeral::btnConsultarClick()
{
    ProtegerAcao([this] { Consultar(); });
}

void TFormListGeral::btnVisualizarClick()
{
    ProtegerAcao([this] {
        // Covers a call that does not come from the button, which is disabled while the data is
        // stale. If this query throws, nothing below it runs.
        if (!FConsultado)
            Consultar();
        // Tested after the possible query above, so it judges the current rows and not the old
        // ones.
        if (FModelo->Linhas() == 0) {
            Dialogos::Informacao(QStringLiteral("Nenhum produto encontrado para gerar o relatório."));
            return;
        }
        const CabecalhoEmpresa c = CabecalhoEmpresaEstoque();
        TFormLGeral relatorio;
        // The report works directly on the grid's rows, so the model must not be reloaded while
        // the report is in use. The combo's text describes them correctly because changing the
        // group clears FConsultado and forces a new query first.
        relatorio.Configurar(&FModelo->Dados(), c.Empresa, c.Endereco, c.CidadeEstado, c.Documento, cbGrupo->currentText(),
                             FQuantidade, FEstoque, FValor);
        relatorio.Visualizar(this);
    });
}

void TFormListGeral::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Ctrl+Enter runs the query, not the report. Keys not handled here go on to QDialog, where
    // plain Enter presses the default button, which is also the query.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && (evento->modifiers() & Qt::ControlModifier)) {
        btnConsultarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}
