#pragma once
#include "app/CliLogTrava.h"

namespace voral::app {

extern const char* const kUsoRemessas;
// `voral remessas`: the ledger of remittances (list, confirm a delivery, compare, recover).
int cmdRemessas(const ArgumentosComando& a);

} // namespace voral::app
