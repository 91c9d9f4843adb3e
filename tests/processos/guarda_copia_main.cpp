// A stand-in for the program's first steps, for the single-copy test: takes
// the guard exactly as the program does and reports on standard output.
// Prints "LIVRE" and waits for standard input to close when it holds the
// guard; prints the message shown and ends with 2 when another copy has it.
#include "core/ui/dialogos.h"
#include "core/aplicacao/inicio.h"
#include "core/ui/mensagem.h"

#include <QApplication>
#include <QLabel>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PrepararAplicacao(app);
    QTextStream saida(stdout);
    Dialogos::DefinirTratador([&](QDialog& d) {
        if (auto* m = qobject_cast<TFormMensagem*>(&d)) {
            saida << "TITULO=" << m->lblTitulo->text() << "\nTEXTO=" << m->Memo1->toPlainText()
                  << "\nBOTOES=" << m->btnPositivo->text() << '/' << (m->btnNegativo->isVisibleTo(m) ? m->btnNegativo->text() : QString())
                  << Qt::endl;
            m->btnPositivo->click(); // "Sim": the copy ends all the same
        }
        return d.result();
    });
    QLockFile guarda(ArquivoGuardaInstancia());
    if (!GarantirCopiaUnica(guarda))
        return 2;
    saida << "LIVRE" << Qt::endl;
    QTextStream entrada(stdin);
    while (!entrada.atEnd())
        entrada.readLine();
    return 0;
}
