#include "generation/modules/Modulos.h"

namespace voral::generation::modulos {

std::vector<Gerador> geradoresContabilLiquidacao() { return {}; }

} // namespace voral::generation::modulos
