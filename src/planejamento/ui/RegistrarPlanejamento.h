#pragma once
// The main window's buttons of the planning adjustments ("Alter. de Ações" and "Meta Física
// Realiz."; the latter's year check is the main window's own).
#include "shell/Ports.h"

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::planejamento::ui {

void registrarAjustesPlanejamento(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg);

} // namespace voral::planejamento::ui
