/*
 * Deletes chosen groups of operational data in one write and then tries to free the space of the
 * deleted rows. The dialog turns its check boxes into a Grupos value, asks for the word LIMPAR and
 * a confirmation, and calls LimpezaArquivos::Executar. That empties the tables, notes their names
 * and the transaction number, and after the commit hands these to LiberarEspaco, which waits for
 * older transactions and reads the tables. A failure of the wipe reaches the dialog as an
 * exception. One in the later step comes back as text in falhaLiberacao, because by then the data
 * is gone.
 */
#include "system/formlimpa.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/banco/etapabanco.h"
#include "core/estoque/livroestoque.h"
#include "system/formprincipal.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace LimpezaArquivos {

// Follows the branches of Executar, so that the question shown before the wipe matches what is
// deleted. With produtos and estoque both set, only the products line appears, since it includes
// the stock movements. A group added there needs a line here.
QStringList Resumo(const Grupos& g)
{
    QStringList r;
    if (g.produtos)
        r << QStringLiteral("- Produtos, kits e movimentos de estoque");
    else if (g.estoque)
        r << QStringLiteral("- Movimentos e saldos de estoque");
    if (g.receber)
        r << QStringLiteral("- Contas a receber");
    if (g.pagar)
        r << QStringLiteral("- Contas a pagar");
    if (g.servicos)
        r << QStringLiteral("- Serviços e comissões");
    if (g.caixa)
        r << QStringLiteral("- Caixa, faturamento, despesas e vales");
    return r;
}

namespace {

// The plain indexes of a table now in use: those no constraint (primary
// key, unique, foreign key) owns.
QStringList IndicesSimplesAtivos(const QString& tabela)
{
    // A null flag counts as 0 through COALESCE. Firebird refuses to turn off an index that backs a
    // primary, unique or foreign key, so those are left out. Indexes already off are not listed
    // either, which keeps LiberarEspaco from turning on one that it did not turn off.
    QSqlQuery q = ExecutarNomeado(
        Conexao(),
        QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = :TABELA "
                       "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                       "ORDER BY 1"),
        {{QStringLiteral("TABELA"), tabela}});
    QStringList nomes;
    while (ProximaLinha(q))
        nomes << q.value(0).toString();
    q.finish();
    return nomes;
}

// Turns an index off or on ("INACTIVE", "ACTIVE"), committed at once.
void MudarIndice(const QString& indice, const char* estado)
{
    // Refuses instead of joining a write already under way: the change has to be committed by
    // itself before the table is read.
    PoliticaEscrita politica;
    politica.seOutra = SeOutraTransacao::Recusar;
    politica.textoRecusa = TextoOutraOperacao(QStringLiteral("limpar os arquivos"));
    politica.pontoPausa = QStringLiteral("limpeza_indice_") + QLatin1String(estado);
    // The name is one the catalog gave, quoted as an identifier.
    QString nome = indice;
    // Inside a quoted SQL identifier a double quote is written twice, so A"B becomes A""B.
    nome.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Escrever(Conexao(), politica, [&](ComandosEscrita& c) {
        // An identifier cannot be passed as a parameter, so it goes into the text. Both values go
        // through a single arg call, so a "%2" inside the index name is not taken for the second
        // marker.
        c.Rodar(QStringLiteral("ALTER INDEX \"%1\" %2").arg(nome, QLatin1String(estado)));
    });
}

// Turns an index on again. A write of another terminal still open on the
// table makes it wait up to the lock time-out; it then tries again a few
// times, since an index left off slows every terminal's reads of the table
// until the program starts again.
void ReligarIndice(const QString& indice)
{
    // Conflicts on attempts 1 to 5 lead to another try. A conflict on the sixth, or an error of
    // another kind on any attempt, goes to the caller.
    for (int tentativa = 1;; ++tentativa) {
        try {
            MudarIndice(indice, "ACTIVE");
            return;
        } catch (const ErroBanco& e) {
            if (!e.Conflito() || tentativa >= 6)
                throw;
        }
    }
}

// Reads every row of a table in a transaction begun now: the engine drops
// on its way the versions of rows no transaction can see any more.
void LerTabela(const QString& tabela)
{
    // An unconditional COUNT(*) makes Firebird visit each record, which is the whole purpose, so
    // the number is thrown away. The table name joins the SQL unquoted and must therefore be a
    // fixed name such as those Executar notes.
    LerInstantaneo(Conexao(), [&] {
        QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        ProximaLinha(q);
        q.finish();
    });
}

// Whether a transaction begun before `transacao` is still running on the
// database (of the connections the program's user sees): the rows deleted
// by `transacao` cannot be freed while it may still read them. A read-only
// read-committed one, which never sees old versions, does not count.
bool TransacaoAnteriorAberta(qint64 transacao)
{
    // Transaction numbers grow, so a lower one began earlier: if the wipe was 500, a running 498
    // counts and 501 does not. Firebird keeps its monitoring tables fixed within a transaction, so
    // each look needs a new one to notice that another has ended.
    bool aberta = false;
    LerInstantaneo(Conexao(), [&] {
        aberta = ValorNomeado(Conexao(),
                              QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID < :TRANSACAO "
                                             "AND NOT (MON$READ_ONLY = 1 AND MON$ISOLATION_MODE >= 2)"),
                              {{QStringLiteral("TRANSACAO"), transacao}})
                     .toInt() > 0;
    });
    return aberta;
}

} // namespace

