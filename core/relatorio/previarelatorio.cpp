/*
 * Shows a laid-out report in a dialog, one page at a time, with zoom, text search, printing and
 * saving. The form holds the current page, the zoom and the last item found. Changes to them end
 * in AtualizarPagina, which refreshes the bar and passes page, zoom and highlight to FolhaPrevia,
 * the widget that paints the sheet. The two zooms that follow the window are worked out again when
 * the viewport changes size. The functions for file names turn a report title into a name the save
 * dialog can propose and settle type and extension.
 */
#include "core/relatorio/previarelatorio.h"

#include "core/relatorio/naoimpresso.h"

#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "core/relatorio/filasimpressao.h"
#include "core/base/relogio.h"
#include "core/relatorio/relatoriosaida.h"

#include <QComboBox>
#include <algorithm>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// AtualizarZoom compares these captions with the text chosen, and other methods take combo
// positions 0 and 1 to mean them, so wording and order matter.
const char* const ZoomLargura = "Largura da página";
const char* const ZoomPagina = "Página inteira";
// In screen pixels, whatever the zoom.
constexpr double Borda = 12; // grey around the sheet

} // namespace

// ---------------------------------------------------------------------------
// FolhaPrevia
// ---------------------------------------------------------------------------
FolhaPrevia::FolhaPrevia(const DocumentoRelatorio& documento, QWidget* parent)
    : QWidget(parent), FDocumento(documento)
{
    setObjectName(QStringLiteral("folhaPrevia"));
    // Qt does not clear the background of such a widget, so paintEvent must cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The highlight is given in page pixels, before zoom; a null rectangle means none.
void FolhaPrevia::Mostrar(int pagina, double zoom, const QRectF& realce)
{
    FPagina = pagina;
    FZoom = zoom;
    FRealce = realce;
    const QSizeF t = FDocumento.folha.tamanho * zoom;
    // The fixed size is what the scroll area scrolls over: a page 794 px wide at zoom 1.5 takes
    // 1191 + 24 = 1215 pixels.
    setFixedSize(qCeil(t.width() + 2 * Borda), qCeil(t.height() + 2 * Borda));
    update();
}

void FolhaPrevia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const QSizeF t = FDocumento.folha.tamanho * FZoom;
    const QRectF folha(Borda, Borda, t.width(), t.height());
    p.fillRect(folha.translated(3, 3), QColor(0x50, 0x50, 0x50));
    p.fillRect(folha, Qt::white);
    // Without such a page, as in an empty document, the blank sheet stays.
    if (FPagina < 0 || FPagina >= FDocumento.paginas.size())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Moving before scaling keeps the border at its fixed width; from here on the page is drawn in
    // its own pixels.
    p.translate(Borda, Borda);
    p.scale(FZoom, FZoom);
    SaidaRelatorio::PintarPagina(p, FDocumento.paginas.at(FPagina));
    // Drawn over the page but translucent, so that the text found stays readable.
    if (!FRealce.isNull()) {
        p.setPen(QPen(QColor(0xE0, 0x90, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xE0, 0x40, 0x70));
        p.drawRect(FRealce.adjusted(-2, -1, 2, 1));
    }
}

// ---------------------------------------------------------------------------
// TFormPreviaRelatorio
// ---------------------------------------------------------------------------
TFormPreviaRelatorio::TFormPreviaRelatorio(const DocumentoRelatorio& documento, const MembroRelatorio* membro,
                                           QWidget* parent)
    : QDialog(parent), FDocumento(documento), FMembro(membro)
{
    setObjectName(QStringLiteral("TFormPreviaRelatorio"));
    const QString titulo = TituloUmaLinha(documento.folha.titulo);
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Visualização do relatório") : titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(Qt::WindowMaximized);
    resize(1100, 760);

    // Buttons in a QDialog are automatic defaults unless told otherwise, and Enter in the search
    // field would then press one as well. With focus by Tab only, a click leaves the focus where
    // it was.
    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    btnPrimeira = botao("btnPrimeira", QStringLiteral("|<"));
    btnPrimeira->setToolTip(QStringLiteral("Primeira página"));
    btnAnterior = botao("btnAnterior", QStringLiteral("<"));
    btnAnterior->setToolTip(QStringLiteral("Página anterior"));
    btnProxima = botao("btnProxima", QStringLiteral(">"));
    btnProxima->setToolTip(QStringLiteral("Próxima página"));
    btnUltima = botao("btnUltima", QStringLiteral(">|"));
    btnUltima->setToolTip(QStringLiteral("Última página"));
    for (QPushButton* b : {btnPrimeira, btnAnterior, btnProxima, btnUltima})
        b->setFixedWidth(36);
    lblPagina = new QLabel(this);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    // Room for four-digit page numbers, so that the buttons beside the label do not move as pages
    // turn.
    lblPagina->setMinimumWidth(lblPagina->fontMetrics().horizontalAdvance(QStringLiteral("Página 0000 de 0000")) + 8);
    lblPagina->setAlignment(Qt::AlignCenter);
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    cbZoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Filled before the combo is connected: adding the first item changes the index, and
    // AtualizarZoom would then run before areaPagina exists.
    cbZoom->addItems({QString::fromUtf8(ZoomLargura), QString::fromUtf8(ZoomPagina), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    edLocalizar = new QLineEdit(this);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setPlaceholderText(QStringLiteral("Localizar texto"));
    edLocalizar->setClearButtonEnabled(true);
    edLocalizar->setMinimumWidth(120);
    btnLocalizar = botao("btnLocalizar", QStringLiteral("Localizar"));
    btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir"));
    btnSalvar = botao("btnSalvar", QStringLiteral("Salvar"));
    btnFechar = botao("btnFechar", QStringLiteral("Fechar"));

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(8, 6, 8, 6);
    barra->addWidget(btnPrimeira);
    barra->addWidget(btnAnterior);
    barra->addWidget(lblPagina);
    barra->addWidget(btnProxima);
    barra->addWidget(btnUltima);
    barra->addSpacing(8);
    barra->addWidget(cbZoom);
    barra->addSpacing(8);
    barra->addWidget(edLocalizar, 1);
    barra->addWidget(btnLocalizar);
    barra->addSpacing(8);
    barra->addWidget(btnImprimir);
    barra->addWidget(btnSalvar);
    barra->addWidget(btnFechar);

    folhaPrevia = new FolhaPrevia(documento, this);
    areaPagina = new QScrollArea(this);
    areaPagina->setObjectName(QStringLiteral("areaPagina"));
    areaPagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    areaPagina->setBackgroundRole(QPalette::Dark);
    areaPagina->setWidget(folhaPrevia);
    // The viewport is watched rather than the dialog, because scroll bars that come and go also
    // change the room for the sheet.
    areaPagina->viewport()->installEventFilter(this);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addLayout(barra);
    raiz->addWidget(areaPagina, 1);

    // Without a member there is nothing to tell which file types are allowed, so saving is not
    // offered.
    btnSalvar->setVisible(FMembro && FMembro->SalvarPadrao() != SalvarNenhum);

    connect(btnPrimeira, &QPushButton::clicked, this, [this] { IrPara(0); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { IrPara(FPagina - 1); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { IrPara(FPagina + 1); });
    connect(btnUltima, &QPushButton::clicked, this, [this] { IrPara(Paginas() - 1); });
    connect(cbZoom, &QComboBox::currentIndexChanged, this, [this] { AtualizarZoom(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(edLocalizar->text()); });
    connect(edLocalizar, &QLineEdit::returnPressed, this, [this] { Localizar(edLocalizar->text()); });
    // A search text changed by hand starts afresh at the page shown, instead of after the last
    // match of the old text.
    connect(edLocalizar, &QLineEdit::textEdited, this, [this] {
        FAchadaPagina = -1;
        FAchadoItem = -1;
    });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    // Gives the page and the bar their first state. The window has no final size yet, so showEvent
    // and the viewport's resize work the zoom out again.
    AtualizarZoom();
}

int TFormPreviaRelatorio::Paginas() const { return static_cast<int>(FDocumento.paginas.size()); }

// Callers may pass a page outside the document, as the buttons and keys do with FPagina - 1 and +
// 1: with 3 pages, 5 becomes 2, and with none the result is 0. The new page is shown from its top.
void TFormPreviaRelatorio::IrPara(int pagina)
{
    FPagina = std::clamp(pagina, 0, std::max(0, Paginas() - 1));
    AtualizarPagina();
    areaPagina->verticalScrollBar()->setValue(0);
}

void TFormPreviaRelatorio::AtualizarZoom()
{
    const QString modo = cbZoom->currentText();
    const QSizeF folha = FDocumento.folha.tamanho;
    const QSize vista = areaPagina->viewport()->size();
    // The room left after both borders and 2 spare pixels, which absorb the rounding up in
    // Mostrar. A viewport 1100 wide and a page of 794 give (1100 - 26) / 794, about 1.35.
    if (modo == QString::fromUtf8(ZoomLargura))
        FZoom = (vista.width() - 2 * Borda - 2) / folha.width();
    else if (modo == QString::fromUtf8(ZoomPagina))
        FZoom = std::min((vista.width() - 2 * Borda - 2) / folha.width(), (vista.height() - 2 * Borda - 2) / folha.height());
    else
        FZoom = QString(modo).remove(QLatin1Char('%')).toDouble() / 100.0;
    // Also catches a viewport smaller than the borders, where the room and so the zoom would come
    // out negative.
    FZoom = std::clamp(FZoom, 0.1, 8.0);
    AtualizarPagina();
}

void TFormPreviaRelatorio::AtualizarPagina()
{
    const int n = Paginas();
    lblPagina->setText(n == 0 ? QStringLiteral("Sem páginas") : QStringLiteral("Página %1 de %2").arg(FPagina + 1).arg(n));
    btnPrimeira->setEnabled(FPagina > 0);
    btnAnterior->setEnabled(FPagina > 0);
    btnProxima->setEnabled(FPagina < n - 1);
    btnUltima->setEnabled(FPagina < n - 1);
    QRectF realce;
    // The highlight shows only while the page of the match is on screen; it returns when the user
    // comes back to that page.
    if (FAchadaPagina == FPagina && FAchadoItem >= 0 && FAchadaPagina < n
        && FAchadoItem < FDocumento.paginas.at(FAchadaPagina).itens.size())
        realce = FDocumento.paginas.at(FAchadaPagina).itens.at(FAchadoItem).ret;
    folhaPrevia->Mostrar(FPagina, FZoom, realce);
}

bool TFormPreviaRelatorio::Localizar(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return false;
    const int n = Paginas();
    // Goes on after the last match even if the user has turned pages since; without one, starts at
    // the first item of the page shown.
    int pagina = FAchadaPagina >= 0 ? FAchadaPagina : FPagina;
    int item = FAchadaPagina >= 0 ? FAchadoItem + 1 : 0;
    // Every item of every page once, starting after the last one found.
    for (int volta = 0; volta <= n; ++volta) {
        // Wraps to the first page. The loop makes n + 1 turns because the starting page is visited
        // twice, first from the starting item and at the end from its top: with 3 pages, from page
        // index 1, the order is 1, 2, 0, 1. A match that is the only one is therefore found again.
        if (pagina >= n) {
            pagina = 0;
            item = 0;
        }
        if (n == 0)
            break;
        const auto& itens = FDocumento.paginas.at(pagina).itens;
        for (; item < itens.size(); ++item) {
            const ItemPagina& i = itens.at(item);
            if (i.tipo == ItemPagina::Texto && i.texto.contains(texto, Qt::CaseInsensitive)) {
                FAchadaPagina = pagina;
                FAchadoItem = item;
                FPagina = pagina;
                // The sheet is brought up to date before scrolling. ensureVisible works in widget
                // pixels, hence the item's position times the zoom; the margins of 50 and 80 keep
                // some of the surroundings in view.
                AtualizarPagina();
                const double y = i.ret.top() * FZoom;
                areaPagina->ensureVisible(qRound(i.ret.left() * FZoom), qRound(y), 50, 80);
                return true;
            }
        }
        ++pagina;
        item = 0;
    }
    // Clears the old match, so its highlight disappears and the next search starts from the page
    // shown.
    FAchadaPagina = -1;
    FAchadoItem = -1;
    AtualizarPagina();
    Dialogos::Informacao(QStringLiteral("O texto \"%1\" não foi encontrado.").arg(texto));
    return false;
}

void TFormPreviaRelatorio::Salvar(TipoSalvar tipo, const QString& arquivo)
{
    SaidaRelatorio::Gravar(tipo, FontePaginas::De(FDocumento), arquivo);
}

void TFormPreviaRelatorio::btnImprimirClick()
{
    // Cancelling the choice of printer returns to the preview with nothing printed.
    TFormEscolherImpressora escolha(this);
    if (Dialogos::Executar(escolha) != QDialog::Accepted)
        return;
    const QString impressora = escolha.Impressora();
    // The preview stays open: print again, or leave it.
    ImprimirOuEscolher([&] { SaidaRelatorio::Imprimir(FontePaginas::De(FDocumento), impressora); }, {},
                       Dialogos::Icone::Erro, QString());
}

void TFormPreviaRelatorio::btnSalvarClick()
{
    if (!FMembro)
        return;
    const QList<TipoSalvar> tipos = FMembro->TiposSalvar();
    if (tipos.isEmpty())
        return;
    // Kept in the same order as tipos: the position of the filter chosen leads back to its type
    // below.
    QStringList filtros;
    for (TipoSalvar t : tipos)
        filtros.append(FiltroTipoSalvar(t));
    QFileDialog dialogo(this, QStringLiteral("Salvar relatório"));
    dialogo.setObjectName(QStringLiteral("dlgSalvarRelatorio"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters(filtros);
    dialogo.selectNameFilter(filtros.first());
    // Proposes title and date with the extension of the first type, which matches the filter
    // selected above.
    dialogo.selectFile(NomeArquivoRelatorio(FDocumento.folha.titulo, Relogio::Hoje()) + QLatin1Char('.')
                       + ExtensaoTipoSalvar(tipos.first()));
    if (Dialogos::Executar(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    // The chosen filter sets the type, with the first type as fallback. ArquivoSalvar may still
    // change it when the name typed ends in the extension of another allowed type, so it must run
    // before Salvar.
    TipoSalvar tipo = tipos.first();
    const qsizetype escolhido = filtros.indexOf(dialogo.selectedNameFilter());
    if (escolhido >= 0)
        tipo = tipos.at(escolhido);
    const QString arquivo = ArquivoSalvar(dialogo.selectedFiles().first(), tipos, tipo);
    ProtegerAcao([&] { Salvar(tipo, arquivo); });
}

void TFormPreviaRelatorio::showEvent(QShowEvent* evento)
{
    // Maximised: the whole work area of its screen, also where no window
    // manager applies the maximised state.
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(evento);
    // Positions 0 and 1 depend on the size just given to the window; a percentage does not.
    if (cbZoom->currentIndex() <= 1)
        AtualizarZoom();
}

bool TFormPreviaRelatorio::eventFilter(QObject* objeto, QEvent* evento)
{
    // The zoom that follows the window is worked out from the sheet's real
    // room, each time that room changes.
    if (objeto == areaPagina->viewport() && evento->type() == QEvent::Resize && cbZoom->currentIndex() <= 1)
        AtualizarZoom();
    // The resize is only observed here; the viewport still has to handle it.
    return QDialog::eventFilter(objeto, evento);
}

void TFormPreviaRelatorio::keyPressEvent(QKeyEvent* evento)
{
    // Turns whole pages rather than scrolling. Keys that the focused widget handles itself do not
    // get here.
    switch (evento->key()) {
    case Qt::Key_PageDown: IrPara(FPagina + 1); return;
    case Qt::Key_PageUp: IrPara(FPagina - 1); return;
    default: break;
    }
    QDialog::keyPressEvent(evento);
}

// Cleans each part between "|" marks and joins those left with " - ": "Vendas | Março/2024" gives
// "Vendas - Março-2024". The result is empty when no part has a letter or digit, which
// NomeArquivoRelatorio relies on for its fallback.
QString NomeArquivoDeTitulo(const QString& titulo)
{
    QStringList partes;
    for (const QString& parte : TituloUmaLinha(titulo).split(QLatin1Char('|'))) {
        QString p;
        for (const QChar c : parte) {
            // Slashes become hyphens so that dates stay readable: 01/02/2024 turns into
            // 01-02-2024. Other characters that file names may not hold are dropped, as are
            // unprintable ones.
            if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
                p += QLatin1Char('-');
            else if (c.isPrint() && !QStringLiteral(":*?\"<>").contains(c))
                p += c;
        }
        // The marks around a caption (".: Etiquetas Simples :.") are no part
        // of the name; a leading dot would even hide the file.
        while (!p.isEmpty() && !p.front().isLetterOrNumber() && p.front() != QLatin1Char('('))
            p.remove(0, 1);
        // With the loop above, ". Etiquetas Simples ." loses the dot and blank at each end and
        // becomes "Etiquetas Simples". An opening parenthesis at the front is kept.
        while (!p.isEmpty() && (p.back().isSpace() || p.back() == QLatin1Char('.') || p.back() == QLatin1Char('-')))
            p.chop(1);
        // Closes the gaps left by dropped characters: "A : B" has become "A", two blanks and "B",
        // and ends as "A B".
        p = p.simplified();
        // A part such as "()" gets through the trimming but names nothing, so it is left out.
        if (std::any_of(p.cbegin(), p.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
            partes.append(p);
    }
    return partes.join(QStringLiteral(" - "));
}

// tipo goes in as the type of the filter and comes out as the type to write. A typed extension of
// an allowed type wins, in upper or lower case. Any other ending is taken as part of the name and
// kept: with a type whose extension is pdf, "Vendas 1.5" becomes "Vendas 1.5.pdf".
QString ArquivoSalvar(const QString& arquivo, const QList<TipoSalvar>& tipos, TipoSalvar& tipo)
{
    const QString extensao = QFileInfo(arquivo).suffix();
    for (TipoSalvar t : tipos)
        if (!extensao.isEmpty() && extensao.compare(ExtensaoTipoSalvar(t), Qt::CaseInsensitive) == 0) {
            tipo = t;
            return arquivo;
        }
    return arquivo + QLatin1Char('.') + ExtensaoTipoSalvar(tipo);
}

// The date uses hyphens, since slashes would be read as folders: a title with nothing usable on 5
// March 2024 gives "Relatório 05-03-2024".
QString NomeArquivoRelatorio(const QString& titulo, const QDate& data)
{
    QString nome = NomeArquivoDeTitulo(titulo);
    if (nome.isEmpty())
        nome = QStringLiteral("Relatório");
    return nome + QLatin1Char(' ') + data.toString(QStringLiteral("dd-MM-yyyy"));
}

// ---------------------------------------------------------------------------
// TFormEscolherImpressora
// ---------------------------------------------------------------------------
TFormEscolherImpressora::TFormEscolherImpressora(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormEscolherImpressora"));
    setWindowTitle(QStringLiteral("Imprimir"));
    auto* rotulo = new QLabel(QStringLiteral("Impressora:"), this);
    cbImpressora = new QComboBox(this);
    cbImpressora->setObjectName(QStringLiteral("cbImpressora"));
    cbImpressora->setMinimumWidth(280);
    const FilasImpressao::Filas filas = FilasImpressao::ConsultarSemErro();
    cbImpressora->addItems(filas.nomes);
    // A negative index means no default printer is known; the combo then stays on its first entry.
    if (filas.padrao >= 0)
        cbImpressora->setCurrentIndex(filas.padrao);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter accepts the printer already selected.
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(cbImpressora, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(linha);
    raiz->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Empty when the list of printers is empty, even if the dialog was accepted.
QString TFormEscolherImpressora::Impressora() const { return cbImpressora->currentText(); }
