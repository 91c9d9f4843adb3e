#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

// The small filter screens of the client-relations reports (movement per
// client, returns due, birthdays, price table): a header band with a close
// button, a card holding the filters and a note, the status line and a
// progress bar, and an action bar with "Cancelar" and the report button.
// The report runs from the button or F5; Esc closes. While it runs the
// button is disabled and the bar runs as a marquee, both restored whatever
// happens; a failure is shown by the error guard.
class TelaGerarRelatorio : public QDialog
{
    Q_OBJECT
public:
    QFrame* pnlHeader = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblSubtitulo = nullptr;
    QPushButton* btnFechar = nullptr;
    QFrame* pnlBody = nullptr;
    QFrame* pnlCard = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QFrame* pnlAcoes = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnImprimir = nullptr;

    void btnImprimirClick();

    struct Opcoes {
        QString nome;
        QString legenda;     // window title
        QString titulo;
        QString subtitulo;
        QString botao = QStringLiteral("Gerar relatorio");
        int raio = 20;
        bool marquee = true;  // the bar runs as a marquee (else it counts 0..100)
    };
protected:
    explicit TelaGerarRelatorio(const Opcoes& opcoes, QWidget* parent = nullptr);

    // Where a screen puts its filters: caption in column 0, field in 1,
    // a button in 2.
    QGridLayout* GradeFiltros() const { return FGrade; }
    int AdicionarFiltro(const QString& legenda, QWidget* campo, QWidget* extra = nullptr);
    void AdicionarNota(const QString& texto);
    void Status(const QString& texto);

    // The report itself; exceptions reach the error guard.
    virtual void Gerar() = 0;
    // A screen's own keys (answers true when handled).
    virtual bool TeclaFiltro(QObject*, QKeyEvent*) { return false; }

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QGridLayout* FGrade = nullptr;
    int FRaio = 20;
    bool FMarquee = true;
    bool FGerando = false;
};

// At most 1000 x 600 and the work area of the window's monitor, centred.
void LimitarECentrar(QWidget* janela);
