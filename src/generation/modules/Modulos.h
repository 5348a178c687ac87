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
// Contábil: funded debt, agreements and the files the product never fills.
std::vector<Gerador> geradoresContabilOutros();
// Contábil: realisable assets, deposits, transfers, daily allowances and commitments x contracts.
std::vector<Gerador> geradoresContabilOutrosMovimentos();

} // namespace voral::generation::modulos
