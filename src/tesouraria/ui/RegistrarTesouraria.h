#pragma once
// The main window's buttons of the financial document windows ("&Transferência", "&Ord. Pgto.",
// "&Receitas").
#include "shell/Ports.h"

namespace voral::shell {
class TDM;
}
namespace voral::shell::ui {
class TFrmPrincipalVORAL;
}

namespace voral::tesouraria::ui {

void registrarDocumentosFinanceiros(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg);

} // namespace voral::tesouraria::ui
