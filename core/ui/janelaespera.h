#pragma once
// The window that shows that the program waits for the database: a call of
// a screen that runs longer than EsperaBanco::AntesDeMostrarMs brings it up
// (core/banco/esperabanco.h). It says what the calls are doing (the step,
// EtapaBanco), counts the seconds, and offers "Cancelar" while the call is a
// read that the user may stop.
//
// While it is up, the screens' thread paints, runs this window's own timer
// and its button, and little else: the user's input to every other window
// is dropped (a click or a key on a frozen screen is never replayed after
// the wait), their closing is refused, and the timers of other objects are
// held back and fire once the wait is over.
#include <QDialog>

#include <functional>

class ChamadaBanco;
class QLabel;
class QPushButton;

class TFormEspera : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEspera(QWidget* parent = nullptr);

    // Shows what the call does now: the step, the seconds, and "Cancelar"
    // while it may be stopped ("Cancelando…" once asked).
    void Atualizar(ChamadaBanco& chamada);

    QLabel* lblTitulo;
    QLabel* lblMensagem;
    QLabel* lblEtapa;
    QLabel* lblTempo;
    QPushButton* btnCancelar;

public slots:
    // Esc ends no wait: the call ends by itself, or through Cancelar.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    ChamadaBanco* FChamada = nullptr;
};

namespace EsperaTela {

// For the tests: called with the window each time it shows a call and at
// each second of the wait, on the screens' thread, inside the wait (it may
// click "Cancelar"). An empty function stops it.
void Observar(std::function<void(TFormEspera&)> observador);

} // namespace EsperaTela
