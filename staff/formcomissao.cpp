/*
 * Lets the user choose a range of cash registers, a professional, a payment form and a percentage,
 * then computes and previews that professional's commission report. The dialog turns its fields
 * into a Comissao::Filtro, loads the matching service lines into its own FServicos and reads the
 * balance and the rent. It then passes all of this to a TFormComissaoQui, which computes the lines
 * and totals once in Configurar and describes the page in Modelo. The report keeps only a pointer
 * to the dataset, so the dialog's FServicos must stay open and unchanged while the report is in
 * use. Typed numbers pass through the same two readers on leaving a field and again before
 * printing.
 */
#include "staff/formcomissao.h"

#include "core/ui/areatrabalho.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/base/numeros.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"
#include "core/cadastro/formvercaixa.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <memory>

namespace {

// Shared by the report and the dialog, whose constructors both go through ExigirConexao.
const QString SemConexao = QStringLiteral("A conexao principal do sistema nao esta disponivel.");

// Called first in both constructors, ahead of their first query, so a missing logon or a closed
// connection ends in one clear ErroSistema instead of a failed query later. The instance is tested
// before the connection is asked for.
void ExigirConexao()
{
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(SemConexao);
}

// A cash number as typed: trimmed, a whole number, 0 when it is not one.
int NumeroCaixa(const QString& texto)
{
    // toInt clears ok for an empty field, for letters and for a number beyond the range of int, so
    // "" and "12a" both give 0 while " 007 " gives 7.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A percentage as typed: the first point read as the comma; 0 when it is
// not a number.
Dinheiro Percentagem(const QString& texto)
{
    // The point is replaced because the numeric keypad and pasted text may bring one: "3.5" is
    // read as "3,5". Later points stay as they are and are left for LerNumeroSimples to judge.
    QString t = texto.trimmed();
    const int ponto = t.indexOf(QLatin1Char('.'));
    if (ponto >= 0)
        t[ponto] = QLatin1Char(',');
    Dinheiro valor;
    // On failure the result is a fresh Dinheiro, so nothing a failed reading may have left in
    // valor gets out.
    return LerNumeroSimples(t, valor) ? valor : Dinheiro();
}

// The mask keeps at most two decimals and drops trailing zeros: 3.50 is shown with one decimal and
// 4.00 with none. Imprimir writes this text back into the fields before reading them, so the
// precision shown is also the precision used in the computation.
QString TextoPercentagem(const Dinheiro& valor) { return valor.Formatar(u"0.##"); }

} // namespace

// ---------------------------------------------------------------------------
// TFormComissaoQui
// ---------------------------------------------------------------------------
TFormComissaoQui::TFormComissaoQui() : FormRelatorio(QStringLiteral("TFormComissaoQui"))
{
    // The company header is read from the database on the next line, so the connection has to be
    // checked before it.
    ExigirConexao();
    FEmpresa = CabecalhoEmpresa::LerCurto(Conexao());
}

// Must run before Modelo, which only lays out what is stored here. The pointer is kept, not a copy
// of the rows, so the caller's dataset has to outlive the use of this report.
void TFormComissaoQui::Configurar(const DadosRelatorio* AServicos, const QString& AVendedor, int ACaixaInicial,
                                  int ACaixaFinal, const QString& APagamento, bool AUsarComissaoServico,
                                  const Dinheiro& APercentual, const Dinheiro& ATaxaCartao, const Dinheiro& AVales,
                                  const Dinheiro& AAluguel)
{
    // Both checks come before any member is changed, so a refused dataset leaves an earlier
    // configuration as it was.
    if (!AServicos)
        throw ErroSistema(QStringLiteral("A consulta de servicos nao foi informada."));
    if (!AServicos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de servicos nao esta aberta."));
    FServicos = AServicos;
    // When this is true, CalcularLinha takes each line's PRODUTO_COMISSAO and ignores APercentual;
    // otherwise the one typed percentage applies to every line.
    FParametros.usarComissaoServico = AUsarComissaoServico;
    FParametros.percentual = APercentual;
    FParametros.taxaCartao = ATaxaCartao;
    FVales = AVales;
    FAluguel = AAluguel;
    FProfissional = QStringLiteral("Profissional: ") + AVendedor;
    // The last arg call fills %3 and %4 together, so a percent sign inside the payment text cannot
    // be taken for a placeholder. The final % of the pattern is printed as it stands.
    FFiltros = QStringLiteral("Caixas: %1 a %2   Pagamento: %3   Taxa cartao: %4%")
                   .arg(ACaixaInicial)
                   .arg(ACaixaFinal)
                   .arg(APagamento, TextoPercentagem(ATaxaCartao));
    // Needs FParametros complete, so it comes last. FLinhas gets one entry per dataset row in the
    // same order, which is what lets Modelo find a line by its row number. For example, a card
    // sale of 100 with a fee of 3.5 has a base of 96.50, and at 40 percent a commission of 38.60.
    FLinhas = Comissao::CalcularLinhas(*FServicos, FParametros, &FTotais);
}

// Builds the page description from the stored results without computing or querying anything.
// Computed columns look up FLinhas by row, the others read their field from the dataset, and the
// summary takes the totals ready made.
ModeloRelatorio TFormComissaoQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("Comissao de profissionais");
    m.filtros = {FProfissional, FFiltros};
    m.nomesFiltros = {QStringLiteral("lblProfissional"), QStringLiteral("lblFiltros")};
    m.rodape = QStringLiteral("Relatorio gerado pelo Lumiva Quirvel");

    const DadosRelatorio* dados = FServicos;
    // The column functions outlive this call, so they share ownership of a copy of the lines
    // instead of pointing into this object. A later Configurar therefore does not alter a model
    // already handed out.
    const auto linhas = std::make_shared<QList<Comissao::Linha>>(FLinhas);
    // A row number outside the list gives an empty line rather than an access beyond its end.
    const auto linha = [linhas](const LinhaRelatorio& l) {
        return l.linha >= 0 && l.linha < linhas->size() ? linhas->at(l.linha) : Comissao::Linha();
    };
    // Makes a right-aligned money column whose number comes from a function. The field name is
    // left empty because value, base and commission are taken from the computed lines, not from a
    // dataset column.
    const auto valor = [&](const char* nome, const QString& titulo, double x, double largura,
                           std::function<Dinheiro(const LinhaRelatorio&)> calculo, const QString& mascara) {
        ColunaRelatorio c = ColunaCampo(nome, titulo, x, largura, "", TipoValor::Moeda);
        c.alinhamento = Alinhamento::Direita;
        c.mascara = mascara;
        c.moeda = std::move(calculo);
        return c;
    };
    ColunaRelatorio cliente = ColunaLivre("qrdCliente", QStringLiteral("Cliente / servico"), 144, 336, "CLIENTE_NOME");
    // CLIENTE_NOME stays empty when the line has no client or its code was not found; the code
    // itself is then printed, as in "123 / Corte". The joined text is cut at 52 characters.
    cliente.texto = [](const LinhaRelatorio& l) {
        QString nome = l.Texto(QStringLiteral("CLIENTE_NOME"));
        if (nome.isEmpty())
            nome = l.Texto(QStringLiteral("CLIENTE"));
        return (nome + QStringLiteral(" / ") + l.Texto(QStringLiteral("SERVICONOME"))).left(52);
    };
    ColunaRelatorio pagamento = ColunaLivre("qrdPagamento", QStringLiteral("Pagamento"), 484, 106, "PAGAMENTO_BX");
    pagamento.texto = [](const LinhaRelatorio& l) { return Comissao::TextoPagamento(l.Texto(QStringLiteral("PAGAMENTO_BX"))); };
    // Shows the percentage really applied to the line, typed or registered, which is why it comes
    // from the computed line and not from PRODUTO_COMISSAO.
    ColunaRelatorio percentual = ColunaCampo("qrdPercentual", QStringLiteral("%"), 864, 50, "");
    percentual.alinhamento = Alinhamento::Direita;
    percentual.texto = [linha](const LinhaRelatorio& l) { return linha(l).percentual.Formatar(u"0.##"); };
    ColunaRelatorio comissao = valor("qrdComissao", QStringLiteral("Comissao"), 918, 110,
                                     [linha](const LinhaRelatorio& l) { return linha(l).comissao; }, QStringLiteral("#,##0.00"));
    comissao.destaque = true;
    // Each column starts 4 units after the end of the one before: Comanda covers 0 to 60 and Data
    // starts at 64, on to Comissao, which ends at 1028. Changing one width means moving every
    // column to its right.
    m.colunas = {
        ColunaCampo("qrdComanda", QStringLiteral("Comanda"), 0, 60, "COMANDA"),
        ColunaData(dados, "qrdData", QStringLiteral("Data"), 64, 76, "DATA"),
        cliente,
        pagamento,
        valor("qrdValor", QStringLiteral("Valor"), 594, 86, [linha](const LinhaRelatorio& l) { return linha(l).valor; },
              QStringLiteral("#,##0.00")),
        ColunaValor(dados, "qrdCusto", QStringLiteral("Custo"), 684, 86, "CUSTO"),
        valor("qrdBase", QStringLiteral("Base"), 774, 86, [linha](const LinhaRelatorio& l) { return linha(l).base; },
              QStringLiteral("#,##0.00")),
        percentual,
        comissao,
    };

    m.resumo.mostrar = true;
    // The coluna argument must be the name of one of the columns above; it does not supply the
    // amount, which is v alone.
    const auto item = [](const QString& rotulo, const char* nome, const char* coluna, const Dinheiro& v) {
        ItemResumo i;
        i.rotulo = rotulo;
        i.nome = QString::fromLatin1(nome);
        i.coluna = QString::fromLatin1(coluna);
        i.valor = v;
        return i;
    };
    // Vales and Aluguel are printed beside the commission and not deducted from it: with a
    // commission of 38.60 and a balance of 20.00 both figures appear, and no net amount is worked
    // out.
    m.resumo.itens = {
        item(QStringLiteral("Total bruto"), "lblTotalBruto", "qrdCliente", FTotais.bruto),
        item(QStringLiteral("Base liquida"), "lblTotalBase", "qrdPagamento", FTotais.base),
        item(QStringLiteral("Comissao"), "lblTotalComissao", "qrdValor", FTotais.comissao),
        item(QStringLiteral("Vales"), "lblVales", "qrdBase", FVales),
        item(QStringLiteral("Aluguel"), "lblAluguel", "qrdComissao", FAluguel),
    };
    return m;
}

// ---------------------------------------------------------------------------
// TFormComissao
// ---------------------------------------------------------------------------
TFormComissao::TFormComissao(QWidget* parent) : QDialog(parent)
{
    // Checked before any widget is built, since filling the list of professionals at the end needs
    // the connection.
    ExigirConexao();
    setObjectName(QStringLiteral("TFormComissao"));
    setWindowTitle(QStringLiteral("Comissao de profissionais"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(620, 470);
    // Creates ComboBox1, which CarregarProfissionais fills, so the two calls cannot change places.
    MontarTela();
    CarregarProfissionais();
}

// Creates the widgets, then sets the tab order, the connections and the event filter, in that
// order, because each later step uses pointers assigned by the earlier ones.
void TFormComissao::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(20, 12, 12, 12), QStringLiteral("Comissao de profissionais"),
        QStringLiteral("Calcule comissao por caixa, profissional e forma de pagamento"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    cabecalho.raiz->addWidget(pnlBody, 1);
    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    corpo->addWidget(pnlCard, 1);
    auto* grade = new QGridLayout(pnlCard);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->setHorizontalSpacing(12);

    // The button comes back through a reference to the member pointer, so one call sets both the
    // field and its button. The field starts at 0, the same value NumeroCaixa gives for an empty
    // one.
    const auto caixa = [this](const char* nome, QPushButton*& botao, const char* nomeBotao) {
        QLineEdit* e = NovaEdicao(pnlCard, QString::fromLatin1(nome), 9);
        CampoNumerico(e);
        e->setText(QStringLiteral("0"));
        botao = NovoBotao(pnlCard, QStringLiteral("..."), QString::fromLatin1(nomeBotao));
        botao->setFixedWidth(32);
        return e;
    };
    Edit1 = caixa("Edit1", btnCaixaInicial, "btnCaixaInicial");
    Edit2 = caixa("Edit2", btnCaixaFinal, "btnCaixaFinal");
    // Adding the field and the button to this layout moves them from pnlCard to the small holder
    // widget, which then owns them.
    const auto comBotao = [this](QLineEdit* e, QPushButton* b) {
        auto* w = new QWidget(pnlCard);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e, 1);
        h->addWidget(b);
        return w;
    };
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Caixa inicial"), comBotao(Edit1, btnCaixaInicial)), 0, 0);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Caixa final"), comBotao(Edit2, btnCaixaFinal)), 0, 1);

    ComboBox1 = Nomeado(new QComboBox(pnlCard), QStringLiteral("ComboBox1"));
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Profissional"), ComboBox1), 1, 0, 1, 2);
    ComboBox3 = Nomeado(new QComboBox(pnlCard), QStringLiteral("ComboBox3"));
    // These texts are also the input of PagamentoDoTexto, which searches them for "CART", then
    // "DIN", "CHE" or "OUT". The first item contains none of these and so means every line;
    // rewording an item can change which sales are kept.
    ComboBox3->addItems({QStringLiteral("Todos tipos de pagamentos"), QStringLiteral("Serv pago C/Cartao Cred/Deb"),
                         QStringLiteral("Serv pago C/Din/Che/Outros")});
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Forma de pagamento"), ComboBox3), 2, 0, 1, 2);
    ComboBox2 = Nomeado(new QComboBox(pnlCard), QStringLiteral("ComboBox2"));
    // The leading digit is what the code tests: a text starting with "1" selects the registered
    // commission and disables Edit3. It has to survive any rewording.
    ComboBox2->addItems({QStringLiteral("0 - Usar percentual informado"), QStringLiteral("1 - Usar comissao cadastrada no servico")});
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Base da comissao"), ComboBox2), 3, 0, 1, 2);
    Edit3 = NovaEdicao(pnlCard, QStringLiteral("Edit3"), 12);
    Edit3->setText(QStringLiteral("0"));
    Edit4 = NovaEdicao(pnlCard, QStringLiteral("Edit4"), 12);
    Edit4->setText(QStringLiteral("3,5"));
    CampoNumerico(Edit3);
    CampoNumerico(Edit4);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Percentual (%)"), Edit3), 4, 0);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Taxa cartao (%)"), Edit4), 4, 1);
    ProgressBar1 = Nomeado(new QProgressBar(pnlCard), QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    grade->addWidget(ProgressBar1, 5, 0, 1, 2);
    lblStatus = NovoRotulo(pnlCard, QStringLiteral("Informe os filtros e clique em Imprimir."), QStringLiteral("lblStatus"));
    grade->addWidget(lblStatus, 6, 0, 1, 2);
    grade->setRowStretch(7, 1);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"), true);
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    acoes->addStretch();
    acoes->addWidget(btnImprimir);
    acoes->addWidget(btnCancelar);
    corpo->addWidget(pnlAcoes);

    // Follows the order on screen, where the payment form (ComboBox3) stands above the commission
    // base (ComboBox2), so the numbers in the names do not run in sequence.
    setTabOrder(Edit1, btnCaixaInicial);
    setTabOrder(btnCaixaInicial, Edit2);
    setTabOrder(Edit2, btnCaixaFinal);
    setTabOrder(btnCaixaFinal, ComboBox1);
    setTabOrder(ComboBox1, ComboBox3);
    setTabOrder(ComboBox3, ComboBox2);
    setTabOrder(ComboBox2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, btnImprimir);
    setTabOrder(btnImprimir, btnCancelar);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, &TFormComissao::btnImprimirClick);
    connect(btnCaixaInicial, &QPushButton::clicked, this, [this] { EscolherCaixa(Edit1); });
    connect(btnCaixaFinal, &QPushButton::clicked, this, [this] { EscolherCaixa(Edit2); });
    // Connected after the items are added, so the initial choice does not trigger it; that choice
    // is item 0, which matches Edit3 starting out enabled.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this,
            [this] { Edit3->setEnabled(!ComboBox2->currentText().startsWith(QLatin1Char('1'))); });
    // Must stay after the last widget is created: a widget added later would miss the keys and the
    // focus handling of eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Safe to call again, as the list is cleared first. The text is the code padded to five digits, a
