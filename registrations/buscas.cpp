/*
 * Builds the lookups for items, clients, professionals, suppliers and kits on one shared search
 * dialog, DialogoBusca. Each class hands the base a description of its columns, limits, keys and
 * messages, then supplies the SQL for the typed text; all but the kit lookup also supply the
 * summary line. A choice leaves through the shared strings CodigoSelecionado and ItemSelecionado,
 * except in the kit lookup, where it is the caption of Label7. The functions at the end show a
 * dialog and turn its outcome into a bool or a code, and the dialog is already destroyed when they
 * return.
 */
#include "registrations/buscas.h"

#include "core/banco/pesquisa.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// ---------------------------------------------------------------------------
// TFormLcPro

namespace {

// Used by the description, both item queries and the summary, so the limit told to the user is the
// one the SQL applies.
constexpr int LimiteItens = 200;

// A free function, because the base constructor needs the description before any member of
// TFormLcPro exists.
DescricaoBusca DescricaoItens()
{
    DescricaoBusca d;
    d.nomeClasse = QStringLiteral("TFormLcPro");
    d.titulo = QStringLiteral("Pesquisa de produtos e composições");
    d.subtitulo = QStringLiteral("Localize rapidamente o item que deseja utilizar no atendimento");
    d.tamanho = QSize(850, 595);
    d.minimo = QSize(780, 540);
    d.dicaPesquisa = QStringLiteral("Digite parte do nome ou o início do código");
    // One set of columns serves both products and compositions, so each query in ConsultaItens has
    // to return these four field names.
    d.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 105, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("PRODUTO / COMPOSIÇÃO"), 445},
        {QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE"), 110, Direita, QStringLiteral("#,##0.###")},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 118, Direita, QStringLiteral("#,##0.00")},
    };
    d.limite = LimiteItens;
    d.intervaloMs = 350;
    d.botaoAtualizar = true;
    d.textoAtualizar = QStringLiteral("Atualizar pesquisa");
    d.textoSelecionar = QStringLiteral("Selecionar item");
    d.linhaSelecionado = true;
    d.textoTeclas = QStringLiteral("Enter seleciona  |  F5 atualiza  |  Esc cancela");
    d.avisoSemLinhas = QStringLiteral("Selecione um item antes de continuar.");
    return d;
}

} // namespace

TFormLcPro::TFormLcPro(QWidget* parent) : DialogoBusca(DescricaoItens(), parent)
{
    CodigoSelecionado.clear();
    ItemSelecionado.clear();

    rgTipo = new QGroupBox(QStringLiteral("Pesquisar em"), pnlFiltro);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    auto* tipos = new QHBoxLayout(rgTipo);
    rbProdutos = new QRadioButton(QStringLiteral("Produtos para venda"), rgTipo);
    rbProdutos->setObjectName(QStringLiteral("rbProdutos"));
    rbComposicoes = new QRadioButton(QStringLiteral("Composições (kits)"), rgTipo);
    rbComposicoes->setObjectName(QStringLiteral("rbComposicoes"));
    tipos->addWidget(rbProdutos);
    tipos->addWidget(rbComposicoes);
    tipos->addStretch();
    FGrupoTipo = new QButtonGroup(this);
    FGrupoTipo->addButton(rbProdutos, 0);
    FGrupoTipo->addButton(rbComposicoes, 1);
    // idClicked answers clicks and not setChecked, so this default starts no search of its own.
    rbProdutos->setChecked(true);
    LayoutFiltro()->addWidget(rgTipo);
    connect(FGrupoTipo, &QButtonGroup::idClicked, this, &TFormLcPro::rgTipoClick);

    InstalarTeclas();
    // Has to follow the radio buttons, since MontarConsulta reads them through TipoPesquisa. It is
    // called here and not left to the base constructor, where a virtual call would not yet reach
    // this class's overrides.
    Pesquisar();
}

int TFormLcPro::TipoPesquisa() const { return rbComposicoes->isChecked() ? 1 : 0; }

// Searches at once for the other kind of item, then returns the focus to the text so that typing
// can go on.
void TFormLcPro::rgTipoClick()
{
    Pesquisar();
    edPesquisa->setFocus();
}

ConsultaBusca TFormLcPro::MontarConsulta(const QString& texto) const { return ConsultaItens(texto, TipoPesquisa() == 1); }

