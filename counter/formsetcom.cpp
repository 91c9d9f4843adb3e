/*
 * Editor for the coupon settings, kept as a text file in which the line number decides the
 * meaning. Carregar lays the file's lines over the defaults in FConfig, sets aside the lines past
 * the twentieth in FExcedentes and fills the fields. SalvarConfiguracao checks the fields,
 * replaces the eight edited lines and writes the two lists back together, so lines without a field
 * survive. FCarregando keeps the filling of the fields from counting as an edit, and FAlterado
 * makes reject ask before changes are lost. Two free functions also supply the default lines and a
 * default rate read from another file.
 */
#include "counter/formsetcom.h"

#include "core/base/arquivolinhas.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/ui/edicao.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "counter/impressao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

#include <limits>

namespace {

// Must equal the number of entries in PadroesSetupCupom: Carregar writes FConfig[n - 1] for n up
// to this value, and the lines after it are kept as surplus.
constexpr int LinhasSetup = 20;

const QString StatusCarregado = QStringLiteral("Configuracao carregada. As opcoes antigas foram preservadas.");
const QString StatusAlterado = QStringLiteral("Existem alteracoes que ainda nao foram salvas.");

QString ArquivoSetup() { return Caminhos::Salao(QStringLiteral("setup.INI")); }

// An integer within limits, from trimmed text.
bool InteiroEntre(const QString& texto, int minimo, int maximo, int* valor = nullptr)
{
    // toInt also reports failure for empty text and for numbers too large for an int. Thus " 8 "
    // yields 8, while "" and "99999999999" are refused.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < minimo || v > maximo)
        return false;
    // Written on success only; after a refusal the caller's variable keeps its previous value.
    if (valor)
        *valor = v;
    return true;
}

QString SimNao(bool marcado) { return marcado ? QStringLiteral("S") : QStringLiteral("N"); }
// Accepts "s" or " S " as yes; other text, including an empty line, counts as no. SimNao writes
// back the plain capital letter.
bool EhSim(const QString& texto) { return texto.trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0; }

} // namespace

QStringList PadroesSetupCupom()
{
    return {
        QStringLiteral("TX OPCIONAL"),        // 1
        QStringLiteral("10"),                 // 2
        QStringLiteral("5,00"),               // 3
        QStringLiteral("S"),                  // 4
        QStringLiteral("S"),                  // 5
        QStringLiteral("S"),                  // 6
        QStringLiteral("S"),                  // 7 service payment receipt
        QStringLiteral("S"),                  // 8
        QStringLiteral("15"),                 // 9
        QStringLiteral("7"),                  // 10 paper advance
        QStringLiteral("    OBRIGADO"),       // 11 first message
        QStringLiteral("  VOLTE SEMPRE.. "),  // 12 second message
        QStringLiteral("0"),                  // 13
        QStringLiteral("0"),                  // 14
        QStringLiteral("0"),                  // 15
        QStringLiteral("Visualizar"),         // 16 destination
        QStringLiteral("N"),                  // 17
        QStringLiteral("#27 + #118 + #140"),  // 18 drawer command
        QStringLiteral("N"),                  // 19 open the drawer
        QStringLiteral("8"),                  // 20 font size
    };
}

QString TaxaAdministrativaPadrao()
{
    ArquivoLinhas taxa(Caminhos::Salao(QStringLiteral("taxaadm.INI")));
    if (taxa.Existe() && taxa.Carregar() && taxa.TemLinha(1))
        return taxa.Linha(1);
    return QStringLiteral("0,00");
}

