/*
 * Provides three filter screens over the payable titles (by emission, by supplier, by write-off)
 * and the printable reports they create. The first two only describe themselves in a Variante,
 * which TFormFiltroTitulosPagar turns into filters, query and grid. The write-off screen builds
 * its own: its controls feed MontarCondicao and AplicarParametros, CarregarConsulta runs the query
 * with both, and the resulting count and totals are kept in members. The summary and the report
 * read those members, so they are meaningful only after a query has run.
 */
#include "finance/relpagar.h"

#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/base/sessao.h"
#include "finance/pagar.h"
#include "registrations/buscas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace TitulosPagar;

// ---------------------------------------------------------------------------
// Report forms
// ---------------------------------------------------------------------------
TFormRelPEmiQui::TFormRelPEmiQui() : RelatorioTitulosFornecedor(QStringLiteral("TFormRelPEmiQui"), Tipo::Emissao) {}

TFormRelRPCli::TFormRelRPCli() : RelatorioTitulosFornecedor(QStringLiteral("TFormRelRPCli"), Tipo::Fornecedor) {}

// Built on RelatorioTitulosPagar rather than RelatorioTitulosFornecedor, and given its contents
// through its own Configurar.
TFormRelPBaiQui::TFormRelPBaiQui() : RelatorioTitulosPagar(QStringLiteral("TFormRelPBaiQui"), Tipo::Baixa) {}

void TFormRelPBaiQui::Configurar(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& AEndereco,
                                 const QString& ACidadeEstado, const QString& ADocumento, const QDate& ADataInicial,
                                 const QDate& ADataFinal, const QString& ATipoBaixa, int AQuantidade,
                                 const Dinheiro& ATotalValor, const Dinheiro& ATotalJuros, const Dinheiro& ATotalPago)
{
    Guardar(ATitulos, AEmpresa, AEndereco, ACidadeEstado, ADocumento, ADataInicial, ADataFinal,
            QStringLiteral("Tipo: ") + ATipoBaixa, AQuantidade, ATotalValor, ATotalJuros, ATotalPago);
}

// ---------------------------------------------------------------------------
// TFormRelEmiX
// ---------------------------------------------------------------------------
namespace {

// The period filters on the emission date, which also leads the sort order. P.ID closes the order
// so that titles equal in date, supplier and number still come out in a fixed sequence.
TFormFiltroTitulosPagar::Variante VarianteEmissao()
{
    TFormFiltroTitulosPagar::Variante v;
    v.opcoes = TitulosPagar::Opcoes("TFormRelEmiX", QStringLiteral("Títulos emitidos"),
                                    QStringLiteral("Consulte emissões por fornecedor e situação do título"),
                                    QStringLiteral("Títulos encontrados"), QSize(890, 628));
    v.legendaPeriodo = QStringLiteral("PERÍODO DA EMISSÃO");
    v.campoData = QStringLiteral("P.EMISSAO");
    v.ordem = QStringLiteral("ORDER BY P.EMISSAO, FORNECEDOR, P.DUPLICATA, P.ID");
    v.situacaoInicial = 2; // "Todos"
    v.buscaFornecedor = BuscarFornecedor;
    v.colunas = {
        {QStringLiteral("EMISSAO"), QStringLiteral("EMISSÃO"), 78, TipoColuna::Data},
        {QStringLiteral("VENCIMENTO"), QString(), 78, TipoColuna::Data},
        {QStringLiteral("BAIXA"), QString(), 78, TipoColuna::Data},
    };
    // Appended after the three dates, so the columns common to the title lists stand to their
    // right.
    v.colunas += ColunasTitulo(160, 110, "TOTAL_GERAL");
    return v;
}

} // namespace

TFormRelEmiX::TFormRelEmiX(QWidget* parent) : TFormFiltroTitulosPagar(VarianteEmissao(), parent) {}

std::unique_ptr<FormRelatorio> TFormRelEmiX::CriarRelatorio() { return RelatorioConfigurado<TFormRelPEmiQui>(); }

// ---------------------------------------------------------------------------
// TFormRelPorCliX
// ---------------------------------------------------------------------------
namespace {

// Here the period filters on the due date, while the order starts with the supplier code. That
// keeps the titles of one supplier together, sorted by due date within it; a different leading
// column would scatter them.
TFormFiltroTitulosPagar::Variante VarianteFornecedor()
{
    TFormFiltroTitulosPagar::Variante v;
    v.opcoes = TitulosPagar::Opcoes("TFormRelPorCliX", QStringLiteral("Títulos por fornecedor"),
                                    QStringLiteral("Consulte contas a pagar por fornecedor, período e situação"),
                                    QStringLiteral("Títulos por fornecedor"), QSize(898, 595));
    v.legendaPeriodo = QStringLiteral("Filtros do relatório por fornecedor");
    v.campoData = QStringLiteral("P.VENCIMENTO");
    v.ordem = QStringLiteral("ORDER BY P.CODIGO, FORNECEDOR, P.VENCIMENTO, P.DUPLICATA, P.ID");
    v.situacaoInicial = 0; // "Em aberto"
    v.colunas = ColunasPorVencimento();
    v.buscaFornecedor = BuscarFornecedor;
    return v;
}

} // namespace

