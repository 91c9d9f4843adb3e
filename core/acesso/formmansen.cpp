/*
 * Supplies the screen for users and their permissions on top of CadastroListaEditor: the list
 * query, the editor widgets and the overrides that load, check, store and delete a user.
 * LerRegistro fills the widgets from a row, and GravarRegistro gathers them into a DadosUsuario
 * for GravarUsuario. ValidarCadastro and MotivoBloqueioExclusao ask the database early for a
 * friendly message, while the functions that write repeat those checks in their transaction.
 * FMasterOriginal carries the loaded access type from LerRegistro to these checks. Permissoes
 * pairs the boxes with their bits for loading, saving and marking alike.
 */
#include "core/acesso/formmansen.h"

#include "core/banco/pesquisa.h"
#include "core/ui/biblioteca.h"
#include "core/ui/dialogos.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "core/cadastro/editorescadastro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString AjudaFuncionario = QStringLiteral("Marque somente as rotinas que este funcionário poderá utilizar.");
// True because GravarRegistro stores the boxes for a manager too, not only for an employee.
const QString AjudaGerencia = QStringLiteral("Gerência possui acesso completo. As marcações abaixo ficam armazenadas caso "
                                             "o perfil seja alterado depois.");

} // namespace

CadastroListaEditor::Configuracao TFormManSen::Configurar()
{
    Configuracao c = ConfiguracaoModoNovo();
    c.janela.nomeClasse = QStringLiteral("TFormManSen");
    c.janela.legenda = QStringLiteral("Usuários e permissões");
    c.janela.titulo = QStringLiteral("Usuários e permissões");
    c.janela.subtitulo = QStringLiteral("Controle quem acessa o sistema e quais rotinas cada pessoa pode usar");
    c.janela.tamanho = QSize(930, 555);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar usuário");
    c.lista.dicaPesquisa = QStringLiteral("Digite o nome do usuário");
    c.lista.nomeGrade = QStringLiteral("gridUsuarios");
    // The names must match columns of the query in MontarConsultaLista, where TIPO_ACESSO is a
    // computed alias.
    c.lista.colunas = {
        {QStringLiteral("NOME"), QStringLiteral("USUÁRIO"), 170},
        {QStringLiteral("TIPO_ACESSO"), QStringLiteral("TIPO DE ACESSO"), 130},
    };
    c.lista.percentual = 50;
    c.lista.larguraMinima = 340;
    c.lista.larguraMaxima = 420;
    c.lista.msgVazia = QStringLiteral("Nenhum usuário encontrado.");
    c.lista.msgComItens = QStringLiteral("Duplo clique ou Enter para abrir o usuário selecionado.");
    c.modo.textoNovo = QStringLiteral("Novo usuário");
    c.teclas = TeclaNovo | TeclaPesquisar | TeclaFechar | TeclaBotaoSalvar;
    c.recarga.atualizarRecarregaEditor = false;
    c.mensagens.salvo = QStringLiteral("Usuário salvo com sucesso.");
    c.mensagens.perguntaExcluir = QStringLiteral("Excluir o usuário selecionado?");
    c.mensagens.naoEncontrado = TextosUsuario::NaoEncontrado;
    // The same generator from which GravarUsuario draws the key of a new user.
    c.geradores.permitidos = {QStringLiteral("QUIRVEL")};
    return c;
}

TFormManSen::TFormManSen(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    // The grid belongs to the base class; this is a second name for the same widget.
    gridUsuarios = grid;
    // Has to come before the two assignments below, since edNome is null until the editor is
    // built. Iniciar follows last, when the widgets that the overrides touch exist.
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edNome;
    Iniciar();
}

