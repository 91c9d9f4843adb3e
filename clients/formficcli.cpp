/*
 * Prints what a client took, filtered by a range of caixas and by product. TFormFicCli checks the
 * filters, queries the stock ledger and turns the rows into Movimento values; Montar copies or
 * groups them into a Ficha, and Preencher writes that into the table FTabela. A TFormFicCliQui
 * then reads the table through a pointer and describes the page in Modelo. Configurar has to run
 * before the preview, since it supplies the table, the header lines and the grand total.
 */
#include "clients/formficcli.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "core/cadastro/formvercaixa.h"
#include "registrations/buscas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace FichaCliente {

QString Descricao(const Movimento& m)
{
    const QString nome = m.produto.trimmed();
    if (!nome.isEmpty())
        return nome;
    const QString historico = m.historico.trimmed();
    if (!historico.isEmpty())
        return historico;
    return m.codigo.trimmed();
}

namespace {
// Movements without a product code are told apart by their history text, so two different services
// don't merge into one line just because both codes are empty.
QString Chave(const Movimento& m)
{
    const QString codigo = m.codigo.trimmed();
    return codigo.isEmpty() ? m.historico.trimmed() : codigo;
}
} // namespace

// Builds the report lines in input order. In analytic mode a movement becomes a line of its own;
// in synthetic mode movements with the same Chave are added to the first line that had it, which
// keeps its caixa, name and date. Gerar's ORDER BY therefore decides which of those values a
// merged line shows.
Ficha Montar(const QList<Movimento>& movimentos, bool analitico)
{
    Ficha f;
    // Maps a key to its position in f.linhas. Positions stay valid while the list grows, whereas
    // pointers to its elements could dangle after an append.
    QHash<QString, int> indice;
    for (const Movimento& m : movimentos) {
        const Dinheiro valorLinha = m.quantidade * m.valor;
        // Summed before the branch, so the total is the same in both modes.
        f.total += valorLinha;
        if (!analitico) {
            const QString chave = Chave(m);
            const auto it = indice.constFind(chave);
            if (it != indice.constEnd()) {
                Linha& l = f.linhas[*it];
                l.sai += m.quantidade;
                l.entrada += valorLinha;
                // Weighted average: 2 at 10.00 and then 3 at 12.00 give sai 5, entrada 20 + 36 =
                // 56 and custo 11.20. Quantities such as 2 and -2 cancel out, and the zero test
                // avoids dividing by that sum.
                l.custo = l.sai.EhZero() ? Dinheiro() : l.entrada / l.sai;
                continue;
            }
            indice.insert(chave, static_cast<int>(f.linhas.size()));
        }
        Linha l;
        l.classe = analitico ? m.codigo.trimmed() : Chave(m);
        l.caixa = m.caixa;
        l.nome = Descricao(m);
        l.data = m.data;
        l.entrada = valorLinha;
        l.sai = m.quantidade;
        l.custo = m.valor;
        f.linhas.append(l);
    }
    return f;
}

// Amounts are stored as text, which the numero helper in Modelo parses back. The order of the
// names in Abrir must match the order of the values in Adicionar. An empty ficha still opens the
// table but adds no rows, which Gerar detects with Vazio.
void Preencher(const Ficha& ficha, DadosRelatorio& tabela)
{
    tabela.Abrir({QStringLiteral("Duplicata"), QStringLiteral("Classe"), QStringLiteral("Unidade"),
                  QStringLiteral("Nome"), QStringLiteral("entrada"), QStringLiteral("sai"), QStringLiteral("custo"),
                  QStringLiteral("Data"), QStringLiteral("index")});
    tabela.Reservar(static_cast<int>(ficha.linhas.size()));
    int n = 0;
    for (const Linha& l : ficha.linhas) {
        ++n;
        tabela.Adicionar({QStringLiteral("%1").arg(n, 13, 10, QLatin1Char('0')), l.classe, QString::number(l.caixa),
                          l.nome, l.entrada.ParaTexto(), l.sai.ParaTexto(), l.custo.ParaTexto(),
                          FormatarData(l.data, false), QString::number(n)});
    }
}

} // namespace FichaCliente

