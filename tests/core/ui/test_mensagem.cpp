/*
 * Tests the message dialog that MostrarMensagem opens: its look, answers, text cleaning, sizing
 * and theme colours. Mostrar installs a handler on the dialog seam, calls MostrarMensagem, and
 * lets the test's callback drive the live form before the "S" or "N" answer comes back. Values
 * seen inside the callback are copied to locals and compared once the dialog is over, or checked
 * in place through Conferir with a flag proving that the checks finished. The text cleaner is also
 * called directly, and the last test goes through the recording test environment instead of
 * Mostrar. Theme colours are globals, so init resets them before each run.
 */
#include "core/ui/biblioteca.h"
#include "core/ui/coresjanela.h"
#include "core/ui/dialogos.h"
#include "core/ui/mensagem.h"
#include "core/base/sessao.h"
#include "support/ambienteteste.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

using Acao = std::function<int(TFormMensagem&)>;

// Shows the message through the dialog seam; `acao` receives the dialog.
QString Mostrar(const QString& titulo, const QString& texto, const QString& modo, const QString& flag,
                const Acao& acao)
{
    // The handler captures acao and this stack frame by reference, so it is valid only while
    // MostrarMensagem below is running.
    Dialogos::DefinirTratador([&](QDialog& d) {
        // A dialog of another class makes the cast null. The handler then returns -1 without
        // calling acao, which leaves the caller's locals at their starting values and makes its
        // later comparisons fail.
        auto* form = qobject_cast<TFormMensagem*>(&d);
        if (!form)
            return -1;
        return acao(*form);
    });
    const QString resposta = MostrarMensagem(titulo, texto, modo, flag);
    // Cleared before returning, since the handler would otherwise outlive the references it
    // captured. The cleanup slot clears it again after each test.
    Dialogos::DefinirTratador({});
    return resposta;
}

// Uses show() rather than exec(), so control stays with the handler. The wait runs the event loop
// until the window is exposed and gives false on timeout; visibility, focus and the colours
// applied on showing can only be checked after it.
bool Exibir(TFormMensagem& f)
{
    f.show();
    return QTest::qWaitForWindowExposed(&f);
}

// Runs checks inside a dialog handler: a failed check ends the checks (the
// test is marked failed) and the handler still returns.
void Conferir(const std::function<void()>& verificacoes) { verificacoes(); }

// Reads the palette's Window role, so it reports the colour assigned to the widget, not pixels on
// screen; iconePintado checks real pixels.
QColor Fundo(QWidget* w) { return w->palette().color(QPalette::Window); }

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around it. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row, again with
// init and cleanup around each row.
class TestMensagem : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Tests below overwrite the session, window and theme colour globals, so they are put back
        // here; otherwise results would depend on the order in which tests run.
        ReiniciarSessao();
        ReiniciarCoresJanela();
        TemaCorBorda = CorTemaPadrao;
        TemaCorTitulo = CorTemaPadrao;
        TemaCorFundo = ClarearCor(CorTemaPadrao, 80);
    }
    void cleanup() { Dialogos::DefinirTratador({}); }

    void aparenciaPorTituloEFlag_data();
    void aparenciaPorTituloEFlag();
    void corDestaque_data();
    void corDestaque();
    void respostas_data();
    void respostas();
    void respostaSoUmaVez();
    void limpezaDoTexto_data();
    void limpezaDoTexto();
    void memoMostraTextoLimpo();
    void tamanhoUmaLinha();
    void tamanhoQuarentaLinhas();
    void tituloVazio();
    void aoMostrarAplicaTema();
    void iconePintado();
    void registradoPeloSeam();
};

