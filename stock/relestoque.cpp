/*
 * Lets the user choose a period, and for exits a product code, then queries the stock ledger and
 * shows a report of the matching rows with their totals. One dialog class and one report class do
 * the work; thin subclasses hand them their texts and a flag that selects exits or entries.
 * Control runs from the button or F5 to Emitir and on to CriarRelatorio, which checks the dates,
 * runs Consultar, reads the company and calls the report's Configurar; the preview opens last. The
 * report points at the rows the dialog loaded, so those rows must outlive it.
 */
#include "stock/relestoque.h"

#include "core/banco/banco.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"
#include "stock/telaestoque.h"
#include "registrations/buscas.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// Report forms
// ---------------------------------------------------------------------------

RelatorioMovimentosEstoque::RelatorioMovimentosEstoque(const Variante& variante)
    : FormRelatorio(QString::fromLatin1(variante.nome)), FVariante(variante)
{
}

// Both Configurar methods end here. The checks come before the first assignment, so a throw leaves
// the report's earlier state untouched. AMovimentos is kept as a pointer, not copied: the caller
// owns it and must keep it alive for as long as the report is used.
void RelatorioMovimentosEstoque::Guardar(const DadosRelatorio* AMovimentos, const CabecalhoEmpresa& AEmpresa,
                                         const QDate& ADataInicial, const QDate& ADataFinal, const QString& AFiltroProduto)
{
    if (!AMovimentos)
        throw ErroSistema(FVariante.naoInformada);
    // Must follow the null check, because it dereferences the pointer.
    if (!AMovimentos->Aberto())
        throw ErroSistema(FVariante.naoAberta);
    FMovimentos = AMovimentos;
    FEmpresa = AEmpresa;
    // A name made only of blanks counts as missing too, so the heading has text even when no
    // company name was found.
    if (FEmpresa.Empresa.trimmed().isEmpty())
        FEmpresa.Empresa = QStringLiteral("Empresa não informada");
    FPeriodo = QStringLiteral("Período: %1 a %2").arg(FormatarData(ADataInicial, false), FormatarData(ADataFinal, false));
    // Stored for both variants, but Modelo prints it only when the variant's filtro is set.
    FFiltro = AFiltroProduto;
}