// Static and free of widgets: the text and the kind of item are all it needs. Typed text goes into
// the parameters, and both branches leave a trailing space so that the filter and ORDER BY can be
// appended directly.
ConsultaBusca TFormLcPro::ConsultaItens(const QString& texto, bool composicoes)
{
    ConsultaBusca c;
    const FiltroPesquisa filtro =
        FiltroPesquisa(texto).Contem(QStringLiteral("NOME")).ComecaCom(QStringLiteral("CODIGO"));
    if (!composicoes) {
        // Items for sale: "Vendas", null or blank; internal products never show.
        c.sql = QStringLiteral("SELECT FIRST %1 CODIGO, NOME, COALESCE(ESTGERAL, 0) AS ESTOQUE, COALESCE(VALOR, 0) AS VALOR "
                               "FROM PRODUTOS "
                               "WHERE (TIPOPROD = CAST(:TIPO_PRODUTO AS VARCHAR(15)) OR TIPOPROD IS NULL OR TRIM(TIPOPROD) = '') ")
                    .arg(LimiteItens);
        c.parametros.insert(QStringLiteral("TIPO_PRODUTO"), QStringLiteral("Vendas"));
        // The WHERE already exists here, so the filter only adds to it. The parentheses around the
        // TIPOPROD tests keep their ORs together; without them the added condition would bind to
        // the last test alone.
        filtro.Acrescentar(c.sql, c.parametros);
    } else {
        // KITMASTER is read without a stock figure, so a typed zero stands in for ESTOQUE, and
        // VALOT is renamed VALOR to fit the common columns. There is no condition yet, hence the
        // "WHERE " handed to the filter below.
        c.sql = QStringLiteral("SELECT FIRST %1 CODIGO, NOME, CAST(0 AS NUMERIC(15,3)) AS ESTOQUE, COALESCE(VALOT, 0) AS VALOR "
                               "FROM KITMASTER ")
                    .arg(LimiteItens);
        filtro.Acrescentar(c.sql, c.parametros, QStringLiteral("WHERE "));
    }
    // CODIGO settles the order between equal names, which also decides which of them fall inside
    // the limit.
    c.sql += QStringLiteral("ORDER BY NOME, CODIGO");
    return c;
}

void TFormLcPro::AposPesquisar()
{
    // Remembers the kind of the rows now listed. The summary and GravarEscolha use this flag and
    // not the radio buttons, so they describe the rows that were actually fetched. The stock
    // column is hidden for compositions because its value there is a constant zero.
    FComposicoesListadas = TipoPesquisa() == 1;
    gridItens->setColumnHidden(dsItens->ColunaDoCampo(QStringLiteral("ESTOQUE")), FComposicoesListadas);
}

QString TFormLcPro::TextoResumo() const
{
    const int n = dsItens->Linhas();
    if (n == 0)
        return QStringLiteral("Nenhum item encontrado para a pesquisa informada.");
    // With 3 products listed this reads "3 produtos exibidos. A consulta mostra até 200
    // resultados."
    return QStringLiteral("%1 %2 exibidos. A consulta mostra até %3 resultados.")
        .arg(n)
        .arg(FComposicoesListadas ? QStringLiteral("composições") : QStringLiteral("produtos"))
        .arg(LimiteItens);
}

// CodigoSelecionado gets the bare code, while ItemSelecionado also tells the kind: code 12 gives
// "12" for a product and "*12" for a composition. Without the asterisk a product and a composition
// with the same code could not be told apart.
void TFormLcPro::GravarEscolha(const QString& codigo)
{
    CodigoSelecionado = codigo;
    ItemSelecionado = FComposicoesListadas ? QStringLiteral("*") + codigo : codigo;
}

void TFormLcPro::GravarSemEscolha()
{
    CodigoSelecionado.clear();
    ItemSelecionado.clear();
}

// ---------------------------------------------------------------------------
// TFormBusca

namespace {
// Also the threshold in TextoResumo that separates an exact count from a list that may be cut
// short.
constexpr int LimiteClientes = 100;
}

DescricaoBusca TFormBusca::DescricaoClientes()
{
    DescricaoBusca d;
    d.nomeClasse = QStringLiteral("TFormBusca");
    d.titulo = QStringLiteral("Pesquisa de clientes");
    d.tamanho = QSize(760, 522);
    d.minimo = QSize(680, 480);
    d.maximo = QSize(1000, 600);
    d.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 80, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 280},
        {QStringLiteral("CNPJ"), QStringLiteral("CPF/CNPJ"), 140},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 130},
        {QStringLiteral("FONE"), QStringLiteral("TELEFONE"), 110},
    };
    d.limite = LimiteClientes;
    d.intervaloMs = 300;
    d.textoPesquisando = QStringLiteral("Pesquisando...");
    d.teclaCtrlEnter = false;
    d.enterPesquisaSoPendente = true;
    d.enterGradeSoComLinhas = false;
    d.avisoSemLinhas = QStringLiteral("Selecione um cliente para continuar.");
    return d;
}

