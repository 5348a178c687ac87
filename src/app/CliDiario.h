#pragma once
#include "app/CliLogTrava.h"

namespace voral::app {

extern const char* const kUsoDiario;
// `voral diario`: the daily package of a period; exit code 0 only when every module ran
// without a file in error.
int cmdDiario(const ArgumentosComando& a);

} // namespace voral::app
