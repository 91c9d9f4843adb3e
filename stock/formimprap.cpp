/*
 * Produces the valuation of the current stock. The dialog collects a group, a price base and a
 * destination, and the report class only turns rows already loaded into a printable model. On
 * generating, Gerar reads the company data, has Consultar load the products into a local set of
 * rows, hands a pointer to them to the report through Configurar, and then previews or prints it.
 * Configurar must come before Modelo is asked for, since the model is built from what it stored.
 * The radio buttons and the combo are the only state of the choice: the summary, the query and the
 * report texts each read them directly.
 */
#include "stock/formimprap.h"

#include "core/banco/banco.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "stock/telaestoque.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// TFormRapQui
// ---------------------------------------------------------------------------

TFormRapQui::TFormRapQui() : FormRelatorio(QStringLiteral("TFormRapQui")) {}

// Keeps only the pointer to the rows, so the caller must leave them alive and open for as long as
// the report is in use. Both checks run before the first assignment, so a refused call leaves the
// earlier configuration as it was.
void TFormRapQui::Configurar(const DadosRelatorio* AProdutos, const QString& AEmpresa, const QString& AEndereco,
                             const QString& ACidadeEstado, const QString& ADocumento, const QString& ATipoValor,
                             const QString& AFiltroGrupo)
{
    if (!AProdutos)
        throw ErroSistema(QStringLiteral("A consulta de produtos não foi informada."));
    if (!AProdutos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de produtos não está aberta."));
    FProdutos = AProdutos;
    // A name of nothing but spaces counts as missing too. The trim serves the test alone; a real
    // name is kept exactly as given.
    FEmpresa = {AEmpresa.trimmed().isEmpty() ? QStringLiteral("Empresa não informada") : AEmpresa, AEndereco, ACidadeEstado, ADocumento};
    FTipoValor = ATipoValor;
    FFiltroGrupo = AFiltroGrupo;
}

// Builds a fresh model from the stored fields at each call and changes nothing in the report, so
// it can be asked for repeatedly.
ModeloRelatorio TFormRapQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("ESTOQUE ATUAL");
    m.filtros = {QStringLiteral("Base de valor: ") + FTipoValor, QStringLiteral("Grupo: ") + FFiltroGrupo};
    m.nomesFiltros = {QStringLiteral("lblBase"), QStringLiteral("lblGrupo")};
    m.rodape = QStringLiteral("Relatório gerencial de estoque  |  Lumiva Quirvel");
    const DadosRelatorio* dados = FProdutos;
    // A quantity, although its type is Moeda: the mask shows it with up to three decimals instead
    // of as an amount of money.
    ColunaRelatorio estoque = ColunaCampo("qrdEstoque", QStringLiteral("ESTOQUE"), 430, 70, "ESTGERAL", TipoValor::Moeda);
    estoque.alinhamento = Alinhamento::Direita;
    estoque.mascara = QStringLiteral("#,##0.###");
    ColunaRelatorio total = ColunaValor(dados, "qrdTotal", QStringLiteral("TOTAL"), 600, 94, "TOTAL_ITEM");
    // The subtotal adds every row of the group, whatever page it is on.
    total.somar = true;
    total.nomeSubtotal = QStringLiteral("lblSubtotal");
    total.destaque = true;
    // The two numbers are the left edge and the width. Each column starts 2 units after the end of
    // the one before: 430 + 70 = 500, so the unit value starts at 502, and 502 + 96 = 598 puts the
    // total at 600. Widening one means moving the columns to its right.
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CÓDIGO"), 4, 70, "CODIGO"),
        ColunaLivre("qrdNome", QStringLiteral("PRODUTO / SERVIÇO"), 76, 200, "NOME"),
        ColunaLivre("qrdFornecedor", QStringLiteral("FORNECEDOR"), 278, 150, "FORNECEDOR_NOME"),
        estoque,
        ColunaValor(dados, "qrdValorUnitario", QStringLiteral("VALOR UNIT."), 502, 96, "VALOR_UNITARIO"),
        total,
    };
    m.grupos = {GrupoDeProdutos()};
    // The grand total is added up here from the same TOTAL_ITEM field that feeds the group
    // subtotals, so the two agree. Missing or closed rows leave it at zero.
    Dinheiro geral;
    if (dados && dados->Aberto())
        for (int r = 0; r < dados->Quantidade(); ++r)
            geral += ValorCampoMoeda(dados, r, QStringLiteral("TOTAL_ITEM"));
    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("VALOR TOTAL DO ESTOQUE");
    m.resumo.quantidade = QStringLiteral("Soma dos itens apresentados neste relatório");
    ItemResumo i = ItemDoResumo(QStringLiteral("VALOR TOTAL DO ESTOQUE"), "lblTotalGeral", geral);
    // Refers to the total column by its name; renaming that column above means changing this text
    // as well.
    i.coluna = QStringLiteral("qrdTotal");
    i.grande = true;
    m.resumo.itens = {i};
    return m;
}

