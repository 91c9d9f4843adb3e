/*
 * Builds and drives the receipt preview window: a printer list, print and save buttons and a
 * read-only text box. The constructor sets up the controls, the font and the printer list, and
 * ConfigurarCupom78 then supplies the document. FLinhas is the copy that printing and saving read;
 * the text box only displays it. The window title also serves as the print job's title and the
 * basis of the proposed file name. Shortcut keys meet in TratarTecla, whether they arrive through
 * the event filter or at the form itself, and trigger the same buttons as the mouse.
 */
#include "counter/formvisao.h"

#include "core/relatorio/naoimpresso.h"

#include "core/base/arquivolinhas.h"
#include "core/ui/biblioteca.h"
#include "core/ui/cabecalhotela.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/previarelatorio.h"
#include "core/ui/kit.h"
#include "core/base/sessao.h"
#include "counter/impressao.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

int TamanhoFonteVisao()
{
    int tamanho = 8;
    ArquivoLinhas fonte(Caminhos::Salao(QStringLiteral("fonte.INI")));
    if (fonte.Existe() && fonte.Carregar() && fonte.TemLinha(1)) {
        bool ok = false;
        // The result goes into a separate variable because toInt returns 0 on failure, and that 0
        // would be bounded to 6 instead of leaving the default 8. So " 12 " gives 12, "20" gives
        // 14, "3" gives 6 and "abc" gives 8.
        const int lido = fonte.Linha(1).trimmed().toInt(&ok);
        if (ok)
            tamanho = lido;
    }
    return qBound(6, tamanho, 14);
}

// The order matters: the controls must exist before the event filters are installed, since
// findChildren sees only what has been created by then. CarregarImpressoras needs ComboBox2 and
// btnImprimir, and AtualizarDica needs lblDica. FLinhas is still empty at the end, so the hint
// says there is nothing to show until ConfigurarCupom78 runs.
TFormVisao::TFormVisao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormVisao"));
    setWindowTitle(QStringLiteral("Visualizador de impressão"));
    setWindowFlag(Qt::FramelessWindowHint);

    // The subtitle is set with the document (ConfigurarCupom78).
    const CabecalhoTela cabecalho = MontarCabecalhoTela(this, QMargins(16, 10, 10, 10),
                                                        QStringLiteral("Visualizador de impressão"), QString(),
                                                        pnlHeader, lblTitulo, lblSubtitulo);
    btnFechar = BotaoFecharCruz(cabecalho);

    pnlBody = NovoPainel(this, QStringLiteral("pnlBody"));
    auto* corpo = new QVBoxLayout(pnlBody);
    corpo->setContentsMargins(10, 10, 10, 10);
    corpo->setSpacing(8);
    cabecalho.raiz->addWidget(pnlBody, 1);

    pnlToolbar = NovoPainel(pnlBody, QStringLiteral("pnlToolbar"));
    auto* barra = new QHBoxLayout(pnlToolbar);
    barra->setContentsMargins(10, 6, 10, 6);
    lblImpressora = NovoRotulo(pnlToolbar, QStringLiteral("Impressora"), QStringLiteral("lblImpressora"));
    ComboBox2 = new QComboBox(pnlToolbar);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->setMinimumWidth(240);
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), pnlToolbar);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // Enter reaching QDialog::keyPressEvent clicks the default button, which is why TratarTecla
    // does not handle that key.
    btnImprimir->setDefault(true);
    btnSalvar = NovoBotao(pnlToolbar, QStringLiteral("Salvar cópia"), QStringLiteral("btnSalvar"));
    lblDica = NovoRotulo(pnlToolbar, QString(), QStringLiteral("lblDica"));
    barra->addWidget(lblImpressora);
    barra->addWidget(ComboBox2);
    barra->addWidget(btnImprimir);
    barra->addWidget(btnSalvar);
    barra->addSpacing(12);
    barra->addWidget(lblDica, 1);
    corpo->addWidget(pnlToolbar);

    pnlDocumento = NovoPainel(pnlBody, QStringLiteral("pnlDocumento"));
    auto* doc = new QVBoxLayout(pnlDocumento);
    doc->setContentsMargins(8, 8, 8, 8);
    memDocumento = new QPlainTextEdit(pnlDocumento);
    memDocumento->setObjectName(QStringLiteral("memDocumento"));
    memDocumento->setReadOnly(true);
    // Without wrapping, one row on screen stays one element of FLinhas and one printed line.
    memDocumento->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDocumento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memDocumento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = memDocumento->palette();
    pal.setColor(QPalette::Base, QColor(QStringLiteral("#FEF2D3")));
    pal.setColor(QPalette::Text, Qt::black);
    memDocumento->setPalette(pal);
    doc->addWidget(memDocumento);
    corpo->addWidget(pnlDocumento, 1);

    // As a child of the form it also turns up in findChildren, so the filter loop below leaves out
    // the dialog and everything inside it. Otherwise Esc or Ctrl+S typed there would act on the
    // preview.
    SaveDialog = new QFileDialog(this, QStringLiteral("Salvar uma cópia do documento"));
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setNameFilters({QStringLiteral("Arquivo de texto (*.txt)"), QStringLiteral("Todos os arquivos (*.*)")});
    SaveDialog->setDefaultSuffix(QStringLiteral("txt"));
    // The question before overwriting is asked by btnSalvarClick, through
    // the dialog seam.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);

    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, &TFormVisao::btnImprimirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TFormVisao::btnSalvarClick);

    // The form sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != SaveDialog && !SaveDialog->isAncestorOf(w))
            w->installEventFilter(this);

    // 1. Font size.
    FTamanhoFonte = TamanhoFonteVisao();
    memDocumento->setFont(Impressao::FonteCupom(FTamanhoFonte));
    // 2. Printers.
    CarregarImpressoras();
    // 3. Size.
    AjustarTamanho();
    AtualizarDica();
}

