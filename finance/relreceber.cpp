/*
 * Builds three accounts receivable reports with their filter screens: titles by period, balances
 * of the customers in debt, and the statement of one customer. A screen's CarregarConsulta loads
 * the rows and adds up count and sums, AtualizarTotais shows them, and CriarRelatorio hands the
 * same rows and totals to a report form, whose Modelo describes the printed page. The report forms
 * keep a pointer to the screen's rows, so the screen must outlive them, and Configurar has to run
 * before Modelo. The first two screens query as soon as they are built; the statement waits for a
 * customer.
 */
#include "finance/relreceber.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "finance/formcaddup.h"
#include "finance/receber.h"
#include "finance/relperiodox.h"
#include "registrations/buscas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using TitulosPagar::ColunaMoeda;

namespace {

// An invalid date, such as a default QDate, prints as "-" instead of an empty text, so the period
// line keeps its shape.
QString DataTexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"); }

QString Reais(const Dinheiro& valor) { return QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00"); }

QString Contagem(int n) { return Dinheiro(n).Formatar(u"#,##0"); }

// The four header texts; a blank name is "Empresa nao informada".
CabecalhoEmpresa Cabecalho(const QString& empresa, const QString& endereco, const QString& cidadeEstado,
                           const QString& documento)
{
    return {empresa.trimmed().isEmpty() ? QStringLiteral("Empresa nao informada") : empresa, endereco, cidadeEstado,
            documento};
}

// Shared entry check of the report forms. The null test has to come first because the second one
// dereferences the pointer; nome is the plural noun put into the message, such as "titulos" or
// "clientes".
void ExigirAberto(const DadosRelatorio* dados, const QString& nome)
{
    if (!dados)
        throw ErroSistema(QStringLiteral("A consulta de %1 nao foi informada.").arg(nome));
    if (!dados->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de %1 nao esta aberta.").arg(nome));
}

// The summary panel's value labels, zeroed.
QLabel* Valor(QWidget* pai, const char* nome, const QString& texto = QStringLiteral("R$ 0,00"))
{
    return NovoRotulo(pai, texto, QString::fromLatin1(nome));
}

// Options common to the three screens. The result is a plain value, so a caller can still change a
// copy before passing it to the base class, as OpcoesBaixa and OpcoesExtrato do with the refresh
// button's text.
TFormFiltroRelatorio::Opcoes OpcoesReceber(const char* nome, const QString& titulo, const QString& subtitulo,
                                           const char* grade, const QString& tituloLista, const QSize& tamanho)
{
    TFormFiltroRelatorio::Opcoes o;
    o.nome = QString::fromLatin1(nome);
    o.titulo = titulo;
    o.subtitulo = subtitulo;
    o.nomeGrade = QString::fromLatin1(grade);
    o.tituloLista = tituloLista;
    o.notaAcoes = QStringLiteral("Confira os dados na grade antes de visualizar ou imprimir o relatorio.");
    o.textoVisualizar = QStringLiteral("Visualizar relatorio");
    o.semConexao = QStringLiteral("A conexao principal do sistema nao esta disponivel.");
    o.tamanho = tamanho;
    return o;
}

// Digits, Backspace and Enter; every other printable character is dropped.
bool SoDigitos(QKeyEvent* tecla)
{
    // True means the key must be swallowed. Keys without text (arrows, function keys) and
    // combinations with Ctrl or Alt pass untouched, so shortcuts keep working while the field has
    // the focus.
    const QString t = tecla->text();
    if (t.isEmpty() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = t.at(0);
    // QChar::isDigit also accepts the digits of other scripts, so the test below 128 narrows it to
    // 0 to 9. Enter has to pass because the seller field runs its query from returnPressed.
    if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        return false;
    // What remains is dropped only when printable, such as a letter, a minus sign or a space;
    // control characters such as Esc or Delete go on to their normal handling.
    return c.isPrint();
}

} // namespace

// ---------------------------------------------------------------------------
// TFormRelPagQui
// ---------------------------------------------------------------------------
TFormRelPagQui::TFormRelPagQui() : FormRelatorio(QStringLiteral("TFormRelPagQui")) {}

// Stores everything Modelo prints. The rows are not copied: ATitulos must stay alive and loaded
// until the report has been generated. The totals are taken as given and not checked against the
// rows.
void TFormRelPagQui::Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                                const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                                const QDate& ADataFinal, const QString& ABaseData, const QString& ACampoAgrupamento,
                                const QString& AVendedor, const QString& ASituacao, const QString& AForma,
                                int AQuantidade, const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros,
                                const Dinheiro& ATotalGeral)
{
    // Checked before any assignment, so a call that throws leaves the values of an earlier
    // Configurar untouched.
    ExigirAberto(ATitulos, QStringLiteral("titulos"));
    FTitulos = ATitulos;
    FEmpresa = Cabecalho(AEmpresa, AEndereco, ACidadeEstado, ADocumento);
    FBaseData = ABaseData;
    // The column whose value separates the groups. It has to be the one the rows are sorted by,
    // otherwise the titles of one date would not lie together; TFormRelPag gets both from
    // CampoData.
    FCampoAgrupamento = ACampoAgrupamento;
    // The three-argument arg fills all markers in one pass, so a percent sign inside one of the
    // texts is not taken for another marker.
    FPeriodo = QStringLiteral("%1: %2 a %3").arg(ABaseData, DataTexto(ADataInicial), DataTexto(ADataFinal));
    FFiltro = QStringList{ASituacao, AVendedor, AForma}.join(QStringLiteral("  |  "));
    FQuantidade = AQuantidade;
    FTotalValor = ATotalValor;
    FTotalJuros = ATotalJuros;
    FTotalGeral = ATotalGeral;
}

ModeloRelatorio TFormRelPagQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("CONTAS A RECEBER  |  TÍTULOS EMITIDOS");
    m.filtros = {FPeriodo, FFiltro};
    m.nomesFiltros = {QStringLiteral("lblPeriodoRelatorio"), QStringLiteral("lblFiltroRelatorio")};
    m.rodape = QStringLiteral("Contas a receber por período  |  Lumiva Quirvel");

    const DadosRelatorio* dados = FTitulos;
    // Built apart from the list because destaque has to be set on the finished column. The two
    // numbers are left edge and width, and each column starts where the one before ends: 8 + 85 =
    // 93, 93 + 58 = 151, and so on up to 917 + 108 = 1025. Widening one column means moving all
    // those to its right.
    ColunaRelatorio total = ColunaSubtotal(dados, "lblTotalItem", QStringLiteral("TOTAL GERAL"), 917, 108, "TOTAL_GERAL", "lblSubtotalTotal");
    total.destaque = true;
    m.colunas = {
        ColunaCampo("qrdTitulo", QStringLiteral("TÍTULO"), 8, 85, "DUPLICATA"),
        ColunaCampo("qrdCodigo", QStringLiteral("CÓD."), 93, 58, "CODIGO", TipoValor::Inteiro),
        ColunaLivre("qrdCliente", QStringLiteral("CLIENTE"), 151, 270, "CLIENTE"),
        ColunaData(dados, "qrdVencimento", QStringLiteral("VENCIMENTO"), 421, 78, "VENCIMENTO"),
        ColunaData(dados, "qrdBaixa", QStringLiteral("BAIXA"), 499, 78, "BAIXA"),
        ColunaLivre("qrdTipo", QStringLiteral("TIPO DE BAIXA"), 577, 160, "TIPO_NOME"),
        ColunaSubtotal(dados, "lblValorItem", QStringLiteral("VALOR"), 737, 95, "VALOR", "lblSubtotalValor"),
        ColunaSubtotal(dados, "lblJurosItem", QStringLiteral("JUROS"), 832, 85, "JUROS", "lblSubtotalJuros"),
        total,
    };
    // One group level, by issue or due date. The heading comes from the label the user chose, so
    // "Vencimento" gives "VENCIMENTO EM" above the group and "Subtotal de vencimento" below it.
    GrupoRelatorio g;
    g.campo = FCampoAgrupamento;
    g.rotulo = FBaseData.toUpper() + QStringLiteral(" EM");
    g.nomeValor = QStringLiteral("lblDataGrupo");
    const QString campo = FCampoAgrupamento;
    // Captures the pointer and a copy of the field name, not this, so the function does not depend
    // on the form's members. It still reads the rows, which must be alive when it runs.
    g.texto = [dados, campo](const LinhaRelatorio& l) { return TextoCampoData(dados, l.linha, campo); };
    g.rotuloRodape = QStringLiteral("Subtotal de ") + FBaseData.toLower();
    m.grupos = {g};

    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("RESUMO DOS TÍTULOS");
    m.resumo.nomeQuantidade = QStringLiteral("lblQuantidadeGeral");
    m.resumo.quantidade = QStringLiteral("%1 titulo(s) apresentado(s)").arg(FQuantidade);
    // The third argument repeats the name of a column declared above, so renaming a column means
    // renaming it here too. The amounts are the ones the filter screen added up, not sums made
    // here.
    m.resumo.itens = {
        ItemResumoColuna(QStringLiteral("VALOR DOS TÍTULOS"), "lblResumoValor", "lblValorItem", FTotalValor),
        ItemResumoColuna(QStringLiteral("JUROS"), "lblResumoJuros", "lblJurosItem", FTotalJuros),
        ItemResumoColuna(QStringLiteral("TOTAL GERAL"), "lblResumoTotal", "lblTotalItem", FTotalGeral, true),
    };
    return m;
}

// ---------------------------------------------------------------------------
// RelatorioConta
// ---------------------------------------------------------------------------
void RelatorioConta::Guardar(const QString& consulta, const DadosRelatorio* ADados, const QString& AEmpresa,
                             const QString& AEndereco, const QString& ACidadeEstado, const QString& ADocumento,
                             int AQuantidade, const Dinheiro& ADebitos, const Dinheiro& ACreditos, const Dinheiro& ASaldo)
{
    // Throws before anything is stored, with consulta naming the missing or closed rows in the
    // message. The pointer kept afterwards is not owned, so the caller has to keep the rows alive.
    ExigirAberto(ADados, consulta);
    FDados = ADados;
    FEmpresa = Cabecalho(AEmpresa, AEndereco, ACidadeEstado, ADocumento);
    FQuantidade = AQuantidade;
    FTotalDebitos = ADebitos;
    FTotalCreditos = ACreditos;
    FSaldo = ASaldo;
}

// Fills in all that the two current-account reports share: company, title, the single filter line,
// footer and summary. It leaves the columns empty, so the calling Modelo must set them, using for
// debits, credits and balance the same column names it passes here.
ModeloRelatorio RelatorioConta::ModeloConta(const QString& titulo, const QString& filtro, const QString& nomeFiltro,
                                            const QString& rodape, const QString& tituloResumo,
                                            const QString& quantidade, const char* colunaDebitos,
                                            const char* colunaCreditos, const QString& rotuloSaldo,
                                            const char* colunaSaldo) const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = titulo;
    m.filtros = {filtro};
    m.nomesFiltros = {nomeFiltro};
    m.rodape = rodape;
    m.resumo.mostrar = true;
    m.resumo.titulo = tituloResumo;
    m.resumo.nomeQuantidade = QStringLiteral("lblQuantidadeGeral");
    m.resumo.quantidade = quantidade;
    m.resumo.itens = {
        ItemResumoColuna(QStringLiteral("DEBITOS"), "lblResumoDebitos", colunaDebitos, FTotalDebitos),
        ItemResumoColuna(QStringLiteral("CREDITOS"), "lblResumoCreditos", colunaCreditos, FTotalCreditos),
        ItemResumoColuna(rotuloSaldo, "lblResumoSaldo", colunaSaldo, FSaldo, true),
    };
    return m;
}