// ---------------------------------------------------------------------------
// TFormImpRap
// ---------------------------------------------------------------------------

std::function<void(const FormRelatorio&)> TFormImpRap::ImprimirDireto = [](const FormRelatorio& r) { r.Imprimir(); };

// Reads the group list while it is being built, so the connection is needed just to create the
// dialog. The signals are connected at the end, once the labels that AtualizarResumo writes to
// exist.
TFormImpRap::TFormImpRap(QWidget* parent) : QDialog(parent)
{
    const TelaEstoque tela = MontarTelaEstoque(
        this,
        {"TFormImpRap", QStringLiteral("Relatório de estoque atual"), QSize(760, 495), QStringLiteral("Relatório de estoque atual"),
         QStringLiteral("Visão consolidada de produtos, quantidades e valores em estoque"), QStringLiteral("A conexão principal do sistema não está disponível."),
         QMargins(16, 12, 16, 12)},
        pnlHeader, lblTitulo, lblSubtitulo, btnFechar, pnlBody);
    const CabecalhoTela& cabecalho = tela.cabecalho;
    QVBoxLayout* corpo = tela.corpo;
    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    auto* card = new QGridLayout(pnlCard);
    card->addWidget(NovoRotulo(pnlCard, QStringLiteral("Configure a emissão do relatório"), QString(), {.negrito = true}), 0, 0, 1, 2);
    card->addWidget(NovoRotulo(pnlCard, QStringLiteral("Escolha o grupo, o tipo de valor e onde deseja apresentar o resultado.")), 1, 0, 1, 2);
    cbGrupo = Nomeado(new QComboBox(pnlCard), QStringLiteral("cbGrupo"));
    // Index 0 carries no code. The rest of the class relies on this position: currentIndex() > 0
    // means that a group was chosen.
    cbGrupo->addItem(QStringLiteral("Todos os grupos"));
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT T.CODIGO, T.NOME FROM TIPOS T ORDER BY T.NOME, T.CODIGO"));
    // The text shows the code padded to four digits, so code 7 reads "0007  -  " and the name,
    // while the item data keeps the plain number 7 for the query.
    while (ProximaLinha(q))
        cbGrupo->addItem(QStringLiteral("%1  -  %2").arg(q.value(0).toInt(), 4, 10, QLatin1Char('0')).arg(TextoAparado(q.value(1))),
                         q.value(0).toInt());
    q.finish();
    card->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Grupo de produtos"), cbGrupo), 2, 0, 1, 2);
    rgValor = Nomeado(new QGroupBox(QStringLiteral("  Base de valor  "), pnlCard), QStringLiteral("rgValor"));
    // Qt makes radio buttons with the same parent exclusive, so having rgValor and rgDestino as
    // parents is what keeps the two pairs independent. Moved straight to pnlCard, the four would
    // become a single choice.
    rbCusto = Nomeado(new QRadioButton(QStringLiteral("Custo atual do produto"), rgValor), QStringLiteral("rbCusto"));
    rbVenda = Nomeado(new QRadioButton(QStringLiteral("Preço atual de venda"), rgValor), QStringLiteral("rbVenda"));
    auto* lv = new QVBoxLayout(rgValor);
    lv->addWidget(rbCusto);
    lv->addWidget(rbVenda);
    rbVenda->setChecked(true);
    rgDestino = Nomeado(new QGroupBox(QStringLiteral("  Destino do relatório  "), pnlCard), QStringLiteral("rgDestino"));
    rbVisualizar = Nomeado(new QRadioButton(QStringLiteral("Visualizar antes de imprimir"), rgDestino), QStringLiteral("rbVisualizar"));
    rbImpressora = Nomeado(new QRadioButton(QStringLiteral("Enviar direto para a impressora"), rgDestino), QStringLiteral("rbImpressora"));
    auto* ld = new QVBoxLayout(rgDestino);
    ld->addWidget(rbVisualizar);
    ld->addWidget(rbImpressora);
    rbVisualizar->setChecked(true);
    rgValor->setMinimumWidth(250);
    card->addWidget(rgValor, 3, 0);
    card->addWidget(rgDestino, 3, 1);
    card->setHorizontalSpacing(24);
    corpo->addWidget(pnlCard);
    auto* resumo = NovoPainel(pnlBody, QStringLiteral("pnlResumo"));
    auto* lr = new QVBoxLayout(resumo);
    lr->addWidget(NovaLegenda(resumo, QStringLiteral("Resumo da seleção")));
    lblResumoGrupo = NovoRotulo(resumo, QString(), QStringLiteral("lblResumoGrupo"));
    lblResumoValor = NovoRotulo(resumo, QString(), QStringLiteral("lblResumoValor"));
    lblResumoDestino = NovoRotulo(resumo, QString(), QStringLiteral("lblResumoDestino"));
    lr->addWidget(lblResumoGrupo);
    lr->addWidget(lblResumoValor);
    lr->addWidget(lblResumoDestino);
    corpo->addWidget(resumo);
    lblStatus = NovoRotulo(pnlBody, QString(), QStringLiteral("lblStatus"));
    corpo->addWidget(lblStatus);
    corpo->addStretch(1);

    QHBoxLayout* acoes = BarraAcoes(this, pnlAcoes, QStringLiteral("Esc fecha  |  Ctrl+Enter gera o relatório"));
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    btnGerar = NovoBotao(pnlAcoes, QStringLiteral("Gerar relatório"), QStringLiteral("btnGerar"), true);
    // Plain Enter presses the default button through QDialog; the Ctrl+Enter of the hint is
    // handled in keyPressEvent.
    btnGerar->setDefault(true);
    acoes->addWidget(btnCancelar);
    acoes->addWidget(btnGerar);
    cabecalho.raiz->addWidget(pnlAcoes);

    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGerar, &QPushButton::clicked, this, &TFormImpRap::btnGerarClick);
    connect(cbGrupo, &QComboBox::currentIndexChanged, this, [this] { AtualizarResumo(true); });
    // Choosing one button of a pair fires toggled twice, once for the button that goes off and
    // once for the one that goes on. Only the second is used, so the summary is refreshed once,
    // after the choice has settled.
    for (QRadioButton* r : {rbCusto, rbVenda, rbVisualizar, rbImpressora})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                AtualizarResumo(true);
        });
    // The first fill passes false because the user has changed nothing yet; the status line gets
    // its invitation just below.
    AtualizarResumo(false);
    MostrarStatus(lblStatus, QStringLiteral("Selecione as opções e pressione Ctrl+Enter para gerar."));
}

