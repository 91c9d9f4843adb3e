#pragma once
#include <QDialog>
#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The colour theme as the appearance screen stores and applies it.
namespace TemaCores {

// The ten ready colours (Windows colour numbers, 0x00BBGGRR) and captions.
struct CorPronta {
    const char* legenda;
    int cor;
};
const QList<CorPronta>& CoresProntas();
// The colour of a panel's tag; any other tag gives 9726208.
int CorDaEtiqueta(int etiqueta);
// The accent list: "Azul", "Verde", "Laranja", "Roxo", "Amarelo".
QStringList Destaques();
// "$00946900  •  RGB(0, 105, 148)" for 9726208.
QString TextoCor(int cor);

// Stores the colour and the accent in the company row (through the write
// path; refused with "Existe outra operação em andamento. Finalize-a antes
// de salvar o tema." while another write runs) and then applies them to the
// theme values, the main window and its colour texts. Throws; on a failure
// nothing changed.
void SalvarEAplicar(int cor, int destaque);

} // namespace TemaCores

// "Aparência do Sistema": the system colour, from ten ready colours or a
// custom one, and the ribbon's accent, previewed and then stored and
// applied at once.
class TFormConfCor : public QDialog
{
    Q_OBJECT
public:
    explicit TFormConfCor(QWidget* parent = nullptr);

    QFrame* pnlHeader;
    QLabel* lblTitulo;
    QLabel* lblSubtitulo;
    QPushButton* btnFechar;
    QFrame* pnlBody;
    QFrame* pnlEspaco;
    QFrame* pnlPaleta;
    QList<QFrame*> pnlCores; // tags 0 to 9
    QPushButton* btnCorPersonalizada;
    QComboBox* cbMenu;
    QFrame* pnlPrevia;
    QLabel* lblCorValor;
    QFrame* pnlMiniatura;
    QFrame* pnlMiniCabecalho;
    QFrame* pnlMiniCard;
    QPushButton* btnMiniAcao;
    QPushButton* btnCancelar;
    QPushButton* btnSalvar;

    int CorSelecionada() const { return FCorSelecionada; }
    bool Alterado() const { return FAlterado; }

    void TemaClick(int etiqueta);
    void btnCorPersonalizadaClick();
    void btnSalvarClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void done(int resultado) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carregar();
    void Previa();

    int FCorSelecionada = 9726208;
    bool FAlterado = false;
    bool FCarregando = false;
    bool FSalvo = false;
};
