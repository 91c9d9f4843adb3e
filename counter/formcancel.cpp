/*
 * Builds the sale reversal dialog and runs it: a sale number is typed or picked from the recent
 * list, its records are counted and its items listed, and the user confirms before EstornarVenda
 * is called. Localizar is the one path that marks a sale as located, by storing its number and
 * counts in FVendaAtual and FContagem. The reversal button depends on those two and on the number
 * still in the edit box, so changing the number drops the located sale. After a successful
 * reversal the details are cleared and the list is read again.
 */
#include "counter/formcancel.h"

#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/ui/edicao.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QDate>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Shared by MontarTela and LimparDetalhes, so a reset screen looks the same as a new one.
// DataInicial is also what Localizar shows when it finds no valid date.
const QString ResumoInicial = QStringLiteral("Informe ou selecione uma venda para visualizar os dados.");
const QString DataInicial = QStringLiteral("--/--/----");

// Makes a titled panel and hands its layout back through the reference parameter. The title is
// already the first row, so what the caller adds goes below it.
QFrame* Cartao(QWidget* pai, const QString& nome, const QString& titulo, QVBoxLayout*& layout)
{
    QFrame* p = NovoPainel(pai, nome);
    layout = new QVBoxLayout(p);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(NovoRotulo(p, titulo, QString(), {.negrito = true, .aumento = 2}));
    return p;
}
} // namespace

