#include "support/terminaisvenda.h"

#include "core/base/caminhos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace TerminaisVenda {

QString ProgramaPostaVendas()
{
    const QString aqui = QCoreApplication::applicationDirPath() + QStringLiteral("/posta_vendas");
    if (QFile::exists(aqui))
        return aqui;
    return QString::fromLocal8Bit(qgetenv("SALAO_BINARIOS")) + QStringLiteral("/tests/posta_vendas");
}

void Processo::Iniciar(const QString& banco, int primeira, int ultima, int pausarEm, int segurarMs)
{
    // Only the error channel goes through to the test's own output; standard output stays readable
    // here for the reports.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(ProgramaPostaVendas(), {banco, Caminhos::ArquivoInstalacao(), QString::number(primeira), QString::number(ultima),
                                    QString::number(pausarEm), QString::number(segurarMs)});
}

void Processo::Ler()
{
    // Only whole lines are taken, so a half-written report waits in the buffer for its end.
    while (p.canReadLine())
        relatos << QString::fromUtf8(p.readLine()).trimmed();
}

void Processo::LerResto()
{
    Ler();
    relatos << QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int Processo::Contar(const QString& inicio) const
{
    // This is a plain prefix test: "POSTADA 1" also counts "POSTADA 10 ...", so a single ticket
    // needs a space after its number.
    return static_cast<int>(
        std::count_if(relatos.cbegin(), relatos.cend(), [&](const QString& l) { return l.startsWith(inicio); }));
}

bool Acompanhar(Processos& processos, const std::function<bool()>& pronto, int limiteMs)
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        for (auto& pr : processos) {
            // Each process may take 20 ms, so a round over five can last 100 ms and overrun the
            // limit by about that much.
            pr->p.waitForReadyRead(20);
            pr->Ler();
        }
        if (pronto())
            return true;
        if (relogio.elapsed() > limiteMs)
            return false;
    }
}

Processos IniciarTerminais(const QString& banco, int quantos, int porTerminal, int segurarMs)
{
    Processos terminais;
    for (int i = 0; i < quantos; ++i) {
        terminais.push_back(std::make_unique<Processo>());
        terminais.back()->Iniciar(banco, i * porTerminal + 1, (i + 1) * porTerminal, 0, segurarMs);
    }
    return terminais;
}

bool TodosTerminaram(const Processos& processos)
{
    // A process that failed to start also counts as finished, and an empty list gives true.
    return std::all_of(processos.cbegin(), processos.cend(), [](const auto& pr) { return pr->Terminou(); });
}

} // namespace TerminaisVenda