// Returns ENDERECO, ESTADO and REF as well, although the grid has no column for them.
ConsultaBusca TFormBusca::ConsultaClientes(const QString& texto)
{
    ConsultaBusca c;
    c.sql = QStringLiteral("SELECT FIRST %1 CODIGO, NOME, CNPJ, ENDERECO, CIDADE, ESTADO, FONE, REF FROM CLIENTES ")
                .arg(LimiteClientes);
    // CODIGO is cast to text because a prefix is compared: typing 12 is meant to find 12 and also
    // 120. A name match and a code match are alternatives within the same filter.
    FiltroPesquisa(texto)
        .Contem(QStringLiteral("NOME"))
        .ComecaCom(QStringLiteral("CAST(CODIGO AS VARCHAR(20))"))
        .Acrescentar(c.sql, c.parametros, QStringLiteral("WHERE "));
    c.sql += QStringLiteral("ORDER BY NOME, CODIGO");
    return c;
}

// The search waits for this constructor body, where the overrides of TFormBusca are already in
// effect.
TFormBusca::TFormBusca(QWidget* parent) : DialogoBusca(DescricaoClientes(), parent) { Pesquisar(); }

QString TFormBusca::TextoResumo() const
{
    const int n = dsItens->Linhas();
    if (n == 0)
        return QStringLiteral("Nenhum cliente encontrado.");
    // Below the limit the count is exact: 37 rows give "37 cliente(s) encontrado(s)." At 100 rows
    // the query may have left clients out, so the text asks for a narrower search instead of
    // claiming a total.
    if (n < LimiteClientes)
        return QStringLiteral("%1 cliente(s) encontrado(s).").arg(n);
    return QStringLiteral("%1 registros exibidos. Refine a pesquisa para localizar mais rapidamente.").arg(LimiteClientes);
}

// ---------------------------------------------------------------------------
// TFormBuscaVend

namespace {

constexpr int LimiteProfissionais = 300;

DescricaoBusca DescricaoProfissionais()
{
    DescricaoBusca d;
    d.nomeClasse = QStringLiteral("TFormBuscaVend");
    d.titulo = QStringLiteral("Selecionar profissional");
    d.tamanho = QSize(760, 500);
    d.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 90, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("PROFISSIONAL"), 400},
    };
    d.limite = LimiteProfissionais;
    d.intervaloMs = 350;
    // Goes with a constructor that, unlike those of the other lookups here, does not call
    // Pesquisar.
    d.pesquisarAoCriar = false;
    d.enterPesquisaSoPendente = true;
    d.enterGradeSoComLinhas = true;
    // TextoResumo names the current row, so its text depends on the row as well as on the number
    // of rows.
    d.resumoSegueLinha = true;
    d.avisoSemLinhas = QStringLiteral("Selecione um profissional.");
    // Callers read "0" as no professional; BuscarProfissional writes the same value when it
    // answers false.
    d.semEscolha = DescricaoBusca::SemEscolha::Zero;
    d.erroConexao = QStringLiteral("A conexao principal do sistema nao esta disponivel.");
    return d;
}

} // namespace

TFormBuscaVend::TFormBuscaVend(QWidget* parent) : DialogoBusca(DescricaoProfissionais(), parent) {}

// Matches part of the name or the code. The code goes through LerInteiroSimples, so it is handled
// as a number and not as the text prefix used for clients. ID is fetched but not shown.
ConsultaBusca TFormBuscaVend::MontarConsulta(const QString& texto) const
{
    ConsultaBusca c;
    c.sql = QStringLiteral("SELECT FIRST %1 ID, CODIGO, NOME FROM VENDEDOR ").arg(LimiteProfissionais);
    FiltroPesquisa(texto)
        .Contem(QStringLiteral("NOME"))
        .Codigo(QStringLiteral("CODIGO"), LerInteiroSimples)
        .Acrescentar(c.sql, c.parametros, QStringLiteral("WHERE "));
    c.sql += QStringLiteral("ORDER BY NOME, CODIGO");
    return c;
}

QString TFormBuscaVend::TextoResumo() const
{
    const int n = dsItens->Linhas();
    if (n == 0)
        return QStringLiteral("Nenhum profissional encontrado.");
    return QStringLiteral("%1 profissional(is) encontrado(s). Selecionado: %2").arg(n).arg(TextoAtual(QStringLiteral("NOME")));
}

// ---------------------------------------------------------------------------
// TFormBuscaFor

