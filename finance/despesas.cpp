/*
 * Keeps the expense rows of the cash registers and builds the report that lists them. The
 * functions that change rows do so inside an Escrever callback, where a throw abandons the write,
 * and they tell a lost row by the number of rows affected. An entry gets its ID from the generator
 * first and is saved later, so the save checks both the ID and the register again. The report
 * works in two steps: Configurar reads the rows and the company header into the form, and Modelo
 * then describes the layout from those fields without querying.
 */
#include "finance/despesas.h"

#include "core/banco/caixaatual.h"
#include "core/base/erros.h"
#include "core/base/numeros.h"
#include "core/banco/escrita.h"
#include "core/ui/janela.h"
#include "core/relatorio/filtrorelatorio.h"

#include <QSqlQuery>

namespace Despesas {

namespace {

const QString SemConexao = QStringLiteral("A conexao principal do sistema nao esta disponivel.");

void ExigirBanco(const QSqlDatabase& db)
{
    // Both tests are needed: a connection can be known to Qt and still be closed.
    if (!db.isValid() || !db.isOpen())
        throw ErroSistema(SemConexao);
}

} // namespace

QString TextoCaixaAlterado() { return QStringLiteral("O estado do caixa foi alterado por outro terminal."); }

int ProximoIdDespesa(QSqlDatabase db)
{
    ExigirBanco(db);
    const int id = ProximoValorGerador(db, QStringLiteral("DESPLOJA"), QStringLiteral("RDB$DATABASE"));
    if (id <= 0)
        throw ErroSistema(QStringLiteral("Não foi possível gerar o identificador (DESPLOJA)."));
    return id;
}

void GravarDespesa(const Lancamento& l, QSqlDatabase db)
{
    ExigirBanco(db);
    // A Lancamento starts with ID 0, so an entry that never went through ProximoIdDespesa stops
    // here, before the write begins.
    if (l.id <= 0)
        throw ErroSistema(QStringLiteral("Não foi possível gerar o identificador (DESPLOJA)."));
    ConferirLimiteValor(l.valor);
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        // The register the entry belongs to must still be the open one.
        const QVariant atual =
            c.Valor(QStringLiteral("SELECT FIRST 1 C.CAIXA FROM CONTCAIXA C ORDER BY C.ID DESC"));
        // No row at all in CONTCAIXA reads as null and becomes 0, which counts as no open
        // register.
        const int caixaAtual = atual.isNull() ? 0 : atual.toInt();
        // The test for 0 comes first because an entry whose own register is 0 would otherwise
        // match it. With entry register 12 and current register 13, the save is refused as changed
        // by another terminal.
        if (caixaAtual <= 0 || caixaAtual != l.caixa)
            throw ErroSistema(TextoCaixaAlterado());
        const QVariantMap p{{QStringLiteral("ID"), l.id},
                            {QStringLiteral("DATA"), l.data},
                            {QStringLiteral("HISTORICO"), l.historico},
                            {QStringLiteral("VALOR"), l.valor.ParaVariant()},
                            {QStringLiteral("CAIXA"), l.caixa}};
        if (l.novo) {
            c.Rodar(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) "
                                   "VALUES (:ID, :DATA, :HISTORICO, :VALOR, :CAIXA)"),
                    p);
            return;
        }
        // Only the history and the value change; the date and the register stay as first stored.
        // The register in the condition keeps the update from reaching a row of another one.
        const int n = c.Alterar(QStringLiteral("UPDATE DESPLOJA SET HISTORICO = :HISTORICO, VALOR = :VALOR "
                                               "WHERE ID = :ID AND CAIXA = :CAIXA"),
                                p);
        // Zero rows means that the ID is gone or belongs to another register. Throwing inside the
        // callback makes the write fail as a whole.
        if (n != 1)
            throw ErroSistema(QStringLiteral("O lançamento não foi encontrado. Ele pode ter sido excluído por outro terminal."));
    });
}

void ExcluirDespesa(int id, QSqlDatabase db)
{
    ExigirBanco(db);
    Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        // The count is the only sign that another terminal deleted the row first, since a DELETE
        // that matches nothing is no SQL error.
        if (c.Alterar(QStringLiteral("DELETE FROM DESPLOJA WHERE ID = :ID"), {{QStringLiteral("ID"), id}}) != 1)
            throw ErroSistema(QStringLiteral("O lançamento não foi encontrado. Ele pode ter sido excluído por outro terminal."));
    });
}

int LimparDespesasZeradas(int caixa, QSqlDatabase db)
{
    ExigirBanco(db);
    return Escrever(db, PoliticaJuntar(), [&](ComandosEscrita& c) {
        // In SQL a null is not equal to 0, so without COALESCE the rows with no value would stay
        // behind.
        return c.Alterar(QStringLiteral("DELETE FROM DESPLOJA WHERE CAIXA = :CAIXA AND COALESCE(VALOR, 0) = 0"),
                         {{QStringLiteral("CAIXA"), caixa}});
    });
}

Resumo ResumoDespesas(int caixa, QSqlDatabase db)
{
    Resumo r;
    // An aggregate without GROUP BY answers one row even for a register with no expenses. SUM is
    // null there, and COALESCE turns it into 0.
    QSqlQuery q = ExecutarNomeado(
        db, QStringLiteral("SELECT COUNT(*) AS QTDE, COALESCE(SUM(D.VALOR), 0) AS TOTAL FROM DESPLOJA D WHERE D.CAIXA = :CAIXA"),
        {{QStringLiteral("CAIXA"), caixa}});
    if (ProximaLinha(q)) {
        r.quantidade = q.value(0).toInt();
        r.total = Dinheiro::DeVariant(q.value(1));
    }
    q.finish();
    return r;
}

