/*
 * Lets the user find a product by its code and then correct or delete its stock movements. The
 * first dialog looks the code up in PRODUTOS and passes code and name to the second, a single
 * shared instance that must be configured for the product before it is shown. That one lists the
 * ESTFIC rows and loads the chosen one into an editor, keeping its values as read in FOriginal.
 * Saving and deleting hand these old values to LivroEstoque inside a write, then read the list
 * again. Three flags steer the editor: FCarregando while code fills the widgets, FEditando while a
 * row is open for change, and FAlterado once a field has changed.
 */
#include "stock/formaltlan.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/datas.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/ui/modelograde.h"
#include "core/ui/kit.h"
#include "core/base/numeros.h"
#include "stock/telaestoque.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString SemConexao = QStringLiteral("A conexao principal do sistema nao esta disponivel.");

// Called first in both constructors, so a missing connection throws before any widget is built.
void ExigirConexao()
{
    if (!TLOGON::Instancia() || !TLOGON::Instancia()->Conectado())
        throw ErroSistema(SemConexao);
}

// Corrections refuse to join a transaction that is already open, with a refusal text that names
// the action. A conflict is reported with the ledger's own text for a changed movement.
PoliticaEscrita PoliticaCorrecao(const QString& acao)
{
    PoliticaEscrita p;
    p.seOutra = SeOutraTransacao::Recusar;
    p.textoRecusa = TextoOutraOperacao(acao);
    p.mensagemConflito = LivroEstoque::TextoLancamentoAlterado();
    return p;
}

// Blank text counts as zero and succeeds, so a movement with only an entry can leave the exit
// field empty. Other text must pass LerNumeroSimples, whose result is returned.
bool LerQuantidadeCorrecao(const QString& texto, Dinheiro& valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        valor = Dinheiro();
        return true;
    }
    return LerNumeroSimples(t, valor);
}

// Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool Enter(const QKeyEvent* tecla) { return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter; }

} // namespace

// ---------------------------------------------------------------------------
// TFormAltLan2
// ---------------------------------------------------------------------------

TFormAltLan2::TFormAltLan2(QWidget* parent) : QDialog(parent)
{
    ExigirConexao();
    setObjectName(QStringLiteral("TFormAltLan2"));
    setWindowTitle(QStringLiteral("Movimentos do produto"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(920, 540);
    MontarTela();
    // Needs the fields and buttons created by MontarTela, so it comes after it.
    LimparEditor();
}

TFormAltLan2& TFormAltLan2::Instancia()
{
    // Created on first use and kept between openings. If the constructor throws, the pointer stays
    // null and the next call tries again. Deleting it on aboutToQuit destroys the widget while the
    // application object still exists.
    static TFormAltLan2* instancia = nullptr;
    if (!instancia) {
        instancia = new TFormAltLan2();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete instancia;
            instancia = nullptr;
        });
    }
    return *instancia;
}