TFormCancel::TFormCancel(QWidget* parent) : QDialog(parent)
{
    // Checked before any widget is built: without an open connection the opener gets an exception
    // instead of a screen.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormCancel"));
    setWindowTitle(QStringLiteral("Estorno de Vendas"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(1040, 620);
    MontarTela();
    // Has to follow MontarTela, because it writes to the labels, the items model and the button
    // created there.
    LimparDetalhes();
}

void TFormCancel::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Estorno de Vendas"),
        QStringLiteral("Localize, confira os registros e confirme o estorno da venda"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QHBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    corpo->setSpacing(0);
    cabecalho.raiz->addWidget(pnlBody, 1);

    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(0);
    QVBoxLayout* pesquisa = nullptr;
    pnlPesquisa = Cartao(pnlBody, QStringLiteral("pnlPesquisa"), QStringLiteral("Número da venda"), pesquisa);
    edVenda = NovaEdicao(pnlPesquisa, QStringLiteral("edVenda"), 10);
    CampoNumerico(edVenda);
    // Digits only, but an empty box also passes, so NumeroDigitado still has to deal with a
    // missing number.
    edVenda->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edVenda));
    btnLocalizar = NovoBotao(pnlPesquisa, QStringLiteral("Localizar venda"), QStringLiteral("btnLocalizar"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(edVenda, 1);
    linha->addWidget(btnLocalizar);
    pesquisa->addLayout(linha);
    QLabel* dica = NovoRotulo(pnlPesquisa, QStringLiteral("Digite o número e pressione Enter, ou selecione uma venda na lista."));
    dica->setWordWrap(true);
    pesquisa->addWidget(dica);
    esquerda->addWidget(pnlPesquisa);

    pnlLinhaEspaco = NovoPainel(pnlBody, QStringLiteral("pnlLinhaEspaco"));
    pnlLinhaEspaco->setFixedHeight(10);
    esquerda->addWidget(pnlLinhaEspaco);

    QVBoxLayout* detalhes = nullptr;
    pnlDetalhes = Cartao(pnlBody, QStringLiteral("pnlDetalhes"), QStringLiteral("Itens encontrados"), detalhes);
    lblResumo = NovoRotulo(pnlDetalhes, ResumoInicial, QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    detalhes->addWidget(lblResumo);
    auto* data = new QHBoxLayout;
    data->addWidget(NovoRotulo(pnlDetalhes, QStringLiteral("DATA DA VENDA"), QString(), {.negrito = true}));
    lblDataValor = NovoRotulo(pnlDetalhes, DataInicial, QStringLiteral("lblDataValor"));
    data->addWidget(lblDataValor, 1);
    detalhes->addLayout(data);
    // Both models belong to the dialog rather than to the tables that show them. The column names
    // must match the aliases of the query in Localizar, such as PRODUTO and QUANTIDADE.
    qItens = new ModeloGrade(this);
    qItens->setObjectName(QStringLiteral("qItens"));
    qItens->DefinirColunas({
        ColunaGrade(QStringLiteral("DATA"), QStringLiteral("Data"), 90, TipoColuna::Data),
        ColunaGrade(QStringLiteral("CODIGO"), QStringLiteral("Código"), 90, TipoColuna::Codigo),
        ColunaGrade(QStringLiteral("PRODUTO"), QStringLiteral("Produto"), 240),
        ColunaGrade(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90, TipoColuna::Numero, QStringLiteral("#,##0.###")),
        ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90, TipoColuna::Moeda),
    });
    gridItens = new QTableView(pnlDetalhes);
    gridItens->setObjectName(QStringLiteral("gridItens"));
    PrepararGrade(gridItens, qItens, {.tabulacao = false});
    DimensionarColunas(gridItens, true);
    detalhes->addWidget(gridItens, 1);
    btnEstornar = NovoBotao(pnlDetalhes, QStringLiteral("Confirmar estorno"), QStringLiteral("btnEstornar"));
    detalhes->addWidget(btnEstornar, 0, Qt::AlignRight);
    esquerda->addWidget(pnlDetalhes, 1);
    corpo->addLayout(esquerda, 3);

    pnlColunaEspaco = NovoPainel(pnlBody, QStringLiteral("pnlColunaEspaco"));
    pnlColunaEspaco->setFixedWidth(10);
    corpo->addWidget(pnlColunaEspaco);

    QVBoxLayout* vendas = nullptr;
    pnlVendas = Cartao(pnlBody, QStringLiteral("pnlVendas"), QStringLiteral("Vendas recentes"), vendas);
    vendas->addWidget(NovoRotulo(pnlVendas, QStringLiteral("Dê duplo clique ou pressione Enter para selecionar.")));
    qVendas = new ModeloGrade(this);
    qVendas->setObjectName(QStringLiteral("qVendas"));
    // Localizar looks up a row of this list by sale number through LinhaDoId, which is why NOTA is
    // set as the key.
    qVendas->DefinirCampoChave(QStringLiteral("NOTA"));
    qVendas->DefinirColunas({
        ColunaGrade(QStringLiteral("NOTA"), QStringLiteral("Venda"), 70, TipoColuna::Numero),
        ColunaGrade(QStringLiteral("DATA"), QStringLiteral("Data"), 90, TipoColuna::Data),
        ColunaGrade(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 200),
    });
    gridVendas = new QTableView(pnlVendas);
    gridVendas->setObjectName(QStringLiteral("gridVendas"));
    PrepararGrade(gridVendas, qVendas, {.tabulacao = false});
    DimensionarColunas(gridVendas, true);
    vendas->addWidget(gridVendas, 1);
    btnAtualizar = NovoBotao(pnlVendas, QStringLiteral("Atualizar lista"), QStringLiteral("btnAtualizar"));
    vendas->addWidget(btnAtualizar, 0, Qt::AlignRight);
    corpo->addWidget(pnlVendas, 2);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLocalizar, &QPushButton::clicked, this, &TFormCancel::Localizar);
    connect(btnAtualizar, &QPushButton::clicked, this, &TFormCancel::CarregarVendas);
    connect(btnEstornar, &QPushButton::clicked, this, &TFormCancel::btnEstornarClick);
    // Keeps the details tied to the number in the box. With sale 120 located, typing one more
    // digit to get 1205 clears them at once; 0120 still reads as 120 and leaves them in place. The
    // button is refreshed in both cases.
    connect(edVenda, &QLineEdit::textChanged, this, [this] {
        if (FVendaAtual != 0 && NumeroDigitado() != FVendaAtual)
            LimparDetalhes();
        AtualizarBotao();
    });
    // Setting the text first lets the handler above drop a different sale that was located before.
    // Localizar then reads the number back from the box, just as if it had been typed.
    connect(gridVendas, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        edVenda->setText(qVendas->Texto(i.row(), QStringLiteral("NOTA")));
        Localizar();
    });
    // Enter in these two widgets is handled by eventFilter; without this registration it would not
    // see their keys.
    for (QWidget* w : {static_cast<QWidget*>(edVenda), static_cast<QWidget*>(gridVendas)})
        w->installEventFilter(this);
}

