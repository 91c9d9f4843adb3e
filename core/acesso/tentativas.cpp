/*
 * Keeps one row per typed name with its count of wrong passwords and the time of the last one, and
 * derives the wait from them. SegundosRestantes is asked before a password check; afterwards
 * RegistrarFalha adds to the row or Zerar deletes it. A name without a row has no wait.
 */
#include "core/acesso/tentativas.h"

#include "core/banco/banco.h"
#include "core/banco/escrita.h"
#include "core/base/relogio.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>

namespace {
// The key of a name: as the users table compares names, within the column.
QString Chave(const QString& nome) { return nome.trimmed().toUpper().left(40); }

// Now by the database server's clock, unless a test fixed the program's.
QDateTime Agora(QSqlDatabase db)
{
    if (Relogio::Fixado())
        return Relogio::Agora();
    const QVariant v = ValorNomeado(db, QStringLiteral("SELECT LOCALTIMESTAMP FROM RDB$DATABASE"));
    return v.isValid() ? v.toDateTime() : Relogio::Agora();
}

QVariantMap Parametros(QSqlDatabase db, const QString& nome)
{
    return {{QStringLiteral("NOME"), Chave(nome)}, {QStringLiteral("AGORA"), Agora(db)}};
}
} // namespace

namespace TentativasAcesso {

int EsperaAposFalhas(int falhas)
{
    if (falhas <= 3)
        return 0;
    // 5 failures give 1 << 1 = 2 seconds, 9 give 1 << 5 = 32, and 10 reach the cap of 60. Testing
    // the cap first also keeps the shift small however high the count grows.
    if (falhas - 4 >= 6)
        return 60;
    return 1 << (falhas - 4);
}

int SegundosRestantes(QSqlDatabase db, const QString& nome)
{
    QSqlQuery q = ExecutarNomeado(db, QStringLiteral("SELECT FALHAS, ULTIMA_FALHA FROM TENTATIVAS_ACESSO WHERE NOME = :NOME"),
                                  {{QStringLiteral("NOME"), Chave(nome)}});
    if (!ProximaLinha(q))
        return 0;
    const int espera = EsperaAposFalhas(q.value(0).toInt());
    const QDateTime ultima = q.value(1).toDateTime();
    q.finish();
    if (espera == 0)
        return 0;
    // With a 4-second wait and 1.5 seconds gone, 2500 ms remain; (2500 + 999) / 1000 rounds up to
    // 3, so the user is never told less than the real wait.
    const qint64 faltam = Agora(db).msecsTo(ultima.addSecs(espera));
    if (faltam <= 0)
        return 0;
    // A clock set back never makes the wait longer than the delay itself.
    return static_cast<int>(std::min<qint64>(espera, (faltam + 999) / 1000));
}

void RegistrarFalha(QSqlDatabase db, const QString& nome)
{
    const QVariantMap p = Parametros(db, nome);
    Escrever(db, PoliticaReexecutar(10), [&](ComandosEscrita& c) {
        // The update comes first, and only when it changes no row is the name's first failure
        // inserted with a count of 1.
        if (c.Alterar(QStringLiteral("UPDATE TENTATIVAS_ACESSO SET FALHAS = FALHAS + 1, ULTIMA_FALHA = :AGORA "
                                     "WHERE NOME = :NOME"),
                      p)
            == 0)
            c.Rodar(QStringLiteral("INSERT INTO TENTATIVAS_ACESSO (NOME, FALHAS, ULTIMA_FALHA) VALUES (:NOME, 1, :AGORA)"), p);
    });
}

void Zerar(QSqlDatabase db, const QString& nome)
{
    ExecutarNomeadoSemLinhas(db, QStringLiteral("DELETE FROM TENTATIVAS_ACESSO WHERE NOME = :NOME"),
                             {{QStringLiteral("NOME"), Chave(nome)}});
}

QString TextoEspera(int segundos)
{
    return segundos == 1
        ? QStringLiteral("Muitas tentativas com senha incorreta. Aguarde 1 segundo e tente novamente.")
        : QStringLiteral("Muitas tentativas com senha incorreta. Aguarde %1 segundos e tente novamente.").arg(segundos);
}

} // namespace TentativasAcesso