void TFormAltLan2::MontarTela()
{
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(20, 12, 12, 12), QStringLiteral("Movimentos do produto"),
        QStringLiteral("Altere entrada, saida, data e historico com ajuste automatico do estoque"), pnlHeader,
        lblTitulo, lblSubtitulo);
    lblProduto = NovoRotulo(pnlHeader, QString(), QStringLiteral("lblProduto"), {.negrito = true});
    lblProduto->setStyleSheet(QStringLiteral("color: white;"));
    cabecalho.faixa->addWidget(lblProduto);
    btnFechar = BotaoFecharCruz(cabecalho);

    auto* corpo = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* linhas = new QHBoxLayout(corpo);
    linhas->setContentsMargins(12, 12, 12, 12);
    cabecalho.raiz->addWidget(corpo, 1);

    pnlLista = NovoPainel(corpo, QStringLiteral("pnlLista"));
    auto* lista = new QVBoxLayout(pnlLista);
    lista->setContentsMargins(0, 0, 0, 0);
    gridMovimentos = Nomeado(new QTableView(pnlLista), QStringLiteral("gridMovimentos"));
    FModelo = new ModeloGrade(this);
    // Quantities show up to three decimals and the value always two.
    FModelo->DefinirColunas({ColunaGrade(QStringLiteral("DATA"), QStringLiteral("DATA"), 78, TipoColuna::Data),
                             ColunaGrade(QStringLiteral("HISTORICO"), QStringLiteral("HISTORICO"), 190),
                             ColunaGrade(QStringLiteral("ENTRADA"), QStringLiteral("ENTRADA"), 78, TipoColuna::Numero, QStringLiteral("#,##0.###")),
                             ColunaGrade(QStringLiteral("SAIDA"), QStringLiteral("SAIDA"), 78, TipoColuna::Numero, QStringLiteral("#,##0.###")),
                             ColunaGrade(QStringLiteral("VALOR"), QStringLiteral("VALOR"), 78, TipoColuna::Moeda, QStringLiteral("#,##0.00"))});
    PrepararGrade(gridMovimentos, FModelo, {.preencher = true});
    lista->addWidget(gridMovimentos, 1);
    lblResumo = NovoRotulo(pnlLista, QString(), QStringLiteral("lblResumo"));
    lista->addWidget(lblResumo);
    linhas->addWidget(pnlLista, 3);

    pnlEditor = NovoPainel(corpo, QStringLiteral("pnlEditor"));
    auto* editor = new QVBoxLayout(pnlEditor);
    pnlBotoes = NovoPainel(pnlEditor, QStringLiteral("pnlBotoes"));
    auto* botoes = new QHBoxLayout(pnlBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    btnEditar = NovoBotao(pnlBotoes, QStringLiteral("Editar"), QStringLiteral("btnEditar"), true);
    btnSalvar = NovoBotao(pnlBotoes, QStringLiteral("Salvar"), QStringLiteral("btnSalvar"), true);
    // As the dialog's default button, it answers Enter in an edit field, provided it is enabled.
    btnSalvar->setDefault(true);
    btnExcluir = NovoBotao(pnlBotoes, QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), true);
    btnCancelar = NovoBotao(pnlBotoes, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    for (QPushButton* b : {btnEditar, btnSalvar, btnExcluir, btnCancelar})
        botoes->addWidget(b);
    editor->addWidget(pnlBotoes);
    auto* campos = new QFormLayout;
    edCodigo = NovaEdicao(pnlEditor, QStringLiteral("edCodigo"));
    edCodigo->setReadOnly(true);
    edData = NovaEdicao(pnlEditor, QStringLiteral("edData"), 10);
    edData->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    edData->setToolTip(QStringLiteral("dd/mm/aaaa"));
    edHistorico = NovaEdicao(pnlEditor, QStringLiteral("edHistorico"), 50);
    ForcarMaiusculas(edHistorico);
    edEntrada = NovaEdicao(pnlEditor, QStringLiteral("edEntrada"), 18);
    edSaida = NovaEdicao(pnlEditor, QStringLiteral("edSaida"), 18);
    CampoNumerico(edEntrada);
    CampoNumerico(edSaida);
    edCusto = NovaEdicao(pnlEditor, QStringLiteral("edCusto"), 18);
    CampoDinheiro(edCusto);
    campos->addRow(QStringLiteral("Codigo"), edCodigo);
    campos->addRow(QStringLiteral("Data"), edData);
    campos->addRow(QStringLiteral("Historico"), edHistorico);
    campos->addRow(QStringLiteral("Entrada"), edEntrada);
    campos->addRow(QStringLiteral("Saida"), edSaida);
    campos->addRow(QStringLiteral("Valor"), edCusto);
    editor->addLayout(campos);
    auto* nota = NovoRotulo(pnlEditor, QStringLiteral("Ao salvar ou excluir, o estoque geral do produto e ajustado automaticamente."));
    nota->setWordWrap(true);
    editor->addWidget(nota);
    editor->addStretch(1);
    linhas->addWidget(pnlEditor, 2);

    connect(btnFechar, &QPushButton::clicked, this, &TFormAltLan2::reject);
    connect(btnEditar, &QPushButton::clicked, this, &TFormAltLan2::btnEditarClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TFormAltLan2::btnSalvarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TFormAltLan2::btnExcluirClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormAltLan2::btnCancelarClick);
    connect(gridMovimentos, &QTableView::doubleClicked, this, &TFormAltLan2::btnEditarClick);
    // The selection model comes with the model set on the grid, so this connection must follow
    // PrepararGrade; replacing the model later would leave it attached to the old selection.
    connect(gridMovimentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { LinhaAtualMudou(); });
    // setText and clear also emit textChanged, so the FCarregando test keeps a record being loaded
    // from counting as an edit. Any typed change sets FAlterado, even one that restores the former
    // text.
    for (QLineEdit* e : {edData, edHistorico, edEntrada, edSaida, edCusto})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (FEditando && !FCarregando) {
                FAlterado = true;
                AtualizarBotoes();
            }
        });
    // The focused grid receives keys before the dialog does, so Enter and Delete are caught in
    // eventFilter.
    gridMovimentos->installEventFilter(this);
}

