// The whole program on a test's folder, for the test that ends it with a
// signal. Prints "LOGIN" when the login window is up (and leaves it waiting
// for the user) or, given a user and password, logs in and prints
// "PRINCIPAL" once the main window is shown. Every other dialog is named on
// standard output as "DIALOGO <title>" before it is shown.
//
// programa_sinal <machine-wide folder> <installation file> [<user> <password>]
#include "core/base/caminhos.h"
#include "core/ui/dialogos.h"
#include "system/formprincipal.h"
#include "core/acesso/formprotecao.h"
#include "programa.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 5) {
        QTextStream(stderr) << "uso: programa_sinal <pasta> <arquivo de instalacao> [<usuario> <senha>]\n";
        return 2;
    }
    Caminhos::DefinirRaiz(args.at(1));
    Caminhos::DefinirArquivoInstalacao(args.at(2));
    const QString usuario = args.size() == 5 ? args.at(3) : QString();
    const QString senha = args.size() == 5 ? args.at(4) : QString();

    static QTextStream saida(stdout);
    Dialogos::DefinirTratador([usuario, senha](QDialog& dialogo) {
        if (auto* login = qobject_cast<TFormProtecao*>(&dialogo)) {
            if (usuario.isEmpty()) {
                QTimer::singleShot(0, [] { saida << "LOGIN" << Qt::endl; });
                return dialogo.exec();
            }
            login->show();
            login->EditNome->setFocus();
            QTest::keyClicks(login->EditNome, usuario);
            login->EditSenha->setFocus();
            QTest::keyClicks(login->EditSenha, senha);
            QTest::keyClick(login->EditSenha, Qt::Key_Return);
            return login->result();
        }
        saida << "DIALOGO " << dialogo.windowTitle() << Qt::endl;
        return dialogo.exec();
    });

    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&vigia] {
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (qobject_cast<TFormPrincipal*>(janela) && janela->isVisible()) {
                saida << "PRINCIPAL" << Qt::endl;
                vigia.stop();
            }
    });
    vigia.start(50);

    const int resultado = ExecutarPrograma(app);
    saida << "FIM " << resultado << Qt::endl;
    return resultado;
}