// Fills the combo box and sets FSemImpressora, which records that the list was empty. The flag is
// needed because the placeholder item has a valid index and a non-empty text, so the combo box
// alone would look like a real choice to btnImprimirClick.
void TFormVisao::CarregarImpressoras()
{
    ComboBox2->clear();
    const QStringList impressoras = Impressao::Impressoras();
    FSemImpressora = impressoras.isEmpty();
    if (FSemImpressora) {
        ComboBox2->addItem(QStringLiteral("Nenhuma impressora instalada"));
        ComboBox2->setCurrentIndex(0);
        ComboBox2->setEnabled(false);
        btnImprimir->setEnabled(false);
        return;
    }
    ComboBox2->addItems(impressoras);
    const int padrao = Impressao::IndicePadrao();
    // With three printers, a default of 2 selects the third; -1 or 3 falls back to the first.
    ComboBox2->setCurrentIndex(padrao >= 0 && padrao < impressoras.size() ? padrao : 0);
    ComboBox2->setEnabled(true);
    btnImprimir->setEnabled(true);
}

// Caps the size at 1000 x 600 and at the free area of the screen: an 800 x 560 area gives 800 x
// 560, a 1920 x 1040 area gives 1000 x 600. The fixed rectangle serves only when no screen is
// known.
void TFormVisao::AjustarTamanho()
{
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1000, 600);
    resize(qMin(1000, area.width()), qMin(600, area.height()));
    CentrarEm(this, area);
}

// Replaces whatever document was loaded before. FLinhas must be assigned before the text box is
// filled and before AtualizarDica, as both read it.
void TFormVisao::ConfigurarCupom78(const QStringList& ALinhas, const QString& ATitulo)
{
    setWindowTitle(ATitulo);
    lblTitulo->setText(ATitulo);
    lblSubtitulo->setText(QStringLiteral("Pré-visualização em 42 colunas para impressora térmica de 78 mm"));
    memDocumento->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The size configured in fonte.INI is kept.
    memDocumento->setFont(Impressao::FonteCupom(FTamanhoFonte));
    FLinhas = ALinhas;
    memDocumento->setPlainText(FLinhas.join(QLatin1Char('\n')));
    // The view goes back to the first line and column, so a new document does not open at an old
    // scroll position.
    memDocumento->moveCursor(QTextCursor::Start);
    memDocumento->ensureCursorVisible();
    memDocumento->horizontalScrollBar()->setValue(0);
    AtualizarDica();
}

void TFormVisao::AtualizarDica()
{
    if (FLinhas.isEmpty())
        lblDica->setText(QStringLiteral("Nenhum conteúdo para visualizar."));
    else
        lblDica->setText(QStringLiteral("%1 linha(s)  -  Ctrl+P imprimir  -  Ctrl+S salvar").arg(FLinhas.size()));
}

// The styling is applied again on each show. Focus goes to the document last, so the arrow and
// page keys scroll the text at once.
void TFormVisao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AtualizarDica();
    AplicarEstiloFundo(pnlDocumento, TemaCorFundo);
    AplicarEstiloFundo(pnlToolbar, TemaCorFundo);
    AplicarEstiloFundo(pnlBody, TemaCorBorda);
    AplicarEstiloFundo(pnlHeader, TemaCorTitulo);
    ArredondarForm(this, 20, true, 1, 0);
    memDocumento->setFocus();
}

