/*
 * Builds the client registration window on top of CadastroListaEditor: a searchable list and an
 * editor with three tabs and an audit panel. This class supplies the settings, the widgets, the
 * list query and the copying between a CLIENTES row and the fields. LerRegistro fills the fields
 * from the database, and PreencherParametros gathers them into a DadosCliente for GravarCliente.
 * The rules for codes, keys and deletion stay in the client functions, called with the key FID.
 * The professionals combo has to be filled before a client is read, because LerRegistro selects an
 * entry by its code.
 */
#include "registrations/formcliente.h"

#include "core/banco/pesquisa.h"
#include "core/base/datas.h"
#include "core/base/sessao.h"
#include "registrations/codigoscadastro.h"
#include "core/cadastro/editorescadastro.h"
#include "core/ui/edicao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A day or month column ("01".."31"): its integer, 0 when unreadable.
int InteiroDe(const QVariant& v)
{
    int n = 0;
    return LerInteiro(TextoAparado(v), n) ? n : 0;
}

} // namespace

// The text is put into memPreferencias for a blank client. QPlainTextEdit returns its lines
// separated by a plain \n, so text read back from it does not compare equal to this constant with
// its \r\n pairs.
const QString TFormCliente::ModeloPreferencias = QStringLiteral("Preferências do cliente:\r\n"
                                                                 "- Cabelo / barba: \r\n"
                                                                 "- Produtos preferidos: \r\n"
                                                                 "- Restrições / alergias: \r\n"
                                                                 "- Outros detalhes: ");

// The constructor calls this to build the argument for its base class, before the base or any
// member exists. It must therefore only fill the local configuration and not touch widgets or
// fields.
CadastroListaEditor::Configuracao TFormCliente::Configurar()
{
    Configuracao c;
    c.janela.nomeClasse = QStringLiteral("TFormCliente");
    c.janela.legenda = QStringLiteral("Clientes");
    c.janela.titulo = QStringLiteral("Cadastro de clientes");
    c.janela.subtitulo = QStringLiteral("Contatos, preferências e informações essenciais para um atendimento personalizado");
    c.janela.tamanho = QSize(973, 581);
    c.janela.tamanhoMaximo = QSize(1000, 600);
    c.janela.ajustarAreaTrabalho = true;
    c.janela.limiteAreaTrabalho = QSize(1000, 600);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar cliente");
    c.lista.dicaPesquisa = QStringLiteral("Nome, código, documento, telefone ou e-mail");
    c.lista.nomeGrade = QStringLiteral("gridClientes");
    // Each column name here must also be in the SELECT of MontarConsultaLista. The mask of the
    // first column shows codes with six digits, as FormatarCodigo does in the editor.
    c.lista.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 48, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("000000")},
        {QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 128},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 80},
    };
    c.lista.largura = 300;
    c.lista.msgVazia = QStringLiteral("Nenhum cliente encontrado.");
    // The 300 repeats the FIRST 300 in MontarConsultaLista; change both together, or the message
    // will state the wrong limit.
    c.lista.msgComItens = QStringLiteral("Até 300 resultados. Duplo clique ou Enter para abrir.");
    c.acoes.atalhos = QStringLiteral("Salvar: Ctrl+S  |  Novo: Ctrl+N  |  Atualizar: F5");
    c.modo.textoNovo = QStringLiteral("NOVO CLIENTE");
    c.modo.textoVazio = QStringLiteral("SELECIONE UM CLIENTE");
    c.modo.prefixoEditando = QStringLiteral("EDITANDO: ");
    c.modo.aparaNome = false;
    c.teclas = TeclaSalvar | TeclaNovo | TeclaAtualizar | TeclaFechar | TeclaExcluirGrade;
    c.recarga.vazioNaPesquisa = ListaVazia::EditorVazio;
    c.recarga.vazioAoAtualizar = ListaVazia::EditorVazio;
    c.recarga.aposExcluirCarregaPrimeiro = true;
    c.mensagens.salvo = QStringLiteral("Cliente salvo com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar o cliente.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir o cliente.");
    c.mensagens.selecioneExcluir = QStringLiteral("Selecione um cliente para excluir.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente este cliente?\n"
                                          "Registros com movimentação vinculada não poderão ser excluídos.");
    c.mensagens.naoEncontrado = TextosCliente::NaoEncontrado;
    c.geradores.permitidos = {QStringLiteral("CLIENTES")};
    return c;
}

