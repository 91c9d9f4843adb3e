/*
 * Supplies the supplier-specific half of a list-and-editor window; the general behaviour comes
 * from CadastroListaEditor. Texts, sizes and list columns go to the base constructor as a
 * configuration, then the form builds its two editor pages and calls Iniciar last. The overrides
 * move one FORNECEDOR row between database and fields, with FID as its key. Listing and reading
 * use SQL written here, while code suggestion, duplicate check, saving and deletion go to free
 * functions that receive BancoDados(). PreencherParametros checks nothing itself, so
 * ValidarCadastro has to come before a save.
 */
#include "registrations/formforne.h"

#include "core/banco/pesquisa.h"
#include "core/base/sessao.h"
#include "registrations/codigoscadastro.h"
#include "core/cadastro/editorescadastro.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Static because its result is an argument of the base constructor: no widget or member of the
// form exists at that moment, so nothing here may read one.
CadastroListaEditor::Configuracao TFormForne::Configurar()
{
    Configuracao c = ConfiguracaoModoNovo();
    c.janela.nomeClasse = QStringLiteral("TFormForne");
    c.janela.legenda = QStringLiteral("Fornecedores");
    c.janela.titulo = QStringLiteral("Cadastro de fornecedores");
    c.janela.subtitulo = QStringLiteral("Empresas, distribuidores, contatos e dados comerciais em um só lugar");
    c.janela.tamanho = QSize(1000, 600);
    c.janela.tamanhoMaximo = QSize(1000, 600);
    c.janela.limiteAreaTrabalho = QSize(1000, 600);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar fornecedor");
    c.lista.dicaPesquisa = QStringLiteral("Nome, código, documento, cidade ou telefone");
    c.lista.nomeGrade = QStringLiteral("gridFornecedores");
    // The first text of each entry names a result column, so CODIGO, NOME and CIDADE must stay in
    // the SELECT of MontarConsultaLista.
    c.lista.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 56, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("000000")},
        {QStringLiteral("NOME"), QStringLiteral("FORNECEDOR"), 150},
        {QStringLiteral("CIDADE"), QStringLiteral("CIDADE"), 90},
    };
    c.lista.largura = 320;
    c.lista.msgVazia = QStringLiteral("Nenhum fornecedor encontrado.");
    c.lista.msgComItens = QStringLiteral("Duplo clique ou Enter para abrir o fornecedor selecionado.");
    c.acoes.atalhos = QStringLiteral("Novo: Ctrl+N  |  Salvar: Ctrl+S  |  Pesquisar: Ctrl+F");
    c.modo.textoNovo = QStringLiteral("Novo fornecedor");
    c.mensagens.salvo = QStringLiteral("Fornecedor salvo com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar o fornecedor.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir o fornecedor. Verifique se ele está sendo usado em "
                                       "produtos, compras ou contas a pagar.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente este fornecedor?");
    c.mensagens.naoEncontrado = TextosFornecedor::NaoEncontrado;
    c.geradores.permitidos = {QStringLiteral("FORNECEDOR")};
    return c;
}

TFormForne::TFormForne(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridFornecedores = grid;
    MontarEditor();
    // Both pointers take edNome, which is null until MontarEditor has run. Iniciar comes after
    // them so that it starts with the fields built and the pointers set.
    FCampoNome = edNome;
    FCampoNovo = edNome;
    Iniciar();
}