void TFormImpRap::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    MostrarTelaEstoque(this, pnlHeader, pnlBody, {pnlAcoes});
    cbGrupo->setFocus();
}

// Rewrites the three lines from the controls each time. The flag decides only whether the status
// line also reports a change.
void TFormImpRap::AtualizarResumo(bool alterado)
{
    lblResumoGrupo->setText(QStringLiteral("Grupo: ") + cbGrupo->currentText());
    lblResumoValor->setText(rbCusto->isChecked() ? QStringLiteral("Valor utilizado: custo atual")
                                                 : QStringLiteral("Valor utilizado: venda atual"));
    lblResumoDestino->setText(rbImpressora->isChecked() ? QStringLiteral("Destino: impressora padrão")
                                                        : QStringLiteral("Destino: visualizar antes de imprimir"));
    if (alterado)
        MostrarStatus(lblStatus, QStringLiteral("Opções atualizadas. Pressione Ctrl+Enter para gerar."));
}

// Loads the rows into the caller's object, replacing the choice of price by a column name and the
// choice of group by a bound parameter. A balance of 10 at a cost of 2.50 gives a TOTAL_ITEM of
// 25.00. A negative balance passes the filter as well: -3 at 4.00 gives -12.00 and lowers the
// totals.
void TFormImpRap::Consultar(DadosRelatorio& dados) const
{
    // Only these two column names ever go into the text.
    const QString v = rbCusto->isChecked() ? QStringLiteral("P.CUSTO") : QStringLiteral("P.VALOR");
    // The single arg call fills both places of %1, so the unit value and the total cannot use
    // different prices. The left joins keep products without a group or supplier, and a null
    // balance counts as zero and is left out.
    QString sql = QStringLiteral("SELECT P.CODIGO, P.NOME, P.CLASSE, COALESCE(P.ESTGERAL, 0) AS ESTGERAL, COALESCE(%1, 0) AS "
                                 "VALOR_UNITARIO, (COALESCE(P.ESTGERAL, 0) * COALESCE(%1, 0)) AS TOTAL_ITEM, COALESCE(T.NOME, "
                                 "'SEM GRUPO') AS GRUPO_NOME, COALESCE(F.NOME, '') AS FORNECEDOR_NOME FROM PRODUTOS P LEFT JOIN "
                                 "TIPOS T ON T.CODIGO = P.CLASSE LEFT JOIN FORNECEDOR F ON F.CODIGO = P.FORNECEDOR WHERE "
                                 "COALESCE(P.ESTGERAL, 0) <> 0 ")
                      .arg(v);
    QVariantMap p;
    if (cbGrupo->currentIndex() > 0) {
        sql += QStringLiteral("AND P.CLASSE = :CLASSE ");
        p.insert(QStringLiteral("CLASSE"), cbGrupo->currentData().toInt());
    }
    // Repeats the COALESCE of the select so that products without a group sort under the name they
    // are shown with. P.CLASSE comes before the product name so that two groups with the same name
    // stay apart and the rows of each remain together for the subtotal.
    sql += QStringLiteral("ORDER BY COALESCE(T.NOME, 'SEM GRUPO'), P.CLASSE, P.NOME, P.CODIGO");
    dados.CarregarSql(Conexao(), sql, p);
}

