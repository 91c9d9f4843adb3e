/*
 * Exercises the receipt settings screen and the routing of receipts that depends on it. The two
 * meet in setup.INI, where a setting is known by its line number. Screen tests prepare that file,
 * open TFormSetCom, act with simulated keys and clicks, and compare the file afterwards; routing
 * tests write the file themselves and observe whether a preview, a PDF, nothing or an error
 * results. The file must be in place before the form is constructed or a receipt is emitted, and
 * replies to dialogs must be queued before the action that opens them.
 */
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "counter/cupom42.h"
#include "counter/formsetcom.h"
#include "counter/formvisao.h"
#include "counter/impressao.h"
#include "support/ambienteteste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList Padroes{
    "TX OPCIONAL", "10", "5,00", "S", "S", "S", "S", "S", "15", "7",
    "    OBRIGADO", "  VOLTE SEMPRE.. ", "0", "0", "0", "Visualizar", "N", "#27 + #118 + #140", "N", "8",
};

// A function and not a constant: a namespace constant would be set before any test environment
// exists.
QString Setup() { return Caminhos::Salao(QStringLiteral("setup.INI")); }

// An empty list creates an empty file, which is a different case from no file at all. The QVERIFY
// leaves only this helper: the test is marked as failed, but its remaining lines still run.
void Escrever(const QString& caminho, const QStringList& linhas)
{
    // QFile::open does not create missing folders.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QString& l : linhas)
        f.write(l.toUtf8() + "\r\n"); // as written on Windows
}

// A file that cannot be opened reads as empty, just like one without content. Tests that need to
// know whether the file exists ask QFile::exists.
QByteArray Bruto(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Splits at the line feed and keeps a carriage return if there is one. Comparisons with plain
// lists therefore also require saved lines to end in a line feed alone, even after Escrever
// prepared the file with both characters.
QStringList Linhas(const QString& caminho)
{
    QStringList l = QString::fromUtf8(Bruto(caminho)).split(QLatin1Char('\n'));
    // The line feed that ends the last line leaves an empty piece after it. Just that one piece is
    // dropped, so empty lines before it still count.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Lines 1..n "L1".."Ln".
QStringList Numeradas(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("L%1").arg(i);
    return l;
}

// The numbers in trocas are line numbers starting at 1, and each line must already exist in the
// list. The base is taken by value, so Padroes stays unchanged for the next test.
QStringList Com(QStringList base, const QList<QPair<int, QString>>& trocas)
{
    for (const auto& t : trocas)
        base[t.first - 1] = t.second;
    return base;
}

// Types key by key so that the field's own input rules apply as they do for a user. The old text
// is selected and deleted first, so an empty texto leaves the field empty.
void Digitar(QLineEdit* edit, const QString& texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, texto);
}

// Clicks the box of a check box, as a user does.
void Marcar(QCheckBox* caixa) { QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2)); }

// Each call builds the same content, so a test can emit one document and compare the preview with
// the lines of another.
Cupom42 Documento()
{
    Cupom42 c;
    c.Centralizada(QStringLiteral("CUPOM DE VENDA"));
    c.Valor(QStringLiteral("TOTAL R$"), Dinheiro(100));
    c.Encerrar();
    return c;
}

// Needs the pdftotext program on the machine. If it cannot be started the result is empty, and the
// callers' checks for contained text fail.
QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Keeps the environment, the folder for produced files and the test printers separate for each
// run, so that no settings file or printer target is carried from one data row to the next.
class TestConfCupom : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteTeste> FAmbiente;
    std::unique_ptr<QTemporaryDir> FPasta; // where the tests save files

    // Focus and key events need a window that is really on screen, so this waits for it. As in
    // Escrever, the QVERIFY leaves only the helper.
    void Exibir(QDialog& f)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }

private slots:
    void init()
    {
        // The settings live in files, so the environment is requested with BaseTeste::Nenhuma.
        FAmbiente = std::make_unique<AmbienteTeste>(QDateTime(), QString(), BaseTeste::Nenhuma);
        FPasta = std::make_unique<QTemporaryDir>();
        // Fixed printer names make the list on the screen and the routing independent of the
        // printers installed on the machine.
        Impressao::DefinirImpressorasTeste({QStringLiteral("Laser Escritorio"), QStringLiteral("Termica 78")}, 0);
    }
    void cleanup()
    {
        // The printer list and the PDF target are set through static functions, not in the
        // environment, so they have to be put back separately.
        Impressao::RestaurarImpressao();
        FPasta.reset();
        FAmbiente.reset();
    }

    // Without setup.INI the form must show the defaults as if they had been read, and saving must
    // then create the complete file.
    void semArquivoMostraPadroes()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Configuracao do cupom"));
        QCOMPARE(f.lblSubtitulo->text(), QStringLiteral("Defina a saida, o formato e as mensagens usadas na impressao"));
        QCOMPARE(f.lblAtalhos->text(), QStringLiteral("Ctrl+S: salvar   Esc: fechar"));
        QStringList itens;
        for (int i = 0; i < f.cbImpressora->count(); ++i)
            itens << f.cbImpressora->itemText(i);
        // The printers come first, followed by the two fixed destinations that are not printers.
        QCOMPARE(itens, (QStringList{"Laser Escritorio", "Termica 78", "Nao Imprimir", "Visualizar"}));
        QCOMPARE(f.cbImpressora->currentText(), QStringLiteral("Visualizar"));
        // Sizes 5 to 14 make ten entries; the default 8 is one of them.
        QCOMPARE(f.cbFonte->count(), 10);
        QCOMPARE(f.cbFonte->itemText(0), QStringLiteral("5"));
        QCOMPARE(f.cbFonte->itemText(9), QStringLiteral("14"));
        QCOMPARE(f.cbFonte->currentText(), QStringLiteral("8"));
        QCOMPARE(f.edAvanco->text(), QStringLiteral("7"));
        QVERIFY(f.chkImprimirPagamento->isChecked());
        QVERIFY(!f.chkGaveta->isChecked());
        QCOMPARE(f.edComandoGaveta->text(), QStringLiteral("#27 + #118 + #140"));
        // With the drawer option off, the command stays visible but cannot be edited.
        QVERIFY(!f.edComandoGaveta->isEnabled());
        QVERIFY(!f.lblComandoGaveta->isEnabled());
        QCOMPARE(f.edMensagem1->text(), QStringLiteral("    OBRIGADO"));
        QCOMPARE(f.edMensagem2->text(), QStringLiteral("  VOLTE SEMPRE.. "));
        QCOMPARE(f.lblStatus->text(), QStringLiteral("Configuracao carregada. As opcoes antigas foram preservadas."));
        // Filling the fields while loading must not count as a change, or closing an untouched
        // form would ask about saving.
        QVERIFY(!f.Alterado());
        QVERIFY(f.btnSalvar->isDefault());
        QVERIFY(f.cbImpressora->hasFocus());

        // Saving untouched writes the 20 defaults.
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY(dialogos.Registros().isEmpty());
        // The file did not exist before, so saving writes it even though nothing was altered.
        QCOMPARE(Linhas(Setup()), Padroes);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // Changes every field that the screen saves and then checks the whole file, so a value written
    // to the wrong line would show up.
    void editarEGravar()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        Digitar(f.cbImpressora->lineEdit(), QStringLiteral("  Termica 78 "));
        QCOMPARE(f.lblStatus->text(), QStringLiteral("Existem alteracoes que ainda nao foram salvas."));
        QVERIFY(f.Alterado());
        QTest::keyClick(f.cbFonte, Qt::Key_Down); // 8 -> 9
        QCOMPARE(f.cbFonte->currentText(), QStringLiteral("9"));
        // The letter is not accepted, and the 3 comes after the two places are filled, so "12"
        // remains.
        Digitar(f.edAvanco, QStringLiteral("12a3")); // digits only, at most 2
        QCOMPARE(f.edAvanco->text(), QStringLiteral("12"));
        Marcar(f.chkImprimirPagamento);
        QVERIFY(!f.chkImprimirPagamento->isChecked());
        Marcar(f.chkGaveta);
        QVERIFY(f.edComandoGaveta->isEnabled());
        QVERIFY(f.lblComandoGaveta->isEnabled());
        // The command is trimmed on saving, unlike the messages, whose leading blanks are kept
        // because they position the text.
        Digitar(f.edComandoGaveta, QStringLiteral("  #27 + #112  "));
        Digitar(f.edMensagem1, QStringLiteral("  volte logo"));
        // Letters become capitals as they are typed, not only when saved.
        QCOMPARE(f.edMensagem1->text(), QStringLiteral("  VOLTE LOGO"));
        Digitar(f.edMensagem2, QString(70, 'x'));
        // Of the 70 characters typed, the first 60 remain.
        QCOMPARE(f.edMensagem2->text(), QString(60, 'X'));
        // Sent to the message field that has the focus: the shortcut must work from within a
        // field, not just from the form.
        QTest::keyClick(f.edMensagem2, Qt::Key_S, Qt::ControlModifier); // saves and closes
        QVERIFY2(dialogos.Registros().isEmpty(), qPrintable(dialogos.Textos().join('|')));
        QCOMPARE(Linhas(Setup()), Com(Padroes, {{16, "Termica 78"},
                                                {20, "9"},
                                                {10, "12"},
                                                {7, "N"},
                                                {19, "S"},
                                                {18, "#27 + #112"},
                                                {11, "  VOLTE LOGO"},
                                                {12, QString(60, 'X')}}));
        QVERIFY(!f.isVisible());
    }

    // Lines the screen does not edit stay exactly as they were.
    void linhasDesconhecidasPreservadas()
    {
        // Fields with rules of their own get valid values, and the other lines get texts that show
        // their number, so a lost or shifted line would be noticed.
        const QStringList antigas = Com(Numeradas(20), {{7, "n"}, {10, "3"}, {16, "Visualizar"}, {19, "N"}, {20, "11"}});
        Escrever(Setup(), antigas);
        TFormSetCom f;
        Exibir(f);
        QVERIFY(!f.chkImprimirPagamento->isChecked());
        QCOMPARE(f.cbFonte->currentText(), QStringLiteral("11"));
        QCOMPARE(f.edMensagem1->text(), QStringLiteral("L11"));
        Digitar(f.edMensagem1, QStringLiteral("NOVA"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(Linhas(Setup()), Com(antigas, {{7, "N"}, {11, "NOVA"}}));
    }

    void arquivoCurtoELongo_data()
    {
        QTest::addColumn<QStringList>("arquivo");
        QTest::addColumn<QStringList>("gravado");
        QTest::newRow("5 linhas: resto com padroes")
            << QStringList{"A", "B", "C", "D", "E"} << QStringList{"A", "B", "C", "D", "E"} + Padroes.mid(5);
        // Lines 7, 10, 19 and 20 are shown by the fields ("L7" is not "S"...)
        // and written back as the fields hold them.
        QTest::newRow("25 linhas: as alem da 20 ficam")
            << Numeradas(25) << Com(Numeradas(25), {{7, "N"}, {10, "7"}, {19, "N"}, {20, "8"}});
        // An empty file gives the same result as a missing one.
        QTest::newRow("vazio: padroes") << QStringList() << Padroes;
    }
    void arquivoCurtoELongo()
    {
        QFETCH(QStringList, arquivo);
        QFETCH(QStringList, gravado);
        Escrever(Setup(), arquivo);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QVERIFY2(dialogos.Registros().isEmpty(), qPrintable(dialogos.Textos().join('|')));
        QCOMPARE(Linhas(Setup()), gravado);
    }

    void regrasDeCarga_data()
    {
        QTest::addColumn<QString>("l7");
        QTest::addColumn<QString>("l10");
        QTest::addColumn<QString>("l19");
        QTest::addColumn<QString>("l20");
        QTest::addColumn<bool>("pagamento");
        QTest::addColumn<QString>("avanco");
        QTest::addColumn<bool>("gaveta");
        QTest::addColumn<QString>("fonte");
        // One below the smallest size. A value out of range becomes the default 8, not the nearest
        // limit; the next row shows the same for 15.
        QTest::newRow("fonte 4 mostra 8") << "S" << "7" << "N" << "4" << true << "7" << false << "8";
        QTest::newRow("fonte 15 mostra 8") << "S" << "7" << "N" << "15" << true << "7" << false << "8";
        QTest::newRow("fonte 5 e 14 valem") << "S" << "0" << "N" << "5" << true << "0" << false << "5";
        QTest::newRow("fonte 14") << "S" << "50" << "N" << "14" << true << "50" << false << "14";
        QTest::newRow("fonte com brancos") << "S" << " 9 " << "N" << " 9 " << true << "9" << false << "9";
        // Other text than "S" unticks a box, and text that is not a number gives the defaults, 7
        // for the advance and 8 for the font.
        QTest::newRow("texto vira padrao") << "x" << "abc" << "x" << "abc" << false << "7" << false << "8";
        QTest::newRow("avanco negativo") << "S" << "-1" << "N" << "8" << true << "7" << false << "8";
        // Blanks are trimmed and case is ignored before the comparison with "S".
        QTest::newRow("minusculas e brancos") << " s " << "20" << " s" << "12" << true << "20" << true << "12";
        // Loading does not cut 150, although typing stops at two digits and saving refuses more
        // than 50. The user sees what the file holds.
        QTest::newRow("avanco grande mostrado inteiro") << "N" << "150" << "N" << "8" << false << "150" << false << "8";
    }
    void regrasDeCarga()
    {
        QFETCH(QString, l7);
        QFETCH(QString, l10);
        QFETCH(QString, l19);
        QFETCH(QString, l20);
        QFETCH(bool, pagamento);
        QFETCH(QString, avanco);
        QFETCH(bool, gaveta);
        QFETCH(QString, fonte);
        Escrever(Setup(), Com(Padroes, {{7, l7}, {10, l10}, {19, l19}, {20, l20}}));
        // The form is not shown here: the fields are already filled when the constructor returns.
        TFormSetCom f;
        QCOMPARE(f.chkImprimirPagamento->isChecked(), pagamento);
        QCOMPARE(f.edAvanco->text(), avanco);
        QCOMPARE(f.chkGaveta->isChecked(), gaveta);
        QCOMPARE(f.edComandoGaveta->isEnabled(), gaveta);
        QCOMPARE(f.cbFonte->currentText(), fonte);
        // Even where a default replaced an unusable line, the form does not count as changed.
        QVERIFY(!f.Alterado());
    }

    // Each row spoils one field and leaves the others at valid defaults, so the message can come
    // only from that field.
    void validacao_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("destino vazio") << "cbImpressora" << "   " << "Selecione uma impressora, Visualizar ou Nao Imprimir.";
        // The value column is not used in this row; the test removes the selection instead.
        QTest::newRow("fonte sem escolha") << "cbFonte" << "" << "O tamanho da fonte deve estar entre 5 e 14.";
        QTest::newRow("avanco 51") << "edAvanco" << "51" << "O avanco do papel deve estar entre 0 e 50 linhas.";
        QTest::newRow("avanco vazio") << "edAvanco" << "" << "O avanco do papel deve estar entre 0 e 50 linhas.";
        QTest::newRow("gaveta sem comando") << "edComandoGaveta" << "  " << "Informe o comando usado para abrir a gaveta.";
    }
    void validacao()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        QWidget* foco = nullptr;
        if (campo == "cbImpressora") {
            Digitar(f.cbImpressora->lineEdit(), valor);
            foco = f.cbImpressora;
        } else if (campo == "cbFonte") {
            // Index -1 leaves the combo box without a choice, a state that typing into a field
            // would not produce here.
            f.cbFonte->setCurrentIndex(-1);
            foco = f.cbFonte;
        } else if (campo == "edAvanco") {
            Digitar(f.edAvanco, valor);
            foco = f.edAvanco;
        } else {
            // The command field is disabled until the drawer is ticked, and a disabled field takes
            // no typing. The command is also required only in that state.
            Marcar(f.chkGaveta);
            Digitar(f.edComandoGaveta, valor);
            foco = f.edComandoGaveta;
        }
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        // Exactly one message: the check stops at the field in error.
        QCOMPARE(dialogos.Textos(), QStringList{mensagem});
        QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Aviso"));
        QVERIFY(f.isVisible());
        // The refused values must not reach the disk, not even as a partly written file.
        QVERIFY(!QFile::exists(Setup()));
        // An editable combo box can hand the focus to the line edit inside it, so a focused child
        // counts as well.
        QVERIFY(foco->hasFocus() || foco->isAncestorOf(QApplication::focusWidget()));
    }

    // No closes without saving, Yes saves and closes, and Cancel keeps the form open with the file
    // untouched. The rows spread these answers over Esc and the two buttons that close the form.
    void fecharComAlteracoes_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fechou");
        QTest::addColumn<bool>("gravou");
        QTest::newRow("Esc, Nao") << "esc" << int(QMessageBox::No) << true << false;
        QTest::newRow("Esc, Cancelar") << "esc" << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("Esc, Sim") << "esc" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("Cancelar, Nao") << "cancelar" << int(QMessageBox::No) << true << false;
        QTest::newRow("x, Cancelar") << "x" << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("x, Sim") << "x" << int(QMessageBox::Yes) << true << true;
    }
    void fecharComAlteracoes()
    {
        QFETCH(QString, como);
        QFETCH(int, resposta);
        QFETCH(bool, fechou);
        QFETCH(bool, gravou);
        Escrever(Setup(), Padroes);
        // The raw bytes are kept because an unsaved file must remain identical down to its line
        // ends.
        const QByteArray antes = Bruto(Setup());
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        Digitar(f.edMensagem1, QStringLiteral("SO A PRIMEIRA"));
        // Queued before the key or click: the question opens during that call and needs its answer
        // there.
        dialogos.ResponderCaixa(resposta);
        if (como == "esc")
            QTest::keyClick(f.edMensagem1, Qt::Key_Escape);
        else if (como == "cancelar")
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        else
            QTest::mouseClick(f.btnFechar, Qt::LeftButton);
        QCOMPARE(dialogos.Textos(), QStringList{QStringLiteral("Deseja salvar as alteracoes antes de sair?")});
        QCOMPARE(f.isVisible(), !fechou);
        if (gravou)
            QCOMPARE(Linhas(Setup()), Com(Padroes, {{11, "SO A PRIMEIRA"}}));
        else
            QCOMPARE(Bruto(Setup()), antes);
        // Only a save clears the changed state. After No the form is closed but still reports the
        // change.
        QCOMPARE(f.Alterado(), !gravou);
    }

    void fecharSemAlteracoesNaoPergunta()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        // Esc is sent to the font combo box, so it must close the form from there too and not be
        // swallowed by the control.
        QTest::keyClick(f.cbFonte, Qt::Key_Escape);
        QVERIFY(dialogos.Registros().isEmpty());
        QVERIFY(!f.isVisible());
        QVERIFY(!QFile::exists(Setup()));
    }

    void falhaAoGravar()
    {
        // The salon folder is a file: the settings cannot be written.
        QDir(Caminhos::Raiz()).rmdir(QStringLiteral("salao"));
        // rmdir removes only an empty folder. With a file under the same name, neither the folder
        // nor setup.INI inside it can be created.
        QFile bloqueio(Caminhos::Raiz() + QStringLiteral("/salao"));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        TFormSetCom f;
        Exibir(f);
        Digitar(f.edAvanco, QStringLiteral("3"));
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        QCOMPARE(dialogos.Registros().size(), 1);
        QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Erro"));
        // Only the beginning is compared, since the text after the line break is the reason for
        // the failure.
        QVERIFY(dialogos.Registros().at(0).texto.startsWith(QStringLiteral("Nao foi possivel salvar a configuracao:\n")));
        QVERIFY(f.isVisible());
        // The change stays marked, so the user can try again and is still asked when closing.
        QVERIFY(f.Alterado());
    }

    void taxaAdministrativa_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem arquivo") << false << QStringList() << "0,00";
        QTest::newRow("vazio") << true << QStringList() << "0,00";
        QTest::newRow("3,5") << true << QStringList{"3,5"} << "3,5";
        QTest::newRow("segunda linha ignorada") << true << QStringList{"10", "99"} << "10";
    }
    // The rate is returned as the text of the first line, so "3,5" is not padded to two decimals.
    // A missing file and an empty one both give "0,00".
    void taxaAdministrativa()
    {
        QFETCH(bool, existe);
        QFETCH(QStringList, linhas);
        QFETCH(QString, esperado);
        if (existe)
            Escrever(Caminhos::Salao(QStringLiteral("taxaadm.INI")), linhas);
        QCOMPARE(TaxaAdministrativaPadrao(), esperado);
    }

    // Where a receipt goes, by line 16 of setup.INI.
    void roteamento_data()
    {
        // "destino" is what DestinoCupom returns for the file, and "resultado" is what EmitirCupom
        // then does with it.
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QStringList>("arquivo");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("resultado"); // "visualizar", "nada", "impressora" or the error
        QTest::newRow("sem arquivo") << false << QStringList() << "Visualizar" << "visualizar";
        // Fifteen lines end just before the destination, so the default applies. The row with
        // exactly 16 lines checks the other side of that limit.
        QTest::newRow("arquivo curto") << true << Padroes.mid(0, 15) << "Visualizar" << "visualizar";
        QTest::newRow("linha 16 vazia") << true << Com(Padroes, {{16, "  "}}) << "Visualizar" << "visualizar";
        QTest::newRow("Visualizar") << true << Padroes << "Visualizar" << "visualizar";
        // The destination is trimmed but keeps its spelling; the routing compares it without
        // regard to case.
        QTest::newRow("visualizar com brancos") << true << Com(Padroes, {{16, " visualizar "}}) << "visualizar"
                                                << "visualizar";
        QTest::newRow("Nao Imprimir") << true << Com(Padroes, {{16, "Nao Imprimir"}}) << "Nao Imprimir" << "nada";
        QTest::newRow("NAO IMPRIMIR") << true << Com(Padroes, {{16, "NAO IMPRIMIR"}}) << "NAO IMPRIMIR" << "nada";
        // Found although the case differs. DestinoCupom still returns the text of the file, while
        // the printing side reports the name as installed.
        QTest::newRow("impressora em outra caixa") << true << Com(Padroes, {{16, " termica 78 "}}) << "termica 78"
                                                   << "impressora";
        QTest::newRow("16 linhas exatas") << true << Com(Padroes.mid(0, 16), {{16, "Termica 78"}}) << "Termica 78"
                                          << "impressora";
        // An unknown name is an error and not a silent change to the preview.
        QTest::newRow("impressora ausente") << true << Com(Padroes, {{16, "Epson TM-T20"}}) << "Epson TM-T20"
                                            << "Impressora nao encontrada: Epson TM-T20";
    }
    void roteamento()
    {
        QFETCH(bool, existe);
        QFETCH(QStringList, arquivo);
        QFETCH(QString, destino);
        QFETCH(QString, resultado);
        if (existe)
            Escrever(Setup(), arquivo);
        QCOMPARE(DestinoCupom(), destino);

        const QString pdf = FPasta->filePath(QStringLiteral("cupom.pdf"));
        // Set in every row, so that the absence of the PDF shows that nothing was printed.
        Impressao::DefinirDestinoTeste(pdf);
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        QStringList mostradas;
        QString titulo;
        // Reads the preview while it is open, because it may be gone once EmitirCupom returns.
        // Rejected then closes it, so the test does not wait for a user.
        dialogos.Depois([&](QDialog& d) {
            if (auto* visao = qobject_cast<TFormVisao*>(&d)) {
                mostradas = visao->Linhas();
                titulo = visao->windowTitle();
            }
            return int(QDialog::Rejected);
        });
        QString erro;
        try {
            EmitirCupom(Documento(), TituloCupomVenda(123));
        } catch (const ErroSistema& e) {
            erro = e.Mensagem();
        }
        if (resultado == "visualizar") {
            QCOMPARE(dialogos.Registros().size(), 1);
            QCOMPARE(dialogos.Registros().at(0).classe, QStringLiteral("TFormVisao"));
            // The number in the title is padded to six digits: 123 becomes 000123.
            QCOMPARE(titulo, QStringLiteral("Cupom de venda 000123"));
            QCOMPARE(mostradas, Documento().Linhas());
            QVERIFY(!QFile::exists(pdf));
        } else if (resultado == "nada") {
            QVERIFY(dialogos.Registros().isEmpty());
            QVERIFY(!QFile::exists(pdf));
            QVERIFY(erro.isEmpty());
        } else if (resultado == "impressora") {
            QVERIFY(dialogos.Registros().isEmpty());
            QVERIFY(erro.isEmpty());
            // The installed spelling, not the "termica 78" of the file row.
            QCOMPARE(Impressao::Ultimo().impressora, QStringLiteral("Termica 78"));
            const QString texto = TextoPdf(pdf);
            QVERIFY2(texto.contains(QStringLiteral("CUPOM DE VENDA")), qPrintable(texto));
            QVERIFY(texto.contains(QStringLiteral("TOTAL R$")));
            // Dinheiro(100) must appear on paper with two decimals and a comma.
            QVERIFY(texto.contains(QStringLiteral("100,00")));
        } else {
            QCOMPARE(erro, resultado);
            QVERIFY(dialogos.Registros().isEmpty());
            QVERIFY(!QFile::exists(pdf));
        }
    }

    // After a committed sale a printer problem is reported and the document
    // is offered in the preview, so it is never lost.
    void emitirOuVisualizar_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<bool>("comPdf");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("impressora ok") << "Termica 78" << true << true << QString();
        QTest::newRow("impressora ausente") << "Epson" << true << false
                                            << "A venda foi concluida, mas nao foi possivel emitir o cupom.\n"
                                               "Impressora nao encontrada: Epson";
        // The printer exists but the test sets no PDF target for it, so the failure comes from
        // printing and not from looking up the name.
        QTest::newRow("impressora falha") << "Termica 78" << false << false
                                          << "A venda foi concluida, mas nao foi possivel emitir o cupom.\n"
                                             "A impressora Termica 78 não respondeu.";
        // Choosing not to print is a normal outcome: the result is true and no warning or preview
        // appears.
        QTest::newRow("nao imprimir") << "Nao Imprimir" << true << true << QString();
    }
    void emitirOuVisualizar()
    {
        QFETCH(QString, destino);
        QFETCH(bool, comPdf);
        QFETCH(bool, ok);
        QFETCH(QString, aviso);
        Escrever(Setup(), Com(Padroes, {{16, destino}}));
        if (comPdf)
            Impressao::DefinirDestinoTeste(FPasta->filePath(QStringLiteral("x.pdf")));
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        QStringList mostradas;
        // The replies are used in the order they are queued: Ok for the warning first, then the
        // preview, whose lines are recorded before it is closed.
        dialogos.Depois([](QDialog&) { return int(QMessageBox::Ok); });
        dialogos.Depois([&](QDialog& d) {
            if (auto* visao = qobject_cast<TFormVisao*>(&d))
                mostradas = visao->Linhas();
            return int(QDialog::Rejected);
        });
        // Returns false when the receipt was not emitted as configured, even though the preview
        // was offered instead.
        QCOMPARE(EmitirCupomOuVisualizar(Documento(), TituloCupomVenda(7),
                                         QStringLiteral("A venda foi concluida, mas nao foi possivel emitir o cupom.")),
                 ok);
        if (ok) {
            QVERIFY(dialogos.Registros().isEmpty());
        } else {
            QCOMPARE(dialogos.Registros().size(), 2);
            QCOMPARE(dialogos.Registros().at(0).titulo, QStringLiteral("Aviso"));
            // The warning joins the sentence given by the caller, a line break and the message of
            // the printing error.
            QCOMPARE(dialogos.Registros().at(0).texto, aviso);
            QCOMPARE(dialogos.Registros().at(1).classe, QStringLiteral("TFormVisao"));
            // The preview must hold the complete document, as it replaces the receipt that was not
            // printed.
            QCOMPARE(mostradas, Documento().Linhas());
        }
    }

    // A printer typed by hand is saved; the receipt then reports it missing.
    void impressoraDigitadaNaoInstalada()
    {
        RegistroDialogos& dialogos = *FAmbiente->Dialogos;
        {
            // The inner block destroys the form before the receipt is emitted, so the destination
            // can come only from the saved file.
            TFormSetCom f;
            Exibir(f);
            Digitar(f.cbImpressora->lineEdit(), QStringLiteral("Bematech MP-4200"));
            QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
            QVERIFY(dialogos.Registros().isEmpty());
        }
        QCOMPARE(Linhas(Setup()).value(15), QStringLiteral("Bematech MP-4200"));
        try {
            EmitirCupom(Documento(), TituloCupomVenda(1));
            // Reached only when EmitirCupom does not throw; without it the test would pass
            // although no error was reported.
            QFAIL("esperava a falha");
        } catch (const ErroSistema& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Impressora nao encontrada: Bematech MP-4200"));
        }
    }
};

// Creates the QApplication that the widgets need before the tests run.
QTEST_MAIN(TestConfCupom)
#include "test_confcupom.moc"