// Builds the model afresh from the stored fields and the rows without changing the report, so it
// can be called again and the totals start over each time. Columns that need more than their
// helper's defaults are prepared first and then placed in the list in printing order.
ModeloRelatorio RelatorioMovimentosEstoque::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = FVariante.titulo;
    m.filtros = {FPeriodo};
    m.nomesFiltros = {QStringLiteral("lblPeriodo")};
    // The filter text and its name are appended together: filtros and nomesFiltros must keep the
    // same length and order, with the period first in both.
    if (FVariante.filtro) {
        m.filtros << QStringLiteral("Filtro: ") + FFiltro;
        m.nomesFiltros << QStringLiteral("lblFiltro");
    }
    m.rodape = FVariante.rodape;
    const DadosRelatorio* dados = FMovimentos;
    // The query selects NFISCAL without COALESCE, so a movement without a document arrives as
    // null; the custom text prints it as a blank cell.
    ColunaRelatorio documento = ColunaCampo("qrdDocumento", QStringLiteral("DOC."), 76, 52, "NFISCAL");
    documento.texto = [](const LinhaRelatorio& l) {
        const QVariant v = l.Valor(QStringLiteral("NFISCAL"));
        return v.isNull() ? QString() : v.toString();
    };
    // The field read here depends on the variant, SAIDA or ENTRADA, and must be a column that
    // Consultar returns.
    ColunaRelatorio quantidade = ColunaCampo("qrdQuantidade", FVariante.tituloQuantidade, 470, 70,
                                             FVariante.campoQuantidade.toLatin1().constData(), TipoValor::Moeda);
    // The mask shows up to three decimals and drops the unused ones, so 2 and 2.125 can share the
    // column. The quantity total in the summary uses the same mask to match.
    quantidade.alinhamento = Alinhamento::Direita;
    quantidade.mascara = QStringLiteral("#,##0.###");
    // The two numbers of each column chain together as left edge and width with a gap of 2: 4 + 70
    // = 74, then 76; 76 + 52 = 128, then 130; up to 614 + 80 = 694. Widening one column therefore
    // means moving those after it.
    m.colunas = {
        ColunaData(dados, "qrdData", QStringLiteral("DATA"), 4, 70, "DATA"),
        documento,
        ColunaCampo("qrdCodigo", QStringLiteral("CÓDIGO"), 130, 70, "CODIGO"),
        ColunaLivre("qrdProduto", QStringLiteral("PRODUTO / SERVIÇO"), 202, 140, "PRODUTO_NOME"),
        ColunaLivre("qrdHistorico", QStringLiteral("HISTÓRICO"), 344, 124, "HISTORICO"),
        quantidade,
        ColunaValor(dados, "qrdValor", QStringLiteral("VLR. UNIT."), 542, 70, "VALOR"),
        ColunaValor(dados, "qrdTotal", QStringLiteral("TOTAL"), 614, 80, "TOTAL_ITEM"),
    };
    // The totals are summed from the rows here, not by a second query, so they agree with the
    // lines printed. Rows of 2 x 10.00 and 3 x 5.50 give a quantity of 5 and a value of 20.00 +
    // 16.50 = 36.50. With no data, or closed data, the loop is skipped and both keep their initial
    // value.
    Dinheiro totalQuantidade, totalValor;
    if (dados && dados->Aberto())
        for (int r = 0; r < dados->Quantidade(); ++r) {
            totalQuantidade += ValorCampoMoeda(dados, r, FVariante.campoQuantidade);
            totalValor += ValorCampoMoeda(dados, r, QStringLiteral("TOTAL_ITEM"));
        }
    m.resumo.mostrar = true;
    m.resumo.titulo = FVariante.tituloResumo;
    m.resumo.itens = {ItemDoResumo(QStringLiteral("QUANTIDADE TOTAL"), "lblQuantidadeTotal", totalQuantidade, QStringLiteral("#,##0.###")),
                      ItemDoResumo(FVariante.tituloValor, "lblValorTotal", totalValor)};
    return m;
}

// The braces fill Variante by position, so a field added or moved in that struct must be matched
// here and in TFormEntQui. The final true turns on the printed filter line.
TFormSaiQui::TFormSaiQui()
    : RelatorioMovimentosEstoque({"TFormSaiQui", QStringLiteral("SAÍDAS DE ESTOQUE"), QStringLiteral("SAIDA"), QStringLiteral("SAÍDA"),
                                  QStringLiteral("RESUMO DAS SAÍDAS"), QStringLiteral("VALOR TOTAL DAS SAÍDAS"),
                                  QStringLiteral("Movimentações de saída de estoque  |  Lumiva Quirvel"),
                                  QStringLiteral("A consulta de saídas não foi informada."),
                                  QStringLiteral("A consulta de saídas não está aberta."), true})
{
}

// The four company texts fill CabecalhoEmpresa by position: name, address, city with state,
// document. Must run before the report is shown, since until then it has no rows.
void TFormSaiQui::Configurar(const DadosRelatorio* ASaidas, const QString& AEmpresa, const QString& AEndereco,
                             const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                             const QDate& ADataFinal, const QString& AFiltroProduto)
{
    Guardar(ASaidas, {AEmpresa, AEndereco, ACidadeEstado, ADocumento}, ADataInicial, ADataFinal, AFiltroProduto);
}

