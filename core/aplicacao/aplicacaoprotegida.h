#pragma once
#include <QApplication>

// The program's application object. Every event the program handles - a
// click, a key, a timer, a queued call, and so every slot they run - is
// delivered through notify(), so this is the one place where a failure that
// a handler did not catch itself ends up: it is shown in an error box,
// through the dialog seam, and the program goes on with the next event,
// never ending in the middle of a screen. (Handlers that know what to say
// catch their own failures first, with ProtegerAcao and their own texts.)
class AplicacaoProtegida : public QApplication
{
public:
    AplicacaoProtegida(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;
};