TFormSetCom::TFormSetCom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormSetCom"));
    setWindowTitle(QStringLiteral("Configuracao do cupom"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(640, 600);

    // Header: the keys under the subtitle.
    const CabecalhoTela cabecalho = MontarCabecalhoTela(
        this, QMargins(16, 10, 10, 10), QStringLiteral("Configuracao do cupom"),
        QStringLiteral("Defina a saida, o formato e as mensagens usadas na impressao"), pnlHeader, lblTitulo,
        lblSubtitulo);
    lblAtalhos = NovoRotulo(pnlHeader, QStringLiteral("Ctrl+S: salvar   Esc: fechar"), QStringLiteral("lblAtalhos"));
    lblAtalhos->setStyleSheet(QStringLiteral("color: white;"));
    cabecalho.textos->addWidget(lblAtalhos);
    btnFechar = BotaoFecharCruz(cabecalho);
    btnFechar->setAutoDefault(false);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(12, 12, 12, 12);
    cabecalho.raiz->addWidget(pnlBody, 1);
    pnlCard = NovoPainel(pnlBody, QStringLiteral("pnlCard"));
    auto* card = new QVBoxLayout(pnlCard);
    card->setSpacing(10);
    corpo->addWidget(pnlCard);

    // Receipt printing.
    pnlImpressao = new QGroupBox(QStringLiteral("Impressao do cupom"), pnlCard);
    pnlImpressao->setObjectName(QStringLiteral("pnlImpressao"));
    auto* gi = new QGridLayout(pnlImpressao);
    cbImpressora = new QComboBox(pnlImpressao);
    cbImpressora->setObjectName(QStringLiteral("cbImpressora"));
    // Free typing lets a saved printer name appear even if that printer is not in the list now.
    // NoInsert keeps typed names from becoming list entries.
    cbImpressora->setEditable(true);
    cbImpressora->setInsertPolicy(QComboBox::NoInsert);
    cbImpressora->setToolTip(QStringLiteral("Impressora, Visualizar ou Nao Imprimir"));
    cbImpressora->setMinimumWidth(280);
    cbFonte = new QComboBox(pnlImpressao);
    cbFonte->setObjectName(QStringLiteral("cbFonte"));
    // The same limits, 5 and 14, appear in Carregar and SalvarConfiguracao; the three places have
    // to change together, or a size could pass the check and still have no entry here.
    for (int t = 5; t <= 14; ++t)
        cbFonte->addItem(QString::number(t));
    edAvanco = NovaEdicao(pnlImpressao, QStringLiteral("edAvanco"), 2);
    CampoNumerico(edAvanco);
    // Digits only, so a minus sign cannot be typed. Empty text passes here and is refused on
    // saving.
    edAvanco->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edAvanco));
    chkImprimirPagamento = new QCheckBox(QStringLiteral("Imprimir cupom de pagamento de servico"), pnlImpressao);
    chkImprimirPagamento->setObjectName(QStringLiteral("chkImprimirPagamento"));
    gi->addWidget(new QLabel(QStringLiteral("Destino da saida *"), pnlImpressao), 0, 0);
    gi->addWidget(cbImpressora, 0, 1, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Tamanho da fonte"), pnlImpressao), 1, 0);
    gi->addWidget(cbFonte, 1, 1);
    gi->addWidget(new QLabel(QStringLiteral("Avanco do papel (linhas)"), pnlImpressao), 1, 2);
    gi->addWidget(edAvanco, 1, 3);
    gi->addWidget(chkImprimirPagamento, 2, 0, 1, 4);
    card->addWidget(pnlImpressao);

    // Cash drawer.
    pnlGaveta = new QGroupBox(QStringLiteral("Gaveta de dinheiro"), pnlCard);
    pnlGaveta->setObjectName(QStringLiteral("pnlGaveta"));
    auto* gg = new QGridLayout(pnlGaveta);
    chkGaveta = new QCheckBox(QStringLiteral("Abrir a gaveta durante o fechamento"), pnlGaveta);
    chkGaveta->setObjectName(QStringLiteral("chkGaveta"));
    lblComandoGaveta = NovoRotulo(pnlGaveta, QStringLiteral("Comando de abertura"), QStringLiteral("lblComandoGaveta"));
    edComandoGaveta = NovaEdicao(pnlGaveta, QStringLiteral("edComandoGaveta"));
    edComandoGaveta->setToolTip(QStringLiteral("Exemplo: #27 + #118 + #140"));
    gg->addWidget(chkGaveta, 0, 0, 1, 2);
    gg->addWidget(lblComandoGaveta, 1, 0);
    gg->addWidget(edComandoGaveta, 1, 1);
    card->addWidget(pnlGaveta);

    // Footer messages.
    pnlMensagens = new QGroupBox(QStringLiteral("Mensagens do rodape"), pnlCard);
    pnlMensagens->setObjectName(QStringLiteral("pnlMensagens"));
    auto* gm = new QGridLayout(pnlMensagens);
    edMensagem1 = NovaEdicao(pnlMensagens, QStringLiteral("edMensagem1"));
    edMensagem2 = NovaEdicao(pnlMensagens, QStringLiteral("edMensagem2"));
    for (QLineEdit* e : {edMensagem1, edMensagem2}) {
        e->setMaxLength(60);
        ForcarMaiusculas(e);
    }
    gm->addWidget(new QLabel(QStringLiteral("Primeira linha"), pnlMensagens), 0, 0);
    gm->addWidget(edMensagem1, 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("Segunda linha"), pnlMensagens), 1, 0);
    gm->addWidget(edMensagem2, 1, 1);
    card->addWidget(pnlMensagens);
    card->addStretch();

    // Footer.
    pnlRodape = NovoPainel(this, QStringLiteral("pnlRodape"));
    auto* rod = new QHBoxLayout(pnlRodape);
    rod->setContentsMargins(16, 8, 16, 10);
    lblStatus = NovoRotulo(pnlRodape, QString(), QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), pnlRodape);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setDefault(true);
    btnCancelar = NovoBotao(pnlRodape, QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    rod->addWidget(lblStatus, 1);
    rod->addWidget(btnSalvar);
    rod->addWidget(btnCancelar);
    cabecalho.raiz->addWidget(pnlRodape);

    // Tab follows this chain from top to bottom and across the group boxes. A new field has to be
    // linked in between its neighbours.
    setTabOrder(cbImpressora, cbFonte);
    setTabOrder(cbFonte, edAvanco);
    setTabOrder(edAvanco, chkImprimirPagamento);
    setTabOrder(chkImprimirPagamento, chkGaveta);
    setTabOrder(chkGaveta, edComandoGaveta);
    setTabOrder(edComandoGaveta, edMensagem1);
    setTabOrder(edMensagem1, edMensagem2);
    setTabOrder(edMensagem2, btnSalvar);
    setTabOrder(btnSalvar, btnCancelar);

    connect(btnFechar, &QPushButton::clicked, this, &TFormSetCom::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormSetCom::reject);
    connect(btnSalvar, &QPushButton::clicked, this, &TFormSetCom::btnSalvarClick);
    connect(cbImpressora, &QComboBox::editTextChanged, this, &TFormSetCom::CampoAlterado);
    connect(cbFonte, &QComboBox::currentIndexChanged, this, &TFormSetCom::CampoAlterado);
    for (QLineEdit* e : {edAvanco, edComandoGaveta, edMensagem1, edMensagem2})
        connect(e, &QLineEdit::textChanged, this, &TFormSetCom::CampoAlterado);
    connect(chkImprimirPagamento, &QCheckBox::toggled, this, &TFormSetCom::CampoAlterado);
    // The drawer fields follow the box in every case, while CampoAlterado ignores the change
    // during a load.
    connect(chkGaveta, &QCheckBox::toggled, this, [this] {
        AtualizarGaveta();
        CampoAlterado();
    });

    // The form sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Loading comes last because it needs the finished widgets. The signals are already connected
    // by then, which is why Carregar raises FCarregando.
    Carregar();
}

