#pragma once
// The selections of the planning families (the plan's programmes, indicators and actions, and
// the actions without correlation), shared with the planning files of the remittance: a file
// asks the same question as its family, so it can tell a month whose numbering never ran from
// a month without movements, and it lists exactly the rows its family numbered.
//
// Month and year are numbers checked by the caller; the entity is given as SQL text ("?" for a
// bound value, or the digits of a checked court code).
#include <string>

namespace voral::sequences::planejamento {

// The date of the movements of the first registration: 1 January of the product's year.
inline constexpr const char* kPrimeiroDeJaneiro = "CAST('01.01.'||(SELECT MEXER FROM CADCLI) AS DATE)";

// Movements of programmes (family 28) of month `mes`: TB, TIPO, PROGRAMA, CODLEI, TIPOMOV,
// DTMOV, DESCRICAO, FINALISTICO, OBJETIVO, NOTA.
std::string selecaoProgramas(int mes, int ano);
// Movements of indicators (family 8): TIPO, INDICADOR, CODLEI, IDTIPOMOVIMENTO, DTMOVIMENTO,
// DTBASE, DESCRICAO, TIPOINDIC, NATURINDIC, INDICER, ANOINI, PUBLICO, TCE_PUBLICO, MEDIDA,
// JUSTIFICA.
std::string selecaoIndicadores(int mes, int ano);
// Movements of actions (family 7), of every entity: TB, TIPO, IDPESSOA, PROGRAMA, PROJATIV,
// UNIDADE, CODACAO, CODLEI, DTMOV, ANO_APLIC, TIPOMOV, TIPOACAO, FUNCAO, SUBFUNCAO, ENVIOTCE,
// JUSTIFICA, NATUREZAACAO, DESCR_ACAO, CODPRODUTO, MEDIDA, INICIO, FIM.
std::string selecaoAcoes(int mes, int ano);

// The actions without correlation (family 14): actions of the entity whose programme is not in
// both plan and guidelines and that have no law of their own. The FROM and WHERE of the three
// kinds of row: A the action (B its programme, C its entity, D its law, left joined), and for the
// alterations A the alteration (H the action, B the alteration's programme, D its law).
std::string ncorrPrimeiroRegistro(const std::string& entidade); // NV: the law is the plan's or the guidelines'
std::string ncorrIncluidas(const std::string& entidade);        // IN: actions included by an alteration law
std::string ncorrAlteracoes(const std::string& entidade);       // AL: alterations of actions
// The month of the alteration law, whatever its year (as the files compare it).
std::string mesDaAlteracao(int mes);

} // namespace voral::sequences::planejamento
