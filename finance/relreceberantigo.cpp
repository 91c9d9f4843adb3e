/*
 * Dialogs that list receivable titles from RECARQ by due-date period, and the report form that
 * prints them. The shared dialog TFormReceberAntigo holds the period, the output choice and the
 * progress bar, and its descendants add their own filters through Montar. In the two period
 * listings shown, the print button runs Imprimir, which checks the dates with LerPeriodo, fills
 * the in-memory table FBalancete with Listar and hands it to TFormRelRPerQui in Emitir. FBalancete
 * is the link between query and report, so Listar has to run before Emitir. An application-wide
 * event filter moves Enter from field to field.
 */
#include "finance/relreceberantigo.h"

#include "core/banco/banco.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"
#include "registrations/buscas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order must match the SELECT list in Listar, which copies values by position and trims
// positions 0 and 2. CLIENTE is filled from the column NOME, so these names, not those of the
// query, are what the report looks up.
const QStringList CamposBalancete{QStringLiteral("DUPLICATA"), QStringLiteral("CODIGO"), QStringLiteral("CLIENTE"),
                                  QStringLiteral("EMISSAO"),   QStringLiteral("VENCIMENTO"), QStringLiteral("BAIXA"),
                                  QStringLiteral("VALOR"),     QStringLiteral("JUROS"),  QStringLiteral("TIPO")};

// "Opção": the situation of the titles.
QButtonGroup* Situacao(QWidget* pai, QGroupBox*& caixa)
{
    // The button ids are the situation codes Listar expects: 0 adds "BAIXA IS NULL", 1 adds "BAIXA
    // IS NOT NULL", and 2 adds no condition. Reordering the captions would change the filter. The
    // box goes back through caixa so the caller can place it, and it owns the group.
    caixa = new QGroupBox(QStringLiteral("Opção"), pai);
    caixa->setObjectName(QStringLiteral("RadioGroup2"));
    auto* grupo = new QButtonGroup(caixa);
    auto* l = new QVBoxLayout(caixa);
    int i = 0;
    for (const QString& t : {QStringLiteral("So em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")}) {
        auto* b = new QRadioButton(t, caixa);
        b->setObjectName(QStringLiteral("rbSituacao%1").arg(i));
        grupo->addButton(b, i++);
        l->addWidget(b);
    }
    // With one button checked from the start, checkedId() gives a real code even if the user never
    // touches the group.
    grupo->button(0)->setChecked(true);
    return grupo;
}

// The client code field with its lookup button.
QWidget* CampoCliente(QWidget* pai, const QString& legenda, QLineEdit*& edit, QToolButton*& botao)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    edit = NovaEdicao(w, QStringLiteral("Edit1"), 9);
    CampoNumerico(edit);
    // A field left untouched still parses as a number; TFormRelPorCli reads this 0 as all clients.
    edit->setText(QStringLiteral("0"));
    edit->setMaximumWidth(90);
    botao = Nomeado(new QToolButton(w), QStringLiteral("SpeedButton1"));
    botao->setText(QStringLiteral("..."));
    // Clicking the button does not itself take the focus from the code field, which matters in
    // TFormRelPorCli, where losing focus triggers a check of the code.
    botao->setFocusPolicy(Qt::NoFocus);
    l->addWidget(new QLabel(legenda, w));
    l->addWidget(edit);
    l->addWidget(botao);
    l->addStretch(1);
    return w;
}

// The lookup puts the chosen code into the field; closed without a choice
// the field keeps its text.
void BuscarCodigo(QWidget* pai, QLineEdit* edit)
{
    // Cleared first, so a code left from an earlier lookup cannot be taken for the present choice.
    CodigoSelecionado.clear();
    if (BuscarCliente(pai) && !CodigoSelecionado.trimmed().isEmpty())
        edit->setText(CodigoSelecionado.trimmed());
    edit->setFocus();
}

} // namespace

// ---------------------------------------------------------------------------
// TFormRelRPerQui
// ---------------------------------------------------------------------------
TFormRelRPerQui::TFormRelRPerQui() : FormRelatorio(QStringLiteral("TFormRelRPerQui")) {}

