#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The network settings file "SetupRede.ini" of the salon folder (the file
// the connection module reads at start-up, found whatever the case of its
// name): line 1 the server's IPv4 address, line 2 "1" on the server itself
// and "0" on a terminal.
namespace ConfiguracaoRede {

struct Dados {
    bool servidor = true;
    QString endereco = QStringLiteral("127.0.0.1");
};

// The file's path.
QString Arquivo();
// No file: the server. An empty file: a terminal without an address. One
// line: a terminal with that line, trimmed. A second line "1" (trimmed):
// the server; any other: a terminal with the trimmed first line. A file that
// exists but cannot be read throws ErroSistema.
Dados Ler();
// The IPv4 check: exactly four parts separated by ".", each of digits only
// with a value from 0 to 255, however many leading zeros it has. On success
// `normalizado` holds the four numbers joined by "." (leading zeros dropped).
bool LerIPv4(const QString& texto, QString& normalizado);
// An address of the computer itself: "127.*", "0.0.0.0", "255.255.255.255".
bool EnderecoProprio(const QString& ipv4);
// Writes both lines (creating the salon folder when missing). Throws
// ErroSistema ("Não foi possível criar a pasta de configuração %s." or the
// file's own error).
void Gravar(const Dados& dados);

} // namespace ConfiguracaoRede

// "Configuração de rede": whether this computer is the database server or a
// terminal, and the server's address. A successful save ends the program,
// since the connection module reads the file only at start-up.
class TFormSetupRede : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSetupRede(QWidget* parent = nullptr);

    // How the program ends after a save (the program quits its event loop
    // once the screen has closed); tests replace it to observe the end.
    static std::function<void()> EncerrarPrograma;

    QFrame* pnlBorda;
    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblTexto;
    QGroupBox* rgComputerType;
    QRadioButton* rbTerminal;
    QRadioButton* rbServidor;
    QLabel* lblServerIP;
    QLineEdit* edtServerIP;
    QLabel* lblDica;
    QFrame* pnlInfo;
    QLabel* lblInfoTitulo;
    QLabel* lblInfoTexto;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    QString TerminalIP() const { return FTerminalIP; }

    void rgComputerTypeClick();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void DefinirModo(bool servidor, bool clique);
    void RecusarEndereco(const QString& texto);

    QString FTerminalIP;
    QPoint FArraste;
};
