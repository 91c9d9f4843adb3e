/*
 * Builds the queries, filter screen and printable report for payable titles. The TitulosPagar
 * helpers supply the SQL, parameters, grid columns and summary labels, and a Variante sets what
 * differs between screens: the date field, row order, columns and supplier lookup. The filter
 * controls give one WHERE clause and one parameter map, which feed both the row query and the
 * totals query, so grid and totals cover the same titles. The totals stay in the screen's fields,
 * shown by AtualizarTotais and passed with the open data set to the report, whose Guardar must run
 * before Modelo. The report reads its rows through that borrowed data set, so the screen's data
 * has to stay alive while the report is in use.
 */
#include "finance/relperiodox.h"
#include "registrations/buscas.h"

#include "core/banco/banco.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// An invalid date becomes a dash, so a period line without dates still reads "Período: - a -".
QString DataTexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"); }

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

} // namespace

// ---------------------------------------------------------------------------
// TitulosPagar
// ---------------------------------------------------------------------------
namespace TitulosPagar {

// One row per title. The left joins keep titles whose supplier or type has no record, and COALESCE
// gives those a text. A name stored in the title itself wins over the one in FORNECEDOR unless it
// is blank. nomeTotal becomes the alias of the sum, so it must match the field name used by the
// grid and report columns. The text ends without a space, so the condition added after it has to
// begin with one.
QString ConsultaTitulos(const QString& nomeTotal)
{
    return QStringLiteral("SELECT P.ID, P.DUPLICATA, P.CODIGO, COALESCE(NULLIF(TRIM(P.NOME), ''), F.NOME, "
                          "'Fornecedor não informado') AS FORNECEDOR, P.EMISSAO, P.VENCIMENTO, P.BAIXA, "
                          "COALESCE(P.VALOR, 0) AS VALOR, COALESCE(P.JUROS, 0) AS JUROS, COALESCE(P.VALOR, 0) + "
                          "COALESCE(P.JUROS, 0) AS %1, P.TIPO, COALESCE(T.NOME, 'Sem tipo') AS TIPO_NOME "
                          "FROM PAGARQ P LEFT JOIN FORNECEDOR F ON F.CODIGO = P.CODIGO LEFT JOIN TIPBAIXA T ON "
                          "T.CODIGO = P.TIPO")
        .arg(nomeTotal);
}

// The column order is fixed by LerTotais, which reads by position. Nulls count as zero inside the
// sum, so a title with VALOR 100 and no JUROS still adds 100 to the total. There are no joins
// here, so a condition shared with ConsultaTitulos may only name columns of P.
QString ConsultaTotais(const QString& nomeTotal)
{
    return QStringLiteral("SELECT COUNT(P.ID) AS QUANTIDADE, COALESCE(SUM(P.VALOR), 0) AS TOTAL_VALOR, "
                          "COALESCE(SUM(P.JUROS), 0) AS TOTAL_JUROS, COALESCE(SUM(COALESCE(P.VALOR, 0) + "
                          "COALESCE(P.JUROS, 0)), 0) AS %1 FROM PAGARQ P")
        .arg(nomeTotal);
}

void LerTotais(const QString& sql, const QVariantMap& parametros, int& quantidade, Dinheiro& valor, Dinheiro& juros,
               Dinheiro& total)
{
    // Cleared before the query runs, so a result without a row leaves zeros and not the totals of
    // an earlier search.
    quantidade = 0;
    valor = juros = total = Dinheiro();
    QSqlQuery q = ExecutarNomeado(Conexao(), sql, parametros);
    if (ProximaLinha(q)) {
        quantidade = q.value(0).toInt();
        valor = Dinheiro::DeVariant(q.value(1));
        juros = Dinheiro::DeVariant(q.value(2));
        total = Dinheiro::DeVariant(q.value(3));
    }
    // Releases the result set as soon as the single row has been read.
    q.finish();
}

// Loads the rows into dados, then asks the database for the totals. Both queries must get the same
// condition and parameters, or the summary would no longer describe the rows in the grid. The
// order goes only to the row query, as the totals give a single row. It is joined on without a
// separator, so the condition must end in a space.
void CarregarTitulos(DadosRelatorio& dados, const QString& nomeTotal, const QString& condicao, const QString& ordem,
                     const QVariantMap& parametros, int& quantidade, Dinheiro& valor, Dinheiro& juros,
                     Dinheiro& total)
{
    quantidade = 0;
    valor = juros = total = Dinheiro();
    dados.CarregarSql(Conexao(), ConsultaTitulos(nomeTotal) + condicao + ordem, parametros);
    LerTotais(ConsultaTotais(nomeTotal) + condicao, parametros, quantidade, valor, juros, total);
}

QVariantMap ParametrosPeriodo(const QDate& inicial, const QDate& final, const QString& nomeCodigo, int codigo)
{
    QVariantMap p{{QStringLiteral("DATA_INICIAL"), inicial}, {QStringLiteral("DATA_FINAL"), final}};
    // Code 0 means no restriction. The condition then has no placeholder for the code, so the map
    // must not carry one either; the test here and the one that builds the condition have to stay
    // the same.
    if (codigo != 0)
        p.insert(nomeCodigo, codigo);
    return p;
}

// Puts the two date edits side by side under a bold caption. The edits are created by the caller;
// only the surrounding widget and layouts are made here.
QWidget* Periodo(QWidget* pai, const QString& legenda, QDateEdit* inicial, QDateEdit* final)
{
    auto* periodo = new QWidget(pai);
    auto* lp = new QVBoxLayout(periodo);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(2);
    QLabel* rotulo = NovoRotulo(periodo, legenda, QString(), {.negrito = true});
    auto* datas = new QHBoxLayout;
    datas->addWidget(CampoComLegenda(periodo, QStringLiteral("Data inicial"), inicial));
    datas->addWidget(CampoComLegenda(periodo, QStringLiteral("Data final"), final));
    lp->addWidget(rotulo);
    lp->addLayout(datas);
    return periodo;
}

// Creates the four summary labels and hands them back through the reference parameters. They start
// at zero, so the screen reads correctly until MostrarTotais writes the first result.
void ValoresResumo(QWidget* pai, QLabel*& quantidade, QLabel*& valor, QLabel*& juros, QLabel*& total)
{
    quantidade = NovoRotulo(pai, QStringLiteral("0"), QStringLiteral("lblQuantidade"));
    valor = NovoRotulo(pai, QStringLiteral("R$ 0,00"), QStringLiteral("lblValor"));
    juros = NovoRotulo(pai, QStringLiteral("R$ 0,00"), QStringLiteral("lblJuros"));
    total = NovoRotulo(pai, QStringLiteral("R$ 0,00"), QStringLiteral("lblTotal"));
}

ColunaGrade ColunaMoeda(const char* campo, const QString& titulo, int largura)
{
    return {QString::fromLatin1(campo), titulo, largura, TipoColuna::Moeda};
}

// The seven columns shared by the title grids. The callers choose the two text widths and the
// total field, which must be the alias given to ConsultaTitulos; for the due-date grid that is
// TOTAL_GERAL.
QList<ColunaGrade> ColunasTitulo(int larguraFornecedor, int larguraTipo, const char* campoTotal)
{
    return {
        {QStringLiteral("DUPLICATA"), QStringLiteral("TÍTULO"), 92, TipoColuna::Codigo},
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 58, TipoColuna::Codigo},
        {QStringLiteral("FORNECEDOR"), QString(), larguraFornecedor},
        {QStringLiteral("TIPO_NOME"), QStringLiteral("TIPO DE BAIXA"), larguraTipo},
        ColunaMoeda("VALOR", QString(), 92),
        ColunaMoeda("JUROS", QString(), 82),
        ColunaMoeda(campoTotal, QStringLiteral("TOTAL"), 96),
    };
}

