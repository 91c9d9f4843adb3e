#pragma once
#include <QMainWindow>
#include <QSqlQuery>
#include <memory>

class QKeyEvent;
class QLabel;
class QToolButton;
class QAction;
class TRibbon;

// The lock keys and the insert mode shown in the status bar. The locks are
// read from the window system's modifier state where it reports them (X11),
// and otherwise follow their keys from an assumed "off" at start.
struct EstadoTeclado
{
    bool caps = false;
    bool num = false;
    bool scrl = false;
    bool sobrescrever = false; // OVR instead of INS

    // Follows one key press; answers whether anything changed.
    bool Tratar(const QKeyEvent& tecla, bool estadoNativo);
    // The panel's text: every indicator, the inactive ones dimmed.
    QString Html() const;
};

// The main window: ribbon host, central picture and status bar. Its
// creation runs the start-up steps (column passes, settings, theme, login).
class TFormPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // The start-up steps from the first column pass to the login. Answers
    // false when nobody logged in (the program then ends). Errors of the
    // steps before the login are shown and also answer false.
    bool Inicializar();

    // Shows the window as a manager sees it, or, for anyone else, the
    // counter screen; answers false when the program must end now.
    bool Exibir();

    bool InicializacaoConcluida() const { return FInicializacaoConcluida; }

    void CarregarConfiguracoes();
    void CarregarTema();
    void SegundaCargaTema();
    void AplicarDestaqueMenu();
    // The window's background colour (a colour number of the theme).
    void AplicarCorJanela(int cor);
    void AtualizarStatus();
    void AlterarImagemCentral(const QString& arquivo);
    // "Altera Imagem Central do Sistema": asks for a picture and keeps it.
    void EscolherImagemCentral();

    // Keeps the status bar's keyboard panel in step with a key press.
    void TeclaPressionada(const QKeyEvent& tecla);
    const EstadoTeclado& Teclado() const { return FTeclado; }

    // The ribbon's button of a command (by caption within a tab).
    QToolButton* BotaoComando(const QString& aba, const QString& legenda) const;
    // The entry of the "Outras rotinas" menu with that caption.
    QAction* AcaoMenu(const QString& legenda) const;

    // Public colour texts live in core/ui/coresjanela.h.

    TRibbon* dxRibbon;
    // Opens the menu of the main-window commands that have no button.
    QToolButton* btnOutrasRotinas;
    QLabel* Image1;
    QLabel* pnlTeclado;
    QLabel* pnlEmpresa;
    QLabel* pnlOperador;

    // Values read at start-up that nothing uses.
    QString MensagemInicial;
    QStringList Porta;

    // Whether the backup reminder is shown on close (not when a
    // non-manager's counter screen ends the program).
    bool LembrarBackup = true;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PrepararConsultas();
    void MontarRibbon();

    bool FInicializacaoConcluida = false;
    EstadoTeclado FTeclado;
    std::unique_ptr<QSqlQuery> qPrincipal;
    std::unique_ptr<QSqlQuery> qComando;
};

// The application-wide key handler: F2 starts a calculator (except inside
// a screen that reserved F2 for itself, ReservarTeclaF2), F3 shows the
// calendar (never twice at once), and the main window that owns it follows
// the lock keys. It never consumes the key.
class TratarTeclas : public QObject
{
    Q_OBJECT
public:
    explicit TratarTeclas(QObject* parent = nullptr);
    bool eventFilter(QObject* o, QEvent* e) override;

    // The calculator command started by F2 (first found); tests replace it.
    static std::function<void()> AbrirCalculadora;
    static void MostrarCalendario();
};