// ---------------------------------------------------------------------------
// TFormRelRBaiQui
// ---------------------------------------------------------------------------
TFormRelRBaiQui::TFormRelRBaiQui() : RelatorioConta(QStringLiteral("TFormRelRBaiQui")) {}

void TFormRelRBaiQui::Configurar(const DadosRelatorio* AClientes, const QString& AEmpresa, const QString& AEndereco,
                                 const QString& ACidadeEstado, const QString& ADocumento, int AQuantidade,
                                 const Dinheiro& ATotalDebitos, const Dinheiro& ATotalCreditos,
                                 const Dinheiro& ASaldoDevedor)
{
    Guardar(QStringLiteral("clientes"), AClientes, AEmpresa, AEndereco, ACidadeEstado, ADocumento, AQuantidade,
            ATotalDebitos, ATotalCreditos, ASaldoDevedor);
}

ModeloRelatorio TFormRelRBaiQui::Modelo() const
{
    ModeloRelatorio m = ModeloConta(QStringLiteral("SALDOS DEVEDORES"), QStringLiteral("Posicao consolidada por cliente"),
                                    QStringLiteral("lblSubtituloRelatorio"),
                                    QStringLiteral("Relatorio gerencial de contas a receber  |  Lumiva Quirvel"),
                                    QStringLiteral("RESUMO DOS SALDOS"),
                                    QStringLiteral("%1 cliente(s) com saldo devedor").arg(FQuantidade), "lblDebitosItem",
                                    "lblCreditosItem", QStringLiteral("SALDO DEVEDOR"), "lblSaldoItem");
    const DadosRelatorio* dados = FDados;
    // Starts at 610, although the credits column ends at 510 + 86 = 596, which leaves a gap of 14
    // before the highlighted balance. The name "lblSaldoItem" must match the one given to
    // ModeloConta above.
    ColunaRelatorio saldo = ColunaValor(dados, "lblSaldoItem", QStringLiteral("SALDO DEVEDOR"), 610, 100, "SALDO");
    saldo.destaque = true;
    m.colunas = {
        ColunaCampo("qrdCodigo", QStringLiteral("CODIGO"), 8, 58, "CODIGO", TipoValor::Inteiro),
        ColunaLivre("qrdCliente", QStringLiteral("CLIENTE"), 66, 246, "CLIENTE"),
        ColunaCampo("qrdTelefone", QStringLiteral("TELEFONE"), 312, 112, "TELEFONE"),
        ColunaValor(dados, "lblDebitosItem", QStringLiteral("DEBITOS"), 424, 86, "TOTAL_DEBITOS"),
        ColunaValor(dados, "lblCreditosItem", QStringLiteral("CREDITOS"), 510, 86, "TOTAL_CREDITOS"),
        saldo,
    };
    return m;
}

