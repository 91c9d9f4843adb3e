/*
 * Asks for a user name and password and leaves the result in the shared values AutorizadorGerente
 * and DireitosAutorizador. Executar resets them and runs the dialog, btnAutorizarClick checks the
 * credentials through ConferirAcesso, and only a successful check fills them and accepts. The
 * denied state is "N" with 0, and done restores it for any close without success. FAutorizado
 * records the success, while FAutenticando keeps a second check or a cancel out while one is
 * running.
 */
#include "core/acesso/formacessos.h"

#include "core/banco/banco.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "core/acesso/tentativas.h"
#include "core/acesso/usuarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormAcessos::TFormAcessos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAcessos"));
    setWindowTitle(QStringLiteral("Autorização de acesso"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(529, 320);
    FAutenticando = false;
    FAutorizado = false;
    // Tested before any widget is built. The exception leaves the constructor, and Executar does
    // not catch it, so its caller has to.
    if (!TLOGON::Instancia() || !QSqlDatabase::contains(TLOGON::NomeConexao))
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));

    // The header band: the style's margins, its captions unnamed.
    QLabel* titulo = nullptr;
    QLabel* sub = nullptr;
    // Also supplies pnlHeader, which showEvent styles later.
    const CabecalhoTela cabecalho =
        MontarCabecalhoTela(this, {.nomeTitulo = QString(), .nomeSubtitulo = QString()},
                            QStringLiteral("Autorização necessária"),
                            QStringLiteral("Confirme as credenciais de um usuário autorizado para continuar."), pnlHeader,
                            titulo, sub);
    QVBoxLayout* raiz = cabecalho.raiz;

    pnlFundo = NovoPainel(this, QStringLiteral("pnlFundo"));
    auto* fundo = new QVBoxLayout(pnlFundo);
    fundo->setContentsMargins(16, 12, 16, 16);
    pnlCard = NovoPainel(pnlFundo, QStringLiteral("pnlCard"));
    fundo->addWidget(pnlCard);
    raiz->addWidget(pnlFundo, 1);

    auto* card = new QVBoxLayout(pnlCard);
    auto* identifique = new QLabel(QStringLiteral("Identifique o responsável"), pnlCard);
    QFont fb = identifique->font();
    fb.setBold(true);
    identifique->setFont(fb);
    card->addWidget(identifique);
    card->addWidget(new QLabel(QStringLiteral("A permissão será verificada diretamente no cadastro de usuários."), pnlCard));
    lblSessao = NovoRotulo(pnlCard, QString(), QStringLiteral("lblSessao"));
    card->addWidget(lblSessao);
    auto* campos = new QHBoxLayout;
    auto* colNome = new QVBoxLayout;
    colNome->addWidget(new QLabel(QStringLiteral("Nome do usuário"), pnlCard));
    EditNome = NovaEdicao(pnlCard, QStringLiteral("EditNome"), 40);
    colNome->addWidget(EditNome);
    auto* colSenha = new QVBoxLayout;
    colSenha->addWidget(new QLabel(QStringLiteral("Senha"), pnlCard));
    EditSenha = NovaEdicao(pnlCard, QStringLiteral("EditSenha"), 40);
    EditSenha->setEchoMode(QLineEdit::Password);
    colSenha->addWidget(EditSenha);
    campos->addLayout(colNome);
    campos->addLayout(colSenha);
    card->addLayout(campos);
    ForcarMaiusculas(EditNome);
    ForcarMaiusculas(EditSenha);
    lblErro = NovoRotulo(pnlCard, QString(), QStringLiteral("lblErro"));
    lblErro->setStyleSheet(QStringLiteral("color: #B00020;"));
    lblErro->setWordWrap(true);
    // Stays hidden until MostrarErro has a text, so it takes no room in the layout.
    lblErro->hide();
    card->addWidget(lblErro);
    chkMostrarSenha = new QCheckBox(QStringLiteral("Mostrar senha"), pnlCard);
    chkMostrarSenha->setObjectName(QStringLiteral("chkMostrarSenha"));
    card->addWidget(chkMostrarSenha);
    auto* botoes = new QHBoxLayout;
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlCard);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnAutorizar = new QPushButton(QStringLiteral("Autorizar"), pnlCard);
    btnAutorizar->setObjectName(QStringLiteral("btnAutorizar"));
    // In a QDialog an auto-default button is also pressed by Enter. Turning that off leaves Enter
    // in the two fields to the event filter.
    for (QPushButton* b : {btnCancelar, btnAutorizar})
        b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnAutorizar);
    card->addLayout(botoes);

    connect(btnAutorizar, &QPushButton::clicked, this, &TFormAcessos::btnAutorizarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormAcessos::btnCancelarClick);
    connect(chkMostrarSenha, &QCheckBox::clicked, this, &TFormAcessos::chkMostrarSenhaClick);
    // eventFilter works only for objects it is installed on, so both fields need this.
    EditNome->installEventFilter(this);
    EditSenha->installEventFilter(this);

    ArredondarJanela(pnlCard, 18);
    ArredondarJanela(this, 18);

    // Showing resets the values; done here too so a dialog driven without
    // being shown behaves the same.
    AutorizadorGerente = QStringLiteral("N");
    DireitosAutorizador = 0;
    lblSessao->setText(OperadorAtual.trimmed().isEmpty()
                           ? QStringLiteral("Sessão atual não identificada")
                           : QStringLiteral("Sessão atual: ") + OperadorAtual.trimmed());
}

