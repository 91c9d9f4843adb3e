/*
 * Edits the professionals of table VENDEDOR in a list-and-editor window whose general flow belongs
 * to CadastroListaEditor; what stands here is the part particular to this table. The constructor
 * builds the fields and then starts the base, which works through the overridden methods.
 * LerRegistro and LimparCampos fill the same widgets for a stored and for a new record,
 * ValidarCadastro checks them, and GravarRegistro gathers them through PreencherParametros and
 * stores them. FCodigo holds the code of the record in the editor; FModoNovo decides whether that
 * value or the text of edCodigo counts.
 */
#include "registrations/formvendedor.h"

#include "core/banco/pesquisa.h"
#include "core/base/numeros.h"
#include "core/base/relogio.h"
#include "registrations/codigoscadastro.h"
#include "core/cadastro/editorescadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Money columns: empty shows an empty edit, a value "0,00".
QString TextoValor(const QVariant& v) { return v.isNull() ? QString() : Dinheiro::DeVariant(v).Formatar(u"0.00"); }

// Shows a code with at least six digits, so 42 reads 000042. The padding does no harm on the way
// back, because QString::toInt reads base 10 by default and 000042 gives 42 again.
QString TextoCodigo(int codigo) { return Dinheiro(codigo).Formatar(u"000000"); }

} // namespace

// Static because the constructor calls it to build the argument of the base class, before this
// object's own members exist. It must not depend on any widget or field.
CadastroListaEditor::Configuracao TFormVendedor::Configurar()
{
    Configuracao c = ConfiguracaoModoNovo();
    c.janela.nomeClasse = QStringLiteral("TFormVendedor");
    c.janela.legenda = QStringLiteral("Profissionais e vendedores");
    c.janela.titulo = QStringLiteral("Profissionais e vendedores");
    c.janela.subtitulo = QStringLiteral("Cadastre dados pessoais, agenda, remuneração e materiais sob responsabilidade");
    c.janela.textoFechar = QStringLiteral("×");
    c.janela.tamanho = QSize(1000, 600);
    c.janela.tamanhoMinimo = QSize(900, 560);
    // Equal to the starting size: the window can shrink to 900 x 560 but not grow past 1000 x 600.
    c.janela.tamanhoMaximo = QSize(1000, 600);
    c.janela.limiteAreaTrabalho = QSize(1000, 600);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar profissional");
    c.lista.dicaPesquisa = QStringLiteral("Nome ou código do profissional");
    c.lista.nomeGrade = QStringLiteral("gridVendedores");
    // The first text of each column is the field name in the query of MontarConsultaLista, so the
    // two must change together. ID and CIDADE are selected there without being shown as columns.
    c.lista.colunas = {
        {QStringLiteral("CODIGO"), QStringLiteral("CÓD."), 60, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("000000")},
        {QStringLiteral("NOME"), QStringLiteral("PROFISSIONAL"), 160},
        {QStringLiteral("FONE"), QStringLiteral("TELEFONE"), 100},
    };
    c.lista.largura = 340;
    c.lista.msgVazia = QStringLiteral("Nenhum profissional encontrado.");
    c.lista.msgComItens = QStringLiteral("%d profissionais exibidos. Duplo clique ou Enter para editar.");
    c.modo.textoNovo = QStringLiteral("Novo profissional");
    c.teclas = TeclaNovo | TeclaPesquisar | TeclaFechar | TeclaBotaoSalvar;
    c.recarga.vazioAoAtualizar = ListaVazia::ModoNovo;
    c.mensagens.salvo = QStringLiteral("Profissional salvo com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar o profissional.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir o profissional.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente o profissional selecionado?");
    c.mensagens.naoEncontrado = TextosVendedor::NaoEncontrado;
    c.geradores.permitidos = {QStringLiteral("VENDEDOR")};
    // The same reader that ValidarCadastro applies to the three amounts, so the base and the
    // checks here agree on what counts as a number.
    c.lerNumero = &LerValorVazioZero;
    return c;
}