void TFormForne::MontarEditor()
{
    pnlAuditoria = new QFrame(pnlEditor);
    pnlAuditoria->setObjectName(QStringLiteral("pnlAuditoria"));
    auto* auditoria = new QVBoxLayout(pnlAuditoria);
    auditoria->setContentsMargins(8, 4, 8, 4);
    auditoria->setSpacing(0);
    auditoria->addWidget(new QLabel(QStringLiteral("ÚLTIMA ALTERAÇÃO REALIZADA POR"), pnlAuditoria));
    lblOperador = new QLabel(pnlAuditoria);
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    auditoria->addWidget(lblOperador);
    LayoutEditor()->addWidget(pnlAuditoria);

    pgCadastro = new QTabWidget(pnlEditor);
    pgCadastro->setObjectName(QStringLiteral("pgCadastro"));
    LayoutEditor()->addWidget(pgCadastro, 1);

    // "Dados principais".
    tabDados = new QWidget(pgCadastro);
    tabDados->setObjectName(QStringLiteral("tabDados"));
    auto* dados = new QGridLayout(tabDados);
    edCodigo = NovaEdicaoCodigo(QStringLiteral("edCodigo"), 6, tabDados);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 40, tabDados, CaixaTexto::Maiusculas);
    edDocumento = NovaEdicaoCadastro(QStringLiteral("edDocumento"), 20, tabDados);
    edInscricao = NovaEdicaoCadastro(QStringLiteral("edInscricao"), 18, tabDados);
    edEndereco = NovaEdicaoCadastro(QStringLiteral("edEndereco"), 40, tabDados, CaixaTexto::Maiusculas);
    edCidade = NovaEdicaoCadastro(QStringLiteral("edCidade"), 20, tabDados, CaixaTexto::Maiusculas);
    edUF = NovaEdicaoCadastro(QStringLiteral("edUF"), 2, tabDados, CaixaTexto::Maiusculas);
    edCEP = NovaEdicaoCadastro(QStringLiteral("edCEP"), 9, tabDados);
    CampoCadastro(dados, 0, 0, QStringLiteral("Código"), edCodigo);
    CampoCadastro(dados, 0, 1, QStringLiteral("Razão social / nome *"), edNome, 2);
    CampoCadastro(dados, 1, 0, QStringLiteral("CNPJ/CPF"), edDocumento);
    CampoCadastro(dados, 1, 1, QStringLiteral("Inscrição estadual / RG"), edInscricao);
    CampoCadastro(dados, 2, 0, QStringLiteral("Endereço"), edEndereco, 3);
    CampoCadastro(dados, 3, 0, QStringLiteral("Cidade"), edCidade);
    CampoCadastro(dados, 3, 1, QStringLiteral("UF"), edUF);
    CampoCadastro(dados, 3, 2, QStringLiteral("CEP"), edCEP);
    dados->addWidget(AjudaCadastro(QStringLiteral("Campos com * são obrigatórios. O código é sugerido automaticamente e pode "
                                                  "ser alterado antes de salvar."),
                                   tabDados),
                     4, 0, 1, 3);
    // Row 5 holds no widget and takes the spare height, which keeps the rows of fields together at
    // the top.
    dados->setRowStretch(5, 1);
    pgCadastro->addTab(tabDados, QStringLiteral("Dados principais"));

    // "Telefones".
    tabComunicacao = new QWidget(pgCadastro);
    tabComunicacao->setObjectName(QStringLiteral("tabComunicacao"));
    auto* comunicacao = new QGridLayout(tabComunicacao);
    edTelefone = NovaEdicaoCadastro(QStringLiteral("edTelefone"), 18, tabComunicacao);
    edCelular = NovaEdicaoCadastro(QStringLiteral("edCelular"), 18, tabComunicacao);
    CampoCadastro(comunicacao, 0, 0, QStringLiteral("Telefone"), edTelefone);
    CampoCadastro(comunicacao, 0, 1, QStringLiteral("Celular / adicional"), edCelular);
    comunicacao->addWidget(AjudaCadastro(QStringLiteral("Mantenha os telefones atualizados para agilizar pedidos e cotações "
                                                        "com o fornecedor."),
                                         tabComunicacao),
                           1, 0, 1, 2);
    comunicacao->setRowStretch(2, 1);
    pgCadastro->addTab(tabComunicacao, QStringLiteral("Telefones"));

    // Comes after both pages are filled, because it is handed the tab control and not the single
    // fields.
    RegistrarEditoresEm(pgCadastro);
}

void TFormForne::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    // WHERE 1 = 1 is true for every row and gives the filter a clause to extend, whether or not
    // something was typed. FIRST 300 counts after the ordering, so a longer table shows its first
    // 300 names and the rest are reached by searching.
    sql = QStringLiteral("SELECT FIRST 300 F.ID, F.CODIGO, F.NOME, F.CIDADE, F.FONE, F.CNPJ FROM FORNECEDOR F WHERE 1 = 1 ");
    // FAX is searched though the list does not select it, because the editor shows that column as
    // the second phone number.
    FiltroPesquisa(edPesquisa->text())
        .Contem(QStringLiteral("F.NOME"))
        .Contem(QStringLiteral("F.CNPJ"))
        .Contem(QStringLiteral("F.CIDADE"))
        .Contem(QStringLiteral("F.FONE"))
        .Contem(QStringLiteral("F.FAX"))
        .Codigo(QStringLiteral("F.CODIGO"), InteiroDosDigitos)
        .Acrescentar(sql, parametros);
    sql += QStringLiteral("ORDER BY F.NOME, F.CODIGO");
}