void TFormManSen::MontarEditor()
{
    pnlCampos = NovoPainel(pnlEditor, QStringLiteral("pnlCampos"));
    auto* grade = new QGridLayout(pnlCampos);
    grade->addWidget(NovoRotulo(pnlCampos, QStringLiteral("Dados de acesso"), QString(), {.negrito = true}), 0, 0, 1, 3);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 15, pnlCampos, CaixaTexto::Maiusculas);
    edSenha = NovaEdicaoCadastro(QStringLiteral("edSenha"), 10, pnlCampos, CaixaTexto::Maiusculas);
    edSenha->setEchoMode(QLineEdit::Password);
    chkMostrarSenha = new QCheckBox(QStringLiteral("Mostrar senha"), pnlCampos);
    chkMostrarSenha->setObjectName(QStringLiteral("chkMostrarSenha"));
    CampoCadastro(grade, 1, 0, QStringLiteral("Nome do usuário *"), edNome);
    CampoCadastro(grade, 1, 1, QStringLiteral("Senha *"), edSenha);
    grade->addWidget(chkMostrarSenha, 1, 2, Qt::AlignBottom);

    rgTipoAcesso = new QGroupBox(QStringLiteral("Tipo de acesso"), pnlCampos);
    rgTipoAcesso->setObjectName(QStringLiteral("rgTipoAcesso"));
    auto* tipos = new QVBoxLayout(rgTipoAcesso);
    rbGerencia = new QRadioButton(QStringLiteral("Gerência - acesso completo"), rgTipoAcesso);
    rbGerencia->setObjectName(QStringLiteral("rbGerencia"));
    rbFuncionario = new QRadioButton(QStringLiteral("Funcionário - acesso controlado"), rgTipoAcesso);
    rbFuncionario->setObjectName(QStringLiteral("rbFuncionario"));
    tipos->addWidget(rbGerencia);
    tipos->addWidget(rbFuncionario);
    // The ids 0 and 1 are what idToggled passes on, and the handler below uses them to find the
    // chosen button again.
    auto* grupoTipo = new QButtonGroup(rgTipoAcesso);
    grupoTipo->addButton(rbGerencia, 0);
    grupoTipo->addButton(rbFuncionario, 1);
    // Checked before the signal is connected, so this default does not run rgTipoAcessoClick while
    // the editor is still being built.
    rbFuncionario->setChecked(true);
    // A group box has no input of its own. With the proxy, a message that focuses rgTipoAcesso
    // lands on a radio button.
    rgTipoAcesso->setFocusProxy(rbFuncionario);
    grade->addWidget(rgTipoAcesso, 2, 0, 1, 3);

    grade->addWidget(NovoRotulo(pnlCampos, QStringLiteral("Permissões do usuário"), QString(), {.negrito = true}), 3, 0, 1, 3);
    // The object name is set along with the text, so each box can be found by name.
    auto caixa = [this](const QString& texto, const QString& nome) {
        auto* c = new QCheckBox(texto, pnlCampos);
        c->setObjectName(nome);
        return c;
    };
    chkCaixa = caixa(QStringLiteral("Abrir e fechar caixa"), QStringLiteral("chkCaixa"));
    chkImprimirCaixa = caixa(QStringLiteral("Imprimir caixa"), QStringLiteral("chkImprimirCaixa"));
    chkProdutos = caixa(QStringLiteral("Cadastro de produtos"), QStringLiteral("chkProdutos"));
    chkReceber = caixa(QStringLiteral("Contas a receber"), QStringLiteral("chkReceber"));
    chkPagar = caixa(QStringLiteral("Contas a pagar"), QStringLiteral("chkPagar"));
    chkEstoque = caixa(QStringLiteral("Movimentar estoque"), QStringLiteral("chkEstoque"));
    grade->addWidget(chkCaixa, 4, 0);
    grade->addWidget(chkImprimirCaixa, 4, 1);
    grade->addWidget(chkProdutos, 4, 2);
    grade->addWidget(chkReceber, 5, 0);
    grade->addWidget(chkPagar, 5, 1);
    grade->addWidget(chkEstoque, 5, 2);
    auto* botoes = new QHBoxLayout;
    btnTodas = NovoBotao(pnlCampos, QStringLiteral("Marcar todas"), QStringLiteral("btnTodas"));
    btnNenhuma = NovoBotao(pnlCampos, QStringLiteral("Limpar todas"), QStringLiteral("btnNenhuma"));
    botoes->addWidget(btnTodas);
    botoes->addWidget(btnNenhuma);
    botoes->addStretch(1);
    grade->addLayout(botoes, 6, 0, 1, 3);
    lblPermissoesAjuda = NovoRotuloCadastro(AjudaFuncionario, QStringLiteral("lblPermissoesAjuda"), pnlCampos, true);
    grade->addWidget(lblPermissoesAjuda, 7, 0, 1, 3);
    grade->setRowStretch(8, 1);
    LayoutEditor()->addWidget(pnlCampos, 1);

    pnlRodapeEditor = NovoPainel(pnlEditor, QStringLiteral("pnlRodapeEditor"));
    auto* rodape = new QHBoxLayout(pnlRodapeEditor);
    rodape->setContentsMargins(8, 4, 8, 4);
    rodape->addWidget(NovoRotuloCadastro(QStringLiteral("Mantenha pelo menos um usuário de gerência. Alterações de acesso "
                                                        "passam a valer no próximo login."),
                                         QStringLiteral("lblRodapeEditor"), pnlRodapeEditor, true));
    LayoutEditor()->addWidget(pnlRodapeEditor);

    // The name, the password and the six boxes are the editor's changes;
    // the type of access is counted by its own handler.
    RegistrarEditor(edNome);
    RegistrarEditor(edSenha);
    // Permissoes reads the box pointers, so this loop must stay below the lines that create them.
    for (const auto& p : Permissoes())
        RegistrarEditor(p.first);
    // Changing the type emits the signal twice, once for each button. Going from Funcionário to
    // Gerência gives 1 with false and 0 with true; only the second passes, so the change is
    // handled once.
    connect(grupoTipo, &QButtonGroup::idToggled, this, [this, grupoTipo](int id, bool marcado) {
        if (!marcado)
            return;
        // Focusing the group focuses its chosen item.
        rgTipoAcesso->setFocusProxy(grupoTipo->button(id));
        rgTipoAcessoClick();
    });
    connect(chkMostrarSenha, &QCheckBox::toggled, this, &TFormManSen::chkMostrarSenhaClick);
    connect(btnTodas, &QPushButton::clicked, this, &TFormManSen::btnTodasClick);
    connect(btnNenhuma, &QPushButton::clicked, this, &TFormManSen::btnNenhumaClick);
}