// The order matters. The base constructor supplies grid and pnlEditor, MontarEditor creates
// edNome, and only then can the two field pointers be set; before that edNome is still null.
// Iniciar comes last, when the widgets exist and virtual calls reach the overrides of this class,
// which they would not do from inside the base constructor.
TFormVendedor::TFormVendedor(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridVendedores = grid;
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edNome;
    Iniciar();
}

void TFormVendedor::MontarEditor()
{
    // The fields sit in a scroll area so that they stay reachable when the window is at its
    // minimum height; the footer is added to the outer layout and does not scroll.
    scrollCampos = new QScrollArea(pnlEditor);
    scrollCampos->setObjectName(QStringLiteral("scrollCampos"));
    // Lets the inner widget follow the width of the view. Without it the widget would keep its own
    // size and the grid columns would not stretch.
    scrollCampos->setWidgetResizable(true);
    scrollCampos->setFrameShape(QFrame::NoFrame);
    auto* area = new QWidget(scrollCampos);
    area->setObjectName(QStringLiteral("pnlCampos"));
    auto* grade = new QGridLayout(area);

    edCodigo = NovaEdicaoCodigo(QStringLiteral("edCodigo"), 6, area);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 30, area, CaixaTexto::Maiusculas);
    edEndereco = NovaEdicaoCadastro(QStringLiteral("edEndereco"), 30, area, CaixaTexto::Maiusculas);
    edCidade = NovaEdicaoCadastro(QStringLiteral("edCidade"), 20, area, CaixaTexto::Maiusculas);
    edEstado = NovaEdicaoCadastro(QStringLiteral("edEstado"), 2, area, CaixaTexto::Maiusculas);
    edCEP = NovaEdicaoCadastro(QStringLiteral("edCEP"), 10, area);
    edCPF = NovaEdicaoCadastro(QStringLiteral("edCPF"), 20, area);
    edRG = NovaEdicaoCadastro(QStringLiteral("edRG"), 20, area);
    edTelefone = NovaEdicaoCadastro(QStringLiteral("edTelefone"), 14, area);

    // The check box and the date share one container because a grid cell takes a single widget.
    auto* admissao = new QWidget(area);
    admissao->setObjectName(QStringLiteral("pnlAdmissao"));
    auto* linhaAdmissao = new QHBoxLayout(admissao);
    linhaAdmissao->setContentsMargins(0, 0, 0, 0);
    chkAdmissao = new QCheckBox(admissao);
    chkAdmissao->setObjectName(QStringLiteral("chkAdmissao"));
    dtAdmissao = new QDateEdit(admissao);
    dtAdmissao->setObjectName(QStringLiteral("dtAdmissao"));
    dtAdmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtAdmissao->setCalendarPopup(true);
    // Matches the box, which starts unticked. The toggled signal comes only when the state
    // changes, so without this line the date would be open for editing until the first tick.
    dtAdmissao->setEnabled(false);
    linhaAdmissao->addWidget(chkAdmissao);
    linhaAdmissao->addWidget(dtAdmissao, 1);
    // setChecked also emits toggled, so LerRegistro and LimparCampos open or close the date just
    // by setting the box.
    connect(chkAdmissao, &QCheckBox::toggled, dtAdmissao, &QWidget::setEnabled);

    edSalario = NovaEdicaoNumeroCadastro(QStringLiteral("edSalario"), 18, QStringLiteral("0,00"), area);
    edValorPadrao = NovaEdicaoNumeroCadastro(QStringLiteral("edValorPadrao"), 18, QStringLiteral("0,00"), area);
    edAluguel = NovaEdicaoNumeroCadastro(QStringLiteral("edAluguel"), 18, QStringLiteral("0,00"), area);
    cbAgenda = new QComboBox(area);
    cbAgenda->setObjectName(QStringLiteral("cbAgenda"));
    // The order is part of the stored data: the index goes into TIPOAGENDA as it is, 0 for every
    // hour and 1 for every 30 minutes. Inserting or reordering entries would change the meaning of
    // saved rows.
    cbAgenda->addItems({QStringLiteral("A cada hora"), QStringLiteral("A cada 30 minutos")});
    cbAgenda->setCurrentIndex(0);
    memMateriais = new QPlainTextEdit(area);
    memMateriais->setObjectName(QStringLiteral("memMateriais"));

    // The grid has four columns, and the optional last argument is how many of them a field
    // covers. Each of the rows 0 to 3 and row 5 adds up to four, for example 2 + 1 + 1 in the
    // address row.
    CampoCadastro(grade, 0, 0, QStringLiteral("Código"), edCodigo);
    CampoCadastro(grade, 0, 1, QStringLiteral("Nome do profissional *"), edNome, 3);
    CampoCadastro(grade, 1, 0, QStringLiteral("Endereço"), edEndereco, 2);
    CampoCadastro(grade, 1, 2, QStringLiteral("Cidade"), edCidade);
    CampoCadastro(grade, 1, 3, QStringLiteral("UF"), edEstado);
    CampoCadastro(grade, 2, 0, QStringLiteral("CEP"), edCEP);
    CampoCadastro(grade, 2, 1, QStringLiteral("CPF"), edCPF);
    CampoCadastro(grade, 2, 2, QStringLiteral("RG"), edRG);
    CampoCadastro(grade, 2, 3, QStringLiteral("Telefone"), edTelefone);
    CampoCadastro(grade, 3, 0, QStringLiteral("Data de admissão"), admissao);
    CampoCadastro(grade, 3, 1, QStringLiteral("Salário"), edSalario);
    CampoCadastro(grade, 3, 2, QStringLiteral("Valor padrão"), edValorPadrao);
    CampoCadastro(grade, 3, 3, QStringLiteral("Total de materiais"), edAluguel);
    CampoCadastro(grade, 4, 0, QStringLiteral("Intervalo da agenda"), cbAgenda, 2);
    CampoCadastro(grade, 5, 0, QStringLiteral("Materiais sob responsabilidade do profissional"), memMateriais, 4);
    // Gives spare height to the materials text, the one field that gains from it; the single-line
    // rows keep theirs.
    grade->setRowStretch(5, 1);
    scrollCampos->setWidget(area);
    LayoutEditor()->addWidget(scrollCampos, 1);

    pnlRodapeEditor = new QFrame(pnlEditor);
    pnlRodapeEditor->setObjectName(QStringLiteral("pnlRodapeEditor"));
    auto* rodape = new QHBoxLayout(pnlRodapeEditor);
    rodape->setContentsMargins(8, 4, 8, 4);
    rodape->addWidget(NovoRotuloCadastro(
        QStringLiteral("Código protegido após salvar para preservar os movimentos históricos vinculados."),
        QStringLiteral("lblRodapeEditor"), pnlRodapeEditor, true));
    LayoutEditor()->addWidget(pnlRodapeEditor);

    AdicionarPainelFundo(pnlRodapeEditor);
    AdicionarPainelFundo(scrollCampos);
    AdicionarPainelFundo(area);
    RegistrarEditoresEm(area);
}