// Puts the two dates in front of the shared columns: the due date, then the write-off date, which
// is null in an open title.
QList<ColunaGrade> ColunasPorVencimento()
{
    QList<ColunaGrade> colunas{
        {QStringLiteral("VENCIMENTO"), QString(), 78, TipoColuna::Data},
        {QStringLiteral("BAIXA"), QString(), 78, TipoColuna::Data},
    };
    return colunas + ColunasTitulo(190, 110, "TOTAL_GERAL");
}

// Fills in the options that differ per screen and sets the grid name, the note and the button text
// to the same values for every caller.
TFormFiltroRelatorio::Opcoes Opcoes(const char* nome, const QString& titulo, const QString& subtitulo,
                                    const QString& tituloLista, const QSize& tamanho)
{
    TFormFiltroRelatorio::Opcoes o;
    o.nome = QString::fromLatin1(nome);
    o.titulo = titulo;
    o.subtitulo = subtitulo;
    o.nomeGrade = QStringLiteral("gridTitulos");
    o.tituloLista = tituloLista;
    o.notaAcoes = QStringLiteral("Confira os dados na grade antes de visualizar ou imprimir o relatório.");
    o.textoVisualizar = QStringLiteral("Imprimir");
    o.tamanho = tamanho;
    return o;
}

