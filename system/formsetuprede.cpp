#include "system/formsetuprede.h"

#include "core/base/arquivolinhas.h"
#include "core/ui/biblioteca.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/base/erros.h"
#include "core/ui/janela.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ConfiguracaoRede {

QString Arquivo() { return Caminhos::Salao(QStringLiteral("SetupRede.ini")); }

Dados Ler()
{
    Dados d;
    ArquivoLinhas arquivo(Arquivo());
    // Tested before Carregar, so that a computer without the file gets the defaults of Dados and
    // not the read error below.
    if (!QFileInfo::exists(arquivo.Caminho()))
        return d;
    if (!arquivo.Carregar())
        throw ErroSistema(QStringLiteral("O arquivo %1 não pôde ser lido.").arg(QDir::toNativeSeparators(arquivo.Caminho())));
    // Lines are numbered from 1, and the count is tested first, so Linha(2) is asked for only when
    // two lines exist.
    d.servidor = arquivo.Quantidade() >= 2 && arquivo.Linha(2).trimmed() == QLatin1String("1");
    d.endereco = d.servidor ? QStringLiteral("127.0.0.1") : arquivo.Linha(1).trimmed();
    return d;
}

bool LerIPv4(const QString& texto, QString& normalizado)
{
    // The split keeps empty parts, so "1..2.3" gives four parts and is refused by the empty test
    // below, not by the count.
    const QStringList partes = texto.trimmed().split(QLatin1Char('.'));
    if (partes.size() != 4)
        return false;
    QStringList numeros;
    for (const QString& p : partes) {
        if (p.isEmpty())
            return false;
        // Comparing with '0' to '9' refuses signs, inner blanks and the digits of other scripts.
        // The outer trim has already removed blanks around the whole address.
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        // Any number of leading zeros: only the value counts.
        qsizetype inicio = 0;
        // Stops at the last character, so "000" keeps one "0" and does not become empty.
        while (inicio < p.size() - 1 && p.at(inicio) == QLatin1Char('0'))
            ++inicio;
        const QStringView digitos = QStringView(p).mid(inicio);
        // The length is tested before the value, so toInt gets three digits at most and cannot
        // overflow: "0000192" is cut to "192" and passes, "1000" fails by length and "256" by
        // value.
        if (digitos.size() > 3 || digitos.toInt() > 255)
            return false;
        numeros << QString::number(digitos.toInt());
    }
    // Set only after all four parts have passed; on a refusal the caller's string keeps what it
    // had.
    normalizado = numeros.join(QLatin1Char('.'));
    return true;
}

bool EnderecoProprio(const QString& ipv4)
{
    return ipv4.startsWith(QLatin1String("127.")) || ipv4 == QLatin1String("0.0.0.0") ||
        ipv4 == QLatin1String("255.255.255.255");
}

void Gravar(const Dados& dados)
{
    // The folder comes first, and a failure here throws before the settings file is touched.
    const QString pasta = Caminhos::Fixo(QStringLiteral("C:\\Quirvel\\salao\\"));
    if (!ArquivoLinhas::CriarPasta(pasta))
        throw ErroSistema(QStringLiteral("Não foi possível criar a pasta de configuração %1.").arg(pasta));
    ArquivoLinhas arquivo(Arquivo());
    arquivo.DefinirLinhas({dados.servidor ? QStringLiteral("127.0.0.1") : dados.endereco,
                           dados.servidor ? QStringLiteral("1") : QStringLiteral("0")});
    if (!arquivo.Salvar())
        throw ErroSistema(QStringLiteral("O arquivo %1 não pôde ser gravado.").arg(QDir::toNativeSeparators(arquivo.Caminho())));
}

} // namespace ConfiguracaoRede

std::function<void()> TFormSetupRede::EncerrarPrograma = [] {
    // The zero timer leaves the exit to the event loop, so btnSaveClick can return before the
    // program ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
};

