// The small windows of the core: the F3 calendar, the printer settings and
// their help, the network notice and the help window, driven as a user would.
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/ui/janelasauxiliares.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QtTest>

#include <optional>

// Receives the addresses the program asks the desktop to open.
class ReceptorEnderecos : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were opened. The tests compare the whole list, so an address
    // opened twice fails as surely as one not opened.
    QList<QUrl> abertos;
public slots:
    // QDesktopServices finds this slot at run time by the name "abrir" given to setUrlHandler. A
    // new name or another parameter type still compiles, but the addresses no longer arrive here.
    void abrir(const QUrl& url) { abertos << url; }
};

namespace {

// Reads a UTF-8 file as lines. An absent file and an empty one both give an empty list, so a
// caller that must tell them apart has to check that the file exists.
QStringList LinhasDe(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = QString::fromUtf8(f.readAll());
    // The split leaves an empty piece after the final line break, and just that one is dropped.
    // "LPT1\n0\n\n" splits into "LPT1", "0", "", "" and returns three lines, the last one empty: a
    // blank kitchen port still counts as a line.
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// Replaces the whole file. QVERIFY needs a void function and by default returns from this helper
// alone: the test is marked as failed, but the caller runs on. The content is flushed when `f` is
// destroyed, before the caller continues.
void Gravar(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

} // namespace

// QtTest runs init() and cleanup() around each test function and around each row of its data, so a
// file written by one row is not expected by the next. Settings kept in globals are assigned
// before the window is built, because the windows read them in their constructors.
class TesteJanelasAuxiliares : public QObject
{
    Q_OBJECT

private:
    // Owns the clock, the folder and the dialog record that the tests use; alive only between
    // init() and cleanup().
    std::unique_ptr<AmbienteTeste> FAmbiente;
    std::optional<QDir> FPasta; // the environment's machine-wide folder

private slots:
    void init()
    {
        // The clock stands at 15 January 2027, the date the calendar tests expect to find selected
        // when they set no other.
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(QDate(2027, 1, 15), QTime(9, 30)), QString(), BaseTeste::Nenhuma);
        // Taken from the environment just built, so it has to come after it.
        FPasta.emplace(FAmbiente->Raiz());
        // The titles are Portuguese whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Runs after a failed test too.
    void cleanup()
    {
        FPasta.reset();
        // Must be emptied here: the assignment in init() builds the new environment before it
        // releases the old one, so without this two of them would exist at the same time.
        FAmbiente.reset();
    }

    // ----- calendar

    void calendarioAparencia()
    {
        TFormCalender janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Calendario Quirvel"));
        QCOMPARE(janela.size(), QSize(367, 221));
        QVERIFY(janela.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(janela.Calendar1->firstDayOfWeek(), Qt::Sunday);
        // The starting date comes from the fixed clock, not from the machine's date.
        QCOMPARE(janela.Calendar1->selectedDate(), QDate(2027, 1, 15));
        QCOMPARE(janela.lblTitulo->text(), QStringLiteral("janeiro, 2027"));
        QVERIFY(janela.OkBtn->isDefault());
        QCOMPARE(janela.OkBtn->text(), QStringLiteral("&OK"));
        // The widgets must also carry these object names, not just be reachable as members. The
        // name is passed as the message, so a failure tells which one is missing.
        for (const char* nome : {"Calendar1", "PrevMonthBtn", "NextMonthBtn", "OkBtn"})
            QVERIFY2(janela.findChild<QWidget*>(QLatin1String(nome)), nome);
    }

    // Each character of "botoes" is one click, made in order from the month of "hoje".
    void calendarioNavegacao_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("botoes"); // '<' previous, '>' next
        QTest::addColumn<QString>("titulo");
        QTest::newRow("janeiro volta a dezembro do ano anterior") << QDate(2027, 1, 15) << "<" << "dezembro, 2026";
        QTest::newRow("dezembro avança a janeiro seguinte") << QDate(2026, 12, 3) << ">" << "janeiro, 2027";
        // February 2027 has 28 days, so day 31 has no counterpart there. The step must still land
        // in February and not spill back into March.
        QTest::newRow("dia 31 para fevereiro") << QDate(2027, 3, 31) << "<" << "fevereiro, 2027";
        // Two steps back from January 2027 reach November 2026; three forward then reach February
        // 2027, crossing the year both ways.
        QTest::newRow("vai e volta") << QDate(2027, 1, 15) << "<<>>>" << "fevereiro, 2027";
        QTest::newRow("acento de março") << QDate(2027, 4, 1) << "<" << "março, 2027";
        QTest::newRow("um ano para trás") << QDate(2027, 6, 10) << "<<<<<<<<<<<<" << "junho, 2026";
    }

    void calendarioNavegacao()
    {
        QFETCH(QDate, hoje);
        QFETCH(QString, botoes);
        QFETCH(QString, titulo);
        // Set before the window is built, since the constructor takes the starting date from the
        // clock.
        Relogio::Fixar(QDateTime(hoje, QTime(12, 0)));
        TFormCalender janela;
        for (const QChar b : botoes)
            QTest::mouseClick(b == u'<' ? janela.PrevMonthBtn : janela.NextMonthBtn, Qt::LeftButton);
        QCOMPARE(janela.lblTitulo->text(), titulo);
        // The buttons must move the selected date and not only the page on show: the title made
        // from the selection has to match as well. For 31 March and one step back, the selection
        // itself must be in February.
        QCOMPARE(TFormCalender::TituloMes(janela.Calendar1->selectedDate().year(), janela.Calendar1->selectedDate().month()),
                 titulo);
    }

    // A day chosen in the grid of another month changes the title too.
    void calendarioTituloAoEscolher()
    {
        TFormCalender janela;
        janela.Calendar1->setSelectedDate(QDate(2027, 8, 20));
        QCOMPARE(janela.lblTitulo->text(), QStringLiteral("agosto, 2027"));
        // In QCalendarWidget a change of page does not by itself change the selected date, so the
        // title has to follow the page shown and not only the selection.
        janela.Calendar1->setCurrentPage(2030, 10);
        QCOMPARE(janela.lblTitulo->text(), QStringLiteral("outubro, 2030"));
    }

    void calendarioFecha_data()
    {
        // Esc and Enter must work with the key sent to the grid, a child that handles keys itself,
        // and Esc also with the key sent to the window.
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("naGrade"); // the key goes to the calendar grid
        QTest::addColumn<int>("resultado");
        QTest::newRow("Esc na grade") << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
        QTest::newRow("Esc na janela") << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
        QTest::newRow("Enter na grade aperta OK") << int(Qt::Key_Return) << true << int(QDialog::Accepted);
    }

    void calendarioFecha()
    {
        QFETCH(int, tecla);
        QFETCH(bool, naGrade);
        QFETCH(int, resultado);
        RegistroDialogos& registro = *FAmbiente->Dialogos;
        // Starts as true so that the test fails if the callback below never runs.
        bool visivelDepois = true;
        // The callback plays the user. It is registered before Dialogos::Executar, which passes it
        // the dialog and returns the result it gives back.
        registro.Depois([&](QDialog& d) {
            auto& janela = static_cast<TFormCalender&>(d);
            // Shown first, because a dialog that was never visible would pass the check on closing
            // without the key having done anything.
            d.show();
            // The grid is an inner view of QCalendarWidget with no public accessor, so it is found
            // by its type. Both branches are cast because the conditional needs one common pointer
            // type.
            QWidget* alvo = naGrade ? static_cast<QWidget*>(janela.Calendar1->findChild<QAbstractItemView*>()) : static_cast<QWidget*>(&d);
            QTest::keyClick(alvo, static_cast<Qt::Key>(tecla));
            visivelDepois = d.isVisible();
            return d.result();
        });
        TFormCalender janela;
        QCOMPARE(Dialogos::Executar(janela), resultado);
        QVERIFY(!visivelDepois);
        // One entry, the calendar itself: no message was shown on the way.
        QCOMPARE(registro.Registros().size(), 1);
        QCOMPARE(registro.Registros().first().classe, QStringLiteral("TFormCalender"));
    }

    void calendarioOk()
    {
        TFormCalender janela;
        janela.show();
        QTest::mouseClick(janela.OkBtn, Qt::LeftButton);
        QVERIFY(!janela.isVisible());
        // A new QDialog already has the result Rejected (0), so Accepted can only come from the
        // click.
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    }

    // ----- printer settings

    void impressoraAoAbrir_data()
    {
        // Only "0" selects the dot matrix printer; an empty or unknown type falls back to ink jet.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("matricial");
        QTest::newRow("0 matricial") << "0" << true;
        QTest::newRow("1 jato de tinta") << "1" << false;
        QTest::newRow("vazio jato de tinta") << "" << false;
        QTest::newRow("outro valor jato de tinta") << "x" << false;
    }

    void impressoraAoAbrir()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, matricial);
        // The constructor fills the fields from these three globals, so they are set before the
        // window exists.
        ImpressoraPorta = QStringLiteral("LPT1");
        ImpressoraCozinha = QStringLiteral("\\\\COZINHA\\EPSON");
        ImpressoraTipo = tipo;
        TFormSetupImp janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Configuração da Impressora"));
        QCOMPARE(janela.Edit1->text(), QStringLiteral("LPT1"));
        QCOMPARE(janela.Edit2->text(), QStringLiteral("\\\\COZINHA\\EPSON"));
        QCOMPARE(janela.rbMatricial->isChecked(), matricial);
        // Checked apart from the other button, so that exactly one of the two is on in each row.
        QCOMPARE(janela.rbJatoDeTinta->isChecked(), !matricial);
        QCOMPARE(janela.RadioGroup1->title(), QStringLiteral("Tipo de Impressora"));
        QCOMPARE(janela.BitBtn1->text(), QStringLiteral("Confirmar"));
        QVERIFY(!janela.Edit1->toolTip().isEmpty());
    }

