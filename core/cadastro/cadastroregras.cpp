/*
 * Gives registration saves and deletions their retry policy, bounded by TentativasCadastro.
 */
#include "core/cadastro/cadastroregras.h"

PoliticaEscrita PoliticaCadastro() { return PoliticaReexecutar(TentativasCadastro); }
