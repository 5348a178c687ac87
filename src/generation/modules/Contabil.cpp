#include "generation/modules/Modulos.h"

namespace voral::generation::modulos {

std::vector<Gerador> geradoresContabil() { return {}; }

} // namespace voral::generation::modulos