void TFormAltLan2::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The body panel is not kept in a field, so it is found by the object name given in
    // MontarTela; the two names must stay equal.
    MostrarTelaEstoque(this, pnlHeader, findChild<QFrame*>(QStringLiteral("pnlBody")), {pnlBotoes, pnlLista, pnlEditor});
}

void TFormAltLan2::ConfigurarProduto(const QString& ACodigo, const QString& ANome)
{
    // The shared instance may still hold another product, so code, name and both edit flags are
    // replaced before the list is read. CarregarLista uses FProdutoCodigo as its parameter.
    FProdutoCodigo = ACodigo.trimmed();
    FProdutoNome = ANome.trimmed();
    lblProduto->setText(FProdutoCodigo + QStringLiteral(" - ") + FProdutoNome);
    FEditando = false;
    FAlterado = false;
    CarregarLista(0);
    // Selecting a row inside CarregarLista does not load it, because LinhaAtualMudou returns while
    // FCarregando is set. The editor is therefore filled here, or emptied when the product has no
    // movements.
    if (FModelo->Linhas() > 0)
        CarregarRegistro(FModelo->IdDaLinha(0));
    else
        LimparEditor();
}

// Reads the product's movements, newest first, and selects the row with manterId. It moves only
// the grid's selection: callers must load the editor themselves afterwards.
void TFormAltLan2::CarregarLista(int manterId)
{
    FCarregando = true;
    try {
        FModelo->Carregar(Conexao(),
                          QStringLiteral("SELECT ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, CCUSTO FROM ESTFIC "
                                         "WHERE CODIGO = :CODIGO ORDER BY DATA DESC, ID DESC"),
                          {{QStringLiteral("CODIGO"), FProdutoCodigo}});
    } catch (...) {
        // Without this reset a failed query would leave the flag set, and later row changes and
        // typing would be ignored.
        FCarregando = false;
        throw;
    }
    // An ID of 0 means no preference. That case, and an ID no longer listed, fall back to the
    // first row; an empty list selects nothing.
    int linha = manterId > 0 ? FModelo->LinhaDoId(manterId) : -1;
    if (linha < 0 && FModelo->Linhas() > 0)
        linha = 0;
    if (linha >= 0)
        gridMovimentos->setCurrentIndex(FModelo->index(linha, 0));
    FCarregando = false;
    lblResumo->setText(FModelo->Linhas() > 0 ? QStringLiteral("Selecione um lancamento e clique em Editar para alterar.")
                                             : QStringLiteral("Nenhum lancamento encontrado para este produto."));
}

