#pragma once
// The main window's buttons of the bidding adjustments ("Parecer Licitação", "Situa.
// Licitação", "Ficha Licitação"; "Enviar Licitação" is registered beside its window).
#include "shell/Ports.h"

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::biddings::ui {

void registrarAjustesLicitacao(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg);

} // namespace voral::biddings::ui