void MostrarTotais(QLabel* lblQuantidade, QLabel* lblValor, QLabel* lblJuros, QLabel* lblTotal, int quantidade,
                   const Dinheiro& valor, const Dinheiro& juros, const Dinheiro& total)
{
    // The count passes through Dinheiro only to use its number pattern, here without decimal
    // places or the currency sign.
    lblQuantidade->setText(Dinheiro(quantidade).Formatar(u"#,##0"));
    lblValor->setText(Reais(valor));
    lblJuros->setText(Reais(juros));
    lblTotal->setText(Reais(total));
}

} // namespace TitulosPagar

// ---------------------------------------------------------------------------
// Report forms
// ---------------------------------------------------------------------------
RelatorioTitulosPagar::RelatorioTitulosPagar(const QString& nome, Tipo tipo) : FormRelatorio(nome), FTipo(tipo) {}

// Checks the data set first and stores afterwards, so a call that throws leaves the values of an
// earlier call untouched. Only the pointer is kept: the caller still owns the data set and must
// keep it open while the report uses it. For the write-off report, ATotalGeral carries the total
// paid.
void RelatorioTitulosPagar::Guardar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                                    const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                                    const QDate& ADataFinal, const QString& AFiltro, int AQuantidade,
                                    const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros,
                                    const Dinheiro& ATotalGeral)
{
    const bool baixados = FTipo == Tipo::Baixa;
    if (!ATitulos)
        throw ErroSistema(baixados ? QStringLiteral("A consulta de títulos baixados não foi informada.")
                                   : QStringLiteral("A consulta de títulos não foi informada."));
    if (!ATitulos->Aberto())
        throw ErroSistema(baixados ? QStringLiteral("A consulta de títulos baixados não está aberta.")
                                   : QStringLiteral("A consulta de títulos não está aberta."));
    FTitulos = ATitulos;
    FEmpresa.Empresa = AEmpresa.trimmed().isEmpty() ? QStringLiteral("Empresa não informada") : AEmpresa;
    FEmpresa.Endereco = AEndereco;
    FEmpresa.CidadeEstado = ACidadeEstado;
    FEmpresa.Documento = ADocumento;
    // The prefix names the date that the period filters. The supplier report shares "Vencimentos:
    // " with the due-date report, since its titles are also chosen by due date.
    const QString prefixo = FTipo == Tipo::Emissao ? QStringLiteral("Emissões: ")
        : baixados                                 ? QStringLiteral("Período: ")
                                                   : QStringLiteral("Vencimentos: ");
    FPeriodo = prefixo + DataTexto(ADataInicial) + QStringLiteral(" a ") + DataTexto(ADataFinal);
    FFiltro = AFiltro;
    FQuantidade = AQuantidade;
    FTotalValor = ATotalValor;
    FTotalJuros = ATotalJuros;
    FTotalGeral = ATotalGeral;
}

