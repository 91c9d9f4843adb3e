#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// A CUPS daemon of a test's (or a benchmark's) own: its folders, settings,
// log and socket in `pasta`, nothing shared with the machine's CUPS; while it
// lives every CUPS client of the process, and of the tools it runs, talks
// to it (CUPS_SERVER). Job numbers start at primeiroTrabalho. It needs root.
class CupsTeste
{
public:
    CupsTeste(const QString& pasta, int primeiroTrabalho);
    ~CupsTeste();
    CupsTeste(const CupsTeste&) = delete;
    CupsTeste& operator=(const CupsTeste&) = delete;

    // False (with the reason) when the daemon did not start.
    bool Pronto() const { return FErro.isEmpty(); }
    QString Erro() const { return FErro; }
    qint64 Pid() const { return FCupsd.processId(); }
    // The end of its error log.
    QString Log() const;

    struct Saida {
        QString texto;
        int codigo = -1;
    };
    // Runs a CUPS tool (lpadmin, lpstat, cupsdisable...) against it.
    static Saida Rodar(const QString& programa, const QStringList& argumentos, int espera = 60000);

private:
    QString FPasta;
    QProcess FCupsd;
    QString FErro;
};