// ---------------------------------------------------------------------------
// TFormFicCliQui
// ---------------------------------------------------------------------------
TFormFicCliQui::TFormFicCliQui() : FormRelatorio(QStringLiteral("TFormFicCliQui"))
{
    FEmpresa = CabecalhoEmpresa::LerCurto(Conexao());
}

// Checks the table before storing anything, so a refused call leaves the earlier settings
// untouched. The table itself isn't copied: the caller keeps ownership and must leave it alive
// while the report uses it.
void TFormFicCliQui::Configurar(const DadosRelatorio* AItens, const QString& ACliente, const QString& ATipoRelatorio,
                                const QString& ACaixaInicial, const QString& ACaixaFinal, const QString& AProduto,
                                const Dinheiro& ATotal)
{
    if (!AItens)
        throw ErroSistema(QStringLiteral("A consulta do relatorio nao foi informada."));
    if (!AItens->Aberto())
        throw ErroSistema(QStringLiteral("A consulta do relatorio nao esta aberta."));
    FItens = AItens;
    FTotalRelatorio = ATotal;
    FCliente = QStringLiteral("Cliente: ") + ACliente;
    const QString produto = AProduto.trimmed();
    FFiltros = QStringLiteral("Tipo: %1   Caixa: %2 ate %3   Produto: %4")
                   .arg(ATipoRelatorio, ACaixaInicial, ACaixaFinal,
                        produto.isEmpty() || produto == QLatin1String("0") ? QStringLiteral("Todos") : AProduto);
}

ModeloRelatorio TFormFicCliQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.margemMm = 10;
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("Movimento por cliente");
    m.filtros = {FCliente, FFiltros};
    m.nomesFiltros = {QStringLiteral("lblCliente"), QStringLiteral("lblFiltros")};
    m.rodape = QStringLiteral("Relatorio gerado pelo Lumiva Quirvel");
    const auto numero = [](const LinhaRelatorio& l, const char* campo) {
        return Dinheiro::DeTexto(l.Texto(QString::fromLatin1(campo))).Arredondar(4);
    };
    // Builds a right-aligned amount column whose value comes from the callback f, which is why the
    // field name is empty.
    const auto valor = [&](const char* nome, const QString& titulo, double x, const char* mascara,
                           std::function<Dinheiro(const LinhaRelatorio&)> f) {
        ColunaRelatorio c = ColunaCampo(nome, titulo, x, 90, "", TipoValor::Moeda);
        c.alinhamento = Alinhamento::Direita;
        c.mascara = QString::fromLatin1(mascara);
        c.moeda = std::move(f);
        return c;
    };
    // The callbacks copy numero with [=] because they outlive this method's locals inside the
    // returned model. Total is worked out per line: 2.5 at 4.20 gives 10.50.
    m.colunas = {
        ColunaCampo("qrdCaixa", QStringLiteral("Caixa"), 8, 50, "Unidade"),
        ColunaCampo("qrdData", QStringLiteral("Data"), 62, 78, "Data"),
        ColunaLivre("qrdNome", QStringLiteral("Produto / historico"), 144, 270, "Nome"),
        valor("lblValor", QStringLiteral("Valor"), 418, "#,##0.00", [=](const LinhaRelatorio& l) { return numero(l, "custo"); }),
        valor("lblSaida", QStringLiteral("Saida"), 512, "#,##0.###", [=](const LinhaRelatorio& l) { return numero(l, "sai"); }),
        valor("lblTotal", QStringLiteral("Total"), 606, "#,##0.00",
              [=](const LinhaRelatorio& l) { return (numero(l, "custo") * numero(l, "sai")).Arredondar(4); }),
    };
    // The grand total is the sum Montar took from the movements, so it isn't rebuilt from the
    // averaged unit values of the printed lines.
    m.resumo = ResumoContagem(QStringLiteral("Total geral"), QString(),
                              {ItemResumoValor(QStringLiteral("Total geral"), "lblTotalGeral", "lblTotal", FTotalRelatorio)});
    return m;
}