// Gives 0 for anything that is not a usable sale number: empty text, zero, or a value beyond the
// int range. Parsing as a 64-bit number first allows the range test before narrowing, so
// 2147483648 gives 0 instead of wrapping to a negative number. The callers treat 0 as no number.
int TFormCancel::NumeroDigitado() const
{
    bool ok = false;
    const qlonglong n = edVenda->text().trimmed().toLongLong(&ok);
    return ok && n > 0 && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

// Returns to the state with no sale located. FVendaAtual and FContagem are reset before
// AtualizarBotao, which reads them and so disables the button. The text in the edit box is left
// alone, since this also runs while the user is typing.
void TFormCancel::LimparDetalhes()
{
    FVendaAtual = 0;
    FContagem = ContagemVenda();
    qItens->Limpar();
    lblResumo->setText(ResumoInicial);
    lblDataValor->setText(DataInicial);
    AtualizarBotao();
}

// Enabled only while the number in the box is the located sale and that sale has at least one
// counted record. btnEstornarClick tests the same condition, so the two must change together.
void TFormCancel::AtualizarBotao()
{
    btnEstornar->setEnabled(FVendaAtual != 0 && NumeroDigitado() == FVendaAtual && FContagem.Total() > 0);
}

// Reads the 300 highest sale numbers, newest number first. An older sale is not listed but can
// still be located by typing its number.
void TFormCancel::CarregarVendas()
{
    ProtegerAcao([this] {
        qVendas->Carregar(Conexao(), QStringLiteral("SELECT FIRST 300 F.NOTA, F.DATA, F.CLIENTE, F.VALOR, F.CAIXA, "
                                                    "F.COMANDA FROM FATURA F ORDER BY F.NOTA DESC"));
    });
}

void TFormCancel::Localizar()
{
    const int venda = NumeroDigitado();
    // The old details go before the warning is shown, so no earlier sale stays on screen beside an
    // invalid number.
    if (venda <= 0) {
        LimparDetalhes();
        Dialogos::Aviso(QStringLiteral("Informe um número de venda válido."));
        edVenda->setFocus();
        return;
    }
    ProtegerAcao([this, venda] {
        const ContagemVenda contagem = ContarVenda(venda);
        // Existence is judged by the total of all the counts, not by stock items alone: a sale
        // with no stock movement but one receivable is still found, with an empty item grid. The
        // return leaves only the lambda, so AtualizarBotao below still runs.
        if (contagem.Total() == 0) {
            LimparDetalhes();
            Dialogos::Informacao(QStringLiteral("A venda informada não foi localizada."));
            edVenda->setFocus();
            edVenda->selectAll();
            return;
        }
        // The left join keeps items whose product is no longer registered, showing a fixed text as
        // the name. Null quantities and values come out as 0.
        qItens->Carregar(Conexao(),
                         QStringLiteral("SELECT E.ID, E.DATA, E.CODIGO, COALESCE(P.NOME, 'Produto não localizado') AS "
                                        "PRODUTO, COALESCE(E.SAIDA, 0) AS QUANTIDADE, COALESCE(E.VALOR, 0) AS VALOR FROM "
                                        "ESTFIC E LEFT JOIN PRODUTOS P ON P.CODIGO = E.CODIGO WHERE E.NFISCAL = :VENDA "
                                        "ORDER BY E.ID"),
                         {{QStringLiteral("VENDA"), venda}});
        // Stored only after the item query has returned, so an exception there does not mark a
        // newly typed number as located.
        FVendaAtual = venda;
        FContagem = contagem;
        lblResumo->setText(QStringLiteral("%1 item(ns) de estoque, %2 título(s), %3 faturamento(s) e %4 serviço(s).")
                               .arg(contagem.estoque)
                               .arg(contagem.receber)
                               .arg(contagem.fatura)
                               .arg(contagem.servicos));
        // The date comes from the first item. A sale without items, or whose first item has no
        // valid date, takes it from the recent sales list if it is there; otherwise the
        // placeholder is shown.
        QDate data = qItens->Linhas() > 0 ? qItens->Valor(0, QStringLiteral("DATA")).toDate() : QDate();
        if (!data.isValid()) {
            const int linha = qVendas->LinhaDoId(venda);
            if (linha >= 0)
                data = qVendas->Valor(linha, QStringLiteral("DATA")).toDate();
        }
        lblDataValor->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : DataInicial);
    });
    AtualizarBotao();
}