// ---------------------------------------------------------------------------
// TFormRelREmiQui
// ---------------------------------------------------------------------------
TFormRelREmiQui::TFormRelREmiQui() : RelatorioConta(QStringLiteral("TFormRelREmiQui")) {}

void TFormRelREmiQui::Configurar(const DadosRelatorio* AMovimentos, const QString& AEmpresa, const QString& AEndereco,
                                 const QString& ACidadeEstado, const QString& ADocumento, int AClienteCodigo,
                                 const QString& AClienteNome, int AQuantidade, const Dinheiro& ATotalDebitos,
                                 const Dinheiro& ATotalCreditos, const Dinheiro& ASaldoFinal)
{
    Guardar(QStringLiteral("movimentos"), AMovimentos, AEmpresa, AEndereco, ACidadeEstado, ADocumento, AQuantidade,
            ATotalDebitos, ATotalCreditos, ASaldoFinal);
    // The code is padded with zeros to six digits, so 42 prints as "000042"; a longer code is
    // printed whole. The name is filled in by the second arg call, after the code, so a percent
    // sign in it is not read as a marker.
    FCliente = QStringLiteral("Cliente: %1 - %2").arg(AClienteCodigo, 6, 10, QLatin1Char('0')).arg(AClienteNome);
}

ModeloRelatorio TFormRelREmiQui::Modelo() const
{
    ModeloRelatorio m = ModeloConta(QStringLiteral("CONTA CORRENTE"), FCliente, QStringLiteral("lblClienteRelatorio"),
                                    QStringLiteral("Extrato de conta corrente do cliente  |  Lumiva Quirvel"),
                                    QStringLiteral("RESUMO DO EXTRATO"),
                                    QStringLiteral("%1 movimento(s) apresentado(s)").arg(FQuantidade), "lblDebitoItem",
                                    "lblCreditoItem", QStringLiteral("SALDO FINAL"), "lblSaldoItem");
    const DadosRelatorio* dados = FDados;
    // The columns join edge to edge, from 8 + 68 = 76 up to 588 + 108 = 696. The balance column is
    // given a starting amount instead of a field name, and the screen's grid has no such column,
    // so the balance line by line appears only in the report.
    m.colunas = {
        ColunaData(dados, "qrdData", QStringLiteral("DATA"), 8, 68, "DATA_MOVIMENTO"),
        ColunaLivre("qrdHistorico", QStringLiteral("HISTORICO"), 76, 268, "HISTORICO"),
        ColunaData(dados, "qrdVencimento", QStringLiteral("VENCIMENTO"), 344, 76, "VENCIMENTO"),
        ColunaMovimento(dados, "lblDebitoItem", QStringLiteral("DEBITO"), 420, 84, "DEBITO", QString()),
        ColunaMovimento(dados, "lblCreditoItem", QStringLiteral("CREDITO"), 504, 84, "CREDITO", QString()),
        // Starts from 0 at every generation.
        ColunaSaldoCorrente(dados, "lblSaldoItem", QStringLiteral("SALDO"), 588, 108, Dinheiro()),
    };
    return m;
}

