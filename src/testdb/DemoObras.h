#pragma once
#include <string>

namespace voral::testdb {

// Writes the court's asset grouping table "PR_TipoAgrupamentoBem.XML" with the combinations of
// the demo's assets into `pastaTabdef`. Throws std::runtime_error when it cannot be written.
void gravarAgrupamentoBens(const std::string& pastaTabdef);

} // namespace voral::testdb