bool ExistemDespesas(int caixaInicial, int caixaFinal, QSqlDatabase db)
{
    ExigirBanco(db);
    // Both ends of the range are included. Only the presence of a value matters, not which ID came
    // back, so one row is enough.
    return ValorNomeado(db,
                        QStringLiteral("SELECT FIRST 1 ID FROM DESPLOJA WHERE CAIXA >= :CAIXA_INI AND CAIXA <= :CAIXA_FIM"),
                        {{QStringLiteral("CAIXA_INI"), caixaInicial}, {QStringLiteral("CAIXA_FIM"), caixaFinal}})
        .isValid();
}

} // namespace Despesas

// ---------------------------------------------------------------------------
// TFormDespQui
// ---------------------------------------------------------------------------
TFormDespQui::TFormDespQui() : FormRelatorio(QStringLiteral("TFormDespQui"))
{
    ExigirConexao(QStringLiteral("A conexao principal do sistema nao esta disponivel."));
}

// Must run before Modelo and Dados are used, as they only hand out what is loaded here.
void TFormDespQui::Configurar(int ACaixaInicial, int ACaixaFinal)
{
    FCaixaInicial = ACaixaInicial;
    // An initial 15 with a final 10 gives the range 15 to 15.
    FCaixaFinal = ACaixaFinal < ACaixaInicial ? ACaixaInicial : ACaixaFinal;
    FEmpresa = CabecalhoEmpresa::LerCurto(Conexao(), QStringLiteral("Lumiva Quirvel"));
    // Sorting by register first keeps the rows of one register together, which the grouping by
    // CAIXA in Modelo builds on.
    FDespesas.CarregarSql(Conexao(),
                          QStringLiteral("SELECT D.ID, D.DATA, D.HISTORICO, D.VALOR, D.CAIXA FROM DESPLOJA D "
                                         "WHERE D.CAIXA >= :CAIXA_INI AND D.CAIXA <= :CAIXA_FIM "
                                         "ORDER BY D.CAIXA, D.DATA, D.ID"),
                          {{QStringLiteral("CAIXA_INI"), FCaixaInicial}, {QStringLiteral("CAIXA_FIM"), FCaixaFinal}});
}

ModeloRelatorio TFormDespQui::Modelo() const
{
    ModeloRelatorio m = ModeloBase();
    m.empresa = FEmpresa;
    m.titulo = QStringLiteral("CONTROLE DE DESPESAS");
    m.filtros = {QStringLiteral("Consulta direta por query"),
                 QStringLiteral("Caixas de N. %1 a %2").arg(FCaixaInicial).arg(FCaixaFinal)};
    m.nomesFiltros = {QStringLiteral("lblTipoValor"), QStringLiteral("QRLabel53")};

    const DadosRelatorio* dados = &FDespesas;
    // A row without a register shows 0 instead of an empty cell; the group heading below follows
    // the same rule.
    const auto caixa = [](const LinhaRelatorio& l) {
        const QVariant v = l.Valor(QStringLiteral("CAIXA"));
        return QString::number(v.isNull() ? 0 : v.toInt());
    };
    ColunaRelatorio colCaixa = ColunaCampo("qrdCaixa", QStringLiteral("CAIXA"), 8, 90, "CAIXA", TipoValor::Inteiro);
    colCaixa.texto = caixa;
    ColunaRelatorio valor = ColunaValor(dados, "qrdValor", QStringLiteral("VALOR"), 560, 130, "VALOR");
    // The column is summed for the group subtotal, and the grand total further down refers to it
    // as well.
    valor.somar = true;
    valor.nomeSubtotal = QStringLiteral("lblSubtotalGrupo");
    valor.mascaraSubtotal = QStringLiteral("R$ #,##0.00");
    m.colunas = {
        colCaixa,
        ColunaData(dados, "qrdData", QStringLiteral("DATA"), 100, 90, "DATA"),
        ColunaLivre("qrdHistorico", QStringLiteral("HISTORICO"), 195, 360, "HISTORICO"),
        valor,
    };

    GrupoRelatorio g;
    g.campo = QStringLiteral("CAIXA");
    g.rotulo = QStringLiteral("CAIXA");
    g.nomeValor = QStringLiteral("lblGrupo");
    g.texto = [](const LinhaRelatorio& l) {
        const QVariant v = l.Valor(QStringLiteral("CAIXA"));
        // The number is padded to seven digits: register 12 is headed "Caixa 0000012".
        return QStringLiteral("Caixa %1").arg(v.isNull() ? 0 : v.toInt(), 7, 10, QLatin1Char('0'));
    };
    g.rotuloRodape = QStringLiteral("Subtotal");
    m.grupos = {g};

    m.resumo.mostrar = true;
    m.resumo.titulo = QStringLiteral("VALOR TOTAL DAS DESPESAS");
    m.resumo.quantidade = QStringLiteral("Soma dos lancamentos apresentados neste relatorio");
    ItemResumo total;
    total.nome = QStringLiteral("lblTotalGeral");
    // Must equal the name given to the VALOR column above; it is how the summary finds the column
    // to add up.
    total.coluna = QStringLiteral("qrdValor");
    total.somarColuna = true;
    total.mascara = QStringLiteral("R$ #,##0.00");
    total.grande = true;
    m.resumo.itens = {total};
    m.rodape = QStringLiteral("Relatorio gerencial de despesas  |  Lumiva Quirvel");
    return m;
}