// ---------------------------------------------------------------------------
// TFormRelPag
// ---------------------------------------------------------------------------
TFormRelPag::TFormRelPag(QWidget* parent)
    : TFormFiltroRelatorio(OpcoesReceber("TFormRelPag", QStringLiteral("Titulos emitidos"),
                                         QStringLiteral("Contas a receber por periodo, situacao, vendedor e forma de pagamento"),
                                         "gridTitulos", QStringLiteral("Titulos encontrados"), QSize(960, 590)),
                           parent)
{
    CriarPeriodo(pnlFiltros, dtInicial, dtFinal);
    cbBaseData = Nomeado(new QComboBox(pnlFiltros), QStringLiteral("cbBaseData"));
    // The order matters: CampoData takes index 1 as the due date and any other index as the issue
    // date.
    cbBaseData->addItems({QStringLiteral("Emissao"), QStringLiteral("Vencimento")});
    cbSituacao = Nomeado(new QComboBox(pnlFiltros), QStringLiteral("cbSituacao"));
    // The order matters here too: CarregarConsulta adds a condition for index 0 (open) and index 1
    // (written off), and none for index 2, which is the one selected at the start.
    cbSituacao->addItems({QStringLiteral("Titulos em aberto"), QStringLiteral("Titulos baixados"), QStringLiteral("Todos os titulos")});
    cbSituacao->setCurrentIndex(2);
    edVendedor = NovaEdicao(pnlFiltros, QStringLiteral("edVendedor"), 9);
    CampoNumerico(edVendedor);
    edVendedor->setMaximumWidth(80);
    // Zero stands for all sellers, the same as a blank field; see Vendedor.
    edVendedor->setText(QStringLiteral("0"));
    cbForma = Nomeado(new QComboBox(pnlFiltros), QStringLiteral("cbForma"));
    cbForma->setMinimumWidth(170);
    // Must stay the first item. "All" is recognised by its index 0 and not by its data 0, so a
    // payment method whose code happens to be 0 can still be chosen.
    cbForma->addItem(QStringLiteral("Todas as formas de pagamento"), 0);
    {
        // The block ends the life of the query once the list is filled, before the screen's own
        // query runs at the end of the constructor.
        QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT F.CD, F.NOME FROM FORMAPAGA F ORDER BY F.CD, F.NOME"));
        while (ProximaLinha(q)) {
            const int cd = q.value(0).toInt();
            // The code is shown with two digits, so 3 appears as "03 - " and the name, the same
            // form in which CarregarConsulta looks for it in the title number. The plain number is
            // kept as the item's data.
            cbForma->addItem(QStringLiteral("%1 - %2").arg(cd, 2, 10, QLatin1Char('0')).arg(TextoAparado(q.value(1))), cd);
        }
        q.finish();
    }
    cbForma->setCurrentIndex(0);

    auto* filtros = new QWidget(pnlFiltros);
    auto* lf = new QHBoxLayout(filtros);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(CampoComLegenda(filtros, QStringLiteral("Data inicial"), dtInicial));
    lf->addWidget(CampoComLegenda(filtros, QStringLiteral("Data final"), dtFinal));
    lf->addWidget(CampoComLegenda(filtros, QStringLiteral("Periodo por"), cbBaseData));
    lf->addWidget(CampoComLegenda(filtros, QStringLiteral("Situacao"), cbSituacao));
    lf->addWidget(CampoComLegenda(filtros, QStringLiteral("Codigo vendedor"), edVendedor));
    lf->addWidget(CampoComLegenda(filtros, QStringLiteral("Forma de pagamento"), cbForma), 1);
    auto* grupo = new QWidget(pnlFiltros);
    auto* lg = new QVBoxLayout(grupo);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(NovoRotulo(grupo, QStringLiteral("FILTROS DO RELATORIO"), QString(), {.negrito = true}));
    lg->addWidget(filtros);
    LayoutFiltros()->addWidget(grupo, 1);

    lblQuantidade = Valor(this, "lblQuantidade", QStringLiteral("0"));
    lblValor = Valor(this, "lblValor");
    lblJuros = Valor(this, "lblJuros");
    lblTotal = Valor(this, "lblTotal");
    AdicionarResumo(QStringLiteral("TITULOS ENCONTRADOS"), lblQuantidade);
    AdicionarResumo(QStringLiteral("VALOR DOS TITULOS"), lblValor);
    AdicionarResumo(QStringLiteral("JUROS"), lblJuros);
    AdicionarResumo(QStringLiteral("TOTAL GERAL"), lblTotal);
    // The first text of each column is a field of the SELECT in CarregarConsulta, so an alias
    // changed there has to be changed here and in the report's Modelo.
    DefinirColunasGrade({
        {QStringLiteral("DUPLICATA"), QStringLiteral("TITULO"), 92, TipoColuna::Codigo},
        {QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 60, TipoColuna::Codigo},
        {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 220},
        {QStringLiteral("EMISSAO"), QStringLiteral("EMISSAO"), 82, TipoColuna::Data},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), 88, TipoColuna::Data},
        {QStringLiteral("BAIXA"), QStringLiteral("BAIXA"), 82, TipoColuna::Data},
        ColunaMoeda("VALOR", QStringLiteral("VALOR"), 92),
        ColunaMoeda("JUROS", QStringLiteral("JUROS"), 82),
        ColunaMoeda("TOTAL_GERAL", QStringLiteral("TOTAL"), 96),
    });
    // The filters are connected after their starting values are set, so setting the "0" or the
    // situation above does not pass for a change made by the user.
    LigarFiltro(dtInicial);
    LigarFiltro(dtFinal);
    LigarFiltro(cbBaseData);
    LigarFiltro(cbSituacao);
    LigarFiltro(edVendedor);
    LigarFiltro(cbForma);
    connect(edVendedor, &QLineEdit::returnPressed, this, [this] { AtualizarConsulta(); });
    // Has to come last: the refresh fills the grid and writes to the summary labels, which must
    // exist by then. It also relies on the object already being a TFormRelPag, since virtual calls
    // made during the base constructor would not reach the overrides of this class.
    AtualizarConsulta();
}

