/*
 * Draws IDs for new rows through a named query of the connection module, and turns stored values
 * into the text of calculated columns. GerarId needs TLOGON to exist first. Instancia gives the
 * TTabela built last, or null; the static methods need no instance, though the client name is read
 * from the database.
 */
#include "core/banco/tabela.h"

#include "core/banco/banco.h"
#include "core/base/textos.h"
#include "core/base/dinheiro.h"

#include <QSqlQuery>

namespace {
TTabela* g_tabela = nullptr;
}

TTabela::TTabela() { g_tabela = this; }
TTabela::~TTabela()
{
    // Destroying an older instance must not unregister a newer one.
    if (g_tabela == this)
        g_tabela = nullptr;
}
TTabela* TTabela::Instancia() { return g_tabela; }

int TTabela::GerarId(const QString& gerador)
{
    TLOGON* logon = TLOGON::Instancia();
    if (!logon)
        throw ErroSistema(QStringLiteral("Módulo de conexão não inicializado."));
    logon->ExecutarConsulta(QStringLiteral("QGERAID"), SqlProximoValor(gerador, QStringLiteral("GeraID")), QStringLiteral("OPEN"));
    QSqlQuery& q = logon->Consulta(QStringLiteral("QGERAID"));
    if (!q.isValid())
        throw ErroSistema(QStringLiteral("Não foi possível gerar o identificador (%1).").arg(gerador));
    const int id = q.value(0).toInt();
    // The value is copied out first, then the query is finished so that this named read does not
    // stay open.
    q.finish();
    return id;
}

QString TTabela::ValorFormatado(const QString& valorTexto)
{
    return Dinheiro::DeVariant(QVariant(valorTexto)).Formatar(QStringLiteral("0.00")).trimmed();
}

QString TTabela::LiberadoServico(int tipo) { return tipo == 1 ? QStringLiteral("SIM") : QStringLiteral("NAO"); }
QString TTabela::EstadoCabMesa(int status) { return status != 0 ? QStringLiteral("Fechada") : QStringLiteral("Aberta"); }
QString TTabela::EDeliveryCabMesa(double delivery) { return delivery != 0 ? QStringLiteral("Delivery") : QString(); }

QString TTabela::NomeClienteCabMesa(const QString& cliente)
{
    bool ok = false;
    // Text that is not a number is looked up as code 0. A client not found and a failed query both
    // end in the fixed text, so a column being drawn does not throw for them.
    int codigo = cliente.trimmed().toInt(&ok);
    if (!ok)
        codigo = 0;
    try {
        const QVariant nome = ValorNomeado(Conexao(), QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = :CODIGO"),
                                          {{QStringLiteral("CODIGO"), codigo}});
        if (nome.isValid())
            return nome.toString();
    } catch (const std::exception&) {
    }
    return QStringLiteral("Nao Declarado");
}

QString TTabela::CodigoNomeMesa(const QString& codigo, const QString& nome)
{
    return CompletarDireita(codigo, 14) + QLatin1Char(' ') + nome;
}