QList<QPair<QCheckBox*, int>> TFormManSen::Permissoes() const
{
    // The one place that ties a box to its bit. A new permission added here is registered, loaded,
    // saved and marked by the loops that use this list, but its box must still be created in
    // MontarEditor.
    return {{chkCaixa, DireitoCaixa},   {chkImprimirCaixa, DireitoImprimirCaixa}, {chkProdutos, DireitoProdutos},
            {chkReceber, DireitoReceber}, {chkPagar, DireitoPagar},             {chkEstoque, DireitoEstoque}};
}

int TFormManSen::PermissoesParaBits() const
{
    // Adding works like a bitwise OR because each bit appears once in the list. Caixa (1),
    // Produtos (4) and Estoque (32) together give 37.
    int bits = 0;
    for (const auto& p : Permissoes())
        if (p.first->isChecked())
            bits += p.second;
    return bits;
}

void TFormManSen::BitsParaPermissoes(int valor)
{
    // The reverse of PermissoesParaBits: 37 ticks Caixa, Produtos and Estoque and unticks the
    // other three. A bit without a box is not shown, and PermissoesParaBits does not return it.
    for (const auto& p : Permissoes())
        p.first->setChecked(TemDireito(valor, p.second) == QLatin1String("S"));
}

void TFormManSen::MarcarPermissoes(bool marcar)
{
    // Every box that changes emits its own signal, which is why the two button handlers call this
    // under a GuardaCarregando.
    for (const auto& p : Permissoes())
        p.first->setChecked(marcar);
}

void TFormManSen::AtualizarAjudaPermissoes()
{
    lblPermissoesAjuda->setText(rbGerencia->isChecked() ? AjudaGerencia : AjudaFuncionario);
}

// ----- handlers -----

void TFormManSen::rgTipoAcessoClick()
{
    // Also runs when code checks a radio button, as LerRegistro does, because idToggled does not
    // tell a click from a call.
    AtualizarAjudaPermissoes();
    EditorChange();
}

