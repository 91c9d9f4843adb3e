#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Visualizador de impressão": shows a 42-column receipt document as it will
// be printed, prints it on a chosen printer and saves a text copy.
// Callers create it, call ConfigurarCupom78, show it through the dialog
// seam and free it.
class TFormVisao : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVisao(QWidget* parent = nullptr);

    // Loads the document and its title (window caption and header).
    void ConfigurarCupom78(const QStringList& ALinhas, const QString& ATitulo);

    const QStringList& Linhas() const { return FLinhas; }
    // The font size read from "fonte.INI" at creation (6 to 14, default 8).
    int TamanhoFonte() const { return FTamanhoFonte; }

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlToolbar;
    QLabel* lblImpressora;
    QComboBox* ComboBox2;
    QPushButton* btnImprimir;
    QPushButton* btnSalvar;
    QLabel* lblDica;
    QFrame* pnlDocumento;
    QPlainTextEdit* memDocumento; // the document box
    QFileDialog* SaveDialog;

public Q_SLOTS:
    void btnImprimirClick();
    void btnSalvarClick();

protected:
    // Asks for the file name of the copy through SaveDialog; an empty name
    // means the user cancelled.
    virtual QString PerguntarNomeArquivo();

    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool TratarTecla(QKeyEvent* e);
    void AtualizarDica();
    void CarregarImpressoras();
    void AjustarTamanho();

    QStringList FLinhas;
    int FTamanhoFonte = 8;
    bool FSemImpressora = true;
};

// The preview's font size from line 1 of "fonte.INI": 8 without the file or
// line or when the line is not an integer; limited to 6..14.
int TamanhoFonteVisao();