bool TFormAcessos::Executar()
{
    // Reset before the dialog is built, so the values already mean "denied" if the constructor
    // throws.
    AutorizadorGerente = QStringLiteral("N");
    DireitosAutorizador = 0;
    TFormAcessos dialogo(QApplication::activeWindow());
    // The dialog code alone is not enough: the flag set by a successful check must be there too.
    return Dialogos::Executar(dialogo) == QDialog::Accepted && dialogo.Autorizado();
}

// Each showing starts from the denied state with empty fields and a masked password, so nothing
// typed or granted earlier carries over. The theme colours are read here as well, not in the
// constructor.
void TFormAcessos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The selector with the object name keeps the background on this panel and off the widgets
    // inside it.
    pnlCard->setStyleSheet(QStringLiteral("QFrame#pnlCard { background: %1; }").arg(CorParaQColor(TemaCorFundo).name()));
    pnlFundo->setStyleSheet(QStringLiteral("QFrame#pnlFundo { background: %1; }").arg(CorParaQColor(TemaCorBorda).name()));
    pnlHeader->setStyleSheet(QStringLiteral("QFrame#pnlHeader { background: %1; }").arg(CorParaQColor(TemaCorTitulo).name()));
    ArredondarForm(this, 20, true, 1, 0);
    AutorizadorGerente = QStringLiteral("N");
    DireitosAutorizador = 0;
    FAutorizado = false;
    EditNome->clear();
    EditSenha->clear();
    EditSenha->setEchoMode(QLineEdit::Password);
    chkMostrarSenha->setChecked(false);
    lblSessao->setText(OperadorAtual.trimmed().isEmpty()
                           ? QStringLiteral("Sessão atual não identificada")
                           : QStringLiteral("Sessão atual: ") + OperadorAtual.trimmed());
    lblErro->hide();
    EditNome->setFocus();
}

bool TFormAcessos::eventFilter(QObject* o, QEvent* e)
{
    // The keys use the same handlers as the buttons, so their guards and checks apply here too.
    // True stops the event from reaching the field.
    if (TeclasNomeSenha(o, e, EditNome, EditSenha, [this] { btnAutorizarClick(); }, [this] { btnCancelarClick(); }))
        return true;
    return QDialog::eventFilter(o, e);
}

