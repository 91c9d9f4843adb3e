/*
 * Lists and edits forms of payment, each with a code from 1 to 99, a name and one of the behaviour
 * letters S, N and C. The constructor hands a configuration to the base class, builds the fields
 * and calls Iniciar last. FCodigo, set on loading, on clearing and after a save, holds the code
 * apart from the text box; the delete button and the saving of an existing form depend on it. The
 * code can be typed only for a new form.
 */
#include "registrations/formfpaga.h"

#include "core/banco/pesquisa.h"
#include "registrations/codigoscadastro.h"
#include "core/cadastro/editorescadastro.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Pads to at least two digits: 7 gives 07 and 12 stays 12. The width is a minimum, so 100 would
// come out with three digits.
QString DoisDigitos(int codigo) { return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')); }

} // namespace

CadastroListaEditor::Configuracao TFormFPaga::Configurar()
{
    Configuracao c = ConfiguracaoModoNovo();
    c.janela.nomeClasse = QStringLiteral("TFormFPaga");
    c.janela.legenda = QStringLiteral("Formas de pagamento");
    c.janela.titulo = QStringLiteral("Formas de pagamento");
    c.janela.subtitulo = QStringLiteral("Configure dinheiro, cartões e contas usadas nos atendimentos e vendas");
    c.janela.tamanho = QSize(885, 540);
    c.lista.rotuloPesquisa = QStringLiteral("Pesquisar forma de pagamento");
    c.lista.dicaPesquisa = QStringLiteral("Descrição ou código");
    c.lista.nomeGrade = QStringLiteral("gridFormas");
    c.lista.colunas = {
        {QStringLiteral("CD"), QStringLiteral("CÓD."), 50, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("00")},
        {QStringLiteral("NOME"), QStringLiteral("FORMA DE PAGAMENTO"), 190},
        {QStringLiteral("BX"), QStringLiteral("TIPO"), 50, Qt::AlignCenter},
    };
    c.lista.percentual = 50;
    c.lista.larguraMinima = 340;
    c.lista.larguraMaxima = 460;
    c.lista.msgVazia = QStringLiteral("Nenhuma forma de pagamento encontrada.");
    c.lista.msgComItens = QStringLiteral("Duplo clique ou Enter para abrir a forma selecionada.");
    c.acoes.modoNoCabecalho = true;
    c.modo.textoNovo = QStringLiteral("Nova forma");
    // Ctrl+S saves also while "Salvar" is disabled.
    c.teclas = TeclaSalvar | TeclaNovo | TeclaPesquisar | TeclaFechar;
    c.mensagens.salvo = QStringLiteral("Forma de pagamento salva com sucesso.");
    c.mensagens.falhaSalvar = QStringLiteral("Não foi possível salvar a forma de pagamento.");
    c.mensagens.falhaExcluir = QStringLiteral("Não foi possível excluir a forma de pagamento.");
    c.mensagens.perguntaExcluir = QStringLiteral("Deseja excluir definitivamente esta forma de pagamento?");
    c.mensagens.naoEncontrado = TextosFormaPagamento::NaoEncontrada;
    c.geradores.permitidos = {QStringLiteral("FORMAPAGA")};
    // RDB$DATABASE is Firebird's system table with exactly one row, so a SELECT on it that reads a
    // generator returns a single value.
    c.geradores.origem = QStringLiteral("RDB$DATABASE");
    return c;
}

TFormFPaga::TFormFPaga(QWidget* parent) : CadastroListaEditor(Configurar(), parent)
{
    gridFormas = grid;
    pnlLista->setMinimumWidth(320);
    MontarEditor();
    FCampoNome = edNome;
    FCampoNovo = edNome;
    Iniciar();
}