QWidget* TFormRelPag::PrimeiroFiltro() const { return dtInicial; }

// Blank gives 0, and so does text that toInt cannot convert, letters or a number beyond the range
// of int. By itself 0 therefore does not tell "all" from a bad entry; ValidarFiltros makes that
// distinction.
int TFormRelPag::Vendedor() const
{
    const QString t = edVendedor->text().trimmed();
    return t.isEmpty() ? 0 : t.toInt();
}

// The result is placed in the SQL text as a column name, which cannot be a bound parameter. It
// must remain one of these fixed names and never come from typed text.
QString TFormRelPag::CampoData() const
{
    return cbBaseData->currentIndex() == 1 ? QStringLiteral("VENCIMENTO") : QStringLiteral("EMISSAO");
}

bool TFormRelPag::ValidarFiltros()
{
    // Equal dates are accepted and give a period of one day.
    if (dtInicial->date() > dtFinal->date()) {
        Dialogos::Aviso(QStringLiteral("A data inicial nao pode ser maior que a data final."));
        dtInicial->setFocus();
        return false;
    }
    const QString t = edVendedor->text().trimmed();
    bool ok = true;
    if (!t.isEmpty())
        t.toInt(&ok);
    // A blank field is valid and means all sellers. Of the rest, "12" and "0" pass; "-1" converts
    // but is refused as negative, and "9999999999" is refused because it does not fit in an int
    // and clears ok.
    if (!ok || (!t.isEmpty() && t.toInt() < 0)) {
        Dialogos::Aviso(QStringLiteral("Informe um codigo de vendedor valido ou zero para todos."));
        edVendedor->setFocus();
        edVendedor->selectAll();
        return false;
    }
    return true;
}

void TFormRelPag::CarregarConsulta(DadosRelatorio& dados)
{
    // Zeroed before the query, so a load that throws does not leave the figures of the previous
    // search in the members.
    FQuantidade = 0;
    FTotalValor = FTotalJuros = FTotalGeral = Dinheiro();
    const QString campo = CampoData();
    // The customer name comes from the title; NULLIF turns a blank one into null, so that COALESCE
    // goes on to the register and then to the fixed text. The left joins keep titles without a
    // registered customer or write-off type. Null amounts count as 0, since otherwise a title of
    // 100.00 with null interest would have a null total.
    QString sql = QStringLiteral(
        "SELECT R.ID, R.DUPLICATA, R.CODIGO, COALESCE(NULLIF(TRIM(R.NOME), ''), C.NOME, 'Cliente nao informado') AS CLIENTE, "
        "R.EMISSAO, R.VENCIMENTO, R.BAIXA, R.VENDEDOR, COALESCE(R.VALOR, 0) AS VALOR, COALESCE(R.JUROS, 0) AS JUROS, "
        "COALESCE(R.VALOR, 0) + COALESCE(R.JUROS, 0) AS TOTAL_GERAL, R.TIPO, COALESCE(T.NOME, 'Sem tipo') AS TIPO_NOME "
        "FROM RECARQ R LEFT JOIN CLIENTES C ON C.CODIGO = R.CODIGO LEFT JOIN TIPBAIXA T ON T.CODIGO = R.TIPO ");
    // BETWEEN includes both end dates. A title whose chosen date is null matches no period, so it
    // stays out of the list.
    sql += QStringLiteral(" WHERE R.%1 BETWEEN :DATA_INICIAL AND :DATA_FINAL ").arg(campo);
    QVariantMap p{{QStringLiteral("DATA_INICIAL"), dtInicial->date()}, {QStringLiteral("DATA_FINAL"), dtFinal->date()}};
    if (Vendedor() != 0) {
        sql += QStringLiteral("AND R.VENDEDOR = :VENDEDOR ");
        p.insert(QStringLiteral("VENDEDOR"), Vendedor());
    }
    // A title is open while BAIXA is null. Index 2 falls through both tests and leaves the
    // situation unrestricted.
    if (cbSituacao->currentIndex() == 0)
        sql += QStringLiteral("AND R.BAIXA IS NULL ");
    else if (cbSituacao->currentIndex() == 1)
        sql += QStringLiteral("AND R.BAIXA IS NOT NULL ");
    const int forma = cbForma->currentData().toInt();
    if (cbForma->currentIndex() > 0) {
        sql += QStringLiteral("AND R.DUPLICATA LIKE :FORMA_PREFIXO ");
        // The payment method is looked for at the start of the title number. The code takes the
        // place of %1 with two digits and the last percent sign stays as the LIKE wildcard, so
        // code 3 gives "03%" and finds the titles that begin with 03.
        p.insert(QStringLiteral("FORMA_PREFIXO"), QStringLiteral("%1%").arg(forma, 2, 10, QLatin1Char('0')));
    }
    // The date comes first because the report opens its groups by this same field. ID comes last
    // to settle ties, so titles alike in all the rest keep the same order at each refresh.
    sql += QStringLiteral("ORDER BY R.%1, CLIENTE, R.DUPLICATA, R.ID").arg(campo);
    dados.CarregarSql(Conexao(), sql, p);
    // Count and sums from the rows themselves.
    for (int r = 0; r < dados.Quantidade(); ++r) {
        ++FQuantidade;
        FTotalValor += ValorCampoMoeda(&dados, r, QStringLiteral("VALOR"));
        FTotalJuros += ValorCampoMoeda(&dados, r, QStringLiteral("JUROS"));
    }
    // Equals the sum of the TOTAL_GERAL column, as each row's total is its value plus its
    // interest: rows of 100 + 5 and 200 + 0 give 300 + 5 = 305, the same as 105 + 200.
    FTotalGeral = FTotalValor + FTotalJuros;
}