void TFormAcessos::keyPressEvent(QKeyEvent* e)
{
    // Goes through the cancel handler, which ignores the key while a check is running.
    if (e->key() == Qt::Key_Escape) {
        btnCancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormAcessos::MostrarErro(const QString& texto)
{
    lblErro->setText(texto);
    lblErro->setVisible(!texto.isEmpty());
}

void TFormAcessos::btnAutorizarClick()
{
    // A disabled button does not cover the event filter, which calls this method directly, so the
    // flag is needed to stop a repeated Enter.
    if (FAutenticando)
        return;
    MostrarErro(QString());
    if (EditNome->text().trimmed().isEmpty()) {
        MostrarErro(QStringLiteral("Informe o nome do usuário."));
        EditNome->setFocus();
        return;
    }
    // Trimming serves only the test for blanks: ConferirAcesso receives both texts as typed.
    if (EditSenha->text().trimmed().isEmpty()) {
        MostrarErro(QStringLiteral("Informe a senha."));
        EditSenha->setFocus();
        return;
    }
    // Everything switched here is undone after the try block. No branch may return from inside it,
    // or the wait cursor and the disabled buttons would remain.
    FAutenticando = true;
    btnAutorizar->setEnabled(false);
    btnCancelar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool autorizado = false;
    try {
        // Three outcomes: a delay still running, a user found, or wrong credentials. The delay is
        // tested first.
        const ResultadoAcesso resultado = ConferirAcesso(EditNome->text(), EditSenha->text());
        const auto& usuario = resultado.usuario;
        if (resultado.espera > 0) {
            // Nothing was checked while the name's delay runs.
            AutorizadorGerente = QStringLiteral("N");
            DireitosAutorizador = 0;
            MostrarErro(TentativasAcesso::TextoEspera(resultado.espera));
            EditSenha->setFocus();
        } else if (usuario) {
            // An employee with the right password authorises as well. The caller tells the cases
            // apart by these two values, for example "N" with 8 against "S".
            AutorizadorGerente = usuario->master.trimmed().toUpper();
            DireitosAutorizador = usuario->chave;
            // Must be set before accept, because done clears the shared values when it is false.
            FAutorizado = true;
            autorizado = true;
        } else {
            AutorizadorGerente = QStringLiteral("N");
            DireitosAutorizador = 0;
            // One message for both causes, so it does not reveal whether the name exists. The name
            // stays in its field for the next try.
            MostrarErro(QStringLiteral("Usuário ou senha incorretos. Verifique os dados e tente novamente."));
            EditSenha->clear();
            EditSenha->setFocus();
        }
    } catch (const std::exception&) {
        // A failed check counts as denied. The password stays but is selected, so typing replaces
        // it.
        AutorizadorGerente = QStringLiteral("N");
        DireitosAutorizador = 0;
        MostrarErro(QStringLiteral("Não foi possível validar o acesso. Verifique a conexão com o banco."));
        EditSenha->selectAll();
        EditSenha->setFocus();
    }
    QApplication::restoreOverrideCursor();
    btnAutorizar->setEnabled(true);
    btnCancelar->setEnabled(true);
    FAutenticando = false;
    // Closing waits until the cursor, the buttons and the flag are back to normal.
    if (autorizado)
        accept();
}

void TFormAcessos::btnCancelarClick()
{
    if (FAutenticando)
        return;
    FAutorizado = false;
    AutorizadorGerente = QStringLiteral("N");
    DireitosAutorizador = 0;
    // The qualified call is required: a plain reject() would reach the override below and recurse
    // without end.
    QDialog::reject();
}

// QDialog also calls reject when the window is closed, so that path gets the same guard and reset
// as the button.
void TFormAcessos::reject() { btnCancelarClick(); }

void TFormAcessos::done(int r)
{
    // FormClose: whatever closes the dialog without a successful check
    // leaves "N" and 0.
    if (!FAutorizado) {
        // accept and reject both end in done, which makes this the one place every result passes
        // through.
        AutorizadorGerente = QStringLiteral("N");
        DireitosAutorizador = 0;
    }
    QDialog::done(r);
}

void TFormAcessos::chkMostrarSenhaClick()
{
    EditSenha->setEchoMode(chkMostrarSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    EditSenha->setFocus();
    // Puts the cursor at the end without selecting, so typing continues the password instead of
    // replacing it.
    EditSenha->end(false);
}