// Reads the row again from the database instead of taking it from the grid, so that FOriginal
// holds its values as of this moment. Those are the old values that a later save or deletion
// passes on.
void TFormAltLan2::CarregarRegistro(int id)
{
    QSqlQuery q = ExecutarNomeado(Conexao(),
                                  QStringLiteral("SELECT ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, CCUSTO FROM ESTFIC WHERE ID = :ID"),
                                  {{QStringLiteral("ID"), id}});
    // The row may have gone since the list was read; the editor is then emptied, leaving no ID to
    // act on.
    if (!ProximaLinha(q)) {
        LimparEditor();
        return;
    }
    // Set before the first setText and cleared after the last, so filling the fields does not mark
    // the record as changed.
    FCarregando = true;
    FID = q.value(0).toInt();
    FOriginal.data = DataDoValor(q.value(2));
    FOriginal.historico = q.value(3).toString();
    FOriginal.entrada = Dinheiro::DeVariant(q.value(4));
    FOriginal.saida = Dinheiro::DeVariant(q.value(5));
    FOriginal.valor = Dinheiro::DeVariant(q.value(6));
    edCodigo->setText(TextoAparado(q.value(1)));
    q.finish();
    edData->setText(FormatarData(FOriginal.data, true));
    edHistorico->setText(FOriginal.historico);
    // These patterns have no thousands grouping, unlike the grid's, because the text is parsed
    // again by LerEditor.
    edEntrada->setText(FOriginal.entrada.Formatar(u"0.###"));
    edSaida->setText(FOriginal.saida.Formatar(u"0.###"));
    edCusto->setText(FOriginal.valor.Formatar(u"0.00"));
    FEditando = false;
    FAlterado = false;
    HabilitarCampos(false);
    FCarregando = false;
    // Reads FID and the edit flags, so it must come after they have their final values.
    AtualizarBotoes();
}

void TFormAltLan2::LimparEditor()
{
    FCarregando = true;
    // Zero stands for no record loaded; editing, saving and deleting all test for an ID above it.
    // The product code stays visible in edCodigo even so.
    FID = 0;
    FOriginal = {};
    for (QLineEdit* e : {edData, edHistorico, edEntrada, edSaida, edCusto})
        e->clear();
    edCodigo->setText(FProdutoCodigo);
    FEditando = false;
    FAlterado = false;
    HabilitarCampos(false);
    FCarregando = false;
    AtualizarBotoes();
}

// edCodigo is left out because it is read-only in either state: a correction never moves a
// movement to another product.
void TFormAltLan2::HabilitarCampos(bool sim)
{
    for (QLineEdit* e : {edData, edHistorico, edEntrada, edSaida, edCusto})
        e->setEnabled(sim);
}

// Derives every button from three values. With no record all four are off; with one loaded, Editar
// and Excluir are on; while editing, Cancelar is on and Salvar joins it after the first change.
// Call it whenever FID, FEditando or FAlterado changes.
void TFormAltLan2::AtualizarBotoes()
{
    btnEditar->setEnabled(FID > 0 && !FEditando);
    btnExcluir->setEnabled(FID > 0 && !FEditando);
    btnSalvar->setEnabled(FEditando && FAlterado);
    btnCancelar->setEnabled(FEditando);
    // Locked during editing, so the selected row cannot move away from the record in the editor.
    gridMovimentos->setEnabled(!FEditando);
}

void TFormAltLan2::LinhaAtualMudou()
{
    // Ignores selection changes caused by a reload, and never replaces a record that is being
    // edited.
    if (FCarregando || FEditando)
        return;
    const int linha = gridMovimentos->currentIndex().row();
    ProtegerAcao([&] {
        // Without a current row the index gives -1, which empties the editor.
        if (linha >= 0 && linha < FModelo->Linhas())
            CarregarRegistro(FModelo->IdDaLinha(linha));
        else
            LimparEditor();
    });
}

void TFormAltLan2::btnEditarClick()
{
    // Double click, Enter in the grid and Ctrl+E arrive here without passing through the button,
    // so its enabled state cannot be relied on.
    if (FID <= 0 || FEditando)
        return;
    FEditando = true;
    // Salvar therefore stays off until a field is really changed.
    FAlterado = false;
    HabilitarCampos(true);
    AtualizarBotoes();
    edData->setFocus();
}

