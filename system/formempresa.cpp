/*
 * Loads the company row into a dialog, tracks whether it was edited and writes it back. The
 * constructor builds the controls and calls Carregar, which fills them through DadosEmpresa::Ler.
 * From then on a text change reaches EditorChange, which raises FAlterado, and AtualizarEstado
 * turns that flag into the save button's state and the status text. Salvar validates, stores
 * through DadosEmpresa::Gravar and then refreshes the company session values. Reloading and
 * closing first pass ConfirmarSaida. FCarregando has to be true while the code itself sets editor
 * text, or that text would count as an edit.
 */
#include "system/formempresa.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/cadastro/editorescadastro.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/banco/escrita.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace DadosEmpresa {

// Columns are read by position, so the SELECT list and the value numbers must change together. On
// an empty table d stays as the caller passed it.
bool Ler(Dados& d)
{
    QSqlQuery q = ExecutarNomeado(
        Conexao(), QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX FROM EMPRESA"));
    if (!ProximaLinha(q))
        return false;
    d.empresa = q.value(0).toString();
    d.endereco = q.value(1).toString();
    d.cidade = q.value(2).toString();
    d.estado = q.value(3).toString();
    d.cnpj = q.value(4).toString();
    d.iestadual = q.value(5).toString();
    // The telephone lives in the FAX column, and Gravar writes it to the same place.
    d.fone = q.value(6).toString();
    q.finish();
    return true;
}

// The UPDATE has no WHERE and so relies on EMPRESA holding at most one row.
void Gravar(const Dados& d)
{
    // One map serves both statements, because they use the same seven parameter names. A state
    // typed as " sp " is stored as "SP".
    const QVariantMap p{{QStringLiteral("EMPRESA"), d.empresa.trimmed()},
                        {QStringLiteral("ENDERECO"), d.endereco.trimmed()},
                        {QStringLiteral("CIDADE"), d.cidade.trimmed()},
                        {QStringLiteral("ESTADO"), d.estado.trimmed().toUpper()},
                        {QStringLiteral("CNPJ"), d.cnpj.trimmed()},
                        {QStringLiteral("IESTADUAL"), d.iestadual.trimmed()},
                        {QStringLiteral("FAX"), d.fone.trimmed()}};
    Escrever(Conexao(), PoliticaJuntar(), [&](ComandosEscrita& c) {
        // The test runs inside the same write as the statement it selects. The query returns the
        // constant 1, so an invalid value can only mean that there is no row.
        const bool existe = c.Valor(QStringLiteral("SELECT FIRST 1 1 FROM EMPRESA")).isValid();
        if (existe)
            c.Rodar(QStringLiteral("UPDATE EMPRESA SET EMPRESA = :EMPRESA, ENDERECO = :ENDERECO, CIDADE = :CIDADE, "
                                   "ESTADO = :ESTADO, CNPJ = :CNPJ, IESTADUAL = :IESTADUAL, FAX = :FAX"),
                    p);
        else
            c.Rodar(QStringLiteral("INSERT INTO EMPRESA (EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, IESTADUAL, FAX) "
                                   "VALUES (:EMPRESA, :ENDERECO, :CIDADE, :ESTADO, :CNPJ, :IESTADUAL, :FAX)"),
                    p);
    });
}

} // namespace DadosEmpresa