void TestMensagem::aparenciaPorTituloEFlag_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("subtitulo");
    QTest::addColumn<QString>("glifo");

    // The subtitle depends only on the look, so each look has one expected text, shared by its
    // rows.
    const QString alerta = QStringLiteral("Esta mensagem requer sua atenção.");
    const QString confirmacao = QStringLiteral("Revise as informações antes de continuar.");
    const QString sucesso = QStringLiteral("Operação concluída.");
    const QString informacao = QStringLiteral("Informação do sistema.");
    QTest::newRow("ATENÇÃO ok") << "ATENÇÃO" << "1" << "" << int(tmAlerta) << alerta << "!";
    QTest::newRow("Confirmação sim/não") << "Confirmação" << "2" << "" << int(tmConfirmacao) << confirmacao << "?";
    QTest::newRow("Sucesso ok") << "Sucesso" << "1" << "" << int(tmSucesso) << sucesso << "\u2713";
    // "Aviso" holds no keyword, so flag "1" alone turns it into an alert. The next row shows that
    // the flag is trimmed and beats mode "2", which would otherwise give a confirmation.
    QTest::newRow("Aviso com flag 1") << "Aviso" << "1" << "1" << int(tmAlerta) << alerta << "!";
    QTest::newRow("flag com brancos") << "Aviso" << "2" << " 1 " << int(tmAlerta) << alerta << "!";
    // With neither keyword nor flag the mode decides: "1" gives the information look and, in the
    // next row, "2" gives confirmation.
    QTest::newRow("Aviso ok") << "Aviso" << "1" << "" << int(tmInformacao) << informacao << "i";
    QTest::newRow("Aviso sim/não") << "Aviso" << "2" << "" << int(tmConfirmacao) << confirmacao << "?";
    // Keywords are found inside a longer title and, as the next row shows, regardless of case.
    // That row also has mode "2", so an alert can still carry the Sim and Não buttons.
    QTest::newRow("erro no titulo") << "Erro ao gravar" << "1" << "" << int(tmAlerta) << alerta << "!";
    QTest::newRow("alerta minusculo") << "alerta" << "2" << "" << int(tmAlerta) << alerta << "!";
    QTest::newRow("concluido") << "Venda concluída" << "1" << "" << int(tmSucesso) << sucesso << "\u2713";
    QTest::newRow("palavra na flag") << "Aviso" << "1" << "erro" << int(tmAlerta) << alerta << "!";
    // The title holds both an alert word and a success word; the alert look is tested first and
    // wins.
    QTest::newRow("alerta vence sucesso") << "Erro: sucesso parcial" << "1" << "" << int(tmAlerta) << alerta << "!";
    QTest::newRow("modo com brancos") << "Aviso" << " 1 " << "" << int(tmInformacao) << informacao << "i";
}

void TestMensagem::aparenciaPorTituloEFlag()
{
    QFETCH(QString, titulo);
    QFETCH(QString, modo);
    QFETCH(QString, flag);
    QFETCH(int, tipo);
    QFETCH(QString, subtitulo);
    QFETCH(QString, glifo);
    const bool somenteOk = modo.trimmed() == "1";
    // QVERIFY and QCOMPARE leave the enclosing function with a bare return, which a lambda
    // returning int cannot hold, hence the inner void lambda. The flag is set after the last
    // check, so it stays false if the handler never ran or a check stopped early.
    bool verificado = false;
    Mostrar(titulo, "Texto", modo, flag, [&](TFormMensagem& f) {
        Conferir([&] {
        QVERIFY(Exibir(f));
        QCOMPARE(int(f.TipoVisual()), tipo);
        QCOMPARE(f.lblSubtitulo->text(), subtitulo);
        QCOMPARE(f.Glifo(), glifo);
        QCOMPARE(f.SomenteOk(), somenteOk);
        // isVisible() is true only once the parent window is shown as well, so these checks depend
        // on the Exibir call above.
        QVERIFY(f.btnPositivo->isVisible());
        QVERIFY(f.btnPositivo->isDefault());
        if (somenteOk) {
            QCOMPARE(f.btnPositivo->text(), QString("OK"));
            QVERIFY(!f.btnNegativo->isVisible());
            QCOMPARE(f.lblAtalho->text(), QString("Enter ou Esc para fechar"));
        } else {
            QCOMPARE(f.btnPositivo->text(), QString("Sim"));
            QCOMPARE(f.btnNegativo->text(), QString("Não"));
            QVERIFY(f.btnNegativo->isVisible());
            QCOMPARE(f.lblAtalho->text(), QString("Enter confirma  \u00B7  Esc cancela"));
        }
        verificado = true;
        });
        f.reject();
        return f.result();
    });
    QVERIFY(verificado);
}