// blank and the name, such as "00012 ANA", and NomeProfissional relies on that blank.
void TFormComissao::CarregarProfissionais()
{
    ComboBox1->clear();
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY NOME"));
    while (ProximaLinha(q)) {
        const int codigo = q.value(0).toInt();
        // The code travels as the item's data, whatever its width.
        ComboBox1->addItem(QStringLiteral("%1 %2").arg(codigo, 5, 10, QLatin1Char('0')).arg(TextoAparado(q.value(1))),
                           codigo);
    }
    q.finish();
    // Selects the first professional, or nothing when the table is empty, in which case
    // CodigoProfissional returns 0 and Imprimir stops.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

int TFormComissao::CodigoProfissional() const
{
    return ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentData().toInt();
}

QString TFormComissao::NomeProfissional() const
{
    // Cuts at the first blank rather than after five characters, because a code above 99999 is
    // wider than its padding. "00012 ANA" gives "ANA"; with an empty name the whole item text is
    // returned, so the report still identifies the professional by code.
    const QString texto = ComboBox1->currentText();
    const int espaco = texto.indexOf(QLatin1Char(' '));
    const QString nome = espaco >= 0 ? texto.mid(espaco + 1).trimmed() : QString();
    return nome.isEmpty() ? texto : nome;
}

int TFormComissao::CaixaInicial() const { return NumeroCaixa(Edit1->text()); }
int TFormComissao::CaixaFinal() const { return NumeroCaixa(Edit2->text()); }
Dinheiro TFormComissao::Percentual() const { return Percentagem(Edit3->text()); }
Dinheiro TFormComissao::TaxaCartao() const { return Percentagem(Edit4->text()); }

// Serves both "..." buttons. An empty choice leaves the field untouched, and the return there
// leaves only the inner function.
void TFormComissao::EscolherCaixa(QLineEdit* edicao)
{
    ProtegerAcao([&] {
        const QString escolhido = TFormVerCaixa::Escolher(this);
        if (escolhido.isEmpty())
            return;
        edicao->setText(escolhido);
        // Reads the chosen text back through NumeroCaixa, so it ends up in the same form as a
        // typed number: "007" becomes "7".
        edicao->setText(QString::number(NumeroCaixa(edicao->text())));
    });
}

// The button, F5 and Enter in Edit4 all arrive here, so errors thrown while loading or configuring
// pass through ProtegerAcao whichever way printing was started.
void TFormComissao::btnImprimirClick()
{
    ProtegerAcao([this] { Imprimir(); });
}

// Validates, loads, computes and previews, in that order; each stage moves the bar to 20, 60, 85
// and 100.
void TFormComissao::Imprimir()
{
    const int codigo = CodigoProfissional();
    // Zero means no selection, and it is also what a row without a code would give, so neither
    // reaches the query.
    if (codigo <= 0) {
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Selecione o profissional."), QStringLiteral("1"));
        ComboBox1->setFocus();
        return;
    }
    // F5 and Enter print without moving the focus, so the clean-up done on leaving a field may not
    // have happened yet. After these loops the fields show exactly the numbers used below.
    for (QLineEdit* e : {Edit1, Edit2})
        e->setText(QString::number(NumeroCaixa(e->text())));
    for (QLineEdit* e : {Edit3, Edit4})
        e->setText(TextoPercentagem(Percentagem(e->text())));
    // An inverted range shrinks to the first cash register: 10 to 5 becomes 10 to 10. The field is
    // changed too, so the screen and the printed filter line agree.
    if (CaixaFinal() < CaixaInicial())
        Edit2->setText(Edit1->text());

    ProgressBar1->setValue(20);
    lblStatus->setText(QStringLiteral("Consultando servicos e pagamentos..."));
    Comissao::Filtro filtro;
    filtro.caixaInicial = CaixaInicial();
    filtro.caixaFinal = CaixaFinal();
    filtro.profissional = codigo;
    filtro.pagamento = Comissao::PagamentoDoTexto(ComboBox3->currentText());
    // Refills the member dataset, so the lines of an earlier run are replaced before a new report
    // is configured from them.
    Comissao::CarregarServicos(Conexao(), filtro, FServicos);
    ProgressBar1->setValue(60);
    // Leaves before the balance and rent are read. The bar is reset by hand here because the guard
    // that does it is only created further down.
    if (FServicos.Vazio()) {
        ProgressBar1->setValue(0);
        lblStatus->setText(QStringLiteral("Nenhum servico encontrado para os filtros."));
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Nenhum servico localizado para os filtros informados."),
                        QStringLiteral("1"));
        return;
    }
    const Dinheiro vales = Comissao::SaldoVales(Conexao(), codigo);
    const Dinheiro aluguel = Comissao::Aluguel(Conexao(), codigo);
    ProgressBar1->setValue(85);
    // Resets the bar however the function ends from here on, whether by returning or by an
    // exception from the report. Being declared before relatorio, it is destroyed after it.
    struct Progresso {
        QProgressBar* barra;
        ~Progresso() { barra->setValue(0); }
    } progresso{ProgressBar1};
    TFormComissaoQui relatorio;
    // Takes the register numbers from filtro, so the heading names the same range that was
    // queried.
    relatorio.Configurar(&FServicos, NomeProfissional(), filtro.caixaInicial, filtro.caixaFinal, ComboBox3->currentText(),
                         ComboBox2->currentText().startsWith(QLatin1Char('1')), Percentual(), TaxaCartao(), vales,
                         aluguel);
    ProgressBar1->setValue(100);
    lblStatus->setText(QStringLiteral("%1 item(ns) pronto(s) para impressao.").arg(FServicos.Quantidade()));
    relatorio.Visualizar(this);
}