// Fills the screen from the file and ends in the unchanged state. The flag has to be raised before
// the first combo is touched, since clear and setEditText already emit the connected signals.
void TFormSetCom::Carregar()
{
    FCarregando = true;

    // 1. Destinations: the printers, then the two words.
    cbImpressora->clear();
    cbImpressora->addItems(Impressao::Impressoras());
    cbImpressora->addItem(QStringLiteral("Nao Imprimir"));
    cbImpressora->addItem(QStringLiteral("Visualizar"));

    // 2. The file's lines over the defaults.
    FConfig = PadroesSetupCupom();
    FExcedentes.clear();
    ArquivoLinhas setup(ArquivoSetup());
    if (setup.Existe() && setup.Carregar()) {
        // Only lines present in the file replace a default. A file with 12 lines sets entries 1 to
        // 12 and leaves 13 to 20 at their defaults.
        for (int n = 1; n <= LinhasSetup; ++n)
            if (setup.TemLinha(n))
                FConfig[n - 1] = setup.Linha(n);
        // A file of 23 lines leaves its last three here, to be written back after the twenty; a
        // shorter file gives an empty list.
        FExcedentes = setup.Linhas().mid(LinhasSetup);
    }

    // 3. Fields.
    cbImpressora->setCurrentIndex(-1);
    // Set as text, not by index, so a destination missing from the list is shown and saved
    // unchanged.
    cbImpressora->setEditText(FConfig.at(15));
    // Going through a number normalises the text: "08" finds the entry "8". A size outside 5 to
    // 14, or one that is not a number, falls back to 8.
    const int iFonte = cbFonte->findText(
        InteiroEntre(FConfig.at(19), 5, 14) ? QString::number(FConfig.at(19).trimmed().toInt()) : QStringLiteral("8"));
    cbFonte->setCurrentIndex(iFonte);
    int avanco = 0;
    // Accepts more than saving does. A stored "120" is shown as it is and must be corrected before
    // saving, as the limit there is 50; text that is not a number, or is negative, becomes 7.
    const QString textoAvanco = InteiroEntre(FConfig.at(9), 0, std::numeric_limits<int>::max(), &avanco)
                                    ? FConfig.at(9).trimmed()
                                    : QStringLiteral("7");
    // A longer value of an older file is shown whole (saving then refuses it).
    edAvanco->setMaxLength(qMax(2, textoAvanco.size()));
    edAvanco->setText(textoAvanco);
    chkImprimirPagamento->setChecked(EhSim(FConfig.at(6)));
    chkGaveta->setChecked(EhSim(FConfig.at(18)));
    edComandoGaveta->setText(FConfig.at(17));
    // The limit has to be raised before the text is set, because QLineEdit cuts text at its
    // maximum length. A stored message of 72 characters would otherwise lose 12 of them and be
    // saved that way.
    edMensagem1->setMaxLength(qMax(60, FConfig.at(10).size()));
    edMensagem1->setText(FConfig.at(10));
    edMensagem2->setMaxLength(qMax(60, FConfig.at(11).size()));
    edMensagem2->setText(FConfig.at(11));

    // 4. State.
    FAlterado = false;
    lblStatus->setText(StatusCarregado);
    // Called directly because toggled is emitted only on a change: if the box was already
    // unchecked and stays so, no signal would disable the command field.
    AtualizarGaveta();
    FCarregando = false;
}