// Turns the values stored by Guardar into the report layout. The four types share one set of
// columns, one group and one summary, and differ in titles, date columns, group field and the name
// of the total. The group texts run later than this method, so they capture the data set pointer
// by value and not a local by reference.
ModeloRelatorio RelatorioTitulosPagar::Modelo() const
{
    const bool baixados = FTipo == Tipo::Baixa;
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    switch (FTipo) {
    case Tipo::Vencimento:
        m.titulo = TFormRelPPerQui::TituloRelatorio();
        m.rodape = QStringLiteral("Contas a pagar por período  |  Lumiva Quirvel");
        break;
    case Tipo::Emissao:
        m.titulo = QStringLiteral("CONTAS A PAGAR  |  TÍTULOS EMITIDOS");
        m.rodape = QStringLiteral("Títulos emitidos por período  |  Lumiva Quirvel");
        break;
    case Tipo::Fornecedor:
        m.titulo = QStringLiteral("CONTAS A PAGAR  |  TÍTULOS POR FORNECEDOR");
        m.rodape = QStringLiteral("Contas a pagar por período  |  Lumiva Quirvel");
        break;
    case Tipo::Baixa:
        m.titulo = QStringLiteral("CONTAS A PAGAR  |  TÍTULOS BAIXADOS");
        m.rodape = QStringLiteral("Relatório gerencial de contas a pagar  |  Lumiva Quirvel");
        break;
    }
    // The two lists go together by position: the period text with its label name first, then the
    // filter text with its own.
    m.filtros = {FPeriodo, FFiltro};
    m.nomesFiltros = {QStringLiteral("lblPeriodoRelatorio"), QStringLiteral("lblFiltroRelatorio")};

    const DadosRelatorio* dados = FTitulos;
    const auto data = [dados](const char* nome, const QString& titulo, double x, const char* campo) {
        return ColunaData(dados, nome, titulo, x, 78, campo);
    };
    // The amounts add up in the group footers.
    const auto valor = [dados](const char* nome, const QString& titulo, double x, double largura, const char* campo,
                               const char* subtotal) { return ColunaSubtotal(dados, nome, titulo, x, largura, campo, subtotal); };

    // The emission report already shows the emission date in its group heading, so this column
    // gives the due date there and the emission date in the other types.
    ColunaRelatorio primeiraData = FTipo == Tipo::Emissao ? data("lblVencimentoItem", QStringLiteral("VENCIMENTO"), 421, "VENCIMENTO")
                                                          : data("lblEmissao", QStringLiteral("EMISSÃO"), 421, "EMISSAO");
    // Same idea for the second date: the write-off report groups by BAIXA, so the due date takes
    // that place.
    ColunaRelatorio segundaData = baixados ? data("lblVencimento", QStringLiteral("VENCIMENTO"), 499, "VENCIMENTO")
                                           : data("lblBaixaItem", QStringLiteral("BAIXA"), 499, "BAIXA");
    // The field depends on the alias in the loaded query: the write-off report needs TOTAL_PAGO,
    // the other three TOTAL_GERAL. The object name stays lblTotalItem in both cases, so the
    // summary can refer to it without regard to the type.
    ColunaRelatorio total = baixados
        ? valor("lblTotalItem", QStringLiteral("TOTAL PAGO"), 917, 108, "TOTAL_PAGO", "lblSubtotalPago")
        : valor("lblTotalItem", QStringLiteral("TOTAL GERAL"), 917, 108, "TOTAL_GERAL", "lblSubtotalTotal");
    total.destaque = true;
    // Each column starts where the one before it ends: 8 + 85 = 93, 93 + 58 = 151, 151 + 270 =
    // 421, and so on up to 917 + 108 = 1025. Changing a width means moving every column to its
    // right, including the x values of the date and total columns set above.
    m.colunas = {
        ColunaCampo("qrdTitulo", QStringLiteral("TÍTULO"), 8, 85, "DUPLICATA"),
        ColunaCampo("qrdCodigo", QStringLiteral("CÓD."), 93, 58, "CODIGO", TipoValor::Inteiro),
        ColunaLivre("qrdFornecedor", QStringLiteral("FORNECEDOR"), 151, 270, "FORNECEDOR"),
        primeiraData,
        segundaData,
        ColunaLivre("qrdTipo", QStringLiteral("TIPO DE BAIXA"), 577, 160, "TIPO_NOME"),
        valor("lblValorItem", QStringLiteral("VALOR"), 737, 95, "VALOR", "lblSubtotalValor"),
        valor("lblJurosItem", QStringLiteral("JUROS"), 832, 85, "JUROS", "lblSubtotalJuros"),
        total,
    };

    GrupoRelatorio g;
    switch (FTipo) {
    case Tipo::Vencimento:
        g.campo = QStringLiteral("VENCIMENTO");
        g.rotulo = QStringLiteral("VENCIMENTO EM");
        g.nomeValor = QStringLiteral("lblVencimentoGrupo");
        g.texto = [dados](const LinhaRelatorio& l) { return TextoCampoData(dados, l.linha, QStringLiteral("VENCIMENTO")); };
        g.rotuloRodape = QStringLiteral("Subtotal do vencimento");
        break;
    case Tipo::Emissao:
        g.campo = QStringLiteral("EMISSAO");
        g.rotulo = QStringLiteral("EMISSÃO EM");
        g.nomeValor = QStringLiteral("lblEmissaoGrupo");
        g.texto = [dados](const LinhaRelatorio& l) { return TextoCampoData(dados, l.linha, QStringLiteral("EMISSAO")); };
        g.rotuloRodape = QStringLiteral("Subtotal da emissão");
        break;
    case Tipo::Fornecedor:
        g.campo = QStringLiteral("CODIGO");
        g.rotulo = QStringLiteral("FORNECEDOR");
        g.nomeValor = QStringLiteral("lblFornecedorGrupo");
        // The supplier text of the group's first row.
        g.texto = [](const LinhaRelatorio& l) {
            const QVariant codigo = l.Valor(QStringLiteral("CODIGO"));
            // A title without a supplier code is shown as code 0.
            const int n = codigo.isNull() ? 0 : codigo.toInt();
            // The code is padded to six digits, so 42 gives "000042 - " and the name. The number
            // is inserted first and the name last, so a percent sign in a name is not taken for a
            // place marker.
            return QStringLiteral("%1 - %2").arg(n, 6, 10, QLatin1Char('0')).arg(l.Texto(QStringLiteral("FORNECEDOR")));
        };
        g.rotuloRodape = QStringLiteral("Subtotal do fornecedor");
        break;
    case Tipo::Baixa:
        g.campo = QStringLiteral("BAIXA");
        g.rotulo = QStringLiteral("BAIXA EM");
        g.nomeValor = QStringLiteral("lblBaixa");
        g.texto = [dados](const LinhaRelatorio& l) { return TextoCampoData(dados, l.linha, QStringLiteral("BAIXA")); };
        g.rotuloRodape = QStringLiteral("Subtotal do dia");
        break;
    }
    m.grupos = {g};

    m.resumo.mostrar = true;
    m.resumo.titulo = baixados ? QStringLiteral("RESUMO DOS PAGAMENTOS") : QStringLiteral("RESUMO DOS TÍTULOS");
    m.resumo.nomeQuantidade = QStringLiteral("lblQuantidadeGeral");
    // The count comes from the totals query by way of Guardar; the rows are not counted again
    // here.
    m.resumo.quantidade = QStringLiteral("%1 título(s) apresentado(s)").arg(FQuantidade);
    // The third argument names the report column that holds the same amount, so it has to match an
    // object name used in m.colunas.
    const auto item = [](const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& v) {
        return ItemResumoColuna(rotulo, nome, coluna, v);
    };
    ItemResumo geral = baixados ? item(QStringLiteral("TOTAL PAGO"), "lblResumoPago", "lblTotalItem", FTotalGeral)
                                : item(QStringLiteral("TOTAL GERAL"), "lblResumoTotal", "lblTotalItem", FTotalGeral);
    geral.grande = true;
    m.resumo.itens = {
        item(QStringLiteral("VALOR DOS TÍTULOS"), "lblResumoValor", "lblValorItem", FTotalValor),
        item(baixados ? QStringLiteral("JUROS PAGOS") : QStringLiteral("JUROS"), "lblResumoJuros", "lblJurosItem",
             FTotalJuros),
        geral,
    };
    return m;
}