// Checks the fields in order and stops at the first problem, with a message. On false, novo may be
// partly filled and must be discarded. FOriginal is not touched. For example, entry "5" with a
// blank exit gives 5 and 0.
bool TFormAltLan2::LerEditor(LivroEstoque::ValoresLancamento& novo)
{
    novo.data = LerData(edData->text().trimmed());
    if (!novo.data.isValid()) {
        Dialogos::Aviso(QStringLiteral("Informe uma data valida."));
        edData->setFocus();
        return false;
    }
    if (!LerQuantidadeCorrecao(edEntrada->text(), novo.entrada) || !LerQuantidadeCorrecao(edSaida->text(), novo.saida)
        || !LerQuantidadeCorrecao(edCusto->text(), novo.valor)) {
        Dialogos::Aviso(QStringLiteral("Informe um valor numerico valido."));
        return false;
    }
    if (novo.entrada.Negativo() || novo.saida.Negativo() || novo.valor.Negativo()) {
        Dialogos::Aviso(QStringLiteral("Entrada, saida e valor nao podem ser negativos."));
        return false;
    }
    // Runs after the sign check, so only zero or positive amounts are measured against the limit.
    if (!DentroDoLimite(novo.entrada) || !DentroDoLimite(novo.saida) || !DentroDoLimite(novo.valor)) {
        Dialogos::Aviso(MensagemLimiteValor());
        return false;
    }
    novo.historico = edHistorico->text().trimmed();
    if (novo.historico.isEmpty()) {
        Dialogos::Aviso(QStringLiteral("Informe o historico do lancamento."));
        edHistorico->setFocus();
        return false;
    }
    // Cut after trimming, so outer blanks do not use up the 50 characters.
    novo.historico = novo.historico.left(50);
    return true;
}

void TFormAltLan2::btnSalvarClick()
{
    if (FID <= 0 || !FEditando)
        return;
    LivroEstoque::ValoresLancamento novo;
    if (!LerEditor(novo))
        return;
    // On failure the method returns with FEditando still set, so the typed values stay in the
    // fields and the user can correct them or try again.
    try {
        Escrever(Conexao(), PoliticaCorrecao(QStringLiteral("alterar o lancamento")), [&](ComandosEscrita& c) {
            LivroEstoque::CorrigirLancamento(c, FID, FProdutoCodigo, FOriginal, novo);
        });
    } catch (const std::exception& e) {
        Dialogos::Erro(QStringLiteral("Nao foi possivel salvar o lancamento.\n") + MensagemDe(e));
        return;
    }
    const int id = FID;
    // Editing ends only once the write has succeeded, and before the reload, which runs on a
    // screen no longer in edit mode.
    FEditando = false;
    FAlterado = false;
    HabilitarCampos(false);
    ProtegerAcao([&] {
        // A corrected date can move the row, since the list is ordered by date: changing 10/03 to
        // 01/03 may push it below others. Finding it by ID keeps it selected, and the second call
        // refreshes FOriginal for the next edit.
        CarregarLista(id);
        CarregarRegistro(id);
    });
    Dialogos::Informacao(QStringLiteral("Lancamento salvo com sucesso."));
}

void TFormAltLan2::btnExcluirClick()
{
    // Deleting works only on a loaded record outside edit mode; the Delete key reaches this test
    // as well as the button.
    if (FID <= 0 || FEditando)
        return;
    if (!Dialogos::Confirmar(QStringLiteral("Deseja excluir definitivamente este lancamento?")))
        return;
    try {
        Escrever(Conexao(), PoliticaCorrecao(QStringLiteral("excluir o lancamento")), [&](ComandosEscrita& c) {
            LivroEstoque::ExcluirLancamento(c, FID, FProdutoCodigo, FOriginal);
        });
    } catch (const std::exception& e) {
        Dialogos::Erro(QStringLiteral("Nao foi possivel excluir o lancamento.\n") + MensagemDe(e));
        return;
    }
    ProtegerAcao([&] {
        // The deleted ID no longer exists, so the list returns to its first row and the editor
        // follows it.
        CarregarLista(0);
        if (FModelo->Linhas() > 0)
            CarregarRegistro(FModelo->IdDaLinha(0));
        else
            LimparEditor();
    });
}

// Answers true when the caller may go on. The question appears only if an edit has changed
// something; opening a record with Editar and leaving it asks nothing.
bool TFormAltLan2::ConfirmarDescarte()
{
    if (!FEditando || !FAlterado)
        return true;
    return Dialogos::Confirmar(QStringLiteral("Existem alteracoes ainda nao salvas. Deseja descarta-las?"));
}

