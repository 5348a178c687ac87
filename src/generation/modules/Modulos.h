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
// Planejamento: the budget law, its forecasts and changes, and the guidelines law's annexes.
std::vector<Gerador> geradoresPlanejamentoLOA();
// Tesouraria: bank accounts, cash and bank movements, statements and reconciliation.
std::vector<Gerador> geradoresTesouraria();
// Planejamento: the multi-year plan's programmes, indicators and actions.
std::vector<Gerador> geradoresPlanejamentoPPA();
// Licitações: biddings, their items, participants, opinions, winners and commissions.
std::vector<Gerador> geradoresLicitacoes();
// Contratos: contracts, their parties and resources, amendments and publications.
std::vector<Gerador> geradoresContratos();
// Obras Públicas: the works, their follow-ups and their links.
std::vector<Gerador> geradoresObras();
// Patrimônio, Controle Interno and Tributário.
std::vector<Gerador> geradoresPatrimonioControleTributario();
// Contábil: funded debt, agreements and the files the product never fills.
std::vector<Gerador> geradoresContabilOutros();
// Contábil: realisable assets, deposits, transfers, daily allowances and commitments x contracts.
std::vector<Gerador> geradoresContabilOutrosMovimentos();

} // namespace voral::generation::modulos