void TFormManSen::chkMostrarSenhaClick()
{
    // Showing the password is no change to the user, so EditorChange is not called.
    edSenha->setEchoMode(chkMostrarSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormManSen::btnTodasClick()
{
    {
        // The inner block ends the guard before EditorChange runs. The boxes are ticked under the
        // guard, and the whole action is then reported once.
        GuardaCarregando guarda(this);
        MarcarPermissoes(true);
    }
    EditorChange();
}

void TFormManSen::btnNenhumaClick()
{
    {
        // Same order as in btnTodasClick: the guard must be gone before the change is reported.
        GuardaCarregando guarda(this);
        MarcarPermissoes(false);
    }
    EditorChange();
}

// ----- list -----

void TFormManSen::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    // WHERE 1 = 1 gives the search filter a condition to append to, also when the search text is
    // empty. A MASTER other than 'S', null included, is listed as FUNCIONARIO.
    sql = QStringLiteral("SELECT P.ID, P.NOME, P.MASTER, P.CHAVE, CASE WHEN P.MASTER = 'S' THEN 'GERENCIA' ELSE "
                         "'FUNCIONARIO' END AS TIPO_ACESSO FROM QUIRVEL P WHERE 1 = 1 ");
    FiltroPesquisa(edPesquisa->text()).Contem(QStringLiteral("P.NOME")).Acrescentar(sql, parametros);
    // Descending order puts 'S' before 'N', so managers head the list, each group sorted by name.
    sql += QStringLiteral("ORDER BY P.MASTER DESC, P.NOME");
}

// ----- editor -----

void TFormManSen::LerRegistro(int id)
{
    // The values are read by position, so the numbers below depend on this column order: 1 is
    // NOME, 2 is MASTER and 3 is CHAVE.
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT ID, NOME, MASTER, CHAVE FROM QUIRVEL WHERE ID = :ID"), id);
    // Keeps the type as loaded. The radio buttons may change afterwards, and the last-manager
    // checks need the earlier state.
    FMasterOriginal = q.value(2).toString().trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    edNome->setText(q.value(1).isNull() ? QString() : q.value(1).toString().trimmed());
    // The password is never read back: the field stays empty.
    edSenha->clear();
    (FMasterOriginal ? rbGerencia : rbFuncionario)->setChecked(true);
    // A null CHAVE becomes 0 and leaves all six boxes clear.
    BitsParaPermissoes(q.value(3).toInt());
    q.finish();
    // Needed although the radio buttons have a handler: checking a button that is already checked
    // emits no signal.
    AtualizarAjudaPermissoes();
}

void TFormManSen::LimparCampos()
{
    // A new user was never a manager, so the last-manager checks must not apply to it.
    FMasterOriginal = false;
    edNome->clear();
    edSenha->clear();
    // New users start as employees without permissions; anything more has to be chosen.
    rbFuncionario->setChecked(true);
    MarcarPermissoes(false);
    AtualizarAjudaPermissoes();
}

QString TFormManSen::TextoModo() const
{
    // Tested before FAlterado, so a new user keeps the caption for new users even after typing.
    if (FModoNovo || FID < 1)
        return Config().modo.textoNovo;
    if (FAlterado)
        return QStringLiteral("Alterações não salvas");
    return Config().modo.prefixoEditando + edNome->text().trimmed();
}

bool TFormManSen::ConfirmarDescarte()
{
    // With nothing changed the action goes on without a question. Otherwise No discards and
    // continues, Cancel stops, and Yes continues only after a successful save.
    if (!FAlterado)
        return true;
    const QMessageBox::StandardButton r =
        Dialogos::Caixa(Dialogos::Icone::Pergunta, QStringLiteral("Confirmação"),
                        QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de continuar?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (r == QMessageBox::Yes) {
        // Saved without the success message; the action goes on only when
        // the user was stored (a failure is shown here, never thrown on).
        bool salvo = false;
        // If saving is refused or fails, salvo stays false, the pending action stops and the typed
        // data remains in the editor.
        ProtegerAcao([&] { salvo = SalvarCadastro(); });
        return salvo;
    }
    return r == QMessageBox::No;
}

// The checks on the fields come before those that query the database, and the first failure ends
// the method with the focus on its field.
bool TFormManSen::ValidarCadastro()
{
    const QString nome = edNome->text().trimmed();
    if (nome.isEmpty()) {
        Avisar(QStringLiteral("Informe o nome do usuário."), edNome);
        return false;
    }
    // Only a new user needs a password. For a stored one an empty field means that the present
    // password is kept.
    if (FModoNovo && edSenha->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe a senha do usuário."), edSenha);
        return false;
    }
    // 0 excludes nobody for a new user, while a stored user's own id is left out of the search.
    if (NomeUsuarioDuplicado(BancoDados(), nome, FModoNovo ? 0 : FID)) {
        Avisar(TextosUsuario::NomeDuplicado, edNome);
        edNome->selectAll();
        return false;
    }
    // The query runs only when a loaded manager is being turned into an employee. GravarUsuario
    // repeats the test with a lock, since another terminal may act in between.
    if (!FModoNovo && FID > 0 && FMasterOriginal && !rbGerencia->isChecked() && !OutroGerente(BancoDados(), FID)) {
        Avisar(TextosUsuario::UltimoGerenteRebaixar, rgTipoAcesso);
        return false;
    }
    return true;
}

int TFormManSen::GravarRegistro()
{
    DadosUsuario d;
    // Passed as typed, because GravarUsuario trims and upper-cases the name itself.
    d.nome = edNome->text();
    d.senha = edSenha->text();
    d.gerente = rbGerencia->isChecked();
    d.chave = PermissoesParaBits();
    // The 0 makes GravarUsuario insert and answer a fresh key; any positive id makes it update
    // that row.
    return GravarUsuario(BancoDados(), FModoNovo ? 0 : FID, d);
}

QString TFormManSen::MotivoBloqueioExclusao()
{
    // An empty text means there is no reason to block. The type is the one loaded, so
    // ExcluirUsuario reads the stored row again before it deletes.
    return FMasterOriginal && !OutroGerente(BancoDados(), FID) ? QString(TextosUsuario::UltimoGerenteExcluir) : QString();
}

// May still raise RecusaCadastro after an empty reason above, when another terminal has removed
// the other manager meanwhile.
void TFormManSen::ExcluirRegistro() { ExcluirUsuario(BancoDados(), FID); }