// The final false leaves out the filter line, which is why Configurar below can pass an empty
// filter text.
TFormEntQui::TFormEntQui()
    : RelatorioMovimentosEstoque({"TFormEntQui", QStringLiteral("ENTRADAS DE ESTOQUE"), QStringLiteral("ENTRADA"),
                                  QStringLiteral("ENTRADA"), QStringLiteral("RESUMO DAS ENTRADAS"),
                                  QStringLiteral("VALOR TOTAL DAS ENTRADAS"),
                                  QStringLiteral("Movimentações de entrada de estoque  |  Lumiva Quirvel"),
                                  QStringLiteral("A consulta de entradas não foi informada."),
                                  QStringLiteral("A consulta de entradas não está aberta."), false})
{
}

void TFormEntQui::Configurar(const DadosRelatorio* AMovimentos, const QString& AEmpresa, const QString& AEndereco,
                             const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                             const QDate& ADataFinal)
{
    Guardar(AMovimentos, {AEmpresa, AEndereco, ACidadeEstado, ADocumento}, ADataInicial, ADataFinal, QString());
}

// ---------------------------------------------------------------------------
// Filter screens
// ---------------------------------------------------------------------------

std::function<bool(QWidget*)> TFormFiltroMovimentosEstoque::BuscaProduto = [](QWidget* pai) {
    return BuscarProdutoOuComposicao(pai);
};

TFormFiltroMovimentosEstoque::TFormFiltroMovimentosEstoque(const Opcoes& opcoes, QWidget* parent)
    : QDialog(parent), FOpcoes(opcoes)
{
    // Checked before any widget is made: without a connected login the constructor throws and no
    // dialog comes into being. Instancia is tested first because it may be null.
    if (!TLOGON::Instancia() || !TLOGON::Instancia()->Conectado())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QString::fromLatin1(opcoes.nome));
    setWindowTitle(opcoes.legenda);
    setWindowFlag(Qt::FramelessWindowHint);
    resize(opcoes.tamanho);
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, QMargins(20, 12, 12, 12), opcoes.titulo, opcoes.subtitulo, pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* margem = new QVBoxLayout(pnlBody);
    margem->setContentsMargins(10, 10, 10, 10);
    QFrame* conteudo = NovoPainel(pnlBody, QStringLiteral("pnlConteudo"));
    margem->addWidget(conteudo);
    auto* corpo = new QVBoxLayout(conteudo);
    corpo->setContentsMargins(16, 12, 16, 12);
    cabecalho.raiz->addWidget(pnlBody, 1);
    auto* nota = NovoRotulo(pnlBody, opcoes.nota);
    nota->setWordWrap(true);
    corpo->addWidget(nota);
    auto* campos = new QGridLayout;
    // Grid row 0 belongs to the product filter. The entries screen leaves it empty and the dates
    // stay in row 1 on both screens.
    if (opcoes.saidas) {
        edProduto = NovaEdicao(pnlBody, QStringLiteral("edProduto"), 14);
        edProduto->setPlaceholderText(QStringLiteral("Informe o código ou pressione F3 para pesquisar"));
        edProduto->setToolTip(edProduto->placeholderText());
        ForcarMaiusculas(edProduto);
        btnPesquisarProduto = NovoBotao(pnlBody, QStringLiteral("Pesquisar produto"), QStringLiteral("btnPesquisarProduto"), true);
        btnLimparProduto = NovoBotao(pnlBody, QStringLiteral("Limpar filtro"), QStringLiteral("btnLimparProduto"), true);
        campos->addWidget(CampoComLegenda(pnlBody, QStringLiteral("Produto (opcional)"), edProduto), 0, 0);
        campos->addWidget(btnPesquisarProduto, 0, 1, Qt::AlignBottom);
        campos->addWidget(btnLimparProduto, 0, 2, Qt::AlignBottom);
        // AtualizarResumo uses lblResumo, the date editors and btnVisualizar, which do not exist
        // yet at this point, so the product text must not be changed before the constructor has
        // made them.
        connect(edProduto, &QLineEdit::textChanged, this, [this] { AtualizarResumo(); });
        connect(btnPesquisarProduto, &QPushButton::clicked, this, &TFormFiltroMovimentosEstoque::btnPesquisarProdutoClick);
        connect(btnLimparProduto, &QPushButton::clicked, this, [this] {
            edProduto->clear();
            edProduto->setFocus();
        });
    }
    CriarPeriodo(pnlBody, dtDataInicial, dtDataFinal);
    dtDataInicial->setObjectName(QStringLiteral("dtDataInicial"));
    dtDataFinal->setObjectName(QStringLiteral("dtDataFinal"));
    campos->addWidget(CampoComLegenda(pnlBody, QStringLiteral("Data inicial"), dtDataInicial), 1, 0);
    campos->addWidget(CampoComLegenda(pnlBody, QStringLiteral("Data final"), dtDataFinal), 1, 1);
    // The widgets were created under pnlBody; adding the grid to this layout moves them under
    // conteudo, the panel that holds the layout.
    corpo->addLayout(campos);
    lblResumo = NovoRotulo(pnlBody, QString(), QStringLiteral("lblResumo"), {.negrito = true});
    lblResumo->setWordWrap(true);
    corpo->addWidget(lblResumo);
    corpo->addStretch(1);

    QHBoxLayout* acoes = BarraAcoes(this, pnlAcoes, opcoes.atalhos);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    btnVisualizar = NovoBotao(pnlAcoes, QStringLiteral("Visualizar relatório"), QStringLiteral("btnVisualizar"), true);
    // As the default button it also answers Enter in the dialog.
    btnVisualizar->setDefault(true);
    acoes->addWidget(btnCancelar);
    acoes->addWidget(btnVisualizar);
    cabecalho.raiz->addWidget(pnlAcoes);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVisualizar, &QPushButton::clicked, this, &TFormFiltroMovimentosEstoque::btnVisualizarClick);
    // Connected only now that the widgets AtualizarResumo needs exist, so dates set while the
    // editors were being created do not reach it.
    connect(dtDataInicial, &QDateEdit::dateChanged, this, [this] { AtualizarResumo(); });
    connect(dtDataFinal, &QDateEdit::dateChanged, this, [this] { AtualizarResumo(); });
    // Sets the first summary text and button states, since no change signal has fired through
    // these connections yet.
    AtualizarResumo();
}

