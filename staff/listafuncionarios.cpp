/*
 * Builds the options of the employee search list, with its texts, grid and columns fixed here, so
 * that a caller varies only two widget names and the summary line.
 */
#include "staff/listafuncionarios.h"

OpcoesListaPesquisa OpcoesListaFuncionarios(const QString& nomeFiltros, const QString& nomeAtualizar,
                                            const QString& resumo)
{
    // CODIGO and NOME are field names, so the screen's list query must return both, as
    // Vales::SqlProfissionais does.
    return {.legenda = QStringLiteral("LOCALIZAR FUNCIONÁRIO"),
            .nomeFiltros = nomeFiltros,
            .nomeAtualizar = nomeAtualizar,
            .nomeGrade = QStringLiteral("gridFuncionarios"),
            .colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 72, TipoColuna::Codigo},
                        {QStringLiteral("NOME"), QStringLiteral("Funcionário"), 220}},
            .tamanhoPesquisa = 60,
            .grade = {.preencher = true},
            .resumoComLinhas = resumo,
            .resumoSemLinhas = QStringLiteral("Nenhum funcionário encontrado."),
            .nenhum = QStringLiteral("Nenhum funcionário selecionado"),
            .semNome = QStringLiteral("Funcionário sem nome informado")};
}