// Keeps only the pointer to the rows: the caller must keep them alive until the output is done,
// and must call this before Modelo, which passes the pointer on to the columns.
void TFormRelRPerQui::Definir(const DadosRelatorio* ATitulos, const QString& AEmpresa, const QString& APeriodo)
{
    FTitulos = ATitulos;
    FEmpresa = AEmpresa;
    FPeriodo = APeriodo;
}

ModeloRelatorio TFormRelRPerQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.margemMm = 10;
    m.mostrarEmpresa = false;
    m.mostrarEmitidoEm = false;
    m.titulo = QStringLiteral("Contas a Receber - Relatório de Titulos por Periodo");
    m.filtros = {QStringLiteral("EMPRESA  ") + FEmpresa, QStringLiteral("PERIODO  ") + FPeriodo};
    m.nomesFiltros = {QStringLiteral("QRLabel52"), QStringLiteral("QRLabel53")};
    m.linhasAlternadas = false;
    // The group's lambda captures this local pointer by value, so it depends on the rows and not
    // on the form object.
    const DadosRelatorio* dados = FTitulos;
    // The two numbers are the left position and the width, each column starting where the previous
    // one ends: 86 + 50 = 136 for CLIENTE. Only TIPO leaves a gap, as JUROS ends at 582 + 74 = 656
    // and TIPO starts at 660. When changing a width, shift the columns after it.
    m.colunas = {
        ColunaCampo("qrdDuplicata", QStringLiteral("TITULO"), 0, 86, "DUPLICATA"),
        ColunaCampo("qrdCodigo", QStringLiteral("CODIGO"), 86, 50, "CODIGO", TipoValor::Inteiro),
        ColunaLivre("qrdCliente", QStringLiteral("CLIENTE"), 136, 170, "CLIENTE"),
        ColunaData(dados, "qrdEmissao", QStringLiteral("EMISSÃO"), 306, 66, "EMISSAO"),
        ColunaData(dados, "qrdVencimento", QStringLiteral("VENCIMENTO"), 372, 70, "VENCIMENTO"),
        ColunaData(dados, "qrdBaixa", QStringLiteral("BAIXA"), 442, 66, "BAIXA"),
        ColunaSubtotal(dados, "QRLabel47", QStringLiteral("VALOR"), 508, 74, "VALOR", "QRLabel1"),
        ColunaSubtotal(dados, "QRLabel48", QStringLiteral("JUROS"), 582, 74, "JUROS", "QRLabel2"),
        ColunaCampo("qrdTipo", QStringLiteral("TIPO"), 660, 40, "TIPO", TipoValor::Inteiro),
    };
    GrupoRelatorio g;
    // Grouping by due date relies on the rows arriving sorted by VENCIMENTO, as the ORDER BY in
    // Listar delivers them; unsorted rows would split one day into several groups.
    g.campo = QStringLiteral("VENCIMENTO");
    g.rotulo = QStringLiteral("DATA DO VENCIMENTO");
    g.nomeValor = QStringLiteral("qrdVencimentoGrupo");
    g.texto = [dados](const LinhaRelatorio& l) { return TextoCampoData(dados, l.linha, QStringLiteral("VENCIMENTO")); };
    g.rotuloRodape = QStringLiteral("TOTAL DO DIA");
    m.grupos = {g};
    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("TOTAL GERAL");
    ItemResumo v;
    v.rotulo = QStringLiteral("VALOR");
    v.nome = QStringLiteral("QRLabel3");
    // Refers to the VALOR column by its name in the column list above, so renaming one means
    // renaming the other.
    v.coluna = QStringLiteral("QRLabel47");
    v.somarColuna = true;
    // Copied from v to inherit somarColuna; the label, name and column are then replaced for the
    // interest total.
    ItemResumo j = v;
    j.rotulo = QStringLiteral("JUROS");
    j.nome = QStringLiteral("QRLabel4");
    j.coluna = QStringLiteral("QRLabel48");
    m.resumo.itens = {v, j};
    return m;
}

