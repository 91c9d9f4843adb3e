#pragma once
#include "core/ui/listapesquisa.h"

// The searchable list of professionals on the left of the professionals'
// account screens: "LOCALIZAR FUNCIONÁRIO" with its search box and refresh
// button, the grid `gridFuncionarios` of codes and names, and a summary line
// under it. The filter panel and the refresh button take the names the
// screen gives them; `resumo` is its summary line when professionals are
// listed.
OpcoesListaPesquisa OpcoesListaFuncionarios(const QString& nomeFiltros, const QString& nomeAtualizar,
                                            const QString& resumo);
