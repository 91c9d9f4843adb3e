/*
 * Configures the supplier card on top of shared base classes; the code here supplies names,
 * captions, columns, queries and a report factory. Descricao() gathers them into one
 * DescricaoFichaPeriodo, which the TFormFicMovX constructor hands to TelaFichaPeriodo. The
 * supplier list is queried through SqlFornecedores, the balances through LerSaldosFicha and the
 * period's lines through sqlMovimentos. The last two have to add up PAGFIC in the same way, or the
 * balances would not agree with the lines shown.
 */
#include "finance/formficmovx.h"

#include "core/banco/banco.h"
#include "core/banco/pesquisa.h"
#include "core/base/erros.h"
#include "finance/pagar.h"

#include <QRegularExpression>

// ---------------------------------------------------------------------------
// TFormFicPQui
// ---------------------------------------------------------------------------
TFormFicPQui::TFormFicPQui()
    : FormFichaFinanceira(QStringLiteral("TFormFicPQui"), QStringLiteral("FICHA DO FORNECEDOR"),
                          QStringLiteral("FORNECEDOR"), QStringLiteral("lblFornecedor"))
{
}

QList<ColunaRelatorio> TFormFicPQui::ColunasMovimento(const DadosRelatorio* dados) const
{
    // Each column begins where the previous one ends (8 + 72 = 80, 80 + 72 = 152), so changing a
    // width means moving the columns after it.
    return {ColunaData(dados, "qrdData", QStringLiteral("DATA"), 8, 72, "DATA"),
            ColunaData(dados, "qrdVencimento", QStringLiteral("VENCIMENTO"), 80, 72, "VENCIMENTO"),
            ColunaLivre("qrdDuplicata", QStringLiteral("DUPLICATA / HISTÓRICO"), 152, 252, "DUPLICATA")};
}

// ---------------------------------------------------------------------------
// TFormFicMovX
// ---------------------------------------------------------------------------
namespace {

// Leaves numero untouched when it answers false; an empty text, a sign or a space inside the text
// is refused.
bool NumeroInteiro(const QString& texto, int& numero)
{
    // Nine digits at most: 999999999 still fits an int, while ten digits can exceed 2147483647, so
    // the toInt() below cannot overflow.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    if (!digitos.match(texto).hasMatch())
        return false;
    numero = texto.toInt();
    return true;
}

// The suppliers whose name or tax number contains the text, or whose code
// it is; by name.
QString SqlFornecedores(const QString& busca, QVariantMap& parametros)
{
    // WHERE 1 = 1 keeps the statement valid when the search adds no condition. FIRST 300 applies
    // after the ordering, so a broad search shows the first 300 names.
    QString sql = QStringLiteral("SELECT FIRST 300 F.ID, F.CODIGO, F.NOME, F.CNPJ, F.CIDADE, F.ESTADO FROM FORNECEDOR F "
                                 "WHERE 1 = 1 ");
    FiltroPesquisa(busca)
        .Contem(QStringLiteral("F.NOME"))
        .Contem(QStringLiteral("F.CNPJ"))
        .Codigo(QStringLiteral("F.CODIGO"), NumeroInteiro)
        .Acrescentar(sql, parametros);
    // The ordering goes last because the filter's conditions belong to the WHERE clause; the code
    // settles the order of suppliers with equal names.
    return sql + QStringLiteral("ORDER BY F.NOME, F.CODIGO");
}

DescricaoFichaPeriodo Descricao()
{
    // In sqlMovimentos, interest is part of the amount: a 'D' row with VALOR 100 and JUROS 5 gives
    // DEBITO 105 and CREDITO 0. BETWEEN includes both end dates. The initialisers must stay in the
    // order in which the fields are declared.
    return {
        .nome = QStringLiteral("TFormFicMovX"),
        .titulo = QStringLiteral("Ficha financeira de fornecedor"),
        .lista = {.legenda = QStringLiteral("LOCALIZAR FORNECEDOR"),
                  .nomeFiltros = QStringLiteral("pnlFiltrosLista"),
                  .nomeAtualizar = QStringLiteral("btnAtualizar"),
                  .nomeGrade = QStringLiteral("gridFornecedores"),
                  .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 72, TipoColuna::Codigo},
                              {QStringLiteral("NOME"), QStringLiteral("Fornecedor"), 232}},
                  .tamanhoPesquisa = FiltroPesquisa::TamanhoMaximo,
                  .limparPesquisa = true,
                  .grade = {.tabulacao = false},
                  .espaco = 6,
                  .travarGrade = true,
                  .resumoComLinhas = QStringLiteral("Selecione um fornecedor para consultar sua ficha."),
                  .resumoSemLinhas = QStringLiteral("Nenhum fornecedor encontrado."),
                  .nenhum = QStringLiteral("Nenhum fornecedor selecionado"),
                  .semNome = QStringLiteral("Fornecedor sem nome informado")},
        .painelTitular = QStringLiteral("pnlFornecedor"),
        .rotuloTitular = QStringLiteral("lblFornecedor"),
        .legendaTitular = QStringLiteral("FORNECEDOR SELECIONADO"),
        .semTitular = QStringLiteral("Selecione um fornecedor."),
        .textoVisualizar = QStringLiteral("Visualizar"),
        .colunasMovimentos = {{QStringLiteral("DATA"), QStringLiteral("Data"), 86, TipoColuna::Data},
                              {QStringLiteral("DUPLICATA"), QStringLiteral("Duplicata"), 410},
                              {QStringLiteral("DEBITO"), QStringLiteral("Débito"), 100, TipoColuna::Moeda},
                              {QStringLiteral("CREDITO"), QStringLiteral("Crédito"), 100, TipoColuna::Moeda}},
        .sqlLista = &SqlFornecedores,
        .lerSaldos = &LerSaldosFicha,
        .sqlMovimentos = QStringLiteral(
            "SELECT P.ID, P.DATA, P.VENCIMENTO, P.DUPLICATA, P.DC, COALESCE(P.VALOR,0) AS VALOR, COALESCE(P.JUROS,0) AS "
            "JUROS, CASE WHEN P.DC = 'D' THEN COALESCE(P.VALOR,0) + COALESCE(P.JUROS,0) ELSE 0 END AS DEBITO, CASE WHEN "
            "P.DC = 'C' THEN COALESCE(P.VALOR,0) + COALESCE(P.JUROS,0) ELSE 0 END AS CREDITO FROM PAGFIC P WHERE "
            "P.CODIGO = :CODIGO AND P.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL ORDER BY P.DATA, P.ID"),
        .novoRelatorio = []() -> std::unique_ptr<FormFichaFinanceira> { return std::make_unique<TFormFicPQui>(); },
    };
}

} // namespace

TFormFicMovX::TFormFicMovX(QWidget* parent) : TelaFichaPeriodo(Descricao(), parent)
{
    TLOGON* logon = TLOGON::Instancia();
    if (!logon || !logon->Conectado())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    // Reached only with a working connection. The header's const aliases have already copied the
    // base's widget pointers by now, so the base constructor must have set them.
    Iniciar();
}