    void impressoraConfirmar_data()
    {
        // "escolha" is the caption of the button clicked; "linha2" is both the second line of the
        // file and the value expected in ImpressoraTipo afterwards. The last row clicks the button
        // that is already on, which must leave it on.
        QTest::addColumn<QString>("tipoAntes");
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QString>("linha2");
        QTest::newRow("Jato de tinta grava 1") << "0" << "Jato de tinta" << "1";
        QTest::newRow("Matricial grava 0") << "1" << "Matricial" << "0";
        QTest::newRow("mantém jato de tinta") << "1" << "Jato de tinta" << "1";
    }

    void impressoraConfirmar()
    {
        QFETCH(QString, tipoAntes);
        QFETCH(QString, escolha);
        QFETCH(QString, linha2);
        ImpressoraPorta = QStringLiteral("LPT1");
        ImpressoraTipo = tipoAntes;
        ImpressoraCozinha = QString();
        RegistroDialogos& registro = *FAmbiente->Dialogos;
        registro.Depois([&](QDialog& d) {
            auto& janela = static_cast<TFormSetupImp&>(d);
            d.show();
            // The port was loaded as "LPT1" and typing would add to it. The kitchen port needs no
            // clearing, as its global was set empty above.
            janela.Edit1->clear();
            QTest::keyClicks(janela.Edit1, QStringLiteral("lpt2"));
            QTest::keyClicks(janela.Edit2, QStringLiteral("\\\\cozinha\\bematech"));
            QRadioButton* botao = escolha == u"Matricial" ? janela.rbMatricial : janela.rbJatoDeTinta;
            // A radio button reacts only over its mark and text. The default click goes to the
            // centre, which can fall outside them when the layout stretches the button, so the
            // click is placed 6 pixels from the left.
            QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2));
            QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
            return d.result();
        });
        TFormSetupImp janela;
        QCOMPARE(Dialogos::Executar(janela), int(QDialog::Accepted));
        QVERIFY(!janela.isVisible());

        // With no settings file there yet, the name is created in capitals; an existing file keeps
        // its own spelling, as the next test shows.
        const QString arquivo = FPasta->filePath(QStringLiteral("QIVSETUP.INI"));
        QCOMPARE(TFormSetupImp::CaminhoArquivo(), arquivo);
        // The file holds port, type and kitchen port, one per line. Both ports were typed in small
        // letters and are stored in capitals.
        QCOMPARE(LinhasDe(arquivo), (QStringList{QStringLiteral("LPT2"), linha2, QStringLiteral("\\\\COZINHA\\BEMATECH")}));
        QCOMPARE(ImpressoraPorta, QStringLiteral("LPT2"));
        QCOMPARE(ImpressoraTipo, linha2);
        QCOMPARE(ImpressoraCozinha, QStringLiteral("\\\\COZINHA\\BEMATECH"));
        QCOMPARE(registro.Registros().size(), 1); // no message
    }

    // A file that already exists under another spelling is rewritten, not
    // duplicated.
    void impressoraArquivoExistente()
    {
        // The old file has four lines and other values than the window, which shows that saving
        // replaces the content and merges nothing: "COM2" and "linha velha" must both disappear.
        Gravar(FPasta->filePath(QStringLiteral("qivsetup.ini")), "COM1\n0\nCOM2\nlinha velha\n");
        ImpressoraPorta = QStringLiteral("COM1");
        ImpressoraTipo = QStringLiteral("0");
        TFormSetupImp janela;
        QTest::mouseClick(janela.rbJatoDeTinta, Qt::LeftButton, {}, QPoint(6, janela.rbJatoDeTinta->height() / 2));
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        // On a file system that tells capitals apart, a second file named QIVSETUP.INI would
        // appear in this list.
        QCOMPARE(QDir(FPasta->path()).entryList(QDir::Files), QStringList{QStringLiteral("qivsetup.ini")});
        // The port comes from the global, the type changes from 0 to 1 by the click, and the empty
        // kitchen port is still written as a third line.
        QCOMPARE(LinhasDe(FPasta->filePath(QStringLiteral("qivsetup.ini"))),
                 (QStringList{QStringLiteral("COM1"), QStringLiteral("1"), QString()}));
    }

    void impressoraEnterNaPorta()
    {
        ImpressoraPorta = QStringLiteral("LPT1");
        ImpressoraTipo = QStringLiteral("0");
        TFormSetupImp janela;
        janela.show();
        // A widget has the keyboard focus only while its window is active, so the focus checks
        // below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.Edit1->setFocus();
        QTRY_VERIFY(janela.Edit1->hasFocus());
        QTest::keyClick(janela.Edit1, Qt::Key_Return);
        // Enter in the printer port only moves on to "Confirmar"; it takes a second Enter to save.
        QTRY_VERIFY(janela.BitBtn1->hasFocus());
        QVERIFY(janela.isVisible());
        // The folder is new for this test, so the absence of the file proves that nothing was
        // confirmed.
        QVERIFY(!QFile::exists(TFormSetupImp::CaminhoArquivo()));
        // Enter in the kitchen port presses nothing.
        janela.Edit2->setFocus();
        QTRY_VERIFY(janela.Edit2->hasFocus());
        QTest::keyClick(janela.Edit2, Qt::Key_Return);
        QVERIFY(janela.isVisible());
        QVERIFY(!QFile::exists(TFormSetupImp::CaminhoArquivo()));
        // Enter on the focused "Confirmar" confirms.
        janela.BitBtn1->setFocus();
        QTest::keyClick(janela.BitBtn1, Qt::Key_Return);
        QVERIFY(!janela.isVisible());
        QCOMPARE(LinhasDe(TFormSetupImp::CaminhoArquivo()), (QStringList{QStringLiteral("LPT1"), QStringLiteral("0"), QString()}));
    }

    void impressoraMaiusculas()
    {
        TFormSetupImp janela;
        // The capitals appear while typing, before anything is saved. Typed text is added to what
        // the field holds, so the exact comparison also needs both fields to start empty.
        QTest::keyClicks(janela.Edit1, QStringLiteral("lpt1"));
        QTest::keyClicks(janela.Edit2, QStringLiteral("\\\\caixa\\epson"));
        QCOMPARE(janela.Edit1->text(), QStringLiteral("LPT1"));
        QCOMPARE(janela.Edit2->text(), QStringLiteral("\\\\CAIXA\\EPSON"));
    }

    // A settings file that cannot be written is reported; nothing changes and
    // the window stays open.
    void impressoraFalhaAoGravar()
    {
        // An ordinary file takes the place of the root folder, so nothing can be created beneath
        // it. Unlike a folder without write permission, this fails for an administrator as well.
        const QString arquivoNoLugarDaPasta = FPasta->filePath(QStringLiteral("raiz"));
        Gravar(arquivoNoLugarDaPasta, "não é uma pasta");
        Caminhos::DefinirRaiz(arquivoNoLugarDaPasta);
        ImpressoraPorta = QStringLiteral("LPT1");
        ImpressoraTipo = QStringLiteral("0");
        RegistroDialogos& registro = *FAmbiente->Dialogos;
        TFormSetupImp janela;
        janela.show();
        QTest::mouseClick(janela.rbJatoDeTinta, Qt::LeftButton, {}, QPoint(6, janela.rbJatoDeTinta->height() / 2));
        // Together with the click above, both port ("LPT10") and type ("1") now differ from the
        // globals. Finding the old values at the end shows that they are not updated when the
        // write fails.
        QTest::keyClicks(janela.Edit1, QStringLiteral("0"));
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        // The window was opened with show() and not through Dialogos::Executar, so the error
        // message is the only entry.
        QCOMPARE(registro.Registros().size(), 1);
        QVERIFY(registro.Textos().first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
        QVERIFY(janela.isVisible());
        QCOMPARE(ImpressoraTipo, QStringLiteral("0"));
        QCOMPARE(ImpressoraPorta, QStringLiteral("LPT1"));
    }

    void impressoraAjuda()
    {
        LegendaAjuda = QStringLiteral("Quirvel Informática");
        RegistroDialogos& registro = *FAmbiente->Dialogos;
        QString legenda;
        registro.Depois([&](QDialog& d) {
            auto* ajuda = qobject_cast<TFormAjuImp*>(&d);
            // The settings window chooses which dialog it opens, so the type is checked here. With
            // another dialog `legenda` stays empty and the comparison below fails.
            if (!ajuda)
                return int(QDialog::Rejected);
            // Copied while the help window is at hand; the settings window opens it, and the test
            // holds no pointer to it afterwards.
            legenda = ajuda->Label1->text();
            QTest::mouseClick(ajuda->BitBtn1, Qt::LeftButton);
            return d.result();
        });
        TFormSetupImp janela;
        QTest::mouseClick(janela.BitBtn2, Qt::LeftButton);
        QCOMPARE(registro.Registros().size(), 1);
        QCOMPARE(registro.Registros().first().classe, QStringLiteral("TFormAjuImp"));
        QCOMPARE(registro.Registros().first().titulo, QStringLiteral("Ajuda na Configuração da Impressora"));
        QCOMPARE(legenda, QStringLiteral("Quirvel Informática"));
        // Opening the help must not save the settings.
        QVERIFY(!QFile::exists(TFormSetupImp::CaminhoArquivo()));
    }

    // ----- printer help

    void ajudaImpressoraFigura_data()
    {
        QTest::addColumn<QString>("caminho");       // CaminhoFiguraAjuda
        QTest::addColumn<QString>("arquivo");       // file written under the root ("" none)
        QTest::addColumn<QByteArray>("conteudo");   // "png" for a real picture
        QTest::addColumn<bool>("temFigura");
        QTest::addColumn<QString>("mensagem");      // start of the error shown ("" none)
        // The configured path is a Windows one; its drive and first folder stand for the test's
        // root, so it leads to "salao/TempLogo.jpg" there. The picture is written as PNG under a
        // .jpg name, so it must be recognised by its content.
        QTest::newRow("figura presente") << "c:\\quirvel\\salao\\TempLogo.jpg" << "salao/TempLogo.jpg" << QByteArray("png") << true << "";
        // The same file is found although its name differs in capitals, also where the file system
        // tells them apart.
        QTest::newRow("nome em outra caixa") << "c:\\quirvel\\salao\\TempLogo.jpg" << "salao/templogo.JPG" << QByteArray("png") << true << "";
        QTest::newRow("figura ausente") << "c:\\quirvel\\salao\\TempLogo.jpg" << "" << QByteArray() << false << "Não foi possível abrir o arquivo";
        // A file that exists but cannot be read as a picture gets a different message from an
        // absent one.
        QTest::newRow("arquivo que não é figura") << "c:\\quirvel\\salao\\TempLogo.jpg" << "salao/TempLogo.jpg" << QByteArray("texto") << false << "O arquivo";
        // No path configured is a normal state: no picture and no error either.
        QTest::newRow("sem figura configurada") << "" << "" << QByteArray() << false << "";
    }

    void ajudaImpressoraFigura()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, arquivo);
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, temFigura);
        QFETCH(QString, mensagem);
        if (!arquivo.isEmpty()) {
            // "salao" has to exist before the file is written, as neither QImage::save nor QFile
            // creates folders.
            QDir(FPasta->path()).mkpath(QFileInfo(arquivo).path());
            const QString destino = FPasta->filePath(arquivo);
            if (conteudo == "png") {
                QImage figura(40, 30, QImage::Format_RGB32);
                figura.fill(Qt::darkBlue);
                QVERIFY(figura.save(destino, "PNG"));
            } else {
                Gravar(destino, conteudo);
            }
        }
        // The picture is loaded while the window is being built, so the path is set first and any
        // error is already recorded before show().
        CaminhoFiguraAjuda = caminho;
        LegendaAjuda = QStringLiteral("Quirvel Informática");
        RegistroDialogos& registro = *FAmbiente->Dialogos;
        TFormAjuImp janela;
        QCOMPARE(janela.Label1->text(), QStringLiteral("Quirvel Informática"));
        QCOMPARE(!janela.Image1->pixmap().isNull(), temFigura);
        if (mensagem.isEmpty()) {
            QVERIFY(registro.Registros().isEmpty());
        } else {
            QCOMPARE(registro.Registros().size(), 1);
            // Only the beginning is compared; the full text is printed on failure.
            QVERIFY2(registro.Textos().first().startsWith(mensagem), qPrintable(registro.Textos().first()));
        }
        QVERIFY(janela.Memo1->isReadOnly());
        QVERIFY(janela.Memo1->toPlainText().contains(QStringLiteral("LPT1")));
        // In the source four backslashes are two in the text: the help must mention the form of a
        // network printer's path.
        QVERIFY(janela.Memo1->toPlainText().contains(QStringLiteral("\\\\")));
        janela.show();
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        QVERIFY(!janela.isVisible());
    }

    // ----- manual address, help and network notice

    void enderecoManual_data()
    {
        // "-" keeps apart an absent installation file and one that exists without the key; both
        // give no address.
        QTest::addColumn<QByteArray>("conteudo"); // installation file; "-" none
        QTest::addColumn<QString>("endereco");
        QTest::newRow("sem arquivo") << QByteArray("-") << "";
        QTest::newRow("sem chave") << QByteArray("senha_sysdba=x\n") << "";
        QTest::newRow("https") << QByteArray("senha_sysdba=x\nmanual_url=https://manual.exemplo.com.br/salao\n")
                               << "https://manual.exemplo.com.br/salao";
        // Blanks before the key and around the value are dropped.
        QTest::newRow("http com brancos") << QByteArray("  manual_url= http://exemplo.com.br/m.pdf  \n") << "http://exemplo.com.br/m.pdf";
        QTest::newRow("vazio") << QByteArray("manual_url=\n") << "";
        // Only http and https addresses are accepted. This row and the two after it, a local file,
        // a bare program path and another scheme, must give an empty address as if none were
        // configured.
        QTest::newRow("arquivo local recusado") << QByteArray("manual_url=file:///etc/passwd\n") << "";
        QTest::newRow("programa recusado") << QByteArray("manual_url=/usr/bin/xterm\n") << "";
        QTest::newRow("esquema estranho") << QByteArray("manual_url=javascript:alert(1)\n") << "";
    }

    void enderecoManual()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, endereco);
        if (conteudo != "-")
            Gravar(Caminhos::ArquivoInstalacao(), conteudo);
        // The function and both windows are checked against the same value, so a refused address
        // cannot show up in either label.
        QCOMPARE(EnderecoManual(), endereco);
        TFormAjuda ajuda;
        QCOMPARE(ajuda.Label2->text(), endereco);
        TFormRede rede;
        QCOMPARE(rede.Label13->text(), endereco);
    }

    void janelaAjuda()
    {
        Gravar(Caminhos::ArquivoInstalacao(), "manual_url=https://manual.exemplo.com.br/\n");
        TFormAjuda janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Ajuda do Sistema"));
        QCOMPARE(janela.Label1->text(), QStringLiteral("Manual encontra-se disponivel no site"));
        QCOMPARE(janela.Label2->text(), QStringLiteral("https://manual.exemplo.com.br/"));
        QCOMPARE(janela.BitBtn1->text(), QStringLiteral("Fechar"));
        janela.show();
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        QVERIFY(!janela.isVisible());
    }

    void janelaRede()
    {
        Gravar(Caminhos::ArquivoInstalacao(), "manual_url=https://manual.exemplo.com.br/\n");
        ReceptorEnderecos receptor;
        // Registered for the whole application: https addresses reach the receiver and no browser
        // starts during the test.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &receptor, "abrir");
        TFormRede janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Quirvel / Banco de dados"));
        QCOMPARE(janela.GroupBox1->title(), QStringLiteral("| Configurar o Terminal |"));
        QCOMPARE(janela.BitBtn1->text(), QStringLiteral("Confirmar\nsomente se este\nfor o Terminal"));
        // The "&" belongs to the text and marks C as the shortcut letter.
        QCOMPARE(janela.BitBtn3->text(), QStringLiteral("Abortar &Configuração"));
        QVERIFY(janela.findChild<QLabel*>(QStringLiteral("Label3"))->text().contains(QStringLiteral("Requer usuario experiente!")));

        QStringList unidades;
        for (int i = 0; i < janela.DriveComboBox1->count(); ++i)
            unidades << janela.DriveComboBox1->itemText(i);
        // The letters C to Z are 24; without K, W and Y, 21 remain, in alphabetical order.
        QStringList esperadas;
        for (char c = 'C'; c <= 'Z'; ++c)
            if (c != 'K' && c != 'W' && c != 'Y')
                esperadas << QString(QLatin1Char(c)) + QStringLiteral(":\\");
        QCOMPARE(unidades, esperadas);
        QCOMPARE(unidades.size(), 21);

        // Index 5 is "H:\" (C is 0). Showing the window must put the choice back on the first
        // drive, so another one is chosen beforehand.
        janela.DriveComboBox1->setCurrentIndex(5);
        janela.show();
        QCOMPARE(janela.DriveComboBox1->currentText(), QStringLiteral("C:\\"));

        QTest::mouseClick(janela.Label13, Qt::LeftButton);
        // Comparing the whole list also shows that one click opens the address once.
        QCOMPARE(receptor.abertos, QList<QUrl>{QUrl(QStringLiteral("https://manual.exemplo.com.br/"))});

        // "Confirmar" does nothing; "Abortar Configuração" closes.
        QTest::mouseClick(janela.BitBtn1, Qt::LeftButton);
        QVERIFY(janela.isVisible());
        QTest::mouseClick(janela.BitBtn3, Qt::LeftButton);
        QVERIFY(!janela.isVisible());
        // The handler is application-wide and `receptor` ends with this function, so it is removed
        // here.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void janelaRedeSemEndereco()
    {
        ReceptorEnderecos receptor;
        // Both accepted schemes are caught, so an address of either kind opened by mistake would
        // be noticed.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &receptor, "abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &receptor, "abrir");
        // No installation file was written in this test, so the window has no address to show.
        TFormRede janela;
        janela.show();
        QCOMPARE(janela.Label13->text(), QString());
        // The label still takes the click when empty; it must then open nothing, not even an empty
        // address.
        QTest::mouseClick(janela.Label13, Qt::LeftButton);
        QVERIFY(receptor.abertos.isEmpty());
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
};

// Creates the QApplication the windows need and runs the private slots. The .moc included after it
// is needed because the Q_OBJECT classes are defined in this source and not in a header.
QTEST_MAIN(TesteJanelasAuxiliares)
#include "test_janelasauxiliares.moc"
