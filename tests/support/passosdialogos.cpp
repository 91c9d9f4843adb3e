/*
 * Builds steps, functions that receive a dialog, drive it with simulated mouse and keys and return
 * a result code. Each step first casts the dialog through Esperado and returns 0, the rejected
 * code, when the class is wrong.
 */
#include "support/passosdialogos.h"

#include "core/acesso/formacessos.h"
#include "core/acesso/formprotecao.h"
#include "core/cadastro/dialogobusca.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace PassosDialogos {

// A failed QVERIFY returns from this function only, so the caller goes on after the failure is
// recorded.
void Mostrar(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void FalharDialogoInesperado(QDialog& d)
{
    const auto* caixa = qobject_cast<QMessageBox*>(&d);
    // The lambda takes the return hidden in QVERIFY2, so the reject below still runs and the
    // dialog does not stay open.
    [&] {
        QVERIFY2(false, qPrintable(QStringLiteral("veio %1 %2").arg(QString::fromLatin1(d.metaObject()->className()),
                                                                caixa ? caixa->text() : QString())));
    }();
    d.reject();
}

// Compares the whole code and gives the first match when it repeats.
int LinhaDoCodigo(const DialogoBusca& d, const QString& codigo)
{
    for (int i = 0; i < d.Modelo()->Linhas(); ++i)
        if (d.Modelo()->Texto(i, QStringLiteral("CODIGO")) == codigo)
            return i;
    return -1;
}

void ClicarLinha(QTableView* grade, int linha, int coluna)
{
    // visualRect answers in viewport coordinates, so the click goes there; the cell must be
    // scrolled into view.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(linha, coluna)).center());
}

RegistroDialogos::Passo Escolher(const QString& texto, const QString& codigo, bool composicoes)
{
    return [=](QDialog& d) {
        auto* pb = Esperado<DialogoBusca>(d);
        if (!pb)
            return 0;
        auto& b = *pb;
        // A failed check leaves only this lambda, and the closing code after it still runs.
        [&] {
            Mostrar(b);
            if (composicoes)
                QTest::mouseClick(b.findChild<QRadioButton*>(QStringLiteral("rbComposicoes")), Qt::LeftButton);
            if (!texto.isEmpty())
                QTest::keyClicks(b.edPesquisa, texto);
            // Both must hold at once: the code may already be listed while tmrPesquisa is pending.
            // The row is then looked up afresh.
            QTRY_VERIFY(LinhaDoCodigo(b, codigo) >= 0 && !b.tmrPesquisa->isActive());
            ClicarLinha(b.gridItens, LinhaDoCodigo(b, codigo));
            QTest::mouseClick(b.btnSelecionar, Qt::LeftButton);
        }();
        if (b.isVisible())
            b.reject();
        return b.result();
    };
}

RegistroDialogos::Passo Autorizar(const QString& nome, const QString& senha)
{
    return [=](QDialog& d) {
        auto* pf = Esperado<TFormAcessos>(d);
        if (!pf)
            return 0;
        auto& f = *pf;
        f.show();
        QTest::keyClicks(f.EditNome, nome);
        QTest::keyClicks(f.EditSenha, senha);
        QTest::mouseClick(f.btnAutorizar, Qt::LeftButton);
        // A refused authorisation must not leave the window open.
        if (f.isVisible() || f.result() != QDialog::Accepted)
            QTest::mouseClick(f.btnCancelar, Qt::LeftButton);
        return f.result();
    };
}

RegistroDialogos::Passo Entrar(const QString& nome, const QString& senha)
{
    return [=](QDialog& d) {
        auto* login = Esperado<TFormProtecao>(d);
        if (!login)
            return 0;
        // Keys are sent to each field by name, and the result is returned as the dialog left it,
        // with no cancelling.
        login->EditNome->setFocus();
        QTest::keyClicks(login->EditNome, nome);
        QTest::keyClick(login->EditNome, Qt::Key_Return);
        QTest::keyClicks(login->EditSenha, senha);
        QTest::keyClick(login->EditSenha, Qt::Key_Return);
        return login->result();
    };
}

} // namespace PassosDialogos