TFormRelPorCliX::TFormRelPorCliX(QWidget* parent) : TFormFiltroTitulosPagar(VarianteFornecedor(), parent)
{
    // Between 820 x 560 and 1000 x 600, unless the work area is smaller.
    QSize minimo(820, 560);
    // boundedTo takes the smaller value of each dimension separately: a work area of 800 x 700
    // gives a minimum of 800 x 560.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        minimo = minimo.boundedTo(tela->availableGeometry().size());
    setMinimumSize(minimo);
    setMaximumSize(1000, 600);
}

// Fits the window into the work area of its screen and centres it there. The current size is first
// cut to 1000 x 600, then to the work area. Without any screen the area stays invalid, and the
// window is resized but not moved.
void TFormRelPorCliX::AjustarTamanhoTela()
{
    QScreen* tela = screen();
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    QSize s(std::min(width(), 1000), std::min(height(), 600));
    QRect area;
    if (tela) {
        area = tela->availableGeometry();
        // Must come before resize(), which would otherwise be held at the old minimum. The minimum
        // is only ever lowered here, not raised again on a larger screen.
        s = s.boundedTo(area.size());
        // A work area smaller than the designed limits wins over them.
        if (minimumWidth() > s.width() || minimumHeight() > s.height())
            setMinimumSize(minimumSize().boundedTo(s));
    }
    // A maximised, minimised or full-screen window would not take the size and position set below
    // as its normal ones.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    resize(s);
    // With a work area of 1366 x 728 at 0,0 and a window of 898 x 595, the corner lands at 234,66.
    // Adding left() and top() keeps this right on a second screen or beside a docked taskbar.
    if (area.isValid())
        move(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2);
}

void TFormRelPorCliX::showEvent(QShowEvent* evento)
{
    // Runs on every show event, so a window that was moved is centred again when it is shown
    // again. It precedes the base handler, which then works with the final size.
    AjustarTamanhoTela();
    TFormFiltroTitulosPagar::showEvent(evento);
}

std::unique_ptr<FormRelatorio> TFormRelPorCliX::CriarRelatorio() { return RelatorioConfigurado<TFormRelRPCli>(); }

// ---------------------------------------------------------------------------
// TFormRelBaixaX
// ---------------------------------------------------------------------------
namespace {

TFormFiltroRelatorio::Opcoes OpcoesBaixa()
{
    TFormFiltroRelatorio::Opcoes o =
        TitulosPagar::Opcoes("TFormRelBaixaX", QStringLiteral("Títulos baixados"),
                             QStringLiteral("Consulte pagamentos realizados por período e tipo de baixa"),
                             QStringLiteral("Pagamentos encontrados"), QSize(899, 632));
    // This is only the text shown to the user; changing it does not change the keys.
    o.ajuda = QStringLiteral("F5 atualiza a consulta  |  Ctrl+R visualiza  |  Ctrl+P imprime  |  Esc fecha");
    return o;
}

} // namespace

TFormRelBaixaX::TFormRelBaixaX(QWidget* parent) : TFormFiltroRelatorio(OpcoesBaixa(), parent)
{
    CriarPeriodo(pnlFiltros, dtInicial, dtFinal);
    cbTipoBaixa = new QComboBox(pnlFiltros);
    cbTipoBaixa->setObjectName(QStringLiteral("cbTipoBaixa"));
    cbTipoBaixa->setEditable(false);
    cbTipoBaixa->setMinimumWidth(180);
    LayoutFiltros()->addWidget(Periodo(pnlFiltros, QStringLiteral("PERÍODO DA BAIXA"), dtInicial, dtFinal));
    LayoutFiltros()->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Tipo de baixa"), cbTipoBaixa), 1, Qt::AlignBottom);

    // Sets up the four labels, so it has to precede the AdicionarResumo calls that place them.
    ValoresResumo(this, lblQuantidade, lblValor, lblJuros, lblTotal);
    AdicionarResumo(QStringLiteral("TÍTULOS ENCONTRADOS"), lblQuantidade);
    AdicionarResumo(QStringLiteral("VALOR DOS TÍTULOS"), lblValor);
    AdicionarResumo(QStringLiteral("JUROS PAGOS"), lblJuros);
    AdicionarResumo(QStringLiteral("TOTAL PAGO"), lblTotal);
    QList<ColunaGrade> colunas{{QStringLiteral("BAIXA"), QString(), 78, TipoColuna::Data}};
    DefinirColunasGrade(colunas + ColunasTitulo(230, 135, "TOTAL_PAGO"));

    // Filling the list changes its current index, which makes a combo box emit signals. It is
    // therefore done before LigarFiltro connects the control.
    CarregarTiposBaixa();
    LigarFiltro(dtInicial);
    LigarFiltro(dtFinal);
    LigarFiltro(cbTipoBaixa);
    // Comes last because the query reads the dates and the type from the controls prepared above.
    AtualizarConsulta();
}