void TFormRelPag::AtualizarTotais()
{
    lblQuantidade->setText(Contagem(FQuantidade));
    lblValor->setText(Reais(FTotalValor));
    lblJuros->setText(Reais(FTotalJuros));
    lblTotal->setText(Reais(FTotalGeral));
}

QString TFormRelPag::TextoListaResumo() const
{
    return Dados().Quantidade() > 0 ? QStringLiteral("%1 titulo(s) encontrado(s).").arg(FQuantidade)
                                    : QStringLiteral("Nenhum titulo encontrado para os filtros.");
}

QString TFormRelPag::MensagemSemDados() const
{
    return QStringLiteral("Nenhum titulo foi encontrado para os filtros informados.");
}

// The report receives the address of this screen's own rows, so it must not be used after the
// screen is destroyed. The filter texts are read from the controls at this moment, while the
// totals are those of the last load.
std::unique_ptr<FormRelatorio> TFormRelPag::CriarRelatorio()
{
    const CabecalhoEmpresa cab = CabecalhoCompleto();
    auto r = std::make_unique<TFormRelPagQui>();
    const int vendedor = Vendedor();
    r->Configurar(&Dados(), cab.Empresa, cab.Endereco, cab.CidadeEstado, cab.Documento, dtInicial->date(),
                  dtFinal->date(), cbBaseData->currentText(), CampoData(),
                  vendedor != 0 ? QStringLiteral("Vendedor %1").arg(vendedor) : QStringLiteral("Todos os vendedores"),
                  cbSituacao->currentText(),
                  cbForma->currentIndex() > 0 ? cbForma->currentText() : QStringLiteral("Todas as formas"), FQuantidade,
                  FTotalValor, FTotalJuros, FTotalGeral);
    return r;
}

// Only the seller field is restricted; in the other controls typed keys go on as usual.
bool TFormRelPag::FiltrarTecla(QWidget* alvo, QKeyEvent* tecla) { return alvo == edVendedor && SoDigitos(tecla); }

// ---------------------------------------------------------------------------
// TFormRelBaixa
// ---------------------------------------------------------------------------
namespace {

// A function of its own because the options must be complete when the base class constructor
// receives them, before the body of the derived constructor can run.
TFormFiltroRelatorio::Opcoes OpcoesBaixa()
{
    TFormFiltroRelatorio::Opcoes o =
        OpcoesReceber("TFormRelBaixa", QStringLiteral("Clientes com saldo devedor"),
                      QStringLiteral("Posicao consolidada da conta corrente de cada cliente"), "gridClientes",
                      QStringLiteral("Clientes em debito"), QSize(920, 580));
    o.textoAtualizar = QStringLiteral("Atualizar");
    return o;
}

} // namespace

TFormRelBaixa::TFormRelBaixa(QWidget* parent) : TFormFiltroRelatorio(OpcoesBaixa(), parent)
{
    lblQuantidade = Valor(this, "lblQuantidade", QStringLiteral("0"));
    lblDebitos = Valor(this, "lblDebitos");
    lblCreditos = Valor(this, "lblCreditos");
    lblSaldo = Valor(this, "lblSaldo");
    AdicionarResumo(QStringLiteral("CLIENTES EM DEBITO"), lblQuantidade);
    AdicionarResumo(QStringLiteral("TOTAL DEBITOS"), lblDebitos);
    AdicionarResumo(QStringLiteral("TOTAL CREDITOS"), lblCreditos);
    AdicionarResumo(QStringLiteral("SALDO DEVEDOR"), lblSaldo);
    DefinirColunasGrade({
        {QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 74, TipoColuna::Codigo},
        {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 260},
        {QStringLiteral("TELEFONE"), QStringLiteral("TELEFONE"), 122},
        ColunaMoeda("TOTAL_DEBITOS", QStringLiteral("DEBITOS"), 112),
        ColunaMoeda("TOTAL_CREDITOS", QStringLiteral("CREDITOS"), 112),
        ColunaMoeda("SALDO", QStringLiteral("SALDO DEVEDOR"), 124),
    });
    btnAtualizar->setDefault(false);
    // Moves the default button, the one Enter presses in a dialog, from refresh to preview. This
    // screen has no filters to fill in and its list is loaded on opening.
    btnVisualizar->setDefault(true);
    AtualizarConsulta();
}

// There is no filter field here, so the refresh button stands in as the first control.
QWidget* TFormRelBaixa::PrimeiroFiltro() const { return btnAtualizar; }

// Returns its results through the reference arguments and touches none of the total members
// itself; CarregarConsulta passes those in. The four values are zeroed before the query, so they
// do not keep older figures if it throws.
void TFormRelBaixa::CarregarDevedores(DadosRelatorio& dados, int& quantidade, Dinheiro& debitos, Dinheiro& creditos,
                                      Dinheiro& saldo)
{
    quantidade = 0;
    debitos = creditos = saldo = Dinheiro();
    dados.CarregarSql(Conexao(), ContaCorrente::SqlDevedores());
    // The positions are looked up once, after the load, because they belong to the result just
    // read; the loop then uses them for each row without searching by name again.
    const int cDeb = dados.IndiceCampo(QStringLiteral("TOTAL_DEBITOS"));
    const int cCred = dados.IndiceCampo(QStringLiteral("TOTAL_CREDITOS"));
    const int cSaldo = dados.IndiceCampo(QStringLiteral("SALDO"));
    for (int r = 0; r < dados.Quantidade(); ++r) {
        ++quantidade;
        debitos += Dinheiro::DeVariant(dados.Valor(r, cDeb));
        creditos += Dinheiro::DeVariant(dados.Valor(r, cCred));
        // The balance is summed from its own column rather than worked out as debits minus
        // credits, so the total agrees with the balances listed in the grid.
        saldo += Dinheiro::DeVariant(dados.Valor(r, cSaldo));
    }
}