void TFormFPaga::MontarEditor()
{
    pnlCampos = new QFrame(pnlEditor);
    pnlCampos->setObjectName(QStringLiteral("pnlCampos"));
    auto* grade = new QGridLayout(pnlCampos);
    edCodigo = NovaEdicaoCodigo(QStringLiteral("edCodigo"), 2, pnlCampos);
    edNome = NovaEdicaoCadastro(QStringLiteral("edNome"), 20, pnlCampos, CaixaTexto::Maiusculas);
    cbComportamento = new QComboBox(pnlCampos);
    cbComportamento->setObjectName(QStringLiteral("cbComportamento"));
    // The order matters: S is 0, N is 1 and C is 2, and the helpers for letter, name and index are
    // used with that position, not with the text. A new order here needs the same change there.
    cbComportamento->addItems({QStringLiteral("S - Baixa automática"), QStringLiteral("N - Mantém em aberto"),
                               QStringLiteral("C - Cartão com taxas")});
    CampoCadastro(grade, 0, 0, QStringLiteral("Código"), edCodigo);
    CampoCadastro(grade, 0, 1, QStringLiteral("Forma de pagamento *"), edNome, 2);
    CampoCadastro(grade, 1, 0, QStringLiteral("Comportamento da baixa *"), cbComportamento, 3);
    grade->addWidget(NovoRotuloCadastro(QStringLiteral("S baixa automaticamente; N mantém o valor em aberto; "
                                                       "C identifica cartões sujeitos a taxas."),
                                        QStringLiteral("lblAjudaComportamento"), pnlCampos, true),
                     2, 0, 1, 3);

    pnlComportamento = new QFrame(pnlCampos);
    pnlComportamento->setObjectName(QStringLiteral("pnlComportamento"));
    pnlComportamento->setFrameShape(QFrame::StyledPanel);
    auto* resumo = new QVBoxLayout(pnlComportamento);
    resumo->addWidget(NovoRotuloCadastro(QStringLiteral("COMPORTAMENTO"), QString(), pnlComportamento));
    lblComportamento = NovoRotuloCadastro(QString(), QStringLiteral("lblComportamento"), pnlComportamento);
    QFont f = lblComportamento->font();
    f.setBold(true);
    lblComportamento->setFont(f);
    resumo->addWidget(lblComportamento);
    grade->addWidget(pnlComportamento, 3, 0, 1, 3);
    grade->addWidget(NovoRotuloCadastro(QStringLiteral("A forma 01 - Dinheiro é reservada pelo sistema. O código de formas "
                                                       "existentes permanece protegido."),
                                        QStringLiteral("lblRodapeEditor"), pnlCampos, true),
                     5, 0, 1, 3);
    // The empty row 4 takes the spare height and pushes the notice in row 5 to the bottom.
    grade->setRowStretch(4, 1);
    LayoutEditor()->addWidget(pnlCampos, 1);

    RegistrarEditoresEm(pnlCampos);
    connect(cbComportamento, &QComboBox::currentIndexChanged, this, [this] { AtualizarResumoComportamento(); });
    // Adding the items already selected index 0, before the signal was connected, so the first
    // summary has to be set by this call.
    AtualizarResumoComportamento();
}

// Runs on changes made by code as well as by the user, so loading or clearing a record refreshes
// the summary too. When the index stays the same no signal comes, and the text already fits.
void TFormFPaga::AtualizarResumoComportamento()
{
    lblComportamento->setText(NomeComportamento(cbComportamento->currentIndex()));
}

// ----- list -----

void TFormFPaga::MontarConsultaLista(QString& sql, QVariantMap& parametros) const
{
    sql = QStringLiteral("SELECT FIRST 300 F.ID, F.CD, F.NOME, F.BX FROM FORMAPAGA F WHERE 1 = 1 ");
    FiltroPesquisa(edPesquisa->text())
        .Contem(QStringLiteral("F.NOME"))
        .Codigo(QStringLiteral("F.CD"), LerInteiroSimples)
        .Acrescentar(sql, parametros);
    sql += QStringLiteral("ORDER BY F.NOME, F.CD");
}

// ----- editor -----