QWidget* TFormRelBaixaX::PrimeiroFiltro() const { return dtInicial; }

void TFormRelBaixaX::CarregarTiposBaixa()
{
    cbTipoBaixa->clear();
    cbTipoBaixa->addItem(QStringLiteral("000  Todos os tipos"), 0);
    // The item shows the formatted text and carries the bare code as its data, with 0 for all
    // types. The leading :: is required: the member TextoTipoBaixa, which takes no arguments,
    // hides the free function of that name.
    for (const TipoBaixa& t : TiposBaixa(Conexao()))
        cbTipoBaixa->addItem(::TextoTipoBaixa(t.codigo, t.nome), t.codigo);
    cbTipoBaixa->setCurrentIndex(0);
}

// No selection counts as 0, which the callers treat as no restriction by type.
int TFormRelBaixaX::TipoBaixaFiltro() const
{
    return cbTipoBaixa->currentIndex() < 0 ? 0 : cbTipoBaixa->currentData().toInt();
}

QString TFormRelBaixaX::TextoTipoBaixa() const
{
    if (TipoBaixaFiltro() == 0)
        return QStringLiteral("Todos os tipos de baixa");
    // Drops the three digits and two blanks put in front by the free TextoTipoBaixa: "002
    // Dinheiro" becomes "Dinheiro". Trimming also covers codes of four or five digits, so a change
    // to that format must be matched here.
    return cbTipoBaixa->currentText().mid(5).trimmed();
}

bool TFormRelBaixaX::ValidarFiltros() { return PeriodoValido(dtInicial, dtFinal); }

QString TFormRelBaixaX::MontarCondicao() const
{
    // BETWEEN includes both days and never matches a null BAIXA, so open titles stay out. Titles
    // with a null TIPO appear only when all types are chosen. The blanks at the ends keep the
    // pieces apart when the SQL is joined.
    QString c = QStringLiteral(" WHERE P.BAIXA BETWEEN :DATA_INICIAL AND :DATA_FINAL ");
    if (TipoBaixaFiltro() != 0)
        c += QStringLiteral("AND P.TIPO = :TIPO ");
    return c;
}

QVariantMap TFormRelBaixaX::AplicarParametros() const
{
    // The names here must match the placeholders in MontarCondicao, where :TIPO exists only for a
    // chosen type; both take that choice from TipoBaixaFiltro.
    return ParametrosPeriodo(dtInicial->date(), dtFinal->date(), QStringLiteral("TIPO"), TipoBaixaFiltro());
}

void TFormRelBaixaX::CarregarConsulta(DadosRelatorio& dados)
{
    // TOTAL_PAGO is also the field name given to ColunasTitulo in the constructor, and the two
    // must stay equal for the grid to find its total.
    CarregarTitulos(dados, QStringLiteral("TOTAL_PAGO"), MontarCondicao(),
                    QStringLiteral("ORDER BY P.BAIXA, P.TIPO, FORNECEDOR, P.DUPLICATA, P.ID"), AplicarParametros(),
                    FQuantidade, FTotalValor, FTotalJuros, FTotalPago);
}

void TFormRelBaixaX::AtualizarTotais()
{
    MostrarTotais(lblQuantidade, lblValor, lblJuros, lblTotal, FQuantidade, FTotalValor, FTotalJuros, FTotalPago);
}

QString TFormRelBaixaX::TextoListaResumo() const
{
    // A query not yet opened and one without rows give the same text.
    if (Dados().Aberto() && !Dados().Vazio())
        return QStringLiteral("%1 título(s) baixado(s) no período.").arg(FQuantidade);
    return QStringLiteral("Nenhum título baixado encontrado no período.");
}

QString TFormRelBaixaX::MensagemSemDados() const
{
    return QStringLiteral("Nenhum título baixado foi encontrado para os filtros informados.");
}

std::unique_ptr<FormRelatorio> TFormRelBaixaX::CriarRelatorio()
{
    const CabecalhoEmpresa cab = CabecalhoCompleto();
    auto relatorio = std::make_unique<TFormRelPBaiQui>();
    // The report gets the address of this screen's data along with the totals of the last query,
    // so it prints the rows already loaded.
    relatorio->Configurar(&Dados(), cab.Empresa, cab.Endereco, cab.CidadeEstado, cab.Documento, dtInicial->date(),
                          dtFinal->date(), TextoTipoBaixa(), FQuantidade, FTotalValor, FTotalJuros, FTotalPago);
    return relatorio;
}
