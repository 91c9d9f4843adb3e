/*
 * Produces three reports over cash registers: billing by payment form, the sales of one register,
 * and the result (sale less cost) over a range. Each has a screen that reads the register numbers,
 * loads a dataset held as its member, and passes a pointer to it to a report form whose Modelo
 * describes columns, totals and company header. The billing rows are added up in code by
 * FaturamentoPorCaixa, while the other two reports receive the query's rows directly. The datasets
 * belong to the screens and must outlive the report forms that point at them.
 */
#include "reports/relvendas.h"

#include "core/banco/caixaatual.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/ui/mensagem.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/sessao.h"
#include "core/cadastro/formvercaixa.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <array>

namespace {

void ExigirConexao()
{
    // The login instance is tested first, so Conexao() is not called when there is none.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
}

// A digits-only box starting at "0".
QLineEdit* EdicaoCaixa(QWidget* pai, const QString& nome)
{
    QLineEdit* e = NovaEdicao(pai, nome, 9);
    CampoNumerico(e);
    // The pattern also matches an empty text, so the box can be left blank; CaixaDe then reads it
    // as 0. The box is the validator's parent and deletes it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setText(QStringLiteral("0"));
    e->setToolTip(QStringLiteral("Numero do caixa"));
    return e;
}

// A whole number above 0, or 0.
int CaixaDe(const QLineEdit* e)
{
    // toInt fails on a blank text and on a number too large for an int, and both give 0, which the
    // screens treat as "not informed". For example, "007" gives 7 and "" gives 0.
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// The cash picker of a "..." button: a chosen number goes into the box.
bool EscolherCaixa(QLineEdit* destino, QWidget* pai)
{
    const QString escolhido = TFormVerCaixa::Escolher(pai);
    if (escolhido.isEmpty())
        return false;
    // setText does not emit editingFinished, so a screen that tidies its box on that signal has to
    // do it itself after the picker. A cancelled choice leaves the box untouched.
    destino->setText(escolhido);
    return true;
}

// The window of the newer report screens: header, body and a white card.
QVBoxLayout* MontarJanela(QDialog* tela, const QString& titulo, const QString& subtitulo, QFrame*& header,
                          QLabel*& lblTitulo, QLabel*& lblSubtitulo, QPushButton*& fechar, QFrame*& body, QFrame*& card)
{
    // The frame, label and button parameters are references to the screen's own members, which are
    // filled here. The returned layout is the card's, and the screen adds its rows to it.
    tela->setWindowTitle(titulo);
    tela->setWindowFlag(Qt::FramelessWindowHint);
    const CabecalhoTela cab =
        MontarCabecalhoTela(tela, QMargins(18, 10, 10, 10), titulo, subtitulo, header, lblTitulo, lblSubtitulo);
    fechar = BotaoFecharCruz(cab);
    body = NovoPainel(tela, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(body);
    corpo->setContentsMargins(14, 14, 14, 14);
    cab.raiz->addWidget(body, 1);
    card = NovoPainel(body, QStringLiteral("pnlCard"));
    corpo->addWidget(card, 1);
    auto* conteudo = new QVBoxLayout(card);
    conteudo->setContentsMargins(18, 16, 18, 16);
    conteudo->setSpacing(10);
    QObject::connect(fechar, &QPushButton::clicked, tela, &QDialog::reject);
    return conteudo;
}

void MostrarJanela(QDialog* tela, QFrame* header, QFrame* body, std::initializer_list<QWidget*> claros)
{
    // Called from showEvent with the frames that MontarJanela filled in, so the constructor must
    // have finished building the window.
    AjustarAreaTrabalho(tela);
    AplicarTemaTela(header, body, TemaCorBorda, claros);
    ArredondarForm(tela, 20, true, 1, CorPreta);
}

bool EhEnter(QEvent* e)
{
    // The type test must come before the cast, because an event filter receives every kind of
    // event and only a key press is a QKeyEvent. Key_Return is the main key and Key_Enter the
    // keypad's.
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// The payment-form column of a title: its code's first two characters as a
// number from 1 to 7, else 8 ("Outros").
int ColunaForma(const QString& duplicata)
{
    const QString dois = duplicata.trimmed().left(2);
    bool ok = false;
    const int codigo = dois.toInt(&ok);
    // The digit tests are needed because toInt also accepts a sign: "+5" would otherwise count as
    // form 5. "03/1234" gives 3, while "7", "00" and "12/1" all give 8, so every title falls into
    // some column.
    return ok && dois.size() == 2 && dois.at(0).isDigit() && dois.at(1).isDigit() && codigo >= 1 && codigo <= 7 ? codigo : 8;
}

} // namespace

// ---------------------------------------------------------------------------
// Billing per cash register

DadosRelatorio FaturamentoPorCaixa(int inicial, int final, QSqlDatabase db, const std::function<void(int)>& progresso)
{
    // The order of these names is the order in which fechar fills a row: register, date, then the
    // eight sums.
    DadosRelatorio tab({QStringLiteral("CAIXA"), QStringLiteral("DATA"), QStringLiteral("F1"), QStringLiteral("F2"),
                        QStringLiteral("F3"), QStringLiteral("F4"), QStringLiteral("F5"), QStringLiteral("F6"),
                        QStringLiteral("F7"), QStringLiteral("F8")});
    // The sales' titles only: a manual current-account credit is a receipt,
    // as the closing coupon counts it, so the billing equals the sales.
    QSqlQuery q = ExecutarNomeado(db,
                                  QStringLiteral("SELECT R.CAIXA, R.EMISSAO, R.DUPLICATA, R.VALOR FROM RECARQ R WHERE "
                                                 "R.CAIXA BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL AND ")
                                      + CondicaoTituloDeVenda() + QStringLiteral("ORDER BY R.CAIXA, R.EMISSAO, R.ID"),
                                  {{QStringLiteral("CAIXA_INICIAL"), inicial}, {QStringLiteral("CAIXA_FINAL"), final}});
    std::array<Dinheiro, 8> somas{};
    QDate data;
    int caixa = 0;
    bool aberto = false;
    int fechados = 0;
    // Computed in 64 bits so that the span cannot overflow, and kept at 1 or more so that the
    // percentage never divides by zero. Registers 10 to 14 give 5, and two closed registers then
    // report 40.
    const qint64 faixa = qMax<qint64>(1, qint64(final) - inicial + 1);
    // Writes the register held in caixa, data and somas, so it must run before these are reset for
    // the next one.
    const auto fechar = [&] {
        bool algum = false;
        // Each column is tested on its own absolute value, not on the row's total: 100 in F1 and
        // -100 in F2 add up to 0 but still give a row. A register whose eight sums are all within
        // one raw unit of zero is left out.
        for (const Dinheiro& s : somas)
            if (s.Abs() > Dinheiro::DeBruto(1))
                algum = true;
        if (algum) {
            QVariantList linha{caixa, data.isValid() ? QVariant(data) : QVariant()};
            for (const Dinheiro& s : somas)
                linha << s.ParaVariant();
            tab.Adicionar(linha);
        }
        // Counted even when no row was added. Numbers in the range without titles are never closed
        // here, so the progress can end below 100 and the caller completes the bar.
        ++fechados;
        if (progresso)
            progresso(static_cast<int>(qMin<qint64>(100, fechados * 100 / faixa)));
    };
    while (ProximaLinha(q)) {
        const int c = q.value(0).toInt();
        // aberto marks whether a register is in progress; comparing numbers alone would not do,
        // since caixa starts at 0 and a first row of register 0 would look like a continuation.
        if (!aberto || c != caixa) {
            if (aberto)
                fechar();
            aberto = true;
            caixa = c;
            somas.fill(Dinheiro());
            data = QDate();
        }
        // ColunaForma answers 1 to 8, and the array counts from 0.
        somas[ColunaForma(q.value(2).toString()) - 1] += Dinheiro::DeVariant(q.value(3));
        if (!data.isValid() && q.value(1).toDate().isValid())
            data = q.value(1).toDate();
    }
    // No later row announces the end of the last register, so it is closed here; a query without
    // rows skips this and returns an empty table.
    if (aberto)
        fechar();
    return tab;
}

TFormFecMesQui2::TFormFecMesQui2(const DadosRelatorio* tabRela, int inicial, int final, QSqlDatabase db)
    : FormRelatorio(QStringLiteral("TFormFecMesQui2")), FTabRela(tabRela),
      FPeriodo(QStringLiteral("Caixas do periodo: %1 a %2").arg(inicial).arg(final))
{
    // Keyed by the numeric code so that each heading meets the same number that ColunaForma took
    // from the title.
    QHash<int, QString> formas;
    QSqlQuery f = ExecutarNomeado(db, QStringLiteral("SELECT F.CD, F.NOME FROM FORMAPAGA F ORDER BY F.CD"));
    while (ProximaLinha(f))
        formas.insert(f.value(0).toInt(), TextoAparado(f.value(1)));
    for (int k = 1; k <= 7; ++k) {
        // Pads the code to two digits: form 3 becomes "03", followed by its name when FORMAPAGA
        // has one that is not blank. With "Outros" added after the loop, FTitulos holds eight
        // headings, and column Fk uses index k - 1.
        const QString codigo = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        // The whole name: "CARTAO DE CREDITO" and "CARTAO DE DEBITO" share
        // their first ten characters (the heading wraps where it must).
        FTitulos << (formas.contains(k) && !formas.value(k).isEmpty() ? codigo + QLatin1Char(' ') + formas.value(k) : codigo);
    }
    FTitulos << QStringLiteral("Outros");
    QSqlQuery e = ExecutarNomeado(
        db, QStringLiteral("SELECT FIRST 1 E.EMPRESA, E.ENDERECO, E.CIDADE, E.CNPJ, E.ESTADO FROM EMPRESA E"));
    if (ProximaLinha(e))
        FEmpresa = CabecalhoEmpresa::Curto(true, TextoAparado(e.value(0)), TextoAparado(e.value(1)),
                                           TextoAparado(e.value(2)), TextoAparado(e.value(4)), TextoAparado(e.value(3)));
    else
        FEmpresa = CabecalhoEmpresa::Curto(false, {}, {}, {}, {}, {});
}

ModeloRelatorio TFormFecMesQui2::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.paisagem = true;
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("RELATORIO DE VENDAS - POR PERIODO DE CAIXA");
    m.filtros = {FPeriodo};
    m.nomesFiltros = {QStringLiteral("QRLabel5")};
    m.colunas << ColunaCampo("qrdCaixa", QStringLiteral("CAIXA"), 0, 70, "CAIXA");
    // Shows the register with seven digits, so 12 prints as "0000012".
    m.colunas.last().texto = [](const LinhaRelatorio& l) {
        return QStringLiteral("%1").arg(l.Valor(QStringLiteral("CAIXA")).toInt(), 7, 10, QLatin1Char('0'));
    };
    m.colunas << ColunaData(FTabRela, "qrdData", QStringLiteral("DATA"), 72, 78, "DATA");
    // The step from one payment column to the next, two units wider than the column itself. F1
    // starts at 152 and F8 at 152 + 7 * 92 = 796, ending at 886; the total column starts at 888
    // and ends at 988.
    const double largura = 92;
    for (int k = 1; k <= 8; ++k) {
        const QByteArray nome = "qrdF" + QByteArray::number(k);
        const QByteArray campo = "F" + QByteArray::number(k);
        ColunaRelatorio c = ColunaValor(FTabRela, nome.constData(), FTitulos.value(k - 1), 152 + (k - 1) * largura,
                                        largura - 2, campo.constData());
        c.somar = true;
        c.nomeSubtotal = QStringLiteral("lblTotalF%1").arg(k);
        m.colunas << c;
    }
    // F1 is only the nominal field: the moeda function set next replaces it with the sum of F1 to
    // F8 of the row, since the table has no total field.
    ColunaRelatorio total = ColunaValor(FTabRela, "qrdTotalLinha", QStringLiteral("TOTAL"), 152 + 8 * largura, 100, "F1");
    total.moeda = [](const LinhaRelatorio& l) {
        Dinheiro t;
        for (int k = 1; k <= 8; ++k)
            t += l.Moeda(QStringLiteral("F%1").arg(k));
        return t;
    };
    total.destaque = true;
    total.somar = true;
    total.nomeSubtotal = QStringLiteral("lblTotalGeral");
    m.colunas << total;
    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("Total da coluna");
    // Each item finds its column by name, so "qrdF" and the number must stay equal to the names
    // built in the loop above. The labels reuse the column headings.
    for (int k = 1; k <= 8; ++k) {
        ItemResumo i;
        i.rotulo = FTitulos.value(k - 1);
        i.nome = QStringLiteral("lblTotalF%1").arg(k);
        i.coluna = QStringLiteral("qrdF%1").arg(k);
        i.somarColuna = true;
        m.resumo.itens << i;
    }
    ItemResumo geral;
    geral.rotulo = QStringLiteral("Total geral");
    geral.nome = QStringLiteral("lblTotalGeral");
    geral.coluna = QStringLiteral("qrdTotalLinha");
    geral.somarColuna = true;
    m.resumo.itens << geral;
    return m;
}

TFormFecMes::TFormFecMes(QWidget* parent) : QDialog(parent)
{
    ExigirConexao();
    setObjectName(QStringLiteral("TFormFecMes"));
    resize(640, 400);
    QVBoxLayout* conteudo = MontarJanela(this, QStringLiteral("Faturamento por periodo"),
                                         QStringLiteral("Resumo de recebimentos por forma de pagamento e intervalo de caixa"),
                                         pnlHeader, lblTitulo, lblSubtitulo, btnFechar, pnlBody, pnlCard);
    edCaixaInicial = EdicaoCaixa(pnlCard, QStringLiteral("edCaixaInicial"));
    edCaixaFinal = EdicaoCaixa(pnlCard, QStringLiteral("edCaixaFinal"));
    btnBuscaInicial = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnBuscaInicial"));
    btnBuscaFinal = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnBuscaFinal"));
    btnBuscaInicial->setFixedWidth(34);
    btnBuscaFinal->setFixedWidth(34);
    auto* faixa = new QHBoxLayout;
    faixa->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Caixa inicial"), edCaixaInicial), 1);
    faixa->addWidget(btnBuscaInicial, 0, Qt::AlignBottom);
    faixa->addWidget(NovoRotulo(pnlCard, QStringLiteral("a")), 0, Qt::AlignBottom);
    faixa->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Caixa final"), edCaixaFinal), 1);
    faixa->addWidget(btnBuscaFinal, 0, Qt::AlignBottom);
    conteudo->addLayout(faixa);
    ProgressBar1 = new QProgressBar(pnlCard);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    conteudo->addWidget(ProgressBar1);
    lblResumo = NovoRotulo(pnlCard, QString(), QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    conteudo->addWidget(lblResumo);
    conteudo->addStretch();
    btnGerar = new QPushButton(QStringLiteral("Gerar relatorio"), pnlCard);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnGerar->setDefault(true);
    btnLimpar = NovoBotao(pnlCard, QStringLiteral("Limpar"), QStringLiteral("btnLimpar"));
    auto* acoes = new QHBoxLayout;
    acoes->addStretch();
    acoes->addWidget(btnLimpar);
    acoes->addWidget(btnGerar);
    conteudo->addLayout(acoes);

    connect(btnGerar, &QPushButton::clicked, this, &TFormFecMes::btnGerarClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TFormFecMes::btnLimparClick);
    // The focus moves on to the next step even when the picker is cancelled.
    connect(btnBuscaInicial, &QPushButton::clicked, this, [this] {
        EscolherCaixa(edCaixaInicial, this);
        edCaixaFinal->setFocus();
    });
    connect(btnBuscaFinal, &QPushButton::clicked, this, [this] {
        EscolherCaixa(edCaixaFinal, this);
        btnGerar->setFocus();
    });
    // Done once all the widgets exist, as findChildren sees only those already created. A widget
    // added after this loop would not answer F5 through the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Gives the new screen the same state as a cleared one; it touches the boxes, the bar and the
    // summary, so they must exist by now.
    btnLimparClick();
}

void TFormFecMes::btnLimparClick()
{
    edCaixaInicial->setText(QStringLiteral("0"));
    edCaixaFinal->setText(QStringLiteral("0"));
    ProgressBar1->setValue(0);
    lblResumo->setText(QStringLiteral("Informe o intervalo de caixa para gerar o fechamento."));
    edCaixaInicial->setFocus();
    edCaixaInicial->selectAll();
}

void TFormFecMes::btnGerarClick()
{
    const int inicial = CaixaDe(edCaixaInicial);
    const int final = CaixaDe(edCaixaFinal);
    // Returns nothing, which lets each check below warn, move the focus and leave in a single
    // return statement.
    const auto recusar = [](const QString& texto, QLineEdit* foco) {
        Dialogos::Aviso(texto);
        foco->setFocus();
    };
    if (inicial <= 0)
        return recusar(QStringLiteral("Informe o caixa inicial."), edCaixaInicial);
    if (final <= 0)
        return recusar(QStringLiteral("Informe o caixa final."), edCaixaFinal);
    // Equal numbers pass, which is how a single register is requested.
    if (final < inicial)
        return recusar(QStringLiteral("O caixa final nao pode ser menor que o caixa inicial."), edCaixaFinal);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setValue(0);
    // Emptied before the query, so that a failed run does not leave the previous range's rows
    // behind.
    FTabRela = DadosRelatorio();
    bool ok = false;
    ProtegerAcao([&] {
        FTabRela = FaturamentoPorCaixa(inicial, final, Conexao(), [this](int p) { ProgressBar1->setValue(p); });
        // Reached only when the whole table was built. The flag is what tells a failure inside
        // ProtegerAcao from a finished query after the cursor has been restored.
        ok = true;
    });
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    ProgressBar1->setValue(100);
    // Counts the rows produced, not the width of the range: if only two of registers 10 to 14 have
    // amounts, it says 2.
    lblResumo->setText(QStringLiteral("%1 caixa(s) encontrado(s) no periodo informado.").arg(FTabRela.Quantidade()));
    if (FTabRela.Vazio()) {
        Dialogos::Informacao(QStringLiteral("Nenhum recebimento encontrado para o intervalo informado."));
        return;
    }
    ProtegerAcao([&] {
        TFormFecMesQui2 relatorio(&FTabRela, inicial, final);
        relatorio.Visualizar(this);
    });
}

bool TFormFecMes::eventFilter(QObject* o, QEvent* e)
{
    // The filter sits on every child, so F5 generates the report whichever one has the focus.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        btnGerarClick();
        return true;
    }
    if (EhEnter(e)) {
        // btnGerar is the dialog's default button, so an Enter left unconsumed in this box would
        // generate the report before the final register was typed. Returning true stops that and
        // only moves the focus.
        if (o == edCaixaInicial) {
            edCaixaFinal->setFocus();
            return true;
        }
        if (o == edCaixaFinal) {
            btnGerarClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormFecMes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    MostrarJanela(this, pnlHeader, pnlBody, {pnlCard});
}

// ---------------------------------------------------------------------------
// Sales of one cash register

TFormVenDiaQui::TFormVenDiaQui(QSqlDatabase db) : FormRelatorio(QStringLiteral("TFormVenDiaQui"))
{
    ExigirConexao();
    FEmpresa = CabecalhoEmpresa::LerCurto(db);
}

void TFormVenDiaQui::Configurar(const DadosRelatorio* AFaturas, int ACaixa)
{
    // Must be called before the model is built. Both checks precede the assignments, and only the
    // pointer is stored, so the rows have to stay alive in the screen.
    if (!AFaturas)
        throw ErroSistema(QStringLiteral("A consulta de vendas nao foi informada."));
    if (!AFaturas->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de vendas nao esta aberta."));
    FFaturas = AFaturas;
    FCaixa = ACaixa;
}

ModeloRelatorio TFormVenDiaQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("Vendas por caixa");
    m.filtros = {QStringLiteral("Caixa numero: %1").arg(FCaixa)};
    m.nomesFiltros = {QStringLiteral("lblFiltroCaixa")};
    // Built ahead of the list because it needs its summing switched on; the summary item below
    // refers to it by the name "qrdValor".
    ColunaRelatorio valor = ColunaValor(FFaturas, "qrdValor", QStringLiteral("Valor"), 560, 110, "VALOR");
    valor.somar = true;
    valor.nomeSubtotal = QStringLiteral("lblTotalGeral");
    m.colunas = {
        ColunaCampo("qrdNota", QStringLiteral("Nota"), 0, 70, "NOTA", TipoValor::Inteiro),
        ColunaData(FFaturas, "qrdData", QStringLiteral("Data"), 74, 80, "DATA"),
        ColunaLivre("qrdCliente", QStringLiteral("Cliente"), 158, 400, "CLIENTE"),
        valor,
    };
    m.resumo.mostrar = true;
    ItemResumo total;
    total.rotulo = QStringLiteral("Total de vendas");
    total.nome = QStringLiteral("lblTotalGeral");
    total.coluna = QStringLiteral("qrdValor");
    total.somarColuna = true;
    m.resumo.itens << total;
    m.rodape = QStringLiteral("Relatorio gerado pelo Lumiva Quirvel");
    return m;
}

TFormVenDia::TFormVenDia(QWidget* parent) : QDialog(parent)
{
    ExigirConexao();
    setObjectName(QStringLiteral("TFormVenDia"));
    resize(600, 380);
    QVBoxLayout* conteudo =
        MontarJanela(this, QStringLiteral("Vendas por caixa"),
                     QStringLiteral("Gere o resumo das notas emitidas em um caixa especifico"), pnlHeader, lblTitulo,
                     lblSubtitulo, btnFechar, pnlBody, pnlCard);
    Edit1 = EdicaoCaixa(pnlCard, QStringLiteral("Edit1"));
    btnBuscaCaixa = NovoBotao(pnlCard, QStringLiteral("..."), QStringLiteral("btnBuscaCaixa"));
    btnBuscaCaixa->setFixedWidth(34);
    auto* linha = new QHBoxLayout;
    linha->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Numero do caixa"), Edit1), 1);
    linha->addWidget(btnBuscaCaixa, 0, Qt::AlignBottom);
    conteudo->addLayout(linha);
    QLabel* ajuda = NovoRotulo(pnlCard, QStringLiteral("Digite o numero do caixa ou use a pesquisa para selecionar um caixa ja movimentado."));
    ajuda->setWordWrap(true);
    conteudo->addWidget(ajuda);
    ProgressBar1 = new QProgressBar(pnlCard);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    conteudo->addWidget(ProgressBar1);
    lblStatus = NovoRotulo(pnlCard, QStringLiteral("Informe o caixa e clique em Imprimir."), QStringLiteral("lblStatus"));
    conteudo->addWidget(lblStatus);
    conteudo->addStretch();
    pnlAcoes = NovoPainel(pnlCard, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    acoes->setContentsMargins(0, 0, 0, 0);
    btnImprimir = NovoBotao(pnlAcoes, QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    btnCancelar = NovoBotao(pnlAcoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    acoes->addStretch();
    acoes->addWidget(btnImprimir);
    acoes->addWidget(btnCancelar);
    conteudo->addWidget(pnlAcoes);

    connect(btnImprimir, &QPushButton::clicked, this, &TFormVenDia::btnImprimirClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Tidies the number when the focus leaves the box.
    connect(Edit1, &QLineEdit::editingFinished, this, &TFormVenDia::Normalizar);
    connect(btnBuscaCaixa, &QPushButton::clicked, this, [this] {
        EscolherCaixa(Edit1, this);
        Normalizar();
    });
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormVenDia::Normalizar()
{
    // Rewrites the box as the plain number it stands for: "007" becomes "7", and a blank or
    // unreadable text becomes "0".
    bool ok = false;
    const int n = Edit1->text().trimmed().toInt(&ok);
    Edit1->setText(QString::number(ok ? n : 0));
}

void TFormVenDia::btnImprimirClick()
{
    // F5 and Enter are consumed by the event filter, so editingFinished may not have fired yet;
    // the box is tidied here before it is read.
    Normalizar();
    const int caixa = CaixaDe(Edit1);
    if (caixa <= 0) {
        MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Informe o numero do caixa."), QStringLiteral("1"), QString());
        Edit1->setFocus();
        return;
    }
    ProtegerAcao([&] {
        // A guard whose destructor puts the bar back to 0 however the block is left, including by
        // an exception from the query or the report. The empty case resets the bar before its
        // message and sets feito, so the guard has nothing left to do.
        struct Zerar {
            QProgressBar* p;
            bool feito = false;
            ~Zerar()
            {
                if (!feito)
                    p->setValue(0);
            }
        } zerar{ProgressBar1};
        // The values 20, 70 and 100 mark stages passed, not measured progress.
        ProgressBar1->setValue(20);
        lblStatus->setText(QStringLiteral("Consultando vendas do caixa..."));
        FFaturas.CarregarSql(Conexao(),
                             QStringLiteral("SELECT NOTA, DATA, CLIENTE, VALOR, CAIXA FROM FATURA WHERE CAIXA = :CAIXA "
                                            "ORDER BY NOTA, DATA"),
                             {{QStringLiteral("CAIXA"), caixa}});
        ProgressBar1->setValue(70);
        if (FFaturas.Vazio()) {
            ProgressBar1->setValue(0);
            lblStatus->setText(QStringLiteral("Nenhuma venda encontrada para este caixa."));
            MostrarMensagem(QStringLiteral("ATENCAO"), QStringLiteral("Nenhuma venda localizada para o caixa informado."),
                            QStringLiteral("1"), QString());
            zerar.feito = true;
            return;
        }
        // Created only when there are rows, so the company header is not read for an empty
        // register. It is local, while the rows it points at are in the member FFaturas.
        TFormVenDiaQui relatorio;
        relatorio.Configurar(&FFaturas, caixa);
        ProgressBar1->setValue(100);
        lblStatus->setText(QStringLiteral("%1 venda(s) pronta(s) para impressao.").arg(FFaturas.Quantidade()));
        relatorio.Visualizar(this);
    });
    ProgressBar1->setValue(0);
}

bool TFormVenDia::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        btnImprimirClick();
        return true;
    }
    if (o == Edit1 && EhEnter(e)) {
        btnImprimirClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFormVenDia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    MostrarJanela(this, pnlHeader, pnlBody, {pnlCard, pnlAcoes});
}

// ---------------------------------------------------------------------------
// Result over a cash range

namespace {

// Sale and cost of a line, each rounded to two decimals as printed; the
// margin is computed from the printed values.
Dinheiro VendaLinha(const LinhaRelatorio& l)
{
    // With SAIDA 0.3, VALOR 1.11 and CUSTO 0.72, the sale is 0.333, printed 0.33, and the cost
    // 0.216, printed 0.22. The margin is then 0.11, matching the printed figures, where unrounded
    // values would give 0.117 and print 0.12.
    return (l.Moeda(QStringLiteral("SAIDA")) * l.Moeda(QStringLiteral("VALOR"))).Arredondar(2);
}
Dinheiro CustoLinha(const LinhaRelatorio& l)
{
    // CUSTO comes from the product record through the join in BitBtn1Click, whereas VALOR belongs
    // to the movement. Changing a product's cost therefore changes this report for past registers
    // too.
    return (l.Moeda(QStringLiteral("SAIDA")) * l.Moeda(QStringLiteral("CUSTO"))).Arredondar(2);
}

} // namespace

TFormApuQui::TFormApuQui(const DadosRelatorio* movimentos, int inicial, int final, QSqlDatabase db)
    : FormRelatorio(QStringLiteral("TFormApuQui")), FMovimentos(movimentos),
      FFaixa(QStringLiteral("Caixas de numeros %1 a %2").arg(inicial).arg(final)),
      FEmpresa(CabecalhoEmpresa::LerCurto(db))
{
}

ModeloRelatorio TFormApuQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("Controle de Estoque - Apuração de Resultado");
    m.filtros = {FFaixa};
    m.nomesFiltros = {QStringLiteral("QRLabel11")};
    // Makes the columns that share a width, mask and summing. The field VALOR is nominal, as
    // calculo supplies the amount for each row.
    const auto moeda = [this](const char* nome, const QString& titulo, double x, const char* subtotal,
                              std::function<Dinheiro(const LinhaRelatorio&)> calculo) {
        ColunaRelatorio c = ColunaValor(FMovimentos, nome, titulo, x, 90, "VALOR");
        c.mascara = QStringLiteral("##,##0.00");
        c.moeda = std::move(calculo);
        c.somar = true;
        c.nomeSubtotal = QString::fromLatin1(subtotal);
        return c;
    };
    // A quantity, not money, but built the same way so that it is summed too; its mask is then
    // replaced by one with a single decimal.
    ColunaRelatorio quantidade = moeda("qrdQuant", QStringLiteral("Quant Vendas"), 620, "lblGrupoQuant",
                                       [](const LinhaRelatorio& l) { return l.Moeda(QStringLiteral("SAIDA")); });
    quantidade.mascara = QStringLiteral("##,##0.0");
    m.colunas = {
        ColunaData(FMovimentos, "qrdData", QStringLiteral("Data"), 0, 78, "DATA"),
        ColunaLivre("qrdCodigo", QStringLiteral("CODIGO  PRODUTO"), 82, 250, "CODIGO"),
        moeda("qrdCusto", QStringLiteral("Custo"), 336, "lblGrupoCusto", CustoLinha),
        moeda("qrdVenda", QStringLiteral("Venda"), 430, "lblGrupoVenda", VendaLinha),
        moeda("qrdApurado", QStringLiteral("Apurado"), 524, "lblGrupoApurado",
              [](const LinhaRelatorio& l) { return VendaLinha(l) - CustoLinha(l); }),
        quantidade,
    };
    // Addresses the product column by position, so this index must follow any change in the list
    // above. The cell joins code and name, with two spaces between them.
    m.colunas[1].texto = [](const LinhaRelatorio& l) {
        return l.Texto(QStringLiteral("CODIGO")) + QStringLiteral("  ") + l.Texto(QStringLiteral("NOME"));
    };
    // Relies on the query in BitBtn1Click ordering by CLASSE first, which keeps the rows of one
    // cost centre together.
    GrupoRelatorio grupo;
    grupo.campo = QStringLiteral("CLASSE");
    grupo.rotulo = QStringLiteral("CENTRO DE CUSTO : ");
    grupo.nomeValor = QStringLiteral("qrdClasse");
    grupo.rotuloRodape = QStringLiteral("Total do centro de custo");
    m.grupos = {grupo};
    m.resumo.mostrar = true;
    // Each entry holds label, item name, column name and mask. The column names must match those
    // given above, and the masks repeat the columns' own so that totals and rows print alike.
    for (const auto& [rotulo, nome, coluna, mascara] :
         {std::tuple{"Apurado", "lblTotalApurado", "qrdApurado", "##,##0.00"}, std::tuple{"Venda", "lblTotalVenda", "qrdVenda", "##,##0.00"},
          std::tuple{"Custo", "lblTotalCusto", "qrdCusto", "##,##0.00"}, std::tuple{"Quant Vendas", "lblTotalQuant", "qrdQuant", "##,##0.0"}}) {
        ItemResumo i;
        i.rotulo = QString::fromUtf8(rotulo);
        i.nome = QString::fromLatin1(nome);
        i.coluna = QString::fromLatin1(coluna);
        i.mascara = QString::fromLatin1(mascara);
        i.somarColuna = true;
        m.resumo.itens << i;
    }
    return m;
}

TFormApura::TFormApura(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormApura"));
    setWindowTitle(QStringLiteral("Apura Resultado"));
    auto* raiz = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    Edit1 = NovaEdicao(this, QStringLiteral("Edit1"), 9);
    Edit2 = NovaEdicao(this, QStringLiteral("Edit2"), 9);
    CampoNumerico(Edit1);
    CampoNumerico(Edit2);
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
    SpeedButton1 = NovoBotao(this, QStringLiteral("..."), QStringLiteral("SpeedButton1"));
    SpeedButton2 = NovoBotao(this, QStringLiteral("..."), QStringLiteral("SpeedButton2"));
    linha->addWidget(NovoRotulo(this, QStringLiteral("Caixa de numeros ")));
    linha->addWidget(Edit1);
    linha->addWidget(SpeedButton1);
    linha->addWidget(NovoRotulo(this, QStringLiteral("a")));
    linha->addWidget(Edit2);
    linha->addWidget(SpeedButton2);
    raiz->addLayout(linha);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = NovoBotao(this, QStringLiteral("&Imprimir"), QStringLiteral("BitBtn1"));
    BitBtn2 = NovoBotao(this, QStringLiteral("&Retornar"), QStringLiteral("BitBtn2"));
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    raiz->addLayout(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormApura::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The pickers copy the choice even when it is empty.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Edit1->setText(TFormVerCaixa::Escolher(this)); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Edit2->setText(TFormVerCaixa::Escolher(this)); });
    // Only the two boxes are watched, so the event filter can take any object other than Edit1 to
    // be Edit2.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

void TFormApura::BitBtn1Click()
{
    Edit1->setText(Edit1->text().trimmed());
    Edit2->setText(Edit2->text().trimmed());
    bool ok1 = false, ok2 = false;
    const int inicial = Edit1->text().toInt(&ok1);
    const int final = Edit2->text().toInt(&ok2);
    // A text that is not a whole number, such as the empty one left by a cancelled picker, ends
    // the action with the dialog still open. Zero is a valid number here.
    if (!ok1 || !ok2)
        return;
    try {
        // The left join keeps movements whose code has no product record; their name, cost and
        // cost centre come back null. Movements with a null SAIDA are left out.
        FMovimentos.CarregarSql(
            Conexao(),
            QStringLiteral("SELECT E.SAIDA, E.CAIXA, E.CODIGO, E.DATA, E.HISTORICO, E.ENTRADA, E.VALOR, E.NFISCAL, P.NOME, "
                           "P.CUSTO, P.CLASSE FROM ESTFIC E LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO WHERE E.CAIXA "
                           "BETWEEN :CAIXA_INICIAL AND :CAIXA_FINAL AND E.SAIDA IS NOT NULL ORDER BY P.CLASSE, E.DATA"),
            {{QStringLiteral("CAIXA_INICIAL"), inicial}, {QStringLiteral("CAIXA_FINAL"), final}});
        TFormApuQui relatorio(&FMovimentos, inicial, final);
        relatorio.Visualizar(this);
    } catch (const std::exception&) {
        MostrarMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("|     Erro no relatório, verifique as datas     |"),
                        QStringLiteral("1"));
        return;
    }
    // The dialog closes once the preview has returned; after an error it stays open so that the
    // numbers can be changed.
    accept();
}

bool TFormApura::eventFilter(QObject* o, QEvent* e)
{
    // Enter walks from the first box to the second and then to the print button, without printing.
    // Consuming it keeps the dialog from pressing a button on the way.
    if (EhEnter(e)) {
        (o == Edit1 ? static_cast<QWidget*>(Edit2) : static_cast<QWidget*>(BitBtn1))->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