// ---------------------------------------------------------------------------
// TFormFicCli
// ---------------------------------------------------------------------------
namespace {
TelaGerarRelatorio::Opcoes OpcoesFicCli()
{
    TelaGerarRelatorio::Opcoes o{QStringLiteral("TFormFicCli"), QStringLiteral("Movimento de produto por cliente"),
                                 QStringLiteral("Movimento de produto por cliente"),
                                 QStringLiteral("Produtos e servicos levados pelo cliente"), QStringLiteral("Imprimir")};
    // Gerar sets real percentages on ProgressBar1, so the bar doesn't run as a marquee.
    o.marquee = false;
    return o;
}

QLineEdit* CampoNumero(QWidget* pai, const char* nome, const QString& texto)
{
    QLineEdit* e = NovaEdicao(pai, QString::fromLatin1(nome), 9);
    CampoNumerico(e);
    e->setText(texto);
    return e;
}
} // namespace

TFormFicCli::TFormFicCli(QWidget* parent) : TelaGerarRelatorio(OpcoesFicCli(), parent)
{
    Edit3 = CampoNumero(pnlCard, "Edit3", QString());
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), Edit3));
    Edit3->setToolTip(QStringLiteral("Codigo"));
    Label1 = NovoRotulo(pnlCard, QString(), QStringLiteral("Label1"));
    btnBuscaCliente = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnBuscaCliente"), true);
    auto* cliente = new QWidget(pnlCard);
    auto* lc = new QHBoxLayout(cliente);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(Edit3);
    lc->addWidget(Label1, 1);
    AdicionarFiltro(QStringLiteral("Cliente"), cliente, btnBuscaCliente);
    // Edit3 sits inside a wrapper widget, and AdicionarFiltro is given the wrapper. The filter is
    // installed here directly so that the field's own keys reach this form.
    Edit3->installEventFilter(this);
    Edit1 = CampoNumero(pnlCard, "Edit1", QStringLiteral("0"));
    btnCaixaInicial = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnCaixaInicial"), true);
    AdicionarFiltro(QStringLiteral("Caixa inicial"), Edit1, btnCaixaInicial);
    Edit2 = CampoNumero(pnlCard, "Edit2", QStringLiteral("0"));
    btnCaixaFinal = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnCaixaFinal"), true);
    AdicionarFiltro(QStringLiteral("Caixa final"), Edit2, btnCaixaFinal);
    ComboBox1 = Nomeado(new QComboBox(pnlCard), QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Analitico"), QStringLiteral("Sintetico")});
    ComboBox1->setCurrentIndex(1);
    AdicionarFiltro(QStringLiteral("Tipo de relatorio"), ComboBox1);
    Edit4 = CampoNumero(pnlCard, "Edit4", QStringLiteral("0"));
    // Edit4 goes to the query as text and isn't passed through LerInteiro, so a code longer than
    // an int can hold is fine here.
    Edit4->setMaxLength(14);
    Edit4->setToolTip(QStringLiteral("0 = todos"));
    btnProduto = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnProduto"), true);
    AdicionarFiltro(QStringLiteral("Produto"), Edit4, btnProduto);
    lblProdutoNome = NovoRotulo(pnlCard, QStringLiteral("Todos os produtos"), QStringLiteral("lblProdutoNome"));
    GradeFiltros()->addWidget(lblProdutoNome, GradeFiltros()->rowCount(), 1, 1, 2);
    Status(QStringLiteral("Informe os filtros e clique em Imprimir."));

    connect(Edit3, &QLineEdit::editingFinished, this, [this] {
        if (LerInteiro(Edit3) > 0)
            LocalizarCliente();
    });
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { LerInteiro(Edit1); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { LerInteiro(Edit2); });
    connect(Edit4, &QLineEdit::editingFinished, this, &TFormFicCli::ProdutoSaiu);
    connect(btnBuscaCliente, &QPushButton::clicked, this, [this] {
        ProtegerAcao([this] {
            BuscarCliente(this);
            if (CodigoSelecionado.trimmed().isEmpty())
                return;
            // setText doesn't emit editingFinished, so the lookup is called here to refresh
            // Label1.
            Edit3->setText(CodigoSelecionado.trimmed());
            LocalizarCliente();
            Edit1->setFocus();
        });
    });
    for (QLineEdit* campo : {Edit1, Edit2}) {
        QPushButton* botao = campo == Edit1 ? btnCaixaInicial : btnCaixaFinal;
        // Captures campo by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(botao, &QPushButton::clicked, this, [this, campo] {
            ProtegerAcao([&] {
                const QString numero = TFormVerCaixa::Escolher(this);
                if (!numero.isEmpty())
                    campo->setText(numero);
                LerInteiro(campo);
            });
        });
    }
    connect(btnProduto, &QPushButton::clicked, this, [this] {
        ProtegerAcao([this] {
            BuscarProdutoOuComposicao(this);
            const QString codigo = CodigoSelecionado.trimmed();
            if (codigo.isEmpty())
                return;
            Edit4->setText(codigo);
            lblProdutoNome->setText(QStringLiteral("Produto selecionado: ") + codigo);
        });
    });
}

