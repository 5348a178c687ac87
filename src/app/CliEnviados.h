#pragma once
#include "app/CliLogTrava.h"

namespace voral::app {

// `voral enviados`: lists and changes the sent marks of the registers sent once.
int cmdEnviados(const ArgumentosComando& a);

} // namespace voral::app