// ---------------------------------------------------------------------------
// TFormReceberAntigo
// ---------------------------------------------------------------------------
TFormReceberAntigo::TFormReceberAntigo(const QString& nome, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    lblTitulo = NovoRotulo(this, titulo, QStringLiteral("lblTitulo"), {.negrito = true, .aumento = 4});
    // The loop runs over the addresses of the members, so that assigning through e sets MaskEdit1
    // and MaskEdit2 themselves.
    for (QLineEdit** e : {&MaskEdit1, &MaskEdit2}) {
        *e = NovaEdicao(this, e == &MaskEdit1 ? QStringLiteral("MaskEdit1") : QStringLiteral("MaskEdit2"));
        CampoDataMascara(*e, QStringLiteral("99/99/99;_"));
        (*e)->setFixedWidth(80);
    }
    // Both radio buttons are created without a parent. Montar puts them in their own box, which
    // gives them an owner and keeps them exclusive of each other but apart from the situation
    // buttons.
    rbImpressora = Nomeado(new QRadioButton(QStringLiteral("Impressora")), QStringLiteral("rbImpressora"));
    rbVideoImpressora = Nomeado(new QRadioButton(QStringLiteral("Video/Impressora")), QStringLiteral("rbVideoImpressora"));
    rbVideoImpressora->setChecked(true);
    ProgressBar1 = Nomeado(new QProgressBar(this), QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BitBtn2 = NovoBotao(this, QStringLiteral("&Imprimir"), QStringLiteral("BitBtn2"), true);
    BitBtn1 = NovoBotao(this, QStringLiteral("&Retornar"), QStringLiteral("BitBtn1"), true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        // Disabled while the listing runs, so a second click cannot start another. It is enabled
        // again when ProtegerAcao returns false; an Imprimir that stops at a rejected date has to
        // enable it itself.
        BitBtn2->setEnabled(false);
        if (!ProtegerAcao([this] { Imprimir(); }))
            BitBtn2->setEnabled(true);
    });
    // Installed on the application, so the dialog sees a key press before the focused field or the
    // dialog's own Enter handling does.
    qApp->installEventFilter(this);
}

TFormReceberAntigo::~TFormReceberAntigo() { qApp->removeEventFilter(this); }

// Called once by the descendant's constructor, after it has created its own fields. The dates are
// appended to FOrdemEnter here, so a field that should come before them in the Enter order must be
// appended before this call. A null proprios leaves out the descendant's area.
void TFormReceberAntigo::Montar(QWidget* proprios)
{
    auto* l = new QVBoxLayout(this);
    l->addWidget(lblTitulo, 0, Qt::AlignHCenter);
    if (proprios)
        l->addWidget(proprios);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    periodo->addWidget(MaskEdit1);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(MaskEdit2);
    periodo->addStretch(1);
    l->addLayout(periodo);
    auto* saida = new QGroupBox(QStringLiteral("Opção"), this);
    saida->setObjectName(QStringLiteral("RadioGroup1"));
    auto* ls = new QVBoxLayout(saida);
    rbImpressora->setParent(saida);
    rbVideoImpressora->setParent(saida);
    ls->addWidget(rbImpressora);
    ls->addWidget(rbVideoImpressora);
    l->addWidget(saida);
    l->addWidget(ProgressBar1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BitBtn2);
    botoes->addWidget(BitBtn1);
    l->addLayout(botoes);
    FOrdemEnter.append({MaskEdit1, MaskEdit2});
}