void TFormCancel::btnEstornarClick()
{
    // Repeats the button's condition, so the reversal does not rely on the enabled state alone.
    if (!(FVendaAtual != 0 && NumeroDigitado() == FVendaAtual && FContagem.Total() > 0)) {
        Dialogos::Aviso(QStringLiteral("Localize a venda antes de confirmar o estorno."));
        return;
    }
    // Kept in a local because clearing the edit box and the details resets FVendaAtual, while the
    // messages and the call need one fixed number.
    const int venda = FVendaAtual;
    const QString pergunta = QStringLiteral("Confirma o estorno dos registros abaixo?\n\nVenda: %1\nMovimentos de estoque: %2\n"
                                            "Títulos a receber: %3\nRegistros de faturamento: %4\nServiços e comissões: %5\n\n"
                                            "Esta operação não poderá ser desfeita.")
                                 .arg(venda)
                                 .arg(FContagem.estoque)
                                 .arg(FContagem.receber)
                                 .arg(FContagem.fatura)
                                 .arg(FContagem.servicos);
    if (!Dialogos::Confirmar(pergunta, false))
        return;
    // Disabled until the final AtualizarBotao decides again: after a failure the sale is still
    // located and the button comes back, after a success it stays off.
    btnEstornar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool feito = false;
    QString erro;
    // The error is only recorded here, so that the wait cursor is removed before either message
    // box opens.
    try {
        EstornarVenda(venda);
        feito = true;
    } catch (const std::exception& e) {
        erro = MensagemDe(e);
    }
    QApplication::restoreOverrideCursor();
    if (feito) {
        Dialogos::Informacao(QStringLiteral("A venda %1 foi estornada com sucesso.").arg(venda));
        edVenda->clear();
        LimparDetalhes();
        // Read again so that the list reflects the database after the reversal.
        CarregarVendas();
        edVenda->setFocus();
    } else {
        Dialogos::Erro(QStringLiteral("Não foi possível estornar a venda. Nenhuma exclusão foi confirmada.\n\n") + erro);
    }
    AtualizarBotao();
}

// Enter locates the typed sale, or the current row of the list. Returning true stops the key
// there; otherwise it could go on to the dialog, where Enter can press a default button. With no
// current row the key takes the normal path.
bool TFormCancel::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (o == edVenda) {
                Localizar();
                return true;
            }
            if (o == gridVendas && gridVendas->currentIndex().isValid()) {
                edVenda->setText(qVendas->Texto(gridVendas->currentIndex().row(), QStringLiteral("NOTA")));
                Localizar();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormCancel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AjustarAreaTrabalho(this);
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda, {pnlPesquisa, pnlDetalhes, pnlVendas, pnlLinhaEspaco, pnlColunaEspaco});
    ArredondarForm(this, 16, false, 0, CorPreta);
    // Loaded on showing rather than in the constructor, so the list is read afresh each time the
    // dialog is shown.
    CarregarVendas();
    edVenda->setFocus();
}