// Must run after the wipe is committed, with that transaction's number. The order is to wait, turn
// indexes off, read, and turn them on again. A failure while handling one emptied table does not
// stop the next, and the first message is thrown at the end.
void LiberarEspaco(const QStringList& esvaziadas, const QStringList& alteradas, qint64 transacao)
{
    EtapaBanco etapa(QStringLiteral("Liberando o espaço dos registros excluídos…"), EtapaBanco::Cancelamento::Proibido);
    // Another terminal's transaction begun before the wipe still sees the
    // deleted rows; it is waited for a while (a sale, a report), and when it
    // goes on the rows are left for the reads after it.
    QElapsedTimer espera;
    espera.start();
    while (TransacaoAnteriorAberta(transacao)) {
        // Giving up here happens before any index is touched, so there is nothing to restore.
        if (espera.elapsed() >= LimiteTempoReexecucaoMs)
            throw ErroSistema(QStringLiteral("Outro terminal continua com uma operação iniciada antes da limpeza; o "
                                             "espaço será liberado depois que ela terminar."));
        QThread::msleep(200);
    }
    QString falha;
    for (const QString& tabela : esvaziadas) {
        // Without its plain indexes the engine drops a deleted row without
        // looking for its keys one by one; built again over the empty table
        // they cost next to nothing. An index that cannot be turned off now
        // stays on: its keys are then dropped the slow way.
        QStringList desligados;
        for (const QString& indice : IndicesSimplesAtivos(tabela)) {
            try {
                MudarIndice(indice, "INACTIVE");
                // Noted only once the change has succeeded, so the loop that turns indexes on
                // again skips those that stayed on.
                desligados << indice;
            } catch (const std::exception& e) {
                // Logged and not kept in falha, because the table can still be read with the index
                // on.
                qWarning().noquote() << QStringLiteral("Índice %1 mantido durante a limpeza: %2").arg(indice, MensagemDe(e));
            }
        }
        try {
            LerTabela(tabela);
        } catch (const std::exception& e) {
            // The first message is kept and the work goes on, because the indexes turned off above
            // still have to be turned on.
            if (falha.isEmpty())
                falha = MensagemDe(e);
        }
        // Every index turned off is turned on again, whatever happened; one
        // left off is built again at the next start of the program.
        for (const QString& indice : desligados) {
            // Caught one index at a time, so that a failure on one does not leave the rest of the
            // list off.
            try {
                ReligarIndice(indice);
            } catch (const std::exception& e) {
                if (falha.isEmpty())
                    falha = MensagemDe(e);
            }
        }
    }
    // These tables keep their rows, so their indexes stay on: building them again over a full
    // table would cost far more than over an empty one.
    for (const QString& tabela : alteradas)
        LerTabela(tabela);
    if (!falha.isEmpty())
        throw ErroSistema(falha);
}

