/*
 * Sets up what a test runs on and undoes it in the destructor. The constructor prepares the chosen
 * kind of database first, then the dialog recorder, then the clock and the operator, which it
 * touches only when given. Two flags record those last changes, so the destructor restores no more
 * than was changed. Raiz() and Terminal() answer for whichever backend exists.
 */
#include "support/ambienteteste.h"

#include "core/banco/banco.h"
#include "core/base/caminhos.h"
#include "core/base/relogio.h"
#include "core/base/sessao.h"

#include <QDir>
#include <QSqlError>
#include <QTest>

AmbienteTeste::AmbienteTeste(const QDateTime& agora, const QString& operador, BaseTeste base)
{
    switch (base) {
    case BaseTeste::Local:
        Banco = std::make_unique<BancoTeste>();
        break;
    case BaseTeste::Servidor:
        ReiniciarSessao();
        // The test checks Servidor->Pronto().
        Servidor = std::make_unique<BancoServidor>();
        Caminhos::DefinirRaiz(Servidor->Raiz());
        break;
    case BaseTeste::Nenhuma:
        ReiniciarSessao();
        FPasta = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/salao-teste-XXXXXX"));
        Caminhos::DefinirRaiz(FPasta->path());
        Caminhos::DefinirArquivoInstalacao(FPasta->filePath(QStringLiteral("salao.conf")));
        QDir().mkpath(FPasta->filePath(QStringLiteral("salao")));
        break;
    }
    Dialogos = std::make_unique<RegistroDialogos>();
    if (agora.isValid()) {
        Relogio::Fixar(agora);
        FRelogioFixado = true;
    }
    if (!operador.isEmpty()) {
        FOperadorAnterior = OperadorAtual;
        OperadorAtual = operador;
        FOperadorDefinido = true;
    }
}

AmbienteTeste::~AmbienteTeste()
{
    Dialogos.reset();
    // Connections opened by Terminal() are closed while the local database they use still exists.
    for (const QString& nome : FTerminais)
        FecharTerminal(nome);
    Banco.reset();
    Servidor.reset();
    if (FRelogioFixado)
        Relogio::Fixar(QDateTime());
    if (FOperadorDefinido)
        OperadorAtual = FOperadorAnterior;
}

QString AmbienteTeste::Raiz() const
{
    if (Banco)
        return Banco->Raiz();
    if (Servidor)
        return Servidor->Raiz();
    return FPasta ? FPasta->path() : QString();
}

QSqlDatabase AmbienteTeste::Terminal(const QString& nome)
{
    if (Servidor)
        return Servidor->Terminal(nome);
    // The name is listed once even if the terminal is asked for again, so the destructor closes it
    // once.
    if (!FTerminais.contains(nome))
        FTerminais << nome;
    const QSqlDatabase db = AbrirTerminal(nome, Banco ? Banco->CaminhoBanco() : QString());
    // qFail() records the failure but does not stop the test, so the caller still receives the
    // closed connection.
    if (!db.isOpen())
        QTest::qFail(qPrintable(QStringLiteral("terminal %1: %2").arg(nome, db.lastError().text())), __FILE__, __LINE__);
    return db;
}
