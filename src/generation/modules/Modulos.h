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
// Licitações: biddings, their items, participants, opinions, winners and commissions.
std::vector<Gerador> geradoresLicitacoes();
// Contratos: contracts, their parties and resources, amendments and publications.
std::vector<Gerador> geradoresContratos();

} // namespace voral::generation::modulos