// Copies one row into the fields. Some columns go to fields of another name: CNPJ fills
// edDocumento, ESTADUAL edInscricao, ESTADO edUF, FONE edTelefone and FAX edCelular.
void TFormForne::LerRegistro(int id)
{
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT F.ID, F.CODIGO, F.NOME, F.ENDERECO, F.CIDADE, F.ESTADO, F.CEP, F.FONE, "
                                                  "F.FAX, F.ESTADUAL, F.OPERADOR, F.CNPJ FROM FORNECEDOR F WHERE F.ID = :ID"), id);
    const QSqlRecord r = q.record();
    // Finds a column by name, so the order of the SELECT does not matter. A name absent from the
    // SELECT gives index -1 and an invalid value, not an exception.
    auto v = [&](const char* campo) { return q.value(r.indexOf(QLatin1String(campo))); };
    // A null code has to stay blank; toInt() alone would turn it into 0 and show it as if it were
    // a stored code.
    edCodigo->setText(v("CODIGO").isNull() ? QString() : FormatarCodigo(v("CODIGO").toInt()));
    edNome->setText(TextoAparado(v("NOME")));
    edDocumento->setText(TextoAparado(v("CNPJ")));
    edInscricao->setText(TextoAparado(v("ESTADUAL")));
    edEndereco->setText(TextoAparado(v("ENDERECO")));
    edCidade->setText(TextoAparado(v("CIDADE")));
    edUF->setText(TextoAparado(v("ESTADO")));
    edCEP->setText(TextoAparado(v("CEP")));
    edTelefone->setText(TextoAparado(v("FONE")));
    edCelular->setText(TextoAparado(v("FAX")));
    const QString operador = TextoAparado(v("OPERADOR"));
    lblOperador->setText(operador.isEmpty() ? QStringLiteral("Não informado") : operador);
    // Ends the read once the last value is taken; the lambda v reads from q and must not be called
    // after this.
    q.finish();
}

// Prepares the fields for a new supplier. The code is only a suggestion read from the database
// now; ValidarCadastro checks it again, so one taken in the meantime is noticed there.
void TFormForne::LimparCampos()
{
    edCodigo->setText(FormatarCodigo(ProximoCodigoFornecedor(BancoDados())));
    for (QLineEdit* e : {edNome, edDocumento, edInscricao, edEndereco, edCidade, edUF, edCEP, edTelefone, edCelular})
        e->clear();
    lblOperador->setText(OperadorAtual);
    // edNome, the field set for new records, is on this page, so the page has to be in front for
    // the user to type there.
    pgCadastro->setCurrentWidget(tabDados);
}

// Stops at the first problem and passes the field concerned to Avisar. Zero and negative codes are
// refused before the database is asked about duplicates.
bool TFormForne::ValidarCadastro()
{
    const int codigo = CodigoDigitado(edCodigo->text());
    if (codigo <= 0) {
        Avisar(QStringLiteral("Informe um código válido."), edCodigo);
        return false;
    }
    // FID goes along so that a supplier saved again with its own code can be told from another one
    // using it.
    if (CodigoFornecedorEmUso(BancoDados(), codigo, FID)) {
        Avisar(TextosFornecedor::CodigoEmUso, edCodigo);
        return false;
    }
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe o nome ou a razão social do fornecedor."), edNome);
        return false;
    }
    const QString uf = edUF->text().trimmed();
    // A blank UF is accepted. A filled one is measured after trimming: "SP" passes, while "S "
    // counts as 1 and is refused.
    if (!uf.isEmpty() && uf.size() != 2) {
        Avisar(QStringLiteral("A UF deve possuir duas letras."), edUF);
        return false;
    }
    return true;
}

// Collects the texts as typed. Only the code is converted, by the same CodigoDigitado call that
// ValidarCadastro uses, so the number sent to the save is the number that was checked.
DadosFornecedor TFormForne::PreencherParametros() const
{
    DadosFornecedor d;
    d.codigo = CodigoDigitado(edCodigo->text());
    d.nome = edNome->text();
    d.documento = edDocumento->text();
    d.inscricao = edInscricao->text();
    d.endereco = edEndereco->text();
    d.cidade = edCidade->text();
    d.uf = edUF->text();
    d.cep = edCEP->text();
    d.telefone = edTelefone->text();
    d.celular = edCelular->text();
    d.operador = OperadorAtual;
    return d;
}

// FID is passed as it stands, without a look at FModoNovo, so it must already tell a new supplier
// from an existing one when this runs.
int TFormForne::GravarRegistro() { return GravarFornecedor(BancoDados(), FID, PreencherParametros()); }

QString TFormForne::MotivoBloqueioExclusao() { return MotivoBloqueioExclusaoFornecedor(BancoDados(), FID); }

void TFormForne::ExcluirRegistro() { ExcluirFornecedor(BancoDados(), FID); }