// Errors from Gerar end here, as a status text and a message box, instead of passing into Qt's
// event loop. The button is enabled again after the try block, so both the normal and the failed
// path reach it.
void TFormImpRap::btnGerarClick()
{
    btnGerar->setEnabled(false);
    try {
        Gerar();
    } catch (const std::exception& e) {
        MostrarStatus(lblStatus, QStringLiteral("Não foi possível gerar o relatório."), true);
        Dialogos::Erro(QStringLiteral("Não foi possível gerar o relatório de estoque.\r\n\r\n") + MensagemDe(e));
    }
    btnGerar->setEnabled(true);
}

// The rows and the report are both locals, and the report points to the rows. They are declared in
// that order, so the report is destroyed first; it must not be kept beyond this call.
void TFormImpRap::Gerar()
{
    CursorEspera espera;
    MostrarStatus(lblStatus, QStringLiteral("Consultando o estoque..."));
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 E.EMPRESA, E.ENDERECO, E.CIDADE, E.ESTADO, E.CNPJ, "
                                                            "E.IESTADUAL FROM EMPRESA E"));
    if (!ProximaLinha(q))
        throw ErroSistema(QStringLiteral("Os dados da empresa não foram encontrados para o relatório."));
    // Filled by position in the order of the select: name, address, city, state, CNPJ, IE.
    // Changing the select means changing the indexes used below.
    QStringList e;
    for (int i = 0; i < 6; ++i)
        e << TextoAparado(q.value(i));
    q.finish();
    DadosRelatorio dados;
    Consultar(dados);
    // An empty result is a normal outcome, not an exception: the user is told and no report is
    // built.
    if (dados.Vazio()) {
        MostrarStatus(lblStatus, QStringLiteral("Nenhum item com estoque foi encontrado."), true);
        Dialogos::Informacao(QStringLiteral("Não existem itens com estoque para as opções selecionadas."));
        return;
    }
    MostrarStatus(lblStatus, QStringLiteral("Preparando o relatório..."));
    // Joins city and state without a stray dash: "Curitiba" and "PR" give "Curitiba - PR", a
    // missing city gives "PR", a missing state gives "Curitiba", and with both missing the text
    // stays empty.
    QString cidade = e[2];
    if (!e[2].isEmpty() && !e[3].isEmpty())
        cidade += QStringLiteral(" - ") + e[3];
    else if (e[2].isEmpty())
        cidade = e[3];
    // Collects only the numbers that are filled in, so the join puts its spaces between two
    // entries and never beside a missing one.
    QStringList documento;
    if (!e[4].isEmpty())
        documento << QStringLiteral("CNPJ: ") + e[4];
    if (!e[5].isEmpty())
        documento << QStringLiteral("IE: ") + e[5];
    TFormRapQui relatorio;
    relatorio.Configurar(&dados, e[0], e[1], cidade, documento.join(QStringLiteral("   ")),
                         rbCusto->isChecked() ? QStringLiteral("Custo") : QStringLiteral("Venda"),
                         cbGrupo->currentIndex() > 0 ? cbGrupo->currentText() : QStringLiteral("Todos os grupos"));
    if (rbImpressora->isChecked())
        ImprimirDireto(relatorio);
    else
        relatorio.Visualizar(this);
    MostrarStatus(lblStatus, QStringLiteral("Relatório concluído."));
}

void TFormImpRap::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Return and the keypad's Enter are different keys in Qt, hence both tests. The modifier is
    // tested as a bit, so Ctrl together with Shift works too.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && (evento->modifiers() & Qt::ControlModifier)) {
        btnGerarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}