// Returns true when the key was used, which tells both callers to stop its delivery. The modifiers
// are compared exactly, so Ctrl+Shift+P is not a print command and Shift+Esc does not close the
// window.
bool TFormVisao::TratarTecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        reject();
        return true;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_P) {
        btnImprimir->click(); // does nothing while the button is disabled
        return true;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_S) {
        btnSalvar->click();
        return true;
    }
    return false;
}

// Sees a key before the focused child does, so the text box or combo box cannot consume a shortcut
// first. The event type is tested before the cast, which is valid only for key events.
bool TFormVisao::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && TratarTecla(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(o, e);
}

// Covers keys delivered to the form itself, which has no filter on itself, and keys its children
// ignored. The rest goes to QDialog for its standard handling.
void TFormVisao::keyPressEvent(QKeyEvent* e)
{
    if (TratarTecla(e))
        return;
    QDialog::keyPressEvent(e);
}

// The button is disabled first, so a second click or Ctrl+P does nothing while a message or the
// job is in progress. The checks run in order: an empty document is reported before a missing
// printer.
void TFormVisao::btnImprimirClick()
{
    btnImprimir->setEnabled(false);
    const QString primeiraLinha = QStringLiteral("Não foi possível imprimir.");
    QString falta;
    if (FLinhas.isEmpty())
        falta = QStringLiteral("Não há conteúdo para imprimir.");
    else if (FSemImpressora || ComboBox2->currentIndex() < 0 || ComboBox2->currentText().trimmed().isEmpty())
        falta = QStringLiteral("Selecione uma impressora válida.");
    if (!falta.isEmpty())
        Dialogos::Aviso(primeiraLinha + QLatin1Char('\n') + falta);
    else // the preview stays open: print again, or leave it
        ImprimirOuEscolher([&] { Impressao::ImprimirLinhas(ComboBox2->currentText(), FLinhas, windowTitle(), memDocumento->font()); },
                           {}, Dialogos::Icone::Aviso, primeiraLinha);
    // Restored from FSemImpressora rather than to true, so the button stays disabled when the list
    // held only the placeholder.
    btnImprimir->setEnabled(!FSemImpressora);
}

QString TFormVisao::PerguntarNomeArquivo()
{
    // The document's caption is the name proposed, in the folder last used.
    const QString proposto = NomeArquivoDeTitulo(windowTitle());
    if (!proposto.isEmpty())
        SaveDialog->selectFile(proposto + QStringLiteral(".txt"));
    if (Dialogos::Executar(*SaveDialog) != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string for an empty list, which the caller treats like a cancel.
    return SaveDialog->selectedFiles().value(0);
}

// A cancelled name or a refused overwrite leaves quietly through return; each failure is thrown as
// ErroSistema and becomes one message in the catch below.
void TFormVisao::btnSalvarClick()
{
    try {
        if (FLinhas.isEmpty())
            throw ErroSistema(QStringLiteral("Não há conteúdo para salvar."));
        QString nome = PerguntarNomeArquivo();
        if (nome.trimmed().isEmpty())
            return;
        // The suffix is added before the existence test, so the overwrite question concerns the
        // file that will really be written: "recibo" becomes "recibo.txt", while "recibo.csv" is
        // kept.
        if (QFileInfo(nome).suffix().isEmpty())
            nome += QStringLiteral(".txt");
        const QFileInfo destino(nome);
        if (destino.exists()) {
            if (destino.isDir())
                throw ErroSistema(QStringLiteral("%1 é uma pasta.").arg(nome));
            if (!Dialogos::Confirmar(QStringLiteral("%1 já existe.\nDeseja substituí-lo?").arg(destino.fileName()), false))
                return;
        }
        // QSaveFile writes to a temporary file and replaces the destination only on commit, so an
        // existing copy survives a failure before that point.
        QSaveFile arquivo(nome);
        if (!arquivo.open(QIODevice::WriteOnly))
            throw ErroSistema(arquivo.errorString());
        // Each line ends in a line feed, the last one too: "A" and "B" give the 4 bytes "A\nB\n".
        // The file is opened without the Text flag, so the line feeds are not translated.
        QByteArray dados;
        for (const QString& linha : FLinhas) {
            dados += linha.toUtf8();
            dados += '\n';
        }
        // The comparison is in bytes of UTF-8, not characters. Commit runs only after a complete
        // write; otherwise the temporary file is discarded with the QSaveFile.
        if (arquivo.write(dados) != dados.size() || !arquivo.commit())
            throw ErroSistema(arquivo.errorString());
    } catch (const std::exception& e) {
        Dialogos::Aviso(QStringLiteral("Não foi possível salvar o arquivo.\n") + MensagemDe(e));
    }
}
