/*
 * Builds the report model of a financial statement: the account holder and period, the movement
 * rows with a running balance, and a four-line summary. Configurar must run before Modelo, because
 * it stores the dataset, company data, texts and totals that Modelo then lays out. The totals are
 * supplied by the caller and are not summed from the rows here.
 */
#include "core/relatorio/fichafinanceira.h"

#include "core/base/erros.h"
#include "core/relatorio/filtrorelatorio.h"

namespace {

// A missing date prints as a dash, so a period with no start reads "Período: - a" followed by the
// end date.
QString DataTexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"); }

} // namespace

FormFichaFinanceira::FormFichaFinanceira(const QString& nome, const QString& titulo, const QString& legenda,
                                         const QString& nomeLegenda)
    : FormRelatorio(nome), FTitulo(titulo), FLegenda(legenda), FNomeLegenda(nomeLegenda)
{
}

void FormFichaFinanceira::Configurar(const DadosRelatorio* AMovimentos, const QString& AEmpresa,
                                     const QString& AEndereco, const QString& ACidadeEstado, const QString& ADocumento,
                                     int ACodigo, const QString& ANome, const QDate& ADataInicial,
                                     const QDate& ADataFinal, const Dinheiro& ASaldoInicial,
                                     const Dinheiro& ATotalDebitos, const Dinheiro& ATotalCreditos,
                                     const Dinheiro& ASaldoFinal)
{
    // Both checks come before the first assignment, so a refused call leaves the earlier
    // configuration untouched.
    if (!AMovimentos)
        throw ErroSistema(QStringLiteral("A consulta de movimentos não foi informada."));
    if (!AMovimentos->Aberto())
        throw ErroSistema(QStringLiteral("A consulta de movimentos não está aberta."));
    // Only the pointer is kept, so the dataset must outlive the use of this form.
    FMovimentos = AMovimentos;
    FEmpresa.Empresa = AEmpresa.trimmed().isEmpty() ? QStringLiteral("Empresa não informada") : AEmpresa;
    FEmpresa.Endereco = AEndereco;
    FEmpresa.CidadeEstado = ACidadeEstado;
    FEmpresa.Documento = ADocumento;
    // The code is padded with zeros to six digits, 42 giving "000042"; a longer code is not cut.
    FTitular = QStringLiteral("%1").arg(ACodigo, 6, 10, QLatin1Char('0')) + QStringLiteral("  -  ") + ANome.trimmed();
    FPeriodo = QStringLiteral("Período: ") + DataTexto(ADataInicial) + QStringLiteral(" a ") + DataTexto(ADataFinal);
    FSaldoInicial = ASaldoInicial;
    FTotalDebitos = ATotalDebitos;
    FTotalCreditos = ATotalCreditos;
    FSaldoFinal = ASaldoFinal;
}

ModeloRelatorio FormFichaFinanceira::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = FTitulo;
    // The two lists line up by position: FTitular takes the name FNomeLegenda, and FLegenda has an
    // empty one. Change them together.
    m.filtros = {FLegenda, FTitular, FPeriodo};
    m.nomesFiltros = {QString(), FNomeLegenda, QStringLiteral("lblPeriodo")};
    m.imprimirVazio = FImprimirVazio;
    m.rodape = QStringLiteral("Ficha financeira gerada pelo sistema Lumiva Quirvel");

    // The running balance starts from the opening balance at every
    // generation: each row adds its debit and subtracts its credit.
    const DadosRelatorio* dados = FMovimentos;
    m.colunas = ColunasMovimento(dados);
    // The columns touch: 404 + 82 = 486 and 486 + 82 = 568, so a new width moves the positions
    // after it.
    m.colunas << ColunaMovimento(dados, "lblDebitoItem", QStringLiteral("DÉBITO"), 404, 82, "DEBITO", QStringLiteral("-"))
              << ColunaMovimento(dados, "lblCreditoItem", QStringLiteral("CRÉDITO"), 486, 82, "CREDITO", QStringLiteral("-"))
              << ColunaSaldoCorrente(dados, "lblSaldoItem", QStringLiteral("SALDO"), 568, 80, FSaldoInicial);

    m.resumo.mostrar = true;
    // These are the caller's figures, which must follow the rule of the running column: opening
    // 100, debits 50 and credits 30 close at 120.
    m.resumo.itens = {
        ItemResumoColuna(QStringLiteral("SALDO INICIAL"), "lblResumoSaldoInicial", "", FSaldoInicial),
        ItemResumoColuna(QStringLiteral("DÉBITOS NO PERÍODO"), "lblResumoDebitos", "", FTotalDebitos),
        ItemResumoColuna(QStringLiteral("CRÉDITOS NO PERÍODO"), "lblResumoCreditos", "", FTotalCreditos),
        ItemResumoColuna(QStringLiteral("SALDO FINAL"), "lblResumoSaldoFinal", "", FSaldoFinal),
    };
    return m;
}