// The base class handles the event first, so the focus set here is the last word.
void TFormFicCli::showEvent(QShowEvent* evento)
{
    TelaGerarRelatorio::showEvent(evento);
    Edit3->setFocus();
}

// Normalises a field and returns its number: "0012" becomes 12, while blank, non-numeric or
// out-of-range text becomes 0. The cleaned text is written back, so the report header shows the
// same numbers the query uses.
int TFormFicCli::LerInteiro(QLineEdit* campo)
{
    bool ok = false;
    int v = campo->text().trimmed().toInt(&ok);
    if (!ok)
        v = 0;
    campo->setText(QString::number(v));
    return v;
}

// Tests the trimmed text, not its numeric value: empty and "0" mean no product filter, and other
// text is matched against the code as typed.
bool TFormFicCli::ProdutoFiltrado() const
{
    const QString t = Edit4->text().trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// Depends on the combo text beginning with "Ana", so renaming that item in the constructor would
// switch the report to the synthetic form.
bool TFormFicCli::RelatorioAnalitico() const
{
    return ComboBox1->currentText().left(3).compare(QLatin1String("Ana"), Qt::CaseInsensitive) == 0;
}

// Restores the 0 that means no product filter and keeps the label in step. The code isn't looked
// up, so the label just repeats what was typed.
void TFormFicCli::ProdutoSaiu()
{
    if (Edit4->text().trimmed().isEmpty())
        Edit4->setText(QStringLiteral("0"));
    lblProdutoNome->setText(ProdutoFiltrado() ? QStringLiteral("Produto selecionado: ") + Edit4->text()
                                              : QStringLiteral("Todos os produtos"));
}

// Looks up the code in Edit3 and puts the name, or the not-found text, into Label1. Gerar relies
// on this side effect, because it prints Label1 beside the code in the report header.
bool TFormFicCli::LocalizarCliente()
{
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM CLIENTES WHERE CODIGO = :CODIGO"),
                                  {{QStringLiteral("CODIGO"), Edit3->text().trimmed().toInt()}});
    const bool achou = ProximaLinha(q);
    Label1->setText(achou ? TextoAparado(q.value(1)) : QStringLiteral("Cliente nao localizado"));
    q.finish();
    return achou;
}

// Walks the filters with Enter and returns true to report the key as handled. Moving the focus
// also makes the line edit left behind emit editingFinished, which runs its clean-up or lookup.
bool TFormFicCli::TeclaFiltro(QObject* alvo, QKeyEvent* tecla)
{
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    QWidget* proximo = nullptr;
    if (alvo == Edit3)
        proximo = Edit1;
    else if (alvo == Edit1)
        proximo = Edit2;
    else if (alvo == Edit2)
        proximo = ComboBox1;
    else if (alvo == ComboBox1)
        proximo = Edit4;
    else if (alvo == Edit4) {
        // The focus stays in Edit4, so its editingFinished hasn't run yet and the field is brought
        // up to date before printing.
        ProdutoSaiu();
        btnImprimirClick();
        return true;
    } else {
        return false;
    }
    proximo->setFocus();
    return true;
}