// All chosen groups go in one write, so either all of them are wiped or none is. Callers can take
// an exception as a wipe that failed, since errors in freeing the space are returned in Resultado.
Resultado Executar(const Grupos& g)
{
    PoliticaEscrita politica;
    // Joining a write already open would tie the wipe to that write's commit or rollback, so it is
    // refused.
    politica.seOutra = SeOutraTransacao::Recusar;
    politica.textoRecusa = TextoOutraOperacao(QStringLiteral("limpar os arquivos"));
    EtapaBanco etapa(QStringLiteral("Limpando os arquivos…"), EtapaBanco::Cancelamento::Proibido);
    // The tables emptied, and those only changed, in the order of the wipe.
    QStringList esvaziadas;
    QStringList alteradas;
    qint64 transacao = 0;
    Escrever(Conexao(), politica, [&](ComandosEscrita& c) {
        // Both lists start empty whenever the block runs, so running it again would not note a
        // table twice.
        esvaziadas.clear();
        alteradas.clear();
        // Read inside the write, so it is the number of the transaction that does the deleting,
        // the one LiberarEspaco compares others with. RDB$DATABASE has exactly one row and so
        // yields one value.
        transacao = c.Valor(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")).toLongLong();
        // Empties the tables, in order, and notes them for the clean-up.
        const auto apagar = [&](std::initializer_list<const char*> tabelas) {
            for (const char* tabela : tabelas) {
                const QString nome = QString::fromLatin1(tabela);
                c.Rodar(QStringLiteral("DELETE FROM ") + nome);
                esvaziadas << nome;
            }
        };
        // Products take the stock with them, so estoque is looked at only when produtos is off.
        // PRODUTOS is emptied last, after the kit tables, the stock movements and TIPBAIXA.
        if (g.produtos) {
            etapa.Mudar(QStringLiteral("Excluindo produtos e kits…"));
            apagar({"KITPROD", "KITMASTER"});
            etapa.Mudar(QStringLiteral("Excluindo movimentos de estoque…"));
            LivroEstoque::ApagarLivro(c);
            // LivroEstoque does this deletion, not apagar, so the table has to be noted by hand or
            // its space would not be dealt with later.
            esvaziadas << QStringLiteral("ESTFIC");
            etapa.Mudar(QStringLiteral("Excluindo produtos e kits…"));
            apagar({"TIPBAIXA", "PRODUTOS"});
        } else if (g.estoque) {
            etapa.Mudar(QStringLiteral("Excluindo movimentos de estoque…"));
            LivroEstoque::ZerarEstoque(c);
            esvaziadas << QStringLiteral("ESTFIC");
            // The products themselves stay in this branch. Noted as changed, the table is read
            // afterwards with its indexes on.
            alteradas << QStringLiteral("PRODUTOS");
        }
        if (g.receber) {
            etapa.Mudar(QStringLiteral("Excluindo contas a receber…"));
            apagar({"RECFIC", "RECARQ"});
        }
        if (g.pagar) {
            etapa.Mudar(QStringLiteral("Excluindo contas a pagar…"));
            apagar({"PAGFIC", "PAGARQ"});
        }
        if (g.servicos) {
            etapa.Mudar(QStringLiteral("Excluindo serviços e comissões…"));
            apagar({"SERVICO"});
        }
        if (g.caixa) {
            etapa.Mudar(QStringLiteral("Excluindo caixa, faturamento, despesas e vales…"));
            apagar({"DESPLOJA", "FATURA", "VALES", "CONTDATA", "CONTCAIXA"});
            // The table must not stay empty after the wipe, so a starting row with zeros goes in
            // within the same transaction. GEN_ID advances the generator, so the ID carries on
            // from earlier numbers, and a rollback would not give the number back.
            c.Rodar(QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (GEN_ID(CONTCAIXA, 1), 0, 0)"));
        }
        etapa.Mudar(QStringLiteral("Confirmando a limpeza…"));
    });
    // The wipe is committed: what follows only frees the space of the rows
    // it deleted, so that the next reads of these tables do not pay for it.
    Resultado resultado;
    try {
        // Caught here because the deletion can no longer be undone. Let through, the error would
        // make btnExecutarClick report that nothing was changed.
        LiberarEspaco(esvaziadas, alteradas, transacao);
    } catch (const std::exception& e) {
        resultado.falhaLiberacao = MensagemDe(e);
    }
    return resultado;
}

} // namespace LimpezaArquivos

namespace {
// The cards have a fixed colour whatever the theme. The second colour is for the header when the
// main window does not exist.
constexpr int CorCartoes = 15790320;
constexpr int CorCabecalhoPadrao = 2562065;
} // namespace

TFormLimpa::TFormLimpa(QWidget* parent) : QDialog(parent)
{
    ExigirConexao(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormLimpa"));
    setWindowTitle(QStringLiteral("Limpeza de Arquivos"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(813, 485);

    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Limpeza de Arquivos"),
        QStringLiteral("Remova dados operacionais antigos de forma controlada"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    QVBoxLayout* corpo = CorpoTela(cabecalho, pnlBody);
    auto* cartoes = new QHBoxLayout;
    corpo->addLayout(cartoes, 1);

    pnlOpcoes = NovoPainel(pnlBody, QStringLiteral("pnlOpcoes"));
    auto* opcoes = new QVBoxLayout(pnlOpcoes);
    opcoes->addWidget(NovoRotulo(pnlOpcoes, QStringLiteral("O que deseja limpar?"), QString(), {.negrito = true, .aumento = 2}));
    QLabel* sub = NovoRotulo(pnlOpcoes, QStringLiteral("Selecione somente os grupos que devem ser zerados. Cadastros de "
                                                       "clientes e fornecedores serão preservados."));
    sub->setWordWrap(true);
    opcoes->addWidget(sub);
    // Each box is connected as soon as it is made, although AtualizarEstado reads all six. That
    // works because a new box starts unticked and sends no toggled signal while the others are
    // still being created.
    const auto caixa = [&](const char* nome, const QString& legenda) {
        auto* c = Nomeado(new QCheckBox(legenda, pnlOpcoes), QString::fromLatin1(nome));
        opcoes->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &TFormLimpa::AtualizarEstado);
        return c;
    };
    chkProdutos = caixa("chkProdutos", QStringLiteral("Produtos, kits e movimentos de estoque"));
    chkEstoque = caixa("chkEstoque", QStringLiteral("Somente movimentos e saldos de estoque"));
    chkReceber = caixa("chkReceber", QStringLiteral("Contas a receber"));
    chkPagar = caixa("chkPagar", QStringLiteral("Contas a pagar"));
    chkServicos = caixa("chkServicos", QStringLiteral("Serviços e comissões"));
    chkCaixa = caixa("chkCaixa", QStringLiteral("Caixa, faturamento, despesas e vales"));
    auto* marcar = new QHBoxLayout;
    btnMarcarTodos = NovoBotao(pnlOpcoes, QStringLiteral("Marcar todos"), QStringLiteral("btnMarcarTodos"), true);
    btnDesmarcar = NovoBotao(pnlOpcoes, QStringLiteral("Desmarcar"), QStringLiteral("btnDesmarcar"), true);
    marcar->addWidget(btnMarcarTodos);
    marcar->addWidget(btnDesmarcar);
    marcar->addStretch();
    opcoes->addLayout(marcar);
    opcoes->addStretch();
    cartoes->addWidget(pnlOpcoes, 3);

    auto* direita = new QVBoxLayout;
    pnlConfirmacao = NovoPainel(pnlBody, QStringLiteral("pnlConfirmacao"));
    auto* conf = new QVBoxLayout(pnlConfirmacao);
    conf->addWidget(NovoRotulo(pnlConfirmacao, QStringLiteral("Confirmação de segurança"), QString(), {.negrito = true, .aumento = 2}));
    conf->addWidget(NovoRotulo(pnlConfirmacao, QStringLiteral("Digite LIMPAR para liberar a operação")));
    QLabel* nota = NovoRotulo(pnlConfirmacao, QStringLiteral("O botão de limpeza somente será habilitado depois de "
                                                             "selecionar os dados e preencher a confirmação."));
    nota->setWordWrap(true);
    conf->addWidget(nota);
    edtConfirmacao = NovaEdicao(pnlConfirmacao, QStringLiteral("edtConfirmacao"), 6);
    ForcarMaiusculas(edtConfirmacao);
    conf->addWidget(edtConfirmacao);
    direita->addWidget(pnlConfirmacao);
    pnlAviso = NovoPainel(pnlBody, QStringLiteral("pnlAviso"));
    auto* aviso = new QVBoxLayout(pnlAviso);
    aviso->addWidget(NovoRotulo(pnlAviso, QStringLiteral("ATENÇÃO"), QString(), {.negrito = true}));
    QLabel* textoAviso = NovoRotulo(pnlAviso, QStringLiteral("Esta operação exclui registros permanentemente. Em caso de "
                                                             "falha, a transação será desfeita e nenhuma exclusão será "
                                                             "confirmada."));
    textoAviso->setWordWrap(true);
    aviso->addWidget(textoAviso);
    direita->addWidget(pnlAviso);
    direita->addStretch();
    cartoes->addLayout(direita, 2);

    auto* botoes = new QHBoxLayout;
    btnCancelar = NovoBotao(pnlBody, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"), true);
    btnExecutar = NovoBotao(pnlBody, QStringLiteral("Executar limpeza"), QStringLiteral("btnExecutar"), true);
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnExecutar);
    corpo->addLayout(botoes);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnMarcarTodos, &QPushButton::clicked, this, &TFormLimpa::btnMarcarTodosClick);
    connect(btnDesmarcar, &QPushButton::clicked, this, &TFormLimpa::btnDesmarcarClick);
    connect(btnExecutar, &QPushButton::clicked, this, &TFormLimpa::btnExecutarClick);
    connect(edtConfirmacao, &QLineEdit::textChanged, this, &TFormLimpa::AtualizarEstado);
    AplicarCores();
    // Run once by hand, since no signal has been sent yet: with nothing ticked and no word typed,
    // the execute button starts disabled.
    AtualizarEstado();
}

// Runs in the constructor and again when the program shows the dialog, so a theme changed in
// between is picked up.
void TFormLimpa::AplicarCores()
{
    // Looks for a main window among the top-level widgets, hidden ones included. Only with one
    // present does the header take the theme's title colour.
    bool principal = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        principal = principal || qobject_cast<TFormPrincipal*>(w);
    AplicarEstiloFundo(pnlHeader, principal ? TemaCorTitulo : CorCabecalhoPadrao);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    for (QWidget* p : {pnlOpcoes, pnlConfirmacao, pnlAviso})
        AplicarEstiloFundo(p, CorCartoes);
}

void TFormLimpa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Restoring the window from the system keeps its size and the focus; the set-up below is for a
    // show made by the program.
    if (evento->spontaneous())
        return;
    AplicarCores();
    AjustarAreaTrabalho(this);
    ArredondarForm(this, 20, true, 1, CorPreta);
    chkProdutos->setFocus();
}

LimpezaArquivos::Grupos TFormLimpa::GruposMarcados() const
{
    LimpezaArquivos::Grupos g;
    g.produtos = chkProdutos->isChecked();
    // With both boxes ticked the result has produtos true and estoque false, so the two never
    // reach Executar together, whatever state the boxes are in.
    g.estoque = !g.produtos && chkEstoque->isChecked();
    g.receber = chkReceber->isChecked();
    g.pagar = chkPagar->isChecked();
    g.servicos = chkServicos->isChecked();
    g.caixa = chkCaixa->isChecked();
    return g;
}

// Runs on each toggled box and each change of the confirmation word. Unticking chkEstoque here
// sends toggled and enters this method once more; that inner call finds the box already unticked,
// so it goes no deeper. Its tick does not come back when chkProdutos is cleared.
void TFormLimpa::AtualizarEstado()
{
    if (chkProdutos->isChecked()) {
        chkEstoque->setChecked(false);
        chkEstoque->setEnabled(false);
    } else {
        chkEstoque->setEnabled(true);
    }
    // Needs both a group and the word. Spaces around it and the letter case do not matter: "
    // limpar " is accepted and "LIMPA" is not.
    btnExecutar->setEnabled(GruposMarcados().Algum() &&
                            edtConfirmacao->text().trimmed().compare(QLatin1String("LIMPAR"), Qt::CaseInsensitive) == 0);
}

void TFormLimpa::btnMarcarTodosClick()
{
    // chkEstoque is left out because chkProdutos already covers the stock, and ticking that one
    // disables it.
    for (QCheckBox* c : {chkProdutos, chkReceber, chkPagar, chkServicos, chkCaixa})
        c->setChecked(true);
    AtualizarEstado();
}

void TFormLimpa::btnDesmarcarClick()
{
    for (QCheckBox* c : {chkProdutos, chkEstoque, chkReceber, chkPagar, chkServicos, chkCaixa})
        c->setChecked(false);
    // The word goes too, so a new selection has to be confirmed by typing it again.
    edtConfirmacao->clear();
    chkProdutos->setFocus();
    AtualizarEstado();
}

void TFormLimpa::btnExecutarClick()
{
    // Taken once, so the groups named in the question are exactly those passed to Executar. Both
    // conditions of the button are tested again below, each with its own message.
    const LimpezaArquivos::Grupos g = GruposMarcados();
    if (!g.Algum()) {
        Dialogos::Aviso(QStringLiteral("Selecione pelo menos um grupo de dados para limpar."));
        return;
    }
    if (edtConfirmacao->text().trimmed().compare(QLatin1String("LIMPAR"), Qt::CaseInsensitive) != 0) {
        Dialogos::Aviso(QStringLiteral("Digite LIMPAR no campo de confirmação."));
        edtConfirmacao->setFocus();
        return;
    }
    if (!Dialogos::Confirmar(QStringLiteral("Os dados abaixo serão excluídos permanentemente:\n\n") +
                             LimpezaArquivos::Resumo(g).join(QLatin1Char('\n')) + QStringLiteral("\n\nDeseja continuar?")))
        return;
    // Keeps a second click from starting another wipe while this one runs. AtualizarEstado sets
    // the button again afterwards from the boxes and the word.
    btnExecutar->setEnabled(false);
    bool concluida = false;
    QString falhaLiberacao;
    {
        CursorEspera espera;
        try {
            falhaLiberacao = LimpezaArquivos::Executar(g).falhaLiberacao;
            concluida = true;
        } catch (const std::exception& e) {
            // This text can say that nothing was changed because Executar returns a failure after
            // the commit as text and does not throw it.
            Dialogos::Erro(QStringLiteral("A limpeza não foi concluída. Nenhuma alteração foi confirmada no banco de "
                                          "dados.\n\n") + MensagemDe(e));
        }
    }
    AtualizarEstado();
    // After a failed wipe the dialog stays open with the same choices for another try. After a
    // committed one it closes, even if the space could not be freed.
    if (concluida) {
        Dialogos::Informacao(QStringLiteral("A limpeza selecionada foi concluída com sucesso."));
        if (!falhaLiberacao.isEmpty())
            Dialogos::Aviso(QStringLiteral("Os dados foram excluídos, mas o espaço que ocupavam não pôde ser liberado "
                                           "agora. As próximas consultas dessas tabelas podem demorar enquanto o banco "
                                           "de dados faz essa liberação.\n\n") + falhaLiberacao);
        accept();
    }
}

void TFormLimpa::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // The other keys keep QDialog's own handling, such as Enter for a default button.
    QDialog::keyPressEvent(evento);
}