void RelatorioTitulosFornecedor::Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa,
                                            const QString& AEndereco, const QString& ACidadeEstado,
                                            const QString& ADocumento, const QDate& ADataInicial,
                                            const QDate& ADataFinal, const QString& AFornecedor,
                                            const QString& ASituacao, int AQuantidade, const Dinheiro& ATotalValor,
                                            const Dinheiro& ATotalJuros, const Dinheiro& ATotalGeral)
{
    Guardar(ATitulos, AEmpresa, AEndereco, ACidadeEstado, ADocumento, ADataInicial, ADataFinal,
            QStringLiteral("Situação: ") + ASituacao + QStringLiteral("  |  Fornecedor: ") + AFornecedor, AQuantidade,
            ATotalValor, ATotalJuros, ATotalGeral);
}

TFormRelPPerQui::TFormRelPPerQui() : RelatorioTitulosFornecedor(QStringLiteral("TFormRelPPerQui"), Tipo::Vencimento) {}

// ---------------------------------------------------------------------------
// TFormFiltroTitulosPagar
// ---------------------------------------------------------------------------
TFormFiltroTitulosPagar::TFormFiltroTitulosPagar(const Variante& variante, QWidget* parent)
    : TFormFiltroRelatorio(variante.opcoes, parent), FVariante(variante)
{
    using namespace TitulosPagar;
    CriarPeriodo(pnlFiltros, dtInicial, dtFinal);
    cbSituacao = new QComboBox(pnlFiltros);
    cbSituacao->setObjectName(QStringLiteral("cbSituacao"));
    // The order of the entries is a contract: MontarCondicao and TextoSituacao switch on the index
    // (0 open, 1 paid, otherwise all), and situacaoInicial is an index into this list.
    cbSituacao->addItems({QStringLiteral("Em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")});
    edFornecedorCodigo = NovaEdicao(pnlFiltros, QStringLiteral("edFornecedorCodigo"));
    CampoNumerico(edFornecedorCodigo);
    edFornecedorCodigo->setMaximumWidth(80);
    btnBuscarFornecedor = NovoBotao(pnlFiltros, QStringLiteral("Buscar"), QStringLiteral("btnBuscarFornecedor"));
    btnBuscarFornecedor->setEnabled(static_cast<bool>(variante.buscaFornecedor));
    lblFornecedorNome = NovoRotulo(pnlFiltros, QString(), QStringLiteral("lblFornecedorNome"));
    lblFornecedorNome->setMinimumWidth(120);
    // The label takes whatever width is left, whatever the length of its text. A long supplier
    // name therefore cannot stretch the filter row; MostrarFornecedorNome cuts it to fit instead.
    lblFornecedorNome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* fornecedor = new QWidget(pnlFiltros);
    auto* lf = new QHBoxLayout(fornecedor);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(edFornecedorCodigo);
    lf->addWidget(btnBuscarFornecedor);
    lf->addWidget(lblFornecedorNome, 1);

    LayoutFiltros()->addWidget(Periodo(pnlFiltros, variante.legendaPeriodo, dtInicial, dtFinal));
    LayoutFiltros()->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Situação do título"), cbSituacao), 0, Qt::AlignBottom);
    LayoutFiltros()->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Fornecedor"), fornecedor), 1, Qt::AlignBottom);

    ValoresResumo(this, lblQuantidade, lblValor, lblJuros, lblTotal);
    AdicionarResumo(QStringLiteral("TÍTULOS ENCONTRADOS"), lblQuantidade);
    AdicionarResumo(QStringLiteral("VALOR DOS TÍTULOS"), lblValor);
    AdicionarResumo(QStringLiteral("JUROS"), lblJuros);
    AdicionarResumo(QStringLiteral("TOTAL GERAL"), lblTotal);
    DefinirColunasGrade(variante.colunas);

    // Every supplier (the period is the current month up to today).
    edFornecedorCodigo->setText(QStringLiteral("0"));
    cbSituacao->setCurrentIndex(variante.situacaoInicial);

    LigarFiltro(dtInicial);
    LigarFiltro(dtFinal);
    LigarFiltro(cbSituacao);
    LigarFiltro(edFornecedorCodigo);
    connect(btnBuscarFornecedor, &QPushButton::clicked, this, [this] { btnBuscarFornecedorClick(); });

    ValidarFornecedor(false);
    // The first search runs while the object is still being built, so virtual calls made from it
    // stop at this class and an override in a derived screen takes no part. What differs per
    // screen must therefore come in through the Variante, which is already stored by now.
    AtualizarConsulta();
}

