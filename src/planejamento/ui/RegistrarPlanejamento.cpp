/*
 * Registers the two planning dialogs with the main window under SbAcao and SbAcaoApura, each
 * created on demand from the shared connection and message port.
 */
#include "planejamento/ui/RegistrarPlanejamento.h"

#include "planejamento/ui/TFrmAcao.h"
#include "planejamento/ui/TFrmAcaoApura.h"
#include "shell/BaseDados.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

namespace voral::planejamento::ui {

// dm and msg are captured by reference, so both must outlive every later call of these factories.
void registrarAjustesPlanejamento(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    janela.registrarJanela(QStringLiteral("SbAcao"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmAcao(dm.Conexao(), msg, pai); });
    janela.registrarJanela(QStringLiteral("SbAcaoApura"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmAcaoApura(dm.Conexao(), msg, pai); });
}

} // namespace voral::planejamento::ui