// ----- list -----

void TFormVendedor::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    // The condition 1 = 1 lets the filter add its own conditions with AND whether or not there is
    // search text. FIRST 300 is applied after the ordering, so a professional beyond the 300th
    // name is reached by searching, not by scrolling.
    sql = QStringLiteral("SELECT FIRST 300 ID, CODIGO, NOME, FONE, CIDADE FROM VENDEDOR WHERE 1 = 1 ");
    // CODIGO is numeric, so its condition gets a reader that turns the typed text into an integer,
    // while NOME is searched as text. Values travel in parametros, not inside the SQL.
    FiltroPesquisa(edPesquisa->text())
        .Contem(QStringLiteral("NOME"))
        .Codigo(QStringLiteral("CODIGO"), LerInteiroSimples)
        .Acrescentar(sql, parametros);
    // CODIGO settles the order between equal names, which would otherwise be free to change from
    // one load to the next.
    sql += QStringLiteral("ORDER BY NOME, CODIGO");
}

// ----- editor -----

void TFormVendedor::LerRegistro(int id)
{
    // The query comes back already placed on its row, so there is no next() here. Two columns have
    // names that differ from their fields: CNPJ feeds edCPF and ESTADUAL feeds edRG.
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CNPJ, ESTADUAL, CEP, VALOR, "
                                                  "FONE, ALUGUEL, MATERIAIS, ADMISSAO, SALARIO, TIPOAGENDA FROM VENDEDOR "
                                                  "WHERE ID = :ID"), id);
    const QSqlRecord r = q.record();
    // Finds values by column name, so the order of the SELECT list is free; a column must still be
    // in that list to be read.
    auto v = [&](const char* campo) { return q.value(r.indexOf(QLatin1String(campo))); };

    // For a stored record this number, and not the edit's text, is what ValidarCadastro and
    // PreencherParametros use afterwards.
    FCodigo = v("CODIGO").toInt();
    edCodigo->setText(TextoCodigo(FCodigo));
    edNome->setText(TextoAparado(v("NOME")));
    edEndereco->setText(TextoAparado(v("ENDERECO")));
    edCidade->setText(TextoAparado(v("CIDADE")));
    edEstado->setText(TextoAparado(v("ESTADO")));
    edCEP->setText(TextoAparado(v("CEP")));
    edCPF->setText(TextoAparado(v("CNPJ")));
    edRG->setText(TextoAparado(v("ESTADUAL")));
    edTelefone->setText(TextoAparado(v("FONE")));
    const QVariant admissao = v("ADMISSAO");
    if (admissao.isNull() || !admissao.toDate().isValid()) {
        // QDateEdit has no empty state, so a missing date is shown as today with the box unticked.
        // Today's date is not saved by that, since PreencherParametros looks at the box first.
        dtAdmissao->setDate(Relogio::Hoje());
        chkAdmissao->setChecked(false);
    } else {
        dtAdmissao->setDate(admissao.toDate());
        chkAdmissao->setChecked(true);
    }
    edSalario->setText(TextoValor(v("SALARIO")));
    edValorPadrao->setText(TextoValor(v("VALOR")));
    edAluguel->setText(TextoValor(v("ALUGUEL")));
    const QVariant agenda = v("TIPOAGENDA");
    // Only a stored 1 selects the half-hour entry; null, 0 or any other number falls back to the
    // first one.
    cbAgenda->setCurrentIndex(!agenda.isNull() && agenda.toInt() == 1 ? 1 : 0);
    memMateriais->setPlainText(v("MATERIAIS").isNull() ? QString() : v("MATERIAIS").toString());
    q.finish();
}

