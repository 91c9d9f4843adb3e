/*
 * Lists payable titles for a due-date range, supplier and situation, and turns the same result
 * into a printed report grouped by due date. The filter screen builds one WHERE clause and one
 * parameter list and runs them twice: once for the rows and once for the count and totals. The
 * rows and the totals are then handed to the report through Configurar, which has to run before
 * Modelo describes the page. The report keeps a pointer to the screen's rows rather than a copy,
 * so the screen must outlive it.
 */
#include "core/relperiodox.h"

#include "core/banco.h"
#include "core/dialogos.h"
#include "core/erros.h"
#include "core/relogio.h"
#include "core/sessao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Pads day and month to two digits and the year to four, so 5 March 2024 gives "05/03/2024". An
// invalid QDate answers 0 for each part and so prints "00/00/0000".
QString DataTexto(const QDate& d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

} // namespace

// ---------------------------------------------------------------------------
// TFormRelPPerQui
// ---------------------------------------------------------------------------
TFormRelPPerQui::TFormRelPPerQui() : FormRelatorio(QStringLiteral("TFormRelPPerQui")) {}

// Both checks come before the first assignment, so a call that throws leaves the report as it was.
// The pointer is stored as given: the caller has to keep the titles alive, and loaded, for as long
// as the report is used.
void TFormRelPPerQui::Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                                 const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                                 const QDate& ADataFinal, const QString& AFornecedor, const QString& ASituacao,
                                 int AQuantidade, const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros,
                                 const Dinheiro& ATotalGeral)
{
    if (!ATitulos)
        throw ErroSistema(QStringLiteral("A consulta de títulos não foi informada."));
    if (!ATitulos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de títulos não está aberta."));
    FTitulos = ATitulos;
    // A company name made up of blanks counts as missing. A real name is kept exactly as passed,
    // because the trimmed copy serves just for the test.
    FEmpresa.Empresa = AEmpresa.trimmed().isEmpty() ? QStringLiteral("Empresa não informada") : AEmpresa;
    FEmpresa.Endereco = AEndereco;
    FEmpresa.CidadeEstado = ACidadeEstado;
    FEmpresa.Documento = ADocumento;
    FPeriodo = QStringLiteral("Vencimentos: ") + DataTexto(ADataInicial) + QStringLiteral(" a ") + DataTexto(ADataFinal);
    FFiltro = QStringLiteral("Situação: ") + ASituacao + QStringLiteral("  |  Fornecedor: ") + AFornecedor;
    FQuantidade = AQuantidade;
    FTotalValor = ATotalValor;
    FTotalJuros = ATotalJuros;
    FTotalGeral = ATotalGeral;
}

Dinheiro TFormRelPPerQui::ValorCampoMoeda(const LinhaRelatorio& linha, const QString& campo) const
{
    // The leading :: selects the free function. Without it the lookup would stop at this member of
    // the same name, whose parameters do not match.
    return ::ValorCampoMoeda(FTitulos, linha.linha, campo);
}

QString TFormRelPPerQui::TextoCampoData(const LinhaRelatorio& linha, const QString& campo) const
{
    return ::TextoCampoData(FTitulos, linha.linha, campo);
}

// Describes the page from what Configurar stored, so it is called after it. The text and money
// callbacks capture this and read FTitulos when they are invoked, which means the returned model
// must not be used once the report is gone.
ModeloRelatorio TFormRelPPerQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = TituloRelatorio();
    m.filtros = {FPeriodo, FFiltro};
    m.nomesFiltros = {QStringLiteral("lblPeriodoRelatorio"), QStringLiteral("lblFiltroRelatorio")};
    m.rodape = QStringLiteral("Contas a pagar por período  |  Lumiva Quirvel");

    // Positions are absolute and the columns touch: each x is the previous x plus its width, as in
    // 8 + 85 = 93 and 93 + 58 = 151, up to 917 + 108 = 1025. Widening one column means moving
    // those to its right.
    const auto coluna = [](const char* nome, const QString& titulo, double x, double largura, const char* campo,
                           TipoValor tipo = TipoValor::Texto) {
        ColunaRelatorio c;
        c.nome = QString::fromLatin1(nome);
        c.titulo = titulo;
        c.x = x;
        c.largura = largura;
        c.campo = QString::fromLatin1(campo);
        c.tipo = tipo;
        return c;
    };
    ColunaRelatorio emissao = coluna("lblEmissao", QStringLiteral("EMISSÃO"), 421, 78, "EMISSAO", TipoValor::Data);
    emissao.texto = [this](const LinhaRelatorio& l) { return TextoCampoData(l, QStringLiteral("EMISSAO")); };
    ColunaRelatorio baixa = coluna("lblBaixaItem", QStringLiteral("BAIXA"), 499, 78, "BAIXA", TipoValor::Data);
    baixa.texto = [this](const LinhaRelatorio& l) { return TextoCampoData(l, QStringLiteral("BAIXA")); };
    // Builds on coluna for the three money columns, adding right alignment, the mask and the
    // subtotal settings. The inner callback takes its own copy of the field name, since c is a
    // local that is gone by the time the callback runs.
    const auto valor = [&](const char* nome, const QString& titulo, double x, double largura, const char* campo,
                           const char* subtotal) {
        ColunaRelatorio c = coluna(nome, titulo, x, largura, campo, TipoValor::Moeda);
        c.alinhamento = Alinhamento::Direita;
        c.mascara = QStringLiteral("#,##0.00");
        c.somar = true;
        c.nomeSubtotal = QString::fromLatin1(subtotal);
        const QString nomeCampo = c.campo;
        c.moeda = [this, nomeCampo](const LinhaRelatorio& l) { return ValorCampoMoeda(l, nomeCampo); };
        return c;
    };
    ColunaRelatorio total = valor("lblTotalItem", QStringLiteral("TOTAL GERAL"), 917, 108, "TOTAL_GERAL", "lblSubtotalTotal");
    total.destaque = true;
    m.colunas = {
        coluna("qrdTitulo", QStringLiteral("TÍTULO"), 8, 85, "DUPLICATA"),
        coluna("qrdCodigo", QStringLiteral("CÓD."), 93, 58, "CODIGO", TipoValor::Inteiro),
        coluna("qrdFornecedor", QStringLiteral("FORNECEDOR"), 151, 270, "FORNECEDOR"),
        emissao,
        baixa,
        coluna("qrdTipo", QStringLiteral("TIPO DE BAIXA"), 577, 160, "TIPO_NOME"),
        valor("lblValorItem", QStringLiteral("VALOR"), 737, 95, "VALOR", "lblSubtotalValor"),
        valor("lblJurosItem", QStringLiteral("JUROS"), 832, 85, "JUROS", "lblSubtotalJuros"),
        total,
    };

    // The rows have to arrive sorted by due date for each date to form one group. CarregarConsulta
    // ensures this by putting P.VENCIMENTO first in its ORDER BY.
    GrupoRelatorio vencimento;
    vencimento.campo = QStringLiteral("VENCIMENTO");
    vencimento.rotulo = QStringLiteral("VENCIMENTO EM");
    vencimento.nomeValor = QStringLiteral("lblVencimentoGrupo");
    vencimento.texto = [this](const LinhaRelatorio& l) { return TextoCampoData(l, QStringLiteral("VENCIMENTO")); };
    vencimento.rotuloRodape = QStringLiteral("Subtotal do vencimento");
    m.grupos = {vencimento};

    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("RESUMO DOS TÍTULOS");
    m.resumo.nomeQuantidade = QStringLiteral("lblQuantidadeGeral");
    // The count and the general totals below are the figures given to Configurar, which come from
    // the aggregate query and are not added up from the printed rows.
    m.resumo.quantidade = QStringLiteral("%1 título(s) apresentado(s)").arg(FQuantidade);
    // The coluna argument repeats the name of a money column defined above, for example
    // "lblTotalItem" for the general total. Renaming a column means changing it here as well.
    const auto item = [](const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& v) {
        ItemResumo i;
        i.rotulo = rotulo;
        i.nome = QString::fromLatin1(nome);
        i.coluna = QString::fromLatin1(coluna);
        i.valor = v;
        return i;
    };
    ItemResumo geral = item(QStringLiteral("TOTAL GERAL"), "lblResumoTotal", "lblTotalItem", FTotalGeral);
    geral.grande = true;
    m.resumo.itens = {
        item(QStringLiteral("VALOR DOS TÍTULOS"), "lblResumoValor", "lblValorItem", FTotalValor),
        item(QStringLiteral("JUROS"), "lblResumoJuros", "lblJurosItem", FTotalJuros),
        geral,
    };
    return m;
}

