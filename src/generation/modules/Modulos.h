#pragma once
// The generators of each module, as descriptions.
#include "generation/Gerador.h"

#include <vector>

namespace voral::generation::modulos {

std::vector<Gerador> geradoresCadastros();
// Contábil: plan, journal, revenue and commitments.
std::vector<Gerador> geradoresContabil();
// Contábil: liquidations, their documents and payments.
std::vector<Gerador> geradoresContabilLiquidacao();
// Obras Públicas: the works, their follow-ups and their links.
std::vector<Gerador> geradoresObras();
// Patrimônio, Controle Interno and Tributário.
std::vector<Gerador> geradoresPatrimonioControleTributario();

} // namespace voral::generation::modulos
