/*
 * Shows one of four analyses as a bar chart over a range of caixas, with cards for the total,
 * mean, number of points and best result. The combo box index selects a row of Analises, which
 * supplies the SQL, titles and number format. Atualizar checks the filters, has PontosGrafico run
 * the query, then rebuilds the cards, bars and axes. AjustarRotulos then fits the labels under the
 * bars, and does so again whenever the plot area changes. Index 2 is the one analysis that needs a
 * product code, and several methods test for it by number.
 */
#include "reports/formgraficos.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/coresjanela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "core/cadastro/formvercaixa.h"
#include "registrations/buscas.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSqlQuery>
#include <QValueAxis>

#include <cmath>
#include <QVBoxLayout>

namespace {

// One analysis. Its position in Analises is also its combo box index and the analise argument of
// PontosGrafico, so reordering the rows means changing each test for index 2.
struct Analise {
    const char* item;
    // Chart title; for index 2 the product name is appended, hence that row's trailing colon and
    // blank.
    const char* titulo;
    const char* eixoX;
    const char* eixoY;
    // True formats values as R$ with two decimals, false as quantities; it also picks the caption
    // of the total card.
    bool moeda;
    // Must select the label first and the value second, since PontosGrafico reads them by
    // position, and must name both caixa parameters.
    const char* sql;
};

// Sales of codes that are no registered professional make one bar
// ("SEM IDENTIFICACAO"), whatever code they carry.
const Analise Analises[4] = {
    {"Faturamento por caixa", "Faturamento por caixa", "Caixa", "Valor (R$)", true,
     "SELECT CAST(F.CAIXA AS VARCHAR(20)) AS ROTULO, SUM(F.VALOR) AS VALOR FROM FATURA F WHERE F.CAIXA BETWEEN "
     ":CAIXA_INICIAL AND :CAIXA_FINAL GROUP BY F.CAIXA ORDER BY F.CAIXA"},
    {"Produtos mais vendidos", "Produtos mais vendidos", "Produto", "Quantidade", false,
     "SELECT FIRST 12 COALESCE(P.NOME, E.CODIGO) AS ROTULO, SUM(E.SAIDA) AS VALOR FROM ESTFIC E LEFT JOIN PRODUTOS P "
     "ON P.CODIGO = E.CODIGO WHERE E.CAIXA BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL AND E.SAIDA > 0 GROUP BY E.CODIGO, "
     "P.NOME ORDER BY 2 DESC"},
    {"Evolução de um produto", "Evolução do produto: ", "Caixa", "Quantidade", false,
     "SELECT CAST(E.CAIXA AS VARCHAR(20)) AS ROTULO, SUM(E.SAIDA) AS VALOR FROM ESTFIC E WHERE E.CAIXA BETWEEN "
     ":CAIXA_INICIAL AND :CAIXA_FINAL AND E.CODIGO = :CODIGO AND E.SAIDA > 0 GROUP BY E.CAIXA ORDER BY E.CAIXA"},
    {"Faturamento por atendente", "Faturamento por atendente", "Atendente", "Valor (R$)", true,
     "SELECT FIRST 12 COALESCE(V.NOME, 'SEM IDENTIFICACAO') AS ROTULO, SUM(F.VALOR) AS VALOR FROM FATURA F LEFT JOIN "
     "VENDEDOR V ON V.CODIGO = F.VENDEDOR WHERE F.CAIXA BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL GROUP BY V.CODIGO, "
     "V.NOME ORDER BY 2 DESC"},
};

// False for empty text, for non-digits and for numbers too large for an int; n is then 0 and must
// not be used.
bool Inteiro(const QLineEdit* e, int& n)
{
    bool ok = false;
    n = e->text().trimmed().toInt(&ok);
    return ok;
}

// Builds a card and hands its value label back through valor. rotulo is passed only when the
// caption has to change later, as on the total card.
QFrame* Cartao(QWidget* pai, const QString& nome, const QString& titulo, QLabel*& valor, const QString& nomeValor,
               QLabel** rotulo = nullptr)
{
    QFrame* c = NovoPainel(pai, nome);
    auto* l = new QVBoxLayout(c);
    l->setContentsMargins(14, 10, 14, 10);
    QLabel* t = NovoRotulo(c, titulo);
    if (rotulo)
        *rotulo = t;
    valor = NovoRotulo(c, QStringLiteral("-"), nomeValor, {.negrito = true, .aumento = 4});
    valor->setWordWrap(true);
    l->addWidget(t);
    l->addWidget(valor);
    l->addStretch();
    return c;
}

} // namespace