// Styling, size limit and centring are applied on every show, not in the constructor. The focus
// goes to the first field the user is likely to fill: the product for exits, the initial date for
// entries.
void TFormFiltroMovimentosEstoque::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    MostrarTelaEstoque(this, pnlHeader, pnlBody, {pnlAcoes});
    if (edProduto)
        edProduto->setFocus();
    else
        dtDataInicial->setFocus();
}

// Brings the summary and the buttons in line with the fields. It runs on each change of product or
// date, at the end of the constructor and after Emitir.
void TFormFiltroMovimentosEstoque::AtualizarResumo()
{
    const QString de = FormatarData(dtDataInicial->date(), false);
    const QString ate = FormatarData(dtDataFinal->date(), false);
    if (FOpcoes.saidas) {
        const QString codigo = edProduto->text().trimmed();
        // The three texts go into one arg call, so a typed code that contains something like %1 is
        // shown as typed and not taken for a placeholder.
        lblResumo->setText(QStringLiteral("Período: %1 a %2  |  Filtro: %3. Serão consideradas somente movimentações com saída.")
                               .arg(de, ate, codigo.isEmpty() ? QStringLiteral("todos os produtos") : QStringLiteral("produto ") + codigo));
        // Tests the untrimmed text: a field holding only blanks filters nothing, yet the button
        // stays enabled to clear it.
        btnLimparProduto->setEnabled(!edProduto->text().isEmpty());
    } else {
        lblResumo->setText(QStringLiteral("Período selecionado: %1 a %2. O relatório considerará somente movimentos com entrada.").arg(de, ate));
    }
    // Equal dates are allowed and give a report of one day; with the dates inverted the button is
    // disabled.
    btnVisualizar->setEnabled(dtDataInicial->date() <= dtDataFinal->date());
}

