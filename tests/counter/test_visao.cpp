/*
 * Drives the print preview window with a receipt of 42 columns and checks what it shows, prints
 * and saves. A test sets the printer list before it builds the window, then queues the answers to
 * coming dialogs before the click or key that opens them, since those dialogs hold the call until
 * they close. Printed jobs go to a PDF named through DefinirDestinoTeste and are read back with
 * the pdftotext and pdfinfo programs, which must be on the path. Saved copies go to a temporary
 * folder that lasts for one test and are compared byte by byte.
 */
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "counter/formvisao.h"
#include "counter/impressao.h"
#include "support/ambienteteste.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Padding for the receipt of 42 columns: a title of 17 characters gets (42 - 17) / 2, rounded down
// to 12 spaces, and one of 14 gets exactly 14.
QString B(int n) { return QString(n, QLatin1Char(' ')); }

// A failed QVERIFY here marks the test as failed but returns only from this helper, so the calling
// test goes on. The file is closed when f goes out of scope, so the content is on disk before the
// caller reads it.
void Escrever(const QString& caminho, const QByteArray& conteudo)
{
    // Opening for writing creates the file but not its folders, so the path has to exist first.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// A file that can't be opened gives an empty array, the same as an empty file. The tests compare
// the result with content that isn't empty, so a missing file still fails them.
QByteArray Ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a PDF (one page, or all with pagina 0), as pdftotext lays it out.
QString TextoPdf(const QString& pdf, int pagina = 0)
{
    // Keeps text that shares a printed line on one line of output, so the quantity at the left and
    // the total at the right of the receipt aren't split apart.
    QStringList args{QStringLiteral("-layout")};
    // The same number as first and last page limits the output to that page. pdftotext counts
    // pages from 1, which leaves 0 free to mean the whole document.
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    // The dash sends the text to standard output instead of a file beside the PDF.
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // False when the program couldn't start as well as when 30 seconds ran out. Both give an empty
    // text, which then fails the caller's comparison.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads one field from the "Name:   value" lines that pdfinfo prints. A field that isn't there
// gives an empty string. The name goes into the pattern unescaped, so it must hold no characters
// special to regular expressions.
QString InfoPdf(const QString& pdf, const QString& campo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000))
        return QString();
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    // The multiline option makes ^ and $ match at each line; without it only a field on the first
    // line of the output could be found.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(campo), QRegularExpression::MultilineOption);
    return re.match(saida).captured(1).trimmed();
}

// The non-empty lines of a text, trimmed.
QStringList LinhasCheias(const QString& texto)
{
    QStringList r;
    // pdftotext ends a page with a form feed, which lands in front of the next page's first line.
    // It has to go, or that line wouldn't equal the text that was printed.
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty() && l.trimmed() != QStringLiteral("\f"))
            r << l.trimmed().remove(QLatin1Char('\f'));
    return r;
}

// Eight lines, and the tests count on that number: "8 linha(s)" includes the two blank ones at the
// end, which must survive display and saving. The item line fills the 42 columns exactly, 9 + 28 +
// 5 characters. The accented client name is there to exercise the UTF-8 output.
QStringList Documento()
{
    return {B(12) + "SALAO BELEZA PURA", QString(42, '='), B(14) + "CUPOM DE VENDA",
            "Cliente: JOSÉ CONCEIÇÃO", "ESCOVA", "1 x 50,00" + B(28) + "50,00", "", ""};
}

// Answers the file dialog with a name, as a user typing it and pressing Salvar.
// Chooses the file in the save dialog; the name the dialog proposed goes to
// `proposto` when given.
RegistroDialogos::Passo EscolherArquivo(const QString& caminho, QString* proposto = nullptr)
{
    // The step runs later, when the dialog opens, so the path is captured by value. `proposto` is
    // kept as a bare pointer and must still be alive at that moment.
    return [caminho, proposto](QDialog& d) {
        // Any other kind of dialog gives a null pointer here and is rejected, so a step that meets
        // the wrong window doesn't accept it.
        auto* dialogo = qobject_cast<QFileDialog*>(&d);
        if (!dialogo)
            return int(QDialog::Rejected);
        // Read before selectFile below replaces the proposed name with the test's own.
        if (proposto)
            *proposto = QFileInfo(dialogo->selectedFiles().value(0)).fileName();
        dialogo->selectFile(caminho);
        return int(QDialog::Accepted);
    };
}

} // namespace