// Checks the initial date first and stops at the first invalid one, leaving the focus there with
// the text selected for retyping. On false the output dates must not be used, since the second may
// not have been read.
bool TFormReceberAntigo::LerPeriodo(QDate& inicial, QDate& final)
{
    for (auto [edit, data] : {std::pair{MaskEdit1, &inicial}, std::pair{MaskEdit2, &final}}) {
        *data = LerData(edit->text());
        if (!data->isValid()) {
            Dialogos::Aviso(QStringLiteral("Informe uma data válida (dd/mm/aa)."));
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    return true;
}

// Builds the query from the filters in use and copies the result to FBalancete. Both period limits
// are included. A cliente of 0, a null tipo, or a situacao other than 0 and 1 each leaves its
// condition out; the values travel as parameters.
void TFormReceberAntigo::Listar(const QDate& inicial, const QDate& final, int cliente, QChar tipo, int situacao)
{
    QString sql = QStringLiteral("SELECT R.DUPLICATA, R.CODIGO, R.NOME, R.EMISSAO, R.VENCIMENTO, R.BAIXA, R.VALOR, R.JUROS, R.TIPO "
                                 "FROM RECARQ R WHERE R.VENCIMENTO BETWEEN :INICIAL AND :FINAL ");
    QVariantMap p{{QStringLiteral("INICIAL"), inicial}, {QStringLiteral("FINAL"), final}};
    if (cliente != 0) {
        sql += QStringLiteral("AND R.CODIGO = :CLIENTE ");
        p.insert(QStringLiteral("CLIENTE"), cliente);
    }
    if (!tipo.isNull()) {
        sql += QStringLiteral("AND R.DUPLICATA STARTING WITH :TIPO ");
        p.insert(QStringLiteral("TIPO"), QString(tipo));
    }
    if (situacao == 0)
        sql += QStringLiteral("AND R.BAIXA IS NULL ");
    else if (situacao == 1)
        sql += QStringLiteral("AND R.BAIXA IS NOT NULL ");
    // The due date comes first for the report's groups; ID gives titles of the same day a fixed
    // order.
    sql += QStringLiteral("ORDER BY R.VENCIMENTO, R.ID");
    DadosRelatorio lidos;
    lidos.CarregarSql(Conexao(), sql, p);
    FBalancete.Abrir(CamposBalancete);
    const int n = lidos.Quantidade();
    FBalancete.Reservar(n);
    for (int r = 0; r < n; ++r) {
        QVariantList linha;
        for (int c = 0; c < CamposBalancete.size(); ++c) {
            QVariant v = lidos.Valor(r, c);
            // Title and client name are trimmed before being cut to 14 and 30 characters, so
            // leading blanks do not use up the space. The other values keep their type, which the
            // sums and dates depend on.
            if (c == 0 || c == 2)
                v = v.toString().trimmed().left(c == 0 ? 14 : 30);
            linha << v;
        }
        FBalancete.Adicionar(linha);
        // Integer percentage: with 8 rows, the third gives 3 * 100 / 8 = 37 and the last gives
        // 100. One or two rows leave the bar as it was.
        if (n > 2)
            ProgressBar1->setValue((r + 1) * 100 / n);
    }
}

// The report is a local object pointing at FBalancete, so the output must be finished with it
// before this returns. The period is printed as typed in the fields. The dialog closes with accept
// only after the output call returns.
void TFormReceberAntigo::Emitir()
{
    TFormRelRPerQui relatorio;
    relatorio.Definir(&FBalancete, EmpresaNome, MaskEdit1->text() + QStringLiteral(" A ") + MaskEdit2->text());
    if (rbVideoImpressora->isChecked())
        relatorio.Visualizar(this);
    else
        relatorio.Imprimir();
    accept();
}

// Receives events from the whole application, hence the tests for this window and for the focused
// widget; the latter also ignores a key press passed up to a parent widget. Enter moves to the
// next entry of FOrdemEnter, and from the last one to BitBtn2. Widgets outside the list, the
// buttons included, keep their usual Enter handling.
bool TFormReceberAntigo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return QDialog::eventFilter(objeto, evento);
    auto* alvo = static_cast<QWidget*>(objeto);
    if (alvo->window() != this || alvo != QApplication::focusWidget())
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter)
        return false;
    const int i = FOrdemEnter.indexOf(alvo);
    if (i < 0)
        return false;
    QWidget* proximo = i + 1 < FOrdemEnter.size() ? FOrdemEnter.at(i + 1) : BitBtn2;
    proximo->setFocus();
    return true;
}