TFormCliente::TFormCliente(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridClientes = grid;
    // The editor must be built before the next two lines, because edNome is created there and
    // would otherwise be copied before it points to a widget.
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edNome;
    // This runs last, when the widgets exist and the name fields are set. Calling it from this
    // constructor's body also lets virtual calls reach this class's own methods, which would not
    // happen from the base constructor.
    Iniciar();
}

// Creates the editor's widgets from top to bottom: the audit panel, then the tab widget with its
// three pages. Every widget gets a parent, so Qt deletes it with the window and nothing here has
// to be freed by hand. No client data is loaded at this point.
void TFormCliente::MontarEditor()
{
    // Audit panel: who saved last and when the client was last served.
    pnlAuditoria = new QFrame(pnlEditor);
    pnlAuditoria->setObjectName(QStringLiteral("pnlAuditoria"));
    auto* auditoria = new QHBoxLayout(pnlAuditoria);
    auditoria->setContentsMargins(8, 4, 8, 4);
    auto* alteracao = new QVBoxLayout;
    alteracao->setSpacing(0);
    alteracao->addWidget(new QLabel(QStringLiteral("ÚLTIMA ALTERAÇÃO"), pnlAuditoria));
    lblOperador = new QLabel(pnlAuditoria);
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    alteracao->addWidget(lblOperador);
    auto* atendimento = new QVBoxLayout;
    atendimento->setSpacing(0);
    atendimento->addWidget(new QLabel(QStringLiteral("ÚLTIMO ATENDIMENTO"), pnlAuditoria));
    lblUltimoAtendimento = new QLabel(pnlAuditoria);
    lblUltimoAtendimento->setObjectName(QStringLiteral("lblUltimoAtendimento"));
    atendimento->addWidget(lblUltimoAtendimento);
    auditoria->addLayout(alteracao, 1);
    auditoria->addLayout(atendimento, 1);
    LayoutEditor()->addWidget(pnlAuditoria);
    AdicionarPainelFundo(pnlAuditoria);

    pgCadastro = new QTabWidget(pnlEditor);
    pgCadastro->setObjectName(QStringLiteral("pgCadastro"));
    // The stretch of 1 gives the tabs the height left over, while the audit panel above keeps the
    // height it needs.
    LayoutEditor()->addWidget(pgCadastro, 1);
    AdicionarPainelFundo(pgCadastro);

    // "Dados principais".
    tabDados = new QWidget(pgCadastro);
    tabDados->setObjectName(QStringLiteral("tabDados"));
    auto* dados = new QGridLayout(tabDados);
    edCodigo = NovaEdicaoCadastro(QStringLiteral("edCodigo"), 6, tabDados);
    CampoNumerico(edCodigo);
    // The code is never typed: it comes from the stored client or from the suggestion in
    // NovoRegistro. GravarCliente makes the final choice and keeps the code of a client that
    // already has one.
    edCodigo->setReadOnly(true);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 40, tabDados, CaixaTexto::Maiusculas);
    edDocumento = NovaEdicaoCadastro(QStringLiteral("edDocumento"), 18, tabDados, CaixaTexto::Maiusculas);
    edRG = NovaEdicaoCadastro(QStringLiteral("edRG"), 18, tabDados, CaixaTexto::Maiusculas);
    edNascimento = NovaEdicaoCadastro(QStringLiteral("edNascimento"), 10, tabDados);
    edNascimento->setPlaceholderText(QStringLiteral("DD/MM ou DD/MM/AAAA"));
    // The combo stays empty until CarregarCombos fills it, which is why LimparCampos allows for a
    // count of 0.
    cbProfissional = new QComboBox(tabDados);
    cbProfissional->setObjectName(QStringLiteral("cbProfissional"));
    chkBloqueado = new QCheckBox(QStringLiteral("Cliente bloqueado para novas movimentações"), tabDados);
    chkBloqueado->setObjectName(QStringLiteral("chkBloqueado"));
    CampoCadastro(dados, 0, 0, QStringLiteral("Código"), edCodigo);
    CampoCadastro(dados, 0, 1, QStringLiteral("Nome do cliente *"), edNome, 2);
    CampoCadastro(dados, 1, 0, QStringLiteral("CPF/CNPJ"), edDocumento);
    CampoCadastro(dados, 1, 1, QStringLiteral("RG / Insc. Estadual"), edRG);
    CampoCadastro(dados, 1, 2, QStringLiteral("Nascimento"), edNascimento);
    CampoCadastro(dados, 2, 0, QStringLiteral("Profissional preferido"), cbProfissional, 2);
    dados->addWidget(chkBloqueado, 3, 0, 1, 3);
    dados->addWidget(AjudaCadastro(QStringLiteral("Use DD/MM quando apenas o aniversário for conhecido, ou DD/MM/AAAA para "
                                                  "registrar a data completa. O bloqueio impede o uso do cliente nos fluxos "
                                                  "que respeitam esse indicador."),
                                   tabDados),
                     4, 0, 1, 3);
    // Row 5 holds no widget; its stretch absorbs the spare height and keeps the fields together at
    // the top. The contact tab does the same.
    dados->setRowStretch(5, 1);
    pgCadastro->addTab(tabDados, QStringLiteral("Dados principais"));
    AdicionarPainelFundo(tabDados);

    // "Contato e endereço".
    tabContato = new QWidget(pgCadastro);
    tabContato->setObjectName(QStringLiteral("tabContato"));
    auto* contato = new QGridLayout(tabContato);
    edTelefone = NovaEdicaoCadastro(QStringLiteral("edTelefone"), 18, tabContato);
    edCelular = NovaEdicaoCadastro(QStringLiteral("edCelular"), 40, tabContato);
    edTelefoneAdicional = NovaEdicaoCadastro(QStringLiteral("edTelefoneAdicional"), 40, tabContato);
    edEmail = NovaEdicaoCadastro(QStringLiteral("edEmail"), 40, tabContato, CaixaTexto::Minusculas);
    edEndereco = NovaEdicaoCadastro(QStringLiteral("edEndereco"), 50, tabContato, CaixaTexto::Maiusculas);
    edCidade = NovaEdicaoCadastro(QStringLiteral("edCidade"), 20, tabContato, CaixaTexto::Maiusculas);
    edUF = NovaEdicaoCadastro(QStringLiteral("edUF"), 2, tabContato, CaixaTexto::Maiusculas);
    edCEP = NovaEdicaoCadastro(QStringLiteral("edCEP"), 9, tabContato);
    CampoCadastro(contato, 0, 0, QStringLiteral("Telefone"), edTelefone);
    CampoCadastro(contato, 0, 1, QStringLiteral("Celular"), edCelular);
    CampoCadastro(contato, 0, 2, QStringLiteral("Telefone adicional"), edTelefoneAdicional);
    CampoCadastro(contato, 1, 0, QStringLiteral("E-mail"), edEmail, 3);
    CampoCadastro(contato, 2, 0, QStringLiteral("Endereço"), edEndereco, 3);
    CampoCadastro(contato, 3, 0, QStringLiteral("Cidade"), edCidade);
    CampoCadastro(contato, 3, 1, QStringLiteral("UF"), edUF);
    CampoCadastro(contato, 3, 2, QStringLiteral("CEP"), edCEP);
    contato->addWidget(AjudaCadastro(QStringLiteral("Mantenha telefone e celular atualizados para confirmações de agenda e "
                                                    "lembretes de retorno."),
                                     tabContato),
                       4, 0, 1, 3);
    contato->setRowStretch(5, 1);
    pgCadastro->addTab(tabContato, QStringLiteral("Contato e endereço"));
    AdicionarPainelFundo(tabContato);

    // "Preferências e observações".
    tabPreferencias = new QWidget(pgCadastro);
    tabPreferencias->setObjectName(QStringLiteral("tabPreferencias"));
    auto* preferencias = new QVBoxLayout(tabPreferencias);
    memPreferencias = new QPlainTextEdit(tabPreferencias);
    memPreferencias->setObjectName(QStringLiteral("memPreferencias"));
    memObservacoes = new QPlainTextEdit(tabPreferencias);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    auto* rotuloPreferencias = new QLabel(QStringLiteral("Preferências, produtos, cortes, cores e restrições"), tabPreferencias);
    rotuloPreferencias->setBuddy(memPreferencias);
    auto* rotuloObservacoes = new QLabel(QStringLiteral("Observações gerais"), tabPreferencias);
    rotuloObservacoes->setBuddy(memObservacoes);
    preferencias->addWidget(rotuloPreferencias);
    // With stretch 2 here and 1 for the general notes, the preferences get about two thirds of the
    // height the two memos share out.
    preferencias->addWidget(memPreferencias, 2);
    preferencias->addWidget(rotuloObservacoes);
    preferencias->addWidget(memObservacoes, 1);
    pgCadastro->addTab(tabPreferencias, QStringLiteral("Preferências e observações"));
    AdicionarPainelFundo(tabPreferencias);

    // This comes after the three pages are complete, so all the edits, combos and memos already
    // sit under pgCadastro.
    RegistrarEditoresEm(pgCadastro);
}