// Qt Test runs init and cleanup around each slot and around each row of a _data slot, so a row
// starts with an empty folder and a fresh dialog record.
class TestVisao : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteTeste> FAmbiente;
    std::unique_ptr<QTemporaryDir> FPasta; // where the tests save files

    // Only joins the names and creates nothing, so "nao/existe/x.pdf" stays a path whose folder is
    // missing.
    QString Pasta(const QString& nome) const { return FPasta->filePath(nome); }

private slots:
    // Index 1 preselects "Termica 78", the name the printing tests expect. No destination is given
    // here, so a print job fails until the test calls DefinirDestinoTeste.
    void init()
    {
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(), QString(), BaseTeste::Nenhuma);
        FPasta = std::make_unique<QTemporaryDir>();
        Impressao::DefinirImpressorasTeste({QStringLiteral("Laser Escritorio"), QStringLiteral("Termica 78")}, 1);
    }
    // The printer setup is made through static calls and would outlive the window and the test, so
    // it is put back here. Resetting FPasta deletes the folder with the files saved in it.
    void cleanup()
    {
        Impressao::RestaurarImpressao();
        FPasta.reset();
        FAmbiente.reset();
    }

    // The size is a whole number held between 6 and 14, and text that isn't one gives 8. So -3 is
    // a number and rises to 6, and 20 drops to 14, but 99999999999999 doesn't fit an int and
    // counts as unreadable, giving 8 rather than 14.
    void tamanhoFonte_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("esperado");
        QTest::newRow("sem arquivo") << false << QByteArray() << 8;
        QTest::newRow("arquivo vazio") << true << QByteArray() << 8;
        QTest::newRow("linha vazia") << true << QByteArray("\n") << 8;
        QTest::newRow("5 sobe para 6") << true << QByteArray("5\n") << 6;
        QTest::newRow("6") << true << QByteArray("6\n") << 6;
        QTest::newRow("10 com brancos") << true << QByteArray("  10  \r\n") << 10;
        QTest::newRow("14") << true << QByteArray("14") << 14;
        QTest::newRow("15 desce para 14") << true << QByteArray("15\n") << 14;
        QTest::newRow("20 desce para 14") << true << QByteArray("20\n") << 14;
        QTest::newRow("negativo") << true << QByteArray("-3\n") << 6;
        QTest::newRow("texto") << true << QByteArray("abc\n") << 8;
        QTest::newRow("decimal") << true << QByteArray("9,5\n") << 8;
        QTest::newRow("enorme") << true << QByteArray("99999999999999\n") << 8;
        // The length is passed because the text holds a zero byte, where a plain literal would be
        // cut. The literal is split in two so that the 2 isn't read as part of the octal escape.
        QTest::newRow("binario") << true << QByteArray("1\0" "2", 3) << 8;
    }
    void tamanhoFonte()
    {
        QFETCH(bool, existe);
        QFETCH(QByteArray, conteudo);
        QFETCH(int, esperado);
        // Written before the window below is built, so that its constructor already finds the
        // size. The row "sem arquivo" leaves the file out altogether.
        if (existe)
            Escrever(Caminhos::Salao(QStringLiteral("fonte.INI")), conteudo);
        QCOMPARE(TamanhoFonteVisao(), esperado);
        TFormVisao f;
        QCOMPARE(f.TamanhoFonte(), esperado);
        QCOMPARE(f.memDocumento->font().pointSize(), esperado);
        // Loading the document keeps the configured size.
        f.ConfigurarCupom78(Documento(), QStringLiteral("Cupom de venda 000001"));
        QCOMPARE(f.memDocumento->font().pointSize(), esperado);
        // QFontInfo describes the font the system really matched, while QFont only repeats what
        // was asked for. Columns line up only if the matched one is monospaced.
        QVERIFY(QFontInfo(f.memDocumento->font()).fixedPitch());
    }

    // The file is written as FONTE.ini, while the other tests use fonte.INI, so the reader must
    // ignore case even where the file system doesn't. The 12 differs from the fallback of 8, so a
    // file that wasn't found would show.
    void nomeDoArquivoSemCaixa()
    {
        Escrever(Caminhos::Raiz() + QStringLiteral("/salao/FONTE.ini"), "12\n");
        QCOMPARE(TamanhoFonteVisao(), 12);
    }

    void configurarCupom78()
    {
        TFormVisao f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Visualizador de impressão"));
        f.ConfigurarCupom78(Documento(), QStringLiteral("Cupom de venda 000123"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Cupom de venda 000123"));
        QCOMPARE(f.lblTitulo->text(), QStringLiteral("Cupom de venda 000123"));
        QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Pré-visualização em 42 colunas para impressora térmica de 78 mm"));
        QCOMPARE(f.lblDica->text(), QStringLiteral("8 linha(s)  -  Ctrl+P imprimir  -  Ctrl+S salvar"));
        // Splitting the text again proves that no line was lost, trimmed or joined, the two blank
        // ones at the end included.
        QCOMPARE(f.memDocumento->toPlainText().split(QLatin1Char('\n')), Documento());
        QVERIFY(f.memDocumento->isReadOnly());
        QCOMPARE(f.memDocumento->lineWrapMode(), QPlainTextEdit::NoWrap);
        // With the cursor at 0 the view opens at the top of the receipt; left after the last line,
        // a long one would open at its end.
        QCOMPARE(f.memDocumento->textCursor().position(), 0);
        QCOMPARE(f.memDocumento->palette().color(QPalette::Base), QColor(QStringLiteral("#FEF2D3")));
        QVERIFY(f.width() <= 1000 && f.height() <= 600);
        QVERIFY(f.btnImprimir->isDefault());
        QCOMPARE(f.btnImprimir->text(), QStringLiteral("Imprimir"));
        QCOMPARE(f.btnSalvar->text(), QStringLiteral("Salvar cópia"));
        QCOMPARE(f.SaveDialog->windowTitle(), QStringLiteral("Salvar uma cópia do documento"));
        QCOMPARE(f.SaveDialog->defaultSuffix(), QStringLiteral("txt"));
    }

    void listaDeImpressoras_data()
    {
        QTest::addColumn<QStringList>("impressoras");
        QTest::addColumn<int>("padrao");
        QTest::addColumn<QString>("selecionada");
        QTest::newRow("padrao na lista") << QStringList{"Laser Escritorio", "Termica 78"} << 1 << "Termica 78";
        // -1 stands for no default printer. The list still has entries, so the first is selected
        // and printing stays possible.
        QTest::newRow("padrao invalido pega a primeira") << QStringList{"Laser Escritorio", "Termica 78"} << -1
                                                         << "Laser Escritorio";
    }
    void listaDeImpressoras()
    {
        QFETCH(QStringList, impressoras);
        QFETCH(int, padrao);
        QFETCH(QString, selecionada);
        // Replaces the list that init set, and does so before the window below fills its combo
        // box.
        Impressao::DefinirImpressorasTeste(impressoras, padrao);
        TFormVisao f;
        QCOMPARE(f.ComboBox2->count(), impressoras.size());
        QCOMPARE(f.ComboBox2->currentText(), selecionada);
        QVERIFY(f.ComboBox2->isEnabled());
        QVERIFY(f.btnImprimir->isEnabled());
    }

    // Without a printer the combo box shows a notice in place of a name and printing is off, but
    // saving a copy doesn't depend on it.
    void semImpressoraSalvarAindaFunciona()
    {
        Impressao::DefinirImpressorasTeste({}, -1);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78(Documento(), QStringLiteral("Cupom de venda 000002"));
        QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("Nenhuma impressora instalada"));
        QVERIFY(!f.ComboBox2->isEnabled());
        QVERIFY(!f.btnImprimir->isEnabled());
        // The click on the disabled button and the shortcut must both do nothing, not even show an
        // error, which the empty dialog record confirms.
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QTest::keyClick(f.memDocumento, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(dialogos.Registros().isEmpty());

        const QString destino = Pasta(QStringLiteral("sem-impressora"));
        // Queued before the key press, because Ctrl+S doesn't return until the save dialog has
        // closed.
        dialogos.Depois(EscolherArquivo(destino));
        QTest::keyClick(f.memDocumento, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogos.Registros().size(), 1);
        QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Salvar uma cópia do documento"));
        QVERIFY(QFile::exists(destino + QStringLiteral(".txt")));
    }

    void documentoVazio()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78({}, QStringLiteral("Vazio"));
        QCOMPARE(f.lblDica->text(), QStringLiteral("Nenhum conteúdo para visualizar."));
        // Both buttons can be clicked with an empty document; the refusal comes at the click, with
        // a reason of its own for each action.
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogos.Textos(), (QStringList{QStringLiteral("Não foi possível imprimir.\nNão há conteúdo para imprimir."),
                                                 QStringLiteral("Não foi possível salvar o arquivo.\nNão há conteúdo para salvar.")}));
        QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Aviso"));
        QVERIFY(f.btnImprimir->isEnabled()); // enabled again: there are printers
    }

    // The default suffix is added only to a name that has none: "caixa12" becomes "caixa12.txt",
    // while "copia.log" keeps its own.
    void salvar_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("sem extensao ganha .txt") << "caixa12" << "caixa12.txt";
        QTest::newRow("com .txt") << "cupom.txt" << "cupom.txt";
        QTest::newRow("outra extensao mantida") << "copia.log" << "copia.log";
    }
    void salvar()
    {
        QFETCH(QString, nome);
        QFETCH(QString, gravado);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78(Documento(), QStringLiteral("Cupom de venda 000003"));
        QString proposto;
        dialogos.Depois(EscolherArquivo(Pasta(nome), &proposto));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogos.Registros().size(), 1); // only the file dialog
        // The document's caption is the name proposed.
        QCOMPARE(proposto, QStringLiteral("Cupom de venda 000003.txt"));
        QVERIFY2(QFile::exists(Pasta(gravado)), qPrintable(Pasta(gravado)));
        QStringList esperadas = Documento();
        // The join puts 7 line breaks between 8 lines and the last one closes the final line, so
        // each line in the file, blank or not, ends with a line feed.
        const QByteArray esperado = (esperadas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        QCOMPARE(Ler(Pasta(gravado)), esperado);
        // UTF-8: "JOSÉ CONCEIÇÃO" as its bytes.
        QVERIFY(Ler(Pasta(gravado)).contains("JOS\xC3\x89 CONCEI\xC3\x87\xC3\x83O"));
        QDir pasta(FPasta->path());
        // The folder was empty at the start, so this also shows that no temporary file or second
        // copy is left beside the saved one.
        QCOMPARE(pasta.entryList(QDir::Files), QStringList{gravado});
    }

    void salvarCancelado()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78(Documento(), QStringLiteral("X"));
        dialogos.Depois([](QDialog&) { return int(QDialog::Rejected); });
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // One record means that cancelling ends the matter: no warning follows the file dialog.
        QCOMPARE(dialogos.Registros().size(), 1);
        QVERIFY(QDir(FPasta->path()).entryList(QDir::Files).isEmpty());
    }

    void salvarPorCimaPergunta_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("substitui");
        QTest::newRow("nao") << int(QMessageBox::No) << false;
        QTest::newRow("sim") << int(QMessageBox::Yes) << true;
    }
    // The name is chosen without its suffix, yet the question is about antigo.txt: the suffix is
    // completed before the check for an existing file. Checked the other way round, the old file
    // would be replaced without asking.
    void salvarPorCimaPergunta()
    {
        QFETCH(int, resposta);
        QFETCH(bool, substitui);
        Escrever(Pasta(QStringLiteral("antigo.txt")), "conteudo antigo\n");
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78({QStringLiteral("NOVO")}, QStringLiteral("X"));
        dialogos.Depois(EscolherArquivo(Pasta(QStringLiteral("antigo"))));
        // Answers are used in the order they were queued, first the file dialog and then the
        // question.
        dialogos.ResponderCaixa(resposta);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogos.Registros().size(), 2);
        QCOMPARE(dialogos.Registros().at(1).texto, QStringLiteral("antigo.txt já existe.\nDeseja substituí-lo?"));
        // The new text is 5 bytes and the old one 16, so a file that was overwritten without being
        // cut short would still show old content.
        QCOMPARE(Ler(Pasta(QStringLiteral("antigo.txt"))), substitui ? QByteArray("NOVO\n") : QByteArray("conteudo antigo\n"));
    }

    void salvarFalha()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78(Documento(), QStringLiteral("X"));
        // Saving doesn't create missing folders, so this path can't be opened for writing.
        dialogos.Depois(EscolherArquivo(Pasta(QStringLiteral("nao/existe/copia.txt"))));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogos.Registros().size(), 2);
        QCOMPARE(dialogos.Registros().at(1).titulo, QStringLiteral("Aviso"));
        QVERIFY2(dialogos.Registros().at(1).texto.startsWith(QStringLiteral("Não foi possível salvar o arquivo.\n")),
                 qPrintable(dialogos.Registros().at(1).texto));
        // Longer than the fixed first line, so some reason follows it. Its wording isn't compared.
        QVERIFY(dialogos.Registros().at(1).texto.size() > QStringLiteral("Não foi possível salvar o arquivo.\n").size());
        QCOMPARE(f.Linhas(), Documento()); // the document is still there
    }

    // Prints to a PDF and compares it with the document. The nine lines include two blank ones, so
    // seven are expected back. Runs of spaces are collapsed on both sides, because pdftotext
    // rebuilds gaps from positions and needn't return the same 28 spaces.
    void imprimirEmPdf()
    {
        const QString pdf = Pasta(QStringLiteral("cupom.pdf"));
        Impressao::DefinirDestinoTeste(pdf);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        QStringList linhas = Documento();
        linhas.insert(3, QString(42, 'M')); // a full line must fit the roll
        f.ConfigurarCupom78(linhas, QStringLiteral("Cupom de venda 000123"));
        QCOMPARE(f.ComboBox2->currentText(), QStringLiteral("Termica 78"));
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QVERIFY2(dialogos.Registros().isEmpty(), qPrintable(dialogos.Textos().join(QLatin1Char('|'))));
        QVERIFY(f.btnImprimir->isEnabled());
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Title")), QStringLiteral("Cupom de venda 000123"));
        QCOMPARE(InfoPdf(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QStringList esperadas;
        for (const QString& l : linhas)
            if (!l.trimmed().isEmpty())
                esperadas << l.trimmed();
        const QStringList impressas = LinhasCheias(TextoPdf(pdf));
        // Must come before the loop: when the sizes differ the test stops here, so at(i) below
        // can't run past the end of the printed lines.
        QCOMPARE(impressas.size(), esperadas.size());
        for (int i = 0; i < esperadas.size(); ++i)
            QCOMPARE(impressas.at(i).simplified(), esperadas.at(i).simplified());
        QVERIFY(impressas.contains(QString(42, 'M')));
        // The font used: monospaced, 8 points or slightly less to fit 42 columns.
        const Impressao::UltimoTrabalho t = Impressao::Ultimo();
        QCOMPARE(t.impressora, QStringLiteral("Termica 78"));
        QVERIFY(t.fonte.fixedPitch());
        // Without a fonte.INI the size starts at 8. Fitting the line to the roll may lower it a
        // little, but not below 7.
        QVERIFY2(t.fonte.pointSizeF() <= 8.0 && t.fonte.pointSizeF() >= 7.0, qPrintable(QString::number(t.fonte.pointSizeF())));
    }

    // In a font that advances 0.6 of its size, 42 characters at 14 points take about 124 mm, far
    // more than a 78 mm roll, while at 8 points they take about 71. The printed size must
    // therefore shrink below the configured 14, with the long line still in one piece.
    void imprimirFonteGrandeCabeNoRolo()
    {
        Escrever(Caminhos::Salao(QStringLiteral("fonte.INI")), "14\n");
        const QString pdf = Pasta(QStringLiteral("grande.pdf"));
        Impressao::DefinirDestinoTeste(pdf);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78({QString(42, 'W'), QStringLiteral("FIM")}, QStringLiteral("Grande"));
        QTest::keyClick(f.memDocumento, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(dialogos.Registros().isEmpty());
        QVERIFY(Impressao::Ultimo().fonte.pointSizeF() < 14.0);
        QVERIFY(LinhasCheias(TextoPdf(pdf)).contains(QString(42, 'W')));
    }

    void imprimirVariasPaginas()
    {
        const QString pdf = Pasta(QStringLiteral("longo.pdf"));
        // A short page makes the 80 lines run over several pages.
        Impressao::DefinirDestinoTeste(pdf, QSizeF(78, 80));
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        QStringList linhas;
        // Numbers padded to three digits, "LINHA 001" to "LINHA 080", make each line unique, so a
        // lost, repeated or swapped line shows in the final comparison.
        for (int i = 1; i <= 80; ++i)
            linhas << QStringLiteral("LINHA %1").arg(i, 3, 10, QLatin1Char('0'));
        f.ConfigurarCupom78(linhas, QStringLiteral("Longo"));
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QVERIFY(dialogos.Registros().isEmpty());
        // If pdfinfo gives nothing, toInt returns 0 and the next check fails.
        const int paginas = InfoPdf(pdf, QStringLiteral("Pages")).toInt();
        QVERIFY2(paginas >= 2, qPrintable(QString::number(paginas)));
        QCOMPARE(Impressao::Ultimo().paginas, paginas);
        // Every line once, in order, each page going on where the last stopped.
        QStringList todas;
        for (int p = 1; p <= paginas; ++p) {
            const QStringList desta = LinhasCheias(TextoPdf(pdf, p));
            // An empty page would add nothing to the joined list and go unnoticed there, so it is
            // caught here.
            QVERIFY(!desta.isEmpty());
            todas += desta;
        }
        QCOMPARE(todas, linhas);
    }

    // 80 lines on a page that holds 60: the 61st starts page 2 at the top margin.
    void paginacao()
    {
        const int m = 10, h = 10;
        // 20 for the two margins plus 60 steps of 12 gives 740. The 60th line starts at 10 + 59 *
        // 12 = 718 and its step ends at 730, exactly where the bottom margin begins, so the next
        // one has to move on.
        const int altura = 2 * m + 60 * (h + 2);
        const QList<Impressao::PosicaoLinha> p = Impressao::PaginarLinhas(80, altura, m, h);
        QCOMPARE(p.size(), 80);
        QCOMPARE(p.at(0).pagina, 0);
        QCOMPARE(p.at(0).y, m);
        QCOMPARE(p.at(59).pagina, 0);
        QCOMPARE(p.at(59).y, m + 59 * (h + 2));
        QCOMPARE(p.at(60).pagina, 1);
        QCOMPARE(p.at(60).y, m);
        QCOMPARE(p.at(79).pagina, 1);
        // The 80th line is the 20th of the second page, so it starts at 10 + 19 * 12 = 238. Pages
        // are numbered from 0 here.
        QCOMPARE(p.at(79).y, m + 19 * (h + 2));
        // A page too small for one line still takes one line each, no blank pages.
        const QList<Impressao::PosicaoLinha> q = Impressao::PaginarLinhas(3, 5, m, h);
        QCOMPARE(q.at(0).pagina, 0);
        QCOMPARE(q.at(1).pagina, 1);
        QCOMPARE(q.at(2).pagina, 2);
        // Both results fit 0.12 of the argument, kept as a whole number: 1200 gives 144, and 203
        // gives 24.36, so 24.
        QCOMPARE(Impressao::MargemPixels(1200), 144);
        QCOMPARE(Impressao::MargemPixels(203), 24);
    }

    void impressoraQueFalha()
    {
        // A test printer without destination fails as a printer that does not answer.
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78(Documento(), QStringLiteral("X"));
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QCOMPARE(dialogos.Textos(), QStringList{QStringLiteral("Não foi possível imprimir.\nA impressora Termica 78 não respondeu.")});
        // A failed job must give the button back, so the user can try again or pick another
        // printer.
        QVERIFY(f.btnImprimir->isEnabled());
        QCOMPARE(f.Linhas(), Documento());

        // A destination that cannot be written.
        dialogos.Limpar();
        // This time a destination is set, but its folder doesn't exist, so the failure comes from
        // writing the output. The record was emptied above, so the single entry expected below
        // belongs to this attempt.
        Impressao::DefinirDestinoTeste(Pasta(QStringLiteral("nao/existe/x.pdf")));
        QTest::mouseClick(f.btnImprimir, Qt::LeftButton);
        QCOMPARE(dialogos.Registros().size(), 1);
        QVERIFY(dialogos.Registros().at(0).texto.startsWith(QStringLiteral("Não foi possível imprimir.\n")));
        QVERIFY(f.btnImprimir->isEnabled());
    }

    void teclas()
    {
        const QString pdf = Pasta(QStringLiteral("teclas.pdf"));
        Impressao::DefinirDestinoTeste(pdf);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormVisao f;
        f.ConfigurarCupom78(Documento(), QStringLiteral("Teclas"));
        // The window has to be on screen here, because the test ends by checking that Esc hides
        // it.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.lblDica->text(), QStringLiteral("8 linha(s)  -  Ctrl+P imprimir  -  Ctrl+S salvar"));
        QTest::keyClick(f.memDocumento, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFile::exists(pdf));
        dialogos.Depois(EscolherArquivo(Pasta(QStringLiteral("teclas"))));
        // Sent to the combo box and not to the text, to show that the shortcut works wherever the
        // focus is.
        QTest::keyClick(f.ComboBox2, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(Pasta(QStringLiteral("teclas.txt"))));
        QTest::keyClick(f.memDocumento, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }
};

// The class is declared in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT members would be undefined at link time.
QTEST_MAIN(TestVisao)
#include "test_visao.moc"