// ---------------------------------------------------------------------------
// TFormRelPeriodo
// ---------------------------------------------------------------------------
TFormRelPeriodo::TFormRelPeriodo(QWidget* parent)
    : TFormReceberAntigo(QStringLiteral("TFormRelPeriodo"), QStringLiteral("Listagem de Titulos por Periodo"), parent)
{
    auto* proprios = new QWidget(this);
    auto* l = new QHBoxLayout(proprios);
    l->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = Nomeado(new QComboBox(proprios), QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("T - Todos"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                         QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    QGroupBox* caixa = nullptr;
    RadioGroup2 = Situacao(proprios, caixa);
    l->addWidget(new QLabel(QStringLiteral("Tipo"), proprios));
    l->addWidget(ComboBox1);
    l->addStretch(1);
    l->addWidget(caixa);
    Montar(proprios);
}

void TFormRelPeriodo::Imprimir()
{
    QDate inicial, final;
    if (!LerPeriodo(inicial, final)) {
        BitBtn2->setEnabled(true);
        return;
    }
    const QChar tipo = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText().at(0) : QChar();
    Listar(inicial, final, 0, tipo, RadioGroup2->checkedId());
    Emitir();
}

// ---------------------------------------------------------------------------
// TFormRelPorCli
// ---------------------------------------------------------------------------
TFormRelPorCli::TFormRelPorCli(QWidget* parent)
    : TFormReceberAntigo(QStringLiteral("TFormRelPorCli"), QStringLiteral("Listagem por Cliente"), parent)
{
    auto* proprios = new QWidget(this);
    auto* l = new QHBoxLayout(proprios);
    l->setContentsMargins(0, 0, 0, 0);
    QGroupBox* caixa = nullptr;
    l->addWidget(CampoCliente(proprios, QStringLiteral("Codigo Cliente ( 0 = Todos)"), Edit1, SpeedButton1), 1);
    RadioGroup2 = Situacao(proprios, caixa);
    l->addWidget(caixa);
    // Appended before Montar adds the dates, so Enter goes from the client code to the initial
    // date, the final date and then the print button.
    FOrdemEnter.append(Edit1);
    Montar(proprios);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ProtegerAcao([this] { BuscarCodigo(this, Edit1); }); });
}

void TFormRelPorCli::Imprimir()
{
    QDate inicial, final;
    if (!LerPeriodo(inicial, final)) {
        BitBtn2->setEnabled(true);
        return;
    }
    bool ok = false;
    int cliente = Edit1->text().trimmed().toInt(&ok);
    // Text that is not a number, or a negative one, falls back to 0 and lists all clients; the
    // field is rewritten to show what was really used.
    if (!ok || cliente < 0) {
        cliente = 0;
        Edit1->setText(QStringLiteral("0"));
    }
    Listar(inicial, final, cliente, QChar(), RadioGroup2->checkedId());
    Emitir();
}

bool TFormRelPorCli::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving a code that is not a number closes the screen.
    if (objeto == Edit1 && evento->type() == QEvent::FocusOut && isVisible()) {
        // Only the success of the conversion matters here; an empty field fails it too. The
        // isVisible test above skips focus losses that arrive once the screen is hidden, such as
        // after reject.
        bool ok = false;
        Edit1->text().trimmed().toInt(&ok);
        if (!ok)
            reject();
        // Returning false lets the field still handle its own loss of focus.
        return false;
    }
    return TFormReceberAntigo::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// TFormFicMovRec
// ---------------------------------------------------------------------------
TFormFicMovRec::TFormFicMovRec(QWidget* parent)
    : TFormReceberAntigo(QStringLiteral("TFormFicMovRec"), QStringLiteral("Ficha de Movimento / Cliente"), parent)
{
    // The client field is this screen's whole own area, with no situation choice beside it.
    auto* proprios = CampoCliente(this, QStringLiteral("Codigo do  Cliente"), Edit1, SpeedButton1);
    FOrdemEnter.append(Edit1);
    Montar(proprios);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ProtegerAcao([this] { BuscarCodigo(this, Edit1); }); });
}