void TFormComissao::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    CaberNaAreaDeTrabalho(this);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    AplicarEstiloFundo(pnlCard, TemaCorFundo);
    AplicarEstiloFundo(pnlAcoes, TemaCorFundo);
    ArredondarForm(this, 20, true, 1, CorPreta);
    // Puts the cursor in the first cash field whenever the dialog is shown.
    Edit1->setFocus();
}

// Sees the events of every child widget first: tidies number fields on leaving them, then handles
// the dialog's keys wherever the focus is. Returning true swallows the event; anything else goes
// on to the widget.
bool TFormComissao::eventFilter(QObject* objeto, QEvent* evento)
{
    // An empty or unreadable entry turns into 0 as soon as the field is left. The event is still
    // passed on, so the widget completes its own loss of focus.
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == Edit1 || objeto == Edit2) {
            auto* e = static_cast<QLineEdit*>(objeto);
            e->setText(QString::number(NumeroCaixa(e->text())));
        } else if (objeto == Edit3 || objeto == Edit4) {
            auto* e = static_cast<QLineEdit*>(objeto);
            e->setText(TextoPercentagem(Percentagem(e->text())));
        }
        return QDialog::eventFilter(objeto, evento);
    }
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (tecla->key() == Qt::Key_F5) {
        btnImprimirClick();
        return true;
    }
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter walks the input fields in screen order, skipping the "..." buttons that Tab visits,
    // and prints from the last one. On any other widget it keeps its normal effect.
    if (enter) {
        if (objeto == Edit1) Edit2->setFocus();
        else if (objeto == Edit2) ComboBox1->setFocus();
        else if (objeto == ComboBox1) ComboBox3->setFocus();
        else if (objeto == ComboBox3) ComboBox2->setFocus();
        else if (objeto == ComboBox2) Edit3->setFocus();
        else if (objeto == Edit3) Edit4->setFocus();
        else if (objeto == Edit4) btnImprimirClick();
        else return QDialog::eventFilter(objeto, evento);
        return true;
    }
    const QString t = tecla->text();
    // Shortcuts such as Ctrl+V, and keys without a printable character such as Backspace, must get
    // past the digit filter below. Pasted text is therefore not checked here but when the field is
    // read.
    const bool atalho = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!atalho && !t.isEmpty() && t.at(0).isPrint()) {
        // True swallows the key, so letters and signs never reach the cash fields, while a digit
        // returns false and is typed as usual.
        if (objeto == Edit1 || objeto == Edit2)
            return !t.at(0).isDigit();
        // A typed point enters the field as a comma, the form Percentagem reads. insert works at
        // the cursor and replaces a selection, as ordinary typing would.
        if ((objeto == Edit3 || objeto == Edit4) && t == QLatin1String(".")) {
            static_cast<QLineEdit*>(objeto)->insert(QStringLiteral(","));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