void TFormSetCom::AtualizarGaveta()
{
    edComandoGaveta->setEnabled(chkGaveta->isChecked());
    lblComandoGaveta->setEnabled(chkGaveta->isChecked());
}

// Marks the screen as changed without comparing values, so typing a letter and deleting it still
// leads to the question on closing.
void TFormSetCom::CampoAlterado()
{
    if (FCarregando)
        return;
    FAlterado = true;
    lblStatus->setText(StatusAlterado);
}

// Returns false in every case, so a check can warn, move the focus and abandon the save in one
// return statement.
bool TFormSetCom::Aviso(const QString& texto, QWidget* campo)
{
    Dialogos::Aviso(texto);
    campo->setFocus();
    return false;
}

// Returns true only after the file is written. The checks stop at the first problem, and FConfig
// is not touched until they have all passed.
bool TFormSetCom::SalvarConfiguracao()
{
    // 1. Validation.
    const QString impressora = cbImpressora->currentText().trimmed();
    if (impressora.isEmpty())
        return Aviso(QStringLiteral("Selecione uma impressora, Visualizar ou Nao Imprimir."), cbImpressora);
    if (!InteiroEntre(cbFonte->currentText(), 5, 14))
        return Aviso(QStringLiteral("O tamanho da fonte deve estar entre 5 e 14."), cbFonte);
    if (!InteiroEntre(edAvanco->text(), 0, 50))
        return Aviso(QStringLiteral("O avanco do papel deve estar entre 0 e 50 linhas."), edAvanco);
    // The command is required only while the box is checked. With the box unchecked, its text is
    // still stored, so it is there when the drawer is enabled again.
    if (chkGaveta->isChecked() && edComandoGaveta->text().trimmed().isEmpty())
        return Aviso(QStringLiteral("Informe o comando usado para abrir a gaveta."), edComandoGaveta);

    // 2. The edited lines.
    FConfig[15] = impressora;
    FConfig[19] = cbFonte->currentText().trimmed();
    FConfig[9] = edAvanco->text().trimmed();
    FConfig[6] = SimNao(chkImprimirPagamento->isChecked());
    FConfig[18] = SimNao(chkGaveta->isChecked());
    FConfig[17] = edComandoGaveta->text().trimmed();
    // The messages are stored untrimmed, unlike the other texts, because spaces belong to them:
    // the default first message begins with four.
    FConfig[10] = edMensagem1->text();
    FConfig[11] = edMensagem2->text();

    // 3. The file.
    ArquivoLinhas arquivo(ArquivoSetup());
    // The whole file is rewritten: twenty lines first, then the surplus in its old order. Entries
    // without a field return as read, or as defaults where the file lacked them.
    arquivo.DefinirLinhas(FConfig + FExcedentes);
    const QString erro = arquivo.Salvar() ? QString() : arquivo.Erro();
    if (!erro.isEmpty()) {
        // On failure FAlterado stays true, so leaving still asks. The edits already in FConfig do
        // no harm to a retry, which sets the same entries again from the fields.
        Dialogos::Erro(QStringLiteral("Nao foi possivel salvar a configuracao:\n") + erro);
        return false;
    }
    FAlterado = false;
    lblStatus->setText(StatusCarregado);
    return true;
}