// ----- combo and list -----

void TFormCliente::CarregarCombos()
{
    // CarregarProfissionais.
    cbProfissional->clear();
    // The entry for no preference must stay first and carry the value 0. LerRegistro and
    // LimparCampos fall back to index 0, and DadosCliente takes 0 as no professional.
    cbProfissional->addItem(QStringLiteral("(Sem preferência)"), 0);
    // Ordering by code after name gives professionals with the same name a fixed order.
    QSqlQuery q = ExecutarNomeado(BancoDados(), QStringLiteral("SELECT V.CODIGO, V.NOME FROM VENDEDOR V ORDER BY V.NOME, V.CODIGO"));
    while (ProximaLinha(q))
        cbProfissional->addItem(TextoAparado(q.value(1)), q.value(0).toInt());
    q.finish();
    cbProfissional->setCurrentIndex(0);
}

void TFormCliente::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    // The condition 1 = 1 gives the statement a WHERE clause even with no search text, so filter
    // conditions can be appended to it. The trailing blank separates it from whatever follows.
    sql = QStringLiteral("SELECT FIRST 300 C.ID, C.CODIGO, C.NOME, C.CIDADE, C.FAX, C.DEPEN1, C.EMAIL, C.BLOQUEIO "
                         "FROM CLIENTES C WHERE 1 = 1 ");
    // The search text is compared with the name, document, phones and e-mail, and also with the
    // code when its digits fit an int. "MARIA 12" gives code 12, while the eleven digits of "(11)
    // 98765-4321" are too large and give no code.
    FiltroPesquisa(edPesquisa->text())
        .Contem(QStringLiteral("C.NOME"))
        .Contem(QStringLiteral("C.CNPJ"))
        .Contem(QStringLiteral("C.FONE"))
        .Contem(QStringLiteral("C.FAX"))
        .Contem(QStringLiteral("C.DEPEN1"))
        .Contem(QStringLiteral("C.EMAIL"))
        .Codigo(QStringLiteral("C.CODIGO"), InteiroDosDigitos)
        .Acrescentar(sql, parametros);
    // The order decides which clients make up the first 300, not just how they are shown. The code
    // settles ties between equal names.
    sql += QStringLiteral("ORDER BY C.NOME, C.CODIGO");
}