void TFormRelBaixa::CarregarConsulta(DadosRelatorio& dados)
{
    CarregarDevedores(dados, FQuantidade, FTotalDebitos, FTotalCreditos, FSaldoDevedor);
}

void TFormRelBaixa::AtualizarTotais()
{
    lblQuantidade->setText(Contagem(FQuantidade));
    lblDebitos->setText(Reais(FTotalDebitos));
    lblCreditos->setText(Reais(FTotalCreditos));
    lblSaldo->setText(Reais(FSaldoDevedor));
}

QString TFormRelBaixa::TextoListaResumo() const
{
    return Dados().Quantidade() > 0 ? QStringLiteral("%1 cliente(s) com saldo devedor.").arg(FQuantidade)
                                    : MensagemSemDados();
}

QString TFormRelBaixa::MensagemSemDados() const
{
    return QStringLiteral("Nenhum cliente com saldo devedor foi encontrado.");
}

std::unique_ptr<FormRelatorio> TFormRelBaixa::CriarRelatorio()
{
    const CabecalhoEmpresa cab = CabecalhoCompleto();
    auto r = std::make_unique<TFormRelRBaiQui>();
    r->Configurar(&Dados(), cab.Empresa, cab.Endereco, cab.CidadeEstado, cab.Documento, FQuantidade, FTotalDebitos,
                  FTotalCreditos, FSaldoDevedor);
    return r;
}

// ---------------------------------------------------------------------------
// TFormRelEmi
// ---------------------------------------------------------------------------
namespace {

TFormFiltroRelatorio::Opcoes OpcoesExtrato()
{
    TFormFiltroRelatorio::Opcoes o =
        OpcoesReceber("TFormRelEmi", QStringLiteral("Extrato de conta corrente do cliente"),
                      QStringLiteral("Debitos, creditos e saldo do cliente"), "gridMovimentos",
                      QStringLiteral("Movimentos do extrato"), QSize(920, 580));
    o.textoAtualizar = QStringLiteral("Atualizar extrato");
    // F2 is handled by FiltrarTecla of this class, so the text and that method have to change
    // together.
    o.ajuda = QStringLiteral("F2 localiza  |  F5 atualiza  |  Ctrl+R visualiza  |  Ctrl+P imprime  |  Esc fecha");
    return o;
}

} // namespace