TFormEmpresa::TFormEmpresa(QWidget* parent) : QDialog(parent)
{
    // Comes before any control is built, because the constructor ends by reading the database.
    ExigirConexao(QStringLiteral("A conexão principal do sistema não está disponível."));
    setObjectName(QStringLiteral("TFormEmpresa"));
    setWindowTitle(QStringLiteral("Dados da empresa"));
    setWindowFlag(Qt::FramelessWindowHint);
    setMaximumWidth(1000);
    resize(760, 520);

    // This call sets the header panel and its two labels, and CorpoTela below sets pnlBody. The
    // cards need pnlBody as their parent, so they can only be created after both.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(18, 10, 10, 10), QStringLiteral("Dados da empresa"),
        QStringLiteral("Mantenha os dados usados em vendas, documentos e relatórios"), pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);
    QVBoxLayout* corpo = CorpoTela(cabecalho, pnlBody);

    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    auto* card = new QVBoxLayout(pnlCard);
    card->addWidget(NovoRotulo(pnlCard, QStringLiteral("Informações cadastrais"), QString(), {.negrito = true, .aumento = 2}));
    auto* grade = new QGridLayout;
    edEmpresa = NovaEdicao(pnlCard, QStringLiteral("edEmpresa"), 40);
    edEmpresa->setToolTip(QStringLiteral("Nome que será exibido nos documentos"));
    edEmpresa->setPlaceholderText(QStringLiteral("Nome que será exibido nos documentos"));
    edEndereco = NovaEdicao(pnlCard, QStringLiteral("edEndereco"), 40);
    edCidade = NovaEdicao(pnlCard, QStringLiteral("edCidade"), 20);
    edEstado = NovaEdicao(pnlCard, QStringLiteral("edEstado"), 2);
    edTelefone = NovaEdicao(pnlCard, QStringLiteral("edTelefone"), 20);
    edTelefone->setPlaceholderText(QStringLiteral("(00) 00000-0000"));
    edCNPJ = NovaEdicao(pnlCard, QStringLiteral("edCNPJ"), 20);
    edCNPJ->setPlaceholderText(QStringLiteral("00.000.000/0000-00"));
    edIEstadual = NovaEdicao(pnlCard, QStringLiteral("edIEstadual"), 20);
    for (QLineEdit* e : {edEmpresa, edEndereco, edCidade, edEstado})
        ForcarMinusculas(e);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Nome da empresa *"), edEmpresa), 0, 0, 1, 3);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Endereço"), edEndereco), 1, 0, 1, 3);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Cidade"), edCidade), 2, 0, 1, 2);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("UF"), edEstado), 2, 2);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Telefone"), edTelefone), 3, 0);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("CNPJ"), edCNPJ), 3, 1);
    grade->addWidget(CampoComLegenda(pnlCard, QStringLiteral("Inscrição estadual"), edIEstadual), 3, 2);
    card->addLayout(grade);
    card->addStretch();
    corpo->addWidget(pnlCard, 1);

    pnlAcoes = NovoPainel(pnlBody, QStringLiteral("pnlAcoes"));
    auto* acoes = new QHBoxLayout(pnlAcoes);
    lblModo = NovoRotulo(pnlAcoes, QString(), QStringLiteral("lblModo"), {.negrito = true});
    lblAtalhos = NovoRotulo(pnlAcoes, QStringLiteral("Ctrl+S para salvar  |  Esc para sair"), QStringLiteral("lblAtalhos"));
    btnSalvar = NovoBotao(pnlAcoes, QStringLiteral("Salvar alterações"), QStringLiteral("btnSalvar"), true);
    btnRecarregar = NovoBotao(pnlAcoes, QStringLiteral("Recarregar"), QStringLiteral("btnRecarregar"), true);
    acoes->addWidget(lblModo);
    acoes->addWidget(lblAtalhos, 1);
    acoes->addWidget(btnSalvar);
    acoes->addWidget(btnRecarregar);
    corpo->addWidget(pnlAcoes);
    lblRodape = NovoRotulo(pnlBody, QStringLiteral("Os dados desta tela são utilizados em impressões e identificação da "
                                                   "empresa. Campos marcados com * são obrigatórios."),
                           QStringLiteral("lblRodape"));
    lblRodape->setWordWrap(true);
    TextoBranco(lblRodape);
    corpo->addWidget(lblRodape);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSalvar, &QPushButton::clicked, this, &TFormEmpresa::btnSalvarClick);
    connect(btnRecarregar, &QPushButton::clicked, this, &TFormEmpresa::btnRecarregarClick);
    // A new field has to be added here as well as in Carregar, Salvar and the SQL. Left out of
    // this list, an edit to that field alone would not enable the save button or raise the
    // question on leaving.
    for (QLineEdit* e : {edEmpresa, edEndereco, edCidade, edEstado, edTelefone, edCNPJ, edIEstadual})
        connect(e, &QLineEdit::textChanged, this, &TFormEmpresa::EditorChange);
    PreverTeclas(this);
    Carregar();
}

// Overwrites the editors without asking. A caller that may hold unsaved text goes through
// ConfirmarSaida first, as btnRecarregarClick does.
void TFormEmpresa::Carregar()
{
    // Lowers FCarregando on every way out. If Ler threw and the flag stayed up, EditorChange would
    // ignore all later typing.
    struct Guarda {
        bool& f;
        ~Guarda() { f = false; }
    } guarda{FCarregando};
    FCarregando = true;
    DadosEmpresa::Dados d;
    DadosEmpresa::Ler(d); // without a row every editor is cleared
    edEmpresa->setText(d.empresa);
    edEndereco->setText(d.endereco);
    edCidade->setText(d.cidade);
    edEstado->setText(d.estado);
    edTelefone->setText(d.fone);
    edCNPJ->setText(d.cnpj);
    edIEstadual->setText(d.iestadual);
    // Cleared after the last setText. When Ler throws, this line is not reached and the texts are
    // untouched, so unsaved edits still count as unsaved.
    FAlterado = false;
    AtualizarEstado();
}