void TFormFPaga::LerRegistro(int id)
{
    QSqlQuery q = LerLinhaCadastro(QStringLiteral("SELECT F.ID, F.CD, F.NOME, F.BX, F.VALOR, F.VALOR1, F.VALOR2 FROM FORMAPAGA F "
                                                  "WHERE F.ID = :ID"), id);
    const QSqlRecord r = q.record();
    // Keeps the stored code for the save and the delete rules. A null CD becomes 0 and shows as
    // 00.
    FCodigo = q.value(r.indexOf(QLatin1String("CD"))).toInt();
    edCodigo->setText(DoisDigitos(FCodigo));
    edNome->setText(TextoAparado(q.value(r.indexOf(QLatin1String("NOME")))));
    cbComportamento->setCurrentIndex(IndiceComportamento(TextoAparado(q.value(r.indexOf(QLatin1String("BX"))))));
    q.finish();
}

void TFormFPaga::LimparCampos()
{
    // Just a suggestion at this point: in new mode the save reads the text box, not FCodigo.
    FCodigo = ProximoCodigoFormaPagamento(BancoDados());
    // Past the last code nothing is suggested (the save asks for one).
    edCodigo->setText(FCodigo <= 99 ? DoisDigitos(FCodigo) : QString());
    edNome->clear();
    cbComportamento->setCurrentIndex(0);
}

void TFormFPaga::AtualizarEstadoEditor()
{
    // The base goes first so that its own states cannot overwrite the two set below.
    CadastroListaEditor::AtualizarEstadoEditor();
    // Needs a saved record and a code other than 1, the one reserved for Dinheiro. FCodigo must
    // therefore be up to date before this runs.
    btnExcluir->setEnabled(FID > 0 && !FModoNovo && FCodigo != 1);
    edCodigo->setReadOnly(!FModoNovo);
}

// Both refusals come before LimparEditor, so a cancelled discard or an exhausted code range leaves
// the current record on screen. A next code of 100 no longer fits the two digits.
void TFormFPaga::NovoRegistro()
{
    if (!ConfirmarDescarte())
        return;
    if (ProximoCodigoFormaPagamento(BancoDados()) >= 100) {
        Avisar(TextosFormaPagamento::Limite);
        return;
    }
    LimparEditor();
    FocarCampo(edNome);
}

bool TFormFPaga::ValidarCadastro()
{
    bool inteiro = false;
    const int codigo = edCodigo->text().trimmed().toInt(&inteiro);
    // toInt reports failure for blank text or text such as "1a", which inteiro tells apart from a
    // typed 0. 1 and 99 pass; 0 and 100 are refused.
    if (!inteiro || codigo < 1 || codigo > 99) {
        Avisar(TextosFormaPagamento::CodigoInvalido, edCodigo);
        return false;
    }
    // A new form has no key yet, so 0 is passed; an existing one passes FID so that its own code
    // can be told from a duplicate.
    if (CodigoFormaPagamentoEmUso(BancoDados(), codigo, FModoNovo ? 0 : FID)) {
        Avisar(TextosFormaPagamento::CodigoEmUso, edCodigo);
        return false;
    }
    if (edNome->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Informe a descrição da forma de pagamento."), edNome);
        return false;
    }
    if (cbComportamento->currentIndex() < 0) {
        Avisar(QStringLiteral("Selecione o comportamento da forma de pagamento."), cbComportamento);
        return false;
    }
    return true;
}

// An existing form is saved with FCodigo and not with the text box, which keeps its code fixed.
// For a new one the text is converted without a check, relying on ValidarCadastro: blank text
// would give 0 here.
int TFormFPaga::GravarRegistro()
{
    const int codigo = FModoNovo ? edCodigo->text().trimmed().toInt() : FCodigo;
    const int chave = GravarFormaPagamento(BancoDados(), FModoNovo ? 0 : FID, codigo, edNome->text(),
                                           LetraComportamento(cbComportamento->currentIndex()));
    // Set only after the save has returned, so an exception leaves the previous code in place.
    FCodigo = codigo;
    return chave;
}

// FCodigo goes along with FID here and in ExcluirRegistro, so both work with the code as loaded or
// last saved, not with the content of the text box.
QString TFormFPaga::MotivoBloqueioExclusao() { return MotivoBloqueioExclusaoFormaPagamento(BancoDados(), FID, FCodigo); }

void TFormFPaga::ExcluirRegistro() { ExcluirFormaPagamento(BancoDados(), FID, FCodigo); }