void TFormAltLan2::btnCancelarClick()
{
    if (!FEditando || !ConfirmarDescarte())
        return;
    // Loading the record again both restores its stored values and ends edit mode, since
    // CarregarRegistro clears the flags.
    ProtegerAcao([&] { CarregarRegistro(FID); });
}

// The close button and Escape both end here, so unsaved changes are asked about once, in one
// place. Refusing keeps the dialog open.
void TFormAltLan2::reject()
{
    if (!ConfirmarDescarte())
        return;
    // The instance outlives its closing, so edit mode is ended before it is hidden.
    if (FEditando)
        ProtegerAcao([&] { CarregarRegistro(FID); });
    QDialog::reject();
}

void TFormAltLan2::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    if (evento->key() == Qt::Key_Escape) {
        btnFechar->click();
        return;
    }
    if (ctrl && evento->key() == Qt::Key_S) {
        // btnSalvarClick does not test FAlterado itself; asking the button keeps Ctrl+S from
        // writing an unchanged record.
        if (btnSalvar->isEnabled())
            btnSalvarClick();
        return;
    }
    if (ctrl && evento->key() == Qt::Key_E) {
        btnEditarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Returning true ends the event here, so Enter in the grid starts an edit and goes neither to the
// grid nor to the dialog's default button.
bool TFormAltLan2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == gridMovimentos && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (Enter(tecla)) {
            btnEditarClick();
            return true;
        }
        if (tecla->key() == Qt::Key_Delete) {
            btnExcluirClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// TFormAltLan
// ---------------------------------------------------------------------------

TFormAltLan::TFormAltLan(QWidget* parent) : QDialog(parent)
{
    ExigirConexao();
    setObjectName(QStringLiteral("TFormAltLan"));
    setWindowTitle(QStringLiteral("Alterar lancamento de estoque"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(620, 320);

    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(20, 12, 12, 12), QStringLiteral("Alterar lancamento de estoque"),
        QStringLiteral("Localize o produto e ajuste os movimentos de entrada ou saida"), pnlHeader, lblTitulo,
        lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    auto* corpo = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* margem = new QVBoxLayout(corpo);
    margem->setContentsMargins(16, 16, 16, 16);
    cabecalho.raiz->addWidget(corpo, 1);
    pnlCard = NovoPainel(corpo, QStringLiteral("pnlCard"));
    margem->addWidget(pnlCard);
    auto* grade = new QGridLayout(pnlCard);
    edCodigo = NovaEdicao(pnlCard, QStringLiteral("edCodigo"), 14);
    edCodigo->setToolTip(QStringLiteral("Codigo"));
    ForcarMaiusculas(edCodigo);
    btnBuscar = NovoBotao(pnlCard, QStringLiteral("Localizar"), QStringLiteral("btnBuscar"), true);
    edProduto = NovaEdicao(pnlCard, QStringLiteral("edProduto"));
    edProduto->setReadOnly(true);
    btnAbrir = NovoBotao(pnlCard, QStringLiteral("Abrir movimentos"), QStringLiteral("btnAbrir"), true);
    btnAbrir->setDefault(true);
    btnLimpar = NovoBotao(pnlCard, QStringLiteral("Limpar"), QStringLiteral("btnLimpar"), true);
    lblResumo = NovoRotulo(pnlCard, QString(), QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Codigo do produto"), edCodigo), 0, 0);
    grade->addWidget(btnBuscar, 0, 1, Qt::AlignBottom);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Produto localizado"), edProduto), 1, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblResumo, 1);
    botoes->addWidget(btnLimpar);
    botoes->addWidget(btnAbrir);
    grade->addLayout(botoes, 2, 0, 1, 2);
    grade->setColumnStretch(0, 1);
    margem->addStretch(1);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBuscar, &QPushButton::clicked, this, &TFormAltLan::btnBuscarClick);
    connect(btnAbrir, &QPushButton::clicked, this, &TFormAltLan::btnAbrirClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TFormAltLan::btnLimparClick);
    edCodigo->installEventFilter(this);
    // Comes last because it sets the state of widgets created above, including a disabled
    // btnAbrir.
    Limpar();
}

void TFormAltLan::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    MostrarTelaEstoque(this, pnlHeader, findChild<QFrame*>(QStringLiteral("pnlBody")), {pnlCard});
    // Each opening starts with the cursor in the code field.
    edCodigo->setFocus();
}

// Forgets the product found but leaves the typed code, so a code that was not found can be
// corrected in place.
void TFormAltLan::Limpar()
{
    FProdutoCodigo.clear();
    FProdutoNome.clear();
    edProduto->clear();
    btnAbrir->setEnabled(false);
    lblResumo->setText(QStringLiteral("Informe o codigo do produto para carregar os lancamentos."));
}

// Looks up the typed code and answers whether a product is now held. With aviso false an unknown
// code clears the result silently. A blank code does the same without a message in either case.
bool TFormAltLan::Localizar(bool aviso)
{
    const QString codigo = edCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        Limpar();
        return false;
    }
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 CODIGO, NOME FROM PRODUTOS WHERE CODIGO = :CODIGO"),
                                  {{QStringLiteral("CODIGO"), codigo}});
    if (!ProximaLinha(q)) {
        Limpar();
        if (aviso) {
            Dialogos::Aviso(QStringLiteral("Produto nao localizado."));
            edCodigo->setFocus();
        }
        return false;
    }
    // Keeps the code as the table stores it, not as typed; the count below and the movements
    // dialog both use this form.
    FProdutoCodigo = TextoAparado(q.value(0));
    FProdutoNome = TextoAparado(q.value(1));
    q.finish();
    edProduto->setText(FProdutoCodigo + QStringLiteral(" - ") + FProdutoNome);
    const int total = ValorNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) AS TOTAL FROM ESTFIC WHERE CODIGO = :CODIGO"),
                                   {{QStringLiteral("CODIGO"), FProdutoCodigo}})
                          .toInt();
    lblResumo->setText(total > 0 ? QStringLiteral("%1 lancamento(s) encontrado(s) para este produto.").arg(total)
                                 : QStringLiteral("Produto localizado, sem lancamentos de estoque."));
    // A product without movements can be opened too; the other dialog then shows an empty list.
    btnAbrir->setEnabled(true);
    return true;
}