// Unsaved edits come first. Otherwise a filled name is taken as the sign of an existing row, so an
// empty table and a row with a blank name both show "Novo cadastro".
void TFormEmpresa::AtualizarEstado()
{
    btnSalvar->setEnabled(FAlterado);
    if (FAlterado)
        lblModo->setText(QStringLiteral("Alterações não salvas"));
    else if (!edEmpresa->text().trimmed().isEmpty())
        lblModo->setText(QStringLiteral("Cadastro atualizado"));
    else
        lblModo->setText(QStringLiteral("Novo cadastro"));
}

// Texts are not compared with the loaded ones: typing a letter and erasing it leaves FAlterado
// true until a save or a reload.
void TFormEmpresa::EditorChange()
{
    if (FCarregando)
        return;
    FAlterado = true;
    AtualizarEstado();
}

void TFormEmpresa::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Skipping it keeps the size and the focus the user had.
    if (evento->spontaneous())
        return;
    AjustarAreaTrabalho(this, QSize(1000, 600));
    AplicarTemaTela(pnlHeader, pnlBody, TemaCorBorda, {pnlCard, pnlAcoes});
    ArredondarForm(this, 20, true, 1, CorPreta);
    edEmpresa->setFocus();
}

bool TFormEmpresa::Salvar()
{
    if (edEmpresa->text().trimmed().isEmpty()) {
        Dialogos::Aviso(QStringLiteral("Informe o nome da empresa."));
        edEmpresa->setFocus();
        return false;
    }
    const QString uf = edEstado->text().trimmed();
    // An empty UF is accepted. The length is taken after trimming, so " sp " passes and "s" is
    // refused.
    if (!uf.isEmpty() && uf.size() != 2) {
        Dialogos::Aviso(QStringLiteral("Informe a UF com duas letras."));
        edEstado->setFocus();
        edEstado->selectAll();
        return false;
    }
    // The values go in by position and must follow the member order of Dados, where fone is last.
    // All members are QString, so two swapped values would still compile.
    DadosEmpresa::Dados d{edEmpresa->text(), edEndereco->text(), edCidade->text(), edEstado->text(),
                          edCNPJ->text(),    edIEstadual->text(), edTelefone->text()};
    try {
        DadosEmpresa::Gravar(d);
    } catch (const std::exception& e) {
        // The screen stays open with what was typed.
        Dialogos::Erro(MensagemDe(e));
        return false;
    }
    {
        // Shows the UF as it was stored. The flag keeps this setText from passing through
        // EditorChange as a user's edit.
        FCarregando = true;
        edEstado->setText(uf.toUpper());
        FCarregando = false;
    }
    // Reached only after the row was stored. The values are trimmed as Gravar trims them, so the
    // session and the table hold the same text.
    EmpresaNome = d.empresa.trimmed();
    EmpresaCNPJ = d.cnpj.trimmed();
    EmpresaIE = d.iestadual.trimmed();
    EmpresaFone = d.fone.trimmed();
    FAlterado = false;
    AtualizarEstado();
    return true;
}

// Salvar has already shown its own message on a refusal or an error, so only success is announced
// here. A save made through ConfirmarSaida ends without this message.
void TFormEmpresa::btnSalvarClick()
{
    if (Salvar())
        Dialogos::Informacao(QStringLiteral("Dados da empresa salvos com sucesso."));
}

// Yes is only as good as the save: a missing name or a database error gives false and the caller
// stops. No gives true and leaves FAlterado raised, and Cancel gives false.
bool TFormEmpresa::ConfirmarSaida()
{
    if (!FAlterado)
        return true;
    const auto r = Dialogos::Caixa(Dialogos::Icone::Pergunta, QStringLiteral("Confirmação"),
                                   QStringLiteral("Existem alterações não salvas. Deseja salvá-las antes de sair?"),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (r == QMessageBox::Yes)
        return Salvar();
    return r == QMessageBox::No;
}

void TFormEmpresa::btnRecarregarClick()
{
    if (ConfirmarSaida())
        ProtegerAcao([this] { Carregar(); });
}

// QDialog's accept and reject both end here, so this one test covers the close button and Esc.
// Returning without calling the base keeps the dialog open.
void TFormEmpresa::done(int resultado)
{
    if (!ConfirmarSaida())
        return;
    QDialog::done(resultado);
}

bool TFormEmpresa::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (tecla->key() == Qt::Key_S && (tecla->modifiers() & Qt::ControlModifier)) {
            // Holding Ctrl+S sends repeated key presses. They are consumed without saving, so one
            // press gives one save and one message.
            if (!tecla->isAutoRepeat())
                btnSalvarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
