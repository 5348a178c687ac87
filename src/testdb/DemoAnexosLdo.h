#pragma once
// The annexes of the budget guidelines law (LDO) that the planning module keeps as data-packet
// files beside the exercise database: annual fiscal targets, revenue waivers and the margin for
// the expansion of continuing mandatory expenses.
#include <string>

namespace voral::testdb {

// Writes LDOMETAS.XML, LDORENUNCIA.XML and LDOMARGEM.XML of the demo exercise into `pasta`
// (the ARQ<year> folder). Throws std::runtime_error when a file cannot be written.
void gravarAnexosLdo(const std::string& pasta, int ano);

} // namespace voral::testdb
