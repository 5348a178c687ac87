#pragma once
// Who is running: the workstation's name and this process's number (they go into the
// remittance ledger and name a run's working folder).
#include <string>

namespace voral::platform {

// The computer's name; "desconhecida" when the system does not say.
std::string nomeEstacao();
// This process's identifier.
long idProcesso();

} // namespace voral::platform