QWidget* TFormFiltroTitulosPagar::PrimeiroFiltro() const { return dtInicial; }

// Gives 0, meaning all suppliers, for text that is blank, not a number, negative or too large for
// an int. Spaces and leading zeros do no harm: " 0042 " gives 42.
int TFormFiltroTitulosPagar::CodigoFornecedorFiltro() const
{
    bool ok = false;
    const int codigo = edFornecedorCodigo->text().trimmed().toInt(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

void TFormFiltroTitulosPagar::MostrarFornecedorNome()
{
    lblFornecedorNome->setToolTip(FFornecedorNome);
    // The label can be very narrow before the layout has given it a size; the floor of 60 pixels
    // keeps some of the name visible. The full name stays in FFornecedorNome and in the tooltip.
    const int largura = std::max(60, lblFornecedorNome->width());
    lblFornecedorNome->setText(lblFornecedorNome->fontMetrics().elidedText(FFornecedorNome, Qt::ElideRight, largura));
}

// Rewrites the code in its plain form, looks up the supplier and shows the name. The result is
// false only when a code other than 0 has no supplier. With aviso false, a missing supplier shows
// just in the label, which suits start-up, leaving the field and the lookup button; ValidarFiltros
// passes true to get the message as well.
bool TFormFiltroTitulosPagar::ValidarFornecedor(bool aviso)
{
    const int codigo = CodigoFornecedorFiltro();
    const QString texto = QString::number(codigo);
    // "007" becomes "7" and unusable text becomes "0". Text already in this form is not set again,
    // so leaving the field without an edit does not disturb the loaded result.
    if (edFornecedorCodigo->text() != texto)
        edFornecedorCodigo->setText(texto); // the change makes the result stale
    if (codigo == 0) {
        FFornecedorNome = QStringLiteral("Todos os fornecedores");
        MostrarFornecedorNome();
        return true;
    }
    QSqlQuery q = ExecutarNomeado(Conexao(),
                                  QStringLiteral("SELECT FIRST 1 F.CODIGO, F.NOME FROM FORNECEDOR F WHERE F.CODIGO = :CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    const bool achou = ProximaLinha(q);
    FFornecedorNome = achou ? q.value(1).toString().trimmed() : QStringLiteral("Fornecedor não encontrado");
    q.finish();
    MostrarFornecedorNome();
    if (!achou && aviso) {
        Dialogos::Aviso(QStringLiteral("O fornecedor informado não foi encontrado."));
        // Returns to the field with its text selected, so the next digit typed replaces the wrong
        // code.
        edFornecedorCodigo->setFocus();
        edFornecedorCodigo->selectAll();
    }
    return achou;
}

// Follows the entry order of cbSituacao. An index of -1, with nothing chosen, reads as all titles,
// just as MontarCondicao then adds no restriction.
QString TFormFiltroTitulosPagar::TextoSituacao() const
{
    switch (cbSituacao->currentIndex()) {
    case 0: return QStringLiteral("Títulos em aberto");
    case 1: return QStringLiteral("Títulos baixados");
    default: return QStringLiteral("Todos os títulos");
    }
}

// The name is the one found by the last ValidarFornecedor, so that call must have run since the
// code changed. Code 42 gives "000042 - " and the name.
QString TFormFiltroTitulosPagar::TextoFornecedor() const
{
    const int codigo = CodigoFornecedorFiltro();
    return codigo != 0 ? QStringLiteral("%1 - %2").arg(codigo, 6, 10, QLatin1Char('0')).arg(FFornecedorNome)
                       : QStringLiteral("Todos os fornecedores");
}

// The period is checked first; if it fails, the supplier is neither looked up nor warned about, so
// the user gets no second message.
bool TFormFiltroTitulosPagar::ValidarFiltros() { return PeriodoValido(dtInicial, dtFinal) && ValidarFornecedor(true); }

// Builds the condition for both queries. Both days of the period are included, and a title whose
// date field is null never matches. The leading space separates it from the SELECT and the
// trailing one from the ORDER BY. With a supplier and "Em aberto" chosen, the period is followed
// by "AND P.CODIGO = :CODIGO_FORNECEDOR AND P.BAIXA IS NULL ".
QString TFormFiltroTitulosPagar::MontarCondicao() const
{
    QString c = QStringLiteral(" WHERE ") + FVariante.campoData + QStringLiteral(" BETWEEN :DATA_INICIAL AND :DATA_FINAL ");
    if (CodigoFornecedorFiltro() != 0)
        c += QStringLiteral("AND P.CODIGO = :CODIGO_FORNECEDOR ");
    switch (cbSituacao->currentIndex()) {
    case 0: c += QStringLiteral("AND P.BAIXA IS NULL "); break;
    case 1: c += QStringLiteral("AND P.BAIXA IS NOT NULL "); break;
    default: break;
    }
    return c;
}

// The names must match the placeholders in MontarCondicao. The supplier parameter is present only
// for a code other than 0, exactly when the condition uses it.
QVariantMap TFormFiltroTitulosPagar::AplicarParametros() const
{
    return TitulosPagar::ParametrosPeriodo(dtInicial->date(), dtFinal->date(), QStringLiteral("CODIGO_FORNECEDOR"),
                                           CodigoFornecedorFiltro());
}

// Fills the rows and the four total fields in one step, so the screen summary and the report later
// draw on the same search.
void TFormFiltroTitulosPagar::CarregarConsulta(DadosRelatorio& dados)
{
    TitulosPagar::CarregarTitulos(dados, QStringLiteral("TOTAL_GERAL"), MontarCondicao(), FVariante.ordem,
                                  AplicarParametros(), FQuantidade, FTotalValor, FTotalJuros, FTotalGeral);
}

void TFormFiltroTitulosPagar::AtualizarTotais()
{
    TitulosPagar::MostrarTotais(lblQuantidade, lblValor, lblJuros, lblTotal, FQuantidade, FTotalValor, FTotalJuros,
                                FTotalGeral);
}

QString TFormFiltroTitulosPagar::TextoListaResumo() const
{
    // The data set is tested for being open before it is asked whether it is empty.
    if (Dados().Aberto() && !Dados().Vazio())
        return QStringLiteral("%1 título(s) encontrado(s).").arg(FQuantidade);
    return QStringLiteral("Nenhum título encontrado para os filtros.");
}

QString TFormFiltroTitulosPagar::MensagemSemDados() const
{
    return QStringLiteral("Nenhum título foi encontrado para os filtros informados.");
}

// Hands the report the address of this screen's data set, not a copy, so the screen must outlive
// the report's use of it. The dates and filter texts are read from the controls at this moment,
// while rows and totals come from the last search; they agree as long as no filter has changed
// since.
void TFormFiltroTitulosPagar::Configurar(RelatorioTitulosFornecedor& relatorio) const
{
    const CabecalhoEmpresa cab = CabecalhoCompleto();
    relatorio.Configurar(&Dados(), cab.Empresa, cab.Endereco, cab.CidadeEstado, cab.Documento, dtInicial->date(),
                         dtFinal->date(), TextoFornecedor(), TextoSituacao(), FQuantidade, FTotalValor, FTotalJuros,
                         FTotalGeral);
}

void TFormFiltroTitulosPagar::btnBuscarFornecedorClick()
{
    if (!FVariante.buscaFornecedor)
        return;
    ProtegerAcao([this] {
        // A false result means nothing was chosen, and the current code and result stay as they
        // are.
        if (!FVariante.buscaFornecedor(this))
            return;
        edFornecedorCodigo->setText(CodigoSelecionado.trimmed());
        ValidarFornecedor(false);
        // Called directly, so it also runs when the same supplier was chosen again and the text
        // did not change.
        FiltroChange();
    });
}

// Returns true to drop the key. Only the supplier code field is filtered.
bool TFormFiltroTitulosPagar::FiltrarTecla(QWidget* alvo, QKeyEvent* tecla)
{
    if (alvo != edFornecedorCodigo)
        return false;
    // Digits, Backspace and Enter; every other character is dropped.
    const QString t = tecla->text();
    // Keys without text, such as the arrows, and shortcuts with Ctrl or Alt pass through. Pasted
    // text is therefore not checked here; CodigoFornecedorFiltro reads anything unusable as 0.
    if (t.isEmpty() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = t.at(0);
    // isDigit also accepts the digits of other scripts; the limit of 128 leaves just 0 to 9.
    if (c.isDigit() && c.unicode() < 128)
        return false;
    if (c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return false;
    // Control characters such as Tab and Escape are not printable and still pass, so moving
    // between fields keeps working.
    return c.isPrint();
}

bool TFormFiltroTitulosPagar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving the field tidies the code and refreshes the name without a message box, which would
    // otherwise interrupt the move to the next control. The event still goes on to the base class.
    if (objeto == edFornecedorCodigo && evento->type() == QEvent::FocusOut)
        ProtegerAcao([this] { ValidarFornecedor(false); });
    else if (FVariante.recortarNome && objeto == lblFornecedorNome && evento->type() == QEvent::Resize)
        MostrarFornecedorNome(); // cut again with an ellipsis at the new width
    return TFormFiltroRelatorio::eventFilter(objeto, evento);
}


// ---------------------------------------------------------------------------
// TFormRelPeriodoX
// ---------------------------------------------------------------------------
std::function<bool(QWidget*)> TFormRelPeriodoX::BuscaFornecedor = [](QWidget* pai) { return BuscarFornecedor(pai); };

namespace {

// The settings that turn the shared filter screen into the due-date one.
TFormFiltroTitulosPagar::Variante VariantePeriodo()
{
    TFormFiltroTitulosPagar::Variante v;
    v.opcoes = TitulosPagar::Opcoes("TFormRelPeriodoX", QStringLiteral("Títulos por período"),
                                    QStringLiteral("Consulte vencimentos por fornecedor e situação do título"),
                                    QStringLiteral("Títulos encontrados"), QSize(908, 636));
    v.legendaPeriodo = QStringLiteral("PERÍODO DO VENCIMENTO");
    // The P prefix is the alias of PAGARQ in both queries, so the field works in the totals query
    // too.
    v.campoData = QStringLiteral("P.VENCIMENTO");
    // The due date comes first because the report groups by it. FORNECEDOR is the name worked out
    // in ConsultaTitulos, and P.ID settles ties so that equal titles keep a fixed order.
    v.ordem = QStringLiteral("ORDER BY P.VENCIMENTO, FORNECEDOR, P.DUPLICATA, P.ID");
    v.situacaoInicial = 0; // "Em aberto"
    v.colunas = TitulosPagar::ColunasPorVencimento();
    // Enabled by the lookup set when the screen is created; read again at each use.
    if (TFormRelPeriodoX::BuscaFornecedor)
        v.buscaFornecedor = [](QWidget* pai) {
            // If the lookup has been cleared since the screen was created, the result is false,
            // which the button handler treats as nothing chosen.
            return TFormRelPeriodoX::BuscaFornecedor && TFormRelPeriodoX::BuscaFornecedor(pai);
        };
    // Lets the event filter cut the supplier name again whenever its label is resized.
    v.recortarNome = true;
    return v;
}

} // namespace

TFormRelPeriodoX::TFormRelPeriodoX(QWidget* parent) : TFormFiltroTitulosPagar(VariantePeriodo(), parent) {}

std::unique_ptr<FormRelatorio> TFormRelPeriodoX::CriarRelatorio() { return RelatorioConfigurado<TFormRelPPerQui>(); }
