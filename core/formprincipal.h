#pragma once
#include <QMainWindow>
#include <QSqlQuery>
#include <memory>

class QLabel;
class QToolButton;
class TRibbon;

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
    void AtualizarStatus();
    void AlterarImagemCentral(const QString& arquivo);
    // "Altera Imagem Central do Sistema": asks for a picture and keeps it.
    void EscolherImagemCentral();

    // The ribbon's button of a command (by caption within a tab).
    QToolButton* BotaoComando(const QString& aba, const QString& legenda) const;

    // Public colour texts live in core/coresjanela.h.

    TRibbon* dxRibbon;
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
    std::unique_ptr<QSqlQuery> qPrincipal;
    std::unique_ptr<QSqlQuery> qComando;
};

// The application-wide key handler: F2 starts a calculator, F3 shows the
// calendar (never twice at once). It never consumes the key.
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
