#include "registers/ui/RegistrarCadastros.h"

#include "registers/LeiAto.h"
#include "registers/ui/TFrmLeiAto.h"
#include "registers/ui/TFrmOrgaoOficial.h"
#include "registers/ui/TFrmPessoaAM.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/ui/TFrmPrincipalVORAL.h"

namespace voral::registers::ui {

namespace {

// The daily-allowance law file, in the year's data folder.
std::string arquivoDiarias(shell::TDM& dm) { return shell::CaminhoDB(dm.Config(), "D") + kArquivoLeiDiarias; }

} // namespace

void registrarCadastros(shell::ui::TFrmPrincipalVORAL& janela, shell::TDM& dm, shell::MessagePort& msg,
                        shell::ConsultaParametros* consulta) {
    // Working windows inside the frame get no parent: the frame adopts them.
    janela.registrarJanela(QStringLiteral("SbPessoaAM"), [&dm, &msg, consulta](QWidget*) -> QWidget* {
        return new TFrmPessoaAM(dm.Conexao(), msg, consulta);
    });
    janela.registrarJanela(QStringLiteral("SbOrgaoOficial"), [&dm, &msg, consulta](QWidget*) -> QWidget* {
        return new TFrmOrgaoOficial(dm.Conexao(), msg, consulta);
    });
    janela.registrarJanela(QStringLiteral("SmEntidades"), [&dm, &msg, consulta](QWidget*) -> QWidget* {
        return new TFrmEntidade(dm.Conexao(), msg, consulta);
    });
    janela.registrarJanela(QStringLiteral("SbLeiAto"), [&dm, &msg, consulta](QWidget* pai) -> QWidget* {
        return new TFrmLeiAto(dm.Conexao(), msg, consulta, arquivoDiarias(dm), pai);
    });
    janela.registrarJanela(QStringLiteral("SbLeiDiaria"), [&dm, &msg](QWidget* pai) -> QWidget* {
        return new TFrmLeiDiarias(arquivoDiarias(dm), msg, pai);
    });
    janela.registrarJanela(QStringLiteral("SbLeiDiversa"), [&dm, &msg, consulta](QWidget* pai) -> QWidget* {
        return new TFrmLeisDiversas(dm.Conexao(), msg, consulta, pai);
    });
    janela.registrarJanela(QStringLiteral("SbResp"), [&dm, &msg, consulta](QWidget* pai) -> QWidget* {
        return new TFrmRespModulo(dm.Conexao(), msg, consulta, pai);
    });
}

} // namespace voral::registers::ui
