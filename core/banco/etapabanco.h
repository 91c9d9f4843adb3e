#pragma once
// What the database calls of this thread are doing now, in the user's words,
// for the wait the program shows while the server works on a long call
// ("Excluindo movimentos de estoque…", "Atualizando o banco de dados: índice
// 3 de 23…"). Steps nest: the innermost one names the wait. Outside any step
// the wait names no step.
//
// A step also says whether the user may stop its calls. A read may be stopped
// (a report, a chart, a list: nothing is lost); the data wipe and the
// start-up upgrade run to their end or roll back as one, so their steps
// forbid it.
#include <QString>

class EtapaBanco
{
public:
    enum class Cancelamento { Permitido, Proibido };

    explicit EtapaBanco(const QString& texto, Cancelamento cancelamento = Cancelamento::Proibido);
    ~EtapaBanco();
    EtapaBanco(const EtapaBanco&) = delete;
    EtapaBanco& operator=(const EtapaBanco&) = delete;

    // Names the step anew ("índice 4 de 23").
    void Mudar(const QString& texto);

    // The innermost step of this thread (empty outside any step).
    static QString Atual();
    // Whether the calls of this thread may be stopped by the user: outside
    // any step, yes; inside, as the innermost step says.
    static bool CancelamentoPermitido();

private:
    QString FTexto;
    Cancelamento FCancelamento;
    EtapaBanco* FAnterior;
};