namespace {

constexpr int LimiteFornecedores = 300;

DescricaoBusca DescricaoFornecedores()
{
    DescricaoBusca d;
    d.nomeClasse = QStringLiteral("TFormBuscaFor");
    d.titulo = QStringLiteral("Localizar fornecedor");
    d.tamanho = QSize(960, 600);
    d.minimo = QSize(780, 520);
    d.semBorda = false;
    d.redimensionavel = true;
    d.cores = DescricaoBusca::Cores::CoresJanela;
    d.arredondar = false;
    d.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 80, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("FORNECEDOR"), 300},
        {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 150},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 150},
        {QStringLiteral("ESTADO"), QStringLiteral("UF"), 40},
        {QStringLiteral("FONE"), QStringLiteral("TELEFONE"), 120},
    };
    d.limite = LimiteFornecedores;
    d.intervaloMs = 350;
    d.teclaF5 = false;
    d.teclaCtrlF = true;
    // Enter is set to choose the supplier, which is also what the summary line promises the user;
    // change the two together.
    d.enter = DescricaoBusca::Enter::Seleciona;
    d.selecionarPadrao = true;
    d.semEscolha = DescricaoBusca::SemEscolha::Limpar;
    return d;
}

} // namespace

TFormBuscaFor::TFormBuscaFor(QWidget* parent) : DialogoBusca(DescricaoFornecedores(), parent) { Pesquisar(); }

// Unlike the other lookups, it also searches inside the CNPJ, so part of a document number finds
// its supplier.
ConsultaBusca TFormBuscaFor::MontarConsulta(const QString& texto) const
{
    ConsultaBusca c;
    c.sql = QStringLiteral("SELECT FIRST %1 ID, CODIGO, NOME, CNPJ, CIDADE, ESTADO, FONE FROM FORNECEDOR ")
                .arg(LimiteFornecedores);
    FiltroPesquisa(texto)
        .Contem(QStringLiteral("NOME"))
        .Contem(QStringLiteral("CNPJ"))
        .Codigo(QStringLiteral("CODIGO"), LerInteiroSimples)
        .Acrescentar(c.sql, c.parametros, QStringLiteral("WHERE "));
    c.sql += QStringLiteral("ORDER BY NOME, CODIGO");
    return c;
}

QString TFormBuscaFor::TextoResumo() const
{
    return dsItens->Linhas() > 0 ? QStringLiteral("Duplo clique ou Enter seleciona o fornecedor destacado.")
                                 : QStringLiteral("Nenhum fornecedor encontrado.");
}

// ---------------------------------------------------------------------------
// TFormLcKit

namespace {

// Sets no row limit, in step with a query that has no FIRST: the whole list is loaded once and
// typing only moves within it. Esc, F5, Ctrl+Enter and the footer buttons are switched off here.
DescricaoBusca DescricaoKits()
{
    DescricaoBusca d;
    d.nomeClasse = QStringLiteral("TFormLcKit");
    d.titulo = QStringLiteral("Pesquisa Composição");
    d.tamanho = QSize(642, 480);
    d.centrarNaPrincipal = true;
    d.cores = DescricaoBusca::Cores::CoresJanela;
    d.arredondar = false;
    d.corCard = true;
    d.arredondarJanela = 25;
    d.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 90, TipoColuna::Codigo},
        {QStringLiteral("NOME"), QStringLiteral("NOME"), 330},
        {QStringLiteral("VALOT"), QStringLiteral("VALOR"), 110, Direita, QStringLiteral("#,##0.00")},
    };
    d.intervaloMs = 0;
    d.botoesRodape = false;
    d.teclaEsc = false;
    d.teclaF5 = false;
    d.teclaCtrlEnter = false;
    d.enter = DescricaoBusca::Enter::ProximoControle;
    // The result travels in Label7, so closing this dialog should leave the shared strings as they
    // were.
    d.semEscolha = DescricaoBusca::SemEscolha::Nada;
    return d;
}

} // namespace

TFormLcKit::TFormLcKit(QWidget* parent) : DialogoBusca(DescricaoKits(), parent)
{
    Label7 = new QLabel(pnlRodape);
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont f = Label7->font();
    f.setBold(true);
    Label7->setFont(f);
    LayoutRodape()->addWidget(Label7);
    // Label7 takes the place of the usual summary in the footer.
    lblResumo->hide();
    connect(gridItens, &GradeBusca::TeclaOuClique, this, &TFormLcKit::AtualizarRotulo);

    InstalarTeclas();
    Pesquisar();
    // The caption is the result, so it must be filled once the rows are loaded. Without this call,
    // closing the dialog before touching the grid would hand back an empty code.
    AtualizarRotulo();
}

