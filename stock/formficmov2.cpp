/*
 * Shows one product's stock movements over a period, with opening and closing balance, and prints
 * them as a card. TFormFicMov2 resolves the typed code in LocalizarProduto, checks the filters,
 * and has LerFichaEstoque fill the grid's rows and the totals. CriarRelatorio hands both to a
 * TFormFicQui, which points to the grid's rows and works out the running balance itself.
 * FConsultado ties the steps together: a filter change clears it, a finished query sets it, and
 * printing queries again while it is false, so the paper matches the filters on screen.
 */
#include "stock/formficmov2.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/relatorio/filtrorelatorio.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "stock/telaestoque.h"
#include "registrations/buscas.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString MascaraSaldo = QStringLiteral("#,##0.000");

ColunaRelatorio Quantidade(const char* nome, const QString& titulo, double x, const char* campo)
{
    // The columns are 78 wide, which leaves a gap of 2 between them: entries run from 458 to 536,
    // exits from 538 to 616, and the balance starts at 618.
    ColunaRelatorio c = ColunaCampo(nome, titulo, x, 78, campo, TipoValor::Moeda);
    c.alinhamento = Alinhamento::Direita;
    c.mascara = MascaraSaldo;
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// TFormFicQui
// ---------------------------------------------------------------------------

TFormFicQui::TFormFicQui() : FormRelatorio(QStringLiteral("TFormFicQui")) {}

// Gives the report everything Modelo reads, so it comes before any preview. The rows are kept by
// pointer and must stay alive and unchanged while the report is in use. The opening balance and
// totals are taken as given, not checked against the rows, so the caller must pass figures
// belonging to the same product and period.
void TFormFicQui::Configurar(const DadosRelatorio* AMov, const QString& AEmpresa, const QString& AEndereco,
                             const QString& ACidade, const QString& ADocumento, const QString& AProduto,
                             const QString& ACodigo, const QDate& AInicio, const QDate& AFim,
                             const Dinheiro& ASaldoInicial, const Dinheiro& AEntradas, const Dinheiro& ASaidas)
{
    // Tested before any assignment, so a refused call leaves the earlier settings untouched.
    if (!AMov || !AMov->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de movimentos não está aberta."));
    FMov = AMov;
    FEmpresa = {AEmpresa, AEndereco, ACidade, ADocumento};
    FProduto = ACodigo + QStringLiteral(" - ") + AProduto;
    FPeriodo = QStringLiteral("Período: ") + FormatarData(AInicio, true) + QStringLiteral(" a ") + FormatarData(AFim, true);
    FSaldoInicial = ASaldoInicial;
    FEntradas = AEntradas;
    FSaidas = ASaidas;
}

ModeloRelatorio TFormFicQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("FICHA DE MOVIMENTAÇÃO");
    m.filtros = {FProduto, FPeriodo};
    m.nomesFiltros = {QStringLiteral("lblProduto"), QStringLiteral("lblPeriodo")};
    m.rodape = QStringLiteral("Ficha gerencial de movimentação  |  Lumiva Quirvel");

    // The running balance starts from the opening balance at every
    // generation: each row adds its entry and subtracts its exit.
    const DadosRelatorio* dados = FMov;
    // The list is shared with the column's function below, which runs after this method has
    // returned; a local list captured by reference would be gone by then.
    auto saldos = std::make_shared<QList<Dinheiro>>();
    if (dados && dados->Aberto()) {
        const int entrada = dados->IndiceCampo(QStringLiteral("ENTRADA"));
        const int saida = dados->IndiceCampo(QStringLiteral("SAIDA"));
        saldos->reserve(dados->Quantidade());
        Dinheiro saldo = FSaldoInicial;
        for (int r = 0; r < dados->Quantidade(); ++r) {
            // With an opening balance of 10, a row with an entry of 5 gives 15 and a next row with
            // an exit of 3 gives 12. The result depends on the row order, which LerFichaEstoque
            // fixes by date and then ID.
            saldo += Dinheiro::DeVariant(dados->Valor(r, entrada)) - Dinheiro::DeVariant(dados->Valor(r, saida));
            saldos->append(saldo);
        }
    }
    ColunaRelatorio documento = ColunaCampo("qrdDocumento", QStringLiteral("DOCUMENTO"), 80, 72, "NFISCAL");
    // A movement without a document prints an empty cell.
    documento.texto = [](const LinhaRelatorio& l) {
        const QVariant v = l.Valor(QStringLiteral("NFISCAL"));
        return v.isNull() ? QString() : v.toString();
    };
    ColunaRelatorio saldo = Quantidade("lblSaldoItem", QStringLiteral("SALDO"), 618, "SALDO");
    saldo.destaque = true;
    // The query has no SALDO field; the value comes from the list, by row number. A row number
    // outside the list, as when no open rows were available, yields a zero amount instead of
    // reading past the end.
    saldo.moeda = [saldos](const LinhaRelatorio& l) {
        return l.linha >= 0 && l.linha < saldos->size() ? saldos->at(l.linha) : Dinheiro();
    };
    m.colunas = {
        ColunaData(dados, "qrdData", QStringLiteral("DATA"), 4, 72, "DATA"),
        documento,
        ColunaLivre("qrdHistorico", QStringLiteral("HISTÓRICO"), 156, 300, "HISTORICO"),
        Quantidade("qrdEntrada", QStringLiteral("ENTRADA"), 458, "ENTRADA"),
        Quantidade("qrdSaida", QStringLiteral("SAÍDA"), 538, "SAIDA"),
        saldo,
    };
    m.resumo.mostrar = true;
    const auto item = [](const QString& rotulo, const char* nome, const Dinheiro& v) {
        return ItemDoResumo(rotulo, nome, v, MascaraSaldo);
    };
    // The closing balance is computed from the totals, not taken from the last row: 10 + 5 - 3
    // gives 12. It equals the last running balance as long as the totals were summed from these
    // same rows.
    m.resumo.itens = {
        item(QStringLiteral("SALDO INICIAL"), "lblResumoSaldoInicial", FSaldoInicial),
        item(QStringLiteral("ENTRADAS"), "lblResumoEntradas", FEntradas),
        item(QStringLiteral("SAÍDAS"), "lblResumoSaidas", FSaidas),
        item(QStringLiteral("SALDO FINAL"), "lblResumoSaldoFinal", FSaldoInicial + FEntradas - FSaidas),
    };
    return m;
}

// Fills the rows and the summary for one product. Both ends of the period are included, and a
// period without movements still gets its opening balance, with zero entries and exits. The caller
// must ensure that the start is not after the end; BETWEEN would then match nothing.
void LerFichaEstoque(QSqlDatabase db, const QString& codigo, const QDate& inicio, const QDate& fim, DadosRelatorio& rows,
                     ResumoFicha& resumo)
{
    const QVariantMap p{{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}};
    // The ID settles the order of movements on the same date, so the running balance comes out the
    // same at each reading.
    rows.CarregarSql(db,
                     QStringLiteral("SELECT E.DATA,E.HISTORICO,COALESCE(E.ENTRADA,0) ENTRADA,COALESCE(E.SAIDA,0) "
                                    "SAIDA,E.NFISCAL FROM ESTFIC E WHERE E.CODIGO=:CODIGO AND E.DATA BETWEEN :DI AND :DF "
                                    "ORDER BY E.DATA,E.ID"),
                     p);
    // The period's entries and exits are the rows just read (only the
    // columns the card shows); only the balance before the period is read
    // from the ledger again.
    resumo = {};
    // The indexes are looked up once, before the loop, and match the aliases given in the SELECT.
    // COALESCE there has already turned null amounts into 0.
    const int entrada = rows.IndiceCampo(QStringLiteral("ENTRADA"));
    const int saida = rows.IndiceCampo(QStringLiteral("SAIDA"));
    for (int r = 0; r < rows.Quantidade(); ++r) {
        resumo.entradas += Dinheiro::DeVariant(rows.Valor(r, entrada));
        resumo.saidas += Dinheiro::DeVariant(rows.Valor(r, saida));
    }
    // Strictly before the start, while the rows begin on it, so no movement counts twice. For a
    // period from 10/03, a movement of 09/03 goes into the opening balance and one of 10/03 into
    // the rows. The outer COALESCE gives 0 when nothing precedes the period, since SUM over no
    // rows is null.
    resumo.saldoInicial = Dinheiro::DeVariant(
        ValorNomeado(db,
                     QStringLiteral("SELECT COALESCE(SUM(COALESCE(E.ENTRADA,0)-COALESCE(E.SAIDA,0)),0) SALDO_INICIAL FROM "
                                    "ESTFIC E WHERE E.CODIGO=:CODIGO AND E.DATA < :DI"),
                     {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DI"), inicio}}));
}

// ---------------------------------------------------------------------------
// TFormFicMov2
// ---------------------------------------------------------------------------

std::function<bool(QWidget*)> TFormFicMov2::BuscaProduto = [](QWidget* pai) { return BuscarProdutoOuComposicao(pai); };

TFormFicMov2::TFormFicMov2(QWidget* parent) : QDialog(parent)
{
    // This has to come first: the panels and the grid below are created inside pnlBody and the
    // layouts returned here.
    const TelaEstoque tela = MontarTelaEstoque(
        this,
        {"TFormFicMov2", QStringLiteral("Ficha de movimentação"), QSize(909, 551), QStringLiteral("Ficha de movimentação"),
         QStringLiteral("Consulte entradas, saídas e saldo do produto por período"),
         QStringLiteral("A conexão principal não está disponível."), QMargins(12, 10, 12, 10)},
        pnlHeader, lblTitulo, lblSubtitulo, btnFechar, pnlBody);
    const CabecalhoTela& cabecalho = tela.cabecalho;
    QVBoxLayout* corpo = tela.corpo;

    pnlFiltros = NovoPainel(pnlBody, QStringLiteral("pnlFiltros"));
    auto* filtros = new QGridLayout(pnlFiltros);
    filtros->addWidget(NovoRotulo(pnlFiltros, QStringLiteral("Escolha o produto e defina o intervalo de movimentações.")), 0, 0, 1, 6);
    edCodigo = NovaEdicao(pnlFiltros, QStringLiteral("edCodigo"), 14);
    ForcarMaiusculas(edCodigo);
    btnPesquisar = NovoBotao(pnlFiltros, QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"), true);
    lblProduto = NovoRotulo(pnlFiltros, QStringLiteral("Nenhum produto selecionado"), QStringLiteral("lblProduto"), {.negrito = true});
    CriarPeriodo(pnlFiltros, dtInicial, dtFinal);
    btnConsultar = NovoBotao(pnlFiltros, QStringLiteral("Consultar"), QStringLiteral("btnConsultar"), true);
    // Enter pressed in a field that does not handle it runs the query. The code field is the
    // exception, since eventFilter consumes Enter there.
    btnConsultar->setDefault(true);
    filtros->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Código do produto"), edCodigo), 1, 0);
    filtros->addWidget(btnPesquisar, 1, 1, Qt::AlignBottom);
    filtros->addWidget(lblProduto, 1, 2, Qt::AlignBottom);
    filtros->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Data inicial"), dtInicial), 1, 3);
    filtros->addWidget(CampoComLegenda(pnlFiltros, QStringLiteral("Data final"), dtFinal), 1, 4);
    filtros->addWidget(btnConsultar, 1, 5, Qt::AlignBottom);
    filtros->setColumnStretch(2, 1);
    corpo->addWidget(pnlFiltros);

    gridMovimentos = Nomeado(new QTableView(pnlBody), QStringLiteral("gridMovimentos"));
    FModelo = new ModeloGrade(this);
    FModelo->DefinirColunas({ColunaGrade(QStringLiteral("DATA"), QStringLiteral("Data"), 90, TipoColuna::Data),
                             ColunaGrade(QStringLiteral("NFISCAL"), QStringLiteral("Documento"), 90, TipoColuna::Codigo),
                             ColunaGrade(QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 430),
                             ColunaGrade(QStringLiteral("ENTRADA"), QStringLiteral("Entrada"), 100, TipoColuna::Numero, QStringLiteral("#,##0.###")),
                             ColunaGrade(QStringLiteral("SAIDA"), QStringLiteral("Saída"), 100, TipoColuna::Numero, QStringLiteral("#,##0.###"))});
    PrepararGrade(gridMovimentos, FModelo);
    corpo->addWidget(gridMovimentos, 1);

    auto* rodape = NovoPainel(this, QStringLiteral("pnlRodape"));
    auto* r = new QHBoxLayout(rodape);
    r->setContentsMargins(16, 6, 16, 8);
    auto* textos = new QVBoxLayout;
    lblResumo = NovoRotulo(rodape, QStringLiteral("Nenhuma consulta realizada."), QStringLiteral("lblResumo"), {.negrito = true});
    lblStatus = NovoRotulo(rodape, QString(), QStringLiteral("lblStatus"));
    textos->addWidget(lblResumo);
    textos->addWidget(lblStatus);
    r->addLayout(textos, 1);
    btnCancelar = NovoBotao(rodape, QStringLiteral("Fechar"), QStringLiteral("btnCancelar"), true);
    btnVisualizar = NovoBotao(rodape, QStringLiteral("Imprimir"), QStringLiteral("btnVisualizar"), true);
    r->addWidget(btnCancelar);
    r->addWidget(btnVisualizar);
    cabecalho.raiz->addWidget(rodape);

    Status(QStringLiteral("Informe o produto e o período para consultar."));
    // Nothing to print yet; Consultar enables the button once a query returns rows.
    btnVisualizar->setEnabled(false);

    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConsultar, &QPushButton::clicked, this, &TFormFicMov2::btnConsultarClick);
    connect(btnPesquisar, &QPushButton::clicked, this, &TFormFicMov2::btnPesquisarClick);
    connect(btnVisualizar, &QPushButton::clicked, this, &TFormFicMov2::btnVisualizarClick);
    // Connected after the period fields are created, so setting them up does not count as a
    // change. textChanged also fires when code sets the text, so a product picked through the
    // search makes the previous query stale just as typing does.
    connect(edCodigo, &QLineEdit::textChanged, this, [this] { FiltroAlterado(); });
    connect(dtInicial, &QDateEdit::dateChanged, this, [this] { FiltroAlterado(); });
    connect(dtFinal, &QDateEdit::dateChanged, this, [this] { FiltroAlterado(); });
    edCodigo->installEventFilter(this);
}

void TFormFicMov2::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    MostrarTelaEstoque(this, pnlHeader, pnlBody, {pnlFiltros});
    edCodigo->setFocus();
}

void TFormFicMov2::Status(const QString& texto, bool erro) { MostrarStatus(lblStatus, texto, erro); }

// The old rows stay on the grid and the print button keeps its state; CriarRelatorio sees the flag
// and queries again before printing.
void TFormFicMov2::FiltroAlterado() { FConsultado = false; }

// Resolves the typed code to a product and stores its ID, code and name. It throws ErroSistema
// when no product has that code; the callers here catch it and choose between a dialog and the
// status line.
void TFormFicMov2::LocalizarProduto()
{
    FProdutoID = 0;
    FConsultado = false;
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 ID,CODIGO,NOME FROM PRODUTOS WHERE CODIGO=:CODIGO"),
                                  {{QStringLiteral("CODIGO"), edCodigo->text().trimmed()}});
    if (!ProximaLinha(q))
        throw ErroSistema(QStringLiteral("Produto não localizado."));
    FProdutoID = q.value(0).toInt();
    FProdutoCodigo = TextoAparado(q.value(1));
    FProdutoNome = TextoAparado(q.value(2));
    q.finish();
    // The field takes the code as stored, so one typed with spaces around it is tidied, and the
    // FocusOut test in eventFilter then finds it equal and does not look it up again. An equal
    // text is left alone, which keeps the cursor where it is.
    if (edCodigo->text() != FProdutoCodigo)
        edCodigo->setText(FProdutoCodigo);
    lblProduto->setText(FProdutoNome);
    FConsultado = false;
}

// Checks code, product and period in that order, stopping at the first problem with a message and
// the focus on the field to correct. The product is looked up every time, so on success
// FProdutoCodigo, which Consultar uses, belongs to the text now in the field.
bool TFormFicMov2::ValidarFiltros()
{
    if (edCodigo->text().trimmed().isEmpty()) {
        Dialogos::Aviso(QStringLiteral("Informe o produto."));
        edCodigo->setFocus();
        return false;
    }
    // Caught here rather than left to ProtegerAcao, so that the product label is reset and the
    // focus returns to the code.
    try {
        LocalizarProduto();
    } catch (const std::exception& e) {
        lblProduto->setText(QStringLiteral("Nenhum produto selecionado"));
        Dialogos::Aviso(MensagemDe(e));
        edCodigo->setFocus();
        return false;
    }
    // Equal dates pass and give a one-day period.
    if (dtInicial->date() > dtFinal->date()) {
        Dialogos::Aviso(QStringLiteral("A data inicial deve ser menor ou igual à data final."));
        dtInicial->setFocus();
        return false;
    }
    return true;
}

// Runs the query and refreshes grid, summary and print button. It returns false when the filters
// were refused, which the user has already been told. An exception while reading passes to the
// caller with FConsultado still false, because LocalizarProduto cleared it and it is set again
// only after the rows and totals are in place.
bool TFormFicMov2::Consultar()
{
    if (!ValidarFiltros())
        return false;
    CursorEspera espera;
    // Filled by reference inside the loading function and copied to FResumo after it returns, so
    // an interrupted load does not leave half-summed totals in the member.
    ResumoFicha resumo;
    FModelo->Preencher([&](DadosRelatorio& dados) {
        LerFichaEstoque(Conexao(), FProdutoCodigo, dtInicial->date(), dtFinal->date(), dados, resumo);
    });
    FResumo = resumo;
    const QString m = QStringLiteral("#,##0.###");
    // The first arg fills %1 with the row count; the second takes the four amounts together and
    // fills %2 to %5 in a single pass. Opening 10, entries 5 and exits 3 end in a closing balance
    // of 12.
    lblResumo->setText(QStringLiteral("%1 movimentos  |  Saldo inicial: %2  |  Entradas: %3  |  Saídas: %4  |  Saldo final: %5")
                           .arg(FModelo->Linhas())
                           .arg(FResumo.saldoInicial.Formatar(m), FResumo.entradas.Formatar(m), FResumo.saidas.Formatar(m),
                                FResumo.SaldoFinal().Formatar(m)));
    FConsultado = true;
    btnVisualizar->setEnabled(FModelo->Linhas() > 0);
    Status(QStringLiteral("Consulta concluída."));
    return true;
}

void TFormFicMov2::btnConsultarClick()
{
    // The result is dropped because ValidarFiltros has already shown the reason for a refusal.
    ProtegerAcao([this] { Consultar(); });
}

void TFormFicMov2::btnPesquisarClick()
{
    // The search leaves its pick in ItemSelecionado, which is shared beyond this window. Clearing
    // it first keeps an earlier pick from being taken for this one when the search is cancelled.
    ItemSelecionado.clear();
    // BuscaProduto can be replaced and may be empty; calling an empty std::function would throw.
    if (BuscaProduto)
        BuscaProduto(this);
    const QString escolhido = ItemSelecionado.trimmed();
    // A composition has no stock card.
    if (escolhido.isEmpty() || escolhido == QLatin1String("0") || escolhido.startsWith(QLatin1Char('*')))
        return;
    edCodigo->setText(escolhido);
    try {
        LocalizarProduto();
    } catch (const std::exception& e) {
        Status(MensagemDe(e), true);
    }
}

// Builds the report for the current filters, or returns null when there is nothing to print, after
// telling the user. The report points to the rows inside FModelo, so it must be released before
// the window goes and before another query refills them.
std::unique_ptr<TFormFicQui> TFormFicMov2::CriarRelatorio()
{
    // Queries again only when the filters changed since the last query. If the start date moves
    // from 01/03 to 05/03 after consulting, the rows and totals are reread here, so they agree
    // with the dates printed in the heading.
    if (!FConsultado && !Consultar())
        return nullptr;
    // Still needed although the button is enabled only with rows: the query just repeated may have
    // found none for the new filters.
    if (FModelo->Linhas() == 0) {
        Dialogos::Informacao(QStringLiteral("Nenhum movimento encontrado para o período."));
        return nullptr;
    }
    const CabecalhoEmpresa c = CabecalhoEmpresaEstoque();
    auto relatorio = std::make_unique<TFormFicQui>();
    relatorio->Configurar(&FModelo->Dados(), c.Empresa, c.Endereco, c.CidadeEstado, c.Documento, FProdutoNome, FProdutoCodigo,
                          dtInicial->date(), dtFinal->date(), FResumo.saldoInicial, FResumo.entradas, FResumo.saidas);
    return relatorio;
}

void TFormFicMov2::btnVisualizarClick()
{
    // The report lives inside this action and is destroyed when Visualizar returns.
    ProtegerAcao([this] {
        if (const std::unique_ptr<TFormFicQui> r = CriarRelatorio())
            r->Visualizar(this);
    });
}

// Handles the window's shortcuts: Esc closes, F2 searches and Ctrl+Enter consults. QDialog presses
// the default button on plain Enter but not with Ctrl, so that combination has to be handled here.
void TFormFicMov2::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_F2) {
        btnPesquisarClick();
        return;
    }
    if (ctrl && enter) {
        btnConsultarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFormFicMov2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edCodigo) {
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
            // Enter looks up the product and moves to the start date. With Ctrl it is let through,
            // so that it reaches keyPressEvent and runs the query.
            if (enter && !(tecla->modifiers() & Qt::ControlModifier)) {
                try {
                    LocalizarProduto();
                    dtInicial->setFocus();
                } catch (const std::exception& e) {
                    lblProduto->setText(QStringLiteral("Nenhum produto selecionado"));
                    Dialogos::Aviso(MensagemDe(e));
                }
                // Consumed whether or not the product was found; passed on, Enter would also press
                // the default button and start a query.
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut && !edCodigo->text().trimmed().isEmpty()
                   && edCodigo->text().trimmed() != FProdutoCodigo) {
            // Leaving the field looks up a code that differs from the last one located; an empty
            // field or an unchanged code costs no query. A failure goes to the status line, since
            // a dialog would interrupt the move to the next field. The event is not consumed, so
            // the line edit still handles its loss of focus.
            try {
                LocalizarProduto();
            } catch (const std::exception& e) {
                lblProduto->setText(QStringLiteral("Nenhum produto selecionado"));
                Status(MensagemDe(e), true);
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
