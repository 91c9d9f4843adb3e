// A terminal that takes stock out through the stock-movement screen, for
// the test of two terminals on one product: the screen is driven as a user
// drives it (the code typed, "Saída", quantity 1, a history, "Salvar"),
// `vezes` times, every message answered at once. Each attempt is reported
// on standard output as "OK" or "RECUSA <message>", then "FIM".
//
// saidas_estoque <database> <installation file> <code> <vezes>
#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "core/base/erros.h"
#include "stock/formmovest.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream saida(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        saida << "uso: saidas_estoque <banco> <arquivo de instalacao> <codigo> <vezes>" << Qt::endl;
        return 2;
    }
    Caminhos::DefinirArquivoInstalacao(args.at(2));
    QStringList mensagens;
    Dialogos::DefinirTratador([&mensagens](QDialog& d) {
        if (auto* caixa = qobject_cast<QMessageBox*>(&d))
            mensagens << caixa->text();
        return int(QMessageBox::Ok);
    });
    TLOGON logon;
    try {
        logon.ConectarDireto(args.at(1));
        TFormMovEst tela;
        tela.show();
        const int vezes = args.at(4).toInt();
        for (int i = 0; i < vezes; ++i) {
            mensagens.clear();
            tela.edCodigo->setFocus();
            tela.edCodigo->clear();
            QTest::keyClicks(tela.edCodigo, args.at(3));
            QTest::keyClick(tela.edCodigo, Qt::Key_Return);
            tela.cbTipo->setCurrentIndex(1);
            tela.edQuantidade->clear();
            QTest::keyClicks(tela.edQuantidade, QStringLiteral("1"));
            tela.edHistorico->clear();
            QTest::keyClicks(tela.edHistorico, QStringLiteral("SAIDA POR TERMINAL"));
            QTest::mouseClick(tela.btnSalvar, Qt::LeftButton);
            if (mensagens == QStringList{QStringLiteral("Movimentação de estoque registrada com sucesso.")})
                saida << "OK" << Qt::endl;
            else
                saida << "RECUSA " << mensagens.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
        }
    } catch (const std::exception& e) {
        saida << "ERRO " << MensagemDe(e) << Qt::endl;
        return 1;
    }
    saida << "FIM" << Qt::endl;
    return 0;
}
