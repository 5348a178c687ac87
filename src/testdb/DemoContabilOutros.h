#pragma once
// Demo data of the accounting files around the budget that the rest of the demo does not give:
// the daily-allowance law file kept beside the exercise database and the debt's contract.
#include <string>

namespace voral::testdb {

// The law number of the demo's daily allowances, in the law file and in the law-and-act register.
inline constexpr int kLeiDiariasDemo = 2310;

// Writes the daily-allowance law file (LeiDiarias2013.xml) of the demo exercise into `pasta`
// (the ARQ<year> folder). Throws std::runtime_error when the file cannot be written.
void gravarLeiDiarias(const std::string& pasta, int ano);

namespace demo {
class Carga;
// Rows of the accounting database these files read that the other parts do not write: the
// funded debt's financing contract and February's debt reversals; April's allowance without
// its destination and April's federal agreement without its number (deliberate faults).
void gravarContabilOutros(Carga& c, int ano);
} // namespace demo

} // namespace voral::testdb