void TestMensagem::corDestaque_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("corFormTop");
    QTest::addColumn<int>("destaque");
    // Colours are integers with red in the lowest byte: 4946150 is 0x4B78E6, that is red 230,
    // green 120, blue 75.
    QTest::newRow("alerta") << "ATENÇÃO" << "1" << "" << 4946150;
    QTest::newRow("confirmacao") << "Confirma?" << "2" << "" << 12089397;
    QTest::newRow("sucesso") << "Sucesso" << "1" << "" << 5744202;
    QTest::newRow("informacao sem cor da janela") << "Aviso" << "1" << "" << 10775118;
    // In the information look a valid window colour replaces the default accent: clRed is 255,
    // pure red. Empty, malformed or unknown text falls back to 10775118, as the neighbouring rows
    // show.
    QTest::newRow("informacao com cor da janela") << "Aviso" << "1" << "clRed" << 255;
    QTest::newRow("informacao com cor invalida") << "Aviso" << "1" << "#GG0000" << 10775118;
    QTest::newRow("informacao com texto desconhecido") << "Aviso" << "1" << "abc" << 10775118;
}

void TestMensagem::corDestaque()
{
    QFETCH(QString, titulo);
    QFETCH(QString, modo);
    QFETCH(QString, corFormTop);
    QFETCH(int, destaque);
    // Set here, after init has run for this row and before the dialog is created, because the
    // accent is already checked without showing the form.
    CorFormTop = corFormTop;
    bool verificado = false;
    Mostrar(titulo, "Texto", modo, "", [&](TFormMensagem& f) {
        Conferir([&] {
            QCOMPARE(f.CorDestaque(), destaque);
            // Before showing, the header carries the accent.
            QCOMPARE(Fundo(f.pnlHeader), CorParaQColor(destaque));
            verificado = true;
        });
        return 0;
    });
    QVERIFY(verificado);
}

void TestMensagem::respostas_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<int>("resultado");
    QTest::newRow("Sim") << "2" << "sim" << "S" << int(QDialog::Accepted);
    QTest::newRow("Não") << "2" << "nao" << "N" << int(QDialog::Rejected);
    QTest::newRow("OK") << "1" << "sim" << "S" << int(QDialog::Accepted);
    QTest::newRow("Esc sim/não") << "2" << "esc" << "N" << int(QDialog::Rejected);
    QTest::newRow("Esc ok") << "1" << "esc" << "S" << int(QDialog::Accepted);
    // Enter means yes wherever the focus is: even on the Não button, with either Enter key, or
    // inside the memo, it gives "S" and Accepted.
    QTest::newRow("Enter com foco no Não") << "2" << "enter-nao" << "S" << int(QDialog::Accepted);
    QTest::newRow("Enter do teclado numerico") << "2" << "enter-teclado" << "S" << int(QDialog::Accepted);
    QTest::newRow("Enter no memo") << "2" << "enter-memo" << "S" << int(QDialog::Accepted);
    QTest::newRow("Esc no memo") << "2" << "esc-memo" << "N" << int(QDialog::Rejected);
    QTest::newRow("fechada sem resposta sim/não") << "2" << "fechar" << "N" << int(QDialog::Rejected);
    // Closing without an answer leaves Rejected in both modes, yet OK-only mode still answers "S".
    // Compare "Esc ok", which gives Accepted: the answer cannot be derived from the dialog result
    // alone.
    QTest::newRow("fechada sem resposta ok") << "1" << "fechar" << "S" << int(QDialog::Rejected);
    QTest::newRow("outra tecla nada faz") << "2" << "tecla-x" << "N" << int(QDialog::Rejected);
}