// analise indexes Analises directly, so the caller must keep it within 0 to 3; Atualizar does so
// with qBound. The range includes both ends, and caixas without matching rows give no point rather
// than a zero.
QList<PontoGrafico> PontosGrafico(int analise, int inicial, int final, const QString& codigo)
{
    QVariantMap p{{QStringLiteral("CAIXA_INICIAL"), inicial}, {QStringLiteral("CAIXA_FINAL"), final}};
    // Only the SQL of index 2 has a :CODIGO parameter.
    if (analise == 2)
        p.insert(QStringLiteral("CODIGO"), codigo.trimmed());
    QSqlQuery q = ExecutarNomeado(Conexao(), QString::fromUtf8(Analises[analise].sql), p);
    QList<PontoGrafico> pontos;
    while (ProximaLinha(q))
        pontos << PontoGrafico{TextoAparado(q.value(0)), Dinheiro::DeVariant(q.value(1))};
    return pontos;
}

TFormGraficos::TFormGraficos(QWidget* parent) : QDialog(parent)
{
    // Tested before any widget is built, because the constructor itself already queries the
    // database.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormGraficos"));
    setWindowTitle(QStringLiteral("Painel de indicadores"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(1100, 680);
    // Creates the widgets that the lines below use, so it has to come first.
    MontarTela();
    cbTipo->setCurrentIndex(0);
    const int ultimo = ValorNomeado(Conexao(), QStringLiteral("SELECT COALESCE(MAX(CAIXA), 0) AS ULTIMO_CAIXA FROM FATURA")).toInt();
    // Starts with the last caixa and the ten before it: 250 gives 240 to 250, while 4 gives 0 to 4
    // because the start is held at zero.
    edCaixaInicial->setText(QString::number(qMax(0, ultimo - 10)));
    edCaixaFinal->setText(QString::number(ultimo));
    // Called directly because the combo box already stands at index 0 after being filled, so
    // setting 0 again sends no change signal.
    cbTipoChange();
    Atualizar();
}

void TFormGraficos::MontarTela()
{
    const CabecalhoTela cab = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Painel de indicadores"),
        QStringLiteral("Acompanhe faturamento, produtos e desempenho da equipe por caixa"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cab);
    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    corpo->setSpacing(10);
    cab.raiz->addWidget(pnlBody, 1);

    pnlFiltros = NovoPainel(pnlBody, QStringLiteral("pnlFiltros"));
    auto* filtros = new QHBoxLayout(pnlFiltros);
    filtros->setContentsMargins(12, 8, 12, 8);
    cbTipo = new QComboBox(pnlFiltros);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    for (const Analise& a : Analises)
        cbTipo->addItem(QString::fromUtf8(a.item));
    filtros->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Tipo de análise"), cbTipo));
    // Adds one caixa field and its "..." button, returning both through the reference arguments so
    // the two ends of the range are built alike.
    const auto caixa = [&](const QString& nome, const QString& legenda, QLineEdit*& edit, QPushButton*& botao,
                           const QString& nomeBotao) {
        edit = NovaEdicao(pnlFiltros, nome, 9);
        CampoNumerico(edit);
        // Lets digits through but also an empty field, so Atualizar still has to check the text.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->setMaximumWidth(90);
        botao = NovoBotao(pnlFiltros, QStringLiteral("..."), nomeBotao);
        botao->setFixedWidth(34);
        QWidget* campo = CampoComLegenda(pnlFiltros, legenda, edit);
        campo->setMaximumWidth(100);
        filtros->addWidget(campo);
        filtros->addWidget(botao, 0, Qt::AlignBottom);
    };
    caixa(QStringLiteral("edCaixaInicial"), QStringLiteral("Caixa inicial"), edCaixaInicial, btnCaixaInicial,
          QStringLiteral("btnCaixaInicial"));
    filtros->addWidget(NovoRotulo(pnlFiltros, QStringLiteral("a")), 0, Qt::AlignBottom);
    caixa(QStringLiteral("edCaixaFinal"), QStringLiteral("Caixa final"), edCaixaFinal, btnCaixaFinal,
          QStringLiteral("btnCaixaFinal"));
    edCodigo = NovaEdicao(pnlFiltros, QStringLiteral("edCodigo"), 14);
    edCodigo->setMaximumWidth(120);
    QWidget* campoCodigo = CampoComLegenda(pnlFiltros, QStringLiteral("Código do produto"), edCodigo);
    // The caption is created inside CampoComLegenda; it is looked up here so that cbTipoChange can
    // hide it together with the edit.
    lblCodigo = campoCodigo->findChild<QLabel*>();
    filtros->addWidget(campoCodigo);
    btnPesquisar = NovoBotao(pnlFiltros, QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"));
    filtros->addWidget(btnPesquisar, 0, Qt::AlignBottom);
    lblEntidade = NovoRotulo(pnlFiltros, QString(), QStringLiteral("lblEntidade"));
    filtros->addWidget(lblEntidade, 1, Qt::AlignBottom);
    filtros->addStretch();
    btnGerar = NovoBotao(pnlFiltros, QStringLiteral("Atualizar painel"), QStringLiteral("btnGerar"));
    filtros->addWidget(btnGerar, 0, Qt::AlignBottom);
    corpo->addWidget(pnlFiltros);

    auto* meio = new QHBoxLayout;
    meio->setSpacing(10);
    auto* cartoes = new QVBoxLayout;
    cartoes->setSpacing(10);
    cardTotal = Cartao(pnlBody, QStringLiteral("cardTotal"), QStringLiteral("Faturamento total"), lblTotalValor,
                       QStringLiteral("lblTotalValor"), &lblTotalTitulo);
    cardMedia = Cartao(pnlBody, QStringLiteral("cardMedia"), QStringLiteral("Média por ponto"), lblMediaValor,
                       QStringLiteral("lblMediaValor"));
    cardPontos = Cartao(pnlBody, QStringLiteral("cardPontos"), QStringLiteral("Pontos exibidos"), lblPontosValor,
                        QStringLiteral("lblPontosValor"));
    cardMelhor = Cartao(pnlBody, QStringLiteral("cardMelhor"), QStringLiteral("Melhor resultado"), lblMelhorValor,
                        QStringLiteral("lblMelhorValor"));
    for (QFrame* c : {cardTotal, cardMedia, cardPontos, cardMelhor}) {
        c->setFixedWidth(230);
        cartoes->addWidget(c, 1);
    }
    meio->addLayout(cartoes);

    pnlGrafico = NovoPainel(pnlBody, QStringLiteral("pnlGrafico"));
    auto* grafico = new QVBoxLayout(pnlGrafico);
    grafico->setContentsMargins(6, 6, 6, 6);
    auto* chart = new QChart;
    // Axis values in the program's Brazilian number format.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Without this the chart ignores the locale set above when it writes axis numbers.
    chart->setLocalizeNumbers(true);
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    QFont fonteTitulo = font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(13);
    chart->setTitleFont(fonteTitulo);
    chart->setTitleBrush(QColor(0x40, 0x40, 0x40));
    serieDados = new QBarSeries;
    serieDados->setName(QStringLiteral("Resultado"));
    serieDados->setBarWidth(0.62);
    serieDados->setLabelsVisible(false);
    // The series and both axes must belong to the chart before attachAxis can join them.
    chart->addSeries(serieDados);
    FEixoX = new QBarCategoryAxis;
    FEixoX->setGridLineVisible(false);
    // Labels across, each whole (AjustarRotulos); the axis grows into the
    // plot.
    FEixoX->setLabelsAngle(0);
    // Keeps the axis' starting font, so each fit begins at full size and labels can grow back
    // after the window is enlarged.
    FFonteRotulos = FEixoX->labelsFont();
    FEixoX->setLinePenColor(QColor(0xBE, 0xBE, 0xBE));
    FEixoY = new QValueAxis;
    FEixoY->setGridLineColor(QColor(0xE6, 0xE6, 0xE6));
    FEixoY->setLinePenColor(QColor(0xBE, 0xBE, 0xBE));
    chart->addAxis(FEixoX, Qt::AlignBottom);
    chart->addAxis(FEixoY, Qt::AlignLeft);
    serieDados->attachAxis(FEixoX);
    serieDados->attachAxis(FEixoY);
    // Resizing the window changes the plot area, and with it the room for each label.
    connect(chart, &QChart::plotAreaChanged, this, [this] { AjustarRotulos(); });
    chartPrincipal = new QChartView(chart, pnlGrafico);
    chartPrincipal->setObjectName(QStringLiteral("chartPrincipal"));
    chartPrincipal->setRenderHint(QPainter::Antialiasing);
    grafico->addWidget(chartPrincipal);
    meio->addWidget(pnlGrafico, 1);
    corpo->addLayout(meio, 1);

    pnlRodape = NovoPainel(pnlBody, QStringLiteral("pnlRodape"));
    auto* rodape = new QHBoxLayout(pnlRodape);
    rodape->setContentsMargins(12, 6, 12, 6);
    lblRodape = NovoRotulo(pnlRodape, QString(), QStringLiteral("lblRodape"));
    rodape->addWidget(lblRodape, 1);
    corpo->addWidget(pnlRodape);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGerar, &QPushButton::clicked, this, &TFormGraficos::Atualizar);
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { cbTipoChange(); });
    connect(edCodigo, &QLineEdit::editingFinished, this, [this] { ProtegerAcao([this] { AtualizarNomeProduto(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] {
        ProtegerAcao([this] {
            // Cleared first, so a search closed without a choice does not pick up the code of an
            // earlier one; the code already typed then stays.
            CodigoSelecionado.clear();
            {
                TFormLcPro busca(this);
                Dialogos::Executar(busca);
            }
            if (!CodigoSelecionado.trimmed().isEmpty())
                edCodigo->setText(CodigoSelecionado.trimmed());
            AtualizarNomeProduto();
        });
    });
    for (QPushButton* b : {btnCaixaInicial, btnCaixaFinal})
        connect(b, &QPushButton::clicked, this, [this, b] {
            ProtegerAcao([this, b] {
                const QString escolhido = TFormVerCaixa::Escolher(this);
                bool ok = false;
                const int n = escolhido.toInt(&ok);
                // Closing the choice without a number leaves the field as it was.
                if (ok)
                    (b == btnCaixaInicial ? edCaixaInicial : edCaixaFinal)->setText(QString::number(n));
            });
        });
    // Has to run after the widgets exist: the filter that handles F5 reaches only the children
    // found at this moment.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Shows the product fields for index 2 only. Leaving that analysis also clears the code, so coming
// back to it needs a new one. The chart keeps its former content until Atualizar runs.
void TFormGraficos::cbTipoChange()
{
    const bool produto = cbTipo->currentIndex() == 2;
    for (QWidget* w : {static_cast<QWidget*>(lblCodigo), static_cast<QWidget*>(edCodigo),
                       static_cast<QWidget*>(btnPesquisar), static_cast<QWidget*>(lblEntidade)})
        if (w)
            w->setVisible(produto);
    if (produto) {
        lblRodape->setText(QStringLiteral("Selecione um produto e informe o intervalo de caixas para acompanhar sua evolução."));
    } else {
        lblRodape->setText(QStringLiteral("Os resultados são calculados diretamente no banco para o intervalo informado."));
        edCodigo->clear();
        lblEntidade->clear();
    }
}

// The label is cleared before the lookup, so an empty code leaves no old name behind. Its text
// also ends up in the chart title, which is why Atualizar calls this before drawing.
void TFormGraficos::AtualizarNomeProduto()
{
    lblEntidade->clear();
    const QString codigo = edCodigo->text().trimmed();
    if (codigo.isEmpty())
        return;
    const QVariant nome = ValorNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = :CODIGO"),
                                       {{QStringLiteral("CODIGO"), codigo}});
    lblEntidade->setText(nome.isValid() ? TextoAparado(nome) : QStringLiteral("Produto não encontrado"));
}

namespace {

// Tries 0, 1 and 2 decimals and takes the first at which both the lowest mark and the step are
// whole. From 0 to 2 with 5 marks the step is 0.5, so one decimal; from 0 to 1 it is 0.25, so two.
int CasasDoEixo(double minimo, double maximo, int marcas)
{
    // Amounts show "#,##0.00"; quantities "#,##0.###", so an axis of
    // quantities shows as many decimals as its marks need, at most three.
    const double passo = marcas > 1 ? (maximo - minimo) / (marcas - 1) : 0;
    for (int casas = 0; casas < 3; ++casas) {
        const double escala = std::pow(10.0, casas);
        // The tolerance absorbs binary rounding, as in 0.1 * 3, which is not exactly 0.3.
        const auto inteiro = [escala](double v) { return std::abs(v * escala - std::round(v * escala)) < 1e-6; };
        if (inteiro(minimo) && inteiro(passo))
            return casas;
    }
    return 3;
}

} // namespace

// Depends on FTipoMonetario, so Atualizar sets that field before it formats any value.
QString TFormGraficos::Formatar(const Dinheiro& valor) const
{
    return FTipoMonetario ? QStringLiteral("R$ ") + valor.Formatar(u"#,##0.00") : valor.Formatar(u"#,##0.###");
}

QString TFormGraficos::TituloGrafico() const { return chartPrincipal->chart()->title(); }

// Each failed check warns, moves the focus to the field at fault and returns with the previous
// chart still shown. A range of a single caixa is accepted, as only final < inicial is refused.
void TFormGraficos::Atualizar()
{
    int inicial = 0, final = 0;
    if (!Inteiro(edCaixaInicial, inicial)) {
        Dialogos::Aviso(QStringLiteral("Informe um caixa inicial válido."));
        edCaixaInicial->setFocus();
        return;
    }
    if (!Inteiro(edCaixaFinal, final)) {
        Dialogos::Aviso(QStringLiteral("Informe um caixa final válido."));
        edCaixaFinal->setFocus();
        return;
    }
    if (final < inicial) {
        Dialogos::Aviso(QStringLiteral("O caixa inicial não pode ser maior que o caixa final."));
        edCaixaInicial->setFocus();
        return;
    }
    // A combo box without a selection has index -1; the bounds keep the index within Analises.
    const int analise = qBound(0, cbTipo->currentIndex(), 3);
    if (analise == 2 && edCodigo->text().trimmed().isEmpty()) {
        Dialogos::Aviso(QStringLiteral("Selecione o produto que deseja analisar."));
        edCodigo->setFocus();
        return;
    }
    ProtegerAcao([&] {
        if (analise == 2)
            AtualizarNomeProduto();
        const Analise& a = Analises[analise];
        // Queried before anything is cleared, so if the database raises an error the former bars
        // and cards remain.
        const QList<PontoGrafico> pontos = PontosGrafico(analise, inicial, final, edCodigo->text());
        FTipoMonetario = a.moeda;
        FPontos = pontos;
        QChart* chart = chartPrincipal->chart();
        // Also deletes the bar set the series owns, so a new one is created below on each run.
        serieDados->clear();
        FEixoX->clear();
        // With no labels AjustarRotulos returns at once, which keeps it out while the axis is
        // being rebuilt.
        FRotulos.clear();
        lblTotalTitulo->setText(FTipoMonetario ? QStringLiteral("Faturamento total") : QStringLiteral("Quantidade total"));
        // Returning here also keeps the mean from being divided by zero points.
        if (pontos.isEmpty()) {
            chart->setTitle(QStringLiteral("Nenhum movimento encontrado no período"));
            lblTotalValor->setText(Formatar(Dinheiro()));
            lblMediaValor->setText(Formatar(Dinheiro()));
            lblMelhorValor->setText(QStringLiteral("-"));
            lblPontosValor->setText(QStringLiteral("0"));
            return;
        }
        // Sums the points the query returned; for the two analyses limited by FIRST 12 that means
        // at most twelve bars.
        Dinheiro soma;
        int melhor = 0;
        for (int i = 0; i < pontos.size(); ++i) {
            soma += pontos[i].valor;
            // The strict comparison keeps the first of equal values: with 5, 9, 9 the best is the
            // second point.
            if (pontos[i].valor > pontos[melhor].valor)
                melhor = i;
        }
        lblTotalValor->setText(Formatar(soma));
        Dinheiro media = soma;
        // Divides by the points, not by the caixas in the range: 1000 over a range of 11 caixas of
        // which 4 had sales gives 250.
        media /= qint64(pontos.size());
        lblMediaValor->setText(Formatar(media));
        lblMelhorValor->setText(pontos[melhor].rotulo.isEmpty()
                                    ? QStringLiteral("-")
                                    : pontos[melhor].rotulo + QStringLiteral("  |  ") + Formatar(pontos[melhor].valor));
        lblPontosValor->setText(QString::number(pontos.size()));

        chart->setTitle(analise == 2 ? QString::fromUtf8(a.titulo) + lblEntidade->text() : QString::fromUtf8(a.titulo));
        FEixoX->setTitleText(QString::fromUtf8(a.eixoX));
        FEixoY->setTitleText(QString::fromUtf8(a.eixoY));
        QColor cor;
        // The bars take the colour of the theme's button. If none is set or its text cannot be
        // read, cor stays invalid and the fixed blue below is used.
        try {
            const int c = TextoParaCor(CorBotao1);
            if (c != CorNenhuma)
                cor = CorParaQColor(c);
        } catch (const std::exception&) {
        }
        if (!cor.isValid())
            cor = QColor(0x3D, 0x79, 0xC8);
        auto* conjunto = new QBarSet(QStringLiteral("Resultado"));
        conjunto->setColor(cor);
        conjunto->setBorderColor(cor);
        FRotulos.clear();
        double maximo = 0;
        // Labels and values are appended in the same order, since the axis pairs categories and
        // bars by position.
        for (const PontoGrafico& p : pontos) {
            FRotulos << p.rotulo;
            conjunto->append(p.valor.ParaDouble()); // drawing only
            maximo = qMax(maximo, p.valor.ParaDouble());
        }
        serieDados->append(conjunto);
        // Unwrapped labels go in first because AjustarRotulos works only when the axis holds as
        // many categories as FRotulos has entries.
        FEixoX->append(RotulosEixo(FRotulos, 0, FFonteRotulos));
        AjustarRotulos();
        // Leaves a tenth free above the tallest bar: 200 gives 0 to 220. Without a positive value
        // the range is 0 to 1, so that it is never empty.
        FEixoY->setRange(0, maximo > 0 ? maximo * 1.1 : 1);
        // Changes both the range and the number of marks, so the label format has to be worked out
        // after it.
        FEixoY->applyNiceNumbers();
        // Builds a printf format: two decimals from CasasDoEixo give "%.2f".
        FEixoY->setLabelFormat(FTipoMonetario ? QStringLiteral("%.2f")
                                              : QStringLiteral("%.%1f").arg(CasasDoEixo(FEixoY->min(), FEixoY->max(),
                                                                                        FEixoY->tickCount())));
        lblRodape->setText(QStringLiteral("Período analisado: caixa %1 até caixa %2. Pressione F5 para atualizar.")
                               .arg(inicial)
                               .arg(final));
    });
}

// Wraps each label into at most linhasMaximas lines no wider than largura and returns them as
// HTML. An empty list means that at least one label did not fit, and the caller then tries another
// angle or font. A largura of zero or less sets no limit. If "CREME DE MAOS" is too wide but
// "CREME DE" fits, the result is "CREME DE<br>MAOS".
QStringList RotulosEixo(const QStringList& rotulos, double largura, const QFont& fonte, int linhasMaximas)
{
    // Measured as the axis measures a label: a rich text with its margins.
    QTextDocument documento;
    documento.setDefaultFont(fonte);
    documento.setDocumentMargin(4);
    const auto cabe = [&](const QString& t) {
        if (largura <= 0)
            return true;
        // Escaped so that a name containing < or & is measured as the text it shows, not as
        // markup.
        documento.setHtml(t.toHtmlEscaped());
        return documento.size().width() <= largura;
    };
    QStringList r;
    for (const QString& rotulo : rotulos) {
        // Whole words while they fit.
        QStringList linhas;
        QString linha;
        for (const QString& palavra : rotulo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString junto = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            if (cabe(junto)) {
                linha = junto;
                continue;
            }
            if (!cabe(palavra))
                return {}; // a word wider than the room
            if (!linha.isEmpty())
                linhas << linha;
            linha = palavra;
        }
        // An empty label still gives one empty line, so it keeps its place and later labels stay
        // under their own bars.
        if (!linha.isEmpty() || linhas.isEmpty())
            linhas << linha;
        if (linhas.size() > linhasMaximas)
            return {};
        // Escaped line by line before joining; escaping afterwards would turn the <br> breaks into
        // visible text.
        for (QString& l : linhas)
            l = l.toHtmlEscaped();
        // Each label once on the axis; a repeated one gets a blank.
        QString html = linhas.join(QStringLiteral("<br>"));
        // A category axis holds each category once, so a duplicate would be dropped and the count
        // would no longer match the bars. Two labels "ANA" become "ANA" and "ANA " with a blank at
        // the end, which HTML does not show.
        while (r.contains(html))
            html += QLatin1Char(' ');
        r << html;
    }
    return r;
}

// Picks the angle, line breaks and font size at which all labels fit, trying the largest font
// first. It runs from Atualizar and from plotAreaChanged, and the latter may arrive halfway
// through a rebuild; the opening test therefore returns unless the axis holds exactly one category
// for each entry of FRotulos.
void TFormGraficos::AjustarRotulos()
{
    const qsizetype n = FRotulos.size();
    QChart* chart = chartPrincipal ? chartPrincipal->chart() : nullptr;
    if (n == 0 || !FEixoX || !chart || FEixoX->count() != n || chart->plotArea().width() <= 0)
        return;
    // The room the axis gives a label across: the plot's width over two
    // more than the bars (the axis counts the bars' edges and one more),
    // less its margins; and the most the chart lets the axis grow into the
    // plot (two fifths of its height, less the axis title).
    const double vao = chart->plotArea().width() / double(n + 2) - 8;
    const double titulo = QFontMetricsF(FEixoX->titleFont()).height() + 8;
    const double altura = 0.4 * (chart->size().height() - chart->margins().top() - chart->margins().bottom()
                                 - QFontMetricsF(chart->titleFont()).height() - 10)
                          - titulo - 10;
    // Across, each label over the lines the axis has room for; else upright,
    // as many lines side by side as the bar's room holds; each in the
    // axis' font, or smaller where it does not fit.
    QFont fonte = FFonteRotulos;
    QStringList rotulos;
    int angulo = 0;
    for (;;) {
        const double linha = QFontMetricsF(fonte).lineSpacing();
        // Lines that fit below the axis, at least one: an altura of 100 with a line spacing of 15
        // gives int(92 / 15) = 6.
        const int linhasDeitadas = std::max(1, int((altura - 8) / linha));
        // A plot 800 wide with 12 bars gives a vao of 800 / 14 - 8, about 49; at a spacing of 15
        // that is int(41 / 15) = 2 upright lines. Below one line, the upright attempt is skipped.
        const int linhasEmPe = int((vao - 8) / linha);
        rotulos = RotulosEixo(FRotulos, vao - 2, fonte, linhasDeitadas);
        angulo = 0;
        if (rotulos.isEmpty() && linhasEmPe >= 1) {
            // Turned upright, the two limits swap: the height bounds the length of a line and the
            // bar's room bounds the number of lines.
            rotulos = RotulosEixo(FRotulos, altura - 2, fonte, linhasEmPe);
            angulo = -90;
        }
        if (!rotulos.isEmpty())
            break;
        // Fonts sized in points shrink by half a point until 6.5 has been tried: 8, 7.5, 7, 6.5. A
        // font sized in pixels reports a negative point size and shrinks by one pixel down to 9.
        // Both limits make sure the loop ends.
        if (fonte.pointSizeF() > 6.5)
            fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
        else if (fonte.pointSizeF() <= 0 && fonte.pixelSize() > 9)
            fonte.setPixelSize(fonte.pixelSize() - 1);
        else
            break;
    }
    if (rotulos.isEmpty()) { // no room even in the smallest font: upright on one line
        // A width of 0 lifts the limit, so a label with text gets a single line and the list comes
        // back full.
        rotulos = RotulosEixo(FRotulos, 0, fonte);
        angulo = -90;
    }
    // Each property is set only if it differs. A change here can move the plot area, which calls
    // this method again; once the values match, nothing is set and the repetition stops.
    if (FEixoX->labelsFont() != fonte)
        FEixoX->setLabelsFont(fonte);
    if (FEixoX->labelsAngle() != angulo)
        FEixoX->setLabelsAngle(angulo);
    if (rotulos != FEixoX->categories())
        FEixoX->setCategories(rotulos);
}

// Refreshes on F5 whichever child widget has the focus. Returning true consumes the key, so the
// widget itself does not act on it as well.
bool TFormGraficos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        Atualizar();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFormGraficos::showEvent(QShowEvent* e)
{
    // The base class handles the event first; size, theme and rounded corners are then applied
    // again on each showing, and the focus goes to the choice of analysis.
    QDialog::showEvent(e);
    AjustarAreaTrabalho(this);
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda,
                    {pnlFiltros, pnlGrafico, pnlRodape, cardTotal, cardMedia, cardPontos, cardMelhor});
    ArredondarForm(this, 20, true, 1, CorPreta);
    cbTipo->setFocus();
}
