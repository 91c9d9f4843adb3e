/*
 * Gives the program a single gate for modal windows. The message functions go through Caixa or
 * Escolha to Mostrar, which prepares a QMessageBox and hands it to Executar; that one refuses,
 * passes the dialog to the registered handler or runs it, depending on two replaceable functions
 * kept here. While the program loads, an adapter object is also registered, so that lower layers
 * reach the same gate without knowing the screens.
 */
#include "core/ui/dialogos.h"

#include "core/base/interfacedialogos.h"
#include "core/ui/formerro.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>

namespace {
Dialogos::Tratador g_tratador;
std::function<bool()> g_encerrando;
}

namespace Dialogos {

void DefinirTratador(Tratador tratador) { g_tratador = std::move(tratador); }
void DefinirEncerrando(std::function<bool()> encerrando) { g_encerrando = std::move(encerrando); }
bool TemTratador() { return static_cast<bool>(g_tratador); }

// The ending check comes first, so not even a registered handler sees a dialog by then.
int Executar(QDialog& dialogo)
{
    // The program is ending on a signal: nothing more is asked or shown.
    if (g_encerrando && g_encerrando())
        return QDialog::Rejected;
    if (g_tratador)
        return g_tratador(dialogo);
    return dialogo.exec();
}

namespace {

QMessageBox::StandardButton Mostrar(Icone icone, const QString& titulo, const QString& texto,
                                    QMessageBox::StandardButtons botoes, QMessageBox::StandardButton padrao,
                                    const QList<QPair<QMessageBox::StandardButton, QString>>& legendas,
                                    QMessageBox::StandardButton esc)
{
    // With no active window this is null and the box opens without a parent.
    QMessageBox caixa(QApplication::activeWindow());
    switch (icone) {
    case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
    case Icone::Aviso: caixa.setIcon(QMessageBox::Warning); break;
    case Icone::Erro: caixa.setIcon(QMessageBox::Critical); break;
    case Icone::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    }
    caixa.setObjectName(QStringLiteral("CaixaMensagem"));
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    caixa.setStandardButtons(botoes);
    if (padrao != QMessageBox::NoButton)
        caixa.setDefaultButton(padrao);
    // Independent of padrao; with NoButton Qt works out by itself which button Esc means.
    if (esc != QMessageBox::NoButton)
        caixa.setEscapeButton(esc);
    const struct { QMessageBox::StandardButton botao; const char* texto; } nomes[] = {
        {QMessageBox::Ok, "OK"}, {QMessageBox::Yes, "Sim"}, {QMessageBox::No, "Não"},
        {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Abort, "Abortar"},
        {QMessageBox::Retry, "Repetir"}, {QMessageBox::Ignore, "Ignorar"},
    };
    // button() gives null for a button the box lacks, so the table may list more than were asked
    // for.
    for (const auto& n : nomes)
        if (QAbstractButton* b = caixa.button(n.botao))
            b->setText(QString::fromUtf8(n.texto));
    // Runs after the standard captions so that the caller's own replace them.
    for (const auto& [botao, legenda] : legendas)
        if (QAbstractButton* b = caixa.button(botao))
            b->setText(legenda);
    const int r = Executar(caixa);
    // A test handler may answer with the button's code or click the button.
    if (caixa.clickedButton())
        return caixa.standardButton(caixa.clickedButton());
    // Without a click the result code itself is the answer. When Executar refuses, that is
    // Rejected, 0, the same value as NoButton: callers of Caixa and Escolha must expect it even
    // though no such button was offered.
    return static_cast<QMessageBox::StandardButton>(r);
}

} // namespace

QMessageBox::StandardButton Caixa(Icone icone, const QString& titulo, const QString& texto,
                                  QMessageBox::StandardButtons botoes, QMessageBox::StandardButton padrao)
{
    return Mostrar(icone, titulo, texto, botoes, padrao, {}, QMessageBox::NoButton);
}

QMessageBox::StandardButton Escolha(Icone icone, const QString& titulo, const QString& texto,
                                    const QList<QPair<QMessageBox::StandardButton, QString>>& botoes,
                                    QMessageBox::StandardButton padrao, QMessageBox::StandardButton esc)
{
    QMessageBox::StandardButtons todos;
    // The buttons are merged as flags, so each entry needs a different standard button: two
    // entries on Yes would give one button with the later caption.
    for (const auto& b : botoes)
        todos |= b.first;
    return Mostrar(icone, titulo, texto, todos, padrao, botoes, esc);
}

void Informacao(const QString& texto) { Caixa(Icone::Informacao, QStringLiteral("Informação"), texto); }
void Aviso(const QString& texto) { Caixa(Icone::Aviso, QStringLiteral("Aviso"), texto); }
void Erro(const QString& texto) { Caixa(Icone::Erro, QStringLiteral("Erro"), texto); }

// True only for an explicit Yes; Esc, or a refusal while the program ends, counts as no.
bool Confirmar(const QString& texto, bool padraoSim)
{
    return Caixa(Icone::Pergunta, QStringLiteral("Confirmação"), texto, QMessageBox::Yes | QMessageBox::No,
                 padraoSim ? QMessageBox::Yes : QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace Dialogos

namespace {

// The dialog seam of the layers below the screens, through these dialogs.
class DialogosDaTela final : public InterfaceDialogos
{
public:
    void Erro(const QString& texto) override { Dialogos::Erro(texto); }
    // Blocks until the window is answered; true only if it was accepted, so a refusal while the
    // program ends gives false.
    bool ConectarLocal(const QString& endereco) override
    {
        TFormErro janela;
        janela.Label2->setText(QStringLiteral("IP do servidor : ") + endereco);
        return Dialogos::Executar(janela) == QDialog::Accepted;
    }
};

// Static, so the address handed over below stays valid while the program runs.
DialogosDaTela g_dialogosDaTela;

} // namespace

// Installed before main. Every program linking the screens' library keeps
// this object: the library's link line names the symbol (CMakeLists.txt).
extern "C" {
// A const at namespace scope is private to its file by default; this declaration exports the
// symbol so that the link line can name it.
extern const bool QuirvelDialogosInstalados;
// The value is of no interest: initialising it is what runs the installation.
const bool QuirvelDialogosInstalados = [] {
    InstalarInterfaceDialogos(&g_dialogosDaTela);
    return true;
}();
}