void TFormVendedor::LimparCampos()
{
    // The code offered is a suggestion. While the record is new the user may overtype it, and
    // validation and saving read the edit, not FCodigo.
    FCodigo = ProximoCodigoVendedor(BancoDados());
    edCodigo->setText(TextoCodigo(FCodigo));
    for (QLineEdit* e : {edNome, edEndereco, edCidade, edEstado, edCEP, edCPF, edRG, edTelefone, edSalario, edValorPadrao,
                         edAluguel})
        e->clear();
    // Makes today the starting point if the user ticks the box, instead of the date of the record
    // shown before.
    dtAdmissao->setDate(Relogio::Hoje());
    chkAdmissao->setChecked(false);
    cbAgenda->setCurrentIndex(0);
    memMateriais->clear();
}

// Chooses among three texts: the fixed one for a new record, the editing prefix with the name, or,
// when the name is blank, the code, as in "Profissional 000042".
QString TFormVendedor::TextoModo() const
{
    if (FModoNovo)
        return Config().modo.textoNovo;
    const QString nome = edNome->text().trimmed();
    if (!nome.isEmpty())
        return Config().modo.prefixoEditando + nome;
    return QStringLiteral("Profissional ") + edCodigo->text();
}

// The base sets the general state first, so the rule for the code has the last word: it can be
// typed while the record is new and is read-only afterwards.
void TFormVendedor::AtualizarEstadoEditor()
{
    CadastroListaEditor::AtualizarEstadoEditor();
    edCodigo->setReadOnly(!FModoNovo);
}