void TestMensagem::respostas()
{
    QFETCH(QString, modo);
    QFETCH(QString, acao);
    QFETCH(QString, resposta);
    QFETCH(int, resultado);
    // A value that is neither Accepted nor Rejected, so the last comparison fails if the handler
    // leaves early through -1 or -2.
    int obtido = -99;
    const QString r = Mostrar("Pergunta", "Deseja continuar?", modo, "", [&](TFormMensagem& f) {
        if (!Exibir(f))
            return -1;
        if (acao == "sim") {
            QTest::mouseClick(f.btnPositivo, Qt::LeftButton);
        } else if (acao == "nao") {
            QTest::mouseClick(f.btnNegativo, Qt::LeftButton);
        } else if (acao == "esc") {
            // The key goes to the focused child, as real typing would, so the test also covers its
            // way from there to the dialog.
            QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        } else if (acao == "enter-nao") {
            f.btnNegativo->setFocus();
            QTest::keyClick(f.btnNegativo, Qt::Key_Return);
        } else if (acao == "enter-teclado") {
            f.btnNegativo->setFocus();
            QTest::keyClick(f.btnNegativo, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (acao == "enter-memo") {
            f.Memo1->setFocus();
            QTest::keyClick(f.Memo1, Qt::Key_Return);
        } else if (acao == "esc-memo") {
            f.Memo1->setFocus();
            QTest::keyClick(f.Memo1, Qt::Key_Escape);
        } else if (acao == "tecla-x") {
            QTest::keyClick(f.focusWidget(), Qt::Key_X);
            if (!f.isVisible())
                return -2; // the key must not close the dialog
            f.close();
        } else if (acao == "fechar") {
            f.close();
        }
        obtido = f.result();
        return obtido;
    });
    QCOMPARE(r, resposta);
    QCOMPARE(obtido, resultado);
}

void TestMensagem::respostaSoUmaVez()
{
    const QString r = Mostrar("Pergunta", "Texto", "2", "", [](TFormMensagem& f) {
        Exibir(f);
        // The first answer, no, must stand: the later click on Sim and the Enter key must not turn
        // it into "S".
        f.btnNegativo->click();
        f.btnPositivo->click();
        QTest::keyClick(&f, Qt::Key_Return);
        return f.result();
    });
    QCOMPARE(r, QString("N"));
}

void TestMensagem::limpezaDoTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("limpo");
    // Blank lines at both ends are dropped, while the one between the second and third lines stays
    // as an empty line. Frame bars go whether single or doubled, along with the blanks inside
    // them.
    QTest::newRow("molduras e linhas em branco")
        << "\r\n  \r\n|  Linha um  |\r\n||Linha dois||\r\n   \r\n| Linha três |\r\n\r\n   "
        << "Linha um\nLinha dois\n\nLinha três";
    // Only the outermost run of bars is removed: trimming gives "| | texto | |", stripping the
    // edge bars and trimming again leaves "| texto |".
    QTest::newRow("barras com brancos entre elas") << " | | texto | | " << "| texto |";
    QTest::newRow("quebras so com LF e CR") << "a\nb\rc" << "a\nb\nc";
    // Text with nothing left after cleaning becomes a single space, not an empty string.
    QTest::newRow("vazio") << "" << " ";
    QTest::newRow("so barras e brancos") << "|||\n   \n||" << " ";
    QTest::newRow("uma linha") << "  Caixa fechado.  " << "Caixa fechado.";
}

void TestMensagem::limpezaDoTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, limpo);
    QCOMPARE(TFormMensagem::LimparTexto(texto), limpo);
}