// Closes through done, which bypasses the question in reject; a refused or failed save leaves the
// screen open.
void TFormSetCom::btnSalvarClick()
{
    if (SalvarConfiguracao())
        done(QDialog::Accepted);
}

// Common exit for Esc, Cancel and the header's cross, and QDialog's own close handling comes here
// too. Unsaved changes lead to three ways out: Yes saves and closes, No discards, Cancel returns
// to the screen.
void TFormSetCom::reject()
{
    if (FAlterado) {
        const QMessageBox::StandardButton r = Dialogos::Caixa(
            Dialogos::Icone::Pergunta, QStringLiteral("Confirmação"),
            QStringLiteral("Deseja salvar as alteracoes antes de sair?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (r == QMessageBox::Yes) {
            if (SalvarConfiguracao())
                done(QDialog::Accepted);
            // Also reached when saving failed, so that answering Yes never closes the window with
            // the edits unsaved.
            return;
        }
        if (r != QMessageBox::No)
            return; // Cancelar: the screen stays open
    }
    QDialog::reject();
}

void TFormSetCom::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (tela) {
        const QRect area = tela->availableGeometry();
        // Shrinks the window to the usable screen but never enlarges it: with 560 pixels of free
        // height, the requested 600 become 560. It comes before the centring, which depends on the
        // final size.
        resize(qMin(width(), area.width()), qMin(height(), area.height()));
        CentrarEm(this, area);
    }
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    // The four rules are joined into one string because setStyleSheet replaces the sheet a widget
    // already has. A sheet on the card also applies to its children, the three group boxes.
    pnlCard->setStyleSheet(EstiloFundo(pnlCard, TemaCorFundo) + EstiloFundo(pnlImpressao, TemaCorFundo)
                           + EstiloFundo(pnlGaveta, TemaCorFundo) + EstiloFundo(pnlMensagens, TemaCorFundo));
    AplicarEstiloFundo(pnlRodape, TemaCorFundo);
    ArredondarForm(this, 20, true, 1, 0);
    cbImpressora->setFocus();
}

// Modifiers are compared exactly, so Ctrl+Shift+S is not taken as save. The result tells both
// callers whether the key is used up.
bool TFormSetCom::TratarTecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        btnSalvarClick();
        return true;
    }
    return false;
}

bool TFormSetCom::eventFilter(QObject* o, QEvent* e)
{
    // True stops the key here, before the focused control sees it, and keeps it from travelling up
    // to keyPressEvent and being handled twice.
    if (e->type() == QEvent::KeyPress && TratarTecla(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

// Covers keys delivered to the form itself, since the filter is installed on its child widgets
// only.
void TFormSetCom::keyPressEvent(QKeyEvent* e)
{
    if (TratarTecla(e))
        return;
    QDialog::keyPressEvent(e);
}