// The client checks come before FTabela and FTotal are reset, so a refused client leaves the
// previous result in place.
void TFormFicCli::Gerar()
{
    const int cliente = LerInteiro(Edit3);
    if (cliente <= 0) {
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Informe o codigo do cliente."), QStringLiteral("1"));
        Edit3->setFocus();
        return;
    }
    if (!LocalizarCliente()) {
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Cliente nao localizado."), QStringLiteral("1"));
        Edit3->setFocus();
        return;
    }
    const int caixaIni = LerInteiro(Edit1);
    const int caixaFim = LerInteiro(Edit2);
    FTabela.Fechar();
    FTotal = Dinheiro();
    Status(QStringLiteral("Consultando movimentos..."));

    // The left join keeps ledger rows whose code has no product. Their PRODUTO_NOME is NULL, and
    // Descricao then falls back to the history.
    QString sql = QStringLiteral("SELECT E.DATA, E.CAIXA, E.CODIGO, E.HISTORICO, E.SAIDA, E.VALOR, P.NOME AS PRODUTO_NOME "
                                 "FROM ESTFIC E LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO "
                                 "WHERE E.CLIENTE = :CLIENTE AND E.NFISCAL IS NOT NULL AND E.NFISCAL <> 0");
    QVariantMap p{{QStringLiteral("CLIENTE"), cliente}};
    // A bound of 0 adds no condition. With neither bound set, rows whose CAIXA is NULL stay in as
    // well; a comparison would drop them.
    if (caixaIni > 0) {
        sql += QStringLiteral(" AND E.CAIXA >= :CAIXA_INI");
        p.insert(QStringLiteral("CAIXA_INI"), caixaIni);
    }
    if (caixaFim > 0) {
        sql += QStringLiteral(" AND E.CAIXA <= :CAIXA_FIM");
        p.insert(QStringLiteral("CAIXA_FIM"), caixaFim);
    }
    if (ProdutoFiltrado()) {
        sql += QStringLiteral(" AND E.CODIGO = :CODIGO");
        p.insert(QStringLiteral("CODIGO"), Edit4->text().trimmed());
    }
    sql += QStringLiteral(" ORDER BY E.CAIXA, E.DATA, E.CODIGO");
    DadosRelatorio linhas;
    linhas.CarregarSql(Conexao(), sql, p);
    QList<FichaCliente::Movimento> movimentos;
    movimentos.reserve(linhas.Quantidade());
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        FichaCliente::Movimento m;
        m.data = DataDoValor(linhas.Valor(i, QStringLiteral("DATA")));
        m.caixa = linhas.Valor(i, QStringLiteral("CAIXA")).toInt();
        m.codigo = TextoAparado(linhas.Valor(i, QStringLiteral("CODIGO")));
        m.historico = TextoAparado(linhas.Valor(i, QStringLiteral("HISTORICO")));
        m.produto = TextoAparado(linhas.Valor(i, QStringLiteral("PRODUTO_NOME")));
        m.quantidade = ValorCampoMoeda(&linhas, i, QStringLiteral("SAIDA"));
        m.valor = ValorCampoMoeda(&linhas, i, QStringLiteral("VALOR"));
        movimentos.append(m);
        // 100LL makes the product 64-bit, since an int would overflow above 21,474,836 rows. Row
        // 50 of 200 sets 25, and with no rows the loop body, and so the division, isn't reached.
        ProgressBar1->setValue(static_cast<int>((i + 1) * 100LL / linhas.Quantidade()));
    }
    const FichaCliente::Ficha ficha = FichaCliente::Montar(movimentos, RelatorioAnalitico());
    FichaCliente::Preencher(ficha, FTabela);
    FTotal = ficha.total;
    if (FTabela.Vazio()) {
        Status(QStringLiteral("Nenhum movimento encontrado."));
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Nenhum movimento localizado para os filtros informados."),
                        QStringLiteral("1"));
        return;
    }
    Status(QStringLiteral("%1 item(ns) prontos para impressao.").arg(FTabela.Quantidade()));
    TFormFicCliQui relatorio;
    // The report points at FTabela, a member that outlives this local object.
    relatorio.Configurar(&FTabela, Edit3->text() + QStringLiteral(" - ") + Label1->text(), ComboBox1->currentText(),
                         Edit1->text(), Edit2->text(), Edit4->text(), FTotal);
    relatorio.Visualizar(this);
}
