/*
 * Provides the form that maintains product groups in the table TIPOS, on top of the shared
 * list-and-editor base class. The constructor passes the settings to the base, builds a small
 * editor with code and name, and then starts the form. The overrides query the list, load a row,
 * suggest a code for a new group, check the input and delegate saving and deleting to group
 * functions. FCodigoOriginal holds the code as stored, which the deletion check uses even when the
 * edit shows another number.
 */
#include "registrations/formtipos.h"

#include "core/banco/pesquisa.h"
#include "registrations/codigoscadastro.h"
#include "core/cadastro/editorescadastro.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

// Starts from the shared preset and overrides parts of it, so a setting not assigned here keeps
// the preset's value. Static because it runs before the object is built.
CadastroListaEditor::Configuracao TFormTipos::Configurar()
{
    Configuracao c = ConfiguracaoModoNovo();
    c.janela.nomeClasse = QStringLiteral("TFormTipos");
    c.janela.legenda = QStringLiteral("Grupos e famílias");
    c.janela.titulo = QStringLiteral("Grupos e famílias");
    c.janela.subtitulo = QStringLiteral("Organize produtos e serviços para facilitar pesquisas, vendas e relatórios");
    c.janela.tamanho = QSize(826, 501);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar grupo");
    c.lista.dicaPesquisa = QStringLiteral("Nome ou código do grupo");
    c.lista.nomeGrade = QStringLiteral("gridGrupos");
    c.lista.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 56, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("000000")},
        {QStringLiteral("NOME"), QStringLiteral("GRUPO / FAMÍLIA"), 150},
        {QStringLiteral("QUANT"), QStringLiteral("QUANT."), 70, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.###")},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 80, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00")},
    };
    c.lista.percentual = 50;
    c.lista.larguraMinima = 340;
    c.lista.larguraMaxima = 460;
    c.lista.msgVazia = QStringLiteral("Nenhum grupo encontrado.");
    c.lista.msgComItens = QStringLiteral("Duplo clique ou Enter para abrir o grupo selecionado.");
    c.acoes.modoNoCabecalho = true;
    c.modo.textoNovo = QStringLiteral("Novo grupo");
    c.mensagens.salvo = QStringLiteral("Grupo salvo com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar o grupo.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir o grupo.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente este grupo?");
    c.mensagens.naoEncontrado = TextosGrupo::NaoEncontrado;
    c.geradores.permitidos = {QStringLiteral("TIPOS")};
    return c;
}

// The fields are created before Iniciar, since overrides such as LimparCampos use the edit
// pointers, which are null until MontarEditor has run.
TFormTipos::TFormTipos(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridGrupos = grid;
    lblModo->setText(QStringLiteral("Grupo selecionado"));
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edNome;
    Iniciar();
}

void TFormTipos::MontarEditor()
{
    pnlCampos = new QFrame(pnlEditor);
    pnlCampos->setObjectName(QStringLiteral("pnlCampos"));
    auto* campos = new QGridLayout(pnlCampos);
    edCodigo = NovaEdicaoCodigo(QStringLiteral("edCodigo"), 6, pnlCampos);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 20, pnlCampos, CaixaTexto::Maiusculas);
    CampoCadastro(campos, 0, 0, QStringLiteral("Código"), edCodigo);
    CampoCadastro(campos, 1, 0, QStringLiteral("Nome do grupo *"), edNome);
    campos->setRowStretch(2, 1);
    // The stretch of 1 gives the spare height to the fields, so the footer added below without
    // stretch stays at the bottom.
    LayoutEditor()->addWidget(pnlCampos, 1);

    pnlRodapeEditor = new QFrame(pnlEditor);
    pnlRodapeEditor->setObjectName(QStringLiteral("pnlRodapeEditor"));
    auto* rodape = new QHBoxLayout(pnlRodapeEditor);
    rodape->setContentsMargins(8, 4, 8, 4);
    rodape->addWidget(AjudaCadastro(QStringLiteral("O código é sugerido automaticamente. Alterações de código também "
                                                   "atualizam os produtos vinculados."),
                                    pnlRodapeEditor));
    LayoutEditor()->addWidget(pnlRodapeEditor);

    RegistrarEditoresEm(pnlCampos);
}

// FIRST 300 limits the list to the first 300 groups in name order, as the sorting is applied
// before the cut. Groups further down are reached by narrowing the search. The code condition gets
// LerInteiro to turn the search text into a number.
void TFormTipos::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    sql = QStringLiteral("SELECT FIRST 300 T.ID, T.CODIGO, T.NOME, T.QUANT, T.VALOR FROM TIPOS T WHERE 1 = 1 ");
    FiltroPesquisa(edPesquisa->text())
        .Contem(QStringLiteral("T.NOME"))
        .Codigo(QStringLiteral("T.CODIGO"), LerInteiro)
        .Acrescentar(sql, parametros);
    sql += QStringLiteral("ORDER BY T.NOME, T.CODIGO");
}

// The values are read by position, so the order in the SELECT matters: 1 is CODIGO and 2 is NOME.
// A null code becomes 0 in FCodigoOriginal but an empty edit on screen, so it is not mistaken for
// a real number.
void TFormTipos::LerRegistro(int id)
{
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT T.ID, T.CODIGO, T.NOME, T.QUANT, T.VALOR FROM TIPOS T WHERE T.ID = :ID"), id);
    const QVariant codigo = q.value(1);
    FCodigoOriginal = codigo.isNull() ? 0 : codigo.toInt();
    edCodigo->setText(codigo.isNull() ? QString() : FormatarCodigo(FCodigoOriginal));
    edNome->setText(TextoAparado(q.value(2)));
    q.finish();
}

void TFormTipos::LimparCampos()
{
    FCodigoOriginal = 0;
    // Merely a suggestion that the user may overwrite, which is why ValidarCadastro checks the
    // code again before a save.
    edCodigo->setText(FormatarCodigo(ProximoCodigoGrupo(BancoDados())));
    edNome->clear();
}

bool TFormTipos::ValidarCadastro()
{
    // The code is tested for being above zero before the database is asked about it. FID goes
    // along with the query so that the group being edited can keep its own code.
    const int codigo = CodigoDigitado(edCodigo->text());
    if (codigo <= 0) {
        Avisar(QStringLiteral("Informe um código válido."), edCodigo);
        return false;
    }
    if (CodigoGrupoEmUso(BancoDados(), codigo, FID)) {
        Avisar(TextosGrupo::CodigoEmUso, edCodigo);
        return false;
    }
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe o nome do grupo."), edNome);
        return false;
    }
    return true;
}

int TFormTipos::GravarRegistro() { return GravarGrupo(BancoDados(), FID, CodigoDigitado(edCodigo->text()), edNome->text()); }

// An empty text means there is no objection to deleting. Products are counted by the stored code,
// because that is the one they refer to until a changed code is saved.
QString TFormTipos::MotivoBloqueioExclusao()
{
    return ProdutosDoGrupo(BancoDados(), FCodigoOriginal) > 0 ? QString(TextosGrupo::EmUso) : QString();
}

void TFormTipos::ExcluirRegistro() { ExcluirGrupo(BancoDados(), FID); }
