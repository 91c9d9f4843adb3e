#include "core/cadastro/cadastroregras.h"

void AcrescentarPesquisa(QString& sql, QVariantMap& parametros, const QString& busca, const QString& condicao,
                         const QString& campoCodigo, const LeitorCodigo& lerCodigo)
{
    if (busca.isEmpty())
        return;
    sql += QStringLiteral("AND (") + condicao;
    parametros.insert(QStringLiteral("BUSCA"), busca);
    int codigo = 0;
    if (!campoCodigo.isEmpty() && lerCodigo && lerCodigo(busca, codigo)) {
        sql += QStringLiteral(" OR ") + campoCodigo + QStringLiteral(" = :CODIGO");
        parametros.insert(QStringLiteral("CODIGO"), codigo);
    }
    sql += QStringLiteral(") ");
}

PoliticaEscrita PoliticaCadastro() { return PoliticaReexecutar(TentativasCadastro); }
