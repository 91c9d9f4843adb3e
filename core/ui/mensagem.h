#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;

// The look of the message dialog.
enum TTipoMensagemVisual { tmInformacao, tmAlerta, tmConfirmacao, tmSucesso };

// The program's own message box: a borderless rounded window with a coloured
// header, a round icon, a title, a subtitle chosen by the kind of message,
// the text in a read-only memo and one or two buttons. Answers "S" or "N".
class TFormMensagem : public QDialog
{
    Q_OBJECT
public:
    // modo "1": one button "OK"; any other: "Sim" and "Não". flag "1": alert
    // look; any other lets the title choose the look.
    TFormMensagem(const QString& titulo, const QString& texto, const QString& modo, const QString& flag,
                  QWidget* parent = nullptr);

    // "S" or "N": the answer given, or, when the dialog closed without one,
    // "S" in OK-only mode and "N" otherwise.
    QString Resposta() const { return FResposta; }

    TTipoMensagemVisual TipoVisual() const { return FTipoVisual; }
    bool SomenteOk() const { return FSomenteOk; }
    int CorDestaque() const { return FCorDestaque; }
    // The glyph drawn in the round icon.
    QString Glifo() const;

    // The message as the memo shows it: every line without blanks and "|"
    // frames at both ends, no empty lines at the start or the end.
    static QString LimparTexto(const QString& texto);

    QFrame* pnlHeader;
    QWidget* pbIcone;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QFrame* Panel1;
    QFrame* pnlConteudo;
    QPlainTextEdit* Memo1;
    QFrame* pnlAcoes;
    QLabel* lblAtalho;
    QPushButton* btnNegativo;
    QPushButton* btnPositivo;

public slots:
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private slots:
    void btnPositivoClick();
    void btnNegativoClick();

private:
    void MontarTela();
    void DefinirAparencia(const QString& titulo, const QString& texto, const QString& modo, const QString& flag);
    void Dimensionar();
    void FormShow();
    bool FormKeyDown(QKeyEvent* evento);
    void pbIconePaint(QPainter& pintor);
    void Responder(const QString& resposta);

    bool FRespostaDefinida = false;
    bool FSomenteOk = false;
    TTipoMensagemVisual FTipoVisual = tmInformacao;
    int FCorDestaque = 0;
    int FCorCabecalho = 0;
    QString FResposta;
};

// Shows the message dialog modally and answers "S" (yes / OK) or "N" (no).
// Can be called before the main window exists.
QString MostrarMensagem(const QString& titulo, const QString& texto, const QString& modo,
                        const QString& flag = QString());