// ---------------------------------------------------------------------------
// TFormRelPeriodoX
// ---------------------------------------------------------------------------
std::function<bool(QWidget*)> TFormRelPeriodoX::BuscaFornecedor;

namespace {

// A free function because its result is an argument to the base constructor, which runs before the
// members of TFormRelPeriodoX exist.
TFormFiltroRelatorio::Opcoes OpcoesPeriodo()
{
    TFormFiltroRelatorio::Opcoes o;
    o.nome = QStringLiteral("TFormRelPeriodoX");
    o.titulo = QStringLiteral("Títulos por período");
    o.subtitulo = QStringLiteral("Consulte vencimentos por fornecedor e situação do título");
    o.nomeGrade = QStringLiteral("gridTitulos");
    o.tituloLista = QStringLiteral("Títulos encontrados");
    o.notaAcoes = QStringLiteral("Confira os dados na grade antes de visualizar ou imprimir o relatório.");
    o.textoVisualizar = QStringLiteral("Imprimir");
    o.tamanho = QSize(908, 636);
    return o;
}

// Stacks a caption over a control. Adding the control to the layout makes caixa its parent,
// replacing the one it was created with, so it is destroyed together with the box.
QWidget* Campo(QWidget* pai, const QString& legenda, QWidget* controle)
{
    auto* caixa = new QWidget(pai);
    auto* l = new QVBoxLayout(caixa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(new QLabel(legenda, caixa));
    l->addWidget(controle);
    return caixa;
}

} // namespace

// The order matters: the widgets are created first, then placed, then given their default values,
// and after that connected through LigarFiltro. The first query comes last because it reads all
// the filters and fills the summary labels.
TFormRelPeriodoX::TFormRelPeriodoX(QWidget* parent) : TFormFiltroRelatorio(OpcoesPeriodo(), parent)
{
    dtInicial = new QDateEdit(pnlFiltros);
    dtInicial->setObjectName(QStringLiteral("dtInicial"));
    dtFinal = new QDateEdit(pnlFiltros);
    dtFinal->setObjectName(QStringLiteral("dtFinal"));
    for (QDateEdit* d : {dtInicial, dtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    cbSituacao = new QComboBox(pnlFiltros);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    // The position of each item is its meaning: MontarCondicao and TextoSituacao both switch on
    // index 0, 1 and anything else. Reordering the list requires changing both.
    cbSituacao->addItems({QStringLiteral("Em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")});
    edFornecedorCodigo = new QLineEdit(pnlFiltros);
    edFornecedorCodigo->setObjectName(QStringLiteral("edFornecedorCodigo"));
    edFornecedorCodigo->setMaximumWidth(80);
    btnBuscarFornecedor = new QPushButton(QStringLiteral("Buscar"), pnlFiltros);
    btnBuscarFornecedor->setObjectName(QStringLiteral("btnBuscarFornecedor"));
    // In a QDialog an auto-default button can be clicked by Enter pressed in another field, which
    // would open the lookup while the user is typing a code.
    btnBuscarFornecedor->setAutoDefault(false);
    // Read once, here, so BuscaFornecedor has to be assigned before the screen is created. Setting
    // it later does not enable the button of an open screen.
    btnBuscarFornecedor->setEnabled(static_cast<bool>(BuscaFornecedor));
    lblFornecedorNome = new QLabel(pnlFiltros);
    lblFornecedorNome->setObjectName(QStringLiteral("lblFornecedorNome"));
    lblFornecedorNome->setMinimumWidth(120);
    // Ignored makes the layout disregard the width of the text, so a long supplier name cannot
    // stretch the window. It also means that shortening the text does not change the label's
    // width, which lets the resize handling in eventFilter settle.
    lblFornecedorNome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* periodo = new QWidget(pnlFiltros);
    auto* lp = new QVBoxLayout(periodo);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(2);
    auto* legendaPeriodo = new QLabel(QStringLiteral("PERÍODO DO VENCIMENTO"), periodo);
    QFont f = legendaPeriodo->font();
    f.setBold(true);
    legendaPeriodo->setFont(f);
    auto* datas = new QHBoxLayout;
    datas->addWidget(Campo(periodo, QStringLiteral("Data inicial"), dtInicial));
    datas->addWidget(Campo(periodo, QStringLiteral("Data final"), dtFinal));
    lp->addWidget(legendaPeriodo);
    lp->addLayout(datas);

    auto* fornecedor = new QWidget(pnlFiltros);
    auto* lf = new QHBoxLayout(fornecedor);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(edFornecedorCodigo);
    lf->addWidget(btnBuscarFornecedor);
    lf->addWidget(lblFornecedorNome, 1);

    LayoutFiltros()->addWidget(periodo);
    LayoutFiltros()->addWidget(Campo(pnlFiltros, QStringLiteral("Situação do título"), cbSituacao), 0, Qt::AlignBottom);
    LayoutFiltros()->addWidget(Campo(pnlFiltros, QStringLiteral("Fornecedor"), fornecedor), 1, Qt::AlignBottom);

    lblQuantidade = new QLabel(QStringLiteral("0"), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblValor = new QLabel(QStringLiteral("R$ 0,00"), this);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    lblJuros = new QLabel(QStringLiteral("R$ 0,00"), this);
    lblJuros->setObjectName(QStringLiteral("lblJuros"));
    lblTotal = new QLabel(QStringLiteral("R$ 0,00"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    AdicionarResumo(QStringLiteral("TÍTULOS ENCONTRADOS"), lblQuantidade);
    AdicionarResumo(QStringLiteral("VALOR DOS TÍTULOS"), lblValor);
    AdicionarResumo(QStringLiteral("JUROS"), lblJuros);
    AdicionarResumo(QStringLiteral("TOTAL GERAL"), lblTotal);

    // The field names must match the column names and aliases of the SELECT in CarregarConsulta.
    // EMISSAO is loaded by that query too, but is shown in the report and not in this grid.
    DefinirColunasGrade({
        {QStringLiteral("VENCIMENTO"), QString(), 78, Alinhamento::Esquerda, TipoValor::Data, {}},
        {QStringLiteral("BAIXA"), QString(), 78, Alinhamento::Esquerda, TipoValor::Data, {}},
        {QStringLiteral("DUPLICATA"), QStringLiteral("TÍTULO"), 92, Alinhamento::Esquerda, TipoValor::Texto, {}},
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 58, Alinhamento::Esquerda, TipoValor::Inteiro, {}},
        {QStringLiteral("FORNECEDOR"), QString(), 190, Alinhamento::Esquerda, TipoValor::Texto, {}},
        {QStringLiteral("TIPO_NOME"), QStringLiteral("TIPO DE BAIXA"), 110, Alinhamento::Esquerda, TipoValor::Texto, {}},
        {QStringLiteral("VALOR"), QString(), 92, Alinhamento::Direita, TipoValor::Moeda, QStringLiteral("#,##0.00")},
        {QStringLiteral("JUROS"), QString(), 82, Alinhamento::Direita, TipoValor::Moeda, QStringLiteral("#,##0.00")},
        {QStringLiteral("TOTAL_GERAL"), QStringLiteral("TOTAL"), 96, Alinhamento::Direita, TipoValor::Moeda,
         QStringLiteral("#,##0.00")},
    });

    // The current month up to today, open titles of every supplier.
    const QDate hoje = Relogio::Hoje();
    // On 17 May this gives 1 May to 17 May. On the first day of a month both dates are equal,
    // which ValidarFiltros accepts as a one-day period.
    dtInicial->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtFinal->setDate(hoje);
    edFornecedorCodigo->setText(QStringLiteral("0"));
    cbSituacao->setCurrentIndex(0);

    LigarFiltro(dtInicial);
    LigarFiltro(dtFinal);
    LigarFiltro(cbSituacao);
    LigarFiltro(edFornecedorCodigo);
    connect(btnBuscarFornecedor, &QPushButton::clicked, this, [this] { btnBuscarFornecedorClick(); });

    ValidarFornecedor(false);
    AtualizarConsulta();
}

QWidget* TFormRelPeriodoX::PrimeiroFiltro() const { return dtInicial; }

// " 12 " gives 12, while "abc", "-3" and a number too large for an int all give 0. MontarCondicao,
// AplicarParametros and CriarRelatorio each call this, so they agree on whether a supplier was
// chosen.
int TFormRelPeriodoX::CodigoFornecedorFiltro() const
{
    bool ok = false;
    const int codigo = edFornecedorCodigo->text().trimmed().toInt(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

// Shortens just the visible text; FFornecedorNome and the tooltip keep the full name, so the
// report is not affected. The minimum of 60 pixels covers a label that is still very narrow.
void TFormRelPeriodoX::MostrarFornecedorNome()
{
    lblFornecedorNome->setToolTip(FFornecedorNome);
    const int largura = std::max(60, lblFornecedorNome->width());
    lblFornecedorNome->setText(lblFornecedorNome->fontMetrics().elidedText(FFornecedorNome, Qt::ElideRight, largura));
}

// First rewrites the field in its plain form, so "007" becomes "7" and "abc" becomes "0". Text
// already in that form is left alone, which avoids marking a current result as stale. Code 0 is
// valid and needs no query; any other code is valid if the supplier exists.
bool TFormRelPeriodoX::ValidarFornecedor(bool aviso)
{
    const int codigo = CodigoFornecedorFiltro();
    const QString texto = QString::number(codigo);
    if (edFornecedorCodigo->text() != texto)
        edFornecedorCodigo->setText(texto); // the change makes the result stale
    if (codigo == 0) {
        FFornecedorNome = QStringLiteral("Todos os fornecedores");
        MostrarFornecedorNome();
        return true;
    }
    QSqlQuery q = Executar(QStringLiteral("SELECT FIRST 1 F.CODIGO, F.NOME FROM FORNECEDOR F WHERE F.CODIGO = :CODIGO"),
                           {codigo});
    const bool achou = q.next();
    FFornecedorNome = achou ? q.value(1).toString().trimmed() : QStringLiteral("Fornecedor não encontrado");
    // Ends the query before the warning below, so that no cursor stays open while the message
    // waits for the user.
    q.finish();
    MostrarFornecedorNome();
    if (!achou && aviso) {
        Dialogos::Aviso(QStringLiteral("O fornecedor informado não foi encontrado."));
        edFornecedorCodigo->setFocus();
        edFornecedorCodigo->selectAll();
    }
    return achou;
}

QString TFormRelPeriodoX::TextoSituacao() const
{
    switch (cbSituacao->currentIndex()) {
    case 0: return QStringLiteral("Títulos em aberto");
    case 1: return QStringLiteral("Títulos baixados");
    default: return QStringLiteral("Todos os títulos");
    }
}

// Checks the dates first, so a reversed period is reported without a supplier query. Equal dates
// pass.
bool TFormRelPeriodoX::ValidarFiltros()
{
    if (dtInicial->date() > dtFinal->date()) {
        Dialogos::Aviso(QStringLiteral("A data inicial não pode ser maior que a data final."));
        dtInicial->setFocus();
        return false;
    }
    return ValidarFornecedor(true);
}

// The clause refers to alias P alone because CarregarConsulta also appends it to the totals query,
// which has no supplier or type join. It starts and ends with a space since it is glued between
// two pieces of SQL. BETWEEN includes both end dates.
QString TFormRelPeriodoX::MontarCondicao() const
{
    QString c = QStringLiteral(" WHERE P.VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL ");
    if (CodigoFornecedorFiltro() != 0)
        c += QStringLiteral("AND P.CODIGO = :CODIGO_FORNECEDOR ");
    switch (cbSituacao->currentIndex()) {
    case 0: c += QStringLiteral("AND P.BAIXA IS NULL "); break;
    case 1: c += QStringLiteral("AND P.BAIXA IS NOT NULL "); break;
    default: break;
    }
    return c;
}

// The values follow the order of the placeholders in MontarCondicao. The supplier is added under
// the same test as there, so code 12 gives three values and code 0 gives two; a condition added in
// one method needs its value in the other.
QVariantList TFormRelPeriodoX::AplicarParametros() const
{
    QVariantList p{dtInicial->date(), dtFinal->date()};
    if (CodigoFornecedorFiltro() != 0)
        p.append(CodigoFornecedorFiltro());
    return p;
}

void TFormRelPeriodoX::CarregarConsulta(DadosRelatorio& dados)
{
    // Cleared first, so that if either query throws, the totals of the previous search do not
    // remain next to the new filters.
    FQuantidade = 0;
    FTotalValor = FTotalJuros = FTotalGeral = Dinheiro();
    const QString condicao = MontarCondicao();
    const QVariantList parametros = AplicarParametros();
    // The supplier name falls back in steps: the title's own name, then the registered one if that
    // is blank, then a fixed text. The left joins keep titles without a matching supplier or type.
    // Missing amounts count as zero, so no value and interest of 5 give a total of 5. P.ID comes
    // last in the order to settle ties.
    dados.CarregarSql(
        Conexao(),
        QStringLiteral("SELECT P.ID, P.DUPLICATA, P.CODIGO, COALESCE(NULLIF(TRIM(P.NOME), ''), F.NOME, "
                       "'Fornecedor não informado') AS FORNECEDOR, P.EMISSAO, P.VENCIMENTO, P.BAIXA, "
                       "COALESCE(P.VALOR, 0) AS VALOR, COALESCE(P.JUROS, 0) AS JUROS, COALESCE(P.VALOR, 0) + "
                       "COALESCE(P.JUROS, 0) AS TOTAL_GERAL, P.TIPO, COALESCE(T.NOME, 'Sem tipo') AS TIPO_NOME "
                       "FROM PAGARQ P LEFT JOIN FORNECEDOR F ON F.CODIGO = P.CODIGO LEFT JOIN TIPBAIXA T ON "
                       "T.CODIGO = P.TIPO")
            + condicao + QStringLiteral("ORDER BY P.VENCIMENTO, FORNECEDOR, P.DUPLICATA, P.ID"),
        parametros);
    // Uses the same condition and values as the rows, so both cover the same filters. SUM over no
    // rows is NULL, which the outer COALESCE turns into 0.
    QSqlQuery q = Executar(
        QStringLiteral("SELECT COUNT(P.ID) AS QUANTIDADE, COALESCE(SUM(P.VALOR), 0) AS TOTAL_VALOR, "
                       "COALESCE(SUM(P.JUROS), 0) AS TOTAL_JUROS, COALESCE(SUM(COALESCE(P.VALOR, 0) + "
                       "COALESCE(P.JUROS, 0)), 0) AS TOTAL_GERAL FROM PAGARQ P")
            + condicao,
        parametros);
    if (q.next()) {
        FQuantidade = q.value(0).toInt();
        FTotalValor = Dinheiro::DeVariant(q.value(1));
        FTotalJuros = Dinheiro::DeVariant(q.value(2));
        FTotalGeral = Dinheiro::DeVariant(q.value(3));
    }
    q.finish();
}

// Shows what CarregarConsulta stored, without querying again. The count goes through Dinheiro just
// to share its mask formatting, here without decimals.
void TFormRelPeriodoX::AtualizarTotais()
{
    lblQuantidade->setText(Dinheiro(FQuantidade).Formatar(u"#,##0"));
    lblValor->setText(Reais(FTotalValor));
    lblJuros->setText(Reais(FTotalJuros));
    lblTotal->setText(Reais(FTotalGeral));
}

QString TFormRelPeriodoX::TextoListaResumo() const
{
    if (Dados().Aberto() && !Dados().Vazio())
        return QStringLiteral("%1 título(s) encontrado(s).").arg(FQuantidade);
    return QStringLiteral("Nenhum título encontrado para os filtros.");
}

QString TFormRelPeriodoX::MensagemSemDados() const
{
    return QStringLiteral("Nenhum título foi encontrado para os filtros informados.");
}

// The rows and totals date from the last load, but the period, supplier and situation are read
// from the filters now, so the filters must still match the loaded data. Configurar throws if that
// data is closed.
std::unique_ptr<FormRelatorio> TFormRelPeriodoX::CriarRelatorio()
{
    const CabecalhoEmpresa cab = CabecalhoCompleto();
    const int codigo = CodigoFornecedorFiltro();
    // Code 42 is printed as "000042 - " followed by the name. The name is inserted last, so a
    // percent sign followed by a digit inside it is not taken for a placeholder.
    const QString fornecedor = codigo != 0
        ? QStringLiteral("%1 - %2").arg(codigo, 6, 10, QLatin1Char('0')).arg(FFornecedorNome)
        : QStringLiteral("Todos os fornecedores");
    auto relatorio = std::make_unique<TFormRelPPerQui>();
    relatorio->Configurar(&Dados(), cab.Empresa, cab.Endereco, cab.CidadeEstado, cab.Documento, dtInicial->date(),
                          dtFinal->date(), fornecedor, TextoSituacao(), FQuantidade, FTotalValor, FTotalJuros,
                          FTotalGeral);
    return relatorio;
}

void TFormRelPeriodoX::btnBuscarFornecedorClick()
{
    // Calling an empty std::function throws, and the public static can be cleared after the button
    // was enabled.
    if (!BuscaFornecedor)
        return;
    ProtegerAcao([this] {
        if (!BuscaFornecedor(this))
            return;
        // Cancelling the lookup returns before this point and leaves the filter untouched.
        // FiltroChange is called explicitly because choosing the code already in the field changes
        // no text and so emits no signal.
        edFornecedorCodigo->setText(CodigoSelecionado.trimmed());
        ValidarFornecedor(false);
        FiltroChange();
    });
}

// Answering true drops the key; false lets it through to the field.
bool TFormRelPeriodoX::FiltrarTecla(QWidget* alvo, QKeyEvent* tecla)
{
    if (alvo != edFornecedorCodigo)
        return false;
    // Digits, Backspace and Enter; every other character is dropped.
    const QString t = tecla->text();
    // Keys without text, such as the arrows, pass, and so do Ctrl and Alt combinations. Pasting
    // with Ctrl+V can therefore bring in letters, which CodigoFornecedorFiltro later reads as 0.
    if (t.isEmpty() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = t.at(0);
    // isDigit also accepts digits of other scripts; the limit of 128 narrows it to 0 to 9.
    if (c.isDigit() && c.unicode() < 128)
        return false;
    if (c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return false;
    // Drops printable characters such as letters and the minus sign. Control characters such as
    // Tab and Escape are not printable and pass.
    return c.isPrint();
}

// Leaving the supplier field normalises the code and refreshes the name, without a warning, since
// aviso is false. The lookup may query the database and an exception must not escape a Qt event
// handler, so it runs through ProtegerAcao. Both events still go on to the base class.
bool TFormRelPeriodoX::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edFornecedorCodigo && evento->type() == QEvent::FocusOut)
        ProtegerAcao([this] { ValidarFornecedor(false); });
    else if (objeto == lblFornecedorNome && evento->type() == QEvent::Resize)
        MostrarFornecedorNome(); // cut again with an ellipsis at the new width
    return TFormFiltroRelatorio::eventFilter(objeto, evento);
}
