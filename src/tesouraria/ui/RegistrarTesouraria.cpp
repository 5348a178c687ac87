#include "tesouraria/ui/RegistrarTesouraria.h"

#include "shell/BaseDados.h"
#include "shell/ui/TFrmPrincipalVORAL.h"
#include "tesouraria/ui/TFrmDocumentoFinanceiro.h"

namespace voral::tesouraria::ui {

void registrarDocumentosFinanceiros(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg) {
    janela.registrarJanela(QStringLiteral("SbTransf"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmTransferencia(dm.Conexao(), msg, pai); });
    janela.registrarJanela(QStringLiteral("SbOP"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmChequeOP(dm.Conexao(), msg, pai); });
    janela.registrarJanela(QStringLiteral("SbRec"),
                           [&dm, &msg](QWidget* pai) -> QWidget* { return new TFrmReceitas(dm.Conexao(), msg, pai); });
}

} // namespace voral::tesouraria::ui