// ----- editor -----

void TFormCliente::LerRegistro(int id)
{
    // Sales are linked to the client by CODIGO, not by ID, so the subquery gives NULL for a client
    // without a code as well as for one without sales.
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, FAX, VEDEDOR, "
                                                  "CNPJ, ESTADUAL, OPERADOR, BLOQUEIO, OBS, NASC, DEPEN1, DEPEN2, DEPEN3, DEPEN4, "
                                                  "EMAIL, MEMO, ULTFATURA, (SELECT MAX(F.DATA) FROM FATURA F WHERE "
                                                  "F.CODCLIENTE = CLIENTES.CODIGO) ULTVENDA FROM CLIENTES WHERE ID = :ID"),
                                   id);
    const QSqlRecord r = q.record();
    // Fields are fetched by column name, so the order of the SELECT list does not matter. The
    // lambda reads the query's current row, so it can only be used until q.finish() at the end.
    auto v = [&](const char* campo) { return q.value(r.indexOf(QLatin1String(campo))); };

    // A NULL code is shown as blank, since converting it would display "000000".
    // PreencherParametros reads the blank as 0, and GravarCliente then assigns the next free code.
    edCodigo->setText(v("CODIGO").isNull() ? QString() : FormatarCodigo(v("CODIGO").toInt()));
    edNome->setText(TextoAparado(v("NOME")));
    edDocumento->setText(TextoAparado(v("CNPJ")));
    edRG->setText(TextoAparado(v("ESTADUAL")));

    // The birth date has two sources. A full date in NASC wins; otherwise the day in DEPEN3 and
    // the month in DEPEN4 are shown, so 5 and 3 become "05/03". InteiroDe answers 0 for unreadable
    // text, which fails the test for 1 or more and leaves the field blank.
    const QDate nasc = v("NASC").toDate();
    const int dia = InteiroDe(v("DEPEN3"));
    const int mes = InteiroDe(v("DEPEN4"));
    if (!v("NASC").isNull() && nasc.isValid())
        edNascimento->setText(FormatarData(nasc, false));
    else if (dia >= 1 && mes >= 1)
        edNascimento->setText(QStringLiteral("%1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')));
    else
        edNascimento->clear();

    // A code that is not in the combo, for example of a professional since removed, selects the
    // entry for no preference. Saving the client afterwards sends 0 in its place.
    const int profissional = cbProfissional->findData(v("VEDEDOR").isNull() ? 0 : v("VEDEDOR").toInt());
    cbProfissional->setCurrentIndex(profissional >= 0 ? profissional : 0);
    // Only "S", in either case, counts as blocked; NULL or any other text leaves the box
    // unchecked.
    chkBloqueado->setChecked(TextoAparado(v("BLOQUEIO")).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0);

    const QString fone = TextoAparado(v("FONE"));
    // FAX is shown as the telephone when FONE is blank. The next save then sends that number as
    // the client's telephone.
    edTelefone->setText(fone.isEmpty() ? TextoAparado(v("FAX")) : fone);
    edCelular->setText(TextoAparado(v("DEPEN1")));
    edTelefoneAdicional->setText(TextoAparado(v("DEPEN2")));
    edEmail->setText(TextoAparado(v("EMAIL")));
    edEndereco->setText(TextoAparado(v("ENDERECO")));
    edCidade->setText(TextoAparado(v("CIDADE")));
    edUF->setText(TextoAparado(v("ESTADO")));
    edCEP->setText(TextoAparado(v("CEP")));
    // Both memos are loaded without trimming, so their blanks and line breaks stay as stored. A
    // client with no preferences gets an empty memo, not the template.
    memPreferencias->setPlainText(v("MEMO").isNull() ? QString() : v("MEMO").toString());
    memObservacoes->setPlainText(v("OBS").isNull() ? QString() : v("OBS").toString());

    const QString operador = TextoAparado(v("OPERADOR"));
    lblOperador->setText(operador.isEmpty() ? QStringLiteral("Não informado") : operador);
    // The last visit is the latest of the client's sales as they stand (a
    // reversed sale is gone from them) or the date stored with the client,
    // when that is later (brought from earlier records).
    QDate ultima;
    // A NULL column gives an invalid date and is passed over, so one filled column is enough. If
    // neither holds a date, ultima stays invalid and the label says there is no recorded visit.
    for (const char* campo : {"ULTFATURA", "ULTVENDA"}) {
        const QDate d = v(campo).isNull() ? QDate() : v(campo).toDate();
        if (d.isValid() && (!ultima.isValid() || d > ultima))
            ultima = d;
    }
    lblUltimoAtendimento->setText(ultima.isValid() ? FormatarData(ultima, false)
                                                   : QStringLiteral("Sem atendimento registrado"));
    q.finish();
}

// Puts the fields into the state of a blank client. The code is emptied too, so a suggested one
// has to be set after this runs.
void TFormCliente::LimparCampos()
{
    for (QLineEdit* e : {edCodigo, edNome, edDocumento, edRG, edNascimento, edTelefone, edCelular, edTelefoneAdicional, edEmail,
                         edEndereco, edCidade, edUF, edCEP})
        e->clear();
    // An empty combo has no index 0, so -1 is used until the professionals are loaded.
    cbProfissional->setCurrentIndex(cbProfissional->count() > 0 ? 0 : -1);
    chkBloqueado->setChecked(false);
    // The template is ordinary text in the memo, not a placeholder: if the user leaves it as it
    // is, PreencherParametros sends it along with the rest.
    memPreferencias->setPlainText(ModeloPreferencias);
    memObservacoes->clear();
    // A blank client has no earlier operator, so the label shows the one logged in, the same name
    // PreencherParametros sends on saving.
    lblOperador->setText(OperadorAtual);
    lblUltimoAtendimento->setText(QStringLiteral("Sem atendimento registrado"));
    // edNome is on this page, so it has to be in front for the name to be seen when it receives
    // the focus.
    pgCadastro->setCurrentWidget(tabDados);
}

void TFormCliente::NovoRegistro()
{
    // If the user chooses not to discard pending changes, the method ends before anything in the
    // editor is touched.
    if (!ConfirmarDescarte())
        return;
    LimparEditor();
    {
        // The inner braces end the guard's life as soon as the code is set, so it no longer
        // applies when the focus moves to the name.
        GuardaCarregando guarda(this);
        // The code is only a suggestion and reserves nothing: two terminals can show the same
        // number at once. GravarCliente settles it on saving and may store another code.
        edCodigo->setText(FormatarCodigo(ProximoCodigoCliente(BancoDados())));
    }
    FocarCampo(edNome);
}

// The checks stop at the first failure, so the user sees one message at a time, tied to the field
// that caused it. Each check trims or parses a copy and leaves the typed text unchanged.
bool TFormCliente::ValidarCadastro()
{
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe o nome do cliente."), edNome);
        return false;
    }
    // The state is optional, so an empty field passes; what is refused is a single letter.
    if (edUF->text().trimmed().size() == 1) {
        Avisar(QStringLiteral("A UF deve ter duas letras."), edUF);
        return false;
    }
    const QString email = edEmail->text().trimmed();
    // A blank e-mail is accepted, and otherwise the only requirement is an "@" somewhere in the
    // text.
    if (!email.isEmpty() && !email.contains(QLatin1Char('@'))) {
        Avisar(QStringLiteral("Informe um e-mail válido."), edEmail);
        return false;
    }
    // An empty birth date passes, as LerNascimento counts it as valid. PreencherParametros parses
    // the field with the same function, so the value accepted here is the value saved.
    if (!LerNascimento(edNascimento->text()).valido) {
        Avisar(QStringLiteral("Informe o nascimento como DD/MM ou DD/MM/AAAA."), edNascimento);
        return false;
    }
    return true;
}