TFormRelEmi::TFormRelEmi(QWidget* parent) : TFormFiltroRelatorio(OpcoesExtrato(), parent)
{
    edCliente = NovaEdicao(pnlFiltros, QStringLiteral("edCliente"), 9);
    CampoNumerico(edCliente);
    edCliente->setMaximumWidth(100);
    btnLocalizar = NovoBotao(pnlFiltros, QStringLiteral("Localizar cliente (F2)"), QStringLiteral("btnLocalizar"));
    lblClienteNome = NovoRotulo(pnlFiltros, QStringLiteral("Informe ou localize um cliente."), QStringLiteral("lblClienteNome"),
                                {.negrito = true});
    auto* grupo = new QWidget(pnlFiltros);
    auto* lg = new QVBoxLayout(grupo);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(NovoRotulo(grupo, QStringLiteral("CLIENTE DO EXTRATO"), QString(), {.negrito = true}));
    auto* linha = new QHBoxLayout;
    linha->addWidget(CampoComLegenda(grupo, QStringLiteral("Codigo"), edCliente));
    linha->addWidget(btnLocalizar, 0, Qt::AlignBottom);
    linha->addWidget(lblClienteNome, 1, Qt::AlignBottom);
    lg->addLayout(linha);
    LayoutFiltros()->addWidget(grupo, 1);

    lblQuantidade = Valor(this, "lblQuantidade", QStringLiteral("0"));
    lblDebitos = Valor(this, "lblDebitos");
    lblCreditos = Valor(this, "lblCreditos");
    lblSaldo = Valor(this, "lblSaldo");
    AdicionarResumo(QStringLiteral("MOVIMENTOS"), lblQuantidade);
    AdicionarResumo(QStringLiteral("TOTAL DEBITOS"), lblDebitos);
    AdicionarResumo(QStringLiteral("TOTAL CREDITOS"), lblCreditos);
    AdicionarResumo(QStringLiteral("SALDO FINAL"), lblSaldo);
    DefinirColunasGrade({
        {QStringLiteral("DATA_MOVIMENTO"), QStringLiteral("DATA"), 84, TipoColuna::Data},
        {QStringLiteral("HISTORICO"), QStringLiteral("HISTORICO"), 375},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("VENCIMENTO"), 94, TipoColuna::Data},
        ColunaMoeda("DEBITO", QStringLiteral("DEBITO"), 112),
        ColunaMoeda("CREDITO", QStringLiteral("CREDITO"), 112),
    });
    // Connected to its own handler because a changed code must also empty the grid: the movements
    // listed belong to the previous customer.
    connect(edCliente, &QLineEdit::textChanged, this, [this] { ClienteAlterado(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { ProtegerAcao([this] { LocalizarCliente(); }); });
    // Unlike the other two screens, no query runs here: there is no customer yet, and validating
    // the blank field would greet the user with a warning. Only the summary is brought up to date.
    AtualizarResumo();
}

QWidget* TFormRelEmi::PrimeiroFiltro() const { return edCliente; }

// Checks the typed code and sets FClienteCodigo and FClienteNome, which the query, the list text
// and the report use later. With mensagens false it works without warnings, as when the focus
// leaves the field or after a lookup. The four texts are matched by position, so their order must
// be kept.
bool TFormRelEmi::VerificarCliente(bool mensagens)
{
    static const TextosCliente textos{QStringLiteral("Informe ou localize um cliente."),
                                      QStringLiteral("Informe um codigo de cliente valido."),
                                      QStringLiteral("Cliente nao encontrado."),
                                      QStringLiteral("O cliente informado nao foi encontrado.")};
    return VerificarClienteDigitado(edCliente, lblClienteNome, mensagens, textos, FClienteCodigo, FClienteNome);
}

void TFormRelEmi::ClienteAlterado()
{
    // Nothing to do while the text still is the code of the current customer and the list is up to
    // date. The comparison is between texts, so with customer 42 loaded "42" keeps the list but
    // "042" clears it.
    if (edCliente->text().trimmed() == QString::number(FClienteCodigo) && ConsultaAtual())
        return;
    // Rows and totals are emptied before FiltroChange, so whatever it refreshes no longer finds
    // the movements of the previous customer under a new code.
    ModeloGrade()->Limpar();
    FQuantidade = 0;
    FTotalDebitos = FTotalCreditos = FSaldoFinal = Dinheiro();
    FiltroChange();
}

void TFormRelEmi::LocalizarCliente()
{
    // Cleared first because it is shared with other lookups: a code left there by an earlier one
    // could otherwise be taken for this choice.
    CodigoSelecionado.clear();
    if (!BuscarCliente(this) || CodigoSelecionado.trimmed().isEmpty())
        return;
    // Changing the text fires ClienteAlterado, which clears the old customer's movements before
    // the new code is checked. The query then runs only if that customer is found.
    edCliente->setText(CodigoSelecionado.trimmed());
    if (VerificarCliente(false))
        AtualizarConsulta();
}

// Besides answering whether the filter is valid, this sets FClienteCodigo, the value
// CarregarConsulta binds. It therefore has to run before each load.
bool TFormRelEmi::ValidarFiltros() { return VerificarCliente(true); }

void TFormRelEmi::CarregarConsulta(DadosRelatorio& dados)
{
    FQuantidade = 0;
    FTotalDebitos = FTotalCreditos = FSaldoFinal = Dinheiro();
    // The statement takes the customer twice, once for the debits and once for the credits; both
    // parameters must carry the same code or the movements of two customers would be mixed.
    dados.CarregarSql(Conexao(), ContaCorrente::SqlExtrato(ContaCorrente::Textos::Relatorio),
                      {{QStringLiteral("CODIGO_DEBITO"), FClienteCodigo}, {QStringLiteral("CODIGO_CREDITO"), FClienteCodigo}});
    for (int r = 0; r < dados.Quantidade(); ++r) {
        ++FQuantidade;
        FTotalDebitos += ValorCampoMoeda(&dados, r, QStringLiteral("DEBITO"));
        FTotalCreditos += ValorCampoMoeda(&dados, r, QStringLiteral("CREDITO"));
    }
    // Positive when the debits exceed the credits: 300 of debits and 120 of credits leave 180. The
    // reverse gives a negative balance.
    FSaldoFinal = FTotalDebitos - FTotalCreditos;
}

void TFormRelEmi::AtualizarTotais()
{
    lblQuantidade->setText(Contagem(FQuantidade));
    lblDebitos->setText(Reais(FTotalDebitos));
    lblCreditos->setText(Reais(FTotalCreditos));
    lblSaldo->setText(Reais(FSaldoFinal));
    // Only a balance above zero takes the first colour; zero and negative balances share the
    // second. CorParaQColor converts the number, and name() gives the "#rrggbb" text the style
    // sheet needs.
    FCorSaldo = FSaldoFinal > Dinheiro() ? 255 : 2562065;
    lblSaldo->setStyleSheet(QStringLiteral("color: %1;").arg(CorParaQColor(FCorSaldo).name()));
}

QString TFormRelEmi::TextoListaResumo() const
{
    // The name goes in with the last arg call, so a percent sign in it is not read as a marker for
    // the count.
    return Dados().Quantidade() > 0 ? QStringLiteral("%1 movimento(s) no extrato de %2.").arg(FQuantidade).arg(FClienteNome)
                                    : QStringLiteral("Nenhum movimento encontrado para o cliente.");
}

QString TFormRelEmi::TextoListaDesatualizada() const { return QStringLiteral("Selecione um cliente e clique em Atualizar."); }

QString TFormRelEmi::MensagemSemDados() const
{
    return QStringLiteral("Nenhum movimento foi encontrado para o cliente informado.");
}

std::unique_ptr<FormRelatorio> TFormRelEmi::CriarRelatorio()
{
    const CabecalhoEmpresa cab = CabecalhoCompleto();
    auto r = std::make_unique<TFormRelREmiQui>();
    // Passes the checked code and name instead of the text in the field. If the text has been
    // edited since the load, ClienteAlterado has already emptied the rows, so the old movements
    // cannot be printed under the new customer.
    r->Configurar(&Dados(), cab.Empresa, cab.Endereco, cab.CidadeEstado, cab.Documento, FClienteCodigo, FClienteNome,
                  FQuantidade, FTotalDebitos, FTotalCreditos, FSaldoFinal);
    return r;
}

bool TFormRelEmi::FiltrarTecla(QWidget* alvo, QKeyEvent* tecla)
{
    // The keypad flag is left out of the comparison, so it does not make a plain key look like a
    // combination. F2 together with Shift, Ctrl or Alt is not treated as the lookup.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    // The target is not tested, so F2 opens the lookup from any control whose keys reach this
    // method. It goes through ProtegerAcao just like the button's click.
    if (tecla->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
        ProtegerAcao([this] { LocalizarCliente(); });
        return true;
    }
    // Enter in the code field runs the query and is consumed here, so it does not also press the
    // dialog's default button.
    if (alvo == edCliente && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        AtualizarConsulta();
        return true;
    }
    return alvo == edCliente && SoDigitos(tecla);
}

bool TFormRelEmi::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving the field looks up the typed customer without warnings, so moving to another control
    // is not interrupted by a message. A blank field is skipped. The event is then passed to the
    // base class in every case, since the edit still needs its own focus handling.
    if (objeto == edCliente && evento->type() == QEvent::FocusOut && !edCliente->text().trimmed().isEmpty())
        ProtegerAcao([this] { VerificarCliente(false); });
    return TFormFiltroRelatorio::eventFilter(objeto, evento);
}
