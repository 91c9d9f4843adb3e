/*
 * Supplies the printed report and the screen of an employee's financial statement by filling in
 * two generic base classes. The screen passes one description to its base, holding texts, columns,
 * the queries of Vales and a factory for the report. The report only adds its heading texts and
 * two leading columns. Both are set to accept a period without movements, so the two settings
 * belong together.
 */
#include "staff/formvalefic.h"

#include "core/banco/banco.h"
#include "core/base/erros.h"
#include "core/relatorio/filtrorelatorio.h"
#include "staff/listafuncionarios.h"
#include "staff/vales.h"

// ---------------------------------------------------------------------------
// TFormValeFicQui
// ---------------------------------------------------------------------------
TFormValeFicQui::TFormValeFicQui()
    : FormFichaFinanceira(QStringLiteral("TFormValeFicQui"), QStringLiteral("FICHA FINANCEIRA"),
                          QStringLiteral("FUNCIONÁRIO"), QStringLiteral("lblFuncionario"))
{
    // Pairs with imprimeSemMovimentos in Descricao: the screen offers the empty period and the
    // report prints it.
    ImprimirSemMovimentos();
}

QList<ColunaRelatorio> TFormValeFicQui::ColunasMovimento(const DadosRelatorio* dados) const
{
    return {ColunaData(dados, "qrdData", QStringLiteral("DATA"), 8, 72, "DATA"),
            ColunaLivre("qrdHistorico", QStringLiteral("HISTÓRICO"), 80, 324, "HISTORICO")};
}

// ---------------------------------------------------------------------------
// TFormValeFic
// ---------------------------------------------------------------------------
namespace {

// The queries go in as function pointers, called with the search text or period of the moment,
// while sqlMovimentos is fixed text whose parameters are bound later. The names in
// colunasMovimentos must match the aliases in Vales::SqlMovimentosPeriodo.
DescricaoFichaPeriodo Descricao()
{
    return {
        .nome = QStringLiteral("TFormValeFic"),
        .titulo = QStringLiteral("Ficha financeira de funcionário"),
        .lista = OpcoesListaFuncionarios(QStringLiteral("pnlFiltrosLista"), QStringLiteral("btnAtualizarLista"),
                                         QStringLiteral("Selecione um funcionário para consultar sua ficha.")),
        .painelTitular = QStringLiteral("pnlFuncionario"),
        .rotuloTitular = QStringLiteral("lblFuncionario"),
        .legendaTitular = QStringLiteral("FUNCIONÁRIO SELECIONADO"),
        .semTitular = QStringLiteral("Selecione um funcionário."),
        .textoVisualizar = QStringLiteral("Imprimir"),
        .colunasMovimentos = {{QStringLiteral("DATA"), QStringLiteral("Data"), 86, TipoColuna::Data},
                              {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 330},
                              {QStringLiteral("DEBITO"), QStringLiteral("Débito"), 100, TipoColuna::Moeda},
                              {QStringLiteral("CREDITO"), QStringLiteral("Crédito"), 100, TipoColuna::Moeda}},
        .sqlLista = &Vales::SqlProfissionais,
        .lerSaldos = &Vales::SaldosPeriodo,
        .sqlMovimentos = Vales::SqlMovimentosPeriodo(),
        .novoRelatorio = []() -> std::unique_ptr<FormFichaFinanceira> { return std::make_unique<TFormValeFicQui>(); },
        .semConsulta = QString(),
        .corSaldo = &Vales::CorSaldo,
        .imprimeSemMovimentos = true,
        .arranjoExtrato = true,
    };
}

} // namespace

TFormValeFic::TFormValeFic(QWidget* parent) : TelaFichaPeriodo(Descricao(), parent)
{
    // The base is already constructed here, but Iniciar has not run, so without a connection the
    // constructor throws before the screen is started.
    if (!TLOGON::Instancia() || !Conexao().isOpen())
        throw ErroSistema(QStringLiteral("A conexão principal do sistema não está disponível."));
    Iniciar();
}