TFormSetupRede::TFormSetupRede(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormSetupRede"));
    setWindowTitle(QStringLiteral("Configuração de rede"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(625, 445);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    pnlBorda = NovoPainel(this, QStringLiteral("pnlBorda"));
    raiz->addWidget(pnlBorda);
    auto* borda = new QVBoxLayout(pnlBorda);
    borda->setContentsMargins(2, 2, 2, 2);
    borda->setSpacing(0);
    pnlHeader = NovoPainel(pnlBorda, QStringLiteral("pnlHeader"));
    auto* cab = new QHBoxLayout(pnlHeader);
    cab->setContentsMargins(18, 10, 10, 10);
    lblTitulo = NovoRotulo(pnlHeader, QStringLiteral("CONFIGURACAO DE REDE"), QStringLiteral("lblTitulo"),
                           {.negrito = true, .aumento = 5});
    TextoBranco(lblTitulo);
    cab->addWidget(lblTitulo);
    borda->addWidget(pnlHeader);

    auto* conteudo = NovoPainel(pnlBorda, QStringLiteral("pnlConteudo"));
    auto* c = new QVBoxLayout(conteudo);
    c->setContentsMargins(18, 12, 18, 12);
    lblTexto = NovoRotulo(conteudo, QStringLiteral("Escolha como este computador será usado. Em um terminal, informe o "
                                                   "endereço do computador servidor."),
                          QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    c->addWidget(lblTexto);
    rgComputerType = Nomeado(new QGroupBox(QStringLiteral("Este computador é:"), conteudo), QStringLiteral("rgComputerType"));
    auto* tipos = new QHBoxLayout(rgComputerType);
    rbTerminal = Nomeado(new QRadioButton(QStringLiteral("Terminal"), rgComputerType), QStringLiteral("rbTerminal"));
    rbServidor = Nomeado(new QRadioButton(QStringLiteral("Servidor"), rgComputerType), QStringLiteral("rbServidor"));
    tipos->addWidget(rbTerminal);
    tipos->addWidget(rbServidor);
    c->addWidget(rgComputerType);
    lblServerIP = NovoRotulo(conteudo, QStringLiteral("IPv4 do computador servidor"), QStringLiteral("lblServerIP"),
                             {.negrito = true});
    edtServerIP = NovaEdicao(conteudo, QStringLiteral("edtServerIP"), 15);
    lblDica = NovoRotulo(conteudo, QString(), QStringLiteral("lblDica"));
    c->addWidget(lblServerIP);
    c->addWidget(edtServerIP);
    c->addWidget(lblDica);
    pnlInfo = NovoPainel(conteudo, QStringLiteral("pnlInfo"));
    auto* info = new QVBoxLayout(pnlInfo);
    lblInfoTitulo = NovoRotulo(pnlInfo, QString(), QStringLiteral("lblInfoTitulo"), {.negrito = true});
    lblInfoTexto = NovoRotulo(pnlInfo, QString(), QStringLiteral("lblInfoTexto"));
    lblInfoTexto->setWordWrap(true);
    info->addWidget(lblInfoTitulo);
    info->addWidget(lblInfoTexto);
    c->addWidget(pnlInfo, 1);
    auto* botoes = new QHBoxLayout;
    btnSave = NovoBotao(conteudo, QStringLiteral("SALVAR CONFIGURAÇÃO"), QStringLiteral("btnSave"), true);
    btnCancel = NovoBotao(conteudo, QStringLiteral("VOLTAR"), QStringLiteral("btnCancel"), true);
    botoes->addStretch();
    botoes->addWidget(btnSave);
    botoes->addWidget(btnCancel);
    c->addLayout(botoes);
    borda->addWidget(conteudo, 1);

    connect(rbTerminal, &QRadioButton::clicked, this, &TFormSetupRede::rgComputerTypeClick);
    connect(rbServidor, &QRadioButton::clicked, this, &TFormSetupRede::rgComputerTypeClick);
    connect(btnSave, &QPushButton::clicked, this, &TFormSetupRede::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtServerIP->installEventFilter(this);
    pnlHeader->installEventFilter(this);
    lblTitulo->installEventFilter(this);

    // Stays empty when the file says server, so a first switch to terminal shows an empty field to
    // fill in.
    FTerminalIP.clear();
    ConfiguracaoRede::Dados d;
    // A file that cannot be read must not keep the screen from opening, since this is where it can
    // be written anew; the user is warned and sees the server defaults.
    try {
        d = ConfiguracaoRede::Ler();
    } catch (const std::exception& e) {
        Dialogos::Aviso(QStringLiteral("Não foi possível ler a configuração de rede.\n\n") + MensagemDe(e) +
                        QStringLiteral("\n\nA configuração padrão de servidor será exibida."));
        d = ConfiguracaoRede::Dados();
    }
    if (d.servidor) {
        edtServerIP->setText(QStringLiteral("127.0.0.1"));
    } else {
        FTerminalIP = d.endereco;
        edtServerIP->setText(d.endereco);
    }
    (d.servidor ? rbServidor : rbTerminal)->setChecked(true);
    // setChecked does not emit `clicked`, so the mode has to be applied here; `clique` is false
    // because showEvent sets the first focus.
    DefinirModo(d.servidor, false);
}

void TFormSetupRede::DefinirModo(bool servidor, bool clique)
{
    if (!servidor) {
        // Only the local address is replaced, so a click on the terminal button while already in
        // that mode keeps what the user has typed.
        if (edtServerIP->text().compare(QLatin1String("127.0.0.1"), Qt::CaseInsensitive) == 0)
            edtServerIP->setText(FTerminalIP);
        lblInfoTitulo->setText(QStringLiteral("Computador terminal"));
        lblInfoTexto->setText(QStringLiteral("Informe o IPv4 do computador servidor na rede local. O servidor deve estar "
                                             "ligado e acessível por este terminal."));
        lblDica->setText(QStringLiteral("Exemplo: 192.168.1.10"));
        edtServerIP->setEnabled(true);
        lblServerIP->setEnabled(true);
        edtServerIP->setStyleSheet(QString());
        if (clique) {
            edtServerIP->setFocus();
            edtServerIP->selectAll();
        }
        return;
    }
    if (edtServerIP->text() != QLatin1String("127.0.0.1"))
        FTerminalIP = edtServerIP->text();
    edtServerIP->setText(QStringLiteral("127.0.0.1"));
    lblInfoTitulo->setText(QStringLiteral("Computador servidor"));
    lblInfoTexto->setText(QStringLiteral("O endereço local será usado automaticamente. Verifique se o Firebird está "
                                         "instalado e se a porta TCP 3050 está liberada no Firewall do Windows."));
    lblDica->setText(QStringLiteral("Endereço local definido automaticamente."));
    edtServerIP->setEnabled(false);
    lblServerIP->setEnabled(false);
    edtServerIP->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
}

void TFormSetupRede::rgComputerTypeClick() { DefinirModo(rbServidor->isChecked(), true); }

void TFormSetupRede::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; styles and focus are then left alone.
    if (evento->spontaneous())
        return;
    AplicarEstiloFundo(pnlBorda, TemaCorBorda);
    // The constructor keeps pnlConteudo in a local variable only, so it is found by object name,
    // which must stay the same in both places.
    for (QWidget* p : {static_cast<QWidget*>(findChild<QFrame*>(QStringLiteral("pnlConteudo"))), static_cast<QWidget*>(pnlInfo)})
        AplicarEstiloFundo(p, TemaCorFundo);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    ArredondarPainel(pnlBorda, 20, true, 1, CorPreta);
    ArredondarForm(this, 20, true, 1, CorPreta);
    // A disabled edit cannot take the focus, so in server mode it goes to the save button.
    if (edtServerIP->isEnabled()) {
        edtServerIP->setFocus();
        edtServerIP->selectAll();
    } else {
        btnSave->setFocus();
    }
}

void TFormSetupRede::RecusarEndereco(const QString& texto)
{
    Dialogos::Aviso(texto);
    edtServerIP->setFocus();
    edtServerIP->selectAll();
}

void TFormSetupRede::btnSaveClick()
{
    ConfiguracaoRede::Dados d;
    d.servidor = rbServidor->isChecked();
    if (!d.servidor) {
        const QString texto = edtServerIP->text().trimmed();
        if (texto.isEmpty()) {
            RecusarEndereco(QStringLiteral("Informe o endereço IPv4 do computador servidor."));
            return;
        }
        QString ip;
        if (!ConfiguracaoRede::LerIPv4(texto, ip)) {
            RecusarEndereco(QStringLiteral("O endereço informado não é um IPv4 válido.\nUse quatro números entre 0 e "
                                           "255, por exemplo: 192.168.1.10."));
            return;
        }
        if (ConfiguracaoRede::EnderecoProprio(ip)) {
            RecusarEndereco(QStringLiteral("Esse endereço aponta para o próprio terminal.\nInforme o IPv4 do "
                                           "computador servidor na rede local."));
            return;
        }
        // The cleaned address is shown and remembered before the write, so it is still there for
        // another try if Gravar throws.
        edtServerIP->setText(ip);
        FTerminalIP = ip;
        d.endereco = ip;
    }
    try {
        ConfiguracaoRede::Gravar(d);
    } catch (const std::exception& e) {
        Dialogos::Erro(QStringLiteral("Não foi possível salvar a configuração de rede.\n\n") + MensagemDe(e));
        // The dialog stays open and the program keeps running, with the user's choices in place.
        return;
    }
    Dialogos::Informacao(QStringLiteral("Configuração de rede salva com sucesso.\nO sistema será encerrado para "
                                        "aplicar a nova configuração."));
    accept();
    // The hook can be replaced and may be empty; calling an empty std::function would throw.
    if (EncerrarPrograma)
        EncerrarPrograma();
}

bool TFormSetupRede::eventFilter(QObject* objeto, QEvent* evento)
{
    // A true result stops the key before the edit gets it. Text can also arrive without a key
    // press, as from the context menu's paste, so the check on saving is still needed.
    if (objeto == edtServerIP && evento->type() == QEvent::KeyPress)
        return CaractereRecusado(static_cast<QKeyEvent*>(evento), QStringLiteral("."));
    if (objeto == pnlHeader || objeto == lblTitulo) {
        // Dragging the header moves the window.
        if (evento->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(evento);
            // Keeps the distance from the window's corner to the cursor. Pressed at (500, 300) on
            // a window at (400, 250) it is (100, 50); moving to (520, 310) then puts the window at
            // (420, 260).
            if (m->button() == Qt::LeftButton)
                FArraste = m->globalPosition().toPoint() - frameGeometry().topLeft();
        } else if (evento->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(evento);
            // A move event carries no single button, so the held ones are read from buttons().
            if (m->buttons() & Qt::LeftButton)
                move(m->globalPosition().toPoint() - FArraste);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