// Copies the fields into values without changing the window. Texts are passed as typed, with no
// trimming here, and the result of LerNascimento is taken without testing valido, so
// ValidarCadastro should have succeeded first.
DadosCliente TFormCliente::PreencherParametros() const
{
    DadosCliente d;
    int codigo = 0;
    // The leading zeros of the display disappear here: "000123" gives 123. A blank field gives 0,
    // which asks GravarCliente for the next free code.
    d.codigo = InteiroDosDigitos(edCodigo->text(), codigo) ? codigo : 0;
    d.nome = edNome->text();
    d.documento = edDocumento->text();
    d.rg = edRG->text();
    d.nascimento = LerNascimento(edNascimento->text());
    // With nothing selected the index is -1, and 0 is sent, the same as choosing the entry for no
    // preference.
    d.profissional = cbProfissional->currentIndex() >= 0 ? cbProfissional->currentData().toInt() : 0;
    d.bloqueado = chkBloqueado->isChecked();
    d.telefone = edTelefone->text();
    d.celular = edCelular->text();
    d.telefoneAdicional = edTelefoneAdicional->text();
    d.email = edEmail->text();
    d.endereco = edEndereco->text();
    d.cidade = edCidade->text();
    d.uf = edUF->text();
    d.cep = edCEP->text();
    d.preferencias = memPreferencias->toPlainText();
    d.observacoes = memObservacoes->toPlainText();
    // The logged-in operator is taken, not the text of lblOperador, which for a stored client
    // still names whoever saved it last.
    d.operador = OperadorAtual;
    return d;
}

// FID decides between the two kinds of save: 0 inserts a client and a positive key updates that
// one. The key returned matters most after an insert, when it is new.
int TFormCliente::GravarRegistro() { return GravarCliente(BancoDados(), FID, PreencherParametros()); }

// This answer can be out of date by the time the user confirms, so it serves to explain a refusal
// early; ExcluirCliente looks for a reason again when it deletes.
QString TFormCliente::MotivoBloqueioExclusao() { return MotivoBloqueioExclusaoCliente(BancoDados(), FID); }

// A refusal arrives as a RecusaCadastro exception, not as a return value, so the caller has to be
// ready to catch it.
void TFormCliente::ExcluirRegistro() { ExcluirCliente(BancoDados(), FID); }