void TestMensagem::memoMostraTextoLimpo()
{
    QString memo;
    // Starts at -1 so that the expected position 0, which keeps a long text at its beginning, can
    // only come from the dialog.
    int cursor = -1;
    bool somenteLeitura = false;
    Mostrar("Aviso", "|====|\r\n| Faça backup |\r\n|====|\r\n", "1", "", [&](TFormMensagem& f) {
        memo = f.Memo1->toPlainText();
        cursor = f.Memo1->textCursor().position();
        somenteLeitura = f.Memo1->isReadOnly();
        return 0;
    });
    QCOMPARE(memo, QString("====\nFaça backup\n===="));
    QCOMPARE(cursor, 0);
    QVERIFY(somenteLeitura);
}

void TestMensagem::tamanhoUmaLinha()
{
    int altura = 0;
    QSize tamanho;
    Qt::ScrollBarPolicy barra = Qt::ScrollBarAsNeeded;
    Mostrar("Aviso", "Uma linha curta.", "1", "", [&](TFormMensagem& f) {
        Exibir(f);
        altura = f.Memo1->height();
        tamanho = f.size();
        barra = f.Memo1->verticalScrollBarPolicy();
        return 0;
    });
    QCOMPARE(altura, 64);
    // The form is 84 + 76 + 64 + 68 = 292 high. The forty-line test uses the same sum with only
    // the memo's 64 replaced.
    QCOMPARE(tamanho, QSize(558, 84 + 76 + 64 + 68));
    QCOMPARE(barra, Qt::ScrollBarAlwaysOff);
}

void TestMensagem::tamanhoQuarentaLinhas()
{
    QStringList linhas;
    for (int i = 1; i <= 40; ++i)
        linhas << QStringLiteral("Linha %1 da mensagem").arg(i);
    const int area = QGuiApplication::primaryScreen()->availableGeometry().height();
    // The memo takes what the screen leaves, held between 120 and 300. An available height of 500
    // gives 500 - 84 - 76 - 120 = 220 and a form of 448; with 800 the 520 left over is cut to 300
    // and the form is 528.
    const int esperado = qBound(120, area - 84 - 76 - 120, 300);
    int altura = 0;
    int alturaForm = 0;
    Qt::ScrollBarPolicy barra = Qt::ScrollBarAsNeeded;
    Mostrar("Aviso", linhas.join("\r\n"), "1", "", [&](TFormMensagem& f) {
        Exibir(f);
        altura = f.Memo1->height();
        alturaForm = f.height();
        barra = f.Memo1->verticalScrollBarPolicy();
        return 0;
    });
    QVERIFY(altura <= 300);
    QVERIFY(altura >= 120);
    QCOMPARE(altura, esperado);
    QCOMPARE(alturaForm, 84 + 76 + esperado + 68);
    QCOMPARE(barra, Qt::ScrollBarAlwaysOn);
}

void TestMensagem::tituloVazio()
{
    QString vazio;
    QString comBrancos;
    Mostrar("", "Texto", "1", "", [&](TFormMensagem& f) {
        vazio = f.lblTitulo->text();
        return 0;
    });
    Mostrar("   Aviso   ", "Texto", "1", "", [&](TFormMensagem& f) {
        comBrancos = f.lblTitulo->text();
        return 0;
    });
    QCOMPARE(vazio, QString("Mensagem"));
    QCOMPARE(comBrancos, QString("Aviso"));
}