void TFormAltLan::btnBuscarClick()
{
    ProtegerAcao([this] { Localizar(true); });
}

void TFormAltLan::btnLimparClick()
{
    edCodigo->clear();
    Limpar();
    edCodigo->setFocus();
}

void TFormAltLan::btnAbrirClick()
{
    ProtegerAcao([this] {
        // The code typed is the one opened, even when it changed after the
        // last search.
        if ((FProdutoCodigo.isEmpty() || edCodigo->text().trimmed().compare(FProdutoCodigo, Qt::CaseInsensitive) != 0)
            && !Localizar(true))
            return;
        // The product must be set before the dialog runs, because the shared instance still holds
        // whatever it showed last.
        TFormAltLan2& movimentos = TFormAltLan2::Instancia();
        movimentos.ConfigurarProduto(FProdutoCodigo, FProdutoNome);
        Dialogos::Executar(movimentos);
        // Searches again, without a warning, so that lblResumo counts the movements as they now
        // stand.
        Localizar(false);
    });
}

void TFormAltLan::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        btnBuscarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFormAltLan::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edCodigo) {
        // Enter is consumed here, otherwise the dialog would also press its default button. A
        // successful search moves the focus to btnAbrir, so a second Enter opens the movements.
        if (evento->type() == QEvent::KeyPress && Enter(static_cast<QKeyEvent*>(evento))) {
            ProtegerAcao([this] {
                if (Localizar(true))
                    btnAbrir->setFocus();
            });
            return true;
        }
        // Leaving the field searches silently. A blank field or the code already held is skipped:
        // with "12" typed and "12" found, no query runs. The event still goes on to the base
        // class, which lets the field finish losing focus.
        if (evento->type() == QEvent::FocusOut && !edCodigo->text().trimmed().isEmpty()
            && edCodigo->text().trimmed() != FProdutoCodigo)
            ProtegerAcao([this] { Localizar(false); });
    }
    return QDialog::eventFilter(objeto, evento);
}