// Stops at the first failing field, warns with that field as the target and returns false.
// PreencherParametros relies on these checks and converts without repeating them.
bool TFormVendedor::ValidarCadastro()
{
    bool inteiro = false;
    // The conversion fails for empty text, for letters as in 12a and for numbers too large for an
    // int; the test for 0 or less refuses the rest.
    const int codigo = edCodigo->text().trimmed().toInt(&inteiro);
    if (!inteiro || codigo <= 0) {
        Avisar(TextosVendedor::CodigoInvalido, edCodigo);
        return false;
    }
    // A stored professional keeps its code: only a new one can collide.
    if (CodigoVendedorEmUso(BancoDados(), FModoNovo ? codigo : FCodigo, FModoNovo ? 0 : FID)) {
        // The lookup receives 0 as the key of a new record and FID for a stored one, whose own row
        // must not count as a collision.
        Avisar(TextosVendedor::CodigoEmUso, edCodigo);
        return false;
    }
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe o nome do profissional."), edNome);
        return false;
    }
    // A scratch variable: the checks need only the success of the reading, and the amounts are
    // read again when the record is gathered.
    Dinheiro valor;
    if (!LerValorVazioZero(edSalario->text(), valor)) {
        Avisar(QStringLiteral("Informe um salário válido."), edSalario);
        return false;
    }
    if (!LerValorVazioZero(edValorPadrao->text(), valor)) {
        Avisar(QStringLiteral("Informe um valor padrão válido."), edValorPadrao);
        return false;
    }
    if (!LerValorVazioZero(edAluguel->text(), valor)) {
        Avisar(QStringLiteral("Informe um total de materiais válido."), edAluguel);
        return false;
    }
    return true;
}

// Copies the widgets into the structure that GravarVendedor takes. Texts go as typed, without
// trimming, and the code comes from the edit only for a new record.
DadosVendedor TFormVendedor::PreencherParametros() const
{
    DadosVendedor d;
    d.codigo = FModoNovo ? edCodigo->text().trimmed().toInt() : FCodigo;
    d.nome = edNome->text();
    d.endereco = edEndereco->text();
    d.cidade = edCidade->text();
    d.estado = edEstado->text();
    d.cpf = edCPF->text();
    d.rg = edRG->text();
    d.cep = edCEP->text();
    d.fone = edTelefone->text();
    // A null QDate stands for no admission date.
    d.admissao = chkAdmissao->isChecked() ? dtAdmissao->date() : QDate();
    d.salario = ValorDoCampo(edSalario);
    d.valor = ValorDoCampo(edValorPadrao);
    d.aluguel = ValorDoCampo(edAluguel);
    d.materiais = memMateriais->toPlainText();
    // currentIndex is -1 when a combo box has nothing selected; that case is stored as 0.
    d.tipoAgenda = cbAgenda->currentIndex() < 0 ? 0 : cbAgenda->currentIndex();
    return d;
}

// Key 0 asks for a new row, FID for an update, and the key of the stored row is returned. FCodigo
// changes only after the save has returned, so an exception leaves the previous value in place.
int TFormVendedor::GravarRegistro()
{
    const DadosVendedor dados = PreencherParametros();
    const int chave = GravarVendedor(BancoDados(), FModoNovo ? 0 : FID, dados);
    FCodigo = dados.codigo;
    return chave;
}

// Works from the key of the open record, as the deletion below does, so unsaved text in the editor
// has no influence on either.
QString TFormVendedor::MotivoBloqueioExclusao() { return MotivoBloqueioExclusaoVendedor(BancoDados(), FID); }

void TFormVendedor::ExcluirRegistro() { ExcluirVendedor(BancoDados(), FID); }