void TestMensagem::aoMostrarAplicaTema()
{
    // Three different colours, so that a swapped assignment shows up. They must be set before the
    // dialog is shown, since showing applies them.
    TemaCorBorda = 0x112233;
    TemaCorFundo = 0x445566;
    TemaCorTitulo = 0x778899;
    bool verificado = false;
    Mostrar("Confirmação", "Texto", "2", "", [&](TFormMensagem& f) {
        Conferir([&] {
        QVERIFY(Exibir(f));
        QCOMPARE(f.windowTitle(), QString("Mensagem do sistema"));
        QVERIFY(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(f.focusWidget(), static_cast<QWidget*>(f.btnPositivo));
        // Showing replaces the accent that the header carried before, as checked in corDestaque,
        // with the title colour; CorDestaque() itself must not change.
        QCOMPARE(Fundo(f.pnlHeader), CorParaQColor(0x778899));
        QCOMPARE(Fundo(f.Panel1), CorParaQColor(0x112233));
        QCOMPARE(Fundo(&f), CorParaQColor(0x112233));
        QCOMPARE(Fundo(f.pnlConteudo), CorParaQColor(0x445566));
        QCOMPARE(Fundo(f.pnlAcoes), CorParaQColor(0x445566));
        QCOMPARE(f.Memo1->palette().color(QPalette::Base), CorParaQColor(0x445566));
        // The glyph keeps the look's accent.
        QCOMPARE(f.CorDestaque(), 12089397);
        // Rounded form and panel, one rounding each.
        const auto formulario = f.findChildren<TArredondadorControle*>(Qt::FindDirectChildrenOnly);
        const auto painel = f.Panel1->findChildren<TArredondadorControle*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(formulario.size(), 1);
        QCOMPARE(painel.size(), 1);
        QCOMPARE(formulario.first()->Raio(), 20);
        QCOMPARE(painel.first()->Raio(), 25);
        // The rounded mask cuts off the corner pixel.
        QVERIFY(!f.mask().contains(QPoint(0, 0)));
        // A second showing reuses the same roundings.
        f.hide();
        Exibir(f);
        QCOMPARE(f.findChildren<TArredondadorControle*>(Qt::FindDirectChildrenOnly).size(), 1);
        verificado = true;
        });
        return 0;
    });
    QVERIFY(verificado);
}

void TestMensagem::iconePintado()
{
    TemaCorTitulo = 0x0000FF; // red header
    QImage imagem;
    Mostrar("Sucesso", "Texto", "1", "", [&](TFormMensagem& f) {
        Exibir(f);
        imagem = f.pbIcone->grab().toImage();
        return 0;
    });
    QCOMPARE(imagem.size(), QSize(56, 56));
    // Pixel (1, 1) lies outside the circle and shows the red header; (10, 28), at mid-height near
    // the left edge, lies inside it and is white. These coordinates and the 56 by 56 size hold for
    // a device pixel ratio of 1, as grab() scales with it.
    QCOMPARE(imagem.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(imagem.pixelColor(10, 28), QColor(Qt::white));
    // The glyph is drawn in the success accent somewhere inside the circle.
    bool temDestaque = false;
    const QColor destaque = CorParaQColor(5744202);
    // Needs one pixel of exactly the accent colour; blended glyph edges do not match. The scan
    // stays within 10 to 45 on both axes and stops at the first hit.
    for (int y = 10; y < 46 && !temDestaque; ++y)
        for (int x = 10; x < 46 && !temDestaque; ++x)
            temDestaque = imagem.pixelColor(x, y) == destaque;
    QVERIFY(temDestaque);
}

void TestMensagem::registradoPeloSeam()
{
    AmbienteTeste ambiente({}, {}, BaseTeste::Nenhuma);
    RegistroDialogos& registro = *ambiente.Dialogos;
    // The script serves the first dialog only; the second call below runs without one.
    registro.Depois([](QDialog& d) {
        auto& f = static_cast<TFormMensagem&>(d);
        QTest::keyClick(&f, Qt::Key_Escape);
        return f.result();
    });
    QCOMPARE(MostrarMensagem("Confirmação", "Excluir o registro?", "2", ""), QString("N"));
    // Without a script the dialog is closed: OK-only answers "S".
    QCOMPARE(MostrarMensagem("ATENÇÃO", "Faça backup do sistema regularmente", "1"), QString("S"));
    // Both dialogs are recorded, in the order they were opened, with the class name and the
    // message text.
    QCOMPARE(registro.Registros().size(), 2);
    QCOMPARE(registro.Registros().at(0).classe, QString("TFormMensagem"));
    QCOMPARE(registro.Registros().at(0).texto, QString("Excluir o registro?"));
    QCOMPARE(registro.Registros().at(1).texto, QString("Faça backup do sistema regularmente"));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestMensagem)
#include "test_mensagem.moc"
