#pragma once
// The main window's buttons of the court-only registers: people, laws and acts, official
// bodies, module officers and the entities' settings.
#include "shell/Ports.h"
#include "shell/TrataErros.h"

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::registers::ui {

// `consulta` serves the translation of database errors; may be null.
void registrarCadastros(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg,
                        shell::ConsultaParametros* consulta);

} // namespace voral::registers::ui
