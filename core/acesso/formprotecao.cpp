/*
 * Shows the login window and turns a typed name and password into session state. The Entrar button
 * and the key handling of the two edits both lead to SpeedButton2Click, which checks the user
 * through ConferirAcesso, fills in company defaults, rereads the company data and accepts the
 * dialog. A wrong password goes to Falhou, which closes the window on the fourth one; a delay
 * still running only shows the wait. The caller reads the outcome from FEstadoLogin, while
 * permission bits and company data go to globals. The connection module must exist before the
 * window is built.
 */
#include "core/acesso/formprotecao.h"

#include "core/base/arquivolinhas.h"
#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/sessao.h"
#include "core/acesso/tentativas.h"
#include "core/acesso/usuarios.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Three price-table names of 13 characters each.
QString NomesTabelasPreco()
{
    // Fixed-width record: Varejo starts at 0, Atacado at 13, Promocao at 26, 39 characters in all.
    // leftJustified pads but does not cut, so a name longer than 13 would shift the ones after it.
    return QStringLiteral("Varejo").leftJustified(13) + QStringLiteral("Atacado").leftJustified(13)
        + QStringLiteral("Promocao").leftJustified(13);
}
} // namespace

TFormProtecao::TFormProtecao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormProtecao"));
    setWindowTitle(QStringLiteral("Acesso ao sistema"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(736, 362);

    // FormCreate
    FTentativas = 0;
    FEstadoLogin = QStringLiteral("N");
    FProcessando = false;
    // Checked before any widget is made, since LerDadosEmpresa queries the database further down
    // in this constructor.
    if (!TLOGON::Instancia())
        throw ErroSistema(QStringLiteral("Módulo de conexão não foi inicializado."));

    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    raiz->addWidget(Panel1, 1);
    raiz->addWidget(Panel2, 1);

    auto* esquerda = new QVBoxLayout(Panel1);
    esquerda->setContentsMargins(24, 20, 24, 20);
    Label1 = new QLabel(QStringLiteral("Escolha o usuario e digite a senha do Lumiva"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont titulo = Label1->font();
    AumentarFonte(titulo, 3);
    titulo.setBold(true);
    Label1->setFont(titulo);
    lblUsuario = new QLabel(QStringLiteral("👤 Usuário"), Panel1);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    EditNome = new QLineEdit(Panel1);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    lblSenha = new QLabel(QStringLiteral("🔒 Senha"), Panel1);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    EditSenha = new QLineEdit(Panel1);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setEchoMode(QLineEdit::Password);
    // Only a matter of what the user sees: BuscarUsuario upper-cases the name and the password
    // check upper-cases both sides.
    ForcarMaiusculas(EditNome);
    ForcarMaiusculas(EditSenha);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Sair"));
    SpeedButton2 = new QToolButton(Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Entrar"));
    for (QToolButton* b : {SpeedButton1, SpeedButton2}) {
        b->setMinimumSize(120, 36);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    esquerda->addWidget(Label1);
    esquerda->addSpacing(12);
    esquerda->addWidget(lblUsuario);
    esquerda->addWidget(EditNome);
    esquerda->addWidget(lblSenha);
    esquerda->addWidget(EditSenha);
    esquerda->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SpeedButton1);
    botoes->addStretch();
    botoes->addWidget(SpeedButton2);
    esquerda->addLayout(botoes);

    auto* direita = new QVBoxLayout(Panel2);
    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setScaledContents(false);
    direita->addWidget(Image2);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFormProtecao::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormProtecao::SpeedButton2Click);
    // The edits receive their keys before the dialog does, so the filter is what lets eventFilter
    // act on them first.
    EditNome->installEventFilter(this);
    EditSenha->installEventFilter(this);

    LerDadosEmpresa();

    // The same picture as the main window's centre; any error is ignored.
    ArquivoLinhas logo(Caminhos::Salao(QStringLiteral("templogo.ini")));
    if (logo.Carregar() && logo.TemLinha(1)) {
        QPixmap figura(logo.Linha(1).trimmed());
        // An unreadable picture gives a null pixmap and the label stays empty. Scaling fits the
        // picture inside 340 x 320 without distortion: one of 1000 x 500 becomes 340 x 170.
        if (!figura.isNull())
            Image2->setPixmap(figura.scaled(340, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

TFormProtecao::~TFormProtecao() = default;

void TFormProtecao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred on the screen (it opens before the main window is shown).
    if (QScreen* tela = screen())
        CentrarEm(this, tela->availableGeometry());
    // With the text selected, typing replaces a name left from before.
    EditNome->selectAll();
    EditNome->setFocus();
    const QColor fundo = CorParaQColor(TemaCorFundo);
    const QColor borda = CorParaQColor(TemaCorBorda);
    // The selector needs the object name set in the constructor. QLabel derives from QFrame, so a
    // plain QFrame rule would also paint the labels inside the panel.
    Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: %1; }").arg(fundo.name()));
    Panel2->setStyleSheet(QStringLiteral("QFrame#Panel2 { background: %1; }").arg(fundo.name()));
    setStyleSheet(QStringLiteral("QDialog#TFormProtecao { background: %1; }").arg(borda.name()));
    ArredondarPainel(Panel1, 25, true, 1, 0);
    ArredondarPainel(Panel2, 25, true, 1, 0);
    ArredondarForm(this, 20, true, 1, 0);
}

bool TFormProtecao::eventFilter(QObject* o, QEvent* e)
{
    // True means the key was consumed and stops it from reaching the edit. The two callbacks are
    // the same slots the buttons use, so keyboard and mouse follow one path.
    if (TeclasNomeSenha(o, e, EditNome, EditSenha, [this] { SpeedButton2Click(); }, [this] { SpeedButton1Click(); }))
        return true;
    return QDialog::eventFilter(o, e);
}

void TFormProtecao::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        SpeedButton1Click();
        return;
    }
    // Accepting the key here keeps it from QDialog, whose own Enter handling looks for a default
    // button to click.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept(); // Enter elsewhere does nothing
        return;
    }
    QDialog::keyPressEvent(e);
}

// Reached by closes that bypass Sair: QDialog's close event and Encerramento::Pedir both call this
// virtual. SpeedButton1Click and Falhou set the same "N" and call the base version directly.
void TFormProtecao::reject()
{
    // Closing the window without logging in ends the program.
    FEstadoLogin = QStringLiteral("N");
    QDialog::reject();
}

void TFormProtecao::SpeedButton1Click()
{
    FEstadoLogin = QStringLiteral("N");
    QDialog::reject();
}

// Runs one login from start to end. The result is kept in local flags and acted on only after the
// cursor, the button and FProcessando are restored, so accept() or a message never runs with the
// window still locked.
void TFormProtecao::SpeedButton2Click()
{
    // Disabling the button is not enough to stop a second login, because the event filter calls
    // this slot directly.
    if (FProcessando)
        return;
    // Blank fields stop here, before the database is touched, so they count neither in FTentativas
    // nor in the name's stored failures. Spaces alone are blank too, as the password check trims
    // them.
    if (EditNome->text().trimmed().isEmpty()) {
        Dialogos::Informacao(QStringLiteral("Informe o nome do usuário."));
        EditNome->setFocus();
        return;
    }
    if (EditSenha->text().trimmed().isEmpty()) {
        Dialogos::Informacao(QStringLiteral("Informe a senha."));
        EditSenha->setFocus();
        return;
    }
    FProcessando = true;
    SpeedButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool sucesso = false;
    bool falhou = false;
    int espera = 0;
    try {
        if (ValidarUsuario(&espera)) {
            AplicarPadroesEmpresa();
            LerDadosEmpresa();
            FTentativas = 0;
            sucesso = true;
        } else {
            // ValidarUsuario returns false in two cases; a wait of 0 means the password was really
            // checked and was wrong.
            falhou = espera == 0;
        }
    } catch (const std::exception& erro) {
        // ValidarUsuario may already have set "S" before the company steps threw, so the state
        // must go back. Both flags stay false and the window remains open, without counting an
        // attempt.
        FEstadoLogin = QStringLiteral("N");
        // Override cursors are stacked: the wait cursor is removed while the error box is open,
        // then pushed again so that the restore after the catch has one to remove.
        QApplication::restoreOverrideCursor();
        Dialogos::Erro(QStringLiteral("Erro ao entrar no sistema: ") + MensagemDe(erro));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    SpeedButton2->setEnabled(true);
    FProcessando = false;
    if (sucesso) {
        accept();
    } else if (falhou) {
        Falhou();
    } else if (espera > 0) {
        // Nothing was checked: not an attempt.
        Dialogos::Aviso(TentativasAcesso::TextoEspera(espera));
        EditSenha->setFocus();
    }
}

// Passes the texts as typed and copies the user found into the members and globals. Without a user
// the members keep their earlier values, so FEstadoLogin must be looked at before the operator's
// name.
bool TFormProtecao::ValidarUsuario(int* espera)
{
    const ResultadoAcesso resultado = ConferirAcesso(EditNome->text(), EditSenha->text());
    *espera = resultado.espera;
    const auto& usuario = resultado.usuario;
    if (!usuario)
        return false;
    FEstadoLogin = QStringLiteral("S");
    FNomeOperador = usuario->nome;
    FGerente = usuario->master;
    FReceber = usuario->receber;
    FEstoque = usuario->estoque;
    FPagar = usuario->pagar;
    // Both permission globals start with the same bits, those of the user who logged in.
    DireitosUsuario = usuario->chave;
    DireitosAutorizador = usuario->chave;
    return true;
}

// Counts wrong passwords in this window only, apart from the count per name kept in the database.
// Failures 1 to 3 return to the name field; on the fourth, 4 < 4 is false and the dialog is
// rejected.
void TFormProtecao::Falhou()
{
    ++FTentativas;
    FEstadoLogin = QStringLiteral("N");
    EditSenha->clear();
    Dialogos::Aviso(QStringLiteral("Usuário ou senha incorretos."));
    if (FTentativas < 4) {
        EditNome->setFocus();
        EditNome->selectAll();
        return;
    }
    QApplication::beep();
    Dialogos::Erro(QStringLiteral("Número de tentativas esgotado."));
    QDialog::reject();
}

// Fills in the price-table names when the first two are blank. An EMPRESA table without rows is
// left alone.
void TFormProtecao::AplicarPadroesEmpresa()
{
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 CHAVE FROM EMPRESA"));
    if (!ProximaLinha(q))
        return;
    const QString chave = q.value(0).toString();
    q.finish();
    // The first 26 characters are the first two names of 13. If both are blank the whole text is
    // replaced, including a third name; one of them filled in is enough to keep it.
    if (chave.left(26).trimmed().isEmpty())
        ExecutarNomeadoSemLinhas(Conexao(), QStringLiteral("UPDATE EMPRESA SET CHAVE = :CHAVE"),
                                 {{QStringLiteral("CHAVE"), NomesTabelasPreco()}});
}

// Runs in the constructor and again after a login, following AplicarPadroesEmpresa.
void TFormProtecao::LerDadosEmpresa()
{
    // Cleared first, so that an empty table leaves blanks and not the values of an earlier read.
    EmpresaNome.clear();
    EmpresaCNPJ.clear();
    EmpresaIE.clear();
    EmpresaFone.clear();
    EmpresaFiscal.clear();
    QSqlQuery q = ExecutarNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 EMPRESA, ENDERECO, CIDADE, ESTADO, CNPJ, "
                                                            "IESTADUAL, FAX, FISCAL, CHAVE, SCL3 FROM EMPRESA"));
    if (ProximaLinha(q)) {
        EmpresaNome = q.value(0).toString().trimmed();
        EmpresaCNPJ = q.value(4).toString();
        EmpresaIE = q.value(5).toString();
        EmpresaFone = q.value(6).toString();
        EmpresaFiscal = q.value(7).toString().trimmed();
    }
    q.finish();
}