// F5 calls Emitir directly, so it works even while btnVisualizar is disabled; inverted dates are
// then caught in CriarRelatorio. F3 is handled for exits only, as btnPesquisarProdutoClick uses
// edProduto, which is null for entries.
void TFormFiltroMovimentosEstoque::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        Emitir();
        return;
    }
    if (evento->key() == Qt::Key_F3 && FOpcoes.saidas) {
        btnPesquisarProdutoClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// The lookup hands its choice back through the shared ItemSelecionado, cleared first so that an
// earlier choice cannot be picked up. If the lookup is cancelled, the typed code stays. Setting
// the text also refreshes the summary through textChanged.
void TFormFiltroMovimentosEstoque::btnPesquisarProdutoClick()
{
    ItemSelecionado.clear();
    if (BuscaProduto && BuscaProduto(this))
        edProduto->setText(ItemSelecionado.trimmed());
    edProduto->setFocus();
}

// Loads the rows of the current filters into dados. The dates are not checked here: an inverted
// period simply matches nothing.
void TFormFiltroMovimentosEstoque::Consultar(DadosRelatorio& dados) const
{
    // The column name is put into the SQL text, which is acceptable because it is one of these two
    // literals; what the user types goes in as bound parameters. The result column keeps the same
    // name, and the report's campoQuantidade must match it.
    const QString campo = FOpcoes.saidas ? QStringLiteral("SAIDA") : QStringLiteral("ENTRADA");
    QString sql = QStringLiteral("SELECT E.ID, E.CODIGO, E.DATA, COALESCE(E.%1, 0) AS %1, COALESCE(E.VALOR, 0) AS VALOR, E.NFISCAL, "
                                 "E.HISTORICO, COALESCE(P.NOME, 'PRODUTO NÃO CADASTRADO') AS PRODUTO_NOME, COALESCE(E.%1, 0) * "
                                 "COALESCE(E.VALOR, 0) AS TOTAL_ITEM FROM ESTFIC E LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO "
                                 "WHERE E.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND COALESCE(E.%1, 0) <> 0 ")
                      .arg(campo);
    QVariantMap p{{QStringLiteral("DATA_INICIAL"), dtDataInicial->date()}, {QStringLiteral("DATA_FINAL"), dtDataFinal->date()}};
    // The null test covers the entries screen, which has no product field.
    const QString codigo = edProduto ? edProduto->text().trimmed() : QString();
    if (!codigo.isEmpty()) {
        sql += QStringLiteral("AND E.CODIGO = :CODIGO ");
        p.insert(QStringLiteral("CODIGO"), codigo);
    }
    // E.ID settles the order within a day, so the listing comes out the same each time.
    sql += QStringLiteral("ORDER BY E.DATA, E.ID, E.CODIGO");
    dados.CarregarSql(Conexao(), sql, p);
}

// The steps go from cheap to costly: dates, rows, then company data. The report returned points at
// dados, so the caller must keep dados alive until it has finished with the report.
std::unique_ptr<RelatorioMovimentosEstoque> TFormFiltroMovimentosEstoque::CriarRelatorio(DadosRelatorio& dados)
{
    // Needed although the button is disabled for such dates, since F5 and direct callers do not
    // pass through the button.
    if (dtDataFinal->date() < dtDataInicial->date()) {
        Dialogos::Aviso(QStringLiteral("A data final deve ser igual ou posterior à data inicial."));
        dtDataFinal->setFocus();
        return nullptr;
    }
    Consultar(dados);
    if (dados.Vazio()) {
        Dialogos::Informacao(FOpcoes.saidas ? QStringLiteral("Nenhuma saída de produto foi encontrada para os filtros informados.")
                                            : QStringLiteral("Nenhuma entrada de produto foi encontrada no período informado."));
        return nullptr;
    }
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL FROM EMPRESA"));
    // Six texts in the order of the SELECT. Without a company row they stay empty.
    QStringList e(6);
    if (ProximaLinha(q))
        for (int i = 0; i < 6; ++i)
            e[i] = TextoAparado(q.value(i));
    q.finish();
    const CabecalhoEmpresa completo = CabecalhoEmpresa::Completo(e[0], e[1], e[2], e[3], e[4], e[5]);
    // Exits print the document line made by CabecalhoEmpresa::Completo, while entries build their
    // own below; a change of format has to be made for each.
    if (FOpcoes.saidas) {
        auto r = std::make_unique<TFormSaiQui>();
        const QString codigo = edProduto->text().trimmed();
        r->Configurar(&dados, completo.Empresa, completo.Endereco, completo.CidadeEstado, completo.Documento,
                      dtDataInicial->date(), dtDataFinal->date(),
                      codigo.isEmpty() ? QStringLiteral("Todos os produtos") : QStringLiteral("Código ") + codigo);
        return r;
    }
    // The entries' document line: "CNPJ: " always, the IE only when present.
    QString documento = QStringLiteral("CNPJ: ") + e[4];
    if (!e[5].isEmpty())
        documento += QStringLiteral("  |  IE: ") + e[5];
    auto r = std::make_unique<TFormEntQui>();
    r->Configurar(&dados, completo.Empresa, completo.Endereco, completo.CidadeEstado, documento, dtDataInicial->date(),
                  dtDataFinal->date());
    return r;
}

// Common end of the button and F5.
void TFormFiltroMovimentosEstoque::Emitir()
{
    // Keeps a second click from starting another report while this one is being prepared or shown.
    btnVisualizar->setEnabled(false);
    // Declared outside the lambda so that the rows outlive the report, which holds a pointer to
    // them.
    DadosRelatorio dados;
    const auto corpo = [&] {
        CursorEspera espera;
        // A null report means the user has already been told why, so nothing more is shown.
        if (const std::unique_ptr<RelatorioMovimentosEstoque> r = CriarRelatorio(dados))
            r->Visualizar(this);
    };
    if (FOpcoes.saidas)
        ProtegerAcao(corpo, QStringLiteral("Não foi possível gerar o relatório de saídas."));
    else
        ProtegerAcao(corpo);
    // Restores the button by the date rule instead of simply enabling it, so it stays disabled if
    // the dates are inverted.
    AtualizarResumo();
}

void TFormFiltroMovimentosEstoque::btnVisualizarClick() { Emitir(); }

// The options fill Opcoes by position. The true before the size selects exits: product field, F3
// and the SAIDA column.
TFormRelSai::TFormRelSai(QWidget* parent)
    : TFormFiltroMovimentosEstoque({"TFormRelSai", QStringLiteral("Relatório de saídas de estoque"), QStringLiteral("Saídas de estoque"),
                                    QStringLiteral("Consulte as baixas de estoque por período e, opcionalmente, por produto"),
                                    QStringLiteral("Deixe o produto vazio para consultar todas as saídas. Use a pesquisa para "
                                                   "localizar rapidamente um código cadastrado."),
                                    QStringLiteral("F3 pesquisa produto  |  F5 visualiza  |  Esc fecha"), true, QSize(720, 460)},
                                   parent)
{
}

// The false before the size selects entries, so the shortcut text leaves out F3; the window is
// also 30 pixels lower, having no product row.
TFormEntrada::TFormEntrada(QWidget* parent)
    : TFormFiltroMovimentosEstoque({"TFormEntrada", QStringLiteral("Relatório de entradas de estoque"), QStringLiteral("Entradas de estoque"),
                                    QStringLiteral("Consulte movimentações de entrada e gere um relatório detalhado por período"),
                                    QStringLiteral("Informe as datas inicial e final. A consulta considera somente entradas "
                                                   "registradas no estoque e organiza os movimentos em ordem cronológica."),
                                    QStringLiteral("F5 visualiza o relatório  |  Esc fecha"), false, QSize(720, 430)},
                                   parent)
{
}