// The typed text is ignored on purpose: TextoAlterado moves through the loaded rows instead of
// querying again.
ConsultaBusca TFormLcKit::MontarConsulta(const QString&) const
{
    return {QStringLiteral("SELECT ID, CODIGO, NOME, VALOT FROM KITMASTER ORDER BY CODIGO"), {}};
}

// Writes the caption in the form CodigoDoRotulo takes apart, for example "12 - Corte". The
// separator " - " must stay the same in both methods.
void TFormLcKit::AtualizarRotulo()
{
    const int linha = LinhaAtual();
    Label7->setText(dsItens->Texto(linha, QStringLiteral("CODIGO")) + QStringLiteral(" - ")
                    + dsItens->Texto(linha, QStringLiteral("NOME")));
}

// With "Bolo", "Barba" and "Barba e corte" in code order, typing "Bar" stops at the second row.
// The comparison is case-sensitive, so "bar" finds none of them. Empty text or no match leaves the
// current row where it is.
void TFormLcKit::TextoAlterado()
{
    // A locate on NOME: the first composition, in code order, whose name
    // starts with the text as typed.
    const QString texto = edPesquisa->text();
    if (texto.isEmpty())
        return;
    const int campo = dsItens->IndiceCampo(QStringLiteral("NOME"));
    for (int i = 0; i < dsItens->Linhas(); ++i) {
        if (dsItens->Valor(i, campo).toString().startsWith(texto)) {
            gridItens->setCurrentIndex(dsItens->index(i, 0));
            gridItens->scrollTo(dsItens->index(i, 0));
            return;
        }
    }
}

// For "12 - Corte - Barba" the first separator is at 2, so the code is "12" and the rest of the
// name does no harm. A caption made from two empty texts is just " - ", with the separator at 0,
// and gives an empty code.
QString TFormLcKit::CodigoDoRotulo(const QString& rotulo)
{
    const int p = rotulo.indexOf(QStringLiteral(" - "));
    if (p <= 0)
        return QString();
    return rotulo.left(p).trimmed();
}

// ---------------------------------------------------------------------------
// Callers' helpers

namespace {

// The active window stands in for a missing parent. It can be null too, and the dialog then has no
// parent.
QWidget* Pai(QWidget* pai) { return pai ? pai : QApplication::activeWindow(); }

// The dialog lives inside the action and is destroyed at its end, so Selecionado has to be read
// there. The result starts as false and stays so if the action stops before that last line.
template <class Dialogo>
bool Mostrar(QWidget* pai)
{
    bool escolheu = false;
    ProtegerAcao([&] {
        Dialogo dialogo(Pai(pai));
        Dialogos::Executar(dialogo);
        escolheu = dialogo.Selecionado();
    });
    return escolheu;
}

} // namespace

// Clearing first keeps the code of an earlier lookup from passing for this one's. A row chosen
// with a blank code counts as no choice.
bool BuscarCliente(QWidget* pai)
{
    CodigoSelecionado.clear();
    return Mostrar<TFormBusca>(pai) && !CodigoSelecionado.trimmed().isEmpty();
}

// Every path that answers false leaves "0", including one where the dialog stopped before writing
// its own result.
bool BuscarProfissional(QWidget* pai)
{
    CodigoSelecionado.clear();
    const bool escolheu = Mostrar<TFormBuscaVend>(pai);
    if (!escolheu)
        CodigoSelecionado = QStringLiteral("0");
    return escolheu;
}

bool BuscarFornecedor(QWidget* pai)
{
    CodigoSelecionado.clear();
    return Mostrar<TFormBuscaFor>(pai) && !CodigoSelecionado.trimmed().isEmpty();
}

// Both strings are cleared, but ItemSelecionado decides the answer, since it is the one that
// carries the kind of item.
bool BuscarProdutoOuComposicao(QWidget* pai)
{
    CodigoSelecionado.clear();
    ItemSelecionado.clear();
    return Mostrar<TFormLcPro>(pai) && !ItemSelecionado.trimmed().isEmpty();
}

// Leaves CodigoSelecionado alone. The caption is read while the dialog still exists, and the code
// stays empty if the action stops before that.
QString BuscarComposicaoKit(QWidget* pai)
{
    QString codigo;
    ProtegerAcao([&] {
        TFormLcKit dialogo(Pai(pai));
        Dialogos::Executar(dialogo);
        codigo = TFormLcKit::CodigoDoRotulo(dialogo.Label7->text());
    });
    return codigo;
}
